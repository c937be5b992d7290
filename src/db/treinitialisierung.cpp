#include "db/treinitialisierung.h"

#include <cmath>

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

const QString kModul = QStringLiteral("TReInitialisierung");

// Fees travel in cents, halves rounded to the even neighbour (the default rounding mode).
qint64 Cent(double aBetrag)
{
    return static_cast<qint64>(std::nearbyint(aBetrag * 100.0));
}

qint64 IdOderMinusEins(const TSpieler* aSpieler)
{
    return aSpieler ? aSpieler->ID() : -1;
}

} // namespace

TReInitialisierung::TReInitialisierung(TPostgreSQLDatenbank& aDatenbank, ILadeFortschrittPort* aFortschritt)
    : FDatenbank(aDatenbank), FFortschritt(aFortschritt)
{
}

void TReInitialisierung::Zeile(const QString& aText)
{
    if (!FFortschritt)
        return;
    FFortschritt->MemoZeile(aText);
    FFortschritt->Verarbeiten();
}

namespace {

// The outcome of an id function as the progress view shows it: nothing after a refusal in
// error state, the failure text after a -1, the failure text and the driver's message after
// a failed statement.
template <class Zeilenschreiber>
qint64 IdAuswerten(const tl::expected<qint64, TDatenbankFehler>& aErgebnis, const QString& aErfolg,
                   const QString& aMisserfolg, Zeilenschreiber&& aZeile, TNxLogger* aLog)
{
    if (!aErgebnis) {
        if (aErgebnis.error().Fehlerart == TDatenbankFehler::Art::Ausnahme) {
            aZeile(aMisserfolg);
            aZeile(aErgebnis.error().Meldung);
        }
        return -1;
    }
    const qint64 id = *aErgebnis;
    if (id == -1) {
        aZeile(aMisserfolg);
    } else {
        const QString text = aErfolg + QString::number(id);
        if (aLog->isInfo())
            aLog->info(kModul, text);
        aZeile(text);
    }
    return id;
}

template <class Zeilenschreiber>
bool BoolAuswerten(const tl::expected<bool, TDatenbankFehler>& aErgebnis, const QString& aErfolg,
                   const QString& aMisserfolg, const QString& aFehler, Zeilenschreiber&& aZeile)
{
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

bool TReInitialisierung::ReInitTurnier(TTurnier& aTurnier, const QString& aVerantwortlicher)
{
    FTurnierID = aTurnier.ID();
    TFunktionsaufruf aufruf(QStringLiteral("turnier_neu_initialisieren"));
    aufruf.Arg(QStringLiteral("_turnierid"), FTurnierID)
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
    const QString erfolg = QStringLiteral("Liveticker für Turnier mit ID ") + QString::number(FTurnierID)
                           + QStringLiteral(" neu initialisiert");
    const QString misserfolg = QStringLiteral("Liveticker für  Turnier konnte nicht neu initialisiert werden");
    const QString fehler = QStringLiteral("Fehler beim neu initialisieren eines Turniers");
    const auto ergebnis = FDatenbank.RufeBoolFunktion(QStringLiteral("ReInitTurnier"), {}, aufruf,
                                                      {erfolg, misserfolg, fehler});
    return BoolAuswerten(ergebnis, erfolg, misserfolg, fehler, [this](const QString& t) { Zeile(t); });
}

bool TReInitialisierung::ReInitDisziplin(TDisziplin& aDisziplin)
{
    const TTeam* freilos = aDisziplin.TeamFreilos();
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_disziplin"));
    aufruf.Arg(QStringLiteral("_turnierid"), FTurnierID)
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
    const QString misserfolg = QStringLiteral("Fehler beim neuinitialisieren einer Disziplin");
    const auto ergebnis = FDatenbank.RufeIdFunktion(QStringLiteral("ReInitDisziplin"), {}, aufruf,
                                                    {{}, misserfolg, misserfolg});
    const qint64 id = IdAuswerten(ergebnis, QStringLiteral("Disziplin neu initialisiert mit ID "), misserfolg,
                                  [this](const QString& t) { Zeile(t); }, FDatenbank.DBLogger());
    if (ergebnis)
        aDisziplin.SetDBID(id);
    return ergebnis && id != -1;
}

bool TReInitialisierung::ReInitTeam(TTeam& aTeam)
{
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_team"));
    aufruf.Arg(QStringLiteral("_turnierid"), FTurnierID)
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
    const QString misserfolg = QStringLiteral("Fehler beim neu initialisieren eines Teams");
    const auto ergebnis = FDatenbank.RufeIdFunktion(QStringLiteral("ReInitTeam"), {}, aufruf,
                                                    {{}, misserfolg, misserfolg});
    const qint64 id = IdAuswerten(ergebnis, QStringLiteral("Team neu initialisiert mit ID "), misserfolg,
                                  [this](const QString& t) { Zeile(t); }, FDatenbank.DBLogger());
    if (ergebnis)
        aTeam.SetDBID(id);
    return ergebnis && id != -1;
}

bool TReInitialisierung::ReInitVorunde(TVorrunde& aVorrunde, const TDisziplin& aDisziplin)
{
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_vorrunde"));
    aufruf.Arg(QStringLiteral("_disziplinid"), aDisziplin.ID())
        .Arg(QStringLiteral("_rundensystem"), aDisziplin.RundenSystem())
        .Arg(QStringLiteral("_rundenid"), aVorrunde.RundenID())
        .Arg(QStringLiteral("_rundennummer"), aVorrunde.Rundennummer())
        .Arg(QStringLiteral("_gestartet"), aVorrunde.Gestartet())
        .Arg(QStringLiteral("_beendet"), aVorrunde.Beendet())
        .Arg(QStringLiteral("_erste_runde"), aVorrunde.ErsteRunde())
        .Arg(QStringLiteral("_turnierid"), FTurnierID)
        .Arg(QStringLiteral("dbtimest"), QDateTime::currentDateTime());
    const QString misserfolg = QStringLiteral("Fehler beim neu initialisieren einer Vorrunde");
    const auto ergebnis = FDatenbank.RufeIdFunktion(QStringLiteral("ReInitVorunde"), {}, aufruf,
                                                    {{}, misserfolg, misserfolg});
    const qint64 id = IdAuswerten(ergebnis, QStringLiteral("Vorrunde neu initialisiert mit ID "), misserfolg,
                                  [this](const QString& t) { Zeile(t); }, FDatenbank.DBLogger());
    if (ergebnis)
        aVorrunde.SetDBID(id);
    return ergebnis && id != -1;
}

bool TReInitialisierung::ReInitKORunde(TKORunde& aKORunde)
{
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_korunde"));
    aufruf.Arg(QStringLiteral("_turnierid"), FTurnierID)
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
    const QString misserfolg = QStringLiteral("Fehler beim neu initialisieren einer KO-Runde");
    const auto ergebnis = FDatenbank.RufeIdFunktion(QStringLiteral("ReInitKORunde"), {}, aufruf,
                                                    {{}, misserfolg, misserfolg});
    const qint64 id = IdAuswerten(ergebnis, QStringLiteral("KO-Runde neu initialisiert mit ID "), misserfolg,
                                  [this](const QString& t) { Zeile(t); }, FDatenbank.DBLogger());
    if (ergebnis)
        aKORunde.SetDBID(id);
    return ergebnis && id != -1;
}

bool TReInitialisierung::ReInitSpiel(TSpiel& aSpiel, const TDisziplin& aDisziplin)
{
    const TTeam* team1 = aSpiel.Team1();
    const TTeam* team2 = aSpiel.Team2();
    const TTisch* tisch = aSpiel.Tisch();
    const TTisch* bevorzugt = aSpiel.BevorzugterTisch();
    const TSpiel* gewinner = aSpiel.SpielGewinner();
    const TSpiel* verlierer = aSpiel.SpielVerlierer();
    // The teams' database ids go whole, as the live actions send them.
    const auto teamDBID = [](const TTeam* aTeam) { return aTeam ? aTeam->DBID() : qint64(-1); };
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_spiel"));
    aufruf.Arg(QStringLiteral("_turnierid"), FTurnierID)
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
    const QString misserfolg = QStringLiteral("Fehler beim neu initialisieren eines Spiels");
    const auto ergebnis = FDatenbank.RufeIdFunktion(QStringLiteral("ReInitSpiel"), {}, aufruf,
                                                    {{}, misserfolg, misserfolg});
    const qint64 id = IdAuswerten(ergebnis, QStringLiteral("Spiel neu initialisiert mit ID "), misserfolg,
                                  [this](const QString& t) { Zeile(t); }, FDatenbank.DBLogger());
    if (ergebnis)
        aSpiel.SetDBID(id);
    return ergebnis && id != -1;
}

bool TReInitialisierung::ReInitEndplatzierungen(const TDisziplin& aDisziplin,
                                                const QList<QList<int>>& aPlatzierungen)
{
    TFunktionsaufruf aufruf(QStringLiteral("update_endplatzierungen"));
    aufruf.Arg(QStringLiteral("_turnierid"), FTurnierID)
        .Arg(QStringLiteral("_disziplinid"), aDisziplin.ID())
        .Arg(QStringLiteral("_platzierungen"), TPostgreSQLDatenbank::IntIntArrayToString(aPlatzierungen));
    const QString erfolg = QStringLiteral("Endplatzierungen für ") + aDisziplin.Bezeichnung()
                           + QStringLiteral(" aktualisiert");
    const QString misserfolg = QStringLiteral("Fehler beim aktualisieren der Endplatzierungen für ")
                               + aDisziplin.Bezeichnung();
    const QString fehler = QStringLiteral("Fehler beim aktualisieren der Endplatzierungen");
    const auto ergebnis = FDatenbank.RufeBoolFunktion(QStringLiteral("ReInitEndplatzierungen"), {}, aufruf,
                                                      {erfolg, misserfolg, fehler});
    return BoolAuswerten(ergebnis, erfolg, misserfolg, fehler, [this](const QString& t) { Zeile(t); });
}

bool TReInitialisierung::ReInitTabelleBerechnen(const TDisziplin& aDisziplin)
{
    QString funktion;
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
            FDatenbank.DBLogger()->warn(kModul, QStringLiteral("Keine Tabellenfunktion für Rundensystem ")
                                                    + QString::number(aDisziplin.RundenSystem()));
            return false;
        }
    }
    TFunktionsaufruf aufruf(funktion);
    // The final table takes the discipline first, the running tables the tournament first.
    if (aDisziplin.VorrundeBeendet())
        aufruf.Arg(QStringLiteral("_disziplinid"), aDisziplin.ID()).Arg(QStringLiteral("_turnierid"), FTurnierID);
    else
        aufruf.Arg(QStringLiteral("_turnierid"), FTurnierID).Arg(QStringLiteral("_disziplinid"), aDisziplin.ID());
    const QString erfolg = QStringLiteral("Tabelle für ") + aDisziplin.Bezeichnung() + QStringLiteral(" aktualisiert");
    const QString misserfolg = QStringLiteral("Fehler beim aktualisieren der Tabelle für ") + aDisziplin.Bezeichnung();
    const QString fehler = QStringLiteral("Fehler beim aktualisieren der Tabelle");
    const auto ergebnis = FDatenbank.RufeBoolFunktion(QStringLiteral("ReInitTabelleBerechnen"), {}, aufruf,
                                                      {erfolg, misserfolg, fehler});
    return BoolAuswerten(ergebnis, erfolg, misserfolg, fehler, [this](const QString& t) { Zeile(t); });
}

bool TReInitialisierung::ReInitTisch(TTisch& aTisch, const TTurnier& aTurnier)
{
    const TDisziplin* disziplin = aTisch.DisziplinID() == -1 ? nullptr : aTurnier.Disziplin(aTisch.DisziplinID());
    const TSpiel* spiel = aTisch.Spiel();
    TFunktionsaufruf aufruf(QStringLiteral("reinit_add_tisch"));
    aufruf.Arg(QStringLiteral("_turnierid"), FTurnierID)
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
    const QString misserfolg = QStringLiteral("Fehler beim neu initialisieren eines Tisches");
    const auto ergebnis = FDatenbank.RufeIdFunktion(QStringLiteral("ReInitTisch"), {}, aufruf,
                                                    {{}, misserfolg, misserfolg});
    // Tables go to the log only.
    const qint64 id = IdAuswerten(ergebnis, QStringLiteral("Tisch neu initialisiert mit ID "), misserfolg,
                                  [](const QString&) {}, FDatenbank.DBLogger());
    if (ergebnis)
        aTisch.SetDBID(id);
    return ergebnis && id != -1;
}

void TReInitialisierung::Ausfuehren(TTurnier& aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische,
                                    const QString& aVerantwortlicher, const TPlatzierungsQuelle& aPlatzierungen)
{
    // Every operation would be refused without a word: the pane says why nothing happens.
    if (FDatenbank.GetDBError()) {
        Zeile(QStringLiteral("Die Datenbank ist im Fehlerzustand (keine Verbindung): nichts gesendet. Bitte die "
                             "Verbindung prüfen und den Liveticker danach neu initialisieren."));
        return;
    }
    if (aTurnier.ID() == -1) {
        // The tournament is created online first; its new id is the one every object is sent with.
        TDatenbankAktion aktion(&aTurnier, 100, 0);
        const TAktionsErgebnis ergebnis = FDatenbank.FuehreAktionAus(aktion);
        if (ergebnis.Erfolgreich() && ergebnis.DBID != -1)
            aTurnier.SetDBID(ergebnis.DBID);
    }
    ReInitTurnier(aTurnier, aVerantwortlicher);

    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (!disziplin)
            continue;
        ReInitDisziplin(*disziplin);
        // The common preliminary disciplines hold the teams of other disciplines.
        if (slot != 11 && slot != 12) {
            for (TTeam* team : disziplin->Teams())
                ReInitTeam(*team);
        }
        const auto runde = [this, disziplin](TVorrunde& aRunde) {
            ReInitVorunde(aRunde, *disziplin);
            for (const auto& spiel : aRunde.SpieleGesamt())
                ReInitSpiel(*spiel, *disziplin);
        };
        for (const auto& eintrag : disziplin->Vorrunden())
            runde(*eintrag.second);
        if (TVorrunde* naechste = disziplin->NaechsteRunde())
            runde(*naechste);
        for (TKORunde* ko : {disziplin->ProfiKO(), disziplin->AmateurKO(), disziplin->RookieKO()}) {
            if (!ko)
                continue;
            ReInitKORunde(*ko);
            for (const auto& spiel : ko->SpieleGesamt())
                ReInitSpiel(*spiel, *disziplin);
        }
        if (disziplin->Gestartet()) {
            ReInitEndplatzierungen(*disziplin, aPlatzierungen ? aPlatzierungen(*disziplin) : QList<QList<int>>{});
            ReInitTabelleBerechnen(*disziplin);
        }
    }

    for (const auto& tisch : aTische)
        ReInitTisch(*tisch, aTurnier);
}

bool LivetickerNeuInitialisieren(ILadeFortschrittPort* aFortschritt)
{
    TPostgreSQLDatenbank* datenbank = GDatenbank();
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!datenbank || !turnier) {
        if (aFortschritt)
            aFortschritt->MemoZeile(QStringLiteral("Kein Turnier oder keine Datenbank: nichts gesendet"));
        return false;
    }
    TReInitialisierung reinit(*datenbank, aFortschritt);
    reinit.Ausfuehren(*turnier, daten->TischListe(), daten->Zugangsdaten().Verantwortlicher(),
                      [](const TDisziplin& aDisziplin) { return aDisziplin.GetPlatzierungenAsArray(); });
    return true;
}
