// The director's actions in a discipline frame on real widgets: the team popup and the grid
// ticks with their journal lines, player replacement, top seeds with the keypad, late
// registration, the team list byte for byte, result files and upload, warning times, the
// statistics button, and the knock-out corrections through the bracket popup and double-click;
// each also on a multi-user client, where only marking is left.

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include "engines/frameaktionen.h"
#include "engines/tsingleko.h"
#include "framefixture.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/tstatuszeile.h"
#include "utility/codepage.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// Adds to the base fixture a recording result dialog, a tournament file in the temporary folder,
// and helpers that turn cells and plan positions into real mouse events. A test builds its
// discipline with Disziplin() and Teams(), creates the frame with Frame(), acts on widgets or
// calls the frame's handlers directly, and then reads the outcome from the model, from FBus.Posts,
// from FProtokoll and from the existence of the tournament file.
class FrameAktionenTest : public FrameTest
{
protected:
    void SetUp() override
    {
        // The lines below work on FDaten of the base fixture, so the base set-up goes first.
        FrameTest::SetUp();
        FDaten->SetErgebnisDialoge(&FDialoge);
        // TurnierdateiGeschrieben() looks for exactly this path, which is how the tests notice
        // that an action saved the tournament.
        FDaten->SetXMLDatei(QDir(FOrdner.path()).filePath(QStringLiteral("turnier.xml")));
    }
    void TearDown() override
    {
        // FDaten was given a plain pointer to FDialoge, a member of this derived class that is
        // destroyed before the base part. The pointer is taken back first, so the base tear-down
        // cannot reach the dialogs any more.
        FDaten->SetErgebnisDialoge(nullptr);
        FrameTest::TearDown();
    }

    // findChild returns nullptr for an unknown object name, and nothing is reported here, unlike
    // in Eintrag().
    QWidget* Seite(const char* aName) const { return FFrame->findChild<QWidget*>(QString::fromLatin1(aName)); }
    void ZeigeSeite(const char* aName) const { FFrame->PageControl()->setCurrentWidget(Seite(aName)); }
    // EXPECT_NE does not end the test: an unknown name is reported by name, and nullptr still goes
    // back to the caller, many of whom use it at once.
    QAction* Eintrag(QMenu* aMenue, const char* aName) const
    {
        QAction* eintrag = aMenue->findChild<QAction*>(QString::fromLatin1(aName));
        EXPECT_NE(eintrag, nullptr) << aName;
        return eintrag;
    }
    // A left click on the cell (aZeile, aSpalte) of a grid.
    void Klick(QTableView& aGrid, int aZeile, int aSpalte) const
    {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table view itself. Row and column count from 0, and the cell has to lie in the visible
        // part of the grid.
        const QRect zelle = aGrid.visualRect(aGrid.model()->index(aZeile, aSpalte));
        QTest::mouseClick(aGrid.viewport(), Qt::LeftButton, {}, zelle.center());
    }
    // The context menu of a grid at the cell (aZeile, aSpalte), as a right click opens it.
    void Kontextmenue(QAbstractItemView& aGrid, int aZeile, int aSpalte) const
    {
        const QPoint punkt = aGrid.visualRect(aGrid.model()->index(aZeile, aSpalte)).center();
        QContextMenuEvent ereignis(QContextMenuEvent::Mouse, punkt, aGrid.viewport()->mapToGlobal(punkt));
        // sendEvent returns only after the handlers have run, so a test can check the menu and its
        // entries on the next line.
        QApplication::sendEvent(aGrid.viewport(), &ereignis);
    }
    // An open popup menu takes mouse and keyboard input, so the tests close it before they click
    // on a grid again.
    void SchliesseMenues() const
    {
        FFrame->PopupMenuTeam()->hide();
        FFrame->PopupMenuKORunde()->hide();
    }
    // The status types of the posted journal lines, in posting order and with repeats. The value
    // is a text with fields parted by "###", and the second field is the type: "0###13###DBT"
    // yields 13. Posts for other tasks or with other messages are skipped.
    QList<int> Statustypen() const
    {
        QList<int> typen;
        for (const auto& p : FBus.Posts) {
            if (p.Task == WorkerTaskStatus && p.Nachricht == NachrichtStatuszeile)
                typen.append(p.Wert.toString().section(QStringLiteral("###"), 1, 1).toInt());
        }
        return typen;
    }
    // The action numbers of the posted database actions, in posting order. Posts from the set-up
    // count too, so a test that wants only the effect of one step clears FBus.Posts before it.
    std::vector<int> Datenbankaktionen() const
    {
        std::vector<int> aktionen;
        for (const auto& p : FBus.Posts) {
            if (p.Task == WorkerTaskDatenbank && p.Nachricht == NachrichtDatenbankAktion)
                aktionen.push_back(p.Wert.value<TDatenbankAktion>().Aktion());
        }
        return aktionen;
    }
    // Task and message must both match, as the same bus carries the posts for status, database and
    // upload.
    int Posts(const QString& aTask, int aNachricht) const
    {
        return static_cast<int>(std::count_if(FBus.Posts.begin(), FBus.Posts.end(), [&](const auto& p) {
            return p.Task == aTask && p.Nachricht == aNachricht;
        }));
    }
    // Only the existence of the file is tested, so a second save cannot be told from the first
    // while the file is still there.
    bool TurnierdateiGeschrieben() const { return QFile::exists(FDaten->XMLDatei()); }
    void LoescheTurnierdatei() const { QFile::remove(FDaten->XMLDatei()); }

    // aTeams teams and aTische tables of discipline 0 (round system aSystem), started and past
    // its preliminaries.
    std::vector<TTeam*> NachDerVorrunde(int aSystem, int aTeams, int aTische = 0)
    {
        Disziplin(0, aSystem);
        std::vector<TTeam*> teams = Teams(aTeams);
        Tische(aTische);
        // Both flags are set by hand and no preliminary match is played, so the teams reach the
        // knock-out without results.
        FDisziplin->SetGestartet(true);
        FDisziplin->SetVorrundeBeendet(true);
        return teams;
    }
    // A single knock-out of the frame's teams on the professional level, drawn into its plan.
    TKORunde* StarteKO(const std::vector<TTeam*>& aTeams)
    {
        auto runde = std::make_unique<TSingleKO>();
        // The raw pointer is taken before the move. Afterwards the discipline owns the round, and
        // the pointer stays good for as long as the discipline keeps that round.
        TKORunde* zeiger = runde.get();
        FDisziplin->SetKORunde(TKORunde::Profi, std::move(runde));
        // Init does its work inside the expectation, so this line must not be dropped as a mere
        // check. It runs before ErstelleKORunde, which draws up the plan of the teams given here.
        EXPECT_TRUE(zeiger->Init(TKORunde::Profi, aTeams, 1, FDisziplin, true).has_value());
        zeiger->ErstelleKORunde();
        return zeiger;
    }
    // The plan index of slot aSlot of aSpiel.
    QModelIndex PlanIndex(const TKORunde& aRunde, const TSpiel& aSpiel, int aSlot) const
    {
        // Needs an existing frame, so Frame() has to be called before this helper is used. The row
        // depends on the height of the plan as well as on the match, hence the grid is asked for
        // PlanHoehe().
        const TKOPlanGrid& plan = *FFrame->KOGrid(TKORunde::Profi);
        // PlanZeile counts rows from 1 and the model from 0, so plan row 1 is model row 0. The
        // column is used as it comes.
        return plan.Modell().index(aRunde.PlanZeile(plan.PlanHoehe(), aSpiel, aSlot) - 1,
                                   TKORunde::PlanSpalte(aSpiel.Rundennummer()));
    }
    void KOKontextmenue(const TKORunde& aRunde, const TSpiel& aSpiel)
    {
        TKOPlanGrid& plan = *FFrame->KOGrid(TKORunde::Profi);
        const QModelIndex index = PlanIndex(aRunde, aSpiel, 1);
        // A cell outside the visible part would give a point outside the viewport, so the plan is
        // scrolled before the rectangle is taken.
        plan.scrollTo(index);
        Kontextmenue(plan, index.row(), index.column());
    }
    void KODoppelklick(const TKORunde& aRunde, const TSpiel& aSpiel, int aSlot)
    {
        TKOPlanGrid& plan = *FFrame->KOGrid(TKORunde::Profi);
        const QModelIndex index = PlanIndex(aRunde, aSpiel, aSlot);
        // Scrolled first for the same reason as in KOKontextmenue: the rectangle below is relative
        // to what the viewport shows.
        plan.scrollTo(index);
        const QPoint punkt = plan.visualRect(index).center();
        QTest::mouseDClick(plan.viewport(), Qt::LeftButton, {}, punkt);
    }

    // Stands in for the result dialogs and shares the protocol of the base fixture, which is
    // constructed before this member. A test sets Auswahl to the answer it wants: {true, 2}
    // confirms with team 2 as the winner.
    RecordingErgebnisPort FDialoge{QStringLiteral("Dialoge"), FProtokoll};
};

// ---- Team popup and grid -----------------------------------------------------------------------

TEST_F(FrameAktionenTest, TeamPopupZeigtAbreiseNurBeiGenugTeams)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    // One team short of the 16 with which the second half of the test unlocks departures, so both
    // sides of the limit are covered.
    std::vector<TTeam*> teams = Teams(15);
    FDisziplin->SetGestartet(true);
    TFrmDisziplin& frame = Frame();
    QTableView& grid = Grid("GridTeams");
    QAction* abgereist = Eintrag(frame.PopupMenuTeam(), "MenuItemTeamAbgereist");
    QAction* ersetze1 = Eintrag(frame.PopupMenuTeam(), "MenuItemSpieler1Ersetzen");
    QAction* ersetze2 = Eintrag(frame.PopupMenuTeam(), "MenuItemSpieler2Ersetzen");

    // 15 Swiss teams in their preliminaries: departures are locked, in the popup and the grid.
    Kontextmenue(grid, 1, 1);
    // The right click also makes the team under the mouse the current one, and the popup entries
    // act on that team: row 1 is teams[1].
    EXPECT_EQ(frame.AktTeam(), teams[1]);
    EXPECT_FALSE(abgereist->isVisible());
    EXPECT_TRUE(frame.PopupMenuTeam()->isVisible());
    EXPECT_EQ(ersetze1->text(), QStringLiteral("Ersetze ") + TSpieler::GetName(teams[1]->Spieler1(), true, false, false, false, false));
    EXPECT_TRUE(ersetze2->isVisible());
    SchliesseMenues();
    // The popup entry and the grid tick are locked separately, so the same departure is tried
    // through column 2 as well.
    Klick(grid, 1, 2);
    EXPECT_FALSE(teams[1]->Abgereist());
    EXPECT_TRUE(Statustypen().isEmpty());

    // With 16 teams the tick records the departure as a journal line only.
    Teams(1);
    frame.UpdateTeams();
    Kontextmenue(grid, 1, 1);
    EXPECT_TRUE(abgereist->isVisible());
    EXPECT_FALSE(abgereist->isChecked());
    SchliesseMenues();
    Klick(grid, 1, 2);
    EXPECT_TRUE(teams[1]->Abgereist());
    Klick(grid, 1, 2);
    EXPECT_FALSE(teams[1]->Abgereist());
    // Two clicks on the same cell give departure and then return, one journal line each and in
    // that order. The locked click further up has left none.
    EXPECT_EQ(Statustypen(), (QList<int>{STATUS_TEAM_ABGEREIST, STATUS_TEAM_ZURUECK}));
    EXPECT_TRUE(Datenbankaktionen().empty());

    // Marking through the popup goes through the match controller.
    Kontextmenue(grid, 2, 1);
    Eintrag(frame.PopupMenuTeam(), "MenuItemTeamMarkieren")->trigger();
    EXPECT_TRUE(teams[2]->Markiert());
}

TEST_F(FrameAktionenTest, AnmeldungUndBezahltImTeamGrid)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    std::vector<TTeam*> teams = Teams(3);
    Frame();
    QTableView& grid = Grid("GridTeams");
    // Before the start column 2 is the registration tick; in a started discipline the same column
    // is the departure tick. The teams of the fixture begin as registered, so the first click
    // takes the registration away.
    Klick(grid, 0, 2);
    EXPECT_FALSE(teams[0]->Angemeldet());
    Klick(grid, 0, 2);
    EXPECT_TRUE(teams[0]->Angemeldet());
    EXPECT_EQ(Statustypen(), (QList<int>{STATUS_TEAM_ABGEMELDET, STATUS_TEAM_ANGEMELDET}));
    // The raw text of the first post, checked once in full form: the second field, here 13, is
    // what Statustypen() reads.
    EXPECT_TRUE(FBus.Posts.front().Wert.toString().startsWith(QStringLiteral("0###13###DBT")));

    // A payment is kept in the tournament file at once, and journalled nowhere.
    ASSERT_FALSE(TurnierdateiGeschrieben());
    Klick(grid, 2, 3);
    EXPECT_TRUE(teams[2]->Bezahlt());
    EXPECT_TRUE(TurnierdateiGeschrieben());
    EXPECT_EQ(Statustypen().size(), 2);
}

TEST_F(FrameAktionenTest, SpielerErsetzenMitAktion130)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    std::vector<TTeam*> teams = Teams(2);
    FDaten->SetMitDatenbank(true);
    TSpieler* alt = teams[0]->Spieler2();
    // The old player is entered as a participant by hand, so that the check below can see him
    // leave the list.
    FDaten->Turnier()->AddTeilnehmer(alt->Spielernummer(), alt);
    TSpieler* neu = Spieler(QStringLiteral("N1"));
    TFrmDisziplin& frame = Frame();
    TSpieler* gefragt = nullptr;
    // The first of the two dialogs is the one for replacement and is asked with the player who
    // goes; the second, for late registration, stays empty because this test does not reach it.
    frame.SetTeamsDialoge({[&](TSpieler* aAlt, int /*aDiszi*/) {
                               gefragt = aAlt;
                               return neu;
                           },
                           {}});
    Kontextmenue(Grid("GridTeams"), 0, 1);
    Eintrag(frame.PopupMenuTeam(), "MenuItemSpieler2Ersetzen")->trigger();
    EXPECT_EQ(gefragt, alt);
    EXPECT_EQ(teams[0]->Spieler2(), neu);
    // The links are checked from both ends: the team names the new player, the new player knows
    // the team, and the old one has no team left.
    EXPECT_EQ(neu->GetTeam(0, false), teams[0]);
    EXPECT_EQ(alt->AnzahlTeams(), 0);
    const auto& teilnehmer = FDaten->Turnier()->Teilnehmer();
    EXPECT_TRUE(std::none_of(teilnehmer.begin(), teilnehmer.end(), [&](const auto& t) { return t.Spieler == alt; }));
    EXPECT_TRUE(std::any_of(teilnehmer.begin(), teilnehmer.end(), [&](const auto& t) { return t.Spieler == neu; }));
    // The vectors are compared whole, so a second database action for the same replacement would
    // fail the test.
    EXPECT_EQ(Datenbankaktionen(), std::vector<int>{AKTION_TEAM_AKTUALISIEREN});
    EXPECT_TRUE(Statustypen().isEmpty());
    EXPECT_TRUE(TurnierdateiGeschrieben());
}

// On a client the team popup only marks; ticks, replacement, late registration, result files and
// the upload do nothing there.
TEST_F(FrameAktionenTest, ClientMarkiertNurLokal)
{
    FDaten->Einstellungen().SetMultiuserServer(false);
    std::vector<TTeam*> teams = NachDerVorrunde(TDisziplin::SystemSchweizer, 16);
    TFrmDisziplin& frame = Frame();
    bool gefragt = false;
    // Both dialogs only raise the flag, so a single check at the end covers replacement and late
    // registration.
    frame.SetTeamsDialoge({[&](TSpieler*, int) {
                               gefragt = true;
                               return Spieler(QStringLiteral("X"));
                           },
                           [&](int) {
                               gefragt = true;
                               return std::unique_ptr<TTeam>();
                           }});
    // The upload worker is entered as running. Otherwise the bus would drop an upload by itself,
    // and the empty post list below would say nothing about the client.
    FBus.Gestartet.insert(QString(WorkerTaskUpload));
    Kontextmenue(Grid("GridTeams"), 0, 1);
    EXPECT_TRUE(frame.PopupMenuTeam()->isVisible());
    EXPECT_FALSE(Eintrag(frame.PopupMenuTeam(), "MenuItemTeamAbgereist")->isVisible());
    EXPECT_FALSE(Eintrag(frame.PopupMenuTeam(), "MenuItemSpieler1Ersetzen")->isVisible());
    Eintrag(frame.PopupMenuTeam(), "MenuItemTeamMarkieren")->trigger();
    EXPECT_TRUE(teams[0]->Markiert());
    // The hidden items do nothing even when triggered.
    Eintrag(frame.PopupMenuTeam(), "MenuItemTeamAbgereist")->trigger();
    Eintrag(frame.PopupMenuTeam(), "MenuItemSpieler1Ersetzen")->trigger();
    EXPECT_FALSE(teams[0]->Abgereist());
    // The handler is called directly with the cell in column 3, the paid tick, so the refusal is
    // shown to lie in the handler and not in the way a click gets there.
    frame.GridTeamsMouseDown(Grid("GridTeams").model()->index(0, 3));
    EXPECT_FALSE(teams[0]->Bezahlt());
    frame.BtnTeamNachmeldenClick();
    frame.BtnErgebnisUploadClick();
    frame.BtnErgebnisseErstellenClick();
    EXPECT_FALSE(gefragt);
    // Covers the marking above as well: on a client it changes the local team and posts nothing.
    EXPECT_TRUE(FBus.Posts.empty());
    EXPECT_FALSE(TurnierdateiGeschrieben());
    ZeigeSeite("TabSheetEinstellungen");
    // With the upload switched on, a server enables the button when the settings page is shown;
    // here it has to stay disabled all the same.
    FDaten->SetUploadAktiv(true);
    frame.TabSheetEinstellungenShow();
    EXPECT_FALSE(frame.findChild<QPushButton*>(QStringLiteral("BtnErgebnisUpload"))->isEnabled());
}

// ---- Top seeds ---------------------------------------------------------------------------------

TEST_F(FrameAktionenTest, TopSeedsWaehlenUndMitDemZiffernblockOrdnen)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    std::vector<TTeam*> teams = Teams(4);
    TFrmDisziplin& frame = Frame();
    ZeigeSeite("TabSheetTopSeeds");
    QTableView& alle = Grid("GridTeamsTopSeeds");
    QTableView& seeds = Grid("GridTopSeeds");
    // The order of the clicks is the order of the seeds: rows 2, 0, 3 make teams[2] seed 1,
    // teams[0] seed 2 and teams[3] seed 3.
    for (int zeile : {2, 0, 3})
        Klick(alle, zeile, 2);
    EXPECT_EQ(FDisziplin->TopSeedTeams(), (std::vector<TTeam*>{teams[2], teams[0], teams[3]}));
    EXPECT_EQ(seeds.model()->rowCount(), 3);
    EXPECT_TRUE(frame.TopSeedsChanged());

    // Keypad minus moves the current seed down and the row follows; on the last seed nothing.
    seeds.setFocus();
    seeds.setCurrentIndex(seeds.model()->index(0, 1));
    // The keypad modifier is what tells this key from the main keyboard's minus. Seed 1 and seed 2
    // change places: teams[0] is now 1 and teams[2] is 2, and the current row goes from 0 to 1 so
    // that the next key press moves the same team again.
    QTest::keyClick(&seeds, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(teams[2]->TopSeed(), 2);
    EXPECT_EQ(seeds.currentIndex().row(), 1);
    seeds.setCurrentIndex(seeds.model()->index(2, 1));
    QTest::keyClick(&seeds, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(teams[3]->TopSeed(), 3);
    // Plus on the first does nothing; the main keyboard's plus moves nothing either.
    seeds.setCurrentIndex(seeds.model()->index(0, 1));
    QTest::keyClick(&seeds, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(teams[0]->TopSeed(), 1);
    seeds.setCurrentIndex(seeds.model()->index(1, 1));
    // The same key without the modifier must leave the order alone; the next press with the
    // modifier moves teams[2] back to seed 1, which proves that the row and the focus were right.
    QTest::keyClick(&seeds, Qt::Key_Plus);
    EXPECT_EQ(teams[2]->TopSeed(), 2);
    QTest::keyClick(&seeds, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(teams[2]->TopSeed(), 1);

    // "entfernen" removes; leaving the page writes the tournament file.
    Klick(seeds, 2, 2);
    EXPECT_FALSE(teams[3]->IsTopSeed());
    EXPECT_FALSE(TurnierdateiGeschrieben());
    // Changing seeds saves nothing by itself, as the check above shows; it is the change to
    // another page that writes the file.
    ZeigeSeite("TabSheetTeams");
    EXPECT_TRUE(TurnierdateiGeschrieben());

    // After the start the top seeds stay as they are.
    FDisziplin->SetGestartet(true);
    ZeigeSeite("TabSheetTopSeeds");
    // teams[1] is not a seed yet, so an accepted click would add it and be noticed.
    Klick(alle, 1, 2);
    EXPECT_FALSE(teams[1]->IsTopSeed());
}

TEST_F(FrameAktionenTest, SucheFiltertTeamsUndTopSeeds)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(12);
    TFrmDisziplin& frame = Frame();
    // Typed in lower case against names in upper case, so the filter must ignore case; it also
    // finds the text inside a longer name.
    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("EditSuchen")), QStringLiteral("a1"));
    // A1, A10, A11 and A12 contain "a1".
    EXPECT_EQ(Grid("GridTeams").model()->rowCount(), 4);
    frame.findChild<QLineEdit*>(QStringLiteral("EditSuchen"))->clear();
    EXPECT_EQ(Grid("GridTeams").model()->rowCount(), 12);
    // The top seeds page has a search field of its own. B12 occurs in one of the twelve teams, so
    // a single row is left.
    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("EditSuchenTopSeeds")), QStringLiteral("B12"));
    EXPECT_EQ(Grid("GridTeamsTopSeeds").model()->rowCount(), 1);
}

// ---- Team list ---------------------------------------------------------------------------------

TEST_F(FrameAktionenTest, TeamlisteByteFuerByte)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    std::vector<TTeam*> teams = Teams(3);
    // The umlaut exercises the conversion to the code page, the quotes exercise the escaping. With
    // the next two settings the three teams also cover paid, not registered and unchanged.
    teams[0]->Spieler1()->SetVorname(QStringLiteral("Jürgen \"JJ\""));
    teams[0]->SetBezahlt(true);
    teams[1]->SetAngemeldet(false);
    FDaten->Turnier()->SetOrt(QStringLiteral("Köln"));
    FDaten->Turnier()->SetTurnierstart(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    TFrmDisziplin& frame = Frame();
    QString vorschlag;
    const QString ziel = QDir(FOrdner.path()).filePath(QStringLiteral("liste.CSV"));
    // Takes the place of the file dialog: it receives the suggested name and returns the chosen
    // path, and an empty string means cancelled.
    frame.SetDateiwahl([&](const QString& aVorschlag) {
        vorschlag = aVorschlag;
        return ziel;
    });
    QTest::mouseClick(frame.findChild<QPushButton*>(QStringLiteral("BtnTeamlisteExportieren")), Qt::LeftButton);

    EXPECT_EQ(vorschlag, QStringLiteral("Offenes Doppel_Köln_2024_05_01.csv"));
    // The check for the extension is case-sensitive, so liste.CSV becomes liste.CSV.csv and the
    // file is looked for under that name.
    QFile datei(ziel + QStringLiteral(".csv"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << "upper-case .CSV gets .csv appended";
    const QByteArray inhalt = datei.readAll();
    datei.close();
    // Builds the expected row on its own, with tabs between cells of the form ="value", which
    // spreadsheets read as text and so do not reformat as a number.
    const auto zeile = [](const TTeam* aTeam, const char* aAngemeldet, const char* aBezahlt) {
        const auto name = [](const TSpieler* s) { return TSpieler::GetName(s, true, true, false, true, false); };
        QString n1 = name(aTeam->Spieler1());
        // Only the first player's name is escaped here, since he is the only one in the test data
        // whose name holds a quote.
        n1.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        // All values go into one call of arg, which fills the places in a single pass; a percent
        // sign and digit inside a name would not be taken for a place.
        return QStringLiteral("=\"%1\"\t=\"%2\"\t=\"%3\"\t=\"%4\"\t=\"%5\"\t=\"%6\"\t=\"%7\"")
            .arg(aTeam->Spieler1()->Spielernummer(), n1, aTeam->Spieler2()->Spielernummer(), name(aTeam->Spieler2()),
                 aTeam->GetDisziplinBezeichnung(0), QString::fromLatin1(aAngemeldet), QString::fromLatin1(aBezahlt));
    };
    const QString kopf = QStringLiteral("sep=\r\nSpielernr1\tSpieler1\tSpielernr2\tSpieler2\tDisziplin\tAngemeldet\tBezahlt\r\n");
    EXPECT_EQ(inhalt, ZuWindows1252(kopf + zeile(teams[0], "Ja", "Ja") + QStringLiteral("\r\n") + zeile(teams[1], "Nein", "Nein")
                                    + QStringLiteral("\r\n") + zeile(teams[2], "Ja", "Nein") + QStringLiteral("\r\n")));
    // A double quote inside a value is doubled, so it cannot end the cell.
    EXPECT_TRUE(inhalt.contains("J\xfcrgen \"\"JJ\"\""));

    // The search applies: only the rows the grid shows are written.
    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("EditSuchen")), QStringLiteral("a2"));
    ASSERT_EQ(Grid("GridTeams").model()->rowCount(), 1);
    frame.BtnTeamlisteExportierenClick();
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The whole content is compared again, so the second export must have replaced the file and
    // not added to it.
    EXPECT_EQ(datei.readAll(), ZuWindows1252(kopf + zeile(teams[1], "Nein", "Nein") + QStringLiteral("\r\n")));
    datei.close();

    // A cancelled choice writes nothing.
    QFile::remove(datei.fileName());
    frame.SetDateiwahl([](const QString&) { return QString(); });
    frame.BtnTeamlisteExportierenClick();
    EXPECT_FALSE(QFile::exists(datei.fileName()));
}

TEST_F(FrameAktionenTest, EinzelTeamlisteHatFuenfZellen)
{
    Disziplin(0, TDisziplin::SystemSchweizer)->SetEinzel(true);
    Teams(2, true);
    TFrmDisziplin& frame = Frame();
    const QString ziel = QDir(FOrdner.path()).filePath(QStringLiteral("einzel.csv"));
    frame.SetDateiwahl([&](const QString&) { return ziel; });
    frame.BtnTeamlisteExportierenClick();
    QFile datei(ziel);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QList<QByteArray> zeilen = datei.readAll().split('\n');
    // Five parts: the separator line, the header, two teams, and an empty rest after the last line
    // break.
    ASSERT_EQ(zeilen.size(), 5);
    // Splitting at the line feed leaves the carriage return at the end of each line.
    EXPECT_EQ(zeilen[1], QByteArray("Spielernr1\tSpieler1\tDisziplin\tAngemeldet\tBezahlt\r"));
    // Four tabs part five cells: number, name, discipline, registered and paid.
    EXPECT_EQ(zeilen[2].count('\t'), 4);
}

// ---- Result files, upload, statistics, warning times -------------------------------------------

TEST_F(FrameAktionenTest, ErgebnisdateienUploadUndStatistik)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(4);
    FDaten->Turnier()->SetErgebnisVerz();
    TFrmDisziplin& frame = Frame();
    auto* upload = frame.findChild<QPushButton*>(QStringLiteral("BtnErgebnisUpload"));
    ZeigeSeite("TabSheetEinstellungen");
    EXPECT_FALSE(upload->isEnabled());
    // The state of the button is worked out when the settings page is shown, so the test leaves
    // the page, switches the upload on and comes back.
    ZeigeSeite("TabSheetTeams");
    FDaten->SetUploadAktiv(true);
    ZeigeSeite("TabSheetEinstellungen");
    EXPECT_TRUE(upload->isEnabled());

    // The upload is posted whether or not the preliminaries are finished (the bus drops it while
    // no upload worker runs).
    FBus.Gestartet.insert(QString(WorkerTaskUpload));
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_EQ(Posts(WorkerTaskUpload, NachrichtDisziplinUpload), 1);
    // Result files only once the preliminaries are finished.
    frame.BtnErgebnisseErstellenClick();
    EXPECT_TRUE(QDir(FDaten->Turnier()->ErgebnisVerz()).entryList(QDir::Files).isEmpty());

    // Statistics off: the user is told, the calculation returns at once.
    FDaten->Einstellungen().SetStatistiken(false);
    QTest::mouseClick(frame.findChild<QPushButton*>(QStringLiteral("BtnAktualisieren")), Qt::LeftButton);
    // The protocol holds each question with its arguments as text, so the wording and the second
    // argument are both checked.
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("Rueckfrage.Bestaetigen(Statistiken sind deaktiviert,0)")))
        << FProtokoll.Eintraege().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FrameAktionenTest, WarnzeitenSchaltenUndSpeichern)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    FDaten->SetWarnZeit1(0, 1, 10, true);
    FDaten->SetWarnZeit2(0, 1, 20, true);
    TFrmDisziplin& frame = Frame();
    ZeigeSeite("TabSheetEinstellungen");
    auto* box1 = frame.findChild<QCheckBox*>(QStringLiteral("CheckBoxProfiKOStufe1"));
    auto* box2 = frame.findChild<QCheckBox*>(QStringLiteral("CheckBoxProfiKOStufe2"));
    auto* upDown1 = frame.findChild<QSpinBox*>(QStringLiteral("UpDownWarnzeitProfiKOStufe1"));
    auto* upDown2 = frame.findChild<QSpinBox*>(QStringLiteral("UpDownWarnzeitProfiKOStufe2"));
    EXPECT_TRUE(box2->isEnabled());
    EXPECT_TRUE(upDown2->isEnabled());

    // Level 1 off: its time is kept but inactive, and level 2 cannot be reached.
    QTest::mouseClick(box1, Qt::LeftButton, {}, QPoint(5, box1->height() / 2));
    // The sign carries the on/off state: 10 switched off is stored as -10, so the minutes survive,
    // and the second click brings back 10.
    EXPECT_EQ(FDaten->GetWarnZeit1(0, 1), -10);
    EXPECT_FALSE(upDown1->isEnabled());
    EXPECT_FALSE(box2->isEnabled());
    EXPECT_FALSE(upDown2->isEnabled());
    QTest::mouseClick(box1, Qt::LeftButton, {}, QPoint(5, box1->height() / 2));
    EXPECT_EQ(FDaten->GetWarnZeit1(0, 1), 10);
    upDown1->setValue(15);
    EXPECT_EQ(FDaten->GetWarnZeit1(0, 1), 15);
    upDown2->setValue(25);
    EXPECT_EQ(FDaten->GetWarnZeit2(0, 1), 25);
    // A text that is no number falls back to the old value without its sign, here -12 to 12.
    EXPECT_EQ(frameaktionen::Warnzeitwert(QStringLiteral("x"), -12), 12);
}

// ---- Late registration -------------------------------------------------------------------------

TEST_F(FrameAktionenTest, NachmeldungMonsterDYP)
{
    TDisziplin* dy = Disziplin(TDisziplin::SlotDY, TDisziplin::SystemMonsterDYP);
    dy->SetMonsterDYP(true);
    dy->SetEinzel(true);
    std::vector<TTeam*> teams = Teams(3, true);
    FDisziplin->Platzierungen() = teams;
    // The byes already used are 2, 1 and 3. The late player is given 2, which is neither the
    // lowest nor the highest of them.
    teams[0]->Spieler1()->SetMDYPFreilose(2);
    teams[1]->Spieler1()->SetMDYPFreilose(1);
    teams[2]->Spieler1()->SetMDYPFreilose(3);
    FDisziplin->SetGestartet(true);
    TFrmDisziplin& frame = Frame();
    TSpieler* neu = Spieler(QStringLiteral("Spaet"));
    // Only the second dialog, for late registration, is filled. It returns the team as a
    // unique_ptr, so the ownership goes to the caller, and afterwards the team is found in the
    // discipline.
    frame.SetTeamsDialoge({{}, [&](int aDiszi) {
                               EXPECT_EQ(aDiszi, TDisziplin::SlotDY);
                               auto team = std::make_unique<TTeam>(-1, TDisziplin::SlotDY);
                               team->SetEinzel(true);
                               team->SetSpieler1(neu);
                               team->SetTeamnr(4);
                               return team;
                           }});
    frame.BtnTeamNachmeldenClick();
    ASSERT_EQ(FDisziplin->Teams().size(), 4u);
    TTeam* spaet = FDisziplin->Teams().back();
    EXPECT_EQ(neu->MDYPFreilose(), 2);
    // The newcomer is also barred from a bye, beyond the number of byes credited to him.
    EXPECT_TRUE(spaet->MDYPFreilosSperre());
    EXPECT_EQ(Grid("GridTeams").model()->rowCount(), 4);
    EXPECT_EQ(Grid("GridTabelle").model()->rowCount(), 4);
    EXPECT_EQ(Statustypen(), QList<int>{STATUS_TEAM_ANGEMELDET});
    EXPECT_TRUE(TurnierdateiGeschrieben());
    // Without other teams there is nothing to derive a number from, and the result is 1.
    EXPECT_EQ(frameaktionen::MDYPFreiloseNachmeldung({}), 1);
}

TEST_F(FrameAktionenTest, NachmeldungInDieErsteSchweizerRunde)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    // Five teams leave one without an opponent, and the sixth fills that place: three full
    // matches.
    Teams(5);
    TFrmDisziplin& frame = Frame();
    FDisziplin->SetGestartet(true);
    FDisziplin->ErstelleErsteRunde();
    TSpieler* a = Spieler(QStringLiteral("S1"));
    TSpieler* b = Spieler(QStringLiteral("S2"));
    frame.SetTeamsDialoge({{}, [&](int) {
                               auto team = std::make_unique<TTeam>(-1, 0);
                               team->SetSpieler1(a);
                               team->SetSpieler2(b);
                               team->SetTeamnr(6);
                               // The dialog enters the team with its players before it hands the
                               // team over. The raw pointer stays good because moving a unique_ptr
                               // does not move the team itself.
                               a->AddTeam(team.get(), FDisziplin, false);
                               b->AddTeam(team.get(), FDisziplin, false);
                               return team;
                           }});
    QTest::mouseClick(frame.findChild<QPushButton*>(QStringLiteral("BtnTeamNachmelden")), Qt::LeftButton);
    // The late team takes the bye of the first round.
    ASSERT_EQ(FDisziplin->Teams().size(), 6u);
    TTeam* spaet = FDisziplin->Teams().back();
    EXPECT_EQ(spaet->Spieler1(), a);
    const auto& spiele = FDisziplin->AktRunde()->SpieleGesamt();
    EXPECT_TRUE(std::any_of(spiele.begin(), spiele.end(), [&](const auto& s) {
        return s->Team1() == spaet || s->Team2() == spaet;
    }));
    EXPECT_EQ(Grid("GridTeams").model()->rowCount(), 6);
    // isVisibleTo asks whether the button would be seen if the frame were shown, so the answer
    // does not depend on a visible window.
    EXPECT_TRUE(frame.findChild<QPushButton*>(QStringLiteral("BtnTeamNachmelden"))->isVisibleTo(&frame));
}

TEST_F(FrameAktionenTest, NachmeldungNachDerErstenRundeAbgelehnt)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(4);
    TFrmDisziplin& frame = Frame();
    frame.ZeigeEingabeMitNachmeldung();
    TSpieler* a = Spieler(QStringLiteral("S1"));
    TSpieler* b = Spieler(QStringLiteral("S2"));
    frame.SetTeamsDialoge({{}, [&](int) {
                               auto team = std::make_unique<TTeam>(-1, 0);
                               team->SetSpieler1(a);
                               team->SetSpieler2(b);
                               a->AddTeam(team.get(), FDisziplin, false);
                               b->AddTeam(team.get(), FDisziplin, false);
                               return team;
                           }});
    // Without a first round the team cannot join: it leaves the discipline and its players.
    frame.BtnTeamNachmeldenClick();
    EXPECT_EQ(FDisziplin->Teams().size(), 4u);
    // The refused team is not kept, while its players live on. They must not go on pointing to it,
    // so both are checked.
    EXPECT_EQ(a->GetTeam(0, false), nullptr);
    EXPECT_EQ(b->AnzahlTeams(), 0);
}

// ---- Knock-out corrections ---------------------------------------------------------------------

TEST_F(FrameAktionenTest, KOPopupAendertErgebnisUndStartetNeu)
{
    FDaten->SetMitDatenbank(true);
    std::vector<TTeam*> teams = NachDerVorrunde(TDisziplin::SystemSingleKO, 8);
    TFrmDisziplin& frame = Frame();
    TKORunde* runde = StarteKO(teams);
    // Eight teams give four quarter-finals in round 0 and the semi-finals in round 1. The winners
    // of matches 0 and 1 meet in semi-final 0, match 0 supplying its first slot.
    TSpiel* viertel = runde->GetRunde(0)[0];
    TSpiel* anderes = runde->GetRunde(0)[1];
    TSpiel* halb = runde->GetRunde(1)[0];
    QAction* aendern = Eintrag(frame.PopupMenuKORunde(), "MenuItemErgebnisAendern");
    QAction* neustart = Eintrag(frame.PopupMenuKORunde(), "MenuItemSpielNeuStarten");

    // Not finished: only the disabled notice.
    KOKontextmenue(*runde, *viertel);
    EXPECT_EQ(aendern->text(), QStringLiteral("Ergebnis ändern nicht möglich!"));
    EXPECT_FALSE(aendern->isEnabled());
    EXPECT_FALSE(neustart->isVisible());
    SchliesseMenues();

    Beende(viertel);
    // The neighbouring match is finished too, so the semi-final has both its teams and the
    // correction has to act on a filled match.
    Beende(anderes);
    TTeam* alterSieger = viertel->Team1();
    TTeam* neuerSieger = viertel->Team2();
    ASSERT_EQ(halb->Team1(), alterSieger);
    // The entries are set up anew each time the menu opens, and the opening also chooses the match
    // the entries act on.
    KOKontextmenue(*runde, *viertel);
    EXPECT_EQ(frame.AktSpiel(), viertel);
    EXPECT_EQ(aendern->text(), QStringLiteral("Ergebnis ändern"));
    EXPECT_TRUE(aendern->isEnabled());
    EXPECT_TRUE(neustart->isVisible());
    SchliesseMenues();

    // Cancelled at the question: nothing changes.
    FRueckfrage.Antworten = {TRueckfrageAntwort::Abbrechen};
    // The question is answered with cancel before the result dialog matters, so the winner stays
    // 1.
    aendern->trigger();
    EXPECT_EQ(viertel->Gewinner(), 1);

    // Confirmed with the other winner: the bracket follows, action 125 is recorded.
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};
    FDialoge.Auswahl = {true, 2};
    // Clears the posts made so far, so the action found below belongs to this correction.
    FBus.Posts.clear();
    aendern->trigger();
    EXPECT_EQ(viertel->Gewinner(), 2);
    EXPECT_EQ(halb->Team1(), neuerSieger);
    EXPECT_TRUE(alterSieger->Ausgeschieden());
    const std::vector<int> aktionen = Datenbankaktionen();
    EXPECT_NE(std::find(aktionen.begin(), aktionen.end(), AKTION_ERGEBNIS_AENDERN), aktionen.end());
    // Two questions: the cancelled attempt and the confirmed one each asked once.
    EXPECT_EQ(FProtokoll.Eintraege().filter(QStringLiteral("Rueckfrage.Bestaetigen(Spiel ist schon beendet")).size(), 2);

    // Restart with set-by-set results: "Ja" keeps the sets as an intermediate result.
    FDisziplin->SetErgebnisEingabe(true);
    viertel->SetSaetze(TSaetze{{1, {2, 5}}});
    // The semi-final may have started once both teams were known. It is put back first, so that
    // the restart can take its team out again.
    if (halb->Gestartet())
        FController->EndrundenSpielZurueckstellen(halb);
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ja};
    KOKontextmenue(*runde, *viertel);
    // Closing the menu keeps the chosen match, which the entry then uses when it is triggered
    // without a click.
    SchliesseMenues();
    FBus.Posts.clear();
    neustart->trigger();
    EXPECT_FALSE(viertel->Beendet());
    EXPECT_EQ(viertel->Saetze(), (TSaetze{{1, {2, 5}}}));
    EXPECT_EQ(halb->Team1(), nullptr);
    // In a bracket of eight the losers of the quarter-finals share place 5. With the match open
    // again neither team is further than that, so both stand at 5.
    EXPECT_EQ(alterSieger->Platzierung(), 5);
    EXPECT_EQ(neuerSieger->Platzierung(), 5);
    const std::vector<int> neu = Datenbankaktionen();
    EXPECT_NE(std::find(neu.begin(), neu.end(), AKTION_SPIEL_NEU_STARTEN), neu.end());
    frame.PageControl()->setCurrentWidget(frame.KOTabSheet(TKORunde::Profi));
    Bildschirmfoto(frame, QStringLiteral("frame_ko_neustart.png"));
}

TEST_F(FrameAktionenTest, KODoppelklickSchnellergebnisUndAenderung)
{
    FDaten->SetMitDatenbank(true);
    // Two tables for the two semi-finals, so that each of them can be given one when the matches
    // start.
    std::vector<TTeam*> teams = NachDerVorrunde(TDisziplin::SystemSingleKO, 4, 2);
    Frame();
    TKORunde* runde = StarteKO(teams);
    runde->StarteSpiele(QStringLiteral("OD: KO"), false);
    TSpiel* spiel = runde->GetRunde(0)[0];
    TSpiel* finale = runde->GetRunde(1)[0];
    // Stops here if no table was assigned; everything below needs the match at a table.
    ASSERT_NE(spiel->Tisch(), nullptr);

    // Not called yet: a double-click does nothing.
    KODoppelklick(*runde, *spiel, 2);
    EXPECT_FALSE(spiel->Beendet());
    FController->SpielAufrufen(spiel, false);
    ASSERT_TRUE(spiel->Aufgerufen());
    // Called, results by winner: the double-clicked name wins with 0:1.
    KODoppelklick(*runde, *spiel, 2);
    ASSERT_TRUE(spiel->Beendet());
    EXPECT_EQ(spiel->Gewinner(), 2);
    EXPECT_EQ(spiel->Saetze(), (TSaetze{{1, {0, 1}}}));
    EXPECT_EQ(finale->Team1(), spiel->Team2());

    // A double-click on the finished match changes it as the popup does (placings, action 125).
    FDialoge.Auswahl = {true, 1};
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};
    FBus.Posts.clear();
    // (Synthetic double-clicks in a row count as one series: the grid's signal stands for it.)
    emit FFrame->KOGrid(TKORunde::Profi)->doubleClicked(PlanIndex(*runde, *spiel, 1));
    EXPECT_EQ(spiel->Gewinner(), 1);
    EXPECT_EQ(finale->Team1(), spiel->Team1());
    // The semi-final's loser moves to the third-place match in the new winner's place.
    EXPECT_EQ(spiel->SpielVerlierer()->Team1(), spiel->Team2());
    const std::vector<int> aktionen = Datenbankaktionen();
    EXPECT_NE(std::find(aktionen.begin(), aktionen.end(), AKTION_ERGEBNIS_AENDERN), aktionen.end());
}

TEST_F(FrameAktionenTest, KOPopupAufClientLeer)
{
    FDaten->Einstellungen().SetMultiuserServer(false);
    std::vector<TTeam*> teams = NachDerVorrunde(TDisziplin::SystemSingleKO, 4);
    TFrmDisziplin& frame = Frame();
    TKORunde* runde = StarteKO(teams);
    TSpiel* spiel = runde->GetRunde(0)[0];
    Beende(spiel);
    const QModelIndex index = PlanIndex(*runde, *spiel, 1);
    const QPoint punkt = frame.KOGrid(0)->visualRect(index).center();
    // The handler is called directly because its return value says whether a menu is to open; on a
    // client it is false.
    EXPECT_FALSE(frame.PopupMenuKORundePopup(TKORunde::Profi, punkt));
    EXPECT_FALSE(Eintrag(frame.PopupMenuKORunde(), "MenuItemErgebnisAendern")->isVisible());
    // The dialog would answer with the other winner, so a correction that got through would turn
    // the result from 1 to 2.
    FDialoge.Auswahl = {true, 2};
    frame.GridKODblClick(TKORunde::Profi, index);
    Eintrag(frame.PopupMenuKORunde(), "MenuItemErgebnisAendern")->trigger();
    EXPECT_EQ(spiel->Gewinner(), 1);
}

TEST_F(FrameAktionenTest, MenuesAufEnglisch)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(2);
    // Lives until the end of the test, as the language is set through it while the frame is in
    // use.
    TDataModuleTranslation modul;
    TFrmDisziplin& frame = Frame();
    EXPECT_EQ(Eintrag(frame.PopupMenuTeam(), "MenuItemTeamMarkieren")->text(), QStringLiteral("Team markieren"));
    modul.SetSprache(TSprache::Englisch);
    // Entries that exist already get their new text here, after the change of language.
    frame.Translate();
    EXPECT_EQ(Eintrag(frame.PopupMenuTeam(), "MenuItemTeamMarkieren")->text(), QStringLiteral("Mark team"));
    EXPECT_EQ(Eintrag(frame.PopupMenuKORunde(), "MenuItemSpielNeuStarten")->text(), QStringLiteral("Restart match"));
    // The replace entry contains the player's name and gets its text when the menu opens, so it is
    // checked only after a right click.
    Kontextmenue(Grid("GridTeams"), 0, 1);
    EXPECT_TRUE(Eintrag(frame.PopupMenuTeam(), "MenuItemSpieler1Ersetzen")->text().startsWith(QStringLiteral("Replace ")));
    SchliesseMenues();
}

} // namespace
