#pragma once

// The writer behind every log file: callers put their finished line into a bounded queue and
// return at once; one thread of its own appends the lines to their files in order, the lines
// that come within a few milliseconds of each other with one opening of their file. A slow disk,
// a locked file or an unwritable log folder thus never holds up a click. A folder that keeps
// failing is told once (until it works again), and lines beyond the queue's bound are dropped
// and told once, so that a broken disk never fills the memory either.
//
// A crash (a fatal signal: abort and std::terminate included) does not lose the queued lines:
// the signal handler waits briefly for the batch the writer has in hand and then appends the
// queued lines itself, with the system's plain file calls and the file names prepared when the
// lines were queued, before the handler that was there before (the default end, a sanitizer's
// report) takes over. The handler runs on a signal stack of the crashing thread's own (see
// NxLogAbsturzStapel), so that a stack overflow is handled too; a thread that crashes while
// another one writes waits for that, within a bound, before the process ends.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include <tl/expected.hpp>

// What the writer keeps about one log file appender across its lines: whether its last line
// failed (further lines are tried once, without waits) and whether that was told.
struct TNxLogZielZustand {
    bool Gestoert = false;
    bool Gemeldet = false;
    bool UeberlaufGemeldet = false;
    // The last file name queued for it in the system's encoding (for the crash path); kept by
    // the writer's queue under its lock.
    QString PfadVon;
    QByteArray Pfad;
};

// One line for one file, with everything the writer needs: it never reaches back into the
// appender, which may be gone by the time the line is written.
struct TNxLogZeile {
    std::shared_ptr<TNxLogZielZustand> Ziel;
    // The folder (created when missing) and the file.
    QString Ordner;
    QString Datei;
    // When set, the first attempt first moves Datei to this name (a new day of the "current"
    // file); a failed move is not repeated.
    QString UmbenennenNach;
    // The line with its CR LF, in UTF-8.
    QByteArray Bytes;
    // Further attempts after a failed one, each after 50 ms.
    int RetryCount = 10;
    // Datei in the system's encoding, set when the line is queued: a crash writes with it.
    QByteArray Pfad;
};

class TNxLogSchreiber
{
public:
    // Lines waiting at most; further lines are dropped until the writer catches up.
    static constexpr int Kapazitaet = 20000;

    // The process-wide writer, started on first use; it drains its queue when the process ends.
    static TNxLogSchreiber& Instanz();

    // Queues the line; false when the queue was full and the line was dropped. After Beenden()
    // the line is written right away on the caller's thread.
    bool Einreihen(TNxLogZeile aZeile);
    // Waits until every line queued so far is written (at most aWarteMs); true when it is.
    bool Leeren(int aWarteMs = 5000);
    // Writes what is queued and ends the thread; later lines are written by their callers.
    void Beenden();

    // Lines queued and not yet written.
    [[nodiscard]] int Wartend() const;
    // Lines queued that the writer has not taken up yet.
    [[nodiscard]] int InSchlange() const;

    ~TNxLogSchreiber();
    TNxLogSchreiber(const TNxLogSchreiber&) = delete;
    TNxLogSchreiber& operator=(const TNxLogSchreiber&) = delete;

private:
    TNxLogSchreiber();
    struct TDaten;
    std::unique_ptr<TDaten> F;
};

// Gives the calling thread a signal stack of its own for the crash handler (once; freed when the
// thread ends). The writer's users get one with their first line; a thread that may crash
// before it logs calls this when it starts.
void NxLogAbsturzStapel();

// Writes every queued line (at most aWarteMs); called on the program's ways out.
bool NxLogLeeren(int aWarteMs = 5000);

// Who hears of a log file that cannot be written or of dropped lines; called from the writer's
// thread (or a caller's), once per failing file until it is written again. Without one the
// message goes to the process's error output. Setting nothing removes the receiver; the call
// returns when no report is running any more. The receiver and its lock live for the whole
// process, so that a line failing in the drain at the process's end is still told.
void SetNxLogFehlerMelder(std::function<void(const QString&)> aMelder);

// One attempt series for a line (used by the writer, and directly once it has ended).
[[nodiscard]] tl::expected<void, QString> SchreibeNxLogZeilen(const TNxLogZeile& aKopf, const QByteArray& aBytes);
