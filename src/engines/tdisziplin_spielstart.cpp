// The discipline's scheduler: free tables to waiting matches, round-end checks between the
// passes, early pairing of the next Swiss round on tables that would stay idle.

#include "engines/tdisziplin.h"

#include <algorithm>

#include "engines/tischvergabe.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"

namespace {

// Starts aSpiel of aRunde on aTisch the way the discipline's round system starts its matches;
// true when it now runs (a bye is settled by its start).
bool StarteRundenSpiel(TTurnierController& aController, int aRundenSystem, TSpiel* aSpiel, TTisch* aTisch,
                       TVorrunde* aRunde)
{
    bool laeuft = false;
    switch (aRundenSystem) {
    case TDisziplin::SystemGruppen:
        aController.GruppenSpielAusblenden(aSpiel);
        laeuft = aController.VorrundenSpielStarten(aSpiel, aTisch, aRunde);
        aController.GruppenSpielAnzeigen(aSpiel, aRunde, true);
        break;
    case TDisziplin::SystemMonsterDYP:
        aController.MonsterDYPSpielAusblenden(aSpiel);
        aController.MonsterDYPSpielStarten(aSpiel, aTisch, aRunde);
        aController.MonsterDYPSpielAnzeigen(aSpiel, aRunde, true);
        laeuft = aSpiel->Gestartet() && !aSpiel->Beendet();
        break;
    default:
        aController.VorrundenSpielAusblenden(aSpiel);
        laeuft = aController.VorrundenSpielStarten(aSpiel, aTisch, aRunde);
        aController.VorrundenSpielAnzeigen(aSpiel, aRunde, true);
        break;
    }
    // A match that its own start has finished, such as a bye, counts as not running. The callers
    // then see false, and the round is not marked as started on its account.
    laeuft = laeuft && !aSpiel->Beendet();
    if (laeuft)
        aRunde->SetGestartet(true);
    return laeuft;
}

void ScrollbereichAnpassen(const TVorrunde* aRunde)
{
    // The round may have no view; then there is nothing to resize.
    if (IVorrundenAnsichtPort* ansicht = aRunde->Ansicht())
        ansicht->ScrollBoxSpieleResize();
}

// The open-match pass over aRunde.
void Offendurchgang(TTurnierController& aController, const TDisziplin& aDisziplin, TVorrunde* aRunde,
                    std::vector<TTisch*>& aFreieTische)
{
    // The null test lets StarteSpiele pass FAktRunde and FNaechsteRunde straight in, even right
    // after a round-end check.
    if (!aRunde || aFreieTische.empty() || aRunde->SpieleOffen().empty())
        return;
    const int gestartet = tischvergabe::VergibTische(
        aRunde->SpieleOffen(), aRunde->SpieleAktuell(), aFreieTische, aDisziplin.TischauswahlZufaellig(), true,
        [&](TSpiel* aSpiel, TTisch* aTisch) {
            return StarteRundenSpiel(aController, aDisziplin.RundenSystem(), aSpiel, aTisch, aRunde);
        });
    if (gestartet > 0)
        ScrollbereichAnpassen(aRunde);
}

bool TischNutzbar(const TTisch* aTisch, int aDisziplinID)
{
    // The early pairing loop asks this twice per table, because its list of free tables can be out
    // of date by then.
    return aTisch->Aktiv() && !aTisch->Belegt() && !aTisch->Gesperrt() && aTisch->Zuordnung(aDisziplinID, 0);
}

} // namespace

void TDisziplin::StarteSpieleAndereDisziplinen(const QString& aAktionstext, const TKORunde* aKORunde) const
{
    // This part applies when a bracket makes the call: its sibling brackets get their turn first,
    // and the calling bracket is left out.
    if (aKORunde && FGestartet && !FBeendet) {
        for (TKORunde* runde : {FProfiKO.get(), FAmateurKO.get(), FRookieKO.get()}) {
            if (runde && runde != aKORunde && runde->Gestartet())
                runde->StarteSpiele(aAktionstext, false);
        }
    }
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    TTurnierController* controller = GTurnierController();
    if (!turnier || !controller)
        return;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        const TDisziplin* disziplin = turnier->Disziplin(slot);
        if (!disziplin || disziplin == this || !disziplin->Gestartet() || disziplin->Beendet())
            continue;
        // The false matters: in StarteSpiele it suppresses the call back to this method. With
        // true, two running disciplines would keep calling each other.
        if (ISpielStarter* starter = controller->SpielStarter(slot))
            starter->StarteSpiele(aAktionstext, false);
    }
}

// Once the preliminary phase is over, the work goes to the brackets. Before that, one list of free
// tables is offered in turn to matches with a preferred table, to the open matches twice, and to
// the next round.
void TDisziplin::StarteSpiele(const QString& aAktionstext, bool aCheckOtherDiszi)
{
    if (FVorrundeBeendet) {
        // Every bracket has its turn here; the other disciplines follow once, after all of them,
        // so that a table a knock-out match freed serves them too.
        for (TKORunde* runde : {FProfiKO.get(), FAmateurKO.get(), FRookieKO.get()}) {
            if (runde)
                runde->StarteSpiele(aAktionstext, false);
        }
        if (aCheckOtherDiszi)
            StarteSpieleAndereDisziplinen(aAktionstext);
        return;
    }
    TTurnierController* controller = GTurnierController();
    if (!FAktRunde || !controller)
        return;
    if (TNxLogger* logger = getDefaultLogger(); logger && logger->isDebug() && !aAktionstext.isEmpty())
        logger->debug(QStringLiteral("TDisziplin"), QStringLiteral("StarteSpiele: ") + aAktionstext, NXLCAT_NONE);

    // Round 3 gives round 2 as its predecessor. Round 1 has none, and the early pairing condition
    // below accepts that null as nothing left to wait for.
    const int aktNummer = FAktRunde->Rundennummer();
    TVorrunde* vorherige = aktNummer >= 2 ? Vorrunde(aktNummer - 1) : nullptr;
    const auto pruefeRundenende = [&] {
        if (FRundenendePruefung)
            FRundenendePruefung(aAktionstext, aCheckOtherDiszi);
    };

    // The check comes before the tables are fetched and before FAktRunde is used. FAktRunde is
    // therefore tested again below, although it was not null on entry.
    pruefeRundenende();
    std::vector<TTisch*> freieTische = controller->FreieTische(this, 0);
    if (FAktRunde && !freieTische.empty() && !FAktRunde->SpieleOffen().empty()) {
        tischvergabe::MeldeTischeGeaendert();
        // The local copy ties the whole pass to one round: list, callback and resize all use the
        // same object.
        TVorrunde* runde = FAktRunde;
        const int gestartet = tischvergabe::VergibBevorzugteTische(
            runde->SpieleOffen(), runde->SpieleAktuell(), freieTische, [&](TSpiel* aSpiel, TTisch* aTisch) {
                return StarteRundenSpiel(*controller, FRundenSystem, aSpiel, aTisch, runde);
            });
        if (gestartet > 0)
            ScrollbereichAnpassen(runde);
    }
    // Starting a bye finishes it at once, so a pass can change whether the round is over. The
    // check is repeated between passes, and each pass reads FAktRunde afresh.
    pruefeRundenende();
    Offendurchgang(*controller, *this, FAktRunde, freieTische);
    pruefeRundenende();
    Offendurchgang(*controller, *this, FAktRunde, freieTische);

    // A Monster-DYP next round is drawn in advance: its matches may use what is left.
    if (FRundenSystem == SystemMonsterDYP && FNaechsteRunde && !freieTische.empty()
        && !FNaechsteRunde->SpieleOffen().empty()) {
        Offendurchgang(*controller, *this, FNaechsteRunde, freieTische);
    }

    // Early pairing of the next Swiss round on tables that would otherwise stay idle.
    const bool vorzeitig = !freieTische.empty() && FAktRunde && FAktRunde->SpieleOffen().empty()
                           && FVorzeitigesLosen && (!vorherige || vorherige->Beendet())
                           && FMaxRunden >= FAktRunde->Rundennummer() + 1 && FNaechsteRunde
                           && FRundenSystem != SystemGruppen && !FRundeWirdAusgelost;
    // The round limit is compared with the next number: with FMaxRunden 7 and round 6 current, 7
    // >= 7 allows pairing, while with round 7 current 7 >= 8 fails.
    if (vorzeitig) {
        // Running disciplines get the tables before a round is paired early. They may occupy some
        // that are still listed in freieTische, so each table is tested again below.
        if (aCheckOtherDiszi)
            StarteSpieleAndereDisziplinen(aAktionstext);
        TVorrunde* naechste = FNaechsteRunde;
        // Each pass removes one table before any continue can be reached, so the loop ends after
        // at most as many passes as there were tables.
        while (!freieTische.empty()) {
            const std::size_t index = tischvergabe::WaehleTisch(freieTische, FTischauswahlZufaellig);
            TTisch* tisch = freieTische[index];
            freieTische.erase(freieTische.begin() + static_cast<std::ptrdiff_t>(index));
            if (!TischNutzbar(tisch, FID))
                continue;
            if (!naechste->Ansicht())
                naechste->GetRundenTabSheet(true);
            // A match without a reservation fits any table, a reserved one just its own.
            const auto passt = [tisch](const TSpiel* aSpiel) {
                const TTisch* reserviert = tischvergabe::ReservierterTisch(aSpiel);
                return !reserviert || reserviert == tisch;
            };
            // This is a reference, so a match that ErstelleSpiel adds to the list is seen by the
            // search below. If the one startable match is reserved for table 5 and table 3 is on
            // offer, a new match is requested.
            auto& offen = naechste->SpieleOffen();
            // Without an id left the table waits; the round's end tells the director why.
            if (std::none_of(offen.begin(), offen.end(),
                             [&](const TSpiel* aSpiel) { return tischvergabe::IstStartbar(aSpiel) && passt(aSpiel); })
                && IDsFrei(IDCounter_Spiele(), 1))
                naechste->ErstelleSpiel();
            if (offen.empty())
                continue;
            TSpiel* kandidat = nullptr;
            for (TSpiel* spiel : offen) {
                if (!tischvergabe::IstStartbar(spiel))
                    continue;
                // The candidate is set before the fit is tested, so without a fitting match the
                // last startable one remains. With A reserved for table 5 and B unreserved, table
                // 3 first notes A, then takes B and stops.
                kandidat = spiel;
                if (passt(spiel))
                    break;
            }
            // This catches the fallback candidate: a match that prefers another table is not
            // started here. The table is tested again because a view or a match may have been
            // created since the first test.
            if (!kandidat || !TischNutzbar(tisch, FID)
                || (kandidat->BevorzugterTisch() && kandidat->BevorzugterTisch() != tisch))
                continue;
            const bool laeuft = StarteRundenSpiel(*controller, FRundenSystem, kandidat, tisch, naechste);
            if (!laeuft) {
                // A match settled by its start leaves the open list. One that merely failed to
                // start stays there for a later attempt.
                if (kandidat->Beendet())
                    naechste->SpieleOffen().erase(
                        std::remove(offen.begin(), offen.end(), kandidat), offen.end());
                continue;
            }
            // The passes above hand both lists to the table assignment; this loop picks its match
            // itself and so must move it from open to current.
            naechste->VerschiebeSpiel(kandidat, TVorrunde::TSpielliste::Aktuell);
            ScrollbereichAnpassen(naechste);
        }
    }

    if (FFrame)
        FFrame->UpdateRollOut(true);
    // After an early pairing this is the second offer to the other disciplines; otherwise it is
    // the first.
    if (aCheckOtherDiszi)
        StarteSpieleAndereDisziplinen(aAktionstext);
}
