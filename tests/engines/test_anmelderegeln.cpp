// The registration rules as tables: tabs, who may enter what alone or as a pair, the buttons of
// a slot, fees, pools and waiting lists, team numbers and routing, a new player's defaults, the
// player filter and sort, the choice of a locally created player and the database switch.

#include <QDateTime>

#include <map>

#include "engines/anmelderegeln.h"
#include "engines/busfixture.h"
#include "engines/turnierfixture.h"
#include "model/ports/idatenbankanbindung.h"
#include "model/spielerregisterliste.h"
#include "model/teinstellungen.h"
#include "model/vergleicher.h"
#include "model/registerfake.h"

using namespace anmeldung;

namespace {

// Checks the registration rules by asking them for slots, buttons, fees, numbers and players, and
// comparing the answers with tables. The AnmeldeRegeln fixture builds a tournament with
// disciplines in slots 0 to 10 and 13 to 15; Person turns a gender and category into a player, and
// Melde enters players through the real TeamAnmelden. Many tables set only a player's discipline
// flags, since the rules read those. Slots 11, 12, 16 and 17 stay empty until a test needs a
// preliminary there, and tests that expect routing create it before registering. RegisterAuswahl
// works without a tournament, on a fake register.
struct TSpielerArt {
    bool Mann;
    int Kategorie;
};

// A tournament with the usual open, men's, women's, junior and senior belegung, the draw-your-
// partner event and three further disciplines (singles, team competition, mixed doubles).
class AnmeldeRegeln : public TurnierMitBusTest
{
protected:
    void SetUp() override
    {
        TurnierMitBusTest::SetUp();
        // The index is the slot. Even slots are doubles and odd ones singles, and the number is
        // the category that decides who is offered the discipline.
        const std::array<std::pair<const char*, int>, 10> belegung = {{{"OD", 0}, {"OE", 0}, {"HD", 1}, {"HE", 1}, {"DD", 2},
                                                                     {"DE", 2}, {"JD", 4}, {"JE", 4}, {"SD", 3}, {"SE", 3}}};
        for (int s = 0; s < 10; ++s) {
            TDisziplin* d = NeueDisziplin(s, QString::fromLatin1(belegung[s].first), s % 2 == 1);
            d->SetKategorie(belegung[s].second);
            d->SetMaxTeilnehmer(-1);
        }
        TDisziplin* dy = NeueDisziplin(10, QStringLiteral("DY"), false);
        dy->SetDYP(true);
        dy->SetKategorie(6);
        NeueDisziplin(13, QStringLiteral("B1"), true);
        // Created as singles, yet slot 14 appears in none of the expected singles lists below: a
        // team competition is not offered to a single player.
        TDisziplin* team = NeueDisziplin(14, QStringLiteral("MW"), true);
        team->SetTeamWettbewerb(true);
        team->SetKategorie(9);
        NeueDisziplin(15, QStringLiteral("MX"), false)->SetKategorie(8);
    }

    // The player number is simply the id. Tests about locally created players replace it with one
    // that starts with "ne-".
    TSpieler* Person(qint64 aID, TSpielerArt aArt)
    {
        TSpieler* s = NeuerSpieler(aID, QStringLiteral("%1").arg(aID));
        s->SetGeschlecht(aArt.Mann);
        s->SetKategorie(aArt.Kategorie);
        s->SetNachname(QStringLiteral("N%1").arg(aID));
        return s;
    }

    // The mode holds, in this order, the slot to restrict to (-1 for none), late registration and
    // pre-registration. The default is a plain registration for any discipline.
    std::vector<int> Einzel(const TSpieler& s, TAnmeldeModus m = {}) const
    {
        return GetMoeglicheEinzeldisziplinen(*FDaten->Turnier(), s, m);
    }

    // Hidden buttons become -1, so an expected list states the position of the visible ones too. A
    // row has six places.
    static std::vector<int> Tags(const TKnopfReihe& r)
    {
        std::vector<int> tags;
        for (const auto& k : r)
            tags.push_back(k.Sichtbar ? k.Tag : -1);
        return tags;
    }

    // Returns the whole result and not just the team, because a late registration delivers its
    // team in another member. The fixed default time keeps the tests independent of the clock.
    TAnmeldeErgebnis Melde(int aTag, TSpieler* a, TSpieler* b = nullptr, TAnmeldeModus m = {}, int aSpielerSlot = 1,
                           QDateTime aZeit = QDateTime(QDate(2026, 5, 1), QTime(10, 0)))
    {
        TAnmeldeAuftrag auftrag;
        auftrag.Tag = aTag;
        auftrag.SpielerSlot = aSpielerSlot;
        auftrag.Spieler1 = a;
        auftrag.Spieler2 = b;
        auftrag.Modus = m;
        return TeamAnmelden(Turnier(), auftrag, aZeit);
    }
};

struct TEinzelFall {
    const char* Name;
    TSpielerArt Art;
    // Slots in which the player is already entered; they are set as flags, without a real team.
    std::vector<int> Gemeldet;
    bool GemeinsameVorrunde;
    std::vector<int> Erwartet;
};

// OE, DY and slot 13 are open to each kind of player; gender adds HE or DE, and category 4 or 3
// adds JE or SE. With a common preliminary one entry closes the other singles up to slot 9: a man
// in HE keeps 10 and 13. An entry in DY closes nothing but DY itself.
TEST_F(AnmeldeRegeln, EinzeldisziplinenNachKategorieUndGemeinsamerVorrunde)
{
    const TSpielerArt mann{true, 1}, frau{false, 2}, juniorin{false, 4}, senior{true, 3};
    const std::vector<TEinzelFall> faelle = {
        {"Mann", mann, {}, false, {1, 3, 10, 13}},
        {"Frau", frau, {}, false, {1, 5, 10, 13}},
        {"Juniorin", juniorin, {}, false, {1, 5, 7, 10, 13}},
        {"Senior", senior, {}, false, {1, 3, 9, 10, 13}},
        {"Mann in OE", mann, {1}, false, {3, 10, 13}},
        {"Mann in HE, gemeinsame Vorrunde", mann, {3}, true, {10, 13}},
        {"Mann in DY, gemeinsame Vorrunde", mann, {10}, true, {1, 3, 13}},
        {"Juniorin in OE, gemeinsame Vorrunde", juniorin, {1}, true, {10, 13}},
    };
    qint64 id = 1;
    for (const auto& fall : faelle) {
        // Set anew for each row, since the rows share one tournament and an earlier setting would
        // carry over.
        Turnier().SetGemeinsameVorrundeEinzel(fall.GemeinsameVorrunde);
        TSpieler* s = Person(id++, fall.Art);
        for (int slot : fall.Gemeldet)
            s->SetDisziplinen(slot, true);
        EXPECT_EQ(Einzel(*s), fall.Erwartet) << fall.Name;
    }
}

TEST_F(AnmeldeRegeln, EinzeldisziplinenNachModus)
{
    TSpieler* mann = Person(1, {true, 1});
    // Takes HE out of the normal offer. Late registration, further down, brings it back.
    Turnier().Disziplin(3)->SetGestartet(true);
    EXPECT_EQ(Einzel(*mann), (std::vector<int>{1, 10, 13})) << "a started discipline is not offered";
    EXPECT_EQ(Einzel(*mann, {1, false, false}), std::vector<int>{1}) << "one discipline";
    EXPECT_TRUE(Einzel(*mann, {12, false, false}).empty()) << "GE itself is never offered";
    // Late registration: started disciplines count; into a Monster-DYP discipline only DY.
    EXPECT_EQ(Einzel(*mann, {3, true, false}), (std::vector<int>{1, 3, 10, 13}));
    // For late entry into DY the offer now shrinks to that one slot, although OE and HE would
    // otherwise fit the man.
    Turnier().Disziplin(10)->SetMonsterDYP(true);
    EXPECT_EQ(Einzel(*mann, {10, true, false}), std::vector<int>{10});
    // Once GE exists, a late entry into it is offered through OE, HE and DY; slot 13 lies above it
    // and drops out.
    NeueDisziplin(12, QStringLiteral("GE"), true)->SetKategorie(5);
    EXPECT_EQ(Einzel(*mann, {12, true, false}), (std::vector<int>{1, 3, 10})) << "not above 12 for GE";
}

// A pair gets a discipline only if both players fit: HD needs two men, JD two juniors, and a
// senior with a younger woman is left with OD and DD. Mixed needs one man and one woman, so two
// men are not offered slot 15.
TEST_F(AnmeldeRegeln, DoppeldisziplinenNachPaar)
{
    struct TFall {
        const char* Name;
        TSpielerArt A, B;
        // Only the first player gets earlier entries; one of the two is enough to close a
        // discipline for the pair.
        std::vector<int> GemeldetA;
        bool Gemeinsam;
        std::vector<int> Erwartet;
    };
    const TSpielerArt mann{true, 1}, frau{false, 2}, junior{true, 4}, seniorin{false, 3};
    const std::vector<TFall> faelle = {
        {"Mann und Frau: offen und mixed", mann, frau, {}, false, {0, 15}},
        {"zwei Männer", mann, mann, {}, false, {0, 2}},
        {"zwei Frauen", frau, frau, {}, false, {0, 4}},
        {"Junior und Mann", junior, mann, {}, false, {0, 2}},
        {"zwei Junioren", junior, junior, {}, false, {0, 2, 6}},
        {"Seniorin und Frau", seniorin, frau, {}, false, {0, 4}},
        {"gemeldet in OD", mann, mann, {0}, false, {2}},
        {"gemeinsame Vorrunde, in HD gemeldet", mann, frau, {2}, true, {15}},
    };
    qint64 id = 100;
    for (const auto& fall : faelle) {
        // In the last row the entry in HD closes OD as well, because both feed the common
        // preliminary. Mixed in slot 15 is not part of it and stays.
        Turnier().SetGemeinsameVorrundeDoppel(fall.Gemeinsam);
        TSpieler* a = Person(id++, fall.A);
        TSpieler* b = Person(id++, fall.B);
        for (int slot : fall.GemeldetA)
            a->SetDisziplinen(slot, true);
        EXPECT_EQ(GetMoeglicheDoppeldisziplinen(Turnier(), *a, *b, {}), fall.Erwartet) << fall.Name;
    }
}

TEST_F(AnmeldeRegeln, Reiter)
{
    NeueDisziplin(12, QStringLiteral("GE"), true)->SetKategorie(5);
    // A started discipline loses its tab: slot 2 is missing from the first list below. GE is
    // missing there too, as it is entered through other disciplines.
    Turnier().Disziplin(2)->SetGestartet(true);
    Turnier().Disziplin(13)->SetNachtraeglich(true);
    // Turns the flags into a list of slot numbers, so that a failed comparison shows which tabs
    // differ.
    const auto belegung = [](const TSlots& r) {
        std::vector<int> v;
        for (int s = 0; s < AnzahlSlots; ++s)
            if (r[static_cast<std::size_t>(s)])
                v.push_back(s);
        return v;
    };
    EXPECT_EQ(belegung(BerechneReiter(Turnier(), -1, true, false)),
              (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15}));
    // Slot 13 is the one discipline marked as added later, so this view shows it alone.
    EXPECT_EQ(belegung(BerechneReiter(Turnier(), -1, false, true)), std::vector<int>{13}) << "added disciplines only";
    EXPECT_EQ(belegung(BerechneReiter(Turnier(), 5, false, false)), std::vector<int>{5});
    // Choosing GE shows the singles of slots 1 to 9 that lead into it. Slot 13 is singles as well
    // but does not belong to them.
    EXPECT_EQ(belegung(BerechneReiter(Turnier(), 12, false, false)), (std::vector<int>{1, 3, 5, 7, 9})) << "GE feeds";
}

// Follows one girl of category 4 through a reduced tournament: first the plain row of buttons,
// then the DY button split into two groups.
TEST_F(AnmeldeRegeln, KnoepfeEinesSlotsMitGruppenteilung)
{
    TSpieler* juniorin = Person(1, {false, 4});
    // Leaves OE, DE, JE and DY, which are exactly the disciplines she may enter. With more of them
    // her first buttons would hide the ones examined here.
    for (int s : {0, 2, 3, 4, 6, 8, 9, 13, 14, 15})
        Turnier().SetDisziplin(s, nullptr);
    // OE, DE, JE and DY: four buttons.
    const TKnopfReihe reihe = EinzelKnoepfe(Turnier(), *juniorin, {}, true);
    EXPECT_EQ(Tags(reihe), (std::vector<int>{1, 5, 7, 10, -1, -1}));
    EXPECT_EQ(reihe[0].Text, QStringLiteral("Anmelden OE"));
    EXPECT_EQ(GruppenBreite(AnzahlSichtbar(reihe)), 587);
    // Only the caption changes with pre-registration; the DY button stays in the fourth place.
    EXPECT_EQ(EinzelKnoepfe(Turnier(), *juniorin, {-1, false, true}, true)[3].Text, QStringLiteral("Voranmelden DY"));

    // The two-group draw-your-partner event among the first three entries.
    TDisziplin* dy = Turnier().Disziplin(10);
    dy->SetMonsterDYP(true);
    dy->SetOstrabelDYP(true);
    // Without DE and JE the DY button moves into second place, right after OE.
    Turnier().SetDisziplin(5, nullptr);
    Turnier().SetDisziplin(7, nullptr);
    struct TFall {
        int Grp1, Grp2;
        // A group button's tag is the group times 100 plus the slot: 110 is group 1 of slot 10 and
        // 210 is group 2.
        std::vector<int> Tags;
    };
    // She has category 4. With 1/4 only group 2 fits; with 0/4 the open group fits as well and
    // both buttons appear; with 1/2 neither does, although women's singles would take her. A group
    // is compared by category and not by gender.
    for (const TFall& f : std::vector<TFall>{{1, 4, {1, 210, -1, -1, -1, -1}},
                                             {0, 4, {1, 110, 210, -1, -1, -1}},
                                             {1, 2, {1, -1, -1, -1, -1, -1}}}) {
        dy->SetKategorieDYPGrp_1(f.Grp1);
        dy->SetKategorieDYPGrp_2(f.Grp2);
        EXPECT_EQ(Tags(EinzelKnoepfe(Turnier(), *juniorin, {}, true)), f.Tags) << f.Grp1 << "/" << f.Grp2;
    }
    EXPECT_EQ(EinzelKnoepfe(Turnier(), *juniorin, {}, true)[0].Text, QStringLiteral("Anmelden OE"));
    dy->SetKategorieDYPGrp_1(0);
    dy->SetKategorieDYPGrp_2(4);
    EXPECT_EQ(EinzelKnoepfe(Turnier(), *juniorin, {}, true)[2].Text, QStringLiteral("Anmelden DY Grp 2"));
    // The last argument is false for the second player slot, which gets one undivided DY button
    // with the plain tag 10.
    EXPECT_EQ(Tags(EinzelKnoepfe(Turnier(), *juniorin, {}, false)), (std::vector<int>{1, 10, -1, -1, -1, -1}))
        << "slot 2 never splits";
    // Once she is in DY, it is not offered again.
    juniorin->SetDisziplinen(10, true);
    EXPECT_EQ(Tags(EinzelKnoepfe(Turnier(), *juniorin, {}, true)), (std::vector<int>{1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(SlotAusTag(210), 10);
    EXPECT_EQ(GruppeAusTag(210), 2);
    // A tag below 100 names no group, which is reported as -1.
    EXPECT_EQ(GruppeAusTag(10), -1);
}

// Normally a pair button needs both players. In pre-registration one player is enough, whichever
// of the two slots he is in.
TEST_F(AnmeldeRegeln, PaarKnoepfeUndVoranmeldungOhnePartner)
{
    TSpieler* mann = Person(1, {true, 1});
    TSpieler* frau = Person(2, {false, 2});
    // Holds the open tabs, which PaarKnoepfe takes as a further condition.
    const TSlots alle = BerechneReiter(Turnier(), -1, true, false);
    EXPECT_EQ(Tags(PaarKnoepfe(Turnier(), mann, frau, {}, alle)), (std::vector<int>{0, 15, -1, -1, -1, -1}));
    EXPECT_EQ(AnzahlSichtbar(PaarKnoepfe(Turnier(), nullptr, frau, {}, alle)), 0) << "one player, registration";

    const TAnmeldeModus vor{-1, false, true};
    const TKnopfReihe ohne = PaarKnoepfe(Turnier(), nullptr, frau, vor, alle);
    // Alone she is offered OD and DD but not mixed.
    EXPECT_EQ(Tags(ohne), (std::vector<int>{0, 4, -1, -1, -1, -1}));
    EXPECT_EQ(ohne[1].Text, QStringLiteral("Voranmelden DD (ohne Partner)"));
    TSpieler* junior = Person(3, {true, 4});
    EXPECT_EQ(Tags(PaarKnoepfe(Turnier(), junior, nullptr, vor, alle)), (std::vector<int>{0, 2, 6, -1, -1, -1}));
    // Both steps are needed: the common preliminary makes her entry in DD count for OD too, so no
    // button is left.
    Turnier().SetGemeinsameVorrundeDoppel(true);
    frau->SetDisziplinen(4, true);
    EXPECT_EQ(AnzahlSichtbar(PaarKnoepfe(Turnier(), nullptr, frau, vor, alle)), 0) << "already in a doubles slot";
}

// The fee is the basic amount for adults or juniors, plus a surcharge for non-members, plus a
// discipline fee in an ITSF tournament. The hobby player pays 10 + 3 = 13, the former member in
// category 4 pays 5 + 2 = 7 and the ITSF member 10 + 7 = 17.
TEST_F(AnmeldeRegeln, Startgeld)
{
    Turnier().SetStartgeldMitglieder(10);
    Turnier().SetStartgeldJunioren(5);
    Turnier().SetAufschlagNichtMitglieder(3);
    Turnier().SetAufschlagNichtMitgliederJunioren(2);
    Turnier().SetStartgeldDisziplin(7);
    Turnier().SetStartgeldDisziplinJunioren(1);
    struct TFall {
        const char* Name;
        bool ITSF;
        // Of the values used here, status 1 counts as a member and 0, 3 and 5 do not. -1 stands
        // for no status; then a licence number makes the player count as a member, hence 17
        // without the surcharge.
        int Kategorie, Status;
        QString ITSFNummer;
        double Erwartet;
    };
    const std::vector<TFall> faelle = {
        {"Mitglied", false, 1, 1, {}, 10},
        {"Hobbyspieler", false, 1, 5, {}, 13},
        {"ausgetretener Junior", false, 4, 3, {}, 7},
        {"ITSF: Mitglied mit Status 1", true, 1, 1, {}, 17},
        {"ITSF: Nichtmitglied-Junior", true, 4, 0, {}, 5 + 2 + 1},
        {"ITSF: ohne Status, mit Nummer", true, 2, -1, QStringLiteral("123"), 17},
    };
    qint64 id = 1;
    for (const auto& f : faelle) {
        Turnier().SetITSFTurnier(f.ITSF);
        TSpieler* s = Person(id++, {true, f.Kategorie});
        s->SetMitgliedsstatus(f.Status);
        s->SetLizenznummer(f.ITSFNummer);
        EXPECT_DOUBLE_EQ(BerechneStartgeld(Turnier(), s, nullptr), f.Erwartet) << f.Name;
    }
    // Once entered anywhere the player's fee is no longer counted; the team's fee still is.
    Turnier().SetITSFTurnier(true);
    TSpieler* junior = Person(50, {true, 4});
    TSpieler* partner = Person(51, {true, 1});
    // The junior gets no status and is charged as a non-member, 5 + 2 + 1 = 8. The partner as a
    // member pays 10 + 7 = 17.
    partner->SetMitgliedsstatus(1);
    EXPECT_DOUBLE_EQ(BerechneStartgeld(Turnier(), junior, partner), 8 + 17);
    const TAnmeldeErgebnis e = Melde(0, junior, partner);
    ASSERT_TRUE(e.Team);
    // BerechneStartgeld answers what is still to be paid by these players, which is nothing after
    // the entry. TeamStartgeld answers what this team costs and stays at 25.
    EXPECT_DOUBLE_EQ(BerechneStartgeld(Turnier(), junior, partner), 0);
    EXPECT_DOUBLE_EQ(TeamStartgeld(Turnier(), *e.Team), 8 + 17);
}

// One registration must show in several places at once: in the discipline's team list and
// placements, at the player, in the common preliminary, in the lock for the remaining buttons and
// as one database action.
TEST_F(AnmeldeRegeln, AnmeldungMitGemeinsamerEinzelvorrunde)
{
    // Has to exist before the registration, which puts the team into it.
    TDisziplin* ge = NeueDisziplin(12, QStringLiteral("GE"), true);
    ge->SetKategorie(5);
    Turnier().SetGemeinsameVorrundeEinzel(true);
    TSpieler* juniorin = Person(1, {false, 4});
    const TAnmeldeErgebnis e = Melde(1, juniorin);
    ASSERT_TRUE(e.Team);
    EXPECT_EQ(e.Team->Teamnr(), 1);
    EXPECT_TRUE(e.Team->Einzel());
    EXPECT_EQ(e.Team->Spieler1(), juniorin);
    EXPECT_EQ(juniorin->GetTeam(1, false), e.Team);
    EXPECT_EQ(Turnier().Disziplin(1)->Teams(), std::vector<TTeam*>{e.Team});
    EXPECT_EQ(Turnier().Disziplin(1)->Platzierungen(), std::vector<TTeam*>{e.Team});
    EXPECT_EQ(ge->Teams(), std::vector<TTeam*>{e.Team});
    // The lock tells the dialog which singles buttons to switch off after this entry. Tag 110
    // stays active because a group button counts as DY.
    EXPECT_EQ(e.Sperre, TKnopfSperre::EinzelUnter13AusserDY);
    // DE and JE go off, DY and the further disciplines stay.
    for (auto [tag, aktiv] : std::vector<std::pair<int, bool>>{{5, false}, {7, false}, {10, true}, {13, true}, {110, true}})
        EXPECT_EQ(KnopfBleibtAktiv(e.Sperre, false, tag), aktiv) << tag;
    EXPECT_EQ(Einzel(*juniorin), (std::vector<int>{10, 13}));
    // One action although the team stands in two disciplines: the routing into GE reports nothing
    // of its own.
    EXPECT_EQ(Datenbankfolge(), std::vector<int>{AKTION_TEAM_ANMELDEN});

    // A doubles discipline with a common doubles preliminary switches the pair buttons below 11.
    NeueDisziplin(11, QStringLiteral("GD"), false)->SetKategorie(5);
    Turnier().SetGemeinsameVorrundeDoppel(true);
    const TAnmeldeErgebnis paar = Melde(0, Person(2, {true, 1}), Person(3, {true, 1}));
    EXPECT_EQ(paar.Sperre, TKnopfSperre::PaarUnter11);
    EXPECT_EQ(Turnier().Disziplin(11)->Teams().size(), 1u);
    // The middle argument says whether the button is one for pairs. Tag 2 goes off, 15 lies above
    // the common preliminary and stays, and the singles buttons are not touched by a doubles
    // entry.
    EXPECT_FALSE(KnopfBleibtAktiv(paar.Sperre, true, 2));
    EXPECT_TRUE(KnopfBleibtAktiv(paar.Sperre, true, 15));
    EXPECT_TRUE(KnopfBleibtAktiv(paar.Sperre, false, 1));
}

TEST_F(AnmeldeRegeln, TeamnummerUndFreilosUndPaarOhneSpieler1)
{
    TDisziplin* od = Turnier().Disziplin(0);
    Melde(0, Person(1, {true, 1}), Person(2, {true, 1}));
    EXPECT_EQ(NeueTeamnummer(*od), 2);
    auto freilos = std::make_unique<TTeam>(-1, 0);
    // Taken before the move, because the unique pointer is empty afterwards and the list below
    // needs the same object.
    TTeam* bye = freilos.get();
    od->SetTeamFreilos(std::move(freilos));
    od->AddFremdesTeam(bye);
    EXPECT_EQ(NeueTeamnummer(*od), 2) << "the bye team in the list takes no number";
    // A pair button with slot 1 empty: slot 2's player is the team's first and only player.
    TSpieler* allein = Person(3, {false, 2});
    // Two things in one call: the lone player moves up from the second place to the first, and the
    // team gets number 2 although the list already holds two entries, one of them the bye.
    const TAnmeldeErgebnis e = Melde(0, nullptr, allein, {-1, false, true});
    ASSERT_TRUE(e.Team);
    EXPECT_EQ(e.Team->Spieler1(), allein);
    EXPECT_EQ(e.Team->Spieler2(), nullptr);
    EXPECT_EQ(e.Team->Teamnr(), 2);
    EXPECT_TRUE(e.Team->Vorangemeldet());
    // A single entry of slot 2.
    TSpieler* zwei = Person(4, {true, 1});
    // For a singles entry the player slot decides who is entered. With slot 2 it is zwei, and the
    // player in the first slot is left out.
    EXPECT_EQ(Melde(3, Person(5, {true, 1}), zwei, {}, 2).Team->Spieler1(), zwei);
}

TEST_F(AnmeldeRegeln, VoranmeldungWartelisteMitGrenze)
{
    TDisziplin* oe = Turnier().Disziplin(1);
    oe->SetMaxTeilnehmer(8);
    const TAnmeldeModus vor{-1, false, true};
    TAnmeldeErgebnis letzte;
    // The result is overwritten on each pass, so the ninth one remains. With a limit of 8 it is
    // the first on the waiting list, while 8 teams count as having a place.
    for (int i = 0; i < 9; ++i)
        letzte = Melde(1, Person(10 + i, {true, 1}), nullptr, vor);
    EXPECT_EQ(letzte.Team->VoranmeldungNr(), 9);
    EXPECT_TRUE(letzte.Warteliste);
    EXPECT_EQ(letzte.WartelisteAnzahl, 1);
    EXPECT_TRUE(AufWarteliste(Turnier(), *letzte.Team));
    EXPECT_EQ(oe->GetTeamanzahlOhneWarteliste(), 8);
    EXPECT_FALSE(AufWarteliste(Turnier(), *oe->Teams().front()));
}

// Numbers are given by registration time across both disciplines, not by the order in the lists.
// With 20 teams and a limit of 16 the four latest have to wait.
TEST_F(AnmeldeRegeln, NummerierungBeimOeffnenNachAnmeldezeit)
{
    // A common doubles preliminary limited to 16 with 20 doubles teams of OD and HD.
    Turnier().SetGemeinsameVorrundeDoppel(true);
    Turnier().SetMaxTeilnehmerDoppel(16);
    const QDateTime basis(QDate(2026, 5, 1), QTime(9, 0));
    std::map<int, TTeam*> nachMinute;
    for (int i = 0; i < 20; ++i) {
        // 7 and 20 have no common factor, so i from 0 to 19 hits each minute once: 0, 7, 14, 1, 8
        // and so on. With repeated minutes the expected order would not be unique and the map
        // would lose teams.
        const int minute = (i * 7) % 20; // registration times out of list order
        // Even i goes to OD and odd i to HD, so the numbering has to merge two lists. The ids 100
        // + 2i and 101 + 2i never meet, so no player appears twice.
        const TAnmeldeErgebnis e = Melde(i % 2 == 0 ? 0 : 2, Person(100 + 2 * i, {true, 1}),
                                         Person(101 + 2 * i, {true, 1}), {}, 1, basis.addSecs(60 * minute));
        nachMinute[minute] = e.Team;
    }
    const TWartelistenReiter reiter = NummeriereVoranmeldungen(Turnier());
    EXPECT_TRUE(reiter.Doppel);
    EXPECT_TRUE(reiter.Einzel) << "each singles discipline forms its own pool";
    // The map runs through the minutes in ascending order, so the numbers must be 1 to 20 in
    // exactly that order.
    int erwartet = 0;
    for (const auto& [minute, team] : nachMinute)
        EXPECT_EQ(team->VoranmeldungNr(), ++erwartet) << minute;
    // The shared pool is counted under slot 11, although this test creates no discipline there.
    EXPECT_EQ(Turnier().GetAnzahlVoranmeldungen(11), 20);
    int warteliste = 0;
    for (const auto& [minute, team] : nachMinute)
        warteliste += AufWarteliste(Turnier(), *team) ? 1 : 0;
    EXPECT_EQ(warteliste, 4);
    // The sum is compared because the limit applies to both disciplines together and not to either
    // one.
    EXPECT_EQ(Turnier().Disziplin(0)->GetTeamanzahlOhneWarteliste() + Turnier().Disziplin(2)->GetTeamanzahlOhneWarteliste(), 16);
}

TEST_F(AnmeldeRegeln, NachmeldungGibtDasTeamZurueck)
{
    TDisziplin* oe = Turnier().Disziplin(1);
    oe->SetGestartet(true);
    TSpieler* s = Person(1, {true, 1});
    // For a started discipline the team comes back in Nachgemeldet, which owns it, and Team stays
    // null.
    TAnmeldeErgebnis e = Melde(1, s, nullptr, {1, true, false});
    ASSERT_TRUE(e.Nachgemeldet);
    EXPECT_EQ(e.Team, nullptr);
    EXPECT_TRUE(oe->Teams().empty()) << "the caller inserts it";
    // The player already knows the team and the database action has gone out, even though the
    // discipline's list is still empty.
    EXPECT_EQ(s->GetTeam(1, false), e.Nachgemeldet.get());
    EXPECT_EQ(Datenbankfolge(), std::vector<int>{AKTION_TEAM_ANMELDEN});
}

TEST_F(AnmeldeRegeln, MultitableLeitetInDieVorrundeDesTischtyps)
{
    Turnier().SetMultiTableTurnier(true);
    // Two preliminaries for different table types, so the test can see that the team reaches the
    // matching one and leaves the other empty.
    for (auto [slot, typ] : std::vector<std::pair<int, int>>{{16, 1}, {17, 2}}) {
        TDisziplin* v = NeueDisziplin(slot, QStringLiteral("V%1").arg(typ), true);
        v->SetKategorie(5);
        v->SetTischtyp(typ);
    }
    // Filled by hand, as Melde has no parameter for the table type.
    TAnmeldeAuftrag auftrag;
    auftrag.Tag = 1;
    auftrag.SpielerSlot = 1;
    auftrag.Spieler1 = Person(1, {true, 1});
    auftrag.Tischtyp = 2;
    const TAnmeldeErgebnis e = TeamAnmelden(Turnier(), auftrag);
    EXPECT_EQ(e.Team->Tischtyp(), 2);
    EXPECT_TRUE(Turnier().Disziplin(16)->Teams().empty());
    EXPECT_EQ(Turnier().Disziplin(17)->Teams(), std::vector<TTeam*>{e.Team});
    // Stricter than the lock of a common singles preliminary: here slot 13 goes off too, and DY
    // alone stays.
    EXPECT_EQ(e.Sperre, TKnopfSperre::EinzelAusserDY);
    EXPECT_FALSE(KnopfBleibtAktiv(e.Sperre, false, 13));
    EXPECT_TRUE(KnopfBleibtAktiv(e.Sperre, false, 10));
}

TEST(AnmeldeRegelnSpieler, NeuerSpielerVorgaben)
{
    // A fixed date, because the birth year is counted back from it: 2026 - 25 = 2001 for adults,
    // 2026 - 17 = 2009 for juniors and 2026 - 51 = 1975 for seniors.
    const QDateTime jetzt(QDate(2026, 3, 4), QTime(12, 0));
    struct TFall {
        bool Damen, Junioren, Senioren;
        int Kategorie, Geburtsjahr;
        bool Mann;
    };
    // Age goes before gender in the category: the woman marked as senior gets 3 and not 2, but
    // keeps her gender.
    for (const TFall& f : std::vector<TFall>{{false, false, false, 1, 2001, true},
                                             {true, false, false, 2, 2001, false},
                                             {false, true, false, 4, 2009, true},
                                             {true, false, true, 3, 1975, false}}) {
        const auto s = NeuerSpielerVorgabe({QStringLiteral(" Eva "), QStringLiteral(" Muster "), f.Damen, f.Junioren, f.Senioren},
                                           QStringLiteral("ne-0003"), jetzt);
        EXPECT_EQ(s->Kategorie(), f.Kategorie);
        EXPECT_EQ(s->Geburtsjahr(), f.Geburtsjahr);
        // Only the year is assumed, so the date is set to the first of January.
        EXPECT_EQ(s->Geburtsdatum(), QDate(f.Geburtsjahr, 1, 1));
        EXPECT_EQ(s->Geschlecht(), f.Mann);
    }
    const auto s = NeuerSpielerVorgabe({QStringLiteral(" Eva "), QStringLiteral(" Muster ")}, QStringLiteral("ne-0003"), jetzt);
    // The names were given with blanks around them and must arrive trimmed.
    EXPECT_EQ(s->Vorname(), QStringLiteral("Eva"));
    EXPECT_EQ(s->Nachname(), QStringLiteral("Muster"));
    EXPECT_EQ(s->Spielernummer(), QStringLiteral("ne-0003"));
    EXPECT_EQ(s->NationKurz(), QStringLiteral("GER"));
    EXPECT_EQ(s->Nationalitaet(), QStringLiteral("Deutschland"));
    EXPECT_EQ(s->Mitgliedsstatus(), 5);
    EXPECT_TRUE(s->Temporaer());
    EXPECT_FALSE(s->Online());
    EXPECT_EQ(s->ErstellDatum(), jetzt);

    // The editor's category by age: 18 juniors, 19 men or women, 51 seniors.
    for (auto [alter, mann, kat] : std::vector<std::tuple<int, bool, int>>{
             {18, true, 4}, {19, true, 1}, {19, false, 2}, {50, false, 2}, {51, true, 3}})
        EXPECT_EQ(KategorieNachAlter(alter, mann), kat) << alter;
    EXPECT_EQ(KategorieText(3), QStringLiteral("Senioren"));
}

TEST(AnmeldeRegelnSpieler, FilterUndSortierung)
{
    // Owns the players. The table and the sorted list hold plain pointers, which stay valid when
    // the vector grows because the objects themselves do not move.
    std::vector<std::unique_ptr<TSpieler>> besitz;
    const auto neu = [&besitz](const char* nr, const char* name, const char* vorname, bool mann, int kat, const char* liz) {
        besitz.push_back(std::make_unique<TSpieler>());
        TSpieler* s = besitz.back().get();
        s->SetSpielernummer(QString::fromLatin1(nr));
        // Read as UTF-8 because of the umlaut in one surname; the other texts are plain ASCII.
        s->SetNachname(QString::fromUtf8(name));
        s->SetVorname(QString::fromLatin1(vorname));
        s->SetGeschlecht(mann);
        s->SetKategorie(kat);
        s->SetLizenz(QString::fromLatin1(liz));
        return s;
    };
    TSpieler* meier = neu("11", "Meier", "Anna", false, 2, "c");
    TSpieler* mueller = neu("12", "müller", "Bert", true, 4, "A");
    TSpieler* maier = neu("21", "Maier", "Carl", true, 3, "");
    struct TFall {
        const char* Name;
        TSpielerFilter Filter;
        std::vector<TSpieler*> Erwartet;
    };
    // 0 leaves gender or age open; 1 asks for men, 2 for women, and the age takes the category
    // number, 4 or 3. The licence boxes keep their defaults, which let everyone through.
    const auto F = [](const QString& aNummer, const QString& aName = {}, int aGeschlecht = 0, int aAlter = 0) {
        TSpielerFilter f;
        f.Nummer = aNummer;
        f.Name = aName;
        f.Geschlecht = aGeschlecht;
        f.Alter = aAlter;
        return f;
    };
    TSpielerFilter ohneLizenz;
    ohneLizenz.OhneLizenz = false;
    TSpielerFilter ohneC;
    ohneC.LizenzC = false;
    const std::vector<TFall> faelle = {
        {"alles", {}, {meier, mueller, maier}},
        {"Name klein", F({}, QStringLiteral("me")), {meier}},
        {"Name Umlaut", F({}, QStringLiteral("MÜ")), {mueller}},
        {"Nummer", F(QStringLiteral("1")), {meier, mueller}},
        {"Herren", F({}, {}, 1), {mueller, maier}},
        {"Damen", F({}, {}, 2), {meier}},
        {"Junioren", F({}, {}, 0, 4), {mueller}},
        {"Senioren", F({}, {}, 0, 3), {maier}},
        {"ohne Lizenz aus", ohneLizenz, {meier, mueller}},
        {"C aus", ohneC, {mueller, maier}},
    };
    // Name and number are compared from the start: "1" finds 11 and 12 but not 21. Case does not
    // matter for names, so "MÜ" finds "müller", nor for licences, so switching off C drops the
    // player with "c".
    for (const auto& f : faelle) {
        std::vector<TSpieler*> gefunden;
        for (const auto& s : besitz)
            if (SpielerPasst(*s, f.Filter))
                gefunden.push_back(s.get());
        EXPECT_EQ(gefunden, f.Erwartet) << f.Name;
    }
    EXPECT_EQ(LizenzText(*meier, {}), QStringLiteral("C"));
    EXPECT_EQ(LizenzText(*maier, {}), QStringLiteral("keine"));
    // With the box for players without a licence switched off, the text is empty instead of
    // "keine".
    EXPECT_EQ(LizenzText(*maier, ohneLizenz), QString());
    // Teams ignore the licence boxes.
    TTeam team(-1, 0);
    team.SetSpieler1(maier);
    EXPECT_TRUE(SpielerPasstZuSuche(team, ohneLizenz));
    EXPECT_FALSE(SpielerPasstZuSuche(team, F({}, QStringLiteral("X"))));

    std::vector<TSpieler*> liste = {meier, mueller, maier};
    SortiereSpieler(liste, 1, false);
    // Ordinal comparison puts lower case after upper case, so "müller" leads in descending order,
    // before "Meier" and "Maier".
    EXPECT_EQ(liste, (std::vector<TSpieler*>{mueller, meier, maier})) << "surname descending, ordinal";
    SortiereSpieler(liste, 6, true);
    // Ascending by licence: the empty one comes first, then "A", then "c".
    EXPECT_EQ(liste, (std::vector<TSpieler*>{maier, mueller, meier}));
    SortiereSpieler(liste, 0, true);
    EXPECT_EQ(liste, (std::vector<TSpieler*>{meier, mueller, maier}));
}

TEST_F(AnmeldeRegeln, LokalAngelegterSpielerKommtAusDemHub)
{
    // The hub's own object, with his team, is chosen; a second object of him is never made.
    TSpieler* hub = Person(5, {true, 1});
    hub->SetSpielernummer(QStringLiteral("ne-0005"));
    // Passes the old number "5" after the new one is set, so that the hub can find the player
    // under "ne-0005". The lookup through the copy depends on it.
    FDaten->SpielernummerGeaendert(hub, QStringLiteral("5"));
    Melde(1, hub);
    TSpieler kopie;
    kopie.SetID(5);
    kopie.SetSpielernummer(QStringLiteral("ne-0005"));
    // The copy agrees in id and number but knows nothing of the entry in OE. Using it would offer
    // him OE a second time.
    EXPECT_EQ(SpielerFuerAuswahl(*FDaten, &kopie), hub);
    EXPECT_EQ(SpielerFuerAuswahl(*FDaten, hub), hub);
    EXPECT_FALSE(Einzel(*SpielerFuerAuswahl(*FDaten, &kopie)) == Einzel(kopie)) << "his entries count";
    TSpieler federation;
    federation.SetSpielernummer(QStringLiteral("12345"));
    // The hub does not know this number, so the player passed in is returned himself.
    EXPECT_EQ(SpielerFuerAuswahl(*FDaten, &federation), &federation);
}

// Tests the step after the hub: a player it does not have is looked up in the register. The fake
// counts its queries, which shows when the register is asked.
class RegisterAuswahl : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        // A local register without central database that knows one player created here.
        fAnbindung.MitZentrale = false;
        fAnbindung.Lokal.Bekannt[77] = QStringLiteral("ne-0007");
        // Set before the hub is created, so the hub works with the fake from the start. The fake
        // is a member and lives as long as the test.
        SetDatenbankAnbindung(&fAnbindung);
        fDaten = TDaten::Create();
    }
    registerfake::TAnbindungFake fAnbindung;
    TDaten* fDaten = nullptr;
};

TEST_F(RegisterAuswahl, NurEinFehlenderSpielerKommtAusDemRegisterUndEinmal)
{
    TSpieler zeile;
    zeile.SetID(77);
    zeile.SetSpielernummer(QStringLiteral("ne-0007"));
    TSpieler* erst = SpielerFuerAuswahl(*fDaten, &zeile);
    // The row's object must not be the one chosen; the register's player becomes an object of the
    // hub.
    ASSERT_NE(erst, &zeile);
    EXPECT_EQ(fDaten->GetSpielerBySpielerNr(QStringLiteral("ne-0007")), erst);
    EXPECT_EQ(SpielerFuerAuswahl(*fDaten, &zeile), erst);
    // The second call found him in the hub, so the count stays at 1 and the list holds one player.
    EXPECT_EQ(fAnbindung.Lokal.Abfragen, 1);
    EXPECT_EQ(fDaten->SpielerListe().size(), 1u);
    // Nobody knows him: the row's own player stays the choice.
    TSpieler fremd;
    fremd.SetID(78);
    fremd.SetSpielernummer(QStringLiteral("ne-0008"));
    // The fake knows only id 77, so the search for 78 ends without a result and nothing replaces
    // the row.
    EXPECT_EQ(SpielerFuerAuswahl(*fDaten, &fremd), &fremd);
}

// The return value says whether the switch was allowed, not its new position: both calls on the
// data owner return true, once for off and once for on.
TEST_F(AnmeldeRegeln, DatenbankSchalterNurBeimDatenbesitzer)
{
    FDaten->SetDatenbankAktiv(true);
    ASSERT_TRUE(FDaten->MultiuserServer());
    EXPECT_TRUE(DatenbankAktivUmschalten(*FDaten));
    EXPECT_FALSE(FDaten->DatenbankAktiv());
    EXPECT_TRUE(DatenbankAktivUmschalten(*FDaten));
    EXPECT_TRUE(FDaten->DatenbankAktiv());
    FDaten->Einstellungen().SetMultiuser(true);
    // Multi-user mode without the server role makes this instance a client. The call then returns
    // false and the switch keeps its last position, on.
    FDaten->Einstellungen().SetMultiuserServer(false);
    EXPECT_FALSE(DatenbankAktivUmschalten(*FDaten)) << "a client keeps the switch";
    EXPECT_TRUE(FDaten->DatenbankAktiv());
}

} // namespace
