#pragma once

// The start-up window: a small borderless window with a running log while the program checks
// its network surroundings (four reachability checks, run at once on worker threads), connects
// to the central database and loads the player lists. Created by its caller, given a mode with
// Init, shown modally; it does its work when first shown and closes itself a pause later. Its
// results are the flags and data of the data hub it sets.
//
// Modes: 0 program start (version lines, checks, central database, player lists); 2 synchronise
// the local player register from the central database; 3 the checks and the central database
// again (live ticker, connection test); any other: no work.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <future>
#include <memory>

#include "db/iladefortschrittport.h"
#include "db/tdatenbankauftrag.h"
#include "model/tdaten.h"
#include "utility/erreichbarkeit.h"
#include "utility/ttextuebersetzer.h"

class IProgrammstartDienste;
class QTimer;
namespace Ui {
class FormLadenProgrammstart;
}

class TFormLadenProgrammstart : public QDialog, public ILadeFortschrittPort
{
    Q_OBJECT

public:
    static constexpr int ModusProgrammstart = 0;
    static constexpr int ModusSpielerregister = 2;
    static constexpr int ModusVerbindungstest = 3;
    // Time-out of each reachability check.
    static constexpr int PruefWartezeitMs = 4000;
    // How long the window waits for the checks before it paints and goes on waiting with its
    // event loop.
    static constexpr int SofortMs = 20;
    // Pause between the end of the work and the window closing itself.
    static constexpr int SchliessPauseMs = 2000;

    // aDienste: the services the window uses (not owned; nullptr: the program's own).
    explicit TFormLadenProgrammstart(QWidget* aParent = nullptr, IProgrammstartDienste* aDienste = nullptr);
    ~TFormLadenProgrammstart() override;

    // Stores the mode; called after creation and before showing.
    void Init(int aModus);
    [[nodiscard]] int Modus() const { return FModus; }
    // The pause before the window closes itself (tests and the start benchmark shorten it).
    void SetSchliessPause(int aMs);

    // The work of the mode. The hourglass is shown meanwhile; in every case, also when a step
    // throws (the exception then goes on to the caller), the cursor is restored and the timer
    // that closes the window is armed. The central database's part (program start and connection
    // test) runs on threads of its own: the window stays responsive with a busy cursor and a
    // status line, and the last answer arms the timer.
    void FormActivate();
    // The work of the mode is done (the central database's last answer has come, the player
    // lists read ahead are in).
    [[nodiscard]] bool ArbeitFertig() const { return FArbeitFertig; }

    // The window's status label, memo and progress bar as the long steps report to them.
    void SetzeStatus(const QString& aText) override;
    void MemoZeile(const QString& aZeile) override;
    void SetzeFortschritt(int aMinimum, int aMaximum, int aPosition) override;
    void Verarbeiten() override;
    [[nodiscard]] TStartFortschritt Fortschritt();

    // The memo's text, for the caller and tests.
    [[nodiscard]] QString MemoText() const;
    [[nodiscard]] QTimer* Timer1() const { return FTimer1; }

    // The memo label of a check: aName with ":" padded to 20 characters, at least one blank
    // behind the colon.
    [[nodiscard]] static QString PruefLabel(const QString& aName);

    // Escape does not close the window while it waits for the central database's answer or the
    // player lists are still read.
    void reject() override;
    // Work for the window's thread while the closing pause runs (once, when the pause begins
    // and the window has shown its lines; not at all when the window closes before).
    void SetInDerPause(std::function<void()> aArbeit);

protected:
    void showEvent(QShowEvent* aEreignis) override;

private:
    struct TPruefung {
        QString Label;
        QString Host;
        int Port = 0;
        // Row 1 reports "ok" without the time.
        bool MitZeit = true;
    };

    void Versionszeilen();
    using TPruefLaeufe = std::array<std::shared_future<TErreichbarkeit>, 4>;
    // The four checks started at once, each on a thread of its own.
    [[nodiscard]] TPruefLaeufe StartePruefungen(const std::array<TPruefung, 4>& aPruefungen);
    // The four checks, at once; the memo lines follow in the fixed order as results come in.
    void PruefeOnlineverbindungen();
    // The same for checks already started.
    void PruefeOnlineverbindungen(const std::array<TPruefung, 4>& aPruefungen, TPruefLaeufe aLaeufe);
    void Warnung();
    // The player lists into the data hub and their memo lines.
    void SpielerlisteLaden();
    // The players read ahead are in: they are taken, and the window closes once its pause is
    // over too.
    void SpielerlisteUebernehmen();
    // The work is done: the closing pause begins.
    void PauseBeginnt();
    // The closing pause is over: the window closes unless the central database's answer or the
    // player lists are still due.
    void PauseVorbei();
    // A step that ran beside the pause has ended: the work is done when none is due any more,
    // and the window closes when its pause is over too.
    void SchliessenWennFertig();
    // The connection test's database part on its own thread; its answer ends the work.
    void VerbindungstestStarten();
    // "Spielerliste synchronisieren": the central register read on its own thread (the same
    // holder as the connection test: a window runs one mode), the local register written here.
    void SpielerregisterStarten();
    // The program start's central database steps in the order later steps need: the connect,
    // then (when it succeeded) the register's changes and the users, both on one thread of
    // their own, with the local register's part read on this thread once the closing pause has
    // begun; then the player lists from the local register and the end of the work.
    void ProgrammstartVerbinden();
    // The thread that connects as soon as aDatenbank (the database host's check) has answered
    // "reachable", not after the other checks and the window's first paint; what it writes
    // reaches the window only after the check lines. It does nothing when the host does not
    // answer.
    void ProgrammstartVerbindungStarten(const std::shared_future<TErreichbarkeit>& aDatenbank);
    void ProgrammstartSpielerlisten();
    void ProgrammstartAbschliessen();
    // The window shows that it waits for the central database (busy cursor, running bar).
    void Wartet(bool aWartet);
    [[nodiscard]] std::array<TPruefung, 4> Pruefungen() const;

    std::unique_ptr<Ui::FormLadenProgrammstart> FUi;
    // Shared with the connection test's thread, which may outlive the window.
    std::shared_ptr<IProgrammstartDienste> FEigeneDienste;
    IProgrammstartDienste* FDienste;
    TTextUebersetzer FUebersetzer;
    QTimer* FTimer1;
    std::function<void()> FInDerPause;
    int FModus = -1;
    bool FAktiviert = false;
    bool FArbeitFertig = false;
    // The start's player lists are still read on their own thread; the pause is over.
    bool FSpielerlisteOffen = false;
    // The program start's central database steps are under way while the pause runs; their
    // answer is taken on this thread before the window may close.
    bool FZentralOffen = false;
    // The closing pause has begun (with the check lines, or at the end of the work).
    bool FPauseBegonnen = false;
    bool FPauseVorbei = false;
    // The central database's step under way (program start, connection test or register).
    TDatenbankAuftrag FVerbindungstest;
    // The program start's connecting thread waits here for the window's check lines and the
    // local register's part; set once that thread runs.
    struct TProgrammstartTor;
    std::shared_ptr<TProgrammstartTor> FTor;
    // The program start's check of the database host, which the connecting thread waits for.
    std::shared_future<TErreichbarkeit> FDatenbankPruefung;
};
