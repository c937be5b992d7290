/*
 * Copies, moves, renames and deletes lists of files and folders by the rules of a Windows shell
 * operation, using Qt and std::filesystem. The setters keep the enumerated and the numeric form of
 * operation and flags in step; ExecuteOperation then runs Ausfuehren, which normalises the paths,
 * expands masks and finds a target for each source. The recursive helpers do the work per entry
 * and ask LoeseKollision first whether the target name may be used. Once the work on the entries
 * has begun, a failure does not stop the rest: the first error code is kept and returned.
 */
#include "utility/tshfileoperation.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Settings and older callers write Windows paths; the program's own names never contain "\".
QString MitSchraegstrichen(QString aPfad)
{
    aPfad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return aPfad;
}

QString OhneSchlussstrich(QString aPfad)
{
    // The root "/" keeps its slash. Elsewhere the slash must go, since QFileInfo gives an empty
    // fileName() for "dir/".
    while (aPfad.size() > 1 && aPfad.endsWith(QLatin1Char('/')))
        aPfad.chop(1);
    return aPfad;
}

bool IstMaske(const QString& aName)
{
    return aName.contains(QLatin1Char('*')) || aName.contains(QLatin1Char('?'));
}

QStringList ZeilenVon(const QString& aText)
{
    // Splitting an empty text would give one empty entry, which would count as a source or target.
    if (aText.isEmpty())
        return {};
    // CR LF stands first among the alternatives, so that it counts as one break and not two. Blank
    // lines in the middle stay as empty entries, so later lines keep their position in the list.
    static const QRegularExpression zeilenende(QStringLiteral("\r\n|\r|\n"));
    QStringList zeilen = aText.split(zeilenende);
    // A line break at the end closes the last line and opens no new one.
    if (zeilen.size() > 1 && zeilen.constLast().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

std::filesystem::path FsPfad(const QString& aPfad)
{
    // encodeName gives the bytes Qt itself uses for file names, so both libraries address the same
    // entry.
    return std::filesystem::path(QFile::encodeName(aPfad).toStdString());
}

bool Existiert(const QFileInfo& aInfo)
{
    return aInfo.exists() || aInfo.isSymLink(); // a dangling link exists as an entry
}

bool IstEchterOrdner(const QFileInfo& aInfo)
{
    // isDir() follows links. Without the second test, deleting a link to a folder would empty the
    // folder it points to.
    return aInfo.isDir() && !aInfo.isSymLink();
}

QFileInfoList Eintraege(const QString& aOrdner)
{
    // Hidden and system entries, dangling links among them, must be listed too: a copy would lack
    // them, and a folder still holding them could not be removed by rmdir.
    return QDir(aOrdner).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                       QDir::Name);
}

// Where an entry lies, with the folders resolved but not the entry itself (a link stays a link).
QString Ort(const QString& aPfad)
{
    const QFileInfo info(aPfad);
    // If /a is a link to /b, both "/a/x" and "/b/x" give "/b/x", so different spellings of one
    // place compare equal. When the parent folder does not exist the result is empty and the
    // cleaned absolute path has to do.
    const QString ordner = QFileInfo(info.path()).canonicalFilePath();
    if (ordner.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return ordner == QLatin1String("/") ? ordner + info.fileName() : ordner + QLatin1Char('/') + info.fileName();
}

bool LiegtInnerhalb(const QString& aOrt, const QString& aOrdner)
{
    // The added slash keeps "/a/bc" from counting as inside "/a/b". The folder itself counts as
    // inside.
    return aOrt == aOrdner || aOrt.startsWith(aOrdner + QLatin1Char('/'));
}

// Deletes a file, a link (never its target) or a folder with everything in it.
bool EntferneEintrag(const QString& aPfad)
{
    const QFileInfo info(aPfad);
    if (!IstEchterOrdner(info))
        return QFile::remove(aPfad);
    bool ok = true;
    // The call stands before "&& ok" so that the remaining entries are still deleted after one has
    // failed.
    for (const QFileInfo& eintrag : Eintraege(aPfad))
        ok = EntferneEintrag(eintrag.filePath()) && ok;
    return QDir().rmdir(aPfad) && ok;
}

QString FreierName(const QString& aZiel, bool aOrdner)
{
    const QFileInfo info(aZiel);
    // Only the last suffix is split off: "a.tar.gz" becomes "a.tar (2).gz". A folder keeps its
    // name whole, so "v1.5" becomes "v1.5 (2)".
    const QString basis = aOrdner ? info.fileName() : info.completeBaseName();
    const QString endung = aOrdner || info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int nummer = 2;; ++nummer) {
        const QString kandidat =
            info.path() + QLatin1Char('/') + basis + QStringLiteral(" (%1)").arg(nummer) + endung;
        if (!Existiert(QFileInfo(kandidat)))
            return kandidat;
    }
}

// What happens when the target name is taken: a new name, a merge of two folders, a replaced
// file, or a failure. aZiel may change.
int LoeseKollision(const QFileInfo& aQuelle, QString& aZiel, TSHFileOperationFlags aFlags, bool aOrdnerVereinen,
                   bool& aVereinen)
{
    aVereinen = false;
    const QFileInfo ziel(aZiel);
    if (!Existiert(ziel))
        return SHFO_ERFOLG;
    // A link to a folder does not count as a folder here, so it is never merged, only renamed or
    // replaced like a file.
    const bool quelleOrdner = IstEchterOrdner(aQuelle);
    if (Ort(aQuelle.filePath()) == Ort(aZiel)) {
        // Onto itself: only a new name helps; replacing would destroy the source.
        if (!aFlags.Contains(fofRenameOnCollision))
            return SHFO_ZIEL_VORHANDEN;
        aZiel = FreierName(aZiel, quelleOrdner);
        return SHFO_ERFOLG;
    }
    // Asked before the merge, so with this flag a folder gets a new name even where the two could
    // be merged.
    if (aFlags.Contains(fofRenameOnCollision)) {
        aZiel = FreierName(aZiel, quelleOrdner);
        return SHFO_ERFOLG;
    }
    if (quelleOrdner && IstEchterOrdner(ziel) && aOrdnerVereinen) {
        aVereinen = true;
        return SHFO_ERFOLG;
    }
    // QFile::copy does not overwrite, so the old target has to go first. A real folder is never
    // removed to make room; it ends in SHFO_ZIEL_VORHANDEN.
    if (aFlags.Contains(fofNoConfirmation) && !IstEchterOrdner(ziel))
        return QFile::remove(aZiel) ? SHFO_ERFOLG : SHFO_FEHLGESCHLAGEN;
    return SHFO_ZIEL_VORHANDEN;
}

int Kopiere(const QString& aQuelle, QString aZiel, TSHFileOperationFlags aFlags)
{
    const QFileInfo quelle(aQuelle);
    bool vereinen = false;
    if (const int rc = LoeseKollision(quelle, aZiel, aFlags, true, vereinen); rc != SHFO_ERFOLG)
        return rc;

    // Tested before isDir() and the file copy, which would both follow the link. The link itself
    // is copied, even when its target is missing.
    if (quelle.isSymLink()) {
        std::error_code fehler;
        std::filesystem::copy_symlink(FsPfad(aQuelle), FsPfad(aZiel), fehler);
        return fehler ? SHFO_FEHLGESCHLAGEN : SHFO_ERFOLG;
    }
    if (!quelle.isDir())
        return QFile::copy(aQuelle, aZiel) ? SHFO_ERFOLG : SHFO_FEHLGESCHLAGEN;

    // Must come before mkdir: copying /a to /a/b would otherwise create b inside the source, find
    // it in the listing and descend into its own copy without end. A renamed target such as "/a
    // (2)" passes, as it does not start with "/a/".
    if (LiegtInnerhalb(Ort(aZiel), quelle.canonicalFilePath()))
        return SHFO_ZIEL_IN_QUELLE;
    if (!vereinen && !QDir().mkdir(aZiel))
        return SHFO_FEHLGESCHLAGEN;
    int ergebnis = SHFO_ERFOLG;
    for (const QFileInfo& eintrag : Eintraege(aQuelle)) {
        const int rc = Kopiere(eintrag.filePath(), aZiel + QLatin1Char('/') + eintrag.fileName(), aFlags);
        if (ergebnis == SHFO_ERFOLG)
            ergebnis = rc;
    }
    return ergebnis;
}

// A plain rename of the entry itself; false with EXDEV across file systems.
bool BenenneUm(const QString& aQuelle, const QString& aZiel, bool& aAndereDatentraeger)
{
    std::error_code fehler;
    std::filesystem::rename(FsPfad(aQuelle), FsPfad(aZiel), fehler);
    aAndereDatentraeger = fehler == std::errc::cross_device_link;
    return !fehler;
}

int Verschiebe(const QString& aQuelle, QString aZiel, TSHFileOperationFlags aFlags)
{
    const QFileInfo quelle(aQuelle);
    bool vereinen = false;
    if (const int rc = LoeseKollision(quelle, aZiel, aFlags, true, vereinen); rc != SHFO_ERFOLG)
        return rc;
    const bool ordner = IstEchterOrdner(quelle);
    // Checked here as well, because the merge below moves the entries one by one and would not
    // notice that the target lies in the source.
    if (ordner && LiegtInnerhalb(Ort(aZiel), quelle.canonicalFilePath()))
        return SHFO_ZIEL_IN_QUELLE;

    // A rename cannot join two filled folders, so each entry moves on its own and goes through the
    // collision rules again.
    if (vereinen) {
        int ergebnis = SHFO_ERFOLG;
        for (const QFileInfo& eintrag : Eintraege(aQuelle)) {
            const int rc = Verschiebe(eintrag.filePath(), aZiel + QLatin1Char('/') + eintrag.fileName(), aFlags);
            if (ergebnis == SHFO_ERFOLG)
                ergebnis = rc;
        }
        // The source folder goes only when all its entries have moved; otherwise it stays with
        // those left behind.
        if (ergebnis == SHFO_ERFOLG && !QDir().rmdir(aQuelle))
            ergebnis = SHFO_FEHLGESCHLAGEN;
        return ergebnis;
    }

    bool andereDatentraeger = false;
    if (BenenneUm(aQuelle, aZiel, andereDatentraeger))
        return SHFO_ERFOLG;
    // Only a move between file systems is worth a copy. Other errors, such as missing rights, are
    // reported at once.
    if (!andereDatentraeger)
        return SHFO_FEHLGESCHLAGEN;
    // Across file systems: copy, then delete the source only when the copy is complete.
    if (const int rc = Kopiere(aQuelle, aZiel, aFlags); rc != SHFO_ERFOLG)
        return rc;
    // Reached only with a complete copy. If the deletion fails, the copy stays and so does
    // whatever could not be removed from the source.
    return EntferneEintrag(aQuelle) ? SHFO_ERFOLG : SHFO_FEHLGESCHLAGEN;
}

} // namespace

QString TSHFileOperation::SourceFile() const
{
    return FSourceList.isEmpty() ? QString() : FSourceList.constFirst();
}

// Each line of aText becomes one source, while SourceFile() returns only the first.
void TSHFileOperation::SetSourceFile(const QString& aText)
{
    FSourceList = ZeilenVon(aText);
}

QString TSHFileOperation::TargetFile() const
{
    return FTargetList.isEmpty() ? QString() : FTargetList.constFirst();
}

void TSHFileOperation::SetTargetFile(const QString& aText)
{
    FTargetList = ZeilenVon(aText);
}

// Ausfuehren looks only at FAPIOperation, so both fields have to change together.
void TSHFileOperation::SetOperation(TSHFileOperationType aOperation)
{
    FOperation = aOperation;
    switch (aOperation) {
    case fotMove:
        FAPIOperation = SHFO_FO_MOVE;
        break;
    case fotCopy:
        FAPIOperation = SHFO_FO_COPY;
        break;
    case fotDelete:
        FAPIOperation = SHFO_FO_DELETE;
        break;
    case fotRename:
        FAPIOperation = SHFO_FO_RENAME;
        break;
    }
}

void TSHFileOperation::SetOperationByAPI(int aOperation)
{
    FAPIOperation = aOperation;
    switch (aOperation) {
    case SHFO_FO_MOVE:
        FOperation = fotMove;
        break;
    case SHFO_FO_DELETE:
        FOperation = fotDelete;
        break;
    case SHFO_FO_RENAME:
        FOperation = fotRename;
        break;
    // An unknown number shows as fotCopy in FOperation, but FAPIOperation keeps it and Ausfuehren
    // refuses it with SHFO_UNBEKANNTE_OPERATION.
    default:
        FOperation = fotCopy;
        break;
    }
}

// The helpers test FFlags; FAPIFlags carries the same choice as bits.
void TSHFileOperation::SetFlags(TSHFileOperationFlags aFlags)
{
    FFlags = aFlags;
    FAPIFlags = aFlags.Bits();
}

void TSHFileOperation::SetFlagsByAPI(quint16 aFlags)
{
    FAPIFlags = aFlags;
    FFlags = TSHFileOperationFlags::FromBits(aFlags);
}

// Operation and flags stay as set, including the fofMultiDestFiles that ExecuteOperation adds.
void TSHFileOperation::Reset()
{
    FSourceList.clear();
    FTargetList.clear();
    FAborted = false;
    FFileOpResult = SHFO_ERFOLG;
}

int TSHFileOperation::ExecuteOperation()
{
    // The flag only records that targets were given. Ausfuehren does not ask for it but decides by
    // the lengths of the lists.
    if (FAPIOperation != SHFO_FO_DELETE && !FTargetList.isEmpty()) {
        FFlags.Include(fofMultiDestFiles);
        FAPIFlags = FFlags.Bits();
    }
    FAborted = false;
    FFileOpResult = Ausfuehren();
    return FFileOpResult;
}

int TSHFileOperation::Ausfuehren()
{
    if (FSourceList.isEmpty())
        return SHFO_KEINE_QUELLE;
    if (FAPIOperation < SHFO_FO_MOVE || FAPIOperation > SHFO_FO_RENAME)
        return SHFO_UNBEKANNTE_OPERATION;

    if (FAPIOperation == SHFO_FO_RENAME) {
        // Sources and targets are paired by position, which is also why a mask is refused below:
        // it could stand for several names.
        if (FTargetList.size() != FSourceList.size())
            return SHFO_ZIELE_UNPASSEND;
        // Check every pair before the first rename.
        QStringList quellen, ziele;
        for (qsizetype i = 0; i < FSourceList.size(); ++i) {
            const QString quelle = OhneSchlussstrich(MitSchraegstrichen(FSourceList.at(i)));
            if (IstMaske(QFileInfo(quelle).fileName()))
                return SHFO_ZIELE_UNPASSEND;
            if (!Existiert(QFileInfo(quelle)))
                return SHFO_QUELLE_FEHLT;
            QString ziel = OhneSchlussstrich(MitSchraegstrichen(FTargetList.at(i)));
            // A bare name stays in the source's folder: "/d/a.txt" with target "b.txt" gives
            // "/d/b.txt".
            if (!ziel.contains(QLatin1Char('/')))
                ziel = QFileInfo(quelle).path() + QLatin1Char('/') + ziel;
            quellen.append(quelle);
            ziele.append(ziel);
        }
        int ergebnis = SHFO_ERFOLG;
        for (qsizetype i = 0; i < quellen.size(); ++i) {
            QString ziel = ziele.at(i);
            bool vereinen = false;
            bool andereDatentraeger = false;
            // Merging is switched off, since a single rename cannot join folders; an existing
            // folder as target is refused unless a new name is allowed.
            int rc = LoeseKollision(QFileInfo(quellen.at(i)), ziel, FFlags, false, vereinen);
            // Unlike Verschiebe, a rename across file systems is a failure and is not replaced by
            // a copy.
            if (rc == SHFO_ERFOLG && !BenenneUm(quellen.at(i), ziel, andereDatentraeger))
                rc = SHFO_FEHLGESCHLAGEN;
            if (ergebnis == SHFO_ERFOLG)
                ergebnis = rc;
        }
        return ergebnis;
    }

    // Sources with their masks expanded; every named source must exist.
    QStringList quellen;
    // Stays set even when a mask matches nothing or one entry, so that the target is treated as a
    // folder regardless of the number of hits.
    bool maske = false;
    for (const QString& eintrag : FSourceList) {
        const QString pfad = OhneSchlussstrich(MitSchraegstrichen(eintrag));
        const QFileInfo info(pfad);
        if (!IstMaske(info.fileName())) {
            if (!Existiert(info))
                return SHFO_QUELLE_FEHLT;
            quellen.append(pfad);
            continue;
        }
        maske = true;
        const QDir ordner(info.path());
        if (!ordner.exists())
            return SHFO_QUELLE_FEHLT;
        // As on Windows, "*.*" also matches names without a dot.
        const QString filter = info.fileName() == QLatin1String("*.*") ? QStringLiteral("*") : info.fileName();
        QDir::Filters art = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // fofFilesOnly affects only what a mask finds; a folder named outright is still taken.
        art |= FFlags.Contains(fofFilesOnly) ? QDir::Files : QDir::AllEntries;
        for (const QString& name : ordner.entryList(QStringList{filter}, art, QDir::Name))
            quellen.append(info.path() + QLatin1Char('/') + name);
    }

    if (FAPIOperation == SHFO_FO_DELETE) {
        int ergebnis = SHFO_ERFOLG;
        for (const QString& quelle : quellen) {
            if (!EntferneEintrag(quelle) && ergebnis == SHFO_ERFOLG)
                ergebnis = SHFO_FEHLGESCHLAGEN;
        }
        return ergebnis;
    }

    if (FTargetList.isEmpty())
        return SHFO_ZIELE_UNPASSEND;
    const QString ersterZiel = MitSchraegstrichen(FTargetList.constFirst());
    // A single target is a folder when several sources may arrive or when it ends in a slash:
    // "a.txt" to "out/" gives "out/a.txt". The slash is tested before it is stripped below.
    const bool einZielordner = FTargetList.size() == 1
        && (maske || FSourceList.size() > 1 || ersterZiel.endsWith(QLatin1Char('/')));
    // Past this test without a common folder there is no mask and the lists are equally long, so
    // quellen.at(i) belongs to FTargetList.at(i).
    if (!einZielordner && (maske || FTargetList.size() != FSourceList.size()))
        return SHFO_ZIELE_UNPASSEND;
    const QString zielordner = OhneSchlussstrich(ersterZiel);
    if (einZielordner && !QDir().mkpath(zielordner))
        return SHFO_FEHLGESCHLAGEN;

    int ergebnis = SHFO_ERFOLG;
    for (qsizetype i = 0; i < quellen.size(); ++i) {
        const QString& quelle = quellen.at(i);
        const QString name = QFileInfo(quelle).fileName();
        QString ziel;
        if (einZielordner) {
            ziel = zielordner + QLatin1Char('/') + name;
        } else {
            ziel = OhneSchlussstrich(MitSchraegstrichen(FTargetList.at(i)));
            const QFileInfo zielInfo(ziel);
            // A target that is already a folder receives the source inside it under its own name.
            // Otherwise the missing parent folders are created; if that fails, the emptied ziel
            // leaves rc at SHFO_FEHLGESCHLAGEN for this source and the loop goes on.
            if (zielInfo.isDir())
                ziel += QLatin1Char('/') + name;
            else if (!QDir().mkpath(zielInfo.path()))
                ziel.clear();
        }
        int rc = SHFO_FEHLGESCHLAGEN;
        if (!ziel.isEmpty())
            rc = FAPIOperation == SHFO_FO_COPY ? Kopiere(quelle, ziel, FFlags) : Verschiebe(quelle, ziel, FFlags);
        if (ergebnis == SHFO_ERFOLG)
            ergebnis = rc;
    }
    return ergebnis;
}
