// Creating and editing tournaments and pre-registrations from the set-up form's values: the
// tournament and its disciplines, the messages to the database worker in their order, the
// actions, the file; and the form's rules (common preliminaries, limits, fee captions, codes).

#include "engines/neuesturnier.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/tdisziplin.h"
#include "engines/busfixture.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tteam.h"

namespace {

using NeuesTurnierTest = TurnierMitBusTest;

// A form for a new tournament "Cup" in "Ort" on 14.03.2024 at 09:45 with open doubles.
TNeuesTurnierWerte Grundwerte()
{
    TNeuesTurnierWerte werte;
    werte.Name = QStringLiteral(" Cup ");
    werte.Ort = QStringLiteral("Ort");
    werte.Startdatum = QDate(2024, 3, 14);
    werte.Startzeit = QTime(9, 45);
    werte.Enddatum = QDate(2024, 3, 14);
    werte.Liveticker = true;
    werte.StartgeldMitglieder = 7.5;
    werte.StartgeldJunioren = 2;
    werte.AufschlagNichtMitglieder = 3;
    werte.AufschlagNichtMitgliederJunioren = 1;
    werte.StartgeldDisziplin = 4;
    werte.StartgeldDisziplinJunioren = 0.5;
    werte.Aktiviert.fill(true);
    werte.Angehakt[0] = true;
    return werte;
}

std::unique_ptr<TDisziplin> Disziplin(int aSlot, const QString& aCode, bool aEinzel = false)
{
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(aSlot);
    disziplin->SetBezeichnung(aCode);
    disziplin->SetEinzel(aEinzel);
    return disziplin;
}

TZusatzDisziplinWerte Tab(const QString& aCode, bool aEinzel = false, bool aMannschaft = false, int aKategorie = 0)
{
    TZusatzDisziplinWerte tab;
    tab.Possible = true;
    tab.Kurz = aCode;
    tab.Lang = aCode + QStringLiteral(" lang");
    tab.Einzel = aEinzel;
    tab.Mannschaft = aMannschaft;
    tab.Kategorie = aKategorie;
    return tab;
}

// A live pre-registration without a central id, with the open doubles and a further discipline,
// chosen in the form (which also ticks the men's doubles).
std::unique_ptr<TTurnier> LiveVoranmeldungOhneID(TNeuesTurnierWerte& aWerte)
{
    auto v = std::make_unique<TTurnier>();
    v->SetLiveturnier(true);
    v->SetDisziplin(0, Disziplin(0, QStringLiteral("OD")));
    v->SetDisziplin(13, Disziplin(13, QStringLiteral("MX")));
    aWerte.GewaehlteVoranmeldung = v.get();
    aWerte.VoranmeldungDatei = QStringLiteral("Voranmeldung_Cup.xml");
    aWerte.Angehakt[2] = true;
    TZusatzDisziplinWerte tab = Tab(QStringLiteral("MX"));
    tab.Disziplin = v->Disziplin(13);
    aWerte.Tabs = {tab};
    return v;
}

// The backup folder the tournament of aWerte gets.
QString OrdnerDesNeuenTurniers(const TNeuesTurnierWerte& aWerte)
{
    TTurnier probe;
    probe.SetName(aWerte.Name.trimmed());
    probe.SetOrt(aWerte.Ort.trimmed());
    probe.SetTurnierstart(QDateTime(aWerte.Startdatum, aWerte.Startzeit));
    EXPECT_TRUE(probe.SetBackupVerz());
    return probe.BackupVerz();
}

// One confirm: what the form holds, which tournament the dialog edits (nullptr: a new one),
// and what must come out.
struct TBestaetigungsfall {
    const char* Name;
    // Prepares the form and, for the edit branch, the tournament (the hub's current one).
    std::function<TTurnier*(TNeuesTurnierWerte&, TDaten&, std::unique_ptr<TTurnier>& aVoranmeldung)> Vorbereiten;
    TSprache Sprache;
    std::vector<int> Folge;
    std::function<void(const TNeuesTurnierErgebnis&, const TDaten&)> Pruefen;
};

void PrintTo(const TBestaetigungsfall& aFall, std::ostream* aOut)
{
    *aOut << aFall.Name;
}

class BestaetigungTest : public NeuesTurnierTest, public ::testing::WithParamInterface<TBestaetigungsfall>
{
};

TEST_P(BestaetigungTest, BautTurnierSendetNachrichtenUndSchreibtDatei)
{
    const TBestaetigungsfall& fall = GetParam();
    TNeuesTurnierWerte werte = Grundwerte();
    std::unique_ptr<TTurnier> voranmeldung;
    TTurnier* bearbeitet = fall.Vorbereiten(werte, *FDaten, voranmeldung);
    FBus.Posts.clear();

    const TNeuesTurnierErgebnis ergebnis = NeuesTurnierBestaetigen(werte, bearbeitet, fall.Sprache);

    ASSERT_NE(ergebnis.Turnier, nullptr);
    EXPECT_EQ(ergebnis.Turnier, FDaten->Turnier());
    EXPECT_TRUE(ergebnis.Datei.has_value()) << ergebnis.Datei.error().toStdString();
    EXPECT_TRUE(QFileInfo::exists(FDaten->XMLDatei())) << FDaten->XMLDatei().toStdString();
    EXPECT_EQ(Datenbankfolge(), fall.Folge);
    if (!bearbeitet) {
        // A new tournament is the one the controllers work on from now on.
        EXPECT_EQ(GBackupController()->Turnier(), ergebnis.Turnier);
        EXPECT_EQ(GTurnierController()->Turnier(), ergebnis.Turnier);
    }
    fall.Pruefen(ergebnis, *FDaten);
}

TTurnier* Neu(TNeuesTurnierWerte&, TDaten&, std::unique_ptr<TTurnier>&)
{
    return nullptr;
}

const TBestaetigungsfall Bestaetigungsfaelle[] = {
    {"NurOffenesDoppel", Neu, TSprache::Deutsch, {23, 21, 100, 101},
     [](const TNeuesTurnierErgebnis& e, const TDaten& daten) {
         const TTurnier& t = *e.Turnier;
         EXPECT_TRUE(e.NeueDisziplin);
         for (int slot = 1; slot < TTurnier::AnzahlDisziplinen; ++slot)
             EXPECT_EQ(t.Disziplin(slot), nullptr) << slot;
         const TDisziplin* od = t.Disziplin(0);
         ASSERT_NE(od, nullptr);
         EXPECT_EQ(od->Kategorie(), 0);
         EXPECT_EQ(od->Bezeichnung(), QStringLiteral("OD"));
         EXPECT_EQ(od->BezeichnungLang(), QStringLiteral("Offenes Doppel"));
         EXPECT_FALSE(od->Einzel());
         EXPECT_EQ(od->ID(), 0);
         EXPECT_EQ(od->TurnierID(), -1);
         EXPECT_FALSE(od->BackupVerz().isEmpty());
         EXPECT_TRUE(QDir(od->BackupVerz()).exists());
         EXPECT_EQ(t.Name(), QStringLiteral("Cup"));
         EXPECT_EQ(t.Turnierstart(), QDateTime(QDate(2024, 3, 14), QTime(9, 45)));
         EXPECT_EQ(t.Turnierende(), QDateTime(QDate(2024, 3, 14), QTime(0, 0)));
         EXPECT_EQ(daten.XMLDatei(), daten.BackupVerz() + QStringLiteral("Cup_Ort_14_03_2024.xml"));
         EXPECT_TRUE(t.Liveturnier());
         EXPECT_TRUE(t.Oeffentlich());
         EXPECT_FALSE(t.VoranmeldungLaeuft());
         EXPECT_DOUBLE_EQ(t.StartgeldMitglieder(), 7.5);
         EXPECT_DOUBLE_EQ(t.AufschlagNichtMitgliederJunioren(), 1);
         EXPECT_DOUBLE_EQ(t.StartgeldDisziplinJunioren(), 0.5);
     }},
    {"EnglischeCodesUndUnterstrichImNamen",
     [](TNeuesTurnierWerte& w, TDaten&, std::unique_ptr<TTurnier>&) -> TTurnier* {
         w.Name = QStringLiteral("A_B");
         w.Ort = QStringLiteral("X_Y");
         w.Angehakt[1] = true;
         return nullptr;
     },
     TSprache::Englisch, {23, 21, 100, 101, 101},
     [](const TNeuesTurnierErgebnis& e, const TDaten& daten) {
         EXPECT_EQ(e.Turnier->Name(), QStringLiteral("A-B"));
         EXPECT_EQ(e.Turnier->Ort(), QStringLiteral("X-Y"));
         EXPECT_EQ(e.Turnier->Disziplin(0)->Bezeichnung(), QStringLiteral("OD"));
         EXPECT_EQ(e.Turnier->Disziplin(1)->Bezeichnung(), QStringLiteral("OS"));
         EXPECT_EQ(e.Turnier->Disziplin(1)->BezeichnungLang(), QStringLiteral("Open Singles"));
         EXPECT_TRUE(e.Turnier->Disziplin(1)->Einzel());
         EXPECT_EQ(daten.XMLDatei(), daten.BackupVerz() + QStringLiteral("A-B_X-Y_14_03_2024.xml"));
     }},
    {"LandsknechtMachtHerrendoppelZuMixed",
     [](TNeuesTurnierWerte& w, TDaten& daten, std::unique_ptr<TTurnier>&) -> TTurnier* {
         daten.Einstellungen().SetLandsknechtModus(true);
         w.Angehakt[0] = false;
         w.Angehakt[2] = true;
         return nullptr;
     },
     TSprache::Deutsch, {23, 21, 100, 101},
     [](const TNeuesTurnierErgebnis& e, const TDaten&) {
         const TDisziplin* mx = e.Turnier->Disziplin(2);
         ASSERT_NE(mx, nullptr);
         EXPECT_EQ(mx->Kategorie(), 8);
         EXPECT_EQ(mx->Bezeichnung(), QStringLiteral("MX"));
         EXPECT_EQ(mx->BezeichnungLang(), QStringLiteral("Mixed Doppel"));
     }},
    {"AusOnlineVoranmeldungOhneNeueAktionen",
     [](TNeuesTurnierWerte& w, TDaten&, std::unique_ptr<TTurnier>& v) -> TTurnier* {
         v = std::make_unique<TTurnier>();
         v->SetID(77);
         v->SetLiveturnier(true);
         v->SetGemeinsameVorrundeDoppel(true);
         v->SetDisziplin(0, Disziplin(0, QStringLiteral("OD")));
         v->SetDisziplin(13, Disziplin(13, QStringLiteral("MX")));
         w.GewaehlteVoranmeldung = v.get();
         w.VoranmeldungDatei = QStringLiteral("Voranmeldung_Cup.xml");
         w.Angehakt[2] = true;
         TZusatzDisziplinWerte tab = Tab(QStringLiteral("MX"));
         tab.Disziplin = v->Disziplin(13);
         w.Tabs = {tab};
         return nullptr;
     },
     TSprache::Deutsch, {23, 21, 129, 101},
     [](const TNeuesTurnierErgebnis& e, const TDaten&) {
         const TTurnier& t = *e.Turnier;
         EXPECT_EQ(t.ID(), 77);
         EXPECT_EQ(t.VoranmeldungDatei(), QStringLiteral("Voranmeldung_Cup.xml"));
         EXPECT_TRUE(t.GemeinsameVorrundeDoppel());
         ASSERT_NE(t.Disziplin(13), nullptr);
         EXPECT_EQ(t.Disziplin(13)->Bezeichnung(), QStringLiteral("MX"));
         EXPECT_EQ(t.Disziplin(0)->TurnierID(), 77);
     }},
    // A live pre-registration without a central id whose creation this run has not posted (the
    // program ended before the server took it): the event makes the central tournament, so it
    // announces every discipline, the pre-registration's too.
    {"AusLiveVoranmeldungOhneZentraleIDKuendigtJedeDisziplinAn",
     [](TNeuesTurnierWerte& w, TDaten&, std::unique_ptr<TTurnier>& v) -> TTurnier* {
         v = LiveVoranmeldungOhneID(w);
         return nullptr;
     },
     TSprache::Deutsch, {23, 21, 100, 101, 101, 101},
     [](const TNeuesTurnierErgebnis& e, const TDaten&) { EXPECT_EQ(e.Turnier->ID(), -1); }},
    // Its creation waits in the pending file of the very folder the event gets (an earlier run's
    // tournament made from it, ended before the server answered): the event continues it and
    // announces only what the pre-registration did not have.
    {"AusVoranmeldungDerenAnlageImOrdnerWartet",
     [](TNeuesTurnierWerte& w, TDaten& daten, std::unique_ptr<TTurnier>& v) -> TTurnier* {
         v = LiveVoranmeldungOhneID(w);
         const QString ordner = OrdnerDesNeuenTurniers(w);
         daten.VoranmeldungsanlageMitnehmen(daten.VoranmeldungenVerz() + w.VoranmeldungDatei, ordner);
         QFile offen(ordner + QStringLiteral("dbakt_offen.sav"));
         EXPECT_TRUE(offen.open(QIODevice::WriteOnly));
         offen.write("Zeile\r\n");
         return nullptr;
     },
     TSprache::Deutsch, {23, 21, 129, 101}, [](const TNeuesTurnierErgebnis&, const TDaten&) {}},
    // The folder's pending file is gone (sent or set aside): nothing to continue.
    {"AusVoranmeldungDerenOrdnerNichtsMehrTraegt",
     [](TNeuesTurnierWerte& w, TDaten& daten, std::unique_ptr<TTurnier>& v) -> TTurnier* {
         v = LiveVoranmeldungOhneID(w);
         daten.VoranmeldungsanlageMitnehmen(daten.VoranmeldungenVerz() + w.VoranmeldungDatei, OrdnerDesNeuenTurniers(w));
         return nullptr;
     },
     TSprache::Deutsch, {23, 21, 100, 101, 101, 101}, [](const TNeuesTurnierErgebnis&, const TDaten&) {}},
    {"NeueVoranmeldungMitGemeinsamerDoppelvorrunde",
     [](TNeuesTurnierWerte& w, TDaten&, std::unique_ptr<TTurnier>&) -> TTurnier* {
         w.Voranmeldung = true;
         w.Angehakt[2] = true;
         w.Angehakt[3] = true;
         w.Angehakt[11] = true;
         w.Limit[0] = QStringLiteral("16");
         w.Limit[2] = QStringLiteral("8");
         w.Limit[3] = QStringLiteral("5");
         w.Limit[11] = QStringLiteral("32");
         w.Limit[12] = QStringLiteral("64");
         return nullptr;
     },
     TSprache::Deutsch, {23, 100, 101, 101, 101, 101},
     [](const TNeuesTurnierErgebnis& e, const TDaten& daten) {
         const TTurnier& t = *e.Turnier;
         EXPECT_TRUE(t.VoranmeldungLaeuft());
         EXPECT_EQ(t.MaxTeilnehmerDoppel(), 32);
         EXPECT_EQ(t.MaxTeilnehmerEinzel(), -1);
         EXPECT_EQ(t.Disziplin(0)->MaxTeilnehmer(), -1);
         EXPECT_EQ(t.Disziplin(2)->MaxTeilnehmer(), -1);
         EXPECT_EQ(t.Disziplin(3)->MaxTeilnehmer(), 5);
         EXPECT_EQ(t.Disziplin(11)->MaxTeilnehmer(), 32);
         EXPECT_EQ(t.Disziplin(11)->Kategorie(), 5);
         EXPECT_TRUE(t.BackupVerz().isEmpty());
         for (int slot : {0, 2, 3, 11})
             EXPECT_TRUE(t.Disziplin(slot)->BackupVerz().isEmpty()) << slot;
         EXPECT_TRUE(daten.XMLDatei().startsWith(daten.VoranmeldungenVerz()));
     }},
    {"VoranmeldungBearbeitenSchreibtLimitsNeuOhneSicherungsordner",
     [](TNeuesTurnierWerte& w, TDaten& daten, std::unique_ptr<TTurnier>&) -> TTurnier* {
         TTurnier& t = *daten.Turnier();
         t.SetVoranmeldungLaeuft(true);
         // Its central tournament exists: the edit updates it.
         t.SetID(77);
         // Even a pre-registration that names a backup folder gives its disciplines none.
         t.SetName(QStringLiteral("Vor"));
         t.SetBackupVerz();
         t.SetDisziplin(0, Disziplin(0, QStringLiteral("OD")));
         t.Disziplin(0)->SetMaxTeilnehmer(10);
         t.SetDisziplin(10, Disziplin(10, QStringLiteral("DY")));
         w.Voranmeldung = true;
         w.Aktiviert[0] = false;
         w.Aktiviert[10] = false;
         w.Angehakt[10] = true;
         w.MonsterDYP = true;
         w.Angehakt[4] = true;
         w.Limit[0] = QStringLiteral("12");
         w.Limit[4] = QStringLiteral("6");
         return &t;
     },
     TSprache::Deutsch, {23, 129, 138, 101, 138},
     [](const TNeuesTurnierErgebnis& e, const TDaten&) {
         const TTurnier& t = *e.Turnier;
         EXPECT_TRUE(e.NeueDisziplin);
         EXPECT_EQ(t.Disziplin(0)->MaxTeilnehmer(), 12);
         ASSERT_NE(t.Disziplin(4), nullptr);
         EXPECT_EQ(t.Disziplin(4)->MaxTeilnehmer(), 6);
         EXPECT_EQ(t.Disziplin(4)->Kategorie(), 2);
         EXPECT_TRUE(t.Disziplin(4)->BackupVerz().isEmpty());
         EXPECT_FALSE(QDir(t.BackupVerz() + QStringLiteral("DD")).exists());
         EXPECT_TRUE(t.Disziplin(10)->MonsterDYP());
         EXPECT_TRUE(t.Disziplin(10)->BackupVerz().isEmpty());
     }},
    // A live pre-registration without a central id whose creation this run has not posted (the
    // program ended before the server took it): its edit creates it centrally, every discipline
    // it has (the further one too, not a team competition) and its pre-registered teams, in
    // that order, instead of updating a tournament the server does not have.
    {"VoranmeldungOhneZentraleIDWirdAngelegt",
     [](TNeuesTurnierWerte& w, TDaten& daten, std::unique_ptr<TTurnier>&) -> TTurnier* {
         TTurnier& t = *daten.Turnier();
         t.SetVoranmeldungLaeuft(true);
         t.SetName(QStringLiteral("Vor"));
         t.SetDisziplin(0, Disziplin(0, QStringLiteral("OD")));
         t.SetDisziplin(13, Disziplin(13, QStringLiteral("XY")));
         t.SetDisziplin(14, Disziplin(14, QStringLiteral("MA")));
         t.Disziplin(14)->SetTeamWettbewerb(true);
         t.Disziplin(0)->AddTeam(std::make_unique<TTeam>(-1, 0));
         t.Disziplin(0)->AddTeam(std::make_unique<TTeam>(-1, 0));
         w.Voranmeldung = true;
         w.Aktiviert[0] = false;
         w.Angehakt[4] = true;
         w.Tabs = {Tab(QStringLiteral("XY")), Tab(QStringLiteral("MA"), false, true)};
         w.Tabs[0].Disziplin = t.Disziplin(13);
         w.Tabs[1].Disziplin = t.Disziplin(14);
         return &t;
     },
     TSprache::Deutsch, {23, 100, 101, 101, 101, 104, 104},
     [](const TNeuesTurnierErgebnis& e, const TDaten& daten) {
         EXPECT_TRUE(e.NeueDisziplin);
         EXPECT_TRUE(daten.VoranmeldungsErstellungGesendet(e.Turnier->Ladenummer()));
     }},
    {"MannschaftstabWirdEinzelKategorie9OhneAktion",
     [](TNeuesTurnierWerte& w, TDaten&, std::unique_ptr<TTurnier>&) -> TTurnier* {
         w.Tabs = {Tab(QStringLiteral("MAN"), false, true), Tab(QStringLiteral("DYX"), false, false, 6),
                   Tab(QStringLiteral("OD")), Tab(QStringLiteral("XX"))};
         w.Tabs[2].Possible = false;
         return nullptr;
     },
     TSprache::Deutsch, {23, 21, 100, 101, 101, 101},
     [](const TNeuesTurnierErgebnis& e, const TDaten&) {
         const TTurnier& t = *e.Turnier;
         const TDisziplin* team = t.Disziplin(13);
         ASSERT_NE(team, nullptr);
         EXPECT_TRUE(team->Einzel());
         EXPECT_TRUE(team->TeamWettbewerb());
         EXPECT_EQ(team->Kategorie(), 9);
         EXPECT_FALSE(team->BackupVerz().isEmpty());
         EXPECT_TRUE(t.Disziplin(14)->DYP());
         EXPECT_EQ(t.Disziplin(14)->Kategorie(), 6);
         EXPECT_EQ(t.Disziplin(15)->Bezeichnung(), QStringLiteral("XX"));
         EXPECT_EQ(t.Disziplin(16), nullptr);
     }},
    {"VolleZusatzslotsVerwerfenNeueTabs",
     [](TNeuesTurnierWerte& w, TDaten& daten, std::unique_ptr<TTurnier>&) -> TTurnier* {
         TTurnier& t = *daten.Turnier();
         t.SetDisziplin(0, Disziplin(0, QStringLiteral("OD")));
         for (int slot = 13; slot < TTurnier::AnzahlDisziplinen; ++slot)
             t.SetDisziplin(slot, Disziplin(slot, QStringLiteral("B%1").arg(slot)));
         w.Aktiviert[0] = false;
         w.Tabs = {Tab(QStringLiteral("NEU"))};
         return &t;
     },
     TSprache::Deutsch, {23, 21, 129},
     [](const TNeuesTurnierErgebnis& e, const TDaten&) {
         EXPECT_FALSE(e.NeueDisziplin);
         EXPECT_EQ(e.Turnier->Disziplin(13)->Bezeichnung(), QStringLiteral("B13"));
         EXPECT_DOUBLE_EQ(e.Turnier->StartgeldDisziplin(), 4);
     }},
    {"OhneDatenbankKeineNachrichtAberDatei",
     [](TNeuesTurnierWerte&, TDaten& daten, std::unique_ptr<TTurnier>&) -> TTurnier* {
         daten.SetMitDatenbank(false);
         return nullptr;
     },
     TSprache::Deutsch, {},
     [](const TNeuesTurnierErgebnis& e, const TDaten&) { EXPECT_NE(e.Turnier->Disziplin(0), nullptr); }},
};

INSTANTIATE_TEST_SUITE_P(Faelle, BestaetigungTest, ::testing::ValuesIn(Bestaetigungsfaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// ---- Codes of added disciplines -----------------------------------------------------------

// A code names its discipline's folder and snapshots: whatever language each discipline was
// made in, a discipline the step adds takes no code another discipline of the tournament has.
// Codes already there stay; a typed code stays as typed.
struct TKuerzelfall {
    const char* Name;
    // The edited tournament's disciplines (slot, code); none: a new tournament.
    std::vector<std::pair<int, const char*>> Vorhanden;
    // The fixed slots checked now.
    std::vector<int> Neu;
    // Codes of new tabs that passed the check.
    std::vector<const char*> Tabs;
    TSprache Sprache;
    bool Landsknecht;
    std::vector<std::pair<int, const char*>> Erwartet;
};

void PrintTo(const TKuerzelfall& aFall, std::ostream* aOut)
{
    *aOut << aFall.Name;
}

class KuerzelTest : public NeuesTurnierTest, public ::testing::WithParamInterface<TKuerzelfall>
{
};

TEST_P(KuerzelTest, NeueDisziplinNimmtKeinVergebenesKuerzel)
{
    const TKuerzelfall& fall = GetParam();
    FDaten->Einstellungen().SetLandsknechtModus(fall.Landsknecht);
    TNeuesTurnierWerte werte = Grundwerte();
    werte.Angehakt = {};
    TTurnier* bearbeitet = nullptr;
    if (!fall.Vorhanden.empty()) {
        bearbeitet = FDaten->Turnier();
        for (const auto& [slot, code] : fall.Vorhanden) {
            bearbeitet->SetDisziplin(slot, Disziplin(slot, QString::fromLatin1(code)));
            if (slot < AnzahlFesteSlots) {
                werte.Angehakt[slot] = true;
                werte.Aktiviert[slot] = false;
            }
        }
    }
    for (int slot : fall.Neu)
        werte.Angehakt[slot] = true;
    for (const char* code : fall.Tabs)
        werte.Tabs.push_back(Tab(QString::fromLatin1(code)));

    const TNeuesTurnierErgebnis ergebnis = NeuesTurnierBestaetigen(werte, bearbeitet, fall.Sprache);

    ASSERT_NE(ergebnis.Turnier, nullptr);
    TTurnier& t = *ergebnis.Turnier;
    for (const auto& [slot, code] : fall.Vorhanden)
        EXPECT_EQ(t.Disziplin(slot)->Bezeichnung(), QString::fromLatin1(code)) << slot;
    for (const auto& [slot, code] : fall.Erwartet) {
        ASSERT_NE(t.Disziplin(slot), nullptr) << slot;
        EXPECT_EQ(t.Disziplin(slot)->Bezeichnung(), QString::fromLatin1(code)) << slot;
    }
    // One folder for each discipline.
    QStringList codes;
    QStringList ordner;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* d = t.Disziplin(slot);
        if (!d)
            continue;
        if (d->BackupVerz().isEmpty())
            d->SetBackupVerz();
        codes << d->Bezeichnung();
        ordner << d->BackupVerz();
        EXPECT_TRUE(QDir(d->BackupVerz()).exists()) << slot;
    }
    EXPECT_EQ(codes.size(), static_cast<qsizetype>(fall.Vorhanden.size() + fall.Erwartet.size()));
    EXPECT_EQ(codes.removeDuplicates(), 0) << codes.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(ordner.removeDuplicates(), 0) << ordner.join(QLatin1Char(' ')).toStdString();
}

const TKuerzelfall Kuerzelfaelle[] = {
    // The French junior doubles and singles go by the German women's and seniors' singles'
    // codes: they take their German ones.
    {"DeutschDannFranzoesisch", {{5, "DE"}, {9, "SE"}}, {6, 7}, {}, TSprache::Franzoesisch, false, {{6, "JD"}, {7, "JE"}}},
    {"FranzoesischDannDeutsch", {{6, "DE"}, {7, "SE"}}, {5, 9}, {}, TSprache::Deutsch, false, {{5, "WS"}, {9, "SS"}}},
    // Checked together with a tab of the slot's code: the typed code stays.
    {"TabUndSlotImSelbenSchritt", {}, {5}, {"WS"}, TSprache::Englisch, false, {{5, "DE"}, {13, "WS"}}},
    // Every language's code of the slot is taken: a last character makes it free.
    {"JedeSpracheVergeben", {{13, "OD"}}, {0}, {}, TSprache::Deutsch, false, {{0, "OD2"}}},
    {"AuchDieAusweichcodesVergeben", {{5, "DE"}, {13, "JD"}, {14, "DE2"}}, {6}, {}, TSprache::Franzoesisch, false,
     {{6, "DE3"}}},
    {"MixedDoppel", {{13, "MX"}}, {2}, {}, TSprache::Deutsch, true, {{2, "MX2"}}},
    // Further disciplines of one code (a pre-registration's file may have them): three
    // characters stay three.
    {"GleicheTabs", {}, {}, {"ABC", "ABC"}, TSprache::Deutsch, false, {{13, "ABC"}, {14, "AB2"}}},
};

INSTANTIATE_TEST_SUITE_P(Faelle, KuerzelTest, ::testing::ValuesIn(Kuerzelfaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// ---- Rules of the form ------------------------------------------------------------------

TEST(NeuesTurnierRegeln, LimitAusTextLiestZahlenSonstMinusEins)
{
    const std::pair<const char*, int> faelle[] = {{"", -1}, {"abc", -1}, {" 12 ", 12}, {"0", 0}, {"1x", -1}};
    for (const auto& [text, erwartet] : faelle)
        EXPECT_EQ(LimitAusText(QString::fromLatin1(text)), erwartet) << text;
}

TEST(NeuesTurnierRegeln, GemeinsameVorrundeErstAbZweiKategorien)
{
    struct TFall {
        int Anzahl;
        TGemeinsameVorrunde Box;
        bool Vorhanden;
        TGemeinsameVorrunde Erwartet;
    };
    const TFall faelle[] = {
        {1, {true, true, true}, false, {false, true, false}},   // hidden: an enabled box is unchecked
        {1, {true, false, true}, true, {false, false, true}},   // an existing common round stays
        {2, {false, true, false}, false, {true, true, false}},  // shown and free
        {3, {false, true, true}, true, {true, false, true}},    // already there: locked
        {0, {false, true, false}, false, {false, true, false}},
    };
    for (const TFall& fall : faelle) {
        const TGemeinsameVorrunde box = CheckGemeinsameVorrunde(fall.Anzahl, fall.Box, fall.Vorhanden);
        EXPECT_EQ(box.Sichtbar, fall.Erwartet.Sichtbar) << fall.Anzahl;
        EXPECT_EQ(box.Aktiviert, fall.Erwartet.Aktiviert) << fall.Anzahl;
        EXPECT_EQ(box.Angehakt, fall.Erwartet.Angehakt) << fall.Anzahl;
    }
}

TEST(NeuesTurnierRegeln, LimitsFolgenKategorienUndGemeinsamerVorrunde)
{
    std::array<bool, AnzahlFesteSlots> angehakt{};
    std::array<bool, AnzahlFesteSlots> limit{};
    angehakt[0] = angehakt[2] = angehakt[1] = true;
    limit[0] = true;
    TLimitSteuerung s = BerechneLimitSteuerung(angehakt, limit);
    EXPECT_TRUE(s.Sichtbar[0] && s.Sichtbar[2] && s.Sichtbar[1]);
    EXPECT_FALSE(s.Sichtbar[4]);
    EXPECT_TRUE(s.EditAktiviert[0]);
    EXPECT_FALSE(s.EditAktiviert[2]);
    EXPECT_FALSE(s.Sichtbar[SlotGemeinsamDoppel]);
    EXPECT_TRUE(s.TitelDoppel && s.TitelEinzel);

    // The common doubles preliminary takes over the doubles limits.
    angehakt[SlotGemeinsamDoppel] = true;
    limit[SlotGemeinsamDoppel] = true;
    s = BerechneLimitSteuerung(angehakt, limit);
    EXPECT_FALSE(s.Sichtbar[0] || s.Sichtbar[2]);
    EXPECT_TRUE(s.Sichtbar[1]);
    EXPECT_TRUE(s.Sichtbar[SlotGemeinsamDoppel] && s.EditAktiviert[SlotGemeinsamDoppel]);
    EXPECT_FALSE(s.Sichtbar[SlotGemeinsamEinzel]);

    s = BerechneLimitSteuerung({}, {});
    EXPECT_FALSE(s.TitelDoppel || s.TitelEinzel);
}

TEST(NeuesTurnierRegeln, StartgeldTexteJeNachITSFUndSprache)
{
    const TStartgeldTexte de = StartgeldTexte(false, TSprache::Deutsch);
    EXPECT_EQ(de.Gruppe, QStringLiteral("Startgelder"));
    EXPECT_EQ(de.Standard, QStringLiteral("Startgeld:"));
    EXPECT_EQ(de.Junioren, QStringLiteral("Startgeld Junioren:"));
    EXPECT_EQ(de.Aufschlag, QStringLiteral("Aufschlag für nicht beim Velmo gemeldete Teilnehmer"));
    EXPECT_FALSE(de.DisziplinGruppeSichtbar);
    const TStartgeldTexte itsf = StartgeldTexte(true, TSprache::Deutsch);
    EXPECT_EQ(itsf.Gruppe, QStringLiteral("Organisationspauschalen"));
    EXPECT_EQ(itsf.Standard, QStringLiteral("Organisationspauschale:"));
    EXPECT_EQ(itsf.Junioren, QStringLiteral("Organisationspauschale Junioren:"));
    EXPECT_EQ(itsf.Aufschlag, QStringLiteral("Aufschlag für nicht beim ITSF gemeldete Teilnehmer"));
    EXPECT_TRUE(itsf.DisziplinGruppeSichtbar);
    const TStartgeldTexte en = StartgeldTexte(true, TSprache::Englisch);
    EXPECT_EQ(en.Gruppe, QStringLiteral("Tournament Fees"));
    EXPECT_EQ(en.Standard, QStringLiteral("Tournament Fee:"));
}

TEST_F(NeuesTurnierTest, ZusatzCodeNurEindeutigUndAlsOrdnernameUnveraendert)
{
    // A snapshot's name takes "<number of up to six digits>_", the code, "_dd_mm_yyyy.xml" and
    // the writer's temporary suffix within one entry of 255 bytes.
    static const std::string kLangGenug(255 - 7 - 7 - 1 - 10 - 4, 'K');
    static const std::string kZuLang(kLangGenug.size() + 1, 'K');
    TTurnier& t = Turnier();
    t.SetDisziplin(0, Disziplin(0, QStringLiteral("OD")));
    t.SetDisziplin(13, Disziplin(13, QStringLiteral("MX")));
    const TDisziplin* eigene = t.Disziplin(13);
    struct TFall {
        const char* Code;
        bool MitTurnier;
        const TDisziplin* Eigene;
        QStringList Andere;
        bool Erlaubt;
    };
    const TFall faelle[] = {
        {"", false, nullptr, {}, false},
        {"  ", true, nullptr, {}, false},
        {"OD", false, nullptr, {}, false},
        {"GE", false, nullptr, {}, false},
        {"MX", false, nullptr, {}, true},
        {"GE", true, nullptr, {}, true},   // a tournament without GE: free
        {"MX", true, nullptr, {}, false},
        {"MX", true, eigene, {}, true},    // its own code
        {"OD", true, nullptr, {}, false},
        // Codes that differ only by case name one folder where the file system ignores case.
        {"od", false, nullptr, {}, false},
        {"od", true, nullptr, {}, false},
        {"mX", true, nullptr, {}, false},
        {"mx", true, eigene, {}, true},
        {"abc", false, nullptr, {QStringLiteral("XY"), QStringLiteral("ABC ")}, false},
        {"ABC", false, nullptr, {QStringLiteral("XY"), QStringLiteral("ABC ")}, false},
        {" AB", false, nullptr, {QStringLiteral("XY")}, true},
        {"A/B", false, nullptr, {}, false},
        {"A\\B", false, nullptr, {}, false},
        {"A:", false, nullptr, {}, false},
        {"A*", false, nullptr, {}, false},
        {".", false, nullptr, {}, false},
        {"..", false, nullptr, {}, false},
        {"...", false, nullptr, {}, false},
        {"A.B", false, nullptr, {}, true},
        // Dots inside name the folder and the snapshots as they are.
        {"a..", false, nullptr, {}, true},
        {"..a", false, nullptr, {}, true},
        // What the file-name rule removes: a direction override, a line separator.
        {"A\u202EB", false, nullptr, {}, false},
        {"A\u2028B", false, nullptr, {}, false},
        // A code as long as a snapshot's name allows, and one character more.
        {kLangGenug.c_str(), false, nullptr, {}, true},
        {kZuLang.c_str(), false, nullptr, {}, false},
    };
    for (const TFall& fall : faelle)
        EXPECT_EQ(ZusatzCodeErlaubt(QString::fromUtf8(fall.Code), fall.MitTurnier ? &t : nullptr, fall.Eigene, fall.Andere),
                  fall.Erlaubt)
            << fall.Code;
}

} // namespace
