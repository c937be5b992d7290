// The database worker: its line of actions, pauses, refusals, files and live-ticker hold-back
// against a scripted database, then its reliability against the test server: a connection cut
// while actions flow, a stop with actions pending and a refused action in the middle.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>

#include "db/datenbankglobale.h"
#include "db/tdatenbankanbindung.h"
#include "db/tdatenbankauftrag.h"
#include "db/tdatenbankworker.h"
#include "db/tdatenbankworkerbus.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "engines/onlineschalter.h"
#include "engines/tdisziplin.h"
#include "engines/twiederherstellung_auswahl.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/tzugangsdaten.h"
#include "support/domaenenglobale.h"
#include "support/pgtestserver.h"
#include "utility/nxlogschreiber.h"
#include "utility/programmpfad.h"
#include "workertesthilfen.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TDatenbankAktion Aktion(const QString& aBeschreibung, int aNummer = AKTION_SPIEL_STARTEN, int aTransaktion = 1)
{
    TDatenbankAktion a;
    a.SetAktion(aNummer);
    a.SetTurnierID(7);
    a.SetBeschreibung(aBeschreibung);
    a.SetTransaktionsnummer(aTransaktion);
    a.SetZeitpunkt(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    a.SetInt_Param({17, 1});
    return a;
}

QStringList Beschreibungen(const QStringList& aZeilen)
{
    QStringList b;
    for (const QString& z : aZeilen) {
        auto a = TDatenbankAktion::AusAktionszeileOhneQuelle(z);
        b.append(a ? a->Beschreibung() : u"<unlesbar>"_s);
    }
    return b;
}

// A scripted database: answers per description (default: stored), records every run.
struct Skriptdatenbank
{
    std::map<QString, std::deque<TAktionsStatus>> Antworten;
    QStringList Gelaufen;
    // The tournament id each run carried.
    QList<int> TurnierIDs;
    bool Fehler = false;
    // The id a stored creation (100) gives its tournament (0: none, the action keeps its own).
    int ErstellteTurnierID = 0;
    std::deque<bool> Resets;
    int ResetVersuche = 0;
    TDatenbankWorkerUmgebung::TZustand Zustand = TDatenbankWorkerUmgebung::TZustand::Gewuenscht;

    TDatenbankWorkerUmgebung Umgebung()
    {
        TDatenbankWorkerUmgebung u;
        u.Zustand = [this] { return Zustand; };
        u.Ausfuehren = [this](TDatenbankAktion& a) {
            Gelaufen.append(a.Beschreibung());
            TurnierIDs.append(a.TurnierID());
            TAktionsStatus s = TAktionsStatus::Gespeichert;
            auto it = Antworten.find(a.Beschreibung());
            if (it != Antworten.end() && !it->second.empty()) {
                s = it->second.front();
                it->second.pop_front();
            }
            a.SetGespeichert(s == TAktionsStatus::Gespeichert);
            if (s == TAktionsStatus::Gespeichert && a.Aktion() == AKTION_TURNIER_ERSTELLEN && ErstellteTurnierID > 0)
                a.SetTurnierID(ErstellteTurnierID);
            return TAktionsErgebnis{s, s == TAktionsStatus::Gespeichert ? 4711 : -1, {}};
        };
        u.Fehlerzustand = [this] { return Fehler; };
        u.Zuruecksetzen = [this] {
            ++ResetVersuche;
            bool ok = true;
            if (!Resets.empty()) {
                ok = Resets.front();
                Resets.pop_front();
            }
            if (ok)
                Fehler = false;
            return ok;
        };
        u.NeuInitialisieren = [this](const TReInitPlan& aPlan, const std::function<void(const QString&)>& aZeile) {
            Gelaufen.append(u"Neuaufbau"_s);
            aZeile(u"Neuaufbau gesendet"_s);
            return TReInitErgebnisse(aPlan.size());
        };
        u.LetzterZugriff = [] { return QDateTime::currentDateTime(); };
        u.IstVerbunden = [] { return true; };
        u.Trennen = [] {};
        return u;
    }
};

class DatenbankWorkerTest : public ::testing::Test
{
protected:
    // A live-ticker reset posted to the worker; the lines it gave the pane.
    QStringList NeuInitialisieren()
    {
        QStringList zeilen;
        int fertig = 0;
        const auto z = QObject::connect(fWorker.get(), &TDatenbankWorker::NeuInitialisierungZeile,
                                        [&](quint64, const QString& aZeile) { zeilen.append(aZeile); });
        const auto f = QObject::connect(fWorker.get(), &TDatenbankWorker::NeuInitialisierungFertig,
                                        [&](quint64, const QList<qint64>&) { ++fertig; });
        fWorker->OMLivetickerNeuInitialisieren(1, std::make_shared<const TReInitPlan>());
        QObject::disconnect(z);
        QObject::disconnect(f);
        EXPECT_EQ(fertig, 1);
        return zeilen;
    }

    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
        Verbinden();
    }

    // The worker anew, with aAblage as the program's backup folder.
    void NeuMitAblage(const QString& aAblage)
    {
        TDatenbankWorkerUmgebung umgebung = fDb.Umgebung();
        umgebung.Ablageverzeichnis = aAblage;
        fWorker = std::make_unique<TDatenbankWorker>(umgebung);
        Verbinden();
    }

    void Verbinden()
    {
        QObject::connect(fWorker.get(), &TDatenbankWorker::Statusnachricht,
                         [this](TDatenbankStatus, const QString& t) { fStatus.append(t); });
        QObject::connect(fWorker.get(), &TDatenbankWorker::AktionUnzustellbar, [this](const TDatenbankAktion& a, const QString& aGrund) {
            fUnzustellbar.append(a.Beschreibung());
            fGruende.append(aGrund);
        });
    }

    QString Ordner() const { return fDir.path() + u"/"_s; }
    QString Datei(const QString& aName) const { return Ordner() + aName; }
    void Ticks(int aAnzahl)
    {
        for (int i = 0; i < aAnzahl; ++i)
            fWorker->Tick();
    }

    QTemporaryDir fDir;
    Skriptdatenbank fDb;
    std::unique_ptr<TDatenbankWorker> fWorker;
    QStringList fStatus;
    QStringList fUnzustellbar;
    // The reason given with each of them.
    QStringList fGruende;
};

TEST_F(DatenbankWorkerTest, PausenWachsenMitJedemFehlerBisZurGrenze)
{
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"A"_s));
    fDb.Antworten[u"A"_s] = std::deque<TAktionsStatus>(45, TAktionsStatus::Fehler);
    // Each failure n pauses min(n, 36) ticks; the action is tried again on the tick after.
    for (int n = 1; n <= 40; ++n) {
        const qsizetype vorher = fDb.Gelaufen.size();
        fWorker->Tick();
        ASSERT_EQ(fDb.Gelaufen.size(), vorher + 1) << "Fehler " << n;
        EXPECT_EQ(fWorker->SkipCount(), std::min(n, TDatenbankWorker::MaxPause));
        Ticks(fWorker->SkipCount());
        EXPECT_EQ(fDb.Gelaufen.size(), vorher + 1);
    }
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 1);
}

struct AblehnungsFall
{
    TAktionsStatus Status;
    int Versuche;
};

class DatenbankWorkerAblehnung : public DatenbankWorkerTest, public ::testing::WithParamInterface<AblehnungsFall>
{
};

TEST_P(DatenbankWorkerAblehnung, AbgelehnteAktionBlockiertDieFolgendenNicht)
{
    const AblehnungsFall fall = GetParam();
    fWorker->OMSendBackupVerz(Ordner());
    fWorker->OMSendLiveTickerAktiv(true);
    fDb.Antworten[u"A"_s] = std::deque<TAktionsStatus>(10, fall.Status);
    for (const QString& b : {u"A"_s, u"B"_s, u"C"_s})
        fWorker->OMDatenbankAktion(Aktion(b));
    for (int i = 0; i < 20 && fWorker->AnzahlAusstehend() > 0; ++i)
        fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen.count(u"A"_s), fall.Versuche);
    EXPECT_EQ(fDb.Gelaufen.mid(fall.Versuche), (QStringList{u"B"_s, u"C"_s}));
    EXPECT_EQ(fUnzustellbar, QStringList{u"A"_s});
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiUnzustellbar))), QStringList{u"A"_s});
    EXPECT_EQ(fWorker->AnzahlAbgeschlossen(), 2);
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerAblehnung,
                         ::testing::Values(AblehnungsFall{TAktionsStatus::Abgelehnt, TDatenbankWorker::MaxAblehnungen},
                                           AblehnungsFall{TAktionsStatus::KeineOperation, 1},
                                           AblehnungsFall{TAktionsStatus::Ungueltig, 1}));

TEST_F(DatenbankWorkerTest, VerbindungsfehlerWirdWiederholtNichtAbgelegt)
{
    fWorker->OMSendLiveTickerAktiv(true);
    fDb.Antworten[u"A"_s] = std::deque<TAktionsStatus>(5, TAktionsStatus::Fehler);
    fWorker->OMDatenbankAktion(Aktion(u"A"_s));
    fWorker->OMDatenbankAktion(Aktion(u"B"_s));
    for (int i = 0; i < 40 && fWorker->AnzahlAusstehend() > 0; ++i)
        fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"B"_s}));
    EXPECT_TRUE(fUnzustellbar.isEmpty());
}

TEST_F(DatenbankWorkerTest, GespeichertGesetzteAktionWirdTrotzdemWiederholt)
{
    fWorker->OMSendLiveTickerAktiv(true);
    TDatenbankAktion a = Aktion(u"A"_s);
    a.SetGespeichert(true);
    fDb.Antworten[u"A"_s] = {TAktionsStatus::Fehler};
    fWorker->OMDatenbankAktion(a);
    Ticks(3);
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"A"_s, u"A"_s}));
    EXPECT_EQ(fWorker->AnzahlAbgeschlossen(), 1);
}

TEST_F(DatenbankWorkerTest, UnerreichbarWirdMitWachsenderPauseWeiterVersucht)
{
    fWorker->OMSendLiveTickerAktiv(true);
    fDb.Fehler = true;
    fDb.Resets = {false, false, false, true};
    fWorker->OMDatenbankAktion(Aktion(u"A"_s));
    // The circuit breaker: a host that does not answer is tried again after 1, 2, then 4 quiet
    // ticks, not on every tick; each quiet tick says when the next try comes.
    std::vector<int> versuche;
    for (int tick = 1; tick <= 11; ++tick) {
        const int vorher = fDb.ResetVersuche;
        fWorker->Tick();
        if (fDb.ResetVersuche > vorher)
            versuche.push_back(tick);
        if (tick < 11) {
            EXPECT_TRUE(fDb.Gelaufen.isEmpty()) << tick;
        }
    }
    EXPECT_EQ(versuche, (std::vector<int>{1, 3, 6, 11}));
    EXPECT_EQ(fStatus.count(u"Zurücksetzen der Datenbankverbindung fehlgeschlagen."_s), 3);
    EXPECT_EQ(fStatus.count(u"Datenbank nicht erreichbar. Nächster Verbindungsversuch in 20 s."_s), 1);
    EXPECT_EQ(fStatus.count(u"Datenbank nicht erreichbar. Nächster Verbindungsversuch in 5 s."_s), 3);
    EXPECT_EQ(fDb.Gelaufen, QStringList{u"A"_s});
    EXPECT_TRUE(fStatus.contains(u"Datenbankverbindung zurückgesetzt."_s));
    EXPECT_EQ(fStatus.last(), u"Datenbank aktualisiert."_s);
    EXPECT_EQ(fWorker->ResetPause(), 0);
}

TEST_F(DatenbankWorkerTest, PauseDesUnterbrechersWaechstNichtUeberDieGrenze)
{
    fDb.Fehler = true;
    fDb.Resets.assign(100, false);
    int groesste = 0;
    for (int tick = 0; tick < 200; ++tick) {
        fWorker->Tick();
        groesste = std::max(groesste, fWorker->ResetPause());
    }
    EXPECT_EQ(groesste, TDatenbankWorker::MaxResetPause);
    // At most one try a minute once the pause is at its limit.
    EXPECT_LE(fDb.ResetVersuche, 5 + 200 / TDatenbankWorker::MaxResetPause);
}

// The live-ticker reset sends the tournament as it is now: every tournament action from before it
// that was not sent yet (held back while the ticker is off, or queued, or waiting for its retry)
// is replaced, never sent after it; player actions and the actions after it run.
TEST_F(DatenbankWorkerTest, NeuInitialisierungErsetztWasVorherNichtGesendetWar)
{
    fWorker->OMSendBackupVerz(Ordner());
    fWorker->OMDatenbankAktion(Aktion(u"A"_s));
    fWorker->OMDatenbankAktion(Aktion(u"B"_s));
    fWorker->OMDatenbankAktion(Aktion(u"S"_s, AKTION_SPIELER_AKTUALISIEREN));
    ASSERT_EQ(fWorker->AnzahlZurueckgehalten(), 2);
    ASSERT_TRUE(QFile::exists(Datei(TDatenbankWorker::DateiLiveTicker)));

    // In error state nothing is sent, so nothing is replaced: the pane says why.
    fDb.Fehler = true;
    EXPECT_EQ(NeuInitialisieren(), QStringList{TReInitialisierung::FehlerzustandText});
    EXPECT_EQ(fWorker->AnzahlZurueckgehalten(), 2);
    EXPECT_TRUE(fDb.Gelaufen.isEmpty());
    fDb.Fehler = false;

    EXPECT_EQ(NeuInitialisieren(), QStringList{u"Neuaufbau gesendet"_s});
    EXPECT_EQ(fWorker->AnzahlZurueckgehalten(), 0);
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiLiveTicker)));
    fWorker->OMDatenbankAktion(Aktion(u"D"_s));
    fWorker->OMSendLiveTickerAktiv(true);
    Ticks(1);
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"Neuaufbau"_s, u"S"_s, u"D"_s}));

    // With the ticker on: the action waiting for its retry and the ones queued behind it.
    fDb.Antworten[u"E"_s] = {TAktionsStatus::Fehler};
    fWorker->OMDatenbankAktion(Aktion(u"E"_s));
    fWorker->OMDatenbankAktion(Aktion(u"F"_s));
    Ticks(1);
    ASSERT_EQ(fWorker->AnzahlAusstehend(), 2);
    NeuInitialisieren();
    fWorker->OMDatenbankAktion(Aktion(u"G"_s));
    Ticks(TDatenbankWorker::MaxPause + 1);
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"Neuaufbau"_s, u"S"_s, u"D"_s, u"E"_s, u"Neuaufbau"_s, u"G"_s}));
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 0);
}

TEST_F(DatenbankWorkerTest, OfflineMeldetUndSendetNichts)
{
    fWorker->OMSendLiveTickerAktiv(true);
    fDb.Zustand = TDatenbankWorkerUmgebung::TZustand::Offline;
    fWorker->OMDatenbankAktion(Aktion(u"A"_s));
    fWorker->Tick();
    EXPECT_TRUE(fDb.Gelaufen.isEmpty());
    EXPECT_EQ(fStatus, QStringList{u"Datenbankverbindung offline."_s});
}

TEST_F(DatenbankWorkerTest, VieleAktionenBleibenInIhrerReihenfolge)
{
    fWorker->OMSendLiveTickerAktiv(true);
    QStringList erwartet;
    fDb.Antworten[u"a300"_s] = {TAktionsStatus::Fehler, TAktionsStatus::Fehler};
    for (int i = 0; i < 1200; ++i) {
        erwartet.append(u"a%1"_s.arg(i));
        fWorker->OMDatenbankAktion(Aktion(erwartet.last()));
        // New actions arrive while older ones wait.
        if (i == 600)
            Ticks(4);
    }
    for (int i = 0; i < 20 && fWorker->AnzahlAusstehend() > 0; ++i)
        fWorker->Tick();
    fDb.Gelaufen.removeDuplicates();
    EXPECT_EQ(fDb.Gelaufen, erwartet);
}

TEST_F(DatenbankWorkerTest, EndeSchreibtAktuelleUndWartendeUndNeuerStartNimmtSieAuf)
{
    fWorker->OMSendBackupVerz(Ordner());
    fWorker->OMSendLiveTickerAktiv(true);
    fDb.Antworten[u"B"_s] = {TAktionsStatus::Fehler};
    for (const QString& b : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
        fWorker->OMDatenbankAktion(Aktion(b));
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"A"_s, u"B"_s}));
    fWorker->Cleanup();
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), (QStringList{u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiAbgeschlossen))), QStringList{u"A"_s});

    // The next run of the same tournament: an action posted before the folder comes after them.
    fDb.Gelaufen.clear();
    fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"E"_s));
    fWorker->OMSendBackupVerz(Ordner());
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
    fWorker->Cleanup();
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
}

TEST_F(DatenbankWorkerTest, LiveTickerDateiBleibtBisJedeAktionGelaufenIst)
{
    fWorker->OMSendBackupVerz(Ordner());
    fWorker->OMDatenbankAktion(Aktion(u"A"_s));
    fWorker->OMDatenbankAktion(Aktion(u"B"_s));
    // Player-register actions are never held back.
    fWorker->OMDatenbankAktion(Aktion(u"P"_s, AKTION_SPIELER_AKTUALISIEREN));
    const QString datei = Datei(TDatenbankWorker::DateiLiveTicker);
    EXPECT_EQ(Beschreibungen(Zeilen(datei)), (QStringList{u"A"_s, u"B"_s}));
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, QStringList{u"P"_s});

    // Released, they leave the held-back file for the pending file, which keeps each until it
    // has run.
    fDb.Antworten[u"B"_s] = {TAktionsStatus::Fehler};
    fWorker->OMSendLiveTickerAktiv(true);
    const QString offen = Datei(TDatenbankWorker::DateiOffen);
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_EQ(Beschreibungen(Zeilen(offen)), (QStringList{u"A"_s, u"B"_s}));
    fWorker->Tick();
    EXPECT_EQ(Beschreibungen(Zeilen(offen)), QStringList{u"B"_s});
    Ticks(2);
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"P"_s, u"A"_s, u"B"_s, u"B"_s}));
    EXPECT_FALSE(QFile::exists(offen));
    EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(DatenbankWorkerTest, LiveTickerAusHaeltInDerReihenfolgeZurueck)
{
    fWorker->OMSendBackupVerz(Ordner());
    for (const QString& b : {u"A"_s, u"B"_s, u"C"_s})
        fWorker->OMDatenbankAktion(Aktion(b));
    // The database does not answer while the held actions are released.
    fDb.Fehler = true;
    fDb.Resets = {false};
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"D"_s));
    fWorker->OMDatenbankAktion(Aktion(u"P"_s, AKTION_SPIELER_AKTUALISIEREN));
    fWorker->Tick();
    fWorker->OMSendLiveTickerAktiv(false);
    const QString datei = Datei(TDatenbankWorker::DateiLiveTicker);
    EXPECT_EQ(Beschreibungen(Zeilen(datei)), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 1);
    // The breaker waits one tick after the failed reset, then the reset works.
    Ticks(2);
    EXPECT_EQ(fDb.Gelaufen, QStringList{u"P"_s});
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"P"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(DatenbankWorkerTest, LiveTickerVorDemOrdnerWartetMitDerDatei)
{
    fWorker->OMSendLiveTickerAktiv(false);
    fWorker->OMDatenbankAktion(Aktion(u"A"_s));
    EXPECT_EQ(fWorker->AnzahlZurueckgehalten(), 1);
    fWorker->OMSendBackupVerz(Ordner());
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiLiveTicker))), QStringList{u"A"_s});
}

TEST_F(DatenbankWorkerTest, TurnierZuruecksetzenLeertAuchZurueckgehaltene)
{
    fWorker->OMSendBackupVerz(Ordner());
    fWorker->OMDatenbankAktion(Aktion(u"alt-gehalten"_s));
    fDb.Fehler = true;
    fDb.Resets = {false};
    fWorker->OMDatenbankAktion(Aktion(u"alt-spieler"_s, AKTION_SPIELER_AKTUALISIEREN));
    fWorker->Tick();
    fWorker->OMTurnierZuruecksetzen(7);
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 0);
    EXPECT_EQ(fWorker->AnzahlZurueckgehalten(), 0);
    // The old tournament keeps its unsent action in its own folder.
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), QStringList{u"alt-spieler"_s});

    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"neu"_s));
    Ticks(2);
    EXPECT_EQ(fDb.Gelaufen, QStringList{u"neu"_s});
}

// An action that needs the tournament's central id. It runs with the id the worker knows when its
// turn comes; when there is none, none can come for it (the creation was posted before it), so it
// goes aside with its reason, in the tournament's folder or else the program's, and the actions
// behind it, the next tournament's creation among them, go on.
struct OhneIdFall
{
    const char* Name;
    // A creation of the tournament comes before it (it gives the id).
    bool ErstellungDavor;
    // The tournament's folder is known; otherwise the program's backup folder takes the line.
    bool MitOrdner;
};

class DatenbankWorkerOhneId : public DatenbankWorkerTest, public ::testing::WithParamInterface<OhneIdFall>
{
};

TEST_P(DatenbankWorkerOhneId, AktionOhneTurnierIDHaeltDieFolgendenNichtAuf)
{
    const OhneIdFall fall = GetParam();
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    if (fall.MitOrdner)
        fWorker->OMSendBackupVerz(Ordner());
    fWorker->OMSendLiveTickerAktiv(true);
    const auto posten = [this](const QString& aName, int aNummer, int aTurnierID) {
        TDatenbankAktion aktion = Aktion(aName, aNummer);
        aktion.SetTurnierID(aTurnierID);
        fWorker->OMDatenbankAktion(aktion);
    };
    if (fall.ErstellungDavor)
        posten(u"turnier"_s, AKTION_TURNIER_ERSTELLEN, 55);
    posten(u"update"_s, AKTION_TURNIER_AKTUALISIEREN, -1);
    // The next tournament: its creation, then an action made before it had its id.
    posten(u"naechstes"_s, AKTION_TURNIER_ERSTELLEN, 56);
    posten(u"disziplin"_s, AKTION_DISZIPLIN_ERSTELLEN, -1);
    Ticks(1);

    EXPECT_EQ(fWorker->AnzahlAusstehend(), 0);
    const QString tot = (fall.MitOrdner ? Ordner() : ablage.path() + u"/"_s) + TDatenbankWorker::DateiUnzustellbar;
    if (fall.ErstellungDavor) {
        EXPECT_EQ(fDb.Gelaufen, (QStringList{u"turnier"_s, u"update"_s, u"naechstes"_s, u"disziplin"_s}));
        EXPECT_TRUE(fGruende.isEmpty());
        EXPECT_FALSE(QFile::exists(tot));
        return;
    }
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"naechstes"_s, u"disziplin"_s}));
    EXPECT_EQ(fGruende, QStringList{TDatenbankWorker::GrundKeineTurnierID});
    EXPECT_EQ(Beschreibungen(Zeilen(tot)), QStringList{u"update"_s});
    EXPECT_TRUE(fStatus.contains(u"Aktion update (Transaktionsnummer 1) zurückgestellt: "_s + TDatenbankWorker::GrundKeineTurnierID
                                 + u"."_s))
        << fStatus.join(u" | "_s).toStdString();
    // Set aside at once: no pause, no refusal counted.
    EXPECT_EQ(fWorker->ErrorCounter(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerOhneId,
                         ::testing::Values(OhneIdFall{"OhneErstellungImTurnierordner", false, true},
                                           OhneIdFall{"OhneErstellungOhneOrdner", false, false},
                                           OhneIdFall{"NachDerErstellung", true, true}),
                         [](const ::testing::TestParamInfo<OhneIdFall>& aInfo) { return std::string(aInfo.param.Name); });

// A tournament closed before its actions were sent: with its folder they wait there for it; a
// pre-registration has none, so they go aside with their reason, and a player-register action,
// which belongs to no tournament, stays.
TEST_F(DatenbankWorkerTest, GeschlossenOhneOrdnerLegtDieAktionenBeiseite)
{
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    // Held back while the live ticker is off, then queued.
    fWorker->OMDatenbankAktion(Aktion(u"gehalten"_s, AKTION_TURNIER_ERSTELLEN));
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"spieler"_s, AKTION_SPIELER_ANLEGEN));
    fWorker->OMSendLiveTickerAktiv(false);
    fWorker->OMDatenbankAktion(Aktion(u"spaeter"_s, AKTION_DISZIPLIN_ERSTELLEN));
    fWorker->OMTurnierZuruecksetzen(1);

    const QString tot = ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar;
    EXPECT_EQ(Beschreibungen(Zeilen(tot)), (QStringList{u"gehalten"_s, u"spaeter"_s}));
    EXPECT_EQ(fGruende, QStringList(2, TDatenbankWorker::GrundOhneOrdnerGeschlossen));
    Ticks(1);
    EXPECT_EQ(fDb.Gelaufen, QStringList{u"spieler"_s});
}

// A tournament closed without a folder (a pre-registration) while its actions wait only for the
// next tick or for the connection: they stay bound to it and run with its id (its own or the one
// the worker knew for it), whatever the next tournament does meanwhile (its live ticker off, its
// own close with a folder); a creation runs as well. What has no id goes aside at its turn, named.
struct GeschlossenFall
{
    const char* Name;
    int Aktion;
    // The action's own id and the worker's (-1: none).
    int IDDerAktion;
    qint64 IDDesWorkers;
    // The action failed once before the close (the connection was lost): it waits for its retry.
    bool Ausfall;
    // Sent after the close, with this id; false: set aside.
    bool Gesendet;
    int GesendetMit;
};

class DatenbankWorkerGeschlossen : public DatenbankWorkerTest, public ::testing::WithParamInterface<GeschlossenFall>
{
};

TEST_P(DatenbankWorkerGeschlossen, WasSeineIDKenntWirdNochGesendet)
{
    const GeschlossenFall fall = GetParam();
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    fWorker->SetzeTurnier(1, fall.IDDesWorkers);
    fWorker->OMSendLiveTickerAktiv(true);
    TDatenbankAktion aktion = Aktion(u"voranmeldung"_s, fall.Aktion);
    aktion.SetTurnierID(fall.IDDerAktion);
    aktion.SetLadenummer(1);
    fWorker->OMDatenbankAktion(aktion);
    if (fall.Ausfall) {
        fDb.Antworten[u"voranmeldung"_s] = {TAktionsStatus::Fehler};
        fWorker->Tick();
        ASSERT_EQ(fWorker->AnzahlAusstehend(), 1);
    }
    fWorker->OMTurnierZuruecksetzen(1);
    EXPECT_EQ(fWorker->TurnierID(), -1);

    // The next tournament: its live ticker off, its folder, closed again before the next tick.
    fWorker->SetzeTurnier(2, 99);
    fWorker->OMSendLiveTickerAktiv(false);
    fWorker->OMSendBackupVerz(Ordner(), 2);
    fWorker->OMTurnierZuruecksetzen(2);
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiLiveTicker)));
    fWorker->Tick();

    QStringList gelaufen = fall.Ausfall ? QStringList{u"voranmeldung"_s, u"voranmeldung"_s} : QStringList{u"voranmeldung"_s};
    const QString tot = ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar;
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 0);
    // Never with the next tournament's id.
    EXPECT_FALSE(fDb.TurnierIDs.contains(99));
    if (fall.Gesendet) {
        EXPECT_EQ(fDb.Gelaufen, gelaufen);
        ASSERT_FALSE(fDb.TurnierIDs.isEmpty());
        EXPECT_EQ(fDb.TurnierIDs.back(), fall.GesendetMit);
        EXPECT_TRUE(fGruende.isEmpty()) << fGruende.join(u" | "_s).toStdString();
        EXPECT_FALSE(QFile::exists(tot));
    } else {
        EXPECT_EQ(fDb.Gelaufen, fall.Ausfall ? QStringList{u"voranmeldung"_s} : QStringList{});
        EXPECT_EQ(fGruende, QStringList{TDatenbankWorker::GrundKeineTurnierID});
        EXPECT_EQ(fUnzustellbar, QStringList{u"voranmeldung"_s});
        EXPECT_EQ(Beschreibungen(Zeilen(tot)), QStringList{u"voranmeldung"_s});
    }
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiUnzustellbar)));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, DatenbankWorkerGeschlossen,
    ::testing::Values(GeschlossenFall{"EigeneID", AKTION_TURNIER_AKTUALISIEREN, 55, -1, false, true, 55},
                      GeschlossenFall{"IDDesWorkers", AKTION_DISZIPLIN_ERSTELLEN, -1, 56, false, true, 56},
                      GeschlossenFall{"NachVerbindungsausfall", AKTION_TURNIER_AKTUALISIEREN, 55, -1, true, true, 55},
                      GeschlossenFall{"OhneID", AKTION_TURNIER_AKTUALISIEREN, -1, -1, false, false, -1},
                      GeschlossenFall{"Erstellung", AKTION_TURNIER_ERSTELLEN, -1, -1, false, true, -1}),
    [](const ::testing::TestParamInfo<GeschlossenFall>& aInfo) { return std::string(aInfo.param.Name); });

// An action a tournament closed without a folder left in line that still waits for the connection
// when the worker ends has no pending file of its own: it goes aside, never into the pending file
// another tournament takes up.
TEST_F(DatenbankWorkerTest, GeschlossenOhneOrdnerAmEndeInDenOffenenDesProgramms)
{
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"voranmeldung"_s, AKTION_TURNIER_AKTUALISIEREN));
    fDb.Antworten[u"voranmeldung"_s] = {TAktionsStatus::Fehler};
    fWorker->Tick();
    fWorker->OMTurnierZuruecksetzen(7);
    fWorker->SetzeTurnier(8, 99);
    fWorker->OMSendBackupVerz(Ordner(), 8);
    fWorker->Cleanup();
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
    // The program's backup folder keeps it for the next start, not the folder of the tournament
    // loaded since, and its line does not carry that tournament's id.
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiUnzustellbar)));
    EXPECT_FALSE(QFile::exists(ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar));
    const QStringList offen = Zeilen(ablage.path() + u"/"_s + TDatenbankWorker::DateiOffen);
    EXPECT_EQ(Beschreibungen(offen), QStringList{u"voranmeldung"_s});
    ASSERT_EQ(offen.size(), 1);
    EXPECT_EQ(TDatenbankAktion::AusAktionszeileOhneQuelle(offen.front())->TurnierID(), 7);
    EXPECT_TRUE(fGruende.isEmpty());
}

// A pre-registration saved and let go without a reset (the next tournament is told by its load
// number) while its creation, discipline and registration wait for the server: they run in their
// order, the registration and the discipline with the id the creation brought, whatever the next
// tournament does meanwhile (its live ticker off, its own reset, an action before its own id).
enum class TNaechstes { TickerAus, Zurueckgesetzt, AktionOhneID };

struct LosgelassenFall
{
    const char* Name;
    TNaechstes Naechstes;
};

void PrintTo(const LosgelassenFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class DatenbankWorkerLosgelassen : public DatenbankWorkerTest, public ::testing::WithParamInterface<LosgelassenFall>
{
protected:
    TDatenbankAktion Von(quint64 aLadenummer, const QString& aBeschreibung, int aNummer)
    {
        TDatenbankAktion a = Aktion(aBeschreibung, aNummer);
        a.SetTurnierID(-1);
        a.SetLadenummer(aLadenummer);
        return a;
    }
};

TEST_P(DatenbankWorkerLosgelassen, AktionenLaufenMitDerIDIhrerErstellung)
{
    const LosgelassenFall fall = GetParam();
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    fDb.ErstellteTurnierID = 61;
    fWorker->SetzeTurnier(1, -1);
    fWorker->OMSendLiveTickerAktiv(true);
    for (const auto& [beschreibung, nummer] : {std::pair{u"anlegen"_s, AKTION_TURNIER_ERSTELLEN},
                                              std::pair{u"disziplin"_s, AKTION_DISZIPLIN_ERSTELLEN},
                                              std::pair{u"team"_s, AKTION_TEAM_ANMELDEN}})
        fWorker->OMDatenbankAktion(Von(1, beschreibung, nummer));

    // The next tournament.
    fWorker->SetzeTurnier(2, -1);
    QStringList erwartet{u"anlegen"_s, u"disziplin"_s, u"team"_s};
    QList<int> ids{-1, 61, 61};
    QStringList beiseite;
    switch (fall.Naechstes) {
    case TNaechstes::TickerAus:
        fWorker->OMSendLiveTickerAktiv(false);
        fWorker->OMSendBackupVerz(Ordner());
        fWorker->OMDatenbankAktion(Von(2, u"naechstes"_s, AKTION_TURNIER_ERSTELLEN));
        break;
    case TNaechstes::Zurueckgesetzt:
        fWorker->OMTurnierZuruecksetzen(2);
        break;
    case TNaechstes::AktionOhneID:
        // Its own creation is not in line: the pre-registration's id must not reach it.
        fWorker->OMDatenbankAktion(Von(2, u"naechstes"_s, AKTION_DISZIPLIN_ERSTELLEN));
        beiseite = QStringList{u"naechstes"_s};
        break;
    }
    fWorker->Tick();

    EXPECT_EQ(fDb.Gelaufen, erwartet);
    EXPECT_EQ(fDb.TurnierIDs, ids);
    EXPECT_EQ(fUnzustellbar, beiseite);
    EXPECT_EQ(fWorker->TurnierID(), -1);
    if (fall.Naechstes == TNaechstes::TickerAus) {
        // The next tournament holds back its own creation only.
        EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiLiveTicker))), QStringList{u"naechstes"_s});
        EXPECT_EQ(fWorker->AnzahlZurueckgehalten(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerLosgelassen,
                         ::testing::Values(LosgelassenFall{"NaechstesMitTickerAus", TNaechstes::TickerAus},
                                           LosgelassenFall{"NaechstesZurueckgesetzt", TNaechstes::Zurueckgesetzt},
                                           LosgelassenFall{"NaechstesOhneEigeneID", TNaechstes::AktionOhneID}),
                         [](const ::testing::TestParamInfo<LosgelassenFall>& aInfo) { return std::string(aInfo.param.Name); });

// A pre-registration's actions still waiting for the server when the program ends have no folder
// to wait in: they go aside, in their order, with the held-back ones, and are not lost.
// A tournament without a folder (a pre-registration with its central id) at the worker's end:
// what is in line waits in the program's pending file and runs, once, at the next start; what its
// live ticker held back (also what it held back again when the ticker went off) goes aside.
TEST_F(DatenbankWorkerTest, OhneOrdnerAmEndeInDenOffenenDesProgramms)
{
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    // The first waits for its retry, the second for its turn, and the live ticker went off.
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"erst"_s, AKTION_TURNIER_AKTUALISIEREN));
    fDb.Antworten[u"erst"_s] = {TAktionsStatus::Fehler};
    fWorker->Tick();
    fWorker->OMDatenbankAktion(Aktion(u"dann"_s, AKTION_TEAM_ANMELDEN));
    fWorker->OMSendLiveTickerAktiv(false);
    fWorker->OMDatenbankAktion(Aktion(u"gehalten"_s, AKTION_TEAM_ANMELDEN));
    fWorker->Cleanup();
    const QString offen = ablage.path() + u"/"_s + TDatenbankWorker::DateiOffen;
    EXPECT_EQ(Beschreibungen(Zeilen(offen)), QStringList{u"erst"_s});
    EXPECT_EQ(Beschreibungen(Zeilen(ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar)),
              (QStringList{u"dann"_s, u"gehalten"_s}));
    EXPECT_EQ(fGruende, QStringList(2, TDatenbankWorker::GrundOhneOrdnerGeschlossen));

    fDb.Gelaufen.clear();
    fDb.TurnierIDs.clear();
    NeuMitAblage(ablage.path());
    fWorker->Initialize(0);
    Ticks(2);
    EXPECT_EQ(fDb.Gelaufen, QStringList{u"erst"_s});
    EXPECT_EQ(fDb.TurnierIDs, QList<int>{7});
    EXPECT_FALSE(QFile::exists(offen));
}

// A pre-registration (load number 1, no folder, no central id yet) leaves its creation,
// discipline and team in line; then another tournament (load number 2, central id 555) comes and
// goes in some order of message 22 (before or after the worker was told of it), a new load with
// a folder, and the worker's end. Whatever comes first, the pre-registration's actions run with
// the id its own creation brings, or go aside in the program's backup folder at the end, named;
// none runs, goes aside or is written under the other tournament's id or into its folder.
enum class TEreignis {
    // Message 22 for tournament 2 before anything else told the worker of it (a cancelled load).
    AbbruchUngesagt,
    // Tournament 2 told (a message with its load number), then its message 22.
    AbbruchGesagt,
    // Tournament 2 loaded with its folder, an action of its own posted.
    Laden,
    // A tick with the server up.
    Takt,
    // The worker's end.
    Ende,
};

struct VerlassenFall
{
    const char* Name;
    std::vector<TEreignis> Ereignisse;
    // The pre-registration's edit without its creation in line (an edited one without id).
    bool NurBearbeitung = false;
};

void PrintTo(const VerlassenFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class DatenbankWorkerVerlassen : public DatenbankWorkerTest, public ::testing::WithParamInterface<VerlassenFall>
{
protected:
    static TDatenbankAktion Von(quint64 aLadenummer, const QString& aBeschreibung, int aNummer, int aTurnierID = -1)
    {
        TDatenbankAktion a = Aktion(aBeschreibung, aNummer);
        a.SetTurnierID(aTurnierID);
        a.SetLadenummer(aLadenummer);
        return a;
    }
};

TEST_P(DatenbankWorkerVerlassen, KeineAktionUnterDerIDEinesAnderenTurniers)
{
    const VerlassenFall fall = GetParam();
    QTemporaryDir ablage;
    QTemporaryDir ordner2;
    ASSERT_TRUE(ablage.isValid() && ordner2.isValid());
    NeuMitAblage(ablage.path());
    fDb.ErstellteTurnierID = 61;
    fWorker->SetzeTurnier(1, -1);
    fWorker->OMSendLiveTickerAktiv(true);
    QStringList eigene;
    if (fall.NurBearbeitung) {
        eigene = {u"v-update"_s, u"v-disziplin"_s, u"v-team"_s};
        fWorker->OMDatenbankAktion(Von(1, eigene[0], AKTION_TURNIER_AKTUALISIEREN));
    } else {
        eigene = {u"v-anlegen"_s, u"v-disziplin"_s, u"v-team"_s};
        fWorker->OMDatenbankAktion(Von(1, eigene[0], AKTION_TURNIER_ERSTELLEN));
    }
    fWorker->OMDatenbankAktion(Von(1, eigene[1], AKTION_DISZIPLIN_ERSTELLEN));
    fWorker->OMDatenbankAktion(Von(1, eigene[2], AKTION_TEAM_ANMELDEN));

    bool beendet = false;
    bool zweitesGeladen = false;
    for (const TEreignis ereignis : fall.Ereignisse) {
        switch (ereignis) {
        case TEreignis::AbbruchUngesagt:
            fWorker->OMTurnierZuruecksetzen(2);
            break;
        case TEreignis::AbbruchGesagt:
            fWorker->SetzeTurnier(2, 555);
            fWorker->OMTurnierZuruecksetzen(2);
            break;
        case TEreignis::Laden:
            fWorker->SetzeTurnier(2, 555);
            fWorker->OMSendBackupVerz(ordner2.path(), 2);
            fWorker->OMDatenbankAktion(Von(2, u"t-update"_s, AKTION_TURNIER_AKTUALISIEREN));
            zweitesGeladen = true;
            break;
        case TEreignis::Takt:
            fWorker->Tick();
            break;
        case TEreignis::Ende:
            fWorker->Cleanup();
            beendet = true;
            break;
        }
    }

    // What ran: the pre-registration's with its own id (its creation's, else none: aside), the
    // other tournament's with 555.
    QStringList gelaufenEigene;
    for (qsizetype i = 0; i < fDb.Gelaufen.size(); ++i) {
        if (fDb.Gelaufen[i].startsWith(u"v-"_s)) {
            gelaufenEigene.append(fDb.Gelaufen[i]);
            EXPECT_NE(fDb.TurnierIDs[i], 555) << fDb.Gelaufen[i].toStdString();
            if (!fall.NurBearbeitung && fDb.Gelaufen[i] != eigene.front()) {
                EXPECT_EQ(fDb.TurnierIDs[i], 61) << fDb.Gelaufen[i].toStdString();
            }
        } else {
            EXPECT_EQ(fDb.TurnierIDs[i], 555) << fDb.Gelaufen[i].toStdString();
        }
    }
    const QString tot = ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar;
    const QStringList beiseite = Zeilen(tot);
    // Nothing of the pre-registration in the other tournament's folder, neither aside nor pending.
    for (const QString& datei : {TDatenbankWorker::DateiUnzustellbar, TDatenbankWorker::DateiOffen, TDatenbankWorker::DateiLiveTicker})
        for (const QString& b : Beschreibungen(Zeilen(ordner2.path() + u"/"_s + datei)))
            EXPECT_FALSE(b.startsWith(u"v-"_s)) << datei.toStdString() << ": " << b.toStdString();
    // No line aside carries the other tournament's id.
    for (const QString& zeile : beiseite)
        EXPECT_NE(TDatenbankAktion::AusAktionszeileOhneQuelle(zeile)->TurnierID(), 555) << zeile.toStdString();

    if (fall.NurBearbeitung) {
        // No id can come for it: each goes aside at its turn, or at the end, named.
        EXPECT_TRUE(gelaufenEigene.isEmpty()) << gelaufenEigene.join(u","_s).toStdString();
        EXPECT_EQ(Beschreibungen(beiseite), eigene);
        EXPECT_EQ(fUnzustellbar, eigene);
    } else if (beendet && gelaufenEigene.isEmpty()) {
        // Ended before a tick: aside in the program's backup folder, in order, named.
        EXPECT_EQ(Beschreibungen(beiseite), eigene);
        EXPECT_EQ(fUnzustellbar, eigene);
        EXPECT_EQ(fGruende, QStringList(3, TDatenbankWorker::GrundOhneOrdnerGeschlossen));
    } else {
        EXPECT_EQ(gelaufenEigene, eigene);
        EXPECT_TRUE(beiseite.isEmpty());
        EXPECT_TRUE(fUnzustellbar.isEmpty()) << fUnzustellbar.join(u","_s).toStdString();
    }
    if (zweitesGeladen && beendet && !fDb.Gelaufen.contains(u"t-update"_s)) {
        // The other tournament's own action waits in its own folder.
        EXPECT_EQ(Beschreibungen(Zeilen(ordner2.path() + u"/"_s + TDatenbankWorker::DateiOffen)), QStringList{u"t-update"_s});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reihenfolgen, DatenbankWorkerVerlassen,
    ::testing::Values(
        VerlassenFall{"AbbruchUngesagtDannTakt", {TEreignis::AbbruchUngesagt, TEreignis::Takt}},
        VerlassenFall{"AbbruchGesagtDannTakt", {TEreignis::AbbruchGesagt, TEreignis::Takt}},
        VerlassenFall{"LadenDannTakt", {TEreignis::Laden, TEreignis::Takt}},
        VerlassenFall{"AbbruchUngesagtDannEnde", {TEreignis::AbbruchUngesagt, TEreignis::Ende}},
        VerlassenFall{"AbbruchDannLadenDannEnde", {TEreignis::AbbruchUngesagt, TEreignis::Laden, TEreignis::Ende}},
        VerlassenFall{"LadenDannAbbruchDannTakt", {TEreignis::Laden, TEreignis::AbbruchGesagt, TEreignis::Takt}},
        VerlassenFall{"LadenDannEnde", {TEreignis::Laden, TEreignis::Ende}},
        VerlassenFall{"EndeOhneAnderes", {TEreignis::Ende}},
        VerlassenFall{"TaktDannAbbruchDannEnde", {TEreignis::Takt, TEreignis::AbbruchUngesagt, TEreignis::Ende}},
        VerlassenFall{"BearbeitungAbbruchUngesagtDannTakt", {TEreignis::AbbruchUngesagt, TEreignis::Takt}, true},
        VerlassenFall{"BearbeitungLadenDannTakt", {TEreignis::Laden, TEreignis::Takt}, true},
        VerlassenFall{"BearbeitungAbbruchDannEnde", {TEreignis::AbbruchUngesagt, TEreignis::Laden, TEreignis::Ende}, true}),
    [](const ::testing::TestParamInfo<VerlassenFall>& aInfo) { return std::string(aInfo.param.Name); });

// A tournament whose folder cannot take its pending actions when it leaves (message 22, a new
// load or the end): each goes aside in the program's backup folder and is named to the director,
// none is dropped with only a log line.
struct OrdnerFehltFall
{
    const char* Name;
    TEreignis Ereignis;
};

class DatenbankWorkerOrdnerFehlt : public DatenbankWorkerTest, public ::testing::WithParamInterface<OrdnerFehltFall>
{
};

TEST_P(DatenbankWorkerOrdnerFehlt, AktionenGehenBeiseiteUndWerdenGenannt)
{
    const OrdnerFehltFall fall = GetParam();
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    // The folder's place holds a file: nothing can be written below it (also not as root).
    const QString kein = Datei(u"keinOrdner"_s);
    {
        QFile f(kein);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    fWorker->SetzeTurnier(1, 55);
    fWorker->OMSendBackupVerz(kein, 1);
    fWorker->OMSendLiveTickerAktiv(true);
    fDb.Fehler = true;
    fDb.Resets = {false};
    fWorker->OMDatenbankAktion(Aktion(u"erst"_s, AKTION_SPIEL_STARTEN));
    fWorker->OMDatenbankAktion(Aktion(u"dann"_s, AKTION_SPIEL_BEENDEN));
    fWorker->Tick();
    ASSERT_EQ(fWorker->AnzahlAusstehend(), 2);
    switch (fall.Ereignis) {
    case TEreignis::AbbruchGesagt:
        fWorker->OMTurnierZuruecksetzen(1);
        break;
    case TEreignis::Laden:
        fWorker->SetzeTurnier(2, 56);
        break;
    default:
        fWorker->Cleanup();
        break;
    }
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 0);
    EXPECT_EQ(fUnzustellbar, (QStringList{u"erst"_s, u"dann"_s}));
    EXPECT_EQ(Beschreibungen(Zeilen(ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar)),
              (QStringList{u"erst"_s, u"dann"_s}));
    ASSERT_EQ(fGruende.size(), 2);
    EXPECT_TRUE(fGruende.front().startsWith(TDatenbankWorker::GrundNichtAbgelegt)) << fGruende.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerOrdnerFehlt,
                         ::testing::Values(OrdnerFehltFall{"Abbruch", TEreignis::AbbruchGesagt},
                                           OrdnerFehltFall{"NeueLadung", TEreignis::Laden},
                                           OrdnerFehltFall{"Ende", TEreignis::Ende}),
                         [](const ::testing::TestParamInfo<OrdnerFehltFall>& aInfo) { return std::string(aInfo.param.Name); });

// A tournament made from a pre-registration (load number 1) whose creation, discipline and team
// still wait for the server continues that creation. When it leaves the worker with its folder
// (the end, message 22, a new load) they go into its pending file ahead of its own actions and
// leave the line, instead of going aside at the end: its next load runs the creation first, and
// everything behind it, its own actions included, with the id the creation brings. Nothing of them
// reaches another tournament, nothing is sent twice.
struct WurzelFall
{
    const char* Name;
    TEreignis Ereignis;
    // The creation failed once before (the connection was lost): it waits for its retry.
    bool Ausfall = false;
    // The pre-registration was opened again (load number 2, no folder) and edited before the
    // tournament was made from it.
    bool WiederGeoeffnet = false;
};

void PrintTo(const WurzelFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class DatenbankWorkerWurzel : public DatenbankWorkerTest
{
protected:
    static TDatenbankAktion Von(quint64 aLadenummer, const QString& aBeschreibung, int aNummer)
    {
        TDatenbankAktion a = Aktion(aBeschreibung, aNummer);
        a.SetTurnierID(-1);
        a.SetLadenummer(aLadenummer);
        return a;
    }
    // The pre-registration's creation, discipline and team posted under load number 1.
    void VoranmeldungPosten()
    {
        fWorker->SetzeTurnier(1, -1);
        fWorker->OMSendLiveTickerAktiv(true);
        fWorker->OMDatenbankAktion(Von(1, u"v-anlegen"_s, AKTION_TURNIER_ERSTELLEN));
        fWorker->OMDatenbankAktion(Von(1, u"v-disziplin"_s, AKTION_DISZIPLIN_ERSTELLEN));
        fWorker->OMDatenbankAktion(Von(1, u"v-team"_s, AKTION_TEAM_ANMELDEN));
    }
    // The tournament aLadenummer made from it ("Neues Turnier"), with its folder and its actions.
    void TurnierPosten(quint64 aLadenummer, const QString& aOrdner)
    {
        fWorker->SetzeFortsetzung(aLadenummer, 1);
        fWorker->SetzeTurnier(aLadenummer, -1);
        fWorker->OMSendLiveTickerAktiv(true);
        fWorker->OMSendBackupVerz(aOrdner, aLadenummer);
        fWorker->OMDatenbankAktion(Von(aLadenummer, u"t-update"_s, AKTION_TURNIER_AKTUALISIEREN));
        fWorker->OMDatenbankAktion(Von(aLadenummer, u"t-team"_s, AKTION_TEAM_ANMELDEN));
    }
    void Verlassen(TEreignis aEreignis, quint64 aLadenummer, const QString& aAndererOrdner)
    {
        switch (aEreignis) {
        case TEreignis::AbbruchGesagt:
            fWorker->OMTurnierZuruecksetzen(aLadenummer);
            break;
        case TEreignis::Laden:
            fWorker->SetzeTurnier(aLadenummer + 1, 555);
            fWorker->OMSendBackupVerz(aAndererOrdner, aLadenummer + 1);
            break;
        default:
            fWorker->Cleanup();
            break;
        }
    }
};

class DatenbankWorkerWurzelMit : public DatenbankWorkerWurzel, public ::testing::WithParamInterface<WurzelFall>
{
};

TEST_P(DatenbankWorkerWurzelMit, ErstellungGehtMitInDenOrdnerDesTurniers)
{
    const WurzelFall fall = GetParam();
    QTemporaryDir ablage;
    QTemporaryDir anderer;
    ASSERT_TRUE(ablage.isValid() && anderer.isValid());
    NeuMitAblage(ablage.path());
    fDb.ErstellteTurnierID = 61;
    VoranmeldungPosten();
    QStringList erwartet{u"v-anlegen"_s, u"v-disziplin"_s, u"v-team"_s};
    if (fall.Ausfall) {
        fDb.Antworten[u"v-anlegen"_s] = {TAktionsStatus::Fehler};
        fWorker->Tick();
        ASSERT_EQ(fWorker->AnzahlAusstehend(), 3);
    }
    quint64 turnier = 2;
    if (fall.WiederGeoeffnet) {
        fWorker->SetzeFortsetzung(2, 1);
        fWorker->SetzeTurnier(2, -1);
        fWorker->OMDatenbankAktion(Von(2, u"v-bearbeitet"_s, AKTION_TURNIER_AKTUALISIEREN));
        erwartet.append(u"v-bearbeitet"_s);
        turnier = 3;
    }
    TurnierPosten(turnier, Ordner());
    Verlassen(fall.Ereignis, turnier, anderer.path());

    erwartet << u"t-update"_s << u"t-team"_s;
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), erwartet);
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 0) << "nothing of it stays in line";
    EXPECT_TRUE(fUnzustellbar.isEmpty()) << fUnzustellbar.join(u","_s).toStdString();
    EXPECT_FALSE(QFile::exists(ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar));
    for (const QString& datei : {TDatenbankWorker::DateiUnzustellbar, TDatenbankWorker::DateiOffen, TDatenbankWorker::DateiLiveTicker})
        EXPECT_FALSE(QFile::exists(anderer.path() + u"/"_s + datei)) << datei.toStdString();
    // The other tournament's tick sends nothing of them.
    if (fall.Ereignis != TEreignis::Ende) {
        fWorker->Tick();
        EXPECT_EQ(fDb.Gelaufen, fall.Ausfall ? QStringList{u"v-anlegen"_s} : QStringList{});
    }

    // The tournament restored (load number 9) on its folder with the server up: the creation
    // first, everything behind it with the id it brought, each once; its reply names the
    // restored tournament.
    fDb.Gelaufen.clear();
    fDb.TurnierIDs.clear();
    auto wieder = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    std::vector<TDatenbankAktion> antworten;
    QObject::connect(wieder.get(), &TDatenbankWorker::AktionGespeichert,
                     [&](const TDatenbankAktion& a, qint64) { antworten.push_back(a); });
    wieder->SetzeTurnier(9, -1);
    wieder->OMSendLiveTickerAktiv(true);
    wieder->OMSendBackupVerz(Ordner(), 9);
    wieder->Tick();
    EXPECT_EQ(fDb.Gelaufen, erwartet);
    QList<int> ids(erwartet.size(), 61);
    ids.front() = -1;
    EXPECT_EQ(fDb.TurnierIDs, ids);
    ASSERT_FALSE(antworten.empty());
    EXPECT_EQ(antworten.front().Aktion(), AKTION_TURNIER_ERSTELLEN);
    EXPECT_EQ(antworten.front().Ladenummer(), 9u);
    EXPECT_EQ(antworten.front().TurnierID(), 61);
    EXPECT_EQ(wieder->TurnierID(), 61);
    // The folder keeps the id until the tournament's own file holds it.
    EXPECT_TRUE(Zeilen(Datei(TDatenbankWorker::DateiOffen)).isEmpty());
    EXPECT_EQ(TAktionslog::Lesen(Datei(TDatenbankWorker::DateiOffen)).TurnierID, 61);
    wieder->TurnierIDGesichert(9, 61);
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiUnzustellbar)));
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerWurzelMit,
                         ::testing::Values(WurzelFall{"Ende", TEreignis::Ende},
                                           WurzelFall{"Abbruch", TEreignis::AbbruchGesagt},
                                           WurzelFall{"NeueLadung", TEreignis::Laden},
                                           WurzelFall{"EndeNachVerbindungsausfall", TEreignis::Ende, true},
                                           WurzelFall{"WiederGeoeffnetDannEnde", TEreignis::Ende, false, true},
                                           WurzelFall{"WiederGeoeffnetDannNeueLadung", TEreignis::Laden, true, true}),
                         [](const ::testing::TestParamInfo<WurzelFall>& aInfo) { return std::string(aInfo.param.Name); });

// The pre-registration's creation brought its id before the tournament left (its team waits for
// the connection): nothing moves, the team stays bound to the pre-registration and runs with
// that id, or goes aside at the end; the tournament's folder keeps its own actions alone.
TEST_F(DatenbankWorkerWurzel, ErstellungMitIDBleibtInDerLinie)
{
    for (const TEreignis ereignis : {TEreignis::Ende, TEreignis::Laden}) {
        SCOPED_TRACE(ereignis == TEreignis::Ende ? "Ende" : "NeueLadung");
        QTemporaryDir ablage;
        QTemporaryDir ordner;
        QTemporaryDir anderer;
        ASSERT_TRUE(ablage.isValid() && ordner.isValid() && anderer.isValid());
        NeuMitAblage(ablage.path());
        fDb = Skriptdatenbank{};
        fUnzustellbar.clear();
        fGruende.clear();
        fDb.ErstellteTurnierID = 61;
        VoranmeldungPosten();
        fDb.Antworten[u"v-team"_s] = {TAktionsStatus::Fehler};
        fWorker->Tick();
        ASSERT_EQ(fDb.Gelaufen, (QStringList{u"v-anlegen"_s, u"v-disziplin"_s, u"v-team"_s}));
        TurnierPosten(2, ordner.path());
        Verlassen(ereignis, 2, anderer.path());

        EXPECT_EQ(Beschreibungen(Zeilen(ordner.path() + u"/"_s + TDatenbankWorker::DateiOffen)),
                  (QStringList{u"t-update"_s, u"t-team"_s}));
        const QStringList beiseite = Beschreibungen(Zeilen(ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar));
        EXPECT_TRUE(beiseite.isEmpty());
        if (ereignis == TEreignis::Ende) {
            // It knows its id: the program's pending file keeps it for the next start.
            const QStringList offen = Zeilen(ablage.path() + u"/"_s + TDatenbankWorker::DateiOffen);
            EXPECT_EQ(Beschreibungen(offen), QStringList{u"v-team"_s});
            ASSERT_EQ(offen.size(), 1);
            EXPECT_EQ(TDatenbankAktion::AusAktionszeileOhneQuelle(offen.front())->TurnierID(), 61);
            EXPECT_TRUE(fGruende.isEmpty());
        } else {
            fDb.Gelaufen.clear();
            fDb.TurnierIDs.clear();
            // The pause after the failure first.
            Ticks(3);
            EXPECT_EQ(fDb.Gelaufen, QStringList{u"v-team"_s});
            EXPECT_EQ(fDb.TurnierIDs, QList<int>{61});
        }
        EXPECT_FALSE(QFile::exists(anderer.path() + u"/"_s + TDatenbankWorker::DateiOffen));
    }
}

// The tournament's folder cannot be written when it leaves: the pre-registration's creation and
// what follows it go aside with the tournament's own actions, in line order, each named with the
// reason; none stays in line to be sent later under no id.
TEST_F(DatenbankWorkerWurzel, OrdnerFehltLegtAllesBeiseite)
{
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    const QString kein = Datei(u"keinOrdner"_s);
    {
        QFile f(kein);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    VoranmeldungPosten();
    TurnierPosten(2, kein);
    fWorker->Cleanup();

    const QStringList alle{u"v-anlegen"_s, u"v-disziplin"_s, u"v-team"_s, u"t-update"_s, u"t-team"_s};
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 0);
    EXPECT_EQ(fUnzustellbar, alle);
    EXPECT_EQ(Beschreibungen(Zeilen(ablage.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar)), alle);
    ASSERT_EQ(fGruende.size(), alle.size());
    for (const QString& grund : fGruende)
        EXPECT_TRUE(grund.startsWith(TDatenbankWorker::GrundNichtAbgelegt)) << grund.toStdString();
    EXPECT_TRUE(fDb.Gelaufen.isEmpty());
}

// Held-back actions released into the line (the live ticker switched on while the server is
// away) stay in the held-back file until they run; when their tournament leaves the worker they
// go with the line into the pending file and leave the held-back file, so that the next load
// takes each up once and in order. What is still held stays in the held-back file alone.
struct EinOrtFall
{
    const char* Name;
    TEreignis Ereignis;
    // The live ticker went off again after the withdrawal: the line is held back once more.
    bool TickerWiederAus;
};

class DatenbankWorkerEinOrt : public DatenbankWorkerTest, public ::testing::WithParamInterface<EinOrtFall>
{
};

TEST_P(DatenbankWorkerEinOrt, JedeAktionLiegtAnEinemOrt)
{
    const EinOrtFall fall = GetParam();
    fWorker->SetzeTurnier(1, 55);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    // Registered while the live ticker was off: held back in the file.
    fWorker->OMDatenbankAktion(Aktion(u"team1"_s, AKTION_TEAM_ANMELDEN));
    fWorker->OMDatenbankAktion(Aktion(u"team2"_s, AKTION_TEAM_ANMELDEN));
    // "Liveticker" while the server is away: released, the update behind them, tried in vain.
    fDb.Antworten[u"team1"_s] = {TAktionsStatus::Fehler};
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"update"_s, AKTION_TURNIER_AKTUALISIEREN));
    fWorker->Tick();
    fWorker->OMDatenbankAktion(Aktion(u"entfernen"_s, AKTION_TEAM_ENTFERNEN));
    if (fall.TickerWiederAus)
        fWorker->OMSendLiveTickerAktiv(false);
    switch (fall.Ereignis) {
    case TEreignis::AbbruchGesagt:
        fWorker->OMTurnierZuruecksetzen(1);
        break;
    case TEreignis::Laden:
        fWorker->SetzeTurnier(2, 56);
        break;
    default:
        fWorker->Cleanup();
        break;
    }

    const QStringList offen = Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen)));
    const QStringList gehalten = Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiLiveTicker)));
    if (fall.TickerWiederAus) {
        // The one that waits for its retry stays current; the rest is held back again.
        EXPECT_EQ(offen, QStringList{u"team1"_s});
        EXPECT_EQ(gehalten, (QStringList{u"team2"_s, u"update"_s, u"entfernen"_s}));
    } else {
        EXPECT_EQ(offen, (QStringList{u"team1"_s, u"team2"_s, u"update"_s, u"entfernen"_s}));
        EXPECT_TRUE(gehalten.isEmpty()) << gehalten.join(u","_s).toStdString();
    }
    EXPECT_TRUE(fUnzustellbar.isEmpty());

    // The same tournament loaded again, the server up: every action runs once, in order.
    fDb.Gelaufen.clear();
    auto wieder = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    wieder->SetzeTurnier(3, 55);
    wieder->OMSendLiveTickerAktiv(true);
    wieder->OMSendBackupVerz(Ordner(), 3);
    for (const QString& zeile : Zeilen(Datei(TDatenbankWorker::DateiLiveTicker)))
        wieder->OMDatenbankAktion(*TDatenbankAktion::AusAktionszeileOhneQuelle(zeile));
    QFile::remove(Datei(TDatenbankWorker::DateiLiveTicker));
    wieder->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"team1"_s, u"team2"_s, u"update"_s, u"entfernen"_s}));
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerEinOrt,
                         ::testing::Values(EinOrtFall{"Ende", TEreignis::Ende, false},
                                           EinOrtFall{"Abbruch", TEreignis::AbbruchGesagt, false},
                                           EinOrtFall{"NeueLadung", TEreignis::Laden, false},
                                           EinOrtFall{"EndeTickerWiederAus", TEreignis::Ende, true}),
                         [](const ::testing::TestParamInfo<EinOrtFall>& aInfo) { return std::string(aInfo.param.Name); });

// The pending file a load takes up keeps each of its actions only until it has run (or went
// aside, or was held back again into the held-back file): a program killed after some of them
// ran takes up the rest at its next load, and none twice.
TEST_F(DatenbankWorkerTest, OffeneDateiBehaeltNurWasNochNichtGelaufenIst)
{
    {
        QFile datei(Datei(TDatenbankWorker::DateiOffen));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        for (const char* name : {"eins", "zwei", "drei", "vier"})
            datei.write(Aktion(QString::fromLatin1(name)).AsString().toUtf8() + "\r\n");
    }
    // "drei" loses the connection: it waits for its retry, "vier" behind it.
    fDb.Antworten[u"drei"_s] = {TAktionsStatus::Fehler};
    fWorker->SetzeTurnier(1, 55);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    fWorker->Tick();
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), (QStringList{u"drei"_s, u"vier"_s}));
    // The live ticker off: "vier" is held back again, in the held-back file alone.
    fWorker->OMSendLiveTickerAktiv(false);
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), QStringList{u"drei"_s});
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiLiveTicker))), QStringList{u"vier"_s});

    // The program killed here (no end of the worker), the tournament loaded again: the rest runs
    // once, in order.
    fWorker.reset();
    fDb.Gelaufen.clear();
    fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    fWorker->SetzeTurnier(2, 55);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 2);
    for (const QString& zeile : Zeilen(Datei(TDatenbankWorker::DateiLiveTicker)))
        fWorker->OMDatenbankAktion(*TDatenbankAktion::AusAktionszeileOhneQuelle(zeile));
    QFile::remove(Datei(TDatenbankWorker::DateiLiveTicker));
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"drei"_s, u"vier"_s}));
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
}

// Every action the worker takes is on disk from that moment until it has run: a process killed
// (the worker dropped without its end) loses none, and the next load sends each that had not
// run, once, with the id the tournament's creation brought. "NachDerErstellung" is the order in
// which a blocked tick after the creation made a second central tournament.
struct AbbruchFall
{
    const char* Name;
    // Actions that ran before the kill; the next one loses the connection.
    int Gelaufen;
};

void PrintTo(const AbbruchFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class DatenbankWorkerAbgeschossen : public DatenbankWorkerTest, public ::testing::WithParamInterface<AbbruchFall>
{
};

TEST_P(DatenbankWorkerAbgeschossen, JedeGenommeneAktionLaeuftNachDemNeustartEinmal)
{
    const AbbruchFall fall = GetParam();
    const QStringList alle{u"anlegen"_s, u"team"_s, u"spiel"_s, u"spieler"_s};
    fDb.ErstellteTurnierID = 61;
    if (fall.Gelaufen < alle.size())
        fDb.Antworten[alle[fall.Gelaufen]] = {TAktionsStatus::Fehler};
    fWorker->SetzeTurnier(1, -1);
    fWorker->OMSendLiveTickerAktiv(true);
    // The creation is taken before the folder is known, the rest after it.
    TDatenbankAktion anlegen = Aktion(alle[0], AKTION_TURNIER_ERSTELLEN, 1);
    anlegen.SetTurnierID(-1);
    fWorker->OMDatenbankAktion(anlegen);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), alle.mid(0, 1));
    TDatenbankAktion team = Aktion(alle[1], AKTION_TEAM_ANMELDEN, 2);
    team.SetTurnierID(-1);
    fWorker->OMDatenbankAktion(team);
    TDatenbankAktion spiel = Aktion(alle[2], AKTION_SPIEL_STARTEN, 3);
    spiel.SetTurnierID(-1);
    fWorker->OMDatenbankAktion(spiel);
    fWorker->OMDatenbankAktion(Aktion(alle[3], AKTION_SPIELER_ANLEGEN, 4));
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), alle);
    fWorker->Tick();
    ASSERT_EQ(fDb.Gelaufen.size(), std::min<qsizetype>(fall.Gelaufen + 1, alle.size()));

    // Killed: no end of the worker, the files as they are.
    fWorker.reset();
    const QStringList offen = Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen)));
    EXPECT_EQ(offen, alle.mid(fall.Gelaufen));
    const QStringList vorher = fDb.Gelaufen.mid(0, fall.Gelaufen);
    fDb.Gelaufen.clear();
    fDb.TurnierIDs.clear();

    // Restored (load number 2) with the server up; the tournament file knows the id when its
    // creation had answered.
    fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    fWorker->SetzeTurnier(2, fall.Gelaufen > 0 ? 61 : -1);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 2);
    fWorker->Tick();
    EXPECT_EQ(vorher + fDb.Gelaufen, alle) << "every action once, in order";
    for (qsizetype i = 0; i < fDb.Gelaufen.size(); ++i) {
        if (fDb.Gelaufen[i] == u"team"_s || fDb.Gelaufen[i] == u"spiel"_s) {
            EXPECT_EQ(fDb.TurnierIDs[i], 61) << fDb.Gelaufen[i].toStdString();
        }
    }
    EXPECT_TRUE(fUnzustellbar.isEmpty()) << fUnzustellbar.join(u","_s).toStdString();
    // A creation that ran in this run: the folder keeps its id until the tournament's file has it.
    fWorker->TurnierIDGesichert(2, 61);
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerAbgeschossen,
                         ::testing::Values(AbbruchFall{"NichtsGelaufen", 0}, AbbruchFall{"NachDerErstellung", 1},
                                           AbbruchFall{"NachDerAnmeldung", 2}, AbbruchFall{"AllesGelaufen", 4}),
                         [](const ::testing::TestParamInfo<AbbruchFall>& aInfo) { return std::string(aInfo.param.Name); });

// A pre-registration that has its central id (no folder) edited while the server is away, then
// the program killed: its actions are in the program's pending file from the moment they were
// taken, and the next start sends each once, in order, under its id.
TEST_F(DatenbankWorkerTest, VoranmeldungMitIDUeberstehtDenAbschuss)
{
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    fDb.Fehler = true;
    fDb.Resets = {false};
    fWorker->SetzeTurnier(1, 7);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMDatenbankAktion(Aktion(u"update"_s, AKTION_TURNIER_AKTUALISIEREN));
    TDatenbankAktion team = Aktion(u"team"_s, AKTION_TEAM_ANMELDEN);
    team.SetTurnierID(-1);
    fWorker->OMDatenbankAktion(team);
    fWorker->Tick();
    fWorker.reset();
    const QString offen = ablage.path() + u"/"_s + TDatenbankWorker::DateiOffen;
    EXPECT_EQ(Beschreibungen(Zeilen(offen)), (QStringList{u"update"_s, u"team"_s}));

    fDb = Skriptdatenbank{};
    NeuMitAblage(ablage.path());
    fWorker->Initialize(0);
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"update"_s, u"team"_s}));
    EXPECT_EQ(fDb.TurnierIDs, (QList<int>{7, 7}));
    EXPECT_FALSE(QFile::exists(offen));
    EXPECT_TRUE(fUnzustellbar.isEmpty());
}

// A held-back file with an earlier run's lines, the tournament loaded again without the restore
// (which would re-post them), one more action held: whatever comes next (the end, message 22,
// the live ticker on), the earlier lines stay until they are released or sent.
TEST_F(DatenbankWorkerTest, FruehereZurueckgehalteneZeilenBleibenInIhrerDatei)
{
    for (const TEreignis ereignis : {TEreignis::Ende, TEreignis::AbbruchGesagt, TEreignis::Takt}) {
        SCOPED_TRACE(static_cast<int>(ereignis));
        {
            QFile datei(Datei(TDatenbankWorker::DateiLiveTicker));
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            for (const char* name : {"alt1", "alt2", "alt3"})
                datei.write(Aktion(QString::fromLatin1(name)).AsString().toUtf8() + "\r\n");
        }
        fDb.Gelaufen.clear();
        fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
        fWorker->SetzeTurnier(1, 7);
        fWorker->OMSendLiveTickerAktiv(false);
        fWorker->OMSendBackupVerz(Ordner(), 1);
        fWorker->OMDatenbankAktion(Aktion(u"neu"_s));
        switch (ereignis) {
        case TEreignis::AbbruchGesagt:
            fWorker->OMTurnierZuruecksetzen(1);
            break;
        case TEreignis::Takt:
            // Released and sent: the new line leaves, the earlier ones wait for the restore.
            fWorker->OMSendLiveTickerAktiv(true);
            fWorker->Tick();
            EXPECT_EQ(fDb.Gelaufen, QStringList{u"neu"_s});
            EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiLiveTicker))),
                      (QStringList{u"alt1"_s, u"alt2"_s, u"alt3"_s}));
            fWorker->Cleanup();
            continue;
        default:
            fWorker->Cleanup();
            break;
        }
        EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiLiveTicker))),
                  (QStringList{u"alt1"_s, u"alt2"_s, u"alt3"_s, u"neu"_s}));
    }
}

// A restore on a folder whose pending file holds the lines an older version of the program also
// left in the held-back file at its end (it released them into the line, then wrote both): the
// worker takes up the pending file, the restore posts the held-back lines again, and each action
// runs once, in the pending file's order.
TEST_F(DatenbankWorkerTest, ZeilenInBeidenDateienLaufenEinmal)
{
    const QList<TDatenbankAktion> alte{Aktion(u"alt1"_s), Aktion(u"alt2"_s)};
    for (const QString& name : {TDatenbankWorker::DateiOffen, TDatenbankWorker::DateiLiveTicker}) {
        QFile datei(Datei(name));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        for (const TDatenbankAktion& a : alte)
            datei.write(a.AsString().toUtf8() + "\r\n");
    }
    fWorker->SetzeTurnier(1, 7);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    for (const QString& zeile : Zeilen(Datei(TDatenbankWorker::DateiLiveTicker))) {
        const auto aktion = TDatenbankAktion::AusAktionszeile(zeile);
        ASSERT_TRUE(aktion.has_value()) << aktion.error().toStdString();
        fWorker->OMDatenbankAktion(*aktion);
    }
    fWorker->OMDatenbankAktion(Aktion(u"neu"_s));
    Ticks(4);
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"alt1"_s, u"alt2"_s, u"neu"_s}));
}

// A new tournament's set-up cancelled at the tables while the server is away (message 24): what
// it posted is never sent and its files keep nothing of it; what its folder held before stays;
// a pre-registration it continued keeps its creation, discipline and team in line, sent with the
// pre-registration's own id once the server answers, and a tournament made from it again takes
// them over.
TEST_F(DatenbankWorkerWurzel, AbgebrochenerAufbauGibtDerVoranmeldungZurueck)
{
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    NeuMitAblage(ablage.path());
    fDb.ErstellteTurnierID = 61;
    fDb.Fehler = true;
    fDb.Resets = {false, false, false, false};
    {
        QFile datei(Datei(TDatenbankWorker::DateiOffen));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(Aktion(u"frueher"_s).AsString().toUtf8() + "\r\n");
    }
    VoranmeldungPosten();
    TurnierPosten(2, Ordner());
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))),
              (QStringList{u"frueher"_s, u"v-anlegen"_s, u"v-disziplin"_s, u"v-team"_s, u"t-update"_s, u"t-team"_s}))
        << "the tournament continuing the pre-registration keeps its creation on disk";

    fWorker->OMTurnierAufgeben(2);
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), QStringList{u"frueher"_s});
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiLiveTicker)));
    EXPECT_EQ(fWorker->AnzahlAusstehend(), 3) << "the pre-registration's actions stay in line";

    // Made again from the pre-registration (load number 3, another folder), the server back.
    QTemporaryDir zweiter;
    ASSERT_TRUE(zweiter.isValid());
    fWorker->SetzeFortsetzung(3, 1);
    fWorker->SetzeTurnier(3, -1);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(zweiter.path(), 3);
    fWorker->OMDatenbankAktion(Von(3, u"t2-update"_s, AKTION_TURNIER_AKTUALISIEREN));
    fDb.Fehler = false;
    fDb.Resets.clear();
    for (int i = 0; i < 8 && fWorker->AnzahlAusstehend() > 0; ++i)
        fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"v-anlegen"_s, u"v-disziplin"_s, u"v-team"_s, u"t2-update"_s}));
    EXPECT_EQ(fDb.TurnierIDs, (QList<int>{-1, 61, 61, 61}));
    EXPECT_TRUE(fUnzustellbar.isEmpty()) << fUnzustellbar.join(u","_s).toStdString();
    fWorker->TurnierIDGesichert(3, 61);
    EXPECT_FALSE(QFile::exists(zweiter.path() + u"/"_s + TDatenbankWorker::DateiOffen));
    fWorker->Cleanup();
}

// A plain new tournament cancelled at the tables with the server away, then made again: only
// the second one reaches the central database.
TEST_F(DatenbankWorkerTest, AbgebrochenerAufbauSendetNichts)
{
    fDb.Fehler = true;
    fDb.Resets = {false};
    fWorker->SetzeTurnier(1, -1);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    TDatenbankAktion anlegen = Aktion(u"erster"_s, AKTION_TURNIER_ERSTELLEN);
    anlegen.SetTurnierID(-1);
    fWorker->OMDatenbankAktion(anlegen);
    fWorker->OMDatenbankAktion(Aktion(u"spieler"_s, AKTION_SPIELER_ANLEGEN));
    fWorker->OMDatenbankAktion(Aktion(u"team"_s, AKTION_TEAM_ANMELDEN));
    fWorker->Tick();
    fWorker->OMSendLiveTickerAktiv(false);
    fWorker->OMDatenbankAktion(Aktion(u"gehalten"_s));
    ASSERT_TRUE(QFile::exists(Datei(TDatenbankWorker::DateiLiveTicker)));
    fWorker->OMTurnierAufgeben(1);
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiLiveTicker)));
    fWorker->OMSendLiveTickerAktiv(true);

    fWorker->SetzeTurnier(2, -1);
    fWorker->OMSendBackupVerz(Ordner(), 2);
    anlegen.SetBeschreibung(u"zweiter"_s);
    fWorker->OMDatenbankAktion(anlegen);
    fDb.Fehler = false;
    for (int i = 0; i < 4; ++i)
        fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"spieler"_s, u"zweiter"_s}));
    fWorker->Cleanup();
}

// The program's path: the data hub starts the worker through the bus, posts reach it on its
// thread, and the id it gets back lands in the live tournament on this thread.
class DatenbankWorkerBusTest : public DomaenenTest
{
protected:
    static constexpr int TeamID = 9;
    static constexpr int Slot = 2;

    // A tournament with the central id aId and a discipline in slot 2 holding team 9, both with
    // the central id aObjektId.
    static std::unique_ptr<TTurnier> Turnier(qint64 aId, qint64 aObjektId, int aVersion)
    {
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(u"Pokal"_s);
        turnier->SetTurnierstart(QDateTime(QDate(2030, 5, 1), QTime(10, 0)));
        turnier->SetID(aId);
        turnier->SetVersionsnummer(aVersion);
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(Slot);
        disziplin->SetDBID(aObjektId);
        auto team = std::make_unique<TTeam>();
        team->SetTeamID(TeamID);
        team->SetDisziplinID(Slot);
        team->SetDBID(aObjektId);
        disziplin->AddTeam(std::move(team));
        turnier->SetDisziplin(Slot, std::move(disziplin));
        return turnier;
    }

    // The worker started through aBus as the program starts it, the live ticker on.
    static TDatenbankWorker* StarteMitLiveticker(TDaten& aDaten, TDatenbankWorkerBus& aBus, TDatenbankWorkerUmgebung aUmgebung)
    {
        aBus.SetUmgebung(std::move(aUmgebung));
        SetWorkerBus(&aBus);
        aDaten.StarteDatenbankWorker();
        WorkerBus()->Post(WorkerTaskDatenbank, NachrichtLiveTickerAktiv, true);
        return aBus.Worker();
    }

    // Action aAktion made of aTurnier itself, of its discipline or of its team.
    static TDatenbankAktion AktionFuer(TTurnier& aTurnier, int aAktion)
    {
        switch (aAktion) {
        case AKTION_DISZIPLIN_ERSTELLEN:
            return TDatenbankAktion(aTurnier.Disziplin(Slot), aAktion);
        case AKTION_TEAM_ANMELDEN:
            return TDatenbankAktion(aTurnier.GetTeamByID(TeamID), aAktion);
        default:
            return TDatenbankAktion(&aTurnier, aAktion, 0);
        }
    }
};

TEST_F(DatenbankWorkerBusTest, PostErreichtWorkerUndIdLandetImLebendenObjekt)
{
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(std::make_unique<TTurnier>());
    Skriptdatenbank db;
    TDatenbankWorkerBus bus;
    bus.SetUmgebung(db.Umgebung());
    SetWorkerBus(&bus);
    daten->StarteDatenbankWorker();
    ASSERT_TRUE(bus.IstGestartet(WorkerTaskDatenbank));
    QStringList status;
    QObject::connect(&bus, &TDatenbankWorkerBus::Datenbankstatus, [&status](TDatenbankStatus, const QString& t) { status.append(t); });

    TDatenbankAktion neu = Aktion(u"neu"_s, AKTION_TURNIER_ERSTELLEN);
    neu.SetSourceTyp(TDatenbankAktion::SourceTurnier);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtLiveTickerAktiv, true);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion, QVariant::fromValue(neu));
    TDatenbankWorker* w = bus.Worker();
    QMetaObject::invokeMethod(w, [w] { w->Tick(); }, Qt::BlockingQueuedConnection);
    QElapsedTimer uhr;
    uhr.start();
    while (daten->Turnier()->ID() != 4711 && uhr.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(daten->Turnier()->ID(), 4711);
    EXPECT_EQ(db.Gelaufen, QStringList{u"neu"_s});
    EXPECT_TRUE(status.contains(u"Datenbank aktualisiert."_s));
    daten->StoppeDatenbankWorker();
    EXPECT_FALSE(bus.IstGestartet(WorkerTaskDatenbank));
    SetWorkerBus(nullptr);
}

// A tick at work on the central database counts as a database job: the end of the database layer
// waits for it (and leaves the objects to it when it outlives the wait) as for any other job.
TEST(DatenbankWorkerEnde, TaktAmWerkZaehltAlsDatenbankauftrag)
{
    Skriptdatenbank db;
    TDatenbankWorkerUmgebung umgebung = db.Umgebung();
    std::promise<void> begonnen;
    std::promise<void> weiter;
    std::shared_future<void> freigabe = weiter.get_future().share();
    umgebung.Ausfuehren = [&begonnen, freigabe](TDatenbankAktion& a) {
        begonnen.set_value();
        freigabe.wait();
        a.SetGespeichert(true);
        return TAktionsErgebnis{TAktionsStatus::Gespeichert, -1, {}};
    };
    TDatenbankWorkerThread thread(umgebung, 0);
    TDatenbankWorker* w = thread.Worker();
    QMetaObject::invokeMethod(
        w, [w] {
            w->OMSendLiveTickerAktiv(true);
            w->OMDatenbankAktion(Aktion(u"lang"_s));
        },
        Qt::BlockingQueuedConnection);
    const int vorher = TDatenbankAuftrag::AnzahlArbeitend();
    QMetaObject::invokeMethod(w, [w] { w->Tick(); }, Qt::QueuedConnection);
    ASSERT_EQ(begonnen.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(TDatenbankAuftrag::AnzahlArbeitend(), vorher + 1);
    weiter.set_value();
    QMetaObject::invokeMethod(w, [] {}, Qt::BlockingQueuedConnection);
    EXPECT_EQ(TDatenbankAuftrag::AnzahlArbeitend(), vorher);
    EXPECT_TRUE(thread.Beenden());
}

// A long line after an outage, drained on the worker's own thread by a scripted server whose
// call for one action waits at a gate: what the director does during the drain, and the
// program's end, are taken between two actions.
class DatenbankWorkerLangeLinie : public ::testing::Test
{
protected:
    static constexpr int kAnzahl = 300;
    // The action whose call waits at the gate.
    static constexpr int kTor = 50;

    void SetUp() override
    {
        ASSERT_TRUE(fOrdner.isValid());
        // The line the outage left: the folder's pending file, as a run before this one left it.
        QFile datei(Pfad());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        for (int i = 0; i < kAnzahl; ++i)
            datei.write(Aktion(u"a%1"_s.arg(i), AKTION_SPIEL_STARTEN, i + 1).AsString().toUtf8() + "\r\n");
    }

    TDatenbankWorkerUmgebung Umgebung()
    {
        TDatenbankWorkerUmgebung u = fDb.Umgebung();
        u.Ausfuehren = [this](TDatenbankAktion& a) {
            std::unique_lock sperre(fSperre);
            fGelaufen.append(a.Beschreibung());
            if (fGelaufen.size() == kTor + 1) {
                fAmTor = true;
                fWecker.notify_all();
                fWecker.wait(sperre, [this] { return fOffen; });
            } else if (fGelaufen.size() > kTor + 1) {
                // A server far away: the rest of the line takes seconds.
                sperre.unlock();
                QThread::msleep(10);
            }
            a.SetGespeichert(true);
            return TAktionsErgebnis{TAktionsStatus::Gespeichert, -1, {}};
        };
        return u;
    }
    QString Pfad() const { return fOrdner.filePath(TDatenbankWorker::DateiOffen); }
    // Starts the drain and waits until the gate holds it.
    void BisZumTor(TDatenbankWorker* aWorker)
    {
        const QString ordner = fOrdner.path();
        QMetaObject::invokeMethod(
            aWorker, [aWorker, ordner] {
                aWorker->SetzeTurnier(1, 7);
                aWorker->OMSendLiveTickerAktiv(true);
                aWorker->OMSendBackupVerz(ordner, 1);
                aWorker->Tick();
            },
            Qt::QueuedConnection);
        std::unique_lock sperre(fSperre);
        ASSERT_TRUE(fWecker.wait_for(sperre, std::chrono::seconds(20), [this] { return fAmTor; }));
    }
    void Oeffnen()
    {
        const std::lock_guard sperre(fSperre);
        fOffen = true;
        fWecker.notify_all();
    }
    qsizetype AnzahlGelaufen()
    {
        const std::lock_guard sperre(fSperre);
        return fGelaufen.size();
    }

    QTemporaryDir fOrdner;
    Skriptdatenbank fDb;
    std::mutex fSperre;
    std::condition_variable fWecker;
    QStringList fGelaufen;
    bool fAmTor = false;
    bool fOffen = false;
};

TEST_F(DatenbankWorkerLangeLinie, WasDerLeiterTutIstNachDerAktionAmWerkAufDerPlatte)
{
    TDatenbankWorkerThread thread(Umgebung(), 0);
    TDatenbankWorker* w = thread.Worker();
    BisZumTor(w);
    // A result keyed in while the call at the gate is at work.
    QMetaObject::invokeMethod(w, [w] { w->OMDatenbankAktion(Aktion(u"ergebnis"_s, AKTION_SPIEL_BEENDEN, 9999)); },
                              Qt::QueuedConnection);
    Oeffnen();
    // Within the next few actions it is in the pending file, long before the drain ends.
    QElapsedTimer uhr;
    uhr.start();
    bool aufDerPlatte = false;
    while (!aufDerPlatte && uhr.elapsed() < 20000 && AnzahlGelaufen() < kAnzahl) {
        aufDerPlatte = Zeilen(Pfad()).contains(Aktion(u"ergebnis"_s, AKTION_SPIEL_BEENDEN, 9999).AsString());
        if (!aufDerPlatte)
            QThread::msleep(1);
    }
    const qsizetype gelaufen = AnzahlGelaufen();
    EXPECT_TRUE(aufDerPlatte);
    EXPECT_LT(gelaufen, kTor + 40) << "on disk only after " << gelaufen << " of " << kAnzahl << " actions";
    while (AnzahlGelaufen() < kAnzahl + 1 && uhr.elapsed() < 60000)
        QThread::msleep(5);
    EXPECT_TRUE(thread.Beenden());
    // Every action once, in order, the result after the line it found.
    ASSERT_EQ(fGelaufen.size(), kAnzahl + 1);
    EXPECT_EQ(fGelaufen.back(), u"ergebnis"_s);
    EXPECT_FALSE(QFile::exists(Pfad()));
}

TEST_F(DatenbankWorkerLangeLinie, EndeImLeerenWartetNurAufDieAktionAmWerk)
{
    auto thread = std::make_unique<TDatenbankWorkerThread>(Umgebung(), 0, 5000);
    TDatenbankWorker* w = thread->Worker();
    BisZumTor(w);
    QMetaObject::invokeMethod(w, [w] { w->OMDatenbankAktion(Aktion(u"ergebnis"_s, AKTION_SPIEL_BEENDEN, 9999)); },
                              Qt::QueuedConnection);
    // The program ends while the call at the gate is at work (the rest of the line would take
    // seconds more than the end's bound).
    auto oeffner = std::async(std::launch::async, [this] {
        QThread::msleep(100);
        Oeffnen();
    });
    EXPECT_TRUE(thread->Beenden()) << "the end waited for the whole line";
    oeffner.get();
    const qsizetype gelaufen = AnzahlGelaufen();
    EXPECT_LT(gelaufen, kTor + 40);

    // The next start on the folder: everything not run, once, in order, the result last.
    fDb.Gelaufen.clear();
    TDatenbankWorker wieder(fDb.Umgebung());
    wieder.SetzeTurnier(2, 7);
    wieder.OMSendLiveTickerAktiv(true);
    wieder.OMSendBackupVerz(fOrdner.path(), 2);
    wieder.Tick();
    QStringList alle = fGelaufen + fDb.Gelaufen;
    ASSERT_EQ(alle.size(), kAnzahl + 1);
    for (int i = 0; i < kAnzahl; ++i)
        ASSERT_EQ(alle[i], u"a%1"_s.arg(i)) << i;
    EXPECT_EQ(alle.back(), u"ergebnis"_s);
    EXPECT_FALSE(QFile::exists(Pfad()));
}

// The pending file is a log: a line per action taken, a short record per action done, a rewrite
// when the dead part outweighs the live one. A program killed anywhere in a long drain (the
// worker dropped without its end), also right before or after a rewrite, sends every action
// that had not run once at its next start, in order, and none that had.
class DatenbankWorkerLogAbschuss : public DatenbankWorkerTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(DatenbankWorkerLogAbschuss, JedeAktionNachDemNeustartGenauEinmal)
{
    constexpr int anzahl = 300;
    const int gelaufen = GetParam();
    fWorker->SetzeTurnier(1, 7);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    QStringList alle;
    for (int i = 0; i < anzahl; ++i) {
        alle.append(u"a%1"_s.arg(i));
        fWorker->OMDatenbankAktion(Aktion(alle.back(), AKTION_SPIEL_STARTEN, i + 1));
    }
    if (gelaufen < anzahl)
        fDb.Antworten[alle[gelaufen]] = {TAktionsStatus::Fehler};
    fWorker->Tick();
    ASSERT_EQ(fDb.Gelaufen.size(), std::min(gelaufen + 1, anzahl));
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), alle.mid(gelaufen));
    // The file stays within a bound of its live part: the dead part is rewritten away.
    const qint64 zeile = Aktion(alle.back()).AsString().toUtf8().size() + 2;
    EXPECT_LE(QFileInfo(Datei(TDatenbankWorker::DateiOffen)).size(),
              (2 * (anzahl - gelaufen) + TAktionslog::MindestTot + 1) * (zeile + 8));

    fWorker.reset();
    fDb.Gelaufen.clear();
    fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    fWorker->SetzeTurnier(2, 7);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 2);
    // Taken after the restart, behind what the file kept.
    fWorker->OMDatenbankAktion(Aktion(u"neu"_s, AKTION_SPIEL_BEENDEN, 500));
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, alle.mid(gelaufen) + QStringList{u"neu"_s});
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
}

// Killed before the first action, after one, in the middle (before and after the first rewrite),
// after the second rewrite, before the last and after all.
INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerLogAbschuss, ::testing::Values(0, 1, 149, 150, 151, 226, 299, 300));

// A program killed while an action's call was at work left the line with a note that it was sent.
// After the restart a creation is looked up first: a tournament the call had made is taken, not
// made twice; none is sent; a look-up that fails sends nothing and tries again. A withdrawal
// that finds nothing to withdraw then is done, not set aside.
struct VielleichtFall
{
    const char* Name;
    int Aktion;
    // What the look-up answers (nothing: it failed).
    std::optional<qint64> Gefunden;
    // What the server answers the call.
    TAktionsStatus Antwort;
    QStringList Gesendet;
    int TurnierIDDanach;
};

class DatenbankWorkerVielleicht : public DatenbankWorkerTest, public ::testing::WithParamInterface<VielleichtFall>
{
};

TEST_P(DatenbankWorkerVielleicht, WasGespeichertSeinKannWirdNichtDoppeltGesendet)
{
    const VielleichtFall fall = GetParam();
    TDatenbankAktion erste = Aktion(u"erste"_s, fall.Aktion, 1);
    erste.SetTurnierID(fall.Aktion == AKTION_TURNIER_ERSTELLEN ? -1 : 7);
    TDatenbankAktion danach = Aktion(u"danach"_s, AKTION_SPIEL_STARTEN, 2);
    danach.SetTurnierID(-1);
    {
        QFile datei(Datei(TDatenbankWorker::DateiOffen));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(erste.AsString().toUtf8() + "\r\n");
        datei.write(danach.AsString().toUtf8() + "\r\n");
        // The note the killed program wrote before the call.
        datei.write("#L 0\r\n");
    }
    int nachgeschlagen = 0;
    TDatenbankWorkerUmgebung umgebung = fDb.Umgebung();
    umgebung.Nachschlagen = [&](const TDatenbankAktion&) {
        ++nachgeschlagen;
        return fall.Gefunden;
    };
    fDb.ErstellteTurnierID = 62;
    fDb.Antworten[u"erste"_s] = {fall.Antwort};
    fWorker = std::make_unique<TDatenbankWorker>(umgebung);
    Verbinden();
    std::vector<qint64> ids;
    QObject::connect(fWorker.get(), &TDatenbankWorker::AktionGespeichert,
                     [&](const TDatenbankAktion& a, qint64) { ids.push_back(a.TurnierID()); });
    fWorker->SetzeTurnier(1, fall.Aktion == AKTION_TURNIER_ERSTELLEN ? -1 : 7);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, fall.Gesendet);
    EXPECT_EQ(nachgeschlagen, fall.Aktion == AKTION_TURNIER_ERSTELLEN ? 1 : 0);
    EXPECT_TRUE(fUnzustellbar.isEmpty()) << fUnzustellbar.join(u","_s).toStdString();
    EXPECT_EQ(fWorker->TurnierID(), fall.TurnierIDDanach);
    if (!fall.Gefunden) {
        // Nothing sent: the creation waits, still noted as possibly stored.
        EXPECT_EQ(fWorker->AnzahlAusstehend(), 2);
        const auto inhalt = TAktionslog::Lesen(Datei(TDatenbankWorker::DateiOffen));
        ASSERT_EQ(inhalt.Offen.size(), 2u);
        EXPECT_TRUE(inhalt.Offen.front().AmWerk);
    } else {
        EXPECT_EQ(fWorker->AnzahlAusstehend(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, DatenbankWorkerVielleicht,
    ::testing::Values(
        VielleichtFall{"ErstellungGefunden", AKTION_TURNIER_ERSTELLEN, 61, TAktionsStatus::Gespeichert, {u"danach"_s}, 61},
        VielleichtFall{"ErstellungNichtGefunden", AKTION_TURNIER_ERSTELLEN, -1, TAktionsStatus::Gespeichert,
                       {u"erste"_s, u"danach"_s}, 62},
        VielleichtFall{"NachschlagenFehlgeschlagen", AKTION_TURNIER_ERSTELLEN, std::nullopt, TAktionsStatus::Gespeichert, {}, -1},
        VielleichtFall{"RueckzugSchonGeschehen", AKTION_TEAM_ENTFERNEN, -1, TAktionsStatus::Abgelehnt,
                       {u"erste"_s, u"danach"_s}, 7}),
    [](const ::testing::TestParamInfo<VielleichtFall>& aInfo) { return std::string(aInfo.param.Name); });

// An action whose line could not be appended (here the file's name is taken by a folder, as a
// full disk would refuse it) is named to the director and written again from the line as soon
// as the file can be written: a kill after that loses nothing.
TEST_F(DatenbankWorkerTest, FehlgeschlagenesAnhaengenWirdGemeldetUndNachgeholt)
{
    fDb.Fehler = true;
    fDb.Resets = {false, false, false};
    fWorker->SetzeTurnier(1, 7);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    ASSERT_TRUE(QDir().mkdir(Datei(TDatenbankWorker::DateiOffen)));
    fWorker->OMDatenbankAktion(Aktion(u"eins"_s, AKTION_SPIEL_BEENDEN, 1));
    ASSERT_FALSE(fStatus.isEmpty());
    EXPECT_TRUE(fStatus.back().contains(u"nicht auf der Platte gesichert"_s)) << fStatus.back().toStdString();
    ASSERT_TRUE(QDir().rmdir(Datei(TDatenbankWorker::DateiOffen)));
    fWorker->Tick();
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), QStringList{u"eins"_s});
    fWorker->OMDatenbankAktion(Aktion(u"zwei"_s, AKTION_SPIEL_BEENDEN, 2));
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiOffen))), (QStringList{u"eins"_s, u"zwei"_s}));

    fWorker.reset();
    fDb.Fehler = false;
    fDb.Resets.clear();
    fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    fWorker->SetzeTurnier(2, 7);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 2);
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"eins"_s, u"zwei"_s}));
}

// Damaged files of the worker lose nothing that is still intact: an unreadable line of the
// program's own pending file goes aside into its dead-letter file, and an unreadable record of
// lines an end set aside is kept under another name before a new one is written.
TEST_F(DatenbankWorkerTest, BeschaedigteDateienWerdenBeiseitegelegt)
{
    QTemporaryDir ablage;
    ASSERT_TRUE(ablage.isValid());
    const QDir programm(ablage.path());
    {
        QFile datei(programm.filePath(TDatenbankWorker::DateiOffen));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(Aktion(u"lesbar"_s).AsString().toUtf8() + "\r\n");
        datei.write("kaputt;;\r\n");
        QFile xml(programm.filePath(TDatenbankWorker::DateiVoranmeldungszeilen));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write("<Voranmeldungszeilen><Zeile Datei=\"a.xml\">alt</Zeile>");
    }
    NeuMitAblage(ablage.path());
    fWorker->Initialize(0);
    EXPECT_EQ(Zeilen(programm.filePath(TDatenbankWorker::DateiUnzustellbar)), QStringList{u"kaputt;;"_s});
    EXPECT_EQ(Beschreibungen(Zeilen(programm.filePath(TDatenbankWorker::DateiOffen))), QStringList{u"lesbar"_s});

    // A pre-registration without its central id whose action the end sets aside.
    fWorker->SetzeVoranmeldungsdateien({{1, programm.filePath(u"v.xml"_s)}});
    fWorker->SetzeTurnier(1, -1);
    fWorker->OMSendLiveTickerAktiv(true);
    TDatenbankAktion team = Aktion(u"team"_s, AKTION_TEAM_ANMELDEN);
    team.SetTurnierID(-1);
    team.SetLadenummer(1);
    fWorker->OMDatenbankAktion(team);
    fWorker->Cleanup();
    const QStringList beiseite =
        programm.entryList({TDatenbankWorker::DateiVoranmeldungszeilen + u".beschaedigt.*"_s}, QDir::Files);
    ASSERT_EQ(beiseite.size(), 1) << programm.entryList().join(u","_s).toStdString();
    QFile alt(programm.filePath(beiseite.front()));
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(alt.readAll().contains("alt"));
    QFile neu(programm.filePath(TDatenbankWorker::DateiVoranmeldungszeilen));
    ASSERT_TRUE(neu.open(QIODevice::ReadOnly));
    EXPECT_TRUE(neu.readAll().contains("v.xml"));
    EXPECT_TRUE(std::any_of(fStatus.begin(), fStatus.end(), [](const QString& t) { return t.contains(u"beiseitegelegt"_s); }));
}

// A tournament renamed while its live ticker is off: its held-back actions follow it to the new
// folder, where a restore after a kill finds them.
TEST_F(DatenbankWorkerTest, ZurueckgehalteneFolgenDemUmbenanntenTurnier)
{
    QTemporaryDir neuerOrdner;
    ASSERT_TRUE(neuerOrdner.isValid());
    fWorker->SetzeTurnier(1, 7);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    fWorker->OMDatenbankAktion(Aktion(u"vorher"_s, AKTION_TEAM_ANMELDEN, 1));
    fWorker->OMSendBackupVerz(neuerOrdner.path(), 1);
    fWorker->OMDatenbankAktion(Aktion(u"nachher"_s, AKTION_TEAM_ANMELDEN, 2));
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiLiveTicker)));
    EXPECT_EQ(Beschreibungen(Zeilen(neuerOrdner.filePath(TDatenbankWorker::DateiLiveTicker))),
              (QStringList{u"vorher"_s, u"nachher"_s}));
    // Released later: the file lets both go, and nothing of them stays as an earlier run's.
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"vorher"_s, u"nachher"_s}));
    EXPECT_FALSE(QFile::exists(neuerOrdner.filePath(TDatenbankWorker::DateiLiveTicker)));
}

// The creation of a tournament ran and the program was killed before the tournament's own file
// took the id: the folder's pending file kept it, so the restore gives the tournament its id and
// everything behind the creation runs under it.
TEST_F(DatenbankWorkerTest, IDDerErstellungUeberstehtDenAbschussVorDemSpeichern)
{
    fDb.ErstellteTurnierID = 61;
    fWorker->SetzeTurnier(1, -1);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 1);
    TDatenbankAktion anlegen = Aktion(u"anlegen"_s, AKTION_TURNIER_ERSTELLEN, 1);
    anlegen.SetTurnierID(-1);
    fWorker->OMDatenbankAktion(anlegen);
    for (int i = 0; i < 3; ++i) {
        TDatenbankAktion a = Aktion(u"nach%1"_s.arg(i), AKTION_TEAM_ANMELDEN, i + 2);
        a.SetTurnierID(-1);
        fWorker->OMDatenbankAktion(a);
    }
    // Only the creation answers before the kill.
    fDb.Antworten[u"nach0"_s] = {TAktionsStatus::Fehler};
    fWorker->Tick();
    ASSERT_EQ(fDb.Gelaufen, (QStringList{u"anlegen"_s, u"nach0"_s}));
    fWorker.reset();

    // Restored: the tournament's file has no id.
    fDb.Gelaufen.clear();
    fDb.TurnierIDs.clear();
    fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    Verbinden();
    std::vector<std::pair<TDatenbankAktion, qint64>> antworten;
    QObject::connect(fWorker.get(), &TDatenbankWorker::AktionGespeichert,
                     [&](const TDatenbankAktion& a, qint64 aID) { antworten.emplace_back(a, aID); });
    fWorker->SetzeTurnier(2, -1);
    fWorker->OMSendLiveTickerAktiv(true);
    fWorker->OMSendBackupVerz(Ordner(), 2);
    ASSERT_FALSE(antworten.empty()) << "the tournament is told its id at the restore";
    EXPECT_EQ(antworten.front().first.Aktion(), AKTION_TURNIER_ERSTELLEN);
    EXPECT_EQ(antworten.front().first.Ladenummer(), 2u);
    EXPECT_EQ(antworten.front().second, 61);
    // What the restored tournament does now runs under the id as well.
    TDatenbankAktion spaeter = Aktion(u"spaeter"_s, AKTION_SPIEL_STARTEN, 10);
    spaeter.SetTurnierID(-1);
    fWorker->OMDatenbankAktion(spaeter);
    fWorker->Tick();
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"nach0"_s, u"nach1"_s, u"nach2"_s, u"spaeter"_s}));
    EXPECT_EQ(fDb.TurnierIDs, (QList<int>{61, 61, 61, 61}));
    EXPECT_TRUE(fUnzustellbar.isEmpty()) << fUnzustellbar.join(u","_s).toStdString();
    // Killed again before the tournament's file took it: the next restore still finds it.
    EXPECT_EQ(TAktionslog::Lesen(Datei(TDatenbankWorker::DateiOffen)).TurnierID, 61);
    fWorker->TurnierIDGesichert(2, 61);
    EXPECT_FALSE(QFile::exists(Datei(TDatenbankWorker::DateiOffen)));
}

// What a stored tournament action brings back to the live tournament: the update saves the file
// it belongs to (the pre-registration's own while one is edited, else the tournament file), the
// restore takes the server's id and version.
struct UebernahmeFall
{
    const char* Name;
    int Aktion;
    bool Voranmeldung;
    // The file that is written, and the one that is not (relative to the program folder).
    bool Voranmeldungsdatei;
};

class DatenbankWorkerBusUebernahme : public DatenbankWorkerBusTest, public ::testing::WithParamInterface<UebernahmeFall>
{
};

TEST_P(DatenbankWorkerBusUebernahme, SpeichertDieRichtigeDateiUndDieVersion)
{
    const UebernahmeFall fall = GetParam();
    TDaten* daten = TDaten::Create();
    auto neu = std::make_unique<TTurnier>();
    neu->SetName(u"Pokal"_s);
    neu->SetTurnierstart(QDateTime(QDate(2030, 5, 1), QTime(10, 0)));
    neu->SetVoranmeldungLaeuft(fall.Voranmeldung);
    neu->SetVersionsnummer(3);
    daten->SetTurnier(std::move(neu));
    const QString turnierdatei = fProgrammOrdner.filePath(u"turnier.xml"_s);
    daten->SetXMLDatei(turnierdatei);
    TDatenbankWorkerBus bus;

    TDatenbankAktion aktion(daten->Turnier(), fall.Aktion, 0);
    aktion.SetTurnierID(812);
    if (fall.Aktion == AKTION_TURNIER_WIEDERHERSTELLEN)
        aktion.Int_Param()[1] = 17;
    // The worker's copy, made for this tournament.
    aktion.SetLadenummer(daten->Turnier()->Ladenummer());
    bus.Uebernehmen(aktion, 812);

    const QDir voranmeldungen(daten->VoranmeldungenVerz());
    const QStringList geschrieben = voranmeldungen.entryList({u"*.xml"_s}, QDir::Files);
    if (fall.Voranmeldungsdatei) {
        EXPECT_EQ(geschrieben.size(), 1) << geschrieben.join(u", "_s).toStdString();
        EXPECT_FALSE(QFile::exists(turnierdatei));
    } else {
        EXPECT_TRUE(geschrieben.isEmpty()) << geschrieben.join(u", "_s).toStdString();
        EXPECT_TRUE(QFile::exists(turnierdatei));
    }
    EXPECT_EQ(daten->Turnier()->ID(), 812);
    EXPECT_EQ(daten->Turnier()->Versionsnummer(), fall.Aktion == AKTION_TURNIER_WIEDERHERSTELLEN ? 17 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, DatenbankWorkerBusUebernahme,
    ::testing::Values(UebernahmeFall{"UpdateEinerVoranmeldung", AKTION_TURNIER_AKTUALISIEREN, true, true},
                      UebernahmeFall{"UpdateEinesTurniers", AKTION_TURNIER_AKTUALISIEREN, false, false},
                      UebernahmeFall{"Wiederherstellung", AKTION_TURNIER_WIEDERHERSTELLEN, false, false}),
    [](const ::testing::TestParamInfo<UebernahmeFall>& aInfo) { return std::string(aInfo.param.Name); });

// A reply finds its tournament by identity: when the director has opened another tournament with
// the same slots and team ids before the reply of an action arrives, the new one keeps its ids and
// its file is not saved with the old one's; with the tournament still loaded the id lands.
struct AntwortFall
{
    const char* Name;
    int Aktion;
    // The central id the new tournament's object holds, read back after the reply.
    qint64 (*Id)(TTurnier&);
    // The reply saves the tournament file.
    bool Speichert;
};

void PrintTo(const AntwortFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class DatenbankWorkerBusAntwort : public DatenbankWorkerBusTest, public ::testing::WithParamInterface<std::tuple<AntwortFall, bool>>
{
};

TEST_P(DatenbankWorkerBusAntwort, LandetNurImTurnierFuerDasSieGemachtWurde)
{
    const auto& [fall, ersetzt] = GetParam();
    TDaten* daten = TDaten::Create();
    const QString turnierdatei = fProgrammOrdner.filePath(u"turnier.xml"_s);
    daten->SetXMLDatei(turnierdatei);
    // Known centrally already, so that its discipline's and team's actions can run.
    daten->SetTurnier(Turnier(12, -1, 3));
    Skriptdatenbank db;
    TDatenbankWorkerUmgebung umgebung = db.Umgebung();
    // The restore answers with the server's version of the tournament.
    umgebung.Ausfuehren = [vorher = umgebung.Ausfuehren](TDatenbankAktion& a) {
        if (a.Aktion() == AKTION_TURNIER_WIEDERHERSTELLEN && a.Int_Param().size() > 1)
            a.Int_Param()[1] = 17;
        return vorher(a);
    };
    TDatenbankWorkerBus bus;
    TDatenbankWorker* w = StarteMitLiveticker(*daten, bus, umgebung);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion, QVariant::fromValue(AktionFuer(*daten->Turnier(), fall.Aktion)));
    // The worker stores the action; its reply waits in this thread's queue.
    QMetaObject::invokeMethod(w, [w] { w->Tick(); }, Qt::BlockingQueuedConnection);
    ASSERT_EQ(db.Gelaufen.size(), 1);
    if (ersetzt)
        daten->SetTurnier(Turnier(55, 55, 9));
    QCoreApplication::sendPostedEvents();
    daten->StoppeDatenbankWorker();
    SetWorkerBus(nullptr);

    TTurnier& jetzt = *daten->Turnier();
    if (ersetzt) {
        EXPECT_EQ(fall.Id(jetzt), 55);
        EXPECT_EQ(jetzt.ID(), 55);
        EXPECT_EQ(jetzt.Versionsnummer(), 9);
        EXPECT_FALSE(QFile::exists(turnierdatei)) << "the new tournament's file saved with the old one's reply";
    } else {
        EXPECT_EQ(fall.Id(jetzt), 4711);
        EXPECT_EQ(jetzt.Versionsnummer(), fall.Aktion == AKTION_TURNIER_WIEDERHERSTELLEN ? 17 : 3);
        EXPECT_EQ(QFile::exists(turnierdatei), fall.Speichert);
    }
    daten->SetTurnier(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, DatenbankWorkerBusAntwort,
    ::testing::Combine(
        ::testing::Values(
            AntwortFall{"TurnierErstellen", AKTION_TURNIER_ERSTELLEN, [](TTurnier& t) { return t.ID(); }, true},
            AntwortFall{"TurnierAktualisieren", AKTION_TURNIER_AKTUALISIEREN, [](TTurnier& t) { return t.ID(); }, true},
            AntwortFall{"TurnierWiederherstellen", AKTION_TURNIER_WIEDERHERSTELLEN, [](TTurnier& t) { return t.ID(); }, true},
            AntwortFall{"DisziplinErstellen", AKTION_DISZIPLIN_ERSTELLEN,
                        [](TTurnier& t) { return t.Disziplin(2)->DBID(); }, false},
            AntwortFall{"TeamAnmelden", AKTION_TEAM_ANMELDEN, [](TTurnier& t) { return t.GetTeamByID(9)->DBID(); }, false}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<AntwortFall, bool>>& aInfo) {
        return std::string(std::get<0>(aInfo.param).Name) + (std::get<1>(aInfo.param) ? "_TurnierErsetzt" : "_TurnierGeladen");
    });

// A file may use one team id in two disciplines (team 4 in "OD" and in "DD", or two teams without
// id): it is read with both ids kept, and the reply to each team's registration, whether the
// action came straight or was read back from its line, lands in the team it was made for.
class DatenbankWorkerBusGleicheTeamID : public DatenbankWorkerBusTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(DatenbankWorkerBusGleicheTeamID, AntwortLandetImTeamIhrerDisziplin)
{
    const int id = GetParam();
    TDaten* daten = TDaten::Create();
    auto neu = std::make_unique<TTurnier>();
    neu->SetName(u"Pokal"_s);
    neu->SetOrt(u"Ort"_s);
    neu->SetTurnierstart(QDateTime(QDate(2030, 5, 1), QTime(10, 0)));
    neu->SetTurnierende(QDateTime(QDate(2030, 5, 1), QTime(20, 0)));
    neu->SetID(12);
    for (const int slot : {0, 4}) {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(slot);
        disziplin->SetBezeichnung(slot == 0 ? u"OD"_s : u"DD"_s);
        disziplin->SetBezeichnungLang(slot == 0 ? u"Offenes Doppel"_s : u"Damen Doppel"_s);
        disziplin->SetKategorie(slot == 0 ? 0 : 2);
        auto team = std::make_unique<TTeam>();
        team->SetTeamID(id);
        team->SetDisziplinID(slot);
        team->SetKategorie(disziplin->Kategorie());
        disziplin->AddTeam(std::move(team));
        neu->SetDisziplin(slot, std::move(disziplin));
    }
    daten->SetTurnier(std::move(neu));
    const auto geladen = daten->LadeTurnierdatei(daten->GetTurnierdateiXML());
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    TTurnier& turnier = *daten->Turnier();
    ASSERT_EQ(turnier.Disziplin(0)->Teams().size(), 1u);
    ASSERT_EQ(turnier.Disziplin(4)->Teams().size(), 1u);
    TTeam* od = turnier.Disziplin(0)->Teams().front();
    TTeam* dd = turnier.Disziplin(4)->Teams().front();
    ASSERT_EQ(od->TeamID(), id);
    ASSERT_EQ(dd->TeamID(), id);

    TDatenbankWorkerBus bus;
    qint64 zeile = 800;
    for (TTeam* team : {dd, od}) {
        TDatenbankAktion aktion(team, AKTION_TEAM_ANMELDEN);
        aktion.SetLadenummer(turnier.Ladenummer());
        bus.Uebernehmen(aktion, ++zeile);
        EXPECT_EQ(team->DBID(), zeile) << "slot " << team->DisziplinID();
        // Read back from its line, the action names its team again.
        const auto gelesen = TDatenbankAktion::AusAktionszeile(aktion.AsString());
        ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
        EXPECT_EQ(gelesen->Source(), team) << "slot " << team->DisziplinID();
        auto wieder = *gelesen;
        wieder.SetLadenummer(turnier.Ladenummer());
        bus.Uebernehmen(wieder, zeile + 100);
        EXPECT_EQ(team->DBID(), zeile + 100) << "slot " << team->DisziplinID();
    }
    EXPECT_EQ(dd->DBID(), 901);
    EXPECT_EQ(od->DBID(), 902);
    daten->SetTurnier(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankWorkerBusGleicheTeamID, ::testing::Values(4, 0),
                         [](const ::testing::TestParamInfo<int>& aInfo) {
                             return aInfo.param == 0 ? std::string("OhneID") : std::string("ID4");
                         });

// An action the worker's last run for this tournament left pending is taken up when its folder
// comes, while the tournament is loaded again: its reply is for that tournament and lands.
TEST_F(DatenbankWorkerBusTest, AufgenommeneOffeneAktionLandetImGeladenenTurnier)
{
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(Turnier(12, -1, 3));
    const QString ordner = fProgrammOrdner.filePath(u"turnierordner"_s);
    ASSERT_TRUE(QDir().mkpath(ordner));
    {
        QFile offen(QDir(ordner).filePath(TDatenbankWorker::DateiOffen));
        ASSERT_TRUE(offen.open(QIODevice::WriteOnly));
        offen.write(TDatenbankAktion(daten->Turnier()->GetTeamByID(TeamID), AKTION_TEAM_ANMELDEN).AsString().toUtf8() + "\r\n");
    }
    // Loaded again: the same tournament, another load.
    daten->SetTurnier(Turnier(12, -1, 3));
    Skriptdatenbank db;
    TDatenbankWorkerBus bus;
    TDatenbankWorker* w = StarteMitLiveticker(*daten, bus, db.Umgebung());
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtBackupVerz, ordner);
    QMetaObject::invokeMethod(w, [w] { w->Tick(); }, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents();
    daten->StoppeDatenbankWorker();
    SetWorkerBus(nullptr);
    EXPECT_EQ(db.Gelaufen, QStringList{u"Neues Team hinzugefügt"_s});
    EXPECT_EQ(daten->Turnier()->GetTeamByID(TeamID)->DBID(), 4711);
    daten->SetTurnier(nullptr);
}

// A team's registration posted without its players' ids (a line read back from a file) takes them
// from the team as the tournament holds it; ids it has are kept.
TEST_F(DatenbankWorkerBusTest, TeamanmeldungErgaenztFehlendeSpielerIDs)
{
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(std::make_unique<TTurnier>());
    daten->Turnier()->SetID(7);
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(2);
    TDisziplin* d = disziplin.get();
    daten->Turnier()->SetDisziplin(2, std::move(disziplin));
    TSpieler erster;
    erster.SetID(501);
    TSpieler zweiter;
    zweiter.SetID(502);
    auto team = std::make_unique<TTeam>();
    team->SetTeamID(9);
    team->SetDisziplinID(2);
    team->SetSpieler1(&erster);
    team->SetSpieler2(&zweiter);
    d->AddTeam(std::move(team));

    Skriptdatenbank db;
    TDatenbankWorkerUmgebung umgebung = db.Umgebung();
    QList<TInt64Array> gesendet;
    umgebung.Ausfuehren = [&gesendet, vorher = umgebung.Ausfuehren](TDatenbankAktion& a) {
        gesendet.append(a.Int_Param());
        return vorher(a);
    };
    TDatenbankWorkerBus bus;
    TDatenbankWorker* w = StarteMitLiveticker(*daten, bus, umgebung);
    for (const auto& [spieler1, spieler2] : {std::pair<qint64, qint64>{-1, -1}, {-1, 777}}) {
        TDatenbankAktion anmelden = Aktion(u"anmelden"_s, AKTION_TEAM_ANMELDEN);
        anmelden.SetInt_Param({-1, 9, 1, 2, 1, spieler1, spieler2, -1, 0});
        WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion, QVariant::fromValue(anmelden));
    }
    QMetaObject::invokeMethod(w, [w] { w->Tick(); }, Qt::BlockingQueuedConnection);
    daten->StoppeDatenbankWorker();
    SetWorkerBus(nullptr);
    ASSERT_EQ(gesendet.size(), 2);
    EXPECT_EQ(gesendet[0][5], 501);
    EXPECT_EQ(gesendet[0][6], 502);
    EXPECT_EQ(gesendet[1][5], 501);
    EXPECT_EQ(gesendet[1][6], 777);
    // The team goes before its players.
    daten->SetTurnier(nullptr);
}

// The menu's two switches with the real worker on its thread: "Datenbank offline" holds the
// live ticker's tournament update back until it is switched off again.
TEST_F(DatenbankWorkerBusTest, LivetickerUndOfflineSchalter)
{
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(std::make_unique<TTurnier>());
    // A tournament the central database knows already: its actions need no id first.
    daten->Turnier()->SetID(7);
    daten->SetMitDatenbank(true);
    daten->SetDBServerOnline(true);
    Skriptdatenbank db;
    TDatenbankWorkerUmgebung umgebung = db.Umgebung();
    umgebung.Zustand = TDatenbankWorkerUmgebung::Standard().Zustand;
    TDatenbankWorkerBus bus;
    bus.SetUmgebung(umgebung);
    SetWorkerBus(&bus);
    daten->StarteDatenbankWorker();
    ASSERT_TRUE(bus.IstGestartet(WorkerTaskDatenbank));
    TDatenbankWorker* w = bus.Worker();
    const auto tick = [w] { QMetaObject::invokeMethod(w, [w] { w->Tick(); }, Qt::BlockingQueuedConnection); };

    EXPECT_EQ(SchalteDatenbankOffline(*daten, false), TDatenbankStatus::Offline);
    EXPECT_TRUE(SchalteLivetickerEin(*daten, *daten->Turnier()));
    tick();
    tick();
    EXPECT_TRUE(db.Gelaufen.isEmpty()) << "nothing runs while offline";
    // The server answered at start-up: its idle connection is no reason to say "GETRENNT".
    EXPECT_EQ(SchalteDatenbankOffline(*daten, false), TDatenbankStatus::Verbunden);
    tick();
    EXPECT_EQ(db.Gelaufen.size(), 1);
    // Live for good: a second click posts nothing more.
    EXPECT_TRUE(SchalteLivetickerEin(*daten, *daten->Turnier()));
    tick();
    EXPECT_EQ(db.Gelaufen.size(), 1);
    daten->StoppeDatenbankWorker();
    SetWorkerBus(nullptr);
}

// ---- On its own thread, against the test server ----------------------------------------------

// A TCP relay in front of the test server: cutting it drops every connection and refuses new
// ones, as a server that went away does, without disturbing other tests on the same server.
class Relais : public QObject
{
public:
    Relais(QString aZielHost, quint16 aZielPort) : fHost(std::move(aZielHost)), fZielPort(aZielPort) {}

    // Listens (again) on the same port; run on the relay's thread.
    bool Oeffnen()
    {
        if (!fServer) {
            fServer = new QTcpServer(this);
            connect(fServer, &QTcpServer::newConnection, this, [this] { Annehmen(); });
        }
        if (!fServer->listen(QHostAddress::LocalHost, fPort))
            return false;
        fPort = fServer->serverPort();
        return true;
    }
    void Schliessen()
    {
        fServer->close();
        for (QTcpSocket* s : findChildren<QTcpSocket*>())
            s->abort();
        qDeleteAll(findChildren<QTcpSocket*>());
    }
    quint16 Port() const { return fPort; }

private:
    void Annehmen()
    {
        while (QTcpSocket* innen = fServer->nextPendingConnection()) {
            innen->setParent(this);
            auto* aussen = new QTcpSocket(this);
            aussen->connectToHost(fHost, fZielPort);
            connect(innen, &QTcpSocket::readyRead, aussen, [innen, aussen] { aussen->write(innen->readAll()); });
            connect(aussen, &QTcpSocket::readyRead, innen, [innen, aussen] { innen->write(aussen->readAll()); });
            connect(innen, &QTcpSocket::disconnected, aussen, &QTcpSocket::disconnectFromHost);
            connect(aussen, &QTcpSocket::disconnected, innen, &QTcpSocket::disconnectFromHost);
        }
    }

    QTcpServer* fServer = nullptr;
    QString fHost;
    quint16 fZielPort;
    quint16 fPort = 0;
};

class DatenbankWorkerPg : public PgServerTest
{
protected:
    void SetUp() override
    {
        PgServerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(fDir.isValid());
        fRelaisThread.start();
        fRelais = new Relais(fServer.Host, static_cast<quint16>(fServer.Port));
        fRelais->moveToThread(&fRelaisThread);
        ASSERT_TRUE(Relaisaufruf([this] { return fRelais->Oeffnen(); }));

        fModul = &SQLDatenbankModulErzeugen();
        fDb = TPostgreSQLDatenbank::NewInstance(
            *fModul, TDatenbankZugang{u"127.0.0.1"_s, fRelais->Port(), fServer.Datenbank, fServer.Benutzer, fServer.Passwort, false, QString()});
        ASSERT_NE(fDb, nullptr);
        // The worker resets the connection after an error through the data hub, which probes
        // the server it names (the relay) and then opens the connection afresh.
        SetzeDomaenenGlobaleZurueck();
        SetzeProgrammVerzeichnis(fDir.path());
        TDaten* daten = TDaten::Create();
        daten->Zugangsdaten().SetPostgreSQLTestDBServer(u"127.0.0.1"_s);
        daten->Zugangsdaten().SetPostgreSQLTestDBPort(fRelais->Port());
        daten->SetTestDatenbank(true);
        SetDatenbankAnbindung(&fAnbindung);

        fPruefName = u"pruefung_"_s + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, fPruefName);
        AufServerRichten(db);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();

        // This test's own tournament.
        TDatenbankAktion neu;
        neu.SetAktion(AKTION_TURNIER_ERSTELLEN);
        neu.SetInt_Param({1, 1250, 800, 300, 200, 64, 32});
        neu.SetString_Param({u"Worker "_s + fPruefName, u"Ort"_s, u"Konto"_s});
        neu.SetBool_Param({false, false, true, false, false, false, true, false});
        neu.SetTime_Param_1(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
        neu.SetTime_Param_2(QDateTime(QDate(2024, 5, 5), QTime(0, 0)));
        ASSERT_TRUE(fDb->FuehreAktionAus(neu).Erfolgreich());
        fTurnier = neu.TurnierID();
        ASSERT_GT(fTurnier, 0);
    }

    void TearDown() override
    {
        fWorker.reset();
        SetzeDomaenenGlobaleZurueck();
        SetzeProgrammVerzeichnis(QString());
        DatenbankGlobaleFreigeben();
        if (fRelais) {
            Relaisaufruf([this] {
                fRelais->Schliessen();
                return true;
            });
            QMetaObject::invokeMethod(fRelais, [this] { delete fRelais; }, Qt::BlockingQueuedConnection);
        }
        fRelaisThread.quit();
        fRelaisThread.wait();
        {
            QSqlDatabase db = QSqlDatabase::database(fPruefName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(fPruefName);
    }

    template <class F>
    bool Relaisaufruf(F aF)
    {
        bool ok = false;
        QMetaObject::invokeMethod(fRelais, [&] { ok = aF(); }, Qt::BlockingQueuedConnection);
        return ok;
    }

    void StarteWorker()
    {
        fWorker = std::make_unique<TDatenbankWorkerThread>(Umgebung(), 0);
        QObject::connect(fWorker->Worker(), &TDatenbankWorker::AktionUnzustellbar, &fEmpfaenger,
                         [this](const TDatenbankAktion& a, const QString&) { fUnzustellbar.append(a.Beschreibung()); });
        Aufruf([this](TDatenbankWorker& w) {
            w.OMSendLiveTickerAktiv(true);
            w.OMSendBackupVerz(fDir.path());
        });
    }

    // The real environment, with the central database always wanted.
    TDatenbankWorkerUmgebung Umgebung()
    {
        TDatenbankWorkerUmgebung u = TDatenbankWorkerUmgebung::Standard();
        u.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Gewuenscht; };
        return u;
    }

    template <class F>
    void Aufruf(F aF)
    {
        TDatenbankWorker* w = fWorker->Worker();
        QMetaObject::invokeMethod(w, [w, &aF] { aF(*w); }, Qt::BlockingQueuedConnection);
    }

    TDatenbankAktion Aenderung(const QString& aName, qint64 aTurnier = -1)
    {
        return Turnieraenderung(aName, aTurnier < 0 ? fTurnier : static_cast<int>(aTurnier));
    }

    void Posten(int aVon, int aBis)
    {
        for (int i = aVon; i < aBis; ++i)
            Aufruf([this, i](TDatenbankWorker& w) { w.OMDatenbankAktion(Aenderung(u"n%1"_s.arg(i, 4, 10, QLatin1Char('0')))); });
    }

    // Ticks until nothing is pending (the pauses included), at most aMax ticks.
    void Leeren(int aMax = 200)
    {
        for (int i = 0; i < aMax; ++i) {
            int offen = 0;
            Aufruf([&offen](TDatenbankWorker& w) {
                w.Tick();
                offen = w.AnzahlAusstehend();
            });
            if (offen == 0)
                return;
        }
        ADD_FAILURE() << "actions still pending after " << aMax << " ticks";
    }

    // The tournament names that reached update_turnier for this tournament, in call order.
    QStringList Angekommen()
    {
        QSqlQuery q(QSqlDatabase::database(fPruefName));
        EXPECT_TRUE(q.prepare(u"SELECT argumente->>'turniername' FROM aufrufprotokoll WHERE funktion = 'update_turnier' "
                              "AND (argumente->>'_turnierid')::bigint = :t ORDER BY nr"_s));
        q.bindValue(0, fTurnier);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList namen;
        while (q.next())
            namen.append(q.value(0).toString());
        return namen;
    }

    static QStringList Namen(int aBis)
    {
        QStringList n;
        for (int i = 0; i < aBis; ++i)
            n.append(u"n%1"_s.arg(i, 4, 10, QLatin1Char('0')));
        return n;
    }

    QTemporaryDir fDir;
    TDatenbankAnbindung fAnbindung;
    QThread fRelaisThread;
    Relais* fRelais = nullptr;
    TSQLDatenbankModul* fModul = nullptr;
    TPostgreSQLDatenbank* fDb = nullptr;
    QString fPruefName;
    int fTurnier = -1;
    std::unique_ptr<TDatenbankWorkerThread> fWorker;
    QObject fEmpfaenger;
    QStringList fUnzustellbar;
};

TEST_F(DatenbankWorkerPg, VerbindungWegUndWiederJedeAktionGenauEinmalInReihenfolge)
{
    StarteWorker();
    Posten(0, 20);
    Leeren();
    // The server goes away between two ticks, while more actions come in.
    ASSERT_TRUE(Relaisaufruf([this] {
        fRelais->Schliessen();
        return true;
    }));
    Posten(20, 40);
    for (int i = 0; i < 5; ++i)
        Aufruf([](TDatenbankWorker& w) { w.Tick(); });
    int offen = 0;
    Aufruf([&offen](TDatenbankWorker& w) { offen = w.AnzahlAusstehend(); });
    EXPECT_EQ(offen, 20);
    ASSERT_TRUE(Relaisaufruf([this] { return fRelais->Oeffnen(); }));
    Posten(40, 60);
    Leeren();
    EXPECT_EQ(Angekommen(), Namen(60));
}

TEST_F(DatenbankWorkerPg, GestoppterWorkerMitOffenenAktionenUndNeuerStart)
{
    StarteWorker();
    Posten(0, 10);
    Leeren();
    ASSERT_TRUE(Relaisaufruf([this] {
        fRelais->Schliessen();
        return true;
    }));
    Posten(10, 30);
    Aufruf([](TDatenbankWorker& w) { w.Tick(); });
    EXPECT_TRUE(fWorker->Beenden());
    fWorker.reset();
    EXPECT_EQ(Zeilen(fDir.path() + u"/"_s + TDatenbankWorker::DateiOffen).size(), 20);

    ASSERT_TRUE(Relaisaufruf([this] { return fRelais->Oeffnen(); }));
    StarteWorker();
    Posten(30, 35);
    Leeren();
    EXPECT_EQ(Angekommen(), Namen(35));
    EXPECT_TRUE(fWorker->Beenden());
    EXPECT_FALSE(QFile::exists(fDir.path() + u"/"_s + TDatenbankWorker::DateiOffen));
}

TEST_F(DatenbankWorkerPg, AbgelehnteAktionHaeltDieFolgendenNichtAufUndWirdGemeldet)
{
    StarteWorker();
    Posten(0, 3);
    // A tournament the server does not know: refused (-1) every time.
    Aufruf([this](TDatenbankWorker& w) { w.OMDatenbankAktion(Aenderung(u"unbekannt"_s, 500000000)); });
    Posten(3, 6);
    Leeren();
    EXPECT_EQ(Angekommen(), Namen(6));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fUnzustellbar, QStringList{u"unbekannt"_s});
    const QStringList tot = Zeilen(fDir.path() + u"/"_s + TDatenbankWorker::DateiUnzustellbar);
    EXPECT_EQ(Beschreibungen(tot), QStringList{u"unbekannt"_s});
}

// A creation sent again after a kill looks its tournament up first: by what the creation writes
// (name, place, start, end, organiser, this computer and user), the newest such row; a creation
// that differs in any of them finds none, and a line rebuilt without an end still finds it.
TEST_F(DatenbankWorkerPg, ErstellungFindetIhrTurnierWiederUndKeinAnderes)
{
    TDatenbankAktion neu;
    neu.SetAktion(AKTION_TURNIER_ERSTELLEN);
    neu.SetInt_Param({1, 1250, 800, 300, 200, 64, 32});
    neu.SetString_Param({u"Worker "_s + fPruefName, u"Ort"_s, u"Konto"_s});
    neu.SetBool_Param({false, false, true, false, false, false, true, false});
    neu.SetTime_Param_1(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    neu.SetTime_Param_2(QDateTime(QDate(2024, 5, 5), QTime(0, 0)));
    EXPECT_EQ(fDb->SucheTurnierID(neu), std::optional<qint64>(fTurnier));
    // As the pending file carries it: no end.
    auto ausZeile = TDatenbankAktion::AusAktionszeileOhneQuelle(neu.AsString());
    ASSERT_TRUE(ausZeile);
    EXPECT_EQ(fDb->SucheTurnierID(*ausZeile), std::optional<qint64>(fTurnier));
    for (int feld = 0; feld < 4; ++feld) {
        TDatenbankAktion anders = neu;
        QStringList texte = neu.String_Param();
        if (feld < 3)
            texte[feld] += u" anders"_s;
        else
            anders.SetTime_Param_1(neu.Time_Param_1().addSecs(60));
        anders.SetString_Param(texte);
        EXPECT_EQ(fDb->SucheTurnierID(anders), std::optional<qint64>(-1)) << feld;
    }
}

TEST_F(DatenbankWorkerPg, NeueIdGehtAlsSignalAnDenEigentuemerThread)
{
    StarteWorker();
    QThread* empfangen = nullptr;
    qint64 id = -1;
    QObject::connect(fWorker->Worker(), &TDatenbankWorker::AktionGespeichert, &fEmpfaenger,
                     [&](const TDatenbankAktion&, qint64 aDBID) {
                         empfangen = QThread::currentThread();
                         id = aDBID;
                     });
    TDatenbankAktion tisch;
    tisch.SetAktion(AKTION_TISCH_ERSTELLEN);
    tisch.SetTurnierID(fTurnier);
    tisch.SetInt_Param({-1, 3, 3, 90, 2});
    tisch.SetString_Param({u"Typ"_s});
    tisch.SetBool_Param({false, true});
    tisch.SetTime_Param_1(QDateTime::currentDateTime());
    Aufruf([&tisch](TDatenbankWorker& w) { w.OMDatenbankAktion(tisch); });
    Leeren();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(empfangen, QThread::currentThread());
    EXPECT_GT(id, 0);
}

// The process may end while the worker's thread is still ending: QThread::wait() returns when
// the thread's work is done, before the thread has exited, and on a busy machine the exit may
// come only after the TLS library's clean-up at the process's end. The thread's TLS state must
// be free by then; otherwise the clean-up forgets it and LeakSanitizer reports it at the very
// end (so only a sanitizer build tells). The child below ends in that order on purpose: its
// worker's thread exits after the exit handlers, before the leak check.
constexpr char kWorkerEndeKind[] = "QUIB_TEST_WORKERENDE_KIND";

TEST(DatenbankWorkerProzessende, ThreadDerNachDemProzessEndetHinterlaesstNichts)
{
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(kWorkerEndeKind), u"1"_s);
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {u"--gtest_filter=DatenbankWorkerProzessendeKind.WorkerSendetUndEndetNachDemProzess"_s});
    ASSERT_TRUE(kind.waitForFinished(180000));
    const QByteArray ausgabe = kind.readAll();
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
    EXPECT_FALSE(ausgabe.contains("Sanitizer")) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
}

// The child's order of the end: the exit handler registered first (before the TLS library's
// own) runs last; it lets the worker's thread go on and waits until the thread has exited.
struct TProzessendeReihenfolge {
    std::mutex Sperre;
    std::condition_variable Wecker;
    bool Ausgang = false;
    bool ThreadWeg = false;
};

TProzessendeReihenfolge& ProzessendeReihenfolge()
{
    static auto* reihenfolge = new TProzessendeReihenfolge;
    return *reihenfolge;
}

TEST(DatenbankWorkerProzessendeKind, WorkerSendetUndEndetNachDemProzess)
{
    if (!qEnvironmentVariableIsSet(kWorkerEndeKind))
        GTEST_SKIP() << "runs as the child of DatenbankWorkerProzessende";
    std::atexit([] {
        TProzessendeReihenfolge& r = ProzessendeReihenfolge();
        std::unique_lock<std::mutex> sperre(r.Sperre);
        r.Ausgang = true;
        r.Wecker.notify_all();
        r.Wecker.wait_for(sperre, std::chrono::seconds(20), [&r] { return r.ThreadWeg; });
    });
    QString fehler;
    const auto server = LiesPgTestServer(&fehler);
    ASSERT_TRUE(server.has_value()) << fehler.toStdString();
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    SetzeProgrammVerzeichnis(ordner.path());
    TPostgreSQLDatenbank* db = TPostgreSQLDatenbank::NewInstance(
        SQLDatenbankModulErzeugen(),
        TDatenbankZugang{server->Host, server->Port, server->Datenbank, server->Benutzer, server->Passwort, false, QString()});
    ASSERT_NE(db, nullptr);
    TDatenbankAktion neu = Turnieraenderung(u"Prozessende"_s, 0);
    neu.SetAktion(AKTION_TURNIER_ERSTELLEN);
    neu.SetTime_Param_2(QDateTime(QDate(2024, 5, 5), QTime(0, 0)));
    ASSERT_TRUE(db->FuehreAktionAus(neu).Erfolgreich());
    {
        TDatenbankWorkerUmgebung umgebung = TDatenbankWorkerUmgebung::Standard();
        umgebung.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Gewuenscht; };
        TDatenbankWorkerThread thread(umgebung, 0);
        TDatenbankWorker* w = thread.Worker();
        int offen = -1;
        QMetaObject::invokeMethod(
            w,
            [w, &neu, &offen] {
                w->OMSendLiveTickerAktiv(true);
                w->OMDatenbankAktion(Turnieraenderung(u"Prozessende 2"_s, neu.TurnierID()));
                w->Tick();
                offen = w->AnzahlAusstehend();
                // The thread's own objects go after its wait has returned: this one waits for
                // the last exit handler.
                struct TNachlauf {
                    TNachlauf() = default;
                    ~TNachlauf()
                    {
                        TProzessendeReihenfolge& r = ProzessendeReihenfolge();
                        std::unique_lock<std::mutex> sperre(r.Sperre);
                        r.Wecker.wait_for(sperre, std::chrono::seconds(20), [&r] { return r.Ausgang; });
                    }
                    TNachlauf(const TNachlauf&) = delete;
                    TNachlauf& operator=(const TNachlauf&) = delete;
                };
                thread_local TNachlauf nachlauf;
                (void)nachlauf;
                // A key made after the TLS library's has its value freed after that library's,
                // the last thing of the thread's exit.
                static pthread_key_t schluessel;
                (void)pthread_key_create(&schluessel, [](void*) {
                    TProzessendeReihenfolge& r = ProzessendeReihenfolge();
                    std::lock_guard<std::mutex> sperre(r.Sperre);
                    r.ThreadWeg = true;
                    r.Wecker.notify_all();
                });
                (void)pthread_setspecific(schluessel, &schluessel);
            },
            Qt::BlockingQueuedConnection);
        EXPECT_EQ(offen, 0);
        EXPECT_TRUE(thread.Beenden());
    }
    DatenbankGlobaleFreigeben();
    NxLogLeeren();
    SetzeProgrammVerzeichnis(QString());
}

} // namespace

namespace {

// Hands the restore's database messages to a worker at once, as its task would in turn.
class DirekterDatenbankBus : public IWorkerBus
{
public:
    explicit DirekterDatenbankBus(TDatenbankWorker& aWorker) : fWorker(aWorker) {}
    void Post(const QString& aTask, int aNachricht, const QVariant& aWert) override
    {
        if (aTask == WorkerTaskDatenbank && aNachricht == NachrichtDatenbankAktion)
            fWorker.OMDatenbankAktion(aWert.value<TDatenbankAktion>());
    }
    bool IstGestartet(const QString&) const override { return true; }
    bool Starte(const TWorkerStart&) override { return true; }
    bool Stoppe(const QString&, int) override { return true; }

private:
    TDatenbankWorker& fWorker;
};

// A restore posts the held-back actions again while the worker, its ticker still off, holds
// them back once more: they must land in the file again, once each, and run when the ticker
// comes on.
TEST_F(DatenbankWorkerTest, WiederherstellungReichtZurueckgehalteneAktionenNach)
{
    SetzeDomaenenGlobaleZurueck();
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(std::make_unique<TTurnier>());
    daten->SetMitDatenbank(true);

    fWorker->OMSendBackupVerz(Ordner());
    for (const QString& b : {u"A"_s, u"B"_s, u"C"_s})
        fWorker->OMDatenbankAktion(Aktion(b));
    fWorker->Cleanup();
    ASSERT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiLiveTicker))), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    // The program starts again and restores: live-ticker flag (off) and folder first.
    fWorker = std::make_unique<TDatenbankWorker>(fDb.Umgebung());
    fWorker->OMSendLiveTickerAktiv(false);
    fWorker->OMSendBackupVerz(Ordner());
    DirekterDatenbankBus bus(*fWorker);
    SetWorkerBus(&bus);
    const auto gesendet = LiveTickerNachreichen(Ordner());
    SetWorkerBus(nullptr);
    ASSERT_TRUE(gesendet) << gesendet.error().toStdString();
    EXPECT_EQ(*gesendet, 3);
    EXPECT_TRUE(fDb.Gelaufen.isEmpty());
    EXPECT_EQ(Beschreibungen(Zeilen(Datei(TDatenbankWorker::DateiLiveTicker))), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(QDir(Ordner()).entryList({u"LiveTicker_offen*"_s}, QDir::Files), QStringList{TDatenbankWorker::DateiLiveTicker});

    fWorker->OMSendLiveTickerAktiv(true);
    Ticks(3);
    EXPECT_EQ(fDb.Gelaufen, (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    fWorker->Cleanup();
    daten->Free();
    SetzeDomaenenGlobaleZurueck();
}

} // namespace
