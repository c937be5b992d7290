// The match's side of the status journal: its event texts and its status lines, built from the
// match's own fields in the layouts the dispatcher writes for the match's actions.

#include <QDateTime>

#include <optional>

#include "engines/spielereignistext.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "utility/delphidatetime.h"

namespace {

// Gives -1 for a side without a team, so the line of a created match can be built while one or
// both sides are still empty.
qint64 TeamIDVon(const TTeam* aTeam)
{
    return aTeam ? aTeam->TeamID() : -1;
}

} // namespace

QDateTime TSpiel::LetzterWiederaufrufZeitpunkt() const
{
    // Walks from the last recall back to the first and skips places without a real time: with
    // 10:00, 10:05 and an unset third place it returns 10:05. Without a usable time the result is
    // an invalid QDateTime.
    for (auto it = FWiederaufrufZeitpunkte.rbegin(); it != FWiederaufrufZeitpunkte.rend(); ++it) {
        if (it->isValid() && DateTimeZuDelphi(*it) > 0)
            return *it;
    }
    return {};
}

QString TSpiel::GetBezeichnung(int aEreignis) const
{
    return SpielEreignistext(*this, aEreignis);
}

QString TSpiel::GetStatusStr(int aStatustyp) const
{
    // Builds the line from the match's present fields, so the match has to be changed before its
    // line is asked for. The event type picks the layout; SetFromStatusStr is the reading side.
    const TDaten* daten = Daten();
    const int transaktion = daten ? daten->AktuelleTransaktionsnummer() : 0;
    const QString beschreibung = GetBezeichnung(aStatustyp);
    TStatuszeile zeile;
    switch (aStatustyp) {
    case STATUS_SPIEL_GESTARTET:
        // A match without a table is written with table -1, which RestoreSpielStarten takes as a
        // start without a table.
        zeile = TStatuszeile::SpielGestartet(FDisziplinID, transaktion, FSpielID, FTisch ? FTisch->TischID() : -1,
                                             FStartzeit, beschreibung);
        break;
    case STATUS_SPIEL_BEENDET:
    case STATUS_FREILOSSPIEL_BEENDET:
        // SetFromStatusStr expects winner, result and stop time in fields 1 to 3 for both types,
        // so they share one layout.
        zeile = TStatuszeile::SpielBeendet(aStatustyp, FDisziplinID, transaktion, FSpielID, FGewinner,
                                           GetErgebnisString(true), FStopzeit, beschreibung);
        break;
    case STATUS_SPIEL_AUFGERUFEN:
        zeile = TStatuszeile::SpielAufgerufen(FDisziplinID, transaktion, FSpielID, FAufrufzeit, beschreibung);
        break;
    case STATUS_AUFRUF_ZURUECKGESETZT:
    case STATUS_SPIEL_GESPERRT:
    case STATUS_SPERRE_AUFGEHOBEN:
    case STATUS_SPIEL_ZURUECKGESTELLT:
    case STATUS_SPIEL_NEU_GESTARTET:
    case STATUS_WIEDERAUFRUF_ZURUECKGESETZT:
        zeile = TStatuszeile::Spielereignis(aStatustyp, FDisziplinID, transaktion, FSpielID, beschreibung);
        break;
    case STATUS_SPIEL_ERSTELLT:
    case STATUS_KOSPIEL_ERSTELLT:
    case STATUS_MDYPSPIEL_ERSTELLT:
        zeile = TStatuszeile::SpielErstellt(aStatustyp, FDisziplinID, transaktion, FSpielID, TeamIDVon(FTeam1),
                                            TeamIDVon(FTeam2), FSpielnummer, FRundennummer, FSpielTyp, FVorgezogen,
                                            beschreibung);
        break;
    case STATUS_ERGEBNIS_GEAENDERT:
        zeile = TStatuszeile::ErgebnisGeaendert(FDisziplinID, transaktion, FSpielID, FGewinner,
                                                GetErgebnisString(true), beschreibung);
        break;
    case STATUS_WIEDERAUFRUF:
        zeile = TStatuszeile::Wiederaufruf(FDisziplinID, transaktion, FSpielID, FWiederaufrufTeamNr,
                                           FWiederaufrufAnzahl, LetzterWiederaufrufZeitpunkt(), beschreibung);
        break;
    case STATUS_WIEDERAUFRUF_BEENDET:
        zeile = TStatuszeile::WiederaufrufBeendet(FDisziplinID, transaktion, FSpielID, FWiederaufrufBeendetZeitpunkt,
                                                  beschreibung);
        break;
    default:
        // Leaves before AsString, so an event without a line gives an empty string and not the
        // text of an empty TStatuszeile.
        return {};
    }
    return zeile.AsString();
}
