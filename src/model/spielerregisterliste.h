#pragma once

// The register players as a list a person browses and corrects: filtered by membership status
// and a search text, sorted by any of its twenty columns, with the texts of its cells and the
// rules by which an edited cell changes a player.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

class TSpieler;

// The columns of the register list and of the conflict list.
enum TRegisterSpalte : int {
    RegSpalteID = 0,
    RegSpalteNachname,
    RegSpalteVorname,
    RegSpalteSpielernummer,
    RegSpalteLizenznummer,
    RegSpalteNTVBNummer,
    RegSpalteGeschlecht,
    RegSpalteKategorie,
    RegSpalteVerein,
    RegSpalteVereinssitz,
    RegSpalteOrganisation,
    RegSpalteMitgliedsstatus,
    RegSpalteGeburtsjahr,
    RegSpalteGeburtsdatum,
    RegSpalteNationalitaet,
    RegSpalteNationKurz,
    RegSpalteBearbeitungGesperrt,
    RegSpalteGesperrt,
    RegSpalteErstellDatum,
    RegSpalteDBTimestamp,
    AnzahlRegisterSpalten,
};

// Texts of the codes: status 1 "aktiv" .. 5 "n.gemeldet", category 1 "Herren" .. 4
// "Junioren", sex "M"/"W"; an unknown code gives the empty text.
[[nodiscard]] QString MitgliedsstatusText(int aStatus);
[[nodiscard]] QString KategorieText(int aKategorie);
[[nodiscard]] QString GeschlechtText(bool aMaennlich);
// The status of a status text, 0 for any other text.
[[nodiscard]] int MitgliedsstatusAusText(const QString& aText);
// The five status texts in order.
[[nodiscard]] QStringList MitgliedsstatusTexte();

// The text a cell shows (the lock columns show none; the two dates "dd.MM.yyyy hh:mm:ss",
// the birth date "dd.MM.yyyy", "-" for none).
[[nodiscard]] QString RegisterZellText(const TSpieler& aSpieler, int aSpalte);

// Three-way order of two players by a column (texts by character code, ties broken as the
// column says).
[[nodiscard]] int VergleicheNachRegisterSpalte(int aSpalte, const TSpieler* a, const TSpieler* b);

// Whether a column can be typed into or chosen from (the lock columns are toggled by a click).
[[nodiscard]] bool IstBearbeitbareRegisterSpalte(int aSpalte);
// Applies an edited cell to a player: texts trimmed (columns 1 to 5, 8 to 10), "M"/"W" (6),
// a status text (11), a date (13). False when the value equals the player's, so nothing is to
// be written.
bool SetzeRegisterZelle(TSpieler& aSpieler, int aSpalte, const QVariant& aWert);

// The filtered and sorted view of the register players (not owned).
class TSpielerRegisterListe
{
public:
    explicit TSpielerRegisterListe(std::vector<TSpieler*> aSpieler = {});

    void SetSpieler(std::vector<TSpieler*> aSpieler);
    // The search text (trimmed and lower-cased on use) and the five status boxes (status 1..5).
    void SetFilterText(const QString& aText);
    void SetStatusSichtbar(int aStatus, bool aSichtbar);
    [[nodiscard]] bool StatusSichtbar(int aStatus) const;

    // Rebuilds the filtered list and sorts it.
    void Filtere();
    // Sorts by aSpalte in the given direction.
    void Sortiere(int aSpalte, bool aAufsteigend);
    // A click on a column title: the sort column reverses, another column sorts ascending.
    void TitelKlick(int aSpalte);

    [[nodiscard]] int SortColumn() const { return FSortColumn; }
    [[nodiscard]] bool Aufsteigend() const { return FAufsteigend; }
    [[nodiscard]] qsizetype Anzahl() const { return static_cast<qsizetype>(FSpielerlisteFilter.size()); }
    // The player of a displayed row (the direction applied).
    [[nodiscard]] TSpieler* Zeile(qsizetype aZeile) const;
    // The displayed row of a player, -1 when filtered out.
    [[nodiscard]] qsizetype ZeileVon(const TSpieler* aSpieler) const;
    // The count label: "<n> Spieler".
    [[nodiscard]] QString AnzahlText() const;

private:
    std::vector<TSpieler*> FSpieler;
    std::vector<TSpieler*> FSpielerlisteFilter;
    QString FFilterText;
    std::array<bool, 5> FStatusSichtbar{true, true, true, true, true};
    int FSortColumn = RegSpalteNachname;
    bool FAufsteigend = true;
};
