#pragma once

// The registration dialog: players are put into two slots and registered into the disciplines
// of the current tournament with the buttons the rules offer for them. Five modes: all
// disciplines, one discipline, pre-registration (numbered, with waiting lists), late
// registration of one team into a running discipline, and choosing the player who replaces one
// of a running discipline. Shown modally by its creator, which reads TeamsChanged,
// NachgemeldetesTeam or NeuerSpieler afterwards.

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <memory>

#include "engines/anmelderegeln.h"
#include "model/tteam.h"
#include "utility/textkatalog.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TSpieler;
class TSpielerAuswahlModell;
class TTeamGridModell;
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
        // The display configuration dialog ("Bildschirme").
        std::function<void()> Bildschirme;
    };
    // Edits a player before it is created; false when cancelled. The default shows the player
    // editor modally.
    using TSpielerEditor = std::function<bool(TSpieler&)>;

    explicit TTeamsDlg(QWidget* aParent = nullptr);
    ~TTeamsDlg() override;

    void SetAnbindung(TAnbindung aAnbindung) { FAnbindung = std::move(aAnbindung); }
    void SetSpielerEditor(TSpielerEditor aEditor) { FSpielerEditor = std::move(aEditor); }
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

    // Rebuilds the player list, the team grids and the waiting lists from the search.
    void SuchenChange();
    // Rebuilds every registration button and the fee.
    void CheckTeam();
    // Puts the player of a player-list row into the current slot.
    void GridSpielerDblClick(int aZeile);

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override;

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
    void ZeigeSpielerliste(std::vector<TSpieler*> aSpieler);
    void ReiterTitel(int aSlot);
    void Speichern();
    void StatusText(int aSlot);
    [[nodiscard]] anmeldung::TAnmeldeModus Modus() const;
    [[nodiscard]] int GewaehlterTischtyp() const;
    [[nodiscard]] bool IrgendeinKnopfAktiv() const;
    [[nodiscard]] QString Text(const char* aID) const;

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
};
