// The data hub's share of the information screens: the column widths of their match rows,
// fitted to the longest texts of the matches they show.

#include "model/tdaten.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/ports/ispielpanelport.h"
#include "model/ports/iuebersichtport.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/tturnier.h"

namespace {

// Room a label needs beyond its text.
constexpr int kTextRand = 6;

// Calls aAufruf for every panel that the running and then the waiting matches have on screen
// aMonitor; matches without a panel there are skipped.
template <class F>
void FuerAllePanelsAuf(const TTurnier& aTurnier, int aMonitor, F&& aAufruf)
{
    for (const std::vector<TSpiel*>* liste : {&aTurnier.SpieleAktuell(), &aTurnier.SpieleOffen()}) {
        for (const TSpiel* spiel : *liste) {
            if (!spiel)
                continue;
            if (ISpielPanelPort* panel = spiel->SpielPanelInfo(aMonitor))
                aAufruf(*panel);
        }
    }
}

IUebersichtPort* Bildschirm(int aMonitor)
{
    const std::vector<IUebersichtPort*>& bildschirme = Uebersichten();
    if (aMonitor < 0 || static_cast<std::size_t>(aMonitor) >= bildschirme.size())
        return nullptr;
    return bildschirme[static_cast<std::size_t>(aMonitor)];
}

} // namespace

void TDaten::BerechneLabelBreitenInfo(int aMonitor)
{
    IUebersichtPort* bildschirm = Bildschirm(aMonitor);
    if (!bildschirm)
        return;
    // Discipline, round, team 1, "vs", team 2, duration.
    std::vector<int> breiten{60, 40, 210, 0, 210, 100};
    if (const TTurnier* turnier = Turnier()) {
        FuerAllePanelsAuf(*turnier, aMonitor, [&breiten](const ISpielPanelPort& panel) {
            const std::array<int, 6> texte = panel.GetTextWidthsInfo();
            for (std::size_t i = 0; i < texte.size(); ++i)
                breiten[i] = std::max(breiten[i], texte[i] + kTextRand);
        });
    }
    bildschirm->MonitorEinstellungen().SetLblBreitenInfo(std::move(breiten));
}

void TDaten::UpdateZwischenergebnisInfo()
{
    const TTurnier* turnier = Turnier();
    if (!turnier)
        return;
    const int anzahl = static_cast<int>(Uebersichten().size());
    for (int monitor = 0; monitor < anzahl; ++monitor) {
        IUebersichtPort* bildschirm = Bildschirm(monitor);
        if (!bildschirm)
            continue;
        BerechneLabelBreitenInfo(monitor);
        // Each row uses its own screen's settings and stores its fitted team width there.
        FuerAllePanelsAuf(*turnier, monitor,
                          [](ISpielPanelPort& panel) { panel.UpdateSpielPanelBreiteInfo(nullptr); });
        bildschirm->SetLblTeamHeadlineBreite(bildschirm->MonitorEinstellungen().LblTeamInfoBreite());
    }
}
