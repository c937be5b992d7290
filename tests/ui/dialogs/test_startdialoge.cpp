// The start screen, the multitable configuration and the edition's DYP and picture dialogs
// driven with real clicks and keys.

#include "ui/dialogs/tmultitablekonfigdlg.h"
#include "ui/dialogs/tostrabeldlg.h"
#include "ui/dialogs/tostrabeldypdlg.h"
#include "ui/dialogs/tturnierstartdlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "dialogfixture.h"
#include "engines/tdisziplin.h"
#include "engines/twiederherstellung_auswahl.h"
#include "model/teinstellungen.h"
#include "model/tzugangsdaten.h"
#include "ui_tmultitablekonfigdlg.h"
#include "ui_tostrabeldlg.h"
#include "ui_tostrabeldypdlg.h"
#include "ui_tturnierstartdlg.h"
#include "utility/programmpfad.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// ---- Start screen ------------------------------------------------------------------------

class TurnierstartDlgTest : public DialogTest
{
protected:
    // Each call builds a fresh dialog and puts it into FDlg, which destroys the one opened before.
    // References taken from an earlier call, to the dialog or to its ui, dangle from then on.
    TTurnierstartDlg& Oeffne()
    {
        FDlg = std::make_unique<TTurnierstartDlg>();
        FDlg->show();
        return *FDlg;
    }
    // The dialog goes first, so that it does not outlive what the base class takes down.
    void TearDown() override
    {
        FDlg.reset();
        DialogTest::TearDown();
    }
    std::unique_ptr<TTurnierstartDlg> FDlg;
};

TEST_F(TurnierstartDlgTest, JederKnopfWaehltSeinenWegUndSchliesst)
{
    // The buttons are held as pointers to members of the Ui class, not as addresses, because each
    // round opens a new dialog with new buttons. For BtnLaden, Shift alone or Control alone still
    // means AuswahlWiederherstellen; the two together give AuswahlTurnierdatei.
    const struct {
        QPushButton* Ui::TTurnierstartDlg::*Knopf;
        Qt::KeyboardModifiers Tasten;
        int Auswahl;
    } faelle[] = {
        {&Ui::TTurnierstartDlg::BtnChallenger, {}, AuswahlNeuesTurnier},
        {&Ui::TTurnierstartDlg::BtnLaden, {}, AuswahlWiederherstellen},
        {&Ui::TTurnierstartDlg::BtnLaden, Qt::ShiftModifier, AuswahlWiederherstellen},
        {&Ui::TTurnierstartDlg::BtnLaden, Qt::ControlModifier, AuswahlWiederherstellen},
        {&Ui::TTurnierstartDlg::BtnLaden, Qt::ShiftModifier | Qt::ControlModifier, AuswahlTurnierdatei},
        {&Ui::TTurnierstartDlg::BtnNeueVoranmeldungen, {}, AuswahlNeueVoranmeldungen},
        {&Ui::TTurnierstartDlg::BtnVoranmeldungenBearbeiten, {}, AuswahlVoranmeldungenBearbeiten},
        {&Ui::TTurnierstartDlg::BtnBeenden, {}, AuswahlBeenden},
    };
    for (const auto& f : faelle) {
        TTurnierstartDlg& dlg = Oeffne();
        // AuswahlBeenden is already the answer before any click. For the BtnBeenden row the
        // comparison after the click therefore shows no change, and the check that the dialog has
        // closed is what proves the button works.
        EXPECT_EQ(dlg.Auswahl(), AuswahlBeenden);
        // The keys are held down while the button is clicked.
        if (f.Tasten.testFlag(Qt::ShiftModifier))
            QTest::keyPress(&dlg, Qt::Key_Shift, Qt::ShiftModifier);
        // Control is pressed second and carries the row's whole modifier set, so in the row with
        // both keys its event also reports Shift as held.
        if (f.Tasten.testFlag(Qt::ControlModifier))
            QTest::keyPress(&dlg, Qt::Key_Control, f.Tasten);
        QTest::mouseClick(dlg.ui.get()->*f.Knopf, Qt::LeftButton, f.Tasten);
        // Both keys are released in every round, pressed or not, so that none stays held into the
        // next one. The dialog has closed by now, but FDlg still owns it, so it can still receive
        // events and be asked for its choice.
        QTest::keyRelease(&dlg, Qt::Key_Control, Qt::NoModifier);
        QTest::keyRelease(&dlg, Qt::Key_Shift, Qt::NoModifier);
        EXPECT_EQ(dlg.Auswahl(), f.Auswahl) << (dlg.ui.get()->*f.Knopf)->objectName().toStdString() << " " << f.Tasten;
        EXPECT_FALSE(dlg.isVisible());
    }
    // The close box quits.
    TTurnierstartDlg& dlg = Oeffne();
    // Closing a visible QDialog goes through reject(), which is where the Rejected result comes
    // from.
    dlg.close();
    EXPECT_EQ(dlg.Auswahl(), AuswahlBeenden);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(TurnierstartDlgTest, TexteDeutschUndEnglischUndStatus)
{
    // Connection state and rights are set before the dialog opens. The offline half at the end
    // opens a second dialog after changing them and does not expect an open one to follow.
    FDaten->SetDatenbankAktiv(true);
    FDaten->Zugangsdaten().SetUpdateSpielerDBErlauben(true);
    TTurnierstartDlg& dlg = Oeffne();
    Ui::TTurnierstartDlg& ui = *dlg.ui;
    EXPECT_EQ(dlg.size(), QSize(1000, 600));
    EXPECT_EQ(ui.BtnLaden->text(), QStringLiteral("Turnierstand laden"));
    EXPECT_EQ(ui.BtnLaden->toolTip(), QStringLiteral("Gespeichertes Turnier wiederherstellen"));
    EXPECT_EQ(ui.LblChallenger->text(), QStringLiteral("Ein neues Turnier anlegen und starten."));
    EXPECT_EQ(ui.PnlAnmeldung->text(), QStringLiteral("Quib-Datenbank online"));
    EXPECT_EQ(ui.PnlAnmeldung->palette().color(QPalette::Window), QColor(Qt::green));
    EXPECT_TRUE(ui.LblVersion->text().startsWith(QStringLiteral("Quib-Version ")));
    // A menu's own isVisible() tells whether it is popped up at the moment; whether its entry is
    // shown is a property of its menuAction().
    EXPECT_TRUE(dlg.Menu("MenuItemDatenbank")->menuAction()->isVisible());
    EXPECT_FALSE(dlg.Menu("MenuItemBenutzer")->menuAction()->isVisible());
    EXPECT_FALSE(ui.SpracheNL->isVisible());
    EXPECT_TRUE(ui.SpracheDE->isVisible());
    EXPECT_EQ(ui.SpracheDE->cursor().shape(), Qt::PointingHandCursor);
    // The test database entries only with a test database in the access data.
    EXPECT_FALSE(ui.CheckBoxTestumgebung->isVisible());
    EXPECT_FALSE(dlg.MenuItem("MenuItemTestdatenbank")->isVisible());

    // The English flag.
    QTest::mouseClick(ui.SpracheEN, Qt::LeftButton);
    EXPECT_EQ(ui.BtnLaden->text(), QStringLiteral("Restore Tournament"));
    EXPECT_EQ(ui.BtnBeenden->toolTip(), QStringLiteral("Quit Quib-Tournamentsoftware"));
    EXPECT_EQ(ui.LblSprache->text(), QStringLiteral("Language"));
    EXPECT_EQ(dlg.Menu("MenuItemDatenbank")->title(), QStringLiteral("Database"));
    // "Quib-Version " is 13 characters long with its blank. What follows is left out of the
    // comparison, so a new version number does not break the test.
    EXPECT_EQ(ui.LblVersion->text().left(13), QStringLiteral("Quib-Version "));
    // Back to German through the menu entry, so that the flag and the menu are both exercised as
    // ways to switch.
    dlg.MenuItem("MenuItemDeutsch")->trigger();
    EXPECT_EQ(ui.BtnLaden->text(), QStringLiteral("Turnierstand laden"));

    // Offline: red; without the right to update the register no database menu.
    FDaten->SetDatenbankAktiv(false);
    FDaten->Zugangsdaten().SetUpdateSpielerDBErlauben(false);
    // This replaces the first dialog: dlg and ui must not be used below this line.
    TTurnierstartDlg& offline = Oeffne();
    EXPECT_EQ(offline.ui->PnlAnmeldung->text(), QStringLiteral("Quib-Datenbank offline"));
    EXPECT_EQ(offline.ui->PnlAnmeldung->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_FALSE(offline.Menu("MenuItemDatenbank")->menuAction()->isVisible());
}

TEST_F(TurnierstartDlgTest, TestumgebungWechseltDieOrdnerUndLiestVoranmeldungenNeu)
{
    // Set before the dialog opens; the check box, hidden in the test above, is visible with it.
    FDaten->Zugangsdaten().SetPostgreSQLTestDB(true);
    TTurnierstartDlg& dlg = Oeffne();
    QCheckBox* box = dlg.ui->CheckBoxTestumgebung;
    QAction* eintrag = dlg.MenuItem("MenuItemTestdatenbank");
    ASSERT_TRUE(box->isVisible());
    // Kept for the way back: after the second switch the folder has to be this one again.
    const QString normal = FDaten->VoranmeldungenVerz();

    // One click has to do three things: switch the data module, tick the menu entry, and point all
    // three folders at their "_test" variants, creating them where they are missing.
    Klick(box);
    EXPECT_TRUE(FDaten->TestDatenbank());
    EXPECT_TRUE(eintrag->isChecked());
    EXPECT_EQ(FDaten->BackupVerz(), ProgrammRelativerOrdner(QStringLiteral("backup_test")));
    EXPECT_EQ(FDaten->ErgebnisVerz(), ProgrammRelativerOrdner(QStringLiteral("ergebnisse_test")));
    EXPECT_EQ(FDaten->VoranmeldungenVerz(), ProgrammRelativerOrdner(QStringLiteral("voranmeldungen_test")));
    for (const QString& ordner : {FDaten->BackupVerz(), FDaten->ErgebnisVerz(), FDaten->VoranmeldungenVerz()})
        EXPECT_TRUE(QDir(ordner).exists()) << ordner.toStdString();

    // A pre-registration in the test folder is read when the environment comes back to it.
    auto v = std::make_unique<TTurnier>();
    // The pre-registration is saved while the test environment is on, so it lands in the test
    // folder and not in the normal one.
    v->SetName(QStringLiteral("Testcup"));
    v->SetTurnierstart(QDateTime(QDate(2031, 1, 1), QTime(10, 0)));
    v->SetTurnierende(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
    FDaten->SetTurnier(std::move(v));
    ASSERT_TRUE(FDaten->SaveVoranmeldungAsXML().has_value());
    // The tournament is dropped again, so that the entry found at the end has to come from the
    // saved file and not from the tournament in memory.
    FDaten->SetTurnier(nullptr);

    // The menu entry switches back: the settings' folders, the box follows.
    eintrag->trigger();
    EXPECT_FALSE(FDaten->TestDatenbank());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(FDaten->BackupVerz(), ProgrammRelativerOrdner(QStringLiteral("backup")));
    EXPECT_EQ(FDaten->VoranmeldungenVerz(), normal);
    // The empty list shows that switching reads the other folder afresh and does not add to what
    // was there; the click on the box below then has to bring back exactly one entry.
    EXPECT_TRUE(FDaten->Voranmeldungen().empty());
    Klick(box);
    ASSERT_EQ(FDaten->Voranmeldungen().size(), 1u);
    EXPECT_EQ(FDaten->Voranmeldungen().front().Turnier->Name(), QStringLiteral("Testcup"));
}

TEST_F(TurnierstartDlgTest, SpielerdateiImportierenZeigtDenHinweisUndSynchronisierenSperrt)
{
    FDaten->SetDatenbankAktiv(true);
    FDaten->Zugangsdaten().SetUpdateSpielerDBErlauben(true);
    TTurnierstartDlg& dlg = Oeffne();
    bool hinweisSichtbar = false;
    QString hinweis;
    // The callback takes the place of the import and notes the panel's state while it runs.
    // Looking after the trigger would be too late, since the panel is hidden again by then.
    dlg.SetSpielerdateiImportieren([&] {
        hinweisSichtbar = dlg.PnlTooltip()->isVisible();
        hinweis = dlg.LblTooltip()->text();
    });
    dlg.MenuItem("MenuItemSpielerdateiImportieren")->trigger();
    EXPECT_TRUE(hinweisSichtbar);
    EXPECT_EQ(hinweis, QStringLiteral("Spielerdaten werden geladen"));
    EXPECT_FALSE(dlg.PnlTooltip()->isVisible());
    EXPECT_TRUE(dlg.isVisible());

    int synchronisiert = 0;
    dlg.SetSpielerlisteSynchronisieren([&] { ++synchronisiert; });
    QAction* sync = dlg.MenuItem("MenuItemSpielerlisteSynchronisieren");
    // The callback runs once, and the entry is disabled afterwards, so that the synchronisation
    // cannot be started from it a second time.
    sync->trigger();
    EXPECT_EQ(synchronisiert, 1);
    EXPECT_FALSE(sync->isEnabled());
}

// ---- Multitable configuration ----------------------------------------------------------

class MultitableDlgTest : public DialogTest
{
protected:
    // Builds the tournament the dialog adds its disciplines to. The fields are filled before
    // SetBackupVerz() and ErstelleDateiname(), which take no arguments. The ID 555 comes back
    // below as each new discipline's TurnierID().
    void SetUp() override
    {
        DialogTest::SetUp();
        auto t = std::make_unique<TTurnier>();
        t->SetName(QStringLiteral("Multi"));
        t->SetOrt(QStringLiteral("Ort"));
        t->SetTurnierstart(QDateTime(QDate(2030, 6, 1), QTime(10, 0)));
        t->SetID(555);
        t->SetBackupVerz();
        t->ErstelleDateiname();
        t->SetMultiTableTurnier(true);
        FDaten->SetTurnier(std::move(t));
        // t is empty after the move, so the pointer is fetched from FDaten, which owns the
        // tournament now.
        GBackupController()->SetTurnier(FDaten->Turnier());
    }
    void TearDown() override
    {
        FDlg.reset();
        DialogTest::TearDown();
    }
    // The two flags say which preliminaries the tournament shares and have to be on it before
    // Init() reads the tournament. The false passed to Init() means an ordinary tournament; the
    // pre-registration test further down passes true and does not use this helper.
    TMultitableKonfigDlg& Oeffne(bool aDoppel, bool aEinzel)
    {
        FDaten->Turnier()->SetGemeinsameVorrundeDoppel(aDoppel);
        FDaten->Turnier()->SetGemeinsameVorrundeEinzel(aEinzel);
        FDlg = std::make_unique<TMultitableKonfigDlg>();
        FDlg->Init(FDaten->Turnier(), false);
        FDlg->show();
        return *FDlg;
    }
    std::unique_ptr<TMultitableKonfigDlg> FDlg;
};

TEST_F(MultitableDlgTest, NurDoppelvorrundeSchmalUndWeiterAbDemErstenTyp)
{
    TMultitableKonfigDlg& dlg = Oeffne(true, false);
    EXPECT_TRUE(dlg.ui->GroupBoxTischtypenDoppel->isVisible());
    EXPECT_FALSE(dlg.ui->GroupBoxTischtypenEinzel->isVisible());
    // With the singles box hidden the dialog shrinks to the doubles column.
    EXPECT_EQ(dlg.width(), 378);
    EXPECT_FALSE(dlg.ui->PnlMaxTeilnehmerLeonhartDoppel->isVisible());
    EXPECT_FALSE(dlg.ui->BtnWeiter->isEnabled());
    // The first argument picks the kind, false for doubles and true for singles, the second the
    // table type, such as 1 for Leonhart, 2 for Ullrich and 4 for Tornado.
    Klick(dlg.CheckBox(false, 2));
    EXPECT_TRUE(dlg.ui->BtnWeiter->isEnabled());
    // The second click takes the tick away again; with no type left "Weiter" has to lock again,
    // not just start out locked.
    Klick(dlg.CheckBox(false, 2));
    EXPECT_FALSE(dlg.ui->BtnWeiter->isEnabled());
    // Closed without "Weiter": cancelled, nothing created.
    dlg.reject();
    EXPECT_TRUE(dlg.Abgebrochen());
    // Slots from 13 upwards are the ones this dialog fills, so all of them have to be empty still.
    for (int slot = 13; slot < TTurnier::AnzahlDisziplinen; ++slot)
        EXPECT_EQ(FDaten->Turnier()->Disziplin(slot), nullptr);
}

TEST_F(MultitableDlgTest, BeideVorrundenBrauchenBeideArten)
{
    TMultitableKonfigDlg& dlg = Oeffne(true, true);
    EXPECT_TRUE(dlg.ui->GroupBoxTischtypenDoppel->isVisible());
    EXPECT_TRUE(dlg.ui->GroupBoxTischtypenEinzel->isVisible());
    Klick(dlg.CheckBox(false, 1));
    Klick(dlg.CheckBox(false, 4));
    // Two doubles types are not enough: with both preliminaries shared, each kind needs at least
    // one tick.
    EXPECT_FALSE(dlg.ui->BtnWeiter->isEnabled());
    Klick(dlg.CheckBox(true, 2));
    EXPECT_TRUE(dlg.ui->BtnWeiter->isEnabled());

    // Doubles Leonhart and Tornado, singles Ullrich: slots 13, 14, 15 in that order.
    dlg.EditBezeichnung(false, 4)->clear();
    // The blanks around the typed code are dropped: the discipline in slot 14 is called "T1".
    QTest::keyClicks(dlg.EditBezeichnung(false, 4), QStringLiteral(" T1  "));
    Klick(dlg.ui->BtnWeiter);
    EXPECT_FALSE(dlg.Abgebrochen());
    const TTurnier& t = *FDaten->Turnier();
    // Slots are handed out in type order, doubles before singles. The long name is made of the
    // kind and the type and ignores a typed code: slot 14 has the code "T1" but is still
    // "Doppelvorrunde Tornado".
    const struct {
        int Slot;
        const char* Code;
        bool Einzel;
        int Typ;
        const char* Lang;
    } erwartet[] = {{13, "Leo", false, 1, "Doppelvorrunde Leonhart"},
                    {14, "T1", false, 4, "Doppelvorrunde Tornado"},
                    {15, "Ull", true, 2, "Einzelvorrunde Ullrich"}};
    for (const auto& e : erwartet) {
        const TDisziplin* d = t.Disziplin(e.Slot);
        ASSERT_NE(d, nullptr) << e.Slot;
        // A discipline's ID has to equal the slot it sits in.
        EXPECT_EQ(d->ID(), e.Slot);
        EXPECT_EQ(d->Bezeichnung(), QString::fromLatin1(e.Code));
        EXPECT_EQ(d->BezeichnungLang(), QString::fromLatin1(e.Lang));
        EXPECT_EQ(d->Einzel(), e.Einzel);
        EXPECT_EQ(d->Tischtyp(), e.Typ);
        EXPECT_EQ(d->Kategorie(), 5);
        EXPECT_EQ(d->TurnierID(), 555);
        EXPECT_FALSE(d->Nachtraeglich());
        EXPECT_TRUE(QDir(d->BackupVerz()).exists());
    }
    EXPECT_EQ(t.Disziplin(16), nullptr);
    // Each discipline straight to the database worker; the tournament file is written.
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{101, 101, 101}));
    // The name is joined on without a separator, so BackupVerz() has to end with one.
    EXPECT_EQ(FDaten->XMLDatei(), FDaten->BackupVerz() + t.Dateiname() + QStringLiteral(".xml"));
    EXPECT_TRUE(QFile::exists(FDaten->XMLDatei()));
}

// A typed code names the discipline's folder and snapshots: one that can stays as typed (dots
// inside included), one that cannot is made one as a code read from a file is (the slot's own
// code when nothing is left); each discipline gets its folder and writes a snapshot the restore
// takes.
TEST_F(MultitableDlgTest, BezeichnungWirdZumOrdnerUndSnapshotname)
{
    TMultitableKonfigDlg& dlg = Oeffne(true, false);
    // The slot's own code is "B" and the slot number less 12: slot 13 gives "B1" for an empty
    // field, slot 15 "B3" for ".." and slot 17 "B5" for ":". In "a/b" just the slash is replaced,
    // while "a.." stays as typed.
    const struct {
        int Typ;
        const char* Getippt;
        int Slot;
        const char* Code;
    } faelle[] = {{1, "", 13, "B1"}, {2, "a/b", 14, "a-b"}, {3, "..", 15, "B3"}, {4, "a..", 16, "a.."}, {5, ":", 17, "B5"}};
    // All five types are ticked and named first and created by a single click on "Weiter", so the
    // row order has to match the order in which slots are handed out.
    for (const auto& f : faelle) {
        Klick(dlg.CheckBox(false, f.Typ));
        dlg.EditBezeichnung(false, f.Typ)->clear();
        QTest::keyClicks(dlg.EditBezeichnung(false, f.Typ), QString::fromLatin1(f.Getippt));
    }
    Klick(dlg.ui->BtnWeiter);
    ASSERT_FALSE(dlg.Abgebrochen());
    const TTurnier& t = *FDaten->Turnier();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Getippt);
        TDisziplin* d = t.Disziplin(f.Slot);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Bezeichnung(), QString::fromLatin1(f.Code));
        ASSERT_FALSE(d->BackupVerz().isEmpty());
        EXPECT_EQ(QDir(d->BackupVerz()).dirName(), QString::fromLatin1(f.Code));
        // cleanPath() resolves the ".." in the text of the path. The parent of the discipline's
        // folder has to be the tournament's folder; a code such as ".." taken literally would have
        // led out of it.
        EXPECT_EQ(QDir::cleanPath(d->BackupVerz() + QStringLiteral("/..")), QDir::cleanPath(t.BackupVerz()));
        // Saving sets AktBackupDatei(). Its bare file name is then looked up in the discipline's
        // folder, the way a restore would have to find it.
        const auto gesichert = d->SaveStatusAsXML(QStringLiteral("Probe"));
        ASSERT_TRUE(gesichert) << gesichert.error().toStdString();
        EXPECT_TRUE(SnapshotImOrdner(d->BackupVerz(), QFileInfo(d->AktBackupDatei()).fileName()).has_value())
            << d->AktBackupDatei().toStdString();
    }
}

// A type's doubles and singles preliminaries both start with the type's code: the second one
// added takes another, so that each has its folder. A typed code counts its three characters
// without the blanks around it.
TEST_F(MultitableDlgTest, GleicheBezeichnungenTeilenKeinenOrdner)
{
    TMultitableKonfigDlg& dlg = Oeffne(true, true);
    Klick(dlg.CheckBox(false, 1));
    Klick(dlg.CheckBox(true, 1));
    Klick(dlg.CheckBox(true, 2));
    dlg.EditBezeichnung(true, 2)->clear();
    QTest::keyClicks(dlg.EditBezeichnung(true, 2), QStringLiteral("  EF  "));
    // The field itself already shows the code without its blanks, before "Weiter" is clicked. If
    // the two leading blanks counted towards the three characters, just "E" would be left of "EF".
    EXPECT_EQ(dlg.EditBezeichnung(true, 2)->text(), QStringLiteral("EF"));
    Klick(dlg.ui->BtnWeiter);
    ASSERT_FALSE(dlg.Abgebrochen());
    const TTurnier& t = *FDaten->Turnier();
    // Doubles Leonhart comes first and keeps "Leo". For the singles that code is taken, and "Le2"
    // gives up the last letter to stay within three characters.
    const std::pair<int, const char*> erwartet[] = {{13, "Leo"}, {14, "Le2"}, {15, "EF"}};
    QStringList ordner;
    for (const auto& [slot, code] : erwartet) {
        const TDisziplin* d = t.Disziplin(slot);
        ASSERT_NE(d, nullptr) << slot;
        EXPECT_EQ(d->Bezeichnung(), QString::fromLatin1(code));
        ordner << d->BackupVerz();
    }
    // removeDuplicates() returns how many entries it took out, so 0 means that all three folders
    // differ.
    EXPECT_EQ(ordner.removeDuplicates(), 0) << ordner.join(QLatin1Char(' ')).toStdString();
}

// The dialog opens in the program's language and follows a change while it is open, its
// refusal included; every caption fits its control.
TEST_F(MultitableDlgTest, TexteFolgenDerSprache)
{
    TDataModuleTranslation uebersetzung;
    // English is set before the dialog exists, so the first round of the loop checks the language
    // at opening and the next two check a change while the dialog is open.
    uebersetzung.SetSprache(TSprache::Englisch);
    TMultitableKonfigDlg& dlg = Oeffne(true, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    struct Fall {
        TSprache Sprache;
        const char* Titel;
        const char* Doppel;
        const char* Einzel;
        const char* Bezeichnung;
        const char* Weiter;
        const char* Meldung;
    };
    // The last column is just a part of the refusal, looked for with contains(), so the rest of
    // the sentence is not pinned down.
    const Fall faelle[] = {
        {TSprache::Englisch, "Multitable settings", "Doubles categories", "Singles categories", "Code", "Continue",
         "There are only"},
        {TSprache::Franzoesisch, "Paramètres multitable", "Catégories de double", "Catégories de simple", "Code", "Continuer",
         "Il n'y a que"},
        {TSprache::Deutsch, "Multitable Einstellungen", "Doppelkategorien", "Einzelkategorien", "Bezeichnung", "Weiter",
         "freie Disziplinplätze"},
    };
    // Every free slot but one is taken: two types are refused.
    for (int slot = 13; slot < TTurnier::AnzahlDisziplinen - 1; ++slot) {
        // The loop stops one short of the end, so the last slot is the one left free.
        auto d = std::make_unique<TDisziplin>();
        d->SetID(slot);
        FDaten->Turnier()->SetDisziplin(slot, std::move(d));
    }
    QString meldung;
    // The refusal goes into a string here, so the test can read it after each click.
    dlg.SetMeldung([&meldung](const QString& aText) { meldung = aText; });
    // One doubles and one singles type: both kinds are needed to unlock "Weiter", and together
    // they want two slots where one is free.
    Klick(dlg.CheckBox(false, 1));
    Klick(dlg.CheckBox(true, 1));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(static_cast<int>(f.Sprache));
        uebersetzung.SetSprache(f.Sprache);
        // Qt posts its layout requests as events; the widths measured below are right once these
        // have been handled.
        QApplication::processEvents();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(f.Titel));
        EXPECT_EQ(dlg.ui->GroupBoxTischtypenDoppel->title(), QString::fromUtf8(f.Doppel));
        EXPECT_EQ(dlg.ui->GroupBoxTischtypenEinzel->title(), QString::fromUtf8(f.Einzel));
        EXPECT_EQ(dlg.ui->LblBezeichnungDoppel->text(), QString::fromUtf8(f.Bezeichnung));
        EXPECT_EQ(dlg.ui->BtnWeiter->text(), QString::fromUtf8(f.Weiter));
        for (const QLabel* label : {dlg.ui->LblBezeichnungDoppel, dlg.ui->LblBezeichnungEinzel})
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        // The button needs more than the bare text width, since its frame takes room as well; for
        // the labels an exact fit is enough.
        EXPECT_GT(dlg.ui->BtnWeiter->width(), dlg.ui->BtnWeiter->fontMetrics().horizontalAdvance(dlg.ui->BtnWeiter->text()));
        // Emptied in each round, so that the message of the language before cannot pass for the
        // new one. The refused click leaves the dialog open, which is why it can be repeated in
        // the next language.
        meldung.clear();
        Klick(dlg.ui->BtnWeiter);
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.Meldung))) << meldung.toStdString();
    }
}

TEST_F(MultitableDlgTest, BelegteSlotsWerdenUebersprungenZuWenigeVerweigert)
{
    // Slots 13 and 15 are taken by further disciplines of the tournament dialog.
    for (int slot : {13, 15}) {
        auto d = std::make_unique<TDisziplin>();
        d->SetID(slot);
        FDaten->Turnier()->SetDisziplin(slot, std::move(d));
    }
    // Each entry holds the singles flag, the table type and the code. The function is called
    // directly here, without a dialog: "Leo" takes slot 14, and "Ull" passes over the occupied 15
    // to slot 16.
    std::vector<TMultitableWahl> wahl{{false, 1, QStringLiteral("Leo")}, {false, 2, QStringLiteral("Ull")}};
    ASSERT_TRUE(MultitableDisziplinenAnlegen(*FDaten->Turnier(), wahl).has_value());
    EXPECT_EQ(FDaten->Turnier()->Disziplin(14)->Bezeichnung(), QStringLiteral("Leo"));
    EXPECT_EQ(FDaten->Turnier()->Disziplin(16)->Bezeichnung(), QStringLiteral("Ull"));

    // Only 10 slots are left: ten types fit, an eleventh does not, and nothing is created then.
    for (int slot = 17; slot < TTurnier::AnzahlDisziplinen - 1; ++slot) {
        // The loop fills slot 17 up to the last but one. One slot stays free, and the two types
        // ticked below need two.
        auto d = std::make_unique<TDisziplin>();
        d->SetID(slot);
        FDaten->Turnier()->SetDisziplin(slot, std::move(d));
    }
    TMultitableKonfigDlg& dlg = Oeffne(true, true);
    QString meldung;
    dlg.SetMeldung([&meldung](const QString& aText) { meldung = aText; });
    Klick(dlg.CheckBox(false, 3));
    Klick(dlg.CheckBox(true, 3));
    Klick(dlg.ui->BtnWeiter);
    // Abgebrochen() stays true until "Weiter" succeeds, so here it is true although the dialog is
    // still open for another choice.
    EXPECT_TRUE(dlg.Abgebrochen());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(meldung.contains(QStringLiteral("freie Disziplinplätze"))) << meldung.toStdString();
    // The free slot has to stay empty too: the first of the two types would have fitted, but it is
    // all or nothing.
    EXPECT_EQ(FDaten->Turnier()->Disziplin(TTurnier::AnzahlDisziplinen - 1), nullptr);
}

TEST_F(MultitableDlgTest, VoranmeldungZeigtJedeGrenzeNebenIhremKaestchen)
{
    FDaten->Turnier()->SetGemeinsameVorrundeDoppel(true);
    FDaten->Turnier()->SetGemeinsameVorrundeEinzel(true);
    FDlg = std::make_unique<TMultitableKonfigDlg>();
    // The true turns on the pre-registration form, which shows the participant limits that the
    // ordinary form hides.
    FDlg->Init(FDaten->Turnier(), true);
    FDlg->show();
    // The positions compared below are final once the window has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FDlg.get()));
    EXPECT_TRUE(FDlg->ui->LblMaxTeilnehmerDoppel->isVisible());
    for (const char* art : {"Doppel", "Einzel"}) {
        for (const char* typ : {"Leonhart", "Ullrich", "Lettner", "Tornado", "Bonzini"}) {
            const QString name = QLatin1String(typ) + QLatin1String(art);
            // The widgets are found by object name, put together from type and kind, for example
            // "CheckBoxMaxTeilnehmerLeonhartDoppel". findChild() returns nullptr for a renamed
            // widget, so both pointers are asserted before use.
            const auto* box = FDlg->findChild<QCheckBox*>(QStringLiteral("CheckBoxMaxTeilnehmer") + name);
            const auto* edit = FDlg->findChild<QLineEdit*>(QStringLiteral("JvEditMaxTeilnehmer") + name);
            ASSERT_NE(box, nullptr) << name.toStdString();
            ASSERT_NE(edit, nullptr) << name.toStdString();
            EXPECT_TRUE(edit->isVisible()) << name.toStdString();
            // The edit follows its box's indicator, not the far end of the column.
            const int luecke = edit->mapTo(FDlg.get(), QPoint(0, 0)).x()
                             - box->mapTo(FDlg.get(), QPoint(box->sizeHint().width(), 0)).x();
            EXPECT_LE(luecke, 12) << name.toStdString();
        }
    }
}

// ---- Edition DYP -------------------------------------------------------------------------

class OstrabelDYPDlgTest : public DialogTest
{
protected:
    // The groups start at 3 and 4, values that differ from the 1 and 2 chosen in the test below,
    // so that a changed group can be told from an untouched one.
    void SetUp() override
    {
        DialogTest::SetUp();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        auto dyp = std::make_unique<TDisziplin>();
        dyp->SetID(10);
        dyp->SetKategorieDYPGrp_1(3);
        dyp->SetKategorieDYPGrp_2(4);
        // The plain pointer is taken before the move; the tournament owns the discipline
        // afterwards, and FDyp is valid as long as it stays in slot 10.
        FDyp = dyp.get();
        FDaten->Turnier()->SetDisziplin(10, std::move(dyp));
    }
    void TearDown() override
    {
        FDlg.reset();
        DialogTest::TearDown();
    }
    TOstrabelDYPDlg& Oeffne()
    {
        FDlg = std::make_unique<TOstrabelDYPDlg>();
        FDlg->Init(FDaten->Turnier());
        FDlg->show();
        return *FDlg;
    }
    TDisziplin* FDyp = nullptr;
    std::unique_ptr<TOstrabelDYPDlg> FDlg;
};

TEST_F(OstrabelDYPDlgTest, MonsterDYPZweiGruppenUndFesteTeams)
{
    FDyp->SetMonsterDYP(true);
    TOstrabelDYPDlg& dlg = Oeffne();
    Ui::TOstrabelDYPDlg& ui = *dlg.ui;
    EXPECT_TRUE(ui.RadioButtonMonsterDYP->isChecked());
    // The stored groups 3 and 4 open as a single group; the 1 and 2 stored further down open as
    // two groups.
    EXPECT_TRUE(ui.RadioButtonEineGruppe->isChecked());
    EXPECT_TRUE(ui.PnlMonsterDYP->isVisible());
    EXPECT_FALSE(ui.RadioGroupGruppe1->isVisible());
    EXPECT_FALSE(ui.CheckBoxMDYPAusnahmen->isVisible());

    Klick(ui.RadioButtonZweiGruppen);
    EXPECT_TRUE(ui.RadioGroupGruppe1->isVisible());
    EXPECT_TRUE(ui.RadioGroupGruppe2->isVisible());
    Klick(ui.RadioButtonGruppe1Herren);
    Klick(ui.RadioButtonGruppe2Damen);
    Klick(ui.BtnWeiter);
    EXPECT_FALSE(dlg.Abgebrochen());
    EXPECT_TRUE(FDyp->MonsterDYP());
    // "Weiter" marks the discipline as OstrabelDYP for either kind; MonsterDYP() alone tells the
    // two apart.
    EXPECT_TRUE(FDyp->OstrabelDYP());
    EXPECT_EQ(FDyp->KategorieDYPGrp_1(), 1);
    EXPECT_EQ(FDyp->KategorieDYPGrp_2(), 2);
    EXPECT_FALSE(FDyp->MDYPAusnahmen());

    // Opened again: the two groups as stored; "DYP (feste Teams)" clears only the kind.
    TOstrabelDYPDlg& wieder = Oeffne();
    // The first dialog is gone by now, so these values can come from the discipline alone.
    EXPECT_TRUE(wieder.ui->RadioButtonZweiGruppen->isChecked());
    EXPECT_EQ(wieder.Gruppe(1), 1);
    EXPECT_EQ(wieder.Gruppe(2), 2);
    Klick(wieder.ui->RadioButtonDYP);
    EXPECT_FALSE(wieder.ui->PnlMonsterDYP->isVisible());
    Klick(wieder.ui->BtnWeiter);
    EXPECT_FALSE(FDyp->MonsterDYP());
    EXPECT_TRUE(FDyp->OstrabelDYP());
    // The groups are kept although their panel is hidden, so they are still there if the kind is
    // changed back.
    EXPECT_EQ(FDyp->KategorieDYPGrp_1(), 1);
    EXPECT_EQ(FDyp->KategorieDYPGrp_2(), 2);
}

TEST_F(OstrabelDYPDlgTest, SchliessenOhneWeiterAendertNichts)
{
    TOstrabelDYPDlg& dlg = Oeffne();
    EXPECT_TRUE(dlg.ui->RadioButtonDYP->isChecked());
    EXPECT_FALSE(dlg.ui->PnlMonsterDYP->isVisible());
    // The click changes what the dialog shows but not the discipline, which is written by
    // "Weiter". After closing, the group still has the 3 from SetUp().
    Klick(dlg.ui->RadioButtonMonsterDYP);
    EXPECT_TRUE(dlg.ui->PnlMonsterDYP->isVisible());
    dlg.close();
    EXPECT_TRUE(dlg.Abgebrochen());
    EXPECT_FALSE(FDyp->MonsterDYP());
    EXPECT_EQ(FDyp->KategorieDYPGrp_1(), 3);
}

// ---- Edition picture -------------------------------------------------------------------

class OstrabelDlgTest : public DialogTest
{
protected:
    void TearDown() override
    {
        FDlg.reset();
        DialogTest::TearDown();
    }
    TOstrabelDlg& Oeffne()
    {
        FDlg = std::make_unique<TOstrabelDlg>();
        FDlg->Init();
        FDlg->show();
        return *FDlg;
    }
    // Reads the settings file afresh on each call, so two results can be compared to see whether
    // something was written in between. A file that cannot be opened gives an empty array.
    QByteArray Ini() const
    {
        QFile f(FDaten->ProgIni());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<TOstrabelDlg> FDlg;
};

TEST_F(OstrabelDlgTest, PositionGroesseUndDateiWerdenSofortGeschrieben)
{
    TEinstellungen& e = FDaten->Einstellungen();
    e.SetBildPosition(0);
    e.SetBildBreiteHoehe(120);
    // Saved before the dialog opens, so that the file already holds these values and any later
    // difference comes from the dialog.
    ASSERT_TRUE(e.SpeichereOstrabelEinstellungen().has_value());
    const QByteArray vorher = Ini();

    TOstrabelDlg& dlg = Oeffne();
    Ui::TOstrabelDlg& ui = *dlg.ui;
    // Opening changes nothing.
    EXPECT_EQ(Ini(), vorher);
    // One stored number serves as height or width depending on the position: position 0 labels it
    // as the height, position 1, chosen below, as the width.
    EXPECT_EQ(ui.LblBildbreite->text(), QStringLiteral("Bildhöhe (Pixel):"));
    EXPECT_EQ(ui.LEditBildbreite->text(), QStringLiteral("120"));

    Klick(ui.RadioButtonLinks);
    EXPECT_EQ(ui.LblBildbreite->text(), QStringLiteral("Bildbreite (Pixel):"));
    EXPECT_EQ(e.BildPosition(), 1);
    // There is no confirming button: the click on the position alone has to reach the file, with
    // the size of 120 still in it.
    EXPECT_NE(Ini(), vorher);
    EXPECT_TRUE(Ini().contains("120"));

    // An empty size is stored as 150.
    ui.LEditBildbreite->clear();
    EXPECT_EQ(e.BildBreiteHoehe(), TOstrabelDlg::StandardBreiteHoehe);

    // "..." with a picture that exists: the edit, the setting and the preview take it.
    const QString bild = FOrdner.filePath(QStringLiteral("logo.png"));
    // The picture has to exist on disk, because a missing file is ignored. A new QImage has
    // undefined pixels until it is filled.
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(bild));
    // The callback takes the place of the file choice and returns the path at once.
    dlg.SetDateiWaehlen([&bild] { return bild; });
    Klick(ui.BtnFileOpen);
    EXPECT_EQ(ui.LEditBild->text(), bild);
    EXPECT_EQ(e.BildDatei(), bild);
    EXPECT_FALSE(ui.Image1->pixmap().isNull());
    // A chosen file that does not exist is ignored.
    dlg.SetDateiWaehlen([this] { return FOrdner.filePath(QStringLiteral("fehlt.png")); });
    Klick(ui.BtnFileOpen);
    EXPECT_EQ(e.BildDatei(), bild);
}

TEST_F(OstrabelDlgTest, FehlendeBilddateiBleibtGespeichert)
{
    TEinstellungen& e = FDaten->Einstellungen();
    const QString fehlt = FOrdner.filePath(QStringLiteral("weg.png"));
    // A path is stored for which no file is ever made.
    e.SetBildDatei(fehlt);
    // Switched off first, so that the click on the check box below is a change and triggers
    // writing.
    e.SetBildAnzeigen(false);
    TOstrabelDlg& dlg = Oeffne();
    EXPECT_TRUE(dlg.ui->LblBildFehlt->isVisible());
    EXPECT_TRUE(dlg.ui->Image1->pixmap().isNull());
    // The next change writes all six values, the stored file name among them.
    Klick(dlg.ui->CheckBoxBildEinblenden);
    EXPECT_TRUE(e.BildAnzeigen());
    // The preview is empty, but the stored name must not be emptied with it when the dialog writes
    // its values.
    EXPECT_EQ(e.BildDatei(), fehlt);
    EXPECT_TRUE(QString::fromUtf8(Ini()).contains(QStringLiteral("weg.png")));
}


// Enter in the size box or the picture box opens no file choice and keeps the dialog open.
TEST_F(OstrabelDlgTest, EnterInEinemFeldDruecktKeinenKnopf)
{
    TOstrabelDlg& dlg = Oeffne();
    int gewaehlt = 0;
    // An empty answer stands for a cancelled choice; what matters here is the count of calls.
    dlg.SetDateiWaehlen([&gewaehlt] {
        ++gewaehlt;
        return QString();
    });
    for (QLineEdit* feld : {dlg.ui->LEditBildbreite, dlg.ui->LEditBild}) {
        feld->setFocus();
        // Return and the keypad's Enter are different keys in Qt. In a QDialog either one in a
        // line edit would normally press the default button, and push buttons there are candidates
        // for that unless told otherwise.
        QTest::keyClick(feld, Qt::Key_Return);
        QTest::keyClick(feld, Qt::Key_Enter);
    }
    EXPECT_EQ(gewaehlt, 0);
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace
