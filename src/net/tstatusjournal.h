#pragma once

// The status journal as the status worker appends to it: the file stays open between lines of
// the same journal and every line is flushed on its own, so a burst of lines costs one write
// each. A restore rewrites the journal through the same object (Ersetzen, Exklusiv): the
// rewrite and the appends never overlap, and the next append opens the new file instead of
// writing into the replaced one. Any thread; one lock serialises everything.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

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
    // Replaces the journal aDatei by aZeilen (each ended by CR LF) in one step.
    [[nodiscard]] tl::expected<void, QString> Ersetzen(const QString& aDatei, const QStringList& aZeilen);
    // Runs aArbeit with the journal closed and every append held off until it returns: a
    // restore reads and rewrites the journal in one step there.
    void Exklusiv(const std::function<void()>& aArbeit);
    // Closes the open journal; the next append opens it again.
    void Schliessen();

private:
    void SchliessenGesperrt();
    // Appends aZeit as the line's time stamp to FZeile.
    void ZeitAnhaengen(const QDateTime& aZeit);

    std::mutex FMutex;
    std::unique_ptr<QFile> FDatei;
    QByteArray FZeile;
    // The length of the open file.
    qint64 FLaenge = 0;
    // The stamp of the last line up to its seconds ("dd.mm.yyyy hh:nn:ss."), with its second:
    // a burst of lines within one second formats its date and time once.
    qint64 FZeitSekunde = -1;
    QByteArray FZeitAnfang;
};
