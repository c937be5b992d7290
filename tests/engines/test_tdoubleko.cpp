/*
 * Plays knock-out brackets, mainly with double elimination, and checks pairings, placings, table
 * use and worker messages on the way. Rounds of a double-elimination bracket lie in one list: the
 * losers' side from index 0, then the winners' side, then the final. Play therefore begins in the
 * middle of the list, the losers' side runs down towards index 0 and the winners' side runs up. A
 * match can be booked once the matches feeding it are decided, so the order in which a case books
 * its rounds matters. Further cases cover the placings of Monster-DYP players, the client role,
 * the bracket plans, byes and re-calls.
 */
#include <QStringList>

#include "engines/tdisziplin.h"
#include "korundefixture.h"
#include "model/idstext.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/ports/ikoplanport.h"
#include "model/teinstellungen.h"
#include "model/ttisch.h"

namespace {

// Headings come out in index order, so a double-elimination list begins with the losers' final and
// ends with the final, not in the order of play.
QStringList Namen(const TKORunde& aRunde)
{
    QStringList namen;
    for (int r = 0; r < aRunde.Rundenanzahl(); ++r)
        namen << aRunde.RundenUeberschrift(r);
    return namen;
}

} // namespace

// The index counts back from the end of each side. A losers' placing is one more than the number
// of teams that finish better, and the steps repeat in pairs: 5+2=7, 7+2=9, 9+4=13, 13+4=17. On
// the winners' side the value is 2^d+1, so d=3 gives 9.
TEST(DoubleKOTabellen, PlatzierungenDerSeiten)
{
    const std::vector<int> l = {3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129};
    for (std::size_t i = 0; i < l.size(); ++i)
        EXPECT_EQ(TDoubleKO::VerliererPlatz(static_cast<int>(i)), l[i]) << i;
    const std::vector<int> w = {2, 3, 5, 9, 17, 33, 65, 129};
    for (std::size_t d = 0; d < w.size(); ++d)
        EXPECT_EQ(TDoubleKO::GewinnerPlatz(static_cast<int>(d)), w[d]) << d;
}

// Two-digit placings keep the names' width; a match is named by its discipline and round.
TEST_F(KORundeTest, DoppelKORundennamenUndSpielbezeichnungen)
{
    // 32 teams give eight losers' rounds (0 to 7), five winners' rounds (8 to 12) and the final
    // (13). The heading of a winners' round counts back from the final: index 8 is 13-8=5 steps
    // away, and GewinnerPlatz(5) is 33.
    TKORunde* runde = Starte<TDoubleKO>(32);
    ASSERT_EQ(runde->Rundenanzahl(), 14);
    EXPECT_EQ(Namen(*runde),
              (QStringList{QStringLiteral("LBR 3"), QStringLiteral("LBR 4"), QStringLiteral("LBR 5"), QStringLiteral("LBR 7"),
                           QStringLiteral("LBR 9"), QStringLiteral("LBR13"), QStringLiteral("LBR17"), QStringLiteral("LBR25"),
                           QStringLiteral("WBR33"), QStringLiteral("WBR17"), QStringLiteral("WBR 9"), QStringLiteral("WBR 5"),
                           QStringLiteral("WBR 3"), QStringLiteral("Finale")}));
    // One round from the losers' side, one from the winners' side and the final, covering a
    // two-digit placing, a padded one and a heading without a number.
    for (const auto& [r, name] : {std::pair{5, QStringLiteral("LBR13")}, std::pair{10, QStringLiteral("WBR 9")},
                                  std::pair{13, QStringLiteral("Finale")}}) {
        const TSpiel* spiel = runde->GetRunde(r).front();
        EXPECT_EQ(spiel->RundenBez(), name);
        EXPECT_EQ(spiel->DisziplinBez(), runde->Disziplin()->Bezeichnung() + IdsText(QStringLiteral("IDS_40")));
        EXPECT_EQ(spiel->Bezeichnung(), spiel->DisziplinBez() + QLatin1Char(' ') + name);
    }
}

// Follows one bracket of eight by hand. Rounds 0 to 3 are the losers' side, 4 to 6 the winners'
// side and 7 the final. The favourite wins throughout, so each pairing can be worked out from the
// seeds.
TEST_F(KORundeTest, DoppelKOAchtVerdrahtungUndPlatzierungen)
{
    TKORunde* runde = Starte<TDoubleKO>(8);
    ASSERT_EQ(runde->Rundenanzahl(), 8);
    ASSERT_EQ(runde->NrErsteRunde(), 4);
    std::vector<std::size_t> groessen;
    for (int r = 0; r < 8; ++r)
        groessen.push_back(runde->GetRunde(r).size());
    // The losers' side has two rounds of each size: one among its own teams, then one against
    // teams dropping from the winners' side. Together with the single final that makes 2*8-2=14
    // matches.
    EXPECT_EQ(groessen, (std::vector<std::size_t>{1, 1, 2, 2, 4, 2, 1, 1}));
    EXPECT_EQ(runde->SpieleGesamt().size(), 14u);
    EXPECT_EQ(Namen(*runde), (QStringList{QStringLiteral("LBR 3"), QStringLiteral("LBR 4"), QStringLiteral("LBR 5"),
                                          QStringLiteral("LBR 7"), QStringLiteral("WBR 9"), QStringLiteral("WBR 5"),
                                          QStringLiteral("WBR 3"), QStringLiteral("Finale")}));
    // The last round is headed "Finale", yet its match does not report Finale(). The heading and
    // this flag cannot stand in for each other.
    EXPECT_FALSE(runde->GetRunde(7)[0]->Finale());
    // An open first-round team's worst placing comes from the losers' side: 7, not 9.
    for (const TTeam* team : runde->Teams())
        EXPECT_EQ(team->Platzierung(), 7);

    // Books a whole round with the favourite as winner. ASSERT_TRUE returns from the lambda only,
    // so after a failure the test goes on with the next round and reports further errors.
    const auto spieleRunde = [&](int r) {
        const std::vector<TSpiel*> spiele = runde->GetRunde(r);
        for (TSpiel* spiel : spiele)
            ASSERT_TRUE(Spiele(runde, spiel, FavoritGewinnt(*spiel))) << r;
    };
    spieleRunde(4);
    // The losers of the first two matches meet each other, as do those of the last two.
    EXPECT_EQ(Paarung(runde->GetRunde(3)[0]), QStringLiteral("8-5"));
    EXPECT_EQ(Paarung(runde->GetRunde(3)[1]), QStringLiteral("6-7"));
    // A first defeat moves a team to the losers' side without putting it out. It keeps 7 because
    // losing again in round 3 would give VerliererPlatz(3)=7.
    for (int seed : {5, 6, 7, 8}) {
        const TTeam* team = runde->Teams()[static_cast<std::size_t>(seed - 1)];
        EXPECT_EQ(team->Platzierung(), 7);
        EXPECT_TRUE(team->Verliererrunde());
        EXPECT_FALSE(team->Ausgeschieden());
    }
    // A first-round winner can still lose twice, but then drops into round 2 of the losers' side,
    // where a defeat gives VerliererPlatz(2)=5.
    EXPECT_EQ(runde->Teams()[0]->Platzierung(), 5);
    // Nobody has lost twice yet, so there is no final placing to report.
    EXPECT_TRUE(runde->Platzierungen().empty());

    spieleRunde(3); // 5 and 6 win
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{7, 7}));
    spieleRunde(5); // 1-4, 3-2: 4 and 3 drop, reversed
    // The crossing avoids an immediate rematch: seed 5 has just lost to 4, and seed 6 to 3.
    // Dropping the losers straight down would pair 5-4 and 6-3 again.
    EXPECT_EQ(Paarung(runde->GetRunde(2)[0]), QStringLiteral("5-3"));
    EXPECT_EQ(Paarung(runde->GetRunde(2)[1]), QStringLiteral("6-4"));
    // The same crossing seen in the wiring: the second winners' semi-final sends its loser to the
    // first match of round 2.
    EXPECT_EQ(runde->GetRunde(5)[1]->SpielVerlierer(), runde->GetRunde(2)[0]);
    // Round 2 needs the winners of round 3 and the losers of round 5, so it cannot be booked
    // before both.
    spieleRunde(2);
    EXPECT_EQ(Paarung(runde->GetRunde(1)[0]), QStringLiteral("3-4"));
    spieleRunde(1);
    spieleRunde(6); // winners' final 1-2
    // The survivor of the losers' side meets the loser of the winners' final. This match decides
    // third place and the second finalist.
    EXPECT_EQ(Paarung(runde->GetRunde(0)[0]), QStringLiteral("3-2"));
    spieleRunde(0);
    EXPECT_EQ(runde->Teams()[2]->Platzierung(), 3);
    // Seed 2 has reached the final and can no longer finish below second, so the placing is raised
    // before the final is played.
    EXPECT_EQ(runde->Teams()[1]->Platzierung(), 2);
    EXPECT_EQ(Paarung(runde->GetRunde(7)[0]), QStringLiteral("1-2"));
    EXPECT_FALSE(runde->Beendet());
    spieleRunde(7);
    EXPECT_TRUE(runde->Beendet());
    // Teams leaving in the same losers' round share a placing: 5 for the two out in round 2 and 7
    // for the two out in round 3. Hence 6 and 8 do not occur.
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{1, 2, 3, 4, 5, 5, 7, 7}));
    // Fourteen results were booked, but the export is requested once for the whole bracket.
    EXPECT_EQ(Posts(WorkerTaskBackground, NachrichtKORundeExport), 1);
}

// One field to play out: its size, the placing its winner gets and the placings expected at the
// end in ascending order.
struct TDoppelFeld {
    int Teams;
    // Shifts the whole result. With twelve teams, a start of 9 turns 1, 2, 3 into 9, 10, 11 and
    // the shared 9 into 17.
    int Start;
    std::vector<int> Platzierungen;
};

class DoubleKOVollesFeld : public KORundeTest, public ::testing::WithParamInterface<TDoppelFeld>
{
};

// Plays a field to the end and checks what must hold for any size: bracket and discipline are
// finished, the top seed takes the start placing, and no open match remains in the tournament.
TEST_P(DoubleKOVollesFeld, SpieltAus)
{
    const TDoppelFeld& feld = GetParam();
    TKORunde* runde = Starte<TDoubleKO>(feld.Teams, feld.Start);
    SpieleAus(runde);
    EXPECT_TRUE(runde->Beendet());
    EXPECT_TRUE(FDisziplin->Beendet());
    EXPECT_EQ(RealePlatzierungen(*runde), feld.Platzierungen);
    // After the end this includes the winner, so Ausgeschieden() cannot be read as "has lost".
    for (const TTeam* team : runde->Teams())
        EXPECT_TRUE(team->Ausgeschieden());
    EXPECT_EQ(runde->Teams()[0]->Platzierung(), feld.Start);
    // Export and PDF are each requested once per bracket, whatever the number of matches or byes.
    EXPECT_EQ(Posts(WorkerTaskBackground, NachrichtKORundeExport), 1);
    EXPECT_EQ(Posts(WorkerTaskBackground, NachrichtKORundePDF), 1);
    EXPECT_TRUE(Turnier().SpieleOffen().empty());
}

// 8 fills its bracket; 12, 5 and 3 need byes, which must not appear among the placings. For 12
// teams the list therefore stops at four shared ninth places. The second field of 12 repeats the
// first with 8 added to each placing, and 3 is the smallest field that Init accepts.
INSTANTIATE_TEST_SUITE_P(Felder, DoubleKOVollesFeld,
                         ::testing::Values(TDoppelFeld{8, 1, {1, 2, 3, 4, 5, 5, 7, 7}},
                                           TDoppelFeld{12, 1, {1, 2, 3, 4, 5, 5, 7, 7, 9, 9, 9, 9}},
                                           TDoppelFeld{12, 9, {9, 10, 11, 12, 13, 13, 15, 15, 17, 17, 17, 17}},
                                           TDoppelFeld{5, 1, {1, 2, 3, 4, 5}},
                                           TDoppelFeld{3, 1, {1, 2, 3}}));

// The smallest field uses a bracket of four with one bye: rounds 0 and 1 are the losers' side, 2
// and 3 the winners' side and 4 the final.
TEST_F(KORundeTest, DoppelKODreiTeams)
{
    TKORunde* runde = Starte<TDoubleKO>(3);
    EXPECT_EQ(Namen(*runde), (QStringList{QStringLiteral("LBR 3"), QStringLiteral("LBR 4"), QStringLiteral("WBR 5"),
                                          QStringLiteral("WBR 3"), QStringLiteral("Finale")}));
    // Seed 1 enters the winners' final directly.
    EXPECT_EQ(runde->GetRunde(3)[0]->Team1(), runde->Teams()[0]);
    // Seed 1 already stands in the winners' final. Losing there leads to the losers' final, where
    // another defeat means third, so 3 is the worst result left.
    EXPECT_EQ(runde->Teams()[0]->Platzierung(), 3);
}

// Init refuses two teams with an error text instead of building a bracket. The object is created
// directly here because the refusal itself is the expected result.
TEST_F(KORundeTest, DoppelKOMitZweiTeilnehmernWirdAbgelehnt)
{
    auto runde = std::make_unique<TDoubleKO>();
    const auto ergebnis = runde->Init(TKORunde::Profi, Teams(2), 1, FDisziplin, false);
    ASSERT_FALSE(ergebnis.has_value());
    EXPECT_TRUE(ergebnis.error().contains(QStringLiteral("drei")));
    // The refusal leaves no half-built bracket behind.
    EXPECT_TRUE(runde->SpieleGesamt().empty());
}

TEST_F(KORundeTest, TischeWerdenVergebenUndNachJedemErgebnisNeuBelegt)
{
    // Three tables for four first-round matches, so that one match has to wait.
    for (int nr = 1; nr <= 3; ++nr) {
        auto tisch = std::make_unique<TTisch>(nr);
        tisch->SetAktiv(true);
        // The kind of round is the bracket's ID plus one, since 0 stands for the preliminary
        // round.
        tisch->SetZuordnung(FDisziplin->ID(), TKORunde::Profi + 1, true);
        FDaten->AddTisch(std::move(tisch));
    }
    TKORunde* runde = Starte<TDoubleKO>(8);
    // Registers the bracket as the one that starts further matches for this discipline. The
    // registration is withdrawn at the end of the case.
    FController->SetSpielStarter(FDisziplin->ID(), runde);
    runde->StarteSpiele(QString(), false);
    // Three of the four first-round matches take the tables and one stays open. Matches whose
    // teams are not known yet do not count as open.
    EXPECT_EQ(runde->SpieleAktuell().size(), 3u);
    EXPECT_EQ(runde->SpieleOffen().size(), 1u);
    EXPECT_EQ(Turnier().SpieleAktuell().size(), 3u);
    for (const auto& tisch : FDaten->TischListe())
        EXPECT_TRUE(tisch->Belegt());

    // Playing out through the tables: every finished match frees its table for the next one.
    int runden = 0;
    // The bound stops the loop if results no longer bring the bracket to an end; a field of eight
    // needs just 14 passes. The list is read afresh on each pass, because booking a result changes
    // it.
    while (!runde->SpieleAktuell().empty() && runden++ < 100) {
        TSpiel* spiel = runde->SpieleAktuell().front();
        spiel->SetGewinner(FavoritGewinnt(*spiel));
        ASSERT_TRUE(FController->EndrundenSpielBeenden(spiel));
    }
    EXPECT_TRUE(runde->Beendet());
    // Matches are played here in the order in which tables become free, yet the placings equal
    // those of the round-by-round case.
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{1, 2, 3, 4, 5, 5, 7, 7}));
    for (const auto& tisch : FDaten->TischListe())
        EXPECT_FALSE(tisch->Belegt());
    FController->SetSpielStarter(FDisziplin->ID(), nullptr);
}

// ---- Monster-DYP placings ----------------------------------------------------------------------

TEST(MonsterDYPPlatzierung, EineRegelFuerAlleWege)
{
    // A team placing P in a bracket starting at S: both its players get S + 2(P - S).
    EXPECT_EQ(TKORunde::MonsterDYPSpielerPlatzierung(1, 1, 8), 1);
    // Worked out: 1+2*(5-1)=9. Four teams with two players each finish ahead, so eight players
    // stand before this one.
    EXPECT_EQ(TKORunde::MonsterDYPSpielerPlatzierung(5, 1, 8), 9);
    EXPECT_EQ(TKORunde::MonsterDYPSpielerPlatzierung(17, 17, 4), 17);
    EXPECT_EQ(TKORunde::MonsterDYPSpielerPlatzierung(20, 17, 4), 23);
    // A provisional placing beyond the field is clamped to its last team.
    EXPECT_EQ(TKORunde::MonsterDYPSpielerPlatzierung(7, 1, 5), 9);
}

// Sets up a discipline in which players enter singly and the knock-out teams are put together from
// them. Each player thus belongs to two teams: his own entry, which carries the player's placing,
// and the knock-out team, which carries the team's.
class MonsterDYPKOTest : public KORundeTest
{
protected:
    void SetUp() override
    {
        KORundeTest::SetUp();
        FDY = NeueDisziplin(TDisziplin::SlotDY, QStringLiteral("DY"));
        FDY->SetMonsterDYP(true);
        // Points the inherited helpers at this discipline. It has to follow the base SetUp, which
        // prepares the surroundings used by NeueDisziplin.
        FDisziplin = FDY;
    }

    // aAnzahl knock-out teams of two new players each; every player has his own entry.
    std::vector<TTeam*> KOTeams(int aAnzahl)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            // The numbers run on over several calls because FSpieler is not reset: a second
            // bracket after four teams starts with 1008 and 1009.
            TSpieler* s1 = NeuerSpieler(1000 + 2 * FSpieler, QString());
            TSpieler* s2 = NeuerSpieler(1001 + 2 * FSpieler, QString());
            ++FSpieler;
            NeuesTeam(FDY, s1);
            NeuesTeam(FDY, s2);
            auto team = std::make_unique<TTeam>(-1, TDisziplin::SlotDY);
            team->SetSpieler1(s1);
            team->SetSpieler2(s2);
            // The discipline takes over the team, so the raw pointer is kept for the links and for
            // the result list.
            TTeam* zeiger = FDY->AddTeam(std::move(team));
            // Links the player back to the knock-out team. The last argument keeps it apart from
            // the player's own entry, which SpielerPlatz reads with false.
            s1->AddTeam(zeiger, FDY, true);
            s2->AddTeam(zeiger, FDY, true);
            // The right side is evaluated before the new key is inserted, so the first team gets
            // seed 1 rather than 2. Later brackets continue the count, which leaves the order
            // within a bracket intact.
            FSeed[zeiger] = static_cast<int>(FSeed.size()) + 1;
            teams.push_back(zeiger);
        }
        return teams;
    }

    // Reads the placing from the player's own entry. The knock-out team would give the team
    // placing, for example 12 instead of the player's 15 in a bracket starting at 9.
    static int SpielerPlatz(const TSpieler* aSpieler)
    {
        return aSpieler->GetTeam(TDisziplin::SlotDY, false)->Platzierung();
    }

    // Builds a bracket of the given type and hands it to the discipline. The raw pointer is taken
    // first because the unique_ptr is empty after the move.
    template <class TArt>
    TKORunde* StarteMDYP(int aID, int aAnzahl, int aStart)
    {
        auto runde = std::make_unique<TArt>();
        TKORunde* zeiger = runde.get();
        zeiger->SetMonsterDYP(true);
        FDY->SetKORunde(aID, std::move(runde));
        // EXPECT_TRUE is needed here: the ASSERT macros return without a value and do not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(zeiger->Init(aID, KOTeams(aAnzahl), aStart, FDY, true).has_value());
        return zeiger;
    }

    // Compares both players of a team with the rule for the team's current placing. This also
    // works with provisional placings, so it can be called before the first match.
    void PruefeSpieler(const TKORunde& aRunde)
    {
        for (const TTeam* team : aRunde.Teams()) {
            const int platz = TKORunde::MonsterDYPSpielerPlatzierung(team->Platzierung(), aRunde.StartPlatzierung(),
                                                                       static_cast<int>(aRunde.Teams().size()));
            EXPECT_EQ(SpielerPlatz(team->Spieler1()), platz);
            EXPECT_EQ(SpielerPlatz(team->Spieler2()), platz);
        }
    }

    TDisziplin* FDY = nullptr;
    // Number of player pairs created so far in this case, shared by all brackets it starts.
    int FSpieler = 0;
};

TEST_F(MonsterDYPKOTest, SpielerplatzierungenEinfachUndDoppelKO)
{
    // Eight professional players (four teams), then the amateurs from placing 9.
    TKORunde* profi = StarteMDYP<TSingleKO>(TKORunde::Profi, 4, 1);
    TKORunde* amateur = StarteMDYP<TDoubleKO>(TKORunde::Amateur, 4, 9);
    // Checked once before play and once after it, so that both the initial placings and those
    // updated by results must reach the players.
    PruefeSpieler(*profi);
    PruefeSpieler(*amateur);
    SpieleAus(profi);
    SpieleAus(amateur);
    ASSERT_TRUE(profi->Beendet());
    ASSERT_TRUE(amateur->Beendet());
    PruefeSpieler(*profi);
    PruefeSpieler(*amateur);

    std::vector<int> profis;
    std::vector<int> amateure;
    for (const TTeam* team : profi->Teams()) {
        profis.push_back(SpielerPlatz(team->Spieler1()));
        profis.push_back(SpielerPlatz(team->Spieler2()));
    }
    for (const TTeam* team : amateur->Teams()) {
        amateure.push_back(SpielerPlatz(team->Spieler1()));
        amateure.push_back(SpielerPlatz(team->Spieler2()));
    }
    std::sort(profis.begin(), profis.end());
    std::sort(amateure.begin(), amateure.end());
    // Team placings 1, 2, 3 and 4 become 1, 3, 5 and 7, each held by two players. A shared third
    // place would give 5 four times.
    EXPECT_EQ(profis, (std::vector<int>{1, 1, 3, 3, 5, 5, 7, 7}));
    // The same spacing from 9: the team placed 12th gives its players 9+2*(12-9)=15.
    EXPECT_EQ(amateure, (std::vector<int>{9, 9, 11, 11, 13, 13, 15, 15}));
}

// ---- Roles and plans ---------------------------------------------------------------------------

TEST_F(KORundeTest, ClientBuchtErgebnisOhneNeueSpieleZuStarten)
{
    for (int nr = 1; nr <= 2; ++nr) {
        auto tisch = std::make_unique<TTisch>(nr);
        tisch->SetAktiv(true);
        tisch->SetZuordnung(FDisziplin->ID(), TKORunde::Profi + 1, true);
        FDaten->AddTisch(std::move(tisch));
    }
    // Two tables for four first-round matches: when a result is booked later, there would be an
    // open match ready to start.
    TKORunde* runde = Starte<TSingleKO>(8, 1, false);
    FController->SetSpielStarter(FDisziplin->ID(), runde);
    runde->StarteSpiele(QString(), false);
    ASSERT_EQ(runde->SpieleAktuell().size(), 2u);

    // The role changes to client after the matches have been started, so the case tests the
    // booking alone.
    FDaten->Einstellungen().SetMultiuser(true);
    FDaten->Einstellungen().SetMultiuserServer(false);
    // Drops the messages from starting the matches, so the count below covers this one result.
    FBus.Posts.clear();
    TSpiel* spiel = runde->SpieleAktuell().front();
    spiel->SetGewinner(1);
    ASSERT_TRUE(FController->EndrundenSpielBeenden(spiel));
    // The client still moves the winner into the next round itself.
    EXPECT_EQ(runde->GetRunde(1)[0]->Team1(), spiel->Team1());
    EXPECT_EQ(runde->SpieleAktuell().size(), 1u); // no further match started
    EXPECT_EQ(Posts(WorkerTaskStatus, NachrichtStatuszeile), 1); // action 123 journalled
    FController->SetSpielStarter(FDisziplin->ID(), nullptr);
}

namespace {

// Writes the plan's calls to the shared protocol, where the name given to the constructor tells
// several plans apart.
class RecordingKOPlan : public IKOPlanPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;
    void ErstelleKOPlan(const TKORunde&) override { Protokolliere(QStringLiteral("ErstelleKOPlan")); }
    // The entry holds round index, match index within the round and slot, so "1,0,2" is the second
    // team of the first match in round 1.
    void ZeigeTeam(const TKORunde&, const TSpiel& aSpiel, int aSlot) override
    {
        Protokolliere(QStringLiteral("ZeigeTeam"),
                      QString::number(aSpiel.Rundennummer()) + QLatin1Char(',') + QString::number(aSpiel.Spielnummer())
                          + QLatin1Char(',') + QString::number(aSlot));
    }
    void ZeigeTisch(const TKORunde&, const TSpiel&) override { Protokolliere(QStringLiteral("ZeigeTisch")); }
    void EntferneTisch(const TKORunde&, const TTisch&) override { Protokolliere(QStringLiteral("EntferneTisch")); }
    void EntferneErgebnis(const TKORunde&, const TSpiel&) override { Protokolliere(QStringLiteral("EntferneErgebnis")); }
};

} // namespace

TEST_F(KORundeTest, PlaeneZeigenDieBracketsOhneSieZuSteuern)
{
    TKORunde* runde = Starte<TSingleKO>(4, 1, false);
    RecordingKOPlan frame(QStringLiteral("Frame"), FProtokoll);
    RecordingKOPlan monitor(QStringLiteral("Monitor"), FProtokoll);
    runde->SetPlanAnsicht(&frame);
    runde->SetMonitorPlan(1, &monitor);
    // The bracket was started without plans attached, so this second build is what makes both of
    // them draw.
    runde->ErstelleKORunde();
    EXPECT_EQ(FProtokoll.Eintraege(),
              (QStringList{QStringLiteral("Frame.ErstelleKOPlan()"), QStringLiteral("Monitor.ErstelleKOPlan()")}));
    FProtokoll.Clear();
    // The winner of match 0 fills slot 1 of the next match, and the winner of match 1 fills slot
    // 2.
    Spiele(runde, runde->GetRunde(0)[0], 1);
    Spiele(runde, runde->GetRunde(0)[1], 2);
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("Frame.ZeigeTeam(1,0,1)")));
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("Monitor.ZeigeTeam(1,0,2)")));
    TSpiel* finale = runde->GetRunde(1)[0];
    // The final becomes playable when its second team arrives. It must be entered once in each
    // list, although two results and two plans are involved.
    EXPECT_EQ(std::count(runde->SpieleOffen().begin(), runde->SpieleOffen().end(), finale), 1);
    EXPECT_EQ(std::count(Turnier().SpieleOffen().begin(), Turnier().SpieleOffen().end(), finale), 1);

    // The same result booked without display moves the teams but draws nothing.
    FProtokoll.Clear();
    ASSERT_TRUE(FController->EndrundenSpielNeuStarten(runde->GetRunde(0)[1]));
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("Frame.EntferneErgebnis()")));
    FProtokoll.Clear();
    // Winner and finished flag are set by hand because this path calls the bracket directly
    // instead of going through the controller.
    TSpiel* halb = runde->GetRunde(0)[1];
    halb->SetGewinner(2);
    halb->SetBeendet(true);
    runde->ErgebnisEintragen(halb, false);
    EXPECT_EQ(finale->Team2(), halb->Team2());
    EXPECT_TRUE(FProtokoll.Eintraege().isEmpty());
    // Both plans are local objects, so the bracket has to let go of them before they are
    // destroyed.
    runde->SetPlanAnsicht(nullptr);
    runde->SetMonitorPlan(1, nullptr);
}

// Five teams in a bracket of eight leave three byes. They lose their first matches and move to the
// losers' side like ordinary teams, where they must not hold anyone up.
TEST_F(KORundeTest, DoppelKOFuenfFreiloseFuellenDieVerliererseite)
{
    TKORunde* runde = Starte<TDoubleKO>(5);
    // Losers of 3-bye and bye-2 are both bye teams: their losers' match is decided at once.
    TSpiel* beideFreilos = runde->GetRunde(3)[1];
    ASSERT_TRUE(beideFreilos->Team1() && beideFreilos->Team2());
    EXPECT_TRUE(beideFreilos->Team1()->TeamFreilos());
    EXPECT_TRUE(beideFreilos->Team2()->TeamFreilos());
    EXPECT_TRUE(beideFreilos->Beendet());
    // The bye that lost to seed 1 is already waiting here, while the other slot stays empty until
    // 5-4 is played.
    TSpiel* gegenFreilos = runde->GetRunde(3)[0];
    EXPECT_TRUE(gegenFreilos->Team1()->TeamFreilos());
    EXPECT_EQ(gegenFreilos->Team2(), nullptr);

    // The loser of 5-4 arrives, the match against the bye is settled and he moves on unplayed.
    TSpiel* fuenfVier = runde->GetRunde(4)[1];
    ASSERT_EQ(Paarung(fuenfVier), QStringLiteral("5-4"));
    ASSERT_TRUE(Spiele(runde, fuenfVier, 2));
    EXPECT_TRUE(gegenFreilos->Beendet());
    EXPECT_EQ(gegenFreilos->Gewinner(), 2);
    EXPECT_EQ(runde->GetRunde(2)[0]->Team1(), runde->Teams()[4]);
    // Passing the bye lifts seed 5 into round 2, where a defeat means VerliererPlatz(2)=5.
    EXPECT_EQ(runde->Teams()[4]->Platzierung(), 5);
    // The byes that have dropped out do not count as placed teams, and no real team has lost
    // twice.
    EXPECT_TRUE(runde->Platzierungen().empty());
}

// Takes one running match through re-call, end of re-call and reset.
TEST_F(KORundeTest, WiederaufrufeEinesKOSpiels)
{
    TKORunde* runde = Starte<TSingleKO>(4, 1, false);
    TSpiel* spiel = runde->GetRunde(0)[0];
    // The match is started without a table; a re-call needs none here.
    ASSERT_TRUE(FController->EndrundenSpielStarten(spiel, nullptr, runde));
    // With the database switched on, an action would be posted if one were made. Otherwise the
    // empty list at the end would prove nothing.
    FDaten->SetMitDatenbank(true);
    FBus.Posts.clear();
    FController->EndrundenSpielWiederaufruf(spiel, 1, 2);
    EXPECT_TRUE(spiel->Wiederaufruf());
    EXPECT_EQ(spiel->WiederaufrufTeamNr(), 2);
    FController->EndrundenSpielWiederaufrufBeenden(spiel);
    EXPECT_TRUE(spiel->WiederaufrufBeendet());
    FController->EndrundenSpielWiederaufrufZuruecksetzen(spiel);
    EXPECT_FALSE(spiel->Wiederaufruf());
    // Re-calls are journalled (140, 141, 142) and never reach the central database.
    EXPECT_EQ(Posts(WorkerTaskStatus, NachrichtStatuszeile), 3);
    EXPECT_TRUE(Aktionen().empty());
}
