// The estimate of the end of a Swiss preliminary: average duration and pause, the simulation
// of the matches not yet played on the tables that become free, the planned rounds, and the
// horizon that never cuts off existing rounds. "Now" is fixed by the test.

#include <gtest/gtest.h>

#include <memory>

#include "../model/logmitschnitt.h"
#include "engines/trundenstatistik.h"
#include "engines/tschweizervorrunde.h"
#include "engines/vorrundenstatistik.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "turnierfixture.h"
#include "utility/delphidatetime.h"

namespace {

const QDateTime T0(QDate(2024, 5, 1), QTime(10, 0));

QDateTime Um(int aMinuten, int aSekunden = 0)
{
    return T0.addSecs(60 * aMinuten + aSekunden);
}

class VorrundenStatistikTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"));
        FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        FDaten->Einstellungen().SetStatistiken(true);
    }

    void Teams(int aAnzahl)
    {
        for (int i = 0; i < aAnzahl; ++i)
            NeuesTeam(FDisziplin);
    }

    TVorrunde* Runde(int aNummer, bool aBeendet = false)
    {
        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->Init(aNummer, aNummer == 1, FDisziplin);
        runde->SetGestartet(true);
        runde->SetBeendet(aBeendet);
        return FDisziplin->AddVorrunde(aNummer, std::move(runde));
    }

    TTisch* Tisch(int aNummer)
    {
        if (TTisch* tisch = FTische[aNummer])
            return tisch;
        FTische[aNummer] = FDaten->AddTisch(std::make_unique<TTisch>(aNummer));
        return FTische[aNummer];
    }

    // A match of aRunde between two teams; aVon/aBis in minutes after T0 (negative: not set).
    TSpiel* Spiel(TVorrunde* aRunde, TVorrunde::TSpielliste aListe, int aVon = -1, int aBis = -1, int aTisch = 0,
                  bool aFreilos = false)
    {
        auto spiel = std::make_unique<TSpiel>();
        spiel->SetTeam1(NeuesTeam(FDisziplin));
        TTeam* gegner = NeuesTeam(FDisziplin);
        gegner->SetTeamFreilos(aFreilos);
        spiel->SetTeam2(gegner);
        if (aVon >= 0) {
            spiel->SetStartzeit(Um(aVon));
            spiel->SetGestartet(true);
        }
        if (aBis >= 0) {
            spiel->SetStopzeit(Um(aBis));
            spiel->SetBeendet(true);
        }
        spiel->SetTischNummer(aTisch);
        TSpiel* zeiger = aRunde->AddSpiel(std::move(spiel));
        aRunde->VerschiebeSpiel(zeiger, aListe);
        if (aTisch > 0)
            Tisch(aTisch)->AddSpielHistorie(zeiger);
        return zeiger;
    }

    TVorrundenStatistik Schaetze(int aRundenanzahl, const QDateTime& aJetzt)
    {
        return BerechneStatistik(*FDisziplin, FDaten->TischListe(), aRundenanzahl, aJetzt);
    }

    TDisziplin* FDisziplin = nullptr;
    std::map<int, TTisch*> FTische;
};

using L = TVorrunde::TSpielliste;

// Two rounds on four tables, two matches running past their expected end at 10:30: every
// waiting match of round 2 and the planned round 3 is played on the tables as they become free.
TEST_F(VorrundenStatistikTest, SimuliertWartendeSpieleAufFreiwerdendenTischen)
{
    TVorrunde* r1 = Runde(1, true);
    TVorrunde* r2 = Runde(2);
    // Table 1's history is added out of order: the pause needs it sorted by start.
    TSpiel* r2s1 = Spiel(r2, L::Aktuell, 12, -1, 1);
    Spiel(r1, L::Beendet, 0, 10, 1);
    Spiel(r1, L::Beendet, 0, 12, 2);
    Spiel(r1, L::Beendet, 0, 14, 3);
    Spiel(r1, L::Beendet, 0, 16, 4);
    Spiel(r2, L::Aktuell, 14, -1, 2);
    Spiel(r2, L::Beendet, 16, 30, 3);
    Spiel(r2, L::Offen);
    ASSERT_EQ(FDisziplin->Teams().size(), 16u);
    ASSERT_EQ(Tisch(1)->TischHistorie().front(), r2s1);

    const TVorrundenStatistik s = Schaetze(3, Um(30));

    // (10 + 12 + 14 + 16 + 14) minutes / 5; every pause 2 minutes.
    EXPECT_EQ(s.Spieldauer, 792);
    EXPECT_EQ(s.Pause, 120);
    ASSERT_EQ(s.Runden.size(), 3u);
    struct Erwartet {
        QDateTime start;
        QDateTime stop;
        int spiele;
        int durchschnitt;
        int tische;
        bool geplant;
        bool beendet;
    };
    // Round 2: the running matches end at 10:35; its waiting match starts on table 1 at 10:37.
    // Round 3 (planned: 16 teams, 8 matches) fills tables 2 and 1 from 10:37 on.
    const Erwartet erwartet[] = {
        {Um(0), Um(16), 4, 780, 4, false, true},
        {Um(12), Um(50, 12), 4, (840 + 1380 + 1260 + 792) / 4, 3, false, false},
        {Um(37), Um(111), 8, 792, 2, true, false},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const TRundenStatistik& r = *s.Runden[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.Runde(), QString::number(i + 1));
        EXPECT_EQ(r.Startzeit(), erwartet[i].start);
        EXPECT_EQ(r.AnzahlSpiele(), erwartet[i].spiele);
        EXPECT_EQ(r.Durchschnitt(), erwartet[i].durchschnitt);
        EXPECT_EQ(r.MaxTische(), erwartet[i].tische);
        EXPECT_EQ(r.GeplanteRunde(), erwartet[i].geplant);
        EXPECT_EQ(r.Beendet(), erwartet[i].beendet);
        EXPECT_EQ(r.Stopzeit(), erwartet[i].stop);
        EXPECT_EQ(r.Rundendauer(), static_cast<int>(r.Startzeit().secsTo(r.Stopzeit())));
    }
    // Table 1 plays four matches of round 3 from 10:52:12 on, each 792 s plus a 120 s pause.
    EXPECT_EQ(Um(111), Um(52, 12).addSecs(3 * (792 + 120) + 792));
    EXPECT_EQ(s.Ende, Um(111));
}

// The edge cases of the estimate, each on its own small discipline.
TEST_F(VorrundenStatistikTest, OhneLaufendeSpieleWirdNichtSimuliert)
{
    TVorrunde* r1 = Runde(1);
    Spiel(r1, L::Beendet, 0, 10, 1);
    Spiel(r1, L::Beendet, 0, 20, 2);
    Spiel(r1, L::Offen);
    Spiel(r1, L::Offen);

    const TVorrundenStatistik s = Schaetze(2, Um(30));
    ASSERT_EQ(s.Runden.size(), 2u);
    EXPECT_EQ(s.Runden[0]->Stopzeit(), Um(20));
    EXPECT_EQ(s.Runden[0]->AnzahlSpiele(), 4);
    // Round 2 got neither a real nor a simulated match.
    EXPECT_EQ(s.Runden[1]->Startzeit(), DelphiZuDateTime(80000.0));
    EXPECT_FALSE(s.Runden[1]->HatStopzeit());
    EXPECT_EQ(s.Runden[1]->Rundendauer(), 0);
    EXPECT_EQ(s.Runden[1]->AnzahlSpiele(), 4);
    EXPECT_EQ(s.Ende, Um(20));
}

TEST_F(VorrundenStatistikTest, UeberfaelligesSpielEndetInFuenfMinuten)
{
    TVorrunde* r1 = Runde(1);
    Spiel(r1, L::Beendet, 0, 10, 1);
    Spiel(r1, L::Aktuell, 0, -1, 2);

    const TVorrundenStatistik s = Schaetze(1, Um(60));
    EXPECT_EQ(s.Ende, Um(65));
    // The overdue match lasts 65 minutes in the estimate.
    EXPECT_EQ(s.Runden[0]->Durchschnitt(), (600 + 65 * 60) / 2);

    // Not yet overdue: the average duration from its start.
    const TVorrundenStatistik frueh = Schaetze(1, Um(5));
    EXPECT_EQ(frueh.Ende, Um(10));
}

TEST_F(VorrundenStatistikTest, LangePausenUndFreilosspieleZaehlenNichtMit)
{
    TVorrunde* r1 = Runde(1, true);
    TVorrunde* r2 = Runde(2);
    Spiel(r1, L::Beendet, 0, 10, 1);
    Spiel(r1, L::Beendet, 0, 20, 2);
    // A bye: finished without times or table.
    Spiel(r1, L::Beendet, -1, -1, 0, true);
    Spiel(r2, L::Beendet, 15, 25, 1);  // 5 minutes after table 1's last match
    Spiel(r2, L::Beendet, 80, 90, 2);  // an hour after table 2's last match

    const TVorrundenStatistik s = Schaetze(2, Um(100));
    EXPECT_EQ(s.Pause, 300);
    EXPECT_EQ(s.Spieldauer, (600 + 1200 + 600 + 600) / 4);
    // The bye counts as a match of round 1 with no duration and no table.
    EXPECT_EQ(s.Runden[0]->AnzahlSpiele(), 3);
    EXPECT_EQ(s.Runden[0]->Durchschnitt(), (600 + 1200) / 3);
    EXPECT_EQ(s.Runden[0]->MaxTische(), 2);
}

TEST_F(VorrundenStatistikTest, NaechsteRundeWirdAufHalbeTeamzahlAufgefuellt)
{
    // Twelve teams of their own and the eight of the four matches.
    Teams(12);
    TVorrunde* r1 = Runde(1);
    Spiel(r1, L::Aktuell, 0, -1, 1);
    auto naechste = std::make_unique<TSchweizerVorrunde>();
    naechste->Init(2, false, FDisziplin);
    TVorrunde* r2 = naechste.get();
    FDisziplin->SetNaechsteRunde(std::move(naechste));
    for (int i = 0; i < 3; ++i)
        Spiel(r2, L::Offen);
    ASSERT_EQ(FDisziplin->Teams().size(), 20u);

    struct Fall {
        int horizont;
        std::vector<int> spiele;
        std::vector<bool> geplant;
    };
    const Fall faelle[] = {
        // The next round counts once the horizon reaches it: 3 paired + 7 to come.
        {2, {1, 10}, {false, true}},
        {4, {1, 10, 10, 10}, {false, true, true, true}},
        // Not reached: round 2 is planned like any later round.
        {1, {1}, {false}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.horizont);
        const TVorrundenStatistik s = Schaetze(f.horizont, Um(5));
        ASSERT_EQ(s.Runden.size(), f.spiele.size());
        for (std::size_t i = 0; i < f.spiele.size(); ++i) {
            EXPECT_EQ(s.Runden[i]->AnzahlSpiele(), f.spiele[i]) << i;
            EXPECT_EQ(s.Runden[i]->GeplanteRunde(), f.geplant[i]) << i;
        }
    }
}

TEST_F(VorrundenStatistikTest, GeplanteRundenNachVierGespieltenRunden)
{
    Teams(8);
    for (int nr = 1; nr <= 4; ++nr)
        Spiel(Runde(nr, true), L::Beendet, 20 * nr, 20 * nr + 10, 1);
    const TVorrundenStatistik s = Schaetze(7, Um(200));
    ASSERT_EQ(s.Runden.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(s.Runden[i]->GeplanteRunde(), i >= 4) << i;
        EXPECT_EQ(s.Runden[i]->Beendet(), i < 4) << i;
        // 8 teams of their own and the 8 of the matches: 8 matches a planned round.
        EXPECT_EQ(s.Runden[i]->AnzahlSpiele(), i < 4 ? 1 : 8) << i;
    }
    EXPECT_EQ(s.Ende, Um(90));
}

// A horizon shorter than the rounds that exist is widened to them, without a question and
// with one warning for as long as it stays so.
TEST_F(VorrundenStatistikTest, ZuKurzerHorizontWirdAufVorhandeneRundenErweitert)
{
    for (int nr = 1; nr <= 3; ++nr)
        Spiel(Runde(nr, nr < 3), L::Beendet, 20 * nr, 20 * nr + 10, 1);
    TLogMitschnitt log;

    const TVorrundenStatistik s = Schaetze(2, Um(200));
    EXPECT_EQ(s.Rundenanzahl, 3);
    ASSERT_EQ(s.Runden.size(), 3u);
    EXPECT_EQ(s.Runden[2]->AnzahlSpiele(), 1);
    EXPECT_EQ(s.Ende, Um(70));

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FDisziplin->BerechneVorrundenStatistik(2, Um(200)), Um(70));
    EXPECT_EQ(FDisziplin->VorrundenStatistiken().size(), 3u);
    EXPECT_EQ(log.Anzahl(NXLL_WARN), 1);
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("2 Runden angefragt, 3 Runden vorhanden")));
}

TEST_F(VorrundenStatistikTest, AbgeschalteteStatistikRechnetNichts)
{
    Spiel(Runde(1), L::Beendet, 0, 10, 1);
    FDaten->Einstellungen().SetStatistiken(false);
    TLogMitschnitt log;
    EXPECT_FALSE(FDisziplin->BerechneVorrundenStatistik(3, Um(20)).isValid());
    EXPECT_TRUE(FDisziplin->VorrundenStatistiken().empty());
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("Statistiken deaktiviert.")));

    FDaten->Einstellungen().SetStatistiken(true);
    EXPECT_EQ(FDisziplin->BerechneVorrundenStatistik(3, Um(20)), Um(10));
    EXPECT_EQ(FDisziplin->VorrundenStatistiken().size(), 3u);
}

} // namespace
