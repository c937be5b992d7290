#include "utility/fehlerbericht.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "utility/codepage.h"
#include "utility/nxlogging.h"
#include "utility/tinidatei.h"
#include "utility/zipdatei.h"

namespace {

const QString kModulFehlerbericht = QStringLiteral("TFehlerberichtDlg");
const QString kGeschwaerzt = QStringLiteral("***");

QString Zeitstempel(const QDateTime& aZeit)
{
    return aZeit.toString(QStringLiteral("yyyy_MM_dd_HH_mm"));
}

bool EndetAuf(const QString& aName, std::initializer_list<const char*> aEndungen)
{
    for (const char* endung : aEndungen) {
        if (aName.endsWith(QLatin1String(endung), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Files larger than this are no settings files: they go in as they are, unread.
constexpr qint64 kEinstellungenHoechstens = 4LL * 1024 * 1024;

// Settings files go in with their secrets replaced, and so does every other file written in
// settings form with a secret in it; every other file as it is. Nothing is taken from outside
// aProgramm (the canonical program folder with "/"), whatever link leads there.
TZipAuswahl Aufnahme(const QString& aDatei, const QString& aProgramm)
{
    const QFileInfo info(aDatei);
    const QString ziel = info.canonicalFilePath();
    if (ziel.isEmpty() || !ziel.startsWith(aProgramm))
        return {false, std::nullopt};
    if (IstGeheimeDatei(info.fileName()) || IstGeheimeDatei(QFileInfo(ziel).fileName()))
        return {false, std::nullopt};
    const bool ini = EndetAuf(aDatei, {".ini"});
    if (!ini && info.size() > kEinstellungenHoechstens)
        return {};
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return {false, std::nullopt};
    const QByteArray inhalt = datei.readAll();
    if (ini)
        return {true, SchwaerzeEinstellungen(inhalt)};
    // Logs and other text: secret values go, the names of settings in running text stay.
    return {true, SchwaerzeText(inhalt)};
}

// The canonical program folder with a trailing "/".
QString KanonischerOrdner(const QString& aOrdner)
{
    QString ordner = QFileInfo(aOrdner).canonicalFilePath();
    if (ordner.isEmpty())
        ordner = QDir::cleanPath(QDir(aOrdner).absolutePath());
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

// The log files below aOrdner, newest first, as (path, size).
std::vector<std::pair<QString, qint64>> LogDateien(const QString& aOrdner)
{
    std::vector<std::pair<QFileInfo, qint64>> infos;
    QDirIterator it(aOrdner, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        infos.emplace_back(info, info.size());
    }
    std::stable_sort(infos.begin(), infos.end(), [](const auto& a, const auto& b) {
        const QDateTime da = a.first.lastModified();
        const QDateTime db = b.first.lastModified();
        return da != db ? da > db : a.first.filePath() < b.first.filePath();
    });
    std::vector<std::pair<QString, qint64>> dateien;
    for (const auto& [info, groesse] : infos)
        dateien.emplace_back(info.filePath(), groesse);
    return dateien;
}

tl::expected<void, QString> SchreibeText(const QString& aPfad, const QStringList& aZeilen)
{
    QSaveFile datei(aPfad);
    if (!datei.open(QIODevice::WriteOnly))
        return tl::make_unexpected(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(aPfad, datei.errorString()));
    const QByteArray inhalt = ZuWindows1252(aZeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (datei.write(inhalt) != inhalt.size() || !datei.commit())
        return tl::make_unexpected(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(aPfad, datei.errorString()));
    return {};
}

} // namespace

QStringList FehlerberichtZeilen(const TFehlerberichtAngaben& aAngaben, const QDateTime& aZeitpunkt)
{
    QStringList zeilen{QStringLiteral("Quib-Version: ") + aAngaben.Version,
                       QStringLiteral("Lokale SpielerDB-Version: ") + aAngaben.LokaleDBVersion,
                       QStringLiteral("Zeitpunkt: ") + aZeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                           + QStringLiteral(" Uhr"),
                       QStringLiteral(" "), QStringLiteral("Problembeschreibung:")};
    if (!aAngaben.Beschreibung.isEmpty()) {
        QString text = aAngaben.Beschreibung;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        zeilen.append(text.split(QLatin1Char('\n')));
    }
    return zeilen;
}

bool IstGeheimeDatei(const QString& aDateiname)
{
    QString name = QFileInfo(aDateiname).fileName();
    // Editors' lock and swap copies put a dot or "#" before the name.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('#')))
        name.remove(0, 1);
    for (const char* geheim : {"onlinedb.key", "onlinedb.quib", "Kozoom.ini"}) {
        if (name.startsWith(QLatin1String(geheim), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool IstGeheimerSchluessel(const QString& aSchluessel)
{
    // Words that name a secret wherever they stand in the name, also inside a compound
    // ("MasterPassword", "apikey", "Zugangsdaten"). Erring towards masking costs a value in the
    // report; erring the other way hands out a password.
    static const QRegularExpression langeWoerter(
        QStringLiteral("pass|pwd|kennwort|token|secret|geheim|key|schluessel|schlüssel|credential|zugang"),
        QRegularExpression::CaseInsensitiveOption);
    if (langeWoerter.match(aSchluessel).hasMatch())
        return true;
    // "PIN" and "code" are too short for that ("Spinne", "Pinguin", "Codepage"): they count as
    // a word part of their own or as the last part of a compound ("Lizenzcode", "Geheimpin").
    // Word parts are split at every character that is no letter and where a lower-case letter
    // meets an upper-case one ("SIMPin"); an upper-case run before a capitalised word ends one
    // letter early ("PINCode" is "PIN" and "Code").
    static const QRegularExpression wortteil(QStringLiteral("\\p{Lu}+(?=\\p{Lu}\\p{Ll})|\\p{Lu}?\\p{Ll}+|\\p{Lu}+"));
    static const QRegularExpression kurzeWoerter(QStringLiteral("(pin|code)s?$"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = wortteil.globalMatch(aSchluessel); it.hasNext();) {
        if (kurzeWoerter.match(it.next().captured()).hasMatch())
            return true;
    }
    return false;
}

QByteArray SchwaerzeEinstellungen(const QByteArray& aInhalt)
{
    TIniDatei ini = TIniDatei::AusBytes(aInhalt);
    ini.ErsetzeWerte([](const QString&, const QString& aSchluessel, const QString& aWert) -> std::optional<QString> {
        if (IstGeheimerSchluessel(aSchluessel) && !aWert.isEmpty())
            return kGeschwaerzt;
        return std::nullopt;
    });
    return ini.Text().toUtf8();
}

namespace {

// One line of running text with the value of every secret "Name=value" pair masked; nullopt when
// it has none. A line in settings form (nothing but a key before its "=") loses its whole value.
std::optional<QString> SchwaerzeZeile(const QString& aZeile)
{
    static const QRegularExpression einstellung(
        QStringLiteral("^(\\s*)([\\p{L}\\p{N}_.\\- ]{1,64}?)(\\s*=\\s*)(\\S.*?)(\\s*)$"));
    static const QRegularExpression paar(
        QStringLiteral("(?<![\\p{L}\\p{N}_.\\-])([\\p{L}\\p{N}_.\\-]{1,64})=([^\\s,;&\"')\\]]+)"));
    if (const QRegularExpressionMatch m = einstellung.match(aZeile); m.hasMatch()) {
        if (!IstGeheimerSchluessel(m.captured(2).trimmed()))
            return std::nullopt;
        return m.captured(1) + m.captured(2) + m.captured(3) + kGeschwaerzt + m.captured(5);
    }
    QString neu;
    qsizetype bisher = 0;
    for (auto it = paar.globalMatch(aZeile); it.hasNext();) {
        const QRegularExpressionMatch p = it.next();
        if (!IstGeheimerSchluessel(p.captured(1)))
            continue;
        neu += aZeile.mid(bisher, p.capturedStart(2) - bisher) + kGeschwaerzt;
        bisher = p.capturedEnd(2);
    }
    if (bisher == 0)
        return std::nullopt;
    return neu + aZeile.mid(bisher);
}

} // namespace

QByteArray SchwaerzeText(const QByteArray& aInhalt)
{
    // A NUL byte: not text.
    if (aInhalt.left(4096).contains('\0'))
        return aInhalt;
    QList<QByteArray> zeilen = aInhalt.split('\n');
    bool geaendert = false;
    for (QByteArray& zeile : zeilen) {
        const bool cr = zeile.endsWith('\r');
        const QByteArray ohneCr = cr ? zeile.chopped(1) : zeile;
        if (!ohneCr.contains('='))
            continue;
        if (const auto neu = SchwaerzeZeile(QString::fromUtf8(ohneCr))) {
            zeile = neu->toUtf8() + (cr ? QByteArray("\r") : QByteArray());
            geaendert = true;
        }
    }
    return geaendert ? zeilen.join('\n') : aInhalt;
}

tl::expected<TFehlerberichtDateien, QString> ErstelleFehlerbericht(const TFehlerberichtAngaben& aAngaben,
                                                                 const TFehlerberichtFortschritt& aFortschritt)
{
    const QString& programm = aAngaben.ProgrammVerz;
    const QString kanonisch = KanonischerOrdner(programm);
    TFehlerberichtDateien dateien;
    dateien.Textdatei = programm + QStringLiteral("Fehlerbericht_") + Zeitstempel(aAngaben.Uhr()) + QStringLiteral(".txt");
    if (auto text = SchreibeText(dateien.Textdatei, FehlerberichtZeilen(aAngaben, aAngaben.Uhr())); !text)
        return tl::make_unexpected(text.error());

    dateien.Archiv = programm + QStringLiteral("Fehlerbericht_") + Zeitstempel(aAngaben.Uhr()) + QStringLiteral(".zip");
    auto archiv = TZipDatei::Oeffnen(dateien.Archiv);
    if (!archiv)
        return tl::make_unexpected(archiv.error());

    const auto schritt = [&](int aNummer) {
        if (aFortschritt.Schritt)
            aFortschritt.Schritt(aNummer);
    };
    int gezaehlt = 0;
    const auto gezaehltesFilter = [&](const std::function<bool(const QString&)>& aPasst) {
        return [&, aPasst](const QString& aRelativ, const QString& aDatei) -> TZipAuswahl {
            if (!aPasst(aRelativ))
                return {false, std::nullopt};
            const TZipAuswahl auswahl = Aufnahme(aDatei, kanonisch);
            if (auswahl.Aufnehmen && aFortschritt.Dateien)
                aFortschritt.Dateien(++gezaehlt, 0);
            return auswahl;
        };
    };
    const auto speichern = [&]() { return archiv->Speichern(aFortschritt.Schreiben); };
    const auto ordner = [&](const QString& aName, const std::function<bool(const QString&)>& aPasst)
        -> tl::expected<void, QString> {
        if (!QFileInfo(programm + aName).isDir())
            return speichern();
        if (auto r = OrdnerHinzufuegen(*archiv, programm, programm + aName, gezaehltesFilter(aPasst)); !r)
            return tl::make_unexpected(r.error());
        return speichern();
    };
    const auto alle = [](const QString&) { return true; };

    // 1. The configuration, without old copies and spreadsheets.
    schritt(1);
    if (auto r = ordner(QStringLiteral("config"), [](const QString& aRelativ) { return !EndetAuf(aRelativ, {".old", ".xls"}); }); !r)
        return tl::make_unexpected(r.error());
    // 2. The tournament backups and pre-registrations.
    schritt(2);
    if (auto r = ordner(QStringLiteral("backup"), alle); !r)
        return tl::make_unexpected(r.error());
    // 3. The log files, newest first, as many as the limit takes; the others are named.
    schritt(3);
    {
        std::set<QString> genommen;
        qint64 summe = 0;
        QStringList ausgelassen;
        for (const auto& [pfad, groesse] : LogDateien(programm + QStringLiteral("log"))) {
            const QString relativ = TZipDatei::Eintragsname(QDir(programm).relativeFilePath(pfad));
            if (summe + groesse <= aAngaben.LogGrenze) {
                summe += groesse;
                genommen.insert(relativ);
            } else {
                dateien.AusgelasseneLogs.append(relativ);
                dateien.AusgelasseneBytes += groesse;
                ausgelassen.append(QStringLiteral("%1 (%2 Bytes)").arg(relativ).arg(groesse));
            }
        }
        if (auto r = ordner(QStringLiteral("log"), [&genommen](const QString& aRelativ) { return genommen.count(aRelativ) > 0; });
            !r)
            return tl::make_unexpected(r.error());
        if (!ausgelassen.isEmpty()) {
            const QString text = QStringLiteral("Aus Platzgründen nicht aufgenommen (ältere Logdateien):\r\n")
                                 + ausgelassen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            if (auto r = archiv->DatenHinzufuegen(QStringLiteral("log/Nicht_aufgenommen.txt"), text.toUtf8()); !r)
                return tl::make_unexpected(r.error());
            if (auto r = speichern(); !r)
                return tl::make_unexpected(r.error());
        }
    }
    // 4. A copy of the player register (the register itself may be open), deleted once saved.
    schritt(4);
    const QFileInfo register_(aAngaben.RegisterDatei);
    if (!aAngaben.RegisterDatei.isEmpty() && register_.isFile()) {
        const QString kopie = register_.absolutePath() + QStringLiteral("/Kopie_") + register_.fileName();
        QFile::remove(kopie);
        if (QFile::copy(register_.absoluteFilePath(), kopie)) {
            QString name = QDir(programm).relativeFilePath(kopie);
            if (name.startsWith(QLatin1String("..")))
                name = QStringLiteral("db/") + QFileInfo(kopie).fileName();
            auto r = archiv->DateiHinzufuegen(name, kopie);
            if (r)
                r = speichern();
            QFile::remove(kopie);
            if (!r)
                return tl::make_unexpected(r.error());
        } else if (TNxLogger* log = getDefaultLogger()) {
            log->warn(kModulFehlerbericht, QStringLiteral("Spielerdatenbank ") + register_.absoluteFilePath()
                                  + QStringLiteral(" kann nicht kopiert werden"), NXLCAT_NONE);
        }
    }
    // 5. Every text and settings file of the program folder and below (the report's own text
    //    file among them), settings without their secrets.
    schritt(5);
    const auto textOderIni = [](const QString& aRelativ) { return EndetAuf(aRelativ, {".txt", ".ini"}); };
    if (auto r = OrdnerHinzufuegen(*archiv, programm, programm, gezaehltesFilter(textOderIni)); !r)
        return tl::make_unexpected(r.error());
    if (auto r = speichern(); !r)
        return tl::make_unexpected(r.error());
    if (TNxLogger* log = getDefaultLogger(); log && log->isInfo())
        log->info(kModulFehlerbericht, QStringLiteral("Problembericht gespeichert in ") + dateien.Archiv, NXLCAT_NONE);
    return dateien;
}
