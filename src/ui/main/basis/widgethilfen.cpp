/*
 * Gathers independent helpers for text panes, dialogs, form texts, window placement and cell
 * widths. The placement functions build on each other: InBildschirmEinpassen takes the known frame
 * or an estimated one, lets FensterInFlaeche compute the inner rectangle, and then resizes and
 * moves the window. The estimate in turn asks BekannterRahmen about the program's other windows.
 */
#include "ui/main/basis/widgethilfen.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

#include "utility/ttextuebersetzer.h"

namespace {

template <class TEdit>
void ZumEnde(TEdit* aEdit)
{
    if (!aEdit)
        return;
    QTextCursor cursor = aEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    aEdit->setTextCursor(cursor);
    aEdit->ensureCursorVisible();
    // Making the caret visible may stop short of the very bottom, so the scroll bar is set to its
    // end as well.
    if (QScrollBar* leiste = aEdit->verticalScrollBar())
        leiste->setValue(leiste->maximum());
}

// Sees Enter and Return on their way from a box up to its dialog (the dialog would press its
// default button with them).
class TEnterFilter : public QObject
{
public:
    // The dialog is the parent, so the filter lives exactly as long as the dialog it refers to.
    explicit TEnterFilter(QDialog& aDialog) : QObject(&aDialog), FDialog(aDialog) {}

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override
    {
        // Only keys that reach the dialog itself count; a box that uses Enter for itself, such as
        // a multi-line editor, keeps it.
        if (aObjekt != &FDialog || aEreignis->type() != QEvent::KeyPress)
            return false;
        const int taste = static_cast<QKeyEvent*>(aEreignis)->key();
        if (taste != Qt::Key_Return && taste != Qt::Key_Enter)
            return false;
        auto* knopf = qobject_cast<QPushButton*>(QApplication::focusWidget());
        // The focus may lie in another window, hence the check that the button belongs to this
        // dialog.
        if (knopf && knopf->window() == &FDialog && knopf->isVisible() && knopf->isEnabled())
            knopf->click();
        // The key is swallowed even when no button has the focus; otherwise QDialog would handle
        // it.
        return true;
    }

private:
    QDialog& FDialog;
};

} // namespace

void EnterNurAufFokusknopf(QDialog& aDialog)
{
    // No button is a default one, so none shows itself as the one Enter would press.
    for (QPushButton* knopf : aDialog.findChildren<QPushButton*>()) {
        // Only buttons that exist at the call are reached, so the form has to be built first. A
        // button with autoDefault off no longer takes Enter itself and passes it up to the dialog,
        // where the filter presses it.
        knopf->setAutoDefault(false);
        knopf->setDefault(false);
    }
    aDialog.installEventFilter(new TEnterFilter(aDialog));
}

void RichEditZumEnde(QPlainTextEdit* aEdit)
{
    ZumEnde(aEdit);
}

void RichEditZumEnde(QTextEdit* aEdit)
{
    ZumEnde(aEdit);
}

bool TasteGedrueckt(Qt::Key aTaste)
{
    const Qt::KeyboardModifiers jetzt = QGuiApplication::queryKeyboardModifiers();
    switch (aTaste) {
    case Qt::Key_Shift:
        return jetzt.testFlag(Qt::ShiftModifier);
    case Qt::Key_Control:
        return jetzt.testFlag(Qt::ControlModifier);
    case Qt::Key_Alt:
        return jetzt.testFlag(Qt::AltModifier);
    case Qt::Key_Meta:
        return jetzt.testFlag(Qt::MetaModifier);
    default:
        return false;
    }
}

void WendeFormtexteAn(QWidget* aForm, const TTextUebersetzer& aUebersetzer)
{
    if (!aForm)
        return;
    // An object without a name yields an empty text, which the callers below take as "leave it
    // unchanged".
    const auto text = [&aUebersetzer](const QObject* aObjekt) {
        return aObjekt->objectName().isEmpty() ? QString() : aUebersetzer.GetTextOrDefault(aObjekt->objectName());
    };
    // Every child of one kind whose name has a text gets it through aSetzen.
    const auto setze = [aForm, &text]<class TKind>(void (TKind::*aSetzen)(const QString&)) {
        for (TKind* kind : aForm->findChildren<TKind*>()) {
            if (const QString t = text(kind); !t.isEmpty())
                (kind->*aSetzen)(t);
        }
    };
    if (const QString titel = text(aForm); !titel.isEmpty())
        aForm->setWindowTitle(titel);
    setze(&QAction::setText);
    setze(&QMenu::setTitle);
    setze(&QLabel::setText);
    // The setter decides the class searched for, and findChildren also finds subclasses, so this
    // one call covers push buttons, check boxes and radio buttons.
    setze(&QAbstractButton::setText);
    setze(&QGroupBox::setTitle);
    for (QTabWidget* reiter : aForm->findChildren<QTabWidget*>()) {
        for (int i = 0; i < reiter->count(); ++i) {
            // The caption belongs to the tab widget, not to the page, so it is looked up by the
            // page's object name and set by index.
            if (const QString t = text(reiter->widget(i)); !t.isEmpty())
                reiter->setTabText(i, t);
        }
    }
}

std::optional<QMargins> BekannterRahmen(const QWidget& aFenster)
{
    // Zero margins here are a known answer, unlike nullopt, which means that the frame cannot be
    // told yet.
    if (aFenster.windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const QWindow* fenster = aFenster.windowHandle();
    // The window handle is missing until the native window has been created.
    if (!fenster)
        return std::nullopt;
    const QMargins rahmen = fenster->frameMargins();
    if (rahmen.isNull())
        return std::nullopt;
    return rahmen;
}

QMargins GeschaetzterRahmen(const QWidget& aFenster)
{
    // Title bars run from about 20 to 37 pixels, borders from 1 to 5: reserving a little too
    // much costs a few pixels until the real frame is known, too little cuts off the bottom.
    QMargins rahmen;
    for (const QWidget* anderes : QApplication::topLevelWidgets()) {
        if (anderes == &aFenster || !anderes->isVisible())
            continue;
        // Each side keeps the largest value found: frames with tops of 28 and 32 give 32. Windows
        // without a frame say nothing about the window manager and are passed over.
        if (const std::optional<QMargins> bekannt = BekannterRahmen(*anderes); bekannt && !bekannt->isNull())
            rahmen = QMargins(std::max(rahmen.left(), bekannt->left()), std::max(rahmen.top(), bekannt->top()),
                              std::max(rahmen.right(), bekannt->right()), std::max(rahmen.bottom(), bekannt->bottom()));
    }
    return rahmen.isNull() ? QMargins(5, 35, 5, 5) : rahmen;
}

QRect FensterInFlaeche(const QRect& aFlaeche, const QRect& aInnen, const QMargins& aRahmen, const QSize& aMindestens)
{
    const QSize platz = aFlaeche.marginsRemoved(aRahmen).size();
    // The minimum is applied last and wins over the area. Example: an area of 1000 x 800 at 0,0
    // and a frame of 5, 35, 5, 5 leave 990 x 760, so an inner 1200 x 700 at 100,200 becomes 990 x
    // 700. Its frame of 1000 x 740 moves from 95,165 to 0,60, and the inner window ends at 5,95.
    const QSize groesse = aInnen.size().boundedTo(platz).expandedTo(aMindestens);
    QRect aussen = QRect(aInnen.topLeft(), groesse).marginsAdded(aRahmen);
    // A frame larger than the area keeps its top left corner (and with it the title bar) inside.
    aussen.moveLeft(std::clamp(aussen.left(), aFlaeche.left(), std::max(aFlaeche.left(), aFlaeche.right() - aussen.width() + 1)));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    aussen.moveTop(std::clamp(aussen.top(), aFlaeche.top(), std::max(aFlaeche.top(), aFlaeche.bottom() - aussen.height() + 1)));
    return aussen.marginsRemoved(aRahmen);
}

QRect InBildschirmEinpassen(QWidget& aFenster, const QRect& aInnen, const std::optional<QMargins>& aRahmen)
{
    const QScreen* bildschirm = aFenster.screen() ? aFenster.screen() : QGuiApplication::primaryScreen();
    // With no screen to fit into, the window stays as it is.
    if (!bildschirm)
        return aFenster.geometry();
    const QMargins rahmen = aRahmen.value_or(GeschaetzterRahmen(aFenster));
    const QRect ziel = FensterInFlaeche(bildschirm->availableGeometry(), aInnen, rahmen, aFenster.minimumSize());
    if (ziel.size() != aFenster.size())
        aFenster.resize(ziel.size());
    // A top-level window's position is that of its frame.
    const QPoint aussen = ziel.topLeft() - QPoint(rahmen.left(), rahmen.top());
    if (aussen != aFenster.frameGeometry().topLeft())
        aFenster.move(aussen);
    // This is the geometry asked for, not one read back, since a window manager may apply it later
    // or differently.
    return ziel;
}

int ZellenbreiteFuerText(const QTableView& aGrid, const QString& aText)
{
    int breite = 0;
    // Both slants are measured and the wider one counts, so a row that turns italic needs no new
    // column width.
    for (const bool kursiv : {false, true}) {
        QStyleOptionViewItem zelle;
        zelle.initFrom(&aGrid);
        zelle.widget = &aGrid;
        zelle.font.setItalic(kursiv);
        zelle.fontMetrics = QFontMetrics(zelle.font);
        // Without this flag the style would leave the text out of the measured size.
        zelle.features = QStyleOptionViewItem::HasDisplay;
        zelle.displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        zelle.text = aText;
        breite = std::max(breite, aGrid.style()->sizeFromContents(QStyle::CT_ItemViewItem, &zelle, QSize(), &aGrid).width());
    }
    // The grid line is drawn inside the column's width and takes one pixel of it.
    return breite + (aGrid.showGrid() ? 1 : 0);
}
