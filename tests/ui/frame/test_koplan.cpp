// The knock-out plan as the bracket drives it through its plan port: the layout of single and
// double knock-out, names and tables as matches start, end and are taken back, the colours by
// pixel probes, the titles across a language switch, and the information screen's variant.

#include <QDir>
#include <QImage>

#include <cstdlib>

#include "engines/tdoubleko.h"
#include "engines/tsingleko.h"
#include "framefixture.h"
#include "utility/tdatamoduletranslation.h"

namespace {

const QColor kSchwarz(0, 0, 0);
const QColor kWeiss(255, 255, 255);
const QColor kGrau(128, 128, 128);
const QColor kGelb(255, 255, 0);
const QColor kGruen(0, 205, 0);

class KOPlanTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Disziplin(0, TDisziplin::SystemSingleKO);
        FTeams = Teams(8);
        Tische(2);
        Frame();
        FDisziplin->SetGestartet(true);
        FDisziplin->SetVorrundeBeendet(true);
    }

    template <class TArt>
    TKORunde* Starte(bool aPlatz3 = true)
    {
        auto runde = std::make_unique<TArt>();
        TKORunde* zeiger = runde.get();
        FDisziplin->SetKORunde(TKORunde::Profi, std::move(runde));
        EXPECT_EQ(zeiger->PlanAnsicht(), FFrame->KOGrid(TKORunde::Profi));
        const auto ergebnis = zeiger->Init(TKORunde::Profi, FTeams, 1, FDisziplin, aPlatz3);
        EXPECT_TRUE(ergebnis.has_value());
        zeiger->ErstelleKORunde();
        return zeiger;
    }

    TKOPlanGrid& Plan() const { return *FFrame->KOGrid(TKORunde::Profi); }
    // The cell at plan row aZeile (1 = first row below the headers) and column aSpalte.
    const TKOPlanZelle& Zelle(int aZeile, int aSpalte) const { return *Plan().Modell().Zelle(aZeile - 1, aSpalte); }
    QString Text(int aZeile, int aSpalte) const
    {
        return Plan().Modell().index(aZeile - 1, aSpalte).data().toString();
    }

    // Pixels inside the cell at plan row aZeile, column aSpalte whose colour lies within
    // aToleranz of aFarbe in each channel (text is smoothed at its edges); aRand: only the
    // cell's outermost pixels (the frame of a name cell).
    int Pixel(int aZeile, int aSpalte, const QColor& aFarbe, int aToleranz = 60, bool aRand = false) const
    {
        TKOPlanGrid& plan = Plan();
        plan.viewport()->repaint();
        const QImage bild = plan.viewport()->grab().toImage();
        const QRect zelle = plan.visualRect(plan.Modell().index(aZeile - 1, aSpalte));
        int n = 0;
        for (int y = zelle.top(); y <= zelle.bottom(); ++y) {
            for (int x = zelle.left(); x <= zelle.right(); ++x) {
                const bool rand = y == zelle.top() || y == zelle.bottom() || x == zelle.left() || x == zelle.right();
                if (aRand && !rand)
                    continue;
                const QColor c(bild.pixel(x, y));
                n += std::abs(c.red() - aFarbe.red()) <= aToleranz && std::abs(c.green() - aFarbe.green()) <= aToleranz
                             && std::abs(c.blue() - aFarbe.blue()) <= aToleranz
                         ? 1
                         : 0;
            }
        }
        return n;
    }

    std::vector<TTeam*> FTeams;
};

TEST_F(KOPlanTest, EinfachesKOBelegtSeineZeilenUndTitel)
{
    TKORunde* runde = Starte<TSingleKO>();
    ASSERT_EQ(Plan().PlanHoehe(), 16);
    EXPECT_TRUE(FFrame->PageControl()->isTabVisible(FFrame->PageControl()->indexOf(FFrame->KOTabSheet(0))));
    EXPECT_EQ(FFrame->PageControl()->currentWidget(), FFrame->KOTabSheet(0));
    ASSERT_EQ(Plan().Modell().columnCount(), 8);
    // Round headers above the name columns; widths 40 / names / 20.
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(Plan().Modell().headerData(3 * d + 1, Qt::Horizontal).toString(), runde->RundenUeberschrift(d));
    EXPECT_EQ(Plan().columnWidth(0), 40);
    EXPECT_EQ(Plan().columnWidth(2), 20);
    EXPECT_GT(Plan().columnWidth(1), 40);

    // First round: rows 2/3, 6/7, 10/11, 14/15 with the match as object of both cells.
    const int zeilen[] = {2, 6, 10, 14};
    for (int k = 0; k < 4; ++k) {
        const TSpiel* spiel = runde->GetRunde(0)[static_cast<std::size_t>(k)];
        EXPECT_EQ(Text(zeilen[k], 1), spiel->Team1()->Teamname()) << k;
        EXPECT_EQ(Text(zeilen[k] + 1, 1), spiel->Team2()->Teamname()) << k;
        EXPECT_EQ(Zelle(zeilen[k], 1).Spiel, spiel);
        EXPECT_EQ(Zelle(zeilen[k] + 1, 1).Slot, 2);
    }
    // The final at rows 8/9 under its title, the match for third place four rows lower.
    EXPECT_EQ(Zelle(7, 7).Art, TKOPlanZelle::TArt::Titel);
    EXPECT_EQ(Text(7, 7), QStringLiteral("Finale"));
    EXPECT_EQ(Zelle(8, 7).Spiel, runde->GetRunde(2)[0]);
    EXPECT_EQ(Text(11, 7), QStringLiteral("Spiel um Platz 3"));
    EXPECT_EQ(Zelle(12, 7).Spiel, runde->GetRunde(2)[1]);
    // Without a match for third place there is no such title.
    FDisziplin->SetKORunde(TKORunde::Profi, nullptr);
    Starte<TSingleKO>(false);
    EXPECT_EQ(Zelle(11, 7).Art, TKOPlanZelle::TArt::Leer);
    EXPECT_EQ(Zelle(7, 7).Art, TKOPlanZelle::TArt::Titel);
}

// Tables, calls, results, a taken-back result and a removed table, each seen in the model
// and in the pixels.
TEST_F(KOPlanTest, TischeErgebnisseUndFarben)
{
    TKORunde* runde = Starte<TSingleKO>();
    runde->StarteSpiele(QStringLiteral("OD: KO"), false);
    TSpiel* spiel0 = runde->GetRunde(0)[0];
    TSpiel* spiel1 = runde->GetRunde(0)[1];
    ASSERT_TRUE(spiel0->Tisch() && spiel1->Tisch());
    EXPECT_EQ(Zelle(2, 0).Tisch, spiel0->Tisch());
    EXPECT_EQ(Zelle(3, 0).Tisch, spiel0->Tisch());

    // On a table, not called: names and number yellow, the box grey; green in Hulk mode.
    EXPECT_GT(Pixel(2, 1, kGelb), 0);
    EXPECT_GT(Pixel(2, 0, kGrau, 0), 100);
    EXPECT_GT(Pixel(2, 0, kGelb) + Pixel(3, 0, kGelb), 0);
    FDaten->Einstellungen().SetHulkModus(true);
    EXPECT_EQ(Pixel(2, 1, kGelb), 0);
    EXPECT_GT(Pixel(2, 1, kGruen), 0);
    FDaten->Einstellungen().SetHulkModus(false);
    // Called: white; a match without a table is white too, framed grey on black.
    FController->SpielAufrufen(spiel0, false);
    EXPECT_EQ(Pixel(2, 1, kGelb), 0);
    EXPECT_GT(Pixel(2, 1, kWeiss), 0);
    EXPECT_GT(Pixel(14, 1, kWeiss), 0);
    EXPECT_EQ(Pixel(14, 1, kGelb), 0);
    const int rand = 2 * (Plan().columnWidth(1) + 20) - 4;
    EXPECT_EQ(Pixel(14, 1, kGrau, 0, true), rand);
    // Spacer columns stay black.
    EXPECT_EQ(Pixel(2, 2, kSchwarz, 0), Plan().columnWidth(2) * 20);

    // A result, entered as the match panel does it (hide, then finish): the table leaves the
    // plan, the winner moves on, the finished names turn grey.
    FController->EndrundenSpielAusblenden(spiel0);
    Beende(spiel0);
    TTeam* gewinner = spiel0->Gewinner() == 1 ? spiel0->Team1() : spiel0->Team2();
    EXPECT_EQ(Text(4, 4), gewinner->Teamname());
    EXPECT_EQ(Zelle(2, 0).Tisch, nullptr);
    EXPECT_EQ(Pixel(2, 1, kWeiss, 40) + Pixel(2, 1, kGelb), 0);
    EXPECT_GT(Pixel(2, 1, kGrau, 0), 0);

    // Taken back: the winner's name leaves the follow-up match.
    ASSERT_TRUE(runde->ErgebnisZuruecknehmen(spiel0));
    EXPECT_EQ(Text(4, 4), QString());
    // A table taken from a running match disappears from every cell.
    const TTisch* tisch = spiel1->Tisch();
    runde->EntferneTischAusTurnierplan(spiel1);
    for (int z = 1; z <= Plan().PlanHoehe(); ++z)
        EXPECT_NE(Zelle(z, 0).Tisch, tisch) << z;
}

// The loser's name of a finished match is struck out.
TEST_F(KOPlanTest, VerliererDurchgestrichen)
{
    TKORunde* runde = Starte<TSingleKO>();
    TSpiel* spiel = runde->GetRunde(0)[0];
    ASSERT_TRUE(FController->EndrundenSpielStarten(spiel, nullptr, runde));
    Beende(spiel);
    const int verliererZeile = spiel->Gewinner() == 1 ? 3 : 2;
    const int gewinnerZeile = 5 - verliererZeile;
    // A strike-out line runs through the middle of the text.
    const auto durchgestrichen = [&](int aZeile) {
        TKOPlanGrid& plan = Plan();
        plan.viewport()->repaint();
        const QImage bild = plan.viewport()->grab().toImage();
        const QRect zelle = plan.visualRect(plan.Modell().index(aZeile - 1, 1));
        int laengste = 0;
        for (int y = zelle.top() + 3; y <= zelle.bottom() - 3; ++y) {
            int lauf = 0;
            for (int x = zelle.left() + 3; x <= zelle.right() - 3; ++x) {
                lauf = QColor(bild.pixel(x, y)) == kGrau ? lauf + 1 : 0;
                laengste = std::max(laengste, lauf);
            }
        }
        return laengste > 20;
    };
    EXPECT_TRUE(durchgestrichen(verliererZeile));
    EXPECT_FALSE(durchgestrichen(gewinnerZeile));
}

// Titles are titles by their role: after a switch of the language they show the new text and
// are still drawn white.
TEST_F(KOPlanTest, TitelBleibenNachSprachwechsel)
{
    Starte<TSingleKO>();
    TDataModuleTranslation modul;
    struct Fall {
        TSprache sprache;
        QString finale;
        QString platz3;
    };
    const Fall faelle[] = {{TSprache::Englisch, QStringLiteral("Final"), QStringLiteral("3rd Place Match")},
                           {TSprache::Franzoesisch, QStringLiteral("Finale"), QStringLiteral("Match pour la 3e place")},
                           {TSprache::Deutsch, QStringLiteral("Finale"), QStringLiteral("Spiel um Platz 3")}};
    for (const Fall& f : faelle) {
        modul.SetSprache(f.sprache);
        FFrame->Translate();
        EXPECT_EQ(Zelle(7, 7).Art, TKOPlanZelle::TArt::Titel);
        EXPECT_EQ(Text(7, 7), f.finale);
        EXPECT_EQ(Text(11, 7), f.platz3);
        EXPECT_GT(Pixel(7, 7, kWeiss), 0);
        EXPECT_GT(Pixel(11, 7, kWeiss), 0);
        // A title cell has no grey frame.
        EXPECT_EQ(Pixel(7, 7, kGrau, 0, true), 0);
    }
}

TEST_F(KOPlanTest, DoppelKOPlanUndBildschirmfotos)
{
    TKORunde* einfach = Starte<TSingleKO>();
    einfach->StarteSpiele(QStringLiteral("OD: KO"), false);
    FController->SpielAufrufen(einfach->GetRunde(0)[0], false);
    Beende(einfach->GetRunde(0)[1]);
    FFrame->resize(1200, 700);
    Bildschirmfoto(*FFrame, QStringLiteral("ko_einfach.png"));

    FDisziplin->SetKORunde(TKORunde::Profi, nullptr);
    TKORunde* doppelt = Starte<TDoubleKO>();
    EXPECT_EQ(Plan().Modell().columnCount(), doppelt->PlanSpaltenanzahl());
    int namen = 0;
    int titel = 0;
    for (int z = 1; z <= Plan().PlanHoehe(); ++z) {
        for (int s = 0; s < Plan().Modell().columnCount(); ++s) {
            namen += Zelle(z, s).Art == TKOPlanZelle::TArt::Name && !Text(z, s).isEmpty() ? 1 : 0;
            titel += Zelle(z, s).Art == TKOPlanZelle::TArt::Titel ? 1 : 0;
        }
    }
    EXPECT_EQ(namen, 8);
    EXPECT_EQ(titel, 0);
    for (const TSpiel* spiel : doppelt->GetRunde(doppelt->NrErsteRunde())) {
        const int zeile = doppelt->PlanZeile(Plan().PlanHoehe(), *spiel, 1);
        EXPECT_EQ(Zelle(zeile, TKORunde::PlanSpalte(doppelt->NrErsteRunde())).Spiel, spiel);
    }
    doppelt->StarteSpiele(QStringLiteral("OD: KO"), false);
    Bildschirmfoto(*FFrame, QStringLiteral("ko_doppelt.png"));
}

// An information screen's plan takes every row and grows to show them; a frame with little
// room still gets the minimum.
TEST_F(KOPlanTest, MonitorPlanUndMindesthoehe)
{
    TKORunde* runde = Starte<TSingleKO>();
    TKOPlanGrid monitor(TKOPlanGrid::TEinsatz::Monitor);
    runde->SetMonitorPlan(0, &monitor);
    runde->ErstelleKORunde();
    EXPECT_EQ(monitor.PlanHoehe(), 16);
    EXPECT_EQ(monitor.height(), 17 * TKOPlanGrid::Zeilenhoehe);
    EXPECT_EQ(monitor.Modell().index(1, 1).data().toString(), Text(2, 1));

    FFrame->resize(400, 120);
    runde->ErstelleKORunde();
    EXPECT_EQ(Plan().PlanHoehe(), TKORunde::MinPlanHoehe);
    runde->SetMonitorPlan(0, nullptr);
}

} // namespace
