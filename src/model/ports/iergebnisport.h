#pragma once

// The result dialogs: the set-by-set entry and the plain winner choice. Shown modally; the
// core takes the answer over and changes the match itself.

#include "model/tspiel.h"

// What the set-by-set dialog returns.
struct TErgebnisEingabe {
    // Changing a stored result: the handed-back sets differ from the match's.
    bool Geaendert = false;
    // 1 team 1, 2 team 2, 0 draw, -1 none.
    int Gewinner = -1;
    // The entered sets, numbered from 1.
    TSaetze Saetze;
    // Closed without a confirmation: nothing else counts.
    bool Abgebrochen = true;
    // The sets were stored as an intermediate result: the match runs on.
    bool Zwischenergebnis = false;
    // The winner differs from the match's.
    bool GewinnerGeaendert = false;
};

// What the winner dialog returns.
struct TGewinnerAuswahl {
    // The winner differs from the match's.
    bool Geaendert = false;
    // 1 team 1, 2 team 2, 0 draw.
    int Gewinner = -1;
};

class IErgebnisPort
{
public:
    virtual ~IErgebnisPort() = default;

    // The set-by-set dialog for aSpiel; aAendern when a finished result is changed.
    [[nodiscard]] virtual TErgebnisEingabe ErgebnisEingeben(const TSpiel& aSpiel, bool aAendern) = 0;
    // The winner dialog for aSpiel.
    [[nodiscard]] virtual TGewinnerAuswahl GewinnerAendern(const TSpiel& aSpiel) = 0;
};
