// The main window's part of ending the preliminaries: the control panels' end, new-round,
// knock-out table, plan and standings commands with the window as the dialogs' owner.

#include "ui/main/tformturnier.h"

#include <QAction>

#include "ui_tformturnier.h"

void TFormTurnier::KOEndeEinrichten()
{
    TVorrundenendeDienste dienste;
    dienste.Fenster = this;
    // The start's dialog display (tests answer the dialogs there) shows these dialogs too.
    dienste.Zeigen = [this](QDialog& aDialog) { DialogZeigen(aDialog); };
    dienste.ZeigeDisziplin = [this](int aDiszID) {
        if (QWidget* tab = DisziplinTab(aDiszID))
            FUi->PageControlDisziplinen->setCurrentWidget(tab);
    };
    dienste.MenuItemSichtbar = [this](int aDiszID, bool aSichtbar) {
        if (QAction* eintrag = EinstellungenMenuItem(aDiszID))
            eintrag->setVisible(aSichtbar);
    };
    dienste.DisziplinAnzeigen = [this](TDisziplin* aDisziplin) { DisziplinAnzeigen(aDisziplin); };
    dienste.WiederaufrufeAnordnen = [this] { JvRollOutResize(); };
    dienste.AnsichtAktualisieren = [this] { AnsichtAktualisieren(); };
    SetzeVorrundenendeBefehle(FRollOutBefehle, dienste);
    SetRollOutBefehle(FRollOutBefehle);
}
