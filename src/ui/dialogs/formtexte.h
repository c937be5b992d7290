#pragma once

// The captions of a form's controls from the text catalogue (as the shared form-text helper puts
// them), and besides "<name>.Hint" as a control's tool tip.

#include <QString>

#include "utility/textkatalog.h"

class QComboBox;
class QWidget;
class TTextUebersetzer;

void WendeFormtexteAn(QWidget& aForm, const TTextUebersetzer& aUebersetzer);

// The entries of a knock-out system list ("EinfachKO", and "DoppelKO" while the list still
// offers it) in the translator's language.
void KOSystemTexteAn(QComboBox& aListe, const TTextUebersetzer& aUebersetzer);

// The language a form opens in: the program's translation module's, else the settings'.
[[nodiscard]] TSprache FormSprache();

// A fee as the form shows it: two decimals with ",".
[[nodiscard]] QString BetragAlsText(double aBetrag);
// A fee as typed ("," or "."); 0 for text that is no number.
[[nodiscard]] double BetragAusText(const QString& aText);
