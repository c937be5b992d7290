#pragma once

// A client-side bound on every wait for the central database. libpq waits for an answer
// without end, and the server's statement time-out never fires when the server is gone or has
// gone silent on an open connection. The watchdog keeps one deadline per waiting statement on
// a thread of its own; a deadline that passes shuts the connection's socket down, so that the
// waiting call returns at once with a connection error.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

class TAnfrageWaechter
{
public:
    // The process-wide watchdog; its thread starts with the first deadline.
    static TAnfrageWaechter& Instanz();

    ~TAnfrageWaechter();
    TAnfrageWaechter(const TAnfrageWaechter&) = delete;
    TAnfrageWaechter& operator=(const TAnfrageWaechter&) = delete;

    // Watches aSocket for aMs milliseconds; returns the deadline's mark (0: nothing watched, for
    // a socket below 0).
    [[nodiscard]] std::uint64_t Scharf(int aSocket, int aMs);
    // Ends the watch of aMarke; true when its deadline had passed and the socket was shut.
    bool Entschaerfen(std::uint64_t aMarke);
    // Deadlines that passed since the start (tests).
    [[nodiscard]] int AnzahlAbgelaufen() const;

private:
    TAnfrageWaechter() = default;
    void Laufen();

    struct TFrist
    {
        int Socket;
        std::chrono::steady_clock::time_point Ende;
        bool Abgelaufen = false;
    };

    mutable std::mutex FSperre;
    std::condition_variable FWecker;
    std::map<std::uint64_t, TFrist> FFristen;
    // When the thread wakes next by itself (max while it waits for a first deadline): only a
    // deadline before it needs a wake-up, so a statement that ends in time costs no thread switch.
    std::chrono::steady_clock::time_point FWeckzeit = std::chrono::steady_clock::time_point::max();
    std::uint64_t FNaechsteMarke = 1;
    int FAbgelaufen = 0;
    bool FEnde = false;
    std::thread FThread;
};
