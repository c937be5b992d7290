#pragma once

// The files the data hub keeps for a running tournament besides its state file: the status
// journal, the numbered table snapshots and the pre-registration files. Whatever reads the live
// tournament (a path, a document, a line) is built on the thread that owns it; the functions
// here that only write finished text run on any thread, so a worker never touches a live object.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

#include <tl/expected.hpp>

class TTurnier;

// A whole file, built on the owner thread, for any thread to write.
// Orders the writes of one file that is built on the owner's thread and written there or by a
// worker: each build takes a rising number, and a build is written only when no newer build of
// the file was written before it, so a late worker never puts back an older state. Any thread.
class TDateiReihenfolge
{
public:
    [[nodiscard]] quint64 NaechsterStand() { return FStand.fetch_add(1, std::memory_order_relaxed) + 1; }
    // Writes aInhalt atomically to aPfad unless a build newer than aStand is already there;
    // skipping an older build is no error.
    [[nodiscard]] tl::expected<void, QString> Schreibe(const QString& aPfad, const QByteArray& aInhalt, quint64 aStand);

private:
    std::atomic<quint64> FStand{0};
    std::mutex FSchreiben;
    quint64 FGeschrieben = 0;
};

struct TDateiInhalt {
    QString Pfad;
    QByteArray Inhalt;
    // For the tournament file: its build number and the order it keeps (none for other files).
    quint64 Stand = 0;
    std::shared_ptr<TDateiReihenfolge> Reihenfolge;
};
Q_DECLARE_METATYPE(TDateiInhalt)

// A table snapshot ready to be written, and the journal line (type 31) that announces it once
// it is on disk.
struct TTischSnapshot {
    TDateiInhalt Datei;
    QString Statuszeile;
};
Q_DECLARE_METATYPE(TTischSnapshot)

// One open pre-registration: "<Name> (<Ort>)" and the tournament read from its file.
struct TVoranmeldung {
    QString Text;
    std::unique_ptr<TTurnier> Turnier;
};

// What becomes of a pre-registration file when the pre-registrations are loaded.
enum class TVoranmeldungsstand {
    // Listed: its end day is today or later.
    Offen,
    // Moved into "archiv": its end day has passed (or it names none).
    Abgelaufen,
};

// Days are compared, not times: the file keeps only the end day, and a tournament ending today
// is still open today.
[[nodiscard]] TVoranmeldungsstand Voranmeldungsstand(const QDateTime& aTurnierende, const QDate& aHeute);

// "Status_<start dd_mm_yyyy>.sav".
[[nodiscard]] QString StatusdateiName(const QDateTime& aTurnierstart);
// "<aNummer as 0000>_Tische_<start dd_mm_yyyy>.xml".
[[nodiscard]] QString TischSnapshotName(int aNummer, const QDateTime& aTurnierstart);
// The highest number of a table snapshot ("<number>_Tische_....xml") in aOrdner; -1 when none.
[[nodiscard]] int HoechsteTischSnapshotNummer(const QString& aOrdner);
// The highest number N of the XML files named "N" + aRest in aOrdner (N at least four digits,
// as the numbered snapshots are named); -1 when there is none.
[[nodiscard]] int HoechsteSnapshotNummer(const QString& aOrdner, const QString& aRest);
// "Voranmeldung_<Name>_<start dd_mm_yyyy>.xml" by the file-name rule, without folder.
[[nodiscard]] QString VoranmeldungsdateiName(const QString& aName, const QDateTime& aTurnierstart);

// The lines of a journal, each read as UTF-8 or, when it is none, as Windows-1252 (journals of
// older versions); a last line without its end is incomplete and left out. The status worker
// writes the journal (TStatusjournal).
[[nodiscard]] tl::expected<QStringList, QString> LeseStatusjournal(const QString& aStatusdatei);

// Writes a built table snapshot atomically and logs its path and the time it took. Any thread.
// The caller journals aSnapshot.Statuszeile once this succeeded.
[[nodiscard]] tl::expected<void, QString> SchreibeTischSnapshot(const TTischSnapshot& aSnapshot);
