// Players: display names, team slots, blocking and the export line.

#include <gtest/gtest.h>

#include "domaenenhilfen.h"
#include "model/tspiel.h"

namespace {

// Checks what a player reports: the display name under its switches, the teams held per discipline
// slot, whether a running match blocks the player, and the tab-separated export line. AddTeam()
// files a team under the slot of its discipline's number, and the counts, the discipline text and
// the blocking check then read those slots, so teams are registered before anything is asked. Two
// tests take the tournament away to see which answers depend on it.
class SpielerTest : public TurnierTest
{
};

TEST_F(SpielerTest, NeuerSpielerIstLeer)
{
    TSpieler spieler;
    EXPECT_EQ(spieler.ID(), -1);
    EXPECT_EQ(spieler.GetDBID(), -1);
    EXPECT_EQ(spieler.AnzahlTeams(), 0);
    EXPECT_EQ(spieler.AnzahlDiszip(), 0);
    // Starts at 0, unlike the ids above, which start at -1.
    EXPECT_EQ(spieler.OnlineTeamID(), 0);
    EXPECT_FALSE(spieler.Angepasst());
    for (int slot = 0; slot < TSpieler::AnzahlSlots; ++slot) {
        EXPECT_EQ(spieler.GetTeam(slot, false), nullptr);
        EXPECT_FALSE(spieler.Disziplinen(slot));
        EXPECT_FALSE(spieler.DisziplinBezahlt(slot));
        EXPECT_EQ(spieler.StartgeldDisziplinen(slot), 0.0);
    }
    // On a new player, setting the database id gives ID() and GetID() the same value.
    spieler.SetDBID(77);
    EXPECT_EQ(spieler.ID(), 77);
    EXPECT_EQ(spieler.GetID(), 77);
}

TEST_F(SpielerTest, Anzeigenamen)
{
    TSpieler* anna = Spieler(QStringLiteral("anna"), QStringLiteral("Arndt"), QStringLiteral("DE-7"));
    anna->SetLizenz(QStringLiteral("A"));
    struct Fall {
        bool Vorn, Snr, Kurz, Liz, Sortname;
        const char* Name;
    };
    // Vorn brings in the first name; Kurz and Sortname just shape it, so without Vorn they change
    // nothing, as the second row shows. Number and licence class follow the name in this order,
    // each in its own brackets.
    const Fall faelle[] = {
        {false, false, false, false, false, "Arndt"},
        {false, false, true, false, true, "Arndt"},
        {true, false, false, false, false, "anna Arndt"},
        {true, false, false, false, true, "Arndt, anna"},
        {true, false, true, false, false, "A. Arndt"},
        {true, false, true, false, true, "Arndt, A."},
        {false, true, false, false, false, "Arndt (DE-7)"},
        {false, false, false, true, false, "Arndt (A)"},
        {true, true, true, true, true, "Arndt, A. (DE-7) (A)"},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(anna->GetName(fall.Vorn, fall.Snr, fall.Kurz, fall.Liz, fall.Sortname), QString::fromUtf8(fall.Name));

    anna->SetLizenz(QStringLiteral("Z"));
    EXPECT_EQ(anna->GetName(true, true, true, true, true), QStringLiteral("Arndt, A. (DE-7)")) << "class Z is no class";
    // The static form takes a null player and answers with a placeholder, so callers need no check
    // of their own.
    EXPECT_EQ(TSpieler::GetName(nullptr, true, true, true, true, true), QStringLiteral("N.N."));
}

TEST_F(SpielerTest, SpielernummerOderLizenzImITSFTurnier)
{
    TSpieler* anna = Spieler(QStringLiteral("Anna"), QStringLiteral("Arndt"), QStringLiteral("DE-7"));
    // With this switch the bracket shows the licence number, or "ohne" while that is empty,
    // although the player number DE-7 is still set. Without a tournament the player number comes
    // back.
    Turnier().SetITSFTurnier(true);
    EXPECT_EQ(anna->GetName(false, true, false, false, false), QStringLiteral("Arndt (ohne)"));
    anna->SetLizenznummer(QStringLiteral("60000001"));
    EXPECT_EQ(anna->GetName(false, true, false, false, false), QStringLiteral("Arndt (60000001)"));
    FDaten->SetTurnier(nullptr);
    EXPECT_EQ(anna->GetName(false, true, false, false, false), QStringLiteral("Arndt (DE-7)"));
}

TEST_F(SpielerTest, TeamsJeSlotMitGemeinsamenVorrunden)
{
    TDisziplin* od = Disziplin(0, QStringLiteral("OD"));
    TDisziplin* gd = Disziplin(TSpieler::SlotGD, QStringLiteral("GD"));
    TSpieler* spieler = Spieler(QStringLiteral("A"), QStringLiteral("B"));
    TTeam* team = Team(0);
    TTeam* gemeinsam = Team(TSpieler::SlotGD);

    spieler->AddTeam(team, od, false);
    spieler->AddTeam(team, od, false);
    EXPECT_EQ(spieler->AnzahlTeams(), 1) << "the same slot counts once";
    EXPECT_EQ(spieler->AnzahlDiszip(), 1);

    // A team in the common preliminary slot counts as a team but not as a discipline: two teams,
    // still one discipline.
    spieler->AddTeam(gemeinsam, gd, false);
    EXPECT_EQ(spieler->GetTeam(TSpieler::SlotGD, false), gemeinsam);
    EXPECT_EQ(spieler->AnzahlTeams(), 2);
    EXPECT_FALSE(spieler->Disziplinen(TSpieler::SlotGD));
    EXPECT_EQ(spieler->AnzahlDiszip(), 1);

    // Removing mirrors adding: the common slot was never counted as a discipline.
    EXPECT_TRUE(spieler->RemoveTeam(TSpieler::SlotGD, gemeinsam));
    EXPECT_EQ(spieler->AnzahlTeams(), 1);
    EXPECT_EQ(spieler->AnzahlDiszip(), 1);
    EXPECT_TRUE(spieler->Disziplinen(0));

    // Slot 0 is filled, but by another team. Removal compares the team as well as the slot and
    // leaves the entry alone.
    TTeam fremdes(999, 0);
    EXPECT_FALSE(spieler->RemoveTeam(0, &fremdes));
    EXPECT_EQ(spieler->GetTeam(0, false), team);
    EXPECT_FALSE(spieler->RemoveTeam(5, team)) << "an empty slot changes nothing";
    EXPECT_TRUE(spieler->RemoveTeam(0, team));
    EXPECT_EQ(spieler->AnzahlTeams(), 0);
    EXPECT_EQ(spieler->AnzahlDiszip(), 0);
    EXPECT_FALSE(spieler->Disziplinen(0));

    TTeam* ko = Team(10);
    // With true the team is filed as a knock-out team, apart from the normal slots, so slot 0
    // reads null without the flag and the team count stays 0.
    spieler->AddTeam(ko, od, true);
    EXPECT_EQ(spieler->GetTeam(0, true), ko);
    EXPECT_EQ(spieler->GetTeam(0, false), nullptr);
    EXPECT_EQ(spieler->AnzahlTeams(), 0);
}

TEST_F(SpielerTest, BlockiertDurchEinSpielendesTeam)
{
    TDisziplin* oe = Disziplin(1, QStringLiteral("OE"));
    TSpieler* spieler = Spieler(QStringLiteral("A"), QStringLiteral("B"));
    TTeam* team = Einzel(spieler, 1);
    spieler->AddTeam(team, oe, false);
    TSpiel spiel;
    TSpiel anderes;
    EXPECT_FALSE(spieler->IsBlockiert(nullptr));
    team->SetSpieltGerade(true);
    team->SetAktSpiel(&spiel);
    // The match passed in is the one exempt from blocking: a player busy in it is free for it, but
    // not for another. A null match exempts nothing.
    EXPECT_TRUE(spieler->IsBlockiert(nullptr));
    EXPECT_TRUE(spieler->IsBlockiert(&anderes));
    EXPECT_FALSE(spieler->IsBlockiert(&spiel));

    TTeam* ko = Team(10);
    // The normal team goes first, so the knock-out team is the single one playing.
    spieler->RemoveTeam(1, team);
    spieler->AddTeam(ko, oe, true);
    ko->SetSpieltGerade(true);
    EXPECT_FALSE(spieler->IsBlockiert(nullptr)) << "the knock-out team of the DYP is not looked at";
}

TEST_F(SpielerTest, MonsterDYPEndrundenPlatzierung)
{
    TDisziplin* dy = Disziplin(TSpieler::SlotDY, QStringLiteral("DY"));
    TSpieler* spieler = Spieler(QStringLiteral("A"), QStringLiteral("B"));
    // The player has no team in this slot yet, so this call finds nothing to write to and must
    // pass quietly. The second call, after AddTeam(), takes effect.
    spieler->SetMonsterDYPEndrundenPlatzierung(3, true);
    TTeam* eigenes = Einzel(spieler, TSpieler::SlotDY);
    spieler->AddTeam(eigenes, dy, false);
    spieler->SetMonsterDYPEndrundenPlatzierung(3, true);
    EXPECT_EQ(eigenes->Platzierung(), 3);
    EXPECT_TRUE(eigenes->Ausgeschieden());
}

TEST_F(SpielerTest, DisziplinenUndKategorie)
{
    TSpieler* spieler = Spieler(QStringLiteral("A"), QStringLiteral("B"));
    TDisziplin* od = Disziplin(0, QStringLiteral("OD"));
    TDisziplin* hd = Disziplin(2, QStringLiteral("HD"));
    EXPECT_EQ(spieler->GetDisziplinenStr(), QString());
    // Added in reverse to show that the text follows the slot order, not the order of adding.
    spieler->AddTeam(Team(2), hd, false);
    spieler->AddTeam(Team(0), od, false);
    EXPECT_EQ(spieler->GetDisziplinenStr(), QStringLiteral("OD, HD"));
    // The teams are still registered, but the discipline names are looked up through the
    // tournament.
    FDaten->SetTurnier(nullptr);
    EXPECT_EQ(spieler->GetDisziplinenStr(), QString());

    const struct {
        int Kategorie;
        // An unknown number such as 9 falls back to "H".
        const char* Text;
    } faelle[] = {{0, "H"}, {1, "H"}, {2, "D"}, {3, "S"}, {4, "J"}, {9, "H"}};
    for (const auto& fall : faelle) {
        spieler->SetKategorie(fall.Kategorie);
        EXPECT_EQ(spieler->GetKategorieStr(), QString::fromUtf8(fall.Text));
    }
}

TEST_F(SpielerTest, ExportzeileMitZwoelfZellen)
{
    // The quote inside the name tests the escaping: cells are written as ="...", with inner quotes
    // doubled, so Ar"ndt becomes ="Ar""ndt".
    TSpieler* spieler = Spieler(QStringLiteral("Anna"), QStringLiteral("Ar\"ndt"), QStringLiteral("DE-7"));
    spieler->SetID(42);
    spieler->SetKategorie(2);
    spieler->SetMitgliedsstatus(1);
    spieler->SetGeburtsjahr(1990);
    spieler->SetVerein(QStringLiteral("TFC"));
    const QString zeile = spieler->GetAsCSVStr();
    const QStringList zellen = zeile.split(QLatin1Char('\t'));
    ASSERT_EQ(zellen.size(), 12);
    EXPECT_EQ(zellen[0], QStringLiteral("=\"Ar\"\"ndt\""));
    EXPECT_EQ(zellen[2], QStringLiteral("=\"42\""));
    // Category 2 feeds two cells, "W" here and "D" in the next.
    EXPECT_EQ(zellen[5], QStringLiteral("=\"W\""));
    EXPECT_EQ(zellen[6], QStringLiteral("=\"D\""));
    EXPECT_EQ(zellen[10], QStringLiteral("=\"Aktiv\""));
    EXPECT_EQ(zellen[11], QStringLiteral("=\"1990\""));
    spieler->SetKategorie(0);
    spieler->SetMitgliedsstatus(-1);
    const QStringList andere = spieler->GetAsCSVStr().split(QLatin1Char('\t'));
    // The export leaves category 0 empty, where GetKategorieStr() answers "H".
    EXPECT_EQ(andere[6], QStringLiteral("=\"\""));
    EXPECT_EQ(andere[10], QStringLiteral("=\"unbekannt\""));
}

} // namespace
