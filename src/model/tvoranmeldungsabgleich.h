#pragma once

// The pre-registration sync in three steps, so that its database part can run on a thread of
// its own: TTurnier::VoranmeldungenPlanen reads the local teams of the live tournament, Laden
// works on the central database with that copy alone (any thread, no live object), and
// TTurnier::VoranmeldungenUebernehmen puts the outcome into the tournament on its own thread.

#include <QString>

#include <memory>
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
        TDatenbankAktion Aktion;
    };

    // The tournament's database id as every action carries it (32 bits).
    int TurnierID = -1;
    std::vector<TLokalesTeam> Lokal;

    // The outcome. Empty while the central database answered; the reason otherwise.
    QString Fehler;
    // Local teams registered online now: team id and new database id (-1: none returned).
    std::vector<std::pair<int, qint64>> Angemeldet;
    // Local teams whose online registration failed (team ids).
    std::vector<int> NichtAngemeldet;
    // Pre-registrations without a local team, and the central players they name.
    std::vector<std::unique_ptr<TTeam>> Online;
    std::vector<std::unique_ptr<TSpieler>> Spieler;

    // The database part: loads the pre-registrations, registers each local team without one
    // online and fetches the players of the others. Any thread.
    void Laden(IDatenbankTeams& aDatenbank);
};
