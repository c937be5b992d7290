#pragma once

// The tab of one preliminary round in its discipline's page of rounds: a headline, the match
// panels of the round's running and waiting matches in a black scroll box, and the grid of its
// finished matches with the popup menu for corrections. It redraws from the round whenever the
// round or the match flow calls it; the panels stay the pools' and the tables' and go back to
// the rounds' background when the tab goes.

#include <QPointer>
#include <QWidget>

#include <vector>

#include "model/ports/ivorrundenansichtport.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class TSpiel;
class TSpielPanel;
class TTeam;
class TVorrunde;
class TWarteListenAnsicht;
class TWarteZeile;

class TRundenAnsicht : public QWidget, public IVorrundenAnsichtPort
{
    Q_OBJECT

public:
    // The tab of aRunde for the page control aPageControl; panels leaving the tab are parked on
    // aHintergrund (the rounds' background of the panel pool).
    TRundenAnsicht(TVorrunde& aRunde, QTabWidget* aPageControl, QWidget* aHintergrund);
    ~TRundenAnsicht() override;

    [[nodiscard]] TVorrunde* Runde() const { return FRunde; }

    // IVorrundenAnsichtPort
    void GetRundenTabSheet(bool aSpieleErzeugen) override;
    void UpdateTabelleBeendeteSpiele() override;
    void ScrollBoxSpieleResize() override;
    void RundeFreigegeben() override;

    // Puts aPanel into the match list (aTop -1: where the stacking puts it).
    void Platziere(TSpielPanel* aPanel, int aTop);
    // Puts the row of a waiting match into the list below the matches on the tables.
    void Platziere(TWarteZeile* aZeile);
    // Stacks the panels of the running, then the waiting matches from the top and parks the
    // panels of matches that left the round; returns their height in all.
    int Stapeln();
    // The headline's team labels and the grid's columns for the current widths.
    void TabSheetVorrundeResize();
    // The texts in the current language.
    void Translate();
    // Fills the popup for the cell at aPunkt (grid viewport coordinates); false when it would
    // offer nothing (a client, the header).
    bool PopupMenuBeendeteSpielePopup(const QPoint& aPunkt);
    // The scroll box's range (the height of the match list).
    [[nodiscard]] int Range() const;

    QWidget* PnlHeadline = nullptr;
    QLabel* LblSpielnummerHeadline = nullptr;
    QLabel* LblTischnummerHeadline = nullptr;
    QWidget* PnlTeamsHeadline = nullptr;
    QLabel* LblTeam1Headline = nullptr;
    QLabel* LblTeam2Headline = nullptr;
    QLabel* LblZeitenHeadline = nullptr;
    QScrollArea* ScrollBoxSpiele = nullptr;
    QWidget* PnlSpiele = nullptr;
    // The waiting matches, below the panels of the running ones.
    TWarteListenAnsicht* ListeSpiele = nullptr;
    QTableWidget* GridBeendeteSpiele = nullptr;
    QMenu* PopupMenuBeendeteSpiele = nullptr;
    QAction* MenuItemErgebnisAendern = nullptr;
    QAction* MenuItemSpielNeuStarten = nullptr;
    QAction* N1 = nullptr;
    QAction* MenuItemTeamSperren = nullptr;
    QAction* MenuItemTeamMarkieren = nullptr;
    QAction* MenuItemTeamAbgereist = nullptr;
    // The match and team the popup acts on.
    [[nodiscard]] TSpiel* AktSpiel() const { return FAktSpiel; }
    [[nodiscard]] TTeam* AktTeam() const { return FAktTeam; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    void showEvent(QShowEvent* aEvent) override;
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;

private:
    void TabSheetCreate();
    void PopupMenuCreate();
    void SetzeRange(int aRange);
    void ZeileFuellen(int aZeile, TSpiel* aSpiel);
    // The team's names in row aZeile, column aSpalte, shortened as the information screens
    // shorten them when they do not fit the column whole.
    void TeamzelleSetzen(int aZeile, int aSpalte, const TTeam* aTeam);
    // The alternating background of row aZeile (its texts stay).
    void ZeilenhintergrundSetzen(int aZeile);
    void WiederaufrufWiederherstellen(TSpiel* aSpiel);
    // Every panel child goes back to the rounds' background.
    void PanelsParken();
    [[nodiscard]] std::vector<TSpielPanel*> Panels() const;

    TVorrunde* FRunde;
    QTabWidget* FPageControl;
    QPointer<QWidget> FHintergrund;
    std::vector<TSpiel*> FZeilen;
    TSpiel* FAktSpiel = nullptr;
    TTeam* FAktTeam = nullptr;
    int FRange = 0;
};
