// The Swiss standings while a round is under way: both Buchholz sums count the opponents of
// finished matches only, whatever the unfinished ones (waiting, running, put back, restarted)
// are doing, and a reload of the tournament in the middle of the round ranks every team as
// before with the same figures.

#include <algorithm>
#include <tuple>
#include <vector>

#include "support/turnierablauf.h"
#include "xmlrundenfixture.h"

namespace {

// What the director did in the round that is under way.
enum class TEingriff {
    Keiner,
    // A running match put back from its panel: it waits again.
    Zurueckgestellt,
    // A finished match started again on its table, whose next match goes back to waiting.
    NeuGestartet,
};

struct TRundenstand {
    const char* Name;
    // Rounds played to their end; the next one (when there is one) has aErgebnisse results.
    int GanzeRunden;
    int Ergebnisse;
    TEingriff Eingriff = TEingriff::Keiner;
};

void PrintTo(const TRundenstand& aStand, std::ostream* aAus)
{
    *aAus << aStand.Name;
}

const TRundenstand kRundenstaende[] = {
    {"ErsteRundeLaeuft", 0, 2},
    {"DritteRundeTeilweiseBeendet", 2, 1},
    {"DritteRundeMitZurueckgestelltemSpiel", 2, 1, TEingriff::Zurueckgestellt},
    {"DritteRundeMitNeuGestartetemSpiel", 2, 1, TEingriff::NeuGestartet},
    {"AlleRundenBeendet", 3, 0},
};

// A team's figures in the standings.
using TZeile = std::tuple<int, double, double, double>;

std::vector<TZeile> Tabelle(const TDisziplin& aDisziplin)
{
    std::vector<TZeile> zeilen;
    for (const TTeam* team : aDisziplin.Platzierungen())
        zeilen.emplace_back(team->TeamID(), team->Punkte(), team->Buchholz1(), team->Buchholz2());
    return zeilen;
}

class TabelleLaufendeRunde : public XMLRundenTest, public ::testing::WithParamInterface<TRundenstand>
{
protected:
    // Eight teams on two tables, three Swiss rounds, brought to the row's state as the match
    // controller plays them; the standings computed as the frame's refresh does.
    TDisziplin* Spielstand()
    {
        const TRundenstand& stand = GetParam();
        TDisziplin* d = SchweizerGelost(8);
        auto* runde = static_cast<TSchweizerVorrunde*>(d->AktRunde());
        for (int nr = 1; nr <= stand.GanzeRunden; ++nr) {
            SchweizerRundeSpielen(d, runde);
            if (nr == d->MaxRunden())
                break;
            d->ErstellePlatzierungen();
            runde = SchweizerRundeBeginnen(d);
            runde->ErstelleRunde();
        }
        d->StarteSpiele(QString(), false);
        int gewinner = 2;
        TSpiel* beendet = nullptr;
        for (int i = 0; i < stand.Ergebnisse; ++i) {
            beendet = runde->SpieleAktuell().front();
            VorrundeBeenden(beendet, gewinner);
            gewinner = 3 - gewinner;
            d->StarteSpiele(QString(), false);
        }
        switch (stand.Eingriff) {
        case TEingriff::Zurueckgestellt: {
            // The running match whose teams have the most points, so that leaving it out shows.
            TSpiel* spiel = SpielMitDenMeistenPunkten(runde->SpieleAktuell());
            FController->SpielZurueckstellen(spiel, true);
            EXPECT_FALSE(spiel->Gestartet());
            EXPECT_EQ(std::count(runde->SpieleOffen().begin(), runde->SpieleOffen().end(), spiel), 1);
            break;
        }
        case TEingriff::NeuGestartet:
            runde->MenuItemSpielNeuStartenClick(beendet);
            EXPECT_FALSE(beendet->Beendet());
            EXPECT_TRUE(runde->SpieleBeendet().empty());
            break;
        case TEingriff::Keiner:
            break;
        }
        Stand(d);
        return d;
    }
};

TEST_P(TabelleLaufendeRunde, BuchholzZaehltNurDieGegnerBeendeterSpiele)
{
    const TDisziplin* d = Spielstand();
    ASSERT_FALSE(HasFatalFailure());
    const bool laeuft = GetParam().GanzeRunden < d->MaxRunden();
    ASSERT_EQ(!d->AktRunde()->SpieleAktuell().empty(), laeuft);

    const auto gegner = GegnerBeendeterSpiele(*d);
    ASSERT_EQ(d->Platzierungen().size(), 8u);
    for (const TTeam* team : d->Platzierungen()) {
        double buchholz1 = 0;
        double buchholz2 = 0;
        if (const auto it = gegner.find(team); it != gegner.end()) {
            for (const TTeam* g : it->second) {
                buchholz1 += g->Punkte();
                buchholz2 += g->Buchholz1();
            }
        }
        SCOPED_TRACE(team->TeamID());
        EXPECT_EQ(team->Buchholz1(), buchholz1);
        EXPECT_EQ(team->Buchholz2(), buchholz2);
    }
}

TEST_P(TabelleLaufendeRunde, NeuLadenMittenInDerRundeLaesstDieTabelleGleich)
{
    TDisziplin* live = Spielstand();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<TZeile> vorher = Tabelle(*live);
    const QByteArray voll = Vollform(*live);

    TurnierNeuLaden();
    const auto gelesen = LeseVollform(0, voll);
    ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
    TDisziplin* neu = Turnier().Disziplin(0);
    EXPECT_EQ(Tabelle(*neu), vorher);
    // The next refresh of the frame or a screen computes the same again.
    neu->ErstellePlatzierungen();
    EXPECT_EQ(Tabelle(*neu), vorher);
}

INSTANTIATE_TEST_SUITE_P(Rundenstaende, TabelleLaufendeRunde, ::testing::ValuesIn(kRundenstaende),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
