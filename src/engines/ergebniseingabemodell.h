#pragma once

// The set-by-set result entry without its window: which set columns a play mode gives, which of
// them take input, who won each set and the match, the completion of the other side's goals and
// what is handed back on confirming. The dialog only shows the model and forwards the choices.

#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "model/ports/iergebnisport.h"
#include "model/tspielmodus.h"

class TSpiel;

// What the entry needs to know of a match besides its sets: the play mode that rules it and
// whether it is a knock-out match (no draw) or the final of a double knock-out (one more set).
struct TErgebnisEingabeRahmen {
    TSpielmodus Modus;
    bool KOSpiel = false;
    bool DoubleKO = false;
    bool DoubleKOFinale = false;
};

// The frame of aSpiel: a knock-out match takes its bracket's mode, every other match its
// discipline's preliminary mode. Without a mode the first built-in one rules.
[[nodiscard]] TErgebnisEingabeRahmen ErgebnisEingabeRahmen(const TSpiel& aSpiel);

// The name of a knock-out match's round as the result change shows it: from the final
// backwards in language aSprache (German for any language without names of its own) for a
// single knock-out, the winners' and losers' bracket names for a double one; empty when the
// match has no bracket.
[[nodiscard]] QString KORundenname(const TSpiel& aSpiel, int aSprache);

class TErgebnisEingabeModell
{
public:
    // One team's side of a set column.
    static constexpr int Team1 = 1;
    static constexpr int Team2 = 2;

    TErgebnisEingabeModell() = default;
    // Prepares the entry: aGespeichert are the match's stored sets (they pre-fill the columns),
    // aGespeicherterGewinner its stored winner; aAendern when a finished result is changed.
    TErgebnisEingabeModell(const TErgebnisEingabeRahmen& aRahmen, const TSaetze& aGespeichert,
                           int aGespeicherterGewinner, bool aAendern);

    [[nodiscard]] const TErgebnisEingabeRahmen& Rahmen() const { return FRahmen; }
    // Sets that decide the match: best of n for an odd n, all n sets for an even n.
    [[nodiscard]] int SaetzeNoetig() const { return FSaetzeNoetig; }
    // Number of set columns: one per set of the mode, one more in a double knock-out final.
    [[nodiscard]] int Spalten() const { return static_cast<int>(FTore.size()); }
    // The highest goal count column aSpalte (from 1) offers: the deciding list in the last
    // column, the set-winning goals in every other.
    [[nodiscard]] int MaxTore(int aSpalte) const;
    [[nodiscard]] int Tore(int aSpalte, int aTeam) const;
    // Whether the column takes input: the first always, every other while the sets before it
    // are entered and none of them has decided the match.
    [[nodiscard]] bool SpalteAktiv(int aSpalte) const;

    // The user chose aTore for aTeam in column aSpalte; with aVervollstaendigen the other
    // team's goals of that set are filled in (the user did not hold Ctrl).
    void SetTore(int aSpalte, int aTeam, int aTore, bool aVervollstaendigen);

    // The evaluation of the current input.
    [[nodiscard]] int Gewinner() const { return FGewinner; }
    [[nodiscard]] bool BestaetigenAktiv() const { return FBestaetigenAktiv; }
    // The sets that count: from the first up to the first empty one, and not beyond the set
    // that decided the match.
    [[nodiscard]] const TSaetze& Saetze() const { return FSaetze; }
    [[nodiscard]] bool Geaendert() const { return FGeaendert; }
    [[nodiscard]] bool GewinnerGeaendert() const { return FGewinnerGeaendert; }

    // The answers: a confirmation (aZwischenergebnis: stored as an intermediate result) and a
    // cancel. A confirmation needs BestaetigenAktiv unless it is an intermediate result.
    [[nodiscard]] TErgebnisEingabe Bestaetigen(bool aZwischenergebnis) const;
    [[nodiscard]] static TErgebnisEingabe Abbrechen();

    // The goals the completion gives the other side (now at aAndereTore) when one side chose
    // aTore in column aSpalte; within the column's list.
    [[nodiscard]] int Ergaenzung(int aSpalte, int aTore, int aAndereTore) const;

private:
    void Auswerten();

    TErgebnisEingabeRahmen FRahmen;
    TSaetze FGespeichert;
    int FGespeicherterGewinner = -1;
    bool FAendern = false;
    int FSaetzeNoetig = 1;
    // Goals of team 1 and 2 per column.
    std::vector<std::array<int, 2>> FTore;
    int FAktiveSpalten = 1;
    int FGewinner = -1;
    bool FBestaetigenAktiv = false;
    bool FGeaendert = false;
    bool FGewinnerGeaendert = false;
    TSaetze FSaetze;
};

// How the set-by-set entry of a called, unfinished match ended. Ueberholt: while the dialog was
// open the match was finished (or put back) elsewhere; the entry was dropped and the user told.
enum class TErgebnisAbfrage { Abgebrochen, Zwischenergebnis, Beendet, Ueberholt };

// What a user saw of a match's result when a modal dialog for it opened. Results from other PCs
// and timers are applied while the dialog runs, so whatever the dialog answers is checked against
// the match again before it is taken in.
struct TErgebnisStand {
    bool Gestartet = false;
    bool Beendet = false;
    int Gewinner = -1;
    QString Ergebnis;

    friend bool operator==(const TErgebnisStand&, const TErgebnisStand&) = default;
};
[[nodiscard]] TErgebnisStand ErgebnisStand(const TSpiel& aSpiel);

// Whether aSpiel still stands as aVorher; when not, the user is told (through the prompt port)
// that the match was changed meanwhile and shown the result that stands now.
[[nodiscard]] bool ErgebnisUnveraendert(const TSpiel& aSpiel, const TErgebnisStand& aVorher);

// A text of the messages below in the program's language (aID: "Folgespiel", "Geaendert", ...).
[[nodiscard]] QString ErgebnisUeberholtText(const char* aID);

// Tells the user that the answer of a dialog for aSpiel was not taken in because aGrund; the
// result that stands is named.
void MeldeErgebnisUeberholt(const TSpiel& aSpiel, const QString& aGrund);

// Asks the result dialogs for a called match's result and takes the answer in: the sets always;
// an intermediate result is shown through aZwischenAnzeige and the hub's intermediate-result
// info, a final one sets the winner (finishing the match is the caller's). Without result dialogs
// it counts as cancelled.
TErgebnisAbfrage LaufendesErgebnisAbfragen(TSpiel& aSpiel, const std::function<void(TSpiel&)>& aZwischenAnzeige);
