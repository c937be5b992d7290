#include "engines/uploadwert.h"

#include <QVariantList>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/exportauftrag.h"
#include "model/ports/iworkerbus.h"
#include "model/tteam.h"

QVariantMap UploadDisziplinWert(const TDisziplin& aDisziplin)
{
    QVariantMap wert;
    wert.insert(QStringLiteral("DisziplinID"), aDisziplin.ID());
    wert.insert(QStringLiteral("Bezeichnung"), aDisziplin.Bezeichnung());
    wert.insert(QStringLiteral("BezeichnungLang"), aDisziplin.BezeichnungLang());
    wert.insert(QStringLiteral("OnlineDisziplinID"), aDisziplin.OnlineDisziplinID());
    wert.insert(QStringLiteral("VorrundeBeendet"), aDisziplin.VorrundeBeendet());
    wert.insert(QStringLiteral("ErgebnisseVorrunde"), aDisziplin.ErgebnisseVorrunde());
    wert.insert(QStringLiteral("ErgebnisseProfiKO"), aDisziplin.ErgebnisseProfiKO());
    wert.insert(QStringLiteral("ErgebnisseAmateurKO"), aDisziplin.ErgebnisseAmateurKO());
    wert.insert(QStringLiteral("ErgebnisseRookieKO"), aDisziplin.ErgebnisseRookieKO());
    wert.insert(QStringLiteral("TeamIDsGeladen"), aDisziplin.TeamIDsGeladen());
    QVariantList teams;
    for (const TTeam* team : aDisziplin.Teams()) {
        if (!team)
            continue;
        QVariantMap t;
        t.insert(QStringLiteral("TeamID"), team->TeamID());
        t.insert(QStringLiteral("Name"), team->GetTeamnameForXML(true));
        t.insert(QStringLiteral("OnlineTeamID"), team->OnlineTeamID());
        teams.append(t);
    }
    wert.insert(QStringLiteral("Teams"), teams);
    QVariantList runden;
    for (int id : {TKORunde::Profi, TKORunde::Amateur, TKORunde::Rookie}) {
        QVariantMap r;
        if (const TKORunde* runde = aDisziplin.KORunde(id)) {
            r.insert(QStringLiteral("Rundenanzahl"), runde->Rundenanzahl());
            r.insert(QStringLiteral("StartPlatzierung"), runde->StartPlatzierung());
        }
        runden.append(r);
    }
    wert.insert(QStringLiteral("KORunden"), runden);
    return wert;
}

void PosteDisziplinUpload(const TDisziplin& aDisziplin)
{
    IWorkerBus* bus = WorkerBus();
    if (!bus || !bus->IstGestartet(WorkerTaskUpload))
        return;
    TExportAuftrag auftrag;
    auftrag.DisziplinID = aDisziplin.ID();
    auftrag.Bezeichnung = aDisziplin.Bezeichnung();
    auftrag.BezeichnungLang = aDisziplin.BezeichnungLang();
    auftrag.Upload = UploadDisziplinWert(aDisziplin);
    bus->Post(WorkerTaskUpload, NachrichtDisziplinUpload, QVariant::fromValue(auftrag));
}
