#pragma once

// How the matches of a discipline are played: the play mode of the preliminaries or of each
// knock-out round, exact results, re-calls and random tables; new play modes are created on
// a second page. Every choice is written into the discipline at once.

#include <QDialog>

#include <memory>
#include <vector>

#include "utility/ttextuebersetzer.h"

class QComboBox;
class TDisziplin;
class TKORunde;
class TSpielmodus;

namespace Ui {
class TDisziplinKonfigDlg;
}

class TDisziplinKonfigDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TDisziplinKonfigDlg(QWidget* aParent = nullptr);
    ~TDisziplinKonfigDlg() override;

    // aVorrunde: the preliminary form (one list of every mode), else the knock-out form (one
    // list of the draw-free modes per existing bracket).
    void Init(TDisziplin* aDisziplin, bool aVorrunde);

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TDisziplinKonfigDlg> ui;

private:
    // The modes the lists offer (all or the draw-free ones), in list order.
    [[nodiscard]] std::vector<TSpielmodus*> Angebot() const;
    void ListenFuellen();
    void FuelleListe(QComboBox* aListe, TSpielmodus* aAktuell);
    void SpielmodusChange(int aListe, int aIndex);
    void BtnNeuerModusClick();
    void LEditBezeichnungChange();
    void BtnSpeichernClick();
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    TDisziplin* FDisziplin = nullptr;
    bool FVorrunde = true;
    std::vector<TSpielmodus*> FAngebot;
};
