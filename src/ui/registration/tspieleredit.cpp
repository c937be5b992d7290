/*
 * Keeps a non-owning player pointer and shows his name with signals blocked, so listeners don't
 * take it for typing.
 */
#include "ui/registration/tspieleredit.h"

#include <QSignalBlocker>

#include "model/tspieler.h"

TSpielerEdit::TSpielerEdit(QWidget* aParent) : QLineEdit(aParent) {}

void TSpielerEdit::SetSpieler(TSpieler* aSpieler)
{
    FSpieler = aSpieler;
    const QSignalBlocker still(this);
    setText(aSpieler ? aSpieler->GetName(true, true, false, true, false) : QString());
}

#include "moc_tspieleredit.cpp"
