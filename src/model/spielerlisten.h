#pragma once

// What the player and participant lists show and do, without a widget: cell texts, row
// styles, column widths, both sort schemes, the participant search, the match search, the
// entry-fee calculation and the participant export. The list pages draw and sort through these.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include <tl/expected.hpp>

#include "utility/textkatalog.h"

class TSpiel;
class TSpieler;
class TTeam;
class TTurnier;
struct TTeilnehmer;

inline constexpr int AnzahlListenSpalten = 10;

enum class TZellenAusrichtung { Links, Zentriert, Rechts };

// The player grid (the whole register): the text of column aSpalte 0..9.
[[nodiscard]] QString SpielerlisteZelle(const TSpieler& aSpieler, int aSpalte);
[[nodiscard]] TZellenAusrichtung SpielerlisteAusrichtung(int aSpalte);
// The participant grid: column 0 is the row number aZeile (from 1) and two blanks; the
// category is in aSprache.
[[nodiscard]] QString TeilnehmerlisteZelle(const TSpieler& aSpieler, int aZeile, int aSpalte, TSprache aSprache);
[[nodiscard]] TZellenAusrichtung TeilnehmerlisteAusrichtung(int aSpalte);

// How a data row of the player grid that is not the current row looks, by membership status:
// colours as $BBGGRR.
struct TZeilenstil {
    int Hintergrund = 0xFFFFFF;
    bool Kursiv = false;
};
[[nodiscard]] TZeilenstil SpielerlisteZeilenstil(const TSpieler* aSpieler);

// The birth column's text for a player whose year of birth is not known.
[[nodiscard]] QString GeburtsjahrUnbekannt();

// Column widths for aVerfuegbar pixels (the grid's width less margins and a shown vertical
// scroll bar); the club column takes the rest (never less than 0).
[[nodiscard]] std::array<int, AnzahlListenSpalten> SpielerlisteSpaltenbreiten(int aVerfuegbar);
[[nodiscard]] std::array<int, AnzahlListenSpalten> TeilnehmerlisteSpaltenbreiten(int aVerfuegbar);

// The player grid's sort: by the comparer of column aSpalte (0..9); descending reverses the
// ascending order. Another column leaves the list unchanged.
void SortiereSpielerliste(std::vector<TSpieler*>& aSpieler, int aSpalte, bool aAufsteigend);

// The order of a team grid's rows: by the team name (TTeam::Teamname), ignoring letter case, by
// the locale's rules; descending reverses it.
void SortiereGridNachTeamname(std::vector<TTeam*>& aTeams, bool aAufsteigend);

// The participant grid's sort key of field aFeld 1..9 (player number, surname, first name, ITSF
// number, "Ja"/"Nein" for the sex, birth year and category as decimal text, club,
// disciplines); any other field gives the empty key.
[[nodiscard]] QString Spielerfeld(const TSpieler& aSpieler, int aFeld);
// Sorts by that key, ignoring letter case, by the locale's rules (so numbers sort as texts).
void SortiereNachSpielerfeld(std::vector<TSpieler*>& aSpieler, int aFeld, bool aAufsteigend);

// The participants, in list order, whose "first name surname" or club (lower case) or player
// number contains aSuchtext in lower case; an empty text gives all.
[[nodiscard]] std::vector<TSpieler*> FiltereTeilnehmer(const std::vector<TTeilnehmer>& aTeilnehmer,
                                                     const QString& aSuchtext);

// The running matches, in list order, whose first or second team's full name contains the
// trimmed, lower-cased aSuchtext; nothing for a text of blanks only.
[[nodiscard]] std::vector<TSpiel*> SucheSpiele(const std::vector<TSpiel*>& aSpiele, const QString& aSuchtext);

// The entry fees: head counts from the tournament's participant counts and four per-head
// amounts.
struct TStartgeldRechnung {
    int AnzahlStandard = 0;
    int AnzahlJunioren = 0;
    int AnzahlNichtGemeldet = 0;
    int AnzahlNichtGemeldetJunioren = 0;
    double StandardGesamt = 0;
    double JuniorenGesamt = 0;
    double NichtGemeldetGesamt = 0;
    double NichtGemeldetJuniorenGesamt = 0;
    double Gesamt = 0;
};
struct TStartgeldSaetze {
    double Standard = 0;
    double Junioren = 0;
    double NichtGemeldet = 0;
    double NichtGemeldetJunioren = 0;
};
// The tournament's own amounts.
[[nodiscard]] TStartgeldSaetze StartgeldSaetze(const TTurnier& aTurnier);
[[nodiscard]] TStartgeldRechnung BerechneStartgelder(const TTurnier& aTurnier, const TStartgeldSaetze& aSaetze);

// The participant export: "sep=", the header, one line per player; every cell as ="value" so
// that spreadsheets keep it as text, a double quote inside doubled.
[[nodiscard]] QStringList TeilnehmerlisteZeilen(const std::vector<TSpieler*>& aSpieler);
// The proposed file name, name and place cleaned for a file name.
[[nodiscard]] QString TeilnehmerlisteDateiname(const TTurnier& aTurnier);

// CSV files for spreadsheets: Windows-1252, CR LF after every line, no byte-order mark.
// A text cell: ="value" with an embedded double quote doubled, so the value cannot end the
// cell early.
[[nodiscard]] QString CSVTextzelle(const QString& aWert);
[[nodiscard]] QByteArray CSVDateiinhalt(const QStringList& aZeilen);
// Writes the lines atomically; the error names the file and the reason.
[[nodiscard]] tl::expected<void, QString> SchreibeCSVDatei(const QString& aDatei, const QStringList& aZeilen);
