// The round readers, step 2: the checked records become rounds, brackets and matches of a
// discipline with every reference resolved, and are installed; then the public readers that
// run both steps.

#include "engines/xmlrunden.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engines/tdisziplin.h"
#include "engines/tdoubleko.h"
#include "engines/tgruppenspiele.h"
#include "engines/tkorunde.h"
#include "engines/tmonsterdypvorrunde.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller_intern.h"
#include "engines/tvorrunde.h"
#include "engines/xmlrunden_daten.h"
#include "model/idstext.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxfunktionsspur.h"

using namespace xmlrunden;

namespace {

// Module name passed to the function traces and to the error log entry of Abgelehnt.
const QString kModulXmlrundenAufbau = QStringLiteral("XMLFunktionen");

// Builds the checked records into objects of one discipline and resolves their references.
class TAufbau
{
public:
    // Both look-ups are filled here from what the discipline holds at this moment, so its teams
    // must be registered before the object is made. FTeams is not extended later; FMDYPTeams grows
    // as LeseMDYPTeam reads further drawn teams. emplace keeps the first entry of an id, so a team
    // of a bracket does not displace one already taken from a round.
    TAufbau(TDisziplin& aDisziplin, TLeseKontext& aKontext) : FDisziplin(aDisziplin), FKontext(aKontext)
    {
        // The discipline's look-up: the first registered team of an id, else the bye team.
        for (TTeam* team : aDisziplin.Teams())
            FTeams.emplace(team->TeamID(), team);
        // Drawn teams that exist already (a bracket read alone).
        for (const auto& [nummer, runde] : aDisziplin.Vorrunden()) {
            // The cast yields nullptr for a round of another system, which has no drawn teams to
            // offer.
            if (const auto* mdyp = dynamic_cast<const TMonsterDYPVorrunde*>(runde.get())) {
                for (TTeam* team : mdyp->MDYPTeams())
                    FMDYPTeams.emplace(team->TeamID(), team);
            }
        }
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
            if (const TKORunde* ko = aDisziplin.KORunde(id)) {
                for (TTeam* team : ko->Teams()) {
                    // A bracket's participant list is indexed by seed and holds nullptr where a
                    // seed has no team.
                    if (team)
                        FMDYPTeams.emplace(team->TeamID(), team);
                }
            }
        }
    }

    std::unique_ptr<TVorrunde> SetVorrundeFromXML(const TVorrundeDaten& aDaten);
    std::unique_ptr<TKORunde> SetKORundeFromXML(const TKORundeDaten& aDaten);
    // Enters the finished matches met since the last call into their teams' lists, in the
    // order they finished.
    void TrageBeendeteEin();
    // The id counters as they stood before the read, raised past every id read.
    void ErhoeheZaehler() const
    {
        ::ZaehlerNachLesen(IDCounter_Spiele(), FSpieleVorher, FMaxSpielID + 1);
        ::ZaehlerNachLesen(IDCounter_Vorrunden(), FRundenVorher, FMaxRundenID + 1);
    }

private:
    // Builds one match and enters it with its table, its teams and the table history. The result
    // belongs to no round yet: the caller must hand it to a round or bracket at once, because
    // tables and teams already point to it.
    std::unique_ptr<TSpiel> SetSpielFromXML(const TSpielDaten& aDaten);
    TTeam* Team(int aTeamID) const;
    TTeam* Freilos();
    TTeam* TeamAusVerweis(int aVerweis, int aSpielTyp);
    // A drawn team read through the team reader; nullptr when the reader kept it elsewhere.
    std::unique_ptr<TTeam> LeseMDYPTeam(const TTeamXML& aDaten);

    // A finished match for the teams' lists (a bye settled by the draw never enters them).
    void BeendetesSpielVormerken(TSpiel* aSpiel);
    // The labels of a match. The matches of a round share them: each text is built for the
    // first match of its kind and round and handed on (copies share one text).
    void SetzeSpieltexte(TSpiel& aSpiel, int aSpielTyp, int aRunde);
    void SetzeKOSpieltexte(TSpiel& aSpiel, const TKORunde& aKO);

    // Both references are held for the whole build, so discipline and context must outlive this
    // object.
    TDisziplin& FDisziplin;
    TLeseKontext& FKontext;
    // Registered teams by id. The pointers do not own; the discipline does.
    std::unordered_map<int, TTeam*> FTeams;
    // Drawn pairs by id, kept apart from FTeams: the type of the match decides in which of the two
    // maps its team ids are looked up.
    std::unordered_map<int, TTeam*> FMDYPTeams;
    // Finished matches waiting for TrageBeendeteEin. The matches belong to their rounds and
    // brackets, which must still exist when the list is worked off.
    std::vector<TSpiel*> FBeendete;
    // Highest match id met so far. With no match read it stays -1, and ErhoeheZaehler then passes
    // on 0 as the next id.
    int FMaxSpielID = -1;
    int FMaxRundenID = -1;
    // Taken when the object is constructed, so a TAufbau has to exist before the first match or
    // round of the document is created.
    const int FSpieleVorher = IDCounter_Spiele().load();
    const int FRundenVorher = IDCounter_Vorrunden().load();
    // The labels last built, with what they were built for (type, knock-out id, round, final).
    struct TSpieltexte {
        // False until the first text is built, which makes the first comparison fail and forces a
        // build.
        bool Gesetzt = false;
        int Typ = 0;
        // Told apart only in FTexte; the entry in FKOTexte leaves it at 0.
        int KORundenID = 0;
        int Runde = 0;
        bool Finale = false;
        QString DisziplinBez;
        QString RundenBez;
        QString Bezeichnung;
    };
    // Two separate stores, because a knock-out match passes through both label methods in turn;
    // with a single one each call would push out the text the other had just built.
    TSpieltexte FTexte;
    TSpieltexte FKOTexte;
};

// Finds a registered team. The discipline's bye team is tried only after the map, so a registered
// team with the same id wins. An id that fits neither gives nullptr, which callers have to expect.
TTeam* TAufbau::Team(int aTeamID) const
{
    const auto it = FTeams.find(aTeamID);
    if (it != FTeams.end())
        return it->second;
    TTeam* freilos = FDisziplin.TeamFreilos();
    return freilos && freilos->TeamID() == aTeamID ? freilos : nullptr;
}

// Returns the discipline's bye team and creates it on first need, so that a match can name the bye
// even if no bye team was read. The new one gets id -1 and belongs to the discipline; further
// calls return the same object.
TTeam* TAufbau::Freilos()
{
    if (!FDisziplin.TeamFreilos()) {
        auto freilos = std::make_unique<TTeam>();
        freilos->SetTeamID(-1);
        freilos->SetDisziplinID(FDisziplin.ID());
        freilos->SetTeamFreilos(true);
        FDisziplin.SetTeamFreilos(std::move(freilos));
    }
    return FDisziplin.TeamFreilos();
}

// Turns the team reference of a match into an object. The two special values are handled first;
// any other value is a team id whose meaning depends on the match type. In a Monster-DYP
// discipline the reference 7 of a knock-out match means drawn pair 7, in any other discipline
// registered team 7.
TTeam* TAufbau::TeamAusVerweis(int aVerweis, int aSpielTyp)
{
    if (aVerweis == VerweisKeinTeam)
        return nullptr;
    if (aVerweis == VerweisFreilos)
        return Freilos();
    // Brackets of a Monster-DYP discipline are played by drawn pairs too, so their matches are
    // resolved like those of its preliminary rounds.
    const bool mdyp = aSpielTyp == TSpiel::TypMonsterDYP || (aSpielTyp == TSpiel::TypKO && FDisziplin.MonsterDYP());
    if (mdyp) {
        const auto it = FMDYPTeams.find(aVerweis);
        // An id without a drawn pair leaves that side of the match empty.
        return it != FMDYPTeams.end() ? it->second : nullptr;
    }
    return Team(aVerweis);
}

std::unique_ptr<TTeam> TAufbau::LeseMDYPTeam(const TTeamXML& aDaten)
{
    // Read without a tournament: a drawn team belongs to its round or bracket, never to a
    // discipline's registrations (its players are participants already).
    TLeseKontext kontext;
    // Only the mode is taken over from the caller's context; whatever else the team reader notes
    // goes into the local context and ends with this call.
    kontext.Modus = FKontext.Modus;
    TGelesenesTeam gelesen = SetTeamFromXML(aDaten, kontext, true);
    // The pair is entered before ownership moves on. Moving the unique_ptr does not move the team
    // itself, so the pointer in the map stays valid.
    if (gelesen.Besitz)
        FMDYPTeams.emplace(gelesen.Besitz->TeamID(), gelesen.Besitz.get());
    return std::move(gelesen.Besitz);
}

// True if at least one side is the bye team; a side without a team does not count as a bye.
bool IstFreilosSpiel(const TSpiel& aSpiel)
{
    return (aSpiel.Team1() && aSpiel.Team1()->TeamFreilos()) || (aSpiel.Team2() && aSpiel.Team2()->TeamFreilos());
}

// The moment a match finished, for ordering; one without a stop time counts as earliest.
qint64 Endzeit(const TSpiel& aSpiel)
{
    // Smaller than any real time stamp, so such a match sorts to the front.
    return aSpiel.Stopzeit().isValid() ? aSpiel.Stopzeit().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Collects a finished match for the next TrageBeendeteEin. A bye match is left out only if it was
// never started; one that carries the started flag is kept like any other.
void TAufbau::BeendetesSpielVormerken(TSpiel* aSpiel)
{
    // Play enters a match when it finishes; a bye the draw settled was never played.
    if (!aSpiel->Gestartet() && IstFreilosSpiel(*aSpiel))
        return;
    FBeendete.push_back(aSpiel);
}

// The teams keep their finished matches (sets and goals of the standings are counted from
// them) in the order play finished them: by stop time, and within the same moment in the
// order the lists give.
void TAufbau::TrageBeendeteEin()
{
    // The time is computed once per match and stored beside it, so that the sort compares plain
    // numbers.
    std::vector<std::pair<qint64, TSpiel*>> folge;
    folge.reserve(FBeendete.size());
    for (TSpiel* spiel : FBeendete)
        folge.emplace_back(Endzeit(*spiel), spiel);
    // The sort must be stable to keep the list order among equal times. Stop times 10:05, 10:01
    // and none end up as none, 10:01, 10:05.
    std::stable_sort(folge.begin(), folge.end(),
                     [](const auto& aLinks, const auto& aRechts) { return aLinks.first < aRechts.first; });
    for (const auto& [zeit, spiel] : folge) {
        // Each side gets its own entry with the round number; an empty side is skipped.
        for (TTeam* team : {spiel->Team1(), spiel->Team2()}) {
            if (team)
                team->BeendeteSpiele().push_back({spiel->Rundennummer(), spiel});
        }
    }
    // Emptied because the method runs several times during one read; otherwise the matches of the
    // first batch would be entered again with the next.
    FBeendete.clear();
}

// The player's own entry in the DY slot, as opposed to the pair drawn for a single round. A
// missing player or a player without such an entry gives nullptr, so each use has to test for it.
TTeam* SpielerTeam(const TSpieler* aSpieler)
{
    return aSpieler ? aSpieler->GetTeam(TDisziplin::SlotDY, false) : nullptr;
}

// Works in a fixed order: plain values and teams, then table and times, then the links between the
// teams, and the labels last. It changes tables, teams and the table history directly and cannot
// take that back, so it may run only on records that have passed the checks.
std::unique_ptr<TSpiel> TAufbau::SetSpielFromXML(const TSpielDaten& aDaten)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrundenAufbau, QStringLiteral("SetSpielFromXML"));
    auto neu = std::make_unique<TSpiel>();
    TSpiel* spiel = neu.get();
    spiel->SetSpielID(aDaten.SpielID);
    FMaxSpielID = std::max(FMaxSpielID, aDaten.SpielID);
    spiel->SetFrame(FDisziplin.Frame());
    spiel->SetSpielTyp(aDaten.SpielTyp);
    // The match type goes along because it decides whether the number names a registered team or a
    // drawn pair.
    TTeam* team1 = TeamAusVerweis(aDaten.Team1, aDaten.SpielTyp);
    TTeam* team2 = TeamAusVerweis(aDaten.Team2, aDaten.SpielTyp);
    spiel->SetTeam1(team1);
    spiel->SetTeam2(team2);
    spiel->SetSpielnummer(aDaten.Spielnummer);
    spiel->SetRundennummer(aDaten.Rundennummer);
    spiel->SetRundeKozoom(aDaten.RundeKozoom);
    spiel->SetGestartet(aDaten.Gestartet);
    spiel->SetAufgerufen(aDaten.Aufgerufen);
    spiel->SetBeendet(aDaten.Beendet);
    spiel->SetGewinner(aDaten.Gewinner);
    if (aDaten.Saetze)
        spiel->SetSaetze(*aDaten.Saetze);

    TDaten* daten = Daten();
    // -1 stands for no table. Without a data object, or if the table is unknown, the match is
    // built without one.
    TTisch* tisch = (aDaten.Tisch != -1 && daten) ? daten->GetTischByID(aDaten.Tisch) : nullptr;
    if (tisch) {
        // The table is taken as by the match's start: it belongs to the match's discipline.
        spiel->SetTisch(tisch);
        tisch->SetBelegt(true);
        tisch->SetSpiel(spiel);
        tisch->SetDisziplinID(aDaten.DisziplinID);
    }
    spiel->SetGesperrt(aDaten.Gesperrt);
    spiel->SetStartzeit(aDaten.Startzeit);
    spiel->SetAufrufzeit(aDaten.Aufrufzeit);
    spiel->SetStopzeit(aDaten.Stopzeit);
    spiel->SetVorgezogen(aDaten.Vorgezogen);
    // The number is optional and independent of the table object: a match that has given its table
    // back can still say where it was played.
    if (aDaten.TischNummer) {
        spiel->SetTischNummer(*aDaten.TischNummer);
        const bool freilos = (team1 && team1->TeamFreilos()) || (team2 && team2->TeamFreilos());
        // The table history takes only finished matches that no longer hold a table, with two real
        // teams and a positive number. A finished match with number 4 and two teams goes into the
        // history of table 4; the same match against the bye team does not.
        if (!tisch && aDaten.Beendet && team1 && team2 && !freilos && *aDaten.TischNummer > 0 && daten)
            daten->AddSpielTischHistorie(*aDaten.TischNummer, spiel);
    }
    spiel->SetSpielGewinnerID(aDaten.SpielGewinner);
    spiel->SetSpielVerliererID(aDaten.SpielVerlierer);
    spiel->SetDisziplinID(aDaten.DisziplinID);
    // Has to be set before SetzeSpieltexte below, which reads it from the match to choose the
    // label of the bracket.
    if (aDaten.KORundenID)
        spiel->SetKORundenID(*aDaten.KORundenID);
    spiel->SetFinale(aDaten.Finale);
    spiel->SetNichtAendern(aDaten.NichtAendern);
    if (aDaten.HatWiederaufruf) {
        spiel->SetWiederaufruf(aDaten.Wiederaufruf);
        spiel->SetWiederaufrufTeamNr(aDaten.WiederaufrufTeamNr);
        spiel->SetWiederaufrufBeendet(aDaten.WiederaufrufBeendet);
        // The match counts recalls from 1, the record's array from 0: recall 1 takes element 0.
        for (int nr = 1; nr <= TSpiel::MaxWiederaufrufe; ++nr)
            spiel->SetWiederaufrufZeitpunkt(nr, aDaten.WiederaufrufZeitpunkte[static_cast<std::size_t>(nr - 1)]);
        spiel->SetWiederaufrufAnzahl(aDaten.WiederaufrufAnzahl);
        spiel->SetWiederaufrufBeendetZeitpunkt(aDaten.WiederaufrufBeendetZeitpunkt);
    }

    // The current match and opponent as play leaves them: a match becomes its teams' current
    // one when it starts; a Swiss or Monster-DYP pairing names the opponents from the draw on
    // (never the bye team). A finished preliminary match has left both behind; a finished
    // knock-out match stays current (set with its bracket, in finishing order).
    if (!aDaten.Beendet) {
        // A match that is merely called or still open does not become current.
        if (aDaten.Gestartet) {
            for (TTeam* team : {team1, team2}) {
                if (team)
                    team->SetAktSpiel(spiel);
            }
        }
        const bool paarung = aDaten.SpielTyp == TSpiel::TypVorrunde || aDaten.SpielTyp == TSpiel::TypMonsterDYP;
        if (paarung && team1 && team2 && !team1->TeamFreilos() && !team2->TeamFreilos()) {
            team1->SetAktGegner(team2);
            team2->SetAktGegner(team1);
        }
    }

    const int runde = aDaten.Rundennummer;
    // Each team notes the other under the round number, whether or not the match is finished. With
    // one side empty there is nothing to note.
    if ((aDaten.SpielTyp == TSpiel::TypVorrunde || aDaten.SpielTyp == TSpiel::TypGruppe) && team1 && team2) {
        team1->AddGegner(runde, team2);
        team2->AddGegner(runde, team1);
    } else if (aDaten.SpielTyp == TSpiel::TypMonsterDYP && team1 && team2) {
        // The players' own entries carry partners, opponents and games. The game count is not
        // raised here: the entries' "Spiele" were read with the teams and already count it.
        const std::array<TTeam*, 2> paare = {team1, team2};
        // Indices 0 and 1 are the players of the first pair, 2 and 3 those of the second. The
        // index arithmetic below relies on this layout.
        const std::array<TTeam*, 4> eigene = {SpielerTeam(team1->Spieler1()), SpielerTeam(team1->Spieler2()),
                                              SpielerTeam(team2->Spieler1()), SpielerTeam(team2->Spieler2())};
        team1->AddGegner(runde, team2);
        for (std::size_t i = 0; i < 4; ++i) {
            TTeam* eigenes = eigene[i];
            if (i == 2)
                team2->AddGegner(runde, team1);
            // A player without an own entry gets no record, but the other three still get theirs.
            if (!eigenes)
                continue;
            // Flipping the lowest bit gives the other player of the same pair: 0 and 1 swap, as do
            // 2 and 3.
            const std::size_t partner = i ^ 1u;
            // Index of the first of the two opponents, who stand side by side. For i = 2 the
            // partner is 3, the opponents are 0 and 1, and the opposing pair is paare[0].
            const std::size_t gegner = i < 2 ? 2 : 0;
            eigenes->AddGegner(runde, paare[i < 2 ? 1 : 0]);
            if (eigene[partner])
                eigenes->MDYPMitspieler().push_back(eigene[partner]);
            for (std::size_t g = gegner; g < gegner + 2; ++g) {
                if (eigene[g])
                    eigenes->MDYPGegenspieler().push_back(eigene[g]);
            }
            // Partner and opponents may be nullptr here if a player has no own entry.
            eigenes->AddMDYPSpiel(runde, eigene[partner], eigene[gegner], eigene[gegner + 1]);
        }
        int ergebnis1 = 0;
        int ergebnis2 = 0;
        // Translates the winner into one result for each pair; both players of a pair then receive
        // the same value.
        TSpiel::ErgebnisseAusGewinner(aDaten.Gewinner, ergebnis1, ergebnis2);
        if (ergebnis1 != TTeam::NichtGespielt) { // an unfinished match sets nothing
            for (std::size_t i = 0; i < 4; ++i) {
                if (!eigene[i])
                    continue;
                const int ergebnis = i < 2 ? ergebnis1 : ergebnis2;
                // Results are set after the loop above has created the round's opponent and game
                // entries for the players.
                eigene[i]->SetErgebnis(runde, ergebnis);
                eigene[i]->SetMDYPSpielErgebnis(runde, ergebnis);
            }
        }
    }

    // Comes last because it needs the knock-out id on the match. For a knock-out match it sets
    // only the discipline label; the bracket adds the rest through SetzeKOSpieltexte.
    SetzeSpieltexte(*spiel, aDaten.SpielTyp, runde);
    return neu;
}

// Remembers just the last texts built, which is enough because matches of one round usually follow
// each other: twelve matches of round 3 build their texts once and share them. A change of type,
// round or bracket rebuilds them, so mixed input is slower but still right.
void TAufbau::SetzeSpieltexte(TSpiel& aSpiel, int aSpielTyp, int aRunde)
{
    // For other types the id is fixed at 0, so that a knock-out id left on such a match does not
    // force a rebuild.
    const int koID = aSpielTyp == TSpiel::TypKO ? aSpiel.KORundenID() : 0;
    TSpieltexte& t = FTexte;
    if (!t.Gesetzt || t.Typ != aSpielTyp || t.KORundenID != koID || t.Runde != aRunde) {
        // Replaces the whole entry, so that no text of the previous kind survives in a field the
        // switch does not fill.
        t = TSpieltexte{true, aSpielTyp, koID, aRunde, false, QString(), QString(), QString()};
        switch (aSpielTyp) {
        case TSpiel::TypVorrunde:
            t.DisziplinBez = FDisziplin.Bezeichnung() + IdsText(QStringLiteral("IDS_28"));
            t.RundenBez = QString::number(aRunde);
            break;
        case TSpiel::TypGruppe:
            t.DisziplinBez = FDisziplin.Bezeichnung() + IdsText(QStringLiteral("IDS_34"));
            t.RundenBez = QString::number(aRunde);
            break;
        case TSpiel::TypKO: {
            static const char* const kZusatz[] = {"IDS_40", "IDS_70", "IDS_71"};
            // A bracket id outside 0 to 2 gets no suffix, which also keeps the array access in
            // range.
            const QString zusatz = koID >= 0 && koID <= 2 ? IdsText(QLatin1String(kZusatz[koID])) : QString();
            t.DisziplinBez = FDisziplin.Bezeichnung() + zusatz;
            break; // the round label follows with the bracket
        }
        case TSpiel::TypMonsterDYP:
            t.DisziplinBez = IdsText(QStringLiteral("IDS_36"));
            t.RundenBez = QString::number(aRunde);
            break;
        default:
            break;
        }
        // Knock-out matches are left out, because their round label is not known yet.
        if (aSpielTyp != TSpiel::TypKO)
            t.Bezeichnung = t.DisziplinBez + QLatin1Char(' ') + t.RundenBez;
    }
    switch (aSpielTyp) {
    case TSpiel::TypVorrunde:
    case TSpiel::TypGruppe:
    case TSpiel::TypMonsterDYP:
        aSpiel.SetDisziplinBez(t.DisziplinBez);
        aSpiel.SetRundenBez(t.RundenBez);
        break;
    case TSpiel::TypKO:
        aSpiel.SetDisziplinBez(t.DisziplinBez);
        break;
    default:
        break;
    }
    if (aSpielTyp != TSpiel::TypKO)
        aSpiel.SetBezeichnung(t.Bezeichnung);
}

// Completes the labels of a knock-out match. SetzeSpieltexte must have run for it, since the
// discipline label is read back from the match, and the bracket must already have its settings,
// since it supplies the name of the round.
void TAufbau::SetzeKOSpieltexte(TSpiel& aSpiel, const TKORunde& aKO)
{
    TSpieltexte& t = FKOTexte;
    // The final flag is part of the comparison because RundenBezeichnung depends on it: matches
    // with the same round number can carry different names.
    if (!t.Gesetzt || t.Runde != aSpiel.Rundennummer() || t.Finale != aSpiel.Finale()
        || t.DisziplinBez != aSpiel.DisziplinBez()) {
        t = TSpieltexte{true, TSpiel::TypKO, 0, aSpiel.Rundennummer(), aSpiel.Finale(), aSpiel.DisziplinBez(),
                        aKO.RundenBezeichnung(aSpiel.Rundennummer(), aSpiel.Finale()), QString()};
        t.Bezeichnung = t.DisziplinBez + QLatin1Char(' ') + t.RundenBez;
    }
    aSpiel.SetRundenBez(t.RundenBez);
    aSpiel.SetBezeichnung(t.Bezeichnung);
}

// Builds a round that is not yet part of the discipline; the caller installs it. The order inside
// matters: drawn teams before matches, matches before the lists that name them, and the registered
// teams before the number of rounds that is derived from them.
std::unique_ptr<TVorrunde> TAufbau::SetVorrundeFromXML(const TVorrundeDaten& aDaten)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrundenAufbau, QStringLiteral("SetVorrundeFromXML"));
    std::unique_ptr<TVorrunde> runde;
    TMonsterDYPVorrunde* mdyp = nullptr;
    TGruppenspiele* gruppen = nullptr;
    // The discipline's system, not the record, decides the class, so the settings must be in place
    // before any round is built.
    switch (FDisziplin.RundenSystem()) {
    case TDisziplin::SystemGruppen: {
        auto neu = std::make_unique<TGruppenspiele>();
        // The typed pointer is kept because ownership moves into the base class pointer, while the
        // special settings further down need the derived type.
        gruppen = neu.get();
        runde = std::move(neu);
        break;
    }
    case TDisziplin::SystemMonsterDYP: {
        auto neu = std::make_unique<TMonsterDYPVorrunde>();
        mdyp = neu.get();
        runde = std::move(neu);
        break;
    }
    default:
        // Any system other than the two above is built as a Swiss round.
        runde = std::make_unique<TSchweizerVorrunde>();
        break;
    }
    // The values read are set after Init, so they replace whatever Init has entered.
    runde->Init(aDaten.Rundennummer, aDaten.ErsteRunde, &FDisziplin);
    runde->SetRundenID(aDaten.RundenID);
    FMaxRundenID = std::max(FMaxRundenID, aDaten.RundenID);
    runde->SetGestartet(aDaten.Gestartet);
    runde->SetBeendet(aDaten.Beendet);
    runde->SetTeamsVollstaendig(aDaten.TeamsVollstaendig);
    // Must come before the matches: their team numbers are looked up among the drawn pairs, and a
    // pair not yet read would leave that side empty.
    if (mdyp) {
        for (const TTeamXML& team : aDaten.MDYPTeams) {
            if (std::unique_ptr<TTeam> gelesen = LeseMDYPTeam(team))
                mdyp->AddMDYPTeam(std::move(gelesen));
        }
    }

    // Finds the matches of this round by id, for the state lists that name them only by number.
    std::unordered_map<int, TSpiel*> spiele;
    spiele.reserve(aDaten.Spiele.size());
    for (const TSpielDaten& daten : aDaten.Spiele) {
        TSpiel* spiel = runde->AddSpielOhneListe(SetSpielFromXML(daten));
        spiele.emplace(spiel->SpielID(), spiel);
    }
    // Each list of the record is paired with the list of the round it fills; the order of the ids
    // is kept.
    const std::pair<const std::vector<int>*, TVorrunde::TSpielliste> listen[] = {
        {&aDaten.Listen.Beendet, TVorrunde::TSpielliste::Beendet},
        {&aDaten.Listen.Aktuell, TVorrunde::TSpielliste::Aktuell},
        {&aDaten.Listen.Offen, TVorrunde::TSpielliste::Offen}};
    for (const auto& [ids, liste] : listen) {
        std::vector<TSpiel*>& ziel = runde->Spielliste(liste);
        // at throws for an id that is not a match of this round, so the lists must have been
        // checked beforehand.
        for (const int id : *ids)
            ziel.push_back(spiele.at(id));
    }
    // Runs in the order of the finished list, which decides later between matches with the same
    // stop time.
    for (TSpiel* spiel : runde->SpieleBeendet())
        BeendetesSpielVormerken(spiel);
    for (const int id : aDaten.Teams) {
        // An id without a team is skipped.
        if (TTeam* team = Team(id))
            runde->AddTeam(team);
    }
    if (gruppen) {
        // The schedule had one round less than teams (the bye team makes the field even).
        const int teams = static_cast<int>(runde->Teams().size());
        // Five teams give 5 + 1 - 1 = 5 rounds, six teams 6 + 0 - 1 = 5. Without teams the sum
        // would be -1, hence the lower bound of 0.
        gruppen->SetRundenanzahl(std::max(0, teams + teams % 2 - 1));
    }
    return runde;
}

// Builds a bracket step by step: settings, participants, matches, follow-up links, state lists,
// rounds, placings. The caller still has to install the result, but drawn pairs and the
// tournament's match lists are already changed here, so the record must have been checked first.
std::unique_ptr<TKORunde> TAufbau::SetKORundeFromXML(const TKORundeDaten& aDaten)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrundenAufbau, QStringLiteral("SetKORundeFromXML"));
    std::unique_ptr<TKORunde> ko;
    if (aDaten.DoppelKO)
        ko = std::make_unique<TDoubleKO>(FDisziplin.ID(), aDaten.KORundenID);
    else
        ko = std::make_unique<TSingleKO>(FDisziplin.ID(), aDaten.KORundenID);
    ko->SetKORundenID(aDaten.KORundenID);
    ko->SetStartPlatzierung(aDaten.StartPlatzierung);
    ko->SetGestartet(aDaten.Gestartet);
    ko->SetBeendet(aDaten.Beendet);
    ko->SetTeamsVollstaendig(aDaten.TeamsVollstaendig);
    ko->SetTeamanzahlTurnier(aDaten.TeamanzahlTurnier);
    ko->SetNrErsteRunde(aDaten.NrErsteRunde);
    ko->SetRunden(aDaten.Rundenanzahl);
    // Only a double knock-out has this value. The division is in whole numbers: 8 rounds give 9 /
    // 3 = 3, 5 rounds give 6 / 3 = 2.
    if (auto* doppel = dynamic_cast<TDoubleKO*>(ko.get()))
        doppel->SetGewinnerRunden((aDaten.Rundenanzahl + 1) / 3);
    ko->SetSpielPlatz3(aDaten.SpielPlatz3);
    // If the record has no play mode, the one the new bracket started with remains; the same holds
    // for the next setting.
    if (aDaten.SpielModusGR)
        ko->SetSpielModusGR(SpielmodusAusListe(*aDaten.SpielModusGR));
    if (aDaten.SpielModusVR)
        ko->SetSpielModusVR(SpielmodusAusListe(*aDaten.SpielModusVR));
    ko->SetMonsterDYP(aDaten.MonsterDYP);
    ko->SetDisziplinID(FDisziplin.ID());
    ko->SetDisziplin(&FDisziplin);

    // Participants by seed; a seed the document names no team for stays empty.
    std::vector<TTeam*> teilnehmer;
    // Places a team by its seed, counted from 1, and fills gaps with nullptr. Seeds 1 and 4 give
    // four places, of which the second and third are empty. A seed of 0 or less appends the team
    // at the end; a seed given twice keeps the later team.
    const auto setze = [&teilnehmer](TTeam* aTeam, int aPlatz) {
        if (!aTeam)
            return;
        if (aPlatz <= 0) {
            teilnehmer.push_back(aTeam);
            return;
        }
        const auto index = static_cast<std::size_t>(aPlatz - 1);
        if (teilnehmer.size() <= index)
            teilnehmer.resize(index + 1, nullptr);
        teilnehmer[index] = aTeam;
    };
    if (aDaten.MonsterDYP) {
        // The pairs of this bracket alone, so that its participants are taken from the teams just
        // read and not from an equal id of an earlier round.
        std::unordered_map<int, TTeam*> eigene;
        for (const TTeamXML& daten : aDaten.MDYPTeams) {
            std::unique_ptr<TTeam> gelesen = LeseMDYPTeam(daten);
            if (!gelesen)
                continue;
            // The discipline owns the drawn pairs of its brackets.
            TTeam* team = FDisziplin.AddMDYPKOTeam(std::move(gelesen));
            eigene.emplace(team->TeamID(), team);
            // Links both players to the pair, so that it can be reached from the player as well.
            for (TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
                if (spieler)
                    spieler->AddTeam(team, &FDisziplin, true);
            }
            // Without a list of participants the preliminary placing of the pair serves as its
            // seed. With one, the loop below does the seeding, and doing both would enter a pair
            // twice.
            if (!aDaten.HatTeamsElement)
                setze(team, team->VorrundenPlatzierung());
        }
        for (const TKOTeilnehmerDaten& t : aDaten.Teams) {
            const auto it = eigene.find(t.TeamID);
            setze(it != eigene.end() ? it->second : nullptr, t.Platz);
        }
    } else {
        for (const TKOTeilnehmerDaten& t : aDaten.Teams)
            setze(Team(t.TeamID), t.Platz);
    }
    ko->SetTeams(std::move(teilnehmer));

    std::unordered_map<int, TSpiel*> spiele;
    spiele.reserve(aDaten.Spiele.size());
    // Labels of the bracket built before must not be reused: the comparison does not cover its
    // number of rounds, on which a round's name may depend.
    FKOTexte = TSpieltexte{};
    for (const TSpielDaten& daten : aDaten.Spiele) {
        TSpiel* spiel = ko->AddSpielOhneRunde(SetSpielFromXML(daten));
        // Only after the match is in the bracket and has its discipline label from
        // SetSpielFromXML.
        SetzeKOSpieltexte(*spiel, *ko);
        spiele.emplace(spiel->SpielID(), spiel);
    }
    // A second pass is needed because a follow-up match can stand later in the record than the
    // match leading to it; by now all matches of the bracket exist.
    for (const TSpielDaten& daten : aDaten.Spiele) {
        TSpiel* spiel = spiele.at(daten.SpielID);
        // Setting the follow-up match also sets its id; an unset follow-up keeps the id read.
        if (daten.SpielGewinner > 0)
            spiel->SetSpielGewinner(spiele.at(daten.SpielGewinner));
        if (daten.SpielVerlierer > 0)
            spiel->SetSpielVerlierer(spiele.at(daten.SpielVerlierer));
    }

    TDaten* daten = Daten();
    // The tournament of the context has priority over the loaded one. If there is neither, only
    // the bracket's own lists are filled.
    TTurnier* turnier = FKontext.Turnier ? FKontext.Turnier : (daten ? daten->Turnier() : nullptr);
    // Appends a match only if it is not in the list yet. The tournament's lists are shared by
    // several rounds and brackets, so they may already hold entries.
    const auto anhaengen = [](std::vector<TSpiel*>& aListe, TSpiel* aSpiel) {
        if (std::find(aListe.begin(), aListe.end(), aSpiel) == aListe.end())
            aListe.push_back(aSpiel);
    };
    // Started matches only: a bye settled without play does not become anyone's current match.
    std::vector<TSpiel*> gespielt;
    for (const int id : aDaten.Listen.Beendet) {
        TSpiel* spiel = spiele.at(id);
        anhaengen(ko->SpieleBeendet(), spiel);
        BeendetesSpielVormerken(spiel);
        if (spiel->Gestartet())
            gespielt.push_back(spiel);
    }
    // A finished knock-out match stays its teams' current one until they start the next.
    std::stable_sort(gespielt.begin(), gespielt.end(),
                     [](const TSpiel* aLinks, const TSpiel* aRechts) { return Endzeit(*aLinks) < Endzeit(*aRechts); });
    // Later assignments replace earlier ones, so each team is left with the match it finished
    // last. After matches ending at 10:00 and 11:00 the one from 11:00 remains.
    for (TSpiel* spiel : gespielt) {
        for (TTeam* team : {spiel->Team1(), spiel->Team2()}) {
            if (team)
                team->SetAktSpiel(spiel);
        }
    }
    // SetSpielFromXML has already made running matches current, but the loop above may have
    // replaced them with finished ones. Setting them again afterwards lets a running match win.
    for (const auto& spiel : ko->SpieleGesamt()) {
        if (spiel->Gestartet() && !spiel->Beendet()) {
            for (TTeam* team : {spiel->Team1(), spiel->Team2()}) {
                if (team)
                    team->SetAktSpiel(spiel.get());
            }
        }
    }
    // The bracket's list takes the ids exactly as given; the check for duplicates applies to the
    // tournament's list.
    for (const int id : aDaten.Listen.Aktuell) {
        ko->SpieleAktuell().push_back(spiele.at(id));
        if (turnier)
            anhaengen(turnier->SpieleAktuell(), spiele.at(id));
    }
    for (const int id : aDaten.Listen.Offen) {
        ko->SpieleOffen().push_back(spiele.at(id));
        if (turnier)
            anhaengen(turnier->SpieleOffen(), spiele.at(id));
    }

    // The position in the record is the index of the round, starting at 0.
    for (std::size_t nr = 0; nr < aDaten.Runden.size(); ++nr) {
        std::vector<TSpiel*> runde;
        runde.reserve(aDaten.Runden[nr].size());
        for (const int id : aDaten.Runden[nr])
            runde.push_back(spiele.at(id));
        ko->SetRunde(static_cast<int>(nr), std::move(runde));
    }

    for (const TKOPlatzDaten& p : aDaten.Platzierungen) {
        // A placing may name a registered team, the bye team or a drawn pair. The first two are
        // tried before the pairs; an id that fits none is left out of the placings.
        TTeam* team = Team(p.TeamID);
        if (!team) {
            const auto it = FMDYPTeams.find(p.TeamID);
            team = it != FMDYPTeams.end() ? it->second : nullptr;
        }
        if (team)
            ko->Platzierungen().push_back({p.Platz, team});
    }
    return ko;
}

// Opening of each refusal message, so that the user sees which discipline is meant.
QString DisziplinText(const TDisziplin& aDisziplin)
{
    return QStringLiteral("Der Spielstand der Disziplin %1 kann nicht gelesen werden: ").arg(aDisziplin.Bezeichnung());
}

// Common exit for refusals: the text that goes to the log is the one the caller receives. The
// returned type converts to the result of each public reader, whatever its success value is.
tl::unexpected<QString> Abgelehnt(const TDisziplin& aDisziplin, const QString& aFehler)
{
    const QString text = DisziplinText(aDisziplin) + aFehler;
    getDefaultLogger()->error(kModulXmlrundenAufbau, text, NXLCAT_NONE);
    return tl::make_unexpected(text);
}

// Step 2 of a whole document, after it was checked.
void SetzeRunden(const TRundenDaten& aDaten, TDisziplin& aDisziplin, TLeseKontext& aKontext,
                 const QDateTime& aZeitpunkt)
{
    // One builder serves the whole document, because drawn pairs of the preliminaries are looked
    // up again by the brackets and the highest ids are gathered across all rounds. The teams must
    // be registered by now.
    TAufbau aufbau(aDisziplin, aKontext);

    for (const TVorrundeDaten& daten : aDaten.Vorrunden) {
        // The round is built completely before AddVorrunde takes it over; the view is updated once
        // it is part of the discipline.
        TVorrunde* runde = aDisziplin.AddVorrunde(daten.Rundennummer, aufbau.SetVorrundeFromXML(daten));
        runde->UpdateAnsichtFromXML();
    }

    TVorrunde* aktRunde = nullptr;
    // A missing value and -1 both mean that there is no current round, and nullptr is then set.
    if (aDaten.AktRunde && *aDaten.AktRunde != -1) {
        for (const auto& [nummer, runde] : aDisziplin.Vorrunden()) {
            if (runde->RundenID() == *aDaten.AktRunde)
                aktRunde = runde.get(); // the last one of that id
        }
    }
    aDisziplin.SetAktRunde(aktRunde);

    // The sort works within one call, so the matches of the installed rounds come before those of
    // the next round and the brackets, whatever their stop times say.
    aufbau.TrageBeendeteEin();
    if (aDisziplin.MonsterDYP()) {
        const auto& vorrunden = aDisziplin.Vorrunden();
        // Here the next round is already among the installed ones and is only pointed to. With
        // four rounds and round 3 current, 3 < 4 makes the last round the next one; with round 4
        // current there is none.
        if (aktRunde && !vorrunden.empty() && aktRunde->Rundennummer() < static_cast<int>(vorrunden.size()))
            aDisziplin.SetNaechsteRundeAusListe(vorrunden.back().second.get());
    } else if (aDaten.NaechsteRunde) {
        // Outside Monster-DYP the next round is a separate object, which the discipline takes
        // over; the plain pointer serves the view update after the move.
        std::unique_ptr<TVorrunde> naechste = aufbau.SetVorrundeFromXML(*aDaten.NaechsteRunde);
        TVorrunde* zeiger = naechste.get();
        aDisziplin.SetNaechsteRunde(std::move(naechste));
        if (zeiger->Gestartet())
            zeiger->UpdateAnsichtFromXML();
    }

    aufbau.TrageBeendeteEin(); // the next round's early matches
    // Has to follow the entry of the finished preliminary matches, from which the standings are
    // counted, and to precede the brackets, whose matches are not yet in the teams' lists at this
    // point.
    SetzeStandVorPlatzierungen(aDisziplin);

    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        // The array is indexed by bracket id; an empty place means that the document has no such
        // bracket.
        if (const auto& ko = aDaten.KORunden[static_cast<std::size_t>(id)])
            aDisziplin.SetKORunde(id, aufbau.SetKORundeFromXML(*ko));
    }
    aufbau.TrageBeendeteEin();

    // Needs standings and brackets, so it comes after both.
    if (aDisziplin.VorrundeBeendet())
        aDisziplin.ErstelleEndPlatzierungen();

    if (TDaten* daten = Daten()) {
        const QDateTime& tischstand = daten->TischeZeitpunkt();
        // A document without a time changes no table assignment, and neither does one as old as
        // the loaded state: 10:00 against 10:00 is not later. If the loaded state has no time, any
        // dated document counts as newer.
        if (aZeitpunkt.isValid() && (!tischstand.isValid() || aZeitpunkt > tischstand)) {
            // Flags are only set here, never cleared.
            for (int art = 0; art < TTisch::AnzahlRundenarten; ++art) {
                for (const int nummer : aDaten.Tische[static_cast<std::size_t>(art)]) {
                    // Numbers for which no table exists are skipped.
                    if (TTisch* tisch = daten->GetTischByNummer(nummer))
                        tisch->SetZuordnung(aDisziplin.ID(), art, true);
                }
            }
        }
    }

    TTurnier* turnier = aKontext.Turnier ? aKontext.Turnier : (Daten() ? Daten()->Turnier() : nullptr);
    if (turnier)
        SetzeErgebnisdateien(aDisziplin, turnier->ErgebnisVerz());

    // Last, since only now have all rounds and brackets reported their ids. If the highest match
    // id read is 57, the counter routine receives 58 together with the value from before the read.
    aufbau.ErhoeheZaehler();
}

} // namespace

// ---- Public readers ------------------------------------------------------------------------

tl::expected<void, QString> LeseRundenXML(const pugi::xml_node& aDisziplinElement, TDisziplin& aDisziplin,
                                          TLeseKontext& aKontext, const QDateTime& aZeitpunkt)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrundenAufbau, QStringLiteral("LeseRundenXML"));
    // Comes first because the builder adds to what is there: existing rounds would be mixed with
    // those read.
    if (HatSpielstand(aDisziplin))
        return Abgelehnt(aDisziplin, QStringLiteral("die Disziplin hat schon Runden"));
    auto daten = LeseRundenDaten(aDisziplinElement, aDisziplin.MonsterDYP());
    if (!daten)
        return Abgelehnt(aDisziplin, daten.error());
    // Describes what the discipline already holds, against which the references of the records are
    // checked.
    TPruefung pruefung = PruefungAusDisziplin(aDisziplin);
    if (auto ok = PruefeRundenDaten(pruefung, *daten); !ok)
        return Abgelehnt(aDisziplin, ok.error());
    // The last refusal lies behind this point; from here on the discipline is changed.
    SetzeRunden(*daten, aDisziplin, aKontext, aZeitpunkt);
    return {};
}

// The rounds have to be checked against settings and teams that are not in the discipline yet. The
// method therefore works out what the discipline will look like after the update, checks the
// rounds against that picture, and only then applies settings, teams and rounds.
tl::expected<void, QString> LeseDisziplinStatusXML(const pugi::xml_node& aDisziplinElement, TDisziplin& aDisziplin,
                                                   TLeseKontext& aKontext, const QDateTime& aZeitpunkt,
                                                   const TDisziplinXML* aGelesen)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrundenAufbau, QStringLiteral("LeseDisziplinStatusXML"));
    if (HatSpielstand(aDisziplin))
        return Abgelehnt(aDisziplin, QStringLiteral("die Disziplin hat schon Runden"));
    // Holds the record if it is read here; disziplin may point into it, so it must live until the
    // end of the method.
    tl::expected<TDisziplinXML, QString> eigenes;
    if (!aGelesen) {
        eigenes = LeseDisziplinXML(aDisziplinElement);
        if (!eigenes)
            return Abgelehnt(aDisziplin, eigenes.error());
    }
    const TDisziplinXML* disziplin = aGelesen ? aGelesen : &*eigenes;
    if (disziplin->ID != aDisziplin.ID())
        return Abgelehnt(aDisziplin, XMLOrt(aDisziplinElement)
                                         + QStringLiteral(": die Datei gehört zur Disziplin %1").arg(disziplin->ID));

    // The discipline as the settings and teams of the element will leave it.
    const int rundenSystem = disziplin->RundenSystem.value_or(aDisziplin.RundenSystem());
    const bool monsterDYP = disziplin->MonsterDYP.value_or(aDisziplin.MonsterDYP())
                            || rundenSystem == TDisziplin::SystemMonsterDYP;
    auto runden = LeseRundenDaten(aDisziplinElement, monsterDYP);
    if (!runden)
        return Abgelehnt(aDisziplin, runden.error());

    TPruefung pruefung = PruefungAusDisziplin(aDisziplin);
    // These two replace the present values, since the discipline still has its old settings while
    // the checks run.
    pruefung.RundenSystem = rundenSystem;
    pruefung.MonsterDYP = monsterDYP;
    if (aDisziplin.ID() == TDisziplin::SlotDY && disziplin->DYPGelost.value_or(aDisziplin.DYPGelost()))
        pruefung.TeamIDs.clear(); // the drawn teams of the element replace the registered ones
    // In these cases teams of other slots may take part, so the slot comparison below does not
    // apply.
    const bool gemeinsam = aDisziplin.ID() == TDisziplin::SlotGD || aDisziplin.ID() == TDisziplin::SlotGE
                           || disziplin->Kategorie == 5;
    // The registered teams; the discipline's own bye team may be named again.
    std::unordered_set<int> angemeldet = pruefung.TeamIDs;
    // If the discipline's bye team has id 12 and the element names 12 as its bye team again, the
    // id must not count as taken.
    if (pruefung.Freilos)
        angemeldet.erase(pruefung.FreilosID);
    if (auto freilos = PruefeFreilosTeams(disziplin->Teams, XMLOrt(aDisziplinElement),
                                          [&angemeldet](int aTeamID) { return angemeldet.count(aTeamID) > 0; });
        !freilos)
        return Abgelehnt(aDisziplin, freilos.error());
    for (const TTeamXML& team : disziplin->Teams) {
        // A bye team the discipline already has takes precedence over one in the element; among
        // several in the element the first counts. Slot and player checks are skipped for it.
        if (team.TeamFreilos) {
            if (!pruefung.Freilos) {
                pruefung.Freilos = true;
                pruefung.FreilosID = team.TeamID;
            }
            continue;
        }
        if (team.Slot != aDisziplin.ID() && !gemeinsam)
            return Abgelehnt(aDisziplin, XMLOrt(aDisziplinElement)
                                             + QStringLiteral(": Team %1 gehört zur Disziplin %2").arg(team.TeamID).arg(team.Slot));
        // Only an entry marked as Mannschaft may have more than two players.
        if (!team.Mannschaft && team.Spieler.size() > 2)
            return Abgelehnt(aDisziplin, XMLOrt(aDisziplinElement)
                                             + QStringLiteral(": Team %1 hat mehr als zwei Spieler").arg(team.TeamID));
        // Drawn pairs are not registrations, so their ids are kept out of the set of registered
        // teams.
        if (!(monsterDYP && team.Kategorie == KategorieMonsterDYPTeam))
            pruefung.TeamIDs.insert(team.TeamID);
    }
    if (auto ok = PruefeRundenDaten(pruefung, *runden); !ok)
        return Abgelehnt(aDisziplin, ok.error());
    if (auto ids = PruefeTeamIDs({&disziplin->Teams}, IDCounter_Teams().load(), XMLOrt(aDisziplinElement)); !ids)
        return Abgelehnt(aDisziplin, ids.error());

    // The order is binding: the settings decide the class of the rounds, and the builder collects
    // the registered teams as soon as SetzeRunden creates it.
    UpdateDisziplinFromXML(*disziplin, aDisziplin, aKontext);
    SetzeRunden(*runden, aDisziplin, aKontext, aZeitpunkt);
    VerbindeSpielerTeams(aKontext);
    // Emptied so that a further read with the same context does not link these players again.
    aKontext.SpielerTeams.clear();
    return {};
}

// Adds one bracket to a discipline that may already have rounds and other brackets, and therefore
// gathers their match ids and drawn pairs before checking. Unlike SetzeRunden it leaves standings,
// final placings and table assignments alone.
tl::expected<TKORunde*, QString> LeseKORundeXML(const pugi::xml_node& aKORunde, const QString& aSystem,
                                                TDisziplin& aDisziplin, TLeseKontext& aKontext)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrundenAufbau, QStringLiteral("LeseKORundeXML"));
    auto daten = LeseKORundeDaten(aKORunde, aSystem);
    if (!daten)
        return Abgelehnt(aDisziplin, daten.error());
    // The discipline is asked for a bracket only if the id lies in the valid range.
    if (daten->KORundenID >= TKORunde::Profi && daten->KORundenID <= TKORunde::Rookie
        && aDisziplin.KORunde(daten->KORundenID))
        return Abgelehnt(aDisziplin, XMLOrt(aKORunde)
                                         + QStringLiteral(": die KO-Runde %1 gibt es schon").arg(daten->KORundenID));
    TPruefung pruefung = PruefungAusDisziplin(aDisziplin);
    // Match ids of the discipline's other rounds stay unique, and drawn teams of its rounds
    // may be named by the bracket's matches.
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden()) {
        for (const auto& spiel : runde->SpieleGesamt())
            pruefung.SpielIDs.insert(spiel->SpielID());
        if (const auto* mdyp = dynamic_cast<const TMonsterDYPVorrunde*>(runde.get())) {
            for (const TTeam* team : mdyp->MDYPTeams())
                pruefung.MDYPTeamIDs.insert(team->TeamID());
        }
    }
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        if (const TKORunde* ko = aDisziplin.KORunde(id)) {
            for (const auto& spiel : ko->SpieleGesamt())
                pruefung.SpielIDs.insert(spiel->SpielID());
            for (const TTeam* team : ko->Teams()) {
                // Only in a Monster-DYP discipline are the participants drawn pairs; elsewhere
                // they are registered teams, which the check knows already.
                if (team && pruefung.MonsterDYP)
                    pruefung.MDYPTeamIDs.insert(team->TeamID());
            }
        }
    }
    if (auto ok = PruefeKORunde(pruefung, *daten); !ok)
        return Abgelehnt(aDisziplin, ok.error());

    // The constructor picks up the drawn pairs of the existing rounds and brackets, so that
    // matches of the new bracket can name them.
    TAufbau aufbau(aDisziplin, aKontext);
    std::unique_ptr<TKORunde> ko = aufbau.SetKORundeFromXML(*daten);
    // Taken before ownership passes to the discipline; it is also the result, so the caller must
    // not delete it.
    TKORunde* zeiger = ko.get();
    aDisziplin.SetKORunde(daten->KORundenID, std::move(ko));
    // The finished matches go to their teams here, in one batch behind the entries those teams
    // already have.
    aufbau.TrageBeendeteEin();
    aufbau.ErhoeheZaehler();
    return zeiger;
}
