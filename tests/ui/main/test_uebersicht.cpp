// The overview, the round tabs, the main timer and the re-call panels following disciplines
// played through the real match controller: panels where the panel places put them, tables'
// rows stacked, finished matches in the grid, the fade of a call and the re-call rule.

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>

#include "engines/tschweizervorrunde.h"
#include "engines/tturniercontroller.h"
#include "ui/display/twarteliste.h"
#include "ui/main/basis/farben.h"
#include "uebersichtfixture.h"

namespace {

const QColor Gelb(255, 255, 0);

TEST_F(UebersichtTest, SchweizerRundeLiegtWoDieAblageSieHinlegt)
{
    AngezeigteDisziplin(TDisziplin::SystemSchweizer, 12, 4);
    FDisziplin->SetMaxRunden(3);
    EXPECT_EQ(FController->PanelAblage(), FBereich);
    EXPECT_EQ(Turnier().SpielPanelPool(), &FBereich->Pool());
    EXPECT_EQ(FBereich->AnzahlTischanzeigen(), 4u);

    FDisziplin->ErstelleErsteRunde();
    // The control panel lays out the overview after a start.
    FBereich->UebersichtAnpassen();
    TVorrunde* runde = FDisziplin->AktRunde();
    ASSERT_NE(runde, nullptr);
    TRundenAnsicht* tab = Tab(runde);
    ASSERT_NE(tab, nullptr);
    QTabWidget* runden = FFrame->PageControlVorrunden();
    EXPECT_EQ(runden->currentWidget(), tab);
    EXPECT_EQ(runden->indexOf(tab), 0);
    EXPECT_EQ(runden->tabText(0), QStringLiteral("Runde 1"));
    EXPECT_EQ(tab->property("Tag").toInt(), 1);

    // Running matches on their tables' own panels; the tables' rows stacked from the top.
    ASSERT_EQ(runde->SpieleAktuell().size(), 4u);
    int top = 0;
    for (TSpiel* spiel : runde->SpieleAktuell()) {
        TTischAnzeige* anzeige = TTischAnzeige::Von(spiel->Tisch());
        ASSERT_NE(anzeige, nullptr);
        EXPECT_EQ(Panel(spiel->SpielPanelUebersicht()), anzeige->PnlSpielUebersicht());
        EXPECT_EQ(Panel(spiel->SpielPanelRunden()), anzeige->PnlSpielRunden());
        EXPECT_EQ(anzeige->PnlSpielRunden()->parentWidget(), tab->PnlSpiele);
        EXPECT_EQ(anzeige->PnlSpielUebersicht()->Spiel(), spiel);
        EXPECT_TRUE(anzeige->PnlTisch->isVisible());
        EXPECT_EQ(spiel->Tisch()->Position(), anzeige->PnlTisch->y());
    }
    for (const auto& tisch : FDaten->TischListe()) {
        EXPECT_EQ(tisch->Position(), top);
        top += 40;
    }
    EXPECT_EQ(FLaufend->height(), 161);

    // Waiting matches: pooled rows of the overview's list in the tournament's order.
    ASSERT_EQ(Turnier().SpieleOffen().size(), 2u);
    TWarteListenAnsicht* liste = FBereich->ListeSpieleAusstehend;
    ASSERT_EQ(liste->model()->rowCount(), 2);
    int warte = 0;
    for (TSpiel* spiel : Turnier().SpieleOffen()) {
        auto* zeile = dynamic_cast<TWarteZeile*>(spiel->SpielPanelUebersicht());
        ASSERT_NE(zeile, nullptr);
        EXPECT_EQ(liste->Liste()->Zeilennummer(zeile), warte / TWarteListenAnsicht::Zeilenhoehe);
        EXPECT_EQ(zeile->Spiel(), spiel);
        warte += TWarteListenAnsicht::Zeilenhoehe;
    }
    EXPECT_EQ(liste->parentWidget(), FBereich->PnlSpieleAusstehend);
    EXPECT_EQ(liste->geometry(), QRect(0, 0, FBereich->PnlSpieleAusstehend->width(), warte));
    EXPECT_TRUE(liste->isVisible());
    EXPECT_EQ(FBereich->Range(), 161 + warte);

    // The round tab: running matches one under the other, then the list of the waiting ones.
    int y = 0;
    for (TSpiel* spiel : runde->SpieleAktuell()) {
        TSpielPanel* panel = Panel(spiel->SpielPanelRunden());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), tab->PnlSpiele);
        EXPECT_EQ(panel->y(), y);
        y += panel->height();
    }
    int n = 0;
    for (TSpiel* spiel : runde->SpieleOffen()) {
        auto* zeile = dynamic_cast<TWarteZeile*>(spiel->SpielPanelRunden());
        ASSERT_NE(zeile, nullptr);
        EXPECT_EQ(tab->ListeSpiele->Liste()->Zeilennummer(zeile), n++);
    }
    EXPECT_EQ(tab->ListeSpiele->geometry(), QRect(0, y, tab->PnlSpiele->width(), n * TWarteListenAnsicht::Zeilenhoehe));
    y += n * TWarteListenAnsicht::Zeilenhoehe;
    EXPECT_EQ(tab->Range(), y + 1);
    EXPECT_FALSE(tab->GridBeendeteSpiele->isVisibleTo(tab));

    // Finished matches go into the grid, sorted by number whatever the order of finishing.
    std::vector<TSpiel*> reihenfolge(runde->SpieleAktuell().rbegin(), runde->SpieleAktuell().rend());
    for (TSpiel* spiel : reihenfolge)
        Beende(spiel);
    EXPECT_TRUE(tab->GridBeendeteSpiele->isVisibleTo(tab));
    ASSERT_EQ(tab->GridBeendeteSpiele->rowCount(), 4);
    for (int zeile = 1; zeile < 4; ++zeile) {
        EXPECT_LT(tab->GridBeendeteSpiele->item(zeile - 1, 0)->text().toInt(),
                  tab->GridBeendeteSpiele->item(zeile, 0)->text().toInt());
    }
    // The two waiting matches took tables; their pooled panels went back.
    EXPECT_EQ(runde->SpieleAktuell().size(), 2u);
    EXPECT_TRUE(Turnier().SpieleOffen().empty());
    for (TSpiel* spiel : runde->SpieleAktuell())
        EXPECT_EQ(Panel(spiel->SpielPanelRunden()), TTischAnzeige::Von(spiel->Tisch())->PnlSpielRunden());
    int sichtbar = 0;
    for (QObject* kind : tab->PnlSpiele->children()) {
        if (auto* panel = qobject_cast<TSpielPanel*>(kind); panel && panel->isVisibleTo(tab))
            ++sichtbar;
    }
    EXPECT_EQ(sichtbar, 2);
    EXPECT_EQ(Turnier().SpieleOffen().size(), 0u);

    // The grid's colours: the winner's name in lime, the rows black and dark grey.
    const TSpiel* erstes = runde->SpieleBeendet().front();
    const int spalte = erstes->Gewinner() == 1 ? 2 : 4;
    const int zeile = [&] {
        for (int z = 0; z < tab->GridBeendeteSpiele->rowCount(); ++z) {
            if (tab->GridBeendeteSpiele->item(z, 0)->text().toInt() == erstes->Spielnummer())
                return z;
        }
        return -1;
    }();
    ASSERT_GE(zeile, 0);
    EXPECT_EQ(tab->GridBeendeteSpiele->item(zeile, spalte)->foreground().color(), QColor(0, 255, 0));
    EXPECT_EQ(tab->GridBeendeteSpiele->item(zeile, 6 - spalte)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(tab->GridBeendeteSpiele->item(0, 1)->background().color(), QColor(Qt::black));
    EXPECT_EQ(tab->GridBeendeteSpiele->item(1, 1)->background().color(), QColor(32, 32, 32));
    EXPECT_TRUE(tab->GridBeendeteSpiele->item(zeile, 8)->text().endsWith(QStringLiteral(" Uhr")));

    // The popup over a team of a small Swiss field: the result change, no team commands.
    const QRect zelle = tab->GridBeendeteSpiele->visualItemRect(tab->GridBeendeteSpiele->item(0, 2));
    ASSERT_TRUE(tab->PopupMenuBeendeteSpielePopup(zelle.center()));
    EXPECT_TRUE(tab->MenuItemErgebnisAendern->isVisible());
    EXPECT_TRUE(tab->MenuItemErgebnisAendern->isEnabled());
    EXPECT_FALSE(tab->MenuItemSpielNeuStarten->isVisible());
    EXPECT_FALSE(tab->MenuItemTeamSperren->isVisible());
    EXPECT_NE(tab->AktTeam(), nullptr);
    // On a client the popup offers nothing.
    FDaten->Einstellungen().SetMultiuserServer(false);
    EXPECT_FALSE(tab->PopupMenuBeendeteSpielePopup(zelle.center()));
    for (QAction* eintrag : tab->PopupMenuBeendeteSpiele->actions())
        EXPECT_FALSE(eintrag->isVisible());
    FDaten->Einstellungen().SetMultiuserServer(true);

    // The round ends: its tab shows only the grid; round 2 gets its own tab.
    for (std::vector<TSpiel*> rest = runde->SpieleAktuell(); !rest.empty(); rest = runde->SpieleAktuell())
        Beende(rest.front());
    EXPECT_EQ(tab->GridBeendeteSpiele->rowCount(), 6);
    EXPECT_FALSE(tab->PnlHeadline->isVisibleTo(tab));
    EXPECT_TRUE(tab->GridBeendeteSpiele->isVisibleTo(tab));
    ASSERT_EQ(FDisziplin->AktRunde()->Rundennummer(), 2) << Fragen().join(QLatin1Char('|')).toStdString();
    TRundenAnsicht* zweite = Tab(FDisziplin->AktRunde());
    ASSERT_NE(zweite, nullptr);
    EXPECT_NE(zweite, tab);
    EXPECT_EQ(runden->indexOf(zweite), 1);
    EXPECT_EQ(runden->tabText(1), QStringLiteral("Runde 2"));
}

TEST_F(UebersichtTest, GruppenspielVerblasstAuchImRundenTab)
{
    AngezeigteDisziplin(TDisziplin::SystemGruppen, 4, 2);
    FDisziplin->ErstelleGruppenspiele();
    ASSERT_FALSE(LaufendeSpiele().empty());
    TSpiel* spiel = LaufendeSpiele().front();
    ASSERT_EQ(spiel->SpielTyp(), TSpiel::TypGruppe);
    FController->SpielAufrufen(spiel, false);
    TSpielPanel* runden = Panel(spiel->SpielPanelRunden());
    TSpielPanel* uebersicht = Panel(spiel->SpielPanelUebersicht());
    ASSERT_NE(runden, nullptr);
    ASSERT_NE(uebersicht, nullptr);
    const QDateTime aufruf = spiel->Aufrufzeit();

    struct {
        int Sekunden;
        QColor Farbe;
        QColor Schrift;
    } const schritte[] = {
        {0, Gelb, Qt::black},
        {100, QColor(155, 155, 0), Qt::black},
        {130, QColor(125, 125, 0), Qt::white},
        {255, QColor(0, 0, 0), Qt::white},
    };
    for (const auto& s : schritte) {
        EXPECT_FALSE(FBereich->TimerTick(aufruf.addSecs(s.Sekunden)));
        for (TSpielPanel* panel : {runden, uebersicht}) {
            EXPECT_EQ(panel->CustomColor(), s.Farbe) << s.Sekunden << " Ansicht " << panel->Ansicht();
            EXPECT_EQ(panel->CustomFontColor(), s.Schrift) << s.Sekunden;
        }
    }
    // From 256 seconds on the panels are plain again.
    FBereich->TimerTick(aufruf.addSecs(256));
    for (TSpielPanel* panel : {runden, uebersicht}) {
        EXPECT_FALSE(panel->CustomColor().isValid());
        EXPECT_FALSE(panel->CustomFontColor().isValid());
    }
    // A match called anew fades again from its new call; the Hulk mode fades from green.
    FDaten->Einstellungen().SetHulkModus(true);
    FBereich->TimerTick(aufruf.addSecs(80));
    EXPECT_EQ(uebersicht->CustomColor(), QColor(0, 125, 0));
    EXPECT_EQ(uebersicht->CustomFontColor(), QColor(Qt::white));
    FBereich->TimerTick(aufruf.addSecs(205));
    EXPECT_EQ(runden->CustomColor(), QColor(0, 0, 0));
}

TEST_F(UebersichtTest, WiederaufrufPanelFolgtDemSpiel)
{
    AngezeigteDisziplin(TDisziplin::SystemSchweizer, 4, 2);
    FDisziplin->ErstelleErsteRunde();
    TSpiel* spiel = LaufendeSpiele().front();
    FController->SpielAufrufen(spiel, false);
    FController->VorrundenSpielWiederaufruf(spiel, 1, 1);
    auto* panel = dynamic_cast<TWiederaufrufPanel*>(spiel->WiederaufrufPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), FWiederaufrufe);
    EXPECT_EQ(FBereich->WiederaufrufHoehe(), 76);
    // The match's panels show the re-call on the re-called side.
    for (TSpielPanel* p : {Panel(spiel->SpielPanelRunden()), Panel(spiel->SpielPanelUebersicht())}) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->LblAktWiederaufrufeTeam1->isVisibleTo(p));
        EXPECT_TRUE(p->LblAktWiederaufrufeTeam1->text().startsWith(QStringLiteral("1. Wiederaufruf -> ")));
    }
    const QDateTime erster = spiel->WiederaufrufZeitpunkt(1);
    QDateTime jetzt = erster.addSecs(179);
    panel->SetUhr([&jetzt] { return jetzt; });
    EXPECT_FALSE(FBereich->TimerTick(jetzt));
    jetzt = erster.addSecs(180);
    EXPECT_TRUE(FBereich->TimerTick(jetzt));
    EXPECT_TRUE(panel->BtnWiederaufruf->isEnabled());

    // The view rebuilt after a load brings back a panel for a running re-call.
    const QPointer<TWiederaufrufPanel> alt(panel);
    spiel->SetWiederaufrufPanel(nullptr);
    alt->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FDisziplin->AktRunde()->GetRundenTabSheet(true);
    auto* neu = dynamic_cast<TWiederaufrufPanel*>(spiel->WiederaufrufPanel());
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->Tag(), 2);

    // Ending the re-call closes the panel and frees its place.
    neu->WiederaufrufBeenden();
    EXPECT_TRUE(spiel->WiederaufrufBeendet());
    EXPECT_EQ(spiel->WiederaufrufPanel(), nullptr);
    EXPECT_EQ(FBereich->WiederaufrufHoehe(), 0);
    EXPECT_TRUE(Panel(spiel->SpielPanelUebersicht())->LblAktWiederaufrufeTeam1->text().startsWith(
        QStringLiteral("Wiederaufruf beendet -> ")));
}

TEST_F(UebersichtTest, TischeUndRundenGehenVorIhrenAnzeigen)
{
    AngezeigteDisziplin(TDisziplin::SystemSchweizer, 4, 3);
    TTisch* dritter = FDaten->TischListe().back().get();
    QPointer<TTischAnzeige> anzeige(TTischAnzeige::Von(dritter));
    ASSERT_FALSE(anzeige.isNull());
    FDaten->RemoveTisch(dritter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(anzeige.isNull());
    EXPECT_EQ(FBereich->AnzahlTischanzeigen(), 2u);
    FBereich->UebersichtAnpassen();

    // A round freed before its tab takes the tab with it.
    QTabWidget* runden = FFrame->PageControlVorrunden();
    const int vorher = runden->count();
    auto runde = std::make_unique<TSchweizerVorrunde>();
    runde->Init(1, true, FDisziplin);
    ASSERT_NE(runde->GetRundenTabSheet(false), nullptr);
    EXPECT_EQ(runden->count(), vorher + 1);
    QPointer<QWidget> tab(dynamic_cast<QWidget*>(runde->Ansicht()));
    runde.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tab.isNull());
    EXPECT_EQ(runden->count(), vorher);

    // Without a tournament the timer and the resize do nothing; the refresh only stacks tables.
    FDisziplin->SetFrame(nullptr);
    FDisziplin = nullptr;
    TurnierVerwerfen(*FDaten);
    EXPECT_FALSE(FBereich->TimerTick(QDateTime::currentDateTime()));
    FBereich->TabSheetUebersichtResize();
    FBereich->AnsichtAktualisieren();
    EXPECT_EQ(FLaufend->height(), 1);
    FDaten->SetTurnier(std::make_unique<TTurnier>());
}

TEST_F(UebersichtTest, OhneOffeneSpieleIstDerBereichSoHochWieDieTische)
{
    AngezeigteDisziplin(TDisziplin::SystemSchweizer, 4, 2);
    FDisziplin->ErstelleErsteRunde();
    ASSERT_TRUE(Turnier().SpieleOffen().empty());
    FBereich->AnsichtAktualisieren();
    EXPECT_EQ(FBereich->Range(), FLaufend->height());
    EXPECT_EQ(FLaufend->height(), 81);
    // The data hub's flag holds the restacking back (a client rebuilding its state).
    FDaten->SetFlagUpdateSpieleUebersicht(false);
    FBereich->UpdateSpieleUebersicht();
    EXPECT_EQ(FBereich->Range(), 81);
}

} // namespace
