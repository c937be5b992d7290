#pragma once

// The pre-registration sync round by round as the program runs it (the tournament's own rounds,
// the file written between them), with each round's database part on the calling thread: for
// tests that hand the sync a central database of their own (a stand-in, or one that fails
// half-way). The program runs the same rounds with the database part on a thread of its own.

#include <QString>

#include <optional>
#include <utility>

#include "model/ports/idatenbankteams.h"
#include "model/tturnier.h"
#include "model/tvoranmeldungsabgleich.h"

namespace voranmeldungsrunden {

struct TDurchlauf {
    // Rounds whose database part ran.
    int Runden = 0;
    // The database part's reason when it failed.
    QString Fehler;
    // What followed the last answer taken.
    TVoranmeldungsrunde Ende;
};

// aTurnier's sync against aDatenbank to its end; aVoranmeldung: aTurnier is kept in its
// pre-registration file.
inline TDurchlauf Abgleichen(TTurnier& aTurnier, IDatenbankTeams& aDatenbank, bool aVoranmeldung = false)
{
    TDurchlauf lauf;
    std::optional<TVoranmeldungsAbgleich> runde = aTurnier.VoranmeldungsabgleichBeginnen();
    while (runde) {
        ++lauf.Runden;
        runde->Laden(aDatenbank);
        if (!runde->Fehler.isEmpty()) {
            lauf.Fehler = runde->Fehler;
            break;
        }
        lauf.Ende = aTurnier.VoranmeldungsrundeUebernehmen(*runde, aVoranmeldung);
        runde = std::exchange(lauf.Ende.Naechste, std::nullopt);
    }
    return lauf;
}

} // namespace voranmeldungsrunden
