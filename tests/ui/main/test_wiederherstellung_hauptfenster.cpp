// A tournament restored in the real main window: each round system is played in a temporary
// program folder, the program quits mid-round, a new main window on the same folder restores the
// last state through the start screen and the restore dialog, and the tournament is played on
// to its final placings, which must equal those of the same tournament played without the break
// (a common preliminary to its standings, from which the open doubles plays on).
// After the restore every running match stands on its table in the overview, on the information
// screens and in its round tab, the waiting matches wait, a called match keeps its call time and
// an open re-call its panel; a called match moved to another table shows its minutes at once;
// settings changed during play come back; on a 1024 x 768 monitor the control panel's buttons
// stay in the left bar's visible part. And a tournament file that cannot be written reaches the
// director.

#include "support/recordingports.h"
#include "hauptfenstertest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <atomic>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "db/tdatenbankworker.h"
#include "db/tdatenbankworkerbus.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung.h"
#include "engines/twiederherstellung_auswahl.h"
#include "model/idstext.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/iworkerbus.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "model/zufall.h"
#include "net/tworkerbus.h"
#include "net/tworkerverbund.h"
#include "support/turnierablauf.h"
#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/tdisziplinstartendlg.h"
#include "ui/dialogs/tgemeinsamevorrundeeinstellungendlg.h"
#include "ui/dialogs/tkorundeauswahldlg.h"
#include "ui/dialogs/tmdypkorundeauswahldlg.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/twarteliste.h"
#include "ui/display/twiederaufrufpanel.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/display/ttischanzeige.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/rolloutphasen.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui_tdisziplinkonfigdlg.h"
#include "ui_tdisziplinstartendlg.h"
#include "ui_tgemeinsamevorrundeeinstellungendlg.h"
#include "ui_tkorundeauswahldlg.h"
#include "ui_tmdypkorundeauswahldlg.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "ui_tturnierstartdlg.h"
#include "ui_tturnierwiederherstellendlg.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/textkatalog.h"
#include "support/bildschirmfoto.h"

namespace {

using hauptfenstertest::HauptfensterTest;

class JaRueckfrage : public IRueckfragePort
{
public:
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe) override
    {
        Fragen << aText;
        if (aKnoepfe != TRueckfrageKnoepfe::JaNein)
            return TRueckfrageAntwort::Ok;
        // "... Vorrunde 2 starten?" in the language the tournament runs in.
        const bool naechsteRunde = aText.endsWith(IdsText(QStringLiteral("IDS_79")));
        return NeinZurNaechstenRunde && naechsteRunde ? TRueckfrageAntwort::Nein : TRueckfrageAntwort::Ja;
    }
    // "Nein" to the question whether the next Swiss round starts.
    bool NeinZurNaechstenRunde = false;
    QStringList Fragen;
};

// Gemeinsam: the common doubles preliminary (Swiss system) that feeds the open doubles.
enum class TSystem { Schweizer, Gruppen, MonsterDYP, SingleKO, DoppelKO, Gemeinsam };

// Where the discipline stands when the program quits (the control panel's rows).
enum class TStand {
    // As the row's results leave it.
    Ergebnisse,
    // Every match of every Swiss round played up to the maximum of rounds.
    MaxRunden,
    // The round played, "Nein" to the next one.
    NeinZurNaechstenRunde,
    // Two Monster-DYP rounds played, the second drawn after the first.
    MonsterDYPLetzteRunde,
    // The second Monster-DYP round running, the third drawn in advance.
    MonsterDYPVorausGelost,
    // Every match played: the group round, the knock-out bracket to its final.
    AllesGespielt,
};

struct Fall {
    const char* Name;
    TSystem System;
    int Teams;
    // Matches finished before the program quits.
    int VorDemEnde;
    // The restore point chosen in the version list instead of "Letzten Stand laden".
    bool VersionWaehlen;
    int Tische = 2;
    // "vorzeitiges Losen (falls möglich)": the next Swiss round drawn while tables are idle.
    bool VorzeitigesLosen = true;
    // The round of the break: the rounds before it are played to their end first.
    int Runde = 1;
    // Matches of the next round, drawn early, run when the program quits.
    bool Vorgezogen = false;
    TStand Stand = TStand::Ergebnisse;
    // "Runden": the Swiss rounds typed before the start.
    int Runden = 3;
    // The language of the settings (2 English, 3 French); 0 leaves the German default.
    int Sprache = 0;
    // The discipline's code in the tournament file, when not the slot's own.
    const char* Code = nullptr;
    // The first running match called and its first team re-called before the program quits.
    bool Wiederaufruf = false;
    // At the break a running match is put back from its panel, the settings are saved (a
    // snapshot) and another match of the round is finished.
    bool Zurueckstellen = false;
};

void PrintTo(const Fall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

// What the director sees of a running or waiting match.
struct TSpielstand {
    int Tisch = 0;
    bool Aufgerufen = false;
    QDateTime Aufrufzeit;
    bool Wiederaufruf = false;
    bool operator==(const TSpielstand&) const = default;
};

void PrintTo(const TSpielstand& aStand, std::ostream* aAus)
{
    *aAus << "Tisch " << aStand.Tisch << (aStand.Aufgerufen ? " aufgerufen " : " ")
          << aStand.Aufrufzeit.toString(Qt::ISODateWithMs).toStdString() << (aStand.Wiederaufruf ? " Wiederaufruf" : "");
}

// A widget's place as "x,y wxh".
std::string Ortstext(const QRect& aOrt)
{
    return QStringLiteral("%1,%2 %3x%4").arg(aOrt.x()).arg(aOrt.y()).arg(aOrt.width()).arg(aOrt.height()).toStdString();
}

// A team by its players, the same in every run.
int Schluessel(const TTeam* aTeam)
{
    if (!aTeam || !aTeam->Spieler1())
        return 1 << 30;
    const int eins = static_cast<int>(aTeam->Spieler1()->ID());
    return aTeam->Spieler2() ? std::min(eins, static_cast<int>(aTeam->Spieler2()->ID())) : eins;
}

class WiederherstellungHauptfenster : public HauptfensterTest, public ::testing::WithParamInterface<Fall>
{
protected:
    // Both runs draw alike: the same seed before the start and after the break.
    static constexpr quint64 SeedVorDemStart = 4711;
    static constexpr quint64 SeedNachDemEnde = 777;

    void TearDown() override
    {
        if (Daten())
            Daten()->SetRueckfrage(nullptr);
        HauptfensterTest::TearDown();
    }

    bool MaxRundenGeaendert() const { return GetParam().System == TSystem::Schweizer && !GetParam().VersionWaehlen; }

    int Slot() const
    {
        switch (GetParam().System) {
        case TSystem::MonsterDYP:
            return TDisziplin::SlotDY;
        case TSystem::Gemeinsam:
            return TDisziplin::SlotGD;
        case TSystem::SingleKO:
        case TSystem::DoppelKO:
            return 1;
        default:
            return 0;
        }
    }
    TDisziplin* Disziplin() const { return Daten()->Turnier() ? Daten()->Turnier()->Disziplin(Slot()) : nullptr; }

    // The main window of the first start, with the tournament registered, saved and loaded back
    // as a set-up flow leaves it, its workers writing the journal and the snapshots.
    void Aufbau()
    {
        SetzeZufallsSeed(SeedVorDemStart);
        SchreibeEinstellungen(GetParam().Sprache == 0 ? QByteArray()
                                                      : "[LANGUAGE]\r\nLanguage=" + QByteArray::number(GetParam().Sprache) + "\r\n",
                              false);
        TFormTurnier& fenster = Starte();
        fenster.show();
        if (FFenstergroesse.isValid())
            fenster.resize(FFenstergroesse);
        Daten()->SetRueckfrage(&FJa);
        TDaten& daten = *Daten();
        daten.SpielModi() = ErstelleStandardSpielmodi();
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(QStringLiteral("Pokal"));
        turnier->SetOrt(QStringLiteral("Ort"));
        turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        daten.SetTurnier(std::move(turnier));
        TTurnier* t = daten.Turnier();
        t->ErstelleDateiname();
        t->SetBackupVerz();
        t->SetErgebnisVerz();
        const TSystem system = GetParam().System;
        const bool einzel = system == TSystem::MonsterDYP || system == TSystem::SingleKO || system == TSystem::DoppelKO;
        auto neu = std::make_unique<TDisziplin>();
        neu->SetID(Slot());
        neu->SetBezeichnung(GetParam().Code            ? QString::fromLatin1(GetParam().Code)
                            : Slot() == TDisziplin::SlotDY ? QStringLiteral("DY")
                            : Slot() == TDisziplin::SlotGD ? QStringLiteral("GD")
                            : einzel                       ? QStringLiteral("OE")
                                                           : QStringLiteral("OD"));
        neu->SetBezeichnungLang(QStringLiteral("Disziplin"));
        neu->SetEinzel(einzel);
        neu->SetMaxRunden(3);
        neu->SetVorzeitigesLosen(GetParam().VorzeitigesLosen);
        TDisziplin* disziplin = neu.get();
        t->SetDisziplin(Slot(), std::move(neu));
        int nr = 1;
        for (int i = 0; i < GetParam().Teams; ++i) {
            auto team = std::make_unique<TTeam>(-1, Slot());
            team->SetTeamnr(i + 1);
            team->SetEinzel(einzel);
            team->SetAngemeldet(true);
            TTeam* zeiger = disziplin->AddTeam(std::move(team));
            for (int s = 0; s < (einzel ? 1 : 2); ++s, ++nr) {
                auto spieler = std::make_unique<TSpieler>();
                spieler->SetID(nr);
                spieler->SetSpielernummer(QStringLiteral("S%1").arg(nr));
                spieler->SetNachname(QStringLiteral("Spieler%1").arg(nr));
                spieler->SetVorname(QStringLiteral("V%1").arg(nr));
                TSpieler* person = daten.AddSpieler(std::move(spieler));
                if (s == 0)
                    zeiger->SetSpieler1(person);
                else
                    zeiger->SetSpieler2(person);
                person->AddTeam(zeiger, disziplin, false);
            }
            disziplin->Platzierungen().push_back(zeiger);
        }
        disziplin->SetBackupVerz();
        // The common preliminary plays for the open doubles, which registered the same teams.
        if (system == TSystem::Gemeinsam) {
            t->SetGemeinsameVorrundeDoppel(true);
            auto od = std::make_unique<TDisziplin>();
            od->SetID(0);
            od->SetBezeichnung(QStringLiteral("OD"));
            od->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
            od->SetMaxRunden(3);
            TDisziplin* offen = od.get();
            t->SetDisziplin(0, std::move(od));
            for (const TTeam* gemeinsam : disziplin->Teams()) {
                auto team = std::make_unique<TTeam>(gemeinsam->TeamID(), 0);
                team->SetTeamnr(gemeinsam->Teamnr());
                team->SetAngemeldet(true);
                team->SetSpieler1(gemeinsam->Spieler1());
                team->SetSpieler2(gemeinsam->Spieler2());
                TTeam* zeiger = offen->AddTeam(std::move(team));
                zeiger->Spieler1()->AddTeam(zeiger, offen, false);
                zeiger->Spieler2()->AddTeam(zeiger, offen, false);
                offen->Platzierungen().push_back(zeiger);
            }
            offen->SetBackupVerz();
        }
        NeueTische(daten, GetParam().Tische, {Slot()});
        daten.SetXMLDatei(daten.BackupVerz() + t->Dateiname() + QStringLiteral(".xml"));
        ASSERT_TRUE(daten.SaveAsXML().has_value());
        const QString datei = daten.XMLDatei();
        ASSERT_TRUE(daten.LadeTurnierdateiAusDatei(datei).has_value());
        daten.SetXMLDatei(datei);
        // The draw's tie-break value of each team, the same in both runs.
        for (TTeam* team : Disziplin()->Teams())
            team->SetZufallswert(team->Teamnr() / 100.0);
        (void)daten.Statusdatei();
        daten.StarteBackgroundWorker();
        daten.StarteStatusWorker();
        fenster.TurnierUebernehmenUndAnzeigen();
        fenster.SetStartDialogAnzeige([this](QDialog& aDialog) { Antworte(aDialog); });
    }

    // The discipline started from its control panel through the start and configuration dialogs.
    void Starten()
    {
        TDisziplinRollOut* panel = fFenster->RollOutVon(Slot());
        ASSERT_NE(panel, nullptr);
        if (GetParam().System == TSystem::MonsterDYP)
            panel->Element<QCheckBox>("CBxMonsterDYP")->click();
        auto* knopf = panel->Element<QPushButton>("BtnStarten");
        ASSERT_TRUE(knopf->isEnabled());
        QTest::mouseClick(knopf, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(Disziplin()->Gestartet());
        // The only discipline takes no more registrations; the teams' tick column means
        // departure now (in a Monster-DYP discipline registration still). The open doubles
        // fed by the common preliminary has not started.
        if (GetParam().System != TSystem::Gemeinsam) {
            EXPECT_FALSE(Sichtbar("MenuItemAnmeldungen"));
        }
        // The column head in German only.
        if (GetParam().Sprache != 0)
            return;
        auto* teams = fFenster->GetFrameDisziplin(Slot())->findChild<QTableView*>(QStringLiteral("GridTeams"));
        ASSERT_NE(teams, nullptr);
        EXPECT_EQ(teams->model()->headerData(2, Qt::Horizontal).toString().toStdString(),
                  GetParam().System == TSystem::MonsterDYP ? "Angemeldet" : "Abgereist");
    }

    // The dialogs of the discipline's start and end, as the director answers them.
    void Antworte(QDialog& aDialog)
    {
        aDialog.show();
        const auto klick = [](QAbstractButton* aKnopf) {
            QTest::mouseClick(aKnopf, Qt::LeftButton, {}, QPoint(6, aKnopf->height() / 2));
        };
        if (auto* start = dynamic_cast<TDisziplinStartenDlg*>(&aDialog)) {
            switch (GetParam().System) {
            case TSystem::Gruppen:
                klick(start->ui->RBtnGruppenspiele);
                break;
            case TSystem::SingleKO:
                klick(start->ui->RBtnSingleKO);
                break;
            case TSystem::DoppelKO:
                klick(start->ui->RBtnDoppelKO);
                break;
            default:
                klick(start->ui->RBtnSchweizerSystem);
                break;
            }
            QTest::mouseClick(start->ui->BtnStarten, Qt::LeftButton);
        } else if (auto* konfig = dynamic_cast<TDisziplinKonfigDlg*>(&aDialog)) {
            if (FKonfigAendern)
                FKonfigAendern(*konfig);
            QTest::mouseClick(konfig->ui->BtnWeiter, Qt::LeftButton);
        } else if (auto* ko = dynamic_cast<TKORundeAuswahlDlg*>(&aDialog)) {
            QTest::mouseClick(ko->ui->BtnWeiter, Qt::LeftButton);
        } else if (auto* mdyp = dynamic_cast<TMDYPKORundeAuswahlDlg*>(&aDialog)) {
            QTest::mouseClick(mdyp->ui->BtnOhneKORunde, Qt::LeftButton);
        } else if (auto* gemeinsam = dynamic_cast<TGemeinsameVorrundeEinstellungenDlg*>(&aDialog)) {
            QTest::mouseClick(gemeinsam->ui->BtnWeiter, Qt::LeftButton);
        } else if (auto* tische = dynamic_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            QTest::mouseClick(tische->ui->BtnWeiter, Qt::LeftButton);
        }
        aDialog.hide();
    }

    // The winner of a match: the side with the lower player number.
    static int Sieger(const TSpiel& aSpiel) { return Schluessel(aSpiel.Team1()) < Schluessel(aSpiel.Team2()) ? 1 : 2; }

    // Finishes a running match through the match controller, called first as on the panel.
    static void Beende(TSpiel* aSpiel)
    {
        TTurnierController* controller = GTurnierController();
        if (!aSpiel->Aufgerufen())
            controller->SpielAufrufen(aSpiel, false);
        const int sieger = Sieger(*aSpiel);
        aSpiel->SetGewinner(sieger);
        aSpiel->SetSaetze(sieger == 1 ? TSaetze{{1, {5, 3}}} : TSaetze{{1, {3, 5}}});
        EXPECT_TRUE(SpielBeenden(*controller, aSpiel)) << aSpiel->SpielID();
    }

    // The running match to finish next, the same in every run whatever the order of the lists:
    // of round aRunde when given, else of the current preliminary round when there is one, the
    // lowest match number.
    TSpiel* NaechstesSpiel(int aRunde = 0) const
    {
        const TDisziplin* disziplin = Disziplin();
        int runde = aRunde;
        if (runde == 0 && disziplin && !disziplin->VorrundeBeendet() && disziplin->AktRunde())
            runde = disziplin->AktRunde()->Rundennummer();
        TSpiel* bestes = nullptr;
        TSpiel* ausRunde = nullptr;
        for (TSpiel* spiel : Daten()->Turnier()->SpieleAktuell()) {
            if (!bestes || spiel->SpielID() < bestes->SpielID())
                bestes = spiel;
            const bool passt = spiel->SpielTyp() != TSpiel::TypKO && spiel->Rundennummer() == runde;
            if (passt && (!ausRunde || spiel->SpielID() < ausRunde->SpielID()))
                ausRunde = spiel;
        }
        return ausRunde ? ausRunde : aRunde == 0 ? bestes : nullptr;
    }

    // Finishes aAnzahl running matches (all with -1), of round aRunde when given.
    int Spiele(int aAnzahl, int aRunde = 0)
    {
        int beendet = 0;
        while (aAnzahl < 0 || beendet < aAnzahl) {
            TSpiel* spiel = NaechstesSpiel(aRunde);
            if (!spiel || beendet > 500)
                break;
            Beende(spiel);
            ++beendet;
        }
        QApplication::processEvents();
        return beendet;
    }

    // The discipline from where the break left it to its final placings: every round, the end
    // of the preliminaries and the knock-out rounds.
    void BisZumEnde()
    {
        TDisziplin* disziplin = Disziplin();
        TDisziplinRollOut* panel = fFenster->RollOutVon(Slot());
        for (int schritt = 0; schritt < 20 && !disziplin->Beendet(); ++schritt) {
            if (Spiele(-1) > 0)
                continue;
            if (disziplin->VorrundeBeendet())
                break;
            if (GetParam().System == TSystem::MonsterDYP) {
                auto* neueRunde = panel->Element<QPushButton>("BtnNeueRunde");
                const bool weitere = disziplin->AktRunde() && disziplin->AktRunde()->Rundennummer() < 2;
                if (weitere && neueRunde->isEnabled() && neueRunde->isVisible()) {
                    QTest::mouseClick(neueRunde, Qt::LeftButton);
                } else {
                    auto* beenden = panel->Element<QPushButton>("BtnBeenden");
                    ASSERT_TRUE(beenden->isEnabled());
                    QTest::mouseClick(beenden, Qt::LeftButton);
                }
            } else {
                auto* ende = panel->Element<QPushButton>("BtnVorrundenBeenden");
                ASSERT_TRUE(ende->isEnabled()) << schritt;
                QTest::mouseClick(ende, Qt::LeftButton);
            }
            QApplication::processEvents();
        }
        EXPECT_TRUE(disziplin->Beendet());
        EndplatzierungenInPlatzfolge();
    }

    // The final ranking tab as the director reads it at the prize-giving: every player once, by
    // place from the top, right after the end as after a restore.
    void EndplatzierungenInPlatzfolge() const
    {
        // The Monster-DYP here ends without a knock-out: its standings are its final placings.
        if (GetParam().System != TSystem::MonsterDYP)
            return;
        auto* grid = fFenster->GetFrameDisziplin(Slot())->findChild<QTableView*>(QStringLiteral("GridEndplatzierungen"));
        ASSERT_NE(grid, nullptr);
        // The discipline's page and its tab in front, as the director opens them.
        if (auto* seiten = fFenster->findChild<QTabWidget*>(QStringLiteral("PageControlDisziplinen")))
            seiten->setCurrentWidget(fFenster->DisziplinTab(Slot()));
        QWidget* frame = fFenster->GetFrameDisziplin(Slot());
        auto* reiter = frame->findChild<QTabWidget*>(QStringLiteral("PageControl"));
        ASSERT_NE(reiter, nullptr);
        reiter->setCurrentWidget(frame->findChild<QWidget*>(QStringLiteral("TabSheetEndplatzierungen")));
        QApplication::processEvents();
        Bildschirmfoto(*frame, QStringLiteral("endplatzierungen_%1.png").arg(QLatin1String(GetParam().Name)));
        const QAbstractItemModel* modell = grid->model();
        ASSERT_EQ(modell->rowCount(), static_cast<int>(Disziplin()->Teams().size()));
        QStringList plaetze;
        int vorher = 0;
        bool geordnet = true;
        for (int zeile = 0; zeile < modell->rowCount(); ++zeile) {
            const QString text = modell->index(zeile, 0).data().toString();
            plaetze << text.trimmed();
            // "3." or a range "5.-8.": the first number orders.
            const int platz = text.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
            geordnet = geordnet && platz >= vorher && platz > 0;
            vorher = platz;
        }
        EXPECT_TRUE(geordnet) << plaetze.join(QLatin1Char(' ')).toStdString();
        // Every head beside the names stands whole ("Classement des qualifications" was cut);
        // the name column takes what the window leaves.
        const QHeaderView* kopf = grid->horizontalHeader();
        for (int spalte = 0; spalte < modell->columnCount(); ++spalte) {
            if (spalte != 1) {
                EXPECT_GE(grid->columnWidth(spalte), kopf->sectionSizeHint(spalte))
                    << modell->headerData(spalte, Qt::Horizontal).toString().toStdString();
            }
        }
    }

    // Final placings: the place range of each team, teams sharing a place in key order.
    std::vector<std::tuple<int, int, int>> Endplatzierungen() const
    {
        std::vector<std::tuple<int, int, int>> plaetze;
        // The common preliminary ends on its standings: the fed disciplines play on.
        if (GetParam().System == TSystem::Gemeinsam) {
            for (const TTeam* team : Disziplin()->Platzierungen())
                plaetze.emplace_back(team->Platzierung(), 0, Schluessel(team));
            std::sort(plaetze.begin(), plaetze.end());
            return plaetze;
        }
        for (const TTeam* team : Disziplin()->EndPlatzierungen())
            plaetze.emplace_back(team->EndPlatzierungMin(), team->EndPlatzierungMax(), Schluessel(team));
        std::sort(plaetze.begin(), plaetze.end());
        return plaetze;
    }

    std::map<int, TSpielstand> Spielstaende() const
    {
        std::map<int, TSpielstand> staende;
        const TTurnier* turnier = Daten()->Turnier();
        for (const auto* liste : {&turnier->SpieleAktuell(), &turnier->SpieleOffen()}) {
            for (const TSpiel* spiel : *liste)
                staende[spiel->SpielID()] = {spiel->TischNummer(), spiel->Aufgerufen(), spiel->Aufrufzeit(),
                                             spiel->Wiederaufruf()};
        }
        return staende;
    }

    // Up to the break: the first matches played, then the first running match called and a
    // re-call of its first team.
    void BisZurPause()
    {
        SetzeZufallsSeed(SeedVorDemStart);
        // The seeding of a knock-out start follows the registrations' order.
        std::vector<TTeam*>& setzliste = Disziplin()->Platzierungen();
        std::sort(setzliste.begin(), setzliste.end(), [](const TTeam* a, const TTeam* b) { return a->Teamnr() < b->Teamnr(); });
        Starten();
        ASSERT_EQ(Spiele(GetParam().VorDemEnde), GetParam().VorDemEnde);
        const std::vector<TSpiel*>& laufend = Daten()->Turnier()->SpieleAktuell();
        ASSERT_GE(laufend.size(), 2u);
        TSpiel* gerufen = laufend.front();
        GTurnierController()->SpielAufrufen(gerufen, false);
        GTurnierController()->SpielWiederaufruf(gerufen, 1, 1);
        QApplication::processEvents();
        ASSERT_TRUE(gerufen->Wiederaufruf());
        // "Runden (maximal)" typed during the Swiss preliminaries (the last state keeps it).
        if (MaxRundenGeaendert())
            MaxRundenEintippen(4);
    }

    // "Runden (maximal)" typed on the control panel during play: the discipline's snapshot is
    // written.
    void MaxRundenEintippen(int aRunden)
    {
        auto* runden = fFenster->RollOutVon(Slot())->Element<QLineEdit>("EdtMaxRunden");
        runden->setFocus();
        runden->selectAll();
        QTest::keyClicks(runden, QString::number(aRunden));
        QTest::keyClick(runden, Qt::Key_Return);
        ASSERT_EQ(Disziplin()->MaxRunden(), aRunden);
    }

    // The program quits; what stays is the program folder.
    void Beenden()
    {
        Daten()->SetRueckfrage(nullptr);
        fFenster.reset();
        SetzeDomaenenGlobaleZurueck();
    }

    // A new main window on the same folder: "Turnierstand laden", the tournament, then the
    // last state or the newest version of the list.
    void Wiederherstellen()
    {
        TFormTurnier::TOptionen optionen;
        optionen.StartfensterPauseMs = 0;
        optionen.Startbildschirm = true;
        fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
        int startbildschirme = 0;
        fFenster->SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                             auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                             ASSERT_NE(start, nullptr);
                                             aDialog.show();
                                             ++startbildschirme;
                                             QAbstractButton* knopf = startbildschirme == 1 ? start->ui->BtnLaden : start->ui->BtnBeenden;
                                             QTest::mouseClick(knopf, Qt::LeftButton);
                                         },
                                         {},
                                         {}});
        const bool version = GetParam().VersionWaehlen;
        const int zeile = FVersionszeile;
        fFenster->SetWiederherstellenOeffnen([version, zeile](TTurnierWiederherstellenDlg& aDlg) {
            aDlg.show();
            QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
            if (version) {
                QRadioButton* knopf = aDlg.ui->RadioButtonVersion;
                QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2));
                aDlg.ui->ListVersionen->selectRow(zeile);
            }
            QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
        });
        fFenster->FormCreate();
        ASSERT_FALSE(fFenster->Beenden());
        ASSERT_EQ(startbildschirme, 1);
        ASSERT_NE(Daten()->Turnier(), nullptr);
        Daten()->SetRueckfrage(&FJa);
        fFenster->show();
        if (FFenstergroesse.isValid())
            fFenster->resize(FFenstergroesse);
        fFenster->SetStartDialogAnzeige([this](QDialog& aDialog) { Antworte(aDialog); });
        QApplication::processEvents();
    }

    // The first running match finished on its panel in the overview, as the director does it.
    void AmPanelBeenden()
    {
        TSpiel* erstes = Daten()->Turnier()->SpieleAktuell().front();
        auto* panel = dynamic_cast<TSpielPanel*>(erstes->SpielPanelUebersicht());
        ASSERT_NE(panel, nullptr);
        if (!erstes->Aufgerufen())
            QTest::mouseClick(panel->CheckBoxAufgerufen, Qt::LeftButton, {}, QPoint(4, panel->CheckBoxAufgerufen->height() / 2));
        const int sieger = Sieger(*erstes);
        QLabel* label = sieger == 1 ? panel->LblGewinnerTeam1 : panel->LblGewinnerTeam2;
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QApplication::processEvents();
        EXPECT_TRUE(erstes->Beendet());
        EXPECT_EQ(erstes->Gewinner(), sieger);
    }

    // The menu of aSpiel's panel in the overview, opened as by a right click; null without one.
    static TSpielPanelAktionen* PanelMenue(const TSpiel& aSpiel)
    {
        auto* panel = dynamic_cast<TSpielPanel*>(aSpiel.SpielPanelUebersicht());
        auto* aktionen = panel ? panel->findChild<TSpielPanelAktionen*>() : nullptr;
        if (aktionen)
            aktionen->PopupMenuSpielPopup(nullptr);
        return aktionen;
    }

    // The called match moved to another table from its panel's menu: on its new table it shows
    // its minutes and its call colours at once, not only at the next tick.
    void GerufenesSpielVerlegen()
    {
        TSpiel* gerufen = nullptr;
        for (TSpiel* spiel : Daten()->Turnier()->SpieleAktuell()) {
            if (spiel->Aufgerufen())
                gerufen = spiel;
        }
        ASSERT_NE(gerufen, nullptr);
        TSpielPanelAktionen* aktionen = PanelMenue(*gerufen);
        ASSERT_NE(aktionen, nullptr);
        const QList<QAction*> tische = aktionen->MenuItemTischAendern->actions();
        ASSERT_FALSE(tische.isEmpty());
        const int vorher = gerufen->TischNummer();
        tische.front()->trigger();
        ASSERT_NE(gerufen->TischNummer(), vorher);
        auto* neu = dynamic_cast<TSpielPanel*>(gerufen->SpielPanelUebersicht());
        ASSERT_NE(neu, nullptr);
        ASSERT_NE(neu->LblDauer, nullptr);
        EXPECT_TRUE(neu->LblDauer->text().endsWith(QStringLiteral(" Min."))) << neu->LblDauer->text().toStdString();
        // Called a moment ago: the panel is in its call colours.
        EXPECT_TRUE(neu->CustomColor().isValid());
    }

    // The row of the version list ("Version auswählen") that shows the newest entry for which
    // aGesucht (with the entry's index) holds; -1 when none does.
    static int Versionszeile(const std::vector<TTurnierFortschritt>& aEintraege,
                             const std::function<bool(qsizetype)>& aGesucht)
    {
        int zeile = 0;
        for (const qsizetype index : NeuesteZuerst(aEintraege)) {
            if (!InVersionsliste(aEintraege[static_cast<std::size_t>(index)]))
                continue;
            if (aGesucht(index))
                return zeile;
            ++zeile;
        }
        return -1;
    }

    // A program folder of its own for the run without a break, with the same register.
    void OhnePauseOrdner(const QTemporaryDir& aOrdner)
    {
        ASSERT_TRUE(aOrdner.isValid());
        const QString register_ = Pfad(QStringLiteral("db/spieler.sqlite"));
        SetzeProgrammVerzeichnis(aOrdner.path());
        ASSERT_TRUE(QDir(aOrdner.path()).mkpath(QStringLiteral("config")));
        ASSERT_TRUE(QDir(aOrdner.path()).mkpath(QStringLiteral("db")));
        ASSERT_TRUE(QFile::copy(register_, aOrdner.filePath(QStringLiteral("db/spieler.sqlite"))));
    }

    JaRueckfrage FJa;
    // The main window's size in both runs; invalid: as the program places it (maximized).
    QSize FFenstergroesse{1400, 900};
    // The row of the version list restored with "Version auswählen".
    int FVersionszeile = 0;
    // What the director changes in the discipline's settings dialog before "Weiter".
    std::function<void(TDisziplinKonfigDlg&)> FKonfigAendern;
};

TEST_P(WiederherstellungHauptfenster, SpieltNachDemNeustartBisZuDenselbenEndplatzierungen)
{
    // The same tournament without a break, in a program folder of its own.
    QTemporaryDir ohnePause;
    OhnePauseOrdner(ohnePause);
    ASSERT_FALSE(HasFatalFailure());
    Aufbau();
    BisZurPause();
    ASSERT_FALSE(HasFatalFailure());
    AmPanelBeenden();
    SetzeZufallsSeed(SeedNachDemEnde);
    BisZumEnde();
    const auto erwartet = Endplatzierungen();
    ASSERT_FALSE(erwartet.empty());
    Beenden();

    // With the break.
    SetzeProgrammVerzeichnis(fDir.path());
    Aufbau();
    BisZurPause();
    ASSERT_FALSE(HasFatalFailure());
    const std::map<int, TSpielstand> vorher = Spielstaende();
    const QString zaehler = fFenster->RollOutVon(Slot())->Element<QLabel>("LblAnzahlSpiele")->text();
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());

    // Every match where it was, and the settings typed during play.
    TTurnier* turnier = Daten()->Turnier();
    if (GetParam().System != TSystem::Gemeinsam) {
        EXPECT_FALSE(Sichtbar("MenuItemAnmeldungen"));
    }
    if (MaxRundenGeaendert()) {
        EXPECT_EQ(Disziplin()->MaxRunden(), 4);
        EXPECT_EQ(fFenster->RollOutVon(Slot())->Element<QLineEdit>("EdtMaxRunden")->text().toStdString(), "4");
    }
    EXPECT_EQ(Spielstaende(), vorher);
    EXPECT_EQ(fFenster->RollOutVon(Slot())->Element<QLabel>("LblAnzahlSpiele")->text().toStdString(), zaehler.toStdString());
    for (TSpiel* spiel : turnier->SpieleAktuell()) {
        ASSERT_NE(spiel->Tisch(), nullptr) << spiel->SpielID();
        EXPECT_EQ(spiel->Tisch()->Spiel(), spiel);
        TTischAnzeige* anzeige = TTischAnzeige::Von(spiel->Tisch());
        ASSERT_NE(anzeige, nullptr);
        ASSERT_NE(anzeige->PnlTisch, nullptr);
        EXPECT_TRUE(anzeige->PnlTisch->isVisible()) << spiel->TischNummer();
        EXPECT_EQ(anzeige->PnlSpielUebersicht()->Spiel(), spiel) << spiel->TischNummer();
        EXPECT_TRUE(anzeige->PnlSpielUebersicht()->isVisible()) << spiel->TischNummer();
        if (TSpielPanel* info = anzeige->PnlSpielInfo(0)) {
            EXPECT_EQ(info->Spiel(), spiel) << spiel->TischNummer();
        }
        if (spiel->SpielTyp() != TSpiel::TypKO) {
            auto* runde = dynamic_cast<TSpielPanel*>(spiel->SpielPanelRunden());
            ASSERT_NE(runde, nullptr) << spiel->SpielID();
        }
        if (spiel->Wiederaufruf()) {
            EXPECT_TRUE(spiel->WiederaufrufPanel() != nullptr) << spiel->SpielID();
        }
    }
    for (TSpiel* spiel : turnier->SpieleOffen()) {
        auto* zeile = dynamic_cast<TWarteZeile*>(spiel->SpielPanelUebersicht());
        ASSERT_NE(zeile, nullptr) << spiel->SpielID();
        ASSERT_NE(zeile->Liste(), nullptr) << spiel->SpielID();
        EXPECT_EQ(zeile->Spiel(), spiel);
        const auto* liste = qobject_cast<const TWarteListenAnsicht*>(zeile->Liste()->parent());
        ASSERT_NE(liste, nullptr);
        EXPECT_TRUE(liste->isVisible()) << spiel->SpielID();
        EXPECT_EQ(liste->window(), fFenster->window());
    }
    // The round tab's caption in German only.
    if (TVorrunde* runde = Disziplin()->VorrundeBeendet() || GetParam().Sprache != 0 ? nullptr : Disziplin()->AktRunde()) {
        QTabWidget* runden = fFenster->GetFrameDisziplin(Slot())->PageControlVorrunden();
        QStringList tabs;
        for (int i = 0; i < runden->count(); ++i)
            tabs << runden->tabText(i);
        EXPECT_TRUE(tabs.contains(QStringLiteral("Runde %1").arg(runde->Rundennummer()))) << tabs.join(QLatin1Char(',')).toStdString();
    }
    Bildschirmfoto(*fFenster, QStringLiteral("wiederherstellung_%1.png").arg(QLatin1String(GetParam().Name)));

    GerufenesSpielVerlegen();
    ASSERT_FALSE(HasFatalFailure());
    AmPanelBeenden();
    SetzeZufallsSeed(SeedNachDemEnde);
    BisZumEnde();
    EXPECT_EQ(Endplatzierungen(), erwartet);
    // After the final no table stays in the overview.
    for (const auto& tisch : Daten()->TischListe()) {
        const TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get());
        EXPECT_TRUE(!anzeige || !anzeige->PnlTisch || !anzeige->PnlTisch->isVisible()) << tisch->Tischnummer();
    }
}

// Settings the director changes during play come back with the restore. Each row changes one
// setting as the director does it (the discipline's settings dialog from the menu, the table
// menu, the box on the control panel) and reads it; after the restart each reads as it was set.
class EinstellungenNachNeustart : public WiederherstellungHauptfenster
{
};

TEST_P(EinstellungenNachNeustart, EinstellungenWaehrendDesSpielsKommenZurueck)
{
    const bool ko = GetParam().System == TSystem::SingleKO;
    SetzeProgrammVerzeichnis(fDir.path());
    Aufbau();
    BisZurPause();
    ASSERT_FALSE(HasFatalFailure());

    const auto imDialog = [this](std::function<void(TDisziplinKonfigDlg&)> aAendern) {
        return [this, aAendern] {
            FKonfigAendern = aAendern;
            fFenster->ActEinstellungenExecute(Slot());
            FKonfigAendern = nullptr;
        };
    };
    const auto naechsterModus = [](QComboBox* aBox) { aBox->setCurrentIndex((aBox->currentIndex() + 1) % aBox->count()); };
    struct TZeile {
        const char* Name;
        std::function<void()> Aendern;
        std::function<int()> Lesen;
    };
    std::vector<TZeile> zeilen;
    if (ko) {
        zeilen.push_back({"Spielmodus der KO-Runde",
                          imDialog([&](TDisziplinKonfigDlg& aDlg) { naechsterModus(aDlg.ui->ComboBoxSpielmodus_1); }),
                          [this] {
                              const TKORunde* runde = Disziplin()->ProfiKO();
                              return runde && runde->SpielModusGR() ? runde->SpielModusGR()->ModusID() : -2;
                          }});
    } else {
        zeilen.push_back({"Ergebnis eingeben", imDialog([](TDisziplinKonfigDlg& aDlg) { aDlg.ui->CheckBoxErgebnisEingeben->click(); }),
                          [this] { return Disziplin()->ErgebnisEingabe() ? 1 : 0; }});
        zeilen.push_back({"Wiederaufrufe", imDialog([](TDisziplinKonfigDlg& aDlg) { aDlg.ui->CheckBoxWiederaufrufe->click(); }),
                          [this] { return Disziplin()->WiederAufrufeAnzeigen() ? 1 : 0; }});
        zeilen.push_back({"Spielmodus der Vorrunde",
                          imDialog([&](TDisziplinKonfigDlg& aDlg) { naechsterModus(aDlg.ui->ComboBoxSpielmodus_1); }),
                          [this] {
                              const TSpielmodus* modus = Disziplin()->SpielModusVorrunde();
                              return modus ? modus->ModusID() : -2;
                          }});
        // The table menu's settings, on the tables numbered 2 and 1.
        const auto tisch = [](int aNummer) -> TTisch* {
            for (const auto& t : Daten()->TischListe()) {
                if (t->Tischnummer() == aNummer)
                    return t.get();
            }
            return nullptr;
        };
        zeilen.push_back({"Tisch gesperrt", [tisch] { TTischAnzeige::Von(tisch(2))->MenuItemTischSperren->trigger(); },
                          [tisch] { return tisch(2) && tisch(2)->Gesperrt() ? 1 : 0; }});
        zeilen.push_back({"Bevorzugter Tisch", [tisch] { TTischAnzeige::Von(tisch(1))->MenuItemBevorzugterTisch->trigger(); },
                          [tisch] { return tisch(1) && tisch(1)->BevorzugterTisch() ? 1 : 0; }});
        zeilen.push_back({"Vorzeitiges Losen",
                          [this] { fFenster->RollOutVon(Slot())->Element<QCheckBox>("CBxVorzeitigesLosen")->click(); },
                          [this] { return Disziplin()->VorzeitigesLosen() ? 1 : 0; }});
    }
    std::vector<int> gesetzt;
    for (const TZeile& zeile : zeilen) {
        const int vorher = zeile.Lesen();
        zeile.Aendern();
        gesetzt.push_back(zeile.Lesen());
        EXPECT_NE(gesetzt.back(), vorher) << zeile.Name;
    }
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        EXPECT_EQ(zeilen[i].Lesen(), gesetzt[i]) << zeilen[i].Name;
}

const Fall kFaelle[] = {
    {"Schweizer", TSystem::Schweizer, 8, 5, false},
    {"SchweizerVersion", TSystem::Schweizer, 8, 5, true},
    {"Gruppen", TSystem::Gruppen, 6, 2, false},
    {"MonsterDYP", TSystem::MonsterDYP, 12, 1, false},
    {"MonsterDYPFranzoesisch", TSystem::MonsterDYP, 12, 1, false, 2, true, 1, false, TStand::Ergebnisse, 3, 3},
    {"SingleKO", TSystem::SingleKO, 8, 2, false},
    {"DoppelKO", TSystem::DoppelKO, 6, 2, true},
    {"GemeinsameVorrunde", TSystem::Gemeinsam, 8, 5, false},
};

INSTANTIATE_TEST_SUITE_P(Rundensysteme, WiederherstellungHauptfenster, ::testing::ValuesIn(kFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The settings of the preliminaries on a Swiss discipline, the knock-out's play mode on a
// knock-out discipline.
const Fall kEinstellungsFaelle[] = {
    {"Schweizer", TSystem::Schweizer, 8, 5, false},
    {"SingleKO", TSystem::SingleKO, 8, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Rundensysteme, EinstellungenNachNeustart, ::testing::ValuesIn(kEinstellungsFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The central database's server is down from the first start on: no database object exists
// then, and the status bar's database label stayed empty, before and after the restore. It
// names the state from the start, through the play and after the restore (once the worker has
// ticked as well), in the program's language.
class DatenbanklabelOhneServer : public WiederherstellungHauptfenster
{
protected:
    void PruefeLabel(const std::string& aWann)
    {
        static const std::map<int, QString> erwartet{{0, QStringLiteral("Datenbankstatus: FEHLER")},
                                                     {2, QStringLiteral("Database status: ERROR")},
                                                     {3, QStringLiteral("État de la base de données\u00a0: ERREUR")}};
        auto* label = fFenster->findChild<QLabel*>(QStringLiteral("LblStatusDatenbank"));
        ASSERT_NE(label, nullptr);
        const std::string text = erwartet.at(GetParam().Sprache).toStdString();
        EXPECT_EQ(label->text().toStdString(), text) << aWann << ", from the start";
        TDatenbankWorker* worker = fFenster->Workerverbund()->DatenbankBus().Worker();
        ASSERT_NE(worker, nullptr) << aWann;
        QMetaObject::invokeMethod(worker, [worker] { worker->Tick(); }, Qt::BlockingQueuedConnection);
        QApplication::processEvents();
        EXPECT_EQ(label->text().toStdString(), text) << aWann << ", after a tick of the worker";
        EXPECT_FALSE(fFenster->findChild<QLabel*>(QStringLiteral("LblStatus"))->text().isEmpty()) << aWann;
    }
};

TEST_P(DatenbanklabelOhneServer, NenntDenZustandVorUndNachDerWiederherstellung)
{
    SetzeProgrammVerzeichnis(fDir.path());
    // Access data of a server nobody answers for.
    SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), fFrei);
    Aufbau();
    ASSERT_TRUE(Daten()->MitDatenbank());
    BisZurPause();
    ASSERT_FALSE(HasFatalFailure());
    PruefeLabel("before the quit");
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Daten()->MitDatenbank());
    PruefeLabel("after the restore");

    // Switched off by the director, the database reads OFFLINE through the worker's ticks, and
    // as before once switched on again.
    static const std::map<int, std::string> offline{{0, "Datenbankstatus: OFFLINE"},
                                                    {2, "Database status: OFFLINE"},
                                                    {3, "État de la base de données\u00a0: HORS LIGNE"}};
    auto* schalter = fFenster->findChild<QAction*>(QStringLiteral("MenuItemDatenbankOffline"));
    ASSERT_NE(schalter, nullptr);
    schalter->trigger();
    ASSERT_TRUE(Daten()->DatenbankOffline());
    TDatenbankWorker* worker = fFenster->Workerverbund()->DatenbankBus().Worker();
    QMetaObject::invokeMethod(worker, [worker] { worker->Tick(); }, Qt::BlockingQueuedConnection);
    QApplication::processEvents();
    EXPECT_EQ(fFenster->findChild<QLabel*>(QStringLiteral("LblStatusDatenbank"))->text().toStdString(),
              offline.at(GetParam().Sprache));
    schalter->trigger();
    ASSERT_FALSE(Daten()->DatenbankOffline());
    QMetaObject::invokeMethod(worker, [worker] { worker->Tick(); }, Qt::BlockingQueuedConnection);
    QApplication::processEvents();
    EXPECT_EQ(fFenster->findChild<QLabel*>(QStringLiteral("LblStatusDatenbank"))->text().toStdString(),
              TFormTurnier::DatenbankstatusText(TDatenbankStatus::Fehler, static_cast<TSprache>(std::max(1, GetParam().Sprache)))
                  .toStdString());
}

const Fall kOhneServerFaelle[] = {
    {"Deutsch", TSystem::Schweizer, 8, 2, false, 2, true, 1, false, TStand::Ergebnisse, 3, 0},
    {"Englisch", TSystem::Schweizer, 8, 2, false, 2, true, 1, false, TStand::Ergebnisse, 3, 2},
    {"Franzoesisch", TSystem::Schweizer, 8, 2, false, 2, true, 1, false, TStand::Ergebnisse, 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Sprachen, DatenbanklabelOhneServer, ::testing::ValuesIn(kOhneServerFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// A discipline whose code holds dots ("a..", "..a", or "../../x" in the file, which reads as
// "..-..-x") writes its snapshots under that code: after the restart it is back started, every
// match where it was, and plays on.
class KuerzelNachNeustart : public WiederherstellungHauptfenster
{
};

TEST_P(KuerzelNachNeustart, DisziplinKommtGestartetZurueck)
{
    SetzeProgrammVerzeichnis(fDir.path());
    Aufbau();
    ASSERT_FALSE(HasFatalFailure());
    const QString code = Disziplin()->Bezeichnung();
    EXPECT_EQ(QDir(Disziplin()->BackupVerz()).dirName(), code);
    BisZurPause();
    ASSERT_FALSE(HasFatalFailure());
    const std::map<int, TSpielstand> vorher = Spielstaende();
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Disziplin(), nullptr);
    EXPECT_EQ(Disziplin()->Bezeichnung(), code);
    ASSERT_TRUE(Disziplin()->Gestartet());
    EXPECT_FALSE(vorher.empty());
    ASSERT_EQ(Spielstaende(), vorher);
    AmPanelBeenden();
    SetzeZufallsSeed(SeedNachDemEnde);
    BisZumEnde();
}

const Fall kKuerzelFaelle[] = {
    {"MonsterDYPPunkteDahinter", TSystem::MonsterDYP, 12, 1, false, 2, true, 1, false, TStand::Ergebnisse, 3, 0, "a.."},
    {"MonsterDYPPfad", TSystem::MonsterDYP, 12, 1, false, 2, true, 1, false, TStand::Ergebnisse, 3, 0, "../../x"},
    {"SchweizerPunkteDavor", TSystem::Schweizer, 8, 5, false, 2, true, 1, false, TStand::Ergebnisse, 3, 0, "..a"},
    {"GruppenPfad", TSystem::Gruppen, 6, 2, false, 2, true, 1, false, TStand::Ergebnisse, 3, 0, "../../x"},
};

INSTANTIATE_TEST_SUITE_P(Kuerzel, KuerzelNachNeustart, ::testing::ValuesIn(kKuerzelFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// A change of language while the tournament runs (the language menu's call) renames the
// discipline on screen but keeps its code: the snapshots after it go into the same folder
// under the same code, and "Letzten Stand laden" brings the discipline back where it was.
class SpracheWaehrendDesSpiels : public WiederherstellungHauptfenster
{
};

TEST_P(SpracheWaehrendDesSpiels, KuerzelBleibtUndDerLetzteStandLaedt)
{
    SetzeProgrammVerzeichnis(fDir.path());
    Aufbau();
    ASSERT_FALSE(HasFatalFailure());
    const QString code = Disziplin()->Bezeichnung();
    BisZurPause();
    ASSERT_FALSE(HasFatalFailure());
    const QString ordner = Disziplin()->BackupVerz();
    for (const char* menue : {"MenuItemEnglish", "MenuItemFrancais"}) {
        auto* sprache = fFenster->findChild<QAction*>(QString::fromLatin1(menue));
        ASSERT_NE(sprache, nullptr) << menue;
        sprache->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Disziplin()->Bezeichnung(), code) << menue;
    }
    EXPECT_EQ(Disziplin()->BezeichnungLang(), IdsText(QStringLiteral("IDS_65")));
    // Played to the end: the last snapshot is written after the change.
    SetzeZufallsSeed(SeedNachDemEnde);
    BisZumEnde();
    ASSERT_TRUE(Disziplin()->Beendet());
    EXPECT_EQ(Disziplin()->BackupVerz(), ordner);
    const QFileInfo snapshot(Disziplin()->AktBackupDatei());
    EXPECT_EQ(snapshot.absolutePath() + QLatin1Char('/'), ordner);
    EXPECT_TRUE(snapshot.fileName().contains(QLatin1Char('_') + code + QLatin1Char('_'))) << snapshot.fileName().toStdString();
    const auto plaetze = Endplatzierungen();
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Disziplin(), nullptr);
    EXPECT_EQ(Disziplin()->Bezeichnung(), code);
    EXPECT_TRUE(Disziplin()->Beendet());
    EXPECT_EQ(Endplatzierungen(), plaetze);
    EndplatzierungenInPlatzfolge();
}

// Open singles, whose code differs by language ("OE", "OS").
const Fall kSprachFaelle[] = {
    {"SingleKO", TSystem::SingleKO, 8, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Sprache, SpracheWaehrendDesSpiels, ::testing::ValuesIn(kSprachFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// A discipline made in German and restored by a program that runs in English, then in French:
// it shows the long name of that language, as after a change of language, and keeps its code
// and its matches.
class SpracheBeimNeustart : public WiederherstellungHauptfenster
{
};

TEST_P(SpracheBeimNeustart, LangerNameInDerSpracheDesProgramms)
{
    SetzeProgrammVerzeichnis(fDir.path());
    Aufbau();
    ASSERT_FALSE(HasFatalFailure());
    const QString code = Disziplin()->Bezeichnung();
    const QString deutsch = Disziplin()->BezeichnungLang();
    BisZurPause();
    ASSERT_FALSE(HasFatalFailure());
    const std::map<int, TSpielstand> vorher = Spielstaende();
    for (const TSprache sprache : {TSprache::Englisch, TSprache::Franzoesisch}) {
        Beenden();
        SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=" + QByteArray::number(static_cast<int>(sprache)) + "\r\n", false);
        Wiederherstellen();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(Disziplin(), nullptr);
        const QString lang = TTextKatalog::Text(TTextKatalog::KontextDataModuleTranslation(), QStringLiteral("IDS_65"), sprache);
        EXPECT_NE(lang, deutsch);
        EXPECT_EQ(Disziplin()->BezeichnungLang(), lang) << static_cast<int>(sprache);
        EXPECT_EQ(Disziplin()->Bezeichnung(), code);
        EXPECT_EQ(Spielstaende(), vorher);
    }
}

INSTANTIATE_TEST_SUITE_P(Sprache, SpracheBeimNeustart, ::testing::ValuesIn(kSprachFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The result lists of a discipline made in German keep one name: after a restore by a program
// that runs in English, and after a change to French from the language menu during play, each
// round end writes the discipline's standings list and results file again under the name of its
// first export, never a second list beside it under the translated long name.
class ErgebnislistenNachNeustart : public WiederherstellungHauptfenster
{
protected:
    // The results folder's files, by name.
    std::map<QString, QByteArray> Ergebnisdateien() const
    {
        std::map<QString, QByteArray> dateien;
        const QDir ordner(Daten()->Turnier()->ErgebnisVerz());
        for (const QFileInfo& datei : ordner.entryInfoList(QDir::Files)) {
            QFile f(datei.filePath());
            dateien[datei.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
        return dateien;
    }
    static std::set<std::string> Namen(const std::map<QString, QByteArray>& aDateien)
    {
        std::set<std::string> namen;
        for (const auto& [name, inhalt] : aDateien)
            namen.insert(name.toStdString());
        return namen;
    }
    // Plays the current Swiss round to its end and waits until the background worker has
    // handled what the round end posted: the results file and the standings list are written
    // (new or changed).
    void RundeZuEnde(const std::string& aWann)
    {
        const auto vorher = Ergebnisdateien();
        const int runde = Disziplin()->AktRunde()->Rundennummer();
        ASSERT_GT(Spiele(-1, runde), 0) << aWann;
        auto* bus = dynamic_cast<TWorkerBus*>(WorkerBus());
        ASSERT_NE(bus, nullptr);
        auto erledigt = std::make_shared<std::atomic<bool>>(false);
        bus->NachBisherigen(QString(WorkerTaskBackground), [erledigt] { erledigt->store(true); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return erledigt->load(); }, 10000)) << aWann;
        int geschrieben = 0;
        for (const auto& [name, inhalt] : Ergebnisdateien())
            geschrieben += vorher.count(name) == 0 || vorher.at(name) != inhalt ? 1 : 0;
        EXPECT_GE(geschrieben, 2) << aWann;
    }
};

TEST_P(ErgebnislistenNachNeustart, EinNameJeDisziplin)
{
    SetzeProgrammVerzeichnis(fDir.path());
    Aufbau();
    ASSERT_FALSE(HasFatalFailure());
    // Made in German: the slot's German long name.
    const QString deutsch = TTextKatalog::Text(TTextKatalog::KontextDataModuleTranslation(), QStringLiteral("IDS_60"),
                                               TSprache::Deutsch);
    Disziplin()->SetBezeichnungLang(deutsch);
    ASSERT_TRUE(Daten()->SaveAsXML().has_value());
    SetzeZufallsSeed(SeedVorDemStart);
    Starten();
    ASSERT_FALSE(HasFatalFailure());
    // Rounds to spare: every round end of the test starts the next one.
    MaxRundenEintippen(6);
    ASSERT_FALSE(HasFatalFailure());
    RundeZuEnde("Runde 1");
    ASSERT_FALSE(HasFatalFailure());
    const std::set<std::string> namen{(deutsch + QStringLiteral("_Vorrunde.pdf")).toStdString(),
                                      (deutsch + QStringLiteral("_Vorrunde.xml")).toStdString()};
    ASSERT_EQ(Namen(Ergebnisdateien()), namen);

    Beenden();
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=" + QByteArray::number(static_cast<int>(TSprache::Englisch)) + "\r\n", false);
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Disziplin(), nullptr);
    // The tournament shows the English long name.
    const QString englisch = TTextKatalog::Text(TTextKatalog::KontextDataModuleTranslation(), QStringLiteral("IDS_60"),
                                                TSprache::Englisch);
    ASSERT_NE(englisch, deutsch);
    EXPECT_EQ(Disziplin()->BezeichnungLang(), englisch);
    SetzeZufallsSeed(SeedNachDemEnde);
    RundeZuEnde("Runde 2 nach dem Neustart auf Englisch");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Namen(Ergebnisdateien()), namen);

    auto* franzoesisch = fFenster->findChild<QAction*>(QStringLiteral("MenuItemFrancais"));
    ASSERT_NE(franzoesisch, nullptr);
    franzoesisch->trigger();
    QApplication::processEvents();
    EXPECT_NE(Disziplin()->BezeichnungLang(), englisch);
    RundeZuEnde("Runde 3 nach dem Wechsel auf Französisch");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Namen(Ergebnisdateien()), namen);

    // The tournament file now carries the French long name: a restore in German finds the
    // lists under their name all the same.
    Beenden();
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=" + QByteArray::number(static_cast<int>(TSprache::Deutsch)) + "\r\n", false);
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Disziplin(), nullptr);
    RundeZuEnde("Runde 4 nach dem Neustart auf Deutsch");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Namen(Ergebnisdateien()), namen);
}

const Fall kErgebnislistenFaelle[] = {
    {"Schweizer", TSystem::Schweizer, 8, 0, false, 4},
};

INSTANTIATE_TEST_SUITE_P(Sprache, ErgebnislistenNachNeustart, ::testing::ValuesIn(kErgebnislistenFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// A restart at any moment of a round: the program quits after each count of results of the
// round (none, each up to all), is restored with "Letzten Stand laden" and the discipline is
// played to its end. Every match of every round and bracket, the standings and the final
// placings equal those of the same results entered without the restart. With the early draw
// the next Swiss round is already being paired and played on the idle tables when the program
// quits.
class FortsetzungNachNeustart : public WiederherstellungHauptfenster
{
protected:
    // Up to the break: the rounds before the break's round played to their end, then the
    // row's count of results of that round.
    void BisZumNeustart()
    {
        SetzeZufallsSeed(SeedVorDemStart);
        std::vector<TTeam*>& setzliste = Disziplin()->Platzierungen();
        std::sort(setzliste.begin(), setzliste.end(), [](const TTeam* a, const TTeam* b) { return a->Teamnr() < b->Teamnr(); });
        // The row's Swiss rounds (three unless said), typed on the control panel before the start.
        auto* runden = fFenster->RollOutVon(Slot())->Element<QLineEdit>("EdtRundenanzahl");
        runden->setFocus();
        runden->selectAll();
        QTest::keyClicks(runden, QString::number(GetParam().Runden));
        Starten();
        if (GetParam().System == TSystem::Schweizer) {
            ASSERT_EQ(Disziplin()->MaxRunden(), GetParam().Runden);
        }
        ASSERT_FALSE(HasFatalFailure());
        const bool vorrunde = GetParam().System != TSystem::SingleKO && GetParam().System != TSystem::DoppelKO;
        for (int runde = 1; runde < GetParam().Runde; ++runde)
            Spiele(-1, runde);
        if (vorrunde) {
            ASSERT_NE(Disziplin()->AktRunde(), nullptr);
            ASSERT_EQ(Disziplin()->AktRunde()->Rundennummer(), GetParam().Runde);
        }
        ASSERT_EQ(Spiele(GetParam().VorDemEnde, vorrunde ? GetParam().Runde : 0), GetParam().VorDemEnde);
    }

    // The same discipline without the restart, in a program folder of its own: brought to the
    // moment by aBis, seen there by aAmHalt, then played to its end. What it played; the next
    // start uses the test's own folder.
    std::vector<std::string> OhneNeustart(const std::function<void()>& aBis, const std::function<void()>& aAmHalt = {})
    {
        std::vector<std::string> verlauf;
        QTemporaryDir ohnePause;
        OhnePauseOrdner(ohnePause);
        if (!HasFatalFailure()) {
            Aufbau();
            aBis();
        }
        if (!HasFatalFailure()) {
            if (aAmHalt)
                aAmHalt();
            SetzeZufallsSeed(SeedNachDemEnde);
            BisZumEnde();
        }
        if (!HasFatalFailure())
            verlauf = Verlauf();
        Beenden();
        SetzeProgrammVerzeichnis(fDir.path());
        return verlauf;
    }

    // What the discipline played: each match of its rounds and brackets with its teams and
    // winner, its standings and its final placings.
    std::vector<std::string> Verlauf() const
    {
        std::vector<std::string> zeilen;
        const auto spiele = [&zeilen](const QString& aRunde, const std::vector<std::unique_ptr<TSpiel>>& aSpiele) {
            for (const auto& spiel : aSpiele)
                zeilen.push_back(QStringLiteral("%1 Spiel %2: %3-%4 Gewinner %5")
                                     .arg(aRunde)
                                     .arg(spiel->SpielID())
                                     .arg(Schluessel(spiel->Team1()))
                                     .arg(Schluessel(spiel->Team2()))
                                     .arg(spiel->Beendet() ? spiel->Gewinner() : -1)
                                     .toStdString());
        };
        const TDisziplin* disziplin = Disziplin();
        for (const auto& [nummer, runde] : disziplin->Vorrunden())
            spiele(QStringLiteral("Runde %1").arg(nummer), runde->SpieleGesamt());
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
            if (const TKORunde* runde = disziplin->KORunde(id))
                spiele(QStringLiteral("KO %1").arg(id), runde->SpieleGesamt());
        }
        for (const TTeam* team : disziplin->Platzierungen())
            zeilen.push_back(QStringLiteral("Tabelle %1: %2 Punkte %3")
                                 .arg(team->VorrundenPlatzierung())
                                 .arg(Schluessel(team))
                                 .arg(team->Punkte())
                                 .toStdString());
        for (const auto& [min, max, schluessel] : Endplatzierungen())
            zeilen.push_back(QStringLiteral("Endplatz %1-%2: %3").arg(min).arg(max).arg(schluessel).toStdString());
        return zeilen;
    }
};

TEST_P(FortsetzungNachNeustart, SpieltNachDemNeustartWieOhneWeiter)
{
    const std::vector<std::string> erwartet = OhneNeustart([this] { BisZumNeustart(); });
    ASSERT_FALSE(HasFatalFailure());

    Aufbau();
    BisZumNeustart();
    ASSERT_FALSE(HasFatalFailure());
    const std::map<int, TSpielstand> vorher = Spielstaende();
    const QString zaehler = fFenster->RollOutVon(Slot())->Element<QLabel>("LblAnzahlSpiele")->text();
    if (GetParam().Vorgezogen) {
        ASSERT_NE(Disziplin()->NaechsteRunde(), nullptr);
        ASSERT_FALSE(Disziplin()->NaechsteRunde()->SpieleAktuell().empty());
    }
    // A chosen version: the newest result in the version list, the round's last; the lines of
    // the round's end after it are cut. The journal is read once the window is closed: the
    // status worker writes its lines on its own thread and has written them all only then.
    const QString journal = Daten()->Turnier()->AktStatusDatei();
    Beenden();
    if (GetParam().VersionWaehlen) {
        const auto eintraege = LeseJournalEintraege(journal);
        ASSERT_TRUE(eintraege.has_value());
        FVersionszeile = Versionszeile(*eintraege, [&](qsizetype aIndex) {
            return (*eintraege)[static_cast<std::size_t>(aIndex)].Statustyp() == STATUS_SPIEL_BEENDET;
        });
        ASSERT_GE(FVersionszeile, 0);
    }
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    if (!GetParam().VersionWaehlen) {
        EXPECT_EQ(Spielstaende(), vorher);
        EXPECT_EQ(fFenster->RollOutVon(Slot())->Element<QLabel>("LblAnzahlSpiele")->text().toStdString(), zaehler.toStdString());
    }
    SetzeZufallsSeed(SeedNachDemEnde);
    BisZumEnde();
    EXPECT_EQ(Verlauf(), erwartet);
}

// Each discipline with the restart after every count of results of a round, from none to all.
std::vector<Fall> FortsetzungsFaelle()
{
    struct TSystemZeile {
        const char* Name;
        TSystem System;
        int Teams;
        int Tische;
        bool VorzeitigesLosen;
        int Runde;
        // Matches of the break's round.
        int Spiele;
        // The first count of results before the break; from there on, up to one short of all,
        // the next round's early matches run at the break.
        int Ab = 0;
        // Restored with "Version auswählen" at the round's last result, after all results only.
        bool Version = false;
    };
    // Eight doubles teams on eight tables: the four matches of a Swiss round leave four tables
    // idle; the restart with one result left is the one that stopped the tournament.
    static const TSystemZeile zeilen[] = {
        {"SchweizerVorzeitig", TSystem::Schweizer, 8, 8, true, 1, 4},
        {"SchweizerVorzeitigRunde2", TSystem::Schweizer, 8, 8, true, 2, 4},
        {"SchweizerOhneVorzeitig", TSystem::Schweizer, 8, 8, false, 1, 4},
        // Sixteen teams: from the sixth result of the first round on, enough teams wait for the
        // early draw to pair them, and matches of the next round run when the program quits.
        {"Schweizer16Vorzeitig", TSystem::Schweizer, 16, 16, true, 1, 8, 6},
        // The version of the round's last result: the round ends after the restore as it did
        // with that result.
        {"SchweizerVersion", TSystem::Schweizer, 8, 8, true, 1, 4, 4, true},
        {"SchweizerVersionRunde2", TSystem::Schweizer, 8, 8, true, 2, 4, 4, true},
        {"GruppenVersion", TSystem::Gruppen, 6, 6, true, 1, 2, 2, true},
        {"MonsterDYPVersion", TSystem::MonsterDYP, 12, 6, true, 1, 3, 3, true},
        {"Gruppen", TSystem::Gruppen, 6, 6, true, 1, 2},
        {"MonsterDYP", TSystem::MonsterDYP, 12, 6, true, 1, 3},
        {"SingleKO", TSystem::SingleKO, 8, 4, true, 1, 4},
        {"DoppelKO", TSystem::DoppelKO, 6, 4, true, 1, 2},
    };
    // The rows' names live as long as the test program (a deque keeps its strings in place).
    static std::deque<std::string> namen;
    std::vector<Fall> faelle;
    for (const TSystemZeile& zeile : zeilen) {
        for (int ergebnisse = zeile.Ab; ergebnisse <= zeile.Spiele; ++ergebnisse) {
            namen.push_back(std::string(zeile.Name) + "Nach" + std::to_string(ergebnisse));
            faelle.push_back({namen.back().c_str(), zeile.System, zeile.Teams, ergebnisse, zeile.Version, zeile.Tische,
                              zeile.VorzeitigesLosen, zeile.Runde, !zeile.Version && zeile.Ab > 0 && ergebnisse < zeile.Spiele});
        }
    }
    return faelle;
}

INSTANTIATE_TEST_SUITE_P(Rundensysteme, FortsetzungNachNeustart, ::testing::ValuesIn(FortsetzungsFaelle()),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The standings in the main window's discipline frame while a Swiss round runs: the Buchholz
// columns count the opponents of finished matches only, and after a restart with "Letzten Stand
// laden" the frame shows the same table, row for row.
class TabelleNachNeustart : public FortsetzungNachNeustart
{
protected:
    // The frame's standings as the director reads them, one text per row.
    QStringList Tabellenzeilen() const
    {
        auto* grid = fFenster->GetFrameDisziplin(Slot())->findChild<QTableView*>(QStringLiteral("GridTabelle"));
        QStringList zeilen;
        if (!grid)
            return zeilen;
        for (int z = 0; z < grid->model()->rowCount(); ++z) {
            QStringList zellen;
            for (int s = 0; s < grid->model()->columnCount(); ++s)
                zellen << grid->model()->index(z, s).data().toString();
            zeilen << zellen.join(QLatin1Char('|'));
        }
        return zeilen;
    }
    // The running match whose teams have the most points goes back to waiting from its panel's
    // menu in the overview.
    void ZurueckstellenAmPanel()
    {
        TSpiel* spiel = SpielMitDenMeistenPunkten(Daten()->Turnier()->SpieleAktuell());
        ASSERT_NE(spiel, nullptr);
        TSpielPanelAktionen* aktionen = PanelMenue(*spiel);
        ASSERT_NE(aktionen, nullptr);
        ASSERT_TRUE(aktionen->MenuItemSpielZurueckstellen->isVisible());
        aktionen->MenuItemSpielZurueckstellen->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(spiel->Gestartet());
    }
    // Buchholz 1 and 2 of each team summed over the opponents of its finished matches, as the
    // frame writes numbers (decimal comma), in the order of the standings.
    QStringList ErwarteteBuchholzSpalten() const
    {
        auto gegner = GegnerBeendeterSpiele(*Disziplin());
        const auto zahl = [](double aWert) { return QString::number(aWert).replace(QLatin1Char('.'), QLatin1Char(',')); };
        QStringList spalten;
        for (const TTeam* team : Disziplin()->Platzierungen()) {
            double buchholz1 = 0;
            double buchholz2 = 0;
            for (const TTeam* g : gegner[team]) {
                buchholz1 += g->Punkte();
                buchholz2 += g->Buchholz1();
            }
            spalten << zahl(buchholz1) + QLatin1Char('|') + zahl(buchholz2);
        }
        return spalten;
    }
};

TEST_P(TabelleNachNeustart, BuchholzDerBeendetenSpieleUndGleicheTabelleNachDemNeustart)
{
    SetzeProgrammVerzeichnis(fDir.path());
    Aufbau();
    BisZumNeustart();
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam().Zurueckstellen) {
        ZurueckstellenAmPanel();
        ASSERT_FALSE(HasFatalFailure());
        MaxRundenEintippen(4);
        ASSERT_EQ(Spiele(1, GetParam().Runde), 1);
    }
    const TVorrunde* runde = Disziplin()->AktRunde();
    ASSERT_LT(runde->SpieleBeendet().size(), runde->SpieleGesamt().size()) << "the round runs";
    const QStringList vorher = Tabellenzeilen();
    ASSERT_EQ(vorher.size(), GetParam().Teams);
    QStringList buchholz;
    for (const QString& zeile : vorher)
        buchholz << zeile.section(QLatin1Char('|'), 4, 5);
    EXPECT_EQ(buchholz.join(QStringLiteral("  ")).toStdString(),
              ErwarteteBuchholzSpalten().join(QStringLiteral("  ")).toStdString());

    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Tabellenzeilen().join(QLatin1Char('\n')).toStdString(), vorher.join(QLatin1Char('\n')).toStdString());
}

// The second round with two of its four matches finished, the other two on their tables; and
// with one finished, the running match of the teams with points put back, a snapshot and one
// more result.
const Fall kTabellenFaelle[] = {
    {.Name = "SchweizerRunde2Nach2", .System = TSystem::Schweizer, .Teams = 8, .VorDemEnde = 2, .VersionWaehlen = false,
     .Tische = 8, .VorzeitigesLosen = false, .Runde = 2},
    {.Name = "SchweizerRunde2Zurueckgestellt", .System = TSystem::Schweizer, .Teams = 8, .VorDemEnde = 1,
     .VersionWaehlen = false, .Tische = 8, .VorzeitigesLosen = false, .Runde = 2, .Zurueckstellen = true},
};

INSTANTIATE_TEST_SUITE_P(Rundensysteme, TabelleNachNeustart, ::testing::ValuesIn(kTabellenFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The control panel after a restart: each row brings the discipline to a moment of its
// preliminaries or its knock-out (a round under way, the last round played, "Nein" to the next
// round, a Monster-DYP round drawn in advance, every match played), the program quits and the
// last state is restored. Every button of the panel is shown and enabled as before the quit; the
// discipline is then played on through the panel's buttons (the end of the preliminaries and the
// knock-out after it), to the same rounds, brackets and placings as without the restart.
class KnoepfeNachNeustart : public FortsetzungNachNeustart
{
protected:
    void BisZumStand()
    {
        FJa.NeinZurNaechstenRunde = GetParam().Stand == TStand::NeinZurNaechstenRunde;
        BisZumNeustart();
        ASSERT_FALSE(HasFatalFailure());
        TDisziplinRollOut* panel = fFenster->RollOutVon(Slot());
        // The start takes the early draw of the settings dialog; the row's is ticked on the panel.
        if (Disziplin()->VorzeitigesLosen() != GetParam().VorzeitigesLosen)
            panel->Element<QCheckBox>("CBxVorzeitigesLosen")->click();
        ASSERT_EQ(Disziplin()->VorzeitigesLosen(), GetParam().VorzeitigesLosen);
        const auto neueRunde = [panel] {
            auto* knopf = panel->Element<QPushButton>("BtnNeueRunde");
            ASSERT_TRUE(knopf->isVisible());
            ASSERT_TRUE(knopf->isEnabled());
            QTest::mouseClick(knopf, Qt::LeftButton);
            QApplication::processEvents();
        };
        switch (GetParam().Stand) {
        case TStand::Ergebnisse:
            break;
        case TStand::MaxRunden:
        case TStand::NeinZurNaechstenRunde:
        case TStand::AllesGespielt:
            Spiele(-1);
            break;
        case TStand::MonsterDYPLetzteRunde:
            Spiele(-1);
            neueRunde();
            ASSERT_FALSE(HasFatalFailure());
            Spiele(-1);
            break;
        case TStand::MonsterDYPVorausGelost:
            // The next round may be drawn while the second runs.
            Spiele(-1);
            neueRunde();
            ASSERT_FALSE(HasFatalFailure());
            Spiele(1);
            neueRunde();
            ASSERT_NE(Disziplin()->NaechsteRunde(), nullptr);
            break;
        }
    }

    // Each button of the panel as the director sees it: hidden, or shown enabled or disabled.
    std::map<std::string, std::string> Knoepfe() const
    {
        std::map<std::string, std::string> knoepfe;
        const TDisziplinRollOut* panel = fFenster->RollOutVon(Slot());
        for (const TSteuerelementVorlage& vorlage : SteuerelementVorlagen()) {
            if (vorlage.Art != TSteuerArt::Button)
                continue;
            const QWidget* knopf = panel->Element(vorlage.Name);
            knoepfe[vorlage.Name] = !knopf->isVisibleTo(panel) ? "versteckt" : knopf->isEnabled() ? "frei" : "gesperrt";
        }
        return knoepfe;
    }
};

TEST_P(KnoepfeNachNeustart, KnoepfeWieVorDemBeendenUndSpieltUeberSieZuEnde)
{
    std::map<std::string, std::string> ohneNeustart;
    const std::vector<std::string> erwartet =
        OhneNeustart([this] { BisZumStand(); }, [&] { ohneNeustart = Knoepfe(); });
    ASSERT_FALSE(HasFatalFailure());

    Aufbau();
    BisZumStand();
    ASSERT_FALSE(HasFatalFailure());
    const std::map<std::string, std::string> vorher = Knoepfe();
    EXPECT_EQ(vorher, ohneNeustart);
    // The moments that stopped a tournament: the panel offers the way on.
    switch (GetParam().Stand) {
    case TStand::MaxRunden:
        EXPECT_EQ(vorher.at("BtnVorrundenBeenden"), "frei");
        EXPECT_EQ(vorher.at("BtnNeueRunde"), "versteckt");
        break;
    case TStand::NeinZurNaechstenRunde:
        EXPECT_EQ(vorher.at("BtnVorrundenBeenden"), "frei");
        EXPECT_EQ(vorher.at("BtnNeueRunde"), "frei");
        EXPECT_TRUE(FJa.Fragen.contains(QStringLiteral("Disziplin Vorrunde 2 starten?"))) << FJa.Fragen.join(QLatin1Char('|')).toStdString();
        break;
    case TStand::MonsterDYPLetzteRunde:
        EXPECT_EQ(vorher.at("BtnBeenden"), "frei");
        break;
    default:
        break;
    }
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Knoepfe(), vorher);
    SetzeZufallsSeed(SeedNachDemEnde);
    BisZumEnde();
    EXPECT_EQ(Verlauf(), erwartet);
}

// Name, system, teams, results before the quit (of the round in play), -, tables, early draw,
// -, -, where the discipline stands, Swiss rounds.
const Fall kKnopfFaelle[] = {
    {"SchweizerMaxRunden", TSystem::Schweizer, 8, 0, false, 8, true, 1, false, TStand::MaxRunden, 2},
    {"SchweizerMaxRundenOhneVorzeitig", TSystem::Schweizer, 8, 0, false, 8, false, 1, false, TStand::MaxRunden, 2},
    {"SchweizerNein", TSystem::Schweizer, 8, 0, false, 8, false, 1, false, TStand::NeinZurNaechstenRunde},
    {"SchweizerRundeLaeuft", TSystem::Schweizer, 8, 2, false, 4, true, 1, false, TStand::Ergebnisse},
    {"GruppenLaufen", TSystem::Gruppen, 6, 2, false, 3, true, 1, false, TStand::Ergebnisse},
    {"GruppenGespielt", TSystem::Gruppen, 6, 0, false, 6, true, 1, false, TStand::AllesGespielt},
    {"MonsterDYPRundeLaeuft", TSystem::MonsterDYP, 12, 1, false, 6, true, 1, false, TStand::Ergebnisse},
    {"MonsterDYPVorausGelost", TSystem::MonsterDYP, 12, 1, false, 6, true, 1, false, TStand::MonsterDYPVorausGelost},
    {"MonsterDYPLetzteRunde", TSystem::MonsterDYP, 12, 0, false, 6, true, 1, false, TStand::MonsterDYPLetzteRunde},
    {"SingleKOLaeuft", TSystem::SingleKO, 8, 2, false, 4, true, 1, false, TStand::Ergebnisse},
    {"SingleKOFinale", TSystem::SingleKO, 8, 0, false, 4, true, 1, false, TStand::AllesGespielt},
    {"DoppelKOFinale", TSystem::DoppelKO, 6, 0, false, 4, true, 1, false, TStand::AllesGespielt},
};

INSTANTIATE_TEST_SUITE_P(Rundensysteme, KnoepfeNachNeustart, ::testing::ValuesIn(kKnopfFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The control panel's face after a restart in each language: a button whose caption no longer
// fits beside the others ("Tirer un nouveau tour") has a row of its own below them, and the
// restored panel, set up before the window shows, is as high as the one the director left, with
// its buttons where they were, all on the panel and none over another, and the left bar below it
// as long.
class PanelNachNeustart : public KnoepfeNachNeustart
{
protected:
    // The panel's height and the place of each shown button on it.
    std::map<std::string, std::string> Panelbild() const
    {
        std::map<std::string, std::string> bild;
        const TDisziplinRollOut* panel = fFenster->RollOutVon(Slot());
        bild["Hoehe"] = std::to_string(panel->height());
        bild["Leiste"] = std::to_string(Kind<QWidget>("PnlRollOuts")->height());
        std::vector<std::pair<std::string, QRect>> gezeigt;
        for (const TSteuerelementVorlage& vorlage : SteuerelementVorlagen()) {
            const QWidget* knopf = panel->Element(vorlage.Name);
            if (vorlage.Art != TSteuerArt::Button || !knopf->isVisibleTo(panel))
                continue;
            const QRect ort(knopf->mapTo(panel, QPoint(0, 0)), knopf->size());
            bild[vorlage.Name] = Ortstext(ort);
            EXPECT_TRUE(panel->rect().contains(ort)) << vorlage.Name << " " << bild[vorlage.Name] << " auf " << panel->height();
            for (const auto& [name, anderer] : gezeigt)
                EXPECT_FALSE(ort.intersects(anderer)) << vorlage.Name << " " << bild[vorlage.Name] << " ueber " << name << " " << bild[name];
            gezeigt.emplace_back(vorlage.Name, ort);
        }
        return bild;
    }
};

TEST_P(PanelNachNeustart, GleichHochMitAllenKnoepfen)
{
    Aufbau();
    BisZumStand();
    ASSERT_FALSE(HasFatalFailure());
    QApplication::processEvents();
    const std::map<std::string, std::string> vorher = Panelbild();
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Panelbild(), vorher);
}

// Name, system, teams, results before the quit, -, tables, early draw, -, -, where the discipline
// stands, Swiss rounds, language.
const Fall kPanelFaelle[] = {
    {"MonsterDYPDeutsch", TSystem::MonsterDYP, 12, 1, false, 6, true, 1, false, TStand::Ergebnisse, 3, 0},
    {"MonsterDYPEnglisch", TSystem::MonsterDYP, 12, 1, false, 6, true, 1, false, TStand::Ergebnisse, 3, 2},
    {"MonsterDYPFranzoesisch", TSystem::MonsterDYP, 12, 1, false, 6, true, 1, false, TStand::Ergebnisse, 3, 3},
    {"MonsterDYPLetzteRundeFranzoesisch", TSystem::MonsterDYP, 12, 0, false, 6, true, 1, false, TStand::MonsterDYPLetzteRunde, 3, 3},
    {"SchweizerFranzoesisch", TSystem::Schweizer, 8, 2, false, 4, true, 1, false, TStand::Ergebnisse, 3, 3},
    {"GruppenFranzoesisch", TSystem::Gruppen, 6, 2, false, 3, true, 1, false, TStand::Ergebnisse, 3, 3},
    // A round played out and the next not yet drawn: the new-round button joins the others.
    {"SchweizerNeueRundeDeutsch", TSystem::Schweizer, 8, 0, false, 8, false, 1, false, TStand::NeinZurNaechstenRunde, 3, 0},
    {"SchweizerNeueRundeEnglisch", TSystem::Schweizer, 8, 0, false, 8, false, 1, false, TStand::NeinZurNaechstenRunde, 3, 2},
    {"SchweizerNeueRundeFranzoesisch", TSystem::Schweizer, 8, 0, false, 8, false, 1, false, TStand::NeinZurNaechstenRunde, 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Sprachen, PanelNachNeustart, ::testing::ValuesIn(kPanelFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The cases below run as a child on a monitor of 1024 x 768 (LeisteNachNeustartAufLaptop).
const char* const kLeisteKind = "QUIB_TEST_LEISTE";

// The left bar after a restart on a 1024 x 768 monitor, the window placed by the program, where
// the restore leaves the re-call roll-out open: it is as high as what it shows (the line that
// there is no re-call, or the panel of a running re-call, whole), and every button of the
// discipline's control panel lies inside the bar's visible area without scrolling, in each
// language.
class LeisteNachNeustart : public KnoepfeNachNeustart
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kLeisteKind))
            GTEST_SKIP() << "runs as a child on a 1024 x 768 monitor";
        KnoepfeNachNeustart::SetUp();
        FFenstergroesse = QSize();
    }
};

TEST_P(LeisteNachNeustart, KnoepfeDesPanelsOhneScrollenErreichbar)
{
    Aufbau();
    BisZumStand();
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam().Wiederaufruf) {
        TSpiel* gerufen = NaechstesSpiel();
        ASSERT_NE(gerufen, nullptr);
        GTurnierController()->SpielAufrufen(gerufen, false);
        GTurnierController()->SpielWiederaufruf(gerufen, 1, 1);
        ASSERT_TRUE(gerufen->Wiederaufruf());
    }
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    QApplication::processEvents();

    auto* leiste = Kind<QScrollArea>("ScrollBoxEinstellungen");
    const QWidget* sicht = leiste->viewport();
    EXPECT_EQ(leiste->verticalScrollBar()->value(), 0);
    const auto imBild = [sicht](const QWidget* aWidget) { return QRect(aWidget->mapTo(sicht, QPoint(0, 0)), aWidget->size()); };
    const std::string bild = "sichtbar " + Ortstext(sicht->rect());

    // The re-call area, open, with what it shows whole.
    TRollOut* wiederaufrufe = fFenster->JvRollOutWiederaufrufe();
    ASSERT_TRUE(wiederaufrufe->isVisible());
    EXPECT_FALSE(wiederaufrufe->Collapsed());
    const QWidget* gezeigt = Kind<QLabel>("LblKeineWiederaufrufe");
    if (GetParam().Wiederaufruf) {
        const TSpiel* gerufen = nullptr;
        for (const TSpiel* spiel : Daten()->Turnier()->SpieleAktuell()) {
            if (spiel->Wiederaufruf())
                gerufen = spiel;
        }
        ASSERT_NE(gerufen, nullptr);
        gezeigt = dynamic_cast<const TWiederaufrufPanel*>(gerufen->WiederaufrufPanel());
        ASSERT_NE(gezeigt, nullptr);
    }
    EXPECT_TRUE(gezeigt->isVisible());
    EXPECT_TRUE(imBild(wiederaufrufe->Inhalt()).contains(imBild(gezeigt)))
        << Ortstext(imBild(gezeigt)) << " in " << Ortstext(imBild(wiederaufrufe->Inhalt()));
    EXPECT_TRUE(sicht->rect().contains(imBild(gezeigt))) << Ortstext(imBild(gezeigt)) << " " << bild;

    const TDisziplinRollOut* panel = fFenster->RollOutVon(Slot());
    ASSERT_NE(panel, nullptr);
    int knoepfe = 0;
    for (const TSteuerelementVorlage& vorlage : SteuerelementVorlagen()) {
        const QWidget* knopf = panel->Element(vorlage.Name);
        if (vorlage.Art != TSteuerArt::Button || !knopf->isVisibleTo(panel))
            continue;
        ++knoepfe;
        EXPECT_TRUE(knopf->isVisible()) << vorlage.Name;
        EXPECT_TRUE(sicht->rect().contains(imBild(knopf))) << vorlage.Name << " " << Ortstext(imBild(knopf)) << " " << bild;
    }
    EXPECT_GT(knoepfe, 0);
    Bildschirmfoto(*fFenster, QStringLiteral("leiste_%1.png").arg(QLatin1String(GetParam().Name)));
}

// Name, system, teams, results before the quit, -, tables, early draw, -, -, where the discipline
// stands, Swiss rounds, language, -, a re-call running.
const Fall kLeistenFaelle[] = {
    {"SchweizerDeutsch", TSystem::Schweizer, 8, 2, false, 4, true, 1, false, TStand::Ergebnisse, 3, 0},
    {"SchweizerEnglisch", TSystem::Schweizer, 8, 2, false, 4, true, 1, false, TStand::Ergebnisse, 3, 2},
    {"SchweizerFranzoesisch", TSystem::Schweizer, 8, 2, false, 4, true, 1, false, TStand::Ergebnisse, 3, 3},
    {"SchweizerMitWiederaufrufDeutsch", TSystem::Schweizer, 8, 2, false, 4, true, 1, false, TStand::Ergebnisse, 3, 0, nullptr, true},
    {"SchweizerMitWiederaufrufFranzoesisch", TSystem::Schweizer, 8, 2, false, 4, true, 1, false, TStand::Ergebnisse, 3, 3, nullptr, true},
    // The round played, the next not drawn: the new-round button joins the others.
    {"SchweizerNeueRundeFranzoesisch", TSystem::Schweizer, 8, 0, false, 8, false, 1, false, TStand::NeinZurNaechstenRunde, 3, 3},
    {"MonsterDYPFranzoesisch", TSystem::MonsterDYP, 12, 1, false, 6, true, 1, false, TStand::Ergebnisse, 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Sprachen, LeisteNachNeustart, ::testing::ValuesIn(kLeistenFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST(LeisteNachNeustartAufLaptop, KnoepfeDesPanelsOhneScrollenErreichbar)
{
    const hauptfenstertest::TKindErgebnis kind = hauptfenstertest::AufMonitorenAusfuehren(
        QStringLiteral("Sprachen/LeisteNachNeustart.*"), {QRect(0, 0, 1024, 768)}, kLeisteKind, QStringLiteral("1"));
    EXPECT_EQ(kind.ExitCode, 0) << kind.Ausgabe.toStdString();
    EXPECT_TRUE(monitorkind::AlleFaelleBestanden(kind.Ausgabe)) << kind.Ausgabe.toStdString();
}

// "Version auswählen" to a result ("… beendet"): the running program started the next waiting
// matches on the tables that result freed in the same moment, after the restore point. After
// the restore the tables are filled as they were right after that result: every match runs on
// the table it ran on then, and the same matches wait.
class TischeNachVersion : public FortsetzungNachNeustart
{
};

TEST_P(TischeNachVersion, FreieTischeWieNachDemErgebnis)
{
    SetzeProgrammVerzeichnis(fDir.path());
    Aufbau();
    BisZumNeustart();
    ASSERT_FALSE(HasFatalFailure());
    const std::map<int, TSpielstand> nachDemErgebnis = Spielstaende();
    ASSERT_FALSE(Daten()->Turnier()->SpieleOffen().empty());
    // Two results more: the chosen version is not the last state.
    ASSERT_EQ(Spiele(2), 2);
    const QString journal = Daten()->Turnier()->AktStatusDatei();
    Beenden();

    // The row of the version list of the row's last result before the quit.
    const auto eintraege = LeseJournalEintraege(journal);
    ASSERT_TRUE(eintraege.has_value());
    std::vector<qsizetype> ergebnisse;
    for (qsizetype i = 0; i < static_cast<qsizetype>(eintraege->size()); ++i) {
        if ((*eintraege)[static_cast<std::size_t>(i)].Statustyp() == STATUS_SPIEL_BEENDET)
            ergebnisse.push_back(i);
    }
    ASSERT_GE(ergebnisse.size(), static_cast<std::size_t>(GetParam().VorDemEnde));
    const qsizetype gewaehlt = ergebnisse[static_cast<std::size_t>(GetParam().VorDemEnde - 1)];
    FVersionszeile = Versionszeile(*eintraege, [gewaehlt](qsizetype aIndex) { return aIndex == gewaehlt; });
    ASSERT_GE(FVersionszeile, 0);

    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Spielstaende(), nachDemErgebnis);
    SetzeZufallsSeed(SeedNachDemEnde);
    BisZumEnde();
}

// Name, system, teams, results before the chosen version, -, tables.
const Fall kTischFaelle[] = {
    {"SchweizerEinTisch", TSystem::Schweizer, 8, 1, true, 1},
    {"SchweizerVierTische", TSystem::Schweizer, 16, 2, true, 4},
    {"GruppenEinTisch", TSystem::Gruppen, 6, 1, true, 1},
    {"MonsterDYPEinTisch", TSystem::MonsterDYP, 12, 1, true, 1},
    {"SingleKOEinTisch", TSystem::SingleKO, 8, 1, true, 1},
    {"DoppelKOVierTische", TSystem::DoppelKO, 16, 2, true, 4},
};

INSTANTIATE_TEST_SUITE_P(Rundensysteme, TischeNachVersion, ::testing::ValuesIn(kTischFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The control panel's "Tische (frei / belegt)" counts the tables as they stand whenever it is
// shown: right after the start called matches to every table, after a result, after a switch
// of the language and after a restore. A knock-out discipline counts its level's tables too.
class TischzaehlerHauptfenster : public WiederherstellungHauptfenster
{
protected:
    // "free / occupied" of the active tables assigned to round kind aRundenart of the discipline.
    std::string Tische(int aRundenart) const
    {
        int frei = 0;
        int belegt = 0;
        for (const auto& tisch : Daten()->TischListe()) {
            if (tisch->Aktiv() && tisch->Zuordnung(Slot(), aRundenart))
                ++(tisch->Belegt() ? belegt : frei);
        }
        return std::to_string(frei) + " / " + std::to_string(belegt);
    }
    bool KO() const { return GetParam().System == TSystem::SingleKO || GetParam().System == TSystem::DoppelKO; }
    // The panel's counters against the tables; aWo names the moment.
    void PruefeZaehler(const char* aWo) const
    {
        QApplication::processEvents();
        const TDisziplinRollOut* panel = fFenster->RollOutVon(Slot());
        ASSERT_NE(panel, nullptr);
        const std::string erwartet = Tische(KO() ? 1 : TTisch::RundenartVorrunde);
        EXPECT_EQ(panel->Element<QLabel>("LblTischeanzahl2")->text().toStdString(), erwartet) << aWo;
        if (KO()) {
            EXPECT_EQ(panel->Element<QLabel>("LblTischeAnzahlProfiKO")->text().toStdString(), erwartet) << aWo;
        }
    }
};

TEST_P(TischzaehlerHauptfenster, ZaehltDieTischeWieSieStehen)
{
    Aufbau();
    SetzeZufallsSeed(SeedVorDemStart);
    Starten();
    ASSERT_FALSE(HasFatalFailure());
    // The start called matches to every table.
    ASSERT_EQ(Tische(KO() ? 1 : TTisch::RundenartVorrunde), "0 / " + std::to_string(GetParam().Tische));
    PruefeZaehler("nach dem Start");
    Bildschirmfoto(*fFenster, QStringLiteral("tischzaehler_%1.png").arg(QLatin1String(GetParam().Name)));
    ASSERT_EQ(Spiele(GetParam().VorDemEnde), GetParam().VorDemEnde);
    PruefeZaehler("nach dem Ergebnis");
    // The language switch applies the panel's phase again.
    DataModuleTranslation()->SetSprache(TSprache::Franzoesisch);
    PruefeZaehler("nach dem Sprachwechsel");
    DataModuleTranslation()->SetSprache(GetParam().Sprache == 0 ? TSprache::Deutsch : static_cast<TSprache>(GetParam().Sprache));
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    PruefeZaehler("nach dem Neustart");
    ASSERT_EQ(Spiele(1), 1);
    PruefeZaehler("nach dem Ergebnis nach dem Neustart");
}

// Name, system, teams, results after the start, -, tables, early draw, -, -, -, -, language.
const Fall kZaehlerFaelle[] = {
    {"SchweizerAlleTische", TSystem::Schweizer, 8, 1, false, 4, false},
    {"SchweizerEnglisch", TSystem::Schweizer, 8, 1, false, 4, false, 1, false, TStand::Ergebnisse, 3, 2},
    {"Gruppen", TSystem::Gruppen, 6, 2, false, 3, false},
    {"SingleKO", TSystem::SingleKO, 8, 1, false, 4, false},
};

INSTANTIATE_TEST_SUITE_P(Rundensysteme, TischzaehlerHauptfenster, ::testing::ValuesIn(kZaehlerFaelle),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

} // namespace

namespace {

// A tournament whose first round took the last match ids (up to 2147483646), restored through
// the start screen and played on from the panels: the tables wait instead of an early draw, and
// the next round is refused with a message. No match gets an id that a reader refuses, and the
// journal restores again with every result.
class SpielIDsAmEnde : public WiederherstellungHauptfenster
{
};

TEST_P(SpielIDsAmEnde, NaechsteRundeMitMeldungVerweigert)
{
    Aufbau();
    ASSERT_FALSE(HasFatalFailure());
    // Eight teams: four matches in the first round, on the last four ids.
    constexpr int kMax = std::numeric_limits<int>::max();
    IDCounter_Spiele().store(kMax - 4);
    Starten();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Spiele(GetParam().VorDemEnde), GetParam().VorDemEnde);
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(IDCounter_Spiele().load(), kMax);

    for (int i = 0; i < 20 && !Daten()->Turnier()->SpieleAktuell().empty(); ++i)
        AmPanelBeenden();
    EXPECT_TRUE(Daten()->Turnier()->SpieleAktuell().empty());
    const auto ids = [this] {
        std::set<int> alle;
        for (const auto& [nummer, runde] : Disziplin()->Vorrunden()) {
            for (const auto& spiel : runde->SpieleGesamt())
                alle.insert(spiel->SpielID());
        }
        if (const TVorrunde* naechste = Disziplin()->NaechsteRunde()) {
            for (const auto& spiel : naechste->SpieleGesamt())
                alle.insert(spiel->SpielID());
        }
        return alle;
    };
    const std::set<int> gespielt = ids();
    EXPECT_EQ(gespielt, (std::set<int>{kMax - 4, kMax - 3, kMax - 2, kMax - 1}));
    EXPECT_EQ(IDCounter_Spiele().load(), kMax);
    EXPECT_EQ(Disziplin()->AktRunde()->Rundennummer(), 1);
    EXPECT_TRUE(Disziplin()->AktRunde()->SpieleOffen().empty());
    const QStringList verweigert = FJa.Fragen.filter(QStringLiteral("keine freien Spiel-IDs"));
    ASSERT_EQ(verweigert.size(), 1) << FJa.Fragen.join(QLatin1Char('\n')).toStdString();
    // The program's box shows the refusal in the director's language, with the discipline's code.
    const QString code = Disziplin()->Bezeichnung();
    EXPECT_EQ(MeldungUebersetzen(verweigert.front(), TSprache::Englisch).toStdString(),
              (code + QStringLiteral(": the tournament has no free match IDs left. No further matches are created; what has "
                                     "been played so far is kept."))
                  .toStdString());
    EXPECT_EQ(MeldungUebersetzen(verweigert.front(), TSprache::Franzoesisch).toStdString(),
              (code + QStringLiteral("\u00a0: le tournoi n'a plus d'identifiants de match libres. Aucun autre match n'est créé ; ce "
                                     "qui a déjà été joué est conservé."))
                  .toStdString());

    // What was played is what the next start restores.
    Beenden();
    Wiederherstellen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ids(), gespielt);
    EXPECT_EQ(Disziplin()->AktRunde()->SpieleBeendet().size(), 4u);
    EXPECT_TRUE(Daten()->Turnier()->SpieleAktuell().empty());
}

const Fall kIDFaelle[] = {
    {"Schweizer", TSystem::Schweizer, 8, 1, false},
};
INSTANTIATE_TEST_SUITE_P(Rundensysteme, SpielIDsAmEnde, ::testing::ValuesIn(kIDFaelle),
                         [](const ::testing::TestParamInfo<Fall>& aInfo) { return std::string(aInfo.param.Name); });

// The table counter one id before the end of the range (2147483646 is the last id a reader
// takes): the director opens the table assignment from the discipline's control panel and adds
// tables with "Hinzufügen". Three at once are refused with a message and nothing is added; one
// gets the last id; one more is refused too. The file written holds every table once and loads
// again.
class TischIDsAmEnde : public WiederherstellungHauptfenster
{
};

TEST_P(TischIDsAmEnde, HinzufuegenMitMeldungVerweigert)
{
    Aufbau();
    ASSERT_FALSE(HasFatalFailure());
    constexpr int kMax = std::numeric_limits<int>::max();
    IDCounter_Tische().store(kMax - 1);
    const QString datei = Daten()->XMLDatei();
    const std::size_t vorher = Daten()->TischListe().size();
    ASSERT_EQ(vorher, 2u);
    const auto inhaltVon = [](const QString& aPfad) {
        QFile f(aPfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    bool gezeigt = false;
    fFenster->SetStartDialogAnzeige([&](QDialog& aDialog) {
        auto* tische = dynamic_cast<TTischzuordnungDlgV2*>(&aDialog);
        ASSERT_NE(tische, nullptr) << aDialog.metaObject()->className();
        gezeigt = true;
        aDialog.show();
        Ui::TTischzuordnungDlgV2& ui = *tische->ui;
        const QString start = ui.EdtStartTischnummer->text();
        EXPECT_EQ(start, QStringLiteral("3"));
        const QByteArray inhalt = inhaltVon(datei);
        EXPECT_FALSE(inhalt.isEmpty());
        ui.EdtAnzahlTische->setValue(3);
        QTest::mouseClick(ui.BtnAddTable, Qt::LeftButton);
        EXPECT_EQ(FJa.Fragen.filter(QStringLiteral("Tisch-IDs")).size(), 1) << FJa.Fragen.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Daten()->TischListe().size(), vorher);
        EXPECT_EQ(IDCounter_Tische().load(), kMax - 1);
        EXPECT_EQ(ui.EdtStartTischnummer->text(), start);
        EXPECT_EQ(ui.GridTische->rowCount(), 2 + 2);
        EXPECT_EQ(inhaltVon(datei), inhalt) << "nothing is written";

        ui.EdtAnzahlTische->setValue(1);
        QTest::mouseClick(ui.BtnAddTable, Qt::LeftButton);
        ASSERT_EQ(Daten()->TischListe().size(), vorher + 1);
        ASSERT_NE(Daten()->GetTischByNummer(3), nullptr);
        EXPECT_EQ(Daten()->GetTischByNummer(3)->TischID(), kMax - 1);
        EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("4"));

        QTest::mouseClick(ui.BtnAddTable, Qt::LeftButton);
        EXPECT_EQ(FJa.Fragen.filter(QStringLiteral("Tisch-IDs")).size(), 2);
        EXPECT_EQ(Daten()->TischListe().size(), vorher + 1);
        EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("4"));
        EXPECT_EQ(ui.GridTische->rowCount(), 2 + 3);
        QTest::mouseClick(ui.BtnWeiter, Qt::LeftButton);
    });
    auto* knopf = fFenster->RollOutVon(Slot())->Element<QPushButton>("BtnTische");
    ASSERT_NE(knopf, nullptr);
    ASSERT_TRUE(knopf->isVisible() && knopf->isEnabled());
    QTest::mouseClick(knopf, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(gezeigt);
    ASSERT_FALSE(HasFatalFailure());
    std::set<int> ids;
    for (const auto& tisch : Daten()->TischListe()) {
        EXPECT_TRUE(IDMitNachfolger(tisch->TischID())) << tisch->TischID();
        EXPECT_TRUE(ids.insert(tisch->TischID()).second) << tisch->TischID();
    }

    // The program's box shows the refusal in the director's language.
    const QString verweigert = FJa.Fragen.filter(QStringLiteral("Tisch-IDs")).value(0);
    EXPECT_EQ(MeldungUebersetzen(verweigert, TSprache::Englisch).toStdString(),
              "The tournament does not have enough free table IDs left for the new tables. No table is added; the "
              "existing tables are kept.");
    EXPECT_EQ(MeldungUebersetzen(verweigert, TSprache::Franzoesisch).toStdString(),
              "Le tournoi n'a plus assez d'identifiants de table libres pour les nouvelles tables. Aucune table n'est "
              "ajoutée ; les tables existantes sont conservées.");

    // What the dialog wrote loads again with every table.
    const auto geladen = Daten()->LadeTurnierdateiAusDatei(datei);
    ASSERT_TRUE(geladen.has_value()) << geladen.error().toStdString();
    EXPECT_EQ(Daten()->TischListe().size(), vorher + 1);
    EXPECT_EQ(IDCounter_Tische().load(), kMax);
}

INSTANTIATE_TEST_SUITE_P(Rundensysteme, TischIDsAmEnde, ::testing::ValuesIn(kIDFaelle),
                         [](const ::testing::TestParamInfo<Fall>& aInfo) { return std::string(aInfo.param.Name); });

// A tournament file that cannot be written reaches the director: the status line and, on the
// first failure only, a message; the next successful write clears the line.
TEST_F(HauptfensterTest, SpeicherfehlerErreichtDenTurnierleiter)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    TNotizRueckfrage notiz;
    Daten()->SetRueckfrage(&notiz);
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(QStringLiteral("Pokal"));
    turnier->SetOrt(QStringLiteral("Ort"));
    turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    Daten()->SetTurnier(std::move(turnier));
    Daten()->Turnier()->ErstelleDateiname();
    Daten()->Turnier()->SetBackupVerz();
    NeueTische(*Daten(), 2, {});
    const QString gut = Daten()->BackupVerz() + Daten()->Turnier()->Dateiname() + QStringLiteral(".xml");
    // A folder where the file should be: every write fails.
    const QString schlecht = Pfad(QStringLiteral("gesperrt.xml"));
    ASSERT_TRUE(QDir().mkpath(schlecht));
    auto* status = Kind<QLabel>("LblStatus");

    const auto hinzufuegen = [&fenster] {
        TTischzuordnungDlgV2 dlg(&fenster);
        dlg.Init(true);
        dlg.show();
        QTest::mouseClick(dlg.ui->BtnAddTable, Qt::LeftButton);
        QTest::mouseClick(dlg.ui->BtnWeiter, Qt::LeftButton);
    };
    Daten()->SetXMLDatei(schlecht);
    hinzufuegen();
    ASSERT_EQ(notiz.Texte.size(), 1);
    EXPECT_TRUE(notiz.Texte.front().contains(QStringLiteral("nicht gespeichert"))) << notiz.Texte.front().toStdString();
    EXPECT_EQ(status->text().toStdString(), notiz.Texte.front().toStdString());
    hinzufuegen();
    EXPECT_EQ(notiz.Texte.size(), 1);
    EXPECT_FALSE(status->text().isEmpty());

    Daten()->SetXMLDatei(gut);
    hinzufuegen();
    EXPECT_TRUE(QFileInfo::exists(gut));
    EXPECT_TRUE(status->text().isEmpty());
    Daten()->SetXMLDatei(schlecht);
    hinzufuegen();
    EXPECT_EQ(notiz.Texte.size(), 2);
    Daten()->SetRueckfrage(nullptr);
}

} // namespace
