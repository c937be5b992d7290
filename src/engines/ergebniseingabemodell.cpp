/*
 * Turns goals typed set by set into a match result and writes a confirmed entry to the match.
 * TErgebnisEingabeModell keeps the raw goals per column in FTore; the constructor and SetTore both
 * end in Auswerten, which derives counted sets, winner and active columns from them, so these have
 * to be recomputed after any change to FTore. LaufendesErgebnisAbfragen runs the entry dialog
 * between two snapshots of the match and drops the entry, with a message, when the match changed
 * in between.
 */
#include "engines/ergebniseingabemodell.h"

#include <algorithm>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

namespace {

// Null without data, without a tournament or when the lookup finds no discipline; both callers
// handle that.
const TDisziplin* DisziplinVonErgebniseingabemodell(const TSpiel& aSpiel)
{
    const TDaten* daten = Daten();
    return daten && daten->Turnier() ? daten->Turnier()->Disziplin(aSpiel.DisziplinID()) : nullptr;
}

} // namespace

// A knock-out match takes the mode of its round, others the preliminary mode of the discipline.
// DoubleKO stays at its default when the round is not found.
TErgebnisEingabeRahmen ErgebnisEingabeRahmen(const TSpiel& aSpiel)
{
    TErgebnisEingabeRahmen rahmen;
    rahmen.KOSpiel = aSpiel.IsKOSpiel();
    const TDisziplin* disziplin = DisziplinVonErgebniseingabemodell(aSpiel);
    const TSpielmodus* modus = nullptr;
    if (disziplin && rahmen.KOSpiel) {
        if (const TKORunde* runde = disziplin->KORunde(aSpiel.KORundenID())) {
            modus = runde->SpielModusGR();
            rahmen.DoubleKO = runde->DoppelKO();
        }
    } else if (disziplin) {
        modus = disziplin->SpielModusVorrunde();
    }
    rahmen.DoubleKOFinale = rahmen.DoubleKO && aSpiel.Finale();
    if (modus) {
        rahmen.Modus = *modus;
    } else {
        // Without a discipline, round or mode the first standard mode steps in, so the model has a
        // mode to work with. It must be copied, as the list ends with this block.
        const TSpielModi standard = ErstelleStandardSpielmodi();
        rahmen.Modus = *standard.Spielmodus(0);
    }
    return rahmen;
}

// Empty when the match belongs to no known knock-out round. aSprache affects single knock-out
// names alone.
QString KORundenname(const TSpiel& aSpiel, int aSprache)
{
    const TDisziplin* disziplin = DisziplinVonErgebniseingabemodell(aSpiel);
    const TKORunde* runde = disziplin ? disziplin->KORunde(aSpiel.KORundenID()) : nullptr;
    if (!runde)
        return {};
    if (runde->DoppelKO())
        return runde->RundenBezeichnung(aSpiel.Rundennummer(), false);
    // The name depends on the distance from the last round: with 4 rounds, round number 3 gives 0
    // and round number 1 gives 2.
    return TSingleKO::LangerRundenname(runde->Rundenanzahl() - 1 - aSpiel.Rundennummer(), aSprache);
}

TErgebnisEingabeModell::TErgebnisEingabeModell(const TErgebnisEingabeRahmen& aRahmen, const TSaetze& aGespeichert,
                                               int aGespeicherterGewinner, bool aAendern)
    : FRahmen(aRahmen)
    , FGespeichert(aGespeichert)
    , FGespeicherterGewinner(aGespeicherterGewinner)
    , FAendern(aAendern)
{
    const int n = std::max(1, FRahmen.Modus.AnzahlSaetze());
    // An odd number of sets needs a majority, 5 giving 3; with an even number the full count is
    // needed, 4 giving 4.
    FSaetzeNoetig = n % 2 == 1 ? n / 2 + 1 : n;
    FTore.assign(static_cast<std::size_t>(n + (FRahmen.DoubleKOFinale ? 1 : 0)), {0, 0});
    // Stored sets are numbered from 1. Numbers outside the columns are skipped, and goals above
    // the column's limit are cut down to it.
    for (const auto& [nr, satz] : aGespeichert) {
        if (nr < 1 || nr > Spalten())
            continue;
        FTore[static_cast<std::size_t>(nr - 1)] = {std::clamp(satz.ToreTeam1(), 0, MaxTore(nr)),
                                                   std::clamp(satz.ToreTeam2(), 0, MaxTore(nr))};
    }
    Auswerten();
}

// Sets are capped at the goals that win a set, the last column at the higher limit for the
// deciding set. With 5 and 8, the last column accepts 8 and the ones before it 5.
int TErgebnisEingabeModell::MaxTore(int aSpalte) const
{
    const int satz = std::max(0, FRahmen.Modus.ToreSatzgewinn());
    if (aSpalte == Spalten())
        return std::max(satz, FRahmen.Modus.MaxToreEntscheidungssatz());
    return satz;
}

int TErgebnisEingabeModell::Tore(int aSpalte, int aTeam) const
{
    if (aSpalte < 1 || aSpalte > Spalten())
        return 0;
    return FTore[static_cast<std::size_t>(aSpalte - 1)][aTeam == Team2 ? 1 : 0];
}

bool TErgebnisEingabeModell::SpalteAktiv(int aSpalte) const
{
    return aSpalte >= 1 && aSpalte <= FAktiveSpalten;
}

// Proposes the other side's goals for aTore. In an extended deciding set with s = 5 and m = 8: 3
// gives 5, 4 gives 6, 6 gives 8, 7 gives 8 and 8 gives 6. In other sets 3 gives 5, while 5 leaves
// the other side as it was.
int TErgebnisEingabeModell::Ergaenzung(int aSpalte, int aTore, int aAndereTore) const
{
    const TSpielmodus& modus = FRahmen.Modus;
    const int s = modus.ToreSatzgewinn();
    int andere = aAndereTore;
    if (aSpalte == modus.AnzahlSaetze() && modus.EntscheidungssatzVerl()) {
        const int m = modus.MaxToreEntscheidungssatz();
        if (aTore == m)
            andere = m - 2;
        else if (aTore == m - 1)
            andere = m; // one goal below the cap: the other side reached the cap
        else if (aTore > s - 2)
            andere = aTore + 2;
        else
            andere = s;
    } else if (aTore < s) {
        andere = s;
    }
    return std::clamp(andere, 0, MaxTore(aSpalte));
}

void TErgebnisEingabeModell::SetTore(int aSpalte, int aTeam, int aTore, bool aVervollstaendigen)
{
    if (aSpalte < 1 || aSpalte > Spalten())
        return;
    auto& satz = FTore[static_cast<std::size_t>(aSpalte - 1)];
    const std::size_t eigene = aTeam == Team2 ? 1 : 0;
    satz[eigene] = std::clamp(aTore, 0, MaxTore(aSpalte));
    // A mode without a goal target offers nothing to complete towards, so the other side keeps its
    // goals.
    if (aVervollstaendigen && FRahmen.Modus.ToreSatzgewinn() != 0)
        satz[1 - eigene] = Ergaenzung(aSpalte, satz[eigene], satz[1 - eigene]);
    Auswerten();
}

void TErgebnisEingabeModell::Auswerten()
{
    FSaetze.clear();
    int gewonnen1 = 0;
    int gewonnen2 = 0;
    int letzter = 0;
    bool entschieden = false;
    // Sets behind an empty one, or behind the set that decided the match, may still hold
    // goals in their (disabled) columns: they neither count nor go back to the match.
    for (int k = 1; k <= Spalten() && !entschieden; ++k) {
        const auto& satz = FTore[static_cast<std::size_t>(k - 1)];
        // A 0:0 column counts as not played and ends the evaluation, even if later columns hold
        // goals.
        if (satz[0] == 0 && satz[1] == 0)
            break;
        FSaetze[k] = TSatzErgebnis(satz[0], satz[1]);
        letzter = k;
        if (satz[0] > satz[1])
            ++gewonnen1;
        else if (satz[1] > satz[0])
            ++gewonnen2;
        entschieden = gewonnen1 >= FSaetzeNoetig || gewonnen2 >= FSaetzeNoetig;
    }
    // An undecided match opens one column beyond the last played set. Best of three: after 5:2 and
    // 3:5 three columns are active, after 5:2 and 5:3 two.
    FAktiveSpalten = entschieden ? letzter : std::min(Spalten(), letzter + 1);

    const TSpielmodus& modus = FRahmen.Modus;
    if (gewonnen1 > gewonnen2 && letzter >= FSaetzeNoetig)
        FGewinner = 1;
    else if (gewonnen2 > gewonnen1 && letzter >= FSaetzeNoetig)
        FGewinner = 2;
    else if (modus.UnentschiedenMoeglich() && letzter == modus.AnzahlSaetze())
        FGewinner = 0;
    else
        FGewinner = -1;
    // A knock-out match cannot end level.
    FBestaetigenAktiv = FGewinner == 1 || FGewinner == 2 || (FGewinner == 0 && !FRahmen.KOSpiel);
    FGeaendert = FAendern && FSaetze != FGespeichert;
    FGewinnerGeaendert = FGewinner != FGespeicherterGewinner;
}

TErgebnisEingabe TErgebnisEingabeModell::Bestaetigen(bool aZwischenergebnis) const
{
    TErgebnisEingabe eingabe;
    // Must be cleared here, because an untouched TErgebnisEingabe is what Abbrechen returns for a
    // cancelled entry.
    eingabe.Abgebrochen = false;
    eingabe.Zwischenergebnis = aZwischenergebnis;
    eingabe.Geaendert = FGeaendert;
    eingabe.GewinnerGeaendert = FGewinnerGeaendert;
    // May be -1 for an interim result; LaufendesErgebnisAbfragen does not pass the winner on in
    // that case.
    eingabe.Gewinner = FGewinner;
    eingabe.Saetze = FSaetze;
    return eingabe;
}

TErgebnisEingabe TErgebnisEingabeModell::Abbrechen()
{
    return TErgebnisEingabe{};
}

TErgebnisAbfrage LaufendesErgebnisAbfragen(TSpiel& aSpiel, const std::function<void(TSpiel&)>& aZwischenAnzeige)
{
    TDaten* daten = Daten();
    IErgebnisPort* dialoge = daten ? daten->ErgebnisDialoge() : nullptr;
    if (!dialoge)
        return TErgebnisAbfrage::Abgebrochen;
    // Has to be taken before the dialog opens, as the comparison afterwards relies on it.
    const TErgebnisStand vorher = ErgebnisStand(aSpiel);
    TErgebnisEingabe eingabe = dialoge->ErgebnisEingeben(aSpiel, false);
    if (eingabe.Abgebrochen)
        return TErgebnisAbfrage::Abgebrochen;
    // The dialog ran an event loop: another PC's result may have finished the match meanwhile.
    if (!ErgebnisUnveraendert(aSpiel, vorher))
        return TErgebnisAbfrage::Ueberholt;
    // The sets go in before the interim display and the winner, so the callback sees the new
    // goals.
    aSpiel.SetSaetze(std::move(eingabe.Saetze));
    if (eingabe.Zwischenergebnis) {
        if (aZwischenAnzeige)
            aZwischenAnzeige(aSpiel);
        daten->UpdateZwischenergebnisInfo();
        return TErgebnisAbfrage::Zwischenergebnis;
    }
    aSpiel.SetGewinner(eingabe.Gewinner);
    return TErgebnisAbfrage::Beendet;
}

// The result text is filled for finished matches alone, so goals changing in a match that is still
// running do not count as a change.
TErgebnisStand ErgebnisStand(const TSpiel& aSpiel)
{
    return {aSpiel.Gestartet(), aSpiel.Beendet(), aSpiel.Gewinner(),
            aSpiel.Beendet() ? aSpiel.GetErgebnisString(false) : QString()};
}

QString ErgebnisUeberholtText(const char* aID)
{
    const TDaten* daten = Daten();
    // The language is forced into 1 to 4, with 1 when there is no data.
    const auto sprache = static_cast<TSprache>(std::clamp(daten ? daten->Sprache() : 1, 1, 4));
    return TTextKatalog::Text(QStringLiteral("ErgebnisUeberholt"), QString::fromLatin1(aID), sprache);
}

void MeldeErgebnisUeberholt(const TSpiel& aSpiel, const QString& aGrund)
{
    const QString team1 = aSpiel.Team1() ? aSpiel.Team1()->Teamname() : QString();
    const QString team2 = aSpiel.Team2() ? aSpiel.Team2()->Teamname() : QString();
    QString stand;
    if (aSpiel.Beendet()) {
        const QString sieger = aSpiel.Gewinner() == 1   ? team1
                               : aSpiel.Gewinner() == 2 ? team2
                                                        : ErgebnisUeberholtText("Unentschieden");
        stand = ErgebnisUeberholtText("EsGilt").arg(sieger, aSpiel.GetErgebnisString(false));
    } else {
        stand = ErgebnisUeberholtText("KeinErgebnis");
    }
    // The match number is filled in first, then the four texts in a single call, so a percent sign
    // with a digit in a team name is not taken for a placeholder.
    const QString text = ErgebnisUeberholtText("Meldung").arg(aSpiel.SpielID()).arg(team1, team2, aGrund, stand);
    // Logger and prompt are independent of each other: without a prompt port the message still
    // reaches the log.
    if (TNxLogger* logger = getDefaultLogger())
        logger->warn(QStringLiteral("TErgebnisEingabe"), text, NXLCAT_NONE);
    const TDaten* daten = Daten();
    if (IRueckfragePort* rueckfrage = daten ? daten->Rueckfrage() : nullptr)
        (void)rueckfrage->Bestaetigen(text, TRueckfrageKnoepfe::Ok);
}

bool ErgebnisUnveraendert(const TSpiel& aSpiel, const TErgebnisStand& aVorher)
{
    const TErgebnisStand jetzt = ErgebnisStand(aSpiel);
    if (jetzt == aVorher)
        return true;
    QString grund;
    // The order picks the reason: finished meanwhile comes first, then put back. Anything else,
    // such as a corrected result of a match already finished, is reported as changed.
    if (jetzt.Beendet && !aVorher.Beendet)
        grund = aSpiel.ErgebnisVon().isEmpty() ? ErgebnisUeberholtText("DieserPlatz")
                                               : ErgebnisUeberholtText("VonPlatz").arg(aSpiel.ErgebnisVon());
    else if (!jetzt.Gestartet && aVorher.Gestartet)
        grund = ErgebnisUeberholtText("Zurueckgestellt");
    else
        grund = ErgebnisUeberholtText("Geaendert");
    MeldeErgebnisUeberholt(aSpiel, grund);
    return false;
}
