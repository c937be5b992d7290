/*
 * Writes file contents that arrive ready-made in messages and passes export orders on for upload.
 * Nachricht picks a handler by message number; the handlers for single exports only choose the
 * texts and leave the work to Exportieren, while the one for all KO rounds calls SchreibeDateien
 * itself. Failures are gathered as text and end in Fehlgeschlagen, which logs and replies.
 * PosteTurnierdateiSpeichern is the sending side: it builds the tournament file on the caller's
 * thread and posts it to this worker.
 */
#include "net/tbackgroundworker.h"

#include <QDir>
#include <QFileInfo>

#include "model/exportauftrag.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"

namespace {

// The language is handed in on each call, so a reply follows the message being handled and no
// language is kept in the worker.
QString Text(const char* aID, TSprache aSprache)
{
    return TTextKatalog::Text(TBackgroundWorker::TextKontext(), QString::fromLatin1(aID), aSprache);
}

// "[B] "
QString Vorsatz(const TExportAuftrag& aAuftrag)
{
    return QLatin1Char('[') + aAuftrag.Bezeichnung + QStringLiteral("] ");
}

// The results folder is made with the tournament; a folder removed since is made again.
void LegeOrdnerAn(const QString& aPfad)
{
    // mkpath also makes missing parent folders. Its result is not used here; the write that
    // follows reports its own error.
    const QString ordner = QFileInfo(aPfad).absolutePath();
    if (!QFileInfo::exists(ordner))
        QDir().mkpath(ordner);
}

tl::expected<void, QString> SchreibeDatei(const QString& aPfad, const QByteArray& aInhalt)
{
    LegeOrdnerAn(aPfad);
    return SchreibeDateiAtomar(aPfad, aInhalt);
}

// The tournament file keeps the order of its builds against the owner thread's own saves.
tl::expected<void, QString> SchreibeTurnierdatei(const TDateiInhalt& aDatei)
{
    // Content without a Reihenfolge takes the plain write. The other branch bypasses
    // SchreibeDatei, so it has to make the folder itself, and it hands over Stand along with the
    // content.
    if (!aDatei.Reihenfolge)
        return SchreibeDatei(aDatei.Pfad, aDatei.Inhalt);
    LegeOrdnerAn(aDatei.Pfad);
    return aDatei.Reihenfolge->Schreibe(aDatei.Pfad, aDatei.Inhalt, aDatei.Stand);
}

} // namespace

TBackgroundWorker::TBackgroundWorker(QObject* aParent) : TWorkerTask(QString(WorkerTaskBackground), aParent) {}

TBackgroundWorker::~TBackgroundWorker() = default;

// The text numbers have a gap (0 gives IDS_11, 1 gives IDS_13, 2 gives IDS_14), so they cannot be
// reckoned from the ID. Any other ID gives an empty name, which the callers put into their texts
// as it is.
QString TBackgroundWorker::KORundenName(int aKORundenID, TSprache aSprache)
{
    switch (aKORundenID) {
    case 0:
        return Text("IDS_11", aSprache);
    case 1:
        return Text("IDS_13", aSprache);
    case 2:
        return Text("IDS_14", aSprache);
    default:
        return {};
    }
}

void TBackgroundWorker::Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext)
{
    // The one message that carries a TDateiInhalt; it has to be handled before the check for a
    // TExportAuftrag below, which would turn it down.
    if (aNachricht == NachrichtTurnierdateiSpeichern) {
        if (aWert.canConvert<TDateiInhalt>())
            OMSaveTurnierAsXML(aWert.value<TDateiInhalt>(), aKontext);
        else
            NichtVerstanden(aNachricht, aWert);
        return;
    }
    // One check for all export messages: a wrong payload ends here whatever its number, and an
    // unknown number with a valid order ends in the default branch.
    if (!aWert.canConvert<TExportAuftrag>()) {
        NichtVerstanden(aNachricht, aWert);
        return;
    }
    const TExportAuftrag auftrag = aWert.value<TExportAuftrag>();
    switch (aNachricht) {
    case NachrichtVorrundeExport:
        OMSaveVorrundeAsXML(auftrag, aKontext);
        return;
    case NachrichtVorrundePDF:
        OMSaveVorrundeAsPDF(auftrag, aKontext);
        return;
    case NachrichtKORundeExport:
        OMSaveKORundeAsXML(auftrag, aKontext);
        return;
    case NachrichtKORundePDF:
        OMSaveKORundeAsPDF(auftrag, aKontext);
        return;
    case NachrichtKORundenExport:
        OMSaveAndUploadKORundenAsXML(auftrag, aKontext);
        return;
    default:
        NichtVerstanden(aNachricht, aWert);
        return;
    }
}

void TBackgroundWorker::OMSaveTurnierAsXML(const TDateiInhalt& aDatei, const TNachrichtKontext& aKontext)
{
    Antworte(AntwortInfo, Text("IDS_37", aKontext.Sprache));
    // An empty path becomes an error before anything touches the disk and takes the same way out
    // as a failed write.
    const tl::expected<void, QString> geschrieben =
        aDatei.Pfad.isEmpty() ? tl::make_unexpected(QStringLiteral("Kein Dateiname für die Turnierdatei"))
                              : SchreibeTurnierdatei(aDatei);
    if (!geschrieben) {
        Fehlgeschlagen(QStringLiteral("Fehler beim speichern der Turnierdatei"), geschrieben.error());
        return;
    }
    Antworte(AntwortErfolg, Text("IDS_16", aKontext.Sprache));
}

// The one caller of Exportieren that asks for an upload; KO rounds go up through
// OMSaveAndUploadKORundenAsXML instead.
void TBackgroundWorker::OMSaveVorrundeAsXML(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext)
{
    const QString b = Vorsatz(aAuftrag);
    Exportieren(aAuftrag, aKontext, b + Text("IDS_39", aKontext.Sprache) + QLatin1Char(' ') + aAuftrag.BezeichnungLang,
                b + Text("IDS_16", aKontext.Sprache),
                QStringLiteral("Fehler beim speichern von [") + aAuftrag.Bezeichnung
                    + QStringLiteral("] Vorrundenergebnisse als XML-Datei"),
                true);
}

void TBackgroundWorker::OMSaveVorrundeAsPDF(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext)
{
    const QString b = Vorsatz(aAuftrag);
    Exportieren(aAuftrag, aKontext,
                b + Text("IDS_39", aKontext.Sprache) + QLatin1Char(' ') + aAuftrag.BezeichnungLang + QLatin1Char(' ')
                    + Text("IDS_33", aKontext.Sprache),
                b + Text("IDS_34", aKontext.Sprache),
                QStringLiteral("Fehler beim speichern von [") + aAuftrag.Bezeichnung
                    + QStringLiteral("] Vorrundenergebnisse als PDF-Datei"),
                false);
}

// Writes the files of one KO round and leaves the upload out, even when the context allows
// uploads.
void TBackgroundWorker::OMSaveKORundeAsXML(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext)
{
    const QString b = Vorsatz(aAuftrag);
    const QString k = KORundenName(aAuftrag.KORundenID, aKontext.Sprache);
    Exportieren(aAuftrag, aKontext, b + Text("IDS_15", aKontext.Sprache) + QLatin1Char(' ') + k,
                b + Text("IDS_16", aKontext.Sprache),
                QStringLiteral("Fehler beim speichern von [") + aAuftrag.Bezeichnung + QStringLiteral("] ") + k
                    + QStringLiteral(" als XML-Datei"),
                false);
}

void TBackgroundWorker::OMSaveKORundeAsPDF(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext)
{
    const QString b = Vorsatz(aAuftrag);
    const QString k = KORundenName(aAuftrag.KORundenID, aKontext.Sprache);
    Exportieren(aAuftrag, aKontext,
                b + Text("IDS_15", aKontext.Sprache) + QLatin1Char(' ') + k + QLatin1Char(' ')
                    + Text("IDS_33", aKontext.Sprache),
                b + Text("IDS_34", aKontext.Sprache),
                QStringLiteral("Fehler beim speichern von [") + aAuftrag.Bezeichnung + QStringLiteral("] ") + k
                    + QStringLiteral(" als PDF-Datei"),
                false);
}

// Does not go through Exportieren, so it sends neither a first reply nor a success reply; only a
// failure is answered from here.
void TBackgroundWorker::OMSaveAndUploadKORundenAsXML(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext)
{
    // Each bracket's file is written even when one before failed; the upload waits for all.
    const tl::expected<void, QString> geschrieben = SchreibeDateien(aAuftrag);
    // One failed file holds back the upload of the whole order, though the other files are already
    // on disk.
    if (!geschrieben) {
        Fehlgeschlagen(QStringLiteral("Fehler beim speichern von [") + aAuftrag.Bezeichnung
                           + QStringLiteral("] KO-Runden als XML-Datei"),
                       geschrieben.error());
        return;
    }
    UploadAnfordern(aAuftrag, aKontext);
}

// Shared course of the single exports: announce, write, report, then ask for the upload. The texts
// come finished from the caller, prefix and language included.
void TBackgroundWorker::Exportieren(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext,
                                    const QString& aErsteAntwort, const QString& aLetzteAntwort,
                                    const QString& aFehlerText, bool aUpload)
{
    Antworte(AntwortInfo, aErsteAntwort);
    const tl::expected<void, QString> geschrieben = SchreibeDateien(aAuftrag);
    if (!geschrieben) {
        // A failed export is no success and gives the upload nothing new to send.
        Fehlgeschlagen(aFehlerText, geschrieben.error());
        return;
    }
    // Success speaks of the written files only; the upload is requested afterwards and its outcome
    // is not awaited.
    Antworte(AntwortErfolg, aLetzteAntwort);
    if (aUpload)
        UploadAnfordern(aAuftrag, aKontext);
}

// Tries every file and joins the errors. With a build error "E" and three files, the second
// without a name, the first and third are still written and the result is "E; Exportdatei ohne
// Namen". An order with neither files nor a build error counts as written.
tl::expected<void, QString> TBackgroundWorker::SchreibeDateien(const TExportAuftrag& aAuftrag) const
{
    // Files that were built are written even when another file of the same order could not be
    // built (message 10 carries every bracket); the build error is reported with the rest.
    QStringList fehler;
    if (!aAuftrag.Fehler.isEmpty())
        fehler.append(aAuftrag.Fehler);
    for (const TExportDatei& datei : aAuftrag.Dateien) {
        tl::expected<void, QString> geschrieben = datei.Datei.isEmpty()
                                                      ? tl::make_unexpected(QStringLiteral("Exportdatei ohne Namen"))
                                                      : SchreibeDatei(datei.Datei, datei.Inhalt);
        if (!geschrieben)
            fehler.append(geschrieben.error());
    }
    if (!fehler.isEmpty())
        return tl::make_unexpected(fehler.join(QStringLiteral("; ")));
    return {};
}

// The log gets text and reason as two entries, the reply gets both in one line.
void TBackgroundWorker::Fehlgeschlagen(const QString& aText, const QString& aGrund)
{
    TNxLogger* log = getDefaultLogger();
    log->error(Modul(), aText, NXLCAT_RUNNING);
    log->error(Modul(), aGrund, NXLCAT_RUNNING);
    Antworte(AntwortFehler, aText + QStringLiteral(": ") + aGrund);
}

// Hands the whole order, file contents included, to the upload task by signal. When the context
// has uploads off, nothing is emitted and nothing is reported.
void TBackgroundWorker::UploadAnfordern(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext)
{
    if (aKontext.Upload)
        Q_EMIT Posten(QString(WorkerTaskUpload), NachrichtDisziplinUpload, QVariant::fromValue(aAuftrag));
}

void PosteTurnierdateiSpeichern()
{
    IWorkerBus* bus = WorkerBus();
    TDaten* daten = Daten();
    // Tested before the build, so no file is put together when no worker is there to write it.
    if (!bus || !daten || !bus->IstGestartet(WorkerTaskBackground))
        return;
    // Built on the calling thread, so the worker receives finished bytes and need not read TDaten
    // while it may be changing.
    tl::expected<TDateiInhalt, QString> datei = daten->ErstelleTurnierdatei();
    if (!datei) {
        // A failed build is only logged; nothing is posted, so the worker sends no reply for it.
        getDefaultLogger()->error(QStringLiteral("TDaten"), datei.error(), NXLCAT_NONE);
        return;
    }
    bus->Post(WorkerTaskBackground, NachrichtTurnierdateiSpeichern, QVariant::fromValue(*datei));
}

#include "moc_tbackgroundworker.cpp"
