// The pre-registration sync against a central table that keeps its rows: ids crossed between
// local teams and the rows of their players (a swap, rings), with the sync cut off after every
// write, as when the server or the program goes away; rows that name only their second player;
// a team whose own row holds pre-registration data it lacks.

#include "model/tturnier.h"
#include "model/tvoranmeldungsabgleich.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/turnierfixture.h"
#include "model/ports/idatenbankteams.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "support/voranmeldungsrunden.h"

namespace {

// The central rows of one tournament as the sync's calls change them: team_anmelden writes the
// row of its key (or adds one beside it, as another server may), team_entfernen removes every
// row of a key. Once Grenze writes are made, every further write fails and changes nothing.
class FakeZentraleAbgleich : public IDatenbankTeams
{
public:
    struct TZeile {
        int Slot = 0;
        int TeamID = 0;
        qint64 Spieler1 = -1;
        qint64 Spieler2 = -1;
        bool Vorangemeldet = true;
        int Nr = 0;
        bool Bezahlt = false;
        qint64 ID = 0;
    };

    bool IsConnected() override { return true; }
    tl::expected<std::vector<std::unique_ptr<TTeam>>, QString> LadeVorangemeldeteTeams(int) override
    {
        // As the server's query: pre-registered rows in the order of their ids.
        std::vector<TZeile> zeilen = Zeilen;
        std::sort(zeilen.begin(), zeilen.end(), [](const TZeile& a, const TZeile& b) { return a.ID < b.ID; });
        std::vector<std::unique_ptr<TTeam>> teams;
        for (const TZeile& zeile : zeilen) {
            if (!zeile.Vorangemeldet)
                continue;
            auto team = std::make_unique<TTeam>();
            team->SetTeamID(zeile.TeamID);
            team->SetDisziplinID(zeile.Slot);
            team->SetSpieler1ID(zeile.Spieler1);
            team->SetSpieler2ID(zeile.Spieler2);
            team->SetVorangemeldet(true);
            team->SetVoranmeldungNr(zeile.Nr);
            team->SetBezahlt(zeile.Bezahlt);
            team->SetDBID(zeile.ID);
            teams.push_back(std::move(team));
        }
        return teams;
    }
    bool TeamAnmelden(TDatenbankAktion& aAktion) override
    {
        if (!Schreiben())
            return false;
        const auto& i = aAktion.Int_Param();
        const auto& b = aAktion.Bool_Param();
        TZeile neu{static_cast<int>(i[3]), static_cast<int>(i[1]), i[5], i[6], b[1], static_cast<int>(i[7]), b[5], 0};
        const auto vorhanden = std::find_if(Zeilen.begin(), Zeilen.end(),
                                            [&](const TZeile& z) { return z.Slot == neu.Slot && z.TeamID == neu.TeamID; });
        if (vorhanden != Zeilen.end() && !Einfuegen) {
            neu.ID = vorhanden->ID;
            *vorhanden = neu;
        } else {
            neu.ID = NaechsteID++;
            Zeilen.push_back(neu);
        }
        aAktion.Int_Param()[0] = neu.ID;
        return true;
    }
    bool TeamEntfernen(TDatenbankAktion& aAktion) override
    {
        if (!Schreiben())
            return false;
        const int teamid = static_cast<int>(aAktion.Int_Param()[0]);
        const int slot = static_cast<int>(aAktion.Int_Param()[1]);
        const auto weg = std::remove_if(Zeilen.begin(), Zeilen.end(),
                                        [&](const TZeile& z) { return z.Slot == slot && z.TeamID == teamid; });
        const bool gefunden = weg != Zeilen.end();
        Zeilen.erase(weg, Zeilen.end());
        return gefunden;
    }
    std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) override
    {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(aSpielerID);
        return spieler;
    }

    void Zeile(TZeile aZeile)
    {
        aZeile.ID = NaechsteID++;
        Zeilen.push_back(aZeile);
    }

    std::vector<TZeile> Zeilen;
    bool Einfuegen = false;
    int Grenze = -1;
    int Schreibvorgaenge = 0;
    int Abgewiesen = 0;

private:
    bool Schreiben()
    {
        if (Grenze >= 0 && Schreibvorgaenge >= Grenze) {
            ++Abgewiesen;
            return false;
        }
        ++Schreibvorgaenge;
        return true;
    }
    qint64 NaechsteID = 1;
};

// An arrangement: the local teams' pairs (player numbers) and the central rows, each under the
// id of a local team (its index) or an id of its own (Fremd), with its pre-registration data;
// Eintraege: the number and paid each pair without a local team holds afterwards.
struct TVorgabeAbgleich {
    int Lokal = -1;
    int Fremd = 0;
    int Spieler1 = -1;
    int Spieler2 = -1;
    int Nr = 0;
    bool Bezahlt = false;
};
struct TAnordnung {
    const char* Name;
    std::vector<std::pair<int, int>> Lokal;
    std::vector<TVorgabeAbgleich> Zeilen;
    // The number and paid each local team holds afterwards (pre-registered all).
    std::vector<int> Nummern;
    std::vector<bool> Bezahlt;
    struct TEintrag {
        int Spieler1;
        int Spieler2;
        int Nr;
        bool Bezahlt;
    };
    std::vector<TEintrag> Eintraege = {};
};

// The rows of local team (i + aVersatz) mod n's pair under team i's id.
TAnordnung Ring(const char* aName, int aAnzahl, int aVersatz)
{
    TAnordnung ring{aName, {}, {}, {}, {}};
    for (int i = 0; i < aAnzahl; ++i)
        ring.Lokal.emplace_back(2 * i + 1, 2 * i + 2);
    for (int i = 0; i < aAnzahl; ++i) {
        const int andere = (i + aVersatz) % aAnzahl;
        ring.Zeilen.push_back({i, 0, 2 * andere + 1, 2 * andere + 2, 10 + andere, andere % 2 == 0});
    }
    for (int i = 0; i < aAnzahl; ++i) {
        ring.Nummern.push_back(10 + i);
        ring.Bezahlt.push_back(i % 2 == 0);
    }
    return ring;
}

std::vector<TAnordnung> Anordnungen()
{
    std::vector<TAnordnung> liste{Ring("Tausch", 2, 1), Ring("Ring3", 3, 1), Ring("Ring5", 5, 2)};
    // A swap beside the other collisions: another pair under the first team's id too, a surplus
    // row of the second team's players under an id of its own, the first team's players in the
    // other order under a further id, a pair without a local team, a row naming its second player
    // only, and a ring of three among the remaining teams.
    TAnordnung gemischt = Ring("Gemischt", 5, 0);
    gemischt.Zeilen = {
        {0, 0, 3, 4, 10, true}, {1, 0, 1, 2, 11, false}, {0, 0, 13, 14, 20, false}, {-1, 77, 4, 3, 0, true},
        {-1, 78, 2, 1, 0, false}, {-1, 79, 15, 16, 21, true}, {-1, 80, -1, 17, 22, false},
        {2, 0, 7, 8, 12, false}, {3, 0, 9, 10, 13, true}, {4, 0, 5, 6, 14, false},
    };
    gemischt.Nummern = {11, 10, 14, 12, 13};
    gemischt.Bezahlt = {false, true, false, false, true};
    liste.push_back(gemischt);
    // Pairs pre-registered twice or three times: every row's data reaches the team, pre-registered
    // and paid by "or", the number of the team's own row, else the first above 0. The first local
    // team's own row is paid without a number, its other row has number 9; the second team has no
    // row under its id; the third team's own row keeps its number 3; the fourth takes the first
    // of three rows; the fifth, keyed in offline, has the paid row first. The last two pairs
    // have no local team.
    TAnordnung doppelt{"Doppelt", {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}, {}, {9, 9, 3, 4, 9}, {true, true, true, true, true}};
    doppelt.Zeilen = {
        {0, 0, 1, 2, 0, true},     {-1, 90, 2, 1, 9, false}, {-1, 91, 3, 4, 9, false}, {-1, 92, 4, 3, 0, true},
        {2, 0, 5, 6, 3, false},    {-1, 93, 6, 5, 9, true},  {-1, 94, 7, 8, 0, false}, {-1, 95, 7, 8, 4, false},
        {-1, 96, 8, 7, 9, true},   {-1, 97, 11, 12, 0, true}, {-1, 98, 12, 11, 9, false},
        {-1, 99, 13, 14, 5, false}, {-1, 100, 13, 14, 9, true}, {-1, 101, 9, 10, 0, true}, {-1, 102, 10, 9, 9, false},
    };
    doppelt.Eintraege = {{11, 12, 9, true}, {13, 14, 5, true}};
    liste.push_back(doppelt);
    return liste;
}

struct TAbgleichFall {
    TAnordnung Anordnung;
    bool Einfuegen;
};

void PrintTo(const TAbgleichFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Anordnung.Name << (aFall.Einfuegen ? "/Einfuegen" : "/Schreiben");
}

std::string AbgleichFallName(const ::testing::TestParamInfo<TAbgleichFall>& aInfo)
{
    return std::string(aInfo.param.Anordnung.Name) + (aInfo.param.Einfuegen ? "_Einfuegen" : "_Schreiben");
}

class KreuzendeIDs : public TurnierDisziplinTest, public ::testing::WithParamInterface<TAbgleichFall>
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        Turnier().SetID(4711);
        // The file the sync writes before rows whose data the teams took go.
        FDaten->SetXMLDatei(FOrdner.filePath(QStringLiteral("turnier.xml")));
    }
    void TearDown() override
    {
        // Before the players they name.
        fAlt.clear();
        TurnierDisziplinTest::TearDown();
    }

    // A fresh discipline OD with the arrangement's local teams and central rows; the players of
    // each run have ids of their own (aLauf * 100 + their number).
    void Aufbauen(const TAnordnung& aAnordnung, int aLauf)
    {
        if (std::unique_ptr<TDisziplin> alt = Turnier().RemoveDisziplin(0))
            fAlt.push_back(std::move(alt));
        fOD = NeueDisziplin(0, QStringLiteral("OD"));
        fZentrale = FakeZentraleAbgleich();
        fZentrale.Einfuegen = GetParam().Einfuegen;
        fLauf = aLauf;
        fLokal.clear();
        for (const auto& [s1, s2] : aAnordnung.Lokal)
            fLokal.push_back(NeuesTeam(fOD, Spieler(s1), Spieler(s2)));
        for (const TVorgabeAbgleich& zeile : aAnordnung.Zeilen) {
            const int teamid = zeile.Lokal >= 0 ? fLokal[static_cast<std::size_t>(zeile.Lokal)]->TeamID() : zeile.Fremd;
            fZentrale.Zeile({0, teamid, SpielerID(zeile.Spieler1), SpielerID(zeile.Spieler2), true, zeile.Nr, zeile.Bezahlt, 0});
        }
    }
    qint64 SpielerID(int aNummer) const { return aNummer < 0 ? -1 : qint64(fLauf) * 100 + aNummer; }
    TSpieler* Spieler(int aNummer)
    {
        const qint64 id = SpielerID(aNummer);
        if (TSpieler* bekannt = FDaten->BekannterSpieler(id))
            return bekannt;
        return NeuerSpieler(id, QString::number(id));
    }

    // The first sync cut off after aGrenze writes: what its first round gave the teams before
    // writing stays, the answer of its writes never comes (the program went away). A sync that
    // needed no more writes than that is taken in whole.
    void AbgebrochenerAbgleich(int aGrenze)
    {
        fZentrale.Grenze = aGrenze;
        std::optional<TVoranmeldungsAbgleich> abgleich = Turnier().VoranmeldungsabgleichBeginnen();
        ASSERT_TRUE(abgleich.has_value());
        abgleich->Laden(fZentrale);
        if (abgleich->DatenVorab) {
            // As the program takes the first round: the data into the teams and on disk.
            TVoranmeldungsrunde runde = Turnier().VoranmeldungsrundeUebernehmen(*abgleich, false);
            ASSERT_EQ(runde.Art, TVoranmeldungsrunde::TArt::Weiter) << runde.Fehler.toStdString();
            abgleich = std::move(runde.Naechste);
            abgleich->Laden(fZentrale);
        }
        if (fZentrale.Abgewiesen == 0)
            Turnier().VoranmeldungenUebernehmen(*abgleich);
        fZentrale.Grenze = -1;
    }

    using TTeamZeile = std::tuple<int, int, qint64, qint64>;
    static TTeamZeile Ungeordnet(int aSlot, int aID, qint64 aS1, qint64 aS2)
    {
        return {aSlot, aID, std::min(aS1, aS2), std::max(aS1, aS2)};
    }
    std::multiset<TTeamZeile> LokaleTeams() const
    {
        std::multiset<TTeamZeile> teams;
        for (const TTeam* team : fOD->Teams())
            teams.insert(Ungeordnet(0, team->TeamID(), team->Spieler1() ? team->Spieler1()->ID() : -1,
                                    team->Spieler2() ? team->Spieler2()->ID() : -1));
        return teams;
    }
    std::multiset<TTeamZeile> ZentraleZeilen() const
    {
        std::multiset<TTeamZeile> zeilen;
        for (const auto& zeile : fZentrale.Zeilen)
            zeilen.insert(Ungeordnet(zeile.Slot, zeile.TeamID, zeile.Spieler1, zeile.Spieler2));
        return zeilen;
    }
    static std::string Text(const std::multiset<TTeamZeile>& aMenge)
    {
        std::string text;
        for (const auto& [slot, id, s1, s2] : aMenge)
            text += "(" + std::to_string(id) + ": " + std::to_string(s1) + "/" + std::to_string(s2) + ") ";
        return text;
    }

    TDisziplin* fOD = nullptr;
    std::vector<std::unique_ptr<TDisziplin>> fAlt;
    std::vector<TTeam*> fLokal;
    FakeZentraleAbgleich fZentrale;
    int fLauf = 0;
};

// Cut off after every write in turn and then synced again, the central rows are the local teams
// one to one, each pair once, each local team holds the pre-registration data of the rows of its
// players, on its central row too, and a third sync writes nothing. Cut off nowhere, the first
// sync gets there by itself.
TEST_P(KreuzendeIDs, JederAbbruchWirdVomNaechstenAbgleichVollendet)
{
    const TAnordnung& anordnung = GetParam().Anordnung;
    for (int grenze = 0;; ++grenze) {
        SCOPED_TRACE("cut off after write " + std::to_string(grenze));
        Aufbauen(anordnung, grenze + 1);
        AbgebrochenerAbgleich(grenze);
        const bool ganz = fZentrale.Abgewiesen == 0;
        if (!ganz)
            (void)voranmeldungsrunden::Abgleichen(Turnier(), fZentrale);
        EXPECT_EQ(Text(ZentraleZeilen()), Text(LokaleTeams()));
        std::set<std::pair<qint64, qint64>> paare;
        for (const auto& [slot, id, s1, s2] : LokaleTeams())
            EXPECT_TRUE(paare.insert({s1, s2}).second) << s1 << "/" << s2 << " twice";
        for (std::size_t i = 0; i < fLokal.size(); ++i) {
            const TTeam& team = *fLokal[i];
            const int nr = anordnung.Nummern[i];
            const bool bezahlt = anordnung.Bezahlt[i];
            EXPECT_TRUE(team.Vorangemeldet()) << i;
            EXPECT_EQ(team.VoranmeldungNr(), nr) << i;
            EXPECT_EQ(team.Bezahlt(), bezahlt) << i;
            const auto zeile = std::find_if(fZentrale.Zeilen.begin(), fZentrale.Zeilen.end(),
                                            [&](const auto& z) { return z.TeamID == team.TeamID(); });
            ASSERT_NE(zeile, fZentrale.Zeilen.end()) << i;
            EXPECT_TRUE(zeile->Vorangemeldet) << i;
            EXPECT_EQ(zeile->Nr, nr) << i;
            EXPECT_EQ(zeile->Bezahlt, bezahlt) << i;
        }
        for (const TAnordnung::TEintrag& soll : anordnung.Eintraege) {
            const qint64 s1 = SpielerID(soll.Spieler1);
            const qint64 s2 = SpielerID(soll.Spieler2);
            const auto team = std::find_if(fOD->Teams().begin(), fOD->Teams().end(), [&](const TTeam* t) {
                return t->Spieler1() && t->Spieler2() && std::min(t->Spieler1()->ID(), t->Spieler2()->ID()) == s1
                       && std::max(t->Spieler1()->ID(), t->Spieler2()->ID()) == s2;
            });
            ASSERT_NE(team, fOD->Teams().end()) << soll.Spieler1 << "/" << soll.Spieler2;
            EXPECT_TRUE((*team)->Vorangemeldet()) << soll.Spieler1;
            EXPECT_EQ((*team)->VoranmeldungNr(), soll.Nr) << soll.Spieler1;
            EXPECT_EQ((*team)->Bezahlt(), soll.Bezahlt) << soll.Spieler1;
            const auto zeile = std::find_if(fZentrale.Zeilen.begin(), fZentrale.Zeilen.end(),
                                            [&](const auto& z) { return z.TeamID == (*team)->TeamID(); });
            ASSERT_NE(zeile, fZentrale.Zeilen.end()) << soll.Spieler1;
            EXPECT_EQ(zeile->Nr, soll.Nr) << soll.Spieler1;
            EXPECT_EQ(zeile->Bezahlt, soll.Bezahlt) << soll.Spieler1;
        }
        const int geschrieben = fZentrale.Schreibvorgaenge;
        (void)voranmeldungsrunden::Abgleichen(Turnier(), fZentrale);
        EXPECT_EQ(fZentrale.Schreibvorgaenge, geschrieben) << "a third sync writes nothing";
        if (ganz || HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Abgleich, KreuzendeIDs,
                         ::testing::ValuesIn([] {
                             std::vector<TAbgleichFall> faelle;
                             for (const TAnordnung& anordnung : Anordnungen())
                                 for (const bool einfuegen : {false, true})
                                     faelle.push_back({anordnung, einfuegen});
                             return faelle;
                         }()),
                         AbgleichFallName);

class VoranmeldungsZeilen : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        Turnier().SetID(4711);
        FDaten->SetXMLDatei(FOrdner.filePath(QStringLiteral("turnier.xml")));
    }
    FakeZentraleAbgleich fZentrale;
};

// A row naming only its second player is one team, which later syncs find again; so is a local
// team naming only its second player, with its own row; in singles the one player named is the
// team's, on whichever side.
TEST_F(VoranmeldungsZeilen, NurDerZweiteSpielerIstEinTeamDasSpaetereAbgleicheFinden)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TDisziplin* he = NeueDisziplin(3, QStringLiteral("HE"), true);
    TSpieler* lokal = NeuerSpieler(8, QStringLiteral("8"));
    TTeam* ohneErsten = NeuesTeam(od, nullptr, lokal);
    fZentrale.Zeile({0, 40, -1, 7, true, 3, false, 0});
    fZentrale.Zeile({0, ohneErsten->TeamID(), -1, 8, true, 4, true, 0});
    fZentrale.Zeile({3, 41, -1, 9, true, 5, false, 0});
    for (int abgleich = 1; abgleich <= 3; ++abgleich) {
        SCOPED_TRACE(abgleich);
        (void)voranmeldungsrunden::Abgleichen(Turnier(), fZentrale);
        ASSERT_EQ(od->Teams().size(), 2u);
        ASSERT_EQ(he->Teams().size(), 1u);
        EXPECT_EQ(fZentrale.Zeilen.size(), 3u);
    }
    EXPECT_EQ(fZentrale.Schreibvorgaenge, 0);
    EXPECT_EQ(od->Teams()[0], ohneErsten);
    EXPECT_EQ(ohneErsten->VoranmeldungNr(), 4) << "its own row's data";
    EXPECT_TRUE(ohneErsten->Bezahlt());
    EXPECT_EQ(od->Teams()[1]->TeamID(), 40);
    EXPECT_EQ(he->Teams()[0]->TeamID(), 41);
    ASSERT_NE(he->Teams()[0]->Spieler1(), nullptr) << "a singles team's player is its first";
    EXPECT_EQ(he->Teams()[0]->Spieler1()->ID(), 9);
}

// The answer of a sync that registered a team with the data of the row of its players never
// came (the dialog or the program closed): the next sync finds that data in the team's own row
// and gives it to the team without writing, so that the team's next update does not write it
// away.
TEST_F(VoranmeldungsZeilen, DatenDerEigenenZeileKommenBeimNaechstenAbgleich)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TTeam* team = NeuesTeam(od, NeuerSpieler(1, QStringLiteral("1")), NeuerSpieler(2, QStringLiteral("2")));
    team->SetVoranmeldungNr(2);
    fZentrale.Zeile({0, team->TeamID(), 2, 1, true, 555, true, 0});
    (void)voranmeldungsrunden::Abgleichen(Turnier(), fZentrale);
    EXPECT_TRUE(team->Vorangemeldet());
    EXPECT_EQ(team->VoranmeldungNr(), 555);
    EXPECT_TRUE(team->Bezahlt());
    EXPECT_EQ(fZentrale.Schreibvorgaenge, 0);
    TDatenbankAktion update(team, AKTION_TEAM_AKTUALISIEREN);
    EXPECT_TRUE(update.Bool_Param()[1]);
    EXPECT_EQ(update.Int_Param()[7], 555);
    EXPECT_TRUE(update.Bool_Param()[5]);
}

// A team whose registration the database worker carries is the worker's to register: the sync
// neither registers it nor clears its key (another pair's row there is copied to an id of its
// own, the original waits for the worker's registration to take it over), and the row of its
// players under another id waits for the team's own row; the team takes that row's data. Once
// the worker's row stands, the next sync makes the rows the teams one to one. A registration the
// worker set aside leaves its team to the sync again.
TEST_F(VoranmeldungsZeilen, TeamDesDatenbankWorkersMeldetNurDerWorkerAn)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TTeam* team = NeuesTeam(od, NeuerSpieler(1, QStringLiteral("1")), NeuerSpieler(2, QStringLiteral("2")));
    team->SetAnmeldungBeimWorker(true);
    fZentrale.Zeile({0, team->TeamID(), 5, 6, true, 3, false, 0});
    fZentrale.Zeile({0, 90, 2, 1, true, 7, true, 0});
    const auto zeilen = [&](int aTeamID) {
        std::vector<std::pair<qint64, qint64>> paare;
        for (const auto& zeile : fZentrale.Zeilen)
            if (zeile.TeamID == aTeamID)
                paare.emplace_back(zeile.Spieler1, zeile.Spieler2);
        return paare;
    };
    const auto paar = [](qint64 a, qint64 b) { return std::vector<std::pair<qint64, qint64>>{{a, b}}; };

    const voranmeldungsrunden::TDurchlauf erster = voranmeldungsrunden::Abgleichen(Turnier(), fZentrale);
    EXPECT_EQ(erster.Runden, 2) << "the team took the data of its players' row first";
    EXPECT_EQ(zeilen(team->TeamID()), paar(5, 6)) << "the sync wrote under the worker's key";
    EXPECT_EQ(zeilen(90), paar(2, 1)) << "the row of the team's players went before the team's own";
    EXPECT_EQ(team->VoranmeldungNr(), 7);
    EXPECT_TRUE(team->Bezahlt());
    ASSERT_EQ(od->Teams().size(), 2u);
    const TTeam* eintrag = od->Teams()[1];
    ASSERT_NE(eintrag->Spieler1(), nullptr);
    EXPECT_EQ(eintrag->Spieler1()->ID(), 5);
    EXPECT_EQ(zeilen(eintrag->TeamID()), paar(5, 6)) << "the other pair's copy under its own id";

    // The worker's registration answers.
    TDatenbankAktion anmeldung(team, AKTION_TEAM_ANMELDEN);
    ASSERT_TRUE(fZentrale.TeamAnmelden(anmeldung));
    team->SetDBID(anmeldung.Int_Param()[0]);
    EXPECT_FALSE(team->AnmeldungBeimWorker());
    (void)voranmeldungsrunden::Abgleichen(Turnier(), fZentrale);
    EXPECT_EQ(zeilen(team->TeamID()), paar(1, 2));
    EXPECT_TRUE(zeilen(90).empty());
    EXPECT_EQ(zeilen(eintrag->TeamID()), paar(5, 6));
    EXPECT_EQ(fZentrale.Zeilen.size(), 2u);

    // A registration the worker set aside: the sync registers the team itself.
    TTeam* zweites = NeuesTeam(od, NeuerSpieler(3, QStringLiteral("3")), NeuerSpieler(4, QStringLiteral("4")));
    zweites->SetAnmeldungBeimWorker(true);
    (void)voranmeldungsrunden::Abgleichen(Turnier(), fZentrale);
    EXPECT_TRUE(zeilen(zweites->TeamID()).empty());
    TDatenbankAktion beiseite(zweites, AKTION_TEAM_ANMELDEN);
    beiseite.SetLadenummer(Turnier().Ladenummer());
    AnmeldungVomWorkerZurueck(beiseite);
    (void)voranmeldungsrunden::Abgleichen(Turnier(), fZentrale);
    EXPECT_EQ(zeilen(zweites->TeamID()), paar(3, 4));
    EXPECT_GT(zweites->DBID(), 0);
}

} // namespace
