#pragma once

// One moment in a round's statistics: a match took a table (Start) or freed one.

#include <QDateTime>

class TSpielStart
{
public:
    TSpielStart() = default;
    TSpielStart(const QDateTime& aZeitpunkt, bool aStart) : FZeitpunkt(aZeitpunkt), FStart(aStart) {}

    const QDateTime& Zeitpunkt() const { return FZeitpunkt; }
    void SetZeitpunkt(const QDateTime& aValue) { FZeitpunkt = aValue; }
    bool Start() const { return FStart; }
    void SetStart(bool aValue) { FStart = aValue; }

private:
    QDateTime FZeitpunkt;
    bool FStart = false;
};
