#pragma once

// Whether a host answers: one TCP connect to a port of it, bounded by a time-out. A connect needs
// no special rights (an ICMP echo does, and is often filtered), and a connect to the port a
// service listens on is what that service needs. Blocking; any thread.

#include <QString>

struct TErreichbarkeit {
    bool Erreichbar = false;
    // Time until the connection stood (or until the attempt failed), in whole milliseconds.
    int Millisekunden = 0;
};

// Connects to aHost:aPort and closes again; reachable exactly when the connection stood within
// aWarteMs. A host name is resolved within the same bound.
[[nodiscard]] TErreichbarkeit PruefeErreichbarkeit(const QString& aHost, int aPort, int aWarteMs);
