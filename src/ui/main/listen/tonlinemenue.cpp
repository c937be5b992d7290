/*
 * Connects two checkable menu items to the live ticker and to the database's offline switch. A
 * click toggles the check mark before the handler runs, so the handlers set the mark again from
 * the state actually reached.
 */
#include "ui/main/listen/tonlinemenue.h"

#include <QAction>

#include "engines/onlineschalter.h"
#include "model/tdaten.h"
#include "model/tturnier.h"

TOnlineMenue::TOnlineMenue(QAction* aLiveticker, QAction* aDatenbankOffline, QObject* aParent)
    : QObject(aParent), FLiveticker(aLiveticker), FDatenbankOffline(aDatenbankOffline)
{
    // Either action may be null; its item is then left out and the handlers skip the mark.
    for (QAction* eintrag : {aLiveticker, aDatenbankOffline}) {
        if (eintrag)
            eintrag->setCheckable(true);
    }
    if (aLiveticker)
        connect(aLiveticker, &QAction::triggered, this, &TOnlineMenue::MenuItemLivetickerClick);
    if (aDatenbankOffline)
        connect(aDatenbankOffline, &QAction::triggered, this, &TOnlineMenue::MenuItemDatenbankOfflineClick);
}

void TOnlineMenue::MenuItemLivetickerClick()
{
    TDaten* daten = Daten();
    if (!daten || !daten->Turnier())
        return;
    // The test's outcome is not looked at here; SchalteLivetickerEin reports whether the
    // tournament is live.
    if (!daten->DBServerOnline() && FVerbindungTesten)
        FVerbindungTesten();
    // The test's window serves events while it waits: the tournament is read after it.
    daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return;
    const bool live = SchalteLivetickerEin(*daten, *turnier);
    // The QPointer is null if the action was destroyed, which could happen while the test's window
    // served events.
    if (FLiveticker) {
        const QSignalBlocker sperre(FLiveticker);
        FLiveticker->setChecked(live);
        FLiveticker->setEnabled(false);
    }
}

void TOnlineMenue::MenuItemDatenbankOfflineClick()
{
    TDaten* daten = Daten();
    if (!daten || !daten->MultiuserServer()) {
        // A click toggles the check mark; on a client it must not change.
        if (FDatenbankOffline) {
            const QSignalBlocker sperre(FDatenbankOffline);
            FDatenbankOffline->setChecked(daten && daten->DatenbankOffline());
        }
        return;
    }
    // Without a callback the connection counts as closed.
    const TDatenbankStatus status = SchalteDatenbankOffline(*daten, FVerbindungOffen && FVerbindungOffen());
    if (FDatenbankOffline) {
        const QSignalBlocker sperre(FDatenbankOffline);
        // Read back after the switch, so the mark follows the data and not the click.
        FDatenbankOffline->setChecked(daten->DatenbankOffline());
    }
    emit DatenbankStatus(status);
}

#include "moc_tonlinemenue.cpp"
