// Play on the real main window with the information screen shown: a call or a result refits
// only the rows it touches (the screens fit every row again only when a font changes).

#include "hauptfenstertest.h"
#include "schweizerstart.h"

#include <algorithm>
#include <array>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/tspieler.h"
#include "model/tspiel.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/bildschirmfoto.h"
#include "support/turnierablauf.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/display/trundenansicht.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/display/tteamlabel.h"
#include "ui/display/ttischanzeige.h"
#include "ui/display/twarteliste.h"
#include "ui/display/twiederaufrufpanel.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "utility/tdatamoduletranslation.h"

namespace {

using hauptfenstertest::HauptfensterTest;

void ZeigeReiterVon(QWidget* aWidget);

class SpielbetriebTest : public HauptfensterTest
{
protected:
    // A Swiss discipline "OD" of aTeams teams started from its control panel on aTische
    // tables, with the information screen shown.
    TFormTurnier& Gestartet(int aTeams, int aTische)
    {
        TFormTurnier& fenster = StarteSichtbar();
        fOD = hauptfenstertest::StarteSchweizerOD(fenster, aTeams, aTische);
        return fenster;
    }
    static TSpielPanel* Panel(ISpielPanelPort* aPort) { return dynamic_cast<TSpielPanel*>(aPort); }
    // Two players for every team of aOD, "Maximilian BergmannB" and so on.
    static void MitSpielern(TDisziplin& aOD) { Spielerpaare(aOD, QStringLiteral("Bergmann")); }
    // Two players for every team of aOD, "Maximilian " + aNachname + "B" and so on.
    static void Spielerpaare(TDisziplin& aOD, const QString& aNachname)
    {
        int nr = 0;
        for (TTeam* team : aOD.Teams()) {
            for (int s = 0; s < 2; ++s) {
                auto spieler = std::make_unique<TSpieler>();
                ++nr;
                spieler->SetID(nr);
                spieler->SetSpielernummer(QStringLiteral("07-%1").arg(100 + nr));
                spieler->SetVorname(QStringLiteral("Maximilian"));
                spieler->SetNachname(aNachname + QChar('A' + nr));
                TSpieler* zeiger = Daten()->AddSpieler(std::move(spieler));
                if (s == 0)
                    team->SetSpieler1(zeiger);
                else
                    team->SetSpieler2(zeiger);
            }
        }
    }
    // Pictures of aFenster in German, English and French (when pictures are wanted).
    static void SprachFotos(QWidget& aFenster, const QString& aName)
    {
        if (BildschirmfotoOrdner().isEmpty())
            return;
        const std::pair<TSprache, const char*> sprachen[] = {
            {TSprache::Deutsch, "de"}, {TSprache::Englisch, "en"}, {TSprache::Franzoesisch, "fr"}};
        for (const auto& [sprache, kurz] : sprachen) {
            DataModuleTranslation()->SetSprache(sprache);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            Bildschirmfoto(aFenster, aName + QLatin1Char('_') + QLatin1String(kurz) + QStringLiteral(".png"));
        }
        DataModuleTranslation()->SetSprache(TSprache::Deutsch);
    }
    // The forms of a team from the flags of name-display place aOrt down to surnames alone,
    // fullest first, as the information screens shorten names.
    static std::vector<std::array<bool, 3>> Formen(int aOrt)
    {
        const TEinstellungen& e = Daten()->Einstellungen();
        const bool vorname = e.AnzeigeTeams(aOrt, 0);
        const bool nummer = e.AnzeigeTeams(aOrt, 1);
        const bool kurz = e.AnzeigeTeams(aOrt, 2);
        std::vector<std::array<bool, 3>> f{{vorname, nummer, kurz}};
        if (vorname && nummer)
            f.push_back({true, false, false});
        if (vorname && !kurz)
            f.push_back({true, false, true});
        if (vorname)
            f.push_back({false, false, false});
        return f;
    }
    // The first player's name as aLabel should show it: in the first form of place aOrt that
    // fits the label's width, else in the last.
    static QString ErwarteterName(const TTeamLabel& aLabel, int aOrt)
    {
        const std::vector<std::array<bool, 3>> moeglich = Formen(aOrt);
        std::array<bool, 3> erwartet = moeglich.back();
        for (const auto& f : moeglich) {
            if (aLabel.Platzbedarf(f[0], f[1], f[2]) <= aLabel.width()) {
                erwartet = f;
                break;
            }
        }
        return aLabel.Team()->Spieler1()->GetName(erwartet[0], erwartet[1], erwartet[2], false, false);
    }
    static void KlickeAufruf(const TSpiel* aSpiel)
    {
        QCheckBox* box = Panel(aSpiel->SpielPanelUebersicht())->CheckBoxAufgerufen;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // The tab of the current round, in front, once its first running match aSpiel finished with
    // team 1 winning; nullptr when the round has no tab.
    TRundenAnsicht* ReiterNachErstemErgebnis(TSpiel*& aSpiel)
    {
        TVorrunde* runde = fOD ? fOD->AktRunde() : nullptr;
        auto* ansicht = runde ? dynamic_cast<TRundenAnsicht*>(runde->Ansicht()) : nullptr;
        if (!ansicht)
            return nullptr;
        aSpiel = Daten()->Turnier()->SpieleAktuell().front();
        KlickeAufruf(aSpiel);
        QTest::mouseClick(Panel(aSpiel->SpielPanelUebersicht())->LblGewinnerTeam1, Qt::LeftButton);
        QApplication::processEvents();
        ZeigeReiterVon(ansicht);
        return ansicht;
    }

    TDisziplin* fOD = nullptr;
};

// Records the regions a widget is asked to paint.
class TGemalteZeilen : public QObject
{
public:
    QRegion Gemalt;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint)
            Gemalt += static_cast<QPaintEvent*>(aEvent)->region();
        return QObject::eventFilter(aObjekt, aEvent);
    }
};

// A called match put back from its panel's menu in the overview: the information screen's
// standings let go of its teams' table ("T3") and highlight at once, painted anew, and the
// table's row on the screen goes, without waiting for the next result.
TEST_F(SpielbetriebTest, ZurueckgestelltesSpielVerlaesstDenBildschirmSofort)
{
    TFormTurnier& fenster = StarteSichtbar();
    fOD = hauptfenstertest::StarteSchweizerOD(fenster, 8, 4, MitSpielern);
    ASSERT_FALSE(fenster.Bildschirme().empty());
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();
    auto* stand = dynamic_cast<TMonitorTabellenPanel*>(bildschirm->Tabellenpanel(0, infostapel::TArt::Tabelle, 1));
    ASSERT_NE(stand, nullptr);
    ASSERT_TRUE(stand->isVisible());
    const std::vector<TSpiel*> laufend = Daten()->Turnier()->SpieleAktuell();
    ASSERT_EQ(laufend.size(), 4U);
    TSpiel* spiel = laufend.back();
    const int tisch = spiel->TischNummer();
    KlickeAufruf(spiel);
    QApplication::processEvents();
    ASSERT_TRUE(spiel->Aufgerufen());
    TSpielPanel* zeile = Panel(spiel->SpielPanelInfo(0));
    ASSERT_NE(zeile, nullptr);
    EXPECT_FALSE(zeile->isHidden());
    const TTeam* team = spiel->Team1();
    int z = 1;
    while (z < stand->Modell()->rowCount() && stand->Modell()->Team(z, 0) != team)
        ++z;
    ASSERT_LT(z, stand->Modell()->rowCount());
    const QString marke = QStringLiteral("|T%1 ").arg(tisch);
    const auto name = [&] { return stand->Modell()->index(z, 1).data().toString(); };
    EXPECT_TRUE(name().endsWith(marke)) << name().toStdString();

    TGemalteZeilen gemalt;
    QWidget* sicht = stand->Grid()->viewport();
    sicht->installEventFilter(&gemalt);
    auto* panel = Panel(spiel->SpielPanelUebersicht());
    ASSERT_NE(panel, nullptr);
    auto* aktionen = panel->findChild<TSpielPanelAktionen*>();
    ASSERT_NE(aktionen, nullptr);
    aktionen->PopupMenuSpielPopup(nullptr);
    ASSERT_TRUE(aktionen->MenuItemSpielZurueckstellen->isVisible());
    aktionen->MenuItemSpielZurueckstellen->trigger();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    sicht->removeEventFilter(&gemalt);
    ASSERT_FALSE(spiel->Gestartet());
    EXPECT_FALSE(name().contains(QLatin1Char('|'))) << name().toStdString();
    // The team's row was painted again (what the screen shows), not only the model changed.
    const QRect reihe = stand->Grid()->visualRect(stand->Modell()->index(z, 1));
    EXPECT_TRUE(gemalt.Gemalt.intersects(reihe)) << "row " << z << " not painted";
    // The table's row on the screen shows the match no more.
    EXPECT_TRUE(zeile->isHidden() || zeile->LblTeam1->Team() != team);
    SprachFotos(*bildschirm, QStringLiteral("zurueckgestellt_bildschirm"));
}

TEST_F(SpielbetriebTest, AufrufUndErgebnisPassenNurIhreZeilenAn)
{
    TFormTurnier& fenster = Gestartet(12, 4);
    ASSERT_FALSE(fenster.Bildschirme().empty());
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();
    const std::vector<TSpiel*> laufend = Daten()->Turnier()->SpieleAktuell();
    ASSERT_EQ(laufend.size(), 4U);
    ASSERT_EQ(Daten()->Turnier()->SpieleOffen().size(), 2U);
    const int vorher = bildschirm->Schriftanpassungen();

    // The call shows the match in its table's row on the screen, its names in the row.
    TSpiel* spiel = laufend.front();
    TSpielPanel* info = Panel(spiel->SpielPanelInfo(0));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isHidden());
    KlickeAufruf(spiel);
    QApplication::processEvents();
    ASSERT_TRUE(spiel->Aufgerufen());
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(info->LblTeam1->Team(), spiel->Team1());
    EXPECT_EQ(bildschirm->Schriftanpassungen(), vorher);

    // The result brings the next match to the table; its call shows it in the same row.
    QTest::mouseClick(Panel(spiel->SpielPanelUebersicht())->LblGewinnerTeam1, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(spiel->Beendet());
    const TSpiel* naechstes = nullptr;
    for (const TSpiel* s : Daten()->Turnier()->SpieleAktuell()) {
        if (!s->Aufgerufen())
            naechstes = s;
    }
    ASSERT_NE(naechstes, nullptr);
    KlickeAufruf(naechstes);
    QApplication::processEvents();
    EXPECT_TRUE(naechstes->Aufgerufen());
    EXPECT_EQ(Panel(naechstes->SpielPanelInfo(0)), info);
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(info->LblTeam2->Team(), naechstes->Team2());
    EXPECT_EQ(bildschirm->Schriftanpassungen(), vorher);

    // A new font size fits every row again.
    auto* groesse = fenster.findChild<QSpinBox*>(QStringLiteral("EdtSchriftgroesseSpiele"));
    ASSERT_NE(groesse, nullptr);
    groesse->setValue(groesse->value() + 4);
    QApplication::processEvents();
    EXPECT_GT(bildschirm->Schriftanpassungen(), vorher);
    // (At the font that fits beside the standings: the size asked for or a smaller one.)
    EXPECT_LE(bildschirm->Zeilenschrift(), groesse->value());
    EXPECT_EQ(info->font().pointSize(), bildschirm->Zeilenschrift());
    EXPECT_EQ(Panel(Daten()->Turnier()->SpieleOffen().front()->SpielPanelInfo(0))->font().pointSize(),
              bildschirm->Zeilenschrift());
}

// A table two disciplines share: when one of them takes or frees it (a start, a result, a
// match moved to it), the other one's panel counts it too, though nothing of its own changed.
TEST_F(SpielbetriebTest, GeteilterTischZaehltInBeidenDisziplinen)
{
    TFormTurnier& fenster = StarteSichtbar();
    TDisziplin* oe = nullptr;
    fOD = hauptfenstertest::StarteSchweizerOD(fenster, 8, 4, [&oe](TDisziplin&) {
        auto neu = std::make_unique<TDisziplin>();
        neu->SetID(1);
        neu->SetBezeichnung(QStringLiteral("OE"));
        neu->SetEinzel(true);
        neu->SetMaxRunden(1);
        oe = neu.get();
        Daten()->Turnier()->SetDisziplin(1, std::move(neu));
        for (int i = 0; i < 2; ++i) {
            TTeam* team = oe->AddTeam(std::make_unique<TTeam>(-1, 1));
            team->SetTeamnr(i + 1);
            team->SetAngemeldet(true);
        }
    });
    ASSERT_NE(oe, nullptr);
    const auto tische = [&fenster](int aSlot) {
        return fenster.RollOutVon(aSlot)->Element<QLabel>("LblTischeanzahl2")->text().toStdString();
    };
    EXPECT_EQ(tische(0), "0 / 4");

    // A fifth table for both; the open singles starts its one match on it.
    NeueTische(*Daten(), 1, {0, 1});
    fenster.UebersichtAnpassen();
    fenster.UpdateRollOuts();
    QTest::mouseClick(fenster.RollOutVon(1)->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(oe->Gestartet());
    ASSERT_TRUE(Daten()->TischListe().back()->Belegt());
    EXPECT_EQ(tische(1), "0 / 1");
    EXPECT_EQ(tische(0), "0 / 5");

    // Its result frees the table for both.
    TSpiel* einzel = Daten()->TischListe().back()->Spiel();
    ASSERT_NE(einzel, nullptr);
    einzel->SetGewinner(1);
    ASSERT_TRUE(SpielBeenden(*GTurnierController(), einzel));
    QApplication::processEvents();
    EXPECT_EQ(tische(1), "1 / 0");
    EXPECT_EQ(tische(0), "1 / 4");

    // An open doubles match moved to the shared table from its panel's menu takes the table from
    // the open singles as well.
    TTisch* geteilt = Daten()->TischListe().back().get();
    TSpiel* doppel = Daten()->TischListe().front()->Spiel();
    ASSERT_NE(doppel, nullptr);
    auto* aktionen = Panel(doppel->SpielPanelUebersicht())->findChild<TSpielPanelAktionen*>();
    ASSERT_NE(aktionen, nullptr);
    aktionen->PopupMenuSpielPopup(nullptr);
    QAction* verlegen = nullptr;
    for (QAction* eintrag : aktionen->MenuItemTischAendern->actions()) {
        if (eintrag->data().toInt() == geteilt->TischID())
            verlegen = eintrag;
    }
    ASSERT_NE(verlegen, nullptr);
    verlegen->trigger();
    QApplication::processEvents();
    ASSERT_EQ(geteilt->Spiel(), doppel);
    EXPECT_EQ(tische(1), "0 / 1");
    EXPECT_EQ(tische(0), "1 / 4");
}

// A re-call made in German reads in the language chosen later in the menu: the re-call panel's
// captions and times and the re-call line of the match's panels, while it runs and once ended.
TEST_F(SpielbetriebTest, WiederaufrufFolgtDemSprachwechsel)
{
    TFormTurnier& fenster = Gestartet(4, 2);
    TSpiel* spiel = Daten()->Turnier()->SpieleAktuell().front();
    KlickeAufruf(spiel);
    QApplication::processEvents();
    ASSERT_TRUE(spiel->Aufgerufen());
    TSpielPanel* uebersicht = Panel(spiel->SpielPanelUebersicht());
    TSpielPanel* runde = Panel(spiel->SpielPanelRunden());
    ASSERT_NE(runde, nullptr);
    QTest::mouseClick(uebersicht->LblWiederaufrufTeam1, Qt::LeftButton);
    QApplication::processEvents();
    auto* panel = dynamic_cast<TWiederaufrufPanel*>(spiel->WiederaufrufPanel());
    ASSERT_NE(panel, nullptr);
    const QString zeit = spiel->WiederaufrufZeitpunkt(1).toString(QStringLiteral("hh:mm"));
    const QString tisch = QString::number(spiel->TischNummer());
    const auto zeilen = [&] {
        return QStringList{uebersicht->LblAktWiederaufrufeTeam1->text(), runde->LblAktWiederaufrufeTeam1->text()};
    };
    EXPECT_EQ(zeilen(), QStringList(2, QStringLiteral("1. Wiederaufruf -> ") + zeit + QStringLiteral(" Uhr")));

    struct Fall {
        const char* Menue;
        const char* Tisch;
        const char* Beenden;
        const char* Erster;
        const char* Zweiter;
        const char* Uhr;
    };
    const Fall faelle[] = {
        {"MenuItemEnglish", "Table ", "End recall", "Recall #1", "Recall #2", ""},
        {"MenuItemFrancais", "Table ", "Terminer le rappel", "Rappel #1", "Rappel #2", ""},
        {"MenuItemDeutsch", "Tisch ", "Beende Wiederaufruf", "1. Wiederaufruf", "2. Wiederaufruf", " Uhr"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Menue);
        fenster.findChild<QAction*>(QString::fromLatin1(f.Menue))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(panel->LblTischnummer->text(), QString::fromUtf8(f.Tisch) + tisch);
        EXPECT_EQ(panel->BtnWiederaufrufBeenden->text(), QString::fromUtf8(f.Beenden));
        EXPECT_EQ(panel->BtnWiederaufruf->text(), QString::fromUtf8(f.Zweiter));
        EXPECT_EQ(panel->LblWiederaufruf[0]->text(), QString::fromUtf8(f.Erster));
        EXPECT_EQ(panel->LblWiederaufrufZeitpunkt[0]->text(), zeit + QString::fromUtf8(f.Uhr));
        EXPECT_EQ(zeilen(), QStringList(2, QString::fromUtf8(f.Erster) + QStringLiteral(" -> ") + zeit + QString::fromUtf8(f.Uhr)));
    }

    // Ended in French, the line reads French; switched to English, it reads English.
    fenster.findChild<QAction*>(QStringLiteral("MenuItemFrancais"))->trigger();
    QTest::mouseClick(panel->BtnWiederaufrufBeenden, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(spiel->WiederaufrufBeendet());
    const QString ende = spiel->WiederaufrufBeendetZeitpunkt().toString(QStringLiteral("hh:mm"));
    EXPECT_EQ(zeilen(), QStringList(2, QStringLiteral("Rappel terminé -> ") + ende));
    fenster.findChild<QAction*>(QStringLiteral("MenuItemEnglish"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(zeilen(), QStringList(2, QStringLiteral("Recall ended -> ") + ende));
    fenster.findChild<QAction*>(QStringLiteral("MenuItemDeutsch"))->trigger();
    EXPECT_EQ(zeilen(), QStringList(2, QStringLiteral("Wiederaufruf beendet -> ") + ende + QStringLiteral(" Uhr")));
}

// A question the match flow asks in German reaches the director in the language of the menu:
// restarting a finished match whose table has called the next one is refused in English.
// A match called on the overview of a small window (the teams' row narrower than a panel is
// made) shows its result links side by side at once: the call itself lays them out for the row
// they stand in, before any later turn of the event loop or the next tick repaints the panel.
TEST_F(SpielbetriebTest, AufrufZeigtDieErgebnisLinksSofortNebeneinander)
{
    TFormTurnier& fenster = Gestartet(12, 4);
    fenster.resize(1024, 768);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    TSpielmodus modus(1, QStringLiteral("Test"), 1, 2, true, 8, true);
    ASSERT_TRUE(modus.UnentschiedenMoeglich());
    fOD->SetSpielModusVorrunde(&modus);
    for (TSpiel* spiel : Daten()->Turnier()->SpieleAktuell()) {
        TSpielPanel* panel = Panel(spiel->SpielPanelUebersicht());
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->PnlErgebnisButtons->isHidden());
        const std::string wo = "table " + std::to_string(spiel->TischNummer());
        KlickeAufruf(spiel);
        ASSERT_TRUE(spiel->Aufgerufen()) << wo;
        // Right after the call: no event handled since.
        const QWidget* zeile = panel->PnlErgebnisButtons;
        ASSERT_TRUE(zeile->isVisible()) << wo;
        EXPECT_EQ(zeile->width(), zeile->parentWidget()->width()) << wo;
        std::vector<const QLabel*> links;
        for (const QLabel* link : {static_cast<const QLabel*>(panel->LblGewinnerTeam1), static_cast<const QLabel*>(panel->LblWiederaufrufTeam1),
                                   static_cast<const QLabel*>(panel->LblUnentschieden), static_cast<const QLabel*>(panel->LblWiederaufrufTeam2),
                                   static_cast<const QLabel*>(panel->LblGewinnerTeam2)}) {
            if (link->isVisible())
                links.push_back(link);
        }
        ASSERT_EQ(links.size(), 5U) << wo;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const std::string text = links[i]->text().toStdString();
            EXPECT_GE(links[i]->width(), links[i]->fontMetrics().horizontalAdvance(links[i]->text())) << wo << ": " << text;
            EXPECT_GE(links[i]->x(), 0) << wo << ": " << text;
            EXPECT_LE(links[i]->geometry().right(), zeile->width() - 1) << wo << ": " << text;
            if (i + 1 < links.size()) {
                EXPECT_LE(links[i]->geometry().right(), links[i + 1]->x() - 1)
                    << wo << ": " << text << " / " << links[i + 1]->text().toStdString();
            }
        }
        // The panel as the call left it.
        Bildschirmfoto(*panel, QStringLiteral("aufruf_links_%1.png").arg(spiel->TischNummer()));
        QApplication::processEvents();
    }
    fOD->SetSpielModusVorrunde(nullptr);
}

// A re-call on the overview of a 1024 x 768 window: the re-call line takes its own place in the
// result row beside the winner and draw links, whole and over none of them, in each language
// and for either team; a click where the other team's winner link shows reaches that link.
struct TWiederaufrufZeile {
    const char* Name;
    const char* Menue;
    // The caption of the first re-call in that language.
    const char* Erster;
    int Team;
};

void PrintTo(const TWiederaufrufZeile& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class WiederaufrufZeileTest : public SpielbetriebTest, public ::testing::WithParamInterface<TWiederaufrufZeile>
{
protected:
    // A left click where aZiel shows in aFenster, taken by the widget on top at that point, as
    // the window system hands it out; that widget.
    static QWidget* KlickeImFenster(QWidget& aFenster, const QWidget* aZiel)
    {
        const QPoint punkt = aZiel->mapTo(&aFenster, aZiel->rect().center());
        QWidget* oben = aFenster.childAt(punkt);
        if (oben)
            QTest::mouseClick(oben, Qt::LeftButton, {}, oben->mapFrom(&aFenster, punkt));
        QApplication::processEvents();
        return oben;
    }

    // Draws allowed: the draw link stands in the middle of the row as well. Kept beyond the
    // window, whose discipline points to it.
    TSpielmodus fMitUnentschieden{1, QStringLiteral("Test"), 1, 2, true, 8, true};
};

TEST_P(WiederaufrufZeileTest, TextUndLinksLiegenNebeneinanderUndDerLinkNimmtDenKlick)
{
    const TWiederaufrufZeile& fall = GetParam();
    TFormTurnier& fenster = Gestartet(12, 4);
    fenster.resize(1024, 768);
    fenster.findChild<QAction*>(QString::fromLatin1(fall.Menue))->trigger();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    fOD->SetSpielModusVorrunde(&fMitUnentschieden);
    TSpiel* spiel = Daten()->Turnier()->SpieleAktuell().front();
    TSpielPanel* panel = Panel(spiel->SpielPanelUebersicht());
    ASSERT_NE(panel, nullptr);
    KlickeAufruf(spiel);
    ASSERT_TRUE(spiel->Aufgerufen());
    QLabel* wiederaufruf = fall.Team == 1 ? panel->LblWiederaufrufTeam1 : panel->LblWiederaufrufTeam2;
    ASSERT_EQ(KlickeImFenster(fenster, wiederaufruf), wiederaufruf);
    ASSERT_TRUE(spiel->Wiederaufruf());
    ASSERT_EQ(spiel->WiederaufrufTeamNr(), fall.Team);

    const QLabel* text = fall.Team == 1 ? panel->LblAktWiederaufrufeTeam1 : panel->LblAktWiederaufrufeTeam2;
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->text().startsWith(QString::fromUtf8(fall.Erster) + QStringLiteral(" -> ")))
        << text->text().toStdString();
    const QWidget* zeile = panel->PnlErgebnisButtons;
    std::vector<const QLabel*> gezeigt;
    for (const QLabel* label : zeile->findChildren<QLabel*>()) {
        if (label->isVisible())
            gezeigt.push_back(label);
    }
    // Both winner links, the draw link and the re-call line.
    ASSERT_EQ(gezeigt.size(), 4U);
    for (std::size_t i = 0; i < gezeigt.size(); ++i) {
        const QLabel* label = gezeigt[i];
        const std::string name = label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"";
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
        EXPECT_TRUE(zeile->rect().contains(label->geometry())) << name;
        for (std::size_t j = i + 1; j < gezeigt.size(); ++j) {
            EXPECT_FALSE(label->geometry().intersects(gezeigt[j]->geometry()))
                << name << " / " << gezeigt[j]->objectName().toStdString();
        }
    }
    Bildschirmfoto(*panel, QStringLiteral("wiederaufruf_zeile_%1.png").arg(QLatin1String(fall.Name)));

    const int gegner = 3 - fall.Team;
    QLabel* gewinner = gegner == 1 ? panel->LblGewinnerTeam1 : panel->LblGewinnerTeam2;
    EXPECT_EQ(KlickeImFenster(fenster, gewinner), gewinner);
    EXPECT_TRUE(spiel->Beendet());
    EXPECT_EQ(spiel->Gewinner(), gegner);
    fOD->SetSpielModusVorrunde(nullptr);
    fenster.findChild<QAction*>(QStringLiteral("MenuItemDeutsch"))->trigger();
}

const TWiederaufrufZeile kWiederaufrufZeilen[] = {
    {"DeutschTeam1", "MenuItemDeutsch", "1. Wiederaufruf", 1},
    {"DeutschTeam2", "MenuItemDeutsch", "1. Wiederaufruf", 2},
    {"FranzoesischTeam1", "MenuItemFrancais", "Rappel #1", 1},
    {"FranzoesischTeam2", "MenuItemFrancais", "Rappel #1", 2},
    {"EnglischTeam1", "MenuItemEnglish", "Recall #1", 1},
};

INSTANTIATE_TEST_SUITE_P(Sprachen, WiederaufrufZeileTest, ::testing::ValuesIn(kWiederaufrufZeilen),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(SpielbetriebTest, HinweisDesSpielablaufsInDerSpracheDesProgramms)
{
    TFormTurnier& fenster = Gestartet(6, 2);
    TSpiel* erstes = Daten()->Turnier()->SpieleAktuell().front();
    KlickeAufruf(erstes);
    QApplication::processEvents();
    QTest::mouseClick(Panel(erstes->SpielPanelUebersicht())->LblGewinnerTeam1, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(erstes->Beendet());
    TTisch* tisch = Daten()->GetTischByNummer(erstes->TischNummer());
    ASSERT_TRUE(tisch && tisch->Spiel() && tisch->Spiel() != erstes);
    KlickeAufruf(tisch->Spiel());
    QApplication::processEvents();
    ASSERT_TRUE(tisch->Spiel()->Aufgerufen());

    fenster.findChild<QAction*>(QStringLiteral("MenuItemEnglish"))->trigger();
    QString text;
    QString knopf;
    QTimer::singleShot(0, &fenster, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            knopf = box->button(QMessageBox::Ok)->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    GTurnierController()->SpielNeuStarten(erstes, fOD->AktRunde());
    EXPECT_EQ(text, QStringLiteral("A new match has already been called on this table"));
    EXPECT_EQ(knopf, QStringLiteral("OK"));
    EXPECT_TRUE(erstes->Beendet());
    fenster.findChild<QAction*>(QStringLiteral("MenuItemDeutsch"))->trigger();
}

} // namespace

namespace {

// Makes every tab page that holds aWidget the current page of its tab widget.
void ZeigeReiterVon(QWidget* aWidget)
{
    for (QWidget* w = aWidget; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* reiter = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()); reiter && reiter->indexOf(w) >= 0)
            reiter->setCurrentWidget(w);
    }
}

} // namespace

namespace {

// Counts the paint events of the widgets it watches.
class TMalzaehlerSpielbetrieb : public QObject
{
public:
    int Anzahl = 0;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint)
            ++Anzahl;
        return QObject::eventFilter(aObjekt, aEvent);
    }
};

TEST_F(SpielbetriebTest, ErgebnisMaltAufDemRundenreiterNurDieGeaendertenZeilen)
{
    TFormTurnier& fenster = Gestartet(16, 4);
    const auto runden = [](const TSpiel* aSpiel) { return Panel(aSpiel->SpielPanelRunden()); };
    TSpiel* erstes = Daten()->Turnier()->SpieleAktuell().front();
    ASSERT_NE(runden(erstes), nullptr);
    ZeigeReiterVon(runden(erstes));
    for (int i = 0; i < 5 && !(runden(erstes)->IstAufgebaut() && runden(erstes)->isVisible()); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(runden(erstes)->isVisible());
    // A first result lays the shown tab out at its width.
    KlickeAufruf(erstes);
    QTest::mouseClick(Panel(erstes->SpielPanelUebersicht())->LblGewinnerTeam1, Qt::LeftButton);
    ASSERT_TRUE(erstes->Beendet());
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    // The top and the bottom row of the matches on the tables.
    std::vector<TSpiel*> laufend = Daten()->Turnier()->SpieleAktuell();
    ASSERT_EQ(laufend.size(), 4U);
    std::sort(laufend.begin(), laufend.end(),
              [&](const TSpiel* a, const TSpiel* b) { return runden(a)->y() < runden(b)->y(); });
    TSpiel* oben = laufend.front();
    TSpiel* fertig = laufend.back();
    TSpiel* naechstes = Daten()->Turnier()->SpieleOffen().front();
    TSpielPanel* obenRunden = runden(oben);
    TSpielPanel* fertigRunden = runden(fertig);
    KlickeAufruf(fertig);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(fertig->Aufgerufen());
    const QRect platz = obenRunden->geometry();
    const int breite = obenRunden->LblTeam1->width();

    // The result brings the first waiting match to the freed table: the top row, of a match on
    // another table, keeps its place and layout and paints nothing.
    TMalzaehlerSpielbetrieb zaehler;
    obenRunden->installEventFilter(&zaehler);
    for (QWidget* kind : obenRunden->findChildren<QWidget*>())
        kind->installEventFilter(&zaehler);
    TMalzaehlerSpielbetrieb neuZaehler;
    fertigRunden->installEventFilter(&neuZaehler);
    QTest::mouseClick(Panel(fertig->SpielPanelUebersicht())->LblGewinnerTeam1, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(fertig->Beendet());
    ASSERT_TRUE(naechstes->Gestartet());
    EXPECT_EQ(zaehler.Anzahl, 0);
    EXPECT_EQ(obenRunden->geometry(), platz);
    EXPECT_EQ(obenRunden->LblTeam1->width(), breite);

    // The table's row now shows the new match, laid out and painted as before.
    ASSERT_EQ(runden(naechstes), fertigRunden);
    EXPECT_GT(neuZaehler.Anzahl, 0);
    EXPECT_TRUE(fertigRunden->isVisible());
    EXPECT_EQ(fertigRunden->LblTeam1->Team(), naechstes->Team1());
    EXPECT_EQ(fertigRunden->LblTeam1->width(), breite);
    EXPECT_EQ(fertigRunden->LblSpielnummer->text(), QString::number(naechstes->Spielnummer()));
    Bildschirmfoto(fenster, QStringLiteral("ergebnis_rundenreiter.png"));
}

} // namespace

namespace {

// The overview after a result: the rows of the other tables are neither painted nor refreshed,
// and the window shows exactly what a full repaint draws.
TEST_F(SpielbetriebTest, ErgebnisMaltInDerUebersichtNurDenFreiGewordenenTisch)
{
    TFormTurnier& fenster = Gestartet(96, 8);
    auto* reiter = fenster.findChild<QWidget*>(QStringLiteral("TabSheetUebersicht"));
    ASSERT_NE(reiter, nullptr);
    auto* box = reiter->findChild<QScrollArea*>(QStringLiteral("ScrollBoxSpiele"));
    ASSERT_NE(box, nullptr);
    for (TSpiel* spiel : Daten()->Turnier()->SpieleAktuell())
        KlickeAufruf(spiel);
    ZeigeReiterVon(box);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(box->isVisible());
    // The waiting matches reach below the window: a result changes the overview's range.
    ASSERT_GT(box->widget()->height(), box->viewport()->height());
    const std::vector<TSpiel*> laufend = Daten()->Turnier()->SpieleAktuell();
    ASSERT_EQ(laufend.size(), 8U);
    TSpiel* fertig = laufend.front();
    TSpiel* naechstes = Daten()->Turnier()->SpieleOffen().front();
    TSpielPanel* zeile = Panel(fertig->SpielPanelUebersicht());

    // Called 50 s ago: a refresh would fade the colours and show a minute.
    const QDateTime frueher = QDateTime::currentDateTime().addSecs(-50);
    TMalzaehlerSpielbetrieb andere;
    std::vector<TSpielPanel*> anderePanels;
    for (TSpiel* spiel : laufend) {
        spiel->SetAufrufzeit(frueher);
        if (spiel == fertig)
            continue;
        TSpielPanel* panel = Panel(spiel->SpielPanelUebersicht());
        anderePanels.push_back(panel);
        panel->installEventFilter(&andere);
        for (QWidget* kind : panel->findChildren<QWidget*>())
            kind->installEventFilter(&andere);
    }
    const int hoehe = box->widget()->height();
    QTest::mouseClick(zeile->LblGewinnerTeam1, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(fertig->Beendet());
    ASSERT_TRUE(naechstes->Gestartet());
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->widget()->height(), hoehe - 24);
    EXPECT_EQ(andere.Anzahl, 0);
    for (TSpielPanel* panel : anderePanels) {
        EXPECT_EQ(panel->CustomColor(), QColor(255, 255, 0));
        EXPECT_EQ(panel->LblDauer->text(), QStringLiteral("0 Min."));
    }
    // The freed table's row shows the next match, in the yellow of a match not called yet.
    EXPECT_EQ(Panel(naechstes->SpielPanelUebersicht()), zeile);
    EXPECT_TRUE(zeile->isVisible());
    EXPECT_EQ(zeile->LblTeam1->Team(), naechstes->Team1());
    EXPECT_TRUE(zeile->LblTeam1->LblSlash->isVisible());
    EXPECT_TRUE(zeile->LblTeam2->LblSpieler2->isVisible());
    EXPECT_FALSE(zeile->PnlErgebnisButtons->isVisible());
    EXPECT_EQ(zeile->LblTeam1->LblSpieler1->palette().color(QPalette::WindowText), QColor(255, 255, 0));

    // What the window shows is what a full repaint draws.
    const auto gezeigt = [&] {
        const QPoint ecke = box->mapTo(&fenster, QPoint(0, 0));
        return fenster.screen()
            ->grabWindow(fenster.winId(), ecke.x(), ecke.y(), box->width(), box->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto neu = [&] { return box->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage bild = gezeigt();
    const QImage soll = neu();
    ASSERT_EQ(bild.size(), soll.size());
    EXPECT_TRUE(bild == soll);

    // The call shows the result row with its links; the next tick brings the other tables'
    // fade and minutes.
    KlickeAufruf(naechstes);
    QApplication::processEvents();
    ASSERT_TRUE(naechstes->Aufgerufen());
    EXPECT_TRUE(zeile->PnlErgebnisButtons->isVisible());
    EXPECT_TRUE(zeile->LblGewinnerTeam1->isVisible());
    EXPECT_TRUE(zeile->LblGewinnerTeam2->isVisible());
    EXPECT_EQ(zeile->CustomColor(), QColor(255, 255, 0));
    EXPECT_EQ(zeile->LblTeam1->LblSpieler1->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    fenster.Timer1Tick(QDateTime::currentDateTime());
    QApplication::processEvents();
    for (TSpielPanel* panel : anderePanels) {
        EXPECT_NE(panel->CustomColor(), QColor(255, 255, 0));
        EXPECT_EQ(panel->LblDauer->text(), QStringLiteral("1 Min."));
    }
    const QImage nachher = gezeigt();
    EXPECT_TRUE(nachher == neu());
}

} // namespace

namespace {

// What the round tab's grid of finished matches shows, cell by cell.
QStringList GridInhalt(const QTableWidget& aGrid)
{
    QStringList zeilen;
    for (int z = 0; z < aGrid.rowCount(); ++z) {
        QStringList zellen;
        for (int s = 0; s < aGrid.columnCount(); ++s) {
            const QTableWidgetItem* zelle = aGrid.item(z, s);
            zellen << (zelle ? zelle->text() + QLatin1Char('|') + zelle->foreground().color().name() + QLatin1Char('|')
                                   + zelle->background().color().name()
                             : QStringLiteral("-"));
        }
        zeilen << zellen.join(QLatin1Char(';'));
    }
    return zeilen;
}

// Results in an order that puts later matches first: each result adds its row among the others
// in match order, on the background of its place, as a full refill draws them.
TEST_F(SpielbetriebTest, BeendeteSpieleStehenInSpielfolgeWieNachVollemAufbau)
{
    Gestartet(16, 8);
    TVorrunde* runde = fOD->AktRunde();
    ASSERT_NE(runde, nullptr);
    auto* ansicht = dynamic_cast<TRundenAnsicht*>(runde->Ansicht());
    ASSERT_NE(ansicht, nullptr);
    QTableWidget& grid = *ansicht->GridBeendeteSpiele;
    std::vector<TSpiel*> laufend = Daten()->Turnier()->SpieleAktuell();
    ASSERT_EQ(laufend.size(), 8U);
    // Even match numbers from the back, then the odd ones from the front.
    std::sort(laufend.begin(), laufend.end(),
              [](const TSpiel* a, const TSpiel* b) { return a->Spielnummer() < b->Spielnummer(); });
    std::vector<TSpiel*> folge;
    for (auto it = laufend.rbegin(); it != laufend.rend(); ++it) {
        if ((*it)->Spielnummer() % 2 == 0)
            folge.push_back(*it);
    }
    for (TSpiel* spiel : laufend) {
        if (spiel->Spielnummer() % 2 != 0)
            folge.push_back(spiel);
    }
    int team = 1;
    for (TSpiel* spiel : folge) {
        KlickeAufruf(spiel);
        TSpielPanel* panel = Panel(spiel->SpielPanelUebersicht());
        QTest::mouseClick(team == 1 ? panel->LblGewinnerTeam1 : panel->LblGewinnerTeam2, Qt::LeftButton);
        team = 3 - team;
        QApplication::processEvents();
        ASSERT_TRUE(spiel->Beendet());
        const QStringList gezeigt = GridInhalt(grid);
        ASSERT_EQ(static_cast<std::size_t>(grid.rowCount()), runde->SpieleBeendet().size());
        // The same rows as a full refill of the grid.
        runde->UpdateTabelleBeendeteSpiele();
        EXPECT_EQ(gezeigt, GridInhalt(grid)) << spiel->Spielnummer();
    }
    // In match order, alternating black and dark grey.
    ASSERT_EQ(grid.rowCount(), 8);
    for (int z = 0; z < grid.rowCount(); ++z) {
        EXPECT_EQ(grid.item(z, 0)->text(), QString::number(z + 1));
        EXPECT_EQ(grid.item(z, 3)->background().color(), z % 2 == 0 ? QColor(Qt::black) : QColor(32, 32, 32));
    }
}

// The list of finished matches shows its times and result whole, and its column heads, in
// German, English and French (the call and stop times were cut in their 80-pixel columns).
// A round's tab in a 1024-pixel window and in wider ones, with doubles names a little too long
// for the narrow columns: the matches on the tables and the grid of finished matches show each
// team as fully as its column holds it, shortened as the information screens shorten names (first
// names abbreviated, then surnames alone) rather than cut; only surnames too long even alone are
// cut.
TEST_F(SpielbetriebTest, RundenreiterKuerztNamenWieDieBildschirme)
{
    TFormTurnier& fenster = StarteSichtbar();
    fOD = hauptfenstertest::StarteSchweizerOD(fenster, 8, 3, MitSpielern);
    TSpiel* spiel = nullptr;
    TRundenAnsicht* ansicht = ReiterNachErstemErgebnis(spiel);
    ASSERT_NE(ansicht, nullptr);
    ASSERT_TRUE(spiel->Beendet());
    const TEinstellungen& e = Daten()->Einstellungen();
    QTableWidget& grid = *ansicht->GridBeendeteSpiele;
    // The margins the item view draws, the grid line and a pixel for unrounded glyph advances.
    const int rand = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 2;
    for (const int breite : {1024, 1280, 1600}) {
        fenster.resize(breite, 768);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const std::string wo = std::to_string(breite);
        // The matches on the tables in the round's tab (place 0).
        int labels = 0;
        for (const TSpiel* laufend : Daten()->Turnier()->SpieleAktuell()) {
            const TSpielPanel* panel = Panel(laufend->SpielPanelRunden());
            ASSERT_NE(panel, nullptr);
            for (const TTeamLabel* label : {panel->LblTeam1, panel->LblTeam2}) {
                ++labels;
                EXPECT_EQ(label->LblSpieler1->text().toStdString(), ErwarteterName(*label, 0).toStdString())
                    << wo << ": \"" << label->LblSpieler1->text().toStdString() << "\" in " << label->width();
            }
        }
        EXPECT_EQ(labels, 6) << wo;
        // The finished match in the grid.
        ASSERT_EQ(grid.rowCount(), 1) << wo;
        for (const auto& [spalte, team] : {std::pair(2, spiel->Team1()), std::pair(4, spiel->Team2())}) {
            const QString text = grid.item(0, spalte)->text();
            const std::string fall = wo + ": \"" + text.toStdString() + "\" in " + std::to_string(grid.columnWidth(spalte));
            QString erwartet;
            for (const auto& f : Formen(3)) {
                erwartet = QStringLiteral("  ") + team->GetTeamBezeichnung(f[0], f[1], f[2], e.AnzeigeTeams(3, 3), false, false);
                if (QFontMetrics(grid.font()).horizontalAdvance(erwartet) + rand <= grid.columnWidth(spalte))
                    break;
            }
            EXPECT_EQ(text.toStdString(), erwartet.toStdString()) << fall;
        }
        if (breite == 1024)
            SprachFotos(fenster, QStringLiteral("rundenreiter_1024"));
    }
}

// The overview tab in a 1024-pixel window and in wider ones, with doubles names a little too
// long for its narrow columns: the matches on the tables and the match waiting for one show each
// team as fully as its label holds it, shortened as the information screens shorten names, whole
// rather than cut; where the overview's own form fits, that form, as before.
TEST_F(SpielbetriebTest, UebersichtKuerztNamenWieDieBildschirme)
{
    TFormTurnier& fenster = StarteSichtbar();
    fOD = hauptfenstertest::StarteSchweizerOD(fenster, 8, 3, [](TDisziplin& aOD) {
        Spielerpaare(aOD, QStringLiteral("Kranich"));
    });
    // Three matches on the tables, one waiting.
    std::vector<const TSpiel*> laufend;
    for (const auto& spiel : fOD->AktRunde()->SpieleGesamt())
        laufend.push_back(spiel.get());
    ASSERT_EQ(laufend.size(), 4U);
    ZeigeReiterVon(Panel(laufend.front()->SpielPanelUebersicht()));
    auto* warteliste = fenster.findChild<TWarteListenAnsicht*>(QStringLiteral("ListeSpieleAusstehend"));
    ASSERT_NE(warteliste, nullptr);
    // A match on a table has a panel of its own; the waiting list paints its rows with one
    // panel bound to each row at the row's width in turn.
    const auto panelVon = [&](const TSpiel* aSpiel) -> const TSpielPanel* {
        if (const auto* zeile = dynamic_cast<const TWarteZeile*>(aSpiel->SpielPanelUebersicht()))
            return warteliste->ZeilenPanel(warteliste->Liste()->Zeilennummer(zeile));
        return Panel(aSpiel->SpielPanelUebersicht());
    };
    for (const int breite : {1024, 1280, 1600}) {
        fenster.resize(breite, 768);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const std::string wo = std::to_string(breite);
        std::set<int> ansichten;
        int gekuerzt = 0;
        for (const TSpiel* spiel : laufend) {
            const TSpielPanel* panel = panelVon(spiel);
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(panel->Ansicht() == 1 ? warteliste->isVisible() : panel->isVisible()) << wo;
            ansichten.insert(panel->Ansicht());
            for (const TTeamLabel* label : {panel->LblTeam1, panel->LblTeam2}) {
                const QString erwartet = ErwarteterName(*label, 1);
                const std::array<bool, 3> form = Formen(1).front();
                if (erwartet != label->Team()->Spieler1()->GetName(form[0], form[1], form[2], false, false))
                    ++gekuerzt;
                const std::string fall = wo + ", view " + std::to_string(panel->Ansicht()) + ": \""
                                       + label->LblSpieler1->text().toStdString() + "\" in "
                                       + std::to_string(label->width());
                EXPECT_EQ(label->LblSpieler1->text().toStdString(), erwartet.toStdString()) << fall;
                // These surnames fit alone: no name is cut.
                EXPECT_LE(label->GetTextWidth(), label->width()) << fall;
            }
        }
        EXPECT_EQ(ansichten, (std::set<int>{1, 4})) << wo;
        // In the narrow window the overview's own form does not fit; in the wider ones it does
        // and stays.
        if (breite == 1024) {
            EXPECT_GT(gekuerzt, 0);
            SprachFotos(fenster, QStringLiteral("uebersicht_1024"));
        } else {
            EXPECT_EQ(gekuerzt, 0) << wo;
        }
    }
}

TEST_F(SpielbetriebTest, BeendeteSpieleZeigenIhreZeitenGanz)
{
    // Three matches on two tables: two finish, the round goes on.
    TFormTurnier& fenster = Gestartet(6, 2);
    TVorrunde* runde = fOD->AktRunde();
    ASSERT_NE(runde, nullptr);
    auto* ansicht = dynamic_cast<TRundenAnsicht*>(runde->Ansicht());
    ASSERT_NE(ansicht, nullptr);
    for (TSpiel* spiel : std::vector<TSpiel*>(Daten()->Turnier()->SpieleAktuell())) {
        KlickeAufruf(spiel);
        QTest::mouseClick(Panel(spiel->SpielPanelUebersicht())->LblGewinnerTeam1, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(spiel->Beendet());
    }
    auto* seiten = fenster.findChild<QTabWidget*>(QStringLiteral("PageControlDisziplinen"));
    seiten->setCurrentWidget(fenster.findChild<QWidget*>(QStringLiteral("TabSheetOD")));
    // The round's own tabs in the discipline's frame.
    for (QWidget* w = ansicht->parentWidget(); w; w = w->parentWidget()) {
        if (auto* reiter = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < reiter->count(); ++i)
                if (reiter->widget(i) == ansicht || reiter->widget(i)->isAncestorOf(ansicht))
                    reiter->setCurrentIndex(i);
        }
    }
    QTableWidget& grid = *ansicht->GridBeendeteSpiele;
    for (const char* sprache : {"MenuItemDeutsch", "MenuItemEnglish", "MenuItemFrancais"}) {
        if (QAction* punkt = fenster.findChild<QAction*>(QString::fromLatin1(sprache)); punkt && !punkt->isChecked())
            punkt->trigger();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(grid.isVisible());
        ASSERT_EQ(grid.rowCount(), 2);
        // A cell's text and the margins the item view draws around it.
        const int rand = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
        for (int spalte = 5; spalte < grid.columnCount(); ++spalte) {
            for (int zeile = 0; zeile < grid.rowCount(); ++zeile) {
                const QString text = grid.item(zeile, spalte)->text();
                EXPECT_GE(grid.columnWidth(spalte), QFontMetrics(grid.font()).horizontalAdvance(text) + rand)
                    << sprache << ": \"" << text.toStdString() << "\"";
            }
            const QTableWidgetItem* kopf = grid.horizontalHeaderItem(spalte);
            if (kopf) {
                EXPECT_GE(grid.columnWidth(spalte), grid.horizontalHeader()->fontMetrics().horizontalAdvance(kopf->text()) + rand)
                    << sprache << ": \"" << kopf->text().toStdString() << "\"";
            }
        }
    }
    fenster.findChild<QAction*>(QStringLiteral("MenuItemDeutsch"))->trigger();
}

// The heads of a round's tab in the language of the menu: the tab's caption, the headline over
// the matches on the tables and the columns of the finished matches, both whole in a 1024-pixel
// window. Started in each language by the settings, then switched through the language menu to
// the other two and back.
struct TRundenkoepfe {
    const char* Menuepunkt;
    int Sprache; // as the settings file names it
    const char* Reiter;
    std::array<const char*, 5> Kopfzeile;
    std::array<const char*, 9> Spalten;
};

const TRundenkoepfe kRundenkoepfe[] = {
    {"MenuItemDeutsch", 1, "Runde 1", {"Spiel", "Tisch", "Team 1", "Team 2", "Zeiten"},
     {"Spielnr.", "Tischnr.", "Team 1", "vs", "Team 2", "Ergebnis", "Gestartet", "aufgerufen", "Beendet"}},
    {"MenuItemEnglish", 2, "Round 1", {"Match", "Table", "Team 1", "Team 2", "Times"},
     {"Match no.", "Table no.", "Team 1", "vs", "Team 2", "Result", "Started", "called", "Finished"}},
    {"MenuItemFrancais", 3, "Tour 1", {"Match", "Table", "Équipe 1", "Équipe 2", "Temps"},
     {"Match n°", "Table n°", "Équipe 1", "vs", "Équipe 2", "Résultat", "Commencé", "appelé", "Terminé"}},
};

class RundenkoepfeTest : public SpielbetriebTest, public ::testing::WithParamInterface<std::size_t>
{
protected:
    // What the tab shows, in the order of kRundenkoepfe's texts.
    static QStringList Koepfe(const TRundenAnsicht& aAnsicht, const QTabWidget& aReiter)
    {
        QStringList texte{aReiter.tabText(aReiter.indexOf(const_cast<TRundenAnsicht*>(&aAnsicht)))};
        for (const QLabel* label : {aAnsicht.LblSpielnummerHeadline, aAnsicht.LblTischnummerHeadline, aAnsicht.LblTeam1Headline,
                                    aAnsicht.LblTeam2Headline, aAnsicht.LblZeitenHeadline})
            texte << label->text();
        for (int s = 0; s < aAnsicht.GridBeendeteSpiele->columnCount(); ++s) {
            const QTableWidgetItem* kopf = aAnsicht.GridBeendeteSpiele->horizontalHeaderItem(s);
            texte << (kopf ? kopf->text() : QString());
        }
        return texte;
    }
    // The heads of the finished matches' grid that are cut, but for the teams' columns, which
    // give their width up to the others.
    static QStringList GekuerzteKoepfe(const QTableWidget& aGrid)
    {
        const int rand = 2 * (aGrid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &aGrid) + 1);
        // The header's style sheet draws them in the regular weight.
        QFont schrift = aGrid.horizontalHeader()->font();
        schrift.setBold(false);
        const QFontMetrics masse(schrift);
        QStringList gekuerzt;
        for (int s = 0; s < aGrid.columnCount(); ++s) {
            const QTableWidgetItem* kopf = aGrid.horizontalHeaderItem(s);
            if (s != 2 && s != 4 && kopf && aGrid.columnWidth(s) < masse.horizontalAdvance(kopf->text()) + rand)
                gekuerzt << kopf->text();
        }
        return gekuerzt;
    }
    // The heads over the matches on the tables that are cut ("Match" ran into "Table").
    static QStringList GekuerzteKopfzeile(const TRundenAnsicht& aAnsicht)
    {
        QStringList gekuerzt;
        for (const QLabel* label : {aAnsicht.LblSpielnummerHeadline, aAnsicht.LblTischnummerHeadline, aAnsicht.LblTeam1Headline,
                                    aAnsicht.LblTeam2Headline, aAnsicht.LblZeitenHeadline}) {
            if (label->contentsRect().width() < label->fontMetrics().horizontalAdvance(label->text()))
                gekuerzt << label->text() + QStringLiteral(" (%1 px)").arg(label->contentsRect().width());
        }
        return gekuerzt;
    }
    static QStringList Erwartet(const TRundenkoepfe& aSprache)
    {
        QStringList texte{QString::fromUtf8(aSprache.Reiter)};
        for (const char* text : aSprache.Kopfzeile)
            texte << QString::fromUtf8(text);
        for (const char* text : aSprache.Spalten)
            texte << QString::fromUtf8(text);
        return texte;
    }
};

TEST_P(RundenkoepfeTest, FolgenDerSpracheBeimStartUndBeimWechsel)
{
    const TRundenkoepfe& start = kRundenkoepfe[GetParam()];
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=" + QByteArray::number(start.Sprache) + "\r\n", false);
    TFormTurnier& fenster = Starte();
    fenster.show();
    fenster.resize(1024, 768);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QCoreApplication::processEvents();
    ASSERT_TRUE(fenster.findChild<QAction*>(QString::fromLatin1(start.Menuepunkt))->isChecked());
    fOD = hauptfenstertest::StarteSchweizerOD(fenster, 4, 2);
    auto* reiter = fenster.GetFrameDisziplin(0)->PageControlVorrunden();
    ASSERT_NE(reiter, nullptr);
    // One match finished: the grid of finished matches shows its heads.
    TSpiel* spiel = nullptr;
    TRundenAnsicht* ansicht = ReiterNachErstemErgebnis(spiel);
    ASSERT_NE(ansicht, nullptr);
    ASSERT_TRUE(spiel->Beendet());
    EXPECT_EQ(Koepfe(*ansicht, *reiter).join(QLatin1Char('|')).toStdString(), Erwartet(start).join(QLatin1Char('|')).toStdString())
        << "Start " << start.Menuepunkt;
    for (std::size_t i = 1; i <= std::size(kRundenkoepfe); ++i) {
        const TRundenkoepfe& sprache = kRundenkoepfe[(GetParam() + i) % std::size(kRundenkoepfe)];
        fenster.findChild<QAction*>(QString::fromLatin1(sprache.Menuepunkt))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Koepfe(*ansicht, *reiter).join(QLatin1Char('|')).toStdString(), Erwartet(sprache).join(QLatin1Char('|')).toStdString())
            << "gewechselt zu " << sprache.Menuepunkt;
        EXPECT_EQ(GekuerzteKoepfe(*ansicht->GridBeendeteSpiele).join(QLatin1Char('|')).toStdString(), "")
            << sprache.Menuepunkt;
        EXPECT_EQ(GekuerzteKopfzeile(*ansicht).join(QLatin1Char('|')).toStdString(), "") << sprache.Menuepunkt;
        if (GetParam() == 0 && !BildschirmfotoOrdner().isEmpty()) {
            QTest::qWait(100);
            Bildschirmfoto(fenster, QStringLiteral("rundenkoepfe_%1.png").arg(sprache.Sprache));
        }
    }
    fenster.findChild<QAction*>(QStringLiteral("MenuItemDeutsch"))->trigger();
}

INSTANTIATE_TEST_SUITE_P(Sprachen, RundenkoepfeTest, ::testing::Values(0U, 1U, 2U),
                         [](const ::testing::TestParamInfo<std::size_t>& aInfo) {
                             return std::string(kRundenkoepfe[aInfo.param].Menuepunkt + 8);
                         });

} // namespace
