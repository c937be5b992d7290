#pragma once

// Starting a discipline from its control panel: the round system chosen in the start dialog,
// the split of a common preliminary's category disciplines, the draw of the draw-your-partner
// teams, the Monster-DYP start and what follows the registration and table dialogs. Headless:
// the panel shows the dialogs and hands their results over as values; whatever only the
// screens can do (the configuration dialog in the middle of a start, a new tab) goes through
// the hooks of TDisziplinStartAnsicht. User-interface thread only.

#include <QString>

#include <array>
#include <functional>
#include <vector>

class TDisziplin;
class TSpielModi;
class TSpielmodus;
class TTurnier;

// The choice of the start dialog.
enum class TStartSystem { SchweizerSystem, Gruppenspiele, SingleKO, DoppelKO };

// The phase the control panel shows after a start.
enum class TStartPhase { Laeuft, GruppenLaeuft, KORundeLaeuft, MonsterDYPLaeuft, DYPGelost };

// How a category discipline goes on after a common preliminary.
inline constexpr int ModusNichtVorhanden = -1;
inline constexpr int ModusEntfernen = 0;
inline constexpr int ModusParallelEndrunde = 1;
inline constexpr int ModusSeparateEndrunde = 2;
inline constexpr int ModusEigeneRunden = 3;

// The categories in the order they are handled: men, women, seniors, juniors.
inline constexpr int AnzahlKategorien = 4;

// One category of a common preliminary: its discipline's slot and the category value a
// discipline created for it gets.
struct TKategorieSlot {
    int Slot = -1;
    int Kategorie = 0;
};
[[nodiscard]] std::array<TKategorieSlot, AnzahlKategorien> KategorieSlots(bool aEinzel);

// The four category modes, in the order of KategorieSlots.
using TKategorieModi = std::array<int, AnzahlKategorien>;

// ---- Rules of the dialogs -----------------------------------------------------------------

// A common or multitable preliminary can only be started in the Swiss system.
[[nodiscard]] bool NurSchweizerSystem(const TDisziplin& aDisziplin);
// A common preliminary (slot 11 or 12, or category 5).
[[nodiscard]] bool IstGemeinsameVorrunde(const TDisziplin& aDisziplin);

// The choices the common-preliminary dialog offers a category with aAnzahlTeams teams, and the
// one preselected.
struct TKategorieAuswahl {
    std::vector<int> Modi;
    int Vorgabe = ModusEntfernen;
};
[[nodiscard]] TKategorieAuswahl KategorieAuswahl(int aAnzahlTeams);

// The play modes without draws, in list order (the knock-out rounds play only these).
[[nodiscard]] std::vector<TSpielmodus*> UnentschiedenfreieModi(const TSpielModi& aModi);
// The mode a knock-out round without one gets: the second draw-free mode for the professional
// round (the first when there is only one), the first for the others; nullptr without any.
[[nodiscard]] TSpielmodus* KOModusVorgabe(const std::vector<TSpielmodus*>& aUnentschiedenfrei, bool aProfi);

// The planned rounds as typed: a whole number of at least 1, else the message to show.
struct TRundenanzahl {
    bool Gueltig = false;
    int Anzahl = 0;
};
[[nodiscard]] TRundenanzahl RundenanzahlAusText(const QString& aText);

// The registrations menu item stays while some discipline of the tournament has not started.
[[nodiscard]] bool AnmeldungenSichtbar(const TTurnier& aTurnier);
// No discipline of the tournament has started yet.
[[nodiscard]] bool KeineDisziplinGestartet(const TTurnier& aTurnier);

// ---- The start ----------------------------------------------------------------------------

// What a start needs of the screens; every hook may be empty.
struct TDisziplinStartAnsicht {
    // The configuration dialog of aDisziplin (preliminary or knock-out form), shown modally.
    std::function<void(TDisziplin* aDisziplin, bool aVorrunde)> Konfigurieren;
    // The common-preliminary dialog; returns the modes of the four categories.
    std::function<TKategorieModi(TDisziplin* aDisziplin)> GemeinsameVorrundeEinstellen;
    // Shows a discipline created by the category split: its tab, frame and panel.
    std::function<void(TDisziplin* aDisziplin)> ZusatzDisziplinAnzeigen;
    // Lets the information screens forget a discipline that is about to be freed.
    std::function<void(TDisziplin* aDisziplin)> DisziplinEntfernen;
    // The control panel's next phase.
    std::function<void(TStartPhase aPhase)> PhaseSetzen;
    // Re-applies the information screens' table font size.
    std::function<void()> SchriftgroesseTabellen;
    // Shows or hides the registrations menu item.
    std::function<void(bool aSichtbar)> AnmeldungenAnzeigen;
};

// Asked before the start dialog: an additional final fed by a common preliminary that still
// runs starts only when the director confirms. False: nothing more happens.
[[nodiscard]] bool StartBestaetigt(const TDisziplin& aDisziplin);

// Starts aDisziplin in aSystem. aRundenText is the planned rounds as typed (read for the Swiss
// system only, and checked before anything changes; a bad text is refused with a message
// through the prompt port). Returns whether the discipline started.
bool DisziplinStarten(TDisziplin& aDisziplin, TStartSystem aSystem, const QString& aRundenText,
                      const TDisziplinStartAnsicht& aAnsicht);

// Applies one category's mode after a common preliminary (aDisziplinID the category
// discipline's slot, aKategorie the category value of a discipline created for it).
void KategorieDisziplinAufteilen(int aDisziplinID, int aModus, int aKategorie, const TDisziplinStartAnsicht& aAnsicht);

// Draws the draw-your-partner teams.
void DYPLosen(TDisziplin& aDisziplin, const TDisziplinStartAnsicht& aAnsicht);

// Starts a draw-your-partner discipline as Monster-DYP.
void MonsterDYPStarten(TDisziplin& aDisziplin, const TDisziplinStartAnsicht& aAnsicht);

// After the registration dialog: with aTeamsChanged the panels, the frames of the disciplines
// not started yet and the tournament file follow.
void NachTeamsDialog(bool aTeamsChanged);

// Tells the multi-user clients that aDisziplin's knock-out rounds were created: its current
// snapshot goes to them (message 43).
void KORundeErstelltMelden(const TDisziplin& aDisziplin);

// After the table assignment dialog: a started discipline gives free tables to waiting matches.
void NachTischDialog(TDisziplin& aDisziplin);
