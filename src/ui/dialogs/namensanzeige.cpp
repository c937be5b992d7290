/*
 * Holds the calculations behind the name-display settings, free of widgets. Changes are collected
 * as flags, by place through SetOrt or directly in the struct, and Schritte then turns the flags
 * into the list of work to redo. No function keeps state of its own.
 */
#include "ui/dialogs/namensanzeige.h"

#include <algorithm>
#include <cmath>

#include "model/teinstellungen.h"

namespace namensanzeige {

QString Beispiel(bool aVorname, bool aSNr, bool aVornameKurz)
{
    QString text = QStringLiteral("Mustermann");
    if (aSNr)
        text += QStringLiteral(" (12-3456)");
    if (aVorname)
        text.prepend(aVornameKurz ? QStringLiteral("M. ") : QStringLiteral("Max "));
    return text;
}

void TAenderungen::SetOrt(int aOrt)
{
    switch (aOrt) {
    case Vorrunden: VorrundenGeandert = true; break;
    case Uebersicht: UebersichtGeaendert = true; break;
    case Infofenster: InfofensterGeandert = true; break;
    case Anmeldung: AnmeldungGeaendert = true; break;
    case Tabelle: TabelleGeaendert = true; break;
    case Platzierungen: PlatzierungenGeaendert = true; break;
    default: break;
    }
}

bool TAenderungen::Irgendeine() const
{
    // Comparing with a fresh object covers every flag, including one added to the struct later.
    return *this != TAenderungen{};
}

int UebersichtKleinerAus(const QString& aText, int aBisher)
{
    bool ok = false;
    const int pixel = aText.trimmed().toInt(&ok);
    // Two pixels make one step, and halves round away from zero: 3 gives 1.5 and so 2.
    return ok ? static_cast<int>(std::lround(pixel / 2.0)) : aBisher;
}

int PanelHoehe(int aUebersichtKleiner)
{
    // Each step takes two pixels off 40, so a reduction of 2 gives 36.
    return 40 - 2 * std::clamp(aUebersichtKleiner, 0, TEinstellungen::MaxUebersichtKleiner);
}

TSchritte Schritte(const TAenderungen& aAenderungen)
{
    TSchritte schritte;
    schritte.RollOutsAktualisieren = aAenderungen.StatistikenGeaendert;
    schritte.TeamAnzeige = aAenderungen.UebersichtGeaendert || aAenderungen.InfofensterGeandert;
    schritte.TabellenLaeufe = int(aAenderungen.AnmeldungGeaendert) + int(aAenderungen.TabelleGeaendert)
                            + int(aAenderungen.PlatzierungenGeaendert);
    schritte.EndPlatzierungen = aAenderungen.KORundenPlatzierungGeaendert;
    schritte.PanelHoehe = aAenderungen.PanelHoeheGeaendert;
    return schritte;
}

} // namespace namensanzeige
