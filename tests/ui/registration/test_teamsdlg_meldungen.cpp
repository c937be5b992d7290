// The registration dialog's removal, context menus, in-place flags, pre-registration list,
// team-competition entry, registration-list import and screen controls offscreen, with real
// clicks and keys; the tournament and the recording worker bus checked behind them.

#include <QFile>
#include <QMenu>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QSpinBox>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include "engines/anmeldeaenderungen.h"
#include "model/xmlfunktionen.h"
#include "support/bildschirmfoto.h"
#include "teamsdlgfixture.h"
#include "ui/registration/tmeldungendlg.h"
#include "ui/registration/tspieleredit.h"
#include "ui_tmeldungendlg.h"

namespace {

using namespace anmeldung;

// OD, OE and the team competition MW; six men, one woman.
class TeamsDlgMeldungen : public TeamsDlgTest
{
protected:
    // The base SetUp has to run first, since the disciplines and players are added to what it
    // prepares. Each test starts from this same tournament with no teams; those come from Melde,
    // from a file or from the dialog.
    void SetUp() override
    {
        TeamsDlgTest::SetUp();
        Disziplin(0, "OD", false, 0);
        Disziplin(1, "OE", true, 0);
        // MW sits at slot 14 and carries the team competition flag as well, so its entries have a
        // team name and a list of members instead of one or two players.
        TDisziplin* mw = Disziplin(14, "MW", true, 9);
        mw->SetTeamWettbewerb(true);
        const char* namen[] = {"Adler", "Becker", "Claasen", "Dorn", "Engel", "Fuchs"};
        // Index and number are one apart: fSpieler[i] gets ID i + 1 and number "07-(i + 1)".
        // Typing 07-4 therefore means fSpieler[3], Dorn. The tests rely on this whenever they fill
        // a number edit and then compare pointers.
        for (int i = 0; i < 6; ++i)
            fSpieler.push_back(Spieler(i + 1, QStringLiteral("07-%1").arg(i + 1).toLatin1().constData(), "Max", namen[i], true, 1));
        fFrau = Spieler(7, "07-7", "Eva", "Graf", false, 2);
    }

    // Registers a team through the engine and bypasses the dialog, so a test can have entries in
    // place before Init. Without b the result is a single in OE but a pair still lacking its
    // partner in OD.
    TTeam* Melde(int aSlot, TSpieler* a, TSpieler* b = nullptr)
    {
        TAnmeldeAuftrag auftrag;
        auftrag.Tag = aSlot;
        auftrag.SpielerSlot = 1;
        auftrag.Spieler1 = a;
        auftrag.Spieler2 = b;
        TTeam* team = TeamAnmelden(Turnier(), auftrag).Team;
        // The participant list is filled in a separate step after the registration. For a single
        // or an incomplete pair, b is null and is passed on as null too.
        for (TSpieler* s : {a, b})
            NimmInTeilnehmerlisteAuf(Turnier(), s);
        return team;
    }

    // Opens the dialog with its questions and messages redirected into vectors, so no modal box
    // blocks an offscreen run. The callbacks capture the fixture, and fAntwort is read when the
    // question comes up: a test may change it between two clicks.
    TTeamsDlg& OeffneMitFakes()
    {
        TTeamsDlg& dlg = Oeffne();
        dlg.SetRueckfrage([this](const QString& aText) {
            fFragen.push_back(aText);
            return fAntwort;
        });
        dlg.SetMeldung([this](const QString& aText) { fMeldungenText.push_back(aText); });
        return dlg;
    }

    // The row of the pre-registration list whose team has aSpieler in place aPlatz (1 or 2);
    // -1 when none has.
    int VoranmeldungZeile(const TSpieler* aSpieler, int aPlatz) const
    {
        // Looks rows up by player because the filter box and the sorting move them; a fixed row
        // number would hold for one state of the list only. Callers check for -1 before they
        // click.
        const TVoranmeldungModell* modell = fDlg->VoranmeldungModell();
        for (int i = 0; i < modell->rowCount(); ++i)
            if ((aPlatz == 1 ? modell->Zeile(i)->Spieler1() : modell->Zeile(i)->Spieler2()) == aSpieler)
                return i;
        return -1;
    }

    // The point is in viewport coordinates, so clicks must go to aGrid->viewport() and not to the
    // grid itself. The grid needs its layout first, which is why the clicking tests call Zeige
    // beforehand.
    QPoint Zelle(QTableView* aGrid, int aZeile, int aSpalte) const
    {
        return aGrid->visualRect(aGrid->model()->index(aZeile, aSpalte)).center();
    }

    // Finds a menu item by object name, independent of the language. An unknown name yields null,
    // and most callers dereference the result directly.
    QAction* Eintrag(const char* aName) const
    {
        return fDlg->TeamMenue()->findChild<QAction*>(QString::fromLatin1(aName));
    }

    // A pre-registration file with the teams of aTeams under their discipline slots.
    QString Voranmeldungsdatei(const std::vector<std::pair<int, std::vector<TTeam*>>>& aTeams)
    {
        // Writes the teams with the same GetAsXML the program has for teams, nested as
        // Voranmeldungen, Disziplin, Teams. The ID attribute is the discipline slot, for example 1
        // for OE.
        pugi::xml_document dok;
        pugi::xml_node v = NeuesXMLDokument(dok).append_child("Voranmeldungen");
        for (const auto& disziplin : aTeams) {
            pugi::xml_node d = v.append_child("Disziplin");
            d.append_attribute("ID").set_value(disziplin.first);
            pugi::xml_node t = d.append_child("Teams");
            for (TTeam* team : disziplin.second)
                GetAsXML(t, *team, false);
        }
        const QString datei = fOrdner.filePath(QStringLiteral("Voranmeldung_Test.xml"));
        QFile f(datei);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. The file is
        // flushed and closed when f goes out of scope at the return, so the dialog later reads the
        // complete text.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(XMLDokumentAlsText(dok));
        return datei;
    }

    // Returns the participants' players by value, in list order, so a test can compare order and
    // content in one step. Two calls give two vectors; iterators for one range must come from a
    // single stored copy.
    std::vector<TSpieler*> Teilnehmer()
    {
        std::vector<TSpieler*> liste;
        for (const TTeilnehmer& t : Turnier().Teilnehmer())
            liste.push_back(t.Spieler);
        return liste;
    }

    std::vector<TSpieler*> fSpieler;
    TSpieler* fFrau = nullptr;
    // Texts of the questions asked so far, in order; an empty vector proves that an action ran
    // without asking.
    std::vector<QString> fFragen;
    std::vector<QString> fMeldungenText;
    // The answer to the next question, Yes unless a test changes it.
    bool fAntwort = true;
    // A directory of its own for each test, deleted with its files when the fixture is destroyed.
    QTemporaryDir fOrdner;
};

// Runs the same double click twice, first answered No, then Yes. Only the second may change the
// list, the team numbers, the participants and the database queue.
TEST_F(TeamsDlgMeldungen, DoppelklickEntferntNachRueckfrageUndNummeriertNeu)
{
    for (int i = 0; i < 3; ++i)
        Melde(1, fSpieler[static_cast<std::size_t>(i)]);
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, false, -1);
    Zeige();
    QTableView* grid = dlg.TeamGrid(1);
    ASSERT_EQ(grid->model()->rowCount(), 3);

    fAntwort = false;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Zelle(grid, 0, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, Zelle(grid, 0, 1));
    // The single click followed by the double click must ask once in total. The size is asserted
    // before the text is read, so a missing question cannot lead to an access beyond the end.
    ASSERT_EQ(fFragen.size(), 1u);
    EXPECT_EQ(fFragen[0], QStringLiteral("Team M. Adler abmelden"));
    EXPECT_EQ(grid->model()->rowCount(), 3);

    fAntwort = true;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Zelle(grid, 0, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, Zelle(grid, 0, 1));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(ReiterText(1), QStringLiteral("OE (2)"));
    // Becker and Claasen were registered second and third. After Adler's removal they must count 1
    // and 2 without a gap.
    std::vector<int> nummern;
    for (const TTeam* t : Turnier().Disziplin(1)->Teams())
        nummern.push_back(t->Teamnr());
    EXPECT_EQ(nummern, (std::vector<int>{1, 2}));
    // Removing his only team also takes Adler out of the participant list, while the other two
    // keep their order.
    EXPECT_EQ(Teilnehmer(), (std::vector<TSpieler*>{fSpieler[1], fSpieler[2]}));
    EXPECT_EQ(Datenbankaktionen().back(), AKTION_TEAM_ENTFERNEN);
    EXPECT_TRUE(dlg.TeamsChanged());
    // At least one refresh of the screens is required; how often it happens is left open.
    EXPECT_GE(fMeldungen, 1);
}

// The flag columns change the team in place. The right button belongs to the context menu and must
// not toggle a flag on the way.
TEST_F(TeamsDlgMeldungen, HakenSchaltenNurMitDerLinkenMaustaste)
{
    TTeam* team = Melde(1, fSpieler[0]);
    team->SetBezahlt(false);
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, false, -1);
    Zeige();
    QTableView* grid = dlg.TeamGrid(1);
    const int bez = 4;
    // Checks the header first, so that a moved column fails here and not as a puzzling click
    // result further down.
    ASSERT_EQ(grid->model()->headerData(bez, Qt::Horizontal).toString(), QStringLiteral("Bez."));

    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, Zelle(grid, 0, bez));
    // The right click has brought up the context menu; hiding it keeps the popup from taking the
    // left click that follows.
    dlg.TeamMenue()->hide();
    EXPECT_FALSE(team->Bezahlt());
    EXPECT_FALSE(dlg.TeamsChanged());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Zelle(grid, 0, bez));
    EXPECT_TRUE(team->Bezahlt());
    // The flag is checked in the team and again through the model's check state, so a grid that
    // kept showing the old value would be noticed.
    EXPECT_EQ(grid->model()->index(0, bez).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(dlg.TeamsChanged());
    // A payment flag leaves the count in the tab title alone: still one team.
    EXPECT_EQ(ReiterText(1), QStringLiteral("OE (1)"));
    // Column 5, right beside the payment column, toggles the seeding flag in the same way.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Zelle(grid, 0, 5));
    EXPECT_TRUE(team->Gesetzt());
}

// Goes through the exchange twice on the same pair, Adler and Becker: refused with Claasen, who
// plays with Dorn in OD, then carried out with Engel, who is free.
TEST_F(TeamsDlgMeldungen, KontextmenueTauschtUndVerweigertEinenSchonGemeldeten)
{
    TTeam* paar = Melde(0, fSpieler[0], fSpieler[1]);
    Melde(0, fSpieler[2], fSpieler[3]);
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, false, -1);
    Zeige();
    QTableView* grid = dlg.TeamGrid(0);

    // Slot 1 holds a player who already has a team in OD: the exchange is refused.
    U().EdtSpielernr1->setText(QStringLiteral("07-3"));
    // The popup handler is called directly with grid and row. It selects the team and sets the
    // text and visibility of the items, so it has to run again whenever the slot or the row
    // changes.
    dlg.PopupMenuTeamlistePopup(grid, 0);
    EXPECT_EQ(dlg.SelectedTeam(), paar);
    // The first digit in the item name is the place in the team, the second the slot the new
    // player comes from. "1_1" thus puts the player of slot 1 in place of Adler.
    QAction* ersetze = Eintrag("MenuItemErsetzeSpieler1_1");
    ASSERT_TRUE(ersetze->isVisible());
    EXPECT_EQ(ersetze->text(), QStringLiteral("Ersetze \"Max Adler\" durch \"Max Claasen\""));
    EXPECT_FALSE(Eintrag("MenuItemErsetzeSpieler1_2")->isVisible()) << "slot 2 is empty";
    EXPECT_TRUE(Eintrag("N2")->isVisible());
    EXPECT_EQ(Eintrag("MenuItemTeamEntfernen")->text(), QStringLiteral("Team \"Adler, M. / Becker, M.\" entfernen"));
    ersetze->trigger();
    // A refusal leaves both pairs untouched and gives exactly one message: Adler keeps his place,
    // and Claasen is still found in OD with Dorn as partner.
    EXPECT_EQ(paar->Spieler1(), fSpieler[0]);
    ASSERT_EQ(fMeldungenText.size(), 1u);
    EXPECT_EQ(fSpieler[2]->GetTeam(0, false)->Spieler2(), fSpieler[3]);

    // A free player takes the place; the former one comes into the slot and leaves the
    // participant list, being entered nowhere else.
    U().EdtSpielernr1->setText(QStringLiteral("07-5"));
    dlg.PopupMenuTeamlistePopup(grid, 0);
    Eintrag("MenuItemErsetzeSpieler1_1")->trigger();
    EXPECT_EQ(paar->Spieler1(), fSpieler[4]);
    // The exchange works both ways: Engel goes into the team and Adler into slot 1, where the
    // number edit now reads 07-1. He can be entered elsewhere without being searched for again.
    EXPECT_EQ(dlg.Spieler1(), fSpieler[0]);
    EXPECT_EQ(U().EdtSpielernr1->text(), QStringLiteral("07-1"));
    // Only the newcomer is reported. Adler and the others were entered by Melde before the dialog
    // was open.
    EXPECT_EQ(fTeilnehmer, std::vector<TSpieler*>{fSpieler[4]});
    // Kept in a local variable because begin() and end() below must belong to the same vector.
    const auto teilnehmer = Teilnehmer();
    EXPECT_EQ(std::count(teilnehmer.begin(), teilnehmer.end(), fSpieler[0]), 0);
    EXPECT_EQ(Datenbankaktionen().back(), AKTION_TEAM_AKTUALISIEREN);
    EXPECT_TRUE(dlg.TeamsChanged());

    // The header row hides the team items.
    dlg.PopupMenuTeamlistePopup(grid, -1);
    EXPECT_FALSE(Eintrag("MenuItemTeamEntfernen")->isVisible());
    // A row of -1 also clears the earlier selection, so no item can act on the team of the
    // previous popup.
    EXPECT_EQ(dlg.SelectedTeam(), nullptr);
}

// Replacing "N.N." of a pair without partner fills the team; nobody comes back into the slot,
// so its number edit is emptied too instead of naming the player who now plays in the team.
TEST_F(TeamsDlgMeldungen, NNErsetzenLeertDenSlotSamtNummer)
{
    // OD is not a singles discipline, so one player alone makes a pair with an open second place.
    // The assertions secure this starting point, as otherwise there would be no "N.N." to replace.
    TTeam* paar = Melde(0, fSpieler[0]);
    ASSERT_NE(paar, nullptr);
    ASSERT_FALSE(paar->Einzel());
    ASSERT_EQ(paar->Spieler2(), nullptr);
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, false, -1);
    Zeige();
    QTableView* grid = dlg.TeamGrid(0);

    // The number is typed key by key, so the slot is filled by the edit's own handling of input.
    QTest::keyClicks(U().EdtSpielernr1, QStringLiteral("07-5"));
    ASSERT_EQ(dlg.Spieler1(), fSpieler[4]);
    dlg.PopupMenuTeamlistePopup(grid, 0);
    // Place 2 of the team is filled from slot 1; the empty place appears in the text as "N.N.".
    QAction* ersetze = Eintrag("MenuItemErsetzeSpieler2_1");
    ASSERT_TRUE(ersetze->isVisible());
    EXPECT_EQ(ersetze->text(), QStringLiteral("Ersetze \"N.N.\" durch \"Max Engel\""));
    ersetze->trigger();
    EXPECT_EQ(paar->Spieler2(), fSpieler[4]);
    // Player, number, name and the delete mark of the slot must go together. Leftover text would
    // look like a player who could still be registered.
    EXPECT_EQ(dlg.Spieler1(), nullptr);
    EXPECT_TRUE(U().EdtSpielernr1->text().isEmpty()) << U().EdtSpielernr1->text().toStdString();
    // isVisibleTo asks whether the label would show if the dialog did, which leaves the state of
    // the window itself out of the result.
    EXPECT_FALSE(U().LblX_1->isVisibleTo(&dlg));
    EXPECT_TRUE(U().LblName1->text().isEmpty());
}

// The popup is opened once, on Becker in row 1, and both items are triggered from it. The
// selection must therefore survive the redraw caused by the name setting.
TEST_F(TeamsDlgMeldungen, KontextmenueEntferntOhneFrageUndSchaltetDieNamensanzeige)
{
    Melde(1, fSpieler[0]);
    Melde(1, fSpieler[1]);
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, false, -1);
    Zeige();
    QTableView* grid = dlg.TeamGrid(1);
    dlg.PopupMenuTeamlistePopup(grid, 1);
    // The registration lists show shortened first names by default.
    QAction* kurz = Eintrag("MenuItemVornameAbkuerzen");
    EXPECT_TRUE(kurz->isVisible());
    EXPECT_TRUE(kurz->isChecked());
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("  Adler, M."));
    // Editing is offered for team competition entries; a single has no members to change.
    EXPECT_FALSE(Eintrag("MenuItemTeamBearbeiten")->isVisible());
    // Opening the dialog may already have caused refreshes, so only the increase after the trigger
    // counts.
    const int vorher = fMeldungen;
    kurz->trigger();
    // The setting itself changes, not just the text in the grid; the cell below then shows the
    // full first name.
    EXPECT_FALSE(fDaten->Einstellungen().AnzeigeTeams(3, 2));
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("  Adler, Max"));
    EXPECT_GT(fMeldungen, vorher) << "the screens redraw their lists";

    Eintrag("MenuItemTeamEntfernen")->trigger();
    // Unlike the double click, the menu item removes at once. Row 1 was selected, so Adler in row
    // 0 stays.
    EXPECT_TRUE(fFragen.empty());
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(Turnier().Disziplin(1)->Teams().front()->Spieler1(), fSpieler[0]);
}

// Follows the list from loading to taking over. With Dorn and Engel already paired in OD, the
// file's four teams cover the cases: two free singles, one blocked pair and one incomplete pair.
TEST_F(TeamsDlgMeldungen, VoranmeldungenLadenUndUebernehmen)
{
    Melde(0, fSpieler[3], fSpieler[4]);
    // The file: two singles, one pair whose second player is already in OD, one pair without partner.
    TTeam einzelA(-1, 1), einzelB(-1, 1), belegt(-1, 0), ohnePartner(-1, 0);
    // These teams are never registered. They live on the stack and serve only as a source for the
    // XML, hence the dialog can know them through the file alone.
    einzelA.SetEinzel(true);
    einzelA.SetSpieler1(fSpieler[0]);
    einzelB.SetEinzel(true);
    einzelB.SetSpieler1(fSpieler[1]);
    belegt.SetSpieler1(fSpieler[2]);
    belegt.SetSpieler2(fSpieler[3]);
    ohnePartner.SetSpieler1(fSpieler[5]);
    pugi::xml_document dok;
    pugi::xml_node v = NeuesXMLDokument(dok).append_child("Voranmeldungen");
    // Slot 1 is written before slot 0, so the file is not in slot order.
    for (auto [id, teams] : {std::pair{1, std::vector<TTeam*>{&einzelA, &einzelB}}, std::pair{0, std::vector<TTeam*>{&belegt, &ohnePartner}}}) {
        pugi::xml_node d = v.append_child("Disziplin");
        d.append_attribute("ID").set_value(id);
        pugi::xml_node t = d.append_child("Teams");
        for (TTeam* team : teams)
            GetAsXML(t, *team, false);
    }
    const QString datei = fOrdner.filePath(QStringLiteral("Voranmeldung_Test.xml"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(XMLDokumentAlsText(dok));
    // f lives until the end of the test, so it is closed by hand here; otherwise buffered text
    // might be missing when the dialog reads the file.
    f.close();

    TTeamsDlg& dlg = OeffneMitFakes();
    // Stands in for the file chooser and returns the path straight away.
    dlg.SetVoranmeldungsdateiWahl([datei] { return datei; });
    dlg.Init(true, false, -1);
    Zeige();
    EXPECT_FALSE(U().PnlVoranmeldungen->isVisible());
    QTest::mouseClick(U().BtnVoranmeldungenLaden, Qt::LeftButton);
    EXPECT_TRUE(U().PnlVoranmeldungen->isVisible());
    // After loading, the list takes over from the panel with the load button.
    EXPECT_FALSE(U().PnlVoranmeldungenLaden->isVisible());
    TVoranmeldungModell* modell = dlg.VoranmeldungModell();
    // The pair with a player already entered is hidden while the box is checked.
    EXPECT_EQ(modell->rowCount(), 3);
    // With the filter off, all four teams are listed. Claasen and Dorn come back because only
    // Dorn, in place 2, had hidden them.
    U().CheckBoxAngemeldeteTeamsAusblenden->setChecked(false);
    ASSERT_EQ(modell->rowCount(), 4);
    const int belegteZeile = VoranmeldungZeile(fSpieler[3], 2);
    ASSERT_GE(belegteZeile, 0);
    // A blocked pair cannot be registered, so its action cell offers removal from the list
    // instead.
    EXPECT_EQ(modell->index(belegteZeile, 3).data().toString(), QStringLiteral("entfernen"));
    EXPECT_EQ(modell->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Anmelden"));
    U().CheckBoxAngemeldeteTeamsAusblenden->setChecked(true);

    // A click on the action cell of a single takes it over.
    QTableView* liste = U().GridVoranmeldungen;
    const int zeileA = VoranmeldungZeile(fSpieler[0], 1);
    ASSERT_GE(zeileA, 0);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, Zelle(liste, zeileA, 3));
    // Three visible rows less Adler's leave Becker and Fuchs. The filter is on again at this
    // point, so the blocked pair does not count.
    EXPECT_EQ(modell->rowCount(), 2);
    ASSERT_EQ(Turnier().Disziplin(1)->Teams().size(), 1u);
    TTeam* uebernommen = Turnier().Disziplin(1)->Teams().front();
    EXPECT_EQ(uebernommen->Spieler1(), fSpieler[0]);
    // The team taken over is a full registration: no longer marked as a pre-registration, linked
    // with its player and queued for the database.
    EXPECT_FALSE(uebernommen->Vorangemeldet());
    EXPECT_EQ(fSpieler[0]->GetTeam(1, false), uebernommen);
    EXPECT_EQ(ReiterText(1), QStringLiteral("OE (1)"));
    EXPECT_EQ(Datenbankaktionen().back(), AKTION_TEAM_ANMELDEN);
    EXPECT_TRUE(dlg.TeamsChanged());

    // The pair without a partner fills slot 1 and waits; nothing is registered.
    const int zeileOhne = VoranmeldungZeile(fSpieler[5], 1);
    ASSERT_GE(zeileOhne, 0);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, Zelle(liste, zeileOhne, 3));
    EXPECT_EQ(dlg.Spieler1(), fSpieler[5]);
    // Fuchs fills slot 1 and slot 2 becomes the selected one, ready for a partner. OD keeps just
    // the pair from Melde.
    EXPECT_EQ(dlg.Selected(), 2);
    EXPECT_EQ(Turnier().Disziplin(0)->Teams().size(), 1u);
}

// The list is sorted by the team name, not by its sort form ("Meier, A."): two Meiers keep the
// file's order behind Adler.
TEST_F(TeamsDlgMeldungen, VoranmeldungenNachTeamnameSortiert)
{
    // Zora stands before Anna in the file. Sorting by "Meier, Z." and "Meier, A." would swap them,
    // so their order tells the two sort keys apart.
    TSpieler* zora = Spieler(11, "07-11", "Zora", "Meier", false, 2);
    TSpieler* anna = Spieler(12, "07-12", "Anna", "Meier", false, 2);
    // The unique_ptrs own the teams and zeiger only points to them, so both must exist until the
    // file is written.
    std::vector<std::unique_ptr<TTeam>> teams;
    std::vector<TTeam*> zeiger;
    for (TSpieler* s : {zora, anna, fSpieler[0]}) {
        teams.push_back(std::make_unique<TTeam>(-1, 1));
        teams.back()->SetEinzel(true);
        teams.back()->SetSpieler1(s);
        zeiger.push_back(teams.back().get());
    }
    const QString datei = Voranmeldungsdatei({{1, zeiger}});
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.SetVoranmeldungsdateiWahl([datei] { return datei; });
    dlg.Init(true, false, -1);
    Zeige();
    QTest::mouseClick(U().BtnVoranmeldungenLaden, Qt::LeftButton);
    const TVoranmeldungModell* modell = dlg.VoranmeldungModell();
    ASSERT_EQ(modell->rowCount(), 3);
    EXPECT_EQ(modell->Zeile(0)->Spieler1(), fSpieler[0]);
    EXPECT_EQ(modell->Zeile(1)->Spieler1(), zora);
    EXPECT_EQ(modell->Zeile(2)->Spieler1(), anna);
    // The search runs the same sort.
    U().CheckBoxAngemeldeteTeamsAusblenden->setChecked(false);
    // Nobody here is registered, so the filter hides nothing and three rows remain. Switching it
    // off serves only to start the search again.
    ASSERT_EQ(modell->rowCount(), 3);
    EXPECT_EQ(modell->Zeile(1)->Spieler1(), zora);
}

// The pre-registration panel docks below narrow team lists (170 pixels, under a splitter) and
// beside wide ones (its width grows with theirs, no splitter); the dialog closes with the mouse
// over its grid.
TEST_F(TeamsDlgMeldungen, VoranmeldungspanelDocktNachBreiteDerTeamlisten)
{
    TTeam einzel(-1, 1);
    einzel.SetEinzel(true);
    einzel.SetSpieler1(fSpieler[0]);
    const QString datei = Voranmeldungsdatei({{1, {&einzel}}});
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.SetVoranmeldungsdateiWahl([datei] { return datei; });
    dlg.Init(true, false, -1);
    Zeige();
    QTest::mouseClick(U().BtnVoranmeldungenLaden, Qt::LeftButton);
    ASSERT_TRUE(U().PnlVoranmeldungen->isVisible());
    auto* splitter = U().PnlTeamlisten->findChild<QSplitter*>(QStringLiteral("SplitterVoranmeldungen"));
    ASSERT_NE(splitter, nullptr);
    QWidget* listen = U().SplitterTeams;
    QWidget* panel = U().PnlVoranmeldungen;

    struct TFall {
        int Dialogbreite;
        bool Unten;
    };
    // The widths go narrow, wide, wider, narrow. That covers the change in both directions, the
    // growth while docked at the side, and whether the splitter returns properly.
    for (const TFall fall : {TFall{1264, true}, TFall{2000, false}, TFall{2400, false}, TFall{1300, true}}) {
        SCOPED_TRACE(fall.Dialogbreite);
        fDlg->resize(fall.Dialogbreite, 782);
        // Lets the pending resize and layout events run before any geometry is read.
        QApplication::processEvents();
        const int breite = U().PnlTeamlisten->width();
        // What decides is the width of the team list panel, not that of the dialog: below 1000 the
        // panel goes underneath. The check makes sure each case really lands on its intended side.
        ASSERT_EQ(breite < 1000, fall.Unten) << breite;
        const QRect l = listen->geometry();
        const QRect p = panel->geometry();
        if (fall.Unten) {
            EXPECT_EQ(splitter->orientation(), Qt::Vertical);
            EXPECT_EQ(p.height(), 170);
            EXPECT_GT(p.top(), l.bottom());
            EXPECT_EQ(p.left(), l.left());
            // Handle 0 of a QSplitter is always hidden; handle 1 is the one between the lists and
            // the panel.
            EXPECT_TRUE(splitter->handle(1)->isVisible());
            EXPECT_TRUE(splitter->handle(1)->isEnabled());
        } else {
            EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
            // The panel gets 456 pixels plus half of what exceeds 992. At a width of 1200 that is
            // (1200 - 992) / 2 + 456 = 560; the division drops an odd pixel.
            EXPECT_EQ(p.width(), (breite - 992) / 2 + 456);
            EXPECT_GT(p.left(), l.right());
            EXPECT_EQ(p.top(), l.top());
            // Beside the lists the width follows the formula alone, so the handle has no thickness
            // and cannot be dragged.
            EXPECT_FALSE(splitter->handle(1)->isEnabled());
            EXPECT_EQ(splitter->handleWidth(), 0);
        }
        // Fixed columns of at least 60 pixels (wider where the title needs it); the team
        // column takes the rest.
        QTableView* grid = U().GridVoranmeldungen;
        for (int spalte : {0, 2, 3})
            EXPECT_GE(grid->columnWidth(spalte), 60) << spalte;
        // The four columns fill the viewport exactly, with neither a gap nor a horizontal scroll
        // bar.
        EXPECT_EQ(grid->columnWidth(1) + grid->columnWidth(0) + grid->columnWidth(2) + grid->columnWidth(3),
                  grid->viewport()->width());
        Bildschirmfoto(*fDlg, QStringLiteral("anmeldung_voranmeldungen_%1.png").arg(fall.Dialogbreite));
    }

    QTableView* grid = U().GridVoranmeldungen;
    QTest::mouseMove(grid->viewport(), grid->visualRect(grid->model()->index(0, 3)).center());
    // A QPointer turns null when its object is deleted, which shows that the grid went away with
    // the dialog. After the reset, dlg, grid and the other widget pointers must not be used any
    // more.
    QPointer<QWidget> sicht = grid->viewport();
    fDlg.reset();
    EXPECT_TRUE(sicht.isNull());
}

// The member rows in French: "Joueur 1 :", with the space French sets before the colon.
TEST_F(TeamsDlgMeldungen, MitgliedszeilenFranzoesisch)
{
    // Set before Init, so that the button for team entry is available when the dialog comes up.
    fDaten->Einstellungen().SetMannschaftsWettbewerb(true);
    fDaten->SetLanguage(static_cast<int>(TSprache::Franzoesisch));
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, false, -1);
    Zeige();
    QTest::mouseClick(U().BtnTeamAnmelden, Qt::LeftButton);
    ASSERT_TRUE(dlg.Mannschaftspanel()->isVisible());
    const auto* erste = dlg.Mannschaftspanel()->findChild<QLabel*>(QStringLiteral("LabelSpieler1"));
    ASSERT_NE(erste, nullptr);
    EXPECT_EQ(erste->text(), QStringLiteral("Joueur 1\u00a0:"));
    fDaten->SetLanguage(static_cast<int>(TSprache::Deutsch));
}

// Takes one team through its whole life in the dialog: entering by keyboard and grid, registering,
// then editing by the context menu. The register button is checked in every half-finished state,
// as it needs both a name and a member.
TEST_F(TeamsDlgMeldungen, MannschaftsmeldungUeberDieMitgliedsboxen)
{
    fDaten->Einstellungen().SetMannschaftsWettbewerb(true);
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, false, -1);
    Zeige();
    ASSERT_TRUE(U().BtnTeamAnmelden->isVisible());
    QTest::mouseClick(U().BtnTeamAnmelden, Qt::LeftButton);
    ASSERT_TRUE(dlg.Mannschaftspanel()->isVisible());
    EXPECT_FALSE(U().GBxSpieler1->isVisible());
    QPushButton* anmelden = dlg.MannschaftAnmeldenKnopf();
    EXPECT_FALSE(anmelden->isEnabled());
    QTest::keyClicks(dlg.MannschaftsnameFeld(), QStringLiteral("Kickers"));
    EXPECT_FALSE(anmelden->isEnabled()) << "a name and no member";

    TSpielerEdit* box = dlg.Mitgliedsbox(0);
    ASSERT_TRUE(box->isVisible());
    // Only one empty box is offered at a time; the next appears once this one holds a player.
    EXPECT_FALSE(dlg.Mitgliedsbox(1)->isVisible());
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("dor, m"));
    // With a comma, the text before it narrows by last name and the text after it by first name:
    // "dor, m" leaves Dorn, Max.
    ASSERT_EQ(dlg.SpielerModell()->rowCount(), 1);
    EXPECT_EQ(dlg.SpielerModell()->Zeile(0), fSpieler[3]);
    // Return in the box takes the current row of the player grid, so a row is made current first.
    U().GridSpieler->setCurrentIndex(dlg.SpielerModell()->index(0, 0));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->Spieler(), fSpieler[3]);
    EXPECT_TRUE(dlg.Mitgliedsbox(1)->isVisible());
    EXPECT_TRUE(anmelden->isEnabled());

    // Without a comma the text narrows by last name only.
    QTest::keyClicks(dlg.Mitgliedsbox(1), QStringLiteral("E"));
    // Engel alone matches. If first names counted too, Eva Graf would be a second row.
    ASSERT_EQ(dlg.SpielerModell()->rowCount(), 1);
    dlg.GridSpielerDblClick(0);
    dlg.GridSpielerDblClick(0);
    // Dorn from the first box and Engel from the second make two, although the row was
    // double-clicked twice.
    EXPECT_EQ(dlg.AktMannschaft()->TeamMitglieder().size(), 2u) << "a member is not added twice";
    dlg.MannschaftsnameFeld()->clear();
    EXPECT_FALSE(anmelden->isEnabled()) << "members and a blank name";
    QTest::keyClicks(dlg.MannschaftsnameFeld(), QStringLiteral("Kickers"));

    QTest::mouseClick(anmelden, Qt::LeftButton);
    EXPECT_FALSE(dlg.Mannschaftspanel()->isVisible());
    EXPECT_TRUE(U().GBxSpieler1->isVisible());
    ASSERT_EQ(Turnier().Disziplin(14)->Teams().size(), 1u);
    TTeam* team = Turnier().Disziplin(14)->Teams().front();
    EXPECT_EQ(team->Mannschaftsname(), QStringLiteral("Kickers"));
    // The first member also stands as Spieler1 of the team. Engel, the second, is checked through
    // his discipline mark for slot 14.
    EXPECT_EQ(team->Spieler1(), fSpieler[3]);
    EXPECT_TRUE(fSpieler[4]->Disziplinen(14));
    EXPECT_EQ(ReiterText(14), QStringLiteral("MW (1)"));
    EXPECT_TRUE(dlg.TeamsChanged());

    // The team offers "Team bearbeiten" and no exchange; deleting a member there releases him at once.
    U().EdtSpielernr1->setText(QStringLiteral("07-1"));
    // Slot 1 was filled with Adler, so an exchange would have a candidate. The item must stay
    // hidden because of the kind of team, not for want of a player.
    dlg.PopupMenuTeamlistePopup(dlg.TeamGrid(14), 0);
    QAction* bearbeiten = Eintrag("MenuItemTeamBearbeiten");
    ASSERT_TRUE(bearbeiten->isVisible());
    EXPECT_EQ(bearbeiten->text(), QStringLiteral("Ändere Team \"Kickers\""));
    EXPECT_FALSE(Eintrag("MenuItemErsetzeSpieler1_1")->isVisible());
    bearbeiten->trigger();
    // While a registered team is edited, changes take effect at once. The button then has nothing
    // left to register and just closes the panel.
    EXPECT_EQ(anmelden->text(), QStringLiteral("Schließen"));
    QTest::mouseClick(dlg.MitgliedLoeschen(0), Qt::LeftButton);
    EXPECT_FALSE(fSpieler[3]->Disziplinen(14));
    // With Dorn deleted, Engel moves up to the first place.
    EXPECT_EQ(team->Spieler1(), fSpieler[4]);
    QTest::mouseClick(anmelden, Qt::LeftButton);
    EXPECT_FALSE(dlg.Mannschaftspanel()->isVisible());
}

TEST_F(TeamsDlgMeldungen, MeldungslisteImportierenInDieVoranmeldung)
{
    // A limit of two teams makes the third valid entry of the file go to the waiting list.
    Turnier().Disziplin(1)->SetMaxTeilnehmer(2);
    const QString datei = fOrdner.filePath(QStringLiteral("meldungen.csv"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sep=;\n\"Nachname\";\"Vorname\";\"SpielerNr\"\n\"Adler\";\"Max\";\"07-1\"\n\"X\";\"Y\";\"07-99\"\n"
            "\"Becker\";\"Max\";\"07-2\"\n\"Claasen\";\"Max\";\"07-3\"\n\"kurz\"\n");
    f.close();

    TTeamsDlg& dlg = OeffneMitFakes();
    TTeamsDlg::TMeldungsauftrag auftrag{datei, 1, false};
    // The callback stands in for the query dialog, and true means go ahead. It captures auftrag by
    // reference, so the second import below sees the changed discipline without a new callback.
    dlg.SetMeldungsabfrage([&auftrag](TTeamsDlg::TMeldungsauftrag& aAuftrag) {
        aAuftrag = auftrag;
        return true;
    });
    dlg.Init(true, true, -1);
    Zeige();
    QAction* import = dlg.findChild<QAction*>(QStringLiteral("MenuItemMeldungenImportierenTrevanto"));
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(dlg.findChild<QMenu*>(QStringLiteral("MenuItemImport"))->menuAction()->isVisible());
    import->trigger();

    // The discipline holds all three teams, including the waiting one, while the tab title counts
    // only the two within the limit.
    EXPECT_EQ(Turnier().Disziplin(1)->Teams().size(), 3u);
    EXPECT_EQ(ReiterText(1), QStringLiteral("OE (2)"));
    EXPECT_EQ(dlg.WartelisteModell(true)->rowCount(), 1);
    EXPECT_TRUE(U().PnlWarteliste->isVisible());
    EXPECT_EQ(U().PageControlWarteliste->tabText(U().PageControlWarteliste->indexOf(U().TabSheetWartelisteEinzel)),
              QStringLiteral("Einzel (1)"));
    ASSERT_EQ(fMeldungenText.size(), 1u);
    EXPECT_TRUE(fMeldungenText[0].contains(QStringLiteral("Zeile 7"))) << fMeldungenText[0].toStdString();
    EXPECT_TRUE(dlg.TeamsChanged());
    EXPECT_TRUE(fTeilnehmer.empty()) << "pre-registrations make no participants";
    const auto aktionen = Datenbankaktionen();
    // The team on the waiting list is queued for the database like the others, hence three
    // actions.
    EXPECT_EQ(std::count(aktionen.begin(), aktionen.end(), AKTION_TEAM_ANMELDEN), 3);

    // A discipline the tournament does not have is refused with a message.
    auftrag.DisziplinID = 3;
    import->trigger();
    // HE was never set up in this tournament. The refusal adds a second message that names the
    // discipline.
    ASSERT_EQ(fMeldungenText.size(), 2u);
    EXPECT_TRUE(fMeldungenText[1].contains(QStringLiteral("HE")));
}

// Replaces the screens with recorders, so no real window opens. The vectors keep each call with
// its arguments in order, which shows what was sent as well as how often.
TEST_F(TeamsDlgMeldungen, AnmeldungenAufDenBildschirmenUndMenueHaken)
{
    TTeamsDlg& dlg = OeffneMitFakes();
    std::vector<std::pair<bool, bool>> zeigen;
    std::vector<std::pair<int, bool>> schrift;
    int einstellungen = 0;
    int bildschirme = 0;
    TTeamsDlg::TAnbindung anbindung;
    // SetAnbindung takes a whole new set of callbacks, so the refresh counter has to be supplied
    // again.
    anbindung.MeldungenAktualisieren = [this] { ++fMeldungen; };
    anbindung.InfofensterZeigen = [&zeigen](bool a, bool b) { zeigen.emplace_back(a, b); };
    anbindung.SchriftgroesseMeldungen = [&schrift](int g, bool alle) { schrift.emplace_back(g, alle); };
    dlg.SetAnbindung(std::move(anbindung));
    dlg.SetAnzeigeeinstellungenOeffnen([&einstellungen] {
        ++einstellungen;
        return true;
    });
    dlg.SetBildschirmeOeffnen([&bildschirme] { ++bildschirme; });
    dlg.Init(true, false, -1);
    Zeige();
    ASSERT_TRUE(U().PnlInfofenster->isVisible());
    EXPECT_EQ(U().BtnInfofenster->text(), QStringLiteral("Anmeldungen anzeigen"));
    QTest::mouseClick(U().BtnInfofenster, Qt::LeftButton);
    EXPECT_EQ(zeigen, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(U().BtnInfofenster->text(), QStringLiteral("Anmeldungen ausblenden"));
    // The choice of monitor is locked while the registrations are on display and is released after
    // hiding them.
    EXPECT_FALSE(U().CheckBoxZweiterMonitor->isEnabled());
    ASSERT_FALSE(schrift.empty());
    // Showing the window also passes on the current font size, so it does not wait for the next
    // change of the edit.
    EXPECT_EQ(schrift.back(), std::make_pair(10, true));

    U().EdtSchriftgroesseMeldungen->setValue(14);
    // A new size is both stored in the data and sent to the open screens.
    EXPECT_EQ(fDaten->InfoSchriftgrTab(), 14);
    EXPECT_EQ(schrift.back(), std::make_pair(14, true));

    dlg.findChild<QAction*>(QStringLiteral("MenuItemAnzeigeeinstellungen"))->trigger();
    EXPECT_EQ(einstellungen, 1);
    dlg.findChild<QAction*>(QStringLiteral("MenuItemBildschirme"))->trigger();
    EXPECT_EQ(bildschirme, 1);

    QTest::mouseClick(U().BtnInfofenster, Qt::LeftButton);
    EXPECT_EQ(zeigen.back(), std::make_pair(false, true));
    EXPECT_TRUE(U().CheckBoxZweiterMonitor->isEnabled());
}

// Checks two kinds of text. Fixed captions follow SetSprache at once, whereas items naming a team
// are composed when the menu pops up, so the popup handler runs again after each change of
// language.
TEST_F(TeamsDlgMeldungen, NeueTexteDeutschUndEnglisch)
{
    Melde(1, fSpieler[0]);
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, true, -1);
    QAction* import = dlg.findChild<QAction*>(QStringLiteral("MenuItemMeldungenImportierenTrevanto"));
    EXPECT_EQ(import->text(), QStringLiteral("Meldungen importieren (Trevanto)"));
    dlg.PopupMenuTeamlistePopup(dlg.TeamGrid(1), 0);
    EXPECT_EQ(Eintrag("MenuItemVornameAbkuerzen")->text(), QStringLiteral("Vorname abkürzen"));
    EXPECT_EQ(Eintrag("MenuItemTeamEntfernen")->text(), QStringLiteral("Team \"Adler, M.\" entfernen"));

    dlg.SetSprache(TSprache::Englisch);
    EXPECT_EQ(import->text(), QStringLiteral("Import registrations (Trevanto)"));
    EXPECT_EQ(U().BtnVoranmeldungenLaden->text(), QStringLiteral("Load pre-registrations"));
    dlg.PopupMenuTeamlistePopup(dlg.TeamGrid(1), 0);
    EXPECT_EQ(Eintrag("MenuItemVornameAbkuerzen")->text(), QStringLiteral("Abbreviate first name"));
    EXPECT_EQ(Eintrag("MenuItemTeamEntfernen")->text(), QStringLiteral("Remove team \"Adler, M.\""));
    EXPECT_EQ(U().CheckBoxAngemeldeteTeamsAusblenden->toolTip(),
              QStringLiteral("Hides the teams of the pre-registration list of which at least one member is already registered."));

    dlg.SetSprache(TSprache::Franzoesisch);
    dlg.PopupMenuTeamlistePopup(dlg.TeamGrid(1), 0);
    // French puts the name in guillemets with spaces inside, so the quotation marks have to come
    // from the translation and cannot be added in code.
    EXPECT_EQ(Eintrag("MenuItemTeamEntfernen")->text(), QStringLiteral("Supprimer l'équipe « Adler, M. »"));
    EXPECT_FALSE(U().CheckBoxAngemeldeteTeamsAusblenden->toolTip().isEmpty());
    dlg.SetSprache(TSprache::Deutsch);
    EXPECT_EQ(U().CheckBoxAngemeldeteTeamsAusblenden->toolTip(),
              QStringLiteral("Blendet die Teams aus der Liste der Voranmeldungen aus bei denen mindestens ein Mitglied "
                             "bereits angemeldet ist."));
}

TEST_F(TeamsDlgMeldungen, SpielerKontextmenueUndOnlineAbgleich)
{
    // Set before Init, so that the dialog already finds a live tournament when it arranges its
    // menus; the Liveticker menu is expected to be visible below.
    Turnier().SetLiveturnier(true);
    TTeamsDlg& dlg = OeffneMitFakes();
    dlg.Init(true, true, -1);
    Zeige();
    QAction* bearbeiten = dlg.SpielerMenue()->findChild<QAction*>(QStringLiteral("MenuItemSpielerBearbeiten"));
    dlg.PopupMenuSpielerlistePopup(Zeile(fFrau));
    EXPECT_TRUE(bearbeiten->isVisible());
    EXPECT_EQ(bearbeiten->text(), QStringLiteral("Spieler \"Eva Graf\" bearbeiten"));
    // Below the last player there is no row; the handler gets -1 and hides the item that would
    // need one.
    dlg.PopupMenuSpielerlistePopup(-1);
    EXPECT_FALSE(bearbeiten->isVisible());

    // "Liveticker" > "Onlineliste abgleichen" asks first; No leaves everything as it is.
    EXPECT_TRUE(dlg.findChild<QMenu*>(QStringLiteral("MenuItemLiveticker"))->menuAction()->isVisible());
    fAntwort = false;
    dlg.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"))->trigger();
    // Comparing the whole vector also proves that no second question followed the No.
    EXPECT_EQ(fFragen, std::vector<QString>{QStringLiteral("Online-Voranmeldungen überprüfen?")});
}

// Uses no fixture, because this dialog needs neither a tournament nor a player list. It maps each
// radio button to a discipline ID and to singles or doubles.
TEST(MeldungenDlg, DisziplinUndListenartNachRadioknopf)
{
    TMeldungenDlg dlg;
    Ui::TMeldungenDlg& u = dlg.Oberflaeche();
    // A new dialog counts as cancelled, so closing it by any way other than the import button
    // starts no import.
    EXPECT_TRUE(dlg.Abgebrochen());
    EXPECT_EQ(dlg.DisziplinID(), 0);
    EXPECT_TRUE(dlg.Doppel());
    // Both DY buttons give ID 10 and differ only in Doppel. The kind of list must therefore come
    // from the button and cannot be derived from the ID.
    const struct {
        QRadioButton* Knopf;
        int ID;
        bool Doppel;
    } faelle[] = {{u.RadioHE, 3, false}, {u.RadioJD, 6, true}, {u.RadioDYDoppel, 10, true}, {u.RadioDYEinzel, 10, false},
                  {u.RadioSE, 9, false}};
    for (const auto& f : faelle) {
        // click() emits the same signals as a user's click, so the dialog's own handlers are
        // tested too.
        f.Knopf->click();
        EXPECT_EQ(dlg.DisziplinID(), f.ID) << f.Knopf->text().toStdString();
        EXPECT_EQ(dlg.Doppel(), f.Doppel) << f.Knopf->text().toStdString();
    }
    // The field only shows what the chooser gave: typing into it changes nothing.
    QTest::keyClicks(u.EdtDateiname, QStringLiteral("x.csv"));
    EXPECT_TRUE(u.EdtDateiname->isReadOnly());
    EXPECT_TRUE(u.EdtDateiname->text().isEmpty());
    EXPECT_TRUE(dlg.Filename().isEmpty());
    dlg.SetFilename(QStringLiteral("/tmp/meldungen.csv"));
    EXPECT_EQ(u.EdtDateiname->text(), QStringLiteral("/tmp/meldungen.csv"));
    u.BtnAbbrechen->click();
    EXPECT_TRUE(dlg.Abgebrochen());
    // The last button pressed decides: the import button clears the cancelled state left by the
    // one before.
    u.BtnImportieren->click();
    EXPECT_FALSE(dlg.Abgebrochen());
}

} // namespace
