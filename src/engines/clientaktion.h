#pragma once

// A line a client PC sent to the data owner. The owner applies it only when the director could
// have made the same entry here: the line is checked against the tournament as it stands, its
// times are this PC's clock, and a refused line changes, journals and sends nothing.

#include <QDateTime>
#include <QString>

#include <tl/expected.hpp>

class TStatuszeile;

// Empty when aZeile (a client's match or re-call line) is valid for the running tournament now;
// otherwise why it is not.
[[nodiscard]] QString ClientZeileUngueltig(const TStatuszeile& aZeile);

// The line with its own time and the times of its fields replaced by aJetzt.
[[nodiscard]] TStatuszeile MitEigenerZeit(const TStatuszeile& aZeile, const QDateTime& aJetzt);

// Checks a client's line against the tournament as it stands; empty when it is taken, otherwise
// why not (logged with aWer, the client).
[[nodiscard]] QString ClientAktionPruefen(const QString& aZeile, const QString& aWer);

// Checks, stamps and replays a client's line (aWer names the client for the log). An error says
// why the line was refused; nothing of a refused line is applied.
tl::expected<void, QString> ClientAktionAusfuehren(const QString& aZeile, const QString& aWer,
                                                   const QDateTime& aJetzt = QDateTime::currentDateTime());

// Replays a line the data owner pushed to this client; a match it finishes remembers the data
// owner as the PC its result came from.
tl::expected<void, QString> ServerAktionAusfuehren(const QString& aZeile);
