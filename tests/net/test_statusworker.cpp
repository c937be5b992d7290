// The status worker against a real temporary backup folder: journal lines in order, echoed
// after they are on disk, forwarded to a loopback receiver only when forwarding is on, table
// snapshots with their journal lines, lines that could not be written kept and written later in
// order, and the journal rewrite of a restore that never overlaps the appends.

#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include <unistd.h>

#include "engines/tdisziplin.h"
#include "engines/tischvergabe.h"
#include "model/tdatendateien.h"
#include "model/teinstellungen.h"
#include "model/tstatuszeile.h"
#include "net/tstatusjournal.h"
#include "net/tstatusworker.h"
#include "utility/textzeilendatei.h"
#include "workertestumgebung.h"

using namespace workertest;

namespace {

// A receiver of forwarded lines on the loopback interface: greets every connection, takes one
// line and answers "OK", or "NEIN" for a line that contains Ablehnen.
class Empfaenger : public QObject
{
public:
    Empfaenger()
    {
        connect(&fServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = fServer.nextPendingConnection()) {
                ++Verbindungen;
                s->write("Bereit\r\n");
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->canReadLine())
                        return;
                    const QString zeile = QString::fromUtf8(s->readLine()).trimmed();
                    Zeilen.append(zeile);
                    s->write(zeile.contains(QStringLiteral("Ablehnen")) ? "NEIN\r\n" : "OK\r\n");
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        EXPECT_TRUE(fServer.listen(QHostAddress::LocalHost));
    }
    int Port() const { return fServer.serverPort(); }

    QStringList Zeilen;
    int Verbindungen = 0;

private:
    QTcpServer fServer;
};

class StatusWorkerTest : public WorkerTest
{
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        fTurnier = StarteTurnier();
        fJournal = fDaten->StatusdateiZiel();
        ASSERT_FALSE(fJournal.isEmpty());
    }

    void StarteStatus(int aIntervallMs = 0)
    {
        ASSERT_TRUE(Starte(QString(WorkerTaskStatus), TWorkerArt::StatusWorker, aIntervallMs));
        fWorker = static_cast<TStatusWorker*>(fBus->Worker(WorkerTaskStatus));
    }
    void Post(const QString& aZeile) { WorkerBus()->Post(WorkerTaskStatus, NachrichtStatuszeile, aZeile); }
    // Everything posted before is handled and its replies are delivered.
    void Abwarten() { AufWorker(fWorker, [] {}); }

    // The journal's lines without their times.
    QStringList Journal(const QString& aDatei = QString()) const
    {
        QStringList zeilen;
        const auto gelesen = LeseStatusjournal(aDatei.isEmpty() ? fJournal : aDatei);
        if (!gelesen)
            return zeilen;
        for (const QString& zeile : *gelesen)
            zeilen.append(zeile.mid(zeile.indexOf(QStringLiteral("###")) + 3));
        return zeilen;
    }
    QStringList Echos() const { return Fenster().filter(QStringLiteral("WriteStatusLog(")); }
    QStringList Fehler() const { return Fenster().filter(QStringLiteral("WriteUploadLog(2,")); }
    int Ungeschrieben()
    {
        int anzahl = -1;
        AufWorker(fWorker, [&] { anzahl = fWorker->AnzahlUngeschrieben(); });
        return anzahl;
    }

    static QStringList Zeilen(const QString& aPraefix, int aAnzahl)
    {
        QStringList zeilen;
        for (int i = 0; i < aAnzahl; ++i)
            zeilen.append(QStringLiteral("0###14###DBT%1###%2 %1").arg(i).arg(aPraefix));
        return zeilen;
    }
    static QStringList AlsEchos(const QStringList& aZeilen)
    {
        QStringList echos;
        for (const QString& z : aZeilen)
            echos.append(QStringLiteral("WriteStatusLog(") + z + QLatin1Char(')'));
        return echos;
    }

    TTurnier* fTurnier = nullptr;
    QString fJournal;
    TStatusWorker* fWorker = nullptr;
};

TEST_F(StatusWorkerTest, ZeilenStehenInReihenfolgeImJournalBevorSieGespiegeltWerden)
{
    StarteStatus();
    const QStringList zeilen = Zeilen(QStringLiteral("Łukasz Żółć 東京"), 300);
    for (const QString& z : zeilen)
        Post(z);
    // An empty line is no journal line.
    Post(QString());
    Abwarten();

    EXPECT_EQ(Journal(), zeilen);
    EXPECT_EQ(Echos(), AlsEchos(zeilen));
    EXPECT_TRUE(Fehler().isEmpty());
    const QByteArray bytes = Inhalt(fJournal);
    EXPECT_EQ(bytes.count("\r\n"), 300);
    static const QRegularExpression zeit(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}###0###14###DBT0###"));
    EXPECT_TRUE(zeit.match(QString::fromUtf8(bytes)).hasMatch()) << bytes.left(80).constData();
    // The journal reads back as the restore reads it.
    const auto erste = TStatuszeile::AusZeileMitZeit(LeseStatusjournal(fJournal)->front());
    ASSERT_TRUE(erste);
}

// A client matches the lines pushed to it against the journal by their times: a line keeps
// the time it was posted, however long the worker's thread was held up before writing it.
TEST_F(StatusWorkerTest, EineZeileTraegtDieZeitIhresPostensAuchWennDerWorkerAufgehaltenWar)
{
    StarteStatus();
    QMetaObject::invokeMethod(fWorker, [] { QThread::msleep(600); }, Qt::QueuedConnection);
    const QDateTime vorher = QDateTime::currentDateTime();
    const QStringList zeilen = Zeilen(QStringLiteral("Aufgehalten"), 2);
    for (const QString& z : zeilen)
        Post(z);
    const QDateTime nachher = QDateTime::currentDateTime();
    Abwarten();

    EXPECT_EQ(Journal(), zeilen);
    const auto gelesen = LeseStatusjournal(fJournal);
    ASSERT_TRUE(gelesen);
    for (const QString& zeile : *gelesen) {
        const auto mitZeit = TStatuszeile::AusZeileMitZeit(zeile);
        ASSERT_TRUE(mitZeit) << zeile.toStdString();
        // The journal's times have milliseconds.
        EXPECT_GE(mitZeit->Zeit, vorher.addMSecs(-1)) << zeile.toStdString();
        EXPECT_LE(mitZeit->Zeit, nachher.addMSecs(1)) << zeile.toStdString();
    }
}

TEST_F(StatusWorkerTest, EinStoppSchreibtAllesVorherGepostete)
{
    StarteStatus();
    const QStringList zeilen = Zeilen(QStringLiteral("Ende"), 500);
    for (const QString& z : zeilen)
        Post(z);
    EXPECT_TRUE(fBus->Stoppe(WorkerTaskStatus, TDaten::WorkerStoppWartezeitMs));
    EXPECT_EQ(Journal(), zeilen);
}

TEST_F(StatusWorkerTest, OhneMessagesBleibtDieWeiterleitungLeer)
{
    Empfaenger empfaenger;
    fDaten->Einstellungen().SetDestPORT(empfaenger.Port());
    StarteStatus(20);
    Post(QStringLiteral("0###20###DBT1###Erste Runde"));
    Abwarten();
    int ausstehend = -1;
    AufWorker(fWorker, [&] { ausstehend = fWorker->AnzahlAusstehend(); });
    EXPECT_EQ(ausstehend, 0);
    // Several timer runs later nobody was called.
    EXPECT_FALSE(WarteBis([&] { return empfaenger.Verbindungen > 0; }, 300));
    EXPECT_EQ(Journal(), QStringList{QStringLiteral("0###20###DBT1###Erste Runde")});
}

TEST_F(StatusWorkerTest, MitMessagesGehenZeilenEinmalUndInReihenfolgeAnDenEmpfaenger)
{
    Empfaenger empfaenger;
    fDaten->Einstellungen().SetDestPORT(empfaenger.Port());
    StarteStatus(20);
    // Lines from before forwarding was switched on are never forwarded.
    Post(QStringLiteral("0###1###DBT1###vorher"));
    Abwarten();
    fDaten->Einstellungen().SetMessages(true);
    const QStringList zeilen{QStringLiteral("0###2###DBT2###eins"), QStringLiteral("0###3###DBT3###Ablehnen"),
                             QStringLiteral("0###4###DBT4###drei")};
    for (const QString& z : zeilen)
        Post(z);
    EXPECT_TRUE(WarteBis([&] { return empfaenger.Zeilen.size() >= 3; }));
    // A refused line is not sent again.
    EXPECT_FALSE(WarteBis([&] { return empfaenger.Zeilen.size() > 3; }, 300));
    EXPECT_EQ(empfaenger.Zeilen, zeilen);
    EXPECT_EQ(Journal().size(), 4);
}

TEST(NachrichtSenden, AntwortOkIstErfolgAllesAndereNicht)
{
    Empfaenger empfaenger;
    TNachrichtZiel ziel;
    ziel.Port = empfaenger.Port();
    ziel.WarteMs = 5000;
    bool ok = false;
    bool abgelehnt = true;
    // The sender blocks; the receiver needs this thread's events meanwhile.
    std::thread sender([&] {
        ok = NachrichtSenden(ziel, QStringLiteral("Zeile"));
        abgelehnt = NachrichtSenden(ziel, QStringLiteral("Ablehnen"));
    });
    EXPECT_TRUE(WarteBis([&] { return empfaenger.Zeilen.size() == 2; }));
    sender.join();
    EXPECT_TRUE(ok);
    EXPECT_FALSE(abgelehnt);

    // Nobody listening: false, logged, no hang.
    TNachrichtZiel leer;
    QTcpServer frei;
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost));
    leer.Port = frei.serverPort();
    frei.close();
    EXPECT_FALSE(NachrichtSenden(leer, QStringLiteral("Zeile")));
}

TEST_F(StatusWorkerTest, TischSnapshotsBekommenFortlaufendeNummernUndIhreZeilenNachDenFrueheren)
{
    StarteStatus();
    Post(QStringLiteral("0###20###DBT1###davor"));
    auto erster = fDaten->ErstelleTischSnapshot(QStringLiteral("Tischzuordnung geändert"));
    auto zweiter = fDaten->ErstelleTischSnapshot(QStringLiteral("Tischzuordnung geändert"));
    ASSERT_TRUE(erster && zweiter);
    WorkerBus()->Post(WorkerTaskStatus, NachrichtTischeSpeichern, QVariant::fromValue(*erster));
    WorkerBus()->Post(WorkerTaskStatus, NachrichtTischeSpeichern, QVariant::fromValue(*zweiter));
    Post(QStringLiteral("0###20###DBT2###danach"));
    Abwarten();

    const QString ordner = fTurnier->BackupVerz();
    EXPECT_EQ(Inhalt(ordner + QStringLiteral("0000_Tische_04_07_2022.xml")), erster->Datei.Inhalt);
    EXPECT_EQ(Inhalt(ordner + QStringLiteral("0001_Tische_04_07_2022.xml")), zweiter->Datei.Inhalt);
    EXPECT_EQ(Journal(), (QStringList{QStringLiteral("0###20###DBT1###davor"), erster->Statuszeile, zweiter->Statuszeile,
                                      QStringLiteral("0###20###DBT2###danach")}));
    EXPECT_TRUE(erster->Statuszeile.startsWith(QStringLiteral("-1###31###")));
    EXPECT_EQ(Fenster().filter(QStringLiteral("WriteUploadLog")),
              (QStringList{QStringLiteral("WriteUploadLog(0,Speichere Tischzuordnung...)"),
                           QStringLiteral("WriteUploadLog(5,Speichern abgeschlossen)"),
                           QStringLiteral("WriteUploadLog(0,Speichere Tischzuordnung...)"),
                           QStringLiteral("WriteUploadLog(5,Speichern abgeschlossen)")}));

    // The replies follow the program's language.
    for (const auto& [sprache, speichern, fertig] :
         {std::tuple{TSprache::Englisch, "Saving table assignment...", "Save completed"},
          std::tuple{TSprache::Franzoesisch, "Enregistrement de l'attribution des tables...", "Enregistrement terminé"}}) {
        fDaten->Einstellungen().SetSprache(static_cast<int>(sprache));
        auto dritter = fDaten->ErstelleTischSnapshot(QStringLiteral("Tischzuordnung geändert"));
        ASSERT_TRUE(dritter);
        WorkerBus()->Post(WorkerTaskStatus, NachrichtTischeSpeichern, QVariant::fromValue(*dritter));
        Abwarten();
        const QStringList zeilen = Fenster().filter(QStringLiteral("WriteUploadLog"));
        ASSERT_GE(zeilen.size(), 2);
        EXPECT_EQ(zeilen.mid(zeilen.size() - 2),
                  (QStringList{QStringLiteral("WriteUploadLog(0,") + QString::fromUtf8(speichern) + QLatin1Char(')'),
                               QStringLiteral("WriteUploadLog(5,") + QString::fromUtf8(fertig) + QLatin1Char(')')}));
    }
}

TEST_F(StatusWorkerTest, GeaenderteTischzuordnungWirdVomStatusWorkerGeschrieben)
{
    fDaten->SetTischeGeaendert(true);
    // Without a status task nothing is built and the flag waits.
    tischvergabe::MeldeTischeGeaendert();
    EXPECT_TRUE(fDaten->TischeGeaendert());
    StarteStatus();
    tischvergabe::MeldeTischeGeaendert();
    EXPECT_FALSE(fDaten->TischeGeaendert());
    Abwarten();
    const QString datei = fTurnier->BackupVerz() + QStringLiteral("0000_Tische_04_07_2022.xml");
    EXPECT_TRUE(Inhalt(datei).contains("Tischzuordnung ge")) << datei.toStdString();
    ASSERT_EQ(Journal().size(), 1);
    EXPECT_TRUE(Journal().front().contains(QStringLiteral("0000_Tische_04_07_2022.xml")));
}

TEST_F(StatusWorkerTest, NichtGeschriebenerSnapshotIstEinFehlerOhneJournalzeile)
{
    StarteStatus();
    auto snapshot = fDaten->ErstelleTischSnapshot(QStringLiteral("Runde"));
    ASSERT_TRUE(snapshot);
    Blockiere(snapshot->Datei.Pfad);
    WorkerBus()->Post(WorkerTaskStatus, NachrichtTischeSpeichern, QVariant::fromValue(*snapshot));
    Abwarten();
    EXPECT_TRUE(Journal().isEmpty());
    ASSERT_EQ(Fehler().size(), 1);
    EXPECT_TRUE(Fenster().filter(QStringLiteral("WriteUploadLog(5,")).isEmpty());
}

// A discipline's snapshot handed to the status task: the window does not wait for the disk, the
// file is on disk before its journal line, and that line stands between the lines posted before
// and after it; a snapshot that cannot be written is an error without a journal line. Without a
// status task the snapshot is written at once.
TEST_F(StatusWorkerTest, DisziplinSnapshotSchreibtDerStatusWorkerVorSeinerZeile)
{
    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(0);
    neu->SetBezeichnung(QStringLiteral("OD"));
    TDisziplin* disziplin = neu.get();
    fTurnier->SetDisziplin(0, std::move(neu));
    disziplin->SetBackupVerz();

    disziplin->SaveStatusAsXMLImHintergrund(QStringLiteral("Ohne Task"));
    const QString ersterPfad = disziplin->AktBackupDatei();
    EXPECT_TRUE(Inhalt(ersterPfad).contains("Ohne Task")) << ersterPfad.toStdString();

    StarteStatus();
    Post(QStringLiteral("0###20###DBT1###davor"));
    disziplin->SaveStatusAsXMLImHintergrund(QStringLiteral("Neue Runde"));
    const QString pfad = disziplin->AktBackupDatei();
    Post(QStringLiteral("0###20###DBT2###danach"));
    Abwarten();
    ASSERT_NE(pfad, ersterPfad);
    EXPECT_TRUE(Inhalt(pfad).contains("Neue Runde")) << pfad.toStdString();
    const QStringList journal = Journal();
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[0], QStringLiteral("0###20###DBT1###davor"));
    EXPECT_TRUE(journal[1].contains(QFileInfo(pfad).fileName())) << journal[1].toStdString();
    EXPECT_EQ(journal[2], QStringLiteral("0###20###DBT2###danach"));
    EXPECT_TRUE(Fehler().isEmpty());

    // The next number's file cannot be written: reported, and no line announces it.
    QString naechster = pfad;
    naechster.replace(QStringLiteral("/0001_"), QStringLiteral("/0002_"));
    ASSERT_NE(naechster, pfad);
    Blockiere(naechster);
    disziplin->SaveStatusAsXMLImHintergrund(QStringLiteral("Runde beendet"));
    EXPECT_EQ(disziplin->AktBackupDatei(), naechster);
    Abwarten();
    EXPECT_EQ(Journal().size(), 3);
    ASSERT_EQ(Fehler().size(), 1);
    EXPECT_TRUE(Fehler().front().contains(QStringLiteral("Statusdatei nicht gespeichert: "))) << Fehler().front().toStdString();
}

// The two ways a journal cannot be written: a folder in its place (for everyone) and a
// read-only backup folder before the journal exists (root ignores that one).
enum class TSperre { OrdnerStattDatei, SchreibgeschuetzterOrdner };

class JournalSperreTest : public StatusWorkerTest, public ::testing::WithParamInterface<TSperre>
{
protected:
    void Sperren()
    {
        if (GetParam() == TSperre::OrdnerStattDatei) {
            Blockiere(fJournal);
            return;
        }
        QFile ordner(QDir(fTurnier->BackupVerz()).absolutePath());
        fRechte = ordner.permissions();
        ASSERT_TRUE(ordner.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    void Entsperren()
    {
        if (GetParam() == TSperre::OrdnerStattDatei)
            GibFrei(fJournal);
        else
            QFile(QDir(fTurnier->BackupVerz()).absolutePath()).setPermissions(fRechte);
    }
    void SetUp() override
    {
        if (GetParam() == TSperre::SchreibgeschuetzterOrdner && ::geteuid() == 0)
            GTEST_SKIP() << "root ignores folder permissions";
        StatusWorkerTest::SetUp();
    }

    QFileDevice::Permissions fRechte;
};

TEST_P(JournalSperreTest, NichtGeschriebeneZeileWirdGemeldetBehaltenUndInReihenfolgeNachgeholt)
{
    StarteStatus();
    const QStringList zeilen = Zeilen(QStringLiteral("Zeile"), 4);
    Sperren();
    Post(zeilen[0]);
    Post(zeilen[1]);
    Post(zeilen[2]);
    Abwarten();
    // Each reported as an error, none echoed nor counted as written.
    ASSERT_EQ(Fehler().size(), 3);
    EXPECT_TRUE(Fehler().front().contains(zeilen[0])) << Fehler().front().toStdString();
    EXPECT_TRUE(Fehler().back().contains(zeilen[2])) << Fehler().back().toStdString();
    EXPECT_TRUE(Echos().isEmpty());
    EXPECT_EQ(Ungeschrieben(), 3);

    Entsperren();
    Post(zeilen[3]);
    Abwarten();
    EXPECT_EQ(Journal(), zeilen);
    EXPECT_EQ(Echos(), AlsEchos(zeilen));
    EXPECT_EQ(Ungeschrieben(), 0);
    // Reported once each, not again at the retry.
    EXPECT_EQ(Fehler().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Sperren, JournalSperreTest,
                         ::testing::Values(TSperre::OrdnerStattDatei, TSperre::SchreibgeschuetzterOrdner));

TEST_F(StatusWorkerTest, BehalteneZeileSchreibtDerTimerOhneNeueNachricht)
{
    StarteStatus(20);
    Blockiere(fJournal);
    Post(QStringLiteral("0###20###DBT1###wartet"));
    Abwarten();
    EXPECT_EQ(Fehler().size(), 1);
    GibFrei(fJournal);
    EXPECT_TRUE(WarteBis([&] { return Journal().size() == 1; }));
    EXPECT_TRUE(WarteBis([&] { return Echos().size() == 1; }));
}

TEST_F(StatusWorkerTest, EinGesperrtesJournalHaeltDieZeilenEinesAnderenNichtAuf)
{
    StarteStatus();
    Blockiere(fJournal);
    Post(QStringLiteral("0###20###DBT1###alt"));
    Abwarten();
    // The next tournament has a journal of its own.
    TTurnier* neu = StarteTurnier(QStringLiteral("Pokal"));
    const QString neuesJournal = fDaten->StatusdateiZiel();
    ASSERT_NE(neuesJournal, fJournal);
    Post(QStringLiteral("0###20###DBT1###neu"));
    Abwarten();
    EXPECT_EQ(Journal(neuesJournal), QStringList{QStringLiteral("0###20###DBT1###neu")});
    EXPECT_EQ(Ungeschrieben(), 1);
    GibFrei(fJournal);
    Post(QStringLiteral("0###21###DBT2###neu"));
    Abwarten();
    EXPECT_EQ(Journal(), QStringList{QStringLiteral("0###20###DBT1###alt")});
    EXPECT_EQ(Journal(neuesJournal).size(), 2);
    EXPECT_NE(neu, nullptr);
}

TEST_F(StatusWorkerTest, UmschreibenDesJournalsUeberlapptKeinAnhaengen)
{
    StarteStatus();
    Post(QStringLiteral("0###20###DBT1###vorher"));
    Abwarten();
    // The worker keeps the journal open; the rewrite replaces the file, and the next line goes
    // into the new one.
    ASSERT_TRUE(fBus->Statusjournal().Ersetzen(fJournal, {QStringLiteral("01.01.2022 10:00:00.000###umgeschrieben")}));
    Post(QStringLiteral("0###20###DBT2###danach"));
    Abwarten();
    EXPECT_EQ(Journal(), (QStringList{QStringLiteral("umgeschrieben"), QStringLiteral("0###20###DBT2###danach")}));

    // While a restore holds the journal, lines wait and land behind its rewrite.
    fBus->Statusjournal().Exklusiv([&] {
        Post(QStringLiteral("0###20###DBT3###waehrenddessen"));
        QThread::msleep(200);
        EXPECT_EQ(Journal().size(), 2);
        ASSERT_TRUE(SchreibeZeilen(fJournal, {QStringLiteral("01.01.2022 10:00:00.000###neu")}));
    });
    Abwarten();
    EXPECT_EQ(Journal(), (QStringList{QStringLiteral("neu"), QStringLiteral("0###20###DBT3###waehrenddessen")}));
}

} // namespace
