// The preliminary round base: its match lists through a round's life, its teams, the pairing
// search (against a plain recursive search with copies), the statistics forecast,
// the journal lines it posts and the replay of a created match.

#include <QDateTime>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engines/trundenstatistik.h"
#include "engines/tturniercontroller.h"
#include "engines/tspielstatistik.h"
#include "engines/tvorrunde.h"
#include "engines/turnierfixture.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "support/recordingports.h"

namespace {

// The smallest concrete round: the draw operations only post their journal lines.
class TProtokollVorrunde : public TVorrunde
{
public:
    // Without a system the base would not know which kind of round it is; the tests below all run
    // as a Swiss system round.
    TProtokollVorrunde() { SetSystem(SystemSchweizer); }

    // Posting the status line is all the draw does here, so a journal test can trigger each line
    // without teams or matches being present.
    void ErstelleErsteRunde() override { PostStatuszeile(STATUS_ERSTE_RUNDE); }
    void ErstelleRunde() override { PostStatuszeile(STATUS_RUNDE_ERSTELLT); }
    void ErstelleSpiel() override {}
    // Ending the round sets the flag and then builds new round statistics, which a test reads
    // through RundenStatistik(). Nothing calls this by itself: UpdateTabelleBeendeteSpiele() can
    // already have set the same flag, but the tests ask for the final numbers with this call.
    void VorrundeBeenden() override
    {
        SetBeendet(true);
        NeueRundenStatistik();
    }
    void GetErgebnisseAsXML(pugi::xml_node& /*aRoot*/) override {}
    // Refuses every team, so teams reach this round through SetTeams, SetTeamListe or AddTeam.
    bool AddTeamErsteRunde(TTeam* /*aTeam*/) override { return false; }

    using TVorrunde::CheckMatrix;
    using TVorrunde::ErstellePaarungen;
    using TVorrunde::TestePaarungen;
};

// ---- The plain recursive pairing search, with copies, as the reference ------------------------

using RefMatrix = std::vector<std::vector<int>>;
using RefListe = std::deque<std::pair<int, int>>;

// Checks that each row still holds at least one -1, that is, one partner not yet met. An empty
// matrix passes because it has no row to fail; a 1x1 matrix fails because its one cell is the
// diagonal 0. That second case is what makes an odd number of teams end without a pairing.
bool RefCheckMatrix(const RefMatrix& aM)
{
    return std::all_of(aM.begin(), aM.end(),
                       [](const std::vector<int>& zeile) { return std::count(zeile.begin(), zeile.end(), -1) > 0; });
}

// Returns a copy without the rows and columns of both teams. The remaining teams keep their order,
// so row k of the result belongs to entry k of the team list that the caller shortens in the same
// way.
RefMatrix RefOhne(const RefMatrix& aM, std::size_t aA, std::size_t aB)
{
    RefMatrix ergebnis;
    for (std::size_t r = 0; r < aM.size(); ++r) {
        if (r == aA || r == aB)
            continue;
        std::vector<int> zeile;
        for (std::size_t c = 0; c < aM.size(); ++c) {
            if (c != aA && c != aB)
                zeile.push_back(aM[r][c]);
        }
        ergebnis.push_back(zeile);
    }
    return ergebnis;
}

// Declared ahead because the look-ahead and the search call each other: RefErstelle tests a
// finished pairing with RefTeste, which builds the next round with RefErstelle.
bool RefTeste(RefMatrix& aG, const std::vector<int>& aA, int aRunde, int aGrenze);

// Pairs the first remaining team with its open partners in list order and solves the rest
// recursively. aM and aT shrink together with each level, while aG and aA keep the whole field.
// Only the outermost level of a round gets aCheck, so the look-ahead runs on complete pairings
// and, for each partner of the first team, only on the first pairing found.
bool RefErstelle(const RefMatrix& aM, RefMatrix& aG, const std::vector<int>& aT, const std::vector<int>& aA,
                 bool aCheck, int aRunde, RefListe& aListe, int aGrenze)
{
    // No team left means everybody is paired. This has to come before the loop, since aM is then
    // empty too and has no row 0.
    if (aT.empty())
        return true;
    for (std::size_t i = 0; i < aM[0].size(); ++i) {
        // The diagonal holds 0, so a team is never offered itself and i is at least 1 from here
        // on.
        if (aM[0][i] != -1)
            continue;
        const RefMatrix m = RefOhne(aM, 0, i);
        std::vector<int> t;
        for (std::size_t k = 0; k < aT.size(); ++k) {
            if (k != 0 && k != i)
                t.push_back(aT[k]);
        }
        // Cuts the branch as soon as one of the remaining teams has met all others that are left.
        // With five teams, 0-1 and 2-3 would leave team 4 alone in a 1x1 matrix, which fails here.
        if (!RefCheckMatrix(m))
            continue;
        // A failed deeper search leaves aListe empty, because a level without aCheck adds its pair
        // only right before it returns true.
        if (!RefErstelle(m, aG, t, aA, false, aRunde, aListe, aGrenze))
            continue;
        // The deeper pairs are already in the list, so putting this one in front gives the order
        // of the field: 0-1, 2-3, 4-5 and not the reverse.
        aListe.emplace_front(aT[0], aT[i]);
        if (!aCheck)
            return true;
        // The list holds team numbers, not rows. This finds the row of a team in the full field,
        // which is how aG is laid out.
        const auto position = [&](int aTeam) {
            return static_cast<std::size_t>(std::find(aA.begin(), aA.end(), aTeam) - aA.begin());
        };
        // Enters the whole pairing on both sides as played in aRunde, so that the look-ahead
        // treats these meetings as used up.
        for (const auto& [a, b] : aListe) {
            aG[position(a)][position(b)] = aRunde;
            aG[position(b)][position(a)] = aRunde;
        }
        if (RefTeste(aG, aA, aRunde, aGrenze))
            return true;
        // The following rounds could not be paired, so the entries are opened again before the
        // next partner of the first team is tried.
        for (const auto& [a, b] : aListe) {
            aG[position(a)][position(b)] = -1;
            aG[position(b)][position(a)] = -1;
        }
        // Without this the pairs of the rejected attempt would be mixed with those of the next
        // one.
        aListe.clear();
    }
    return false;
}

// Tells whether the rounds after aRunde can still be paired up to aGrenze. With aRunde 2 and
// aGrenze 4 it pairs round 3, whose own check pairs round 4, and the call for round 5 ends the
// recursion with true.
bool RefTeste(RefMatrix& aG, const std::vector<int>& aA, int aRunde, int aGrenze)
{
    bool offen = false;
    for (const auto& zeile : aG)
        offen = offen || std::count(zeile.begin(), zeile.end(), -1) > 0;
    // Two cases need no search: every team has met every other, or the next round lies beyond the
    // limit. Both count as success, not as a missing pairing.
    if (!offen || aRunde + 1 > aGrenze)
        return true;
    RefListe liste;
    // The search reads its matrix while it writes trial rounds into aG, so it needs a copy that
    // stays fixed.
    const RefMatrix m = aG;
    return RefErstelle(m, aG, aA, aA, true, aRunde + 1, liste, aGrenze);
}

// Carries over every cell, including the diagonal and entries that only one of the two teams has,
// so both searches start from the same field.
TMatrix AlsMatrix(const RefMatrix& aM)
{
    TMatrix m(static_cast<int>(aM.size()));
    for (std::size_t r = 0; r < aM.size(); ++r) {
        for (std::size_t c = 0; c < aM.size(); ++c)
            m.SetWert(static_cast<int>(r), static_cast<int>(c), aM[r][c]);
    }
    return m;
}

// A field of aN teams in which the pairs aGespielt met in round 1.
RefMatrix Feld(int aN, const std::vector<std::pair<int, int>>& aGespielt)
{
    // Every pair starts open with -1, the diagonal gets 0, and each meeting is entered for both
    // teams, which makes the matrix symmetric. The pairs must be indices from 0 to aN - 1, as they
    // are not checked.
    RefMatrix m(static_cast<std::size_t>(aN), std::vector<int>(static_cast<std::size_t>(aN), -1));
    for (int i = 0; i < aN; ++i)
        m[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 0;
    for (const auto& [a, b] : aGespielt) {
        m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 1;
        m[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = 1;
    }
    return m;
}

// Two groups whose members have met every member of the other group but nobody of their own:
// with odd groups every team keeps a possible partner, yet no complete pairing exists.
RefMatrix ZweiUngeradeGruppen(int aGruppe)
{
    // With aGruppe 5 the teams 0 to 4 have met 5 to 9, which gives 25 meetings. Each team still
    // has four open partners in its own group, so the row check passes at first, but five teams
    // cannot be split into pairs. A search notices this only after trying its way down.
    std::vector<std::pair<int, int>> gespielt;
    for (int a = 0; a < aGruppe; ++a) {
        for (int b = aGruppe; b < 2 * aGruppe; ++b)
            gespielt.emplace_back(a, b);
    }
    return Feld(2 * aGruppe, gespielt);
}

// Gives each test a discipline with a limit of five rounds and a first round belonging to it, plus
// helpers that build teams and matches and run the pairing search with plain indices.
class VorrundeTest : public TurnierDisziplinTest
{
protected:
    // The base fixture comes first, as the discipline is made with its helper. The number 3 and
    // the name HE given here come back in the journal lines expected further down.
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        FDisziplin = NeueDisziplin(3, QStringLiteral("HE"), true);
        FDisziplin->SetMaxRunden(5);
        FRunde.Init(1, true, FDisziplin);
    }

    // Each call adds new teams to the discipline and leaves the earlier ones there. This matters
    // for the look-ahead, whose last round depends on the number of teams.
    std::vector<TTeam*> Teams(int aAnzahl)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i)
            teams.push_back(NeuesTeam(FDisziplin));
        return teams;
    }

    // The round takes ownership of the match, and the returned pointer is for use by the test
    // alone. Teams, number and round are set before the handover; the match then stands in the
    // open list.
    TSpiel* NeuesSpiel(TTeam* aTeam1, TTeam* aTeam2, int aNummer)
    {
        auto spiel = std::make_unique<TSpiel>();
        spiel->SetTeam1(aTeam1);
        spiel->SetTeam2(aTeam2);
        spiel->SetSpielnummer(aNummer);
        spiel->SetRundennummer(FRunde.Rundennummer());
        spiel->SetSpielTyp(TSpiel::TypVorrunde);
        return FRunde.AddSpiel(std::move(spiel));
    }

    // Runs the search on the field with the round's teams as team objects; the pairs as indices.
    TPaarungsergebnis Paare(const RefMatrix& aM, bool aCheck, std::vector<std::pair<int, int>>& aPaare, int aRunde = 2)
    {
        // Makes one new team per row of the matrix, so row i belongs to teams[i] and the map below
        // can turn the found pairs back into indices.
        const std::vector<TTeam*> teams = Teams(static_cast<int>(aM.size()));
        std::map<const TTeam*, int> index;
        for (std::size_t i = 0; i < teams.size(); ++i)
            index[teams[i]] = static_cast<int>(i);
        std::vector<TPaarung> liste;
        const TMatrix m = AlsMatrix(aM);
        // The selection to be paired and the whole field are the same here, so matrix and team
        // list are each passed twice. The test with the bye team calls the search directly because
        // there the two differ.
        const TPaarungsergebnis ergebnis = FRunde.ErstellePaarungen(m, m, teams, teams, aCheck, aRunde, liste);
        // Callers reuse the same vector for several searches, and a search without a result must
        // leave it empty.
        aPaare.clear();
        for (const TPaarung& p : liste) {
            EXPECT_EQ(p.SortTeam, p.Team1);
            EXPECT_EQ(p.Rundennummer, aRunde);
            // at() throws for a team that is not part of this field, so a pair with a foreign team
            // cannot slip through as index 0.
            aPaare.emplace_back(index.at(p.Team1), index.at(p.Team2));
        }
        return ergebnis;
    }

    // Set anew in SetUp and not deleted by this class.
    TDisziplin* FDisziplin = nullptr;
    TProtokollVorrunde FRunde;
};

// ---- Match lists ------------------------------------------------------------------------------

TEST_F(VorrundeTest, SpielDurchlaeuftDieListenUndDieRundeEndetMitDemLetzten)
{
    const std::vector<TTeam*> t = Teams(6);
    TSpiel* s1 = NeuesSpiel(t[0], t[1], 1);
    TSpiel* s2 = NeuesSpiel(t[2], t[3], 2);
    TSpiel* s3 = NeuesSpiel(t[4], t[5], 3);
    ASSERT_EQ(FRunde.SpieleGesamt().size(), 3u);
    EXPECT_EQ(FRunde.SpieleOffen(), (std::vector<TSpiel*>{s1, s2, s3}));
    EXPECT_EQ(FRunde.GetSpielByID(s2->SpielID()), s2);
    EXPECT_EQ(FRunde.GetSpielByID(9999), nullptr);

    using L = TVorrunde::TSpielliste;
    // Started in the order 3, 1, 2, so that the later checks can tell order of arrival from order
    // by number.
    for (TSpiel* s : {s3, s1, s2})
        ASSERT_TRUE(FRunde.VerschiebeSpiel(s, L::Aktuell));
    EXPECT_TRUE(FRunde.SpieleOffen().empty());
    EXPECT_EQ(FRunde.ListeVon(s1), L::Aktuell);

    // Finished out of number order: the grid order is by match number.
    for (TSpiel* s : {s3, s1}) {
        ASSERT_TRUE(FRunde.VerschiebeSpiel(s, L::Beendet));
        FRunde.UpdateTabelleBeendeteSpiele();
        // Match 2 is still running in both passes, so the round must not count as finished yet.
        EXPECT_FALSE(FRunde.Beendet());
    }
    EXPECT_EQ(FRunde.SpieleBeendet(), (std::vector<TSpiel*>{s1, s3}));

    // A restarted match goes back to running, then finishes again.
    ASSERT_TRUE(FRunde.VerschiebeSpiel(s1, L::Aktuell));
    // The restarted match 1 stands behind match 2: the running list keeps the order of arrival,
    // unlike the finished list, which goes by match number.
    EXPECT_EQ(FRunde.SpieleAktuell(), (std::vector<TSpiel*>{s2, s1}));
    ASSERT_TRUE(FRunde.VerschiebeSpiel(s2, L::Beendet));
    ASSERT_TRUE(FRunde.VerschiebeSpiel(s1, L::Beendet));
    // The round is asked for its end after this update; moving the last match alone is not taken
    // as enough.
    FRunde.UpdateTabelleBeendeteSpiele();
    EXPECT_TRUE(FRunde.Beendet());
    EXPECT_EQ(FRunde.SpieleBeendet(), (std::vector<TSpiel*>{s1, s2, s3}));
    for (TSpiel* s : {s1, s2, s3})
        EXPECT_EQ(FRunde.ListeVon(s), L::Beendet);

    // A match of another round is refused.
    TSpiel fremd;
    // This match was never added to the round. The move returns false, and the lookup returns an
    // empty optional and not some default list.
    EXPECT_FALSE(FRunde.VerschiebeSpiel(&fremd, L::Offen));
    EXPECT_FALSE(FRunde.ListeVon(&fremd).has_value());
}

TEST_F(VorrundeTest, RundeOhneSpieleGiltAlsBeendet)
{
    // No match is open or running, so the condition for the end holds from the start. A caller
    // must not take the flag as proof that something was played.
    FRunde.UpdateTabelleBeendeteSpiele();
    EXPECT_TRUE(FRunde.Beendet());
}

TEST_F(VorrundeTest, InitSetztNummerUndFlagsZurueck)
{
    TProtokollVorrunde runde;
    TProtokollVorrunde weitere;
    // The ids come from a running counter, so two rounds made one after the other differ by
    // exactly one. Nothing may create a round in between.
    EXPECT_EQ(weitere.RundenID(), runde.RundenID() + 1);
    // The flags are raised first; otherwise the checks below would pass on the defaults even if
    // Init did not touch them.
    runde.SetGestartet(true);
    runde.SetBeendet(true);
    runde.SetTeamsVollstaendig(true);
    runde.Init(4, false, FDisziplin);
    EXPECT_EQ(runde.Rundennummer(), 4);
    EXPECT_FALSE(runde.ErsteRunde());
    EXPECT_FALSE(runde.Gestartet());
    EXPECT_FALSE(runde.Beendet());
    EXPECT_FALSE(runde.TeamsVollstaendig());
    EXPECT_FALSE(runde.StatusGespeichert());
    // Init also provides statistics carrying the round's name. The pointer is checked with ASSERT
    // because the next line uses it.
    ASSERT_NE(runde.RundenStatistik(), nullptr);
    EXPECT_EQ(runde.RundenStatistik()->Runde(), QStringLiteral("Vorrunde 4"));
    EXPECT_EQ(runde.Disziplin(), FDisziplin);
}

// ---- Teams ------------------------------------------------------------------------------------

TEST_F(VorrundeTest, TeamStehtNurEinmalInDerRunde)
{
    const std::vector<TTeam*> t = Teams(3);
    auto freilos = std::make_unique<TTeam>(-1, FDisziplin->ID());
    freilos->SetTeamFreilos(true);
    // The plain pointer is taken before the move, since the unique_ptr is empty afterwards and the
    // discipline owns the team.
    TTeam* bye = freilos.get();
    FDisziplin->SetTeamFreilos(std::move(freilos));

    // The third argument says whether the teams are now complete; it stays false until the bye
    // match delivers the last one.
    FRunde.SetTeams(t[0], t[1], false);
    // The same match finished again after a restart delivers its teams again.
    FRunde.SetTeams(t[0], t[1], false);
    EXPECT_EQ(FRunde.Teams(), (std::vector<TTeam*>{t[0], t[1]}));
    EXPECT_FALSE(FRunde.TeamsVollstaendig());

    // A bye match delivers only the real team.
    FRunde.SetTeams(bye, t[2], true);
    EXPECT_EQ(FRunde.Teams(), (std::vector<TTeam*>{t[0], t[1], t[2]}));
    EXPECT_TRUE(FRunde.TeamsVollstaendig());

    FRunde.SetTeamListe({t[2], t[0], t[2], t[1], t[0]});
    // Of repeated teams the first occurrence counts: 2, 0, 2, 1, 0 becomes 2, 0, 1. Removing and
    // adding then report by their return value whether the list changed.
    EXPECT_EQ(FRunde.Teams(), (std::vector<TTeam*>{t[2], t[0], t[1]}));
    EXPECT_TRUE(FRunde.RemoveTeam(t[0]));
    EXPECT_FALSE(FRunde.RemoveTeam(t[0]));
    EXPECT_TRUE(FRunde.AddTeam(t[0]));
    EXPECT_FALSE(FRunde.AddTeam(t[0]));
}

// ---- Pairing search ---------------------------------------------------------------------------

TEST(TMatrixTest, NeueMatrixHatNullAufDerDiagonaleUndSonstMinusEins)
{
    const TMatrix m(3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m.Wert(r, c), r == c ? 0 : -1);
    }
    // These three sizes are the edges of the row check: no row at all passes, a single team has
    // only its diagonal 0 and fails, and with two teams each row holds one -1.
    EXPECT_TRUE(TProtokollVorrunde::CheckMatrix(TMatrix()));
    EXPECT_FALSE(TProtokollVorrunde::CheckMatrix(TMatrix(1)));
    EXPECT_TRUE(TProtokollVorrunde::CheckMatrix(TMatrix(2)));
}

// One row of the table below: a field, the kind of search and the exact result expected from it.
struct TPaarungsfall {
    const char* Name;
    int Teams;
    // Pairs of team indices that have already met; the field enters them for both sides.
    std::vector<std::pair<int, int>> Gespielt;
    bool Vorausschau;
    TPaarungsergebnis Ergebnis;
    // Compared including the order, both of the pairs and within each pair. It stays empty where
    // no pairing is expected.
    std::vector<std::pair<int, int>> Paare;
    // Instead of Teams and Gespielt: two odd groups of this size (ZweiUngeradeGruppen).
    int Gruppe = 0;
};

TEST_F(VorrundeTest, PaarungssucheAufKleinenFeldern)
{
    // The third case shows the backtracking: team 0 has met 1 and takes 2. Pairing 1-3 would leave
    // 4-5, who have met, so 1-4 and 3-5 are chosen. In the last row the values 10 and {} are not
    // read, because its group size 5 replaces them.
    const TPaarungsfall faelle[] = {
        {"team 1 hat team 2 getroffen", 4, {{0, 1}}, false, TPaarungsergebnis::Gefunden, {{0, 2}, {1, 3}}},
        {"ohne Vorgeschichte Nachbarn", 6, {}, false, TPaarungsergebnis::Gefunden, {{0, 1}, {2, 3}, {4, 5}}},
        {"Rueckgriff tief im Feld", 6, {{0, 1}, {2, 3}, {4, 5}, {2, 4}}, false, TPaarungsergebnis::Gefunden,
         {{0, 2}, {1, 4}, {3, 5}}},
        {"ein Team hat alle getroffen", 4, {{0, 1}, {0, 2}, {0, 3}}, false, TPaarungsergebnis::KeinePaarung, {}},
        {"ungerade Anzahl", 5, {}, false, TPaarungsergebnis::KeinePaarung, {}},
        {"leeres Feld", 0, {}, false, TPaarungsergebnis::Gefunden, {}},
        {"mit Vorausschau", 4, {{0, 1}, {2, 3}}, true, TPaarungsergebnis::Gefunden, {{0, 2}, {1, 3}}},
        {"ungerade Gruppen ohne Paarung", 10, {}, false, TPaarungsergebnis::KeinePaarung, {}, 5},
    };
    for (const TPaarungsfall& fall : faelle) {
        // The name appears in the message of a failed check, which otherwise would not tell which
        // row of the table it was.
        SCOPED_TRACE(fall.Name);
        const RefMatrix m = fall.Gruppe > 0 ? ZweiUngeradeGruppen(fall.Gruppe) : Feld(fall.Teams, fall.Gespielt);
        std::vector<std::pair<int, int>> paare;
        EXPECT_EQ(Paare(m, fall.Vorausschau, paare), fall.Ergebnis);
        EXPECT_EQ(paare, fall.Paare);
    }
}

TEST_F(VorrundeTest, PaarungssucheStimmtMitDerBeschriebenenRekursionUeberein)
{
    // Enough teams in the discipline that the look-ahead reaches MaxRunden + 2.
    FDisziplin->SetMaxRunden(3);
    Teams(10);
    // A fixed seed, so that a failing case can be repeated.
    std::mt19937 zufall(4711);
    int gefunden = 0;
    int keine = 0;
    for (int fall = 0; fall < 150; ++fall) {
        // Gives 4, 6, 8 or 10 teams; an odd number would always end without a pairing and compare
        // little.
        const int n = 4 + 2 * static_cast<int>(zufall() % 4);
        const bool vorausschau = fall % 2 == 1;
        // The share of earlier meetings runs from 0.15 to 0.50 in steps of 0.05. Since the
        // look-ahead is on in odd cases, those get 0.20, 0.30, 0.40 and 0.50, the plain cases the
        // values in between.
        std::bernoulli_distribution getroffen(0.15 + 0.05 * (fall % 8));
        std::vector<std::pair<int, int>> gespielt;
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                if (getroffen(zufall))
                    gespielt.emplace_back(a, b);
            }
        }
        RefMatrix m = Feld(n, gespielt);
        // Every third field has meetings that only one of the two teams recorded.
        if (fall % 3 == 2) {
            // For every second meeting a-b with a < b, the entry in row b is opened again while
            // row a keeps it. The reference reads the row of the lower team, so it still does not
            // pair the two, but its row check sees an open cell for b. Both searches have to treat
            // this alike.
            for (std::size_t k = 0; k < gespielt.size(); k += 2)
                m[static_cast<std::size_t>(gespielt[k].second)][static_cast<std::size_t>(gespielt[k].first)] = -1;
        }
        SCOPED_TRACE(testing::Message() << "Fall " << fall << " n=" << n << " Vorausschau=" << vorausschau);

        std::vector<int> t(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            t[static_cast<std::size_t>(i)] = i;
        // The reference writes trial rounds into g, so m stays unchanged for the second search and
        // for the checks on repeated meetings.
        RefMatrix g = m;
        RefListe referenz;
        // The limit is given directly here as 3 + 2 = 5, while the round works it out from its
        // discipline; both have to look equally far ahead for the results to match.
        const bool refGefunden = RefErstelle(m, g, t, t, vorausschau, 2, referenz, FDisziplin->MaxRunden() + 2);

        std::vector<std::pair<int, int>> paare;
        const TPaarungsergebnis ergebnis = Paare(m, vorausschau, paare);
        // A search that hits its step limit fails here as well, since the reference has just two
        // outcomes.
        ASSERT_EQ(ergebnis, refGefunden ? TPaarungsergebnis::Gefunden : TPaarungsergebnis::KeinePaarung);
        // Also holds when nothing was found: both lists are then empty.
        EXPECT_EQ(paare, (std::vector<std::pair<int, int>>(referenz.begin(), referenz.end())));
        if (refGefunden) {
            ++gefunden;
            std::set<int> dabei;
            for (const auto& [a, b] : paare) {
                EXPECT_EQ(m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)], -1) << "Wiederholung";
                dabei.insert(a);
                dabei.insert(b);
            }
            // All n indices must turn up, so no team was left without a partner.
            EXPECT_EQ(dabei.size(), static_cast<std::size_t>(n));
        } else {
            ++keine;
        }
    }
    // The table covers both outcomes.
    EXPECT_GT(gefunden, 10);
    EXPECT_GT(keine, 10);
}

TEST_F(VorrundeTest, VorausschauVerwirftPartnerDessenErstePaarungDieFolgerundenBlockiert)
{
    // Look-ahead up to round min(teams, MaxRunden + 2) = 4. The plain search pairs 0-1, 2-3,
    // 4-5; with it, rounds 3 and 4 cannot both be paired any more, so partner 1 of team 0 is
    // dropped, although 0-1, 2-4, 3-5 would have passed: only the first pairing per partner
    // is tested. The look-ahead then takes 0-2, 1-3, 4-5.
    FDisziplin->SetMaxRunden(2);
    // Team 1 has met 2 and 4, team 3 has met 0 and 4. These two with the fewest open partners
    // decide the case.
    const RefMatrix m = Feld(6, {{0, 3}, {1, 2}, {1, 4}, {3, 4}});
    std::vector<std::pair<int, int>> paare;
    ASSERT_EQ(Paare(m, false, paare), TPaarungsergebnis::Gefunden);
    EXPECT_EQ(paare, (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}, {4, 5}}));
    // After 0-1, 2-3, 4-5, round 3 could be 0-4, 1-3, 2-5 or 0-5, 1-3, 2-4. Either way teams 1 and
    // 3 are both left with team 5 alone, so round 4 has no pairing.
    ASSERT_EQ(Paare(m, true, paare), TPaarungsergebnis::Gefunden);
    EXPECT_EQ(paare, (std::vector<std::pair<int, int>>{{0, 2}, {1, 3}, {4, 5}}));

    // The alternative with partner 1 would have left the following rounds pairable.
    const std::vector<TTeam*> feld = Teams(6);
    // Starts again from the same field and enters the alternative as round 2 on both sides, as the
    // search does with a pairing it tests.
    TMatrix g = AlsMatrix(m);
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {2, 4}, {3, 5}}) {
        g.SetWert(a, b, 2);
        g.SetWert(b, a, 2);
    }
    // Here round 3 can be 0-2, 1-3, 4-5 and round 4 can be 0-4, 1-5, 2-3, so both rounds up to the
    // limit work out.
    EXPECT_EQ(FRunde.TestePaarungen(g, feld, 2), TPaarungsergebnis::Gefunden);
}

TEST_F(VorrundeTest, GrossesSchweizerFeldWirdMitVorausschauGepaart)
{
    // 64 teams after five rounds of neighbour pairings, round 6 with look-ahead up to round 9.
    FDisziplin->SetMaxRunden(7);
    const int n = 64;
    std::mt19937 zufall(99);
    RefMatrix m = Feld(n, {});
    // Each round goes through the teams in a shuffled order and gives each one the first free
    // partner it has not met. This does not backtrack, so a few teams may stay without a match in
    // a round; the field needs a realistic history, not complete rounds.
    for (int runde = 1; runde <= 5; ++runde) {
        std::vector<std::size_t> reihenfolge(n);
        for (std::size_t i = 0; i < reihenfolge.size(); ++i)
            reihenfolge[i] = i;
        std::shuffle(reihenfolge.begin(), reihenfolge.end(), zufall);
        std::vector<bool> vergeben(n, false);
        for (std::size_t a : reihenfolge) {
            for (std::size_t b : reihenfolge) {
                // vergeben[a] is tested inside the inner loop because a may receive its partner
                // there and must not take a second one.
                if (vergeben[a] || b == a || vergeben[b] || m[a][b] != -1)
                    continue;
                m[a][b] = m[b][a] = runde;
                vergeben[a] = vergeben[b] = true;
            }
        }
    }
    std::vector<std::pair<int, int>> paare;
    ASSERT_EQ(Paare(m, true, paare, 6), TPaarungsergebnis::Gefunden);
    // 64 teams make 32 pairs; together with the check for open cells this shows a full round
    // without repeats.
    EXPECT_EQ(paare.size(), 32u);
    for (const auto& [a, b] : paare)
        EXPECT_EQ(m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)], -1);
    // Bounds the effort in search steps and not in time, so the result does not depend on the
    // speed of the machine.
    EXPECT_LT(FRunde.Suchschritte(), 100000);
}

TEST_F(VorrundeTest, TestePaarungenIstSofortWahrWennAlleSichGetroffenHaben)
{
    const std::vector<TTeam*> t = Teams(4);
    // All six possible meetings of four teams are entered. Round 4 would still be within min(4
    // teams, 5 + 2), so it is the full matrix and not the round limit that ends the test.
    const TMatrix g = AlsMatrix(Feld(4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(FRunde.TestePaarungen(g, t, 3), TPaarungsergebnis::Gefunden);
    EXPECT_EQ(FRunde.Suchschritte(), 0);
}

TEST_F(VorrundeTest, SuchgrenzeWirdGemeldetUndDieListeBleibtLeer)
{
    const RefMatrix m = ZweiUngeradeGruppen(13);
    FRunde.SetMaxSuchschritte(1000);
    std::vector<std::pair<int, int>> paare;
    // Reaching the limit is its own result: unlike KeinePaarung it does not say that no pairing
    // exists, only that the search was stopped.
    EXPECT_EQ(Paare(m, false, paare), TPaarungsergebnis::SchrittgrenzeErreicht);
    EXPECT_TRUE(paare.empty());
    // The step that exceeds the limit is still counted, hence 1000 + 1.
    EXPECT_EQ(FRunde.Suchschritte(), 1001);

    // The same field with look-ahead stops at the same limit.
    EXPECT_EQ(Paare(m, true, paare), TPaarungsergebnis::SchrittgrenzeErreicht);
    EXPECT_TRUE(paare.empty());

    // Smaller groups are decided well within the default limit.
    FRunde.SetMaxSuchschritte(TVorrunde::StandardMaxSuchschritte);
    // Seven teams per group are few enough to try everything, so here the answer is a proven
    // KeinePaarung.
    EXPECT_EQ(Paare(ZweiUngeradeGruppen(7), false, paare), TPaarungsergebnis::KeinePaarung);
    EXPECT_LT(FRunde.Suchschritte(), TVorrunde::StandardMaxSuchschritte);
}

TEST_F(VorrundeTest, FreilosDerAuswahlOhnePlatzImFeldStoertDieVorausschauNicht)
{
    // Three teams to pair plus the bye team, in a field of four without the bye team; the
    // look-ahead reaches round MaxRunden + 2 = 3.
    FDisziplin->SetMaxRunden(1);
    const std::vector<TTeam*> feld = Teams(4);
    // An ordinary team plays the part of the bye; what counts is that it is missing from feld.
    TTeam* freilos = NeuesTeam(FDisziplin);
    // The selection and the field differ in their last place: feld[3] is not to be paired, and
    // freilos has no row in the field matrix. The look-ahead must cope with a pair whose meeting
    // it cannot enter for both teams.
    const std::vector<TTeam*> auswahl{feld[0], feld[1], feld[2], freilos};
    const TMatrix m(4);
    const TMatrix g(4);
    std::vector<TPaarung> liste;
    EXPECT_EQ(FRunde.ErstellePaarungen(m, g, auswahl, feld, true, 2, liste), TPaarungsergebnis::Gefunden);
    ASSERT_EQ(liste.size(), 2u);
    // All cells are open, so the pairs follow the order of the selection: feld[0] with feld[1],
    // then feld[2] with the bye.
    EXPECT_EQ(liste[1].Team2, freilos);
}

// ---- Statistics -------------------------------------------------------------------------------

class StatistikTest : public VorrundeTest
{
protected:
    // Eight teams are enough for the match numbers 1 to 4. Times are given as minutes after a
    // fixed start, so no result depends on the clock.
    void SetUp() override
    {
        VorrundeTest::SetUp();
        FT0 = QDateTime(QDate(2026, 5, 14), QTime(10, 0));
        FTeams = Teams(8);
        FRunde.SetGestartet(true);
    }

    // Match n gets the teams 2n - 2 and 2n - 1: number 1 takes 0 and 1, number 4 takes 6 and 7.
    // Numbers outside 1 to 4 would read past FTeams.
    TSpiel* Laufend(int aNummer, int aStartMinute)
    {
        TSpiel* s = NeuesSpiel(FTeams[static_cast<std::size_t>(2 * aNummer - 2)],
                               FTeams[static_cast<std::size_t>(2 * aNummer - 1)], aNummer);
        s->SetGestartet(true);
        s->SetStartzeit(FT0.addSecs(60 * aStartMinute));
        FRunde.VerschiebeSpiel(s, TVorrunde::TSpielliste::Aktuell);
        return s;
    }
    // Goes through Laufend, so a finished match passes through the running list like a real one
    // and has its start time before its stop time is set.
    TSpiel* Beendet(int aNummer, int aStartMinute, int aStopMinute)
    {
        TSpiel* s = Laufend(aNummer, aStartMinute);
        s->SetBeendet(true);
        s->SetStopzeit(FT0.addSecs(60 * aStopMinute));
        FRunde.VerschiebeSpiel(s, TVorrunde::TSpielliste::Beendet);
        return s;
    }

    QDateTime FT0;
    std::vector<TTeam*> FTeams;
};

TEST_F(StatistikTest, VorhersageIgnoriertUnbekannteDauern)
{
    // Team 1 has played 10 minutes before, team 2 nothing: the forecast is 10 minutes, not
    // the mean with the unknown -1.
    FTeams[0]->SetSpieldauer(0, 600);
    Laufend(1, 0);
    TRundenStatistik statistik;
    statistik.Init(&FRunde);
    // The current time is passed in. One minute after the start the match is still within its
    // forecast of ten minutes, so the forecast sets the end.
    statistik.BerechneStatistik(FT0.addSecs(60));
    EXPECT_EQ(statistik.AnzahlSpiele(), 1);
    EXPECT_EQ(statistik.Stopzeit(), FT0.addSecs(600));
    EXPECT_EQ(statistik.Durchschnitt(), 600);
    EXPECT_EQ(statistik.Rundendauer(), 600);

    // Neither team known and no finished match: the match counts as ending now.
    FTeams[0]->SetSpieldauer(0, -1);
    // The same object is calculated again, 120 s after the start. With no known duration the end
    // is the time passed in, which also makes the average 120 s.
    statistik.BerechneStatistik(FT0.addSecs(120));
    EXPECT_EQ(statistik.Stopzeit(), FT0.addSecs(120));
    EXPECT_EQ(statistik.Durchschnitt(), 120);
}

TEST_F(StatistikTest, WartendesSpielOhneLaufendesBeginntJetzt)
{
    for (TTeam* team : FTeams)
        team->SetSpieldauer(0, 300);
    NeuesSpiel(FTeams[0], FTeams[1], 1);
    NeuesSpiel(FTeams[2], FTeams[3], 2);
    TRundenStatistik statistik;
    statistik.Init(&FRunde);
    // One hour after the base time, so a start taken from the wrong time would show at once.
    const QDateTime jetzt = FT0.addSecs(3600);
    statistik.BerechneStatistik(jetzt);
    // The first waits for nothing and starts now; the second takes its predicted end.
    EXPECT_EQ(statistik.AnzahlSpiele(), 2);
    // The matches follow each other, 0 to 300 s and 300 to 600 s from now. They never overlap, so
    // one table is enough.
    EXPECT_EQ(statistik.Stopzeit(), jetzt.addSecs(600));
    EXPECT_EQ(statistik.MaxTische(), 1);
}

TEST_F(StatistikTest, WartendesSpielNimmtDasEndeDesErstenLaufendenInListenreihenfolge)
{
    FTeams[0]->SetSpieldauer(0, 1200);
    FTeams[1]->SetSpieldauer(0, 1200);
    FTeams[2]->SetSpieldauer(0, 300);
    FTeams[3]->SetSpieldauer(0, 300);
    FTeams[4]->SetSpieldauer(0, 100);
    FTeams[5]->SetSpieldauer(0, 100);
    Laufend(1, 0); // ends at 20 min
    Laufend(2, 1); // ends at 6 min
    NeuesSpiel(FTeams[4], FTeams[5], 3);
    TRundenStatistik statistik;
    statistik.Init(&FRunde);
    // Match 2 ends first, at 360 s, but match 1 comes first in the list and ends at 1200 s. Taking
    // the earliest end would give 460 s for the waiting match and 1200 s for the round.
    statistik.BerechneStatistik(FT0.addSecs(120));
    // The waiting match starts at 20 min (the first running match's end), ends 100 s later.
    EXPECT_EQ(statistik.Stopzeit(), FT0.addSecs(1300));
    EXPECT_EQ(statistik.Startzeit(), FT0);
    EXPECT_EQ(statistik.AnzahlSpiele(), 3);
    // The waiting match begins when match 1 ends, so it adds no third table.
    EXPECT_EQ(statistik.MaxTische(), 2);
}

TEST_F(StatistikTest, BeendeteRundeZaehltDieHoechsteBelegung)
{
    // Overlaps: two at once, then three, then one.
    Beendet(1, 0, 30);
    // Between minutes 10 and 12 the matches 1, 2 and 3 run together, which is the highest number
    // at once; match 4 later overlaps only match 1.
    Beendet(2, 5, 12);
    Beendet(3, 10, 15);
    Beendet(4, 20, 25);
    FRunde.UpdateTabelleBeendeteSpiele();
    ASSERT_TRUE(FRunde.Beendet());
    FRunde.VorrundeBeenden();
    const TRundenStatistik* statistik = FRunde.RundenStatistik();
    ASSERT_NE(statistik, nullptr);
    EXPECT_EQ(statistik->MaxTische(), 3);
    EXPECT_EQ(statistik->AnzahlSpiele(), 4);
    // The round lasts from the first start to the last stop, minute 0 to 30. The average below is
    // taken over the matches instead: 2820 s / 4 = 705 s.
    EXPECT_EQ(statistik->Rundendauer(), 1800);
    EXPECT_EQ(statistik->Durchschnitt(), (1800 + 420 + 300 + 300) / 4);
    // The durations went to both teams under the round's id.
    EXPECT_EQ(FTeams[2]->GetDurchschnittSpieldauer(), 420);
    EXPECT_EQ(FRunde.GetDauer(), 1800);
    EXPECT_EQ(FRunde.GetDurchschnittsdauer(), 705);
}

TEST_F(StatistikTest, SpielstatistikenJeSpielInListenreihenfolge)
{
    Beendet(1, 0, 10);
    TSpiel* laufend = Laufend(2, 5);
    laufend->SetTischNummer(4);
    NeuesSpiel(FTeams[4], FTeams[5], 3);
    // The argument is the assumed length for a match without a stop time: match 2 started at 300
    // s, so its expected end is 300 + 300 = 600 s.
    const std::vector<TSpielStatistik> s = FRunde.GetSpielStatistiken(300);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Status(), TSpielStatistik::StatusBeendet);
    EXPECT_EQ(s[0].Spieldauer(), 600);
    EXPECT_EQ(s[1].Status(), TSpielStatistik::StatusLaeuft);
    EXPECT_EQ(s[1].Tischnummer(), 4);
    EXPECT_EQ(s[1].Stopzeit(), FT0.addSecs(600));
    EXPECT_EQ(s[2].Status(), TSpielStatistik::StatusWartet);
    // A match still waiting has no table and no start; -1 and an invalid time stand for this, so a
    // reader must check before using them.
    EXPECT_EQ(s[2].Tischnummer(), -1);
    EXPECT_FALSE(s[2].Startzeit().isValid());
    for (const TSpielStatistik& eintrag : s)
        EXPECT_EQ(eintrag.RundenID(), 0);
}

// ---- Journal and replay -----------------------------------------------------------------------

TEST_F(VorrundeTest, RundePostetIhreJournalzeilenInReihenfolge)
{
    TAufrufProtokoll protokoll;
    RecordingWorkerBus bus(QStringLiteral("Bus"), protokoll);
    // The bus is a local object set for the whole program, so it has to be taken out again before
    // the test ends.
    SetWorkerBus(&bus);
    TProtokollVorrunde runde2;
    runde2.Init(2, false, FDisziplin);

    FRunde.ErstelleErsteRunde();
    runde2.ErstelleRunde();
    runde2.PostStatuszeile(STATUS_MDYP_RUNDE);
    SetWorkerBus(nullptr);

    // All three lines are posted without a new transaction in between, so they share the one
    // number that is read here afterwards.
    const QString dbt =
        QStringLiteral("###DBT") + QString::number(FDaten->AktuelleTransaktionsnummer()) + QStringLiteral("###");
    const QStringList erwartet{
        QStringLiteral("3###20") + dbt + QStringLiteral("HE: Erste Vorrunde erstellt."),
        QStringLiteral("3###21") + dbt + QStringLiteral("HE: Neue Vorrunde (Runde 2) erstellt."),
        QStringLiteral("3###24") + dbt + QStringLiteral("HE: Neue MonsterDYP-Runde (Runde 2) erstellt."),
    };
    // Stops the test on a wrong count, because the loop below reads one expected line for each
    // post.
    ASSERT_EQ(bus.Posts.size(), 3u);
    for (std::size_t i = 0; i < bus.Posts.size(); ++i) {
        EXPECT_EQ(bus.Posts[i].Task, WorkerTaskStatus);
        EXPECT_EQ(bus.Posts[i].Nachricht, NachrichtStatuszeile);
        EXPECT_EQ(bus.Posts[i].Wert.toString(), erwartet.at(static_cast<qsizetype>(i)));
    }
    // Other types give the line without description.
    EXPECT_EQ(FRunde.GetStatusStr(STATUS_RUNDE_BEENDET), QStringLiteral("3###22") + dbt);
}

TEST_F(VorrundeTest, ErstelltesSpielWirdAusDemJournalWiederhergestellt)
{
    const std::vector<TTeam*> t = Teams(2);
    // The round number is set to match the one in the journal line, so the restored match and the
    // opponents both carry round 2.
    FRunde.SetRundennummer(2);
    // The line is written by the same class the program uses for its journal, so the test follows
    // the real format: 42 is the match id, 5 the match number, 2 the round.
    const QString zeile = TStatuszeile::SpielErstellt(STATUS_SPIEL_ERSTELLT, 3, 17, 42, t[0]->TeamID(), t[1]->TeamID(),
                                                      5, 2, TSpiel::TypVorrunde, false, QStringLiteral("HE Vorr."))
                              .AsString();
    TTurnierFortschritt eintrag;
    eintrag.SetStatustyp(STATUS_SPIEL_ERSTELLT);
    eintrag.SetStatusstring(zeile);
    ASSERT_TRUE(FRunde.SetFromStatusStr(eintrag));

    TSpiel* spiel = FRunde.GetSpielByID(42);
    ASSERT_NE(spiel, nullptr);
    EXPECT_EQ(spiel->Team1(), t[0]);
    EXPECT_EQ(spiel->Team2(), t[1]);
    EXPECT_EQ(spiel->Spielnummer(), 5);
    EXPECT_EQ(spiel->Rundennummer(), 2);
    EXPECT_EQ(spiel->DisziplinID(), 3);
    EXPECT_EQ(spiel->DisziplinBez(), QStringLiteral("HE Vorr."));
    EXPECT_EQ(spiel->RundenBez(), QStringLiteral("2"));
    EXPECT_EQ(FRunde.SpieleOffen(), std::vector<TSpiel*>{spiel});
    // Restoring enters the match twice, in the round and in the list of open matches of the
    // tournament.
    EXPECT_EQ(Turnier().SpieleOffen(), std::vector<TSpiel*>{spiel});
    EXPECT_EQ(t[0]->AktGegner(), t[1]);
    // The opponents are entered on both teams, with the round, because the pairing of later rounds
    // depends on who has met.
    ASSERT_EQ(t[1]->Gegner().size(), 1u);
    EXPECT_EQ(t[1]->Gegner()[0].Runde, 2);
    EXPECT_EQ(t[1]->Gegner()[0].Gegner, t[0]);

    // A broken line and other types change nothing.
    eintrag.SetStatusstring(QStringLiteral("3###7###DBT17###x###1###2###5###2###0###0###HE"));
    // An x stands where the match id belongs, so the line cannot be read and is reported with
    // false.
    EXPECT_FALSE(FRunde.SetFromStatusStr(eintrag));
    eintrag.SetStatustyp(STATUS_SPIEL_GESTARTET);
    // Another status type returns true although nothing is done: the line is not an error, it just
    // creates no match. The count below stays at one.
    EXPECT_TRUE(FRunde.SetFromStatusStr(eintrag));
    EXPECT_EQ(FRunde.SpieleGesamt().size(), 1u);
}

// A journal line whose match id leaves the counter no next id (the largest int, or beyond an
// int, which would be cut to another id) is refused like an unreadable one: no match, and the
// counter past the ids read before it.
TEST_F(VorrundeTest, ErstelltesSpielOhneNachfolgendeIDWirdAbgelehnt)
{
    const std::vector<TTeam*> t = Teams(2);
    FRunde.SetRundennummer(1);
    // Takes a 64-bit id, so values beyond an int reach the journal line in full and are not cut in
    // the test itself.
    const auto eintrag = [&](qint64 aSpielID) {
        TTurnierFortschritt e;
        e.SetStatustyp(STATUS_SPIEL_ERSTELLT);
        e.SetStatusstring(TStatuszeile::SpielErstellt(STATUS_SPIEL_ERSTELLT, 3, 17, aSpielID, t[0]->TeamID(),
                                                      t[1]->TeamID(), 1, 1, TSpiel::TypVorrunde, false, QStringLiteral("HE Vorr."))
                              .AsString());
        return e;
    };
    // Starting the counter below both ids shows that reading 7 and then 50 moves it to 50 + 1.
    IDCounter_Spiele().store(5);
    ASSERT_TRUE(FRunde.SetFromStatusStr(eintrag(7)));
    ASSERT_TRUE(FRunde.SetFromStatusStr(eintrag(50)));
    ASSERT_EQ(IDCounter_Spiele().load(), 51);
    // The first value is the largest int and has no next id. 4294967338 is 2^32 + 42 and would be
    // cut to 42; -2147483649 is one below the smallest int and would be cut to the largest.
    for (const qint64 id : {qint64{2147483647}, qint64{4294967338}, qint64{-2147483649}}) {
        EXPECT_FALSE(FRunde.SetFromStatusStr(eintrag(id))) << id;
        EXPECT_EQ(IDCounter_Spiele().load(), 51) << id;
    }
    EXPECT_EQ(FRunde.SpieleGesamt().size(), 2u);
    // Would find a match if the second value had been cut to an int.
    EXPECT_EQ(FRunde.GetSpielByID(42), nullptr);
    EXPECT_EQ(Turnier().SpieleOffen().size(), 2u);
}

TEST_F(VorrundeTest, NachDemLadenStehenErgebnisseUndTurnierlistenFest)
{
    const std::vector<TTeam*> t = Teams(6);
    TSpiel* beendet = NeuesSpiel(t[0], t[1], 1);
    TSpiel* laufend = NeuesSpiel(t[2], t[3], 2);
    TSpiel* offen = NeuesSpiel(t[4], t[5], 3);
    // The winner is set directly and nothing is passed to the teams yet, as after reading a stored
    // tournament; their results come from the update below.
    beendet->SetGewinner(2);
    FRunde.VerschiebeSpiel(beendet, TVorrunde::TSpielliste::Beendet);
    FRunde.VerschiebeSpiel(laufend, TVorrunde::TSpielliste::Aktuell);
    FRunde.UpdateAnsichtFromXML();
    FRunde.UpdateAnsichtFromXML();
    // Called twice, the update must give the same state as once: one result per team, -1 for the
    // loser and 1 for the winner, and each match once in the tournament's lists.
    EXPECT_EQ(t[0]->Ergebnis(1), -1);
    EXPECT_EQ(t[1]->Ergebnis(1), 1);
    EXPECT_EQ(Turnier().SpieleAktuell(), std::vector<TSpiel*>{laufend});
    EXPECT_EQ(Turnier().SpieleOffen(), std::vector<TSpiel*>{offen});
}

// ---- View and grid commands ----------------------------------------------------------------

class RecordingVorrundenAnsicht : public IVorrundenAnsichtPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    // Notes the call with its argument, so a test can tell a tab opened with match creation from
    // one that is merely shown.
    void GetRundenTabSheet(bool aSpieleErzeugen) override
    {
        Protokolliere(QStringLiteral("GetRundenTabSheet"), recording_detail::Bool(aSpieleErzeugen));
    }
    void UpdateTabelleBeendeteSpiele() override { Protokolliere(QStringLiteral("UpdateTabelleBeendeteSpiele")); }
    void ScrollBoxSpieleResize() override { Protokolliere(QStringLiteral("ScrollBoxSpieleResize")); }
};

// A discipline frame that builds the tabs of its rounds.
class RecordingFrameMitTabs : public RecordingFrame, public IVorrundenAnsichtFabrikPort
{
public:
    // Frame and tab write into the same log under different names, which makes the order of calls
    // between the two visible.
    RecordingFrameMitTabs(TAufrufProtokoll& aProtokoll, TDisziplin* aDisziplin)
        : RecordingFrame(QStringLiteral("Frame"), aProtokoll, aDisziplin), FAnsicht(QStringLiteral("Tab"), aProtokoll)
    {
    }
    // The tab is a member of the frame and stays owned by it; whoever receives the pointer must
    // drop it before the frame is gone.
    IVorrundenAnsichtPort* TabSheetCreate(TVorrunde& aRunde) override
    {
        Protokolliere(QStringLiteral("TabSheetCreate"), QString::number(aRunde.Rundennummer()));
        return &FAnsicht;
    }

private:
    RecordingVorrundenAnsicht FAnsicht;
};

TEST_F(VorrundeTest, TabWirdEinmalUeberDenFrameErstelltUndDannGezeigt)
{
    TAufrufProtokoll protokoll;
    // Without a frame at the discipline there is nobody to build the tab, so the result is nullptr
    // and the log stays empty.
    EXPECT_EQ(FRunde.GetRundenTabSheet(true), nullptr);
    RecordingFrameMitTabs frame(protokoll, FDisziplin);
    FDisziplin->SetFrame(&frame);
    ASSERT_NE(FRunde.GetRundenTabSheet(true), nullptr);
    // The tab exists by now, so it is only shown: the log below has a single TabSheetCreate.
    FRunde.GetRundenTabSheet(false);
    FRunde.UpdateTabelleBeendeteSpiele();
    FDisziplin->SetFrame(nullptr);
    // The tab goes with its frame: the round lets go of it.
    FRunde.SetAnsicht(nullptr);
    EXPECT_EQ(protokoll.Eintraege(),
              (QStringList{QStringLiteral("Frame.TabSheetCreate(1)"), QStringLiteral("Tab.GetRundenTabSheet(true)"),
                           QStringLiteral("Tab.GetRundenTabSheet(false)"),
                           QStringLiteral("Tab.UpdateTabelleBeendeteSpiele()")}));
}

TEST_F(VorrundeTest, ErgebnisAendernNurNachBestaetigungUndDannNeuGezeichnet)
{
    TAufrufProtokoll protokoll;
    RecordingVorrundenAnsicht ansicht(QStringLiteral("Tab"), protokoll);
    RecordingRueckfrage rueckfrage(QStringLiteral("Rueckfrage"), protokoll);
    // One answer for each of the two clicks on a match. The click without a match must not use one
    // up, or the first real click would already be confirmed.
    rueckfrage.Antworten = {TRueckfrageAntwort::Abbrechen, TRueckfrageAntwort::Ok};
    RecordingErgebnisPort dialoge(QStringLiteral("Dialog"), protokoll);
    // The dialog reports that it was accepted and names team 2 as the new winner.
    dialoge.Auswahl = {true, 2};
    FDaten->SetRueckfrage(&rueckfrage);
    FDaten->SetErgebnisDialoge(&dialoge);
    FRunde.SetAnsicht(&ansicht);
    // Wired to the test's tournament before the clicks and released by hand at the end.
    TTurnierController* controller = TTurnierController::Create();
    controller->SetTurnier(&Turnier());

    const std::vector<TTeam*> t = Teams(2);
    TSpiel* spiel = NeuesSpiel(t[0], t[1], 1);
    // NeuesSpiel leaves the discipline id unset, so it is added here for the change of result.
    spiel->SetDisziplinID(FDisziplin->ID());
    spiel->SetGewinner(1);
    FRunde.VerschiebeSpiel(spiel, TVorrunde::TSpielliste::Beendet);

    FRunde.MenuItemErgebnisAendernClick(nullptr);
    FRunde.MenuItemErgebnisAendernClick(spiel);
    // The first question was cancelled, so the old winner stays.
    EXPECT_EQ(spiel->Gewinner(), 1);
    FRunde.MenuItemErgebnisAendernClick(spiel);
    EXPECT_EQ(spiel->Gewinner(), 2);
    EXPECT_EQ(t[0]->Ergebnis(1), -1);
    EXPECT_EQ(t[1]->Ergebnis(1), 1);
    // Three clicks lead to one redraw: neither the click without a match nor the cancelled one
    // touches the grid.
    EXPECT_EQ(protokoll.Eintraege().filter(QStringLiteral("Tab.")),
              QStringList{QStringLiteral("Tab.UpdateTabelleBeendeteSpiele()")});

    controller->Free();
    // FDaten and FRunde belong to the fixture and live longer than the local ports, so the
    // pointers to them are cleared before the test returns.
    FDaten->SetRueckfrage(nullptr);
    FDaten->SetErgebnisDialoge(nullptr);
    FRunde.SetAnsicht(nullptr);
}

} // namespace
