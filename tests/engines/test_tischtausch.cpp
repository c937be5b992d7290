// A table swap received from the multi-user peer (the matches change tables and each is hidden
// and shown again by its own match type) and the language change reaching every table.

#include <memory>
#include <tuple>
#include <vector>

#include <QScopeGuard>

#include <gtest/gtest.h>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "model/logmitschnitt.h"
#include "model/ports/ikoplanport.h"
#include "model/ports/ispielpanelablageport.h"
#include "model/ports/itischanzeigeport.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/recordingports.h"
#include "support/testvorrunde.h"
#include "turnierfixture.h"

namespace {

// The tables' own panels, named "T<number>R" (round list), "T<number>U" (overview) and
// "T<number>I<screen>", made on first use.
class TischPanelWerk : public ISpielPanelAblagePort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    // Derives the name from table, view and, for the information screens, the screen number.
    // Repeated requests therefore lead to the same panel, as a real table would keep its own.
    ISpielPanelPort* TischPanel(TTisch* aTisch, TSpielPanelAnsicht aAnsicht, int aMonitor) override
    {
        QString name = QStringLiteral("T%1").arg(aTisch->Tischnummer());
        switch (aAnsicht) {
        case TSpielPanelAnsicht::Runden:
            name += QLatin1Char('R');
            break;
        case TSpielPanelAnsicht::Uebersicht:
            name += QLatin1Char('U');
            break;
        default:
            name += QStringLiteral("I%1").arg(aMonitor);
            break;
        }
        return Panel(name);
    }
    // Records the panel by name instead of by address, which keeps the expected entries readable
    // and stable.
    void PlatziereInRunde(ISpielPanelPort* aPanel, TVorrunde* aRunde, int aTop) override
    {
        Protokolliere(QStringLiteral("PlatziereInRunde"),
                      Name(aPanel) + QLatin1Char(',') + QString::number(aRunde->Rundennummer()) + QLatin1Char(',')
                          + QString::number(aTop));
    }
    void PlatziereWartend(ISpielPanelPort* /*aPanel*/, TSpielPanelAnsicht /*aAnsicht*/, int /*aMonitor*/,
                          int /*aTop*/) override
    {
    }
    void SetzeTop(ISpielPanelPort* /*aPanel*/, int /*aTop*/) override {}
    // A fixed height is enough, since no test here checks positions calculated from it.
    int Hoehe(ISpielPanelPort* /*aPanel*/) override { return 25; }

    // Finds a panel by name or creates it. Tests use it to obtain the expected pointer; asking for
    // a panel that was not used before creates a new one, so the comparison fails instead of
    // meeting null.
    ISpielPanelPort* Panel(const QString& aName)
    {
        for (const auto& panel : FPanels) {
            if (panel.first == aName)
                return panel.second.get();
        }
        FPanels.emplace_back(aName, std::make_unique<RecordingSpielPanel>(aName, FProtokoll));
        return FPanels.back().second.get();
    }

private:
    // The way back from pointer to name. A null pointer or a panel from elsewhere gives "?", which
    // shows up in the protocol.
    QString Name(ISpielPanelPort* aPanel) const
    {
        for (const auto& panel : FPanels) {
            if (panel.second.get() == aPanel)
                return panel.first;
        }
        return QStringLiteral("?");
    }

    // The panels are held by unique_ptr so that their addresses survive when the vector grows;
    // matches keep raw pointers to them.
    std::vector<std::pair<QString, std::unique_ptr<RecordingSpielPanel>>> FPanels;
};

// Records only the two calls about tables. The class shares its name with another test's plan that
// writes different entries, so it has to stay in the unnamed namespace.
class RecordingKOPlan : public IKOPlanPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;
    void ErstelleKOPlan(const TKORunde& /*aRunde*/) override {}
    void ZeigeTeam(const TKORunde& /*aRunde*/, const TSpiel& /*aSpiel*/, int /*aSlot*/) override {}
    // Takes the table number from the match at the moment of the call, so the entry proves that
    // the match had already been moved to its new table.
    void ZeigeTisch(const TKORunde& /*aRunde*/, const TSpiel& aSpiel) override
    {
        Protokolliere(QStringLiteral("ZeigeTisch"),
                      recording_detail::Id(&aSpiel) + QLatin1Char(',') + QString::number(aSpiel.TischNummer()));
    }
    // Takes the number from the table passed in rather than from the match, which may already
    // point elsewhere during a swap.
    void EntferneTisch(const TKORunde& /*aRunde*/, const TTisch& aTisch) override
    {
        Protokolliere(QStringLiteral("EntferneTisch"), QString::number(aTisch.Tischnummer()));
    }
    void EntferneErgebnis(const TKORunde& /*aRunde*/, const TSpiel& /*aSpiel*/) override {}
};

// Stands in for a table's display. The menu is optional, because a client's display has none and
// must then receive no menu texts.
class RecordingTischAnzeige : public ITischAnzeigePort, public RecordingPort
{
public:
    RecordingTischAnzeige(QString aName, TAufrufProtokoll& aProtokoll, bool aMitMenue)
        : RecordingPort(std::move(aName), aProtokoll), FMitMenue(aMitMenue)
    {
    }
    void SetFreitext(const QString& aText) override { Protokolliere(QStringLiteral("SetFreitext"), aText); }
    void SetNummernfarbe(int aFarbe) override
    {
        // Colours are written in hexadecimal without a prefix, so 0xcc appears as "cc".
        Protokolliere(QStringLiteral("SetNummernfarbe"), QString::number(aFarbe, 16));
    }
    bool HatMenue() const override { return FMitMenue; }
    void SetMenueTexte(const QString& aSperren, const QString& aBevorzugt, const QString& aDisziplinen) override
    {
        Protokolliere(QStringLiteral("SetMenueTexte"),
                      aSperren + QLatin1Char(',') + aBevorzugt + QLatin1Char(',') + aDisziplinen);
    }

private:
    bool FMitMenue;
};

// Two different IDs, so that an entry in the protocol shows which of the matches it belongs to.
constexpr int VorrundenSpielID = 11;
constexpr int KOSpielID = 22;

// Provides a preliminary match, a knock-out match and three tables, with recording fakes for
// everything drawn. Controller, tables and matches are real, so the tests see the state and the
// calls that a swap causes, in order.
class TischTauschTest : public TurnierDisziplinTest
{
protected:
    // Bus, window, screen and panel store are in place before any match is shown, so nothing drawn
    // later escapes the protocol.
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        SetWorkerBus(&FBus);
        FDaten->SetHauptfenster(&FFenster);
        Uebersichten().push_back(&FBildschirm);
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
        FController->SetPanelAblage(&FWerk);

        TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
        auto runde = std::make_unique<TTestVorrunde>();
        runde->Init(1, true, od);
        od->AddVorrunde(1, std::move(runde));
        od->SetAktRunde(od->Vorrunde(1));

        TDisziplin* oe = NeueDisziplin(1, QStringLiteral("OE"), true);
        auto ko = std::make_unique<TSingleKO>(1, TKORunde::Profi);
        // The plan is attached before the bracket is handed over, while the local pointer still
        // refers to it.
        ko->SetPlanAnsicht(&FPlan);
        oe->SetKORunde(TKORunde::Profi, std::move(ko));

        for (int nr = 1; nr <= 3; ++nr) {
            auto tisch = std::make_unique<TTisch>(nr);
            tisch->SetAktiv(true);
            // Every table serves both the preliminary round and the bracket, so either match may
            // run on any of them. A test that needs a table without this assignment removes it
            // itself.
            tisch->SetZuordnung(0, TTisch::RundenartVorrunde, true);
            tisch->SetZuordnung(1, TKORunde::Profi + 1, true);
            // The data object owns the table; FTische holds borrowed pointers for the tests.
            FTische.push_back(FDaten->AddTisch(std::move(tisch)));
        }
        // The matches belong to the fixture and are not entered in the rounds. They are tied to
        // them by type, round number and bracket ID alone.
        FVorrundenSpiel = Spiel(VorrundenSpielID, TSpiel::TypVorrunde, 0);
        FVorrundenSpiel->SetRundennummer(1);
        FKOSpiel = Spiel(KOSpielID, TSpiel::TypKO, 1);
        FKOSpiel->SetKORundenID(TKORunde::Profi);
    }
    // Frees controllers until none is registered, and does so before the base class takes down the
    // data they refer to.
    void TearDown() override
    {
        while (TTurnierController* controller = GTurnierController())
            controller->Free();
        TurnierDisziplinTest::TearDown();
    }

    // Creates a match that already counts as started, since the tests begin with matches running
    // on tables.
    TSpiel* Spiel(int aSpielID, int aTyp, int aDisziplinID)
    {
        FSpiele.push_back(std::make_unique<TSpiel>());
        TSpiel* spiel = FSpiele.back().get();
        spiel->SetSpielID(aSpielID);
        spiel->SetSpielTyp(aTyp);
        spiel->SetDisziplinID(aDisziplinID);
        spiel->SetGestartet(true);
        return spiel;
    }

    // What the match start leaves behind: the match runs on the table and holds its panels.
    void Belege(TTisch* aTisch, TSpiel* aSpiel)
    {
        // Match and table refer to each other, and both directions have to be set. Leaving one out
        // would give a state in which the swap sees a match on one side only.
        aSpiel->SetTisch(aTisch);
        aTisch->SetSpiel(aSpiel);
        aTisch->SetBelegt(true);
        aTisch->SetDisziplinID(aSpiel->DisziplinID());
        // A knock-out match is shown through its bracket, while a preliminary match needs its
        // round, which the test passes in.
        if (aSpiel->IsKOSpiel())
            FController->EndrundenSpielAnzeigen(aSpiel, false);
        else
            FController->VorrundenSpielAnzeigen(aSpiel, Turnier().Disziplin(0)->Vorrunde(1), false);
    }

    // Position of the first matching entry, or -1 if there is none. Comparing two positions makes
    // sense only after both entries are known to exist.
    qsizetype Stelle(const QString& aEintrag) const { return FProtokoll.Eintraege().indexOf(aEintrag); }
    bool Enthaelt(const QString& aEintrag) const { return Stelle(aEintrag) >= 0; }
    ISpielPanelPort* Panel(const TTisch* aTisch, const char* aArt)
    {
        return FWerk.Panel(QStringLiteral("T%1").arg(aTisch->Tischnummer()) + QLatin1String(aArt));
    }

    // Declared before the fakes, because each of them takes a reference to it on construction and
    // must be destroyed before it.
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    RecordingHauptfenster FFenster{QStringLiteral("Fenster"), FProtokoll};
    RecordingUebersicht FBildschirm{QStringLiteral("Bildschirm"), FProtokoll, 0};
    TischPanelWerk FWerk{QStringLiteral("Werk"), FProtokoll};
    RecordingKOPlan FPlan{QStringLiteral("Plan"), FProtokoll};
    TTurnierController* FController = nullptr;
    std::vector<TTisch*> FTische;
    std::vector<std::unique_ptr<TSpiel>> FSpiele;
    TSpiel* FVorrundenSpiel = nullptr;
    TSpiel* FKOSpiel = nullptr;
};

// ---- Two occupied tables --------------------------------------------------------------------

// Which match runs on the first table of the swap: the two orders each once.
class TischTauschBelegtTest : public TischTauschTest, public ::testing::WithParamInterface<bool>
{
};

// Swaps two occupied tables in both orders. The way a match is hidden and shown must follow its
// own type, so the result may not depend on which of them runs on the first table.
TEST_P(TischTauschBelegtTest, TauschtSpieleUndZeigtJedesNachSeinemTyp)
{
    const bool koZuerst = GetParam();
    TTisch* tisch1 = FTische[0];
    TTisch* tisch2 = FTische[1];
    TSpiel* spiel1 = koZuerst ? FKOSpiel : FVorrundenSpiel;
    TSpiel* spiel2 = koZuerst ? FVorrundenSpiel : FKOSpiel;
    Belege(tisch1, spiel1);
    Belege(tisch2, spiel2);
    // The old tables are noted before the swap, because the matches point to the new ones
    // afterwards.
    TTisch* vorrundenAlt = FVorrundenSpiel->Tisch();
    TTisch* koAlt = FKOSpiel->Tisch();
    TTisch* vorrundenNeu = vorrundenAlt == tisch1 ? tisch2 : tisch1;
    TTisch* koNeu = koAlt == tisch1 ? tisch2 : tisch1;
    // Drops the entries made while the tables were being occupied, so what follows comes from the
    // swap alone.
    FProtokoll.Clear();

    Turnier().RemoteTischTauschen(tisch1, tisch2);

    // The tables are exchanged with the matches' disciplines; both stay occupied.
    EXPECT_EQ(tisch1->Spiel(), spiel2);
    EXPECT_EQ(tisch2->Spiel(), spiel1);
    // The table keeps the ID beside the pointer, so both must change together.
    EXPECT_EQ(tisch1->SpielID(), spiel2->SpielID());
    EXPECT_EQ(tisch2->SpielID(), spiel1->SpielID());
    EXPECT_EQ(tisch1->DisziplinID(), spiel2->DisziplinID());
    EXPECT_EQ(tisch2->DisziplinID(), spiel1->DisziplinID());
    EXPECT_TRUE(tisch1->Belegt());
    EXPECT_TRUE(tisch2->Belegt());
    EXPECT_EQ(spiel1->Tisch(), tisch2);
    EXPECT_EQ(spiel2->Tisch(), tisch1);
    EXPECT_EQ(spiel1->TischNummer(), 2);
    EXPECT_EQ(spiel2->TischNummer(), 1);

    // The preliminary match let go of its old table's round-list panel and took the new one's,
    // placed in its round; the knock-out match holds no round-list panel.
    const auto vorrundenAltR = QStringLiteral("T%1R.SetSpiel(null)").arg(vorrundenAlt->Tischnummer());
    const auto vorrundenNeuR = QStringLiteral("T%1R.SetSpiel(%2)").arg(vorrundenNeu->Tischnummer()).arg(VorrundenSpielID);
    // These are assertions because of the order check below: a missing entry has position -1 and
    // would pass as the earlier one.
    ASSERT_TRUE(Enthaelt(vorrundenAltR)) << FProtokoll.Eintraege().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(Enthaelt(vorrundenNeuR));
    EXPECT_LT(Stelle(vorrundenAltR), Stelle(vorrundenNeuR));
    EXPECT_TRUE(Enthaelt(QStringLiteral("Werk.PlatziereInRunde(T%1R,1,-1)").arg(vorrundenNeu->Tischnummer())));
    // The pointers are compared as well as the protocol: the match must hold the new table's
    // panels in all three views, not just have filled them.
    EXPECT_EQ(FVorrundenSpiel->SpielPanelRunden(), Panel(vorrundenNeu, "R"));
    EXPECT_EQ(FVorrundenSpiel->SpielPanelUebersicht(), Panel(vorrundenNeu, "U"));
    EXPECT_EQ(FVorrundenSpiel->SpielPanelInfo(0), Panel(vorrundenNeu, "I0"));
    EXPECT_EQ(FKOSpiel->SpielPanelRunden(), nullptr);
    EXPECT_EQ(FKOSpiel->SpielPanelUebersicht(), Panel(koNeu, "U"));
    EXPECT_EQ(FKOSpiel->SpielPanelInfo(0), Panel(koNeu, "I0"));

    // The knock-out match left its old table in the bracket's plan and shows its new one.
    const auto entfernt = QStringLiteral("Plan.EntferneTisch(%1)").arg(koAlt->Tischnummer());
    const auto gezeigt = QStringLiteral("Plan.ZeigeTisch(%1,%2)").arg(KOSpielID).arg(koNeu->Tischnummer());
    ASSERT_TRUE(Enthaelt(entfernt));
    ASSERT_TRUE(Enthaelt(gezeigt));
    // The other order would show the new table first and then clear the match's place in the plan.
    EXPECT_LT(Stelle(entfernt), Stelle(gezeigt));

    // The match overview is refreshed last; a replayed swap makes no action and no journal line.
    EXPECT_EQ(FProtokoll.Eintraege().constLast(), QStringLiteral("Fenster.UpdateSpieleUebersicht()"));
    EXPECT_TRUE(FBus.Posts.empty());
}

// Gives the two cases readable names in the test report instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Reihenfolge, TischTauschBelegtTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& aInfo) {
                             return aInfo.param ? std::string("KOZuerst") : std::string("VorrundeZuerst");
                         });

// ---- A free second table ----------------------------------------------------------------

// Whether the first table is assigned to the preliminary round of the match's discipline.
class TischTauschFreiTest : public TischTauschTest, public ::testing::WithParamInterface<bool>
{
};

// Moves a match to a free table. The old table must be completely cleared, including its
// discipline, while the new one takes over the match and its panels.
TEST_P(TischTauschFreiTest, SpielZiehtAufFreienTischUm)
{
    const bool zugeordnet = GetParam();
    TTisch* tisch1 = FTische[0];
    TTisch* tisch2 = FTische[1];
    // Overrides the assignment made in SetUp. With false, the first table has no claim to this
    // preliminary round once the match has left.
    tisch1->SetZuordnung(0, TTisch::RundenartVorrunde, zugeordnet);
    Belege(tisch1, FVorrundenSpiel);
    FProtokoll.Clear();

    Turnier().RemoteTischTauschen(tisch1, tisch2);

    EXPECT_FALSE(tisch1->Belegt());
    EXPECT_EQ(tisch1->Spiel(), nullptr);
    EXPECT_EQ(tisch1->SpielID(), -1);
    EXPECT_EQ(tisch1->DisziplinID(), -1);
    EXPECT_TRUE(tisch2->Belegt());
    EXPECT_EQ(tisch2->Spiel(), FVorrundenSpiel);
    EXPECT_EQ(tisch2->DisziplinID(), 0);
    EXPECT_EQ(FVorrundenSpiel->Tisch(), tisch2);
    EXPECT_EQ(FVorrundenSpiel->SpielPanelRunden(), Panel(tisch2, "R"));
    EXPECT_EQ(FVorrundenSpiel->SpielPanelUebersicht(), Panel(tisch2, "U"));
    // The freed table's overview panel is emptied, or it would go on showing the match that moved
    // away.
    EXPECT_TRUE(Enthaelt(QStringLiteral("T1U.SetSpiel(null)")));
    // The overview is laid out anew only when the freed table does not serve the match's round.
    EXPECT_EQ(Enthaelt(QStringLiteral("Fenster.UebersichtAnpassen()")), !zugeordnet);
    EXPECT_EQ(FProtokoll.Eintraege().constLast(), QStringLiteral("Fenster.UpdateSpieleUebersicht()"));
    EXPECT_TRUE(FBus.Posts.empty());
}

INSTANTIATE_TEST_SUITE_P(Zuordnung, TischTauschFreiTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& aInfo) {
                             return aInfo.param ? std::string("Zugeordnet") : std::string("NichtZugeordnet");
                         });

// The order of the arguments matters: the first table must carry a match. Called with the free
// table first, the swap does not fetch the match from the second. Swapping a table with itself
// also leaves state and protocol untouched.
TEST_F(TischTauschTest, FreierErsterTischAendertNichts)
{
    Belege(FTische[1], FKOSpiel);
    FProtokoll.Clear();

    Turnier().RemoteTischTauschen(FTische[0], FTische[1]);
    Turnier().RemoteTischTauschen(FTische[1], FTische[1]);

    EXPECT_TRUE(FProtokoll.Eintraege().isEmpty()) << FProtokoll.Eintraege().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(FTische[0]->Belegt());
    EXPECT_EQ(FTische[0]->DisziplinID(), -1);
    EXPECT_EQ(FTische[1]->Spiel(), FKOSpiel);
    EXPECT_EQ(FKOSpiel->Tisch(), FTische[1]);
}

// The swap itself and the display are separate steps. If the round of a preliminary match cannot
// be found, the match still changes tables and only showing it fails, with a warning.
TEST_F(TischTauschTest, VorrundenspielOhneRundeWirdNichtMehrAngezeigt)
{
    Belege(FTische[0], FVorrundenSpiel);
    // The discipline has a round 1 but no round 5. The number is changed after the match has been
    // shown, so its panels exist and have to be released.
    FVorrundenSpiel->SetRundennummer(5);
    FProtokoll.Clear();
    // Has to exist before the swap, so that it catches the warning.
    TLogMitschnitt log;

    Turnier().RemoteTischTauschen(FTische[0], FTische[1]);

    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Spiel 11 konnte nicht angezeigt werden.")));
    EXPECT_EQ(FTische[1]->Spiel(), FVorrundenSpiel);
    EXPECT_EQ(FVorrundenSpiel->Tisch(), FTische[1]);
    // The old panels are gone and no new ones are taken, so the match does not keep pointers to
    // panels of a table it has left.
    EXPECT_EQ(FVorrundenSpiel->SpielPanelRunden(), nullptr);
    EXPECT_EQ(FVorrundenSpiel->SpielPanelUebersicht(), nullptr);
    EXPECT_FALSE(Enthaelt(QStringLiteral("T2U.SetSpiel(11)")));
}

// ---- The data owner's own change of table ------------------------------------------------

// The panel menu's change of table: the same steps as the received swap, the overview laid out
// for a preliminary match, and one action 133 through the dispatcher naming the old table and
// the target.
class TischAendernTest : public TischTauschTest, public ::testing::WithParamInterface<bool>
{
protected:
    // Adds what an action needs beyond the swap: a database setting that lets actions through, and
    // the backup controller working on the same tournament.
    void SetUp() override
    {
        TischTauschTest::SetUp();
        FDaten->SetMitDatenbank(true);
        TBackupController::Create()->SetTurnier(&Turnier());
    }
    // Picks the database actions out of the worker messages, so posts of other kinds do not
    // disturb the count.
    std::vector<TDatenbankAktion> Aktionen() const
    {
        std::vector<TDatenbankAktion> aktionen;
        for (const auto& post : FBus.Posts) {
            if (post.Task == WorkerTaskDatenbank && post.Nachricht == NachrichtDatenbankAktion)
                aktionen.push_back(post.Wert.value<TDatenbankAktion>());
        }
        return aktionen;
    }
};

// The same change of table onto an occupied and onto a free target. In the first case the two
// matches change places, in the second the old table stays empty.
TEST_P(TischAendernTest, TauschtOderZiehtUmMitEinerAktion133)
{
    const bool belegt = GetParam();
    TTisch* alt = FTische[0];
    TTisch* ziel = FTische[1];
    Belege(alt, FVorrundenSpiel);
    if (belegt)
        Belege(ziel, FKOSpiel);
    // Both records are emptied after the tables have been occupied, so the action and the calls
    // counted below stem from the change itself.
    FBus.Posts.clear();
    FProtokoll.Clear();

    ASSERT_TRUE(FController->SpielTischAendern(FVorrundenSpiel, ziel));

    EXPECT_EQ(FVorrundenSpiel->Tisch(), ziel);
    EXPECT_EQ(ziel->Spiel(), FVorrundenSpiel);
    EXPECT_EQ(alt->Spiel(), belegt ? FKOSpiel : nullptr);
    EXPECT_EQ(alt->Belegt(), belegt);
    if (belegt) {
        EXPECT_EQ(FKOSpiel->Tisch(), alt);
    }
    EXPECT_EQ(FVorrundenSpiel->SpielPanelUebersicht(), Panel(ziel, "U"));
    // Expected for both targets, although the old table is assigned to the match's round. The
    // received swap leaves the layout alone in that situation.
    EXPECT_TRUE(Enthaelt(QStringLiteral("Fenster.UebersichtAnpassen()")));
    EXPECT_EQ(FProtokoll.Eintraege().constLast(), QStringLiteral("Fenster.UpdateSpieleUebersicht()"));

    const std::vector<TDatenbankAktion> aktionen = Aktionen();
    ASSERT_EQ(aktionen.size(), 1U);
    EXPECT_EQ(aktionen[0].Aktion(), AKTION_TISCHE_TAUSCHEN);
    // Tables come first, then the matches: 0 is the old table and 1 the target, 2 is the match now
    // on the old table and 3 the one now on the target. For a free target, entry 2 is therefore
    // -1.
    EXPECT_EQ(aktionen[0].Int_Param().value(0), alt->TischID());
    EXPECT_EQ(aktionen[0].Int_Param().value(1), ziel->TischID());
    // The record describes the matches where they run now.
    EXPECT_EQ(aktionen[0].Int_Param().value(2), belegt ? KOSpielID : -1);
    EXPECT_EQ(aktionen[0].Int_Param().value(3), VorrundenSpielID);
}

INSTANTIATE_TEST_SUITE_P(Ziel, TischAendernTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& aInfo) {
                             return aInfo.param ? std::string("Belegt") : std::string("Frei");
                         });

// TEST_F works with this parameterised fixture as long as GetParam is not called. The three
// refusals are a match without a table, the table it already stands on, and no target. None of
// them may leave an action behind.
TEST_F(TischAendernTest, OhneTischOderAufDenEigenenTischGeschiehtNichts)
{
    EXPECT_FALSE(FController->SpielTischAendern(FVorrundenSpiel, FTische[1]));
    Belege(FTische[0], FVorrundenSpiel);
    FBus.Posts.clear();
    EXPECT_FALSE(FController->SpielTischAendern(FVorrundenSpiel, FTische[0]));
    EXPECT_FALSE(FController->SpielTischAendern(FVorrundenSpiel, nullptr));
    EXPECT_TRUE(Aktionen().empty());
    EXPECT_EQ(FTische[0]->Spiel(), FVorrundenSpiel);
}

// Preliminary types give 0 whatever bracket ID is set, as the group match with ID 2 shows. A
// knock-out match gives its bracket ID plus one, and an unknown bracket such as 5 falls back to 0
// instead of 6.
TEST(TurnierControllerRundenart, NachSpieltypUndKORunde)
{
    TSpiel spiel;
    for (const auto& [typ, ko, erwartet] : std::vector<std::tuple<int, int, int>>{
             {TSpiel::TypVorrunde, -1, 0}, {TSpiel::TypGruppe, 2, 0}, {TSpiel::TypMonsterDYP, 0, 0},
             {TSpiel::TypKO, 0, 1}, {TSpiel::TypKO, 1, 2}, {TSpiel::TypKO, 2, 3}, {TSpiel::TypKO, 5, 0}}) {
        spiel.SetSpielTyp(typ);
        spiel.SetKORundenID(ko);
        EXPECT_EQ(TTurnierController::Rundenart(spiel), erwartet) << typ << "/" << ko;
    }
}

// ---- Language change ----------------------------------------------------------------------

TEST_F(TischTauschTest, TranslateErreichtJedenTisch)
{
    // A second screen with index 1, so that the tables' panels "I1" are reached besides "I0".
    RecordingUebersicht bildschirm2(QStringLiteral("Bildschirm2"), FProtokoll, 1);
    Uebersichten().push_back(&bildschirm2);
    RecordingTischAnzeige mitMenue(QStringLiteral("Anzeige1"), FProtokoll, true);
    RecordingTischAnzeige ohneMenue(QStringLiteral("Anzeige2"), FProtokoll, false);
    FTische[0]->SetAnzeige(&mitMenue);
    FTische[1]->SetAnzeige(&ohneMenue);
    // The tables and the screen list outlive this case's fakes: they let go of them first (a
    // table tells its display when it goes).
    const auto loesen = qScopeGuard([this, &bildschirm2] {
        FTische[0]->SetAnzeige(nullptr);
        FTische[1]->SetAnzeige(nullptr);
        std::erase(Uebersichten(), &bildschirm2);
    });
    // Locked before the protocol is cleared, so the text found later comes from the translation
    // and not from setting the lock.
    FTische[1]->SetGesperrt(true);
    FProtokoll.Clear();

    Turnier().Translate();

    EXPECT_TRUE(Enthaelt(QStringLiteral("Anzeige1.SetFreitext(Frei)")));
    EXPECT_TRUE(Enthaelt(QStringLiteral("Anzeige1.SetMenueTexte(Tisch sperren,Kameratisch,Disziplinen)")));
    // A locked table keeps showing that it is locked; a client has no menu to translate.
    EXPECT_TRUE(Enthaelt(QStringLiteral("Anzeige2.SetFreitext(Gesperrt)")));
    EXPECT_FALSE(FProtokoll.Eintraege().join(QLatin1Char('\n')).contains(QStringLiteral("Anzeige2.SetMenueTexte")));
    // Includes the third table, which has no display attached: its panels must be translated all
    // the same.
    for (const TTisch* tisch : FTische) {
        for (const char* art : {"R", "U", "I0", "I1"}) {
            const QString eintrag =
                QStringLiteral("T%1").arg(tisch->Tischnummer()) + QLatin1String(art) + QStringLiteral(".Translate()");
            EXPECT_TRUE(Enthaelt(eintrag)) << eintrag.toStdString();
        }
    }
}

// A lock or preferred flag set by any path (menu, loaded state) recolours the table's rows.
TEST_F(TischTauschTest, SperreUndKameratischFaerbenDieZeilen)
{
    RecordingTischAnzeige anzeige(QStringLiteral("Anzeige"), FProtokoll, true);
    TTisch* tisch = FTische[0];
    tisch->SetAnzeige(&anzeige);
    // The steps build on one another, since each starts from the state left by the one before.
    // Their order cannot be changed without working out the expected entries again.
    struct Schritt {
        bool Hulk;
        bool Gesperrt;
        bool Bevorzugt;
        QString Erwartet;
    };
    // The lock outranks the preferred flag: in step two the flag is still set but the lock's
    // colour appears, and unlocking in step three brings the earlier colour back. The text is sent
    // only when the lock changes.
    const Schritt schritte[] = {
        {false, false, true, QStringLiteral("Anzeige.SetNummernfarbe(8000)")},
        {false, true, true, QStringLiteral("Anzeige.SetNummernfarbe(cc);Anzeige.SetFreitext(Gesperrt)")},
        {false, false, true, QStringLiteral("Anzeige.SetNummernfarbe(8000);Anzeige.SetFreitext(Frei)")},
        {false, false, false, QStringLiteral("Anzeige.SetNummernfarbe(ffff)")},
        {true, false, false, QStringLiteral("Anzeige.SetNummernfarbe(cd00)")},
    };
    for (const Schritt& s : schritte) {
        FDaten->Einstellungen().SetHulkModus(s.Hulk);
        FProtokoll.Clear();
        // Calls the setter for whatever differs. In the last step only the mode has changed, so
        // setting the preferred flag to its present value must still recolour the rows.
        if (s.Gesperrt != tisch->Gesperrt())
            tisch->SetGesperrt(s.Gesperrt);
        else
            tisch->SetBevorzugterTisch(s.Bevorzugt);
        EXPECT_EQ(FProtokoll.Eintraege().join(QLatin1Char(';')), s.Erwartet);
    }
    // The display is a local object and the table outlives it, so the link is cut here.
    tisch->SetAnzeige(nullptr);
}

} // namespace
