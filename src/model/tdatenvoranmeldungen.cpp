// The data hub's pre-registration files: writing the one of the current tournament, and
// loading every file of the pre-registration folder with the archiving of the expired ones.
// Owner thread.

#include "model/aktionslog.h"
#include "model/tdaten.h"

#include <string_view>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include "model/ordnerpfad.h"
#include "model/tspieler.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/tshfileoperation.h"
#include "utility/unitutility.h"
#include "utility/zwischendatei.h"

namespace {

const QString kModulTdatenvoranmeldungen = QStringLiteral("TDaten");

tl::unexpected<QString> FehlerTdatenvoranmeldungen(const QString& aText)
{
    getDefaultLogger()->error(kModulTdatenvoranmeldungen, aText, NXLCAT_NONE);
    return tl::make_unexpected(aText);
}

// Reads one pre-registration file into a new tournament, without teams. A file of an older
// version is not read; its tournament stays empty, names no end day and so goes into the archive
// like an expired one.
tl::expected<std::unique_ptr<TTurnier>, QString> LeseVoranmeldungsdatei(const QString& aPfad)
{
    return LiesVoranmeldungsdatei(aPfad, false);
}

// Whether the paths name one file: the same file when both exist, else the same path.
bool GleicheVoranmeldungsdatei(const QString& aErste, const QString& aZweite)
{
    if (aErste.isEmpty() || aZweite.isEmpty())
        return false;
    const QFileInfo erste(aErste);
    const QFileInfo zweite(aZweite);
    if (erste.exists() && zweite.exists())
        return erste.canonicalFilePath() == zweite.canonicalFilePath();
    return QDir::cleanPath(erste.absoluteFilePath()) == QDir::cleanPath(zweite.absoluteFilePath());
}

// Whether the existing file aDatei lies directly in the folder aOrdner.
bool VoranmeldungImOrdner(const QString& aDatei, const QString& aOrdner)
{
    const QFileInfo datei(aDatei);
    return datei.isFile() && datei.canonicalPath() == QDir(aOrdner).canonicalPath();
}

// The place of aDatei in the archive folder aArchiv: its own name or, when the archive holds that
// name already (or aVergeben, the places given to other files of the same move), with "_2",
// "_3" ... before its extension, so that no archived file is replaced.
QString ArchivplatzVoranmeldung(const QString& aArchiv, const QString& aDatei, const QStringList& aVergeben = {})
{
    const QFileInfo info(aDatei);
    QString ziel = aArchiv + info.fileName();
    for (int n = 2; QFileInfo(ziel).exists() || QFileInfo(ziel).isSymLink() || aVergeben.contains(ziel); ++n)
        ziel = aArchiv + info.completeBaseName() + QStringLiteral("_%1.").arg(n) + info.suffix();
    return ziel;
}

// Moves aDatei into the subfolder "archiv" of aOrdner (ArchivplatzVoranmeldung). Its place in
// the archive, or why it stays.
tl::expected<QString, QString> VoranmeldungArchivieren(const QString& aOrdner, const QString& aDatei)
{
    const QString archiv = aOrdner + QStringLiteral("archiv/");
    if (!QDir().mkpath(archiv))
        return tl::make_unexpected(OrdnerFehltMeldung(archiv));
    const QString ziel = ArchivplatzVoranmeldung(archiv, aDatei);
    QFile datei(aDatei);
    if (!datei.rename(ziel))
        return tl::make_unexpected(QStringLiteral("%1 kann nicht ins Archiv: %2").arg(aDatei, datei.errorString()));
    return ziel;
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

QString TDaten::VoranmeldungsdateiPfad(const QString& aName, const QDateTime& aStart) const
{
    return NameImOrdner(FVoranmeldungenVerz, VoranmeldungsdateiName(aName, aStart));
}

bool TDaten::ErsetztAndereVoranmeldung(const QString& aPfad, const TTurnier* aTurnier)
{
    const QFileInfo ziel(aPfad);
    if (aPfad.isEmpty() || ziel.isDir() || !(ziel.exists() || ziel.isSymLink()))
        return false;
    return !aTurnier || !GleicheVoranmeldungsdatei(aPfad, aTurnier->EigeneVoranmeldungsdatei());
}

tl::expected<void, QString> TDaten::SaveVoranmeldungAsXML(const QString& aErsetzen)
{
    const QString vorher = FXMLDatei;
    tl::expected<TDateiInhalt, QString> datei = ErstelleVoranmeldungsdatei();
    if (!datei)
        return tl::make_unexpected(datei.error());
    // Name and date make the file's name: another pre-registration of the same name and day
    // (also one whose name differs only by what the file-name rule drops) has this file.
    if (ErsetztAndereVoranmeldung(datei->Pfad, FTurnier.get()) && !GleicheVoranmeldungsdatei(datei->Pfad, aErsetzen)) {
        FXMLDatei = vorher;
        return FehlerTdatenvoranmeldungen(
            QStringLiteral("Die Datei %1 gehört einer anderen Voranmeldung und wird nicht ersetzt").arg(datei->Pfad));
    }
    // The folder is written now: what an earlier write of the program left behind goes first.
    // The write's own temporary file is named so that this removal (here or in another
    // instance writing into the same folder) never takes a file a person put there, nor the
    // file of a write at work.
    EntferneVerwaisteZwischendateien(FVoranmeldungenVerz, kModulTdatenvoranmeldungen);
    tl::expected<void, QString> geschrieben = SchreibeUeberZwischendatei(datei->Pfad, datei->Inhalt);
    if (!geschrieben)
        return FehlerTdatenvoranmeldungen(geschrieben.error());

    // A new name or date moved the pre-registration: its previous file would list it twice.
    const QString alt = FTurnier->EigeneVoranmeldungsdatei();
    FTurnier->SetEigeneVoranmeldungsdatei(datei->Pfad);
    // The file is this pre-registration's now: another one that was written there (replaced
    // after the director's yes) has no file any more, and its creation's answer goes nowhere.
    const quint64 wurzel = VoranmeldungsWurzel(FTurnier->Ladenummer());
    for (auto& [andere, identitaet] : FVoranmeldungsIdentitaeten)
        if (andere != wurzel && GleicheVoranmeldungsdatei(identitaet.Datei, datei->Pfad))
            identitaet.Datei.clear();
    FVoranmeldungsIdentitaeten[wurzel].Datei = datei->Pfad;
    if (!alt.isEmpty() && !GleicheVoranmeldungsdatei(alt, datei->Pfad) && VoranmeldungImOrdner(alt, FVoranmeldungenVerz)) {
        // A folder that carries its creation names it under its new name from now on.
        VoranmeldungsanlageUmziehen(alt, datei->Pfad);
        TTurnier::TVoranmeldungsumzug umzug{alt, QString(), QString()};
        if (tl::expected<QString, QString> archiv = VoranmeldungArchivieren(FVoranmeldungenVerz, alt); archiv) {
            umzug.Archiv = *archiv;
            getDefaultLogger()->info(kModulTdatenvoranmeldungen,
                                     QStringLiteral("Voranmeldung %1 ins Archiv verschoben: %2").arg(alt, umzug.Archiv),
                                     NXLCAT_NONE);
        } else {
            umzug.Fehler = archiv.error();
            getDefaultLogger()->warn(kModulTdatenvoranmeldungen, umzug.Fehler, NXLCAT_NONE);
        }
        FTurnier->SetVoranmeldungsumzug(std::move(umzug));
    }
    return {};
}

quint64 TDaten::VoranmeldungsWurzel(quint64 aLadenummer) const
{
    const auto wurzel = FVoranmeldungsWurzeln.find(aLadenummer);
    return wurzel != FVoranmeldungsWurzeln.end() ? wurzel->second : aLadenummer;
}

QString TDaten::VoranmeldungsdateiVon(quint64 aLadenummer) const
{
    const auto identitaet = FVoranmeldungsIdentitaeten.find(VoranmeldungsWurzel(aLadenummer));
    return identitaet != FVoranmeldungsIdentitaeten.end() ? identitaet->second.Datei : QString();
}

void TDaten::VoranmeldungsErstellungGesendet(quint64 aLadenummer)
{
    FVoranmeldungsIdentitaeten[VoranmeldungsWurzel(aLadenummer)].Erstellung = true;
}

void TDaten::VoranmeldungsErstellungVerworfen(quint64 aLadenummer)
{
    const auto identitaet = FVoranmeldungsIdentitaeten.find(VoranmeldungsWurzel(aLadenummer));
    if (identitaet != FVoranmeldungsIdentitaeten.end() && identitaet->second.ID <= 0)
        identitaet->second.Erstellung = false;
}

bool TDaten::VoranmeldungsErstellungGesendet(quint64 aLadenummer) const
{
    const auto identitaet = FVoranmeldungsIdentitaeten.find(VoranmeldungsWurzel(aLadenummer));
    return identitaet != FVoranmeldungsIdentitaeten.end() && identitaet->second.Erstellung;
}

bool TDaten::VoranmeldungZentralAngelegt(quint64 aLadenummer, qint64 aID)
{
    const auto identitaet = FVoranmeldungsIdentitaeten.find(VoranmeldungsWurzel(aLadenummer));
    if (identitaet == FVoranmeldungsIdentitaeten.end() || !identitaet->second.Erstellung || aID <= 0)
        return false;
    identitaet->second.ID = aID;
    return true;
}

qint64 TDaten::VoranmeldungZentraleID(quint64 aLadenummer) const
{
    const auto identitaet = FVoranmeldungsIdentitaeten.find(VoranmeldungsWurzel(aLadenummer));
    return identitaet != FVoranmeldungsIdentitaeten.end() && identitaet->second.ID > 0 ? identitaet->second.ID : -1;
}

bool TDaten::VoranmeldungFortsetzen(TTurnier& aTurnier, const QString& aDatei)
{
    if (aTurnier.ID() > 0 || aDatei.isEmpty())
        return false;
    for (const auto& [wurzel, identitaet] : FVoranmeldungsIdentitaeten) {
        if (!identitaet.Erstellung || !GleicheVoranmeldungsdatei(identitaet.Datei, aDatei))
            continue;
        if (identitaet.ID > 0) {
            aTurnier.SetID(identitaet.ID);
            return false;
        }
        FVoranmeldungsWurzeln[aTurnier.Ladenummer()] = wurzel;
        getDefaultLogger()->info(kModulTdatenvoranmeldungen,
                                 QStringLiteral("Voranmeldung %1 (Ladenummer %2) setzt die noch unbeantwortete Anlage "
                                                "der Ladenummer %3 fort")
                                     .arg(aDatei)
                                     .arg(aTurnier.Ladenummer())
                                     .arg(wurzel),
                                 NXLCAT_NONE);
        return true;
    }
    return false;
}

tl::expected<void, QString> TDaten::SchreibeVoranmeldungsID(const QString& aDatei, qint64 aID)
{
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return FehlerTdatenvoranmeldungen(QStringLiteral("%1: %2").arg(aDatei, datei.errorString()));
    const QByteArray inhalt = datei.readAll();
    datei.close();
    // Only the attribute changes: the declaration (version and encoding) is kept as the file
    // has it, which the default reading would drop and the writer replace by a bare one.
    pugi::xml_document dokument;
    const pugi::xml_parse_result gelesen = dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size()),
                                                                pugi::parse_default | pugi::parse_declaration);
    if (!gelesen)
        return FehlerTdatenvoranmeldungen(QStringLiteral("%1: %2 an Position %3")
                                              .arg(aDatei, QString::fromUtf8(gelesen.description()))
                                              .arg(static_cast<qint64>(gelesen.offset)));
    if (std::string_view(dokument.document_element().name()) != "root")
        return FehlerTdatenvoranmeldungen(QStringLiteral("%1: Dokumentelement root fehlt").arg(aDatei));
    pugi::xml_node voranmeldungen = dokument.document_element().child("Voranmeldungen");
    if (!voranmeldungen)
        return FehlerTdatenvoranmeldungen(QStringLiteral("%1: Element Voranmeldungen fehlt").arg(aDatei));
    pugi::xml_attribute id = voranmeldungen.attribute("DatenbankID");
    const long long vorhanden = id ? id.as_llong(-1) : -1;
    if (vorhanden == aID)
        return {};
    if (vorhanden > 0)
        return FehlerTdatenvoranmeldungen(QStringLiteral("%1 nennt schon die zentrale ID %2").arg(aDatei).arg(vorhanden));
    if (!id)
        id = voranmeldungen.append_attribute("DatenbankID");
    id.set_value(static_cast<long long>(aID));
    const tl::expected<void, QString> geschrieben = SchreibeUeberZwischendatei(aDatei, XMLDokumentAlsText(dokument));
    if (!geschrieben)
        return FehlerTdatenvoranmeldungen(geschrieben.error());
    getDefaultLogger()->info(kModulTdatenvoranmeldungen, QStringLiteral("Zentrale ID %1 in %2 geschrieben").arg(aID).arg(aDatei),
                             NXLCAT_NONE);
    return {};
}

namespace {

const char* const kVoranmeldungsanlagenDatei = "Voranmeldungsanlagen.xml";

struct TVoranmeldungsanlage
{
    QString Datei;
    QString Ordner;
    // The creation is the tournament's own, made for the pre-registration: its answer brings the
    // pre-registered teams to the central tournament (the pre-registration's own actions are
    // not in the folder).
    bool TeamsMelden = false;
};

bool GleicherOrdnerTdatenvoranmeldungen(const QString& aErster, const QString& aZweiter)
{
    return !aErster.isEmpty() && !aZweiter.isEmpty()
           && QDir::cleanPath(QFileInfo(aErster).absoluteFilePath()) == QDir::cleanPath(QFileInfo(aZweiter).absoluteFilePath());
}

std::vector<TVoranmeldungsanlage> LiesVoranmeldungsanlagen(const QString& aPfad)
{
    std::vector<TVoranmeldungsanlage> anlagen;
    pugi::xml_document dokument;
    if (QString fehler; !LiesXMLDatensatz(aPfad, dokument, fehler))
        getDefaultLogger()->error(kModulTdatenvoranmeldungen, fehler, NXLCAT_NONE);
    for (const pugi::xml_node anlage : dokument.document_element().children("Anlage"))
        anlagen.push_back({QString::fromUtf8(anlage.attribute("Datei").as_string()), QString::fromUtf8(anlage.attribute("Ordner").as_string()),
                           anlage.attribute("TeamsMelden").as_bool(false)});
    return anlagen;
}

void SchreibeVoranmeldungsanlagen(const QString& aPfad, const std::vector<TVoranmeldungsanlage>& aAnlagen)
{
    pugi::xml_document dokument;
    pugi::xml_node wurzel = dokument.append_child("Voranmeldungsanlagen");
    for (const TVoranmeldungsanlage& a : aAnlagen) {
        pugi::xml_node anlage = wurzel.append_child("Anlage");
        anlage.append_attribute("Datei").set_value(a.Datei.toUtf8().constData());
        anlage.append_attribute("Ordner").set_value(a.Ordner.toUtf8().constData());
        if (a.TeamsMelden)
            anlage.append_attribute("TeamsMelden").set_value(true);
    }
    if (const auto geschrieben = SchreibeXMLDatensatz(aPfad, dokument); !geschrieben)
        getDefaultLogger()->error(kModulTdatenvoranmeldungen, geschrieben.error(), NXLCAT_NONE);
}

} // namespace

void TDaten::VoranmeldungsanlageMitnehmen(const QString& aDatei, const QString& aOrdner, bool aTeamsMelden)
{
    const QString pfad = FBackupVerz + QLatin1String(kVoranmeldungsanlagenDatei);
    std::vector<TVoranmeldungsanlage> anlagen = LiesVoranmeldungsanlagen(pfad);
    std::erase_if(anlagen, [&](const TVoranmeldungsanlage& a) { return GleicherOrdnerTdatenvoranmeldungen(a.Ordner, aOrdner); });
    anlagen.push_back({aDatei, aOrdner, aTeamsMelden});
    SchreibeVoranmeldungsanlagen(pfad, anlagen);
    getDefaultLogger()->info(kModulTdatenvoranmeldungen,
                             QStringLiteral("%1 trägt die noch unbeantwortete Anlage der Voranmeldung %2").arg(aOrdner, aDatei),
                             NXLCAT_NONE);
}

void TDaten::VoranmeldungsanlageVergessen(const QString& aOrdner)
{
    const QString pfad = FBackupVerz + QLatin1String(kVoranmeldungsanlagenDatei);
    std::vector<TVoranmeldungsanlage> anlagen = LiesVoranmeldungsanlagen(pfad);
    if (std::erase_if(anlagen, [&](const TVoranmeldungsanlage& a) { return GleicherOrdnerTdatenvoranmeldungen(a.Ordner, aOrdner); }) > 0)
        SchreibeVoranmeldungsanlagen(pfad, anlagen);
}

QString TDaten::VoranmeldungsdateiMitAnlageIn(const QString& aOrdner) const
{
    for (const TVoranmeldungsanlage& a : LiesVoranmeldungsanlagen(FBackupVerz + QLatin1String(kVoranmeldungsanlagenDatei)))
        if (GleicherOrdnerTdatenvoranmeldungen(a.Ordner, aOrdner))
            return a.Datei;
    return QString();
}

bool TDaten::VoranmeldungsanlageMeldetTeams(const QString& aOrdner) const
{
    for (const TVoranmeldungsanlage& a : LiesVoranmeldungsanlagen(FBackupVerz + QLatin1String(kVoranmeldungsanlagenDatei)))
        if (GleicherOrdnerTdatenvoranmeldungen(a.Ordner, aOrdner))
            return a.TeamsMelden;
    return false;
}

bool TDaten::VoranmeldungsanlageAnderswo(const QString& aDatei, const QString& aOrdner) const
{
    for (const TVoranmeldungsanlage& a : LiesVoranmeldungsanlagen(FBackupVerz + QLatin1String(kVoranmeldungsanlagenDatei)))
        if (GleicheVoranmeldungsdatei(a.Datei, aDatei) && !GleicherOrdnerTdatenvoranmeldungen(a.Ordner, aOrdner)
            && TAktionslog::HatOffene(QDir(a.Ordner).filePath(QStringLiteral("dbakt_offen.sav"))))
            return true;
    return false;
}

void TDaten::VoranmeldungsanlageSelbstTragen(quint64 aLadenummer)
{
    FSelbstGetrageneAnlagen.insert(aLadenummer);
}

bool TDaten::VoranmeldungsanlageSelbstGetragen(quint64 aLadenummer) const
{
    return FSelbstGetrageneAnlagen.contains(aLadenummer);
}

void TDaten::VoranmeldungsanlageUmziehen(const QString& aAlt, const QString& aNeu)
{
    const QString pfad = FBackupVerz + QLatin1String(kVoranmeldungsanlagenDatei);
    std::vector<TVoranmeldungsanlage> anlagen = LiesVoranmeldungsanlagen(pfad);
    bool geaendert = false;
    for (TVoranmeldungsanlage& a : anlagen) {
        if (GleicheVoranmeldungsdatei(a.Datei, aAlt)) {
            a.Datei = aNeu;
            geaendert = true;
        }
    }
    if (geaendert)
        SchreibeVoranmeldungsanlagen(pfad, anlagen);
}

void TDaten::VoranmeldungsanlageErledigt(const QString& aDatei)
{
    const QString pfad = FBackupVerz + QLatin1String(kVoranmeldungsanlagenDatei);
    std::vector<TVoranmeldungsanlage> anlagen = LiesVoranmeldungsanlagen(pfad);
    if (std::erase_if(anlagen, [&](const TVoranmeldungsanlage& a) { return GleicheVoranmeldungsdatei(a.Datei, aDatei); }) > 0)
        SchreibeVoranmeldungsanlagen(pfad, anlagen);
}

void TDaten::VoranmeldungsanlageBeimLaden(TTurnier& aTurnier)
{
    if (aTurnier.ID() > 0 || aTurnier.BackupVerz().isEmpty() || VoranmeldungsWurzel(aTurnier.Ladenummer()) != aTurnier.Ladenummer())
        return;
    const QString datei = VoranmeldungsdateiMitAnlageIn(aTurnier.BackupVerz());
    if (datei.isEmpty())
        return;
    if (const auto voranmeldung = LeseVoranmeldungsdatei(datei); voranmeldung && (*voranmeldung)->ID() > 0) {
        aTurnier.SetID((*voranmeldung)->ID());
        getDefaultLogger()->info(kModulTdatenvoranmeldungen,
                                 QStringLiteral("%1 übernimmt die zentrale ID %2 der Voranmeldung %3; die Anlage im Ordner "
                                                "wird nicht mehr gesendet")
                                     .arg(aTurnier.BackupVerz())
                                     .arg(aTurnier.ID())
                                     .arg(datei),
                                 NXLCAT_NONE);
        return;
    }
    VoranmeldungFortsetzen(aTurnier, datei);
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
            // A file of the same name archived before keeps its place: this one takes a free
            // one, as an edit's rename does, else it would stay here and be met at every start.
            quellen.append(FVoranmeldungenVerz + name);
            ziele.append(ArchivplatzVoranmeldung(archiv, FVoranmeldungenVerz + name, ziele));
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
    // A pre-registration whose creation is still on its way keeps its file in the archive.
    for (auto& eintrag : FVoranmeldungsIdentitaeten)
        for (qsizetype i = 0; i < quellen.size(); ++i)
            if (GleicheVoranmeldungsdatei(eintrag.second.Datei, quellen[i]) && QFileInfo::exists(ziele[i]))
                eintrag.second.Datei = ziele[i];
    for (qsizetype i = 0; i < quellen.size(); ++i)
        if (QFileInfo::exists(ziele[i]))
            VoranmeldungsanlageUmziehen(quellen[i], ziele[i]);
    if (ergebnis != SHFO_ERFOLG)
        log->warn(kModulTdatenvoranmeldungen,
                  QStringLiteral("Abgelaufene Voranmeldungen konnten nicht alle archiviert werden (Fehler %1)")
                      .arg(ergebnis),
                  NXLCAT_NONE);
}
