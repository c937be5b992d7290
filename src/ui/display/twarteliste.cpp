#include "ui/display/twarteliste.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "engines/tdisziplin.h"
#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tturnier.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/display/tteamlabel.h"

namespace panelregeln = spielpanelregeln;

// ---- Row ---------------------------------------------------------------------------------------

TWarteZeile::TWarteZeile(QObject* aEltern, int aAnsicht)
    : QObject(aEltern)
    , FAnsicht(aAnsicht == panelregeln::AnsichtUebersicht ? panelregeln::AnsichtUebersicht : panelregeln::AnsichtRunden)
{
    setObjectName(QStringLiteral("WarteZeile%1").arg(FAnsicht));
}

TWarteZeile::~TWarteZeile()
{
    Parken();
}

void TWarteZeile::Parken()
{
    if (FListe)
        FListe->Entfernen(this);
    FListe = nullptr;
}

void TWarteZeile::Geaendert()
{
    if (FListe)
        FListe->ZeileGeaendert(this);
}

void TWarteZeile::SetSpiel(TSpiel* aSpiel)
{
    FSpiel = aSpiel;
    FTischText.clear();
    Geaendert();
}

void TWarteZeile::SpielAufrufen()
{
    Geaendert();
}

void TWarteZeile::SpielSperren()
{
    Geaendert();
}

void TWarteZeile::UpdateZeiten(bool /*aRefresh*/)
{
    Geaendert();
}

void TWarteZeile::UpdateTeamAnzeige()
{
    Geaendert();
}

void TWarteZeile::Translate()
{
    // The match's labels are rewritten in the new language, as a panel does it.
    if (FSpiel) {
        const TDaten* daten = Daten();
        const TDisziplin* disziplin =
            daten && daten->Turnier() ? daten->Turnier()->Disziplin(FSpiel->DisziplinID()) : nullptr;
        const panelregeln::TSpielBezeichnungen b = panelregeln::SpielBezeichnungen(*FSpiel, disziplin);
        FSpiel->SetDisziplinBez(b.DisziplinBez);
        FSpiel->SetRundenBez(b.RundenBez);
        FSpiel->SetBezeichnung(b.DisziplinBez + QLatin1Char(' ') + b.RundenBez);
    }
    if (FListe)
        FListe->SpracheGeaendert();
    Geaendert();
}

void TWarteZeile::SetLblTeam1(TTeam* /*aTeam*/)
{
    Geaendert();
}

void TWarteZeile::SetLblTeam2(TTeam* /*aTeam*/)
{
    Geaendert();
}

void TWarteZeile::SetLblTisch(const QString& aText)
{
    if (FTischText == aText)
        return;
    FTischText = aText;
    Geaendert();
}

void TWarteZeile::SetLblDauer(const QString& /*aText*/)
{
    // A waiting row has no duration.
}

void TWarteZeile::Repaint()
{
    Geaendert();
}

void TWarteZeile::UpdateSpielPanelBreiteInfo(const TMonitorEinstellungen* /*aEinstellungen*/)
{
    // Only the information screens' rows are fitted.
}

std::array<int, 6> TWarteZeile::GetTextWidthsInfo() const
{
    return {};
}

// ---- Model -------------------------------------------------------------------------------------

TWarteListe::TWarteListe(QObject* aEltern) : QAbstractListModel(aEltern)
{
}

TWarteListe::~TWarteListe()
{
    for (TWarteZeile* zeile : FZeilen)
        zeile->FListe = nullptr;
}

int TWarteListe::rowCount(const QModelIndex& aEltern) const
{
    return aEltern.isValid() ? 0 : static_cast<int>(FZeilen.size());
}

QVariant TWarteListe::data(const QModelIndex& aIndex, int aRolle) const
{
    const TWarteZeile* zeile = Zeile(aIndex.row());
    if (!zeile || !zeile->Spiel())
        return {};
    if (aRolle == Qt::DisplayRole || aRolle == Qt::AccessibleTextRole)
        return zeile->Spiel()->Bezeichnung();
    return {};
}

TWarteZeile* TWarteListe::Zeile(int aZeile) const
{
    return aZeile >= 0 && aZeile < static_cast<int>(FZeilen.size()) ? FZeilen[static_cast<std::size_t>(aZeile)] : nullptr;
}

int TWarteListe::Zeilennummer(const TWarteZeile* aZeile) const
{
    const int anzahl = static_cast<int>(FZeilen.size());
    if (FLetzte >= 0 && FLetzte < anzahl && FZeilen[static_cast<std::size_t>(FLetzte)] == aZeile)
        return FLetzte;
    // The rows are mostly called in list order: the search starts behind the last one found.
    for (int i = 0; i < anzahl; ++i) {
        const int n = (FLetzte + 1 + i) % anzahl;
        if (FZeilen[static_cast<std::size_t>(n)] == aZeile) {
            FLetzte = n;
            return n;
        }
    }
    return -1;
}

void TWarteListe::Aufnehmen(TWarteZeile* aZeile)
{
    if (!aZeile || aZeile->FListe == this)
        return;
    if (aZeile->FListe)
        aZeile->FListe->Entfernen(aZeile);
    const int n = static_cast<int>(FZeilen.size());
    beginInsertRows(QModelIndex(), n, n);
    FZeilen.push_back(aZeile);
    aZeile->FListe = this;
    endInsertRows();
    emit AnzahlGeaendert();
}

void TWarteListe::Entfernen(TWarteZeile* aZeile)
{
    const int n = Zeilennummer(aZeile);
    if (n < 0)
        return;
    beginRemoveRows(QModelIndex(), n, n);
    FZeilen.erase(FZeilen.begin() + n);
    aZeile->FListe = nullptr;
    endRemoveRows();
    emit AnzahlGeaendert();
}

void TWarteListe::Verschieben(TWarteZeile* aZeile, int aZeilennummer)
{
    const int von = Zeilennummer(aZeile);
    if (von < 0)
        return;
    const int nach = std::clamp(aZeilennummer, 0, static_cast<int>(FZeilen.size()) - 1);
    if (nach == von)
        return;
    // The model counts the target before the move: below the row it is one further down.
    beginMoveRows(QModelIndex(), von, von, QModelIndex(), nach > von ? nach + 1 : nach);
    FZeilen.erase(FZeilen.begin() + von);
    FZeilen.insert(FZeilen.begin() + nach, aZeile);
    FLetzte = nach;
    endMoveRows();
}

void TWarteListe::SetReihenfolge(const std::vector<TWarteZeile*>& aZeilen)
{
    if (aZeilen == FZeilen)
        return;
    const std::size_t vorher = FZeilen.size();
    beginResetModel();
    for (TWarteZeile* zeile : FZeilen)
        zeile->FListe = nullptr;
    // A row stands in one list only: it leaves the one it stood in.
    for (TWarteZeile* zeile : aZeilen) {
        if (zeile->FListe && zeile->FListe != this)
            zeile->FListe->Entfernen(zeile);
    }
    FZeilen = aZeilen;
    for (TWarteZeile* zeile : FZeilen)
        zeile->FListe = this;
    FLetzte = 0;
    endResetModel();
    if (vorher != FZeilen.size())
        emit AnzahlGeaendert();
}

void TWarteListe::SpracheGeaendert()
{
    emit NeueSprache();
}

void TWarteListe::ZeileGeaendert(const TWarteZeile* aZeile)
{
    const int n = Zeilennummer(aZeile);
    if (n < 0)
        return;
    const QModelIndex stelle = index(n);
    emit dataChanged(stelle, stelle);
}

// ---- View --------------------------------------------------------------------------------------

namespace {

// Paints every row through its list view's match panel.
class TWarteZeilenMaler : public QAbstractItemDelegate
{
public:
    explicit TWarteZeilenMaler(TWarteListenAnsicht* aAnsicht) : QAbstractItemDelegate(aAnsicht), FAnsicht(aAnsicht) {}

    void paint(QPainter* aMaler, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        FAnsicht->MaleZeile(aMaler, aOption.rect, aIndex.row());
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& /*aIndex*/) const override
    {
        return {aOption.rect.width(), TWarteListenAnsicht::Zeilenhoehe};
    }

private:
    TWarteListenAnsicht* FAnsicht;
};

// Far outside every visible area: the panels that stand for the rows are never seen.
constexpr int AussenTwarteliste = -100000;

} // namespace

TWarteListenAnsicht::TWarteListenAnsicht(QWidget* aEltern, int aAnsicht)
    : QListView(aEltern)
    , FAnsicht(aAnsicht == panelregeln::AnsichtUebersicht ? panelregeln::AnsichtUebersicht : panelregeln::AnsichtRunden)
    , FListe(new TWarteListe(this))
    , FUhr([] { return QDateTime::currentDateTime(); })
{
    setObjectName(FAnsicht == panelregeln::AnsichtUebersicht ? QStringLiteral("ListeSpieleAusstehend")
                                                             : QStringLiteral("ListeSpieleWartend"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setSpacing(0);
    setMouseTracking(true);
    setAutoScroll(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Black behind the rows, as the panels' area; the panels that paint the rows keep the
    // program's colours for their boxes (they are children of the list, not of its viewport).
    QPalette farben = palette();
    farben.setColor(QPalette::Window, Qt::black);
    setPalette(farben);
    QPalette grund = viewport()->palette();
    grund.setColor(QPalette::Base, Qt::black);
    grund.setColor(QPalette::Window, Qt::black);
    viewport()->setPalette(grund);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
    setItemDelegate(new TWarteZeilenMaler(this));
    setModel(FListe);
    connect(FListe, &TWarteListe::NeueSprache, this, [this] { ++FSprachstand; });
}

TWarteListenAnsicht::~TWarteListenAnsicht() = default;

TSpielPanel* TWarteListenAnsicht::NeuesPanel()
{
    // A shown panel of the list's view, with the list's colours and fonts, where nobody sees it:
    // laid out like a row in the list and painted on request only.
    auto* panel = new TSpielPanel(this, FAnsicht);
    QPalette farben = panel->palette();
    farben.setColor(QPalette::Window, Qt::black);
    panel->setPalette(farben);
    panel->move(AussenTwarteliste, AussenTwarteliste);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* kind : panel->findChildren<QWidget*>())
        kind->setFocusPolicy(Qt::NoFocus);
    return panel;
}

int TWarteListenAnsicht::Gesamthoehe() const
{
    return Zeilenhoehe * FListe->rowCount();
}

TSpielPanelAktionen* TWarteListenAnsicht::Aktionen()
{
    Ziel();
    return FAktionen;
}

TSpielPanel* TWarteListenAnsicht::Maler()
{
    // Built when the list is first shown: a round tab nobody opens builds none.
    if (!FMaler)
        FMaler = NeuesPanel();
    return FMaler;
}

TSpielPanel* TWarteListenAnsicht::Ziel()
{
    if (!FZiel) {
        FZiel = NeuesPanel();
        FAktionen = TSpielPanelAktionen::Verbinden(FZiel);
    }
    return FZiel;
}

TSpielPanel* TWarteListenAnsicht::Binde(TSpielPanel* aPanel, int aZeile)
{
    const TWarteZeile* zeile = FListe->Zeile(aZeile);
    if (!zeile || !zeile->Spiel())
        return nullptr;
    if (aPanel->isHidden())
        aPanel->show();
    if (aPanel->width() != viewport()->width() || aPanel->height() != Zeilenhoehe)
        aPanel->resize(viewport()->width(), Zeilenhoehe);
    aPanel->SetSpiel(zeile->Spiel());
    // After a change of language the panel reads its captions again.
    if (aPanel->property("Sprachstand").toInt() != FSprachstand) {
        aPanel->setProperty("Sprachstand", FSprachstand);
        aPanel->Translate();
    }
    if (!zeile->TischText().isEmpty())
        aPanel->SetLblTisch(zeile->TischText());
    return aPanel;
}

TSpielPanel* TWarteListenAnsicht::ZeilenPanel(int aZeile)
{
    return Binde(Maler(), aZeile);
}

void TWarteListenAnsicht::MaleZeile(QPainter* aMaler, const QRect& aRechteck, int aZeile)
{
    TSpielPanel* panel = Binde(Maler(), aZeile);
    if (!panel) {
        aMaler->fillRect(aRechteck, Qt::black);
        return;
    }
    // The panel paints into a picture of its own, whatever painter paints the list (the screen's
    // or a grab of the whole window).
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize groesse = (QSizeF(aRechteck.size()) * dpr).toSize();
    if (FBild.size() != groesse) {
        FBild = QImage(groesse, QImage::Format_ARGB32_Premultiplied);
        FBild.setDevicePixelRatio(dpr);
    }
    FBild.fill(Qt::black);
    panel->render(&FBild, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    aMaler->drawImage(aRechteck.topLeft(), FBild);
}

QWidget* TWarteListenAnsicht::ControlBei(TSpielPanel* aPanel, int aZeile, const QPoint& aPunkt) const
{
    const QRect zeile = visualRect(FListe->index(aZeile));
    QWidget* control = aPanel->childAt(aPunkt - zeile.topLeft());
    return control ? control : aPanel;
}

bool TWarteListenAnsicht::IstSperrenFeld(const TSpielPanel* aPanel, const QWidget* aControl) const
{
    // The block box and its caption share the box's row.
    return aPanel->PnlCheckBoxOben && aControl
        && (aControl == aPanel->PnlCheckBoxOben || aPanel->PnlCheckBoxOben->isAncestorOf(aControl))
        && aPanel->CheckBoxSperren && aPanel->CheckBoxSperren->isVisible();
}

void TWarteListenAnsicht::mousePressEvent(QMouseEvent* aEvent)
{
    FDruckZeile = -1;
    FDruckSpiel = nullptr;
    if (aEvent->button() != Qt::LeftButton)
        return;
    const QPoint punkt = aEvent->position().toPoint();
    const int zeile = indexAt(punkt).row();
    TSpielPanel* panel = zeile >= 0 ? Binde(Maler(), zeile) : nullptr;
    if (panel && IstSperrenFeld(panel, ControlBei(panel, zeile, punkt))) {
        FDruckZeile = zeile;
        FDruckSpiel = panel->Spiel();
    }
}

void TWarteListenAnsicht::mouseReleaseEvent(QMouseEvent* aEvent)
{
    const int gedrueckt = std::exchange(FDruckZeile, -1);
    const TSpiel* spiel = std::exchange(FDruckSpiel, nullptr);
    if (aEvent->button() != Qt::LeftButton || gedrueckt < 0)
        return;
    // A click is a press and a release on the same row's box or caption, as on a panel.
    const QPoint punkt = aEvent->position().toPoint();
    const int zeile = indexAt(punkt).row();
    TSpielPanel* panel = zeile == gedrueckt ? Binde(Maler(), zeile) : nullptr;
    if (!panel || panel->Spiel() != spiel || !IstSperrenFeld(panel, ControlBei(panel, zeile, punkt)))
        return;
    if (!Binde(Ziel(), zeile))
        return;
    Aktionen()->SperrenClick();
    viewport()->update();
}

void TWarteListenAnsicht::mouseDoubleClickEvent(QMouseEvent* aEvent)
{
    // The second click of a double click toggles the box again, as a panel's box does.
    mousePressEvent(aEvent);
}

void TWarteListenAnsicht::contextMenuEvent(QContextMenuEvent* aEvent)
{
    const int zeile = indexAt(aEvent->pos()).row();
    TSpielPanel* panel = zeile >= 0 ? Binde(Maler(), zeile) : nullptr;
    if (!panel || !Aktionen()->PopupMenuSpiel())
        return;
    // A right click on a team's name opens the menu for that team, anywhere else for none.
    TTeam* team = nullptr;
    for (QWidget* w = ControlBei(panel, zeile, aEvent->pos()); w && w != panel; w = w->parentWidget()) {
        if (auto* label = qobject_cast<TTeamLabel*>(w)) {
            team = label->Team();
            break;
        }
    }
    TooltipVerlassen();
    Binde(Ziel(), zeile);
    FAktionen->PopupMenuSpielPopup(team);
    FAktionen->PopupMenuSpiel()->popup(aEvent->globalPos());
    aEvent->accept();
}

void TWarteListenAnsicht::mouseMoveEvent(QMouseEvent* aEvent)
{
    const QPoint punkt = aEvent->position().toPoint();
    const int zeile = indexAt(punkt).row();
    TSpielPanel* panel = zeile >= 0 ? Binde(Maler(), zeile) : nullptr;
    const QWidget* control = panel ? ControlBei(panel, zeile, punkt) : nullptr;
    const TTeamLabel* team = nullptr;
    for (const QWidget* w = control; w && w != panel; w = w->parentWidget()) {
        if ((team = qobject_cast<const TTeamLabel*>(w)))
            break;
    }
    const bool name = team && (control == team->LblSpieler1 || control == team->LblSlash || control == team->LblSpieler2);
    if (!name) {
        TooltipVerlassen();
        return;
    }
    // Resting on one name for more than the delay shows its tooltip, as on a panel.
    if (zeile != FTooltipZeile || control != FTooltipLabel) {
        TooltipVerlassen();
        FTooltipZeile = zeile;
        FTooltipLabel = control;
        FTooltipSeit = FUhr();
        return;
    }
    const TDaten* daten = Daten();
    IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr;
    if (!fenster || FTooltipSeit.msecsTo(FUhr()) <= panelregeln::TooltipVerzoegerungMs)
        return;
    const QString text = team->TooltipText(control);
    if (!text.isEmpty())
        fenster->ShowToolTip(aEvent->globalPosition().toPoint(), text);
}

void TWarteListenAnsicht::TooltipVerlassen()
{
    if (!FTooltipLabel)
        return;
    FTooltipLabel = nullptr;
    FTooltipZeile = -1;
    FTooltipSeit = QDateTime();
    if (const TDaten* daten = Daten(); daten && daten->Hauptfenster())
        daten->Hauptfenster()->HideToolTip();
}

void TWarteListenAnsicht::showEvent(QShowEvent* aEvent)
{
    // The panel that paints the rows is there before the first paint.
    Maler();
    QListView::showEvent(aEvent);
}

bool TWarteListenAnsicht::viewportEvent(QEvent* aEvent)
{
    if (aEvent->type() == QEvent::Leave)
        TooltipVerlassen();
    return QListView::viewportEvent(aEvent);
}

#include "moc_twarteliste.cpp"
