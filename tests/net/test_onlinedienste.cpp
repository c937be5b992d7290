// The live-score and app workers against their stand-ins on loopback: the form and JSON bodies
// of calls, re-calls and table swaps, TLS with the test certificate, and the retries of posts
// that failed (no host check: the post decides), in order. Key and token never reach a log.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "model/logmitschnitt.h"
#include "model/tdatenbankaktion.h"
#include "net/tkozoomworkerv2.h"
#include "net/ttamberinappworker.h"
#include "verbandsstandin.h"
#include "workertestumgebung.h"

namespace {

using workertest::WarteBis;
using workertest::WorkerTest;

// A call (114) as the action's constructor fills it: ids 0-3, names 4-7, the round 8, player
// number, first and family name from 9; table 7, level 3 of the discipline with code 5.
TDatenbankAktion Aufruf(const QString& aBeschreibung, bool aDoppel = true)
{
    // Slots 4 to 7 hold display names, while the four triples from slot 9 carry the same players
    // again in parts. With aDoppel false, every slot of team one's second player is an empty
    // string rather than missing, so the later indexes never shift. Team two has one player in
    // both variants.
    TDatenbankAktion aktion;
    aktion.SetAktion(AKTION_SPIEL_AUFRUFEN);
    aktion.SetBeschreibung(aBeschreibung);
    aktion.SetTurnierID(12);
    aktion.SetDisziplinID(3);
    // Slot 3 is the table. Slots 4 and 5 make the form's discipline: level 3 and code 5 padded to
    // two digits give 305.
    aktion.SetInt_Param({55, 3, 2, 7, 3, 5, 0, 2, 0});
    // The family name in slot 14 deliberately differs from the display name in slot 5: its umlaut
    // and quotation marks make the JSON test cover UTF-8 and escaping, while the form test reads
    // the plain display name.
    aktion.SetString_Param({QStringLiteral("itsf_1"), aDoppel ? QStringLiteral("itsf_2") : QString(),
                            QStringLiteral("quib_3"), QString(), QStringLiteral("Meier, Karl"),
                            aDoppel ? QStringLiteral("Huber, Eva") : QString(), QStringLiteral("Schulz, Jan"), QString(),
                            QStringLiteral("Halbfinale"), QStringLiteral("4711"), QStringLiteral("Karl"),
                            QStringLiteral("Meier"), aDoppel ? QStringLiteral("4712") : QString(),
                            aDoppel ? QStringLiteral("Eva") : QString(), aDoppel ? QStringLiteral("Hüber \"E\"") : QString(),
                            QStringLiteral("4713"), QStringLiteral("Jan"), QStringLiteral("Schulz"), QString(), QString(),
                            QString()});
    aktion.SetBool_Param({true});
    return aktion;
}

class OnlineDienstTest : public WorkerTest
{
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        // Replaces the way the bus builds this worker so that the time limit is set before the
        // worker is handed over. Five seconds stays below the ten that the tests wait, so one
        // hanging request ends before the waiting test gives up.
        fBus->SetFabrik(TWorkerArt::KozoomWorkerV2, [](const TWorkerStart& aStart) {
            auto worker = std::make_unique<TKozoomWorkerV2>(aStart.Parameter);
            worker->SetZeitlimitMs(5000);
            return worker;
        });
        fBus->SetFabrik(TWorkerArt::TamberinAppWorker, [](const TWorkerStart& aStart) {
            auto worker = std::make_unique<TTamberinAppWorker>(aStart.Parameter);
            worker->SetZeitlimitMs(5000);
            return worker;
        });
    }

    bool StarteKozoom(const QString& aUrl, int aType = 1)
    {
        // Key and token contain a blank and an ampersand on purpose. Sent raw, the ampersand would
        // end the token field early; the forms must therefore show K%201 and T0k%26n. Type picks
        // the task the worker reports at its start: 1 the livestream, 2 the app.
        return fBus->Starte(TWorkerStart{QString(WorkerTaskKozoom), TWorkerArt::KozoomWorkerV2, 1, 20,
                                         {{QStringLiteral("Key"), QStringLiteral("K 1")},
                                          {QStringLiteral("Token"), QStringLiteral("T0k&n")},
                                          {QStringLiteral("URL"), aUrl},
                                          {QStringLiteral("Type"), aType}}});
    }
    // Compares whole entries, not parts of them. An entry reads task, number and text joined by
    // bars, so the full text has to be given, as in "Kozoom|0|Antwort: Danke".
    bool Antwort(const QString& aEintrag) const { return fAntworten.contains(aEintrag); }
    bool WarteAuf(const QString& aEintrag)
    {
        return WarteBis([&] { return Antwort(aEintrag); }, 10000);
    }
};

// Posts one action of each kind and compares the three form bodies byte by byte, which fixes field
// order, encoding and the slot each value is taken from. Both log captures exist before the worker
// starts, so they also cover what it logs while starting.
TEST_F(OnlineDienstTest, AufrufWiederaufrufUndTischtauschAlsFormular)
{
    TLogMitschnitt log(TDaten::KozoomLogger());
    TLogMitschnitt standard;
    TDienstStandin dienst;
    dienst.Antworttext = "Danke";
    ASSERT_TRUE(StarteKozoom(dienst.Adresse(QStringLiteral("/feed/"))));

    fBus->Post(WorkerTaskKozoom, NachrichtKozoomAktion, QVariant::fromValue(Aufruf(QStringLiteral("Spiel 55"))));
    TDatenbankAktion wiederaufruf;
    wiederaufruf.SetAktion(AKTION_WIEDERAUFRUF);
    wiederaufruf.SetBeschreibung(QStringLiteral("Wiederaufruf 55"));
    // A recall orders its numbers differently from a call: slot 1 is the recalled team (2), slot 3
    // the number of sets and slot 5 the table (9). The -1 for the sets goes out unchanged, and a
    // zero level and code still give three digits, 000.
    wiederaufruf.SetInt_Param({55, 2, 1, -1, 0, 9, 0, 0, 1});
    wiederaufruf.SetString_Param({QStringLiteral("itsf_1"), {}, QStringLiteral("quib_3"), {}, QStringLiteral("Meier, Karl"),
                                  {}, QStringLiteral("Schulz, Jan"), {}, QStringLiteral("Vorrunde 2")});
    fBus->Post(WorkerTaskKozoom, NachrichtKozoomAktion, QVariant::fromValue(wiederaufruf));
    // Only the second table's match is called: one form, for that table.
    TDatenbankAktion tausch;
    tausch.SetAktion(AKTION_TISCHE_TAUSCHEN);
    tausch.SetBeschreibung(QStringLiteral("Tische getauscht"));
    // Only slots of the second table are filled, with values that can be told apart in the form:
    // slot 5 gives 5 sets, slot 9 table 4, slot 17 table type 3. Level 1 from slot 13 and code 13
    // from slot 11 become discipline 113.
    TInt64Array zahlen(20, 0);
    zahlen[2] = 60;
    zahlen[3] = 61;
    zahlen[5] = 5;
    zahlen[9] = 4;
    zahlen[11] = 13;
    zahlen[13] = 1;
    zahlen[17] = 3;
    tausch.SetInt_Param(zahlen);
    QStringList texte(18);
    texte[8] = QStringLiteral("itsf_9");
    texte[12] = QStringLiteral("Zweiter, Tisch");
    texte[17] = QStringLiteral("Finale");
    tausch.SetString_Param(texte);
    // One flag per table: the first match is not called, the second is. This is why the swap adds
    // a single request and the total below is three.
    tausch.SetBool_Param({false, true});
    fBus->Post(WorkerTaskKozoom, NachrichtKozoomAktion, QVariant::fromValue(tausch));

    // Actions go out in the order they were posted, so the reply to the last one means that all
    // the requests have been recorded. A missed reply prints everything received instead.
    ASSERT_TRUE(WarteAuf(QStringLiteral("Kozoom|0|Antwort (Tisch Tauschen 2): Danke"))) << fAntworten.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(dienst.Anfragen.size(), 3);
    // The blank after the comma in a name is dropped before encoding, so "Meier, Karl" arrives as
    // Meier%2CKarl. Missing players keep their fields with empty values. A blank inside a value is
    // written %20, not as a plus sign, as the recall's round shows.
    EXPECT_EQ(dienst.Anfragen[0].Rumpf,
              "key=K%201&token=T0k%26n&player1name=Meier%2CKarl&player2name=Huber%2CEva&player3name=Schulz%2CJan"
              "&player4name=&player1id=itsf_1&player2id=itsf_2&player3id=quib_3&player4id=&discipline=305"
              "&numberofsets=3&tournamentprogress=Halbfinale&tablenumber=7&tournamentsoftware=quib&recall=0"
              "&recallteamnumber=0&tabletype=2");
    EXPECT_EQ(dienst.Anfragen[0].Pfad, "/feed/");
    EXPECT_EQ(dienst.Anfragen[0].Kopf.value("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(dienst.Anfragen[1].Rumpf,
              "key=K%201&token=T0k%26n&player1name=Meier%2CKarl&player2name=&player3name=Schulz%2CJan&player4name="
              "&player1id=itsf_1&player2id=&player3id=quib_3&player4id=&discipline=000&numberofsets=-1"
              "&tournamentprogress=Vorrunde%202&tablenumber=9&tournamentsoftware=quib&recall=1&recallteamnumber=2"
              "&tabletype=1");
    EXPECT_EQ(dienst.Anfragen[2].Rumpf,
              "key=K%201&token=T0k%26n&player1name=Zweiter%2CTisch&player2name=&player3name=&player4name="
              "&player1id=itsf_9&player2id=&player3id=&player4id=&discipline=113&numberofsets=5"
              "&tournamentprogress=Finale&tablenumber=4&tournamentsoftware=quib&recall=0&recallteamnumber=0"
              "&tabletype=3");
    EXPECT_TRUE(Antwort(QStringLiteral("Kozoom|0|LiveScore Livestream-Task erstellt.")));
    EXPECT_TRUE(Antwort(QStringLiteral("Kozoom|0|Neue Aktion empfangen: Spiel 55")));
    EXPECT_TRUE(Antwort(QStringLiteral("Kozoom|0|Antwort: Danke")));
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("Spielaufruf Spiel 55 erfolgreich gesendet.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("Wiederaufruf Wiederaufruf 55 erfolgreich gesendet.")));

    // The worker is stopped and queued events are delivered before the logs are searched, so that
    // messages from its shutdown are checked too. The search uses only the start of the token,
    // which is the same in its plain and its encoded form.
    fBus->Stoppe(QString(WorkerTaskKozoom), 5000);
    QCoreApplication::sendPostedEvents();
    for (const TLogMitschnitt* mitschnitt : {&log, &standard}) {
        EXPECT_FALSE(mitschnitt->IrgendwoEnthalten(QStringLiteral("T0k"))) << "the token is never logged";
        EXPECT_FALSE(mitschnitt->IrgendwoEnthalten(QStringLiteral("K 1"))) << "nor the key";
    }
    for (const QString& antwort : fAntworten)
        EXPECT_FALSE(antwort.contains(QStringLiteral("T0k"))) << antwort.toStdString();
}

// A post that fails keeps its action pending; it goes again on the next tick, before newer ones.
// A service that cannot be reached at all loses nothing either. Over TLS with the test certificate.
TEST_F(OnlineDienstTest, FehlgeschlagenePostsWerdenInReihenfolgeWiederholtAuchUeberTLS)
{
    TDienstStandin dienst(true);
    // The key is matched against the encoded body, hence %20. The first two posts for match A fail
    // and the third gets through.
    dienst.Stoerungen.insert("Spiel%20A", 2);
    ASSERT_TRUE(StarteKozoom(dienst.Adresse(QStringLiteral("/feed/")), 2));
    ASSERT_TRUE(dienst.Adresse(QString()).startsWith(QStringLiteral("https://")));
    for (const char* spiel : {"Spiel A", "Spiel B"}) {
        TDatenbankAktion aktion = Aufruf(QString::fromLatin1(spiel));
        aktion.String_Param()[8] = QString::fromLatin1(spiel);
        fBus->Post(WorkerTaskKozoom, NachrichtKozoomAktion, QVariant::fromValue(aktion));
    }
    // Failed attempts are recorded as well: three for A and one for B make four. If B overtook the
    // waiting A, the string would not read AAAB.
    ASSERT_TRUE(WarteBis([&] { return dienst.Anfragen.size() >= 4; }, 10000));
    QString reihenfolge;
    for (const TStandinAnfrage& a : dienst.Anfragen)
        reihenfolge += a.Rumpf.contains("Spiel%20A") ? QLatin1Char('A') : QLatin1Char('B');
    EXPECT_EQ(reihenfolge, QStringLiteral("AAAB"));
    EXPECT_EQ(fAntworten.count(QStringLiteral("Kozoom|2|Aktion Spiel A wurde NICHT gesendet!")), 2);
    EXPECT_TRUE(Antwort(QStringLiteral("Kozoom|0|LiveScore App-Task erstellt.")));
    fBus->Stoppe(QString(WorkerTaskKozoom), 5000);

    // Nothing listens: the action stays pending, and goes once a service answers there.
    quint16 frei = 0;
    {
        // Port 0 lets the system choose a free port. The server closes at the end of the block,
        // which leaves a port number where nobody listens.
        QTcpServer platz;
        ASSERT_TRUE(platz.listen(QHostAddress::LocalHost, 0));
        frei = platz.serverPort();
    }
    // Replies of the first half must not count towards the waits below.
    fAntworten.clear();
    ASSERT_TRUE(StarteKozoom(QStringLiteral("http://127.0.0.1:%1/").arg(frei)));
    fBus->Post(WorkerTaskKozoom, NachrichtKozoomAktion, QVariant::fromValue(Aufruf(QStringLiteral("Spiel C"))));
    // Two failure messages show that the action was kept and tried again, not merely reported
    // once.
    ASSERT_TRUE(WarteBis([&] { return fAntworten.count(QStringLiteral("Kozoom|2|Aktion Spiel C wurde NICHT gesendet!")) >= 2; },
                         10000));
    auto* worker = qobject_cast<TAktionsSender*>(fBus->Worker(WorkerTaskKozoom));
    ASSERT_NE(worker, nullptr);
    std::size_t ausstehend = 0;
    // The count belongs to the worker, so it is read through AufWorker instead of directly from
    // the test. The lambda writes to a local variable, and the check after it relies on the call
    // having finished.
    workertest::AufWorker(worker, [&] { ausstehend = worker->Ausstehend(); });
    // Exactly one: repeated failures neither drop the action nor queue it a second time.
    EXPECT_EQ(ausstehend, 1u);
}

// The app back-end gets one JSON document per call, members in their order; a second player
// only where the team has one.
TEST_F(OnlineDienstTest, AppBekommtAufrufeAlsJSON)
{
    TDienstStandin backend(false, "application/json");
    backend.Antworttext = "{\"status\":\"ok\"}";
    ASSERT_TRUE(fBus->Starte(TWorkerStart{QString(WorkerTaskTamberin), TWorkerArt::TamberinAppWorker, 1, 20,
                                          {{QStringLiteral("URL"), backend.Adresse(QStringLiteral("/quib.monitor/service/"))}}}));
    fBus->Post(WorkerTaskTamberin, NachrichtTamberinAktion, QVariant::fromValue(Aufruf(QStringLiteral("Doppel"))));
    fBus->Post(WorkerTaskTamberin, NachrichtTamberinAktion, QVariant::fromValue(Aufruf(QStringLiteral("Einzel"), false)));
    // This worker sends calls only. Three actions are posted, but two replies and two requests are
    // expected.
    TDatenbankAktion anderes;
    anderes.SetAktion(AKTION_WIEDERAUFRUF);
    anderes.SetBeschreibung(QStringLiteral("Wiederaufruf"));
    fBus->Post(WorkerTaskTamberin, NachrichtTamberinAktion, QVariant::fromValue(anderes));
    ASSERT_TRUE(WarteBis([&] { return fAntworten.count(QStringLiteral("Tamberin|0|Antwort: {\"status\":\"ok\"}")) == 2; }, 10000));
    // Unlike the live-score worker, which announces its task when it starts, this one must stay
    // silent until an action arrives.
    EXPECT_TRUE(fAntworten.first().startsWith(QStringLiteral("Tamberin|0|Neue Aktion empfangen: "))) << "no reply at the start";
    ASSERT_EQ(backend.Anfragen.size(), 2);
    const TStandinAnfrage& doppel = backend.Anfragen[0];
    EXPECT_EQ(doppel.Pfad, "/quib.monitor/service/");
    EXPECT_EQ(doppel.Kopf.value("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(doppel.Kopf.value("accept"), "application/json, text/javascript, */*; q=0.01");
    // Compared as bytes because QJsonObject sorts its keys, so a parsed comparison could not show
    // the order of the members. Ids and the table are strings, not numbers. Team two has no
    // spieler2 member even here, since its second player's slots are empty.
    EXPECT_EQ(doppel.Rumpf,
              QStringLiteral("{\"appid\":\"01\",\"turnierid\":\"12\",\"disziplinid\":\"3\",\"runde\":\"Halbfinale\","
                             "\"tisch\":\"7\",\"team1\":{\"spieler1\":{\"spielernr\":\"4711\",\"vorname\":\"Karl\","
                             "\"nachname\":\"Meier\"},\"spieler2\":{\"spielernr\":\"4712\",\"vorname\":\"Eva\","
                             "\"nachname\":\"Hüber \\\"E\\\"\"}},\"team2\":{\"spieler1\":{\"spielernr\":\"4713\","
                             "\"vorname\":\"Jan\",\"nachname\":\"Schulz\"}}}")
                  .toUtf8());
    EXPECT_TRUE(QJsonDocument::fromJson(doppel.Rumpf).isObject());
    const QJsonObject einzel = QJsonDocument::fromJson(backend.Anfragen[1].Rumpf).object();
    // The member has to be absent altogether; an empty object or null would fail this check.
    EXPECT_FALSE(einzel.value(QStringLiteral("team1")).toObject().contains(QStringLiteral("spieler2")));
    EXPECT_FALSE(einzel.value(QStringLiteral("team2")).toObject().contains(QStringLiteral("spieler2")));
}

} // namespace

namespace {

// A call the service refuses for good is put aside in the worker's file of undeliverable
// actions; the calls behind it go on. A refusal that asks to wait (429) is tried again.
TEST_F(OnlineDienstTest, AbgelehnterAufrufHaeltDieFolgendenNichtAuf)
{
    // Both workers run through the same steps. The file name is listed separately because it does
    // not follow from the task name: the Tamberin task writes to TamberinApp_unzustellbar.sav.
    struct TFall {
        QString Task;
        TWorkerArt Art;
        int Nachricht;
        QString Datei;
    };
    const TFall faelle[] = {
        {QString(WorkerTaskKozoom), TWorkerArt::KozoomWorkerV2, NachrichtKozoomAktion, QStringLiteral("Kozoom_unzustellbar.sav")},
        {QString(WorkerTaskTamberin), TWorkerArt::TamberinAppWorker, NachrichtTamberinAktion,
         QStringLiteral("TamberinApp_unzustellbar.sav")},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Task.toStdString());
        TDienstStandin dienst;
        // The two answers stand for the two kinds of refusal: 422 is final for this action, 429
        // only asks for patience. Each is tied to a round name found in the body, and RundeC is
        // accepted.
        dienst.Ablehnungen.insert("RundeA", "422 Unprocessable Entity");
        dienst.Ablehnungen.insert("RundeB", "429 Too Many Requests");
        fAntworten.clear();
        ASSERT_TRUE(fBus->Starte(TWorkerStart{fall.Task, fall.Art, 1, 20,
                                              {{QStringLiteral("Key"), QStringLiteral("K")},
                                               {QStringLiteral("Token"), QStringLiteral("T")},
                                               {QStringLiteral("URL"), dienst.Adresse(QStringLiteral("/feed/"))},
                                               {QStringLiteral("Type"), 1}}}));
        for (const char* runde : {"RundeA", "RundeB", "RundeC"}) {
            TDatenbankAktion aktion = Aufruf(QString::fromLatin1(runde));
            aktion.String_Param()[8] = QString::fromLatin1(runde);
            fBus->Post(fall.Task, fall.Nachricht, QVariant::fromValue(aktion));
        }
        // B is refused with "wait": it stays at the head, C behind it.
        ASSERT_TRUE(WarteBis([&] { return dienst.Anfragen.size() >= 4; }, 10000));
        // From here B is accepted, which frees the way for C.
        dienst.Ablehnungen.remove("RundeB");
        ASSERT_TRUE(WarteBis([&] { return dienst.Anfragen.last().Rumpf.contains("RundeC"); }, 10000));
        QString reihenfolge;
        // Takes the letter after the five characters of "Runde", so RundeB gives B. This works for
        // the form and the JSON body alike, as both carry the round.
        for (const TStandinAnfrage& a : dienst.Anfragen)
            reihenfolge += QLatin1Char(a.Rumpf.at(a.Rumpf.indexOf("Runde") + 5));
        // A must appear once, since it is not retried, and C once at the end. How often B is
        // repeated depends on timing, so the pattern asks only for two or more.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^ABB+C$")).match(reihenfolge).hasMatch()) << reihenfolge.toStdString();
        EXPECT_TRUE(fAntworten.contains(fall.Task + QStringLiteral("|2|Aktion RundeA wurde vom Dienst abgelehnt und nicht "
                                                                   "gesendet (StatusCode 422, Unprocessable Entity).")))
            << fAntworten.join(QLatin1Char('\n')).toStdString();
        // The worker is stopped before its file is opened, so the test does not read while it is
        // still at work.
        fBus->Stoppe(fall.Task, 5000);
        QFile datei(QDir(fDaten->BackupVerz()).filePath(fall.Datei));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << datei.fileName().toStdString();
        const QList<QByteArray> zeilen = datei.readAll().split('\n');
        // One record ending in a line break splits into two parts, the second one empty. Two parts
        // therefore mean that only A was put aside, and B, refused for a time, was not.
        ASSERT_EQ(zeilen.size(), 2);
        EXPECT_TRUE(zeilen[0].contains("RundeA"));
        datei.remove();
    }
}

} // namespace
