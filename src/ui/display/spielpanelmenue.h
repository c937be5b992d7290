#pragma once

// The decisions of a match panel's context menu, free of widgets: which items it shows and
// ticks for the bound match, the role of this instance and the team that was right-clicked,
// and the sub-items of the change of table and of the preferred table.

#include <QString>

#include <memory>
#include <vector>

class TDisziplin;
class TSpiel;
class TTeam;
class TTisch;

namespace spielpanelmenue {

// What the items depend on.
struct TMenueZustand {
    bool Datenbesitzer = true;
    bool Gestartet = false;
    bool Beendet = false;
    // The menu was opened on a team's name (the team items act on that team).
    bool AufTeam = false;
    bool TeamGesperrt = false;
    bool TeamMarkiert = false;
    bool TeamAbgereist = false;
    // The discipline of the match.
    bool MonsterDYP = false;
    bool VorrundeBeendet = false;
    int RundenSystem = 0;
    int AnzahlTeams = 0;
    // The data hub keeps preferred tables.
    bool BevorzugteTische = false;
};

struct TMenueEintraege {
    bool Aufgerufen = false;
    bool Zurueckstellen = false;
    bool Sperren = false;
    bool Vorziehen = false;
    // The two table items are offered (each still needs sub-items to show).
    bool TischAendern = false;
    bool BevorzugterTisch = false;
    bool TeamSperren = false;
    bool TeamSperrenHaken = false;
    bool TeamMarkieren = false;
    bool TeamMarkierenHaken = false;
    bool TeamAbgereist = false;
    bool TeamAbgereistHaken = false;
};

[[nodiscard]] TMenueEintraege MenueEintraege(const TMenueZustand& aZustand);
// The departed item: never in a Monster-DYP discipline before its preliminary round ends;
// otherwise outside the Swiss system, after the preliminary round or from 16 teams on.
[[nodiscard]] bool AbgereistAnbieten(bool aMonsterDYP, bool aVorrundeBeendet, int aRundenSystem, int aAnzahlTeams);
// The state of aSpiel, its discipline (may be nullptr) and aTeam (nullptr: not on a team).
[[nodiscard]] TMenueZustand MenueZustand(const TSpiel& aSpiel, const TDisziplin* aDisziplin, const TTeam* aTeam,
                                         bool aDatenbesitzer, bool aBevorzugteTische);

// One sub-item: its caption, the table it names and whether it is ticked.
struct TTischEintrag {
    QString Text;
    int TischID = -1;
    bool Haken = false;
};

// The change of table: every table in list order assigned to the match's discipline and round
// kind, unlocked and not the match's own; an occupied one offers a swap with its match.
[[nodiscard]] std::vector<TTischEintrag> TischAendernEintraege(const TSpiel& aSpiel,
                                                               const std::vector<std::unique_ptr<TTisch>>& aTische);
// The preferred tables assigned to the match's discipline and round kind; the match's own
// preferred table ticked.
[[nodiscard]] std::vector<TTischEintrag> BevorzugterTischEintraege(const TSpiel& aSpiel,
                                                                   const std::vector<TTisch*>& aBevorzugte);

} // namespace spielpanelmenue
