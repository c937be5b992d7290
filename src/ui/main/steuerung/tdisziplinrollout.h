#pragma once

// The control panel of one discipline in the main window's left bar: a roll-out whose title
// names the discipline and its phase, with the controls that drive the discipline from the
// registrations and the start through its preliminaries and knock-out rounds to its end. What
// each phase shows comes from the tables of rolloutphasen.h. The buttons' work (start, draw,
// end of the preliminaries, knock-out tables ...) is handed to commands the main window sets;
// on a multi-user client nothing that changes the tournament runs and those buttons are hidden.
// User-interface thread only.

#include <QDateTime>
#include <QHash>

#include <functional>

#include "model/ports/idisziplinrolloutport.h"
#include "ui/main/steuerung/rolloutphasen.h"
#include "ui/main/steuerung/trollout.h"
#include "ui/main/steuerung/tupdown.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TDisziplin;
class TFrmDisziplin;

class TDisziplinRollOut : public TRollOut, public IDisziplinRollOutPort
{
    Q_OBJECT

public:
    // The commands of the buttons whose work other parts of the program do. Each runs on the
    // data owner only; an empty one does nothing. The knock-out commands get the level
    // (0 professional, 1 amateur, 2 newcomer).
    struct TBefehle {
        std::function<void(TDisziplinRollOut&)> Starten;
        std::function<void(TDisziplinRollOut&)> Losen;
        std::function<void(TDisziplinRollOut&)> MonsterDYPStarten;
        std::function<void(TDisziplinRollOut&)> Teams;
        std::function<void(TDisziplinRollOut&)> Tische;
        std::function<void(TDisziplinRollOut&)> VorrundenBeenden;
        std::function<void(TDisziplinRollOut&)> NeueRunde;
        std::function<void(TDisziplinRollOut&)> Beenden;
        std::function<void(TDisziplinRollOut&, int)> TischeKO;
        // These only show pages; they run on every instance.
        std::function<void(TDisziplinRollOut&, int)> PlanKO;
        std::function<void(TDisziplinRollOut&)> Tabelle;
    };

    // What the panel needs of the main window.
    struct TFensterDienste {
        // Re-stacks the left bar (the main window's JvRollOutResize).
        std::function<void()> Neustapeln;
        // Brings a discipline's tab to the front (the Monster-DYP players button).
        std::function<void(int)> ZeigeDisziplin;
    };

    // The arming window of the standings lock on the round number.
    static constexpr int SperrFensterMs = 3000;

    explicit TDisziplinRollOut(QWidget* aParent = nullptr);
    ~TDisziplinRollOut() override;

    // Binds the panel to aDisziplin, sets its title and builds the controls.
    void Init(TDisziplin* aDisziplin, TFensterDienste aDienste = {});
    void SetBefehle(TBefehle aBefehle) { FBefehle = std::move(aBefehle); }
    [[nodiscard]] TDisziplin* Disziplin() const { return FDisziplin; }
    [[nodiscard]] TPhase Phase() const { return FPhase; }
    // The expanded height in the current phase, also while collapsed.
    [[nodiscard]] int PanelHeight() const { return AusgeklappteHoehe(); }

    // The phases.
    void SetVorStart();
    void UpdateVorStart();
    void SetDYPGelost() override;
    void SetLaeuft() override;
    void SetGruppenLaeuft() override;
    void SetMonsterDYPLaeuft() override;
    void SetVorKORunde() override;
    void SetKORundeLaeuft() override;
    // Shows or hides the panel (an ended common or multitable preliminary) and re-stacks the bar.
    void SetVisible(bool aVisible) override;
    // Re-reads the captions and re-applies the panel's phase in the current language.
    void Translate();
    // Sets the phase the discipline's state calls for (a loaded or restored tournament): not
    // started, drawn, the running preliminaries by round system, before or in the knock-out
    // rounds, finished.
    void PhaseAusDisziplin();
    // Before-start counters, hints and the start button (the main window's UpdateRollOuts); the
    // hints read "(" aMax n aTische ")" and "(" aMax n aRunden ")".
    void UpdateZaehler(const QString& aMax, const QString& aTische, const QString& aRunden);
    // The free / occupied tables of the running phase counted as the tables stand now: the
    // preliminaries' counter, or each knock-out level's and their sum. Other phases show none.
    void UpdateTischeanzahl();

    // IDisziplinRollOutPort
    void SetBtnNeueRundeEnabled(bool aEnabled) override;
    void SetBtnVorrundenBeendenEnabled(bool aEnabled) override;
    void SetBtnBeendenEnabled(bool aEnabled) override;
    void SetBeendet() override;
    void BtnNeueRundeAnzeigen(bool aEnable) override;
    void SetLblAktuelleRundennummer(const QString& aText) override;
    void SetLblAnzahlSpiele(const QString& aText) override;
    void SetLblTischeanzahl2(const QString& aText) override;
    void SetKOZaehler(int aKORundenID, const QString& aSpiele, const QString& aTische) override;
    void SetLblVorrundenEnde(const QString& aText, bool aVisible) override;
    [[nodiscard]] int UpDownRundenPosition() const override;
    void SetLblTeamanzahl(const QString& aText) override;

    // A control by its name (tests, the main window's counters).
    [[nodiscard]] QWidget* Element(const QString& aName) const { return FElemente.value(aName); }
    [[nodiscard]] QWidget* Element(const char* aName) const { return FElemente.value(QString::fromLatin1(aName)); }
    template <class T>
    [[nodiscard]] T* Element(const char* aName) const
    {
        return qobject_cast<T*>(FElemente.value(QString::fromLatin1(aName)));
    }

    // Where "now" comes from (tests fix it).
    void SetUhr(std::function<QDateTime()> aUhr) { FUhr = std::move(aUhr); }

    // The handlers of the panel's own controls.
    void CBxMonsterDYPClick();
    void EdtMaxRundenChange();
    void UpDownRundenOnClick();
    // A maximum of rounds the director changed while the preliminaries run goes into a discipline
    // snapshot (and its journal line), so that a restore brings it back.
    void MaxRundenSichern();
    void BtnSpielerClick();
    // The lock's arming gesture on the round number.
    void LblAktuelleRundenummerMouseDown(Qt::MouseButton aKnopf, Qt::KeyboardModifiers aTasten);

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override;

private:
    void PanelCreate();
    void SetzePhase(TPhase aPhase);
    void WendeBildAn(const TPhasenBild& aBild);
    [[nodiscard]] TPhasenLage Lage(TPhase aPhase) const;
    [[nodiscard]] bool Aktiv(TAktiv aAktiv, bool aJetzt) const;
    [[nodiscard]] QString TitelText(const TPhasenBild& aBild) const;
    void SetzeHoehe(int aHoehe);
    // Has the main window re-stack its left bar.
    void Neustapeln() const;
    void LaufendeZaehler();
    void VorStartZaehler();
    void ZeigeVorStartZaehler(const std::function<QString(int)>& aTischHinweis,
                              const std::function<QString(int)>& aRundenHinweis, bool aStartknopf);
    void SetzeNurLesen(QLineEdit* aEdit, bool aNurLesen);
    // The shown buttons take the width their captions need, a row's last ones on a row below.
    void KnoepfeEinpassen();
    void KnoepfeZuruecksetzen();
    void ZeigeHaken(const char* aBox, bool aAn);
    void MonsterDYPAnsicht();
    void Befehl(const std::function<void(TDisziplinRollOut&)>& aBefehl);
    void StartenClick();
    void KOTische(int aLevel);
    void MeldungenInfoClick();
    void PlatzierungenInfoClick();

    TDisziplin* FDisziplin = nullptr;
    TFensterDienste FDienste;
    TBefehle FBefehle;
    TPhase FPhase = TPhase::VorStart;
    TStartBefehl FStart = TStartBefehl::Starten;
    bool FNeueRundeSichtbar = false;
    // The maximum of rounds as last written (-1: nothing written by this panel yet).
    int FGesicherteMaxRunden = -1;
    QDateTime FTemp;
    std::function<QDateTime()> FUhr;
    QHash<QString, QWidget*> FElemente;
    // How far down the panel's face the buttons' extra rows reach (0: none); the panel's height
    // makes room for them.
    int FKnopfUnten = 0;
};

// True while the first information screen is visible.
[[nodiscard]] bool ErsterInfobildschirmSichtbar();
// True on the instance that owns the data (alone or multi-user server).
[[nodiscard]] bool IstDatenbesitzer();
