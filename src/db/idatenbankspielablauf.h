#pragma once

// The life of a match on the central database: started, called, finished, put back, blocked,
// restarted. Each operation answers whether the server accepted it and sets Gespeichert.

class TDatenbankAktion;

class IDatenbankSpielablauf
{
public:
    virtual ~IDatenbankSpielablauf() = default;

    virtual bool SpielStarten(TDatenbankAktion& aAktion) = 0;        // 113
    virtual bool SpielAufrufen(TDatenbankAktion& aAktion) = 0;       // 114
    virtual bool SpielBeenden(TDatenbankAktion& aAktion) = 0;        // 115
    virtual bool KOSpielBeenden(TDatenbankAktion& aAktion) = 0;      // 123
    virtual bool MDYPSpielBeenden(TDatenbankAktion& aAktion) = 0;    // 128
    virtual bool SpielZurueckstellen(TDatenbankAktion& aAktion) = 0; // 117
    virtual bool FreilosspielBeenden(TDatenbankAktion& aAktion) = 0; // 118
    virtual bool SpielSperren(TDatenbankAktion& aAktion) = 0;        // 119
    virtual bool SpielNeuStarten(TDatenbankAktion& aAktion) = 0;     // 143
};
