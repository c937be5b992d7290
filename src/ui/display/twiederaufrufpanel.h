#pragma once

// The panel of one re-called team in the main window's re-call area: the re-calls made so far
// with their times, the button that offers the next re-call once 180 seconds have passed since
// the previous one, and the button that ends the re-call. On the data owner it records through
// the match controller; on a client it sends the remote-action lines to the data owner and
// advances when the owner's broadcast comes back. It deletes itself when the re-call ends.

#include <QDateTime>
#include <QFrame>

#include <array>
#include <functional>

#include "model/ports/iwiederaufrufpanelport.h"

class QLabel;
class QPushButton;
class TSpiel;
class TStatuszeile;
class TTeam;

class TWiederaufrufPanel : public QFrame, public IWiederaufrufPanelPort
{
    Q_OBJECT

public:
    // A panel for aTeam of aSpiel on table aTischnr, parent aOwner (the re-call area). The
    // rows of re-calls the match already holds are shown (a rebuilt view).
    TWiederaufrufPanel(QWidget* aOwner, TSpiel* aSpiel, TTeam* aTeam, int aTischnr);

    [[nodiscard]] TSpiel* Spiel() const { return FSpiel; }
    [[nodiscard]] TTeam* Team() const { return FTeam; }
    // The re-call the button offers next (2..6).
    [[nodiscard]] int Tag() const { return FTag; }
    // Polled by the main timer: true when the next re-call has just become due (the button is
    // enabled, the panel coloured and moved to the top of the list).
    bool TestNaechsterWiederaufruf();

    // IWiederaufrufPanelPort
    void SetNaechstenWiederaufruf(int aAufrufnr) override;
    void WiederaufrufBeenden() override;
    // Resets the match's re-calls (put back) and closes the panel.
    void WiederaufrufZuruecksetzen();
    // The captions and times in the program's current language (after a language change).
    void Translate() override;

    // The clock of the 180-second rule and of a client's times (tests set their own).
    void SetUhr(std::function<QDateTime()> aUhr) { FUhr = std::move(aUhr); }

    QLabel* LblTischnummer = nullptr;
    QLabel* LblTeamname = nullptr;
    std::array<QLabel*, 6> LblWiederaufruf{};
    std::array<QLabel*, 6> LblWiederaufrufZeitpunkt{};
    QPushButton* BtnWiederaufrufBeenden = nullptr;
    QPushButton* BtnWiederaufruf = nullptr;

signals:
    // The panel was closed; it is deleted when control returns to the event loop.
    void Geschlossen();

private:
    void PanelCreate();
    void BtnWiederaufrufClick();
    void BtnWiederaufrufBeendenClick();
    // Shows row aNr (1..6) with the match's time of that re-call.
    void ZeigeZeile(int aNr);
    // One row more: the panel grows, the buttons move down.
    void Wachsen();
    void SetzeKnopf(int aTag);
    void Schliessen();
    void SendeWiederaufrufAktion();
    void SendeWiederaufrufBeendetAktion();
    // Posts a client's remote-action line to the multi-user task.
    void Senden(const TStatuszeile& aZeile);
    void Hinterlegen(bool aFaellig);
    [[nodiscard]] static int Sprache();
    [[nodiscard]] static bool Datenbesitzer();

    TSpiel* FSpiel;
    TTeam* FTeam;
    int FTischnummer;
    int FTag = 2;
    int FZeilen = 1;
    bool FGeschlossen = false;
    std::function<QDateTime()> FUhr;
};
