#pragma once

// The process-wide data hub: the running tournament, the settings, transaction numbers and
// the references to the user interface's ports. A reference-counted singleton: every Create
// returns the one instance and counts a reference, the last Free destroys it; everyone else
// reaches it through Daten(). User-interface thread only, except where a member says otherwise.

#include <atomic>
#include <memory>

class IErgebnisPort;
class IHauptfensterPort;
class IRueckfragePort;
class TEinstellungen;
class TTurnier;

class TDaten
{
public:
    TDaten(const TDaten&) = delete;
    TDaten& operator=(const TDaten&) = delete;
    ~TDaten();

    // The one instance (built on the first call); counts one reference.
    static TDaten* Create();
    // Releases one reference; the last one destroys the instance (with its tournament).
    void Free();
    // Number of references not yet released (0 while no instance exists).
    [[nodiscard]] static int Referenzzaehler();

    // The current tournament; nullptr until one is created or loaded. Owned.
    [[nodiscard]] TTurnier* Turnier() const { return FTurnier.get(); }
    void SetTurnier(std::unique_ptr<TTurnier> aTurnier);

    [[nodiscard]] TEinstellungen& Einstellungen() const { return *FEinstellungen; }

    // Transaction numbers: consecutive from 1 in every run. GetTransaktionsnummer hands out the
    // next one and makes it current; SetTransaktionsnummer(n) makes n current and n + 1 next.
    [[nodiscard]] int GetTransaktionsnummer();
    void SetTransaktionsnummer(int aNr);
    // The number handed out last (0 before the first); status lines carry it as "DBT<n>".
    [[nodiscard]] int AktuelleTransaktionsnummer() const { return FAktuelleTransaktionsnummer; }
    [[nodiscard]] int NaechsteTransaktionsnummer() const { return FNaechsteTransaktionsnummer; }

    // The user interface's ports; nullptr while none is attached (not owned).
    [[nodiscard]] IHauptfensterPort* Hauptfenster() const { return FHauptfenster; }
    void SetHauptfenster(IHauptfensterPort* aValue) { FHauptfenster = aValue; }
    [[nodiscard]] IRueckfragePort* Rueckfrage() const { return FRueckfrage; }
    void SetRueckfrage(IRueckfragePort* aValue) { FRueckfrage = aValue; }
    [[nodiscard]] IErgebnisPort* ErgebnisDialoge() const { return FErgebnisDialoge; }
    void SetErgebnisDialoge(IErgebnisPort* aValue) { FErgebnisDialoge = aValue; }

private:
    TDaten();

    std::unique_ptr<TEinstellungen> FEinstellungen;
    std::unique_ptr<TTurnier> FTurnier;
    int FNaechsteTransaktionsnummer = 1;
    int FAktuelleTransaktionsnummer = 0;
    IHauptfensterPort* FHauptfenster = nullptr;
    IRueckfragePort* FRueckfrage = nullptr;
    IErgebnisPort* FErgebnisDialoge = nullptr;
};

// The one data hub, nullptr before the first Create and after the last Free.
[[nodiscard]] TDaten* Daten();

// The id counters, saved with the tournament file. Atomic because the file writers read them
// on worker threads; changed on the user-interface thread only.
// Next team id; 0 is never handed out (see TTeam::NewTeamID).
[[nodiscard]] std::atomic<int>& IDCounter_Teams();
// Next match id; 0 in a new process.
[[nodiscard]] std::atomic<int>& IDCounter_Spiele();
// Next table id.
[[nodiscard]] std::atomic<int>& IDCounter_Tische();
// Next preliminary-round id.
[[nodiscard]] std::atomic<int>& IDCounter_Vorrunden();
