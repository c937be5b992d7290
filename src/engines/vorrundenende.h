#pragma once

// The end of a discipline's preliminaries and its way into the knock-out rounds: the seeding
// from the standings, the professional, amateur and newcomer brackets, the qualification per
// table type of a multitable tournament, the Monster-DYP qualification, the hand-over of a
// common or multitable preliminary's teams to the disciplines it feeds, the new-round button
// and the knock-out table buttons. Headless: the control panel shows the dialogs and the hooks
// of TVorrundenendeAnsicht return their choices as values; the counts and caps the dialogs
// apply while the director edits are the pure functions below. User-interface thread only.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <tl/expected.hpp>

class TDisziplin;
class TTeam;
class TTurnier;

inline constexpr int KOSystemEinfach = 0;
inline constexpr int KOSystemDoppel = 1;

// ---- The dialogs' answers -----------------------------------------------------------------

// The knock-out selection of an ordinary tournament.
struct TKOAuswahl {
    bool Abgebrochen = true;
    // False: the discipline ends without knock-out rounds.
    bool KORunde = true;
    bool ProfiKO = false;
    bool AmateurKO = false;
    bool RookieKO = false;
    int ProfiKOTeams = 0;
    int AmateurKOTeams = 0;
    int RookieKOTeams = 0;
    int ProfiKOSystem = KOSystemEinfach;
    int AmateurKOSystem = KOSystemEinfach;
    int RookieKOSystem = KOSystemEinfach;
    bool ProfiSpielPlatz3 = false;
    bool AmateurSpielPlatz3 = false;
    bool RookieSpielPlatz3 = false;
};

// Table types 1 (Leonhart) to 5 (Bonzini); index 0 is unused.
inline constexpr int AnzahlTischtypen = 5;
template <class T>
using TJeTischtyp = std::array<T, AnzahlTischtypen + 1>;

// The knock-out selection of a multitable tournament.
struct TKOMultitableAuswahl {
    bool Abgebrochen = true;
    bool KORunde = true;
    int KOSystem = KOSystemEinfach;
    TJeTischtyp<int> QualiTeams{};
    [[nodiscard]] int GetAnzahlQualifizierteTeams(int aTischtyp) const;
    [[nodiscard]] int QualiTeamsGes() const;
};

// The Monster-DYP knock-out selection; the _B fields are the additional amateur round.
struct TMDYPKOAuswahl {
    bool Abgebrochen = true;
    bool KORunde = true;
    int KOSpieler = 0;
    int KOSystem = KOSystemEinfach;
    int TeamsLosen = 1;
    bool SpielPlatz3 = true;
    bool KORunde_B = false;
    int KOSpieler_B = 0;
    int KOSystem_B = KOSystemEinfach;
    int TeamsLosen_B = 1;
    bool SpielPlatz3_B = false;
};

// ---- Rules of the ordinary dialog ---------------------------------------------------------

// The team-count lists' items.
[[nodiscard]] const QStringList& KOTeamListe();
// The discipline's teams without its bye team.
[[nodiscard]] int TeamsOhneFreilos(const TDisziplin& aDisziplin);
// The professional round's first count: 16 with more than 40 teams, else the teams up to 8.
[[nodiscard]] int ProfiKOVorgabe(int aTeams);
// The item a count list selects for aAnzahl: the first whose number is at least aAnzahl
// (the last item when none is).
[[nodiscard]] int KOListenIndex(int aAnzahl, const QStringList& aEintraege);
// A count typed into a list: not a number gives nothing (the list shows aBisher again); a number
// above 0 becomes the count capped at aObergrenze; 0 or less keeps aBisher.
[[nodiscard]] std::optional<int> KOAnzahlAusText(const QString& aText, int aBisher, int aObergrenze);

// ---- Rules of the multitable dialog -------------------------------------------------------

// One table type of the ending discipline's category: the slot of its preliminary (-1 none),
// its teams and the qualified teams.
struct TMultitableTyp {
    int DisziplinID = -1;
    int Teams = 0;
    int Quali = 0;
};
// Every table type's preliminary among the slots 13 to 26 of the same kind, the teams of
// aDisziplin's category it holds, and the default qualified count.
[[nodiscard]] TJeTischtyp<TMultitableTyp> MultitableTypen(const TTurnier& aTurnier, const TDisziplin& aDisziplin);
// Qualified teams per table type by category: 15 open and men, 3 women, seniors, juniors, else 0.
[[nodiscard]] int MultitableQualiVorgabe(int aKategorie);
// A type's count list: the items below its team count, then the team count.
[[nodiscard]] QStringList MultitableListe(int aTeams);
// A typed count: nothing for text that is not a number, else the number within 0 .. aTeams.
[[nodiscard]] std::optional<int> MultitableAnzahlAusText(const QString& aText, int aTeams);

// ---- Rules of the Monster-DYP dialog ------------------------------------------------------

// The active players: registered, not departed, not the bye team; by group in two-group mode.
struct TMDYPSpieler {
    bool Ostrabel = false;
    int Spieler = 0;
    int SpielerA = 0;
    int SpielerB = 0;
};
[[nodiscard]] TMDYPSpieler MDYPSpieler(const TDisziplin& aDisziplin);

// The dialog's counts: players and teams of both rounds and the players left out.
struct TMDYPZahlen {
    int KOSpieler = 0;
    int Teams = 0;
    int KOSpieler_B = 0;
    int Teams_B = 0;
    int Rest = 0;
    int RestA = 0;
    int RestB = 0;
};
[[nodiscard]] TMDYPZahlen MDYPVorgabe(const TMDYPSpieler& aSpieler);
// The amateur round's preset when its box is checked: 16 players with more than 24 left out,
// else those left out up to 8.
[[nodiscard]] int MDYPAmateurVorgabe(const TMDYPZahlen& aZahlen);
// After a change of the top list (aTop), the amateur list (aTopB) or the amateur box: a number
// that is missing or not above 0 keeps the earlier values.
[[nodiscard]] TMDYPZahlen MDYPNeu(const TMDYPSpieler& aSpieler, const TMDYPZahlen& aBisher, std::optional<int> aTop,
                                  bool aAmateur, std::optional<int> aTopB);

// ---- Placings before the knock-out rounds -------------------------------------------------

// The standings become the seeding: EndPlatzierungen is rebuilt from Platzierungen, every team
// gets its position as placing; from position aQualifiziert + 1 on the teams are eliminated.
void PlatzierungenVorKO(TDisziplin& aDisziplin, int aQualifiziert);
// Without knock-out rounds every team ends at its position in the standings.
void PlatzierungenOhneKO(TDisziplin& aDisziplin);
// Multitable: the teams whose placing within their table type is within that type's qualified
// count take the places from 1 in standings order, every other team the places after them.
void MultitableQualifikation(TDisziplin& aDisziplin, const TKOMultitableAuswahl& aAuswahl);
// Monster-DYP: the first aSpieler present players of the standings qualify (placings 1 ..
// aSpieler); every other player is eliminated with the placings behind them in standings order.
void MonsterDYPQualifikation(TDisziplin& aDisziplin, int aSpieler);

// ---- Hand-over of a preliminary's teams ---------------------------------------------------

// Where a fed discipline's team is found: the feeding preliminary's team, or nullptr.
using TTeamQuelle = std::function<TTeam*(const TTeam& aTeam)>;
// Replaces every entry of aZiel's teams and standings by the team aQuelle finds for it. Checked
// first: a team aQuelle does not know refuses the hand-over with a message naming the team, and
// nothing changes.
[[nodiscard]] tl::expected<void, QString> TeamsUebergeben(TDisziplin& aZiel, const TTeamQuelle& aQuelle);
// The disciplines a common preliminary feeds: those of its kind in the slots up to aBisSlot,
// other than itself and the draw-your-partner slot, with at least one team, in slot order.
[[nodiscard]] std::vector<TDisziplin*> GemeinsamGefuettert(const TTurnier& aTurnier, const TDisziplin& aGemeinsam,
                                                          int aBisSlot);
// The common preliminary's team with the same id.
[[nodiscard]] TTeamQuelle GemeinsameQuelle(const TDisziplin& aGemeinsam);
// The team of the first multitable preliminary (slots 13 to 26) of the team's kind and table type.
[[nodiscard]] TTeamQuelle MultitableQuelle(const TTurnier& aTurnier);

// ---- The panel's commands -----------------------------------------------------------------

// What the end of the preliminaries needs of the screens; every hook may be empty (an empty
// dialog hook counts as cancelled).
struct TVorrundenendeAnsicht {
    std::function<TKOAuswahl(TDisziplin* aDisziplin)> KORundeAuswahl;
    std::function<TKOMultitableAuswahl(TDisziplin* aDisziplin)> KORundeMultitableAuswahl;
    std::function<TMDYPKOAuswahl(TDisziplin* aDisziplin)> MDYPKORundeAuswahl;
    // The configuration dialog (aVorrunde false: the knock-out rounds' match modes).
    std::function<void(TDisziplin* aDisziplin, bool aVorrunde)> Konfigurieren;
    // The table assignment dialog of a running tournament.
    std::function<void()> Tischzuordnung;
    // Shows or hides the main window's settings menu item of a discipline slot.
    std::function<void(int aDiszID, bool aSichtbar)> MenuItemSichtbar;
    // Shows a fed discipline in the phase before its knock-out rounds (tab, frame, panel).
    std::function<void(TDisziplin* aDisziplin)> DisziplinAnzeigen;
    // Places the re-call panel below the settings roll-out.
    std::function<void()> WiederaufrufeAnordnen;
    // Shows the frame's standings tab and enables the panel's standings button.
    std::function<void(TDisziplin* aDisziplin)> TabelleZeigen;
    // The main window's full refresh.
    std::function<void()> AnsichtAktualisieren;
};

// The end-of-preliminaries button of aDisziplin, showing aKnopftext. Asks, runs the fitting
// dialog and applies its answer; returns whether anything changed.
bool VorrundenBeenden(TDisziplin& aDisziplin, const QString& aKnopftext, const TVorrundenendeAnsicht& aAnsicht);
// The Monster-DYP end button.
bool MonsterDYPVorrundeBeenden(TDisziplin& aDisziplin, const TVorrundenendeAnsicht& aAnsicht);

// The parts, with the dialogs' answers as values.
void KORundenStarten(TDisziplin& aDisziplin, const TKOAuswahl& aAuswahl, const TVorrundenendeAnsicht& aAnsicht);
void MultitableKORundeStarten(TDisziplin& aDisziplin, const TKOMultitableAuswahl& aAuswahl,
                              const TVorrundenendeAnsicht& aAnsicht);
void MonsterDYPKOStarten(TDisziplin& aDisziplin, const TMDYPKOAuswahl& aAuswahl, const TVorrundenendeAnsicht& aAnsicht);
// Ends the discipline at its standings.
void OhneKORundeBeenden(TDisziplin& aDisziplin);
// A common preliminary (slot 11 or 12) hands its teams to the disciplines it feeds; false when
// the hand-over is refused (nothing changed, the director was told).
bool GemeinsameVorrundeBeenden(TDisziplin& aDisziplin, const TVorrundenendeAnsicht& aAnsicht);
// A multitable preliminary (slots 13 to 26, category 5) ends; the last of its kind hands the
// teams over. False when the hand-over is refused.
bool MultitableVorrundeBeenden(TDisziplin& aDisziplin, const TVorrundenendeAnsicht& aAnsicht);

// The new-round button showing aKnopftext: a Swiss round, or a Monster-DYP round when the
// caption is not "Neue Runde starten".
void NeueRunde(TDisziplin& aDisziplin, const QString& aKnopftext);

// After the table assignment dialog of knock-out level aLevel: a started bracket gives free
// tables to waiting matches.
void KOTischeNachDialog(TDisziplin& aDisziplin, int aLevel);

// The restore's end of common preliminaries: an ended one hands its teams again to every
// discipline of its kind in slots 0 to 9 that has no professional bracket yet (they show the
// phase before their knock-out rounds); a running one rebuilds its standings. Returns the
// refusals (logged).
QStringList GemeinsameVorrundenWiederherstellen(TTurnier& aTurnier);
