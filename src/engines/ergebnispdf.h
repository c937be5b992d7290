#pragma once

// The printable result lists (preliminary standings, a bracket's placings, final placings):
// A4 portrait pages with the tournament's name, the list's title, column heads, the date and
// the page number on every page, and one row per team. The rows are gathered by the caller on
// the thread that owns the tournament; this only draws them into a PDF document in memory.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include <vector>

// A further column: its head and the x position (mm) its texts are centred on.
struct TErgebnisPDFSpalte {
    QString Kopf;
    double X = 0;
};

// One row: the placing text (centred on the placing column), the name, the further columns.
struct TErgebnisPDFZeile {
    QString Platz;
    QString Name;
    QStringList Werte;
};

struct TErgebnisPDFListe {
    QString Turniername;
    QString Titel;
    // The tournament's start as "dd.mm.yyyy".
    QString Datum;
    std::vector<TErgebnisPDFSpalte> Spalten;
    std::vector<TErgebnisPDFZeile> Zeilen;
};

// Layout in millimetres from the top left corner of the page.
namespace ErgebnisPDF {
inline constexpr double ErsteZeile = 50;
inline constexpr double Zeilenabstand = 7;
// A new page begins when the next row would lie below this height.
inline constexpr double LetzteZeileBis = 270;
} // namespace ErgebnisPDF

// The whole document. Needs a QGuiApplication (fonts); without one it fails with a message.
[[nodiscard]] tl::expected<QByteArray, QString> ErstelleErgebnisPDF(const TErgebnisPDFListe& aListe);
