// Seeded tournaments played to their end through the real match controller, scheduler and
// dispatcher where disciplines share tables, brackets hold byes, teams are blocked, matches
// are put back and rounds are drawn early: who gets a free table, the final placings of double
// knock-outs, and the lists posted when a round ends.

#include <QVariant>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <vector>

#include <pugixml.hpp>

#include "engines/tischvergabe.h"
#include "model/exportauftrag.h"
#include "pdftext.h"
#include "phasenfixture.h"

namespace {

class Spielbetrieb : public PhasenTest
{
protected:
    // A waiting match that would take a free table now.
    static bool NimmtTisch(const TSpiel* aSpiel) { return tischvergabe::IstStartbar(aSpiel) && !aSpiel->IsFreilosSpiel(); }

    // A startable match of some discipline waits for aTisch (assigned to its round kind).
    bool WartetAuf(const TTisch& aTisch)
    {
        const auto wartet = [&](const std::vector<TSpiel*>& aOffen) {
            return std::any_of(aOffen.begin(), aOffen.end(), [](const TSpiel* s) { return NimmtTisch(s); });
        };
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            TDisziplin* disziplin = Turnier().Disziplin(slot);
            if (!disziplin || !disziplin->Gestartet() || disziplin->Beendet())
                continue;
            if (!disziplin->VorrundeBeendet()) {
                if (aTisch.Zuordnung(slot, TTisch::RundenartVorrunde) && disziplin->AktRunde()
                    && wartet(disziplin->AktRunde()->SpieleOffen()))
                    return true;
                continue;
            }
            for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
                TKORunde* runde = disziplin->KORunde(id);
                if (runde && aTisch.Zuordnung(slot, id + 1) && wartet(runde->SpieleOffen()))
                    return true;
            }
        }
        return false;
    }

    // No table stays free while a startable match waits for it.
    void ErwarteKeinenLeerenTisch(const QString& aNach)
    {
        for (const auto& tisch : FDaten->TischListe()) {
            if (tisch->Aktiv() && !tisch->Belegt() && !tisch->Gesperrt()) {
                EXPECT_FALSE(WartetAuf(*tisch)) << "Tisch " << tisch->Tischnummer() << " frei nach "
                                                << aNach.toStdString();
            }
        }
    }

    // Plays every running match to its end (first running first), checking the tables after
    // each result; aNachErgebnis(match, its table) runs after each one.
    template <class F>
    int SpieleAusMitTischen(F aNachErgebnis)
    {
        int beendet = 0;
        for (std::vector<TSpiel*> laufend = LaufendeSpiele(); !laufend.empty(); laufend = LaufendeSpiele()) {
            TSpiel* spiel = laufend.front();
            TTisch* tisch = spiel->Tisch();
            Beende(spiel);
            ErwarteKeinenLeerenTisch(spiel->Bezeichnung());
            aNachErgebnis(spiel, tisch);
            if (++beendet > 2000) {
                ADD_FAILURE() << "Spiele enden nicht";
                break;
            }
        }
        return beendet;
    }
    int SpieleAusMitTischen()
    {
        return SpieleAusMitTischen([](const TSpiel*, const TTisch*) {});
    }

    // A discipline of aAnzahl teams whose preliminaries are over, standings by team order.
    TDisziplin* NachVorrunde(int aSlot, const QString& aBezeichnung, int aRundenSystem, int aAnzahl)
    {
        TDisziplin* disziplin = Disziplin(aSlot, aBezeichnung, aRundenSystem);
        const std::vector<TTeam*> teams = Teams(aAnzahl);
        disziplin->Platzierungen() = teams;
        for (std::size_t i = 0; i < teams.size(); ++i)
            teams[i]->SetVorrundenPlatzierung(static_cast<int>(i) + 1);
        VorrundenBeenden();
        return disziplin;
    }

    // The exports of the background messages aNachricht, in the order they were posted.
    std::vector<TExportAuftrag> Exporte(int aNachricht) const
    {
        std::vector<TExportAuftrag> auftraege;
        for (const auto& post : FBus.Posts) {
            if (post.Task == WorkerTaskBackground && post.Nachricht == aNachricht)
                auftraege.push_back(post.Wert.value<TExportAuftrag>());
        }
        return auftraege;
    }
};

// ---- Shared tables ----------------------------------------------------------------------------

TEST_F(Spielbetrieb, EinBeendetesKOSpielGibtSeinenTischDenAnderenDisziplinen)
{
    // A knock-out discipline (6 teams, third place played) and a Swiss one share three tables.
    TDisziplin* ko = NachVorrunde(0, QStringLiteral("OD"), TDisziplin::SystemSingleKO, 6);
    TDisziplin* schweiz = Disziplin(1, QStringLiteral("OE"), TDisziplin::SystemSchweizer);
    schweiz->SetMaxRunden(3);
    Teams(10);
    Tische(3, {0, 1});

    ko->StarteProfiKO(1, 0, 6, true);
    ko->StarteSpiele(QStringLiteral("OD: KO"), true);
    schweiz->ErstelleErsteRunde();
    ErwarteKeinenLeerenTisch(QStringLiteral("dem Start"));
    TKORunde* bracket = ko->ProfiKO();
    ASSERT_NE(bracket, nullptr);

    // Each knock-out result whose table the bracket cannot use: that table now holds a match of
    // the Swiss discipline.
    int weitergegeben = 0;
    const int gespielt = SpieleAusMitTischen([&](const TSpiel* aSpiel, const TTisch* aTisch) {
        if (!aSpiel->IsKOSpiel() || !aTisch || !aTisch->Spiel())
            return;
        if (aTisch->Spiel()->DisziplinID() == schweiz->ID())
            ++weitergegeben;
    });

    EXPECT_GT(weitergegeben, 0);
    EXPECT_EQ(gespielt, 6 + 15);
    EXPECT_TRUE(bracket->Beendet());
    EXPECT_TRUE(ko->Beendet());
    ASSERT_EQ(schweiz->Vorrunden().size(), 3u);
    for (const auto& [nummer, runde] : schweiz->Vorrunden())
        EXPECT_TRUE(runde->Beendet()) << nummer;
    for (const auto& tisch : FDaten->TischListe())
        EXPECT_FALSE(tisch->Belegt()) << tisch->Tischnummer();
}

// ---- Double knock-out placings ----------------------------------------------------------------

struct TFeldFall {
    int Teams;
    bool MitVorrunde;
};

void PrintTo(const TFeldFall& aFall, std::ostream* aAusgabe)
{
    *aAusgabe << aFall.Teams << (aFall.MitVorrunde ? " nach Vorrunde" : " direkt");
}

class DoppelKOPlatzierungen : public Spielbetrieb, public ::testing::WithParamInterface<TFeldFall>
{
};

TEST_P(DoppelKOPlatzierungen, JedesTeamHatAmEndeGenauEinenPlatz)
{
    const TFeldFall fall = GetParam();
    TDisziplin* disziplin =
        NachVorrunde(0, QStringLiteral("OD"),
                     fall.MitVorrunde ? TDisziplin::SystemSchweizer : TDisziplin::SystemDoppelKO, fall.Teams);
    Tische(3);
    disziplin->StarteProfiKO(1, 1, fall.Teams, false);
    ASSERT_NE(disziplin->ProfiKO(), nullptr);
    disziplin->StarteSpiele(QStringLiteral("OD: KO"), true);
    SpieleAusMitTischen();
    ASSERT_TRUE(disziplin->ProfiKO()->Beendet());

    std::vector<int> plaetze;
    for (const TTeam* team : disziplin->EndPlatzierungen()) {
        EXPECT_EQ(team->EndPlatzierungMin(), team->EndPlatzierungMax()) << "Team " << team->TeamID();
        plaetze.push_back(team->EndPlatzierungMin());
    }
    ASSERT_EQ(plaetze.size(), static_cast<std::size_t>(fall.Teams));
    // The list is sorted by placing. After preliminaries every placing is given once; a bracket
    // started as knock-out places the teams of one round together (1, 2, 3, 4, 5, 5, 7, 7 ...).
    for (std::size_t i = 0; i < plaetze.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        if (fall.MitVorrunde || i == 0 || plaetze[i] != plaetze[i - 1]) {
            EXPECT_EQ(plaetze[i], position) << "Position " << position;
        }
    }
}

std::vector<TFeldFall> Feldgroessen()
{
    std::vector<TFeldFall> faelle;
    for (int teams = 5; teams <= 32; ++teams) {
        faelle.push_back({teams, true});
        faelle.push_back({teams, false});
    }
    return faelle;
}

INSTANTIATE_TEST_SUITE_P(Felder, DoppelKOPlatzierungen, ::testing::ValuesIn(Feldgroessen()));

// ---- Final placings after each result ---------------------------------------------------------

struct TBracketFall {
    int Teams;
    bool DoppelKO;
    bool MitVorrunde;
};

void PrintTo(const TBracketFall& aFall, std::ostream* aAusgabe)
{
    *aAusgabe << aFall.Teams << (aFall.DoppelKO ? " doppel" : " einfach")
              << (aFall.MitVorrunde ? " nach Vorrunde" : " direkt");
}

class EndplatzierungenNachJedemErgebnis : public Spielbetrieb, public ::testing::WithParamInterface<TBracketFall>
{
};

TEST_P(EndplatzierungenNachJedemErgebnis, WieUeberDasGanzeBracketBerechnet)
{
    // A result recomputes only the levels it touched; after every result of a played bracket
    // each team's range is the one a computation over the whole bracket gives.
    const TBracketFall fall = GetParam();
    const int system = fall.DoppelKO ? TDisziplin::SystemDoppelKO : TDisziplin::SystemSingleKO;
    TDisziplin* disziplin =
        NachVorrunde(0, QStringLiteral("OD"), fall.MitVorrunde ? TDisziplin::SystemSchweizer : system, fall.Teams);
    Tische(4);
    disziplin->StarteProfiKO(1, fall.DoppelKO ? 1 : 0, fall.Teams, true);
    ASSERT_NE(disziplin->ProfiKO(), nullptr);
    disziplin->StarteSpiele(QStringLiteral("OD: KO"), true);
    const std::vector<TTeam*> teams = disziplin->Teams();
    int verglichen = 0;
    SpieleAusMitTischen([&](const TSpiel* aSpiel, const TTisch*) {
        if (!aSpiel->IsKOSpiel())
            return;
        std::vector<std::pair<int, int>> laufend;
        for (const TTeam* team : teams)
            laufend.emplace_back(team->EndPlatzierungMin(), team->EndPlatzierungMax());
        const std::vector<TTeam*> liste = disziplin->EndPlatzierungen();
        disziplin->ErstelleEndPlatzierungen();
        for (std::size_t i = 0; i < teams.size(); ++i) {
            EXPECT_EQ(laufend[i], std::make_pair(teams[i]->EndPlatzierungMin(), teams[i]->EndPlatzierungMax()))
                << "Team " << i + 1 << " nach " << aSpiel->Bezeichnung().toStdString();
        }
        // The list kept in order step by step ranks as the sorted one (ties may swap).
        ASSERT_EQ(liste.size(), disziplin->EndPlatzierungen().size());
        for (std::size_t i = 0; i < liste.size(); ++i)
            EXPECT_EQ(liste[i]->EndPlatzierungMin(), disziplin->EndPlatzierungen()[i]->EndPlatzierungMin()) << i;
        ++verglichen;
    });
    EXPECT_GT(verglichen, 0);
    EXPECT_TRUE(disziplin->ProfiKO()->Beendet());
}

std::vector<TBracketFall> Brackets()
{
    std::vector<TBracketFall> faelle;
    for (const int teams : {3, 5, 8, 11, 16, 21, 32, 45}) {
        for (const bool doppel : {false, true}) {
            for (const bool vorrunde : {false, true})
                faelle.push_back({teams, doppel, vorrunde});
        }
    }
    return faelle;
}

INSTANTIATE_TEST_SUITE_P(Brackets, EndplatzierungenNachJedemErgebnis, ::testing::ValuesIn(Brackets()));

// ---- Putting a match back ---------------------------------------------------------------------

class ZurueckstellenHinterGesperrtem : public Spielbetrieb, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ZurueckstellenHinterGesperrtem, EinAnderesStartbaresSpielBekommtDenTisch)
{
    // Eight teams on two tables: two matches run, two wait; the team of the first waiting match
    // is blocked when the running match is put back.
    const bool koRunde = GetParam();
    TDisziplin* disziplin = nullptr;
    std::vector<TSpiel*>* offen = nullptr;
    if (koRunde) {
        disziplin = NachVorrunde(0, QStringLiteral("OD"), TDisziplin::SystemSingleKO, 8);
        Tische(2);
        disziplin->StarteProfiKO(1, 0, 8, false);
        disziplin->StarteSpiele(QStringLiteral("OD: KO"), true);
        offen = &disziplin->ProfiKO()->SpieleOffen();
    } else {
        disziplin = Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
        disziplin->SetMaxRunden(2);
        Teams(8);
        Tische(2);
        disziplin->ErstelleErsteRunde();
        offen = &disziplin->AktRunde()->SpieleOffen();
    }
    ASSERT_EQ(offen->size(), 2u);
    TSpiel* gesperrt = offen->at(0);
    TSpiel* wartend = offen->at(1);
    TTeam* team = gesperrt->Team1();
    FController->TeamSperren(team, gesperrt, true);
    TSpiel* zurueck = LaufendeSpiele().front();
    TTisch* tisch = zurueck->Tisch();

    FController->SpielZurueckstellen(zurueck, true);

    EXPECT_EQ(tisch->Spiel(), wartend);
    EXPECT_FALSE(zurueck->Gestartet());
    EXPECT_FALSE(zurueck->Gesperrt());
    EXPECT_EQ(*offen, (std::vector<TSpiel*>{gesperrt, zurueck}));

    // Released again, the tournament plays to its end.
    FController->TeamSperren(team, gesperrt, false);
    SpieleAusMitTischen();
    if (koRunde) {
        EXPECT_TRUE(disziplin->Beendet());
    } else {
        ASSERT_EQ(disziplin->Vorrunden().size(), 2u);
        for (const auto& [nummer, runde] : disziplin->Vorrunden())
            EXPECT_TRUE(runde->Beendet()) << nummer;
    }
}

INSTANTIATE_TEST_SUITE_P(RundeOderKO, ZurueckstellenHinterGesperrtem, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& aInfo) {
                             return aInfo.param ? "KORunde" : "Vorrunde";
                         });

// ---- Interim lists ----------------------------------------------------------------------------

TEST_F(Spielbetrieb, ZwischenergebnisBeiVorzeitigGelosterRundeInXMLUndPDF)
{
    // Sixteen teams on four tables with early drawing: the next round runs before a round ends.
    Turnier().SetErgebnisVerz();
    TDisziplin* disziplin = Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
    disziplin->SetMaxRunden(4);
    disziplin->SetVorzeitigesLosen(true);
    const std::vector<TTeam*> teams = Teams(16);
    // Distinct numbers: the continuous pairing tells former opponents apart by them.
    for (std::size_t i = 0; i < teams.size(); ++i)
        teams[i]->SetTeamnr(static_cast<int>(i) + 1);
    Tische(4);
    disziplin->ErstelleErsteRunde();
    SpieleAusMitTischen();

    const std::vector<TExportAuftrag> xml = Exporte(NachrichtVorrundeExport);
    const std::vector<TExportAuftrag> pdf = Exporte(NachrichtVorrundePDF);
    ASSERT_EQ(xml.size(), 4u);
    ASSERT_EQ(pdf.size(), 4u);
    QTemporaryDir ordner;
    int zwischen = 0;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(xml[i].Dateien.size(), 1) << xml[i].Fehler.toStdString();
        ASSERT_EQ(pdf[i].Dateien.size(), 1) << pdf[i].Fehler.toStdString();
        pugi::xml_document dokument;
        const QByteArray& text = xml[i].Dateien.first().Inhalt;
        ASSERT_TRUE(dokument.load_buffer(text.constData(), static_cast<std::size_t>(text.size())));
        const bool xmlZwischen =
            QString::fromUtf8(dokument.child("sport").child("disziplin").attribute("zwischenergebnis").value())
            == QStringLiteral("-1");
        const auto seiten = PDFTextSeiten(pdf[i].Dateien.first().Inhalt, ordner.path());
        if (!seiten)
            GTEST_SKIP() << "pdftotext fehlt";
        const QString titel = (xmlZwischen ? QStringLiteral("Zwischenergebnis") : QStringLiteral("Endergebnis"))
                              + QStringLiteral(" Offenes Doppel (Vorrunde)");
        EXPECT_TRUE(seiten->first().contains(titel)) << seiten->first().toStdString();
        zwischen += xmlZwischen ? 1 : 0;
    }
    // Rounds 1 to 3 end while the next one runs; the last round ends the preliminaries.
    EXPECT_EQ(zwischen, 3);
}

} // namespace
