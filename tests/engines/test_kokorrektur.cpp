// Corrections of finished knock-out results as the discipline view makes them through the match
// controller: a changed winner rearranges the follow-up matches and swaps the placings by the
// bracket's rules, with actions 117 and 125, journal lines and the round's result file; a
// restart keeps or drops the old sets and lets the bracket start again.

#include <QDir>
#include <QFileInfo>

#include "engines/frameaktionen.h"
#include "engines/tdisziplin.h"
#include "korundefixture.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/tturnier.h"

namespace {

// Plays knock-out rounds up to a chosen point, corrects or restarts a finished match through the
// controller, then checks teams, placings, match lists and posted messages. Placings and slots are
// read before the correction, because the correction itself overwrites them. Message checks work
// the same way: a test remembers the size of the bus's post list and afterwards looks only at what
// came behind it. Refusals are tested too, and they must leave the result and the messages
// untouched. The last test covers the frame's menu and quick-result rules, which depend on the
// state of the match.
class KOKorrekturTest : public KORundeTest
{
protected:
    void SetUp() override
    {
        KORundeTest::SetUp();
        // The tests compare the action messages meant for the database worker, so database mode
        // has to be on before a round starts.
        FDaten->SetMitDatenbank(true);
        FDisziplin->SetBezeichnung(QStringLiteral("OD"));
        Turnier().SetName(QStringLiteral("Cup"));
        Turnier().SetErgebnisVerz();
    }

    // Starts aSpiel without a table: it runs.
    void Starten(TKORunde* aRunde, TSpiel* aSpiel)
    {
        // A failed ASSERT leaves only this helper, not the calling test. The match is then still
        // in the open list, and the caller goes on with it unstarted.
        ASSERT_TRUE(FController->EndrundenSpielStarten(aSpiel, nullptr, aRunde));
        // The list move is done by hand here, so the round looks as it does during play: a running
        // match stands in the current list and no longer in the open one.
        std::erase(aRunde->SpieleOffen(), aSpiel);
        aRunde->SpieleAktuell().push_back(aSpiel);
    }

    // Compares pointers, so it finds this very match and not another one with the same teams.
    static bool Enthaelt(const std::vector<TSpiel*>& aListe, const TSpiel* aSpiel)
    {
        return std::find(aListe.begin(), aListe.end(), aSpiel) != aListe.end();
    }

    // The status types of the journal lines posted since aAb.
    QList<int> Statustypen(std::size_t aAb = 0) const
    {
        QList<int> typen;
        for (std::size_t i = aAb; i < FBus.Posts.size(); ++i) {
            const auto& p = FBus.Posts[i];
            if (p.Task == WorkerTaskStatus && p.Nachricht == NachrichtStatuszeile)
                typen.append(p.Wert.toString().section(QStringLiteral("###"), 1, 1).toInt());
        }
        return typen;
    }

    // Aktionen() covers the whole test, so the database actions posted before aAb are counted and
    // that many codes are cut from the front. With ten earlier posts, three of them database
    // actions, the first three codes go. Of vorher only the size matters. aAb must be an earlier
    // size of FBus.Posts, as the loop indexes up to it unchecked.
    std::vector<int> AktionenAb(std::size_t aAb) const
    {
        std::vector<int> alle = Aktionen();
        std::vector<int> vorher;
        for (std::size_t i = 0; i < aAb; ++i) {
            const auto& p = FBus.Posts[i];
            if (p.Task == WorkerTaskDatenbank && p.Nachricht == NachrichtDatenbankAktion)
                vorher.push_back(0);
        }
        return {alle.begin() + static_cast<std::ptrdiff_t>(vorher.size()), alle.end()};
    }

    // One set with number 1: Satz(5, 2) is a match of a single set that ended 5:2.
    static TSaetze Satz(int a, int b) { return TSaetze{{1, {a, b}}}; }
};

// ---- Change of a finished result ---------------------------------------------------------------

TEST_F(KOKorrekturTest, EinfachesKOGeaenderterSiegerRueckt)
{
    TKORunde* runde = Starte<TSingleKO>(8, 1, true);
    TSpiel* viertel = runde->GetRunde(0)[1]; // seeds 5 and 4
    TSpiel* nachbar = runde->GetRunde(0)[0]; // seeds 1 and 8
    TSpiel* halb = runde->GetRunde(1)[0];
    TTeam* fuenf = viertel->Team1();
    TTeam* vier = viertel->Team2();
    ASSERT_TRUE(Spiele(runde, viertel, 2));
    ASSERT_TRUE(Spiele(runde, nachbar, 1));
    Starten(runde, halb); // 1 against 4 runs
    // The second match of round 0 feeds the second slot of the first semi-final, which is where
    // the correction has to exchange the team.
    ASSERT_EQ(halb->Team2(), vier);
    const int platzVier = vier->Platzierung();
    const int platzFuenf = fuenf->Platzierung();
    ASSERT_TRUE(fuenf->Ausgeschieden());
    // Taken after all preparation, so the messages of the two played matches and the started
    // semi-final don't count.
    const std::size_t ab = FBus.Posts.size();

    ASSERT_TRUE(FController->EndrundenErgebnisAendern(viertel, 1, Satz(5, 2), QStringLiteral("OD: Ergebnis geändert")));

    // The new winner stands where the old one stood; the running semi-final waits again.
    EXPECT_EQ(halb->Team2(), fuenf);
    // The neighbour's winner comes from another match and must keep its slot.
    EXPECT_EQ(halb->Team1(), nachbar->Team1());
    EXPECT_FALSE(halb->Gestartet());
    // Either list will do; the match must only not drop out of both, or it could no longer be
    // played.
    EXPECT_TRUE(Enthaelt(runde->SpieleOffen(), halb) || Enthaelt(runde->SpieleAktuell(), halb));
    EXPECT_EQ(viertel->Gewinner(), 1);
    EXPECT_EQ(viertel->Saetze(), Satz(5, 2));
    EXPECT_TRUE(viertel->Beendet());
    // The placings swap.
    EXPECT_EQ(fuenf->Platzierung(), platzVier);
    EXPECT_EQ(vier->Platzierung(), platzFuenf);
    EXPECT_FALSE(fuenf->Ausgeschieden());
    EXPECT_TRUE(vier->Ausgeschieden());
    const auto& liste = runde->Platzierungen();
    // The round's own list must follow the teams' placings: the new loser enters as a
    // quarter-final loser, place 5 of 8, and the entry of the new winner disappears.
    EXPECT_TRUE(std::any_of(liste.begin(), liste.end(), [&](const auto& e) { return e.Team == vier && e.Platz == 5; }));
    EXPECT_TRUE(std::none_of(liste.begin(), liste.end(), [&](const auto& e) { return e.Team == fuenf; }));
    // Put back, then the change; the semi-final may start again at once.
    const std::vector<int> aktionen = AktionenAb(ab);
    // Guards the two index accesses below; further actions may follow them.
    ASSERT_GE(aktionen.size(), 2u);
    EXPECT_EQ(aktionen[0], AKTION_SPIEL_ZURUECKSTELLEN);
    EXPECT_EQ(aktionen[1], AKTION_ERGEBNIS_AENDERN);
    EXPECT_TRUE(Statustypen(ab).contains(STATUS_ERGEBNIS_GEAENDERT));
}

TEST_F(KOKorrekturTest, GleicherSiegerAendertNurDieSaetze)
{
    TKORunde* runde = Starte<TSingleKO>(4, 1, false);
    TSpiel* spiel = runde->GetRunde(0)[0];
    ASSERT_TRUE(Spiele(runde, spiel, 1));
    TSpiel* finale = runde->GetRunde(1)[0];
    TTeam* sieger = spiel->Team1();
    const int platz = sieger->Platzierung();
    const std::size_t ab = FBus.Posts.size();

    ASSERT_TRUE(FController->EndrundenErgebnisAendern(spiel, 1, Satz(7, 6), QString()));
    EXPECT_EQ(spiel->Saetze(), Satz(7, 6));
    EXPECT_EQ(finale->Team1(), sieger);
    EXPECT_EQ(sieger->Platzierung(), platz);
    // The whole list is compared, so one additional action, such as putting a follow-up match
    // back, would fail the test.
    EXPECT_EQ(AktionenAb(ab), std::vector<int>{AKTION_ERGEBNIS_AENDERN});
}

TEST_F(KOKorrekturTest, AbgelehnteAenderungen)
{
    TKORunde* runde = Starte<TSingleKO>(4, 1, false);
    TSpiel* spiel = runde->GetRunde(0)[0];
    TSpiel* anderes = runde->GetRunde(0)[1];
    // Not finished yet, and a draw, are refused.
    EXPECT_FALSE(FController->EndrundenErgebnisAendern(spiel, 1, Satz(5, 0), QString()));
    ASSERT_TRUE(Spiele(runde, spiel, 1));
    // Winner 0 stands for the draw; the match is finished by now, so only the draw can be the
    // reason for the refusal.
    EXPECT_FALSE(FController->EndrundenErgebnisAendern(spiel, 0, Satz(5, 5), QString()));
    // Once the final is decided, neither change nor restart is possible.
    ASSERT_TRUE(Spiele(runde, anderes, 1));
    ASSERT_TRUE(Spiele(runde, runde->GetRunde(1)[0], 1));
    const std::size_t ab = FBus.Posts.size();
    EXPECT_FALSE(FController->EndrundenErgebnisAendern(spiel, 2, Satz(0, 5), QString()));
    EXPECT_FALSE(FController->EndrundenSpielNeuStarten(spiel, true, QString()));
    EXPECT_EQ(spiel->Gewinner(), 1);
    // A refused call must not post a database action either.
    EXPECT_TRUE(AktionenAb(ab).empty());
    EXPECT_EQ(frameaktionen::KOMenue(spiel), frameaktionen::TKOMenue::NichtMoeglich);
}

TEST_F(KOKorrekturTest, GeaendertesFinaleSchreibtDieErgebnisdatei)
{
    TKORunde* runde = Starte<TSingleKO>(4, 1, false);
    SpieleAus(runde);
    TSpiel* finale = runde->GetRunde(1)[0];
    ASSERT_TRUE(runde->Beendet());
    TTeam* erster = finale->Team1();
    TTeam* zweiter = finale->Team2();
    // Makes sure team 1 won, so that winner 2 below really is a change.
    ASSERT_EQ(erster->Platzierung(), 1);
    const QDir ordner(Turnier().ErgebnisVerz());
    // Playing out the round may already have written files. With the folder emptied, an XML file
    // found at the end must come from the correction.
    for (const QString& datei : ordner.entryList(QDir::Files))
        QFile::remove(ordner.filePath(datei));

    ASSERT_TRUE(FController->EndrundenErgebnisAendern(finale, 2, Satz(2, 5), QStringLiteral("OD: Ergebnis geändert")));
    EXPECT_EQ(zweiter->Platzierung(), 1);
    EXPECT_EQ(erster->Platzierung(), 2);
    EXPECT_TRUE(runde->Beendet());
    EXPECT_FALSE(QDir(Turnier().ErgebnisVerz()).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
}

TEST_F(KOKorrekturTest, DoppelKONeuerVerliererInDerVerliererrunde)
{
    TKORunde* runde = Starte<TDoubleKO>(8, 1, false);
    // The losers' rounds have lower numbers than NrErsteRunde(), so index 0 would not be the first
    // round of the winners' side.
    TSpiel* spiel = runde->GetRunde(runde->NrErsteRunde())[0];
    ASSERT_TRUE(Spiele(runde, spiel, 1));
    TTeam* alterSieger = spiel->Team1();
    TTeam* alterVerlierer = spiel->Team2();
    TSpiel* folgeV = spiel->SpielVerlierer();
    TSpiel* folgeG = spiel->SpielGewinner();
    ASSERT_NE(folgeV, nullptr);
    ASSERT_NE(folgeG, nullptr);
    // The slots are noted while the old teams still stand in them. Afterwards the two teams must
    // have changed places, each in the other's slot.
    const int slotV = folgeV->Team1() == alterVerlierer ? 1 : 2;
    const int slotG = folgeG->Team1() == alterSieger ? 1 : 2;
    const int platzSieger = alterSieger->Platzierung();
    const int platzVerlierer = alterVerlierer->Platzierung();
    ASSERT_TRUE(alterVerlierer->Verliererrunde());

    ASSERT_TRUE(FController->EndrundenErgebnisAendern(spiel, 2, Satz(3, 5), QString()));
    EXPECT_EQ(slotG == 1 ? folgeG->Team1() : folgeG->Team2(), alterVerlierer);
    EXPECT_EQ(slotV == 1 ? folgeV->Team1() : folgeV->Team2(), alterSieger);
    EXPECT_EQ(alterVerlierer->Platzierung(), platzSieger);
    EXPECT_EQ(alterSieger->Platzierung(), platzVerlierer);
    // The losers' round flag has to move along with the teams, not just their slots.
    EXPECT_TRUE(alterSieger->Verliererrunde());
    EXPECT_FALSE(alterVerlierer->Verliererrunde());
}

// ---- Restart -----------------------------------------------------------------------------------

TEST_F(KOKorrekturTest, NeustartBehaeltDieSaetzeAufWunsch)
{
    TKORunde* runde = Starte<TSingleKO>(8, 1, true);
    TSpiel* viertel = runde->GetRunde(0)[1];
    TSpiel* nachbar = runde->GetRunde(0)[0];
    TSpiel* halb = runde->GetRunde(1)[0];
    // Gives the match known sets before it is finished, so that the restart has something
    // recognisable to keep.
    viertel->SetSaetze(Satz(5, 3));
    ASSERT_TRUE(Spiele(runde, viertel, 1));
    ASSERT_TRUE(Spiele(runde, nachbar, 1));
    Starten(runde, halb);
    const std::size_t ab = FBus.Posts.size();

    ASSERT_TRUE(FController->EndrundenSpielNeuStarten(viertel, true, QStringLiteral("OD: neu gestartet")));
    EXPECT_EQ(viertel->Saetze(), Satz(5, 3)) << "kept as an intermediate result";
    // -1 means that no winner is set, unlike the 0 used for a draw.
    EXPECT_EQ(viertel->Gewinner(), -1);
    EXPECT_FALSE(viertel->Beendet());
    // A restart empties the slot, while a changed winner fills it with the other team.
    EXPECT_EQ(halb->Team2(), nullptr);
    // Two rounds before the final: both teams are back at the quarter-final placing.
    for (TTeam* team : {viertel->Team1(), viertel->Team2()})
        EXPECT_EQ(team->Platzierung(), 5);
    const std::vector<int> aktionen = AktionenAb(ab);
    ASSERT_GE(aktionen.size(), 2u);
    // The running semi-final has lost a team, so it is put back before the restart itself is
    // reported.
    EXPECT_EQ(aktionen[0], AKTION_SPIEL_ZURUECKSTELLEN);
    EXPECT_EQ(aktionen[1], AKTION_SPIEL_NEU_STARTEN);

    // Without keeping, the sets are gone.
    ASSERT_TRUE(Spiele(runde, viertel, 2));
    ASSERT_TRUE(FController->EndrundenSpielNeuStarten(viertel, false, QString()));
    EXPECT_TRUE(viertel->Saetze().empty());
}

TEST_F(KOKorrekturTest, NeustartDesFinalesUndDerVerliererseite)
{
    TKORunde* einfach = Starte<TSingleKO>(4, 1, false);
    SpieleAus(einfach);
    TSpiel* finale = einfach->GetRunde(1)[0];
    ASSERT_TRUE(FController->EndrundenSpielNeuStarten(finale, false, QString()));
    // Both finalists fall back to place 2, which is certain for them before the final is decided.
    EXPECT_EQ(finale->Team1()->Platzierung(), 2);
    EXPECT_EQ(finale->Team2()->Platzierung(), 2);
    EXPECT_FALSE(finale->Team1()->Ausgeschieden());
    EXPECT_FALSE(finale->Team2()->Ausgeschieden());
    EXPECT_FALSE(einfach->Beendet());

    // A losers' match of a double knock-out: its loser is back in the bracket.
    TKORunde* doppel = Starte<TDoubleKO>(8, 1, false, TKORunde::Amateur);
    TSpiel* verliererspiel = nullptr;
    // Plays open matches in order until one of the losers' side is finished. Each played match has
    // to leave the open list, or the loop would not end; if the list runs dry first, the ASSERT
    // below stops the test.
    while (!verliererspiel && !doppel->SpieleOffen().empty()) {
        TSpiel* spiel = doppel->SpieleOffen().front();
        ASSERT_TRUE(Spiele(doppel, spiel, FavoritGewinnt(*spiel)));
        if (spiel->Rundennummer() < doppel->NrErsteRunde())
            verliererspiel = spiel;
    }
    ASSERT_NE(verliererspiel, nullptr);
    TTeam* verlierer = verliererspiel->Gewinner() == 1 ? verliererspiel->Team2() : verliererspiel->Team1();
    // The loser must be out beforehand, otherwise the check after the restart would prove nothing.
    ASSERT_TRUE(verlierer->Ausgeschieden());
    ASSERT_TRUE(FController->EndrundenSpielNeuStarten(verliererspiel, false, QString()));
    EXPECT_FALSE(verlierer->Ausgeschieden());
}

// ---- Rules of the frame ------------------------------------------------------------------------

TEST_F(KOKorrekturTest, PopupRegelUndSchnellergebnis)
{
    // Three teams in a bracket of four leave one bye, and it goes to seed 1.
    TKORunde* runde = Starte<TSingleKO>(3, 1, false);
    // Seed 1 meets the bye: nothing to offer.
    TSpiel* freilos = runde->GetRunde(0)[0];
    ASSERT_TRUE(freilos->IsFreilosSpiel());
    EXPECT_EQ(frameaktionen::KOMenue(freilos), frameaktionen::TKOMenue::Verborgen);
    EXPECT_EQ(frameaktionen::KOMenue(nullptr), frameaktionen::TKOMenue::Verborgen);
    TSpiel* spiel = runde->GetRunde(0)[1];
    // An unplayed match has no result to correct, so the entry is shown as not possible instead of
    // hidden.
    EXPECT_EQ(frameaktionen::KOMenue(spiel), frameaktionen::TKOMenue::NichtMoeglich);
    // Nameless teams share a name: the cell's slot decides.
    EXPECT_EQ(frameaktionen::SchnellGewinner(*spiel, spiel->Team2()->Teamname(), 2), 2);
    EXPECT_EQ(frameaktionen::SchnellGewinner(*spiel, spiel->Team1()->Teamname(), 1), 1);
    // A name that fits neither team gives 0, even though the slot is valid: the slot alone doesn't
    // make a winner.
    EXPECT_EQ(frameaktionen::SchnellGewinner(*spiel, QStringLiteral("Umbenannt"), 2), 0);
    ASSERT_TRUE(Spiele(runde, spiel, 2));
    // The match is finished and the final still undecided, so a correction is offered.
    EXPECT_EQ(frameaktionen::KOMenue(spiel), frameaktionen::TKOMenue::Moeglich);
}

} // namespace
