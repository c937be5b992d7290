#pragma once

// A loopback relay between a client and the data owner for the exchanges the client starts.
// Armed, it passes the next action line on to the owner but keeps the owner's answers to it from
// the client: the owner has taken the line, the client does not know. Told to hold the next state
// download, it keeps that request from the owner (or the owner's answers from the client) until
// it is let go: the download then runs around whatever the owner does meanwhile.

#include <QtEndian>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/multiuserprotokoll.h"

namespace mehrplatz {

class TRelais
{
public:
    // Listens on aPort and relays each connection to the owner's aZiel.
    TRelais(quint16 aPort, quint16 aZiel) : FZiel(aZiel)
    {
        FLauscher = ::socket(AF_INET, SOCK_STREAM, 0);
        const int ja = 1;
        ::setsockopt(FLauscher, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
        const sockaddr_in adresse = Adresse(aPort);
        if (::bind(FLauscher, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0 && ::listen(FLauscher, 16) == 0)
            FPort = aPort;
        FAnnehmen = std::thread([this] { Annehmen(); });
    }
    ~TRelais()
    {
        FStop = true;
        FAnnehmen.join();
        const std::lock_guard sperre(FSperre);
        for (std::thread& t : FVerbindungen)
            t.join();
        ::close(FLauscher);
    }
    TRelais(const TRelais&) = delete;
    TRelais& operator=(const TRelais&) = delete;

    [[nodiscard]] quint16 Port() const { return FPort; }
    void Scharf() { FScharf = true; }
    // The next state download waits: its request (aAnfrage) or the owner's answers.
    void HalteDownload(bool aAnfrage)
    {
        FHalteAnfrage = aAnfrage;
        FDownloadHalten = true;
    }
    // Whether the held download's request has come.
    [[nodiscard]] bool DownloadGehalten() const { return FDownloadGehalten; }
    void DownloadFreigeben() { FDownloadHalten = false; }
    // Whether an action line went on while its answers were kept back.
    [[nodiscard]] bool Gehalten() const { return FGehalten; }

private:
    static sockaddr_in Adresse(quint16 aPort)
    {
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_port = htons(aPort);
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return adresse;
    }

    void Annehmen()
    {
        while (!FStop) {
            pollfd warten{FLauscher, POLLIN, 0};
            if (::poll(&warten, 1, 50) <= 0)
                continue;
            const int client = ::accept(FLauscher, nullptr, nullptr);
            if (client < 0)
                continue;
            const std::lock_guard sperre(FSperre);
            FVerbindungen.emplace_back([this, client] { Weiterleiten(client); });
        }
    }

    void Weiterleiten(int aClient)
    {
        const int besitzer = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in ziel = Adresse(FZiel);
        if (::connect(besitzer, reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel) != 0) {
            ::close(besitzer);
            ::close(aClient);
            return;
        }
        QByteArray vomClient;
        bool halten = false;
        // This connection is the held download: what waits for each side meanwhile.
        bool download = false;
        QByteArray zumBesitzer;
        QByteArray zumClient;
        char puffer[65536];
        while (!FStop) {
            if (download && !FDownloadHalten) {
                download = false;
                (void)::write(besitzer, zumBesitzer.constData(), static_cast<size_t>(zumBesitzer.size()));
                (void)::write(aClient, zumClient.constData(), static_cast<size_t>(zumClient.size()));
            }
            pollfd beide[2] = {{aClient, POLLIN, 0}, {besitzer, POLLIN, 0}};
            if (::poll(beide, 2, 10) <= 0)
                continue;
            if (beide[0].revents) {
                const ssize_t n = ::read(aClient, puffer, sizeof puffer);
                if (n <= 0)
                    break;
                vomClient.append(puffer, n);
                if (const auto header = DekodiereHeader(vomClient); !download && header
                    && header->Code == MuTurnierstatusAnfrage && FDownloadHalten && !FDownloadGehalten.exchange(true))
                    download = true;
                if (download && FHalteAnfrage) {
                    zumBesitzer.append(puffer, n);
                    continue;
                }
                (void)::write(besitzer, puffer, static_cast<size_t>(n));
                // The client's request header, then its action line: armed, the owner's answers
                // from here on stay here.
                const auto header = DekodiereHeader(vomClient);
                if (!halten && header && header->Code == MuClientAktion && vomClient.indexOf("\r\n", MultiuserHeaderGroesse) >= 0
                    && FScharf.exchange(false)) {
                    halten = true;
                    FGehalten = true;
                }
            }
            if (beide[1].revents) {
                const ssize_t n = ::read(besitzer, puffer, sizeof puffer);
                if (n <= 0)
                    break;
                if (download && !FHalteAnfrage)
                    zumClient.append(puffer, n);
                else if (!halten)
                    (void)::write(aClient, puffer, static_cast<size_t>(n));
            }
        }
        ::close(besitzer);
        ::close(aClient);
    }

    quint16 FZiel;
    quint16 FPort = 0;
    int FLauscher = -1;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FScharf{false};
    std::atomic<bool> FGehalten{false};
    std::atomic<bool> FDownloadHalten{false};
    std::atomic<bool> FHalteAnfrage{false};
    std::atomic<bool> FDownloadGehalten{false};
    std::mutex FSperre;
    std::vector<std::thread> FVerbindungen;
    std::thread FAnnehmen;
};

} // namespace mehrplatz
