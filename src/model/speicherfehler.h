#pragma once

// Hands the outcome of writing the tournament file or a snapshot to the main window, which shows
// a failure to the director and clears it after the next successful write. User-interface
// thread only (the background variants of the writers report through their worker).

#include <QString>

#include <tl/expected.hpp>

#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"

inline void SpeicherungMelden(const tl::expected<void, QString>& aErgebnis)
{
    const TDaten* daten = Daten();
    if (IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr)
        fenster->SpeicherfehlerAnzeigen(aErgebnis ? QString() : aErgebnis.error());
}
