#include "ui/display/tspielpanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <cmath>

#include "engines/tdisziplin.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/ports/ispielpanelablageport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/ports/iuebersichtport.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tteam.h"
#include "model/tspiel.h"
#include "model/tspielmodus.h"
#include "model/tturnier.h"
#include "ui/display/infozeilen.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/tteamlabel.h"
#include "ui/display/ttextlabel.h"
#include "ui/main/basis/schriften.h"
#include "utility/delphidatetime.h"

namespace panelregeln = spielpanelregeln;

namespace {

const QColor LinkFarbe{0, 120, 215};

QString Ids(const char* aID)
{
    return IdsText(QLatin1String(aID));
}

const TEinstellungen* EinstellungenTspielpanel()
{
    const TDaten* daten = Daten();
    return daten ? &daten->Einstellungen() : nullptr;
}

// The overview's designed discipline and round columns, and the room a centred label needs
// beside its text.
constexpr int UebersichtDisziplinBreite = 60;
constexpr int UebersichtRundeBreite = 40;
constexpr int UebersichtTextRand = 6;
// The right-hand part of a table's row: the call box and the times beside it, after a gap.
constexpr int EingabenBreite = 200;
constexpr int EingabenAbstand = 5;
constexpr int ZeitenBreite = 100;
// The designed widths of the result row's links (winner and re-call, draw or result entry).
constexpr int LinkBreite = 75;
constexpr int UnentschiedenBreite = 120;
// The designed width of a running re-call's line ("1. Wiederaufruf -> 13:04 Uhr").
constexpr int WiederaufrufZeileBreite = 220;
// In a narrow row: the room beside a link's text, and the smallest type of the links.
constexpr int LinkRand = 4;
constexpr int KleinsteLinkSchrift = 6;

// A label the panel made shows a TTextLabel, which measures its text once per text and font.
int PanelTextbreite(const QLabel* aLabel)
{
    if (const auto* label = dynamic_cast<const TTextLabel*>(aLabel))
        return label->Textbreite();
    return aLabel ? aLabel->fontMetrics().horizontalAdvance(aLabel->text()) : 0;
}

// The discipline and round columns of the overview's rows: each as wide as the widest text it
// can show in the current language ("DE Profi", "OD Quali.", "WBR 9", "Platz 3"), at least as
// designed, and alike in every row, so that the columns stay under the overview's headline.
std::pair<int, int> UebersichtSpaltenbreiten(const QFont& aSchrift, int aDpi)
{
    const auto breite = [&](const QString& aText) { return GeteilteTextbreite(aSchrift, aDpi, aText); };
    QStringList kuerzel{QStringLiteral("WW")};
    if (const TDaten* hub = Daten(); hub && hub->Turnier()) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            if (const TDisziplin* disziplin = hub->Turnier()->Disziplin(slot))
                kuerzel << disziplin->Bezeichnung();
        }
    }
    int disziplin = breite(QStringLiteral("M-DYP"));
    for (const char* id : {"IDS_28", "IDS_34", "IDS_40", "IDS_70", "IDS_71"}) {
        const QString zusatz = Ids(id);
        for (const QString& k : kuerzel)
            disziplin = std::max(disziplin, breite(k + zusatz));
    }
    QStringList runden{QStringLiteral("WBR 88"), QStringLiteral("LBR 88"), Ids("IDS_23")};
    const TDaten* daten = Daten();
    for (int distanz = 0; distanz <= 7; ++distanz)
        runden << TSingleKO::KurzerRundenname(distanz, daten ? daten->Sprache() : 1);
    int runde = 0;
    for (const QString& text : runden)
        runde = std::max(runde, breite(text));
    return {std::max(UebersichtDisziplinBreite, disziplin + UebersichtTextRand),
            std::max(UebersichtRundeBreite, runde + UebersichtTextRand)};
}

} // namespace

void TKlickLabel::mouseReleaseEvent(QMouseEvent* aEvent)
{
    QLabel::mouseReleaseEvent(aEvent);
    if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()))
        emit Geklickt();
}

TSpielPanel::TSpielPanel(QWidget* aOwner, int aAnsicht, bool aSofortAufbauen)
    : TAusrichtungsPanel(aOwner)
    , FAnsicht(std::clamp(aAnsicht, 0, 5))
    , FUhr([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("SpielPanel%1").arg(FAnsicht));
    setFont(schriften::Sans(10));
    setGeometry(0, 0, Breite, Hoehe);
    SetFarbe(panelregeln::Schwarz);
    hide();
    if (FAnsicht == panelregeln::AnsichtInfo || FAnsicht == panelregeln::AnsichtTischInfo) {
        // The row's font and height from the start: the screens stack rows by their height.
        const TDaten* daten = Daten();
        QFont schrift = font();
        schrift.setPointSize(std::max(1, daten ? daten->InfoSchriftgrSp() : 10));
        setFont(schrift);
        resize(width(), daten ? daten->InfoSpielHeight() : 25);
    }
    if (aSofortAufbauen)
        Aufbauen();
}

void TSpielPanel::Aufbauen()
{
    if (FAufgebaut)
        return;
    FAufgebaut = true;
    // Controls created on a shown panel would stay hidden: it is shown again once they exist.
    const bool gezeigt = !isHidden();
    if (gezeigt)
        hide();
    const bool info = FAnsicht == panelregeln::AnsichtInfo || FAnsicht == panelregeln::AnsichtTischInfo;
    // A screen may have fitted the waiting row to its own font and height meanwhile.
    const int schriftgroesse = font().pointSize();
    const int hoehe = height();
    switch (FAnsicht) {
    case panelregeln::AnsichtRunden:
    case panelregeln::AnsichtUebersicht:
        ErstelleAnsichtRunden();
        break;
    case panelregeln::AnsichtTischRunden:
    case panelregeln::AnsichtTischUebersicht:
        ErstelleAnsichtTisch();
        break;
    default:
        ErstelleAnsichtInfo();
        break;
    }
    SetzeSchriftfarbe(panelregeln::Weiss);
    if (info && (font().pointSize() != schriftgroesse || height() != hoehe))
        UpdateSpielPanelInfo(schriftgroesse, hoehe);
    if (FSpiel) {
        const QString tisch = FTischText;
        const QString dauer = FDauerText;
        SetSpiel(FSpiel);
        if (!tisch.isEmpty())
            SetLblTisch(tisch);
        if (!dauer.isEmpty())
            SetLblDauer(dauer);
        if (info)
            UpdateSpielPanelBreiteInfo(nullptr);
    } else {
        PnlSpielResize();
    }
    FTischText.clear();
    FDauerText.clear();
    if (gezeigt && isHidden())
        show();
    emit Aufgebaut();
}

void TSpielPanel::paintEvent(QPaintEvent* aEvent)
{
    // A waiting row came into view: its controls are built on the next turn of the event loop
    // (not inside the paint), until then it shows its background.
    if (!FAufgebaut && !FAufbauGeplant) {
        FAufbauGeplant = true;
        QMetaObject::invokeMethod(this, &TSpielPanel::Aufbauen, Qt::QueuedConnection);
    }
    TAusrichtungsPanel::paintEvent(aEvent);
}

TSpielPanel::~TSpielPanel() = default;

std::array<TSpielPanel::TSpalte, 5> TSpielPanel::UebersichtZeilenSpalten(int aBreite)
{
    // As ErstelleAnsichtTisch docks them: the number columns at the left, the call box and the
    // times (200 after a gap of 5) at the right, the teams between them, each as wide as
    // PnlSpielResize makes it beside "vs.". The labels take the panel's own font.
    const QFont schrift = schriften::Sans(10);
    // The shared widths are kept per screen resolution; a row's label stands on the primary screen.
    const QScreen* bildschirm = QGuiApplication::primaryScreen();
    const int dpi = bildschirm ? qRound(bildschirm->logicalDotsPerInchY()) : 96;
    const auto [disziplin, runde] = UebersichtSpaltenbreiten(schrift, dpi);
    const int nummern = disziplin + runde;
    const int teams = std::max(0, aBreite - EingabenBreite - EingabenAbstand - nummern);
    const int team = std::max(0, panelregeln::TeamLabelBreite(panelregeln::AnsichtTischUebersicht, teams,
                                                              GeteilteTextbreite(schrift, dpi, Ids("IDS_16"))));
    return {TSpalte{0, disziplin}, TSpalte{disziplin, runde}, TSpalte{nummern, team},
            TSpalte{nummern + teams - team, team}, TSpalte{aBreite - ZeitenBreite, ZeitenBreite}};
}

// ---- Builders ---------------------------------------------------------------------------------

QLabel* TSpielPanel::NeuesLabel(QWidget* aParent, const QString& aName, Qt::Alignment aAusrichtung)
{
    // The rows repaint a strip of their labels on every scroll tick of a screen: the labels lay
    // out their texts once.
    auto* label = new TTextLabel(aParent);
    label->setObjectName(aName);
    label->setAlignment(aAusrichtung | Qt::AlignVCenter);
    return label;
}

void TSpielPanel::ErstelleTeams(TAusrichtungsPanel* aParent, int aHoehe, TAusrichtung aAusrichtung)
{
    PnlTeams = NeuesPanel(aParent, QStringLiteral("PnlTeams"), aAusrichtung, aHoehe);
    LblTeam1 = new TTeamLabel(PnlTeams, FAnsicht);
    LblTeam1->setObjectName(QStringLiteral("LblTeam1"));
    LblTeam2 = new TTeamLabel(PnlTeams, FAnsicht);
    LblTeam2->setObjectName(QStringLiteral("LblTeam2"));
    LblVs = NeuesLabel(PnlTeams, QStringLiteral("LblVs"));
    LblVs->setText(Ids("IDS_16"));
    PnlTeams->Andocken(LblTeam1, TAusrichtung::Links, 210);
    PnlTeams->Andocken(LblTeam2, TAusrichtung::Rechts, 210);
    PnlTeams->Andocken(LblVs, TAusrichtung::Fuellen);
}

TAusrichtungsPanel* TSpielPanel::NeuesPanel(TAusrichtungsPanel* aParent, const QString& aName, TAusrichtung aAusrichtung,
                                            int aGroesse, const QMargins& aRaender)
{
    auto* panel = new TAusrichtungsPanel(aParent);
    panel->setObjectName(aName);
    aParent->Andocken(panel, aAusrichtung, aGroesse, aRaender);
    return panel;
}

void TSpielPanel::ErstelleNummern(bool aSpielnummer, bool aTischnummer)
{
    PnlNummern = NeuesPanel(this, QStringLiteral("PnlNummern"), TAusrichtung::Links, aSpielnummer ? 80 : 100);
    if (aSpielnummer) {
        LblSpielnummer = NeuesLabel(PnlNummern, QStringLiteral("LblSpielnummer"));
        PnlNummern->Andocken(LblSpielnummer, TAusrichtung::Links, 40);
        if (aTischnummer) {
            LblTischnummer = NeuesLabel(PnlNummern, QStringLiteral("LblTischnummer"));
            PnlNummern->Andocken(LblTischnummer, TAusrichtung::Rechts, 40);
        }
        return;
    }
    LblDisziplin = NeuesLabel(PnlNummern, QStringLiteral("LblDisziplin"));
    LblRunde = NeuesLabel(PnlNummern, QStringLiteral("LblRunde"));
    PnlNummern->Andocken(LblDisziplin, TAusrichtung::Links, UebersichtDisziplinBreite);
    PnlNummern->Andocken(LblRunde, TAusrichtung::Fuellen);
    NummernspaltenAnpassen();
}

void TSpielPanel::NummernspaltenAnpassen()
{
    if (FAnsicht != panelregeln::AnsichtUebersicht && FAnsicht != panelregeln::AnsichtTischUebersicht)
        return;
    const auto [disziplin, runde] = UebersichtSpaltenbreiten(LblDisziplin->font(), LblDisziplin->logicalDpiY());
    if (Groesse(PnlNummern) != disziplin + runde)
        SetGroesse(PnlNummern, disziplin + runde);
    if (PnlNummern->Groesse(LblDisziplin) != disziplin)
        PnlNummern->SetGroesse(LblDisziplin, disziplin);
}

void TSpielPanel::ErstelleEingaben(QCheckBox*& aBox, TKlickLabel*& aBeschriftung, const QString& aName,
                                   const QString& aText)
{
    PnlEingaben = NeuesPanel(this, QStringLiteral("PnlEingaben"), TAusrichtung::Rechts, EingabenBreite,
                             QMargins(EingabenAbstand, 0, 0, 0));
    PnlCheckBoxen = NeuesPanel(PnlEingaben, QStringLiteral("PnlCheckBoxen"), TAusrichtung::Links, 100);
    PnlCheckBoxOben = NeuesPanel(PnlCheckBoxen, QStringLiteral("PnlCheckBoxOben"), TAusrichtung::Fuellen);
    aBox = new QCheckBox(PnlCheckBoxOben);
    aBox->setObjectName(QStringLiteral("CheckBox") + aName);
    aBeschriftung = new TKlickLabel(PnlCheckBoxOben);
    aBeschriftung->setObjectName(QStringLiteral("Lbl") + aName);
    aBeschriftung->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    aBeschriftung->setText(aText);
    PnlCheckBoxOben->Andocken(aBox, TAusrichtung::Links, 14);
    PnlCheckBoxOben->Andocken(aBeschriftung, TAusrichtung::Fuellen);
    // The caption toggles its box, which then reports like a click on the box.
    connect(aBeschriftung, &TKlickLabel::Geklickt, aBox, &QCheckBox::click);
}

void TSpielPanel::ErstelleAnsichtRunden()
{
    ErstelleNummern(FAnsicht == panelregeln::AnsichtRunden, false);
    ErstelleEingaben(CheckBoxSperren, LblSperren, QStringLiteral("Sperren"), Ids("IDS_17"));
    connect(CheckBoxSperren, &QCheckBox::clicked, this, &TSpielPanel::SperrenGeklickt);
    PnlTisch = NeuesPanel(PnlEingaben, QStringLiteral("PnlTisch"), TAusrichtung::Rechts, 100);
    LblTisch = NeuesLabel(PnlTisch, QStringLiteral("LblTisch"));
    PnlTisch->Andocken(LblTisch, TAusrichtung::Oben, 20);

    PnlPaarung = NeuesPanel(this, QStringLiteral("PnlPaarung"), TAusrichtung::Fuellen);
    ErstelleTeams(PnlPaarung, 22, TAusrichtung::Oben);
}

TKlickLabel* TSpielPanel::NeuerLink(const QString& aName, const QString& aText, TAusrichtung aAusrichtung, int aBreite)
{
    auto* link = new TKlickLabel(PnlErgebnisButtons);
    link->setObjectName(aName);
    link->setText(aText);
    link->setAlignment(Qt::AlignCenter);
    // DejaVu runs wider than the narrow face the 75-pixel links were drawn for: one size
    // smaller keeps "Wiederaufruf" whole.
    QFont schrift = font();
    schrift.setPointSize(std::max(1, schrift.pointSize() - 2));
    schrift.setUnderline(true);
    link->setFont(schrift);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, LinkFarbe);
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    if (aAusrichtung != TAusrichtung::Keine)
        PnlErgebnisButtons->Andocken(link, aAusrichtung, aBreite, QMargins(0, 1, 0, 1));
    return link;
}

void TSpielPanel::ErstelleErgebnisButtons(int aK)
{
    const TEinstellungen* einstellungen = EinstellungenTspielpanel();
    const bool eingabe = einstellungen && einstellungen->ErgebnisEingabe();
    const bool wiederaufrufe = !einstellungen || einstellungen->Wiederaufrufe();
    PnlErgebnisButtons = NeuesPanel(PnlPaarung, QStringLiteral("PnlErgebnisButtons"), TAusrichtung::Oben, 18 - aK);
    PnlErgebnisButtons->hide();

    const auto aktuell = [this](const QString& aName, TAusrichtung aAusrichtung) {
        auto* label = NeuesLabel(PnlErgebnisButtons, aName);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, panelregeln::Rot);
        label->setPalette(palette);
        label->hide();
        PnlErgebnisButtons->Andocken(label, aAusrichtung, WiederaufrufZeileBreite, QMargins(0, 1, 0, 1));
        return label;
    };
    LblGewinnerTeam1 = NeuerLink(QStringLiteral("LblGewinnerTeam1"), Ids("IDS_29"), TAusrichtung::Links, LinkBreite);
    LblWiederaufrufTeam1 = NeuerLink(QStringLiteral("LblWiederaufrufTeam1"), Ids("IDS_401"), TAusrichtung::Links, LinkBreite);
    LblAktWiederaufrufeTeam1 = aktuell(QStringLiteral("LblAktWiederaufrufeTeam1"), TAusrichtung::Links);
    LblGewinnerTeam2 = NeuerLink(QStringLiteral("LblGewinnerTeam2"), Ids("IDS_29"), TAusrichtung::Rechts, LinkBreite);
    LblWiederaufrufTeam2 = NeuerLink(QStringLiteral("LblWiederaufrufTeam2"), Ids("IDS_401"), TAusrichtung::Rechts, LinkBreite);
    LblAktWiederaufrufeTeam2 = aktuell(QStringLiteral("LblAktWiederaufrufeTeam2"), TAusrichtung::Rechts);
    LblGewinnerTeam1->setVisible(!eingabe);
    LblGewinnerTeam2->setVisible(!eingabe);
    LblWiederaufrufTeam1->setVisible(wiederaufrufe);
    LblWiederaufrufTeam2->setVisible(wiederaufrufe);

    LblUnentschieden = NeuerLink(QStringLiteral("LblUnentschieden"), Ids(eingabe ? "IDS_31" : "IDS_32"),
                                 TAusrichtung::Keine, UnentschiedenBreite);
    LblUnentschieden->setGeometry(0, 1, UnentschiedenBreite, 16 - aK);
    if (!eingabe && einstellungen && !einstellungen->UnentschiedenMoeglich())
        LblUnentschieden->hide();

    connect(LblGewinnerTeam1, &TKlickLabel::Geklickt, this, [this] { emit GewinnerGeklickt(1); });
    connect(LblGewinnerTeam2, &TKlickLabel::Geklickt, this, [this] { emit GewinnerGeklickt(2); });
    connect(LblWiederaufrufTeam1, &TKlickLabel::Geklickt, this, [this] { emit WiederaufrufGeklickt(1); });
    connect(LblWiederaufrufTeam2, &TKlickLabel::Geklickt, this, [this] { emit WiederaufrufGeklickt(2); });
    connect(LblUnentschieden, &TKlickLabel::Geklickt, this, &TSpielPanel::UnentschiedenGeklickt);
}

void TSpielPanel::ErstelleAnsichtTisch()
{
    const bool runden = FAnsicht == panelregeln::AnsichtTischRunden;
    const int k = runden ? 0 : K();
    resize(width(), TischHoehe - 2 * k);
    ErstelleNummern(runden, true);
    ErstelleEingaben(CheckBoxAufgerufen, LblAufgerufen, QStringLiteral("Aufgerufen"), Ids("IDS_33"));
    connect(CheckBoxAufgerufen, &QCheckBox::clicked, this, &TSpielPanel::AufgerufenGeklickt);
    PnlZeiten = NeuesPanel(PnlEingaben, QStringLiteral("PnlZeiten"), TAusrichtung::Rechts, ZeitenBreite);
    LblZeit = NeuesLabel(PnlZeiten, QStringLiteral("LblZeit"));
    LblDauer = NeuesLabel(PnlZeiten, QStringLiteral("LblDauer"));
    PnlZeiten->Andocken(LblZeit, TAusrichtung::Oben, 20 - k);
    PnlZeiten->Andocken(LblDauer, TAusrichtung::Unten, 20 - k);

    PnlPaarung = NeuesPanel(this, QStringLiteral("PnlPaarung"), TAusrichtung::Fuellen);
    ErstelleTeams(PnlPaarung, 22 - k, TAusrichtung::Oben);
    ErstelleErgebnisButtons(k);
}

void TSpielPanel::ErstelleAnsichtInfo()
{
    const TDaten* daten = Daten();
    const int hoehe = daten ? daten->InfoSpielHeight() : 25;
    const std::array<int, 6> w = daten ? daten->LblBreitenInfo() : std::array<int, 6>{55, 40, 210, 68, 210, 100};
    QFont schrift = font();
    schrift.setPointSize(std::max(1, daten ? daten->InfoSchriftgrSp() : 10));
    setFont(schrift);
    resize(width(), hoehe);

    PnlNummern = NeuesPanel(this, QStringLiteral("PnlNummern"), TAusrichtung::Links, w[0] + 40);
    LblDisziplin = NeuesLabel(PnlNummern, QStringLiteral("LblDisziplin"));
    LblRunde = NeuesLabel(PnlNummern, QStringLiteral("LblRunde"));
    PnlNummern->Andocken(LblDisziplin, TAusrichtung::Links, w[0]);
    PnlNummern->Andocken(LblRunde, TAusrichtung::Fuellen);

    PnlZeiten = NeuesPanel(this, QStringLiteral("PnlZeiten"), TAusrichtung::Rechts, 100, QMargins(3, 3, 3, 3));
    LblDauer = NeuesLabel(PnlZeiten, QStringLiteral("LblDauer"));
    PnlZeiten->Andocken(LblDauer, TAusrichtung::Fuellen);

    ErstelleTeams(this, 0, TAusrichtung::Fuellen);
    PnlTeams->SetGroesse(LblTeam1, w[2]);
    PnlTeams->SetGroesse(LblTeam2, w[2]);
    LblTeam1->SetFontSize(schrift.pointSize());
    LblTeam2->SetFontSize(schrift.pointSize());
}

// ---- Binding and status layouts ---------------------------------------------------------------

void TSpielPanel::SetSpiel(TSpiel* aSpiel)
{
    // A match bound anew gets its minutes and fade at once, even the one bound before.
    FZeitenSpiel = nullptr;
    if (!FAufgebaut) {
        FSpiel = aSpiel;
        FTischText.clear();
        FDauerText.clear();
        FCustomColor = QColor();
        FCustomFontColor = QColor();
        if (aSpiel)
            FSpielStatus = panelregeln::SpielStatus(aSpiel->Gestartet(), aSpiel->Aufgerufen(), aSpiel->Beendet());
        setVisible(aSpiel != nullptr);
        FarbenAnwenden();
        return;
    }
    FSpiel = aSpiel;
    bool verborgen = true;
    LblTeam1->SetSpiel(aSpiel);
    LblTeam2->SetSpiel(aSpiel);
    if (FSpielStatus == panelregeln::StatusBeendet)
        BeendetZuruecknehmen();
    if (aSpiel) {
        FSpielStatus = panelregeln::SpielStatus(aSpiel->Gestartet(), aSpiel->Aufgerufen(), aSpiel->Beendet());
        // A screen's table row stays hidden for a match that is not called, and the overview's
        // and the screen's for a finished one: showing such a panel only to hide it again walks
        // all its controls twice, for every table at a start.
        const bool tischZeile = FAnsicht == panelregeln::AnsichtTischUebersicht || FAnsicht == panelregeln::AnsichtTischInfo;
        verborgen = (FAnsicht == panelregeln::AnsichtTischInfo && FSpielStatus == panelregeln::StatusGestartet)
                    || (tischZeile && FSpielStatus == panelregeln::StatusBeendet);
        // The row is filled while it is hidden and shown once at the end: controls shown or
        // hidden inside a shown row each ask the window system where the mouse is.
        if (verborgen)
            hide();
        LblTeam1->SetTeam(aSpiel->Team1());
        LblTeam2->SetTeam(aSpiel->Team2());
        switch (FSpielStatus) {
        case panelregeln::StatusOffen:
            ZeigeStatusOffen();
            break;
        case panelregeln::StatusGestartet:
            ZeigeStatusGestartet();
            break;
        case panelregeln::StatusAufgerufen:
            ZeigeStatusAufgerufen();
            break;
        default:
            ZeigeStatusBeendet();
            break;
        }
    } else {
        hide();
        LblTeam1->SetTeam(nullptr);
        LblTeam2->SetTeam(nullptr);
        LblVs->setText(Ids("IDS_16"));
    }
    EigeneFarbenZuruecksetzen();
    if (LblTisch)
        LblTisch->clear();
    if (LblDauer)
        LblDauer->clear();
    PnlSpielResize();
    FarbenAnwenden();
    if (!verborgen)
        show();
}

void TSpielPanel::ZeigeDisziplinUndRunde()
{
    if (LblDisziplin)
        LblDisziplin->setText(FSpiel->DisziplinBez());
    if (LblRunde)
        LblRunde->setText(FSpiel->RundenBez());
    // Another language or discipline may need wider columns.
    if (LblDisziplin && LblRunde)
        NummernspaltenAnpassen();
}

void TSpielPanel::ZeigeStatusOffen()
{
    if (LblSpielnummer && FAnsicht == panelregeln::AnsichtRunden)
        LblSpielnummer->setText(QString::number(FSpiel->Spielnummer()));
    if (CheckBoxSperren) {
        Spiegeln(CheckBoxSperren, FSpiel->Gesperrt());
        CheckBoxSperren->show();
        LblSperren->show();
    }
    if (FAnsicht == panelregeln::AnsichtUebersicht || FAnsicht == panelregeln::AnsichtInfo)
        ZeigeDisziplinUndRunde();
    if (LblDauer)
        LblDauer->clear();
}

void TSpielPanel::ZeigeStatusGestartet()
{
    if (CheckBoxAufgerufen) {
        Spiegeln(CheckBoxAufgerufen, FSpiel->Aufgerufen());
        LblZeit->clear();
    }
    if (FAnsicht == panelregeln::AnsichtTischRunden) {
        LblTischnummer->setText(QString::number(FSpiel->TischNummer()));
        LblSpielnummer->setText(QString::number(FSpiel->Spielnummer()));
    }
    if (FAnsicht == panelregeln::AnsichtTischInfo)
        hide(); // the table's row shows that it is occupied but the match is not called yet
    if (FAnsicht == panelregeln::AnsichtTischUebersicht || FAnsicht == panelregeln::AnsichtTischInfo)
        ZeigeDisziplinUndRunde();
    if (LblDauer)
        LblDauer->clear();
}

void TSpielPanel::ZeigeStatusAufgerufen()
{
    if (FAnsicht == panelregeln::AnsichtTischUebersicht || FAnsicht == panelregeln::AnsichtTischInfo)
        ZeigeDisziplinUndRunde();
    if (FAnsicht == panelregeln::AnsichtTischRunden) {
        LblTischnummer->setText(QString::number(FSpiel->TischNummer()));
        LblSpielnummer->setText(QString::number(FSpiel->Spielnummer()));
    }
    if (FAnsicht == panelregeln::AnsichtTischUebersicht)
        FSpiel->SetBezeichnung(LblDisziplin->text() + QLatin1Char(' ') + LblRunde->text());
    if (CheckBoxAufgerufen) {
        Spiegeln(CheckBoxAufgerufen, true);
        ErgebnisZeileAnwenden(Disziplin());
        LblZeit->setText(Uhrzeit(FSpiel->Aufrufzeit()));
    }
    if (!FSpiel->Saetze().empty())
        ZeigeZwischenergebnis();
}

void TSpielPanel::ZeigeZwischenergebnis()
{
    if (!FAufgebaut || !FSpiel || FSpiel->Beendet())
        return;
    LblVs->setText(FSpiel->Saetze().empty() ? Ids("IDS_16") : FSpiel->GetErgebnisString(false));
    PnlSpielResize();
}

void TSpielPanel::ZeigeStatusBeendet()
{
    if (FAnsicht == panelregeln::AnsichtTischUebersicht || FAnsicht == panelregeln::AnsichtTischInfo) {
        hide();
        return;
    }
    resize(width(), Hoehe);
    if (PnlErgebnisButtons)
        PnlErgebnisButtons->hide();
    if (PnlCheckBoxen)
        PnlCheckBoxen->hide();
    if (LblZeit) {
        LblZeit->setText(Uhrzeit(FSpiel->Stopzeit()));
        PnlZeiten->SetAusrichtung(LblZeit, TAusrichtung::Fuellen);
    }
    if (LblDauer && LblZeit)
        LblDauer->hide();
    // No view has a result field of its own: the result stands between the teams, as an
    // intermediate result does.
    LblVs->setText(FSpiel->GetErgebnisString(false));
}

void TSpielPanel::BeendetZuruecknehmen()
{
    FSpielStatus = panelregeln::StatusOffen;
    if (FAnsicht == panelregeln::AnsichtTischRunden)
        resize(width(), TischHoehe);
    if (PnlCheckBoxen)
        PnlCheckBoxen->show();
    if (LblZeit) {
        PnlZeiten->SetAusrichtung(LblZeit, TAusrichtung::Oben);
        LblDauer->show();
    }
    LblVs->setText(Ids("IDS_16"));
}

void TSpielPanel::Spiegeln(QCheckBox* aBox, bool aHaken)
{
    if (aBox) {
        const QSignalBlocker sperre(aBox);
        aBox->setChecked(aHaken);
    }
}

// ---- Call and block state ---------------------------------------------------------------------

void TSpielPanel::SpielAufrufen()
{
    if (!FSpiel)
        return;
    if (!FAufgebaut) {
        // Built later from the match; the call state then follows.
        if (!FSpiel->Aufgerufen())
            FCustomColor = FCustomFontColor = QColor();
        update();
        return;
    }
    const TEinstellungen* einstellungen = EinstellungenTspielpanel();
    const bool hulk = einstellungen && einstellungen->HulkModus();
    const bool aufgerufen = FSpiel->Aufgerufen();
    if (aufgerufen) {
        // The times of the call moment: the next tick moves them on.
        FZeitenSpiel = FSpiel;
        if (LblZeit)
            LblZeit->setText(Uhrzeit(FSpiel->Aufrufzeit()));
        if (LblDauer)
            LblDauer->setText(Ids("IDS_66"));
        FCustomColor = panelregeln::Gelb(hulk);
        FCustomFontColor = panelregeln::Schwarz;
    } else {
        if (LblZeit)
            LblZeit->clear();
        if (LblDauer)
            LblDauer->clear();
        EigeneFarbenZuruecksetzen();
    }
    if (CheckBoxAufgerufen)
        Spiegeln(CheckBoxAufgerufen, aufgerufen);
    if (FAnsicht == panelregeln::AnsichtTischInfo) {
        setVisible(aufgerufen);
        emit AnsichtAktualisieren();
    }
    FarbenAnwenden();
    // The result row after its links (FarbenAnwenden sets them and the row from the match).
    if (CheckBoxAufgerufen)
        PnlErgebnisButtons->setVisible(aufgerufen);
    update();
}

void TSpielPanel::SpielSperren()
{
    if (!FSpiel)
        return;
    if (!FAufgebaut) {
        FarbenAnwenden();
        update();
        return;
    }
    if (FAnsicht == panelregeln::AnsichtRunden || FAnsicht == panelregeln::AnsichtUebersicht)
        Spiegeln(CheckBoxSperren, FSpiel->Gesperrt());
    FarbenAnwenden();
    update();
}

void TSpielPanel::SetCustomColor(const QColor& aFarbe)
{
    if (FCustomColor == aFarbe)
        return;
    FCustomColor = aFarbe;
    FarbenAnwenden();
}

void TSpielPanel::SetCustomFontColor(const QColor& aFarbe)
{
    if (FCustomFontColor == aFarbe)
        return;
    FCustomFontColor = aFarbe;
    if (!aFarbe.isValid() && FAufgebaut) {
        LblTeam1->SetCustomFontColor(QColor());
        LblTeam2->SetCustomFontColor(QColor());
    }
    FarbenAnwenden();
}

void TSpielPanel::SetUhr(std::function<QDateTime()> aUhr)
{
    FUhr = std::move(aUhr);
}

// ---- Paint decision ---------------------------------------------------------------------------

TDisziplin* TSpielPanel::Disziplin() const
{
    const TDaten* daten = Daten();
    if (!FSpiel || !daten || !daten->Turnier())
        return nullptr;
    return daten->Turnier()->Disziplin(FSpiel->DisziplinID());
}

void TSpielPanel::SetzeSchriftfarbe(const QColor& aFarbe)
{
    if (FSchriftfarbe == aFarbe)
        return;
    FSchriftfarbe = aFarbe;
    for (QLabel* label : {LblSpielnummer, LblTischnummer, LblDisziplin, LblRunde, LblVs, static_cast<QLabel*>(LblAufgerufen),
                          static_cast<QLabel*>(LblSperren), LblZeit, LblDauer, LblTisch}) {
        if (!label)
            continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, aFarbe);
        label->setPalette(palette);
    }
}

void TSpielPanel::EigeneFarbenZuruecksetzen()
{
    FCustomColor = QColor();
    FCustomFontColor = QColor();
    if (!FAufgebaut)
        return;
    LblTeam1->SetCustomFontColor(QColor());
    LblTeam2->SetCustomFontColor(QColor());
}

void TSpielPanel::FarbenAnwenden()
{
    const TDaten* daten = Daten();
    const TEinstellungen* einstellungen = EinstellungenTspielpanel();
    panelregeln::TPanelZustand z;
    z.Ansicht = FAnsicht;
    z.MitSpiel = FSpiel != nullptr;
    z.CustomColor = FCustomColor;
    z.CustomFontColor = FCustomFontColor;
    z.HulkModus = einstellungen && einstellungen->HulkModus();
    if (FSpiel) {
        z.Gesperrt = FSpiel->Gesperrt();
        z.Gestartet = FSpiel->Gestartet();
        z.Aufgerufen = FSpiel->Aufgerufen();
        z.Beendet = FSpiel->Beendet();
        z.Vorgezogen = FSpiel->Vorgezogen();
        z.WarnRundenart = panelregeln::WarnRundenart(FSpiel->SpielTyp(), FSpiel->KORundenID());
        if (z.WarnRundenart >= 0 && daten) {
            z.WarnZeit1 = daten->GetWarnZeit1(FSpiel->DisziplinID(), z.WarnRundenart);
            z.WarnZeit2 = daten->GetWarnZeit2(FSpiel->DisziplinID(), z.WarnRundenart);
        }
        z.SekundenSeitAufruf = panelregeln::SekundenSeitAufruf(FSpiel->Aufrufzeit(), FUhr());
    } else if (LblDauer) {
        LblDauer->clear();
    } else {
        FDauerText.clear();
    }
    const panelregeln::TPanelFarben f = panelregeln::PanelFarben(z);
    SetFarbe(f.Hintergrund);
    if (!FAufgebaut)
        return;
    SetzeSchriftfarbe(f.Schrift);
    if (FSpiel && f.Custom) {
        const bool wiederaufrufe = einstellungen && einstellungen->Wiederaufrufe();
        LblTeam1->SetCustomFontColor(panelregeln::WiederaufrufRot(*FSpiel, 1, wiederaufrufe) ? panelregeln::Rot
                                                                                         : FCustomFontColor);
        LblTeam2->SetCustomFontColor(panelregeln::WiederaufrufRot(*FSpiel, 2, wiederaufrufe) ? panelregeln::Rot
                                                                                         : FCustomFontColor);
    }
    // The paint step runs only on a shown panel: it can hide a view-5 panel, never show one.
    if (FAnsicht == panelregeln::AnsichtTischInfo && f.InfoSichtbar == false)
        hide();
    if (FSpiel && CheckBoxAufgerufen)
        ErgebnisZeileAnwenden(Disziplin());
    LblTeam1->FarbenAnwenden();
    LblTeam2->FarbenAnwenden();
}

void TSpielPanel::ErgebnisZeileAnwenden(const TDisziplin* aDisziplin)
{
    if (!FSpiel || !PnlErgebnisButtons)
        return;
    const bool aufgerufen = FSpiel->Aufgerufen();
    const bool eingabe = aDisziplin && aDisziplin->ErgebnisEingabe();
    const bool modusUnentschieden =
        aDisziplin && aDisziplin->SpielModusVorrunde() && aDisziplin->SpielModusVorrunde()->UnentschiedenMoeglich();
    LblUnentschieden->setVisible(panelregeln::UnentschiedenSichtbar(FSpiel->SpielTyp(), modusUnentschieden, eingabe));
    LblUnentschieden->setText(Ids(eingabe ? "IDS_31" : "IDS_32"));
    LblGewinnerTeam1->setVisible(!eingabe);
    LblGewinnerTeam2->setVisible(!eingabe);
    const TEinstellungen* einstellungen = EinstellungenTspielpanel();
    const bool wiederaufrufe = einstellungen && einstellungen->Wiederaufrufe() && aDisziplin
                            && aDisziplin->WiederAufrufeAnzeigen();
    const bool knoepfe = wiederaufrufe && aufgerufen && !FSpiel->Wiederaufruf();
    LblWiederaufrufTeam1->setVisible(knoepfe);
    LblWiederaufrufTeam2->setVisible(knoepfe);
    LblAktWiederaufrufeTeam1->setVisible(wiederaufrufe && panelregeln::WiederaufrufRot(*FSpiel, 1, true));
    LblAktWiederaufrufeTeam2->setVisible(wiederaufrufe && panelregeln::WiederaufrufRot(*FSpiel, 2, true));
    ErgebnisLinksAnordnen();
    // The row last: its links change their visibility while it is still hidden.
    PnlErgebnisButtons->setVisible(aufgerufen);
}

void TSpielPanel::ErgebnisLinksAnordnen()
{
    if (!PnlErgebnisButtons || !LblUnentschieden)
        return;
    // A row still hidden (a match about to be called) is arranged where it will stand: its
    // links would otherwise be placed for the width it had when last shown, and show so until
    // the next layout.
    PnlPaarung->Vorausrichten(PnlErgebnisButtons);
    const int zeile = PnlErgebnisButtons->width();
    // From left to right; the line of a running re-call stands in place of its team's re-call
    // link (which the re-call hides).
    const std::array<QLabel*, 7> alle{LblGewinnerTeam1, LblWiederaufrufTeam1, LblAktWiederaufrufeTeam1, LblUnentschieden,
                                      LblAktWiederaufrufeTeam2, LblWiederaufrufTeam2, LblGewinnerTeam2};
    const auto sichtbar = [this](const QWidget* aLabel) { return aLabel->isVisibleTo(PnlErgebnisButtons); };
    const auto istZeile = [this](const QLabel* aLabel) {
        return aLabel == LblAktWiederaufrufeTeam1 || aLabel == LblAktWiederaufrufeTeam2;
    };
    const int dpi = LblUnentschieden->logicalDpiY();
    const auto textbreite = [dpi](const QFont& aSchrift, const QLabel* aLabel) {
        return GeteilteTextbreite(aSchrift, dpi, aLabel->text()) + LinkRand;
    };
    // The links in their underlined type, a re-call line in the panel's (as designed, larger).
    QFont schrift = LblUnentschieden->font();
    const int groesse = std::max(1, font().pointSize() - 2);
    schrift.setPointSize(groesse);
    QFont zeilenschrift = font();
    const auto entworfen = [&](const QLabel* aLabel) {
        if (aLabel == LblUnentschieden)
            return UnentschiedenBreite;
        if (istZeile(aLabel))
            return std::max(WiederaufrufZeileBreite, textbreite(zeilenschrift, aLabel));
        return LinkBreite;
    };
    // The designed widths where the row has room for all of them (the draw link centred). A
    // narrower row (German on a small screen, or a re-call line beside the links) gives each
    // its text's width, all in a smaller type where even that is too wide, and the draw link
    // the room between the two teams' sides: every link and line shows whole and none lies over
    // another, so each can be read and hit.
    int bedarf = 0;
    for (const QLabel* label : alle)
        bedarf += sichtbar(label) ? entworfen(label) : 0;
    const bool eng = bedarf > zeile;
    if (eng) {
        for (int p = groesse; p >= KleinsteLinkSchrift; --p) {
            schrift.setPointSize(p);
            zeilenschrift.setPointSize(p);
            int summe = 0;
            for (const QLabel* label : alle)
                summe += sichtbar(label) ? textbreite(istZeile(label) ? zeilenschrift : schrift, label) : 0;
            if (summe <= zeile)
                break;
        }
    }
    for (QLabel* label : alle) {
        const QFont& eigene = istZeile(label) ? zeilenschrift : schrift;
        if (label->font() != eigene)
            label->setFont(eigene);
        if (label == LblUnentschieden)
            continue;
        const int breite = eng ? textbreite(eigene, label) : entworfen(label);
        if (PnlErgebnisButtons->Groesse(label) != breite)
            PnlErgebnisButtons->SetGroesse(label, breite);
    }
    int links = 0;
    int rechts = zeile;
    for (const QLabel* label : std::array<const QLabel*, 3>{LblGewinnerTeam1, LblWiederaufrufTeam1, LblAktWiederaufrufeTeam1})
        if (sichtbar(label))
            links = std::max(links, label->geometry().right() + 1);
    for (const QLabel* label : std::array<const QLabel*, 3>{LblGewinnerTeam2, LblWiederaufrufTeam2, LblAktWiederaufrufeTeam2})
        if (sichtbar(label))
            rechts = std::min(rechts, label->x());
    int breite = eng ? textbreite(schrift, LblUnentschieden) : UnentschiedenBreite;
    int x = panelregeln::Zentriert(zeile, breite);
    if (breite <= rechts - links) {
        // Centred where that leaves it between the two sides, else as near the middle as they let it.
        x = std::clamp(x, links, rechts - breite);
    } else {
        // A row too narrow for all links even in the smallest type: the draw link keeps its
        // text whole inside the row and lies over its neighbours' edges, so that it can still
        // be hit (squeezed into the room between them it may have none).
        breite = std::min(breite, zeile);
        x = std::clamp(x, 0, std::max(0, zeile - breite));
        LblUnentschieden->raise();
    }
    LblUnentschieden->setGeometry(x, LblUnentschieden->y(), breite, LblUnentschieden->height());
}

// ---- Times ------------------------------------------------------------------------------------

QString TSpielPanel::Uhrzeit(const QDateTime& aZeit) const
{
    return FormatDateTimeDelphi(Ids("IDS_61"), aZeit);
}

void TSpielPanel::UpdateZeiten(bool /*aRefresh*/)
{
    if (!FSpiel)
        return;
    FZeitenSpiel = FSpiel;
    if (!FAufgebaut) {
        FarbenAnwenden();
        update();
        return;
    }
    // Minutes count from the call; a match not called has none.
    if (FAnsicht != panelregeln::AnsichtInfo && LblDauer && FSpiel->Aufgerufen())
        LblDauer->setText(QString::number(panelregeln::MinutenSeitAufruf(FSpiel->Aufrufzeit(), FUhr())) + Ids("IDS_67"));
    // The panel and its labels repaint themselves where a colour or a text changed: a refresh
    // of every called match on every screen must not repaint them all.
    FarbenAnwenden();
}

// ---- Other port operations --------------------------------------------------------------------

void TSpielPanel::UpdateTeamAnzeige()
{
    if (!FAufgebaut)
        return;
    LblTeam1->UpdateTeamAnzeige();
    LblTeam2->UpdateTeamAnzeige();
}

void TSpielPanel::Translate()
{
    const TDisziplin* disziplin = Disziplin();
    if (FSpiel) {
        const panelregeln::TSpielBezeichnungen b = panelregeln::SpielBezeichnungen(*FSpiel, disziplin);
        FSpiel->SetDisziplinBez(b.DisziplinBez);
        FSpiel->SetRundenBez(b.RundenBez);
        FSpiel->SetBezeichnung(b.DisziplinBez + QLatin1Char(' ') + b.RundenBez);
        if (!FAufgebaut)
            return;
        if (FAnsicht != panelregeln::AnsichtRunden && FAnsicht != panelregeln::AnsichtTischRunden)
            ZeigeDisziplinUndRunde();
    }
    for (QLabel* link : {LblGewinnerTeam1, LblGewinnerTeam2}) {
        if (link)
            link->setText(Ids("IDS_29"));
    }
    for (QLabel* link : {LblWiederaufrufTeam1, LblWiederaufrufTeam2}) {
        if (link)
            link->setText(Ids("IDS_401"));
    }
    if (LblUnentschieden && FSpiel)
        LblUnentschieden->setText(Ids(disziplin && disziplin->ErgebnisEingabe() ? "IDS_31" : "IDS_32"));
    if (LblAufgerufen)
        LblAufgerufen->setText(Ids("IDS_33"));
    if (LblSperren)
        LblSperren->setText(Ids("IDS_17"));
    if (FSpiel && FSpiel->Aufgerufen() && LblZeit)
        LblZeit->setText(Uhrzeit(FSpiel->Aufrufzeit()));
    // A re-call line already shown is written again in the new language.
    if (FSpiel && FSpiel->Wiederaufruf()) {
        const int teamnr = FSpiel->WiederaufrufTeamNr();
        QLabel* zeile = teamnr == 1 ? LblAktWiederaufrufeTeam1 : teamnr == 2 ? LblAktWiederaufrufeTeam2 : nullptr;
        if (zeile && !zeile->text().isEmpty())
            zeile->setText(TTurnierController::WiederaufrufZeile(*FSpiel, Daten() ? Daten()->Sprache() : 1));
    }
    PnlSpielResize();
}

void TSpielPanel::SetLblTeam1(TTeam* aTeam)
{
    if (FAufgebaut)
        LblTeam1->SetTeam(aTeam);
}

void TSpielPanel::SetLblTeam2(TTeam* aTeam)
{
    if (FAufgebaut)
        LblTeam2->SetTeam(aTeam);
}

void TSpielPanel::SetLblTisch(const QString& aText)
{
    if (!FAufgebaut)
        FTischText = aText;
    else if (LblTisch)
        LblTisch->setText(aText);
}

void TSpielPanel::SetLblDauer(const QString& aText)
{
    if (!FAufgebaut)
        FDauerText = aText;
    else if (LblDauer)
        LblDauer->setText(aText);
}

void TSpielPanel::Repaint()
{
    FarbenAnwenden();
    update();
}

void TSpielPanel::UpdateSpielPanelInfo(int aSchriftgroesse, int aPanelHoehe)
{
    if (FAnsicht != panelregeln::AnsichtInfo && FAnsicht != panelregeln::AnsichtTischInfo)
        return;
    const TDaten* daten = Daten();
    const int schriftgroesse = aSchriftgroesse == -1 ? (daten ? daten->InfoSchriftgrSp() : 10) : aSchriftgroesse;
    const int hoehe = aPanelHoehe == -1 ? (daten ? daten->InfoSpielHeight() : Hoehe) : aPanelHoehe;
    QFont schrift = font();
    schrift.setPointSize(std::max(1, schriftgroesse));
    setFont(schrift);
    if (!FAufgebaut) {
        resize(width(), hoehe);
        return;
    }
    LblTeam1->SetFontSize(schriftgroesse);
    LblTeam2->SetFontSize(schriftgroesse);
    PnlSpielResize();
    resize(width(), hoehe);
}

void TSpielPanel::UpdateSpielPanelBreiteInfo(const TMonitorEinstellungen* aEinstellungen)
{
    if ((FAnsicht != panelregeln::AnsichtInfo && FAnsicht != panelregeln::AnsichtTischInfo) || !FSpiel || !FAufgebaut)
        return;
    // No settings given: those of the screen this row stands on, else the program-wide ones.
    TMonitorEinstellungen* eigene = nullptr;
    if (!aEinstellungen && FMonitorNr >= 0 && static_cast<std::size_t>(FMonitorNr) < Uebersichten().size()) {
        if (IUebersichtPort* bildschirm = Uebersichten()[static_cast<std::size_t>(FMonitorNr)])
            eigene = &bildschirm->MonitorEinstellungen();
    }
    const TMonitorEinstellungen* einstellungen = aEinstellungen ? aEinstellungen : eigene;
    TDaten* daten = Daten();
    std::array<int, 6> w{55, 40, 210, 68, 210, 100};
    // Widths not measured yet on the screen: the program-wide ones.
    if (einstellungen && einstellungen->LblBreitenInfo().size() >= w.size())
        std::copy_n(einstellungen->LblBreitenInfo().begin(), w.size(), w.begin());
    else if (daten)
        w = daten->LblBreitenInfo();
    const int team = infozeilen::Teambreite(width(), w);

    const TEinstellungen* optionen = EinstellungenTspielpanel();
    const int ort = panelregeln::AnzeigeOrt(FAnsicht);
    const infozeilen::TNamensFlags platz{optionen ? optionen->AnzeigeTeams(ort, 0) : true,
                                         optionen ? optionen->AnzeigeTeams(ort, 1) : false,
                                         optionen ? optionen->AnzeigeTeams(ort, 2) : true};
    // Each label measures its names as it lays them out, so that a team judged to fit is drawn whole.
    const auto anpassen = [&](const TTeamLabel* aLabel, const TTeam* aTeam, infozeilen::TTeamAnzeige aAktuell) {
        if (!aTeam)
            return aAktuell;
        return infozeilen::PasseTeamAn(platz, aAktuell, team, [&](const infozeilen::TNamensFlags& f) {
            return aLabel->Platzbedarf(f.Vorname, f.Nummer, f.Kurz);
        });
    };
    const infozeilen::TTeamAnzeige team1 = anpassen(
        LblTeam1, FSpiel->Team1(), {FSpiel->AnzeigeAngepasstTeam1Info(),
                          {FSpiel->AnzeigeVornameTeam1Info(), FSpiel->AnzeigeSNrTeam1Info(), FSpiel->AnzeigeVornameKurzTeam1Info()}});
    const infozeilen::TTeamAnzeige team2 = anpassen(
        LblTeam2, FSpiel->Team2(), {FSpiel->AnzeigeAngepasstTeam2Info(),
                          {FSpiel->AnzeigeVornameTeam2Info(), FSpiel->AnzeigeSNrTeam2Info(), FSpiel->AnzeigeVornameKurzTeam2Info()}});
    FSpiel->SetAnzeigeAngepasstTeam1Info(team1.Angepasst);
    FSpiel->SetAnzeigeVornameTeam1Info(team1.Flags.Vorname);
    FSpiel->SetAnzeigeSNrTeam1Info(team1.Flags.Nummer);
    FSpiel->SetAnzeigeVornameKurzTeam1Info(team1.Flags.Kurz);
    FSpiel->SetAnzeigeAngepasstTeam2Info(team2.Angepasst);
    FSpiel->SetAnzeigeVornameTeam2Info(team2.Flags.Vorname);
    FSpiel->SetAnzeigeSNrTeam2Info(team2.Flags.Nummer);
    FSpiel->SetAnzeigeVornameKurzTeam2Info(team2.Flags.Kurz);

    SetGroesse(PnlNummern, w[0] + w[1]);
    PnlNummern->SetGroesse(LblDisziplin, w[0]);
    SetGroesse(PnlZeiten, w[5]);
    PnlTeams->SetGroesse(LblTeam1, team);
    PnlTeams->SetGroesse(LblTeam2, team);
    LblTeam1->UpdateTeamAnzeige();
    LblTeam2->UpdateTeamAnzeige();
    // The fitted width belongs to the holder of the widths; the port hands the holder read-only,
    // but every holder is a screen's own settings object, never a constant.
    if (einstellungen)
        const_cast<TMonitorEinstellungen*>(einstellungen)->SetLblTeamInfoBreite(team);
    else if (daten)
        daten->SetLblTeamInfoBreite(team);
}

std::array<int, 6> TSpielPanel::GetTextWidthsInfo() const
{
    if (!FAufgebaut)
        return FSpiel ? GemesseneTextbreiten(FAnsicht, font(), FSpiel, FDauerText) : std::array<int, 6>{};
    return {PanelTextbreite(LblDisziplin), PanelTextbreite(LblRunde), LblTeam1->GetTextWidth(), PanelTextbreite(LblVs),
            LblTeam2->GetTextWidth(), PanelTextbreite(LblDauer)};
}

// ---- Layout -----------------------------------------------------------------------------------

std::array<int, 6> TSpielPanel::GemesseneTextbreiten(int aAnsicht, const QFont& aSchrift, TSpiel* aSpiel,
                                                     const QString& aDauer)
{
    // One built row per view measures the rows that wait for their controls: binding a built
    // row costs a fraction of building one. It lives outside every window and goes when the
    // program leaves its event loop.
    static QPointer<QWidget> ablage;
    static std::array<QPointer<TSpielPanel>, 6> messpanels;
    if (!ablage) {
        // Never shown, so that binding a row opens no window.
        ablage = new QWidget;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, ablage.data(), &QObject::deleteLater);
    }
    QPointer<TSpielPanel>& mess = messpanels[static_cast<std::size_t>(std::clamp(aAnsicht, 0, 5))];
    if (!mess)
        mess = new TSpielPanel(ablage, aAnsicht);
    if (mess->font() != aSchrift) {
        mess->setFont(aSchrift);
        mess->LblTeam1->SetFontSize(aSchrift.pointSize());
        mess->LblTeam2->SetFontSize(aSchrift.pointSize());
    }
    mess->SetSpiel(aSpiel);
    mess->SetLblDauer(aDauer);
    const std::array<int, 6> breiten = mess->GetTextWidthsInfo();
    mess->SetSpiel(nullptr);
    return breiten;
}

int TSpielPanel::K() const
{
    const TEinstellungen* einstellungen = EinstellungenTspielpanel();
    return einstellungen ? einstellungen->UebersichtKleinerBegrenzt() : 0;
}

void TSpielPanel::resizeEvent(QResizeEvent* aEvent)
{
    TAusrichtungsPanel::resizeEvent(aEvent);
    if (FResizeAktiv)
        PnlSpielResize();
}

void TSpielPanel::PnlSpielResize()
{
    if (!FAufgebaut)
        return;
    Ausrichten();
    const int teams = PnlTeams->width();
    const int breite = panelregeln::TeamLabelBreite(FAnsicht, teams, PanelTextbreite(LblVs));
    PnlTeams->SetGroesse(LblTeam1, breite);
    PnlTeams->SetGroesse(LblTeam2, breite);
    ErgebnisLinksAnordnen();
    FLayoutStand = {width(), teams, FSpiel, font(), LblVs->text()};
    update();
}

bool TSpielPanel::LayoutAktuell() const
{
    return FAufgebaut && FLayoutStand.Breite == width() && FLayoutStand.Teams == PnlTeams->width()
        && FLayoutStand.Spiel == FSpiel && FLayoutStand.Vs == LblVs->text() && FLayoutStand.Schrift == font();
}

void TSpielPanel::UpdateSpielPanelHoehe()
{
    if (FAnsicht != panelregeln::AnsichtTischUebersicht)
        return;
    const int k = K();
    resize(width(), TischHoehe - 2 * k);
    PnlPaarung->SetGroesse(PnlTeams, 22 - k);
    PnlPaarung->SetGroesse(PnlErgebnisButtons, 18 - k);
    LblUnentschieden->resize(LblUnentschieden->width(), 16 - k);
    PnlZeiten->SetGroesse(LblZeit, 20 - k);
    PnlZeiten->SetGroesse(LblDauer, 20 - k);
}

// ---- Re-call labels ---------------------------------------------------------------------------

void TSpielPanel::VerbergeWiederaufrufKnoepfe()
{
    if (!FAufgebaut)
        return;
    for (QLabel* link : {LblWiederaufrufTeam1, LblWiederaufrufTeam2}) {
        if (link)
            link->hide();
    }
    ErgebnisLinksAnordnen();
}

void TSpielPanel::ZeigeWiederaufruf(int aTeamnr, const QString& aText, TWiederaufrufFarbe aFarbe)
{
    if (!FAufgebaut)
        return;
    const QColor farbe = aFarbe == TWiederaufrufFarbe::Rot ? panelregeln::Rot : panelregeln::Weiss;
    for (int teamnr : {1, 2}) {
        QLabel* label = teamnr == 1 ? LblAktWiederaufrufeTeam1 : LblAktWiederaufrufeTeam2;
        if (!label || (aTeamnr != 0 && aTeamnr != teamnr))
            continue;
        label->setText(aText);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, farbe);
        label->setPalette(palette);
        label->show();
        (teamnr == 1 ? LblTeam1 : LblTeam2)->FarbenAnwenden();
    }
    // The line takes its place beside the links (a later re-call's line may be wider).
    ErgebnisLinksAnordnen();
}

#include "moc_tspielpanel.cpp"
