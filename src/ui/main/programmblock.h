#pragma once

// The application object of the program. An exception that escapes an event handler ends the
// program after two lines in the start log ("Fehler", then the exception's text) under the
// program block's module tag; nothing else is caught.

#include <QApplication>

#include <exception>
#include <future>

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

// The steps of the start around the application object. Qt takes the first thread that touches
// its thread data (any QObject, QFile, QThread ...) as its main thread: before the application
// object exists nothing runs on another thread that touches Qt, or the application object warns
// that it was "not created in the main() thread" and its event loop may never answer. Work that
// needs Qt starts right after the application object is made.
class TProgrammVorlauf
{
public:
    // Before the application object: the process's memory and environment, and beside it the
    // system's font configuration (plain C, no Qt).
    TProgrammVorlauf(int aArgc, char** aArgv);
    ~TProgrammVorlauf() { Abwarten(); }
    TProgrammVorlauf(const TProgrammVorlauf&) = delete;
    TProgrammVorlauf& operator=(const TProgrammVorlauf&) = delete;

    // Right after the application object: the translated texts are read beside the window's
    // set-up, before the start-up window needs them first; the font configuration is ready.
    void NachDerAnwendung();
    // Waits for the work begun so far.
    void Abwarten();

private:
    std::future<void> FSchriften;
    std::future<void> FTexte;
};
