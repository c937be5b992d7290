// Real instances of the program on loopback, each a driver process with its own program folder:
// the data owner's state download and pushes as a protocol-level client sees them, and owner
// and client processes mirroring one tournament.

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

#include "net/multiuserprotokoll.h"
#include "net/multiusertestclient.h"
#include "relais.h"
#include "support/fadenuhr.h"
#include "treiberprozess.h"

namespace {

using mehrplatz::IstOK;
using mehrplatz::TTreiberProzess;
using mehrplatz::Wert;

// The lines of aZeilen of discipline aDiszi and type aTyp (fields 1 and 2 of a line).
QStringList ZeilenVom(const QStringList& aZeilen, int aDiszi, int aTyp)
{
    QStringList treffer;
    for (const QString& zeile : aZeilen) {
        const QStringList felder = zeile.split(QStringLiteral("###"));
        if (felder.size() > 2 && felder[1].toInt() == aDiszi && felder[2].toInt() == aTyp)
            treffer << zeile;
    }
    return treffer;
}

// The match events of a journal below aOrdner (its backup folder): started, called and finished
// with the winner, each once per line, in order. A client's journal holds them as it applied the
// owner's lines, with its own times and numbers.
QStringList Spielereignisse(const QString& aOrdner)
{
    QStringList ereignisse;
    QDirIterator journale(aOrdner + QStringLiteral("/backup"), {QStringLiteral("Status_*.sav")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (journale.hasNext()) {
        QFile datei(journale.next());
        if (!datei.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& roh : datei.readAll().split('\n')) {
            const QStringList f = QString::fromUtf8(roh).trimmed().split(QStringLiteral("###"));
            if (f.size() < 6 || f[1] != QLatin1String("0"))
                continue;
            const int typ = f[2].toInt();
            if (typ == 0 || typ == 2)
                ereignisse << QStringLiteral("%1:%2").arg(typ).arg(f[4]);
            else if (typ == 1)
                ereignisse << QStringLiteral("1:%1:%2:%3").arg(f[4], f[5], f[6]);
        }
    }
    return ereignisse;
}

// The client's multi-user log (every file of its run).
QByteArray MultiuserLog(const QString& aOrdner)
{
    QByteArray log;
    const QDir ordner(aOrdner + QStringLiteral("/log"));
    for (const QString& datei : ordner.entryList({QStringLiteral("Quib_MU_*")}, QDir::Files)) {
        QFile f(ordner.filePath(datei));
        if (f.open(QIODevice::ReadOnly))
            log += f.readAll();
    }
    return log;
}

// The owner's steps that play "OD"'s preliminaries as one Swiss round on every table, its
// results in, the preliminaries ready to end.
QStringList EineSchweizerRunde()
{
    return {QStringLiteral("schweizer_starten"), QStringLiteral("maxrunden 0 1"), QStringLiteral("runde_spielen 7")};
}

class MehrplatzTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FOrdner.isValid()); }
    // A failed case shows how the link went on each PC: the end of every multi-user log and of
    // the program's own log (where a rebuild's failure stands).
    void TearDown() override
    {
        if (HasFailure())
            mehrplatz::ZeigeLogs(FOrdner.path(), std::cerr);
    }

    QString Ordner(const QString& aName) const { return FOrdner.filePath(aName); }

    // The owner's multi-user log as written so far.
    QByteArray BesitzerMuLog() const
    {
        QByteArray log;
        const QDir ordner(Ordner(QStringLiteral("besitzer/log")));
        for (const QString& datei : ordner.entryList({QStringLiteral("Quib_MU_*")}, QDir::Files))
            log += Lies(ordner.filePath(datei));
        return log;
    }

    // The data owner on a free port, its tournament set up.
    void StarteBesitzer()
    {
        FServerPort = mehrplatz::FreierPort();
        ASSERT_NE(FServerPort, 0);
        const QString fehler = FBesitzer.Starte({QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort});
        ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    }

    // A client in its own folder (aName) on a free port; waits until it shows the tournament
    // unless aWarten is false.
    // aTaktMs: the client's tick (0: the program's 30 s).
    std::unique_ptr<TTreiberProzess> StarteClient(const QString& aName, bool aWarten = true,
                                                  const QString& aSprache = QStringLiteral("de"), int aTaktMs = 0)
    {
        auto client = std::make_unique<TTreiberProzess>();
        mehrplatz::TTreiberStart start{QStringLiteral("client"), Ordner(aName), FServerPort, mehrplatz::FreierPort()};
        start.Sprache = aSprache;
        start.TaktMs = aTaktMs;
        const QString fehler = client->Starte(start);
        EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        if (aWarten) {
            EXPECT_EQ(Wert(client->WarteAufTurnier(), QStringLiteral("turnier")), 1);
        }
        return client;
    }

    // Until aClient shows the running matches aLaufend, in the owner's order (or the wait ends).
    static void WarteAufLaufende(TTreiberProzess& aClient, const QStringList& aLaufend)
    {
        aClient.WarteBis(QStringLiteral("laufend"), [&aLaufend](const QString& a) {
            return a.mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts) == aLaufend;
        });
    }

    // The tournament file as each side builds it now, until both are equal (or 20 s passed),
    // without the attributes that match aOhne. The id counters are part of it: a client holds
    // the owner's, whenever it joined. A table's position is where its row stands in the
    // overview: the same on every PC.
    ::testing::AssertionResult GleicherZustand(TTreiberProzess& aClient, const QString& aOhne = {})
    {
        QByteArray besitzer;
        QByteArray client;
        for (int versuch = 0; versuch < 100; ++versuch) {
            const QString a = Ordner(QStringLiteral("zustand_besitzer.xml"));
            const QString b = Ordner(QStringLiteral("zustand_client.xml"));
            if (!IstOK(FBesitzer.Befehl(QStringLiteral("zustand ") + a)) || !IstOK(aClient.Befehl(QStringLiteral("zustand ") + b)))
                return ::testing::AssertionFailure() << "no state file";
            besitzer = Lies(a);
            client = Lies(b);
            if (!aOhne.isEmpty()) {
                const QRegularExpression ohne(QStringLiteral(" (%1)=\"[^\"]*\"").arg(aOhne));
                besitzer = QString::fromUtf8(besitzer).remove(ohne).toUtf8();
                client = QString::fromUtf8(client).remove(ohne).toUtf8();
            }
            if (!besitzer.isEmpty() && besitzer == client)
                return ::testing::AssertionSuccess();
            QThread::msleep(200);
        }
        return ::testing::AssertionFailure() << "the state files differ:\n" << ErsterUnterschied(besitzer, client);
    }

    // The whole tournament as each side holds it (rounds, matches, results, standings, placings,
    // re-calls, the overview's table rows and panels), until both are equal or 10 s passed;
    // without what matches the pattern aOhne.
    ::testing::AssertionResult GleichesAbbild(TTreiberProzess& aClient, const QString& aOhne = {})
    {
        QByteArray besitzer;
        QByteArray client;
        const auto ohne = [&aOhne](const QByteArray& aText) {
            return aOhne.isEmpty() ? aText : QString::fromUtf8(aText).remove(QRegularExpression(aOhne)).toUtf8();
        };
        for (int versuch = 0; versuch < 50; ++versuch) {
            besitzer = ohne(Abbild(FBesitzer, QStringLiteral("abbild_besitzer.txt")));
            client = ohne(Abbild(aClient, QStringLiteral("abbild_client.txt")));
            if (!besitzer.isEmpty() && besitzer == client)
                return ::testing::AssertionSuccess();
            QThread::msleep(200);
        }
        return ::testing::AssertionFailure() << "the tournaments differ:\n" << ErsterUnterschied(besitzer, client);
    }

    // The client's journal (in its folder aClient) holds every match event of the owner's, in
    // the owner's order, until it does or 5 s passed.
    ::testing::AssertionResult GleichesJournal(const QString& aClient)
    {
        QStringList besitzer;
        QStringList client;
        for (int versuch = 0; versuch < 50; ++versuch) {
            besitzer = Spielereignisse(Ordner(QStringLiteral("besitzer")));
            client = Spielereignisse(Ordner(aClient));
            qsizetype gefunden = 0;
            for (const QString& ereignis : client) {
                if (gefunden < besitzer.size() && ereignis == besitzer.at(gefunden))
                    ++gefunden;
            }
            if (gefunden == besitzer.size())
                return ::testing::AssertionSuccess();
            QThread::msleep(100);
        }
        return ::testing::AssertionFailure() << "the client's journal lacks events:\n  owner:  "
                                             << besitzer.join(QLatin1Char(' ')).toStdString()
                                             << "\n  client: " << client.join(QLatin1Char(' ')).toStdString();
    }

    // The tournament file the client in its folder aClient keeps is the owner's saved file, byte
    // for byte, until it is or 5 s passed: a client keeps no picture of the tables of the moment
    // it loaded the state, nor anything of its own.
    ::testing::AssertionResult GleicheTurnierdatei(const QString& aClient)
    {
        const QString name = QDir(Ordner(QStringLiteral("besitzer/backup"))).entryList({QStringLiteral("*.xml")}, QDir::Files).value(0);
        if (name.isEmpty())
            return ::testing::AssertionFailure() << "the owner saved no tournament file";
        QByteArray besitzer;
        QByteArray client;
        for (int versuch = 0; versuch < 50; ++versuch) {
            besitzer = Lies(Ordner(QStringLiteral("besitzer/backup/")) + name);
            client = Lies(Ordner(aClient + QStringLiteral("/client/")) + name);
            if (!besitzer.isEmpty() && besitzer == client)
                return ::testing::AssertionSuccess();
            QThread::msleep(100);
        }
        return ::testing::AssertionFailure() << "the saved tournament files differ:\n" << ErsterUnterschied(besitzer, client);
    }

    // aClient started as aStart and showing the tournament, then "OD" started on the owner; the
    // matches the client shows running (empty when a step failed).
    QStringList ClientUndSchweizerRunde(TTreiberProzess& aClient, const mehrplatz::TTreiberStart& aStart)
    {
        const QString fehler = aClient.Starte(aStart);
        if (!fehler.isEmpty() || Wert(aClient.WarteAufTurnier(), QStringLiteral("turnier")) != 1
            || !IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten")))) {
            ADD_FAILURE() << "client or start failed: " << fehler.toStdString();
            return {};
        }
        aClient.WarteBis(QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("spiele")) == 8; });
        return aClient.LaufendeSpiele();
    }

    QByteArray Abbild(TTreiberProzess& aProzess, const QString& aName)
    {
        const QString datei = Ordner(aName);
        return IstOK(aProzess.Befehl(QStringLiteral("abbild ") + datei)) ? Lies(datei) : QByteArray();
    }

    static QByteArray Lies(const QString& aDatei)
    {
        QFile datei(aDatei);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }

    // The first line where two files differ, for the failure message.
    static std::string ErsterUnterschied(const QByteArray& aA, const QByteArray& aB)
    {
        const QList<QByteArray> a = aA.split('\n');
        const QList<QByteArray> b = aB.split('\n');
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const QByteArray x = a.value(i);
            const QByteArray y = b.value(i);
            if (x == y)
                continue;
            qsizetype ab = 0;
            while (ab < x.size() && ab < y.size() && x[ab] == y[ab])
                ++ab;
            ab = std::max<qsizetype>(0, ab - 80);
            return "line " + std::to_string(i + 1) + ":\n  owner:  ..." + x.mid(ab, 300).toStdString() +
                   "\n  client: ..." + y.mid(ab, 300).toStdString();
        }
        return {};
    }

    QTemporaryDir FOrdner;
    quint16 FServerPort = 0;
    TTreiberProzess FBesitzer;
};

// A protocol-level client registers with the owner's process, downloads the tournament and gets
// every line of a start and a played round in order.
TEST_F(MehrplatzTest, BesitzerLiefertZustandUndSchicktJedeZeile)
{
    StarteBesitzer();
    const QString info = FBesitzer.Befehl(QStringLiteral("info"));
    EXPECT_EQ(Wert(info, QStringLiteral("disziplinen")), 2) << info.toStdString();
    EXPECT_EQ(Wert(info, QStringLiteral("teams")), 24);
    EXPECT_EQ(Wert(info, QStringLiteral("tabs")), 2);

    multiusertest::TTestClient client(5000);
    const auto registriert = client.Registriere(FServerPort);
    ASSERT_TRUE(registriert.has_value()) << registriert.error().toStdString();
    const auto dateien = client.LadeZustand(FServerPort);
    ASSERT_TRUE(dateien.has_value()) << dateien.error().toStdString();
    ASSERT_FALSE(dateien->empty());
    EXPECT_EQ(dateien->front().Block, MuBlockTurnierdatei);
    EXPECT_TRUE(dateien->front().Name.endsWith(QLatin1String(".xml")));
    EXPECT_TRUE(dateien->front().Inhalt.contains("Mehrplatz-Cup"));

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    const QStringList ids = FBesitzer.LaufendeSpiele();
    ASSERT_EQ(ids.size(), 8) << ids.join(QLatin1Char(' ')).toStdString();
    const QString gespielt = FBesitzer.Befehl(QStringLiteral("runde_spielen 7"));
    ASSERT_EQ(gespielt, QStringLiteral("OK 8"));

    // Every match of round 1 finished reaches the client as its line, in the owner's order.
    const auto endzeilen = [&client] { return ZeilenVom(client.Zeilen(), 0, 1); };
    for (int i = 0; i < 100 && endzeilen().size() < 8; ++i)
        QThread::msleep(50);
    const QStringList ende = endzeilen();
    ASSERT_EQ(ende.size(), 8);
    EXPECT_EQ(ZeilenVom(client.Zeilen(), 0, 60).size(), 1);
    for (const QString& id : ids) {
        const QString stand = FBesitzer.Befehl(QStringLiteral("spiel ") + id);
        EXPECT_EQ(Wert(stand, QStringLiteral("beendet")), 1) << id.toStdString();
    }
}

// A client registers, downloads and rebuilds the owner's tournament with its discipline tabs; a
// Swiss start and a seeded round played on the owner leave the client's state file equal to
// the owner's.
TEST_F(MehrplatzTest, ClientBautAufUndFolgtEinerSchweizerRunde)
{
    StarteBesitzer();
    auto client = StarteClient(QStringLiteral("client"));
    const QString info = client->Befehl(QStringLiteral("info"));
    EXPECT_EQ(Wert(info, QStringLiteral("disziplinen")), 2) << info.toStdString();
    EXPECT_EQ(Wert(info, QStringLiteral("teams")), 24);
    EXPECT_EQ(Wert(info, QStringLiteral("tische")), 8);
    EXPECT_EQ(Wert(info, QStringLiteral("tabs")), 2);
    EXPECT_TRUE(client->Befehl(QStringLiteral("status")).startsWith(QLatin1String("OK Quib-Client 0 verbunden mit 127.0.0.1:")));
    EXPECT_TRUE(GleicherZustand(*client));
    EXPECT_TRUE(GleichesAbbild(*client));

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    const QString gestartet = client->WarteBis(QStringLiteral("info"), [](const QString& a) {
        return Wert(a, QStringLiteral("spiele")) == 8 && Wert(a, QStringLiteral("runde")) == 1;
    });
    EXPECT_EQ(Wert(gestartet, QStringLiteral("spiele")), 8) << gestartet.toStdString();
    ASSERT_EQ(FBesitzer.Befehl(QStringLiteral("runde_spielen 7")), QStringLiteral("OK 8"));
    EXPECT_TRUE(GleicherZustand(*client));
    EXPECT_TRUE(GleichesAbbild(*client));
    // With QUIB_SCREENSHOTS naming a folder, the client's window as a picture in it.
    if (const QString ordner = qEnvironmentVariable("QUIB_SCREENSHOTS"); !ordner.isEmpty())
        client->Befehl(QStringLiteral("bild ") + QDir(ordner).filePath(QStringLiteral("mehrplatz_client.png")));
}

// A winner clicked on one client goes to the owner, which replays it and pushes it back to every
// client; the other client runs in English.
TEST_F(MehrplatzTest, SiegerklickEinesClientsGehtZumBesitzerUndZuAllenZurueck)
{
    StarteBesitzer();
    auto eins = StarteClient(QStringLiteral("eins"));
    auto zwei = StarteClient(QStringLiteral("zwei"), true, QStringLiteral("en"));
    EXPECT_TRUE(zwei->Befehl(QStringLiteral("status")).startsWith(QLatin1String("OK Quib client 1 connected to 127.0.0.1:")));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    for (TTreiberProzess* client : {eins.get(), zwei.get()})
        client->WarteBis(QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("spiele")) == 8; });
    const QStringList ids = FBesitzer.LaufendeSpiele();
    ASSERT_FALSE(ids.isEmpty());
    const QString id = ids.front();

    ASSERT_TRUE(IstOK(eins->Befehl(QStringLiteral("sieger %1 2").arg(id))));
    for (TTreiberProzess* p : {&FBesitzer, eins.get(), zwei.get()}) {
        const QString stand = p->WarteBis(QStringLiteral("spiel ") + id,
                                          [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
        EXPECT_EQ(Wert(stand, QStringLiteral("beendet")), 1) << p->Start().Rolle.toStdString() << " " << stand.toStdString();
        EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), 2) << stand.toStdString();
    }
    EXPECT_TRUE(GleicherZustand(*zwei));
    EXPECT_TRUE(GleichesAbbild(*zwei));
    EXPECT_TRUE(GleichesAbbild(*eins));
}

// Where the play mode has draws, a draw a client enters by its panel's draw link is taken by the
// owner and reaches every PC (in a mode without draws the owner refuses it, see below).
TEST_F(MehrplatzTest, UnentschiedenEinesClientsGiltWoDerModusEsErlaubt)
{
    StarteBesitzer();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten 0"))));
    auto client = StarteClient(QStringLiteral("client"));
    const QStringList ids = FBesitzer.LaufendeSpiele();
    ASSERT_FALSE(ids.isEmpty());
    const QString id = ids.front();
    client->WarteBis(QStringLiteral("laufend"), [&id](const QString& a) { return a.split(QLatin1Char(' ')).contains(id); });

    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("ergebnis_oeffnen ") + id)));
    const QString stand = FBesitzer.WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
    EXPECT_EQ(Wert(stand, QStringLiteral("beendet")), 1) << stand.toStdString();
    EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), 0) << stand.toStdString();
    EXPECT_TRUE(GleichesAbbild(*client));
}

// A discipline started as a single knock-out on the owner reaches the client as its bracket.
TEST_F(MehrplatzTest, KOStartErreichtDenClientMitSeinemBaum)
{
    StarteBesitzer();
    auto client = StarteClient(QStringLiteral("client"));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ko_starten"))));
    const QString besitzer = FBesitzer.Befehl(QStringLiteral("info"));
    ASSERT_EQ(Wert(besitzer, QStringLiteral("ko")), 1) << besitzer.toStdString();
    const QString info = client->WarteBis(QStringLiteral("info"), [&besitzer](const QString& a) {
        return Wert(a, QStringLiteral("ko")) == 1 && Wert(a, QStringLiteral("spiele")) == Wert(besitzer, QStringLiteral("spiele"));
    });
    EXPECT_EQ(Wert(info, QStringLiteral("ko")), 1) << info.toStdString();
    EXPECT_EQ(Wert(info, QStringLiteral("spiele")), Wert(besitzer, QStringLiteral("spiele"))) << info.toStdString();
    EXPECT_TRUE(GleicherZustand(*client));
    EXPECT_TRUE(GleichesAbbild(*client));
}

// Threads that keep one processor core busy for at most aMs (fewer when ended before): a PC whose
// cores are taken by other work.
class TKernLast
{
public:
    TKernLast(int aKern, int aThreads, int aMs)
    {
        const QDeadlineTimer frist(aMs);
        for (int i = 0; i < aThreads; ++i) {
            FThreads.emplace_back([this, aKern, frist] {
                cpu_set_t kerne;
                CPU_ZERO(&kerne);
                CPU_SET(aKern, &kerne);
                (void)::pthread_setaffinity_np(::pthread_self(), sizeof kerne, &kerne);
                volatile quint64 zaehler = 0;
                while (!FStop && !frist.hasExpired()) {
                    for (int j = 0; j < 100000; ++j)
                        zaehler = zaehler + 1;
                }
            });
        }
    }
    ~TKernLast() { Ende(); }
    TKernLast(const TKernLast&) = delete;
    TKernLast& operator=(const TKernLast&) = delete;
    void Ende()
    {
        FStop = true;
        for (std::thread& t : FThreads) {
            if (t.joinable())
                t.join();
        }
    }

private:
    std::atomic<bool> FStop{false};
    std::vector<std::thread> FThreads;
};

// The last processor core this process may run on.
int LetzterKern()
{
    cpu_set_t kerne;
    CPU_ZERO(&kerne);
    if (::sched_getaffinity(0, sizeof kerne, &kerne) != 0)
        return 0;
    int letzter = 0;
    for (int kern = 0; kern < CPU_SETSIZE; ++kern) {
        if (CPU_ISSET(kern, &kerne))
            letzter = kern;
    }
    return letzter;
}

// A knock-out started on the owner while a client, its core taken by busy threads, downloads the
// state: the download's request waits (the state then holds the bracket and the lines of its
// started matches) or the owner's answer waits (the state lacks them) until the snapshot and the
// lines have been pushed; they reach the client on connection threads that the load holds up.
// Every time the client ends with the owner's tournament. Each round has a new owner and client;
// QUIB_MEHRPLATZ_RUNDEN sets how many (for a long run by hand).
TEST_F(MehrplatzTest, KOStartWaehrendDerClientLaedtUnterLast)
{
    const int runden = std::max(1, qEnvironmentVariableIsSet("QUIB_MEHRPLATZ_RUNDEN")
                                       ? qEnvironmentVariableIntValue("QUIB_MEHRPLATZ_RUNDEN")
                                       : 4);
    const int kern = LetzterKern();
    for (int runde = 0; runde < runden && !HasFailure(); ++runde) {
        const bool anfrageHalten = runde % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(runde + 1) + (anfrageHalten ? ", request held" : ", answer held"));
        FServerPort = mehrplatz::FreierPort();
        ASSERT_TRUE(
            FBesitzer.Starte({QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer%1").arg(runde)), FServerPort}).isEmpty());
        mehrplatz::TRelais relais(mehrplatz::FreierPort(), FServerPort);
        ASSERT_NE(relais.Port(), 0);
        relais.HalteDownload(anfrageHalten);
        TKernLast last(kern, 2, 60000);
        TTreiberProzess client;
        mehrplatz::TTreiberStart start{QStringLiteral("client"), Ordner(QStringLiteral("client%1").arg(runde)), relais.Port(),
                                       mehrplatz::FreierPort()};
        start.Kern = kern;
        ASSERT_TRUE(client.Starte(start).isEmpty());
        QDeadlineTimer frist(30000);
        while (!relais.DownloadGehalten() && !frist.hasExpired())
            QThread::msleep(5);
        ASSERT_TRUE(relais.DownloadGehalten());
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ko_starten"))));
        // Once the owner has pushed all of it (bounded: the held download must not time out).
        FBesitzer.WarteBis(QStringLiteral("clients"), [](const QString& a) { return a == QLatin1String("OK 0:1:0"); }, 1200);
        relais.DownloadFreigeben();
        const QString besitzer = FBesitzer.Befehl(QStringLiteral("info"));
        const QString info = client.WarteBis(QStringLiteral("info"), [&besitzer](const QString& a) {
            return Wert(a, QStringLiteral("ko")) == 1 && Wert(a, QStringLiteral("spiele")) == Wert(besitzer, QStringLiteral("spiele"));
        });
        last.Ende();
        EXPECT_EQ(Wert(info, QStringLiteral("spiele")), Wert(besitzer, QStringLiteral("spiele"))) << info.toStdString();
        EXPECT_TRUE(GleichesAbbild(client));
        EXPECT_TRUE(GleicherZustand(client));
        client.Beende();
        FBesitzer.Beende();
    }
}

// A client that connects after a knock-out start and a first result rebuilds the discipline
// from its snapshot with the owner's standings, seeding and placings.
TEST_F(MehrplatzTest, ClientNachKOStartBautDenBaumMitDenPlatzierungenAuf)
{
    StarteBesitzer();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ko_starten"))));
    const QStringList ids = FBesitzer.LaufendeSpiele();
    ASSERT_FALSE(ids.isEmpty());
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 2").arg(ids.front()))));
    auto client = StarteClient(QStringLiteral("client"));
    EXPECT_TRUE(GleichesAbbild(*client));
}

// Teams equal on every key of the Swiss standings, the random value included, stand in the same
// order on the owner and on a client that joins after the round, whose standings never saw the
// order in which the results came in; the bracket started from them places the teams that did
// not qualify on the client as on the owner.
TEST_F(MehrplatzTest, GleichstandBisZumZufallswertStehtAufJedemPcGleich)
{
    StarteBesitzer();
    for (const QString& schritt : QStringList{QStringLiteral("zufallswerte 0 0.5")} + EineSchweizerRunde())
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(schritt))) << schritt.toStdString();
    auto client = StarteClient(QStringLiteral("client"));
    EXPECT_TRUE(GleichesAbbild(*client));

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("endrunde_starten 8 8"))));
    const QStringList laufend = FBesitzer.LaufendeSpiele();
    ASSERT_FALSE(laufend.isEmpty());
    WarteAufLaufende(*client, laufend);
    EXPECT_TRUE(GleichesAbbild(*client));
}

// How the owner starts the knock-out the client is pushed, and when: ms after the client showed
// the loaded tournament.
struct TKOStartFall {
    const char* Name;
    // The owner's steps before the client connects.
    QStringList Vorher;
    // The owner's start of the bracket.
    const char* Start;
    int VerzugMs;
};

class KOStartNachDemLaden : public MehrplatzTest, public ::testing::WithParamInterface<TKOStartFall>
{
};

// A knock-out the owner starts while a client shows the loaded tournament reaches the client's
// overview at once: the called matches stand in the rows where the owner's stand (the tables'
// places, shown rows and panels are part of the comparison), and a director at the client can
// click each of them, which the owner takes.
TEST_P(KOStartNachDemLaden, UebersichtZeigtDieSpieleWieBeimBesitzerUndSieSindKlickbar)
{
    const TKOStartFall& fall = GetParam();
    StarteBesitzer();
    for (const QString& schritt : fall.Vorher)
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(schritt))) << schritt.toStdString();
    auto client = StarteClient(QStringLiteral("client"));
    QThread::msleep(static_cast<unsigned long>(fall.VerzugMs));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QString::fromLatin1(fall.Start))));
    const QString besitzer = FBesitzer.Befehl(QStringLiteral("info"));
    ASSERT_EQ(Wert(besitzer, QStringLiteral("ko")), 1) << besitzer.toStdString();
    const QStringList laufend = FBesitzer.LaufendeSpiele();
    ASSERT_FALSE(laufend.isEmpty());
    WarteAufLaufende(*client, laufend);
    EXPECT_TRUE(GleichesAbbild(*client));
    EXPECT_TRUE(GleicherZustand(*client));

    for (const QString& id : laufend) {
        const QString klick = client->Befehl(QStringLiteral("aufrufen ") + id);
        EXPECT_TRUE(IstOK(klick)) << id.toStdString() << ": " << klick.toStdString();
        if (!IstOK(klick))
            continue;
        const QString stand = FBesitzer.WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) {
            return Wert(a, QStringLiteral("aufgerufen")) == 1;
        });
        EXPECT_EQ(Wert(stand, QStringLiteral("aufgerufen")), 1) << id.toStdString() << ": " << stand.toStdString();
    }
    EXPECT_TRUE(GleichesAbbild(*client));
}

std::vector<TKOStartFall> KOStartFaelle()
{
    // "OD" plays its one Swiss round on every table; its end starts a bracket of its best 8
    // on every table but table 8, whose row leaves the overview.
    const QStringList vorrunde = EineSchweizerRunde();
    // A bracket built from the preliminaries' standings: its teams stand at the place of the
    // round they enter, on the client as on the owner; with 6 teams the best two enter the
    // second round through a bye.
    const struct {
        const char* Name;
        QStringList Vorher;
        const char* Start;
    } arten[] = {{"SingleKO", {}, "ko_starten"},
                 {"DoppelKO", {}, "ko_starten doppel"},
                 {"KONachVorrunde", vorrunde, "endrunde_starten 8 8"},
                 {"DoppelKONachVorrunde", vorrunde, "endrunde_starten 8 8 doppel"},
                 {"KOMitFreilosNachVorrunde", vorrunde, "endrunde_starten 6 8"},
                 {"DoppelKOMitFreilosNachVorrunde", vorrunde, "endrunde_starten 6 8 doppel"}};
    std::vector<TKOStartFall> faelle;
    for (const auto& art : arten) {
        for (const int verzug : {0, 300, 1000, 3000})
            faelle.push_back({art.Name, art.Vorher, art.Start, verzug});
    }
    return faelle;
}

INSTANTIATE_TEST_SUITE_P(Mehrplatz, KOStartNachDemLaden, ::testing::ValuesIn(KOStartFaelle()),
                         [](const ::testing::TestParamInfo<TKOStartFall>& aInfo) {
                             return std::string(aInfo.param.Name) + "_" + std::to_string(aInfo.param.VerzugMs) + "ms";
                         });

// A table taken off (and given back to) a running discipline in the owner's table dialog: each
// change reaches the client as a line, and the client's overview shows the same rows at the same
// places as the owner's.
struct TTischFall {
    const char* Name;
    const char* Szenario;
    const char* Start;
    // The owner's table dialog: control panel slot, its button, the column and the table.
    const char* Umschalten;
};

class TischzuordnungImLauf : public MehrplatzTest, public ::testing::WithParamInterface<TTischFall>
{
};

TEST_P(TischzuordnungImLauf, ClientZeigtDieTischzeilenWieDerBesitzer)
{
    const TTischFall& fall = GetParam();
    FServerPort = mehrplatz::FreierPort();
    mehrplatz::TTreiberStart start{QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort};
    start.Szenario = QString::fromLatin1(fall.Szenario);
    ASSERT_TRUE(FBesitzer.Starte(start).isEmpty());
    auto client = StarteClient(QStringLiteral("client"));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QString::fromLatin1(fall.Start))));
    const QStringList laufend = FBesitzer.LaufendeSpiele();
    ASSERT_FALSE(laufend.isEmpty());
    WarteAufLaufende(*client, laufend);
    ASSERT_TRUE(GleichesAbbild(*client));
    // Off, then on again.
    for (const char* schritt : {"ab", "zu"}) {
        const QString antwort = FBesitzer.Befehl(QStringLiteral("tisch_umschalten ") + QString::fromLatin1(fall.Umschalten));
        ASSERT_TRUE(IstOK(antwort)) << schritt << ": " << antwort.toStdString();
        EXPECT_TRUE(GleichesAbbild(*client)) << schritt;
    }
}

INSTANTIATE_TEST_SUITE_P(Mehrplatz, TischzuordnungImLauf,
                         ::testing::Values(TTischFall{"Schweizer", "wenige", "schweizer_starten", "0 BtnTische2 Vorr 5"},
                                           TTischFall{"SingleKO", "turnier", "ko_starten", "1 BtnTischeProfiKO Profi 6"},
                                           TTischFall{"DoppelKO", "turnier", "ko_starten doppel", "1 BtnTischeProfiKO Profi 6"}),
                         [](const ::testing::TestParamInfo<TTischFall>& aInfo) { return std::string(aInfo.param.Name); });

// A client restarted in the same folder downloads and rebuilds afresh and follows on.
TEST_F(MehrplatzTest, NeugestarteterClientBautNeuAuf)
{
    StarteBesitzer();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    {
        auto client = StarteClient(QStringLiteral("client"));
        client->Beende();
    }
    ASSERT_EQ(FBesitzer.Befehl(QStringLiteral("runde_spielen 3")), QStringLiteral("OK 8"));
    auto client = StarteClient(QStringLiteral("client"));
    EXPECT_TRUE(GleicherZustand(*client));
    EXPECT_TRUE(GleichesAbbild(*client));
    EXPECT_TRUE(GleicheTurnierdatei(QStringLiteral("client")));
}

// The preliminaries of "OD" ended and its bracket started on the owner, which dropped the round
// it had prepared next: a client that was there all along, one that joins now and the first one
// started again each hold the owner's tournament file, the id counters included.
class ZaehlerNachDerVorrunde : public MehrplatzTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ZaehlerNachDerVorrunde, ClientsHabenDieZaehlerDesBesitzers)
{
    StarteBesitzer();
    auto dabei = StarteClient(QStringLiteral("dabei"));
    for (const QString& schritt : EineSchweizerRunde() + QStringList{QString::fromLatin1(GetParam())})
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(schritt))) << schritt.toStdString();
    const QString ko = dabei->WarteBis(QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("ko")) == 1; });
    ASSERT_EQ(Wert(ko, QStringLiteral("ko")), 1) << ko.toStdString();
    EXPECT_TRUE(GleicherZustand(*dabei)) << "client there all along";

    auto neu = StarteClient(QStringLiteral("neu"));
    EXPECT_TRUE(GleicherZustand(*neu)) << "client joined after the start of the bracket";
    EXPECT_TRUE(GleichesAbbild(*neu));

    dabei->Beende();
    dabei = StarteClient(QStringLiteral("dabei"));
    EXPECT_TRUE(GleicherZustand(*dabei)) << "client started again";
    EXPECT_TRUE(GleichesAbbild(*dabei));
}

INSTANTIATE_TEST_SUITE_P(Mehrplatz, ZaehlerNachDerVorrunde,
                         ::testing::Values("endrunde_starten 8 8", "endrunde_starten 6 8 doppel"),
                         [](const ::testing::TestParamInfo<const char*>& aInfo) {
                             return std::string(aInfo.index == 0 ? "KO" : "DoppelKOMitFreilos");
                         });

// A day of play with clients that come and go: one there from the start, others joining after
// the owner saved its tournament file in the middle of the Swiss rounds (a setting changed),
// one there when a table is added, one started again, one joining after the bracket began.
// Every one ends with the owner's tournament file, the id counters included, whatever it read
// its state from.
TEST_F(MehrplatzTest, KommendeUndGehendeClientsHabenDieZaehlerDesBesitzers)
{
    StarteBesitzer();
    std::vector<std::unique_ptr<TTreiberProzess>> clients;
    clients.push_back(StarteClient(QStringLiteral("frueh")));
    for (const char* schritt : {"schweizer_starten", "maxrunden 0 3", "runde_spielen 1", "ergebniseingabe 0 0", "runde_spielen 2"})
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(QString::fromLatin1(schritt)))) << schritt;
    clients.push_back(StarteClient(QStringLiteral("runde3")));
    const QStringList laufend = FBesitzer.LaufendeSpiele();
    ASSERT_FALSE(laufend.isEmpty());
    ASSERT_TRUE(IstOK(clients.back()->Befehl(QStringLiteral("sieger %1 1").arg(laufend.front()))));
    FBesitzer.WarteBis(QStringLiteral("spiel ") + laufend.front(), [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("tisch_neu 0 BtnTische2"))));
    clients.front()->Beende();
    clients.front() = StarteClient(QStringLiteral("frueh"));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("runde_spielen 3"))));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("endrunde_starten 8 8"))));
    clients.push_back(StarteClient(QStringLiteral("endrunde")));
    for (auto& client : clients) {
        EXPECT_TRUE(GleicherZustand(*client)) << client->Start().Ordner.toStdString();
        EXPECT_TRUE(GleichesAbbild(*client)) << client->Start().Ordner.toStdString();
    }
}

// The owner unreachable at the client's start, then restarted under the client: the client
// registers at its next tick once the owner is there, and after the restart it notices that the
// owner no longer knows it, registers again, downloads and rebuilds. The client ticks every
// 1.5 s instead of 30 s: what counts is that the next tick does it, not how long a tick is.
TEST_F(MehrplatzTest, ClientUeberstehtFehlendenUndNeugestartetenBesitzer)
{
    FServerPort = mehrplatz::FreierPort();
    auto client = StarteClient(QStringLiteral("client"), false, QStringLiteral("de"), 1500);
    EXPECT_EQ(Wert(client->Befehl(QStringLiteral("info")), QStringLiteral("turnier")), 0);
    EXPECT_TRUE(client->WarteBis(QStringLiteral("status"), [](const QString& a) {
        return a.startsWith(QLatin1String("OK Keine Verbindung"));
    }).startsWith(QLatin1String("OK Keine Verbindung")));

    ASSERT_TRUE(FBesitzer.Starte({QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort}).isEmpty());
    EXPECT_EQ(Wert(client->WarteAufTurnier(45000), QStringLiteral("turnier")), 1);

    FBesitzer.Beende();
    ASSERT_TRUE(FBesitzer.Starte({QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort}).isEmpty());
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    const QString info = client->WarteBis(
        QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("spiele")) == 8; }, 80000);
    EXPECT_EQ(Wert(info, QStringLiteral("spiele")), 8) << info.toStdString();
    EXPECT_TRUE(GleicherZustand(*client));
    EXPECT_TRUE(GleichesAbbild(*client));
}

// A winner clicked while the owner is gone stays pending, and the status line says so.
TEST_F(MehrplatzTest, AktionOhneBesitzerBleibtAusstehend)
{
    StarteBesitzer();
    auto client = StarteClient(QStringLiteral("client"));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    client->WarteBis(QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("spiele")) == 8; });
    const QStringList ids = client->LaufendeSpiele();
    ASSERT_FALSE(ids.isEmpty());
    FBesitzer.Abbrechen();

    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 1").arg(ids.front()))));
    const QString status = client->WarteBis(QStringLiteral("status"), [](const QString& a) {
        return a.contains(QLatin1String("warten auf das Quib-Hauptprogramm"));
    });
    EXPECT_TRUE(status.contains(QLatin1String("Aktion(en) warten auf das Quib-Hauptprogramm"))) << status.toStdString();
    // The client's own view waits for the owner's answer.
    EXPECT_EQ(Wert(client->Befehl(QStringLiteral("spiel ") + ids.front()), QStringLiteral("beendet")), 0);
}

// The owner vanishes (a crash or a pulled cable): with a tick of 1 s the client shows the loss
// within a few seconds, not after minutes. A winner clicked meanwhile waits in the client folder;
// it survives the client's restart and reaches the owner once it is back.
TEST_F(MehrplatzTest, VerloreneVerbindungZeigtSichUndAusstehendesUeberlebtDenNeustart)
{
    FServerPort = mehrplatz::FreierPort();
    mehrplatz::TTreiberStart besitzer{QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort};
    besitzer.TaktMs = 1000;
    ASSERT_TRUE(FBesitzer.Starte(besitzer).isEmpty());
    mehrplatz::TTreiberStart start{QStringLiteral("client"), Ordner(QStringLiteral("client")), FServerPort, mehrplatz::FreierPort()};
    start.TaktMs = 1000;
    auto client = std::make_unique<TTreiberProzess>();
    ASSERT_TRUE(client->Starte(start).isEmpty());
    ASSERT_EQ(Wert(client->WarteAufTurnier(), QStringLiteral("turnier")), 1);
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    client->WarteBis(QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("spiele")) == 8; });
    EXPECT_TRUE(client->Befehl(QStringLiteral("status")).startsWith(QLatin1String("OK Quib-Client")));
    const QStringList ids = client->LaufendeSpiele();
    ASSERT_FALSE(ids.isEmpty());

    FBesitzer.Abbrechen();
    TFadenUhr uhr;
    const auto verloren = [](const QString& a) { return a.startsWith(QLatin1String("OK Keine Verbindung")); };
    EXPECT_TRUE(verloren(client->WarteBis(QStringLiteral("status"), verloren, 8000)));
    EXPECT_LT(uhr.elapsed(), 8000);

    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 1").arg(ids.front()))));
    const auto wartet = [](const QString& a) { return a.contains(QLatin1String("Aktion(en) warten")); };
    EXPECT_TRUE(wartet(client->WarteBis(QStringLiteral("status"), wartet, 5000)));
    client->Abbrechen();
    EXPECT_TRUE(Lies(Ordner(QStringLiteral("client/client/AusstehendeAktionen.txt"))).contains("###DBT0###"));

    // The client starts again without its owner: the action is still pending.
    client = std::make_unique<TTreiberProzess>();
    ASSERT_TRUE(client->Starte(start).isEmpty());
    EXPECT_TRUE(wartet(client->WarteBis(QStringLiteral("status"), wartet, 5000)));
}

// The match ids in the " beendet=" list of each round line of an image.
QStringList BeendeteSpiele(const QByteArray& aAbbild)
{
    QStringList ids;
    for (const QByteArray& zeile : aAbbild.split('\n')) {
        if (!zeile.startsWith(" runde ") && !zeile.startsWith(" ko "))
            continue;
        const qsizetype ab = zeile.indexOf("beendet=");
        ids << QString::fromUtf8(zeile.mid(ab + 8)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return ids;
}

// The lines of type 1 (match finished) for match aID.
QStringList EndzeilenVon(const QStringList& aZeilen, int aDiszi, const QString& aID)
{
    QStringList treffer;
    for (const QString& zeile : ZeilenVom(aZeilen, aDiszi, 1)) {
        if (zeile.split(QStringLiteral("###")).value(4) == aID)
            treffer << zeile;
    }
    return treffer;
}

// A result entered on a client while the director's result dialog for the same match is open on
// the owner: the client's result stands, the director is told at which PC it was entered (in the
// owner's language), and the match is finished once (one entry in its round, one line to the
// clients). Paths: the match panel's result link, the bracket's double-click on a running
// knock-out match.
struct TDialogFall {
    bool KO;
    const char* Sprache;
    // What the director is told about the client's PC.
    const char* Gemeldet;
};

void PrintTo(const TDialogFall& aFall, std::ostream* aAus)
{
    *aAus << (aFall.KO ? "KO " : "Spielpanel ") << aFall.Sprache;
}

class ErgebnisWaehrendDesDialogs : public MehrplatzTest, public ::testing::WithParamInterface<TDialogFall>
{
};

TEST_P(ErgebnisWaehrendDesDialogs, ErgebnisDesClientsGiltUndDasSpielEndetEinmal)
{
    const bool ko = GetParam().KO;
    const int diszi = ko ? 1 : 0;
    FServerPort = mehrplatz::FreierPort();
    mehrplatz::TTreiberStart start{QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort};
    start.Sprache = QString::fromLatin1(GetParam().Sprache);
    ASSERT_TRUE(FBesitzer.Starte(start).isEmpty());
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebniseingabe %1 1").arg(diszi))));
    // The knock-out client follows the start as it is pushed (and enters by its winner links);
    // the Swiss client downloads the started discipline with its set-by-set entry.
    std::unique_ptr<TTreiberProzess> client;
    if (ko)
        client = StarteClient(QStringLiteral("client"));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(ko ? QStringLiteral("ko_starten") : QStringLiteral("schweizer_starten"))));
    if (!ko)
        client = StarteClient(QStringLiteral("client"));
    multiusertest::TTestClient beobachter(5000);
    ASSERT_TRUE(beobachter.Registriere(FServerPort).has_value());
    const QStringList ids = FBesitzer.LaufendeSpiele();
    ASSERT_GE(ids.size(), 2);
    const QString id = ids.front();
    client->WarteBis(QStringLiteral("laufend"), [&id](const QString& a) { return a.split(QLatin1Char(' ')).contains(id); });

    // The director opens the result dialog; meanwhile the client's user enters a win of team 2.
    ASSERT_TRUE(IstOK(FBesitzer.Befehl((ko ? QStringLiteral("ko_doppelklick ") : QStringLiteral("ergebnis_oeffnen ")) + id)));
    client->WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) { return Wert(a, QStringLiteral("aufgerufen")) == 1; });
    if (ko) {
        ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 2").arg(id))));
    } else {
        ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("ergebnis_oeffnen ") + id)));
        ASSERT_TRUE(IstOK(client->WarteBis(QStringLiteral("dialog_ok 2"), IstOK)));
    }
    const QString fertig = FBesitzer.WarteBis(QStringLiteral("spiel ") + id,
                                              [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
    ASSERT_EQ(Wert(fertig, QStringLiteral("gewinner")), 2) << fertig.toStdString();

    // The director confirms a win of team 1 afterwards.
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("dialog_ok 1"))));
    const QString stand = FBesitzer.Befehl(QStringLiteral("spiel ") + id);
    EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), 2) << stand.toStdString();
    const QString meldungen = FBesitzer.Befehl(QStringLiteral("meldungen"));
    EXPECT_TRUE(meldungen.contains(QString::fromUtf8(GetParam().Gemeldet))) << meldungen.toStdString();
    EXPECT_EQ(BeendeteSpiele(Abbild(FBesitzer, QStringLiteral("abbild.txt"))).count(id), 1);

    // A later result's line follows any second line of the first match.
    const QString weiter = ids.at(1);
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 1").arg(weiter))));
    for (int i = 0; i < 100 && EndzeilenVon(beobachter.Zeilen(), diszi, weiter).isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_EQ(EndzeilenVon(beobachter.Zeilen(), diszi, weiter).size(), 1);
    EXPECT_EQ(EndzeilenVon(beobachter.Zeilen(), diszi, id).size(), 1) << beobachter.Zeilen().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(GleichesAbbild(*client));
}

INSTANTIATE_TEST_SUITE_P(Mehrplatz, ErgebnisWaehrendDesDialogs,
                         ::testing::Values(TDialogFall{false, "de", "inzwischen am Platz „Client 0 (IP 127.0.0.1)“ eingegeben"},
                                           TDialogFall{true, "fr", "saisi entre-temps au poste « Client 0 (IP 127.0.0.1) »"}),
                         [](const ::testing::TestParamInfo<TDialogFall>& aInfo) {
                             return aInfo.param.KO ? std::string("KOSchnelleingabe") : std::string("Spielpanel");
                         });

// The ids of aIDs without those of aOhne.
QStringList Ohne(QStringList aIDs, const QStringList& aOhne)
{
    for (const QString& id : aOhne)
        aIDs.removeAll(id);
    return aIDs;
}

// How often aText occurs in the messages and questions aProzess showed its user.
qsizetype Gemeldet(TTreiberProzess& aProzess, const QString& aText)
{
    return aProzess.Befehl(QStringLiteral("meldungen")).count(aText);
}

class MehrplatzWenige : public MehrplatzTest
{
protected:
    // The owner with the scenario "wenige" (a Swiss discipline of 4 teams) on a free port.
    void StarteBesitzerWenige()
    {
        FServerPort = mehrplatz::FreierPort();
        mehrplatz::TTreiberStart start{QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort};
        start.Szenario = QStringLiteral("wenige");
        const QString fehler = FBesitzer.Starte(start);
        ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    }

    // The owner with "wenige": Swiss rounds 1 and 2 played beside the knock-out's first matches
    // (Ko), a client connected, the first match of round 3 (Runde3) finished by the director.
    struct TDritteRunde {
        QStringList Ko;
        QStringList Runde3;
        std::unique_ptr<TTreiberProzess> Client;
    };
    void BisZumLetztenSpielDerDrittenRunde(TDritteRunde& aStand)
    {
        ASSERT_NO_FATAL_FAILURE(StarteBesitzerWenige());
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
        const QStringList runde1 = FBesitzer.LaufendeSpiele();
        ASSERT_EQ(runde1.size(), 2);
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("maxrunden 0 5"))));
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ko_starten"))));
        aStand.Ko = Ohne(FBesitzer.LaufendeSpiele(), runde1);
        ASSERT_EQ(aStand.Ko.size(), 4);
        aStand.Client = StarteClient(QStringLiteral("client"));
        ASSERT_EQ(FBesitzer.Befehl(QStringLiteral("runde_spielen 1")), QStringLiteral("OK 2"));
        ASSERT_EQ(FBesitzer.Befehl(QStringLiteral("runde_spielen 2")), QStringLiteral("OK 2"));
        ASSERT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("info")), QStringLiteral("runde")), 3);
        aStand.Runde3 = Ohne(FBesitzer.LaufendeSpiele(), aStand.Ko);
        ASSERT_EQ(aStand.Runde3.size(), 2);
        ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 1").arg(aStand.Runde3[0]))));
    }
};

// The question whether the fourth Swiss round of 4 teams (allowed 5 rounds) may repeat meetings
// is open on the owner while a client's knock-out result arrives. The result is taken at once; the round being drawn is not
// taken for over (its matches are still to come), so no further round is drawn from it; after
// the director's yes the round is drawn once, he was asked once, and every PC holds the same.
TEST_F(MehrplatzWenige, ErgebnisWaehrendDerWiederholungsfrageBeendetDieAusloseRundeNicht)
{
    TDritteRunde dritte;
    ASSERT_NO_FATAL_FAILURE(BisZumLetztenSpielDerDrittenRunde(dritte));
    const QStringList& ko = dritte.Ko;
    const QStringList& runde3 = dritte.Runde3;
    auto& client = dritte.Client;
    const QString id = ko.front();
    client->WarteBis(QStringLiteral("laufend"), [&id](const QString& a) { return a.split(QLatin1Char(' ')).contains(id); });

    // The last result of round 3 leads to the draw of round 4 and its question, held open.
    const QString frage = QStringLiteral("keine Auslosung ohne Wiederholungsbegegnung");
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("rueckfrage_halten ") + frage)));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("spaeter ergebnis %1 1").arg(runde3[1]))));
    const QString offen = FBesitzer.WarteBis(QStringLiteral("rueckfrage"), [](const QString& a) { return Wert(a, QStringLiteral("offen")) == 1; });
    ASSERT_EQ(Wert(offen, QStringLiteral("offen")), 1) << offen.toStdString();
    EXPECT_TRUE(offen.contains(QLatin1String("Runde 4"))) << offen.toStdString();

    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 2").arg(id))));
    const QString stand = FBesitzer.WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
    EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), 2) << stand.toStdString();
    const QString waehrend = FBesitzer.Befehl(QStringLiteral("info"));
    EXPECT_EQ(Wert(waehrend, QStringLiteral("runde")), 4) << waehrend.toStdString();
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("rueckfrage")), QStringLiteral("offen")), 1);

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("rueckfrage_antworten ja"))));
    const QString danach = FBesitzer.WarteBis(QStringLiteral("rueckfrage"), [](const QString& a) { return Wert(a, QStringLiteral("offen")) == 0; });
    EXPECT_EQ(Wert(danach, QStringLiteral("offen")), 0);
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("info")), QStringLiteral("runde")), 4);
    const QStringList runde4 = Ohne(FBesitzer.LaufendeSpiele(), ko);
    EXPECT_EQ(runde4.size(), 2) << runde4.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Gemeldet(FBesitzer, frage), 1);
    const QByteArray abbild = Abbild(FBesitzer, QStringLiteral("abbild.txt"));
    EXPECT_EQ(abbild.count("\n runde 4 "), 1) << abbild.toStdString();
    EXPECT_FALSE(abbild.contains("\n runde 5 ")) << abbild.toStdString();
    EXPECT_TRUE(GleichesAbbild(*client));
}

// A client's result ends Swiss round 3 and the owner's replay of it asks whether round 4 may
// repeat meetings. While that question is open, the same client's knock-out result arrives: it
// waits on the owner and is applied after the director's answer, never inside the first replay.
TEST_F(MehrplatzWenige, EineClientzeileLaeuftNichtInDerRueckfrageEinerAnderen)
{
    TDritteRunde dritte;
    ASSERT_NO_FATAL_FAILURE(BisZumLetztenSpielDerDrittenRunde(dritte));
    const QString letztes = dritte.Runde3[1];
    const QString id = dritte.Ko.front();
    TTreiberProzess& client = *dritte.Client;
    client.WarteBis(QStringLiteral("laufend"), [&](const QString& a) {
        const QStringList laufend = a.split(QLatin1Char(' '));
        return laufend.contains(id) && laufend.contains(letztes) && !laufend.contains(dritte.Runde3[0]);
    });

    // The client's last result of round 3: the owner's replay draws round 4 and asks, held open.
    const QString frage = QStringLiteral("keine Auslosung ohne Wiederholungsbegegnung");
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("rueckfrage_halten ") + frage)));
    ASSERT_TRUE(IstOK(client.Befehl(QStringLiteral("sieger %1 1").arg(letztes))));
    const QString offen = FBesitzer.WarteBis(QStringLiteral("rueckfrage"), [](const QString& a) { return Wert(a, QStringLiteral("offen")) == 1; });
    ASSERT_EQ(Wert(offen, QStringLiteral("offen")), 1) << offen.toStdString();

    // The next line arrives meanwhile: the owner confirms its receipt (the director is busy),
    // but applies nothing while the first replay waits for the answer.
    ASSERT_TRUE(IstOK(client.Befehl(QStringLiteral("sieger %1 2").arg(id))));
    const auto bestaetigt = [this] {
        return BesitzerMuLog().contains("die Aktion wird noch geprüft und als empfangen bestätigt");
    };
    const auto beendet = [&] { return Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + id), QStringLiteral("beendet")); };
    for (int i = 0; i < 300 && !bestaetigt() && beendet() == 0; ++i)
        QThread::msleep(50);
    EXPECT_EQ(beendet(), 0);
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("rueckfrage")), QStringLiteral("offen")), 1);

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("rueckfrage_antworten ja"))));
    const QString stand = FBesitzer.WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
    EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), 2) << stand.toStdString();
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + letztes), QStringLiteral("gewinner")), 1);
    EXPECT_EQ(Gemeldet(FBesitzer, frage), 1);
    const QStringList runde4 = Ohne(FBesitzer.LaufendeSpiele(), dritte.Ko);
    EXPECT_EQ(runde4.size(), 2) << runde4.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(GleichesAbbild(client));
}

// The director's result dialog is open for the last match of a Swiss round while a client enters
// that match: the client's result ends the round and the next one is drawn at once. The
// director's "OK" afterwards is not taken (he is told), the match is finished once and the next
// round exists once, the same on every PC.
TEST_F(MehrplatzWenige, ClientergebnisBeendetDieRundeWaehrendDesDialogs)
{
    StarteBesitzerWenige();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebniseingabe 0 1"))));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    auto client = StarteClient(QStringLiteral("client"));
    const QStringList runde1 = FBesitzer.LaufendeSpiele();
    ASSERT_EQ(runde1.size(), 2);
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 1").arg(runde1[0]))));
    const QString id = runde1[1];
    client->WarteBis(QStringLiteral("spiel ") + runde1[0], [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis_oeffnen ") + id)));
    client->WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) { return Wert(a, QStringLiteral("aufgerufen")) == 1; });
    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("ergebnis_oeffnen ") + id)));
    ASSERT_TRUE(IstOK(client->WarteBis(QStringLiteral("dialog_ok 2"), IstOK)));
    const QString neu = FBesitzer.WarteBis(QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("runde")) == 2; });
    ASSERT_EQ(Wert(neu, QStringLiteral("runde")), 2) << neu.toStdString();

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("dialog_ok 1"))));
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + id), QStringLiteral("gewinner")), 2);
    EXPECT_EQ(Gemeldet(FBesitzer, QStringLiteral("inzwischen am Platz „Client 0 (IP 127.0.0.1)“ eingegeben")), 1);
    const QByteArray abbild = Abbild(FBesitzer, QStringLiteral("abbild.txt"));
    EXPECT_EQ(BeendeteSpiele(abbild).count(id), 1);
    EXPECT_EQ(abbild.count("\n runde 2 "), 1) << abbild.toStdString();
    EXPECT_FALSE(abbild.contains("\n runde 3 ")) << abbild.toStdString();
    EXPECT_EQ(FBesitzer.LaufendeSpiele().size(), 2);
    EXPECT_TRUE(GleichesAbbild(*client));
}

// The tables the owner's table snapshot lists under a discipline (the match that ran there when
// it was written) and that the owner holds free now, by id.
QStringList FreieTischeMitDisziplinImSnapshot(const QString& aBackup, const QByteArray& aAbbild)
{
    QStringList tische;
    QDirIterator dateien(aBackup, {QStringLiteral("*_Tische_*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (dateien.hasNext()) {
        QFile datei(dateien.next());
        if (!datei.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpression eintrag(QStringLiteral("<Tisch TischID=\"(\\d+)\"[^>]* DisziplinID=\"\\d+\""));
        for (auto treffer = eintrag.globalMatch(QString::fromUtf8(datei.readAll())); treffer.hasNext();) {
            const QString id = treffer.next().captured(1);
            const QRegularExpression frei(QStringLiteral("\ntisch %1 nr=\\d+ belegt=0 spiel=-1 disziplin=-1 ").arg(id));
            if (frei.match(QString::fromUtf8(aAbbild)).hasMatch())
                tische << id;
        }
    }
    return tische;
}

// The knock-out's start writes the table snapshot while round 1 runs on two tables; then one of
// those matches ends and "OD" saves its snapshot. A client that loads the state now has that
// table free under no discipline, as the owner has it: neither the snapshot's matches nor the
// journal's lines after it name the table again.
TEST_F(MehrplatzWenige, TischFreiSeitDemTischsnapshotGehoertBeimClientKeinerDisziplin)
{
    StarteBesitzerWenige();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    const QStringList runde1 = FBesitzer.LaufendeSpiele();
    ASSERT_EQ(runde1.size(), 2);
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ko_starten"))));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 1").arg(runde1[0]))));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("maxrunden 0 5"))));
    const QStringList frei = FreieTischeMitDisziplinImSnapshot(Ordner(QStringLiteral("besitzer/backup")),
                                                               Abbild(FBesitzer, QStringLiteral("abbild_besitzer.txt")));
    ASSERT_EQ(frei.size(), 1) << "the table snapshot lists no table under a discipline that is free now";

    auto client = StarteClient(QStringLiteral("client"));
    EXPECT_TRUE(GleichesAbbild(*client));
    EXPECT_TRUE(GleicherZustand(*client));
}

// The director changes a knock-out result while a client finishes its follow-up match: the
// change is refused with a message, both results stand as they were entered.
TEST_F(MehrplatzTest, KOErgebnisaenderungNachBeendetemFolgespielWirdAbgelehnt)
{
    StarteBesitzer();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebniseingabe 1 1"))));
    auto client = StarteClient(QStringLiteral("client"));
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ko_starten"))));
    const QStringList ids = FBesitzer.LaufendeSpiele();
    ASSERT_EQ(ids.size(), 4);
    const QString a = ids.front();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 1").arg(a))));
    const int folge = Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + a), QStringLiteral("folge"));
    ASSERT_GT(folge, 0);
    for (const QString& b : ids.mid(1)) {
        if (Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + b), QStringLiteral("folge")) == folge) {
            ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 1").arg(b))));
        }
    }
    const QString c = QString::number(folge);
    client->WarteBis(QStringLiteral("laufend"), [&c](const QString& x) { return x.split(QLatin1Char(' ')).contains(c); });

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ko_doppelklick ") + a)));
    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 1").arg(c))));
    FBesitzer.WarteBis(QStringLiteral("spiel ") + c, [](const QString& x) { return Wert(x, QStringLiteral("beendet")) == 1; });
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("dialog_ok 2"))));

    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + a), QStringLiteral("gewinner")), 1);
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + c), QStringLiteral("gewinner")), 1);
    EXPECT_TRUE(FBesitzer.Befehl(QStringLiteral("meldungen")).contains(QLatin1String("Folgespiel")));
    EXPECT_TRUE(GleichesAbbild(*client));
}

// A client that hung while the director finished a match enters another result for it: the
// owner refuses the line in its answer, the client's user is told, and the client loads the
// owner's state instead of keeping a winner the owner does not have.
TEST_F(MehrplatzTest, AbgewiesenesErgebnisErreichtDenClientUndErLaedtDenStand)
{
    FServerPort = mehrplatz::FreierPort();
    // Long ticks keep both sides from any contact of their own during the test: the owner never
    // pushes to a client it has set inactive, and the client sends no keep-alive that would make
    // the owner try again. The time-outs are 2 s.
    mehrplatz::TTreiberStart besitzer{QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort};
    besitzer.TaktMs = 30000;
    ASSERT_TRUE(FBesitzer.Starte(besitzer).isEmpty());
    auto client = StarteClient(QStringLiteral("client"), true, QStringLiteral("de"), 600000);
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    client->WarteBis(QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("spiele")) == 8; });
    const QStringList ids = client->LaufendeSpiele();
    ASSERT_FALSE(ids.isEmpty());
    const QString id = ids.front();
    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("aufrufen ") + id)));
    FBesitzer.WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) { return Wert(a, QStringLiteral("aufgerufen")) == 1; });

    // The client hangs; the owner's push of the director's result gives up after its time-out
    // and sets the client inactive. Only then does the client go on, without the result.
    client->Anhalten();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 1").arg(id))));
    const auto inaktiv = [](const QString& a) { return a.startsWith(QLatin1String("OK 0:0:")); };
    const QString clients = FBesitzer.WarteBis(QStringLiteral("clients"), inaktiv);
    client->Fortsetzen();
    ASSERT_TRUE(inaktiv(clients)) << clients.toStdString();
    ASSERT_EQ(Wert(client->Befehl(QStringLiteral("spiel ") + id), QStringLiteral("beendet")), 0);
    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 2").arg(id))));

    const auto gemeldet = [](const QString& a) { return a.contains(QStringLiteral("nicht übernommen")); };
    EXPECT_TRUE(gemeldet(client->WarteBis(QStringLiteral("meldungen"), gemeldet, 10000)));
    const QString stand = client->WarteBis(QStringLiteral("spiel ") + id,
                                           [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; }, 10000);
    EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), 1) << stand.toStdString();
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + id), QStringLiteral("gewinner")), 1);
    EXPECT_TRUE(GleichesAbbild(*client));
    // The client's journal holds the director's result too, which reached it only with the
    // state it loaded, and what follows.
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 2").arg(ids.at(1)))));
    client->WarteBis(QStringLiteral("spiel ") + ids.at(1), [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
    EXPECT_TRUE(GleichesJournal(QStringLiteral("client")));
    EXPECT_TRUE(GleicheTurnierdatei(QStringLiteral("client")));
}

// Lines no director could have entered are refused by the owner and change nothing anywhere: a
// winner outside 1 and 2, sets against the winner, a match that is not running, a re-call of a
// third team. A client's clock does not set the tournament's times.
TEST_F(MehrplatzTest, BesitzerPrueftClientzeilenUndStempeltSeineZeit)
{
    StarteBesitzer();
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    multiusertest::TTestClient client(5000);
    ASSERT_TRUE(client.Registriere(FServerPort).has_value());
    const QStringList ids = FBesitzer.LaufendeSpiele();
    ASSERT_FALSE(ids.isEmpty());
    const QString id = ids.front();
    const QString morgen = QDateTime::currentDateTime().addDays(1).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
    const auto zeile = [&morgen](const QString& aRest) { return morgen + QStringLiteral("###") + aRest + QStringLiteral("###x"); };
    const auto sende = [&](const QString& aZeile) {
        return client.SendeAktion(FServerPort, aZeile).value_or(MultiuserHeader{}).Code;
    };

    // The call with a clock a day ahead: the owner's time stands.
    ASSERT_EQ(sende(zeile(QStringLiteral("0###2###DBT0###%1###%2").arg(id, morgen))), MuEmpfangen);
    const QString aufgerufen = FBesitzer.WarteBis(QStringLiteral("spiel ") + id,
                                                  [](const QString& a) { return Wert(a, QStringLiteral("aufgerufen")) == 1; });
    const qint64 aufruf = aufgerufen.section(QStringLiteral("aufruf="), 1).toLongLong();
    EXPECT_LT(std::abs(aufruf - QDateTime::currentMSecsSinceEpoch()), 60000) << aufgerufen.toStdString();

    EXPECT_EQ(sende(zeile(QStringLiteral("0###1###DBT0###%1###7###1:0###%2").arg(id, morgen))), MuAktionAbgewiesen);
    EXPECT_EQ(sende(zeile(QStringLiteral("0###40###DBT0###%1###3###1###%2").arg(id, morgen))), MuAktionAbgewiesen);
    EXPECT_EQ(sende(zeile(QStringLiteral("0###40###DBT0###%1###1###7###%2").arg(id, morgen))), MuAktionAbgewiesen);
    EXPECT_EQ(sende(zeile(QStringLiteral("0###40###DBT0###%1###1###0###%2").arg(id, morgen))), MuAktionAbgewiesen);
    // Refused where the tournament is known, and answered so; nothing is applied or sent on.
    for (const QString& falsch : {QStringLiteral("0###1###DBT0###%1###1###0:1###%2").arg(id, morgen),
                                  QStringLiteral("0###1###DBT0###%1###0###1:1###%2").arg(id, morgen),
                                  QStringLiteral("0###1###DBT0###99999###1###1:0###%1").arg(morgen),
                                  QStringLiteral("5###1###DBT0###%1###1###1:0###%2").arg(id, morgen),
                                  QStringLiteral("0###1###DBT0###%1###2###0:1###%2").arg(ids.at(1), morgen)})
        EXPECT_EQ(sende(zeile(falsch)), MuAktionAbgewiesen) << falsch.toStdString();
    ASSERT_EQ(sende(zeile(QStringLiteral("0###1###DBT0###%1###2###0:1###%2").arg(id, morgen))), MuEmpfangen);

    for (int i = 0; i < 100 && EndzeilenVon(client.Zeilen(), 0, id).isEmpty(); ++i)
        QThread::msleep(50);
    const QStringList ende = ZeilenVom(client.Zeilen(), 0, 1);
    ASSERT_EQ(ende.size(), 1) << client.Zeilen().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ende.front().split(QStringLiteral("###")).value(5), QStringLiteral("2"));
    const QStringList aufruf2 = ZeilenVom(client.Zeilen(), 0, 2);
    ASSERT_FALSE(aufruf2.isEmpty());
    EXPECT_FALSE(aufruf2.front().contains(morgen.left(10))) << aufruf2.front().toStdString();
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + ids.at(1)), QStringLiteral("beendet")), 0);
    const QString stand = FBesitzer.Befehl(QStringLiteral("spiel ") + id);
    EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), 2) << stand.toStdString();
    EXPECT_TRUE(ZeilenVom(client.Zeilen(), 0, 40).isEmpty());
    // Each refusal is in the owner's multi-user log with the client that sent it.
    const auto abgewiesen = [this] { return BesitzerMuLog().count("Aktion von Client 0 (IP 127.0.0.1) abgewiesen"); };
    for (int i = 0; i < 100 && abgewiesen() < 9; ++i)
        QThread::msleep(50);
    EXPECT_EQ(abgewiesen(), 9);
    // Nothing refused went into the journal: a client that rebuilds from it now holds what the
    // owner holds.
    auto spaeter = StarteClient(QStringLiteral("spaeter"));
    EXPECT_TRUE(GleichesAbbild(*spaeter));
}

// The owner crashes in the middle of a Swiss round and the director restores it through the start
// screen and the restore dialog (the last state, or the newest entry under "Version auswählen").
// The client that was there registers again and a new one joins: both download the whole state,
// the discipline's snapshot with it, and hold the owner's tournament; then a result entered on
// the owner and one entered on a client reach every PC.
class NeugestarteterBesitzer : public MehrplatzTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(NeugestarteterBesitzer, ClientsHoltenDenGanzenStandUndSpielenWeiter)
{
    FServerPort = mehrplatz::FreierPort();
    ASSERT_TRUE(FBesitzer.Starte({QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort}).isEmpty());
    // The old client ticks every second, so it finds the restarted owner within a few seconds.
    auto alt = StarteClient(QStringLiteral("alt"), true, QStringLiteral("de"), 1000);
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    alt->WarteBis(QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("spiele")) == 8; });
    const QStringList ids = FBesitzer.LaufendeSpiele();
    ASSERT_EQ(ids.size(), 8);
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 1").arg(ids.at(0)))));
    ASSERT_TRUE(IstOK(alt->Befehl(QStringLiteral("sieger %1 2").arg(ids.at(1)))));
    ASSERT_EQ(Wert(FBesitzer.WarteBis(QStringLiteral("spiel ") + ids.at(1),
                                      [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; }),
                   QStringLiteral("beendet")),
              1);
    ASSERT_TRUE(GleichesAbbild(*alt));
    // The owner writes its journal on its status worker, after the match shows the result: the
    // crash comes once both results are on its disk (a busy disk may take a while; the limit
    // only guards against a hang).
    const auto beendete = [this] {
        return Spielereignisse(Ordner(QStringLiteral("besitzer"))).filter(QRegularExpression(QStringLiteral("^1:"))).size();
    };
    for (int i = 0; i < 600 && beendete() < 2; ++i)
        QThread::msleep(50);
    ASSERT_EQ(beendete(), 2);

    FBesitzer.Abbrechen();
    mehrplatz::TTreiberStart neu{QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort};
    neu.Szenario = GetParam() ? QStringLiteral("wiederherstellen-version") : QStringLiteral("wiederherstellen");
    const QString fehler = FBesitzer.Starte(neu);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_EQ(Wert(FBesitzer.Befehl(QStringLiteral("spiel ") + ids.at(1)), QStringLiteral("gewinner")), 2);
    auto hinzu = StarteClient(QStringLiteral("hinzu"));
    EXPECT_TRUE(GleichesAbbild(*hinzu));
    EXPECT_TRUE(GleicherZustand(*hinzu));
    EXPECT_TRUE(GleichesAbbild(*alt));

    // The rest of the round from both sides.
    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("ergebnis %1 2").arg(ids.at(2)))));
    ASSERT_TRUE(IstOK(hinzu->Befehl(QStringLiteral("sieger %1 1").arg(ids.at(3)))));
    for (TTreiberProzess* p : {&FBesitzer, alt.get(), hinzu.get()}) {
        for (const auto& [id, gewinner] : {std::pair{ids.at(2), 2}, std::pair{ids.at(3), 1}}) {
            const QString stand = p->WarteBis(QStringLiteral("spiel ") + id,
                                              [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; }, 15000);
            EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), gewinner) << p->Start().Ordner.toStdString() << " " << stand.toStdString();
        }
    }
    EXPECT_TRUE(GleichesAbbild(*alt));
    EXPECT_TRUE(GleichesAbbild(*hinzu));
    EXPECT_TRUE(GleicheTurnierdatei(QStringLiteral("alt")));
    EXPECT_TRUE(GleicheTurnierdatei(QStringLiteral("hinzu")));
}

INSTANTIATE_TEST_SUITE_P(Mehrplatz, NeugestarteterBesitzer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& aInfo) {
                             return aInfo.param ? std::string("VersionAuswaehlen") : std::string("LetzterStand");
                         });

// ---- A click in flight --------------------------------------------------------------------------

// Clicks while the owner does not answer (it hangs): each one is pending from the click on, also
// the ones behind the first, whose exchange is still waiting. The client is killed right after
// the clicks; restarted, it sends them all, and its journal and state agree with the owner's.
TEST_F(MehrplatzTest, KlicksVorDemSendenUeberstehenDenAbsturzDesClients)
{
    StarteBesitzer();
    const mehrplatz::TTreiberStart start{QStringLiteral("client"), Ordner(QStringLiteral("client")), FServerPort,
                                         mehrplatz::FreierPort()};
    auto client = std::make_unique<TTreiberProzess>();
    const QStringList ids = ClientUndSchweizerRunde(*client, start);
    ASSERT_EQ(ids.size(), 8);

    FBesitzer.Anhalten();
    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 1").arg(ids.at(0)))));
    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 2").arg(ids.at(1)))));
    client->Abbrechen();
    FBesitzer.Fortsetzen();
    const QByteArray ausstehend = Lies(Ordner(QStringLiteral("client/client/AusstehendeAktionen.txt")));
    for (const auto& [id, gewinner] : {std::pair{ids.at(0), 1}, std::pair{ids.at(1), 2}})
        EXPECT_TRUE(ausstehend.contains(QStringLiteral("###0###1###DBT0###%1###%2###").arg(id).arg(gewinner).toUtf8()))
            << id.toStdString() << ":\n" << ausstehend.toStdString();

    client = std::make_unique<TTreiberProzess>();
    ASSERT_TRUE(client->Starte(start).isEmpty());
    for (const auto& [id, gewinner] : {std::pair{ids.at(0), 1}, std::pair{ids.at(1), 2}}) {
        const QString stand = FBesitzer.WarteBis(QStringLiteral("spiel ") + id,
                                                 [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; }, 15000);
        EXPECT_EQ(Wert(stand, QStringLiteral("gewinner")), gewinner) << id.toStdString() << " " << stand.toStdString();
    }
    EXPECT_TRUE(GleichesAbbild(*client));
    EXPECT_TRUE(GleichesJournal(QStringLiteral("client")));
    EXPECT_TRUE(GleicheTurnierdatei(QStringLiteral("client")));
}

// The owner took a client's winner, but its answer never reached the client, which was killed
// then. Restarted, the client sends the line again: the owner answers it as taken (it has it),
// applies it no second time, and nobody is told of a refusal.
TEST_F(MehrplatzTest, NochmalsGesendeteZeileDieDerBesitzerHatGiltAlsAngenommen)
{
    StarteBesitzer();
    mehrplatz::TRelais relais(mehrplatz::FreierPort(), FServerPort);
    ASSERT_NE(relais.Port(), 0);
    const mehrplatz::TTreiberStart start{QStringLiteral("client"), Ordner(QStringLiteral("client")), relais.Port(),
                                         mehrplatz::FreierPort()};
    auto client = std::make_unique<TTreiberProzess>();
    const QStringList ids = ClientUndSchweizerRunde(*client, start);
    ASSERT_FALSE(ids.isEmpty());
    const QString id = ids.front();
    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("aufrufen ") + id)));
    FBesitzer.WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) { return Wert(a, QStringLiteral("aufgerufen")) == 1; });
    client->WarteBis(QStringLiteral("status"), [](const QString& a) { return !a.contains(QLatin1String("warten")); });

    relais.Scharf();
    ASSERT_TRUE(IstOK(client->Befehl(QStringLiteral("sieger %1 2").arg(id))));
    const QString genommen = FBesitzer.WarteBis(QStringLiteral("spiel ") + id,
                                                [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
    ASSERT_EQ(Wert(genommen, QStringLiteral("gewinner")), 2) << genommen.toStdString();
    ASSERT_TRUE(relais.Gehalten());
    // The owner's line reached the client's listener; only the answer to its own line did not.
    client->WarteBis(QStringLiteral("spiel ") + id, [](const QString& a) { return Wert(a, QStringLiteral("beendet")) == 1; });
    // The client writes the line to its journal on its status worker's thread, a moment after it
    // applied it; the kill comes once it is written. A line not yet written when a process dies
    // is lost to that PC's journal, the owner's as any client's.
    const QString ende = QStringLiteral("1:%1:").arg(id);
    QDeadlineTimer frist(10000);
    while (Spielereignisse(Ordner(QStringLiteral("client"))).filter(ende).isEmpty() && !frist.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(Spielereignisse(Ordner(QStringLiteral("client"))).filter(ende).size(), 1);
    client->Abbrechen();
    ASSERT_TRUE(Lies(Ordner(QStringLiteral("client/client/AusstehendeAktionen.txt"))).contains(QStringLiteral("###0###1###DBT0###%1###2###").arg(id).toUtf8()));

    client = std::make_unique<TTreiberProzess>();
    ASSERT_TRUE(client->Starte(start).isEmpty());
    ASSERT_EQ(Wert(client->WarteAufTurnier(), QStringLiteral("turnier")), 1);
    const auto erledigt = [](const QString& a) { return a.startsWith(QLatin1String("OK Quib-Client")) && !a.contains(QLatin1String("warten")); };
    const QString status = client->WarteBis(QStringLiteral("status"), erledigt, 15000);
    EXPECT_TRUE(erledigt(status)) << status.toStdString();
    EXPECT_FALSE(QFile::exists(Ordner(QStringLiteral("client/client/AusstehendeAktionen.txt"))));
    EXPECT_FALSE(MultiuserLog(Ordner(QStringLiteral("client"))).contains("Gesendete Aktion abgelehnt!"));
    EXPECT_FALSE(client->Befehl(QStringLiteral("meldungen")).contains(QLatin1String("nicht übernommen")));
    EXPECT_EQ(Spielereignisse(Ordner(QStringLiteral("besitzer"))).filter(QStringLiteral("1:%1:").arg(id)).size(), 1);
    EXPECT_TRUE(GleichesAbbild(*client));
    EXPECT_TRUE(GleichesJournal(QStringLiteral("client")));
    EXPECT_TRUE(GleicheTurnierdatei(QStringLiteral("client")));
}

} // namespace
