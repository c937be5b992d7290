#pragma once

// One further discipline of the set-up form: a tab page with its short code, long name, doubles,
// singles or team competition and category. It shows an existing discipline (its code locked)
// or describes a new one, which the confirm step creates when its code passed the check.

#include <QWidget>

#include "engines/neuesturnier.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TDisziplin;
class TNeuesTurnierDlgV2;

class TZusatzDisziplin : public QWidget
{
    Q_OBJECT

public:
    // A tab on aSeiten for aDisziplin (nullptr: a new discipline) of the form aVater; the
    // caller adds it to aSeiten and then runs the code check once.
    TZusatzDisziplin(QTabWidget* aSeiten, TNeuesTurnierDlgV2* aVater, TDisziplin* aDisziplin = nullptr);
    ~TZusatzDisziplin() override;

    TDisziplin* Disziplin() const { return FDisziplin; }
    bool Possible() const { return FPossible; }

    // What the confirm step reads of the tab.
    [[nodiscard]] TZusatzDisziplinWerte Werte() const;
    // The trimmed short code as typed.
    [[nodiscard]] QString Code() const;
    // Re-reads the captions from the form's translator.
    void Uebersetzen();
    // The code check: allowed codes enable the other controls and name the tab.
    void EditDisziplinBezKurzChange();

    QLineEdit* EditDisziplinBezKurz = nullptr;
    QLineEdit* EditDisziplinBezLang = nullptr;
    QCheckBox* CheckBoxZusatzdisziplinDoppel = nullptr;
    QCheckBox* CheckBoxZusatzdisziplinEinzel = nullptr;
    // Only while team competitions are allowed (see the constructor).
    QCheckBox* CheckBoxZusatzdisziplinTeamwettbewerb = nullptr;
    QGroupBox* GroupBoxZusatzdisziplinKategorie = nullptr;
    QRadioButton* RadioButtonZusatzdisziplinOffen = nullptr;
    QRadioButton* RadioButtonZusatzdisziplinHerren = nullptr;
    QRadioButton* RadioButtonZusatzdisziplinDamen = nullptr;
    QRadioButton* RadioButtonZusatzdisziplinJunioren = nullptr;
    QRadioButton* RadioButtonZusatzdisziplinSenioren = nullptr;
    QRadioButton* RadioButtonZusatzdisziplinDYP = nullptr;
    QRadioButton* RadioButtonZusatzdisziplinMixed = nullptr;

private:
    void ErstelleSteuerelemente();
    void CheckBoxZusatzdisziplinDoppelClick();
    void CheckBoxZusatzdisziplinEinzelClick();
    void CheckBoxZusatzdisziplinTeamwettbewerbClick();
    // The category group after a change of doubles or singles: DYP and mixed only for doubles.
    void KategorienAnpassen();

    QTabWidget* FSeiten = nullptr;
    TNeuesTurnierDlgV2* FVater = nullptr;
    TDisziplin* FDisziplin = nullptr;
    bool FPossible = false;
    QLabel* LblDisziplinBezKurz = nullptr;
    QLabel* LblDisziplinBezLang = nullptr;
    QLabel* LblHinweisDisziplinBez = nullptr;
};
