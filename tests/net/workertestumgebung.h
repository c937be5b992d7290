#pragma once

// What the worker tests share: a data hub in a temporary program folder with a recording main
// window, a worker bus installed as the core's bus, waiting without sleeping blindly, and a probe
// worker for the bus's own behaviour.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "model/tdaten.h"
#include "model/tturnier.h"
#include "net/tworkerbus.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"

namespace workertest {

// Serves this thread's events until aBedingung holds; false after aMs (generous: the machine may
// be loaded).
inline bool WarteBis(const std::function<bool()>& aBedingung, int aMs = 30000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!aBedingung()) {
        if (uhr.elapsed() > aMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Runs aF on the worker's thread after everything posted to it before, and delivers the replies
// it sent meanwhile on this thread.
template <class F>
void AufWorker(TWorkerTask* aWorker, F aF)
{
    ASSERT_NE(aWorker, nullptr);
    QMetaObject::invokeMethod(aWorker, [&aF] { aF(); }, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents();
}

inline QByteArray Inhalt(const QString& aPfad)
{
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return datei.readAll();
}

// Root ignores file permissions: a folder of the file's name blocks a write for everyone.
inline void Blockiere(const QString& aPfad)
{
    ASSERT_TRUE(QDir().mkpath(aPfad));
}
inline void GibFrei(const QString& aPfad)
{
    ASSERT_TRUE(QDir(aPfad).removeRecursively());
}

// The bus's own behaviour, without a real worker: records its messages ("<number>:<value>"),
// counts its timer runs, answers message 98 with one reply of the level given as value and
// holds in message 99 until released.
class ProbeWorker : public TWorkerTask
{
public:
    struct TZustand {
        std::mutex Sperre;
        QStringList Nachrichten;
        std::atomic<int> TimerLaeufe{0};
        std::atomic<bool> Initialisiert{false};
        std::atomic<bool> Aufgeraeumt{false};
        std::atomic<bool> Zerstoert{false};
        std::atomic<bool> Haelt{false};
        QSemaphore Freigabe;

        QStringList Gelesen()
        {
            const std::lock_guard<std::mutex> sperre(Sperre);
            return Nachrichten;
        }
    };

    ProbeWorker(const QString& aTask, std::shared_ptr<TZustand> aZustand)
        : TWorkerTask(aTask), FZustand(std::move(aZustand))
    {
    }
    ~ProbeWorker() override { FZustand->Zerstoert = true; }

    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext&) override
    {
        {
            const std::lock_guard<std::mutex> sperre(FZustand->Sperre);
            FZustand->Nachrichten.append(QString::number(aNachricht) + QLatin1Char(':') + aWert.toString());
        }
        if (aNachricht == 98)
            Antworte(aWert.toInt(), QStringLiteral("Antwort %1").arg(aWert.toInt()));
        if (aNachricht == 99) {
            FZustand->Haelt = true;
            FZustand->Freigabe.acquire();
        }
    }

protected:
    void Init() override { FZustand->Initialisiert = true; }
    void Timer1() override { ++FZustand->TimerLaeufe; }
    void Aufraeumen() override { FZustand->Aufgeraeumt = true; }

private:
    std::shared_ptr<TZustand> FZustand;
};

// A data hub with a recording main window, and a worker bus installed as the core's bus. Every
// reply the bus routed is in fAntworten as "<task>|<level>|<text>".
class WorkerTest : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        fDaten = TDaten::Create();
        fDaten->SetHauptfenster(&fFenster);
        fBus = std::make_unique<TWorkerBus>();
        QObject::connect(fBus.get(), &TWorkerBus::Antwort, [this](const QString& aTask, int aStufe, const QString& aText) {
            fAntworten.append(aTask + QLatin1Char('|') + QString::number(aStufe) + QLatin1Char('|') + aText);
        });
        SetWorkerBus(fBus.get());
    }
    void TearDown() override
    {
        if (fBus)
            fBus->StoppeAlle(TDaten::WorkerStoppWartezeitMs);
        SetWorkerBus(nullptr);
        fBus.reset();
        DomaenenTest::TearDown();
    }

    TTurnier* StarteTurnier(const QString& aName = QStringLiteral("Stadtmeisterschaft"))
    {
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(aName);
        turnier->SetOrt(QStringLiteral("Hausen"));
        turnier->SetTurnierstart(QDateTime(QDate(2022, 7, 4), QTime(10, 0)));
        turnier->SetTurnierende(QDateTime(QDate(2022, 7, 5), QTime(10, 0)));
        TTurnier* zeiger = turnier.get();
        fDaten->SetTurnier(std::move(turnier));
        zeiger->ErstelleDateiname();
        zeiger->SetBackupVerz();
        zeiger->SetErgebnisVerz();
        return zeiger;
    }

    bool Starte(const QString& aTask, TWorkerArt aArt, int aIntervallMs = 0)
    {
        return fBus->Starte(TWorkerStart{aTask, aArt, 1, aIntervallMs, {}});
    }

    // The calls the main window received, without the window's name.
    QStringList Fenster() const
    {
        QStringList aufrufe;
        for (const QString& eintrag : fProtokoll.Eintraege())
            aufrufe.append(eintrag.mid(eintrag.indexOf(QLatin1Char('.')) + 1));
        return aufrufe;
    }

    TDaten* fDaten = nullptr;
    TAufrufProtokoll fProtokoll;
    RecordingHauptfenster fFenster{QStringLiteral("Fenster"), fProtokoll};
    std::unique_ptr<TWorkerBus> fBus;
    QStringList fAntworten;
};

} // namespace workertest
