// A table: its start values, the assignment matrix and when the table counts as assigned, the
// colour rule, the disciplines menu and the menu's commands.

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "domaenenhilfen.h"
#include "engines/tbackupcontroller.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "support/recordingports.h"

namespace {

using TStaende = TTisch::TDisziplinstaende;

// Fills in only presence, name and the singles flag. Whatever else a case depends on, such as
// Gestartet, VorrundeBeendet or KORunden, the test sets on the returned copy.
TDisziplinstand Stand(const QString& aBezeichnung, bool aEinzel = false)
{
    TDisziplinstand stand;
    stand.Vorhanden = true;
    stand.Bezeichnung = aBezeichnung;
    stand.Einzel = aEinzel;
    return stand;
}

class TischTest : public DomaenenTest
{
};

TEST_F(TischTest, NeuerTischHatDieStartwerte)
{
    // The counter is shared by all tables, so it is pinned here to make the next id predictable:
    // the table takes 4 and leaves 5 behind.
    IDCounter_Tische().store(4);
    TTisch tisch(3);
    EXPECT_EQ(tisch.TischID(), 4);
    EXPECT_EQ(IDCounter_Tische().load(), 5);
    EXPECT_EQ(tisch.Tischnummer(), 3);
    EXPECT_EQ(tisch.TischTyp(), QStringLiteral("Standard"));
    EXPECT_EQ(tisch.TischTypID(), 0);
    EXPECT_FALSE(tisch.Gesperrt() || tisch.Belegt() || tisch.BevorzugterTisch());
    EXPECT_EQ(tisch.Spiel(), nullptr);
    // Absence is reported as -1 for match, discipline and tournament, while the table type id
    // starts at 0. The two must not be mixed up.
    EXPECT_EQ(tisch.SpielID(), -1);
    EXPECT_EQ(tisch.DisziplinID(), -1);
    EXPECT_EQ(tisch.Position(), 0);
    EXPECT_EQ(tisch.TurnierID(), -1);
    EXPECT_TRUE(tisch.TischHistorie().empty());
    EXPECT_EQ(tisch.ErsteZugeordneteDisziplin(), -1);
    EXPECT_EQ(tisch.Freitext(), QStringLiteral("Frei"));

    // An explicit id leaves the counter alone.
    TTisch bekannt(4, 17);
    EXPECT_EQ(bekannt.TischID(), 17);
    EXPECT_EQ(IDCounter_Tische().load(), 5);
}

TEST_F(TischTest, TurnierIDSindDieUnteren32Bit)
{
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(std::make_unique<TTurnier>());
    // 2^32 + 5 is 4294967301, which no 32-bit int can hold; cutting off the upper half leaves 5.
    daten->Turnier()->SetID((qint64{1} << 32) + 5);
    // Built after the tournament is in place, so the expectation holds whether the table reads the
    // id on construction or on demand.
    TTisch tisch(1);
    EXPECT_EQ(tisch.TurnierID(), 5);
}

TEST_F(TischTest, SpielUndHistorie)
{
    TTisch tisch(1);
    TSpiel erstes;
    TSpiel zweites;
    tisch.SetSpiel(&erstes);
    EXPECT_EQ(tisch.SpielID(), erstes.SpielID());
    tisch.SetSpiel(nullptr);
    EXPECT_EQ(tisch.SpielID(), -1);
    tisch.SetSpiel(&zweites);
    tisch.SetSpiel(&erstes);
    // Clearing the match adds no entry, and a match that comes back is listed again. The calls
    // erstes, nullptr, zweites, erstes therefore leave three entries, oldest first.
    EXPECT_EQ(tisch.TischHistorie(), (std::vector<TSpiel*>{&erstes, &zweites, &erstes}));
}

TEST_F(TischTest, Farbregel)
{
    struct TFall {
        bool Gesperrt;
        bool Bevorzugt;
        bool Hulk;
        int Farbe;
        const char* Text;
    };
    // The rows fix the precedence: locked beats preferred, and preferred beats the Hulk flag,
    // which matters only for a table that is neither. Being preferred changes the colour but not
    // the text.
    const TFall faelle[] = {
        {false, false, false, 0x00FFFF, "Frei"},    {false, false, true, 52480, "Frei"},
        {false, true, false, 0x008000, "Frei"},     {false, true, true, 0x008000, "Frei"},
        {true, false, false, 204, "Gesperrt"},      {true, true, true, 204, "Gesperrt"},
    };
    for (const TFall& fall : faelle) {
        TTisch tisch(1, 1);
        tisch.SetGesperrt(fall.Gesperrt);
        tisch.SetBevorzugterTisch(fall.Bevorzugt);
        EXPECT_EQ(tisch.Nummernfarbe(fall.Hulk), fall.Farbe);
        EXPECT_EQ(tisch.Freitext(), QString::fromUtf8(fall.Text));
    }
}

TEST_F(TischTest, ZuordnungsmatrixUndAlsArray)
{
    TTisch tisch(1, 1);
    // The arguments are discipline slot, round kind and flag. Valid slots run from 0 to 26 and
    // valid kinds from 0 to 3, so the three calls that follow each miss by one.
    tisch.SetZuordnung(3, 1, true);
    // Outside the matrix nothing is stored and nothing is set.
    tisch.SetZuordnung(27, 0, true);
    tisch.SetZuordnung(-1, 0, true);
    tisch.SetZuordnung(0, 4, true);
    EXPECT_FALSE(tisch.Zuordnung(27, 0));
    EXPECT_FALSE(tisch.Zuordnung(0, -1));
    EXPECT_TRUE(tisch.Zuordnung(3, 1));
    EXPECT_EQ(tisch.ErsteZugeordneteDisziplin(), 3);

    const QList<QList<int>> feld = tisch.GetZuordnungenAsArray();
    ASSERT_EQ(feld.size(), 27);
    for (int d = 0; d < 27; ++d) {
        // A set flag is exported as -1 and a cleared one as 0, so row 3 reads 0, -1, 0, 0.
        const QList<int> erwartet = d == 3 ? QList<int>{0, -1, 0, 0} : QList<int>{0, 0, 0, 0};
        EXPECT_EQ(feld[d], erwartet) << d;
    }
}

TEST_F(TischTest, Zugeordnet)
{
    struct TFall {
        const char* Name;
        bool Aktiv;
        int Rundenart;              // the table's one flag for discipline 5
        bool Gestartet;
        bool VorrundeBeendet;
        TKORundenstand Profi;
        bool Erwartet;
    };
    const TKORundenstand keine{};
    // The three flags say whether the round exists, has started and has ended. Only the
    // combination used here makes a knock-out assignment count.
    const TKORundenstand laeuft{true, true, false};
    const TFall faelle[] = {
        {"VorrundeLaeuft", true, 0, true, false, keine, true},
        {"Inaktiv", false, 0, true, false, laeuft, false},
        {"NichtGestartet", true, 0, false, false, keine, false},
        {"VorrundeBeendet", true, 0, true, true, laeuft, false},
        {"ProfirundeLaeuft", true, 1, true, true, laeuft, true},
        {"ProfirundeNichtGestartet", true, 1, true, true, {true, false, false}, false},
        {"ProfirundeBeendet", true, 1, true, true, {true, true, true}, false},
        {"ProfirundeFehlt", true, 1, true, true, keine, false},
        {"FalscheRundenart", true, 3, true, true, laeuft, false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TTisch tisch(1, 1);
        // An inactive table never counts as assigned in these cases, even where its preliminary
        // round is running.
        tisch.SetAktiv(fall.Aktiv);
        tisch.SetZuordnung(5, fall.Rundenart, true);
        TStaende staende{};
        staende[5] = Stand(QStringLiteral("DE"));
        staende[5].Gestartet = fall.Gestartet;
        staende[5].VorrundeBeendet = fall.VorrundeBeendet;
        // Round kind n reads KORunden[n - 1], kind 0 being the preliminary round. FalscheRundenart
        // assigns kind 3, which looks at index 2; that one keeps its default, so the result is
        // false although the rounds at 0 and 1 are running.
        staende[5].KORunden[0] = fall.Profi;
        staende[5].KORunden[1] = fall.Profi;
        EXPECT_EQ(tisch.GetZugeordnet(staende), fall.Erwartet);
    }
}

TEST_F(TischTest, DisziplinmenueMitGemeinsamenVorrunden)
{
    TTisch tisch(1, 1);
    // The two assignments made here decide the ticks only. Which entries appear depends on the
    // discipline states.
    tisch.SetZuordnung(11, 0, true);
    tisch.SetZuordnung(2, 2, true);
    TStaende staende{};
    // OD and HE get no entry of their own while slots 11 and 12 exist, because their preliminary
    // rounds are played there. DY in slot 10 is a singles discipline too, yet keeps its own entry.
    staende[0] = Stand(QStringLiteral("OD"));
    staende[1] = Stand(QStringLiteral("HE"), true);
    staende[10] = Stand(QStringLiteral("DY"), true);
    staende[11] = Stand(QStringLiteral("GD"));
    staende[12] = Stand(QStringLiteral("GE"), true);
    // A discipline whose preliminary round is over offers its existing knock-out rounds only.
    staende[2] = Stand(QStringLiteral("DD"));
    staende[2].VorrundeBeendet = true;
    staende[2].KORunden[0].Vorhanden = true;
    staende[2].KORunden[1].Vorhanden = true;

    const auto eintraege = tisch.DisziplinMenueEintraege(staende);
    // Copied into tuples so that one comparison covers content and order: entries are sorted by
    // slot, then by round kind, whatever is ticked.
    std::vector<std::tuple<int, int, QString, bool>> gelesen;
    for (const auto& e : eintraege)
        gelesen.emplace_back(e.DisziplinID, e.Rundenart, e.Beschriftung, e.Haken);
    const std::vector<std::tuple<int, int, QString, bool>> erwartet{
        {2, 1, QStringLiteral("DD Profirunde"), false},
        {2, 2, QStringLiteral("DD Amateurrunde"), true},
        {10, 0, QStringLiteral("DY Vorrunden"), false},
        {11, 0, QStringLiteral("GD Vorrunden"), true},
        {12, 0, QStringLiteral("GE Vorrunden"), false},
    };
    EXPECT_EQ(gelesen, erwartet);

    // Without the common preliminary rounds every discipline offers its own.
    staende[11] = {};
    staende[12] = {};
    // DD still offers its two knock-out rounds; OD, HE and DY now offer one preliminary round
    // each, which makes 2 + 3 = 5.
    EXPECT_EQ(tisch.DisziplinMenueEintraege(staende).size(), 5u);
}

// The menu's commands on a multi-user data owner: the assignment is dispatched as action 103.
class TischMenueTest : public TurnierTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since the lines below already use FDaten.
        TurnierTest::SetUp();
        FDaten->Einstellungen().SetMultiuser(true);
        FDaten->Einstellungen().SetMultiuserServer(true);
        FDaten->SetHauptfenster(&FHauptfenster);
        SetWorkerBus(&FBus);
        FBus.Gestartet = {QString(WorkerTaskStatus), QString(WorkerTaskMultiuser)};
        FController = TBackupController::Create();
    }
    void TearDown() override
    {
        // Undone in reverse order: the controller made last in SetUp goes before the base class
        // takes down the data it worked on.
        FController->Free();
        TurnierTest::TearDown();
    }

    // Has to stay above the two recorders. Members are built in declaration order and both are
    // handed this log, so their calls end up in one common sequence.
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    RecordingHauptfenster FHauptfenster{QStringLiteral("Haupt"), FProtokoll};
    TBackupController* FController = nullptr;
    // Number 7 and id 21 differ on purpose of the checks: the dispatched line has to carry the id.
    TTisch FTisch{7, 21};
};

TEST_F(TischMenueTest, ZuweisenWirdAlsAktionVerteilt)
{
    TDisziplinstand stand = Stand(QStringLiteral("OD"));
    ASSERT_TRUE(FTisch.DisziplinZuweisen(4, 0, true, stand));
    EXPECT_TRUE(FTisch.Zuordnung(4, 0));
    ASSERT_EQ(FBus.Posts.size(), 1u);
    EXPECT_EQ(FBus.Posts[0].Task, WorkerTaskMultiuser);
    // The post carries a text line with a time stamp. Parsing it back checks the fields without
    // depending on the time.
    const auto gelesen = TStatuszeile::AusZeileMitZeit(FBus.Posts[0].Wert.toString());
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->Zeile.Statustyp(), STATUS_TISCH_ZUGEORDNET);
    // Table id, discipline, round kind, new flag.
    EXPECT_EQ(gelesen->Zeile.Felder(), (QStringList{QStringLiteral("21"), QStringLiteral("4"), QStringLiteral("0"),
                                                    QStringLiteral("-1")}));
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("Haupt.UpdateRollOuts()")));
    EXPECT_TRUE(FDaten->TischeGeaendert());

    // Taking the assignment back.
    FBus.Posts.clear();
    // Emptied so that the last check of this test sees only what the knock-out assignments log.
    FProtokoll.Clear();
    // Round kind 3 is accepted only if KORunden[2] exists; without this line both calls below
    // would be refused.
    stand.KORunden[2].Vorhanden = true;
    ASSERT_TRUE(FTisch.DisziplinZuweisen(4, 3, true, stand));
    ASSERT_TRUE(FTisch.DisziplinZuweisen(4, 3, false, stand));
    EXPECT_FALSE(FTisch.Zuordnung(4, 3));
    ASSERT_EQ(FBus.Posts.size(), 2u);
    const auto zurueck = TStatuszeile::AusZeileMitZeit(FBus.Posts[1].Wert.toString());
    ASSERT_TRUE(zurueck);
    // Skips table id and discipline. The flag is sent as 0 when taken back, against -1 when set.
    EXPECT_EQ(zurueck->Zeile.Felder().mid(2), (QStringList{QStringLiteral("3"), QStringLiteral("0")}));
    // Knock-out assignments leave the control panels alone.
    EXPECT_FALSE(FProtokoll.Eintraege().contains(QStringLiteral("Haupt.UpdateRollOuts()")));
}

TEST_F(TischMenueTest, FehlendeDisziplinOderKORundeAendertNichts)
{
    struct TFall {
        const char* Name;
        TDisziplinstand Stand;
        int Disziplin;
        int Rundenart;
    };
    // Has a preliminary round but no knock-out round, so kind 2 fails on the missing KORunden[1],
    // while slot 27 and kind 4 fail on their range.
    TDisziplinstand ohneKO = Stand(QStringLiteral("OD"));
    const TFall faelle[] = {
        {"OhneDisziplin", TDisziplinstand{}, 4, 0},
        {"OhneAmateurrunde", ohneKO, 4, 2},
        {"SlotAusserhalb", ohneKO, 27, 0},
        {"RundenartAusserhalb", ohneKO, 4, 4},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_FALSE(FTisch.DisziplinZuweisen(fall.Disziplin, fall.Rundenart, true, fall.Stand));
    }
    // Compared with an untouched table, so a flag stored anywhere in the matrix would show. A
    // refused call must also post and log nothing.
    EXPECT_EQ(FTisch.GetZuordnungenAsArray(), TTisch(1, 1).GetZuordnungenAsArray());
    EXPECT_TRUE(FBus.Posts.empty());
    EXPECT_TRUE(FProtokoll.Eintraege().isEmpty());
}

TEST_F(TischMenueTest, SperrenUndBevorzugen)
{
    // The toggles return the new state, not whether the call succeeded: true after locking, false
    // after unlocking.
    EXPECT_TRUE(FTisch.SperrenUmschalten());
    EXPECT_TRUE(FTisch.Gesperrt());
    EXPECT_EQ(FTisch.Freitext(), QStringLiteral("Gesperrt"));
    EXPECT_FALSE(FTisch.SperrenUmschalten());
    EXPECT_EQ(FTisch.Freitext(), QStringLiteral("Frei"));

    // Made preferred and back: open matches that preferred this table lose it, others keep theirs.
    TTisch anderer(8, 22);
    TSpiel bevorzugt;
    TSpiel fremd;
    TSpiel ohne;
    EXPECT_TRUE(FTisch.BevorzugterTischUmschalten());
    EXPECT_EQ(FTisch.Nummernfarbe(false), TTisch::FarbeBevorzugt);
    EXPECT_EQ(FDaten->BevorzugteTische(), std::vector<TTisch*>{&FTisch});
    // Set while FTisch is preferred. The three matches cover the cases of the cleanup: this table,
    // another table, and none.
    bevorzugt.SetBevorzugterTisch(&FTisch);
    fremd.SetBevorzugterTisch(&anderer);
    Turnier().SpieleOffen() = {&bevorzugt, &fremd, &ohne};
    EXPECT_FALSE(FTisch.BevorzugterTischUmschalten());
    EXPECT_TRUE(FDaten->BevorzugteTische().empty());
    EXPECT_EQ(bevorzugt.BevorzugterTisch(), nullptr);
    EXPECT_EQ(fremd.BevorzugterTisch(), &anderer);
    EXPECT_EQ(FTisch.Nummernfarbe(false), TTisch::FarbeFrei);
    // The list holds plain pointers to matches on this test's stack, so it is emptied before they
    // go out of scope and the fixture is torn down.
    Turnier().SpieleOffen().clear();
}

} // namespace
