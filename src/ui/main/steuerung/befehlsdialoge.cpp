#include "ui/main/steuerung/befehlsdialoge.h"

#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"

void ZeigeDialog(const TDialogZeigen& aZeigen, QDialog& aDialog)
{
    if (aZeigen)
        aZeigen(aDialog);
    else
        aDialog.exec();
}

void TischzuordnungZeigen(QWidget* aFenster, const TDialogZeigen& aZeigen)
{
    TTischzuordnungDlgV2 dlg(aFenster);
    dlg.Init(true);
    ZeigeDialog(aZeigen, dlg);
}

void KonfigurationZeigen(QWidget* aFenster, const TDialogZeigen& aZeigen, TDisziplin* aDisziplin, bool aVorrunde)
{
    TDisziplinKonfigDlg dlg(aFenster);
    dlg.Init(aDisziplin, aVorrunde);
    ZeigeDialog(aZeigen, dlg);
}
