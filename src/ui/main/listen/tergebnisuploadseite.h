#pragma once

// The page "Ergebnis-Upload": the settings of the result upload to a federation web site (the
// federation, its pages, the account) and the web-site ids of the tournament and its
// disciplines. The account is kept in the key file; the password edit shows no characters.
// Leaving the page has the tournament file written.

#include <QWidget>

#include <memory>

class QLineEdit;
namespace Ui {
class TErgebnisUploadSeite;
}

class TErgebnisUploadSeite : public QWidget
{
    Q_OBJECT
public:
    explicit TErgebnisUploadSeite(QWidget* aParent = nullptr);
    ~TErgebnisUploadSeite() override;

    // "Einstellungen Trevanto": fills the page from the settings and the tournament; false (and
    // nothing changes) on an instance that does not own the data.
    bool MenuItemOnlineeinstellungenClick();
    void WendeTexteAn();

protected:
    void hideEvent(QHideEvent* aEvent) override;

private:
    void ComboBoxVerbandChange(int aIndex);
    void CheckBoxUploadAktivClick(bool aAn);
    void ZeigeEinstellungen();
    void SeiteVerlassen(QLineEdit* aEdit);
    void IDGeaendert(QLineEdit* aEdit, int aSlot);
    void SpeichereZugang();

    std::unique_ptr<Ui::TErgebnisUploadSeite> FUi;
    bool FGeoeffnet = false;
};
