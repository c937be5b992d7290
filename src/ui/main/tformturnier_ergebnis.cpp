// The main window's part of the match panels' actions and of the result dialogs: the dialogs
// answer the data hub's result port over this window.

#include "ui/main/tformturnier.h"

#include "model/tdaten.h"
#include "ui/dialogs/tergebnisdialoge.h"

void TFormTurnier::ErgebnisDialogeEinrichten()
{
    FErgebnisDialoge = std::make_unique<TErgebnisDialoge>(this);
    if (FDaten)
        FDaten->SetErgebnisDialoge(FErgebnisDialoge.get());
}

