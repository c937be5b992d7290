/*
 * Finds what a restore can start from, decides which files go, and puts the tables, the journal
 * and the live-ticker actions back to the chosen point. A restore point travels as an index into
 * the entries in file order; for the journal cut, the entry's own line number and time are used
 * instead. The order matters: the cut is tried on the lines in memory and the folder archived
 * before a snapshot is deleted, and the state file is loaded before the snapshot functions run,
 * because they take folders and tables from the running tournament. Failures that stop a step come
 * back as text, while a single unusable entry, table or line is logged and skipped.
 */
#include "engines/twiederherstellung_auswahl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "engines/tdisziplin.h"
#include "engines/twiederherstellung.h"
#include "model/ordnerpfad.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tdatendateien.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "model/vergleicher.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"
#include "utility/textzeilendatei.h"
#include "utility/zipdatei.h"

namespace {

// The same module name as in the restore's main sequence, so that the messages of both stand
// together in the log.
const QString kModulTwiederherstellungAuswahl = QStringLiteral("TTurnierWiederherstellenDlg");
// The database worker's file of held-back actions in the tournament's backup folder.
const QString kLiveTickerDatei = QStringLiteral("LiveTicker_offen.sav");

void WarnungTwiederherstellungAuswahl(const QString& aText)
{
    // Without a logger the message is dropped; the work itself goes on.
    if (TNxLogger* log = getDefaultLogger())
        log->warn(kModulTwiederherstellungAuswahl, aText, NXLCAT_NONE);
}

void InfoTwiederherstellungAuswahl(const QString& aText)
{
    if (TNxLogger* log = getDefaultLogger(); log && log->isInfo())
        log->info(kModulTwiederherstellungAuswahl, aText, NXLCAT_NONE);
}

// An empty folder gives "/", the root of the file system; SnapshotImOrdner turns an empty folder
// away before it gets here.
QString MitSchraegstrich(const QString& aOrdner)
{
    return aOrdner.endsWith(QLatin1Char('/')) ? aOrdner : aOrdner + QLatin1Char('/');
}

// An empty name and "-1" both mean that the entry has no file. Such entries are passed over
// silently, whereas any other unusable name is worth a warning when snapshots are collected for
// deletion.
bool OhneSnapshot(const QString& aName)
{
    return aName.isEmpty() || aName == QLatin1String("-1");
}

} // namespace

// ---- Tournament folders --------------------------------------------------------------------

namespace {

// The most characters of a name and of a place the list shows; a longer one ends in "…".
constexpr qsizetype kAnzeigeNameTwiederherstellungAuswahl = 100;
constexpr qsizetype kAnzeigeOrtTwiederherstellungAuswahl = 40;

// The ellipsis counts towards the limit, so the result is at most aZeichen long: with a limit of
// 40, a text of 40 characters stays as it is and one of 41 becomes its first 39 and "…".
QString FuerDieAnzeige(const QString& aText, qsizetype aZeichen)
{
    return aText.size() <= aZeichen ? aText : aText.left(aZeichen - 1) + QChar(0x2026);
}

// Name and place as the list shows them, read from the "Turnier" element at the beginning of
// the tournament file aDatei (the rest of the file is not read); nullopt when it has none.
std::optional<QString> TurniernameAusDatei(const QString& aDatei)
{
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader leser(&datei);
    // atEnd() also becomes true on a parse error, so a damaged file ends the loop and gives
    // nullopt like one without the element.
    while (!leser.atEnd()) {
        if (leser.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (leser.name() == QLatin1String("Turnier")) {
            const QXmlStreamAttributes werte = leser.attributes();
            // A missing attribute reads as empty text, so the separating space is there even when
            // name or place is absent.
            return FuerDieAnzeige(werte.value(QLatin1String("Name")).toString(), kAnzeigeNameTwiederherstellungAuswahl)
                   + QLatin1Char(' ')
                   + FuerDieAnzeige(werte.value(QLatin1String("Ort")).toString(), kAnzeigeOrtTwiederherstellungAuswahl);
        }
        // The element may be the outermost one or the first inside "root". Any other start element
        // ends the search, which keeps a large foreign file from being read to its end.
        if (leser.name() != QLatin1String("root"))
            break;
    }
    return std::nullopt;
}

} // namespace

// Name and place are taken from the front and the date from the back, so further parts between
// them are ignored. "Cup_Halle_14_05_2022" splits into five parts: parts 0 and 1 give "Cup Halle",
// parts 2 to 4 give the 14th of May 2022. The result is nullopt when the date does not read, which
// is how other folders are told apart.
std::optional<TTurnierVerzeichnis> TurnierVerzeichnisAusOrdnername(const QString& aOrdnername)
{
    const QStringList teile = aOrdnername.split(QLatin1Char('_'));
    const qsizetype n = teile.size();
    // Two parts for name and place and three for the date are the minimum; this also keeps the
    // indices n - 3 to n - 1 valid.
    if (n < 5)
        return std::nullopt;
    bool tagOk = false;
    bool monatOk = false;
    bool jahrOk = false;
    const int tag = teile[n - 3].toInt(&tagOk);
    const int monat = teile[n - 2].toInt(&monatOk);
    // Just the first four characters of the last part count, so text following the year does not
    // spoil the date.
    const int jahr = teile[n - 1].left(4).toInt(&jahrOk);
    const QDate datum(jahr, monat, tag);
    // The three flags catch parts that are not numbers, isValid() catches numbers that form no
    // calendar day, such as 31_02.
    if (!tagOk || !monatOk || !jahrOk || !datum.isValid())
        return std::nullopt;
    TTurnierVerzeichnis verzeichnis;
    verzeichnis.SetTurniername(FuerDieAnzeige(teile[0], kAnzeigeNameTwiederherstellungAuswahl) + QLatin1Char(' ')
                               + FuerDieAnzeige(teile[1], kAnzeigeOrtTwiederherstellungAuswahl));
    verzeichnis.SetTurnierdatum(QDateTime(datum, QTime(0, 0)));
    return verzeichnis;
}

std::vector<TTurnierOrdner> LeseTurnierOrdner(const QString& aBackupVerz)
{
    // A name or place too long for a folder was shortened to its beginning, "~" and a checksum:
    // the list shows it from the tournament file.
    static const QRegularExpression gekuerzt(QStringLiteral("~[0-9a-f]{8}_"));
    std::vector<TTurnierOrdner> ordner;
    const QStringList namen = QDir(aBackupVerz).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : namen) {
        // This is the folder ArchiviereTurnierordner writes its zip files to; it is passed over
        // without a log entry.
        if (name.compare(QLatin1String("archive"), Qt::CaseInsensitive) == 0)
            continue;
        if (auto verzeichnis = TurnierVerzeichnisAusOrdnername(name)) {
            if (gekuerzt.match(name).hasMatch()) {
                // The tournament file lies beside the folder and bears its full name. When it
                // cannot be read, the shortened name from the folder stays in the list.
                if (const auto ganz = TurniernameAusDatei(MitSchraegstrich(aBackupVerz) + name + QStringLiteral(".xml")))
                    verzeichnis->SetTurniername(*ganz);
            }
            ordner.push_back(TTurnierOrdner{name, *verzeichnis});
        } else
            InfoTwiederherstellungAuswahl(QStringLiteral("Ordner %1 ist kein Turnierordner und wird nicht angeboten").arg(name));
    }
    // Folders that compare as equal keep the name order entryList gave them, so the list looks the
    // same on each call.
    std::stable_sort(ordner.begin(), ordner.end(), [](const TTurnierOrdner& a, const TTurnierOrdner& b) {
        return VergleicheTurnierVerzeichnisse(&a.Verzeichnis, &b.Verzeichnis) < 0;
    });
    return ordner;
}

// ---- Journal entries and the restore point --------------------------------------------------

std::vector<qsizetype> NeuesteZuerst(const std::vector<TTurnierFortschritt>& aEintraege)
{
    // Indices are sorted and the entries stay where they are: a row picked from the sorted list
    // still yields the position in file order that the functions taking aBis expect.
    std::vector<qsizetype> indizes(aEintraege.size());
    std::iota(indizes.begin(), indizes.end(), qsizetype{0});
    std::stable_sort(indizes.begin(), indizes.end(), [&aEintraege](qsizetype a, qsizetype b) {
        return VergleicheTurnierFortschritte(&aEintraege[static_cast<std::size_t>(a)],
                                             &aEintraege[static_cast<std::size_t>(b)])
            < 0;
    });
    return indizes;
}

// Snapshot entries of a discipline fail this test, but those of the tables (STATUS_TISCHDATEI)
// pass it.
bool InVersionsliste(const TTurnierFortschritt& aEintrag)
{
    return aEintrag.Statustyp() != STATUS_BACKUPDATEI && aEintrag.Statustyp() != STATUS_FREILOSSPIEL_BEENDET;
}

// An empty journal gives -1. That is also the value of TWiederherstellung::BisEnde, so a caller
// has to check for it; LaufendesTurnierWiederherstellen refuses a negative index. The cast comes
// before the subtraction because the unsigned size would wrap around at 0.
qsizetype LetzterStand(const std::vector<TTurnierFortschritt>& aEintraege)
{
    // The journal's last line: everything written stays, whatever the clock said meanwhile.
    return static_cast<qsizetype>(aEintraege.size()) - 1;
}

// ---- Snapshot files -------------------------------------------------------------------------

bool IstSnapshotName(const QString& aName)
{
    // At least four digits, an underscore and a bare file name: "0003_OD_14_05_2022.xml" matches,
    // "003_OD.xml" and "../0003_OD.xml" do not. Slash, backslash and colon are barred because the
    // name comes from a journal line and is appended to a folder path.
    static const QRegularExpression form(QStringLiteral("^[0-9]{4,}_[^/\\\\:]+\\.xml$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(aName).hasMatch();
}

// Turns a name from the journal into a path, provided it is a regular file lying directly in
// aOrdner. Both deleting and loading snapshots go through here, so loosening a check widens what a
// journal line can delete.
std::optional<QString> SnapshotImOrdner(const QString& aOrdner, const QString& aName)
{
    if (aOrdner.isEmpty() || !IstSnapshotName(aName))
        return std::nullopt;
    const QString pfad = MitSchraegstrich(aOrdner) + aName;
    const QFileInfo info(pfad);
    // isFile() follows links, so a link to a regular file has to be excluded separately.
    if (!info.isFile() || info.isSymLink())
        return std::nullopt;
    // Both sides are compared in canonical form; a backup folder that is itself reached through a
    // link therefore still matches its own files.
    const QString ordner = QFileInfo(aOrdner).canonicalFilePath();
    if (ordner.isEmpty() || info.canonicalPath() != ordner)
        return std::nullopt;
    return pfad;
}

// Collects paths and deletes nothing. The folders come from aTurnier, so the restored tournament
// must already be loaded.
QStringList ZuLoeschendeSnapshots(const TTurnier& aTurnier, const std::vector<TTurnierFortschritt>& aEintraege,
                                  qsizetype aBis)
{
    QStringList dateien;
    // The restore point's own entry is kept: with 10 entries and aBis 6, indices 7 to 9 are looked
    // at. Here -1 does not mean the end of the journal but selects from the first entry on. The
    // lower bound of 0 keeps a smaller aBis from becoming a huge index in the unsigned cast.
    for (std::size_t i = static_cast<std::size_t>(std::max<qsizetype>(aBis + 1, 0)); i < aEintraege.size(); ++i) {
        const TTurnierFortschritt& eintrag = aEintraege[i];
        QString ordner;
        if (eintrag.Statustyp() == STATUS_TISCHDATEI) {
            ordner = aTurnier.BackupVerz();
        } else if (eintrag.Statustyp() == STATUS_BACKUPDATEI) {
            // Without the discipline there is no folder to look in, so its entry is skipped.
            const TDisziplin* disziplin = aTurnier.Disziplin(eintrag.DisziplinID());
            if (!disziplin)
                continue;
            ordner = disziplin->BackupVerz();
        } else {
            continue;
        }
        if (OhneSnapshot(eintrag.BackupDatei()))
            continue;
        if (const auto pfad = SnapshotImOrdner(ordner, eintrag.BackupDatei())) {
            // A file named by several entries is listed once; a second attempt to remove it would
            // fail and log a misleading warning.
            if (!dateien.contains(*pfad))
                dateien.append(*pfad);
        } else {
            WarnungTwiederherstellungAuswahl(QStringLiteral("Journalzeile %1 nennt keine Snapshotdatei in %2, nichts gelöscht: %3")
                        .arg(eintrag.Zeilennummer())
                        .arg(ordner, eintrag.BackupDatei()));
        }
    }
    return dateien;
}

// Removes the paths as given, without checking them again; they should come from
// ZuLoeschendeSnapshots. One failure does not stop the rest, so the count can be lower than the
// length of the list.
int LoescheSnapshots(const QStringList& aDateien)
{
    int geloescht = 0;
    for (const QString& datei : aDateien) {
        if (QFile::remove(datei)) {
            ++geloescht;
            InfoTwiederherstellungAuswahl(QStringLiteral("Snapshot %1 gelöscht").arg(datei));
        } else {
            WarnungTwiederherstellungAuswahl(QStringLiteral("Snapshot %1 kann nicht gelöscht werden").arg(datei));
        }
    }
    return geloescht;
}

std::optional<qsizetype> TischSnapshotEintrag(const std::vector<TTurnierFortschritt>& aEintraege, qsizetype aBis)
{
    // An aBis past the end is brought back to the last entry. A negative one, BisEnde included,
    // leaves nothing to search and gives nullopt.
    const qsizetype letzter = std::min(aBis, static_cast<qsizetype>(aEintraege.size()) - 1);
    for (qsizetype i = letzter; i >= 0; --i) {
        const TTurnierFortschritt& eintrag = aEintraege[static_cast<std::size_t>(i)];
        // An entry without a file does not end the search: if entry 2 names a file and entry 5 has
        // "-1", aBis 6 gives 2.
        if (eintrag.Statustyp() == STATUS_TISCHDATEI && !OhneSnapshot(eintrag.BackupDatei()))
            return i;
    }
    return std::nullopt;
}

// The first table in list order keeps a shared number, each later one gets a new number above the
// highest: 1, 2, 2, 5 becomes 1, 2, 6, 5. The returned texts, one per changed table, are meant for
// the user.
QStringList TischnummernEindeutig(TDaten& aDaten)
{
    QStringList hinweise;
    std::unordered_set<int> nummern;
    int hoechste = 0;
    // The highest number has to be known for the whole list before the first change, otherwise a
    // new number could collide with a table further down.
    for (const auto& tisch : aDaten.TischListe())
        hoechste = std::max(hoechste, tisch->Tischnummer());
    for (const auto& tisch : aDaten.TischListe()) {
        if (nummern.insert(tisch->Tischnummer()).second)
            continue;
        const int alt = tisch->Tischnummer();
        tisch->SetTischnummer(++hoechste);
        nummern.insert(hoechste);
        hinweise.append(QStringLiteral("Tischnummer %1 kommt mehrfach vor: der Tisch mit der ID %2 hat jetzt die Nummer %3.")
                            .arg(alt)
                            .arg(tisch->TischID())
                            .arg(hoechste));
        WarnungTwiederherstellungAuswahl(hinweise.back());
    }
    return hinweise;
}

// Everything is read and parsed before the first table is touched, so a failure leaves the tables
// as they were. Tables are matched by ID and none are created, which is why the state file with
// the table list must be loaded first; a table the snapshot does not mention keeps its state.
// Returns how many tables were set.
tl::expected<int, QString> LadeTischSnapshot(const QString& aPfad)
{
    TDaten* daten = Daten();
    if (!daten)
        return tl::make_unexpected(QStringLiteral("Keine Turnierdaten"));
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(QStringLiteral("Tischdatei %1 kann nicht gelesen werden: %2").arg(aPfad, datei.errorString()));
    pugi::xml_document dokument;
    const auto wurzel = LeseXMLWurzel(dokument, datei.readAll());
    if (!wurzel)
        return tl::make_unexpected(QStringLiteral("Tischdatei %1: %2").arg(aPfad, wurzel.error()));
    QStringList hinweise;
    const auto tische = LeseTischeXML(wurzel->child("Tische"), &hinweise);
    if (!tische)
        return tl::make_unexpected(QStringLiteral("Tischdatei %1: %2").arg(aPfad, tische.error()));
    TXMLElementLeser aktion(wurzel->child("Aktion"));
    const std::optional<QDateTime> zeitpunkt = aktion.ZeitOpt("Zeitpunkt");

    int angewendet = 0;
    for (const TTischXML& tisch : *tische) {
        if (TTisch* ziel = daten->GetTischByID(tisch.TischID)) {
            SetTischFromXML(tisch, *ziel);
            ++angewendet;
        } else {
            WarnungTwiederherstellungAuswahl(QStringLiteral("Tisch mit ID %1 aus %2 ist nicht in der Tischliste, übersprungen").arg(tisch.TischID).arg(aPfad));
        }
    }
    // A snapshot written while two tables shared a number is taken, not refused; the numbers
    // are made unique again and the director is told.
    hinweise.append(TischnummernEindeutig(*daten));
    // The hints of the reader and of the renumbering are shown in one message. The answer is
    // discarded, since OK is the only button and the tables are already changed.
    if (!hinweise.isEmpty() && daten->Rueckfrage())
        (void)daten->Rueckfrage()->Bestaetigen(hinweise.join(QLatin1Char('\n')), TRueckfrageKnoepfe::Ok);
    // The next table snapshot continues after the loaded one: "0003_..." sets the counter to 4. A
    // name without a leading number gives -1 and leaves the counter alone.
    if (const int nummer = SnapshotNummer(QFileInfo(aPfad).fileName()); nummer >= 0)
        daten->SetBackupCountTische(nummer + 1);
    // A time that is absent or does not read leaves the data hub's present value in place.
    if (zeitpunkt && aktion.Ok())
        daten->SetTischeZeitpunkt(*zeitpunkt);
    if (TTurnier* turnier = daten->Turnier())
        turnier->SetAktTischXML(aPfad);
    InfoTwiederherstellungAuswahl(QStringLiteral("Tische aus %1 geladen (%2)").arg(aPfad).arg(angewendet));
    return angewendet;
}

// ---- Journal cut ----------------------------------------------------------------------------

tl::expected<QStringList, QString> GeschnittenesJournal(const QStringList& aZeilen, const TTurnierFortschritt& aPunkt)
{
    // Line numbers start at 1, list indices at 0, hence zeile - 1 below. The function works on the
    // given lines alone, so the restore can use it as a trial before anything on disk changes.
    const int zeile = aPunkt.Zeilennummer();
    if (zeile < 1 || zeile > aZeilen.size())
        return tl::make_unexpected(
            QStringLiteral("Das Journal hat keine Zeile %1 (es hat %2 Zeilen)").arg(zeile).arg(aZeilen.size()));
    const QString zeit = aPunkt.Zeitpunkt().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"));
    // The number alone could point at another line if the file had changed since its entries were
    // read; the time at the start of the line confirms that it is still the chosen entry.
    if (!aZeilen[zeile - 1].startsWith(zeit))
        return tl::make_unexpected(QStringLiteral("Zeile %1 des Journals trägt nicht die Zeit %2 des gewählten Eintrags")
                                       .arg(zeile)
                                       .arg(zeit));
    return aZeilen.mid(0, zeile);
}

// Reads the file anew and repeats the check on what is there now. Appends must be held off from
// the read to the write, as the restore does through JournalExklusiv; a line added in between
// would be lost when the file is replaced.
tl::expected<void, QString> SchneideJournal(const QString& aDatei, const TTurnierFortschritt& aPunkt)
{
    const auto zeilen = LeseStatusjournal(aDatei);
    if (!zeilen)
        return tl::make_unexpected(zeilen.error());
    const auto geschnitten = GeschnittenesJournal(*zeilen, aPunkt);
    if (!geschnitten)
        return tl::make_unexpected(geschnitten.error());
    // Nothing follows the restore point, so the file is not rewritten.
    if (geschnitten->size() == zeilen->size())
        return {};
    QByteArray inhalt;
    // The last line gets its line end too, so that the next entry appended starts on a line of its
    // own.
    for (const QString& zeile : *geschnitten)
        inhalt += zeile.toUtf8() + "\r\n";
    if (auto geschrieben = SchreibeDateiAtomar(aDatei, inhalt); !geschrieben)
        return tl::make_unexpected(geschrieben.error());
    InfoTwiederherstellungAuswahl(QStringLiteral("Journal %1 nach Zeile %2 geschnitten (%3 Zeilen entfernt)")
             .arg(aDatei)
             .arg(aPunkt.Zeilennummer())
             .arg(zeilen->size() - geschnitten->size()));
    return {};
}

// ---- Archive and live-ticker actions --------------------------------------------------------

tl::expected<QString, QString> ArchiviereTurnierordner(const QString& aBackupVerz, const QString& aOrdnername,
                                                      const QDateTime& aJetzt)
{
    const QString basis = MitSchraegstrich(aBackupVerz);
    const QString archiv = basis + QStringLiteral("archive/");
    // A missing archive folder is logged; the archive itself then fails below.
    OrdnerAnlegen(archiv, kModulTwiederherstellungAuswahl);
    // The folder's name may take the whole of an entry: in the archive's name it is shortened
    // as far as the time before it and the zip writer's temporary name need.
    const QString pfad = archiv
                       + NameMitZusatz(QStringLiteral("Statusbackup_") + aJetzt.toString(QStringLiteral("HH_mm_ss")) + QLatin1Char('_'),
                                       aOrdnername, u".zip");
    auto zip = TZipDatei::Oeffnen(pfad);
    if (!zip)
        return tl::make_unexpected(zip.error());
    zip->SetBesteKompression(true);
    // Only the folder's own regular files: a link may lead anywhere, and the archive travels
    // with the problem report.
    const QString ordner = QFileInfo(basis + aOrdnername).canonicalFilePath();
    // Decides for each file whether it goes into the archive. A rejected file is logged and left
    // out, and the archive is still made.
    const auto nurEigeneDateien = [&ordner](const QString&, const QString& aDatei) -> TZipAuswahl {
        const QFileInfo info(aDatei);
        // The "/" after the folder is needed: without it, files of "Cup_10" would pass as
        // belonging to "Cup_1". Because the path is canonical, a file reached through a linked
        // subfolder shows its real place and fails here.
        const bool eigene = !ordner.isEmpty() && info.isFile() && !info.isSymLink()
                            && info.canonicalFilePath().startsWith(ordner + QLatin1Char('/'));
        if (!eigene)
            WarnungTwiederherstellungAuswahl(QStringLiteral("%1 ist keine Datei des Turnierordners, nicht gesichert").arg(aDatei));
        return {eigene, std::nullopt};
    };
    if (auto r = OrdnerHinzufuegen(*zip, basis, basis + aOrdnername, nurEigeneDateien); !r)
        return tl::make_unexpected(r.error());
    // The failure has to reach the caller, which goes on to delete snapshots once it has the
    // archive's path.
    if (auto r = zip->Speichern(); !r)
        return tl::make_unexpected(r.error());
    InfoTwiederherstellungAuswahl(QStringLiteral("Turnierordner %1 gesichert in %2").arg(aOrdnername, pfad));
    return pfad;
}

// Sends the held-back actions to the database worker again, in file order. The restore posts the
// ticker flag and the folder first, so that they precede the actions. Having no database, no bus
// or no file is not an error and gives 0.
tl::expected<int, QString> LiveTickerNachreichen(const QString& aOrdner)
{
    const TDaten* daten = Daten();
    IWorkerBus* bus = WorkerBus();
    const QString datei = MitSchraegstrich(aOrdner) + kLiveTickerDatei;
    if (!daten || !daten->MitDatenbank() || !bus || !QFileInfo::exists(datei))
        return 0;
    // Aside first: the worker, its ticker off, appends what it holds back to a new file.
    const QString beiseite = datei + QStringLiteral(".") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"));
    // QFile::rename does not overwrite an existing file, and the milliseconds in the name make a
    // clash unlikely. If it fails, nothing has been sent and the file stays under its own name.
    if (!QFile::rename(datei, beiseite))
        return tl::make_unexpected(QStringLiteral("%1 kann nicht beiseite gelegt werden").arg(datei));
    // If reading fails, the actions remain in the file set aside.
    const auto zeilen = LeseZeilen(beiseite);
    if (!zeilen)
        return tl::make_unexpected(zeilen.error());
    int gepostet = 0;
    int unlesbar = 0;
    for (const QString& zeile : *zeilen) {
        if (zeile.trimmed().isEmpty())
            continue;
        // An unreadable line does not hold up the ones after it; it is counted, which decides
        // below whether the file is kept.
        auto aktion = TDatenbankAktion::AusAktionszeile(zeile);
        if (!aktion) {
            ++unlesbar;
            WarnungTwiederherstellungAuswahl(QStringLiteral("Zeile aus %1 nicht lesbar: %2").arg(kLiveTickerDatei, aktion.error()));
            continue;
        }
        bus->Post(QString(WorkerTaskDatenbank), NachrichtDatenbankAktion, QVariant::fromValue(*aktion));
        ++gepostet;
    }
    // With five lines, one blank and one unreadable, three are posted and the whole file stays,
    // including the lines already sent. This function looks for the plain file name, so a kept
    // file is not picked up and sent a second time.
    if (unlesbar == 0)
        QFile::remove(beiseite);
    else
        WarnungTwiederherstellungAuswahl(QStringLiteral("%1 unlesbare Zeilen bleiben in %2").arg(unlesbar).arg(beiseite));
    InfoTwiederherstellungAuswahl(QStringLiteral("%1 zurückgehaltene Aktionen erneut gesendet").arg(gepostet));
    return gepostet;
}
