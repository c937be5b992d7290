#pragma once

// The steps of the pre-registration sync's database part (TVoranmeldungsAbgleich::Laden), each
// with what it hands the next: read the central rows and match them with the local teams
// (Zuordnen), carry the rows' pre-registration data into the teams (DatenTragen), order the
// writes so that each is made only once what it relies on stands (TSchreibplan), and write
// (Schreiben). None touches a live object of the tournament: any thread.

#include <QtGlobal>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "model/tvoranmeldungsabgleich.h"

class IDatenbankTeams;
class TTeam;

namespace voranmeldungsabgleich {

// How the central database finds a row: slot and team id.
using TSchluessel = std::pair<int, int>;
// The players of a team or row within its slot as an unordered pair (-1 for none).
using TGruppe = std::tuple<int, qint64, qint64>;
// How far one write has come. Ueberlassen: left to the database worker, which carries the
// team's own registration; neither the team nor its key is written by this sync.
enum class TStand { Offen, Erledigt, Gescheitert, Ueberlassen };

// The pair a team or row of slot aSlot names; in singles the one player it names; nothing when
// it names no player, so that such rows never count as one team.
[[nodiscard]] std::optional<TGruppe> Gruppe(const TVoranmeldungsAbgleich& aAbgleich, int aSlot, qint64 aSpieler1,
                                            qint64 aSpieler2, bool aEinzel);

// The pre-registration data of a row, or of the rows of one pair taken together.
struct TZeilendaten
{
    bool Vorangemeldet = false;
    int Nr = 0;
    bool Bezahlt = false;
    friend bool operator==(const TZeilendaten&, const TZeilendaten&) = default;
};
// The rows of one pair taken together (the first is the team's own): pre-registered and paid by
// "or", the number of the first row, else the first above 0.
[[nodiscard]] TZeilendaten Zusammen(const std::vector<std::unique_ptr<TTeam>>& aZeilen,
                                    const std::vector<std::size_t>& aWelche);
// The data a local team ends with: its own combined with its rows' (aZeilen), the rows' number
// when they have one.
[[nodiscard]] TZeilendaten Endstand(const TVoranmeldungsAbgleich::TLokalesTeam& aTeam, const TZeilendaten& aZeilen);

// Read and match: the central rows of the slots the tournament has, in the database's order,
// each with its key, its pair and the local team it belongs to. Each local team takes the row of
// its players under its own id, else the first row of its players; every other row of a pair
// that has a local team is that team's surplus, whose data the team takes too.
struct TZuordnung
{
    std::vector<std::unique_ptr<TTeam>> Zeilen;
    // The highest team id of any row, those of slots the tournament lacks included.
    int HoechsteID = 0;
    std::vector<TSchluessel> Schluessel;
    std::map<TSchluessel, std::vector<std::size_t>> ZeilenUnter;
    std::vector<std::optional<TGruppe>> GruppeVon;
    std::map<TGruppe, std::vector<std::size_t>> Gruppen;
    // Each row's local team (its index in Lokal) or -1; each local team's own row or -1.
    std::vector<int> Besitzer;
    std::vector<int> ZeileVon;
    // Per local team the rows whose data it takes: its own row first, then the surplus rows of
    // its pair; per row the local team that takes its data, or -1.
    std::vector<std::vector<std::size_t>> Getragen;
    std::vector<int> Traeger;
    // The team of each pair: its local team; the order of the writes adds the entries.
    std::map<TGruppe, TVoranmeldungsAbgleich::TTeamSchluessel> TeamDerGruppe;
    // A row that stays as it is: its team's only row under the team's key, holding the data the
    // team ends with.
    std::vector<bool> Bleibt;

    [[nodiscard]] std::size_t Anzahl() const { return Zeilen.size(); }
    [[nodiscard]] const std::vector<std::size_t>& ZeilenMit(const TSchluessel& aSchluessel) const;
    [[nodiscard]] bool EinzigeZeile(const TSchluessel& aSchluessel) const { return ZeilenMit(aSchluessel).size() == 1; }
};
[[nodiscard]] TZuordnung Zuordnen(const TVoranmeldungsAbgleich& aAbgleich, std::vector<std::unique_ptr<TTeam>> aGeladen);

// Carry data: each local team takes the pre-registration data of the rows of its players (its
// own pre-registered flag and paid kept, the rows' number when they have one); its registration
// action carries that data, and the teams whose data changes are listed in aAbgleich.Uebernommen.
struct TDatenfluss
{
    // Per local team: it holds the data of its rows already.
    std::vector<bool> HaeltDaten;
    // A team lacks the data of a row that is to go.
    bool DatenFehlen = false;
};
[[nodiscard]] TDatenfluss DatenTragen(TVoranmeldungsAbgleich& aAbgleich, const TZuordnung& aZuordnung);

// Order the writes: the local teams to register under their own key, the rows of pairs without
// a local team that become entries (under their own id, else a new one, then copied there first),
// the keys to retire; and what each write waits for. Building it gives the entries their ids
// (the team-id counter rises past every row's id) and the data of every row of their pair.
class TSchreibplan
{
public:
    TSchreibplan(const TVoranmeldungsAbgleich& aAbgleich, TZuordnung& aZuordnung, TDatenfluss aDatenfluss);

    // Per local team.
    std::vector<TStand> Anmeldung;
    // Per row: it is an entry, the entry of its pair (-1: none), the id it takes, and its copy
    // under that id.
    std::vector<bool> IstEintrag;
    std::vector<int> EintragVon;
    std::vector<int> Ziel;
    std::vector<TStand> Umzug;
    // Every key with a row that does not stay.
    std::map<TSchluessel, TStand> Entfernung;
    // An entry needs a new id and the team counter has none left: nothing may be written.
    bool OhneTeamID = false;

    // A local team may register once its own key is clear.
    [[nodiscard]] bool Anmeldbar(std::size_t aLokal) const;
    // A row without players moves once its old key has gone.
    [[nodiscard]] bool Umziehbar(std::size_t aZeile) const;
    // A key may go once the copies of its entries' rows stand, every local team whose players a
    // row under it names is registered under its own key (for a surplus row: unless the team
    // holds its data already), and the later rows of the same pair have gone: the rows of a pair
    // go last first, so that whatever is left gives the same data to the next sync.
    [[nodiscard]] bool Entfernbar(const TSchluessel& aSchluessel) const;
    // When nothing else can go on, the teams a key waits for may all wait for keys in turn. A key
    // whose waiting can end no other way (each team it waits for still waits for its own key,
    // holds the data of its row and does not wait, through other keys, for a step that failed)
    // goes first.
    [[nodiscard]] std::optional<TSchluessel> KreisBrechen() const;
    // The team a row stands for, to name it when the row cannot go.
    [[nodiscard]] TVoranmeldungsAbgleich::TTeamSchluessel TeamVon(std::size_t aZeile) const;

private:
    [[nodiscard]] TSchluessel EigenerSchluessel(std::size_t aLokal) const;
    [[nodiscard]] bool WartetAufTeam(const TSchluessel& aSchluessel, std::size_t aZeile) const;
    [[nodiscard]] bool WartetAufKopie(std::size_t aZeile) const;
    [[nodiscard]] bool WartetAufSpaetere(const TSchluessel& aSchluessel, std::size_t aZeile) const;

    const TVoranmeldungsAbgleich& FAbgleich;
    const TZuordnung& FZuordnung;
    std::vector<bool> FHaeltDaten;
};

// Write: as long as something can go on, local teams whose key is clear register, rows without
// players whose key has gone move, and keys go whose rows wait for nothing; when nothing can, one
// key of a circle goes first. What is left is named in aAbgleich for the next sync, which finds
// the same rows for the same teams; the entries that stand go into aAbgleich.Online with their
// players.
void Schreiben(TVoranmeldungsAbgleich& aAbgleich, TZuordnung& aZuordnung, TSchreibplan& aPlan,
               IDatenbankTeams& aDatenbank);

} // namespace voranmeldungsabgleich
