// Single replay steps: the match's status lines against the dispatcher's, the event text, the
// edge cases of the journal replay (repeated entries, byes, re-calls, unknown tables and
// matches), knock-out placings and result changes, and the multi-user lines a client applies.

#include "engines/tdoubleko.h"
#include "engines/tgruppenspiele.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tsingleko.h"
#include "model/ports/ikoplanport.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "../model/logmitschnitt.h"
#include "support/turnierablauf.h"
#include "wiederholungfixture.h"

namespace {

// The 123 milliseconds matter: several tests read a time back out of a line and compare it with
// T0, so a line format that dropped them would fail here.
const QDateTime T0(QDate(2024, 6, 1), QTime(10, 0, 0, 123));

// Lines handed to RemoteAktionAusfuehren are given their time through this helper, while the
// hand-made entries for Wiederhole are plain AsString text without it.
QString MitZeit(const TStatuszeile& aZeile)
{
    return aZeile.MitZeit(T0);
}

class EinzelReplayTest : public WiederholungTest
{
protected:
    // A Swiss first round of aTeams teams on aTische tables, drawn, the next round prepared;
    // nothing is started and rounds are not ended by the scheduler.
    TSchweizerVorrunde* Schweizer(int aTeams = 8, int aTische = 4)
    {
        // Journal lines name matches and teams by id, so a replay after NeuAufbauen finds them
        // again only if this setup is repeated with the same arguments and in the same order.
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
        FDisziplin->SetMaxRunden(3);
        FDisziplin->SetVorzeitigesLosen(false);
        Teams(FDisziplin, aTeams);
        SetzeStandVorPlatzierungen(*FDisziplin);
        FTische = Tische(aTische, 0, TTisch::RundenartVorrunde);
        // An empty check replaces the round-end check, so that a round stays as the test left it.
        FDisziplin->SetRundenendePruefung({});
        TSchweizerVorrunde* runde = ErsteSchweizerRundeGelost(*FDisziplin);
        // Messages posted while setting up and drawing are dropped; a test that reads FBus.Posts
        // sees what happened after the draw.
        FBus.Posts.clear();
        return runde;
    }

    // A knock-out bracket of aTeams teams by seed (seed 1 first) from placing aStart.
    template <class TArt>
    TKORunde* KO(int aTeams, int aStart, bool aPlatz3, int aSlot = 0)
    {
        // aSlot lets a bracket stand beside a Swiss discipline in slot 0. The call overwrites
        // FDisziplin and FTische, so a test that needs the earlier objects must fetch them first.
        FDisziplin = NeueDisziplin(aSlot, QStringLiteral("K%1").arg(aSlot), TDisziplin::SystemSingleKO);
        const std::vector<TTeam*> teams = Teams(FDisziplin, aTeams);
        FTische = Tische(4, aSlot, TKORunde::Profi + 1);
        FDisziplin->SetVorrundeBeendet(true);
        FDisziplin->SetGestartet(true);
        auto runde = std::make_unique<TArt>();
        // The raw pointer is taken before the move, because the discipline owns the round
        // afterwards and runde is empty. It is valid only as long as the discipline keeps that
        // round.
        TKORunde* zeiger = runde.get();
        FDisziplin->SetKORunde(TKORunde::Profi, std::move(runde));
        // Init comes after the round has been handed to the discipline and takes the teams in seed
        // order; a failure is reported, but the setup goes on.
        EXPECT_TRUE(zeiger->Init(TKORunde::Profi, teams, aStart, FDisziplin, aPlatz3));
        FBus.Posts.clear();
        return zeiger;
    }

    // Plays the bracket's waiting matches until aWeiter says stop; the team listed first (the
    // better seed) wins unless aGewinner decides.
    template <class FWeiter, class FGewinner>
    void SpieleKO(TKORunde* aRunde, FWeiter aWeiter, FGewinner aGewinner)
    {
        // The counter keeps a bracket that never runs out of matches from hanging the test; play
        // normally ends at one of the two returns below.
        for (int sicherung = 0; sicherung < 500; ++sicherung) {
            // Starting again on every pass brings in matches whose teams have just been decided.
            // If nothing is running after that, the bracket is played out.
            aRunde->StarteSpiele(QString(), true);
            if (aRunde->SpieleAktuell().empty())
                return;
            TSpiel* spiel = aRunde->SpieleAktuell().front();
            // The question is asked after the start but before the call, so a refused match stays
            // started and uncalled, and its start belongs to the live state that is compared
            // later.
            if (!aWeiter(*spiel))
                return;
            FController->SpielAufrufen(spiel, false);
            const int gewinner = aGewinner(*spiel);
            // Winner and sets go onto the match before it is finished. Winner 1 gives 5:2 and
            // winner 2 gives 2:5, so that sets and winner agree.
            spiel->SetGewinner(gewinner);
            spiel->SetSaetze({{1, gewinner == 1 ? TSatzErgebnis(5, 2) : TSatzErgebnis(2, 5)}});
            ASSERT_TRUE(FController->EndrundenSpielBeenden(spiel));
        }
    }

    // Starts and calls aSpiel through the scheduler's and panel's operations.
    TSpiel* StarteUndRufe(TVorrunde* aRunde, TSpiel* aSpiel, TTisch* aTisch)
    {
        // The match has to be in the round's running list before the controller starts it on the
        // table; the start alone is not relied on to move it there.
        aRunde->VerschiebeSpiel(aSpiel, TVorrunde::TSpielliste::Aktuell);
        EXPECT_TRUE(FController->VorrundenSpielStarten(aSpiel, aTisch, aRunde));
        aRunde->SetGestartet(true);
        FController->SpielAufrufen(aSpiel, false);
        return aSpiel;
    }
    void Beende(TSpiel* aSpiel, int aGewinner)
    {
        // Winner and sets are put on the match first, since the finishing call is given nothing
        // but the match. Winner 1 means 5:3, winner 2 means 3:5.
        aSpiel->SetGewinner(aGewinner);
        aSpiel->SetSaetze({{1, aGewinner == 1 ? TSatzErgebnis(5, 3) : TSatzErgebnis(3, 5)}});
        FController->VorrundenSpielBeenden(aSpiel);
        // The standings view recomputes after a result; so does the end of a replay.
        FDisziplin->ErstellePlatzierungen();
    }

    TWiederherstellungsBericht Wiederhole(const QStringList& aJournal)
    {
        // The replay works on the tournament as it stands now, so the matches named in the journal
        // must have been set up before. The report counts applied and skipped entries and holds
        // the warnings.
        return TWiederherstellung::JournalWiederholen(Eintraege(aJournal));
    }

    // Both members point to what the latest setup call created. After NeuAufbauen they must be
    // filled by a new Schweizer or KO call before they are used again.
    TDisziplin* FDisziplin = nullptr;
    std::vector<TTisch*> FTische;
};

// ---- Status lines and event texts ----------------------------------------------------------

struct TZeilenFall {
    const char* Name;
    int Statustyp;
    // Two actions serve two status types each: AKTION_SPIEL_AUFRUFEN stands for a call and for its
    // withdrawal, AKTION_SPIEL_SPERREN for locking and unlocking. The state of the match decides
    // which line results, so the test has to bring the match into that state first.
    int Aktion;
};

class StatuszeilenTest : public EinzelReplayTest, public ::testing::WithParamInterface<TZeilenFall>
{
};

// The match builds each of its lines exactly as the dispatcher writes the line of the action
// that the match flow hands over for that event.
TEST_P(StatuszeilenTest, WieDieZeileDerAktion)
{
    const TZeilenFall& fall = GetParam();
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = runde->SpieleOffen().front();
    StarteUndRufe(runde, spiel, FTische[0]);
    // A re-call is made and ended in every case, so that the re-call lines have a team, a number
    // and a time to report.
    FController->VorrundenSpielWiederaufruf(spiel, 1, 2);
    FController->VorrundenSpielWiederaufrufBeenden(spiel);
    // These four types get a result with three sets, 3:5, 5:4 and 1:5, which team 2 wins by two
    // sets to one. The match is not finished for it; the values are set on it directly.
    if (fall.Statustyp == STATUS_SPIEL_BEENDET || fall.Statustyp == STATUS_ERGEBNIS_GEAENDERT
        || fall.Statustyp == STATUS_FREILOSSPIEL_BEENDET || fall.Statustyp == STATUS_SPIEL_NEU_GESTARTET) {
        spiel->SetGewinner(2);
        spiel->SetSaetze({{1, TSatzErgebnis(3, 5)}, {2, TSatzErgebnis(5, 4)}, {3, TSatzErgebnis(1, 5)}});
    }
    // StarteUndRufe has already called the match, so the call must be withdrawn before the shared
    // action can mean a withdrawal.
    if (fall.Statustyp == STATUS_AUFRUF_ZURUECKGESETZT)
        spiel->SpielAufrufen(false);
    // Only the locking case locks the match. The unlocking case uses the same action and leaves it
    // unlocked.
    if (fall.Statustyp == STATUS_SPIEL_GESPERRT)
        spiel->SpielSperren(true);
    if (fall.Statustyp == STATUS_SPIEL_ERSTELLT)
        spiel->SetVorgezogen(true);

    // The expected line is built from the same match in the same state, so a difference can come
    // only from the two ways of writing it.
    const TDatenbankAktion aktion(spiel, fall.Aktion, FTische[0], TTurnierController::SpielAngaben(*spiel));
    const auto erwartet = TStatuszeile::AusAktion(aktion);
    // The conversion may yield no line; the assertion stops the test before the empty result is
    // dereferenced.
    ASSERT_TRUE(erwartet);
    EXPECT_EQ(spiel->GetStatusStr(fall.Statustyp).toStdString(), erwartet->Zeile.AsString().toStdString());
}

// The name of each case becomes the end of the test name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Typen, StatuszeilenTest,
    ::testing::Values(TZeilenFall{"Gestartet", STATUS_SPIEL_GESTARTET, AKTION_SPIEL_STARTEN},
                      TZeilenFall{"Beendet", STATUS_SPIEL_BEENDET, AKTION_SPIEL_BEENDEN},
                      TZeilenFall{"Aufgerufen", STATUS_SPIEL_AUFGERUFEN, AKTION_SPIEL_AUFRUFEN},
                      TZeilenFall{"AufrufZurueck", STATUS_AUFRUF_ZURUECKGESETZT, AKTION_SPIEL_AUFRUFEN},
                      TZeilenFall{"Gesperrt", STATUS_SPIEL_GESPERRT, AKTION_SPIEL_SPERREN},
                      TZeilenFall{"Entsperrt", STATUS_SPERRE_AUFGEHOBEN, AKTION_SPIEL_SPERREN},
                      TZeilenFall{"Zurueckgestellt", STATUS_SPIEL_ZURUECKGESTELLT, AKTION_SPIEL_ZURUECKSTELLEN},
                      TZeilenFall{"Vorgezogen", STATUS_SPIEL_ERSTELLT, AKTION_SPIEL_ERSTELLEN},
                      TZeilenFall{"ErgebnisGeaendert", STATUS_ERGEBNIS_GEAENDERT, AKTION_ERGEBNIS_AENDERN},
                      TZeilenFall{"NeuGestartet", STATUS_SPIEL_NEU_GESTARTET, AKTION_SPIEL_NEU_STARTEN},
                      TZeilenFall{"Freilos", STATUS_FREILOSSPIEL_BEENDET, AKTION_FREILOSSPIEL_BEENDEN},
                      TZeilenFall{"Wiederaufruf", STATUS_WIEDERAUFRUF, AKTION_WIEDERAUFRUF},
                      TZeilenFall{"WiederaufrufBeendet", STATUS_WIEDERAUFRUF_BEENDET, AKTION_WIEDERAUFRUF_BEENDEN},
                      TZeilenFall{"WiederaufrufZurueck", STATUS_WIEDERAUFRUF_ZURUECKGESETZT,
                                  AKTION_WIEDERAUFRUF_ZURUECKSETZEN}),
    [](const ::testing::TestParamInfo<TZeilenFall>& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(EinzelReplayTest, KeineZeileFuerAndereTypen)
{
    // None of these types is one a match writes a line for, and 99 stands for a value outside the
    // list; the answer is an empty string, not a partly filled line.
    TSpiel* spiel = Schweizer()->SpieleOffen().front();
    for (const int typ : {STATUS_TEAM_ABGEREIST, STATUS_RUNDE_ERSTELLT, STATUS_BACKUPDATEI, 99})
        EXPECT_TRUE(spiel->GetStatusStr(typ).isEmpty()) << typ;
}

TEST_F(EinzelReplayTest, TextEinesAufgerufenenGruppenspiels)
{
    FDisziplin = NeueDisziplin(0, QStringLiteral("OD"), TDisziplin::SystemGruppen);
    const std::vector<TTeam*> teams = Teams(FDisziplin, 2);
    // The match belongs to no round here, so the text must come from what is set on the match
    // itself: type, discipline label, number and the two teams.
    TSpiel spiel;
    spiel.SetSpielTyp(TSpiel::TypGruppe);
    spiel.SetDisziplinBez(QStringLiteral("OD"));
    spiel.SetSpielnummer(4);
    spiel.SetTeam1(teams[0]);
    spiel.SetTeam2(teams[1]);
    EXPECT_EQ(spiel.GetBezeichnung(STATUS_SPIEL_AUFGERUFEN),
              QStringLiteral("OD: Gruppenspiele, Spiel 4 (") + teams[0]->TeamnameVoll() + QStringLiteral(" gegen ")
                  + teams[1]->TeamnameVoll() + QStringLiteral(") aufgerufen."));
}

// ---- Journal entries -----------------------------------------------------------------------

TEST_F(EinzelReplayTest, JournalzeilenWerdenZuEintraegen)
{
    // The second line is unreadable on purpose. It yields no entry but still counts as a line, so
    // the three entries carry the line numbers 1, 3 and 4, which keeps them traceable to the
    // journal.
    const QStringList zeilen = {
        TStatuszeile::Backupdatei(3, 17, QStringLiteral("0012_HE_14_05_2022.xml"), QStringLiteral("HE gesichert"))
            .MitZeit(T0),
        QStringLiteral("kaputt"),
        TStatuszeile::Tischdatei(4, QStringLiteral("0004_Tische.xml"), QString()).MitZeit(T0),
        TStatuszeile::Spielereignis(STATUS_SPIEL_GESPERRT, 2, 23, 45, QStringLiteral("gesperrt")).MitZeit(T0)};
    const std::vector<TTurnierFortschritt> eintraege = JournalEintraege(zeilen);

    ASSERT_EQ(eintraege.size(), 3u);
    EXPECT_EQ(eintraege[0].Zeilennummer(), 1);
    EXPECT_EQ(eintraege[0].Statustyp(), STATUS_BACKUPDATEI);
    EXPECT_EQ(eintraege[0].DisziplinID(), 3);
    EXPECT_EQ(eintraege[0].Transaktionsnr(), 17);
    EXPECT_EQ(eintraege[0].BackupDatei(), QStringLiteral("0012_HE_14_05_2022.xml"));
    // The count is read from the leading digits of the file name: 0012 becomes 12, and 0004 in the
    // table file becomes 4.
    EXPECT_EQ(eintraege[0].BackupCount(), 12);
    EXPECT_EQ(eintraege[0].Zeitpunkt(), T0);
    EXPECT_EQ(eintraege[1].Zeilennummer(), 3);
    EXPECT_EQ(eintraege[1].BackupCount(), 4);
    EXPECT_EQ(eintraege[2].Zeilennummer(), 4);
    EXPECT_EQ(eintraege[2].Aktion(), QStringLiteral("gesperrt"));
    // The text after the first ### is everything behind the time, so the entry keeps the status
    // part of the line unchanged.
    EXPECT_EQ(eintraege[2].Statusstring(), zeilen[3].section(QStringLiteral("###"), 1));
    // At most four leading characters form the number, so 12345 gives 1234. The text -1 comes back
    // as the number -1.
    EXPECT_EQ(SnapshotNummer(QStringLiteral("12345_OD.xml")), 1234);
    EXPECT_EQ(SnapshotNummer(QStringLiteral("-1")), -1);
}

// ---- Edge cases of the journal replay --------------------------------------------------------

TEST_F(EinzelReplayTest, WiederholteStartUndEndeEintraegeAendernNichts)
{
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = runde->SpieleOffen().front();
    StarteUndRufe(runde, spiel, FTische[0]);
    Beende(spiel, 1);
    // The live state is written out as text before the rebuild, because afterwards the tournament
    // it describes is gone.
    const QStringList live = Zustand();
    // Each entry twice: a start of a started match and a finish of a finished one.
    QStringList journal;
    for (const QString& zeile : Journal()) {
        journal.append(zeile);
        // The copy follows directly after its original, so the second entry meets a match that is
        // already started or already finished. Entries of other types stay single.
        if (Typen({zeile}).count(STATUS_SPIEL_GESTARTET) || Typen({zeile}).count(STATUS_SPIEL_BEENDET))
            journal.append(zeile);
    }

    NeuAufbauen();
    Schweizer();
    const TWiederherstellungsBericht bericht = Wiederhole(journal);
    // A repeated entry has no effect, yet it does not count as skipped; that count is for entries
    // that could not be carried out.
    EXPECT_EQ(bericht.Uebersprungen, 0);
    ErwarteGleich(live, Zustand());
}

TEST_F(EinzelReplayTest, FreilosEintragOhneErgebnisBeendetOhneSaetze)
{
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = runde->SpieleOffen().front();
    // The result text -1 means that there are no sets. The line names team 2 as winner and T0 as
    // the stop time, and the match it meets was never started.
    const QString zeile = TStatuszeile::SpielBeendet(STATUS_FREILOSSPIEL_BEENDET, 0, 5, spiel->SpielID(), 2,
                                                     QStringLiteral("-1"), T0, QString())
                              .AsString();

    const TWiederherstellungsBericht bericht = Wiederhole({zeile});

    EXPECT_EQ(bericht.Angewendet, 1);
    EXPECT_TRUE(spiel->Beendet());
    EXPECT_EQ(spiel->Gewinner(), 2);
    EXPECT_TRUE(spiel->Saetze().empty());
    EXPECT_EQ(spiel->Stopzeit(), T0);
    // The winner alone decides the round result: -1 for team 1 and 1 for team 2, although no set
    // was played.
    EXPECT_EQ(spiel->Team1()->Ergebnis(1), -1);
    EXPECT_EQ(spiel->Team2()->Ergebnis(1), 1);
    EXPECT_EQ(runde->SpieleBeendet(), std::vector<TSpiel*>{spiel});
    // The tournament keeps its own list of open matches beside the round's list; a match left in
    // it could be offered for starting again.
    EXPECT_EQ(std::count(Turnier().SpieleOffen().begin(), Turnier().SpieleOffen().end(), spiel), 0);
    // The next round received both teams.
    EXPECT_TRUE(FDisziplin->NaechsteRunde()->HatTeam(spiel->Team1()));
    EXPECT_TRUE(FDisziplin->NaechsteRunde()->HatTeam(spiel->Team2()));
}

TEST_F(EinzelReplayTest, SiebterWiederaufrufSpeichertKeineZeit)
{
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = runde->SpieleOffen().front();
    QStringList journal;
    // Entry number nr carries a time nr minutes after T0, so a time stored in the wrong place
    // would show up.
    for (int nr = 1; nr <= 7; ++nr)
        journal.append(TStatuszeile::Wiederaufruf(0, nr, spiel->SpielID(), 1, nr, T0.addSecs(60 * nr), QString())
                           .AsString());

    EXPECT_EQ(Wiederhole(journal).Angewendet, 7);

    EXPECT_TRUE(spiel->Wiederaufruf());
    EXPECT_EQ(spiel->WiederaufrufAnzahl(), 7);
    EXPECT_EQ(spiel->WiederaufrufTeamNr(), 1);
    // The count goes on to 7, but the stored times must keep their own values: number 3 still
    // holds T0 plus 180 seconds and is not overwritten by the later entry.
    for (int nr = 1; nr <= TSpiel::MaxWiederaufrufe; ++nr)
        EXPECT_EQ(spiel->WiederaufrufZeitpunkt(nr), T0.addSecs(60 * nr)) << nr;
}

// Re-call resets are journalled and broadcast: the replay takes them back as live play did.
TEST_F(EinzelReplayTest, WiederaufrufZuruecksetzenWirdWiederholt)
{
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = StarteUndRufe(runde, runde->SpieleOffen().front(), FTische[0]);
    FController->VorrundenSpielWiederaufruf(spiel, 1, 2);
    FController->VorrundenSpielWiederaufrufBeenden(spiel);
    FController->VorrundenSpielWiederaufrufZuruecksetzen(spiel);
    const QStringList journal = Journal();
    const QStringList live = Zustand();
    // Without this check the comparison below could succeed even if the reset had never reached
    // the journal.
    ASSERT_EQ(Typen(journal).count(STATUS_WIEDERAUFRUF_ZURUECKGESETZT), 1u);

    NeuAufbauen();
    // The round pointer from before the rebuild is stale, so it is fetched again, and further down
    // the match as well.
    runde = Schweizer();
    const TWiederherstellungsBericht bericht = Wiederhole(journal);

    EXPECT_EQ(bericht.Uebersprungen, 0);
    ErwarteGleich(live, Zustand());
    // The match is taken from the list of all matches, because after the replayed start it is no
    // longer among the open ones.
    spiel = runde->SpieleGesamt().front().get();
    EXPECT_FALSE(spiel->Wiederaufruf());
    EXPECT_FALSE(spiel->WiederaufrufBeendet());
    EXPECT_FALSE(spiel->WiederaufrufZeitpunkt(1).isValid());
}

TEST_F(EinzelReplayTest, NeustartAufFreiemTischAendertNichts)
{
    TSchweizerVorrunde* runde = Schweizer(2, 1);
    TSpiel* spiel = StarteUndRufe(runde, runde->SpieleOffen().front(), FTische[0]);
    Beende(spiel, 1);
    // The case depends on the table being free after the finish: a restart then finds no running
    // match on it to start over.
    ASSERT_FALSE(FTische[0]->Belegt());
    const QStringList vorher = Zustand();

    const TWiederherstellungsBericht bericht =
        Wiederhole({TStatuszeile::Spielereignis(STATUS_SPIEL_NEU_GESTARTET, 0, 9, spiel->SpielID(), QString()).AsString()});

    // The entry is accepted without effect and is not counted as skipped; the finished match keeps
    // its result and its table stays free.
    EXPECT_EQ(bericht.Uebersprungen, 0);
    EXPECT_TRUE(spiel->Beendet());
    ErwarteGleich(vorher, Zustand());
}

// A start on a table the tournament does not have is left out with a warning: the match waits.
TEST_F(EinzelReplayTest, StartAufUnbekanntemTischWirdUebersprungen)
{
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = runde->SpieleOffen().front();
    TLogMitschnitt log;

    // The second entry puts back a match that never started. It passes without a skip, so one of
    // the two entries is counted and there is a single warning.
    const TWiederherstellungsBericht bericht = Wiederhole(
        {TStatuszeile::SpielGestartet(0, 3, spiel->SpielID(), 999, T0, QString()).AsString(),
         TStatuszeile::Spielereignis(STATUS_SPIEL_ZURUECKGESTELLT, 0, 4, spiel->SpielID(), QString()).AsString()});

    EXPECT_EQ(bericht.Uebersprungen, 1);
    ASSERT_EQ(bericht.Warnungen.size(), 1);
    EXPECT_TRUE(bericht.Warnungen[0].contains(QStringLiteral("Tisch 999")));
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Tisch 999")));
    EXPECT_FALSE(spiel->Gestartet());
    EXPECT_EQ(runde->ListeVon(spiel), TVorrunde::TSpielliste::Offen);
}

// A put-back entry of a running match whose table is gone never reaches for the table: a
// warning, and the match waits again.
TEST_F(EinzelReplayTest, ZurueckstellenOhneTischWarntUndStelltZurueck)
{
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = runde->SpieleOffen().front();
    TLogMitschnitt log;
    // The match is started through a replay entry and not by the controller; the assertion makes
    // sure that it really runs before its table is taken away.
    ASSERT_EQ(Wiederhole({TStatuszeile::SpielGestartet(0, 3, spiel->SpielID(), FTische[2]->TischID(), T0, QString())
                              .AsString()})
                  .Angewendet,
              1);
    ASSERT_TRUE(spiel->Gestartet());
    // The table goes away under the running match.
    spiel->SetTisch(nullptr);
    // The match keeps a table number without a table, so the replay has something to look up and
    // finds nothing.
    spiel->SetTischNummer(3);
    FDaten->RemoveTisch(FTische[2]);

    const TWiederherstellungsBericht bericht =
        Wiederhole({TStatuszeile::Spielereignis(STATUS_SPIEL_ZURUECKGESTELLT, 0, 4, spiel->SpielID(), QString())
                        .AsString()});

    // Unlike a start on an unknown table, this entry is carried out in spite of the warning, so it
    // is not counted as skipped.
    EXPECT_EQ(bericht.Uebersprungen, 0);
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("existiert nicht")));
    EXPECT_FALSE(spiel->Gestartet());
    // The teams must be released too, otherwise they would count as playing and their match could
    // not be started again.
    EXPECT_FALSE(spiel->Team1()->SpieltGerade());
    EXPECT_EQ(runde->ListeVon(spiel), TVorrunde::TSpielliste::Offen);
    // Exactly one entry is expected: putting the match back must neither lose it nor add it to the
    // tournament's open list twice.
    EXPECT_EQ(std::count(Turnier().SpieleOffen().begin(), Turnier().SpieleOffen().end(), spiel), 1);
    EXPECT_TRUE(Turnier().SpieleAktuell().empty());
}

TEST_F(EinzelReplayTest, UnbekannteSpieleUndTeamsWerdenUebersprungen)
{
    Schweizer();
    // Each entry fails at a different lookup: a match missing in an existing discipline, a missing
    // team and a missing discipline. The warnings keep the order of the entries and name what was
    // not found.
    const TWiederherstellungsBericht bericht =
        Wiederhole({TStatuszeile::Spielereignis(STATUS_SPIEL_GESPERRT, 0, 4, 4711, QString()).AsString(),
                    TStatuszeile::Teamereignis(STATUS_TEAM_ABGEREIST, 0, 5, 4712, QString()).AsString(),
                    TStatuszeile::Spielereignis(STATUS_SPIEL_GESPERRT, 5, 6, 1, QString()).AsString()});
    EXPECT_EQ(bericht.Angewendet, 0);
    EXPECT_EQ(bericht.Uebersprungen, 3);
    EXPECT_TRUE(bericht.Warnungen[0].contains(QStringLiteral("Spiel 4711")));
    EXPECT_TRUE(bericht.Warnungen[1].contains(QStringLiteral("Team 4712")));
    EXPECT_TRUE(bericht.Warnungen[2].contains(QStringLiteral("Disziplin 5")));
}

// ---- Knock-out placings as live play gives them --------------------------------------------

struct TKOFall {
    const char* Name;
    bool Platz3;
    // Placing of a first-round winner, of a quarter-final loser and of a quarter-final winner.
    int Erstrundensieger;
    int Viertelfinalverlierer;
    // The placing is the worst one the team can still end on. With a match for third place a
    // semi-final loser may yet become 4; without it both semi-final losers share 3.
    int Viertelfinalsieger;
};

class KOPlatzierungTest : public EinzelReplayTest, public ::testing::WithParamInterface<TKOFall>
{
};

// Sixteen teams from placing 1: a first-round loser is 9 and listed, its winner 5; a
// quarter-final loser is 5; a quarter-final winner is 4 with a match for third place and 3
// without one, as in live play.
TEST_P(KOPlatzierungTest, ErsteRundeUndViertelfinale)
{
    const TKOFall& fall = GetParam();
    TKORunde* runde = KO<TSingleKO>(16, 1, fall.Platz3);
    // Play stops when the match at the front has a round number above 1. Round numbers start at 0,
    // so these are the first round and the quarter-finals.
    SpieleKO(runde, [](const TSpiel& aSpiel) { return aSpiel.Rundennummer() <= 1; },
             [](const TSpiel&) { return 1; });
    const QStringList journal = Journal();
    const QStringList live = Zustand();

    NeuAufbauen();
    runde = KO<TSingleKO>(16, 1, fall.Platz3);
    EXPECT_EQ(Wiederhole(journal).Uebersprungen, 0);
    ErwarteGleich(live, Zustand());

    const TSpiel* erste = runde->GetRunde(0).front();
    const TSpiel* viertel = runde->GetRunde(1).front();
    ASSERT_TRUE(erste->Beendet());
    ASSERT_TRUE(viertel->Beendet());
    // The first team wins every match here, so Team2 is the loser. Among sixteen teams the eight
    // first-round losers share place 9.
    EXPECT_EQ(erste->Team2()->Platzierung(), 9);
    EXPECT_TRUE(erste->Team2()->Ausgeschieden());
    EXPECT_EQ(viertel->Team2()->Platzierung(), fall.Viertelfinalverlierer);
    EXPECT_EQ(viertel->Team1()->Platzierung(), fall.Viertelfinalsieger);
    EXPECT_FALSE(viertel->Team1()->Ausgeschieden());
    const TSpiel* ohneViertel = runde->GetRunde(0).back();
    EXPECT_EQ(ohneViertel->Team1()->Platzierung(), fall.Erstrundensieger);
    // The placing list is kept apart from the placing stored on the team, so both are checked; an
    // entry counts only if team and place belong together.
    const auto gelistet = [&](const TTeam* aTeam, int aPlatz) {
        return std::any_of(runde->Platzierungen().begin(), runde->Platzierungen().end(),
                           [&](const TKOPlatzierungsEintrag& e) { return e.Team == aTeam && e.Platz == aPlatz; });
    };
    EXPECT_TRUE(gelistet(erste->Team2(), 9));
    EXPECT_TRUE(gelistet(viertel->Team2(), 5));
}

INSTANTIATE_TEST_SUITE_P(Platz3, KOPlatzierungTest,
                         ::testing::Values(TKOFall{"MitSpielUmPlatz3", true, 5, 5, 4},
                                           TKOFall{"OhneSpielUmPlatz3", false, 5, 5, 3}),
                         [](const ::testing::TestParamInfo<TKOFall>& aInfo) { return std::string(aInfo.param.Name); });

// A double knock-out from placing 17: the last losers' round gives its winner 18, its loser 19.
TEST_F(EinzelReplayTest, DoppelKOLetzteVerliererrunde)
{
    TKORunde* runde = KO<TDoubleKO>(8, 17, false);
    // Nothing stops the play here, so it runs until no match is left and the placings are final.
    SpieleKO(runde, [](const TSpiel&) { return true; }, [](const TSpiel&) { return 1; });
    const QStringList journal = Journal();
    const QStringList live = Zustand();

    NeuAufbauen();
    runde = KO<TDoubleKO>(8, 17, false);
    EXPECT_EQ(Wiederhole(journal).Uebersprungen, 0);
    ErwarteGleich(live, Zustand());
    // Index 0 is the last losers' round in this bracket, whereas in the single knock-out above it
    // is the first round. Counted from 17, its loser is third with 19, and its winner, who then
    // loses the final, stays second with 18.
    const TSpiel* letzte = runde->GetRunde(0).front();
    ASSERT_TRUE(letzte->Beendet());
    EXPECT_EQ(letzte->Team1()->Platzierung(), 18);
    EXPECT_EQ(letzte->Team2()->Platzierung(), 19);
    EXPECT_TRUE(letzte->Team2()->Ausgeschieden());
}

// A changed knock-out winner moves the teams in the bracket as if the new winner had won.
TEST_F(EinzelReplayTest, KOErgebnisaenderungWieSiegDesAnderenTeams)
{
    // Builds the bracket and plays one match. The flag is cleared when the winner is chosen, so
    // the next match is started but no longer played, whichever side won.
    const auto bracket = [this](bool aAussenseiterGewinnt) {
        TKORunde* runde = KO<TDoubleKO>(8, 1, false);
        bool erstes = true;
        SpieleKO(runde, [&](const TSpiel&) { return erstes; },
                 [&](const TSpiel&) {
                     erstes = false;
                     return aAussenseiterGewinnt ? 2 : 1;
                 });
        return runde;
    };
    // The bracket state that matters: teams in every match, placings and the placing list.
    const auto stand = [](const TKORunde& aRunde) {
        // Sets and times are left out, because they may differ between a direct win and a changed
        // result; what must agree is who stands where.
        QStringList zeilen;
        for (const auto& spiel : aRunde.SpieleGesamt())
            zeilen.append(QStringLiteral("%1:%2-%3 w%4").arg(spiel->SpielID()).arg(Id(spiel->Team1()), Id(spiel->Team2())).arg(spiel->Gewinner()));
        for (const TTeam* team : aRunde.Teams())
            zeilen.append(QStringLiteral("%1 p%2 a%3 v%4").arg(Id(team)).arg(team->Platzierung()).arg(team->Ausgeschieden()).arg(team->Verliererrunde()));
        for (const TKOPlatzierungsEintrag& e : aRunde.Platzierungen())
            zeilen.append(QStringLiteral("L%1:%2").arg(e.Platz).arg(Id(e.Team)));
        zeilen.append(Ids(const_cast<TKORunde&>(aRunde).SpieleOffen()));
        return zeilen;
    };
    // This is the reference, in which the outsider wins straight away. It is kept as text, since
    // the bracket is discarded by the rebuild that follows.
    const QStringList anders = stand(*bracket(true));
    NeuAufbauen();
    TKORunde* runde = bracket(false);
    const QStringList journal = Journal();
    const TSpiel* gespielt = runde->SpieleBeendet().back();
    // The id is saved before the rebuild because it outlives the match object and finds the same
    // match in the new bracket.
    const int id = gespielt->SpielID();
    NeuAufbauen();
    runde = KO<TDoubleKO>(8, 1, false);

    // The change is appended to the journal of the favourite's win, so the replay first moves the
    // teams one way and must then undo and redo those moves for winner 2.
    const TWiederherstellungsBericht bericht = Wiederhole(
        QStringList(journal) << TStatuszeile::ErgebnisGeaendert(0, 99, id, 2, QStringLiteral("2:5"), QString()).AsString());

    EXPECT_EQ(bericht.Uebersprungen, 0);
    ErwarteGleich(anders, stand(*runde));
    const TSpiel* spiel = runde->GetSpielByID(id);
    // The sets come from the text 2:5 of the changing entry and replace the 5:2 that was replayed
    // before it.
    EXPECT_EQ(spiel->Saetze(), (TSaetze{{1, TSatzErgebnis(2, 5)}}));
    EXPECT_TRUE(spiel->Beendet());
    EXPECT_TRUE(spiel->Aufgerufen());
}

TEST_F(EinzelReplayTest, KOErgebnisaenderungOhneNeuenSiegerErsetztNurDieSaetze)
{
    TKORunde* runde = KO<TSingleKO>(8, 1, true);
    bool erstes = true;
    // std::exchange hands out the old value and clears the flag in one step, so the first question
    // gets true and the second false: one match is played.
    SpieleKO(runde, [&](const TSpiel&) { return std::exchange(erstes, false); }, [](const TSpiel&) { return 1; });
    TSpiel* spiel = runde->SpieleBeendet().back();
    const QStringList vorher = Zustand();

    const TWiederherstellungsBericht bericht = Wiederhole(
        {TStatuszeile::ErgebnisGeaendert(0, 99, spiel->SpielID(), 1, QStringLiteral("5:4,5:0"), QString()).AsString()});

    EXPECT_EQ(bericht.Uebersprungen, 0);
    EXPECT_EQ(spiel->Saetze(), (TSaetze{{1, TSatzErgebnis(5, 4)}, {2, TSatzErgebnis(5, 0)}}));
    // The new sets are replaced by the old 5:2 in the text. If the two states then agree, the
    // change touched nothing but the sets, and no team was moved.
    QStringList nachher = Zustand();
    const QString satzAlt = QStringLiteral("s[1=5:2]");
    const QString satzNeu = QStringLiteral("s[1=5:4,2=5:0]");
    for (QString& zeile : nachher)
        zeile.replace(satzNeu, satzAlt);
    ErwarteGleich(vorher, nachher);
}

// ---- Multi-user lines --------------------------------------------------------------------------

// A client's line with changed sets gives the match those sets, not a plain first set.
TEST_F(EinzelReplayTest, RemoteErgebnisaenderungUebernimmtDieSaetze)
{
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = StarteUndRufe(runde, runde->SpieleOffen().front(), FTische[0]);
    Beende(spiel, 1);

    // The match was won 5:3 by team 1. The line turns this into three sets with team 2 as winner,
    // so winner, sets and both round results must change together.
    const auto ergebnis = RemoteAktionAusfuehren(MitZeit(TStatuszeile::ErgebnisGeaendert(
        0, 0, spiel->SpielID(), 2, QStringLiteral("3:5,5:4,2:5"), QStringLiteral("Ergebnis geändert"))));

    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    EXPECT_EQ(spiel->Gewinner(), 2);
    EXPECT_EQ(spiel->Saetze(),
              (TSaetze{{1, TSatzErgebnis(3, 5)}, {2, TSatzErgebnis(5, 4)}, {3, TSatzErgebnis(2, 5)}}));
    // The old round results are replaced and not added to: team 1 goes from 1 to -1 and team 2
    // from -1 to 1.
    EXPECT_EQ(spiel->Team1()->Ergebnis(1), -1);
    EXPECT_EQ(spiel->Team2()->Ergebnis(1), 1);
}

TEST_F(EinzelReplayTest, RemoteWiederaufrufZuruecksetzen)
{
    TSchweizerVorrunde* runde = Schweizer();
    TSpiel* spiel = StarteUndRufe(runde, runde->SpieleOffen().front(), FTische[0]);
    // The re-call time is taken from the line itself, so the client stores the sender's time and
    // not its own.
    ASSERT_TRUE(RemoteAktionAusfuehren(
        MitZeit(TStatuszeile::Wiederaufruf(0, 0, spiel->SpielID(), 2, 1, T0, QString()))));
    ASSERT_TRUE(spiel->Wiederaufruf());
    EXPECT_EQ(spiel->WiederaufrufZeitpunkt(1), T0);

    // The reset must clear the stored time as well as the flag, or the withdrawn re-call would
    // still appear in the match's record.
    ASSERT_TRUE(RemoteAktionAusfuehren(MitZeit(TStatuszeile::Spielereignis(
        STATUS_WIEDERAUFRUF_ZURUECKGESETZT, 0, 0, spiel->SpielID(), QString()))));

    EXPECT_FALSE(spiel->Wiederaufruf());
    EXPECT_FALSE(spiel->WiederaufrufZeitpunkt(1).isValid());
}

TEST_F(EinzelReplayTest, RemoteZeilenUnbekannterSpieleUndTische)
{
    Schweizer();
    EXPECT_FALSE(RemoteAktionAusfuehren(
        MitZeit(TStatuszeile::Spielereignis(STATUS_SPIEL_GESPERRT, 0, 0, 4711, QString()))));
    // The swap line is put together by hand from two table ids. The first table exists and the
    // second does not, and that is enough to refuse the swap.
    TStatuszeile tausch(-1, STATUS_TISCHE_GETAUSCHT, 0);
    tausch.AddInt(FTische[0]->TischID()).AddInt(999);
    EXPECT_FALSE(RemoteAktionAusfuehren(MitZeit(tausch)));
    // Text that cannot be read as a status line is reported as a failure, just like a line naming
    // something unknown.
    EXPECT_FALSE(RemoteAktionAusfuehren(QStringLiteral("keine Zeile")));
    // A type without replay changes nothing.
    EXPECT_TRUE(RemoteAktionAusfuehren(MitZeit(TStatuszeile::OhneFelder(STATUS_DYP_GELOST, 0, 0, QString()))));
}

// Stands in for the bracket's view and records the two table calls with the table number; the
// other calls are accepted and leave no trace in the protocol.
class TischPlan : public IKOPlanPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;
    void ErstelleKOPlan(const TKORunde& /*aRunde*/) override {}
    void ZeigeTeam(const TKORunde& /*aRunde*/, const TSpiel& /*aSpiel*/, int /*aSlot*/) override {}
    void ZeigeTisch(const TKORunde& /*aRunde*/, const TSpiel& aSpiel) override
    {
        // The number is read at the moment of the call, so the record shows which table the match
        // had when it was displayed.
        Protokolliere(QStringLiteral("ZeigeTisch"), QString::number(aSpiel.TischNummer()));
    }
    void EntferneTisch(const TKORunde& /*aRunde*/, const TTisch& aTisch) override
    {
        Protokolliere(QStringLiteral("EntferneTisch"), QString::number(aTisch.Tischnummer()));
    }
    void EntferneErgebnis(const TKORunde& /*aRunde*/, const TSpiel& /*aSpiel*/) override {}
};

// A table swap received from the data owner hides each match by its own kind: the knock-out
// match leaves its table in the bracket's plan, which a preliminary match's hiding never does.
TEST_F(EinzelReplayTest, RemoteTischtauschBlendetJedesSpielNachSeinemTypAus)
{
    TSchweizerVorrunde* runde = Schweizer(4, 1);
    // The preliminary match takes its table before KO is called, because KO replaces the table
    // list with the bracket's own tables.
    TSpiel* vorrunde = StarteUndRufe(runde, runde->SpieleOffen().front(), FTische[0]);
    TKORunde* ko = KO<TSingleKO>(4, 1, false, 1);
    TischPlan plan(QStringLiteral("Plan"), FProtokoll);
    ko->SetPlanAnsicht(&plan);
    ko->StarteSpiele(QString(), true);
    ASSERT_FALSE(ko->SpieleAktuell().empty());
    TSpiel* koSpiel = ko->SpieleAktuell().front();
    // Both tables are noted before the swap, since Tisch() gives the other one afterwards and the
    // checks need the old assignment.
    TTisch* vorrundenTisch = vorrunde->Tisch();
    TTisch* koTisch = koSpiel->Tisch();
    ASSERT_NE(koTisch, nullptr);
    // Starting the bracket's matches may already have reported to the plan; clearing the protocol
    // leaves only the calls made by the swap.
    FProtokoll.Clear();

    TStatuszeile tausch(-1, STATUS_TISCHE_GETAUSCHT, 0);
    tausch.AddInt(vorrundenTisch->TischID()).AddInt(koTisch->TischID());
    ASSERT_TRUE(RemoteAktionAusfuehren(MitZeit(tausch)));

    // A match and its table point to each other, so both directions are checked; a swap that
    // changed one side alone would leave them contradicting each other.
    EXPECT_EQ(vorrunde->Tisch(), koTisch);
    EXPECT_EQ(koSpiel->Tisch(), vorrundenTisch);
    EXPECT_EQ(vorrundenTisch->Spiel(), koSpiel);
    EXPECT_EQ(koTisch->Spiel(), vorrunde);
    // The removal must name the old table of the knock-out match and the display its new one.
    // Reversed or repeated numbers would mean that the plan was updated at the wrong moment of the
    // swap.
    EXPECT_TRUE(FProtokoll.Eintraege().contains(
        QStringLiteral("Plan.EntferneTisch(%1)").arg(koTisch->Tischnummer())));
    EXPECT_TRUE(FProtokoll.Eintraege().contains(
        QStringLiteral("Plan.ZeigeTisch(%1)").arg(vorrundenTisch->Tischnummer())));
}

// A client applies the data owner's broadcast lines in order and ends with the owner's matches
// (the client's times are those of its own replay; it starts nothing itself).
TEST_F(EinzelReplayTest, ClientFolgtDenZeilenDesDatenbesitzers)
{
    const auto spielen = [this] {
        // Multi-user mode is switched on before any play, so that the actions of the owner's run
        // are broadcast from the start.
        FDaten->Einstellungen().SetMultiuser(true);
        // Eight teams give four matches on three tables, so one match has to wait and is started
        // during play.
        TSchweizerVorrunde* runde = Schweizer(8, 3);
        FDisziplin->StarteSpiele(QString(), true);
        int schritt = 0;
        // The step limit ends the loop even if a match keeps returning to the running list, for
        // instance after being put back.
        while (!runde->SpieleAktuell().empty() && schritt < 20) {
            TSpiel* spiel = runde->SpieleAktuell().front();
            ++schritt;
            if (schritt == 2) {
                // The second match is put back without a result; continue skips the call and the
                // finish, which would need a running match.
                FController->SpielZurueckstellen(spiel, true);
                continue;
            }
            FController->SpielAufrufen(spiel, false);
            if (schritt == 3) {
                FController->VorrundenSpielWiederaufruf(spiel, 1, 1);
                FController->VorrundenSpielWiederaufrufBeenden(spiel);
            }
            // The winner alternates with the step: odd steps go to team 2 and even ones to team 1,
            // so both outcomes are broadcast.
            Beende(spiel, 1 + schritt % 2);
            if (schritt == 4) {
                // The answers to the result entry and the selection are laid out in advance. Step
                // 4 was won by team 1, so the change replaces the 5:3 with two sets and keeps the
                // winner.
                FErgebnis.Eingabe = {true, 1, {{1, TSatzErgebnis(5, 1)}, {2, TSatzErgebnis(5, 2)}}};
                FErgebnis.Auswahl = {true, 1};
                ASSERT_TRUE(FController->VorrundenErgebnisAendern(spiel, runde));
            }
        }
    };
    spielen();
    // The broadcasts are gathered before the client's setup, because Schweizer clears the posts.
    // Posts for other tasks are not meant for clients and are passed over.
    QStringList rundruf;
    for (const auto& post : FBus.Posts) {
        if (post.Task == WorkerTaskMultiuser && post.Nachricht == NachrichtRemoteAktionAnClients)
            rundruf.append(post.Wert.toString());
    }
    // Must be set before the first state is written and stay set for the second, or one side would
    // contain times and the other not.
    FOhneZeiten = true;
    // The comparison covers the lines of matches and rounds; other parts of the state are left
    // out.
    QStringList owner = Zustand().filter(QRegularExpression(QStringLiteral("^(Spiel|Runde) ")));
    ASSERT_FALSE(rundruf.isEmpty());

    NeuAufbauen();
    FDaten->Einstellungen().SetMultiuser(true);
    // Multi-user mode without the server role makes this side the client. It repeats the same draw
    // so that the ids in the lines fit, but it does not start any matches.
    FDaten->Einstellungen().SetMultiuserServer(false);
    Schweizer(8, 3);
    // The order matters: a finish or a re-call presupposes the start that an earlier line brought.
    // A failed line is printed and the loop goes on, so that later failures show as well.
    for (const QString& zeile : rundruf) {
        const auto ergebnis = RemoteAktionAusfuehren(zeile);
        EXPECT_TRUE(ergebnis) << zeile.toStdString();
    }
    const QStringList client = Zustand().filter(QRegularExpression(QStringLiteral("^(Spiel|Runde) ")));
    ErwarteGleich(owner, client);
}

} // namespace
