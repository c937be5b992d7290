#pragma once

// Ends of preliminaries, knock-out rounds, final placings and further changes on the central
// database, and taking over a temporary player into the central register. (The loading of the
// pre-registered teams is the core's IDatenbankTeams.)

class TDatenbankAktion;
class TSpieler;

class IDatenbankKORunden
{
public:
    virtual ~IDatenbankKORunden() = default;

    virtual bool VorrundeBeenden(TDatenbankAktion& aAktion) = 0;               // 120
    virtual bool GemeinsameVorrundeBeenden(TDatenbankAktion& aAktion) = 0;     // 121
    // 122: the knock-out round's new database id into Int_Param[0].
    virtual bool ErstelleKORunde(TDatenbankAktion& aAktion) = 0;
    virtual bool EndplatzierungenAktualisieren(TDatenbankAktion& aAktion) = 0; // 124
    virtual bool ErgebnisAendern(TDatenbankAktion& aAktion) = 0;               // 125
    virtual bool FreilosteamErsetzen(TDatenbankAktion& aAktion) = 0;           // 126
    virtual bool DYPGelost(TDatenbankAktion& aAktion) = 0;                     // 132
    virtual bool MultitableVorrundenBeenden(TDatenbankAktion& aAktion) = 0;    // 137
    virtual bool DisziplinAusblenden(TDatenbankAktion& aAktion) = 0;           // 144

    // Makes a temporary player a player of the central register: true when the server gave
    // him another id, which then replaces his id (the old one is kept in TemporaerIDs).
    virtual bool TempSpielerUebernehmen(TSpieler& aSpieler) = 0;
};
