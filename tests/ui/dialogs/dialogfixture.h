#pragma once

// The tournament fixture with a recording worker bus and the central database reachable, but
// without a current tournament (each test opens its dialog on the state it needs), for driving
// the set-up dialogs with real clicks.

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "engines/busfixture.h"

class DialogTest : public TurnierMitBusTest
{
protected:
    void SetUp() override
    {
        TurnierMitBusTest::SetUp();
        FDaten->SetDBServerOnline(true);
        GBackupController()->SetTurnier(nullptr);
        FDaten->SetTurnier(nullptr);
    }

    static void Klick(QWidget* aWidget)
    {
        ASSERT_NE(aWidget, nullptr);
        ASSERT_TRUE(aWidget->isVisible()) << aWidget->objectName().toStdString();
        // Check boxes take clicks on their indicator and text only: click near the left edge.
        const bool knopfMitText = qobject_cast<QAbstractButton*>(aWidget) && !aWidget->inherits("QPushButton");
        const QPoint punkt = knopfMitText ? QPoint(6, aWidget->height() / 2) : aWidget->rect().center();
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, punkt);
    }
};
