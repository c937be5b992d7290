#include "engines/tischvergabe.h"

#include <algorithm>

#include "model/idstext.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/zufall.h"

namespace tischvergabe {

namespace {

void Entferne(std::vector<TSpiel*>& aListe, const TSpiel* aSpiel)
{
    const auto it = std::find(aListe.begin(), aListe.end(), aSpiel);
    if (it != aListe.end())
        aListe.erase(it);
}

// After aStarten: a running match moves on and takes its table; a settled one leaves the
// waiting list (the controller may have taken it out already); one that neither runs nor is
// settled stays where it is. True when it runs.
bool Nachbereiten(TSpiel* aSpiel, bool aLaeuft, std::size_t aTischIndex, std::vector<TSpiel*>& aOffen,
                  std::vector<TSpiel*>& aAktuell, std::vector<TTisch*>& aFreieTische)
{
    if (!aLaeuft) {
        if (aSpiel->Beendet())
            Entferne(aOffen, aSpiel);
        return false;
    }
    Entferne(aOffen, aSpiel);
    aAktuell.push_back(aSpiel);
    aFreieTische.erase(aFreieTische.begin() + static_cast<std::ptrdiff_t>(aTischIndex));
    return true;
}

} // namespace

bool IstStartbar(const TSpiel* aSpiel)
{
    if (!aSpiel)
        return false;
    const bool teamGesperrt =
        (aSpiel->Team1() && aSpiel->Team1()->Gesperrt()) || (aSpiel->Team2() && aSpiel->Team2()->Gesperrt());
    return !aSpiel->Blockiert() && !aSpiel->Gesperrt() && !teamGesperrt && !aSpiel->Gestartet() && !aSpiel->Beendet();
}

std::optional<std::size_t> ZurueckstellPosition(const std::vector<TSpiel*>& aOffen)
{
    const auto erster = std::find_if(aOffen.begin(), aOffen.end(),
                                     [](const TSpiel* aSpiel) { return IstStartbar(aSpiel) && !aSpiel->IsFreilosSpiel(); });
    if (erster == aOffen.end())
        return std::nullopt;
    return static_cast<std::size_t>(erster - aOffen.begin()) + 1;
}

TTisch* ReservierterTisch(const TSpiel* aSpiel)
{
    TTisch* tisch = aSpiel ? aSpiel->BevorzugterTisch() : nullptr;
    return tisch && tisch->BevorzugterTisch() ? tisch : nullptr;
}

std::size_t WaehleTisch(const std::vector<TTisch*>& aFreieTische, bool aZufaellig)
{
    return aZufaellig ? static_cast<std::size_t>(ZufallsZahl(static_cast<int>(aFreieTische.size()))) : 0;
}

int VergibTische(std::vector<TSpiel*>& aOffen, std::vector<TSpiel*>& aAktuell, std::vector<TTisch*>& aFreieTische,
                 bool aZufaellig, bool aBevorzugteBeachten, const TStarter& aStarten)
{
    int gestartet = 0;
    std::size_t position = 0;
    while (!aFreieTische.empty() && position < aOffen.size()) {
        TSpiel* spiel = aOffen[position];
        if (!IstStartbar(spiel)) {
            if (spiel->Beendet())
                aOffen.erase(aOffen.begin() + static_cast<std::ptrdiff_t>(position));
            else
                ++position;
            continue;
        }
        std::size_t index = 0;
        TTisch* reserviert = aBevorzugteBeachten ? ReservierterTisch(spiel) : nullptr;
        if (reserviert) {
            const auto it = std::find(aFreieTische.begin(), aFreieTische.end(), reserviert);
            if (it == aFreieTische.end()) {
                ++position; // its table is busy: it waits, the others go ahead
                continue;
            }
            index = static_cast<std::size_t>(it - aFreieTische.begin());
        } else {
            index = WaehleTisch(aFreieTische, aZufaellig);
        }
        const bool laeuft = aStarten(spiel, aFreieTische[index]);
        if (Nachbereiten(spiel, laeuft, index, aOffen, aAktuell, aFreieTische))
            ++gestartet;
        else if (position < aOffen.size() && aOffen[position] == spiel)
            ++position; // neither running nor settled: leave it
        // Otherwise the position stays: the list has moved up behind the match.
    }
    return gestartet;
}

int VergibBevorzugteTische(std::vector<TSpiel*>& aOffen, std::vector<TSpiel*>& aAktuell,
                           std::vector<TTisch*>& aFreieTische, const TStarter& aStarten)
{
    int gestartet = 0;
    std::size_t index = 0;
    while (index < aFreieTische.size()) {
        TTisch* tisch = aFreieTische[index];
        TSpiel* kandidat = nullptr;
        if (tisch->BevorzugterTisch()) {
            for (TSpiel* spiel : aOffen) {
                if (IstStartbar(spiel) && spiel->BevorzugterTisch() == tisch) {
                    kandidat = spiel;
                    break;
                }
            }
        }
        if (!kandidat) {
            ++index;
            continue;
        }
        const bool laeuft = aStarten(kandidat, tisch);
        if (Nachbereiten(kandidat, laeuft, index, aOffen, aAktuell, aFreieTische))
            ++gestartet; // the next table now stands at this index
        else
            ++index;
    }
    return gestartet;
}

void MeldeTischeGeaendert()
{
    TDaten* daten = Daten();
    IWorkerBus* bus = WorkerBus();
    // Without a status task nobody would write it: the flag stays for the next chance.
    if (!daten || !daten->TischeGeaendert() || !bus || !bus->IstGestartet(WorkerTaskStatus))
        return;
    // Built here from the live tables, written by the status worker.
    if (auto snapshot = daten->ErstelleTischSnapshot(IdsText(QStringLiteral("IDS_149"))))
        bus->Post(WorkerTaskStatus, NachrichtTischeSpeichern, QVariant::fromValue(*snapshot));
}

void TischeSichern()
{
    if (TDaten* daten = Daten())
        daten->SetTischeGeaendert(true);
    MeldeTischeGeaendert();
}

} // namespace tischvergabe
