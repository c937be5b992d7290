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
// Width of the page; left-aligned texts (names, titles) end this far from its right edge at
// the latest, centred columns keep half of it.
inline constexpr double Seitenbreite = 210;
inline constexpr double RandRechts = 10;
// Space kept free between two neighbouring columns.
inline constexpr double Spaltenabstand = 1;
} // namespace ErgebnisPDF

// The whole document. A text that does not fit its column (or, for the header lines, the page
// width) is shortened with "…", measured with the font's metrics. Needs a QGuiApplication (fonts); without one it fails with a message.
[[nodiscard]] tl::expected<QByteArray, QString> ErstelleErgebnisPDF(const TErgebnisPDFListe& aListe);
