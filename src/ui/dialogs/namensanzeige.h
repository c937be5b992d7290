#pragma once

// The rules of the name-display settings: the example a place shows for its three switches, the
// change flags the dialog reports, the panel-height reduction read from its edit, and what the
// main window redoes after the dialog for the flags that are set. Pure functions.

#include <QString>

namespace namensanzeige {

// The six places whose team names the dialog sets (rows of the settings' AnzeigeTeams).
enum TOrt : int { Vorrunden = 0, Uebersicht = 1, Infofenster = 2, Anmeldung = 3, Tabelle = 4, Platzierungen = 5 };
constexpr int AnzahlOrte = 6;
// The three switches per place the dialog shows (the licence, flag 3, is not among them).
enum TSchalter : int { Vorname = 0, SNr = 1, VornameKurz = 2 };
constexpr int AnzahlSchalter = 3;

// "Mustermann", with the number " (12-3456)" behind it, and "Max " or (abbreviated) "M. " in
// front when first names are shown; the abbreviation alone changes nothing.
[[nodiscard]] QString Beispiel(bool aVorname, bool aSNr, bool aVornameKurz);

// What the dialog changed while it was open.
struct TAenderungen {
    bool VorrundenGeandert = false;
    bool UebersichtGeaendert = false;
    bool InfofensterGeandert = false;
    bool AnmeldungGeaendert = false;
    bool TabelleGeaendert = false;
    bool PlatzierungenGeaendert = false;
    bool PanelHoeheGeaendert = false;
    bool KORundenPlatzierungGeaendert = false;
    bool StatistikenGeaendert = false;
    // The flag of a name-display place.
    void SetOrt(int aOrt);
    [[nodiscard]] bool Irgendeine() const;
    bool operator==(const TAenderungen&) const = default;
};

// The reduction of the overview's panels (UebersichtKleiner, 0..3) from the edit's pixel text;
// a text that is no number keeps aBisher.
[[nodiscard]] int UebersichtKleinerAus(const QString& aText, int aBisher);
// The overview row height for a reduction; one outside 0..3 (a hand-edited file) counts as the
// nearest of them.
[[nodiscard]] int PanelHoehe(int aUebersichtKleiner);

// What the main window redoes after the dialog, in this order.
struct TSchritte {
    // Control panels of started Swiss disciplines still in their preliminaries.
    bool RollOutsAktualisieren = false;
    // Team names of every running and then every pending match.
    bool TeamAnzeige = false;
    // How often the screens' tables are laid out anew (once per registration, standings and
    // placings flag).
    int TabellenLaeufe = 0;
    // Final placings of started disciplines past their preliminaries.
    bool EndPlatzierungen = false;
    // Heights of the overview panels and rows.
    bool PanelHoehe = false;
    bool operator==(const TSchritte&) const = default;
};
[[nodiscard]] TSchritte Schritte(const TAenderungen& aAenderungen);

} // namespace namensanzeige
