#pragma once

// The tables of one discipline on one information screen: registrations, standings and final
// placings, each in two identical copies for the endless carousel of the right side, and the
// discipline's knock-out plans for the screen's plan area. A panel is built the first time the
// screen asks for it. The engines refill the grids through IMonitorTabellenPort; the knock-out
// rounds draw into the plan grids as into the discipline frame's.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "model/ports/imonitortabellenport.h"
#include "ui/display/infostapel.h"

class QTableView;
class TDisziplin;
class TKOPlanGrid;
class TMonitorEinstellungen;
class TTeam;

// The shortest readable form of a team's name: each player's surname, its first letters at
// least (TMonitorTabellen::LesbareZeichen), the rest cut with "…"; around the slash.
[[nodiscard]] QString KurzerTeamname(const TTeam& aTeam);

// What one cell shows; row 0 is the header row.
struct TMonitorZelle {
    QString Text;
    // Drawn right-aligned in the same cell (the table of a called match).
    QString Rechts;
    QColor Schrift{255, 255, 255};
    QColor Hintergrund{0, 0, 0};
    bool Links = false;
    bool Kopf = false;
    // Shorter forms of Text, longest first, for a column too narrow for it (a team's name
    // without numbers, with abbreviated first names, by surnames). Narrower still, the names of
    // Namen (after Vorsatz, before Nachsatz) are cut alike, each at its end.
    QStringList Kurzformen;
    QStringList Namen;
    QString Vorsatz;
    QString Nachsatz;
    // The texts laid out once for the painter's font: the screens repaint their tables on
    // every scroll step, and shaping the same texts again each time was most of that work.
    mutable QStaticText TextGesetzt;
    mutable QStaticText RechtsGesetzt;
    // The form last drawn (empty: the full text), for the width and font size it was chosen
    // for (-1: none yet).
    mutable QString Kurz;
    mutable QStaticText KurzGesetzt;
    mutable qint64 KurzFuer = -1;
};

// The rows of a table: the team objects per cell, the cells' texts produced on demand. The
// screens repaint their tables on every scroll step, so a row's cells are built once and kept
// until the row's data change: the model's own changes drop them, and a row whose state (a
// fingerprint of the numbers and flags its cells show) differs from the kept one is built anew.
class TMonitorTabellenModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    using TZellen = std::function<TMonitorZelle(const TMonitorTabellenModell&, int aZeile, int aSpalte)>;
    // The state of a row that its cells show, as one number; equal numbers show equal cells.
    using TStand = std::function<std::size_t(const TMonitorTabellenModell&, int aZeile)>;
    static constexpr int ZelleRolle = Qt::UserRole + 1;

    TMonitorTabellenModell(TZellen aZellen, QObject* aParent);
    void SetStand(TStand aStand) { FStand = std::move(aStand); }

    // aZeilen rows (with the header row) of aSpalten columns, no teams.
    void Neu(int aZeilen, int aSpalten);
    // The teams of column aSpalte in rows 1.. as aTeams, aSpalten columns. Where the shape stays,
    // only the rows whose team or state changed are reported to the view (a result moves a few
    // rows; repainting every row of every screen's table stalled the window); every row's cells
    // are still built anew when next painted.
    void Fuelle(const std::vector<TTeam*>& aTeams, int aSpalte, int aSpalten);
    void SetTeam(int aZeile, int aSpalte, const TTeam* aTeam);
    [[nodiscard]] const TTeam* Team(int aZeile, int aSpalte) const;
    void SetKoepfe(const QStringList& aKoepfe);
    [[nodiscard]] const QStringList& Koepfe() const { return FKoepfe; }
    [[nodiscard]] const TMonitorZelle& Zelle(int aZeile, int aSpalte) const;
    // Every cell is read again.
    void Aktualisieren();
    // Rows built since the model was created (to tell a repaint that builds from one that
    // does not).
    [[nodiscard]] quint64 GebauteZeilen() const { return FGebaut; }

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle = Qt::DisplayRole) const override;

private:
    struct TZeile {
        bool Gueltig = false;
        // The state the view last painted, for Fuelle to tell a changed row.
        std::size_t Gezeigt = 0;
        std::size_t Stand = 0;
        std::vector<TMonitorZelle> Zellen;
    };
    void Verwerfen();

    TZellen FZellen;
    TStand FStand;
    int FZeilen = 0;
    int FSpalten = 0;
    std::vector<const TTeam*> FTeams;
    QStringList FKoepfe;
    std::vector<TMonitorZelle> FKopfzellen;
    mutable std::vector<TZeile> FZeilenCache;
    mutable quint64 FGebaut = 0;
    TMonitorZelle FLeer;
};

// Draws a cell as its TMonitorZelle says: headers grey with a raised edge, data on the row
// shade, the text on one line, vertically centred.
class TMonitorTabellenDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
    // What a cell aBreite pixels wide shows at aSchrift beside its table tag (Rechts): the whole
    // text where it fits, else the first shorter form that does, else the names cut alike; and
    // the width that text has to stand in.
    struct TForm {
        QString Text;
        int Breite = 0;
        // The whole text.
        bool Ganz = true;
    };
    [[nodiscard]] static TForm Gezeigt(const TMonitorZelle& aZelle, const QFont& aSchrift, int aBreite);
};

// The headline of a table on a screen: the whole text at its font where it fits; where the
// table is narrower, the whole text at a smaller font down to the readable size, and only below
// that cut at its end with "…" (a centred label wider than its text would lose both ends).
class TMonitorHeadline : public QLabel
{
public:
    static constexpr int KleinsteSchrift = 10;
    struct TForm {
        QString Text;
        QFont Schrift;
    };

    explicit TMonitorHeadline(QWidget* aParent);
    // What the headline shows at its present width (kept while text, font and width stay).
    [[nodiscard]] const TForm& Gezeigt() const;

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    mutable TForm FForm;
    mutable QString FFuerText;
    mutable QFont FFuerSchrift;
    mutable int FFuerBreite = -1;
};

// A panel of one kind and copy: the headline above the grid. Its resize fits the columns.
class TMonitorTabellenPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RandLinks = 10;
    static constexpr int RandOben = 5;
    static constexpr int RandUnten = 5;

    TMonitorTabellenPanel(TMonitorTabellenModell::TZellen aZellen, QWidget* aParent);

    [[nodiscard]] TMonitorHeadline* Headline() const { return FHeadline; }
    [[nodiscard]] QTableView* Grid() const { return FGrid; }
    [[nodiscard]] TMonitorTabellenModell* Modell() const { return FModell; }
    void SetBeiGroesse(std::function<void()> aBeiGroesse) { FBeiGroesse = std::move(aBeiGroesse); }
    // Headline font aSchriftgr + 2, rows 2 x aSchriftgr; the panel as high as all its rows.
    void SetSchriftgroesse(int aSchriftgr);
    [[nodiscard]] int Zeilenhoehe() const;
    // Sets the heights from the row count.
    void Hoehenanpassen();

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    TMonitorHeadline* FHeadline;
    QTableView* FGrid;
    TMonitorTabellenModell* FModell;
    std::function<void()> FBeiGroesse;
};

class TMonitorTabellen : public IMonitorTabellenPort
{
public:
    static constexpr int Startbreite = 435;
    static constexpr int Starthoehe = 400;
    static constexpr int AnzahlKORunden = 3;

    // aEinstellungen: the screen's settings (font sizes), not owned.
    TMonitorTabellen(TDisziplin& aDisziplin, int aMonitorNr, int aMonitorID, const TMonitorEinstellungen& aEinstellungen);
    ~TMonitorTabellen() override;
    TMonitorTabellen(const TMonitorTabellen&) = delete;
    TMonitorTabellen& operator=(const TMonitorTabellen&) = delete;

    [[nodiscard]] TDisziplin& Disziplin() const { return FDisziplin; }
    [[nodiscard]] int MonitorNr() const { return FMonitorNr; }
    [[nodiscard]] int MonitorID() const { return FMonitorID; }

    // The panel of kind aArt and copy aKopie in aPnl, built at aPosition on first use, sized by
    // its row count; copy 2 also refilled and fitted.
    QWidget* GetPanel(infostapel::TArt aArt, int aKopie, QWidget* aPnl, int aPosition);
    [[nodiscard]] TMonitorTabellenPanel* Panel(infostapel::TArt aArt, int aKopie) const;
    // The width the table last fitted needs.
    [[nodiscard]] int MinBreiteTabelle() const { return FMinBreiteTabelle; }
    // The width a kind's table needs with every name in its shortest readable form (each
    // player's surname, its first letters at least); its headline fits itself.
    [[nodiscard]] int MinBreiteLesbar(infostapel::TArt aArt) const;
    // The shortest readable form of a name: a few letters at least, the rest cut with "…".
    static constexpr int LesbareZeichen = 7;
    [[nodiscard]] int SpaltenAnzahl() const { return FSpaltenAnzahl; }
    // Font size of one kind (both copies); -1 the screen's table font.
    void UpdateSchriftGr(infostapel::TArt aArt, int aSchriftgr);
    void MeldungenResize(bool aNeuFuellen);
    void PlatzierungenResize();

    // IMonitorTabellenPort
    void Translate() override;
    void UpdateTabelle() override;
    void UpdatePlatzierungen() override;
    void UpdateMeldungen() override;
    void SetLblMeldungenHeadline(const QString& aText) override;
    void TabelleResize() override;
    // Tells the owner (the screen), which then drops these tables.
    void DisziplinEntfernt() override;
    void SetBeiEntfernt(std::function<void()> aBeiEntfernt) { FBeiEntfernt = std::move(aBeiEntfernt); }

    // ---- Knock-out plans ----
    // The plan panel in aPnl, built at aPosition on first use.
    QWidget* GetKOPlaeneUebersicht(QWidget* aPnl, int aPosition);
    // The plan grid of knock-out round aKORunde (0 professional, 1 amateur, 2 newcomer); builds
    // the whole plan panel when it does not exist yet.
    TKOPlanGrid* GetGridKOUebersicht(int aKORunde);
    [[nodiscard]] QWidget* KOPlan() const { return FKOPlan; }
    [[nodiscard]] QWidget* KOTeilpanel(int aKORunde) const;
    [[nodiscard]] QLabel* KOHeadline(int aKORunde) const;
    // Sizes the plans to knock-out font aSchriftgr and stacks the sub-panels whose flag in
    // aSichtbar is set; returns the plan panel's height.
    int KOSchriftgr(int aSchriftgr, const std::array<bool, AnzahlKORunden>& aSichtbar);
    // Called after a knock-out round drew one of the plans anew (its height changed).
    void SetBeiPlanErstellt(std::function<void()> aBeiPlanErstellt) { FBeiPlanErstellt = std::move(aBeiPlanErstellt); }

private:
    [[nodiscard]] QPointer<TMonitorTabellenPanel>& Eintrag(infostapel::TArt aArt, int aKopie);
    TMonitorTabellenPanel* Baue(infostapel::TArt aArt, QWidget* aPnl, int aPosition);
    [[nodiscard]] int Schriftgr(int aSchriftgr) const;
    [[nodiscard]] bool Speziell() const;
    [[nodiscard]] bool SpeziellMitKategorie() const;
    // How a kind's cells name a team: the display place, the sort form, the discipline behind it.
    struct TNamensform {
        int Ort;
        bool Sortname;
        bool MitDisziplin;
    };
    [[nodiscard]] TNamensform Namensform(infostapel::TArt aArt) const;
    [[nodiscard]] QString Name(const TTeam& aTeam, int aOrt, bool aSortname, bool aMitDisziplin) const;
    [[nodiscard]] QString Name(const TTeam& aTeam, const TNamensform& aForm) const;
    // The name cell of a team in a kind's table: its text and its shorter forms (see TMonitorZelle).
    void Namenszelle(const TTeam& aTeam, const TNamensform& aForm, TMonitorZelle& aZelle) const;
    // The shortest readable form of a name.
    [[nodiscard]] QString LesbarerName(const TTeam& aTeam, const TNamensform& aForm) const;
    // The texts to fit per data row of copy 1 (aZeilen, the name second; the teams in model
    // column aTeamSpalte) with every name in its shortest readable form.
    [[nodiscard]] std::vector<QStringList> Lesbar(infostapel::TArt aArt, std::vector<QStringList> aZeilen,
                                                  int aTeamSpalte) const;
    [[nodiscard]] QString Headlinetext(infostapel::TArt aArt) const;
    [[nodiscard]] QStringList Koepfe(infostapel::TArt aArt) const;
    [[nodiscard]] std::vector<const TTeam*> SortierteMeldungen() const;
    // Both copies of a ranked kind: the teams in column 0 in order, below the header row.
    void FuelleRangliste(infostapel::TArt aArt, const std::vector<TTeam*>& aTeams, int aSpalten);
    void SetzeHeadline(infostapel::TArt aArt);
    int HeadlineMinBreite(const TMonitorTabellenPanel& aPanel) const;
    // Sets column widths on both copies of a kind.
    void SetzeSpalten(infostapel::TArt aArt, const std::vector<int>& aBreiten);
    TMonitorZelle ZelleTabelle(const TMonitorTabellenModell& aModell, int aZeile, int aSpalte) const;
    TMonitorZelle ZelleMeldungen(const TMonitorTabellenModell& aModell, int aZeile, int aSpalte) const;
    TMonitorZelle ZellePlatzierungen(const TMonitorTabellenModell& aModell, int aZeile, int aSpalte) const;
    std::size_t StandTabelle(const TMonitorTabellenModell& aModell, int aZeile) const;
    std::size_t StandMeldungen(const TMonitorTabellenModell& aModell, int aZeile) const;
    std::size_t StandPlatzierungen(const TMonitorTabellenModell& aModell, int aZeile) const;
    void BaueKOPlan(QWidget* aPnl, int aPosition);
    void KOGridAnpassen(int aKORunde, int aSchriftgr);

    TDisziplin& FDisziplin;
    int FMonitorNr;
    int FMonitorID;
    const TMonitorEinstellungen& FEinstellungen;
    std::array<QPointer<TMonitorTabellenPanel>, infostapel::AnzahlPanels> FPanels;
    int FBreiteSpaltePlatz = 75;
    int FBreiteSpalteTeam = 200;
    std::vector<int> FBreitenTabelle{75, 200, 50, 50, 30, 30};
    int FMinBreiteTabelle = 0;
    // MinBreiteLesbar per kind.
    std::array<int, 3> FMinBreiteLesbar{};
    int FMaxSpaltenBreite = 200;
    int FSpaltenAnzahl = 1;
    QPointer<QWidget> FKOPlan;
    std::array<QPointer<QWidget>, AnzahlKORunden> FKOTeile;
    std::array<QPointer<QLabel>, AnzahlKORunden> FKOHeadlines;
    std::array<QPointer<TKOPlanGrid>, AnzahlKORunden> FKOGrids;
    std::function<void()> FBeiPlanErstellt;
    std::function<void()> FBeiEntfernt;
    // Text widths at the grids' font FMassSchrift.
    QHash<QString, int> FMasse;
    QFont FMassSchrift;
};
