#pragma once

// Rebuilds the central database's copy of the running tournament from the program's own state
// when the live ticker is reset: the header, every discipline with its teams, rounds, matches,
// placings and standings, and every table, one statement per object. The run is planned on the
// user-interface thread in one pass over the tournament (a snapshot of every value the
// statements send), executed on any thread (the database worker's, so the window never waits
// and no client result gets in halfway), and the new database ids are written back on the
// user-interface thread, each into the object found again by its identity. Later objects name
// the ids that earlier ones got in the same run. Every object is sent with the id of the
// tournament being rebuilt, never with the id it kept from a time when the tournament had none.

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "db/tanweisung.h"
#include "model/tdatenbankaktion.h"

class ILadeFortschrittPort;
class IDatenbank64;
class TDisziplin;
class TKORunde;
class TPostgreSQLDatenbank;
class TSpiel;
class TTeam;
class TTisch;
class TTurnier;
class TVorrunde;

// Where an object of the run lives, to find it again when its new id comes back.
struct TReInitObjekt
{
    enum class Art { Keins, Turnier, Disziplin, Team, Vorrunde, NaechsteRunde, KORunde, Spiel, Tisch };
    Art FArt = Art::Keins;
    int Slot = -1;
    // A match's round: its kind (Vorrunde, NaechsteRunde, KORunde) and its number or knock-out kind.
    Art RundenArt = Art::Keins;
    int Runde = -1;
    // The team's, match's or table's own id.
    int ID = -1;
};

// One statement of the run with every value it sends.
struct TReInitSchritt
{
    enum class Art { TurnierErstellen, Turnier, Id, Bool };
    Art FArt = Art::Id;
    QString Operation;
    TFunktionsaufruf Aufruf{QString()};
    // The new-tournament action (TurnierErstellen).
    std::optional<TDatenbankAktion> Aktion;
    // Id: the success line is Erfolg followed by the id. Bool: the three lines as they stand.
    QString Erfolg;
    QString Misserfolg;
    QString Fehler;
    // Tables write to the log only.
    bool InsFenster = true;
    // Arguments that take the id an earlier step of the run got (by its index in the plan).
    std::vector<std::pair<QString, int>> Verweise;
    TReInitObjekt Objekt;
};

using TReInitPlan = std::vector<TReInitSchritt>;
// Per step: the id the statement answered (also -1), empty when it did not run or failed.
using TReInitErgebnisse = std::vector<std::optional<qint64>>;

class TReInitialisierung
{
public:
    // The final placings of a discipline as rows of integers (sent as an array text).
    using TPlatzierungsQuelle = std::function<QList<QList<int>>(const TDisziplin&)>;

    // What the pane says when the database is in its error state and nothing is sent.
    static const QString FehlerzustandText;
    // ... and when the connection was lost during the run.
    static const QString AbbruchText;

    // aFortschritt (may be null) receives one line per object.
    TReInitialisierung(TPostgreSQLDatenbank& aDatenbank, ILadeFortschrittPort* aFortschritt);

    // The plan of the whole run in the order that lets later objects name earlier ones: the
    // tournament (created first when it has no database id), each discipline slot with its
    // teams, rounds, knock-out rounds and matches, placings and standings, then the tables.
    // User-interface thread: it reads the live tournament, and nothing else.
    [[nodiscard]] static TReInitPlan Planen(const TTurnier& aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische,
                                            const QString& aVerantwortlicher, const TPlatzierungsQuelle& aPlatzierungen);
    // Runs a plan on this thread's connection; aAbbruch (may be null) ends it between two
    // statements. In error state nothing is sent and the pane says why.
    TReInitErgebnisse Ausfuehren(const TReInitPlan& aPlan, const std::atomic<bool>* aAbbruch = nullptr);
    // Writes the new ids into the objects of the plan that still exist. User-interface thread.
    static void Zurueckschreiben(const TReInitPlan& aPlan, const TReInitErgebnisse& aErgebnisse, TTurnier& aTurnier,
                                 const std::vector<std::unique_ptr<TTisch>>& aTische);

    // The whole run at once on this thread: plan, run, write back.
    void Ausfuehren(TTurnier& aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische, const QString& aVerantwortlicher,
                    const TPlatzierungsQuelle& aPlatzierungen);

    // Single objects on this thread, their new ids written straight back.
    bool ReInitTurnier(TTurnier& aTurnier, const QString& aVerantwortlicher);
    bool ReInitDisziplin(TDisziplin& aDisziplin);
    bool ReInitTeam(TTeam& aTeam);
    bool ReInitVorunde(TVorrunde& aVorrunde, const TDisziplin& aDisziplin);
    bool ReInitKORunde(TKORunde& aKORunde);
    bool ReInitSpiel(TSpiel& aSpiel, const TDisziplin& aDisziplin);
    bool ReInitEndplatzierungen(const TDisziplin& aDisziplin, const QList<QList<int>>& aPlatzierungen);
    bool ReInitTabelleBerechnen(const TDisziplin& aDisziplin);
    bool ReInitTisch(TTisch& aTisch, const TTurnier& aTurnier);

    // The database id of the tournament being rebuilt (set by the tournament's step).
    [[nodiscard]] qint64 TurnierID() const { return FTurnierID; }
    void SetTurnierID(qint64 aValue) { FTurnierID = aValue; }

private:
    struct TSchrittErgebnis
    {
        bool Erfolg = false;
        std::optional<qint64> Id;
    };
    TSchrittErgebnis Schritt(const TReInitSchritt& aSchritt, const TReInitErgebnisse& aBisher);
    // A single step run at once; its id goes into aObjekt.
    bool Einzeln(const std::optional<TReInitSchritt>& aSchritt, IDatenbank64* aObjekt);
    void Zeile(const QString& aText);

    TPostgreSQLDatenbank& FDatenbank;
    ILadeFortschrittPort* FFortschritt;
    qint64 FTurnierID = -1;
};
