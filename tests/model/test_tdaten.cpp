// The data hub's first pieces, the id counters, the small records, the status-value sanitiser
// and the core state behind the user interface's controls.

#include <gtest/gtest.h>

#include "domaenenhilfen.h"
#include "engines/tvorrunde.h"
#include "support/testvorrunde.h"
#include "logmitschnitt.h"
#include "model/statuswert.h"
#include "model/tbenutzer.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "support/recordingports.h"

namespace {

// The fixture adds no state to DomaenenTest. Tests that need the hub create it themselves, and
// each such Create is matched by a Free in the same test.
class DatenTest : public DomaenenTest
{
};

// Create hands out the existing hub while a reference is held. The counter runs 1, 2, 1, 0 here,
// and Daten() turns null at 0, not at the first Free.
TEST_F(DatenTest, ReferenzgezaehltesEinzelstueck)
{
    // The capture has to exist before the first Create, or the message for count 1 could be
    // missed.
    TLogMitschnitt log;
    EXPECT_EQ(Daten(), nullptr);
    TDaten* erste = TDaten::Create();
    TDaten* zweite = TDaten::Create();
    EXPECT_EQ(erste, zweite);
    EXPECT_EQ(Daten(), erste);
    EXPECT_EQ(TDaten::Referenzzaehler(), 2);
    erste->Free();
    EXPECT_EQ(Daten(), zweite);
    zweite->Free();
    EXPECT_EQ(Daten(), nullptr);
    EXPECT_EQ(TDaten::Referenzzaehler(), 0);
    for (const char* zahl : {"1", "2", "0"})
        EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("Daten Referenzzähler: ") + QLatin1String(zahl)));
}

// GetTransaktionsnummer advances the counter and returns the new value, while
// AktuelleTransaktionsnummer reads it without a change.
TEST_F(DatenTest, TransaktionsnummernLaufenAbEins)
{
    TDaten* daten = TDaten::Create();
    EXPECT_EQ(daten->AktuelleTransaktionsnummer(), 0);
    EXPECT_EQ(daten->GetTransaktionsnummer(), 1);
    EXPECT_EQ(daten->AktuelleTransaktionsnummer(), 1);
    EXPECT_EQ(daten->GetTransaktionsnummer(), 2);
    // The setter takes the last number used, not the next one: after 41 the following call gives
    // 42.
    daten->SetTransaktionsnummer(41);
    EXPECT_EQ(daten->AktuelleTransaktionsnummer(), 41);
    EXPECT_EQ(daten->GetTransaktionsnummer(), 42);
    daten->Free();

    // A new hub starts again at 1.
    TDaten* neu = TDaten::Create();
    EXPECT_EQ(neu->GetTransaktionsnummer(), 1);
    neu->Free();
}

TEST_F(DatenTest, DerLetzteVerweisGibtDasTurnierFrei)
{
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(std::make_unique<TTurnier>());
    auto disziplin = std::make_unique<TDisziplin>();
    // Ownership is nested through the moves: the discipline takes the round and the tournament
    // takes the discipline, so the test deletes nothing itself.
    disziplin->SetNaechsteRunde(std::make_unique<TTestVorrunde>());
    daten->Turnier()->SetDisziplin(3, std::move(disziplin));
    EXPECT_NE(daten->Turnier()->Disziplin(3), nullptr);
    // Numbers with no discipline behind them, 27 and -1 included, give null instead of an error.
    EXPECT_EQ(daten->Turnier()->Disziplin(27), nullptr);
    EXPECT_EQ(daten->Turnier()->Disziplin(-1), nullptr);
    daten->Free();
    EXPECT_EQ(Daten(), nullptr);
}

TEST_F(DatenTest, ZaehlerFuerTischeUndVorrunden)
{
    // A table without an explicit id takes the counter's present value and then advances it, so 4
    // becomes the id and 5 remains. A table built with id 17 leaves the counter alone.
    IDCounter_Tische().store(4);
    TTisch tisch(1);
    EXPECT_EQ(tisch.TischID(), 4);
    EXPECT_EQ(IDCounter_Tische().load(), 5);
    TTisch bekannt(2, 17);
    EXPECT_EQ(bekannt.TischID(), 17);
    EXPECT_EQ(IDCounter_Tische().load(), 5);

    // The round counter is not set here, so the expected ids 0 and 1 need it to stand at 0 when
    // the test starts.
    TTestVorrunde runde;
    TTestVorrunde zweite;
    EXPECT_EQ(runde.RundenID(), 0);
    EXPECT_EQ(zweite.RundenID(), 1);
    EXPECT_EQ(IDCounter_Vorrunden().load(), 2);
}

TEST_F(DatenTest, TeamErstellungWirdProtokolliert)
{
    TLogMitschnitt log;
    // Teams count differently from tables: with the counter at 0 the first new team gets 1, not 0.
    // Passing -1 asks for a new id, and 9 is taken as given.
    IDCounter_Teams().store(0);
    TTeam neu(-1, 0);
    TTeam vorhanden(9, 0);
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion Create(-1, 0) wird gestartet.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion Create(9, 0) wird beendet.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("Neue TeamID 1 erstellt.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("Neues Team mit TeamID 1 erstellt.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("Neues Team mit vorhandener TeamID 9 erstellt.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("für das Team mit der TeamID 9 erstellt.")));
}

// In an action line ### separates fields and *** separates list items, so a value may contain
// neither.
TEST_F(DatenTest, StatuswerteOhneFeldUndListentrenner)
{
    // A whole run is cut to two characters, so a#####b becomes a##b. Runs of two stay, and #*#*#*
    // stays too because no character follows itself. Both kinds are handled in one value, as
    // ***### shows.
    const struct {
        const char* Wert;
        const char* Bereinigt;
    } faelle[] = {
        {"Team A", "Team A"},   {"a###b", "a##b"},     {"a#####b", "a##b"},  {"##", "##"},
        {"x***y", "x**y"},      {"#*#*#*", "#*#*#*"},  {"***###", "**##"},   {"", ""},
        {"a##b##c", "a##b##c"}, {"####", "##"},
    };
    for (const auto& fall : faelle) {
        const QString bereinigt = BereinigeStatuswert(QString::fromUtf8(fall.Wert));
        EXPECT_EQ(bereinigt, QString::fromUtf8(fall.Bereinigt)) << fall.Wert;
        EXPECT_FALSE(bereinigt.contains(QStringLiteral("###")));
        EXPECT_FALSE(bereinigt.contains(QStringLiteral("***")));
    }
}

TEST_F(DatenTest, NeuerBenutzerUndNeueBildschirmeinstellungen)
{
    const TBenutzer benutzer;
    EXPECT_EQ(benutzer.ID(), -1);
    EXPECT_TRUE(benutzer.TurnierAnlegen());
    EXPECT_TRUE(benutzer.TurnierAusblenden());
    EXPECT_FALSE(benutzer.Admin());
    EXPECT_FALSE(benutzer.SpielerImport());
    EXPECT_FALSE(benutzer.ErstellDatum().isValid());

    // Fresh settings show the tables of each discipline slot and no tournament bracket at all.
    TMonitorEinstellungen einstellungen(3);
    EXPECT_EQ(einstellungen.MonitorID(), 3);
    EXPECT_TRUE(einstellungen.HauptbereichAnzeigen());
    EXPECT_FALSE(einstellungen.KORundenAnzeigen());
    EXPECT_EQ(einstellungen.SchriftgroesseSpiele(), 10);
    EXPECT_TRUE(einstellungen.LblBreitenInfo().empty());
    for (int slot = 0; slot < TMonitorEinstellungen::AnzahlDisziplinen; ++slot) {
        EXPECT_TRUE(einstellungen.TabellenAnzeigen(slot));
        for (int ko = 0; ko < TMonitorEinstellungen::AnzahlKORunden; ++ko)
            EXPECT_FALSE(einstellungen.TurnierplaeneAnzeigen(slot, ko));
    }
    // A slot past the end reads as false, although the valid slots start as true.
    EXPECT_FALSE(einstellungen.TabellenAnzeigen(27));
    einstellungen.SetTurnierplaeneAnzeigen(4, 2, true);
    EXPECT_TRUE(einstellungen.TurnierplaeneAnzeigen(4, 2));
    // Writing knock-out index 3 is ignored without an error, so it still reads false, while index
    // 2 was stored just before.
    einstellungen.SetTurnierplaeneAnzeigen(4, 3, true);
    EXPECT_FALSE(einstellungen.TurnierplaeneAnzeigen(4, 3));
}

// The discipline holds the button state itself and passes changes on to the window's roll-out when
// there is one.
TEST_F(DatenTest, SchaltflaechenzustandLiegtImKernUndWirdGespiegelt)
{
    TDaten* daten = TDaten::Create();
    TAufrufProtokoll protokoll;
    RecordingHauptfenster hauptfenster(QStringLiteral("Haupt"), protokoll);
    RecordingRollOut rollOut(QStringLiteral("RollOut4"), protokoll);
    TDisziplin disziplin;
    disziplin.SetID(4);

    disziplin.SetBtnNeueRundeEnabled(true);
    EXPECT_TRUE(disziplin.BtnNeueRundeEnabled()) << "without a window the state is still kept";
    EXPECT_TRUE(protokoll.Eintraege().isEmpty());

    // The windows are local objects and the hub gets their addresses, so the hub is freed before
    // they go out of scope.
    daten->SetHauptfenster(&hauptfenster);
    // The key 4 has to match the ID given to the discipline, because that is how its roll-out is
    // found.
    hauptfenster.RollOuts[4] = &rollOut;
    disziplin.SetBtnVorrundenBeendenEnabled(true);
    disziplin.SetBtnBeendenEnabled(true);
    disziplin.SetBtnNeueRundeEnabled(false);
    EXPECT_TRUE(disziplin.BtnVorrundenBeendenEnabled());
    EXPECT_TRUE(disziplin.BtnBeendenEnabled());
    EXPECT_FALSE(disziplin.BtnNeueRundeEnabled());
    // The change made before the window was attached is not replayed; the three later calls arrive
    // in the order they were made.
    EXPECT_EQ(protokoll.Eintraege(), (QStringList{QStringLiteral("RollOut4.SetBtnVorrundenBeendenEnabled(true)"),
                                                  QStringLiteral("RollOut4.SetBtnBeendenEnabled(true)"),
                                                  QStringLiteral("RollOut4.SetBtnNeueRundeEnabled(false)")}));
    daten->Free();
}

TEST_F(DatenTest, NichtAufgerufeneSpieleSindKernzustand)
{
    TTurnier turnier;
    TSpiel erstes;
    TSpiel zweites;
    // The list keeps the order of insertion and takes a match once, so the second add of erstes
    // changes nothing. It holds plain pointers to matches that live on the stack here.
    turnier.AddNichtAufgerufenesSpiel(&erstes);
    turnier.AddNichtAufgerufenesSpiel(&zweites);
    turnier.AddNichtAufgerufenesSpiel(&erstes);
    EXPECT_EQ(turnier.NichtAufgerufeneSpiele(), (std::vector<TSpiel*>{&erstes, &zweites}));
    EXPECT_TRUE(turnier.RemoveNichtAufgerufenesSpiel(&erstes));
    // The return value tells whether an entry was removed, hence false on the second try.
    EXPECT_FALSE(turnier.RemoveNichtAufgerufenesSpiel(&erstes));
    EXPECT_EQ(turnier.NichtAufgerufeneSpiele(), std::vector<TSpiel*>{&zweites});
}

TEST_F(DatenTest, WorkerBusUndPortsDesDatenzentrums)
{
    TAufrufProtokoll protokoll;
    RecordingWorkerBus bus(QStringLiteral("Bus"), protokoll);
    EXPECT_EQ(WorkerBus(), nullptr);
    // The bus is set apart from the hub and works before a TDaten exists.
    SetWorkerBus(&bus);
    WorkerBus()->Post(WorkerTaskStatus, NachrichtStatuszeile, QStringLiteral("0###9###DBT1###1###x"));
    bus.Gestartet.insert(QString(WorkerTaskKozoom));
    EXPECT_TRUE(WorkerBus()->IstGestartet(WorkerTaskKozoom));
    EXPECT_FALSE(WorkerBus()->IstGestartet(WorkerTaskTamberin));
    // An ASSERT is needed because the next lines index into Posts.
    ASSERT_EQ(bus.Posts.size(), 1u);
    EXPECT_EQ(bus.Posts[0].Task, QStringLiteral("Status"));
    EXPECT_EQ(bus.Posts[0].Nachricht, 1);
    EXPECT_EQ(bus.Posts[0].Wert.toString(), QStringLiteral("0###9###DBT1###1###x"));

    TDaten* daten = TDaten::Create();
    RecordingRueckfrage rueckfrage(QStringLiteral("Frage"), protokoll, TRueckfrageAntwort::Nein);
    RecordingErgebnisPort ergebnisse(QStringLiteral("Ergebnis"), protokoll);
    daten->SetRueckfrage(&rueckfrage);
    daten->SetErgebnisDialoge(&ergebnisse);
    // A queued answer is used up first; the second question finds the queue empty and gets the
    // Nein given to the constructor.
    rueckfrage.Antworten.push_back(TRueckfrageAntwort::Ja);
    EXPECT_EQ(daten->Rueckfrage()->Bestaetigen(QStringLiteral("Weiter?"), TRueckfrageKnoepfe::JaNein),
              TRueckfrageAntwort::Ja);
    EXPECT_EQ(daten->Rueckfrage()->Bestaetigen(QStringLiteral("Weiter?"), TRueckfrageKnoepfe::JaNein),
              TRueckfrageAntwort::Nein);
    // The recording port returns this prepared entry, which stands in for what a user would type
    // into the dialog.
    ergebnisse.Eingabe.Geaendert = true;
    ergebnisse.Eingabe.Gewinner = 2;
    ergebnisse.Eingabe.Saetze = {{1, TSatzErgebnis(3, 5)}};
    TSpiel spiel;
    const TErgebnisEingabe eingabe = daten->ErgebnisDialoge()->ErgebnisEingeben(spiel, true);
    EXPECT_EQ(eingabe.Gewinner, 2);
    EXPECT_EQ(eingabe.Saetze.at(1), TSatzErgebnis(3, 5));
    daten->Free();
}

} // namespace
