#pragma once

// A multi-user client's tournament from what its link to the data owner brought into the client
// folder: the rebuild of the whole tournament after a state download (the tournament file, the
// table snapshot in "Tische/", each discipline's snapshot in its own folder, the journal entries
// written after each snapshot replayed on top, the control panels in their phases), and the
// knock-out rounds of a discipline snapshot the data owner pushes when it creates them.
// User-interface thread only; the views are reached through the ports.

#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include "engines/twiederherstellung.h"

struct TClientWiederherstellungsBericht {
    // The folder held a tournament file and it was built.
    bool Turnier = false;
    // Disciplines read from their snapshot.
    int Snapshots = 0;
    TWiederherstellungsBericht Wiederholung;
};

// Builds the tournament from aClientVerz. A folder without a tournament file builds nothing
// (Turnier false, no error); a missing journal, table snapshot or discipline snapshot leaves
// that part out. Fails when the tournament file or a snapshot does not read.
tl::expected<TClientWiederherstellungsBericht, QString> ClientWiederherstellung(const QString& aClientVerz);

// The client task's hand-over after a state download: the rebuild from the data hub's client
// folder, reported to the window's client port.
void StarteClientWiederherstellung();

// The knock-out rounds, final placings and table assignments of a discipline snapshot the data
// owner pushed (aDatei, a full path below the client folder), built into the running tournament.
// A bracket the discipline already has is kept (the file was already part of the state
// download). A missing file, one without "Disziplin" or naming an empty slot changes nothing.
tl::expected<void, QString> RemoteKORundeErstellen(const QString& aDatei);

// The lines of aGehalten (pushed while a state download ran) that the downloaded journal
// aJournal does not already hold, in their order. A pushed line and a journal line are the same
// when their status lines agree (the pushed line's table field of a finished bye aside) and
// their times lie at most aToleranzMs apart: the journal takes its time a moment after the push.
[[nodiscard]] QStringList NichtImJournal(const QStringList& aGehalten, const QStringList& aJournal,
                                         qint64 aToleranzMs = 5000);
