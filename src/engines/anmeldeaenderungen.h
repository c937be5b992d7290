#pragma once

// Changes to the registrations beyond registering a team by hand, without a widget: removing a
// team (renumbering, closing the pre-registration gap, leaving the preliminaries), taking over
// the teams of a pre-registration file, exchanging a player of a team, entering a
// team-competition team, the team grids' columns and in-place flags, and importing the
// registration lists of the outside registration platform. The registration dialog applies them.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "engines/anmelderegeln.h"

class TDaten;
class TSpieler;
class TTeam;
class TTurnier;
struct TMeldungsdatei;

namespace anmeldung {

// ---- Removal ---------------------------------------------------------------------------------

struct TEntfernErgebnis {
    // The team was in its discipline's list and is out of every list now.
    bool Entfernt = false;
    // The removed team, kept alive until the views have let go of it.
    std::unique_ptr<TTeam> Team;
    // The team's players who are entered in no discipline any more (they left the
    // participant list).
    std::vector<TSpieler*> OhneDisziplin;
};

// Removes a registered team: the later teams of its discipline move up one number, in
// pre-registration mode the pool's gap is closed (WartelisteTeamEntfernen), the team leaves its
// discipline, its players and the preliminaries it was routed into, and action 105 goes to the
// backup controller. aReiter: the slots with a tab in the dialog. A player left in no discipline
// leaves the participant list through aAusTeilnehmerliste (the main window's list), or directly
// when that is empty.
[[nodiscard]] TEntfernErgebnis TeamEntfernen(TTurnier& aTurnier, TTeam* aTeam, bool aVoranmeldung, const TSlots& aReiter,
                                             const std::function<void(TSpieler*)>& aAusTeilnehmerliste = {});
// Every team of the removed team's numbering pool behind it moves up one pre-registration
// number; the pool's count becomes the highest number still held (0 for none).
void WartelisteTeamEntfernen(TTurnier& aTurnier, const TTeam& aTeam, const TSlots& aReiter);
// Takes a player out of the tournament's participant list; true when he was in it.
bool EntferneAusTeilnehmerliste(TTurnier& aTurnier, const TSpieler* aSpieler);

// ---- Pre-registration files ------------------------------------------------------------------

// The teams of a pre-registration document (the element "Voranmeldungen" under the document
// element) for the disciplines that exist and have a tab, without those already registered.
// Players are resolved against the data hub's players; the teams are not entered into them.
// A document without "Voranmeldungen" gives an empty list; one that does not parse fails.
[[nodiscard]] tl::expected<std::vector<std::unique_ptr<TTeam>>, QString>
LiesVoranmeldungsteams(const QByteArray& aInhalt, const TTurnier& aTurnier, const TSlots& aReiter);
// A pair team (with a second player) is registered when both players hold the same team in its
// slot, a single team when its first player holds one there.
[[nodiscard]] bool VoranmeldungAngemeldet(const TTeam& aTeam);
// One of the team's players is already entered in the team's discipline.
[[nodiscard]] bool SpielerBereitsGemeldet(const TTeam& aTeam);
// A pre-registered team can be taken over unless one of its players is entered in its
// discipline or, below slot 13, in a discipline that shares the common preliminary of its kind.
[[nodiscard]] bool VoranmeldungVerfuegbar(const TTurnier& aTurnier, const TTeam& aTeam);
// The teams of a pre-registration read from its file for editing, entered with their players
// as the registration enters a team: a player pre-registered in a discipline is offered it no
// more. The data hub lets them go with the tournament (TDaten::SetTurnier).
void VoranmeldungenEintragen(TTurnier& aTurnier);
// Takes a pre-registered team over into its discipline as a registered team (new id, next team
// number, paid by aBezahlt), enters it with its players, hands action 104 to the backup
// controller and routes it into its preliminary. nullptr when its discipline is missing or the
// team counter has no id left (the caller keeps the offer then: check TTeam::NeueIDsFrei first).
TTeam* TeamAnmeldenVoranmeldung(TTurnier& aTurnier, std::unique_ptr<TTeam> aTeam, bool aBezahlt,
                                const QDateTime& aJetzt = QDateTime::currentDateTime());

// ---- Exchange of a team player ---------------------------------------------------------------

enum class TTauschStatus {
    Getauscht,
    // No team, no new player, or a team-competition team.
    Ungueltig,
    // The new player is already entered in the team's discipline: a second team there would
    // overwrite his link to the first.
    BereitsGemeldet,
};

struct TTauschErgebnis {
    TTauschStatus Status = TTauschStatus::Ungueltig;
    // The team's former player k (nullptr for a team without partner), who goes into the slot.
    TSpieler* Frueherer = nullptr;
    // The former player is entered in no discipline any more.
    bool FruehererOhneDisziplin = false;
};

// Replaces the team's player aTeamSpieler (1 or 2) by aNeu in the team's discipline. With the
// central database (TDaten::MitDatenbank) action 130 goes straight to the database worker.
[[nodiscard]] TTauschErgebnis ErsetzeTeamSpieler(TTurnier& aTurnier, TTeam& aTeam, int aTeamSpieler, TSpieler* aNeu);

// ---- Team competition ------------------------------------------------------------------------

inline constexpr int MaxMannschaftsMitglieder = 10;

// The first slot whose discipline is a team competition, -1 for none.
[[nodiscard]] int MannschaftswettbewerbSlot(const TTurnier& aTurnier);

// A member box's text as name prefixes: "Nachname, Vorname", each part trimmed; without a
// comma the whole text is the last-name prefix.
struct TNamensPraefix {
    QString Nachname;
    QString Vorname;
};
[[nodiscard]] TNamensPraefix MannschaftsSuche(const QString& aText);

// A new, empty team of the competition in aSlot; nullptr when the team counter has no id left
// (the director is told).
[[nodiscard]] std::unique_ptr<TTeam> NeueMannschaft(int aSlot);

enum class TMitgliedStatus { Aufgenommen, KeinWettbewerb, BereitsGemeldet, BereitsMitglied, Voll };
// Appends aSpieler to the members. aBearbeiten: the team is registered already, so the player
// records it at once. Refused when he is entered in the competition, already a member, or the
// team has MaxMannschaftsMitglieder.
[[nodiscard]] TMitgliedStatus MitgliedAufnehmen(const TTurnier& aTurnier, TTeam& aMannschaft, TSpieler* aSpieler,
                                                bool aBearbeiten);
// Member aIndex leaves the team (and the team leaves him when he held it).
void MitgliedEntfernen(TTeam& aMannschaft, int aIndex);
// "Mannschaft anmelden" may be pressed: a name and at least one member.
[[nodiscard]] bool MannschaftVollstaendig(const TTeam& aMannschaft);

struct TMannschaftsErgebnis {
    TTeam* Team = nullptr;
    // Late registration: the team, for the caller to insert into the running discipline.
    std::unique_ptr<TTeam> Nachgemeldet;
    bool Warteliste = false;
    int WartelisteAnzahl = 0;
};
// Registers the team of the competition: first member as player 1, singles, category 9, paid,
// the next team number, every member records the team; in pre-registration mode it gets the next
// number of the competition's slot. No action: it travels with the saved files.
[[nodiscard]] TMannschaftsErgebnis MannschaftAnmelden(TTurnier& aTurnier, std::unique_ptr<TTeam> aMannschaft,
                                                      const TAnmeldeModus& aModus,
                                                      const QDateTime& aJetzt = QDateTime::currentDateTime());

// ---- Team grids ------------------------------------------------------------------------------

enum class TTeamSpalte { Teamnr, Team, Startgeld, Angemeldet, Anmeldezeit, Bezahlt, Gesetzt, Tischtyp };

// The columns of a team grid of aSlot (-1 for a waiting list, which counts as pre-registration).
[[nodiscard]] std::vector<TTeamSpalte> TeamGridSpalten(int aSlot, bool aVoranmeldung, bool aMultitable);
// The widths of those columns for a client width of aBreite; the team column takes the rest.
[[nodiscard]] std::vector<int> TeamGridBreiten(const std::vector<TTeamSpalte>& aSpalten, int aBreite);
// The in-place flag of a column: registered, paid or seeded toggles; true when one did.
bool FlagUmschalten(TTeam& aTeam, TTeamSpalte aSpalte);

// ---- Registration-list import ----------------------------------------------------------------

// The short code of slots 0 to 10 ("OD" .. "DY") for the tab captions, empty otherwise.
[[nodiscard]] QString DisziplinKuerzel(int aSlot);

struct TImportErgebnis {
    // One entry per registered team, in file order.
    std::vector<TAnmeldeErgebnis> Teams;
    // Lines skipped: a player missing from the dictionary or already entered.
    int Uebersprungen = 0;
    // The message that ended the import (or refused it); the teams before it stay registered.
    QString Fehler;
};

// Registers the lines of a list into the discipline of aSlot as registration by hand does
// (routing into the preliminaries, pre-registration numbers, action 104). aDoppel: pairs (also
// into the draw-your-partner slot). Refused with a message when the tournament has no such
// discipline.
[[nodiscard]] TImportErgebnis ImportiereTeamliste(TTurnier& aTurnier, const TDaten& aDaten, const TMeldungsdatei& aDatei,
                                                  int aSlot, bool aDoppel, bool aBezahlt, const TAnmeldeModus& aModus,
                                                  const QDateTime& aJetzt = QDateTime::currentDateTime());

} // namespace anmeldung
