#pragma once

// The working view of one discipline on its tab of the main window: its preliminary rounds,
// standings, the brackets of its three knock-out levels, teams, warning times, statistics,
// the internal table of the next Swiss round, final placings and top seeds. The engines and
// the control panel call its update operations (IDisziplinFramePort); it redraws from the
// discipline. User-interface thread only.

#include <QDateTime>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "model/ports/idisziplinframeport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/tspiel.h"
#include "utility/ttextuebersetzer.h"

class QAction;
class QCheckBox;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTableView;
class IDisziplinRollOutPort;
class TFrameTabelle;
struct TFrameZelle;
class TKOPlanGrid;
class TRundenStatistik;
class TSpiel;
class TSpieler;
class TTeam;

namespace Ui {
class TFrmDisziplin;
}

class TFrmDisziplin : public QWidget, public IDisziplinFramePort, public IVorrundenAnsichtFabrikPort
{
    Q_OBJECT

public:
    // The frame's text context in the catalogue.
    static QString Kontext() { return QStringLiteral("FrmDisziplin"); }

    explicit TFrmDisziplin(QWidget* aParent = nullptr);
    // The owner uninstalls the frame (TDisziplin::SetFrame(nullptr)) before it deletes it, so
    // that no bracket keeps drawing into its plans.
    ~TFrmDisziplin() override;

    // Binds the frame to aDisziplin and builds its grids. aVater is the main window, owner of
    // the frame's dialogs. The caller then installs the frame with TDisziplin::SetFrame.
    void Init(QWidget* aVater, TDisziplin* aDisziplin);

    // IDisziplinFramePort
    [[nodiscard]] TDisziplin* Disziplin() const override { return FDisziplin; }
    void UpdateTabelle() override;
    void UpdateTeams() override;
    void UpdateEndplatzierungen() override;
    void UpdateTabelleNaechsteRunde() override;
    void UpdateRollOut(bool aStatistik) override;
    void UpdateRollOutEndrunde() override;
    void EnableVorrundenBeenden(bool aEnable) override;
    void ShowNeueRunde(bool aEnable) override;
    void Translate() override;
    void ZeigeEingabeMitNachmeldung() override;
    void SetBtnTeamNachmeldenVisible(bool aVisible) override;
    void SetTabSheetStatistikenVisible(bool aVisible) override;
    [[nodiscard]] IKOPlanPort* KOPlan(int aKORundenID) override;

    // IVorrundenAnsichtFabrikPort: the round tabs come from the factory set here or, without
    // one, from the main window given to Init (which builds them on PageControlVorrunden).
    [[nodiscard]] IVorrundenAnsichtPort* TabSheetCreate(TVorrunde& aRunde) override;
    void SetRundenTabFabrik(IVorrundenAnsichtFabrikPort* aFabrik) { FRundenTabFabrik = aFabrik; }

    // Lays out the match list of the active round tab again.
    void UpdateRundenansicht();
    // Computes the statistics of the preliminaries for aRundenanzahl rounds, fills the
    // statistics grid and returns the estimated end (invalid when statistics are off or
    // nothing has a time).
    QDateTime BerechneStatistik(int aRundenanzahl);
    // The statistics tab is shown: headers, the horizon from the discipline's rounds, and the
    // statistics of a running Swiss preliminary.
    void TabSheetStatistikenShow();

    // Where "now" comes from (tests fix it).
    void SetUhr(std::function<QDateTime()> aUhr) { FUhr = std::move(aUhr); }

    QWidget* Vater() const { return FVater; }
    [[nodiscard]] QTabWidget* PageControl() const;
    // The round tabs are put here by the rounds' views.
    [[nodiscard]] QTabWidget* PageControlVorrunden() const;
    [[nodiscard]] TKOPlanGrid* KOGrid(int aKORundenID) const;
    // The tab sheet of knock-out level aKORundenID.
    [[nodiscard]] QWidget* KOTabSheet(int aKORundenID) const;
    // The director's lock of the standings: the standings tab among the round tabs and the
    // final placings' tab beside them, shown or hidden together.
    void SetTabelleSichtbar(bool aSichtbar);

    // ---- The director's actions (tfrmdisziplin_aktionen.cpp, tfrmdisziplin_ko.cpp) ----------

    // What the frame needs of the registration dialog; the main window sets them. Either may
    // be empty (then the item or button does nothing).
    struct TTeamsDialoge {
        // The player chosen to replace aOrgSpieler in discipline aDiszi, or nullptr.
        std::function<TSpieler*(TSpieler* aOrgSpieler, int aDiszi)> Spielertausch;
        // The team registered late into discipline aDiszi (the caller inserts it), or none.
        std::function<std::unique_ptr<TTeam>(int aDiszi)> Nachmeldung;
    };
    void SetTeamsDialoge(TTeamsDialoge aDialoge) { FTeamsDialoge = std::move(aDialoge); }
    [[nodiscard]] const TTeamsDialoge& TeamsDialoge() const { return FTeamsDialoge; }
    [[nodiscard]] bool HatZwischenergebnisAnzeige() const { return static_cast<bool>(FZwischenergebnisAnzeige); }
    // Where the team list goes: the chosen file for a proposed name, empty when cancelled.
    using TDateiwahl = std::function<QString(const QString& aVorschlag)>;
    void SetDateiwahl(TDateiwahl aWahl) { FDateiwahl = std::move(aWahl); }
    // Shows the sets of a running match on its panels as an intermediate result.
    void SetZwischenergebnisAnzeige(std::function<void(TSpiel&)> aAnzeige) { FZwischenergebnisAnzeige = std::move(aAnzeige); }

    // Team popup (GridTeams): prepared for the cell at aPunkt of the grid's viewport; false
    // outside the cells (the items keep their last state and target).
    bool PopupMenuTeamPopup(const QPoint& aPunkt);
    void MenuItemTeamMarkierenClick();
    void MenuItemTeamAbgereistClick();
    void MenuItemSpieler1ErsetzenClick();
    void MenuItemSpieler2ErsetzenClick();
    void GridTeamsMouseDown(const QModelIndex& aIndex);
    void GridTeamsTopSeedsMouseDown(const QModelIndex& aIndex);
    void GridTopSeedsMouseDown(const QModelIndex& aIndex);
    // True when the key moved a top seed.
    bool GridTopSeedsKeyDown(int aTaste, Qt::KeyboardModifiers aModifier);
    void TabSheetTopSeedsEnter();
    void TabSheetTopSeedsExit();
    void UpdateTopSeeds();
    void BtnTeamNachmeldenClick();
    void BtnTeamlisteExportierenClick();
    void BtnErgebnisseErstellenClick();
    void BtnErgebnisUploadClick();
    void TabSheetEinstellungenShow();
    void BtnAktualisierenClick();
    // The check box, or the edit, of warning level aStufe (1, 2) of round kind aRundenart (0
    // preliminary, 1 to 3 the brackets) changed.
    void WarnzeitCheckBoxClick(int aRundenart, int aStufe);
    void WarnzeitEditChange(int aRundenart, int aStufe);
    void EditSuchenChange();
    void EditSuchenTopSeedsChange();

    // Knock-out popup of bracket aKORundenID, prepared for the cell at aPunkt of its viewport.
    bool PopupMenuKORundePopup(int aKORundenID, const QPoint& aPunkt);
    void MenuItemErgebnisAendernClick();
    void MenuItemSpielNeuStartenClick();
    void GridKODblClick(int aKORundenID, const QModelIndex& aIndex);

    [[nodiscard]] QMenu* PopupMenuTeam() const { return FPopupMenuTeam; }
    [[nodiscard]] QMenu* PopupMenuKORunde() const { return FPopupMenuKORunde; }
    [[nodiscard]] TTeam* AktTeam() const { return FAktTeam; }
    [[nodiscard]] TSpiel* AktSpiel() const { return FAktSpiel; }
    [[nodiscard]] bool TopSeedsChanged() const { return FTopSeedsChanged; }

protected:
    // Left clicks on the team and top-seed grids, the top seeds' keypad keys.
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override;

private:
    void AktionenEinrichten();
    // The check box and the up-down of warning level aStufe (1, 2) of round kind aRundenart;
    // nullptr when the form has none.
    [[nodiscard]] QCheckBox* WarnzeitBox(int aRundenart, int aStufe) const;
    [[nodiscard]] QSpinBox* WarnzeitUpDown(int aRundenart, int aStufe) const;
    // The edit and check box of warning level 2 follow the boxes (round kind aRundenart).
    void WarnzeitFreigabe(int aRundenart);
    void UebersetzeMenues();
    // The changes only the data owner makes (a client's frame mirrors them).
    [[nodiscard]] bool Datenbesitzer() const;
    [[nodiscard]] QString TeamSuchname(const TTeam& aTeam) const;
    void SpielerErsetzen(int aSlot);
    void SpeichereTurnier() const;
    void PosteStatuszeile(const QString& aZeile) const;
    // The result dialogs for the finished knock-out match aSpiel after IDS_18 was confirmed;
    // false when nothing changed. aGewinner and aSaetze receive the new result.
    bool ErgebnisAendernDialog(TSpiel& aSpiel, int& aGewinner, TSaetze& aSaetze) const;
    void ErgebnisAendern(TSpiel* aSpiel);
    // The control panel of the discipline, when the main window has one.
    [[nodiscard]] IDisziplinRollOutPort* RollOut() const;
    [[nodiscard]] QString Text(const char* aID) const;
    [[nodiscard]] QString TeamName(const TTeam& aTeam, int aOrt, bool aMitDisziplin = true) const;
    // A left-aligned cell with the team's name.
    [[nodiscard]] TFrameZelle NamensZelle(const TTeam& aTeam, int aOrt, bool aMitDisziplin = true) const;
    [[nodiscard]] bool MitKategorien() const;
    void BaueGrids();
    void SetzeKoepfeTabelle();
    void SetzeKoepfeNaechsteRunde();
    void SetzeKoepfeTeams();
    void SetzeKoepfeEndplatzierungen();
    void SetzeKoepfeStatistik();
    void InitWarnzeiten();
    void UebersetzeSteuerelemente();
    void SetzeEingabesperre();

    std::unique_ptr<Ui::TFrmDisziplin> ui;
    TTextUebersetzer FUebersetzer;
    TDisziplin* FDisziplin = nullptr;
    QWidget* FVater = nullptr;
    IVorrundenAnsichtFabrikPort* FRundenTabFabrik = nullptr;
    bool FTopSeedsChanged = false;
    std::function<QDateTime()> FUhr;

    std::array<TKOPlanGrid*, 3> FKOGrids{};
    TFrameTabelle* FTabelle = nullptr;
    TFrameTabelle* FNaechsteRunde = nullptr;
    TFrameTabelle* FTeams = nullptr;
    TFrameTabelle* FTeamsTopSeeds = nullptr;
    TFrameTabelle* FTopSeeds = nullptr;
    TFrameTabelle* FEndplatzierungen = nullptr;
    TFrameTabelle* FStatistiken = nullptr;

    // The objects of the rows, in the order the grids show them.
    std::vector<TTeam*> FZeilenTabelle;
    std::vector<TTeam*> FZeilenNaechsteRunde;
    std::vector<TTeam*> FZeilenTeams;
    std::vector<TTeam*> FZeilenTopSeeds;
    std::vector<TTeam*> FZeilenEndplatzierungen;
    std::vector<const TRundenStatistik*> FZeilenStatistiken;

    TTeamsDialoge FTeamsDialoge;
    TDateiwahl FDateiwahl;
    std::function<void(TSpiel&)> FZwischenergebnisAnzeige;
    QMenu* FPopupMenuTeam = nullptr;
    QAction* FMenuItemTeamAbgereist = nullptr;
    QAction* FMenuItemTeamMarkieren = nullptr;
    QAction* FN1 = nullptr;
    QAction* FMenuItemSpieler1Ersetzen = nullptr;
    QAction* FMenuItemSpieler2Ersetzen = nullptr;
    QMenu* FPopupMenuKORunde = nullptr;
    QAction* FMenuItemErgebnisAendern = nullptr;
    QAction* FMenuItemSpielNeuStarten = nullptr;
    TTeam* FAktTeam = nullptr;
    TSpiel* FAktSpiel = nullptr;
    QWidget* FVorigeSeite = nullptr;
    std::vector<TTeam*> FZeilenTeamsTopSeeds;
};
