// Round trips of the playing state: a discipline played into a running or a finished state is
// written in full form, the tournament is reloaded from its state file, the full form is read
// back into the new discipline and written again, byte for byte the same; and damaged
// documents are refused without touching the discipline.

#include <QSet>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "xmlrundenfixture.h"

namespace {

// The builder is kept as a pointer to a fixture member because the parameters are made before a
// fixture object exists; the test binds it to its own instance with this->*. Name becomes the
// suffix of the test's name.
struct TSzenario {
    const char* Name;
    TDisziplin* (XMLRundenTest::*Bauen)();
};

// Joins the fixture, which supplies the builders and the reload helpers, with the parameter
// interface, which supplies GetParam(). It adds nothing of its own.
class XMLRundenRundreise : public XMLRundenTest, public ::testing::WithParamInterface<TSzenario>
{
};

// Walks the matches of the listed preliminaries, the prepared next round and the brackets, and
// keeps the largest id. Without matches the result is -1.
int HoechsteSpielID(const TDisziplin& aDisziplin)
{
    int hoechste = -1;
    const auto pruefe = [&](const auto& aSpiele) {
        for (const auto& spiel : aSpiele)
            hoechste = std::max(hoechste, spiel->SpielID());
    };
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden())
        pruefe(runde->SpieleGesamt());
    // The next round has to be asked for separately because Vorrunden() does not list it: the
    // Swiss test further down finds two listed rounds while the next one has number 3.
    if (const TVorrunde* naechste = aDisziplin.NaechsteRunde())
        pruefe(naechste->SpieleGesamt());
    // Relies on the bracket ids from Profi to Rookie being consecutive. A discipline need not have
    // all of them, so a null bracket is skipped.
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        if (const TKORunde* ko = aDisziplin.KORunde(id))
            pruefe(ko->SpieleGesamt());
    }
    return hoechste;
}

TEST_P(XMLRundenRundreise, VollformBleibtUeberLadenUndSchreibenByteGleich)
{
    TDisziplin* live = (this->*GetParam().Bauen)();
    ASSERT_NE(live, nullptr);
    // The slot is read before the reload, which destroys the object behind live; from then on the
    // discipline can only be reached through its slot.
    const int slot = live->ID();
    Stand(live);
    const QByteArray erste = Vollform(*live);
    // Without this check a scenario that writes no matches would pass the byte comparison while
    // proving nothing about them.
    ASSERT_TRUE(erste.contains("<Spiel SpielID=")) << "the scenario has matches";
    const int spielIDs = HoechsteSpielID(*live);

    // Both cycles read the same bytes into a newly loaded tournament, so the second would show
    // whether the first reading left anything behind that changes the result.
    for (int zyklus = 0; zyklus < 2; ++zyklus) {
        SCOPED_TRACE(zyklus);
        TurnierNeuLaden();
        // A restart begins with fresh counters; the snapshot must lift them above its ids.
        IDCounter_Spiele().store(0);
        IDCounter_Vorrunden().store(0);
        const auto gelesen = LeseVollform(slot, erste);
        ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
        TDisziplin* neu = Turnier().Disziplin(slot);
        EXPECT_EQ(Vollform(*neu).toStdString(), erste.toStdString());
        // Strictly greater: if the highest saved id is 41, a counter of 41 fails and 42 passes. A
        // counter at or below a restored id could give that id to a new match as well.
        EXPECT_GT(IDCounter_Spiele().load(), spielIDs);
        for (const auto& [nummer, runde] : neu->Vorrunden())
            EXPECT_GT(IDCounter_Vorrunden().load(), runde->RundenID());
    }
}

// What live play leaves in the objects beyond the document's bytes, by ids: per match its
// sets, re-call state and labels (discipline, round, both together), per team its current match and opponent and its finished matches in
// the order they finished.
struct TLebensstand {
    // Team id to the ids of its finished matches. The vectors compare element by element, so the
    // same matches in another order count as a difference.
    std::map<int, std::vector<int>> Beendete;
    // Team id to the ids of its current match and current opponent, in that order, with -1 where
    // there is none.
    std::map<int, std::pair<int, int>> Aktuell;
    // Match id to its values as text, appended in a fixed order, so that values of different types
    // fit one container and a failed comparison prints them readably.
    std::map<int, std::vector<std::string>> Spiele;
};

// Objects have new addresses after a reload, so the snapshots compare ids. Null becomes -1, which
// lets "no match" before equal "no match" after.
int IDVon(const TSpiel* aSpiel)
{
    return aSpiel ? aSpiel->SpielID() : -1;
}
int IDVon(const TTeam* aTeam)
{
    return aTeam ? aTeam->TeamID() : -1;
}

// Copies everything into plain values and keeps no pointer into the discipline, so a snapshot
// taken before the reload can still be compared after it. The prepared next round is not part of
// it.
TLebensstand Lebensstand(const TDisziplin& aDisziplin)
{
    TLebensstand stand;
    const auto spiele = [&](const auto& aListe) {
        for (const auto& spiel : aListe) {
            // operator[] creates the entry on the first visit. The fields are appended, not
            // assigned, so their order must be the same for every match.
            std::vector<std::string>& felder = stand.Spiele[spiel->SpielID()];
            felder.push_back(std::to_string(spiel->Saetze().size()));
            felder.push_back(std::to_string(spiel->Wiederaufruf()));
            felder.push_back(std::to_string(spiel->WiederaufrufTeamNr()));
            felder.push_back(std::to_string(spiel->WiederaufrufAnzahl()));
            felder.push_back(std::to_string(spiel->WiederaufrufBeendet()));
            // Re-calls are numbered from 1. Every slot up to the maximum is read, and a time that
            // is not set gives an empty string, so a time appearing in an unused slot is noticed
            // too.
            for (int nr = 1; nr <= TSpiel::MaxWiederaufrufe; ++nr)
                felder.push_back(spiel->WiederaufrufZeitpunkt(nr).toString(Qt::ISODateWithMs).toStdString());
            felder.push_back(spiel->WiederaufrufBeendetZeitpunkt().toString(Qt::ISODateWithMs).toStdString());
            felder.push_back(spiel->DisziplinBez().toStdString());
            felder.push_back(spiel->RundenBez().toStdString());
            felder.push_back(spiel->Bezeichnung().toStdString());
        }
    };
    // Starts with the discipline's own teams; the brackets' teams are added below, because a
    // MonsterDYP bracket plays with pairs that are separate from the players' own entries.
    std::vector<const TTeam*> teams(aDisziplin.Teams().begin(), aDisziplin.Teams().end());
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden())
        spiele(runde->SpieleGesamt());
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        if (const TKORunde* ko = aDisziplin.KORunde(id)) {
            spiele(ko->SpieleGesamt());
            for (const TTeam* team : ko->Teams()) {
                // Null entries in a bracket's team list are left out, as the loop below
                // dereferences every pointer.
                if (team)
                    teams.push_back(team);
            }
        }
    }
    for (const TTeam* team : teams) {
        // A team that stands in both lists is walked twice, so its matches 3, 5 are recorded as 3,
        // 5, 3, 5. Both snapshots are built the same way, which keeps them comparable.
        std::vector<int>& beendete = stand.Beendete[team->TeamID()];
        for (const TBeendetesSpiel& eintrag : team->BeendeteSpiele())
            beendete.push_back(IDVon(eintrag.Spiel));
        stand.Aktuell[team->TeamID()] = {IDVon(team->AktSpiel()), IDVon(team->AktGegner())};
    }
    return stand;
}

// Complements the byte comparison: it looks at the objects themselves, so state that the reader
// fails to rebuild shows up even if the document would be written the same.
TEST_P(XMLRundenRundreise, StelltDenStandDesLaufendenSpielsWiederHer)
{
    TDisziplin* live = (this->*GetParam().Bauen)();
    ASSERT_NE(live, nullptr);
    const int slot = live->ID();
    Stand(live);
    const QByteArray voll = Vollform(*live);
    // Must be taken before the reload, while live and its matches still exist.
    const TLebensstand vorher = Lebensstand(*live);
    TurnierNeuLaden();
    const auto gelesen = LeseVollform(slot, voll);
    ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
    const TLebensstand nachher = Lebensstand(*Turnier().Disziplin(slot));
    // Three separate comparisons, so that a failure tells whether matches, finished lists or
    // current pairings differ.
    EXPECT_EQ(nachher.Spiele, vorher.Spiele);
    EXPECT_EQ(nachher.Beendete, vorher.Beendete);
    EXPECT_EQ(nachher.Aktuell, vorher.Aktuell);
}

// A re-call that was ended, on a running and on a finished knock-out match.
TEST_F(XMLRundenTest, BeendeterWiederaufrufKommtVollstaendigZurueck)
{
    TDisziplin* live = SingleKOLaufend();
    TKORunde* ko = live->ProfiKO();
    ASSERT_FALSE(ko->SpieleAktuell().empty());
    TSpiel* laufend = ko->SpieleAktuell().front();
    // This match stays running with its re-call ended, the first of the two states under test.
    FController->EndrundenSpielWiederaufrufBeenden(laufend);
    ASSERT_FALSE(ko->SpieleOffen().empty());
    // Takes an open match, hence the assertion before it. The match is started, re-called and
    // released while it is running, and only then finished, so that it carries its re-call data
    // into the finished state.
    TSpiel* beendet = StarteKOSpiel(ko);
    FController->EndrundenSpielWiederaufruf(beendet, 1, 1);
    FController->EndrundenSpielWiederaufrufBeenden(beendet);
    beendet->SetGewinner(1);
    // One set that ends 5 to 2, in agreement with winner 1 set just before. Winner and sets are in
    // place before the controller is told to finish the match.
    beendet->SetSaetze({{1, TSatzErgebnis(5, 2)}});
    FController->EndrundenSpielBeenden(beendet);
    Stand(live);
    const QByteArray voll = Vollform(*live);
    const TLebensstand vorher = Lebensstand(*live);
    // Reloading replaces the tournament and with it the live discipline.
    const int slot = live->ID();
    TurnierNeuLaden();
    const auto gelesen = LeseVollform(slot, voll);
    ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
    const TLebensstand nachher = Lebensstand(*Turnier().Disziplin(slot));
    EXPECT_EQ(nachher.Spiele, vorher.Spiele);
    EXPECT_EQ(nachher.Beendete, vorher.Beendete);
    EXPECT_EQ(nachher.Aktuell, vorher.Aktuell);
}

// Each kind at a running phase and a finished one; brackets follow the preliminaries where a
// discipline has both.
INSTANTIATE_TEST_SUITE_P(
    Arten, XMLRundenRundreise,
    ::testing::Values(TSzenario{"SchweizerLaufend", &XMLRundenTest::SchweizerLaufend},
                      TSzenario{"SchweizerBeendetMitKO", &XMLRundenTest::SchweizerBeendet},
                      TSzenario{"GruppenLaufend", &XMLRundenTest::GruppenLaufend},
                      TSzenario{"GruppenBeendetMitDoppelKO", &XMLRundenTest::GruppenBeendet},
                      TSzenario{"MonsterDYPLaufend", &XMLRundenTest::MonsterDYPLaufend},
                      TSzenario{"MonsterDYPBeendetMitKO", &XMLRundenTest::MonsterDYPBeendet},
                      TSzenario{"SingleKOLaufend", &XMLRundenTest::SingleKOLaufend},
                      TSzenario{"DoubleKOLaufend", &XMLRundenTest::DoubleKOLaufend}),
    [](const ::testing::TestParamInfo<TSzenario>& aInfo) { return std::string(aInfo.param.Name); });

// What the restore rebuilds besides the document: running matches hold their tables again,
// the tournament's lists know the running and waiting matches, opponents and results are
// there, the players name their knock-out pairs.
TEST_F(XMLRundenTest, SchweizerWiederhergestelltMitTischenListenUndGegnern)
{
    TDisziplin* live = SchweizerLaufend();
    Stand(live);
    const QByteArray voll = Vollform(*live);
    // Plain ids and sizes are collected here because the live objects do not survive the reload.
    std::vector<int> laufend;
    for (const TSpiel* spiel : live->AktRunde()->SpieleAktuell())
        laufend.push_back(spiel->SpielID());
    const int gegner = static_cast<int>(live->Teams().front()->Gegner().size());
    std::vector<std::size_t> beendete;
    for (const TTeam* team : live->Teams())
        beendete.push_back(team->BeendeteSpiele().size());
    TurnierNeuLaden();
    ASSERT_TRUE(LeseVollform(0, voll));

    TDisziplin* d = Turnier().Disziplin(0);
    ASSERT_NE(d->AktRunde(), nullptr);
    EXPECT_EQ(d->AktRunde()->Rundennummer(), 2);
    // The prepared round 3 is restored as the next round, while Vorrunden() holds only rounds 1
    // and 2.
    ASSERT_NE(d->NaechsteRunde(), nullptr);
    EXPECT_EQ(d->NaechsteRunde()->Rundennummer(), 3);
    EXPECT_EQ(d->Vorrunden().size(), 2u);
    ASSERT_NE(d->TeamFreilos(), nullptr);
    EXPECT_EQ(d->Teams().front()->Gegner().size(), static_cast<std::size_t>(gegner));
    // The finished matches of each team (sets and goals of the standings count them).
    std::vector<std::size_t> nachher;
    for (const TTeam* team : d->Teams())
        nachher.push_back(team->BeendeteSpiele().size());
    EXPECT_EQ(nachher, beendete);
    ASSERT_FALSE(laufend.empty());
    for (const TSpiel* spiel : d->AktRunde()->SpieleAktuell()) {
        // The link is checked in both directions, from the match to its table and from the table
        // back to this very match. The assertion comes first because the next lines dereference
        // the table.
        ASSERT_NE(spiel->Tisch(), nullptr);
        EXPECT_EQ(spiel->Tisch()->Spiel(), spiel);
        EXPECT_TRUE(spiel->Tisch()->Belegt());
        EXPECT_EQ(spiel->Team1()->AktSpiel(), spiel);
        // Compares pointers: the tournament's list must hold the same object as the round, not a
        // second match with an equal id.
        EXPECT_NE(std::find(Turnier().SpieleAktuell().begin(), Turnier().SpieleAktuell().end(), spiel),
                  Turnier().SpieleAktuell().end());
    }
    // Depends on the scenario having re-called its first running match twice, and on the list
    // keeping its order through the restore.
    const TSpiel* wiederaufgerufen = d->AktRunde()->SpieleAktuell().front();
    EXPECT_TRUE(wiederaufgerufen->Wiederaufruf());
    EXPECT_EQ(wiederaufgerufen->WiederaufrufAnzahl(), 2);
    // Re-call times keep their milliseconds.
    EXPECT_EQ(wiederaufgerufen->WiederaufrufZeitpunkt(1), QDateTime(QDate(2022, 7, 5), QTime(10, 1, 2, 345)));
    EXPECT_EQ(wiederaufgerufen->WiederaufrufZeitpunkt(2), QDateTime(QDate(2022, 7, 5), QTime(10, 4, 5, 678)));
    for (const TSpiel* spiel : d->AktRunde()->SpieleOffen())
        EXPECT_NE(std::find(Turnier().SpieleOffen().begin(), Turnier().SpieleOffen().end(), spiel),
                  Turnier().SpieleOffen().end());
    // The seeded team's random value is the one stored, not one more per cycle.
    const TTeam* gesetzt = d->Teams()[1];
    EXPECT_TRUE(gesetzt->Gesetzt());
    // A seeded team's value is the stored one plus 1.0, so a stored 0.37 reads as 1.37. If the
    // raised value were saved as the stored one, the next load would give 2.37; the limit of 1.0
    // catches that after one cycle.
    EXPECT_LT(gesetzt->GespeicherterZufallswert(), 1.0);
    EXPECT_DOUBLE_EQ(gesetzt->Zufallswert(), gesetzt->GespeicherterZufallswert() + 1.0);
}

// A team's finished matches follow their stop times, whatever order the document lists them
// in (a group round finishes its matches in any order).
TEST_F(XMLRundenTest, BeendeteSpieleInDerReihenfolgeIhresEndes)
{
    TDisziplin* live = GruppenBeendet();
    Stand(live);
    const QByteArray voll = Vollform(*live);
    TurnierNeuLaden();

    pugi::xml_document dokument;
    ASSERT_TRUE(dokument.load_buffer(voll.constData(), static_cast<size_t>(voll.size())));
    pugi::xml_node disziplin = dokument.document_element().child("Disziplin");
    pugi::xml_node runde = disziplin.child("Vorrunden").child("Vorrunde");
    // Stop times falling in the reverse of the list order; the list itself unchanged.
    std::vector<pugi::xml_node> spiele;
    for (pugi::xml_node spiel : runde.child("SpieleGesamt").children("Spiel"))
        spiele.push_back(spiel);
    // Enough matches that the reversed times differ clearly from the list order.
    ASSERT_GE(spiele.size(), 3u);
    const QDateTime basis(QDate(2022, 7, 5), QTime(12, 0));
    std::map<int, qint64> ende;
    for (std::size_t i = 0; i < spiele.size(); ++i) {
        // With three matches the times are 12:03, 12:02 and 12:01, so the match listed last ended
        // first.
        const QDateTime zeit = basis.addSecs(static_cast<qint64>(spiele.size() - i) * 60);
        spiele[i].attribute("Stopzeit").set_value(XMLEreigniszeit(zeit).toUtf8().constData());
        // Remembers the new end by match id, since the restored matches are different objects from
        // the XML nodes.
        ende[spiele[i].attribute("SpielID").as_int()] = zeit.toMSecsSinceEpoch();
    }
    ASSERT_TRUE(LeseDisziplinElement(13, disziplin));

    int geprueft = 0;
    for (const TTeam* team : Turnier().Disziplin(13)->Teams()) {
        std::vector<qint64> zeiten;
        for (const TBeendetesSpiel& eintrag : team->BeendeteSpiele()) {
            // Only matches of the edited round have an entry. Those of other rounds or brackets
            // keep their original stop times and would disturb the check.
            if (ende.count(eintrag.Spiel->SpielID()))
                zeiten.push_back(ende[eintrag.Spiel->SpielID()]);
        }
        // Had the matches been appended in document order, a team with the first two would show
        // 12:03 before 12:02 and fail here.
        EXPECT_TRUE(std::is_sorted(zeiten.begin(), zeiten.end())) << team->TeamID();
        // Lists with no or one element are sorted in any case, so only teams with at least two
        // matches count as evidence, and the final assertion demands at least one such team.
        geprueft += zeiten.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(geprueft, 0);
}

TEST_F(XMLRundenTest, MonsterDYPPaareUndBuchhaltungNachDemLaden)
{
    TDisziplin* live = MonsterDYPBeendet();
    Stand(live);
    const QByteArray voll = Vollform(*live);
    std::vector<int> spiele;
    // The game counts are noted before the reload, because rebuilding the finished matches must
    // not add them to the saved totals again.
    for (const TTeam* team : live->Teams())
        spiele.push_back(team->Spiele());
    TurnierNeuLaden();
    ASSERT_TRUE(LeseVollform(TDisziplin::SlotDY, voll));

    TDisziplin* d = Turnier().Disziplin(TDisziplin::SlotDY);
    ASSERT_NE(d->ProfiKO(), nullptr);
    EXPECT_TRUE(d->ProfiKO()->MonsterDYP());
    for (const TTeam* paar : d->ProfiKO()->Teams()) {
        ASSERT_NE(paar, nullptr);
        EXPECT_EQ(paar->Kategorie(), 7);
        // Player and pair must point at each other, and the lookup by id must return this same
        // object, not a copy of the pair.
        EXPECT_EQ(paar->Spieler1()->MDYPKOTeam(), paar);
        EXPECT_EQ(paar->Spieler2()->MDYPKOTeam(), paar);
        EXPECT_EQ(d->GetMDYPTeamByID(paar->TeamID()), paar);
    }
    // The games of the players' own entries are those saved, not counted once more.
    std::vector<int> nachher;
    for (const TTeam* team : d->Teams())
        nachher.push_back(team->Spiele());
    EXPECT_EQ(nachher, spiele);
    // Partners and games of the draw's bookkeeping come back from the matches.
    const TTeam* erster = d->Teams().front();
    EXPECT_FALSE(erster->MDYPSpiele().empty());
    // Each recorded game brings one partner entry, so both lists have to be of equal length.
    EXPECT_EQ(erster->MDYPMitspieler().size(), erster->MDYPSpiele().size());
}

// ---- Damaged documents ---------------------------------------------------------------------

struct TSchaden {
    // Name of the case, used as the suffix of the test's name.
    const char* Name;
    // Receives the discipline's element. A pugi::xml_node is a handle, so although it is passed by
    // value the changes reach the document it belongs to.
    std::function<void(pugi::xml_node)> Beschaedigen;
    // A part of the expected error text, in UTF-8. It shows that the document was refused for the
    // intended reason and not by some other check.
    const char* Meldung;
};

// A missing step yields a null node, on which further child() calls give null again; Setze then
// reports it.
pugi::xml_node ErstesSpiel(pugi::xml_node aDisziplin)
{
    return aDisziplin.child("Vorrunden").first_child().child("SpieleGesamt").child("Spiel");
}
pugi::xml_node KOSpiel(pugi::xml_node aDisziplin)
{
    return aDisziplin.child("Profirunde").child("KORunde").child("SpieleGesamt").child("Spiel");
}
// Returns void because ASSERT_TRUE leaves the function with a plain return. That ends only this
// helper: the test goes on, but is marked as failed.
void Setze(pugi::xml_node aKnoten, const char* aName, const char* aWert)
{
    ASSERT_TRUE(aKnoten) << aName;
    // An attribute that was not written has to be added first, since set_value on a null attribute
    // does nothing and the document would stay undamaged.
    if (!aKnoten.attribute(aName))
        aKnoten.append_attribute(aName);
    aKnoten.attribute(aName).set_value(aWert);
}
// Every attribute named one of aNamen whose value is aAlt, in aKnoten and below, gets aNeu: an
// id changed everywhere the document names it, so that only the id itself can be at fault.
void BenenneUm(pugi::xml_node aKnoten, std::initializer_list<const char*> aNamen, const std::string& aAlt, const char* aNeu)
{
    // aAlt has to be a std::string, that is, a copy. The callers pass a pointer to the value of an
    // attribute that is overwritten during this very walk, and a plain pointer would then no
    // longer hold the id searched for.
    for (pugi::xml_attribute attribut : aKnoten.attributes()) {
        for (const char* name : aNamen) {
            // Whole values are compared, so renaming id 1 leaves 12 alone.
            if (std::strcmp(attribut.name(), name) == 0 && aAlt == attribut.value())
                attribut.set_value(aNeu);
        }
    }
    for (pugi::xml_node kind : aKnoten.children())
        BenenneUm(kind, aNamen, aAlt, aNeu);
}

class XMLRundenSchaden : public XMLRundenTest, public ::testing::WithParamInterface<TSchaden>
{
};

// Takes the full form of a finished discipline, reloads, notes the state of the fresh discipline,
// damages the document and reads it. The refusal must leave everything as noted, including what
// the discipline's own XML does not show.
TEST_P(XMLRundenSchaden, WirdAbgelehntUndLaesstDieDisziplinUnberuehrt)
{
    TDisziplin* live = SchweizerBeendet();
    Stand(live);
    const QByteArray voll = Vollform(*live);
    TurnierNeuLaden();
    TDisziplin* d = Turnier().Disziplin(0);
    // This is the state to be kept: the reloaded discipline that has not been started, which
    // differs from the full form in voll.
    const QByteArray vorher = Vollform(*d);
    // Counters are noted after the reload and before the reading, so that only the refused
    // document could have moved them.
    const int spieleZaehler = IDCounter_Spiele().load();
    const int rundenZaehler = IDCounter_Vorrunden().load();
    const int teams = static_cast<int>(d->Teams().size());

    pugi::xml_document dokument;
    ASSERT_TRUE(dokument.load_buffer(voll.constData(), static_cast<size_t>(voll.size())));
    pugi::xml_node disziplin = dokument.document_element().child("Disziplin");
    GetParam().Beschaedigen(disziplin);

    const auto gelesen = LeseDisziplinElement(0, disziplin);
    ASSERT_FALSE(gelesen);
    EXPECT_TRUE(gelesen.error().contains(QString::fromUtf8(GetParam().Meldung))) << gelesen.error().toStdString();
    EXPECT_EQ(Vollform(*d).toStdString(), vorher.toStdString());
    EXPECT_EQ(static_cast<int>(d->Teams().size()), teams);
    EXPECT_FALSE(d->Gestartet());
    EXPECT_EQ(d->TeamFreilos(), nullptr);
    // The tournament's lists, the counters and the tables lie outside the discipline, so the
    // comparison of its full form would miss a match registered or a table taken before the
    // refusal.
    EXPECT_TRUE(Turnier().SpieleAktuell().empty());
    EXPECT_TRUE(Turnier().SpieleOffen().empty());
    EXPECT_EQ(IDCounter_Spiele().load(), spieleZaehler);
    EXPECT_EQ(IDCounter_Vorrunden().load(), rundenZaehler);
    for (const auto& tisch : FDaten->TischListe())
        EXPECT_FALSE(tisch->Belegt());
}

// Each case starts from a full form with Swiss rounds and a bracket, parsed anew for its test, so
// the damages do not add up.
INSTANTIATE_TEST_SUITE_P(
    Faelle, XMLRundenSchaden,
    ::testing::Values(
        TSchaden{"TeamGibtEsNicht", [](pugi::xml_node d) { Setze(ErstesSpiel(d), "Team1", "4242"); },
                 "Team 4242 gibt es nicht"},
        TSchaden{"SpielInListeGibtEsNicht",
                 [](pugi::xml_node d) {
                     // The entries below SpieleBeendet refer to matches of SpieleGesamt by id, so
                     // this breaks a reference and leaves the match itself intact.
                     Setze(d.child("Vorrunden").first_child().child("SpieleBeendet").child("Spiel"), "SpielID",
                           "999999");
                 },
                 "Spiel 999999 gibt es in der Runde nicht"},
        TSchaden{"TischGibtEsNicht", [](pugi::xml_node d) { Setze(ErstesSpiel(d), "Tisch", "777"); },
                 "Tisch 777 gibt es nicht"},
        TSchaden{"RundenteamGibtEsNicht",
                 [](pugi::xml_node d) {
                     // The round's team list also refers by id; the teams themselves stand in the
                     // Teams element directly below the discipline.
                     Setze(d.child("Vorrunden").first_child().child("Teams").child("Team"), "TeamID", "31337");
                 },
                 "Team 31337 gibt es nicht"},
        TSchaden{"AktRundeGibtEsNicht", [](pugi::xml_node d) { Setze(d, "AktRunde", "12345"); },
                 "AktRunde 12345"},
        TSchaden{"FolgespielGibtEsNicht", [](pugi::xml_node d) { Setze(KOSpiel(d), "SpielGewinner", "99999"); },
                 "Folgespiel 99999"},
        TSchaden{"FalscheRundenanzahl",
                 [](pugi::xml_node d) { Setze(d.child("Profirunde").child("KORunde"), "Rundenanzahl", "7"); },
                 "Rundenanzahl 7"},
        TSchaden{"FalscheSpielnummerImPlan", [](pugi::xml_node d) { Setze(KOSpiel(d), "Spielnummer", "5"); },
                 "Spielnummer"},
        TSchaden{"UngueltigerGewinner", [](pugi::xml_node d) { Setze(ErstesSpiel(d), "Gewinner", "7"); },
                 "Gewinner 7"},
        // Ids the counter could not move past: every reference renamed with the id, so that
        // nothing but the id is wrong.
        TSchaden{"SpielIDOhneNachfolger",
                 [](pugi::xml_node d) {
                     // 2147483647 is the largest 32-bit int. The counter has to end up above every
                     // restored id, and no int is above this one.
                     BenenneUm(d, {"SpielID", "SpielGewinner", "SpielVerlierer"},
                               ErstesSpiel(d).attribute("SpielID").value(), "2147483647");
                 },
                 "SpielID 2147483647 ist ungültig"},
        TSchaden{"KOSpielIDOhneNachfolger",
                 [](pugi::xml_node d) {
                     // The same limit for a match of the bracket, which is read from another part
                     // of the document but draws on the same match ids.
                     BenenneUm(d, {"SpielID", "SpielGewinner", "SpielVerlierer"}, KOSpiel(d).attribute("SpielID").value(),
                               "2147483647");
                 },
                 "SpielID 2147483647 ist ungültig"},
        TSchaden{"RundenIDOhneNachfolger",
                 [](pugi::xml_node d) {
                     // AktRunde names its round by RundenID, so it is renamed along; otherwise a
                     // dangling reference could be reported in place of the id.
                     BenenneUm(d, {"RundenID", "AktRunde"},
                               d.child("Vorrunden").last_child().attribute("RundenID").value(), "2147483647");
                 },
                 "RundenID 2147483647 ist ungültig"},
        TSchaden{"RiesigeRundennummer", [](pugi::xml_node d) { Setze(ErstesSpiel(d), "Rundennummer", "2000000000"); },
                 "Rundennummer 2000000000"},
        TSchaden{"KeineZahl", [](pugi::xml_node d) { Setze(ErstesSpiel(d), "Gestartet", "vielleicht"); },
                 "vielleicht"},
        TSchaden{"FehlendesAttribut", [](pugi::xml_node d) { ErstesSpiel(d).remove_attribute("Team2"); },
                 "\"Team2\" fehlt"},
        TSchaden{"DoppelteSpielID",
                 [](pugi::xml_node d) {
                     // Gives the second match the id of the first. If there were no second match,
                     // Setze would fail the test.
                     const pugi::xml_node erstes = ErstesSpiel(d);
                     Setze(erstes.next_sibling("Spiel"), "SpielID", erstes.attribute("SpielID").value());
                 },
                 "kommt mehrfach vor"},
        TSchaden{"KaputtesErgebnis", [](pugi::xml_node d) { Setze(ErstesSpiel(d), "Ergebnis", "5:x"); },
                 "Ergebnis '5:x'"},
        TSchaden{"UnbekanntesKOSystem", [](pugi::xml_node d) { Setze(d.child("Profirunde"), "System", "TripleKO"); },
                 "TripleKO"},
        TSchaden{"SpielEinerAnderenDisziplin", [](pugi::xml_node d) { Setze(ErstesSpiel(d), "DisziplinID", "4"); },
                 "Disziplin 4"},
        TSchaden{"TeamEinerAnderenDisziplin",
                 [](pugi::xml_node d) { Setze(d.child("Teams").child("Team"), "DisziplinID", "5"); },
                 "gehört zur Disziplin 5"},
        TSchaden{"AbgeschnittenMittenImSpiel",
                 [](pugi::xml_node d) {
                     // What a parser keeps of a document cut inside a match element.
                     pugi::xml_node spiel = ErstesSpiel(d);
                     // Removes attributes from the end until Beendet is the last one left, or none
                     // remain. Several are then missing, so the expected text does not say which
                     // one is reported.
                     while (spiel.last_attribute() && std::string_view(spiel.last_attribute().name()) != "Beendet")
                         spiel.remove_attribute(spiel.last_attribute());
                 },
                 "fehlt"}),
    [](const ::testing::TestParamInfo<TSchaden>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
