#pragma once

// The core's process-wide objects of a benchmark (match controller, backup controller, data
// hub): a scene's set-up and their release.

#include <QTemporaryDir>

#include <memory>

#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "utility/programmpfad.h"

// Frees each of them as often as it was taken.
inline void KernFreigeben()
{
    while (TTurnierController::Referenzzaehler() > 0)
        GTurnierController()->Free();
    while (TBackupController* controller = GBackupController())
        controller->Free();
    while (TDaten* daten = Daten())
        daten->Free();
}

// The set-up of a benchmark's scene: an empty tournament on the data hub with its match and
// backup controllers, in a program folder of its own. A scene derives from it; its destructor
// runs first and this one then frees the core.
class TBenchKern
{
public:
    TBenchKern()
    {
        SetzeProgrammVerzeichnis(FOrdner.path());
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FController = TTurnierController::Create();
        FController->SetTurnier(FDaten->Turnier());
        if (!GBackupController())
            TBackupController::Create();
    }
    ~TBenchKern() { KernFreigeben(); }
    TBenchKern(const TBenchKern&) = delete;
    TBenchKern& operator=(const TBenchKern&) = delete;

protected:
    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TTurnierController* FController = nullptr;
};
