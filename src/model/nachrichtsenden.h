#pragma once

// The message endpoint the status worker forwards journal lines to: one text per connection to
// a receiver that greets with one line and answers the text with "OK".

#include <QString>

// Where the texts go (TDaten's DestIP and DestPORT) and how long each step may take.
struct TNachrichtZiel {
    QString Host = QStringLiteral("127.0.0.1");
    int Port = 5000;
    int WarteMs = 3000;
};

// Connects to aZiel, reads the greeting line, writes aNachricht as one line (UTF-8, CR LF) and
// reads the answer line; true when it is "OK". Every step is bounded by aZiel.WarteMs; a failure
// is logged at error level and gives false. Blocking: for worker threads. Any thread.
[[nodiscard]] bool NachrichtSenden(const TNachrichtZiel& aZiel, const QString& aNachricht);
