#pragma once

// The small calls the control panel's units (start, end of the preliminaries) make on the data
// hub's views: the running tournament, the main window, the overview, the information screens'
// tables, a message through the prompt port and an optional hook. User-interface thread only.

#include <QString>

#include <utility>

#include "model/ports/ihauptfensterport.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"

namespace ansichtshilfen {

inline TTurnier* Turnier()
{
    return Daten() ? Daten()->Turnier() : nullptr;
}

inline IHauptfensterPort* Hauptfenster()
{
    return Daten() ? Daten()->Hauptfenster() : nullptr;
}

inline void UebersichtAnpassen()
{
    if (IHauptfensterPort* fenster = Hauptfenster())
        fenster->UebersichtAnpassen();
}

inline void TabellenUebersichten()
{
    for (IUebersichtPort* uebersicht : Uebersichten()) {
        if (uebersicht)
            uebersicht->UpdateTabellenUebersicht();
    }
}

inline void Meldung(const QString& aText)
{
    if (IRueckfragePort* rueckfrage = Daten() ? Daten()->Rueckfrage() : nullptr)
        (void)rueckfrage->Bestaetigen(aText, TRueckfrageKnoepfe::Ok);
}

// Runs a hook of a view that may be empty.
template <class F>
void Rufe(const F& aHook, auto&&... aArgumente)
{
    if (aHook)
        aHook(std::forward<decltype(aArgumente)>(aArgumente)...);
}

} // namespace ansichtshilfen
