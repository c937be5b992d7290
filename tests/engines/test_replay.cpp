// The journal replay: a tournament played live posts its journal lines; the same starting
// state rebuilt and the journal replayed onto it gives the same state again, for every round
// system and both knock-out kinds, also when the replay stops at an entry in the middle, and
// with the journal written by the real worker bus and status worker into its file. Then
// the cases live play does not reach: unknown tables, re-call resets, knock-out placings, a
// client's result change and a table swap received over the multi-user link.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <limits>
#include <map>

#include "engines/tdoubleko.h"
#include "engines/tgruppenspiele.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tsingleko.h"
#include "engines/twiederherstellung_ablauf.h"
#include "engines/twiederherstellung_client.h"
#include "model/multiuseradressen.h"
#include "model/ports/imultiuserclientport.h"
#include "net/tmultiuserclient.h"
#include "net/tmultiuserserver.h"
#include "model/tdatendateien.h"
#include "net/tworkerbus.h"
#include "support/turnierablauf.h"
#include "wiederholungfixture.h"

namespace {

enum class TArt { Schweizer, Gruppen, MonsterDYP, SingleKO, SingleKOOhnePlatz3, DoppelKO };

struct TSzenario {
    const char* Name;
    TArt Art;
    // Status types the live run must have journalled, so the replay of each is exercised.
    std::set<int> Typen;
};

class ReplayTest : public WiederholungTest
{
protected:
    static constexpr int Slot = 0;

    bool IstKO(TArt aArt) const
    {
        return aArt == TArt::SingleKO || aArt == TArt::SingleKOOhnePlatz3 || aArt == TArt::DoppelKO;
    }

    // The starting state: what the discipline's last snapshot would hold. Without
    // aRundenende the rounds are not ended by the scheduler, so play stays where the journal
    // alone can rebuild it (a new round comes with a new snapshot).
    void Anlegen(TArt aArt, bool aRundenende = false)
    {
        Erstellen(aArt);
        if (!aRundenende)
            FDisziplin->SetRundenendePruefung({});
    }
    void Erstellen(TArt aArt)
    {
        switch (aArt) {
        case TArt::Schweizer: {
            FDisziplin = NeueDisziplin(Slot, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
            FDisziplin->SetMaxRunden(5);
            FDisziplin->SetVorzeitigesLosen(true);
            Teams(FDisziplin, 23);
            SetzeStandVorPlatzierungen(*FDisziplin);
            Tische(7, Slot, TTisch::RundenartVorrunde);
            ErsteSchweizerRundeGelost(*FDisziplin);
            break;
        }
        case TArt::Gruppen: {
            FDisziplin = NeueDisziplin(Slot, QStringLiteral("OD"), TDisziplin::SystemGruppen);
            Teams(FDisziplin, 5);
            SetzeStandVorPlatzierungen(*FDisziplin);
            Tische(2, Slot, TTisch::RundenartVorrunde);
            TGruppenspiele* gruppe = ErsteRunde<TGruppenspiele>(*FDisziplin);
            FDisziplin->SetGestartet(true);
            gruppe->ErstelleGruppenspiele();
            break;
        }
        case TArt::MonsterDYP: {
            FDisziplin = NeueDisziplin(TDisziplin::SlotDY, QStringLiteral("DY"), TDisziplin::SystemMonsterDYP, true);
            FDisziplin->SetMonsterDYP(true);
            Teams(FDisziplin, 42, false);
            SetzeStandVorPlatzierungen(*FDisziplin);
            Tische(2, TDisziplin::SlotDY, TTisch::RundenartVorrunde);
            TMonsterDYPVorrunde* runde = ErsteRunde<TMonsterDYPVorrunde>(*FDisziplin);
            FDisziplin->SetGestartet(true);
            runde->ErstelleRunde();
            break;
        }
        case TArt::SingleKO:
        case TArt::SingleKOOhnePlatz3:
        case TArt::DoppelKO: {
            FDisziplin = NeueDisziplin(Slot, QStringLiteral("OD"), TDisziplin::SystemSingleKO);
            const std::vector<TTeam*> teams = Teams(FDisziplin, aArt == TArt::DoppelKO ? 11 : 13);
            for (std::size_t i = 0; i < teams.size(); ++i)
                FSeed[teams[i]->TeamID()] = static_cast<int>(i) + 1;
            Tische(3, Slot, TKORunde::Profi + 1);
            FDisziplin->SetVorrundeBeendet(true);
            FDisziplin->SetGestartet(true);
            std::unique_ptr<TKORunde> runde;
            if (aArt == TArt::DoppelKO)
                runde = std::make_unique<TDoubleKO>();
            else
                runde = std::make_unique<TSingleKO>();
            TKORunde* zeiger = runde.get();
            FDisziplin->SetKORunde(TKORunde::Profi, std::move(runde));
            ASSERT_TRUE(zeiger->Init(TKORunde::Profi, teams, 1, FDisziplin, aArt != TArt::SingleKOOhnePlatz3));
            break;
        }
        }
    }

    void Mitte()
    {
        FMitteZustand = Zustand();
        FMitteJournal = Journal().size();
        FMitteDatei = FDaten->GetTurnierdateiXML();
    }

    std::vector<TSpiel*> Laufend() const
    {
        std::vector<TSpiel*> laufend;
        for (const TVorrunde* runde : {FDisziplin->AktRunde(), FDisziplin->NaechsteRunde()}) {
            if (runde)
                laufend.insert(laufend.end(), runde->SpieleAktuell().begin(), runde->SpieleAktuell().end());
        }
        return laufend;
    }

    static TSaetze Saetze(int aGewinner, int aSchritt)
    {
        const int verloren = aSchritt % 5;
        if (aGewinner == 0)
            return {{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(3, 5)}};
        if (aSchritt % 2 == 0)
            return {{1, aGewinner == 1 ? TSatzErgebnis(5, verloren) : TSatzErgebnis(verloren, 5)}};
        return {{1, aGewinner == 1 ? TSatzErgebnis(5, 3) : TSatzErgebnis(3, 5)},
                {2, aGewinner == 1 ? TSatzErgebnis(2, 5) : TSatzErgebnis(5, 2)},
                {3, aGewinner == 1 ? TSatzErgebnis(5, verloren) : TSatzErgebnis(verloren, 5)}};
    }

    // Call, withdraw, block, re-call, put back, result change and restart happen at fixed steps
    // of the run, then matches are finished as the panels finish them.
    void Ereignisse(TSpiel* aSpiel, int aSchritt)
    {
        const bool ko = aSpiel->IsKOSpiel();
        switch (aSchritt) {
        case 3:
            FController->SpielAufrufen(aSpiel, false);
            FController->SpielAufrufen(aSpiel, false);
            break;
        case 4:
            if (ko) {
                FController->EndrundenSpielWiederaufruf(aSpiel, 1, 1);
                FController->EndrundenSpielWiederaufruf(aSpiel, 2, -1);
                FController->EndrundenSpielWiederaufrufBeenden(aSpiel);
            } else {
                FController->VorrundenSpielWiederaufruf(aSpiel, 1, 1);
                FController->VorrundenSpielWiederaufruf(aSpiel, 2, -1);
                FController->VorrundenSpielWiederaufrufBeenden(aSpiel);
            }
            break;
        case 9:
            if (ko) {
                FController->EndrundenSpielWiederaufruf(aSpiel, 1, 2);
                FController->EndrundenSpielWiederaufrufZuruecksetzen(aSpiel);
            } else {
                FController->VorrundenSpielWiederaufruf(aSpiel, 1, 2);
                FController->VorrundenSpielWiederaufrufZuruecksetzen(aSpiel);
            }
            break;
        case 6:
            // A waiting match is blocked and released again.
            if (TSpiel* wartend = Turnier().SpieleOffen().empty() ? nullptr : Turnier().SpieleOffen().back()) {
                FController->SpielSperren(wartend, false);
                FController->SpielSperren(wartend, false);
            }
            break;
        case 7:
            if (!ko && aSpiel->Team1()) {
                // One team leaves and comes back; a team of a waiting match leaves for good, so
                // its matches are settled as byes.
                FController->TeamAbgereist(aSpiel->Team1(), aSpiel, true);
                FController->TeamAbgereist(aSpiel->Team1(), aSpiel, false);
                const auto& offen = Turnier().SpieleOffen();
                const auto wartend = std::find_if(offen.begin(), offen.end(), [](const TSpiel* aWartend) {
                    return aWartend->Team2() && !aWartend->Team2()->TeamFreilos() && !aWartend->IsMonsterDYPSpiel();
                });
                if (wartend != offen.end())
                    FController->TeamAbgereist((*wartend)->Team2(), *wartend, true);
            }
            Mitte();
            break;
        default:
            break;
        }
    }

    // A match put back as the last one is held blocked; the director releases it.
    bool Entsperre()
    {
        const std::vector<TSpiel*> offen = Turnier().SpieleOffen();
        for (TSpiel* spiel : offen) {
            if (spiel->Gesperrt()) {
                FController->SpielSperren(spiel, false);
                return true;
            }
        }
        return false;
    }

    // Step aSchritt of play on a running match: the second one is put back (false), the
    // others have the step's events and are called.
    bool Vorbereiten(TSpiel* aSpiel, int aSchritt)
    {
        if (aSchritt == 2) {
            FController->SpielZurueckstellen(aSpiel, true);
            return false;
        }
        Ereignisse(aSpiel, aSchritt);
        if (!aSpiel->Aufgerufen())
            FController->SpielAufrufen(aSpiel, false);
        return true;
    }

    void Beenden(TSpiel* aSpiel, int aGewinner, int aSchritt)
    {
        aSpiel->SetGewinner(aGewinner);
        aSpiel->SetSaetze(Saetze(aGewinner, aSchritt));
        ASSERT_TRUE(SpielBeenden(*FController, aSpiel));
    }

    void SpieleVorrunde()
    {
        int schritt = 0;
        for (int sicherung = 0; sicherung < 500; ++sicherung) {
            FDisziplin->StarteSpiele(QString(), true);
            const std::vector<TSpiel*> laufend = Laufend();
            if (laufend.empty()) {
                if (Entsperre())
                    continue;
                return;
            }
            TSpiel* spiel = laufend.front();
            ++schritt;
            if (!Vorbereiten(spiel, schritt))
                continue;
            const bool remis = spiel->IsGruppenspiel() && schritt % 4 == 0;
            const int gewinner = remis ? 0 : 1 + schritt % 2;
            Beenden(spiel, gewinner, schritt);
            // The standings view recomputes after every result.
            FDisziplin->ErstellePlatzierungen();
            if (schritt == 8) {
                // The result is changed afterwards in the finished-matches grid.
                const int neu = gewinner == 1 ? 2 : 1;
                FErgebnis.Eingabe = {true, neu, Saetze(neu, schritt + 1)};
                FErgebnis.Auswahl = {true, neu};
                ASSERT_TRUE(FController->VorrundenErgebnisAendern(spiel, nullptr));
            }
            if (schritt == 5) {
                // Played again on its table, whose new match is put back for it.
                TVorrunde* runde = spiel->Vorgezogen() ? FDisziplin->NaechsteRunde() : FDisziplin->AktRunde();
                FController->SpielNeuStarten(spiel, runde);
            }
        }
        FAIL() << "Die Vorrunde endet nicht";
    }

    int FavoritGewinnt(const TSpiel& aSpiel) const
    {
        const auto seed = [this](const TTeam* aTeam) {
            const auto it = aTeam ? FSeed.find(aTeam->TeamID()) : FSeed.end();
            return it == FSeed.end() ? 1000 : it->second;
        };
        return seed(aSpiel.Team1()) < seed(aSpiel.Team2()) ? 1 : 2;
    }

    void SpieleKO()
    {
        TKORunde* runde = FDisziplin->KORunde(TKORunde::Profi);
        int schritt = 0;
        bool neuGestartet = false;
        for (int sicherung = 0; sicherung < 500; ++sicherung) {
            runde->StarteSpiele(QString(), true);
            if (runde->SpieleAktuell().empty()) {
                if (Entsperre())
                    continue;
                EXPECT_TRUE(runde->SpieleOffen().empty());
                return;
            }
            TSpiel* spiel = runde->SpieleAktuell().front();
            ++schritt;
            if (!Vorbereiten(spiel, schritt))
                continue;
            // Now and then the lower seed wins.
            const int favorit = FavoritGewinnt(*spiel);
            const int gewinner = schritt % 3 == 0 ? 3 - favorit : favorit;
            Beenden(spiel, gewinner, schritt);
            if (!neuGestartet && schritt >= 8 && FController->EndrundenSpielNeuStarten(spiel))
                neuGestartet = true;
        }
        FAIL() << "Die KO-Runde endet nicht";
    }

    void Spielen(TArt aArt)
    {
        if (IstKO(aArt))
            SpieleKO();
        else
            SpieleVorrunde();
        // The standings view shows the last change too.
        FDisziplin->ErstellePlatzierungen();
    }

    static QString Warnungen(const TWiederherstellungsBericht& aBericht)
    {
        return aBericht.Warnungen.join(QLatin1Char('\n'));
    }

    TDisziplin* FDisziplin = nullptr;
    std::map<int, int> FSeed;
    QStringList FMitteZustand;
    qsizetype FMitteJournal = -1;
    QByteArray FMitteDatei;
};

class ReplayAllerSystemeTest : public ReplayTest, public ::testing::WithParamInterface<TSzenario>
{
};

TEST_P(ReplayAllerSystemeTest, JournalBautDenLiveStandWiederAuf)
{
    const TSzenario& szenario = GetParam();
    Anlegen(szenario.Art);
    FBus.Posts.clear();
    Spielen(szenario.Art);
    const QStringList journal = Journal();
    const QStringList live = Zustand();
    const QString liveXML = DisziplinXML(FDisziplin->ID());
    for (const int typ : szenario.Typen)
        EXPECT_TRUE(Typen(journal).count(typ)) << "Typ " << typ << " fehlt im Journal";

    NeuAufbauen();
    Anlegen(szenario.Art);
    FBus.Posts.clear();
    const TWiederherstellungsBericht bericht = TWiederherstellung::JournalWiederholen(Eintraege(journal));

    EXPECT_EQ(bericht.Uebersprungen, 0) << Warnungen(bericht).toStdString();
    EXPECT_GT(bericht.Angewendet, 0);
    ErwarteGleich(live, Zustand());
    ErwarteGleich(liveXML, DisziplinXML(FDisziplin->ID()));
    // The replay posts nothing and leaves the restore flag as it found it.
    EXPECT_TRUE(FBus.Posts.empty());
    EXPECT_FALSE(FDaten->FlagWiederherstellungsmodus());
    EXPECT_EQ(WorkerBus(), &FBus);
}

TEST_P(ReplayAllerSystemeTest, BisZuEinemEintragInDerMitte)
{
    const TSzenario& szenario = GetParam();
    Anlegen(szenario.Art);
    FBus.Posts.clear();
    Spielen(szenario.Art);
    const QStringList journal = Journal();
    ASSERT_GT(FMitteJournal, 0);
    ASSERT_LT(FMitteJournal, journal.size());
    const QStringList mitte = FMitteZustand;

    NeuAufbauen();
    Anlegen(szenario.Art);
    const TWiederherstellungsBericht bericht =
        TWiederherstellung::JournalWiederholen(Eintraege(journal), FMitteJournal - 1);

    EXPECT_EQ(bericht.Uebersprungen, 0) << Warnungen(bericht).toStdString();
    ErwarteGleich(mitte, Zustand());
}

const std::set<int> SpielTypen = {STATUS_SPIEL_GESTARTET,       STATUS_SPIEL_BEENDET,       STATUS_SPIEL_AUFGERUFEN,
                                  STATUS_AUFRUF_ZURUECKGESETZT, STATUS_SPIEL_GESPERRT,      STATUS_SPERRE_AUFGEHOBEN,
                                  STATUS_SPIEL_ZURUECKGESTELLT, STATUS_WIEDERAUFRUF,        STATUS_WIEDERAUFRUF_BEENDET,
                                  STATUS_WIEDERAUFRUF_ZURUECKGESETZT};

std::set<int> Mit(std::set<int> aTypen, std::initializer_list<int> aWeitere)
{
    aTypen.insert(aWeitere);
    return aTypen;
}

INSTANTIATE_TEST_SUITE_P(
    Systeme, ReplayAllerSystemeTest,
    ::testing::Values(
        TSzenario{"Schweizer", TArt::Schweizer,
                  Mit(SpielTypen, {STATUS_SPIEL_ERSTELLT, STATUS_FREILOSSPIEL_BEENDET, STATUS_ERGEBNIS_GEAENDERT,
                                   STATUS_SPIEL_NEU_GESTARTET, STATUS_TEAM_ABGEREIST, STATUS_TEAM_ZURUECK})},
        TSzenario{"Gruppen", TArt::Gruppen,
                  Mit(SpielTypen, {STATUS_FREILOSSPIEL_BEENDET, STATUS_ERGEBNIS_GEAENDERT, STATUS_SPIEL_NEU_GESTARTET})},
        TSzenario{"MonsterDYP", TArt::MonsterDYP, Mit(SpielTypen, {STATUS_ERGEBNIS_GEAENDERT})},
        TSzenario{"SingleKO", TArt::SingleKO, Mit(SpielTypen, {STATUS_SPIEL_NEU_GESTARTET})},
        TSzenario{"SingleKOOhnePlatz3", TArt::SingleKOOhnePlatz3, Mit(SpielTypen, {STATUS_SPIEL_NEU_GESTARTET})},
        TSzenario{"DoppelKO", TArt::DoppelKO, Mit(SpielTypen, {STATUS_SPIEL_NEU_GESTARTET})}),
    [](const ::testing::TestParamInfo<TSzenario>& aInfo) { return std::string(aInfo.param.Name); });

// ---- The whole restore: state file, snapshots, journal ----------------------------------------

class WiederherstellungTest : public ReplayTest, public ::testing::WithParamInterface<TSzenario>
{
protected:
    // A tournament with a name, a start and folders, its state file written as after the
    // registrations; the discipline starts with a snapshot, as its start does.
    void Vorbereiten(TArt aArt)
    {
        FOhneSnapshotLuecken = true;
        Turnier().SetName(QStringLiteral("Pokal"));
        Turnier().SetTurnierstart(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        Turnier().SetBackupVerz();
        FStatusdatei = FOrdner.filePath(QStringLiteral("Turnier.xml"));
        if (aArt == TArt::Schweizer) {
            // The discipline's own start: first round, next round, snapshot, first matches.
            FDisziplin = NeueDisziplin(Slot, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
            FDisziplin->SetMaxRunden(4);
            FDisziplin->SetVorzeitigesLosen(true);
            Teams(FDisziplin, 23);
            Tische(7, Slot, TTisch::RundenartVorrunde);
            FDisziplin->SetBackupVerz();
            ASSERT_TRUE(FDaten->SaveAsXML(FStatusdatei));
            FBus.Posts.clear();
            FDisziplin->SetGestartet(true);
            FDisziplin->ErstelleErsteRunde();
            return;
        }
        Erstellen(aArt);
        FDisziplin->SetBackupVerz();
        // The state file holds the registrations, not the play.
        ASSERT_TRUE(FDaten->SaveAsXML(FStatusdatei));
        FBus.Posts.clear();
        ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("Start")));
    }

    // Builds everything anew, restores from the state file, the snapshots and aEintraege, and
    // compares with the live state.
    void WiederherstellenUndVergleichen(TArt aArt, const std::vector<TTurnierFortschritt>& aEintraege,
                                        const QStringList& aLive, const QString& aLiveXML)
    {
        NeuAufbauen();
        const auto bericht = TWiederherstellung::TurnierWiederherstellen(FStatusdatei, aEintraege);
        ASSERT_TRUE(bericht) << bericht.error().toStdString();
        EXPECT_EQ(bericht->Uebersprungen, 0) << Warnungen(*bericht).toStdString();
        FDisziplin = Turnier().Disziplin(aArt == TArt::MonsterDYP ? TDisziplin::SlotDY : Slot);
        ASSERT_NE(FDisziplin, nullptr);
        ErwarteGleich(aLive, Zustand());
        ErwarteGleich(aLiveXML, DisziplinXML(FDisziplin->ID()));
    }

    // aJournal's lines as the status worker writes them: each behind its time, 10 ms apart from
    // the tournament's start.
    static void SchreibeJournalMitZeiten(const QString& aPfad, const QStringList& aJournal)
    {
        QFile datei(aPfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QDateTime beginn(QDate(2024, 6, 1), QTime(9, 0));
        for (qsizetype i = 0; i < aJournal.size(); ++i)
            datei.write((beginn.addMSecs(i * 10).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz")) + QStringLiteral("###")
                         + aJournal[i] + QStringLiteral("\r\n"))
                            .toUtf8());
    }

    QString FStatusdatei;
};

TEST_P(WiederherstellungTest, DateienUndJournalErgebenDenLiveStand)
{
    const TSzenario& szenario = GetParam();
    Vorbereiten(szenario.Art);
    Spielen(szenario.Art);
    FOhneSnapshotLuecken = true;
    const QStringList journal = Journal();
    const QStringList live = Zustand();
    const QString liveXML = DisziplinXML(FDisziplin->ID());
    EXPECT_GE(Typen(journal).count(STATUS_BACKUPDATEI), 1u);

    WiederherstellenUndVergleichen(szenario.Art, Eintraege(journal), live, liveXML);
    EXPECT_TRUE(FBus.Posts.empty());
    EXPECT_FALSE(FDaten->FlagWiederherstellungsmodus());
}

TEST_P(WiederherstellungTest, BisZurMitteAusDemLetztenSnapshotDavor)
{
    const TSzenario& szenario = GetParam();
    Vorbereiten(szenario.Art);
    Spielen(szenario.Art);
    const QStringList journal = Journal();
    const QStringList mitte = FMitteZustand;
    ASSERT_GT(FMitteJournal, 0);
    FOhneSnapshotLuecken = true;

    NeuAufbauen();
    const auto bericht = TWiederherstellung::TurnierWiederherstellen(FStatusdatei, Eintraege(journal), FMitteJournal - 1);

    ASSERT_TRUE(bericht) << bericht.error().toStdString();
    EXPECT_EQ(bericht->Uebersprungen, 0) << Warnungen(*bericht).toStdString();
    // The middle lies behind the discipline's first snapshot: entries were replayed onto it.
    EXPECT_GT(bericht->Angewendet, 0);
    ErwarteGleich(mitte, Zustand());
}

// The whole loop as the program runs it: the journal lines go through the worker bus and the
// status worker on its own thread into the journal file, and the restore reads that file.
TEST_P(WiederherstellungTest, JournaldateiDesStatusWorkersErgibtDenLiveStand)
{
    const TSzenario& szenario = GetParam();
    Vorbereiten(szenario.Art);
    const QString journaldatei = FDaten->Statusdatei();
    ASSERT_FALSE(journaldatei.isEmpty());
    {
        TWorkerBus bus;
        SetWorkerBus(&bus);
        ASSERT_TRUE(bus.Starte(TWorkerStart{QString(WorkerTaskStatus), TWorkerArt::StatusWorker, 1, 0, {}}));
        // What the discipline's start posted before the bus was there.
        for (const QString& zeile : Journal())
            bus.Post(WorkerTaskStatus, NachrichtStatuszeile, zeile);
        FBus.Posts.clear();
        Spielen(szenario.Art);
        EXPECT_TRUE(bus.StoppeAlle(TDaten::WorkerStoppWartezeitMs));
        SetWorkerBus(&FBus);
    }
    FOhneSnapshotLuecken = true;
    const QStringList live = Zustand();
    const QString liveXML = DisziplinXML(FDisziplin->ID());
    EXPECT_TRUE(FBus.Posts.empty());

    const auto eintraege = LeseJournalEintraege(journaldatei);
    ASSERT_TRUE(eintraege) << eintraege.error().toStdString();
    ASSERT_FALSE(eintraege->empty());
    WiederherstellenUndVergleichen(szenario.Art, *eintraege, live, liveXML);
}

// The restore as the dialog runs it, from the tournament's folder: the state file beside the
// folder, the journal file with its times, the snapshots in the discipline's folder. Restored to
// the middle: the state equals the live state there, the tournament file written afterwards
// equals the one written live at that entry, the journal ends with that entry and the
// snapshots written later are gone.
TEST_P(WiederherstellungTest, AusDemTurnierordnerBisZurMitte)
{
    const TSzenario& szenario = GetParam();
    Vorbereiten(szenario.Art);
    const QString backup = FDaten->BackupVerz();
    QString ordner = Turnier().BackupVerz();
    ordner.chop(1);
    ordner = QFileInfo(ordner).fileName();
    ASSERT_TRUE(QFile::copy(FStatusdatei, backup + ordner + QStringLiteral(".xml")));
    Spielen(szenario.Art);
    const QStringList journal = Journal();
    ASSERT_GT(FMitteJournal, 0);
    const QStringList mitte = FMitteZustand;
    const QByteArray mitteDatei = FMitteDatei;
    FOhneSnapshotLuecken = true;
    const QString journaldatei = Turnier().BackupVerz() + StatusdateiName(Turnier().Turnierstart());
    ASSERT_NO_FATAL_FAILURE(SchreibeJournalMitZeiten(journaldatei, journal));

    NeuAufbauen();
    TWiederherstellungsAuftrag auftrag;
    auftrag.BackupVerz = backup;
    auftrag.Ordnername = ordner;
    auftrag.Journal = journaldatei;
    const auto eintraege = LeseJournalEintraege(journaldatei);
    ASSERT_TRUE(eintraege);
    ASSERT_EQ(static_cast<qsizetype>(eintraege->size()), journal.size());
    auftrag.Eintraege = *eintraege;
    auftrag.Bis = FMitteJournal - 1;
    const auto ergebnis = LaufendesTurnierWiederherstellen(auftrag);
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    EXPECT_EQ(ergebnis->Bericht.Uebersprungen, 0) << Warnungen(ergebnis->Bericht).toStdString();
    FDisziplin = Turnier().Disziplin(szenario.Art == TArt::MonsterDYP ? TDisziplin::SlotDY : Slot);
    ASSERT_NE(FDisziplin, nullptr);
    ErwarteGleich(mitte, Zustand());
    // The tournament file as written now equals the one written live at the middle, but for
    // what the live fixture never registers (participants) and the id counters, which only
    // must not fall below the live ones (a restore may count a few ids more, never reuse one).
    static const QRegularExpression zaehler(QStringLiteral(" (IDCounter_\\w+)=\"([0-9]+)\""));
    const QString live = QString::fromUtf8(mitteDatei);
    const QString jetzt = QString::fromUtf8(FDaten->GetTurnierdateiXML());
    std::map<QString, int> liveZaehler;
    for (const auto& treffer : zaehler.globalMatch(live))
        liveZaehler[treffer.captured(1)] = treffer.captured(2).toInt();
    for (const auto& treffer : zaehler.globalMatch(jetzt)) {
        // The live run also spent a team id on the bye, which keeps the id -1.
        if (treffer.captured(1) != QLatin1String("IDCounter_Teams")) {
            EXPECT_GE(treffer.captured(2).toInt(), liveZaehler[treffer.captured(1)]) << treffer.captured(1).toStdString();
        }
    }
    int hoechsteTeamID = 0;
    for (const TTeam* team : FDisziplin->Teams())
        hoechsteTeamID = std::max(hoechsteTeamID, team->TeamID());
    EXPECT_GT(IDCounter_Teams().load(), hoechsteTeamID);
    const auto datei = [](QString aText) {
        static const QRegularExpression teilnehmer(QStringLiteral("<Teilnehmer>.*</Teilnehmer>|<Teilnehmer />"),
                                                   QRegularExpression::DotMatchesEverythingOption);
        return aText.replace(teilnehmer, QStringLiteral("<Teilnehmer/>")).replace(zaehler, QString());
    };
    ErwarteGleich(datei(live), datei(jetzt));
    const auto geschnitten = LeseStatusjournal(journaldatei);
    ASSERT_TRUE(geschnitten);
    EXPECT_EQ(geschnitten->size(), FMitteJournal);
    // Every snapshot named after the middle is gone, those before it stay.
    int danach = 0;
    for (qsizetype i = FMitteJournal; i < journal.size(); ++i)
        danach += eintraege->at(static_cast<std::size_t>(i)).Statustyp() == STATUS_BACKUPDATEI;
    EXPECT_EQ(ergebnis->Geloescht.size(), danach);
    EXPECT_GT(danach, 0);
    EXPECT_FALSE(FDaten->FlagWiederherstellungsmodus());
}

// A client's main window: the recording window with the client's port.
class ClientFenster : public RecordingHauptfenster, public IMultiuserClientPort
{
public:
    ClientFenster(TAufrufProtokoll& aProtokoll) : RecordingHauptfenster(QStringLiteral("Fenster"), aProtokoll) {}
    IMultiuserClientPort* MultiuserClient() override { return this; }
    void TurnierAnzeigen() override { Protokolliere(QStringLiteral("TurnierAnzeigen")); }
    void DisziplinAnzeigen(TDisziplin* aDisziplin) override
    {
        Protokolliere(QStringLiteral("DisziplinAnzeigen"), aDisziplin->Bezeichnung());
    }
    void ClientStand(const TMultiuserClientStand&) override {}
    void ClientWiederhergestellt(bool aTurnier, const QString& aMeldung) override
    {
        Protokolliere(QStringLiteral("ClientWiederhergestellt"), recording_detail::Bool(aTurnier) + QLatin1Char(',') + aMeldung);
    }
    void AktionAbgewiesen(const QString& aBeschreibung) override { Protokolliere(QStringLiteral("AktionAbgewiesen"), aBeschreibung); }
};

// A client's rebuild from the folder a state download leaves: the tournament file, the journal
// with its times, the discipline's folder with every snapshot written live (the journal picks the
// last one present); the state equals the live state, and the window was told.
TEST_P(WiederherstellungTest, ClientOrdnerErgibtDenLiveStand)
{
    const TSzenario& szenario = GetParam();
    Vorbereiten(szenario.Art);
    Spielen(szenario.Art);
    FOhneSnapshotLuecken = true;
    const QStringList journal = Journal();
    const QStringList live = Zustand();
    const QString liveXML = DisziplinXML(FDisziplin->ID());
    const QString client = FDaten->ClientVerz();
    const QString ordner = client + FDisziplin->DateiBezeichnung() + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(ordner));
    for (const QString& snapshot : QDir(FDisziplin->BackupVerz()).entryList({QStringLiteral("*.xml")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(FDisziplin->BackupVerz() + snapshot, ordner + snapshot));
    ASSERT_TRUE(QFile::copy(FStatusdatei, client + QStringLiteral("Pokal_01_06_2024.xml")));
    ASSERT_NO_FATAL_FAILURE(SchreibeJournalMitZeiten(client + QStringLiteral("Status_01_06_2024.sav"), journal));

    NeuAufbauen();
    TAufrufProtokoll protokoll;
    ClientFenster fenster(protokoll);
    FDaten->SetHauptfenster(&fenster);
    StarteClientWiederherstellung();
    FDaten->SetHauptfenster(nullptr);

    EXPECT_EQ(FDaten->XMLDatei(), client + QStringLiteral("Pokal_01_06_2024.xml"));
    FDisziplin = Turnier().Disziplin(szenario.Art == TArt::MonsterDYP ? TDisziplin::SlotDY : Slot);
    ASSERT_NE(FDisziplin, nullptr);
    ErwarteGleich(live, Zustand());
    ErwarteGleich(liveXML, DisziplinXML(FDisziplin->ID()));
    const QStringList aufrufe = protokoll.Eintraege();
    EXPECT_EQ(aufrufe.count(QStringLiteral("Fenster.TurnierAnzeigen()")), 1);
    EXPECT_EQ(aufrufe.last(), QStringLiteral("Fenster.ClientWiederhergestellt(true,)"));
    EXPECT_TRUE(aufrufe.contains(QStringLiteral("Fenster.DisziplinAnzeigen(%1)").arg(FDisziplin->Bezeichnung())));
    EXPECT_TRUE(aufrufe.contains(QStringLiteral("Fenster.ShowToolTip(-1,-1,Lade Turnierstatus)")));
    EXPECT_TRUE(FDaten->FlagUpdateSpieleUebersicht());
    EXPECT_TRUE(FBus.Posts.empty());
}

// The knock-out rounds a data owner pushes as its discipline snapshot, built into a client that
// loaded the tournament file: the bracket with its matches, the tables of the bracket, the
// panel; the same file again keeps that bracket; a file naming no discipline changes nothing.
// A journal whose matches carry the last ids of the range (up to 2147483646): restored, the
// play goes on until it needs a new match. Then the counter has no id left that a reader takes:
// the early draw leaves the tables idle, the next round is refused with a message, no match
// gets an id that is refused or negative, and the journal restores again line for line.
TEST_F(WiederherstellungTest, LetzteSpielIDenNachDerWiederherstellung)
{
    // The first round of 23 teams: eleven matches and the bye.
    constexpr int kErsteRunde = 12;
    IDCounter_Spiele().store(std::numeric_limits<int>::max() - kErsteRunde);
    Vorbereiten(TArt::Schweizer);
    const QStringList journal = Journal();
    int groesste = -1;
    for (const auto& spiel : FDisziplin->AktRunde()->SpieleGesamt())
        groesste = std::max(groesste, spiel->SpielID());
    ASSERT_EQ(groesste, 2147483646);

    NeuAufbauen();
    const auto bericht = TWiederherstellung::TurnierWiederherstellen(FStatusdatei, Eintraege(journal));
    ASSERT_TRUE(bericht) << bericht.error().toStdString();
    ASSERT_EQ(IDCounter_Spiele().load(), std::numeric_limits<int>::max());
    FDisziplin = Turnier().Disziplin(Slot);
    ASSERT_NE(FDisziplin, nullptr);
    FProtokoll.Clear();

    // Every match of the first round played, one after the other.
    int schritt = 0;
    for (; schritt < 100; ++schritt) {
        FDisziplin->StarteSpiele(QString(), true);
        const std::vector<TSpiel*> laufend = Laufend();
        if (laufend.empty())
            break;
        FController->SpielAufrufen(laufend.front(), false);
        Beenden(laufend.front(), 1, schritt + 1);
    }
    ASSERT_GE(schritt, kErsteRunde - 1);
    EXPECT_TRUE(FDisziplin->AktRunde()->SpieleOffen().empty());
    EXPECT_TRUE(FDisziplin->AktRunde()->SpieleAktuell().empty());

    for (const auto& [nummer, runde] : FDisziplin->Vorrunden()) {
        for (const auto& spiel : runde->SpieleGesamt())
            EXPECT_TRUE(IDMitNachfolger(spiel->SpielID())) << "Runde " << nummer << ": " << spiel->SpielID();
    }
    if (const TVorrunde* naechste = FDisziplin->NaechsteRunde()) {
        EXPECT_TRUE(naechste->SpieleGesamt().empty());
    }
    EXPECT_EQ(IDCounter_Spiele().load(), std::numeric_limits<int>::max());
    // The director hears why the next round does not come.
    const QStringList meldungen = FProtokoll.Eintraege().filter(QStringLiteral("keine freien Spiel-IDs"));
    EXPECT_FALSE(meldungen.isEmpty()) << FProtokoll.Eintraege().join(QLatin1Char('\n')).toStdString();

    // What was written restores again without a line refused.
    const QStringList weiter = journal + Journal();
    NeuAufbauen();
    const auto wieder = TWiederherstellung::TurnierWiederherstellen(FStatusdatei, Eintraege(weiter));
    ASSERT_TRUE(wieder) << wieder.error().toStdString();
    EXPECT_EQ(wieder->Uebersprungen, 0) << Warnungen(*wieder).toStdString();
}

TEST_F(WiederherstellungTest, GeschobenerSnapshotBautDieKORundenAuf)
{
    Vorbereiten(TArt::SingleKO);
    // The bracket as live; the placings are the pushed file's own (every team in standings order).
    const auto bracket = [this] {
        const QString xml = DisziplinXML(Slot);
        const qsizetype von = xml.indexOf(QStringLiteral("<Profirunde"));
        return xml.mid(von, xml.indexOf(QStringLiteral("</Profirunde>")) - von);
    };
    const QString liveXML = bracket();
    ASSERT_FALSE(liveXML.isEmpty());
    const QStringList snapshots = QDir(FDisziplin->BackupVerz()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(snapshots.size(), 1);
    const QString client = FDaten->ClientVerz() + FDisziplin->DateiBezeichnung() + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(client));
    ASSERT_TRUE(QFile::copy(FDisziplin->BackupVerz() + snapshots[0], client + snapshots[0]));
    std::vector<int> koTische;
    for (const auto& tisch : FDaten->TischListe()) {
        if (tisch->Zuordnung(Slot, TKORunde::Profi + 1))
            koTische.push_back(tisch->Tischnummer());
    }
    ASSERT_FALSE(koTische.empty());

    NeuAufbauen();
    ASSERT_TRUE(FDaten->LadeTurnierdateiAusDatei(FStatusdatei));
    FController->SetTurnier(&Turnier());
    GBackupController()->SetTurnier(&Turnier());
    FDisziplin = Turnier().Disziplin(Slot);
    ASSERT_NE(FDisziplin, nullptr);
    ASSERT_EQ(FDisziplin->ProfiKO(), nullptr);
    for (const auto& tisch : FDaten->TischListe())
        tisch->SetZuordnung(Slot, TKORunde::Profi + 1, false);
    TAufrufProtokoll protokoll;
    RecordingHauptfenster fenster(QStringLiteral("Fenster"), protokoll);
    RecordingRollOut rollOut(QStringLiteral("RollOut"), protokoll);
    fenster.RollOuts[Slot] = &rollOut;
    FDaten->SetHauptfenster(&fenster);

    ASSERT_TRUE(RemoteKORundeErstellen(client + snapshots[0]));
    const TKORunde* ko = FDisziplin->ProfiKO();
    ASSERT_NE(ko, nullptr);
    EXPECT_TRUE(FDisziplin->Gestartet());
    EXPECT_TRUE(FDisziplin->VorrundeBeendet());
    EXPECT_EQ(FDisziplin->NaechsteRunde(), nullptr);
    EXPECT_EQ(FDisziplin->EndPlatzierungen().size(), FDisziplin->Platzierungen().size());
    for (const int nummer : koTische)
        EXPECT_TRUE(FDaten->GetTischByNummer(nummer)->Zuordnung(Slot, TKORunde::Profi + 1)) << nummer;
    EXPECT_TRUE(protokoll.Eintraege().contains(QStringLiteral("RollOut.SetKORundeLaeuft()")));
    // The brackets' matches wait on the overview as live.
    EXPECT_FALSE(Turnier().SpieleOffen().empty());
    ErwarteGleich(liveXML, bracket());
    // Every team reached the bracket: nobody is out.
    for (const TTeam* team : FDisziplin->Platzierungen())
        EXPECT_FALSE(team->Ausgeschieden()) << team->TeamID();

    // Once more (the download already held it): the bracket stays the same object.
    EXPECT_TRUE(RemoteKORundeErstellen(client + snapshots[0]));
    EXPECT_EQ(FDisziplin->ProfiKO(), ko);
    EXPECT_FALSE(RemoteKORundeErstellen(client + QStringLiteral("fehlt.xml")));
    FDaten->SetHauptfenster(nullptr);
}

// A client's start the whole way: the data owner's files as its server task serves them, the
// client task made by the program's worker factory downloads them over loopback into the client
// folder and the user-interface thread rebuilds; the state equals the owner's.
TEST_F(WiederherstellungTest, ClientLaedtUeberDieVerbindungUndBautDenStandDesServersAuf)
{
    Vorbereiten(TArt::Schweizer);
    Spielen(TArt::Schweizer);
    FOhneSnapshotLuecken = true;
    const QStringList journal = Journal();
    const QStringList live = Zustand();
    // The journal the status worker would write, named as the program names it.
    ASSERT_FALSE(FDaten->Statusdatei().isEmpty());
    FDaten->SetXMLDatei(FStatusdatei);
    std::vector<TMultiuserZustandsdatei> dateien = MultiuserZustandsdateien(*FDaten);
    ASSERT_FALSE(dateien.empty());
    ASSERT_EQ(dateien.back().Block, MuBlockStatusdatei);
    ASSERT_NO_FATAL_FAILURE(SchreibeJournalMitZeiten(dateien.back().Pfad, journal));

    NeuAufbauen();
    SetzeMultiuserAdressen({QHostAddress(QHostAddress::LocalHost), 0, 0});
    QObject oberflaeche;
    TMultiuserServerAnbindung anbindung;
    anbindung.Oberflaeche = &oberflaeche;
    anbindung.Zustand = [&] { return dateien; };
    anbindung.BackupVerz = [] { return QString(); };
    anbindung.ClientAktion = [](const QString&, const QString&) {};
    TMultiuserServer server(QString(WorkerTaskMultiuser), std::move(anbindung));
    server.Initialize(0);
    ASSERT_NE(server.Port(), 0);
    TAufrufProtokoll protokoll;
    ClientFenster fenster(protokoll);
    FDaten->SetHauptfenster(&fenster);
    {
        TWorkerBus bus;
        bus.SetFabrik(TWorkerArt::MultiuserClient, MultiuserClientFabrik(&bus));
        ASSERT_TRUE(bus.Starte(TWorkerStart{QString(WorkerTaskMultiuser), TWorkerArt::MultiuserClient, 1, 0,
                                            {{QStringLiteral("Server"), QStringLiteral("127.0.0.1")},
                                             {QStringLiteral("Port"), server.Port()}}}));
        bus.Post(QString(WorkerTaskMultiuser), NachrichtTurnierstatus, {});
        QElapsedTimer uhr;
        uhr.start();
        while (!protokoll.Eintraege().contains(QStringLiteral("Fenster.ClientWiederhergestellt(true,)")) && uhr.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(bus.StoppeAlle(TDaten::WorkerStoppWartezeitMs));
    }
    FDaten->SetHauptfenster(nullptr);
    SetzeMultiuserAdressen({});
    ASSERT_TRUE(protokoll.Eintraege().contains(QStringLiteral("Fenster.ClientWiederhergestellt(true,)")))
        << protokoll.Eintraege().join(QLatin1Char('\n')).toStdString();
    FDisziplin = Turnier().Disziplin(Slot);
    ASSERT_NE(FDisziplin, nullptr);
    ErwarteGleich(live, Zustand());
    // The client deregistered when its task ended (the server takes that on its own thread).
    QElapsedTimer frist;
    frist.start();
    while (server.Clients().at(0).has_value() && frist.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(server.Clients().at(0).has_value());
}

INSTANTIATE_TEST_SUITE_P(Systeme, WiederherstellungTest,
                         ::testing::Values(TSzenario{"Schweizer", TArt::Schweizer, {}},
                                           TSzenario{"Gruppen", TArt::Gruppen, {}},
                                           TSzenario{"MonsterDYP", TArt::MonsterDYP, {}},
                                           TSzenario{"SingleKO", TArt::SingleKO, {}},
                                           TSzenario{"DoppelKO", TArt::DoppelKO, {}}),
                         [](const ::testing::TestParamInfo<TSzenario>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
