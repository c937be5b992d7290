#pragma once

// One team of a match panel: the first player's name, a slash and the second player's name
// centred around the slash, or one centred name for singles, byes and team competitions, plus
// a table-type tag in knock-out matches of a multitable tournament. Names follow the
// name-display options of the panel's place; the text colour follows the team and the match;
// resting on a name for more than two seconds shows the team's (or, in a Monster-DYP match,
// the player's) tooltip through the main window.

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <array>

#include <functional>
#include <utility>

class QLabel;
class TSpiel;
class TSpieler;
class TTeam;

class TTeamLabel : public QWidget
{
    Q_OBJECT

public:
    TTeamLabel(QWidget* aParent, int aAnsicht);

    [[nodiscard]] TTeam* Team() const { return FTeam; }
    // Shows aTeam: renders and lays out the names.
    void SetTeam(TTeam* aTeam);
    [[nodiscard]] TSpiel* Spiel() const { return FSpiel; }
    void SetSpiel(TSpiel* aSpiel) { FSpiel = aSpiel; }
    // The view (0..5) of the owning panel; it selects the name-display place.
    [[nodiscard]] int Anzeige() const { return FAnzeige; }
    // Override text colour set by the panel while a fresh call fades; invalid: none.
    [[nodiscard]] const QColor& CustomFontColor() const { return FCustomFontColor; }
    void SetCustomFontColor(const QColor& aFarbe);

    // Renders the names with the flags of the place (or the shortened ones of the match on an
    // information screen; elsewhere the fullest of them that fits the label's width), then lays
    // them out and recolours.
    void UpdateTeamAnzeige();
    // Lays out the names and recolours.
    void TeamResize();
    // The width the label needs to show its team's names with the given flags whole, measured
    // as the layout step measures them, the room of a table-type tag included; 0 without a team.
    [[nodiscard]] int Platzbedarf(bool aVorname, bool aNummer, bool aKurz) const;
    // The width of the shown text (what the information screens size their columns by).
    [[nodiscard]] int GetTextWidth() const;
    void SetFontSize(int aGroesse);
    // Applies the text colour the team and the match call for.
    void FarbenAnwenden();

    // The tooltip of the name label aLabel (LblSpieler1, LblSlash or LblSpieler2): the team's
    // opponents, or in a Monster-DYP match the games of that name's player; empty: none.
    [[nodiscard]] QString TooltipText(const QObject* aLabel) const;

    // The clock of the hover threshold (tests set their own).
    void SetUhr(std::function<QDateTime()> aUhr) { FUhr = std::move(aUhr); }

    QWidget* PnlTeam = nullptr;
    QLabel* LblSpieler1 = nullptr;
    QLabel* LblSlash = nullptr;
    QLabel* LblSpieler2 = nullptr;
    QWidget* PnlTisch = nullptr;
    QLabel* LblTisch = nullptr;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;

private:
    [[nodiscard]] bool Einzeln() const;
    // The texts of the two name labels with the given flags (the second empty for one name).
    [[nodiscard]] std::pair<QString, QString> Namen(bool aVorname, bool aNummer, bool aKurz) const;
    [[nodiscard]] QString Tischtag() const;
    [[nodiscard]] int Teamnr() const;
    void ZeigeTooltip(QObject* aLabel, const QPoint& aPunkt);
    void SetzeFarbe(QLabel* aLabel, const QColor& aFarbe);

    // In a round's tab and in the overview: the name flags that fit the label's width, shortened
    // as the information screens shorten names; the place's own flags when they fit.
    [[nodiscard]] std::array<bool, 3> BreitenFlags(const std::array<bool, 3>& aOrt) const;
    // Whether the label fits the names to its own width: everywhere but on the information
    // screens, which fit their rows by their columns and keep the result in the match.
    [[nodiscard]] bool PasstNamenSelbstAn() const;

    TTeam* FTeam = nullptr;
    TSpiel* FSpiel = nullptr;
    int FAnzeige = 0;
    // The flags the names were last rendered with where the label fits them to its width.
    std::array<bool, 3> FBreitenFlags{};
    QDateTime FMouseEnterTime;
    QColor FCustomFontColor;
    // The text colour each of the four labels was last given: reading a label's palette to
    // compare resolves its window's activation every time, for every label of every panel.
    std::array<QColor, 4> FGesetzt;
    std::function<QDateTime()> FUhr;
};
