// The elements of the playing state against hand-written golden files (a match with sets,
// times and re-calls, a Swiss round, a knock-out round with its bracket rounds), and the
// reading rules of matches, rounds and brackets on small hand-built documents.

#include <QFile>

#include <initializer_list>
#include <string>
#include <utility>

#include "../model/logmitschnitt.h"
#include "model/idstext.h"
#include "xmlrundenfixture.h"

namespace {

// Returns the raw bytes of the case's golden file, or an empty array when it cannot be opened.
// Callers therefore assert that the result is not empty before comparing, so a missing file shows
// up as such and not as a text difference.
QByteArray Golden(const char* aFall)
{
    // The data directory is a macro holding a string literal, joined to the path at compile time.
    // The case "spiel" ends in /engines/golden/spiel/erwartet.xml.
    QFile datei(QStringLiteral(QUIB_TEST_DATA_DIR "/engines/golden/") + QLatin1String(aFall)
                + QStringLiteral("/erwartet.xml"));
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return datei.readAll();
}

using TWerte = std::initializer_list<std::pair<const char*, std::string>>;

// Works through the pairs in order and either adds an attribute or overwrites its value. An
// overwritten attribute keeps its position. The element helpers rely on this: they set defaults
// first and then run the caller's values over them.
void Setze(pugi::xml_node aKnoten, TWerte aWerte)
{
    for (const auto& [name, wert] : aWerte) {
        // pugixml's append_attribute does not look for an existing attribute of the same name.
        // Without this check each override would leave a second attribute with the same name in
        // the element.
        if (!aKnoten.attribute(name))
            aKnoten.append_attribute(name);
        aKnoten.attribute(name).set_value(wert.c_str());
    }
}

// Fills the start, call and stop time of a match element that has none of its own.
constexpr const char* kNullzeit = "30.12.1899 00:00:00.000";

// A match element with every required attribute (a waiting preliminary match of slot 3);
// aWerte replaces or adds attributes.
pugi::xml_node SpielElement(pugi::xml_node aEltern, TWerte aWerte)
{
    pugi::xml_node e = aEltern.append_child("Spiel");
    // Flags are written as "0" or "-1", where "-1" is true. In Team1, Team2 and Gewinner the same
    // "-1" means that nothing is set yet. DisziplinID is preset to slot 3, so a match for another
    // discipline must override it.
    Setze(e, {{"SpielID", "0"},          {"Team1", "-1"},         {"Team2", "-1"},       {"Spielnummer", "1"},
              {"Rundennummer", "1"},     {"Gestartet", "0"},      {"Aufgerufen", "0"},   {"Beendet", "0"},
              {"Gewinner", "-1"},        {"Ergebnis", ""},        {"Tisch", "-1"},       {"TischNummer", "0"},
              {"Gesperrt", "0"},         {"Startzeit", kNullzeit}, {"Aufrufzeit", kNullzeit},
              {"Stopzeit", kNullzeit},   {"Vorgezogen", "0"},     {"SpielTyp", "0"},     {"SpielGewinner", "0"},
              {"SpielVerlierer", "0"},   {"DisziplinID", "3"},    {"KORundenID", "-1"},  {"Finale", "0"},
              {"NichtAendern", "0"}});
    // Runs after the defaults so that the caller's values win: {"SpielID", "17"} replaces the "0"
    // set above, and names missing above, if given, are added.
    Setze(e, aWerte);
    return e;
}

pugi::xml_node VorrundeElement(pugi::xml_node aEltern, TWerte aWerte)
{
    // Without overrides this is a first round that has been started and is not finished.
    pugi::xml_node e = aEltern.append_child("Vorrunde");
    Setze(e, {{"RundenID", "1"}, {"Rundennummer", "1"}, {"Gestartet", "-1"}, {"Beendet", "0"},
              {"TeamsVollstaendig", "-1"}, {"ErsteRunde", "-1"}});
    Setze(e, aWerte);
    // The lists have to exist before a test fills them. On a missing child pugixml returns a null
    // node, and appending to that does nothing and reports nothing.
    for (const char* liste : {"SpieleGesamt", "SpieleBeendet", "SpieleAktuell", "SpieleOffen", "Teams"})
        e.append_child(liste);
    return e;
}

void Liste(pugi::xml_node aRunde, const char* aListe, std::initializer_list<int> aIDs)
{
    // Writes references only, each with nothing but the match id. The full match element has to
    // stand in SpieleGesamt of the same round under that id.
    for (const int id : aIDs)
        aRunde.child(aListe).append_child("Spiel").append_attribute("SpielID") = id;
}

pugi::xml_node KORundeElement(pugi::xml_node aEltern, const char* aSystem, int aRunden, TWerte aWerte)
{
    pugi::xml_node e = aEltern.append_child("KORunde");
    // The system goes on the parent element, not on the bracket itself. The attribute is appended
    // without a check, so the helper should run once per parent.
    aEltern.append_attribute("System") = aSystem;
    // Rundenanzahl and the Runde elements created below both come from aRunden, which keeps them
    // consistent.
    Setze(e, {{"KORundenID", "0"}, {"StartPlatzierung", "1"}, {"Gestartet", "-1"}, {"Beendet", "0"},
              {"TeamsVollstaendig", "0"}, {"TeamanzahlTurnier", "4"}, {"Rundenanzahl", std::to_string(aRunden)},
              {"NrErsteRunde", "0"}, {"MonsterDYP", "0"}, {"SpielPlatz3", "-1"}});
    Setze(e, aWerte);
    for (const char* liste : {"SpieleGesamt", "SpieleBeendet", "SpieleAktuell", "SpieleOffen", "Teams", "Runden",
                              "Platzierungen"})
        e.append_child(liste);
    // Bracket rounds count from 0, unlike the preliminary rounds, which start at 1 here. With
    // aRunden = 4 the numbers are 0 to 3, so the final belongs in round 3.
    for (int nr = 0; nr < aRunden; ++nr)
        e.child("Runden").append_child("Runde").append_attribute("Rundennummer") = nr;
    return e;
}

pugi::xml_node Runde(pugi::xml_node aKORunde, int aNr)
{
    // Finds the round by its number attribute, not by its position. For a number that does not
    // exist the result is a null node, and anything appended to it is silently lost.
    for (pugi::xml_node runde : aKORunde.child("Runden").children("Runde")) {
        if (runde.attribute("Rundennummer").as_int() == aNr)
            return runde;
    }
    return {};
}

QDateTime Zeit(int aStunde, int aMinute, int aSekunde, int aMs)
{
    // All times share one fixed local date, so the text compared with the golden files does not
    // depend on the day of the run.
    return QDateTime(QDate(2022, 7, 5), QTime(aStunde, aMinute, aSekunde, aMs));
}

// Slot 3 "HE" with teams 11 to 14 and table 7 (id 5).
class XMLRundenElemente : public XMLRundenTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the data object and the discipline factory used below
        // come from it.
        XMLRundenTest::SetUp();
        FHE = Disziplin(3, QStringLiteral("HE"), TDisziplin::SystemSchweizer, true);
        for (int id = 11; id <= 14; ++id) {
            // The discipline takes ownership of the team and hands back a plain pointer. FTeams[0]
            // to FTeams[3] are thus the teams 11 to 14 and are valid only while the discipline
            // exists.
            TTeam* team = FHE->AddTeam(std::make_unique<TTeam>(id, 3));
            team->SetEinzel(true);
            FTeams.push_back(team);
        }
        FTisch7 = FDaten->AddTisch(std::make_unique<TTisch>(7, 5));
        FDisziplinElement = FDokument.append_child("Disziplin");
    }

    // Reads FDisziplinElement into the given discipline, or into FHE when none is given. A
    // successful read changes the model, and a discipline that has received rounds refuses the
    // next read. aZeitpunkt is the age of the data, which decides whether table lists are taken
    // over.
    tl::expected<void, QString> Lesen(TDisziplin* aDisziplin = nullptr,
                                      const QDateTime& aZeitpunkt = QDateTime::currentDateTime())
    {
        TLeseKontext kontext;
        kontext.Modus = TLeseModus::Status;
        kontext.Turnier = &Turnier();
        return LeseRundenXML(FDisziplinElement, aDisziplin ? *aDisziplin : *FHE, kontext, aZeitpunkt);
    }
    // Creates the container on first use and returns the same one afterwards, so several rounds
    // added through this method end up side by side under one parent.
    pugi::xml_node Vorrunden() { return FDisziplinElement.child("Vorrunden") ? FDisziplinElement.child("Vorrunden") : FDisziplinElement.append_child("Vorrunden"); }
    static QByteArray Text(const pugi::xml_document& aDokument) { return XMLDokumentAlsText(aDokument); }

    TDisziplin* FHE = nullptr;
    std::vector<TTeam*> FTeams;
    TTisch* FTisch7 = nullptr;
    pugi::xml_document FDokument;
    // Only a handle into a document. Some tests point it at a document of their own, and it must
    // not be used once that document is gone.
    pugi::xml_node FDisziplinElement;
};

// ---- Golden files --------------------------------------------------------------------------

TEST_F(XMLRundenElemente, GoldenSpielMitSaetzenZeitenUndWiederaufrufen)
{
    // The match stays with the test and never joins a round, so its sets can still be compared
    // with those of the match that is read back.
    auto spiel = std::make_unique<TSpiel>();
    spiel->SetSpielID(17);
    spiel->SetTeam1(FTeams[0]);
    spiel->SetTeam2(FTeams[1]);
    spiel->SetSpielnummer(2);
    spiel->SetRundennummer(1);
    spiel->SetRundeKozoom(1);
    spiel->SetGestartet(true);
    spiel->SetAufgerufen(true);
    spiel->SetBeendet(true);
    spiel->SetGewinner(1);
    // Team 1 takes sets one and three (5:3, 5:4) and loses the second (2:5), which fits the winner
    // 1 set above.
    spiel->SetSaetze({{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(2, 5)}, {3, TSatzErgebnis(5, 4)}});
    // Only the table number is set, no table object. This is the state of a finished match, and
    // after reading it has to lead to the history of table 7.
    spiel->SetTischNummer(7);
    spiel->SetStartzeit(Zeit(9, 3, 7, 45));
    spiel->SetAufrufzeit(Zeit(9, 1, 0, 120));
    spiel->SetStopzeit(Zeit(9, 20, 59, 999));
    spiel->SetSpielTyp(TSpiel::TypVorrunde);
    spiel->SetDisziplinID(3);
    spiel->SetWiederaufruf(true);
    spiel->SetWiederaufrufTeamNr(2);
    spiel->SetWiederaufrufBeendet(true);
    spiel->SetWiederaufrufZeitpunkt(1, Zeit(9, 2, 0, 250));
    spiel->SetWiederaufrufZeitpunkt(2, Zeit(9, 4, 30, 500));
    spiel->SetWiederaufrufBeendetZeitpunkt(Zeit(9, 5, 0, 7));
    pugi::xml_document dokument;
    GetAsXML(NeuesXMLDokument(dokument), *spiel);
    const QByteArray golden = Golden("spiel");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(Text(dokument).toStdString(), golden.toStdString());

    // Read back inside a round.
    pugi::xml_document gelesen;
    ASSERT_TRUE(gelesen.load_buffer(golden.constData(), static_cast<size_t>(golden.size())));
    pugi::xml_node runde = VorrundeElement(Vorrunden(), {{"RundenID", "3"}});
    // append_copy makes a deep copy, so the match in the discipline element does not depend on the
    // golden document. The reference in SpieleBeendet is added separately, as the golden file
    // holds only the match.
    runde.child("SpieleGesamt").append_copy(gelesen.document_element().child("Spiel"));
    Liste(runde, "SpieleBeendet", {17});
    ASSERT_TRUE(Lesen());
    // The list holds pairs whose second part owns the round.
    const TSpiel* s = FHE->Vorrunden().at(0).second->GetSpielByID(17);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Team1(), FTeams[0]);
    EXPECT_EQ(s->Saetze(), spiel->Saetze());
    EXPECT_EQ(s->Startzeit(), Zeit(9, 3, 7, 45));
    EXPECT_EQ(s->Aufrufzeit(), Zeit(9, 1, 0, 120));
    EXPECT_EQ(s->Stopzeit(), Zeit(9, 20, 59, 999));
    // Re-call times to the millisecond, like every other event time.
    EXPECT_EQ(s->WiederaufrufZeitpunkt(1), Zeit(9, 2, 0, 250));
    EXPECT_EQ(s->WiederaufrufZeitpunkt(2), Zeit(9, 4, 30, 500));
    // Only re-calls 1 and 2 were set. Asking for the third gives an invalid time, not an error,
    // and the count stays at 2.
    EXPECT_FALSE(s->WiederaufrufZeitpunkt(3).isValid());
    EXPECT_EQ(s->WiederaufrufAnzahl(), 2);
    EXPECT_EQ(s->WiederaufrufBeendetZeitpunkt(), Zeit(9, 5, 0, 7));
    // The 1 at the end is the round and not the match number, which is 2 in this match.
    EXPECT_EQ(s->Bezeichnung(), QStringLiteral("HE") + IdsText(QStringLiteral("IDS_28")) + QStringLiteral(" 1"));
    // A finished match without table object goes into the history of its table number.
    EXPECT_EQ(s->Tisch(), nullptr);
    ASSERT_EQ(FTisch7->TischHistorie().size(), 1u);
    EXPECT_EQ(FTisch7->TischHistorie().front(), s);
    // Opponents and results come from the match.
    ASSERT_EQ(FTeams[0]->Gegner().size(), 1u);
    EXPECT_EQ(FTeams[0]->Gegner().front().Gegner, FTeams[1]);
    // The result is stored per round number: winner 1 in round 1 gives team 1 a 1 and team 2 a -1.
    EXPECT_EQ(FTeams[0]->Ergebnis(1), 1);
    EXPECT_EQ(FTeams[1]->Ergebnis(1), -1);
    EXPECT_EQ(FHE->AktRunde(), nullptr); // no "AktRunde": no current round
}

TEST_F(XMLRundenElemente, GoldenSchweizerRundeMitLaufendemSpiel)
{
    auto runde = std::make_unique<TSchweizerVorrunde>();
    runde->Init(1, true, FHE);
    runde->SetRundenID(4);
    runde->SetGestartet(true);
    // The round lists team 11 before team 12, while the match below has 12 as Team1. Mixing up the
    // two orders would therefore show in the golden text.
    runde->SetTeamListe({FTeams[0], FTeams[1]});
    auto neu = std::make_unique<TSpiel>();
    neu->SetSpielID(18);
    neu->SetTeam1(FTeams[1]);
    neu->SetTeam2(FTeams[0]);
    neu->SetSpielnummer(1);
    neu->SetRundennummer(1);
    neu->SetRundeKozoom(1);
    neu->SetGestartet(true);
    neu->SetTisch(FTisch7);
    neu->SetStartzeit(Zeit(9, 30, 0, 0));
    neu->SetSpielTyp(TSpiel::TypVorrunde);
    neu->SetDisziplinID(3);
    // The round takes ownership and returns the plain pointer, which the test itself puts among
    // the running matches.
    runde->SpieleAktuell().push_back(runde->AddSpielOhneListe(std::move(neu)));
    pugi::xml_document dokument;
    GetAsXML(NeuesXMLDokument(dokument), *runde, true);
    const QByteArray golden = Golden("vorrunde");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(Text(dokument).toStdString(), golden.toStdString());

    pugi::xml_document gelesen;
    ASSERT_TRUE(gelesen.load_buffer(golden.constData(), static_cast<size_t>(golden.size())));
    Vorrunden().append_copy(gelesen.document_element().child("Vorrunde"));
    // AktRunde refers to the RundenID, here 4, and not to the round number, which is 1.
    Setze(FDisziplinElement, {{"AktRunde", "4"}});
    ASSERT_TRUE(Lesen());
    ASSERT_NE(FHE->AktRunde(), nullptr);
    const TVorrunde* r = FHE->AktRunde();
    EXPECT_EQ(r->RundenID(), 4);
    EXPECT_TRUE(r->ErsteRunde());
    EXPECT_EQ(r->Teams(), (std::vector<TTeam*>{FTeams[0], FTeams[1]}));
    ASSERT_EQ(r->SpieleAktuell().size(), 1u);
    // A running match has to be linked from every side after reading: the table is occupied by it,
    // both teams know it or each other, and the tournament lists it among its running matches.
    TSpiel* laufend = r->SpieleAktuell().front();
    EXPECT_EQ(laufend->Tisch(), FTisch7);
    EXPECT_TRUE(FTisch7->Belegt());
    EXPECT_EQ(FTisch7->Spiel(), laufend);
    EXPECT_EQ(FTeams[0]->AktSpiel(), laufend);
    EXPECT_EQ(FTeams[0]->AktGegner(), FTeams[1]);
    EXPECT_EQ(Turnier().SpieleAktuell(), std::vector<TSpiel*>{laufend});
    // Each counter must lie above the highest id read, so that new objects get no id already in
    // use: round 4 requires at least 5, match 18 at least 19. The test asks for a minimum because
    // a counter may already stand higher.
    EXPECT_GE(IDCounter_Vorrunden().load(), 5);
    EXPECT_GE(IDCounter_Spiele().load(), 19);
}

TEST_F(XMLRundenElemente, GoldenKORundeMitTurnierplan)
{
    // The bracket is a local object and is not handed to the discipline. FHE therefore still has
    // no bracket when the golden file is read further down.
    TSingleKO ko(3, TKORunde::Profi);
    ko.SetStartPlatzierung(1);
    ko.SetGestartet(true);
    ko.SetBeendet(true);
    ko.SetTeamanzahlTurnier(2);
    ko.SetRunden(1);
    ko.SetSpielPlatz3(false);
    ko.SetSpielModusGR(FDaten->SpielModi().Spielmodus(1));
    ko.SetTeams({FTeams[0], FTeams[1]});
    auto neu = std::make_unique<TSpiel>();
    neu->SetSpielID(30);
    neu->SetTeam1(FTeams[0]);
    neu->SetTeam2(FTeams[1]);
    neu->SetRundeKozoom(99);
    neu->SetGestartet(true);
    neu->SetAufgerufen(true);
    neu->SetBeendet(true);
    // Team 2 wins 5:3, so the places entered below put team 12 first and team 11 second.
    neu->SetGewinner(2);
    neu->SetSaetze({{1, TSatzErgebnis(3, 5)}});
    neu->SetTischNummer(7);
    neu->SetStartzeit(QDateTime(QDate(2022, 7, 6), QTime(14, 0)));
    neu->SetAufrufzeit(QDateTime(QDate(2022, 7, 6), QTime(13, 59)));
    neu->SetStopzeit(QDateTime(QDate(2022, 7, 6), QTime(14, 12, 30, 500)));
    neu->SetSpielTyp(TSpiel::TypKO);
    neu->SetDisziplinID(3);
    neu->SetKORundenID(TKORunde::Profi);
    neu->SetFinale(true);
    // The 0 is the bracket round. With a single round it is both the first and the last, so the
    // match is the final.
    ko.SpieleBeendet().push_back(ko.AddSpiel(std::move(neu), 0));
    ko.Platzierungen().push_back({1, FTeams[1]});
    ko.Platzierungen().push_back({2, FTeams[0]});
    // Has to exist before the writing starts, because the trace lines of GetAsXML are checked
    // right after it. The same recording later serves the reading and the refused second bracket.
    TLogMitschnitt log;
    pugi::xml_document dokument;
    GetAsXML(NeuesXMLDokument(dokument), ko, true);
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion GetAsXML(KO-Runde) wird gestartet.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion GetAsXML(Spiel) wird beendet.")));
    const QByteArray golden = Golden("korunde");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(Text(dokument).toStdString(), golden.toStdString());

    // The multi-user client reads a bracket alone.
    pugi::xml_document gelesen;
    ASSERT_TRUE(gelesen.load_buffer(golden.constData(), static_cast<size_t>(golden.size())));
    TLeseKontext kontext;
    kontext.Modus = TLeseModus::Status;
    kontext.Turnier = &Turnier();
    // The system is passed in as text because only the KORunde element is handed over, and in a
    // discipline element the system is an attribute of its parent.
    const auto eingebaut = LeseKORundeXML(gelesen.document_element().child("KORunde"), QStringLiteral("SingleKO"),
                                          *FHE, kontext);
    ASSERT_TRUE(eingebaut) << eingebaut.error().toStdString();
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion SetKORundeFromXML wird gestartet.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion SetSpielFromXML wird beendet.")));
    TKORunde* k = *eingebaut;
    // The pointer returned is the bracket the discipline now holds, not a copy.
    EXPECT_EQ(FHE->ProfiKO(), k);
    EXPECT_FALSE(k->DoppelKO());
    EXPECT_TRUE(k->Beendet());
    EXPECT_EQ(k->SpielModusGR(), FDaten->SpielModi().Spielmodus(1));
    EXPECT_EQ(k->Teams(), (std::vector<TTeam*>{FTeams[0], FTeams[1]}));
    ASSERT_EQ(k->GetRunde(0).size(), 1u);
    const TSpiel* finale = k->GetRunde(0).front();
    EXPECT_EQ(finale->SpielID(), 30);
    EXPECT_EQ(finale->RundenBez(), QStringLiteral("Finale"));
    EXPECT_EQ(finale->Bezeichnung(), QStringLiteral("HE") + IdsText(QStringLiteral("IDS_40")) + QStringLiteral(" Finale"));
    ASSERT_EQ(k->Platzierungen().size(), 2u);
    EXPECT_EQ(k->Platzierungen()[0].Team, FTeams[1]);
    EXPECT_EQ(k->Platzierungen()[1].Platz, 2);
    EXPECT_EQ(k->SpieleBeendet(), std::vector<TSpiel*>{k->GetSpielByID(30)});

    // A second bracket of the same id is refused; the first stays.
    const auto nochmal = LeseKORundeXML(gelesen.document_element().child("KORunde"), QStringLiteral("SingleKO"),
                                        *FHE, kontext);
    // The refusal reaches the caller as an error value and is also written to the log with the
    // name of the discipline.
    ASSERT_FALSE(nochmal);
    EXPECT_TRUE(nochmal.error().contains(QStringLiteral("gibt es schon")));
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("Der Spielstand der Disziplin HE kann nicht gelesen werden")));
    EXPECT_EQ(FHE->ProfiKO(), k);
}

// ---- Reading rules -------------------------------------------------------------------------

TEST_F(XMLRundenElemente, FreilosWirdEinmalAngelegtUndWiederverwendet)
{
    pugi::xml_node runde = VorrundeElement(Vorrunden(), {});
    // The id -99 in Team2 stands for the bye. It is only a marker in the file: the team object
    // created for it has the id -1.
    SpielElement(runde.child("SpieleGesamt"), {{"SpielID", "40"}, {"Team1", "11"}, {"Team2", "-99"}});
    SpielElement(runde.child("SpieleGesamt"), {{"SpielID", "41"}, {"Team1", "12"}, {"Team2", "-99"}, {"Spielnummer", "2"}});
    Liste(runde, "SpieleOffen", {40, 41});
    // Makes sure that the bye team found afterwards was created by the reading and not by the
    // fixture.
    ASSERT_EQ(FHE->TeamFreilos(), nullptr);
    ASSERT_TRUE(Lesen());
    const TTeam* freilos = FHE->TeamFreilos();
    ASSERT_NE(freilos, nullptr);
    EXPECT_TRUE(freilos->TeamFreilos());
    EXPECT_EQ(freilos->TeamID(), -1);
    const TVorrunde* r = FHE->Vorrunden().front().second.get();
    EXPECT_EQ(r->GetSpielByID(40)->Team2(), freilos);
    EXPECT_EQ(r->GetSpielByID(41)->Team2(), freilos);
}

TEST_F(XMLRundenElemente, FolgespieleNurBeiIdGroesserNull)
{
    pugi::xml_node ko = KORundeElement(FDisziplinElement.append_child("Profirunde"), "SingleKO", 2, {});
    pugi::xml_node gesamt = ko.child("SpieleGesamt");
    // SpielGewinner "0" means that no match follows. The id is kept as 0 while the pointer stays
    // null, although a winner is already known.
    SpielElement(gesamt, {{"SpielID", "15"}, {"Team1", "11"}, {"Team2", "12"}, {"Spielnummer", "0"},
                          {"Rundennummer", "0"}, {"SpielTyp", "2"}, {"KORundenID", "0"}, {"Beendet", "-1"},
                          {"Gewinner", "1"}, {"SpielGewinner", "0"}});
    // Refers to match 17, which comes later in the list. The link can only be resolved once that
    // match has been read as well.
    SpielElement(gesamt, {{"SpielID", "16"}, {"Team1", "13"}, {"Team2", "14"}, {"Spielnummer", "1"},
                          {"Rundennummer", "0"}, {"SpielTyp", "2"}, {"KORundenID", "0"}, {"Beendet", "-1"},
                          {"Gewinner", "1"}, {"SpielGewinner", "17"}});
    SpielElement(gesamt, {{"SpielID", "17"}, {"Team1", "-1"}, {"Team2", "13"}, {"Spielnummer", "0"},
                          {"Rundennummer", "1"}, {"SpielTyp", "2"}, {"KORundenID", "0"}, {"Finale", "-1"}});
    for (const int id : {15, 16})
        Runde(ko, 0).append_child("Spiel").append_attribute("SpielID") = id;
    Runde(ko, 1).append_child("Spiel").append_attribute("SpielID") = 17;
    // Seeding places, one of them in the older spelling.
    pugi::xml_node teams = ko.child("Teams");
    // The seeding places are deliberately out of order: 13 has place 3, 11 place 1 and 12 place 2.
    // The team list has to come back sorted by place as 11, 12, 13.
    Setze(teams.append_child("Team"), {{"TeamID", "13"}, {"VorrundenPlatzierung", "3"}});
    Setze(teams.append_child("Team"), {{"TeamID", "11"}, {"VorrundenPlatzierung", "1"}});
    Setze(teams.append_child("Team"), {{"TeamID", "12"}, {"Vorrundenplatzierung", "2"}});
    ASSERT_TRUE(Lesen()) << Lesen().error().toStdString();

    const TKORunde* k = FHE->ProfiKO();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetSpielByID(15)->SpielGewinner(), nullptr);
    EXPECT_EQ(k->GetSpielByID(15)->SpielGewinnerID(), 0);
    EXPECT_EQ(k->GetSpielByID(16)->SpielGewinner(), k->GetSpielByID(17));
    EXPECT_EQ(k->Teams(), (std::vector<TTeam*>{FTeams[0], FTeams[1], FTeams[2]}));
    EXPECT_EQ(k->GetRunde(1).front()->RundenBez(), QStringLiteral("Finale"));
}

TEST_F(XMLRundenElemente, VierRundenKOPlatz3UndFinale)
{
    pugi::xml_node ko = KORundeElement(FDisziplinElement.append_child("Profirunde"), "SingleKO", 4,
                                       {{"TeamanzahlTurnier", "16"}});
    SpielElement(ko.child("SpieleGesamt"), {{"SpielID", "50"}, {"Spielnummer", "0"}, {"Rundennummer", "3"},
                                            {"SpielTyp", "2"}, {"KORundenID", "0"}, {"Finale", "-1"}});
    // Shares round 3 with the final but lacks the Finale flag. In the last round of a bracket that
    // plays for third place, this match is named with the text IDS_23 instead of "Finale".
    SpielElement(ko.child("SpieleGesamt"), {{"SpielID", "51"}, {"Spielnummer", "1"}, {"Rundennummer", "3"},
                                            {"SpielTyp", "2"}, {"KORundenID", "0"}});
    for (const int id : {50, 51})
        Runde(ko, 3).append_child("Spiel").append_attribute("SpielID") = id;
    ASSERT_TRUE(Lesen());
    const TKORunde* k = FHE->ProfiKO();
    EXPECT_EQ(k->GetSpielByID(50)->RundenBez(), QStringLiteral("Finale"));
    EXPECT_EQ(k->GetSpielByID(51)->RundenBez(), IdsText(QStringLiteral("IDS_23")));
}

TEST_F(XMLRundenElemente, NaechsteSchweizerRundeNurGestartetImTurnier)
{
    // Once with a next round that is not started, once with a started one. Only the second may put
    // its open match into the tournament's list.
    for (const char* gestartet : {"0", "-1"}) {
        SCOPED_TRACE(gestartet);
        pugi::xml_document dokument;
        // A new document per pass, so that Vorrunden() creates an empty container and no rounds of
        // the first pass are read again.
        FDisziplinElement = dokument.append_child("Disziplin");
        VorrundeElement(Vorrunden(), {{"RundenID", "1"}});
        VorrundeElement(Vorrunden(), {{"RundenID", "2"}, {"Rundennummer", "2"}, {"ErsteRunde", "0"}});
        Setze(FDisziplinElement, {{"AktRunde", "2"}});
        pugi::xml_node naechste = VorrundeElement(FDisziplinElement.append_child("NaechsteRunde"),
                                                  {{"RundenID", "3"}, {"Rundennummer", "3"}, {"Gestartet", gestartet}});
        SpielElement(naechste.child("SpieleGesamt"), {{"SpielID", "60"}, {"Team1", "11"}, {"Team2", "12"},
                                                       {"Rundennummer", "3"}, {"Vorgezogen", "-1"}});
        Liste(naechste, "SpieleOffen", {60});
        // The passes use slots 4 and 5. A fresh discipline is needed each time, since one that
        // already has rounds cannot be read into.
        TDisziplin* d = Disziplin(4 + (gestartet[0] == '-' ? 1 : 0), QStringLiteral("X"), TDisziplin::SystemSchweizer);
        for (int id = 11; id <= 12; ++id)
            d->AddTeam(std::make_unique<TTeam>(id, d->ID()));
        // The match was built with the default slot 3. Its discipline is corrected here, as soon
        // as the slot of this pass is known.
        Setze(naechste.child("SpieleGesamt").child("Spiel"), {{"DisziplinID", std::to_string(d->ID())}});
        // The list belongs to the tournament and outlives a pass. Emptying it makes the count
        // below depend on match 60 alone, as the other two rounds contain no matches.
        Turnier().SpieleOffen().clear();
        ASSERT_TRUE(Lesen(d)) << Lesen(d).error().toStdString();
        ASSERT_NE(d->AktRunde(), nullptr);
        EXPECT_EQ(d->AktRunde()->RundenID(), 2);
        ASSERT_NE(d->NaechsteRunde(), nullptr);
        EXPECT_EQ(d->NaechsteRunde()->Rundennummer(), 3);
        EXPECT_EQ(d->Vorrunden().size(), 2u); // the next round waits outside the list
        // Expects 1 for "-1" and 0 for "0".
        EXPECT_EQ(Turnier().SpieleOffen().size(), gestartet[0] == '-' ? 1u : 0u);
        Turnier().SpieleOffen().clear();
    }
}

TEST_F(XMLRundenElemente, TischlistenNurAusNeuererDatei)
{
    // The tables carry a fixed time, and the file is read once as 60 seconds older and once as 60
    // seconds newer.
    const QDateTime tischstand = QDateTime(QDate(2022, 7, 5), QTime(12, 0));
    FDaten->SetTischeZeitpunkt(tischstand);
    FDisziplinElement.append_child("TischeVorrunde").append_child("Tisch").text().set(7);
    // An unknown table number must not make the reading fail; the newer file is still accepted.
    FDisziplinElement.append_child("TischeProfiKO").append_child("Tisch").text().set(99); // no such table
    ASSERT_TRUE(Lesen(FHE, tischstand.addSecs(-60)));
    EXPECT_FALSE(FTisch7->Zuordnung(3, 0));
    // The second read into the same discipline is possible because the element contains only table
    // lists and no rounds.
    ASSERT_TRUE(Lesen(FHE, tischstand.addSecs(60)));
    EXPECT_TRUE(FTisch7->Zuordnung(3, 0));
}

TEST_F(XMLRundenElemente, DisziplinMitRundenWirdNichtNochmalGelesen)
{
    VorrundeElement(Vorrunden(), {});
    ASSERT_TRUE(Lesen());
    const auto nochmal = Lesen();
    // The refusal comes before anything is added: the discipline keeps the one round from the
    // first read.
    ASSERT_FALSE(nochmal);
    EXPECT_TRUE(nochmal.error().contains(QStringLiteral("schon Runden")));
    EXPECT_EQ(FHE->Vorrunden().size(), 1u);
}

// Monster-DYP: results of the players' own entries, and the next round taken from the list.
class XMLRundenMonsterDYP : public XMLRundenElemente
{
protected:
    void SetUp() override
    {
        XMLRundenElemente::SetUp();
        NeueDY();
    }
    // A new draw-your-partner discipline whose four players have their own entries.
    void NeueDY()
    {
        // The old discipline's matches leave the tournament's lists before it goes.
        Turnier().SpieleOffen().clear();
        Turnier().SpieleAktuell().clear();
        // Takes the old discipline out of its slot. From here on the pointers in FEigene must not
        // be used, which is why they are cleared next.
        Turnier().SetDisziplin(TDisziplin::SlotDY, nullptr);
        FEigene.clear();
        FDY = Disziplin(TDisziplin::SlotDY, QStringLiteral("DY"), TDisziplin::SystemMonsterDYP, true);
        FDY->SetMonsterDYP(true);
        // Players 101 to 104 each get a team of their own. FEigene[0] is the entry of player 101,
        // and results of drawn pairs are expected on these entries.
        for (int nr = 1; nr <= 4; ++nr)
            FEigene.push_back(NeuesTeam(FDY, Spieler(100 + nr)));
    }
    // Round aNr with the pairs (1, 2) against (3, 4) as team ids 70 + 2 aNr and 71 + 2 aNr.
    pugi::xml_node MDYPRunde(int aNr, int aGewinner, bool aBeendet)
    {
        // All ids follow from the round number. Round 3 gets the pairs 76 and 77 and the match 83,
        // so ids of different rounds do not collide.
        pugi::xml_node runde = VorrundeElement(Vorrunden(), {{"RundenID", std::to_string(aNr)},
                                                             {"Rundennummer", std::to_string(aNr)}});
        pugi::xml_node teams = runde.append_child("MonsterDYP-Teams");
        for (int paar = 0; paar < 2; ++paar) {
            // The pair exists only long enough to be written into the element. The discipline does
            // not know it beforehand, so the reading has to create it from the MonsterDYP-Teams
            // list.
            TTeam team(70 + 2 * aNr + paar, TDisziplin::SlotDY);
            team.SetKategorie(7);
            // Pair 0 takes the entries 0 and 1, pair 1 the entries 2 and 3. Each entry contributes
            // its first player, so the pair shares its players with the single entries.
            team.SetSpieler1(FEigene[static_cast<std::size_t>(2 * paar)]->Spieler1());
            team.SetSpieler2(FEigene[static_cast<std::size_t>(2 * paar + 1)]->Spieler1());
            GetAsXML(teams, team, true);
        }
        SpielElement(runde.child("SpieleGesamt"),
                     {{"SpielID", std::to_string(80 + aNr)}, {"Team1", std::to_string(70 + 2 * aNr)},
                      {"Team2", std::to_string(71 + 2 * aNr)}, {"Rundennummer", std::to_string(aNr)},
                      {"SpielTyp", "3"}, {"DisziplinID", "10"}, {"Beendet", aBeendet ? "-1" : "0"},
                      {"Gewinner", std::to_string(aGewinner)}});
        // The list has to agree with the Beendet flag of the match, so both depend on aBeendet.
        Liste(runde, aBeendet ? "SpieleBeendet" : "SpieleOffen", {80 + aNr});
        return runde;
    }
    tl::expected<void, QString> LeseDY() { return Lesen(FDY); }

    TDisziplin* FDY = nullptr;
    std::vector<TTeam*> FEigene;
};

TEST_F(XMLRundenMonsterDYP, SiegDesZweitenPaaresInRundeDrei)
{
    // Winner 2 is the pair of players 3 and 4. Their own entries get a 1 for round 3 and the other
    // two a -1, although rounds 1 and 2 are not in the file.
    MDYPRunde(3, 2, true);
    Setze(FDisziplinElement, {{"AktRunde", "3"}});
    ASSERT_TRUE(LeseDY()) << LeseDY().error().toStdString();
    EXPECT_EQ(FEigene[0]->Ergebnis(3), -1);
    EXPECT_EQ(FEigene[1]->Ergebnis(3), -1);
    EXPECT_EQ(FEigene[2]->Ergebnis(3), 1);
    EXPECT_EQ(FEigene[3]->Ergebnis(3), 1);
    ASSERT_EQ(FEigene[0]->MDYPSpiele().size(), 1u);
    EXPECT_EQ(FEigene[0]->MDYPSpiele().front().Ergebnis(), -1);
    // Partners and opponents are recorded as the single entries of the players, not as the drawn
    // pairs.
    EXPECT_EQ(FEigene[0]->MDYPSpiele().front().Mitspieler(), FEigene[1]);
    EXPECT_EQ(FEigene[0]->MDYPMitspieler(), std::vector<TTeam*>{FEigene[1]});
    EXPECT_EQ(FEigene[0]->MDYPGegenspieler(), (std::vector<TTeam*>{FEigene[2], FEigene[3]}));
    // 71 + 2 * 3 = 77 is the second pair of round 3. It is looked up among the drawn pairs and
    // must be the very object used as Team2 of match 83.
    const TTeam* paar = FDY->GetMDYPTeamByID(77);
    ASSERT_NE(paar, nullptr);
    EXPECT_EQ(paar->Spieler1(), FEigene[2]->Spieler1());
    EXPECT_EQ(paar->Spieler2(), FEigene[3]->Spieler1());
    EXPECT_EQ(FDY->Vorrunden().front().second->GetSpielByID(83)->Team2(), paar);
}

TEST_F(XMLRundenMonsterDYP, NaechsteRundeIstDieLetzteWennDieAktuelleNichtDieLetzteIst)
{
    for (const int aktuell : {2, 3}) {
        SCOPED_TRACE(aktuell);
        // Each pass reads three rounds, so it needs a discipline without any.
        NeueDY();
        pugi::xml_document dokument;
        FDisziplinElement = dokument.append_child("Disziplin");
        // Rounds 1 and 2 are finished with winner 1, while round 3 is open and has no winner.
        for (int nr = 1; nr <= 3; ++nr)
            MDYPRunde(nr, nr == 3 ? -1 : 1, nr < 3);
        Setze(FDisziplinElement, {{"AktRunde", std::to_string(aktuell)}});
        ASSERT_TRUE(LeseDY()) << LeseDY().error().toStdString();
        // All three rounds stand in the list, even the next one. This differs from the Swiss
        // system, where the next round is kept outside it.
        ASSERT_EQ(FDY->Vorrunden().size(), 3u);
        ASSERT_NE(FDY->AktRunde(), nullptr);
        EXPECT_EQ(FDY->AktRunde()->Rundennummer(), aktuell);
        // With round 2 current, the last round in the list, number 3, is the next one and the same
        // object. With round 3 current, none is left and the pointer is null.
        if (aktuell == 2)
            EXPECT_EQ(FDY->NaechsteRunde(), FDY->Vorrunden().back().second.get());
        else
            EXPECT_EQ(FDY->NaechsteRunde(), nullptr);
    }
}

} // namespace
