#pragma once

// The name-display options: how team names are shown in six places of the program, how much the
// overview's table panels are lowered, consecutive knock-out placings and the statistics of the
// Swiss preliminaries. It edits the settings directly while open (there is no cancel) and reports
// through its change flags what changed; its caller stores the settings and redoes the views.

#include <QDialog>

#include <array>
#include <memory>

#include "ui/dialogs/namensanzeige.h"
#include "utility/ttextuebersetzer.h"

class QCheckBox;
class QLabel;
class TDaten;

namespace Ui {
class TEinstellungenDlg;
}

inline const QString EinstellungenDlgKontext = QStringLiteral("EinstellungenDlg");

class TEinstellungenDlg : public QDialog
{
    Q_OBJECT

public:
    // FormCreate: the boxes from the data hub's settings, every change flag cleared.
    explicit TEinstellungenDlg(QWidget* aParent = nullptr);
    ~TEinstellungenDlg() override;

    // The change flags, each readable and writable.
    [[nodiscard]] const namensanzeige::TAenderungen& Aenderungen() const { return FAenderungen; }
    [[nodiscard]] bool VorrundenGeandert() const { return FAenderungen.VorrundenGeandert; }
    [[nodiscard]] bool UebersichtGeaendert() const { return FAenderungen.UebersichtGeaendert; }
    [[nodiscard]] bool InfofensterGeandert() const { return FAenderungen.InfofensterGeandert; }
    [[nodiscard]] bool AnmeldungGeaendert() const { return FAenderungen.AnmeldungGeaendert; }
    [[nodiscard]] bool TabelleGeaendert() const { return FAenderungen.TabelleGeaendert; }
    [[nodiscard]] bool PlatzierungenGeaendert() const { return FAenderungen.PlatzierungenGeaendert; }
    [[nodiscard]] bool PanelHoeheGeaendert() const { return FAenderungen.PanelHoeheGeaendert; }
    [[nodiscard]] bool KORundenPlatzierungGeaendert() const { return FAenderungen.KORundenPlatzierungGeaendert; }
    [[nodiscard]] bool StatistikenGeaendert() const { return FAenderungen.StatistikenGeaendert; }
    void SetAenderungen(const namensanzeige::TAenderungen& aAenderungen) { FAenderungen = aAenderungen; }

    // The name-display box of place aOrt and switch aSchalter, and the example label of a place.
    [[nodiscard]] QCheckBox* Box(int aOrt, int aSchalter) const;
    [[nodiscard]] QLabel* BeispielLabel(int aOrt) const;

    // Handlers (the boxes' and the edit's own signals run them as well).
    void NamensBoxClick(int aOrt, int aSchalter);
    void CheckBoxPlatzierungenFortlaufendClick();
    void CheckBoxStatistikenClick();
    void EdtPanelhoeheReduzierenChange();
    void BtnSchliessenClick();

    std::unique_ptr<Ui::TEinstellungenDlg> ui;

private:
    void FormCreate();
    // The example of a place from its three boxes.
    void ZeigeBeispiel(int aOrt);
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    TDaten* FDaten = nullptr;
    namensanzeige::TAenderungen FAenderungen;
    std::array<std::array<QCheckBox*, namensanzeige::AnzahlSchalter>, namensanzeige::AnzahlOrte> FBoxen{};
    std::array<QLabel*, namensanzeige::AnzahlOrte> FBeispiele{};
};
