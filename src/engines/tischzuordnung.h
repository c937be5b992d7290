#pragma once

// Which tables serve which rounds: the columns of the assignment grid (every table against every
// open round of every open discipline) and the director's toggles on it, each applied to the
// tables at once and recorded as an action. User-interface thread only.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "utility/textkatalog.h"

class TDisziplin;
class TTisch;
class TTurnier;
struct TDisziplinstand;

// The catalogue context of the assignment grid's texts.
inline const QString TischzuordnungKontext = QStringLiteral("TischzuordnungDlgV2");

// One header cell of the grid: its text, where it starts and how many columns and rows it
// spans, and for a round column the discipline and round kind it stands for.
struct TTischeSpalte {
    QString Spaltenname;
    int Spaltenbreite = 1;
    int Spaltenhoehe = 1;
    int ErsteSpalte = 0;
    int ErsteZeile = 0;
    TDisziplin* Disziplin = nullptr;
    // 0 preliminary, 1 professional, 2 amateur, 3 newcomer knock-out; -1 for a fixed column.
    int Rundentyp = -1;
};

// The fixed columns before the round columns.
enum TTischzuordnungSpalte : int {
    SpalteTischnummer = 0,
    SpalteTischtyp = 1,
    SpalteAktiv = 2,
    SpalteKamera = 3,
    ErsteRundenspalte = 4,
};

struct TTischzuordnungSpalten {
    // Pixel width of every grid column.
    std::vector<int> Breiten;
    // Per grid column the cell that heads it in the second header row (the fixed columns: their
    // two-row cell); a round column's cell names its discipline and round kind.
    std::vector<TTischeSpalte> Spalten;
    // Every header cell once: the fixed ones, the discipline cells of the first row, the round
    // cells of the second.
    std::vector<TTischeSpalte> Kopfzellen;
};

// The columns for aTurnier: the four fixed ones, then per open discipline of slots 0 to 26 a
// preliminary column while its preliminaries run (not for disciplines that play them in a
// common or per-table-type preliminary) and one per open knock-out bracket.
[[nodiscard]] TTischzuordnungSpalten BaueTischzuordnungSpalten(const TTurnier& aTurnier, TSprache aSprache);

// The short table-type name of a per-table-type preliminary's header ("Leo" for 1).
[[nodiscard]] QString TischtypKurzname(int aTischtyp);
// The table types a new table may have, by type id.
[[nodiscard]] const QStringList& TischtypNamen();

// What a table's assignment needs to know of a discipline (nothing for nullptr).
[[nodiscard]] TDisziplinstand DisziplinstandVon(const TDisziplin* aDisziplin);

// In a multitable tournament a per-table-type preliminary takes only tables of its own type.
[[nodiscard]] bool TischtypPasst(const TTisch& aTisch, const TDisziplin& aDisziplin, bool aMultitable);

// Every active table is assigned to the column, except that an unassigned table of another type
// does not count against a per-table-type preliminary.
[[nodiscard]] bool SpalteVollZugeordnet(const std::vector<TTisch*>& aTische, const TDisziplin& aDisziplin,
                                        int aRundentyp, bool aMultitable);

// A click on a round column's header: a column that is fully assigned is cleared, otherwise
// every active unassigned table that fits is assigned. One action 103 per change; returns the
// number of changes.
int SpalteUmschalten(const std::vector<TTisch*>& aTische, const TDisziplin& aDisziplin, int aRundentyp,
                     bool aMultitable);

// A click on one round cell of an active table toggles that assignment (assigning only a table
// that fits). Inactive tables keep their assignments. True when it changed.
bool ZelleUmschalten(TTisch& aTisch, const TDisziplin& aDisziplin, int aRundentyp, bool aMultitable);

// "aktiv": toggles the flag and clears every assignment of the table; action 116.
void AktivUmschalten(TTisch& aTisch);

// "Kamera": an active table toggles its preferred flag (the data hub's list and open matches
// follow); action 116. An inactive table ignores it: false.
bool KameraUmschalten(TTisch& aTisch);

// Adds aAnzahl active tables numbered from aErsteNummer with type aTischtyp to the data hub,
// one action 102 each; returns the added tables. When the table counter cannot hand out
// aAnzahl more ids, none is added and the director is told why (the prompt port).
std::vector<TTisch*> TischeHinzufuegen(int aAnzahl, int aErsteNummer, int aTischtyp);

// The start number a left start box keeps: a number above every existing table number stays,
// anything else (a non-number counts as 1) becomes the highest number + 1.
[[nodiscard]] int PruefeStartTischnummer(const QString& aText);
