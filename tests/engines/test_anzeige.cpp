// The information screens' column widths kept by the data hub, and the views a restored
// discipline rebuilds.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engines/tdisziplin.h"
#include "engines/tsingleko.h"
#include "model/ports/ikoplanport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/tturnier.h"
#include "support/recordingports.h"
#include "support/testvorrunde.h"
#include "turnierfixture.h"

namespace {

// ---- Column widths of the information screens -----------------------------------------------

class LabelBreitenTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        // A screen's position in this list is the number the tests pass to
        // BerechneLabelBreitenInfo: FSchirm0 is 0, FSchirm1 is 1. The list holds plain pointers to
        // fixture members, so it owns nothing.
        Uebersichten() = {&FSchirm0, &FSchirm1};
    }

    // A match in the running (or waiting) list with a panel on screen 0 only.
    RecordingSpielPanel& SpielMitPanel(bool aLaufend, const std::array<int, 6>& aTextBreiten)
    {
        // FSpiele owns the match, and the tournament's list gets only the raw pointer. Holding
        // matches through unique_ptr keeps their addresses valid when the vector grows.
        FSpiele.push_back(std::make_unique<TSpiel>());
        TSpiel* spiel = FSpiele.back().get();
        (aLaufend ? Turnier().SpieleAktuell() : Turnier().SpieleOffen()).push_back(spiel);
        // The number is taken before the panel is added, so the first panel is Panel0 and the
        // second Panel1. The expected log entries rely on these names.
        FPanels.push_back(std::make_unique<RecordingSpielPanel>(
            QStringLiteral("Panel%1").arg(FPanels.size()), FProtokoll));
        // One text width per column, in the same order as the six values of LblBreitenInfo.
        FPanels.back()->TextBreitenInfo = aTextBreiten;
        spiel->SetSpielPanelInfo(0, FPanels.back().get());
        return *FPanels.back();
    }

    // Must be declared before the two screens, because their initialisers already use it. Screens
    // and panels share this one log, which is what makes the order of calls between them testable.
    TAufrufProtokoll FProtokoll;
    RecordingUebersicht FSchirm0{QStringLiteral("Schirm0"), FProtokoll, 0};
    RecordingUebersicht FSchirm1{QStringLiteral("Schirm1"), FProtokoll, 1};
    std::vector<std::unique_ptr<TSpiel>> FSpiele;
    std::vector<std::unique_ptr<RecordingSpielPanel>> FPanels;
};

// With both match lists empty there is no text to measure, so the result is the pure start values
// that the other tests compare against.
TEST_F(LabelBreitenTest, OhnePanelsBleibenDieStartbreiten)
{
    FDaten->BerechneLabelBreitenInfo(0);
    EXPECT_EQ(FSchirm0.MonitorEinstellungen().LblBreitenInfo(), (std::vector<int>{60, 40, 210, 0, 210, 100}));
}

TEST_F(LabelBreitenTest, JedeSpalteWirdAufDenBreitestenTextPlusRandGebracht)
{
    // Running and waiting matches both count; each column takes its own maximum.
    SpielMitPanel(true, {70, 10, 250, 20, 100, 90});
    // Columns 0, 2 and 3 to 5 show the split: the running match wins column 0 (70 against 20) and
    // column 2 (250 against 100), the waiting one wins columns 1, 3, 4 and 5.
    SpielMitPanel(false, {20, 60, 100, 30, 300, 200});
    // A match without a panel on screen 0 is skipped; screen 1 has none at all.
    FSpiele.push_back(std::make_unique<TSpiel>());
    Turnier().SpieleOffen().push_back(FSpiele.back().get());

    // Each call handles one screen, so both are needed here.
    FDaten->BerechneLabelBreitenInfo(0);
    FDaten->BerechneLabelBreitenInfo(1);
    // Every value is the wider text plus a margin of 6, for example 70 + 6 = 76 and 30 + 6 = 36.
    // Screen 1 keeps the start widths although the same matches are in the lists.
    EXPECT_EQ(FSchirm0.MonitorEinstellungen().LblBreitenInfo(), (std::vector<int>{76, 66, 256, 36, 306, 206}));
    EXPECT_EQ(FSchirm1.MonitorEinstellungen().LblBreitenInfo(), (std::vector<int>{60, 40, 210, 0, 210, 100}));
}

TEST_F(LabelBreitenTest, UnbekannterBildschirmAendertNichts)
{
    // One number below the range, one just past the two screens, and one far beyond.
    for (int monitor : {-1, 2, 7}) {
        FDaten->BerechneLabelBreitenInfo(monitor);
        // The list is empty until a valid screen is calculated. Checking for empty therefore also
        // rules out that the start widths were written.
        EXPECT_TRUE(FSchirm0.MonitorEinstellungen().LblBreitenInfo().empty());
        EXPECT_TRUE(FSchirm1.MonitorEinstellungen().LblBreitenInfo().empty());
    }
    // A screen slot that is empty is no screen either.
    Uebersichten().push_back(nullptr);
    // Number 2 is now inside the list but leads to a null pointer. Neither this call nor the next
    // has an expectation; the point is that both get past the empty slot.
    FDaten->BerechneLabelBreitenInfo(2);
    FDaten->UpdateZwischenergebnisInfo();
}

TEST_F(LabelBreitenTest, ZwischenergebnisLegtZeilenUndKoepfeJedesBildschirmsNeuAn)
{
    SpielMitPanel(true, {100, 0, 0, 0, 0, 0});
    // An empty "vs" text still needs its margin.
    SpielMitPanel(false, {0, 0, 0, 0, 0, 0});
    // Two different widths, so that the log shows each screen's heading receiving its own value.
    FSchirm0.MonitorEinstellungen().SetLblTeamInfoBreite(230);
    FSchirm1.MonitorEinstellungen().SetLblTeamInfoBreite(180);
    // Drops whatever the preparation may have logged, leaving only the calls of the update itself.
    FProtokoll.Clear();

    FDaten->UpdateZwischenergebnisInfo();

    // Column 0 grows to 100 + 6 = 106. Column 3 starts at 0 and becomes 0 + 6 = 6, while column 1
    // stays at 40 because 0 + 6 is narrower than its start width.
    EXPECT_EQ(FSchirm0.MonitorEinstellungen().LblBreitenInfo(), (std::vector<int>{106, 40, 210, 6, 210, 100}));
    EXPECT_EQ(FSchirm1.MonitorEinstellungen().LblBreitenInfo(), (std::vector<int>{60, 40, 210, 0, 210, 100}));
    // The rows are adjusted before the headings, the running match's panel before the waiting
    // one's. Screen 1 has no panels but still gets its heading width.
    EXPECT_EQ(FProtokoll.Eintraege(),
              (QStringList{QStringLiteral("Panel0.UpdateSpielPanelBreiteInfo(null)"),
                           QStringLiteral("Panel1.UpdateSpielPanelBreiteInfo(null)"),
                           QStringLiteral("Schirm0.SetLblTeamHeadlineBreite(230)"),
                           QStringLiteral("Schirm1.SetLblTeamHeadlineBreite(180)")}));
}

// Without a tournament the update stops before the widths are even set to their start values, and
// no heading is touched.
TEST_F(LabelBreitenTest, ZwischenergebnisOhneTurnierTutNichts)
{
    FDaten->SetTurnier(nullptr);
    FDaten->UpdateZwischenergebnisInfo();
    EXPECT_TRUE(FProtokoll.Eintraege().isEmpty());
    EXPECT_TRUE(FSchirm0.MonitorEinstellungen().LblBreitenInfo().empty());
}

// ---- Views after loading -------------------------------------------------------------------

class RecordingRundenAnsicht : public IVorrundenAnsichtPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    void GetRundenTabSheet(bool aSpieleErzeugen) override
    {
        Protokolliere(QStringLiteral("GetRundenTabSheet"), recording_detail::Bool(aSpieleErzeugen));
    }
    void UpdateTabelleBeendeteSpiele() override { Protokolliere(QStringLiteral("UpdateTabelleBeendeteSpiele")); }
    void ScrollBoxSpieleResize() override { Protokolliere(QStringLiteral("ScrollBoxSpieleResize")); }
};

// The round argument is not logged. Which bracket was drawn can be read only from the recorder's
// name, Plan0 or Plan2.
class RecordingPlan : public IKOPlanPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    void ErstelleKOPlan(const TKORunde& /*aRunde*/) override { Protokolliere(QStringLiteral("ErstelleKOPlan")); }
    void ZeigeTeam(const TKORunde& /*aRunde*/, const TSpiel& aSpiel, int aSlot) override
    {
        Protokolliere(QStringLiteral("ZeigeTeam"), recording_detail::Id(&aSpiel) + QLatin1Char(',') + QString::number(aSlot));
    }
    void ZeigeTisch(const TKORunde& /*aRunde*/, const TSpiel& aSpiel) override
    {
        Protokolliere(QStringLiteral("ZeigeTisch"), recording_detail::Id(&aSpiel));
    }
    void EntferneTisch(const TKORunde& /*aRunde*/, const TTisch& /*aTisch*/) override
    {
        Protokolliere(QStringLiteral("EntferneTisch"));
    }
    void EntferneErgebnis(const TKORunde& /*aRunde*/, const TSpiel& aSpiel) override
    {
        Protokolliere(QStringLiteral("EntferneErgebnis"), recording_detail::Id(&aSpiel));
    }
};

class AnsichtNachLadenTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"));
        // Entered out of number order: the list order counts.
        for (int nummer : {2, 1}) {
            FAnsichten.push_back(
                std::make_unique<RecordingRundenAnsicht>(QStringLiteral("Runde%1").arg(nummer), FProtokoll));
            auto runde = std::make_unique<TTestVorrunde>();
            runde->SetRundennummer(nummer);
            // The round gets a raw pointer; FAnsichten keeps the view alive after the round has
            // moved into the discipline.
            runde->SetAnsicht(FAnsichten.back().get());
            FDisziplin->AddVorrunde(nummer, std::move(runde));
        }
        FAnsichten.push_back(std::make_unique<RecordingRundenAnsicht>(QStringLiteral("Runde3"), FProtokoll));
        auto naechste = std::make_unique<TTestVorrunde>();
        naechste->SetRundennummer(3);
        naechste->SetAnsicht(FAnsichten.back().get());
        // Round 3 is handed over as the next round and is not in the list of preliminary rounds,
        // so it needs a rebuild of its own.
        FDisziplin->SetNaechsteRunde(std::move(naechste));
        // Newcomer and professional brackets; no amateur one.
        for (int id : {TKORunde::Rookie, TKORunde::Profi}) {
            FPlaene.push_back(std::make_unique<RecordingPlan>(QStringLiteral("Plan%1").arg(id), FProtokoll));
            auto korunde = std::make_unique<TSingleKO>(0, id);
            // The bracket is linked to its discipline and plan while the local pointer still holds
            // it; the move below gives it away.
            korunde->SetDisziplin(FDisziplin);
            korunde->SetPlanAnsicht(FPlaene.back().get());
            FDisziplin->SetKORunde(id, std::move(korunde));
        }
    }

    TAufrufProtokoll FProtokoll;
    TDisziplin* FDisziplin = nullptr;
    std::vector<std::unique_ptr<RecordingRundenAnsicht>> FAnsichten;
    std::vector<std::unique_ptr<RecordingPlan>> FPlaene;
};

TEST_F(AnsichtNachLadenTest, RundenInListenfolgeDannNaechsteRundeDannKORunden)
{
    // The rebuild depends on this flag, as the last test shows.
    FDisziplin->SetGestartet(true);
    FDisziplin->UpdateAnsichtAfterXML();
    // Round 2 comes before round 1, so nothing is sorted by number. Each round sets up its tab
    // sheet before its table of finished matches is updated. The log is not cleared beforehand, so
    // building the fixture must not log anything either.
    EXPECT_EQ(FProtokoll.Eintraege(),
              (QStringList{QStringLiteral("Runde2.GetRundenTabSheet(true)"),
                           QStringLiteral("Runde2.UpdateTabelleBeendeteSpiele()"),
                           QStringLiteral("Runde1.GetRundenTabSheet(true)"),
                           QStringLiteral("Runde1.UpdateTabelleBeendeteSpiele()"),
                           QStringLiteral("Runde3.GetRundenTabSheet(true)"),
                           QStringLiteral("Runde3.UpdateTabelleBeendeteSpiele()"),
                           QStringLiteral("Plan0.ErstelleKOPlan()"), QStringLiteral("Plan2.ErstelleKOPlan()")}));
}

TEST_F(AnsichtNachLadenTest, NaechsteRundeAusDerListeWirdNurEinmalAufgebaut)
{
    // Without brackets the log contains only rounds.
    FDisziplin->SetKORunde(TKORunde::Profi, nullptr);
    FDisziplin->SetKORunde(TKORunde::Rookie, nullptr);
    (void)FDisziplin->TakeNaechsteRunde();
    // The next round is now round 1, which is also in the list, and the separate round 3 has been
    // taken out and dropped.
    FDisziplin->SetNaechsteRundeAusListe(FDisziplin->Vorrunde(1));
    FDisziplin->SetGestartet(true);
    FDisziplin->UpdateAnsichtAfterXML();
    // Round 1 appears once, at its place in the list, and is not repeated as the next round.
    EXPECT_EQ(FProtokoll.Eintraege(),
              (QStringList{QStringLiteral("Runde2.GetRundenTabSheet(true)"),
                           QStringLiteral("Runde2.UpdateTabelleBeendeteSpiele()"),
                           QStringLiteral("Runde1.GetRundenTabSheet(true)"),
                           QStringLiteral("Runde1.UpdateTabelleBeendeteSpiele()")}));
}

TEST_F(AnsichtNachLadenTest, NichtGestarteteDisziplinTutNichts)
{
    // Rounds, next round and brackets all have views here, so the empty log comes from the missing
    // SetGestartet(true) alone.
    FDisziplin->UpdateAnsichtAfterXML();
    EXPECT_TRUE(FProtokoll.Eintraege().isEmpty());
}

} // namespace
