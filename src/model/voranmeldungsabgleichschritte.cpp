#include "model/voranmeldungsabgleichschritte.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include <QScopeGuard>

#include "model/ports/idatenbankteams.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "utility/nxlogging.h"

namespace {

// The sync logs under the tournament's module, as it always has.
const QString kModulAbgleichSchritte = QStringLiteral("TTurnier");

void WarnungAbgleichSchritte(const QString& aText)
{
    if (TNxLogger* log = getDefaultLogger())
        log->warn(kModulAbgleichSchritte, aText, NXLCAT_NONE);
}

} // namespace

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
    using namespace voranmeldungsabgleich;
    const auto keineAntwort = [](const QString& aFehler) {
        return aFehler.isEmpty() ? QStringLiteral("Keine Antwort der Datenbank") : aFehler;
    };
    // Another program's sync of the tournament ends before this one reads the rows: two syncs
    // working from the same rows would each copy and register them.
    if (auto gesperrt = aDatenbank.AbgleichSperren(TurnierID); !gesperrt) {
        Fehler = keineAntwort(gesperrt.error());
        return;
    }
    const auto freigeben = qScopeGuard([&] { aDatenbank.AbgleichFreigeben(TurnierID); });
    auto geladen = aDatenbank.LadeVorangemeldeteTeams(TurnierID);
    if (!geladen) {
        Fehler = keineAntwort(geladen.error());
        return;
    }
    TZuordnung zuordnung = Zuordnen(*this, std::move(*geladen));
    TDatenfluss datenfluss = DatenTragen(*this, zuordnung);
    // A team that lacks data of a row that is to go takes it before any write when the caller
    // asks so: then the row may go before the team's own registration stands, since nothing of
    // it is left only in the row.
    if (DatenZuerst && datenfluss.DatenFehlen) {
        DatenVorab = true;
        return;
    }
    TSchreibplan plan(*this, zuordnung, std::move(datenfluss));
    // A pre-registration the tournament cannot take under an id of its own would lose its row
    // to the retirement of its key: the sync writes nothing and says why.
    if (plan.OhneTeamID) {
        Fehler = QStringLiteral("Das Turnier hat keine freien Team-IDs mehr. Es wird kein Team hinzugefügt; die "
                                "bisherigen Teams bleiben erhalten.");
        return;
    }
    Schreiben(*this, zuordnung, plan, aDatenbank);
}

namespace voranmeldungsabgleich {

std::optional<TGruppe> Gruppe(const TVoranmeldungsAbgleich& aAbgleich, int aSlot, qint64 aSpieler1, qint64 aSpieler2,
                              bool aEinzel)
{
    // A team naming only its second player is the same pair as one naming that player first,
    // whichever side wrote it.
    if (aEinzel || aAbgleich.EinzelSlots.count(aSlot) > 0) {
        if (aSpieler1 == -1)
            aSpieler1 = aSpieler2;
        aSpieler2 = -1;
    }
    if (aSpieler1 == -1 && aSpieler2 == -1)
        return std::nullopt;
    return TGruppe{aSlot, std::min(aSpieler1, aSpieler2), std::max(aSpieler1, aSpieler2)};
}

TZeilendaten Zusammen(const std::vector<std::unique_ptr<TTeam>>& aZeilen, const std::vector<std::size_t>& aWelche)
{
    TZeilendaten daten;
    for (const std::size_t j : aWelche) {
        const TTeam& zeile = *aZeilen[j];
        daten.Vorangemeldet = daten.Vorangemeldet || zeile.Vorangemeldet();
        daten.Bezahlt = daten.Bezahlt || zeile.Bezahlt();
        if (daten.Nr <= 0 && zeile.VoranmeldungNr() > 0)
            daten.Nr = zeile.VoranmeldungNr();
    }
    return daten;
}

TZeilendaten Endstand(const TVoranmeldungsAbgleich::TLokalesTeam& aTeam, const TZeilendaten& aZeilen)
{
    return {aTeam.Vorangemeldet || aZeilen.Vorangemeldet, aZeilen.Nr > 0 ? aZeilen.Nr : aTeam.VoranmeldungNr,
            aTeam.Bezahlt || aZeilen.Bezahlt};
}

const std::vector<std::size_t>& TZuordnung::ZeilenMit(const TSchluessel& aSchluessel) const
{
    static const std::vector<std::size_t> keine;
    const auto zeilen = ZeilenUnter.find(aSchluessel);
    return zeilen == ZeilenUnter.end() ? keine : zeilen->second;
}

// ---- Read and match ------------------------------------------------------------------------

namespace {

// Rows of a discipline the tournament lacks are not its teams: they stay as they are.
std::vector<std::unique_ptr<TTeam>> ZeilenDerSlots(const TVoranmeldungsAbgleich& aAbgleich,
                                                   std::vector<std::unique_ptr<TTeam>> aGeladen, int& aHoechste)
{
    std::vector<std::unique_ptr<TTeam>> zeilen;
    for (auto& eintrag : aGeladen) {
        if (!eintrag)
            continue;
        aHoechste = std::max(aHoechste, eintrag->TeamID());
        if (std::find(aAbgleich.Slots.begin(), aAbgleich.Slots.end(), eintrag->DisziplinID()) == aAbgleich.Slots.end()) {
            if (TNxLogger* log = getDefaultLogger())
                log->info(kModulAbgleichSchritte,
                          QStringLiteral("Voranmeldung mit TeamID %1 für fehlende Disziplin %2 übergangen")
                              .arg(eintrag->TeamID())
                              .arg(eintrag->DisziplinID()),
                          NXLCAT_NONE);
            continue;
        }
        zeilen.push_back(std::move(eintrag));
    }
    return zeilen;
}

// Each local team takes the row of its players under its own id (first pass), else the first
// free row of its players (second pass). A team without players is known by its key alone: its
// own row has none either.
void TeamsZuordnen(const TVoranmeldungsAbgleich& aAbgleich, TZuordnung& aZuordnung)
{
    const auto nimm = [&](std::size_t aLokal, std::size_t aZeile) {
        aZuordnung.Besitzer[aZeile] = static_cast<int>(aLokal);
        aZuordnung.ZeileVon[aLokal] = static_cast<int>(aZeile);
    };
    for (const bool nurEigene : {true, false}) {
        for (std::size_t i = 0; i < aAbgleich.Lokal.size(); ++i) {
            const TVoranmeldungsAbgleich::TLokalesTeam& team = aAbgleich.Lokal[i];
            if (aZuordnung.ZeileVon[i] != -1)
                continue;
            const auto seine = Gruppe(aAbgleich, team.DisziplinID, team.Spieler1ID, team.Spieler2ID, team.Einzel);
            if (!seine) {
                if (nurEigene)
                    for (const std::size_t j : aZuordnung.ZeilenMit({team.DisziplinID, team.TeamID}))
                        if (aZuordnung.Besitzer[j] == -1 && !aZuordnung.GruppeVon[j]) {
                            nimm(i, j);
                            break;
                        }
                continue;
            }
            aZuordnung.TeamDerGruppe.emplace(*seine, TVoranmeldungsAbgleich::TTeamSchluessel{team.DisziplinID, team.TeamID});
            const auto zeilen = aZuordnung.Gruppen.find(*seine);
            if (zeilen == aZuordnung.Gruppen.end())
                continue;
            for (const std::size_t j : zeilen->second) {
                if (aZuordnung.Besitzer[j] != -1 || (nurEigene && aZuordnung.Zeilen[j]->TeamID() != team.TeamID))
                    continue;
                nimm(i, j);
                break;
            }
        }
    }
}

// The surplus rows of a pair that has a local team give their data to the team the pair
// belongs to, after its own row's.
void SurplusZuordnen(const TVoranmeldungsAbgleich& aAbgleich, TZuordnung& aZuordnung)
{
    aZuordnung.Getragen.assign(aAbgleich.Lokal.size(), {});
    aZuordnung.Traeger.assign(aZuordnung.Anzahl(), -1);
    for (std::size_t i = 0; i < aAbgleich.Lokal.size(); ++i) {
        const int eigene = aZuordnung.ZeileVon[i];
        if (eigene == -1)
            continue;
        aZuordnung.Getragen[i].push_back(static_cast<std::size_t>(eigene));
        aZuordnung.Traeger[static_cast<std::size_t>(eigene)] = static_cast<int>(i);
        const std::optional<TGruppe>& gruppe = aZuordnung.GruppeVon[static_cast<std::size_t>(eigene)];
        const TVoranmeldungsAbgleich::TLokalesTeam& team = aAbgleich.Lokal[i];
        if (!gruppe || !(aZuordnung.TeamDerGruppe.at(*gruppe) == TVoranmeldungsAbgleich::TTeamSchluessel{team.DisziplinID, team.TeamID}))
            continue;
        for (const std::size_t j : aZuordnung.Gruppen.at(*gruppe))
            if (aZuordnung.Besitzer[j] == -1) {
                aZuordnung.Getragen[i].push_back(j);
                aZuordnung.Traeger[j] = static_cast<int>(i);
            }
    }
}

} // namespace

TZuordnung Zuordnen(const TVoranmeldungsAbgleich& aAbgleich, std::vector<std::unique_ptr<TTeam>> aGeladen)
{
    TZuordnung zuordnung;
    zuordnung.Zeilen = ZeilenDerSlots(aAbgleich, std::move(aGeladen), zuordnung.HoechsteID);
    const std::size_t anzahl = zuordnung.Anzahl();
    zuordnung.Schluessel.resize(anzahl);
    zuordnung.GruppeVon.resize(anzahl);
    for (std::size_t j = 0; j < anzahl; ++j) {
        const TTeam& zeile = *zuordnung.Zeilen[j];
        zuordnung.Schluessel[j] = {zeile.DisziplinID(), zeile.TeamID()};
        zuordnung.ZeilenUnter[zuordnung.Schluessel[j]].push_back(j);
        // The rows of each pair of players within a slot, in the order the database gave them.
        zuordnung.GruppeVon[j] = Gruppe(aAbgleich, zeile.DisziplinID(), zeile.Spieler1ID(), zeile.Spieler2ID(), zeile.Einzel());
        if (zuordnung.GruppeVon[j])
            zuordnung.Gruppen[*zuordnung.GruppeVon[j]].push_back(j);
    }
    zuordnung.Besitzer.assign(anzahl, -1);
    zuordnung.ZeileVon.assign(aAbgleich.Lokal.size(), -1);
    TeamsZuordnen(aAbgleich, zuordnung);
    SurplusZuordnen(aAbgleich, zuordnung);

    // A row stays when it is its team's only row under the team's key and already holds the data
    // the team ends with (its own and what the surplus rows of its pair add), so that no data
    // of a row that goes is left in the tournament alone.
    zuordnung.Bleibt.assign(anzahl, false);
    for (std::size_t j = 0; j < anzahl; ++j) {
        if (zuordnung.Besitzer[j] == -1)
            continue;
        const auto i = static_cast<std::size_t>(zuordnung.Besitzer[j]);
        const TVoranmeldungsAbgleich::TLokalesTeam& team = aAbgleich.Lokal[i];
        zuordnung.Bleibt[j] = zuordnung.Schluessel[j] == TSchluessel{team.DisziplinID, team.TeamID}
                              && zuordnung.EinzigeZeile(zuordnung.Schluessel[j])
                              && Endstand(team, Zusammen(zuordnung.Zeilen, zuordnung.Getragen[i]))
                                     == Zusammen(zuordnung.Zeilen, {j});
    }
    return zuordnung;
}

// ---- Carry data ----------------------------------------------------------------------------

TDatenfluss DatenTragen(TVoranmeldungsAbgleich& aAbgleich, const TZuordnung& aZuordnung)
{
    TDatenfluss fluss;
    fluss.HaeltDaten.assign(aAbgleich.Lokal.size(), true);
    for (std::size_t i = 0; i < aAbgleich.Lokal.size(); ++i) {
        const std::vector<std::size_t>& getragen = aZuordnung.Getragen[i];
        if (getragen.empty())
            continue;
        TVoranmeldungsAbgleich::TLokalesTeam& team = aAbgleich.Lokal[i];
        const TZeilendaten ende = Endstand(team, Zusammen(aZuordnung.Zeilen, getragen));
        const TVoranmeldungsAbgleich::TVoranmeldungsdaten daten{team.TeamID, team.DisziplinID, ende.Vorangemeldet,
                                                                ende.Nr, ende.Bezahlt};
        // A team without its row registers under its own key with that data.
        TDatenbankAktion& aktion = team.Aktion;
        if (aktion.Int_Param().size() >= 8 && aktion.Bool_Param().size() >= 6) {
            aktion.Bool_Param()[1] = daten.Vorangemeldet;
            aktion.Int_Param()[7] = daten.VoranmeldungNr;
            aktion.Bool_Param()[5] = daten.Bezahlt;
        }
        if (daten.Vorangemeldet == team.Vorangemeldet && daten.VoranmeldungNr == team.VoranmeldungNr
            && daten.Bezahlt == team.Bezahlt)
            continue;
        aAbgleich.Uebernommen.push_back(daten);
        fluss.HaeltDaten[i] = false;
        fluss.DatenFehlen = fluss.DatenFehlen
                            || std::any_of(getragen.begin(), getragen.end(), [&](std::size_t j) { return !aZuordnung.Bleibt[j]; });
    }
    return fluss;
}

// ---- Order the writes ----------------------------------------------------------------------

TSchreibplan::TSchreibplan(const TVoranmeldungsAbgleich& aAbgleich, TZuordnung& aZuordnung, TDatenfluss aDatenfluss)
    : FAbgleich(aAbgleich), FZuordnung(aZuordnung), FHaeltDaten(std::move(aDatenfluss.HaeltDaten))
{
    const std::size_t anzahl = aZuordnung.Anzahl();
    // A local team without its row, or whose row does not stay, registers under its own key.
    Anmeldung.assign(aAbgleich.Lokal.size(), TStand::Erledigt);
    for (std::size_t i = 0; i < aAbgleich.Lokal.size(); ++i) {
        const int j = aZuordnung.ZeileVon[i];
        if (j == -1 || !aZuordnung.Bleibt[static_cast<std::size_t>(j)])
            Anmeldung[i] = TStand::Offen;
    }

    // No team made from now on takes the id of a row; one made since the plan may have.
    const int zaehlerVorher = TTeam::ZaehlerUeber(aZuordnung.HoechsteID);
    const auto belegt = [&](int aID) {
        return aAbgleich.LokaleIDs.count(aID) > 0 || (aID >= aAbgleich.Zaehler && aID < zaehlerVorher);
    };

    // The rows of a pair without a local team make one entry with the data of all of them: the
    // first row whose id is free in the tournament and which holds that data keeps its id (0 is
    // no id), else the first row takes a new one with that data; a row without players is an
    // entry of its own.
    IstEintrag.assign(anzahl, false);
    EintragVon.assign(anzahl, -1);
    Ziel.assign(anzahl, 0);
    std::unordered_set<int> behalten;
    const auto behaeltID = [&](std::size_t j) {
        const int id = aZuordnung.Zeilen[j]->TeamID();
        return id > 0 && aZuordnung.EinzigeZeile(aZuordnung.Schluessel[j]) && !belegt(id) && behalten.count(id) == 0;
    };
    for (std::size_t j = 0; j < anzahl; ++j) {
        if (aZuordnung.Besitzer[j] != -1)
            continue;
        std::size_t wahl = j;
        bool eigeneID = false;
        if (aZuordnung.GruppeVon[j]) {
            const std::vector<std::size_t>& zeilen = aZuordnung.Gruppen.at(*aZuordnung.GruppeVon[j]);
            // A surplus row of a local team's pair, or a pair taken at its first row.
            if (aZuordnung.TeamDerGruppe.count(*aZuordnung.GruppeVon[j]) > 0 || zeilen.front() != j)
                continue;
            const TZeilendaten daten = Zusammen(aZuordnung.Zeilen, zeilen);
            const auto frei = std::find_if(zeilen.begin(), zeilen.end(), [&](std::size_t k) {
                return behaeltID(k) && Zusammen(aZuordnung.Zeilen, {k}) == daten;
            });
            eigeneID = frei != zeilen.end();
            wahl = eigeneID ? *frei : zeilen.front();
            TTeam& eintrag = *aZuordnung.Zeilen[wahl];
            eintrag.SetVorangemeldet(daten.Vorangemeldet);
            eintrag.SetVoranmeldungNr(daten.Nr);
            eintrag.SetBezahlt(daten.Bezahlt);
            for (const std::size_t k : zeilen)
                EintragVon[k] = static_cast<int>(wahl);
        } else {
            eigeneID = behaeltID(j);
            EintragVon[j] = static_cast<int>(j);
        }
        IstEintrag[wahl] = true;
        aZuordnung.Bleibt[wahl] = eigeneID;
        Ziel[wahl] = eigeneID ? aZuordnung.Zeilen[wahl]->TeamID() : TTeam::NewTeamID();
        OhneTeamID = OhneTeamID || Ziel[wahl] == -1;
        if (eigeneID)
            behalten.insert(Ziel[wahl]);
        if (aZuordnung.GruppeVon[wahl])
            aZuordnung.TeamDerGruppe.emplace(*aZuordnung.GruppeVon[wahl],
                                             TVoranmeldungsAbgleich::TTeamSchluessel{aZuordnung.Zeilen[wahl]->DisziplinID(),
                                                                                     Ziel[wahl]});
    }

    // Every key with a row that does not stay is retired.
    for (std::size_t j = 0; j < anzahl; ++j)
        if (!aZuordnung.Bleibt[j])
            Entfernung.emplace(aZuordnung.Schluessel[j], TStand::Offen);

    // A team whose registration the database worker carries is the worker's to write: the
    // sync would otherwise register it beside the worker (two rows under one key when the
    // server holds both inserts) or clear the key the worker's row stands under. What waits
    // for the team or its key stays for the next sync.
    for (std::size_t i = 0; i < aAbgleich.Lokal.size(); ++i) {
        if (!aAbgleich.Lokal[i].BeimWorker)
            continue;
        if (Anmeldung[i] == TStand::Offen)
            Anmeldung[i] = TStand::Ueberlassen;
        if (const auto eigene = Entfernung.find(EigenerSchluessel(i)); eigene != Entfernung.end())
            eigene->second = TStand::Ueberlassen;
    }

    // Entries under a new id get their row first.
    Umzug.assign(anzahl, TStand::Erledigt);
    for (std::size_t j = 0; j < anzahl; ++j)
        if (IstEintrag[j] && !aZuordnung.Bleibt[j])
            Umzug[j] = TStand::Offen;
}

TSchluessel TSchreibplan::EigenerSchluessel(std::size_t aLokal) const
{
    return {FAbgleich.Lokal[aLokal].DisziplinID, FAbgleich.Lokal[aLokal].TeamID};
}

bool TSchreibplan::Anmeldbar(std::size_t aLokal) const
{
    if (Anmeldung[aLokal] != TStand::Offen)
        return false;
    const auto eigene = Entfernung.find(EigenerSchluessel(aLokal));
    return eigene == Entfernung.end() || eigene->second == TStand::Erledigt;
}

bool TSchreibplan::Umziehbar(std::size_t aZeile) const
{
    if (Umzug[aZeile] != TStand::Offen)
        return false;
    // A row without players cannot be told from its copy once both exist: it moves only after
    // its old key has gone (else it stays where it is and is not taken in, for the next sync to
    // try again).
    if (FZuordnung.GruppeVon[aZeile])
        return true;
    const auto alt = Entfernung.find(FZuordnung.Schluessel[aZeile]);
    return alt != Entfernung.end() && alt->second == TStand::Erledigt;
}

bool TSchreibplan::WartetAufTeam(const TSchluessel& aSchluessel, std::size_t aZeile) const
{
    if (FZuordnung.Traeger[aZeile] == -1)
        return false;
    const auto i = static_cast<std::size_t>(FZuordnung.Traeger[aZeile]);
    if (EigenerSchluessel(i) == aSchluessel || Anmeldung[i] == TStand::Erledigt)
        return false;
    // A surplus row waits only while the team lacks its data.
    return FZuordnung.Besitzer[aZeile] == static_cast<int>(i) || !FHaeltDaten[i];
}

bool TSchreibplan::WartetAufSpaetere(const TSchluessel& aSchluessel, std::size_t aZeile) const
{
    const std::vector<std::size_t>* liste = nullptr;
    if (const int i = FZuordnung.Traeger[aZeile]; i != -1) {
        if (FHaeltDaten[static_cast<std::size_t>(i)])
            liste = &FZuordnung.Getragen[static_cast<std::size_t>(i)];
    } else if (EintragVon[aZeile] != -1 && FZuordnung.GruppeVon[aZeile]) {
        liste = &FZuordnung.Gruppen.at(*FZuordnung.GruppeVon[aZeile]);
    }
    if (!liste)
        return false;
    const auto hier = std::find(liste->begin(), liste->end(), aZeile);
    return std::any_of(hier, liste->end(), [&](std::size_t k) {
        return k != aZeile && !FZuordnung.Bleibt[k] && FZuordnung.Schluessel[k] != aSchluessel
               && Entfernung.at(FZuordnung.Schluessel[k]) != TStand::Erledigt;
    });
}

bool TSchreibplan::WartetAufKopie(std::size_t aZeile) const
{
    // Every row of an entry's pair waits for the copy that takes its data.
    const int eintrag = EintragVon[aZeile];
    if (eintrag == -1)
        return false;
    const auto e = static_cast<std::size_t>(eintrag);
    return FZuordnung.GruppeVon[e] && Umzug[e] != TStand::Erledigt;
}

bool TSchreibplan::Entfernbar(const TSchluessel& aSchluessel) const
{
    const auto stand = Entfernung.find(aSchluessel);
    if (stand == Entfernung.end() || stand->second != TStand::Offen)
        return false;
    for (const std::size_t j : FZuordnung.ZeilenMit(aSchluessel))
        if (WartetAufKopie(j) || WartetAufTeam(aSchluessel, j) || WartetAufSpaetere(aSchluessel, j))
            return false;
    return true;
}

std::optional<TSchluessel> TSchreibplan::KreisBrechen() const
{
    std::set<TSchluessel> fest;
    const auto steckt = [&](const TSchluessel& aSchluessel, TStand aStand) {
        if (aStand != TStand::Offen)
            return true;
        for (const std::size_t j : FZuordnung.ZeilenMit(aSchluessel)) {
            if (WartetAufKopie(j))
                return true;
            if (!WartetAufTeam(aSchluessel, j))
                continue;
            const auto i = static_cast<std::size_t>(FZuordnung.Traeger[j]);
            if (Anmeldung[i] != TStand::Offen || !FHaeltDaten[i] || fest.count(EigenerSchluessel(i)) > 0)
                return true;
        }
        return false;
    };
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const auto& [schluessel, stand] : Entfernung)
            if (fest.count(schluessel) == 0 && steckt(schluessel, stand)) {
                fest.insert(schluessel);
                weiter = true;
            }
    }
    for (const auto& [schluessel, stand] : Entfernung)
        if (fest.count(schluessel) == 0)
            return schluessel;
    return std::nullopt;
}

TVoranmeldungsAbgleich::TTeamSchluessel TSchreibplan::TeamVon(std::size_t aZeile) const
{
    if (FZuordnung.Besitzer[aZeile] != -1) {
        const TSchluessel eigener = EigenerSchluessel(static_cast<std::size_t>(FZuordnung.Besitzer[aZeile]));
        return {eigener.first, eigener.second};
    }
    if (IstEintrag[aZeile])
        return {FZuordnung.Zeilen[aZeile]->DisziplinID(), Ziel[aZeile]};
    return FZuordnung.TeamDerGruppe.at(*FZuordnung.GruppeVon[aZeile]);
}

// ---- Write ---------------------------------------------------------------------------------

namespace {

// The writes of one sync and where each has come.
class TSchreiberAbgleich
{
public:
    TSchreiberAbgleich(TVoranmeldungsAbgleich& aAbgleich, TZuordnung& aZuordnung, TSchreibplan& aPlan,
                       IDatenbankTeams& aDatenbank)
        : FAbgleich(aAbgleich), FZuordnung(aZuordnung), FPlan(aPlan), FDatenbank(aDatenbank)
    {
    }

    void Anmelden(std::size_t aLokal)
    {
        const TVoranmeldungsAbgleich::TLokalesTeam& team = FAbgleich.Lokal[aLokal];
        TDatenbankAktion aktion = team.Aktion;
        if (FDatenbank.TeamAnmelden(aktion)) {
            FPlan.Anmeldung[aLokal] = TStand::Erledigt;
            FAbgleich.Angemeldet.push_back(
                {team.TeamID, team.DisziplinID, aktion.Int_Param().empty() ? -1 : aktion.Int_Param()[0]});
            return;
        }
        FPlan.Anmeldung[aLokal] = TStand::Gescheitert;
        WarnungAbgleichSchritte(QStringLiteral("Team %1 konnte nicht online angemeldet werden").arg(team.TeamID));
    }

    // The entry's row registered under the id it takes.
    void ZiehUm(std::size_t aZeile)
    {
        TTeam& eintrag = *FZuordnung.Zeilen[aZeile];
        eintrag.SetTeamID(FPlan.Ziel[aZeile]);
        TDatenbankAktion aktion = TDatenbankAktion::ZentraleTeamanmeldung(eintrag, FAbgleich.TurnierID);
        if (FDatenbank.TeamAnmelden(aktion) && !aktion.Int_Param().empty() && aktion.Int_Param()[0] != -1) {
            eintrag.SetDBID(aktion.Int_Param()[0]);
            FPlan.Umzug[aZeile] = TStand::Erledigt;
            return;
        }
        FPlan.Umzug[aZeile] = TStand::Gescheitert;
        FAbgleich.NichtAngemeldet.push_back(eintrag.TeamID());
        WarnungAbgleichSchritte(QStringLiteral("Voranmeldung mit TeamID %1 konnte nicht unter TeamID %2 angemeldet "
                                               "werden; ihre Zeile bleibt")
                                    .arg(FZuordnung.Schluessel[aZeile].second)
                                    .arg(eintrag.TeamID()));
    }

    void Entferne(const TSchluessel& aSchluessel)
    {
        const int teamnr = FZuordnung.Zeilen[FZuordnung.ZeilenMit(aSchluessel).front()]->Teamnr();
        TDatenbankAktion aktion =
            TDatenbankAktion::ZentraleTeamentfernung(FAbgleich.TurnierID, aSchluessel.second, aSchluessel.first, teamnr);
        TStand& stand = FPlan.Entfernung.at(aSchluessel);
        stand = FDatenbank.TeamEntfernen(aktion) ? TStand::Erledigt : TStand::Gescheitert;
        if (stand == TStand::Gescheitert)
            WarnungAbgleichSchritte(QStringLiteral("Voranmeldung mit TeamID %1 in Disziplin %2 konnte nicht entfernt werden")
                                        .arg(aSchluessel.second)
                                        .arg(aSchluessel.first));
    }

    // One pass over every kind of write; whether any was made.
    bool Durchgang()
    {
        bool weiter = false;
        for (std::size_t i = 0; i < FAbgleich.Lokal.size(); ++i)
            if (FPlan.Anmeldbar(i)) {
                weiter = true;
                Anmelden(i);
            }
        for (std::size_t j = 0; j < FZuordnung.Anzahl(); ++j)
            if (FPlan.Umziehbar(j)) {
                weiter = true;
                ZiehUm(j);
            }
        for (const auto& [schluessel, stand] : FPlan.Entfernung)
            if (FPlan.Entfernbar(schluessel)) {
                weiter = true;
                Entferne(schluessel);
            }
        return weiter;
    }

    // What is left waits for the next sync, which finds the same rows for the same teams.
    void Offenes()
    {
        for (std::size_t i = 0; i < FAbgleich.Lokal.size(); ++i) {
            // A team left to the database worker is registered by it.
            if (FPlan.Anmeldung[i] == TStand::Erledigt || FPlan.Anmeldung[i] == TStand::Ueberlassen)
                continue;
            FAbgleich.NichtAngemeldet.push_back(FAbgleich.Lokal[i].TeamID);
            if (FPlan.Anmeldung[i] == TStand::Offen)
                WarnungAbgleichSchritte(QStringLiteral("Team %1 wird erst beim nächsten Abgleich online angemeldet: seine "
                                                       "TeamID ist online noch belegt")
                                            .arg(FAbgleich.Lokal[i].TeamID));
        }
        std::vector<TVoranmeldungsAbgleich::TTeamSchluessel>& nichtEntfernt = FAbgleich.NichtEntfernt;
        for (const auto& [schluessel, stand] : FPlan.Entfernung) {
            if (stand == TStand::Erledigt)
                continue;
            for (const std::size_t j : FZuordnung.ZeilenMit(schluessel)) {
                const TVoranmeldungsAbgleich::TTeamSchluessel team = FPlan.TeamVon(j);
                if (std::find(nichtEntfernt.begin(), nichtEntfernt.end(), team) == nichtEntfernt.end())
                    nichtEntfernt.push_back(team);
            }
        }
    }

    // The entries that stand, with the players they name, so that taking them in asks the
    // database nothing.
    void EintraegeHolen()
    {
        std::unordered_set<qint64> geholt;
        for (std::size_t j = 0; j < FZuordnung.Anzahl(); ++j) {
            if (!FPlan.IstEintrag[j] || FPlan.Umzug[j] == TStand::Offen)
                continue;
            std::unique_ptr<TTeam>& eintrag = FZuordnung.Zeilen[j];
            for (const qint64 id : {qint64(eintrag->Spieler1ID()), qint64(eintrag->Spieler2ID())}) {
                if (id == -1 || !geholt.insert(id).second)
                    continue;
                if (std::unique_ptr<TSpieler> spieler = FDatenbank.GetSpielerByID(id))
                    FAbgleich.Spieler.push_back(std::move(spieler));
            }
            FAbgleich.Online.push_back(std::move(eintrag));
        }
    }

private:
    TVoranmeldungsAbgleich& FAbgleich;
    TZuordnung& FZuordnung;
    TSchreibplan& FPlan;
    IDatenbankTeams& FDatenbank;
};

} // namespace

void Schreiben(TVoranmeldungsAbgleich& aAbgleich, TZuordnung& aZuordnung, TSchreibplan& aPlan, IDatenbankTeams& aDatenbank)
{
    TSchreiberAbgleich schreiber(aAbgleich, aZuordnung, aPlan, aDatenbank);
    // The copies of entries with players wait for nothing: they go first.
    for (std::size_t j = 0; j < aZuordnung.Anzahl(); ++j)
        if (aZuordnung.GruppeVon[j] && aPlan.Umziehbar(j))
            schreiber.ZiehUm(j);
    for (bool weiter = true; weiter;) {
        weiter = schreiber.Durchgang();
        if (!weiter)
            if (const auto zuerst = aPlan.KreisBrechen()) {
                weiter = true;
                schreiber.Entferne(*zuerst);
            }
    }
    schreiber.Offenes();
    schreiber.EintraegeHolen();
}

} // namespace voranmeldungsabgleich
