// The multi-user link of the data owner: the wire format against known bytes, and the server
// task against protocol-level clients on 127.0.0.1 (registration, state download, client lines,
// keep-alive, pushes with their per-client order and resends, silent and refusing peers, the
// checks of the peer's address), with an injected clock.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QElapsedTimer>

#include <future>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <mutex>

#include <gtest/gtest.h>

#include "engines/tdisziplin.h"
#include "model/logmitschnitt.h"
#include "model/multiuseradressen.h"
#include "model/ports/irueckfrageport.h"
#include "multiusertestclient.h"
#include "net/multiuserprotokoll.h"
#include "net/tmultiuserserver.h"
#include "net/tworkerverbund.h"
#include "model/teinstellungen.h"
#include "support/fadenuhr.h"
#include "workertestumgebung.h"

using namespace workertest;
using namespace multiusertest;

namespace {

QByteArray Hex(const char* aHex)
{
    return QByteArray::fromHex(aHex);
}

// ---- Wire format -------------------------------------------------------------------------------

TEST(MultiuserProtokoll, HeaderUndRegistrierungHabenDieFestenBytes)
{
    EXPECT_EQ(KodiereHeader({-1, MuBegruessung, -1}), Hex("ffffffff" "d0070000" "ffffffff"));
    EXPECT_EQ(KodiereHeader({3, MuServerAktion, 258}), Hex("03000000" "ec030000" "02010000"));
    EXPECT_EQ(DekodiereHeader(Hex("03000000ec03000002010000")), (MultiuserHeader{3, 1004, 258}));
    EXPECT_FALSE(DekodiereHeader(Hex("030000")).has_value());

    const TRegistrierungsdaten daten{QHostAddress(QStringLiteral("192.168.1.20")).toIPv4Address(), 1407};
    const QByteArray bytes = KodiereRegistrierung(daten);
    EXPECT_EQ(bytes, Hex("e9030000" "c0000000" "a8000000" "01000000" "14000000" "7f050000"));
    const auto gelesen = DekodiereRegistrierung(bytes);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(AdressText(gelesen->Adresse), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(gelesen->Port, 1407);
    // The first integer is not checked; an octet beyond a byte is.
    EXPECT_TRUE(DekodiereRegistrierung(Hex("00000000" "c0000000" "a8000000" "01000000" "14000000" "7f050000")));
    EXPECT_FALSE(DekodiereRegistrierung(Hex("e9030000" "c0010000" "a8000000" "01000000" "14000000" "7f050000")));
    EXPECT_FALSE(DekodiereRegistrierung(Hex("e9030000")));
}

TEST(MultiuserProtokoll, ZeilenUndDateiblocksReisenAlsUtf8MitCrLf)
{
    // A line of ASCII is byte for byte what older programs send.
    EXPECT_EQ(KodiereZeile(QStringLiteral("12.05.2022 10:00:00.000###0###1###DBT0###7###1###2:1###x")),
              QByteArray("12.05.2022 10:00:00.000###0###1###DBT0###7###1###2:1###x\r\n"));
    EXPECT_EQ(KodiereZeile(QStringLiteral("Jürgen Größ")), Hex("4ac3bc7267656e204772c3b6c39f0d0a"));
    EXPECT_EQ(DekodiereZeile(Hex("4ac3bc7267656e204772c3b6c39f0d0a")), QStringLiteral("Jürgen Größ"));
    EXPECT_EQ(KodiereZeile(QStringLiteral("a\r\nb")), QByteArray("a  b\r\n"));

    EXPECT_EQ(KodiereDateiblock(QStringLiteral("Ü30/0003_Ü30.xml"), QByteArray("abc")),
              QByteArray("\xc3\x9c" "30\\0003_\xc3\x9c" "30.xml\r\n") + Hex("00000003") + QByteArray("abc"));
    EXPECT_EQ(KodiereDateiblock(QStringLiteral("Status.sav"), {}), QByteArray("Status.sav\r\n") + Hex("00000000"));
    EXPECT_EQ(KodiereLaenge(258), Hex("00000102"));
    EXPECT_EQ(DekodiereLaenge(Hex("00000102")).value(), 258);
    EXPECT_EQ(DekodiereLaenge(Hex("04000000")).value(), MultiuserMaxDateigroesse);
    EXPECT_FALSE(DekodiereLaenge(Hex("04000001")));
    EXPECT_FALSE(DekodiereLaenge(Hex("ffffffff")));
    EXPECT_FALSE(DekodiereLaenge(Hex("7fffffff")));
}

TEST(MultiuserProtokoll, EmpfangeneNamenBleibenImClientordner)
{
    const struct {
        const char* Draht;
        const char* Erwartet; // nullptr: refused
    } faelle[] = {
        {"Turnier.xml", "Turnier.xml"}, {"Tische\\0004_Tische.xml", "Tische/0004_Tische.xml"},
        {"OD\\0003_OD.xml", "OD/0003_OD.xml"}, {"..\\x.xml", nullptr}, {"\\etc\\passwd", nullptr},
        {"C:\\x.xml", nullptr}, {"a\\b\\c.xml", nullptr}, {"OD\\", nullptr}, {"", nullptr}, {".\\x", nullptr},
    };
    for (const auto& fall : faelle) {
        const std::optional<QString> name = SichererDateiname(QString::fromUtf8(fall.Draht));
        if (fall.Erwartet)
            EXPECT_EQ(name.value_or(QStringLiteral("<abgewiesen>")), QString::fromUtf8(fall.Erwartet)) << fall.Draht;
        else
            EXPECT_FALSE(name.has_value()) << fall.Draht;
    }
}

TEST(MultiuserProtokoll, ClientsDuerfenNurIhreSpielereignisseSenden)
{
    const QString zeit = QStringLiteral("12.05.2022 10:00:00.000###");
    const struct {
        const char* Zeile;
        bool Erlaubt;
    } faelle[] = {
        {"0###1###DBT0###7###1###2:1###12.05.2022 10:00:00.000###x", true},
        {"0###2###DBT0###7###12.05.2022 10:00:00.000###x", true},
        {"0###6###DBT0###7###x", true},
        {"0###40###DBT0###7###1###1###12.05.2022 10:00:00.000###x", true},
        {"0###41###DBT0###7###12.05.2022 10:00:00.000###x", true},
        {"0###0###DBT0###7###2###12.05.2022 10:00:00.000###x", false},
        {"0###7###DBT0###7###1###2###1###1###0###0###x", false},
        {"0###8###DBT0###7###1###2:1###x", false},
        {"-1###35###DBT0###1###2###x", false},
        {"0###60###DBT0###5###-1###x", false},
        {"0###1###DBT17###7###1###2:1###12.05.2022 10:00:00.000###x", false},
        {"0###x###DBT0###7###x", false},
        {"0###1", false},
        // Values no panel sends: a winner outside 0 to 2, a re-call of a third team or beyond six.
        {"0###1###DBT0###7###7###2:1###12.05.2022 10:00:00.000###x", false},
        {"0###1###DBT0###7###-1###2:1###12.05.2022 10:00:00.000###x", false},
        {"0###1###DBT0###7###0###1:1###12.05.2022 10:00:00.000###x", true},
        {"0###40###DBT0###7###3###1###12.05.2022 10:00:00.000###x", false},
        {"0###40###DBT0###7###1###7###12.05.2022 10:00:00.000###x", false},
        {"0###40###DBT0###7###-1###2###12.05.2022 10:00:00.000###x", true},
        {"0###4###DBT0###x###x", false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(PruefeClientAktion(zeit + QString::fromUtf8(fall.Zeile)).isEmpty(), fall.Erlaubt) << fall.Zeile;
}

TEST(MultiuserProtokoll, EineDateiWirdBeimLesenGleichGeschriebenUndZuLangeAbgewiesen)
{
    // Through a real socket pair on loopback.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
    QTcpSocket sender;
    sender.connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
    ASSERT_TRUE(server.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> empfaenger(server.nextPendingConnection());
    ASSERT_TRUE(sender.waitForConnected(5000));
    TMultiuserVerbindung senden(sender, 2000);
    TMultiuserVerbindung empfangen(*empfaenger, 2000);

    const QByteArray inhalt(300000, 'x');
    ASSERT_TRUE(senden.Schreibe(KodiereLaenge(static_cast<qint32>(inhalt.size())) + inhalt));
    QBuffer ziel;
    ziel.open(QIODevice::WriteOnly);
    ASSERT_EQ(empfangen.LeseDatei(ziel).value_or(-1), inhalt.size());
    EXPECT_EQ(ziel.data(), inhalt);

    ASSERT_TRUE(senden.Schreibe(KodiereLaenge(1000) + QByteArray(10, 'y')));
    QBuffer klein;
    klein.open(QIODevice::WriteOnly);
    const auto zuGross = empfangen.LeseDatei(klein, 999);
    ASSERT_FALSE(zuGross);
    EXPECT_TRUE(zuGross.error().contains(QStringLiteral("zu groß")));
    EXPECT_TRUE(klein.data().isEmpty());

    // A peer that says nothing more: the read ends after the time-out.
    TMultiuserVerbindung kurz(*empfaenger, 100);
    EXPECT_FALSE(kurz.LeseHeader());
}

// ---- The server task -----------------------------------------------------------------------------

// Runs aF on another thread while this one serves its events (the server asks this thread for the
// state files).
template <class F>
auto Nebenher(F aF)
{
    auto zukunft = std::async(std::launch::async, std::move(aF));
    EXPECT_TRUE(WarteBis([&] { return zukunft.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return zukunft.get();
}

QString Zeile(int aNr)
{
    return QStringLiteral("12.05.2022 10:00:%1.000###0###2###DBT%2###%2###12.05.2022 10:00:00.000###Aufruf ü")
        .arg(aNr % 60, 2, 10, QLatin1Char('0'))
        .arg(aNr);
}

class MultiuserServerTest : public WorkerTest
{
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        SetzeMultiuserAdressen({QHostAddress(QHostAddress::LocalHost), 0, 0});
        fUhrzeit = QDateTime(QDate(2022, 5, 12), QTime(10, 0));
    }
    void TearDown() override
    {
        fServer.reset();
        SetzeMultiuserAdressen({});
        WorkerTest::TearDown();
    }

    TMultiuserServer& Server()
    {
        if (!fServer) {
            TMultiuserServerAnbindung anbindung;
            anbindung.Oberflaeche = &fOberflaeche;
            anbindung.Zustand = [this] { return MultiuserZustandsdateien(*fDaten); };
            anbindung.BackupVerz = [this] { return fDaten->Turnier() ? fDaten->Turnier()->BackupVerz() : QString(); };
            anbindung.ClientAktion = [this](const QString& aZeile, const QString&) {
                fReplays.append(aZeile);
                if (fReplay)
                    fReplay(aZeile);
            };
            anbindung.Uhr = [this] {
                const std::lock_guard sperre(fUhrSperre);
                return fUhrzeit;
            };
            anbindung.Monoton = [this] {
                const std::lock_guard sperre(fUhrSperre);
                return fMonotonMs;
            };
            anbindung.ZeitlimitMs = fZeitlimitMs;
            anbindung.ErsteNachrichtMs = fErsteNachrichtMs;
            anbindung.MaxClients = fMaxClients;
            anbindung.MaxUnbekannt = fMaxUnbekannt;
            anbindung.MaxAusstehend = fMaxAusstehend;
            anbindung.Log = getDefaultLogger();
            fServer = std::make_unique<TMultiuserServer>(QString(WorkerTaskMultiuser), std::move(anbindung));
            fServer->Initialize(0);
            EXPECT_NE(fServer->Port(), 0);
        }
        return *fServer;
    }
    quint16 Port() { return Server().Port(); }
    void Vorstellen(int aSekunden)
    {
        const std::lock_guard sperre(fUhrSperre);
        fUhrzeit = fUhrzeit.addSecs(aSekunden);
        fMonotonMs += aSekunden * 1000;
    }
    // A broadcast only queues: this waits until every sender is done.
    void Rundruf(const QString& aZeile)
    {
        Server().SendeServerAktion(aZeile);
        EXPECT_TRUE(Server().WarteAufSender(10000));
    }
    void Fertig() { EXPECT_TRUE(Server().WarteAufSender(10000)); }
    std::unique_ptr<TTestClient> Registrierter()
    {
        auto client = std::make_unique<TTestClient>();
        EXPECT_TRUE(client->Registriere(Port()));
        return client;
    }
    TMultiuserServer::TClientStand Stand(int aID)
    {
        const auto clients = Server().Clients();
        return clients.at(static_cast<size_t>(aID)).value_or(TMultiuserServer::TClientStand{});
    }

    QObject fOberflaeche;
    std::mutex fUhrSperre;
    QDateTime fUhrzeit;
    qint64 fMonotonMs = 1000000;
    // Only guards against a hang: a test whose subject is a time-out sets its own. Short limits
    // here would let a busy machine close an exchange the test expects to succeed.
    int fZeitlimitMs = 10000;
    int fErsteNachrichtMs = 10000;
    int fMaxClients = MultiuserStandardMaxClients;
    int fMaxUnbekannt = 64;
    int fMaxAusstehend = 1000;
    QStringList fReplays;
    // What a replay does beyond being recorded.
    std::function<void(const QString&)> fReplay;
    std::unique_ptr<TMultiuserServer> fServer;
};

TEST_F(MultiuserServerTest, RegistrierungVergibtIdsUndDieselbeAdresseBekommtIhreIdZurueck)
{
    TTestClient a;
    TTestClient b;
    // Made while a listens: once a's listener is gone, a new client could get its port.
    TTestClient c;
    const auto ida = a.Registriere(Port());
    ASSERT_TRUE(ida) << ida.error().toStdString();
    // The numbers start anywhere: they are the key of the registration.
    EXPECT_EQ(ida->ClientID, 0);
    EXPECT_EQ(ida->Code, MuRegistriert);
    EXPECT_GT(ida->Transaktionsnr, 0);
    EXPECT_EQ(b.Registriere(Port()).value_or(MultiuserHeader{}).ClientID, 1);
    const qint32 startB = b.Transaktionsnr();
    EXPECT_EQ(Stand(1).AktTransaktionsnr, startB);

    // Client 0 misses two lines, then registers again: same id, counter 1, nothing left waiting.
    a.StoppeLauscher();
    Rundruf(Zeile(1));
    Rundruf(Zeile(2));
    EXPECT_EQ(Stand(0).Ausstehend, 2);
    EXPECT_EQ(Stand(1).AktTransaktionsnr, startB + 2);
    EXPECT_EQ(a.Registriere(Port()).value_or(MultiuserHeader{}).ClientID, 0);
    EXPECT_EQ(Stand(0).Ausstehend, 0);
    EXPECT_TRUE(Stand(0).Aktiv);
    EXPECT_EQ(Stand(0).AktTransaktionsnr, a.Transaktionsnr());
    EXPECT_EQ(Server().Clients().size(), 2u);
    EXPECT_EQ(b.Zeilen(), (QStringList{Zeile(1), Zeile(2)}));

    // Deregistration empties the slot; a new registration appends one.
    ASSERT_TRUE(b.Abmelden(Port()));
    EXPECT_TRUE(WarteBis([&] { return !Server().Clients().at(1).has_value(); }));
    EXPECT_EQ(c.Registriere(Port()).value_or(MultiuserHeader{}).ClientID, 2);
}

TEST_F(MultiuserServerTest, AnfragenUnbekannterIdsOderFremderAdressenBleibenUnbeantwortet)
{
    TLogMitschnitt log;
    auto a = Registrierter();
    TTestClient fremd(300);
    // Never registered, and beyond the table.
    for (const qint32 id : {-1, 7}) {
        fremd.SetClientID(id);
        EXPECT_FALSE(fremd.KeepAlive(Port())) << id;
    }

    // One request from another peer of this machine (127.0.0.2): aAnfrage behind the greeting,
    // then the answer.
    const auto vonFremd = [&](const QByteArray& aAnfrage, int aZeitlimitMs) {
        QTcpSocket socket;
        EXPECT_TRUE(socket.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), Port());
        EXPECT_TRUE(socket.waitForConnected(2000));
        TMultiuserVerbindung v(socket, aZeitlimitMs);
        EXPECT_TRUE(v.ErwarteHeader(MuBegruessung));
        EXPECT_TRUE(v.Schreibe(aAnfrage));
        return v.LeseHeader();
    };
    // Client 0's id from there is refused, for every request.
    for (const qint32 code : {MuKeepAlive, MuClientAktion, MuTurnierstatusAnfrage, MuAbmelden})
        EXPECT_FALSE(vonFremd(KodiereHeader({0, code, 5}), 300)) << code;
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Anfrage für Client 0 von fremder Adresse 127.0.0.2 abgewiesen.")));
    ASSERT_TRUE(Server().Clients().at(0).has_value());
    EXPECT_EQ(Stand(0).AktTransaktionsnr, a->Transaktionsnr());

    // A registration from 127.0.0.2 that reports 127.0.0.1 and client 0's port: pushes go to the
    // peer it came from (nobody listens there), never to the reported address.
    const auto registriert = vonFremd(
        KodiereHeader({-1, MuRegistrieren, -1})
            + KodiereRegistrierung({QHostAddress(QHostAddress::LocalHost).toIPv4Address(), a->Port()}),
        2000);
    EXPECT_EQ(registriert.value_or(MultiuserHeader{}).ClientID, 1);
    EXPECT_EQ(registriert.value_or(MultiuserHeader{}).Code, MuRegistriert);
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Client meldet Adresse 127.0.0.1, registriert sich aber von 127.0.0.2")));
    Rundruf(Zeile(1));
    EXPECT_EQ(a->Zeilen(), QStringList{Zeile(1)});
    EXPECT_EQ(Stand(1).Adresse, QHostAddress(QStringLiteral("127.0.0.2")));
    EXPECT_FALSE(Stand(1).Aktiv);
}

TEST_F(MultiuserServerTest, ClientAktionenErreichenDieOberflaecheInDerReihenfolgeUndNurErlaubte)
{
    TLogMitschnitt log;
    auto a = Registrierter();
    auto b = Registrierter();
    const QString erlaubt1 = QStringLiteral("12.05.2022 10:00:00.000###0###1###DBT0###7###1###2:1###12.05.2022 10:00:00.000###Ü");
    const QString erlaubt2 = QStringLiteral("12.05.2022 10:00:01.000###0###40###DBT0###8###2###1###12.05.2022 10:00:01.000###x");
    const QString typ7 = QStringLiteral("12.05.2022 10:00:02.000###0###7###DBT0###9###1###2###1###1###0###0###x");
    const QString ohneDBT0 = QStringLiteral("12.05.2022 10:00:03.000###0###3###DBT5###7###x");

    EXPECT_EQ(a->SendeAktion(Port(), erlaubt1).value_or(MultiuserHeader{}),
              (MultiuserHeader{0, MuEmpfangen, a->Transaktionsnr() + 1}));
    // A refused line is answered as refused.
    EXPECT_EQ(b->SendeAktion(Port(), typ7).value_or(MultiuserHeader{}).Code, MuAktionAbgewiesen);
    EXPECT_EQ(b->SendeAktion(Port(), ohneDBT0).value_or(MultiuserHeader{}).Code, MuAktionAbgewiesen);
    EXPECT_TRUE(a->SendeAktion(Port(), erlaubt2));
    // Applied later, on this thread.
    EXPECT_TRUE(fReplays.isEmpty());
    EXPECT_TRUE(WarteBis([&] { return fReplays.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(fReplays, (QStringList{erlaubt1, erlaubt2}));
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Statustyp 7 wird von Clients nicht angenommen")));
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("statt DBT0")));
}

TEST_F(MultiuserServerTest, EinUnerreichbarerClientVerpasstNichtsUndBekommtAllesInDerReihenfolge)
{
    TLogMitschnitt log;
    auto a = Registrierter();
    auto b = Registrierter();
    auto c = Registrierter();
    b->StoppeLauscher();

    Rundruf(Zeile(1));
    EXPECT_EQ(a->Zeilen(), QStringList{Zeile(1)});
    EXPECT_EQ(c->Zeilen(), QStringList{Zeile(1)});
    EXPECT_FALSE(Stand(1).Aktiv);
    EXPECT_EQ(Stand(1).Ausstehend, 1);
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("Client 1 (IP 127.0.0.1) deaktiviert.")));

    // Inactive: queued without a try.
    Rundruf(Zeile(2));
    EXPECT_EQ(Stand(1).Ausstehend, 2);

    // A client action makes it active again but sends nothing; the next broadcast sends the
    // waiting lines first, then the new one.
    b->StarteLauscher();
    ASSERT_TRUE(b->SendeAktion(Port(), QStringLiteral("12.05.2022 10:00:00.000###0###3###DBT0###7###x")));
    EXPECT_TRUE(Stand(1).Aktiv);
    EXPECT_TRUE(b->Zeilen().isEmpty());
    Rundruf(Zeile(3));
    EXPECT_EQ(b->Zeilen(), (QStringList{Zeile(1), Zeile(2), Zeile(3)}));
    EXPECT_EQ(a->Zeilen(), (QStringList{Zeile(1), Zeile(2), Zeile(3)}));
    EXPECT_EQ(Stand(1).Ausstehend, 0);

    // The keep-alive sends what waits, in order; a second one finds nothing left.
    b->StoppeLauscher();
    for (int i = 4; i <= 8; ++i)
        Rundruf(Zeile(i));
    b->StarteLauscher();
    ASSERT_TRUE(b->KeepAlive(Port()));
    EXPECT_TRUE(WarteBis([&] { return b->Zeilen().size() == 8; }));
    QStringList alle;
    for (int i = 1; i <= 8; ++i)
        alle.append(Zeile(i));
    EXPECT_EQ(b->Zeilen(), alle);
    Fertig();
    EXPECT_EQ(Stand(1).Ausstehend, 0);
    ASSERT_TRUE(b->KeepAlive(Port()));
    EXPECT_EQ(b->Zeilen().size(), 8);
}

TEST_F(MultiuserServerTest, EinSchweigenderOderAbweisenderClientHaeltDieAnderenNichtAuf)
{
    // The push to a silent client has to end by its time-out here.
    fZeitlimitMs = 2000;
    auto a = Registrierter();
    auto b = Registrierter();
    auto c = Registrierter();

    // b takes the connection and never answers: the push ends after the time-out, b goes inactive.
    b->SetVerhalten(TTestClient::TVerhalten::Schweigt);
    TFadenUhr uhr;
    Rundruf(Zeile(1));
    EXPECT_LT(uhr.elapsed(), 5000);
    EXPECT_EQ(a->Zeilen(), QStringList{Zeile(1)});
    EXPECT_EQ(c->Zeilen(), QStringList{Zeile(1)});
    EXPECT_FALSE(Stand(1).Aktiv);
    EXPECT_EQ(Stand(1).Ausstehend, 1);

    // c answers with a wrong code: not delivered, still active, the line waits in its place.
    b->SetVerhalten(TTestClient::TVerhalten::Normal);
    c->SetVerhalten(TTestClient::TVerhalten::Abweisend);
    Rundruf(Zeile(2));
    EXPECT_TRUE(Stand(2).Aktiv);
    EXPECT_EQ(Stand(2).Ausstehend, 1);
    c->SetVerhalten(TTestClient::TVerhalten::Normal);
    Rundruf(Zeile(3));
    EXPECT_EQ(c->Zeilen(), (QStringList{Zeile(1), Zeile(2), Zeile(3)}));

    // The timer resends to active clients only.
    Server().Timer1();
    Fertig();
    EXPECT_EQ(Stand(1).Ausstehend, 3);
    ASSERT_TRUE(b->KeepAlive(Port()));
    EXPECT_TRUE(WarteBis([&] { return b->Zeilen().size() == 3; }));
    EXPECT_EQ(b->Zeilen(), (QStringList{Zeile(1), Zeile(2), Zeile(3)}));
}

TEST_F(MultiuserServerTest, DerTimerDeaktiviertNachDreiMinutenStilleUndSendetSonstWasWartet)
{
    TLogMitschnitt log;
    auto a = Registrierter();
    auto b = Registrierter();
    Vorstellen(100);
    ASSERT_TRUE(b->KeepAlive(Port()));
    Vorstellen(79); // a: 179 s, b: 79 s
    Server().Timer1();
    Fertig();
    EXPECT_TRUE(Stand(0).Aktiv);
    Vorstellen(2); // a: 181 s
    Server().Timer1();
    Fertig();
    EXPECT_FALSE(Stand(0).Aktiv);
    EXPECT_TRUE(Stand(1).Aktiv);
    EXPECT_TRUE(log.Enthaelt(NXLL_INFO, QStringLiteral("Letzter Kontakt zu Client 0 (IP 127.0.0.1) : 12.05.2022 10:00:00")));
    EXPECT_TRUE(log.Enthaelt(NXLL_INFO, QStringLiteral("Client 0 (IP 127.0.0.1) wird deaktiviert")));

    // An active client whose line failed gets it on the next tick.
    b->SetVerhalten(TTestClient::TVerhalten::Abweisend);
    Rundruf(Zeile(1));
    EXPECT_EQ(Stand(1).Ausstehend, 1);
    b->SetVerhalten(TTestClient::TVerhalten::Normal);
    Server().Timer1();
    Fertig();
    EXPECT_EQ(b->Zeilen(), QStringList{Zeile(1)});
    EXPECT_TRUE(a->Zeilen().isEmpty());
}

TEST_F(MultiuserServerTest, EinVerpassterKOSnapshotBleibtAnSeinemPlatzZwischenDenZeilen)
{
    TTurnier* turnier = StarteTurnier();
    ASSERT_TRUE(QDir(turnier->BackupVerz()).mkpath(QStringLiteral("Ü30")));
    QFile snapshot(turnier->BackupVerz() + QStringLiteral("Ü30/0007_Ü30.xml"));
    ASSERT_TRUE(snapshot.open(QIODevice::WriteOnly));
    snapshot.write("<Quib><Disziplin ID=\"3\"/></Quib>");
    snapshot.close();

    auto a = Registrierter();
    auto b = Registrierter();
    b->StoppeLauscher();
    Rundruf(Zeile(1));
    Server().Nachricht(NachrichtKORundeErstellt, QStringLiteral("Ü30\\0007_Ü30.xml"), {});
    Fertig();
    Rundruf(Zeile(2));
    // A file that does not exist goes to nobody.
    Server().Nachricht(NachrichtKORundeErstellt, QStringLiteral("Ü30\\fehlt.xml"), {});

    const QStringList verlauf{QStringLiteral("Z:") + Zeile(1), QStringLiteral("D:Ü30\\0007_Ü30.xml"),
                              QStringLiteral("Z:") + Zeile(2)};
    EXPECT_EQ(a->Verlauf(), verlauf);
    EXPECT_EQ(Stand(1).Ausstehend, 3);
    b->StarteLauscher();
    ASSERT_TRUE(b->KeepAlive(Port()));
    EXPECT_TRUE(WarteBis([&] { return b->Verlauf().size() == 3; }));
    EXPECT_EQ(b->Verlauf(), verlauf);
    ASSERT_EQ(b->Dateien().size(), 1u);
    EXPECT_EQ(b->Dateien().front().Inhalt, QByteArray("<Quib><Disziplin ID=\"3\"/></Quib>"));
}

TEST_F(MultiuserServerTest, ZustandOhneTischdateiUndSnapshotsIstTurnierdateiUndJournal)
{
    TTurnier* turnier = StarteTurnier();
    fDaten->SetXMLDatei(turnier->BackupVerz() + QStringLiteral("Stadtmeisterschaft.xml"));
    const QString journal = fDaten->Statusdatei();
    ASSERT_FALSE(journal.isEmpty());
    QFile leer(journal);
    ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    leer.close();
    auto a = Registrierter();

    const auto dateien = Nebenher([&] { return a->LadeZustand(Port()); });
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    ASSERT_EQ(dateien->size(), 2u);
    EXPECT_EQ(dateien->at(0).Block, MuBlockTurnierdatei);
    EXPECT_EQ(dateien->at(0).Name, QStringLiteral("Stadtmeisterschaft.xml"));
    EXPECT_EQ(dateien->at(0).Inhalt, fDaten->GetTurnierdateiXML());
    EXPECT_EQ(dateien->at(1).Block, MuBlockStatusdatei);
    EXPECT_EQ(dateien->at(1).Name, QFileInfo(journal).fileName());
    EXPECT_TRUE(dateien->at(1).Inhalt.isEmpty());
    EXPECT_EQ(a->Transaktionsnr(), Stand(0).AktTransaktionsnr);
}

// Once saved, the tournament file a client gets is the owner's saved file, not the tournament as
// it stands at the download; a pre-registration file is not one a client could build from, so
// the tournament then goes as it stands, under that file's name.
TEST_F(MultiuserServerTest, ZustandBringtDieGespeicherteTurnierdatei)
{
    TTurnier* turnier = StarteTurnier();
    const QString datei = turnier->BackupVerz() + QStringLiteral("Stadtmeisterschaft.xml");
    fDaten->SetXMLDatei(datei);
    ASSERT_TRUE(fDaten->SaveAsXML());
    const QByteArray gespeichert = fDaten->GetTurnierdateiXML();
    turnier->SetName(QStringLiteral("Nach dem Speichern umbenannt"));
    ASSERT_NE(fDaten->GetTurnierdateiXML(), gespeichert);
    auto a = Registrierter();

    const auto nachSpeichern = Nebenher([&] { return a->LadeZustand(Port()); });
    ASSERT_TRUE(nachSpeichern) << nachSpeichern.error().toStdString();
    ASSERT_FALSE(nachSpeichern->empty());
    EXPECT_EQ(nachSpeichern->front().Name, QStringLiteral("Stadtmeisterschaft.xml"));
    EXPECT_EQ(nachSpeichern->front().Inhalt, gespeichert);

    const auto voranmeldung = fDaten->SaveVoranmeldungAsXML();
    ASSERT_TRUE(voranmeldung) << voranmeldung.error().toStdString();
    ASSERT_TRUE(QFileInfo::exists(fDaten->XMLDatei()));
    const auto inDerVoranmeldung = Nebenher([&] { return a->LadeZustand(Port()); });
    ASSERT_TRUE(inDerVoranmeldung) << inDerVoranmeldung.error().toStdString();
    ASSERT_FALSE(inDerVoranmeldung->empty());
    EXPECT_EQ(inDerVoranmeldung->front().Name, QFileInfo(fDaten->XMLDatei()).fileName());
    EXPECT_EQ(inDerVoranmeldung->front().Inhalt, fDaten->GetTurnierdateiXML());
}

TEST_F(MultiuserServerTest, ZustandMitTischenUndSnapshotsInDerFestenReihenfolge)
{
    TLogMitschnitt log;
    TTurnier* turnier = StarteTurnier();
    fDaten->SetXMLDatei(turnier->BackupVerz() + QStringLiteral("Stadtmeisterschaft.xml"));
    ASSERT_TRUE(QDir(turnier->BackupVerz()).mkpath(QStringLiteral("Tische")));
    const QString tische = turnier->BackupVerz() + QStringLiteral("Tische/0004_Tische.xml");
    QFile tischdatei(tische);
    ASSERT_TRUE(tischdatei.open(QIODevice::WriteOnly));
    tischdatei.write("<Tische/>");
    tischdatei.close();
    turnier->SetAktTischXML(tische);
    for (const auto& [slot, name] : {std::pair{12, QStringLiteral("HE")}, std::pair{3, QStringLiteral("Ü30")}}) {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(slot);
        disziplin->SetBezeichnung(name);
        TDisziplin* d = disziplin.get();
        turnier->SetDisziplin(slot, std::move(disziplin));
        d->SetBackupVerz();
        QFile snapshot(d->BackupVerz() + QStringLiteral("0002_%1.xml").arg(name));
        ASSERT_TRUE(snapshot.open(QIODevice::WriteOnly));
        snapshot.write(name.toUtf8());
        d->SetAktBackupDatei(snapshot.fileName());
    }
    // A discipline whose snapshot is gone is passed over.
    auto ohne = std::make_unique<TDisziplin>();
    ohne->SetID(5);
    ohne->SetBezeichnung(QStringLiteral("DD"));
    ohne->SetAktBackupDatei(turnier->BackupVerz() + QStringLiteral("DD/0001_DD.xml"));
    turnier->SetDisziplin(5, std::move(ohne));
    const QString journal = fDaten->Statusdatei();
    QFile j(journal);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("12.05.2022 10:00:00.000###-1###31###4###0004_Tische.xml###x\r\n");
    j.close();

    auto a = Registrierter();
    const auto dateien = Nebenher([&] { return a->LadeZustand(Port()); });
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    QStringList bloecke;
    for (const TEmpfangeneDatei& datei : *dateien)
        bloecke.append(QStringLiteral("%1 %2 %3").arg(datei.Block).arg(datei.Name, QString::fromUtf8(datei.Inhalt.left(9))));
    EXPECT_EQ(bloecke, (QStringList{QStringLiteral("2020 Stadtmeisterschaft.xml ") +
                                        QString::fromUtf8(fDaten->GetTurnierdateiXML().left(9)),
                                    QStringLiteral("2024 Tische\\0004_Tische.xml <Tische/>"),
                                    QStringLiteral("2022 Ü30\\0002_Ü30.xml Ü30"), QStringLiteral("2022 HE\\0002_HE.xml HE"),
                                    QStringLiteral("2026 ") + QFileInfo(journal).fileName() +
                                        QStringLiteral(" 12.05.202")}));

    // A client that refuses the first block waits in vain for the end: the owner closes.
    TTestClient b(2000);
    ASSERT_TRUE(b.Registriere(Port()));
    const auto abgebrochen = Nebenher([&] {
        return b.Anfrage(Port(), [&](TMultiuserVerbindung& aV) -> tl::expected<MultiuserHeader, QString> {
            const qint32 nr = b.Transaktionsnr();
            auto block = aV.SchreibeHeader({1, MuTurnierstatusAnfrage, nr})
                             .and_then([&] { return aV.ErwarteHeader(MuDateienFolgen); })
                             .and_then([&](const MultiuserHeader&) { return aV.SchreibeHeader({1, MuBereitFuerDateien, nr + 1}); })
                             .and_then([&] { return aV.ErwarteHeader(MuBlockTurnierdatei); });
            if (!block)
                return block;
            (void)aV.LeseZeile();
            QBuffer weg;
            weg.open(QIODevice::WriteOnly);
            (void)aV.LeseDatei(weg);
            (void)aV.SchreibeHeader({1, 9999, nr + 1});
            return aV.LeseHeader();
        });
    });
    ASSERT_FALSE(abgebrochen);
    EXPECT_TRUE(abgebrochen.error().contains(QStringLiteral("getrennt"))) << abgebrochen.error().toStdString();
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Stadtmeisterschaft.xml NICHT gesendet")));
}

// ---- Hung, hostile and wandering peers -------------------------------------------------------------

// A raw connection to the owner from aVon (127.0.0.1 by default), the greeting read.
std::unique_ptr<QTcpSocket> Roh(quint16 aPort, const QString& aVon = QStringLiteral("127.0.0.1"))
{
    auto socket = std::make_unique<QTcpSocket>();
    EXPECT_TRUE(socket->bind(QHostAddress(aVon)));
    socket->connectToHost(QHostAddress(QHostAddress::LocalHost), aPort);
    EXPECT_TRUE(socket->waitForConnected(2000));
    TMultiuserVerbindung v(*socket, 2000);
    EXPECT_TRUE(v.ErwarteHeader(MuBegruessung));
    return socket;
}

// True when the owner closes aSocket within aMs.
bool WirdGeschlossen(QTcpSocket& aSocket, int aMs)
{
    QElapsedTimer uhr;
    uhr.start();
    while (aSocket.state() == QAbstractSocket::ConnectedState && uhr.elapsed() < aMs) {
        aSocket.waitForReadyRead(20);
        aSocket.readAll();
    }
    return aSocket.state() != QAbstractSocket::ConnectedState;
}

TEST_F(MultiuserServerTest, LeereFremdeUndUnsinnigeVerbindungenHaltenDenServerNichtAuf)
{
    // A step's time-out far above what a request may take here.
    fZeitlimitMs = 2000;
    fErsteNachrichtMs = 1500;
    fMaxUnbekannt = 16;
    auto a = Registrierter();

    // 40 peers that connect and say nothing: beyond 16, the oldest are closed at once; a known
    // client's requests are answered without waiting for any of them.
    std::vector<std::unique_ptr<QTcpSocket>> still;
    for (int i = 0; i < 40; ++i)
        still.push_back(Roh(Port()));
    TFadenUhr uhr;
    ASSERT_TRUE(a->KeepAlive(Port()));
    ASSERT_TRUE(a->SendeAktion(Port(), QStringLiteral("12.05.2022 10:00:00.000###0###3###DBT0###7###x")));
    EXPECT_LT(uhr.elapsed(), 1000);
    EXPECT_TRUE(WirdGeschlossen(*still.front(), 300));
    EXPECT_TRUE(WarteBis([&] { return Server().Verbindungen() <= 16; }, 1000)) << Server().Verbindungen();

    // A header that names no client of this peer, and a stream of garbage: closed at the first
    // header. Client 0's id with a made-up number from its own machine: the same.
    const struct {
        const char* Was;
        QByteArray Bytes;
    } faelle[] = {
        {"unregistriert", KodiereHeader({-1, MuKeepAlive, -1})},
        {"unbekannte ID", KodiereHeader({9, MuKeepAlive, 3})},
        {"Unsinn", QByteArray(4096, '\xa5')},
        {"fremde Nummer", KodiereHeader({0, MuKeepAlive, a->Transaktionsnr() + 7})},
        {"Code des Servers", KodiereHeader({0, MuServerAktion, a->Transaktionsnr()})},
    };
    for (const auto& fall : faelle) {
        auto socket = Roh(Port());
        socket->write(fall.Bytes);
        EXPECT_TRUE(WirdGeschlossen(*socket, 300)) << fall.Was;
    }
    // The rest of the silent ones go after the first-message time-out.
    EXPECT_TRUE(WirdGeschlossen(*still.back(), 2500));
    EXPECT_TRUE(WarteBis([&] { return Server().Verbindungen() == 0; }, 2000)) << Server().Verbindungen();
    ASSERT_TRUE(Server().Clients().at(0).has_value());
    EXPECT_TRUE(a->KeepAlive(Port()));
}

TEST_F(MultiuserServerTest, EinHaengenderClientVerzoegertDieAnderenNicht)
{
    fZeitlimitMs = 2000;
    auto a = Registrierter();
    auto b = Registrierter();
    auto c = Registrierter();
    b->SetVerhalten(TTestClient::TVerhalten::Schweigt);

    // b takes each push and never answers: the broadcast returns at once, a and c have every
    // line long before b's time-out, and their requests are answered meanwhile.
    TFadenUhr uhr;
    for (int i = 1; i <= 3; ++i)
        Server().SendeServerAktion(Zeile(i));
    EXPECT_LT(uhr.elapsed(), 200);
    const QStringList alle{Zeile(1), Zeile(2), Zeile(3)};
    ASSERT_TRUE(WarteBis([&] { return a->Zeilen() == alle && c->Zeilen() == alle; }, 2000));
    EXPECT_LT(uhr.elapsed(), 1000);
    ASSERT_TRUE(c->KeepAlive(Port()));
    EXPECT_LT(uhr.elapsed(), 1000);
    EXPECT_TRUE(Stand(1).Aktiv);

    // b's sender gives up after the time-out; its lines wait, in order, for its return.
    Fertig();
    EXPECT_FALSE(Stand(1).Aktiv);
    EXPECT_EQ(Stand(1).Ausstehend, 3);
    b->SetVerhalten(TTestClient::TVerhalten::Normal);
    ASSERT_TRUE(b->KeepAlive(Port()));
    EXPECT_TRUE(WarteBis([&] { return b->Zeilen() == alle; }, 3000));
}

TEST_F(MultiuserServerTest, RegistrierungenUndWarteschlangenSindBegrenzt)
{
    TLogMitschnitt log;
    fMaxClients = 2;
    fMaxAusstehend = 4;
    auto a = Registrierter();
    Vorstellen(1);
    auto b = Registrierter();

    // The table is full of reachable clients: a third takes the slot of the one silent longest.
    {
        TTestClient c;
        Vorstellen(1);
        ASSERT_TRUE(c.Registriere(Port()));
        EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Client 0 (IP 127.0.0.1) wird entfernt: Platz für einen neuen "
                                                           "Client, 2 Clients sind registriert")));
        EXPECT_FALSE(Server().Clients().at(0).has_value());
        ASSERT_TRUE(c.Abmelden(Port()));
        EXPECT_TRUE(WarteBis([&] { return !Server().Clients().at(2).has_value(); }));
        a = Registrierter();
        ASSERT_EQ(a->ClientID(), 3);
    }
    TTestClient c;

    // b becomes unreachable: its queue grows up to the bound, then b is dropped with it.
    b->StoppeLauscher();
    for (int i = 1; i <= 4; ++i)
        Rundruf(Zeile(i));
    EXPECT_FALSE(Stand(1).Aktiv);
    EXPECT_EQ(Stand(1).Ausstehend, 4);
    Rundruf(Zeile(5));
    EXPECT_FALSE(Server().Clients().at(1).has_value());
    EXPECT_EQ(a->Zeilen().size(), 5);
    // Its requests now find no client (it registers again and loads the state).
    EXPECT_FALSE(b->KeepAlive(Port()));

    // A newcomer takes the free room; with the table full again, an unreachable client's slot
    // goes first, though it spoke last.
    ASSERT_TRUE(c.Registriere(Port()));
    Vorstellen(1);
    ASSERT_TRUE(a->KeepAlive(Port()));
    // Made while a listens: a new client could get the port a's listener frees.
    TTestClient d;
    a->StoppeLauscher();
    Rundruf(Zeile(6));
    EXPECT_FALSE(Stand(3).Aktiv);
    ASSERT_TRUE(d.Registriere(Port()));
    EXPECT_FALSE(Server().Clients().at(3).has_value());
    EXPECT_TRUE(Server().Clients().at(4).has_value());
    Rundruf(Zeile(7));
    EXPECT_EQ(d.Zeilen(), QStringList{Zeile(7)});
}

TEST_F(MultiuserServerTest, AbmeldungUndAktionVonEinemAnderenProgrammDesRechnersWerdenAbgewiesen)
{
    auto a = Registrierter();
    // Another program on a's machine knows a's id but not the numbers the owner handed to a.
    for (const qint32 nr : {1, 2, -1}) {
        auto aktion = Roh(Port());
        aktion->write(KodiereHeader({0, MuClientAktion, nr}));
        EXPECT_TRUE(WirdGeschlossen(*aktion, 300)) << nr;
        auto abmelden = Roh(Port());
        abmelden->write(KodiereHeader({0, MuAbmelden, nr}));
        EXPECT_TRUE(WirdGeschlossen(*abmelden, 300)) << nr;
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(fReplays.isEmpty());
    ASSERT_TRUE(Server().Clients().at(0).has_value());
    Rundruf(Zeile(1));
    EXPECT_EQ(a->Zeilen(), QStringList{Zeile(1)});
    // a itself still leaves.
    ASSERT_TRUE(a->Abmelden(Port()));
    EXPECT_TRUE(WarteBis([&] { return !Server().Clients().at(0).has_value(); }, 2000));
}

TEST_F(MultiuserServerTest, EinSprungDerUhrzeitLaesstKeinenClientFallen)
{
    auto a = Registrierter();
    {
        const std::lock_guard sperre(fUhrSperre);
        fUhrzeit = fUhrzeit.addSecs(3600);
    }
    Server().Timer1();
    EXPECT_TRUE(Server().Clients().at(0).has_value());
    Rundruf(Zeile(1));
    EXPECT_EQ(a->Zeilen(), QStringList{Zeile(1)});
}

// The program's wiring: the bus runs the server, message 42 reaches every client, a client's
// line reaches the replay on the user-interface thread.
TEST_F(MultiuserServerTest, DerBusStartetDenServerUndStelltNachricht42Zu)
{
    fBus->SetFabrik(TWorkerArt::MultiuserServer, MultiuserServerFabrik(fBus.get()));
    fDaten->StarteMultiuserServer();
    ASSERT_TRUE(fBus->IstGestartet(WorkerTaskMultiuser));
    auto* server = dynamic_cast<TMultiuserServer*>(fBus->Worker(WorkerTaskMultiuser));
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(WarteBis([&] { return server->Port() != 0; }));
    TTestClient a;
    ASSERT_TRUE(a.Registriere(server->Port()));
    for (int i = 1; i <= 3; ++i)
        fBus->Post(WorkerTaskMultiuser, NachrichtRemoteAktionAnClients, Zeile(i));
    EXPECT_TRUE(WarteBis([&] { return a.Zeilen().size() == 3; }));
    EXPECT_EQ(a.Zeilen(), (QStringList{Zeile(1), Zeile(2), Zeile(3)}));
    fDaten->StoppeMultiuserServer();
    EXPECT_FALSE(fBus->IstGestartet(WorkerTaskMultiuser));
}

// A download while the status worker still has lines to write: the tournament file already
// holds them, so the journal that goes with it must too, or the client replays them again.
TEST_F(MultiuserServerTest, DerDownloadWartetAufDieJournalzeilenDieVorIhmGepostetWurden)
{
    TTurnier* turnier = StarteTurnier();
    fDaten->SetXMLDatei(turnier->BackupVerz() + QStringLiteral("Stadtmeisterschaft.xml"));
    const QString journal = fDaten->Statusdatei();
    ASSERT_FALSE(journal.isEmpty());
    ASSERT_EQ(fDaten->StatusdateiZiel(), journal);
    QFile leer(journal);
    ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    leer.close();
    ASSERT_TRUE(Starte(QString(WorkerTaskStatus), TWorkerArt::StatusWorker));
    fBus->SetFabrik(TWorkerArt::MultiuserServer, MultiuserServerFabrik(fBus.get()));
    fDaten->StarteMultiuserServer();
    auto* server = dynamic_cast<TMultiuserServer*>(fBus->Worker(WorkerTaskMultiuser));
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(WarteBis([&] { return server->Port() != 0; }));
    TTestClient a;
    ASSERT_TRUE(a.Registriere(server->Port()));

    // The status worker's thread is held up (a slow disk) while two lines wait for it.
    auto freigabe = std::make_shared<std::promise<void>>();
    std::shared_future<void> frei = freigabe->get_future().share();
    QMetaObject::invokeMethod(
        fBus->Worker(WorkerTaskStatus), [frei] { frei.wait_for(std::chrono::seconds(5)); }, Qt::QueuedConnection);
    const QStringList zeilen{QStringLiteral("0###14###DBT1###Schweizer System gestartet"),
                             QStringLiteral("0###14###DBT2###Runde 1 ausgelost")};
    for (const QString& zeile : zeilen)
        fBus->Post(WorkerTaskStatus, NachrichtStatuszeile, zeile);
    auto einmal = std::make_shared<std::once_flag>();
    const auto loslassen = [freigabe, einmal] { std::call_once(*einmal, [&] { freigabe->set_value(); }); };
    QTimer::singleShot(300, loslassen);

    const auto dateien = Nebenher([&] { return a.LadeZustand(server->Port()); });
    loslassen();
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    ASSERT_EQ(dateien->size(), 2u);
    EXPECT_EQ(dateien->back().Block, MuBlockStatusdatei);
    const QString inhalt = QString::fromUtf8(dateien->back().Inhalt);
    for (const QString& zeile : zeilen)
        EXPECT_TRUE(inhalt.contains(zeile)) << inhalt.toStdString();
    fDaten->StoppeMultiuserServer();
}

// Peers of the venue network that register again and again, each with a listener that answers
// every push and with keep-alives of their own, lock no PC out: one address holds a few slots,
// and a full table gives the slot of the entry silent longest to a newcomer.
TEST_F(MultiuserServerTest, FremdeRegistrierungenSperrenKeinenPCAus)
{
    TLogMitschnitt log;
    std::vector<std::unique_ptr<TTestClient>> fremde;
    const auto fremd = [&](int aHost) {
        fremde.push_back(std::make_unique<TTestClient>(2000, QHostAddress(QStringLiteral("127.0.0.%1").arg(aHost))));
        return fremde.back()->Registriere(Port()).has_value();
    };
    const auto belegt = [&](const QString& aAdresse) {
        int anzahl = 0;
        for (const auto& stand : Server().Clients())
            anzahl += stand && (aAdresse.isEmpty() || stand->Adresse == QHostAddress(aAdresse)) ? 1 : 0;
        return anzahl;
    };

    // 32 registrations from one host, a second apart: each is taken, but the host keeps a few
    // slots only.
    for (int i = 0; i < MultiuserStandardMaxClients; ++i) {
        Vorstellen(1);
        EXPECT_TRUE(fremd(2)) << i;
    }
    EXPECT_EQ(belegt(QStringLiteral("127.0.0.2")), TMultiuserServer::MaxJeAdresse);
    // Further hosts fill the table; every forged entry answers its pushes and keeps itself alive.
    for (int host = 3; belegt({}) < MultiuserStandardMaxClients && host < 60; ++host)
        EXPECT_TRUE(fremd(host));
    ASSERT_EQ(belegt({}), MultiuserStandardMaxClients);
    Vorstellen(20);
    Rundruf(Zeile(1));
    for (const auto& f : fremde)
        (void)f->KeepAlive(Port());

    // A PC starts: it is registered and gets its pushes.
    TTestClient pc;
    ASSERT_TRUE(pc.Registriere(Port())) << "der PC wurde abgewiesen";
    EXPECT_EQ(belegt({}), MultiuserStandardMaxClients);
    Rundruf(Zeile(2));
    EXPECT_EQ(pc.Zeilen(), QStringList{Zeile(2)});

    // One host registering again and again only takes its own slots back.
    for (int i = 0; i < MultiuserStandardMaxClients; ++i)
        (void)fremd(2);
    EXPECT_EQ(belegt(QStringLiteral("127.0.0.2")), TMultiuserServer::MaxJeAdresse);
    ASSERT_TRUE(pc.KeepAlive(Port()));
    Rundruf(Zeile(3));
    EXPECT_EQ(pc.Zeilen(), (QStringList{Zeile(2), Zeile(3)}));
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("wird entfernt")));
}

// One host registering hundreds of times in a moment: its first registrations are taken, then
// one a second; the rest are closed without an answer, so its entries and the ids stay few. The
// flood is logged once as it starts and once as it ends, and a PC elsewhere is served throughout.
TEST_F(MultiuserServerTest, EineRegistrierungsflutIstZeitlichBegrenztUndWirdEinmalGemeldet)
{
    TLogMitschnitt log;
    // Nobody here is slow on purpose, so the time-outs only guard against a hang: a short one
    // could close an attempt on a busy machine before the flood limit sees it, and the counts
    // below would be off by that attempt.
    constexpr int keineFristMs = 20000;
    fZeitlimitMs = keineFristMs;
    fErsteNachrichtMs = keineFristMs;
    const QHostAddress flut(QStringLiteral("127.0.0.2"));
    // A client that is taken keeps listening to the end, so that no later one gets its port and
    // counts as the same PC registering again.
    std::vector<std::unique_ptr<TTestClient>> genommene;
    const auto registriere = [&] {
        auto client = std::make_unique<TTestClient>(keineFristMs, flut);
        if (!client->Registriere(Port()))
            return false;
        genommene.push_back(std::move(client));
        return true;
    };
    int genommen = 0;
    for (int i = 0; i < 300; ++i)
        genommen += registriere() ? 1 : 0;
    EXPECT_EQ(genommen, TMultiuserServer::RegistrierungenAufEinmal);
    EXPECT_EQ(Server().Clients().size(), static_cast<std::size_t>(TMultiuserServer::RegistrierungenAufEinmal));
    EXPECT_EQ(log.Anzahl(NXLL_WARN, QStringLiteral("Registrierungsflut von 127.0.0.2")), 1);
    EXPECT_EQ(log.Anzahl(NXLL_WARN, QStringLiteral(" geschlossen: ")), 0);

    TTestClient pc(keineFristMs);
    ASSERT_TRUE(pc.Registriere(Port()));
    Rundruf(Zeile(1));
    EXPECT_EQ(pc.Zeilen(), QStringList{Zeile(1)});

    // A second later one more is taken, not two.
    Vorstellen(1);
    EXPECT_TRUE(registriere());
    EXPECT_FALSE(registriere());
    EXPECT_EQ(log.Anzahl(NXLL_WARN, QStringLiteral("Registrierungsflut von 127.0.0.2")), 1);
    // Quiet long enough, the host has its whole allowance again and the end is logged.
    Vorstellen(TMultiuserServer::RegistrierungenAufEinmal);
    EXPECT_TRUE(registriere());
    EXPECT_TRUE(log.Enthaelt(NXLL_INFO, QStringLiteral("Registrierungsflut von 127.0.0.2 vorbei: %1 Registrierungen abgewiesen.")
                                            .arg(300 - TMultiuserServer::RegistrierungenAufEinmal + 1)));
    for (int i = 1; i < TMultiuserServer::RegistrierungenAufEinmal; ++i)
        EXPECT_TRUE(registriere()) << i;
}

// Client lines are applied one after the other: a replay that asks the director something runs
// an event loop while the box is open, and a line that arrives meanwhile waits until the first
// one is done instead of running inside it.
TEST_F(MultiuserServerTest, ClientzeilenLaufenNachEinanderAuchWennEineRueckfrageOffenIst)
{
    auto a = Registrierter();
    auto b = Registrierter();
    const QString zeile1 = QStringLiteral("12.05.2022 10:00:00.000###0###1###DBT0###7###1###2:1###12.05.2022 10:00:00.000###x");
    const QString zeile2 = QStringLiteral("12.05.2022 10:00:01.000###0###1###DBT0###8###2###1:2###12.05.2022 10:00:01.000###y");

    // The box of the first replay stays open until b's line has been taken by the owner (its
    // replay is queued for this thread by then) and this thread has served its events a while.
    class OffeneFrage : public IRueckfragePort
    {
    public:
        TRueckfrageAntwort Bestaetigen(const QString&, TRueckfrageKnoepfe) override
        {
            ++Fragen;
            if (Fragen == 1 && Waehrenddessen)
                Waehrenddessen();
            return TRueckfrageAntwort::Ok;
        }
        int Fragen = 0;
        std::function<void()> Waehrenddessen;
    } rueckfrage;
    QStringList verlauf;
    rueckfrage.Waehrenddessen = [&] {
        auto zweite = std::async(std::launch::async, [&] { return b->SendeAktion(Port(), zeile2); });
        EXPECT_TRUE(WarteBis([&] { return zweite.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        EXPECT_TRUE(zweite.get());
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    IRueckfragePort* const vorher = fDaten->Rueckfrage();
    fDaten->SetRueckfrage(&rueckfrage);
    // Like the end of a round that asks before it draws the next one.
    fReplay = [&](const QString& aZeile) {
        verlauf.append(QStringLiteral("Anfang ") + aZeile.right(1));
        (void)Daten()->Rueckfrage()->Bestaetigen(QStringLiteral("Frage"), TRueckfrageKnoepfe::OkAbbrechen);
        verlauf.append(QStringLiteral("Ende ") + aZeile.right(1));
    };
    EXPECT_TRUE(Nebenher([&] { return a->SendeAktion(Port(), zeile1).has_value(); }));
    EXPECT_TRUE(WarteBis([&] { return verlauf.size() == 4; }));
    fDaten->SetRueckfrage(vorher);
    fReplay = nullptr;
    EXPECT_EQ(verlauf, (QStringList{QStringLiteral("Anfang x"), QStringLiteral("Ende x"), QStringLiteral("Anfang y"),
                                    QStringLiteral("Ende y")}));
    EXPECT_EQ(rueckfrage.Fragen, 2);
}

// The owner's end does not wait out a PC that took a push and says nothing, nor one whose
// connect hangs: the push in flight is broken off at once instead of running into its time-out.
TEST_F(MultiuserServerTest, DasEndeWartetNichtAufEinenSchweigendenClient)
{
    for (const bool verbindenHaengt : {false, true}) {
        SCOPED_TRACE(verbindenHaengt ? "Verbinden hängt" : "Client schweigt");
        fZeitlimitMs = 20000;
        TTestClient stumm(30000);
        stumm.SetVerhalten(TTestClient::TVerhalten::Schweigt);
        // A port whose queue of unaccepted connections is full: the system drops every further
        // connect attempt, so the owner's connect waits as for a PC that is switched off.
        const int voll = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t laenge = sizeof(adresse);
        ASSERT_EQ(::bind(voll, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
        ASSERT_EQ(::listen(voll, 0), 0);
        ASSERT_EQ(::getsockname(voll, reinterpret_cast<sockaddr*>(&adresse), &laenge), 0);
        std::vector<std::unique_ptr<QTcpSocket>> fueller;
        for (int i = 0; i < 3; ++i) {
            fueller.push_back(std::make_unique<QTcpSocket>());
            fueller.back()->connectToHost(QHostAddress(QHostAddress::LocalHost), ntohs(adresse.sin_port));
            fueller.back()->waitForConnected(200);
        }
        ASSERT_TRUE(stumm.Registriere(Port(), verbindenHaengt ? ntohs(adresse.sin_port) : -1));
        Server().SendeServerAktion(Zeile(1));
        // The push is under way and waits for the client.
        EXPECT_FALSE(Server().WarteAufSender(300));
        TFadenUhr uhr;
        fServer.reset();
        // Without the break the end lasts the rest of the 20-s step.
        EXPECT_LT(uhr.elapsed(), 2500);
        ::close(voll);
    }
}

// The program's start runs the server on the data owner in multi-user operation only.
TEST_F(MultiuserServerTest, DerProgrammstartStartetDenServerNurImMehrbenutzerbetrieb)
{
    for (const bool multiuser : {false, true}) {
        fDaten->Einstellungen().SetMultiuser(multiuser);
        fDaten->Einstellungen().SetMultiuserServer(true);
        const std::unique_ptr<TWorkerVerbund> verbund = StarteWorkerTasks(*fDaten);
        EXPECT_EQ(WorkerBus()->IstGestartet(WorkerTaskMultiuser), multiuser);
    }
    SetWorkerBus(fBus.get());
}

} // namespace
