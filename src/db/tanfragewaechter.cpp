#include "db/tanfragewaechter.h"

#include <sys/socket.h>

#include "utility/nxlogschreiber.h"

TAnfrageWaechter& TAnfrageWaechter::Instanz()
{
    // Never destroyed: a connection closed while the program's statics go (the connection
    // module's own) may still ask for a bound; the waiting thread ends with the process.
    static TAnfrageWaechter* waechter = new TAnfrageWaechter;
    return *waechter;
}

TAnfrageWaechter::~TAnfrageWaechter()
{
    {
        std::lock_guard lock(FSperre);
        FEnde = true;
    }
    FWecker.notify_all();
    if (FThread.joinable())
        FThread.join();
}

std::uint64_t TAnfrageWaechter::Scharf(int aSocket, int aMs)
{
    if (aSocket < 0)
        return 0;
    std::uint64_t marke = 0;
    bool wecken = false;
    {
        std::lock_guard lock(FSperre);
        if (!FThread.joinable())
            FThread = std::thread([this] { Laufen(); });
        marke = FNaechsteMarke++;
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(aMs);
        FFristen.emplace(marke, TFrist{aSocket, ende});
        wecken = ende < FWeckzeit;
    }
    if (wecken)
        FWecker.notify_all();
    return marke;
}

bool TAnfrageWaechter::Entschaerfen(std::uint64_t aMarke)
{
    if (aMarke == 0)
        return false;
    std::lock_guard lock(FSperre);
    const auto eintrag = FFristen.find(aMarke);
    if (eintrag == FFristen.end())
        return false;
    const bool abgelaufen = eintrag->second.Abgelaufen;
    FFristen.erase(eintrag);
    return abgelaufen;
}

int TAnfrageWaechter::AnzahlAbgelaufen() const
{
    std::lock_guard lock(FSperre);
    return FAbgelaufen;
}

void TAnfrageWaechter::Laufen()
{
    NxLogAbsturzStapel();
    std::unique_lock lock(FSperre);
    while (!FEnde) {
        auto naechste = std::chrono::steady_clock::time_point::max();
        const auto jetzt = std::chrono::steady_clock::now();
        for (auto& [marke, frist] : FFristen) {
            if (frist.Abgelaufen)
                continue;
            if (frist.Ende <= jetzt) {
                // Under the lock: the watch cannot end meanwhile, so the socket still belongs to
                // the connection that waits on it. The waiting call sees the connection end.
                frist.Abgelaufen = true;
                ++FAbgelaufen;
                ::shutdown(frist.Socket, SHUT_RDWR);
            } else if (frist.Ende < naechste) {
                naechste = frist.Ende;
            }
        }
        // A deadline ended meanwhile is simply gone when the thread wakes for it; a later one
        // is looked at then.
        FWeckzeit = naechste;
        if (naechste == std::chrono::steady_clock::time_point::max())
            FWecker.wait(lock);
        else
            FWecker.wait_until(lock, naechste);
    }
}
