#include "utility/fehlerbericht.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "utility/codepage.h"
#include "utility/nxlogging.h"
#include "utility/tinidatei.h"
#include "utility/zipdatei.h"

namespace {

const QString kModul = QStringLiteral("TFehlerberichtDlg");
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

// Settings files go in with their secrets replaced; every other file as it is.
TZipAuswahl Aufnahme(const QString& aDatei)
{
    if (IstGeheimeDatei(QFileInfo(aDatei).fileName()))
        return {false, std::nullopt};
    if (EndetAuf(aDatei, {".ini"})) {
        QFile datei(aDatei);
        if (!datei.open(QIODevice::ReadOnly))
            return {false, std::nullopt};
        return {true, SchwaerzeEinstellungen(datei.readAll())};
    }
    return {};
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
    const QString name = QFileInfo(aDateiname).fileName();
    return name.compare(QLatin1String("onlinedb.key"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("onlinedb.quib"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Kozoom.ini"), Qt::CaseInsensitive) == 0;
}

bool IstGeheimerSchluessel(const QString& aSchluessel)
{
    static const QRegularExpression muster(QStringLiteral("pass|pwd|kennwort|token|secret|geheim|key|schluessel"),
                                           QRegularExpression::CaseInsensitiveOption);
    return muster.match(aSchluessel).hasMatch();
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

tl::expected<TFehlerberichtDateien, QString> ErstelleFehlerbericht(const TFehlerberichtAngaben& aAngaben,
                                                                 const TFehlerberichtFortschritt& aFortschritt)
{
    const QString& programm = aAngaben.ProgrammVerz;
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
            const TZipAuswahl auswahl = Aufnahme(aDatei);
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
    // 3. The log files.
    schritt(3);
    if (auto r = ordner(QStringLiteral("log"), alle); !r)
        return tl::make_unexpected(r.error());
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
            log->warn(kModul, QStringLiteral("Spielerdatenbank ") + register_.absoluteFilePath()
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
        log->info(kModul, QStringLiteral("Problembericht gespeichert in ") + dateien.Archiv, NXLCAT_NONE);
    return dateien;
}
