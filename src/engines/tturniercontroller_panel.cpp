#include "engines/tturniercontroller.h"

#include "engines/tbackupcontroller.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller_intern.h"
#include "model/ports/ihauptfensterport.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

using namespace turniercontroller_intern;

namespace {

// A knock-out match's record carries its bracket's data.
TSpielAngaben AngabenVon(const TSpiel* aSpiel)
{
    if (!aSpiel)
        return {};
    return aSpiel->IsKOSpiel() ? TTurnierController::EndrundenSpielAngaben(*aSpiel)
                               : TTurnierController::SpielAngaben(*aSpiel);
}

} // namespace

int TTurnierController::Rundenart(const TSpiel& aSpiel)
{
    if (!aSpiel.IsKOSpiel())
        return TTisch::RundenartVorrunde;
    const int id = aSpiel.KORundenID();
    return id >= TKORunde::Profi && id <= TKORunde::Rookie ? id + 1 : TTisch::RundenartVorrunde;
}

bool TTurnierController::SpielAusblendenUndBeenden(TSpiel* aSpiel)
{
    if (!aSpiel)
        return false;
    // A finished match keeps its panels and its result: it is not finished a second time.
    if (aSpiel->Beendet()) {
        if (TNxLogger* logger = getDefaultLogger())
            logger->warn(QStringLiteral("TTurnierController"),
                         QStringLiteral("Spiel %1 ist bereits beendet.").arg(aSpiel->SpielID()), NXLCAT_NONE);
        return false;
    }
    // Hiding the finished match and starting matches on the freed tables refresh the overview
    // and the screens' waiting lists once, after both. A knock-out match keeps its own order.
    const TAnzeigeBuendel buendel(aSpiel->SpielTyp() != TSpiel::TypKO ? this : nullptr);
    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypVorrunde:
        VorrundenSpielAusblenden(aSpiel);
        VorrundenSpielBeenden(aSpiel);
        return true;
    case TSpiel::TypGruppe:
        GruppenSpielAusblenden(aSpiel);
        GruppenSpielBeenden(aSpiel);
        return true;
    case TSpiel::TypKO:
        EndrundenSpielAusblenden(aSpiel);
        return EndrundenSpielBeenden(aSpiel);
    case TSpiel::TypMonsterDYP:
        MonsterDYPSpielAusblenden(aSpiel);
        MonsterDYPSpielBeenden(aSpiel);
        return true;
    default:
        return false;
    }
}

void TTurnierController::SpielWiederaufruf(TSpiel* aSpiel, int aAufrufnr, int aTeamnr)
{
    if (aSpiel && aSpiel->IsKOSpiel())
        EndrundenSpielWiederaufruf(aSpiel, aAufrufnr, aTeamnr);
    else
        VorrundenSpielWiederaufruf(aSpiel, aAufrufnr, aTeamnr);
}

void TTurnierController::SpielWiederaufrufZuruecksetzen(TSpiel* aSpiel)
{
    if (aSpiel && aSpiel->IsKOSpiel())
        EndrundenSpielWiederaufrufZuruecksetzen(aSpiel);
    else
        VorrundenSpielWiederaufrufZuruecksetzen(aSpiel);
}

bool TTurnierController::SpielTischAendern(TSpiel* aSpiel, TTisch* aZiel)
{
    TTisch* alt = aSpiel ? aSpiel->Tisch() : nullptr;
    if (!alt || !aZiel || alt == aZiel || alt->Spiel() != aSpiel || !FTurnier)
        return false;
    TSpiel* anderes = aZiel->Belegt() ? aZiel->Spiel() : nullptr;
    if (!FTurnier->TischeTauschen(alt, aZiel))
        return false;

    IHauptfensterPort* fenster = Hauptfenster();
    // A preliminary, group or Monster-DYP match stands in the running-tables overview: it is
    // laid out again with the new tables.
    const bool vorrunde = !aSpiel->IsKOSpiel() || (anderes && !anderes->IsKOSpiel());
    if (fenster && vorrunde)
        fenster->UebersichtAnpassen();

    const TDatenbankAktion aktion(alt, aZiel, AKTION_TISCHE_TAUSCHEN, AngabenVon(alt->Spiel()), AngabenVon(aSpiel));
    if (TBackupController* dispatcher = GBackupController())
        dispatcher->AktionAusfuehren(aktion);
    if (fenster)
        fenster->UpdateSpieleUebersicht();
    return true;
}
