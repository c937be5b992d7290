// The database layer as the program uses it, against the test server: the data hub, the worker
// bus and the worker on its thread; a new tournament whose disciplines come before its id; a
// server that restarts while a long line of actions drains; texts with line breaks through the
// worker's files; the tables of a reloaded tournament finding their central rows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>


#include "db/datenbankglobale.h"
#include "db/tdatenbankanbindung.h"
#include "db/tdatenbankauftrag.h"
#include "db/tdatenbankworker.h"
#include "db/tdatenbankworkerbus.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "db/treinitialisierung.h"
#include "engines/tdisziplin.h"
#include "model/tdatenbankaktion.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/tzugangsdaten.h"
#include "support/domaenenglobale.h"
#include "support/eigenerpgserver.h"
#include "support/pgtestserver.h"
#include "workertesthilfen.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString NeueKennung()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// A connection of the test's own for looking at the server's rows.
class Pruefverbindung
{
public:
    explicit Pruefverbindung(const PgTestServerDaten& aServer) : fName(u"pruef_"_s + NeueKennung())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, fName);
        db.setHostName(aServer.Host);
        db.setPort(aServer.Port);
        db.setDatabaseName(aServer.Datenbank);
        db.setUserName(aServer.Benutzer);
        db.setPassword(aServer.Passwort);
        db.open();
    }
    ~Pruefverbindung()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(fName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(fName);
    }
    // Opens the connection again after the server went away.
    bool Erneuern()
    {
        QSqlDatabase db = QSqlDatabase::database(fName, false);
        db.close();
        return db.open();
    }
    QVariantList Spalte(const QString& aSql, const QVariantList& aWerte = {})
    {
        QSqlQuery q(QSqlDatabase::database(fName, false));
        q.prepare(aSql);
        for (int i = 0; i < aWerte.size(); ++i)
            q.bindValue(i, aWerte[i]);
        QVariantList werte;
        if (!q.exec()) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return werte;
        }
        while (q.next())
            werte.append(q.value(0));
        return werte;
    }
    bool Ausfuehren(const QString& aSql)
    {
        QSqlQuery q(QSqlDatabase::database(fName, false));
        return q.exec(aSql);
    }

private:
    QString fName;
};

// The tournament names that reached update_turnier for a tournament, in call order.
QStringList Angekommen(Pruefverbindung& aPruef, int aTurnier)
{
    QStringList namen;
    for (const QVariant& v :
         aPruef.Spalte(u"SELECT argumente->>'turniername' FROM aufrufprotokoll WHERE funktion = 'update_turnier' "
                       "AND (argumente->>'_turnierid')::bigint = ? ORDER BY nr"_s,
                       {aTurnier}))
        namen.append(v.toString());
    return namen;
}

// The data hub on the test server with the program's database layer installed.
class HubPg : public PgServerTest
{
protected:
    void SetUp() override
    {
        PgServerTest::SetUp();
        if (HasFatalFailure())
            return;
        SetzeDomaenenGlobaleZurueck();
        ASSERT_TRUE(fOrdner.isValid());
        SetzeProgrammVerzeichnis(fOrdner.path());
    }
    void TearDown() override
    {
        if (TDaten* daten = Daten())
            daten->StoppeDatenbankWorker();
        SetWorkerBus(nullptr);
        fBus.reset();
        SetzeDomaenenGlobaleZurueck();
        fAnbindung.reset();
        DatenbankGlobaleFreigeben();
        SetzeProgrammVerzeichnis(QString());
    }

    // The data hub on aServer's access data, with the central database active.
    TDaten* Hub(const PgTestServerDaten& aServer)
    {
        TDaten* daten = TDaten::Create();
        TZugangsdaten& z = daten->Zugangsdaten();
        z.SetMitDatenbank(true);
        z.SetPostgreSQLTestDBServer(aServer.Host);
        z.SetPostgreSQLTestDBPort(aServer.Port);
        z.SetPostgreSQLTestDBDatabase(aServer.Datenbank);
        z.SetPostgreSQLTestDBUser(aServer.Benutzer);
        z.SetPostgreSQLTestDBPasswort(aServer.Passwort);
        daten->SetTestDatenbank(true);
        if (!fAnbindung) {
            fAnbindung = std::make_unique<TDatenbankAnbindung>();
            SetDatenbankAnbindung(fAnbindung.get());
            EXPECT_TRUE(fAnbindung->ErstelleVerbindungsmodul().has_value());
            EXPECT_TRUE(fAnbindung->ErstelleZentraleDatenbank().has_value());
        }
        daten->SetDatenbankAktiv(true);
        return daten;
    }

    // The program's environment with the central database always wanted.
    static TDatenbankWorkerUmgebung Gewuenscht()
    {
        TDatenbankWorkerUmgebung u = TDatenbankWorkerUmgebung::Standard();
        u.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Gewuenscht; };
        return u;
    }

    // A new tournament named aName with the disciplines OD and DD in slots 0 and 1, current in
    // aDaten.
    static TTurnier* TurnierMitZweiDisziplinen(TDaten& aDaten, const QString& aName, TDisziplin* (&aDisziplinen)[2])
    {
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(aName + NeueKennung());
        TTurnier* t = turnier.get();
        aDaten.SetTurnier(std::move(turnier));
        for (int slot : {0, 1}) {
            auto d = std::make_unique<TDisziplin>();
            d->SetID(slot);
            d->SetBezeichnung(slot == 0 ? u"OD"_s : u"DD"_s);
            aDisziplinen[slot] = d.get();
            t->SetDisziplin(slot, std::move(d));
        }
        return t;
    }

    // The worker started through the bus, as the program starts it.
    TDatenbankWorker* StarteWorker()
    {
        fBus = std::make_unique<TDatenbankWorkerBus>();
        fBus->SetUmgebung(Gewuenscht());
        SetWorkerBus(fBus.get());
        Daten()->StarteDatenbankWorker();
        return fBus->Worker();
    }

    // Collects every action the worker sets aside, as "description: reason", in fBeiseite.
    void BeiseiteSammeln()
    {
        QObject::connect(fBus.get(), &TDatenbankWorkerBus::AktionUnzustellbar,
                         [this](const TDatenbankAktion& aAktion, const QString& aGrund) {
                             fBeiseite.append(aAktion.Beschreibung() + u": "_s + aGrund);
                         });
    }

    template <class F>
    static void Aufruf(TDatenbankWorker* aWorker, F aF)
    {
        QMetaObject::invokeMethod(aWorker, [aWorker, &aF] { aF(*aWorker); }, Qt::BlockingQueuedConnection);
    }

    // Ticks until nothing is pending and the replies have arrived, at most aMax ticks.
    static bool Leeren(TDatenbankWorker* aWorker, int aMax = 100)
    {
        for (int i = 0; i < aMax; ++i) {
            int offen = 0;
            Aufruf(aWorker, [&offen](TDatenbankWorker& w) {
                w.Tick();
                offen = w.AnzahlAusstehend();
            });
            QCoreApplication::sendPostedEvents();
            if (offen == 0)
                return true;
        }
        return false;
    }

    QTemporaryDir fOrdner;
    std::unique_ptr<TDatenbankAnbindung> fAnbindung;
    std::unique_ptr<TDatenbankWorkerBus> fBus;
    QStringList fBeiseite;
};

// ---- Actions made before the tournament has its central id -----------------------------------

struct VorDerIdFall
{
    const char* Name;
    // The live ticker is off while the tournament is set up and switched on afterwards.
    bool TickerErstSpaeter;
};

class HubVorDerId : public HubPg, public ::testing::WithParamInterface<VorDerIdFall>
{
};

TEST_P(HubVorDerId, DisziplinenErreichenDieZentraleMitDerTurnierID)
{
    TDaten* daten = Hub(fServer);
    TDisziplin* disziplinen[2] = {};
    TTurnier* t = TurnierMitZweiDisziplinen(*daten, u"Vor der ID "_s, disziplinen);
    TDatenbankWorker* worker = StarteWorker();
    ASSERT_NE(worker, nullptr);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtBackupVerz, fOrdner.path());
    if (!GetParam().TickerErstSpaeter)
        WorkerBus()->Post(WorkerTaskDatenbank, NachrichtLiveTickerAktiv, true);

    // The set-up flow: the tournament, then its disciplines, all before any answer.
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(t, AKTION_TURNIER_ERSTELLEN, 0)));
    for (TDisziplin* d : disziplinen) {
        const TDatenbankAktion aktion(d, AKTION_DISZIPLIN_ERSTELLEN);
        ASSERT_EQ(aktion.TurnierID(), -1);
        WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion, QVariant::fromValue(aktion));
    }
    if (GetParam().TickerErstSpaeter)
        WorkerBus()->Post(WorkerTaskDatenbank, NachrichtLiveTickerAktiv, true);
    ASSERT_TRUE(Leeren(worker));
    QElapsedTimer uhr;
    uhr.start();
    while ((disziplinen[0]->DBID() <= 0 || disziplinen[1]->DBID() <= 0) && uhr.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    ASSERT_GT(t->ID(), 0);
    Pruefverbindung pruef(fServer);
    const QVariantList zeilen =
        pruef.Spalte(u"SELECT id FROM disziplinen WHERE turnierid = ? ORDER BY disziplinid"_s, {t->ID()});
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_EQ(disziplinen[0]->DBID(), zeilen[0].toLongLong());
    EXPECT_EQ(disziplinen[1]->DBID(), zeilen[1].toLongLong());
    EXPECT_FALSE(QFile::exists(fOrdner.filePath(TDatenbankWorker::DateiUnzustellbar)));
}

INSTANTIATE_TEST_SUITE_P(Faelle, HubVorDerId,
                         ::testing::Values(VorDerIdFall{"TickerAn", false}, VorDerIdFall{"TickerErstSpaeter", true}),
                         [](const ::testing::TestParamInfo<VorDerIdFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- A pre-registration without a central id, then a tournament ---------------------------------

// How the pre-registration's edit ends for the worker.
enum class Schliessen { Nie, NachEinemTakt, VorDemErstenTakt };

struct VoranmeldungOhneIdFall
{
    const char* Name;
    Schliessen Art;
};

class HubVoranmeldungOhneId : public HubPg, public ::testing::WithParamInterface<VoranmeldungOhneIdFall>
{
};

TEST_P(HubVoranmeldungOhneId, SpaetereAktionenErreichenDieDatenbank)
{
    const VoranmeldungOhneIdFall fall = GetParam();
    TDaten* daten = Hub(fServer);
    TDatenbankWorker* worker = StarteWorker();
    ASSERT_NE(worker, nullptr);
    BeiseiteSammeln();

    // The pre-registration's edit: its header goes out as an update, with the id it has (none).
    auto voranmeldung = std::make_unique<TTurnier>();
    voranmeldung->SetName(u"Voranmeldung "_s + NeueKennung());
    voranmeldung->SetVoranmeldungLaeuft(true);
    TTurnier* v = voranmeldung.get();
    const QString voranmeldungName = v->Name();
    daten->SetTurnier(std::move(voranmeldung));
    ASSERT_EQ(v->ID(), -1);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtLiveTickerAktiv, true);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(v, AKTION_TURNIER_AKTUALISIEREN, -1)));
    if (fall.Art == Schliessen::NachEinemTakt)
        Aufruf(worker, [](TDatenbankWorker& w) { w.Tick(); });
    if (fall.Art != Schliessen::Nie)
        WorkerBus()->Post(WorkerTaskDatenbank, NachrichtTurnierZuruecksetzen, QVariant::fromValue<quint64>(v->Ladenummer()));
    daten->SetTurnier(nullptr);

    // Then a tournament is set up and played.
    TDisziplin* disziplinen[2] = {};
    TTurnier* t = TurnierMitZweiDisziplinen(*daten, u"Danach "_s, disziplinen);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtLiveTickerAktiv, true);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtBackupVerz, fOrdner.path());
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(t, AKTION_TURNIER_ERSTELLEN, 0)));
    for (TDisziplin* d : disziplinen)
        WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion, QVariant::fromValue(TDatenbankAktion(d, AKTION_DISZIPLIN_ERSTELLEN)));
    ASSERT_TRUE(Leeren(worker)) << "an action holds up the queue";
    QElapsedTimer uhr;
    uhr.start();
    while ((t->ID() <= 0 || disziplinen[1]->DBID() <= 0) && uhr.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(t->ID(), 0);
    t->SetOrt(u"Halle"_s);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(t, AKTION_TURNIER_AKTUALISIEREN, -1)));
    ASSERT_TRUE(Leeren(worker));

    Pruefverbindung pruef(fServer);
    EXPECT_EQ(pruef.Spalte(u"SELECT count(*) FROM disziplinen WHERE turnierid = ?"_s, {t->ID()}).value(0).toInt(), 2);
    EXPECT_EQ(Angekommen(pruef, static_cast<int>(t->ID())), QStringList{t->Name()});
    // The pre-registration's update reached nothing and waits in the program's backup folder,
    // its reason said.
    EXPECT_TRUE(pruef.Spalte(u"SELECT 1 FROM aufrufprotokoll WHERE funktion = 'update_turnier' "
                             "AND argumente->>'turniername' = ?"_s,
                             {voranmeldungName})
                    .isEmpty());
    // Closed or not, it waits in line bound to its tournament until its turn shows it has no id.
    const QString grund = TDatenbankWorker::GrundKeineTurnierID;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fBeiseite, QStringList{u"Turnier updaten: "_s + grund});
    // A closed pre-registration has no folder: the program's backup folder keeps the line, also
    // when it goes aside after the next tournament brought its own folder.
    const QString ablage = QDir(daten->BackupVerz()).filePath(TDatenbankWorker::DateiUnzustellbar);
    const QString turnierordner = fOrdner.filePath(TDatenbankWorker::DateiUnzustellbar);
    const QStringList tot = Zeilen(ablage);
    ASSERT_EQ(tot.size(), 1);
    const auto zeile = TDatenbankAktion::AusAktionszeileOhneQuelle(tot.front());
    ASSERT_TRUE(zeile.has_value());
    EXPECT_EQ(zeile->Aktion(), AKTION_TURNIER_AKTUALISIEREN);
    EXPECT_FALSE(QFile::exists(turnierordner));
}

INSTANTIATE_TEST_SUITE_P(Faelle, HubVoranmeldungOhneId,
                         ::testing::Values(VoranmeldungOhneIdFall{"NichtGeschlossen", Schliessen::Nie},
                                           VoranmeldungOhneIdFall{"NachEinemTaktGeschlossen", Schliessen::NachEinemTakt},
                                           VoranmeldungOhneIdFall{"VorDemErstenTaktGeschlossen", Schliessen::VorDemErstenTakt}),
                         [](const ::testing::TestParamInfo<VoranmeldungOhneIdFall>& aInfo) { return std::string(aInfo.param.Name); });

// A pre-registration the central database knows, closed while its update waits for the next
// tick: the update still reaches the server under the pre-registration's id, and nothing goes
// aside.
TEST_F(HubPg, GeschlosseneVoranmeldungMitIDErreichtDieDatenbank)
{
    TDaten* daten = Hub(fServer);
    TPostgreSQLDatenbank* db = GDatenbank();
    ASSERT_NE(db, nullptr);
    TDatenbankWorker* worker = StarteWorker();
    ASSERT_NE(worker, nullptr);
    BeiseiteSammeln();

    auto voranmeldung = std::make_unique<TTurnier>();
    voranmeldung->SetName(u"Voranmeldung "_s + NeueKennung());
    TTurnier* v = voranmeldung.get();
    daten->SetTurnier(std::move(voranmeldung));
    TDatenbankAktion neu(v, AKTION_TURNIER_ERSTELLEN, 0);
    ASSERT_TRUE(db->FuehreAktionAus(neu).Erfolgreich());
    v->SetID(neu.TurnierID());
    const qint64 id = v->ID();
    ASSERT_GT(id, 0);
    v->SetVoranmeldungLaeuft(true);
    v->SetName(v->Name() + u" bearbeitet"_s);
    const QString name = v->Name();
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtLiveTickerAktiv, true);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(v, AKTION_TURNIER_AKTUALISIEREN, -1)));
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtTurnierZuruecksetzen, QVariant::fromValue<quint64>(v->Ladenummer()));
    daten->SetTurnier(nullptr);
    ASSERT_TRUE(Leeren(worker));

    Pruefverbindung pruef(fServer);
    EXPECT_EQ(Angekommen(pruef, static_cast<int>(id)), QStringList{name});
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(fBeiseite.isEmpty()) << fBeiseite.join(u" | "_s).toStdString();
    EXPECT_FALSE(QFile::exists(QDir(daten->BackupVerz()).filePath(TDatenbankWorker::DateiUnzustellbar)));
}

// ---- Tables of a reloaded tournament -------------------------------------------------------------

TEST_F(HubPg, TischeKennenNachDemLadenIhreZentraleZeile)
{
    TDaten* daten = Hub(fServer);
    TPostgreSQLDatenbank* db = GDatenbank();
    ASSERT_NE(db, nullptr);
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(u"Tische "_s + NeueKennung());
    TTurnier* t = turnier.get();
    daten->SetTurnier(std::move(turnier));
    TDatenbankAktion neu(t, AKTION_TURNIER_ERSTELLEN, 0);
    ASSERT_TRUE(db->FuehreAktionAus(neu).Erfolgreich());
    t->SetID(neu.TurnierID());
    std::vector<qint64> zeilen;
    for (int nr : {1, 2, 3}) {
        TTisch* tisch = daten->AddTisch(std::make_unique<TTisch>(nr, nr + 10));
        tisch->SetTischTyp(u"Typ"_s);
        TDatenbankAktion anlegen(tisch, AKTION_TISCH_ERSTELLEN);
        const TAktionsErgebnis ergebnis = db->FuehreAktionAus(anlegen);
        ASSERT_TRUE(ergebnis.Erfolgreich());
        zeilen.push_back(ergebnis.DBID);
    }
    const QByteArray datei = daten->GetTurnierdateiXML();
    const qint64 turnierID = t->ID();
    daten->Free();

    // A fresh program loads the file; the rows come after the load, from another thread.
    TDaten* neuesProgramm = Hub(fServer);
    ASSERT_TRUE(neuesProgramm->LadeTurnierdatei(datei).has_value());
    ASSERT_EQ(neuesProgramm->Turnier()->ID(), turnierID);
    QElapsedTimer uhr;
    uhr.start();
    const auto angekommen = [&] {
        for (int nr : {1, 2, 3})
            if (const TTisch* tisch = neuesProgramm->GetTischByID(nr + 10); !tisch || tisch->GetDBID() <= 0)
                return false;
        return true;
    };
    while (!angekommen() && uhr.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    for (int nr : {1, 2, 3}) {
        TTisch* tisch = neuesProgramm->GetTischByID(nr + 10);
        ASSERT_NE(tisch, nullptr);
        EXPECT_EQ(tisch->GetDBID(), zeilen[static_cast<size_t>(nr - 1)]);
        // A table action names that row.
        TDatenbankAktion aktualisieren(tisch, AKTION_TISCH_AKTUALISIEREN);
        EXPECT_EQ(aktualisieren.Int_Param()[0], zeilen[static_cast<size_t>(nr - 1)]);
        EXPECT_TRUE(GDatenbank()->FuehreAktionAus(aktualisieren).Erfolgreich());
    }
    EXPECT_GT(zeilen.front(), qint64(1) << 32) << "the test server's table ids lie above 32 bits";
}

// ---- Line breaks in texts --------------------------------------------------------------------------

TEST_F(HubPg, ZeilenumbruchInEinemTextBleibtEineZeileUndKommtAn)
{
    TDaten* daten = Hub(fServer);
    (void)daten;
    TDatenbankAktion neu = Turnieraenderung(u"Umbruch "_s + NeueKennung(), 0);
    neu.SetAktion(AKTION_TURNIER_ERSTELLEN);
    ASSERT_TRUE(GDatenbank()->FuehreAktionAus(neu).Erfolgreich());
    const int turnier = neu.TurnierID();

    const QStringList namen{u"eins\r\nzwei"_s, u"drei\nvier"_s, u"fuenf\rsechs"_s, u"ohne"_s};
    {
        // Held back while the live ticker is off, then the worker ends with them pending.
        TDatenbankWorkerThread thread(TDatenbankWorkerUmgebung::Standard(), 0);
        TDatenbankWorker* w = thread.Worker();
        Aufruf(w, [&](TDatenbankWorker& aW) {
            aW.OMSendBackupVerz(fOrdner.path());
            for (const QString& name : namen)
                aW.OMDatenbankAktion(Turnieraenderung(name, turnier));
        });
        EXPECT_EQ(Zeilen(fOrdner.filePath(TDatenbankWorker::DateiLiveTicker)).size(), namen.size());
        Aufruf(w, [](TDatenbankWorker& aW) { aW.OMSendLiveTickerAktiv(true); });
        EXPECT_TRUE(thread.Beenden());
    }
    const QStringList offen = Zeilen(fOrdner.filePath(TDatenbankWorker::DateiOffen));
    ASSERT_EQ(offen.size(), namen.size());

    // The next run takes each one up and sends it once, its line breaks as blanks.
    TDatenbankWorkerThread thread(Gewuenscht(), 0);
    TDatenbankWorker* w = thread.Worker();
    Aufruf(w, [&](TDatenbankWorker& aW) {
        aW.OMSendLiveTickerAktiv(true);
        aW.OMSendBackupVerz(fOrdner.path());
    });
    ASSERT_TRUE(Leeren(w));
    Pruefverbindung pruef(fServer);
    EXPECT_EQ(Angekommen(pruef, turnier),
              (QStringList{u"eins zwei"_s, u"drei vier"_s, u"fuenf sechs"_s, u"ohne"_s}));
    EXPECT_FALSE(QFile::exists(fOrdner.filePath(TDatenbankWorker::DateiUnzustellbar)));
}

TEST_F(HubPg, UnlesbareZeileGehtUnveraendertInDieUnzustellbarenDatei)
{
    Hub(fServer);
    TDatenbankAktion neu = Turnieraenderung(u"Unlesbar "_s + NeueKennung(), 0);
    neu.SetAktion(AKTION_TURNIER_ERSTELLEN);
    ASSERT_TRUE(GDatenbank()->FuehreAktionAus(neu).Erfolgreich());
    const int turnier = neu.TurnierID();
    const QString kaputt = u"kein###gueltiger###Eintrag"_s;
    {
        QFile f(fOrdner.filePath(TDatenbankWorker::DateiOffen));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Turnieraenderung(u"vorher"_s, turnier).AsString().toUtf8() + "\r\n");
        f.write(kaputt.toUtf8() + "\r\n");
        f.write(Turnieraenderung(u"nachher"_s, turnier).AsString().toUtf8() + "\r\n");
    }
    TDatenbankWorkerThread thread(Gewuenscht(), 0);
    TDatenbankWorker* w = thread.Worker();
    Aufruf(w, [&](TDatenbankWorker& aW) {
        aW.OMSendLiveTickerAktiv(true);
        aW.OMSendBackupVerz(fOrdner.path());
    });
    ASSERT_TRUE(Leeren(w));
    Pruefverbindung pruef(fServer);
    EXPECT_EQ(Angekommen(pruef, turnier), (QStringList{u"vorher"_s, u"nachher"_s}));
    EXPECT_EQ(Zeilen(fOrdner.filePath(TDatenbankWorker::DateiUnzustellbar)), QStringList{kaputt});
}

// ---- A server that restarts while actions drain ------------------------------------------------

TEST_F(HubPg, ServerNeustartWaehrendTausendAktionenJedeGenauEinmalInReihenfolge)
{
    EigenerPgServer server;
    ASSERT_NO_FATAL_FAILURE(server.Starten());
    Pruefverbindung pruef(server.Daten());
    // The central database has no player at all: the connection check must not need one.
    ASSERT_TRUE(pruef.Ausfuehren(u"DELETE FROM spieler"_s));
    ASSERT_EQ(pruef.Spalte(u"SELECT count(*) FROM spieler"_s).value(0).toInt(), 0);

    Hub(server.Daten());
    TDatenbankAktion neu = Turnieraenderung(u"Neustart"_s, 0);
    neu.SetAktion(AKTION_TURNIER_ERSTELLEN);
    ASSERT_TRUE(GDatenbank()->FuehreAktionAus(neu).Erfolgreich());
    const int turnier = neu.TurnierID();

    constexpr int kAnzahl = 1000;
    QStringList namen;
    for (int i = 0; i < kAnzahl; ++i)
        namen.append(u"n%1"_s.arg(i, 4, 10, QLatin1Char('0')));
    TDatenbankWorkerThread thread(Gewuenscht(), 0);
    TDatenbankWorker* w = thread.Worker();
    QObject empfaenger;
    QStringList status;
    QObject::connect(w, &TDatenbankWorker::Statusnachricht, &empfaenger, [&status](TDatenbankStatus, const QString& t) { status.append(t); });
    Aufruf(w, [&](TDatenbankWorker& aW) {
        aW.OMSendLiveTickerAktiv(true);
        aW.OMSendBackupVerz(fOrdner.path());
        for (const QString& name : namen)
            aW.OMDatenbankAktion(Turnieraenderung(name, turnier));
    });

    // The drain runs on the worker's thread; the server restarts once some have arrived.
    QMetaObject::invokeMethod(w, [w] { w->Tick(); }, Qt::QueuedConnection);
    QElapsedTimer uhr;
    uhr.start();
    int angekommen = 0;
    while (angekommen < 20 && uhr.elapsed() < 60000)
        angekommen = pruef.Spalte(u"SELECT count(*) FROM aufrufprotokoll WHERE funktion = 'update_turnier'"_s)
                         .value(0)
                         .toInt();
    // A fast worker could drain the rest before the server goes down; holding the log table
    // stops the next action in the server until the restart ends this connection.
    ASSERT_TRUE(pruef.Ausfuehren(u"BEGIN"_s));
    ASSERT_TRUE(pruef.Ausfuehren(u"LOCK TABLE aufrufprotokoll IN SHARE MODE"_s));
    server.NeustartBeginnen();
    ASSERT_TRUE(server.Warten());
    ASSERT_TRUE(Leeren(w));
    QCoreApplication::sendPostedEvents();

    ASSERT_TRUE(pruef.Erneuern());
    EXPECT_EQ(Angekommen(pruef, turnier), namen);
    EXPECT_TRUE(status.contains(u"Datenbankverbindung zurückgesetzt."_s)) << "the restart came after the drain";
    EXPECT_TRUE(status.contains(u"Datenbank aktualisiert."_s));
    EXPECT_FALSE(QFile::exists(fOrdner.filePath(TDatenbankWorker::DateiUnzustellbar)));
    EXPECT_TRUE(thread.Beenden());
}

// ---- Threads that end cleanly ------------------------------------------------------------------------

// The program ends while a job (the registration dialog's new player) is inside its call to the
// central database, held by a slow server: the connection module's end waits for the job before
// it frees the database object the job is using.
TEST_F(HubPg, EndeDerAnbindungWartetAufDenAuftragDerDieDatenbankBenutzt)
{
    Hub(fServer);
    ASSERT_NE(GDatenbank(), nullptr);
    std::promise<void> imAufruf;
    std::promise<void> freigabe;
    std::shared_future<void> frei = freigabe.get_future().share();
    auto fertig = std::make_shared<std::atomic<bool>>(false);
    TDatenbankAuftrag::Ausfuehren<bool>(
        u"NeuerSpieler"_s, QCoreApplication::instance(),
        [&imAufruf, frei, fertig] {
            TPostgreSQLDatenbank* datenbank = GDatenbank();
            imAufruf.set_value();
            // The server holds the call.
            frei.wait();
            const bool verbunden = datenbank && datenbank->IsConnected();
            fertig->store(true);
            return verbunden;
        },
        [](bool) {});
    imAufruf.get_future().wait();
    std::thread server([&freigabe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        freigabe.set_value();
    });
    // The program's end: the hub goes, then the database layer.
    Daten()->Free();
    SetDatenbankAnbindung(nullptr);
    fAnbindung.reset();
    EXPECT_TRUE(fertig->load()) << "the database object was freed under a running job";
    server.join();
    EXPECT_EQ(GDatenbank(), nullptr);
}

// The start-up window's connecting thread and the window's own thread create the central database
// object at the same moment: it is created once, and one release frees it.
TEST_F(HubPg, ZweiGleichzeitigeVerbindungenErzeugenDieZentraleDatenbankEinmal)
{
    Hub(fServer);
    for (int runde = 0; runde < 20; ++runde) {
        ASSERT_TRUE(fAnbindung->FreigebenZentraleDatenbank().has_value());
        ASSERT_EQ(GDatenbank(), nullptr) << "round " << runde;
        std::atomic<int> bereit{0};
        std::atomic<int> erzeugt{0};
        const auto verbinden = [&] {
            bereit.fetch_add(1);
            while (bereit.load() < 2)
                std::this_thread::yield();
            if (fAnbindung->ErstelleZentraleDatenbank().has_value())
                erzeugt.fetch_add(1);
        };
        std::thread start(verbinden);
        verbinden();
        start.join();
        ASSERT_EQ(erzeugt.load(), 2) << "round " << runde;
        ASSERT_NE(GDatenbank(), nullptr);
    }
    ASSERT_TRUE(fAnbindung->FreigebenZentraleDatenbank().has_value());
    EXPECT_EQ(GDatenbank(), nullptr) << "a second object or reference is left behind";
}

// The live-ticker reset's answer comes back after the tournament was closed and another one
// opened in the same memory: none of the old run's ids goes into the new tournament.
TEST_F(HubPg, NeuaufbauSchreibtKeineIdsInEinAnderesTurnierAnDerselbenAdresse)
{
    TDaten* daten = Hub(fServer);
    daten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier* turnier = daten->Turnier();
    turnier->SetName(u"Alt "_s + NeueKennung());
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(0);
    disziplin->SetBezeichnung(u"OD"_s);
    turnier->SetDisziplin(0, std::move(disziplin));
    // The worker's reset answers every statement with an id of its own.
    fBus = std::make_unique<TDatenbankWorkerBus>();
    TDatenbankWorkerUmgebung umgebung = Gewuenscht();
    umgebung.Fehlerzustand = [] { return false; };
    umgebung.NeuInitialisieren = [](const TReInitPlan& aPlan, const std::function<void(const QString&)>&) {
        TReInitErgebnisse ergebnisse(aPlan.size());
        for (size_t i = 0; i < aPlan.size(); ++i)
            ergebnisse[i] = qint64(90000 + i);
        return ergebnisse;
    };
    fBus->SetUmgebung(umgebung);
    SetWorkerBus(fBus.get());
    daten->StarteDatenbankWorker();
    TDatenbankWorker* worker = fBus->Worker();
    ASSERT_NE(worker, nullptr);
    QObject empfaenger;
    bool fertig = false;
    ASSERT_TRUE(fBus->LivetickerNeuInitialisieren(&empfaenger, {}, [&fertig] { fertig = true; }));
    // The worker has answered; the answer waits for this thread's events.
    Aufruf(worker, [](TDatenbankWorker&) {});
    ASSERT_FALSE(fertig);

    // The tournament is closed and another opened in its place.
    std::destroy_at(turnier);
    std::construct_at(turnier);
    turnier->SetName(u"Neu "_s + NeueKennung());
    auto neue = std::make_unique<TDisziplin>();
    neue->SetID(0);
    neue->SetBezeichnung(u"OD"_s);
    TDisziplin* neueDisziplin = neue.get();
    turnier->SetDisziplin(0, std::move(neue));
    const qint64 disziplinVorher = neueDisziplin->DBID();
    ASSERT_EQ(daten->Turnier(), turnier);

    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(fertig) << "the reset's end still reaches its receiver";
    EXPECT_EQ(turnier->ID(), -1);
    EXPECT_EQ(neueDisziplin->DBID(), disziplinVorher);
}

} // namespace
