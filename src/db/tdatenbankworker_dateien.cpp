// The database worker's files: what it takes is on disk from that moment until it has run (the
// tournament folder's pending file, the program's pending file for a tournament without a folder
// that has its central id, the held-back file), and what a tournament leaves goes into its folder.

#include "db/tdatenbankworker.h"


#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

#include <pugixml.hpp>

#include "db/datenbanklogger.h"
#include "db/tdatenbankworkerdateien.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"
#include "utility/zwischendatei.h"

using namespace datenbankworkerdateien;

namespace {

const QString kModulTdatenbankworkerDateien = QStringLiteral("TDatenbankWorker");

// A line the end set aside for a pre-registration without its central id, and that
// pre-registration's file.
struct TVoranmeldungszeile
{
    QString Datei;
    QString Zeile;
};

std::vector<TVoranmeldungszeile> LiesVoranmeldungszeilen(const QString& aPfad, QString* aFehler = nullptr)
{
    std::vector<TVoranmeldungszeile> zeilen;
    pugi::xml_document dokument;
    if (QString fehler; !LiesXMLDatensatz(aPfad, dokument, fehler)) {
        DatenbankLogger()->error(kModulTdatenbankworkerDateien, fehler, NXLCAT_RUNNING);
        if (aFehler)
            *aFehler = fehler;
    }
    for (const pugi::xml_node zeile : dokument.document_element().children("Zeile"))
        zeilen.push_back({QString::fromUtf8(zeile.attribute("Datei").as_string()), QString::fromUtf8(zeile.text().as_string())});
    return zeilen;
}

void SchreibeVoranmeldungszeilen(const QString& aPfad, const std::vector<TVoranmeldungszeile>& aZeilen)
{
    pugi::xml_document dokument;
    pugi::xml_node wurzel = dokument.append_child("Voranmeldungszeilen");
    for (const TVoranmeldungszeile& z : aZeilen) {
        pugi::xml_node zeile = wurzel.append_child("Zeile");
        zeile.append_attribute("Datei").set_value(z.Datei.toUtf8().constData());
        zeile.text().set(z.Zeile.toUtf8().constData());
    }
    if (const auto geschrieben = SchreibeXMLDatensatz(aPfad, dokument); !geschrieben)
        DatenbankLogger()->error(kModulTdatenbankworkerDateien, geschrieben.error(), NXLCAT_RUNNING);
}

// Whether the paths name one file: the same file when both exist, else the same path.
bool GleicheDatei(const QString& aErste, const QString& aZweite)
{
    if (aErste.isEmpty() || aZweite.isEmpty())
        return false;
    const QFileInfo erste(aErste);
    const QFileInfo zweite(aZweite);
    if (erste.exists() && zweite.exists())
        return erste.canonicalFilePath() == zweite.canonicalFilePath();
    return QDir::cleanPath(erste.absoluteFilePath()) == QDir::cleanPath(zweite.absoluteFilePath());
}

} // namespace

const QString& TDatenbankWorker::ZeileVon(const TEintrag& aEintrag)
{
    if (aEintrag.ZeileFuerDatei.isEmpty())
        aEintrag.ZeileFuerDatei = Zeile(aEintrag.Aktion);
    return aEintrag.ZeileFuerDatei;
}

void TDatenbankWorker::LiveTickerZeilenAnhaengen()
{
    // Without the folder the lines wait in memory; they are written as soon as it is known.
    if (FBackupVerz.isEmpty() || FUngeschriebeneLiveTickerZeilen.empty())
        return;
    QString fehler;
    if (!HaengeAn(Pfad(DateiLiveTicker), FUngeschriebeneLiveTickerZeilen, fehler)) {
        DBLogger->error(kModulTdatenbankworkerDateien, QStringLiteral("OMDatenbankAktion: Aktion konnte nicht in Datei gespeichert werden! ") + fehler,
                        NXLCAT_RUNNING);
        return;
    }
    for (const QString& zeile : FUngeschriebeneLiveTickerZeilen)
        FEigeneLiveTickerZeilen.append(zeile);
    FUngeschriebeneLiveTickerZeilen.clear();
}

TAktionslog& TDatenbankWorker::Log(TOrt aOrt)
{
    if (aOrt != TOrt::Ablage)
        return FOffen;
    if (FAblage.Pfad().isEmpty() && !FUmgebung.Ablageverzeichnis.isEmpty())
        FAblage.Setze(AblagePfad(), TAktionslog::Lesen(AblagePfad()));
    return FAblage;
}

bool TDatenbankWorker::ZeileAnhaengen(TOrt aOrt, TEintrag& aEintrag)
{
    const auto stelle = Log(aOrt).Anhaengen(ZeileVon(aEintrag));
    aEintrag.Ort = aOrt;
    if (!stelle) {
        // Its place is that file all the same: the file is written anew from the line (on the
        // next action taken or the next tick) until that succeeds, and the director is told.
        aEintrag.Stelle = -1;
        (aOrt == TOrt::Ablage ? FAblageNachschreiben : FOffenNachschreiben) = true;
        DBLogger->error(kModulTdatenbankworkerDateien, stelle.error(), NXLCAT_RUNNING);
        MeldeStatus(QStringLiteral("Aktion %1 konnte nicht auf der Platte gesichert werden (%2); sie wird erneut "
                                   "geschrieben.")
                        .arg(Kennung(aEintrag.Aktion), stelle.error()));
        return false;
    }
    aEintrag.Stelle = *stelle;
    return true;
}

void TDatenbankWorker::InOffeneDateiAufnehmen(TEintrag& aEintrag)
{
    // Without the folder the action waits in memory; it is written as soon as the folder is known.
    if (FBackupVerz.isEmpty() || aEintrag.Ort != TOrt::Speicher || aEintrag.AusGeschlossenemTurnier)
        return;
    ZeileAnhaengen(TOrt::OffeneDatei, aEintrag);
}

void TDatenbankWorker::AblageAufnehmen()
{
    if (FUmgebung.Ablageverzeichnis.isEmpty())
        return;
    const TAktionslog::TInhalt inhalt = TAktionslog::Lesen(AblagePfad());
    FAblage.Setze(AblagePfad(), inhalt);
    // Never dropped: an unreadable line goes aside as it stands, for a person to look at.
    std::vector<QString> unlesbar(inhalt.Unlesbar.begin(), inhalt.Unlesbar.end());
    int aufgenommen = 0;
    for (const TAktionslog::TZeile& zeile : inhalt.Offen) {
        auto aktion = TDatenbankAktion::AusAktionszeileOhneQuelle(zeile.Text);
        if (!aktion) {
            DBLogger->error(kModulTdatenbankworkerDateien,
                            QStringLiteral("AblageAufnehmen: Zeile aus %1 nicht lesbar, nach %2 verschoben: %3")
                                .arg(DateiOffen, DateiUnzustellbar, aktion.error()),
                            NXLCAT_STARTUP);
            unlesbar.push_back(zeile.Text);
            continue;
        }
        TEintrag eintrag{std::move(*aktion)};
        eintrag.AusGeschlossenemTurnier = true;
        eintrag.Ort = TOrt::Ablage;
        eintrag.VielleichtGespeichert = zeile.AmWerk;
        Einreihen(std::move(eintrag));
        ++aufgenommen;
    }
    if (!unlesbar.empty()) {
        const QString beiseite = QDir(FUmgebung.Ablageverzeichnis).filePath(DateiUnzustellbar);
        QString fehler;
        if (!HaengeAn(beiseite, unlesbar, fehler)) {
            // Kept where it is rather than lost: the file is not rewritten.
            DBLogger->error(kModulTdatenbankworkerDateien, QStringLiteral("%1 konnte nicht geschrieben werden: %2").arg(beiseite, fehler),
                            NXLCAT_STARTUP);
            MeldeStatus(QStringLiteral("%1 enthält unlesbare Zeilen, die nicht beiseitegelegt werden konnten.").arg(AblagePfad()));
            return;
        }
        MeldeStatus(QStringLiteral("%1 unlesbare Zeilen aus %2 nach %3 verschoben.").arg(unlesbar.size()).arg(AblagePfad(), beiseite));
    }
    // The file now holds exactly what was read (an unreadable line would be met at every start).
    AblageNachfuehren();
    if (aufgenommen > 0)
        DBLogger->info(kModulTdatenbankworkerDateien,
                       QStringLiteral("AblageAufnehmen: %1 offene Aktionen aus dem Sicherungsordner des Programms übernommen")
                           .arg(aufgenommen),
                       NXLCAT_STARTUP);
}

void TDatenbankWorker::InAblageAufnehmen(TEintrag& aEintrag)
{
    if (FUmgebung.Ablageverzeichnis.isEmpty() || aEintrag.Ort != TOrt::Speicher
        || aEintrag.Aktion.Aktion() >= ErsteSpieleraktion || aEintrag.Aktion.TurnierID() <= 0)
        return;
    ZeileAnhaengen(TOrt::Ablage, aEintrag);
}

void TDatenbankWorker::AblageNachfuehren()
{
    if (FUmgebung.Ablageverzeichnis.isEmpty())
        return;
    Nachfuehren(TOrt::Ablage);
}

void TDatenbankWorker::ZeileErledigt(TOrt aOrt, qint64 aStelle)
{
    // A line whose append failed is in no file yet (the rewrite due leaves it out now).
    if (aOrt == TOrt::Speicher || aStelle < 0)
        return;
    TAktionslog& log = Log(aOrt);
    if (const auto erledigt = log.Erledigt(aStelle); !erledigt) {
        // The line stays live in the file: a rewrite from the line in memory drops it.
        DBLogger->error(kModulTdatenbankworkerDateien, erledigt.error(), NXLCAT_RUNNING);
        Nachfuehren(aOrt);
        return;
    }
    if (log.KompaktierenFaellig())
        Nachfuehren(aOrt);
}

int TDatenbankWorker::AnzahlAusOffenerDatei() const
{
    int anzahl = AktuelleAktion && AktuelleAktion->Ort == TOrt::OffeneDatei ? 1 : 0;
    for (const TEintrag& e : AusstehendeAktionen)
        anzahl += e.Ort == TOrt::OffeneDatei ? 1 : 0;
    return anzahl;
}

std::vector<TDatenbankWorker::TEintrag*> TDatenbankWorker::EintraegeIn(TOrt aOrt)
{
    std::vector<TEintrag*> eintraege;
    if (AktuelleAktion && AktuelleAktion->Ort == aOrt)
        eintraege.push_back(&*AktuelleAktion);
    for (TEintrag& e : AusstehendeAktionen)
        if (e.Ort == aOrt)
            eintraege.push_back(&e);
    return eintraege;
}

bool TDatenbankWorker::Nachfuehren(TOrt aOrt)
{
    TAktionslog& log = Log(aOrt);
    if (aOrt == TOrt::Speicher || log.Pfad().isEmpty())
        return true;
    const std::vector<TEintrag*> eintraege = EintraegeIn(aOrt);
    QStringList zeilen;
    zeilen.reserve(static_cast<qsizetype>(eintraege.size()));
    for (const TEintrag* e : eintraege)
        zeilen.append(ZeileVon(*e));
    bool& nachschreiben = aOrt == TOrt::Ablage ? FAblageNachschreiben : FOffenNachschreiben;
    const auto stellen = log.Ersetzen(zeilen);
    if (!stellen) {
        DBLogger->error(kModulTdatenbankworkerDateien, stellen.error(), NXLCAT_RUNNING);
        nachschreiben = true;
        return false;
    }
    if (nachschreiben)
        DBLogger->info(kModulTdatenbankworkerDateien, QStringLiteral("%1 wieder vollständig geschrieben").arg(log.Pfad()),
                       NXLCAT_RUNNING);
    nachschreiben = false;
    for (size_t i = 0; i < eintraege.size(); ++i) {
        eintraege[i]->Stelle = (*stellen)[i];
        // What was sent without an answer stays noted so across the rewrite.
        if (eintraege[i]->VielleichtGespeichert)
            if (const auto vermerkt = log.AmWerk(eintraege[i]->Stelle); !vermerkt)
                DBLogger->error(kModulTdatenbankworkerDateien, vermerkt.error(), NXLCAT_RUNNING);
    }
    return true;
}

void TDatenbankWorker::Nachschreiben()
{
    if (FOffenNachschreiben && !FBackupVerz.isEmpty())
        Nachfuehren(TOrt::OffeneDatei);
    if (FAblageNachschreiben)
        Nachfuehren(TOrt::Ablage);
}

void TDatenbankWorker::OffeneDateiNachfuehren()
{
    if (FBackupVerz.isEmpty())
        return;
    Nachfuehren(TOrt::OffeneDatei);
}

void TDatenbankWorker::InOrdnerAblegen()
{
    // The held-back file keeps what is still held, and no more: an action released from it
    // goes into the pending file below with the line, in its place. Rewritten first: when it
    // cannot be, the released ones stay where they are and not in the pending file, so that a
    // later load takes each up once.
    QStringList gehalten;
    for (const TDatenbankAktion& a : FLiveTickerAktionen)
        gehalten.append(Zeile(a));
    QString fehler;
    const bool gehaltenGeschrieben = LiveTickerDateiSchreiben(gehalten, false, fehler);
    if (!gehaltenGeschrieben) {
        DBLogger->error(kModulTdatenbankworkerDateien, QStringLiteral("%1 konnte nicht geschrieben werden: %2").arg(DateiLiveTicker, fehler),
                        NXLCAT_RUNNING);
        // Held actions whose lines never reached the file are kept nowhere else.
        for (const TDatenbankAktion& a : FLiveTickerAktionen)
            if (std::find(FUngeschriebeneLiveTickerZeilen.begin(), FUngeschriebeneLiveTickerZeilen.end(), Zeile(a))
                != FUngeschriebeneLiveTickerZeilen.end())
                Unzustellbar(TEintrag{a}, GrundNichtAbgelegt + fehler, false, true);
    }
    FUngeschriebeneLiveTickerZeilen.clear();

    // The creation of the pre-registration this tournament continues, not answered yet, and what
    // follows it go first: the next load runs them ahead of the tournament's own actions, which
    // get the id that creation brings. Left in line they would go aside at the end, and the
    // tournament's own actions would never get an id.
    std::vector<const TEintrag*> eigene = WurzelaktionenOhneID();
    const std::set<const TEintrag*> mitgenommen(eigene.begin(), eigene.end());
    if (AktuelleAktion && !AktuelleAktion->AusGeschlossenemTurnier)
        eigene.push_back(&*AktuelleAktion);
    for (const TEintrag& e : AusstehendeAktionen)
        if (!e.AusGeschlossenemTurnier)
            eigene.push_back(&e);
    QStringList offen;
    for (const TEintrag* e : eigene)
        offen.append(ZeileVon(*e));
    if (const auto geschrieben = FOffen.Ersetzen(offen); !geschrieben) {
        fehler = geschrieben.error();
        DBLogger->error(kModulTdatenbankworkerDateien, fehler, NXLCAT_RUNNING);
        for (const TEintrag* e : eigene)
            Unzustellbar(*e, GrundNichtAbgelegt + fehler, false, true);
    } else if (!mitgenommen.empty()) {
        DBLogger->info(kModulTdatenbankworkerDateien,
                       QStringLiteral("Turnier (Ladenummer %1) nimmt %2 noch nicht gesendete Aktionen der Voranmeldung "
                                      "(Ladenummer %3) in %4 mit")
                           .arg(FLadenummer)
                           .arg(mitgenommen.size())
                           .arg(FFortsetzungen.at(FLadenummer))
                           .arg(DateiOffen),
                       NXLCAT_RUNNING);
    }
    const auto bleibt = [&mitgenommen](const TEintrag& e) { return e.AusGeschlossenemTurnier && !mitgenommen.contains(&e); };
    if (AktuelleAktion && !bleibt(*AktuelleAktion))
        AktuelleAktion.reset();
    std::deque<TEintrag> bleiben;
    for (TEintrag& e : AusstehendeAktionen)
        if (bleibt(e))
            bleiben.push_back(std::move(e));
    AusstehendeAktionen = std::move(bleiben);
}

void TDatenbankWorker::WurzelaktionenFesthalten()
{
    if (FBackupVerz.isEmpty())
        return;
    bool neu = false;
    for (const TEintrag* e : WurzelaktionenOhneID()) {
        if (e->Ort == TOrt::OffeneDatei)
            continue;
        // They stay in line, bound to the pre-registration, and run from there; the file keeps
        // them until they have run, and a later load of this folder sends them first.
        auto* eintrag = const_cast<TEintrag*>(e);
        if (eintrag->Ort == TOrt::Ablage)
            continue;
        eintrag->Ort = TOrt::OffeneDatei;
        neu = true;
    }
    if (neu)
        OffeneDateiNachfuehren();
}

bool TDatenbankWorker::LiveTickerDateiSchreiben(const QStringList& aEigene, bool aFremdeVerwerfen, QString& aFehler)
{
    QStringList zeilen;
    if (!aFremdeVerwerfen) {
        // An earlier run's lines that this worker never took (a load without the restore, which
        // would re-post them) keep their place ahead of its own: they leave the file only when
        // they are released or sent.
        QStringList eigene = FEigeneLiveTickerZeilen;
        for (const QString& zeile : LiesZeilen(Pfad(DateiLiveTicker)))
            if (!eigene.removeOne(zeile))
                zeilen.append(zeile);
    }
    zeilen.append(aEigene);
    if (!SchreibeGanz(Pfad(DateiLiveTicker), zeilen, aFehler))
        return false;
    FEigeneLiveTickerZeilen = aEigene;
    return true;
}

void TDatenbankWorker::LiveTickerDateiNeuSchreiben(bool aFremdeVerwerfen)
{
    if (FBackupVerz.isEmpty())
        return;
    QStringList zeilen;
    for (const TDatenbankAktion& a : FLiveTickerAktionen)
        zeilen.append(Zeile(a));
    QString fehler;
    if (!LiveTickerDateiSchreiben(zeilen, aFremdeVerwerfen, fehler)) {
        DBLogger->error(kModulTdatenbankworkerDateien, QStringLiteral("LiveTicker_offen.sav konnte nicht geschrieben werden: ") + fehler, NXLCAT_RUNNING);
        return;
    }
    FUngeschriebeneLiveTickerZeilen.clear();
    if (zeilen.isEmpty() && DBLogger->isDebug())
        DBLogger->debug(kModulTdatenbankworkerDateien, QStringLiteral("Datei %1LiveTicker_offen.sav entfernt.").arg(FBackupVerz), NXLCAT_RUNNING);
}

void TDatenbankWorker::SetzeVoranmeldungsdateien(const std::map<quint64, QString>& aDateien)
{
    for (const auto& [ladenummer, datei] : aDateien)
        if (ladenummer != 0 && !datei.isEmpty())
            FVoranmeldungsdateien[ladenummer] = datei;
}

QString TDatenbankWorker::VoranmeldungszeilenPfad() const
{
    return FUmgebung.Ablageverzeichnis.isEmpty() ? QString()
                                                 : QDir(FUmgebung.Ablageverzeichnis).filePath(DateiVoranmeldungszeilen);
}

void TDatenbankWorker::OhneOrdnerBeiseite(const TEintrag& aEintrag, bool aInAblage)
{
    Unzustellbar(aEintrag, GrundOhneOrdnerGeschlossen, false, aInAblage);
    // Only an end's: a later save of the pre-registration (which posts its creation anew with
    // all it holds) supersedes what waited for the creation this run could not send. Whatever has
    // a central id, or belongs to the player register, is no part of that.
    const TDatenbankAktion& aktion = aEintrag.Aktion;
    if (!FBeendet || aktion.Aktion() >= ErsteSpieleraktion || aktion.TurnierID() > 0)
        return;
    const auto datei = FVoranmeldungsdateien.find(aktion.Ladenummer());
    if (datei != FVoranmeldungsdateien.end())
        FVoranmeldungszeilen.emplace_back(datei->second, Zeile(aktion));
}

void TDatenbankWorker::VoranmeldungszeilenFesthalten()
{
    const QString pfad = VoranmeldungszeilenPfad();
    if (FVoranmeldungszeilen.empty() || pfad.isEmpty())
        return;
    QString fehler;
    std::vector<TVoranmeldungszeile> zeilen = LiesVoranmeldungszeilen(pfad, &fehler);
    if (!fehler.isEmpty())
        MeldeStatus(fehler);
    for (auto& [datei, zeile] : FVoranmeldungszeilen)
        zeilen.push_back({std::move(datei), std::move(zeile)});
    FVoranmeldungszeilen.clear();
    SchreibeVoranmeldungszeilen(pfad, zeilen);
}

void TDatenbankWorker::VoranmeldungZentralAngekommen(const QString& aDatei)
{
    const QString pfad = VoranmeldungszeilenPfad();
    if (pfad.isEmpty() || !QFile::exists(pfad))
        return;
    std::vector<TVoranmeldungszeile> zeilen = LiesVoranmeldungszeilen(pfad);
    QList<QByteArray> weg;
    std::erase_if(zeilen, [&](const TVoranmeldungszeile& z) {
        if (!GleicheDatei(z.Datei, aDatei))
            return false;
        weg.append(z.Zeile.toUtf8());
        return true;
    });
    if (weg.isEmpty())
        return;
    // The dead-letter file keeps every other line byte for byte (also an older run's in another
    // encoding, or one whose append did not finish); each noted line leaves it once.
    const QString unzustellbar = QDir(FUmgebung.Ablageverzeichnis).filePath(DateiUnzustellbar);
    QFile eingabe(unzustellbar);
    QByteArray bleibt;
    int entfernt = 0;
    if (eingabe.open(QIODevice::ReadOnly)) {
        const QByteArray inhalt = eingabe.readAll();
        eingabe.close();
        qsizetype anfang = 0;
        while (anfang < inhalt.size()) {
            qsizetype ende = inhalt.indexOf('\n', anfang);
            ende = ende < 0 ? inhalt.size() : ende + 1;
            const QByteArray zeile = inhalt.mid(anfang, ende - anfang);
            anfang = ende;
            if (zeile.endsWith('\n') && weg.removeOne(zeile.trimmed())) {
                ++entfernt;
                continue;
            }
            bleibt += zeile;
        }
        if (entfernt > 0) {
            bool geschrieben = true;
            if (bleibt.trimmed().isEmpty()) {
                geschrieben = QFile::remove(unzustellbar);
            } else {
                QSaveFile ausgabe(unzustellbar);
                geschrieben = ausgabe.open(QIODevice::WriteOnly) && ausgabe.write(bleibt) == bleibt.size() && ausgabe.commit();
            }
            if (!geschrieben) {
                // The record stays: a later arrival tries again.
                DBLogger->error(kModulTdatenbankworkerDateien, QStringLiteral("%1 konnte nicht geschrieben werden").arg(unzustellbar),
                                NXLCAT_RUNNING);
                return;
            }
        }
    }
    // A line a person took out of the file already needs no record either.
    SchreibeVoranmeldungszeilen(pfad, zeilen);
    DBLogger->info(kModulTdatenbankworkerDateien,
                   QStringLiteral("Voranmeldung %1 ist zentral angelegt: %2 beim Programmende zurückgestellte Zeilen aus %3 entfernt")
                       .arg(aDatei)
                       .arg(entfernt)
                       .arg(DateiUnzustellbar),
                   NXLCAT_RUNNING);
}
