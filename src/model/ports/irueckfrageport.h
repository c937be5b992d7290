#pragma once

// Questions and notices that engine operations put to the user in the middle of their work
// (a confirmation box); the user interface shows them modally and returns the choice.

#include <QString>

enum class TRueckfrageKnoepfe { Ok, OkAbbrechen, JaNein };
enum class TRueckfrageAntwort { Ok, Abbrechen, Ja, Nein };

class IRueckfragePort
{
public:
    virtual ~IRueckfragePort() = default;

    // Shows aText with the given buttons and returns the button chosen (closing the box
    // counts as Abbrechen or Nein).
    [[nodiscard]] virtual TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe) = 0;
};
