/*
 * Lists the current matches that fit the typed text and reports the chosen one. Every text change
 * rebuilds the list, and each item carries the pointer of its match, which must stay valid while
 * the item is listed. A click and Enter both end in ListBoxSpielerSuchenClick, which emits
 * SpielGewaehlt. The event filter on the edit moves the list's selection with the arrow keys, so
 * the focus can stay in the edit.
 */
#include "ui/main/listen/tspielersuche.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include "model/spielerlisten.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tturnier.h"
#include "ui/dialogs/formtexte.h"
#include "ui_tspielersuche.h"
#include "utility/ttextuebersetzer.h"

TSpielerSuche::TSpielerSuche(QWidget* aParent) : QGroupBox(aParent), FUi(std::make_unique<Ui::TSpielerSuche>())
{
    FUi->setupUi(this);
    // Only possible after setupUi, which creates the edit.
    FUi->EditSuchtext->installEventFilter(this);
    connect(FUi->EditSuchtext, &QLineEdit::textChanged, this, &TSpielerSuche::EditSuchtextChange);
    connect(FUi->ListBoxSpielerSuchen, &QListWidget::itemClicked, this, &TSpielerSuche::ListBoxSpielerSuchenClick);
    WendeTexteAn();
}

TSpielerSuche::~TSpielerSuche() = default;

QLineEdit* TSpielerSuche::EditSuchtext() const
{
    return FUi->EditSuchtext;
}

QListWidget* TSpielerSuche::ListBoxSpielerSuchen() const
{
    return FUi->ListBoxSpielerSuchen;
}

void TSpielerSuche::WendeTexteAn()
{
    const TTextUebersetzer texte(QStringLiteral("Spielerlisten"), FormSprache());
    WendeFormtexteAn(*this, texte);
}

TSpiel* TSpielerSuche::GewaehltesSpiel() const
{
    const QListWidgetItem* item = FUi->ListBoxSpielerSuchen->currentItem();
    // A current item need not be selected, so both are checked. The pointer is read as void*,
    // exactly the type EditSuchtextChange stored.
    return item && item->isSelected() ? static_cast<TSpiel*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TSpielerSuche::EditSuchtextChange(const QString& aText)
{
    QListWidget* liste = FUi->ListBoxSpielerSuchen;
    // Emptied before the tournament is looked up, so that without one no old matches remain.
    liste->clear();
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return;
    for (TSpiel* spiel : SucheSpiele(turnier->SpieleAktuell(), aText)) {
        // Passing the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(spiel->Bezeichnung(), liste);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(spiel)));
    }
}

void TSpielerSuche::ListBoxSpielerSuchenClick()
{
    if (TSpiel* spiel = GewaehltesSpiel())
        emit SpielGewaehlt(spiel);
}

bool TSpielerSuche::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    if (aObjekt != FUi->EditSuchtext)
        return QGroupBox::eventFilter(aObjekt, aEvent);
    QListWidget* liste = FUi->ListBoxSpielerSuchen;
    switch (aEvent->type()) {
    case QEvent::FocusIn:
        // Only the first press after entering selects everything; a second one places the caret as
        // usual.
        FGanzMarkieren = true;
        break;
    case QEvent::MouseButtonPress:
        if (FGanzMarkieren) {
            FGanzMarkieren = false;
            // After the edit has placed its caret for the press.
            QTimer::singleShot(0, FUi->EditSuchtext, &QLineEdit::selectAll);
        }
        break;
    case QEvent::KeyPress: {
        const int taste = static_cast<QKeyEvent*>(aEvent)->key();
        // The selected row, or -1 when none is selected.
        const int zeile = liste->currentItem() && liste->currentItem()->isSelected() ? liste->currentRow() : -1;
        // Without a selected row Enter is left to the edit itself.
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && zeile >= 0) {
            ListBoxSpielerSuchenClick();
            FUi->EditSuchtext->selectAll();
            return true;
        }
        // Stops at row 0. The event is consumed in either case, and the caret goes to the end of
        // the text with nothing marked.
        if (taste == Qt::Key_Up) {
            if (zeile > 0)
                liste->setCurrentRow(zeile - 1);
            FUi->EditSuchtext->end(false);
            return true;
        }
        // Without a selection it starts at the top: with 3 matches the presses lead to rows 0, 1,
        // 2 and then stay at 2.
        if (taste == Qt::Key_Down) {
            if (zeile >= 0 && zeile < liste->count() - 1)
                liste->setCurrentRow(zeile + 1);
            else if (zeile < 0 && liste->count() > 0)
                liste->setCurrentRow(0);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QGroupBox::eventFilter(aObjekt, aEvent);
}

#include "moc_tspielersuche.cpp"
