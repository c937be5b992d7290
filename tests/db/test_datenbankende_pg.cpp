// The end of the database layer while a database job's thread, its answer already delivered,
// has not closed its connection to the test server yet (a busy machine): the end waits for that
// thread within its bound and frees the objects only then; a thread held beyond the bound keeps
// them, connection included.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

#include "db/tdatenbankanbindung.h"
#include "db/tdatenbankauftrag.h"
#include "db/tsqldatenbankmodul.h"
#include "support/pgtestserver.h"

namespace {

// Waits (bounded) until aBedingung holds; false when it never did.
bool WarteAufEnde(const std::function<bool()>& aBedingung, int aMs)
{
    const QDeadlineTimer frist(aMs);
    while (!aBedingung()) {
        if (frist.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

class DatenbankEndePg : public PgServerTest
{
protected:
    void TearDown() override
    {
        TDatenbankAuftrag::SetzeHaltNachDerAntwort({});
        TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, TSQLDatenbankModul::WorkerFristMs);
    }
};

struct EndeFall
{
    const char* Name;
    // How long the job's thread is held after the end began; -1: until the test lets it go
    // after the end returned.
    int HaltMs;
    // The end frees the objects.
    bool Freigegeben;
};

struct TJobErgebnis
{
    QString Verbindung;
    QString Fehler;
    QThread* Thread = nullptr;
};

TEST_F(DatenbankEndePg, EndeWartetAufDenThreadDesAuftragsBisZuSeinerVerbindungsschliessung)
{
    // A worker's bound of 50 ms: the end waits 5.05 s at most.
    TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, 50);
    for (const EndeFall& fall : {EndeFall{"kurz gehalten", 300, true}, EndeFall{"ueber die Frist gehalten", -1, false}}) {
        SCOPED_TRACE(fall.Name);
        auto anbindung = std::make_unique<TDatenbankAnbindung>();
        ASSERT_TRUE(anbindung->ErstelleVerbindungsmodul().has_value());
        TSQLDatenbankModul* modul = SQLDatenbankModul();
        ASSERT_NE(modul, nullptr);
        modul->SetzeZugang(TDatenbankZugang{fServer.Host, fServer.Port, fServer.Datenbank, fServer.Benutzer,
                                            fServer.Passwort, false, QString()});

        // The job's thread stops after its answer, before its finish closes its connection,
        // until the end of the layer has begun and then as long as the case says.
        auto endeBegonnen = std::make_shared<std::atomic<bool>>(false);
        auto loslassen = std::make_shared<std::atomic<bool>>(false);
        auto gehalten = std::make_shared<std::atomic<bool>>(false);
        TDatenbankAuftrag::SetzeHaltNachDerAntwort([endeBegonnen, loslassen, gehalten, halt = fall.HaltMs] {
            (void)WarteAufEnde([endeBegonnen] { return endeBegonnen->load(); }, 20000);
            if (halt >= 0)
                QThread::msleep(static_cast<unsigned long>(halt));
            else
                (void)WarteAufEnde([loslassen] { return loslassen->load(); }, 20000);
            gehalten->store(true);
        });

        QObject empfaenger;
        std::optional<TJobErgebnis> antwort;
        TDatenbankAuftrag::Ausfuehren<TJobErgebnis>(
            QStringLiteral("Registerabfrage"), &empfaenger,
            std::function<TJobErgebnis()>([modul] {
                TJobErgebnis ergebnis;
                ergebnis.Thread = QThread::currentThread();
                if (const auto offen = modul->OeffneVerbindung(); !offen) {
                    ergebnis.Fehler = offen.error();
                    return ergebnis;
                }
                ergebnis.Verbindung = modul->VerbindungsName();
                TSQLDatenbankModul::TAusleihe ausleihe(*modul);
                if (!ausleihe.Query().exec(QStringLiteral("SELECT 1")))
                    ergebnis.Fehler = ausleihe.Query().lastError().text();
                return ergebnis;
            }),
            std::function<void(TJobErgebnis)>([&antwort](TJobErgebnis aErgebnis) { antwort = aErgebnis; }));
        QElapsedTimer warten;
        warten.start();
        while (!antwort && warten.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(antwort.has_value());
        ASSERT_TRUE(antwort->Fehler.isEmpty()) << antwort->Fehler.toStdString();
        EXPECT_EQ(TDatenbankAuftrag::AnzahlArbeitend(), 0);
        EXPECT_TRUE(QSqlDatabase::contains(antwort->Verbindung));

        // The thread object goes only on this thread's loop, which does not run before the checks.
        endeBegonnen->store(true);
        QElapsedTimer uhr;
        uhr.start();
        const bool beendet = anbindung->Beenden();
        const qint64 dauer = uhr.elapsed();
        const bool threadFertig = antwort->Thread->isFinished();
        EXPECT_EQ(beendet, fall.Freigegeben);
        if (fall.Freigegeben) {
            EXPECT_TRUE(gehalten->load());
            EXPECT_TRUE(threadFertig);
            EXPECT_FALSE(QSqlDatabase::contains(antwort->Verbindung));
            EXPECT_EQ(SQLDatenbankModul(), nullptr);
        } else {
            // The whole bound, then everything stays with the thread.
            EXPECT_GE(dauer, TSQLDatenbankModul::EndeFristMs() - 5);
            EXPECT_FALSE(threadFertig);
            EXPECT_EQ(SQLDatenbankModul(), modul);
            EXPECT_TRUE(QSqlDatabase::contains(antwort->Verbindung));
            loslassen->store(true);
            EXPECT_TRUE(TDatenbankAuftrag::ThreadsAbwarten(QDeadlineTimer(20000)));
            EXPECT_FALSE(QSqlDatabase::contains(antwort->Verbindung));
            SQLDatenbankModulFreigeben();
        }
        anbindung.reset();
        TDatenbankAuftrag::SetzeHaltNachDerAntwort({});
        QCoreApplication::processEvents();
    }
}

} // namespace
