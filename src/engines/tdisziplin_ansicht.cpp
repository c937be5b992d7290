// Rebuilding a discipline's views after it was restored from a state file or snapshot.

#include "engines/tdisziplin.h"

#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"

namespace {

void RundenAnsichtAufbauen(TVorrunde& aRunde)
{
    aRunde.GetRundenTabSheet(true);
    // The refresh counts a round without matches as finished; the pre-created next round has
    // none yet and is not over.
    const bool beendet = aRunde.Beendet();
    aRunde.UpdateTabelleBeendeteSpiele();
    if (aRunde.SpieleGesamt().empty())
        aRunde.SetBeendet(beendet);
}

} // namespace

void TDisziplin::UpdateAnsichtAfterXML()
{
    if (!Gestartet())
        return;
    bool naechsteInListe = false;
    for (const TVorrundenEintrag& eintrag : Vorrunden()) {
        if (!eintrag.second)
            continue;
        naechsteInListe = naechsteInListe || eintrag.second.get() == NaechsteRunde();
        RundenAnsichtAufbauen(*eintrag.second);
    }
    // A next round that is already an entry of the list (Monster-DYP) has its tab by now.
    if (TVorrunde* naechste = NaechsteRunde(); naechste && !naechsteInListe)
        RundenAnsichtAufbauen(*naechste);
    for (TKORunde* korunde : {ProfiKO(), AmateurKO(), RookieKO()}) {
        if (korunde)
            korunde->UpdateAnsichtFromXML();
    }
}
