// The data hub's part of the tournament state file: building it from the running tournament,
// writing it atomically, and loading a document into new objects that replace the running
// ones only when the whole document was read.

#include "model/tdaten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engines/tdisziplin.h"
#include "model/ports/idatenbankanbindung.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/irueckfrageport.h"
#include "model/speicherfehler.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/voranmeldungsteamzaehler.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"
#include "utility/speicher.h"

namespace {

const QString kModulTdatenturnierdatei = QStringLiteral("TDaten");
// Fresh memory a load takes per byte of the file: the text, its document, the records and the
// objects built from them (measured: about 7).
constexpr std::size_t kLadebedarfJeByte = 8;

// Set by LadeTurnierdateiAusDatei when it hands on a text it read into room it prepared; taken
// back by the load at once (preparing twice would look through the allocator's free lists again).
thread_local bool GHaldeBereitTdatenturnierdatei = false;

int NiedrigeTurnierID(qint64 aID)
{
    return static_cast<int>(static_cast<quint32>(aID & 0xFFFFFFFF));
}

} // namespace

// What a loaded document leaves for the central database. The thread that asks reads only the
// ids and fills the answers; the rest belongs to the user-interface thread.
struct TZentralNachladen {
    // The tournament it was asked for (TDaten::FTurnierStand) and its central id.
    quint64 Stand = 0;
    qint64 TurnierID = -1;
    std::vector<int> TischIDs;
    // The players the dictionaries did not know, with the document's data.
    std::vector<TSpielerXML> Spieler;
    std::vector<qint64> SpielerIDs;
    // Answers: the rows found for table ids; the central player of each id (nullptr: none).
    std::vector<std::pair<int, qint64>> TischDBIDs;
    std::vector<std::unique_ptr<TSpieler>> Gefunden;
};

void TDaten::LoeseSpielerVonTurnier(const TTurnier& aTurnier)
{
    std::unordered_set<const TTeam*> teams;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (const TDisziplin* disziplin = aTurnier.Disziplin(slot)) {
            for (const TTeam* team : disziplin->EigeneTeams())
                teams.insert(team);
            teams.insert(disziplin->Teams().begin(), disziplin->Teams().end());
        }
    }
    if (teams.empty())
        return;
    const auto loese = [&teams](TSpieler* aSpieler) {
        if (!aSpieler)
            return;
        for (int slot = 0; slot < TSpieler::AnzahlSlots; ++slot) {
            TTeam* team = aSpieler->GetTeam(slot, false);
            if (team && teams.count(team) > 0)
                (void)aSpieler->RemoveTeam(slot, team);
        }
        if (aSpieler->MDYPKOTeam() && teams.count(aSpieler->MDYPKOTeam()) > 0)
            aSpieler->SetMDYPKOTeam(nullptr);
    };
    // Every player the hub holds, whoever its teams name.
    for (const auto& eintrag : FSpielerListe)
        loese(eintrag.second.get());
    for (TSpieler* spieler : FSpielerListe_SNr)
        loese(spieler);
    for (const auto& spieler : FNichtIndizierteSpieler)
        loese(spieler.get());
    for (const TTeilnehmer& eintrag : aTurnier.Teilnehmer())
        loese(eintrag.Spieler);
    for (const TTeam* team : teams) {
        for (TSpieler* spieler : {team->Spieler1(), team->Spieler2()})
            loese(spieler);
        for (TSpieler* spieler : team->TeamMitglieder())
            loese(spieler);
    }
}

bool TDaten::ZentraleSpielerAnfrageMoeglich() const
{
    if (!FDBServerOnline || FEinstellungen->OstrabelEdition())
        return false;
    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    return anbindung && anbindung->ZentraleDatenbank();
}

void TDaten::ZentralNachladen(std::vector<TSpielerXML> aUnbekannt)
{
    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    if (!anbindung || !FTurnier)
        return;
    auto plan = std::make_shared<TZentralNachladen>();
    plan->Stand = FTurnierStand;
    // Each table learns its central row when the tournament has one (an action on the table
    // names that row).
    if (MitDatenbank() && DatenbankAktiv() && FTurnier->ID() != -1) {
        plan->TurnierID = FTurnier->ID();
        for (const auto& tisch : FTischListe)
            plan->TischIDs.push_back(tisch->TischID());
    }
    plan->Spieler = std::move(aUnbekannt);
    for (const TSpielerXML& spieler : plan->Spieler)
        plan->SpielerIDs.push_back(spieler.QuibID);
    if (plan->TischIDs.empty() && plan->SpielerIDs.empty())
        return;
    anbindung->ImHintergrund(QStringLiteral("Turnierdatei"), [plan]() -> std::function<void()> {
        // The layer installed now: the program may be ending.
        IDatenbankAnbindung* jetzt = DatenbankAnbindung();
        if (!jetzt)
            return {};
        for (const int tischID : plan->TischIDs)
            if (const std::optional<qint64> dbID = jetzt->SucheTischDBID(tischID, plan->TurnierID))
                plan->TischDBIDs.emplace_back(tischID, *dbID);
        // After the first failed answer the database refuses at once until it is reset.
        IZentralesSpielerRegister* zentral = plan->SpielerIDs.empty() ? nullptr : jetzt->ZentraleDatenbank();
        for (const qint64 id : plan->SpielerIDs)
            plan->Gefunden.push_back(zentral ? zentral->GetSpielerByID(id) : nullptr);
        return [plan] {
            if (TDaten* daten = Daten())
                daten->ZentralNachgeladen(*plan);
        };
    });
}

void TDaten::ZentralNachgeladen(TZentralNachladen& aAntwort)
{
    TNxLogger* log = getDefaultLogger();
    // Tables belong to their tournament: rows found for one loaded before go nowhere.
    if (aAntwort.Stand == FTurnierStand && FTurnier) {
        for (const auto& [tischID, dbID] : aAntwort.TischDBIDs)
            if (TTisch* tisch = GetTischByID(tischID))
                tisch->SetDBID(dbID);
    } else if (!aAntwort.TischDBIDs.empty()) {
        log->info(kModulTdatenturnierdatei,
                  QStringLiteral("Tische eines vorher geladenen Turniers verworfen"), NXLCAT_NONE);
    }

    bool geaendert = false;
    for (std::size_t i = 0; i < aAntwort.Gefunden.size() && i < aAntwort.Spieler.size(); ++i) {
        const std::unique_ptr<TSpieler>& zentral = aAntwort.Gefunden[i];
        const TSpielerXML& datei = aAntwort.Spieler[i];
        TSpieler* spieler = zentral ? BekannterSpieler(datei.QuibID) : nullptr;
        // Only the player the document made, still as it made it: one the register has taken
        // centrally meanwhile, or that is gone, is left alone.
        if (!spieler || spieler->ID() != datei.QuibID || !spieler->Temporaer() || spieler->Online())
            continue;
        if (zentral->ID() != datei.QuibID) {
            // The central database answered under the player's current id: the player takes it
            // (the file's id stays findable), unless another player holds it here already.
            if (BekannterSpieler(zentral->ID())) {
                log->warn(kModulTdatenturnierdatei,
                          QStringLiteral("Spieler %1 ist zentral unter der ID %2 bekannt, die hier vergeben ist")
                              .arg(datei.QuibID)
                              .arg(zentral->ID()),
                          NXLCAT_NONE);
                continue;
            }
            SpielerZentralAngelegt(datei.QuibID, zentral->ID(), zentral->Spielernummer());
            if (spieler->ID() != zentral->ID())
                continue;
        }
        const QString alteNummer = spieler->Spielernummer();
        spieler->UebernehmeStammdaten(*zentral);
        if (datei.Angepasst)
            AngepassteSpielerdatenAusXML(*spieler, datei);
        SpielernummerGeaendert(spieler, alteNummer);
        if (spieler->Spielernummer() != alteNummer && FTurnier) {
            std::vector<TTeilnehmer> teilnehmer = FTurnier->Teilnehmer();
            for (TTeilnehmer& eintrag : teilnehmer)
                if (eintrag.Spieler == spieler)
                    eintrag.Spielernummer = spieler->Spielernummer();
            FTurnier->SetTeilnehmer(std::move(teilnehmer));
        }
        if (FLokalesRegister)
            FLokalesRegister->UpdateSpieler(*spieler);
        geaendert = true;
    }
    if (geaendert && FHauptfenster)
        FHauptfenster->UpdateRollOuts();
}

QByteArray TDaten::GetTurnierdateiXML() const
{
    return TurnierdateiText(FTurnier.get(), FTischListe, XMLMitOstrabel());
}

tl::expected<TDateiInhalt, QString> TDaten::ErstelleTurnierdatei()
{
    if (!FTurnier || FXMLDatei.isEmpty())
        return tl::make_unexpected(QStringLiteral("Turnierdatei kann nicht gespeichert werden: kein Turnier oder kein "
                                                  "Dateiname"));
    TDateiInhalt datei;
    datei.Pfad = FXMLDatei;
    datei.Stand = FTurnierdateiReihenfolge->NaechsterStand();
    datei.Inhalt = GetTurnierdateiXML();
    datei.Reihenfolge = FTurnierdateiReihenfolge;
    return datei;
}

tl::expected<void, QString> TDaten::SaveAsXML(const QString& aFilename)
{
    TNxLogger* log = getDefaultLogger();
    if (log->isTrace())
        log->trace(kModulTdatenturnierdatei, QStringLiteral("Funktion SaveAsXML wird gestartet."), NXLCAT_NONE);
    tl::expected<void, QString> ergebnis;
    const QString datei = aFilename.isEmpty() ? FXMLDatei : aFilename;
    if (!FTurnier) {
        ergebnis = tl::make_unexpected(QStringLiteral("Kein Turnier zum Speichern vorhanden"));
        log->error(kModulTdatenturnierdatei, ergebnis.error(), NXLCAT_NONE);
    } else if (datei.isEmpty()) {
        ergebnis = tl::make_unexpected(QStringLiteral("Kein Dateiname für die Turnierdatei"));
        log->error(kModulTdatenturnierdatei, ergebnis.error(), NXLCAT_NONE);
    } else if (auto gemerkt = TurnierdateiVorherMerken(datei); !gemerkt) {
        ergebnis = std::move(gemerkt);
    } else if (datei == FXMLDatei) {
        // The same file the background worker writes: keep the newest build on disk.
        const quint64 stand = FTurnierdateiReihenfolge->NaechsterStand();
        ergebnis = FTurnierdateiReihenfolge->Schreibe(datei, GetTurnierdateiXML(), stand);
    } else {
        ergebnis = SchreibeDateiAtomar(datei, GetTurnierdateiXML());
    }
    if (log->isTrace())
        log->trace(kModulTdatenturnierdatei, QStringLiteral("Funktion SaveAsXML wird beendet."), NXLCAT_NONE);
    // Only a write that was tried reaches the director (a tournament not yet named has no file).
    if (FTurnier && !datei.isEmpty())
        SpeicherungMelden(ergebnis);
    return ergebnis;
}

namespace {

// One spelling per file, whichever way the path was put together.
QString TurnierdateiSchluessel(const QString& aPfad)
{
    return QDir::cleanPath(QFileInfo(aPfad).absoluteFilePath());
}

} // namespace

void TDaten::TurnierdateienMerken()
{
    FTurnierdateienVorher.emplace();
}

void TDaten::TurnierdateienVergessen()
{
    FTurnierdateienVorher.reset();
}

tl::expected<void, QString> TDaten::TurnierdateiVorherMerken(const QString& aPfad)
{
    if (!FTurnierdateienVorher)
        return {};
    const QString schluessel = TurnierdateiSchluessel(aPfad);
    if (FTurnierdateienVorher->count(schluessel) > 0)
        return {};
    QFile datei(aPfad);
    if (!datei.exists()) {
        FTurnierdateienVorher->emplace(schluessel, std::nullopt);
        return {};
    }
    // What could not be put back is not replaced.
    if (!datei.open(QIODevice::ReadOnly)) {
        const QString fehler = QStringLiteral("Turnierdatei %1 kann nicht ersetzt werden: sie ist nicht lesbar (%2)")
                                   .arg(aPfad, datei.errorString());
        getDefaultLogger()->error(kModulTdatenturnierdatei, fehler, NXLCAT_NONE);
        return tl::make_unexpected(fehler);
    }
    FTurnierdateienVorher->emplace(schluessel, datei.readAll());
    return {};
}

tl::expected<void, QString> TDaten::TurnierdateienZuruecklegen()
{
    if (!FTurnierdateienVorher)
        return {};
    const auto vorher = std::exchange(FTurnierdateienVorher, std::nullopt);
    QStringList fehler;
    const QString xmlDatei = FXMLDatei.isEmpty() ? QString() : TurnierdateiSchluessel(FXMLDatei);
    for (const auto& [pfad, inhalt] : *vorher) {
        if (!inhalt) {
            if (QFile datei(pfad); datei.exists() && !datei.remove())
                fehler << QStringLiteral("Datei %1 konnte nicht entfernt werden: %2").arg(pfad, datei.errorString());
            continue;
        }
        // A newer build than any the background worker may still hold for this path.
        const auto geschrieben = pfad == xmlDatei
                                     ? FTurnierdateiReihenfolge->Schreibe(pfad, *inhalt, FTurnierdateiReihenfolge->NaechsterStand())
                                     : SchreibeDateiAtomar(pfad, *inhalt);
        if (!geschrieben)
            fehler << geschrieben.error();
    }
    if (fehler.isEmpty())
        return {};
    const QString text = QStringLiteral("Die Turnierdatei konnte nicht wiederhergestellt werden: ") + fehler.join(QLatin1Char('\n'));
    getDefaultLogger()->error(kModulTdatenturnierdatei, text, NXLCAT_NONE);
    return tl::make_unexpected(text);
}

tl::expected<void, QString> TDaten::LadeTurnierdateiAusDatei(const QString& aDatei)
{
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly)) {
        const QString fehler =
            QStringLiteral("Turnierdatei %1 kann nicht gelesen werden: %2").arg(aDatei, datei.errorString());
        getDefaultLogger()->error(kModulTdatenturnierdatei, fehler, NXLCAT_NONE);
        return tl::make_unexpected(fehler);
    }
    // The text, its document and what is built from it take several times the file's size: the
    // room is prepared once, for the text read into it and for the load behind it.
    const auto groesse = static_cast<std::size_t>(std::max<qint64>(datei.size(), 0));
    HaldeVorbereiten(groesse * (kLadebedarfJeByte + 1), groesse);
    QByteArray inhalt = datei.readAll();
    GHaldeBereitTdatenturnierdatei = true;
    return LadeTurnierdatei(std::move(inhalt));
}

tl::expected<void, QString> TDaten::LadeTurnierdatei(const QByteArray& aInhalt)
{
    // The parser would copy the text anyway; a copy of our own is parsed in place.
    return LadeTurnierdatei(QByteArray(aInhalt.constData(), aInhalt.size()));
}

tl::expected<void, QString> TDaten::LadeTurnierdatei(QByteArray&& aInhalt)
{
    // The document points into the text: the text lives longer.
    QByteArray inhalt = std::move(aInhalt);
    if (!std::exchange(GHaldeBereitTdatenturnierdatei, false))
        HaldeVorbereiten(static_cast<std::size_t>(inhalt.size()) * kLadebedarfJeByte);
    TNxLogger* log = getDefaultLogger();
    const auto fehler = [log](const QString& aText) {
        const QString text = QStringLiteral("Die Turnierdatei kann nicht geladen werden: ") + aText;
        log->error(kModulTdatenturnierdatei, text, NXLCAT_NONE);
        return tl::make_unexpected(text);
    };

    // Step 1: read and check the whole document; nothing running is touched.
    pugi::xml_document dokument;
    const tl::expected<pugi::xml_node, QString> geparst = LeseXMLWurzelImPuffer(dokument, inhalt);
    if (!geparst)
        return fehler(geparst.error());
    const pugi::xml_node wurzel = *geparst;
    const pugi::xml_node turnierElement = wurzel.child("Turnier");
    if (!turnierElement)
        return fehler(QStringLiteral("Element Turnier fehlt"));
    QStringList tischHinweise;
    auto tischDaten = LeseTischeXML(wurzel.child("Tische"), &tischHinweise);
    if (!tischDaten)
        return fehler(tischDaten.error());
    auto turnierDaten = LeseTurnierXML(turnierElement);
    if (!turnierDaten)
        return fehler(turnierDaten.error());
    if (auto geprueft = PruefeTurnierXML(*turnierDaten, *tischDaten); !geprueft)
        return fehler(geprueft.error());

    // Step 2: build new objects from the checked records (nothing of this can fail).
    TLeseKontext kontext;
    kontext.ZentralNachher = true;
    std::unique_ptr<TTurnier> turnier;
    {
        // Players the register does not know are added to it as they are read.
        const TRegisterStapel stapel(FLokalesRegister);
        turnier = SetTurnierFromXML(*turnierDaten, kontext);
    }
    const int turnierID = NiedrigeTurnierID(turnier->ID());
    std::vector<std::unique_ptr<TTisch>> tische;
    tische.reserve(tischDaten->size());
    int hoechsteTischID = -1;
    for (const TTischXML& daten : *tischDaten) {
        auto tisch = std::make_unique<TTisch>(daten.Tischnummer, daten.TischID);
        SetTischFromXML(daten, *tisch);
        tisch->SetTurnierID(turnierID);
        hoechsteTischID = std::max(hoechsteTischID, daten.TischID);
        tische.push_back(std::move(tisch));
    }
    int hoechsteTeamID = 0;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (const TDisziplin* disziplin = turnier->Disziplin(slot)) {
            for (const TTeam* team : disziplin->Teams())
                hoechsteTeamID = std::max(hoechsteTeamID, team->TeamID());
        }
    }

    // Step 3: install. The running tournament goes first (its teams refer to tables and
    // players), then the new tables and tournament take its place.
    if (FTurnier) {
        LoeseSpielerVonTurnier(*FTurnier);
        FTurnier.reset();
    }
    ClearTische();
    for (auto& tisch : tische) {
        TTisch* eingefuegt = AddTisch(std::move(tisch));
        if (eingefuegt->BevorzugterTisch())
            SetBevorzugterTisch(eingefuegt, true);
    }
    VerbindeSpielerTeams(kontext);
    turnier->CheckTeilnehmerliste();

    // Counters: the file's values, never below an id in use. (Adding one to the counter the
    // teams just raised would make the counter, and the file, grow with every load.)
    const TZaehlerXML& zaehler = turnierDaten->Zaehler;
    IDCounter_Teams().store(std::max({zaehler.Teams, hoechsteTeamID + 1, 1}));
    IDCounter_Spiele().store(zaehler.Spiele);
    IDCounter_Tische().store(std::max(zaehler.Tische, hoechsteTischID + 1));
    IDCounter_Vorrunden().store(zaehler.Vorrunden);
    // A tournament made from a pre-registration shares its central tournament with it (and with
    // other tournaments made from it), which may have given teams since this file was written.
    // A client numbers no teams: the data owner's lines name them.
    if (MultiuserServer() && !turnier->VoranmeldungDatei().isEmpty())
        TeamZaehlerUeberVoranmeldung(*this, turnier->VoranmeldungDatei(), turnier->ID());

    FTurnier = std::move(turnier);
    ++FTurnierStand;
    NachInstallation(*FTurnier, *turnierDaten);
    // The central database is asked on another thread; a silent host never holds the load.
    ZentralNachladen(std::move(kontext.ZentralUnbekannt));
    if (log->isInfo())
        log->info(kModulTdatenturnierdatei, QStringLiteral("Turnier ") + FTurnier->Name() + QStringLiteral(" geladen."), NXLCAT_NONE);
    // The director learns which tables were renumbered (once: the restore reads the file the
    // restore dialog has read already); the next save writes the new numbers.
    if (!tischHinweise.isEmpty() && FRueckfrage && !FFlagWiederherstellungsmodus)
        (void)FRueckfrage->Bestaetigen(tischHinweise.join(QLatin1Char('\n')), TRueckfrageKnoepfe::Ok);
    return {};
}
