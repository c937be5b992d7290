#pragma once

// Objects that get a row in the central database: the database layer stores the new row id
// through SetDBID (on the user-interface thread, as a queued call from its worker).

#include <QtGlobal>

class IDatenbank64
{
public:
    virtual ~IDatenbank64() = default;

    // The object's own id in the tournament, widened to 64 bits.
    [[nodiscard]] virtual qint64 GetID() const = 0;
    [[nodiscard]] virtual qint64 GetDBID() const = 0;
    virtual void SetDBID(qint64 aValue) = 0;
};
