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
    if (workerLaeuft)
        bus->Post(QString(WorkerTaskDatenbank), NachrichtDatenbankAktion,
                  QVariant::fromValue(TDatenbankAktion(&aTurnier, AKTION_TURNIER_AKTUALISIEREN, -1)));
    return aTurnier.Liveturnier();
}

QString SchalteDatenbankOffline(TDaten& aDaten, bool aVerbindungOffen)
{
    aDaten.SetDatenbankOffline(!aDaten.DatenbankOffline());
    return DatenbankStatusText(aDaten.DatenbankOffline(), aVerbindungOffen);
}

QString DatenbankStatusText(bool aOffline, bool aVerbindungOffen)
{
    if (aOffline)
        return QStringLiteral("Datenbankstatus: OFFLINE");
    return aVerbindungOffen ? QStringLiteral("Datenbankstatus: ONLINE") : QStringLiteral("Datenbankstatus: GETRENNT");
}
