/*
 * Puts the process-wide tournament objects into a known state for one test and offers the steps
 * that drive them. Disziplin has to come first, because Teams, Tische, Frame and the match helpers
 * work on the FDisziplin it stores. Matches are finished through the controller, while bus, main
 * window, control panel and query are recording doubles that write to one shared log. A test then
 * reads the real widgets through their models, or the doubles and their log, and TearDown unhooks
 * everything again.
 */
#pragma once

// A running tournament with one discipline shown in a real discipline frame: the data hub in
// a temporary program folder, match controller and dispatcher, recording worker bus, main
// window and control panel, and helpers that play the discipline through the core.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"
#include "support/turnierablauf.h"
#include "ui/main/frame/frametabelle.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/frame/tkoplangrid.h"
#include "utility/programmpfad.h"
#include "support/bildschirmfoto.h"

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FOrdner.isValid());
        // The program folder is redirected before any domain object is created, so that a path
        // derived from it lands in the temporary folder.
        SetzeProgrammVerzeichnis(FOrdner.path());
        SetzeDomaenenGlobaleZurueck();
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        SetWorkerBus(&FBus);
        FDaten->SetHauptfenster(&FHauptfenster);
        FDaten->SetRueckfrage(&FRueckfrage);
        TBackupController::Create()->SetTurnier(FDaten->Turnier());
        FController = TTurnierController::Create();
        FController->SetTurnier(FDaten->Turnier());
        FDaten->Turnier()->SetName(QStringLiteral("Cup"));
        FDaten->Turnier()->SetBackupVerz();
    }
    void TearDown() override
    {
        // The discipline holds a plain pointer to the frame, so it has to let go before the frame
        // is destroyed. FDisziplin is null when a test made no discipline.
        if (FDisziplin)
            FDisziplin->SetFrame(nullptr);
        FFrame.reset();
        TurniersteuerungAbbauen();
        // The doubles are members of the fixture and die with it; the longer-lived hub and bus
        // setting must drop their pointers before that.
        FDaten->SetHauptfenster(nullptr);
        FDaten->SetRueckfrage(nullptr);
        SetWorkerBus(nullptr);
        SetzeDomaenenGlobaleZurueck();
        SetzeProgrammVerzeichnis(QString());
    }

public:
    // The steps and the state are public: the tables of phase cases call them.
    TDisziplin* Disziplin(int aSlot, int aRundenSystem, int aKategorie = 0)
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aSlot);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        disziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        disziplin->SetRundenSystem(aRundenSystem);
        disziplin->SetKategorie(aKategorie);
        disziplin->SetMaxRunden(3);
        // Taken before the move empties the unique_ptr; the tournament is the owner from then on.
        // A second call points FDisziplin at the new discipline, and the other helpers follow it.
        FDisziplin = disziplin.get();
        FDaten->Turnier()->SetDisziplin(aSlot, std::move(disziplin));
        FDisziplin->SetBackupVerz();
        FHauptfenster.RollOuts[aSlot] = &FRollOut;
        return FDisziplin;
    }

    // The frame as the main window builds it: on its tab, initialised, installed.
    TFrmDisziplin& Frame()
    {
        // The assignment destroys an earlier frame, so a test that builds a second one first calls
        // SetFrame(nullptr) on the discipline that held the old one.
        FFrame = std::make_unique<TFrmDisziplin>();
        FFrame->resize(1000, 700);
        // The clock reads FJetzt on each call instead of copying it, so times in the tests can be
        // written as offsets from noon.
        FFrame->SetUhr([this] { return FJetzt; });
        FFrame->Init(nullptr, FDisziplin);
        FDisziplin->SetFrame(FFrame.get());
        FFrame->show();
        return *FFrame;
    }

    // aAnzahl registered teams of two named players each (aEinzel: one player each).
    std::vector<TTeam*> Teams(int aAnzahl, bool aEinzel = false)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            auto team = std::make_unique<TTeam>(-1, FDisziplin->ID());
            team->SetEinzel(aEinzel);
            team->SetSpieler1(Spieler(QStringLiteral("A%1").arg(i + 1)));
            if (!aEinzel)
                team->SetSpieler2(Spieler(QStringLiteral("B%1").arg(i + 1)));
            team->SetTeamnr(i + 1);
            team->SetAngemeldet(true);
            TTeam* zeiger = FDisziplin->AddTeam(std::move(team));
            // Players and team are linked in both directions. In singles the second player is null
            // and is skipped.
            for (TSpieler* spieler : {zeiger->Spieler1(), zeiger->Spieler2()}) {
                if (spieler)
                    spieler->AddTeam(zeiger, FDisziplin, false);
            }
            teams.push_back(zeiger);
        }
        return teams;
    }

    // The ID is the current list size plus one: with an empty hub A1 gets 1, B1 gets 2 and A2 gets
    // 3.
    TSpieler* Spieler(const QString& aName)
    {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(static_cast<qint64>(FDaten->SpielerListe().size()) + 1);
        spieler->SetSpielernummer(aName);
        spieler->SetNachname(aName);
        spieler->SetVorname(QStringLiteral("V"));
        return FDaten->AddSpieler(std::move(spieler));
    }

    // aAnzahl active tables for every round kind of the discipline.
    void Tische(int aAnzahl) { NeueTische(*FDaten, aAnzahl, {FDisziplin->ID()}); }

    // Finishes aSpiel, the team with the lower team number winning.
    void Beende(TSpiel* aSpiel)
    {
        // Team 2 against team 5 gives winner 1 and a set of 5:3; with the sides swapped it is
        // winner 2 and 3:5. A bye on the second side loses whatever the numbers say.
        const bool eins = aSpiel->Team1()->Teamnr() < aSpiel->Team2()->Teamnr() || aSpiel->Team2()->TeamFreilos();
        aSpiel->SetGewinner(eins ? 1 : 2);
        aSpiel->SetSaetze(eins ? TSaetze{{1, {5, 3}}} : TSaetze{{1, {3, 5}}});
        ASSERT_TRUE(SpielBeenden(*FController, aSpiel));
    }

    // Collects the preliminary matches first, then the knock-out levels from Profi to Rookie,
    // whose IDs must be consecutive. The result is a copy, so finishing a match cannot invalidate
    // it.
    std::vector<TSpiel*> Laufend() const
    {
        std::vector<TSpiel*> spiele;
        if (const TVorrunde* akt = FDisziplin->AktRunde())
            spiele = akt->SpieleAktuell();
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
            if (const TKORunde* runde = FDisziplin->KORunde(id))
                spiele.insert(spiele.end(), runde->SpieleAktuell().begin(), runde->SpieleAktuell().end());
        }
        return spiele;
    }

    // The list is read anew after each match, because finishing one changes it and may bring up
    // others. A failed ASSERT in Beende leaves only Beende, so aMax also ends the loop when a
    // match stays in the list. Returns the number of matches handled.
    int SpieleAus(int aMax = 1000)
    {
        int n = 0;
        for (std::vector<TSpiel*> l = Laufend(); !l.empty() && n < aMax; l = Laufend(), ++n)
            Beende(l.front());
        return n;
    }

    // The texts of one column of a frame grid, top to bottom.
    static QStringList Spalte(const QTableView& aGrid, int aSpalte)
    {
        QStringList texte;
        const QAbstractItemModel* modell = aGrid.model();
        for (int z = 0; z < modell->rowCount(); ++z)
            texte.append(modell->index(z, aSpalte).data().toString());
        return texte;
    }
    static QStringList Koepfe(const QTableView& aGrid)
    {
        QStringList texte;
        const QAbstractItemModel* modell = aGrid.model();
        for (int s = 0; s < modell->columnCount(); ++s)
            texte.append(modell->headerData(s, Qt::Horizontal).toString());
        return texte;
    }
    QTableView& Grid(const char* aName) const
    {
        auto* grid = FFrame->findChild<QTableView*>(QString::fromLatin1(aName));
        EXPECT_NE(grid, nullptr) << aName;
        return *grid;
    }
    // The captions of the visible pages of the frame, in order.
    QStringList SichtbareSeiten() const
    {
        // The entries are the object names of the pages, not their tab texts, so the expected
        // lists do not depend on the language.
        QStringList seiten;
        const QTabWidget* reiter = FFrame->PageControl();
        for (int i = 0; i < reiter->count(); ++i) {
            if (reiter->isTabVisible(i))
                seiten.append(reiter->widget(i)->objectName());
        }
        return seiten;
    }

    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    RecordingHauptfenster FHauptfenster{QStringLiteral("Hauptfenster"), FProtokoll};
    RecordingRollOut FRollOut{QStringLiteral("RollOut"), FProtokoll};
    RecordingRueckfrage FRueckfrage{QStringLiteral("Rueckfrage"), FProtokoll, TRueckfrageAntwort::Ja};
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
    std::unique_ptr<TFrmDisziplin> FFrame;
    QDateTime FJetzt = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
};
