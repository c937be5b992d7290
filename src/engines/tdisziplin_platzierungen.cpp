// Standings of the preliminary part and the final placings of a discipline: both are computed
// from scratch from the teams and the brackets every time, never updated step by step.

#include "engines/tdisziplin.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engines/tbackupcontroller.h"
#include "engines/tkorunde.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/vergleicher.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"

namespace {

const QString Modul = QStringLiteral("TDisziplin");

// Team categories that a common preliminary numbers on their own: open, men, women, seniors,
// juniors, mixed. Every other category keeps its numbers.
constexpr std::array<bool, 9> EigeneKategorieZaehlung = {true, true, true, true, true, false, false, false, true};

bool IstFreilos(const TTeam* aTeam)
{
    return aTeam && aTeam->TeamFreilos();
}

// Neither side is the bye team (an empty slot is no bye).
bool OhneFreilos(const TSpiel& aSpiel)
{
    return !IstFreilos(aSpiel.Team1()) && !IstFreilos(aSpiel.Team2());
}

TTeam* GewinnerVon(const TSpiel& aSpiel)
{
    if (!aSpiel.Beendet())
        return nullptr;
    return aSpiel.Gewinner() == 1 ? aSpiel.Team1() : (aSpiel.Gewinner() == 2 ? aSpiel.Team2() : nullptr);
}

TTeam* VerliererVon(const TSpiel& aSpiel)
{
    if (!aSpiel.Beendet())
        return nullptr;
    return aSpiel.Gewinner() == 1 ? aSpiel.Team2() : (aSpiel.Gewinner() == 2 ? aSpiel.Team1() : nullptr);
}

// The reachable final placings of the teams of one bracket. A team's range is the one written
// at the deepest level in which it plays: the levels are walked in increasing order and only
// losers and teams of undecided matches are written, so a winner is always overwritten by the
// level it moved on to.
class TEndplatzierungsRechner
{
public:
    TEndplatzierungsRechner(const TKORunde& aRunde, bool aVomStart)
        : FRunde(aRunde)
        , FVomStart(aVomStart)
        , FStart(aRunde.StartPlatzierung())
        , FLetzter(aRunde.StartPlatzierung() + std::max(aRunde.AnzahlTeilnehmer(), 1) - 1)
        , FEbenen(aRunde.Rundenanzahl())
    {
    }

    void Berechne()
    {
        if (FRunde.DoppelKO())
            BerechneDoppelKO();
        else
            BerechneSingleKO();
    }

private:
    // Losers of the decided matches (A), undecided matches (O) and their teams (B) of one level;
    // matches with the bye team take no part.
    struct TEbene {
        std::vector<TTeam*> Verlierer;
        std::vector<const TSpiel*> Offen;
        std::vector<TTeam*> TeamsOffen;
        int SpieleOhneFreilos = 0;
    };

    TEbene Sammle(int aEbene, bool aMitVerlierern) const
    {
        TEbene ebene;
        for (const TSpiel* spiel : FRunde.GetRunde(aEbene)) {
            if (!spiel || !OhneFreilos(*spiel))
                continue;
            ++ebene.SpieleOhneFreilos;
            if (spiel->Beendet()) {
                if (TTeam* verlierer = aMitVerlierern ? VerliererVon(*spiel) : nullptr)
                    ebene.Verlierer.push_back(verlierer);
                continue;
            }
            ebene.Offen.push_back(spiel);
            for (TTeam* team : {spiel->Team1(), spiel->Team2()}) {
                if (team)
                    ebene.TeamsOffen.push_back(team);
            }
        }
        return ebene;
    }

    // Every range stays inside the bracket's own placings [s, s + teams - 1]: a bracket that is
    // not full (byes) or an undecided first round must not promise placings beyond its field.
    void Setze(TTeam* aTeam, int aBeste, int aSchlechteste) const
    {
        if (!aTeam || aTeam->TeamFreilos())
            return;
        aTeam->SetEndPlatzierungMin(std::clamp(aBeste, FStart, FLetzter));
        aTeam->SetEndPlatzierungMax(std::clamp(aSchlechteste, FStart, FLetzter));
    }
    void SetzeFest(TTeam* aTeam, int aPlatz) const { Setze(aTeam, aPlatz, aPlatz); }

    // Narrows [aBeste, aSchlechteste] of aTeam by the preliminary placings of the other losers
    // of the level and of both teams of every other undecided match.
    void Ordne(TTeam* aTeam, const TEbene& aEbene, int aBeste, int aSchlechteste, const TSpiel* aEigenesSpiel) const
    {
        if (!aTeam || aTeam->TeamFreilos())
            return;
        const int vp = aTeam->VorrundenPlatzierung();
        int beste = aBeste;
        int schlechteste = aSchlechteste;
        for (const TTeam* anderer : aEbene.Verlierer) {
            if (anderer == aTeam)
                continue;
            if (anderer->VorrundenPlatzierung() < vp)
                ++beste;
            else if (anderer->VorrundenPlatzierung() > vp)
                --schlechteste;
        }
        for (const TSpiel* spiel : aEbene.Offen) {
            if (spiel == aEigenesSpiel || !spiel->Team1() || !spiel->Team2())
                continue;
            const int vp1 = spiel->Team1()->VorrundenPlatzierung();
            const int vp2 = spiel->Team2()->VorrundenPlatzierung();
            if (vp1 < vp && vp2 < vp)
                ++beste;
            else if (vp1 > vp && vp2 > vp)
                --schlechteste;
        }
        Setze(aTeam, beste, schlechteste);
    }

    void OrdneVerlierer(const TEbene& aEbene, int aBeste, int aSchlechteste) const
    {
        for (TTeam* team : aEbene.Verlierer)
            Ordne(team, aEbene, aBeste, aSchlechteste, nullptr);
    }
    void OrdneOffene(const TEbene& aEbene, int aBeste, int aSchlechteste) const
    {
        for (const TSpiel* spiel : aEbene.Offen) {
            for (TTeam* team : {spiel->Team1(), spiel->Team2()})
                Ordne(team, aEbene, aBeste, aSchlechteste, spiel);
        }
    }

    // ---- Single knock-out ---------------------------------------------------------------

    // First placing of the losers of level aEbene: 2^(n - r - 1) + s.
    int Platz(int aEbene) const { return (1 << (FEbenen - aEbene - 1)) + FStart; }

    void BerechneSingleKO() const
    {
        // The bracket's own choice counts: two brackets of one discipline may differ in it.
        const bool platz3 = FRunde.SpielPlatz3();
        for (int r = 0; r < FEbenen; ++r) {
            if (r == FEbenen - 1) {
                LetzteEbene(r);
            } else if (r == FEbenen - 2) {
                for (const TSpiel* spiel : FRunde.GetRunde(r)) {
                    for (TTeam* team : {spiel->Team1(), spiel->Team2()})
                        SetzeFest(team, FStart + (platz3 ? 3 : 2));
                }
                if (!FVomStart && !platz3) {
                    const TEbene ebene = Sammle(r, true);
                    const int beste = Platz(r);
                    OrdneVerlierer(ebene, beste, beste + ebene.SpieleOhneFreilos - 1);
                    OrdneOffene(ebene, beste, beste + ebene.SpieleOhneFreilos - 1);
                }
            } else if (FVomStart) {
                for (const TSpiel* spiel : FRunde.GetRunde(r)) {
                    if (!OhneFreilos(*spiel))
                        continue;
                    for (TTeam* team : {spiel->Team1(), spiel->Team2()})
                        SetzeFest(team, Platz(r));
                }
            } else {
                const TEbene ebene = Sammle(r, true);
                const int beste = Platz(r);
                OrdneVerlierer(ebene, beste, beste + ebene.SpieleOhneFreilos - 1);
                OrdneOffene(ebene, beste, beste + ebene.SpieleOhneFreilos - 1);
            }
        }
    }

    // The final and the third-place match.
    void LetzteEbene(int aEbene) const
    {
        for (const TSpiel* spiel : FRunde.GetRunde(aEbene)) {
            const int basis = spiel->Finale() ? FStart : FStart + 2;
            if (spiel->Beendet() && GewinnerVon(*spiel)) {
                SetzeFest(GewinnerVon(*spiel), basis);
                SetzeFest(VerliererVon(*spiel), basis + 1);
            } else {
                for (TTeam* team : {spiel->Team1(), spiel->Team2()})
                    SetzeFest(team, basis + 1);
            }
        }
    }

    // ---- Double knock-out ---------------------------------------------------------------

    void BerechneDoppelKO() const
    {
        const int e = FRunde.NrErsteRunde();
        for (int r = 0; r < FEbenen; ++r) {
            const bool verliererseite = r < e;
            const TEbene ebene = Sammle(r, verliererseite);
            if (r == FEbenen - 1) {
                for (const TSpiel* spiel : FRunde.GetRunde(r)) {
                    if (spiel->Beendet() && spiel->Team1() && spiel->Team2() && GewinnerVon(*spiel)) {
                        SetzeFest(GewinnerVon(*spiel), FStart);
                        SetzeFest(VerliererVon(*spiel), FStart + 1);
                    }
                }
            }
            // The placing a team of this level gets when it loses here. On the winners' side it
            // is that of the losers' round the team drops into: for the first winners' round
            // that is the losers' first round, not the bracket size + s.
            const int x = FRunde.EintrittsPlatzierung(r, false);
            if (FVomStart) {
                for (TTeam* team : ebene.Verlierer)
                    SetzeFest(team, x);
                for (TTeam* team : ebene.TeamsOffen)
                    SetzeFest(team, x);
            } else if (verliererseite) {
                // Counted as the single knock-out counts: only matches without a bye place a
                // team, so a losers' round that holds byes spans fewer placings.
                const int schlechteste = x + ebene.SpieleOhneFreilos - 1;
                OrdneVerlierer(ebene, x, schlechteste);
                OrdneOffene(ebene, x, schlechteste);
            } else {
                for (TTeam* team : ebene.TeamsOffen)
                    SetzeFest(team, x);
            }
        }
    }

    const TKORunde& FRunde;
    // The discipline was started as a knock-out: no preliminary placings to order by.
    bool FVomStart;
    int FStart;
    int FLetzter;
    int FEbenen;
};

} // namespace

// ---- Standings ---------------------------------------------------------------------------------

void TDisziplin::ErstellePlatzierungen()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), Modul, QStringLiteral("ErstellePlatzierungen"));
    switch (FRundenSystem) {
    case SystemSchweizer:
        // Three passes, so that each Buchholz sum sees the final figures of every opponent.
        for (TTeam* team : FTeams)
            team->BerechnePunkte();
        for (TTeam* team : FTeams)
            team->BerechneBuchholz_1();
        for (TTeam* team : FTeams)
            team->BerechneBuchholz_2();
        std::sort(FPlatzierungen.begin(), FPlatzierungen.end(), TeamsVor<&SchweizerTabellenVergleich>());
        break;
    case SystemGruppen:
        for (TTeam* team : FTeams) {
            team->BerechnePunkteGruppe();
            team->BerechneTorverhaeltnis();
        }
        std::sort(FPlatzierungen.begin(), FPlatzierungen.end(), TeamsVor<&GruppenTabellenVergleich>());
        break;
    case SystemMonsterDYP: {
        for (TTeam* team : FTeams)
            team->BerechnePunkteMonsterDYP();
        const int maxSpiele = GetMaxSpieleMonsterDYP();
        for (TTeam* team : FTeams) {
            team->BerechnePunkteDurchschnitt();
            team->BerechnePunkteDurchschnittFair(maxSpiele);
        }
        // The luck factor reads the averages of partners and opponents: a pass of its own.
        for (TTeam* team : FTeams)
            team->BerechneGluecksfaktor();
        std::sort(FPlatzierungen.begin(), FPlatzierungen.end(), TeamsVor<&MonsterDYPTabellenVergleich>());
        break;
    }
    default:
        // A knock-out from the start has no standings to compute.
        break;
    }

    if (FID == SlotGD || FID == SlotGE || FKategorie == 5) {
        std::array<int, EigeneKategorieZaehlung.size()> zaehler{};
        zaehler.fill(1);
        for (TTeam* team : FPlatzierungen) {
            const int kategorie = team ? team->Kategorie() : -1;
            if (kategorie < 0 || kategorie >= static_cast<int>(zaehler.size())
                || !EigeneKategorieZaehlung[static_cast<std::size_t>(kategorie)])
                continue;
            int& platz = zaehler[static_cast<std::size_t>(kategorie)];
            team->SetPlatzierungKategorie(platz);
            team->SetVorrundenPlatzierung(platz);
            team->SetPlatzierung(platz);
            ++platz;
        }
    } else {
        int platz = 1;
        for (TTeam* team : FPlatzierungen) {
            if (team) {
                team->SetVorrundenPlatzierung(platz);
                // Frozen once the preliminaries are over: the brackets were seeded by it.
                if (!FVorrundeBeendet)
                    team->SetPlatzierung(platz);
            }
            ++platz;
        }
    }

    for (IMonitorTabellenPort* tabellen : FMonitore) {
        if (tabellen)
            tabellen->UpdateTabelle();
    }
}

// ---- Final placings ----------------------------------------------------------------------------

void TDisziplin::BerechneMoeglicheEndplatzierungen(TKORunde* aKORunde)
{
    if (!aKORunde || aKORunde->Rundenanzahl() <= 0)
        return;
    const bool vomStart = aKORunde->DoppelKO() ? FRundenSystem == SystemDoppelKO : FRundenSystem == SystemSingleKO;
    TEndplatzierungsRechner(*aKORunde, vomStart).Berechne();
}

void TDisziplin::ErstelleEndPlatzierungen()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), Modul, QStringLiteral("ErstelleEndPlatzierungen"));
    for (TKORunde* runde : {FProfiKO.get(), FAmateurKO.get(), FRookieKO.get()})
        BerechneMoeglicheEndplatzierungen(runde);

    if (FID == SlotDY && FMonsterDYP) {
        // The entries are the players' own one-player teams; a player takes the range of the
        // first bracket team he plays in, professional bracket before amateur bracket.
        for (TTeam* eintrag : FEndPlatzierungen) {
            if (eintrag) {
                eintrag->SetEndPlatzierungMin(eintrag->VorrundenPlatzierung());
                eintrag->SetEndPlatzierungMax(eintrag->VorrundenPlatzierung());
            }
        }
        for (const TKORunde* runde : {FProfiKO.get(), FAmateurKO.get()}) {
            if (!runde)
                continue;
            std::unordered_map<const TSpieler*, const TTeam*> teamVonSpieler;
            for (const TTeam* team : runde->Teams()) {
                if (!team)
                    continue;
                for (const TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
                    if (spieler)
                        teamVonSpieler.emplace(spieler, team);
                }
            }
            for (TTeam* eintrag : FEndPlatzierungen) {
                if (!eintrag || !eintrag->Spieler1())
                    continue;
                const auto it = teamVonSpieler.find(eintrag->Spieler1());
                if (it == teamVonSpieler.end())
                    continue;
                eintrag->SetEndPlatzierungMin(it->second->EndPlatzierungMin());
                eintrag->SetEndPlatzierungMax(it->second->EndPlatzierungMax());
            }
        }
    }

    std::sort(FEndPlatzierungen.begin(), FEndPlatzierungen.end(), TeamsVor<&EndPlatzierungVergleich>());

    for (IMonitorTabellenPort* tabellen : FMonitore) {
        if (tabellen)
            tabellen->UpdatePlatzierungen();
    }
    if (FFrame)
        FFrame->UpdateEndplatzierungen();

    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier || turnier->ID() == -1 || daten->FlagWiederherstellungsmodus())
        return;
    if (TBackupController* controller = GBackupController())
        controller->AktionAusfuehren(
            TDatenbankAktion(this, AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN, GetPlatzierungenAsArray()));
}

TIntIntArray TDisziplin::GetPlatzierungenAsArray() const
{
    TIntIntArray zeilen;
    zeilen.reserve(static_cast<qsizetype>(FTeams.size()));
    for (const TTeam* team : FTeams) {
        if (!team)
            continue;
        zeilen.append(QList<int>{team->TeamID(), team->EndPlatzierungMin(), team->EndPlatzierungMax(),
                                 team->Ausgeschieden() ? -1 : 0});
    }
    return zeilen;
}
