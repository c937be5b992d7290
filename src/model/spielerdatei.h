#pragma once

// The federation player files as a whole: the file's text (byte-order mark or Windows-1252,
// three kinds of line end), the separator and header, and the players of all data lines,
// one per player number.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include <memory>
#include <vector>

class ILadeFortschrittPort;
class TSpieler;

// The three layouts: the national federation's, the Dutch (NTVB) and the Swiss (STF) file.
enum class TSpielerdateiArt { Velmo, NTVB, STF };

// The text of a player file as lines: a UTF-8 or UTF-16 byte-order mark selects that encoding,
// anything else is read as Windows-1252; lines end at CR LF, LF or CR, and a line end at the
// very end makes no further empty line.
[[nodiscard]] QStringList SpielerdateiZeilen(const QByteArray& aInhalt);

// The players of one file by player number, compared without regard to case, in the order in
// which the numbers first appear. Of two lines with the same number the one with the lower
// membership status stays; at equal status the earlier one.
class TSpielerdateiListe
{
public:
    [[nodiscard]] qsizetype Anzahl() const { return static_cast<qsizetype>(FSpieler.size()); }
    [[nodiscard]] TSpieler* Spieler(qsizetype aIndex) const { return FSpieler[static_cast<std::size_t>(aIndex)].get(); }
    // The player listed under that number, nullptr when none.
    [[nodiscard]] TSpieler* Suche(const QString& aSpielernummer) const;
    // Lists the player under its number by the rule above (a player that loses is dropped).
    void Aufnehmen(std::unique_ptr<TSpieler> aSpieler);
    // Hands every player over; the list is empty afterwards.
    [[nodiscard]] std::vector<std::unique_ptr<TSpieler>> Entnehmen();

private:
    std::vector<std::unique_ptr<TSpieler>> FSpieler;
    QHash<QString, qsizetype> FIndex;
};

// The players of a file's lines. aDateidatum (the file's modification time) becomes every
// player's ErstellDatum and DBTimestamp. A line that cannot be read fails the whole file, with
// its line number (counted from 1) in the message. aFortschritt (may be null) shows the lines.
[[nodiscard]] tl::expected<TSpielerdateiListe, QString> LeseSpielerliste(TSpielerdateiArt aArt, const QStringList& aZeilen,
                                                                        const QDateTime& aDateidatum,
                                                                        ILadeFortschrittPort* aFortschritt);

// Loads a player file: reports the file's date and the number of players to the memo of
// aFortschritt (may be null) and the log. A missing file gives an empty list and the memo line
// "Datei mit gemeldeten Spielern nicht gefunden."; a file that cannot be opened or read fails.
[[nodiscard]] tl::expected<TSpielerdateiListe, QString> LadeSpielerdatei(TSpielerdateiArt aArt, const QString& aDateiname,
                                                                        ILadeFortschrittPort* aFortschritt);

// The program's display of a point in time ("dd.MM.yyyy hh:mm:ss"), "-" for none.
[[nodiscard]] QString SpielerdateiZeitText(const QDateTime& aZeit);
