#pragma once

// The pre-registration sync in three steps, so that its database part can run on a thread of
// its own: TTurnier::VoranmeldungenPlanen reads the local teams of the live tournament, Laden
// works on the central database with that copy alone (any thread, no live object), and
// TTurnier::VoranmeldungenUebernehmen puts the outcome into the tournament on its own thread.
// When local teams first have to take the pre-registration data of rows that are to go, a sync
// makes two such rounds: the first writes nothing and only brings that data into the teams.

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/tdatenbankaktion.h"

class IDatenbankTeams;
class TSpieler;
class TTeam;

struct TVoranmeldungsAbgleich
{
    TVoranmeldungsAbgleich();
    ~TVoranmeldungsAbgleich();
    TVoranmeldungsAbgleich(TVoranmeldungsAbgleich&&) noexcept;
    TVoranmeldungsAbgleich& operator=(TVoranmeldungsAbgleich&&) noexcept;

    // A local team as the sync compares it, with its registration action.
    struct TLokalesTeam
    {
        int TeamID = 0;
        int DisziplinID = 0;
        bool Einzel = false;
        qint64 Spieler1ID = -1;
        qint64 Spieler2ID = -1;
        // The team's pre-registration data when the sync was planned.
        bool Vorangemeldet = false;
        int VoranmeldungNr = 0;
        bool Bezahlt = false;
        TDatenbankAktion Aktion;
        // The database worker carries the team's registration (TTeam::AnmeldungBeimWorker):
        // the sync neither registers it nor clears its key.
        bool BeimWorker = false;
    };

    // The tournament's database id as every action carries it (32 bits).
    int TurnierID = -1;
    std::vector<TLokalesTeam> Lokal;
    // The slots that hold a discipline (those of singles disciplines also in EinzelSlots), every
    // team id the tournament uses (any slot) and the team-id counter, when the sync was planned:
    // ids from that counter up to where the sync raises it may have been handed out to teams
    // made meanwhile.
    std::vector<int> Slots;
    std::unordered_set<int> EinzelSlots;
    std::unordered_set<int> LokaleIDs;
    int Zaehler = 0;
    // Set by the caller: when a local team lacks the pre-registration data of a row of its
    // players that is to go, Laden writes nothing and returns that data alone (DatenVorab), for
    // the team to hold it before the row can go.
    bool DatenZuerst = false;

    // A local team registered online now, by its slot and id, with its new database id (-1:
    // none returned).
    struct TAngemeldet
    {
        int TeamID = 0;
        int DisziplinID = 0;
        qint64 DBID = -1;
    };
    // A local team whose players a central row under another key names: the pre-registration
    // data it takes over from that row (the row itself is retired).
    struct TVoranmeldungsdaten
    {
        int TeamID = 0;
        int DisziplinID = 0;
        bool Vorangemeldet = false;
        int VoranmeldungNr = 0;
        bool Bezahlt = false;
    };
    // A team of the tournament (local, or an entry under the id it takes), by slot and id.
    struct TTeamSchluessel
    {
        int DisziplinID = 0;
        int TeamID = 0;
        friend bool operator==(const TTeamSchluessel&, const TTeamSchluessel&) = default;
    };

    // The outcome. Empty while the central database answered; the reason otherwise.
    QString Fehler;
    // Laden stopped before its first write so that the teams take Uebernommen first; the sync
    // goes on with a new plan once they hold it.
    bool DatenVorab = false;
    std::vector<TAngemeldet> Angemeldet;
    // Local teams whose online registration failed or had to wait for a step that failed, and
    // entries whose row could not move to the id they take (team ids).
    std::vector<int> NichtAngemeldet;
    // Teams with a surplus central row (another row of their players, or a row under a key
    // they no longer use) that could not be removed, each once; the next sync removes it.
    std::vector<TTeamSchluessel> NichtEntfernt;
    // Local teams that take pre-registration data of the rows of their players (the data the
    // team lacks, combined with its own).
    std::vector<TVoranmeldungsdaten> Uebernommen;
    // Pre-registrations without a local team, each under the team id it takes in the tournament
    // (its central row's, or a new one when that id is taken), and the central players they name.
    std::vector<std::unique_ptr<TTeam>> Online;
    std::vector<std::unique_ptr<TSpieler>> Spieler;

    // The database part: loads the pre-registrations, matches them with the local teams by
    // their pair of players (within a slot a pair is one team: every row of a local team's pair
    // is that team's, the rows of a pair without a local team make one entry), gives each team
    // the data of every row of its pair (pre-registered and paid by "or", the number of its own
    // row, else the first above 0) and each entry the id it keeps in the tournament, brings the
    // central rows in step (one row per team under its slot and id, holding that data; every
    // other row of its pair retired, the last first), registers each local team without its row
    // online and fetches the players of the entries. A row of a pair without a local team is
    // retired only after its copy stands; a row of a local team's pair only after the team is
    // registered, or once the team already holds the row's data. So a step that fails leaves
    // rows that the next sync still gives to the same team with the same data, and no
    // pre-registration data is lost with a row. From its read to its last write it holds the
    // server's lock of the tournament's sync, so that another program's sync reads what this one
    // leaves. Any thread.
    void Laden(IDatenbankTeams& aDatenbank);
};

// What follows a round of the sync once its answer is in the tournament
// (TTurnier::VoranmeldungsrundeUebernehmen).
struct TVoranmeldungsrunde
{
    enum class TArt {
        // The sync is over (or its database part failed: the answer's Fehler says why).
        Fertig,
        // The round brought pre-registration data into teams, which is on disk now: Naechste
        // writes.
        Weiter,
        // That data could not be written to the file the tournament lives in (Fehler): the rows
        // stay as they are, since they still hold it, and the next sync tries again.
        NichtGesichert,
        // The tournament lost its database id meanwhile.
        OhneID,
    };
    TArt Art = TArt::Fertig;
    std::optional<TVoranmeldungsAbgleich> Naechste;
    QString Fehler;
    // Entries the answer added to the tournament; teams or their data changed.
    std::size_t Hinzu = 0;
    bool Geaendert = false;
};
