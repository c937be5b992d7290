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

// The table number's column at the left of a row.
constexpr int kTisch = 40;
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
    // No running match shown: the columns a row of the running tables would have, from the
    // rows' left edge across their width, as the rows lay them out in the language shown.
    const int anfang = FZeilen ? links(FZeilen) : 0;
    const int breite = FZeilen ? FZeilen->width() : kopf.width();
    setze(FKoepfe.Tisch, anfang, kTisch);
    const auto spalten = TSpielPanel::UebersichtZeilenSpalten(std::max(0, breite - kTisch));
    QLabel* const koepfe[] = {FKoepfe.Disziplin, FKoepfe.Runde, FKoepfe.Team1, FKoepfe.Team2, FKoepfe.Zeiten};
    for (std::size_t i = 0; i < spalten.size(); ++i)
        setze(koepfe[i], anfang + kTisch + spalten[i].Links, spalten[i].Breite);
}

#include "moc_tuebersichtskopf.cpp"
