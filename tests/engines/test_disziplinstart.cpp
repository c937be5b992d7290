/*
 * Drives the start of a tournament discipline without a window: DisziplinStarten and its helpers
 * run against disciplines, teams and tables built in memory, and the tests read back model state,
 * bus posts, logged calls and questions. The view is a set of callbacks that append to vectors of
 * the fixture, so a test can check what the start asked the window to do. A test first builds the
 * discipline, then its teams and tables, clears the recorders where exact counts matter, and
 * starts last. A second fixture builds a common preliminary with its categories on top of the
 * first, to check how these are split before the rounds begin. The closing tests check plain rules
 * that need no tournament.
 */
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engines/disziplinstart.h"
#include "model/tspielmodus.h"
#include "phasenfixture.h"

namespace {

// A discipline ready to start: frame and panel recorded, not started.
class DisziplinStartTest : public PhasenTest
{
protected:
    // The set-up calls work through FDisziplin, which follows the discipline built last. A test
    // that prepares a second discipline must therefore point FDisziplin back before it adds teams
    // to the first.
    TDisziplin* Bereit(int aSlot, const QString& aBezeichnung, bool aEinzel = false, int aKategorie = 0)
    {
        TDisziplin* disziplin = Disziplin(aSlot, aBezeichnung, TDisziplin::SystemSchweizer, aEinzel);
        // Set explicitly so that the start under test has to switch the flag itself; otherwise the
        // checks on Gestartet() would prove nothing.
        disziplin->SetGestartet(false);
        disziplin->SetKategorie(aKategorie);
        return disziplin;
    }

    // The callbacks capture this and write into the vectors below, so the returned view must not
    // outlive the fixture. Calls through several views of one test add up in the same vectors.
    // Order is kept within a vector, but not between two of them.
    TDisziplinStartAnsicht Ansicht()
    {
        TDisziplinStartAnsicht ansicht;
        ansicht.Konfigurieren = [this](TDisziplin* aDisziplin, bool aVorrunde) {
            Konfiguriert.push_back({aDisziplin->ID(), aVorrunde});
        };
        // Modi is read when the start asks for it, so a test chooses the split by setting Modi
        // beforehand. The callback stands in for the dialog and answers at once.
        ansicht.GemeinsameVorrundeEinstellen = [this](TDisziplin*) { return Modi; };
        ansicht.ZusatzDisziplinAnzeigen = [this](TDisziplin* aDisziplin) { Angezeigt.push_back(aDisziplin->ID()); };
        ansicht.DisziplinEntfernen = [this](TDisziplin* aDisziplin) { Entfernt.push_back(aDisziplin->ID()); };
        ansicht.PhaseSetzen = [this](TStartPhase aPhase) { Phasen.push_back(aPhase); };
        ansicht.AnmeldungenAnzeigen = [this](bool aSichtbar) { Anmeldungen.push_back(aSichtbar); };
        return ansicht;
    }

    // Filters the bus posts down to the knock-out message for the clients and returns the values
    // in posting order. Both the task and the message must match, so other multiuser posts do not
    // disturb the counts.
    std::vector<QString> Multiuser() const
    {
        std::vector<QString> werte;
        for (const auto& post : FBus.Posts) {
            if (post.Task == WorkerTaskMultiuser && post.Nachricht == NachrichtKORundeErstellt)
                werte.push_back(post.Wert.toString());
        }
        return werte;
    }

    std::vector<std::pair<int, bool>> Konfiguriert;
    // One mode per category in the order men, women, seniors, juniors. The preset leaves every
    // category as it is, so a test that does not set Modi gets no split.
    TKategorieModi Modi{ModusNichtVorhanden, ModusNichtVorhanden, ModusNichtVorhanden, ModusNichtVorhanden};
    std::vector<int> Angezeigt;
    std::vector<int> Entfernt;
    std::vector<TStartPhase> Phasen;
    std::vector<bool> Anmeldungen;
};

// One row of the parameterised start: System goes in, the other fields are what must come out.
// KonfigVorrunde is the flag the Konfigurieren callback receives, true for the two systems with
// preliminary rounds and false for the two knock-out systems.
struct TSystemFall {
    TStartSystem System;
    int RundenSystem;
    int Aktion;
    bool KonfigVorrunde;
    TStartPhase Phase;
};

// The fixture already brings the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second ::testing::Test base.
class DisziplinStartSysteme : public DisziplinStartTest, public ::testing::WithParamInterface<TSystemFall>
{
};

TEST_P(DisziplinStartSysteme, StartetMitRundensystemAktionKonfigurationUndPhase)
{
    const TSystemFall fall = GetParam();
    Bereit(0, QStringLiteral("OD"));
    Bereit(2, QStringLiteral("HD")); // not started: the registrations stay reachable
    // Building slot 2 moved FDisziplin there. Without this line the teams would be added to HD and
    // the wrong discipline would start.
    FDisziplin = Turnier().Disziplin(0);
    FDisziplin->Platzierungen() = Teams(12); // registration lists every team in the standings
    Tische(4);

    // The same round count is passed for all four systems; the knock-out tests further down pass
    // an empty QString and start as well.
    ASSERT_TRUE(DisziplinStarten(*FDisziplin, fall.System, QStringLiteral("5"), Ansicht()));

    EXPECT_TRUE(FDisziplin->Gestartet());
    EXPECT_EQ(FDisziplin->RundenSystem(), fall.RundenSystem);
    EXPECT_EQ(Anzahl(fall.Aktion), 1);
    // Exactly one configuration call is allowed, for id 0, the slot of OD. A second call or one
    // for HD fails the comparison.
    EXPECT_EQ(Konfiguriert, (std::vector<std::pair<int, bool>>{{0, fall.KonfigVorrunde}}));
    EXPECT_EQ(Phasen, std::vector<TStartPhase>{fall.Phase});
    EXPECT_EQ(Anmeldungen, std::vector<bool>{true});
    EXPECT_FALSE(FDisziplin->BackupVerz().isEmpty());
    EXPECT_GE(Aufrufanzahl(QStringLiteral("Hauptfenster.UebersichtAnpassen()")), 1);
    EXPECT_FALSE(LaufendeSpiele().empty()); // the first matches are on the tables
}

INSTANTIATE_TEST_SUITE_P(
    Systeme, DisziplinStartSysteme,
    ::testing::Values(
        TSystemFall{TStartSystem::SchweizerSystem, TDisziplin::SystemSchweizer, AKTION_START_SCHWEIZER_SYSTEM, true,
                    TStartPhase::Laeuft},
        TSystemFall{TStartSystem::Gruppenspiele, TDisziplin::SystemGruppen, AKTION_START_GRUPPENSPIELE, true,
                    TStartPhase::GruppenLaeuft},
        TSystemFall{TStartSystem::SingleKO, TDisziplin::SystemSingleKO, AKTION_START_SINGLE_KO, false,
                    TStartPhase::KORundeLaeuft},
        TSystemFall{TStartSystem::DoppelKO, TDisziplin::SystemDoppelKO, AKTION_START_DOPPEL_KO, false,
                    TStartPhase::KORundeLaeuft}));

TEST_F(DisziplinStartTest, SchweizerSystemUebernimmtDieRundenanzahlUndOeffnetDieRunde)
{
    Bereit(0, QStringLiteral("OD"));
    Teams(16);
    Tische(8);

    // The blanks around the 7 are deliberate: the text is accepted with surrounding spaces and
    // must arrive as the number 7.
    ASSERT_TRUE(DisziplinStarten(*FDisziplin, TStartSystem::SchweizerSystem, QStringLiteral(" 7 "), Ansicht()));

    EXPECT_EQ(FDisziplin->MaxRunden(), 7);
    ASSERT_NE(FDisziplin->AktRunde(), nullptr);
    // Sixteen teams give 16 / 2 = 8 matches, and with eight tables none has to wait.
    EXPECT_EQ(FDisziplin->AktRunde()->SpieleAktuell().size(), 8u);
    EXPECT_GE(Aufrufanzahl(QStringLiteral("Frame.UpdateTeams()")), 1);
    EXPECT_GE(Aufrufanzahl(QStringLiteral("Hauptfenster.EdtSchriftgroesseSpieleChange()")), 1);
    EXPECT_EQ(Anmeldungen, std::vector<bool>{false}); // the only discipline has started
    EXPECT_GE(JournalAnzahl(STATUS_ERSTE_RUNDE), 1);
}

TEST_F(DisziplinStartTest, UngueltigeRundenanzahlWirdAbgelehntBevorSichEtwasAendert)
{
    // The texts cover the kinds of bad input: empty, no number, a fraction with a decimal comma,
    // zero and a negative number. Zero and -2 are whole numbers, yet are refused too, so the lower
    // limit is 1.
    for (const QString& text : {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("3,5"), QStringLiteral("0"),
                                QStringLiteral("-2")}) {
        Bereit(0, QStringLiteral("OD"));
        Teams(8);
        // Cleared after the set-up and once per text, because the checks below expect no action
        // and exactly one message for this text alone.
        FBus.Posts.clear();
        FProtokoll.Clear();
        Konfiguriert.clear();

        // The text is streamed into the failure message, since the loop runs five cases in one
        // test and the line number would not tell them apart.
        EXPECT_FALSE(DisziplinStarten(*FDisziplin, TStartSystem::SchweizerSystem, text, Ansicht())) << text.toStdString();

        EXPECT_FALSE(FDisziplin->Gestartet());
        EXPECT_EQ(FDisziplin->AktRunde(), nullptr);
        EXPECT_TRUE(Aktionen().empty());
        EXPECT_TRUE(Konfiguriert.empty());
        ASSERT_EQ(Fragen().size(), 1);
        EXPECT_TRUE(Fragen().front().contains(QStringLiteral("keine ganze Zahl")));
    }
}

// A start whose matches could not all have ids is refused with a message before anything
// changes; one that just fits takes the last ids there are.
TEST_F(DisziplinStartTest, OhneFreieSpielIDsWirdDerStartAbgelehnt)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    for (const TStartSystem system : {TStartSystem::SchweizerSystem, TStartSystem::Gruppenspiele, TStartSystem::SingleKO,
                                      TStartSystem::DoppelKO}) {
        Bereit(0, QStringLiteral("OD"));
        FDisziplin->Platzierungen() = Teams(12);
        Tische(4);
        FBus.Posts.clear();
        FProtokoll.Clear();
        Konfiguriert.clear();
        // The counter holds the next id to be given out. At kMax - 1 a single id is left, too few
        // for the first matches of twelve teams in any of the four systems.
        IDCounter_Spiele().store(kMax - 1);

        EXPECT_FALSE(DisziplinStarten(*FDisziplin, system, QStringLiteral("5"), Ansicht()));

        EXPECT_FALSE(FDisziplin->Gestartet());
        EXPECT_EQ(FDisziplin->AktRunde(), nullptr);
        // The two round checks complement each other: AktRunde() would show a preliminary round
        // begun too early, KORunde() a knock-out round.
        EXPECT_EQ(FDisziplin->KORunde(TKORunde::Profi), nullptr);
        EXPECT_TRUE(Aktionen().empty());
        EXPECT_TRUE(Konfiguriert.empty());
        // A refused start must not use up ids either. If it took some before noticing the
        // shortage, the counter would have moved.
        EXPECT_EQ(IDCounter_Spiele().load(), kMax - 1);
        ASSERT_EQ(Fragen().size(), 1);
        EXPECT_TRUE(Fragen().front().contains(QStringLiteral("keine freien Spiel-IDs"))) << Fragen().front().toStdString();
    }

    // Twelve teams, six matches: the last six ids.
    Bereit(0, QStringLiteral("OD"));
    Teams(12);
    Tische(4);
    FProtokoll.Clear();
    // The exact fit: six matches take kMax - 6 to kMax - 1, and the counter stops at kMax. One
    // more match would have no id, so this is the boundary between accepted and refused.
    IDCounter_Spiele().store(kMax - 6);
    ASSERT_TRUE(DisziplinStarten(*FDisziplin, TStartSystem::SchweizerSystem, QStringLiteral("5"), Ansicht()));
    ASSERT_NE(FDisziplin->AktRunde(), nullptr);
    int groesste = 0;
    // Looks for the highest id instead of reading the last match, so the test does not depend on
    // the order in which ids are spread over the list. SpieleGesamt() has all six matches although
    // only four tables exist.
    for (const auto& spiel : FDisziplin->AktRunde()->SpieleGesamt())
        groesste = std::max(groesste, spiel->SpielID());
    EXPECT_EQ(FDisziplin->AktRunde()->SpieleGesamt().size(), 6u);
    EXPECT_EQ(groesste, kMax - 1);
    EXPECT_EQ(IDCounter_Spiele().load(), kMax);
    EXPECT_TRUE(Fragen().empty());
}

TEST_F(DisziplinStartTest, GemeinsameVorrundeStartetNurImSchweizerSystem)
{
    // GE is built with category 0 here, so its restriction to the Swiss system cannot come from
    // the category.
    Bereit(TDisziplin::SlotGE, QStringLiteral("GE"), true);
    Teams(8);
    EXPECT_TRUE(NurSchweizerSystem(*FDisziplin));
    // The round count is valid, so the refusal can only be due to the system.
    EXPECT_FALSE(DisziplinStarten(*FDisziplin, TStartSystem::DoppelKO, QStringLiteral("5"), Ansicht()));
    EXPECT_FALSE(FDisziplin->Gestartet());

    // A discipline outside the GE slot is restricted as well when it carries category 5, while OD
    // with category 0 stays free to use any system.
    TDisziplin* multitable = Bereit(13, QStringLiteral("B1"), false, 5);
    EXPECT_TRUE(NurSchweizerSystem(*multitable));
    EXPECT_FALSE(NurSchweizerSystem(*Bereit(0, QStringLiteral("OD"))));
}

TEST_F(DisziplinStartTest, DoppelKOMitZwoelfTeamsMeldetDenSnapshotAnDieClients)
{
    Bereit(0, QStringLiteral("OD"));
    const std::vector<TTeam*> teams = Teams(12);
    FDisziplin->Platzierungen() = teams;
    Tische(3);

    // A null QString is enough as round count: a knock-out start does not evaluate it, whereas the
    // Swiss system refuses an empty text.
    ASSERT_TRUE(DisziplinStarten(*FDisziplin, TStartSystem::DoppelKO, QString(), Ansicht()));

    // A knock-out start has no preliminary to play, so it counts as finished at once and the final
    // ranking is filled with all twelve teams. The standings keep the order they had before the
    // start.
    EXPECT_TRUE(FDisziplin->VorrundeBeendet());
    ASSERT_NE(FDisziplin->ProfiKO(), nullptr);
    EXPECT_EQ(FDisziplin->EndPlatzierungen().size(), 12u);
    EXPECT_EQ(FDisziplin->Platzierungen(), teams);
    // Three tables limit the running matches to three; further matches of the round wait.
    EXPECT_EQ(LaufendeSpiele().size(), 3u);
    for (const auto& tisch : FDaten->TischListe())
        EXPECT_TRUE(tisch->Disziplinen()[0][1]);
    // Asserted before front() is read, because front() on an empty vector is undefined. Exactly
    // one message also means that the clients are not told twice about the same round.
    ASSERT_EQ(Multiuser().size(), 1u);
    // The value has the form folder, one backslash, file name, without the path of this machine.
    // The doubled backslash is only the C++ escape.
    EXPECT_EQ(Multiuser().front(), QStringLiteral("OD\\") + QFileInfo(FDisziplin->AktBackupDatei()).fileName());
    EXPECT_TRUE(QFileInfo::exists(FDisziplin->AktBackupDatei()));
    EXPECT_TRUE(Snapshots().contains(QStringLiteral("OD: KO-Runde gestartet")));
    EXPECT_TRUE(Aufrufe(QStringLiteral("Frame.")).contains(QStringLiteral("Frame.SetTabSheetStatistikenVisible(false)")));
    EXPECT_FALSE(FDisziplin->BtnVorrundenBeendenEnabled());
}

// The clients are sent the folder the snapshot lies in: the file form of the code, also for a
// code that is not its own file form (a tab before it).
TEST_F(DisziplinStartTest, KOSnapshotNenntDenOrdnerDerDisziplin)
{
    // The code starts with a tab, so code and folder name differ. With a code such as OD the test
    // could not tell which of the two was sent.
    Bereit(14, QStringLiteral("\tAB"));
    const std::vector<TTeam*> teams = Teams(8);
    FDisziplin->Platzierungen() = teams;
    Tische(2);

    ASSERT_TRUE(DisziplinStarten(*FDisziplin, TStartSystem::SingleKO, QString(), Ansicht()));

    ASSERT_EQ(Multiuser().size(), 1u);
    const QFileInfo snapshot(FDisziplin->AktBackupDatei());
    ASSERT_TRUE(snapshot.exists());
    // Checks the folder on disk and then the message against the same name; if only one of them
    // dropped the tab, the clients would be pointed to a folder that does not exist.
    EXPECT_EQ(snapshot.dir().dirName(), QStringLiteral("AB"));
    EXPECT_EQ(Multiuser().front(), QStringLiteral("AB\\") + snapshot.fileName());
}

TEST_F(DisziplinStartTest, ZusatzEndrundeSetztNachDerGemeinsamenVorrundeDannNachAnmeldung)
{
    Bereit(TDisziplin::SlotGE, QStringLiteral("GE"), true, 5);
    const std::vector<TTeam*> gemeinsam = Teams(4);
    // The final ranking of the common preliminary is set to 2, 0, 3, 1 (indices into gemeinsam),
    // different from the order of creation, so that a seeding by creation order would fail.
    FDisziplin->Platzierungen() = {gemeinsam[2], gemeinsam[0], gemeinsam[3], gemeinsam[1]};
    FDisziplin->SetBeendet(true);
    TDisziplin* zusatz = Bereit(13, QStringLiteral("HE"), true, 1);
    zusatz->SetZusatzDisziplinGV(true);
    const std::vector<TTeam*> teams = Teams(4);
    // TeamID_GV links a team of the additional final to its counterpart in the common preliminary.
    // Here teams 0, 2 and 3 point to gemeinsam 0, 2 and 1.
    teams[0]->SetTeamID_GV(gemeinsam[0]->TeamID());
    teams[1]->SetTeamID_GV(-1); // registered later: follows the ranked teams
    teams[2]->SetTeamID_GV(gemeinsam[2]->TeamID());
    teams[3]->SetTeamID_GV(gemeinsam[1]->TeamID());
    // The tables are opened for slot 13, the discipline that starts here, instead of the default.
    Tische(2, {13});

    ASSERT_TRUE(StartBestaetigt(*zusatz)); // the common preliminary has finished: no question
    ASSERT_TRUE(DisziplinStarten(*zusatz, TStartSystem::SingleKO, QString(), Ansicht()));

    // Walking the ranking 2, 0, 3, 1: gemeinsam[2] gives teams[2], gemeinsam[0] gives teams[0],
    // gemeinsam[3] has no counterpart and is skipped, gemeinsam[1] gives teams[3]. The unlinked
    // teams[1] comes last.
    const std::vector<TTeam*> erwartet{teams[2], teams[0], teams[3], teams[1]};
    EXPECT_EQ(zusatz->Platzierungen(), erwartet);
    EXPECT_EQ(zusatz->EndPlatzierungen().size(), 4u);
    EXPECT_TRUE(Fragen().isEmpty());
}

TEST_F(DisziplinStartTest, ZusatzEndrundeFragtWaehrendDieGemeinsameVorrundeLaeuft)
{
    Bereit(TDisziplin::SlotGD, QStringLiteral("GD"), false, 5);
    TDisziplin* zusatz = Bereit(13, QStringLiteral("HD"), false, 1);
    zusatz->SetZusatzDisziplinGV(true);

    // The answers are used up in order: the first call is declined, the second confirmed. GD is
    // not marked as finished, unlike GE in the test before, and that is what brings up the
    // question.
    FRueckfrage.Antworten = {TRueckfrageAntwort::Nein, TRueckfrageAntwort::Ja};
    EXPECT_FALSE(StartBestaetigt(*zusatz));
    EXPECT_TRUE(StartBestaetigt(*zusatz));
    ASSERT_EQ(Fragen().size(), 2);
    EXPECT_TRUE(Fragen().front().contains(QStringLiteral("Gemeinsame Vorrunde läuft noch.")));
    EXPECT_TRUE(StartBestaetigt(*Bereit(0, QStringLiteral("OD")))); // an ordinary discipline never asks
}

// ---- The split of a common preliminary's categories -----------------------------------------

class KategorieAufteilung : public DisziplinStartTest
{
protected:
    // The common singles preliminary with the open singles discipline and categories of
    // aAnzahl[i] teams in the order men, women, seniors, juniors (0: no discipline).
    void Aufbauen(const std::array<int, AnzahlKategorien>& aAnzahl, bool aOffen = true)
    {
        // Tells the tournament that the singles categories play together, the situation in which a
        // split makes sense.
        Turnier().SetGemeinsameVorrundeEinzel(true);
        if (aOffen) {
            // The two teams of the open discipline take the first places, so teams moved in later
            // have to follow with number 3.
            Bereit(1, QStringLiteral("OE"), true);
            Teams(2);
        }
        TDisziplin* ge = Bereit(TDisziplin::SlotGE, QStringLiteral("GE"), true);
        const auto kategorien = KategorieSlots(true);
        for (int i = 0; i < AnzahlKategorien; ++i) {
            // The slot stays empty, which lets a test check how the split treats a category
            // without a discipline.
            if (aAnzahl[i] == 0)
                continue;
            const QString code = QStringList{QStringLiteral("HE"), QStringLiteral("DE"), QStringLiteral("SE"),
                                             QStringLiteral("JE")}[i];
            Bereit(kategorien[i].Slot, code, true, kategorien[i].Kategorie);
            for (int t = 0; t < aAnzahl[i]; ++t) {
                // Numbered by the length of the whole player list, so numbers do not repeat across
                // the categories.
                const int nr = static_cast<int>(FDaten->SpielerListe().size()) + 1;
                TTeam* team = NeuesTeam(FDisziplin, NeuerSpieler(nr, QStringLiteral("S%1").arg(nr)));
                team->SetAngemeldet(true);
                team->SetKategorie(kategorien[i].Kategorie);
                FDisziplin->Platzierungen().push_back(team);
                // The same team object stands in the category's discipline and in the common
                // preliminary; no copy is made. The split has to keep both lists in step.
                ge->AddFremdesTeam(team);
                ge->Platzierungen().push_back(team);
                // Keeps the pointers by category, so a test can still compare identity after a
                // team has changed its discipline.
                Kategorieteams[i].push_back(team);
            }
        }
        // The loop left FDisziplin on the last category; the tests start the common preliminary.
        FDisziplin = ge;
        // Drops whatever the set-up posted, so that Aktionen() begins with the first action of the
        // split.
        FBus.Posts.clear();
    }

    std::array<std::vector<TTeam*>, AnzahlKategorien> Kategorieteams;
};

TEST_F(KategorieAufteilung, HerrenParallelJuniorenEigeneRundenDamenUndSeniorenBleiben)
{
    Aufbauen({3, 2, 6, 20});
    const std::vector<TTeam*> herren = Kategorieteams[0];
    const std::vector<TTeam*> junioren = Kategorieteams[3];
    // Men get a parallel final, women and seniors keep their separate finals, juniors play their
    // own rounds. This covers both modes that create a discipline, next to two categories that
    // must stay untouched.
    Modi = {ModusParallelEndrunde, ModusSeparateEndrunde, ModusSeparateEndrunde, ModusEigeneRunden};
    Tische(4, {TDisziplin::SlotGE});

    ASSERT_TRUE(DisziplinStarten(*FDisziplin, TStartSystem::SchweizerSystem, QStringLiteral("5"), Ansicht()));

    // Men first: the additional final in slot 13 with copies fed by the common preliminary.
    TDisziplin* parallel = Turnier().Disziplin(13);
    ASSERT_NE(parallel, nullptr);
    EXPECT_TRUE(parallel->ZusatzDisziplinGV());
    EXPECT_EQ(parallel->Kategorie(), 1);
    EXPECT_EQ(parallel->Bezeichnung(), QStringLiteral("HE"));
    ASSERT_EQ(parallel->Teams().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const TTeam* kopie = parallel->Teams()[i];
        // The copy has an id of its own and refers back to the original through TeamID_GV, while
        // both share the player object. That link is what later seeds the additional final from
        // the common ranking.
        EXPECT_EQ(kopie->TeamID_GV(), herren[i]->TeamID());
        EXPECT_NE(kopie->TeamID(), herren[i]->TeamID());
        EXPECT_EQ(kopie->Spieler1(), herren[i]->Spieler1());
        EXPECT_EQ(kopie->Spieler1()->GetTeam(13, false), kopie);
    }
    EXPECT_EQ(parallel->Platzierungen(), parallel->Teams());
    // The men's own teams moved into the open singles discipline.
    const TDisziplin* offen = Turnier().Disziplin(1);
    ASSERT_EQ(offen->Teams().size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The original objects are moved, not copied: they follow the two open teams at index 2 to
        // 4 with team numbers 3 to 5, and lose their category.
        EXPECT_EQ(offen->Teams()[2 + i], herren[i]);
        EXPECT_EQ(herren[i]->DisziplinID(), 1);
        EXPECT_EQ(herren[i]->Kategorie(), 0);
        EXPECT_EQ(herren[i]->Teamnr(), static_cast<int>(3 + i));
        EXPECT_EQ(herren[i]->Spieler1()->GetTeam(1, false), herren[i]);
        // The player must forget the old slot 3 too; a leftover entry would still lead to a team
        // that now belongs to slot 1.
        EXPECT_EQ(herren[i]->Spieler1()->GetTeam(3, false), nullptr);
    }
    // Juniors: their own discipline in slot 14, out of the common preliminary.
    TDisziplin* eigene = Turnier().Disziplin(14);
    ASSERT_NE(eigene, nullptr);
    EXPECT_FALSE(eigene->ZusatzDisziplinGV());
    EXPECT_EQ(eigene->Kategorie(), 4);
    EXPECT_EQ(eigene->Teams(), junioren);
    for (const TTeam* team : junioren) {
        EXPECT_EQ(team->DisziplinID(), 14);
        EXPECT_EQ(team->Kategorie(), 4);
        const auto& ge = FDisziplin->Teams();
        EXPECT_EQ(std::find(ge.begin(), ge.end(), team), ge.end());
    }
    // The two converted disciplines have left their old slots, the women's and seniors' are still
    // there. The window is told about the same slots through Entfernt.
    EXPECT_EQ(Turnier().Disziplin(3), nullptr);
    EXPECT_EQ(Turnier().Disziplin(7), nullptr);
    EXPECT_NE(Turnier().Disziplin(5), nullptr);
    EXPECT_NE(Turnier().Disziplin(9), nullptr);
    EXPECT_EQ(Angezeigt, (std::vector<int>{13, 14}));
    EXPECT_EQ(Entfernt, (std::vector<int>{3, 7}));
    // The registrations of the other singles disciplines leave the information screens.
    EXPECT_FALSE(Turnier().Disziplin(1)->ZeigeMeldungenInfo());
    EXPECT_FALSE(Turnier().Disziplin(5)->ZeigeMeldungenInfo());
    EXPECT_TRUE(FDisziplin->ZeigeMeldungenInfo());
    EXPECT_TRUE(FDisziplin->Gestartet());
    // The common preliminary started with 3 + 2 + 6 + 20 = 31 teams; without the 20 juniors 11
    // remain. The men still count, as their originals keep playing here.
    EXPECT_EQ(FDisziplin->Teams().size(), 11u);

    // The order of posts matters to whoever replays them. For the men: create the discipline,
    // register three copies, update three moved teams, hide the old slot. For the juniors: create,
    // update twenty teams, hide. The start action comes after both splits.
    std::vector<int> erwartet{AKTION_DISZIPLIN_ERSTELLEN};
    erwartet.insert(erwartet.end(), 3, AKTION_TEAM_ANMELDEN);
    erwartet.insert(erwartet.end(), 3, AKTION_TEAM_AKTUALISIEREN);
    erwartet.push_back(AKTION_DISZIPLIN_AUSBLENDEN);
    erwartet.push_back(AKTION_DISZIPLIN_ERSTELLEN);
    erwartet.insert(erwartet.end(), 20, AKTION_TEAM_AKTUALISIEREN);
    erwartet.push_back(AKTION_DISZIPLIN_AUSBLENDEN);
    erwartet.push_back(AKTION_START_SCHWEIZER_SYSTEM);
    std::vector<int> aktionen = Aktionen();
    // Compares the beginning only, because the start goes on to post further actions. If too few
    // were posted, min() leaves the list short and the comparison still fails.
    aktionen.resize(std::min(aktionen.size(), erwartet.size()));
    EXPECT_EQ(aktionen, erwartet);
}

TEST_F(KategorieAufteilung, OhneFreienSlotAendernParallelUndEigeneRundenNichts)
{
    Aufbauen({3, 0, 0, 14});
    // Fills every slot from 13 to the end with B1, B2 and so on, so that neither mode finds room
    // for a new discipline.
    for (int slot = 13; slot < TTurnier::AnzahlDisziplinen; ++slot)
        Bereit(slot, QStringLiteral("B%1").arg(slot - 12));
    FBus.Posts.clear();

    // Both modes need a new slot. They must notice the lack of one before moving a team, or teams
    // would be left without a discipline.
    KategorieDisziplinAufteilen(3, ModusParallelEndrunde, 1, Ansicht());
    KategorieDisziplinAufteilen(7, ModusEigeneRunden, 4, Ansicht());

    EXPECT_EQ(Turnier().Disziplin(3)->Teams(), Kategorieteams[0]);
    EXPECT_EQ(Turnier().Disziplin(7)->Teams(), Kategorieteams[3]);
    EXPECT_TRUE(Aktionen().empty());
}

TEST_F(KategorieAufteilung, ParallelOhneOffeneDisziplinWirdMitMeldungAbgelehnt)
{
    Aufbauen({3, 0, 0, 0}, false);

    // A parallel final moves the original teams into the open discipline. Without one they have
    // nowhere to go, so the call is refused before slot 13 is filled, with a message naming the
    // category.
    KategorieDisziplinAufteilen(3, ModusParallelEndrunde, 1, Ansicht());

    EXPECT_EQ(Turnier().Disziplin(3)->Teams(), Kategorieteams[0]);
    EXPECT_EQ(Turnier().Disziplin(13), nullptr);
    EXPECT_TRUE(Aktionen().empty());
    ASSERT_EQ(Fragen().size(), 1);
    EXPECT_TRUE(Fragen().front().contains(QStringLiteral("HE")));
}

TEST_F(KategorieAufteilung, EntfernenBlendetNurAusUndSeparatTutNichts)
{
    Aufbauen({0, 2, 5, 0});

    // Removing posts the hide action but leaves the discipline object and its teams in slot 5,
    // unlike the parallel and own-rounds modes, which clear the slot in the model.
    KategorieDisziplinAufteilen(5, ModusEntfernen, 2, Ansicht());
    KategorieDisziplinAufteilen(9, ModusSeparateEndrunde, 3, Ansicht());
    KategorieDisziplinAufteilen(9, ModusNichtVorhanden, 3, Ansicht());
    KategorieDisziplinAufteilen(3, ModusEigeneRunden, 1, Ansicht()); // empty slot

    // Four calls, one action: it comes from the removal, so the separate final, the absent mode
    // and the empty slot post nothing.
    EXPECT_EQ(Aktionen(), std::vector<int>{AKTION_DISZIPLIN_AUSBLENDEN});
    EXPECT_EQ(Turnier().Disziplin(5)->Teams(), Kategorieteams[1]);
    EXPECT_EQ(Turnier().Disziplin(9)->Teams(), Kategorieteams[2]);
    EXPECT_EQ(Turnier().Disziplin(13), nullptr);
}

// ---- Draw-your-partner ---------------------------------------------------------------------

TEST_F(DisziplinStartTest, DYPLosenBildetZweierteams)
{
    FDaten->SpielModi() = ErstelleStandardSpielmodi();
    Bereit(TDisziplin::SlotDY, QStringLiteral("DY"), true, 6);
    // Eight one-player teams go in, and the draw replaces them by 8 / 2 = 4 teams of two.
    FDisziplin->Platzierungen() = Spielerteams(8);
    DYPLosen(*FDisziplin, Ansicht());
    EXPECT_EQ(FDisziplin->Teams().size(), 4u);
    EXPECT_EQ(Phasen, std::vector<TStartPhase>{TStartPhase::DYPGelost});
}

TEST_F(DisziplinStartTest, MonsterDYPStartetMitDemViertenSpielmodus)
{
    FDaten->SpielModi() = ErstelleStandardSpielmodi();
    Bereit(TDisziplin::SlotDY, QStringLiteral("DY"), true, 6);
    FDisziplin->SetMonsterDYP(true);
    Spielerteams(12);
    Tische(3);
    MonsterDYPStarten(*FDisziplin, Ansicht());

    EXPECT_TRUE(FDisziplin->Gestartet());
    // Index 3 is the fourth mode, as the list counts from zero. The modes therefore have to be
    // loaded before the start.
    EXPECT_EQ(FDisziplin->SpielModusVorrunde(), FDaten->SpielModi().Spielmodus(3));
    EXPECT_EQ(Konfiguriert.back(), (std::pair<int, bool>{TDisziplin::SlotDY, true}));
    EXPECT_EQ(Anzahl(AKTION_START_MONSTERDYP), 1);
    ASSERT_NE(FDisziplin->AktRunde(), nullptr);
    // Two against two uses four players per match, so twelve players give 12 / 4 = 3 matches, one
    // for each table.
    EXPECT_EQ(FDisziplin->AktRunde()->SpieleAktuell().size(), 3u);
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Frame.ZeigeEingabeMitNachmeldung()")), 1);
    EXPECT_EQ(Phasen, std::vector<TStartPhase>{TStartPhase::MonsterDYPLaeuft});
}

// ---- Registrations and tables -------------------------------------------------------------

TEST_F(DisziplinStartTest, AnmeldungenUndTeamsdialogFolgenDemStart)
{
    TDisziplin* od = Bereit(0, QStringLiteral("OD"));
    TDisziplin* hd = Bereit(2, QStringLiteral("HD"));
    EXPECT_TRUE(KeineDisziplinGestartet(Turnier()));
    EXPECT_TRUE(AnmeldungenSichtbar(Turnier()));
    // The two queries part here: one started discipline is enough to make the first false, while
    // registrations stay visible until the last one has started.
    od->SetGestartet(true);
    EXPECT_FALSE(KeineDisziplinGestartet(Turnier()));
    EXPECT_TRUE(AnmeldungenSichtbar(Turnier()));
    hd->SetGestartet(true);
    EXPECT_FALSE(AnmeldungenSichtbar(Turnier()));
    // Reopened so that exactly one of the two disciplines is not started, which the count of one
    // team refresh below relies on.
    hd->SetGestartet(false);

    FProtokoll.Clear();
    // With false the call must leave no trace in the log; the refresh happens with true.
    NachTeamsDialog(false);
    EXPECT_TRUE(FProtokoll.Eintraege().isEmpty());
    NachTeamsDialog(true);
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Hauptfenster.UpdateRollOuts()")), 1);
    // Only the frame of the discipline not started refreshes.
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Frame.UpdateTeams()")), 1);
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Frame.UpdateTabelle()")), 1);
}

TEST_F(DisziplinStartTest, NachDemTischdialogBekommenWartendeSpieleFreieTische)
{
    Bereit(0, QStringLiteral("OD"));
    Teams(8);
    Tische(2);
    ASSERT_TRUE(DisziplinStarten(*FDisziplin, TStartSystem::SchweizerSystem, QStringLiteral("4"), Ansicht()));
    EXPECT_EQ(LaufendeSpiele().size(), 2u);
    // Adds two tables to the two in use. Eight teams make four matches, of which two were waiting,
    // so all four can run afterwards.
    Tische(2);
    // Cleared so that the roll-out update counted below comes from NachTischDialog and not from
    // the start.
    FProtokoll.Clear();

    NachTischDialog(*FDisziplin);

    EXPECT_EQ(LaufendeSpiele().size(), 4u);
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Hauptfenster.UpdateRollOuts()")), 1);
    EXPECT_GE(Aufrufanzahl(QStringLiteral("Hauptfenster.UebersichtAnpassen()")), 1);
}

// ---- Rules of the dialogs -------------------------------------------------------------------

TEST(DisziplinStartRegeln, KategorieAuswahlNachTeamanzahl)
{
    // The same three choices are offered for any count above zero; just the preset changes. The
    // cases sit on both sides of its steps: 1 to 4 teams, 5 to 12, and 13 or more. Without teams,
    // removal is the one choice.
    const std::vector<int> drei{ModusParallelEndrunde, ModusSeparateEndrunde, ModusEigeneRunden};
    const struct {
        int Teams;
        std::vector<int> Modi;
        int Vorgabe;
    } faelle[] = {{0, {ModusEntfernen}, ModusEntfernen}, {1, drei, 1}, {4, drei, 1}, {5, drei, 2},
                  {12, drei, 2},                          {13, drei, 3}, {20, drei, 3}};
    for (const auto& fall : faelle) {
        const TKategorieAuswahl auswahl = KategorieAuswahl(fall.Teams);
        EXPECT_EQ(auswahl.Modi, fall.Modi) << fall.Teams;
        EXPECT_EQ(auswahl.Vorgabe, fall.Vorgabe) << fall.Teams;
    }
}

TEST(DisziplinStartRegeln, KategorieSlotsVonEinzelUndDoppel)
{
    const auto einzel = KategorieSlots(true);
    const auto doppel = KategorieSlots(false);
    // The slots are not ascending: seniors, third in category order, lie behind the juniors. Each
    // doubles slot is one below its singles slot, for example 9 and 8 for category 3.
    const int einzelSlots[] = {3, 5, 9, 7};
    const int doppelSlots[] = {2, 4, 8, 6};
    for (int i = 0; i < AnzahlKategorien; ++i) {
        EXPECT_EQ(einzel[i].Slot, einzelSlots[i]);
        EXPECT_EQ(doppel[i].Slot, doppelSlots[i]);
        EXPECT_EQ(einzel[i].Kategorie, i + 1);
        EXPECT_EQ(doppel[i].Kategorie, i + 1);
    }
}

TEST(DisziplinStartRegeln, KOModusVorgabeUndUnentschiedenfreieModi)
{
    // Kept in a local for the whole test, because the filtered list holds plain pointers to the
    // modes.
    TSpielModi modi = ErstelleStandardSpielmodi();
    const std::vector<TSpielmodus*> frei = UnentschiedenfreieModi(modi);
    ASSERT_EQ(frei.size(), 3u);
    EXPECT_EQ(frei[0]->ModusID(), 2);
    EXPECT_EQ(frei[1]->ModusID(), 3);
    EXPECT_EQ(frei[2]->ModusID(), 5);
    // Of the draw-free modes 2, 3 and 5 the professional round takes the second entry and the
    // other round the first.
    EXPECT_EQ(KOModusVorgabe(frei, true)->ModusID(), 3);
    EXPECT_EQ(KOModusVorgabe(frei, false)->ModusID(), 2);
    // With a single draw-free mode the professional round takes it too.
    EXPECT_EQ(KOModusVorgabe({frei[2]}, true), frei[2]);
    // With no draw-free mode there is no preset, so a caller has to expect a null pointer.
    EXPECT_EQ(KOModusVorgabe({}, true), nullptr);
}

TEST(DisziplinStartRegeln, RundenanzahlNurAlsGanzeZahl)
{
    const struct {
        const char* Text;
        bool Gueltig;
        int Anzahl;
    } faelle[] = {{"5", true, 5}, {" 12 ", true, 12}, {"1", true, 1}, {"0", false, 0},
                  {"-3", false, 0}, {"", false, 0},   {"4.5", false, 0}, {"vier", false, 0}};
    for (const auto& fall : faelle) {
        const TRundenanzahl r = RundenanzahlAusText(QString::fromLatin1(fall.Text));
        EXPECT_EQ(r.Gueltig, fall.Gueltig) << fall.Text;
        // The number is compared for valid texts only; what Anzahl holds after a refusal is left
        // open here and should not be relied on.
        if (fall.Gueltig) {
            EXPECT_EQ(r.Anzahl, fall.Anzahl) << fall.Text;
        }
    }
}

} // namespace
