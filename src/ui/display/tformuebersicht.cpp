#include "ui/display/tformuebersicht.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/infozeilen.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/ttextlabel.h"
#include "ui/display/ttischanzeige.h"
#include "ui/display/uebersichtregeln.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tformuebersicht.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/ttextuebersetzer.h"

using infostapel::TArt;

namespace {

// The width of the blank column under the table numbers of the waiting matches.
constexpr int TischnummerBreite = 40;
// Room a centred column head needs beside its text.
constexpr int KopfTextRand = 6;
// The match font's range.
constexpr int KleinsteZeilenschrift = 6;
constexpr int GroessteZeilenschrift = 32;
// The smallest font players read their table from at a distance: the rows never give way below
// it (a smaller font set for the screen stays as set).
constexpr int LesbareZeilenschrift = 10;
// The window a screen becomes when there is no extra monitor to fill.
constexpr QSize FensterGroesse{1024, 768};
// The category whose disciplines have no registrations or placings of their own.
constexpr int KategorieTischtypVorrunde = 5;

void Faerben(QWidget* aWidget, const QColor& aHintergrund, const QColor& aSchrift)
{
    QPalette palette = aWidget->palette();
    palette.setColor(QPalette::Window, aHintergrund);
    palette.setColor(QPalette::WindowText, aSchrift);
    aWidget->setPalette(palette);
    aWidget->setAutoFillBackground(true);
}

TSpielPanel* AlsPanel(ISpielPanelPort* aPanel)
{
    return dynamic_cast<TSpielPanel*>(aPanel);
}

} // namespace

TFormUebersicht::TFormUebersicht(QWidget* aOwner)
    : QWidget(aOwner, Qt::Window)
    , FUi(std::make_unique<Ui::FormUebersicht>())
    , FMonitorEinstellungen(std::make_unique<TMonitorEinstellungen>(1))
    , FTimerTabellen(new QTimer(this))
    , FTimerLaufendeSpiele(new QTimer(this))
    , FTimerAusstehendeSpiele(new QTimer(this))
    , FTimerUhr(new QTimer(this))
    , FUhr([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    FUi->setupUi(this);
    WendeTexteAn(AktiveSprache());
    if (const TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TFormUebersicht::WendeTexteAn);
    setFont(schriften::Sans(10));
    Faerben(this, Qt::black, Qt::white);
    Faerben(FUi->PnlHeadline, Qt::gray, Qt::white);
    Faerben(FUi->PnlTrennbalken, Qt::white, Qt::white);
    FUi->JvClock->setFont(schriften::Sans(22));
    FUi->JvClock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the content panels move; the windows around them clip.
    for (QWidget* fenster : {FUi->PnlHeadline, FUi->PnlLaufendeSpieleSichtbar, FUi->PnlAusstehendeSpieleSichtbar,
                             FUi->PnlTabellenSichtbar, FUi->PnlOstrabel})
        fenster->installEventFilter(this);
    for (QWidget* fenster : {FUi->PnlLaufendeSpieleSichtbar, FUi->PnlAusstehendeSpieleSichtbar, FUi->PnlTabellenSichtbar})
        Faerben(fenster, Qt::black, Qt::white);
    FUi->PnlTabellenGesamt->setAttribute(Qt::WA_StaticContents);
    // The scrolling contents fill themselves with their window's black: an opaque panel moves
    // by a copy of its pixels, and a tick repaints only the strip that comes into sight.
    for (QWidget* inhalt : {FUi->PnlLaufendeSpieleGesamt, FUi->PnlAusstehendeSpieleGesamt, FUi->PnlTurnierplaeneGesamt,
                            FUi->PnlTabellenGesamt})
        inhalt->setAutoFillBackground(true);
    // The window keeps the size it was placed with (its monitor's work area): what its areas
    // would like never widens it. The main area takes what the right side leaves and cuts
    // what does not fit, so its wishes never reach the window either.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget* bereich : {FUi->PnlLinks, FUi->PnlSpiele, FUi->PnlHeadline}) {
        QSizePolicy politik = bereich->sizePolicy();
        politik.setHorizontalPolicy(QSizePolicy::Ignored);
        bereich->setSizePolicy(politik);
    }

    FTimerTabellen->setObjectName(QStringLiteral("TimerTabellen"));
    FTimerLaufendeSpiele->setObjectName(QStringLiteral("TimerLaufendeSpiele"));
    FTimerAusstehendeSpiele->setObjectName(QStringLiteral("TimerAusstehendeSpiele"));
    for (QTimer* timer : {FTimerTabellen, FTimerLaufendeSpiele, FTimerAusstehendeSpiele}) {
        timer->setInterval(TimerIntervallMs);
        connect(timer, &QTimer::timeout, this, [this, timer] { TimerTimer(timer); });
    }
    FTimerUhr->setInterval(1000);
    connect(FTimerUhr, &QTimer::timeout, this, &TFormUebersicht::UhrAktualisieren);
    UhrAktualisieren();
    StandardTabellenQuelle();
    hide();
}

TFormUebersicht::~TFormUebersicht()
{
    SetzeTimerAktiv(false);
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot)
        LoeseMonitorTabellen(slot);
    // The list never keeps a screen that is gone.
    std::vector<IUebersichtPort*>& liste = Uebersichten();
    std::replace(liste.begin(), liste.end(), static_cast<IUebersichtPort*>(this), static_cast<IUebersichtPort*>(nullptr));
    while (!liste.empty() && !liste.back())
        liste.pop_back();
}

void TFormUebersicht::Init(int aNr, int aID)
{
    // Tables registered under the old number or settings go.
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot)
        LoeseMonitorTabellen(slot);
    FMonitorNr = aNr;
    FMonitorID = aID;
    FInitialisiert = true;
    FMinBreite = StandardMinBreite;
    FMonitorEinstellungen = std::make_unique<TMonitorEinstellungen>(aID);
    FZeilenschrift = FMonitorEinstellungen->SchriftgroesseSpiele();
    const TDaten* daten = Daten();
    if (daten) {
        const TEinstellungen& e = daten->Einstellungen();
        TMonitorEinstellungen& m = *FMonitorEinstellungen;
        m.SetUhrAnzeigen(e.UhrAnzeigen());
        m.SetUhrUntenAnzeigen(e.UhrUntenAnzeigen());
        m.SetOffsetLeft(e.OffsetLeft());
        m.SetOffsetRight(e.OffsetRight());
        m.SetOffsetTop(e.OffsetTop());
        m.SetOffsetBottom(e.OffsetBottom());
        m.SetMoveVertical(e.MoveVertical());
        m.SetMoveHorizontal(e.MoveHorizontal());
        // Until the screen measures its own rows it uses the program-wide row layout.
        m.SetInfoSpielHeight(daten->InfoSpielHeight());
        m.SetLblBreitenInfo({daten->LblBreitenInfo().begin(), daten->LblBreitenInfo().end()});
        m.SetLblTeamInfoBreite(daten->LblTeamInfoBreite());
        FUi->PnlSizeable->layout()->setContentsMargins(e.OffsetLeft(), e.OffsetTop(), e.OffsetRight(), e.OffsetBottom());
    }
    for (TTimerEinstellungen* zustand : {&FTimerEinstTabelle, &FTimerEinstLaufendeSpiele, &FTimerEinstAusstehendeSpiele,
                                         &FTimerEinstTurnierplaene})
        *zustand = TTimerEinstellungen{FUhr(), 0, 1, 1, false};
    UpdateAnsicht();
    if (daten && daten->Turnier()) {
        UpdateTabellenUebersicht();
        UpdateKOPlaeneUebersicht();
    }
    if (daten && daten->Einstellungen().OstrabelEdition())
        AktualisiereOstrabelBild();
    else
        FUi->PnlOstrabel->hide();
}

void TFormUebersicht::WendeTexteAn(TSprache aSprache)
{
    const TTextUebersetzer texte(QStringLiteral("FormUebersicht"), aSprache);
    WendeFormtexteAn(this, texte);
    // Each screen carries its own object name ("FormUebersicht0" ...): its title by the form's key.
    setWindowTitle(texte.GetTextOrDefault(QStringLiteral("FormUebersicht")));
    // The heads' new texts may need wider columns; the rows follow.
    if (FInitialisiert)
        UpdateSchriftgrSpiele(FMonitorEinstellungen->SchriftgroesseSpiele(), true);
}

void TFormUebersicht::KopfspaltenEinrechnen()
{
    // The discipline, round and time columns are at least as wide as their heads' texts, in
    // the language shown: the heads stand whole over the rows.
    TMonitorEinstellungen& m = *FMonitorEinstellungen;
    std::vector<int> w = m.LblBreitenInfo();
    if (w.size() < 6)
        return;
    const auto kopf = [](const QLabel* aLabel) {
        return aLabel->fontMetrics().horizontalAdvance(aLabel->text()) + KopfTextRand;
    };
    w[0] = std::max(w[0], kopf(FUi->LblDisziplinHeadline));
    w[1] = std::max(w[1], kopf(FUi->LblRundeHeadline));
    w[5] = std::max(w[5], kopf(FUi->LblZeitenHeadline));
    // A screen opened before the first match measured no row: the middle column would stay
    // empty, and the teams of the rows that come later would cover their "vs".
    QFont zeile = font();
    zeile.setPointSize(std::max(1, FZeilenschrift));
    w[3] = std::max(w[3], QFontMetrics(zeile).horizontalAdvance(IdsText(QStringLiteral("IDS_16"))) + KopfTextRand);
    if (w != m.LblBreitenInfo())
        m.SetLblBreitenInfo(std::move(w));
}

void TFormUebersicht::SetMinBreite(int aBreite)
{
    FMinBreite = std::max(aBreite, StandardMinBreite);
    // The tables were just sized at the screen's table font.
    FTabellenschrift = FMonitorEinstellungen->SchriftgroesseTabelle();
    TabellenschriftEinpassen();
    UpdateAnsicht();
}

int TFormUebersicht::Tabellenflaeche() const
{
    const QMargins rand = FUi->PnlSizeable->layout()->contentsMargins();
    int flaeche = width() - rand.left() - rand.right();
    // A picture at the left or right edge takes its own column.
    if (!FUi->PnlOstrabel->isHidden() && FUi->PnlOstrabel->maximumWidth() < QWIDGETSIZE_MAX)
        flaeche -= FUi->PnlOstrabel->maximumWidth();
    return flaeche;
}

void TFormUebersicht::TabellenschriftEinpassen()
{
    const TMonitorEinstellungen& m = *FMonitorEinstellungen;
    const int gewuenscht = m.SchriftgroesseTabelle();
    const bool nebeneinander = m.HauptbereichAnzeigen() && m.RechteSeiteAnzeigen() && !FNurMeldungen;
    const int platz = RechteObergrenze() - FUi->PnlTrennbalken->minimumWidth();
    int schrift = gewuenscht;
    if (FTabellenschrift != schrift)
        TabellenschriftAnwenden(schrift);
    // Where even the tables' shortest readable names do not fit the right side's share, the
    // tables take a smaller font: the running matches keep theirs readable.
    while (nebeneinander && schrift > KleinsteZeilenschrift && LesbareTabellenbreite() > platz)
        TabellenschriftAnwenden(--schrift);
}

void TFormUebersicht::TabellenschriftAnwenden(int aSchriftgroesse)
{
    FTabellenschrift = aSchriftgroesse;
    int breite = StandardMinBreite;
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
        TMonitorTabellen* tabellen = FMonitorTabellen[static_cast<std::size_t>(slot)].get();
        if (!tabellen)
            continue;
        for (TArt art : {TArt::Meldungen, TArt::Tabelle, TArt::Platzierungen}) {
            const QWidget* panel = Tabellenpanel(slot, art, 1);
            if (!panel || panel->isHidden())
                continue;
            tabellen->UpdateSchriftGr(art, aSchriftgroesse);
            breite = std::max(breite, tabellen->MinBreiteTabelle());
        }
    }
    FMinBreite = breite;
    RechteSeiteStapeln();
}

// ---- Areas and widths -------------------------------------------------------------------------

void TFormUebersicht::UpdateAnsicht()
{
    const TMonitorEinstellungen& m = *FMonitorEinstellungen;
    FUi->PnlLinks->setVisible(m.HauptbereichAnzeigen());
    FUi->PnlRechts->setVisible(m.RechteSeiteAnzeigen());
    FUi->PnlUhr->setVisible(m.UhrAnzeigen());
    auto* rechts2 = static_cast<QBoxLayout*>(FUi->PnlRechts2->layout());
    rechts2->removeWidget(FUi->PnlUhr);
    rechts2->insertWidget(m.UhrUntenAnzeigen() ? 1 : 0, FUi->PnlUhr);

    FUi->PnlLaufendeSpieleSichtbar->setVisible(m.LaufendeSpieleAnzeigen());
    FUi->PnlAusstehendeSpieleSichtbar->setVisible(m.AusstehendeSpieleAnzeigen() || m.KORundenAnzeigen());
    FUi->PnlAusstehendeSpieleGesamt->setVisible(m.AusstehendeSpieleAnzeigen());
    FUi->PnlTischnummerAusstehend->setVisible(m.AusstehendeSpieleAnzeigen());
    FUi->PnlTurnierplaeneGesamt->setVisible(m.KORundenAnzeigen());

    if (FNurMeldungen) {
        FUi->PnlLinks->hide();
        FUi->PnlRechts->show();
        FUi->PnlTrennbalken->hide();
        FUi->PnlRechts->setMaximumWidth(QWIDGETSIZE_MAX);
        FUi->PnlRechts->setMinimumWidth(0);
    } else if (!m.HauptbereichAnzeigen() && m.RechteSeiteAnzeigen()) {
        FUi->PnlTrennbalken->hide();
        FUi->PnlRechts->setMaximumWidth(QWIDGETSIZE_MAX);
        FUi->PnlRechts->setMinimumWidth(0);
    } else if (m.HauptbereichAnzeigen() && m.RechteSeiteAnzeigen()) {
        FUi->PnlTrennbalken->show();
    }
    RechteSeiteEinpassen();
    AnordnenJetzt();
    PnlTabellenSichtbarResize();
}

void TFormUebersicht::AnordnenJetzt()
{
    // The areas take their new widths now, not at the next pass of the event loop (nor only
    // when a hidden screen is shown): the tables stacked next are laid out for the width they
    // will be shown at, and no narrow first picture comes before the right one.
    for (QWidget* bereich : {static_cast<QWidget*>(this), FUi->PnlSizeable, FUi->PnlLinks, FUi->PnlSpiele,
                             FUi->PnlRechts, FUi->PnlRechts2}) {
        if (QLayout* anordnung = bereich->layout())
            anordnung->setGeometry(bereich->contentsRect());
    }
}

int TFormUebersicht::RechteBreite() const
{
    // The right side gets the width its tables need, up to its share of the window.
    const int flaeche = Tabellenflaeche();
    const int trenner = FUi->PnlTrennbalken->minimumWidth();
    // Never narrower than the tables' names in their shortest readable form (the tables'
    // font got smaller first).
    const int lesbar = std::min(FMinBreite, std::max(StandardMinBreite, LesbareTabellenbreite()));
    const int breite = std::min(trenner + FMinBreite, std::max(trenner + lesbar, RechteObergrenze()));
    return std::min(breite, std::max(0, flaeche));
}

int TFormUebersicht::RechteObergrenze() const
{
    // Both sides stay readable: the tables take what the running matches leave at their set
    // font, or at least half of the window when that is less; a long name beyond it is cut.
    // The rows never give way below the readable font: the tables' share ends there.
    const int flaeche = Tabellenflaeche();
    const int anteil = flaeche / 2;
    const int beiSchrift = flaeche - ZeilenMindestbreite(GesetzteZeilenschrift());
    return std::min(std::max(beiSchrift, anteil), flaeche - HauptbereichMindestbreite());
}

int TFormUebersicht::GesetzteZeilenschrift() const
{
    return std::clamp(FMonitorEinstellungen->SchriftgroesseSpiele(), KleinsteZeilenschrift, GroessteZeilenschrift);
}

int TFormUebersicht::Zeilenuntergrenze() const
{
    return std::min(GesetzteZeilenschrift(), LesbareZeilenschrift);
}

int TFormUebersicht::LesbareTabellenbreite() const
{
    int breite = 0;
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
        const TMonitorTabellen* tabellen = FMonitorTabellen[static_cast<std::size_t>(slot)].get();
        if (!tabellen)
            continue;
        // Every kind's names have their shortest readable form.
        for (TArt art : {TArt::Meldungen, TArt::Tabelle, TArt::Platzierungen}) {
            const QWidget* panel = Tabellenpanel(slot, art, 1);
            if (panel && !panel->isHidden())
                breite = std::max(breite, tabellen->MinBreiteLesbar(art));
        }
    }
    return breite;
}

int TFormUebersicht::HauptbereichMindestbreite() const
{
    return ZeilenMindestbreite(Zeilenuntergrenze());
}

int TFormUebersicht::ZeilenMindestbreite(int aSchriftgroesse) const
{
    const TMonitorEinstellungen& m = *FMonitorEinstellungen;
    std::array<int, 6> w{60, 40, 210, 0, 210, 100};
    if (m.LblBreitenInfo().size() >= w.size())
        std::copy_n(m.LblBreitenInfo().begin(), w.size(), w.begin());
    QFont jetzt = font();
    jetzt.setPointSize(std::max(1, FZeilenschrift));
    QFont schrift = font();
    schrift.setPointSize(std::max(1, aSchriftgroesse));
    const QFontMetrics metrik(schrift);
    // The columns were measured at the rows' present font; at another they scale with it, and
    // their heads stand whole at any.
    const double faktor =
        static_cast<double>(metrik.averageCharWidth()) / std::max(1, QFontMetrics(jetzt).averageCharWidth());
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{5}})
        w[i] = static_cast<int>(std::ceil(w[i] * faktor));
    const auto kopf = [](const QLabel* aLabel) {
        return aLabel->fontMetrics().horizontalAdvance(aLabel->text()) + KopfTextRand;
    };
    w[0] = std::max(w[0], kopf(FUi->LblDisziplinHeadline));
    w[1] = std::max(w[1], kopf(FUi->LblRundeHeadline));
    w[5] = std::max(w[5], kopf(FUi->LblZeitenHeadline));
    // Each team of the rows by its players' first letters around the slash, and the team heads
    // over them. The screen asks this at several fonts on every refit, for every match: each
    // name is measured once per font.
    const int dpi = logicalDpiY();
    int team = 0;
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    for (const std::vector<TSpiel*>* liste : {turnier ? &turnier->SpieleAktuell() : nullptr, turnier ? &turnier->SpieleOffen() : nullptr}) {
        for (const TSpiel* spiel : liste ? *liste : std::vector<TSpiel*>{}) {
            if (!spiel || !spiel->SpielPanelInfo(FMonitorNr))
                continue;
            for (const TTeam* t : {spiel->Team1(), spiel->Team2()}) {
                if (t)
                    team = std::max(team, GeteilteTextbreite(schrift, dpi, KurzerTeamname(*t)));
            }
        }
    }
    team = std::max({team, kopf(FUi->LblTeam1Headline), kopf(FUi->LblTeam2Headline)});
    const int nummer = std::max(infozeilen::Zeilenhoehe(aSchriftgroesse), TischnummerBreite);
    // The rows are one pixel narrower than their window.
    return nummer + infozeilen::Panelbreite(team, w) + 1;
}

void TFormUebersicht::RechteSeiteEinpassen()
{
    const TMonitorEinstellungen& m = *FMonitorEinstellungen;
    if (m.HauptbereichAnzeigen() && m.RechteSeiteAnzeigen() && !FNurMeldungen)
        FUi->PnlRechts->setFixedWidth(RechteBreite());
}

void TFormUebersicht::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    if (aEvent->size().width() != aEvent->oldSize().width())
        TabellenschriftEinpassen();
    RechteSeiteEinpassen();
    PnlTabellenSichtbarResize();
}

bool TFormUebersicht::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::Resize) {
        if (aObjekt == FUi->PnlHeadline)
            PnlHeadlineResize();
        else if (aObjekt == FUi->PnlLaufendeSpieleSichtbar)
            PnlLaufendeSpieleSichtbarResize();
        else if (aObjekt == FUi->PnlAusstehendeSpieleSichtbar)
            PnlAusstehendeSpieleSichtbarResize();
        else if (aObjekt == FUi->PnlTabellenSichtbar)
            PnlTabellenSichtbarResize();
        else if (aObjekt == FUi->PnlOstrabel)
            BildEinpassen();
    }
    return QWidget::eventFilter(aObjekt, aEvent);
}

void TFormUebersicht::PnlHeadlineResize()
{
    TeamkoepfeAnpassen();
}

void TFormUebersicht::TeamkoepfeAnpassen()
{
    // The team heads are as wide as the team columns of the rows below them, by the rows' own
    // rule from the width of their area: the running matches' rows (after their table number),
    // or where none shows, the waiting matches'. (Whichever row fitted last left its team width
    // in the settings, and a hidden row still had the width of an earlier layout: the heads
    // stood off their columns.)
    const std::vector<int>& w = FMonitorEinstellungen->LblBreitenInfo();
    std::array<int, 6> breiten{};
    if (w.size() < breiten.size()) {
        SetzeTeamkoepfe(uebersichtregeln::HeadlineTeambreite(FUi->PnlTeamsHeadline->width()));
        return;
    }
    std::copy_n(w.begin(), breiten.size(), breiten.begin());
    const QList<QWidget*> tische = FUi->PnlLaufendeSpieleGesamt->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const bool laufende = FUi->PnlLaufendeSpieleSichtbar->isVisibleTo(this)
                          && std::any_of(tische.begin(), tische.end(), [](const QWidget* aZeile) { return !aZeile->isHidden(); });
    const int zeile = laufende ? FUi->PnlLaufendeSpieleGesamt->width() - FUi->LblTischnummerHeadline->width()
                               : FUi->PnlAusstehendeSpieleGesamt->width();
    SetzeTeamkoepfe(infozeilen::Teambreite(zeile, breiten));
}

void TFormUebersicht::SetLblTeamHeadlineBreite(int aBreite)
{
    // The rows' rule where the screen has measured its rows; the width given before that.
    if (FMonitorEinstellungen->LblBreitenInfo().size() >= 6)
        TeamkoepfeAnpassen();
    else
        SetzeTeamkoepfe(aBreite);
}

void TFormUebersicht::SetzeTeamkoepfe(int aBreite)
{
    for (QWidget* kopf : {FUi->LblTeam1Headline, FUi->LblTeam2Headline})
        kopf->setFixedWidth(std::max(0, aBreite));
}

void TFormUebersicht::PnlLaufendeSpieleSichtbarResize()
{
    QWidget* inhalt = FUi->PnlLaufendeSpieleGesamt;
    const int breite = std::max(0, FUi->PnlLaufendeSpieleSichtbar->width() - 1);
    const bool anders = inhalt->width() != breite;
    inhalt->resize(breite, inhalt->height());
    for (QWidget* zeile : inhalt->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        zeile->resize(breite, zeile->height());
    // A narrower or wider main area (the right side's tables changed) shortens or restores
    // the names of the rows.
    if (anders && FZeilenAnpassen) {
        if (FInitialisiert && PassendeZeilenschrift() != FZeilenschrift)
            ZeilenschriftAnwenden(PassendeZeilenschrift());
        else
            ZeilenbreitenAnpassen();
    }
    TeamkoepfeAnpassen();
}

void TFormUebersicht::ZeilenbreitenAnpassen()
{

    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return;
    for (const std::vector<TSpiel*>* liste : {&turnier->SpieleAktuell(), &turnier->SpieleOffen()}) {
        for (TSpiel* spiel : *liste) {
            if (ISpielPanelPort* panel = spiel ? spiel->SpielPanelInfo(FMonitorNr) : nullptr)
                panel->UpdateSpielPanelBreiteInfo(FMonitorEinstellungen.get());
        }
    }
    TeamkoepfeAnpassen();
}

void TFormUebersicht::PnlAusstehendeSpieleSichtbarResize()
{
    QWidget* sicht = FUi->PnlAusstehendeSpieleSichtbar;
    const int spalte = FUi->PnlTischnummerAusstehend->width() > 0 && FUi->PnlTischnummerAusstehend->isVisibleTo(this)
                         ? FUi->PnlTischnummerAusstehend->width()
                         : TischnummerBreite;
    FUi->PnlTischnummerAusstehend->setGeometry(0, 0, spalte, sicht->height());
    QWidget* inhalt = FUi->PnlAusstehendeSpieleGesamt;
    const int breite = std::max(0, sicht->width() - spalte - 1);
    const bool anders = inhalt->width() != breite;
    inhalt->setGeometry(spalte, inhalt->y(), breite, inhalt->height());
    for (QWidget* zeile : inhalt->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        zeile->resize(breite, zeile->height());
    // The waiting rows may take their new width after the running ones were fitted (one pass
    // of the layout sizes the two areas one after the other): they fit their names again, and
    // the team heads follow.
    if (anders && FZeilenAnpassen && FInitialisiert)
        ZeilenbreitenAnpassen();
    QWidget* plaene = FUi->PnlTurnierplaeneGesamt;
    plaene->setGeometry(0, plaene->y(), std::max(0, sicht->width() - 1), plaene->height());
}

void TFormUebersicht::PnlTabellenSichtbarResize()
{
    QWidget* inhalt = FUi->PnlTabellenGesamt;
    if (inhalt->width() == FUi->PnlTabellenSichtbar->width())
        return;
    inhalt->resize(FUi->PnlTabellenSichtbar->width(), inhalt->height());
    // The tables take the new width (a registration list may then hold another number of
    // column pairs).
    RechteSeiteStapeln();
}

// ---- Running matches ---------------------------------------------------------------------------

void TFormUebersicht::UebersichtAnpassen()
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    TTisch::TDisziplinstaende staende;
    if (const TTurnierController* controller = GTurnierController()) {
        for (int slot = 0; slot < TTisch::AnzahlDisziplinen; ++slot)
            staende[static_cast<std::size_t>(slot)] = controller->Disziplinstand(slot);
    }
    QWidget* inhalt = FUi->PnlLaufendeSpieleGesamt;
    const int breite = inhalt->width();
    int position = 0;
    for (const std::unique_ptr<TTisch>& tisch : daten->TischListe()) {
        TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get());
        if (!anzeige)
            continue;
        const bool neu = !anzeige->InfoZeile(FMonitorNr).PnlTischInfo;
        QWidget* zeile = anzeige->GetTischPanelInfo(inhalt, position, FMonitorNr);
        if (!zeile)
            continue;
        if (neu) {
            // A row built just now takes this screen's row font and height.
            TischzeileAnpassen(anzeige->InfoZeile(FMonitorNr));
            if (TSpielPanel* panel = anzeige->InfoZeile(FMonitorNr).PnlSpielInfo; panel && FMonitorEinstellungen->InfoSpielHeight() > 0)
                panel->UpdateSpielPanelInfo(FZeilenschrift, FMonitorEinstellungen->InfoSpielHeight());
        }
        if (tisch->GetZugeordnet(staende) || tisch->Belegt()) {
            zeile->resize(breite, zeile->height());
            zeile->show();
            tisch->SetPosition(position);
            position += zeile->height();
        } else if (!zeile->isHidden()) {
            zeile->hide();
        }
    }
    inhalt->resize(breite, position + 1);
    const int verfuegbar = std::max(0, FUi->PnlSpiele->height() - FUi->PnlHeadline->height());
    FUi->PnlLaufendeSpieleSichtbar->setFixedHeight(std::min(position + 1, verfuegbar));
}

void TFormUebersicht::UpdateSchriftgrSpiele(int aSchriftgroesse, bool aForce)
{
    TMonitorEinstellungen& m = *FMonitorEinstellungen;
    if (aSchriftgroesse == m.SchriftgroesseSpiele() && !aForce)
        return;
    ++FSchriftanpassungen;
    m.SetSchriftgroesseSpiele(aSchriftgroesse);
    TDaten* daten = Daten();
    // With one screen the program-wide size and the main window's edit follow the screen's.
    if (Uebersichten().size() == 1) {
        if (daten)
            daten->SetInfoSchriftgrSp(aSchriftgroesse);
        if (FHauptfensterSpielschrift)
            FHauptfensterSpielschrift(aSchriftgroesse);
    }
    // The rows' font moves the right side's share: the tables may need another font, and the
    // rows take the font that fits what is left.
    FZeilenAnpassen = false;
    if (FInitialisiert)
        TabellenschriftEinpassen();
    RechteSeiteEinpassen();
    AnordnenJetzt();
    FZeilenAnpassen = true;
    ZeilenschriftAnwenden(PassendeZeilenschrift());
    // The columns measured at that font may ask for a step less.
    for (int versuch = 0; versuch < 3; ++versuch) {
        const int passend = PassendeZeilenschrift();
        if (passend >= FZeilenschrift)
            break;
        ZeilenschriftAnwenden(passend);
    }
}

int TFormUebersicht::PassendeZeilenschrift() const
{
    int schrift = GesetzteZeilenschrift();
    if (!FUi->PnlLinks->isVisibleTo(this) || FNurMeldungen)
        return schrift;
    const int verfuegbar = FUi->PnlLaufendeSpieleSichtbar->width();
    const int untergrenze = Zeilenuntergrenze();
    while (schrift > untergrenze && ZeilenMindestbreite(schrift) > verfuegbar)
        --schrift;
    return schrift;
}

void TFormUebersicht::ZeilenschriftAnwenden(int aSchriftgroesse)
{
    TMonitorEinstellungen& m = *FMonitorEinstellungen;
    FZeilenschrift = aSchriftgroesse;
    const int hoehe = infozeilen::Zeilenhoehe(aSchriftgroesse);
    m.SetInfoSpielHeight(hoehe);
    TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;

    std::vector<TTischAnzeige*> anzeigen;
    if (daten) {
        for (const std::unique_ptr<TTisch>& tisch : daten->TischListe()) {
            TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get());
            if (anzeige && FMonitorNr < anzeige->AnzahlBildschirme())
                anzeigen.push_back(anzeige);
        }
    }
    for (TTischAnzeige* anzeige : anzeigen) {
        if (TSpielPanel* panel = anzeige->InfoZeile(FMonitorNr).PnlSpielInfo)
            panel->UpdateSpielPanelInfo(aSchriftgroesse, hoehe);
    }
    if (turnier) {
        for (TSpiel* spiel : turnier->SpieleOffen()) {
            if (TSpielPanel* panel = spiel ? AlsPanel(spiel->SpielPanelInfo(FMonitorNr)) : nullptr)
                panel->UpdateSpielPanelInfo(aSchriftgroesse, hoehe);
        }
    }
    if (daten)
        daten->BerechneLabelBreitenInfo(FMonitorNr);
    KopfspaltenEinrechnen();
    FZeilenAnpassen = false;
    RechteSeiteEinpassen();
    AnordnenJetzt();
    FZeilenAnpassen = true;

    const int nummer = std::max(hoehe, TischnummerBreite);
    for (TTischAnzeige* anzeige : anzeigen)
        TischzeileAnpassen(anzeige->InfoZeile(FMonitorNr));
    ZeilenbreitenAnpassen();

    const std::vector<int>& w = m.LblBreitenInfo();
    // The blank column of the waiting matches and the table head stand over the number boxes.
    FUi->LblTischnummerHeadline->setFixedWidth(nummer);
    FUi->PnlTischnummerAusstehend->resize(nummer, FUi->PnlTischnummerAusstehend->height());
    if (w.size() >= 6) {
        FUi->PnlNummernHeadline->setFixedWidth(w[0] + w[1] + nummer);
        FUi->LblRundeHeadline->setFixedWidth(w[1]);
        FUi->PnlZeitenHeadline->setFixedWidth(w[5]);
    }
    TeamkoepfeAnpassen();
    PnlAusstehendeSpieleSichtbarResize();
    AusstehendeAnpassen();
    UebersichtAnpassen();
}

void TFormUebersicht::TischzeileAnpassen(const TTischAnzeige::TInfoZeile& aZeile)
{
    const TMonitorEinstellungen& m = *FMonitorEinstellungen;
    if (!aZeile.PnlTischInfo || m.InfoSpielHeight() <= 0)
        return;
    const int hoehe = m.InfoSpielHeight();
    aZeile.PnlTischInfo->resize(aZeile.PnlTischInfo->width(), hoehe);
    for (TAusrichtungsPanel* feld : {aZeile.PnlTischNrInfo.data(), aZeile.PnlTischFreiInfo.data()}) {
        if (!feld)
            continue;
        QFont schrift = feld->font();
        schrift.setPointSize(std::max(FZeilenschrift, 14));
        feld->setFont(schrift);
    }
    if (aZeile.PnlTischNrInfo)
        aZeile.PnlTischInfo->SetGroesse(aZeile.PnlTischNrInfo, std::max(hoehe, TischnummerBreite));
}

void TFormUebersicht::AusstehendeAnpassen()
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return;
    QWidget* inhalt = FUi->PnlAusstehendeSpieleGesamt;
    int position = 5;
    for (TSpiel* spiel : turnier->SpieleOffen()) {
        QWidget* panel = spiel ? AlsPanel(spiel->SpielPanelInfo(FMonitorNr)) : nullptr;
        if (!panel || panel->parentWidget() != inhalt)
            continue;
        panel->setGeometry(0, position, inhalt->width(), panel->height());
        position += panel->height();
    }
    inhalt->resize(inhalt->width(), position);
}

// ---- Right side --------------------------------------------------------------------------------

QPointer<QWidget>& TFormUebersicht::Slot(int aSlot, TArt aArt, int aKopie)
{
    return FTabellen[infostapel::PanelIndex(aArt, aKopie)][static_cast<std::size_t>(aSlot)];
}

QWidget* TFormUebersicht::Tabellenpanel(int aSlot, TArt aArt, int aKopie) const
{
    if (aSlot < 0 || aSlot >= infostapel::AnzahlSlots)
        return nullptr;
    return FTabellen[infostapel::PanelIndex(aArt, aKopie)][static_cast<std::size_t>(aSlot)];
}

infostapel::TSlotStaende TFormUebersicht::SlotStaende() const
{
    infostapel::TSlotStaende staende{};
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return staende;
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
        const TDisziplin* d = turnier->Disziplin(slot);
        if (!d)
            continue;
        infostapel::TSlotStand& s = staende[static_cast<std::size_t>(slot)];
        s.Vorhanden = true;
        s.Gestartet = d->Gestartet();
        s.Beendet = d->Beendet();
        s.VorrundeBeendet = d->VorrundeBeendet();
        s.MonsterDYPVerdeckt = d->MonsterDYP() && !d->TabelleSichtbar();
        s.Speziell = slot == TDisziplin::SlotGD || slot == TDisziplin::SlotGE || d->Kategorie() == KategorieTischtypVorrunde;
        s.ZeigeMeldungen = d->ZeigeMeldungenInfo();
        s.ZeigePlatzierungen = d->ZeigePlatzierungenInfo();
    }
    return staende;
}

infostapel::TOptionen TFormUebersicht::StapelOptionen() const
{
    infostapel::TOptionen optionen;
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot)
        optionen.TabellenAnzeigen[static_cast<std::size_t>(slot)] = FMonitorEinstellungen->TabellenAnzeigen(slot);
    return optionen;
}

infostapel::TVorhanden TFormUebersicht::StapelVorhanden() const
{
    return [this](int aSlot, TArt aArt, int aKopie) { return Tabellenpanel(aSlot, aArt, aKopie) != nullptr; };
}

infostapel::THoehe TFormUebersicht::StapelHoehe() const
{
    return [this](int aSlot, TArt aArt, int aKopie) {
        const QWidget* panel = Tabellenpanel(aSlot, aArt, aKopie);
        return panel ? panel->height() : 0;
    };
}

void TFormUebersicht::UpdateTabellenUebersicht()
{
    StapelAnwenden(infostapel::Tabellen(SlotStaende(), StapelOptionen(), StapelVorhanden(), StapelHoehe()));
    // A discipline that left its preliminaries brings its brackets into the plan area.
    UpdateKOPlaeneUebersicht();
}

void TFormUebersicht::UpdateMeldungenUebersicht()
{
    StapelAnwenden(infostapel::Meldungen(SlotStaende(), StapelOptionen(), StapelVorhanden(), StapelHoehe()));
}

void TFormUebersicht::SetNurMeldungen(bool aNur)
{
    FNurMeldungen = aNur;
    UpdateAnsicht();
}

void TFormUebersicht::ZeigeMeldungen(int aSlot)
{
    StapelAnwenden(infostapel::EineMeldung(aSlot, SlotStaende(), StapelOptionen(), StapelVorhanden(), StapelHoehe()));
}

void TFormUebersicht::StapelAnwenden(const infostapel::TStapel& aStapel)
{
    QWidget* inhalt = FUi->PnlTabellenGesamt;
    // A stack whose every table is placed anew starts again with its first table.
    bool allePlatziert = true;
    for (const infostapel::TSchritt& schritt : aStapel.Schritte) {
        QPointer<QWidget>& eintrag = Slot(schritt.Slot, schritt.Art, schritt.Kopie);
        if (schritt.Verbergen) {
            if (eintrag)
                eintrag->hide();
            continue;
        }
        allePlatziert = allePlatziert && schritt.Top.has_value();
        // The provider builds the panel on first use and sizes (copy 2: refills) it.
        if (FTabellenQuelle)
            eintrag = FTabellenQuelle(schritt.Slot, schritt.Art, schritt.Kopie, inhalt, schritt.Top.value_or(-1));
        if (!eintrag)
            continue;
        if (eintrag->parentWidget() != inhalt)
            eintrag->setParent(inhalt);
        if (schritt.Top)
            eintrag->move(0, *schritt.Top);
        eintrag->setVisible(schritt.Sichtbar);
    }
    if (allePlatziert)
        FKarussellKopf = nullptr;
    // Other tables shown may need another least width.
    RechteSeiteEinpassen();
    RechteSeiteStapeln();
}

std::vector<QWidget*> TFormUebersicht::RechterStapel() const
{
    // Copy 1 of every table in slot order, then copy 2 in the same order: the carousel shows
    // each table once before any comes again. The rotation starts the ring at the table that
    // stands at the top now.
    std::vector<QWidget*> stapel;
    for (int kopie : {1, 2}) {
        for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
            for (TArt art : {TArt::Meldungen, TArt::Tabelle, TArt::Platzierungen}) {
                QWidget* panel = Tabellenpanel(slot, art, kopie);
                if (panel && !panel->isHidden() && panel->parentWidget() == FUi->PnlTabellenGesamt)
                    stapel.push_back(panel);
            }
        }
    }
    const auto kopf = std::find(stapel.begin(), stapel.end(), FKarussellKopf.data());
    if (kopf != stapel.end())
        std::rotate(stapel.begin(), kopf, stapel.end());
    return stapel;
}

void TFormUebersicht::RechteSeiteStapeln()
{
    // The panels stand one below the other in the order of their tops, hidden ones take no room.
    QWidget* inhalt = FUi->PnlTabellenGesamt;
    int position = 0;
    for (QWidget* panel : RechterStapel()) {
        panel->setGeometry(0, position, inhalt->width(), panel->height());
        position += panel->height();
    }
    inhalt->resize(inhalt->width(), position);
}

void TFormUebersicht::EntferneDisziplin(int aSlot)
{
    if (aSlot < 0 || aSlot >= infostapel::AnzahlSlots)
        return;
    LoeseMonitorTabellen(aSlot);
    VergissPanels(aSlot);
    RechteSeiteStapeln();
}

// ---- Picture -----------------------------------------------------------------------------------

void TFormUebersicht::AktualisiereOstrabelBild()
{
    const TDaten* daten = Daten();
    const TEinstellungen* e = daten ? &daten->Einstellungen() : nullptr;
    QWidget* pnl = FUi->PnlOstrabel;
    if (!e || !e->OstrabelEdition() || !e->BildAnzeigen()) {
        pnl->hide();
        return;
    }
    // Top, left, right, bottom: the cell of the window's grid and whether the height is fixed.
    struct TPlatz {
        int Zeile;
        int Spalte;
        int Spalten;
        bool Waagrecht;
    };
    static constexpr std::array<TPlatz, 4> Plaetze{{{0, 0, 3, true}, {1, 0, 1, false}, {1, 2, 1, false}, {2, 0, 3, true}}};
    if (e->BildPosition() >= 0 && e->BildPosition() < static_cast<int>(Plaetze.size())) {
        const TPlatz& platz = Plaetze[static_cast<std::size_t>(e->BildPosition())];
        auto* raster = static_cast<QGridLayout*>(layout());
        raster->removeWidget(pnl);
        raster->addWidget(pnl, platz.Zeile, platz.Spalte, 1, platz.Spalten);
        const int groesse = std::max(0, e->BildBreiteHoehe());
        pnl->setMinimumSize(platz.Waagrecht ? 0 : groesse, platz.Waagrecht ? groesse : 0);
        pnl->setMaximumSize(platz.Waagrecht ? QWIDGETSIZE_MAX : groesse, platz.Waagrecht ? groesse : QWIDGETSIZE_MAX);
    }
    FBild = QPixmap();
    if (!e->BildDatei().isEmpty() && QFileInfo::exists(e->BildDatei()))
        FBild.load(e->BildDatei());
    pnl->show();
    BildEinpassen();
}

void TFormUebersicht::BildEinpassen()
{
    const TDaten* daten = Daten();
    if (!daten)
        return;
    const TEinstellungen& e = daten->Einstellungen();
    QLabel* image = FUi->ImageOstrabel;
    image->setAlignment(e.BildZentrieren() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    if (FBild.isNull()) {
        image->clear();
        return;
    }
    const QSize flaeche = FUi->PnlOstrabel->size().expandedTo(QSize(1, 1));
    image->setPixmap(FBild.scaled(flaeche, e.BildProportional() ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation));
}

// ---- Window ------------------------------------------------------------------------------------

void TFormUebersicht::ZeigeAufMonitor()
{
    const QList<QScreen*> monitore = QGuiApplication::screens();
    if (monitore.size() > 1 && FMonitorID >= 0 && FMonitorID < monitore.size()) {
        QScreen* monitor = monitore[FMonitorID];
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(monitor->availableGeometry());
        winId();
        if (QWindow* fenster = windowHandle())
            fenster->setScreen(monitor);
        setGeometry(monitor->availableGeometry());
        show();
    } else {
        ZeigeAlsFenster(FensterGroesse);
    }
}

void TFormUebersicht::ZeigeAlsFenster(QSize aGroesse)
{
    setWindowFlags(Qt::Window);
    const QScreen* primaer = QGuiApplication::primaryScreen();
    const QRect flaeche = primaer ? primaer->availableGeometry() : QRect(QPoint(0, 0), aGroesse);
    // Within the work area, frame included: on a small monitor the window shrinks rather than
    // run off it.
    const auto platziere = [&](const QMargins& aRahmen) {
        const QRect innen = flaeche.marginsRemoved(aRahmen);
        QRect fenster(QPoint(0, 0), aGroesse.boundedTo(innen.size()));
        fenster.moveCenter(innen.center());
        setGeometry(fenster);
    };
    platziere({});
    show();
    const QRect aussen = frameGeometry();
    const QRect innen = geometry();
    const QMargins rahmen(innen.left() - aussen.left(), innen.top() - aussen.top(), aussen.right() - innen.right(),
                          aussen.bottom() - innen.bottom());
    if (!rahmen.isNull())
        platziere(rahmen);
}

void TFormUebersicht::closeEvent(QCloseEvent* aEvent)
{
    // Closing is the toggle of the screens; the window stays.
    aEvent->ignore();
    setWindowState(Qt::WindowNoState);
    if (FSchliessen)
        FSchliessen();
}

void TFormUebersicht::showEvent(QShowEvent* aEvent)
{
    QWidget::showEvent(aEvent);
    SetzeTimerAktiv(true);
}

void TFormUebersicht::hideEvent(QHideEvent* aEvent)
{
    QWidget::hideEvent(aEvent);
    SetzeTimerAktiv(false);
}

void TFormUebersicht::SetzeTimerAktiv(bool aAktiv)
{
    for (QTimer* timer : {FTimerTabellen, FTimerLaufendeSpiele, FTimerAusstehendeSpiele, FTimerUhr}) {
        if (aAktiv)
            timer->start();
        else
            timer->stop();
    }
    if (aAktiv)
        UhrAktualisieren();
}

void TFormUebersicht::UhrAktualisieren()
{
    FUi->JvClock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

QWidget* TFormUebersicht::Tischflaeche() const
{
    return FUi->PnlLaufendeSpieleGesamt;
}

QWidget* TFormUebersicht::SpieleHintergrund() const
{
    return FUi->PnlSpieleHintergrund;
}

#include "moc_tformuebersicht.cpp"
