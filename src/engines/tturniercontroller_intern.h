#pragma once

// Small helpers the two halves of the match controller share (not part of its interface).

#include <QString>

#include <memory>
#include <vector>

#include "engines/ansichtshilfen.h"
#include "engines/tvorrunde.h"
#include "model/ports/ivorrundenansichtport.h"

class IHauptfensterPort;
class TSpiel;
class TSpieler;
class TTeam;

namespace turniercontroller_intern {

// The draw-your-partner slot whose player teams carry a Monster-DYP player's bookkeeping.
inline constexpr int SlotMonsterDYP = 10;

// This instance owns the data (runs alone or is the multi-user server).
[[nodiscard]] bool Datenbesitzer();
// The same helper the views' rules use: one entity, so files that use both namespaces agree.
using ansichtshilfen::Hauptfenster;
// Takes aSpiel out of aListe; false when it was not in it.
bool Entferne(std::vector<TSpiel*>& aListe, const TSpiel* aSpiel);
// Position of aSpiel in aListe, -1 when absent.
[[nodiscard]] qsizetype IndexVon(const std::vector<TSpiel*>& aListe, const TSpiel* aSpiel);
// " (" + team 1 + " gegen " + team 2 (full names), the middle of every start-request text.
[[nodiscard]] QString Paarungstext(const TSpiel& aSpiel);
// A player's own team of the draw-your-partner slot; nullptr without player or team.
[[nodiscard]] TTeam* SpielerTeam(const TSpieler* aSpieler);
// Whether the new match aSpiel got an id: at the end of the counter's range it has none and is
// not to be made (the phases check for ids before they begin a round or a bracket).
[[nodiscard]] bool NeueSpielIDVergeben(const TSpiel& aSpiel);

// ---- The round as the controller uses it ----------------------------------------------------

inline int RundeAnzahlSpiele(const TVorrunde& aRunde)
{
    return static_cast<int>(aRunde.SpieleGesamt().size());
}
inline void RundeAddSpiel(TVorrunde& aRunde, std::unique_ptr<TSpiel> aSpiel)
{
    // The controller keeps the open list itself (it appends the match there right after).
    aRunde.AddSpielOhneListe(std::move(aSpiel));
}
inline bool RundeHaeltSpiel(const TVorrunde& aRunde, const TSpiel* aSpiel)
{
    return aRunde.HatSpiel(aSpiel);
}
inline std::vector<TSpiel*>& RundeOffen(TVorrunde& aRunde)
{
    return aRunde.SpieleOffen();
}
inline std::vector<TSpiel*>& RundeAktuell(TVorrunde& aRunde)
{
    return aRunde.SpieleAktuell();
}
inline std::vector<TSpiel*>& RundeBeendet(TVorrunde& aRunde)
{
    return aRunde.SpieleBeendet();
}
inline void RundeSetTeams(TVorrunde& aRunde, TTeam* aTeam1, TTeam* aTeam2, bool aVollstaendig)
{
    aRunde.SetTeams(aTeam1, aTeam2, aVollstaendig);
}
// The finished-match grid and the panel layout of the round's tab after a match moved.
inline void RundeAnsichtAktualisieren(TVorrunde& aRunde)
{
    aRunde.UpdateTabelleBeendeteSpiele();
    if (IVorrundenAnsichtPort* ansicht = aRunde.Ansicht())
        ansicht->ScrollBoxSpieleResize();
}

// A finished Monster-DYP match: every player's own team counts the game and, with a result,
// takes the result of its side.
void MonsterDYPSpielerBuchen(const TSpiel& aSpiel);

} // namespace turniercontroller_intern
