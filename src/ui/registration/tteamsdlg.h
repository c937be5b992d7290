#pragma once

// The registration dialog: players are put into two slots and registered into the disciplines
// of the current tournament with the buttons the rules offer for them. Five modes: all
// disciplines, one discipline, pre-registration (numbered, with waiting lists), late
// registration of one team into a running discipline, and choosing the player who replaces one
// of a running discipline. Shown modally by its creator, which reads TeamsChanged,
// NachgemeldetesTeam or NeuerSpieler afterwards.

#include <QDialog>
#include <QMargins>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "db/tdatenbankauftrag.h"
#include "engines/anmeldeaenderungen.h"
#include "model/tteam.h"
#include "utility/textkatalog.h"
#include "ui/registration/tvoranmeldungsabgleichlauf.h"

class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class TSpieler;
class TSpielerAuswahlModell;
class TSpielerEdit;
class TTeamGridModell;
class TVoranmeldungModell;
class TTextUebersetzer;
namespace Ui {
class TTeamsDlg;
}

class TTeamsDlg : public QDialog
{
    Q_OBJECT

public:
    // What the dialog needs of the main window and the information screens; each may be empty.
    struct TAnbindung {
        // Adds a player to the participant list and its grid (HinzufuegenSpielerZuTeilnehmerliste).
        std::function<void(TSpieler*)> SpielerZurTeilnehmerliste;
        // Every information screen refreshes its registration lists.
        std::function<void()> MeldungenAktualisieren;
        // Whether the first information screen is visible.
        std::function<bool()> InfofensterSichtbar;
        // Shows (on the further monitors when asked) or hides the information screens.
        std::function<void(bool aZeigen, bool aZweiterMonitor)> InfofensterZeigen;
        // Takes a player out of the participant list and its grid (EntferneSpielerAusTeilnehmerliste).
        std::function<void(TSpieler*)> SpielerAusTeilnehmerliste;
        // The registration lists' font size changed (or must be re-applied): every screen lays
        // out its registration panels of the disciplines not started (aAlle: the dialog is for
        // every discipline, so the screens show nothing else).
        std::function<void(int aSchriftgroesse, bool aAlle)> SchriftgroesseMeldungen;
        // "nur Anmeldungen anzeigen": the screens show only the registrations of aSlot, or
        // their tables again.
        std::function<void(bool aNur, int aSlot)> NurMeldungen;
        // The name-display options dialog ("Anzeigeeinstellungen"); true when it changed the
        // registration lists' names (AnmeldungGeaendert).
        std::function<bool()> AnzeigeeinstellungenOeffnen;
        // The display configuration dialog ("Bildschirme").
        std::function<void()> BildschirmeOeffnen;
        // The dialog closes (in any way): the screens return to their own layout.
        std::function<void()> Geschlossen;
        // The main window's pre-registration sync, which outlives the dialog (without one the
        // dialog runs its own).
        TVoranmeldungsabgleichLauf* Abgleich = nullptr;
    };
    // What the registration-list import asks: the file, the slot and whether pairs are listed;
    // false when cancelled. The default shows TMeldungenDlg.
    struct TMeldungsauftrag {
        QString Dateiname;
        int DisziplinID = 0;
        bool Doppel = true;
    };
    using TMeldungsabfrage = std::function<bool(TMeldungsauftrag&)>;
    // A confirmation (Yes/No) and a message of the dialog itself; the defaults are message boxes.
    using TRueckfrage = std::function<bool(const QString& aText)>;
    using TMeldung = std::function<void(const QString& aText)>;
    // Edits a player before it is created; false when cancelled. The default shows the player
    // editor modally.
    using TSpielerEditor = std::function<bool(TSpieler&)>;

    explicit TTeamsDlg(QWidget* aParent = nullptr);
    ~TTeamsDlg() override;

    void SetAnbindung(TAnbindung aAnbindung);
    void SetSpielerEditor(TSpielerEditor aEditor) { FSpielerEditor = std::move(aEditor); }
    // The menus' dialogs, set by the main window (they stay inert while empty).
    void SetAnzeigeeinstellungenOeffnen(std::function<bool()> aOeffnen) { FAnbindung.AnzeigeeinstellungenOeffnen = std::move(aOeffnen); }
    void SetBildschirmeOeffnen(std::function<void()> aOeffnen) { FAnbindung.BildschirmeOeffnen = std::move(aOeffnen); }
    void SetMeldungsabfrage(TMeldungsabfrage aAbfrage) { FMeldungsabfrage = std::move(aAbfrage); }
    void SetRueckfrage(TRueckfrage aRueckfrage) { FRueckfrage = std::move(aRueckfrage); }
    void SetMeldung(TMeldung aMeldung) { FMeldung = std::move(aMeldung); }
    // How long a close in pre-registration mode waits for the running sync before the director
    // is asked whether to wait on (seconds). By default the server's bound on one statement: a
    // sync the server holds ends by then, so the countdown promises no more than that.
    void SetAbgleichFrist(int aSekunden) { FAbgleichFrist = aSekunden; }
    // The file chooser of "Voranmeldungen laden" (returns the chosen file, empty when cancelled).
    void SetVoranmeldungsdateiWahl(std::function<QString()> aWahl) { FVoranmeldungsdateiWahl = std::move(aWahl); }
    // The window system's frame around the dialog, nullopt while it is not known yet; the
    // default asks the platform (BekannterRahmen). Tests stand in for a window manager here.
    using TRahmenAbfrage = std::function<std::optional<QMargins>()>;
    void SetRahmenAbfrage(TRahmenAbfrage aAbfrage) { FRahmenAbfrage = std::move(aAbfrage); }
    // Set before Init when disciplines were added to a running tournament.
    void SetNachtraeglich(bool aValue) { FNachtraeglich = aValue; }
    void SetSprache(TSprache aSprache);

    // Registration (aVoranmeldungen: pre-registration) for all disciplines (aDiszi -1) or one.
    void Init(bool aVorstart, bool aVoranmeldungen, int aDiszi);
    // Late registration of one team into the running discipline aDiszi.
    void InitNachmeldung(int aDiszi);
    // Choosing the player who replaces aOrgSpieler in discipline aDiszi.
    void InitSpielertausch(TSpieler* aOrgSpieler, int aDiszi);

    [[nodiscard]] bool TeamsChanged() const { return FTeamsChanged; }
    // The pre-registration sync is waiting for the central database.
    [[nodiscard]] bool OnlineAbgleichLaeuft() const;
    // A new player is waiting for the central database to create him.
    [[nodiscard]] bool NeuerSpielerLaeuft() const { return FNeuerSpielerLaeuft; }
    [[nodiscard]] TTeam* NachgemeldetesTeam() const { return FNachgemeldetesTeam.get(); }
    // The late-registered team, for the caller to insert into its running discipline.
    [[nodiscard]] std::unique_ptr<TTeam> TakeNachgemeldetesTeam() { return std::move(FNachgemeldetesTeam); }
    [[nodiscard]] TSpieler* NeuerSpieler() const { return FNeuerSpieler; }
    // "Anmeldungen sofort speichern": the dialog saved each registration itself.
    [[nodiscard]] bool SofortSpeichern() const;

    // Shows or hides the registrations on the information screens; also called when a screen
    // is closed while the dialog is open.
    void BtnInfofensterClick();

    // For the tests and the main window.
    [[nodiscard]] Ui::TTeamsDlg& Oberflaeche() const { return *FUi; }
    [[nodiscard]] TSpieler* Spieler1() const { return FSpieler[0]; }
    [[nodiscard]] TSpieler* Spieler2() const { return FSpieler[1]; }
    [[nodiscard]] int Selected() const { return FSelected; }
    [[nodiscard]] QPushButton* EinzelKnopf(int aSpielerSlot, int aNummer) const;
    [[nodiscard]] QPushButton* PaarKnopf(int aNummer) const;
    [[nodiscard]] QTableView* TeamGrid(int aSlot) const;
    [[nodiscard]] TTeamGridModell* TeamModell(int aSlot) const;
    [[nodiscard]] TSpielerAuswahlModell* SpielerModell() const { return FSpielerModell; }
    [[nodiscard]] const anmeldung::TSlots& Disziplinen() const { return FDisziplinen; }

    // Rebuilds the player list, the team grids, the waiting lists and the pre-registration list
    // from the search.
    void SuchenChange();

    // ---- Removal, pre-registrations, context menus, team competition, import ----
    // Removes a registered team (asked for by a double click, at once from the context menu).
    void TeamEntfernen(TTeam* aTeam);
    // Reads a pre-registration file into the pre-registration list.
    void LadeVoranmeldungen(const QString& aDatei);
    // Takes a pre-registered team over into its discipline.
    void TeamAnmeldenVoranmeldung(TTeam* aTeam);
    // A click on the action cell of the pre-registration list's row.
    void GridVoranmeldungenMouseDown(int aZeile);
    // Fills the team context menu for a row of a team grid (-1: the header) and remembers its team.
    void PopupMenuTeamlistePopup(QTableView* aGrid, int aZeile);
    void PopupMenuSpielerlistePopup(int aZeile);
    // The team context menu's exchange: team player aTeamSpieler by the player of slot aSlot.
    void ErsetzeSpieler(int aTeamSpieler, int aSlot);
    // A mouse press on a team grid's cell: the left button toggles the in-place flags.
    void GridTeamsMouseDown(QTableView* aGrid, int aZeile, int aSpalte, Qt::MouseButton aKnopf);
    void EdtSchriftgroesseMeldungenChange();
    // Team competition: a new team, or an existing one to edit.
    void BtnTeamAnmeldenClick();
    void MannschaftBearbeiten(TTeam* aTeam);
    // The registration-list import of the menu "Import".
    void MenuItemMeldungenImportierenClick();
    void ImportiereTeamliste(const QString& aDatei, int aDisziplinID, bool aDoppel);
    [[nodiscard]] QMenu* TeamMenue() const { return FPopupMenuTeamliste; }
    [[nodiscard]] QMenu* SpielerMenue() const { return FPopupMenuSpielerliste; }
    [[nodiscard]] TVoranmeldungModell* VoranmeldungModell() const { return FVoranmeldungModell; }
    [[nodiscard]] TTeamGridModell* WartelisteModell(bool aEinzel) const { return aEinzel ? FWartelisteEinzel : FWartelisteDoppel; }
    [[nodiscard]] TTeam* SelectedTeam() const { return FSelectedTeam; }
    [[nodiscard]] TTeam* AktMannschaft() const { return FAktMannschaft; }
    [[nodiscard]] QWidget* Mannschaftspanel() const { return FPnlTeamnameldung; }
    [[nodiscard]] QLineEdit* MannschaftsnameFeld() const { return FLblEditTeamname; }
    [[nodiscard]] TSpielerEdit* Mitgliedsbox(int aZeile) const;
    [[nodiscard]] QPushButton* MitgliedLoeschen(int aZeile) const;
    [[nodiscard]] QPushButton* MannschaftAnmeldenKnopf() const { return FBtnMannschaftAnmelden; }
    // Rebuilds every registration button and the fee.
    void CheckTeam();
    // Puts the player of a player-list row into the current slot.
    void GridSpielerDblClick(int aZeile);

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override;
    void done(int aErgebnis) override;
    void moveEvent(QMoveEvent* aEreignis) override;
    void resizeEvent(QResizeEvent* aEreignis) override;
    void showEvent(QShowEvent* aEreignis) override;

private:
    void BaueMenue();
    void BaueReiter(bool aVorstart, int aDiszi);
    void FilterVorgabe(int aSlot);
    void FilterNachKategorie(int aKategorie);
    void SetzeSlot(int aSlot, TSpieler* aSpieler, bool aNummerSetzen);
    void LeereSlot(int aSlot);
    void WaehleSlot(int aSlot);
    void EdtSpielernrChange(int aSlot);
    void LblXClick(int aSlot);
    void BtnZuruecksetzenClick();
    void BtnAnmeldenClick(QPushButton* aKnopf);
    void BtnNeuClick();
    void BtnResetClick();
    void BtnWeiterClick();
    void EdtSuchenNameChange();
    void GridSpielerKopfKlick(int aSpalte);
    // The players of the register that pass aFilter, in the list's sort order.
    void ZeigeSpielerliste(const anmeldung::TSpielerFilter& aFilter);
    void ReiterTitel(int aSlot);
    void Speichern();
    void StatusText(int aSlot);
    [[nodiscard]] anmeldung::TAnmeldeModus Modus() const;
    [[nodiscard]] int GewaehlterTischtyp() const;
    [[nodiscard]] bool IrgendeinKnopfAktiv() const;
    [[nodiscard]] QString Text(const char* aID) const;
    // Shared by the registration by hand, the import and the team competition: the team's row
    // (or waiting-list row) and tab, the screens, the changed flag and the immediate save.
    void TeamEingetragen(TTeam* aTeam, bool aWarteliste, int aWartelisteAnzahl, bool aSpeichern = true);
    // The registrations changed: the creator learns it, and the file is written at once when
    // "Anmeldungen sofort speichern" is checked.
    void Geaendert();
    void InTeilnehmerliste(TSpieler* aSpieler);
    void AusTeilnehmerliste(TSpieler* aSpieler);
    void WartelistenTitel();
    void ZeigeWarteliste(bool aEinzel, TTeam* aTeam, int aAnzahl);
    void RichteTeamGridEin(QTableView* aGrid);
    void BaueKontextmenues();
    void BaueMannschaftspanel();
    void ZeigeMannschaftsmeldung();
    void PruefeMannschaftsmeldung();
    void MannschaftAnmeldenClick();
    void MannschaftSchliessen();
    void ComboBoxSpielerChange(TSpielerEdit* aBox);
    void BtnDelSpielerClick(int aZeile);
    void MitgliedGewaehlt(TSpieler* aSpieler);
    void FilterVoranmeldungen();
    // Docks the pre-registration panel by the width of the team lists and re-fits its columns.
    void PnlTeamlistenResize();
    // The controls of the information screens in one row, or in as many as the width needs.
    void OrdneInfofensterAn();
    // The window's frame inside the work area of its screen (a laptop's is smaller than the
    // designed size); while the frame is not known, room for one is kept.
    void PasseInBildschirm();
    // Fits the window again once the window manager has framed it, as it tells with a move.
    void RahmenBekanntGeworden();
    void Namensanzeige(int aSpalte);
    // The name display changed: every team list (tabs, waiting lists, pre-registrations) repaints.
    void AktualisiereTeamnamen();
    void BtnVoranmeldungenLadenClick();
    void MenuItemOnlineAbgleichenClick();
    // The sync's step reached the tournament: the lists show it, and its end unlocks the dialog.
    void OnlineAbgleichStand(const TVoranmeldungsabgleichLauf::TStand& aStand);
    // The menu, the controls and the title show whether the sync runs.
    void ZeigeAbgleich();
    [[nodiscard]] TVoranmeldungsabgleichLauf& AbgleichLauf();
    // This dialog shows what aLauf does until it closes.
    void ZeigtAbgleich(TVoranmeldungsabgleichLauf& aLauf);
    // While the pre-registration sync runs the dialog takes no change of the teams: the sync
    // works from the teams as they were when it began, and a team registered, removed or changed
    // meanwhile could lose its central row to the sync or come back from it a second time. The
    // sync may have been started by another registration dialog, closed since.
    [[nodiscard]] bool AnmeldungGesperrt() const { return OnlineAbgleichLaeuft(); }
    // Greys out every control that changes the teams while the sync runs.
    void SperreAnmeldung();
    // The new player is registered (aSpieler, nullptr when none), created centrally or not (aFehler:
    // why not, when the call failed).
    void NeuerSpielerAngelegt(TSpieler* aSpieler, bool aZentral, const QString& aFehler = QString());
    // Title and cursor show what waits for the central database.
    void ZeigeWarten();
    // In pre-registration mode the creator saves the file and lets the tournament go as soon as
    // the dialog closes, so a sync still running would find no tournament for its answer: the
    // close (with aErgebnis) waits for the sync's end, counting down the bound in sight.
    void SchliessenNachAbgleich(int aErgebnis);
    // Each second of that wait; at the bound the director chooses to wait on or to close.
    void SchliessenWartenTakt();
    void MenuItemAnzeigeeinstellungenClick();
    bool Rueckfrage(const QString& aText);
    void Melde(const QString& aText);
    [[nodiscard]] QString Boxtitel() const;
    [[nodiscard]] TTeamGridModell* ModellVon(const QTableView* aGrid) const;

    std::unique_ptr<Ui::TTeamsDlg> FUi;
    std::unique_ptr<TTextUebersetzer> FTexte;
    TAnbindung FAnbindung;
    TSpielerEditor FSpielerEditor;
    TSpielerAuswahlModell* FSpielerModell = nullptr;
    TTeamGridModell* FWartelisteEinzel = nullptr;
    TTeamGridModell* FWartelisteDoppel = nullptr;
    std::map<int, QTableView*> FGrids;
    anmeldung::TSlots FDisziplinen{};
    anmeldung::TSpielerFilter FFilter;
    std::array<TSpieler*, 2> FSpieler{};
    std::array<std::array<QPushButton*, anmeldung::AnzahlKnoepfe>, 2> FEinzelKnoepfe{};
    std::array<QPushButton*, anmeldung::AnzahlKnoepfe> FPaarKnoepfe{};
    std::unique_ptr<TTeam> FNachgemeldetesTeam;
    TSpieler* FNeuerSpieler = nullptr;
    QMenu* FMenuDatei = nullptr;
    QMenu* FMenuImport = nullptr;
    QMenu* FMenuLiveticker = nullptr;
    QAction* FMenuBildschirme = nullptr;
    QMenu* FPopupMenuTeamliste = nullptr;
    QMenu* FPopupMenuSpielerliste = nullptr;
    QMenu* FMenuInfofenster = nullptr;
    QTableView* FMenuGrid = nullptr;
    TTeam* FSelectedTeam = nullptr;
    TSpieler* FSelectedSpieler = nullptr;
    TVoranmeldungModell* FVoranmeldungModell = nullptr;
    // Holds the team lists and the pre-registration panel, below or beside them.
    QSplitter* FSplitterVoranmeldungen = nullptr;
    int FGriffbreite = 0;
    // The teams of the last loaded pre-registration file not yet taken over.
    std::vector<std::unique_ptr<TTeam>> FVoranmeldungen;
    TMeldungsabfrage FMeldungsabfrage;
    TRueckfrage FRueckfrage;
    TMeldung FMeldung;
    // The dialog's own sync when the main window gave none (made when first needed).
    std::unique_ptr<TVoranmeldungsabgleichLauf> FEigenerAbgleich;
    // The title while work for the central database runs shows that it runs.
    QString FTitelOhneWarten;
    // The wait in a row above the player list (made when first needed).
    QWidget* FWartehinweis = nullptr;
    bool FNeuerSpielerLaeuft = false;
    // The close that waits for the sync (its result), the seconds left, the clock and the bound.
    std::optional<int> FSchliessenErgebnis;
    int FSchliessenRest = 0;
    QTimer* FSchliessenUhr = nullptr;
    // 0: the server's bound on one statement.
    int FAbgleichFrist = 0;
    [[nodiscard]] int AbgleichFrist() const;
    // The director is being asked at the bound: the sync's end waits for the answer.
    bool FSchliessenFrage = false;
    // The director chose to close without the sync's answer.
    bool FOhneAbgleichSchliessen = false;
    std::function<QString()> FVoranmeldungsdateiWahl;
    // Team competition entry.
    int FMannschaftswettbewerb = -1;
    std::unique_ptr<TTeam> FNeueMannschaft;
    TTeam* FAktMannschaft = nullptr;
    bool FMannschaftBearbeiten = false;
    QWidget* FPnlTeamnameldung = nullptr;
    QLineEdit* FLblEditTeamname = nullptr;
    std::array<QLabel*, anmeldung::MaxMannschaftsMitglieder> FLabelSpieler{};
    std::array<TSpielerEdit*, anmeldung::MaxMannschaftsMitglieder> FComboBoxenSpieler{};
    std::array<QPushButton*, anmeldung::MaxMannschaftsMitglieder> FBtnDelSpieler{};
    TSpielerEdit* FAktComboBoxSpieler = nullptr;
    QPushButton* FBtnMannschaftAnmelden = nullptr;
    QPushButton* FBtnMannschaftAbbrechen = nullptr;
    int FSelected = 1;
    int FDisziplinID = -1;
    int FSortColumn = 1;
    bool FAufsteigend = true;
    bool FNurEinzel = true;
    bool FNurDoppel = true;
    bool FTeamsChanged = false;
    bool FNachmeldung = false;
    bool FVoranmeldung = false;
    bool FNachtraeglich = false;
    bool FSpielertausch = false;
    bool FMultiTable = false;
    bool FEingepasst = false;
    // The frame the last fitting counted with (nullopt: an estimate), and the size the dialog
    // had before the first fitting, which a later one may give back.
    std::optional<QMargins> FGepassterRahmen;
    QSize FGewuenschteGroesse;
    TRahmenAbfrage FRahmenAbfrage;
    // The row of each control of the information screens (OrdneInfofensterAn).
    std::vector<int> FInfofensterZeilen{0, 0, 0};
};
