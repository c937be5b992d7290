#pragma once

// The restore of a running tournament to a chosen journal entry, as the restore dialog runs it:
// the journal cut checked first, the whole backup folder archived, the snapshots written after
// the entry deleted, the state file, the table snapshot and each discipline's snapshot loaded and
// the later entries replayed (TWiederherstellung), the control panels put in their phases, the
// journal cut, the database worker told the live-ticker flag and the folder and given its
// held-back actions again, and the views refreshed. User-interface thread.

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

#include <tl/expected.hpp>

#include "engines/twiederherstellung.h"
#include "model/tturnier.h"

class IDisziplinRollOutPort;
class TDisziplin;

// The phase a discipline's control panel shows after a restore.
enum class TRollOutPhase { Unveraendert, DYPGelost, Laeuft, GruppenLaeuft, MonsterDYPLaeuft, VorKORunde, KORundeLaeuft, Beendet, Versteckt };

// By the discipline's state: finished; preliminaries ended (a common or multitable preliminary
// is hidden, any other runs its knock-out rounds); preliminaries running by round system, where
// the discipline plays its own preliminaries (not a category fed by a common preliminary, and in
// a multitable tournament only the table-type preliminaries and the draw-your-partner slot).
// Unchanged for a discipline that has not started.
[[nodiscard]] TRollOutPhase PhaseNachWiederherstellung(const TTurnier& aTurnier, const TDisziplin& aDisziplin);
void SetzePhase(IDisziplinRollOutPort& aRollOut, TRollOutPhase aPhase);
// Late registration stays open after a restore in a Monster-DYP discipline and while a Swiss
// discipline's first round runs (aPhase from PhaseNachWiederherstellung).
[[nodiscard]] bool NachmeldungOffen(const TDisziplin& aDisziplin, TRollOutPhase aPhase);
// A started common preliminary (slot 11 or 12) takes the registrations off the screens of the
// other disciplines of its kind but the table-type preliminaries.
void MeldungenDerGespeistenAusblenden(const TTurnier& aTurnier, int aGemeinsamerSlot);

// After a restore: every match of a started, unfinished discipline back on its table in the
// overview and on the information screens, in its round tab, in the waiting list and the re-call
// area; the control panels' counters, the standings and the screens' tables.
void AnsichtenNachWiederherstellung(const TTurnier& aTurnier);

struct TWiederherstellungsAuftrag {
    // The backup root and the tournament's folder in it; the state file lies beside the folder.
    QString BackupVerz;
    QString Ordnername;
    // The journal and its entries in file order; the restore point is entry Bis.
    QString Journal;
    std::vector<TTurnierFortschritt> Eintraege;
    qsizetype Bis = -1;
    // Names the archive.
    QDateTime Jetzt = QDateTime::currentDateTime();
    // Runs the journal's read and rewrite with the status worker's appends held off (the
    // status journal's Exklusiv); without it they run directly.
    std::function<void(const std::function<void()>&)> JournalExklusiv;
    // The main window's parts no port reaches: showing the tournament once it is loaded, the
    // journal pane reloading the cut journal, and the refresh of every view at the end.
    std::function<void()> TurnierAnzeigen;
    std::function<void()> JournalAnzeigen;
    std::function<void()> AnsichtenAktualisieren;
};

struct TWiederherstellungsErgebnis {
    TWiederherstellungsBericht Bericht;
    QString Archiv;
    QStringList Geloescht;
    int LiveTickerAktionen = 0;
};

// Fails, with nothing changed on disk, when the journal cannot be cut after the restore point or
// the archive cannot be written; fails after loading when the state file or a snapshot does not
// read (the archive then holds the folder as it was).
tl::expected<TWiederherstellungsErgebnis, QString> LaufendesTurnierWiederherstellen(const TWiederherstellungsAuftrag& aAuftrag);
