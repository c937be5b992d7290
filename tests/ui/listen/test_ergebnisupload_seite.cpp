// The result-upload page: its edits and switches write the settings, the id edits the
// tournament's ids, the account goes into the key file, and leaving the page has the tournament
// file written by the background worker.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "engines/tdisziplin.h"
#include "listenfixture.h"
#include "model/tzugangsdaten.h"
#include "model/teinstellungen.h"
#include "ui/main/listen/tergebnisuploadseite.h"
#include "ui/main/listen/tonlinemenue.h"

namespace {

// Every test starts with the upload page open, upload switched on, tournament id 77 and one
// discipline in slot 0 with the online id 5. The expected values in the tests, including the ids
// that survive a rejected input, go back to these numbers.
class ErgebnisUploadSeiteTest : public ListenSeitenTest
{
protected:
    void SetUp() override
    {
        ListenSeitenTest::SetUp();
        FOD = NeueDisziplin(0, QStringLiteral("OD"));
        // The ids are set before the page is built and opened, because the first test expects to
        // find 5 and 77 already in the edits.
        FOD->SetOnlineDisziplinID(5);
        Turnier().SetOnlineTurnierID(77);
        FDaten->SetUploadAktiv(true);
        // Two pages as in the main window: the upload page is left when the other comes up.
        FSeite = new TErgebnisUploadSeite;
        // addTab() makes the tab widget the owner of the page, so FSeite is a plain pointer and
        // must not be deleted by the fixture.
        FReiter.addTab(FSeite, QStringLiteral("Ergebnis-Upload"));
        FReiter.addTab(new QWidget, QStringLiteral("andere"));
        FReiter.resize(1100, 600);
        FReiter.show();
        // A fatal failure in SetUp keeps the test body from running, so no test sends keys or
        // clicks to a window that never came up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FReiter));
        ASSERT_TRUE(FSeite->MenuItemOnlineeinstellungenClick());
    }
    template <class T>
    T* Control(const char* aName) const
    {
        // Both the object name and the type T must match. The names in the page are therefore part
        // of what these tests depend on: renaming a control there breaks the lookup here.
        T* control = FSeite->findChild<T*>(QString::fromLatin1(aName));
        EXPECT_NE(control, nullptr) << aName;
        return control;
    }
    // Types aText into the edit as a user would and leaves it.
    void Tippe(const char* aName, const QString& aText)
    {
        QLineEdit* edit = Control<QLineEdit>(aName);
        // The edit needs the focus first, since otherwise the Tab at the end would have no focus
        // to take away.
        edit->setFocus();
        edit->selectAll();
        // With everything selected, Delete empties the edit, so the typed text replaces the old
        // one instead of being added to it.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, aText);
        // Tab moves the focus on, and losing the focus is what makes a QLineEdit emit
        // editingFinished; typing alone does not.
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    TDisziplin* FOD = nullptr;
    QTabWidget FReiter;
    TErgebnisUploadSeite* FSeite = nullptr;
};

TEST_F(ErgebnisUploadSeiteTest, EinstellungenUndPfade)
{
    EXPECT_EQ(Control<QComboBox>("ComboBoxVerband")->currentText(), QStringLiteral("Velmo"));
    EXPECT_EQ(Control<QLineEdit>("LabeledEditPasswort")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Control<QLineEdit>("LabeledEditUsername")->text(), QStringLiteral("turnierleitung"));
    EXPECT_EQ(Control<QLineEdit>("EditTurnierID")->text(), QStringLiteral("77"));
    EXPECT_EQ(Control<QLineEdit>("EditIDOD")->text(), QStringLiteral("5"));
    EXPECT_TRUE(Control<QLineEdit>("EditIDOD")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>("EditIDOE")->isEnabled()) << "no discipline in that slot";

    const QString web = FDaten->VerbandsURL();
    // An address that begins with the association's web address is stored without that part, and a
    // bare path stays as it is. The comparison respects case: the upper-case address in the third
    // row is stored whole. This row needs a web address with at least one lower-case letter,
    // otherwise it would equal the first row and contradict it. The last row shows that blanks
    // around the path are cut off.
    const struct {
        QString Eingabe;
        QString Gespeichert;
    } pfade[] = {
        {web + QStringLiteral("/login"), QStringLiteral("/login")},
        {QStringLiteral("/login"), QStringLiteral("/login")},
        {web.toUpper() + QStringLiteral("/login"), web.toUpper() + QStringLiteral("/login")},
        {QStringLiteral("  /x  "), QStringLiteral("/x")},
    };
    for (const auto& pfad : pfade) {
        Tippe("LabeledEditLoginseite", pfad.Eingabe);
        EXPECT_EQ(FDaten->LoginURL(), pfad.Gespeichert) << pfad.Eingabe.toStdString();
    }
    Tippe("LabeledEditImportseite", web + QStringLiteral("/termine"));
    EXPECT_EQ(FDaten->ImportURL(), QStringLiteral("/termine"));

    // The account goes into the key file, which only this user may read.
    Tippe("LabeledEditUsername", QStringLiteral("verein"));
    Tippe("LabeledEditPasswort", QStringLiteral("geheim"));
    EXPECT_EQ(FDaten->LoginPasswort(), QStringLiteral("geheim"));
    // Reading the file again shows that the account was written when the edit was left, without a
    // separate save, and that it is not just held in FDaten.
    const TUploadZugang zugang = LeseUploadZugang(FDaten->ConfigVerz());
    EXPECT_EQ(zugang.Benutzername, QStringLiteral("verein"));
    EXPECT_EQ(zugang.Passwort, QStringLiteral("geheim"));

    // Choosing "Harvik" takes its row and empties the account.
    QComboBox* verband = Control<QComboBox>("ComboBoxVerband");
    // Index 0 is "Harvik". Another entry has to be current before this call, because a QComboBox
    // emits currentIndexChanged only when the index really changes.
    verband->setCurrentIndex(0);
    EXPECT_EQ(FDaten->Verbandsname(), QStringLiteral("Harvik"));
    // The loop above ended with "/x" as the login path, so "/login" must come from the row of the
    // association just chosen.
    EXPECT_EQ(FDaten->LoginURL(), QStringLiteral("/login"));
    EXPECT_TRUE(FDaten->LoginUsername().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>("LabeledEditPasswort")->text().isEmpty());
    // Opening again shows "Velmo" whatever is chosen.
    ASSERT_TRUE(FSeite->MenuItemOnlineeinstellungenClick());
    EXPECT_EQ(verband->currentText(), QStringLiteral("Velmo"));
    // Opening the page moves the box but must not count as a choice: the stored association stays
    // the one the user picked.
    EXPECT_EQ(FDaten->Verbandsname(), QStringLiteral("Harvik"));
}

TEST_F(ErgebnisUploadSeiteTest, IDsUndSchalter)
{
    // The rows build on one another. "12a" is refused as a whole, not read as 12, and the edit
    // goes back to the stored 5; " 12" is accepted and shown without its blank. "x" leaves 77 in
    // place until 4711 replaces it.
    const struct {
        const char* Edit;
        QString Eingabe;
        int Id;
        const char* Angezeigt;
    } faelle[] = {
        {"EditIDOD", QStringLiteral("12a"), 5, "5"},
        {"EditIDOD", QStringLiteral(" 12"), 12, "12"},
        {"EditTurnierID", QStringLiteral("x"), 77, "77"},
        {"EditTurnierID", QStringLiteral("4711"), 4711, "4711"},
    };
    for (const auto& fall : faelle) {
        QLineEdit* edit = Control<QLineEdit>(fall.Edit);
        // setText() puts the whole text in at once. Typed key by key, "12a" would pass through 1
        // and 12, which are valid ids, and the expected 5 would no longer hold. The id is checked
        // right afterwards, so it has to be taken over without the edit losing the focus.
        edit->setText(fall.Eingabe);  // as a paste
        const int id = QByteArray(fall.Edit) == "EditIDOD" ? FOD->OnlineDisziplinID() : Turnier().OnlineTurnierID();
        EXPECT_EQ(id, fall.Id) << fall.Edit << " " << fall.Eingabe.toStdString();
        EXPECT_EQ(edit->text(), QLatin1String(fall.Angezeigt));
    }

    QCheckBox* upload = Control<QCheckBox>("CheckBoxUploadAktiv");
    // A check box reacts only on its indicator and label. Six pixels from the left hits the
    // indicator, while the centre of a widely stretched box could miss both.
    QTest::mouseClick(upload, Qt::LeftButton, {}, QPoint(6, upload->height() / 2));
    EXPECT_FALSE(FDaten->UploadAktiv());
    // The controls are of different classes, so they are looked up as plain QWidget.
    for (const char* name : {"ComboBoxVerband", "LabeledEditPasswort", "EditTurnierID", "EditIDOD", "CheckBoxAutomatischerUpload"})
        EXPECT_FALSE(FSeite->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    QTest::mouseClick(upload, Qt::LeftButton, {}, QPoint(6, upload->height() / 2));
    EXPECT_TRUE(FDaten->UploadAktiv());
    EXPECT_TRUE(Control<QLineEdit>("EditIDOD")->isEnabled());
    QCheckBox* automatisch = Control<QCheckBox>("CheckBoxAutomatischerUpload");
    QTest::mouseClick(automatisch, Qt::LeftButton, {}, QPoint(6, automatisch->height() / 2));
    EXPECT_EQ(FDaten->AutomatischerUpload(), automatisch->isChecked());
    // The comparison before this would also hold if box and setting were both still off; this line
    // pins down that the click switched them on.
    EXPECT_TRUE(FDaten->AutomatischerUpload());

    TDataModuleTranslation uebersetzung;
    uebersetzung.SetSprache(TSprache::Englisch);
    FSeite->WendeTexteAn();
    EXPECT_EQ(Control<QLabel>("LblPasswort")->text(), QStringLiteral("Password"));
    // The page is never handed this object, so the language is shared state which WendeTexteAn()
    // reads. Switching back checks the other direction as well.
    uebersetzung.SetSprache(TSprache::Deutsch);
    FSeite->WendeTexteAn();
    EXPECT_EQ(Control<QLabel>("LblIDGVD")->text(), QStringLiteral("ID Gemeinsame Doppelvorrunde:"));
}

TEST_F(ErgebnisUploadSeiteTest, VerlassenSchreibtDieTurnierdatei)
{
    FDaten->SetXMLDatei(FOrdner.filePath(QStringLiteral("Turnier.xml")));
    // The recording bus is told by hand that the background worker is running, since no real
    // worker is started here.
    FBus.Gestartet.insert(QString(WorkerTaskBackground));
    // Posts made while the page was being opened are dropped, so the count below covers just the
    // change of tab.
    FBus.Posts.clear();
    FReiter.setCurrentIndex(1);
    int dateien = 0;
    for (const auto& post : FBus.Posts)
        dateien += post.Task == WorkerTaskBackground && post.Nachricht == NachrichtTurnierdateiSpeichern;
    // Exactly one save request is expected: leaving the page must neither skip the file nor queue
    // it twice.
    EXPECT_EQ(dateien, 1);
}

} // namespace

namespace {

// The menu "Online" through its items: the live ticker tests the connection first when the host
// was unreachable, ticks and disables its item; "Datenbank offline" ticks while on and reports
// the status line, on the data owner only.
TEST_F(ListenSeitenTest, OnlineMenue)
{
    QAction liveticker(QStringLiteral("Liveticker"));
    QAction offline(QStringLiteral("Datenbank offline"));
    // Both actions are declared before the menu that holds pointers to them, so they are destroyed
    // after it.
    TOnlineMenue menue(&liveticker, &offline);
    int tests = 0;
    // This callback takes the place of the connection test. It counts its calls and reports the
    // host as reachable, so the live ticker can go on after the test.
    menue.SetVerbindungTesten([&] {
        ++tests;
        FDaten->SetDBServerOnline(true);
    });
    menue.SetVerbindungOffen([] { return true; });
    std::vector<TDatenbankStatus> status;
    QObject::connect(&menue, &TOnlineMenue::DatenbankStatus, [&](TDatenbankStatus s) { status.push_back(s); });
    FBus.Gestartet.insert(QString(WorkerTaskDatenbank));

    FDaten->SetDBServerOnline(false);
    liveticker.trigger();
    EXPECT_EQ(tests, 1);
    EXPECT_TRUE(Turnier().Liveturnier());
    EXPECT_TRUE(liveticker.isChecked());
    EXPECT_FALSE(liveticker.isEnabled());
    // The order counts: the database worker gets the live ticker message first and the update of
    // the tournament after it.
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{NachrichtLiveTickerAktiv, AKTION_TURNIER_AKTUALISIEREN}));

    offline.trigger();
    EXPECT_TRUE(offline.isChecked());
    EXPECT_TRUE(FDaten->DatenbankOffline());
    offline.trigger();
    EXPECT_FALSE(offline.isChecked());
    // The second trigger reports Verbunden while the callback set above answers that the
    // connection is open.
    EXPECT_EQ(status, (std::vector<TDatenbankStatus>{TDatenbankStatus::Offline, TDatenbankStatus::Verbunden}));

    FDaten->Einstellungen().SetMultiuserServer(false);
    // A checkable QAction flips its own tick when triggered, so on a client it has to be off again
    // afterwards. The status count stays at 2 because nothing is reported.
    offline.trigger();
    EXPECT_FALSE(offline.isChecked());
    EXPECT_FALSE(FDaten->DatenbankOffline());
    EXPECT_EQ(status.size(), 2);
}

} // namespace
