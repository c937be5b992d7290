// The main window's overview of running and waiting matches, its main timer, the re-call
// area, the list of matches not called yet, the tooltip and the application-wide wheel and
// side-button scrolling.

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/ttischanzeige.h"
#include "ui/display/ttooltippanel.h"
#include "ui/display/twiederaufrufpanel.h"
#include "ui/display/uebersichtregeln.h"
#include "ui/main/basis/farben.h"
#include "ui/main/tformturnier.h"
#include "ui/main/steuerung/trollout.h"
#include "ui/main/tuebersichtsbereich.h"
#include "ui/main/tuebersichtskopf.h"
#include "ui_tformturnier.h"
#include "utility/ttextuebersetzer.h"
#include "utility/textkatalog.h"

namespace regeln = uebersichtregeln;

namespace {

// The re-call area's line that there is no re-call.
constexpr int KeineWiederaufrufeHoehe = 40;

// Looks up a text of the "Uebersicht" catalogue in the program's current language, German while no
// data object exists. The translator is built anew on each call, so a changed language shows at
// the next call without anything being told.
QString Text(const char* aID)
{
    const TDaten* daten = Daten();
    TTextUebersetzer uebersetzer(QStringLiteral("Uebersicht"),
                                 daten ? static_cast<TSprache>(daten->Sprache()) : TSprache::Deutsch);
    return uebersetzer.GetTextOrDefault(QString::fromLatin1(aID));
}

// The entries of the list of matches not called: the table at the left, the teams from 60 pixels.
class TNichtAufgerufenDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws an entry from the match behind it, not from the item's own text. The table number and
    // team names are read at paint time, so a repaint alone shows changed values.
    void paint(QPainter* aMaler, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        // The item holds the match's address as an integer, put there by
        // UpdateNichtAufgerufeneSpiele. It is dereferenced below, so an entry must not stay in the
        // list longer than its match exists.
        const auto* spiel = reinterpret_cast<const TSpiel*>(aIndex.data(Qt::UserRole).value<quintptr>());
        const bool gewaehlt = aOption.state.testFlag(QStyle::State_Selected);
        const bool aktiv = aOption.state.testFlag(QStyle::State_Enabled);
        // The highlight needs both states: a selected entry of a disabled list gets the plain
        // background, matching the light grey text chosen below.
        aMaler->fillRect(aOption.rect, gewaehlt && aktiv ? aOption.palette.highlight() : aOption.palette.base());
        aMaler->setPen(!aktiv ? QColor(Qt::lightGray)
                              : gewaehlt ? aOption.palette.highlightedText().color() : aOption.palette.text().color());
        // Comes after the fill, so an entry without a match still paints its background and leaves
        // no old pixels behind.
        if (!spiel)
            return;
        // A match without a table, number 0 or below, shows a dash in place of the number.
        const QString tisch = Text("Tisch") + (spiel->TischNummer() > 0 ? QString::number(spiel->TischNummer())
                                                                        : QStringLiteral("-"));
        // A side that is not known yet is null and gives an empty name; the " vs. " is drawn all
        // the same.
        const auto name = [](const TTeam* aTeam) { return aTeam ? aTeam->Teamname() : QString(); };
        const QRect zeile = aOption.rect;
        aMaler->drawText(zeile.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, tisch);
        aMaler->drawText(zeile.adjusted(60, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         name(spiel->Team1()) + QStringLiteral(" vs. ") + name(spiel->Team2()));
    }
};

// Wheel turns and side buttons anywhere in the program scroll the scroll box or grid under the
// mouse by the program's own steps.
class TRadFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Sits on the application object and so sees the events of every object in the program.
    // Returning true consumes the event; false lets it go on to its receiver unchanged, which is
    // why everything not handled here must end in false.
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        const QEvent::Type art = aEvent->type();
        if (art != QEvent::Wheel && art != QEvent::MouseButtonPress)
            return false;
        // Qt delivers mouse and wheel events to the native window object first, which is no
        // QWidget. Those pass, and the filter acts when the same turn reaches the widget itself.
        auto* widget = qobject_cast<QWidget*>(aObjekt);
        if (!widget)
            return false;
        if (art == QEvent::MouseButtonPress) {
            const auto* maus = static_cast<QMouseEvent*>(aEvent);
            if (maus->button() != Qt::BackButton && maus->button() != Qt::ForwardButton)
                return false;
            // The back button is passed as true, the forward button as false; other buttons were
            // let through above.
            return Seitentaste(widget, maus->button() == Qt::BackButton);
        }
        const auto* rad = static_cast<QWheelEvent*>(aEvent);
        // Only the vertical part of the turn counts.
        return Rad(widget, rad->angleDelta().y());
    }

private:
    // The first scroll box or grid at or above aWidget within its window; an inner control
    // that scrolls itself (a list, an editor) keeps its own wheel.
    static QAbstractScrollArea* Ziel(QWidget* aWidget)
    {
        // The climb ends at the widget's own window. Without that check, a wheel turn in a dialog
        // would go on to its parent and scroll the main window behind it.
        for (QWidget* w = aWidget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (auto* flaeche = qobject_cast<QAbstractScrollArea*>(w)) {
                // Derived classes count too, so a QTableWidget is a grid here. A list or text
                // editor is also a QAbstractScrollArea but neither of these two, and ends the
                // search with null even when it stands inside a scroll box.
                if (qobject_cast<QScrollArea*>(flaeche) || qobject_cast<QTableView*>(flaeche))
                    return flaeche;
                return nullptr;
            }
        }
        return nullptr;
    }
    struct TGrid {
        int TopRow;
        int Sichtbar;
        int Zeilen;
    };
    // Measures the grid in rows for the step rules: first row shown, rows that fit, rows in all. A
    // grid without a model counts as having no rows.
    static TGrid GridStand(QTableView* aGrid)
    {
        const int zeilen = aGrid->model() ? aGrid->model()->rowCount() : 0;
        // rowAt gives -1 when no row lies at the top edge, as in an empty grid; that becomes row
        // 0.
        const int top = std::max(0, aGrid->rowAt(0));
        // The default row height stands for all rows, and at least 1 keeps the division below from
        // dividing by zero. A viewport 200 pixels high with rows of 24 gives 8 visible rows, the
        // partly shown ninth not counted; a viewport lower than one row still gives 1.
        const int hoehe = std::max(1, aGrid->verticalHeader()->defaultSectionSize());
        return {top, std::max(1, aGrid->viewport()->height() / hoehe), zeilen};
    }
    static void GridTop(QTableView* aGrid, int aTop)
    {
        // A target row outside the model is ignored and the grid stays where it is, which also
        // covers the empty grid.
        if (aGrid->model() && aTop >= 0 && aTop < aGrid->model()->rowCount())
            aGrid->scrollTo(aGrid->model()->index(aTop, 0), QAbstractItemView::PositionAtTop);
    }
    // Scrolls the target under aWidget: a grid by its new top row, a scroll box by its new
    // position; false when there is none.
    template <class TGridSchritt, class TBoxSchritt>
    static bool Scrollen(QWidget* aWidget, TGridSchritt aGrid, TBoxSchritt aBox)
    {
        QAbstractScrollArea* ziel = Ziel(aWidget);
        if (!ziel)
            return false;
        if (auto* grid = qobject_cast<QTableView*>(ziel)) {
            GridTop(grid, aGrid(GridStand(grid)));
        } else {
            // The scroll bar limits the value to its own range, so the step rules may return a
            // position beyond either end.
            QScrollBar* balken = ziel->verticalScrollBar();
            balken->setValue(aBox(balken->value(), ziel->height()));
        }
        // True even if the position did not change. At the end of its range the target still
        // consumes the event, so an outer scroll box does not start moving instead.
        return true;
    }
    static bool Rad(QWidget* aWidget, int aDelta)
    {
        // Both kinds of target share this path: the first function works in rows for a grid, the
        // second in pixels for a scroll box, whose height plays no part in a wheel step.
        return Scrollen(
            aWidget, [aDelta](const TGrid& g) { return regeln::GridRad(g.TopRow, g.Sichtbar, g.Zeilen, 0, aDelta); },
            [aDelta](int aPosition, int) { return regeln::ScrollBoxRad(aPosition, aDelta); });
    }
    static bool Seitentaste(QWidget* aWidget, bool aTaste1)
    {
        // Unlike the wheel step, the side button's step in a scroll box also depends on the height
        // of the box.
        return Scrollen(
            aWidget,
            [aTaste1](const TGrid& g) { return regeln::GridSeitentaste(g.TopRow, g.Sichtbar, g.Zeilen, 0, aTaste1); },
            [aTaste1](int aPosition, int aHoehe) { return regeln::ScrollBoxSeitentaste(aPosition, aHoehe, aTaste1); });
    }
};

// Runs an action when the Delete key is pressed on the watched widget.
class TTastenFilter : public QObject
{
public:
    // aParent owns the filter, so whatever aAktion captures must live at least as long as that
    // parent.
    TTastenFilter(QObject* aParent, std::function<void()> aAktion) : QObject(aParent), FAktion(std::move(aAktion)) {}

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        // Key repeat sends further presses, so holding the key down runs the action again and
        // again.
        if (aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Delete) {
            FAktion();
            // The key is consumed; the watched widget does not see it.
            return true;
        }
        return QObject::eventFilter(aObjekt, aEvent);
    }

private:
    std::function<void()> FAktion;
};

} // namespace

// Builds the overview's parts and joins them. The form and the two roll-outs of the left bar must
// exist before this runs, since their bodies receive the widgets made here. The remaining overview
// methods use these members without a null check, so this has to come before any of them.
void TFormTurnier::UebersichtEinrichten()
{
    // The re-call area and the list of matches not called: the bodies of the left bar's fixed
    // roll-outs of the same names.
    const auto inhaltLayout = [](TRollOut* aRollOut) {
        auto* layout = new QVBoxLayout(aRollOut->Inhalt());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setAlignment(Qt::AlignTop);
        return layout;
    };
    // Created without a parent; adding it to the roll-out's layout below gives it its parent and
    // with that its owner.
    FPnlWiederaufrufe = new QWidget;
    FPnlWiederaufrufe->setObjectName(QStringLiteral("PnlWiederaufrufe"));
    auto* wiederaufrufe = new QVBoxLayout(FPnlWiederaufrufe);
    wiederaufrufe->setContentsMargins(0, 0, 0, 0);
    wiederaufrufe->setSpacing(0);
    wiederaufrufe->setAlignment(Qt::AlignTop);
    FLblKeineWiederaufrufe = new QLabel(FPnlWiederaufrufe);
    FLblKeineWiederaufrufe->setObjectName(QStringLiteral("LblKeineWiederaufrufe"));
    FLblKeineWiederaufrufe->setAlignment(Qt::AlignCenter);
    FLblKeineWiederaufrufe->setFixedHeight(KeineWiederaufrufeHoehe);
    wiederaufrufe->addWidget(FLblKeineWiederaufrufe);
    inhaltLayout(FJvRollOutWiederaufrufe)->addWidget(FPnlWiederaufrufe);
    FListBoxNichtAufgerufeneSpiele = new QListWidget;
    FListBoxNichtAufgerufeneSpiele->setObjectName(QStringLiteral("ListBoxNichtAufgerufeneSpiele"));
    FListBoxNichtAufgerufeneSpiele->setItemDelegate(new TNichtAufgerufenDelegate(FListBoxNichtAufgerufeneSpiele));
    // Only a mouse click leads to the match's table. Moving through the list with the arrow keys
    // changes the current entry but does not scroll the overview.
    connect(FListBoxNichtAufgerufeneSpiele, &QListWidget::itemClicked, this,
            [this] { ListBoxNichtAufgerufeneSpieleClick(); });
    inhaltLayout(FJvRollOutNichtAufgerufen)->addWidget(FListBoxNichtAufgerufeneSpiele);
    // The Delete key takes the entry off the list; the match itself stays as it is.
    FListBoxNichtAufgerufeneSpiele->installEventFilter(new TTastenFilter(FListBoxNichtAufgerufeneSpiele, [this] {
        QListWidgetItem* eintrag = FListBoxNichtAufgerufeneSpiele->currentItem();
        if (!eintrag)
            return;
        // The address must be read before the entry is deleted on the next line. Deleting a list
        // item also takes it out of its list widget.
        auto* spiel = reinterpret_cast<TSpiel*>(eintrag->data(Qt::UserRole).value<quintptr>());
        delete eintrag;
        const TDaten* daten = FDaten ? FDaten : Daten();
        // The tournament keeps its own list of these matches. If the match stayed there, the next
        // UpdateNichtAufgerufeneSpiele would bring the deleted entry back.
        if (TTurnier* turnier = daten ? daten->Turnier() : nullptr; turnier && spiel)
            turnier->RemoveNichtAufgerufenesSpiel(spiel);
    }));

    // Takes the re-call panel's widget, so that had to be built first. UpdateWiederaufrufe later
    // asks this object how high the re-call panels in it are.
    FUebersicht = new TUebersichtsbereich(FUi->ScrollBoxSpiele, FUi->PnlLaufendeSpiele, FUi->PnlAusstehendeSpiele,
                                          FPnlWiederaufrufe, this);
    FUebersichtsKopf = new TUebersichtsKopf(FUi->PnlHeadline, FUi->PnlLaufendeSpiele,
                                            {FUi->LblHeadlineTisch, FUi->LblHeadlineDisziplin, FUi->LblHeadlineRunde,
                                             FUi->LblHeadlineTeam1, FUi->LblHeadlineTeam2, FUi->LblHeadlineZeiten},
                                            this);

    FPnlTooltip = new TTooltipPanel(this);

    FRadFilter = new TRadFilter(this);
    // On the application, not on this window, so that scroll boxes and grids in dialogs and other
    // windows follow the same steps. Qt drops the filter by itself when the window destroys it.
    qApp->installEventFilter(FRadFilter);

    // Last, because it writes into the label and the list created above.
    UebersichtTexteAnwenden();
}

void TFormTurnier::UebersichtTexteAnwenden()
{
    FLblKeineWiederaufrufe->setText(Text("LblKeineWiederaufrufe"));
    // The word for the table is not stored in the entries but fetched by the delegate while
    // painting, so a repaint is enough to change their language.
    FListBoxNichtAufgerufeneSpiele->viewport()->update();
}

// Shows another tournament. The overview area must know it before the updates that follow. The
// list of uncalled matches is read from the data object and not from aTurnier, so the data must
// already hold the same tournament when this is called.
void TFormTurnier::TurnierInstallieren(TTurnier* aTurnier)
{
    FUebersicht->TurnierInstallieren(aTurnier);
    UebersichtAnpassen();
    UpdateSpieleUebersicht();
    UpdateNichtAufgerufeneSpiele();
    UpdateWiederaufrufe(false);
}

void TFormTurnier::TischanzeigenAufbauen()
{
    FUebersicht->TischanzeigenAufbauen();
}

void TFormTurnier::SetInfoAblage(ISpielPanelAblagePort* aAblage)
{
    FUebersicht->SetInfoAblage(aAblage);
}

IVorrundenAnsichtPort* TFormTurnier::TabSheetCreate(TVorrunde& aRunde)
{
    return FUebersicht->TabSheetCreate(aRunde);
}

// ---- IHauptfensterPort -----------------------------------------------------------------------

void TFormTurnier::UebersichtAnpassen()
{
    FUebersicht->UebersichtAnpassen();
}

void TFormTurnier::UpdateSpieleUebersicht()
{
    FUebersicht->UpdateSpieleUebersicht();
    // A match moved to another table stands on new panels: its minutes and colours now, not
    // at the next tick. The panels that kept their match keep them until the tick.
    FUebersicht->ZeitenAktualisieren(QDateTime::currentDateTime(), true);
    // The separate screens show waiting matches as well and are brought up to date together with
    // the main window.
    for (TFormUebersicht* bildschirm : FBildschirme)
        bildschirm->AusstehendeAnpassen();
}

void TFormTurnier::AnsichtAktualisieren()
{
    FUebersicht->AnsichtAktualisieren();
}

void TFormTurnier::TabSheetUebersichtResize()
{
    FUebersicht->TabSheetUebersichtResize();
}

// Brings the re-call roll-out in line with the settings and its contents. aNeu means that a
// re-call has just come due; it matters only while the roll-out is collapsed, where a coloured
// title is the sole sign of it.
void TFormTurnier::UpdateWiederaufrufe(bool aNeu)
{
    const TDaten* daten = FDaten ? FDaten : Daten();
    // Re-calls switched off hide the whole roll-out, and the bar is laid out again to use the
    // room. Without a data object they count as switched on.
    if (daten && !daten->Einstellungen().Wiederaufrufe()) {
        FJvRollOutWiederaufrufe->hide();
        JvRollOutResize();
        return;
    }
    // isHidden asks only whether the roll-out itself was hidden. isVisible would also be false
    // while the window is not shown yet, and would cause a needless new layout each time.
    if (FJvRollOutWiederaufrufe->isHidden()) {
        FJvRollOutWiederaufrufe->show();
        JvRollOutResize();
    }
    if (FJvRollOutWiederaufrufe->Collapsed()) {
        // This only sets the colour. A call with aNeu false leaves the title as it is and does not
        // take an earlier colour back.
        if (aNeu) {
            QToolButton* titel = FJvRollOutWiederaufrufe->TitelKnopf();
            QPalette farben = titel->palette();
            farben.setColor(QPalette::Button, farben::AusTColor(regeln::WiederaufrufHinweisfarbe(
                                                  daten && daten->Einstellungen().HulkModus())));
            titel->setPalette(farben);
        }
        // A collapsed roll-out keeps its old body height; the measuring below is done only for an
        // open one.
        return;
    }
    const int panels = FUebersicht->WiederaufrufHoehe();
    // With no panels the body is 40 pixels high and shows the line that there is no re-call; with
    // panels 90 pixels high in all, it is 90 and the line is hidden.
    const int inhalt = panels == 0 ? KeineWiederaufrufeHoehe : panels;
    FLblKeineWiederaufrufe->setVisible(panels == 0);
    FPnlWiederaufrufe->setFixedHeight(inhalt);
    // The open roll-out is as high as what it shows: an empty one leaves the room below it to
    // the control panels, whose buttons must stay within a small window's bar.
    const int hoehe = TRollOut::EingeklappteHoehe + inhalt;
    // The bar is laid out again only when the height really changed, since this method runs on
    // many updates that leave it the same.
    if (FJvRollOutWiederaufrufe->AusgeklappteHoehe() != hoehe) {
        FJvRollOutWiederaufrufe->SetAusgeklappteHoehe(hoehe);
        JvRollOutResize();
    }
}

void TFormTurnier::SetWiederaufrufeEingeklappt(bool aEingeklappt)
{
    if (aEingeklappt)
        FJvRollOutWiederaufrufe->Collapse();
    else
        FJvRollOutWiederaufrufe->Expand();
}

IWiederaufrufPanelPort* TFormTurnier::ErstelleWiederaufrufPanel(TSpiel* aSpiel, TTeam* aTeam, int aTischnr)
{
    return FUebersicht->ErstelleWiederaufrufPanel(aSpiel, aTeam, aTischnr);
}

// Rebuilds the list from the tournament, which drops the selection. Without a tournament the list
// is left empty, so no entry keeps the address of a match from an earlier one.
void TFormTurnier::UpdateNichtAufgerufeneSpiele()
{
    const TDaten* daten = FDaten ? FDaten : Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    FListBoxNichtAufgerufeneSpiele->clear();
    if (turnier) {
        for (TSpiel* spiel : turnier->NichtAufgerufeneSpiele()) {
            // Passing the list to the constructor appends the entry and makes the list its owner.
            // The text given here is not what is seen, as the delegate draws its own.
            auto* eintrag = new QListWidgetItem(spiel->Bezeichnung(), FListBoxNichtAufgerufeneSpiele);
            // The delegate, the click and the Delete key read this address back as the same
            // integer type; a change here must be made in all three.
            eintrag->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(spiel)));
        }
    }
}

// Scrolls the overview to the table of the clicked match.
void TFormTurnier::ListBoxNichtAufgerufeneSpieleClick()
{
    QListWidgetItem* eintrag = FListBoxNichtAufgerufeneSpiele->currentItem();
    QScrollBar* balken = FUi->ScrollBoxSpiele->verticalScrollBar();
    // When all tables fit into the box there is nothing to scroll, and the click has no effect.
    if (!eintrag || !balken->isVisible() || balken->maximum() == 0)
        return;
    const auto* spiel = reinterpret_cast<const TSpiel*>(eintrag->data(Qt::UserRole).value<quintptr>());
    // A match without a panel in the overview has no place to scroll to.
    if (!spiel || !spiel->SpielPanelUebersicht())
        return;
    // The table panel's top edge becomes the scroll position, which puts the table at the top of
    // the box. Near the end of the range the bar stops at its maximum and the table stands lower.
    if (const TTischAnzeige* anzeige = TTischAnzeige::Von(spiel->Tisch()); anzeige && anzeige->PnlTisch)
        balken->setValue(anzeige->PnlTisch->y());
}

void TFormTurnier::ShowToolTip(const QPoint& aPunkt, const QString& aText)
{
    // The point (-1, -1) means that the caller names no place; the panel then gets an empty value
    // and has to choose the place itself. Other points are screen coordinates and are converted to
    // the window's.
    std::optional<QPoint> punkt;
    if (aPunkt != QPoint(-1, -1))
        punkt = mapFromGlobal(aPunkt);
    // The text arrives in German and is translated here, so callers must not translate it
    // beforehand.
    FPnlTooltip->Zeige(punkt, MeldungUebersetzen(aText, FMenueUebersetzer.Sprache()), FUi->PnlHaupt->geometry());
}

void TFormTurnier::HideToolTip()
{
    FPnlTooltip->hide();
}

// ---- Main timer ------------------------------------------------------------------------------

void TFormTurnier::Timer1Timer()
{
    Timer1Tick(QDateTime::currentDateTime());
}

// Takes the time as a parameter, so one tick works with a single moment throughout and can be run
// for a chosen time. Unless the overview reports a due re-call, nothing more happens here.
void TFormTurnier::Timer1Tick(const QDateTime& aJetzt)
{
    if (!FUebersicht->TimerTick(aJetzt))
        return;
    // A due re-call: the collapsed re-call area shows it in its title.
    if (FJvRollOutWiederaufrufe->Collapsed())
        UpdateWiederaufrufe(true);
}

QToolButton* TFormTurnier::WiederaufrufeTitel() const
{
    return FJvRollOutWiederaufrufe->TitelKnopf();
}
