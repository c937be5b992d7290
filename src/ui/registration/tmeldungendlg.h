#pragma once

// The small dialog of the registration-list import: the file and the discipline the list is
// for. Abgebrochen stays true unless "Importieren" closes it.

#include <QDialog>

#include <memory>

namespace Ui {
class TMeldungenDlg;
}

class TMeldungenDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TMeldungenDlg(QWidget* aParent = nullptr);
    ~TMeldungenDlg() override;

    [[nodiscard]] const QString& Filename() const { return FFilename; }
    // Set by the file chooser only (typing into the field does not change it).
    void SetFilename(const QString& aDatei);
    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    [[nodiscard]] int DisziplinID() const { return FDisziplinID; }
    [[nodiscard]] bool DYPDoppelteams() const { return FDYPDoppelteams; }
    // The discipline's list holds pairs.
    [[nodiscard]] bool Doppel() const;
    [[nodiscard]] Ui::TMeldungenDlg& Oberflaeche() const { return *FUi; }

private:
    void BtnDateinameClick();

    std::unique_ptr<Ui::TMeldungenDlg> FUi;
    QString FFilename;
    bool FAbgebrochen = true;
    int FDisziplinID = 0;
    bool FDYPDoppelteams = false;
};
