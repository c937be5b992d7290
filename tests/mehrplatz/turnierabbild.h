/*
 * TurnierAbbild walks from the global data hub to the tournament, its tables and then its
 * disciplines slot by slot, and gathers lines in one list that it joins at the end. The helpers
 * before it turn a match list, a time, a mode, a match or a team into text, with a dash or -1
 * where something is absent. Nothing is sorted here: lines and ids follow the order in which the
 * model hands them out, so a different order in a list is a difference in the text too.
 */
#pragma once

// The whole tournament of one instance as text, one fact a line, in a fixed order: what decides
// standings, placings and the next pairing, every round with its matches (teams, table, called,
// finished, winner, result, re-calls) and its lists, the brackets, the standings and placings,
// and every table with its match and discipline, and what the overview shows of it: the row's
// place, whether the row is shown and which match its shown panel holds (a click needs it).
// Owner and clients must give the same text; a client that missed a result differs.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/ttischanzeige.h"

namespace mehrplatz {

// Keeps the order of the list, so matches 3 and 7 give "3 7" and not the same text as "7 3". An
// empty list gives an empty string; the pointers must not be null.
inline QString Ids(const std::vector<TSpiel*>& aSpiele)
{
    QStringList ids;
    for (const TSpiel* spiel : aSpiele)
        ids << QString::number(spiel->SpielID());
    return ids.join(QLatin1Char(' '));
}

// Times are compared to the millisecond, so two instances that each took their own clock for the
// same call would differ here. An invalid time becomes a dash.
inline QString Zeit(const QDateTime& aZeit)
{
    return aZeit.isValid() ? aZeit.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz")) : QStringLiteral("-");
}

// The mode is written out by its values and not just its id, so two modes with the same id but
// different rules still differ. A discipline or bracket without a mode gives a dash.
inline QString Modus(const TSpielmodus* aModus)
{
    if (!aModus)
        return QStringLiteral("-");
    return QStringLiteral("%1 saetze=%2 tore=%3 verl=%4 max=%5 unentschieden=%6")
        .arg(aModus->ModusID())
        .arg(aModus->AnzahlSaetze())
        .arg(aModus->ToreSatzgewinn())
        .arg(aModus->EntscheidungssatzVerl())
        .arg(aModus->MaxToreEntscheidungssatz())
        .arg(aModus->UnentschiedenMoeglich());
}

inline QString SpielZeile(const TSpiel& aSpiel)
{
    // A side without a team yet is written as -1, so an open pairing still has both numbers.
    const auto id = [](const TTeam* aTeam) { return aTeam ? aTeam->TeamID() : -1; };
    // Each arg call fills the lowest marker still left, so the calls must stand in the order of
    // the numbers %1 to %17. A field put in the middle needs its call at the same place and the
    // later markers renumbered.
    return QStringLiteral("  spiel %1 nr=%2 runde=%3 teams=%4:%5 tisch=%6 gestartet=%7 aufgerufen=%8 aufruf=%9 "
                          "beendet=%10 gewinner=%11 ergebnis=%12 wiederaufruf=%13/%14/%15/%16 gesperrt=%17")
        .arg(aSpiel.SpielID())
        .arg(aSpiel.Spielnummer())
        .arg(aSpiel.Rundennummer())
        .arg(id(aSpiel.Team1()))
        .arg(id(aSpiel.Team2()))
        .arg(aSpiel.TischNummer())
        .arg(aSpiel.Gestartet())
        .arg(aSpiel.Aufgerufen())
        .arg(Zeit(aSpiel.Aufrufzeit()))
        .arg(aSpiel.Beendet())
        .arg(aSpiel.Gewinner())
        .arg(aSpiel.GetErgebnisString(true))
        .arg(aSpiel.Wiederaufruf())
        .arg(aSpiel.WiederaufrufTeamNr())
        .arg(aSpiel.WiederaufrufAnzahl())
        .arg(aSpiel.WiederaufrufBeendet())
        .arg(aSpiel.Gesperrt());
}

inline QString TeamZeile(const TTeam& aTeam)
{
    QStringList ergebnisse;
    for (const int e : aTeam.Ergebnisse())
        ergebnisse << QString::number(e);
    QStringList gegner;
    // One entry a round in the form round:team, for example "2:14"; a round without an opponent
    // gives "2:-1".
    for (const TGegnerEintrag& g : aTeam.Gegner())
        gegner << QStringLiteral("%1:%2").arg(g.Runde).arg(g.Gegner ? g.Gegner->TeamID() : -1);
    // The random value is fixed to six decimals: 0.1234561 and 0.1234564 both read 0.123456, while
    // a difference in the sixth place shows. The last call fills %14 and %15 together from the two
    // joined lists.
    return QStringLiteral("  team %1 nr=%2 zufall=%3 punkte=%4 saetze=%5:%6 tore=%7:%8 platz=%9 vorrunde=%10 "
                          "end=%11-%12 aus=%13 ergebnisse=%14 gegner=%15")
        .arg(aTeam.TeamID())
        .arg(aTeam.Teamnr())
        .arg(aTeam.Zufallswert(), 0, 'f', 6)
        .arg(aTeam.Punkte())
        .arg(aTeam.SaetzePlus())
        .arg(aTeam.SaetzeMinus())
        .arg(aTeam.TorePlus())
        .arg(aTeam.ToreMinus())
        .arg(aTeam.Platzierung())
        .arg(aTeam.VorrundenPlatzierung())
        .arg(aTeam.EndPlatzierungMin())
        .arg(aTeam.EndPlatzierungMax())
        .arg(aTeam.Ausgeschieden())
        .arg(ergebnisse.join(QLatin1Char(',')), gegner.join(QLatin1Char(',')));
}

inline QString TurnierAbbild()
{
    // Covers a missing hub as well as a hub without a tournament. Both give the same fixed text,
    // and the return after it is what lets the code below use Daten() without asking again.
    const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    if (!turnier)
        return QStringLiteral("kein Turnier\n");
    QStringList z;
    z << QStringLiteral("aktuell %1").arg(Ids(turnier->SpieleAktuell()));
    z << QStringLiteral("offen %1").arg(Ids(turnier->SpieleOffen()));
    // A free table belongs to no discipline; a taken one to its match's. The overview: the
    // row's place (its "Position"), whether it is shown, the match of its shown panel (-1: none).
    for (const auto& tisch : Daten()->TischListe()) {
        // There may be no display for the table. The line is written all the same, with zeile=0
        // and panel=-1, so the model's part can still be compared.
        const TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get());
        const bool zeile = anzeige && anzeige->PnlTisch && anzeige->PnlTisch->isVisible();
        const TSpielPanel* panel = anzeige ? anzeige->PnlSpielUebersicht() : nullptr;
        // A hidden panel counts as empty even if it still holds a match: with match 31 in a hidden
        // panel the line says -1, with the panel shown it says 31.
        const int gezeigt = panel && panel->isVisible() && panel->Spiel() ? panel->Spiel()->SpielID() : -1;
        z << QStringLiteral("tisch %1 nr=%2 belegt=%3 spiel=%4 disziplin=%5 position=%6 zeile=%7 panel=%8")
                 .arg(tisch->TischID())
                 .arg(tisch->Tischnummer())
                 .arg(tisch->Belegt())
                 .arg(tisch->SpielID())
                 .arg(tisch->DisziplinID())
                 .arg(tisch->Position())
                 .arg(zeile)
                 .arg(gezeigt);
    }
    // Empty slots leave no line. The slot number is written with the discipline, so the same
    // discipline in another slot gives another text.
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        const TDisziplin* d = turnier->Disziplin(slot);
        if (!d)
            continue;
        z << QStringLiteral("disziplin %1 %2 gestartet=%3 system=%4 vorrundeBeendet=%5 maxRunden=%6 modus=%7")
                 .arg(slot)
                 .arg(d->Bezeichnung())
                 .arg(d->Gestartet())
                 .arg(d->RundenSystem())
                 .arg(d->VorrundeBeendet())
                 .arg(d->MaxRunden())
                 .arg(Modus(d->SpielModusVorrunde()));
        for (const TTeam* team : d->Teams())
            z << TeamZeile(*team);
        QStringList platzierungen;
        // Ids are enough here and in the final placings, since the team lines above carry the
        // details; what these two lines add is the order.
        for (const TTeam* team : d->Platzierungen())
            platzierungen << QString::number(team->TeamID());
        z << QStringLiteral(" platzierungen %1").arg(platzierungen.join(QLatin1Char(' ')));
        QStringList endplatzierungen;
        for (const TTeam* team : d->EndPlatzierungen())
            endplatzierungen << QString::number(team->TeamID());
        z << QStringLiteral(" endplatzierungen %1").arg(endplatzierungen.join(QLatin1Char(' ')));
        // Shared by the preliminary rounds and the next round, which differ only in the name at
        // the start of the line. The three lists give ids alone, the match lines after them the
        // details, so a match that sits in the wrong list shows even when its own data agree.
        const auto runde = [&z](const QString& aName, const TVorrunde& aRunde) {
            z << QStringLiteral(" %1 %2 offen=%3 aktuell=%4 beendet=%5")
                     .arg(aName)
                     .arg(aRunde.Rundennummer())
                     .arg(Ids(aRunde.SpieleOffen()), Ids(aRunde.SpieleAktuell()), Ids(aRunde.SpieleBeendet()));
            for (const auto& spiel : aRunde.SpieleGesamt())
                z << SpielZeile(*spiel);
        };
        for (const auto& [nummer, r] : d->Vorrunden())
            runde(QStringLiteral("runde"), *r);
        // Without a next round the line is missing altogether, so an instance that has already
        // drawn it differs from one that has not.
        if (const TVorrunde* naechste = d->NaechsteRunde())
            runde(QStringLiteral("naechste"), *naechste);
        // Runs over the bracket constants as plain numbers, so Profi must stay the lowest and
        // Rookie the highest for each bracket between them to be visited. A bracket not yet
        // created is skipped.
        for (int ko = TKORunde::Profi; ko <= TKORunde::Rookie; ++ko) {
            const TKORunde* r = d->KORunde(ko);
            if (!r)
                continue;
            z << QStringLiteral(" ko %1 modus=%2 offen=%3 aktuell=%4 beendet=%5")
                     .arg(ko)
                     .arg(Modus(r->SpielModusGR()))
                     .arg(Ids(r->SpieleOffen()), Ids(r->SpieleAktuell()), Ids(r->SpieleBeendet()));
            for (const auto& spiel : r->SpieleGesamt())
                z << SpielZeile(*spiel);
        }
    }
    return z.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace mehrplatz
