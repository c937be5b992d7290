#pragma once

// In a multitable tournament every chosen table type gets a preliminary discipline of its own
// (doubles or singles), played only on tables of that type. The dialog asks which types and
// under which three-letter code, and its confirm creates the disciplines in the free further
// slots from 13 on.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include <tl/expected.hpp>

#include "utility/ttextuebersetzer.h"

class QCheckBox;
class QLineEdit;
class TTurnier;

namespace Ui {
class TMultitableKonfigDlg;
}

// One chosen table type: doubles or singles, the type (1 Leonhart .. 5 Bonzini), the code.
struct TMultitableWahl {
    bool Einzel = false;
    int Tischtyp = 0;
    QString Bezeichnung;
};

// Creates one preliminary discipline (category 5) per choice in the lowest free slots from 13,
// in the order given; refuses, creating nothing, when fewer slots are free than choices.
// With the central database each discipline's action goes to the database worker; each gets
// its backup folder.
[[nodiscard]] tl::expected<void, QString> MultitableDisziplinenAnlegen(TTurnier& aTurnier,
                                                                     const std::vector<TMultitableWahl>& aWahl);

class TMultitableKonfigDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TMultitableKonfigDlg(QWidget* aParent = nullptr);
    ~TMultitableKonfigDlg() override;

    // aVoranmeldung: the tournament is a pre-registration (the limit column shows, no file is
    // written).
    void Init(TTurnier* aTurnier, bool aVoranmeldung);

    [[nodiscard]] TTurnier* Turnier() const { return FTurnier; }
    // True until the confirm created the disciplines.
    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    // The checked, enabled types in the confirm's order.
    [[nodiscard]] std::vector<TMultitableWahl> Wahl() const;
    // Shows a refusal (a message box unless replaced, for tests).
    void SetMeldung(std::function<void(const QString&)> aMeldung) { FMeldung = std::move(aMeldung); }

    // The captions in aSprache (the dialog follows the program's language changes).
    void SetSprache(TSprache aSprache);

    QCheckBox* CheckBox(bool aEinzel, int aTischtyp) const;
    QLineEdit* EditBezeichnung(bool aEinzel, int aTischtyp) const;

    std::unique_ptr<Ui::TMultitableKonfigDlg> ui;

private:
    void CheckTischzuordnungen();
    void BtnWeiterClick();

    TTextUebersetzer FUebersetzer;
    TTurnier* FTurnier = nullptr;
    bool FVoranmeldung = false;
    bool FAbgebrochen = true;
    std::function<void(const QString&)> FMeldung;
};
