#pragma once

// The playing state of a discipline in the full form of its XML element: the preliminary
// rounds, the next round, the knock-out brackets with their rounds and placings, and every
// match. The discipline snapshots carry it; the multi-user client also receives single
// knock-out rounds in this form.
//
// Reading follows the two steps of the other element readers: the elements are first turned
// into plain records and every reference in them is checked (teams, matches, tables, rounds,
// follow-up matches, numbers that index something); only a document that passed as a whole
// is built into new rounds, brackets and matches and installed into the discipline. Documents
// come from the network too: a damaged one is refused with a message and changes nothing.

#include <QDateTime>
#include <QString>

#include <tl/expected.hpp>

#include <pugixml.hpp>

#include "model/xmlfunktionen.h"

class TDisziplin;
class TKORunde;
class TSpiel;
class TVorrunde;

// ---- Writers -------------------------------------------------------------------------------

// "Spiel": the complete match (teams by id, -1 none, -99 the bye team; table by id).
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpiel& aSpiel);
// "Vorrunde": its matches completely, its state lists and teams by id, and the drawn teams of a
// Monster-DYP round completely. aVollstaendig is handed on to those teams.
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TVorrunde& aRunde, bool aVollstaendig);
// "KORunde": play modes, matches, state lists, seeded teams, bracket rounds and placings.
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TKORunde& aRunde, bool aVollstaendig);

// The rounds writer of the discipline's full form (a TRundenSchreiber): "Vorrunden",
// "NaechsteRunde", "Profirunde"/"Amateurrunde"/"Rookierunde".
void SchreibeRundenXML(pugi::xml_node aDisziplinElement, const TDisziplin& aDisziplin);

// ---- Readers -------------------------------------------------------------------------------

// Reads the rounds, brackets and matches of a full-form discipline element into aDisziplin,
// whose teams are already read and which holds no rounds or brackets yet; then the standings,
// the final placings (after the preliminaries), the table lists (only when aZeitpunkt, the time
// of the document, is later than the table state last loaded) and the result files. Every
// reference is checked first; an error leaves the discipline as it was and names the fault.
// Afterwards the match and round id counters lie above every id read.
[[nodiscard]] tl::expected<void, QString> LeseRundenXML(const pugi::xml_node& aDisziplinElement, TDisziplin& aDisziplin,
                                                        TLeseKontext& aKontext, const QDateTime& aZeitpunkt = {});

// A whole full-form discipline element (a snapshot's "Disziplin") read in status mode into
// aDisziplin: settings, teams, then LeseRundenXML. The element must name aDisziplin's slot;
// settings, teams and rounds are all checked before anything changes. Players are linked to
// their teams here (VerbindeSpielerTeams of aKontext). aGelesen: the element's record when the
// caller has read it already (LeseDisziplinXML of aDisziplinElement), so that it is not read twice.
[[nodiscard]] tl::expected<void, QString> LeseDisziplinStatusXML(const pugi::xml_node& aDisziplinElement,
                                                                 TDisziplin& aDisziplin, TLeseKontext& aKontext,
                                                                 const QDateTime& aZeitpunkt,
                                                                 const TDisziplinXML* aGelesen = nullptr);

// One "KORunde" element (the multi-user client receives knock-out rounds alone): aSystem is the
// "System" attribute of its parent ("SingleKO" or "DoubleKO"). The bracket is checked, built
// and installed as the discipline's bracket of its KORundenID, which must not exist yet; the
// result is the installed bracket.
[[nodiscard]] tl::expected<TKORunde*, QString> LeseKORundeXML(const pugi::xml_node& aKORunde, const QString& aSystem,
                                                              TDisziplin& aDisziplin, TLeseKontext& aKontext);
