// The main window's part of the discipline frames' actions: the registration dialog in its
// late-registration and player-replacement modes, and the match panels that show an
// intermediate result entered on a bracket.

#include "ui/main/tformturnier.h"

#include "model/tteam.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/registration/tteamsdlg.h"

void TFormTurnier::FrameAktionenEinrichten(TFrmDisziplin* aFrame)
{
    if (!aFrame)
        return;
    TFrmDisziplin::TTeamsDialoge dialoge;
    dialoge.Spielertausch = [this](TSpieler* aOrgSpieler, int aDiszi) -> TSpieler* {
        TTeamsDlg dialog(this);
        dialog.SetAnbindung(FAnmeldungAnbindung);
        dialog.InitSpielertausch(aOrgSpieler, aDiszi);
        dialog.exec();
        return dialog.NeuerSpieler();
    };
    dialoge.Nachmeldung = [this](int aDiszi) {
        TTeamsDlg dialog(this);
        dialog.SetAnbindung(FAnmeldungAnbindung);
        dialog.InitNachmeldung(aDiszi);
        dialog.exec();
        return dialog.TakeNachgemeldetesTeam();
    };
    aFrame->SetTeamsDialoge(std::move(dialoge));
    aFrame->SetZwischenergebnisAnzeige([](TSpiel& aSpiel) { TSpielPanelAktionen::ZeigeZwischenergebnis(aSpiel); });
}
