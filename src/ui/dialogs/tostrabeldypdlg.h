#pragma once

// The partner edition's draw-your-partner settings of a new tournament: the discipline of slot
// 10 as a DYP with fixed teams or as a Monster-DYP, and a Monster-DYP in one group or in two
// groups by category (each team normally one player of each group).

#include <QDialog>

#include <memory>

class QRadioButton;
class TTurnier;

namespace Ui {
class TOstrabelDYPDlg;
}

class TOstrabelDYPDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TOstrabelDYPDlg(QWidget* aParent = nullptr);
    ~TOstrabelDYPDlg() override;

    // Shows the settings of aTurnier's slot 10.
    void Init(TTurnier* aTurnier);

    [[nodiscard]] TTurnier* Turnier() const { return FTurnier; }
    // True until "Weiter".
    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    // The category (0 Offen .. 4 Junioren) chosen in group 1 or 2.
    [[nodiscard]] int Gruppe(int aNummer) const;
    void SetGruppe(int aNummer, int aKategorie);

    std::unique_ptr<Ui::TOstrabelDYPDlg> ui;

private:
    // The button of category aKategorie (0 .. 4) in group aNummer (1 or 2).
    [[nodiscard]] QRadioButton* Gruppenknopf(int aNummer, int aKategorie) const;
    void RadioButtonMonsterDYPClick();
    void RadioButtonEineGruppeClick();
    void BtnWeiterClick();

    TTurnier* FTurnier = nullptr;
    bool FAbgebrochen = true;
};
