#pragma once

// The problem report dialog: the user describes the problem, the dialog writes the text file
// and the archive for support into the program folder (the work is the headless report
// builder's, on a thread of its own, so that the window keeps answering while large folders are
// packed) and tells where they are. It sends nothing itself.

#include <QDialog>

#include <functional>
#include <memory>

#include "utility/fehlerbericht.h"
#include "utility/ttextuebersetzer.h"

class QFrame;
class QLabel;

namespace Ui {
class TFehlerberichtDlg;
}

inline const QString FehlerberichtKontext = QStringLiteral("Fehlerbericht");

class TFehlerberichtDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TFehlerberichtDlg(QWidget* aParent = nullptr);
    ~TFehlerberichtDlg() override;

    // What the report names besides the description (folder, versions, register file).
    void SetAngaben(const TFehlerberichtAngaben& aAngaben) { FAngaben = aAngaben; }
    // The address the closing message names; empty: the message names none.
    void SetSupportAdresse(const QString& aAdresse) { FSupportAdresse = aAdresse; }
    // Shows the closing message and an error (a message box unless replaced, for tests).
    void SetMeldung(std::function<void(bool aFehler, const QString& aText)> aMeldung) { FMeldung = std::move(aMeldung); }

    // Builds the report and returns when it is done (the window keeps painting meanwhile); on
    // success the dialog closes, on failure it stays open.
    void BtnSendenClick();
    void BtnAbbrechenClick();
    // Not while the report is being built: its files would be left half written.
    void reject() override;
    [[nodiscard]] bool Laeuft() const { return FLaeuft; }
    // Shows aText centred in the overlay panel and repaints at once.
    void ShowToolTip(const QString& aText);
    void HideToolTip();

    [[nodiscard]] const TFehlerberichtDateien& Dateien() const { return FDateien; }
    [[nodiscard]] QFrame* PnlToolTip() const { return FPnlToolTip; }
    [[nodiscard]] QLabel* LblToolTip() const { return FLblToolTip; }

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TFehlerberichtDlg> ui;

private:
    void TexteAnwenden();
    [[nodiscard]] QString Text(const char* aID) const;

    TTextUebersetzer FUebersetzer;
    TFehlerberichtAngaben FAngaben;
    TFehlerberichtDateien FDateien;
    QString FSupportAdresse;
    std::function<void(bool, const QString&)> FMeldung;
    bool FLaeuft = false;
    QFrame* FPnlToolTip = nullptr;
    QLabel* FLblToolTip = nullptr;
};
