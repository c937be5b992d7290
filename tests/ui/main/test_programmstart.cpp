// The program's start through the main window: the role of the instance and its menus with and
// without the access data and the database host, the languages, the start-up window's checks
// and memo in each mode against loopback listeners, a failing service, the first activation,
// the end of the program and the rules the start relies on.

#include "hauptfenstertest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/file.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "db/tdatenbankauftrag.h"
#include "db/tsqldatenbankmodul.h"
#include "model/ports/idatenbankanbindung.h"
#include "model/ports/iworkerbus.h"
#include "model/tzugangsdaten.h"
#include "support/fadenuhr.h"
#include "ui/main/programmblock.h"
#include "ui/main/programmrolle.h"
#include "ui/main/programmstartdienste.h"
#include "ui/main/tformladenprogrammstart.h"
#include "ui/main/trueckfragedialoge.h"
#include "utility/nxlogappenderfile.h"
#include "utility/nxlogging.h"
#include "utility/startlog.h"

using namespace hauptfenstertest;

namespace {

const QByteArray kClientTestProgrammstart = "[MULTIUSER]\r\nMultiuser=1\r\nMultiuserServer=0\r\n";
const QByteArray kServerTestProgrammstart = "[MULTIUSER]\r\nMultiuser=1\r\nMultiuserServer=1\r\n";

// No network at all: every host counts as unreachable (a run without a settings file would
// otherwise ask the default hosts on the internet).
class OhneNetz : public TProgrammstartDienste
{
public:
    TErreichbarkeit Pruefe(const QString&, int, int) override { return {}; }
};

QStringList Zeilen(const QString& aText)
{
    return aText.split(QLatin1Char('\n'));
}

// The lines after "Onlineverbindung testen".
QStringList Pruefzeilen(const QString& aMemo)
{
    const QStringList zeilen = Zeilen(aMemo);
    const qsizetype start = zeilen.indexOf(QStringLiteral("Onlineverbindung testen"));
    return start < 0 ? QStringList() : zeilen.mid(start + 1, 4);
}

} // namespace

// ---- Role and menus ------------------------------------------------------------------------

struct TRollenFall {
    const char* Name;
    QByteArray Mehrbenutzer;
    bool Zugangsdaten;
    bool OhneEinstellungsdatei;
    // Expected:
    bool Server;
    bool Client;
    bool DatenbankOffline;
    bool DatenbankWorker;
    bool DatenEigner;
};

class RolleUndMenues : public HauptfensterTest, public ::testing::WithParamInterface<TRollenFall>
{
};

TEST_P(RolleUndMenues, MenuesWorkerUndDatenbankFolgenDerRolle)
{
    const TRollenFall& f = GetParam();
    OhneNetz ohneNetz;
    TFormTurnier::TOptionen optionen;
    if (f.OhneEinstellungsdatei)
        optionen.StartDienste = &ohneNetz;
    else
        SchreibeEinstellungen(f.Mehrbenutzer + "[RESULTS]\r\nErgebnisEingabe=1\r\n");
    // The database host does not answer: the data owner works with the database all the same.
    if (f.Zugangsdaten)
        SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), fFrei);
    TFormTurnier& fenster = Starte(optionen);

    EXPECT_EQ(Sichtbar("MenuItemServer"), f.Server);
    EXPECT_EQ(Sichtbar("MenuItemClient"), f.Client);
    EXPECT_EQ(Sichtbar("N3"), f.DatenbankOffline);
    EXPECT_EQ(Sichtbar("MenuItemDatenbankOffline"), f.DatenbankOffline);
    EXPECT_EQ(WorkerBus()->IstGestartet(WorkerTaskDatenbank), f.DatenbankWorker);
    EXPECT_EQ(Daten()->MitDatenbank(), f.DatenbankWorker);
    EXPECT_EQ(Daten()->MultiuserServer(), f.DatenEigner);
    for (const char* menue : {"MenuItemDisziplinen", "MenuItemOnline", "MenuItemKozoom", "MenuItemAnmeldungen"})
        EXPECT_EQ(Sichtbar(menue), f.DatenEigner) << menue;
    // Every role sees these; nobody sees the hidden ones.
    for (const char* menue : {"MenuItemAktualisieren", "MenuItemAnzeigeeinstellungen", "MenuItemBildschirme",
                              "MenuItemOstrabel", "MenuItemHilfe", "MenuItemTurnier", "MenuItemSpielerliste"})
        EXPECT_TRUE(Sichtbar(menue)) << menue;
    for (const char* menue : {"MenuItemWiederaufrufe", "MenuItemUnentschiedenMoeglich", "MenuItemSprache",
                              "MenuItemTamberinApp"})
        EXPECT_FALSE(Sichtbar(menue)) << menue;
    // Hidden from the start; ticked from the settings on the data owner only.
    EXPECT_FALSE(Sichtbar("MenuItemErgebnisseEingeben"));
    EXPECT_EQ(Kind<QAction>("MenuItemErgebnisseEingeben")->isChecked(), f.DatenEigner && !f.OhneEinstellungsdatei);
    EXPECT_EQ(Kind<QAction>("MenuItemUebersicht")->shortcut(), QKeySequence(Qt::Key_Home));
    // Background and status start with the start dialog or the client's connection.
    EXPECT_FALSE(WorkerBus()->IstGestartet(WorkerTaskBackground));
    EXPECT_FALSE(WorkerBus()->IstGestartet(WorkerTaskStatus));
    EXPECT_TRUE(fenster.Timer1()->isActive());
    EXPECT_EQ(fenster.Timer1()->interval(), 5000);
    EXPECT_EQ(Daten()->Hauptfenster(), &fenster);
    EXPECT_NE(Daten()->Rueckfrage(), nullptr);
    // The fixture cancels a client's connection dialog: that client ends at once.
    EXPECT_EQ(fenster.Beenden(), !f.DatenEigner);
    // The host did not answer: no database object, and the start-up window said why.
    EXPECT_FALSE(Daten()->DBServerOnline());
    EXPECT_TRUE(fenster.StartfensterMemo().contains(
        QStringLiteral("WARNUNG: Ohne Verbindung zur Quib-Datenbank kann die lokale Spielerdatenbank")));
}

INSTANTIATE_TEST_SUITE_P(
    Rollen, RolleUndMenues,
    ::testing::Values(TRollenFall{"AlleinOhneZugangsdaten", {}, false, false, false, false, false, false, true},
                      TRollenFall{"AlleinMitZugangsdaten", {}, true, false, false, false, true, true, true},
                      TRollenFall{"ServerOhneZugangsdaten", kServerTestProgrammstart, false, false, true, false, false, false, true},
                      TRollenFall{"ServerMitZugangsdaten", kServerTestProgrammstart, true, false, true, false, true, true, true},
                      TRollenFall{"ClientOhneZugangsdaten", kClientTestProgrammstart, false, false, false, true, false, false, false},
                      TRollenFall{"ClientMitZugangsdaten", kClientTestProgrammstart, true, false, false, true, false, false, false},
                      // The run that writes the default settings file owns the data too.
                      TRollenFall{"ErsterStartOhneEinstellungen", {}, false, true, false, false, false, false, true}),
    [](const ::testing::TestParamInfo<TRollenFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- Language --------------------------------------------------------------------------------

struct TSprachFall {
    int Sprache;
    bool Deutsch, English, Francais;
    const char* Datei;
    const char* Uebersicht;
    const char* Startfenster;
};

class Sprachen : public HauptfensterTest, public ::testing::WithParamInterface<TSprachFall>
{
};

TEST_P(Sprachen, SprachpunktUndFormtexteFolgenDerEinstellung)
{
    const TSprachFall& f = GetParam();
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=" + QByteArray::number(f.Sprache) + "\r\n");
    Starte();
    EXPECT_EQ(Kind<QAction>("MenuItemDeutsch")->isChecked(), f.Deutsch);
    EXPECT_EQ(Kind<QAction>("MenuItemEnglish")->isChecked(), f.English);
    EXPECT_EQ(Kind<QAction>("MenuItemFrancais")->isChecked(), f.Francais);
    EXPECT_EQ(Kind<QMenu>("MenuItemDatei")->title(), QString::fromUtf8(f.Datei));
    auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    EXPECT_EQ(seiten->tabText(seiten->indexOf(Kind<QWidget>("TabSheetUebersicht"))), QString::fromUtf8(f.Uebersicht));
    // The language submenu stays hidden; its items carry the tick.
    EXPECT_FALSE(Sichtbar("MenuItemSprache"));
    TFormLadenProgrammstart start(fFenster.get());
    EXPECT_EQ(start.windowTitle(), QString::fromUtf8(f.Startfenster));
}

INSTANTIATE_TEST_SUITE_P(
    Sprachen, Sprachen,
    ::testing::Values(TSprachFall{1, true, false, false, "Datei", "Übersicht", "Lade Programmeinstellungen"},
                      TSprachFall{2, false, true, false, "File", "Overview", "Loading program settings"},
                      TSprachFall{3, false, false, true, "Fichier", "Vue d'ensemble",
                                  "Chargement des paramètres du programme"},
                      // Dutch: no item ticked, the German texts.
                      TSprachFall{4, false, false, false, "Datei", "Übersicht", "Lade Programmeinstellungen"}));

// ---- Rules -----------------------------------------------------------------------------------

TEST(Infofenster, EinBildschirmJeMonitorAusserDemHauptmonitorMindestensEiner)
{
    const struct {
        int Monitore;
        int Primaer;
        std::vector<int> Erwartet;
    } faelle[] = {
        {1, 0, {1}},    // one monitor: one screen, past the last monitor
        {3, 1, {0, 2}}, // the primary in the middle is skipped
        {3, 0, {1, 2}},
        {3, 2, {0, 1}},
        {2, 1, {0}},
        {0, 0, {1}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(InfofensterMonitore(f.Monitore, f.Primaer), f.Erwartet) << f.Monitore << "/" << f.Primaer;
}

TEST(Startfenster, PruefLabelHaeltEineSpalteUndLaesstImmerEinLeerzeichen)
{
    EXPECT_EQ(TFormLadenProgrammstart::PruefLabel(QStringLiteral("Internet")), QStringLiteral("Internet:           "));
    EXPECT_EQ(TFormLadenProgrammstart::PruefLabel(QStringLiteral("velmo-verband.exa")), QStringLiteral("velmo-verband.exa:  "));
    // Longer than the column: the result still stands apart.
    EXPECT_EQ(TFormLadenProgrammstart::PruefLabel(QStringLiteral("velmo-verband.example")) + QStringLiteral("nicht erreichbar"),
              QStringLiteral("velmo-verband.example: nicht erreichbar"));
}

TEST(Rolle, DatenEignerIstAllesAusserDemClient)
{
    EXPECT_EQ(Rolle(false, true), TRolle::Allein);
    EXPECT_EQ(Rolle(false, false), TRolle::Allein);
    EXPECT_EQ(Rolle(true, true), TRolle::MultiuserServer);
    EXPECT_EQ(Rolle(true, false), TRolle::Client);
}

// The start's work before the application object exists touches nothing of Qt: the probe waits
// for that work to end before it makes the application object, so that work on another thread
// that touched Qt would always have made its thread Qt's main thread (in the running program it
// did so only when it came first, on one core nearly always). Three runs: the environment of the
// start (Wayland, a chosen platform) changes nothing.
TEST(Programmstart, VorDemAnwendungsobjektBeruehrtKeinAndererFadenQt)
{
    struct TFall {
        const char* Name;
        QStringList Argumente;
        bool Wayland;
    };
    const TFall faelle[] = {
        {"offscreen", {}, false},
        {"Wayland ohne Plattform", {}, true},
        {"Plattform gewaehlt", {QStringLiteral("-platform"), QStringLiteral("offscreen")}, false},
    };
    for (const TFall& fall : faelle) {
        QProcess probe;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (fall.Wayland)
            umgebung.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-quib-test"));
        probe.setProcessEnvironment(umgebung);
        probe.start(QStringLiteral(QUIB_STARTPROBE), fall.Argumente);
        ASSERT_TRUE(probe.waitForFinished(60000)) << fall.Name;
        const QString fehler = QString::fromLocal8Bit(probe.readAllStandardError());
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << fall.Name;
        EXPECT_EQ(probe.exitCode(), 0) << fall.Name << ": " << fehler.toStdString();
        EXPECT_FALSE(fehler.contains(QStringLiteral("main() thread"))) << fall.Name << ": " << fehler.toStdString();
    }
}

TEST(Rueckfrage, KnoepfeUndAntworten)
{
    using K = TRueckfrageKnoepfe;
    using A = TRueckfrageAntwort;
    EXPECT_EQ(TRueckfrageDialoge::Knoepfe(K::Ok), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(TRueckfrageDialoge::Knoepfe(K::OkAbbrechen), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(TRueckfrageDialoge::Knoepfe(K::JaNein), QMessageBox::Yes | QMessageBox::No);
    const struct {
        K Knoepfe;
        QMessageBox::StandardButton Knopf;
        A Antwort;
    } faelle[] = {
        {K::Ok, QMessageBox::Ok, A::Ok},
        {K::OkAbbrechen, QMessageBox::Ok, A::Ok},
        {K::OkAbbrechen, QMessageBox::Cancel, A::Abbrechen},
        {K::JaNein, QMessageBox::Yes, A::Ja},
        {K::JaNein, QMessageBox::No, A::Nein},
        // The box closed without a choice.
        {K::JaNein, QMessageBox::NoButton, A::Nein},
        {K::OkAbbrechen, QMessageBox::NoButton, A::Abbrechen},
        {K::Ok, QMessageBox::NoButton, A::Ok},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(TRueckfrageDialoge::Antwort(f.Knopf, f.Knoepfe), f.Antwort) << int(f.Knoepfe) << "/" << int(f.Knopf);
}

TEST_F(HauptfensterTest, AusnahmeImProgrammblockSchreibtZweiZeilenInsStartlog)
{
    SchreibeEinstellungen();
    Starte();
    ProgrammblockFehler(std::runtime_error("Index außerhalb des Bereichs"));
    QFile log(StartLogVerz() + StartLogDatei());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(log.readAll()).trimmed().split(QStringLiteral("\n"));
    ASSERT_GE(zeilen.size(), 2);
    EXPECT_TRUE(zeilen[zeilen.size() - 2].trimmed().endsWith(QStringLiteral("[QPB][ERROR] Fehler"))) << zeilen.join(u'|').toStdString();
    EXPECT_TRUE(zeilen.last().trimmed().endsWith(QStringLiteral("[QPB][ERROR] Index außerhalb des Bereichs")));
}

TEST_F(HauptfensterTest, AusnahmeImProgrammblockSchreibtDieLogzeilenDavorNochInDieDatei)
{
    SchreibeEinstellungen();
    Starte();
    auto* datei = dynamic_cast<TNxLogAppenderFile*>(getDefaultLogger()->getAppender(0));
    ASSERT_NE(datei, nullptr);
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    // Another writer holds the log file for a moment: the line waits in the log writer.
    QFile anderer(datei->NxLogDatei());
    ASSERT_TRUE(anderer.open(QIODevice::ReadWrite | QIODevice::Append));
    ASSERT_EQ(::flock(anderer.handle(), LOCK_EX | LOCK_NB), 0);
    std::thread freigabe([&anderer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::flock(anderer.handle(), LOCK_UN);
    });
    getDefaultLogger()->error(QStringLiteral("Test"), QStringLiteral("Letzte Zeile vor dem Ende"), NXLCAT_NONE);
    ProgrammblockFehler(std::runtime_error("Index außerhalb des Bereichs"));
    freigabe.join();
    QFile log(datei->NxLogDatei());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Letzte Zeile vor dem Ende"));
}

TEST_F(HauptfensterTest, NichtSchreibbarerLogordnerWirdEinmalGemeldetUndHaeltKeinenKlickAuf)
{
    SchreibeEinstellungen();
    TFormTurnier& fenster = Starte();
    auto* datei = dynamic_cast<TNxLogAppenderFile*>(getDefaultLogger()->getAppender(0));
    ASSERT_NE(datei, nullptr);
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    const QString ordner = QFileInfo(datei->NxLogDatei()).absolutePath();
    // A file in place of the log folder: nothing can be written there any more.
    ASSERT_TRUE(QDir(ordner).removeRecursively());
    QFile blockiert(ordner);
    ASSERT_TRUE(blockiert.open(QIODevice::WriteOnly));
    blockiert.close();

    TFadenUhr uhr;
    for (int i = 0; i < 20; ++i)
        getDefaultLogger()->trace(QStringLiteral("Test"), QStringLiteral("Zeile %1").arg(i), NXLCAT_NONE);
    // Twenty lines with ten retries of 50 ms each held a click for ten seconds.
    EXPECT_LT(uhr.elapsed(), 100);
    ASSERT_TRUE(TNxLogAppenderFile::Flush(3000));
    auto* status = fenster.findChild<QLabel*>(QStringLiteral("LblStatus"));
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(WarteBis([&] { return status->text().contains(QStringLiteral("Logdatei")); }));
    auto* pane = fenster.findChild<QPlainTextEdit*>(QStringLiteral("RichEditStatus"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->toPlainText().count(QStringLiteral("Logdatei")), 1);
    QFile::remove(ordner);
}

// The program's start builds the main window's controls while the start-up window waits out its
// closing pause instead of before that window shows. The window comes out complete, in the
// settings' language, and a failing log folder told before its controls existed is in its status
// line.
TEST_F(HauptfensterTest, HauptfensterEntstehtInDerPauseDesStartfensters)
{
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=2\r\n", false);
    // A file in place of the log folder: the start's first log line fails.
    QFile blockiert(Pfad(QStringLiteral("log")));
    ASSERT_TRUE(QDir(blockiert.fileName()).removeRecursively());
    ASSERT_TRUE(blockiert.open(QIODevice::WriteOnly));
    blockiert.close();
    OhneNetz dienste;
    TFormTurnier::TOptionen optionen;
    optionen.StartDienste = &dienste;
    optionen.AufbauInDerPause = true;
    optionen.StartfensterPauseMs = 500;
    fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
    const auto gebaut = [this] { return fFenster->findChild<QTabWidget*>(QStringLiteral("PageControlDisziplinen")) != nullptr; };
    EXPECT_FALSE(gebaut());

    // What the main window holds when the start-up window shows and when it closes.
    std::optional<bool> beimZeigen;
    std::optional<bool> beimSchliessen;
    QTimer wache;
    wache.setInterval(2);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        auto* start = qobject_cast<TFormLadenProgrammstart*>(QApplication::activeModalWidget());
        if (!start || beimZeigen)
            return;
        beimZeigen = gebaut();
        QObject::connect(start, &QDialog::finished, [&] { beimSchliessen = gebaut(); });
    });
    wache.start();
    fFenster->FormCreate();
    wache.stop();
    ASSERT_TRUE(beimZeigen.has_value());
    EXPECT_FALSE(*beimZeigen) << "built before the start-up window showed";
    ASSERT_TRUE(beimSchliessen.has_value());
    EXPECT_TRUE(*beimSchliessen) << "built only after the start-up window closed";

    EXPECT_TRUE(fFenster->StartfensterMemo().contains(QStringLiteral("Onlineverbindung testen\n")));
    EXPECT_TRUE(Kind<QAction>("MenuItemEnglish")->isChecked());
    EXPECT_EQ(Kind<QMenu>("MenuItemDatei")->title(), QStringLiteral("File"));
    auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    EXPECT_EQ(seiten->tabText(seiten->indexOf(Kind<QWidget>("TabSheetUebersicht"))), QStringLiteral("Overview"));
    EXPECT_EQ(Kind<QAction>("MenuItemUebersicht")->shortcut(), QKeySequence(Qt::Key_Home));
    ASSERT_TRUE(TNxLogAppenderFile::Flush(3000));
    auto* status = Kind<QLabel>("LblStatus");
    ASSERT_TRUE(WarteBis([&] { return status->text().contains(QStringLiteral("Logdatei")); })) << status->text().toStdString();
    EXPECT_GE(Kind<QPlainTextEdit>("RichEditStatus")->toPlainText().count(QStringLiteral("Logdatei")), 1);
    QFile::remove(blockiert.fileName());
}

// ---- First activation and the end --------------------------------------------------------------

TEST_F(HauptfensterTest, ErsteAktivierungMaximiertAufDemHauptmonitorSpaetereAendernNichts)
{
    SchreibeEinstellungen();
    TFormTurnier& fenster = Starte();
    fenster.show();
    ASSERT_TRUE(WarteBis([&] { return fenster.isVisible(); }));
    EXPECT_TRUE(fenster.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(fenster.screen(), QGuiApplication::primaryScreen());

    fenster.setWindowState(Qt::WindowNoState);
    fenster.setGeometry(40, 50, 700, 500);
    const QRect gesetzt = fenster.geometry();
    fenster.hide();
    fenster.show();
    fenster.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fenster.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(fenster.geometry(), gesetzt);
}

TEST_F(HauptfensterTest, BeendenSchliesstDasFensterUndDasEndeGibtDenDatenhubFrei)
{
    SchreibeEinstellungen();
    SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), fFrei);
    TFormTurnier& fenster = Starte();
    fenster.show();
    ASSERT_TRUE(WorkerBus()->IstGestartet(WorkerTaskDatenbank));
    Kind<QAction>("ActBeenden")->trigger();
    EXPECT_FALSE(fenster.isVisible());
    fFenster.reset();
    EXPECT_EQ(Daten(), nullptr);
    EXPECT_EQ(TDaten::Referenzzaehler(), 0);
    EXPECT_EQ(WorkerBus(), nullptr);
    EXPECT_EQ(DatenbankAnbindung(), nullptr);
}

// The main window's end while a database job is still at work past the end's wait: the job read
// the installed database layer before the window went and calls it afterwards. The layer is
// kept for it (the sanitizer build finds any use of freed memory here).
TEST_F(HauptfensterTest, DatenbankauftragNachDerWartefristFindetDieAnbindungNoch)
{
    SchreibeEinstellungen();
    Starte();
    ASSERT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));
    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    ASSERT_NE(anbindung, nullptr);
    // A short bound on one statement: the end waits it and 5 s more.
    TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, 50);
    const auto fristen = qScopeGuard(
        [] { TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, TSQLDatenbankModul::WorkerFristMs); });
    std::promise<void> gelesen;
    std::promise<void> weiter;
    std::shared_future<void> freigabe = weiter.get_future().share();
    std::atomic<bool> gefragt{false};
    anbindung->ImHintergrund(QStringLiteral("Nachladen"), [&gelesen, freigabe, &gefragt]() -> std::function<void()> {
        // As a look-up after a load does: the layer installed now, used after a wait.
        IDatenbankAnbindung* jetzt = DatenbankAnbindung();
        gelesen.set_value();
        freigabe.wait();
        if (jetzt) {
            (void)jetzt->SucheTischDBID(1, 1);
            (void)jetzt->ZentraleDatenbank();
            gefragt = true;
        }
        return {};
    });
    ASSERT_EQ(gelesen.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Still at work when the end's wait is over.
    fFenster.reset();
    EXPECT_EQ(DatenbankAnbindung(), nullptr);
    EXPECT_EQ(TDatenbankAuftrag::AnzahlArbeitend(), 1);
    weiter.set_value();
    ASSERT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 30000));
    EXPECT_TRUE(gefragt);
}

// ---- The start-up window ----------------------------------------------------------------------

TEST_F(HauptfensterTest, StartfensterAlleHostsErreichbarMitZugangsdaten)
{
    // The database host answers but speaks no database protocol: the connection fails fast.
    Zuhoerer datenbank;
    SchreibeEinstellungen();
    SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), datenbank.Port());
    TFormTurnier& fenster = Starte();
    const QString memo = fenster.StartfensterMemo();
    const QStringList zeilen = Zeilen(memo);
    ASSERT_GE(zeilen.size(), 5);
    EXPECT_TRUE(zeilen[0].startsWith(QStringLiteral("Quib-Version:             3.0.0.2600")));
    EXPECT_EQ(zeilen[1], QStringLiteral("Ausgeführte Datei:        ") + QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Erstelldatum:             \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)"))
                    .match(zeilen[2])
                    .hasMatch())
        << zeilen[2].toStdString();
    EXPECT_TRUE(zeilen[3].isEmpty());
    const QStringList pruefungen = Pruefzeilen(memo);
    ASSERT_EQ(pruefungen.size(), 4);
    EXPECT_EQ(pruefungen[0], QStringLiteral("Internet:           ok"));
    const QRegularExpression mitZeit(QStringLiteral(R"(^(127\.0\.0\.1: {10}|Quib-Datenbank: {5})ok \(\d+ ms\)$)"));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(mitZeit.match(pruefungen[i]).hasMatch()) << pruefungen[i].toStdString();
    EXPECT_TRUE(pruefungen[3].startsWith(QStringLiteral("Quib-Datenbank:     ok (")));
    EXPECT_TRUE(Daten()->InternetOnline());
    EXPECT_TRUE(Daten()->VelmoDeOnline());
    EXPECT_TRUE(Daten()->QuibInfoOnline());
    EXPECT_TRUE(Daten()->DBServerOnline());
    EXPECT_TRUE(Daten()->MitDatenbank());
    EXPECT_TRUE(memo.contains(QStringLiteral("Verbindung mit Quib-Datenbank konnte nicht hergestellt werden.")));
    EXPECT_FALSE(memo.contains(QStringLiteral("WARNUNG")));
    EXPECT_FALSE(Daten()->DatenbankAktiv());
    EXPECT_TRUE(zeilen.last().startsWith(QStringLiteral("Lokale SpielerDB-Version: ")));
    EXPECT_TRUE(zeilen[zeilen.size() - 2].isEmpty());
}

TEST_F(HauptfensterTest, StartfensterNichtsErreichbarSchreibtDieWarnungUndLaedtDieSpielerTrotzdem)
{
    NeuesRegister({QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid) "
                                  "VALUES (7, 'Adler', 'Ada', '07-100', 'N', 7)"),
                   QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES ('LastChange', '1717000000')")});
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    const QString memo = fenster.StartfensterMemo();
    EXPECT_EQ(Pruefzeilen(memo), (QStringList{QStringLiteral("Internet:           nicht erreichbar"),
                                            QStringLiteral("127.0.0.1:          nicht erreichbar"),
                                            QStringLiteral("127.0.0.1:          nicht erreichbar"),
                                            QStringLiteral("Quib-Datenbank:     nicht erreichbar")}));
    EXPECT_TRUE(memo.contains(QStringLiteral("\n\nWARNUNG: Ohne Verbindung zur Quib-Datenbank kann die lokale "
                                             "Spielerdatenbank\n         nicht aktualisiert werden. \n")));
    EXPECT_FALSE(Daten()->InternetOnline());
    EXPECT_FALSE(Daten()->DBServerOnline());
    EXPECT_FALSE(Daten()->MitDatenbank());
    EXPECT_EQ(Daten()->SpielerListe().size(), 1u);
    EXPECT_TRUE(memo.endsWith(QStringLiteral("\nLokale SpielerDB-Version: 1717000000")));
}

TEST_F(HauptfensterTest, StartfensterMitZugangsdatenOhneDatenbankhostLaesstMitDatenbankAn)
{
    SchreibeEinstellungen();
    SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), fFrei);
    TFormTurnier& fenster = Starte();
    EXPECT_EQ(Pruefzeilen(fenster.StartfensterMemo()).value(3), QStringLiteral("Quib-Datenbank:     nicht erreichbar"));
    EXPECT_TRUE(fenster.StartfensterMemo().contains(QStringLiteral("WARNUNG")));
    EXPECT_TRUE(Daten()->MitDatenbank());
    EXPECT_EQ(DatenbankAnbindung()->ZentraleDatenbank(), nullptr) << "no database object is created";
}

// Records the checks: the thread each ran on, when it began and ended; check i waits
// aVerzoegerungMs[i] before it connects.
class LangsameChecks : public TProgrammstartDienste
{
public:
    explicit LangsameChecks(std::array<int, 4> aVerzoegerungMs) : FVerzoegerungMs(aVerzoegerungMs) { FUhr.start(); }
    TErreichbarkeit Pruefe(const QString& aHost, int aPort, int aWarteMs) override
    {
        const qint64 beginn = FUhr.elapsed();
        const int nr = FLaufend++;
        std::this_thread::sleep_for(std::chrono::milliseconds(FVerzoegerungMs[static_cast<std::size_t>(nr % 4)]));
        const std::lock_guard<std::mutex> sperre(FSperre);
        Threads.push_back(std::this_thread::get_id());
        Beginn.push_back(beginn);
        Ende.push_back(FUhr.elapsed());
        return TProgrammstartDienste::Pruefe(aHost, aPort, aWarteMs);
    }
    std::vector<std::thread::id> Threads;
    std::vector<qint64> Beginn;
    std::vector<qint64> Ende;

private:
    std::array<int, 4> FVerzoegerungMs;
    std::atomic<int> FLaufend{0};
    std::mutex FSperre;
    QElapsedTimer FUhr;
};

TEST_F(HauptfensterTest, DieVierChecksLaufenZugleichNebenDemFensterUndDieZeilenBleibenInIhrerReihenfolge)
{
    SchreibeEinstellungen();
    // The first check ends last.
    LangsameChecks checks({900, 700, 500, 400});
    TFormTurnier::TOptionen optionen;
    optionen.StartDienste = &checks;
    int bedient = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&bedient] { ++bedient; });
    takt.start(20);
    TFormTurnier& fenster = Starte(optionen);
    ASSERT_EQ(checks.Threads.size(), 4u);
    for (const std::thread::id& id : checks.Threads)
        EXPECT_NE(id, std::this_thread::get_id());
    // Every check began before the first one ended.
    EXPECT_LT(*std::max_element(checks.Beginn.begin(), checks.Beginn.end()),
              *std::min_element(checks.Ende.begin(), checks.Ende.end()));
    EXPECT_GT(bedient, 5) << "the user-interface thread served its events meanwhile";
    const QStringList pruefungen = Pruefzeilen(fenster.StartfensterMemo());
    ASSERT_EQ(pruefungen.size(), 4);
    EXPECT_EQ(pruefungen[0], QStringLiteral("Internet:           ok"));
    EXPECT_TRUE(pruefungen[1].startsWith(QStringLiteral("127.0.0.1:          ok (")));
    EXPECT_TRUE(pruefungen[2].startsWith(QStringLiteral("127.0.0.1:          ok (")));
    EXPECT_EQ(pruefungen[3], QStringLiteral("Quib-Datenbank:     nicht erreichbar"));
}

// The database host answers at once, the other three hosts only when released (or after
// aHaltMs): the connect is recorded with whether they were still waiting, and releases them.
class DatenbankZuerst : public TProgrammstartDienste
{
public:
    DatenbankZuerst(int aDatenbankPort, int aHaltMs) : FDatenbankPort(aDatenbankPort), FHaltMs(aHaltMs) {}
    TErreichbarkeit Pruefe(const QString&, int aPort, int) override
    {
        if (aPort == FDatenbankPort)
            return {true, 1};
        std::unique_lock<std::mutex> sperre(FSperre);
        if (!FFrei.wait_for(sperre, std::chrono::milliseconds(FHaltMs), [this] { return FFreigegeben; }))
            FAbgelaufen = true;
        return {};
    }
    void InitDB(ILadeFortschrittPort& aFortschritt) override
    {
        {
            const std::lock_guard<std::mutex> sperre(FSperre);
            VorDenAnderenChecks = !FFreigegeben && !FAbgelaufen;
            FFreigegeben = true;
            AufDemFensterthread = QThread::currentThread() == QCoreApplication::instance()->thread();
        }
        FFrei.notify_all();
        TProgrammstartDienste::InitDB(aFortschritt);
    }
    std::atomic<bool> VorDenAnderenChecks{false};
    std::atomic<bool> AufDemFensterthread{true};

private:
    int FDatenbankPort;
    int FHaltMs;
    std::mutex FSperre;
    std::condition_variable FFrei;
    bool FFreigegeben = false;
    bool FAbgelaufen = false;
};

// The connect begins once the database host has answered its check, not after the slower
// checks of the other hosts; its lines still follow all four check lines.
TEST_F(HauptfensterTest, DieVerbindungBeginntMitDerAntwortDesDatenbankhostsUndIhreZeilenFolgenDenChecks)
{
    // The database host answers but speaks no database protocol: the connect fails fast.
    Zuhoerer datenbank;
    SchreibeEinstellungen();
    SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), datenbank.Port());
    DatenbankZuerst dienste(datenbank.Port(), 1500);
    TFormTurnier::TOptionen optionen;
    optionen.StartDienste = &dienste;
    TFormTurnier& fenster = Starte(optionen);
    EXPECT_TRUE(dienste.VorDenAnderenChecks) << "the connect waited for every check";
    EXPECT_FALSE(dienste.AufDemFensterthread);
    const QStringList zeilen = Zeilen(fenster.StartfensterMemo());
    const qsizetype pruefung = zeilen.indexOf(QStringLiteral("Onlineverbindung testen"));
    ASSERT_GE(pruefung, 0);
    EXPECT_EQ(zeilen.mid(pruefung + 1, 4),
              (QStringList{QStringLiteral("Internet:           nicht erreichbar"),
                           QStringLiteral("127.0.0.1:          nicht erreichbar"),
                           QStringLiteral("127.0.0.1:          nicht erreichbar"),
                           QStringLiteral("Quib-Datenbank:     ok (1 ms)")}));
    EXPECT_EQ(zeilen.indexOf(QStringLiteral("Verbindung mit Quib-Datenbank konnte nicht hergestellt werden.")),
              pruefung + 5);
    EXPECT_TRUE(Daten()->DBServerOnline());
    EXPECT_TRUE(Daten()->MitDatenbank());
    EXPECT_FALSE(Daten()->DatenbankAktiv());
    EXPECT_TRUE(zeilen.last().startsWith(QStringLiteral("Lokale SpielerDB-Version: ")));
}

// Holds a service's connecting thread until the test lets it go (at most 10 s: a failing test
// never hangs on it).
class Schranke
{
public:
    void Warte()
    {
        std::unique_lock<std::mutex> sperre(FSperre);
        FFrei.wait_for(sperre, std::chrono::seconds(10), [this] { return FOffen; });
    }
    void Oeffnen()
    {
        {
            const std::lock_guard<std::mutex> sperre(FSperre);
            FOffen = true;
        }
        FFrei.notify_all();
    }

private:
    std::mutex FSperre;
    std::condition_variable FFrei;
    bool FOffen = false;
};

// The database host answers at once, the other hosts not at all; the connect waits until
// released (or 10 s), then fails against a listener that speaks no database protocol.
class HaltenderConnect : public TProgrammstartDienste
{
public:
    explicit HaltenderConnect(int aDatenbankPort) : FDatenbankPort(aDatenbankPort) {}
    TErreichbarkeit Pruefe(const QString&, int aPort, int) override
    {
        return aPort == FDatenbankPort ? TErreichbarkeit{true, 1} : TErreichbarkeit{};
    }
    void InitDB(ILadeFortschrittPort& aFortschritt) override
    {
        Begonnen = true;
        FSchranke.Warte();
        TProgrammstartDienste::InitDB(aFortschritt);
    }
    void Freigeben() { FSchranke.Oeffnen(); }
    std::atomic<bool> Begonnen{false};

private:
    int FDatenbankPort;
    Schranke FSchranke;
};

// The closing pause begins with the four check lines and runs while the central database is
// still asked; the window closes only once the pause is over and the answer, the player lists
// and their lines are in, with no Escape in between.
TEST_F(HauptfensterTest, DiePauseLaeuftNebenDerZentralenDatenbankUndDasFensterSchliesstErstNachIhrerAntwort)
{
    Zuhoerer datenbank;
    ASSERT_NO_FATAL_FAILURE(StarteMitDatenbankhost(datenbank));
    HaltenderConnect dienste(datenbank.Port());
    TFormLadenProgrammstart start(fFenster.get(), &dienste);
    start.Init(TFormLadenProgrammstart::ModusProgrammstart);
    start.SetSchliessPause(300);
    const QSignalSpy pause(start.Timer1(), &QTimer::timeout);
    start.open();
    // Once freed, the connecting thread never outlives the test's services.
    const auto frei = qScopeGuard([&] {
        dienste.Freigeben();
        // The test is decided by now: the wait only gives the job its time to end before the
        // services go, and its outcome changes nothing.
        (void)QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000);
    });
    ASSERT_TRUE(WarteBis([&] { return Pruefzeilen(start.MemoText()).size() == 4; }, 10000));
    // The connecting thread may not have run yet when the check lines are in.
    ASSERT_TRUE(WarteBis([&] { return dienste.Begonnen.load(); }, 10000));
    // The pause's end, not its running timer: a slow poll could miss the whole pause.
    ASSERT_TRUE(WarteBis([&] { return !pause.isEmpty(); }, 5000)) << "the pause waits for the answer";
    QTest::keyClick(&start, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(start.isVisible()) << "closed before the central database answered";
    EXPECT_FALSE(start.ArbeitFertig());
    EXPECT_FALSE(start.MemoText().contains(QStringLiteral("Lokale SpielerDB-Version:")));

    dienste.Freigeben();
    ASSERT_TRUE(WarteBis([&] { return !start.isVisible(); }, 10000));
    EXPECT_EQ(start.result(), QDialog::Accepted);
    EXPECT_TRUE(start.ArbeitFertig());
    const QStringList zeilen = Zeilen(start.MemoText());
    const qsizetype pruefung = zeilen.indexOf(QStringLiteral("Onlineverbindung testen"));
    ASSERT_GE(pruefung, 0);
    EXPECT_EQ(zeilen.value(pruefung + 4), QStringLiteral("Quib-Datenbank:     ok (1 ms)"));
    EXPECT_EQ(zeilen.indexOf(QStringLiteral("Verbindung mit Quib-Datenbank konnte nicht hergestellt werden.")),
              pruefung + 5);
    EXPECT_TRUE(zeilen.last().startsWith(QStringLiteral("Lokale SpielerDB-Version: "))) << start.MemoText().toStdString();
}

class WerfenderDienst : public TProgrammstartDienste
{
public:
    void LadeSpielerListe(ILadeFortschrittPort&) override { throw std::runtime_error("Register kaputt"); }
};

TEST_F(HauptfensterTest, EinDienstDerWirftSchliesstDasStartfensterTrotzdem)
{
    SchreibeEinstellungen();
    Starte();
    WerfenderDienst dienst;
    TFormLadenProgrammstart start(fFenster.get(), &dienst);
    start.Init(TFormLadenProgrammstart::ModusProgrammstart);
    start.SetSchliessPause(50);
    EXPECT_THROW(start.FormActivate(), std::runtime_error);
    EXPECT_TRUE(start.Timer1()->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    start.open();
    EXPECT_TRUE(WarteBis([&] { return !start.isVisible(); }, 5000));
    EXPECT_EQ(start.result(), QDialog::Accepted);
}

// The database host answers, another check fails with an exception: the connect that began
// meanwhile is let go with the window's work and writes nothing. The connect ends only when the
// test lets it: after the window's work has ended.
class WerfenderCheck : public TProgrammstartDienste
{
public:
    explicit WerfenderCheck(int aDatenbankPort) : FDatenbankPort(aDatenbankPort) {}
    TErreichbarkeit Pruefe(const QString&, int aPort, int) override
    {
        if (aPort == FDatenbankPort)
            return {true, 1};
        throw std::runtime_error("Prüfung kaputt");
    }
    void InitDB(ILadeFortschrittPort& aFortschritt) override
    {
        ++Verbunden;
        FSchranke.Warte();
        aFortschritt.MemoZeile(QStringLiteral("Verbindung mit Quib-Datenbank hergestellt."));
    }
    void Freigeben() { FSchranke.Oeffnen(); }
    std::atomic<int> Verbunden{0};

private:
    int FDatenbankPort;
    Schranke FSchranke;
};

TEST_F(HauptfensterTest, EinWerfenderCheckLaesstDieBegonneneVerbindungOhneZeilenEnden)
{
    Zuhoerer datenbank;
    ASSERT_NO_FATAL_FAILURE(StarteMitDatenbankhost(datenbank));
    WerfenderCheck dienst(datenbank.Port());
    TFormLadenProgrammstart start(fFenster.get(), &dienst);
    start.Init(TFormLadenProgrammstart::ModusProgrammstart);
    // Longer than all of this test's waits together: the pause cannot end on its own while the
    // test looks, however slowly the machine runs; the test ends it itself.
    start.SetSchliessPause(60000);
    // The connecting thread never outlives the test's services.
    const auto frei = qScopeGuard([&] {
        dienst.Freigeben();
        // The test is decided by now: the wait only gives the job its time to end before the
        // services go, and its outcome changes nothing.
        (void)QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000);
    });
    EXPECT_THROW(start.FormActivate(), std::runtime_error);
    EXPECT_TRUE(start.Timer1()->isActive()) << "the closing pause is armed although a check threw";
    EXPECT_TRUE(start.ArbeitFertig());
    EXPECT_TRUE(QTest::qWaitFor([&dienst] { return dienst.Verbunden == 1; }, 5000))
        << "the connect began with the database host's answer";
    dienst.Freigeben();
    EXPECT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 5000))
        << "the connecting thread still waits for the window";
    QCoreApplication::processEvents();
    EXPECT_FALSE(start.MemoText().contains(QStringLiteral("Verbindung mit Quib-Datenbank")));
    // Nothing waits for the connect let go: the pause's end closes the window.
    ASSERT_TRUE(start.Timer1()->isActive());
    const QSignalSpy geschlossen(&start, &QDialog::accepted);
    start.Timer1()->start(0);
    EXPECT_TRUE(WarteBis([&] { return !geschlossen.isEmpty(); }, 5000)) << "the window waits for the connect";
    EXPECT_EQ(start.result(), QDialog::Accepted);
}

namespace {

// The register read ahead since the start: it is told when the read ends, on its own thread.
class SpaetesRegister : public OhneNetz
{
public:
    bool NachSpielerVorladen(std::function<void()> aFertig) override
    {
        Fertig = std::move(aFertig);
        return true;
    }
    void LadeSpielerListe(ILadeFortschrittPort& aFortschritt) override
    {
        ++Geladen;
        aFortschritt.MemoZeile(QStringLiteral("7 Spieler aus der Datenbank geladen"));
    }
    QString LokaleSpielerDBVersion() override { return QStringLiteral("1717000000"); }
    std::function<void()> Fertig;
    int Geladen = 0;
};
} // namespace

// The start-up window does not wait for the register's read: its work ends and its closing
// pause runs meanwhile; it takes the players and writes their lines once the read has ended, and
// closes only then, with the hourglass until that and no Escape in between.
TEST_F(HauptfensterTest, StartfensterWartetNichtAufDasVorgeleseneRegisterUndSchliesstErstMitDenSpielern)
{
    SchreibeEinstellungen({}, false);
    Starte();
    SpaetesRegister dienste;
    TFormLadenProgrammstart start(fFenster.get(), &dienste);
    start.Init(TFormLadenProgrammstart::ModusProgrammstart);
    start.SetSchliessPause(0);
    start.open();
    ASSERT_TRUE(WarteBis([&] { return dienste.Fertig != nullptr; }, 10000));
    EXPECT_EQ(dienste.Geladen, 0);
    EXPECT_FALSE(start.ArbeitFertig());
    ASSERT_TRUE(WarteBis([&] { return !start.Timer1()->isActive(); }, 5000)) << "the pause runs beside the read";
    QTest::keyClick(&start, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(start.isVisible()) << "the window waits for the players";
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    std::thread([&dienste] { dienste.Fertig(); }).join();
    ASSERT_TRUE(WarteBis([&] { return !start.isVisible(); }, 5000));
    EXPECT_EQ(start.result(), QDialog::Accepted);
    EXPECT_EQ(dienste.Geladen, 1);
    EXPECT_TRUE(start.ArbeitFertig());
    EXPECT_TRUE(start.MemoText().endsWith(
        QStringLiteral("\n7 Spieler aus der Datenbank geladen\n\nLokale SpielerDB-Version: 1717000000")))
        << start.MemoText().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HauptfensterTest, VerbindungstestOhneDatenbankUndAndereModiTunNichts)
{
    SchreibeEinstellungen();
    Starte();
    TDaten* daten = Daten();

    TFormLadenProgrammstart test(fFenster.get());
    test.Init(TFormLadenProgrammstart::ModusVerbindungstest);
    test.FormActivate();
    const QStringList zeilen = Zeilen(test.MemoText());
    EXPECT_EQ(zeilen.value(0), QStringLiteral("Onlineverbindung testen")) << "no version lines in mode 3";
    EXPECT_EQ(zeilen.value(1), QStringLiteral("Internet:           ok"));
    EXPECT_EQ(zeilen.value(4), QStringLiteral("Quib-Datenbank:     nicht erreichbar"));
    EXPECT_TRUE(test.MemoText().contains(QStringLiteral("WARNUNG")));
    EXPECT_FALSE(daten->MitDatenbank());

    for (int modus : {1, 2, 7}) {
        daten->SetInternetOnline(false);
        TFormLadenProgrammstart anders(fFenster.get());
        anders.Init(modus);
        anders.SetSchliessPause(10);
        anders.open();
        EXPECT_TRUE(WarteBis([&] { return !anders.isVisible(); }, 5000)) << modus;
        EXPECT_TRUE(anders.MemoText().isEmpty()) << modus;
        EXPECT_FALSE(daten->InternetOnline()) << modus;
        EXPECT_EQ(anders.findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->value(), 0);
    }
}

TEST_F(HauptfensterTest, StartfensterFormUndSchriften)
{
    SchreibeEinstellungen();
    Starte();
    TFormLadenProgrammstart start(fFenster.get());
    start.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(start.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(start.size(), QSize(800, 400));
    auto* memo = start.findChild<QPlainTextEdit*>(QStringLiteral("MemoStatus"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(start.font().family(), QStringLiteral("DejaVu Sans"));
    auto* status = start.findChild<QWidget*>(QStringLiteral("PnlStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->height(), 60);
    EXPECT_GT(memo->height(), 250);
    start.SetzeFortschritt(0, 10, 4);
    EXPECT_EQ(start.findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->value(), 4);
    start.SetzeStatus(QStringLiteral("Lade Spieler"));
    EXPECT_EQ(start.findChild<QLabel*>(QStringLiteral("LblStatus"))->text(), QStringLiteral("Lade Spieler"));
}

TEST_F(HauptfensterTest, RahmenDesHauptfensters)
{
    SchreibeEinstellungen();
    TFormTurnier& fenster = Starte();
    fenster.show();
    ASSERT_TRUE(WarteBis([&] { return fenster.isVisible(); }));
    QCoreApplication::processEvents();
    auto* leiste = Kind<QWidget>("ScrollBoxEinstellungen");
    auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    auto* status = Kind<QWidget>("PnlStatusLeiste");
    EXPECT_EQ(leiste->width(), 300);
    EXPECT_LT(leiste->mapTo(&fenster, QPoint()).x(), seiten->mapTo(&fenster, QPoint()).x());
    // The status bar runs along the bottom, the database label on its right.
    EXPECT_EQ(status->mapTo(&fenster, QPoint()).y() + status->height(), fenster.height());
    EXPECT_GT(Kind<QLabel>("LblStatusDatenbank")->mapTo(&fenster, QPoint()).x(),
              Kind<QLabel>("LblStatus")->mapTo(&fenster, QPoint()).x() + fenster.width() / 2);
    // The overview is in front; the expert, streaming and app pages have no tab yet.
    EXPECT_EQ(seiten->currentWidget(), Kind<QWidget>("TabSheetUebersicht"));
    for (const char* seite : {"TabSheetExpert", "TabSheetKozoom", "TabSheetTamberinApp"})
        EXPECT_FALSE(seiten->isTabVisible(seiten->indexOf(Kind<QWidget>(seite)))) << seite;
    EXPECT_EQ(Kind<QPlainTextEdit>("RichEditUpload")->parentWidget()->objectName(), QStringLiteral("TabSheetUploadlog"));
    EXPECT_TRUE(Kind<QPlainTextEdit>("RichEditUpload")->isReadOnly());
    EXPECT_EQ(fenster.font().family(), QStringLiteral("DejaVu Sans"));

    // A log line shows in its colour: red pixels on the pane for an error.
    auto* pane = Kind<QPlainTextEdit>("RichEditUpload");
    pane->resize(600, 200);
    fenster.WriteUploadLog(2, QStringLiteral("FEHLER FEHLER FEHLER FEHLER FEHLER"));
    const QImage bild = pane->viewport()->grab().toImage();
    int rot = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor farbe = bild.pixelColor(x, y);
            if (farbe.red() > 150 && farbe.green() < 90 && farbe.blue() < 90)
                ++rot;
        }
    EXPECT_GT(rot, 50);
}
