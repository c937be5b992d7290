#pragma once

// The form in which the director creates a tournament or a pre-registration, edits its header,
// or adds disciplines to a running tournament. It gathers what it shows into a plain record;
// "Weiter" hands that record to the headless confirm step and closes.

#include <QDialog>

#include <QMargins>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engines/neuesturnier.h"
#include "utility/ttextuebersetzer.h"

class QCheckBox;
class QLineEdit;
class TDisziplin;
class TTurnier;
class TZusatzDisziplin;

namespace Ui {
class TNeuesTurnierDlgV2;
}

class TNeuesTurnierDlgV2 : public QDialog
{
    Q_OBJECT

public:
    explicit TNeuesTurnierDlgV2(QWidget* aParent = nullptr);
    ~TNeuesTurnierDlgV2() override;

    // aTurnier: the tournament to edit (the data hub's current one), nullptr for a new one;
    // aVoranmeldung: pre-registration mode; aNachtraeglich: adding disciplines to the running
    // tournament.
    void Init(TTurnier* aTurnier, bool aVoranmeldung, bool aNachtraeglich);

    // After a confirm: the created or edited tournament.
    [[nodiscard]] TTurnier* Turnier() const { return FTurnier; }
    [[nodiscard]] bool NeueDisziplin() const { return FNeueDisziplin; }
    // True until "Weiter" ran the confirm step.
    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    // Why the confirmed tournament could not be saved (its folders or its file); empty when it was.
    [[nodiscard]] const QString& Speicherfehler() const { return FSpeicherfehler; }
    [[nodiscard]] int AnzahlMannschaftswettbewerbe() const { return FAnzahlMannschaftswettbewerbe; }
    void SetAnzahlMannschaftswettbewerbe(int aValue) { FAnzahlMannschaftswettbewerbe = aValue; }

    // The connection test behind "Onlinetest": the caller runs the start-up window in its
    // online-test mode; afterwards the form reads the data hub's server state again.
    void SetVerbindungstest(std::function<void()> aTest) { FVerbindungstest = std::move(aTest); }

    // The texts in aSprache (the form follows the program's language switch by itself).
    void SetSprache(TSprache aSprache);
    [[nodiscard]] const TTextUebersetzer& Uebersetzer() const { return FUebersetzer; }

    // What the tabs use of the form: the tournament whose codes a new code may not repeat (the
    // edited one or the chosen pre-registration; nullptr for a new tournament), the codes of the
    // other tabs, and the label of all tab captions.
    [[nodiscard]] const TTurnier* Vergleichsturnier() const;
    [[nodiscard]] QStringList AndereTabCodes(const TZusatzDisziplin* aTab) const;
    void UpdateZusatzdisziplinenText();

    // Everything the confirm step reads.
    [[nodiscard]] TNeuesTurnierWerte Werte() const;
    [[nodiscard]] TZusatzDisziplin* Tab(int aIndex) const;
    [[nodiscard]] int TabAnzahl() const;

    // The whole form with its scrolled part as large as what it holds.
    [[nodiscard]] QSize sizeHint() const override;

    std::unique_ptr<Ui::TNeuesTurnierDlgV2> ui;

private:
    void FormCreate();
    void CBxAuswahlChange(int aIndex);
    void CheckDisziplinen();
    void CheckBoxClick();
    void SetStartgeldTexte();
    void BtnZusatzdisziplinenClick();
    void BtnNeueDisziplinClick();
    void BtnDisziplinEntfernenClick();
    void EntfernenKnopfAnpassen();
    void BtnWeiterClick();
    // Pre-registration: when the confirm would replace the file of another pre-registration,
    // the director is asked; true (the file noted in aWerte) to replace it, false to stay.
    bool AndereVoranmeldungErsetzen(TNeuesTurnierWerte& aWerte);
    void LblVerbindungstestClick();
    void LivetickerAnpassen();
    void DtpTurnierstartChange();
    void MehrtaegigClick();
    void TexteAnwenden();
    // The category boxes, common boxes, DYP and Monster-DYP from aTurnier's slots.
    void ZeigeDisziplinen(const TTurnier& aTurnier);
    void ZeigeGebuehren(double aStandard, double aJunioren, double aNichtGemeldet, double aNichtGemeldetJunioren);
    // Frees every tab and builds one per discipline of slots 13 to 26 (not the per-table-type
    // preliminaries of a multitable tournament).
    void ErstelleTabs(const TTurnier& aTurnier);
    void ErstelleTab(TDisziplin* aDisziplin);
    // The multitable option is offered when the installation may create such tournaments and a
    // common preliminary is checked.
    void MultitableAnpassen();
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;
    void showEvent(QShowEvent* aEreignis) override;
    void moveEvent(QMoveEvent* aEreignis) override;
    // The form as large as it wants to be, as far as the screen's work area holds it with the
    // window's frame; the fields scroll where it does not. aAufDieMitte: around the form's
    // centre (its first showing), else from its top left corner.
    void PasseInBildschirm(bool aAufDieMitte = false);
    void EinpassenAnfordern();

    TTextUebersetzer FUebersetzer;
    TTurnier* FTurnier = nullptr;
    bool FVoranmeldung = false;
    bool FNachtraeglich = false;
    bool FNeueDisziplin = false;
    bool FAbgebrochen = true;
    QString FSpeicherfehler;
    bool FGemeinsameVorrundeDoppelVorhanden = false;
    bool FGemeinsameVorrundeEinzelVorhanden = false;
    QString FVoranmeldungDatei;
    // The chosen pre-registration (the data hub's list owns it).
    const TTurnier* FVoranmeldungen = nullptr;
    int FAnzahlMannschaftswettbewerbe = 0;
    int FZusatzTag = 0;
    std::array<QCheckBox*, AnzahlFesteSlots> FCheckBoxenArrayDisziplinen{};
    std::array<QCheckBox*, AnzahlFesteSlots> FCheckBoxenArrayMaxTeilnehmer{};
    std::array<QLineEdit*, AnzahlFesteSlots> FJvEditArrayMaxTeilnehmer{};
    std::function<void()> FVerbindungstest;
    bool FEingepasst = false;
    bool FEinpassenAngefordert = false;
    std::optional<QMargins> FGepassterRahmen;
};
