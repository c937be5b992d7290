// The data hub's status journal, table snapshots and pre-registration files. The hub's
// operations here run on the thread that owns the tournament; the free functions that write
// finished text run on any thread.

#include "model/tdatendateien.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

#include <pugixml.hpp>

#include "model/ports/iworkerbus.h"
#include "model/speicherfehler.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "model/zeilenwerte.h"
#include "utility/delphidatetime.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/textzeilendatei.h"
#include "utility/unitutility.h"

namespace {

// Turns the state of the live tournament into file names, paths and XML text, and hands finished
// text to an atomic writer. A table snapshot is saved in two steps: ErstelleTischSnapshot reads
// the tournament and packs path, content and journal line into one value, and
// SchreibeTischSnapshot needs nothing but that value. Snapshot numbers come from a running counter
// checked against the files already in the folder. Failures travel back as error texts in
// tl::expected.
const QString kModulTdatendateien = QStringLiteral("TDaten");

// Logs the text and wraps it as the error result, so a caller can log and fail in one return
// statement.
tl::unexpected<QString> FehlerTdatendateien(const QString& aText)
{
    getDefaultLogger()->error(kModulTdatendateien, aText, NXLCAT_NONE);
    return tl::make_unexpected(aText);
}

QString StartdatumImDateinamen(const QDateTime& aTurnierstart)
{
    return FormatDateTimeDelphi(FormatDatumStatusdatei, aTurnierstart);
}

} // namespace

// ---- Free functions ----------------------------------------------------------------------

TVoranmeldungsstand Voranmeldungsstand(const QDateTime& aTurnierende, const QDate& aHeute)
{
    // An invalid end gives a null date, which fails the check below and counts as Abgelaufen.
    const QDate ende = aTurnierende.isValid() ? aTurnierende.date() : QDate();
    if (ende.isValid() && aHeute <= ende)
        return TVoranmeldungsstand::Offen;
    return TVoranmeldungsstand::Abgelaufen;
}

QString StatusdateiName(const QDateTime& aTurnierstart)
{
    return QStringLiteral("Status_") + StartdatumImDateinamen(aTurnierstart) + QStringLiteral(".sav");
}

QString TischSnapshotName(int aNummer, const QDateTime& aTurnierstart)
{
    // The width of 4 is a minimum: 7 becomes "0007", while 12345 keeps its five digits.
    return QStringLiteral("%1_Tische_").arg(aNummer, 4, 10, QLatin1Char('0')) + StartdatumImDateinamen(aTurnierstart)
           + QStringLiteral(".xml");
}

namespace {

// The highest number captured by aMuster's first group among the files of aOrdner that match
// aFilter; -1 when there is none.
int HoechsteDateinummer(const QString& aOrdner, const QString& aFilter, const QRegularExpression& aMuster)
{
    // Starting at -1 lets callers add 1 and get 0 for an empty folder.
    int hoechste = -1;
    // The wildcard only preselects; the regular expression decides and captures the number. A
    // folder that does not exist yields an empty list.
    const QStringList namen = QDir(aOrdner).entryList({aFilter}, QDir::Files);
    for (const QString& name : namen) {
        const QRegularExpressionMatch treffer = aMuster.match(name);
        if (!treffer.hasMatch())
            continue;
        bool ok = false;
        // Digits too long for an int clear ok, so such a file is skipped.
        const int nummer = treffer.captured(1).toInt(&ok);
        // A number that leaves no room for a next one is no snapshot of this program.
        if (ok && nummer < std::numeric_limits<int>::max() - 1)
            hoechste = std::max(hoechste, nummer);
    }
    return hoechste;
}

} // namespace

tl::expected<void, QString> TDateiReihenfolge::Schreibe(const QString& aPfad, const QByteArray& aInhalt, quint64 aStand)
{
    // Held across the check, the write and the update of FGeschrieben; otherwise an older build
    // could pass the check and land after a newer one.
    const std::lock_guard<std::mutex> sperre(FSchreiben);
    // If build 2 was written first, build 1 returns success here without touching the file. An
    // equal number is written again, and 0 means unnumbered and bypasses the order.
    if (aStand != 0 && aStand < FGeschrieben)
        return {};
    tl::expected<void, QString> geschrieben = SchreibeDateiAtomar(aPfad, aInhalt);
    // A failed write leaves FGeschrieben alone, so the same build can be tried again.
    if (geschrieben && aStand > FGeschrieben)
        FGeschrieben = aStand;
    return geschrieben;
}

int HoechsteSnapshotNummer(const QString& aOrdner, const QString& aRest)
{
    // aRest is escaped because characters such as the dot before "xml" would otherwise act as
    // pattern syntax.
    const QRegularExpression muster(QStringLiteral("^(\\d{4,})") + QRegularExpression::escape(aRest) + QLatin1Char('$'));
    return HoechsteDateinummer(aOrdner, QStringLiteral("*.xml"), muster);
}

int HoechsteTischSnapshotNummer(const QString& aOrdner)
{
    // Any start date matches, so the numbering runs on across dates within one folder.
    static const QRegularExpression muster(QStringLiteral("^(\\d+)_Tische_.*\\.xml$"));
    return HoechsteDateinummer(aOrdner, QStringLiteral("*_Tische_*.xml"), muster);
}

QString VoranmeldungsdateiName(const QString& aName, const QDateTime& aTurnierstart)
{
    return BereinigeDateiname(QStringLiteral("Voranmeldung_") + aName + QLatin1Char('_')
                              + StartdatumImDateinamen(aTurnierstart) + QStringLiteral(".xml"));
}

tl::expected<QStringList, QString> LeseStatusjournal(const QString& aStatusdatei)
{
    return LeseZeilen(aStatusdatei);
}

tl::expected<void, QString> SchreibeTischSnapshot(const TTischSnapshot& aSnapshot)
{
    QElapsedTimer uhr;
    uhr.start();
    tl::expected<void, QString> geschrieben = SchreibeDateiAtomar(aSnapshot.Datei.Pfad, aSnapshot.Datei.Inhalt);
    if (!geschrieben)
        return FehlerTdatendateien(geschrieben.error());
    TNxLogger* log = getDefaultLogger();
    if (log->isInfo()) {
        log->info(kModulTdatendateien, aSnapshot.Datei.Pfad, NXLCAT_NONE);
        // 12,000,000 ns is logged as "0,012", with a decimal comma.
        const QString sekunden = QString::number(static_cast<double>(uhr.nsecsElapsed()) / 1e9, 'f', 3)
                                     .replace(QLatin1Char('.'), QLatin1Char(','));
        log->info(kModulTdatendateien, QStringLiteral("Speichern: %1 sek.").arg(sekunden), NXLCAT_NONE);
    }
    return {};
}

// ---- Status journal ----------------------------------------------------------------------

QString TDaten::Statusdatei()
{
    QString pfad;
    if (FTurnier) {
        pfad = FTurnier->AktStatusDatei();
        if (pfad.isEmpty() && !FTurnier->BackupVerz().isEmpty()) {
            // The folder is joined without a separator, so BackupVerz() has to end with one.
            pfad = FTurnier->BackupVerz() + StatusdateiName(FTurnier->Turnierstart());
            // Storing the path keeps later calls on the same journal even if the start date
            // changes.
            FTurnier->SetAktStatusDatei(pfad);
        }
    }
    // The lock covers only the copy that StatusdateiZiel() hands out; without a tournament that
    // copy becomes empty.
    const std::lock_guard<std::mutex> sperre(FStatusdateiMutex);
    FStatusdateiZiel = pfad;
    return pfad;
}

QString TDaten::StatusdateiZiel() const
{
    const std::lock_guard<std::mutex> sperre(FStatusdateiMutex);
    return FStatusdateiZiel;
}

// ---- Table snapshots ---------------------------------------------------------------------

tl::expected<TTischSnapshot, QString> TDaten::ErstelleTischSnapshot(const QString& aAktion, const QString& aFilename)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdatendateien, QStringLiteral("SaveTischeAsXML"));
    if (!FTurnier)
        return FehlerTdatendateien(QStringLiteral("Tischzuordnung kann ohne Turnier nicht gespeichert werden"));

    // A given file name is used as it is and leaves the snapshot counter untouched.
    QString pfad = aFilename;
    if (pfad.isEmpty()) {
        const QString& ordner = FTurnier->BackupVerz();
        if (ordner.isEmpty())
            return FehlerTdatendateien(QStringLiteral("Tischzuordnung kann nicht gespeichert werden: das Turnier hat kein "
                                         "Sicherungsverzeichnis"));
        // An earlier run of the same tournament left its snapshots in this folder: continue
        // behind them instead of overwriting them.
        const int nummer = std::max(BackupCountTische(), HoechsteTischSnapshotNummer(ordner) + 1);
        // With the counter at 0 and 0007 as the highest file, this snapshot gets 8 and the counter
        // moves to 9; a counter of 12 would win over 8.
        pfad = ordner + TischSnapshotName(nummer, FTurnier->Turnierstart());
        SetBackupCountTische(nummer + 1);
    }

    pugi::xml_document dokument;
    pugi::xml_node wurzel = NeuesXMLDokument(dokument);
    pugi::xml_node aktion = wurzel.append_child("Aktion");
    aktion.append_attribute("Beschreibung").set_value(aAktion.toUtf8().constData());
    aktion.append_attribute("Zeitpunkt").set_value(XMLStartzeit(QDateTime::currentDateTime()).toUtf8().constData());
    const int backupCount = FBackupCount.fetch_add(1);
    aktion.append_attribute("Backupcount").set_value(backupCount);
    GetTischeAsXML(wurzel, FTischListe);

    TTischSnapshot snapshot;
    snapshot.Datei.Pfad = pfad;
    snapshot.Datei.Inhalt = XMLDokumentAlsText(dokument);
    snapshot.Statuszeile = TStatuszeile::Tischdatei(backupCount + 1, QFileInfo(pfad).fileName(), aAktion).AsString();
    FTurnier->SetAktTischXML(pfad);
    // Cleared at build time, not after the write, so a change made while another thread is still
    // writing stays marked.
    SetTischeGeaendert(false);
    return snapshot;
}

tl::expected<void, QString> TDaten::SaveTischeAsXML(const QString& aAktion, const QString& aFilename)
{
    tl::expected<TTischSnapshot, QString> snapshot = ErstelleTischSnapshot(aAktion, aFilename);
    if (!snapshot)
        return tl::make_unexpected(snapshot.error());
    tl::expected<void, QString> geschrieben = SchreibeTischSnapshot(*snapshot);
    // Reports success and failure alike, hence before the early return. A failed build never gets
    // here.
    SpeicherungMelden(geschrieben);
    if (!geschrieben)
        return geschrieben;
    // Posted only after the write succeeded, so the journal does not announce a file that was
    // never written. Without a bus the save still counts as successful.
    if (IWorkerBus* bus = WorkerBus())
        bus->Post(WorkerTaskStatus, NachrichtStatuszeile, snapshot->Statuszeile);
    return {};
}

void TDaten::SaveStatusAsXML()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdatendateien, QStringLiteral("SaveStatusAsXML"));
}
