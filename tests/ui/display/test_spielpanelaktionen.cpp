// What a click on a match panel does: on the data owner the match controller's operations and
// the actions they hand to the dispatcher; on a multi-user client the local flags and the
// remote-action line for the data owner; and the context menu's items for each role.

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTest>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "anzeigefixture.h"
#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tstatuszeile.h"
#include "model/tspielmodus.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/testvorrunde.h"
#include "ui/display/spielpanelmenue.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/display/tteamlabel.h"

namespace {

namespace menue = spielpanelmenue;

// Shared stage for the panel tests: a running discipline with one preliminary round and three
// tables, seen from the data owner until AlsClient switches the role. Tests create matches through
// the controller, bind them to real panels with Panel, and then read what the recording bus and
// the recording result port were given.
class SpielPanelAktionenTest : public AnzeigeTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because FDaten and FDisziplin used below belong to
        // the base fixture.
        AnzeigeTest::SetUp();
        SetWorkerBus(&FBus);
        FDaten->SetMitDatenbank(true);
        FDaten->SetErgebnisDialoge(&FErgebnis);
        TBackupController::Create()->SetTurnier(&Turnier());
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
        // FModus keeps the ownership and the discipline gets only the raw pointer, so the mode has
        // to stay alive as long as the discipline may use it.
        FModus = std::make_unique<TSpielmodus>(1, QStringLiteral("Test"), 3, 5, true, 8, true);
        FDisziplin->SetSpielModusVorrunde(FModus.get());
        auto runde = std::make_unique<TTestVorrunde>();
        runde->Init(1, true, FDisziplin);
        // The round is moved into the discipline. FRunde is only a borrowed pointer to it for the
        // helpers below.
        FRunde = FDisziplin->AddVorrunde(1, std::move(runde));
        FDisziplin->SetAktRunde(FRunde);
        FDisziplin->SetGestartet(true);
        // Table nr lies at index nr - 1 and gets the ID 100 + nr, so table 2 is FTische[1] with ID
        // 102. All three start active and assigned to the preliminary round; tests that need a
        // locked or unassigned table change that themselves.
        for (int nr = 1; nr <= 3; ++nr) {
            auto tisch = std::make_unique<TTisch>(nr);
            tisch->SetTischID(100 + nr);
            tisch->SetAktiv(true);
            tisch->SetZuordnung(0, TTisch::RundenartVorrunde, true);
            FTische.push_back(FDaten->AddTisch(std::move(tisch)));
        }
    }
    void TearDown() override
    {
        // The panels go first, while the host widget, the controller and the matches they refer to
        // still exist.
        FPanels.clear();
        // The global is asked again after every Free, so the loop ends once no controller is
        // registered, and it also copes with a test that has left more than one.
        while (TTurnierController* controller = GTurnierController())
            controller->Free();
        AnzeigeTest::TearDown();
    }

    // Creates a new match in FRunde that has neither a table nor a start. Every call passes the
    // same four names, so tests tell matches apart by pointer or SpielID, not by team names.
    TSpiel* Wartend()
    {
        return FController->VorrundenSpielErstellen(FDisziplin, Team(QStringLiteral("Adler"), QStringLiteral("Amsel")),
                                                   Team(QStringLiteral("Bär"), QStringLiteral("Biber")), FRunde);
    }
    // A match running on table aTisch (1..3), called when aAufgerufen.
    TSpiel* Laufend(bool aAufgerufen, int aTisch = 1)
    {
        // Takes a waiting match through the steps of a real start: hide it from the waiting ones,
        // start it on the table, then move it to the round's current list. Table number 1 becomes
        // index 0. A refused start is recorded as a failure but does not stop the helper, since a
        // gtest ASSERT cannot be used in a function that returns a value.
        TSpiel* spiel = Wartend();
        FController->VorrundenSpielAusblenden(spiel);
        EXPECT_TRUE(FController->VorrundenSpielStarten(spiel, FTische[static_cast<std::size_t>(aTisch - 1)], FRunde));
        FRunde->VerschiebeSpiel(spiel, TVorrunde::TSpielliste::Aktuell);
        if (aAufgerufen)
            FController->SpielAufrufen(spiel, false);
        return spiel;
    }
    // A real panel of aAnsicht bound to aSpiel with its actions; the bus starts empty.
    TSpielPanelAktionen* Panel(TSpiel* aSpiel, int aAnsicht)
    {
        // Ownership of the panel stays in FPanels; callers get only its actions object and reach
        // the panel through that.
        FPanels.push_back(std::make_unique<TSpielPanel>(FHost.get(), aAnsicht));
        TSpielPanel* panel = FPanels.back().get();
        // The size already counts the new panel, so the first one sits at y = 40 and the second at
        // y = 80.
        panel->setGeometry(0, 40 * static_cast<int>(FPanels.size()), TSpielPanel::Breite, panel->height());
        panel->SetSpiel(aSpiel);
        TSpielPanelAktionen* aktionen = TSpielPanelAktionen::Verbinden(panel);
        // The lambda reads FJetzt when it is called, so times set by a click can be compared with
        // FJetzt exactly.
        aktionen->SetUhr([this] { return FJetzt; });
        // Pending events run before the recorders are emptied, so that nothing posted during the
        // set-up is counted as the effect of a click. This also means that a second Panel call
        // discards everything recorded for the first one.
        QApplication::processEvents();
        FBus.Posts.clear();
        FProtokoll.Clear();
        return aktionen;
    }
    // Call this after the matches are built and before the panels are bound: Laufend and Wartend
    // work through the controller, which is the data owner's way.
    void AlsClient() { FDaten->Einstellungen().SetMultiuserServer(false); }

    std::vector<int> Aktionen() const
    {
        return FBus.DatenbankAktionen();
    }
    // The status types of the journal lines (re-calls and team flags go only there).
    std::vector<int> Journaltypen() const
    {
        // A status line is split at ### and its second part is the type. A line without that part
        // would give 0, because value(1) then returns an empty string.
        std::vector<int> typen;
        for (const auto& post : FBus.Posts) {
            if (post.Task == WorkerTaskStatus)
                typen.push_back(post.Wert.toString().split(QStringLiteral("###")).value(1).toInt());
        }
        return typen;
    }
    // The remote-action lines a client sent to the data owner.
    std::vector<TStatuszeileMitZeit> Zeilen() const
    {
        // Meant for client tests only: any post that is not a remote action for the server fails
        // the test here. A line that cannot be parsed is reported and left out, so the number of
        // returned lines can be smaller than the number of posts.
        std::vector<TStatuszeileMitZeit> zeilen;
        for (const auto& post : FBus.Posts) {
            EXPECT_EQ(post.Task, WorkerTaskMultiuser);
            EXPECT_EQ(post.Nachricht, NachrichtRemoteAktionAnServer);
            const QString text = post.Wert.toString();
            EXPECT_TRUE(text.contains(QStringLiteral("###DBT0###"))) << text.toStdString();
            auto zeile = TStatuszeile::AusZeileMitZeit(text);
            EXPECT_TRUE(zeile.has_value()) << text.toStdString();
            if (zeile)
                zeilen.push_back(*zeile);
        }
        return zeilen;
    }
    static void Klick(QWidget* aWidget)
    {
        // The assertion leaves only this helper, not the calling test. A hidden widget is
        // therefore reported by name and not clicked, and the expectations after the call still
        // run.
        ASSERT_TRUE(aWidget->isVisible()) << aWidget->objectName().toStdString();
        // The point is 4 pixels from the left edge at half height, for example (4, 10) for a
        // height of 20. That is where a check box has its indicator and a left-aligned caption its
        // text in a left-to-right layout.
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, QPoint(4, aWidget->height() / 2));
    }

    // Both recorders write into the base fixture's FProtokoll under their own name, which is why a
    // result request appears there as "Ergebnis.ErgebnisEingeben(...)".
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    RecordingErgebnisPort FErgebnis{QStringLiteral("Ergebnis"), FProtokoll};
    // Borrowed pointer: TearDown frees the controller through the global, not through this member.
    TTurnierController* FController = nullptr;
    std::unique_ptr<TSpielmodus> FModus;
    TVorrunde* FRunde = nullptr;
    std::vector<TTisch*> FTische;
    std::vector<std::unique_ptr<TSpielPanel>> FPanels;
};

// ---- Data owner ------------------------------------------------------------------------------

TEST_F(SpielPanelAktionenTest, AufrufUndSperreGehenDurchDenController)
{
    TSpiel* laufend = Laufend(false);
    TSpielPanelAktionen* tisch = Panel(laufend, spielpanelregeln::AnsichtTischRunden);
    Klick(tisch->Panel()->CheckBoxAufgerufen);
    EXPECT_TRUE(laufend->Aufgerufen());
    // The whole list is compared, so one click must lead to exactly one action; a box that reacted
    // twice would fail here.
    EXPECT_EQ(Aktionen(), std::vector<int>{AKTION_SPIEL_AUFRUFEN});

    // The caption of the box and the menu item do the same.
    Klick(tisch->Panel()->LblAufgerufen);
    EXPECT_FALSE(laufend->Aufgerufen());
    // Opening with nullptr means no team was hit. The call has to precede the trigger, because it
    // ties the shared menu to this panel.
    tisch->PopupMenuSpielPopup(nullptr);
    tisch->MenuItemSpielAufgerufen->trigger();
    EXPECT_TRUE(laufend->Aufgerufen());

    TSpiel* wartend = Wartend();
    // Binding this panel empties the bus, so the call actions from above do not show up in the
    // comparison below.
    TSpielPanelAktionen* runde = Panel(wartend, spielpanelregeln::AnsichtRunden);
    Klick(runde->Panel()->CheckBoxSperren);
    EXPECT_TRUE(wartend->Gesperrt());
    EXPECT_EQ(Aktionen(), std::vector<int>{AKTION_SPIEL_SPERREN});
    Klick(runde->Panel()->LblSperren);
    EXPECT_FALSE(wartend->Gesperrt());
}

TEST_F(SpielPanelAktionenTest, EinGemeinsamesMenueWirktAufDasPanelAufDemEsGeoeffnetWurde)
{
    // Two panels with different views share one menu and one set of actions. What an item acts on
    // is therefore decided by the panel on which the menu was last opened.
    TSpiel* erstes = Wartend();
    TSpielPanelAktionen* a = Panel(erstes, spielpanelregeln::AnsichtUebersicht);
    TSpiel* zweites = Wartend();
    TSpielPanelAktionen* b = Panel(zweites, spielpanelregeln::AnsichtRunden);
    ASSERT_NE(a->PopupMenuSpiel(), nullptr);
    EXPECT_EQ(a->PopupMenuSpiel(), b->PopupMenuSpiel());
    EXPECT_EQ(a->MenuItemSpielSperren, b->MenuItemSpielSperren);

    // Opened on the second panel the items act on its match, then on the first one's.
    emit b->Panel()->customContextMenuRequested(QPoint(5, 5));
    // The target has to survive the closing of the menu, since the item is triggered only after it
    // is hidden.
    b->PopupMenuSpiel()->hide();
    b->MenuItemSpielSperren->trigger();
    EXPECT_TRUE(zweites->Gesperrt());
    EXPECT_FALSE(erstes->Gesperrt());
    a->PopupMenuSpielPopup(nullptr);
    // The item was last used to block the second match. Opening the menu on the first panel must
    // refresh the check mark from that panel's own match, which is not blocked.
    EXPECT_FALSE(a->MenuItemSpielSperren->isChecked());
    a->MenuItemSpielSperren->trigger();
    EXPECT_TRUE(erstes->Gesperrt());

    // A panel that goes away leaves the menu without a target.
    const TSpielPanel* weg = a->Panel();
    FPanels.erase(std::remove_if(FPanels.begin(), FPanels.end(), [weg](const auto& p) { return p.get() == weg; }),
                  FPanels.end());
    // The menu was last opened on the panel that no longer exists. Both matches are blocked, so a
    // trigger that still reached either of them would unblock it and show up in the next two
    // checks.
    b->MenuItemSpielSperren->trigger();
    EXPECT_TRUE(zweites->Gesperrt());
    EXPECT_TRUE(erstes->Gesperrt());
}

TEST_F(SpielPanelAktionenTest, GewinnerBeendetMitDemSatzDesSpieltypsStattDesZwischenergebnisses)
{
    TSpiel* spiel = Laufend(true);
    // An intermediate result stored earlier must not survive the winner's click.
    spiel->SetSaetze({{1, TSatzErgebnis(3, 5)}, {2, TSatzErgebnis(5, 4)}});
    TSpielPanelAktionen* aktionen = Panel(spiel, spielpanelregeln::AnsichtTischRunden);
    // Team 2 wins, so the two stored sets 3:5 and 5:4 are replaced by the single set 0:1.
    Klick(aktionen->Panel()->LblGewinnerTeam2);

    EXPECT_TRUE(spiel->Beendet());
    EXPECT_EQ(spiel->Gewinner(), 2);
    EXPECT_EQ(spiel->Saetze(), (TSaetze{{1, TSatzErgebnis(0, 1)}}));
    EXPECT_EQ(Aktionen(), std::vector<int>{AKTION_SPIEL_BEENDEN});
    // Ending the match also has to free its table, otherwise no other match could take it.
    EXPECT_FALSE(FTische[0]->Belegt());
}

TEST_F(SpielPanelAktionenTest, GruppenspielGewinntZweiZuNull)
{
    TSpiel* spiel = Laufend(true);
    // With this type a win for team 1 is stored as 2:0, while the default type of the test before
    // stores one set of 1 to 0 for the winner.
    spiel->SetSpielTyp(TSpiel::TypGruppe);
    Panel(spiel, spielpanelregeln::AnsichtTischRunden)->GewinnerClick(1);
    EXPECT_EQ(spiel->Saetze(), (TSaetze{{1, TSatzErgebnis(2, 0)}}));
    EXPECT_TRUE(spiel->Beendet());
}

TEST_F(SpielPanelAktionenTest, UnentschiedenOhneErgebniseingabe)
{
    TSpiel* spiel = Laufend(true);
    TSpielPanelAktionen* aktionen = Panel(spiel, spielpanelregeln::AnsichtTischRunden);
    Klick(aktionen->Panel()->LblUnentschieden);
    // Winner 0 stands for a draw; a match without a decision has -1, as the test for uncalled
    // matches checks.
    EXPECT_EQ(spiel->Gewinner(), 0);
    EXPECT_EQ(spiel->Saetze(), (TSaetze{{1, TSatzErgebnis(1, 1)}}));
    EXPECT_TRUE(spiel->Beendet());
    // Result entry is not switched on for the discipline here, so the result port must not be
    // asked at all.
    EXPECT_TRUE(FProtokoll.Eintraege().filter(QStringLiteral("ErgebnisEingeben")).isEmpty());
}

// The links of a match that is not called do nothing.
TEST_F(SpielPanelAktionenTest, LinksEinesNichtAufgerufenenSpielsTunNichts)
{
    TSpiel* spiel = Laufend(false);
    TSpielPanelAktionen* aktionen = Panel(spiel, spielpanelregeln::AnsichtTischRunden);
    // The handlers are called directly instead of through Klick, which insists on a visible label.
    // This checks the condition inside the handlers and not just whether the labels are shown.
    aktionen->GewinnerClick(1);
    aktionen->UnentschiedenClick();
    aktionen->WiederaufrufClick(2);
    EXPECT_FALSE(spiel->Beendet());
    EXPECT_EQ(spiel->Gewinner(), -1);
    EXPECT_FALSE(spiel->Wiederaufruf());
    EXPECT_TRUE(FBus.Posts.empty());
}

TEST_F(SpielPanelAktionenTest, ErgebniseingabeBestaetigtZwischenergebnisOderAbbruch)
{
    // With result entry switched on, the same click on the draw label asks the result port, and
    // the recorder answers with whatever FErgebnis.Eingabe holds at that moment.
    FDisziplin->SetErgebnisEingabe(true);
    TSpiel* spiel = Laufend(true);
    TSpielPanelAktionen* aktionen = Panel(spiel, spielpanelregeln::AnsichtTischRunden);
    const QString frage = QStringLiteral("Ergebnis.ErgebnisEingeben(%1,false)").arg(spiel->SpielID());

    // Cancelled: nothing changes.
    FErgebnis.Eingabe = TErgebnisEingabe{};
    // A default-constructed answer counts as cancelled, which is why the next step sets
    // Abgebrochen to false explicitly.
    Klick(aktionen->Panel()->LblUnentschieden);
    EXPECT_TRUE(FProtokoll.Eintraege().contains(frage));
    EXPECT_TRUE(spiel->Saetze().empty());
    EXPECT_FALSE(spiel->Beendet());

    // An intermediate result: the sets stand between the teams, the match runs on.
    FErgebnis.Eingabe.Abgebrochen = false;
    FErgebnis.Eingabe.Zwischenergebnis = true;
    FErgebnis.Eingabe.Saetze = {{1, TSatzErgebnis(5, 3)}};
    Klick(aktionen->Panel()->LblUnentschieden);
    EXPECT_EQ(spiel->Saetze(), FErgebnis.Eingabe.Saetze);
    EXPECT_FALSE(spiel->Beendet());
    EXPECT_EQ(aktionen->Panel()->LblVs->text(), QStringLiteral("5:3"));
    // Storing an intermediate result hands no action to the dispatcher; only ending the match
    // does.
    EXPECT_TRUE(Aktionen().empty());

    // Confirmed: sets and winner, then the match ends.
    FErgebnis.Eingabe.Zwischenergebnis = false;
    FErgebnis.Eingabe.Gewinner = 1;
    FErgebnis.Eingabe.Saetze = {{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(5, 1)}};
    // The draw label was clicked, but the confirmed answer decides: winner 1 with 5:3 and 5:1.
    Klick(aktionen->Panel()->LblUnentschieden);
    EXPECT_TRUE(spiel->Beendet());
    EXPECT_EQ(spiel->Gewinner(), 1);
    EXPECT_EQ(spiel->Saetze(), FErgebnis.Eingabe.Saetze);
    EXPECT_EQ(Aktionen(), std::vector<int>{AKTION_SPIEL_BEENDEN});
}

TEST_F(SpielPanelAktionenTest, WiederaufrufZurueckstellenUndVorziehen)
{
    TSpiel* spiel = Laufend(true);
    TSpielPanelAktionen* aktionen = Panel(spiel, spielpanelregeln::AnsichtTischUebersicht);
    aktionen->WiederaufrufClick(2);
    EXPECT_TRUE(spiel->Wiederaufruf());
    EXPECT_EQ(spiel->WiederaufrufTeamNr(), 2);
    EXPECT_EQ(spiel->WiederaufrufAnzahl(), 1);
    // A re-call leaves a journal line of its own type, so it is looked up with Journaltypen and
    // not with Aktionen.
    EXPECT_EQ(Journaltypen(), std::vector<int>{STATUS_WIEDERAUFRUF});
    FBus.Posts.clear();

    aktionen->PopupMenuSpielPopup(nullptr);
    // Visibility is settled when the menu opens, so it is checked before the trigger; trigger()
    // itself would also fire on a hidden action.
    ASSERT_TRUE(aktionen->MenuItemSpielZurueckstellen->isVisible());
    aktionen->MenuItemSpielZurueckstellen->trigger();
    EXPECT_FALSE(spiel->Gestartet());
    EXPECT_FALSE(FTische[0]->Belegt());
    ASSERT_FALSE(Aktionen().empty());
    // Only the first action is fixed; putting a match back may be followed by others.
    EXPECT_EQ(Aktionen().front(), AKTION_SPIEL_ZURUECKSTELLEN);

    TSpiel* erstes = Wartend();
    TSpiel* zweites = Wartend();
    TSpielPanelAktionen* hinten = Panel(zweites, spielpanelregeln::AnsichtUebersicht);
    hinten->PopupMenuSpielPopup(nullptr);
    ASSERT_TRUE(hinten->MenuItemSpielVorziehen->isVisible());
    hinten->MenuItemSpielVorziehen->trigger();
    // The match created last has to overtake everything that was waiting before it, including the
    // one created just ahead of it.
    EXPECT_EQ(Turnier().SpieleOffen().front(), zweites);
    EXPECT_NE(Turnier().SpieleOffen().front(), erstes);
}

TEST_F(SpielPanelAktionenTest, MenueEinesLaufendenSpielsBietetTischwechselAn)
{
    // Each table stands for one case: table 1 is the match's own, table 2 is occupied by another
    // match and table 3 is locked.
    TSpiel* spiel = Laufend(true, 1);
    TSpiel* anderes = Laufend(false, 2);
    FTische[2]->SetGesperrt(true);
    TSpielPanelAktionen* aktionen = Panel(spiel, spielpanelregeln::AnsichtTischUebersicht);
    aktionen->PopupMenuSpielPopup(nullptr);

    EXPECT_TRUE(aktionen->MenuItemSpielAufgerufen->isVisible());
    EXPECT_TRUE(aktionen->MenuItemSpielAufgerufen->isChecked());
    EXPECT_FALSE(aktionen->MenuItemSpielSperren->isVisible());
    EXPECT_FALSE(aktionen->MenuItemSpielVorziehen->isVisible());
    EXPECT_FALSE(aktionen->MenuItemBevorzugterTisch->menuAction()->isVisible());
    EXPECT_FALSE(aktionen->MenuItemTeamSperren->isVisible());
    // The own table and the locked one are left out; the occupied one offers a swap.
    const QList<QAction*> tische = aktionen->MenuItemTischAendern->actions();
    ASSERT_EQ(tische.size(), 1);
    // The two names in the template are replaced by the real names of the match on table 2, so the
    // check does not depend on how the fixture names its teams.
    EXPECT_EQ(tische[0]->text(), QStringLiteral("Tisch 2 tauschen (Bär gegen Biber)").replace(QStringLiteral("Bär"),
                                                                                         anderes->Team1()->Teamname())
                                     .replace(QStringLiteral("Biber"), anderes->Team2()->Teamname()));
    tische[0]->trigger();
    EXPECT_EQ(spiel->Tisch(), FTische[1]);
    EXPECT_EQ(anderes->Tisch(), FTische[0]);
    // The swap moves two matches but is handed over as one action, not as two separate table
    // changes.
    EXPECT_EQ(Aktionen(), std::vector<int>{AKTION_TISCHE_TAUSCHEN});
}

TEST_F(SpielPanelAktionenTest, BevorzugterTischWirdGesetztUndZurueckgenommen)
{
    FDaten->SetBevorzugterTisch(FTische[1], true);
    FDaten->SetBevorzugterTisch(FTische[2], true);
    // Both tables are preferred, but table 3 loses its assignment to the preliminary round. Only
    // table 2 may therefore be offered.
    FTische[2]->SetZuordnung(0, TTisch::RundenartVorrunde, false);
    TSpiel* spiel = Wartend();
    TSpielPanelAktionen* aktionen = Panel(spiel, spielpanelregeln::AnsichtRunden);
    aktionen->PopupMenuSpielPopup(nullptr);
    EXPECT_FALSE(aktionen->MenuItemTischAendern->menuAction()->isVisible());
    ASSERT_TRUE(aktionen->MenuItemBevorzugterTisch->menuAction()->isVisible());
    QList<QAction*> tische = aktionen->MenuItemBevorzugterTisch->actions();
    ASSERT_EQ(tische.size(), 1);
    EXPECT_EQ(tische[0]->text(), QStringLiteral("Tisch 2"));
    EXPECT_FALSE(tische[0]->isChecked());
    tische[0]->trigger();
    EXPECT_EQ(spiel->BevorzugterTisch(), FTische[1]);

    // The menu is opened again so that the submenu shows the new state. Triggering the entry that
    // is now checked takes the preference back, leaving nullptr.
    aktionen->PopupMenuSpielPopup(nullptr);
    tische = aktionen->MenuItemBevorzugterTisch->actions();
    ASSERT_EQ(tische.size(), 1);
    EXPECT_TRUE(tische[0]->isChecked());
    tische[0]->trigger();
    EXPECT_EQ(spiel->BevorzugterTisch(), nullptr);
}

TEST_F(SpielPanelAktionenTest, TeampunkteWirkenAufDasAngeklickteTeam)
{
    TSpiel* spiel = Wartend();
    // The round system matters for the departed item: with groups it is offered for a few teams,
    // while the Swiss system needs 16 teams or a finished preliminary round, as the rule table
    // further down shows.
    FDisziplin->SetRundenSystem(TDisziplin::SystemGruppen);
    TSpielPanelAktionen* aktionen = Panel(spiel, spielpanelregeln::AnsichtUebersicht);
    TTeam* team = aktionen->Panel()->LblTeam2->Team();
    ASSERT_EQ(team, spiel->Team2());

    // A right click on the second team's name opens the menu for that team.
    QTest::mouseClick(aktionen->Panel()->LblTeam2, Qt::RightButton);
    // The signal is emitted by hand, so the test does not rely on the simulated right click
    // producing a context menu request.
    emit aktionen->Panel()->LblTeam2->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(aktionen->MenueTeam(), team);
    aktionen->PopupMenuSpiel()->hide();
    EXPECT_TRUE(aktionen->MenuItemTeamSperren->isVisible());
    EXPECT_TRUE(aktionen->MenuItemTeamMarkieren->isVisible());
    EXPECT_TRUE(aktionen->MenuItemTeamAbgereist->isVisible());

    aktionen->MenuItemTeamSperren->trigger();
    EXPECT_TRUE(team->Gesperrt());
    aktionen->MenuItemTeamMarkieren->trigger();
    EXPECT_TRUE(team->Markiert());
    aktionen->MenuItemTeamAbgereist->trigger();
    EXPECT_TRUE(team->Abgereist());
    // Of the three flags only the departure leaves a journal line here; blocking and marking add
    // none.
    EXPECT_EQ(Journaltypen(), std::vector<int>{STATUS_TEAM_ABGEREIST});
    EXPECT_FALSE(spiel->Team1()->Gesperrt());

    // Elsewhere on the panel there is no team to act on.
    emit aktionen->Panel()->customContextMenuRequested(QPoint(5, 5));
    aktionen->PopupMenuSpiel()->hide();
    // The team of the previous opening must not linger, or an item would change a team the user
    // did not click.
    EXPECT_EQ(aktionen->MenueTeam(), nullptr);
    EXPECT_FALSE(aktionen->MenuItemTeamMarkieren->isVisible());
}

// ---- Client ----------------------------------------------------------------------------------

TEST_F(SpielPanelAktionenTest, ClientSchicktZeilenStattDenControllerZuRufen)
{
    // Both matches are built while this is still the data owner, and both panels are bound before
    // the first click because binding empties the bus.
    TSpiel* spiel = Laufend(false);
    TSpiel* wartend = Wartend();
    AlsClient();
    TSpielPanelAktionen* tisch = Panel(spiel, spielpanelregeln::AnsichtTischRunden);
    TSpielPanelAktionen* runde = Panel(wartend, spielpanelregeln::AnsichtRunden);

    Klick(tisch->Panel()->CheckBoxAufgerufen); // called: code 2 with the call time
    Klick(tisch->Panel()->CheckBoxAufgerufen); // withdrawn: code 3 without a time
    Klick(runde->Panel()->CheckBoxSperren);    // 4
    Klick(runde->Panel()->CheckBoxSperren);    // 5
    tisch->ZurueckstellenClick();              // 6
    // The second click withdrew the call, and re-call and winner do nothing on an uncalled match.
    // Setting the flag on the match itself restores it without sending an eighth line.
    spiel->SpielAufrufen(true);
    tisch->WiederaufrufClick(1); // 40
    tisch->GewinnerClick(1);     // 1

    EXPECT_TRUE(Aktionen().empty());
    const std::vector<TStatuszeileMitZeit> zeilen = Zeilen();
    // This has to be an ASSERT, since the checks below index up to zeilen[6].
    ASSERT_EQ(zeilen.size(), 7U);
    const std::vector<int> typen = {2, 3, 4, 5, 6, 40, 1};
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const TStatuszeile& z = zeilen[i].Zeile;
        EXPECT_EQ(z.Statustyp(), typen[i]);
        EXPECT_EQ(z.Transaktionsnummer(), 0);
        EXPECT_EQ(z.DisziplinID(), 0);
        EXPECT_EQ(zeilen[i].Zeit, FJetzt);
        EXPECT_EQ(z.FeldInt(0), i == 2 || i == 3 ? wartend->SpielID() : spiel->SpielID());
        EXPECT_FALSE(z.Beschreibung().isEmpty());
    }
    EXPECT_TRUE(zeilen[0].Zeile.FeldZeit(1).has_value());
    // A withdrawn call carries the match ID alone, whereas the call before it has a time in field
    // 1.
    EXPECT_EQ(zeilen[1].Zeile.Felder().size(), 1);
    EXPECT_EQ(zeilen[5].Zeile.FeldInt(1), 1);
    EXPECT_EQ(zeilen[5].Zeile.FeldInt(2), 1);
    EXPECT_EQ(zeilen[5].Zeile.FeldZeit(3), FJetzt);
    EXPECT_EQ(zeilen[6].Zeile.FeldInt(1), 1);
    // The result travels as text: a win for team 1 gives "1:0", followed by the stop time in field
    // 3.
    EXPECT_EQ(zeilen[6].Zeile.Felder().value(2), QStringLiteral("1:0"));
    EXPECT_EQ(zeilen[6].Zeile.FeldZeit(3), FJetzt);

    // The client changes only its local flags and times; the data owner's broadcast does the rest.
    EXPECT_TRUE(spiel->Gestartet());
    EXPECT_FALSE(spiel->Beendet());
    EXPECT_EQ(spiel->Stopzeit(), FJetzt);
    EXPECT_EQ(spiel->WiederaufrufZeitpunkt(1), FJetzt);
    EXPECT_TRUE(FTische[0]->Belegt());
}

TEST_F(SpielPanelAktionenTest, ClientMenueOhneTischeUndOhneTeamsperren)
{
    TSpiel* laufend = Laufend(true);
    TSpiel* wartend = Wartend();
    // A preferred table exists, so the submenu that stays hidden below is hidden because of the
    // role and not for lack of tables.
    FDaten->SetBevorzugterTisch(FTische[1], true);
    AlsClient();
    TSpielPanelAktionen* tisch = Panel(laufend, spielpanelregeln::AnsichtTischUebersicht);
    tisch->PopupMenuSpielPopup(laufend->Team1());
    EXPECT_TRUE(tisch->MenuItemSpielAufgerufen->isVisible());
    EXPECT_TRUE(tisch->MenuItemSpielZurueckstellen->isVisible());
    EXPECT_FALSE(tisch->MenuItemTischAendern->menuAction()->isVisible());
    EXPECT_FALSE(tisch->MenuItemTeamSperren->isVisible());
    EXPECT_FALSE(tisch->MenuItemTeamAbgereist->isVisible());
    EXPECT_TRUE(tisch->MenuItemTeamMarkieren->isVisible());
    // Marking a team is open to a client as well and takes effect on its own data at once.
    tisch->MenuItemTeamMarkieren->trigger();
    EXPECT_TRUE(laufend->Team1()->Markiert());

    TSpielPanelAktionen* runde = Panel(wartend, spielpanelregeln::AnsichtRunden);
    runde->PopupMenuSpielPopup(nullptr);
    EXPECT_FALSE(runde->MenuItemSpielVorziehen->isVisible());
    EXPECT_FALSE(runde->MenuItemBevorzugterTisch->menuAction()->isVisible());
    EXPECT_TRUE(runde->MenuItemSpielSperren->isVisible());
    // Covers what happened since the last Panel call, which is the opening of this menu: showing
    // it must not send anything.
    EXPECT_TRUE(FBus.Posts.empty());

    // The block item changes the local flag, which the box follows, and sends its line.
    runde->MenuItemSpielSperren->trigger();
    EXPECT_TRUE(wartend->Gesperrt());
    EXPECT_TRUE(runde->Panel()->CheckBoxSperren->isChecked());
    // Zeilen reads the posts without removing them, so it can be called again for the next check.
    ASSERT_EQ(Zeilen().size(), 1U);
    EXPECT_EQ(Zeilen()[0].Zeile.Statustyp(), STATUS_SPIEL_GESPERRT);
}

// ---- Rules of the menu -------------------------------------------------------------------------

TEST(SpielPanelMenue, AbgereistNachRundensystemTeamzahlUndVorrunde)
{
    // One row of the rule for offering the departed item: four inputs and the expected answer.
    struct TFall {
        bool MonsterDYP;
        bool VorrundeBeendet;
        int RundenSystem;
        int Teams;
        bool Erwartet;
    };
    // The rows fix the edges: Swiss with 15 teams is refused and with 16 allowed, a finished
    // preliminary round allows even 15, and groups need only 4. Monster DYP refuses even 40 teams
    // in groups until the preliminary round is over.
    const TFall faelle[] = {
        {false, false, TDisziplin::SystemSchweizer, 15, false}, {false, false, TDisziplin::SystemSchweizer, 16, true},
        {false, true, TDisziplin::SystemSchweizer, 15, true},   {false, false, TDisziplin::SystemGruppen, 4, true},
        {true, false, TDisziplin::SystemGruppen, 40, false},    {true, true, TDisziplin::SystemSchweizer, 4, true},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(menue::AbgereistAnbieten(f.MonsterDYP, f.VorrundeBeendet, f.RundenSystem, f.Teams), f.Erwartet)
            << f.MonsterDYP << f.VorrundeBeendet << f.RundenSystem << "/" << f.Teams;
}

TEST(SpielPanelMenue, SichtbarkeitNachZustandUndRolle)
{
    // The state is changed step by step, so each block inherits the values set before it. The role
    // is not set at first, and the owner-only entries expected below show that a new state
    // describes the data owner.
    menue::TMenueZustand z;
    z.Gestartet = true;
    z.BevorzugteTische = true;
    menue::TMenueEintraege e = menue::MenueEintraege(z);
    EXPECT_TRUE(e.Aufgerufen && e.Zurueckstellen && e.TischAendern);
    EXPECT_FALSE(e.Sperren || e.Vorziehen || e.BevorzugterTisch || e.TeamMarkieren);

    z.Gestartet = false;
    e = menue::MenueEintraege(z);
    EXPECT_TRUE(e.Sperren && e.Vorziehen && e.BevorzugterTisch);
    EXPECT_FALSE(e.Aufgerufen || e.Zurueckstellen || e.TischAendern);

    // Now a waiting match on a client with the menu opened on a team. Although the team is
    // blocked, the block item stays away; marking is offered, and its check mark follows
    // TeamMarkiert.
    z.Datenbesitzer = false;
    z.AufTeam = true;
    z.TeamMarkiert = true;
    z.TeamGesperrt = true;
    e = menue::MenueEintraege(z);
    EXPECT_FALSE(e.Vorziehen || e.BevorzugterTisch || e.TeamSperren || e.TeamAbgereist);
    EXPECT_TRUE(e.TeamMarkieren && e.TeamMarkierenHaken);

    z.Gestartet = true;
    // A finished match still counts as started, so Beendet has to win. Calling and putting back
    // are otherwise open to a client, which makes this flag the reason they disappear.
    z.Beendet = true;
    e = menue::MenueEintraege(z);
    EXPECT_FALSE(e.Aufgerufen || e.Zurueckstellen || e.TischAendern);
}

} // namespace
