/*
 * Turns an engine's prompt into a modal message box and the pressed button back into an answer the
 * engine understands. Bestaetigen runs the whole path: Knoepfe picks the buttons, the box is shown
 * in the program's language, and Antwort translates the result using the same button set, so both
 * mappings have to be extended together.
 */
#include "ui/main/trueckfragedialoge.h"

#include "model/tdaten.h"
#include "ui/main/basis/meldungsbox.h"
#include "utility/textkatalog.h"

QMessageBox::StandardButtons TRueckfrageDialoge::Knoepfe(TRueckfrageKnoepfe aKnoepfe)
{
    switch (aKnoepfe) {
    case TRueckfrageKnoepfe::Ok:
        return QMessageBox::Ok;
    case TRueckfrageKnoepfe::OkAbbrechen:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case TRueckfrageKnoepfe::JaNein:
        return QMessageBox::Yes | QMessageBox::No;
    }
    // Reached only by a value outside the three cases; a box with Ok can still be closed.
    return QMessageBox::Ok;
}

TRueckfrageAntwort TRueckfrageDialoge::Antwort(QMessageBox::StandardButton aKnopf, TRueckfrageKnoepfe aKnoepfe)
{
    switch (aKnopf) {
    case QMessageBox::Ok:
        return TRueckfrageAntwort::Ok;
    case QMessageBox::Yes:
        return TRueckfrageAntwort::Ja;
    case QMessageBox::No:
        return TRueckfrageAntwort::Nein;
    // Cancel has no case of its own: pressed in an OkAbbrechen box it lands here and gives
    // Abbrechen.
    default:
        // Closed without a choice: the cautious answer of the box.
        return aKnoepfe == TRueckfrageKnoepfe::JaNein ? TRueckfrageAntwort::Nein
               : aKnoepfe == TRueckfrageKnoepfe::Ok   ? TRueckfrageAntwort::Ok
                                                      : TRueckfrageAntwort::Abbrechen;
    }
}

TRueckfrageAntwort TRueckfrageDialoge::Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe)
{
    const TDaten* daten = Daten();
    // Without a data hub the language value 1 is used, so a prompt can appear before any data
    // exists.
    const auto sprache = static_cast<TSprache>(daten ? daten->Sprache() : 1);
    const bool frage = aKnoepfe != TRueckfrageKnoepfe::Ok;
    return Antwort(ZeigeMeldungsbox(FFenster, frage ? QMessageBox::Question : QMessageBox::Information,
                                    StandardDialogText(frage ? QStringLiteral("Confirm") : QStringLiteral("Information"), sprache),
                                    MeldungUebersetzen(aText, sprache), Knoepfe(aKnoepfe), sprache),
                   aKnoepfe);
}
