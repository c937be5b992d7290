#pragma once

// The main window as the engines see it: the overview of running and waiting matches, the
// re-call area, the discipline control panels. The data hub keeps the reference
// (TDaten::Hauptfenster). User-interface thread only.

#include <QPoint>
#include <QString>

#include "model/ports/datenbankstatus.h"

class IDisziplinRollOutPort;
class IMultiuserClientPort;
class IWiederaufrufPanelPort;
class TSpiel;
class TTeam;

class IHauptfensterPort
{
public:
    virtual ~IHauptfensterPort() = default;

    // Re-lays out the running-tables overview and lets every information screen do the same.
    virtual void UebersichtAnpassen() = 0;
    // Restacks the overview of waiting matches (while the data hub's flag allows it).
    virtual void UpdateSpieleUebersicht() = 0;
    // Re-lays out the re-call area; aNeu highlights it when collapsed.
    virtual void UpdateWiederaufrufe(bool aNeu) = 0;
    // Refreshes every discipline control panel after a table assignment changed.
    virtual void UpdateRollOuts() = 0;
    // A table was taken or freed: the control panels' counters of free and occupied tables
    // follow once the operation that changed it has ended. A window without them ignores it.
    virtual void TischBelegungGeaendert() {}
    // Redraws the list of started matches not yet called (TTurnier::NichtAufgerufeneSpiele).
    virtual void UpdateNichtAufgerufeneSpiele() = 0;
    // Re-lays out the overview panel of every running and waiting match.
    virtual void TabSheetUebersichtResize() = 0;
    // Takes the match font size of the window's edit into the data hub and lets every
    // information screen re-apply its own match font size.
    virtual void EdtSchriftgroesseSpieleChange() = 0;
    // The same for the font size of the standings on the information screens; and the re-layout of
    // the discipline control panels' bar after a panel changed its height (multi-user replay).
    // A window without them keeps the defaults.
    virtual void EdtSchriftgroesseTabellenChange() {}
    virtual void JvRollOutResize() {}
    // Shows the tool-tip panel with aText at screen point aPunkt (moved by 10, 20 and kept in the
    // window); the point (-1, -1) centres it over the main panel. HideToolTip hides it again.
    virtual void ShowToolTip(const QPoint& aPunkt, const QString& aText) = 0;
    virtual void HideToolTip() = 0;
    // The hourglass cursor while aSanduhr holds, the default cursor otherwise.
    virtual void SetSanduhr(bool aSanduhr) = 0;
    // The control panel of the discipline in slot aDiszID, or nullptr.
    [[nodiscard]] virtual IDisziplinRollOutPort* GetRollOut(int aDiszID) = 0;
    // Creates the re-call panel of a match for the re-called team and table number; it stays
    // the window's until the re-call ends.
    [[nodiscard]] virtual IWiederaufrufPanelPort* ErstelleWiederaufrufPanel(TSpiel* aSpiel, TTeam* aTeam,
                                                                            int aTischnr) = 0;

    // The multi-user client's part of the window (its tournament views and status line);
    // nullptr on the data owner and in a window without one.
    [[nodiscard]] virtual IMultiuserClientPort* MultiuserClient() { return nullptr; }

    // Replies of the worker tasks (the worker bus routes them by task and level). aLevel is the
    // reply level: 0 INFO, 1 WARNING, 2 ERROR, 3 DEBUG, 5 SUCCESS, 6 UPLOAD, others unlabelled.
    // One line with time and level label in the upload pane (also the status label).
    virtual void WriteUploadLog(int aLevel, const QString& aText) = 0;
    // One line in the streaming pane and in the app pane.
    virtual void WriteKozoomLog(int aLevel, const QString& aText) = 0;
    virtual void WriteTamberinLog(int aLevel, const QString& aText) = 0;
    // The echo of a journal line in the status pane; a line of the database worker in the
    // live-ticker pane.
    virtual void WriteStatusLog(const QString& aText) = 0;
    virtual void WriteLivetickerLog(const QString& aText) = 0;
    // An action the central database will not get, as the database worker names it (aBeschreibung)
    // and says why (aGrund, its German words): a line in the live-ticker pane in the window's
    // language.
    virtual void AktionNichtZustellbar(const QString& aBeschreibung, const QString& aGrund) = 0;
    // A status message of the database worker: aText for the status label, aStatus (read by the
    // worker on its thread) for the database label.
    virtual void ShowDatenbankStatus(TDatenbankStatus aStatus, const QString& aText) = 0;
    // The outcome of writing the tournament file or a snapshot: aFehler names what failed, empty
    // after a successful write. A failure must reach the director; the next success clears it.
    virtual void SpeicherfehlerAnzeigen(const QString& aFehler) { (void)aFehler; }
};
