#include "ui/main/tuebersichtskopf.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QTimer>

#include <algorithm>

#include "ui/display/spielpanelregeln.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tteamlabel.h"

namespace {

// The designed row: table number 40, discipline 60, round 40, team labels 210 each, the call
// box 100 after a gap of 5, the times 100 at the right.
constexpr int kTisch = 40;
constexpr int kDisziplin = 60;
constexpr int kRunde = 40;
constexpr int kTeam = 210;
constexpr int kEingaben = 205;
constexpr int kZeiten = 100;
constexpr int kMindesthoehe = 24;

// The visible row panel of a running match below aZeilen, if any.
const TSpielPanel* SichtbareZeile(const QWidget& aZeilen)
{
    for (const TSpielPanel* panel : aZeilen.findChildren<TSpielPanel*>()) {
        if (panel->Ansicht() == spielpanelregeln::AnsichtTischUebersicht && panel->isVisibleTo(&aZeilen)
            && panel->LblTeam1 && panel->LblTeam2 && panel->LblDisziplin && panel->LblRunde && panel->PnlZeiten)
            return panel;
    }
    return nullptr;
}

} // namespace

TUebersichtsKopf::TUebersichtsKopf(QWidget* aKopf, QWidget* aZeilen, const TKoepfe& aKoepfe, QObject* aParent)
    : QObject(aParent), FKopf(aKopf), FZeilen(aZeilen), FKoepfe(aKoepfe)
{
    // The captions are placed by hand, column over column; a box layout spread them evenly.
    delete FKopf->layout();
    int hoehe = kMindesthoehe;
    for (QLabel* kopf : {FKoepfe.Tisch, FKoepfe.Disziplin, FKoepfe.Runde, FKoepfe.Team1, FKoepfe.Team2, FKoepfe.Zeiten}) {
        kopf->setAlignment(Qt::AlignCenter);
        hoehe = std::max(hoehe, kopf->sizeHint().height());
    }
    // Without its layout the headline would have no height of its own.
    FKopf->setFixedHeight(hoehe);
    FKopf->installEventFilter(this);
    if (FZeilen)
        FZeilen->installEventFilter(this);
    Ausrichten();
}

bool TUebersichtsKopf::eventFilter(QObject* aObjekt, QEvent* aEreignis)
{
    const QEvent::Type art = aEreignis->type();
    if ((art == QEvent::Resize || art == QEvent::Show || art == QEvent::LayoutRequest) && !FAngefordert) {
        // The rows place their columns in their own resize: once all have run, in one go.
        FAngefordert = true;
        QTimer::singleShot(0, this, [this] {
            FAngefordert = false;
            Ausrichten();
        });
    }
    return QObject::eventFilter(aObjekt, aEreignis);
}

void TUebersichtsKopf::Ausrichten()
{
    if (!FKopf)
        return;
    QWidget& kopf = *FKopf;
    const int hoehe = kopf.height();
    const auto setze = [hoehe](QLabel* aLabel, int aLinks, int aBreite) {
        aLabel->setGeometry(aLinks, 0, std::max(0, aBreite), hoehe);
    };
    // The left edge of a row widget in the headline's coordinates.
    const auto links = [&kopf](const QWidget* aWidget) { return kopf.mapFromGlobal(aWidget->mapToGlobal(QPoint(0, 0))).x(); };

    if (const TSpielPanel* zeile = FZeilen ? SichtbareZeile(*FZeilen) : nullptr) {
        const int zeilenAnfang = links(FZeilen);
        const int panel = links(zeile);
        setze(FKoepfe.Tisch, zeilenAnfang, panel - zeilenAnfang);
        setze(FKoepfe.Disziplin, links(zeile->LblDisziplin), zeile->LblDisziplin->width());
        setze(FKoepfe.Runde, links(zeile->LblRunde), zeile->LblRunde->width());
        setze(FKoepfe.Team1, links(zeile->LblTeam1), zeile->LblTeam1->width());
        setze(FKoepfe.Team2, links(zeile->LblTeam2), zeile->LblTeam2->width());
        setze(FKoepfe.Zeiten, links(zeile->PnlZeiten), zeile->PnlZeiten->width());
        return;
    }
    // No running match shown: the designed row across the headline's width.
    const int breite = kopf.width();
    setze(FKoepfe.Tisch, 0, kTisch);
    setze(FKoepfe.Disziplin, kTisch, kDisziplin);
    setze(FKoepfe.Runde, kTisch + kDisziplin, kRunde);
    // The teams share what the call box and the times leave, as in the rows: on a narrow
    // overview "Team 2" keeps clear of the times' caption.
    const int teams = kTisch + kDisziplin + kRunde;
    const int teamsEnde = std::max(teams, breite - kEingaben);
    const int team = std::min(kTeam, (teamsEnde - teams) / 2);
    setze(FKoepfe.Team1, teams, team);
    setze(FKoepfe.Team2, teamsEnde - team, team);
    setze(FKoepfe.Zeiten, breite - kZeiten, kZeiten);
}

#include "moc_tuebersichtskopf.cpp"
