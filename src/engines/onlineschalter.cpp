/*
 * Turns the two menu switches into tournament flags, messages to the database worker and a state
 * for the label; the live ticker can only be switched on here, while the offline switch toggles
 * with each call.
 */
#include "engines/onlineschalter.h"

#include <QVariant>

#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tturnier.h"

bool SchalteLivetickerEin(const TDaten& aDaten, TTurnier& aTurnier)
{
    if (aTurnier.Liveturnier())
        return true;
    IWorkerBus* bus = WorkerBus();
    const bool workerLaeuft = bus && bus->IstGestartet(QString(WorkerTaskDatenbank));
    if (aDaten.DBServerOnline()) {
        aTurnier.SetLiveturnier(true);
        aTurnier.SetOeffentlich(true);
        if (workerLaeuft)
            bus->Post(QString(WorkerTaskDatenbank), NachrichtLiveTickerAktiv, true);
    }
    // Posted after the flags are set and after message 23. The action carries the tournament's
    // address, not a copy of it.
    if (workerLaeuft)
        bus->Post(QString(WorkerTaskDatenbank), NachrichtDatenbankAktion,
                  QVariant::fromValue(TDatenbankAktion(&aTurnier, AKTION_TURNIER_AKTUALISIEREN, -1)));
    return aTurnier.Liveturnier();
}

TDatenbankStatus SchalteDatenbankOffline(TDaten& aDaten, bool aVerbindungOffen)
{
    // Flipped first, so the tests below see the new state. Going online, the host is asked only
    // when no connection is open.
    aDaten.SetDatenbankOffline(!aDaten.DatenbankOffline());
    if (aDaten.DatenbankOffline())
        return TDatenbankStatus::Offline;
    // The worker opens its connection again with the next action: a reachable server is online.
    return aVerbindungOffen || aDaten.DBServerOnline() ? TDatenbankStatus::Verbunden : TDatenbankStatus::Getrennt;
}
