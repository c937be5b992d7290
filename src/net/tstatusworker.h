#pragma once

// The task "Status": writes the status journal of the running tournament. Every journal line
// passes through it in the order posted: appended to the journal (the lines of one run of
// messages in one write), then echoed to the main
// window's status pane and, when forwarding is on, queued for the outside receiver, to which
// the timer hands the queued lines. It also writes the numbered table and discipline snapshots
// the user-interface thread built, each followed by its journal line.
//
// A line that cannot be written is reported and kept; it is written, still in order, at the
// next message or timer run. A journal line is never dropped.

#include <QDateTime>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

#include "net/tstatusjournal.h"
#include "net/tworkertask.h"

struct TTischSnapshot;

class TStatusWorker : public TWorkerTask
{
    Q_OBJECT

public:
    static constexpr int TimerIntervallMs = 10000;

    explicit TStatusWorker(std::shared_ptr<TStatusjournal> aJournal, QObject* aParent = nullptr);
    ~TStatusWorker() override;

    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) override;

    // Message 1: one journal line (a Statuszeile).
    void OMStatusMessage(const QString& aZeile, const TNachrichtKontext& aKontext);
    // Message 9: a table snapshot built on the user-interface thread.
    void OMSaveTischeAsXML(const TTischSnapshot& aSnapshot, const TNachrichtKontext& aKontext);
    // Message 12: a discipline's snapshot built on the user-interface thread.
    void OMSaveStatusAsXML(const TTischSnapshot& aSnapshot, const TNachrichtKontext& aKontext);

    // Read on the worker's thread (tests read them through a blocking queued call).
    [[nodiscard]] const QString& StatusMessage() const { return statusMessage; }
    [[nodiscard]] int AnzahlUngeschrieben() const { return static_cast<int>(FUngeschrieben.size()); }
    [[nodiscard]] int AnzahlAusstehend() const { return static_cast<int>(AusstehendeNachrichten.size()); }

protected:
    // Writes the kept lines, then hands every queued line to the receiver.
    void Timer1() override;
    // Writes the kept lines a last time; what still fails goes into the log, line by line.
    void Aufraeumen() override;
    // Writes the lines of the run.
    void StapelEnde() override;
    // A line is handled in microseconds: a burst is taken in runs until it is written.
    [[nodiscard]] bool NimmtNachkommende() const override { return true; }

private:
    struct TZeile {
        QString Text;
        // The journal it belongs to; empty: the first journal named later.
        QString Datei;
        // When it was posted (local time, milliseconds since the epoch).
        qint64 ZeitMs = 0;
        bool Weiterleiten = false;
        // Its failure was reported already.
        bool Gemeldet = false;
    };

    void Journalisieren(const QString& aZeile, const TNachrichtKontext& aKontext);
    // Writes the waiting lines in order; the lines of a journal that failed stay, in order,
    // for the next try, the lines of other journals go on.
    void SchreibeUngeschriebene();

    std::shared_ptr<TStatusjournal> FJournal;
    QString statusMessage;
    std::deque<QString> AusstehendeNachrichten;
    std::deque<TZeile> FUngeschrieben;
    // The lines of one journal written together (kept to reuse its memory).
    std::vector<TStatusjournal::TZeile> FLauf;
    QString FLetzteStatusdatei;
    TNachrichtZiel FZiel;
};
