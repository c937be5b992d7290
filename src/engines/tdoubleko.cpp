/*
 * Builds a double-elimination bracket and works out its round names and placings. All rounds share
 * one index range: losers' rounds run from NrErsteRunde() - 1 down to 0, winners' rounds upwards
 * from NrErsteRunde(), and the final comes last. Init creates the matches feeder rounds first: a
 * finished match hands its team on at once, an open one is linked to the match its winner or loser
 * goes to. The naming and placing methods only calculate from a round index, so they depend on the
 * form Init sets; a bracket of 8 has losers' rounds 0 to 3, winners' rounds 4 to 6 and final 7.
 */
#include "engines/tdoubleko.h"

#include <algorithm>

#include "engines/tturniercontroller.h"
#include "model/tspiel.h"
#include "model/tteam.h"

TDoubleKO::TDoubleKO(int aDisziplinID, int aKORundenID) : TKORunde(aDisziplinID, aKORundenID)
{
    SetSpielPlatz3(false);
}

TDoubleKO::~TDoubleKO() = default;

// Losers' round i knocks out 2^(i/2) teams, halves rounded down, so the placing is 3 plus the
// losers of all rounds below it: round 4 gives 3 + 1 + 1 + 2 + 2 = 9, as does (1 << 3) + 1.
int TDoubleKO::VerliererPlatz(int aRunde)
{
    // A negative round counts as round 0, which also keeps the shift counts below from going
    // negative.
    const int i = std::max(aRunde, 0);
    // 3, 4, 5, 7, 9, 13, 17, 25, ...: every second round halves the field.
    if (i % 2 == 0)
        return (1 << (i / 2 + 1)) + 1;
    return 3 * (1 << ((i - 1) / 2)) + 1;
}

int TDoubleKO::GewinnerPlatz(int aDistanz)
{
    return aDistanz <= 0 ? 2 : (1 << aDistanz) + 1;
}

// Losers' indices fall by two per winners' round, since each later winners' round is followed by
// two losers' rounds. With e = 4, round 5 drops into 2 and round 6 into 0. The first winners'
// round would give e itself, a winners' index, so it is sent to e - 1 = 3.
int TDoubleKO::AbstiegsRunde(int aRundennr) const
{
    const int e = NrErsteRunde();
    const int ziel = 3 * e - 2 * aRundennr;
    return ziel == e ? e - 1 : ziel;
}

namespace {

// "LBR" or "WBR" and the placing, right-justified to two places, in one allocation (every match
// of the bracket is named so).
QString RundenkuerzelTdoubleko(QLatin1String aSeite, int aPlatz)
{
    // The padding below keeps codes equally long up to place 99: "LBR 5" gets a blank before the
    // digit, "LBR13" none. Longer numbers are not cut.
    const QString zahl = QString::number(aPlatz);
    QString text;
    text.reserve(aSeite.size() + std::max<qsizetype>(zahl.size(), 2));
    text += aSeite;
    if (zahl.size() < 2)
        text += QLatin1Char(' ');
    text += zahl;
    return text;
}

} // namespace

QString TDoubleKO::RundenBezeichnung(int aRundennr, bool /*aFinale*/) const
{
    if (aRundennr < NrErsteRunde())
        return RundenkuerzelTdoubleko(QLatin1String("LBR"), VerliererPlatz(aRundennr));
    const int distanz = Rundenanzahl() - 1 - aRundennr;
    // Also catches an index beyond the last round, so GewinnerPlatz is only reached with a
    // distance of 1 or more.
    if (distanz <= 0)
        return QStringLiteral("Finale");
    return RundenkuerzelTdoubleko(QLatin1String("WBR"), GewinnerPlatz(distanz));
}

QString TDoubleKO::RundenUeberschrift(int aRundennr, int /*aSprache*/) const
{
    // The winners' and losers' rounds are named by codes the same in every language.
    return RundenBezeichnung(aRundennr, false);
}

// The worst placing still possible for a team that has reached the round. Placings count from 1,
// hence s - 1 as the shift: with 8 slots and s = 9, winners' round 5 drops into losers' round 2,
// place 5, giving 13.
int TDoubleKO::EintrittsPlatzierung(int aRundennr, bool /*aPlatz3Spiel*/) const
{
    const int s = StartPlatzierung();
    if (aRundennr >= Rundenanzahl() - 1)
        return s + 1;
    // A team on the winners' side is not out when it loses: its worst placing is that of
    // the losers' round it would drop into.
    if (aRundennr >= NrErsteRunde())
        return VerliererPlatz(AbstiegsRunde(aRundennr)) + s - 1;
    return VerliererPlatz(aRundennr) + s - 1;
}

// Goes by the round index alone. With 8 slots and s = 1, the winner of round 6 is sure of place 2
// and its loser of 3; the winner of round 1 is sure of 3 and its loser ends on 4.
TKOErgebnisPlatzierungen TDoubleKO::ErgebnisPlatzierungen(const TSpiel& aSpiel) const
{
    TKOErgebnisPlatzierungen p;
    p.Gewinner.Team = GewinnerVon(aSpiel);
    p.Verlierer.Team = VerliererVon(aSpiel);
    const int s = StartPlatzierung();
    const int r = aSpiel.Rundennummer();
    if (r >= Rundenanzahl() - 1) {
        p.Gewinner = {p.Gewinner.Team, s, true, true, false};
        p.Verlierer = {p.Verlierer.Team, s + 1, true, true, false};
    } else if (r >= NrErsteRunde()) {
        p.Gewinner.Platz = EintrittsPlatzierung(r + 1, false);
        p.Verlierer = {p.Verlierer.Team, EintrittsPlatzierung(AbstiegsRunde(r), false), false, false, true};
    } else {
        // Losers' rounds count down, so the next round is r - 1. Round 0 has none below it: its
        // winner goes to the final and is sure of s + 1.
        p.Gewinner.Platz = r == 0 ? s + 1 : EintrittsPlatzierung(r - 1, false);
        p.Verlierer = {p.Verlierer.Team, VerliererPlatz(r) + s - 1, true, true, false};
    }
    return p;
}

tl::expected<void, QString> TDoubleKO::Init(int aDiszi, std::vector<TTeam*> aTeilnehmer, int aStartplatz,
                                            TDisziplin* aDisziplin, bool /*aSpielplatz3*/)
{
    // Checked before BeginneInit, so this refusal leaves the bracket as it was.
    if (!GTurnierController())
        return tl::make_unexpected(QStringLiteral("Kein Turniercontroller vorhanden."));
    // Taken before the move below, after which the vector's content can no longer be relied on.
    const int anzahl = static_cast<int>(aTeilnehmer.size());
    BeginneInit(aDiszi, std::move(aTeilnehmer), aStartplatz, aDisziplin);
    if (AnzahlTeilnehmer() < 3)
        return tl::make_unexpected(QStringLiteral("Ein Doppel-KO braucht mindestens drei Teilnehmer."));
    // The argument for a third-place match is ignored: the loser of losers' round 0 already takes
    // third place.
    SetSpielPlatz3(false);

    const int b = Bracketgroesse(anzahl);
    int g = 0;
    // Finds the smallest g with 2^g >= b. For b = 8 that is 3, giving e = 4 and 8 rounds: 4
    // losers', 3 winners' and the final.
    while ((1 << g) < b)
        ++g;
    FGewinnerRunden = g;
    const int e = 2 * g - 2;
    const int runden = 3 * g - 1;
    SetzeForm(b, runden, e);
    // Paired with the call at the end of Init. Nothing returns in between; an early exit added
    // there would have to switch it off too.
    MeldeAktionen(true);

    // A null team means the feeder is still open; the slot is then filled through the link set on
    // that feeder.
    const auto gewinner = [](TSpiel* aSpiel) { return aSpiel->Beendet() ? GewinnerVon(*aSpiel) : nullptr; };
    const auto verlierer = [](TSpiel* aSpiel) { return aSpiel->Beendet() ? VerliererVon(*aSpiel) : nullptr; };

    // First winners' round.
    const std::vector<int>& order = Startpositionen();
    for (int j = 0; j < b / 2; ++j) {
        TTeam* team1 = TeamOderFreilos(order[static_cast<std::size_t>(2 * j)]);
        TTeam* team2 = TeamOderFreilos(order[static_cast<std::size_t>(2 * j + 1)]);
        TSpiel* spiel = ErstelleSpiel(team1, team2, e, b == 2);
        // A match can already be finished when it is created. Its teams then get their entry
        // placing in the loops below, where they are handed on.
        if (spiel && !spiel->Beendet()) {
            SetzeEintrittsPlatzierung(team1, e);
            SetzeEintrittsPlatzierung(team2, e);
        }
    }

    // Each pass adds one winners' and two losers' rounds of n matches each. The order is fixed:
    // the second losers' round reads both the winners' round and the first losers' round of the
    // same pass.
    for (int j = 1; j < g; ++j) {
        const int n = b >> (j + 1);
        // Winners' round j.
        const int wr = e + j;
        {
            const std::vector<TSpiel*>& vorher = GetRunde(wr - 1);
            for (int d = 0; d < n; ++d) {
                TSpiel* z1 = vorher[static_cast<std::size_t>(2 * d)];
                TSpiel* z2 = vorher[static_cast<std::size_t>(2 * d + 1)];
                TTeam* team1 = gewinner(z1);
                TTeam* team2 = gewinner(z2);
                SetzeEintrittsPlatzierung(team1, wr);
                SetzeEintrittsPlatzierung(team2, wr);
                TSpiel* spiel = ErstelleSpiel(team1, team2, wr, false);
                for (TSpiel* z : {z1, z2}) {
                    // Only open feeders are linked; a finished one has already delivered its team
                    // above.
                    if (!z->Beendet())
                        z->SetSpielGewinner(spiel);
                }
            }
        }
        // Losers' round that pairs its feeders two by two.
        const int lp = e - 2 * j + 1;
        {
            // Round lp + 1 holds 2 * n matches. For j = 1 it is e, the first winners' round; later
            // it is the second losers' round of the previous pass.
            const std::vector<TSpiel*>& vorher = GetRunde(lp + 1);
            for (int f = 0; f < n; ++f) {
                TSpiel* z1 = vorher[static_cast<std::size_t>(2 * f)];
                TSpiel* z2 = vorher[static_cast<std::size_t>(2 * f + 1)];
                // From the first winners' round come its losers, later the losers' winners.
                TTeam* team1 = j == 1 ? verlierer(z1) : gewinner(z1);
                TTeam* team2 = j == 1 ? verlierer(z2) : gewinner(z2);
                SetzeEintrittsPlatzierung(team1, lp);
                SetzeEintrittsPlatzierung(team2, lp);
                TSpiel* spiel = ErstelleSpiel(team1, team2, lp, false);
                for (TSpiel* z : {z1, z2}) {
                    if (z->Beendet())
                        continue;
                    if (j == 1)
                        z->SetSpielVerlierer(spiel);
                    else
                        z->SetSpielGewinner(spiel);
                }
            }
        }
        // Losers' round against the teams dropping from winners' round j; the order is
        // reversed every other round so that teams that met on the winners' side stay apart.
        const int ld = e - 2 * j;
        {
            const std::vector<TSpiel*>& losers = GetRunde(ld + 1);
            const std::vector<TSpiel*>& winners = GetRunde(wr);
            for (int k = 0; k < n; ++k) {
                // With 8 slots and j = 1, k = 0 takes the loser of winners' match 1. Losers' match
                // 0 was fed by first-round matches 0 and 1, winners' match 1 by 2 and 3, so no
                // pairing from the first round can recur here.
                const int a = j % 2 == 1 ? n - k - 1 : k;
                TSpiel* z1 = losers[static_cast<std::size_t>(k)];
                TSpiel* z2 = winners[static_cast<std::size_t>(a)];
                TTeam* team1 = gewinner(z1);
                TTeam* team2 = verlierer(z2);
                SetzeEintrittsPlatzierung(team1, ld);
                SetzeEintrittsPlatzierung(team2, ld);
                TSpiel* spiel = ErstelleSpiel(team1, team2, ld, false);
                if (!z1->Beendet())
                    z1->SetSpielGewinner(spiel);
                if (!z2->Beendet())
                    z2->SetSpielVerlierer(spiel);
            }
        }
    }

    // The final: winner of the winners' final against the winner of the losers' final.
    TSpiel* winnersFinale = GetRunde(runden - 2)[0];
    // Losers' indices end at 0 because the last pass, j = g - 1, gives e - 2 * j = 0.
    TSpiel* losersFinale = GetRunde(0)[0];
    TTeam* team1 = gewinner(winnersFinale);
    TTeam* team2 = gewinner(losersFinale);
    SetzeEintrittsPlatzierung(team1, runden - 1);
    SetzeEintrittsPlatzierung(team2, runden - 1);
    TSpiel* finale = ErstelleSpiel(team1, team2, runden - 1, false);
    for (TSpiel* z : {winnersFinale, losersFinale}) {
        if (!z->Beendet())
            z->SetSpielGewinner(finale);
    }
    MeldeAktionen(false);
    return {};
}
