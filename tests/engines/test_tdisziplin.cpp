/*
 * Exercises a tournament discipline through its public interface: default values, look-ups, the
 * waiting list, top seeds, finishing, language, its snapshot folder and the release of its teams.
 * The tests share a fixture with a tournament in FDaten, into which NeueDisziplin and NeuesTeam
 * place new objects. Ownership passes in and out as unique_ptr while the tests keep plain
 * pointers, so such a pointer is good only while its owner lives. Smaller fixtures on top add
 * numbered teams, four seeds or a recording worker bus, and the tests then compare the state or
 * the recorded messages.
 */
#include "engines/tdisziplin.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "engines/turnierfixture.h"
#include "engines/tvorrunde.h"
#include "support/testvorrunde.h"
#include "model/ports/imonitortabellenport.h"
#include "model/tdatenbankaktion.h"
#include "model/ttisch.h"
#include "support/recordingports.h"
#include "utility/tdatamoduletranslation.h"

namespace {

using DisziplinTest = TurnierDisziplinTest;

TEST_F(DisziplinTest, NeueDisziplinHatDieVorgabewerte)
{
    const TDisziplin d;
    // The ids and the participant limit use -1 for "not set", and this limit counts everybody in.
    // The online id differs and starts at 0.
    EXPECT_EQ(d.MaxTeilnehmer(), -1);
    EXPECT_EQ(d.TurnierID(), -1);
    EXPECT_EQ(d.GetDBID(), -1);
    EXPECT_EQ(d.OnlineDisziplinID(), 0);
    EXPECT_TRUE(d.VorzeitigesLosen());
    EXPECT_TRUE(d.TabelleSichtbar());
    EXPECT_TRUE(d.ZeigeMeldungenInfo());
    EXPECT_TRUE(d.ZeigePlatzierungenInfo());
    EXPECT_TRUE(d.SpielPlatz3());
    EXPECT_TRUE(d.WiederAufrufeAnzeigen());
    EXPECT_FALSE(d.ErgebnisEingabe());
    EXPECT_EQ(d.RundenSystem(), TDisziplin::SystemSchweizer);
    EXPECT_EQ(d.Tischtyp(), 0);
    // Listed as pairs of first and second warning for preliminary, Profi, Amateur and Rookie. The
    // second is 600 above the first in each pair, and only Profi starts later, at 1800 instead of
    // 1200.
    const std::vector<int> warnzeiten{d.ZeitWarnung1_Vorrunde(),  d.ZeitWarnung2_Vorrunde(),
                                      d.ZeitWarnung1_ProfiKO(),   d.ZeitWarnung2_ProfiKO(),
                                      d.ZeitWarnung1_AmateurKO(), d.ZeitWarnung2_AmateurKO(),
                                      d.ZeitWarnung1_RookieKO(),  d.ZeitWarnung2_RookieKO()};
    EXPECT_EQ(warnzeiten, (std::vector<int>{1200, 1800, 1800, 2400, 1200, 1800, 1200, 1800}));
    EXPECT_EQ(d.TeamFreilos(), nullptr);
    EXPECT_EQ(d.AktRunde(), nullptr);
    EXPECT_EQ(d.NaechsteRunde(), nullptr);
    EXPECT_EQ(d.ProfiKO(), nullptr);
}

// ---- Look-ups --------------------------------------------------------------------------------

TEST_F(DisziplinTest, GetTeamByIDFindetDasFreilosAuchAusserhalbDerTeams)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TTeam* team = NeuesTeam(od);
    auto freilos = std::make_unique<TTeam>(-1, 0);
    // The bye team is found under the id -1, the value this look-up depends on.
    freilos->SetTeamID(-1);
    freilos->SetTeamFreilos(true);
    od->SetTeamFreilos(std::move(freilos));

    EXPECT_EQ(od->GetTeamByID(team->TeamID()), team);
    EXPECT_EQ(od->GetTeamByID(-1), od->TeamFreilos());
    // The bye is owned beside the team list, so loops over Teams() do not meet it and counts of
    // teams stay correct.
    EXPECT_EQ(std::count(od->Teams().begin(), od->Teams().end(), od->TeamFreilos()), 0);
    EXPECT_EQ(od->GetTeamByID(12345), nullptr);
}

TEST_F(DisziplinTest, VorgezogeneSchweizerRundeIstErstNachDerUebernahmeZuFinden)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TVorrunde* erste = od->AddVorrunde(1, std::make_unique<TTestVorrunde>());
    od->SetAktRunde(erste);
    // A next round handed over this way is owned outside the list of rounds, which is why the
    // search by id below does not find it yet.
    od->SetNaechsteRunde(std::make_unique<TTestVorrunde>());
    TVorrunde* naechste = od->NaechsteRunde();

    EXPECT_EQ(od->GetVorrundeByID(erste->RundenID()), erste);
    EXPECT_EQ(od->GetVorrundeByID(naechste->RundenID()), nullptr);

    // Gives up ownership and clears NaechsteRunde at the same time, so the round has exactly one
    // owner at every moment.
    std::unique_ptr<TVorrunde> uebernommen = od->TakeNaechsteRunde();
    EXPECT_EQ(uebernommen.get(), naechste);
    EXPECT_EQ(od->NaechsteRunde(), nullptr);
    // The round must enter the list before it becomes the current one, because SetAktRunde does
    // not accept a round that the list does not contain. The object stays the same, so the pointer
    // naechste remains valid.
    od->SetAktRunde(od->AddVorrunde(2, std::move(uebernommen)));
    EXPECT_EQ(od->AktRunde(), naechste);
    EXPECT_EQ(od->Vorrunde(2), naechste);
    EXPECT_EQ(od->GetVorrundeByID(naechste->RundenID()), naechste);
}

TEST_F(DisziplinTest, AktRundeIstImmerEineRundeDerListe)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TTestVorrunde fremd;
    // The round lives on the stack and belongs to no discipline. Accepting it would leave a
    // pointer that dangles as soon as the test ends.
    od->SetAktRunde(&fremd);
    EXPECT_EQ(od->AktRunde(), nullptr);
    // A Monster-DYP next round is an entry of the list at once and is not owned twice.
    TVorrunde* runde = od->AddVorrunde(1, std::make_unique<TTestVorrunde>());
    od->SetNaechsteRundeAusListe(runde);
    EXPECT_EQ(od->NaechsteRunde(), runde);
    // The list already owns this round, so there is nothing to hand out. A unique_ptr returned
    // here would delete the round a second time. The reference itself is kept, unlike after a real
    // takeover.
    EXPECT_EQ(od->TakeNaechsteRunde(), nullptr);
    EXPECT_EQ(od->NaechsteRunde(), runde);
}

TEST_F(DisziplinTest, GetTischCountZaehltDieZugeordnetenTische)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    for (int nummer = 1; nummer <= 4; ++nummer) {
        TTisch* tisch = FDaten->AddTisch(std::make_unique<TTisch>(nummer));
        // Tables 1 to 3 go to slot 0 with index 0 and table 4 to slot 0 with index 1. All four are
        // also assigned to slot 1, which must not show up in the counts of slot 0.
        tisch->SetZuordnung(0, 0, nummer <= 3);
        tisch->SetZuordnung(0, 1, nummer == 4);
        tisch->SetZuordnung(1, 0, true);
    }
    EXPECT_EQ(od->GetTischCount(0), 3);
    EXPECT_EQ(od->GetTischCount(1), 1);
    EXPECT_EQ(od->GetTischCount(2), 0);
}

// ---- Waiting list ------------------------------------------------------------------------------

class WartelisteTest : public DisziplinTest
{
protected:
    // 20 teams with the pre-registration numbers 1 to 20 in a mixed order.
    void Melde(TDisziplin* aDisziplin)
    {
        std::vector<int> nummern(20);
        std::iota(nummern.begin(), nummern.end(), 1);
        // Rotating by 7 gives 8 to 20 followed by 1 to 7; reversing positions 3 to 11 then turns
        // 11 to 19 around. The teams arrive as 8, 9, 10, 19 down to 11, 20, 1 to 7, so the order
        // of entry cannot pass for the order of the numbers.
        std::rotate(nummern.begin(), nummern.begin() + 7, nummern.end());
        std::reverse(nummern.begin() + 3, nummern.begin() + 12);
        for (const int nummer : nummern)
            NeuesTeam(aDisziplin)->SetVoranmeldungNr(nummer);
    }
};

TEST_F(WartelisteTest, OhneGrenzeZaehltJedesTeam)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    Melde(od);
    // The limit is still the default -1, so none of the 20 teams is on the waiting list.
    EXPECT_EQ(od->GetTeamanzahlOhneWarteliste(), 20);
}

TEST_F(WartelisteTest, DieGrenzeZaehltNachVoranmeldungsnummer)
{
    struct TFall {
        int Slot;
        bool Einzel;
        bool GemeinsamDoppel;
        bool GemeinsamEinzel;
        int Erwartet;
    };
    // The discipline's own limit is 16, the tournament's doubles limit 5, singles limit 9.
    const std::vector<TFall> faelle{
        {0, false, false, false, 16}, {0, false, true, false, 5}, {1, true, false, true, 9},
        {1, true, true, false, 16},   {15, false, true, true, 16},
    };
    for (const TFall& fall : faelle) {
        // A new tournament for each case removes the disciplines and flags of the case before.
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        Turnier().SetMaxTeilnehmerDoppel(5);
        Turnier().SetMaxTeilnehmerEinzel(9);
        Turnier().SetGemeinsameVorrundeDoppel(fall.GemeinsamDoppel);
        Turnier().SetGemeinsameVorrundeEinzel(fall.GemeinsamEinzel);
        TDisziplin* d = NeueDisziplin(fall.Slot, QStringLiteral("X"), fall.Einzel);
        d->SetMaxTeilnehmer(16);
        Melde(d);
        // With 20 teams each limit is exceeded, so the expected count equals the limit that
        // applies.
        EXPECT_EQ(d->GetTeamanzahlOhneWarteliste(), fall.Erwartet) << "slot " << fall.Slot;
    }
}

TEST_F(WartelisteTest, OhneLaufendesTurnierNull)
{
    // Created on its own, not through the tournament, because the next line destroys the
    // tournament together with the disciplines in it.
    TDisziplin d;
    FDaten->SetTurnier(nullptr);
    EXPECT_EQ(d.GetTeamanzahlOhneWarteliste(), 0);
}

// ---- Top seeds ---------------------------------------------------------------------------------

class TopSeedTest : public DisziplinTest
{
protected:
    void SetUp() override
    {
        DisziplinTest::SetUp();
        FOD = NeueDisziplin(0, QStringLiteral("OD"));
        for (int i = 0; i < 4; ++i) {
            FTeams.push_back(NeuesTeam(FOD));
            // Seeds are numbered in the order they are added, so FTeams[i] starts with seed i + 1.
            FOD->AddTopSeed(FTeams.back());
        }
    }
    // Reads the number stored in each team, in list order. A result of 1, 2, 3 shows that the
    // position in the list and the team's own number agree.
    std::vector<int> Seeds() const
    {
        std::vector<int> seeds;
        for (const TTeam* team : FOD->TopSeedTeams())
            seeds.push_back(team->TopSeed());
        return seeds;
    }

    TDisziplin* FOD = nullptr;
    std::vector<TTeam*> FTeams;
};

TEST_F(TopSeedTest, EntfernenLaesstDieFolgendenAufruecken)
{
    // Removes seed 2: the former seeds 3 and 4 become 2 and 3, and the removed team goes back to
    // -1.
    FOD->RemoveTopSeed(FTeams[1]);
    EXPECT_EQ(FOD->TopSeedTeams(), (std::vector<TTeam*>{FTeams[0], FTeams[2], FTeams[3]}));
    EXPECT_EQ(Seeds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FTeams[1]->TopSeed(), -1);
    EXPECT_FALSE(FTeams[1]->IsTopSeed());
}

TEST_F(TopSeedTest, VerschiebenNummeriertNeu)
{
    FOD->MoveTopSeed(FTeams[2], 3);
    EXPECT_EQ(FOD->TopSeedTeams(), FTeams) << "to its own position: nothing changes";
    // Positions count from 1. Moving the last team to 1 shifts the other three back by one place,
    // giving the order 3, 0, 1, 2 in terms of FTeams.
    FOD->MoveTopSeed(FTeams[3], 1);
    EXPECT_EQ(FOD->TopSeedTeams(), (std::vector<TTeam*>{FTeams[3], FTeams[0], FTeams[1], FTeams[2]}));
    EXPECT_EQ(Seeds(), (std::vector<int>{1, 2, 3, 4}));
    FOD->MoveTopSeed(FTeams[3], 99);
    EXPECT_EQ(FOD->TopSeedTeams().back(), FTeams[3]) << "a position beyond the list means the last";
    EXPECT_EQ(Seeds(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TopSeedTest, TakeTeamNimmtEsAuchAusDenSetzungen)
{
    // The caller owns the team from here on. Its entry among the seeds has to go as well, or the
    // discipline would keep a pointer to a team that is destroyed with this unique_ptr.
    std::unique_ptr<TTeam> team = FOD->TakeTeam(FTeams[0]);
    ASSERT_EQ(team.get(), FTeams[0]);
    EXPECT_EQ(Seeds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FOD->Teams().size(), 3u);
}

// ---- Finishing ---------------------------------------------------------------------------------

class BeendenTest : public DisziplinTest
{
protected:
    void SetUp() override
    {
        DisziplinTest::SetUp();
        SetWorkerBus(&FBus);
        FDaten->SetMitDatenbank(true);
        TBackupController::Create()->SetTurnier(&Turnier());
        // The message about finishing needs a tournament with a database id; the test further down
        // sets it back to -1 to show this.
        Turnier().SetID(77);
        FOD = NeueDisziplin(0, QStringLiteral("OD"));
    }
    // Counts only the records that report a finished discipline, so other messages on the bus do
    // not disturb the result.
    int BeendenAktionen() const
    {
        return static_cast<int>(std::count_if(FBus.Posts.begin(), FBus.Posts.end(), [](const auto& post) {
            // Posts can also carry plain text, so the type is checked before the value is read.
            // The word template is required because post has a dependent type in this generic
            // lambda.
            return post.Wert.template canConvert<TDatenbankAktion>()
                   && post.Wert.template value<TDatenbankAktion>().Aktion() == AKTION_DISZIPLIN_BEENDEN;
        }));
    }

    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    TDisziplin* FOD = nullptr;
};

TEST_F(BeendenTest, BeendenMeldetDieDisziplinDerDatenbank)
{
    FOD->SetBeendet(true);
    EXPECT_TRUE(FOD->Beendet());
    EXPECT_EQ(BeendenAktionen(), 1);
}

TEST_F(BeendenTest, KeineAktionBeiWiederherstellungOhneDatenbankIDOderFalse)
{
    FOD->SetBeendet(false);
    EXPECT_FALSE(FOD->Beendet());

    // Restoring a saved tournament sets the same state again, and this must not be reported as a
    // new event.
    FDaten->SetFlagWiederherstellungsmodus(true);
    FOD->SetBeendet(true);
    // Switched off again so that the next call tests the missing tournament id and not the restore
    // mode.
    FDaten->SetFlagWiederherstellungsmodus(false);

    Turnier().SetID(-1);
    FOD->SetBeendet(true);
    EXPECT_TRUE(FOD->Beendet());
    EXPECT_EQ(BeendenAktionen(), 0);
}

TEST_F(DisziplinTest, GestartetMarkiertAuchDasTurnier)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    // Passing false must leave the tournament alone; only a discipline that really starts marks it
    // as started.
    od->SetGestartet(false);
    EXPECT_FALSE(Turnier().Gestartet());
    od->SetGestartet(true);
    EXPECT_TRUE(od->Gestartet());
    EXPECT_TRUE(Turnier().Gestartet());
}

// ---- Language ----------------------------------------------------------------------------------

TEST_F(DisziplinTest, TranslateBenenntDieFestenSlotsUndBehaeltDieFreienNamen)
{
    // Slots 0 and 11 start without a name, so what is found later was filled in by Translate. Slot
    // 15 carries names chosen by the user.
    TDisziplin* od = NeueDisziplin(0, QString());
    TDisziplin* gd = NeueDisziplin(11, QString());
    TDisziplin* b3 = NeueDisziplin(15, QStringLiteral("Mix"));
    b3->SetBezeichnungLang(QStringLiteral("Mixed Doppel"));
    TAufrufProtokoll protokoll;
    RecordingMonitorTabellenPort bildschirm1(QStringLiteral("Monitor1"), protokoll);
    // Connects the screen to the discipline for as long as this object lives. It is declared after
    // the port and is therefore destroyed before it.
    const TMonitorAbmeldung anmeldung(*b3, 1, bildschirm1);

    Turnier().Translate();

    EXPECT_EQ(od->Bezeichnung(), QStringLiteral("OD"));
    EXPECT_EQ(od->BezeichnungLang(), QStringLiteral("Offenes Doppel"));
    EXPECT_EQ(gd->Bezeichnung(), QStringLiteral("GD"));
    EXPECT_EQ(gd->BezeichnungLang(), QStringLiteral("Gemeinsame Doppelvorrunde"));
    EXPECT_EQ(b3->Bezeichnung(), QStringLiteral("Mix"));
    EXPECT_EQ(b3->BezeichnungLang(), QStringLiteral("Mixed Doppel"));
    // The attached screen is told exactly once, even though the names of its discipline did not
    // change.
    EXPECT_EQ(protokoll.Eintraege(), QStringList{QStringLiteral("Monitor1.Translate()")});
}

// A fixed slot whose codes were all taken when it was added goes by another code; its long name
// still follows the language, and the mixed doubles that may stand in slot 2 keep theirs.
TEST_F(DisziplinTest, TranslateFolgtDemLangenNamenEinesSlotsMitFremdemCode)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD2"));
    od->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    TDisziplin* mx = NeueDisziplin(2, QStringLiteral("MX2"));
    mx->SetBezeichnungLang(QStringLiteral("Mixed Doppel"));
    TDataModuleTranslation modul;
    // The language has to be switched before Translate, which takes its names from the current
    // one. The German long name of slot 0 then becomes the English one, while the short code OD2
    // stays.
    modul.SetSprache(TSprache::Englisch);

    Turnier().Translate();

    EXPECT_EQ(od->Bezeichnung(), QStringLiteral("OD2"));
    EXPECT_EQ(od->BezeichnungLang(), QStringLiteral("Open Doubles"));
    EXPECT_EQ(mx->Bezeichnung(), QStringLiteral("MX2"));
    EXPECT_EQ(mx->BezeichnungLang(), QStringLiteral("Mixed Doppel"));
}

// ---- Snapshot folder of a user-named discipline -------------------------------------------------

TEST_F(DisziplinTest, SicherungsordnerDerDisziplinBleibtImTurnierordner)
{
    Turnier().SetName(QStringLiteral("Cup"));
    Turnier().SetOrt(QStringLiteral("Ort"));
    Turnier().SetTurnierstart(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    Turnier().SetBackupVerz();
    // The comparisons below put this path in front; if it were empty they would no longer prove
    // that the folder lies inside the tournament's.
    ASSERT_FALSE(Turnier().BackupVerz().isEmpty());

    struct TFall {
        QString Bezeichnung;
        QString Ordner; // below the tournament's folder; empty: none
    };
    // Path separators become hyphens, so "../../B1" ends up as the single folder name "..-..-B1"
    // and cannot lead upwards. In "C:\temp" the colon and the backslash together give one hyphen.
    // A bare ".." leaves no usable name, and the discipline gets no folder.
    const std::vector<TFall> faelle{
        {QStringLiteral("OD"), QStringLiteral("OD/")},
        {QStringLiteral("../../B1"), QStringLiteral("..-..-B1/")},
        {QStringLiteral("C:\\temp"), QStringLiteral("C-temp/")},
        {QStringLiteral(".."), QString()},
    };
    for (const TFall& fall : faelle) {
        TDisziplin* d = NeueDisziplin(13, fall.Bezeichnung);
        d->SetBackupVerz();
        if (fall.Ordner.isEmpty()) {
            EXPECT_TRUE(d->BackupVerz().isEmpty()) << fall.Bezeichnung.toStdString();
            continue;
        }
        EXPECT_EQ(d->BackupVerz(), Turnier().BackupVerz() + fall.Ordner);
        EXPECT_TRUE(QFileInfo(d->BackupVerz()).isDir());
    }
    // Looks at the disk to make sure that exactly three folders exist and the rejected name
    // created none. Hidden entries are included because a name starting with a dot counts as
    // hidden on Unix.
    EXPECT_EQ(QDir(Turnier().BackupVerz()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("..-..-B1"), QStringLiteral("C-temp"), QStringLiteral("OD")}));
}

// ---- Ownership -----------------------------------------------------------------------------------

TEST_F(DisziplinTest, EigeneTeamsVerlassenBeimAbbauIhreSpieler)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TDisziplin* gd = NeueDisziplin(11, QStringLiteral("GD"));
    TSpieler* spieler = NeuerSpieler(5, QStringLiteral("5"));
    TTeam* team = NeuesTeam(od, spieler);
    // The team belongs to od and is only referred to here, so gd must not release it when it goes.
    gd->AddFremdesTeam(team);
    od->SetKORunde(TKORunde::Profi, std::make_unique<TSingleKO>(0, TKORunde::Profi));
    // The knockout round also refers to the team, so removing od takes down a round that still
    // knows one of its teams.
    od->ProfiKO()->SetTeams({team});
    ASSERT_EQ(spieler->GetTeam(0, false), team);

    Turnier().SetDisziplin(11, nullptr);
    EXPECT_EQ(spieler->GetTeam(0, false), team) << "the common preliminary only shared it";
    // Destroys the owner and with it the team, which has to sign off from its player first. The
    // player outlives the discipline and would otherwise keep a pointer to a deleted team.
    Turnier().SetDisziplin(0, nullptr);
    EXPECT_EQ(spieler->GetTeam(0, false), nullptr);
    EXPECT_EQ(spieler->AnzahlDiszip(), 0);
}

} // namespace
