/*
 * Builds a single-elimination bracket and derives round names and placements from a round's
 * distance to the final. Init creates all matches from the first round to the final, links
 * unfinished ones to their successors and adds the optional third-place match last. The placement
 * methods count from StartPlatzierung(), so the bracket can also play for places further down.
 * Round numbers start at 0 and the final lies in round Rundenanzahl() - 1, together with the
 * third-place match.
 */
#include "engines/tsingleko.h"

#include <algorithm>
#include <array>

#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"

namespace {

// Languages of the round names: English and French have their own, every other language
// (German, and Dutch, which has none) uses the German ones.
enum class TNamenSprache { Deutsch, Englisch, Franzoesisch };

TNamenSprache NamenSprache(int aSprache)
{
    switch (aSprache) {
    case 2:
        return TNamenSprache::Englisch;
    case 3:
        return TNamenSprache::Franzoesisch;
    default:
        return TNamenSprache::Deutsch;
    }
}

// Without data the result is 1, which NamenSprache maps to German.
int AktuelleSprache()
{
    const TDaten* daten = Daten();
    return daten ? daten->Sprache() : 1;
}

} // namespace

TSingleKO::TSingleKO(int aDisziplinID, int aKORundenID) : TKORunde(aDisziplinID, aKORundenID)
{
    // Only a default; Init sets the value again from its parameter and the bracket size.
    SetSpielPlatz3(true);
}

TSingleKO::~TSingleKO() = default;

// aDistanz is the number of rounds before the final: 0 or less names the final, 3 gives 1/8.
QString TSingleKO::KurzerRundenname(int aDistanz, int aSprache)
{
    if (aDistanz <= 0)
        return NamenSprache(aSprache) == TNamenSprache::Englisch ? QStringLiteral("Final") : QStringLiteral("Finale");
    return QStringLiteral("1/") + QString::number(qint64{1} << aDistanz);
}

QString TSingleKO::LangerRundenname(int aDistanz, int aSprache)
{
    const TNamenSprache sprache = NamenSprache(aSprache);
    static const std::array<QString, 4> deutsch = {QStringLiteral("Finale"), QStringLiteral("Halbfinale"),
                                                   QStringLiteral("Viertelfinale"), QStringLiteral("Achtelfinale")};
    static const std::array<QString, 4> englisch = {QStringLiteral("Final"), QStringLiteral("Semifinal"),
                                                    QStringLiteral("Quarterfinal"), QStringLiteral("Last 16")};
    static const std::array<QString, 4> franzoesisch = {QStringLiteral("Finale"), QStringLiteral("Demi-finale"),
                                                        QStringLiteral("Quarts de Finale"),
                                                        QStringLiteral("16 Dernière")};
    // A negative distance is treated as the final and can't index before the tables.
    const int d = std::max(aDistanz, 0);
    if (d < 4) {
        const auto i = static_cast<std::size_t>(d);
        switch (sprache) {
        case TNamenSprache::Englisch:
            return englisch[i];
        case TNamenSprache::Franzoesisch:
            return franzoesisch[i];
        default:
            return deutsch[i];
        }
    }
    // From the last 32 on the names follow one pattern, for brackets of any size.
    const QString teilnehmer = QString::number(qint64{1} << (d + 1));
    switch (sprache) {
    case TNamenSprache::Englisch:
        return QStringLiteral("Last ") + teilnehmer;
    case TNamenSprache::Franzoesisch:
        return teilnehmer + QStringLiteral(" Dernière");
    default:
        return QStringLiteral("1/") + QString::number(qint64{1} << d) + QStringLiteral(" Finale");
    }
}

QString TSingleKO::RundenBezeichnung(int aRundennr, bool aFinale) const
{
    // The last round holds two kinds of match, so the round number alone can't name them; the one
    // that isn't the final gets its own text.
    if (aRundennr >= Rundenanzahl() - 1 && !aFinale)
        return IdsText(QStringLiteral("IDS_23"));
    return KurzerRundenname(Rundenanzahl() - 1 - aRundennr, AktuelleSprache());
}

QString TSingleKO::RundenUeberschrift(int aRundennr, int aSprache) const
{
    return LangerRundenname(Rundenanzahl() - 1 - aRundennr, aSprache);
}

// Place a team is sure of on entering a round, which is the one a defeat there leads to. With
// start place 1 and four rounds it is 9, 5, 4 and 2, or 3 instead of 4 without a third-place
// match.
int TSingleKO::EintrittsPlatzierung(int aRundennr, bool aPlatz3Spiel) const
{
    const int s = StartPlatzierung();
    const int letzte = Rundenanzahl() - 1;
    if (aPlatz3Spiel)
        return s + 3;
    if (aRundennr >= letzte)
        return s + 1;
    // A semi-final loser still plays for third place when that match is played.
    if (aRundennr == letzte - 1)
        return s + (SpielPlatz3() ? 3 : 2);
    return s + (1 << (letzte - aRundennr));
}

// Places both teams of a match by its round. Losers outside the semi-finals get a final place,
// while winners before the last round get the entry place of the next one.
TKOErgebnisPlatzierungen TSingleKO::ErgebnisPlatzierungen(const TSpiel& aSpiel) const
{
    TKOErgebnisPlatzierungen p;
    p.Gewinner.Team = GewinnerVon(aSpiel);
    p.Verlierer.Team = VerliererVon(aSpiel);
    const int s = StartPlatzierung();
    const int r = aSpiel.Rundennummer();
    const int letzte = Rundenanzahl() - 1;
    if (r >= letzte) {
        // The final decides places s and s + 1, the third-place match s + 2 and s + 3.
        const int basis = aSpiel.Finale() ? s : s + 2;
        // The whole entry is replaced, so the team set above has to be carried over.
        p.Gewinner = {p.Gewinner.Team, basis, true, true, false};
        p.Verlierer = {p.Verlierer.Team, basis + 1, true, true, false};
    } else if (r == letzte - 1) {
        p.Gewinner.Platz = EintrittsPlatzierung(letzte, false);
        if (SpielPlatz3())
            p.Verlierer = {p.Verlierer.Team, EintrittsPlatzierung(letzte, true), false, false, false};
        else
            p.Verlierer = {p.Verlierer.Team, s + 2, true, true, false};
    } else {
        p.Gewinner.Platz = EintrittsPlatzierung(r + 1, false);
        // With start place 1 and four rounds, a first-round loser gets 1 + 8 = 9.
        p.Verlierer = {p.Verlierer.Team, s + (1 << (letzte - r)), true, true, false};
    }
    return p;
}

tl::expected<void, QString> TSingleKO::Init(int aDiszi, std::vector<TTeam*> aTeilnehmer, int aStartplatz,
                                            TDisziplin* aDisziplin, bool aSpielplatz3)
{
    if (!GTurnierController())
        return tl::make_unexpected(QStringLiteral("Kein Turniercontroller vorhanden."));
    // Read before the move below, which leaves the vector without its teams.
    const int anzahl = static_cast<int>(aTeilnehmer.size());
    BeginneInit(aDiszi, std::move(aTeilnehmer), aStartplatz, aDisziplin);
    // A field of fewer than two teams has no match to decide anything.
    if (AnzahlTeilnehmer() < 2)
        return tl::make_unexpected(QStringLiteral("Eine KO-Runde braucht mindestens zwei Teilnehmer."));

    const int b = Bracketgroesse(anzahl);
    int runden = 0;
    // Finds the number of rounds by doubling: a bracket of 8 gives 3.
    while ((1 << runden) < b)
        ++runden;
    // A bracket of two has no semi-finals and so no losers for a third-place match; the block at
    // the end relies on this.
    SetSpielPlatz3(aSpielplatz3 && b > 2);
    SetzeForm(b, runden, 0);
    MeldeAktionen(true);

    const std::vector<int>& order = Startpositionen();
    for (int j = 0; j < b / 2; ++j) {
        TTeam* team1 = TeamOderFreilos(order[static_cast<std::size_t>(2 * j)]);
        TTeam* team2 = TeamOderFreilos(order[static_cast<std::size_t>(2 * j + 1)]);
        TSpiel* spiel = ErstelleSpiel(team1, team2, 0, b == 2);
        // A match already finished on creation gets no entry place here; its winner receives one
        // in the next round's loop.
        if (spiel && !spiel->Beendet()) {
            SetzeEintrittsPlatzierung(team1, 0);
            SetzeEintrittsPlatzierung(team2, 0);
        }
    }
    for (int r = 1; r < runden; ++r) {
        const std::vector<TSpiel*>& vorher = GetRunde(r - 1);
        // Matches c and c + 1 feed match c / 2 of the next round, so the order of creation defines
        // the bracket.
        for (std::size_t c = 0; c + 1 < vorher.size(); c += 2) {
            TSpiel* zubringer1 = vorher[c];
            TSpiel* zubringer2 = vorher[c + 1];
            TTeam* team1 = zubringer1->Beendet() ? GewinnerVon(*zubringer1) : nullptr;
            TTeam* team2 = zubringer2->Beendet() ? GewinnerVon(*zubringer2) : nullptr;
            SetzeEintrittsPlatzierung(team1, r);
            SetzeEintrittsPlatzierung(team2, r);
            TSpiel* spiel = ErstelleSpiel(team1, team2, r, r == runden - 1);
            // A finished feeder has already delivered its winner; an unfinished one needs the link
            // so that its winner can move up later.
            for (TSpiel* zubringer : {zubringer1, zubringer2}) {
                if (!zubringer->Beendet())
                    zubringer->SetSpielGewinner(spiel);
            }
        }
    }
    // Comes after the loop, so the final is the first match created in the last round. Losers of
    // finished semi-finals enter at once, the others through the link set below.
    if (SpielPlatz3()) {
        const std::vector<TSpiel*>& halbfinale = GetRunde(runden - 2);
        TSpiel* halb1 = halbfinale[0];
        TSpiel* halb2 = halbfinale[1];
        TTeam* team1 = halb1->Beendet() ? VerliererVon(*halb1) : nullptr;
        TTeam* team2 = halb2->Beendet() ? VerliererVon(*halb2) : nullptr;
        SetzeEintrittsPlatzierung(team1, runden - 1, true);
        SetzeEintrittsPlatzierung(team2, runden - 1, true);
        TSpiel* spiel = ErstelleSpiel(team1, team2, runden - 1, false);
        for (TSpiel* halb : {halb1, halb2}) {
            if (!halb->Beendet())
                halb->SetSpielVerlierer(spiel);
        }
    }
    // Ends the reporting switched on above; no return lies between the two calls, so it can't stay
    // on.
    MeldeAktionen(false);
    return {};
}
