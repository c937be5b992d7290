/*
 * Answers each question with a dialog on the stack: Init, exec, then a copy of its answer, which
 * also covers cancelling, so exec's result goes unused.
 */
#include "ui/dialogs/tergebnisdialoge.h"

#include "ui/dialogs/tergebnisaenderndlg.h"
#include "ui/dialogs/tergebniseingabedlg.h"

TErgebnisEingabe TErgebnisDialoge::ErgebnisEingeben(const TSpiel& aSpiel, bool aAendern)
{
    TErgebnisEingabeDlg dialog(FOwner);
    dialog.Init(aSpiel, aAendern);
    dialog.exec();
    return dialog.Ergebnis();
}

TGewinnerAuswahl TErgebnisDialoge::GewinnerAendern(const TSpiel& aSpiel)
{
    TErgebnisAendernDlg dialog(FOwner);
    dialog.Init(aSpiel);
    dialog.exec();
    return dialog.Auswahl();
}
