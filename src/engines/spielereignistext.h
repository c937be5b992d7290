#pragma once

// The readable text of a match event in the current language: the description of the match's
// action records and of the journal lines they become (started, finished, called, blocked, put
// back, re-called, ...). Event numbers are the status types of the journal.

#include <QString>

class TSpiel;

// The text of event aEreignis for aSpiel; empty for an event that has no text.
[[nodiscard]] QString SpielEreignistext(const TSpiel& aSpiel, int aEreignis);
