#pragma once

// The status journal as the status worker appends to it: the file stays open between lines of
// the same journal, and the lines the worker takes together go to the file in one write, each
// whole; a line is on disk (not in a buffer of this process) when its call returns. A restore rewrites the journal through the same object (Ersetzen, Exklusiv): the
// rewrite and the appends never overlap, and the next append opens the new file instead of
// writing into the replaced one. Any thread; one lock serialises everything.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include <tl/expected.hpp>

class QFile;

class TStatusjournal
{
public:
    TStatusjournal();
    ~TStatusjournal();
    TStatusjournal(const TStatusjournal&) = delete;
    TStatusjournal& operator=(const TStatusjournal&) = delete;

    // Appends "<aZeit dd.mm.yyyy hh:nn:ss.zzz>###<aZeile>" and CR LF to aDatei (created when
    // missing), in UTF-8, and flushes it; a line break inside aZeile becomes a blank. The error
    // names the file and the reason; the journal then holds the lines written before, each whole
    // (a line that stopped part-way is cut back off). A fragment a stopped process left at the end
    // is cut off, with a warning, when the journal is opened.
    [[nodiscard]] tl::expected<void, QString> Anhaengen(const QString& aDatei, const QString& aZeile,
                                                        const QDateTime& aZeit);
    // One line of several appended together: its text and its time (local time, milliseconds
    // since the epoch).
    struct TZeile {
        QString Text;
        qint64 ZeitMs = 0;
    };
    // What an append of several lines did: the first Geschrieben lines are in the journal, each
    // whole; the others are not, for the reason in Fehler.
    struct TErgebnis {
        qsizetype Geschrieben = 0;
        std::optional<QString> Fehler;
    };
    // Appends aZeilen as the single append does, in one write. When that write fails (a full
    // disk), the lines are tried one by one, so the journal holds as many whole lines, in order,
    // as fit.
    [[nodiscard]] TErgebnis Anhaengen(const QString& aDatei, std::span<const TZeile> aZeilen);
    // Replaces the journal aDatei by aZeilen (each ended by CR LF) in one step.
    [[nodiscard]] tl::expected<void, QString> Ersetzen(const QString& aDatei, const QStringList& aZeilen);
    // Runs aArbeit with the journal closed and every append held off until it returns: a
    // restore reads and rewrites the journal in one step there.
    void Exklusiv(const std::function<void()>& aArbeit);
    // Closes the open journal; the next append opens it again.
    void Schliessen();

private:
    void SchliessenGesperrt();
    // Opens aDatei for appending unless it is open already (a fragment at its end cut off).
    [[nodiscard]] tl::expected<void, QString> OeffnenGesperrt(const QString& aDatei);
    // Appends aZeit as the line's time stamp to FZeile.
    void ZeitAnhaengen(const QDateTime& aZeit);
    void ZeitAnhaengen(qint64 aZeitMs);
    // Appends "###", aZeile with its line breaks as blanks, and CR LF to FZeile.
    void TextAnhaengen(const QString& aZeile);

    std::mutex FMutex;
    std::unique_ptr<QFile> FDatei;
    QByteArray FZeile;
    // The length of the open file.
    qint64 FLaenge = 0;
    // The stamp of the last line up to its seconds ("dd.mm.yyyy hh:nn:ss."), with its second:
    // a burst of lines within one second formats its date and time once.
    qint64 FZeitSekunde = -1;
    QByteArray FZeitAnfang;
    // The same for a time given in milliseconds since the epoch (its second since the epoch).
    qint64 FEpochSekunde = -1;
    QByteArray FEpochAnfang;
    // Where each line of a batch ends in FZeile.
    std::vector<qsizetype> FEnden;
};
