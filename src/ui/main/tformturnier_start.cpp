// The main window's part of starting a discipline: the control panels' start, draw,
// registration and table commands with the window as the dialogs' owner.

#include "ui/main/tformturnier.h"

#include <QAction>

#include "ui_tformturnier.h"

void TFormTurnier::StartEinrichten()
{
    FStartDienste.Fenster = this;
    FStartDienste.ZusatzDisziplinAnzeigen = [this](TDisziplin* aDisziplin) { ZusatzDisziplinAnzeigen(aDisziplin); };
    FStartDienste.AnmeldungenAnzeigen = [this](bool aSichtbar) { FUi->MenuItemAnmeldungen->setVisible(aSichtbar); };
    // The information-screen controls these two reach are built later with the menus; the
    // commands run only once the window stands.
    FStartDienste.SchriftgroesseTabellen = [this] { EdtSchriftgroesseTabellenChange(); };
    FStartDienste.NachTeamsDialog = [this] { InfofensterNachAnmeldung(); };
    if (!FStartDienste.TeamsDialog)
        FStartDienste.TeamsDialog = [this](bool aVorstart, int aDiszi) { return TeamsDialogZeigen(aVorstart, aDiszi); };
    SetzeStartBefehle(FRollOutBefehle, FStartDienste);
    SetRollOutBefehle(FRollOutBefehle);
}

void TFormTurnier::SetTeamsDialog(std::function<bool(bool aVorstart, int aDiszi)> aDialog)
{
    FStartDienste.TeamsDialog = std::move(aDialog);
    StartEinrichten();
}

void TFormTurnier::SetStartDialogAnzeige(std::function<void(QDialog&)> aZeigen)
{
    FStartDienste.Zeigen = std::move(aZeigen);
    StartEinrichten();
}
