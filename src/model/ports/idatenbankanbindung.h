#pragma once

// What the data hub needs of the database layer: the local player register, the central
// database's player operations and the life of the central database objects (the connection
// module and the central database object). The database layer implements these; the program's
// wiring installs its implementation before the data hub is created, tests install fakes.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class ILadeFortschrittPort; // the start-up window's progress; only passed through here
class TSpieler;
class TTisch;

// The player dictionaries: by player id (owning) and by player number (not owning).
using TSpielerListe = std::unordered_map<qint64, std::unique_ptr<TSpieler>>;
using TSpielerListeSNr = QHash<QString, TSpieler*>;

// The local player register (the SQLite file of the program folder).
class ILokalesSpielerRegister
{
public:
    virtual ~ILokalesSpielerRegister() = default;

    // A new player object of the row with that central or earlier local id; nullptr when none.
    [[nodiscard]] virtual std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) = 0;
    // Inserts the player; aOnline: the central database knows it already. True when written.
    virtual bool SpielerAnlegen(const TSpieler& aSpieler, bool aOnline) = 0;
    // Updates the player's row or inserts it.
    virtual void UpdateSpieler(const TSpieler& aSpieler) = 0;
    // Records the federation number and whether the central creation succeeded.
    virtual void UpdateSpielernummer(qint64 aSpielerID, const QString& aSpielernr, bool aOnline) = 0;
    // Fills both dictionaries (emptied first) with the players of a federation variant.
    virtual void LadeSpielerListe(TSpielerListe& aSpielerListe, TSpielerListeSNr& aSpielerListe_SNr, int aVerband,
                                  ILadeFortschrittPort* aFortschritt) = 0;
    // Starts reading the players of a federation variant ahead, for the next LadeSpielerListe;
    // a register that cannot does nothing.
    virtual void StarteVorladen(int /*aVerband*/) {}
    // Calls aFertig once the read-ahead has ended (on the thread that ends it, or at once);
    // false, and no call, when none is pending.
    virtual bool NachVorladen(std::function<void()> /*aFertig*/) { return false; }
    // The federation country codes.
    [[nodiscard]] virtual QStringList LadeLaendercodes() = 0;
    // Brings the register's columns up to the program's version.
    virtual void CheckLokaleDBSchema() = 0;
    // The newest central change taken over ("LastChange", wall-clock time); the start of 1970
    // when the register has none.
    [[nodiscard]] virtual QDateTime LetzteAktualisierung() = 0;
    // Stores the newest central change taken over.
    virtual void ZeitpunktLetzteAktualisierung(const QDateTime& aLastChange) = 0;
    // The players created here that the central database does not know yet.
    [[nodiscard]] virtual std::vector<std::unique_ptr<TSpieler>> LadeTemporaereSpielerListe() = 0;
    // Prefix search on surname, first name and player number (empty: any). A register that
    // cannot search finds nobody.
    [[nodiscard]] virtual std::vector<std::unique_ptr<TSpieler>> SucheSpieler(const QString& aNachname,
                                                                              const QString& aVorname,
                                                                              const QString& aSpielernummer);
    // A batch of the calling thread: its writes reach the file together when it ends (a loaded
    // tournament may add thousands of players, each otherwise a flush to disk). Batches nest.
    // True when one was opened; only then is StapelBeenden called. A register without batches
    // writes each at once.
    virtual bool StapelBeginnen() { return false; }
    virtual void StapelBeenden() {}
};

// A batch of the register for one scope (see ILokalesSpielerRegister::StapelBeginnen).
class TRegisterStapel
{
public:
    explicit TRegisterStapel(ILokalesSpielerRegister* aRegister)
        : FRegister(aRegister && aRegister->StapelBeginnen() ? aRegister : nullptr)
    {
    }
    ~TRegisterStapel()
    {
        if (FRegister)
            FRegister->StapelBeenden();
    }
    TRegisterStapel(const TRegisterStapel&) = delete;
    TRegisterStapel& operator=(const TRegisterStapel&) = delete;

private:
    ILokalesSpielerRegister* FRegister;
};

// The player operations of the central database.
class IZentralesSpielerRegister
{
public:
    virtual ~IZentralesSpielerRegister() = default;

    // Whether this thread's connection is open.
    virtual bool IsConnected() = 0;
    // Why the connection could not be made when the object was created, with the settings that
    // mend it where there are any; empty when it was made.
    [[nodiscard]] virtual QString Verbindungsfehler() const { return {}; }
    // A new player object for the id (its id may differ when the server maps an old id); nullptr
    // when there is none or on error.
    [[nodiscard]] virtual std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) = 0;
    // Creates the player centrally; on success it carries its central id and player number.
    virtual bool SpielerAnlegen(TSpieler& aSpieler) = 0;
    // The players changed after aZeitpunkt (wall-clock time); empty on error.
    [[nodiscard]] virtual std::vector<std::unique_ptr<TSpieler>> LadeAktualisierteSpieler(const QDateTime& aZeitpunkt) = 0;
};

class IDatenbankAnbindung
{
public:
    virtual ~IDatenbankAnbindung() = default;

    // Opens the local register aDatei once (later calls return the same one) and loads its
    // metadata; nullptr when it cannot be opened.
    [[nodiscard]] virtual ILokalesSpielerRegister* LokalesRegister(const QString& aDatei) = 0;

    // The connection module, created when missing.
    [[nodiscard]] virtual tl::expected<void, QString> ErstelleVerbindungsmodul() = 0;
    [[nodiscard]] virtual tl::expected<void, QString> FreigebenVerbindungsmodul() = 0;
    // The central database object on the hub's production or test connection data.
    [[nodiscard]] virtual tl::expected<void, QString> ErstelleZentraleDatenbank() = 0;
    [[nodiscard]] virtual tl::expected<void, QString> FreigebenZentraleDatenbank() = 0;
    // The central database object; nullptr while none exists.
    [[nodiscard]] virtual IZentralesSpielerRegister* ZentraleDatenbank() = 0;

    // After an error: the calling thread's connection to the central database opened afresh
    // and checked by a round trip that does not depend on any table's contents; the error
    // state is gone when it succeeds. The default frees and recreates the connection module
    // and the central database object, each failed step logged and the next still run; a layer
    // whose objects other threads use at the same time resets the connection instead.
    [[nodiscard]] virtual tl::expected<void, QString> ZentraleVerbindungZuruecksetzen();

    // The central row id of the table with aTisch's table id in the tournament with the
    // database id aTurnierID, stored as the table's database id; -1 when there is none or the
    // look-up failed (logged). Without a central database object nothing is found.
    virtual qint64 SucheTisch(TTisch& aTisch, qint64 aTurnierID);
    // The same look-up by the table's id, touching no table (any thread): the central row id or
    // -1 when there is none; nothing when the database gave no answer.
    [[nodiscard]] virtual std::optional<qint64> SucheTischDBID(int aTischID, qint64 aTurnierID);

    // Runs aArbeit, which may wait on the central database and touches no live object, on a
    // thread of its own; the function it returns (when any) then runs on the user-interface
    // thread. The caller checks there that what it works on still exists. The default runs
    // both at once on the calling thread (a layer without threads, tests).
    virtual void ImHintergrund(const QString& aName, std::function<std::function<void()>()> aArbeit);
};

// The installed database layer; nullptr while none is installed (tools, most tests).
[[nodiscard]] IDatenbankAnbindung* DatenbankAnbindung();
void SetDatenbankAnbindung(IDatenbankAnbindung* aAnbindung);
