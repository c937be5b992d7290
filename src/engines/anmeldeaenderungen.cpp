/*
 * Adds, changes and removes team registrations of a tournament, including waiting lists,
 * pre-registration files, team-competition entries and list imports. A registration lives in two
 * places that must agree: the discipline's team and placings lists, and the teams each player
 * holds, so the steps here update both sides. The discipline owns its teams through unique_ptr,
 * while players, placings and shared preliminaries hold plain pointers; removal therefore hands
 * the object to the caller, who keeps it as long as it is still in use. Changes that need storing
 * go out as database actions, by way of the backup controller or the worker bus.
 */
#include "engines/anmeldeaenderungen.h"

#include <QVariant>

#include <algorithm>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "model/disziplinkuerzel.h"
#include "model/meldungsdatei.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"

namespace anmeldung {

namespace {

const QString kModulAnmeldeaenderungen = QStringLiteral("TTeamsDlg");

// Checks the level only at the moment of writing; the caller has already built the text, even when
// debug logging is off.
void Debug(const QString& aText)
{
    if (TNxLogger* log = getDefaultLogger(); log && log->isDebug())
        log->debug(kModulAnmeldeaenderungen, aText, NXLCAT_NONE);
}

void Warnung(const QString& aText)
{
    if (TNxLogger* log = getDefaultLogger())
        log->warn(kModulAnmeldeaenderungen, aText, NXLCAT_NONE);
}

QString Name(const TTeam& aTeam)
{
    return aTeam.GetTeamBezeichnung(true, false, false, false, false, false);
}

// Every player the team holds: the members of a team-competition team, else one or two.
std::vector<TSpieler*> SpielerDesTeams(const TTeam& aTeam)
{
    if (aTeam.Mannschaft())
        return aTeam.TeamMitglieder();
    std::vector<TSpieler*> spieler;
    for (TSpieler* s : {aTeam.Spieler1(), aTeam.Spieler2()})
        if (s)
            spieler.push_back(s);
    return spieler;
}

// Passes a database action on the team to the backup controller; without a controller the change
// stays in memory only.
void Aktion(TTeam* aTeam, int aAktion)
{
    if (TBackupController* controller = GBackupController())
        controller->AktionAusfuehren(TDatenbankAktion(aTeam, aAktion));
}

// Takes the team out of a discipline's team and placings lists, with the debug lines.
std::unique_ptr<TTeam> Nimm(TDisziplin& aDisziplin, TTeam* aTeam)
{
    const auto& teams = aDisziplin.Teams();
    if (std::find(teams.begin(), teams.end(), aTeam) == teams.end())
        return nullptr;
    // The returned pointer keeps the team alive for the log lines below. A list that merely shares
    // the team yields nothing to own, which is why callers may drop the result there.
    std::unique_ptr<TTeam> besitz = aDisziplin.TakeTeam(aTeam);
    const QString name = Name(*aTeam);
    Debug(QStringLiteral("Team ") + name + QStringLiteral(" aus der Teamliste im ") + aDisziplin.Bezeichnung()
          + QStringLiteral(" entfernt."));
    Debug(QStringLiteral("Team ") + name + QStringLiteral(" aus der Platzierungsliste im ") + aDisziplin.Bezeichnung()
          + QStringLiteral(" entfernt."));
    return besitz;
}

// The disciplines of slots below 13 that share the common preliminary of aEinzel.
template <class F>
void FuerGemeinsame(const TTurnier& aTurnier, bool aEinzel, F aTue)
{
    for (int s = 0; s < ErsterZusatzSlot; ++s)
        if (const TDisziplin* d = aTurnier.Disziplin(s); d && d->Einzel() == aEinzel)
            aTue(s);
}

} // namespace

// ---- Removal ---------------------------------------------------------------------------------

void WartelisteTeamEntfernen(TTurnier& aTurnier, const TTeam& aTeam, const TSlots& aReiter)
{
    const int slot = aTeam.DisziplinID();
    const bool einzel = aTeam.Einzel();
    // The waiting-list numbers may run over several disciplines: a pool slot other than the team's
    // own means that the flagged disciplines of the same kind (singles or doubles) are numbered
    // together. Otherwise the pool is just the team's discipline.
    const int poolSlot = Voranmeldungspool(aTurnier, slot, einzel);
    std::vector<TDisziplin*> pool;
    if (poolSlot != slot) {
        for (int s = 0; s < SlotGE; ++s) {
            TDisziplin* d = aTurnier.Disziplin(s);
            if (d && aReiter[static_cast<std::size_t>(s)] && d->Einzel() == einzel)
                pool.push_back(d);
        }
    } else if (TDisziplin* d = aTurnier.Disziplin(slot)) {
        pool.push_back(d);
    }
    // Closes the gap in the numbering and finds the highest number left. With 1, 2, 3, 4 and the
    // team holding 2 leaving, 3 becomes 2, 4 becomes 3, and the count is set to 3. If no other
    // team is left, it is set to 0.
    int hoechste = 0;
    for (TDisziplin* d : pool) {
        for (TTeam* t : d->Teams()) {
            // The leaving team may still be in the list here, so it must not count towards the
            // highest number.
            if (t == &aTeam)
                continue;
            if (t->VoranmeldungNr() > aTeam.VoranmeldungNr())
                t->SetVoranmeldungNr(t->VoranmeldungNr() - 1);
            hoechste = std::max(hoechste, t->VoranmeldungNr());
        }
    }
    aTurnier.SetAnzahlVoranmeldungen(poolSlot, hoechste);
}

// Works on a copy of the list and writes it back only after a hit, so a miss changes nothing. The
// first entry that matches by pointer or, ignoring case, by player number is erased.
bool EntferneAusTeilnehmerliste(TTurnier& aTurnier, const TSpieler* aSpieler)
{
    if (!aSpieler)
        return false;
    std::vector<TTeilnehmer> liste = aTurnier.Teilnehmer();
    const auto it = std::find_if(liste.begin(), liste.end(), [aSpieler](const TTeilnehmer& aTeilnehmer) {
        return aTeilnehmer.Spieler == aSpieler
               || aTeilnehmer.Spielernummer.compare(aSpieler->Spielernummer(), Qt::CaseInsensitive) == 0;
    });
    if (it == liste.end())
        return false;
    liste.erase(it);
    aTurnier.SetTeilnehmer(std::move(liste));
    return true;
}

// Returns an empty result, with nothing changed, when the team is null or not in its own
// discipline. On success the result owns the team, so pointers to it stay valid only as long as
// the caller keeps that result.
TEntfernErgebnis TeamEntfernen(TTurnier& aTurnier, TTeam* aTeam, bool aVoranmeldung, const TSlots& aReiter,
                               const std::function<void(TSpieler*)>& aAusTeilnehmerliste)
{
    TEntfernErgebnis ergebnis;
    if (!aTeam)
        return ergebnis;
    const int slot = aTeam->DisziplinID();
    TDisziplin* disziplin = aTurnier.Disziplin(slot);
    if (!disziplin)
        return ergebnis;
    const auto& teams = disziplin->Teams();
    const auto position = std::find(teams.begin(), teams.end(), aTeam);
    if (position == teams.end())
        return ergebnis;
    // Teams behind the removed one in list order move up by one: with 1, 2, 3 and the second
    // leaving, the third becomes 2. This must come before the removal, which invalidates the
    // iterators.
    for (auto it = position + 1; it != teams.end(); ++it)
        (*it)->SetTeamnr((*it)->Teamnr() - 1);
    if (aVoranmeldung)
        WartelisteTeamEntfernen(aTurnier, *aTeam, aReiter);

    // From here on the result owns the team, so aTeam can still be used below for the players, the
    // database action and the shared preliminaries.
    ergebnis.Team = Nimm(*disziplin, aTeam);
    ergebnis.Entfernt = true;
    const std::vector<TSpieler*> spieler = SpielerDesTeams(*aTeam);
    // Drops the link on the players' side; the count of disciplines checked at the end depends on
    // this having happened.
    for (TSpieler* s : spieler)
        s->RemoveTeam(slot, aTeam);
    Aktion(aTeam, AKTION_TEAM_ENTFERNEN);

    // The preliminaries the team was routed into share it; they never own it.
    if (aTurnier.MultiTableTurnier()) {
        // With several table types, the extra slots are searched for preliminaries of the same
        // kind and the same table type as the team.
        for (int s = ErsterZusatzSlot; s < AnzahlSlots; ++s) {
            TDisziplin* d = aTurnier.Disziplin(s);
            if (d && d != disziplin && d->Einzel() == aTeam->Einzel() && d->Tischtyp() == aTeam->Tischtyp())
                (void)Nimm(*d, aTeam);
        }
    } else if (disziplin->Einzel() && aTurnier.GemeinsameVorrundeEinzel()) {
        if (TDisziplin* ge = aTurnier.Disziplin(SlotGE); ge && ge != disziplin)
            (void)Nimm(*ge, aTeam);
    } else if (!disziplin->Einzel() && aTurnier.GemeinsameVorrundeDoppel()) {
        TDisziplin* gd = aTurnier.Disziplin(SlotGD);
        // The doubles preliminary is searched by team id rather than by pointer, so the entry
        // found there is the one taken out.
        if (TTeam* geteilt = gd && gd != disziplin ? gd->GetTeamByID(aTeam->TeamID()) : nullptr)
            (void)Nimm(*gd, geteilt);
    }

    // Only players left without a discipline leave the participant list; one who still plays
    // elsewhere stays. A callback given by the caller replaces the removal here and must do it
    // itself.
    for (TSpieler* s : spieler) {
        if (s->AnzahlDiszip() != 0)
            continue;
        ergebnis.OhneDisziplin.push_back(s);
        if (aAusTeilnehmerliste)
            aAusTeilnehmerliste(s);
        else
            EntferneAusTeilnehmerliste(aTurnier, s);
        Debug(QStringLiteral("Spieler ") + s->GetName(true, false, false, false, false)
              + QStringLiteral(" aus der Teilnehmerliste entfernt."));
    }
    return ergebnis;
}

// ---- Pre-registration files ------------------------------------------------------------------

bool VoranmeldungAngemeldet(const TTeam& aTeam)
{
    const int slot = aTeam.DisziplinID();
    const TSpieler* s1 = aTeam.Spieler1();
    const TSpieler* s2 = aTeam.Spieler2();
    if (!s1)
        return false;
    // A pair counts as registered only when both players are in the same team of this discipline:
    // with one in team 7 and the other in team 9 the answer is false. A doubles team with one
    // player is judged like a singles team, by its first player alone.
    if (!aTeam.Einzel() && s2) {
        const TTeam* t1 = s1->GetTeam(slot, false);
        const TTeam* t2 = s2->GetTeam(slot, false);
        return t1 && t2 && t1->TeamID() == t2->TeamID();
    }
    return s1->GetTeam(slot, false) != nullptr;
}

// Stricter than VoranmeldungAngemeldet: one player already entered in the discipline is enough,
// whoever the partner is.
bool SpielerBereitsGemeldet(const TTeam& aTeam)
{
    const std::vector<TSpieler*> spieler = SpielerDesTeams(aTeam);
    return std::any_of(spieler.begin(), spieler.end(), [&](const TSpieler* s) { return s->Disziplinen(aTeam.DisziplinID()); });
}

// With a common preliminary, a player may be entered in just one of the categories feeding it, so
// every category of the same kind is checked and not only the team's own. For the extra slots the
// first check alone decides.
bool VoranmeldungVerfuegbar(const TTurnier& aTurnier, const TTeam& aTeam)
{
    if (SpielerBereitsGemeldet(aTeam))
        return false;
    if (aTeam.DisziplinID() >= ErsterZusatzSlot)
        return true;
    bool belegt = false;
    const auto pruefe = [&](const TSpieler* aSpieler) {
        if (aSpieler)
            FuerGemeinsame(aTurnier, aTeam.Einzel(), [&](int s) { belegt = belegt || aSpieler->Disziplinen(s); });
    };
    if (aTeam.Einzel() && aTurnier.GemeinsameVorrundeEinzel()) {
        pruefe(aTeam.Spieler1());
    } else if (!aTeam.Einzel() && aTurnier.GemeinsameVorrundeDoppel()) {
        pruefe(aTeam.Spieler1());
        pruefe(aTeam.Spieler2());
    }
    return !belegt;
}

// Fails only when the XML root can't be read. A file without a Voranmeldungen node gives an empty
// list, and unusable teams are left out one by one. The caller owns the teams returned; neither
// the disciplines nor the players know them yet.
tl::expected<std::vector<std::unique_ptr<TTeam>>, QString>
LiesVoranmeldungsteams(const QByteArray& aInhalt, const TTurnier& aTurnier, const TSlots& aReiter)
{
    // The nodes used below are only handles into this document, so it has to outlive them.
    pugi::xml_document dokument;
    const auto wurzel = LeseXMLWurzel(dokument, aInhalt);
    if (!wurzel)
        return tl::make_unexpected(wurzel.error());
    std::vector<std::unique_ptr<TTeam>> liste;
    const pugi::xml_node voranmeldungen = wurzel->child("Voranmeldungen");
    // The players are the hub's; the teams stay outside every tournament until taken over.
    TLeseKontext kontext;
    kontext.Modus = TLeseModus::Voranmeldung;
    for (const pugi::xml_node& element : voranmeldungen.children()) {
        if (element.type() != pugi::node_element)
            continue;
        // A missing ID attribute reads as -1 and is skipped, as are slots out of range, without a
        // discipline in this tournament or not flagged in aReiter. The range check has to come
        // first, since the slot then serves as an index.
        const int slot = element.attribute("ID").as_int(-1);
        if (slot < 0 || slot >= AnzahlSlots || !aTurnier.Disziplin(slot) || !aReiter[static_cast<std::size_t>(slot)])
            continue;
        // What was recorded for one discipline's teams must not carry over into the next.
        kontext.TeamVorkommen.clear();
        for (const pugi::xml_node& t : element.child("Teams").children()) {
            if (t.type() != pugi::node_element)
                continue;
            auto daten = LeseTeamXML(t);
            // A team that can't be read costs only itself: it is logged and the rest of the file
            // is still read.
            if (!daten) {
                Warnung(QStringLiteral("Voranmeldung übersprungen: ") + daten.error());
                continue;
            }
            TGelesenesTeam gelesen = SetTeamFromXML(*daten, kontext, false);
            if (!gelesen.Besitz || gelesen.Besitz->TeamFreilos())
                continue;
            std::unique_ptr<TTeam> team = std::move(gelesen.Besitz);
            team->SetDisziplinID(slot);
            // Keeps the low 32 bits of the tournament id, as the team stores an int: 4294967301
            // becomes 5.
            team->SetTurnierID(static_cast<int>(static_cast<quint32>(aTurnier.ID() & 0xFFFFFFFF)));
            // Without an id left it keeps 0; taking it over is refused then.
            if (const int id = team->TeamID() == 0 ? TTeam::NewTeamID() : -1; id != -1)
                team->SetTeamID(id);
            if (!team->Spieler1() || VoranmeldungAngemeldet(*team))
                continue;
            liste.push_back(std::move(team));
        }
    }
    return liste;
}

// Links the teams already in the disciplines to their players; the team lists themselves stay as
// they are.
void VoranmeldungenEintragen(TTurnier& aTurnier)
{
    for (int slot = 0; slot < AnzahlSlots; ++slot) {
        const TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (!disziplin)
            continue;
        // A preliminary fed by the categories holds their teams; each is entered where it
        // belongs.
        for (TTeam* team : disziplin->Teams())
            if (team && !team->TeamFreilos() && team->DisziplinID() == slot)
                for (TSpieler* s : SpielerDesTeams(*team))
                    s->AddTeam(team, disziplin, false);
    }
}

// Takes ownership in any case: when it returns null, the team passed in is destroyed. On success
// the discipline owns it and the plain pointer returned refers to that object.
TTeam* TeamAnmeldenVoranmeldung(TTurnier& aTurnier, std::unique_ptr<TTeam> aTeam, bool aBezahlt, const QDateTime& aJetzt)
{
    if (!aTeam)
        return nullptr;
    TDisziplin* disziplin = aTurnier.Disziplin(aTeam->DisziplinID());
    // Checked before the team is touched, because a fresh team id is drawn below.
    if (!disziplin || !TTeam::NeueIDsFrei(1))
        return nullptr;
    // Needed because aTeam is empty once the discipline has taken the team over.
    TTeam* team = aTeam.get();
    team->SetAngemeldet(true);
    team->SetVorangemeldet(false);
    // The id the team had as a pre-registration is replaced, so pointers may be kept across this
    // call but not the id.
    team->SetTeamID(TTeam::NewTeamID());
    team->SetBezahlt(aBezahlt);
    team->SetTeamnr(NeueTeamnummer(*disziplin));
    // A registration time read from the file is kept; the current time only fills a missing one.
    if (!team->Zeitpunkt_Anmeldung().isValid())
        team->SetZeitpunkt_Anmeldung(aJetzt);
    Debug(QStringLiteral("Team ") + Name(*team) + QStringLiteral(": TeamNr ") + QString::number(team->Teamnr())
          + QStringLiteral(" zugewiesen."));
    for (TSpieler* s : SpielerDesTeams(*team))
        s->AddTeam(team, disziplin, false);
    disziplin->AddTeam(std::move(aTeam));
    disziplin->Platzierungen().push_back(team);
    Aktion(team, AKTION_TEAM_ANMELDEN);
    (void)TeamInVorrunde(aTurnier, *disziplin, team, disziplin->ID(), false);
    return team;
}

// ---- Exchange of a team player ---------------------------------------------------------------

TTauschErgebnis ErsetzeTeamSpieler(TTurnier& aTurnier, TTeam& aTeam, int aTeamSpieler, TSpieler* aNeu)
{
    TTauschErgebnis ergebnis;
    const int slot = aTeam.DisziplinID();
    const TDisziplin* disziplin = aTurnier.Disziplin(slot);
    // Team-competition teams are refused, since their players are a member list and not a first
    // and second player; MitgliedAufnehmen and MitgliedEntfernen change those.
    if (!aNeu || !disziplin || aTeam.Mannschaft() || (aTeamSpieler != 1 && aTeamSpieler != 2))
        return ergebnis;
    TSpieler* frueherer = aTeamSpieler == 1 ? aTeam.Spieler1() : aTeam.Spieler2();
    // Putting in the same player again, or one already entered in this discipline, would give that
    // player two entries, so nothing is changed.
    if (aNeu == frueherer || aNeu->Disziplinen(slot)) {
        ergebnis.Status = TTauschStatus::BereitsGemeldet;
        Warnung(QStringLiteral("Spieler ") + aNeu->GetName(true, false, false, false, false)
                + QStringLiteral(" ist bereits für die Disziplin gemeldet und ersetzt niemanden."));
        return ergebnis;
    }
    if (aTeamSpieler == 1)
        aTeam.SetSpieler1(aNeu);
    else
        aTeam.SetSpieler2(aNeu);
    aNeu->AddTeam(&aTeam, disziplin, false);
    if (frueherer) {
        frueherer->RemoveTeam(slot, &aTeam);
        // Read after the removal, so it tells whether this was the player's last discipline. The
        // participant list is not touched here; that is left to the caller.
        ergebnis.FruehererOhneDisziplin = frueherer->AnzahlDiszip() == 0;
    }
    ergebnis.Frueherer = frueherer;
    ergebnis.Status = TTauschStatus::Getauscht;

    const TDaten* daten = Daten();
    // The update is posted to the database worker only when the program runs with a database and a
    // bus exists; the exchange in memory counts either way.
    if (daten && daten->MitDatenbank()) {
        if (IWorkerBus* bus = WorkerBus())
            bus->Post(QString(WorkerTaskDatenbank), NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(&aTeam, AKTION_TEAM_AKTUALISIEREN)));
    }
    return ergebnis;
}

// ---- Team competition ------------------------------------------------------------------------

int MannschaftswettbewerbSlot(const TTurnier& aTurnier)
{
    // The lowest slot wins if several disciplines are team competitions; -1 means there is none.
    for (int s = 0; s < AnzahlSlots; ++s)
        if (const TDisziplin* d = aTurnier.Disziplin(s); d && d->TeamWettbewerb())
            return s;
    return -1;
}

// Splits at the first comma and trims both parts: "Muster, Max" gives "Muster" and "Max", while
// "Muster" alone leaves the second part empty.
TNamensPraefix MannschaftsSuche(const QString& aText)
{
    const QString text = aText.trimmed();
    const qsizetype komma = text.indexOf(QLatin1Char(','));
    if (komma < 0)
        return {text, QString()};
    return {text.left(komma).trimmed(), text.mid(komma + 1).trimmed()};
}

// Null when no team id is free, so the caller has to check. The team belongs to no discipline
// until MannschaftAnmelden takes it.
std::unique_ptr<TTeam> NeueMannschaft(int aSlot)
{
    if (!TTeam::NeueIDsFreiSonstMelden(1))
        return nullptr;
    auto team = std::make_unique<TTeam>(-1, aSlot);
    team->SetMannschaft(true);
    return team;
}

// With aBearbeiten the team is already registered and the player is linked to it at once. For a
// new team the link waits, as MannschaftAnmelden links all members together.
TMitgliedStatus MitgliedAufnehmen(const TTurnier& aTurnier, TTeam& aMannschaft, TSpieler* aSpieler, bool aBearbeiten)
{
    const int slot = aMannschaft.DisziplinID();
    const TDisziplin* wettbewerb = aTurnier.Disziplin(slot);
    if (!aSpieler || !wettbewerb)
        return TMitgliedStatus::KeinWettbewerb;
    std::vector<TSpieler*> mitglieder = aMannschaft.TeamMitglieder();
    // Tested before the discipline check: a member of a registered team is also entered in the
    // slot and would otherwise be reported as registered elsewhere.
    if (std::find(mitglieder.begin(), mitglieder.end(), aSpieler) != mitglieder.end())
        return TMitgliedStatus::BereitsMitglied;
    if (aSpieler->Disziplinen(slot))
        return TMitgliedStatus::BereitsGemeldet;
    if (static_cast<int>(mitglieder.size()) >= MaxMannschaftsMitglieder)
        return TMitgliedStatus::Voll;
    if (aBearbeiten)
        aSpieler->AddTeam(&aMannschaft, wettbewerb, false);
    mitglieder.push_back(aSpieler);
    // The first player always mirrors the first member. It has to be set before the list is moved
    // away on the next line.
    aMannschaft.SetSpieler1(mitglieder.front());
    aMannschaft.SetTeamMitglieder(std::move(mitglieder));
    return TMitgliedStatus::Aufgenommen;
}

// An index out of range changes nothing. The counterpart of MitgliedAufnehmen, for registered and
// for new teams.
void MitgliedEntfernen(TTeam& aMannschaft, int aIndex)
{
    std::vector<TSpieler*> mitglieder = aMannschaft.TeamMitglieder();
    if (aIndex < 0 || aIndex >= static_cast<int>(mitglieder.size()))
        return;
    TSpieler* spieler = mitglieder[static_cast<std::size_t>(aIndex)];
    const int slot = aMannschaft.DisziplinID();
    // Members of a team not yet registered have no link to undo.
    if (spieler->GetTeam(slot, false))
        spieler->RemoveTeam(slot, &aMannschaft);
    mitglieder.erase(mitglieder.begin() + aIndex);
    // If the first member left, the next one becomes the first player; an emptied team has none.
    aMannschaft.SetSpieler1(mitglieder.empty() ? nullptr : mitglieder.front());
    aMannschaft.SetTeamMitglieder(std::move(mitglieder));
}

// A name of blanks only counts as missing. MannschaftAnmelden itself checks just the members, so
// the name has to be checked through this beforehand.
bool MannschaftVollstaendig(const TTeam& aMannschaft)
{
    return !aMannschaft.Mannschaftsname().trimmed().isEmpty() && !aMannschaft.TeamMitglieder().empty();
}

// Consumes the team: it ends up in the discipline, or in Nachgemeldet for a late registration.
// Without members or without a discipline in its slot it is destroyed and the result stays empty.
TMannschaftsErgebnis MannschaftAnmelden(TTurnier& aTurnier, std::unique_ptr<TTeam> aMannschaft, const TAnmeldeModus& aModus,
                                        const QDateTime& aJetzt)
{
    TMannschaftsErgebnis ergebnis;
    if (!aMannschaft || aMannschaft->TeamMitglieder().empty())
        return ergebnis;
    const int slot = aMannschaft->DisziplinID();
    TDisziplin* wettbewerb = aTurnier.Disziplin(slot);
    if (!wettbewerb)
        return ergebnis;
    TTeam* team = aMannschaft.get();
    team->SetSpieler1(team->TeamMitglieder().front());
    team->SetEinzel(true);
    team->SetKategorie(9);
    team->SetVorangemeldet(aModus.Voranmeldung);
    team->SetAngemeldet(true);
    team->SetBezahlt(true);
    team->SetTischtyp(0);
    team->SetTeamnr(NeueTeamnummer(*wettbewerb));
    team->SetZeitpunkt_Anmeldung(aJetzt);
    Debug(QStringLiteral("Team ") + Name(*team) + QStringLiteral(" mit TeamNr ") + QString::number(team->Teamnr())
          + QStringLiteral(" erzeugt."));
    for (TSpieler* s : team->TeamMitglieder())
        s->AddTeam(team, wettbewerb, false);
    // A late registration is numbered and linked to its players but enters neither the team list
    // nor the placings; the caller receives the object and has to place it.
    if (aModus.Nachmeldung) {
        ergebnis.Nachgemeldet = std::move(aMannschaft);
        return ergebnis;
    }
    wettbewerb->AddTeam(std::move(aMannschaft));
    wettbewerb->Platzierungen().push_back(team);
    ergebnis.Team = team;
    if (aModus.Voranmeldung) {
        team->SetVoranmeldungNr(aTurnier.GetVoranmeldungsnummer(slot));
        const int grenze = wettbewerb->MaxTeilnehmer();
        // A limit of -1 means unlimited, and the number equal to the limit still has a place. With
        // a limit of 16, number 18 and 18 pre-registrations, the team is on the waiting list,
        // which holds 2.
        ergebnis.Warteliste = grenze != -1 && team->VoranmeldungNr() > grenze;
        if (ergebnis.Warteliste)
            ergebnis.WartelisteAnzahl = std::max(0, aTurnier.GetAnzahlVoranmeldungen(slot) - grenze);
    }
    return ergebnis;
}

// ---- Team grids ------------------------------------------------------------------------------

std::vector<TTeamSpalte> TeamGridSpalten(int aSlot, bool aVoranmeldung, bool aMultitable)
{
    using S = TTeamSpalte;
    // TeamGridBreiten assigns widths by position and tells the layouts apart by their number of
    // columns, so a column added or moved here needs the same change there.
    std::vector<TTeamSpalte> spalten;
    if (aVoranmeldung || aSlot < 0) {
        spalten = {S::Teamnr, S::Team, S::Startgeld, S::Anmeldezeit, S::Bezahlt};
        if (aMultitable)
            spalten.push_back(S::Tischtyp);
        return spalten;
    }
    spalten = {S::Teamnr, S::Team, S::Startgeld, S::Angemeldet, S::Bezahlt};
    if (aSlot != SlotDY) {
        spalten.push_back(S::Gesetzt);
        if (aMultitable)
            spalten.push_back(S::Tischtyp);
    }
    return spalten;
}

std::vector<int> TeamGridBreiten(const std::vector<TTeamSpalte>& aSpalten, int aBreite)
{
    const bool voranmeldung = std::find(aSpalten.begin(), aSpalten.end(), TTeamSpalte::Anmeldezeit) != aSpalten.end();
    // The team name column takes what the fixed columns leave, but never less than 0. With seven
    // columns and a width of 800 it gets 460; the others add up to 335, which leaves 5 spare.
    const auto rest = [aBreite](int aAbzug) { return std::max(0, aBreite - aAbzug); };
    switch (aSpalten.size()) {
    case 7:
        return {60, rest(340), 60, 45, 45, 50, 75};
    case 6:
        // Both layouts can have six columns, so the count alone is not enough and the registration
        // time column decides.
        return voranmeldung ? std::vector<int>{60, rest(289), 60, 90, 45, 75} : std::vector<int>{60, rest(264), 60, 45, 45, 50};
    case 5:
        return voranmeldung ? std::vector<int>{60, rest(259), 60, 90, 45} : std::vector<int>{60, rest(214), 60, 45, 45};
    default:
        return std::vector<int>(aSpalten.size(), 60);
    }
}

// Flips the flag in memory only; true tells the caller that the team changed and may need storing.
// Columns without a flag return false.
bool FlagUmschalten(TTeam& aTeam, TTeamSpalte aSpalte)
{
    switch (aSpalte) {
    case TTeamSpalte::Angemeldet:
        aTeam.SetAngemeldet(!aTeam.Angemeldet());
        return true;
    case TTeamSpalte::Bezahlt:
        aTeam.SetBezahlt(!aTeam.Bezahlt());
        return true;
    case TTeamSpalte::Gesetzt:
        aTeam.SetGesetzt(!aTeam.Gesetzt());
        return true;
    default:
        return false;
    }
}

// ---- Registration-list import ----------------------------------------------------------------

QString DisziplinKuerzel(int aSlot)
{
    // Slots outside the fixed disciplines, negative ones included, give an empty string instead of
    // an index out of range.
    return aSlot >= 0 && aSlot <= SlotDY ? FesteDisziplinCodes().at(aSlot) : QString();
}

// Enters the rows one by one, so a refused row doesn't stop those after it. Teams already entered
// stay even when Fehler is set, so the caller should look at both.
TImportErgebnis ImportiereTeamliste(TTurnier& aTurnier, const TDaten& aDaten, const TMeldungsdatei& aDatei, int aSlot,
                                    bool aDoppel, bool aBezahlt, const TAnmeldeModus& aModus, const QDateTime& aJetzt)
{
    TImportErgebnis ergebnis;
    const TDisziplin* disziplin = aTurnier.Disziplin(aSlot);
    if (!disziplin) {
        ergebnis.Fehler = QStringLiteral("Das Turnier hat keine Disziplin %1; es wurde nichts importiert.").arg(DisziplinKuerzel(aSlot));
        return ergebnis;
    }
    for (const TMeldungszeile& zeile : aDatei.Zeilen) {
        TSpieler* s1 = aDaten.GetSpielerBySpielerNr(zeile.Nummer1.toLower());
        TSpieler* s2 = aDoppel && s1 ? aDaten.GetSpielerBySpielerNr(zeile.Nummer2.toLower()) : nullptr;
        // A doubles row needs two different known players; the same number given twice counts as a
        // missing partner. This is tested first below, so s1 is never null when its disciplines
        // are asked for.
        const bool fehlt = !s1 || (aDoppel && (!s2 || s2 == s1));
        if (fehlt || s1->Disziplinen(aSlot) || (s2 && s2->Disziplinen(aSlot))) {
            ++ergebnis.Uebersprungen;
            continue;
        }
        TAnmeldeAuftrag auftrag;
        auftrag.Tag = aSlot;
        auftrag.SpielerSlot = 1;
        auftrag.Spieler1 = s1;
        auftrag.Spieler2 = s2;
        auftrag.Bezahlt = aBezahlt;
        auftrag.Modus = aModus;
        // Changes only this entry's copy of the mode: imported rows are never entered as late
        // registrations, whatever the caller's mode says.
        auftrag.Modus.Nachmeldung = false;
        auftrag.Paar = aDoppel;
        TAnmeldeErgebnis eintrag = TeamAnmelden(aTurnier, auftrag, aJetzt);
        if (eintrag.Team)
            ergebnis.Teams.push_back(std::move(eintrag));
    }
    // A reading error in the file doesn't discard the rows that were read; they have been handled
    // above, and the message names the line where reading ended.
    if (aDatei.Fehler)
        ergebnis.Fehler = QStringLiteral("Import in Zeile %1 abgebrochen: %2").arg(aDatei.Fehler->Zeile).arg(aDatei.Fehler->Text);
    return ergebnis;
}

} // namespace anmeldung
