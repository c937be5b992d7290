#include "ui/main/basis/widgethilfen.h"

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
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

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
    if (QScrollBar* leiste = aEdit->verticalScrollBar())
        leiste->setValue(leiste->maximum());
}

// Sees Enter and Return on their way from a box up to its dialog (the dialog would press its
// default button with them).
class TEnterFilter : public QObject
{
public:
    explicit TEnterFilter(QDialog& aDialog) : QObject(&aDialog), FDialog(aDialog) {}

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override
    {
        if (aObjekt != &FDialog || aEreignis->type() != QEvent::KeyPress)
            return false;
        const int taste = static_cast<QKeyEvent*>(aEreignis)->key();
        if (taste != Qt::Key_Return && taste != Qt::Key_Enter)
            return false;
        auto* knopf = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (knopf && knopf->window() == &FDialog && knopf->isVisible() && knopf->isEnabled())
            knopf->click();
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
    setze(&QAbstractButton::setText);
    setze(&QGroupBox::setTitle);
    for (QTabWidget* reiter : aForm->findChildren<QTabWidget*>()) {
        for (int i = 0; i < reiter->count(); ++i) {
            if (const QString t = text(reiter->widget(i)); !t.isEmpty())
                reiter->setTabText(i, t);
        }
    }
}
