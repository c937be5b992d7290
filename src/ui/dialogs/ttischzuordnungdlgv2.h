#pragma once

// The table assignment: every table of the tournament against every open round of every open
// discipline, with the active and preferred ("Kamera") flags, and tables to add. Every click
// changes the tables at once and records its action; closing only writes the tournament file.

#include <QDialog>

#include <memory>
#include <vector>

#include "engines/tischzuordnung.h"
#include "utility/ttextuebersetzer.h"

class TTisch;

namespace Ui {
class TTischzuordnungDlgV2;
}

class TTischzuordnungDlgV2 : public QDialog
{
    Q_OBJECT

public:
    // The first grid row that shows a table (rows 0 and 1 are the headers).
    static constexpr int ErsteTischzeile = 2;

    explicit TTischzuordnungDlgV2(QWidget* aParent = nullptr);
    ~TTischzuordnungDlgV2() override;

    // aLaufend: the tournament runs (the button closes instead of going on, and the file is
    // written only when tables were added).
    void Init(bool aLaufend);

    // True until "Weiter" (or "Schließen").
    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    // A table was added while the dialog was open.
    [[nodiscard]] bool NeuerTisch() const { return FNeuerTisch; }
    [[nodiscard]] const TTischzuordnungSpalten& Spalten() const { return FSpalten; }
    // The table shown in grid row aZeile, nullptr for a header row.
    [[nodiscard]] TTisch* TischInZeile(int aZeile) const;

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TTischzuordnungDlgV2> ui;

private:
    void BaueSpalten();
    void FuelleZeilen();
    void Anpassen();
    void GridTischeMouseDown(int aZeile, int aSpalte);
    void BtnAddTableClick();
    void EdtStartTischnummerExit();
    void BtnWeiterClick();
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    TTischzuordnungSpalten FSpalten;
    std::vector<TTisch*> FTische;
    bool FLaufendesTurnier = false;
    bool FAbgebrochen = true;
    bool FNeuerTisch = false;
};
