#pragma once

// What a discipline's control panel shows, as data: the controls it is built from (kind, place,
// first caption, first state) and, for each of its eight phases, what the phase changes on
// them, for the data owner and for a multi-user client. The panel applies these tables; the
// counters that depend on the discipline's numbers come from the small functions below.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class TSteuerArt { Panel, Label, Button, CheckBox, Edit, UpDown, Zeit };
// The panel a control sits on: the roll-out itself, before start, running, finished.
enum class TPanelOrt { RollOut, VorStart, Vorrunde, Beendet };

struct TSteuerelementVorlage {
    const char* Name;
    TSteuerArt Art;
    TPanelOrt Panel;
    QRect Lage;
    // Catalogue key of the first caption ("IDS_..." of the translation module, others of the
    // panel's own context), or nullptr; then Text.
    const char* TextID;
    const char* Text;
    bool Sichtbar;
    bool Aktiv;
    bool Fett;
    bool Rechts;
};

// Every control of the panel in the order it is created.
[[nodiscard]] const std::vector<TSteuerelementVorlage>& SteuerelementVorlagen();
[[nodiscard]] const TSteuerelementVorlage* SteuerelementVorlage(const QString& aName);

enum class TPhase { VorStart, DYPGelost, Laeuft, GruppenLaeuft, MonsterDYPLaeuft, VorKORunde, KORundeLaeuft, Beendet };

// Everything besides the phase that decides the panel's picture.
struct TPhasenLage {
    TPhase Phase = TPhase::VorStart;
    bool Client = false;
    bool DYP = false;
    bool MultiTable = false;
    bool Kategorie5 = false;
    bool AmateurKO = false;
    bool RookieKO = false;
    // The first information screen is visible.
    bool InfoSichtbar = false;
    // The new-round button of the Swiss phase is shown.
    bool NeueRundeSichtbar = false;
};

// How a control's enabled state is decided; the conditions are read from the discipline.
enum class TAktiv {
    Unveraendert,
    Ja,
    Nein,
    // At least two teams and a table for the preliminaries.
    Startbar,
    // The draw-your-partner draw: an even number of players, at least two.
    Losbar,
    // At least two teams (the knock-out rounds after the preliminaries).
    EndrundeStartbar,
    // Mirrors of the discipline's own flags.
    FlagNeueRunde,
    FlagVorrundenBeenden,
    FlagBeenden,
};

struct TElementZustand {
    const char* Name;
    std::optional<bool> Sichtbar;
    std::optional<QPoint> Pos;
    std::optional<int> Breite;
    const char* TextID = nullptr;
    TAktiv Aktiv = TAktiv::Unveraendert;
};

enum class TTitelArt {
    // Long name for a multitable preliminary (category 5), else the short name; then the text.
    Name,
    Kurzname,
    Fest,
};

// The start button's command.
enum class TStartBefehl { Unveraendert, Starten, Losen, MonsterDYPStarten };

struct TPhasenBild {
    TTitelArt TitelArt = TTitelArt::Name;
    const char* TitelID = nullptr;
    // The expanded height, title button included.
    int Hoehe = 150;
    std::vector<TElementZustand> Elemente;
    // The planned/maximum rounds edits become read-only text (client).
    bool EditsNurLesen = false;
    TStartBefehl Start = TStartBefehl::Unveraendert;
};

[[nodiscard]] TPhasenBild Phasenbild(const TPhasenLage& aLage);

// Before-start counters. A hint reads "(", its parts joined by blanks, ")".
[[nodiscard]] QString Hinweis(const QStringList& aTeile);
struct TVorStartZahlen {
    int TischeHinweis = 0;
    int Rundenanzahl = 0;
    int RundenHinweis = 0;
    bool Startbar = false;
};
// aTeams registrations (players for the draw-your-partner discipline before its draw),
// aTischeZugeordnet tables usable for its preliminaries, aTischeGesamt tables of the tournament.
[[nodiscard]] TVorStartZahlen VorStartZahlen(int aTeams, int aTischeZugeordnet, int aTischeGesamt, bool aDYPVorLosen,
                                             bool aMonsterDYP);

// The maximum of Swiss rounds a typed value aWunsch becomes: at most teams - 1 (teams when odd),
// at least the rounds that exist (aVorrunden, plus one when the next round already holds matches).
[[nodiscard]] int BegrenzeMaxRunden(int aWunsch, int aTeams, int aVorrunden, bool aNaechsteMitSpielen);
// The largest number of Swiss rounds the up-down offers: teams + (teams mod 2) - 1.
[[nodiscard]] int MaxRundenObergrenze(int aTeams);
