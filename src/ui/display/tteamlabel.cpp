#include "ui/display/tteamlabel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/display/infozeilen.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/ttextlabel.h"
#include "ui/main/basis/schriften.h"

namespace {

constexpr int TagBreite = 50;
constexpr int SlotDYP = 10;

// A name that does not fit its place is cut at its end with "…", so that it keeps its first
// letters, and set where the whole name would stand: against the slash for the two names of a
// double, centred for a single name.
class TKuerzendesLabel : public TTextLabel
{
public:
    using TTextLabel::TTextLabel;

protected:
    void paintEvent(QPaintEvent* aEvent) override
    {
        const QRect flaeche = contentsRect();
        // Measured once per text and font, cut once per width: the information screens repaint
        // a scrolling row many times a second, and measuring shapes the whole text again.
        const QString jetzt = text();
        if (Textbreite(jetzt) <= flaeche.width()) {
            TTextLabel::paintEvent(aEvent);
            return;
        }
        if (FGekuerztFuer != flaeche.width() || FGekuerztAus != jetzt || FGekuerztSchrift != font()) {
            FGekuerzt = fontMetrics().elidedText(jetzt, Qt::ElideRight, flaeche.width());
            FGekuerztFuer = flaeche.width();
            FGekuerztAus = jetzt;
            FGekuerztSchrift = font();
        }
        QPainter maler(this);
        maler.setFont(font());
        maler.setPen(palette().color(foregroundRole()));
        const Qt::Alignment waagrecht = alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
        const Qt::Alignment ausrichtung = (waagrecht ? waagrecht : Qt::AlignLeft) | Qt::AlignVCenter;
        // The cut name is laid out once too, as long as its width stays.
        if (EinfacheZeile(FGekuerzt))
            ZeichneZeile(maler, FGekuerzt, flaeche, ausrichtung);
        else
            maler.drawText(flaeche, ausrichtung | Qt::TextSingleLine, FGekuerzt);
    }

private:
    // The cut text, the text and font it was cut from and the width it was cut for (-1: none yet).
    QString FGekuerzt;
    QString FGekuerztAus;
    QFont FGekuerztSchrift;
    int FGekuerztFuer = -1;
};

QLabel* NeuesLabel(QWidget* aParent, Qt::Alignment aAusrichtung, const QString& aName)
{
    auto* label = new TKuerzendesLabel(aParent);
    label->setObjectName(aName);
    label->setAlignment(aAusrichtung | Qt::AlignVCenter);
    label->setMouseTracking(true);
    return label;
}

// Every label of a team label is a TKuerzendesLabel: each measures a text once per font.
int Textbreite(const QLabel* aLabel, const QString& aText)
{
    return static_cast<const TTextLabel*>(aLabel)->Textbreite(aText);
}

int Textbreite(const QLabel* aLabel)
{
    return static_cast<const TTextLabel*>(aLabel)->Textbreite();
}

// The slash between two names is the same text in every team label of a font: measured once
// for all of them.
int SlashBreite(const QLabel* aSlash)
{
    return GeteilteTextbreite(aSlash->font(), aSlash->logicalDpiY(), aSlash->text());
}

const TEinstellungen* EinstellungenTteamlabel()
{
    const TDaten* daten = Daten();
    return daten ? &daten->Einstellungen() : nullptr;
}

bool MultiTable()
{
    const TDaten* daten = Daten();
    return daten && daten->Turnier() && daten->Turnier()->MultiTableTurnier();
}

} // namespace

TTeamLabel::TTeamLabel(QWidget* aParent, int aAnsicht)
    : QWidget(aParent)
    , FAnzeige(aAnsicht)
    , FUhr([] { return QDateTime::currentDateTime(); })
{
    setFont(schriften::Sans(10));
    PnlTeam = new QWidget(this);
    PnlTeam->setObjectName(QStringLiteral("PnlTeam"));
    LblSpieler1 = NeuesLabel(PnlTeam, Qt::AlignRight, QStringLiteral("LblSpieler1"));
    LblSlash = NeuesLabel(PnlTeam, Qt::AlignHCenter, QStringLiteral("LblSlash"));
    LblSlash->setText(QStringLiteral(" / "));
    LblSpieler2 = NeuesLabel(PnlTeam, Qt::AlignLeft, QStringLiteral("LblSpieler2"));
    PnlTisch = new QWidget(this);
    PnlTisch->setObjectName(QStringLiteral("PnlTisch"));
    PnlTisch->hide();
    LblTisch = NeuesLabel(PnlTisch, Qt::AlignHCenter, QStringLiteral("LblTisch"));
    for (QLabel* label : {LblSpieler1, LblSlash, LblSpieler2})
        label->installEventFilter(this);
    LblSpieler2->hide();
    LblSlash->hide();
}

void TTeamLabel::SetTeam(TTeam* aTeam)
{
    FTeam = aTeam;
    UpdateTeamAnzeige();
}

void TTeamLabel::SetCustomFontColor(const QColor& aFarbe)
{
    if (FCustomFontColor == aFarbe)
        return;
    FCustomFontColor = aFarbe;
    FarbenAnwenden();
}

bool TTeamLabel::Einzeln() const
{
    return FTeam && (FTeam->Einzel() || FTeam->TeamFreilos() || (FTeam->Abgereist() && FTeam->AbgereistFreilos()));
}

int TTeamLabel::Teamnr() const
{
    if (!FTeam || !FSpiel)
        return 0;
    if (FSpiel->Team1() == FTeam)
        return 1;
    return FSpiel->Team2() == FTeam ? 2 : 0;
}

void TTeamLabel::UpdateTeamAnzeige()
{
    LblSpieler1->clear();
    LblSpieler2->clear();
    LblTisch->clear();
    const int ort = spielpanelregeln::AnzeigeOrt(FAnzeige);
    const TEinstellungen* einstellungen = EinstellungenTteamlabel();
    bool vorname = einstellungen ? einstellungen->AnzeigeTeams(ort, 0) : true;
    bool nummer = einstellungen ? einstellungen->AnzeigeTeams(ort, 1) : false;
    bool kurz = einstellungen ? einstellungen->AnzeigeTeams(ort, 2) : true;
    bool darstellen = FTeam != nullptr;
    if (darstellen && ort == spielpanelregeln::AnsichtInfo) {
        // The information screens may show this match's names shortened to fit their column.
        const int teamnr = Teamnr();
        darstellen = teamnr != 0;
        if (teamnr == 1 && FSpiel->AnzeigeAngepasstTeam1Info()) {
            vorname = FSpiel->AnzeigeVornameTeam1Info();
            nummer = FSpiel->AnzeigeSNrTeam1Info();
            kurz = FSpiel->AnzeigeVornameKurzTeam1Info();
        } else if (teamnr == 2 && FSpiel->AnzeigeAngepasstTeam2Info()) {
            vorname = FSpiel->AnzeigeVornameTeam2Info();
            nummer = FSpiel->AnzeigeSNrTeam2Info();
            kurz = FSpiel->AnzeigeVornameKurzTeam2Info();
        }
    }
    if (darstellen && PasstNamenSelbstAn()) {
        FBreitenFlags = BreitenFlags({vorname, nummer, kurz});
        vorname = FBreitenFlags[0];
        nummer = FBreitenFlags[1];
        kurz = FBreitenFlags[2];
    }
    if (darstellen) {
        const auto [name1, name2] = Namen(vorname, nummer, kurz);
        LblSpieler1->setText(name1);
        LblSpieler2->setText(name2);
        LblTisch->setText(Tischtag());
    }
    TeamResize();
}

std::pair<QString, QString> TTeamLabel::Namen(bool aVorname, bool aNummer, bool aKurz) const
{
    if (FTeam->TeamFreilos() || (FTeam->Abgereist() && FTeam->AbgereistFreilos()))
        return {FTeam->GetTeamBezeichnung(aVorname, aNummer, aKurz, false, false, false), QString()};
    if (FTeam->Mannschaft() && !FTeam->Mannschaftsname().isEmpty())
        return {FTeam->Mannschaftsname(), QString()};
    return {FTeam->Spieler1() ? FTeam->Spieler1()->GetName(aVorname, aNummer, aKurz, false, false) : QString(),
            FTeam->Spieler2() ? FTeam->Spieler2()->GetName(aVorname, aNummer, aKurz, false, false) : QString()};
}

QString TTeamLabel::Tischtag() const
{
    return spielpanelregeln::TischTag(FTeam->Tischtyp(), MultiTable(), FSpiel ? FSpiel->SpielTyp() : -1);
}

int TTeamLabel::Platzbedarf(bool aVorname, bool aNummer, bool aKurz) const
{
    if (!FTeam)
        return 0;
    // Each name measured by the label that shows it, as the layout step measures them: the
    // sum of the parts may be a pixel wider than the whole designation measured at once.
    const auto [name1, name2] = Namen(aVorname, aNummer, aKurz);
    const int tag = Tischtag().isEmpty() ? 0 : TagBreite;
    // The labels keep what they measured: the layout step that shows these names next finds
    // them measured.
    const int breite1 = Textbreite(LblSpieler1, name1);
    if (Einzeln())
        return breite1 + tag;
    return breite1 + SlashBreite(LblSlash) + Textbreite(LblSpieler2, name2) + tag;
}

void TTeamLabel::TeamResize()
{
    PnlTeam->setGeometry(rect());
    if (!FTeam) {
        LblSpieler1->clear();
        LblSpieler2->hide();
        LblSlash->hide();
        PnlTisch->hide();
        LblSpieler1->setGeometry(PnlTeam->rect());
        FarbenAnwenden();
        return;
    }
    const bool mitTag = !LblTisch->text().isEmpty();
    const int tag = mitTag ? TagBreite : 0;
    PnlTisch->setVisible(mitTag);
    PnlTisch->setGeometry(width() - TagBreite, 0, TagBreite, height());
    LblTisch->setGeometry(PnlTisch->rect());
    PnlTeam->setGeometry(0, 0, std::max(0, width() - tag), height());

    const bool einzeln = Einzeln();
    const spielpanelregeln::TTeamLabelGeometrie g = spielpanelregeln::TeamLabelLayout(
        width(), Textbreite(LblSpieler1), SlashBreite(LblSlash), Textbreite(LblSpieler2), tag, einzeln,
        LblSpieler1->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    LblSlash->setVisible(!einzeln);
    LblSpieler2->setVisible(!einzeln);
    LblSpieler1->setAlignment((einzeln ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    LblSpieler1->setGeometry(g.Spieler1Links, 0, g.Spieler1Breite, height());
    LblSlash->setGeometry(g.SlashLinks, 0, g.SlashBreite, height());
    LblSpieler2->setGeometry(g.Spieler2Links, 0, g.Spieler2Breite, height());
    FarbenAnwenden();
}

int TTeamLabel::GetTextWidth() const
{
    if (!FTeam)
        return 0;
    if (FTeam->Einzel() || FTeam->TeamFreilos())
        return Textbreite(LblSpieler1);
    return Textbreite(LblSpieler1) + Textbreite(LblSpieler2) + SlashBreite(LblSlash);
}

void TTeamLabel::SetFontSize(int aGroesse)
{
    // The same size again changes nothing: a refit of every screen row after a new round does
    // not measure the names anew.
    if (font().pointSize() == std::max(1, aGroesse))
        return;
    QFont schrift = font();
    schrift.setPointSize(std::max(1, aGroesse));
    setFont(schrift);
    TeamResize();
}

void TTeamLabel::SetzeFarbe(QLabel* aLabel, const QColor& aFarbe)
{
    const std::size_t i = aLabel == LblSpieler1 ? 0 : aLabel == LblSlash ? 1 : aLabel == LblSpieler2 ? 2 : 3;
    QColor& gesetzt = FGesetzt[i];
    if (!gesetzt.isValid())
        gesetzt = aLabel->palette().color(QPalette::WindowText);
    if (gesetzt == aFarbe)
        return;
    QPalette palette = aLabel->palette();
    palette.setColor(QPalette::WindowText, aFarbe);
    aLabel->setPalette(palette);
    gesetzt = aFarbe;
}

void TTeamLabel::FarbenAnwenden()
{
    // Without a team the label shows no text (emptied and hidden by the layout step): its
    // colours wait for the next team, and a table's row that lets go of its finished match
    // does not recolour labels that the next match colours again at once.
    if (!FTeam)
        return;
    spielpanelregeln::TTeamLabelZustand z;
    z.MitTeam = true;
    z.CustomFontColor = FCustomFontColor;
    const TEinstellungen* einstellungen = EinstellungenTteamlabel();
    z.HulkModus = einstellungen && einstellungen->HulkModus();
    z.TeamFarbe = FTeam->Color();
    z.Mannschaft = FTeam->Mannschaft();
    z.Spieler1Blockiert = FTeam->Spieler1() && FTeam->Spieler1()->IsBlockiert(nullptr);
    z.Spieler2Blockiert = FTeam->Spieler2() && FTeam->Spieler2()->IsBlockiert(nullptr);
    if (FSpiel) {
        z.MitSpiel = true;
        z.Gestartet = FSpiel->Gestartet();
        z.Aufgerufen = FSpiel->Aufgerufen();
        z.Beendet = FSpiel->Beendet();
        z.SpielGesperrt = FSpiel->Gesperrt();
        const int teamnr = Teamnr();
        z.Gewinner = teamnr != 0 && FSpiel->Gewinner() == teamnr;
        z.TeamBlockiert = FTeam->IsBlockiert(FSpiel);
        z.WiederaufrufLaeuft =
            spielpanelregeln::WiederaufrufRot(*FSpiel, teamnr, einstellungen && einstellungen->Wiederaufrufe());
    }
    const spielpanelregeln::TTeamLabelFarben f = spielpanelregeln::TeamLabelFarben(z);
    SetzeFarbe(LblSpieler1, f.Spieler1);
    SetzeFarbe(LblSlash, f.Spieler1);
    SetzeFarbe(LblSpieler2, f.Spieler2);
    SetzeFarbe(LblTisch, f.Spieler1);
}

bool TTeamLabel::PasstNamenSelbstAn() const
{
    return spielpanelregeln::AnzeigeOrt(FAnzeige) != spielpanelregeln::AnsichtInfo;
}

std::array<bool, 3> TTeamLabel::BreitenFlags(const std::array<bool, 3>& aOrt) const
{
    const infozeilen::TNamensFlags ort{aOrt[0], aOrt[1], aOrt[2]};
    const infozeilen::TTeamAnzeige anzeige = infozeilen::PasseTeamAn(
        ort, {false, ort}, width(), [this](const infozeilen::TNamensFlags& aFlags) {
            return Platzbedarf(aFlags.Vorname, aFlags.Nummer, aFlags.Kurz);
        });
    const infozeilen::TNamensFlags f = anzeige.Angepasst ? anzeige.Flags : ort;
    return {f.Vorname, f.Nummer, f.Kurz};
}

void TTeamLabel::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    // A round's tab and the overview fit the names to the new width, as the information
    // screens do.
    if (FTeam && PasstNamenSelbstAn() && aEvent->size().width() != aEvent->oldSize().width()) {
        const int ort = spielpanelregeln::AnzeigeOrt(FAnzeige);
        const TEinstellungen* e = EinstellungenTteamlabel();
        const std::array<bool, 3> platz{e ? e->AnzeigeTeams(ort, 0) : true, e ? e->AnzeigeTeams(ort, 1) : false,
                                        e ? e->AnzeigeTeams(ort, 2) : true};
        if (BreitenFlags(platz) != FBreitenFlags) {
            UpdateTeamAnzeige();
            return;
        }
    }
    TeamResize();
}

bool TTeamLabel::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    switch (aEvent->type()) {
    case QEvent::Enter:
        FMouseEnterTime = FUhr();
        break;
    case QEvent::Leave:
        FMouseEnterTime = QDateTime();
        if (const TDaten* daten = Daten(); daten && daten->Hauptfenster())
            daten->Hauptfenster()->HideToolTip();
        break;
    case QEvent::MouseMove:
        if (FMouseEnterTime.isValid())
            ZeigeTooltip(aObjekt, static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(aObjekt, aEvent);
}

void TTeamLabel::ZeigeTooltip(QObject* aLabel, const QPoint& aPunkt)
{
    const TDaten* daten = Daten();
    IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr;
    if (!fenster || !FTeam || FMouseEnterTime.msecsTo(FUhr()) <= spielpanelregeln::TooltipVerzoegerungMs)
        return;
    const QString text = TooltipText(aLabel);
    if (!text.isEmpty())
        fenster->ShowToolTip(aPunkt, text);
}

QString TTeamLabel::TooltipText(const QObject* aLabel) const
{
    if (!FTeam || (aLabel != LblSpieler1 && aLabel != LblSlash && aLabel != LblSpieler2))
        return {};
    const bool monsterDYP = FSpiel && FSpiel->IsMonsterDYPSpiel();
    if (aLabel == LblSlash)
        return monsterDYP ? QString() : spielpanelregeln::TeamTooltip(*FTeam);
    if (!monsterDYP)
        return spielpanelregeln::TeamTooltip(*FTeam);
    // In a Monster-DYP match a name stands for one player and his games.
    const TSpieler* spieler = aLabel == LblSpieler1 ? FTeam->Spieler1() : FTeam->Spieler2();
    if (const TTeam* dyp = spieler ? spieler->GetTeam(SlotDYP, false) : nullptr)
        return spielpanelregeln::SpielerTooltip(*dyp);
    return {};
}

#include "moc_tteamlabel.cpp"
