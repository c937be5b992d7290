// "Liveticker" switched on while the server is away releases the actions the tournament held
// back into the line; a team withdrawn behind them; the program ended (a process of its own, its
// window closed as at a quit) or killed (SIGKILL, the files as it leaves them); the tournament
// restored on that program's folder with the server up. Each action reaches the server once, in
// its order: one central tournament, each team registered once, and the withdrawn team stays
// withdrawn.

#include "anmeldehilfen.h"
#include "pghauptfenstertest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <atomic>
#include <memory>

#include "db/tdatenbankworker.h"
#include "db/tdatenbankworkerbus.h"
#include "engines/tdisziplin.h"
#include "model/tteam.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "model/tspieler.h"
#include "model/tturnier.h"
#include "net/tworkerverbund.h"
#include "support/eigenerpgserver.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tneuesturnierdlgv2.h"
#include "ui_tteamsdlg.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "ui_tturnierstartdlg.h"
#include "ui_tturnierwiederherstellendlg.h"
#include "utility/nxlogging.h"
#include "utility/programmpfad.h"

using namespace hauptfenstertest;

namespace {

// The child's part (set in the child only) and the folder where child and test leave word.
constexpr char kTickerEndeRolle[] = "QUIB_TEST_TICKERENDE_ROLLE";
constexpr char kTickerEndeAustausch[] = "QUIB_TEST_TICKERENDE_ORDNER";
// How the child's program ends: "Ende" (its window closed) or "Abschuss" (killed by the test).
constexpr char kTickerEndeArt[] = "QUIB_TEST_TICKERENDE_ART";

// A word between the child program and its test: a small file of the shared folder, written
// whole.
void TickerEndeWortSchreiben(const QString& aOrdner, const QString& aName, const QJsonObject& aStand)
{
    // QSaveFile writes to a temporary file and puts it under its final name only at commit. The
    // other process polls for that name, so it can't meet a half-written word.
    QSaveFile datei(aOrdner + QLatin1Char('/') + aName + QStringLiteral(".json"));
    // A failed assertion leaves only this function. The caller runs on, and the missing word then
    // shows as a timeout on the other side.
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(QJsonDocument(aStand).toJson());
    ASSERT_TRUE(datei.commit());
}
// A missing or unparsable file gives an empty object, so its values read as their defaults, such
// as an empty string or port 0. Callers wait for the word first where its content matters.
QJsonObject TickerEndeWortLesen(const QString& aOrdner, const QString& aName)
{
    QFile datei(aOrdner + QLatin1Char('/') + aName + QStringLiteral(".json"));
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(datei.readAll()).object();
}
bool TickerEndeWortDa(const QString& aOrdner, const QString& aName)
{
    return QFile::exists(aOrdner + QLatin1Char('/') + aName + QStringLiteral(".json"));
}

// Both sides of the case share this fixture: the parent holds the private server and its
// connection, the child uses only the window part and learns the server from the word "auftrag".
class LivetickerEndePg : public PgHauptfensterTest
{
protected:
    void TearDown() override
    {
        // The base class tears down first, while the private server still exists. The named
        // connection goes last, and only if Verbinden made one. removeDatabase needs every handle
        // and query on it gone, which holds because they are locals of Verbinden and Spalte.
        PgHauptfensterTest::TearDown();
        fEigener.reset();
        if (!fEigenerName.isEmpty())
            QSqlDatabase::removeDatabase(fEigenerName);
    }

    // The test's connection to the private server (opened afresh after a restart).
    void Verbinden()
    {
        const PgTestServerDaten& d = fEigener->Daten();
        // The connection is registered and given its server data on the first call only. Later
        // calls reuse both, so the server has to come back under the same data after a stop.
        if (fEigenerName.isEmpty()) {
            fEigenerName = fPruefName + QStringLiteral("_eigen");
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fEigenerName);
            RichteAufPgTestServer(db, d);
        }
        // The false keeps database() from opening the connection by itself. The close drops the
        // link that a server stop has left dead, so the open below makes a new one.
        QSqlDatabase db = QSqlDatabase::database(fEigenerName, false);
        db.close();
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // Gives the first column of every row, with the values bound to the question marks in order. A
    // failing query also returns an empty list, but it has marked the test as failed by then, so
    // an expected empty result can't hide it.
    QVariantList Spalte(const QString& aText, const QVariantList& aWerte = {})
    {
        QSqlQuery query(QSqlDatabase::database(fEigenerName));
        query.prepare(aText);
        for (const QVariant& wert : aWerte)
            query.addBindValue(wert);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        QVariantList werte;
        while (query.next())
            werte.append(query.value(0));
        return werte;
    }

    static void Klick(QWidget* aWidget)
    {
        ASSERT_NE(aWidget, nullptr);
        // A check box or radio button reacts only over its indicator and text, and the centre of a
        // wide one can lie beyond them. It is hit near its left edge instead: at a height of 20
        // the click goes to (6, 10). Push buttons take it in the centre.
        const bool mitText = qobject_cast<QAbstractButton*>(aWidget) && !aWidget->inherits("QPushButton");
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, mitText ? QPoint(6, aWidget->height() / 2) : aWidget->rect().center());
    }

    // The child's part: "Neues Turnier" (live ticker off, two players), the server stopped by
    // the test, "Liveticker", a team withdrawn in the registration dialog, then the program's end.
    void KindEnde(const QString& aAustausch, bool aAbschuss);

    // Set in the parent only; in the child it stays null and the name below stays empty.
    std::unique_ptr<EigenerPgServer> fEigener;
    QString fEigenerName;
};

// The steps interlock with the parent through words: read "auftrag", set the tournament up, write
// "angelegt", wait for "angehalten", act without the server, write "beendet", then idle until
// killed. A failed assertion returns early, the process ends, and the parent notices that instead
// of waiting out its time.
void LivetickerEndePg::KindEnde(const QString& aAustausch, bool aAbschuss)
{
    const QJsonObject auftrag = TickerEndeWortLesen(aAustausch, QStringLiteral("auftrag"));
    SchreibeZugangsdaten(auftrag.value(QStringLiteral("host")).toString(), auftrag.value(QStringLiteral("port")).toInt(),
                         auftrag.value(QStringLiteral("datenbank")).toString(), auftrag.value(QStringLiteral("benutzer")).toString(),
                         auftrag.value(QStringLiteral("passwort")).toString());
    // The parent picks the name, so it can find this tournament in the database without knowing
    // its id.
    const QString name = auftrag.value(QStringLiteral("name")).toString();
    // Filled when the start dialog comes up and read when the team dialog does. The callback holds
    // it by reference, so it has to live as long as the window's start sequence.
    std::vector<TSpieler*> spieler;
    TFormTurnier::TOptionen optionen;
    optionen.StartfensterPauseMs = 0;
    optionen.Startbildschirm = true;
    fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
    // Tells the first start dialog from a later one. The first goes on to the new tournament; any
    // later one ends the program, so a set-up that falls back to the start dialog fails at the
    // check of Beenden below instead of going round again.
    int starts = 0;
    // The start sequence passes each of its dialogs through here, and the type decides the input.
    // The dialog is shown first because the simulated clicks need its widgets laid out.
    fFenster->SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                         aDialog.show();
                                         if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
                                             ++starts;
                                             anmeldehilfen::VierSpielerAnlegen(*Daten(), spieler, 8830001, QStringLiteral("08"),
                                                                               QStringLiteral("Ende"));
                                             Klick(starts == 1 ? start->ui->BtnChallenger : start->ui->BtnBeenden);
                                         } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
                                             // The live ticker off: the tournament holds its actions back.
                                             anmeldehilfen::TurnierdialogAusfuellen(*turnier, name, false);
                                         } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
                                             tische->ui->EdtAnzahlTische->setValue(2);
                                             Klick(tische->ui->BtnAddTable);
                                             // Both tables for the open singles' preliminary.
                                             QTableWidget* grid = tische->ui->GridTische;
                                             // Rows 0 and 1 are passed over. The flag in column 4
                                             // is read before each click, so a cell that is
                                             // already set gets none.
                                             for (int zeile = 2; zeile < grid->rowCount(); ++zeile) {
                                                 const QRect zelle = grid->visualRect(grid->model()->index(zeile, 4));
                                                 if (!grid->item(zeile, 4)->data(Qt::UserRole + 1).toBool())
                                                     QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle.center());
                                             }
                                             Klick(tische->ui->BtnWeiter);
                                         } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
                                             // Three singles teams, one player each. The counts
                                             // further down rest on this: three rows in the team
                                             // grid, two after the withdrawal, and three
                                             // registrations in the server's call log.
                                             anmeldehilfen::EinzelRegistrieren(*teams, {spieler[0], spieler[1], spieler[2]},
                                                                               QStringLiteral("Anmelden OE"));
                                             Klick(teams->Oberflaeche().BtnWeiter);
                                         } else {
                                             // An unexpected dialog is reported by its class and
                                             // closed. Left open, it would hold the start sequence
                                             // until the parent's timeout.
                                             ADD_FAILURE() << aDialog.metaObject()->className();
                                             aDialog.reject();
                                         }
                                     },
                                     {},
                                     {}});
    // Runs the whole start sequence, so the callback above has to be in place before it.
    fFenster->FormCreate();
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    // The case depends on this: only with the live ticker off are the actions held back for the
    // later release.
    ASSERT_FALSE(turnier->Liveturnier());
    const QString ordner = turnier->BackupVerz();
    // Everything the set-up made is held back in the folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ordner + TDatenbankWorker::DateiLiveTicker); }, 20000));
    // Sent only once the held-back file exists, because the parent stops the server soon after
    // this word. It carries the program folder on which the parent later restores.
    TickerEndeWortSchreiben(aAustausch, QStringLiteral("angelegt"), {{QStringLiteral("programm"), fDir.path()}});
    // The 120 s stay below the parent's 180 s, so a lost word ends the child first and its output
    // reaches the parent's failure message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TickerEndeWortDa(aAustausch, QStringLiteral("angehalten")); }, 120000));

    // "Liveticker" with the server away: what was held back is released into the line.
    Kind<QAction>("MenuItemLiveticker")->trigger();
    // The switch takes effect at once, although no server answers.
    ASSERT_TRUE(turnier->Liveturnier());
    // A team withdrawn: double click on its row, "Ja" at the question.
    std::vector<QString> meldungen;
    // Withdrawn only after the release, so that the removal queues up behind the three
    // registrations. Sent before them it would find no team to remove.
    EXPECT_TRUE(ImAnmeldedialog(*fFenster, meldungen, [](TTeamsDlg& aDialog) {
        QTableView* grid = aDialog.TeamGrid(1);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->model()->rowCount(), 3);
        const QPoint zelle = grid->visualRect(grid->model()->index(0, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, zelle);
        EXPECT_EQ(grid->model()->rowCount(), 2);
    }));
    TDisziplin* oe = turnier->Disziplin(1);
    ASSERT_EQ(oe->Teams().size(), 2u);
    // The grid's own order decides which team row 0 was, so the remaining players are read from
    // the discipline and not assumed. The parent compares them, in this order, with a query sorted
    // by spieler1_id.
    QJsonArray geblieben;
    for (const TTeam* team : oe->Teams())
        geblieben.append(team->Spieler1()->ID());

    // The open singles started on its control panel (Swiss system): the tournament runs and
    // keeps its journal, from which it is restored.
    if (!fFenster->InfofensterSichtbar())
        fFenster->BtnInfofensterClick();
    // Has to be set before the click on "BtnStarten", which brings these dialogs up. The Swiss
    // system's radio button is looked for first; a dialog without it is passed on with
    // "BtnWeiter".
    fFenster->SetStartDialogAnzeige([](QDialog& aDialog) {
        if (auto* schweizer = aDialog.findChild<QRadioButton*>(QStringLiteral("RBtnSchweizerSystem"))) {
            schweizer->setChecked(true);
            aDialog.findChild<QPushButton*>(QStringLiteral("BtnStarten"))->click();
        } else if (auto* weiter = aDialog.findChild<QPushButton*>(QStringLiteral("BtnWeiter"))) {
            weiter->click();
        }
    });
    // The roll-out has to be visible and laid out before its button can take a mouse click.
    fFenster->show();
    QCoreApplication::processEvents();
    auto* starten = fFenster->RollOutVon(1)->Element<QPushButton>("BtnStarten");
    ASSERT_NE(starten, nullptr);
    QTest::mouseClick(starten, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([oe] { return oe->Gestartet(); }, 10000));
    // The journal has to hold bytes before the program ends. A kill before the first write would
    // leave nothing to restore from.
    const QString journal = turnier->AktStatusDatei();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(journal).size() > 0; }, 20000)) << journal.toStdString();

    // A failure inside returns here before "beendet" is written, so the parent never restores from
    // a program whose end went wrong.
    ASSERT_NO_FATAL_FAILURE(ProgrammEnde(aAbschuss));
    TickerEndeWortSchreiben(aAustausch, QStringLiteral("beendet"), {{QStringLiteral("geblieben"), geblieben}});
    // The test kills this process; its program folder stays for the restore.
    for (;;)
        QTest::qWait(50);
}

// This test program as the child program of the case below; skipped in a run of its own.
TEST_F(LivetickerEndePg, Kindprogramm)
{
    // Only the presence of the variable counts, not its value. An ordinary run of the whole test
    // program therefore skips this case.
    if (!qEnvironmentVariableIsSet(kTickerEndeRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    // Every value other than "Abschuss" means the ordinary end.
    KindEnde(qEnvironmentVariable(kTickerEndeAustausch), qEnvironmentVariable(kTickerEndeArt) == QStringLiteral("Abschuss"));
}

// A type of its own because GoogleTest doesn't allow TEST_F and TEST_P on the same fixture class.
// The child case stays unparameterised and gets its variant through the environment.
class LivetickerEndeArt : public LivetickerEndePg, public ::testing::WithParamInterface<const char*>
{
};

// The parent's part: start the child on a private server, stop that server between the child's two
// words, bring it back, restore on the child's folder in this process and let the worker send. The
// server's tables and call log then show what arrived, and in which order.
TEST_P(LivetickerEndeArt, WiederherstellenSendetJedeAktionEinmal)
{
    // A server of its own can be stopped and continued without taking the database away from other
    // cases.
    fEigener = std::make_unique<EigenerPgServer>();
    ASSERT_NO_FATAL_FAILURE(fEigener->Starten());
    ASSERT_NO_FATAL_FAILURE(Verbinden());
    const PgTestServerDaten& d = fEigener->Daten();
    // Eight hex digits of a fresh UUID keep the name distinct, since the queries below find the
    // tournament by name alone.
    const QString name = QStringLiteral("Tickerpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);

    // Declared before the process, so it is destroyed after it: on an early return the child is
    // gone before its exchange folder is removed.
    QTemporaryDir austausch;
    ASSERT_TRUE(austausch.isValid());
    // Written before the start, because the child reads it at once and doesn't wait for it.
    TickerEndeWortSchreiben(austausch.path(), QStringLiteral("auftrag"),
                            {{QStringLiteral("host"), d.Host},
                             {QStringLiteral("port"), d.Port},
                             {QStringLiteral("datenbank"), d.Datenbank},
                             {QStringLiteral("benutzer"), d.Benutzer},
                             {QStringLiteral("passwort"), d.Passwort},
                             {QStringLiteral("name"), name}});
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(kTickerEndeRolle), QStringLiteral("Ende"));
    umgebung.insert(QString::fromLatin1(kTickerEndeAustausch), austausch.path());
    umgebung.insert(QString::fromLatin1(kTickerEndeArt), QString::fromLatin1(GetParam()));
    kind.setProcessEnvironment(umgebung);
    // Error output joins standard output, so the one readAll in a failure message shows both.
    kind.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same executable, with the filter narrowed to the one case and without a
    // visible screen.
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=LivetickerEndePg.Kindprogramm"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(kind.waitForStarted()) << kind.errorString().toStdString();
    // Waits for the word but stops early when the child has ended, so a crash doesn't cost the
    // full 180 s.
    const auto warte = [&](const QString& aWort) {
        const bool erfuellt =
            QTest::qWaitFor([&] { return TickerEndeWortDa(austausch.path(), aWort) || kind.state() == QProcess::NotRunning; }, 180000);
        // Looked up again after the wait, because the child's end also ends it. The wait satisfied
        // but no word means the child ended; not satisfied means the time ran out.
        const bool da = TickerEndeWortDa(austausch.path(), aWort);
        if (!da) {
            kind.waitForFinished(1000);
            ADD_FAILURE() << "no word \"" << aWort.toStdString() << "\" from the child"
                          << (erfuellt ? ", it ended:\n" : " within 180 s, it still runs:\n") << kind.readAll().toStdString();
        }
        return da;
    };
    // Waits without limit until the process is really gone, so nothing writes to the program
    // folder any more when the restore begins. On a child that has already ended it does nothing.
    const auto beenden = [&] {
        if (kind.state() != QProcess::NotRunning) {
            kind.kill();
            kind.waitForFinished(-1);
        }
    };
    if (!warte(QStringLiteral("angelegt"))) {
        beenden();
        return;
    }
    // Nothing of the tournament reached the server: its live ticker was off.
    EXPECT_TRUE(Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ?"), {name}).isEmpty());
    // The server is stopped before the word goes out, so the child can't switch its live ticker on
    // while the server still answers. This also cuts the test's own connection.
    fEigener->Anhalten();
    TickerEndeWortSchreiben(austausch.path(), QStringLiteral("angehalten"), {});
    // The result is kept and the child ended before the assertion, so both outcomes leave no
    // process behind.
    const bool beendet = warte(QStringLiteral("beendet"));
    beenden();
    ASSERT_TRUE(beendet);
    const QString programm = TickerEndeWortLesen(austausch.path(), QStringLiteral("angelegt")).value(QStringLiteral("programm")).toString();
    QVariantList geblieben;
    for (const QJsonValue& spieler : TickerEndeWortLesen(austausch.path(), QStringLiteral("beendet")).value(QStringLiteral("geblieben")).toArray())
        geblieben.append(spieler.toInteger());
    ASSERT_FALSE(programm.isEmpty());
    // The server has to be back before the reconnect, and its data has to have survived the stop,
    // since the counts below cover the whole run.
    fEigener->Fortsetzen();
    ASSERT_NO_FATAL_FAILURE(Verbinden());

    // The restore on the ended program's folder: "Turnierstand laden", the tournament, its last
    // state. The worker's ticks wait until the restore is through.
    const QString eigener = ProgrammVerzeichnis();
    // Redirected before the window is built, so the restoring program works on the files the child
    // left behind.
    SetzeProgrammVerzeichnis(programm);
    // Atomic because the worker calls the state function on its own thread while this thread
    // changes the value. Shared because the worker's environment keeps the function and may
    // outlive this variable.
    auto zu = std::make_shared<std::atomic<bool>>(true);
    TFormTurnier::TOptionen optionen;
    optionen.StartfensterPauseMs = 0;
    optionen.Startbildschirm = true;
    optionen.NachDatenhub = [this, zu](TDaten&) {
        TDatenbankWorkerUmgebung u = TDatenbankWorkerUmgebung::Standard();
        // The standard function is copied into the capture before the member is overwritten;
        // calling the member instead would call this wrapper again. While zu is true the worker
        // sees "Aus", afterwards the real state.
        u.Zustand = [zu, zustand = u.Zustand] { return zu->load() ? TDatenbankWorkerUmgebung::TZustand::Aus : zustand(); };
        fFenster->Workerverbund()->DatenbankBus().SetUmgebung(std::move(u));
    };
    fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
    int starts = 0;
    // The restore may bring up nothing but the start dialog: the first time it loads, and a second
    // one, after a failed restore, quits.
    fFenster->SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                         auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                         ASSERT_NE(start, nullptr) << aDialog.metaObject()->className() << " "
                                                                   << aDialog.windowTitle().toStdString();
                                         aDialog.show();
                                         ++starts;
                                         Klick(starts == 1 ? start->ui->BtnLaden : start->ui->BtnBeenden);
                                     },
                                     {},
                                     {}});
    fFenster->SetWiederherstellenOeffnen([](TTurnierWiederherstellenDlg& aDlg) {
        // The same button serves both steps: the first click takes the tournament, the second its
        // state.
        aDlg.show();
        QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
        QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
    });
    fFenster->FormCreate();
    // Runs on failed assertions too. The window goes first, while its program folder and the
    // global data still exist; only then is the path set back and the child's folder deleted.
    const auto zurueck = qScopeGuard([&] {
        fFenster.reset();
        SetzeDomaenenGlobaleZurueck();
        NxLogLeeren();
        SetzeProgrammVerzeichnis(eigener);
        QDir(programm).removeRecursively();
    });
    ASSERT_FALSE(fFenster->Beenden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    EXPECT_EQ(Daten()->Turnier()->Name(), name);

    // Opened only now, so no tick could send from a half-restored tournament.
    zu->store(false);
    TDatenbankWorker* worker = fFenster->Workerverbund()->DatenbankBus().Worker();
    ASSERT_NE(worker, nullptr);
    // Starts at -1, not 0, so the loop runs at least once and a count that was never read can't
    // pass as finished.
    int ausstehend = -1;
    // Each round runs one tick on the worker's thread and blocks until it is done, so the
    // reference to the local count is valid and read without a race. If 2 actions remain after one
    // tick and 0 after the next, the loop stops there; 60 rounds are the limit.
    for (int i = 0; i < 60 && ausstehend != 0; ++i)
        QMetaObject::invokeMethod(worker, [worker, &ausstehend] {
            worker->Tick();
            ausstehend = worker->AnzahlAusstehend();
        }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(ausstehend, 0);
    // Delivers what was posted to this thread's objects while it was blocked in the rounds above.
    QCoreApplication::sendPostedEvents();

    // One central tournament; each team registered once, the withdrawn one removed after, and
    // only the remaining one stands.
    const QVariantList ids = Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ?"), {name});
    // A lost creation would give 0 rows here, one sent twice 2.
    ASSERT_EQ(ids.size(), 1);
    const qint64 id = ids.front().toLongLong();
    // The operator ->> yields text, so the id is bound as a string. The order by nr is the order
    // of the calls.
    QStringList aufrufe;
    for (const QVariant& f : Spalte(QStringLiteral("SELECT funktion FROM aufrufprotokoll WHERE argumente->>'_turnierid' = ? "
                                                   "AND funktion IN ('team_anmelden', 'team_entfernen') ORDER BY nr"),
                                    {QString::number(id)}))
        aufrufe.append(f.toString());
    // The whole list is compared, not just its length: a repeated registration makes it longer, a
    // lost removal shorter, and a removal sent too early shifts it.
    EXPECT_EQ(aufrufe, (QStringList{QStringLiteral("team_anmelden"), QStringLiteral("team_anmelden"), QStringLiteral("team_anmelden"),
                                    QStringLiteral("team_entfernen")}));
    // The call log shows what was sent, this what it led to: two teams, with the players the child
    // noted after the withdrawal.
    EXPECT_EQ(Spalte(QStringLiteral("SELECT spieler1_id FROM teams WHERE turnierid = ? ORDER BY spieler1_id"), {id}), geblieben);
    // Nothing is left to send twice: neither file holds a line any more.
    const QString ordner = Daten()->Turnier()->BackupVerz();
    EXPECT_FALSE(QFile::exists(ordner + TDatenbankWorker::DateiLiveTicker));
    EXPECT_FALSE(QFile::exists(ordner + TDatenbankWorker::DateiOffen));
}

// The value also becomes the end of the test's name, where GoogleTest allows only letters, digits
// and underscores. A new variant has to keep to that and be understood by the child.
INSTANTIATE_TEST_SUITE_P(Programmende, LivetickerEndeArt, ::testing::Values("Ende", "Abschuss"),
                         [](const ::testing::TestParamInfo<const char*>& aInfo) { return std::string(aInfo.param); });

} // namespace
