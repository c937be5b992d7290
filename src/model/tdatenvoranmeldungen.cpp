// The data hub's pre-registration files: writing the one of the current tournament, and
// loading every file of the pre-registration folder with the archiving of the expired ones.
// Owner thread.

#include "model/tdaten.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <pugixml.hpp>

#include "model/ordnerpfad.h"
#include "model/tspieler.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/tshfileoperation.h"
#include "utility/unitutility.h"

namespace {

const QString kModulTdatenvoranmeldungen = QStringLiteral("TDaten");

tl::unexpected<QString> FehlerTdatenvoranmeldungen(const QString& aText)
{
    getDefaultLogger()->error(kModulTdatenvoranmeldungen, aText, NXLCAT_NONE);
    return tl::make_unexpected(aText);
}

// Reads one pre-registration file into a new tournament, without teams.
tl::expected<std::unique_ptr<TTurnier>, QString> LeseVoranmeldungsdatei(const QString& aPfad)
{
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(datei.errorString());
    const QByteArray inhalt = datei.readAll();
    pugi::xml_document dokument;
    const pugi::xml_parse_result gelesen = dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size()));
    if (!gelesen)
        return tl::make_unexpected(QString::fromUtf8(gelesen.description()));
    auto turnier = std::make_unique<TTurnier>();
    tl::expected<bool, QString> gefuellt = SetVoranmeldungenFromXML(dokument.document_element(), *turnier, false);
    if (!gefuellt)
        return tl::make_unexpected(gefuellt.error());
    // A file of an older version is not read; its tournament stays empty, names no end day and
    // so goes into the archive like an expired one.
    return turnier;
}

// An atomic write (QSaveFile) writes "<name>.XXXXXX" beside the file and renames it when done;
// a process killed meanwhile leaves it behind, with the old file still whole. Removes such
// leftovers of the folder's own pre-registration files: plain files (no folder, no link) named
// "Voranmeldung_<...>.xml" and a dot and six letters or digits, in aOrdner itself only.
void EntferneSchreibresteVoranmeldungen(const QString& aOrdner)
{
    static const QRegularExpression rest(QStringLiteral("^Voranmeldung_.*\\.xml\\.[A-Za-z0-9]{6}$"));
    const QDir ordner(aOrdner);
    const QStringList namen =
        ordner.entryList({QStringLiteral("Voranmeldung_*.xml.??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : namen) {
        if (!rest.match(name).hasMatch())
            continue;
        const QString pfad = ordner.filePath(name);
        if (QFile::remove(pfad))
            getDefaultLogger()->info(kModulTdatenvoranmeldungen,
                                     QStringLiteral("Rest eines abgebrochenen Schreibens entfernt: %1").arg(pfad), NXLCAT_NONE);
        else
            getDefaultLogger()->warn(kModulTdatenvoranmeldungen,
                                     QStringLiteral("Rest eines abgebrochenen Schreibens %1 kann nicht entfernt werden").arg(pfad),
                                     NXLCAT_NONE);
    }
}

} // namespace

// ---- Pre-registration files --------------------------------------------------------------

tl::expected<TDateiInhalt, QString> TDaten::ErstelleVoranmeldungsdatei()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdatenvoranmeldungen, QStringLiteral("SaveVoranmeldungAsXML"));
    if (!FTurnier)
        return FehlerTdatenvoranmeldungen(QStringLiteral("Voranmeldung kann ohne Turnier nicht gespeichert werden"));
    const QString pfad = NameImOrdner(FVoranmeldungenVerz,
                                      VoranmeldungsdateiName(FTurnier->Name(), FTurnier->Turnierstart()));
    if (pfad.isEmpty())
        return FehlerTdatenvoranmeldungen(QStringLiteral("Voranmeldung %1 ergibt keinen gültigen Dateinamen").arg(FTurnier->Name()));
    FXMLDatei = pfad;

    pugi::xml_document dokument;
    pugi::xml_node wurzel = NeuesXMLDokument(dokument);
    GetVoranmeldungenAsXML(wurzel, *FTurnier);
    TDateiInhalt datei;
    datei.Pfad = pfad;
    datei.Inhalt = XMLDokumentAlsText(dokument);
    return datei;
}

tl::expected<void, QString> TDaten::SaveVoranmeldungAsXML()
{
    tl::expected<TDateiInhalt, QString> datei = ErstelleVoranmeldungsdatei();
    if (!datei)
        return tl::make_unexpected(datei.error());
    // The folder is written now: what an earlier write left behind goes first.
    EntferneSchreibresteVoranmeldungen(FVoranmeldungenVerz);
    tl::expected<void, QString> geschrieben = SchreibeDateiAtomar(datei->Pfad, datei->Inhalt);
    if (!geschrieben)
        return FehlerTdatenvoranmeldungen(geschrieben.error());
    return {};
}

void TDaten::LadeVoranmeldungen(const QDate& aHeute)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdatenvoranmeldungen, QStringLiteral("LadeVoranmeldungen"));
    TNxLogger* log = getDefaultLogger();
    FVoranmeldungen.clear();

    QStringList quellen;
    QStringList ziele;
    const QString archiv = FVoranmeldungenVerz + QStringLiteral("archiv/");
    for (const QString& name : GetDateiListe(FVoranmeldungenVerz, QStringLiteral("*.xml"), false, true, false)) {
        tl::expected<std::unique_ptr<TTurnier>, QString> turnier = LeseVoranmeldungsdatei(FVoranmeldungenVerz + name);
        if (!turnier) {
            // One damaged file must not keep the others from being offered.
            log->warn(kModulTdatenvoranmeldungen,
                      QStringLiteral("Voranmeldung %1 kann nicht gelesen werden: %2")
                          .arg(FVoranmeldungenVerz + name, turnier.error()),
                      NXLCAT_NONE);
            continue;
        }
        (*turnier)->SetVoranmeldungDatei(name);
        if (Voranmeldungsstand((*turnier)->Turnierende(), aHeute) == TVoranmeldungsstand::Offen) {
            QString text = (*turnier)->Name() + QStringLiteral(" (") + (*turnier)->Ort() + QLatin1Char(')');
            FVoranmeldungen.push_back(TVoranmeldung{std::move(text), std::move(*turnier)});
        } else {
            quellen.append(FVoranmeldungenVerz + name);
            ziele.append(archiv + name);
        }
    }

    if (quellen.isEmpty())
        return;
    TSHFileOperation verschieben;
    verschieben.SetOperation(fotMove);
    verschieben.SetFlags({fofFilesOnly, fofNoConfirmMakeDir});
    verschieben.SetSimpleProgressTitle(QStringLiteral("abgelaufene Voranmeldungen archivieren"));
    verschieben.SetSourceList(quellen);
    verschieben.SetTargetList(ziele);
    const int ergebnis = verschieben.ExecuteOperation();
    if (ergebnis != SHFO_ERFOLG)
        log->warn(kModulTdatenvoranmeldungen,
                  QStringLiteral("Abgelaufene Voranmeldungen konnten nicht alle archiviert werden (Fehler %1)")
                      .arg(ergebnis),
                  NXLCAT_NONE);
}
