#pragma once

// Frees the core's process-wide objects a benchmark created (match controller, backup
// controller, data hub), each as often as it was taken.

#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"

inline void KernFreigeben()
{
    while (TTurnierController::Referenzzaehler() > 0)
        GTurnierController()->Free();
    while (TBackupController* controller = GBackupController())
        controller->Free();
    while (TDaten* daten = Daten())
        daten->Free();
}
