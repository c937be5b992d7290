// The control panel's tables without widgets: the before-start counters and the bound of the
// maximum of Swiss rounds, and what the phase tables promise for every phase and role.

#include <gtest/gtest.h>

#include <set>

#include "ui/main/steuerung/rolloutphasen.h"

namespace {

struct VorStartFall {
    const char* Name;
    int Teams;
    int Tische;
    int TischeGesamt;
    bool DYPVorLosen;
    bool MonsterDYP;
    int TischeHinweis;
    int Rundenanzahl;
    int RundenHinweis;
    bool Startbar;
};

class VorStartZahlenTest : public ::testing::TestWithParam<VorStartFall>
{
};

TEST_P(VorStartZahlenTest, HinweiseRundenUndStartknopf)
{
    const VorStartFall& f = GetParam();
    const TVorStartZahlen z = VorStartZahlen(f.Teams, f.Tische, f.TischeGesamt, f.DYPVorLosen, f.MonsterDYP);
    EXPECT_EQ(z.TischeHinweis, f.TischeHinweis);
    EXPECT_EQ(z.Rundenanzahl, f.Rundenanzahl);
    EXPECT_EQ(z.RundenHinweis, f.RundenHinweis);
    EXPECT_EQ(z.Startbar, f.Startbar);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, VorStartZahlenTest,
    ::testing::Values(VorStartFall{"NeunTeamsZwanzigTische", 9, 20, 20, false, false, 4, 7, 8, true},
                      VorStartFall{"DreiTeamsEinTisch", 3, 1, 1, false, false, 1, 2, 2, true},
                      VorStartFall{"NeunTeamsDreiTische", 9, 3, 3, false, false, 3, 7, 8, true},
                      VorStartFall{"EinTeam", 1, 3, 3, false, false, 0, 0, 0, false},
                      VorStartFall{"KeinTeam", 0, 3, 3, false, false, 0, 0, 0, false},
                      VorStartFall{"KeinTischFuerDieVorrunde", 9, 0, 5, false, false, 4, 7, 8, false},
                      VorStartFall{"ZwanzigTeamsHoechstensSiebenRunden", 20, 10, 10, false, false, 10, 7, 19, true},
                      // The draw-your-partner discipline counts players: tables by four, rounds by pairs.
                      VorStartFall{"DYPSiebenSpieler", 7, 3, 3, true, false, 1, 2, 2, false},
                      VorStartFall{"DYPSiebenSpielerMonsterDYP", 7, 0, 0, true, true, 0, 2, 2, true},
                      VorStartFall{"DYPAchtSpielerOhneTische", 8, 0, 0, true, false, 0, 3, 3, true},
                      VorStartFall{"DYPEinSpielerMonsterDYP", 1, 3, 3, true, true, 0, 0, 0, false}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST(RollOutPhasen, HinweisInKlammernMitLeerzeichen)
{
    EXPECT_EQ(Hinweis({QStringLiteral("max."), QStringLiteral("4"), QStringLiteral("Tische")}),
              QStringLiteral("(max. 4 Tische)"));
}

TEST(RollOutPhasen, MaxRundenZwischenBestehendenRundenUndTeamzahl)
{
    const struct {
        int Wunsch, Teams, Vorrunden;
        bool NaechsteMitSpielen;
        int Ergebnis;
    } faelle[] = {
        {9, 6, 0, false, 5}, // even: teams - 1
        {9, 7, 0, false, 7}, // odd: teams
        {2, 16, 4, true, 5}, // four rounds and a next one with matches
        {2, 16, 4, false, 4},
        {0, 16, 0, false, 0}, // not a number: the rounds that exist
        {3, 16, 1, false, 3},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(BegrenzeMaxRunden(f.Wunsch, f.Teams, f.Vorrunden, f.NaechsteMitSpielen), f.Ergebnis)
            << f.Wunsch << " " << f.Teams << " " << f.Vorrunden;
    EXPECT_EQ(MaxRundenObergrenze(6), 5);
    EXPECT_EQ(MaxRundenObergrenze(7), 7);
}

// Every name a phase touches is a control of the panel, and on a client no phase shows a button
// that changes the tournament.
TEST(RollOutPhasen, JedePhaseKenntIhreSteuerelementeUndZeigtDemClientKeineAenderung)
{
    const std::set<QString> aendernd = {
        QStringLiteral("BtnTeams"),         QStringLiteral("BtnTische"),          QStringLiteral("BtnStarten"),
        QStringLiteral("BtnTische2"),       QStringLiteral("BtnVorrundenBeenden"), QStringLiteral("BtnNeueRunde"),
        QStringLiteral("BtnBeenden"),       QStringLiteral("BtnSpieler"),          QStringLiteral("BtnTischeProfiKO"),
        QStringLiteral("BtnTischeAmateurKO"), QStringLiteral("BtnTischeRookieKO"), QStringLiteral("CBxVorzeitigesLosen"),
        QStringLiteral("UpDownRunden")};
    for (int phase = 0; phase <= static_cast<int>(TPhase::Beendet); ++phase) {
        for (const bool dyp : {false, true}) {
            for (const bool client : {false, true}) {
                TPhasenLage lage;
                lage.Phase = static_cast<TPhase>(phase);
                lage.DYP = dyp;
                lage.Client = client;
                lage.AmateurKO = lage.RookieKO = true;
                const TPhasenBild bild = Phasenbild(lage);
                std::map<QString, bool> sichtbar;
                for (const TElementZustand& z : bild.Elemente) {
                    const QString name = QString::fromLatin1(z.Name);
                    EXPECT_NE(SteuerelementVorlage(name), nullptr) << z.Name;
                    if (z.Sichtbar)
                        sichtbar[name] = *z.Sichtbar;
                }
                if (!client)
                    continue;
                for (const QString& name : aendernd) {
                    const auto it = sichtbar.find(name);
                    // Left unchanged, the control keeps what the phase before it hid.
                    if (it != sichtbar.end()) {
                        EXPECT_FALSE(it->second) << phase << " " << name.toStdString();
                    }
                }
            }
        }
    }
}

} // namespace
