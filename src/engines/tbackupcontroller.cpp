#include "engines/tbackupcontroller.h"

#include <QDateTime>
#include <QVariant>

#include <array>
#include <limits>
#include <memory>

#include "engines/tdisziplin.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"

namespace {

const QString ModulTbackupcontroller = QStringLiteral("TBackupController");

std::unique_ptr<TBackupController> GInstanz;
int GReferenzzaehler = 0;

void LogReferenzzaehler()
{
    TNxLogger* logger = getDefaultLogger();
    if (logger && logger->isDebug())
        logger->debug(ModulTbackupcontroller, QStringLiteral("BackupController Referenzzähler: %1").arg(GReferenzzaehler), NXLCAT_NONE);
}

void LogTrace(const QString& aText)
{
    TNxLogger* logger = getDefaultLogger();
    if (logger && logger->isTrace())
        logger->trace(ModulTbackupcontroller, aText, NXLCAT_NONE);
}

// Which live services an action reaches besides the database and the multi-user link.
enum class TLive : quint8 {
    Keine,
    // Streaming worker whenever it runs (re-calls, table swaps).
    Streaming,
    // Streaming and app worker, only for a called match with both players known.
    Aufruf,
};

struct TRoute {
    bool Routine = false;
    bool Datenbank = false;
    TLive Live = TLive::Keine;
};

constexpr int ErsteAktion = AKTION_TURNIER_ERSTELLEN;
constexpr int LetzteAktion = AKTION_DISZIPLIN_AUSBLENDEN;

// The receivers of actions 100 to 144. The journal and the broadcast follow the status line's
// own route (TStatuszeile::AusAktion). 100, 129 and 131 have no routine: their creators post
// them to the database worker themselves.
constexpr std::array<TRoute, LetzteAktion - ErsteAktion + 1> Routen = [] {
    std::array<TRoute, LetzteAktion - ErsteAktion + 1> r{};
    for (int a = ErsteAktion; a <= LetzteAktion; ++a)
        r[a - ErsteAktion] = {true, true, TLive::Keine};
    for (int a : {AKTION_TURNIER_ERSTELLEN, AKTION_TURNIER_AKTUALISIEREN, AKTION_TURNIER_WIEDERHERSTELLEN})
        r[a - ErsteAktion] = {};
    for (int a : {AKTION_TEAM_ABGEREIST, AKTION_TEAM_ZURUECK, AKTION_FREILOSTEAM_ERSTELLT, AKTION_WIEDERAUFRUF,
                  AKTION_WIEDERAUFRUF_BEENDEN, AKTION_WIEDERAUFRUF_ZURUECKSETZEN})
        r[a - ErsteAktion].Datenbank = false;
    r[AKTION_SPIEL_AUFRUFEN - ErsteAktion].Live = TLive::Aufruf;
    r[AKTION_TISCHE_TAUSCHEN - ErsteAktion].Live = TLive::Streaming;
    r[AKTION_WIEDERAUFRUF - ErsteAktion].Live = TLive::Streaming;
    return r;
}();

// A call reaches the live services only when the match is called and both first players are
// known (no bye, no unset team).
bool AufrufFuerLivedienste(const TDatenbankAktion& aAktion)
{
    return aAktion.Bool_Param().value(0, false) && !aAktion.String_Param().value(0).isEmpty()
        && !aAktion.String_Param().value(2).isEmpty();
}

struct TRolle {
    // The data owner: runs alone or is the multi-user server.
    bool Datenbesitzer = true;
    bool MitDatenbank = false;
    bool Multiuser = false;
};

TRolle AktuelleRolle()
{
    const TDaten* daten = Daten();
    if (!daten)
        return {};
    return {daten->MultiuserServer(), daten->MitDatenbank(), daten->Einstellungen().Multiuser()};
}

// The team a registration names in the tournament loaded now, when that is the tournament with
// the load number aLadenummer (0: the one loaded now).
TTeam* RegistrierungsteamTbackupcontroller(const TDatenbankAktion& aAktion, quint64 aLadenummer)
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier || (aLadenummer != 0 && turnier->Ladenummer() != aLadenummer))
        return nullptr;
    const qint64 id = aAktion.SourceID();
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return nullptr;
    return turnier->GetTeamByID(static_cast<int>(id), aAktion.TeamDisziplinID());
}

// A team's registration handed to the running database worker: the team is the worker's to
// register until the answer brings its central id or the worker sets the registration aside.
// Team competitions never reach the central database: theirs stays with the sync.
void AnmeldungBeimWorkerMerken(const TDatenbankAktion& aAktion)
{
    TTeam* team = RegistrierungsteamTbackupcontroller(aAktion, 0);
    if (!team)
        return;
    const TDisziplin* disziplin = Daten()->Turnier()->Disziplin(team->DisziplinID());
    if (disziplin && disziplin->TeamWettbewerb())
        return;
    team->SetAnmeldungBeimWorker(true);
}

} // namespace

TBackupController::TBackupController()
    : FBesitzer(QThread::currentThread())
{
}

TBackupController::~TBackupController() = default;

TBackupController* TBackupController::Create()
{
    if (!GInstanz) {
        LogTrace(QStringLiteral("Funktion NewInstance wird gestartet"));
        GInstanz.reset(new TBackupController());
    }
    Q_ASSERT(QThread::currentThread() == GInstanz->FBesitzer);
    ++GReferenzzaehler;
    LogReferenzzaehler();
    return GInstanz.get();
}

void TBackupController::Free()
{
    Q_ASSERT(QThread::currentThread() == FBesitzer);
    if (GReferenzzaehler <= 0)
        return;
    --GReferenzzaehler;
    LogReferenzzaehler();
    if (GReferenzzaehler == 0)
        GInstanz.reset(); // destroys this instance: nothing may follow
}

int TBackupController::Referenzzaehler()
{
    return GReferenzzaehler;
}

void TBackupController::AktionAusfuehren(const TDatenbankAktion& aAktion)
{
    Q_ASSERT(QThread::currentThread() == FBesitzer);
    LogTrace(QStringLiteral("AktionAusfuehren gestartet."));

    const int nr = aAktion.Aktion();
    IWorkerBus* bus = WorkerBus();
    if (bus && nr >= ErsteAktion && nr <= LetzteAktion && Routen[nr - ErsteAktion].Routine) {
        const TRoute& route = Routen[nr - ErsteAktion];
        const TRolle rolle = AktuelleRolle();
        const auto zeile = TStatuszeile::AusAktion(aAktion);

        // Each receiver gets its own copy: the database worker writes ids and the stored flag
        // into its copy while the live services read theirs.
        if (route.Datenbank && rolle.Datenbesitzer && rolle.MitDatenbank) {
            bus->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion, QVariant::fromValue(aAktion));
            if (nr == AKTION_TEAM_ANMELDEN && bus->IstGestartet(WorkerTaskDatenbank))
                AnmeldungBeimWorkerMerken(aAktion);
        }

        if (zeile && WirdJournalisiert(zeile->Weg))
            bus->Post(WorkerTaskStatus, NachrichtStatuszeile, zeile->Zeile.AsString());

        if (rolle.Datenbesitzer && route.Live != TLive::Keine) {
            const bool aufruf = route.Live == TLive::Aufruf;
            if ((!aufruf || AufrufFuerLivedienste(aAktion)) && bus->IstGestartet(WorkerTaskKozoom))
                bus->Post(WorkerTaskKozoom, NachrichtKozoomAktion, QVariant::fromValue(aAktion));
            if (aufruf && AufrufFuerLivedienste(aAktion) && bus->IstGestartet(WorkerTaskTamberin))
                bus->Post(WorkerTaskTamberin, NachrichtTamberinAktion, QVariant::fromValue(aAktion));
        }

        if (zeile && WirdRundgerufen(zeile->Weg) && rolle.Multiuser && rolle.Datenbesitzer)
            bus->Post(WorkerTaskMultiuser, NachrichtRemoteAktionAnClients,
                      zeile->Rundrufzeile.MitZeit(JetztLokal()));
    }

    LogTrace(QStringLiteral("AktionAusfuehren beendet."));
}

void AnmeldungVomWorkerZurueck(const TDatenbankAktion& aAktion)
{
    if (aAktion.Aktion() != AKTION_TEAM_ANMELDEN)
        return;
    if (TTeam* team = RegistrierungsteamTbackupcontroller(aAktion, aAktion.Ladenummer()))
        team->SetAnmeldungBeimWorker(false);
}

TBackupController* GBackupController()
{
    return GInstanz.get();
}
