#pragma once

// Rebuilds the central database's copy of the running tournament from the program's own state
// when the live ticker is reset: the header, every discipline with its teams, rounds, matches,
// placings and standings, and every table, one statement per object, on the user-interface
// thread. Each new database id is stored into its object at once, so that later objects can
// name earlier ones. Every object is sent with the id of the tournament being rebuilt, never
// with the id it kept from a time when the tournament had none.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ILadeFortschrittPort;
class TDisziplin;
class TKORunde;
class TPostgreSQLDatenbank;
class TSpiel;
class TTeam;
class TTisch;
class TTurnier;
class TVorrunde;

class TReInitialisierung
{
public:
    // The final placings of a discipline as rows of integers (sent as an array text).
    using TPlatzierungsQuelle = std::function<QList<QList<int>>(const TDisziplin&)>;

    // aFortschritt (may be null) receives one line per object and a chance to repaint.
    TReInitialisierung(TPostgreSQLDatenbank& aDatenbank, ILadeFortschrittPort* aFortschritt);

    // The whole run in the order that lets later objects name earlier ones: the tournament
    // (created first when it has no database id), each discipline slot with its teams, rounds,
    // knock-out rounds and matches, placings and standings, then the tables.
    void Ausfuehren(TTurnier& aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische, const QString& aVerantwortlicher,
                    const TPlatzierungsQuelle& aPlatzierungen);

    bool ReInitTurnier(TTurnier& aTurnier, const QString& aVerantwortlicher);
    bool ReInitDisziplin(TDisziplin& aDisziplin);
    bool ReInitTeam(TTeam& aTeam);
    bool ReInitVorunde(TVorrunde& aVorrunde, const TDisziplin& aDisziplin);
    bool ReInitKORunde(TKORunde& aKORunde);
    bool ReInitSpiel(TSpiel& aSpiel, const TDisziplin& aDisziplin);
    bool ReInitEndplatzierungen(const TDisziplin& aDisziplin, const QList<QList<int>>& aPlatzierungen);
    bool ReInitTabelleBerechnen(const TDisziplin& aDisziplin);
    bool ReInitTisch(TTisch& aTisch, const TTurnier& aTurnier);

    // The database id of the tournament being rebuilt (set by ReInitTurnier and Ausfuehren).
    [[nodiscard]] qint64 TurnierID() const { return FTurnierID; }
    void SetTurnierID(qint64 aValue) { FTurnierID = aValue; }

private:
    void Zeile(const QString& aText);

    TPostgreSQLDatenbank& FDatenbank;
    ILadeFortschrittPort* FFortschritt;
    qint64 FTurnierID = -1;
};

// The live-ticker reset of the running tournament: the whole run on the central database object
// with this thread's connection, the data hub's tables and responsible party, and each started
// discipline's final placings. Returns false (nothing sent) without central database or
// tournament.
bool LivetickerNeuInitialisieren(ILadeFortschrittPort* aFortschritt);
