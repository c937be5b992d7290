#pragma once

// The central database's player register: reading players (one by id, the whole register, the
// changes since a point in time, the lists by membership status) and writing them (creating,
// updating, at once or from a queued player action). It extends the port the data hub uses.
//
// Two column sets of the table "spieler" are addressed: the current one (id column "quibid")
// and the earlier one (id column "id", the category as a letter, the date of the federation's
// player file). Every value travels as a bound parameter.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

#include "model/ports/idatenbankanbindung.h"

class ILadeFortschrittPort;
class TDatenbankAktion;
class TSpieler;

// Players keyed by their player number (owning; a later row with an equal number replaces an
// earlier one).
using TSpielerNachNummer = std::unordered_map<QString, std::unique_ptr<TSpieler>>;

class ISpielerRegisterDatenbank : public IZentralesSpielerRegister
{
public:
    ~ISpielerRegisterDatenbank() override = default;

    // ---- Reading ----

    // The date of the federation player file of the registered players (earlier column set);
    // invalid when there is none or on error.
    [[nodiscard]] virtual QDateTime GetDatumSpielerdaten() = 0;
    // The whole register in the earlier column set, keyed by player number.
    [[nodiscard]] virtual TSpielerNachNummer LadeSpielerListe(ILadeFortschrittPort* aFortschritt) = 0;
    // The players changed after aZeitpunkt that are no longer temporary, in row order.
    [[nodiscard]] virtual std::vector<std::unique_ptr<TSpieler>> LadeAktualisierteSpieler(
        const QDateTime& aZeitpunkt, ILadeFortschrittPort* aFortschritt) = 0;
    using IZentralesSpielerRegister::LadeAktualisierteSpieler;
    // The whole register in the current column set, keyed by the full 64-bit id (owning); also
    // enters every player with a player number into aListeVelmo and with an ITSF number into
    // aListeITSF (not owning; existing entries with equal numbers are replaced).
    [[nodiscard]] virtual TSpielerListe LadeSpielerListe_Neu(TSpielerListeSNr& aListeVelmo, TSpielerListeSNr& aListeITSF,
                                                             ILadeFortschrittPort* aFortschritt) = 0;
    // Players reported to the federation (membership status 1 or 2), earlier column set.
    [[nodiscard]] virtual TSpielerNachNummer LadeGemeldeteSpieler(ILadeFortschrittPort* aFortschritt) = 0;
    // Players not reported (membership status -1 or 0), earlier column set.
    [[nodiscard]] virtual TSpielerNachNummer LadeNichtGemeldeteSpieler(ILadeFortschrittPort* aFortschritt) = 0;

    // ---- Writing ----

    // From a queued player action 200: the register's id goes into Int_Param[0] and its player
    // number into String_Param[2]. The action's SourceID keeps the id the player is filed under
    // here, so that the caller can re-key it. No player object is touched.
    virtual bool SpielerAnlegen_Async(TDatenbankAktion& aAktion) = 0;
    // Writes the player through UpdateSpieler.
    virtual void SpeichereSpieler(TSpieler& aSpieler) = 0;
    // Creates a player not reported to the federation (earlier column set); the player takes
    // the register's id and player number.
    virtual void SpeichereNichtGemeldetenSpieler(TSpieler& aSpieler) = 0;
    // Writes a changed player (earlier column set); the player takes the id the register answers.
    virtual void UpdateSpieler(TSpieler& aSpieler) = 0;
    // Writes a changed player (current column set); the player takes the id the register
    // answers unless it is -1. A licence class longer than one letter is emptied first. True
    // when the register took the write (it answered an id other than -1).
    virtual bool UpdateSpieler_Neu(TSpieler& aSpieler) = 0;
    // From a queued player action 201; sets the action's Gespeichert.
    virtual bool SpielerAktualisieren(TDatenbankAktion& aAktion) = 0;
    // Has no statement to send: it answers false in every case.
    virtual bool ErstelleNichtGemeldetenSpieler(TDatenbankAktion& aAktion) = 0;
    // Stamps the registered players (earlier column set) with the date of the player file.
    virtual void SetDatumSpielerdaten(const QDateTime& aZeitpunkt) = 0;
    // Takes a list of players and writes nothing (kept for its callers' sake).
    virtual void UpdateSpielerListe(const QStringList& aSpielerliste) = 0;
};
