// The main window's part of the match panels' actions and of the result dialogs: the dialogs
// answer the data hub's result port over this window, and every match panel gets its actions.

#include "ui/main/tformturnier.h"

#include "model/tdaten.h"
#include "ui/dialogs/tergebnisdialoge.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"

void TFormTurnier::ErgebnisDialogeEinrichten()
{
    FErgebnisDialoge = std::make_unique<TErgebnisDialoge>(this);
    if (FDaten)
        FDaten->SetErgebnisDialoge(FErgebnisDialoge.get());
}

void TFormTurnier::SpielPanelVerbinden(TSpielPanel* aPanel)
{
    if (!aPanel || aPanel->findChild<TSpielPanelAktionen*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    TSpielPanelAktionen::Verbinden(aPanel);
}
