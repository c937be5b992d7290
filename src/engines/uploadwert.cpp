/*
 * Turns a discipline and the round of a knock-out match into plain variant maps, and reads such a
 * round back to name it in a chosen language. The discipline's map is packed into an export job
 * and posted to the upload worker. A round travels as numbers and flags, with a finished text just
 * for a double knock-out, so the language is chosen at the reading end. Writer and reader agree
 * through the map keys alone, and the presence of a key carries meaning too, so a renamed or
 * additional key has to be matched on both sides.
 */
#include "engines/uploadwert.h"

#include <QVariantList>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "model/exportauftrag.h"
#include "model/ports/iworkerbus.h"
#include "model/tspiel.h"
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
        // Null entries are left out, so the position in this list need not match the position in
        // the discipline's team list.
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
    // A bracket that does not exist still adds an empty map, so the position tells the bracket:
    // with Profi and Rookie alone, the middle entry is empty and Rookie stays third.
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
    // Asked before the job is built, so no copy is made while the worker does not run.
    if (!bus || !bus->IstGestartet(WorkerTaskUpload))
        return;
    TExportAuftrag auftrag;
    auftrag.DisziplinID = aDisziplin.ID();
    auftrag.Bezeichnung = aDisziplin.Bezeichnung();
    auftrag.BezeichnungLang = aDisziplin.BezeichnungLang();
    // The job holds values and no pointer to the discipline, which may change after the post.
    auftrag.Upload = UploadDisziplinWert(aDisziplin);
    bus->Post(WorkerTaskUpload, NachrichtDisziplinUpload, QVariant::fromValue(auftrag));
}

QVariantMap UploadRundeWert(const TSpiel& aSpiel, const TDisziplin* aDisziplin)
{
    QVariantMap wert;
    wert.insert(QStringLiteral("Nummer"), aSpiel.Rundennummer());
    // Without a discipline or bracket the map keeps the round number alone, and the reader falls
    // back to the numbered name.
    const TKORunde* runde = aDisziplin ? aDisziplin->KORunde(aSpiel.KORundenID()) : nullptr;
    if (!runde)
        return wert;
    int ebenen = 0;
    for (int id : {TKORunde::Profi, TKORunde::Amateur, TKORunde::Rookie})
        ebenen += aDisziplin->KORunde(id) ? 1 : 0;
    // The bracket is written only when there are several; its absence reads back as -1, and the
    // name then gets no bracket in front.
    if (ebenen > 1)
        wert.insert(QStringLiteral("Ebene"), aSpiel.KORundenID());
    if (runde->DoppelKO()) {
        wert.insert(QStringLiteral("Name"), runde->RundenBezeichnung(aSpiel.Rundennummer(), aSpiel.Finale()));
        return wert;
    }
    // As the single knock-out names its rounds: in the last one, the match that is not the final
    // is the one for third place.
    const int distanz = runde->Rundenanzahl() - 1 - aSpiel.Rundennummer();
    // With four rounds counted from 0, round 1 gives 4 - 1 - 1 = 2 and the last round, 3, gives 0.
    wert.insert(QStringLiteral("Distanz"), distanz);
    wert.insert(QStringLiteral("Platz3"), distanz <= 0 && !aSpiel.Finale());
    return wert;
}

TUploadRunde LiesUploadRunde(const QVariantMap& aSpiel)
{
    const QVariantMap wert = aSpiel.value(QStringLiteral("Runde")).toMap();
    TUploadRunde runde;
    // A value without its own round number takes the one stored directly in the match map.
    runde.Nummer = wert.value(QStringLiteral("Nummer"), aSpiel.value(QStringLiteral("Rundennummer"))).toInt();
    runde.Name = wert.value(QStringLiteral("Name")).toString();
    // UploadRundeWert writes the distance for a single knock-out alone, so the key itself is the
    // mark. A distance of 0 is the final's round and could not serve as one.
    runde.SingleKO = wert.contains(QStringLiteral("Distanz"));
    runde.Distanz = wert.value(QStringLiteral("Distanz")).toInt();
    runde.Platz3 = wert.value(QStringLiteral("Platz3")).toBool();
    runde.Ebene = wert.value(QStringLiteral("Ebene"), -1).toInt();
    return runde;
}

QString UploadRundenName(const TUploadRunde& aRunde, TSprache aSprache)
{
    // A ready name wins, then the match for third place, then the name by distance. What remains
    // is named by its number, shown from 1: round 2 reads as 3.
    QString name;
    if (!aRunde.Name.isEmpty())
        name = aRunde.Name;
    else if (aRunde.SingleKO && aRunde.Platz3)
        name = TTextKatalog::Text(TTextKatalog::KontextDataModuleTranslation(), QStringLiteral("IDS_23"), aSprache);
    else if (aRunde.SingleKO)
        name = TSingleKO::KurzerRundenname(aRunde.Distanz, static_cast<int>(aSprache));
    else
        name = TTextKatalog::Text(QStringLiteral("FormTurnierOnline"), QStringLiteral("UploadRunde"), aSprache)
                   .arg(aRunde.Nummer + 1);
    // The brackets as the tabs of their plans name them.
    static const char* const ebenen[] = {"TabSheetProfiKO", "TabSheetAmateurKO", "TabSheetNeulingeKO"};
    // The range check keeps -1 and unknown brackets from indexing the three names.
    if (aRunde.Ebene >= 0 && aRunde.Ebene < 3)
        name = TTextKatalog::Text(QStringLiteral("FrmDisziplin"), QString::fromLatin1(ebenen[aRunde.Ebene]), aSprache)
               + QLatin1Char(' ') + name;
    return name;
}
