/*
 * Draws one round from single-player entries: byes first, then matches of four players.
 * ErstelleRunde picks the grouping, VergebeFreilose takes the bye players out of the pools, and
 * Ziehe makes random trial draws, rates them with Kosten and turns the cheapest into teams through
 * ErzeugeTeam. The byes have to come before the draw, which expects pools that divide evenly.
 * Rounds are linked by state kept on the players and their entries: bye counts, bye locks and
 * partner lists. A lock set with a bye steers the next choice of byes, and ErzeugeTeam lifts it
 * once the player is drawn.
 */
#include "engines/tmonsterdypvorrunde.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <pugixml.hpp>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/aktionsangaben.h"
#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/zufall.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTmonsterdypvorrunde = QStringLiteral("TMonsterDYPVorrunde");

// Category of a drawn Monster-DYP team.
constexpr int KategorieMonsterDYPTeamTmonsterdypvorrunde = 7;

std::string Utf8Tmonsterdypvorrunde(const QString& aText)
{
    return aText.toUtf8().toStdString();
}

// A missing team is not a bye, so GetErgebnisseAsXML still writes such a match, with an empty
// name.
bool IstFreilosTmonsterdypvorrunde(const TTeam* aTeam)
{
    return aTeam && aTeam->TeamFreilos();
}

// An entry without a player counts as zero byes and so ranks among the first to sit out.
int Freilose(const TTeam* aTeam)
{
    return aTeam && aTeam->Spieler1() ? aTeam->Spieler1()->MDYPFreilose() : 0;
}

// Takes a uniformly drawn member out of aPool (the last one fills its place).
TTeam* Nimm(std::vector<TTeam*>& aPool)
{
    // aPool must not be empty, since back() and pop_back() need an element. Filling the gap from
    // the end avoids shifting but changes the order: taking index 1 from p, q, r, s returns q and
    // leaves p, s, r. That is harmless here because the next pick is random again.
    const std::size_t index = static_cast<std::size_t>(ZufallsZahl(static_cast<int>(aPool.size())));
    TTeam* team = aPool[index];
    aPool[index] = aPool.back();
    aPool.pop_back();
    return team;
}

} // namespace

TMonsterDYPVorrunde::TMonsterDYPVorrunde()
{
    SetSystem(SystemMonsterDYP);
}

TMonsterDYPVorrunde::~TMonsterDYPVorrunde()
{
    // Only the list of plain pointers is emptied; the teams themselves are freed by the
    // unique_ptrs in FMDYPTeamsEigen.
    FMDYPTeams.clear();
}

TTeam* TMonsterDYPVorrunde::AddMDYPTeam(std::unique_ptr<TTeam> aTeam)
{
    if (!aTeam)
        return nullptr;
    // The team goes to its owner first, then the plain pointer is listed. That pointer stays valid
    // when the owning vector grows, because only the unique_ptrs move, not the teams.
    FMDYPTeamsEigen.push_back(std::move(aTeam));
    FMDYPTeams.push_back(FMDYPTeamsEigen.back().get());
    return FMDYPTeams.back();
}

TTeam* TMonsterDYPVorrunde::GetMDYPTeamByID(int aTeamID) const
{
    for (TTeam* team : FMDYPTeams) {
        if (team->TeamID() == aTeamID)
            return team;
    }
    return nullptr;
}

// Kosten reads the earlier games and ErzeugeTeam writes the new partners through this lookup, so
// both have to resolve an entry to the same object. A null entry comes back as null; an entry
// without a player comes back unchanged.
TTeam* TMonsterDYPVorrunde::EigenesTeam(TTeam* aEintrag) const
{
    if (!aEintrag || !aEintrag->Spieler1())
        return aEintrag;
    const int slot = Disziplin() ? Disziplin()->ID() : aEintrag->DisziplinID();
    TTeam* eigenes = aEintrag->Spieler1()->GetTeam(slot, false);
    return eigenes ? eigenes : aEintrag;
}

// Partner repeats weigh more than opponent repeats: partners once before cost 9, twice 16, while
// opponents once before cost 1 and three times 9. The r > 0 test matters for partners, as a new
// pair would otherwise cost 4. Each count is read from the first team's side only, so it relies on
// both sides being recorded.
double TMonsterDYPVorrunde::Kosten(const TMonsterDYPSpiel& aSpiel) const
{
    TTeam* const t1s1 = EigenesTeam(aSpiel.Team1Spieler1);
    TTeam* const t1s2 = EigenesTeam(aSpiel.Team1Spieler2);
    TTeam* const t2s1 = EigenesTeam(aSpiel.Team2Spieler1);
    TTeam* const t2s2 = EigenesTeam(aSpiel.Team2Spieler2);
    double kosten = 0;
    const auto partner = [&kosten](const TTeam* aErster, const TTeam* aZweiter) {
        const int r = aErster ? aErster->GetMDYPSpieleMitSpieler(aZweiter) : 0;
        if (r > 0)
            kosten += static_cast<double>((r + 2) * (r + 2));
    };
    const auto gegner = [&kosten](const TTeam* aErster, const TTeam* aZweiter) {
        const int r = aErster ? aErster->GetMDYPSpieleGegenSpieler(aZweiter) : 0;
        if (r > 0)
            kosten += static_cast<double>(r * r);
    };
    partner(t1s1, t1s2);
    partner(t2s1, t2s2);
    gegner(t1s1, t2s1);
    gegner(t1s1, t2s2);
    gegner(t1s2, t2s1);
    gegner(t1s2, t2s2);
    return kosten;
}

// ---- Round ---------------------------------------------------------------------------------

void TMonsterDYPVorrunde::ErstelleRunde()
{
    TNxLogger* logger = getDefaultLogger();
    const TDisziplin* disziplin = Disziplin();
    if (!disziplin || !disziplin->OstrabelDYP()) {
        // A copy, because VergebeFreilose removes entries from the vector it is given. With 10
        // players the remainder is 2, so two sit out and eight fill two matches.
        std::vector<TTeam*> pool = Teams();
        const int freilose = static_cast<int>(pool.size() % 4);
        if (logger && logger->isInfo()) {
            logger->info(kModulTmonsterdypvorrunde, QStringLiteral("Aktive Spieler in der Runde: %1").arg(Teams().size()), NXLCAT_NONE);
            logger->info(kModulTmonsterdypvorrunde, QStringLiteral("Freilose in der Runde: %1").arg(freilose), NXLCAT_NONE);
        }
        VergebeFreilose(pool, freilose);
        MDYPPaarungen(pool);
        Abschluss();
        return;
    }

    std::vector<TTeam*> a;
    std::vector<TTeam*> b;
    // Entries whose group is neither 1 nor 2 land in neither vector and take no part in the byes
    // or the draw below.
    for (TTeam* team : Teams()) {
        if (team->DYPGruppe() == 1)
            a.push_back(team);
        else if (team->DYPGruppe() == 2)
            b.push_back(team);
    }
    if (disziplin->MDYPAusnahmen()) {
        // Teams of one group are allowed: A-B teams as far as both groups reach, the rest as
        // one pool. Only the players that fill no match of four sit out, chosen as byes
        // always are, so that nobody is left without a match or a recorded bye.
        std::vector<TTeam*> alle = a;
        alle.insert(alle.end(), b.begin(), b.end());
        const int freilose = static_cast<int>(alle.size() % 4);
        VergebeFreilose(alle, freilose);
        if (freilose > 0) {
            // The byes were taken out of alle only, so a and b still hold those players. Without
            // this step they could be drawn into a match in spite of their bye.
            const auto ohneFreilos = [&alle](std::vector<TTeam*>& aGruppe) {
                aGruppe.erase(std::remove_if(aGruppe.begin(), aGruppe.end(),
                                             [&alle](TTeam* t) {
                                                 return std::find(alle.begin(), alle.end(), t) == alle.end();
                                             }),
                              aGruppe.end());
            };
            ohneFreilos(a);
            ohneFreilos(b);
        }
        // With 5 and 3 players nobody sits out: one A-B match uses two of each group, and the
        // remaining 3 + 1 form a mixed match.
        MDYPPaarungenAB(a, b, true);
        Abschluss();
        return;
    }

    const int na = static_cast<int>(a.size());
    const int nb = static_cast<int>(b.size());
    // Each match needs two players of each group, so both groups must end up equal and even. With
    // 7 and 5 players the difference gives A two byes; 5 is odd, so each group gives one more,
    // making 3 and 1 and leaving 4 against 4.
    int freiloseA = nb < na ? na - nb : 0;
    int freiloseB = na < nb ? nb - na : 0;
    if (std::min(na, nb) % 2 == 1) {
        ++freiloseA;
        ++freiloseB;
    }
    if (logger && logger->isInfo()) {
        logger->info(kModulTmonsterdypvorrunde, QStringLiteral("Aktive Spieler (Gruppe A) in der Runde: %1").arg(na), NXLCAT_NONE);
        logger->info(kModulTmonsterdypvorrunde, QStringLiteral("Aktive Spieler (Gruppe B) in der Runde: %1").arg(nb), NXLCAT_NONE);
        logger->info(kModulTmonsterdypvorrunde, QStringLiteral("Freilose aus Gruppe A in der Runde: %1").arg(freiloseA), NXLCAT_NONE);
        logger->info(kModulTmonsterdypvorrunde, QStringLiteral("Freilose aus Gruppe B in der Runde: %1").arg(freiloseB), NXLCAT_NONE);
    }
    VergebeFreilose(a, freiloseA);
    VergebeFreilose(b, freiloseB);
    MDYPPaarungenAB(a, b, false);
    Abschluss();
}

void TMonsterDYPVorrunde::Abschluss()
{
    PostStatuszeile(STATUS_MDYP_RUNDE);
    if (IHauptfensterPort* fenster = Daten() ? Daten()->Hauptfenster() : nullptr)
        fenster->UpdateSpieleUebersicht();
}

void TMonsterDYPVorrunde::VergebeFreilose(std::vector<TTeam*>& aGruppe, int aAnzahl)
{
    if (aAnzahl <= 0 || aGruppe.empty())
        return;
    TNxLogger* logger = getDefaultLogger();
    // Capped at the group size, so the loops below can end with offen at zero.
    int offen = std::min(aAnzahl, static_cast<int>(aGruppe.size()));
    const auto gibFreilos = [&](TTeam* aTeam) {
        if (TSpieler* spieler = aTeam->Spieler1()) {
            spieler->SetMDYPFreilose(spieler->MDYPFreilose() + 1);
            if (logger && logger->isInfo())
                logger->info(kModulTmonsterdypvorrunde, QStringLiteral("Freilos: ") + spieler->GetName(true, false, false, false, false),
                             NXLCAT_NONE);
        }
        // The lock keeps a player who has just sat out from being chosen again until ErzeugeTeam
        // clears it, unless only locked players remain. It is set even on an entry without a
        // player, where no bye can be counted.
        aTeam->SetMDYPFreilosSperre(true);
        // This changes aGruppe, so callers must loop over a separate candidate list and never over
        // aGruppe itself. The candidate has to be in aGruppe still, or erase would get the end
        // iterator.
        aGruppe.erase(std::find(aGruppe.begin(), aGruppe.end(), aTeam));
        --offen;
    };
    // b times a random candidate, or every candidate when there are no more than byes left.
    const auto verteile = [&](std::vector<TTeam*>& aKandidaten) {
        if (static_cast<int>(aKandidaten.size()) > offen) {
            while (offen > 0)
                gibFreilos(Nimm(aKandidaten));
        } else {
            for (TTeam* team : aKandidaten)
                gibFreilos(team);
        }
    };

    int minimum = std::numeric_limits<int>::max();
    int maximum = 0;
    for (const TTeam* team : aGruppe) {
        minimum = std::min(minimum, Freilose(team));
        maximum = std::max(maximum, Freilose(team));
    }
    // Unlocked players with the fewest byes first, then those with one bye more, and so on.
    std::vector<TTeam*> kandidaten;
    // Example: bye counts 0, 1, 1, 1, none locked, two byes to give. Level 0 has one candidate,
    // who gets a bye; level 1 has three for the one bye left, so one is picked at random.
    for (int stufe = minimum; offen > 0 && stufe <= maximum; ++stufe) {
        kandidaten.clear();
        for (TTeam* team : aGruppe) {
            if (Freilose(team) == stufe && !team->MDYPFreilosSperre())
                kandidaten.push_back(team);
        }
        verteile(kandidaten);
    }
    // Only locked players are left: the lock yields, again fewest byes first, so that every
    // player is either in a match or has a recorded bye.
    while (offen > 0 && !aGruppe.empty()) {
        int wenigste = std::numeric_limits<int>::max();
        for (const TTeam* team : aGruppe)
            wenigste = std::min(wenigste, Freilose(team));
        kandidaten.clear();
        for (TTeam* team : aGruppe) {
            if (Freilose(team) == wenigste)
                kandidaten.push_back(team);
        }
        verteile(kandidaten);
    }
}

// ---- Draw ----------------------------------------------------------------------------------

void TMonsterDYPVorrunde::MDYPPaarungen(const std::vector<TTeam*>& aPool)
{
    Ziehe(aPool, {}, 0, true);
}

void TMonsterDYPVorrunde::MDYPPaarungenAB(const std::vector<TTeam*>& aA, const std::vector<TTeam*>& aB,
                                          bool aRestMischen)
{
    // Rounded down so that each group can supply two players per match; Ziehe takes them without
    // checking the pool size.
    const int paare = static_cast<int>(std::min(aA.size(), aB.size()) / 2);
    Ziehe(aA, aB, paare, aRestMischen);
}

void TMonsterDYPVorrunde::Ziehe(const std::vector<TTeam*>& aA, const std::vector<TTeam*>& aB, int aPaareAB,
                                bool aRestMischen)
{
    std::vector<TMonsterDYPSpiel> versuch;
    std::vector<TMonsterDYPSpiel> bester;
    double besteKosten = std::numeric_limits<double>::infinity();
    std::vector<TTeam*> poolA;
    std::vector<TTeam*> poolB;
    for (int v = 0; v < AnzahlVersuche; ++v) {
        versuch.clear();
        // Nimm uses the pools up, so each trial starts from fresh copies.
        poolA.assign(aA.begin(), aA.end());
        poolB.assign(aB.begin(), aB.end());
        for (int i = 0; i < aPaareAB; ++i) {
            TMonsterDYPSpiel spiel;
            spiel.Team1Spieler1 = Nimm(poolA);
            spiel.Team1Spieler2 = Nimm(poolB);
            spiel.Team2Spieler1 = Nimm(poolA);
            spiel.Team2Spieler2 = Nimm(poolB);
            versuch.push_back(spiel);
        }
        if (aRestMischen) {
            poolA.insert(poolA.end(), poolB.begin(), poolB.end());
            // The A-B matches take four players each, so a total made divisible by four by the
            // byes leaves nobody over here.
            const std::size_t rest = poolA.size() / 4;
            for (std::size_t i = 0; i < rest; ++i) {
                TMonsterDYPSpiel spiel;
                spiel.Team1Spieler1 = Nimm(poolA);
                spiel.Team1Spieler2 = Nimm(poolA);
                spiel.Team2Spieler1 = Nimm(poolA);
                spiel.Team2Spieler2 = Nimm(poolA);
                versuch.push_back(spiel);
            }
        }
        double kosten = 0;
        for (TMonsterDYPSpiel& spiel : versuch) {
            const double k = Kosten(spiel);
            spiel.Faktor = static_cast<int>(std::lround(k));
            kosten += k;
        }
        // Starting from infinity, the first trial is always accepted, even an empty one. The swap
        // hands the old best to versuch, which is cleared at the start of the next trial.
        if (kosten < besteKosten) {
            besteKosten = kosten;
            std::swap(bester, versuch);
        }
    }

    // Only the list of the latest draw is reset. Earlier teams stay in FMDYPTeamsEigen, because
    // matches may still point to them.
    FMDYPTeams.clear();
    TTurnierController* controller = GTurnierController();
    if (!controller && !bester.empty())
        getDefaultLogger()->error(kModulTmonsterdypvorrunde, QStringLiteral("MDYPPaarungen: kein Turniercontroller vorhanden"));
    int teamnr = 1;
    // Records change only from here on; the trials merely read them, so discarded draws leave no
    // trace. Numbers run in pairs: the first match gets teams 1 and 2, the second 3 and 4.
    for (const TMonsterDYPSpiel& spiel : bester) {
        TTeam* team1 = ErzeugeTeam(spiel.Team1Spieler1, spiel.Team1Spieler2, teamnr++);
        TTeam* team2 = ErzeugeTeam(spiel.Team2Spieler1, spiel.Team2Spieler2, teamnr++);
        if (controller)
            controller->MonsterDYPSpielErstellen(Disziplin(), team1, team2, this);
    }
}

TTeam* TMonsterDYPVorrunde::ErzeugeTeam(TTeam* aSpieler1, TTeam* aSpieler2, int aTeamnr)
{
    const int slot = Disziplin() ? Disziplin()->ID() : TDisziplin::SlotDY;
    auto neu = std::make_unique<TTeam>(-1, slot);
    // Both entries hold their single player in first place, hence Spieler1() on both lines.
    // Neither entry may be null.
    neu->SetSpieler1(aSpieler1->Spieler1());
    neu->SetSpieler2(aSpieler2->Spieler1());
    neu->SetKategorie(KategorieMonsterDYPTeamTmonsterdypvorrunde);
    neu->SetVorangemeldet(false);
    neu->SetAngemeldet(true);
    neu->SetBezahlt(true);
    neu->SetTeamnr(aTeamnr);
    TTeam* eigenes1 = EigenesTeam(aSpieler1);
    TTeam* eigenes2 = EigenesTeam(aSpieler2);
    // Recorded in both directions, since a later draw may ask either of the two about the other.
    eigenes1->MDYPMitspieler().push_back(eigenes2);
    eigenes2->MDYPMitspieler().push_back(eigenes1);
    // VergebeFreilose locks the entry, which can be a different object from the player's own team,
    // so the lock is lifted on both.
    for (TTeam* team : {aSpieler1, aSpieler2, eigenes1, eigenes2})
        team->SetMDYPFreilosSperre(false);

    // Fetched before the move, which leaves neu empty.
    TTeam* team = neu.get();
    FMDYPTeamsEigen.push_back(std::move(neu));
    FMDYPTeams.push_back(team);
    if (TNxLogger* logger = getDefaultLogger(); logger && logger->isDebug()) {
        const QString name = team->GetTeamBezeichnung(true, true, false, false, false, false);
        logger->debug(kModulTmonsterdypvorrunde, QStringLiteral("Team ") + name + QStringLiteral(" mit TeamNr ")
                                  + QString::number(aTeamnr) + QStringLiteral(" erzeugt."),
                      NXLCAT_NONE);
        logger->debug(kModulTmonsterdypvorrunde, QStringLiteral("Team ") + name
                                  + QStringLiteral(" zur Teamliste im Monster-DYP hinzugefügt."),
                      NXLCAT_NONE);
    }
    return team;
}

// ---- End and results -----------------------------------------------------------------------

void TMonsterDYPVorrunde::VorrundeBeenden()
{
    // Set first, because the action's details below read Beendet() and TRundenStatistik::Init
    // computes its figures only for a finished round. Without a backup controller the action is
    // skipped, but the round still ends.
    SetBeendet(true);
    if (TBackupController* backup = GBackupController()) {
        const TVorrundenAngaben angaben{Gestartet(), Beendet(), ErsteRunde()};
        backup->AktionAusfuehren(TDatenbankAktion(this, Disziplin(), AKTION_VORRUNDE_BEENDEN, false, angaben));
    }
    NeueRundenStatistik();
}

void TMonsterDYPVorrunde::GetErgebnisseAsXML(pugi::xml_node& aRoot)
{
    pugi::xml_node knoten = aRoot.append_child("runde");
    knoten.append_attribute("no") = Rundennummer();
    for (const auto& spiel : SpieleGesamt()) {
        // Matches against a bye are left out, yet the others keep their own numbers, so the
        // written numbers may have gaps.
        if (IstFreilosTmonsterdypvorrunde(spiel->Team1()) || IstFreilosTmonsterdypvorrunde(spiel->Team2()))
            continue;
        pugi::xml_node element = knoten.append_child("spiel");
        // The temporary string lives until the end of the statement, and pugixml copies the text
        // during the assignment.
        element.append_attribute("heim") =
            Utf8Tmonsterdypvorrunde(spiel->Team1() ? spiel->Team1()->GetTeamnameForXML(false) : QString()).c_str();
        element.append_attribute("gast") =
            Utf8Tmonsterdypvorrunde(spiel->Team2() ? spiel->Team2()->GetTeamnameForXML(false) : QString()).c_str();
        element.append_attribute("no") = spiel->Spielnummer();
        // The set number is not written, so a reader can tell the sets apart only by their order.
        for (const auto& [satznr, satz] : spiel->Saetze()) {
            pugi::xml_node s = element.append_child("satz");
            s.append_attribute("heim") = satz.ToreTeam1();
            s.append_attribute("gast") = satz.ToreTeam2();
        }
    }
}
