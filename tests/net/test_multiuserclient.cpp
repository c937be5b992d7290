// The multi-user client task against the real server task on 127.0.0.1: registration, the state
// download into the client folder, the rebuild handed over afterwards, actions (kept and sent
// again while the data owner does not take them), pushes, restarts of either side, the lines
// held while a download runs, and the refusal of unsafe pushes (names leaving the client folder,
// peers other than the data owner). The client runs on the worker bus as in the program; what it
// hands to the user-interface thread is recorded.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engines/twiederherstellung_client.h"
#include "model/ausstehendeaktionen.h"
#include "model/logmitschnitt.h"
#include "model/multiuseradressen.h"
#include "net/multiuserprotokoll.h"
#include "net/tmultiuserclient.h"
#include "net/tmultiuserserver.h"
#include "support/fadenuhr.h"
#include "utility/unitutility.h"
#include "workertestumgebung.h"

using namespace workertest;

namespace {

QString Zeile(int aSekunde, int aSpielID, const QString& aText = QStringLiteral("Aufruf"))
{
    return QStringLiteral("12.05.2022 10:00:%1.000###0###2###DBT%2###%2###12.05.2022 10:00:00.000###%3")
        .arg(aSekunde % 60, 2, 10, QLatin1Char('0'))
        .arg(aSpielID)
        .arg(aText);
}

// A line of this PC's match panels (the owner takes only those, marked "DBT0").
QString Aktion(int aSekunde, int aSpielID)
{
    return QStringLiteral("12.05.2022 10:00:%1.000###0###2###DBT0###%2###12.05.2022 10:00:00.000###Aufruf")
        .arg(aSekunde % 60, 2, 10, QLatin1Char('0'))
        .arg(aSpielID);
}

QByteArray Lies(const QString& aPfad)
{
    QFile datei(aPfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
}

class MultiuserClientTest : public WorkerTest
{
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        SetzeMultiuserAdressen({QHostAddress(QHostAddress::LocalHost), 0, 0});
        fClientVerz = fDaten->ClientVerz();
        // The state an owner sends: tournament file, table snapshot, one discipline, journal.
        fZustand = {{MuBlockTurnierdatei, QStringLiteral("Pokal_Ort_01_06_2024.xml"), {}, "<Turnier/>"},
                    {MuBlockTische, QStringLiteral("Tische/0002_Tische.xml"), {}, "<Tische/>"},
                    {MuBlockDisziplin, QStringLiteral("OD/0003_OD.xml"), {}, "<OD/>"},
                    {MuBlockStatusdatei, QStringLiteral("Status_01_06_2024.sav"), {}, Zeile(1, 7).toUtf8() + "\r\n"}};
    }
    void TearDown() override
    {
        if (fBus)
            fBus->StoppeAlle(TDaten::WorkerStoppWartezeitMs);
        fServer.reset();
        fPlatzhalter.reset();
        SetzeMultiuserAdressen({});
        WorkerTest::TearDown();
    }

    // The owner; restarted on the port it had.
    TMultiuserServer& Server()
    {
        if (!fServer) {
            SetzeMultiuserAdressen({QHostAddress(QHostAddress::LocalHost), fServerPort, 0});
            TMultiuserServerAnbindung anbindung;
            anbindung.Oberflaeche = &fOberflaeche;
            anbindung.Zustand = [this] {
                if (auto einmal = std::exchange(fWaehrendDownload, {}))
                    einmal();
                return fZustand;
            };
            anbindung.BackupVerz = [this] { return fBackupVerz; };
            anbindung.ClientAktion = [this](const QString& aZeile, const QString&) { fBeimServer.append(aZeile); };
            anbindung.ZeitlimitMs = 2000;
            anbindung.Log = getDefaultLogger();
            fServer = std::make_unique<TMultiuserServer>(QString(WorkerTaskMultiuser), std::move(anbindung));
            fServer->Initialize(0);
            fServerPort = fServer->Port();
            EXPECT_NE(fServerPort, 0);
            fPlatzhalter.reset();
        }
        return *fServer;
    }
    // The owner goes away (or was never there); its port stays reserved for its return: a bound
    // socket that does not listen refuses every connect, and no other program on this machine
    // can take the port meanwhile (a port given back at once may go to anyone under load). Both
    // share the address, so the returning server binds beside it.
    void StoppeServer()
    {
        fServer.reset();
        fPlatzhalter = std::make_unique<QTcpSocket>();
        ASSERT_TRUE(fPlatzhalter->bind(QHostAddress(QHostAddress::LocalHost), fServerPort,
                                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            << fPlatzhalter->errorString().toStdString();
        fServerPort = fPlatzhalter->localPort();
    }

    // The client task on the worker bus, without a timer: the test ticks it.
    void StarteClient()
    {
        fBus->SetFabrik(TWorkerArt::MultiuserClient, [this](const TWorkerStart& aStart) {
            TMultiuserClientAnbindung anbindung;
            anbindung.Oberflaeche = &fOberflaeche;
            anbindung.ClientVerz = fClientVerz;
            anbindung.Wiederherstellen = [this] {
                fEreignisse.append(QStringLiteral("W:") + GetDateiListe(fClientVerz, QStringLiteral("*.*"), true, true, false).join(QLatin1Char(',')));
            };
            anbindung.ServerAktion = [this](const QString& aZeile) { fEreignisse.append(QStringLiteral("Z:") + aZeile); };
            anbindung.KORunde = [this](const QString& aDatei) {
                fEreignisse.append(QStringLiteral("D:") + QDir(fClientVerz).relativeFilePath(aDatei));
            };
            anbindung.Stand = [this](const TMultiuserClientStand& aStand) { fStaende.push_back(aStand); };
            anbindung.ZeitlimitMs = 2000;
            anbindung.KeepAliveNachMs = fKeepAliveNachMs;
            anbindung.WiederholungMs = fWiederholungMs;
            anbindung.Uhr = [this] { return QDateTime::currentDateTime().addSecs(fUhrVersatzS.load()); };
            anbindung.Log = getDefaultLogger();
            return std::make_unique<TMultiuserClient>(aStart.Task, aStart.Parameter.value(QStringLiteral("Server")).toString(),
                                                      aStart.Parameter.value(QStringLiteral("Port")).toInt(), std::move(anbindung));
        });
        ASSERT_TRUE(fBus->Starte(TWorkerStart{QString(WorkerTaskMultiuser), TWorkerArt::MultiuserClient, 1, 0,
                                              {{QStringLiteral("Server"), QStringLiteral("127.0.0.1")},
                                               {QStringLiteral("Port"), fServerPort}}}));
        fClient = qobject_cast<TMultiuserClient*>(fBus->Worker(QString(WorkerTaskMultiuser)));
        ASSERT_NE(fClient, nullptr);
        ASSERT_TRUE(WarteBis([&] { return fClient->Port() != 0; }));
    }
    void Post(int aNachricht, const QVariant& aWert = {}) { fBus->Post(QString(WorkerTaskMultiuser), aNachricht, aWert); }
    // One timer run of the client, waited for.
    void Tick()
    {
        std::atomic<bool> fertig{false};
        QMetaObject::invokeMethod(fClient, [this, &fertig] {
            fClient->Timer1();
            fertig = true;
        }, Qt::QueuedConnection);
        ASSERT_TRUE(WarteBis([&] { return fertig.load(); }));
        QCoreApplication::processEvents();
    }
    // Waits until the client's messages posted so far are handled.
    void Warte()
    {
        std::atomic<bool> fertig{false};
        QMetaObject::invokeMethod(fClient, [&fertig] { fertig = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(WarteBis([&] { return fertig.load(); }));
        QCoreApplication::processEvents();
    }
    int Wiederherstellungen() const
    {
        return static_cast<int>(std::count_if(fEreignisse.begin(), fEreignisse.end(),
                                              [](const QString& e) { return e.startsWith(QStringLiteral("W:")); }));
    }
    TMultiuserServer::TClientStand ServerStand(int aID)
    {
        return Server().Clients().at(static_cast<size_t>(aID)).value_or(TMultiuserServer::TClientStand{});
    }
    // A push as a peer at aVon would make it: greeting, aCode, then aDaten; the answers read.
    QList<qint32> Pushe(const QHostAddress& aVon, qint32 aCode, const QByteArray& aDaten)
    {
        QTcpSocket socket;
        EXPECT_TRUE(socket.bind(aVon));
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), fClient->Port());
        EXPECT_TRUE(socket.waitForConnected(2000));
        TMultiuserVerbindung v(socket, 2000);
        QList<qint32> codes;
        const auto gruss = v.LeseHeader();
        if (!gruss)
            return codes;
        codes.append(gruss->Code);
        if (!v.SchreibeHeader({0, aCode, 9}))
            return codes;
        while (const auto antwort = v.LeseHeader()) {
            codes.append(antwort->Code);
            if (antwort->Code != MuDateiErwartet && antwort->Code != MuAktionErwartet)
                break;
            (void)v.Schreibe(aDaten);
        }
        return codes;
    }

    QObject fOberflaeche;
    QString fClientVerz;
    QString fBackupVerz;
    quint16 fServerPort = 0;
    std::vector<TMultiuserZustandsdatei> fZustand;
    std::function<void()> fWaehrendDownload;
    QStringList fBeimServer;
    QStringList fEreignisse;
    std::vector<TMultiuserClientStand> fStaende;
    std::unique_ptr<TMultiuserServer> fServer;
    std::unique_ptr<QTcpSocket> fPlatzhalter;
    TMultiuserClient* fClient = nullptr;
    // The client's own retry while the link is lost (0: only the test's ticks).
    int fWiederholungMs = 0;
    qint64 fKeepAliveNachMs = 0;
    // How far the client's wall clock is set.
    std::atomic<qint64> fUhrVersatzS{0};
};

TEST_F(MultiuserClientTest, RegistriertLaedtDenZustandInDenLeerenClientordnerUndBautDannAuf)
{
    Server();
    // What an earlier run left goes.
    ASSERT_TRUE(QDir().mkpath(fClientVerz + QStringLiteral("Alt")));
    QFile alt(fClientVerz + QStringLiteral("Alt/0001_Alt.xml"));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.close();
    StarteClient();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 1; }));

    EXPECT_EQ(fEreignisse, QStringList{QStringLiteral("W:OD,Pokal_Ort_01_06_2024.xml,Status_01_06_2024.sav,Tische")});
    EXPECT_EQ(Lies(fClientVerz + QStringLiteral("Tische/0002_Tische.xml")), QByteArray("<Tische/>"));
    EXPECT_EQ(Lies(fClientVerz + QStringLiteral("OD/0003_OD.xml")), QByteArray("<OD/>"));
    EXPECT_FALSE(QFileInfo::exists(fClientVerz + QStringLiteral("Alt")));
    ASSERT_EQ(Server().Clients().size(), 1u);
    EXPECT_EQ(ServerStand(0).Port, fClient->Port());
    EXPECT_TRUE(fClient->Stand().Registriert);
    // The status line saw the download run and end; the status of its end follows the rebuild,
    // as a message of its own.
    ASSERT_TRUE(WarteBis([&] { return !fStaende.empty() && !fStaende.back().DownloadLaeuft; }));
    EXPECT_TRUE(std::any_of(fStaende.begin(), fStaende.end(), [](const auto& s) { return s.DownloadLaeuft; }));
    EXPECT_EQ(fStaende.back().ClientID, 0);

    // A pushed line reaches this thread after its receipt; the client's stop deregisters it.
    Server().SendeServerAktion(Zeile(2, 8));
    ASSERT_TRUE(WarteBis([&] { return fEreignisse.size() == 2; }));
    EXPECT_EQ(fEreignisse.last(), QStringLiteral("Z:") + Zeile(2, 8));
    EXPECT_TRUE(fBus->Stoppe(QString(WorkerTaskMultiuser), 5000));
    EXPECT_TRUE(WarteBis([&] { return !Server().Clients().at(0).has_value(); }));
}

TEST_F(MultiuserClientTest, EineAktionDieDerServerNichtNimmtBleibtAusstehendUndGehtSpaeterInDerReihenfolge)
{
    Server();
    StarteClient();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 1; }));
    Post(NachrichtRemoteAktionAnServer, Aktion(3, 1));
    ASSERT_TRUE(WarteBis([&] { return fBeimServer.size() == 1; }));

    // The owner goes away: two actions wait, and the status line says so.
    const int vorher = static_cast<int>(Server().Clients().size());
    StoppeServer();
    Post(NachrichtRemoteAktionAnServer, Aktion(4, 2));
    Post(NachrichtRemoteAktionAnServer, Aktion(5, 3));
    Warte();
    EXPECT_EQ(fClient->Stand().AusstehendeAktionen, 2);
    ASSERT_TRUE(WarteBis([&] { return !fStaende.empty() && fStaende.back().AusstehendeAktionen == 2; }));
    Tick();
    EXPECT_EQ(fClient->Stand().AusstehendeAktionen, 2);

    // The owner is back without knowing the client: the next tick's keep-alive gets no answer,
    // the client registers again, downloads, rebuilds, then sends what waited, in order.
    Server();
    EXPECT_EQ(vorher, 1);
    Tick();
    ASSERT_TRUE(WarteBis([&] { return fBeimServer.size() == 3; }));
    EXPECT_EQ(fBeimServer, (QStringList{Aktion(3, 1), Aktion(4, 2), Aktion(5, 3)}));
    EXPECT_EQ(Wiederherstellungen(), 2);
    EXPECT_EQ(fClient->Stand().AusstehendeAktionen, 0);
    EXPECT_TRUE(fClient->Stand().Registriert);
    ASSERT_EQ(Server().Clients().size(), 1u);
}

TEST_F(MultiuserClientTest, EinAnfangsUnerreichbarerServerWirdBeiJedemTickGesucht)
{
    TLogMitschnitt log;
    StoppeServer();
    StarteClient();
    Post(NachrichtTurnierstatus);
    Warte();
    Tick();
    EXPECT_FALSE(fClient->Stand().Registriert);
    EXPECT_EQ(Wiederherstellungen(), 0);
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("Registrierung bei 127.0.0.1:%1 fehlgeschlagen").arg(fServerPort)));

    Server();
    Tick();
    EXPECT_TRUE(fClient->Stand().Registriert);
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 1; }));
    EXPECT_EQ(Lies(fClientVerz + QStringLiteral("OD/0003_OD.xml")), QByteArray("<OD/>"));
}

TEST_F(MultiuserClientTest, WaehrendDesDownloadsGeschobeneZeilenWartenAufDenAufbauOhneDoppelte)
{
    // The owner pushes while it serves the download: one line its journal already holds (a
    // moment later, as the status worker writes it), one it does not, and a snapshot file.
    const QString imJournal = Zeile(1, 7);
    const QString neu = Zeile(2, 9);
    fBackupVerz = QDir(fDaten->ProgrammVerz()).filePath(QStringLiteral("backup/"));
    ASSERT_TRUE(QDir().mkpath(fBackupVerz + QStringLiteral("HD")));
    QFile snapshot(fBackupVerz + QStringLiteral("HD/0001_HD.xml"));
    ASSERT_TRUE(snapshot.open(QIODevice::WriteOnly));
    snapshot.write("<HD/>");
    snapshot.close();
    fZustand.back().Inhalt = QStringLiteral("12.05.2022 10:00:01.040###0###2###DBT7###7###12.05.2022 10:00:00.000###Aufruf\r\n").toUtf8();
    fWaehrendDownload = [&] {
        Server().SendeServerAktion(imJournal);
        Server().SendeServerAktion(neu);
        Server().SendeKORundeErstellt(QStringLiteral("HD\\0001_HD.xml"));
        // Delivered while the download still waits for its files.
        EXPECT_TRUE(Server().WarteAufSender(5000));
    };
    Server();
    StarteClient();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return fEreignisse.size() == 3; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(fEreignisse.size(), 3) << fEreignisse.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fEreignisse[0].startsWith(QStringLiteral("W:")));
    EXPECT_EQ(fEreignisse[1], QStringLiteral("Z:") + neu);
    EXPECT_EQ(fEreignisse[2], QStringLiteral("D:HD/0001_HD.xml"));
    EXPECT_EQ(Lies(fClientVerz + QStringLiteral("HD/0001_HD.xml")), QByteArray("<HD/>"));

    // The journal pieces on their own: each journal line stands for one pushed line at most.
    const QString spaeter = QStringLiteral("12.05.2022 10:00:01.040###0###2###DBT7###7###12.05.2022 10:00:00.000###Aufruf");
    EXPECT_EQ(NichtImJournal({imJournal, imJournal, neu}, {spaeter}), (QStringList{imJournal, neu}));
    EXPECT_EQ(NichtImJournal({imJournal}, {QStringLiteral("12.05.2022 10:01:01.000###0###2###DBT7###7###12.05.2022 10:00:00.000###Aufruf")}),
              QStringList{imJournal});
    // A finished bye is pushed with its table behind the description; the journal has none.
    const QString freilos = QStringLiteral("12.05.2022 10:00:02.000###0###11###DBT8###9###1###1:0###12.05.2022 10:00:02.000###Freilos###3");
    const QString freilosJournal = QStringLiteral("12.05.2022 10:00:02.010###0###11###DBT8###9###1###1:0###12.05.2022 10:00:02.000###Freilos");
    EXPECT_EQ(NichtImJournal({freilos, neu}, {freilosJournal}), QStringList{neu});
}

TEST_F(MultiuserClientTest, GeschobeneDateinamenBleibenImClientordnerUndNurDerServerDarfSchieben)
{
    TLogMitschnitt log;
    Server();
    StarteClient();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 1; }));
    fEreignisse.clear();
    const QHostAddress server(QHostAddress::LocalHost);
    const QString aussen = QDir(fDaten->ProgrammVerz()).filePath(QStringLiteral("aussen"));
    ASSERT_TRUE(QDir().mkpath(aussen));
    // A discipline folder that is a link to elsewhere.
    ASSERT_TRUE(QFile::link(aussen, fClientVerz + QStringLiteral("Link")));

    const struct {
        const char* Name;
        bool Angenommen;
    } faelle[] = {
        {"HD\\0002_HD.xml", true},  {"0005_Turnier.xml", true}, {"Tische\\0003_T.xml", true},
        {"..\\boese.xml", false},   {"\\tmp\\boese.xml", false}, {"C:\\boese.xml", false},
        {"HD\\a\\boese.xml", false}, {"Link\\boese.xml", false}, {"HD\\..", false},
    };
    for (const auto& fall : faelle) {
        const QString name = QString::fromUtf8(fall.Name);
        const QList<qint32> codes = Pushe(server, MuDatei, KodiereDateiblock(NameVonDraht(name), "<x/>"));
        if (fall.Angenommen) {
            EXPECT_EQ(codes, (QList<qint32>{MuBegruessung, MuDateiErwartet, MuEmpfangen})) << fall.Name;
            EXPECT_EQ(Lies(fClientVerz + NameVonDraht(name)), QByteArray("<x/>")) << fall.Name;
        } else {
            EXPECT_EQ(codes, (QList<qint32>{MuBegruessung, MuDateiErwartet})) << fall.Name;
        }
    }
    EXPECT_TRUE(QDir(aussen).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fDaten->ProgrammVerz() + QStringLiteral("boese.xml")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/boese.xml")));
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("abgewiesen")));
    ASSERT_TRUE(WarteBis([&] { return fEreignisse.size() == 3; }));
    EXPECT_EQ(fEreignisse, (QStringList{QStringLiteral("D:HD/0002_HD.xml"), QStringLiteral("D:0005_Turnier.xml"),
                                        QStringLiteral("D:Tische/0003_T.xml")}));

    // Another peer of this machine gets no greeting, for lines and files alike.
    const QHostAddress fremd(QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(Pushe(fremd, MuServerAktion, KodiereZeile(Zeile(3, 3))).isEmpty());
    EXPECT_TRUE(Pushe(fremd, MuDatei, KodiereDateiblock(QStringLiteral("HD/0009_HD.xml"), "<x/>")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fClientVerz + QStringLiteral("HD/0009_HD.xml")));
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Verbindung von 127.0.0.2 abgewiesen")));
    QCoreApplication::processEvents();
    EXPECT_EQ(fEreignisse.size(), 3);
}

} // namespace

namespace {

// ---- The link's state, clocks and pending actions ------------------------------------------------

TEST_F(MultiuserClientTest, DerClientZeigtDieVerloreneVerbindungUndHoltSieSichSelbstZurueck)
{
    fWiederholungMs = 150;
    Server();
    StarteClient();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 1; }));
    EXPECT_TRUE(fClient->Stand().Verbunden);

    // The owner goes away: the next keep-alive finds it missing and the status line says so.
    StoppeServer();
    TFadenUhr uhr;
    Tick();
    EXPECT_FALSE(fClient->Stand().Verbunden);
    ASSERT_TRUE(WarteBis([&] { return !fStaende.empty() && !fStaende.back().Verbunden; }, 2000));
    EXPECT_LT(uhr.elapsed(), 2500);

    // It comes back without knowing the client: without any tick of the test, the client
    // registers again, loads the state and shows the link up.
    Server();
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 2 && fClient->Stand().Verbunden; }, 5000));
    ASSERT_TRUE(WarteBis([&] { return fStaende.back().Verbunden && fStaende.back().Registriert; }, 2000));

    // An owner without a tournament to give: the client has none, says so, and tries again
    // until it gets one.
    const auto zustand = std::exchange(fZustand, {});
    fBus->Stoppe(QString(WorkerTaskMultiuser), 5000);
    fEreignisse.clear();
    StarteClient();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return !fStaende.empty() && (fStaende.back().DownloadFehlt || !fStaende.back().Verbunden); }, 3000));
    EXPECT_EQ(Wiederherstellungen(), 0);
    fZustand = zustand;
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 1; }, 5000));
    ASSERT_TRUE(WarteBis([&] { return fStaende.back().Verbunden && !fStaende.back().DownloadFehlt; }, 2000));
}

TEST_F(MultiuserClientTest, EineZurueckgestellteUhrHaeltDieKeepAlivesNichtAuf)
{
    TLogMitschnitt log;
    fKeepAliveNachMs = 100;
    Server();
    StarteClient();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 1; }));
    const qint32 vorher = ServerStand(0).AktTransaktionsnr;
    fUhrVersatzS = -3600;
    QThread::msleep(150);
    Tick();
    EXPECT_EQ(ServerStand(0).AktTransaktionsnr, vorher + 1);
    EXPECT_TRUE(log.Enthaelt(NXLL_INFO, QStringLiteral("KeepAlive-Signal von Client 0")));
}

TEST_F(MultiuserClientTest, AusstehendeAktionenUeberlebenDenNeustartDesClients)
{
    const QString datei = fClientVerz + QString(MultiuserAusstehendDatei);
    Server();
    StarteClient();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return Wiederherstellungen() == 1; }));

    // The owner is gone while two actions are made: they wait in the client folder.
    StoppeServer();
    Post(NachrichtRemoteAktionAnServer, Aktion(4, 2));
    Post(NachrichtRemoteAktionAnServer, Aktion(5, 3));
    Warte();
    EXPECT_EQ(Lies(datei), (Aktion(4, 2) + QStringLiteral("\r\n") + Aktion(5, 3) + QStringLiteral("\r\n")).toUtf8());

    // The client ends and starts again: they are still pending, survive the new download and
    // go out in order; then the file is gone.
    ASSERT_TRUE(fBus->Stoppe(QString(WorkerTaskMultiuser), 5000));
    StarteClient();
    EXPECT_EQ(fClient->Stand().AusstehendeAktionen, 2);
    Server();
    Post(NachrichtTurnierstatus);
    ASSERT_TRUE(WarteBis([&] { return fBeimServer.size() == 2; }));
    EXPECT_EQ(fBeimServer, (QStringList{Aktion(4, 2), Aktion(5, 3)}));
    Warte();
    EXPECT_EQ(fClient->Stand().AusstehendeAktionen, 0);
    EXPECT_FALSE(QFileInfo::exists(datei));
}

// The link's thread rewrites the pending file after the owner took a line and waits for the disk
// to confirm it; a click meanwhile stores its line at once, and the rewritten file holds it.
TEST(AusstehendeAktionenDatei, KlickWartetNichtAufDieSynchronisierungDesAnderenThreads)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    std::mutex sperre;
    std::condition_variable signal;
    bool imSync = false;
    bool freigegeben = false;
    bool abgelaufen = false;
    TAusstehendeAktionen ausstehend(ordner.path() + QLatin1Char('/'), [&](int) {
        std::unique_lock warte(sperre);
        imSync = true;
        signal.notify_all();
        // Bounded: a click that waits for this returns only after the time ran out. The bound is
        // far beyond what a click takes on a loaded machine, so only a click that waits meets it.
        abgelaufen = !signal.wait_for(warte, std::chrono::seconds(60), [&] { return freigegeben; });
        return true;
    });
    ASSERT_TRUE(ausstehend.Vormerken(Aktion(1, 1)));
    ASSERT_TRUE(ausstehend.Vormerken(Aktion(2, 2)));
    std::thread link([&] { EXPECT_TRUE(ausstehend.ErsteErledigt()); });
    {
        std::unique_lock warte(sperre);
        ASSERT_TRUE(signal.wait_for(warte, std::chrono::seconds(10), [&] { return imSync; }));
    }

    EXPECT_TRUE(ausstehend.Vormerken(Aktion(3, 3)));
    {
        const std::lock_guard gesperrt(sperre);
        EXPECT_FALSE(abgelaufen) << "the click waited for the other thread's sync";
        freigegeben = true;
    }
    signal.notify_all();
    link.join();

    const QByteArray erwartet = (Aktion(2, 2) + QStringLiteral("\r\n") + Aktion(3, 3) + QStringLiteral("\r\n")).toUtf8();
    EXPECT_EQ(Lies(ausstehend.Pfad()), erwartet);
    EXPECT_EQ(ausstehend.Anzahl(), 2U);
    // The next rewrite keeps the click's line too, and a new store reads both.
    ASSERT_TRUE(ausstehend.ErsteErledigt());
    EXPECT_EQ(Lies(ausstehend.Pfad()), (Aktion(3, 3) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(TAusstehendeAktionen(ordner.path() + QLatin1Char('/')).Erste(), Aktion(3, 3));
}

} // namespace
