/*
 * Raises the team counter above the ids that files of the same pre-registration have already
 * given. TeamZaehlerUeberVoranmeldung goes through the XML files of both folders, LiesNummernKopf
 * streams each one into a TNummernKopf, and the largest first free id among the matching files
 * goes, less one, to TTeam::ZaehlerUeber. Unreadable or foreign files are passed over, and without
 * a match the counter stays untouched.
 */
#include "model/voranmeldungsteamzaehler.h"

#include <algorithm>
#include <limits>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include "model/tdaten.h"
#include "model/tteam.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulVoranmeldungsteamzaehler = QStringLiteral("Voranmeldungsteamzaehler");

// What a file tells of its numbering: the central id it names, the pre-registration file a
// tournament was made from, and the first team id above all it gave (0: none).
struct TNummernKopf {
    bool Voranmeldung = false;
    qint64 ZentraleID = -1;
    QString Herkunft;
    qint64 Naechste = 0;
};

// A tournament file is read up to its "Voranmeldungen" element, right behind the "Turnier"
// element's attributes; a pre-registration file (root child "Voranmeldungen") to its end, for
// the ids of its teams. nullopt for a file that is neither.
std::optional<TNummernKopf> LiesNummernKopf(const QString& aPfad)
{
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader leser(&datei);
    TNummernKopf kopf;
    int ebene = 0;
    bool turnier = false;
    while (!leser.atEnd()) {
        const QXmlStreamReader::TokenType art = leser.readNext();
        if (art == QXmlStreamReader::EndElement) {
            // Empty elements give a start and an end token too, so ebene stays the depth of the
            // element last opened: root is 1, its children are 2.
            --ebene;
            continue;
        }
        if (art != QXmlStreamReader::StartElement)
            continue;
        ++ebene;
        const QXmlStreamAttributes werte = leser.attributes();
        const QStringView name = leser.name();
        if (ebene == 1) {
            if (name != QLatin1String("root"))
                return std::nullopt;
        } else if (ebene == 2) {
            turnier = name == QLatin1String("Turnier");
            kopf.Voranmeldung = name == QLatin1String("Voranmeldungen");
            if (!turnier && !kopf.Voranmeldung)
                return std::nullopt;
            // A missing attribute converts to 0, which matches no central id, as only ids above 0
            // are compared.
            kopf.ZentraleID = werte.value(QLatin1String("DatenbankID")).toLongLong();
            if (turnier)
                kopf.Naechste = werte.value(QLatin1String("IDCounter_Teams")).toLongLong();
        } else if (turnier) {
            // Only the first child of "Turnier" is looked at before returning; if it has another
            // name, Herkunft stays empty.
            if (ebene == 3 && name == QLatin1String("Voranmeldungen"))
                kopf.Herkunft = werte.value(QLatin1String("VoranmeldungDatei")).toString();
            return kopf;
        } else if (name == QLatin1String("Team")) {
            // One above the id, so that both kinds of file give a first free id: teams 4 and 9
            // lead to 10, like a tournament counter standing at 10.
            kopf.Naechste = std::max(kopf.Naechste, werte.value(QLatin1String("TeamID")).toLongLong() + 1);
        }
    }
    // A file cut off at the end passes without a warning. Other read errors are logged, but what
    // was read up to there still counts.
    if (leser.hasError() && leser.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        getDefaultLogger()->warn(kModulVoranmeldungsteamzaehler,
                                 QStringLiteral("%1 nicht ganz lesbar: %2").arg(aPfad, leser.errorString()), NXLCAT_NONE);
    if (turnier || kopf.Voranmeldung)
        return kopf;
    return std::nullopt;
}

} // namespace

void TeamZaehlerUeberVoranmeldung(const TDaten& aDaten, const QString& aDatei, qint64 aZentraleID)
{
    if (aDatei.isEmpty() && aZentraleID <= 0)
        return;
    const auto gleicheDatei = [&aDatei](const QString& aName) {
        // Without the empty check, a tournament made from no file would match an empty aDatei.
        return !aDatei.isEmpty() && aName.compare(aDatei, Qt::CaseInsensitive) == 0;
    };
    qint64 naechste = 0;
    QStringList gezaehlt;
    for (const QString& ordner : {aDaten.VoranmeldungenVerz(), aDaten.BackupVerz()}) {
        if (ordner.isEmpty())
            continue;
        const QDir verzeichnis(ordner);
        for (const QString& name : verzeichnis.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            const std::optional<TNummernKopf> kopf = LiesNummernKopf(verzeichnis.filePath(name));
            if (!kopf)
                continue;
            const bool eigene = kopf->Voranmeldung ? gleicheDatei(name) : gleicheDatei(kopf->Herkunft);
            if (!eigene && (aZentraleID <= 0 || kopf->ZentraleID != aZentraleID))
                continue;
            naechste = std::max(naechste, kopf->Naechste);
            gezaehlt << name;
        }
    }
    if (naechste <= 0)
        return;
    // Back from the first free id to the highest one given: 10 becomes 9.
    const int hoechste = static_cast<int>(std::min<qint64>(naechste - 1, std::numeric_limits<int>::max()));
    const int vorher = TTeam::ZaehlerUeber(hoechste);
    if (vorher <= hoechste)
        getDefaultLogger()->info(kModulVoranmeldungsteamzaehler,
                                 QStringLiteral("Team-IDs ab %1: %2 (%3) vergeben schon bis %4")
                                     .arg(hoechste + 1)
                                     .arg(aDatei, gezaehlt.join(QStringLiteral(", ")))
                                     .arg(hoechste),
                                 NXLCAT_NONE);
}
