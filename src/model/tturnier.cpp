#include "model/tturnier.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ordnerpfad.h"
#include "model/ports/idatenbankteams.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/ispielpanelpoolport.h"
#include "model/ports/ispielpanelport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tvoranmeldungsabgleich.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/zeilenwerte.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"
#include "utility/unitutility.h"

namespace {

const QString ModulTturnier = QStringLiteral("TTurnier");

bool GueltigerSlotTturnier(int aSlot)
{
    return aSlot >= 0 && aSlot < TTurnier::AnzahlDisziplinen;
}

TNxLogger* LoggerTturnier()
{
    return getDefaultLogger();
}

} // namespace

TTurnier::TTurnier()
{
    if (const TDaten* daten = Daten()) {
        const TEinstellungen& einstellungen = daten->Einstellungen();
        FStartgeldMitglieder = einstellungen.StdStartgeldMitglieder();
        FAufschlagNichtMitglieder = einstellungen.StdAufschlagNichtMitglieder();
        FStartgeldJunioren = einstellungen.StdStartgeldJunioren();
        FAufschlagNichtMitgliederJunioren = einstellungen.StdAufschlagNichtMitgliederJunioren();
    }
}

TTurnier::~TTurnier()
{
    // Disciplines first: their rounds refer to the matches of the lists below.
    for (auto& disziplin : FDisziplinen)
        disziplin.reset();
}

// ---- Disciplines ---------------------------------------------------------------------------

TDisziplin* TTurnier::Disziplin(int aSlot) const
{
    if (!GueltigerSlotTturnier(aSlot))
        return nullptr;
    return FDisziplinen[static_cast<std::size_t>(aSlot)].get();
}

void TTurnier::SetDisziplin(int aSlot, std::unique_ptr<TDisziplin> aDisziplin)
{
    if (!GueltigerSlotTturnier(aSlot))
        return;
    FDisziplinen[static_cast<std::size_t>(aSlot)] = std::move(aDisziplin);
}

std::unique_ptr<TDisziplin> TTurnier::RemoveDisziplin(int aSlot)
{
    if (!GueltigerSlotTturnier(aSlot))
        return nullptr;
    return std::move(FDisziplinen[static_cast<std::size_t>(aSlot)]);
}

int TTurnier::GetNextFreeDisziplinID() const
{
    for (int slot = ErsterFreierSlot; slot < AnzahlDisziplinen; ++slot) {
        if (!FDisziplinen[static_cast<std::size_t>(slot)])
            return slot;
    }
    return -1;
}

TTeam* TTurnier::GetTeamByID(int aTeamID) const
{
    for (const auto& disziplin : FDisziplinen) {
        if (!disziplin)
            continue;
        if (TTeam* team = disziplin->GetTeamByID(aTeamID))
            return team;
    }
    return nullptr;
}

TTeam* TTurnier::GetTeamByID(int aTeamID, int aDisziplinID) const
{
    if (aDisziplinID == -1)
        return GetTeamByID(aTeamID);
    const TDisziplin* disziplin = Disziplin(aDisziplinID);
    return disziplin ? disziplin->GetTeamByID(aTeamID) : nullptr;
}

TDisziplinZaehlung TTurnier::CountDisziplinen() const
{
    TDisziplinZaehlung zaehlung;
    for (const auto& disziplin : FDisziplinen) {
        if (!disziplin)
            continue;
        const bool gemeinsam = disziplin->Einzel() ? FGemeinsameVorrundeEinzel : FGemeinsameVorrundeDoppel;
        const int eigenerSlot = disziplin->Einzel() ? TDisziplin::SlotGE : TDisziplin::SlotGD;
        if (!disziplin->VorrundeBeendet() && (!gemeinsam || disziplin->ID() == eigenerSlot))
            ++zaehlung.Vorrunde;
        if (disziplin->ProfiKO())
            ++zaehlung.ProfiKO;
        if (disziplin->AmateurKO())
            ++zaehlung.AmateurKO;
        if (disziplin->RookieKO())
            ++zaehlung.RookieKO;
    }
    for (const int anzahl : {zaehlung.Vorrunde, zaehlung.ProfiKO, zaehlung.AmateurKO, zaehlung.RookieKO}) {
        if (anzahl > 0)
            ++zaehlung.Tabs;
    }
    return zaehlung;
}

// ---- Files and folders ---------------------------------------------------------------------

namespace {

// Up to this many characters of name and place the whole name is cleaned and measured, so that
// every name that fits keeps the folder it always had; a longer one is taken as too long.
constexpr qsizetype kGanzerNameTturnier = 4096;
// The most a shortened place takes of a folder's name.
constexpr qsizetype kOrtBytesTturnier = 60;

} // namespace

QString TTurnier::Sicherungsname() const
{
    const QString datum = FormatDateTimeDelphi(FormatDatumStatusdatei, FTurnierstart);
    if (FName.size() + FOrt.size() <= kGanzerNameTturnier) {
        const QString name = BereinigeDateiname(FName + QLatin1Char('_') + FOrt + QLatin1Char('_') + datum);
        if (KurzerDateiname(name) == name)
            return name;
    }
    // Too long for the file system: name and place are shortened each on their own, so that the
    // restore still reads "<name>_<place>_<date>" from the folder's name.
    const QString ort = KurzerNamensteil(FOrt, kOrtBytesTturnier);
    const qsizetype rest = MaxNamensBytes - 2 - ort.toUtf8().size() - datum.toUtf8().size();
    return KurzerNamensteil(FName, rest) + QLatin1Char('_') + ort + QLatin1Char('_') + datum;
}

void TTurnier::ErstelleDateiname()
{
    FDateiname = Sicherungsname();
}

bool TTurnier::SetBackupVerz()
{
    const TDaten* daten = Daten();
    const QString ordner = daten ? NameImOrdner(daten->BackupVerz(), Sicherungsname()) : QString();
    if (ordner.isEmpty())
        return false;
    FBackupVerz = ordner + QLatin1Char('/');
    const bool angelegt = OrdnerAnlegen(FBackupVerz, ModulTturnier);
    // The running tournament's journal lies in this folder.
    if (TDaten* laufend = Daten(); laufend && laufend->Turnier() == this)
        laufend->Statusdatei();
    return angelegt;
}

bool TTurnier::SetErgebnisVerz()
{
    const TDaten* daten = Daten();
    const QString datum = FormatDateTimeDelphi(FormatDatumErgebnisse, FTurnierstart);
    // A name of any length becomes a folder name of bounded length (NameImOrdner shortens the
    // rest); a very long one is not copied whole first.
    const bool ganz = FName.size() + FOrt.size() <= kGanzerNameTturnier;
    const QString ort = ganz ? FOrt : KurzerNamensteil(FOrt, kOrtBytesTturnier);
    const QString name = datum + QLatin1Char('_') + (ganz ? FName : KurzerNamensteil(FName, MaxNamensBytes))
                         + QStringLiteral(" (") + ort + QLatin1Char(')');
    const QString ordner = daten ? NameImOrdner(daten->ErgebnisVerz(), name) : QString();
    if (ordner.isEmpty())
        return false;
    FErgebnisVerz = ordner + QLatin1Char('/');
    return OrdnerAnlegen(FErgebnisVerz, ModulTturnier);
}

// ---- Participants --------------------------------------------------------------------------

void TTurnier::AddTeilnehmer(const QString& aSpielernummer, TSpieler* aSpieler)
{
    FTeilnehmer.push_back({aSpielernummer, aSpieler});
    if (FTeilnehmerNummernAktuell)
        FTeilnehmerNummern.insert(aSpielernummer);
}

bool TTurnier::HatTeilnehmernummer(const QString& aSpielernummer) const
{
    if (!FTeilnehmerNummernAktuell) {
        FTeilnehmerNummern.clear();
        FTeilnehmerNummern.reserve(FTeilnehmer.size());
        for (const TTeilnehmer& eintrag : FTeilnehmer)
            FTeilnehmerNummern.insert(eintrag.Spielernummer);
        FTeilnehmerNummernAktuell = true;
    }
    return FTeilnehmerNummern.count(aSpielernummer) > 0;
}

void TTurnier::CheckTeilnehmerliste()
{
    std::vector<TTeilnehmer> neu;
    neu.reserve(FTeilnehmer.size());
    // With the number index current and as large as the list every number is listed once (a
    // load has just built it): only the entries without a discipline leave, and their numbers
    // leave the index.
    if (FTeilnehmerNummernAktuell && FTeilnehmerNummern.size() == FTeilnehmer.size()) {
        for (const TTeilnehmer& teilnehmer : FTeilnehmer) {
            if (teilnehmer.Spieler && teilnehmer.Spieler->AnzahlDiszip() > 0)
                neu.push_back(teilnehmer);
            else
                FTeilnehmerNummern.erase(teilnehmer.Spielernummer);
        }
        FTeilnehmer = std::move(neu);
        return;
    }
    std::unordered_set<QString> nummern;
    for (const TTeilnehmer& teilnehmer : FTeilnehmer) {
        if (!teilnehmer.Spieler || teilnehmer.Spieler->AnzahlDiszip() <= 0)
            continue;
        if (nummern.insert(teilnehmer.Spielernummer).second)
            neu.push_back(teilnehmer);
    }
    FTeilnehmer = std::move(neu);
    FTeilnehmerNummernAktuell = false;
}

void TTurnier::BerechneTeilnehmerzahlen()
{
    CheckTeilnehmerliste();
    FTeilnehmerGesamt = static_cast<int>(FTeilnehmer.size());
    FTeilnehmerAktiv = FTeilnehmerPassiv = FTeilnehmerAusgetreten = FTeilnehmerITSFOnly = 0;
    FTeilnehmerHobbyspieler = FTeilnehmerNichtGemeldetJunioren = 0;
    FTeilnehmerHerren = FTeilnehmerDamen = FTeilnehmerJunioren = FTeilnehmerSenioren = 0;
    for (const TTeilnehmer& teilnehmer : FTeilnehmer) {
        const TSpieler& spieler = *teilnehmer.Spieler;
        switch (spieler.Mitgliedsstatus()) {
        case 1:
            ++FTeilnehmerAktiv;
            break;
        case 2:
            ++FTeilnehmerPassiv;
            break;
        case 3:
            ++FTeilnehmerAusgetreten;
            break;
        case 4:
            ++FTeilnehmerITSFOnly;
            break;
        case 5:
            ++FTeilnehmerHobbyspieler;
            break;
        default:
            break;
        }
        if (spieler.Geschlecht())
            ++FTeilnehmerHerren;
        else
            ++FTeilnehmerDamen;
        if (spieler.Kategorie() == 4)
            ++FTeilnehmerJunioren;
        else if (spieler.Kategorie() == 3)
            ++FTeilnehmerSenioren;
    }
}

// ---- Pre-registrations ---------------------------------------------------------------------

int TTurnier::GetAnzahlVoranmeldungen(int aDisziplinID) const
{
    return GueltigerSlotTturnier(aDisziplinID) ? FAnzahlVoranmeldungen[static_cast<std::size_t>(aDisziplinID)] : 0;
}

void TTurnier::SetAnzahlVoranmeldungen(int aDisziplinID, int aAnzahl)
{
    if (GueltigerSlotTturnier(aDisziplinID))
        FAnzahlVoranmeldungen[static_cast<std::size_t>(aDisziplinID)] = aAnzahl;
}

int TTurnier::GetVoranmeldungsnummer(int aDisziplinID)
{
    if (!GueltigerSlotTturnier(aDisziplinID))
        return 0;
    return ++FAnzahlVoranmeldungen[static_cast<std::size_t>(aDisziplinID)];
}

namespace {

// Whether a registration the database worker carries is one of aTurnier's (aTurnierID: its
// central id as actions carry it): made for this opening, for another opening of the same
// pre-registration (one that continues the same creation, or whose creation brought this id),
// or carrying this id. A pre-registration opened again and a tournament loaded after a restart
// are new objects under a new load number: the team's own mark of the first opening is gone.
bool VomWorkerGetragenTturnier(const TTurnier& aTurnier, int aTurnierID, const TAnmeldungBeimWorker& aAnmeldung)
{
    if (aAnmeldung.TurnierID > 0)
        return aAnmeldung.TurnierID == aTurnierID;
    if (aAnmeldung.Ladenummer == aTurnier.Ladenummer())
        return true;
    const TDaten* daten = Daten();
    if (!daten || aAnmeldung.Ladenummer == 0)
        return false;
    if (daten->VoranmeldungsWurzel(aAnmeldung.Ladenummer) == daten->VoranmeldungsWurzel(aTurnier.Ladenummer()))
        return true;
    const qint64 angelegt = daten->VoranmeldungZentraleID(aAnmeldung.Ladenummer);
    return angelegt > 0 && static_cast<int>(static_cast<quint32>(static_cast<quint64>(angelegt))) == aTurnierID;
}

} // namespace

std::optional<TVoranmeldungsAbgleich> TTurnier::VoranmeldungenPlanen() const
{
    // Without its row in the central database every local team would be registered online
    // for no tournament at all.
    if (ID() == -1) {
        LoggerTturnier()->warn(ModulTturnier, QStringLiteral("Voranmeldungen abgleichen: Turnier hat keine Datenbank-ID"),
                       NXLCAT_NONE);
        return std::nullopt;
    }
    TVoranmeldungsAbgleich abgleich;
    // The database id travels as 32 bits, as every action carries it.
    abgleich.TurnierID = static_cast<int>(static_cast<quint32>(static_cast<quint64>(ID())));
    abgleich.Zaehler = IDCounter_Teams().load();
    // The registrations the database worker carries, of this tournament, by slot and team id.
    std::set<std::pair<int, int>> beimWorker;
    if (const IWorkerBus* bus = WorkerBus())
        for (const TAnmeldungBeimWorker& anmeldung : bus->AnmeldungenBeimWorker())
            if (VomWorkerGetragenTturnier(*this, abgleich.TurnierID, anmeldung))
                beimWorker.emplace(anmeldung.DisziplinID, anmeldung.TeamID);
    for (const auto& disziplin : FDisziplinen) {
        if (!disziplin)
            continue;
        abgleich.Slots.push_back(disziplin->ID());
        if (disziplin->Einzel())
            abgleich.EinzelSlots.insert(disziplin->ID());
        for (const TTeam* team : disziplin->EigeneTeams())
            abgleich.LokaleIDs.insert(team->TeamID());
        for (TTeam* team : disziplin->Teams()) {
            abgleich.LokaleIDs.insert(team->TeamID());
            // A common preliminary lists the teams of other disciplines: each is compared once,
            // in its own.
            if (team->DisziplinID() != disziplin->ID() && Disziplin(team->DisziplinID()))
                continue;
            TVoranmeldungsAbgleich::TLokalesTeam lokal;
            lokal.TeamID = team->TeamID();
            lokal.DisziplinID = disziplin->ID();
            lokal.Einzel = team->Einzel();
            lokal.Spieler1ID = team->Spieler1() ? team->Spieler1()->ID() : -1;
            lokal.Spieler2ID = team->Spieler2() ? team->Spieler2()->ID() : -1;
            lokal.Vorangemeldet = team->Vorangemeldet();
            lokal.VoranmeldungNr = team->VoranmeldungNr();
            lokal.Bezahlt = team->Bezahlt();
            lokal.Aktion = TDatenbankAktion(team, AKTION_TEAM_ANMELDEN);
            lokal.BeimWorker = team->AnmeldungBeimWorker() || beimWorker.contains({disziplin->ID(), team->TeamID()});
            abgleich.Lokal.push_back(std::move(lokal));
        }
    }
    return abgleich;
}

void TTurnier::VoranmeldungenUebernehmen(TVoranmeldungsAbgleich& aAbgleich)
{
    // Teams removed meanwhile are no longer looked for; the others take their new ids and the
    // pre-registration data of the rows of their players they replaced.
    for (const TVoranmeldungsAbgleich::TAngemeldet& angemeldet : aAbgleich.Angemeldet)
        if (angemeldet.DBID != -1)
            if (TTeam* team = GetTeamByID(angemeldet.TeamID, angemeldet.DisziplinID))
                team->SetDBID(angemeldet.DBID);
    for (const TVoranmeldungsAbgleich::TVoranmeldungsdaten& daten : aAbgleich.Uebernommen) {
        if (TTeam* team = GetTeamByID(daten.TeamID, daten.DisziplinID)) {
            team->SetVorangemeldet(daten.Vorangemeldet);
            team->SetVoranmeldungNr(daten.VoranmeldungNr);
            team->SetBezahlt(daten.Bezahlt);
        }
    }

    TDaten* daten = Daten();
    const auto spieler = [&](int aID) -> TSpieler* {
        if (aID == -1 || !daten)
            return nullptr;
        if (TSpieler* bekannt = daten->BekannterSpieler(aID))
            return bekannt;
        for (auto& geholt : aAbgleich.Spieler)
            if (geholt && geholt->ID() == aID)
                return daten->ZentralenSpielerAufnehmen(aID, std::move(geholt));
        return nullptr;
    };
    for (auto& eintrag : aAbgleich.Online) {
        if (!eintrag)
            continue;
        TDisziplin* disziplin = Disziplin(eintrag->DisziplinID());
        if (!disziplin)
            continue;
        // A singles row naming its player on the second side: that player is the team.
        if (disziplin->Einzel() && eintrag->Spieler1ID() == -1) {
            eintrag->SetSpieler1ID(eintrag->Spieler2ID());
            eintrag->SetSpieler2ID(-1);
        }
        if (eintrag->Spieler1ID() != -1)
            eintrag->SetSpieler1(spieler(eintrag->Spieler1ID()));
        if (eintrag->Spieler2ID() != -1)
            eintrag->SetSpieler2(spieler(eintrag->Spieler2ID()));
        // The team id and central row are those Laden gave it.
        TTeam* team = disziplin->AddTeam(std::move(eintrag));
        // Entered with its players as a registration enters a team, so that a player
        // pre-registered centrally is not offered the discipline a second time; a player who
        // holds a team there already keeps it.
        for (TSpieler* s : {team->Spieler1(), team->Spieler2()})
            if (s && !s->GetTeam(disziplin->ID(), false))
                s->AddTeam(team, disziplin, false);
    }
    aAbgleich.Online.clear();
}

std::optional<TVoranmeldungsAbgleich> TTurnier::VoranmeldungsabgleichBeginnen() const
{
    std::optional<TVoranmeldungsAbgleich> abgleich = VoranmeldungenPlanen();
    // A first round may only bring pre-registration data into the teams; the second writes.
    if (abgleich)
        abgleich->DatenZuerst = true;
    return abgleich;
}

namespace {

std::size_t AnzahlTeamsTturnier(const TTurnier& aTurnier)
{
    std::size_t anzahl = 0;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
        if (const TDisziplin* disziplin = aTurnier.Disziplin(slot))
            anzahl += disziplin->Teams().size();
    return anzahl;
}

} // namespace

TVoranmeldungsrunde TTurnier::VoranmeldungsrundeUebernehmen(TVoranmeldungsAbgleich& aAntwort, bool aVoranmeldung)
{
    TVoranmeldungsrunde runde;
    if (!aAntwort.Fehler.isEmpty())
        return runde;
    const std::size_t vorher = AnzahlTeamsTturnier(*this);
    VoranmeldungenUebernehmen(aAntwort);
    runde.Hinzu = AnzahlTeamsTturnier(*this) - vorher;
    runde.Geaendert = runde.Hinzu > 0 || !aAntwort.Angemeldet.empty() || !aAntwort.Uebernommen.empty();
    if (!aAntwort.DatenVorab)
        return runde;
    // The teams hold the data of the rows that are to go, on disk too, before the rows go. A
    // pre-registration's file is not the tournament file: written in the tournament's format it
    // would no longer be read as a pre-registration.
    TDaten* daten = Daten();
    tl::expected<void, QString> gesichert = tl::make_unexpected(QStringLiteral("Keine Daten"));
    if (daten)
        gesichert = aVoranmeldung ? daten->SaveVoranmeldungAsXML() : daten->SaveAsXML();
    if (!gesichert) {
        LoggerTturnier()->error(ModulTturnier,
                                QStringLiteral("Voranmeldungen abgleichen: Datei nicht gespeichert, die Online-Liste bleibt "
                                               "unverändert: ")
                                    + gesichert.error(),
                                NXLCAT_NONE);
        runde.Art = TVoranmeldungsrunde::TArt::NichtGesichert;
        runde.Fehler = gesichert.error();
        return runde;
    }
    runde.Naechste = VoranmeldungenPlanen();
    runde.Art = runde.Naechste ? TVoranmeldungsrunde::TArt::Weiter : TVoranmeldungsrunde::TArt::OhneID;
    return runde;
}

// ---- Matches and panels --------------------------------------------------------------------

void TTurnier::AddNichtAufgerufenesSpiel(TSpiel* aSpiel)
{
    if (aSpiel && std::find(FNichtAufgerufeneSpiele.begin(), FNichtAufgerufeneSpiele.end(), aSpiel)
                      == FNichtAufgerufeneSpiele.end())
        FNichtAufgerufeneSpiele.push_back(aSpiel);
}

bool TTurnier::RemoveNichtAufgerufenesSpiel(TSpiel* aSpiel)
{
    const auto it = std::find(FNichtAufgerufeneSpiele.begin(), FNichtAufgerufeneSpiele.end(), aSpiel);
    if (it == FNichtAufgerufeneSpiele.end())
        return false;
    FNichtAufgerufeneSpiele.erase(it);
    return true;
}

ISpielPanelPort* TTurnier::NimmPanel(std::deque<ISpielPanelPort*>& aPool, int aAnsicht, const QString& aName)
{
    if (aPool.empty())
        return FSpielPanelPool ? FSpielPanelPool->NeuesSpielPanel(static_cast<TSpielPanelAnsicht>(aAnsicht)) : nullptr;
    ISpielPanelPort* panel = aPool.front();
    aPool.pop_front();
    if (FSpielPanelPool)
        FSpielPanelPool->SpielPanelAktivieren(panel);
    if (TNxLogger* logger = LoggerTturnier(); logger->isDebug())
        logger->debug(ModulTturnier, QStringLiteral("Noch %1 %2 in der Liste").arg(aPool.size()).arg(aName), NXLCAT_NONE);
    return panel;
}

int TTurnier::GibPanel(std::deque<ISpielPanelPort*>& aPool, int aAnsicht, ISpielPanelPort* aPanel)
{
    if (aPanel) {
        if (FSpielPanelPool)
            FSpielPanelPool->SpielPanelParken(aPanel, static_cast<TSpielPanelAnsicht>(aAnsicht));
        aPool.push_back(aPanel);
    }
    return static_cast<int>(aPool.size());
}

ISpielPanelPort* TTurnier::GetSpielPanelFromList()
{
    return NimmPanel(FSpielPanelsRunden, static_cast<int>(TSpielPanelAnsicht::Runden), QStringLiteral("RundenSpielPanel"));
}

int TTurnier::ReturnSpielPanelToList(ISpielPanelPort* aPanel)
{
    return GibPanel(FSpielPanelsRunden, static_cast<int>(TSpielPanelAnsicht::Runden), aPanel);
}

ISpielPanelPort* TTurnier::GetSpielPanelUebersichtFromList()
{
    return NimmPanel(FSpielPanelsUebersicht, static_cast<int>(TSpielPanelAnsicht::Uebersicht),
                     QStringLiteral("SpielPanelUebersicht"));
}

int TTurnier::ReturnSpielPanelUebersichtToList(ISpielPanelPort* aPanel)
{
    return GibPanel(FSpielPanelsUebersicht, static_cast<int>(TSpielPanelAnsicht::Uebersicht), aPanel);
}

ISpielPanelPort* TTurnier::GetSpielPanelInfoFromList()
{
    return NimmPanel(FSpielPanelsInfo, static_cast<int>(TSpielPanelAnsicht::Info), QStringLiteral("SpielPanelInfo"));
}

int TTurnier::ReturnSpielPanelInfoToList(ISpielPanelPort* aPanel)
{
    return GibPanel(FSpielPanelsInfo, static_cast<int>(TSpielPanelAnsicht::Info), aPanel);
}

void TTurnier::Translate()
{
    for (TSpiel* spiel : FSpieleAktuell)
        spiel->Translate();
    for (TSpiel* spiel : FSpieleOffen)
        spiel->Translate();
    if (const TDaten* daten = Daten()) {
        for (const auto& tisch : daten->TischListe())
            tisch->Translate();
    }
    for (const auto& disziplin : FDisziplinen) {
        if (disziplin)
            disziplin->Translate();
    }
}

// ---- Table swap received from the peer ---------------------------------------------------

namespace {

// Hides aSpiel through the controller operation of its own match type.
void SpielAusblenden(TTurnierController& aController, TSpiel* aSpiel)
{
    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypVorrunde:
        aController.VorrundenSpielAusblenden(aSpiel);
        break;
    case TSpiel::TypGruppe:
        aController.GruppenSpielAusblenden(aSpiel);
        break;
    case TSpiel::TypKO:
        aController.EndrundenSpielAusblenden(aSpiel);
        break;
    case TSpiel::TypMonsterDYP:
        aController.MonsterDYPSpielAusblenden(aSpiel);
        break;
    default:
        break;
    }
}

// Shows aSpiel again through the controller operation of its own match type, in the round of
// its discipline that holds it. A match whose round is gone stays hidden.
void SpielAnzeigen(TTurnierController& aController, const TTurnier& aTurnier, TSpiel* aSpiel)
{
    const TDisziplin* disziplin = aTurnier.Disziplin(aSpiel->DisziplinID());
    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypVorrunde: {
        TVorrunde* runde = disziplin ? disziplin->Vorrunde(aSpiel->Rundennummer()) : nullptr;
        if (!runde && disziplin && disziplin->NaechsteRunde()
            && disziplin->NaechsteRunde()->Rundennummer() == aSpiel->Rundennummer())
            runde = disziplin->NaechsteRunde();
        if (!runde) {
            LoggerTturnier()->warn(ModulTturnier, QStringLiteral("Spiel %1 konnte nicht angezeigt werden.").arg(aSpiel->SpielID()),
                           NXLCAT_NONE);
            return;
        }
        aController.VorrundenSpielAnzeigen(aSpiel, runde, true);
        break;
    }
    case TSpiel::TypGruppe:
        if (TVorrunde* runde = disziplin ? disziplin->AktRunde() : nullptr)
            aController.GruppenSpielAnzeigen(aSpiel, runde, true);
        break;
    case TSpiel::TypKO:
        // Also redraws the bracket's plan with the match's new table.
        if (disziplin && disziplin->KORunde(aSpiel->KORundenID()))
            aController.EndrundenSpielAnzeigen(aSpiel, true);
        break;
    case TSpiel::TypMonsterDYP:
        if (TVorrunde* runde = disziplin ? disziplin->Vorrunde(aSpiel->Rundennummer()) : nullptr)
            aController.MonsterDYPSpielAnzeigen(aSpiel, runde, true);
        break;
    default:
        break;
    }
}

} // namespace

void TTurnier::RemoteTischTauschen(TTisch* aTisch1, TTisch* aTisch2)
{
    if (!TischeTauschen(aTisch1, aTisch2))
        return;
    const TDaten* daten = Daten();
    if (IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr)
        fenster->UpdateSpieleUebersicht();
}

bool TTurnier::TischeTauschen(TTisch* aTisch1, TTisch* aTisch2)
{
    if (!aTisch1 || !aTisch2 || aTisch1 == aTisch2)
        return false;
    TSpiel* spiel1 = aTisch1->Spiel();
    if (!spiel1)
        return false;
    TTurnierController* controller = GTurnierController();
    TDaten* daten = Daten();
    IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr;

    TSpiel* spiel2 = aTisch2->Belegt() ? aTisch2->Spiel() : nullptr;
    if (spiel2) {
        // Each match leaves its panels by its own type: a knock-out match and a preliminary
        // match hold different panels and the bracket's plan shows the knock-out table.
        if (controller) {
            SpielAusblenden(*controller, spiel1);
            SpielAusblenden(*controller, spiel2);
        }
        aTisch1->SetSpiel(spiel2);
        aTisch1->SetDisziplinID(spiel2->DisziplinID());
        spiel2->SetTisch(aTisch1);
        spiel1->SetTisch(aTisch2);
        aTisch2->SetDisziplinID(spiel1->DisziplinID());
        aTisch2->SetSpiel(spiel1);
        aTisch1->SetBelegt(true);
        aTisch2->SetBelegt(true);
        if (controller) {
            SpielAnzeigen(*controller, *this, spiel1);
            SpielAnzeigen(*controller, *this, spiel2);
        }
    } else {
        if (controller)
            SpielAusblenden(*controller, spiel1);
        const int disziplinID = aTisch1->DisziplinID();
        aTisch1->SetBelegt(false);
        aTisch1->SetSpiel(nullptr);
        aTisch1->SetDisziplinID(-1);
        const int rundenart = spiel1->IsKOSpiel() ? spiel1->KORundenID() + 1 : TTisch::RundenartVorrunde;
        if (fenster && !aTisch1->Zuordnung(spiel1->DisziplinID(), rundenart))
            fenster->UebersichtAnpassen();
        spiel1->SetTisch(aTisch2);
        aTisch2->SetDisziplinID(disziplinID);
        aTisch2->SetBelegt(true);
        aTisch2->SetSpiel(spiel1);
        if (controller)
            SpielAnzeigen(*controller, *this, spiel1);
    }
    return true;
}

// ---- Restore entries -----------------------------------------------------------------------

void TTurnier::AddTurnierFortschritt(std::unique_ptr<TTurnierFortschritt> aEintrag)
{
    if (aEintrag)
        FTurnierFortschritte.push_back(std::move(aEintrag));
}

std::optional<int> TTurnierFortschritt::ErstesFeldID() const
{
    if (!FZeile)
        return TStatuszeile::ErstesFeldID(FStatusstring);
    // Behind discipline, type and transaction field: the type's first field, or the description
    // of a line without fields.
    const TStatuszeile& zeile = *FZeile;
    return ZeilentextZuInt(zeile.Felder().isEmpty() ? zeile.Beschreibung() : zeile.Felder().first());
}

void TTurnier::ClearTurnierFortschritte()
{
    FTurnierFortschritte.clear();
}
