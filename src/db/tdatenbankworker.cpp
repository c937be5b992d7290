#include "db/tdatenbankworker.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QMetaObject>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <set>

#include "db/datenbanklogger.h"
#include "db/tdatenbankauftrag.h"
#include "db/iladefortschrittport.h"
#include "db/tpostgresqldatenbank.h"
#include "model/tdaten.h"
#include "utility/codepage.h"
#include "utility/nxlogging.h"
#include "utility/textzeilendatei.h"
#include "utility/unitutility.h"

#include "db/tdatenbankworkerdateien.h"

using namespace datenbankworkerdateien;

namespace {

const QString kModulTdatenbankworker = QStringLiteral("TDatenbankWorker");
// The pane of a live-ticker reset run on the worker: its lines go to a function.
class TZeilenPort final : public ILadeFortschrittPort
{
public:
    explicit TZeilenPort(const std::function<void(const QString&)>& aZeile) : FZeile(aZeile) {}
    void SetzeStatus(const QString&) override {}
    void MemoZeile(const QString& aZeile) override
    {
        if (FZeile)
            FZeile(aZeile);
    }
    void SetzeFortschritt(int, int, int) override {}
    void Verarbeiten() override {}

private:
    const std::function<void(const QString&)>& FZeile;
};

} // namespace

const QString TDatenbankWorker::DateiAbgeschlossen = QStringLiteral("dbakt_abg.sav");
const QString TDatenbankWorker::DateiOffen = QStringLiteral("dbakt_offen.sav");
const QString TDatenbankWorker::DateiLiveTicker = QStringLiteral("LiveTicker_offen.sav");
const QString TDatenbankWorker::DateiUnzustellbar = QStringLiteral("dbakt_unzustellbar.sav");
const QString TDatenbankWorker::DateiVoranmeldungszeilen = QStringLiteral("dbakt_unzustellbar_voranmeldungen.xml");
const QString TDatenbankWorker::GrundKeineTurnierID = QStringLiteral("das Turnier hat keine ID in der zentralen Datenbank");
const QString TDatenbankWorker::GrundOhneOrdnerGeschlossen =
    QStringLiteral("das Turnier wurde geschlossen, bevor die Aktion gesendet war");
const QString TDatenbankWorker::GrundNichtAbgelegt = QStringLiteral("der Turnierordner konnte sie nicht aufnehmen: ");

TDatenbankWorkerUmgebung TDatenbankWorkerUmgebung::Standard()
{
    TDatenbankWorkerUmgebung u;
    u.Zustand = [] {
        const TDaten* daten = Daten();
        if (!daten)
            return TZustand::Aus;
        if (daten->DatenbankOffline())
            return TZustand::Offline;
        // Wanted, not only reachable at start: a database that did not answer then is tried
        // again on every tick.
        return daten->MitDatenbank() ? TZustand::Gewuenscht : TZustand::Aus;
    };
    u.Ausfuehren = [](TDatenbankAktion& aAktion) {
        TPostgreSQLDatenbank* db = GDatenbank();
        if (!db)
            return TAktionsErgebnis{TAktionsStatus::Verweigert, -1, QStringLiteral("kein Datenbankobjekt")};
        return db->FuehreAktionAus(aAktion);
    };
    u.Nachschlagen = [](const TDatenbankAktion& aAktion) -> std::optional<qint64> {
        TPostgreSQLDatenbank* db = GDatenbank();
        if (!db)
            return std::nullopt;
        return db->SucheTurnierID(aAktion);
    };
    u.Fehlerzustand = [] {
        const TPostgreSQLDatenbank* db = GDatenbank();
        return !db || db->GetDBError();
    };
    u.Zuruecksetzen = [] {
        // The data hub's reset: the host's reachability, then this thread's connection afresh.
        TDaten* daten = Daten();
        return daten && daten->ResetDBConnection();
    };
    u.LetzterZugriff = [] {
        const TPostgreSQLDatenbank* db = GDatenbank();
        return db ? db->LetzterZugriff() : QDateTime();
    };
    u.IstVerbunden = [] {
        TPostgreSQLDatenbank* db = GDatenbank();
        return db && db->IsConnected();
    };
    u.Trennen = [] {
        if (TPostgreSQLDatenbank* db = GDatenbank())
            db->DisconnectDB();
    };
    u.NeuInitialisieren = [](const TReInitPlan& aPlan, const std::function<void(const QString&)>& aZeile) {
        TPostgreSQLDatenbank* db = GDatenbank();
        if (!db) {
            aZeile(QStringLiteral("Keine Datenbank: nichts gesendet"));
            return TReInitErgebnisse(aPlan.size());
        }
        TZeilenPort port(aZeile);
        TReInitialisierung reinit(*db, &port);
        return reinit.Ausfuehren(aPlan);
    };
    u.Status = [] {
        TPostgreSQLDatenbank* db = GDatenbank();
        if (!db)
            return TDatenbankStatus::Keine;
        const TDaten* daten = Daten();
        if (daten && daten->DatenbankOffline())
            return TDatenbankStatus::Offline;
        if (db->GetDBError())
            return TDatenbankStatus::Fehler;
        // A connection closed while idle (or not opened yet) is no loss: the next action opens
        // it again, so a server that answered at start-up reads as online.
        return db->IsConnected() || (daten && daten->DBServerOnline()) ? TDatenbankStatus::Verbunden
                                                                       : TDatenbankStatus::Getrennt;
    };
    return u;
}

TDatenbankWorker::TDatenbankWorker(TDatenbankWorkerUmgebung aUmgebung, QObject* aParent)
    : QObject(aParent), FUmgebung(std::move(aUmgebung)), DBLogger(DatenbankLogger())
{
}

TDatenbankWorker::~TDatenbankWorker()
{
    if (FAblageSperre >= 0)
        ::close(FAblageSperre);
}

int TDatenbankWorker::AnzahlAusstehend() const
{
    return static_cast<int>(AusstehendeAktionen.size()) + (AktuelleAktion ? 1 : 0);
}

QString TDatenbankWorker::Kennung(const TDatenbankAktion& aAktion)
{
    return QStringLiteral("%1 (Transaktionsnummer %2)").arg(aAktion.Beschreibung()).arg(aAktion.Transaktionsnummer());
}

void TDatenbankWorker::Initialize(int aIntervallMs)
{
    if (DBLogger->isTrace())
        DBLogger->trace(kModulTdatenbankworker, QStringLiteral("DatenbankWorker initialisiert."), NXLCAT_STARTUP);
    AblageAufnehmen();
    if (aIntervallMs > 0 && !FTimer) {
        FTimer = new QTimer(this);
        connect(FTimer, &QTimer::timeout, this, &TDatenbankWorker::Tick);
        FTimer->start(aIntervallMs);
    }
}

void TDatenbankWorker::Einreihen(TEintrag aEintrag)
{
    AusstehendeAktionen.push_back(std::move(aEintrag));
}

void TDatenbankWorker::OMDatenbankAktion(const TDatenbankAktion& aAktion)
{
    // A restore posts the held-back file's lines again; an older version of the program left the
    // lines it had released at its end in the pending file as well, which the worker has taken
    // up already: such a line runs once.
    if (AusOffenerDateiVorgefunden(aAktion)) {
        DBLogger->info(kModulTdatenbankworker,
                       QStringLiteral("OMDatenbankAktion: Aktion %1 (Transaktionsnummer %2) steht schon in %3; nicht "
                                      "doppelt eingereiht")
                           .arg(aAktion.Beschreibung())
                           .arg(aAktion.Transaktionsnummer())
                           .arg(DateiOffen),
                       NXLCAT_RUNNING);
        return;
    }
    if (FLiveTickerAktiv || aAktion.Aktion() >= ErsteSpieleraktion) {
        TEintrag eintrag{aAktion};
        InOffeneDateiAufnehmen(eintrag);
        // A tournament without a folder (a pre-registration) that has its central id: the
        // program's pending file keeps its action.
        if (FBackupVerz.isEmpty() && FLadenummer != 0) {
            if (eintrag.Aktion.TurnierID() <= 0 && FTurnierID > 0 && BrauchtTurnierID(eintrag.Aktion))
                eintrag.Aktion.SetTurnierID(static_cast<int>(FTurnierID));
            InAblageAufnehmen(eintrag);
        }
        Einreihen(std::move(eintrag));
        Nachschreiben();
    } else {
        Zurueckhalten(aAktion);
    }
    if (DBLogger->isDebug())
        DBLogger->debug(kModulTdatenbankworker, QStringLiteral("OMDatenbankAktion: Neue Aktion (%1)").arg(aAktion.Beschreibung()),
                        NXLCAT_RUNNING);
}

bool TDatenbankWorker::AusOffenerDateiVorgefunden(const TDatenbankAktion& aAktion) const
{
    QString zeile;
    const auto gleich = [&](const TEintrag& e) {
        if (!e.Vorgefunden || e.Aktion.Transaktionsnummer() != aAktion.Transaktionsnummer())
            return false;
        if (zeile.isEmpty())
            zeile = Zeile(aAktion);
        return ZeileVon(e) == zeile;
    };
    return (AktuelleAktion && gleich(*AktuelleAktion)) || std::any_of(AusstehendeAktionen.begin(), AusstehendeAktionen.end(), gleich);
}

void TDatenbankWorker::Zurueckhalten(const TDatenbankAktion& aAktion)
{
    FLiveTickerAktionen.push_back(aAktion);
    FUngeschriebeneLiveTickerZeilen.push_back(Zeile(aAktion));
    LiveTickerZeilenAnhaengen();
}

void TDatenbankWorker::OMSendBackupVerz(const QString& aVerzeichnis, quint64 aLadenummer)
{
    QString verzeichnis = aVerzeichnis;
    if (!verzeichnis.isEmpty() && !verzeichnis.endsWith(QLatin1Char('/')) && !verzeichnis.endsWith(QLatin1Char('\\')))
        verzeichnis += QLatin1Char('/');
    const bool neu = verzeichnis != FBackupVerz;
    // The id the old folder's file kept for its tournament goes with it.
    qint64 mitgenommeneID = -1;
    if (neu && !FBackupVerz.isEmpty() && (AnzahlAusOffenerDatei() > 0 || FOffen.OffeneTurnierID() > 0)) {
        // The tournament moved to another folder: what the old one's pending file kept of it
        // (all of that file, taken up when it came) goes with it into the new one below.
        mitgenommeneID = FOffen.OffeneTurnierID();
        FOffen.IDGesichert(mitgenommeneID);
        for (TEintrag* e : EintraegeIn(TOrt::OffeneDatei)) {
            e->Ort = TOrt::Speicher;
            e->Stelle = -1;
        }
        if (const auto geleert = FOffen.Ersetzen({}); !geleert)
            DBLogger->error(kModulTdatenbankworker, geleert.error(), NXLCAT_OPTIONS);
    }
    // A tournament renamed: what its old folder holds back goes with it as well (an earlier run's
    // lines among them, which a restore posts again from the new folder).
    const bool umzug = neu && !FBackupVerz.isEmpty() && !verzeichnis.isEmpty();
    const QString alterOrdner = FBackupVerz;
    if (neu && !umzug)
        FEigeneLiveTickerZeilen.clear();
    FBackupVerz = verzeichnis;
    DBLogger->info(kModulTdatenbankworker, QStringLiteral("OMSendBackupVerz: BackupVerzeichnis ") + FBackupVerz, NXLCAT_OPTIONS);
    if (!neu)
        return;
    if (umzug)
        GehalteneZeilenMitnehmen(alterOrdner + DateiLiveTicker);
    if (FBackupVerz.isEmpty()) {
        FOffen.Setze(QString());
        return;
    }

    // What the last run for this tournament left pending comes before anything posted since.
    const TAktionslog::TInhalt inhalt = TAktionslog::Lesen(Pfad(DateiOffen));
    FOffen.Setze(Pfad(DateiOffen), inhalt);
    std::deque<TEintrag> frueher;
    std::vector<QString> unlesbar(inhalt.Unlesbar.begin(), inhalt.Unlesbar.end());
    for (const TAktionslog::TZeile& zeile : inhalt.Offen) {
        auto aktion = TDatenbankAktion::AusAktionszeileOhneQuelle(zeile.Text);
        if (!aktion) {
            // Never dropped: the line goes aside as it stands, for a person to look at.
            DBLogger->error(kModulTdatenbankworker,
                            QStringLiteral("OMSendBackupVerz: Zeile aus %1 nicht lesbar, nach %2 verschoben: %3")
                                .arg(DateiOffen, DateiUnzustellbar, aktion.error()),
                            NXLCAT_OPTIONS);
            unlesbar.push_back(zeile.Text);
            continue;
        }
        aktion->SetLadenummer(aLadenummer);
        TEintrag eintrag{std::move(*aktion)};
        eintrag.Ort = TOrt::OffeneDatei;
        eintrag.Stelle = zeile.Stelle;
        eintrag.VielleichtGespeichert = zeile.AmWerk;
        eintrag.Vorgefunden = true;
        frueher.push_back(std::move(eintrag));
    }
    if (!unlesbar.empty()) {
        QString fehler;
        if (!HaengeAn(Pfad(DateiUnzustellbar), unlesbar, fehler))
            DBLogger->error(kModulTdatenbankworker, QStringLiteral("%1 konnte nicht geschrieben werden: %2").arg(DateiUnzustellbar, fehler),
                            NXLCAT_OPTIONS);
    }
    if (!frueher.empty()) {
        AusstehendeAktionen.insert(AusstehendeAktionen.begin(), std::make_move_iterator(frueher.begin()),
                                   std::make_move_iterator(frueher.end()));
        DBLogger->info(kModulTdatenbankworker, QStringLiteral("OMSendBackupVerz: %1 offene Aktionen übernommen").arg(frueher.size()),
                       NXLCAT_OPTIONS);
    }

    // What the program's pending file kept of this tournament while it had no folder moves into
    // its folder's file.
    bool ausAblage = false;
    bool nachzutragen = !unlesbar.empty() || inhalt.Kompaktierbar;
    const auto ordnen = [&](TEintrag& e) {
        if (e.AusGeschlossenemTurnier)
            return;
        if (e.Ort == TOrt::Ablage) {
            e.Ort = TOrt::Speicher;
            ausAblage = true;
        }
        // What was taken before the folder came joins what the file kept, behind it, in line
        // order.
        if (e.Ort == TOrt::Speicher) {
            e.Ort = TOrt::OffeneDatei;
            nachzutragen = true;
        }
    };
    if (AktuelleAktion)
        ordnen(*AktuelleAktion);
    for (TEintrag& e : AusstehendeAktionen)
        ordnen(e);
    if (ausAblage)
        AblageNachfuehren();
    if (mitgenommeneID > 0 && inhalt.TurnierID <= 0 && FOffen.OffeneTurnierID() <= 0)
        if (const auto gemerkt = FOffen.TurnierIDMerken(mitgenommeneID); !gemerkt)
            DBLogger->error(kModulTdatenbankworker, gemerkt.error(), NXLCAT_OPTIONS);
    if (nachzutragen)
        OffeneDateiNachfuehren();
    WurzelaktionenFesthalten();
    GefundeneTurnierID(inhalt.TurnierID, aLadenummer);

    // Held lines that came before the folder.
    LiveTickerZeilenAnhaengen();
}

void TDatenbankWorker::GehalteneZeilenMitnehmen(const QString& aAlteDatei)
{
    const QStringList zeilen = LiesZeilen(aAlteDatei);
    if (zeilen.isEmpty())
        return;
    // In the new folder first: a kill in between leaves them in both, and the old folder is no
    // tournament's any more.
    QString fehler;
    if (!HaengeAn(Pfad(DateiLiveTicker), std::vector<QString>(zeilen.begin(), zeilen.end()), fehler)) {
        DBLogger->error(kModulTdatenbankworker, QStringLiteral("%1 konnte nicht geschrieben werden: %2").arg(Pfad(DateiLiveTicker), fehler),
                        NXLCAT_OPTIONS);
        MeldeStatus(QStringLiteral("Zurückgehaltene Aktionen bleiben in %1: %2").arg(aAlteDatei, fehler));
        return;
    }
    if (!QFile::remove(aAlteDatei))
        DBLogger->error(kModulTdatenbankworker, QStringLiteral("%1 konnte nicht entfernt werden").arg(aAlteDatei), NXLCAT_OPTIONS);
    DBLogger->info(kModulTdatenbankworker,
                   QStringLiteral("OMSendBackupVerz: %1 zurückgehaltene Aktionen nach %2 mitgenommen").arg(zeilen.size()).arg(FBackupVerz),
                   NXLCAT_OPTIONS);
}

void TDatenbankWorker::GefundeneTurnierID(qint64 aID, quint64 aLadenummer)
{
    if (aID <= 0)
        return;
    if (FTurnierID == aID) {
        // The tournament's file has it already (its answer was handled before the end).
        IDLoslassen(aID);
        return;
    }
    if (FTurnierID > 0) {
        // The tournament's file names another central tournament: that one holds, as it did when
        // the file was saved; the record is an older creation's of this folder.
        DBLogger->warn(kModulTdatenbankworker,
                       QStringLiteral("OMSendBackupVerz: %1 nennt die zentrale ID %2, das Turnier hat %3; die ID des "
                                      "Turniers gilt")
                           .arg(DateiOffen)
                           .arg(aID)
                           .arg(FTurnierID),
                       NXLCAT_OPTIONS);
        IDLoslassen(aID);
        return;
    }
    // The creation ran, and the program ended or was killed before the tournament's file took
    // its id: what waits runs under it, and the tournament takes it as from the creation's answer.
    DBLogger->info(kModulTdatenbankworker,
                   QStringLiteral("OMSendBackupVerz: das Turnier hat die zentrale ID %1 aus %2").arg(aID).arg(DateiOffen),
                   NXLCAT_OPTIONS);
    FTurnierID = aID;
    TDatenbankAktion anlage;
    anlage.SetAktion(AKTION_TURNIER_ERSTELLEN);
    anlage.SetSourceTyp(TDatenbankAktion::SourceTurnier);
    anlage.SetTurnierID(static_cast<int>(aID));
    anlage.SetLadenummer(aLadenummer);
    anlage.SetBeschreibung(QStringLiteral("Turnier aus %1").arg(DateiOffen));
    anlage.SetGespeichert(true);
    emit AktionGespeichert(anlage, aID);
}

void TDatenbankWorker::TurnierIDGesichert(quint64 aLadenummer, qint64 aID)
{
    if (aLadenummer == 0 || aLadenummer != FLadenummer || FBackupVerz.isEmpty())
        return;
    IDLoslassen(aID);
}

void TDatenbankWorker::IDLoslassen(qint64 aID)
{
    FOffen.IDGesichert(aID);
    if (FOffen.KompaktierenFaellig())
        OffeneDateiNachfuehren();
}

void TDatenbankWorker::SetzeTurnierID(qint64 aTurnierID)
{
    if (aTurnierID > 0)
        FTurnierID = aTurnierID;
}

void TDatenbankWorker::SetzeTurnier(quint64 aLadenummer, qint64 aTurnierID)
{
    if (aLadenummer != FLadenummer) {
        if (FLadenummer != 0)
            TurnierVerlassen(false);
        FLadenummer = aLadenummer;
    }
    SetzeTurnierID(aTurnierID);
}

void TDatenbankWorker::TurnierVerlassen(bool aEnde)
{
    if (DBLogger->isDebug())
        DBLogger->debug(kModulTdatenbankworker,
                        QStringLiteral("Turnier (Ladenummer %1) verlässt den Worker%2")
                            .arg(FLadenummer)
                            .arg(aEnde ? QStringLiteral(" (Ende)") : QString()),
                        NXLCAT_RUNNING);
    if (!FBackupVerz.isEmpty()) {
        // Its folder keeps what it had not sent, taken up when it is loaded again.
        InOrdnerAblegen();
    } else {
        // A pre-registration has no folder: its actions stay in line, in their order, bound to
        // it, and run with its own id, the one its creation brings when it has none yet. At the
        // end the worker puts them aside in the program's backup folder.
        if (FTurnierID > 0 && FLadenummer != 0)
            FGeschlosseneTurnierIDs[FLadenummer] = FTurnierID;
        const auto schliessen = [this](TEintrag& e) {
            if (e.AusGeschlossenemTurnier || e.Aktion.Aktion() >= ErsteSpieleraktion)
                return;
            e.AusGeschlossenemTurnier = true;
            // A line the program's pending file keeps stays there, once.
            if (e.Ort == TOrt::OffeneDatei) {
                e.Ort = TOrt::Speicher;
                e.Stelle = -1;
            }
            e.Aktion.SetLadenummer(FLadenummer);
            // With its central id it needs nothing of this run: the program's pending file keeps
            // it until it has run, also across an end or a kill.
            if (BrauchtTurnierID(e.Aktion) && e.Aktion.TurnierID() <= 0 && FTurnierID > 0) {
                e.Aktion.SetTurnierID(static_cast<int>(FTurnierID));
                e.ZeileFuerDatei.clear();
            }
            InAblageAufnehmen(e);
        };
        if (AktuelleAktion)
            schliessen(*AktuelleAktion);
        for (TEintrag& e : AusstehendeAktionen)
            schliessen(e);
        if (aEnde) {
            // The line goes aside first, in its order, then what was held back after it; what the
            // program's pending file keeps waits there for the next start.
            if (AktuelleAktion && AktuelleAktion->Ort != TOrt::Ablage)
                OhneOrdnerBeiseite(*AktuelleAktion, true);
            for (const TEintrag& e : AusstehendeAktionen)
                if (e.Ort != TOrt::Ablage)
                    OhneOrdnerBeiseite(e, true);
            AktuelleAktion.reset();
            AusstehendeAktionen.clear();
        }
        for (TDatenbankAktion& a : FLiveTickerAktionen)
            OhneOrdnerBeiseite(TEintrag{std::move(a)}, false);
    }
    FAbgeschlosseneAktionen.clear();
    FLiveTickerAktionen.clear();
    FUngeschriebeneLiveTickerZeilen.clear();
    FEigeneLiveTickerZeilen.clear();
    FBackupVerz.clear();
    FOffen.Setze(QString());
    FTurnierID = -1;
}

std::vector<const TDatenbankWorker::TEintrag*> TDatenbankWorker::WurzelaktionenOhneID() const
{
    std::vector<const TEintrag*> aktionen;
    const auto fortsetzung = FFortsetzungen.find(FLadenummer);
    if (FLadenummer == 0 || fortsetzung == FFortsetzungen.end())
        return aktionen;
    const quint64 wurzel = fortsetzung->second;
    const auto angelegt = FAngelegteTurnierIDs.find(wurzel);
    const auto geschlossen = FGeschlosseneTurnierIDs.find(wurzel);
    if ((angelegt != FAngelegteTurnierIDs.end() && angelegt->second > 0)
        || (geschlossen != FGeschlosseneTurnierIDs.end() && geschlossen->second > 0))
        return aktionen;
    // The root's own actions and those of its other openings, left in line, from its creation on.
    bool erstellung = false;
    const auto pruefen = [&](const TEintrag& e) {
        if (!e.AusGeschlossenemTurnier || e.Aktion.Aktion() >= ErsteSpieleraktion)
            return;
        const quint64 ladenummer = e.Aktion.Ladenummer();
        const auto von = FFortsetzungen.find(ladenummer);
        if (ladenummer != wurzel && (von == FFortsetzungen.end() || von->second != wurzel))
            return;
        erstellung = erstellung || (ladenummer == wurzel && e.Aktion.Aktion() == AKTION_TURNIER_ERSTELLEN);
        if (erstellung)
            aktionen.push_back(&e);
    };
    if (AktuelleAktion)
        pruefen(*AktuelleAktion);
    for (const TEintrag& e : AusstehendeAktionen)
        pruefen(e);
    return aktionen;
}

void TDatenbankWorker::IDNachtragen(quint64 aLadenummer, qint64 aID)
{
    const auto nachtragen = [&](TEintrag& e) {
        if (!BrauchtTurnierID(e.Aktion) || e.Aktion.TurnierID() > 0)
            return;
        const quint64 ladenummer = e.Aktion.Ladenummer();
        const auto fortsetzung = FFortsetzungen.find(ladenummer);
        if (ladenummer == aLadenummer || (fortsetzung != FFortsetzungen.end() && fortsetzung->second == aLadenummer)) {
            e.Aktion.SetTurnierID(static_cast<int>(aID));
            e.ZeileFuerDatei.clear();
        }
    };
    for (TEintrag& e : AusstehendeAktionen)
        nachtragen(e);
}

void TDatenbankWorker::SetzeFortsetzung(quint64 aLadenummer, quint64 aWurzel)
{
    if (aLadenummer != 0 && aWurzel != 0 && aLadenummer != aWurzel)
        FFortsetzungen[aLadenummer] = aWurzel;
}

qint64 TDatenbankWorker::FortgesetzteTurnierID(const TDatenbankAktion& aAktion) const
{
    const auto wurzel = FFortsetzungen.find(aAktion.Ladenummer());
    if (wurzel == FFortsetzungen.end())
        return -1;
    const auto id = FAngelegteTurnierIDs.find(wurzel->second);
    return id != FAngelegteTurnierIDs.end() ? id->second : -1;
}

qint64 TDatenbankWorker::VorhandeneTurnierID(const TEintrag& aEintrag) const
{
    if (aEintrag.Aktion.Aktion() != AKTION_TURNIER_ERSTELLEN)
        return -1;
    if (aEintrag.Vorgefunden && !aEintrag.AusGeschlossenemTurnier && FTurnierID > 0)
        return FTurnierID;
    if (aEintrag.Aktion.Ladenummer() == 0)
        return -1;
    const auto id = FAngelegteTurnierIDs.find(aEintrag.Aktion.Ladenummer());
    return id != FAngelegteTurnierIDs.end() && id->second > 0 ? id->second : -1;
}

qint64 TDatenbankWorker::GeschlosseneTurnierID(const TDatenbankAktion& aAktion) const
{
    const auto id = FGeschlosseneTurnierIDs.find(aAktion.Ladenummer());
    return id != FGeschlosseneTurnierIDs.end() ? id->second : -1;
}

bool TDatenbankWorker::BrauchtTurnierID(const TDatenbankAktion& aAktion)
{
    const int nummer = aAktion.Aktion();
    return nummer < ErsteSpieleraktion && nummer != AKTION_TURNIER_ERSTELLEN && nummer != AKTION_TURNIER_WIEDERHERSTELLEN;
}

void TDatenbankWorker::OMTurnierZuruecksetzen(quint64 aLadenummer)
{
    if (DBLogger->isTrace())
        DBLogger->trace(kModulTdatenbankworker, QStringLiteral("OMTurnierZuruecksetzen wird ausgeführt."), NXLCAT_RUNNING);
    // Load numbers only grow: an older one has left the worker already, and none names nothing.
    if (aLadenummer == 0 || aLadenummer < FLadenummer) {
        DBLogger->warn(kModulTdatenbankworker,
                       QStringLiteral("OMTurnierZuruecksetzen: Turnier (Ladenummer %1) ist nicht das des Workers (%2); nichts "
                                      "zurückgesetzt")
                           .arg(aLadenummer)
                           .arg(FLadenummer),
                       NXLCAT_RUNNING);
        return;
    }
    // A tournament abandoned before it told the worker anything: the one the worker knew left
    // before it, by the same rule; nothing of the abandoned one is here.
    SetzeTurnier(aLadenummer, -1);
    // The abandoned tournament keeps what it had not sent: in its own folder, taken up when it
    // is loaded again; without one, bound to it in line. Nothing of it reaches the next one.
    TurnierVerlassen(false);
    FLadenummer = 0;
    // The next transaction number goes back to 1 on the user-interface thread (the worker bus
    // does it when it posts this message).
    FSkipCount = 0;
}

void TDatenbankWorker::OMTurnierAufgeben(quint64 aLadenummer)
{
    // A set-up the worker was never told of posted nothing: the reset's rule covers it (and the
    // one it knew leaves by the one rule), as it covers a number that left already.
    if (aLadenummer == 0 || aLadenummer != FLadenummer) {
        OMTurnierZuruecksetzen(aLadenummer);
        return;
    }
    // What the set-up posted never goes out: its tournament never came to be. Player-register
    // actions are no part of it; they stay in line, tied to no folder.
    int verworfen = static_cast<int>(FLiveTickerAktionen.size());
    FLiveTickerAktionen.clear();
    FUngeschriebeneLiveTickerZeilen.clear();
    const auto verwerfen = [&verworfen](TEintrag& e) {
        if (e.AusGeschlossenemTurnier || e.Vorgefunden)
            return false;
        if (e.Aktion.Aktion() >= ErsteSpieleraktion) {
            e.AusGeschlossenemTurnier = true;
            e.Ort = TOrt::Speicher;
            e.Stelle = -1;
            return false;
        }
        ++verworfen;
        return true;
    };
    if (AktuelleAktion && verwerfen(*AktuelleAktion)) {
        AktuelleAktion.reset();
        FErrorCounter = 0;
    }
    std::erase_if(AusstehendeAktionen, verwerfen);
    // What it took over of a pre-registration goes back to it: those actions stay in line, bound
    // to it, and leave the set-up's pending file.
    FFortsetzungen.erase(FLadenummer);
    const auto zurueck = [](TEintrag& e) {
        if (e.AusGeschlossenemTurnier && e.Ort == TOrt::OffeneDatei) {
            e.Ort = TOrt::Speicher;
            e.Stelle = -1;
        }
    };
    if (AktuelleAktion)
        zurueck(*AktuelleAktion);
    for (TEintrag& e : AusstehendeAktionen)
        zurueck(e);
    DBLogger->info(kModulTdatenbankworker,
                   QStringLiteral("OMTurnierAufgeben: Einrichtung des Turniers (Ladenummer %1) abgebrochen, %2 noch nicht "
                                  "gesendete Aktionen verworfen")
                       .arg(aLadenummer)
                       .arg(verworfen),
                   NXLCAT_RUNNING);
    // What is left of it (the folder's earlier pending actions) stays in its folder.
    AblageNachfuehren();
    TurnierVerlassen(false);
    FLadenummer = 0;
    FSkipCount = 0;
}

void TDatenbankWorker::OMSendLiveTickerAktiv(bool aAktiv)
{
    FLiveTickerAktiv = aAktiv;
    if (aAktiv) {
        // The held actions join the line, and with it the pending file, in their place: the
        // pending file keeps the line in its order, so that a restore after a kill sends them
        // ahead of what was posted after them. The pending file is written before the held-back
        // file lets them go: a kill in between keeps them twice rather than losing them.
        const bool mitOrdner = !FBackupVerz.isEmpty();
        std::vector<QString> zeilen;
        for (TDatenbankAktion& aktion : FLiveTickerAktionen) {
            TEintrag eintrag{std::move(aktion)};
            if (mitOrdner)
                zeilen.push_back(ZeileVon(eintrag));
            Einreihen(std::move(eintrag));
        }
        const size_t freigegeben = FLiveTickerAktionen.size();
        FLiveTickerAktionen.clear();
        if (mitOrdner && freigegeben > 0) {
            FUngeschriebeneLiveTickerZeilen.clear();
            // Appended in one write, then given their places.
            std::vector<TEintrag*> neue;
            for (auto it = AusstehendeAktionen.end() - static_cast<std::ptrdiff_t>(freigegeben); it != AusstehendeAktionen.end(); ++it)
                neue.push_back(&*it);
            if (const auto stellen = FOffen.AnhaengenAlle(zeilen); stellen) {
                for (size_t i = 0; i < neue.size(); ++i) {
                    neue[i]->Ort = TOrt::OffeneDatei;
                    neue[i]->Stelle = (*stellen)[i];
                }
            } else {
                for (TEintrag* e : neue)
                    e->Ort = TOrt::OffeneDatei;
                DBLogger->error(kModulTdatenbankworker, stellen.error(), NXLCAT_OPTIONS);
                OffeneDateiNachfuehren();
            }
            LiveTickerDateiNeuSchreiben();
        }
    } else {
        // Queued tournament actions are held back again, in their order; the current one and
        // player-register actions stay.
        std::deque<TEintrag> bleiben;
        bool ausOffenerDatei = false;
        bool ausAblage = false;
        for (TEintrag& e : AusstehendeAktionen) {
            if (e.Aktion.Aktion() >= ErsteSpieleraktion || e.AusGeschlossenemTurnier) {
                bleiben.push_back(std::move(e));
            } else {
                ausOffenerDatei = ausOffenerDatei || e.Ort == TOrt::OffeneDatei;
                ausAblage = ausAblage || e.Ort == TOrt::Ablage;
                FUngeschriebeneLiveTickerZeilen.push_back(Zeile(e.Aktion));
                FLiveTickerAktionen.push_back(std::move(e.Aktion));
            }
        }
        AusstehendeAktionen = std::move(bleiben);
        // In the held-back file first: a kill before the pending file lets them go keeps them
        // twice (a restore runs such a line once) rather than losing them.
        LiveTickerZeilenAnhaengen();
        // Held back now, they leave the pending file: each is in one file.
        if (ausOffenerDatei)
            OffeneDateiNachfuehren();
        if (ausAblage)
            AblageNachfuehren();
    }
    DBLogger->info(kModulTdatenbankworker, QStringLiteral("OMSendLiveTickerAktiv: ") + (aAktiv ? QStringLiteral("Ja") : QStringLiteral("Nein")),
                   NXLCAT_OPTIONS);
}

void TDatenbankWorker::TurnieraktionenVerwerfen()
{
    int verworfen = static_cast<int>(FLiveTickerAktionen.size());
    FLiveTickerAktionen.clear();
    FUngeschriebeneLiveTickerZeilen.clear();
    std::deque<TEintrag> bleiben;
    for (TEintrag& e : AusstehendeAktionen) {
        if (e.Aktion.Aktion() >= ErsteSpieleraktion || e.AusGeschlossenemTurnier)
            bleiben.push_back(std::move(e));
        else
            ++verworfen;
    }
    AusstehendeAktionen = std::move(bleiben);
    if (AktuelleAktion && AktuelleAktion->Aktion.Aktion() < ErsteSpieleraktion && !AktuelleAktion->AusGeschlossenemTurnier) {
        ++verworfen;
        AktuelleAktion.reset();
        FErrorCounter = 0;
        FSkipCount = 0;
    }
    // The held-back file keeps nothing of the tournament now (an earlier run's lines neither),
    // nor do the pending files.
    LiveTickerDateiNeuSchreiben(true);
    OffeneDateiNachfuehren();
    AblageNachfuehren();
    DBLogger->info(kModulTdatenbankworker,
                   QStringLiteral("OMLivetickerNeuInitialisieren: %1 noch nicht gesendete Turnieraktionen durch den "
                                  "Neuaufbau ersetzt")
                       .arg(verworfen),
                   NXLCAT_RUNNING);
}

void TDatenbankWorker::OMLivetickerNeuInitialisieren(quint64 aLauf, std::shared_ptr<const TReInitPlan> aPlan)
{
    QList<qint64> ids(aPlan ? static_cast<qsizetype>(aPlan->size()) : 0, KeineID);
    const auto zeile = [this, aLauf](const QString& aZeile) { emit NeuInitialisierungZeile(aLauf, aZeile); };
    if (!aPlan || !FUmgebung.NeuInitialisieren) {
        emit NeuInitialisierungFertig(aLauf, ids);
        return;
    }
    // Nothing would be sent: what is held stays, and the pane says why.
    if (FUmgebung.Fehlerzustand && FUmgebung.Fehlerzustand()) {
        zeile(TReInitialisierung::FehlerzustandText);
        emit NeuInitialisierungFertig(aLauf, ids);
        return;
    }
    TurnieraktionenVerwerfen();
    const TDatenbankAuftrag::TBeiDerArbeit amWerk;
    const TReInitErgebnisse ergebnisse = FUmgebung.NeuInitialisieren(*aPlan, zeile);
    for (size_t i = 0; i < ergebnisse.size() && i < aPlan->size(); ++i) {
        if (!ergebnisse[i])
            continue;
        ids[static_cast<qsizetype>(i)] = *ergebnisse[i];
        // A tournament created by the run: the actions after it run with its id.
        if ((*aPlan)[i].FArt == TReInitSchritt::Art::TurnierErstellen)
            SetzeTurnierID(*ergebnisse[i]);
    }
    emit NeuInitialisierungFertig(aLauf, ids);
}

void TDatenbankWorker::Pause()
{
    ++FErrorCounter;
    // The pause grows with each consecutive failure: 1, 2, 3 ... ticks, at most MaxPause.
    FSkipCount = std::min(FErrorCounter, MaxPause);
    if (DBLogger->isDebug())
        DBLogger->debug(kModulTdatenbankworker, QStringLiteral("Timer1: Fehlerzähler: %1").arg(FErrorCounter), NXLCAT_RUNNING);
    MeldeStatus(QStringLiteral("Fehler bei der Verbindung zur Datenbank."));
}

void TDatenbankWorker::MeldeStatus(const QString& aText)
{
    TDatenbankStatus status = TDatenbankStatus::Getrennt;
    if (FUmgebung.Status)
        status = FUmgebung.Status();
    else if (FUmgebung.Zustand && FUmgebung.Zustand() == TDatenbankWorkerUmgebung::TZustand::Offline)
        status = TDatenbankStatus::Offline;
    else if (FUmgebung.Fehlerzustand && FUmgebung.Fehlerzustand())
        status = TDatenbankStatus::Fehler;
    else if (FUmgebung.IstVerbunden && FUmgebung.IstVerbunden())
        status = TDatenbankStatus::Verbunden;
    emit Statusnachricht(status, aText);
}

QString TDatenbankWorker::UnzustellbarPfad(const TEintrag& aEintrag, bool aInAblage) const
{
    if (!FBackupVerz.isEmpty() && !aInAblage && !aEintrag.AusGeschlossenemTurnier)
        return Pfad(DateiUnzustellbar);
    if (FUmgebung.Ablageverzeichnis.isEmpty())
        return QString();
    return QDir(FUmgebung.Ablageverzeichnis).filePath(DateiUnzustellbar);
}

void TDatenbankWorker::Unzustellbar(const TEintrag& aEintrag, const QString& aGrund, bool aAbgelehnt, bool aInAblage)
{
    const QString pfad = UnzustellbarPfad(aEintrag, aInAblage);
    const QString text = aAbgelehnt ? QStringLiteral("Timer1: Aktion %1 von der Datenbank abgelehnt und nach %2 verschoben: %3")
                                    : QStringLiteral("Timer1: Aktion %1 nicht gesendet und nach %2 verschoben: %3");
    DBLogger->error(kModulTdatenbankworker, text.arg(Kennung(aEintrag.Aktion), pfad.isEmpty() ? DateiUnzustellbar : pfad, aGrund),
                    NXLCAT_RUNNING);
    QString fehler;
    if (pfad.isEmpty() || !HaengeAn(pfad, {Zeile(aEintrag.Aktion)}, fehler)) {
        // No file to keep it in: the log keeps the whole line, so it can still be sent by hand.
        DBLogger->error(kModulTdatenbankworker,
                        QStringLiteral("%1 konnte nicht geschrieben werden (%2); Aktion: %3")
                            .arg(DateiUnzustellbar, pfad.isEmpty() ? QStringLiteral("kein Verzeichnis bekannt") : fehler,
                                 Zeile(aEintrag.Aktion)),
                        NXLCAT_RUNNING);
    }
    emit AktionUnzustellbar(aEintrag.Aktion, aGrund);
    MeldeStatus(aAbgelehnt ? QStringLiteral("Aktion %1 von der Datenbank abgelehnt.").arg(Kennung(aEintrag.Aktion))
                           : QStringLiteral("Aktion %1 zurückgestellt: %2.").arg(Kennung(aEintrag.Aktion), aGrund));
}

bool TDatenbankWorker::AktuelleAusfuehren()
{
    TEintrag& e = *AktuelleAktion;
    // Whatever the flag says, an action that is still current has not been stored in this run.
    e.Aktion.SetGespeichert(false);
    e.ZeileFuerDatei.clear();
    // A second creation of one central tournament is never sent: what waits for it runs with the
    // id the tournament has, and the tournament loaded now takes that id as from its answer.
    if (const qint64 vorhanden = VorhandeneTurnierID(e); vorhanden > 0) {
        DBLogger->info(kModulTdatenbankworker,
                       QStringLiteral("Timer1: Aktion %1 nicht gesendet: das Turnier hat schon die zentrale ID %2")
                           .arg(Kennung(e.Aktion))
                           .arg(vorhanden),
                       NXLCAT_RUNNING);
        e.Aktion.SetTurnierID(static_cast<int>(vorhanden));
        IDNachtragen(e.Aktion.Ladenummer(), vorhanden);
        if (e.AusGeschlossenemTurnier)
            FGeschlosseneTurnierIDs[e.Aktion.Ladenummer()] = vorhanden;
        else
            emit AktionGespeichert(e.Aktion, vorhanden);
        AktuelleAktion.reset();
        return true;
    }
    // An action made before the tournament had its database id runs with the id it has now.
    // When there is none, none can come for it: the tournament's creation was posted before its
    // other actions and runs (or waits in its place) ahead of them. So an action without an id
    // goes aside, and the ones behind it (the next tournament's creation among them) go on.
    if (BrauchtTurnierID(e.Aktion) && (e.Aktion.TurnierID() == -1 || e.Aktion.TurnierID() == 0)) {
        qint64 turnierID = e.AusGeschlossenemTurnier ? GeschlosseneTurnierID(e.Aktion) : FTurnierID;
        if (turnierID <= 0)
            turnierID = FortgesetzteTurnierID(e.Aktion);
        if (turnierID <= 0) {
            Unzustellbar(e, GrundKeineTurnierID, false);
            AktuelleAktion.reset();
            return true;
        }
        e.Aktion.SetTurnierID(static_cast<int>(turnierID));
    }
    if (DBLogger->isTrace())
        DBLogger->trace(kModulTdatenbankworker, QStringLiteral("AktionAusfuehren gestartet."), NXLCAT_RUNNING);
    std::optional<TAktionsErgebnis> gefunden;
    if (e.VielleichtGespeichert && e.Aktion.Aktion() == AKTION_TURNIER_ERSTELLEN && FUmgebung.Nachschlagen) {
        // Sent before without an answer: the tournament it makes may exist already.
        const std::optional<qint64> id = FUmgebung.Nachschlagen(e.Aktion);
        if (!id)
            gefunden = TAktionsErgebnis{TAktionsStatus::Fehler, -1, QStringLiteral("Turnier nicht nachgeschlagen")};
        else if (*id > 0) {
            DBLogger->info(kModulTdatenbankworker,
                           QStringLiteral("Timer1: Aktion %1 nicht erneut gesendet: die zentrale Datenbank hat das Turnier "
                                          "schon mit ID %2")
                               .arg(Kennung(e.Aktion))
                               .arg(*id),
                           NXLCAT_RUNNING);
            e.Aktion.SetTurnierID(static_cast<int>(*id));
            e.Aktion.SetGespeichert(true);
            gefunden = TAktionsErgebnis{TAktionsStatus::Gespeichert, *id, {}};
        }
    }
    if (!gefunden && e.Ort != TOrt::Speicher)
        if (const auto vermerkt = Log(e.Ort).AmWerk(e.Stelle); !vermerkt)
            DBLogger->error(kModulTdatenbankworker, vermerkt.error(), NXLCAT_RUNNING);
    const TAktionsErgebnis ergebnis = gefunden ? *gefunden : FUmgebung.Ausfuehren(e.Aktion);
    if (DBLogger->isTrace())
        DBLogger->trace(kModulTdatenbankworker, QStringLiteral("AktionAusfuehren beendet."), NXLCAT_RUNNING);
    if (ergebnis.Status == TAktionsStatus::Fehler)
        e.VielleichtGespeichert = true;

    switch (ergebnis.Status) {
    case TAktionsStatus::Gespeichert: {
        if (DBLogger->isDebug())
            DBLogger->debug(kModulTdatenbankworker, QStringLiteral("Timer1: Aktion %1 ausgeführt.").arg(Kennung(e.Aktion)), NXLCAT_RUNNING);
        if (e.Aktion.Aktion() == AKTION_TURNIER_ERSTELLEN && e.Aktion.TurnierID() > 0) {
            // The folder keeps the id before the creation's line lets go: a program killed before
            // the tournament's file took it finds it there at the restore.
            if (e.Ort == TOrt::OffeneDatei)
                if (const auto gemerkt = FOffen.TurnierIDMerken(e.Aktion.TurnierID()); !gemerkt)
                    DBLogger->error(kModulTdatenbankworker, gemerkt.error(), NXLCAT_RUNNING);
            FAngelegteTurnierIDs[e.Aktion.Ladenummer()] = e.Aktion.TurnierID();
            IDNachtragen(e.Aktion.Ladenummer(), e.Aktion.TurnierID());
            // It continues a pre-registration's creation that has not run yet (a save of its own
            // posted it while this tournament's folder still carried an earlier one): that
            // creation makes no second tournament, and what waits for it runs with this id.
            if (const auto wurzel = FFortsetzungen.find(e.Aktion.Ladenummer()); wurzel != FFortsetzungen.end())
                if (FAngelegteTurnierIDs.try_emplace(wurzel->second, e.Aktion.TurnierID()).second)
                    IDNachtragen(wurzel->second, e.Aktion.TurnierID());
        }
        if (!BrauchtTurnierID(e.Aktion) && e.Aktion.Aktion() < ErsteSpieleraktion) {
            // A closed tournament's creation gives its id to its own actions behind it only.
            if (e.AusGeschlossenemTurnier) {
                if (e.Aktion.TurnierID() > 0)
                    FGeschlosseneTurnierIDs[e.Aktion.Ladenummer()] = e.Aktion.TurnierID();
            } else {
                SetzeTurnierID(e.Aktion.TurnierID());
            }
        }
        emit AktionGespeichert(e.Aktion, ergebnis.DBID);
        FAbgeschlosseneAktionen.push_back(std::move(e.Aktion));
        AktuelleAktion.reset();
        FErrorCounter = 0;
        FSkipCount = 0;
        return true;
    }
    case TAktionsStatus::KeineOperation:
    case TAktionsStatus::Ungueltig:
    case TAktionsStatus::Abgelehnt: {
        // A withdrawal that may have been stored before finds nothing to withdraw: it is done.
        if (e.VielleichtGespeichert && e.Aktion.Aktion() == AKTION_TEAM_ENTFERNEN) {
            DBLogger->info(kModulTdatenbankworker,
                           QStringLiteral("Timer1: Aktion %1 war schon ausgeführt").arg(Kennung(e.Aktion)), NXLCAT_RUNNING);
            AktuelleAktion.reset();
            FErrorCounter = 0;
            FSkipCount = 0;
            return true;
        }
        // The server (or the action itself) says no: retrying cannot help forever. A plain
        // refusal is tried a few times, then the action goes aside so the ones behind it run.
        ++e.Ablehnungen;
        const bool endgueltig = ergebnis.Status != TAktionsStatus::Abgelehnt || e.Ablehnungen >= MaxAblehnungen;
        DBLogger->error(kModulTdatenbankworker, QStringLiteral("Timer1: Aktion %1 fehlgeschlagen.").arg(Kennung(e.Aktion)), NXLCAT_RUNNING);
        if (!endgueltig) {
            Pause();
            return false;
        }
        Unzustellbar(e, ergebnis.Meldung.isEmpty() ? QStringLiteral("abgelehnt") : ergebnis.Meldung);
        AktuelleAktion.reset();
        FErrorCounter = 0;
        FSkipCount = 0;
        return true;
    }
    case TAktionsStatus::Verweigert:
    case TAktionsStatus::Fehler:
        break;
    }
    // Connection lost or statement failed: the action stays current and is retried.
    DBLogger->error(kModulTdatenbankworker, QStringLiteral("Timer1: Aktion %1 fehlgeschlagen.").arg(Kennung(e.Aktion)), NXLCAT_RUNNING);
    Pause();
    return false;
}

void TDatenbankWorker::Tick()
{
    if (FBeendet || FImTakt)
        return;
    FImTakt = true;
    const auto ende = qScopeGuard([this] { FImTakt = false; });
    // Whatever the server does: a line that could not be appended is written again.
    Nachschreiben();
    // The end of the database layer waits for a tick at work on the central database.
    const TDatenbankAuftrag::TBeiDerArbeit amWerk;
    if (DBLogger->isTrace())
        DBLogger->trace(kModulTdatenbankworker, QStringLiteral("Timer1 wird ausgeführt."), NXLCAT_RUNNING);
    const auto zustand = FUmgebung.Zustand();
    if (zustand == TDatenbankWorkerUmgebung::TZustand::Offline) {
        MeldeStatus(QStringLiteral("Datenbankverbindung offline."));
        return;
    }
    if (zustand != TDatenbankWorkerUmgebung::TZustand::Gewuenscht)
        return;

    if (FUmgebung.Fehlerzustand()) {
        // The circuit breaker: a host that is gone or silent is not asked on every tick (each
        // try can cost the connect time-out); the pause doubles up to MaxResetPause ticks.
        if (FResetPause > 0) {
            --FResetPause;
            MeldeStatus(QStringLiteral("Datenbank nicht erreichbar. Nächster Verbindungsversuch in %1 s.")
                            .arg((FResetPause + 1) * TimerIntervallMs / 1000));
            return;
        }
        if (FUmgebung.Zuruecksetzen()) {
            MeldeStatus(QStringLiteral("Datenbankverbindung zurückgesetzt."));
            FSkipCount = 0;
            FResetFehler = 0;
        } else {
            ++FResetFehler;
            FResetPause = std::min(1 << std::min(FResetFehler - 1, 4), MaxResetPause);
            DBLogger->warn(kModulTdatenbankworker, QStringLiteral("Timer1: Zurücksetzen der Datenbankverbindung fehlgeschlagen (%1. Mal); "
                                                  "nächster Versuch in %2 Takten.")
                                       .arg(FResetFehler)
                                       .arg(FResetPause),
                           NXLCAT_RUNNING);
            MeldeStatus(QStringLiteral("Zurücksetzen der Datenbankverbindung fehlgeschlagen."));
            return;
        }
    } else {
        FResetFehler = 0;
        FResetPause = 0;
    }

    if (FSkipCount > 0) {
        --FSkipCount;
        return;
    }

    // What ran leaves its file before the next action runs: a process killed later (also while
    // the next one waits for the server) never sends it again.
    const auto ausfuehren = [this] {
        const TOrt ort = AktuelleAktion->Ort;
        const qint64 stelle = AktuelleAktion->Stelle;
        const bool weiter = AktuelleAusfuehren();
        if (!AktuelleAktion)
            ZeileErledigt(ort, stelle);
        return weiter;
    };
    bool weiter = true;
    if (AktuelleAktion) {
        if (DBLogger->isDebug())
            DBLogger->debug(kModulTdatenbankworker, QStringLiteral("Timer1: Aktion %1 wiederholen.").arg(Kennung(AktuelleAktion->Aktion)),
                            NXLCAT_RUNNING);
        weiter = ausfuehren();
    }
    while (weiter && !AusstehendeAktionen.empty()) {
        // A long line after an outage takes a while: what the director does meanwhile (and the
        // program's end) is taken between two actions, so it is on disk within one action's run
        // and an end waits for no more than the action at work.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (FBeendet || AktuelleAktion || AusstehendeAktionen.empty())
            break;
        AktuelleAktion = std::move(AusstehendeAktionen.front());
        AusstehendeAktionen.pop_front();
        if (DBLogger->isDebug())
            DBLogger->debug(kModulTdatenbankworker, QStringLiteral("Timer1: Aktion %1 ausführen.").arg(Kennung(AktuelleAktion->Aktion)),
                            NXLCAT_RUNNING);
        weiter = ausfuehren();
    }
    AnmeldungenMelden();

    if (!AktuelleAktion && AusstehendeAktionen.empty()) {
        // No closed tournament has an action in line any more.
        FGeschlosseneTurnierIDs.clear();
        MeldeStatus(QStringLiteral("Datenbank aktualisiert."));
        const QDateTime letzter = FUmgebung.LetzterZugriff();
        if (letzter.isValid() && letzter.secsTo(QDateTime::currentDateTime()) > LeerlaufSekunden && FUmgebung.IstVerbunden()) {
            FUmgebung.Trennen();
            MeldeStatus(QStringLiteral("Verbindung wegen Inaktivität getrennt."));
        }
    }
}

void TDatenbankWorker::Cleanup()
{
    if (FBeendet)
        return;
    FBeendet = true;
    if (FTimer)
        FTimer->stop();
    if (!FBackupVerz.isEmpty()) {
        QStringList abgeschlossen;
        abgeschlossen.reserve(static_cast<qsizetype>(FAbgeschlosseneAktionen.size()));
        for (const TDatenbankAktion& a : FAbgeschlosseneAktionen)
            abgeschlossen.append(Zeile(a));
        QString fehler;
        if (!abgeschlossen.isEmpty() && !SchreibeGanz(Pfad(DateiAbgeschlossen), abgeschlossen, fehler))
            DBLogger->error(kModulTdatenbankworker, QStringLiteral("%1 konnte nicht geschrieben werden: %2").arg(DateiAbgeschlossen, fehler),
                            NXLCAT_SHUTDOWN);
    }
    // The tournament the worker knows leaves it as at a reset or a new load.
    TurnierVerlassen(true);
    // What is still in line now has no file of its own to wait in (a closed tournament's
    // actions, and without a folder also the player register's): it goes aside in the
    // program's backup folder, where a person finds it, never in another tournament's folder.
    if (AktuelleAktion && AktuelleAktion->Ort != TOrt::Ablage)
        OhneOrdnerBeiseite(*AktuelleAktion, true);
    for (const TEintrag& e : AusstehendeAktionen)
        if (e.Ort != TOrt::Ablage)
            OhneOrdnerBeiseite(e, true);
    AktuelleAktion.reset();
    AusstehendeAktionen.clear();
    VoranmeldungszeilenFesthalten();
}

TDatenbankWorkerThread::TDatenbankWorkerThread(TDatenbankWorkerUmgebung aUmgebung, int aTimerIntervallMs, int aWarteMs)
{
    auto* worker = new TDatenbankWorker(std::move(aUmgebung));
    FThread = std::make_unique<TWorkerThread>(
        QStringLiteral("Datenbank"), worker, [worker, aTimerIntervallMs] { worker->Initialize(aTimerIntervallMs); },
        [worker] {
            worker->Cleanup();
            worker->AnmeldungenMelden();
        },
        aWarteMs);
}

TDatenbankWorkerThread::~TDatenbankWorkerThread() = default;

#include "moc_tdatenbankworker.cpp"
