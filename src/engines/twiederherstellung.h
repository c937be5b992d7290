#pragma once

// Rebuilding a running tournament from its files: the tournament state file (set-up and
// registrations), each discipline's last snapshot named in the status journal, then the journal
// entries written after that snapshot, replayed in journal order onto their matches, rounds and
// teams. The replay creates no action and posts nothing. Also the multi-user replay of one
// received line. User-interface thread only.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

#include <tl/expected.hpp>

#include "model/tturnier.h"

class TDisziplin;

// What a replay did.
struct TWiederherstellungsBericht {
    // Entries applied to a match, round or team.
    int Angewendet = 0;
    // Entries left out: their match, round or team is unknown, their line does not read, or
    // the match's state refused the step. Each has a warning.
    int Uebersprungen = 0;
    QStringList Warnungen;
};

// The restore entries of a status journal's lines ("<time>###<status line>"), numbered from 1
// in file order. A line that does not read is left out with a warning.
[[nodiscard]] std::vector<TTurnierFortschritt> JournalEintraege(const QStringList& aZeilen);
// The same from the journal file.
[[nodiscard]] tl::expected<std::vector<TTurnierFortschritt>, QString> LeseJournalEintraege(const QString& aStatusdatei);

// The number a snapshot file name begins with ("0003_OD_14_05_2022.xml" gives 3); -1 when it
// does not begin with four digits.
[[nodiscard]] int SnapshotNummer(const QString& aDateiname);

// The full path of the snapshot file aDatei (as the journal names it) of aDisziplin. Without
// one the restore reads it from the discipline's own snapshot folder.
using TSnapshotPfad = std::function<QString(const TDisziplin& aDisziplin, const QString& aDatei)>;

class TWiederherstellung
{
public:
    // Index of the last entry of a whole journal.
    static constexpr qsizetype BisEnde = -1;

    // Replays aEintraege[0 .. aBis] onto the running tournament as it stands, in journal order:
    // match entries (0 to 6, 8, 10, 11, 40 to 42) onto their match, 7 onto the discipline's
    // next round, team entries (9, 12, 13, 14) onto their team. Before each entry the data
    // hub's transaction number becomes the entry's. The restore flag of the data hub is set
    // while it runs, and the worker bus is held back so that nothing is posted.
    static TWiederherstellungsBericht JournalWiederholen(const std::vector<TTurnierFortschritt>& aEintraege,
                                                         qsizetype aBis = BisEnde);

    // The restore the restore dialog and the client's start-up run: loads aTurnierdatei; reads
    // into every discipline the last snapshot (type 30) the journal names up to aBis and sets
    // its snapshot counter to that file's number + 1; replays, up to aBis, the entries of each
    // discipline written after its snapshot (all entries of a discipline without one); then
    // refreshes the views. Fails when the state file or a named snapshot cannot be read.
    // aNachDemLaden runs once the state file is installed, before any snapshot or replay (the
    // restore dialog loads the table snapshot there, so that the replay moves on from it).
    static tl::expected<TWiederherstellungsBericht, QString>
    TurnierWiederherstellen(const QString& aTurnierdatei, const std::vector<TTurnierFortschritt>& aEintraege,
                            qsizetype aBis = BisEnde, const TSnapshotPfad& aSnapshotPfad = {},
                            const std::function<void(TTurnier&)>& aNachDemLaden = {});
};

// Per discipline slot, the index of the last entry up to aBis (BisEnde: the whole journal) that
// names a snapshot file of that discipline (type 30); -1 for a slot without one.
[[nodiscard]] std::array<qsizetype, TTurnier::AnzahlDisziplinen>
LetzteSnapshotEintraege(const std::vector<TTurnierFortschritt>& aEintraege, qsizetype aBis = TWiederherstellung::BisEnde);

// Applies one remote-action line ("<time>###<status line>") of the multi-user link to the
// running tournament, on the data owner (a client's line) and on a client (the owner's line)
// alike: a match event through the match's remote operation, a table swap (35) through the
// tournament; matches and rounds created (7, 21), a round finished (22), a bye team (51), a
// Swiss start (60), teams added and removed (70, 71), tables added and assigned (32, 34), each
// with the refreshes of the views it touches. Types without a replay change nothing. Fails,
// changing nothing, for a line that does not read or names what the tournament does not have.
tl::expected<void, QString> RemoteAktionAusfuehren(const QString& aZeile);
// Whether a remote-action line names a discipline, a match or a table that the running tournament
// does not have (or there is no tournament): a client that meets such a line of the owner's has
// missed part of the state. False for a line that does not read or names no such thing.
[[nodiscard]] bool RemoteZielFehlt(const QString& aZeile);
