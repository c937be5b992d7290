#pragma once

// The scheduler of one discipline as the match flow sees it: after a match ends, is put back
// or unblocked, or a team or table becomes free again, the flow asks the discipline to give
// free tables to waiting matches. The discipline implements it and registers itself with the
// match controller (TTurnierController::SetSpielStarter) under its slot.

#include <QString>

class ISpielStarter
{
public:
    virtual ~ISpielStarter() = default;

    // Checks the end of the round and starts waiting matches on free tables; aAktionstext only
    // accompanies the request; with aCheckOtherDiszi the other disciplines get their turn too.
    virtual void StarteSpiele(const QString& aAktionstext, bool aCheckOtherDiszi) = 0;
};
