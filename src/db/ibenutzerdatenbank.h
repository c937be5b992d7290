#pragma once

// The user accounts of the central database. Passwords go to the server only when a user is
// created; the server keeps them as salted hashes and no list ever brings them back.

#include <QtGlobal>

#include <memory>
#include <vector>

class TBenutzer;

class IBenutzerDatenbank
{
public:
    virtual ~IBenutzerDatenbank() = default;

    // Every user in id order, without the password; the users read before a failure.
    [[nodiscard]] virtual std::vector<std::unique_ptr<TBenutzer>> LadeBenutzerliste() = 0;
    // Creates the user; its new id (also stored in the user), or -1 when none was created.
    virtual qint64 ErstelleBenutzer(TBenutzer& aBenutzer) = 0;
};
