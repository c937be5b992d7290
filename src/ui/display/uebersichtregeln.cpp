/*
 * Pure arithmetic behind the overview: colours by age, stacking, tooltip placement, scrolling,
 * re-call timing and grid sizes. The functions keep no state and touch no widget; callers pass in
 * positions, sizes and the current time and apply the result themselves.
 */
#include "ui/display/uebersichtregeln.h"

#include <algorithm>

namespace uebersichtregeln {

// An invalid time or a call lying in the future counts as 0 seconds.
qint64 SekundenSeitAufruf(const QDateTime& aAufruf, const QDateTime& aJetzt)
{
    if (!aAufruf.isValid() || !aJetzt.isValid())
        return 0;
    return std::max<qint64>(0, aAufruf.secsTo(aJetzt));
}

std::optional<TAufrufFarben> AufrufFarben(qint64 aSekunden, bool aHulkModus)
{
    if (aSekunden >= FadeSekunden)
        return std::nullopt;
    // One step darker per second: after 100 seconds d is 155, giving 0x9B9B, or 0x6900 in Hulk
    // mode.
    const int d = 255 - static_cast<int>(std::max<qint64>(0, aSekunden));
    TAufrufFarben farben;
    if (aHulkModus)
        farben.Farbe = std::max(0, d - 50) << 8;
    else
        farben.Farbe = (d << 8) | d;
    // Both limits lie where the channel value is 127; darker than that, the text turns white.
    farben.Schriftfarbe = aSekunden > (aHulkModus ? 78 : 128) ? Weiss : Schwarz;
    return farben;
}

// Returns one entry more than aHoehen, the last being the total height. Hidden items get a top but
// take no space: heights 10, 20, 30 with the second hidden give 0, 10, 10, 40. A missing flag
// counts as visible.
std::vector<int> Stapeln(const std::vector<int>& aHoehen, const std::vector<bool>& aSichtbar)
{
    std::vector<int> tops;
    tops.reserve(aHoehen.size() + 1);
    int top = 0;
    for (std::size_t i = 0; i < aHoehen.size(); ++i) {
        tops.push_back(top);
        if (i >= aSichtbar.size() || aSichtbar[i])
            top += aHoehen[i];
    }
    tops.push_back(top);
    return tops;
}

QPoint TooltipPosition(const std::optional<QPoint>& aPunkt, const QSize& aPanel, const QSize& aClient,
                       const QRect& aHaupt)
{
    if (!aPunkt) {
        return {aHaupt.left() + qRound(aHaupt.width() / 2.0 - aPanel.width() / 2.0),
                aHaupt.top() + qRound(aHaupt.height() / 2.0 - aPanel.height() / 2.0)};
    }
    QPoint p = *aPunkt + QPoint(10, 20);
    if (p.y() + aPanel.height() > aClient.height())
        p.setY(p.y() - aPanel.height() - 20);
    // Flipped left, the panel ends 10 pixels before the point, mirroring the offset on the right.
    const int links = p.x() + aPanel.width() >= aClient.width() ? p.x() - aPanel.width() - 20 : p.x();
    return {links, p.y()};
}

int ScrollBoxRad(int aPosition, int aDelta)
{
    if (aDelta == 0)
        return aPosition;
    return aDelta < 0 ? aPosition + RadSchritt : aPosition - RadSchritt;
}

int ScrollBoxSeitentaste(int aPosition, int aHoehe, bool aTaste1)
{
    // One wheel step less than a page, so that a strip of the old view stays visible.
    const int schritt = aHoehe - RadSchritt;
    return aTaste1 ? aPosition + schritt : aPosition - schritt;
}

int GridRad(int aTopRow, int aSichtbareZeilen, int aZeilen, int aFesteZeilen, int aDelta)
{
    if (aDelta < 0)
        return aSichtbareZeilen + aTopRow < aZeilen ? aTopRow + 1 : aTopRow;
    if (aDelta > 0)
        return aTopRow > aFesteZeilen ? aTopRow - 1 : aTopRow;
    return aTopRow;
}

int GridSeitentaste(int aTopRow, int aSichtbareZeilen, int aZeilen, int aFesteZeilen, bool aTaste1)
{
    if (aTaste1) {
        // Rows still below the view; with 30 rows, 10 visible and top row 15, only 5 remain and
        // the top becomes 20.
        const int darunter = aZeilen - (aTopRow + aSichtbareZeilen);
        return darunter > 0 ? aTopRow + std::min(darunter, aSichtbareZeilen) : aTopRow;
    }
    return aTopRow > aFesteZeilen ? aTopRow - std::min(aTopRow - aFesteZeilen, aSichtbareZeilen) : aTopRow;
}

int WiederaufrufHoehe(int aZeilen)
{
    return WiederaufrufPanelHoehe + WiederaufrufZeile * (std::max(1, aZeilen) - 1);
}

bool NaechsterWiederaufrufFaellig(int aTag, bool aKnopfAktiv, const QDateTime& aLetzter, const QDateTime& aJetzt)
{
    if (aTag < 2 || aTag > 6 || aKnopfAktiv || !aLetzter.isValid())
        return false;
    // Reaching the interval exactly already counts as due.
    return aLetzter.msecsTo(aJetzt) >= qint64{WiederaufrufAbstand} * 1000;
}

int GridTeamspalte(int aBreite)
{
    // Integer division rounding towards minus infinity, as the narrow grid needs it.
    const int rest = aBreite - 466;
    // A width of 465 gives -1, where plain division would give 0.
    return rest >= 0 ? rest / 2 : -((-rest + 1) / 2);
}

std::vector<int> GridSpalten(int aBreite)
{
    const int w = std::max(0, GridTeamspalte(aBreite));
    return {50, 50, w, 20, w, 100, 80, 80, 80};
}

int HeadlineTeambreite(int aBreite)
{
    return std::max(0, (aBreite - 32) / 2);
}

int GridHoehe(int aSheet, int aPanels, int aHeadline)
{
    return std::max(GridMindesthoehe, aSheet - aPanels - aHeadline - 1);
}

int RundenRad(int aPosition, int aSchritt, int aRange, int aSichtbar, int aDelta)
{
    if (aDelta > 0)
        return std::max(0, aPosition - aSchritt);
    // The outer maximum keeps the position at 0 when the content is shorter than the view.
    if (aDelta < 0)
        return std::max(0, std::min(aPosition + aSchritt, aRange - aSichtbar));
    return aPosition;
}

} // namespace uebersichtregeln
