#pragma once

// What the cases that play a tournament in the real main window from the start of its
// preliminaries to its final placings share: a tournament built as registration leaves it,
// the dialogs answered as the director answers them, every confirmation answered with OK, and
// the running matches played out through the match controller.

#include "hauptfenstertest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/irueckfrageport.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "support/bildschirmfoto.h"
#include "support/turnierablauf.h"
#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/tdisziplinstartendlg.h"
#include "ui/dialogs/tkorundeauswahldlg.h"
#include "ui/dialogs/tkorundemultitableauswahldlg.h"
#include "ui/dialogs/tmdypkorundeauswahldlg.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui_tdisziplinkonfigdlg.h"
#include "ui_tdisziplinstartendlg.h"
#include "ui_ttischzuordnungdlgv2.h"

namespace koendetest {

// Answers every confirmation with OK (or Yes) and keeps the questions.
class OkRueckfrage : public IRueckfragePort
{
public:
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe) override
    {
        Fragen.push_back(aText);
        return aKnoepfe == TRueckfrageKnoepfe::JaNein ? TRueckfrageAntwort::Ja : TRueckfrageAntwort::Ok;
    }
    QStringList Fragen;
};

// Clicks a radio button or check box on its indicator.
inline void Anklicken(QAbstractButton* aKnopf)
{
    QTest::mouseClick(aKnopf, Qt::LeftButton, {}, QPoint(6, aKnopf->height() / 2));
}

// Types aText into an editable count list over what it shows, or picks the item for a fixed one.
inline void Eintippen(QComboBox* aListe, const QString& aText)
{
    if (aListe->isEditable()) {
        aListe->lineEdit()->selectAll();
        QTest::keyClicks(aListe->lineEdit(), aText);
    } else {
        aListe->setCurrentIndex(aListe->findText(aText));
    }
}

class KOEndeTest : public hauptfenstertest::HauptfensterTest
{
protected:
    void TearDown() override
    {
        if (Daten() && FAlteRueckfrage)
            Daten()->SetRueckfrage(FAlteRueckfrage);
        HauptfensterTest::TearDown();
    }

    // The shown window with an empty tournament "Pokal" with its folders.
    TTurnier* NeuesTurnier()
    {
        if (FWieDasProgramm) {
            SchreibeEinstellungen({}, false);
            Starte().show();
            QCoreApplication::processEvents();
        } else {
            StarteSichtbar();
        }
        FAlteRueckfrage = Daten()->Rueckfrage();
        Daten()->SetRueckfrage(&FRueckfrage);
        Daten()->SpielModi() = ErstelleStandardSpielmodi();
        Daten()->SetTurnier(std::make_unique<TTurnier>());
        TTurnier* turnier = Daten()->Turnier();
        turnier->SetName(QStringLiteral("Pokal"));
        turnier->SetOrt(QStringLiteral("Ort"));
        turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        turnier->SetBackupVerz();
        turnier->SetErgebnisVerz();
        return turnier;
    }

    TDisziplin* NeueDisziplin(int aSlot, const QString& aKurz, const QString& aLang, bool aEinzel, int aKategorie = 0)
    {
        auto neu = std::make_unique<TDisziplin>();
        neu->SetID(aSlot);
        neu->SetBezeichnung(aKurz);
        neu->SetBezeichnungLang(aLang);
        neu->SetEinzel(aEinzel);
        neu->SetKategorie(aKategorie);
        neu->SetMaxRunden(3);
        neu->SetVorzeitigesLosen(true);
        TDisziplin* disziplin = neu.get();
        Daten()->Turnier()->SetDisziplin(aSlot, std::move(neu));
        return disziplin;
    }

    // A registered team of aDisziplin numbered aNr, with named players (one in singles).
    TTeam* NeuesTeam(TDisziplin& aDisziplin, int aNr, int aTischtyp = 0)
    {
        TTeam* team = aDisziplin.AddTeam(std::make_unique<TTeam>(-1, aDisziplin.ID()));
        team->SetEinzel(aDisziplin.Einzel());
        team->SetTeamnr(aNr);
        team->SetTischtyp(aTischtyp);
        for (int s = 0; s < (aDisziplin.Einzel() ? 1 : 2); ++s) {
            auto spieler = std::make_unique<TSpieler>();
            const int nr = ++FSpielerNr;
            spieler->SetID(nr);
            spieler->SetSpielernummer(QStringLiteral("S%1").arg(nr));
            spieler->SetNachname(QStringLiteral("Spieler%1").arg(nr));
            spieler->SetVorname(QStringLiteral("V%1").arg(nr));
            TSpieler* zeiger = Daten()->AddSpieler(std::move(spieler));
            if (s == 0)
                team->SetSpieler1(zeiger);
            else
                team->SetSpieler2(zeiger);
            zeiger->AddTeam(team, &aDisziplin, false);
        }
        team->SetAngemeldet(true);
        aDisziplin.Platzierungen().push_back(team);
        return team;
    }

    // The tournament handed to the controllers and shown as a set-up flow does it.
    void Anzeigen()
    {
        TTurnier* turnier = Daten()->Turnier();
        GTurnierController()->SetTurnier(turnier);
        fFenster->TurnierInstallieren(turnier);
        fFenster->TurnierAnzeigen();
        fFenster->SetStartDialogAnzeige([this](QDialog& aDialog) { Antworte(aDialog); });
    }

    // The window with a tournament of aTeams teams in open doubles and aTische tables.
    TDisziplin* Aufbau(int aTeams, int aTische)
    {
        NeuesTurnier();
        TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false);
        for (int i = 0; i < aTeams; ++i)
            NeuesTeam(*od, i + 1);
        NeueTische(*Daten(), aTische, {0}, true);
        Anzeigen();
        return od;
    }

    // The dialogs as the director answers them.
    void Antworte(QDialog& aDialog)
    {
        aDialog.show();
        if (auto* start = dynamic_cast<TDisziplinStartenDlg*>(&aDialog)) {
            Anklicken(FSingleKO ? start->ui->RBtnSingleKO
                      : FGruppen ? start->ui->RBtnGruppenspiele
                                 : start->ui->RBtnSchweizerSystem);
            QTest::mouseClick(start->ui->BtnStarten, Qt::LeftButton);
        } else if (auto* konfig = dynamic_cast<TDisziplinKonfigDlg*>(&aDialog)) {
            QTest::mouseClick(konfig->ui->BtnWeiter, Qt::LeftButton);
        } else if (auto* ko = dynamic_cast<TKORundeAuswahlDlg*>(&aDialog)) {
            ++FKODialoge;
            FKOAntwort(*ko);
        } else if (auto* multitable = dynamic_cast<TKORundeMultitableAuswahlDlg*>(&aDialog)) {
            ++FKODialoge;
            FMultitableAntwort(*multitable);
        } else if (auto* mdyp = dynamic_cast<TMDYPKORundeAuswahlDlg*>(&aDialog)) {
            ++FKODialoge;
            FMDYPAntwort(*mdyp);
        } else if (auto* tische = dynamic_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            ++FTischdialoge;
            QTest::mouseClick(tische->ui->BtnWeiter, Qt::LeftButton);
        } else if (FSonstigeAntwort) {
            FSonstigeAntwort(aDialog);
        }
        aDialog.hide();
    }

    // The running matches of aDisziplin: its current preliminary round's, then its brackets'.
    static std::vector<TSpiel*> Laufend(const TDisziplin& aDisziplin)
    {
        std::vector<TSpiel*> laufend;
        if (const TVorrunde* runde = aDisziplin.AktRunde(); runde && !aDisziplin.VorrundeBeendet())
            laufend = runde->SpieleAktuell();
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
            if (const TKORunde* ko = aDisziplin.KORunde(id))
                laufend.insert(laufend.end(), ko->SpieleAktuell().begin(), ko->SpieleAktuell().end());
        }
        return laufend;
    }

    // The stronger side (lower team number) wins every running match of the discipline, until
    // none runs; the matches finished.
    int SpieleAus(TDisziplin& aDisziplin)
    {
        int beendet = 0;
        for (;;) {
            const std::vector<TSpiel*> laufend = Laufend(aDisziplin);
            if (laufend.empty() || beendet >= 500)
                return beendet;
            ++beendet;
            TSpiel* spiel = laufend.front();
            const bool eins = spiel->Team1()->Teamnr() < spiel->Team2()->Teamnr();
            spiel->SetGewinner(eins ? 1 : 2);
            spiel->SetSaetze(eins ? TSaetze{{1, {5, 3}}} : TSaetze{{1, {3, 5}}});
            EXPECT_TRUE(SpielBeenden(*GTurnierController(), spiel));
        }
    }

    void Bild(const QString& aName)
    {
        if (BildschirmfotoOrdner().isEmpty())
            return;
        QApplication::processEvents();
        Bildschirmfoto(*fFenster, aName + QStringLiteral(".png"));
    }

    OkRueckfrage FRueckfrage;
    IRueckfragePort* FAlteRueckfrage = nullptr;
    // What the start dialog picks: Swiss system unless one of these is set.
    bool FGruppen = false;
    bool FSingleKO = false;
    // The main window placed as the program places it (maximized), not at a test's size.
    bool FWieDasProgramm = false;
    int FKODialoge = 0;
    int FTischdialoge = 0;
    int FSpielerNr = 0;
    std::function<void(TKORundeAuswahlDlg&)> FKOAntwort;
    std::function<void(TKORundeMultitableAuswahlDlg&)> FMultitableAntwort;
    std::function<void(TMDYPKORundeAuswahlDlg&)> FMDYPAntwort;
    // Any other dialog a case expects.
    std::function<void(QDialog&)> FSonstigeAntwort;
};

} // namespace koendetest
