#pragma once

// The pieces around the restore of a running tournament from its backup folder: the list of
// tournament folders, the journal entries newest first with the chosen restore point, the
// snapshot files newer than that point (deleted only as plain snapshot files inside their own
// folder), the table snapshot to load, the journal cut after the restore point's line, the
// archive of the whole folder and the held-back live-ticker actions posted again. Each piece is
// headless; the restore dialog and a client's rebuild put them together. User-interface thread.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include <tl/expected.hpp>

#include "model/tturnier.h"

class TDaten;

// ---- Tournament folders --------------------------------------------------------------------

// One tournament folder of the backup root.
struct TTurnierOrdner {
    // The folder's own name ("Pokal_Ort_01_06_2024").
    QString Ordnername;
    TTurnierVerzeichnis Verzeichnis;
};

// Name and date from a folder name "<name>_<place>_<dd>_<mm>_<yyyy...>": the name is the first
// two parts joined by a blank (each shortened for the list with "…" beyond 100 and 40
// characters), the date the last three (the year the first four characters of the last part).
// nullopt for a name that does not read so (a folder made by hand).
[[nodiscard]] std::optional<TTurnierVerzeichnis> TurnierVerzeichnisAusOrdnername(const QString& aOrdnername);
// The tournament folders below aBackupVerz, newest date first; "archive" and folders whose
// names do not read are left out. A folder whose name or place was shortened for the file
// system names its tournament by name and place from its tournament file (shortened for the
// list with "…").
[[nodiscard]] std::vector<TTurnierOrdner> LeseTurnierOrdner(const QString& aBackupVerz);

// ---- Journal entries and the restore point --------------------------------------------------

// The indices of aEintraege (file order) newest first: time descending, then line descending.
[[nodiscard]] std::vector<qsizetype> NeuesteZuerst(const std::vector<TTurnierFortschritt>& aEintraege);
// Whether an entry is offered in the version list (not a discipline snapshot line, type 30,
// nor a finished bye, type 11).
[[nodiscard]] bool InVersionsliste(const TTurnierFortschritt& aEintrag);
// The restore point of "Letzten Stand laden": the newest entry of any type; -1 without entries.
[[nodiscard]] qsizetype LetzterStand(const std::vector<TTurnierFortschritt>& aEintraege);

// ---- Snapshot files -------------------------------------------------------------------------

// aOrdner + aName when aName is a bare snapshot file name ("0003_OD_01_06_2024.xml": four
// digits, "_", no folder part) naming a regular file inside aOrdner; nullopt otherwise (empty,
// "-1", a relative path, a folder, a link leading elsewhere).
[[nodiscard]] std::optional<QString> SnapshotImOrdner(const QString& aOrdner, const QString& aName);
// Whether aName has the form of a bare snapshot file name, as SnapshotImOrdner asks: every name
// a snapshot is written under, dots in the discipline's code included ("0003_a.._01_06_2024.xml");
// without a folder separator no name leads out of its folder.
[[nodiscard]] bool IstSnapshotName(const QString& aName);
// The snapshot files written after entry aBis: the table snapshots (type 31) in the
// tournament's backup folder, the discipline snapshots (type 30) in their discipline's folder.
// Only files that SnapshotImOrdner accepts; a name it refuses is logged and left alone.
[[nodiscard]] QStringList ZuLoeschendeSnapshots(const TTurnier& aTurnier, const std::vector<TTurnierFortschritt>& aEintraege,
                                                qsizetype aBis);
// Deletes the files, logging each; returns how many went.
int LoescheSnapshots(const QStringList& aDateien);
// The table snapshot to load: the last type-31 entry with a file name up to aBis (file order);
// nullopt when there is none.
[[nodiscard]] std::optional<qsizetype> TischSnapshotEintrag(const std::vector<TTurnierFortschritt>& aEintraege,
                                                            qsizetype aBis);
// Applies the table snapshot aPfad to the data hub's tables by their ids (a table the list does
// not have is skipped with a warning), sets the table counter to the file's number + 1, the
// tables' time and the tournament's current table file. A table number used twice is given the
// next free number and the director is told through the prompt port. Returns the tables applied.
tl::expected<int, QString> LadeTischSnapshot(const QString& aPfad);
// Gives every table of the hub but the first of a number used twice the next free number; one
// note per change.
QStringList TischnummernEindeutig(TDaten& aDaten);

// ---- Journal cut ----------------------------------------------------------------------------

// The journal lines up to and including the restore point's own line (its line number). Refused
// when that line is missing or does not begin with the point's time.
[[nodiscard]] tl::expected<QStringList, QString> GeschnittenesJournal(const QStringList& aZeilen,
                                                                     const TTurnierFortschritt& aPunkt);
// Reads the journal aDatei, cuts it after aPunkt and writes it back atomically; the file stays
// as it was when the cut is refused.
tl::expected<void, QString> SchneideJournal(const QString& aDatei, const TTurnierFortschritt& aPunkt);

// ---- Archive and live-ticker actions --------------------------------------------------------

// Packs the regular files of the folder aBackupVerz + aOrdnername and its sub-folders (no links,
// nothing that lies outside it) with the best compression into
// aBackupVerz + "archive/Statusbackup_<hh_nn_ss>_<aOrdnername>.zip", the folder's name
// shortened there when the archive's name would not fit the file system; returns the archive's
// path. The folder "archive" is created when missing.
tl::expected<QString, QString> ArchiviereTurnierordner(const QString& aBackupVerz, const QString& aOrdnername,
                                                      const QDateTime& aJetzt);
// Posts the held-back actions of "LiveTicker_offen.sav" in aOrdner to the database worker again,
// oldest first. The file is moved aside first, so that what the worker holds back again lands in
// a new file; it is deleted once every line went out (kept aside when a line did not read).
// Returns the number posted.
tl::expected<int, QString> LiveTickerNachreichen(const QString& aOrdner);
