// The discipline's snapshots: the numbered XML file of its whole playing state in its own
// backup folder, the journal line that announces it, and reading such a file back into a
// discipline that was just loaded from the tournament state file.

#include "engines/tdisziplin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "engines/wartehinweis.h"
#include "engines/xmlrunden.h"
#include "model/speicherfehler.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/delphidatetime.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTdisziplinStatus = QStringLiteral("TDisziplin");

TTurnier* LaufendesTurnierTdisziplinStatus()
{
    TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// "<aNummer, at least four digits>_<short code>_<start dd_mm_yyyy>.xml". The restore paths
// read the number back from the first four characters.
QString SnapshotName(int aNummer, const QString& aBezeichnung, const QDateTime& aTurnierstart)
{
    return QStringLiteral("%1_").arg(aNummer, 4, 10, QLatin1Char('0')) + aBezeichnung + QLatin1Char('_')
           + FormatDateTimeDelphi(FormatDatumStatusdatei, aTurnierstart) + QStringLiteral(".xml");
}

// The highest number of this discipline's snapshots already in aOrdner (an earlier run of the
// same tournament); -1 when there is none.
int HoechsteDisziplinSnapshotNummer(const QString& aOrdner, const QString& aBezeichnung, const QDateTime& aTurnierstart)
{
    return ::HoechsteSnapshotNummer(aOrdner, QLatin1Char('_') + aBezeichnung + QLatin1Char('_')
                                               + FormatDateTimeDelphi(FormatDatumStatusdatei, aTurnierstart)
                                               + QStringLiteral(".xml"));
}


} // namespace

// ---- Writing -------------------------------------------------------------------------------

namespace {

// A discipline's snapshot built and ready to be written.
struct TDisziplinSnapshot {
    QString Pfad;
    // The number of a numbered snapshot (none for a named file).
    std::optional<int> Nummer;
    int BackupCount = 0;
    QByteArray Inhalt;
};

} // namespace

tl::expected<void, QString> TDisziplin::SaveStatusAsXML(const QString& aAktion, bool aBackground,
                                                        const QString& aFilename)
{
    TNxLogger* log = getDefaultLogger();
    const TNxFunktionsSpur spur(log, kModulTdisziplinStatus, QStringLiteral("SaveStatusAsXML"));
    TDaten* daten = Daten();
    // The background variant runs off the user-interface thread and touches no view.
    // The hourglass and the notice for as long as the snapshot is written.
    const TWarteHinweis hinweis(aBackground || !daten ? nullptr : daten->Hauptfenster(),
                                IdsText(QStringLiteral("IDS_264")) + aAktion + QLatin1Char(')'));
    return SchreibeStatus(aAktion, aBackground, aFilename, false);
}

void TDisziplin::SaveStatusAsXMLImHintergrund(const QString& aAktion)
{
    IWorkerBus* bus = WorkerBus();
    if (!bus || !bus->IstGestartet(WorkerTaskStatus)) {
        (void)SaveStatusAsXML(aAktion);
        return;
    }
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinStatus, QStringLiteral("SaveStatusAsXML"));
    (void)SchreibeStatus(aAktion, false, QString(), true);
}

tl::expected<void, QString> TDisziplin::SchreibeStatus(const QString& aAktion, bool aBackground,
                                                       const QString& aFilename, bool aDurchStatustask)
{
    TNxLogger* log = getDefaultLogger();
    TDaten* daten = Daten();

    QString pfad = aFilename;
    // A failed snapshot is reported and leaves every counter as it was: its number is taken by
    // the next snapshot that is really written.
    const auto fehlschlag = [&](const QString& aGrund, const std::exception* aAusnahme = nullptr) {
        log->error(kModulTdisziplinStatus, QStringLiteral("Fehler beim speichern der Statusdatei ") + aFilename, NXLCAT_NONE);
        log->error(kModulTdisziplinStatus, aGrund, NXLCAT_NONE, aAusnahme);
        log->error(kModulTdisziplinStatus,
                   QStringLiteral("Statusdatei ") + (pfad.isEmpty() ? QStringLiteral("-") : pfad)
                       + QStringLiteral(" der Disziplin ") + FBezeichnung + QStringLiteral(" (") + aAktion
                       + QStringLiteral(") nicht geschrieben"),
                   NXLCAT_NONE);
        return tl::make_unexpected(aGrund);
    };

    if (!daten)
        return fehlschlag(QStringLiteral("Kein Datenobjekt vorhanden"));

    TDisziplinSnapshot snapshot;
    if (pfad.isEmpty()) {
        const TTurnier* turnier = daten->Turnier();
        if (!turnier)
            return fehlschlag(QStringLiteral("Kein laufendes Turnier"));
        if (FBackupVerz.isEmpty())
            return fehlschlag(QStringLiteral("Die Disziplin hat kein Sicherungsverzeichnis"));
        const QString bezeichnung = DateiBezeichnung();
        // Snapshots an earlier run left in the folder are continued, never overwritten.
        snapshot.Nummer =
            std::max(FBackupCount, HoechsteDisziplinSnapshotNummer(FBackupVerz, bezeichnung, turnier->Turnierstart()) + 1);
        pfad = FBackupVerz + SnapshotName(*snapshot.Nummer, bezeichnung, turnier->Turnierstart());
    }
    snapshot.Pfad = pfad;

    snapshot.BackupCount = daten->BackupCount();
    try {
        pugi::xml_document dokument;
        pugi::xml_node wurzel = NeuesXMLDokument(dokument);
        pugi::xml_node aktion = wurzel.append_child("Aktion");
        aktion.append_attribute("Beschreibung").set_value(aAktion.toUtf8().constData());
        aktion.append_attribute("Zeitpunkt").set_value(XMLStartzeit(QDateTime::currentDateTime()).toUtf8().constData());
        aktion.append_attribute("Backupcount").set_value(snapshot.BackupCount);
        GetAsXML(wurzel, *this, true, daten->TischListe(), XMLMitOstrabel(), SchreibeRundenXML);
        snapshot.Inhalt = XMLDokumentAlsText(dokument);
    } catch (const std::exception& ausnahme) {
        return fehlschlag(QString::fromUtf8(ausnahme.what()), &ausnahme);
    }

    const auto zaehlen = [&] {
        // The hub's count is shared with the table snapshots; it counts files that exist (or,
        // handed to the status task, are about to).
        daten->SetBackupCount(std::max(daten->BackupCount(), snapshot.BackupCount + 1));
        if (snapshot.Nummer)
            FBackupCount = *snapshot.Nummer + 1;
        FAktBackupDatei = pfad;
    };
    const QString zeile = GetStatusStr(STATUS_BACKUPDATEI, QFileInfo(pfad).fileName());
    if (aDurchStatustask) {
        // The task writes the file and then its journal line, in the order of every line
        // posted before and after it.
        zaehlen();
        TDateiInhalt datei;
        datei.Pfad = pfad;
        datei.Inhalt = std::move(snapshot.Inhalt);
        WorkerBus()->Post(WorkerTaskStatus, NachrichtStatusSpeichern,
                          QVariant::fromValue(TTischSnapshot{std::move(datei), zeile}));
        return {};
    }

    // A snapshot that could not be written reaches the director (a discipline without a folder
    // or tournament has nothing to write to yet).
    if (tl::expected<void, QString> geschrieben = SchreibeDateiAtomar(pfad, snapshot.Inhalt); !geschrieben) {
        if (!aBackground)
            SpeicherungMelden(geschrieben);
        return fehlschlag(geschrieben.error());
    }
    zaehlen();
    if (IWorkerBus* bus = WorkerBus())
        bus->Post(WorkerTaskStatus, NachrichtStatuszeile, zeile);
    if (!aBackground)
        SpeicherungMelden({});
    return {};
}

QString TDisziplin::GetStatusStr(int aStatustyp, const QString& aFilename) const
{
    const TDaten* daten = Daten();
    const int transaktion = daten ? daten->AktuelleTransaktionsnummer() : 0;
    if (aStatustyp == STATUS_BACKUPDATEI)
        return TStatuszeile::Backupdatei(FID, transaktion, aFilename, FBezeichnung + IdsText(QStringLiteral("IDS_85")))
            .AsString();
    return TStatuszeile::OhneFelder(aStatustyp, FID, transaktion, QString()).AsString();
}

// ---- Reading -------------------------------------------------------------------------------

tl::expected<void, QString> TDisziplin::GetStatusFromXML(const QString& aFilename, bool aLadeTische)
{
    TNxLogger* log = getDefaultLogger();
    const TNxFunktionsSpur spur(log, kModulTdisziplinStatus, QStringLiteral("GetStatusFromXML"));
    const auto fehler = [&](const QString& aGrund) {
        const QString text = QStringLiteral("Statusdatei ") + aFilename + QStringLiteral(" kann nicht gelesen werden: ")
                             + aGrund;
        log->error(kModulTdisziplinStatus, text, NXLCAT_NONE);
        return tl::make_unexpected(text);
    };

    // A discipline that never wrote a snapshot has none to read: nothing changes.
    if (!QFileInfo(aFilename).isFile()) {
        log->warn(kModulTdisziplinStatus, QStringLiteral("Statusdatei ") + aFilename + QStringLiteral(" nicht vorhanden"), NXLCAT_NONE);
        return {};
    }

    // Step 1: read and check the whole document; nothing is changed before it is complete.
    QFile datei(aFilename);
    if (!datei.open(QIODevice::ReadOnly))
        return fehler(datei.errorString());
    QByteArray inhalt = datei.readAll();
    pugi::xml_document dokument;
    const tl::expected<pugi::xml_node, QString> geparst = LeseXMLWurzelImPuffer(dokument, inhalt);
    if (!geparst)
        return fehler(geparst.error());
    const pugi::xml_node wurzel = *geparst;

    QDateTime zeitpunkt = QDateTime::currentDateTime();
    if (const pugi::xml_node aktion = wurzel.child("Aktion")) {
        TXMLElementLeser leser(aktion);
        zeitpunkt = leser.Zeit("Zeitpunkt");
        if (!leser.Ok())
            return fehler(leser.Fehler());
    }

    std::vector<TTischXML> tische;
    if (const pugi::xml_node tischElement = wurzel.child("Tische"); aLadeTische && tischElement) {
        auto gelesen = LeseTischeXML(tischElement);
        if (!gelesen)
            return fehler(gelesen.error());
        tische = std::move(*gelesen);
    }

    const pugi::xml_node disziplinElement = wurzel.child("Disziplin");
    // The element's settings and teams, read once for the check below and for the reading.
    std::optional<TDisziplinXML> disziplinDaten;
    if (disziplinElement) {
        // The settings, teams and rounds are checked as a whole by their reader; what decides
        // whether this discipline may take the document at all is checked before any table
        // changes.
        auto gelesen = LeseDisziplinXML(disziplinElement);
        if (!gelesen)
            return fehler(gelesen.error());
        disziplinDaten = std::move(*gelesen);
        if (disziplinDaten->ID != FID)
            return fehler(QStringLiteral("die Datei gehört zur Disziplin %1, nicht zu %2 (%3)")
                              .arg(disziplinDaten->ID)
                              .arg(FID)
                              .arg(FBezeichnung));
        // The reader creates every round, bracket and match anew: into a discipline that is
        // already in play it would add them a second time.
        if (!FVorrunden.empty() || FNaechsteRunde || FProfiKO || FAmateurKO || FRookieKO
            || !FEndPlatzierungen.empty())
            return fehler(QStringLiteral("die Disziplin %1 hat bereits Runden; ein Spielstand wird nur in eine "
                                         "Disziplin ohne Runden geladen")
                              .arg(FBezeichnung));
    }

    // Step 2: apply.
    TDaten* daten = Daten();
    if (daten) {
        for (const TTischXML& tischDaten : tische) {
            // A table the tournament does not have (any more) is left out.
            if (TTisch* tisch = daten->GetTischByID(tischDaten.TischID)) {
                SetTischFromXML(tischDaten, *tisch);
                if (tisch->BevorzugterTisch())
                    daten->SetBevorzugterTisch(tisch, true);
            }
        }
    }

    if (disziplinElement) {
        TLeseKontext kontext;
        kontext.Modus = TLeseModus::Status;
        kontext.Turnier = LaufendesTurnierTdisziplinStatus();
        // Logs its own refusal; a fault found there leaves the discipline as it was (tables
        // read above stay read).
        if (auto gelesen = LeseDisziplinStatusXML(disziplinElement, *this, kontext, zeitpunkt, &*disziplinDaten); !gelesen)
            return tl::make_unexpected(QStringLiteral("Statusdatei ") + aFilename + QStringLiteral(": ")
                                       + gelesen.error());
        SetBackupVerz();

        const bool vorrundeLaeuft = !FVorrundeBeendet;
        // The phase buttons as the running program left them at this state.
        if (vorrundeLaeuft)
            SetzePhasenKnoepfe(PhasenKnoepfeNachStand());
        if (FFrame) {
            // The statistics serve Swiss rounds only.
            if (FRundenSystem != SystemSchweizer)
                FFrame->SetTabSheetStatistikenVisible(false);
            if (vorrundeLaeuft)
                FFrame->UpdateTabelle();
            FFrame->UpdateRollOut(false);
        }
        if (IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr)
            fenster->UpdateSpieleUebersicht();
        // The columns of the screens' standings follow the round system just read.
        for (IMonitorTabellenPort* tabellen : FMonitore) {
            if (tabellen)
                tabellen->TabelleResize();
        }
    }
    return {};
}
