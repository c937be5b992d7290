#pragma once

// The wire format of the multi-user link, without any socket: the 12-byte header of three
// little-endian 32-bit integers, the registration data, text lines ended by CR LF, and file
// blocks (a name line, the byte count as a big-endian 32-bit integer, the bytes). Lines and names
// travel as UTF-8, so a line of plain ASCII is byte for byte what older programs sent. File
// names use "\" as folder separator on the wire and "/" on disk here.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include <tl/expected.hpp>

// The codes of the header (MultiuserCode).
enum MultiuserCode : qint32 {
    MuRegistrieren = 1000,
    MuRegistrierungsdaten = 1001,
    MuTurnierstatusAnfrage = 1002,
    MuClientAktion = 1003,
    MuServerAktion = 1004,
    MuDatei = 1005,
    MuBereitFuerDateien = 1010,
    MuEmpfangen = 1020,
    MuKeepAlive = 1090,
    MuAbmelden = 1099,
    MuBegruessung = 2000,
    MuRegistriert = 2001,
    MuDateienFolgen = 2002,
    MuAktionSenden = 2003,
    MuAktionErwartet = 2004,
    MuDateiErwartet = 2005,
    MuDateienEnde = 2010,
    MuBlockTurnierdatei = 2020,
    MuBlockDisziplin = 2022,
    MuBlockTische = 2024,
    MuBlockStatusdatei = 2026,
    MuKeepAliveBeantwortet = 2090,
    // The answer to a client line the data owner refused (in place of 1020).
    MuAktionAbgewiesen = 2099,
};

struct MultiuserHeader {
    qint32 ClientID = -1;
    qint32 Code = 0;
    qint32 Transaktionsnr = -1;

    friend bool operator==(const MultiuserHeader&, const MultiuserHeader&) = default;
};

inline constexpr qsizetype MultiuserHeaderGroesse = 12;
inline constexpr qsizetype RegistrierungsdatenGroesse = 24;
// Largest file either side takes; a longer announced length ends the exchange.
inline constexpr qint64 MultiuserMaxDateigroesse = qint64{64} * 1024 * 1024;
// Longest text line either side takes (an action line is far shorter).
inline constexpr qsizetype MultiuserMaxZeilenlaenge = 1024 * 1024;

[[nodiscard]] QByteArray KodiereHeader(const MultiuserHeader& aHeader);
// The header in the first 12 bytes; nullopt when fewer arrived.
[[nodiscard]] std::optional<MultiuserHeader> DekodiereHeader(QByteArrayView aDaten);

// What a client reports at its registration: its IPv4 address (first octet in the highest byte,
// as QHostAddress::toIPv4Address gives it) and its listening port.
struct TRegistrierungsdaten {
    quint32 Adresse = 0;
    qint32 Port = 0;
};
// The 24 bytes behind the header {-1, 1000, -1}: 1001, the four octets each widened to 32 bits,
// the port.
[[nodiscard]] QByteArray KodiereRegistrierung(const TRegistrierungsdaten& aDaten);
// The receiver does not check the first integer. An octet outside 0..255 makes the data unreadable.
[[nodiscard]] tl::expected<TRegistrierungsdaten, QString> DekodiereRegistrierung(QByteArrayView aDaten);
// "a.b.c.d".
[[nodiscard]] QString AdressText(quint32 aAdresse);

// A text line on the wire: UTF-8 and CR LF; a line break inside the text becomes a blank, so a
// line stays one line.
[[nodiscard]] QByteArray KodiereZeile(const QString& aText);
// The text of a received line (with or without its CR LF).
[[nodiscard]] QString DekodiereZeile(QByteArrayView aZeile);

// The 4-byte length in front of a file's bytes.
[[nodiscard]] QByteArray KodiereLaenge(qint32 aLaenge);
// A received length; negative lengths and lengths above aMax are refused.
[[nodiscard]] tl::expected<qint64, QString> DekodiereLaenge(QByteArrayView aDaten,
                                                            qint64 aMax = MultiuserMaxDateigroesse);

// A file block: the name line, the length and the bytes (aName with the program's "/").
[[nodiscard]] QByteArray KodiereDateiblock(const QString& aName, const QByteArray& aInhalt);

// A name as it travels ("/" becomes "\") and as it is written here ("\" becomes "/").
[[nodiscard]] QString NameAufDraht(const QString& aName);
[[nodiscard]] QString NameVonDraht(const QString& aName);
// A received name as a path below the receiving folder: relative, at most one folder level,
// no "." or ".." part, no drive; nullopt for anything else.
[[nodiscard]] std::optional<QString> SichererDateiname(const QString& aDrahtname);

// The fields of a RemoteAktion ("<time>###<discipline>###<type>###DBT<n>###..."): a client may
// send only match events of its panels (types 1 to 6, 40, 41) marked "DBT0", with a SpielID, a
// winner of 0 to 2 and a re-call of team 1 or 2 numbered 1 to 6. An empty result accepts the
// line; otherwise it says why not.
[[nodiscard]] QString PruefeClientAktion(const QString& aZeile);
