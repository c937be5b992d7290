// The registration dialog and the player editor offscreen: real clicks and keys, the tournament,
// the players and the recording worker bus checked behind them.

#include "teamsdlgfixture.h"

#include <set>
#include <tuple>

namespace {

// OE, DE, JE and DY with a common singles preliminary; a junior woman and two men.
class TeamsDlgEinzel : public TeamsDlgTest
{
protected:
    // The slot numbers given here are the ones the tests later pass to Turnier().Disziplin,
    // TeamGrid and ReiterText. With the common preliminary switched on, GE in slot 12 takes up the
    // singles entries without a tab of its own.
    void SetUp() override
    {
        TeamsDlgTest::SetUp();
        Disziplin(1, "OE", true, 0);
        Disziplin(5, "DE", true, 2);
        Disziplin(7, "JE", true, 4);
        // DY is created as no singles discipline, yet with the DYP mark a single player can enter
        // it: its button is found among the slot's own buttons, not among the pair buttons.
        TDisziplin* dy = Disziplin(10, "DY", false, 6);
        dy->SetDYP(true);
        Disziplin(12, "GE", true, 5);
        Turnier().SetGemeinsameVorrundeEinzel(true);
        fJuniorin = Spieler(1, "07-001", "Jana", "Jung", false, 4);
        fMann = Spieler(2, "07-002", "Max", "Maier", true, 1);
        fMann2 = Spieler(3, "07-003", "Otto", "Meier", true, 1);
    }
    // The players belong to the data hub; these pointers only name them for the tests.
    TSpieler* fJuniorin = nullptr;
    TSpieler* fMann = nullptr;
    TSpieler* fMann2 = nullptr;
};

// Follows one player through two entries. The first one closes the other singles but leaves DY
// open, so she stays in the slot; the second leaves nothing to enter, and the slot empties.
TEST_F(TeamsDlgEinzel, AlleDisziplinenJuniorinInOEDannNurNochDY)
{
    TTeamsDlg& dlg = Oeffne();
    // As the tests here use it, true as first argument shows the tabs of all disciplines, while
    // false together with a slot as third argument shows that one alone. True as second argument
    // opens the pre-registration.
    dlg.Init(true, false, -1);
    Zeige();
    EXPECT_EQ(U().PageControlTeamlisten->count(), 4) << "OE, DE, JE, DY; GE has no tab";
    EXPECT_EQ(ReiterText(1), QStringLiteral("OE (0)"));
    EXPECT_TRUE(U().GBxSpieler2->isVisible()) << "DY is not a singles discipline";
    EXPECT_EQ(U().BtnWeiter->text(), QStringLiteral("Weiter"));
    EXPECT_EQ(U().GridSpieler->model()->rowCount(), 3);

    Waehle(fJuniorin);
    EXPECT_EQ(dlg.Spieler1(), fJuniorin);
    EXPECT_EQ(U().LblName1->text(), QStringLiteral("Jana Jung"));
    EXPECT_EQ(U().LblStatus1->text(), QStringLiteral("nicht angemeldet"));
    EXPECT_EQ(SichtbareTexte(1), (std::vector<QString>{QStringLiteral("Anmelden OE"), QStringLiteral("Anmelden DE"),
                                                       QStringLiteral("Anmelden JE"), QStringLiteral("Anmelden DY")}));
    // Pixel width of the box while four buttons are visible, at the size set in Oeffne; other
    // numbers of buttons can give other widths.
    EXPECT_EQ(U().GBxSpieler1->width(), 587);
    EXPECT_TRUE(U().BtnZuruecksetzen->isEnabled());

    QTest::mouseClick(Knopf(1, QStringLiteral("Anmelden OE")), Qt::LeftButton);
    TDisziplin* oe = Turnier().Disziplin(1);
    // Stops the test here if no team was made, because front() on an empty list is undefined.
    ASSERT_EQ(oe->Teams().size(), 1u);
    EXPECT_EQ(oe->Teams().front()->Spieler1(), fJuniorin);
    EXPECT_EQ(Turnier().Disziplin(12)->Teams().size(), 1u) << "routed into GE";
    EXPECT_EQ(dlg.TeamModell(1)->rowCount(), 1);
    EXPECT_EQ(ReiterText(1), QStringLiteral("OE (1)"));
    EXPECT_EQ(U().PageControlTeamlisten->currentWidget(), dlg.TeamGrid(1)->parentWidget());
    // Knopf returns visible buttons only, so these lines also show that the three singles buttons
    // stay in view and are merely disabled.
    EXPECT_FALSE(Knopf(1, QStringLiteral("Anmelden OE"))->isEnabled());
    EXPECT_FALSE(Knopf(1, QStringLiteral("Anmelden DE"))->isEnabled());
    EXPECT_FALSE(Knopf(1, QStringLiteral("Anmelden JE"))->isEnabled());
    EXPECT_TRUE(Knopf(1, QStringLiteral("Anmelden DY"))->isEnabled());
    EXPECT_EQ(dlg.Spieler1(), fJuniorin) << "the slot stays while a button is left";
    EXPECT_EQ(U().LblStatus1->text(), QStringLiteral("Gemeldet in: OE"));
    // One click, one call of each callback: a participant reported twice would make this list
    // longer.
    EXPECT_EQ(fTeilnehmer, std::vector<TSpieler*>{fJuniorin});
    EXPECT_EQ(fMeldungen, 1);
    EXPECT_TRUE(dlg.TeamsChanged());
    // A single action is posted although the team now shows up in OE and in GE.
    EXPECT_EQ(Datenbankaktionen(), std::vector<int>{AKTION_TEAM_ANMELDEN});

    // DY as well: nothing is left to enter, the slots and searches empty themselves.
    QTest::mouseClick(Knopf(1, QStringLiteral("Anmelden DY")), Qt::LeftButton);
    EXPECT_EQ(dlg.Spieler1(), nullptr);
    EXPECT_TRUE(U().EdtSpielernr1->text().isEmpty());
    EXPECT_EQ(ReiterText(10), QStringLiteral("DY (1)"));
    // Column 7 lists the player's entries, with a blank in front as part of the text; GE is not
    // named. The row is looked up anew, as the list may have been rebuilt by the entry.
    EXPECT_EQ(U().GridSpieler->model()->index(Zeile(fJuniorin), 7).data().toString(), QStringLiteral(" OE, DY"));

    QTest::mouseClick(U().BtnWeiter, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(fDaten->NurMeldungenAnzeigen());
}

// Number box, search boxes and list feed each other: an unknown number moves on into the search
// box, a known one fills the slot and clears the search again.
TEST_F(TeamsDlgEinzel, NummerFuelltDenSlotUndSucheNachName)
{
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, false, -1);
    Zeige();
    // keyClicks sends one key after another, so the dialog sees each partial number. After five
    // characters none of 07-001 to 07-003 is complete.
    QTest::keyClicks(U().EdtSpielernr1, QStringLiteral("07-00"));
    EXPECT_EQ(dlg.Spieler1(), nullptr) << "no player has that number";
    EXPECT_EQ(U().EdtSuchenNr->text(), QStringLiteral("07-00"));
    // The blank after the 2 does not hinder the match, and it stays in the box, as the selected
    // text further down shows.
    QTest::keyClicks(U().EdtSpielernr1, QStringLiteral("2 "));
    EXPECT_EQ(dlg.Spieler1(), fMann);
    EXPECT_TRUE(U().EdtSuchenNr->text().isEmpty());
    EXPECT_TRUE(U().LblX_1->isVisible());
    // The first click into an edit entered again selects its text.
    U().EdtSuchenVorname->setFocus();
    // The focus was moved to another box just before, so that this click enters the number box
    // afresh; without that step it would count as a further click and select nothing.
    QTest::mouseClick(U().EdtSpielernr1, Qt::LeftButton);
    EXPECT_EQ(U().EdtSpielernr1->selectedText(), QStringLiteral("07-002 "));
    QTest::mouseClick(U().EdtSpielernr1, Qt::LeftButton);
    EXPECT_TRUE(U().EdtSpielernr1->selectedText().isEmpty()) << "only the first click";
    // "x" empties the slot again.
    QTest::mouseClick(U().LblX_1, Qt::LeftButton);
    EXPECT_EQ(dlg.Spieler1(), nullptr);
    // With the slot empty there is nobody to register, so its buttons are hidden, not just
    // disabled.
    EXPECT_FALSE(dlg.EinzelKnopf(1, 1)->isVisible());

    // Lower-case search: the first letter goes up, every "Me..." and "me..." is listed.
    Spieler(4, "07-004", "Lea", "meyer", false, 2);
    // Of the four players now in the hub Meier and meyer begin with these letters in either case,
    // Jung and Maier do not: two rows.
    QTest::keyClicks(U().EdtSuchenName, QStringLiteral("me"));
    EXPECT_EQ(U().EdtSuchenName->text(), QStringLiteral("Me"));
    EXPECT_EQ(U().GridSpieler->model()->rowCount(), 2);
    // Down and Enter choose from the list without the mouse.
    QTest::keyClick(U().EdtSuchenName, Qt::Key_Down);
    QTest::keyClick(U().EdtSuchenName, Qt::Key_Return);
    // Down goes from the search box to the first row of the list and Enter takes the player there,
    // so the slot must hold row 0.
    EXPECT_EQ(dlg.Spieler1(), fDlg->SpielerModell()->Zeile(0));
    // The list starts sorted by surname; a click on "Nachname" reverses it, another click on
    // "Vorname" sorts by first name ascending.
    QHeaderView* kopf = U().GridSpieler->horizontalHeader();
    U().EdtSuchenName->clear();
    // Clicks five pixels inside the title's left edge. sectionViewportPosition allows for a
    // scrolled header, so the point also fits when the columns have moved sideways.
    const auto klick = [kopf](int aSpalte) {
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(aSpalte) + 5, kopf->height() / 2));
    };
    // A reference to the model's own list, not a copy: after each click on a title it shows the
    // new order without being fetched again.
    const auto& liste = fDlg->SpielerModell()->Spieler();
    // By surname the order is Jung, Maier, Meier, meyer, since capitals come before small letters
    // in an ordinal comparison; reversed, meyer leads and Jung ends. By first name it is Jana,
    // Lea, Max, Otto.
    EXPECT_EQ(liste.front(), fJuniorin);
    klick(1);
    EXPECT_EQ(liste.front(), fDaten->GetSpielerBySpielerNr(QStringLiteral("07-004"))) << "meyer, ordinal: last ascending";
    EXPECT_EQ(liste.back(), fJuniorin);
    klick(2);
    EXPECT_EQ(liste.front(), fJuniorin) << "Jana";
    EXPECT_EQ(liste.back(), fMann2) << "Otto";
}

TEST_F(TeamsDlgEinzel, NeuerSpielerAusDerSucheUndAbbruch)
{
    TTeamsDlg& dlg = Oeffne();
    TSpieler* gesehen = nullptr;
    bool speichern = false;
    // Takes the place of the player editor: the return value tells the dialog whether to save. The
    // lambda refers to two local variables, so they must live as long as the dialog can call it.
    // From gesehen only the fact of the call is read, because the player of a cancelled edit need
    // not exist any more.
    dlg.SetSpielerEditor([&](TSpieler& s) {
        gesehen = &s;
        return speichern;
    });
    dlg.Init(true, false, -1);
    Zeige();
    QTest::keyClicks(U().EdtSuchenName, QStringLiteral("neu"));
    QTest::keyClicks(U().EdtSuchenVorname, QStringLiteral("Nina"));
    U().RadioSenioren->setChecked(true);
    QTest::mouseClick(U().BtnNeu, Qt::LeftButton);
    ASSERT_NE(gesehen, nullptr);
    // The three players of SetUp, no more.
    EXPECT_EQ(fDaten->SpielerListe().size(), 3u) << "cancelled: nothing is created";
    speichern = true;
    QTest::mouseClick(U().BtnNeu, Qt::LeftButton);
    TSpieler* neu = fDaten->GetSpielerBySpielerNr(QStringLiteral("ne-0001"));
    // Needed before the pointer is used below; it is null if the hub knows no player of that
    // number.
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->Nachname(), QStringLiteral("Neu"));
    EXPECT_EQ(neu->Kategorie(), 3);
    // The chosen senior box leads to a birth year 51 years back, the age for which the player
    // editor also shows seniors. Counting from the current date keeps the test valid in later
    // years.
    EXPECT_EQ(neu->Geburtsjahr(), QDate::currentDate().year() - 51);
    EXPECT_TRUE(neu->Temporaer());
    EXPECT_EQ(U().EdtSuchenName->text(), QStringLiteral("Neu"));
    // The search text now carries the saved spelling and narrows the list to the new player, as no
    // other surname begins with it.
    EXPECT_EQ(U().GridSpieler->model()->rowCount(), 1);
    EXPECT_EQ(fDlg->SpielerModell()->Zeile(0), neu);
}

TEST_F(TeamsDlgEinzel, DatenbankSchalterMitStrgUmschaltF12)
{
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, false, -1);
    Zeige();
    dlg.activateWindow();
    // The window must be active first, because Qt delivers shortcuts to the active window only;
    // otherwise the test would miss the switch and blame the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(U().EdtSuchenName, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(fDaten->DatenbankAktiv()) << "the old chord does nothing";
    QTest::keyClick(U().EdtSuchenName, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(fDaten->DatenbankAktiv());
    // The same chord switches back, so it works as a toggle on the hub's flag.
    QTest::keyClick(U().EdtSuchenName, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(fDaten->DatenbankAktiv());
}

TEST_F(TeamsDlgEinzel, TexteDeutschUndEnglisch)
{
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, false, -1);
    Zeige();
    Waehle(fMann);
    EXPECT_EQ(U().GridSpieler->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nachname"));
    EXPECT_EQ(U().GBxSuchenNeu->title(), QStringLiteral("Spieler Suchen / Neu"));
    // Changes the language while a player sits in the slot, so that texts depending on the slot's
    // state, such as the status line, are covered too and not just fixed titles.
    dlg.SetSprache(TSprache::Englisch);
    EXPECT_EQ(U().GridSpieler->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Last Name"));
    EXPECT_EQ(U().GBxSuchenNeu->title(), QStringLiteral("Search / New Player"));
    EXPECT_EQ(U().LblStatus1->text(), QStringLiteral("not registered"));
    // CheckTeam sets up the buttons of the slots again; their captions are checked only after it,
    // while titles and labels are checked straight after SetSprache.
    dlg.CheckTeam();
    EXPECT_EQ(dlg.EinzelKnopf(1, 1)->text(), QStringLiteral("Register OE"));
    EXPECT_EQ(dlg.TeamModell(1)->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Entry Fee"));
}

// Doubles: OD, HD, DD and a mixed further discipline.
class TeamsDlgDoppel : public TeamsDlgTest
{
protected:
    // The categories decide which disciplines are offered to whom: a man with a woman gets OD and
    // MX but neither HD nor DD.
    void SetUp() override
    {
        TeamsDlgTest::SetUp();
        Disziplin(0, "OD", false, 0);
        Disziplin(2, "HD", false, 1);
        Disziplin(4, "DD", false, 2);
        Disziplin(15, "MX", false, 8);
        fMann = Spieler(1, "07-001", "Max", "Maier", true, 1);
        fFrau = Spieler(2, "07-002", "Eva", "Ernst", false, 2);
    }
    TSpieler* fMann = nullptr;
    TSpieler* fFrau = nullptr;
};

TEST_F(TeamsDlgDoppel, PaarAusMannUndFrau)
{
    // Each of the two players costs 10, so the pair's standard fee below reads 20,00.
    Turnier().SetStartgeldMitglieder(10);
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, false, -1);
    Zeige();
    EXPECT_TRUE(U().GBxSpieler2->isVisible());
    Waehle(fMann);
    // The double click fills whichever slot is selected and moves the selection on. The next
    // Waehle with the same man therefore aims at slot 2, where he is refused.
    EXPECT_EQ(dlg.Selected(), 2) << "slot 1 filled: slot 2 is next";
    Waehle(fMann);
    EXPECT_EQ(dlg.Spieler2(), nullptr) << "the same player is not put into both slots";
    EXPECT_EQ(SichtbareTexte(0), std::vector<QString>{}) << "one player: no pair button";
    Waehle(fFrau);
    EXPECT_EQ(dlg.Spieler2(), fFrau);
    EXPECT_EQ(SichtbareTexte(0), (std::vector<QString>{QStringLiteral("Anmelden OD"), QStringLiteral("Anmelden MX")}));
    EXPECT_EQ(U().EditStandard->text(), QStringLiteral("20,00"));
    QTest::mouseClick(Knopf(0, QStringLiteral("Anmelden MX")), Qt::LeftButton);
    ASSERT_EQ(Turnier().Disziplin(15)->Teams().size(), 1u);
    TTeam* team = Turnier().Disziplin(15)->Teams().front();
    // The team keeps the order of the slots, whoever of the two was registered first in the list.
    EXPECT_EQ(team->Spieler1(), fMann);
    EXPECT_EQ(team->Spieler2(), fFrau);
    EXPECT_FALSE(team->Einzel());
    EXPECT_EQ(dlg.TeamModell(15)->index(0, 1).data().toString(), QStringLiteral("  Maier, M. / Ernst, E."))
        << "registration names: surname first, abbreviated first names";
    // OD is still open to the pair, so both stay in their slots and CheckTeam works out the fee
    // again with the new entry taken into account.
    dlg.CheckTeam();
    EXPECT_EQ(U().EditStandard->text(), QStringLiteral("0,00")) << "both are entered now";
    // "Zurücksetzen" empties both slots.
    QTest::mouseClick(U().BtnZuruecksetzen, Qt::LeftButton);
    EXPECT_EQ(dlg.Spieler1(), nullptr);
    EXPECT_EQ(dlg.Spieler2(), nullptr);
    // With both slots empty there is nothing left to reset, so the button locks itself.
    EXPECT_FALSE(U().BtnZuruecksetzen->isEnabled());
}

TEST_F(TeamsDlgDoppel, VoranmeldungMitWarteliste)
{
    // OD limited to 2 with three teams registered earlier: the latest waits.
    Turnier().Disziplin(0)->SetMaxTeilnehmer(2);
    // Team 1 registers at 10:00, team 2 at 9:00 and team 3 at 8:00. The times run against the
    // order of insertion, so the test can tell sorting by time from sorting by place: with two
    // places free, team 1 has to wait although it was added first.
    for (int i = 0; i < 3; ++i) {
        auto team = std::make_unique<TTeam>(-1, 0);
        // qPrintable points into a temporary that lives until the end of this statement; Spieler
        // turns the text into a QString before that.
        team->SetSpieler1(Spieler(10 + 2 * i, qPrintable(QStringLiteral("v%1").arg(2 * i)), "A", "Alt", true, 1));
        team->SetSpieler2(Spieler(11 + 2 * i, qPrintable(QStringLiteral("v%1").arg(2 * i + 1)), "B", "Alt", true, 1));
        team->SetZeitpunkt_Anmeldung(QDateTime(QDate(2026, 1, 1), QTime(10 - i, 0)));
        team->SetTeamnr(i + 1);
        Turnier().Disziplin(0)->AddTeam(std::move(team));
    }
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, true, -1);
    Zeige();
    EXPECT_EQ(U().BtnWeiter->text(), QStringLiteral("Speichern"));
    EXPECT_FALSE(U().PnlInfofenster->isVisible());
    EXPECT_TRUE(U().PnlWarteliste->isVisible());
    EXPECT_EQ(ReiterText(0), QStringLiteral("OD (2)"));
    EXPECT_EQ(dlg.TeamModell(0)->rowCount(), 2);
    ASSERT_EQ(U().GridWartelisteDoppel->model()->rowCount(), 1);
    // The cast is unchecked and holds as long as the waiting list uses TTeamGridModell as its
    // model.
    const TTeam* wartend = static_cast<TTeamGridModell*>(U().GridWartelisteDoppel->model())->Zeile(0);
    EXPECT_EQ(wartend, Turnier().Disziplin(0)->Teams().front()) << "registered last by time";
    // Third by time, hence number 3, although its team number is 1.
    EXPECT_EQ(wartend->VoranmeldungNr(), 3);
    EXPECT_EQ(dlg.TeamModell(0)->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Angemeldet"));

    // A woman alone: pre-registration without partner offers OD and DD, not HD.
    Waehle(fFrau);
    // MX is missing as well: for a woman without partner just the open and the women's doubles are
    // offered. The buttons are the pair buttons, slot 0, even though one player alone is chosen.
    EXPECT_EQ(SichtbareTexte(0), (std::vector<QString>{QStringLiteral("Voranmelden OD (ohne Partner)"),
                                                       QStringLiteral("Voranmelden DD (ohne Partner)")}));
    QTest::mouseClick(Knopf(0, QStringLiteral("Voranmelden OD (ohne Partner)")), Qt::LeftButton);
    // Both places in OD are taken, so the new entry joins the waiting list and the tab of OD still
    // counts two.
    EXPECT_EQ(U().GridWartelisteDoppel->model()->rowCount(), 2);
    const int doppel = U().PageControlWarteliste->indexOf(U().TabSheetWartelisteDoppel);
    EXPECT_EQ(U().PageControlWarteliste->tabText(doppel), QStringLiteral("Doppel (2)"));
    EXPECT_EQ(ReiterText(0), QStringLiteral("OD (2)"));
    EXPECT_TRUE(fTeilnehmer.empty()) << "pre-registrations make no participants";
    // New teams go to the end of the discipline's list, so the latest entry is the last one.
    TTeam* neu = Turnier().Disziplin(0)->Teams().back();
    EXPECT_EQ(neu->Spieler1(), fFrau);
    EXPECT_EQ(neu->VoranmeldungNr(), 4);
    EXPECT_TRUE(neu->Vorangemeldet());
}

// In a late registration the click on the button closes the dialog and the team is held by the
// dialog, not by the discipline. Participant callback and database action happen all the same, so
// the caller has just the insertion left to do.
TEST_F(TeamsDlgEinzel, NachmeldungGibtDasTeamDemAufrufer)
{
    TDisziplin* oe = Turnier().Disziplin(1);
    // Marks OE as already running, the state in which a player is registered late.
    oe->SetGestartet(true);
    TTeamsDlg& dlg = Oeffne();
    dlg.InitNachmeldung(1);
    Zeige();
    EXPECT_FALSE(U().PnlTeamlisten->isVisible());
    EXPECT_EQ(U().BtnWeiter->text(), QStringLiteral("Schließen"));
    Waehle(fMann);
    QPushButton* oeKnopf = Knopf(1, QStringLiteral("Anmelden OE"));
    // Checked apart from the click, because Knopf returns null when the button is not offered.
    ASSERT_NE(oeKnopf, nullptr);
    QTest::mouseClick(oeKnopf, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_NE(dlg.NachgemeldetesTeam(), nullptr);
    EXPECT_EQ(dlg.NachgemeldetesTeam()->Spieler1(), fMann);
    EXPECT_TRUE(oe->Teams().empty()) << "the caller inserts the team";
    EXPECT_EQ(fTeilnehmer, std::vector<TSpieler*>{fMann});
    EXPECT_EQ(Datenbankaktionen(), std::vector<int>{AKTION_TEAM_ANMELDEN});
    // Hands over ownership: from here the caller holds the team, and it has to be moved into the
    // discipline to live on after this test.
    std::unique_ptr<TTeam> team = dlg.TakeNachgemeldetesTeam();
    oe->AddTeam(std::move(team));
}

TEST_F(TeamsDlgEinzel, SpielertauschLehntGemeldeteAb)
{
    auto team = std::make_unique<TTeam>(-1, 1);
    team->SetSpieler1(fMann2);
    // The player gets the plain pointer before the move in the next line, since team is empty
    // afterwards. The discipline owns the team, the player just refers to it.
    fMann2->AddTeam(team.get(), Turnier().Disziplin(1), false);
    Turnier().Disziplin(1)->AddTeam(std::move(team));
    Turnier().Disziplin(1)->SetGestartet(true);
    TSpieler* dritter = Spieler(9, "07-009", "Udo", "Ulm", true, 1);
    // This player has no team at all; the mark for slot 1 alone must be enough for the dialog to
    // refuse him.
    dritter->SetDisziplinen(1, true);

    TTeamsDlg& dlg = Oeffne();
    dlg.InitSpielertausch(fMann2, 1);
    Zeige();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Spieler Otto Meier austauschen"));
    // One button serves both ways out: it reads as a cancel while the slot is empty and as the
    // exchange once a player is chosen.
    EXPECT_EQ(U().BtnWeiter->text(), QStringLiteral("Abbrechen"));
    EXPECT_FALSE(U().GBxSpieler2->isVisible());
    EXPECT_TRUE(U().RadioHerren->isChecked() || U().RadioAlle->isChecked());
    Waehle(dritter);
    EXPECT_EQ(dlg.Spieler1(), nullptr) << "already entered in the discipline";
    Waehle(fMann);
    EXPECT_EQ(dlg.Spieler1(), fMann);
    EXPECT_EQ(U().BtnWeiter->text(), QStringLiteral("Spieler tauschen"));
    // Choosing a player for the exchange offers no registration buttons; the exchange goes through
    // BtnWeiter.
    EXPECT_FALSE(dlg.EinzelKnopf(1, 1)->isVisible());
    QTest::mouseClick(U().BtnWeiter, Qt::LeftButton);
    EXPECT_EQ(dlg.NeuerSpieler(), fMann);

    // Left without a choice: no player.
    TTeamsDlg& zweiter = Oeffne();
    // Oeffne has destroyed the first dialog by now, so dlg is not touched from here on.
    zweiter.InitSpielertausch(fMann2, 1);
    Zeige();
    QTest::mouseClick(U().BtnWeiter, Qt::LeftButton);
    EXPECT_EQ(zweiter.NeuerSpieler(), nullptr);
}

// Slot 5 holds DE, so the player filter starts on women and the choice of all players is locked.
// Of the three players the junior woman alone remains in the list.
TEST_F(TeamsDlgEinzel, EineDisziplinMitFiltervorgabe)
{
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(false, false, 5);
    Zeige();
    EXPECT_EQ(U().PageControlTeamlisten->count(), 1);
    EXPECT_EQ(U().BtnWeiter->text(), QStringLiteral("Schließen"));
    EXPECT_TRUE(U().RadioDamen->isChecked());
    EXPECT_FALSE(U().RadioAlle->isEnabled());
    EXPECT_EQ(fDlg->SpielerModell()->Spieler(), std::vector<TSpieler*>{fJuniorin});
    Waehle(fJuniorin);
    // She could enter OE, JE and DY too, but the dialog was opened for one discipline and offers
    // just that.
    EXPECT_EQ(SichtbareTexte(1), std::vector<QString>{QStringLiteral("Anmelden DE")});
}

// ---- Player editor -----------------------------------------------------------------------------

class SpielerBearbeitenTest : public TeamsDlgTest
{
protected:
    // Replaces the editor of an earlier call. The check is an EXPECT because an ASSERT returns
    // without a value and cannot stand in a method that returns a reference.
    TSpielerBearbeitenDlg& Editor(TSpieler* aSpieler, bool aNeu)
    {
        fEditor = std::make_unique<TSpielerBearbeitenDlg>();
        fEditor->Init(aSpieler, aNeu);
        fEditor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fEditor.get()));
        return *fEditor;
    }
    Ui::TSpielerBearbeitenDlg& E() const { return fEditor->Oberflaeche(); }
    std::unique_ptr<TSpielerBearbeitenDlg> fEditor;
};

TEST_F(SpielerBearbeitenTest, VerbandsspielerNurErgaenzen)
{
    // Not marked as temporary, which is what locks the name, number and club boxes below; the
    // temporary player of the next test has them open.
    TSpieler* s = Spieler(42, "07-042", "Vera", "Verband", false, 2);
    s->SetVerein(QStringLiteral("TFC"));
    s->SetGeburtsjahr(1990);
    Editor(s, false);
    EXPECT_EQ(fEditor->windowTitle(), QStringLiteral("Spieler bearbeiten"));
    // The ID 42 filled up with zeros to five digits.
    EXPECT_EQ(E().EdtQuibID->text(), QStringLiteral("00042"));
    struct TFall {
        QLineEdit* Feld;
        bool NurLesen;
    };
    // Locked boxes are also shown in italics, so each case checks both signs. The club's seat and
    // the ITSF number stay open for additions.
    for (const TFall& f : std::vector<TFall>{{E().EdtQuibID, true}, {E().EdtSpielernummer, true}, {E().EdtVorname, true},
                                             {E().EdtNachname, true}, {E().EdtVerein, true}, {E().EdtVereinssitz, false},
                                             {E().EdtITSFNummer, false}}) {
        EXPECT_EQ(f.Feld->isReadOnly(), f.NurLesen) << f.Feld->objectName().toStdString();
        EXPECT_EQ(f.Feld->font().italic(), f.NurLesen) << f.Feld->objectName().toStdString();
    }
    EXPECT_FALSE(E().RadioMann->isEnabled());
    EXPECT_TRUE(E().EdtGeburtsjahr->isVisible()) << "only a birth year";
    // Without a full date of birth the picker falls back to the first of January of the known
    // year.
    EXPECT_EQ(E().DTPGeburtsdatum->date(), QDate(1990, 1, 1));
    EXPECT_TRUE(E().MemoHinweis->isVisible());
    EXPECT_FALSE(E().BtnSpeichern->isEnabled()) << "nothing changed";

    // Category by the typed birth year.
    const int jahr = QDate::currentDate().year();
    // For this woman 18 still gives juniors, 19 women and 51 seniors. The ages are turned into
    // years from today's date; the last round leaves the year for 51 in the box, and the saved
    // values below build on it.
    for (auto [alter, text] : std::vector<std::pair<int, QString>>{
             {18, QStringLiteral("Junioren")}, {19, QStringLiteral("Damen")}, {51, QStringLiteral("Senioren")}}) {
        E().EdtGeburtsjahr->setText(QString::number(jahr - alter));
        EXPECT_EQ(E().LblKategorieWert->text(), text) << alter;
    }
    EXPECT_TRUE(E().BtnSpeichern->isEnabled());
    QTest::keyClicks(E().EdtVereinssitz, QStringLiteral("Koeln"));
    QTest::mouseClick(E().BtnSpeichern, Qt::LeftButton);
    EXPECT_FALSE(fEditor->Abgebrochen());
    EXPECT_EQ(s->Vereinssitz(), QStringLiteral("Koeln"));
    EXPECT_EQ(s->Geburtsjahr(), jahr - 51);
    EXPECT_EQ(s->Kategorie(), 3);
    EXPECT_TRUE(s->Angepasst());
    // One save, one post. The ASSERT protects front() in the lines after it.
    ASSERT_EQ(fBus.Posts.size(), 1u);
    EXPECT_EQ(fBus.Posts.front().Task, WorkerTaskDatenbank);
    EXPECT_EQ(fBus.Posts.front().Nachricht, NachrichtDatenbankAktion);
    const TDatenbankAktion aktion = fBus.Posts.front().Wert.value<TDatenbankAktion>();
    EXPECT_EQ(aktion.Aktion(), AKTION_SPIELER_AKTUALISIEREN);
}

TEST_F(SpielerBearbeitenTest, TemporaererSpielerMitGeburtsdatumUndDisziplinen)
{
    TSpieler* s = Spieler(43, "ne-0001", "Tom", "Temp", true, 1);
    s->SetTemporaer(true);
    s->SetGeburtsdatum(QDate(1985, 6, 7));
    s->SetGeburtsjahr(1985);
    // Enters the player in thirteen disciplines, two more than the editor has lines for, and so
    // checks that the surplus does no harm. Odd slots are made singles, even ones not.
    for (int slot = 0; slot < 13; ++slot) {
        const char* kurz[] = {"OD", "OE", "HD", "HE", "DD", "DE", "JD", "JE", "SD", "SE", "DY", "GD", "GE"};
        TDisziplin* d = Disziplin(slot, kurz[slot], slot % 2 == 1, 0);
        auto team = std::make_unique<TTeam>(-1, slot);
        team->SetSpieler1(s);
        team->SetEinzel(d->Einzel());
        // Again the player has to get the pointer before the team moves into its discipline.
        s->AddTeam(team.get(), d, false);
        d->AddTeam(std::move(team));
    }
    Editor(s, false);
    EXPECT_FALSE(E().EdtVorname->isReadOnly());
    EXPECT_TRUE(E().RadioMann->isEnabled());
    EXPECT_FALSE(E().EdtGeburtsjahr->isVisible()) << "the picker takes the birth year's place";
    EXPECT_TRUE(E().DTPGeburtsdatum->isVisible());
    EXPECT_EQ(E().DTPGeburtsdatum->date(), QDate(1985, 6, 7));
    EXPECT_FALSE(E().LblDisziplin11->text().isEmpty()) << "eleven lines, the rest not shown";
    // Compares two characters only, enough to see that the first line belongs to the first team
    // whatever follows the short name.
    EXPECT_EQ(E().LblDisziplin1->text().left(2), s->Teams()[0]->GetDisziplinBezeichnung(1).left(2));
    QTest::mouseClick(E().RadioFrau, Qt::LeftButton);
    EXPECT_TRUE(E().BtnSpeichern->isEnabled());
    // Without the central database in use nothing is posted.
    fDaten->SetMitDatenbank(false);
    QTest::mouseClick(E().BtnSpeichern, Qt::LeftButton);
    // The change reaches the player himself although no database action goes out.
    EXPECT_FALSE(s->Geschlecht());
    EXPECT_TRUE(fBus.Posts.empty());
}

TEST_F(SpielerBearbeitenTest, NeuerSpielerMitITSFNummer)
{
    TSpieler s;
    s.SetSpielernummer(QStringLiteral("ne-0002"));
    s.SetGeschlecht(true);
    s.SetGeburtsjahr(2000);
    s.SetGeburtsdatum(QDate(2000, 1, 1));
    Editor(&s, true);
    EXPECT_EQ(fEditor->windowTitle(), QStringLiteral("Neuer Spieler"));
    // A new player has no ID yet, so the box shows a placeholder instead of zeros.
    EXPECT_EQ(E().EdtQuibID->text(), QStringLiteral("xxxxx"));
    EXPECT_FALSE(E().BtnSpeichern->isEnabled());
    QTest::keyClicks(E().EdtVorname, QStringLiteral("Ina"));
    EXPECT_FALSE(E().BtnSpeichern->isEnabled()) << "both names are needed";
    QTest::keyClicks(E().EdtNachname, QStringLiteral("Neu"));
    EXPECT_TRUE(E().BtnSpeichern->isEnabled());
    // Blanks around the number are cut off when it is saved, as the licence number 123 below
    // shows.
    QTest::keyClicks(E().EdtITSFNummer, QStringLiteral(" 123 "));
    E().EdtGeburtsjahr->clear();
    // The letters are dropped one by one while typing, so just the digit arrives.
    QTest::keyClicks(E().EdtGeburtsjahr, QStringLiteral("a1b"));
    EXPECT_EQ(E().EdtGeburtsjahr->text(), QStringLiteral("1")) << "digits only";
    // Leaves the box empty for the save: the year 2000 given above is then not kept, the default
    // takes its place.
    E().EdtGeburtsjahr->clear();
    QTest::mouseClick(E().BtnSpeichern, Qt::LeftButton);
    EXPECT_EQ(s.Lizenznummer(), QStringLiteral("123"));
    EXPECT_EQ(s.Mitgliedsstatus(), 4);
    EXPECT_EQ(s.Geburtsjahr(), 1980) << "no number: 1980";
    EXPECT_FALSE(s.Angepasst());
    EXPECT_TRUE(fBus.Posts.empty()) << "no action for a new player";

    // Cancel leaves the player as he was.
    TSpieler t;
    // A second player and a second editor, so nothing saved above can show up here.
    Editor(&t, true);
    QTest::keyClicks(E().EdtVorname, QStringLiteral("X"));
    QTest::mouseClick(E().BtnAbbrechen, Qt::LeftButton);
    EXPECT_TRUE(fEditor->Abgebrochen());
    EXPECT_TRUE(t.Vorname().isEmpty());
}


// ---- Enter registers nobody ------------------------------------------------------------------

// OD, OE and DY, three men: numbers typed into the slots offer single and pair buttons.
class TeamsDlgEnter : public TeamsDlgTest, public ::testing::WithParamInterface<std::tuple<bool, bool, const char*>>
{
protected:
    // Leaves one single discipline, DY and one doubles discipline to choose from: a filled slot
    // offers two buttons of its own, and two filled slots add one pair button. The checks at the
    // end count on this.
    void SetUp() override
    {
        TeamsDlgTest::SetUp();
        Disziplin(0, "OD", false, 0);
        Disziplin(1, "OE", true, 0);
        Disziplin(10, "DY", false, 6)->SetDYP(true);
        Spieler(1, "07-001", "Max", "Maier", true, 1);
        Spieler(2, "07-002", "Otto", "Meier", true, 1);
    }
};

// A number typed into slot 1, slot 2 or both and Enter in one of the dialog's boxes: the players
// wait in their slots with their buttons, nobody is registered, nothing is sent or saved and the
// dialog stays open.
TEST_P(TeamsDlgEnter, EnterInEinemFeldMeldetNiemandenAn)
{
    // The parameters say which slots are filled and, by object name, which box then gets the keys.
    const auto [slot1, slot2, feldname] = GetParam();
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, false, -1);
    Zeige();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Ends with Return itself, so filling the slots already tests that the key registers nobody.
    const auto tippe = [](QLineEdit* aFeld, const char* aNummer) {
        QTest::mouseClick(aFeld, Qt::LeftButton);
        QTest::keyClicks(aFeld, QString::fromLatin1(aNummer));
        QTest::keyClick(aFeld, Qt::Key_Return);
    };
    if (slot1)
        tippe(U().EdtSpielernr1, "07-001");
    if (slot2)
        tippe(U().EdtSpielernr2, "07-002");
    // Found by its object name; a renamed box gives null and fails here with the name as message.
    auto* feld = dlg.findChild<QWidget*>(QString::fromLatin1(feldname));
    ASSERT_NE(feld, nullptr) << feldname;
    feld->setFocus();
    for (Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(feld, taste);
        // The first press may move the focus, so the second goes to whichever widget has it now.
        // With both keys this makes four presses in each run.
        QTest::keyClick(QApplication::focusWidget(), taste);
    }
    // Lets queued reactions run before the checks, which mostly look for something that did not
    // happen and would otherwise pass too early.
    QApplication::processEvents();

    EXPECT_TRUE(dlg.isVisible()) << "Enter does not close the dialog either";
    // SetUp puts nothing into slot 11; the null check passes over a slot without a discipline.
    for (int slot : {0, 1, 10, 11})
        if (const TDisziplin* d = Turnier().Disziplin(slot)) {
            EXPECT_TRUE(d->Teams().empty()) << d->Bezeichnung().toStdString();
        }
    EXPECT_TRUE(Datenbankaktionen().empty());
    EXPECT_FALSE(dlg.TeamsChanged());
    EXPECT_TRUE(fTeilnehmer.empty());
    // A slot holds a player exactly if a number was typed into it, so the keys neither emptied nor
    // filled one.
    EXPECT_EQ(dlg.Spieler1() != nullptr, slot1);
    EXPECT_EQ(dlg.Spieler2() != nullptr, slot2);
    // The buttons still wait for a click.
    const std::vector<QString> einzeln = SichtbareTexte(slot1 ? 1 : 2);
    EXPECT_EQ(einzeln.size(), 2u);
    for (const QString& text : einzeln)
        EXPECT_TRUE(Knopf(slot1 ? 1 : 2, text)->isEnabled()) << text.toStdString();
    // The pair button for OD needs both players, so it appears in the runs that fill both slots
    // and in no other.
    EXPECT_EQ(SichtbareTexte(0).size(), slot1 && slot2 ? 1u : 0u);
}

// The first two cases fill one slot each, the others both. Besides line edits the list and a check
// box get the keys too, as each kind of widget treats Enter in its own way.
INSTANTIATE_TEST_SUITE_P(
    Felder, TeamsDlgEnter,
    ::testing::Values(std::tuple{true, false, "EdtSpielernr1"}, std::tuple{false, true, "EdtSpielernr2"},
                      std::tuple{true, true, "EdtSpielernr1"}, std::tuple{true, true, "EdtSpielernr2"},
                      std::tuple{true, true, "EdtSuchenNr"}, std::tuple{true, true, "GridSpieler"},
                      std::tuple{true, true, "EdtSchriftgroesseMeldungen"}, std::tuple{true, true, "CheckBoxBezahlt"},
                      std::tuple{true, true, "EditStandard"}));

// A single-only tournament: the number and Enter in slot 1 register nobody either.
TEST_F(TeamsDlgEinzel, NummerUndEnterMeldetNiemandenAn)
{
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, false, -1);
    Zeige();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::mouseClick(U().EdtSpielernr1, Qt::LeftButton);
    QTest::keyClicks(U().EdtSpielernr1, QStringLiteral("07-002"));
    QTest::keyClick(U().EdtSpielernr1, Qt::Key_Return);
    QTest::keyClick(U().EdtSpielernr1, Qt::Key_Enter);
    EXPECT_EQ(dlg.Spieler1(), fMann);
    EXPECT_TRUE(Knopf(1, QStringLiteral("Anmelden OE"))->isEnabled());
    // GE in slot 12 is included, since an entry in OE would also be routed there.
    for (int slot : {1, 5, 7, 10, 12})
        EXPECT_TRUE(Turnier().Disziplin(slot)->Teams().empty()) << slot;
    EXPECT_TRUE(Datenbankaktionen().empty());
    EXPECT_FALSE(dlg.TeamsChanged());
    EXPECT_TRUE(dlg.isVisible());
    // The button that has the focus is pressed by the keys, as by a click.
    QPushButton* oe = Knopf(1, QStringLiteral("Anmelden OE"));
    // The counter-check: Enter must still work on a button the user has gone to, otherwise the
    // dialog could not be used by keyboard.
    oe->setFocus();
    QTest::keyClick(oe, Qt::Key_Return);
    ASSERT_EQ(Turnier().Disziplin(1)->Teams().size(), 1u);
    EXPECT_TRUE(Turnier().Disziplin(5)->Teams().empty());
}


// Several disciplines a single player may enter, and players who may still enter five, four,
// one or none of them: the slots' boxes take three widths.
class TeamsDlgSlots : public TeamsDlgTest
{
protected:
    void SetUp() override
    {
        TeamsDlgTest::SetUp();
        Disziplin(0, "OD", false, 0);
        // Slot, short name and category. A man may enter OE, HE, XE, YE and DY, which makes five;
        // a woman OE, DE, XE and DY, which makes four.
        for (const auto& [slot, kurz, kategorie] : {std::tuple{1, "OE", 0}, std::tuple{3, "HE", 1}, std::tuple{5, "DE", 2},
                                                      std::tuple{13, "XE", 0}, std::tuple{15, "YE", 1}})
            Disziplin(slot, kurz, true, kategorie);
        Disziplin(10, "DY", false, 6)->SetDYP(true);
        fFuenf = Spieler(1, "07-001", "Max", "Maier", true, 1);
        fVier = Spieler(2, "07-002", "Eva", "Ernst", false, 2);
        fEine = Spieler(3, "07-003", "Otto", "Meier", true, 1);
        fKeine = Spieler(4, "07-004", "Udo", "Ulm", true, 1);
        fPartnerin = Spieler(5, "07-005", "Ida", "Iske", false, 2);
        fLang = Spieler(6, "07-006", "Maximiliane-Theodora", "Schwarzenberger-Hohenlohe-Waldburg", true, 1);
        // Of the five open to a man this takes four and leaves YE; the loop after it takes all
        // five and leaves nothing. The disciplines must exist before this point.
        for (int slot : {1, 3, 10, 13})
            Eintragen(fEine, slot);
        for (int slot : {1, 3, 10, 13, 15})
            Eintragen(fKeine, slot);
    }
    // Enters a player without the dialog, as if done earlier: the team is known to the player and
    // owned by the discipline, in that order because the move empties team.
    void Eintragen(TSpieler* aSpieler, int aSlot)
    {
        TDisziplin* disziplin = Turnier().Disziplin(aSlot);
        auto team = std::make_unique<TTeam>(-1, aSlot);
        team->SetSpieler1(aSpieler);
        team->SetEinzel(true);
        team->SetAngemeldet(true);
        aSpieler->AddTeam(team.get(), disziplin, false);
        disziplin->AddTeam(std::move(team));
    }
    void Tippe(QLineEdit* aFeld, const TSpieler* aSpieler)
    {
        // setText replaces the whole number at once, so no partial number is seen in between. The
        // rounds of events after it give the layout time to settle, as one layout step can queue
        // another.
        aFeld->setText(aSpieler->Spielernummer());
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    TSpieler* fFuenf = nullptr;
    TSpieler* fVier = nullptr;
    TSpieler* fEine = nullptr;
    TSpieler* fKeine = nullptr;
    TSpieler* fPartnerin = nullptr;
    TSpieler* fLang = nullptr;
};

// Entry after entry the number boxes stay where they were, whatever number of buttons the
// slot's player gets (a click where the box was must not miss it).
TEST_F(TeamsDlgSlots, NummernfelderBleibenAnIhremPlatz)
{
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, false, -1);
    Zeige();
    // Measured from the dialog's corner. Seen from its own box the field would seem to stand still
    // even if the whole box had moved.
    const auto platz = [&dlg](const QWidget* aFeld) {
        const QPoint p = aFeld->mapTo(&dlg, QPoint(0, 0));
        return std::pair{p.x(), p.y()};
    };
    std::set<int> breiten;
    for (int slot : {1, 2}) {
        QLineEdit* feld = slot == 1 ? U().EdtSpielernr1 : U().EdtSpielernr2;
        QLineEdit* anderes = slot == 1 ? U().EdtSpielernr2 : U().EdtSpielernr1;
        Tippe(anderes, fPartnerin);
        feld->clear();
        // The place to hold is the one of the empty field, before it has a player and buttons.
        const std::pair<int, int> leer = platz(feld);
        const std::pair<int, int> anderer = platz(anderes);
        // Five, four, one and no button, then five again, so both the shrinking and the growing of
        // the box are covered.
        for (TSpieler* spieler : {fFuenf, fVier, fEine, fKeine, fFuenf}) {
            Tippe(feld, spieler);
            // Without the player in the slot the box would not change, and the comparison of
            // places would prove nothing.
            ASSERT_EQ(slot == 1 ? dlg.Spieler1() : dlg.Spieler2(), spieler);
            breiten.insert((slot == 1 ? U().GBxSpieler1 : U().GBxSpieler2)->width());
            const std::string wo = "slot " + std::to_string(slot) + ", " + spieler->Nachname().toStdString();
            EXPECT_EQ(platz(feld), leer) << wo;
            EXPECT_EQ(platz(anderes), anderer) << wo;
            // The field must not be squeezed to make room for the buttons.
            EXPECT_EQ(feld->width(), feld->maximumWidth()) << wo;
        }
    }
    // Four numbers of buttons lead to three widths, so two of them share one. Fewer widths would
    // mean that the boxes hardly changed and the test above said little.
    EXPECT_EQ(breiten.size(), 3U) << "the boxes took all their widths";
}

// A long name in a slot with buttons ends in "…" before the buttons; the label keeps the
// whole name.
TEST_F(TeamsDlgSlots, LangerNameEndetVorDenKnoepfen)
{
    TTeamsDlg& dlg = Oeffne();
    dlg.Init(true, false, -1);
    Zeige();
    Tippe(U().EdtSpielernr1, fLang);
    ASSERT_EQ(dlg.Spieler1(), fLang);
    QLabel* name = U().LblName1;
    const QString ganz = QStringLiteral("Maximiliane-Theodora Schwarzenberger-Hohenlohe-Waldburg");
    EXPECT_EQ(name->text(), ganz);
    // Starts at the box's full width and comes down to the left edge of the leftmost visible
    // button. If it stays at the start value no button was found, which the ASSERT after the loop
    // catches.
    int knoepfe = U().GBxSpieler1->width();
    for (int i = 1; i <= 6; ++i)
        if (dlg.EinzelKnopf(1, i)->isVisible())
            knoepfe = std::min(knoepfe, dlg.EinzelKnopf(1, i)->x());
    ASSERT_LT(knoepfe, U().GBxSpieler1->width()) << "the slot has buttons";
    EXPECT_LE(name->geometry().right(), knoepfe) << "the name stays out from under the buttons";
    // The name has to be wider than its label, otherwise nothing would be cut and the picture
    // below would match for the wrong reason.
    ASSERT_LT(name->width(), name->fontMetrics().horizontalAdvance(ganz));
    // Drawn as the name cut at its end with "…".
    QLabel erwartet(name->fontMetrics().elidedText(ganz, Qt::ElideRight, name->contentsRect().width()));
    // Font, colours, alignment and size are taken over, since the comparison goes pixel by pixel
    // and a difference in one of them would fail it.
    erwartet.setFont(name->font());
    erwartet.setPalette(name->palette());
    erwartet.setAlignment(name->alignment());
    erwartet.resize(name->size());
    EXPECT_TRUE(erwartet.text().endsWith(QStringLiteral("…")));
    // Both pictures are brought to the same format first, because images of different formats do
    // not compare as equal.
    EXPECT_EQ(name->grab().toImage().convertToFormat(QImage::Format_RGB32),
              erwartet.grab().toImage().convertToFormat(QImage::Format_RGB32))
        << erwartet.text().toStdString();
}

} // namespace
