#pragma once

// One match as one row: a waiting match in a round tab (view 0), on the overview (1) and on an
// information screen (2), and the match running on a table in the rounds view (3), on the
// overview (4) and on an information screen (5). The view is fixed at creation and builds its
// own controls in code. Binding a match chooses its status layout; the call and block state,
// the colours and the minutes since the call follow the engines' port calls. The boxes and
// links report clicks through signals; mirroring the match into them never fires them.

#include <QColor>
#include <QDateTime>
#include <QLabel>

#include <array>
#include <functional>

#include "model/ports/ispielpanelport.h"
#include "ui/display/ausrichtung.h"

class QCheckBox;
class TDisziplin;
class TTeamLabel;
enum class TWiederaufrufFarbe;

// A label that reports a left click (the panel's links and box captions).
class TKlickLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void Geklickt();

protected:
    void mouseReleaseEvent(QMouseEvent* aEvent) override;
};

class TSpielPanel : public TAusrichtungsPanel, public ISpielPanelPort
{
    Q_OBJECT

public:
    static constexpr int Breite = 744;
    static constexpr int Hoehe = 24;
    static constexpr int TischHoehe = 40;

    // A hidden panel of view aAnsicht (0..5) on aOwner. Without aSofortAufbauen the panel is
    // an empty row of the right height that builds its controls when it is first painted (a
    // long waiting list builds only the rows that come into view); until then it keeps what
    // the port calls tell it and the controls below are nullptr.
    TSpielPanel(QWidget* aOwner, int aAnsicht, bool aSofortAufbauen = true);
    ~TSpielPanel() override;
    // The columns of a running match's row on the overview (AnsichtTischUebersicht) aBreite
    // wide, as the row lays them out in the language shown: left edge and width of the
    // discipline, round, first team, second team and times, from the panel's left edge. The
    // overview's headline stands over them also while no row is on show.
    struct TSpalte {
        int Links = 0;
        int Breite = 0;
    };
    [[nodiscard]] static std::array<TSpalte, 5> UebersichtZeilenSpalten(int aBreite);
    // Builds the controls now and shows the bound match on them (nothing when built).
    void Aufbauen();
    [[nodiscard]] bool IstAufgebaut() const { return FAufgebaut; }

    [[nodiscard]] int Ansicht() const { return FAnsicht; }
    [[nodiscard]] TSpiel* Spiel() const { return FSpiel; }
    // The status layout last applied (0 not started, 1 started, 2 called, 3 finished).
    [[nodiscard]] int SpielStatus() const { return FSpielStatus; }
    // The fading colours of a fresh call (invalid: none); the main timer sets them.
    [[nodiscard]] const QColor& CustomColor() const { return FCustomColor; }
    void SetCustomColor(const QColor& aFarbe);
    [[nodiscard]] const QColor& CustomFontColor() const { return FCustomFontColor; }
    void SetCustomFontColor(const QColor& aFarbe);
    // The background the last paint decision chose.
    [[nodiscard]] const QColor& Hintergrund() const { return Farbe(); }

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

    // The panel's own layout of the team row and the draw link.
    void PnlSpielResize();
    // True when the panel was laid out for its width, font, match and texts as they stand: a
    // re-stack of its list may leave it alone.
    [[nodiscard]] bool LayoutAktuell() const;
    // True when the last times refresh was for the match the panel shows now.
    [[nodiscard]] bool ZeitenAktuell() const { return FSpiel && FZeitenSpiel == FSpiel; }
    // A pooled panel loses its resize handler while parked and gets it back when taken.
    void SetResizeAktiv(bool aAktiv) { FResizeAktiv = aAktiv; }
    [[nodiscard]] bool ResizeAktiv() const { return FResizeAktiv; }
    // View 4: the height reduction of the overview (name-display options).
    void UpdateSpielPanelHoehe();
    // Views 2 and 5: font size and row height of an information-screen row (-1: the
    // program-wide values).
    void UpdateSpielPanelInfo(int aSchriftgroesse, int aPanelHoehe);
    // The information screen a view-2 or view-5 panel stands on (-1: none yet); its settings
    // are the ones UpdateSpielPanelBreiteInfo(nullptr) fits the row to.
    [[nodiscard]] int MonitorNr() const { return FMonitorNr; }
    void SetMonitorNr(int aMonitorNr) { FMonitorNr = aMonitorNr; }

    // The sets of a running match (an intermediate result) stand between the teams, "vs"
    // while it has none.
    void ZeigeZwischenergebnis();

    // The re-call labels (IWiederaufrufAnzeigePort).
    void VerbergeWiederaufrufKnoepfe();
    void ZeigeWiederaufruf(int aTeamnr, const QString& aText, TWiederaufrufFarbe aFarbe);

    // The clock of the minutes and the warning colours (tests set their own).
    void SetUhr(std::function<QDateTime()> aUhr);

    // Controls; nullptr where the view builds none.
    TAusrichtungsPanel* PnlNummern = nullptr;
    QLabel* LblSpielnummer = nullptr;
    QLabel* LblTischnummer = nullptr;
    QLabel* LblDisziplin = nullptr;
    QLabel* LblRunde = nullptr;
    TAusrichtungsPanel* PnlPaarung = nullptr;
    TAusrichtungsPanel* PnlTeams = nullptr;
    TTeamLabel* LblTeam1 = nullptr;
    TTeamLabel* LblTeam2 = nullptr;
    QLabel* LblVs = nullptr;
    TAusrichtungsPanel* PnlErgebnisButtons = nullptr;
    TKlickLabel* LblGewinnerTeam1 = nullptr;
    TKlickLabel* LblGewinnerTeam2 = nullptr;
    TKlickLabel* LblWiederaufrufTeam1 = nullptr;
    TKlickLabel* LblWiederaufrufTeam2 = nullptr;
    QLabel* LblAktWiederaufrufeTeam1 = nullptr;
    QLabel* LblAktWiederaufrufeTeam2 = nullptr;
    TKlickLabel* LblUnentschieden = nullptr;
    TAusrichtungsPanel* PnlEingaben = nullptr;
    TAusrichtungsPanel* PnlCheckBoxen = nullptr;
    TAusrichtungsPanel* PnlCheckBoxOben = nullptr;
    QCheckBox* CheckBoxAufgerufen = nullptr;
    TKlickLabel* LblAufgerufen = nullptr;
    QCheckBox* CheckBoxSperren = nullptr;
    TKlickLabel* LblSperren = nullptr;
    TAusrichtungsPanel* PnlZeiten = nullptr;
    QLabel* LblZeit = nullptr;
    QLabel* LblDauer = nullptr;
    TAusrichtungsPanel* PnlTisch = nullptr;
    QLabel* LblTisch = nullptr;

signals:
    // A click of the user (never a mirrored state).
    void AufgerufenGeklickt();
    void SperrenGeklickt();
    void GewinnerGeklickt(int aTeamnr);
    void UnentschiedenGeklickt();
    void WiederaufrufGeklickt(int aTeamnr);
    // A screen's table panel came or went with a call: the main window lays out its overview
    // again (AnsichtAktualisieren).
    void AnsichtAktualisieren();
    // The controls were built (after the first paint of a panel that waited for it).
    void Aufgebaut();

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    void paintEvent(QPaintEvent* aEvent) override;

private:
    void ErstelleAnsichtRunden();
    void ErstelleAnsichtTisch();
    void ErstelleAnsichtInfo();
    void ErstelleTeams(TAusrichtungsPanel* aParent, int aHoehe, TAusrichtung aAusrichtung);
    // The numbers block: match (and table) number, or discipline and round.
    void ErstelleNummern(bool aSpielnummer, bool aTischnummer);
    // The inputs block with its one box and the box's caption.
    void ErstelleEingaben(QCheckBox*& aBox, TKlickLabel*& aBeschriftung, const QString& aName, const QString& aText);
    static TAusrichtungsPanel* NeuesPanel(TAusrichtungsPanel* aParent, const QString& aName, TAusrichtung aAusrichtung,
                                          int aGroesse = 0, const QMargins& aRaender = {});
    void ErstelleErgebnisButtons(int aK);
    QLabel* NeuesLabel(QWidget* aParent, const QString& aName, Qt::Alignment aAusrichtung = Qt::AlignCenter);
    TKlickLabel* NeuerLink(const QString& aName, const QString& aText, TAusrichtung aAusrichtung, int aBreite);

    void ZeigeStatusOffen();
    void ZeigeStatusGestartet();
    void ZeigeStatusAufgerufen();
    void ZeigeStatusBeendet();
    // A panel that showed a finished match gets its running layout back before the next binding.
    void BeendetZuruecknehmen();
    void ZeigeDisziplinUndRunde();
    // The discipline and round columns of an overview row take the width their texts need.
    void NummernspaltenAnpassen();
    // Ticks a box without letting it report a click (the shared context menu ticks its items
    // from the match when it opens).
    static void Spiegeln(QCheckBox* aBox, bool aHaken);
    // The colours, the result row and the view-5 visibility the paint step decides.
    void FarbenAnwenden();
    // Back to the state colours: no own background or font colour, on the panel or its labels.
    void EigeneFarbenZuruecksetzen();
    void ErgebnisZeileAnwenden(const TDisziplin* aDisziplin);
    // The links and the re-call lines of the result row side by side, none over another.
    void ErgebnisLinksAnordnen();
    void SetzeSchriftfarbe(const QColor& aFarbe);
    [[nodiscard]] TDisziplin* Disziplin() const;
    [[nodiscard]] QString Uhrzeit(const QDateTime& aZeit) const;
    [[nodiscard]] int K() const;

    // The widths of the texts of aSpiel on a built panel of view aAnsicht in aSchrift.
    [[nodiscard]] static std::array<int, 6> GemesseneTextbreiten(int aAnsicht, const QFont& aSchrift, TSpiel* aSpiel,
                                                                 const QString& aDauer);

    int FAnsicht = 0;
    bool FAufgebaut = false;
    bool FAufbauGeplant = false;
    // What a panel not built yet was told for its table and time labels.
    QString FTischText;
    QString FDauerText;
    TSpiel* FSpiel = nullptr;
    int FSpielStatus = 0;
    QColor FCustomColor;
    QColor FCustomFontColor;
    QColor FSchriftfarbe;
    bool FResizeAktiv = true;
    int FMonitorNr = -1;
    std::function<QDateTime()> FUhr;
    // What the last layout of the team row was made for.
    struct TLayoutStand {
        int Breite = -1;
        int Teams = -1;
        const TSpiel* Spiel = nullptr;
        QFont Schrift;
        QString Vs;
    };
    TLayoutStand FLayoutStand;
    const TSpiel* FZeitenSpiel = nullptr;
};
