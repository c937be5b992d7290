#pragma once

// Handing free tables to waiting matches, shared by the preliminary rounds and the knock-out
// brackets: which match may start, which free table it gets, and the pass over a waiting list
// that starts one match after the other until the tables or the matches run out.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class TSpiel;
class TTisch;

namespace tischvergabe {

// A waiting match that may take a table now: not blocked (team missing or away), not locked,
// neither team locked, not started and not finished.
[[nodiscard]] bool IstStartbar(const TSpiel* aSpiel);

// Where a match that is put back waits in aOffen: directly behind the first match that would
// take a free table now (startable as above, and no bye, which its start settles without a
// table), so that it is never the next to get one while such a match waits. nullopt when no
// such match waits: the match is then appended and held blocked.
[[nodiscard]] std::optional<std::size_t> ZurueckstellPosition(const std::vector<TSpiel*>& aOffen);

// The match's preferred table when that table carries the preferred flag, else nullptr.
[[nodiscard]] TTisch* ReservierterTisch(const TSpiel* aSpiel);

// Index of the table a match gets: uniform among aFreieTische when aZufaellig, else the first.
// aFreieTische must not be empty.
[[nodiscard]] std::size_t WaehleTisch(const std::vector<TTisch*>& aFreieTische, bool aZufaellig);

// Starts aSpiel on aTisch; true when the match now runs there, false when its start settled it
// (a bye): the table then stays free.
using TStarter = std::function<bool(TSpiel* aSpiel, TTisch* aTisch)>;

// Walks aOffen from the front while free tables remain: every startable match is started on a
// table (WaehleTisch; with aBevorzugteBeachten a match bound to a flagged preferred table takes
// only that table, and waits while it is not free). A match that runs moves from aOffen to the
// end of aAktuell and its table leaves aFreieTische; a settled bye leaves aOffen and keeps the
// table. A finished match found in aOffen is dropped from it. Returns the number of matches
// that now run.
int VergibTische(std::vector<TSpiel*>& aOffen, std::vector<TSpiel*>& aAktuell, std::vector<TTisch*>& aFreieTische,
                 bool aZufaellig, bool aBevorzugteBeachten, const TStarter& aStarten);

// The preferred-table pass: every free table that carries the preferred flag, in list order,
// goes to the first startable match of aOffen that prefers it. Same bookkeeping as VergibTische.
int VergibBevorzugteTische(std::vector<TSpiel*>& aOffen, std::vector<TSpiel*>& aAktuell,
                           std::vector<TTisch*>& aFreieTische, const TStarter& aStarten);

// When the data hub's table assignment changed and the status task runs: builds the table
// snapshot ("Tischzuordnung geändert"), which clears the flag, and hands it to the status worker
// to write.
void MeldeTischeGeaendert();
// A table setting changed (locked, preferred): the table snapshot is written now.
void TischeSichern();

} // namespace tischvergabe
