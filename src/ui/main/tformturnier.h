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
#include <QString>

#include <functional>
#include <memory>

#include "model/ports/ihauptfensterport.h"
#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

class IDatenbankAnbindung;
class IProgrammstartDienste;
class QAction;
class QMenu;
class QPlainTextEdit;
class QTimer;
class TDataModuleTranslation;
class TDaten;
class TErgebnisUploadSeite;
class TOnlineMenue;
class TRueckfrageDialoge;
class TSpieler;
class TSpielerlisteSeite;
class TSpielerSuche;
class TTeilnehmerlisteSeite;
class TTurnierinfoSeite;
class TWorkerVerbund;
namespace Ui {
class FormTurnier;
}

class TFormTurnier : public QMainWindow, public IHauptfensterPort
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
    [[nodiscard]] static QString DatenbankstatusText(TDatenbankStatus aStatus);
    // The colour ($BBGGRR) of a log line of reply level aStufe.
    [[nodiscard]] static int AntwortFarbe(int aStufe);

    // ---- IHauptfensterPort ----
    void UebersichtAnpassen() override {}
    void UpdateSpieleUebersicht() override {}
    void UpdateWiederaufrufe(bool) override {}
    void UpdateRollOuts() override {}
    void UpdateNichtAufgerufeneSpiele() override {}
    void TabSheetUebersichtResize() override {}
    void EdtSchriftgroesseSpieleChange() override {}
    void ShowToolTip(const QPoint&, const QString&) override {}
    void HideToolTip() override {}
    void SetSanduhr(bool aSanduhr) override;
    [[nodiscard]] IDisziplinRollOutPort* GetRollOut(int) override { return nullptr; }
    [[nodiscard]] IWiederaufrufPanelPort* ErstelleWiederaufrufPanel(TSpiel*, TTeam*, int) override { return nullptr; }
    void WriteUploadLog(int aLevel, const QString& aText) override;
    void WriteKozoomLog(int aLevel, const QString& aText) override;
    void WriteTamberinLog(int aLevel, const QString& aText) override;
    void WriteStatusLog(const QString& aText) override;
    void WriteLivetickerLog(const QString& aText) override;
    void ShowDatenbankStatus(TDatenbankStatus aStatus, const QString& aText) override;

protected:
    void showEvent(QShowEvent* aEreignis) override;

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

    std::unique_ptr<Ui::FormTurnier> FUi;
    TOptionen FOptionen;
    TTextUebersetzer FUebersetzer;
    std::unique_ptr<TDataModuleTranslation> FTranslation;
    std::unique_ptr<IDatenbankAnbindung> FEigeneDatenbank;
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
    bool FBeenden = false;
    bool FErstellt = false;
    bool FAktiviert = false;
    bool FSanduhr = false;

    // ---- Multi-user server: the page "Quib-Server" behind the menu item "Server" ----
public:
    [[nodiscard]] class TQuibServerSeite* QuibServerSeite() const { return FQuibServerSeite; }

private:
    void ServerseiteEinrichten();
    class TQuibServerSeite* FQuibServerSeite = nullptr;
};
