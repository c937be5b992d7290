#pragma once

// Steps the journal replay and the multi-user replay of a match share (not part of TSpiel's
// interface). Each changes the match, its teams, table, round and the tournament's lists as the
// live match flow does, and creates no action.

#include <QDateTime>
#include <QString>

#include <optional>

#include <tl/expected.hpp>

#include "model/tspiel.h"

class TDisziplin;
class TKORunde;
class TTisch;
class TTurnier;
class TVorrunde;

namespace spielwiederholung_intern {

[[nodiscard]] TTurnier* AktuellesTurnier();
// The discipline of aSpiel in the running tournament; nullptr when there is none.
[[nodiscard]] TDisziplin* DisziplinVon(const TSpiel& aSpiel);
// The preliminary round that holds aSpiel: the current one, the next one, then every round of
// the discipline's list; nullptr when none does.
[[nodiscard]] TVorrunde* HaltendeRunde(const TSpiel& aSpiel, const TDisziplin& aDisziplin);
// The knock-out bracket of aSpiel; nullptr when the discipline has none of that id.
[[nodiscard]] TKORunde* KORundeVon(const TSpiel& aSpiel);

// The sets of a result text as a match reads them; "-1" and the derived text of a bye match
// give no sets. nullopt when a piece is no "goals:goals".
[[nodiscard]] std::optional<TSaetze> LeseSaetze(const TSpiel& aSpiel, const QString& aErgebnis);

// Both teams' result of the round from the match's winner, and the same for the four players'
// own teams when the discipline plays Monster-DYP.
void ErgebnisseAusGewinnerSetzen(TSpiel& aSpiel);

// A finished preliminary, group or Monster-DYP match moves to its round's finished list; a
// Swiss match of the current round hands its teams to the next round.
void VorrundeBuchen(TSpiel& aSpiel);

// A match against the bye team (or a team gone under departure byes) settled at once: started
// on aTisch, called and finished with aGewinner and aSaetze, then booked like a live bye. With
// aZeitpunkt every time of the match becomes it; without, the times are those of the replay.
void FreilosBeenden(TSpiel& aSpiel, int aGewinner, TSaetze aSaetze, const std::optional<QDateTime>& aZeitpunkt,
                    TTisch* aTisch, bool aAnzeigen);

// A finished knock-out match gets a new winner: the bracket takes its result back and books
// the new one with the placing rules of live play, so both teams change their follow-up
// matches and placings; the match keeps its times and call. Refused (nothing changes) while a
// follow-up match is already finished, or for a winner other than 1 or 2.
tl::expected<void, QString> KOErgebnisAendern(TSpiel& aSpiel, int aGewinner, TSaetze aSaetze, bool aAnzeigen);

} // namespace spielwiederholung_intern
