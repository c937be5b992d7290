// The match controller: the life of preliminary, group and Monster-DYP matches from creation to
// the end of their round, the shared match operations, the team flags, the table's lock
// command and the result change, with the actions and journal lines each step produces.

#include <QDateTime>

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engines/ispielstarter.h"
#include "engines/spielereignistext.h"
#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/ispielpanelablageport.h"
#include "model/ports/ispielpanelpoolport.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/recordingports.h"
#include "turnierfixture.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// A round without a draw of its own: the tests create its matches through the controller.
class TestRunde : public TVorrunde
{
public:
    void ErstelleErsteRunde() override {}
    void ErstelleRunde() override {}
    void ErstelleSpiel() override {}
    // Does nothing, so when a test sees a round finished, that state was not set by this override.
    void VorrundeBeenden() override {}
    void GetErgebnisseAsXML(pugi::xml_node& /*aRoot*/) override {}
    // Reports that no team was taken. Teams reach a following round in these tests through the
    // controller.
    bool AddTeamErsteRunde(TTeam* /*aTeam*/) override { return false; }
};

// Notes a request to start matches but starts none. Waiting matches therefore stay where the
// controller put them, and a test decides itself what runs on which table.
class RecordingStarter : public ISpielStarter, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;
    void StarteSpiele(const QString& aAktionstext, bool aCheckOtherDiszi) override
    {
        // The text is kept apart because the shared log entry carries just the flag, as in
        // "Starter.StarteSpiele(true)". The log gives the order against other calls, the list
        // gives the wording.
        Texte.append(aAktionstext);
        Protokolliere(QStringLiteral("StarteSpiele"), recording_detail::Bool(aCheckOtherDiszi));
    }
    QStringList Texte;
};

// Panels by name; the pool hands out new ones and the table panels are made on first use.
class PanelWerk : public ISpielPanelPoolPort, public ISpielPanelAblagePort, public IWiederaufrufAnzeigePort,
                  public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    // The panel is created on the heap and owned by FPanels, so the returned pointer stays valid
    // when the vector grows. Registering the name here lets later log entries name a panel instead
    // of showing an address.
    ISpielPanelPort* Neu(const QString& aName)
    {
        FPanels.push_back(std::make_unique<RecordingSpielPanel>(aName, FProtokoll));
        Namen[FPanels.back().get()] = aName;
        return FPanels.back().get();
    }
    // An unknown panel, including nullptr, gives "?" instead of adding an entry or failing, so the
    // mismatch appears in the compared log text.
    QString Name(ISpielPanelPort* aPanel) const
    {
        const auto it = Namen.find(aPanel);
        return it == Namen.end() ? QStringLiteral("?") : it->second;
    }

    // Pool
    ISpielPanelPort* NeuesSpielPanel(TSpielPanelAnsicht aAnsicht) override
    {
        // The array is indexed with the value of the view, so its order has to follow the
        // enumeration: 0 for round tab, 1 for overview, 2 for information screen. The number
        // appended is the count of panels made before, so names differ.
        static const char* const art[] = {"Runden", "Uebersicht", "Info"};
        return Neu(QStringLiteral("%1%2").arg(QLatin1String(art[static_cast<int>(aAnsicht)])).arg(FPanels.size()));
    }
    // Parked panels are not handed out again: NeuesSpielPanel makes a new one each time, and
    // FPanels keeps the old ones alive until the fixture ends.
    void SpielPanelParken(ISpielPanelPort* /*aPanel*/, TSpielPanelAnsicht /*aAnsicht*/) override {}
    void SpielPanelAktivieren(ISpielPanelPort* /*aPanel*/) override {}

    // Placement
    ISpielPanelPort* TischPanel(TTisch* aTisch, TSpielPanelAnsicht aAnsicht, int aMonitor) override
    {
        // Table, view and monitor together identify a table panel. Asking again with the same
        // three returns the same panel, so showing a match twice does not change its names.
        const auto schluessel = std::make_tuple(aTisch, static_cast<int>(aAnsicht), aMonitor);
        auto it = FTischPanels.find(schluessel);
        // The lookup comes first because Neu creates and registers a panel each time it is
        // evaluated. Passing it straight to emplace would leave a surplus panel behind whenever
        // the key already exists.
        if (it == FTischPanels.end())
            it = FTischPanels
                     .emplace(schluessel, Neu(QStringLiteral("Tisch%1_%2_%3")
                                                  .arg(aTisch->Tischnummer())
                                                  .arg(static_cast<int>(aAnsicht))
                                                  .arg(aMonitor)))
                     .first;
        return it->second;
    }
    // Logged as panel name, round number and top, for example
    // "Werk.PlatziereInRunde(Runden0,1,0)". Tests compare whole entries, so the order and the
    // commas belong to what they rely on.
    void PlatziereInRunde(ISpielPanelPort* aPanel, TVorrunde* aRunde, int aTop) override
    {
        Protokolliere(QStringLiteral("PlatziereInRunde"),
                      Name(aPanel) + QLatin1Char(',') + QString::number(aRunde->Rundennummer()) + QLatin1Char(',')
                          + QString::number(aTop));
    }
    void PlatziereWartend(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht, int aMonitor, int aTop) override
    {
        Protokolliere(QStringLiteral("PlatziereWartend"), Name(aPanel) + QLatin1Char(',')
                                                              + QString::number(static_cast<int>(aAnsicht))
                                                              + QLatin1Char(',') + QString::number(aMonitor)
                                                              + QLatin1Char(',') + QString::number(aTop));
    }
    void SetzeTop(ISpielPanelPort* aPanel, int aTop) override
    {
        Protokolliere(QStringLiteral("SetzeTop"), Name(aPanel) + QLatin1Char(',') + QString::number(aTop));
    }
    // A fixed height makes positions that depend on it the same in each run.
    int Hoehe(ISpielPanelPort* /*aPanel*/) override { return 25; }

    // Re-call labels
    void VerbergeWiederaufrufKnoepfe(ISpielPanelPort* aPanel) override
    {
        Protokolliere(QStringLiteral("VerbergeWiederaufrufKnoepfe"), Name(aPanel));
    }
    // The colour is written as a word so that a test can tell the red hint from the plain one.
    // Each value other than Rot is logged as "weiss".
    void ZeigeWiederaufruf(ISpielPanelPort* aPanel, int aTeamnr, const QString& aText,
                           TWiederaufrufFarbe aFarbe) override
    {
        Protokolliere(QStringLiteral("ZeigeWiederaufruf"),
                      Name(aPanel) + QLatin1Char(',') + QString::number(aTeamnr) + QLatin1Char(',') + aText
                          + QLatin1Char(',')
                          + (aFarbe == TWiederaufrufFarbe::Rot ? QStringLiteral("rot") : QStringLiteral("weiss")));
    }

    std::map<ISpielPanelPort*, QString> Namen;

private:
    // Sole owner of the panels. The name map and the table panels hold plain pointers into it, and
    // matches are given such pointers too.
    std::vector<std::unique_ptr<RecordingSpielPanel>> FPanels;
    std::map<std::tuple<TTisch*, int, int>, ISpielPanelPort*> FTischPanels;
};

class TurnierControllerTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the following lines already use FDaten and the tournament,
        // which this class does not create itself.
        TurnierDisziplinTest::SetUp();
        // The bus is set before the controller and the teams are created, so that nothing they
        // post is missed. Most tests call Vergessen later to drop what the preparation produced.
        SetWorkerBus(&FBus);
        // Actions for the central database are expected in the tests below, so the setting is
        // switched on for the whole fixture. AlsClient shows the case in which none are sent
        // despite it.
        FDaten->SetMitDatenbank(true);
        FDaten->SetHauptfenster(&FFenster);
        FDaten->SetRueckfrage(&FRueckfrage);
        FDaten->SetErgebnisDialoge(&FErgebnis);
        Uebersichten().push_back(&FBildschirm);
        TBackupController::Create()->SetTurnier(&Turnier());
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
        FController->SetPanelAblage(&FWerk);
        FController->SetWiederaufrufAnzeige(&FWerk);
        // One object serves as pool, placement and re-call display. Name can therefore identify a
        // panel no matter which of these ports handed it out.
        Turnier().SetSpielPanelPool(&FWerk);

        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"), true);
        FDisziplin->SetFrame(&FFrame);
        // The starter is registered for slot 0, the slot in which FDisziplin was created one step
        // before. Both have to agree for start requests to arrive in FStarter.
        FController->SetSpielStarter(0, &FStarter);
        for (int i = 0; i < 6; ++i)
            FTeams.push_back(Team(QStringLiteral("Spieler%1").arg(i + 1)));
        // The round has to be created and made the current one before matches are added, because a
        // match created in the next round instead counts as brought forward.
        FRunde = NeueRunde(1);
        FDisziplin->SetAktRunde(FRunde);
        for (int nr = 1; nr <= 3; ++nr)
            Tisch(nr);
    }
    // Create and Free count references, so one Free may not be enough. The loop runs until the
    // global instance is gone, which keeps a controller from one test out of the next, and it
    // finishes before the base takes its objects down.
    void TearDown() override
    {
        while (TTurnierController* controller = GTurnierController())
            controller->Free();
        TurnierDisziplinTest::TearDown();
    }

    // Builds a one-player team in the given discipline, or in FDisziplin when none is given. The
    // counter is raised before use, so the first player has ID 1 and pass "S1", and later ones do
    // not collide.
    TTeam* Team(const QString& aName, TDisziplin* aDisziplin = nullptr)
    {
        TDisziplin* disziplin = aDisziplin ? aDisziplin : FDisziplin;
        ++FSpielerID;
        TSpieler* spieler = NeuerSpieler(FSpielerID, QStringLiteral("S%1").arg(FSpielerID));
        spieler->SetNachname(aName);
        return NeuesTeam(disziplin, spieler);
    }
    // Init gets true as its second argument for round 1 and false for later numbers. The
    // discipline takes over the round, and the pointer returned by AddVorrunde is what the tests
    // keep using.
    TVorrunde* NeueRunde(int aNummer, TDisziplin* aDisziplin = nullptr)
    {
        TDisziplin* disziplin = aDisziplin ? aDisziplin : FDisziplin;
        auto runde = std::make_unique<TestRunde>();
        runde->Init(aNummer, aNummer == 1, disziplin);
        return disziplin->AddVorrunde(aNummer, std::move(runde));
    }
    // The table is active and assigned to slot 0 for preliminary rounds. Tests that play in
    // another slot have to add that assignment themselves before they start a match.
    TTisch* Tisch(int aNummer)
    {
        auto tisch = std::make_unique<TTisch>(aNummer);
        tisch->SetAktiv(true);
        tisch->SetZuordnung(0, TTisch::RundenartVorrunde, true);
        return FDaten->AddTisch(std::move(tisch));
    }
    // What the scheduler does to start a waiting match on a table.
    bool Starte(TSpiel* aSpiel, TTisch* aTisch, TVorrunde* aRunde)
    {
        // The waiting panels are given up before the start, and the match is shown again
        // afterwards, when it has a table. In the other order the match would still hold its
        // waiting panels while being shown at the table.
        FController->VorrundenSpielAusblenden(aSpiel);
        // The result of starting a Monster-DYP match is not used; the comma expression yields true
        // for it. For other matches the result tells whether the match is running, which is false
        // for a bye.
        const bool laeuft = aSpiel->IsMonsterDYPSpiel()
                                ? (FController->MonsterDYPSpielStarten(aSpiel, aTisch, aRunde), true)
                                : FController->VorrundenSpielStarten(aSpiel, aTisch, aRunde);
        FController->VorrundenSpielAnzeigen(aSpiel, aRunde, true);
        // A bye is decided during the start and already lies among the finished matches. Moving it
        // to the running ones would undo that.
        if (!aSpiel->Beendet())
            aRunde->VerschiebeSpiel(aSpiel, TVorrunde::TSpielliste::Aktuell);
        return laeuft;
    }
    // Winner and sets are entered before the controller is called, since ending the match
    // evaluates them. Winner 1 gets a 5:3 set and each other value 3:5. The kind of match then
    // selects the call that ends it.
    void Beende(TSpiel* aSpiel, int aGewinner)
    {
        aSpiel->SetGewinner(aGewinner);
        aSpiel->SetSaetze({{1, aGewinner == 1 ? TSatzErgebnis(5, 3) : TSatzErgebnis(3, 5)}});
        if (aSpiel->IsGruppenspiel())
            FController->GruppenSpielBeenden(aSpiel);
        else if (aSpiel->IsMonsterDYPSpiel())
            FController->MonsterDYPSpielBeenden(aSpiel);
        else
            FController->VorrundenSpielBeenden(aSpiel);
    }

    // The action numbers the dispatcher handed to the database worker, in order.
    std::vector<int> Aktionen() const
    {
        return FBus.DatenbankAktionen();
    }
    // The journal lines: the status type and the description of each.
    std::vector<std::pair<int, QString>> Journal() const
    {
        // A journal line arrives as one text with fields separated by "###". The second field is
        // the type and the last one the description; posts for other worker tasks are skipped.
        std::vector<std::pair<int, QString>> zeilen;
        for (const auto& post : FBus.Posts) {
            if (post.Task != WorkerTaskStatus)
                continue;
            // split returns at least one element, so last() is valid even for an empty text. A
            // missing second field would read as type 0, which is also the type of a started
            // match.
            const QStringList felder = post.Wert.toString().split(QStringLiteral("###"));
            zeilen.emplace_back(felder.value(1).toInt(), felder.last());
        }
        return zeilen;
    }
    std::vector<int> JournalTypen() const
    {
        std::vector<int> typen;
        for (const auto& [typ, text] : Journal())
            typen.push_back(typ);
        return typen;
    }
    // Clears the posts, the shared log and the start texts, but leaves tournament, matches and
    // tables as they are. Called just before a step, it lets the expectations name exactly what
    // that step produced.
    void Vergessen()
    {
        FBus.Posts.clear();
        FProtokoll.Clear();
        FStarter.Texte.clear();
    }
    // Compares complete entries including the arguments. The filter calls in some tests differ
    // from this: they match a part of an entry and count the hits.
    bool ProtokollEnthaelt(const QString& aEintrag) const { return FProtokoll.Eintraege().contains(aEintrag); }
    // Gives the position of the first such entry, or -1 if there is none. Tests that compare
    // positions therefore check for 0 or more as well.
    qsizetype ProtokollIndex(const QString& aEintrag) const { return FProtokoll.Eintraege().indexOf(aEintrag); }
    // Turns the instance into a client. Tests call it before they create a match, so that creation
    // already runs in that role.
    void AlsClient() { FDaten->Einstellungen().SetMultiuserServer(false); }

    // Has to stay the first of these members: the recorders below take it in their initialisers,
    // and members are set up in order of declaration and destroyed in reverse.
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    RecordingHauptfenster FFenster{QStringLiteral("Fenster"), FProtokoll};
    RecordingRueckfrage FRueckfrage{QStringLiteral("Rueckfrage"), FProtokoll};
    RecordingErgebnisPort FErgebnis{QStringLiteral("Ergebnis"), FProtokoll};
    RecordingUebersicht FBildschirm{QStringLiteral("Bildschirm"), FProtokoll, 1};
    RecordingFrame FFrame{QStringLiteral("Frame"), FProtokoll};
    RecordingStarter FStarter{QStringLiteral("Starter"), FProtokoll};
    PanelWerk FWerk{QStringLiteral("Werk"), FProtokoll};
    // Not owned here. The instance lives by its reference count and is released in TearDown.
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
    TVorrunde* FRunde = nullptr;
    std::vector<TTeam*> FTeams;
    qint64 FSpielerID = 0;
};

// ---- Instance ------------------------------------------------------------------------------

// Every event text of a knock-out, a preliminary and a group match, the texts every match
// action and journal line carries; a knock-out match being created without its second team
// shows "?" for it.
TEST(SpielEreignistexte, JedesEreignisJedeSpielart)
{
    // Marked as a team with a name of its own, so the texts show that name and no players are
    // needed.
    const auto team = [](int aID, const QString& aName) {
        auto t = std::make_unique<TTeam>(aID, 0);
        t->SetEinzel(true);
        t->SetMannschaft(true);
        t->SetMannschaftsname(aName);
        return t;
    };
    const auto heim = team(1, QStringLiteral("Adler"));
    const auto gast = team(2, QStringLiteral("Bären"));
    // The round name ends in a blank on purpose: the text for a created match joins it directly to
    // the discipline, which gives "Halbfinale OD". Round number and match number are set for all
    // kinds, though not each text shows them.
    const auto spiel = [&](int aTyp, bool aMitGast) {
        auto s = std::make_unique<TSpiel>();
        s->SetSpielTyp(aTyp);
        s->SetTeam1(heim.get());
        if (aMitGast)
            s->SetTeam2(gast.get());
        s->SetSpielnummer(3);
        s->SetRundennummer(2);
        s->SetDisziplinBez(QStringLiteral("OD"));
        s->SetRundenBez(QStringLiteral("Halbfinale "));
        s->SetBezeichnung(QStringLiteral("OD: Halbfinale 3"));
        return s;
    };
    const auto ko = spiel(TSpiel::TypKO, true);
    const auto koOhneGast = spiel(TSpiel::TypKO, false);
    const auto vorrunde = spiel(TSpiel::TypVorrunde, true);
    const auto gruppe = spiel(TSpiel::TypGruppe, true);

    // The closing bracket is left out because the texts go on differently after the pairing: ")
    // beendet.", ")" or ").".
    const QString p = QStringLiteral(" (Adler gegen Bären");
    const QString b = QStringLiteral("OD: Halbfinale 3");
    // Preliminary matches are introduced by discipline and round number, whereas knock-out matches
    // use their own label.
    const QString v = QStringLiteral("OD: Vorrunde 2");
    // Each row gives a match, an event number and the full text. Event 18 yields an empty text for
    // a knock-out match, whose creation is event 17, and the unknown event 99 does so too.
    const struct {
        const TSpiel* Spiel;
        int Ereignis;
        QString Text;
    } faelle[] = {
        {ko.get(), 0, b + p + QStringLiteral(") gestartet.")},
        {ko.get(), 1, b + p + QStringLiteral(") beendet.")},
        {ko.get(), 11, b + p + QStringLiteral(") beendet.")},
        {ko.get(), 2, b + p + QStringLiteral(") aufgerufen.")},
        {ko.get(), 3, b + QStringLiteral(", Aufruf für Spiel zurückgesetzt.") + p + QStringLiteral(")")},
        {ko.get(), 4, b + QStringLiteral(", Spiel gesperrt.") + p + QStringLiteral(")")},
        {ko.get(), 5, b + QStringLiteral(", Sperre für Spiel aufgehoben.") + p + QStringLiteral(")")},
        {ko.get(), 6, b + QStringLiteral(", Spiel zurückgestellt.") + p + QStringLiteral(")")},
        {ko.get(), 8, b + QStringLiteral(", Ergebnis geändert Spiel") + p + QStringLiteral(").")},
        {ko.get(), 10, b + QStringLiteral(", Spiel neu gestartet") + p + QStringLiteral(").")},
        {ko.get(), 17, QStringLiteral("Halbfinale OD, Spiel 3") + p + QStringLiteral(") erstellt.")},
        {koOhneGast.get(), 17, QStringLiteral("Halbfinale OD, Spiel 3 (Adler gegen ?) erstellt.")},
        {ko.get(), 18, QString()},
        {ko.get(), 40, b + QStringLiteral(", Spiel wiederaufgerufen.") + p + QStringLiteral(")")},
        {ko.get(), 41, b + QStringLiteral(", Wiederaufruf beendet Spiel Adler gegen Bären")},
        {ko.get(), 42, b + QStringLiteral(", Wiederaufruf zurückgesetzt Spiel Adler gegen Bären")},
        {ko.get(), 50, b + QStringLiteral(", Freilos ersetzt in Spiel") + p + QStringLiteral(").")},
        {ko.get(), 99, QString()},
        {vorrunde.get(), 0, v + QStringLiteral(", Spiel 3") + p + QStringLiteral(") gestartet.")},
        {vorrunde.get(), 1, v + QStringLiteral(", Spiel 3") + p + QStringLiteral(") beendet.")},
        {vorrunde.get(), 2, v + QStringLiteral(", Spiel 3") + p + QStringLiteral(") aufgerufen.")},
        {vorrunde.get(), 3, v + QStringLiteral(", Aufruf für Spiel 3") + p + QStringLiteral(") zurückgesetzt.")},
        {vorrunde.get(), 4, v + QStringLiteral(", Spiel 3") + p + QStringLiteral(") gesperrt.")},
        {vorrunde.get(), 5, v + QStringLiteral(", Sperre für Spiel 3") + p + QStringLiteral(") aufgehoben.")},
        {vorrunde.get(), 6, v + QStringLiteral(", Spiel 3") + p + QStringLiteral(") zurückgestellt.")},
        {vorrunde.get(), 7, v + QStringLiteral(", Vorgezogenes Spiel 3") + p + QStringLiteral(") erstellt.")},
        {vorrunde.get(), 8, v + QStringLiteral(", Ergebnis geändert Spiel 3") + p + QStringLiteral(").")},
        {vorrunde.get(), 10, v + QStringLiteral(", Spiel neu gestartet") + p + QStringLiteral(").")},
        {vorrunde.get(), 18, v + QStringLiteral(", Spiel 3") + p + QStringLiteral(") erstellt.")},
        {vorrunde.get(), 40, v + QStringLiteral(", Wiederaufruf für Spiel 3") + p + QStringLiteral(")")},
        {vorrunde.get(), 41, v + QStringLiteral(", Wiederaufruf beendet Spiel 3") + p + QStringLiteral(")")},
        {vorrunde.get(), 42, v + QStringLiteral(", Wiederaufruf zurückgesetzt Spiel 3") + p + QStringLiteral(")")},
        {vorrunde.get(), 50, v + QStringLiteral(", Freilos ersetzt in Spiel 3") + p + QStringLiteral(").")},
        {gruppe.get(), 1, QStringLiteral("OD: Gruppenspiele, Spiel 3") + p + QStringLiteral(") beendet.")},
        {gruppe.get(), 18, QStringLiteral("OD: Gruppenspiele, Spiel 3") + p + QStringLiteral(") erstellt.")},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(SpielEreignistext(*fall.Spiel, fall.Ereignis), fall.Text)
            << "Spieltyp " << fall.Spiel->SpielTyp() << ", Ereignis " << fall.Ereignis;

    // Teams of players are named by first name and surname (a missing partner "N.N."), a
    // single player without a team name by his own, the bye team by its name.
    const auto spieler = [](const QString& aVorname, const QString& aNachname) {
        auto s = std::make_unique<TSpieler>();
        s->SetVorname(aVorname);
        s->SetNachname(aNachname);
        return s;
    };
    // The teams below point to these players without owning them, so the players are declared
    // first and outlive them.
    const auto anna = spieler(QStringLiteral("Anna"), QStringLiteral("Arndt"));
    const auto bert = spieler(QStringLiteral("Bert"), QStringLiteral("Bäuerle"));
    TTeam doppel(3, 0);
    doppel.SetSpieler1(anna.get());
    doppel.SetSpieler2(bert.get());
    // A pair team whose second player is missing; the text fills the gap with "N.N.".
    TTeam ohnePartner(4, 0);
    ohnePartner.SetSpieler1(bert.get());
    TTeam einzel(5, 0);
    einzel.SetEinzel(true);
    einzel.SetSpieler1(anna.get());
    TTeam freilos(-1, 0);
    freilos.SetTeamFreilos(true);
    const struct {
        TTeam* Team1;
        TTeam* Team2;
        int Ereignis;
        QString Text;
    } namen[] = {
        {&doppel, &freilos, 1, b + QStringLiteral(" (Anna Arndt / Bert Bäuerle gegen Freilos) beendet.")},
        {&ohnePartner, &einzel, 41, b + QStringLiteral(", Wiederaufruf beendet Spiel Bert Bäuerle / N.N. gegen Anna Arndt")},
        {&freilos, &doppel, 17, QStringLiteral("Halbfinale OD, Spiel 3 (Freilos gegen Anna Arndt / Bert Bäuerle) erstellt.")},
    };
    for (const auto& fall : namen) {
        // The knock-out match of the first table is reused with other teams. That works because
        // its own rows have all been compared by now.
        ko->SetTeam1(fall.Team1);
        ko->SetTeam2(fall.Team2);
        EXPECT_EQ(SpielEreignistext(*ko, fall.Ereignis), fall.Text) << "Ereignis " << fall.Ereignis;
        // The length is provided separately from the name, so it is compared for each kind of
        // name: pair, missing partner, single player and bye.
        for (const TTeam* t : {fall.Team1, fall.Team2})
            EXPECT_EQ(t->TeamnameVollLaenge(), t->TeamnameVoll().size()) << t->TeamnameVoll().toStdString();
    }

    // The texts follow a change of language, also back to German once the module is gone.
    ko->SetTeam1(&doppel);
    ko->SetTeam2(&freilos);
    {
        // The module lives until the end of this block. The check after the block then sees the
        // texts without any module.
        TDataModuleTranslation modul;
        modul.SetSprache(TSprache::Englisch);
        EXPECT_EQ(SpielEreignistext(*ko, 1), b + QStringLiteral(" (Anna Arndt / Bert Bäuerle versus Bye) finished."));
        // The preliminary match still has its original teams, so this line checks the translated
        // round and match words with plain team names.
        EXPECT_EQ(SpielEreignistext(*vorrunde, 0),
                  QStringLiteral("OD: Qualification 2, Match 3 (Adler versus Bären) started."));
        modul.SetSprache(TSprache::Franzoesisch);
        EXPECT_EQ(SpielEreignistext(*ko, 1), b + QStringLiteral(" (Anna Arndt / Bert Bäuerle contre Exempt) terminé."));
        // The blanks between the texts and the numbers, as in German and English.
        EXPECT_EQ(SpielEreignistext(*vorrunde, 0),
                  QStringLiteral("OD: Qualifications 2, Match 3 (Adler contre Bären) démarré."));
        EXPECT_EQ(SpielEreignistext(*ko, 40), b + QStringLiteral(", Match rappelé. (Anna Arndt / Bert Bäuerle contre Exempt)"));
    }
    EXPECT_EQ(SpielEreignistext(*ko, 1), b + QStringLiteral(" (Anna Arndt / Bert Bäuerle gegen Freilos) beendet."));
}

TEST(TurnierControllerInstanz, JedeErzeugungGibtDieEineInstanzUndDieLetzteFreigabeRaeumtAuf)
{
    // A plain test without the fixture, which would hold a reference of its own and spoil the
    // counts. Starting at null also shows that nothing was left over from an earlier test.
    ASSERT_EQ(GTurnierController(), nullptr);
    TTurnierController* erste = TTurnierController::Create();
    TTurnierController* zweite = TTurnierController::Create();
    EXPECT_EQ(erste, zweite);
    EXPECT_EQ(GTurnierController(), erste);
    EXPECT_EQ(TTurnierController::Referenzzaehler(), 2);
    // The first Free lowers the count from 2 to 1 and the instance stays in place. The second one
    // brings it to 0 and removes it.
    erste->Free();
    EXPECT_EQ(GTurnierController(), zweite);
    zweite->Free();
    EXPECT_EQ(GTurnierController(), nullptr);
    EXPECT_EQ(TTurnierController::Referenzzaehler(), 0);
}

// ---- A Swiss round from creation to its end ------------------------------------------------

TEST_F(TurnierControllerTest, SchweizerRundeVonDerErstellungBisZumRundenende)
{
    // The following round is built by hand because it goes to SetNaechsteRunde and not to
    // AddVorrunde. Ownership moves with it, so the pointer is fetched from the discipline
    // afterwards.
    auto naechsteEigen = std::make_unique<TestRunde>();
    naechsteEigen->Init(2, false, FDisziplin);
    FDisziplin->SetNaechsteRunde(std::move(naechsteEigen));
    TVorrunde* naechste = FDisziplin->NaechsteRunde();

    TSpiel* s1 = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    TSpiel* s2 = FController->VorrundenSpielErstellen(FDisziplin, FTeams[2], FTeams[3], FRunde);
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(s1->Spielnummer(), 1);
    EXPECT_EQ(s2->Spielnummer(), 2);
    EXPECT_EQ(s1->Bezeichnung(), QStringLiteral("OD Vorr. 1"));
    EXPECT_FALSE(s1->Vorgezogen());
    // Creating the match already makes the two teams current opponents, before anything is
    // started.
    EXPECT_EQ(FTeams[0]->AktGegner(), FTeams[1]);
    EXPECT_EQ(FRunde->SpieleOffen(), (std::vector<TSpiel*>{s1, s2}));
    EXPECT_EQ(Turnier().SpieleOffen(), (std::vector<TSpiel*>{s1, s2}));
    // Created Swiss matches are broadcast only, not journalled.
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_SPIEL_ERSTELLEN, AKTION_SPIEL_ERSTELLEN}));
    EXPECT_TRUE(Journal().empty());
    Vergessen();

    TTisch* tisch1 = FDaten->GetTischByNummer(1);
    EXPECT_TRUE(Starte(s1, tisch1, FRunde));
    EXPECT_TRUE(tisch1->Belegt());
    EXPECT_EQ(Turnier().SpieleAktuell(), (std::vector<TSpiel*>{s1}));
    EXPECT_EQ(Turnier().SpieleOffen(), (std::vector<TSpiel*>{s2}));
    // A started match counts as not called until it is called, so it stands in this list in
    // addition to the running ones.
    EXPECT_EQ(Turnier().NichtAufgerufeneSpiele(), (std::vector<TSpiel*>{s1}));
    // The running match shows on its table's panels.
    EXPECT_EQ(FWerk.Name(s1->SpielPanelRunden()), QStringLiteral("Tisch1_0_0"));
    EXPECT_EQ(FWerk.Name(s1->SpielPanelUebersicht()), QStringLiteral("Tisch1_1_0"));

    // The call works as a switch. The same arguments call the match, withdraw the call and call it
    // again, which gives three equal actions but the journal types 2, 3 and 2.
    FController->SpielAufrufen(s1, false); // call
    EXPECT_TRUE(s1->Aufgerufen());
    EXPECT_TRUE(Turnier().NichtAufgerufeneSpiele().empty());
    FController->SpielAufrufen(s1, false); // withdrawn: back in the list
    EXPECT_FALSE(s1->Aufgerufen());
    EXPECT_EQ(Turnier().NichtAufgerufeneSpiele(), (std::vector<TSpiel*>{s1}));
    FController->SpielAufrufen(s1, false); // called again
    Beende(s1, 1);

    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_SPIEL_STARTEN, AKTION_SPIEL_AUFRUFEN, AKTION_SPIEL_AUFRUFEN,
                                            AKTION_SPIEL_AUFRUFEN, AKTION_SPIEL_BEENDEN}));
    // Left without the closing bracket, because the journal line for a withdrawn call continues
    // after it with ") zurückgesetzt.".
    const QString paarung1 = QStringLiteral(" (") + FTeams[0]->TeamnameVoll() + QStringLiteral(" gegen ")
                           + FTeams[1]->TeamnameVoll();
    const auto journal = Journal();
    // Stops the test if a line is missing, since the entries are read by index below.
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0], std::make_pair(0, QStringLiteral("OD Vorr.: Vorrunde 1, Spiel 1") + paarung1
                                                 + QStringLiteral(") gestartet.")));
    EXPECT_EQ(journal[1].first, 2);
    EXPECT_EQ(journal[2], std::make_pair(3, QStringLiteral("OD Vorr.: Vorrunde 1, Aufruf für Spiel 1") + paarung1
                                                 + QStringLiteral(") zurückgesetzt.")));
    EXPECT_EQ(journal[3].first, 2);
    EXPECT_EQ(journal[4].first, 1);

    EXPECT_TRUE(s1->Beendet());
    EXPECT_FALSE(tisch1->Belegt());
    EXPECT_EQ(FRunde->SpieleBeendet(), (std::vector<TSpiel*>{s1}));
    EXPECT_TRUE(Turnier().SpieleAktuell().empty());
    // The result is stored with each team under the round number, 1 for the win and -1 for the
    // defeat.
    EXPECT_EQ(FTeams[0]->Ergebnis(1), 1);
    EXPECT_EQ(FTeams[1]->Ergebnis(1), -1);
    // The next round collects the teams, not yet complete.
    EXPECT_EQ(naechste->Teams(), (std::vector<TTeam*>{FTeams[0], FTeams[1]}));
    // Two teams have arrived while the second match is still open. Four teams will be enough later
    // although the discipline has six, so the round's matches decide, not the number of teams
    // registered.
    EXPECT_FALSE(naechste->TeamsVollstaendig());
    ASSERT_EQ(FStarter.Texte.size(), 1);
    EXPECT_EQ(FStarter.Texte[0], QStringLiteral("OD: Vorrunde 1, Spiel 1") + paarung1 + QStringLiteral(") beendet."));
    // Standings, next-round table, start request, roll-out: in this order.
    const qsizetype tabelle = ProtokollIndex(QStringLiteral("Frame.UpdateTabelle()"));
    const qsizetype naechsteTabelle = ProtokollIndex(QStringLiteral("Frame.UpdateTabelleNaechsteRunde()"));
    const qsizetype start = ProtokollIndex(QStringLiteral("Starter.StarteSpiele(true)"));
    const qsizetype rollOut = ProtokollIndex(QStringLiteral("Frame.UpdateRollOut(true)"));
    // Checking the first position for 0 or more is enough: the others must be larger, so a missing
    // entry with -1 fails the chain.
    EXPECT_TRUE(tabelle >= 0 && tabelle < naechsteTabelle && naechsteTabelle < start && start < rollOut);
    EXPECT_FALSE(FRunde->Beendet());

    // The last open match ends here. Only now may the round be finished and the next one have its
    // teams complete.
    Starte(s2, FDaten->GetTischByNummer(2), FRunde);
    Beende(s2, 2);
    EXPECT_TRUE(FRunde->Beendet());
    EXPECT_TRUE(naechste->TeamsVollstaendig());
    EXPECT_EQ(naechste->Teams().size(), 4u);
    EXPECT_TRUE(Turnier().SpieleOffen().empty());
    EXPECT_TRUE(Turnier().SpieleAktuell().empty());
}

TEST_F(TurnierControllerTest, WartendeSpieleLiegenNachSpielnummerAufDemRundenreiter)
{
    // Neighbouring teams are paired, so most teams stand in two matches. That does no harm here,
    // as none is started and just the order of waiting matches counts.
    std::vector<TSpiel*> spiele;
    for (int i = 0; i < 5; ++i)
        spiele.push_back(FController->VorrundenSpielErstellen(FDisziplin, FTeams[i % 6], FTeams[(i + 1) % 6], FRunde));
    FProtokoll.Clear();
    FController->VorrundenSpielAnzeigen(spiele[0], FRunde, false);
    // The flag differs from the call before: with true the overview is refreshed as well, which is
    // why a single refresh is expected for both calls together.
    FController->VorrundenSpielAnzeigen(spiele[4], FRunde, true);
    const QStringList& p = FProtokoll.Eintraege();
    EXPECT_TRUE(p.contains(QStringLiteral("Werk.PlatziereInRunde(%1,1,0)").arg(FWerk.Name(spiele[0]->SpielPanelRunden()))));
    // The fifth match lies four places below the first one on the round tab, 4 times 40 = 160.
    EXPECT_TRUE(p.contains(QStringLiteral("Werk.PlatziereInRunde(%1,1,160)").arg(FWerk.Name(spiele[4]->SpielPanelRunden()))));
    // Information screens keep the order of the tournament's waiting list.
    EXPECT_TRUE(p.contains(QStringLiteral("Werk.PlatziereWartend(%1,2,0,105)").arg(FWerk.Name(spiele[4]->SpielPanelInfo(0)))));
    EXPECT_EQ(p.count(QStringLiteral("Fenster.UpdateSpieleUebersicht()")), 1);

    // Hidden again, a waiting match gives its panels back to the pools.
    FController->VorrundenSpielAusblenden(spiele[0]);
    // All three kinds of panel must be released; a pointer kept here would refer to a panel that
    // is back in the pool.
    EXPECT_EQ(spiele[0]->SpielPanelRunden(), nullptr);
    EXPECT_EQ(spiele[0]->SpielPanelUebersicht(), nullptr);
    EXPECT_EQ(spiele[0]->SpielPanelInfo(0), nullptr);
}

TEST_F(TurnierControllerTest, EinGruppenspielTraegtDieGegebeneRundennummerUndWirdNieVorgezogen)
{
    auto naechste = std::make_unique<TestRunde>();
    naechste->Init(2, false, FDisziplin);
    // The plain pointer is taken before the round is moved into the discipline, as the unique_ptr
    // is empty afterwards.
    TVorrunde* runde = naechste.get();
    FDisziplin->SetNaechsteRunde(std::move(naechste));
    TSpiel* spiel = FController->GruppenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], 3, runde);
    // The match is placed in round 2 but created with number 3, and the given number is what it
    // must carry.
    EXPECT_EQ(spiel->Rundennummer(), 3);
    EXPECT_FALSE(spiel->Vorgezogen());
    EXPECT_EQ(spiel->DisziplinBez(), QStringLiteral("OD Grp."));

    TSpiel* vorgezogen = FController->VorrundenSpielErstellen(FDisziplin, FTeams[2], FTeams[3], runde);
    EXPECT_TRUE(vorgezogen->Vorgezogen());
    // A brought-forward match is journalled when created.
    EXPECT_EQ(JournalTypen(), (std::vector<int>{7}));
}

// ---- Byes ----------------------------------------------------------------------------------

TEST_F(TurnierControllerTest, EinFreilosspielWirdBeimStartAlsSiegEntschiedenUndLaeuftNie)
{
    auto freilos = std::make_unique<TTeam>(-1, 0);
    freilos->SetTeamFreilos(true);
    // The discipline owns the bye team from here on, and the match below gets it through
    // TeamFreilos().
    FDisziplin->SetTeamFreilos(std::move(freilos));
    TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, FDisziplin->TeamFreilos(), FTeams[0], FRunde);
    Vergessen();

    TTisch* tisch = FDaten->GetTischByNummer(1);
    // The bye stands as team 1, so the win goes to team 2. The start returns false and the table
    // stays free for a real match.
    EXPECT_FALSE(Starte(spiel, tisch, FRunde));
    EXPECT_TRUE(spiel->Beendet());
    EXPECT_EQ(spiel->Gewinner(), 2);
    EXPECT_FALSE(tisch->Belegt());
    EXPECT_EQ(FRunde->SpieleBeendet(), (std::vector<TSpiel*>{spiel}));
    EXPECT_TRUE(FRunde->SpieleOffen().empty());
    EXPECT_TRUE(Turnier().SpieleOffen().empty());
    EXPECT_TRUE(Turnier().SpieleAktuell().empty());
    EXPECT_TRUE(Turnier().NichtAufgerufeneSpiele().empty());
    // One single action replaces the start and the end of a normal match, and the journal has its
    // own type 11 for it.
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_FREILOSSPIEL_BEENDEN}));
    EXPECT_EQ(JournalTypen(), (std::vector<int>{11}));
}

TEST_F(TurnierControllerTest, AbreiseFreilosGiltNurUnterSechzehnTeams)
{
    // Size of the discipline and whether a departing team is then treated as a bye. Sizes 6 and 16
    // stand for the two sides of the rule.
    struct Fall {
        int Teams;
        bool Freilos;
    };
    for (const Fall fall : {Fall{6, true}, Fall{16, false}}) {
        SCOPED_TRACE(fall.Teams);
        // The slots are 7 and 17, so neither case touches slot 0, which the fixture already uses.
        TDisziplin* disziplin = NeueDisziplin(1 + fall.Teams, QStringLiteral("D%1").arg(fall.Teams), true);
        std::vector<TTeam*> teams;
        for (int i = 0; i < fall.Teams; ++i)
            teams.push_back(Team(QStringLiteral("T%1").arg(i), disziplin));
        TVorrunde* runde = NeueRunde(1, disziplin);
        disziplin->SetAktRunde(runde);
        TSpiel* spiel = FController->VorrundenSpielErstellen(disziplin, teams[0], teams[1], runde);
        Vergessen();

        // Departure is reported without a match. The one created before is affected later, when it
        // is started.
        FController->TeamAbgereist(teams[0], nullptr, true);
        EXPECT_TRUE(teams[0]->Abgereist());
        EXPECT_EQ(teams[0]->AbgereistFreilos(), fall.Freilos);
        EXPECT_EQ(JournalTypen(), (std::vector<int>{9}));

        // Numbers 16 and 26 do not clash with the fixture's tables 1 to 3. The assignment to the
        // discipline's own slot is needed because the helper assigns slot 0.
        TTisch* tisch = Tisch(10 + fall.Teams);
        tisch->SetZuordnung(disziplin->ID(), 0, true);
        // With the bye flag set, the start decides the match at once and reports false. In the
        // field of 16 the match starts normally although the team has left.
        EXPECT_EQ(Starte(spiel, tisch, runde), !fall.Freilos);
        if (fall.Freilos) {
            EXPECT_EQ(spiel->Gewinner(), 2); // the departed team 1 loses
        }
    }
}

// ---- Client role ---------------------------------------------------------------------------

TEST_F(TurnierControllerTest, EinClientFuelltKeineAufrufListeUndStartetNie)
{
    // Set before the match is created, so that the whole life of the match runs on a client.
    AlsClient();
    TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    Starte(spiel, FDaten->GetTischByNummer(1), FRunde);
    EXPECT_TRUE(Turnier().NichtAufgerufeneSpiele().empty());

    // A replayed block and unblock, and a team unblock, schedule nothing on a client.
    spiel->SpielSperren(true);
    // Each time the flag is first set on the match itself and then reported to the controller,
    // unlike the blocking test below, where the controller changes the flag.
    FController->SpielSperren(spiel, true);
    spiel->SpielSperren(false);
    FController->SpielSperren(spiel, true);
    FController->TeamSperren(FTeams[0], spiel, false);
    Beende(spiel, 1);
    // Checked after blocking, unblocking and ending the match, three occasions on which a server
    // would be expected to ask for new starts.
    EXPECT_TRUE(FStarter.Texte.isEmpty());
    EXPECT_TRUE(spiel->Beendet());
    // The client journals its actions too (the central database hears only the data owner).
    EXPECT_TRUE(Aktionen().empty());
    // The assertion protects back(), which must not be called on an empty list.
    ASSERT_FALSE(Journal().empty());
    EXPECT_EQ(JournalTypen().back(), 1);
}

// ---- Blocking ------------------------------------------------------------------------------

TEST_F(TurnierControllerTest, SperrenUndEntsperrenJournalisierenUndEntsperrenStartetSpiele)
{
    TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    // The match is shown first, because the last check counts calls on its panels.
    FController->VorrundenSpielAnzeigen(spiel, FRunde, true);
    Vergessen();
    // With false the controller switches the flag itself: the first call blocks the match, the
    // second releases it. A request to start matches follows the release alone.
    FController->SpielSperren(spiel, false);
    EXPECT_TRUE(spiel->Gesperrt());
    EXPECT_TRUE(FStarter.Texte.isEmpty());
    FController->SpielSperren(spiel, false);
    EXPECT_FALSE(spiel->Gesperrt());
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_SPIEL_SPERREN, AKTION_SPIEL_SPERREN}));
    EXPECT_EQ(JournalTypen(), (std::vector<int>{4, 5}));
    ASSERT_EQ(FStarter.Texte.size(), 1);
    EXPECT_EQ(FStarter.Texte[0], QStringLiteral("OD: Vorrunde 1, Spiel 1 (") + FTeams[0]->TeamnameVoll()
                                     + QStringLiteral(" gegen ") + FTeams[1]->TeamnameVoll()
                                     + QStringLiteral(") entsperrt"));
    // Every panel of the match mirrors the block.
    EXPECT_EQ(FProtokoll.Eintraege().filter(QStringLiteral(".SpielSperren()")).size(), 6);
}

// The texts of an unblocked and of a put-back match close the pairing's bracket and keep its
// blank in every language, as the German does; English and French lost the bracket.
TEST_F(TurnierControllerTest, EntsperrtUndZurueckgestelltSchliessenDieKlammerInJederSprache)
{
    // A language with both expected texts. They are kept as UTF-8 literals with %1 and %2 for the
    // two teams, which the helper below fills in.
    struct Fall {
        TSprache Sprache;
        const char* Entsperrt;
        const char* Zurueckgestellt;
    };
    const Fall faelle[] = {
        {TSprache::Deutsch, "OD: Vorrunde 1, Spiel 1 (%1 gegen %2) entsperrt",
         "OD: Vorrunde 1, Spiel 2 (%1 gegen %2) zurückgestellt"},
        {TSprache::Englisch, "OD: Qualification 1, Match 1 (%1 versus %2) unblocked",
         "OD: Qualification 1, Match 2 (%1 versus %2) postponed"},
        {TSprache::Franzoesisch, "OD: Qualifications 1, Match 1 (%1 contre %2) débloqué",
         "OD: Qualifications 1, Match 2 (%1 contre %2) reporté"},
    };
    TSpiel* gesperrt = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    FController->VorrundenSpielAnzeigen(gesperrt, FRunde, true);
    // Match 2 is started and put back in each language. Match 1 waits meanwhile, so match 2 is not
    // the last one left and is not blocked when it returns.
    TSpiel* laufend = FController->VorrundenSpielErstellen(FDisziplin, FTeams[2], FTeams[3], FRunde);
    TDataModuleTranslation modul;
    for (const Fall& fall : faelle) {
        modul.SetSprache(fall.Sprache);
        // The second argument is the index of the first team: 0 gives teams 0 and 1, 2 gives teams
        // 2 and 3. Both names are filled in by one arg call, so a percent sign inside a name is
        // not replaced again.
        const auto soll = [&](const char* aForm, int aErstes) {
            const QString form = QString::fromUtf8(aForm);
            return form.arg(FTeams[aErstes]->TeamnameVoll(), FTeams[aErstes + 1]->TeamnameVoll()).toStdString();
        };
        // This call blocks the match, and its traces are dropped. The next one releases it and
        // produces the text to compare, so each language starts from an unblocked match again.
        FController->SpielSperren(gesperrt, false);
        Vergessen();
        FController->SpielSperren(gesperrt, false);
        ASSERT_EQ(FStarter.Texte.size(), 1);
        EXPECT_EQ(FStarter.Texte[0].toStdString(), soll(fall.Entsperrt, 0));

        // The put-back at the end of each pass frees table 1, so the same match can start there
        // again in the next language.
        Starte(laufend, FDaten->GetTischByNummer(1), FRunde);
        Vergessen();
        FController->SpielZurueckstellen(laufend, true);
        ASSERT_EQ(FStarter.Texte.size(), 1);
        EXPECT_EQ(FStarter.Texte[0].toStdString(), soll(fall.Zurueckgestellt, 2));
    }
}

// ---- Putting back --------------------------------------------------------------------------

TEST_F(TurnierControllerTest, ZurueckstellenReihtHinterDasErsteStartbareSpielEin)
{
    // Four matches wait while a fifth, with teams 5 and 6, runs on a table. The four share teams
    // in a ring, which does not matter as none of them is started.
    std::vector<TSpiel*> spiele;
    for (int i = 0; i < 4; ++i)
        spiele.push_back(FController->VorrundenSpielErstellen(FDisziplin, FTeams[i], FTeams[(i + 1) % 4], FRunde));
    TSpiel* laufend = FController->VorrundenSpielErstellen(FDisziplin, FTeams[4], FTeams[5], FRunde);
    Starte(laufend, FDaten->GetTischByNummer(1), FRunde);
    // The flag is set on the match directly, so the controller plays no part and no block action
    // is produced.
    spiele[0]->SpielSperren(true); // not startable, stands first
    Vergessen();

    FController->SpielZurueckstellen(laufend, true);
    EXPECT_FALSE(laufend->Gestartet());
    EXPECT_FALSE(FDaten->GetTischByNummer(1)->Belegt());
    // The blocked first match is passed over. The second one is the first that could start, so the
    // returned match goes behind it, to the third position.
    EXPECT_EQ(FRunde->SpieleOffen(),
              (std::vector<TSpiel*>{spiele[0], spiele[1], laufend, spiele[2], spiele[3]}));
    EXPECT_TRUE(FRunde->SpieleAktuell().empty());
    // The tournament's list: second.
    EXPECT_EQ(Turnier().SpieleOffen()[1], laufend);
    EXPECT_TRUE(Turnier().SpieleAktuell().empty());
    // An uncalled match leaves the list of uncalled matches.
    EXPECT_TRUE(Turnier().NichtAufgerufeneSpiele().empty());
    // Other matches are still waiting, so the one put back is not held blocked; the next test
    // covers the opposite case.
    EXPECT_FALSE(laufend->Gesperrt());
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_SPIEL_ZURUECKSTELLEN}));
    EXPECT_EQ(JournalTypen(), (std::vector<int>{6}));
    ASSERT_EQ(FStarter.Texte.size(), 1);
    EXPECT_TRUE(FStarter.Texte[0].endsWith(QStringLiteral(") zurückgestellt")));
}

TEST_F(TurnierControllerTest, ZurueckstellenDesEinzigenSpielsSperrtEsGenauEinmal)
{
    // Mend: the only match left is set blocked, not toggled; a match that is blocked already
    // stays blocked and produces no further block action.
    struct Fall {
        // Whether the match is blocked while it is still running, before it is put back.
        bool VorherGesperrt;
        // Expected actions of the put-back alone. Since blocking works as a switch elsewhere, a
        // second block action would hint that an existing block had been lifted.
        std::vector<int> Aktionen;
    };
    const Fall faelle[] = {
        {false, {AKTION_SPIEL_ZURUECKSTELLEN, AKTION_SPIEL_SPERREN}},
        {true, {AKTION_SPIEL_ZURUECKSTELLEN}},
    };
    int tischnr = 1;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.VorherGesperrt);
        TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
        Starte(spiel, FDaten->GetTischByNummer(tischnr++), FRunde);
        // Called on purpose, so that the match has left the list of uncalled matches and a wrong
        // return to it would be noticed.
        FController->SpielAufrufen(spiel, false);
        if (fall.VorherGesperrt)
            FController->SpielSperren(spiel, false);
        Vergessen();

        // No other match is waiting, so this one would be the first to be started again at once.
        // Holding it blocked prevents that.
        FController->SpielZurueckstellen(spiel, true);
        EXPECT_TRUE(spiel->Gesperrt());
        EXPECT_EQ(FRunde->SpieleOffen().back(), spiel);
        EXPECT_EQ(Aktionen(), fall.Aktionen);
        // A called match that is put back does not return to the uncalled list.
        EXPECT_TRUE(Turnier().NichtAufgerufeneSpiele().empty());

        // Unblocking it lets the discipline start matches.
        FStarter.Texte.clear();
        // Switches the block off, whichever of the two cases set it, and asks for exactly one
        // start.
        FController->SpielSperren(spiel, false);
        EXPECT_EQ(FStarter.Texte.size(), 1);
        // The match still waits in both lists. Emptying them by hand makes the match of the next
        // case the only one again.
        FRunde->SpieleOffen().clear();
        Turnier().SpieleOffen().clear();
    }
}

TEST_F(TurnierControllerTest, DasSperrenEinesTischesStelltSeinSpielZurueckUndEntsperrenStartet)
{
    // A second match is created right after this one and keeps waiting. Without it the one put
    // back would be blocked, and a further action would appear below.
    TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    FController->VorrundenSpielErstellen(FDisziplin, FTeams[2], FTeams[3], FRunde);
    TTisch* tisch = FDaten->GetTischByNummer(2);
    Starte(spiel, tisch, FRunde);
    Vergessen();

    // Returns the new state of the table: true after blocking, false after releasing it in the
    // second call.
    EXPECT_TRUE(FController->TischSperrenUmschalten(tisch));
    EXPECT_TRUE(tisch->Gesperrt());
    EXPECT_FALSE(spiel->Gestartet());
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_SPIEL_ZURUECKSTELLEN}));
    EXPECT_EQ(FStarter.Texte.size(), 1);
    // The match is off the table, but the table is blocked. Two of the three tables remain, and
    // releasing it brings the count back to three.
    EXPECT_TRUE(FController->FreieTische(FDisziplin, 0).size() == 2u);

    FStarter.Texte.clear();
    EXPECT_FALSE(FController->TischSperrenUmschalten(tisch));
    ASSERT_EQ(FStarter.Texte.size(), 1);
    // The request carries an empty text, because no particular match caused it.
    EXPECT_TRUE(FStarter.Texte[0].isEmpty());
    EXPECT_EQ(FController->FreieTische(FDisziplin, 0).size(), 3u);
}

TEST_F(TurnierControllerTest, EineTischzuweisungStartetSpieleNurInEinerGestartetenDisziplin)
{
    TTisch* tisch = Tisch(4);
    // The helper has assigned the table to slot 0, so this is undone first. The check after the
    // successful assignment then proves that the controller set it.
    tisch->SetZuordnung(0, 0, false);
    Vergessen();
    EXPECT_FALSE(FController->TischZuweisen(tisch, 5, 0, true)); // empty slot
    EXPECT_FALSE(FController->TischZuweisen(tisch, 0, 1, true)); // no professional bracket
    EXPECT_TRUE(Aktionen().empty());

    EXPECT_TRUE(FController->TischZuweisen(tisch, 0, 0, true));
    EXPECT_TRUE(tisch->Zuordnung(0, 0));
    EXPECT_TRUE(FStarter.Texte.isEmpty()); // the discipline has not started

    // From here on a change of assignment leads to a start request, and that holds for taking the
    // assignment away too.
    FDisziplin->SetGestartet(true);
    EXPECT_TRUE(FController->TischZuweisen(tisch, 0, 0, false));
    EXPECT_EQ(FStarter.Texte, QStringList{QString()});
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_TISCH_ZUWEISEN, AKTION_TISCH_ZUWEISEN}));
    const qsizetype start = ProtokollIndex(QStringLiteral("Starter.StarteSpiele(true)"));
    // Makes sure the request was found. Otherwise its position would be -1 and each refresh would
    // seem to come after it.
    EXPECT_GE(start, 0);
    // The last refresh of the overview has to follow the start request, so that the view includes
    // matches started by it. Searching from the end allows earlier refreshes as well.
    EXPECT_GT(FProtokoll.Eintraege().lastIndexOf(QStringLiteral("Fenster.UebersichtAnpassen()")), start);
}

// ---- Bringing forward ----------------------------------------------------------------------

TEST_F(TurnierControllerTest, VorziehenBringtEinSchweizerSpielNachVornAberKeinGruppenspiel)
{
    // Three matches use all six teams once, 1-2, 3-4 and 5-6. The last one is to be brought
    // forward, so it has to pass two others.
    std::vector<TSpiel*> spiele;
    for (int i = 0; i < 3; ++i)
        spiele.push_back(FController->VorrundenSpielErstellen(FDisziplin, FTeams[2 * i], FTeams[2 * i + 1], FRunde));
    FController->VorrundenSpielAnzeigen(spiele[2], FRunde, false);
    FProtokoll.Clear();
    FController->SpielVorziehen(spiele[2]);
    EXPECT_EQ(FRunde->SpieleOffen().front(), spiele[2]);
    EXPECT_EQ(Turnier().SpieleOffen().front(), spiele[2]);
    // The panel of the match moves along to the top, position 0, in addition to the two lists.
    EXPECT_TRUE(ProtokollEnthaelt(QStringLiteral("Werk.SetzeTop(%1,0)").arg(FWerk.Name(spiele[2]->SpielPanelUebersicht()))));
    EXPECT_TRUE(Aktionen().size() == 3u); // only the three creations

    TSpiel* gruppe = FController->GruppenSpielErstellen(FDisziplin, FTeams[0], FTeams[3], 1, FRunde);
    // A copy of the list, not a reference; compared with itself the list would look unchanged
    // after any reordering.
    const auto vorher = FRunde->SpieleOffen();
    FController->SpielVorziehen(gruppe);
    EXPECT_EQ(FRunde->SpieleOffen(), vorher);
}

// ---- Restarting ----------------------------------------------------------------------------

TEST_F(TurnierControllerTest, NeustartHoltDasAlteSpielAufSeinenTischZurueck)
{
    // The match that will be taken back. It runs on table 1 and is finished, which frees the table
    // for the second match.
    TSpiel* alt = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    TSpiel* neu = FController->VorrundenSpielErstellen(FDisziplin, FTeams[2], FTeams[3], FRunde);
    TTisch* tisch = FDaten->GetTischByNummer(1);
    Starte(alt, tisch, FRunde);
    Beende(alt, 1);

    // The table is free: nothing happens.
    Vergessen();
    // The restart has to take the table back from a running match. With nothing on it the call
    // does nothing and posts no action.
    FController->SpielNeuStarten(alt, FRunde);
    EXPECT_TRUE(alt->Beendet());
    EXPECT_TRUE(Aktionen().empty());

    // The table holds a called match: the user is told, nothing changes.
    Starte(neu, tisch, FRunde);
    // A called match has been announced to its players, so the restart must not push it off the
    // table.
    FController->SpielAufrufen(neu, false);
    Vergessen();
    FController->SpielNeuStarten(alt, FRunde);
    EXPECT_TRUE(ProtokollEnthaelt(QStringLiteral("Rueckfrage.Bestaetigen(Auf dem Tisch wurde bereits ein neues Spiel aufgerufen,0)")));
    EXPECT_TRUE(alt->Beendet());
    EXPECT_TRUE(neu->Gestartet());
    EXPECT_TRUE(Aktionen().empty());

    // The table holds an uncalled match: it is put back quietly and the old one runs again.
    FController->SpielAufrufen(neu, false);
    // The call above switched the announcement off again, which allows the restart to displace the
    // match. Its traces are dropped before the restart is checked.
    Vergessen();
    FController->SpielNeuStarten(alt, FRunde);
    EXPECT_FALSE(neu->Gestartet());
    EXPECT_FALSE(alt->Beendet());
    // Table, round and tournament must agree that the old match is running; each keeps its own
    // record of it.
    EXPECT_EQ(tisch->Spiel(), alt);
    EXPECT_EQ(FRunde->SpieleAktuell(), (std::vector<TSpiel*>{alt}));
    EXPECT_TRUE(FRunde->SpieleBeendet().empty());
    EXPECT_EQ(Turnier().SpieleAktuell(), (std::vector<TSpiel*>{alt}));
    // The win is taken back from the team and the round counts as not played. Ending the match
    // again can then enter a new result.
    EXPECT_EQ(FTeams[0]->Ergebnis(1), TTeam::NichtGespielt);
    // The match put back quietly is the only one waiting: it is held blocked (119), and the
    // restart is action 143; no put-back action, no new starts.
    EXPECT_TRUE(neu->Gesperrt());
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_SPIEL_SPERREN, AKTION_SPIEL_NEU_STARTEN}));
    EXPECT_TRUE(FStarter.Texte.isEmpty());
}

// ---- Team flags ----------------------------------------------------------------------------

TEST_F(TurnierControllerTest, TeamMarkierenUndSperrenZeichnenNeuOhneAktion)
{
    TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    // The panels must exist, as the redraws on them are counted at the end.
    FController->VorrundenSpielAnzeigen(spiel, FRunde, true);
    Vergessen();
    FController->TeamMarkieren(FTeams[0], spiel, true);
    EXPECT_TRUE(FTeams[0]->Markiert());
    FController->TeamSperren(FTeams[1], spiel, true);
    EXPECT_TRUE(FTeams[1]->Gesperrt());
    EXPECT_TRUE(FStarter.Texte.isEmpty());
    FController->TeamSperren(FTeams[1], spiel, false);
    // Marking and blocking a team ask for no start. The single text comes from the release.
    ASSERT_EQ(FStarter.Texte.size(), 1);
    EXPECT_EQ(FStarter.Texte[0], QStringLiteral("OD: Team ") + FTeams[1]->TeamnameVoll() + QStringLiteral(" entsperrt"));
    EXPECT_TRUE(Aktionen().empty());
    // Three calls, each redrawing the three panels of the match, give nine entries. The table
    // overview is refreshed once per call, hence three there.
    EXPECT_EQ(FProtokoll.Eintraege().filter(QStringLiteral("UpdateTeamAnzeige")).size(), 9);
    EXPECT_EQ(FProtokoll.Eintraege().count(QStringLiteral("Bildschirm.UpdateTabellenUebersicht()")), 3);
}

TEST_F(TurnierControllerTest, EinZurueckgekehrtesTeamOhneSpielKommtEinmalInDieNaechsteRunde)
{
    auto naechste = std::make_unique<TestRunde>();
    naechste->Init(2, false, FDisziplin);
    FDisziplin->SetNaechsteRunde(std::move(naechste));
    // The team leaves once and then returns twice, with no match given. The repeated return must
    // not enter it twice in the next round.
    FController->TeamAbgereist(FTeams[0], nullptr, true);
    FController->TeamAbgereist(FTeams[0], nullptr, false);
    FController->TeamAbgereist(FTeams[0], nullptr, false);
    EXPECT_EQ(FDisziplin->NaechsteRunde()->Teams(), (std::vector<TTeam*>{FTeams[0]}));
    EXPECT_TRUE(FTeams[0]->AbgereistFreilos()); // sticky
    // The second return adds no team but still writes its own line of type 12.
    EXPECT_EQ(JournalTypen(), (std::vector<int>{9, 12, 12}));
}

// ---- Re-calls ------------------------------------------------------------------------------

TEST_F(TurnierControllerTest, WiederaufrufEinsFuerTeamZweiZeigtDenRotenHinweis)
{
    // The re-call test needs a match on a table that has been called, so it is started on table 3
    // and called before the log is cleared.
    TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    Starte(spiel, FDaten->GetTischByNummer(3), FRunde);
    FController->SpielAufrufen(spiel, false);
    Vergessen();

    FController->VorrundenSpielWiederaufruf(spiel, 1, 2);
    // The time is read back from the match and put into the expected text, so the check does not
    // depend on the clock.
    const QString zeit = spiel->WiederaufrufZeitpunkt(1).toString(QStringLiteral("hh:mm"));
    EXPECT_TRUE(ProtokollEnthaelt(QStringLiteral("Fenster.ErstelleWiederaufrufPanel(%1,%2,3)")
                                      .arg(spiel->SpielID())
                                      .arg(FTeams[1]->TeamID())));
    EXPECT_NE(spiel->WiederaufrufPanel(), nullptr);
    EXPECT_TRUE(ProtokollEnthaelt(QStringLiteral("Fenster.UpdateWiederaufrufe(true)")));
    EXPECT_TRUE(ProtokollEnthaelt(QStringLiteral("Werk.ZeigeWiederaufruf(Tisch3_0_0,2,1. Wiederaufruf -> %1 Uhr,rot)").arg(zeit)));
    // The overview panel of table 3 hides its buttons, while the hint itself is expected on the
    // round tab panel with view number 0.
    EXPECT_TRUE(ProtokollEnthaelt(QStringLiteral("Werk.VerbergeWiederaufrufKnoepfe(Tisch3_1_0)")));

    // The second re-call names no team and passes -1. The match keeps team 2 from the first one.
    FController->VorrundenSpielWiederaufruf(spiel, 2, -1);
    EXPECT_EQ(spiel->WiederaufrufTeamNr(), 2);
    FController->VorrundenSpielWiederaufrufBeenden(spiel);
    FController->VorrundenSpielWiederaufrufZuruecksetzen(spiel);
    EXPECT_FALSE(spiel->Wiederaufruf());
    // Re-calls are journalled, never stored centrally.
    EXPECT_TRUE(Aktionen().empty());
    // One line for each of the two re-calls, one for the end and one for the reset, in the order
    // of the calls.
    EXPECT_EQ(JournalTypen(), (std::vector<int>{40, 40, 41, 42}));
    // The first argument is the language, the second the number of the re-call. Language 4 uses
    // the German wording.
    EXPECT_EQ(TTurnierController::WiederaufrufText(2, 3), QStringLiteral("Recall #3"));
    EXPECT_EQ(TTurnierController::WiederaufrufText(3, 6), QStringLiteral("Rappel #6"));
    EXPECT_EQ(TTurnierController::WiederaufrufText(4, 1), QStringLiteral("1. Wiederaufruf"));
}

// ---- Monster-DYP ---------------------------------------------------------------------------

TEST_F(TurnierControllerTest, MonsterDYPSpielBuchtJedenSpielerUndAuchOhneGueltigenSiegerAktion128)
{
    // A discipline of its own in slot 10. Teams, pair teams and the table below have to use the
    // same slot, because a player's own team is looked up there.
    TDisziplin* dy = NeueDisziplin(10, QStringLiteral("DY"), true);
    dy->SetMonsterDYP(true);
    dy->SetFrame(&FFrame);
    TVorrunde* runde = NeueRunde(1, dy);
    dy->SetAktRunde(runde);
    // Every player has an own team in slot 10 and plays in a pair team of the round.
    std::vector<TSpieler*> spieler;
    std::vector<TTeam*> eigene;
    for (int i = 0; i < 4; ++i) {
        // The IDs start at 100 to stay clear of 1 to 6, which the fixture has given to its
        // players.
        spieler.push_back(NeuerSpieler(100 + i, QStringLiteral("M%1").arg(i)));
        eigene.push_back(NeuesTeam(dy, spieler.back()));
    }
    // Pair teams have ID -1 and are not registered with the discipline. They exist for the
    // matches, while results are booked on the players' own teams.
    auto paar = [&](TSpieler* a, TSpieler* b) {
        auto team = std::make_unique<TTeam>(-1, 10);
        team->SetSpieler1(a);
        team->SetSpieler2(b);
        return team;
    };
    // Owns the pair teams for the whole test, because the matches of both passes refer to them by
    // plain pointer.
    std::vector<std::unique_ptr<TTeam>> paare;
    paare.push_back(paar(spieler[0], spieler[1]));
    paare.push_back(paar(spieler[2], spieler[3]));
    TTisch* tisch = Tisch(9);
    tisch->SetZuordnung(10, 0, true);

    struct Fall {
        // The value 7 names neither team. The match must still end and count as played, but leave
        // no win or defeat.
        int Gewinner;
        int ErgebnisSpieler0;
    };
    int rundennr = 1;
    for (const Fall fall : {Fall{1, 1}, Fall{7, TTeam::NichtGespielt}}) {
        SCOPED_TRACE(fall.Gewinner);
        // Results are stored by round number. Raising it for the second case keeps the first
        // result from being overwritten or mistaken for the second.
        runde->SetRundennummer(rundennr);
        TSpiel* spiel = FController->MonsterDYPSpielErstellen(dy, paare[0].get(), paare[1].get(), runde);
        EXPECT_EQ(spiel->DisziplinBez(), QStringLiteral("M-DYP"));
        // Each match adds the two players of the other pair: 2 entries after the first match and 4
        // after the second. The same opponents are entered again, not merged.
        EXPECT_EQ(eigene[0]->MDYPGegenspieler().size(), static_cast<std::size_t>(2 * rundennr));
        Starte(spiel, tisch, runde);
        Vergessen();
        // Read before the end of the match, so the comparison works in both passes although the
        // count grows.
        const int spieleVorher = eigene[0]->Spiele();
        // Entered directly and not through Beende, which would write a set result too.
        spiel->SetGewinner(fall.Gewinner);
        FController->MonsterDYPSpielBeenden(spiel);
        EXPECT_TRUE(spiel->Beendet());
        EXPECT_EQ(eigene[0]->Spiele(), spieleVorher + 1);
        EXPECT_EQ(eigene[0]->Ergebnis(rundennr), fall.ErgebnisSpieler0);
        // The player on the other side gets the opposite result, -1 for the defeat, and no result
        // in the case without a valid winner.
        EXPECT_EQ(eigene[2]->Ergebnis(rundennr), fall.Gewinner == 1 ? -1 : TTeam::NichtGespielt);
        EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_MDYPSPIEL_BEENDEN}));
        EXPECT_EQ(runde->SpieleBeendet().back(), spiel);
        ++rundennr;
    }
}

// ---- Result change -------------------------------------------------------------------------

struct ErgebnisFall {
    int SpielTyp;
    // The new winner to choose in the dialog; 0 stands for a draw.
    int Gewinner;
    // The one set that replaces all entered sets once the winner is changed.
    TSatzErgebnis Satz;
};

// Combines the controller fixture with a parameter, so each case below runs on a fresh tournament.
class ErgebnisAendernTest : public TurnierControllerTest, public ::testing::WithParamInterface<ErgebnisFall>
{
};

// Team 1 wins over three sets, then the winner dialog chooses a new result. Group matches take
// part because their standard result differs from that of Swiss matches.
TEST_P(ErgebnisAendernTest, DerSiegerdialogErsetztAlleSaetzeDurchDasStandardergebnis)
{
    const ErgebnisFall fall = GetParam();
    TSpiel* spiel = fall.SpielTyp == TSpiel::TypGruppe
                        ? FController->GruppenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], 3, FRunde)
                        : FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    Starte(spiel, FDaten->GetTischByNummer(1), FRunde);
    spiel->SetGewinner(1);
    spiel->SetSaetze({{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(2, 5)}, {3, TSatzErgebnis(5, 4)}});
    Beende(spiel, 1);
    // Beende has replaced the three sets by a single 5:3. They are entered again so that the
    // change really has several sets to remove.
    spiel->SetSaetze({{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(2, 5)}, {3, TSatzErgebnis(5, 4)}});
    Vergessen();

    // The prepared answer of the dialog: confirmed, with the winner of this case.
    FErgebnis.Auswahl = {true, fall.Gewinner};
    EXPECT_TRUE(FController->VorrundenErgebnisAendern(spiel, FRunde));
    EXPECT_EQ(spiel->Gewinner(), fall.Gewinner);
    EXPECT_EQ(spiel->Saetze(), (TSaetze{{1, fall.Satz}}));
    // The group match was created with number 3 and the Swiss match belongs to round 1. The
    // results have to be looked up under the match's own number.
    const int runde = spiel->Rundennummer();
    // From the view of team 1: 0 for a draw, 1 for a win and -1 for a defeat. Team 2 must have the
    // same value with the sign changed, so a draw is 0 for both.
    const int erwartet1 = fall.Gewinner == 0 ? 0 : (fall.Gewinner == 1 ? 1 : -1);
    EXPECT_EQ(FTeams[0]->Ergebnis(runde), erwartet1);
    EXPECT_EQ(FTeams[1]->Ergebnis(runde), -erwartet1);
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_ERGEBNIS_AENDERN}));
    EXPECT_EQ(JournalTypen(), (std::vector<int>{8}));
    EXPECT_TRUE(ProtokollEnthaelt(QStringLiteral("Rueckfrage.Bestaetigen(Spiel ist schon beendet. Ergebnis ändern?,1)")));
    EXPECT_TRUE(ProtokollEnthaelt(QStringLiteral("Frame.UpdateTabelle()")));
}

// A Swiss win of team 2 is written as 0:1, a group win as 2:0 or 0:2, and a draw as 1:1 for both.
// One group case keeps the winner and still has its sets replaced.
INSTANTIATE_TEST_SUITE_P(Standardergebnisse, ErgebnisAendernTest,
                         ::testing::Values(ErgebnisFall{TSpiel::TypVorrunde, 2, TSatzErgebnis(0, 1)},
                                           ErgebnisFall{TSpiel::TypVorrunde, 0, TSatzErgebnis(1, 1)},
                                           ErgebnisFall{TSpiel::TypGruppe, 1, TSatzErgebnis(2, 0)},
                                           ErgebnisFall{TSpiel::TypGruppe, 2, TSatzErgebnis(0, 2)},
                                           ErgebnisFall{TSpiel::TypGruppe, 0, TSatzErgebnis(1, 1)}));

TEST_F(TurnierControllerTest, ErgebnisAendernNachAbbruchOderMitSatzeingabe)
{
    TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, FTeams[0], FTeams[1], FRunde);
    Starte(spiel, FDaten->GetTischByNummer(1), FRunde);
    Beende(spiel, 1);
    // A copy taken before the first attempt, so that the cancelled change can be compared with the
    // state before it.
    const TSaetze vorher = spiel->Saetze();
    Vergessen();

    // Cancelled: no dialog, no change.
    FRueckfrage.Antworten.push_back(TRueckfrageAntwort::Abbrechen);
    EXPECT_FALSE(FController->VorrundenErgebnisAendern(spiel, FRunde));
    EXPECT_FALSE(ProtokollEnthaelt(QStringLiteral("Ergebnis.GewinnerAendern(%1)").arg(spiel->SpielID())));
    EXPECT_EQ(spiel->Saetze(), vorher);

    // With set-by-set entry the match takes the entered sets as they are.
    FDaten->Einstellungen().SetErgebnisEingabe(true);
    FErgebnis.Eingabe = {true, 2, {{1, TSatzErgebnis(3, 5)}, {2, TSatzErgebnis(4, 5)}}};
    EXPECT_TRUE(FController->VorrundenErgebnisAendern(spiel, FRunde));
    EXPECT_EQ(spiel->Gewinner(), 2);
    // Both sets are kept, in contrast to the winner dialog, which would have left one standard
    // set.
    EXPECT_EQ(spiel->Saetze(), FErgebnis.Eingabe.Saetze);
    EXPECT_EQ(FTeams[1]->Ergebnis(1), 1);
    // The log was last cleared before the cancelled attempt, so one action for both attempts also
    // shows that cancelling sent none.
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_ERGEBNIS_AENDERN}));
}

} // namespace
