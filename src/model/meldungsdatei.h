#pragma once

// The registration lists exported by the outside registration platform: one registered player
// (singles list) or pair (doubles list) per line, named by national player number. Read with
// the player files' text handling (byte-order mark or Windows-1252, an optional "sep=" line).

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// One data line: its line number in the file (from 1) and the player number(s).
struct TMeldungszeile {
    int Zeile = 0;
    QString Nummer1;
    QString Nummer2;
};

// Where and why reading stopped.
struct TMeldungsFehler {
    int Zeile = 0;
    QString Text;
};

// The lines read, and the fault that ended the reading early (the lines before it stay).
struct TMeldungsdatei {
    std::vector<TMeldungszeile> Zeilen;
    std::optional<TMeldungsFehler> Fehler;
};

// Reads a list. aDoppel: a doubles list ("spielernr1"/"playernr1" and "spielernr2"/"playernr2"),
// else a singles list ("spielernr"/"playernr"). A header without the number column(s), or a
// line too short for them (an empty line included), ends the reading at that line.
[[nodiscard]] TMeldungsdatei LeseMeldungsdatei(const QByteArray& aInhalt, bool aDoppel);
