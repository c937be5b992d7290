#pragma once

// Reading the federation player files (the Velmo, STF and NTVB layouts): the header line
// gives the column map, every further line one player.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include <array>
#include <memory>

class TSpieler;

// Entries of the column map: which column of a line holds what.
enum TSpielerSpalte : int {
    SpalteNachname = 0,
    SpalteVorname = 1,
    SpalteSpielernr = 2,
    SpalteLizenznr = 3,
    SpalteGeschlecht = 4,
    SpalteKategorie = 5,
    SpalteVerein = 6,
    SpalteVereinssitz = 7,
    SpalteOrganisation = 8,
    SpalteMitgliedsstatus = 9,
    SpalteGeburtsjahr = 10,
    SpalteQuibID = 11,
    SpalteGeburtsdatum = 12,
    SpalteLizenz = 13,
    AnzahlSpielerSpalten = 14,
};

// Per entry the index (from 0) of the column in the line, -1 when the file has none.
using TSpielerSpalten = std::array<int, AnzahlSpielerSpalten>;

// The separator and column map of a player file, and where its players start.
struct TSpielerdateiKopf {
    QString Seperator;
    TSpielerSpalten Spalten{};
    // Index in the file's lines of the first player line.
    qsizetype ErsteDatenzeile = 0;
};

// The cell values of one line. A cell may be quoted as "text" (doubled quotes stand for one)
// or in the spreadsheet form ="text" (the text runs to the quote before the next separator or
// the line's end; undoubled quotes inside are kept, doubled ones stand for one); a separator inside the quotes belongs
// to the cell. Unquoted cells are taken as they are. A trailing line break is ignored.
[[nodiscard]] QStringList TeileSpielerzeile(const QString& aZeile, const QString& aSeperator);

// The column map of a header line: its cells compared, lower-cased, with the column names; of
// two equal names the later column wins. aMitLizenz: the licence class column ("lizenz") is
// recognised (only the national layout has one).
[[nodiscard]] TSpielerSpalten SpaltenAusKopfzeile(const QString& aKopfzeile, const QString& aSeperator,
                                                  bool aMitLizenz = true);

// The separator of a whole file's lines and the index of its header line: a first line
// "sep=<separator>" names the separator (";" otherwise) and is skipped; the next line is the
// header. aDatei names the kind of file in the messages.
struct TTrennzeichen {
    QString Seperator;
    qsizetype Kopfzeile = 0;
};
[[nodiscard]] tl::expected<TTrennzeichen, QString> LeseTrennzeichen(const QStringList& aZeilen, const QString& aDatei);

// Separator and column map of a whole file's lines (LeseTrennzeichen), the header mapped.
[[nodiscard]] tl::expected<TSpielerdateiKopf, QString> LeseSpielerdateiKopf(const QStringList& aZeilen,
                                                                          bool aMitLizenz = true);

// A player from one line of the Velmo, STF or NTVB file. aDateidatum becomes the player's
// ErstellDatum. Fails (with a German message naming the problem) when a required column is
// missing from the map or the line, a number does not read, or a date does not exist.
[[nodiscard]] tl::expected<std::unique_ptr<TSpieler>, QString>
SpielerAusVelmoZeile(const QString& aZeile, const QString& aSeperator, const TSpielerSpalten& aSpalten,
                     const QDateTime& aDateidatum);
[[nodiscard]] tl::expected<std::unique_ptr<TSpieler>, QString>
SpielerAusSTFZeile(const QString& aZeile, const QString& aSeperator, const TSpielerSpalten& aSpalten,
                   const QDateTime& aDateidatum);
[[nodiscard]] tl::expected<std::unique_ptr<TSpieler>, QString>
SpielerAusNTVBZeile(const QString& aZeile, const QString& aSeperator, const TSpielerSpalten& aSpalten,
                    const QDateTime& aDateidatum);
