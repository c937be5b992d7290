// The steps of the pre-registration sync one by one: which row each local team takes and which
// rows it carries, the data a team ends with, which row keeps its id for a pair without a local
// team, the order in which keys may go, and the circle a swap of ids makes.

#include "model/voranmeldungsabgleichschritte.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engines/turnierfixture.h"
#include "model/tteam.h"

namespace {

using namespace voranmeldungsabgleich;

// A central row: slot 0, team id, players, number, paid (all pre-registered).
struct TRohzeileSchritte {
    int TeamID;
    qint64 Spieler1;
    qint64 Spieler2;
    int Nr = 0;
    bool Bezahlt = false;
};

class AbgleichsSchritte : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        fAbgleich.TurnierID = 4711;
        fAbgleich.Slots = {0};
        fAbgleich.Zaehler = 1000;
    }

    // A local team of slot 0 (its data: not pre-registered, number 0, unpaid unless given).
    void Lokal(int aTeamID, qint64 aSpieler1, qint64 aSpieler2, int aNr = 0, bool aBezahlt = false)
    {
        TVoranmeldungsAbgleich::TLokalesTeam team;
        team.TeamID = aTeamID;
        team.Spieler1ID = aSpieler1;
        team.Spieler2ID = aSpieler2;
        team.Vorangemeldet = aNr > 0;
        team.VoranmeldungNr = aNr;
        team.Bezahlt = aBezahlt;
        fAbgleich.Lokal.push_back(std::move(team));
        fAbgleich.LokaleIDs.insert(aTeamID);
    }

    static std::vector<std::unique_ptr<TTeam>> Zeilen(const std::vector<TRohzeileSchritte>& aZeilen)
    {
        std::vector<std::unique_ptr<TTeam>> zeilen;
        for (const TRohzeileSchritte& roh : aZeilen) {
            auto zeile = std::make_unique<TTeam>();
            zeile->SetTeamID(roh.TeamID);
            zeile->SetDisziplinID(0);
            zeile->SetSpieler1ID(roh.Spieler1);
            zeile->SetSpieler2ID(roh.Spieler2);
            zeile->SetVorangemeldet(true);
            zeile->SetVoranmeldungNr(roh.Nr);
            zeile->SetBezahlt(roh.Bezahlt);
            zeilen.push_back(std::move(zeile));
        }
        return zeilen;
    }

    TVoranmeldungsAbgleich fAbgleich;
};

// Read and match: a local team takes the row of its players under its own id even when another
// row of its players comes first, and carries that other row after its own; a row of a slot the
// tournament lacks is no team's, though its id counts; the own row stays only while it holds
// what the team ends with.
TEST_F(AbgleichsSchritte, ZuordnenNimmtDieEigeneZeileUndTraegtDieUebrigen)
{
    Lokal(5, 1, 2);
    std::vector<std::unique_ptr<TTeam>> zeilen = Zeilen({{40, 2, 1, 9}, {5, 1, 2, 0, true}, {41, 3, 4}});
    auto fremd = std::make_unique<TTeam>();
    fremd->SetTeamID(900);
    fremd->SetDisziplinID(7);
    zeilen.push_back(std::move(fremd));
    const TZuordnung zuordnung = Zuordnen(fAbgleich, std::move(zeilen));

    ASSERT_EQ(zuordnung.Anzahl(), 3u);
    EXPECT_EQ(zuordnung.HoechsteID, 900);
    EXPECT_EQ(zuordnung.ZeileVon[0], 1);
    EXPECT_EQ(zuordnung.Getragen[0], (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(zuordnung.Traeger, (std::vector<int>{0, 0, -1}));
    EXPECT_FALSE(zuordnung.Bleibt[1]) << "the own row lacks number 9";

    fAbgleich.Lokal[0].VoranmeldungNr = 9;
    const TZuordnung ohneUeberzaehlige = Zuordnen(fAbgleich, Zeilen({{5, 1, 2, 9, true}, {41, 3, 4}}));
    EXPECT_TRUE(ohneUeberzaehlige.Bleibt[0]);
}

// Carry data: pre-registered and paid by "or", the number of the team's own row, else the first
// above 0 of its rows, else the team's own.
struct TDatenFallSchritte {
    const char* Name;
    std::vector<TRohzeileSchritte> Zeilen;
    int TeamNr;
    bool TeamBezahlt;
    int Nr;
    bool Bezahlt;
};

class DatenTragenSchritte : public AbgleichsSchritte, public ::testing::WithParamInterface<TDatenFallSchritte>
{
};

TEST_P(DatenTragenSchritte, TeamEndetMitDenDatenAllerZeilen)
{
    const TDatenFallSchritte& fall = GetParam();
    Lokal(5, 1, 2, fall.TeamNr, fall.TeamBezahlt);
    const TZuordnung zuordnung = Zuordnen(fAbgleich, Zeilen(fall.Zeilen));
    const TDatenfluss fluss = DatenTragen(fAbgleich, zuordnung);
    const bool geaendert = fall.Nr != fall.TeamNr || fall.Bezahlt != fall.TeamBezahlt || fall.TeamNr == 0;
    ASSERT_EQ(fAbgleich.Uebernommen.size(), geaendert ? 1u : 0u);
    EXPECT_EQ(fluss.HaeltDaten[0], !geaendert);
    if (geaendert) {
        EXPECT_TRUE(fAbgleich.Uebernommen[0].Vorangemeldet);
        EXPECT_EQ(fAbgleich.Uebernommen[0].VoranmeldungNr, fall.Nr);
        EXPECT_EQ(fAbgleich.Uebernommen[0].Bezahlt, fall.Bezahlt);
    }
    // Data a team lacks from a row that is to go: the first round brings it before any write.
    const bool zeileGeht = std::any_of(zuordnung.Getragen[0].begin(), zuordnung.Getragen[0].end(),
                                       [&](std::size_t j) { return !zuordnung.Bleibt[j]; });
    EXPECT_EQ(fluss.DatenFehlen, geaendert && zeileGeht);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, DatenTragenSchritte,
    ::testing::Values(TDatenFallSchritte{"EigeneNummerZuerst", {{5, 1, 2, 3}, {40, 1, 2, 9, true}}, 0, false, 3, true},
                      TDatenFallSchritte{"SonstDieErsteUeberNull", {{5, 1, 2, 0, true}, {40, 2, 1, 0}, {41, 1, 2, 9}}, 0, false, 9, true},
                      TDatenFallSchritte{"ZeilenVorDemTeam", {{40, 1, 2, 0}, {41, 1, 2, 7}}, 2, false, 7, false},
                      TDatenFallSchritte{"OhneNummerDieDesTeams", {{40, 1, 2, 0}}, 2, true, 2, true},
                      TDatenFallSchritte{"NichtsNeues", {{5, 1, 2, 4, true}}, 4, true, 4, true}),
    [](const ::testing::TestParamInfo<TDatenFallSchritte>& aInfo) { return std::string(aInfo.param.Name); });

// Order the writes, a pair without a local team: the first row whose id is free and which holds
// the data of all its rows keeps its id; when none does, the first row takes a new id with that
// data, and the pair's keys go only after the copy stands, the last row first.
TEST_F(AbgleichsSchritte, EintragBehaeltNurEineZeileMitAllenDaten)
{
    {
        TZuordnung zuordnung = Zuordnen(fAbgleich, Zeilen({{40, 1, 2, 0, true}, {41, 2, 1, 9, true}}));
        const TSchreibplan plan(fAbgleich, zuordnung, DatenTragen(fAbgleich, zuordnung));
        EXPECT_TRUE(plan.IstEintrag[1]);
        EXPECT_EQ(plan.Ziel[1], 41);
        EXPECT_TRUE(zuordnung.Bleibt[1]);
        EXPECT_EQ(plan.Entfernung.size(), 1u);
        EXPECT_TRUE(plan.Entfernbar({0, 40}));
    }
    TZuordnung zuordnung = Zuordnen(fAbgleich, Zeilen({{40, 1, 2, 0, true}, {41, 2, 1, 9}, {42, 1, 2}}));
    TSchreibplan plan(fAbgleich, zuordnung, DatenTragen(fAbgleich, zuordnung));
    ASSERT_TRUE(plan.IstEintrag[0]);
    EXPECT_GT(plan.Ziel[0], 42) << "a new id";
    EXPECT_EQ(zuordnung.Zeilen[0]->VoranmeldungNr(), 9);
    EXPECT_TRUE(zuordnung.Zeilen[0]->Bezahlt());
    EXPECT_TRUE(plan.Umziehbar(0));
    for (const int id : {40, 41, 42})
        EXPECT_FALSE(plan.Entfernbar({0, id})) << id << " before the copy";
    plan.Umzug[0] = TStand::Erledigt;
    EXPECT_TRUE(plan.Entfernbar({0, 42}));
    EXPECT_FALSE(plan.Entfernbar({0, 41})) << "before the later row";
    plan.Entfernung.at({0, 42}) = TStand::Erledigt;
    EXPECT_TRUE(plan.Entfernbar({0, 41}));
    EXPECT_FALSE(plan.Entfernbar({0, 40}));
}

// Order the writes, ids swapped: each local team's key holds the other's row, so each waits for
// the other. The circle is broken at a key only while the teams behind it hold their rows' data.
TEST_F(AbgleichsSchritte, TauschWirdNurGebrochenWennDieTeamsIhreDatenHalten)
{
    for (const bool halten : {true, false}) {
        SCOPED_TRACE(halten);
        fAbgleich.Lokal.clear();
        Lokal(5, 1, 2, halten ? 3 : 0, false);
        Lokal(6, 3, 4, 4, false);
        TZuordnung zuordnung = Zuordnen(fAbgleich, Zeilen({{5, 3, 4, 4}, {6, 1, 2, 3}}));
        const TSchreibplan plan(fAbgleich, zuordnung, DatenTragen(fAbgleich, zuordnung));
        EXPECT_FALSE(plan.Anmeldbar(0));
        EXPECT_FALSE(plan.Anmeldbar(1));
        EXPECT_FALSE(plan.Entfernbar({0, 5}));
        EXPECT_FALSE(plan.Entfernbar({0, 6}));
        // Without its row's number 3 the first team holds up its own key, and with it the other.
        EXPECT_EQ(plan.KreisBrechen().has_value(), halten);
    }
}

} // namespace
