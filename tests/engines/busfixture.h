#pragma once

// The data hub's tournament fixture with a recording worker bus, the central database switched
// on and both controllers, for tests that follow what reaches the database worker.

#include <vector>

#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "engines/turnierfixture.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "support/recordingports.h"

class TurnierMitBusTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        SetWorkerBus(&FBus);
        FDaten->SetMitDatenbank(true);
        TBackupController::Create()->SetTurnier(&Turnier());
        TTurnierController::Create();
    }
    void TearDown() override
    {
        while (TTurnierController* controller = GTurnierController())
            controller->Free();
        TurnierDisziplinTest::TearDown();
    }

    // The messages to the database worker in their order: 21 and 23 as such, 20 as the number
    // of the action it carries.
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

    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
};
