#pragma once

// Where the multi-user link listens: the data owner on port 1406 of every local IPv4 address,
// each client on port 1407. The program never moves them; tests set other ports (and the
// loopback address) so that parallel runs do not collide, as they set the program folder.

#include <QHostAddress>

inline constexpr quint16 MultiuserStandardServerPort = 1406;
inline constexpr quint16 MultiuserStandardClientPort = 1407;

struct TMultiuserAdressen {
    // The address both sides listen on (every local IPv4 address by default).
    QHostAddress Lauschadresse = QHostAddress(QHostAddress::AnyIPv4);
    // The data owner's port; 0 lets the system choose (tests read the chosen one back).
    quint16 ServerPort = MultiuserStandardServerPort;
    // The port a client listens on and reports at its registration.
    quint16 ClientPort = MultiuserStandardClientPort;
    // A client's tick in ms: it registers, sends what waits and keeps the link alive at this
    // interval (tests of a restarting owner shorten it).
    int ClientTaktMs = 30000;
};

// The addresses in force; any thread.
[[nodiscard]] TMultiuserAdressen MultiuserAdressen();
// Sets them (tests); the defaults again with a default-constructed value.
void SetzeMultiuserAdressen(const TMultiuserAdressen& aAdressen);
