#pragma once

// Matching the players of a federation file against the central player register: finding the
// register player of a file player, comparing the two field by field (what to write, what to
// leave to a person), and the side-by-side fields of a conflict that a person resolves.

#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "model/ports/idatenbankanbindung.h"
#include "model/spielerdatei.h"

class TSpieler;

// Results of VergleicheSpieler.
enum TVergleichsergebnis : int {
    VergleichNichtsZuTun = 0,
    VergleichSchreiben = 1,
    VergleichKonflikt = 2,
};

// Compares a file player with its register player. Where the register knows more, the file
// player takes the register's value; the register player is never changed. 0: nothing to do,
// 1: the file player may be written over the register player, 2: a person must decide.
[[nodiscard]] int VergleicheSpieler(TSpieler& aDatei, const TSpieler& aDB);

// Whether a player number is of the layout's well-formed kind (searched anywhere in it).
[[nodiscard]] bool IstWohlgeformteSpielernummer(TSpielerdateiArt aArt, const QString& aSpielernummer);

// Copies every field the register keeps (id, names, numbers, club data, codes, dates, flags)
// from one player to another; teams and discipline entries are left alone.
void KopiereRegisterfelder(const TSpieler& aVon, TSpieler& aNach);

// Before a file player is written over a register player: what a file never carries (the two
// lock flags, the temporary mark, the NTVB number of a file that has none) keeps the register's
// value, so an import does not lift a bar or drop a number.
void BehalteRegisterfelder(TSpieler& aDatei, const TSpieler& aDB);

// The players of the central register as loaded, with the look-ups the import needs: by id,
// by national and ITSF number, by name. It owns the players.
class TSpielerRegister
{
public:
    TSpielerRegister() = default;
    explicit TSpielerRegister(TSpielerListe aListe);

    [[nodiscard]] qsizetype Anzahl() const { return static_cast<qsizetype>(FNachID.size()); }
    // Every register player, ids ascending.
    [[nodiscard]] const std::vector<TSpieler*>& NachID() const { return FNachID; }
    [[nodiscard]] TSpieler* SucheID(qint64 aID) const;
    // The register player of a file player: by national number, else by ITSF number, else the
    // first in ascending id order with the same surname and first name (exact), the same birth
    // date or one of them unknown and, when aWohlgeformt, neither a national nor an ITSF number.
    [[nodiscard]] TSpieler* Finde(const TSpieler& aDatei, bool aWohlgeformt) const;
    // Takes a player written as new into the register (kept in id order, found by the
    // look-ups after the next Indizieren).
    void Aufnehmen(std::unique_ptr<TSpieler> aSpieler);
    // Rebuilds the number and name look-ups from the players' current values (a later id wins
    // an equal number, as when the register is loaded).
    void Indizieren();

private:
    TSpielerListe FListe;
    std::vector<TSpieler*> FNachID;
    TSpielerListeSNr FNachVelmo;
    TSpielerListeSNr FNachITSF;
    QHash<QString, std::vector<TSpieler*>> FNachName;
};

// A file player that needs a person's decision, with the register player it matched (not
// owned: the register owns it).
struct TUpdateKonflikt
{
    std::unique_ptr<TSpieler> spieler_datei;
    TSpieler* spieler_db = nullptr;
};

// The rows of the conflict panel, in the order shown.
enum TKonfliktFeld : int {
    KonfliktNachname,
    KonfliktVorname,
    KonfliktSpielernummer,
    KonfliktLizenznummer,
    KonfliktNTVBNummer,
    KonfliktGeschlecht,
    KonfliktKategorie,
    KonfliktVerein,
    KonfliktVereinssitz,
    KonfliktOrganisation,
    KonfliktMitgliedsstatus,
    KonfliktGeburtsjahr,
    KonfliktGeburtsdatum,
    KonfliktNationalitaet,
    KonfliktNationKurz,
    KonfliktErstellDatum,
    KonfliktDBTimestamp,
    AnzahlKonfliktFelder,
};

struct TKonfliktFeldStand
{
    // The register and the file value differ.
    bool Verschieden = false;
    // The file value is offered for taking (its box ticked at first).
    bool DateiVorgeschlagen = false;
};
using TKonfliktFeldStaende = std::array<TKonfliktFeldStand, AnzahlKonfliktFelder>;
using TKonfliktAuswahl = std::array<bool, AnzahlKonfliktFelder>;

// Compares the two players row by row: which rows differ and which file values are offered.
[[nodiscard]] TKonfliktFeldStaende VergleicheKonfliktFelder(const TSpieler& aDB, const TSpieler& aDatei);
// Takes the ticked rows of aDateiWerte (the file side as shown and edited) into aZiel; the
// file's date comes from aDateiWerte's ErstellDatum. True when at least one row was ticked.
bool UebernimmKonfliktFelder(TSpieler& aZiel, const TSpieler& aDateiWerte, const TKonfliktAuswahl& aAuswahl);

// A typed birth year: the trimmed text as a number, 0 when it is none.
[[nodiscard]] int GeburtsjahrAusText(const QString& aText);
