#pragma once

// Team registrations and the phase changes of disciplines on the central database: one stored
// function per operation; Gespeichert and a new id go into the action only.

class TDatenbankAktion;

class IDatenbankTeamStart
{
public:
    virtual ~IDatenbankTeamStart() = default;

    // 104: the team's new database id into Int_Param[0]. (The core's IDatenbankTeams has a
    // variant for the user-interface thread that also stores the id into the team.)
    virtual bool TeamAnmelden(TDatenbankAktion& aAktion) = 0;
    // 105.
    virtual bool TeamEntfernen(TDatenbankAktion& aAktion) = 0;
    // 130.
    virtual bool UpdateTeam(TDatenbankAktion& aAktion) = 0;
    // 106.
    virtual bool StarteVorrundeSchweizerSystem(TDatenbankAktion& aAktion) = 0;
    // 107.
    virtual bool StarteVorrundeGruppe(TDatenbankAktion& aAktion) = 0;
    // 108.
    virtual bool StarteVorrundeMonsterDYP(TDatenbankAktion& aAktion) = 0;
    // 109.
    virtual bool StarteDisziplinSingleKO(TDatenbankAktion& aAktion) = 0;
    // 110.
    virtual bool StarteDisziplinDoppelKO(TDatenbankAktion& aAktion) = 0;
    // 134.
    virtual bool BeendeDisziplin(TDatenbankAktion& aAktion) = 0;
};
