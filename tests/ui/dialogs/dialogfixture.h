#pragma once

// A data hub in a temporary program folder, a recording worker bus with the database on, and
// the action dispatcher, for driving the set-up dialogs with real clicks.

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"
#include "utility/programmpfad.h"

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FOrdner.isValid());
        SetzeProgrammVerzeichnis(FOrdner.path());
        SetzeDomaenenGlobaleZurueck();
        FDaten = TDaten::Create();
        SetWorkerBus(&FBus);
        FDaten->SetMitDatenbank(true);
        FDaten->SetDBServerOnline(true);
        TBackupController::Create();
        TTurnierController::Create();
    }
    void TearDown() override
    {
        while (TTurnierController* controller = GTurnierController())
            controller->Free();
        while (TBackupController* controller = GBackupController())
            controller->Free();
        SetzeDomaenenGlobaleZurueck();
        SetzeProgrammVerzeichnis(QString());
    }

    // The messages to the database worker: 21 and 23 as such, 20 as its action's number.
    std::vector<int> Datenbankfolge() const
    {
        std::vector<int> folge;
        for (const auto& post : FBus.Posts) {
            if (post.Task != WorkerTaskDatenbank)
                continue;
            folge.push_back(post.Nachricht == NachrichtDatenbankAktion ? post.Wert.value<TDatenbankAktion>().Aktion()
                                                                        : post.Nachricht);
        }
        return folge;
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

    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
};
