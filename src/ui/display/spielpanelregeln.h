#pragma once

// The decisions of the match panels, team labels and table rows, free of widgets: which status
// layout a match gets, which colours a panel and a team label show, the minutes since the
// call, how the names of a team sit around the slash, the tooltip texts and the rows of a
// table's match list. The widgets only apply what these return.

#include <QColor>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

class TDisziplin;
class TSpiel;
class TTeam;

namespace spielpanelregeln {

// The six views of a match panel.
inline constexpr int AnsichtRunden = 0;
inline constexpr int AnsichtUebersicht = 1;
inline constexpr int AnsichtInfo = 2;
inline constexpr int AnsichtTischRunden = 3;
inline constexpr int AnsichtTischUebersicht = 4;
inline constexpr int AnsichtTischInfo = 5;

// Status layouts: 0 not started, 1 started and not called, 2 called, 3 finished.
inline constexpr int StatusOffen = 0;
inline constexpr int StatusGestartet = 1;
inline constexpr int StatusAufgerufen = 2;
inline constexpr int StatusBeendet = 3;

// Fixed colours of the panels.
[[nodiscard]] QColor Gelb(bool aHulkModus);        // called or due: yellow, green 205 in Hulk mode
inline const QColor Weiss{255, 255, 255};
inline const QColor Schwarz{0, 0, 0};
inline const QColor Rot{255, 0, 0};
inline const QColor Gruen{0, 255, 0};              // the winner of a finished match
inline const QColor Dunkelrot{128, 0, 0};          // second warning
inline const QColor SehrDunkelrot{64, 0, 0};       // first warning
inline const QColor Dunkelgrau{68, 68, 68};        // a match of the next round drawn ahead

// The status layout of a match: a started match counts as finished only when it was called.
[[nodiscard]] int SpielStatus(bool aGestartet, bool aAufgerufen, bool aBeendet);
// The name-display place (0 rounds, 1 overview, 2 information screens) of a view.
[[nodiscard]] int AnzeigeOrt(int aAnsicht);
// The warning round kind: 0 preliminary and Monster-DYP, 1 + the knock-out round id for
// knock-out matches; -1 for group matches, which are never coloured by warnings.
[[nodiscard]] int WarnRundenart(int aSpielTyp, int aKORundenID);
// Whether the draw link is offered: preliminary, group and Monster-DYP matches when the play
// mode allows a draw or results are entered set by set, knock-out matches only with the latter.
[[nodiscard]] bool UnentschiedenSichtbar(int aSpielTyp, bool aModusUnentschieden, bool aErgebnisEingabe);

// Minutes since the call, halves to the even neighbour.
[[nodiscard]] int MinutenSeitAufruf(const QDateTime& aAufruf, const QDateTime& aJetzt);
// Whole seconds since the call (the fraction dropped).
[[nodiscard]] qint64 SekundenSeitAufruf(const QDateTime& aAufruf, const QDateTime& aJetzt);

// What the paint step of a panel reads.
struct TPanelZustand {
    int Ansicht = 0;
    bool MitSpiel = false;
    bool Gesperrt = false;
    bool Gestartet = false;
    bool Aufgerufen = false;
    bool Beendet = false;
    bool Vorgezogen = false;
    // The fading colours of a fresh call; invalid when not set.
    QColor CustomColor;
    QColor CustomFontColor;
    int WarnRundenart = -1;
    // Warning times in minutes, negative when switched off.
    int WarnZeit1 = 0;
    int WarnZeit2 = 0;
    qint64 SekundenSeitAufruf = 0;
    bool HulkModus = false;
};

struct TPanelFarben {
    QColor Hintergrund;
    QColor Schrift;
    // The fading colours of a fresh call govern (the team labels take CustomFontColor).
    bool Custom = false;
    // View 5: whether the panel is shown (a started, uncalled match leaves the table's row
    // free); nullopt: unchanged.
    std::optional<bool> InfoSichtbar;
};

[[nodiscard]] TPanelFarben PanelFarben(const TPanelZustand& aZustand);

// What the colour of a team label depends on.
struct TTeamLabelZustand {
    bool MitTeam = false;
    // The team's own colour ($BBGGRR), -1 for none.
    int TeamFarbe = -1;
    // Set by the panel while a fresh call fades; invalid when not set.
    QColor CustomFontColor;
    bool MitSpiel = false;
    bool Gestartet = false;
    bool Aufgerufen = false;
    bool Beendet = false;
    bool SpielGesperrt = false;
    // The label's team won the finished match.
    bool Gewinner = false;
    // The team cannot play this match now because a player plays elsewhere.
    bool TeamBlockiert = false;
    bool Mannschaft = false;
    bool Spieler1Blockiert = false;
    bool Spieler2Blockiert = false;
    // Re-calls on, a re-call of the match runs and it calls this label's team.
    bool WiederaufrufLaeuft = false;
    bool HulkModus = false;
};

struct TTeamLabelFarben {
    QColor Spieler1;
    QColor Spieler2;
};

[[nodiscard]] TTeamLabelFarben TeamLabelFarben(const TTeamLabelZustand& aZustand);

// The running re-call of aSpiel calls team aTeamnr (1 or 2) and re-calls are switched on.
[[nodiscard]] bool WiederaufrufRot(const TSpiel& aSpiel, int aTeamnr, bool aWiederaufrufe);

// Where the names of a team sit in its label: one centred name, or the first player's name
// right-justified before the slash and the second one's left-justified behind it, the two
// centred around the slash; a table-type tag of aTagBreite pixels takes its room at the right.
// Names too wide for the label keep aRand pixels free at both of its sides (at most a quarter
// of the room each), where they are cut.
struct TTeamLabelGeometrie {
    bool Einzeln = false;
    int Spieler1Links = 0;
    int Spieler1Breite = 0;
    int SlashLinks = 0;
    int SlashBreite = 0;
    int Spieler2Links = 0;
    int Spieler2Breite = 0;
};

[[nodiscard]] TTeamLabelGeometrie TeamLabelLayout(int aLabelBreite, int aText1, int aTextSlash, int aText2,
                                                  int aTagBreite, bool aEinzeln, int aRand = 0);
// The width of each team label of a panel of aAnsicht whose team row is aTeamsBreite wide.
[[nodiscard]] int TeamLabelBreite(int aAnsicht, int aTeamsBreite, int aVsTextBreite);
// The left edge of a link of aBreite centred in a row of aZeilenBreite.
[[nodiscard]] int Zentriert(int aZeilenBreite, int aBreite);

// The table-type tag "[Leo]" of a team in a knock-out match of a multitable tournament; empty
// when none is shown.
[[nodiscard]] QString TischTag(int aTischtyp, bool aMultiTable, int aSpielTyp);

// The labels of a match in the current language: its discipline label and its round label (a
// knock-out match keeps its bracket's round name).
struct TSpielBezeichnungen {
    QString DisziplinBez;
    QString RundenBez;
};
[[nodiscard]] TSpielBezeichnungen SpielBezeichnungen(const TSpiel& aSpiel, const TDisziplin* aDisziplin);

// Line break of the tooltips.
inline const QString TooltipUmbruch = QStringLiteral("\n\r");
// A team's name, members, opponents with their results and finished knock-out matches.
[[nodiscard]] QString TeamTooltip(const TTeam& aTeam);
// A player's draw-your-partner team with its Monster-DYP games.
[[nodiscard]] QString SpielerTooltip(const TTeam& aTeam);
// A tooltip shows only after the mouse rested longer than this on a name.
inline constexpr qint64 TooltipVerzoegerungMs = 2000;

// One cell of the table's match list.
struct TListenZelle {
    QString Text;
    QColor Farbe;
};
inline constexpr int SpiellisteSpalten = 9;
[[nodiscard]] std::array<TListenZelle, SpiellisteSpalten> SpiellisteZeile(const TSpiel& aSpiel);
// Column widths of the match list for a usable width.
[[nodiscard]] std::array<int, SpiellisteSpalten> SpiellisteSpaltenbreiten(int aBreite,
                                                                        const std::array<int, SpiellisteSpalten>& aMindest = {});

} // namespace spielpanelregeln
