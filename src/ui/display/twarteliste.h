#pragma once

// The waiting matches of a round tab and of the overview as an item view. Each waiting match
// has one row object per list: the match panel port the match flow binds and calls, holding no
// widget. The list is a model of these rows; its view paints a row by rendering a match panel
// of the list's view bound to the row's match, so a row looks and lays out exactly like the
// panel it stands for, and answers a click on the block box or its caption, the context menu
// (the team under a right click included) and the tooltips of the names on such a panel bound
// to that row. A list of a thousand waiting matches costs a thousand small objects and two
// panels, not a thousand panels of widgets.

#include <QAbstractListModel>
#include <QDateTime>
#include <QImage>
#include <QListView>
#include <QPointer>

#include <functional>
#include <vector>

#include "model/ports/ispielpanelport.h"

class TSpielPanel;
class TSpielPanelAktionen;
class TTeam;
class TWarteListe;

class TWarteZeile : public QObject, public ISpielPanelPort
{
    Q_OBJECT

public:
    // A row of view aAnsicht (0: a round tab, 1: the overview); it belongs to aEltern.
    TWarteZeile(QObject* aEltern, int aAnsicht);
    ~TWarteZeile() override;

    [[nodiscard]] int Ansicht() const { return FAnsicht; }
    [[nodiscard]] TSpiel* Spiel() const { return FSpiel; }
    // The text the match flow wrote into the preferred-table label.
    [[nodiscard]] const QString& TischText() const { return FTischText; }
    // The list that shows the row (nullptr: none).
    [[nodiscard]] TWarteListe* Liste() const { return FListe; }
    // The row leaves its list (it goes back to its pool).
    void Parken();

    // ISpielPanelPort
    void SetSpiel(TSpiel* aSpiel) override;
    void SpielAufrufen() override;
    void SpielSperren() override;
    void UpdateZeiten(bool aRefresh) override;
    void UpdateTeamAnzeige() override;
    void Translate() override;
    void SetLblTeam1(TTeam* aTeam) override;
    void SetLblTeam2(TTeam* aTeam) override;
    void SetLblTisch(const QString& aText) override;
    void SetLblDauer(const QString& aText) override;
    void Repaint() override;
    void UpdateSpielPanelBreiteInfo(const TMonitorEinstellungen* aEinstellungen) override;
    [[nodiscard]] std::array<int, 6> GetTextWidthsInfo() const override;

private:
    friend class TWarteListe;
    // The list paints the row again.
    void Geaendert();

    int FAnsicht = 0;
    TSpiel* FSpiel = nullptr;
    QString FTischText;
    QPointer<TWarteListe> FListe;
};

class TWarteListe : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TWarteListe(QObject* aEltern);
    ~TWarteListe() override;

    [[nodiscard]] int rowCount(const QModelIndex& aEltern = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& aIndex, int aRolle) const override;

    [[nodiscard]] TWarteZeile* Zeile(int aZeile) const;
    // The row number of aZeile, -1 when it is not in the list.
    [[nodiscard]] int Zeilennummer(const TWarteZeile* aZeile) const;
    // aZeile stands at the end of this list (it leaves the one it stood in).
    void Aufnehmen(TWarteZeile* aZeile);
    void Entfernen(TWarteZeile* aZeile);
    // aZeile moves to row aZeilennummer (clamped to the list).
    void Verschieben(TWarteZeile* aZeile, int aZeilennummer);
    // The list holds exactly aZeilen in this order; an unchanged order changes nothing.
    void SetReihenfolge(const std::vector<TWarteZeile*>& aZeilen);
    // aZeile is painted again.
    void ZeileGeaendert(const TWarteZeile* aZeile);

    // A row was told the language changed: the view's panels take the new captions.
    void SpracheGeaendert();

signals:
    // The number of rows changed.
    void AnzahlGeaendert();
    // The rows' captions are to be read again in the current language.
    void NeueSprache();

private:
    std::vector<TWarteZeile*> FZeilen;
    // Where the last row looked up stood (the match flow calls the rows one after another).
    mutable int FLetzte = 0;
};

class TWarteListenAnsicht : public QListView
{
    Q_OBJECT

public:
    static constexpr int Zeilenhoehe = 24;

    // The list of view aAnsicht (0 or 1) on aEltern, which places it; it owns its model.
    TWarteListenAnsicht(QWidget* aEltern, int aAnsicht);
    ~TWarteListenAnsicht() override;

    [[nodiscard]] TWarteListe* Liste() const { return FListe; }
    [[nodiscard]] int Ansicht() const { return FAnsicht; }
    // The height of all rows: the view is as high as that, the box around it scrolls.
    [[nodiscard]] int Gesamthoehe() const;
    // The panel that paints and hit-tests the rows, bound to row aZeile at the row's width
    // (nullptr for a row without a match).
    TSpielPanel* ZeilenPanel(int aZeile);
    // The actions of the rows' clicks and context menu; after a click or a menu they act on
    // that row's match.
    [[nodiscard]] TSpielPanelAktionen* Aktionen();
    // The clock of the tooltip delay (tests set their own).
    void SetUhr(std::function<QDateTime()> aUhr) { FUhr = std::move(aUhr); }

    // Paints row aZeile of the list into aRechteck (the delegate).
    void MaleZeile(QPainter* aMaler, const QRect& aRechteck, int aZeile);

protected:
    void mousePressEvent(QMouseEvent* aEvent) override;
    void mouseReleaseEvent(QMouseEvent* aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
    void mouseMoveEvent(QMouseEvent* aEvent) override;
    void contextMenuEvent(QContextMenuEvent* aEvent) override;
    bool viewportEvent(QEvent* aEvent) override;
    void showEvent(QShowEvent* aEvent) override;

private:
    // A panel of the list's view outside the visible area, bound to row aZeile.
    TSpielPanel* Binde(TSpielPanel* aPanel, int aZeile);
    TSpielPanel* NeuesPanel();
    TSpielPanel* Maler();
    TSpielPanel* Ziel();
    // The control of the bound panel under aPunkt (viewport coordinates), within row aZeile.
    QWidget* ControlBei(TSpielPanel* aPanel, int aZeile, const QPoint& aPunkt) const;
    [[nodiscard]] bool IstSperrenFeld(const TSpielPanel* aPanel, const QWidget* aControl) const;
    void TooltipVerlassen();

    int FAnsicht;
    TWarteListe* FListe;
    // Paints and hit-tests (rebound for every row painted).
    TSpielPanel* FMaler = nullptr;
    // The target of the clicks and of the shared menu: bound only by a click or a menu.
    TSpielPanel* FZiel = nullptr;
    TSpielPanelAktionen* FAktionen = nullptr;
    // The picture a row is painted into before it goes onto the list.
    QImage FBild;
    // The row and match of a press on the block box, acted on at the release.
    int FDruckZeile = -1;
    const TSpiel* FDruckSpiel = nullptr;
    // The name the mouse rests on (row and label) and since when.
    int FTooltipZeile = -1;
    const QObject* FTooltipLabel = nullptr;
    QDateTime FTooltipSeit;
    std::function<QDateTime()> FUhr;
    // Counts the language changes; each panel keeps the count it last took its captions at.
    int FSprachstand = 0;
};
