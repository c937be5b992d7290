/*
 * Builds a dialog on the stack for aFenster, initialises it before ZeigeModal shows it, and
 * destroys it on return, so nothing of it outlives the call.
 */
#include "ui/main/steuerung/befehlsdialoge.h"

#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/main/basis/widgethilfen.h"

void TischzuordnungZeigen(QWidget* aFenster, const TDialogZeigen& aZeigen)
{
    TTischzuordnungDlgV2 dlg(aFenster);
    dlg.Init(true);
    ZeigeModal(aZeigen, dlg);
}

void KonfigurationZeigen(QWidget* aFenster, const TDialogZeigen& aZeigen, TDisziplin* aDisziplin, bool aVorrunde)
{
    TDisziplinKonfigDlg dlg(aFenster);
    dlg.Init(aDisziplin, aVorrunde);
    ZeigeModal(aZeigen, dlg);
}
