#include "ui/main/basis/widgethilfen.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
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

} // namespace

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
