// Changes to registrations as tables: removal with renumbering and the pools' gaps, the
// pre-registration file's teams and their take-over, the exchange of a team player, the
// team-competition entry, the team grids' columns and flags, and the registration-list import.

#include <QDateTime>

#include <pugixml.hpp>

#include "engines/anmeldeaenderungen.h"
#include "engines/busfixture.h"
#include "model/meldungsdatei.h"
#include "model/xmlfunktionen.h"

using namespace anmeldung;

namespace {

// Runs the registration functions against an in-memory tournament and compares teams, players,
// pool counters and recorded database actions with expected values. SetUp fills slots 0 to 9 and
// the DY slot; tests create players with Person and mostly enter them through Melde, which calls
// the real TeamAnmelden, so the state to be changed arises as in a registration. Removal,
// exchange, take-over and import then work on that state, and Nummern and Anzahl read the outcome
// back. Tests about a common preliminary create its discipline and set its flag before
// registering, because teams are routed into it at registration.
class AnmeldeAenderungen : public TurnierMitBusTest
{
protected:
    void SetUp() override
    {
        TurnierMitBusTest::SetUp();
        // -1 means no limit, here for the pools shared by several disciplines and below for the
        // single discipline. Tests about waiting lists set their own limit later, before they
        // register anyone.
        Turnier().SetMaxTeilnehmerEinzel(-1);
        Turnier().SetMaxTeilnehmerDoppel(-1);
        // The position in the array is the slot, so the order matters: even slots are doubles and
        // odd ones singles. The number beside the name is the category handed to SetKategorie.
        const std::array<std::pair<const char*, int>, 10> belegung = {{{"OD", 0}, {"OE", 0}, {"HD", 1}, {"HE", 1}, {"DD", 2},
                                                                     {"DE", 2}, {"JD", 4}, {"JE", 4}, {"SD", 3}, {"SE", 3}}};
        for (int s = 0; s < 10; ++s) {
            // Slot 3, for example, gets the name HE and category 1, and since 3 % 2 == 1 it is
            // created as singles; slot 2 gives 0 and becomes a doubles discipline.
            TDisziplin* d = NeueDisziplin(s, QString::fromLatin1(belegung[static_cast<std::size_t>(s)].first), s % 2 == 1);
            d->SetKategorie(belegung[static_cast<std::size_t>(s)].second);
            d->SetMaxTeilnehmer(-1);
        }
        TDisziplin* dy = NeueDisziplin(SlotDY, QStringLiteral("DY"), false);
        dy->SetDYP(true);
        dy->SetKategorie(6);
        dy->SetMaxTeilnehmer(-1);
        // Slots above SlotDY stay switched off. The test of the pre-registration file relies on
        // that: its team for slot 13 has no tab and must be left out.
        fReiter.fill(false);
        for (int s = 0; s <= SlotDY; ++s)
            fReiter[static_cast<std::size_t>(s)] = true;
    }

    // The player number is "07-" plus the id, and this is what the import lists look for. An
    // import test therefore has to create its people first, and a number such as 07-99 without a
    // Person stands for an unknown player.
    TSpieler* Person(qint64 aID, bool aMann = true)
    {
        TSpieler* s = NeuerSpieler(aID, QStringLiteral("07-%1").arg(aID));
        s->SetGeschlecht(aMann);
        s->SetKategorie(aMann ? 1 : 2);
        s->SetNachname(QStringLiteral("N%1").arg(aID));
        s->SetVorname(QStringLiteral("V%1").arg(aID));
        return s;
    }

    // Returns the registered team as a plain pointer. aMinute becomes the minute of the
    // registration time and has to stay between 0 and 59, or QTime would be invalid; a higher
    // minute means a later registration.
    TTeam* Melde(int aSlot, TSpieler* a, TSpieler* b = nullptr, bool aVoranmeldung = false, int aMinute = 0)
    {
        TAnmeldeAuftrag auftrag;
        auftrag.Tag = aSlot;
        // With player slot 1 a singles discipline enters Spieler1; Spieler2 matters for the
        // doubles disciplines.
        auftrag.SpielerSlot = 1;
        auftrag.Spieler1 = a;
        auftrag.Spieler2 = b;
        auftrag.Modus.Voranmeldung = aVoranmeldung;
        return TeamAnmelden(Turnier(), auftrag, QDateTime(QDate(2026, 5, 1), QTime(10, aMinute))).Team;
    }

    // The member pointer chooses which number is read: the team number by default, the
    // pre-registration number with &TTeam::VoranmeldungNr. The result keeps the order of the team
    // list, so a comparison checks the order as well as the numbers.
    std::vector<int> Nummern(int aSlot, int (TTeam::*aFeld)() const = &TTeam::Teamnr)
    {
        std::vector<int> n;
        for (const TTeam* t : Turnier().Disziplin(aSlot)->Teams())
            n.push_back((t->*aFeld)());
        return n;
    }

    // Counts over the whole recorded sequence, so expected values are running totals of a test:
    // the exchange test expects 1 after its first successful exchange and 2 after the next one
    // that reaches the database.
    int Anzahl(int aAktion) const
    {
        const std::vector<int> folge = Datenbankfolge();
        return static_cast<int>(std::count(folge.begin(), folge.end(), aAktion));
    }

    TSlots fReiter{};
};

// ---- Removal -----------------------------------------------------------------------------------

struct TEntfernFall {
    const char* Name;
    int Anzahl;
    // Index into the team list, counted from 0, whereas the expected team numbers below start at
    // 1: index 2 is team number 3.
    int Entfernt;
    std::vector<int> Teamnummern;
};

// Each row fills OE, removes one team and expects numbers without a gap. In the first row the
// teams 1, 2, 4 and 5 remain, and the last two move down to 3 and 4.
TEST_F(AnmeldeAenderungen, EntfernenNummeriertDieSpaeterenTeamsNach)
{
    const std::vector<TEntfernFall> faelle = {
        {"Team 3 von 5", 5, 2, {1, 2, 3, 4}},
        {"erstes Team", 3, 0, {1, 2}},
        {"letztes Team", 3, 2, {1, 2}},
        {"einziges Team", 1, 0, {}},
    };
    // Runs on over the rows, so that no player of an earlier row is registered again.
    qint64 id = 1;
    for (const auto& fall : faelle) {
        TDisziplin* oe = Turnier().Disziplin(1);
        // Clears what the previous row left. The front is read anew on each pass because the
        // removal shortens the list; the loop ends only if TeamEntfernen really takes the team
        // out. These removals also count in the total at the end.
        while (!oe->Teams().empty())
            (void)TeamEntfernen(Turnier(), oe->Teams().front(), false, fReiter);
        for (int i = 0; i < fall.Anzahl; ++i)
            Melde(1, Person(id++));
        TTeam* weg = oe->Teams()[static_cast<std::size_t>(fall.Entfernt)];
        // Fetched before the removal, so the checks on the player do not depend on what the
        // removed team still refers to.
        TSpieler* spieler = weg->Spieler1();
        // The result holds the removed team, which is why its pointer can still be compared with
        // weg afterwards.
        const TEntfernErgebnis ergebnis = TeamEntfernen(Turnier(), weg, false, fReiter);
        EXPECT_TRUE(ergebnis.Entfernt) << fall.Name;
        EXPECT_EQ(ergebnis.Team.get(), weg) << fall.Name;
        EXPECT_EQ(Nummern(1), fall.Teamnummern) << fall.Name;
        // The player carries the registration twice, as a flag for the slot and as a pointer to
        // the team. Both have to go, or he would still count as entered in OE.
        EXPECT_FALSE(spieler->Disziplinen(1)) << fall.Name;
        EXPECT_EQ(spieler->GetTeam(1, false), nullptr) << fall.Name;
    }
    // Every team registered was removed once, each with its action.
    EXPECT_EQ(Anzahl(AKTION_TEAM_ENTFERNEN), 5 + 3 + 3 + 1);
}

// Three players with different ties: nurHier is entered in HE alone, partner in HD alone,
// auchAnders in OE and HD. Removing a team must take it out of the common preliminary too, and
// report only those players who have no discipline left.
TEST_F(AnmeldeAenderungen, EntfernenVerlaesstVorrundenUndTeilnehmerliste)
{
    Turnier().SetGemeinsameVorrundeEinzel(true);
    Turnier().SetGemeinsameVorrundeDoppel(true);
    TDisziplin* ge = NeueDisziplin(SlotGE, QStringLiteral("GE"), true);
    TDisziplin* gd = NeueDisziplin(SlotGD, QStringLiteral("GD"), false);
    TSpieler* nurHier = Person(1);
    TSpieler* auchAnders = Person(2);
    TSpieler* partner = Person(3);
    for (TSpieler* s : {nurHier, auchAnders, partner})
        NimmInTeilnehmerlisteAuf(Turnier(), s);
    TTeam* einzel = Melde(3, nurHier);
    Melde(1, auchAnders);
    TTeam* doppel = Melde(2, auchAnders, partner);
    // Slots 3 and 1 feed GE, slot 2 feeds GD. Without this check the later expectations could pass
    // although no team had ever reached a preliminary.
    ASSERT_EQ(ge->Teams().size(), 2u);
    ASSERT_EQ(gd->Teams().size(), 1u);

    std::vector<TSpieler*> gemeldet;
    // With a callback the player without a discipline is handed to the caller, and here the
    // callback takes him off the participants' list.
    const TEntfernErgebnis e1 = TeamEntfernen(Turnier(), einzel, false, fReiter, [&](TSpieler* s) {
        gemeldet.push_back(s);
        EntferneAusTeilnehmerliste(Turnier(), s);
    });
    EXPECT_EQ(ge->Teams().size(), 1u);
    EXPECT_EQ(e1.OhneDisziplin, std::vector<TSpieler*>{nurHier});
    EXPECT_EQ(gemeldet, std::vector<TSpieler*>{nurHier});

    // No callback this time, yet partner is gone from the participants' list below. auchAnders is
    // not reported because his entry in OE still stands, and he stays on the list.
    const TEntfernErgebnis e2 = TeamEntfernen(Turnier(), doppel, false, fReiter);
    EXPECT_TRUE(gd->Teams().empty());
    EXPECT_EQ(e2.OhneDisziplin, std::vector<TSpieler*>{partner});
    std::vector<TSpieler*> teilnehmer;
    for (const TTeilnehmer& t : Turnier().Teilnehmer())
        teilnehmer.push_back(t.Spieler);
    EXPECT_EQ(teilnehmer, std::vector<TSpieler*>{auchAnders});

    // A team no longer in its list changes nothing.
    const TEntfernErgebnis nochmal = TeamEntfernen(Turnier(), Turnier().Disziplin(1)->Teams().front(), false, fReiter);
    // This is auchAnders' team in OE, which was still in its list, so the removal succeeds.
    EXPECT_TRUE(nochmal.Entfernt);
    // Names slot 1 as its discipline but was never put into that list. Membership in the list
    // decides, not the discipline id of the team.
    TTeam fremd(-1, 1);
    EXPECT_FALSE(TeamEntfernen(Turnier(), &fremd, false, fReiter).Entfernt);
}

// In a multi-table tournament the table type decides which preliminary gets the team: the OE entry
// with type 2 goes to slot 13, whose type is also 2. The removal has to find the same preliminary
// again.
TEST_F(AnmeldeAenderungen, EntfernenImMultitableTurnierVerlaesstDieTischtypVorrunde)
{
    Turnier().SetMultiTableTurnier(true);
    TDisziplin* vorrunde = NeueDisziplin(13, QStringLiteral("V1"), true);
    vorrunde->SetKategorie(5);
    vorrunde->SetTischtyp(2);
    // Filled by hand because Melde has no parameter for the table type.
    TAnmeldeAuftrag auftrag;
    auftrag.Tag = 1;
    auftrag.SpielerSlot = 1;
    auftrag.Spieler1 = Person(1);
    auftrag.Tischtyp = 2;
    TTeam* team = TeamAnmelden(Turnier(), auftrag).Team;
    ASSERT_EQ(vorrunde->Teams().size(), 1u);
    (void)TeamEntfernen(Turnier(), team, false, fReiter);
    EXPECT_TRUE(vorrunde->Teams().empty());
    // The placements hold the team as well. An entry left there would still name a team that has
    // been removed.
    EXPECT_TRUE(vorrunde->Platzierungen().empty());
}

// One removal from a pre-registration pool. Grenze -1 means no limit, EntfernteNummer counts from
// 1, Poolanzahl is the pool's counter after the removal, and OhneWarteliste is the number of teams
// that then lie within the limit.
struct TWartelistenFall {
    const char* Name;
    int Grenze;
    int Anzahl;
    int EntfernteNummer;
    std::vector<int> Voranmeldungsnummern;
    int Poolanzahl;
    int OhneWarteliste;
};

// With a limit of 8 and ten teams, numbers 9 and 10 wait. Removing number 5 moves 6 to 10 down to
// 5 to 9, so the former ninth becomes 8 and leaves the waiting list; 9 teams stay in the pool, 8
// of them within the limit.
TEST_F(AnmeldeAenderungen, EntfernenSchliesstDieLueckeDerVoranmeldungsnummern)
{
    const std::vector<TWartelistenFall> faelle = {
        {"Nummer 5 von 10, Grenze 8", 8, 10, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, 8},
        {"die höchste Nummer", 8, 10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, 8},
        {"ohne Grenze", -1, 3, 1, {1, 2}, 2, 2},
    };
    qint64 id = 1;
    for (const auto& fall : faelle) {
        TDisziplin* oe = Turnier().Disziplin(1);
        while (!oe->Teams().empty())
            (void)TeamEntfernen(Turnier(), oe->Teams().front(), true, fReiter);
        // The counter starts at 0 again, so the numbers of this row begin at 1 whatever the
        // previous row left behind.
        Turnier().SetAnzahlVoranmeldungen(1, 0);
        oe->SetMaxTeilnehmer(fall.Grenze);
        for (int i = 0; i < fall.Anzahl; ++i)
            Melde(1, Person(id++), nullptr, true, i);
        ASSERT_EQ(Turnier().GetAnzahlVoranmeldungen(1), fall.Anzahl) << fall.Name;
        TTeam* weg = oe->Teams()[static_cast<std::size_t>(fall.EntfernteNummer - 1)];
        // Kept as a pointer because its index changes with the removal. Rows with fewer than nine
        // teams have no such team and skip the check.
        const TTeam* neunter = fall.Anzahl >= 9 ? oe->Teams()[8] : nullptr;
        (void)TeamEntfernen(Turnier(), weg, true, fReiter);
        EXPECT_EQ(Nummern(1, &TTeam::VoranmeldungNr), fall.Voranmeldungsnummern) << fall.Name;
        EXPECT_EQ(Turnier().GetAnzahlVoranmeldungen(1), fall.Poolanzahl) << fall.Name;
        EXPECT_EQ(oe->GetTeamanzahlOhneWarteliste(), fall.OhneWarteliste) << fall.Name;
        // In the second row number 10 goes and the ninth keeps its number, still above the limit
        // of 8. The check therefore applies only when a team before the ninth was removed.
        if (neunter && fall.EntfernteNummer < 9) {
            EXPECT_EQ(neunter->VoranmeldungNr(), 8) << fall.Name;
            EXPECT_FALSE(AufWarteliste(Turnier(), *neunter)) << fall.Name;
        }
    }
}

// OE, HE and DE share one pool with a limit of 2, so their teams get 1, 2 and 3 and the third one
// waits. Removing the OE team has to move up teams of other disciplines: HE gets 1, DE gets 2 and
// is off the waiting list.
TEST_F(AnmeldeAenderungen, DerGemeinsamePoolRuecktUeberAlleEinzeldisziplinenAuf)
{
    Turnier().SetGemeinsameVorrundeEinzel(true);
    Turnier().SetMaxTeilnehmerEinzel(2);
    NeueDisziplin(SlotGE, QStringLiteral("GE"), true);
    TTeam* a = Melde(1, Person(1), nullptr, true, 1);
    TTeam* b = Melde(3, Person(2), nullptr, true, 2);
    TTeam* c = Melde(5, Person(3, false), nullptr, true, 3);
    // The shared pool is counted under the slot of GE, not under the three disciplines the teams
    // were entered in.
    EXPECT_EQ(Turnier().GetAnzahlVoranmeldungen(SlotGE), 3);
    EXPECT_TRUE(AufWarteliste(Turnier(), *c));
    (void)TeamEntfernen(Turnier(), a, true, fReiter);
    EXPECT_EQ(b->VoranmeldungNr(), 1);
    EXPECT_EQ(c->VoranmeldungNr(), 2);
    EXPECT_FALSE(AufWarteliste(Turnier(), *c));
    EXPECT_EQ(Turnier().GetAnzahlVoranmeldungen(SlotGE), 2);
}

// ---- Pre-registrations -------------------------------------------------------------------------

struct TVerfuegbarFall {
    const char* Name;
    int Slot;
    bool Paar;
    // Slots in which the first player is already entered; the next field holds the same for the
    // partner.
    std::vector<int> Gemeldet1;
    std::vector<int> Gemeldet2;
    bool GemeinsamEinzel;
    bool GemeinsamDoppel;
    bool Verfuegbar;
};

// A pre-registration is refused when one of its players is in the same discipline or, with a
// common preliminary, in another one of the same kind. DY counts as doubles here: it blocks a pair
// but not a singles entry. The last row shows that a common singles preliminary does not affect
// pairs.
TEST_F(AnmeldeAenderungen, WannEineVoranmeldungUebernommenWerdenKann)
{
    const std::vector<TVerfuegbarFall> faelle = {
        {"frei", 1, false, {}, {}, false, false, true},
        {"Spieler schon in der Disziplin", 1, false, {1}, {}, false, false, false},
        {"Partner schon in der Disziplin", 0, true, {}, {0}, false, false, false},
        {"anderes Einzel ohne gemeinsame Vorrunde", 1, false, {3}, {}, false, false, true},
        {"anderes Einzel mit gemeinsamer Vorrunde", 1, false, {3}, {}, true, false, false},
        {"DY zählt nicht als Einzel", 1, false, {10}, {}, true, false, true},
        {"Partner im anderen Doppel, gemeinsam", 0, true, {}, {2}, false, true, false},
        {"Partner im DY, gemeinsames Doppel", 0, true, {}, {10}, false, true, false},
        {"Partner im anderen Doppel, getrennt", 0, true, {}, {2}, true, false, true},
    };
    qint64 id = 1;
    for (const auto& fall : faelle) {
        Turnier().SetGemeinsameVorrundeEinzel(fall.GemeinsamEinzel);
        Turnier().SetGemeinsameVorrundeDoppel(fall.GemeinsamDoppel);
        TSpieler* a = Person(id++);
        TSpieler* b = Person(id++);
        // Setting the flags is enough; no team has to exist for the check to refuse the entry.
        for (int s : fall.Gemeldet1)
            a->SetDisziplinen(s, true);
        for (int s : fall.Gemeldet2)
            b->SetDisziplinen(s, true);
        TTeam team(-1, fall.Slot);
        team.SetEinzel(!fall.Paar);
        team.SetSpieler1(a);
        team.SetSpieler2(fall.Paar ? b : nullptr);
        EXPECT_EQ(VoranmeldungVerfuegbar(Turnier(), team), fall.Verfuegbar) << fall.Name;
    }
}

// Of the teams in the file only two come back. a is already in OE, c and d are already in OD, and
// slot 13 has no tab. The pair b and d is kept although d plays with c, so reading filters less
// strictly than VoranmeldungVerfuegbar, which is asked separately.
TEST_F(AnmeldeAenderungen, VoranmeldungsdateiLiefertNurNichtAngemeldeteTeams)
{
    TSpieler* a = Person(1);
    TSpieler* b = Person(2);
    TSpieler* c = Person(3);
    TSpieler* d = Person(4);
    Melde(1, a);
    Melde(0, c, d);
    // The pre-registrations as another instance wrote them.
    TTeam einzelA(-1, 1), einzelB(-1, 1), paarCD(-1, 0), paarBD(-1, 0), ohneTab(-1, 13);
    for (TTeam* t : {&einzelA, &einzelB, &ohneTab})
        t->SetEinzel(true);
    einzelA.SetSpieler1(a);
    einzelB.SetSpieler1(b);
    ohneTab.SetSpieler1(b);
    paarCD.SetSpieler1(c);
    paarCD.SetSpieler2(d);
    paarBD.SetSpieler1(b);
    paarBD.SetSpieler2(d);
    pugi::xml_document dok;
    // A pugixml node is a handle into the document and owns nothing. dok must therefore live as
    // long as v and the lambda that captures it.
    pugi::xml_node v = NeuesXMLDokument(dok).append_child("Voranmeldungen");
    const auto disziplin = [&v](int aID, std::initializer_list<TTeam*> aTeams) {
        pugi::xml_node e = v.append_child("Disziplin");
        e.append_attribute("ID").set_value(aID);
        pugi::xml_node teams = e.append_child("Teams");
        for (TTeam* t : aTeams)
            GetAsXML(teams, *t, false);
    };
    disziplin(1, {&einzelA, &einzelB});
    disziplin(0, {&paarCD, &paarBD});
    disziplin(13, {&ohneTab});
    const auto teams = LiesVoranmeldungsteams(XMLDokumentAlsText(dok), Turnier(), fReiter);
    ASSERT_TRUE(teams);
    ASSERT_EQ(teams->size(), 2u);
    // The teams come in the order of the file: the block of slot 1 was written before that of slot
    // 0.
    EXPECT_EQ((*teams)[0]->Spieler1(), b);
    EXPECT_EQ((*teams)[0]->DisziplinID(), 1);
    EXPECT_EQ((*teams)[1]->Spieler1(), b);
    EXPECT_EQ((*teams)[1]->Spieler2(), d);
    // Reading enters nobody.
    EXPECT_FALSE(b->Disziplinen(1));
    // d is in OD with c: that pre-registered pair is not available.
    EXPECT_FALSE(VoranmeldungVerfuegbar(Turnier(), *(*teams)[1]));

    // Readable XML without pre-registrations gives an empty list, text that is not XML gives no
    // result at all. A caller has to test the result before using the list.
    EXPECT_TRUE(LiesVoranmeldungsteams("<root/>", Turnier(), fReiter)->empty());
    EXPECT_FALSE(LiesVoranmeldungsteams("kein xml", Turnier(), fReiter));
}

// A team taken over from a pre-registration has to end up as if entered at the desk: registered,
// no longer pre-registered, known to both players, listed in the common preliminary and reported
// to the database.
TEST_F(AnmeldeAenderungen, UebernahmeMeldetDasTeamWieVonHandAn)
{
    Turnier().SetGemeinsameVorrundeDoppel(true);
    TDisziplin* gd = NeueDisziplin(SlotGD, QStringLiteral("GD"), false);
    // Gives GD a first team, so the size of 2 below shows that the other team was added. HD counts
    // by itself, which is why the team still gets number 1 there.
    Melde(0, Person(10), Person(11));
    auto team = std::make_unique<TTeam>(4711, 2);
    team->SetSpieler1(Person(1));
    team->SetSpieler2(Person(2));
    team->SetVorangemeldet(true);
    // The move hands over the team and leaves the local pointer empty, so everything below goes
    // through zeiger. The id 4711 from outside is replaced by a new one.
    TTeam* zeiger = TeamAnmeldenVoranmeldung(Turnier(), std::move(team), false);
    ASSERT_NE(zeiger, nullptr);
    EXPECT_TRUE(zeiger->Angemeldet());
    EXPECT_FALSE(zeiger->Vorangemeldet());
    EXPECT_FALSE(zeiger->Bezahlt());
    EXPECT_NE(zeiger->TeamID(), 4711);
    EXPECT_EQ(zeiger->Teamnr(), 1);
    EXPECT_EQ(zeiger->Spieler1()->GetTeam(2, false), zeiger);
    EXPECT_EQ(zeiger->Spieler2()->GetTeam(2, false), zeiger);
    EXPECT_EQ(gd->Teams().size(), 2u);
    EXPECT_EQ(Anzahl(AKTION_TEAM_ANMELDEN), 2);
}

// ---- Exchange ----------------------------------------------------------------------------------

TEST_F(AnmeldeAenderungen, TauschErsetztDenSpielerUndVerweigertEinenSchonGemeldeten)
{
    TSpieler* a = Person(1);
    TSpieler* b = Person(2);
    TSpieler* neu = Person(3);
    TSpieler* schonDa = Person(4);
    TSpieler* partner = Person(5);
    NimmInTeilnehmerlisteAuf(Turnier(), a);
    TTeam* team = Melde(0, a, b);
    TTeam* anderes = Melde(0, schonDa, partner);

    // schonDa already has a team in OD, so the exchange is refused and neither team changes. It
    // sends no action either, as the later count of 1 shows.
    const TTauschErgebnis verweigert = ErsetzeTeamSpieler(Turnier(), *team, 1, schonDa);
    EXPECT_EQ(verweigert.Status, TTauschStatus::BereitsGemeldet);
    EXPECT_EQ(team->Spieler1(), a);
    EXPECT_EQ(schonDa->GetTeam(0, false), anderes);

    // Places count from 1. a had no other entry, hence the report that he is left without a
    // discipline; his link to the team is gone and neu has it instead.
    const TTauschErgebnis ok = ErsetzeTeamSpieler(Turnier(), *team, 1, neu);
    EXPECT_EQ(ok.Status, TTauschStatus::Getauscht);
    EXPECT_EQ(ok.Frueherer, a);
    EXPECT_TRUE(ok.FruehererOhneDisziplin);
    EXPECT_EQ(team->Spieler1(), neu);
    EXPECT_EQ(neu->GetTeam(0, false), team);
    EXPECT_EQ(a->GetTeam(0, false), nullptr);
    EXPECT_EQ(Anzahl(AKTION_TEAM_AKTUALISIEREN), 1);

    // A partnerless pair ("N.N."): its empty place is filled, nobody comes back.
    TTeam* ohnePartner = Melde(4, Person(6, false), Person(7, false));
    // The order matters: the player is told first, while Spieler2() still returns him. After
    // SetSpieler2(nullptr) this call would go through a null pointer.
    ohnePartner->Spieler2()->RemoveTeam(4, ohnePartner);
    ohnePartner->SetSpieler2(nullptr);
    const TTauschErgebnis nn = ErsetzeTeamSpieler(Turnier(), *ohnePartner, 2, Person(8, false));
    EXPECT_EQ(nn.Status, TTauschStatus::Getauscht);
    EXPECT_EQ(nn.Frueherer, nullptr);

    // Without the central database no action goes out.
    FDaten->SetMitDatenbank(false);
    // a may come back, now in b's place, because his first exchange released him from OD. The
    // count stays at 2: the first exchange and the filled empty place.
    EXPECT_EQ(ErsetzeTeamSpieler(Turnier(), *team, 2, a).Status, TTauschStatus::Getauscht);
    EXPECT_EQ(Anzahl(AKTION_TEAM_AKTUALISIEREN), 2);

    TTeam mannschaft(-1, 0);
    mannschaft.SetMannschaft(true);
    EXPECT_EQ(ErsetzeTeamSpieler(Turnier(), mannschaft, 1, Person(9)).Status, TTauschStatus::Ungueltig);
}

// ---- Team competition --------------------------------------------------------------------------

TEST_F(AnmeldeAenderungen, NamenspraefixeDerMitgliedsbox)
{
    const struct {
        const char* Text;
        const char* Nachname;
        const char* Vorname;
    } faelle[] = {
        {"Mül", "Mül", ""}, {" Müller , K ", "Müller", "K"}, {"Müller,", "Müller", ""}, {", Ka", "", "Ka"}, {"a,b,c", "a", "b,c"},
    };
    for (const auto& f : faelle) {
        // The text is cut at the first comma and both parts are trimmed: " Müller , K " gives
        // "Müller" and "K", while "a,b,c" keeps its second comma in the first name as "b,c".
        // Without a comma everything is surname.
        const TNamensPraefix p = MannschaftsSuche(QString::fromUtf8(f.Text));
        EXPECT_EQ(p.Nachname, QString::fromUtf8(f.Nachname)) << f.Text;
        EXPECT_EQ(p.Vorname, QString::fromUtf8(f.Vorname)) << f.Text;
    }
}

// Follows a team-competition entry from the empty team to its removal. The limit of 1 in the
// discipline is what later puts the second team on the waiting list.
TEST_F(AnmeldeAenderungen, MannschaftsmeldungMitBisZehnMitgliedern)
{
    TDisziplin* mw = NeueDisziplin(14, QStringLiteral("MW"), true);
    mw->SetTeamWettbewerb(true);
    mw->SetKategorie(9);
    mw->SetMaxTeilnehmer(1);
    EXPECT_EQ(MannschaftswettbewerbSlot(Turnier()), 14);

    std::unique_ptr<TTeam> erste = NeueMannschaft(14);
    EXPECT_FALSE(MannschaftVollstaendig(*erste));
    erste->SetMannschaftsname(QStringLiteral("Kickers"));
    // A name alone is not enough; a complete team needs a member and a name that is more than
    // blanks, as the two checks further down show.
    EXPECT_FALSE(MannschaftVollstaendig(*erste));
    std::vector<TSpieler*> spieler;
    // One more than a team can take: ten fill the first team, the eleventh is refused there and
    // later joins the second.
    for (int i = 0; i < 11; ++i)
        spieler.push_back(Person(100 + i));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(MitgliedAufnehmen(Turnier(), *erste, spieler[static_cast<std::size_t>(i)], false), TMitgliedStatus::Aufgenommen);
    EXPECT_EQ(MitgliedAufnehmen(Turnier(), *erste, spieler[10], false), TMitgliedStatus::Voll);
    // The team is full, yet the answer is that he is a member already. That question therefore
    // comes before the one about free places.
    EXPECT_EQ(MitgliedAufnehmen(Turnier(), *erste, spieler[0], false), TMitgliedStatus::BereitsMitglied);
    EXPECT_TRUE(MannschaftVollstaendig(*erste));
    erste->SetMannschaftsname(QStringLiteral("  "));
    EXPECT_FALSE(MannschaftVollstaendig(*erste));
    erste->SetMannschaftsname(QStringLiteral("Kickers"));

    TAnmeldeModus voranmeldung;
    voranmeldung.Voranmeldung = true;
    const TMannschaftsErgebnis e1 = MannschaftAnmelden(Turnier(), std::move(erste), voranmeldung);
    ASSERT_NE(e1.Team, nullptr);
    EXPECT_EQ(e1.Team->Teamnr(), 1);
    EXPECT_EQ(e1.Team->Kategorie(), 9);
    EXPECT_TRUE(e1.Team->Einzel());
    EXPECT_EQ(e1.Team->Spieler1(), spieler[0]);
    // Checking the last of the ten shows that registration reaches beyond the first player.
    EXPECT_EQ(spieler[9]->GetTeam(14, false), e1.Team);
    EXPECT_FALSE(e1.Warteliste);

    // A member of the first team is refused by the second; the second goes onto the waiting list.
    std::unique_ptr<TTeam> zweite = NeueMannschaft(14);
    zweite->SetMannschaftsname(QStringLiteral("Tornados"));
    EXPECT_EQ(MitgliedAufnehmen(Turnier(), *zweite, spieler[3], false), TMitgliedStatus::BereitsGemeldet);
    EXPECT_EQ(MitgliedAufnehmen(Turnier(), *zweite, spieler[10], false), TMitgliedStatus::Aufgenommen);
    const TMannschaftsErgebnis e2 = MannschaftAnmelden(Turnier(), std::move(zweite), voranmeldung);
    EXPECT_TRUE(e2.Warteliste);
    EXPECT_EQ(e2.WartelisteAnzahl, 1);
    EXPECT_EQ(e2.Team->VoranmeldungNr(), 2);
    // No action: the team travels with the saved files.
    EXPECT_EQ(Anzahl(AKTION_TEAM_ANMELDEN), 0);

    // Editing a registered team: a new member records it at once, a deleted one loses it at once.
    TSpieler* spaeter = Person(200);
    // The last argument says that the team is already registered, so an accepted member gets his
    // link at once. The limit of ten still holds, and a place must be freed first.
    EXPECT_EQ(MitgliedAufnehmen(Turnier(), *e1.Team, spaeter, true), TMitgliedStatus::Voll);
    // The index counts from 0. The others move up, so the former second member becomes Spieler1.
    MitgliedEntfernen(*e1.Team, 0);
    EXPECT_EQ(spieler[0]->GetTeam(14, false), nullptr);
    EXPECT_EQ(e1.Team->Spieler1(), spieler[1]);
    EXPECT_EQ(MitgliedAufnehmen(Turnier(), *e1.Team, spaeter, true), TMitgliedStatus::Aufgenommen);
    EXPECT_EQ(spaeter->GetTeam(14, false), e1.Team);

    // Removing the team releases every member.
    (void)TeamEntfernen(Turnier(), e1.Team, false, fReiter);
    EXPECT_EQ(spaeter->GetTeam(14, false), nullptr);
    EXPECT_FALSE(spieler[5]->Disziplinen(14));
}

// ---- Team grids --------------------------------------------------------------------------------

TEST_F(AnmeldeAenderungen, SpaltenUndBreitenDerTeamgrids)
{
    using S = TTeamSpalte;
    const struct {
        const char* Name;
        // -1 asks for the columns of the waiting list, which show the table type but no seeding.
        int Slot;
        bool Voranmeldung;
        bool Multitable;
        std::vector<TTeamSpalte> Spalten;
        std::vector<int> Breiten;
    } faelle[] = {
        {"DY", SlotDY, false, false, {S::Teamnr, S::Team, S::Startgeld, S::Angemeldet, S::Bezahlt}, {60, 786, 60, 45, 45}},
        {"Anmeldung", 1, false, false, {S::Teamnr, S::Team, S::Startgeld, S::Angemeldet, S::Bezahlt, S::Gesetzt}, {60, 736, 60, 45, 45, 50}},
        {"Anmeldung Multitable", 1, false, true,
         {S::Teamnr, S::Team, S::Startgeld, S::Angemeldet, S::Bezahlt, S::Gesetzt, S::Tischtyp}, {60, 660, 60, 45, 45, 50, 75}},
        {"Voranmeldung", 1, true, false, {S::Teamnr, S::Team, S::Startgeld, S::Anmeldezeit, S::Bezahlt}, {60, 741, 60, 90, 45}},
        {"Warteliste Multitable", -1, false, true,
         {S::Teamnr, S::Team, S::Startgeld, S::Anmeldezeit, S::Bezahlt, S::Tischtyp}, {60, 711, 60, 90, 45, 75}},
    };
    for (const auto& f : faelle) {
        const auto spalten = TeamGridSpalten(f.Slot, f.Voranmeldung, f.Multitable);
        EXPECT_EQ(spalten, f.Spalten) << f.Name;
        // For a grid 1000 wide the DY row has fixed columns of 60 + 60 + 45 + 45 = 210, and the
        // team column gets 786, which leaves 4 over. The seeding column of 50 brings it down to
        // 736.
        EXPECT_EQ(TeamGridBreiten(spalten, 1000), f.Breiten) << f.Name;
    }
    TTeam team(-1, 1);
    // The return value says whether the column is a flag that can be switched. The fee column is
    // not, so the last call returns false.
    EXPECT_TRUE(FlagUmschalten(team, S::Bezahlt));
    EXPECT_TRUE(team.Bezahlt());
    EXPECT_TRUE(FlagUmschalten(team, S::Gesetzt));
    EXPECT_TRUE(FlagUmschalten(team, S::Angemeldet));
    EXPECT_TRUE(team.Gesetzt() && team.Angemeldet());
    EXPECT_FALSE(FlagUmschalten(team, S::Startgeld));
}

// ---- Registration lists ------------------------------------------------------------------------

struct TLeseFall {
    const char* Name;
    // Raw bytes as they stand in a file, since byte order mark, quotes and line ends are part of
    // what is tested.
    QByteArray Inhalt;
    bool Doppel;
    std::vector<std::pair<std::string, std::string>> Nummern;
    // Counted from 1 over the whole file, including a "sep=" line and the header; 0 means that no
    // error is expected.
    int Fehlerzeile;
};

TEST_F(AnmeldeAenderungen, MeldungslistenLesen)
{
    const std::vector<TLeseFall> faelle = {
        {"Einzel ohne Anführung", "Nachname;Vorname;SpielerNr;Verein\nA;B;07-1;X\nC;D;07-2;Y\n", false,
         {{"07-1", ""}, {"07-2", ""}}, 0},
        {"Einzel in Anführung", "\"lastname\";\"firstname\";\"playernr\"\n\"A\";\"B\";\"07-1\"\r\n", false, {{"07-1", ""}}, 0},
        {"Excel-Form", "sep=,\nvorname,spielernr\n=\"B\",=\"07-1\"\n", false, {{"07-1", ""}}, 0},
        {"Doppel", "\xEF\xBB\xBFspielernr1;nachname1;spielernr2\n07-1;A;07-2\n07-3;C;\n", true,
         {{"07-1", "07-2"}, {"07-3", ""}}, 0},
        {"Kopf ohne Nummer", "nachname;vorname\nA;B\n", false, {}, 1},
        {"Doppelkopf ohne zweite Nummer", "spielernr1;spielernr\n1;2\n", true, {}, 1},
        {"kurze Zeile bricht ab", "nachname;spielernr\nA;07-1\nB\nC;07-3\n", false, {{"07-1", ""}}, 3},
        {"leere Zeile bricht ab", "sep=;\nnachname;spielernr\nA;07-1\n\nC;07-3\n", false, {{"07-1", ""}}, 4},
    };
    for (const auto& f : faelle) {
        const TMeldungsdatei datei = LeseMeldungsdatei(f.Inhalt, f.Doppel);
        std::vector<std::pair<std::string, std::string>> nummern;
        for (const auto& z : datei.Zeilen)
            nummern.emplace_back(z.Nummer1.toStdString(), z.Nummer2.toStdString());
        EXPECT_EQ(nummern, f.Nummern) << f.Name;
        EXPECT_EQ(datei.Fehler ? datei.Fehler->Zeile : 0, f.Fehlerzeile) << f.Name;
    }
}

// Imports lists for several slots one after another into the same tournament, so later steps meet
// the registrations of earlier ones.
TEST_F(AnmeldeAenderungen, ImportMeldetWieVonHandAn)
{
    Turnier().SetGemeinsameVorrundeEinzel(true);
    TDisziplin* ge = NeueDisziplin(SlotGE, QStringLiteral("GE"), true);
    for (int i = 1; i <= 4; ++i)
        Person(i);
    const TMeldungsdatei liste = LeseMeldungsdatei("spielernr\n07-1\n07-99\n07-2\n", false);
    const TImportErgebnis erstes = ImportiereTeamliste(Turnier(), *FDaten, liste, 3, false, true, {});
    EXPECT_EQ(erstes.Teams.size(), 2u);
    // 07-99 is unknown and is passed over. It uses up no team number: the two teams get 1 and 2.
    EXPECT_EQ(erstes.Uebersprungen, 1);
    EXPECT_TRUE(erstes.Fehler.isEmpty());
    EXPECT_EQ(Nummern(3), (std::vector<int>{1, 2}));
    // The common preliminary gets them, as a registration by hand.
    EXPECT_EQ(ge->Teams().size(), 2u);
    EXPECT_EQ(Anzahl(AKTION_TEAM_ANMELDEN), 2);

    // The same list again: 07-1 and 07-2 are already in HE and 07-99 is still unknown, so three
    // lines are skipped.
    const TImportErgebnis zweites = ImportiereTeamliste(Turnier(), *FDaten, liste, 3, false, true, {});
    EXPECT_TRUE(zweites.Teams.empty());
    EXPECT_EQ(zweites.Uebersprungen, 3);

    // A second number missing from the dictionary registers nothing; the next line is read.
    const TMeldungsdatei doppel = LeseMeldungsdatei("spielernr1;spielernr2\n07-3;07-98\n07-3;07-4\n", true);
    const TImportErgebnis paare = ImportiereTeamliste(Turnier(), *FDaten, doppel, 0, true, false, {});
    // 07-3 is known but his partner 07-98 is not. He must not be left half entered, or the next
    // line with 07-4 could not register him.
    ASSERT_EQ(paare.Teams.size(), 1u);
    EXPECT_EQ(paare.Teams[0].Team->Spieler2(), FDaten->GetSpielerBySpielerNr(QStringLiteral("07-4")));
    EXPECT_FALSE(paare.Teams[0].Team->Bezahlt());

    // The draw-your-partner slot: a singles list gives one-player teams, a doubles list pairs.
    const TImportErgebnis dyEinzel = ImportiereTeamliste(Turnier(), *FDaten, LeseMeldungsdatei("playernr\n07-1\n", false),
                                                         SlotDY, false, true, {});
    ASSERT_EQ(dyEinzel.Teams.size(), 1u);
    EXPECT_EQ(dyEinzel.Teams[0].Team->Spieler2(), nullptr);
    const TImportErgebnis dyPaar = ImportiereTeamliste(Turnier(), *FDaten, doppel, SlotDY, true, true, {});
    ASSERT_EQ(dyPaar.Teams.size(), 1u);
    EXPECT_NE(dyPaar.Teams[0].Team->Spieler2(), nullptr);

    // A discipline the tournament does not have is refused with a message.
    const TImportErgebnis ohne = ImportiereTeamliste(Turnier(), *FDaten, liste, 13, false, true, {});
    EXPECT_TRUE(ohne.Teams.empty());
    EXPECT_FALSE(ohne.Fehler.isEmpty());

    // A line that ends the reading: the teams before it stay, the message names the line.
    Person(5);
    const TImportErgebnis abbruch =
        ImportiereTeamliste(Turnier(), *FDaten, LeseMeldungsdatei("x;spielernr\nA;07-5\nB\n", false), 1, false, true, {});
    EXPECT_EQ(abbruch.Teams.size(), 1u);
    EXPECT_TRUE(abbruch.Fehler.contains(QStringLiteral("Zeile 3"))) << abbruch.Fehler.toStdString();
}

TEST_F(AnmeldeAenderungen, ImportInDieVoranmeldungFuelltDieWarteliste)
{
    Turnier().Disziplin(1)->SetMaxTeilnehmer(2);
    Turnier().SetGemeinsameVorrundeDoppel(true);
    NeueDisziplin(SlotGD, QStringLiteral("GD"), false);
    for (int i = 1; i <= 5; ++i)
        Person(i);
    TAnmeldeModus voranmeldung;
    voranmeldung.Voranmeldung = true;
    const TImportErgebnis einzel =
        ImportiereTeamliste(Turnier(), *FDaten, LeseMeldungsdatei("spielernr\n07-1\n07-2\n07-3\n", false), 1, false, true, voranmeldung);
    ASSERT_EQ(einzel.Teams.size(), 3u);
    // With a limit of 2 the second team still has a place; the third is the first to wait.
    EXPECT_FALSE(einzel.Teams[1].Warteliste);
    EXPECT_TRUE(einzel.Teams[2].Warteliste);
    EXPECT_EQ(einzel.Teams[2].WartelisteAnzahl, 1);
    EXPECT_EQ(Turnier().Disziplin(1)->GetTeamanzahlOhneWarteliste(), 2);

    // Sets the shared doubles pool to six by hand. The imported HD pair must continue there with
    // 7, while HD's own counter stays at 0.
    Turnier().SetAnzahlVoranmeldungen(SlotGD, 6);
    const TImportErgebnis doppel = ImportiereTeamliste(Turnier(), *FDaten, LeseMeldungsdatei("spielernr1;spielernr2\n07-4;07-5\n", true),
                                                       2, true, true, voranmeldung);
    ASSERT_EQ(doppel.Teams.size(), 1u);
    EXPECT_EQ(doppel.Teams[0].Team->VoranmeldungNr(), 7);
    EXPECT_EQ(Turnier().GetAnzahlVoranmeldungen(2), 0);
}

} // namespace
