#pragma once

// What the director does in a discipline view besides playing matches, without a widget: the
// rules that decide which popup items a knock-out match offers and what a click on the team
// grid toggles, the moves of the top seeds, the warning-time values, the team search, the
// team list export, and the changes a player replacement, a late registration and the grid's
// ticks make to the tournament. The discipline view calls these; user-interface thread only.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDisziplin;
class TSpiel;
class TSpieler;
class TTeam;
class TTurnier;

namespace frameaktionen {

// ---- Knock-out brackets ----------------------------------------------------------------------

// What the bracket popup offers for aSpiel: nothing (no match, a slot empty or the bye team),
// only the disabled "not possible" item (not finished, or a follow-up match already finished),
// or both "change result" and "restart".
enum class TKOMenue { Verborgen, NichtMoeglich, Moeglich };
[[nodiscard]] TKOMenue KOMenue(const TSpiel* aSpiel);

// The winner a quick result by double-click on a bracket cell gives: 1 when aZelltext is team
// 1's short name, 2 when it is team 2's, 0 when it names neither (then nothing is entered).
// aSlot (1 or 2, 0 unknown) is the cell's slot, compared first: two teams may share a name.
[[nodiscard]] int SchnellGewinner(const TSpiel& aSpiel, const QString& aZelltext, int aSlot = 0);

// ---- Team grid ------------------------------------------------------------------------------

// A small Swiss field still in its preliminaries cannot record departures: the pairings need
// every team (fewer than 16 teams, round system Swiss, preliminaries not finished).
[[nodiscard]] bool AbreiseGesperrt(const TDisziplin& aDisziplin);

// What a click on the team grid's second column toggles: the registration before the start and
// in a Monster-DYP discipline, else the departure, unless departures are locked.
enum class TTeamKlick { Anmeldung, Abreise, Nichts };
[[nodiscard]] TTeamKlick TeamKlickSpalte2(const TDisziplin& aDisziplin);

// Toggles aTeam's registration or departure and returns its journal line (types 13/14 for
// the registration, 12/9 for the departure); the caller posts it to the status worker.
[[nodiscard]] QString AnmeldungUmschalten(TTeam& aTeam);
[[nodiscard]] QString AbreiseUmschalten(TTeam& aTeam);

// ---- Top seeds ------------------------------------------------------------------------------

// The new position of a top seed at aTopSeed of aAnzahl seeds moved one up (aHoch) or one down;
// 0 when it cannot move that way (the first up, the last down).
[[nodiscard]] int TopSeedZiel(int aTopSeed, int aAnzahl, bool aHoch);

// ---- Warning times --------------------------------------------------------------------------

// The warning time an edit gives: its number, or aGespeichert (made positive) when the text is
// no number.
[[nodiscard]] int Warnzeitwert(const QString& aText, int aGespeichert);

// ---- Search ---------------------------------------------------------------------------------

// The teams, in their order, whose designation (aBezeichnung, lower-cased) contains aSuchtext
// lower-cased; all of them for an empty text.
[[nodiscard]] std::vector<TTeam*> SucheTeams(const std::vector<TTeam*>& aTeams, const QString& aSuchtext,
                                             const std::function<QString(const TTeam&)>& aBezeichnung);

// ---- Team list ------------------------------------------------------------------------------

// The lines of the team list file: "sep=", the header of a singles or doubles list, one line per
// team with ="value" cells separated by tabs (a double quote inside a value doubled).
[[nodiscard]] QStringList TeamlisteZeilen(const std::vector<TTeam*>& aTeams, bool aDoppel);
// The proposed name: the discipline's long name, the place and the start date, cleaned for a
// file name.
[[nodiscard]] QString TeamlisteDateiname(const TDisziplin& aDisziplin, const TTurnier& aTurnier);
// The chosen name with ".csv" appended unless it ends with exactly that.
[[nodiscard]] QString MitCSVEndung(const QString& aDatei);

// ---- Players and late registration -----------------------------------------------------------

// aNeu takes aTeam's player slot aSlot (1 or 2) from the old player: the old one leaves the team
// and, without any team left, the tournament's participants; the new one joins the team and,
// when missing, the participants. False when the slot is empty or aNeu is nobody.
bool SpielerErsetzen(TTurnier& aTurnier, TTeam& aTeam, int aSlot, TSpieler* aNeu);

// The byes a player registered late into a Monster-DYP discipline starts with: one more than
// the fewest any first player of aTeams has (1 without teams).
[[nodiscard]] int MDYPFreiloseNachmeldung(const std::vector<TTeam*>& aTeams);

} // namespace frameaktionen
