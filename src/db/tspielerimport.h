#pragma once

// Keeping the central player register current from the federations' player files: the
// register as loaded, the import of a file (match, write, put aside as a conflict), the
// resolution of a conflict and the corrections made in the register list. Every change is
// written to the central database at once, on the calling thread.

#include <QString>

#include <tl/expected.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "model/spielerabgleich.h"
#include "model/spielerdatei.h"

class IDatenbankKORunden;
class ILadeFortschrittPort;
class ISpielerRegisterDatenbank;
class TDatenbank;
class TSpieler;

// The outcome of one write.
enum class TSchreibErgebnis {
    Unveraendert,   // nothing differed or nothing was chosen: nothing was sent
    Geschrieben,    // the register took it
    Fehlgeschlagen, // the write failed; the player in memory is as before
};

// What one import did.
struct TImportBilanz
{
    int Geladen = 0;
    int Aktualisiert = 0;
    int Neu = 0;
    int Konflikte = 0;
    int Unveraendert = 0;
    int Fehlgeschlagen = 0;
};

class TSpielerImport
{
public:
    TSpielerImport(ISpielerRegisterDatenbank& aRegister, IDatenbankKORunden& aKORunden, TDatenbank& aDatenbank);
    ~TSpielerImport();
    TSpielerImport(const TSpielerImport&) = delete;
    TSpielerImport& operator=(const TSpielerImport&) = delete;

    // On the process-wide central database object; nullptr when there is none.
    [[nodiscard]] static std::unique_ptr<TSpielerImport> AufGDatenbank();

    // Reads the whole register (replacing what was loaded; the conflicts are dropped).
    void LadeRegister(ILadeFortschrittPort* aFortschritt);
    [[nodiscard]] TSpielerRegister& Register() { return FRegister; }

    // Imports a file of the layout: every file player is matched; a match that only adds or
    // renews data is written over the register player, a match that needs a person becomes a
    // conflict, a player that matches nobody is written as a new one. A file player carrying
    // the id of a register player it did not match otherwise is compared with that one; an id
    // that names nobody is not used. A missing file does nothing; a file that cannot be read
    // fails before anything is written. Once aAbbruch is set (from any thread), no further
    // player is written. Runs on any one thread at a time; the register and the conflicts are
    // not to be read elsewhere meanwhile.
    [[nodiscard]] tl::expected<TImportBilanz, QString> Importiere(TSpielerdateiArt aArt, const QString& aDateiname,
                                                                 ILadeFortschrittPort* aFortschritt,
                                                                 const std::atomic<bool>* aAbbruch = nullptr);

    // The open conflicts of every import since the register was loaded, oldest first.
    [[nodiscard]] const std::vector<std::unique_ptr<TUpdateKonflikt>>& Konflikte() const { return FKonflikte; }
    // Writes the register player with the ticked rows of aDateiWerte (the file side as shown).
    // Written: the conflict leaves the list (aKonflikt is freed). Failed or nothing ticked: the
    // conflict stays and the register player is unchanged.
    TSchreibErgebnis LoeseKonflikt(const TUpdateKonflikt* aKonflikt, const TSpieler& aDateiWerte,
                                   const TKonfliktAuswahl& aAuswahl);
    // LoeseKonflikt in three steps, so that the write can run on another thread: the register
    // player with the ticked rows as a copy (nullptr: the conflict is gone or nothing would
    // change), the write of that copy (touches nothing but the copy and the database; one write
    // at a time), and, after a write the register took, the register player taking the copy
    // with the conflict leaving the list.
    [[nodiscard]] std::unique_ptr<TSpieler> KonfliktKopie(const TUpdateKonflikt* aKonflikt, const TSpieler& aDateiWerte,
                                                        const TKonfliktAuswahl& aAuswahl) const;
    bool Schreibe(TSpieler& aKopie);
    void KonfliktGeloest(const TUpdateKonflikt* aKonflikt, const TSpieler& aKopie);

    // A correction of a register player: aAenderung changes a copy and answers whether anything
    // changed; a change gets the current time as last change and is written. Only a write the
    // register took reaches aSpieler.
    TSchreibErgebnis AendereSpieler(TSpieler& aSpieler, const std::function<bool(TSpieler&)>& aAenderung);
    // Makes a temporary register player a regular one; true when the register gave him a new id.
    bool UebernimmTemporaerenSpieler(TSpieler& aSpieler);
    // The same in two steps, so that the write can run on another thread: the register takes a
    // copy of the player (touches nothing but the copy and the database), then the register
    // player takes the copy's new id.
    bool SchreibeTemporaeren(TSpieler& aKopie);
    void TemporaererUebernommen(TSpieler& aSpieler, const TSpieler& aKopie);
    // A new player object with the register fields of aSpieler.
    [[nodiscard]] static std::unique_ptr<TSpieler> Kopie(const TSpieler& aSpieler);

private:
    // A database in error state after a failed statement is given one new connection before
    // the next write, so that one failure does not refuse everything after it; a host that
    // stopped answering is not tried again until the connection has been reset elsewhere. True
    // when no error is left.
    bool Wiederverbinden();

    ISpielerRegisterDatenbank& FDB;
    IDatenbankKORunden& FKORunden;
    TDatenbank& FDatenbank;
    TSpielerRegister FRegister;
    std::vector<std::unique_ptr<TUpdateKonflikt>> FKonflikte;
};
