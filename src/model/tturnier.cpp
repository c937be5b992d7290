#include "model/tturnier.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ordnerpfad.h"
#include "model/ports/idatenbankteams.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/ispielpanelpoolport.h"
#include "model/ports/ispielpanelport.h"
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

// The players of a team within its slot as an unordered pair (-1 for none); in singles the one
// player it names (the first, else the second); nothing when the team names no player, so that
// such rows never count as one team. A team naming only its second player is the same pair as
// one naming that player first, whichever side wrote it.
using TSpielerpaarTturnier = std::pair<qint64, qint64>;

std::optional<TSpielerpaarTturnier> SpielerpaarTturnier(qint64 aSpieler1, qint64 aSpieler2, bool aEinzel)
{
    if (aEinzel) {
        if (aSpieler1 == -1)
            aSpieler1 = aSpieler2;
        aSpieler2 = -1;
    }
    if (aSpieler1 == -1 && aSpieler2 == -1)
        return std::nullopt;
    return TSpielerpaarTturnier(std::min(aSpieler1, aSpieler2), std::max(aSpieler1, aSpieler2));
}

// How far one write of the pre-registration sync has come.
enum class TAbgleichStand { Offen, Erledigt, Gescheitert };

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
            abgleich.Lokal.push_back(std::move(lokal));
        }
    }
    return abgleich;
}

TVoranmeldungsAbgleich::TVoranmeldungsAbgleich() = default;
TVoranmeldungsAbgleich::~TVoranmeldungsAbgleich() = default;
TVoranmeldungsAbgleich::TVoranmeldungsAbgleich(TVoranmeldungsAbgleich&&) noexcept = default;
TVoranmeldungsAbgleich& TVoranmeldungsAbgleich::operator=(TVoranmeldungsAbgleich&&) noexcept = default;

// The central database finds a team's row by tournament, slot and team id: team_anmelden writes
// the row of its key, team_entfernen removes every row of a key. After the sync each team of the
// tournament has exactly one row under its own slot and id, and no other row of the slot names
// its players; a row that already stands so is left untouched. Every write is made only once
// what it relies on has succeeded (a row is registered under its new key before its old key
// goes, a key is cleared before a local team is registered under it, a local team is registered
// before the row of its players under another key goes), so that whatever fails leaves rows the
// next sync gives to the same team again. Where local teams wait for each other's keys (ids
// crossed in a swap or a ring), one key goes first; its rows' teams hold their players and the
// rows' pre-registration data, so nothing is lost while they have no row.
void TVoranmeldungsAbgleich::Laden(IDatenbankTeams& aDatenbank)
{
    auto geladen = aDatenbank.LadeVorangemeldeteTeams(TurnierID);
    if (!geladen) {
        Fehler = geladen.error().isEmpty() ? QStringLiteral("Keine Antwort der Datenbank") : geladen.error();
        return;
    }
    std::vector<std::unique_ptr<TTeam>> online;
    int hoechste = 0;
    for (auto& eintrag : *geladen) {
        if (!eintrag)
            continue;
        hoechste = std::max(hoechste, eintrag->TeamID());
        // Rows of a discipline the tournament lacks are not its teams: they stay as they are.
        if (std::find(Slots.begin(), Slots.end(), eintrag->DisziplinID()) == Slots.end()) {
            LoggerTturnier()->info(ModulTturnier,
                                   QStringLiteral("Voranmeldung mit TeamID %1 für fehlende Disziplin %2 übergangen")
                                       .arg(eintrag->TeamID())
                                       .arg(eintrag->DisziplinID()),
                                   NXLCAT_NONE);
            continue;
        }
        online.push_back(std::move(eintrag));
    }

    const std::size_t anzahl = online.size();
    using TSchluessel = std::pair<int, int>;
    std::vector<TSchluessel> schluessel(anzahl);
    std::map<TSchluessel, std::vector<std::size_t>> zeilenUnter;
    for (std::size_t j = 0; j < anzahl; ++j) {
        schluessel[j] = {online[j]->DisziplinID(), online[j]->TeamID()};
        zeilenUnter[schluessel[j]].push_back(j);
    }
    const auto einzigeZeile = [&](const TSchluessel& aSchluessel) { return zeilenUnter[aSchluessel].size() == 1; };
    const auto eigenerSchluessel = [&](std::size_t aLokal) {
        return TSchluessel{Lokal[aLokal].DisziplinID, Lokal[aLokal].TeamID};
    };

    // The rows of each pair of players within a slot, in the order the database gave them.
    using TGruppe = std::tuple<int, qint64, qint64>;
    const auto gruppe = [&](int aSlot, qint64 aSpieler1, qint64 aSpieler2, bool aEinzel) -> std::optional<TGruppe> {
        const auto paar = SpielerpaarTturnier(aSpieler1, aSpieler2, aEinzel || EinzelSlots.count(aSlot) > 0);
        if (!paar)
            return std::nullopt;
        return TGruppe{aSlot, paar->first, paar->second};
    };
    std::map<TGruppe, std::vector<std::size_t>> gruppen;
    std::vector<std::optional<TGruppe>> gruppeVon(anzahl);
    for (std::size_t j = 0; j < anzahl; ++j) {
        const TTeam& zeile = *online[j];
        gruppeVon[j] = gruppe(zeile.DisziplinID(), zeile.Spieler1ID(), zeile.Spieler2ID(), zeile.Einzel());
        if (gruppeVon[j])
            gruppen[*gruppeVon[j]].push_back(j);
    }

    // Each local team takes the row of its players under its own id, else the first row of its
    // players; every other row of a pair that has a local team is that team's surplus.
    std::vector<int> besitzer(anzahl, -1);
    std::vector<int> zeileVon(Lokal.size(), -1);
    std::map<TGruppe, TTeamSchluessel> teamDerGruppe;
    for (const bool nurEigene : {true, false}) {
        for (std::size_t i = 0; i < Lokal.size(); ++i) {
            const TLokalesTeam& team = Lokal[i];
            if (zeileVon[i] != -1)
                continue;
            const auto seine = gruppe(team.DisziplinID, team.Spieler1ID, team.Spieler2ID, team.Einzel);
            if (!seine) {
                // A team without players is known by its key alone: its own row has none either.
                if (nurEigene)
                    for (const std::size_t j : zeilenUnter[eigenerSchluessel(i)])
                        if (besitzer[j] == -1 && !gruppeVon[j]) {
                            besitzer[j] = static_cast<int>(i);
                            zeileVon[i] = static_cast<int>(j);
                            break;
                        }
                continue;
            }
            teamDerGruppe.emplace(*seine, TTeamSchluessel{team.DisziplinID, team.TeamID});
            const auto zeilen = gruppen.find(*seine);
            if (zeilen == gruppen.end())
                continue;
            for (const std::size_t j : zeilen->second) {
                if (besitzer[j] != -1 || (nurEigene && online[j]->TeamID() != team.TeamID))
                    continue;
                besitzer[j] = static_cast<int>(i);
                zeileVon[i] = static_cast<int>(j);
                break;
            }
        }
    }

    // A row stays when it is its team's only row under the team's key.
    std::vector<bool> bleibt(anzahl, false);
    for (std::size_t j = 0; j < anzahl; ++j)
        if (besitzer[j] != -1)
            bleibt[j] = schluessel[j] == eigenerSchluessel(static_cast<std::size_t>(besitzer[j]))
                        && einzigeZeile(schluessel[j]);

    // Each local team takes the pre-registration data of the row of its players (its own
    // pre-registered flag and paid kept, the row's number when it has one); a team without its
    // row registers under its own key with that data. A team that lacks data of a row that is to
    // go takes it before any write when the caller asks so: then the row may go before the team's
    // own registration stands, since nothing of it is left only in the row.
    std::vector<TAbgleichStand> anmeldung(Lokal.size(), TAbgleichStand::Erledigt);
    std::vector<bool> haeltDaten(Lokal.size(), true);
    bool datenFehlen = false;
    for (std::size_t i = 0; i < Lokal.size(); ++i) {
        const int j = zeileVon[i];
        if (j == -1 || !bleibt[static_cast<std::size_t>(j)])
            anmeldung[i] = TAbgleichStand::Offen;
        if (j == -1)
            continue;
        const TTeam& zeile = *online[static_cast<std::size_t>(j)];
        TLokalesTeam& team = Lokal[i];
        const TVoranmeldungsdaten daten{team.TeamID, team.DisziplinID, team.Vorangemeldet || zeile.Vorangemeldet(),
                                        zeile.VoranmeldungNr() > 0 ? zeile.VoranmeldungNr() : team.VoranmeldungNr,
                                        team.Bezahlt || zeile.Bezahlt()};
        TDatenbankAktion& aktion = team.Aktion;
        if (aktion.Int_Param().size() >= 8 && aktion.Bool_Param().size() >= 6) {
            aktion.Bool_Param()[1] = daten.Vorangemeldet;
            aktion.Int_Param()[7] = daten.VoranmeldungNr;
            aktion.Bool_Param()[5] = daten.Bezahlt;
        }
        if (daten.Vorangemeldet == team.Vorangemeldet && daten.VoranmeldungNr == team.VoranmeldungNr
            && daten.Bezahlt == team.Bezahlt)
            continue;
        Uebernommen.push_back(daten);
        haeltDaten[i] = false;
        datenFehlen = datenFehlen || !bleibt[static_cast<std::size_t>(j)];
    }
    if (DatenZuerst && datenFehlen) {
        DatenVorab = true;
        return;
    }

    // No team made from now on takes the id of a row; one made since the plan may have.
    const int zaehlerVorher = TTeam::ZaehlerUeber(hoechste);
    const auto belegt = [&](int aID) { return LokaleIDs.count(aID) > 0 || (aID >= Zaehler && aID < zaehlerVorher); };

    // The rows of a pair without a local team make one entry: the first row whose id is free in
    // the tournament keeps it (0 is no id), else the first row takes a new one; a row without
    // players is an entry of its own.
    std::vector<bool> istEintrag(anzahl, false);
    std::vector<int> ziel(anzahl, 0);
    std::unordered_set<int> behalten;
    const auto behaeltID = [&](std::size_t j) {
        const int id = online[j]->TeamID();
        return id > 0 && einzigeZeile(schluessel[j]) && !belegt(id) && behalten.count(id) == 0;
    };
    for (std::size_t j = 0; j < anzahl; ++j) {
        if (besitzer[j] != -1)
            continue;
        std::size_t wahl = j;
        bool eigeneID = false;
        if (gruppeVon[j]) {
            const std::vector<std::size_t>& zeilen = gruppen[*gruppeVon[j]];
            // A surplus row of a local team's pair, or a pair taken at its first row.
            if (teamDerGruppe.count(*gruppeVon[j]) > 0 || zeilen.front() != j)
                continue;
            const auto frei = std::find_if(zeilen.begin(), zeilen.end(), behaeltID);
            eigeneID = frei != zeilen.end();
            wahl = eigeneID ? *frei : zeilen.front();
        } else {
            eigeneID = behaeltID(j);
        }
        istEintrag[wahl] = true;
        bleibt[wahl] = eigeneID;
        ziel[wahl] = eigeneID ? online[wahl]->TeamID() : TTeam::NewTeamID();
        if (eigeneID)
            behalten.insert(ziel[wahl]);
        if (gruppeVon[wahl])
            teamDerGruppe.emplace(*gruppeVon[wahl], TTeamSchluessel{online[wahl]->DisziplinID(), ziel[wahl]});
    }
    // The team each row stands for, to name it when its row cannot go.
    const auto teamVon = [&](std::size_t j) {
        if (besitzer[j] != -1) {
            const TSchluessel eigener = eigenerSchluessel(static_cast<std::size_t>(besitzer[j]));
            return TTeamSchluessel{eigener.first, eigener.second};
        }
        if (istEintrag[j])
            return TTeamSchluessel{online[j]->DisziplinID(), ziel[j]};
        return teamDerGruppe[*gruppeVon[j]];
    };

    // Every key with a row that does not stay is retired.
    std::map<TSchluessel, TAbgleichStand> entfernung;
    for (std::size_t j = 0; j < anzahl; ++j)
        if (!bleibt[j])
            entfernung.emplace(schluessel[j], TAbgleichStand::Offen);

    // Entries under a new id get their row first. A row without players cannot be told from its
    // copy once both exist: it moves only after its old key has gone (else it stays where it is
    // and is not taken in, for the next sync to try again).
    std::vector<TAbgleichStand> umzug(anzahl, TAbgleichStand::Erledigt);
    const auto ziehUm = [&](std::size_t j) {
        TTeam& eintrag = *online[j];
        eintrag.SetTeamID(ziel[j]);
        TDatenbankAktion aktion = TDatenbankAktion::ZentraleTeamanmeldung(eintrag, TurnierID);
        if (aDatenbank.TeamAnmelden(aktion) && !aktion.Int_Param().empty() && aktion.Int_Param()[0] != -1) {
            eintrag.SetDBID(aktion.Int_Param()[0]);
            umzug[j] = TAbgleichStand::Erledigt;
            return;
        }
        umzug[j] = TAbgleichStand::Gescheitert;
        NichtAngemeldet.push_back(eintrag.TeamID());
        LoggerTturnier()->warn(ModulTturnier,
                               QStringLiteral("Voranmeldung mit TeamID %1 konnte nicht unter TeamID %2 angemeldet "
                                              "werden; ihre Zeile bleibt")
                                   .arg(schluessel[j].second)
                                   .arg(eintrag.TeamID()),
                               NXLCAT_NONE);
    };
    for (std::size_t j = 0; j < anzahl; ++j) {
        if (!istEintrag[j] || bleibt[j])
            continue;
        umzug[j] = TAbgleichStand::Offen;
        if (gruppeVon[j])
            ziehUm(j);
    }

    // A key waits for the copies of its entries' rows and for every local team whose players a
    // row under it names (registered under its own key); a local team waits for its own key.
    const auto anmeldbar = [&](std::size_t i) {
        const auto eigene = entfernung.find(eigenerSchluessel(i));
        return eigene == entfernung.end() || eigene->second == TAbgleichStand::Erledigt;
    };
    const auto wartetAufTeam = [&](const TSchluessel& aSchluessel, std::size_t j) {
        if (besitzer[j] == -1)
            return false;
        const auto i = static_cast<std::size_t>(besitzer[j]);
        return eigenerSchluessel(i) != aSchluessel && anmeldung[i] != TAbgleichStand::Erledigt;
    };
    const auto wartetAufKopie = [&](std::size_t j) { return istEintrag[j] && gruppeVon[j] && umzug[j] != TAbgleichStand::Erledigt; };
    const auto entfernbar = [&](const TSchluessel& aSchluessel) {
        for (const std::size_t j : zeilenUnter[aSchluessel])
            if (wartetAufKopie(j) || wartetAufTeam(aSchluessel, j))
                return false;
        return true;
    };
    // When nothing else can go on, the teams a key waits for may all wait for keys in turn. A key
    // whose waiting can end no other way (each team it waits for still waits for its own key,
    // holds the data of its row and does not wait, through other keys, for a step that failed)
    // goes first.
    const auto kreisBrechen = [&]() -> std::optional<TSchluessel> {
        std::set<TSchluessel> fest;
        const auto steckt = [&](const TSchluessel& aSchluessel, TAbgleichStand aStand) {
            if (aStand != TAbgleichStand::Offen)
                return true;
            for (const std::size_t j : zeilenUnter[aSchluessel]) {
                if (wartetAufKopie(j))
                    return true;
                if (!wartetAufTeam(aSchluessel, j))
                    continue;
                const auto i = static_cast<std::size_t>(besitzer[j]);
                if (anmeldung[i] != TAbgleichStand::Offen || !haeltDaten[i] || fest.count(eigenerSchluessel(i)) > 0)
                    return true;
            }
            return false;
        };
        for (bool weiter = true; weiter;) {
            weiter = false;
            for (const auto& [eintrag, stand] : entfernung)
                if (fest.count(eintrag) == 0 && steckt(eintrag, stand)) {
                    fest.insert(eintrag);
                    weiter = true;
                }
        }
        for (const auto& [eintrag, stand] : entfernung)
            if (fest.count(eintrag) == 0)
                return eintrag;
        return std::nullopt;
    };
    const auto entferne = [&](const TSchluessel& aSchluessel, TAbgleichStand& aStand) {
        const int teamnr = online[zeilenUnter[aSchluessel].front()]->Teamnr();
        TDatenbankAktion aktion =
            TDatenbankAktion::ZentraleTeamentfernung(TurnierID, aSchluessel.second, aSchluessel.first, teamnr);
        aStand = aDatenbank.TeamEntfernen(aktion) ? TAbgleichStand::Erledigt : TAbgleichStand::Gescheitert;
        if (aStand == TAbgleichStand::Gescheitert)
            LoggerTturnier()->warn(ModulTturnier,
                                   QStringLiteral("Voranmeldung mit TeamID %1 in Disziplin %2 konnte nicht entfernt werden")
                                       .arg(aSchluessel.second)
                                       .arg(aSchluessel.first),
                                   NXLCAT_NONE);
    };
    // As long as something can go on: local teams whose key is clear register, rows without
    // players whose key has gone move, and keys go whose rows wait for nothing.
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (std::size_t i = 0; i < Lokal.size(); ++i) {
            if (anmeldung[i] != TAbgleichStand::Offen || !anmeldbar(i))
                continue;
            weiter = true;
            TLokalesTeam& team = Lokal[i];
            TDatenbankAktion aktion = team.Aktion;
            if (aDatenbank.TeamAnmelden(aktion)) {
                anmeldung[i] = TAbgleichStand::Erledigt;
                Angemeldet.push_back(
                    {team.TeamID, team.DisziplinID, aktion.Int_Param().empty() ? -1 : aktion.Int_Param()[0]});
            } else {
                anmeldung[i] = TAbgleichStand::Gescheitert;
                LoggerTturnier()->warn(ModulTturnier,
                                       QStringLiteral("Team %1 konnte nicht online angemeldet werden").arg(team.TeamID),
                                       NXLCAT_NONE);
            }
        }
        for (std::size_t j = 0; j < anzahl; ++j) {
            if (umzug[j] == TAbgleichStand::Offen && entfernung[schluessel[j]] == TAbgleichStand::Erledigt) {
                weiter = true;
                ziehUm(j);
            }
        }
        for (auto& [eintrag, stand] : entfernung) {
            if (stand != TAbgleichStand::Offen || !entfernbar(eintrag))
                continue;
            weiter = true;
            entferne(eintrag, stand);
        }
        if (!weiter)
            if (const auto zuerst = kreisBrechen()) {
                weiter = true;
                entferne(*zuerst, entfernung[*zuerst]);
            }
    }
    // What is left waits for the next sync, which finds the same rows for the same teams.
    for (std::size_t i = 0; i < Lokal.size(); ++i) {
        if (anmeldung[i] == TAbgleichStand::Erledigt)
            continue;
        NichtAngemeldet.push_back(Lokal[i].TeamID);
        if (anmeldung[i] == TAbgleichStand::Offen)
            LoggerTturnier()->warn(ModulTturnier,
                                   QStringLiteral("Team %1 wird erst beim nächsten Abgleich online angemeldet: seine "
                                                  "TeamID ist online noch belegt")
                                       .arg(Lokal[i].TeamID),
                                   NXLCAT_NONE);
    }
    for (const auto& [eintrag, stand] : entfernung) {
        if (stand == TAbgleichStand::Erledigt)
            continue;
        for (const std::size_t j : zeilenUnter[eintrag]) {
            const TTeamSchluessel team = teamVon(j);
            if (std::find(NichtEntfernt.begin(), NichtEntfernt.end(), team) == NichtEntfernt.end())
                NichtEntfernt.push_back(team);
        }
    }

    // The players of the entries to add, so that taking them in asks the database nothing.
    std::unordered_set<qint64> geholt;
    for (std::size_t j = 0; j < anzahl; ++j) {
        if (!istEintrag[j] || umzug[j] == TAbgleichStand::Offen)
            continue;
        std::unique_ptr<TTeam>& eintrag = online[j];
        for (const qint64 id : {qint64(eintrag->Spieler1ID()), qint64(eintrag->Spieler2ID())}) {
            if (id == -1 || !geholt.insert(id).second)
                continue;
            if (std::unique_ptr<TSpieler> spieler = aDatenbank.GetSpielerByID(id))
                Spieler.push_back(std::move(spieler));
        }
        Online.push_back(std::move(eintrag));
    }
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
        disziplin->AddTeam(std::move(eintrag));
    }
    aAbgleich.Online.clear();
}

void TTurnier::VoranmeldungenAbgleichen(IDatenbankTeams& aDatenbank)
{
    if (!aDatenbank.IsConnected()) {
        LoggerTturnier()->warn(ModulTturnier, QStringLiteral("Voranmeldungen abgleichen: keine Verbindung zur Datenbank"),
                       NXLCAT_NONE);
        return;
    }
    // A first round may only bring pre-registration data into the teams; the second writes.
    for (const bool ersteRunde : {true, false}) {
        std::optional<TVoranmeldungsAbgleich> abgleich = VoranmeldungenPlanen();
        if (!abgleich)
            return;
        abgleich->DatenZuerst = ersteRunde;
        abgleich->Laden(aDatenbank);
        VoranmeldungenUebernehmen(*abgleich);
        if (!abgleich->DatenVorab)
            return;
    }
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
