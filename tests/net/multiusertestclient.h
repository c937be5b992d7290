#pragma once

// A client of the multi-user link at the protocol level, on 127.0.0.1 or another loopback
// address (a PC of its own): its requests to the data
// owner run blocking on the calling thread; its listener runs on a thread of its own and answers
// the owner's pushes, recording every line and file in the order they came. It can also play a
// client that accepts a push and then says nothing, or one that refuses pushes.

#include <QBuffer>
#include <QHostAddress>
#include <QTcpSocket>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "net/multiuserlauscher.h"
#include "net/multiuserverbindung.h"

namespace multiusertest {

struct TEmpfangeneDatei {
    qint32 Block = 0;
    QString Name;
    QByteArray Inhalt;
};

class TTestClient
{
public:
    enum class TVerhalten {
        Normal,
        // Takes the connection and never sends its greeting.
        Schweigt,
        // Answers a push with a code other than the expected one.
        Abweisend,
    };

    explicit TTestClient(int aZeitlimitMs = 2000, QHostAddress aLokal = QHostAddress(QHostAddress::LocalHost))
        : FZeitlimitMs(aZeitlimitMs), FLokal(std::move(aLokal))
    {
        StarteLauscher();
    }
    ~TTestClient() { StoppeLauscher(); }

    [[nodiscard]] quint16 Port() const { return FPort; }
    [[nodiscard]] qint32 ClientID() const { return FClientID; }
    void SetClientID(qint32 aID) { FClientID = aID; }
    [[nodiscard]] qint32 Transaktionsnr() const { return FNr; }
    void SetVerhalten(TVerhalten aVerhalten) { FVerhalten = aVerhalten; }

    // The listener goes away: pushes find the port closed. The port is free again then, and the
    // system may give it to a client made later; the owner takes that one for this client
    // registering again (same address and port), so a test that wants a new entry makes its
    // clients while the listeners of the registered ones still run.
    void StoppeLauscher() { FLauscher.reset(); }
    // The listener (again on its first port); it serves one push at a time, on its own thread.
    void StarteLauscher()
    {
        FLauscher = std::make_unique<TMultiuserLauscher>(FLokal, FPort, [this](qintptr aHandle) {
            QTcpSocket socket;
            if (!socket.setSocketDescriptor(aHandle))
                return;
            socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            BedienePush(socket);
            socket.abort();
        });
        FPort = FLauscher->Starte().value_or(0);
    }

    [[nodiscard]] QStringList Zeilen() const
    {
        const std::lock_guard sperre(FSperre);
        return FZeilen;
    }
    [[nodiscard]] std::vector<TEmpfangeneDatei> Dateien() const
    {
        const std::lock_guard sperre(FSperre);
        return FDateien;
    }
    // Lines and files in the order they came ("Z:<line>", "D:<name>").
    [[nodiscard]] QStringList Verlauf() const
    {
        const std::lock_guard sperre(FSperre);
        return FVerlauf;
    }

    // ---- Requests to the owner at aServerPort -------------------------------------------------

    // Registration with the reported port aPort (this client's listener by default) and address
    // (its own by default).
    tl::expected<MultiuserHeader, QString> Registriere(quint16 aServerPort, int aPort = -1, QHostAddress aAdresse = {})
    {
        return Anfrage(aServerPort, [&](TMultiuserVerbindung& aV) -> tl::expected<MultiuserHeader, QString> {
            const TRegistrierungsdaten daten{(aAdresse.isNull() ? FLokal : aAdresse).toIPv4Address(), aPort < 0 ? FPort : aPort};
            auto antwort = aV.SchreibeHeader({-1, MuRegistrieren, -1})
                               .and_then([&] { return aV.Schreibe(KodiereRegistrierung(daten)); })
                               .and_then([&] { return aV.ErwarteHeader(MuRegistriert); });
            if (antwort) {
                FClientID = antwort->ClientID;
                FNr = antwort->Transaktionsnr;
            }
            return antwort;
        });
    }

    tl::expected<MultiuserHeader, QString> KeepAlive(quint16 aServerPort)
    {
        return Anfrage(aServerPort, [&](TMultiuserVerbindung& aV) {
            return aV.SchreibeHeader({FClientID, MuKeepAlive, FNr}).and_then([&] { return aV.ErwarteHeader(MuKeepAliveBeantwortet); });
        });
    }

    tl::expected<MultiuserHeader, QString> SendeAktion(quint16 aServerPort, const QString& aZeile)
    {
        return Anfrage(aServerPort, [&](TMultiuserVerbindung& aV) {
            return aV.SchreibeHeader({FClientID, MuClientAktion, FNr})
                .and_then([&] { return aV.ErwarteHeader(MuAktionSenden); })
                .and_then([&](const MultiuserHeader&) { return aV.SchreibeZeile(aZeile); })
                .and_then([&] { return aV.LeseHeader(); }); // 1020, or the refusal
        });
    }

    tl::expected<void, QString> Abmelden(quint16 aServerPort)
    {
        return Anfrage(aServerPort, [&](TMultiuserVerbindung& aV) { return aV.SchreibeHeader({FClientID, MuAbmelden, FNr}); });
    }

    // The state download: the blocks in order, ending at 2010.
    tl::expected<std::vector<TEmpfangeneDatei>, QString> LadeZustand(quint16 aServerPort)
    {
        using TErgebnis = tl::expected<std::vector<TEmpfangeneDatei>, QString>;
        return Anfrage(aServerPort, [&](TMultiuserVerbindung& aV) -> TErgebnis {
            auto bereit = aV.SchreibeHeader({FClientID, MuTurnierstatusAnfrage, FNr})
                              .and_then([&] { return aV.ErwarteHeader(MuDateienFolgen); })
                              .and_then([&](const MultiuserHeader& aH) {
                                  FNr = aH.Transaktionsnr;
                                  return aV.SchreibeHeader({FClientID, MuBereitFuerDateien, FNr});
                              });
            if (!bereit)
                return tl::make_unexpected(bereit.error());
            std::vector<TEmpfangeneDatei> dateien;
            while (true) {
                const auto header = aV.LeseHeader();
                if (!header)
                    return tl::make_unexpected(header.error());
                if (header->Code == MuDateienEnde)
                    return dateien;
                auto datei = LeseDateiblock(aV, header->Code);
                if (!datei)
                    return tl::make_unexpected(datei.error());
                dateien.push_back(*datei);
                if (auto quittung = aV.SchreibeHeader({FClientID, MuEmpfangen, FNr}); !quittung)
                    return tl::make_unexpected(quittung.error());
            }
        });
    }

    // Any request: connects from this client's address, reads the greeting, runs aSchritte, closes.
    template <class F>
    auto Anfrage(quint16 aServerPort, F aSchritte) -> decltype(aSchritte(std::declval<TMultiuserVerbindung&>()))
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(FLokal);
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), aServerPort);
        if (!socket->waitForConnected(FZeitlimitMs))
            return tl::make_unexpected(socket->errorString());
        TMultiuserVerbindung verbindung(*socket, FZeitlimitMs);
        if (auto gruss = verbindung.ErwarteHeader(MuBegruessung); !gruss)
            return tl::make_unexpected(gruss.error());
        auto ergebnis = aSchritte(verbindung);
        socket->disconnectFromHost();
        return ergebnis;
    }

private:
    static tl::expected<TEmpfangeneDatei, QString> LeseDateiblock(TMultiuserVerbindung& aV, qint32 aBlock)
    {
        const auto name = aV.LeseZeile();
        if (!name)
            return tl::make_unexpected(name.error());
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        if (const auto laenge = aV.LeseDatei(puffer); !laenge)
            return tl::make_unexpected(laenge.error());
        return TEmpfangeneDatei{aBlock, *name, puffer.data()};
    }

    // One push of the owner on the listener's thread.
    void BedienePush(QTcpSocket& aSocket)
    {
        if (FVerhalten == TVerhalten::Schweigt) {
            // Hold the connection until the owner gives up.
            aSocket.waitForDisconnected(4 * FZeitlimitMs);
            return;
        }
        TMultiuserVerbindung v(aSocket, FZeitlimitMs);
        if (!v.SchreibeHeader({FClientID, MuBegruessung, FNr}))
            return;
        const auto frage = v.LeseHeader();
        if (!frage)
            return;
        FNr = frage->Transaktionsnr;
        if (FVerhalten == TVerhalten::Abweisend) {
            (void)v.SchreibeHeader({FClientID, 9999, FNr});
            return;
        }
        if (frage->Code == MuServerAktion) {
            const auto zeile = v.SchreibeHeader({FClientID, MuAktionErwartet, FNr}).and_then([&] { return v.LeseZeile(); });
            if (!zeile)
                return;
            {
                const std::lock_guard sperre(FSperre);
                FZeilen.append(*zeile);
                FVerlauf.append(QStringLiteral("Z:") + *zeile);
            }
            (void)v.SchreibeHeader({FClientID, MuEmpfangen, FNr});
        } else if (frage->Code == MuDatei) {
            if (!v.SchreibeHeader({FClientID, MuDateiErwartet, FNr}))
                return;
            const auto datei = LeseDateiblock(v, MuDatei);
            if (!datei)
                return;
            {
                const std::lock_guard sperre(FSperre);
                FDateien.push_back(*datei);
                FVerlauf.append(QStringLiteral("D:") + datei->Name);
            }
            (void)v.SchreibeHeader({FClientID, MuEmpfangen, FNr});
        }
        aSocket.waitForDisconnected(FZeitlimitMs);
    }

    int FZeitlimitMs;
    QHostAddress FLokal;
    std::atomic<qint32> FClientID{-1};
    std::atomic<qint32> FNr{-1};
    std::atomic<TVerhalten> FVerhalten{TVerhalten::Normal};
    quint16 FPort = 0;
    mutable std::mutex FSperre;
    QStringList FZeilen;
    QStringList FVerlauf;
    std::vector<TEmpfangeneDatei> FDateien;
    std::unique_ptr<TMultiuserLauscher> FLauscher;
};

} // namespace multiusertest
