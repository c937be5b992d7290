/*
 * Sends a whole tournament to the database anew and gives its objects the row ids that come back.
 * Planen turns the tournament into an ordered list of steps, Ausfuehren sends them one by one, and
 * Zurueckschreiben finds the objects again by their keys and stores the ids. A step can refer to
 * an earlier one by its index, and its argument then takes the id that step produced. The
 * tournament's id is shared through FTurnierID, which the tournament step sets and the later steps
 * read, so that step has to run first. The single ReInit methods send the same steps one at a time
 * and write the id straight to the object they were given.
 */
#include "db/treinitialisierung.h"

#include <cmath>
#include <unordered_map>

#include <QDateTime>

#include "db/iladefortschrittport.h"
#include "db/tanweisung.h"
#include "db/tpostgresqldatenbank.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "model/tdatenbankaktion.h"
#include "model/tdaten.h"
#include "model/tzugangsdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"
#include "utility/systeminfo.h"

namespace {

const QString kModulTreinitialisierung = QStringLiteral("TReInitialisierung");

// Fees travel in cents, halves rounded to the even neighbour (the default rounding mode).
qint64 Cent(double aBetrag)
{
    // Rounding is needed because a binary double seldom hits the cent: 0.29 * 100.0 is slightly
    // below 29, and the cast alone would cut it to 28.
    return static_cast<qint64>(std::nearbyint(aBetrag * 100.0));
}

qint64 IdOderMinusEins(const TSpieler* aSpieler)
{
    // A team without a second player, for instance, sends -1 in that place.
    return aSpieler ? aSpieler->ID() : -1;
}


// The outcome of an id function as the progress view shows it: nothing after a refusal in
// error state, the failure text after a -1, the failure text and the driver's message after
// a failed statement.
template <class Zeilenschreiber>
qint64 IdAuswerten(const tl::expected<qint64, TDatenbankFehler>& aErgebnis, const QString& aErfolg,
                   const QString& aMisserfolg, Zeilenschreiber&& aZeile, TNxLogger* aLog)
{
    // An error that is not an exception stays silent here, because Ausfuehren writes one line for
    // the whole run instead of one for each refused step.
    if (!aErgebnis) {
        if (aErgebnis.error().Fehlerart == TDatenbankFehler::Art::Ausnahme) {
            aZeile(aMisserfolg);
            aZeile(aErgebnis.error().Meldung);
        }
        return -1;
    }
    const qint64 id = *aErgebnis;
    // The statement ran, but the server answered -1, which counts as a failure. The return value
    // is -1 in this case and after an error alike, so a caller that must tell them apart has to
    // look at aErgebnis itself.
    if (id == -1) {
        aZeile(aMisserfolg);
    } else {
        // The number is simply appended, so the success text has to end in a blank: "Team neu
        // initialisiert mit ID " and 311 make one line.
        const QString text = aErfolg + QString::number(id);
        if (aLog->isInfo())
            aLog->info(kModulTreinitialisierung, text);
        aZeile(text);
    }
    return id;
}

template <class Zeilenschreiber>
bool BoolAuswerten(const tl::expected<bool, TDatenbankFehler>& aErgebnis, const QString& aErfolg,
                   const QString& aMisserfolg, const QString& aFehler, Zeilenschreiber&& aZeile)
{
    // Three texts for three outcomes: true and false each have their own, and a failed statement
    // writes aFehler followed by the driver's message. A refusal writes nothing, and the caller
    // sees false as it does after a failure.
    if (!aErgebnis) {
        if (aErgebnis.error().Fehlerart == TDatenbankFehler::Art::Ausnahme) {
            aZeile(aFehler);
            aZeile(aErgebnis.error().Meldung);
        }
        return false;
    }
    aZeile(*aErgebnis ? aErfolg : aMisserfolg);
    return *aErgebnis;
}

} // namespace

// Written when the error state is already there before the first step, so nothing at all has been
// sent.
const QString TReInitialisierung::FehlerzustandText = QStringLiteral(
    "Die Datenbank ist im Fehlerzustand (keine Verbindung): nichts gesendet. Bitte die Verbindung prüfen und den "
    "Liveticker danach neu initialisieren.");

// Written when the error state is found after the loop, when some steps may already have reached
// the server.
const QString TReInitialisierung::AbbruchText = QStringLiteral(
    "Die Verbindung zur Datenbank ist während des Neuaufbaus verloren gegangen: nicht alles wurde gesendet. Bitte die "
    "Verbindung prüfen und den Liveticker danach neu initialisieren.");

// The progress port may be null, and then the lines are dropped. It is kept as a plain pointer, so
// it has to outlive this object.
TReInitialisierung::TReInitialisierung(TPostgreSQLDatenbank& aDatenbank, ILadeFortschrittPort* aFortschritt)
    : FDatenbank(aDatenbank), FFortschritt(aFortschritt)
{
}

void TReInitialisierung::Zeile(const QString& aText)
{
    if (FFortschritt)
        FFortschritt->MemoZeile(aText);
}

namespace {

// The steps of the plan that give an object its new id, by the object's address (only while
// the plan is built, on the user-interface thread).
using TVerweisTabelle = std::unordered_map<const void*, int>;

// The argument aName takes the id of aObjekt's step when the run has one for it.
void Verweis(TReInitSchritt& aSchritt, const TVerweisTabelle* aTabelle, const QString& aName, const void* aObjekt)
{
    // Without a table, as in the single calls, the step keeps the id that was read from the object
    // when the step was built.
    if (!aTabelle || !aObjekt)
        return;
    // Only objects whose step is already in the plan are found, so the order in which Planen adds
    // steps decides which references come about. If team 1 of a match has step 4, the match step
    // gets the pair "_team1_dbid" and 4.
    const auto eintrag = aTabelle->find(aObjekt);
    if (eintrag != aTabelle->end())
        aSchritt.Verweise.emplace_back(aName, eintrag->second);
}

// Common frame of the steps that return a new row id. An answer of -1 and a failed statement start
// with the same line, as one text serves for both; after the failed statement the driver's message
// follows.
TReInitSchritt IdSchritt(const QString& aOperation, TFunktionsaufruf aAufruf, const QString& aErfolg,
                         const QString& aMisserfolg)
{
    TReInitSchritt schritt;
    schritt.FArt = TReInitSchritt::Art::Id;
    schritt.Operation = aOperation;
    schritt.Aufruf = std::move(aAufruf);
    schritt.Erfolg = aErfolg;
    schritt.Misserfolg = aMisserfolg;
    schritt.Fehler = aMisserfolg;
    return schritt;
}

TReInitSchritt SchrittTurnier(const TTurnier& aTurnier, const QString& aVerantwortlicher)
{
    TFunktionsaufruf aufruf(QStringLiteral("turnier_neu_initialisieren"));
    // This is the one step that brings its own tournament id. Schritt reads it back out of the
    // arguments and uses it for the steps that follow. It is -1 for a tournament not yet in the
    // database, and Planen then adds a reference to the creating step.
    aufruf.Arg(QStringLiteral("_turnierid"), aTurnier.ID())
        .Arg(QStringLiteral("turniername"), aTurnier.Name())
        .Arg(QStringLiteral("turnierort"), aTurnier.Ort())
        .Arg(QStringLiteral("turnierstart"), aTurnier.Turnierstart())
        .Arg(QStringLiteral("turnierende"), aTurnier.Turnierende())
        .Arg(QStringLiteral("_gestartet"), aTurnier.Gestartet())
        .Arg(QStringLiteral("_beendet"), aTurnier.Beendet())
        .Arg(QStringLiteral("_oeffentlich"), aTurnier.Oeffentlich())
        .Arg(QStringLiteral("_startgeld_mitglieder"), Cent(aTurnier.StartgeldMitglieder()))
        .Arg(QStringLiteral("_startgeld_junioren"), Cent(aTurnier.StartgeldJunioren()))
        .Arg(QStringLiteral("_aufschlag_nichtmitglieder"), Cent(aTurnier.AufschlagNichtMitglieder()))
        .Arg(QStringLiteral("_aufschlag_nichtmitglieder_junioren"), Cent(aTurnier.AufschlagNichtMitgliederJunioren()))
        .Arg(QStringLiteral("_gemeinsame_vorrunde_einzel"), aTurnier.GemeinsameVorrundeEinzel())
        .Arg(QStringLiteral("_gemeinsame_vorrunde_doppel"), aTurnier.GemeinsameVorrundeDoppel())
        .Arg(QStringLiteral("_max_teilnehmer_einzel"), aTurnier.MaxTeilnehmerEinzel())
        .Arg(QStringLiteral("_max_teilnehmer_doppel"), aTurnier.MaxTeilnehmerDoppel())
        .Arg(QStringLiteral("verantwortlicher"), aVerantwortlicher)
        .Arg(QStringLiteral("_voranmeldung_laeuft"), aTurnier.VoranmeldungLaeuft())
        .Arg(QStringLiteral("_itsf_turnier"), aTurnier.ITSFTurnier())
        .Arg(QStringLiteral("_multitable_turnier"), aTurnier.MultiTableTurnier())
        .Arg(QStringLiteral("benutzername"), GetWindowsBenutzer())
        .Arg(QStringLiteral("pcname"), GetComputername());
    TReInitSchritt schritt;
    schritt.FArt = TReInitSchritt::Art::Turnier;
    schritt.Operation = QStringLiteral("ReInitTurnier");
    schritt.Aufruf = std::move(aufruf);
    // The success line names the id the run ends up with.
    schritt.Erfolg = QStringLiteral("Liveticker für Turnier mit ID %1 neu initialisiert");
    schritt.Misserfolg = QStringLiteral("Liveticker für  Turnier konnte nicht neu initialisiert werden");
    schritt.Fehler = QStringLiteral("Fehler beim neu initialisieren eines Turniers");
    // Planen takes this key away again, since the step answers true or false and brings no id to
    // store.
    schritt.Objekt.FArt = TReInitObjekt::Art::Turnier;
    return schritt;
}

TReInitSchritt SchrittDisziplin(const TDisziplin& aDisziplin)
{
    // The bye team is sent by its TeamID, the program's own number, and not by its database id; -1
    // says that there is none.
    const TTeam* freilos = aDisziplin.TeamFreilos();
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_disziplin"));
    // The -1 only holds the place of the argument: Schritt replaces it by name with FTurnierID
    // before the call. The other steps below do the same.
    aufruf.Arg(QStringLiteral("_turnierid"), qint64(-1))
        .Arg(QStringLiteral("_bezeichnung"), aDisziplin.Bezeichnung())
        .Arg(QStringLiteral("_bezeichnung_lang"), aDisziplin.BezeichnungLang())
        .Arg(QStringLiteral("_disziplinid"), aDisziplin.ID())
        .Arg(QStringLiteral("_einzel"), aDisziplin.Einzel())
        .Arg(QStringLiteral("_kategorie"), aDisziplin.Kategorie())
        .Arg(QStringLiteral("_gestartet"), aDisziplin.Gestartet())
        .Arg(QStringLiteral("_beendet"), aDisziplin.Beendet())
        .Arg(QStringLiteral("_freilosteam"), freilos ? freilos->TeamID() : -1)
        .Arg(QStringLiteral("_rundensystem"), aDisziplin.RundenSystem())
        .Arg(QStringLiteral("_vorzeitiges_losen"), aDisziplin.VorzeitigesLosen())
        .Arg(QStringLiteral("_maxrunden"), aDisziplin.MaxRunden())
        .Arg(QStringLiteral("_vorrunde_beendet"), aDisziplin.VorrundeBeendet())
        .Arg(QStringLiteral("_dyp_gelost"), aDisziplin.DYPGelost())
        .Arg(QStringLiteral("_monsterdyp"), aDisziplin.MonsterDYP())
        .Arg(QStringLiteral("_frei1"), -1)
        .Arg(QStringLiteral("_frei2"), -1)
        .Arg(QStringLiteral("_frei3"), -1)
        .Arg(QStringLiteral("dbtimest"), QDateTime::currentDateTime())
        .Arg(QStringLiteral("_tischtyp"), aDisziplin.Tischtyp())
        .Arg(QStringLiteral("_maxteilnehmer"), aDisziplin.MaxTeilnehmer());
    TReInitSchritt schritt = IdSchritt(QStringLiteral("ReInitDisziplin"), std::move(aufruf),
                                       QStringLiteral("Disziplin neu initialisiert mit ID "),
                                       QStringLiteral("Fehler beim neuinitialisieren einer Disziplin"));
    // The discipline's ID is stored as its slot. Finden uses it as the index into the tournament,
    // so it has to equal the place at which the tournament holds the discipline.
    schritt.Objekt = {TReInitObjekt::Art::Disziplin, aDisziplin.ID()};
    return schritt;
}

// aSlot is where the team is found again and is kept apart from DisziplinID, which is only sent to
// the server.
TReInitSchritt SchrittTeam(const TTeam& aTeam, int aSlot)
{
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_team"));
    aufruf.Arg(QStringLiteral("_turnierid"), qint64(-1))
        .Arg(QStringLiteral("_teamid"), aTeam.TeamID())
        .Arg(QStringLiteral("_teamnr"), aTeam.Teamnr())
        .Arg(QStringLiteral("_disziplinid"), aTeam.DisziplinID())
        .Arg(QStringLiteral("_einzel"), aTeam.Einzel())
        .Arg(QStringLiteral("_kategorie"), aTeam.Kategorie())
        .Arg(QStringLiteral("_spieler1"), IdOderMinusEins(aTeam.Spieler1()))
        .Arg(QStringLiteral("_spieler2"), IdOderMinusEins(aTeam.Spieler2()))
        .Arg(QStringLiteral("_vorangemeldet"), aTeam.Vorangemeldet())
        .Arg(QStringLiteral("_voranmeldungnr"), aTeam.VoranmeldungNr())
        .Arg(QStringLiteral("_gesetzt"), aTeam.Gesetzt())
        .Arg(QStringLiteral("_angemeldet"), aTeam.Angemeldet())
        .Arg(QStringLiteral("_abgereist"), aTeam.Abgereist())
        .Arg(QStringLiteral("_gesperrt"), aTeam.Gesperrt())
        .Arg(QStringLiteral("_markiert"), aTeam.Markiert())
        .Arg(QStringLiteral("_spiele"), aTeam.Spiele())
        .Arg(QStringLiteral("_spielt_gerade"), aTeam.SpieltGerade())
        .Arg(QStringLiteral("_hatte_freilos"), aTeam.HatteFreilos())
        .Arg(QStringLiteral("_team_freilos"), aTeam.TeamFreilos())
        .Arg(QStringLiteral("_platzierung"), aTeam.Platzierung())
        .Arg(QStringLiteral("_platzierung_kategorie"), aTeam.PlatzierungKategorie())
        .Arg(QStringLiteral("_vorrunden_platzierung"), aTeam.VorrundenPlatzierung())
        .Arg(QStringLiteral("_ausgeschieden"), aTeam.Ausgeschieden())
        .Arg(QStringLiteral("zufall"), aTeam.Zufallswert())
        .Arg(QStringLiteral("_bezahlt"), aTeam.Bezahlt())
        .Arg(QStringLiteral("zeitpunkt"), aTeam.Zeitpunkt_Anmeldung())
        .Arg(QStringLiteral("_tischtyp"), aTeam.Tischtyp())
        .Arg(QStringLiteral("_topseed"), aTeam.TopSeed());
    TReInitSchritt schritt = IdSchritt(QStringLiteral("ReInitTeam"), std::move(aufruf),
                                       QStringLiteral("Team neu initialisiert mit ID "),
                                       QStringLiteral("Fehler beim neu initialisieren eines Teams"));
    // The fields of the key are kind, slot, kind of round, number of round and id. A team needs no
    // round, so Finden looks for its TeamID among the teams of the slot.
    schritt.Objekt = {TReInitObjekt::Art::Team, aSlot, TReInitObjekt::Art::Keins, -1, aTeam.TeamID()};
    return schritt;
}

// The round system comes from the discipline, the rest from the round. No key is set here, because
// the same builder serves finished, running and next rounds; Planen knows which one it is and
// fills it in.
TReInitSchritt SchrittVorrunde(const TVorrunde& aVorrunde, const TDisziplin& aDisziplin)
{
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_vorrunde"));
    aufruf.Arg(QStringLiteral("_disziplinid"), aDisziplin.ID())
        .Arg(QStringLiteral("_rundensystem"), aDisziplin.RundenSystem())
        .Arg(QStringLiteral("_rundenid"), aVorrunde.RundenID())
        .Arg(QStringLiteral("_rundennummer"), aVorrunde.Rundennummer())
        .Arg(QStringLiteral("_gestartet"), aVorrunde.Gestartet())
        .Arg(QStringLiteral("_beendet"), aVorrunde.Beendet())
        .Arg(QStringLiteral("_erste_runde"), aVorrunde.ErsteRunde())
        .Arg(QStringLiteral("_turnierid"), qint64(-1))
        .Arg(QStringLiteral("dbtimest"), QDateTime::currentDateTime());
    return IdSchritt(QStringLiteral("ReInitVorunde"), std::move(aufruf),
                     QStringLiteral("Vorrunde neu initialisiert mit ID "),
                     QStringLiteral("Fehler beim neu initialisieren einer Vorrunde"));
}

TReInitSchritt SchrittKORunde(const TKORunde& aKORunde)
{
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_korunde"));
    aufruf.Arg(QStringLiteral("_turnierid"), qint64(-1))
        .Arg(QStringLiteral("_disziplinid"), aKORunde.DisziplinID())
        .Arg(QStringLiteral("_korundenid"), aKORunde.KORundenID())
        .Arg(QStringLiteral("_ko_art"), aKORunde.DoppelKO() ? 1 : 0)
        .Arg(QStringLiteral("_startplatzierung"), aKORunde.StartPlatzierung())
        .Arg(QStringLiteral("_gestartet"), aKORunde.Gestartet())
        .Arg(QStringLiteral("_beendet"), aKORunde.Beendet())
        .Arg(QStringLiteral("_teamanzahl_turnier"), aKORunde.TeamanzahlTurnier())
        .Arg(QStringLiteral("_nr_erste_runde"), aKORunde.NrErsteRunde())
        .Arg(QStringLiteral("_rundenanzahl"), aKORunde.Rundenanzahl())
        .Arg(QStringLiteral("dbtimest"), QDateTime::currentDateTime());
    return IdSchritt(QStringLiteral("ReInitKORunde"), std::move(aufruf),
                     QStringLiteral("KO-Runde neu initialisiert mit ID "),
                     QStringLiteral("Fehler beim neu initialisieren einer KO-Runde"));
}

// Builds the step for a match of a preliminary or a knockout round. Teams and discipline go out
// twice, once with the program's number and once with the database id. The database ids put in
// here are those of the moment of planning; the references at the end let Schritt exchange them
// for the new ones.
TReInitSchritt SchrittSpiel(const TSpiel& aSpiel, const TDisziplin& aDisziplin, const TVerweisTabelle* aTabelle)
{
    const TTeam* team1 = aSpiel.Team1();
    const TTeam* team2 = aSpiel.Team2();
    const TTisch* tisch = aSpiel.Tisch();
    const TTisch* bevorzugt = aSpiel.BevorzugterTisch();
    // The follow-up matches are sent by SpielID only, so a match may name one whose own step comes
    // later in the plan.
    const TSpiel* gewinner = aSpiel.SpielGewinner();
    const TSpiel* verlierer = aSpiel.SpielVerlierer();
    // The teams' database ids go whole, as the live actions send them.
    const auto teamDBID = [](const TTeam* aTeam) { return aTeam ? aTeam->DBID() : qint64(-1); };
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_spiel"));
    aufruf.Arg(QStringLiteral("_turnierid"), qint64(-1))
        .Arg(QStringLiteral("_spielid"), aSpiel.SpielID())
        .Arg(QStringLiteral("_team1_id"), team1 ? team1->TeamID() : -1)
        .Arg(QStringLiteral("_team2_id"), team2 ? team2->TeamID() : -1)
        .Arg(QStringLiteral("_team1_dbid"), teamDBID(team1))
        .Arg(QStringLiteral("_team2_dbid"), teamDBID(team2))
        .Arg(QStringLiteral("_disziplinid"), aDisziplin.ID())
        .Arg(QStringLiteral("_disziplin_dbid"), aDisziplin.DBID())
        .Arg(QStringLiteral("_spielnummer"), aSpiel.Spielnummer())
        .Arg(QStringLiteral("_rundennummer"), aSpiel.Rundennummer())
        .Arg(QStringLiteral("_disziplinbez"), aSpiel.DisziplinBez())
        .Arg(QStringLiteral("_rundenbez"), aSpiel.RundenBez())
        .Arg(QStringLiteral("_gestartet"), aSpiel.Gestartet())
        .Arg(QStringLiteral("_aufgerufen"), aSpiel.Aufgerufen())
        .Arg(QStringLiteral("_beendet"), aSpiel.Beendet())
        .Arg(QStringLiteral("_gewinner"), aSpiel.Gewinner())
        // The sets joined by a blank here, unlike the end-of-match actions.
        .Arg(QStringLiteral("_ergebnis"), aSpiel.GetErgebnisString(false))
        .Arg(QStringLiteral("_tischid"), tisch ? tisch->TischID() : -1)
        .Arg(QStringLiteral("_tischnummer"), aSpiel.TischNummer())
        .Arg(QStringLiteral("_bevorzugter_tisch"), bevorzugt ? bevorzugt->TischID() : -1)
        .Arg(QStringLiteral("_gesperrt"), aSpiel.Gesperrt())
        .Arg(QStringLiteral("_startzeit"), aSpiel.Startzeit())
        .Arg(QStringLiteral("_aufrufzeit"), aSpiel.Aufrufzeit())
        .Arg(QStringLiteral("_stopzeit"), aSpiel.Stopzeit())
        .Arg(QStringLiteral("_vorgezogen"), aSpiel.Vorgezogen())
        .Arg(QStringLiteral("_spieltyp"), aSpiel.SpielTyp())
        .Arg(QStringLiteral("_spiel_gewinner"), gewinner ? gewinner->SpielID() : -1)
        .Arg(QStringLiteral("_spiel_verlierer"), verlierer ? verlierer->SpielID() : -1)
        .Arg(QStringLiteral("_korundenid"), aSpiel.KORundenID())
        .Arg(QStringLiteral("_finale"), aSpiel.Finale())
        .Arg(QStringLiteral("dbtimest"), QDateTime::currentDateTime());
    TReInitSchritt schritt = IdSchritt(QStringLiteral("ReInitSpiel"), std::move(aufruf),
                                       QStringLiteral("Spiel neu initialisiert mit ID "),
                                       QStringLiteral("Fehler beim neu initialisieren eines Spiels"));
    // These must name arguments that carry database ids. If the step referred to yields no id, the
    // value put in above stays and is sent.
    Verweis(schritt, aTabelle, QStringLiteral("_team1_dbid"), team1);
    Verweis(schritt, aTabelle, QStringLiteral("_team2_dbid"), team2);
    Verweis(schritt, aTabelle, QStringLiteral("_disziplin_dbid"), &aDisziplin);
    return schritt;
}

// A step that answers true or false: its lines name what was updated and for which discipline.
TReInitSchritt BoolSchritt(QString aOperation, TFunktionsaufruf aAufruf, const QString& aWas, const QString& aDisziplin)
{
    // With "Tabelle" and a discipline called A, success reads "Tabelle für A aktualisiert" and a
    // false answer "Fehler beim aktualisieren der Tabelle für A". The text for a failed statement
    // leaves the discipline out.
    TReInitSchritt schritt;
    schritt.FArt = TReInitSchritt::Art::Bool;
    schritt.Operation = std::move(aOperation);
    schritt.Aufruf = std::move(aAufruf);
    schritt.Erfolg = aWas + QStringLiteral(" für ") + aDisziplin + QStringLiteral(" aktualisiert");
    schritt.Misserfolg = QStringLiteral("Fehler beim aktualisieren der ") + aWas + QStringLiteral(" für ") + aDisziplin;
    schritt.Fehler = QStringLiteral("Fehler beim aktualisieren der ") + aWas;
    return schritt;
}

TReInitSchritt SchrittEndplatzierungen(const TDisziplin& aDisziplin, const QList<QList<int>>& aPlatzierungen)
{
    // The nested list of placings travels as one text argument; an empty list is sent as well and
    // does not suppress the step.
    TFunktionsaufruf aufruf(QStringLiteral("update_endplatzierungen"));
    aufruf.Arg(QStringLiteral("_turnierid"), qint64(-1))
        .Arg(QStringLiteral("_disziplinid"), aDisziplin.ID())
        .Arg(QStringLiteral("_platzierungen"), TPostgreSQLDatenbank::IntIntArrayToString(aPlatzierungen));
    return BoolSchritt(QStringLiteral("ReInitEndplatzierungen"), std::move(aufruf), QStringLiteral("Endplatzierungen"),
                       aDisziplin.Bezeichnung());
}

// Empty for a round system without a standings function (logged).
std::optional<TReInitSchritt> SchrittTabelle(const TDisziplin& aDisziplin)
{
    QString funktion;
    // A finished preliminary round is asked about first, so the round system no longer matters
    // then: even a system without a running table gets its final table.
    if (aDisziplin.VorrundeBeendet()) {
        funktion = QStringLiteral("abschlusstabelle_berechnen");
    } else {
        switch (aDisziplin.RundenSystem()) {
        case 0:
            funktion = QStringLiteral("tabelle_berechnen");
            break;
        case 1:
            funktion = QStringLiteral("tabelle_berechnen_gruppe");
            break;
        case 2:
            funktion = QStringLiteral("monsterdyptabelle_berechnen");
            break;
        default:
            // No standings function exists for another round system: nothing to send.
            getDefaultLogger()->warn(kModulTreinitialisierung, QStringLiteral("Keine Tabellenfunktion für Rundensystem ")
                                                 + QString::number(aDisziplin.RundenSystem()));
            // Planen adds no step in this case, and the single call returns false without having
            // sent anything.
            return std::nullopt;
        }
    }
    // Both orders below use the same argument names, which is what lets Schritt put in the
    // tournament id by name, wherever it stands.
    TFunktionsaufruf aufruf(funktion);
    // The final table takes the discipline first, the running tables the tournament first.
    if (aDisziplin.VorrundeBeendet())
        aufruf.Arg(QStringLiteral("_disziplinid"), aDisziplin.ID()).Arg(QStringLiteral("_turnierid"), qint64(-1));
    else
        aufruf.Arg(QStringLiteral("_turnierid"), qint64(-1)).Arg(QStringLiteral("_disziplinid"), aDisziplin.ID());
    return BoolSchritt(QStringLiteral("ReInitTabelleBerechnen"), std::move(aufruf), QStringLiteral("Tabelle"),
                       aDisziplin.Bezeichnung());
}

TReInitSchritt SchrittTisch(const TTisch& aTisch, const TTurnier& aTurnier, const TVerweisTabelle* aTabelle)
{
    // A table bound to no discipline has DisziplinID -1, which must not be used as an index. The
    // pointer then stays null and the database id goes out as -1.
    const TDisziplin* disziplin = aTisch.DisziplinID() == -1 ? nullptr : aTurnier.Disziplin(aTisch.DisziplinID());
    const TSpiel* spiel = aTisch.Spiel();
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_tisch"));
    aufruf.Arg(QStringLiteral("_turnierid"), qint64(-1))
        .Arg(QStringLiteral("_tischid"), aTisch.TischID())
        .Arg(QStringLiteral("_tischnummer"), aTisch.Tischnummer())
        .Arg(QStringLiteral("_tischtyp"), aTisch.TischTyp())
        .Arg(QStringLiteral("_aktiv"), aTisch.Aktiv())
        .Arg(QStringLiteral("_belegt"), aTisch.Belegt())
        .Arg(QStringLiteral("_disziplinid"), aTisch.DisziplinID())
        .Arg(QStringLiteral("_disziplin_dbid"), disziplin ? disziplin->DBID() : qint64{-1})
        .Arg(QStringLiteral("_spielid"), spiel ? spiel->SpielID() : -1)
        .Arg(QStringLiteral("_spiel_dbid"), spiel ? spiel->DBID() : qint64{-1})
        .Arg(QStringLiteral("_position"), aTisch.Position())
        .Arg(QStringLiteral("_bevorzugter_tisch"), aTisch.BevorzugterTisch())
        .Arg(QStringLiteral("dbtimest"), QDateTime::currentDateTime())
        .Arg(QStringLiteral("_zuordnungen"), TPostgreSQLDatenbank::IntIntArrayToString(aTisch.GetZuordnungenAsArray()));
    TReInitSchritt schritt = IdSchritt(QStringLiteral("ReInitTisch"), std::move(aufruf),
                                       QStringLiteral("Tisch neu initialisiert mit ID "),
                                       QStringLiteral("Fehler beim neu initialisieren eines Tisches"));
    // Tables go to the log only.
    schritt.InsFenster = false;
    // A table belongs to no discipline, hence slot -1. Finden therefore has to deal with tables
    // before it checks the range of the slot.
    schritt.Objekt = {TReInitObjekt::Art::Tisch, -1, TReInitObjekt::Art::Keins, -1, aTisch.TischID()};
    // Discipline and match are found only if their steps are already in the plan, which is why
    // Planen adds the tables last.
    Verweis(schritt, aTabelle, QStringLiteral("_disziplin_dbid"), disziplin);
    Verweis(schritt, aTabelle, QStringLiteral("_spiel_dbid"), spiel);
    return schritt;
}

} // namespace

// Runs one step and returns whether it succeeded, with the id if there was an answer that carries
// one. aBisher holds the results of the steps so far, by index; single calls hand over an empty
// list.
TReInitialisierung::TSchrittErgebnis TReInitialisierung::Schritt(const TReInitSchritt& aSchritt,
                                                                 const TReInitErgebnisse& aBisher)
{
    if (aSchritt.FArt == TReInitSchritt::Art::TurnierErstellen) {
        // The tournament is created online first; its new id is the one every object is sent with.
        TDatenbankAktion aktion = *aSchritt.Aktion;
        // The action runs on a copy, as the plan is constant here.
        const TAktionsErgebnis ergebnis = FDatenbank.FuehreAktionAus(aktion);
        // Success alone is not enough: without an id the steps that follow would have no
        // tournament to be sent with.
        if (ergebnis.Erfolgreich() && ergebnis.DBID != -1)
            return {true, ergebnis.DBID};
        Zeile(QStringLiteral("Das Turnier konnte nicht in der Datenbank angelegt werden"));
        if (!ergebnis.Meldung.isEmpty())
            Zeile(ergebnis.Meldung);
        return {};
    }
    // References and tournament id are put into a copy, so the plan itself stays as it was built.
    TFunktionsaufruf aufruf = aSchritt.Aufruf;
    // If a reference says "_team1_dbid" comes from step 4 and step 4 returned 311, the argument
    // becomes 311. An index outside the results or a step without an id leaves the planned value
    // standing. An answer of -1 is an id in this sense and replaces the old value.
    for (const auto& [name, index] : aSchritt.Verweise)
        if (index >= 0 && index < static_cast<int>(aBisher.size()) && aBisher[static_cast<size_t>(index)])
            aufruf.SetzeArg(name, *aBisher[static_cast<size_t>(index)]);
    // This has to come after the references: for a tournament that was just created, only they
    // bring its new id into "_turnierid". From here on FTurnierID holds it for the other steps,
    // and it is set before the call, whatever the call's outcome.
    if (aSchritt.FArt == TReInitSchritt::Art::Turnier)
        FTurnierID = aufruf.ArgWert(QStringLiteral("_turnierid")).toLongLong();
    else
        aufruf.SetzeArg(QStringLiteral("_turnierid"), FTurnierID);
    // Steps not meant for the window lose their lines here, failure lines included; the success
    // line still reaches the log in IdAuswerten.
    const auto zeile = [this, &aSchritt](const QString& aText) {
        if (aSchritt.InsFenster)
            Zeile(aText);
    };

    if (aSchritt.FArt == TReInitSchritt::Art::Id) {
        const auto ergebnis = FDatenbank.RufeIdFunktion(aSchritt.Operation, {}, aufruf,
                                                        {{}, aSchritt.Misserfolg, aSchritt.Fehler});
        const qint64 id = IdAuswerten(ergebnis, aSchritt.Erfolg, aSchritt.Misserfolg, zeile, FDatenbank.DBLogger());
        // Without an answer no id is returned, so the object keeps the one it has. An answered -1,
        // by contrast, is passed on below as the id and gets stored in the object.
        if (!ergebnis)
            return {};
        return {id != -1, id};
    }
    // Only the tournament's text has a place for a number. The others are not put through arg(),
    // as they can contain a discipline's name in which a "%1" would be replaced.
    const QString erfolg =
        aSchritt.FArt == TReInitSchritt::Art::Turnier ? aSchritt.Erfolg.arg(FTurnierID) : aSchritt.Erfolg;
    const auto ergebnis =
        FDatenbank.RufeBoolFunktion(aSchritt.Operation, {}, aufruf, {erfolg, aSchritt.Misserfolg, aSchritt.Fehler});
    return {BoolAuswerten(ergebnis, erfolg, aSchritt.Misserfolg, aSchritt.Fehler, zeile), std::nullopt};
}

// Sends a single step outside a plan. The step may be empty, as SchrittTabelle does not always
// have one, and that counts as not successful. With the empty result list no reference is
// resolved, so the ids held by the objects themselves are sent.
bool TReInitialisierung::Einzeln(const std::optional<TReInitSchritt>& aSchritt, IDatenbank64* aObjekt)
{
    if (!aSchritt)
        return false;
    const TSchrittErgebnis ergebnis = Schritt(*aSchritt, {});
    // The id is stored even if it is -1; only an answer that never came leaves the old one.
    if (ergebnis.Id && aObjekt)
        aObjekt->SetDBID(*ergebnis.Id);
    return ergebnis.Erfolg;
}

// Has to be called before the other single methods of this object, as it sets the FTurnierID they
// are sent with. The tournament object itself gets no new id from it.
bool TReInitialisierung::ReInitTurnier(TTurnier& aTurnier, const QString& aVerantwortlicher)
{
    return Einzeln(SchrittTurnier(aTurnier, aVerantwortlicher), nullptr);
}

bool TReInitialisierung::ReInitDisziplin(TDisziplin& aDisziplin)
{
    return Einzeln(SchrittDisziplin(aDisziplin), &aDisziplin);
}

bool TReInitialisierung::ReInitTeam(TTeam& aTeam)
{
    // The slot plays no part here: the id goes directly to aTeam and the key of the step is not
    // looked up.
    return Einzeln(SchrittTeam(aTeam, aTeam.DisziplinID()), &aTeam);
}

bool TReInitialisierung::ReInitVorunde(TVorrunde& aVorrunde, const TDisziplin& aDisziplin)
{
    return Einzeln(SchrittVorrunde(aVorrunde, aDisziplin), &aVorrunde);
}

bool TReInitialisierung::ReInitKORunde(TKORunde& aKORunde)
{
    return Einzeln(SchrittKORunde(aKORunde), &aKORunde);
}

bool TReInitialisierung::ReInitSpiel(TSpiel& aSpiel, const TDisziplin& aDisziplin)
{
    // Without a table the match goes out with the database ids its teams and discipline hold now,
    // so these have to be sent before it if they are to get new ids.
    return Einzeln(SchrittSpiel(aSpiel, aDisziplin, nullptr), &aSpiel);
}

bool TReInitialisierung::ReInitEndplatzierungen(const TDisziplin& aDisziplin, const QList<QList<int>>& aPlatzierungen)
{
    return Einzeln(SchrittEndplatzierungen(aDisziplin, aPlatzierungen), nullptr);
}

bool TReInitialisierung::ReInitTabelleBerechnen(const TDisziplin& aDisziplin)
{
    // False can also mean that the discipline's round system has no standings function and nothing
    // was sent.
    return Einzeln(SchrittTabelle(aDisziplin), nullptr);
}

bool TReInitialisierung::ReInitTisch(TTisch& aTisch, const TTurnier& aTurnier)
{
    // As with a single match, discipline and match of the table go out with the ids they hold at
    // this moment.
    return Einzeln(SchrittTisch(aTisch, aTurnier, nullptr), &aTisch);
}

// Reads the tournament and sends nothing. The order is part of the result: the tournament, then
// for each discipline itself, its teams, its rounds with their matches, the placings and the
// standings, and at the end the tables. References can only point backwards, so whatever is
// referred to has to be added earlier.
TReInitPlan TReInitialisierung::Planen(const TTurnier& aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische,
                                       const QString& aVerantwortlicher, const TPlatzierungsQuelle& aPlatzierungen)
{
    TReInitPlan plan;
    TVerweisTabelle tabelle;
    // The index is taken before the step is added and so is its later place: with six steps in the
    // plan the new one gets 6. Steps that no other step refers to pass null and stay out of the
    // table.
    const auto neu = [&plan, &tabelle](TReInitSchritt aSchritt, const void* aObjekt) {
        if (aObjekt)
            tabelle[aObjekt] = static_cast<int>(plan.size());
        plan.push_back(std::move(aSchritt));
    };

    // Index of the creating step, or -1 if the tournament already has an id.
    int erstellt = -1;
    if (aTurnier.ID() == -1) {
        TReInitSchritt schritt;
        schritt.FArt = TReInitSchritt::Art::TurnierErstellen;
        schritt.Operation = QStringLiteral("ErstelleTurnier");
        // The action reads the tournament here; the copy that runs never touches it.
        schritt.Aktion.emplace(const_cast<TTurnier*>(&aTurnier), 100, 0);
        // Only this step carries the tournament's key, so the tournament's id is written back only
        // if it was created in this run.
        schritt.Objekt.FArt = TReInitObjekt::Art::Turnier;
        erstellt = static_cast<int>(plan.size());
        neu(std::move(schritt), nullptr);
    }
    TReInitSchritt kopf = SchrittTurnier(aTurnier, aVerantwortlicher);
    kopf.Objekt.FArt = TReInitObjekt::Art::Keins;
    // For a new tournament the creating step has index 0 and this one index 1; it takes its
    // "_turnierid", still -1, from the result of step 0.
    if (erstellt >= 0)
        kopf.Verweise.emplace_back(QStringLiteral("_turnierid"), erstellt);
    neu(std::move(kopf), nullptr);

    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        // Slots without a discipline are passed over, but the numbers of the others do not move
        // up, since slot is the key used for the write-back.
        const TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (!disziplin)
            continue;
        neu(SchrittDisziplin(*disziplin), disziplin);
        // The common preliminary disciplines hold the teams of other disciplines.
        if (slot != 11 && slot != 12) {
            // The teams come before the rounds, so that the matches find their steps. The table is
            // shared by all slots: a match of slot 11 also finds a team that was sent under an
            // earlier slot.
            for (const TTeam* team : disziplin->Teams())
                neu(SchrittTeam(*team, slot), team);
        }
        // Adds a round and then its matches. The matches carry the kind and number of the round in
        // their key, because Finden has to reach the round before it can look for the SpielID in
        // it.
        const auto runde = [&](const TVorrunde& aRunde, TReInitObjekt::Art aArt, int aNummer) {
            TReInitSchritt schritt = SchrittVorrunde(aRunde, *disziplin);
            schritt.Objekt = {aArt, slot, TReInitObjekt::Art::Keins, aNummer};
            neu(std::move(schritt), nullptr);
            for (const auto& spiel : aRunde.SpieleGesamt()) {
                TReInitSchritt s = SchrittSpiel(*spiel, *disziplin, &tabelle);
                s.Objekt = {TReInitObjekt::Art::Spiel, slot, aArt, aNummer, spiel->SpielID()};
                neu(std::move(s), spiel.get());
            }
        };
        // The key of the container, not the round's own number, goes into the write-back key;
        // Finden compares with the same key.
        for (const auto& eintrag : disziplin->Vorrunden())
            runde(*eintrag.second, TReInitObjekt::Art::Vorrunde, eintrag.first);
        // There is at most one next round, so its kind identifies it and the number stays -1.
        if (const TVorrunde* naechste = disziplin->NaechsteRunde())
            runde(*naechste, TReInitObjekt::Art::NaechsteRunde, -1);
        // The second value serves as the round's number in the key, and Finden turns it back into
        // one of the three knockout rounds.
        const std::pair<const TKORunde*, int> kos[] = {{disziplin->ProfiKO(), TKORunde::Profi},
                                                       {disziplin->AmateurKO(), TKORunde::Amateur},
                                                       {disziplin->RookieKO(), TKORunde::Rookie}};
        for (const auto& [ko, art] : kos) {
            if (!ko)
                continue;
            TReInitSchritt schritt = SchrittKORunde(*ko);
            schritt.Objekt = {TReInitObjekt::Art::KORunde, slot, TReInitObjekt::Art::Keins, art};
            neu(std::move(schritt), nullptr);
            for (const auto& spiel : ko->SpieleGesamt()) {
                TReInitSchritt s = SchrittSpiel(*spiel, *disziplin, &tabelle);
                s.Objekt = {TReInitObjekt::Art::Spiel, slot, TReInitObjekt::Art::KORunde, art, spiel->SpielID()};
                neu(std::move(s), spiel.get());
            }
        }
        // A discipline that has not started gets neither placings nor standings. For a started one
        // both come after all its matches.
        if (disziplin->Gestartet()) {
            // Without a source of placings the step is still sent, with an empty list.
            neu(SchrittEndplatzierungen(*disziplin, aPlatzierungen ? aPlatzierungen(*disziplin) : QList<QList<int>>{}),
                nullptr);
            if (auto tabelleSchritt = SchrittTabelle(*disziplin))
                neu(std::move(*tabelleSchritt), nullptr);
        }
    }

    // The tables refer to disciplines and matches of any slot and can be added only when all of
    // those are in the plan.
    for (const auto& tisch : aTische)
        neu(SchrittTisch(*tisch, aTurnier, &tabelle), nullptr);
    return plan;
}

// Sends the steps in the order of the plan and returns one entry for each, at the same index. An
// entry stays empty if the step was not reached, got no answer or brings no id. A failed step does
// not end the run.
TReInitErgebnisse TReInitialisierung::Ausfuehren(const TReInitPlan& aPlan, const std::atomic<bool>* aAbbruch)
{
    // Sized in full at the start, so that the indexes fit the plan even after an early end.
    TReInitErgebnisse ergebnisse(aPlan.size());
    // Every operation would be refused without a word: the pane says why nothing happens.
    if (FDatenbank.GetDBError()) {
        Zeile(FehlerzustandText);
        return ergebnisse;
    }
    for (size_t i = 0; i < aPlan.size(); ++i) {
        // The flag is looked at between two steps, so a call under way is finished first. What has
        // been sent stays on the server, and the ids gathered up to then are returned. A null
        // pointer means that the run cannot be stopped.
        if (aAbbruch && aAbbruch->load())
            break;
        // The step sees the list while it is being filled: the entries before i are final, its own
        // and the later ones are still empty.
        ergebnisse[i] = Schritt(aPlan[i], ergebnisse).Id;
    }
    // The steps after a lost connection were refused without a line each: one line says so.
    if (FDatenbank.GetDBError())
        Zeile(AbbruchText);
    return ergebnisse;
}

namespace {

// The object of a step in the live tournament now (null when it is gone).
IDatenbank64* Finden(const TReInitObjekt& aObjekt, TTurnier& aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische)
{
    using Art = TReInitObjekt::Art;
    // The objects are looked for by key and not by a stored pointer, so one that disappeared after
    // planning gives null and not a dangling address.
    if (aObjekt.FArt == Art::Turnier)
        return &aTurnier;
    if (aObjekt.FArt == Art::Tisch) {
        for (const auto& tisch : aTische)
            if (tisch->TischID() == aObjekt.ID)
                return tisch.get();
        return nullptr;
    }
    // Ends the search for steps that have nothing to write back, such as placings and standings,
    // and keeps the slot within the range the tournament knows.
    if (aObjekt.FArt == Art::Keins || aObjekt.Slot < 0 || aObjekt.Slot >= TTurnier::AnzahlDisziplinen)
        return nullptr;
    TDisziplin* disziplin = aTurnier.Disziplin(aObjekt.Slot);
    if (!disziplin)
        return nullptr;
    const auto vorrunde = [disziplin](Art aArt, int aNummer) -> TVorrunde* {
        if (aArt == Art::NaechsteRunde)
            return disziplin->NaechsteRunde();
        // Searched by key, so a round that has been removed gives null.
        for (const auto& eintrag : disziplin->Vorrunden())
            if (eintrag.first == aNummer)
                return eintrag.second.get();
        return nullptr;
    };
    const auto korunde = [disziplin](int aArt) -> TKORunde* {
        switch (aArt) {
        case TKORunde::Profi:
            return disziplin->ProfiKO();
        case TKORunde::Amateur:
            return disziplin->AmateurKO();
        case TKORunde::Rookie:
            return disziplin->RookieKO();
        default:
            return nullptr;
        }
    };
    // Takes either kind of round, as both offer SpieleGesamt. It accepts null, so the results of
    // the two lambdas above can be handed in unchecked.
    const auto spielIn = [&aObjekt](const auto* aRunde) -> IDatenbank64* {
        if (!aRunde)
            return nullptr;
        for (const auto& spiel : aRunde->SpieleGesamt())
            if (spiel->SpielID() == aObjekt.ID)
                return spiel.get();
        return nullptr;
    };
    switch (aObjekt.FArt) {
    case Art::Disziplin:
        return disziplin;
    case Art::Team:
        for (TTeam* team : disziplin->Teams())
            if (team->TeamID() == aObjekt.ID)
                return team;
        return nullptr;
    case Art::Vorrunde:
    case Art::NaechsteRunde:
        return vorrunde(aObjekt.FArt, aObjekt.Runde);
    case Art::KORunde:
        return korunde(aObjekt.Runde);
    case Art::Spiel:
        // For a match, Runde is read according to RundenArt: as one of the three knockout kinds,
        // or as the key of a preliminary round.
        if (aObjekt.RundenArt == Art::KORunde)
            return spielIn(korunde(aObjekt.Runde));
        return spielIn(vorrunde(aObjekt.RundenArt, aObjekt.Runde));
    default:
        return nullptr;
    }
}

} // namespace

// Stores the ids in the tournament as it is now, which need not be the state that was planned.
// Plan and results have to come from the same run, as they are matched by index alone.
void TReInitialisierung::Zurueckschreiben(const TReInitPlan& aPlan, const TReInitErgebnisse& aErgebnisse,
                                          TTurnier& aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische)
{
    for (size_t i = 0; i < aPlan.size() && i < aErgebnisse.size(); ++i) {
        // No entry means no new id, and the object keeps its old one.
        if (!aErgebnisse[i])
            continue;
        // A result of 905 for the key match, slot 3, preliminary round 2, id 17 sets 905 as the
        // database id of match 17 in that round. If the object is gone, the id is dropped.
        if (IDatenbank64* objekt = Finden(aPlan[i].Objekt, aTurnier, aTische))
            objekt->SetDBID(*aErgebnisse[i]);
    }
}

// The whole run in one go: plan, send, write back. No stop flag is handed over, so it goes through
// all steps.
void TReInitialisierung::Ausfuehren(TTurnier& aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische,
                                    const QString& aVerantwortlicher, const TPlatzierungsQuelle& aPlatzierungen)
{
    const TReInitPlan plan = Planen(aTurnier, aTische, aVerantwortlicher, aPlatzierungen);
    // The write-back also follows a run in which steps failed, so the objects that did get an id
    // receive it.
    Zurueckschreiben(plan, Ausfuehren(plan), aTurnier, aTische);
}
