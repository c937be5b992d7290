#include "net/tworkerverbund.h"

#include "db/tdatenbankworkerbus.h"
#include "engines/tbackupcontroller.h"
#include "model/tdaten.h"
#include "net/tergebnisupload.h"
#include "net/tkozoomworkerv2.h"
#include "net/ttamberinappworker.h"
#include "model/teinstellungen.h"
#include "net/tmultiuserclient.h"
#include "net/tmultiuserserver.h"
#include "net/tworkerbus.h"

TWorkerVerbund::TWorkerVerbund()
    : FDatenbankBus(std::make_unique<TDatenbankWorkerBus>()), FBus(std::make_unique<TWorkerBus>())
{
    FBus->SetTaskBus(QString(WorkerTaskDatenbank), FDatenbankBus.get());
    TWorkerBus* bus = FBus.get();
    const QString datenbank(WorkerTaskDatenbank);
    QObject::connect(FDatenbankBus.get(), &TDatenbankWorkerBus::Datenbankstatus, bus,
                     [bus, datenbank](TDatenbankStatus aStatus, const QString& aText) {
                         bus->Zustellen(datenbank, AntwortDatenbankstatus, aText, aStatus);
                     });
    QObject::connect(FDatenbankBus.get(), &TDatenbankWorkerBus::AktionUnzustellbar, bus,
                     [bus](const TDatenbankAktion& aAktion, const QString& aGrund) {
                         bus->ZustellenUnzustellbar(aAktion.Beschreibung(), aGrund);
                     });
    // A team's registration set aside is no longer the worker's: the pre-registration sync
    // registers the team again.
    QObject::connect(FDatenbankBus.get(), &TDatenbankWorkerBus::AktionUnzustellbar, bus,
                     [](const TDatenbankAktion& aAktion, const QString&) { AnmeldungVomWorkerZurueck(aAktion); });
    // The online workers: the result upload hands the site's ids back to this thread.
    FBus->SetFabrik(TWorkerArt::ErgebnisUpload, [bus](const TWorkerStart&) {
        auto upload = std::make_unique<TErgebnisUpload>();
        QObject::connect(upload.get(), &TErgebnisUpload::OnlineIDsGelesen, bus, &UebernimmOnlineIDs,
                         Qt::QueuedConnection);
        return upload;
    });
    FBus->SetFabrik(TWorkerArt::KozoomWorkerV2,
                    [](const TWorkerStart& aStart) { return std::make_unique<TKozoomWorkerV2>(aStart.Parameter); });
    FBus->SetFabrik(TWorkerArt::TamberinAppWorker,
                    [](const TWorkerStart& aStart) { return std::make_unique<TTamberinAppWorker>(aStart.Parameter); });
    // The multi-user server replays its clients' lines on this (the user-interface) thread.
    FBus->SetFabrik(TWorkerArt::MultiuserServer, MultiuserServerFabrik(FBus.get()));
    // The multi-user client rebuilds, replays and builds knock-out rounds on this thread too.
    FBus->SetFabrik(TWorkerArt::MultiuserClient, MultiuserClientFabrik(FBus.get()));
    SetWorkerBus(FBus.get());
}

TWorkerVerbund::~TWorkerVerbund()
{
    FBus->StoppeAlle(TDaten::WorkerStoppWartezeitMs);
    if (WorkerBus() == FBus.get())
        SetWorkerBus(nullptr);
    FBus.reset();
}

void TWorkerVerbund::StarteProgrammWorker(TDaten& aDaten)
{
    aDaten.StarteBackgroundWorker();
    aDaten.StarteStatusWorker();
    // The result upload works for the instance that owns the data.
    if (aDaten.MultiuserServer())
        aDaten.StarteUploadThread();
    if (aDaten.MitDatenbank() && aDaten.MultiuserServer())
        aDaten.StarteDatenbankWorker();
    if (aDaten.Einstellungen().Multiuser() && aDaten.MultiuserServer())
        aDaten.StarteMultiuserServer();
}

std::unique_ptr<TWorkerVerbund> StarteWorkerTasks(TDaten& aDaten)
{
    auto verbund = std::make_unique<TWorkerVerbund>();
    verbund->StarteProgrammWorker(aDaten);
    return verbund;
}
