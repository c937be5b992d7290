// Standings of the preliminary part and the final placings of a discipline. The standings are
// computed from scratch every time; the final placings of a bracket too, except after a single
// knock-out result, which recomputes only the ranges that result moved.

#include "engines/tdisziplin.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "engines/tbackupcontroller.h"
#include "engines/tkoplatzierungsstand.h"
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

const QString ModulTdisziplinPlatzierungen = QStringLiteral("TDisziplin");

// Team categories that a common preliminary numbers on their own: open, men, women, seniors,
// juniors, mixed. Every other category keeps its numbers.
constexpr std::array<bool, 9> EigeneKategorieZaehlung = {true, true, true, true, true, false, false, false, true};

bool IstFreilosTdisziplinPlatzierungen(const TTeam* aTeam)
{
    return aTeam && aTeam->TeamFreilos();
}

// Neither side is the bye team (an empty slot is no bye).
bool OhneFreilos(const TSpiel& aSpiel)
{
    return !IstFreilosTdisziplinPlatzierungen(aSpiel.Team1()) && !IstFreilosTdisziplinPlatzierungen(aSpiel.Team2());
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

// A list of at most N entries on the stack: what one result changes is small and bounded.
template <class T, std::size_t N>
class TKleineListe
{
public:
    void Add(const T& aWert)
    {
        Q_ASSERT(FAnzahl < N);
        FWerte[FAnzahl++] = aWert;
    }
    bool Leer() const { return FAnzahl == 0; }
    T* begin() { return FWerte.data(); }
    T* end() { return FWerte.data() + FAnzahl; }
    const T* begin() const { return FWerte.data(); }
    const T* end() const { return FWerte.data() + FAnzahl; }

private:
    std::array<T, N> FWerte{};
    std::size_t FAnzahl = 0;
};

// The reachable final placings of the teams of one bracket. A team's range is the one its
// current level writes: the level of its last match (the losers of a level, the teams of its
// undecided matches). A team that has moved on from a match into a follow-up match is written
// there, never where it came from, so that each level can be computed on its own: a result
// changes only its own level and the levels its winner and loser move into. Within those, a
// level whose teams are written with one placing each changes only at the matches the result
// touched; a level ordered by preliminary placings keeps its counts (TKOPlatzierungsStand) and
// rewrites only the teams whose ranges the changed counts move.
class TEndplatzierungsRechner
{
public:
    // aNeu: the state is built anew (the whole bracket is computed), else it is the one kept
    // since the last result.
    TEndplatzierungsRechner(const TKORunde& aRunde, TKOPlatzierungsStand& aStand, bool aNeu)
        : FRunde(aRunde)
        , FStand(aStand)
        , FVomStart(aStand.VomStart)
        , FStart(aRunde.StartPlatzierung())
        , FEbenen(aRunde.Rundenanzahl())
    {
        if (aNeu) {
            FStand.Letzter = aRunde.StartPlatzierung() + std::max(aRunde.AnzahlTeilnehmer(), 1) - 1;
            FStand.GroessteVP = GroessteVP();
            FStand.Ebenen.assign(static_cast<std::size_t>(std::max(FEbenen, 0)), {});
        }
        FLetzter = FStand.Letzter;
    }

    // Every level of the bracket.
    void Berechne()
    {
        for (int r = 0; r < FEbenen; ++r) {
            if (Art(r) != TArt::Geordnet || !BaueEbene(r))
                BerechneEbene(r);
        }
    }
    // Only what a finished match changed: its own level and those its teams moved into; false
    // when the kept state does not fit the bracket (then everything is computed).
    bool BerechneNach(const TSpiel& aSpiel)
    {
        if (static_cast<int>(FStand.Ebenen.size()) != FEbenen)
            return false;
        std::array<const TSpiel*, 3> beruehrt{&aSpiel, aSpiel.SpielGewinner(), aSpiel.SpielVerlierer()};
        // The levels touched, each once, in rising order.
        std::array<int, 3> ebenen{};
        std::size_t anzahl = 0;
        for (const TSpiel* spiel : beruehrt) {
            if (!spiel)
                continue;
            const int r = spiel->Rundennummer();
            std::size_t i = 0;
            while (i < anzahl && ebenen[i] < r)
                ++i;
            if (i < anzahl && ebenen[i] == r)
                continue;
            for (std::size_t j = anzahl; j > i; --j)
                ebenen[j] = ebenen[j - 1];
            ebenen[i] = r;
            ++anzahl;
        }
        for (std::size_t e = 0; e < anzahl; ++e) {
            const int r = ebenen[e];
            if (r < 0 || r >= FEbenen)
                continue;
            switch (Art(r)) {
            case TArt::Ganz:
                BerechneEbene(r);
                break;
            case TArt::Lokal:
                for (const TSpiel* spiel : beruehrt) {
                    if (spiel && spiel->Rundennummer() == r)
                        LokalesSpiel(r, *spiel);
                }
                break;
            case TArt::Geordnet:
                if (!FStand.Ebenen[static_cast<std::size_t>(r)].Geordnet) {
                    BerechneEbene(r);
                } else if (!AktualisiereEbene(r, beruehrt)) {
                    return false;
                }
                break;
            }
        }
        return true;
    }

private:
    // How a level is computed after a result: as a whole (a small level, the last ones), only
    // at the matches touched (each team of the level gets the level's placing), or ordered by
    // preliminary placings with kept counts.
    enum class TArt { Ganz, Lokal, Geordnet };

    TArt Art(int r) const
    {
        if (FRunde.GetRunde(r).size() <= 4)
            return TArt::Ganz;
        if (FRunde.DoppelKO()) {
            if (r == FEbenen - 1)
                return TArt::Ganz;
            return r < FRunde.NrErsteRunde() && !FVomStart ? TArt::Geordnet : TArt::Lokal;
        }
        if (r >= FEbenen - 2)
            return TArt::Ganz;
        return FVomStart ? TArt::Lokal : TArt::Geordnet;
    }

    int GroessteVP() const
    {
        int groesste = 0;
        const auto nimm = [&groesste](const TTeam* aTeam) {
            if (aTeam)
                groesste = std::max(groesste, aTeam->VorrundenPlatzierung());
        };
        for (const TTeam* team : FRunde.Teams())
            nimm(team);
        for (int r = 0; r < FEbenen; ++r) {
            for (const TSpiel* spiel : FRunde.GetRunde(r)) {
                if (spiel) {
                    nimm(spiel->Team1());
                    nimm(spiel->Team2());
                }
            }
        }
        return groesste;
    }

    // How many of a set of preliminary placings lie below or above a given one: counts by
    // placing, summed up once, so that each question costs one look-up.
    class TZaehlung
    {
    public:
        void Add(int aWert) { FWerte.push_back(std::max(aWert, 0)); }
        void Fertig()
        {
            const int groesster = FWerte.empty() ? 0 : *std::max_element(FWerte.begin(), FWerte.end());
            FBis.assign(static_cast<std::size_t>(groesster) + 1, 0);
            for (const int wert : FWerte)
                ++FBis[static_cast<std::size_t>(wert)];
            std::partial_sum(FBis.begin(), FBis.end(), FBis.begin());
        }
        // Values below and above aWert.
        int Unter(int aWert) const { return aWert <= 0 ? 0 : BisEinschliesslich(aWert - 1); }
        int Ueber(int aWert) const
        {
            return static_cast<int>(FWerte.size()) - (aWert < 0 ? 0 : BisEinschliesslich(aWert));
        }

    private:
        int BisEinschliesslich(int aWert) const
        {
            return FBis.empty() ? 0 : FBis[static_cast<std::size_t>(std::min<int>(aWert, static_cast<int>(FBis.size()) - 1))];
        }
        std::vector<int> FWerte;
        std::vector<int> FBis;
    };

    // Losers of the decided matches (A), undecided matches (O) and their teams (B) of one level;
    // matches with the bye team take no part. For the ordering rule the preliminary placings
    // are counted: of all losers, and of the better and the worse team of every undecided
    // match with both teams.
    struct TEbene {
        std::vector<TTeam*> Verlierer;
        std::vector<const TSpiel*> Offen;
        int SpieleOhneFreilos = 0;
        TZaehlung VerliererVP;
        TZaehlung OffenBesteVP;
        TZaehlung OffenSchlechtesteVP;
    };

    // aTeam has left aSpiel for the match its result sent it to.
    static bool Weitergezogen(const TTeam* aTeam, const TSpiel& aSpiel)
    {
        if (!aTeam || !aSpiel.Beendet())
            return false;
        const TSpiel* folge = aTeam == GewinnerVon(aSpiel)    ? aSpiel.SpielGewinner()
                              : aTeam == VerliererVon(aSpiel) ? aSpiel.SpielVerlierer()
                                                              : nullptr;
        return folge && (folge->Team1() == aTeam || folge->Team2() == aTeam);
    }

    TEbene Sammle(int aEbene, bool aMitVerlierern) const
    {
        TEbene ebene;
        for (const TSpiel* spiel : FRunde.GetRunde(aEbene)) {
            if (!spiel || !OhneFreilos(*spiel))
                continue;
            ++ebene.SpieleOhneFreilos;
            if (spiel->Beendet()) {
                TTeam* verlierer = aMitVerlierern ? VerliererVon(*spiel) : nullptr;
                if (verlierer) {
                    ebene.VerliererVP.Add(verlierer->VorrundenPlatzierung());
                    if (!Weitergezogen(verlierer, *spiel))
                        ebene.Verlierer.push_back(verlierer);
                }
                continue;
            }
            ebene.Offen.push_back(spiel);
            if (spiel->Team1() && spiel->Team2()) {
                const int vp1 = spiel->Team1()->VorrundenPlatzierung();
                const int vp2 = spiel->Team2()->VorrundenPlatzierung();
                ebene.OffenBesteVP.Add(std::min(vp1, vp2));
                ebene.OffenSchlechtesteVP.Add(std::max(vp1, vp2));
            }
        }
        for (TZaehlung* zaehlung : {&ebene.VerliererVP, &ebene.OffenBesteVP, &ebene.OffenSchlechtesteVP})
            zaehlung->Fertig();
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
    // The present teams of aSpiel that are still in it get aPlatz.
    void SetzeFestImSpiel(const TSpiel& aSpiel, int aPlatz) const
    {
        for (TTeam* team : {aSpiel.Team1(), aSpiel.Team2()}) {
            if (!Weitergezogen(team, aSpiel))
                SetzeFest(team, aPlatz);
        }
    }

    // Narrows [aBeste, aSchlechteste] of aTeam by the preliminary placings of the other losers
    // of the level and of both teams of every other undecided match: each one ranked ahead
    // (both teams, for a match) raises the best placing, each one behind lowers the worst. A
    // team never counts against itself, nor its own match (it holds a team of equal placing).
    void Ordne(TTeam* aTeam, const TEbene& aEbene, int aBeste, int aSchlechteste) const
    {
        if (!aTeam || aTeam->TeamFreilos())
            return;
        const int vp = aTeam->VorrundenPlatzierung();
        Setze(aTeam, aBeste + aEbene.VerliererVP.Unter(vp) + aEbene.OffenSchlechtesteVP.Unter(vp),
              aSchlechteste - aEbene.VerliererVP.Ueber(vp) - aEbene.OffenBesteVP.Ueber(vp));
    }

    void OrdneVerlierer(const TEbene& aEbene, int aBeste, int aSchlechteste) const
    {
        for (TTeam* team : aEbene.Verlierer)
            Ordne(team, aEbene, aBeste, aSchlechteste);
    }
    void OrdneOffene(const TEbene& aEbene, int aBeste, int aSchlechteste) const
    {
        for (const TSpiel* spiel : aEbene.Offen) {
            for (TTeam* team : {spiel->Team1(), spiel->Team2()})
                Ordne(team, aEbene, aBeste, aSchlechteste);
        }
    }
    // The ordering rule over a level whose losers share [aBeste, aBeste + matches - 1]; only
    // matches without a bye place a team.
    void OrdneEbene(int aEbene, int aBeste, bool aMitVerlierern) const
    {
        const TEbene ebene = Sammle(aEbene, aMitVerlierern);
        const int schlechteste = aBeste + ebene.SpieleOhneFreilos - 1;
        OrdneVerlierer(ebene, aBeste, schlechteste);
        OrdneOffene(ebene, aBeste, schlechteste);
    }

    void BerechneEbene(int aEbene) const
    {
        if (FRunde.DoppelKO())
            EbeneDoppelKO(aEbene);
        else
            EbeneSingleKO(aEbene);
    }

    // ---- Levels kept between results --------------------------------------------------------

    // The first placing of the losers of an ordered level.
    int Basis(int r) const { return FRunde.DoppelKO() ? FRunde.EintrittsPlatzierung(r, false) : Platz(r); }

    // A match's share in the counts of its ordered level (as Sammle counts it) and the teams
    // it leaves written there; false when a preliminary placing lies beyond the counts.
    bool Beitrag(const TSpiel* aSpiel, TKOSpielBeitrag& aBeitrag) const
    {
        aBeitrag = {};
        if (!aSpiel || !OhneFreilos(*aSpiel))
            return true;
        aBeitrag.OhneFreilos = true;
        if (aSpiel->Beendet()) {
            TTeam* verlierer = VerliererVon(*aSpiel);
            if (verlierer) {
                aBeitrag.VerliererVP = std::max(verlierer->VorrundenPlatzierung(), 0);
                if (!Weitergezogen(verlierer, *aSpiel))
                    aBeitrag.Geschrieben[0] = verlierer;
            }
        } else {
            aBeitrag.Geschrieben = {aSpiel->Team1(), aSpiel->Team2()};
            if (aSpiel->Team1() && aSpiel->Team2()) {
                const int vp1 = aSpiel->Team1()->VorrundenPlatzierung();
                const int vp2 = aSpiel->Team2()->VorrundenPlatzierung();
                aBeitrag.BesteVP = std::max(std::min(vp1, vp2), 0);
                aBeitrag.SchlechtesteVP = std::max(std::max(vp1, vp2), 0);
            }
        }
        return aBeitrag.VerliererVP <= FStand.GroessteVP && aBeitrag.SchlechtesteVP <= FStand.GroessteVP;
    }

    static void Zaehle(TKOEbenenStand& aEbene, const TKOSpielBeitrag& aBeitrag, int aDelta)
    {
        aEbene.SpieleOhneFreilos += aBeitrag.OhneFreilos ? aDelta : 0;
        if (aBeitrag.VerliererVP >= 0)
            aEbene.VerliererVP.Add(aBeitrag.VerliererVP, aDelta);
        if (aBeitrag.BesteVP >= 0) {
            aEbene.OffenBesteVP.Add(aBeitrag.BesteVP, aDelta);
            aEbene.OffenSchlechtesteVP.Add(aBeitrag.SchlechtesteVP, aDelta);
        }
    }

    // The unclamped range of a team of an ordered level, as Ordne computes it.
    static void Ordne(const TKOEbenenStand& aEbene, TKOEbenenTeam& aTeam)
    {
        aTeam.Beste = aEbene.Basis + aEbene.VerliererVP.Unter(aTeam.VP) + aEbene.OffenSchlechtesteVP.Unter(aTeam.VP);
        aTeam.Schlechteste = aEbene.Basis + aEbene.SpieleOhneFreilos - 1 - aEbene.VerliererVP.Ueber(aTeam.VP)
                           - aEbene.OffenBesteVP.Ueber(aTeam.VP);
    }

    static bool Schreibbar(const TTeam* aTeam) { return aTeam && !aTeam->TeamFreilos(); }

    // Builds the kept state of ordered level r and writes its teams; false when the level does
    // not fit the counts (it is then computed as a whole every time).
    bool BaueEbene(int r)
    {
        TKOEbenenStand& ebene = FStand.Ebenen[static_cast<std::size_t>(r)];
        ebene = {};
        ebene.Basis = Basis(r);
        for (TKOPlatzZaehlung* zaehlung : {&ebene.VerliererVP, &ebene.OffenBesteVP, &ebene.OffenSchlechtesteVP})
            zaehlung->Neu(FStand.GroessteVP + 1);
        const std::vector<TSpiel*>& spiele = FRunde.GetRunde(r);
        ebene.Beitraege.resize(spiele.size());
        for (std::size_t i = 0; i < spiele.size(); ++i) {
            TKOSpielBeitrag& beitrag = ebene.Beitraege[i];
            if (!Beitrag(spiele[i], beitrag)) {
                ebene = {};
                return false;
            }
            Zaehle(ebene, beitrag, 1);
            for (TTeam* team : beitrag.Geschrieben) {
                if (Schreibbar(team))
                    ebene.Teams.push_back({team->VorrundenPlatzierung(), team, 0, 0});
            }
        }
        std::stable_sort(ebene.Teams.begin(), ebene.Teams.end(),
                         [](const TKOEbenenTeam& a, const TKOEbenenTeam& b) { return a.VP < b.VP; });
        for (TKOEbenenTeam& team : ebene.Teams) {
            Ordne(ebene, team);
            Setze(team.Team, team.Beste, team.Schlechteste);
        }
        ebene.Geordnet = true;
        return true;
    }

    // The entry of aTeam under its present preliminary placing; nullptr when there is none.
    static TKOEbenenTeam* FindeTeam(TKOEbenenStand& aEbene, const TTeam* aTeam)
    {
        const int vp = aTeam->VorrundenPlatzierung();
        auto it = std::lower_bound(aEbene.Teams.begin(), aEbene.Teams.end(), vp,
                                   [](const TKOEbenenTeam& a, int aVP) { return a.VP < aVP; });
        for (; it != aEbene.Teams.end() && it->VP == vp; ++it) {
            if (it->Team == aTeam)
                return &*it;
        }
        return nullptr;
    }

    static void EntferneTeam(TKOEbenenStand& aEbene, const TTeam* aTeam)
    {
        const int vp = aTeam->VorrundenPlatzierung();
        auto it = std::lower_bound(aEbene.Teams.begin(), aEbene.Teams.end(), vp,
                                   [](const TKOEbenenTeam& a, int aVP) { return a.VP < aVP; });
        for (; it != aEbene.Teams.end() && it->VP == vp; ++it) {
            if (it->Team == aTeam) {
                aEbene.Teams.erase(it);
                return;
            }
        }
        // A team whose preliminary placing moved: looked for everywhere.
        std::erase_if(aEbene.Teams, [aTeam](const TKOEbenenTeam& a) { return a.Team == aTeam; });
    }

    // One step of a count a result changed: value aWert of a count, +1 or -1.
    struct TAenderung {
        int Wert;
        int Delta;
        bool Beste;        // moves the best placing of the teams above it (losers, worse open teams)
        bool Schlechteste; // moves the worst placing of the teams below it (losers, better open teams)
    };
    // At most three matches change, each taking out its old share and putting in its new one
    // of at most three values, and each leaving at most two teams.
    using TAenderungen = TKleineListe<TAenderung, 18>;

    static void Aenderungen(const TKOSpielBeitrag& aBeitrag, int aDelta, TAenderungen& aListe)
    {
        if (aBeitrag.VerliererVP >= 0)
            aListe.Add({aBeitrag.VerliererVP, aDelta, true, true});
        if (aBeitrag.BesteVP >= 0) {
            aListe.Add({aBeitrag.BesteVP, aDelta, false, true});
            aListe.Add({aBeitrag.SchlechtesteVP, aDelta, true, false});
        }
    }

    // The matches aBeruehrt of ordered level r changed: their shares in the counts and their
    // teams are replaced; every other team of the level moves by what the counts moved below
    // and above it, and is rewritten only when that is not nothing.
    bool AktualisiereEbene(int r, const std::array<const TSpiel*, 3>& aBeruehrt)
    {
        TKOEbenenStand& ebene = FStand.Ebenen[static_cast<std::size_t>(r)];
        const std::vector<TSpiel*>& spiele = FRunde.GetRunde(r);
        if (ebene.Beitraege.size() != spiele.size())
            return false;
        TAenderungen aenderungen;
        int spieleDelta = 0;
        // Each of three matches writes at most two teams; a kept one may still come anew.
        TKleineListe<TTeam*, 12> frisch;
        TKleineListe<TTeam*, 6> bleibt;
        for (std::size_t k = 0; k < aBeruehrt.size(); ++k) {
            const TSpiel* spiel = aBeruehrt[k];
            if (!spiel || spiel->Rundennummer() != r
                || std::find(aBeruehrt.begin(), aBeruehrt.begin() + static_cast<std::ptrdiff_t>(k), spiel)
                       != aBeruehrt.begin() + static_cast<std::ptrdiff_t>(k))
                continue;
            std::size_t index = static_cast<std::size_t>(std::max(spiel->Spielnummer(), 0));
            if (index >= spiele.size() || spiele[index] != spiel) {
                const auto it = std::find(spiele.begin(), spiele.end(), spiel);
                if (it == spiele.end())
                    return false;
                index = static_cast<std::size_t>(it - spiele.begin());
            }
            TKOSpielBeitrag neu;
            if (!Beitrag(spiel, neu))
                return false;
            TKOSpielBeitrag& alt = ebene.Beitraege[index];
            Zaehle(ebene, alt, -1);
            Zaehle(ebene, neu, 1);
            spieleDelta += (neu.OhneFreilos ? 1 : 0) - (alt.OhneFreilos ? 1 : 0);
            Aenderungen(alt, -1, aenderungen);
            Aenderungen(neu, 1, aenderungen);
            // A team the match writes before and after keeps its entry (found by its placing)
            // and gets its range anew below; the others leave and come.
            const auto schreibt = [](const TKOSpielBeitrag& aBeitrag, const TTeam* aTeam) {
                return aBeitrag.Geschrieben[0] == aTeam || aBeitrag.Geschrieben[1] == aTeam;
            };
            for (TTeam* team : alt.Geschrieben) {
                if (!Schreibbar(team))
                    continue;
                if (schreibt(neu, team) && FindeTeam(ebene, team))
                    bleibt.Add(team);
                else
                    EntferneTeam(ebene, team);
            }
            for (TTeam* team : neu.Geschrieben) {
                if (Schreibbar(team) && !(schreibt(alt, team) && std::find(bleibt.begin(), bleibt.end(), team) != bleibt.end()))
                    frisch.Add(team);
            }
            alt = neu;
        }
        if (spieleDelta != 0 || !aenderungen.Leer())
            VerschiebeTeams(ebene, aenderungen, spieleDelta);
        for (TTeam* team : bleibt) {
            if (TKOEbenenTeam* eintrag = FindeTeam(ebene, team)) {
                Ordne(ebene, *eintrag);
                Setze(team, eintrag->Beste, eintrag->Schlechteste);
            } else {
                frisch.Add(team);
            }
        }
        for (TTeam* team : frisch) {
            TKOEbenenTeam eintrag{team->VorrundenPlatzierung(), team, 0, 0};
            Ordne(ebene, eintrag);
            Setze(team, eintrag.Beste, eintrag.Schlechteste);
            const auto it = std::upper_bound(ebene.Teams.begin(), ebene.Teams.end(), eintrag.VP,
                                             [](int aVP, const TKOEbenenTeam& a) { return aVP < a.VP; });
            ebene.Teams.insert(it, eintrag);
        }
        return true;
    }

    // Moves the kept teams of a level by changed counts: a team's best placing by the changes
    // that count for it below its preliminary placing, its worst by aSpieleDelta less those
    // above it. Shares that came and went again at the same value cancel out. Below the lowest
    // and above the highest changed value every team moves alike: when that is nothing, only
    // the teams between are looked at. Teams and changes are both walked in order of their
    // values, so each team costs the same however many changes there are.
    void VerschiebeTeams(TKOEbenenStand& aEbene, TAenderungen& aAenderungen, int aSpieleDelta) const
    {
        std::sort(aAenderungen.begin(), aAenderungen.end(),
                  [](const TAenderung& a, const TAenderung& b) { return a.Wert < b.Wert; });
        int unten = 0;
        int oben = 0;
        for (const TAenderung& a : aAenderungen) {
            unten += a.Schlechteste ? a.Delta : 0;
            oben += a.Beste ? a.Delta : 0;
        }
        const bool leer = aAenderungen.Leer();
        const auto vor = [](const TKOEbenenTeam& a, int aVP) { return a.VP < aVP; };
        const auto nach = [](int aVP, const TKOEbenenTeam& a) { return aVP < a.VP; };
        const auto von = aSpieleDelta - unten != 0 || leer
                           ? aEbene.Teams.begin()
                           : std::lower_bound(aEbene.Teams.begin(), aEbene.Teams.end(), aAenderungen.begin()->Wert, vor);
        const auto bis = aSpieleDelta != 0 || oben != 0 || leer
                           ? aEbene.Teams.end()
                           : std::upper_bound(von, aEbene.Teams.end(), std::prev(aAenderungen.end())->Wert, nach);
        // Sums over the changes below a team (for the best placing) and up to it (for the worst).
        const TAenderung* unter = aAenderungen.begin();
        const TAenderung* bisEinschliesslich = aAenderungen.begin();
        int besteUnter = 0;
        int schlechtesteBis = 0;
        for (auto it = von; it != bis; ++it) {
            TKOEbenenTeam& team = *it;
            for (; unter != aAenderungen.end() && unter->Wert < team.VP; ++unter)
                besteUnter += unter->Beste ? unter->Delta : 0;
            for (; bisEinschliesslich != aAenderungen.end() && bisEinschliesslich->Wert <= team.VP; ++bisEinschliesslich)
                schlechtesteBis += bisEinschliesslich->Schlechteste ? bisEinschliesslich->Delta : 0;
            const int beste = besteUnter;
            const int schlechteste = aSpieleDelta - (unten - schlechtesteBis);
            if (beste == 0 && schlechteste == 0)
                continue;
            team.Beste += beste;
            team.Schlechteste += schlechteste;
            Setze(team.Team, team.Beste, team.Schlechteste);
        }
    }

    // A match of a level whose teams all get the level's placing.
    void LokalesSpiel(int r, const TSpiel& aSpiel) const
    {
        if (!OhneFreilos(aSpiel))
            return;
        if (!FRunde.DoppelKO()) {
            SetzeFestImSpiel(aSpiel, Platz(r));
            return;
        }
        const int x = FRunde.EintrittsPlatzierung(r, false);
        if (aSpiel.Beendet()) {
            TTeam* verlierer = r < FRunde.NrErsteRunde() ? VerliererVon(aSpiel) : nullptr;
            if (verlierer && !Weitergezogen(verlierer, aSpiel))
                SetzeFest(verlierer, x);
            return;
        }
        SetzeFest(aSpiel.Team1(), x);
        SetzeFest(aSpiel.Team2(), x);
    }

    // ---- Single knock-out ---------------------------------------------------------------

    // First placing of the losers of level aEbene: 2^(n - r - 1) + s.
    int Platz(int aEbene) const { return (1 << (FEbenen - aEbene - 1)) + FStart; }

    void EbeneSingleKO(int r) const
    {
        // The bracket's own choice counts: two brackets of one discipline may differ in it.
        const bool platz3 = FRunde.SpielPlatz3();
        if (r == FEbenen - 1) {
            LetzteEbene(r);
        } else if (r == FEbenen - 2) {
            for (const TSpiel* spiel : FRunde.GetRunde(r))
                SetzeFestImSpiel(*spiel, FStart + (platz3 ? 3 : 2));
            if (!FVomStart && !platz3)
                OrdneEbene(r, Platz(r), true);
        } else if (FVomStart) {
            for (const TSpiel* spiel : FRunde.GetRunde(r)) {
                if (OhneFreilos(*spiel))
                    SetzeFestImSpiel(*spiel, Platz(r));
            }
        } else {
            OrdneEbene(r, Platz(r), true);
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

    void EbeneDoppelKO(int r) const
    {
        const bool verliererseite = r < FRunde.NrErsteRunde();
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
        if (verliererseite && !FVomStart) {
            // Counted as the single knock-out counts: only matches without a bye place a team,
            // so a losers' round that holds byes spans fewer placings.
            OrdneEbene(r, x, true);
            return;
        }
        const TEbene ebene = Sammle(r, verliererseite);
        for (TTeam* team : ebene.Verlierer)
            SetzeFest(team, x);
        for (const TSpiel* spiel : ebene.Offen) {
            for (TTeam* team : {spiel->Team1(), spiel->Team2()})
                SetzeFest(team, x);
        }
    }

    const TKORunde& FRunde;
    TKOPlatzierungsStand& FStand;
    // The discipline was started as a knock-out: no preliminary placings to order by.
    bool FVomStart;
    int FStart;
    int FLetzter = 0;
    int FEbenen;
};

} // namespace

// ---- Standings ---------------------------------------------------------------------------------

void TDisziplin::ErstellePlatzierungen()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulTdisziplinPlatzierungen, QStringLiteral("ErstellePlatzierungen"));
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

    // The brackets order their losers by the preliminary placings, which may have moved.
    for (TKORunde* runde : {FProfiKO.get(), FAmateurKO.get(), FRookieKO.get()}) {
        if (runde)
            runde->SetEndplatzierungenBerechnet(false);
    }

    for (IMonitorTabellenPort* tabellen : FMonitore) {
        if (tabellen)
            tabellen->UpdateTabelle();
    }
}

// ---- Final placings ----------------------------------------------------------------------------

void TDisziplin::BerechneMoeglicheEndplatzierungen(TKORunde* aKORunde, const TSpiel* aErgebnis)
{
    if (!aKORunde || aKORunde->Rundenanzahl() <= 0)
        return;
    const bool vomStart = aKORunde->DoppelKO() ? FRundenSystem == SystemDoppelKO : FRundenSystem == SystemSingleKO;
    TKOPlatzierungsStand& stand = aKORunde->PlatzierungsStand();
    // A single result changes only what it touched, once the whole bracket was computed and
    // every result since went through here (the result booked last is this one).
    if (aErgebnis && aKORunde->EndplatzierungenBerechnet() && stand.VomStart == vomStart
        && stand.Ergebnisse + 1 == aKORunde->EingetrageneErgebnisse()) {
        TEndplatzierungsRechner rechner(*aKORunde, stand, false);
        if (rechner.BerechneNach(*aErgebnis)) {
            stand.Ergebnisse = aKORunde->EingetrageneErgebnisse();
            return;
        }
    }
    stand.VomStart = vomStart;
    TEndplatzierungsRechner rechner(*aKORunde, stand, true);
    rechner.Berechne();
    stand.Ergebnisse = aKORunde->EingetrageneErgebnisse();
    aKORunde->SetEndplatzierungenBerechnet(true);
}

void TDisziplin::ErstelleEndPlatzierungen(const TSpiel* aErgebnis)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulTdisziplinPlatzierungen, QStringLiteral("ErstelleEndPlatzierungen"));
    const TKORunde* geaendert = aErgebnis ? KORunde(aErgebnis->KORundenID()) : nullptr;
    for (TKORunde* runde : {FProfiKO.get(), FAmateurKO.get(), FRookieKO.get()}) {
        if (!geaendert)
            BerechneMoeglicheEndplatzierungen(runde);
        else if (runde == geaendert)
            BerechneMoeglicheEndplatzierungen(runde, aErgebnis);
    }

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

    if (geaendert) {
        // After one result the list is nearly in order: only the teams it moved change places.
        const auto vor = TeamsVor<&EndPlatzierungVergleich>();
        for (auto it = FEndPlatzierungen.begin(); it != FEndPlatzierungen.end(); ++it) {
            if (it != FEndPlatzierungen.begin() && vor(*it, *std::prev(it)))
                std::rotate(std::upper_bound(FEndPlatzierungen.begin(), it, *it, vor), it, std::next(it));
        }
    } else {
        std::sort(FEndPlatzierungen.begin(), FEndPlatzierungen.end(), TeamsVor<&EndPlatzierungVergleich>());
    }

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
