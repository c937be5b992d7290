#pragma once

// The main window. Its creation (FormCreate) is the program's whole start, on the user-interface
// thread before the window first shows: logging, the translation module, the data hub on the
// real database layer, the worker tasks, the start-up window, the role of this instance, the
// menus, the main timer and the database worker. It shows every worker reply in its log panes
// and status labels, and its end stops the timers and workers and releases the data hub, so the
// workers write their files.
//
// The frame: the menu bar, the left bar (ScrollBoxEinstellungen: the fixed roll-outs on top in
// PnlEinstellungenPermanent, the control panels below in PnlRollOuts), the page control
// (overview, expert page with three log panes, streaming and app pages) and the status bar
// (LblStatus, LblStatusDatenbank). Controls carry the names of the design; the texts come from
// the catalogue context "FormTurnier".

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "model/ports/ihauptfensterport.h"
#include "model/ports/imultiuserclientport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "ui/main/steuerung/disziplinstartbefehle.h"
#include "ui/main/steuerung/vorrundenendebefehle.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/registration/tteamsdlg.h"
#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

class IDatenbankAnbindung;
class TDatenbankAnbindung;
class IProgrammstartDienste;
class ITurnierstartDialoge;
class QAction;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TDataModuleTranslation;
class TDaten;
class TDisziplin;
class TFrmDisziplin;
class TRollOut;
class TErgebnisDialoge;
class TErgebnisUploadSeite;
class TFormUebersicht;
class TInfoAblage;
class TFehlerberichtDlg;
class TLivetickerZuruecksetzenDlg;
class TTurnierWiederherstellenDlg;
class TTurnierstartDlg;
class TOnlineMenue;
class TRueckfrageDialoge;
class TSpieler;
class TSpielerlisteSeite;
class TSpielerSuche;
class TTeilnehmerlisteSeite;
class TTurnierinfoSeite;
class TWorkerVerbund;
// The overview's parts.
class ISpielPanelAblagePort;
class QDateTime;
class QLabel;
class QListWidget;
class QToolButton;
class TTooltipPanel;
class TTurnier;
class TUebersichtsbereich;
class TUebersichtsKopf;

namespace Ui {
class FormTurnier;
}

class TFormTurnier : public QMainWindow, public IHauptfensterPort, public IVorrundenAnsichtFabrikPort
{
    Q_OBJECT

public:
    // Lines a log pane keeps; older ones are dropped.
    static constexpr int MaxLogZeilen = 5000;
    // Interval of the main timer.
    static constexpr int Timer1IntervallMs = 5000;

    struct TOptionen {
        // The start-up window's services (not owned; nullptr: the program's own).
        IProgrammstartDienste* StartDienste = nullptr;
        // The start-up window's pause before it closes itself.
        int StartfensterPauseMs = 2000;
        // The database layer installed before the data hub is created (not owned; nullptr: the
        // window creates the real one).
        IDatenbankAnbindung* Datenbank = nullptr;
        // Runs right after the data hub was created (tests put their access data in here).
        std::function<void(TDaten&)> NachDatenhub;
        // The data owner's start screen and set-up flows at the end of the creation; off, the
        // window starts without a tournament (tests that build their own).
        bool Startbildschirm = false;
        // The dialogs of those flows (not owned; nullptr: the real ones). Setting it also turns
        // the start screen on.
        ITurnierstartDialoge* StartDialoge = nullptr;
        // How a client shows its connection dialog; empty: modally (tests answer it here).
        std::function<void(QDialog&)> ClientVerbindenAnzeige;
        // The window's controls are built during the start-up window's closing pause, not
        // before the start-up window shows (the program's start); off, the constructor builds
        // them.
        bool AufbauInDerPause = false;
    };

    explicit TFormTurnier(QWidget* aParent = nullptr);
    explicit TFormTurnier(TOptionen aOptionen, QWidget* aParent = nullptr);
    // FormDestroy: stops the multi-user task, the timers and the workers, releases the hub.
    ~TFormTurnier() override;

    // The creation step, once; modal windows (start-up window) run inside it.
    void FormCreate();
    // Set when the start ended without the message loop (the start dialog's quit, a cancelled
    // client connection).
    [[nodiscard]] bool Beenden() const { return FBeenden; }

    // The memo of the start-up window as it closed.
    [[nodiscard]] const QString& StartfensterMemo() const { return FStartfensterMemo; }
    [[nodiscard]] QTimer* Timer1() const { return FTimer1; }
    [[nodiscard]] TWorkerVerbund* Workerverbund() const { return FWorker.get(); }

    // The form's texts in aSprache (menus, pages, labels); the language items' ticks.
    void SpracheAnwenden(TSprache aSprache);
    // The pages without a tab and the match search of the left bar.
    [[nodiscard]] TSpielerlisteSeite* Spielerliste() const { return FSpielerliste; }
    [[nodiscard]] TTeilnehmerlisteSeite* Teilnehmerliste() const { return FTeilnehmerliste; }
    [[nodiscard]] TTurnierinfoSeite* Turnierinfo() const { return FTurnierinfo; }
    [[nodiscard]] TErgebnisUploadSeite* ErgebnisUpload() const { return FErgebnisUpload; }
    [[nodiscard]] TSpielerSuche* SpielerSuche() const { return FSpielerSuche; }
    // The registration dialog keeps the participant list current through these.
    void HinzufuegenSpielerZuTeilnehmerliste(TSpieler* aSpieler);
    void EntferneSpielerAusTeilnehmerliste(TSpieler* aSpieler);

    // The database label's text for a state ("Datenbankstatus: ONLINE" ...); empty for Keine.
    [[nodiscard]] static QString DatenbankstatusText(TDatenbankStatus aStatus, TSprache aSprache = TSprache::Deutsch);
    // The colour ($BBGGRR) of a log line of reply level aStufe.
    [[nodiscard]] static int AntwortFarbe(int aStufe);
    // A worker's reply in aSprache: the background and status workers write their catalogue
    // texts in the language of the moment the work was posted ("[OD] Save completed (PDF)");
    // a reply that is one of those texts, after its discipline's "[OD] ", is given in aSprache.
    // Any other text stays as it is.
    [[nodiscard]] static QString WorkerantwortInSprache(const QString& aText, TSprache aSprache);

    // ---- IHauptfensterPort ----
    void UebersichtAnpassen() override;
    void UpdateSpieleUebersicht() override;
    void UpdateWiederaufrufe(bool aNeu) override;
    void UpdateRollOuts() override;
    void TischBelegungGeaendert() override;
    void UpdateNichtAufgerufeneSpiele() override;
    void TabSheetUebersichtResize() override;
    void EdtSchriftgroesseSpieleChange() override;
    void ShowToolTip(const QPoint& aPunkt, const QString& aText) override;
    void HideToolTip() override;
    void SetSanduhr(bool aSanduhr) override;
    [[nodiscard]] IDisziplinRollOutPort* GetRollOut(int aDiszID) override;
    [[nodiscard]] IWiederaufrufPanelPort* ErstelleWiederaufrufPanel(TSpiel* aSpiel, TTeam* aTeam, int aTischnr) override;
    void WriteUploadLog(int aLevel, const QString& aText) override;
    void WriteKozoomLog(int aLevel, const QString& aText) override;
    void WriteTamberinLog(int aLevel, const QString& aText) override;
    void WriteStatusLog(const QString& aText) override;
    void WriteLivetickerLog(const QString& aText) override;
    void AktionNichtZustellbar(const QString& aBeschreibung, const QString& aGrund) override;
    void ShowDatenbankStatus(TDatenbankStatus aStatus, const QString& aText) override;
    void SpeicherfehlerAnzeigen(const QString& aFehler) override;
    // A log file that cannot be written, told once by the log writer.
    void LogfehlerAnzeigen(const QString& aText);

    // ---- Overview, main timer, re-call area, tooltip, wheel (tformturnier_uebersicht.cpp) ----
    // Builds the overview's areas, the re-call area and the list of matches not called, the
    // tooltip and the application-wide wheel and side-button filter.
    void UebersichtEinrichten();
    // The texts of the re-call area and the list in the data hub's language.
    void UebersichtTexteAnwenden();
    // Installs aTurnier's views: the panel pool, the panel places and re-call labels of the
    // match controller, a row for every table. Every flow that installs a tournament (new,
    // loaded, restored, rebuilt on a client) calls it once the tables exist.
    void TurnierInstallieren(TTurnier* aTurnier);
    // A row for every table that has none (after the table dialog or tables added later).
    void TischanzeigenAufbauen();
    // The full refresh of the overview and the information screens.
    void AnsichtAktualisieren();
    // One main-timer tick at aJetzt (the timer's handler runs it with the clock).
    void Timer1Tick(const QDateTime& aJetzt);
    // The information screens' side of the panel places (nullptr until screens exist).
    void SetInfoAblage(ISpielPanelAblagePort* aAblage);
    [[nodiscard]] TUebersichtsbereich* Uebersichtsbereich() const { return FUebersicht; }
    // The round tabs of the discipline frames (the frames ask their main window).
    [[nodiscard]] IVorrundenAnsichtPort* TabSheetCreate(TVorrunde& aRunde) override;
    // The re-call area (its title button, its panel) and the list of matches not called.
    [[nodiscard]] QToolButton* WiederaufrufeTitel() const;
    [[nodiscard]] QWidget* PnlWiederaufrufe() const { return FPnlWiederaufrufe; }
    [[nodiscard]] QListWidget* ListBoxNichtAufgerufeneSpiele() const { return FListBoxNichtAufgerufeneSpiele; }
    [[nodiscard]] TTooltipPanel* PnlTooltip() const { return FPnlTooltip; }
    // The re-call area collapsed or expanded (the expand handler resets the title colour).
    void SetWiederaufrufeEingeklappt(bool aEingeklappt);
    // ---- Information screens -------------------------------------------------------------
public:
    // The screens, one per monitor other than the primary one and at least one, in the order
    // of Uebersichten(); created after the start-up window, owned by this window.
    [[nodiscard]] const std::vector<TFormUebersicht*>& Bildschirme() const { return FBildschirme; }
    // The screens' side of the panel placement (the calls of the information-screen view).
    [[nodiscard]] TInfoAblage* InfoAblage() const { return FInfoAblage.get(); }
    // Shows every screen (on its monitor's work area when there are extra monitors and the box
    // asks for it, else as a window), or hides them all when they are shown; with Shift and
    // Ctrl held it switches the internal view instead (tformturnier_menue.cpp).
    void BtnInfofensterClick(Qt::KeyboardModifiers aTasten = {});
    // What closing a screen does while the registration dialog is open: it toggles the
    // dialog's registration lists and returns true; false when the dialog is not open.
    void SetAnmeldungenInfofenster(std::function<bool()> aUmschalten) { FAnmeldungenInfofenster = std::move(aUmschalten); }

private:
    void BildschirmeEinrichten();
    void InfofensterSchliessen();
    void BildschirmeBeenden();
    std::vector<TFormUebersicht*> FBildschirme;
    std::unique_ptr<TInfoAblage> FInfoAblage;
    std::function<bool()> FAnmeldungenInfofenster;
    // ---- end information screens ---------------------------------------------------------
public:
    // ---- Registration: the registration dialog and the player editor ----------------------
    // "Anmeldungen": the registration dialog for every discipline not started yet.
    void MenuItemAnmeldungenClick();
    // The registration dialog before the start (aVorstart) or for a running tournament, for
    // every discipline (aDiszi -1) or one; true when teams changed (the control panels' button).
    bool TeamsDialogZeigen(bool aVorstart, int aDiszi);
    // Opens the player editor for a player of the dictionary (the lists' "Spieler bearbeiten").
    void SpielerBearbeiten(TSpieler* aSpieler);
    // The open registration dialog (TeamsDlg), nullptr while none is open.
    [[nodiscard]] TTeamsDlg* TeamsDlg() const { return FTeamsDlg; }
    // An information screen closes while the dialog is open: the dialog's screen button follows.
    void AnmeldungInfofensterGeschlossen();
    // What the registration dialog asks of the information screens (refresh the registration
    // lists, visible, show or hide, the display configuration); the screens' wiring sets them.
    TTeamsDlg::TAnbindung& AnmeldungAnbindung() { return FAnmeldungAnbindung; }

protected:
    void showEvent(QShowEvent* aEreignis) override;
    bool event(QEvent* aEreignis) override;

private:
    // The window's minimum: what its pages need, but no more than its screen's work area.
    void MindestgroesseBegrenzen();
    // The status bar's database label for a state the worker reported (or, at the start, the
    // state the start-up window left).
    void DatenbanklabelSetzen(TDatenbankStatus aStatus);

    // ---- Tournament display: discipline tabs, control panels, left bar, language ----
public:
    // One tab with its frame and one control panel per shown discipline, in the phase of the
    // discipline; the fixed roll-outs of the left bar; the participant grid.
    void TurnierAnzeigen();
    // One discipline shown later: in the phase before its knock-out rounds, or (ids 13..26)
    // before its start.
    void DisziplinAnzeigen(TDisziplin* aDisziplin);
    void ZusatzDisziplinAnzeigen(TDisziplin* aDisziplin);
    [[nodiscard]] TFrmDisziplin* GetFrameDisziplin(int aDiszID) const;
    [[nodiscard]] TDisziplinRollOut* RollOutVon(int aDiszID) const;
    // Re-stacks the left bar: the fixed roll-outs, then the visible control panels.
    void JvRollOutResize() override;
    // The left bar's height to scroll: the fixed roll-outs and the visible control panels.
    [[nodiscard]] int Scrollbereich() const { return FScrollbereich; }
    // The fixed roll-outs; their contents come from the overview, the information-screen
    // controls and the match search.
    [[nodiscard]] TRollOut* JvRollOutEinstellungen() const { return FJvRollOutEinstellungen; }
    [[nodiscard]] TRollOut* JvRollOutWiederaufrufe() const { return FJvRollOutWiederaufrufe; }
    [[nodiscard]] TRollOut* JvRollOutNichtAufgerufen() const { return FJvRollOutNichtAufgerufen; }
    [[nodiscard]] TRollOut* JvRollOutSpielerSuchen() const { return FJvRollOutSpielerSuchen; }
    // The tab sheet and the settings menu item of discipline id aDiszID (0..26).
    [[nodiscard]] QWidget* DisziplinTab(int aDiszID) const;
    [[nodiscard]] QAction* EinstellungenMenuItem(int aDiszID) const;
    // The commands of the control panels' buttons (start, draw, tables, end of the
    // preliminaries ...); every panel, also those created later, gets them.
    void SetRollOutBefehle(TDisziplinRollOut::TBefehle aBefehle);
    // The information screens' part of showing a tournament (button, separator, fonts).
    void SetInfofensterVorbereitung(std::function<void()> aSchritt) { FInfofensterVorbereitung = std::move(aSchritt); }

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override;

private:
    void AnzeigeEinrichten();
    void SprachwechselVerbinden();
    // The controls, menus and pages; once.
    void Aufbauen();
    // Aufbauen when it has not run yet, with the language and what waited for the controls.
    void AufbauNachholen();
    void AnsichtenFreigeben();
    TDisziplinRollOut* ErstelleRollOut(TDisziplin* aDisziplin);
    void ErstelleFrame(TDisziplin* aDisziplin);
    // A discipline's control panel (before its start, or before its knock-out rounds), its
    // tab with a new frame, the tab shown.
    void EinstellungsPanelZeigen(TDisziplin* aDisziplin, bool aVorKORunde = false);
    // Folds the player search away while the bar cannot show the fixed roll-outs and the
    // control panels (aPanelhoehe high) at once, and opens it again when it can.
    void SpielerSucheAnpassen(int aPanelhoehe);
    void TabBeschriften(TDisziplin* aDisziplin);
    void PageControlDisziplinenChange(int aIndex);
    void SprachItemClick(TSprache aSprache);
    void SprachhakenSetzen(TSprache aSprache);
    void siLL_FormTurnierChangeLanguage(TSprache aSprache);
    void AnzeigeTexteAnwenden();

    std::array<TFrmDisziplin*, 27> FFramesDiszi{};
    std::array<TDisziplinRollOut*, 27> FRollOuts{};
    // A count of the tables is due on the next turn of the event loop.
    bool FTischzaehlungAngefordert = false;
    // The place of each panel in the stack: panels shown later stand lower.
    std::array<int, 27> FRollOutFolge{};
    int FNaechsteFolge = 0;
    std::array<QWidget*, 27> FTabSheets{};
    std::array<QAction*, 27> FMenuItemsDiszi{};
    TRollOut* FJvRollOutEinstellungen = nullptr;
    TRollOut* FJvRollOutWiederaufrufe = nullptr;
    TRollOut* FJvRollOutNichtAufgerufen = nullptr;
    TRollOut* FJvRollOutSpielerSuchen = nullptr;
    // The player search gave up its room while the bar was too short for everything.
    bool FSpielerSucheWeicht = false;
    // The director opened the player search himself: it stays open.
    bool FSpielerSucheGewollt = false;
    TTextUebersetzer FAnzeigeUebersetzer{QStringLiteral("FormTurnierAnzeige")};
    TDisziplinRollOut::TBefehle FRollOutBefehle;
    std::function<void()> FInfofensterVorbereitung;
    int FScrollbereich = 0;
    // ---- end of the tournament display ----

    // ---- Starting a discipline (tformturnier_start.cpp) ----
public:
    // The registration dialog the registrations button opens (aVorstart; aDiszi -1 for every
    // discipline); returns whether teams changed. Until one is set, the real dialog opens.
    void SetTeamsDialog(std::function<bool(bool aVorstart, int aDiszi)> aDialog);
    // How the start's dialogs are shown; empty: modally. Tests answer the dialogs here.
    void SetStartDialogAnzeige(std::function<void(QDialog&)> aZeigen);

private:
    void StartEinrichten();
    TStartDienste FStartDienste;
    // ---- end of starting a discipline ----

    // ---- End of the preliminaries and knock-out rounds (tformturnier_koende.cpp) ----
private:
    void KOEndeEinrichten();
    // ---- end of the end of the preliminaries ----

private:
    // The first activation: maximised on the primary monitor.
    void FormActivate();
    void ActBeendenExecute();
    void Timer1Timer();
    // Step 14 and the client's menus.
    void RolleAnwenden();
    void LogPaneEinrichten(QPlainTextEdit* aPane);
    // The list pages, the tournament information, the upload settings and the match search:
    // pages without a tab that their menu items bring to the front.
    void ListenseitenEinrichten();
    void SeiteNachVorn(QWidget* aSeite);
    void SchreibeZeile(QPlainTextEdit* aPane, const QString& aZeile, int aFarbe);

    // ---- Match panel actions and result dialogs (tformturnier_ergebnis.cpp) ----
private:
    // Installs the result dialogs as the data hub's result port.
    void ErgebnisDialogeEinrichten();
    std::unique_ptr<TErgebnisDialoge> FErgebnisDialoge;
    // ---- end of match panel actions and result dialogs ----

    // ---- Discipline frame actions: the registration dialog behind late registration and
    // player replacement, the panels' intermediate results (tformturnier_frameaktionen.cpp) ----
private:
    void FrameAktionenEinrichten(TFrmDisziplin* aFrame);
    // ---- end of discipline frame actions ----

    std::unique_ptr<Ui::FormTurnier> FUi;
    TOptionen FOptionen;
    TTextUebersetzer FUebersetzer;
    std::unique_ptr<TDataModuleTranslation> FTranslation;
    std::unique_ptr<TDatenbankAnbindung> FEigeneDatenbank;
    std::unique_ptr<TWorkerVerbund> FWorker;
    std::unique_ptr<TRueckfrageDialoge> FRueckfrage;
    TDaten* FDaten = nullptr;
    QAction* N3 = nullptr;
    TSpielerlisteSeite* FSpielerliste = nullptr;
    TTeilnehmerlisteSeite* FTeilnehmerliste = nullptr;
    TTurnierinfoSeite* FTurnierinfo = nullptr;
    TErgebnisUploadSeite* FErgebnisUpload = nullptr;
    TSpielerSuche* FSpielerSuche = nullptr;
    TOnlineMenue* FOnlineMenue = nullptr;
    QTimer* FTimer1;
    QString FStartfensterMemo;
    // Failing log files told before the controls were built; shown once they are.
    QStringList FOffeneLogfehler;
    bool FAufgebaut = false;
    bool FBeenden = false;
    // A tournament file or snapshot could not be written and no write has succeeded since.
    bool FSpeicherfehler = false;
    bool FErstellt = false;
    bool FAktiviert = false;
    bool FSanduhr = false;

    // ---- Overview, main timer, re-call area, tooltip, wheel ----
    void ListBoxNichtAufgerufeneSpieleClick();
    TUebersichtsbereich* FUebersicht = nullptr;
    TUebersichtsKopf* FUebersichtsKopf = nullptr;
    QWidget* FPnlWiederaufrufe = nullptr;
    QLabel* FLblKeineWiederaufrufe = nullptr;
    QListWidget* FListBoxNichtAufgerufeneSpiele = nullptr;
    TTooltipPanel* FPnlTooltip = nullptr;
    QObject* FRadFilter = nullptr;
    // ---- Registration lists on the screens (tformturnier_meldungen.cpp) ----
    void MeldungenEinrichten();
    void MeldungenAktualisieren();
    void MeldungenZeigen(bool aZeigen, bool aZweiterMonitor);
    void MeldungenSchriftgroesse(int aGroesse, bool aAlle);
    // ---- Registration ----
    void AnmeldungEinrichten();
    // The end of a pre-registration sync that no registration dialog shows (closed meanwhile).
    void VoranmeldungsabgleichOhneDialog(const TVoranmeldungsabgleichLauf::TStand& aStand);
    QPointer<TTeamsDlg> FTeamsDlg;
    TTeamsDlg::TAnbindung FAnmeldungAnbindung;
    // The pre-registration sync: the window's own, so that its answer outlives the dialog.
    TVoranmeldungsabgleichLauf* FVoranmeldungsabgleich = nullptr;
    // ---- Online services: the streaming and app pages (tformturnier_online.cpp) ----
    void OnlineSeitenEinrichten();
    void OnlineTexteAnwenden(TSprache aSprache);
    void MenuItemKozoomClick();
    // Both radio buttons: the token edit follows the mode; the token is put aside in the app mode.
    void RadioButtonLivestreamClick();
    void BtnStartClick();
    void BtnStopClick();
    void MenuItemTamberinAppClick();
    void BtnStartTamberinAppClick();
    void BtnStopTamberinAppClick();
    // Only the instance that owns the data starts the online services.
    [[nodiscard]] bool OnlineErlaubt() const;
    // The results and placings the result upload has not brought to the federation site yet are
    // named to the director before the program quits; true when the window may close (nothing
    // waits, or the director quits anyway).
    [[nodiscard]] bool UploadsBeimBeendenBestaetigt();
    TTextUebersetzer FOnlineUebersetzer{QStringLiteral("FormTurnierOnline")};
    QRadioButton* RadioButtonLivestream = nullptr;
    QRadioButton* RadioButtonApp = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnStop = nullptr;
    QAction* MenuItemTamberinApp = nullptr;
    QLineEdit* LabeledEditTamberinURL = nullptr;
    QPushButton* BtnStartTamberinApp = nullptr;
    QPushButton* BtnStopTamberinApp = nullptr;
    // The mode the page shows (the app mode puts the token aside).
    bool FKozoomAppModus = false;
    // ---- Support: problem report and live-ticker reset (tformturnier_support.cpp) ----
public:
    // The two menu items; the dialogs are opened modally unless a test opens them itself.
    [[nodiscard]] QAction* ActFehlerbericht() const { return FActFehlerbericht; }
    [[nodiscard]] QAction* MenuItemReinitLiveticker() const { return FMenuItemReinitLiveticker; }
    void SetFehlerberichtOeffnen(std::function<void(TFehlerberichtDlg&)> aOeffnen) { FFehlerberichtOeffnen = std::move(aOeffnen); }
    void SetLivetickerZuruecksetzenOeffnen(std::function<void(TLivetickerZuruecksetzenDlg&)> aOeffnen)
    {
        FLivetickerZuruecksetzenOeffnen = std::move(aOeffnen);
    }
    void ActFehlerberichtExecute();
    void MenuItemReinitLivetickerClick();
    // The start screen's restore: the restore dialog; false when it was cancelled (the loaded
    // tournament and tables are discarded, the caller shows the start screen again).
    bool LaufendesTurnierLaden();
    // The tournament views' builder (discipline tabs, control panels, overview) and the plain
    // load of a tournament file, which the restore calls; other areas of the window set them.
    void SetTurnierAnzeigen(std::function<void()> aAnzeigen) { FTurnierAnzeigen = std::move(aAnzeigen); }
    void SetAltesTurnierLaden(std::function<void(const QString&)> aLaden) { FAltesTurnierLaden = std::move(aLaden); }
    void SetWiederherstellenOeffnen(std::function<void(TTurnierWiederherstellenDlg&)> aOeffnen)
    {
        FWiederherstellenOeffnen = std::move(aOeffnen);
    }

private:
    void SupportEinrichten();
    void SupportTexteAnwenden(TSprache aSprache);
    TTextUebersetzer FSupportUebersetzer{QStringLiteral("FormTurnierSupport")};
    QAction* FActFehlerbericht = nullptr;
    QAction* FMenuItemReinitLiveticker = nullptr;
    std::function<void(TFehlerberichtDlg&)> FFehlerberichtOeffnen;
    std::function<void(TLivetickerZuruecksetzenDlg&)> FLivetickerZuruecksetzenOeffnen;
    std::function<void(TTurnierWiederherstellenDlg&)> FWiederherstellenOeffnen;
    std::function<void()> FTurnierAnzeigen;
    std::function<void(const QString&)> FAltesTurnierLaden;
    void JournalAnzeigen(const QString& aDatei);
    // ---- Display settings: name display and panel heights, display configuration
    //      (tformturnier_anzeigeeinst.cpp) ----
public slots:
    // "Anzeigeeinstellungen": the name-display dialog, the settings stored, then the views its
    // change flags name are redone.
    void MenuItemAnzeigeeinstellungenClick();
    // "Bildschirme": the display configuration with one page per monitor.
    void MenuItemBildschirmeClick();

public:
    // How the two dialogs are shown; empty: modally. Tests answer them here.
    void SetAnzeigeeinstellungenZeigen(std::function<void(class TEinstellungenDlg&)> aZeigen)
    {
        FAnzeigeeinstellungenZeigen = std::move(aZeigen);
    }
    void SetBildschirmeZeigen(std::function<void(class TAnzeigeKonfigDlg&)> aZeigen) { FBildschirmeZeigen = std::move(aZeigen); }
    // What a monitor's settings page does to the left bar's table font edit when there is one
    // screen: the edit shows the size without running its change handler. Tests watch it here;
    // unset, the edit itself takes the size.
    void SetTabellenschriftEintragen(std::function<void(int)> aEintragen) { FTabellenschriftEintragen = std::move(aEintragen); }
    // A screen for a monitor found later: hidden, owned and listed like those of the start (the
    // caller puts it into Uebersichten()).
    TFormUebersicht* BildschirmHinzufuegen();

private:
    void AnzeigeEinstellungenEinrichten();
    void TabellenschriftEintragen(int aGroesse);
    void PanelHoehenAnpassen();
    std::function<void(class TEinstellungenDlg&)> FAnzeigeeinstellungenZeigen;
    std::function<void(class TAnzeigeKonfigDlg&)> FBildschirmeZeigen;
    std::function<void(int)> FTabellenschriftEintragen;
    // ---- end of display settings ----
    // ---- Start screen and tournament set-up flows (tformturnier_startablauf.cpp) ----
public:
    // How the flows show their dialogs, messages and file choices; an empty member: modally.
    // Tests answer them here.
    struct TStartablaufAnzeige {
        std::function<void(QDialog&)> Dialog;
        std::function<void(bool aWarnung, const QString& aText)> Meldung;
        std::function<QString(const QString& aTitel, const QString& aVerzeichnis)> DateiWaehlen;
    };
    void SetStartablaufAnzeige(TStartablaufAnzeige aAnzeige) { FStartablaufAnzeige = std::move(aAnzeige); }
    // The start screen and its flows until the user quits (Beenden) or a tournament is shown.
    void ZeigeTurnierStartDialog();
    // A tournament file through the tournament and table dialogs (empty: the file dialog);
    // cancelled, no tournament is left.
    void AltesTurnierLaden(const QString& aXmlDatei);
    // "Zusätzliche Disziplin": disciplines added to the running tournament.
    void MenuItemZusaetzlicheDisziplinClick();
    // The edition's picture settings; afterwards every visible information screen shows them.
    void MenuItemOstrabelClick();
    // The data hub's current tournament installed and shown: controllers, views, display.
    void TurnierUebernehmenUndAnzeigen();

private:
    class TStartablaufDialoge;
    friend class TStartablaufDialoge;
    void StartablaufEinrichten();
    // The start screen built while the start-up window waits out its pause, when this window
    // will show it; taken (and brought up to date) when it is first shown.
    void StartdialogVorbauen();
    TStartablaufAnzeige FStartablaufAnzeige;
    std::unique_ptr<TTurnierstartDlg> FStartdialogVorgebaut;
    // ---- end of the start screen and set-up flows ----
    // ---- Multi-user server: the page "Quib-Server" behind the menu item "Server" ----
public:
    [[nodiscard]] class TQuibServerSeite* QuibServerSeite() const { return FQuibServerSeite; }

private:
    void ServerseiteEinrichten();
    class TQuibServerSeite* FQuibServerSeite = nullptr;

    // ---- Main menus and information-screen controls (tformturnier_menue.cpp) ----
public:
    // The table font of the information screens: every screen's discipline tables and the
    // right side's width, which carries over from screen to screen (the core calls it after
    // phase changes; the edit's own change also gives every screen the edit's size).
    void EdtSchriftgroesseTabellenChange() override;
    // Whether the information screens are shown (the button's caption follows it).
    [[nodiscard]] bool InfofensterSichtbar() const { return FInfofensterSichtbar; }
    void MenuItemUebersichtClick();
    void MenuItemAktualisierenClick();
    void MenuItemErgebnisseEingebenClick();
    // The settings dialog of the discipline in slot aSlot (the discipline items of the menu).
    void ActEinstellungenExecute(int aSlot);
    void EdtScrollgeschwindigkeitChange();
    // The expert page's scroll interval and step for every screen, or for none with a message.
    void BtnAnwendenClick();
    // Appends the preliminary rounds' durations of every discipline to the statistics page.
    void TabSheetStatistikenShow();

private:
    void MenueEinrichten();
    // The item of the tree named aName (nullptr before the menus are built).
    [[nodiscard]] QAction* Menueeintrag(const char* aName) const;
    void MenueTexteAnwenden(TSprache aSprache);
    void EinstellungenRollOutEinrichten();
    void ExpertenseiteEinrichten();
    void MenueSichtbarkeitAnwenden();
    // The screens' part of showing a tournament, and what follows the registration dialog.
    void InfofensterVorbereiten();
    void InfofensterNachAnmeldung();
    void InfofensterZeigen(bool aZweiterMonitor);
    void InfofensterAusblenden();
    void InfofensterknopfBeschriften();
    // The expanded height of the roll-out "Einstellungen" for its texts at its width.
    void EinstellungenRollOutHoeheAnpassen();
    static constexpr int EinstellungenInhaltHoehe = 150;
    // The edits' font sizes to every screen, the table size taken from the data hub first.
    void InfofensterSchriftenAnwenden();
    // After the screens were shown or hidden: the panels' before-start state, the left bar.
    void PanelsNachInfofenster();
    void InterneAnsichtUmschalten();
    void EdtSchriftgroesseSpieleGeaendert(bool aMitSender);
    void EdtSchriftgroesseTabellenGeaendert(bool aMitSender);
    // Shows aDialog modally, or as the start's dialog display says (tests).
    void DialogZeigen(QDialog& aDialog);
    // A notice with an OK button through the prompt port.
    void Hinweis(const QString& aText);
    TTextUebersetzer FMenueUebersetzer{QStringLiteral("FormTurnierMenue")};
    // The items of menue::Menuebaum(), in its order.
    std::vector<QAction*> FMenueEintraege;
    bool FInfofensterSichtbar = false;
    QPushButton* BtnInfofenster = nullptr;
    class QCheckBox* CheckBoxZweiterMonitor = nullptr;
    class QSpinBox* EdtSchriftgroesseSpiele = nullptr;
    class QSpinBox* EdtSchriftgroesseTabellen = nullptr;
    class QSpinBox* EdtScrollgeschwindigkeit = nullptr;
    QPushButton* BtnAnzeigeConfig = nullptr;
    QLineEdit* EditIntervall = nullptr;
    QLineEdit* EditSprungweite = nullptr;
    QPushButton* BtnAnwenden = nullptr;
    QWidget* TabSheetStatistiken = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // ---- end of main menus and information-screen controls ----
    // ---- Multi-user client: the connection dialog and the client's start (tformturnier_client.cpp) ----
public:
    // The client's part of the window (the rebuilt tournament's views, the link's state in the
    // status line); nullptr on the data owner and before a client connects.
    [[nodiscard]] IMultiuserClientPort* MultiuserClient() override;
    // The link's state as the status line last showed it.
    [[nodiscard]] const QString& ClientStatus() const { return FClientStatus; }

protected:
    // A client with actions the data owner has not taken asks before it closes; so does the data
    // owner with results the upload has not brought to the federation site.
    void closeEvent(QCloseEvent* aEvent) override;

private:
    friend class TClientAnsicht;
    // A client's end of the creation step: the connection dialog, then (unless cancelled) the
    // client's views, its workers and the link to the data owner, which downloads the state and
    // has this window rebuild the tournament. Does nothing on the data owner.
    void ClientStarten();
    void ClientTurnierAnzeigen();
    void ClientStandAnzeigen(const TMultiuserClientStand& aStand);
    void ClientWiederhergestellt(bool aTurnier, const QString& aMeldung);
    void ClientAktionAbgewiesen(const QString& aBeschreibung);
    void ClientTexteAnwenden(TSprache aSprache);
    class TClientAnsicht* FClientAnsicht = nullptr;
    TTextUebersetzer FClientUebersetzer{QStringLiteral("FormTurnierClient")};
    QString FClientServer;
    int FClientPort = 0;
    TMultiuserClientStand FClientStand;
    QString FClientStatus;
    // ---- end of the multi-user client ----
};
