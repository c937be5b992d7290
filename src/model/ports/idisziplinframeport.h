#pragma once

// The view of one discipline (its tab in the main window). The engines call it after a
// change; the frame redraws from the discipline.

class IKOPlanPort;
class TDisziplin;

class IDisziplinFramePort
{
public:
    virtual ~IDisziplinFramePort() = default;

    // The discipline the frame shows.
    [[nodiscard]] virtual TDisziplin* Disziplin() const = 0;

    // Recomputes the standings and refills the standings grid.
    virtual void UpdateTabelle() = 0;
    virtual void UpdateTeams() = 0;
    virtual void UpdateEndplatzierungen() = 0;
    // The teams of the next Swiss round that still have no opponent.
    virtual void UpdateTabelleNaechsteRunde() = 0;
    // Round, match and table counts in the control panel; with aStatistik also the estimated end.
    virtual void UpdateRollOut(bool aStatistik) = 0;
    virtual void UpdateRollOutEndrunde() = 0;
    virtual void EnableVorrundenBeenden(bool aEnable) = 0;
    virtual void ShowNeueRunde(bool aEnable) = 0;
    virtual void Translate() = 0;
    // Shows the input panel above the rounds (PnlEingabe) with its late-registration button
    // (BtnTeamNachmelden) placed at the panel's right edge; the first Swiss round opens it.
    virtual void ZeigeEingabeMitNachmeldung() = 0;
    // Shows or hides the late-registration button (BtnTeamNachmelden).
    virtual void SetBtnTeamNachmeldenVisible(bool aVisible) = 0;
    // Shows or hides the statistics tab (TabSheetStatistiken); it serves Swiss rounds only.
    virtual void SetTabSheetStatistikenVisible(bool aVisible) = 0;
    // The plan of knock-out bracket aKORundenID (0 professional, 1 amateur, 2 newcomer) on the
    // frame, or nullptr; the discipline registers it with the bracket (TKORunde::SetPlanAnsicht).
    [[nodiscard]] virtual IKOPlanPort* KOPlan(int aKORundenID) = 0;
};
