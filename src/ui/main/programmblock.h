#pragma once

// The application object of the program. An exception that escapes an event handler ends the
// program after two lines in the start log ("Fehler", then the exception's text) under the
// program block's module tag; nothing else is caught.

#include <QApplication>

#include <exception>

// The program block's module tag in the start log.
inline constexpr char ProgrammblockModul[] = "QPB";

class TQuibAnwendung : public QApplication
{
public:
    TQuibAnwendung(int& argc, char** argv);

    bool notify(QObject* aEmpfaenger, QEvent* aEreignis) override;
    // An exception escaped an event handler: the program is to end (also when it escaped before
    // the message loop ran, inside a modal window of the start).
    [[nodiscard]] bool Fehlerende() const { return FFehlerende; }

private:
    bool FFehlerende = false;
};

// Writes the two start-log lines of an exception that escaped the message loop.
void ProgrammblockFehler(const std::exception& aFehler);
