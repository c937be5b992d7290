#include "db/tdatenbankworkerbus.h"

#include <QFileInfo>
#include <QMetaObject>

#include <limits>

#include "db/datenbanklogger.h"
#include "db/tworkeranmeldungen.h"
#include "engines/tdisziplin.h"
#include "model/idatenbank64.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tzugangsdaten.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTdatenbankworkerbus = QStringLiteral("TDatenbankWorkerBus");

bool IstDatenbankTask(const QString& aTask)
{
    return aTask == WorkerTaskDatenbank;
}

// The live object an action's id belongs to, looked up in the current tournament (the caller
// made sure it is the one the action was made for).
IDatenbank64* Quelle(const TDatenbankAktion& aAktion)
{
    const TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return nullptr;
    const qint64 id = aAktion.SourceID();
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return nullptr;
    switch (aAktion.SourceTyp()) {
    case TDatenbankAktion::SourceTurnier:
        return turnier;
    case TDatenbankAktion::SourceDisziplin:
        return id >= 0 && id < TTurnier::AnzahlDisziplinen ? turnier->Disziplin(static_cast<int>(id)) : nullptr;
    case TDatenbankAktion::SourceTeam:
        // One id may be used in two disciplines: the team of the action's own.
        return turnier->GetTeamByID(static_cast<int>(id), aAktion.TeamDisziplinID());
    case TDatenbankAktion::SourceTisch:
        return daten->GetTischByID(static_cast<int>(id));
    default:
        return nullptr;
    }
}

// The current tournament's database id (-1 when it has none): the worker runs actions made
// before the id existed with it.
qint64 AktuelleTurnierID()
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    return turnier ? turnier->ID() : -1;
}

// The current tournament's load number (0 without one): an action posted now is made for it.
quint64 AktuelleLadenummer()
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    return turnier ? turnier->Ladenummer() : 0;
}

// Queues aAufgabe on the worker's thread, after the tournament loaded now (its load number and
// its current id); then the worker tells which team registrations it carries, the posts up to
// aAngekommen taken.
template <class F>
void MitTurnierID(TDatenbankWorker* aWorker, F aAufgabe, quint64 aAngekommen = 0)
{
    const qint64 turnierID = AktuelleTurnierID();
    const quint64 ladenummer = AktuelleLadenummer();
    // A pre-registration opened again before its creation answered runs under that creation's id.
    const TDaten* daten = Daten();
    const quint64 wurzel = daten ? daten->VoranmeldungsWurzel(ladenummer) : ladenummer;
    QMetaObject::invokeMethod(
        aWorker,
        [aWorker, ladenummer, wurzel, turnierID, aAufgabe, aAngekommen] {
            if (wurzel != ladenummer)
                aWorker->SetzeFortsetzung(ladenummer, wurzel);
            aWorker->SetzeTurnier(ladenummer, turnierID);
            aAufgabe();
            aWorker->AnmeldungenMelden(aAngekommen);
        },
        Qt::QueuedConnection);
}

// Team competitions are not sent to the central database.
bool IstTeamwettbewerb(const TDatenbankAktion& aAktion)
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier || aAktion.DisziplinID() < 0 || aAktion.DisziplinID() >= TTurnier::AnzahlDisziplinen)
        return false;
    const TDisziplin* disziplin = turnier->Disziplin(aAktion.DisziplinID());
    return disziplin && disziplin->TeamWettbewerb();
}

// A team's registration without a player id takes it from the team's players as the
// tournament holds them now (an action rebuilt from a file line may lack them). Filled here,
// where the tournament lives: the worker never touches it.
void SpielerIDsErgaenzen(TDatenbankAktion& aAktion)
{
    TInt64Array& ints = aAktion.Int_Param();
    if (aAktion.Aktion() != AKTION_TEAM_ANMELDEN || ints.size() < 7 || (ints[5] != -1 && ints[6] != -1))
        return;
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier || ints[3] < 0 || ints[3] >= TTurnier::AnzahlDisziplinen || ints[1] < std::numeric_limits<int>::min()
        || ints[1] > std::numeric_limits<int>::max())
        return;
    const TDisziplin* disziplin = turnier->Disziplin(static_cast<int>(ints[3]));
    const TTeam* team = disziplin ? disziplin->GetTeamByID(static_cast<int>(ints[1])) : nullptr;
    if (!team)
        return;
    if (ints[5] == -1 && team->Spieler1())
        ints[5] = team->Spieler1()->ID();
    if (ints[6] == -1 && team->Spieler2())
        ints[6] = team->Spieler2()->ID();
}

// The central id a pre-registration's creation brought goes to the pre-registration that posted
// it, found by the creation's load number (and the openings that continue it), wherever its file
// is now: into that file, into the start screen's list entry read from it, and into the
// tournament loaded now when that is the same pre-registration opened again or a tournament made
// from it. A file that names an id already is left as it is: it is no longer the file of that
// pre-registration alone.
// The central id aID into the pre-registration file aDatei and the start screen's entry read from
// it, and the lines an earlier end set aside for it without an id leave the program's dead-letter
// file (the worker aWorker keeps that file). A folder that still carries an earlier creation of
// it keeps its record: the tournament there takes this id when it is loaded, instead of sending
// that creation.
void IDInVoranmeldungsdatei(TDaten& aDaten, TDatenbankWorker* aWorker, const QString& aDatei, qint64 aID)
{
    if (const auto geschrieben = TDaten::SchreibeVoranmeldungsID(aDatei, aID); !geschrieben) {
        DatenbankLogger()->error(kModulTdatenbankworkerbus,
                                 QStringLiteral("Zentrale ID %1 nicht in %2 geschrieben: %3").arg(aID).arg(aDatei, geschrieben.error()),
                                 NXLCAT_RUNNING);
        return;
    }
    if (aWorker)
        QMetaObject::invokeMethod(
            aWorker, [aWorker, aDatei] { aWorker->VoranmeldungZentralAngekommen(aDatei); }, Qt::QueuedConnection);
    for (const TVoranmeldung& eintrag : aDaten.Voranmeldungen())
        if (eintrag.Turnier && eintrag.Turnier->ID() <= 0
            && QFileInfo(aDaten.VoranmeldungenVerz() + eintrag.Turnier->VoranmeldungDatei()) == QFileInfo(aDatei))
            eintrag.Turnier->SetID(aID);
}

// The pre-registration in aDatei read with its teams; nullptr when the file cannot be read.
std::unique_ptr<TTurnier> VoranmeldungMitTeams(const QString& aDatei)
{
    bool aktuell = false;
    auto voranmeldung = LiesVoranmeldungsdatei(aDatei, true, &aktuell);
    return voranmeldung && aktuell ? std::move(*voranmeldung) : nullptr;
}

// The tournament's own file holds its central id now: until then its folder's pending file kept
// it for a restore after a kill.
void IDGesichertMelden(TDatenbankWorker* aWorker, const TTurnier& aTurnier)
{
    if (!aWorker || aTurnier.ID() <= 0)
        return;
    const quint64 ladenummer = aTurnier.Ladenummer();
    const qint64 id = aTurnier.ID();
    QMetaObject::invokeMethod(
        aWorker, [aWorker, ladenummer, id] { aWorker->TurnierIDGesichert(ladenummer, id); }, Qt::QueuedConnection);
}

void VoranmeldungsIDSchreiben(TDaten& aDaten, TDatenbankWorker* aWorker, const TDatenbankAktion& aAktion)
{
    const qint64 id = aAktion.TurnierID();
    if (!aDaten.VoranmeldungZentralAngelegt(aAktion.Ladenummer(), id))
        return;
    const quint64 wurzel = aDaten.VoranmeldungsWurzel(aAktion.Ladenummer());
    const QString datei = aDaten.VoranmeldungsdateiVon(aAktion.Ladenummer());
    if (datei.isEmpty()) {
        DatenbankLogger()->warn(kModulTdatenbankworkerbus,
                                QStringLiteral("Zentrale ID %1 einer ersetzten Voranmeldung nicht geschrieben: sie hat keine "
                                               "Datei mehr")
                                    .arg(id),
                                NXLCAT_RUNNING);
    } else {
        IDInVoranmeldungsdatei(aDaten, aWorker, datei, id);
    }
    TTurnier* turnier = aDaten.Turnier();
    if (turnier && turnier->Ladenummer() != aAktion.Ladenummer() && turnier->ID() <= 0
        && aDaten.VoranmeldungsWurzel(turnier->Ladenummer()) == wurzel) {
        turnier->SetID(id);
        // A tournament made from it keeps the id in its file at once, as its own creation would.
        if (!turnier->VoranmeldungLaeuft() && !aDaten.XMLDatei().isEmpty()) {
            if (const auto gespeichert = aDaten.SaveAsXML(); !gespeichert) {
                DatenbankLogger()->error(kModulTdatenbankworkerbus, gespeichert.error(), NXLCAT_RUNNING);
            } else {
                IDGesichertMelden(aWorker, *turnier);
                // Its folder's pending file let the creation go when it ran.
                if (!turnier->BackupVerz().isEmpty())
                    aDaten.VoranmeldungsanlageVergessen(turnier->BackupVerz());
            }
        }
    }
}

} // namespace

TDatenbankWorkerBus::TDatenbankWorkerBus(IWorkerBus* aWeitere, QObject* aParent)
    : QObject(aParent), FWeitere(aWeitere), FUmgebung(TDatenbankWorkerUmgebung::Standard())
{
    qRegisterMetaType<TDatenbankStatus>();
}

TDatenbankWorkerBus::~TDatenbankWorkerBus() = default;

void TDatenbankWorkerBus::Post(const QString& aTask, int aMessage, const QVariant& aValue)
{
    if (!IstDatenbankTask(aTask)) {
        if (FWeitere)
            FWeitere->Post(aTask, aMessage, aValue);
        return;
    }
    TDatenbankWorker* worker = Worker();
    if (!worker)
        return;
    switch (aMessage) {
    case NachrichtDatenbankAktion: {
        if (!aValue.canConvert<TDatenbankAktion>())
            return;
        TDatenbankAktion aktion = aValue.value<TDatenbankAktion>();
        if (IstTeamwettbewerb(aktion))
            return;
        SpielerIDsErgaenzen(aktion);
        // The worker's copy names the tournament it was made for: its reply may come back
        // after the director has opened another one.
        aktion.SetLadenummer(AktuelleLadenummer());
        if (aktion.Aktion() < TDatenbankWorker::ErsteSpieleraktion && aktion.Ladenummer() != 0)
            FLadenummern.insert(aktion.Ladenummer());
        // A team's registration is the worker's from now on, also while it waits in its queue.
        quint64 unterwegs = 0;
        if (const auto anmeldung = TDatenbankWorker::AnmeldungVon(aktion); anmeldung && FAnmeldungen)
            unterwegs = FAnmeldungen->Unterwegs(*anmeldung);
        MitTurnierID(worker, [worker, aktion] { worker->OMDatenbankAktion(aktion); }, unterwegs);
        return;
    }
    case NachrichtBackupVerz: {
        const QString verzeichnis = aValue.toString();
        // Before the worker hears of the tournament: the id it runs the folder's actions with.
        if (TDaten* daten = Daten(); daten && daten->Turnier())
            daten->VoranmeldungsanlageBeimLaden(*daten->Turnier());
        const quint64 ladenummer = AktuelleLadenummer();
        MitTurnierID(worker, [worker, verzeichnis, ladenummer] { worker->OMSendBackupVerz(verzeichnis, ladenummer); });
        return;
    }
    case NachrichtTurnierZuruecksetzen:
    case NachrichtTurnierAufgeben: {
        // The tournament by its load number: the worker resets (or gives up) that one and no other.
        const quint64 ladenummer = aValue.toULongLong();
        const bool aufgeben = aMessage == NachrichtTurnierAufgeben;
        // The numbering starts again at 1 with the next tournament.
        if (TDaten* daten = Daten())
            daten->SetTransaktionsnummer(0);
        QMetaObject::invokeMethod(
            worker,
            [worker, ladenummer, aufgeben] {
                if (aufgeben)
                    worker->OMTurnierAufgeben(ladenummer);
                else
                    worker->OMTurnierZuruecksetzen(ladenummer);
                worker->AnmeldungenMelden();
            },
            Qt::QueuedConnection);
        return;
    }
    case NachrichtLiveTickerAktiv: {
        const bool aktiv = aValue.toBool();
        MitTurnierID(worker, [worker, aktiv] { worker->OMSendLiveTickerAktiv(aktiv); });
        return;
    }
    default:
        DatenbankLogger()->warn(kModulTdatenbankworkerbus, QStringLiteral("Unbekannte Nachricht %1 an Datenbank").arg(aMessage), NXLCAT_RUNNING);
        return;
    }
}

bool TDatenbankWorkerBus::IstGestartet(const QString& aTask) const
{
    if (IstDatenbankTask(aTask))
        return FThread != nullptr;
    return FWeitere && FWeitere->IstGestartet(aTask);
}

bool TDatenbankWorkerBus::Starte(const TWorkerStart& aStart)
{
    if (!IstDatenbankTask(aStart.Task) || aStart.Art != TWorkerArt::DatenbankWorker)
        return FWeitere && FWeitere->Starte(aStart);
    if (FThread)
        return true;
    TDatenbankWorkerUmgebung umgebung = FUmgebung;
    // Each start keeps its own record: a worker that outlives its stop tells only its own.
    FAnmeldungen = std::make_shared<TWorkeranmeldungen>();
    umgebung.Anmeldungen = FAnmeldungen;
    if (umgebung.Ablageverzeichnis.isEmpty())
        if (const TDaten* daten = Daten())
            umgebung.Ablageverzeichnis = daten->BackupVerz();
    FThread = std::make_unique<TDatenbankWorkerThread>(std::move(umgebung), aStart.TimerIntervallMs);
    TDatenbankWorker* worker = FThread->Worker();
    connect(worker, &TDatenbankWorker::Statusnachricht, this, &TDatenbankWorkerBus::Datenbankstatus,
            Qt::QueuedConnection);
    connect(worker, &TDatenbankWorker::AktionUnzustellbar, this, &TDatenbankWorkerBus::AktionUnzustellbar,
            Qt::QueuedConnection);
    // A pre-registration's creation that went aside unsent is posted again by its next save.
    connect(
        worker, &TDatenbankWorker::AktionUnzustellbar, this,
        [](const TDatenbankAktion& aAktion, const QString&) {
            if (TDaten* daten = Daten(); daten && aAktion.Aktion() == AKTION_TURNIER_ERSTELLEN)
                daten->VoranmeldungsErstellungVerworfen(aAktion.Ladenummer());
        },
        Qt::QueuedConnection);
    connect(worker, &TDatenbankWorker::AktionGespeichert, this, &TDatenbankWorkerBus::Uebernehmen, Qt::QueuedConnection);
    connect(worker, &TDatenbankWorker::NeuInitialisierungZeile, this, &TDatenbankWorkerBus::NeuInitialisierungZeile,
            Qt::QueuedConnection);
    connect(worker, &TDatenbankWorker::NeuInitialisierungFertig, this, &TDatenbankWorkerBus::NeuInitialisierungFertig,
            Qt::QueuedConnection);
    return true;
}

bool TDatenbankWorkerBus::Stoppe(const QString& aTask, int aWarteMs)
{
    if (!IstDatenbankTask(aTask))
        return !FWeitere || FWeitere->Stoppe(aTask, aWarteMs);
    if (!FThread)
        return true;
    // What the end sets aside of a pre-registration without its central id is noted with its
    // file (known here, where the pre-registrations live): its later save takes those lines out.
    if (const TDaten* daten = Daten()) {
        std::map<quint64, QString> dateien;
        for (const quint64 ladenummer : FLadenummern)
            if (QString datei = daten->VoranmeldungsdateiVon(ladenummer); !datei.isEmpty())
                dateien[ladenummer] = std::move(datei);
        if (TDatenbankWorker* worker = FThread->Worker(); worker && !dateien.empty())
            QMetaObject::invokeMethod(
                worker, [worker, dateien] { worker->SetzeVoranmeldungsdateien(dateien); }, Qt::QueuedConnection);
    }
    FLadenummern.clear();
    std::unique_ptr<TDatenbankWorkerThread> thread = std::move(FThread);
    FAnmeldungen.reset();
    thread->SetWarteMs(aWarteMs);
    return thread->Beenden();
}

std::vector<TAnmeldungBeimWorker> TDatenbankWorkerBus::AnmeldungenBeimWorker() const
{
    return FThread && FAnmeldungen ? FAnmeldungen->Getragen() : std::vector<TAnmeldungBeimWorker>();
}

void TDatenbankWorkerBus::Uebernehmen(const TDatenbankAktion& aAktion, qint64 aDBID)
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    TTurnier* turnier = daten->Turnier();
    // A pre-registration lives on in its file: the central id of its creation goes there, also
    // when the pre-registration is no longer loaded.
    if (aAktion.Aktion() == AKTION_TURNIER_ERSTELLEN)
        VoranmeldungsIDSchreiben(*daten, Worker(), aAktion);
    // A tournament action's reply goes only into the tournament it was made for, found by its
    // load number: the objects are looked up by slot and id, which a tournament opened meanwhile
    // has as well, and its file would be saved with the other's ids. Player-register actions
    // belong to no tournament.
    if (aAktion.Aktion() < TDatenbankWorker::ErsteSpieleraktion
        && (!turnier || turnier->Ladenummer() != aAktion.Ladenummer())) {
        DatenbankLogger()->warn(kModulTdatenbankworkerbus,
                                QStringLiteral("Antwort auf Aktion %1 (Transaktionsnummer %2) verworfen: ihr Turnier ist "
                                               "nicht mehr geladen")
                                    .arg(aAktion.Beschreibung())
                                    .arg(aAktion.Transaktionsnummer()),
                                NXLCAT_RUNNING);
        return;
    }
    switch (aAktion.Aktion()) {
    case AKTION_SPIELER_ANLEGEN:
        if (aAktion.Int_Param().size() > 0 && aAktion.String_Param().size() > 2)
            daten->SpielerZentralAngelegt(aAktion.SourceID(), aAktion.Int_Param()[0], aAktion.String_Param()[2]);
        return;
    case AKTION_TURNIER_ERSTELLEN: {
        if (aDBID >= 0)
            if (IDatenbank64* quelle = Quelle(aAktion))
                quelle->SetDBID(aDBID);
        if (!turnier || turnier->VoranmeldungLaeuft())
            return;
        // The id goes into the tournament's file at once: restored after a kill, the tournament
        // knows it, and what it sends later runs under it. A pre-registration's file took it above.
        if (!daten->XMLDatei().isEmpty()) {
            if (const auto gespeichert = daten->SaveAsXML(); !gespeichert) {
                DatenbankLogger()->error(kModulTdatenbankworkerbus, gespeichert.error(), NXLCAT_RUNNING);
            } else {
                IDGesichertMelden(Worker(), *turnier);
            }
        }
        // The creation was a pre-registration's that this tournament's folder carried (also from
        // an earlier run): the pre-registration's file gets the id too.
        if (const QString voranmeldung = daten->VoranmeldungsdateiMitAnlageIn(turnier->BackupVerz());
            !voranmeldung.isEmpty() && aAktion.TurnierID() > 0) {
            // A creation of the tournament's own made for the pre-registration brings its teams
            // too, once: only the answer that gives the pre-registration its id, and not when the
            // tournament continues a creation a save of the pre-registration posted (that save
            // sends them itself).
            std::unique_ptr<TTurnier> teams;
            if (daten->VoranmeldungsanlageMeldetTeams(turnier->BackupVerz())
                && daten->VoranmeldungsWurzel(turnier->Ladenummer()) == turnier->Ladenummer())
                if (teams = VoranmeldungMitTeams(voranmeldung); teams && teams->ID() > 0)
                    teams.reset();
            IDInVoranmeldungsdatei(*daten, Worker(), voranmeldung, aAktion.TurnierID());
            if (teams)
                VoranmeldungsteamsMelden(*teams, aAktion.TurnierID());
            daten->VoranmeldungsanlageErledigt(voranmeldung);
        }
        return;
    }
    case AKTION_TURNIER_AKTUALISIEREN:
    case AKTION_TURNIER_WIEDERHERSTELLEN: {
        if (aDBID >= 0)
            if (IDatenbank64* quelle = Quelle(aAktion))
                quelle->SetDBID(aDBID);
        // The restore answers with the tournament's version on the server.
        if (turnier && aAktion.Aktion() == AKTION_TURNIER_WIEDERHERSTELLEN && aAktion.Int_Param().size() > 1)
            turnier->SetVersionsnummer(static_cast<int>(aAktion.Int_Param()[1]));
        // A pre-registration being edited lives in its own file; the tournament file is not its.
        const bool voranmeldung = turnier && turnier->VoranmeldungLaeuft() && aAktion.Aktion() == AKTION_TURNIER_AKTUALISIEREN;
        if (const auto gespeichert = voranmeldung ? daten->SaveVoranmeldungAsXML() : daten->SaveAsXML(); !gespeichert)
            DatenbankLogger()->error(kModulTdatenbankworkerbus, gespeichert.error(), NXLCAT_RUNNING);
        return;
    }
    default:
        if (aDBID >= 0)
            if (IDatenbank64* quelle = Quelle(aAktion))
                quelle->SetDBID(aDBID);
        return;
    }
}

void TDatenbankWorkerBus::VoranmeldungsteamsMelden(TTurnier& aVoranmeldung, qint64 aID)
{
    int gemeldet = 0;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        const TDisziplin* disziplin = aVoranmeldung.Disziplin(slot);
        if (!disziplin || disziplin->TeamWettbewerb())
            continue;
        for (TTeam* team : disziplin->Teams()) {
            if (!team || team->TeamFreilos() || !team->Spieler1())
                continue;
            team->SetTurnierID(static_cast<int>(static_cast<quint32>(aID & 0xFFFFFFFF)));
            // Under the loaded tournament, whose central tournament it is: the worker keeps it
            // with the tournament's actions until it has run.
            Post(WorkerTaskDatenbank, NachrichtDatenbankAktion, QVariant::fromValue(TDatenbankAktion(team, AKTION_TEAM_ANMELDEN)));
            ++gemeldet;
        }
    }
    DatenbankLogger()->info(kModulTdatenbankworkerbus,
                            QStringLiteral("%1 vorangemeldete Teams im zentralen Turnier %2 angemeldet").arg(gemeldet).arg(aID),
                            NXLCAT_RUNNING);
}

bool TDatenbankWorkerBus::LivetickerNeuInitialisieren(QObject* aEmpfaenger, std::function<void(const QString&)> aZeile,
                                                      std::function<void()> aFertig)
{
    TDatenbankWorker* worker = Worker();
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!worker || !turnier)
        return false;
    // One pass over the live tournament, here where it lives: the worker sends this snapshot,
    // so nothing that happens meanwhile (a client's result) gets into it halfway.
    auto plan = std::make_shared<const TReInitPlan>(TReInitialisierung::Planen(
        *turnier, daten->TischListe(), daten->Zugangsdaten().Verantwortlicher(),
        [](const TDisziplin& aDisziplin) { return aDisziplin.GetPlatzierungenAsArray(); }));
    const quint64 lauf = FNaechsterLauf++;
    FNeuInitialisierungen[lauf] =
        TNeuInitialisierung{plan, turnier->Ladenummer(), turnier->ID(), aEmpfaenger, std::move(aZeile), std::move(aFertig)};
    // Queued behind every action posted before it, ahead of every one posted after it.
    MitTurnierID(worker, [worker, lauf, plan] { worker->OMLivetickerNeuInitialisieren(lauf, plan); });
    return true;
}

void TDatenbankWorkerBus::NeuInitialisierungZeile(quint64 aLauf, const QString& aZeile)
{
    const auto lauf = FNeuInitialisierungen.find(aLauf);
    if (lauf != FNeuInitialisierungen.end() && lauf->second.Empfaenger && lauf->second.Zeile)
        lauf->second.Zeile(aZeile);
}

void TDatenbankWorkerBus::NeuInitialisierungFertig(quint64 aLauf, const QList<qint64>& aIds)
{
    const auto eintrag = FNeuInitialisierungen.find(aLauf);
    if (eintrag == FNeuInitialisierungen.end())
        return;
    const TNeuInitialisierung lauf = std::move(eintrag->second);
    FNeuInitialisierungen.erase(eintrag);
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    // The new ids go into the objects that still exist, in the tournament the run was made of,
    // as long as its central id is the one the run rebuilt (or the run gave it its first).
    if (turnier && turnier->Ladenummer() == lauf.Ladenummer && (lauf.TurnierID < 0 || turnier->ID() == lauf.TurnierID)) {
        TReInitErgebnisse ergebnisse(lauf.Plan->size());
        for (qsizetype i = 0; i < aIds.size() && i < static_cast<qsizetype>(ergebnisse.size()); ++i)
            if (aIds[i] != TDatenbankWorker::KeineID)
                ergebnisse[static_cast<size_t>(i)] = aIds[i];
        TReInitialisierung::Zurueckschreiben(*lauf.Plan, ergebnisse, *turnier, daten->TischListe());
    }
    if (lauf.Empfaenger && lauf.Fertig)
        lauf.Fertig();
}

#include "moc_tdatenbankworkerbus.cpp"
