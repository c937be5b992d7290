/*
 * Answers the questions a discipline view asks on clicks and edits, and carries out the changes
 * that follow. The functions share no state: each works from its arguments and returns a decision,
 * a text or a list. The decisions and the changes are separate: TeamKlickSpalte2 says which toggle
 * applies, while AnmeldungUmschalten and AbreiseUmschalten switch without asking it, so a caller
 * has to ask first. Only these two toggles and SpielerErsetzen change the tournament's data.
 */
#include "engines/frameaktionen.h"

#include <algorithm>
#include <limits>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "model/spielerlisten.h"
#include "model/ordnerpfad.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "utility/unitutility.h"

namespace frameaktionen {

namespace {

// Fields smaller than this cannot lose a team while the Swiss pairings run.
constexpr int kMindestTeamsFuerAbreise = 16;

bool Fehlt(const TTeam* aTeam)
{
    return !aTeam || aTeam->TeamFreilos();
}

} // namespace

TKOMenue KOMenue(const TSpiel* aSpiel)
{
    // Both slots need a real team before the match itself is asked; this check also keeps the null
    // match away from the dereference below.
    if (!aSpiel || Fehlt(aSpiel->Team1()) || Fehlt(aSpiel->Team2()))
        return TKOMenue::Verborgen;
    return TKORunde::ErgebnisAenderbar(*aSpiel) ? TKOMenue::Moeglich : TKOMenue::NichtMoeglich;
}

int SchnellGewinner(const TSpiel& aSpiel, const QString& aZelltext, int aSlot)
{
    const auto nennt = [&](int aNr) {
        const TTeam* team = aNr == 1 ? aSpiel.Team1() : aSpiel.Team2();
        return team && aZelltext == team->Teamname();
    };
    // The clicked slot decides first: if both teams are called "Adler" and slot 2 was clicked, the
    // result is 2, whereas the checks below would give 1.
    if ((aSlot == 1 || aSlot == 2) && nennt(aSlot))
        return aSlot;
    if (nennt(1))
        return 1;
    return nennt(2) ? 2 : 0;
}

bool AbreiseGesperrt(const TDisziplin& aDisziplin)
{
    // All three conditions must hold: 15 teams in a running Swiss preliminary are locked, 16 are
    // not.
    return aDisziplin.RundenSystem() == TDisziplin::SystemSchweizer && !aDisziplin.VorrundeBeendet()
           && static_cast<int>(aDisziplin.Teams().size()) < kMindestTeamsFuerAbreise;
}

TTeamKlick TeamKlickSpalte2(const TDisziplin& aDisziplin)
{
    if (!aDisziplin.Gestartet() || aDisziplin.MonsterDYP())
        return TTeamKlick::Anmeldung;
    return AbreiseGesperrt(aDisziplin) ? TTeamKlick::Nichts : TTeamKlick::Abreise;
}

QString AnmeldungUmschalten(TTeam& aTeam)
{
    // The old state is read before the switch because it also picks the journal line: a team that
    // was registered gets the deregistration text.
    const bool war = aTeam.Angemeldet();
    aTeam.SetAngemeldet(!war);
    return aTeam.GetStatusStr(war ? STATUS_TEAM_ABGEMELDET : STATUS_TEAM_ANGEMELDET);
}

QString AbreiseUmschalten(TTeam& aTeam)
{
    const bool war = aTeam.Abgereist();
    aTeam.SetAbgereist(!war);
    return aTeam.GetStatusStr(war ? STATUS_TEAM_ZURUECK : STATUS_TEAM_ABGEREIST);
}

int TopSeedZiel(int aTopSeed, int aAnzahl, bool aHoch)
{
    // Position 1 is the top, so up means a smaller number: of 4 seeds, 3 moves up to 2 and down to
    // 4, while 1 up and 4 down give 0. A position outside 1 to aAnzahl gives 0 too.
    if (aHoch)
        return aTopSeed >= 2 && aTopSeed <= aAnzahl ? aTopSeed - 1 : 0;
    return aTopSeed >= 1 && aTopSeed < aAnzahl ? aTopSeed + 1 : 0;
}

int Warnzeitwert(const QString& aText, int aGespeichert)
{
    bool ok = false;
    const int wert = aText.trimmed().toInt(&ok);
    // Only the stored fallback is made positive; a number that parses is returned with its sign.
    return ok ? wert : std::abs(aGespeichert);
}

std::vector<TTeam*> SucheTeams(const std::vector<TTeam*>& aTeams, const QString& aSuchtext,
                               const std::function<QString(const TTeam&)>& aBezeichnung)
{
    const QString text = aSuchtext.toLower();
    // An empty search hands the list back as it is, null entries included; a real search drops
    // them.
    if (text.isEmpty())
        return aTeams;
    std::vector<TTeam*> treffer;
    for (TTeam* team : aTeams) {
        if (team && aBezeichnung(*team).toLower().contains(text))
            treffer.push_back(team);
    }
    return treffer;
}

QStringList TeamlisteZeilen(const std::vector<TTeam*>& aTeams, bool aDoppel)
{
    QStringList zeilen{QStringLiteral("sep=")};
    zeilen.append(aDoppel ? QStringLiteral("Spielernr1\tSpieler1\tSpielernr2\tSpieler2\tDisziplin\tAngemeldet\tBezahlt")
                          : QStringLiteral("Spielernr1\tSpieler1\tDisziplin\tAngemeldet\tBezahlt"));
    const auto janein = [](bool aWert) { return aWert ? QStringLiteral("Ja") : QStringLiteral("Nein"); };
    for (const TTeam* team : aTeams) {
        if (!team)
            continue;
        QStringList zellen;
        // A missing player still fills two cells, so the later columns stay under their headings.
        const auto spieler = [&zellen](const TSpieler* aSpieler) {
            zellen.append(CSVTextzelle(aSpieler ? aSpieler->Spielernummer() : QString()));
            zellen.append(CSVTextzelle(TSpieler::GetName(aSpieler, true, true, false, true, false)));
        };
        spieler(team->Spieler1());
        if (aDoppel)
            spieler(team->Spieler2());
        zellen.append(CSVTextzelle(team->GetDisziplinBezeichnung(0)));
        zellen.append(CSVTextzelle(janein(team->Angemeldet())));
        zellen.append(CSVTextzelle(janein(team->Bezahlt())));
        zeilen.append(zellen.join(QLatin1Char('\t')));
    }
    return zeilen;
}

QString TeamlisteDateiname(const TDisziplin& aDisziplin, const TTurnier& aTurnier)
{
    return NameMitZusatz({}, BereinigeDateiname(aDisziplin.BezeichnungLang()) + QLatin1Char('_') + BereinigeDateiname(aTurnier.Ort()),
                         QLatin1Char('_') + aTurnier.Turnierstart().date().toString(QStringLiteral("yyyy_MM_dd"))
                             + QStringLiteral(".csv"));
}

QString MitCSVEndung(const QString& aDatei)
{
    // The comparison is case-sensitive: "Liste.CSV" becomes "Liste.CSV.csv".
    return aDatei.endsWith(QStringLiteral(".csv"), Qt::CaseSensitive) ? aDatei : aDatei + QStringLiteral(".csv");
}

bool SpielerErsetzen(TTurnier& aTurnier, TTeam& aTeam, int aSlot, TSpieler* aNeu)
{
    // Any slot other than 1 or 2 leaves alt null and ends in the refusal below, before anything is
    // changed.
    TSpieler* alt = aSlot == 1 ? aTeam.Spieler1() : aSlot == 2 ? aTeam.Spieler2() : nullptr;
    if (!alt || !aNeu || alt == aNeu)
        return false;
    const int diszi = aTeam.DisziplinID();
    alt->RemoveTeam(diszi, &aTeam);
    // Counted after the removal above, so that this team no longer keeps the old player among the
    // participants; a team in another discipline still does.
    if (alt->AnzahlTeams() == 0) {
        std::vector<TTeilnehmer> teilnehmer = aTurnier.Teilnehmer();
        std::erase_if(teilnehmer, [alt](const TTeilnehmer& t) { return t.Spieler == alt; });
        aTurnier.SetTeilnehmer(std::move(teilnehmer));
    }
    if (aSlot == 1) {
        aTeam.SetSpieler1(aNeu);
        aTeam.SetSpieler1ID(static_cast<int>(aNeu->ID()));
    } else {
        aTeam.SetSpieler2(aNeu);
        aTeam.SetSpieler2ID(static_cast<int>(aNeu->ID()));
    }
    aNeu->AddTeam(&aTeam, aTurnier.Disziplin(diszi), false);
    const auto& teilnehmer = aTurnier.Teilnehmer();
    // The new player may already take part through another team, so an entry is added only if none
    // points to them.
    if (std::none_of(teilnehmer.begin(), teilnehmer.end(), [aNeu](const TTeilnehmer& t) { return t.Spieler == aNeu; }))
        aTurnier.AddTeilnehmer(aNeu->Spielernummer(), aNeu);
    return true;
}

int MDYPFreiloseNachmeldung(const std::vector<TTeam*>& aTeams)
{
    // The maximum marks "no first player found". First players with 3, 2 and 5 byes give 2 + 1 =
    // 3; the check at the end keeps the marker from overflowing.
    int wenigste = std::numeric_limits<int>::max();
    for (const TTeam* team : aTeams) {
        if (team && team->Spieler1())
            wenigste = std::min(wenigste, team->Spieler1()->MDYPFreilose());
    }
    // Without teams nobody has had a bye yet: the newcomer starts one ahead of nothing.
    return wenigste == std::numeric_limits<int>::max() ? 1 : wenigste + 1;
}

} // namespace frameaktionen
