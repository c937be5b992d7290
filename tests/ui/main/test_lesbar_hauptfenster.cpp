// What directors and players read, on the real main window and its information screen in the
// three languages: a running match on the screen keeps its table, both team names and its time
// at every font size; the main window keeps inside the screen through the dialogs and menus;
// captions stand whole; texts joined by the program keep their blanks.

#include "hauptfenstertest.h"
#include "schweizerstart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "support/bildschirmfoto.h"
#include "support/turnierablauf.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/infostapel.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tteamlabel.h"
#include "ui/display/ttischanzeige.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui_tformuebersicht.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// The cases below run as children on one monitor (TEST(Lesbar, AufEinemMonitor)).
const char* const kLesbarKind = "QUIB_TEST_LESBAR";

struct TSprache {
    const char* Menuepunkt;
    const char* Kurz;
};
constexpr TSprache kSprachen[] = {{"MenuItemDeutsch", "de"}, {"MenuItemEnglish", "en"}, {"MenuItemFrancais", "fr"}};

void WaehleSprache(TFormTurnier& aFenster, const TSprache& aSprache)
{
    auto* punkt = aFenster.findChild<QAction*>(QString::fromLatin1(aSprache.Menuepunkt));
    ASSERT_NE(punkt, nullptr);
    if (!punkt->isChecked())
        punkt->trigger();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Long double-barrelled names for every player of aDisziplin's teams, two players a team.
void LangeNamen(TDisziplin& aDisziplin)
{
    qint64 id = 7000;
    for (TTeam* team : aDisziplin.Teams()) {
        for (int k = 0; k < 2; ++k) {
            auto spieler = std::make_unique<TSpieler>();
            spieler->SetID(++id);
            spieler->SetSpielernummer(QStringLiteral("07-%1").arg(id));
            spieler->SetNachname(QStringLiteral("Schwarzenberger-Hohenlohe-%1").arg(id));
            spieler->SetVorname(QStringLiteral("Maximiliane"));
            TSpieler* s = Daten()->AddSpieler(std::move(spieler));
            k == 0 ? team->SetSpieler1(s) : team->SetSpieler2(s);
            s->AddTeam(team, &aDisziplin, false);
        }
    }
}

// Ordinary surnames for every player of aDisziplin's teams, two players a team, but one of 54
// letters (a double-barrelled name) for the first player; the players' ids from aErsteID on.
void EinLangerNameAb(TDisziplin& aDisziplin, qint64 aErsteID)
{
    static const char* const Gewoehnlich[] = {"Berger", "Lindner", "Hofmann", "Krause", "Neumann", "Richter",
                                              "Wagner", "Becker", "Schulze", "Fischer", "Keller", "Brandt",
                                              "Sommer", "Winter", "Vogel", "Hartmann", "Seidel", "Lorenz"};
    const QString lang = QStringLiteral("Schwarzenberger-Hohenlohe-Wittelsbach-Oberhausen-Rhein");
    qint64 id = aErsteID;
    std::size_t i = 0;
    for (TTeam* team : aDisziplin.Teams()) {
        for (int k = 0; k < 2; ++k, ++i) {
            auto spieler = std::make_unique<TSpieler>();
            spieler->SetID(++id);
            spieler->SetSpielernummer(QStringLiteral("08-%1").arg(id));
            spieler->SetNachname(i == 0 ? lang : QString::fromLatin1(Gewoehnlich[i % std::size(Gewoehnlich)]));
            spieler->SetVorname(QStringLiteral("Anna"));
            TSpieler* s = Daten()->AddSpieler(std::move(spieler));
            k == 0 ? team->SetSpieler1(s) : team->SetSpieler2(s);
            s->AddTeam(team, &aDisziplin, false);
        }
    }
}

void EinLangerName(TDisziplin& aDisziplin)
{
    EinLangerNameAb(aDisziplin, 8000);
}

// Slot of the second discipline whose registrations or final placings a case shows.
constexpr int kSlotHD = 2;

// Beside aOD (one long name among ordinary ones) the men's doubles, not started, with twelve
// teams of which one has a long name: the screen shows its registrations.
void MitMeldungen(TDisziplin& aOD)
{
    EinLangerName(aOD);
    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(kSlotHD);
    neu->SetBezeichnung(QStringLiteral("HD"));
    neu->SetBezeichnungLang(QStringLiteral("Herren Doppel"));
    neu->SetMaxRunden(3);
    TDisziplin* hd = neu.get();
    Daten()->Turnier()->SetDisziplin(kSlotHD, std::move(neu));
    for (int i = 0; i < 12; ++i) {
        TTeam* team = hd->AddTeam(std::make_unique<TTeam>(-1, kSlotHD));
        team->SetTeamnr(i + 1);
        team->SetAngemeldet(true);
    }
    EinLangerNameAb(*hd, 9000);
}

// The men's doubles of MitMeldungen past their preliminaries: the screen shows their final
// placings, the teams still in as places 1 to 4, 5 to 8 and so on.
void InDenPlatzierungen(TFormTurnier& aFenster)
{
    TDisziplin* hd = Daten()->Turnier()->Disziplin(kSlotHD);
    ASSERT_NE(hd, nullptr);
    hd->EndPlatzierungen().clear();
    int platz = 0;
    for (TTeam* team : hd->Teams()) {
        team->SetPlatzierung(++platz);
        team->SetEndPlatzierungMin((platz - 1) / 4 * 4 + 1);
        team->SetEndPlatzierungMax((platz - 1) / 4 * 4 + 4);
        hd->EndPlatzierungen().push_back(team);
    }
    hd->SetGestartet(true);
    hd->SetVorrundeBeendet(true);
    aFenster.EdtSchriftgroesseTabellenChange();
    QApplication::processEvents();
}

class LesbarTest : public HauptfensterTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kLesbarKind))
            GTEST_SKIP() << "runs as a child on one monitor";
        HauptfensterTest::SetUp();
    }
    static TSpielPanel* Panel(ISpielPanelPort* aPort) { return dynamic_cast<TSpielPanel*>(aPort); }
    // aLabel shows its whole text.
    static void Ganz(const QWidget* aLabel, const QString& aText, const std::string& aWo)
    {
        ASSERT_NE(aLabel, nullptr) << aWo;
        EXPECT_TRUE(aLabel->isVisible()) << aWo << ": " << aText.toStdString();
        EXPECT_GE(aLabel->width(), aLabel->fontMetrics().horizontalAdvance(aText))
            << aWo << ": \"" << aText.toStdString() << "\" in " << aLabel->width() << " px";
    }
};

// ---- The information screen at every font size --------------------------------------------

// The players' names of a case: every one long, or one long among ordinary ones (which the
// standings show whole at the common sizes).
struct TNamenfall {
    const char* Name;
    void (*Ausstatten)(TDisziplin&);
    bool Gewoehnlich;
    // The kind of table with the long name: the running discipline's standings, or the
    // registrations or final placings of a second discipline beside them.
    infostapel::TArt Art = infostapel::TArt::Tabelle;
};

class LesbarSchriftTest : public LesbarTest, public ::testing::WithParamInterface<TNamenfall>
{
};

// A called match on the screen shows its table number, discipline and round, both teams (at
// least a few letters of each, shortened with an ellipsis) and its minutes whole, at a font
// players read from a distance (10 points at least, or the match font set when smaller); the
// standings beside it keep every head whole and every name at least in its shortest readable
// form, ordinary names whole at the common sizes (10 points in a 1024-pixel window, 16 on a
// 1600-pixel monitor), at small, large and mixed match and table fonts, in German, English and
// French: both sides stay readable. The column heads over the rows stand over their columns, and
// the registrations and final placings fit as the standings do (no cell's text past its column).
TEST_P(LesbarSchriftTest, LaufendesSpielZeigtTischTeamsUndZeitBeiJederSchrift)
{
    TFormTurnier& fenster = StarteSichtbar();
    TDisziplin* od = hauptfenstertest::StarteSchweizerOD(fenster, 12, 4, GetParam().Ausstatten);
    ASSERT_NE(od, nullptr);
    if (GetParam().Art == infostapel::TArt::Platzierungen)
        InDenPlatzierungen(fenster);
    ASSERT_FALSE(fenster.Bildschirme().empty());
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();
    ASSERT_TRUE(bildschirm->isVisible());
    std::vector<TSpiel*> laufend = Daten()->Turnier()->SpieleAktuell();
    ASSERT_EQ(laufend.size(), 4U);
    for (TSpiel* spiel : laufend) {
        QCheckBox* box = Panel(spiel->SpielPanelUebersicht())->CheckBoxAufgerufen;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        ASSERT_TRUE(spiel->Aufgerufen());
    }
    // The last match ends: its table shows free and its row's match panel hides until the
    // next match there is called (a hidden row keeps the width of its last layout, and the
    // heads took the team width of whichever row fitted last).
    QTest::mouseClick(Panel(laufend.back()->SpielPanelUebersicht())->LblGewinnerTeam1, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(laufend.back()->Beendet());
    laufend.pop_back();
    ASSERT_EQ(Daten()->Turnier()->SpieleAktuell().size(), 4U);
    auto* spiele = fenster.findChild<QSpinBox*>(QStringLiteral("EdtSchriftgroesseSpiele"));
    auto* tabellen = fenster.findChild<QSpinBox*>(QStringLiteral("EdtSchriftgroesseTabellen"));
    ASSERT_TRUE(spiele && tabellen);
    Ui::FormUebersicht& ui = *bildschirm->Steuerelemente();
    const int monitorbreite = QGuiApplication::screens().size() > 1 ? bildschirm->width() : 1024;
    // Match font and table font; the last with small tables beside large rows, and large
    // tables beside small rows.
    const std::pair<int, int> groessen[] = {{spiele->minimum(), spiele->minimum()}, {10, 10}, {16, 16},
                                            {spiele->maximum(), spiele->maximum()}, {32, 16}, {32, 10}, {10, 32}};
    // First the screen as shown at the start (German, 10/10 untouched), then each language at
    // each size.
    struct TSchritt {
        const TSprache* Sprache;
        int Spiele;
        int Tabellen;
    };
    std::vector<TSchritt> schritte{{&kSprachen[0], spiele->value(), tabellen->value()}};
    for (const TSprache& sprache : kSprachen) {
        for (const auto& [groesse, tabellengroesse] : groessen)
            schritte.push_back({&sprache, groesse, tabellengroesse});
    }
    // The table font up to which ordinary names stand whole in this window.
    const int ganzBis = bildschirm->width() >= 1600 ? 16 : bildschirm->width() >= 1024 ? 10 : 0;
    for (const TSchritt& schritt : schritte) {
        const TSprache& sprache = *schritt.Sprache;
        const int groesse = schritt.Spiele;
        const int tabellengroesse = schritt.Tabellen;
        WaehleSprache(fenster, sprache);
        spiele->setValue(groesse);
        tabellen->setValue(tabellengroesse);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const std::string fall = std::string(GetParam().Name) + ", " + sprache.Kurz + ", size "
                                 + std::to_string(groesse) + "/" + std::to_string(tabellengroesse) + ", "
                                 + std::to_string(monitorbreite) + " px";
        Bildschirmfoto(*bildschirm, QStringLiteral("lesbar_bildschirm_%1_%2_%3_%4_%5.png")
                                        .arg(QLatin1String(GetParam().Name))
                                        .arg(QLatin1String(sprache.Kurz))
                                        .arg(groesse)
                                        .arg(tabellengroesse)
                                        .arg(monitorbreite));
        // The standings stand beside the rows; every table shown keeps every head whole and
        // every name at least in its shortest readable form (each player's first letters):
        // the rows gave way first. No cell's text, as its cell draws it at the grid's font,
        // reaches past its column, and no table past the window.
        auto* stand = dynamic_cast<TMonitorTabellenPanel*>(bildschirm->Tabellenpanel(0, infostapel::TArt::Tabelle, 1));
        ASSERT_NE(stand, nullptr) << fall;
        ASSERT_TRUE(stand->isVisible()) << fall;
        EXPECT_GT(ui.PnlRechts->width(), 0) << fall;
        const int fensterRechts = ui.PnlTabellenSichtbar->mapTo(bildschirm, QPoint(ui.PnlTabellenSichtbar->width(), 0)).x();
        EXPECT_LE(fensterRechts, bildschirm->width()) << fall;
        int geprueft = 0;
        for (int slot : {0, kSlotHD}) {
            for (infostapel::TArt art : {infostapel::TArt::Meldungen, infostapel::TArt::Tabelle, infostapel::TArt::Platzierungen}) {
                auto* panel = dynamic_cast<TMonitorTabellenPanel*>(bildschirm->Tabellenpanel(slot, art, 1));
                if (!panel || !panel->isVisible())
                    continue;
                ++geprueft;
                const std::string tabelle = fall + ", slot " + std::to_string(slot) + " kind " + std::to_string(static_cast<int>(art));
                const QTableView* grid = panel->Grid();
                const TMonitorTabellenModell& m = *panel->Modell();
                const QFontMetrics mass(grid->font());
                int spalten = 0;
                for (int spalte = 0; spalte < m.columnCount(); ++spalte) {
                    spalten += grid->columnWidth(spalte);
                    const QString kopf = m.Zelle(0, spalte).Text;
                    EXPECT_GE(grid->columnWidth(spalte), mass.horizontalAdvance(kopf)) << tabelle << ", head " << kopf.toStdString();
                }
                EXPECT_LE(spalten, grid->width()) << tabelle;
                EXPECT_LE(grid->mapTo(bildschirm, QPoint(grid->width(), 0)).x(), fensterRechts) << tabelle;
                for (int zeile = 1; zeile < m.rowCount(); ++zeile) {
                    for (int spalte = 0; spalte < m.columnCount(); ++spalte) {
                        const TMonitorZelle& zelle = m.Zelle(zeile, spalte);
                        const std::string wo = tabelle + ", row " + std::to_string(zeile) + " column " + std::to_string(spalte);
                        const TMonitorTabellenDelegate::TForm form =
                            TMonitorTabellenDelegate::Gezeigt(zelle, grid->font(), grid->columnWidth(spalte));
                        EXPECT_LE(mass.horizontalAdvance(form.Text), form.Breite) << wo << ": " << form.Text.toStdString();
                        const TTeam* team = zelle.Links ? m.Team(zeile, art == infostapel::TArt::Meldungen ? spalte : 0) : nullptr;
                        if (!team)
                            continue;
                        EXPECT_GE(form.Breite, mass.horizontalAdvance(zelle.Vorsatz + KurzerTeamname(*team) + zelle.Nachsatz))
                            << wo;
                        // An ordinary name stands whole at the common sizes.
                        const bool gewoehnlich =
                            GetParam().Gewoehnlich && team->Spieler1() && team->Spieler1()->Nachname().size() < 20;
                        if (gewoehnlich && tabellengroesse <= ganzBis) {
                            EXPECT_TRUE(form.Ganz) << wo << ": " << zelle.Text.toStdString() << " as " << form.Text.toStdString();
                        }
                    }
                }
            }
        }
        EXPECT_EQ(geprueft, GetParam().Art == infostapel::TArt::Tabelle ? 1 : 2) << fall;
        // The main area and the right side share the window; neither leaves it.
        const int links = ui.PnlLinks->mapTo(bildschirm, QPoint(0, 0)).x();
        EXPECT_LE(links + ui.PnlLinks->width(), ui.PnlRechts->mapTo(bildschirm, QPoint(0, 0)).x()) << fall;
        // The column heads over the rows read whole ("Rundeam … am" was "Runde", "Team 1"
        // and "Team 2" squeezed into columns too narrow for them).
        for (const QLabel* kopf : {ui.LblTischnummerHeadline, ui.LblDisziplinHeadline, ui.LblRundeHeadline,
                                   ui.LblTeam1Headline, ui.LblTeam2Headline, ui.LblZeitenHeadline})
            Ganz(kopf, kopf->text(), fall + ", head " + kopf->objectName().toStdString());
        // Each head's centre stands over its column of the rows.
        const auto ueber = [&](const QLabel* aKopf, const QWidget* aSpalte, const std::string& aWo) {
            ASSERT_TRUE(aKopf && aSpalte) << aWo;
            const int mitte = aKopf->mapTo(bildschirm, QPoint(aKopf->width() / 2, 0)).x();
            const int von = aSpalte->mapTo(bildschirm, QPoint(0, 0)).x();
            EXPECT_GE(mitte, von) << aWo << ", head " << aKopf->objectName().toStdString();
            EXPECT_LE(mitte, von + aSpalte->width()) << aWo << ", head " << aKopf->objectName().toStdString()
                                                     << " (column " << von << " + " << aSpalte->width() << ")";
        };
        for (const TSpiel* spiel : laufend) {
            TSpielPanel* panel = Panel(spiel->SpielPanelInfo(0));
            ASSERT_NE(panel, nullptr) << fall;
            const std::string wo = fall + ", table " + std::to_string(spiel->TischNummer());
            ASSERT_TRUE(panel->isVisible()) << wo;
            // The row stands inside the main area.
            const int rechts = panel->mapTo(bildschirm, QPoint(panel->width(), 0)).x();
            EXPECT_LE(rechts, links + ui.PnlLinks->width()) << wo;
            const TTisch* tisch = nullptr;
            for (const std::unique_ptr<TTisch>& t : Daten()->TischListe())
                if (t->Tischnummer() == spiel->TischNummer())
                    tisch = t.get();
            ASSERT_NE(tisch, nullptr) << wo;
            const TAusrichtungsPanel* nummer = TTischAnzeige::Von(tisch)->InfoZeile(0).PnlTischNrInfo;
            Ganz(nummer, nummer->Text(), wo + ", table number");
            ueber(ui.LblTischnummerHeadline, nummer, wo);
            ueber(ui.LblDisziplinHeadline, panel->LblDisziplin, wo);
            ueber(ui.LblRundeHeadline, panel->LblRunde, wo);
            ueber(ui.LblTeam1Headline, panel->LblTeam1, wo);
            ueber(ui.LblTeam2Headline, panel->LblTeam2, wo);
            ueber(ui.LblZeitenHeadline, panel->LblDauer, wo);
            Ganz(panel->LblDisziplin, panel->LblDisziplin->text(), wo + ", discipline");
            Ganz(panel->LblRunde, panel->LblRunde->text(), wo + ", round");
            Ganz(panel->LblVs, panel->LblVs->text(), wo + ", vs");
            Ganz(panel->LblDauer, panel->LblDauer->text(), wo + ", minutes");
            EXPECT_FALSE(panel->LblDauer->text().isEmpty()) << wo;
            // Players read their table from the rows: never below the readable font.
            EXPECT_GE(panel->font().pointSize(), std::min(groesse, 10)) << wo;
            for (const TTeamLabel* team : {panel->LblTeam1, panel->LblTeam2}) {
                EXPECT_GE(team->font().pointSize(), std::min(groesse, 10)) << wo;
                // A few letters of each name at least, the rest cut with an ellipsis (at the
                // largest size a 1024-pixel window holds little more than the rest of the row).
                const QString anfang = groesse <= 16 ? QStringLiteral("Schw…") : QStringLiteral("Sc…");
                for (const QLabel* name : {team->LblSpieler1, team->LblSpieler2}) {
                    const int mindestens = std::min(team->fontMetrics().horizontalAdvance(anfang),
                                                    team->fontMetrics().horizontalAdvance(name->text()));
                    EXPECT_TRUE(name->isVisible()) << wo;
                    EXPECT_GE(name->width(), mindestens) << wo << ", " << team->objectName().toStdString();
                }
                // A team the row judged to fit (anything but surnames alone, the last resort)
                // is drawn whole.
                const bool team1 = team == panel->LblTeam1;
                const bool nachnamen = team1 ? spiel->AnzeigeAngepasstTeam1Info() && !spiel->AnzeigeVornameTeam1Info()
                                             : spiel->AnzeigeAngepasstTeam2Info() && !spiel->AnzeigeVornameTeam2Info();
                if (Daten()->Einstellungen().AnzeigeTeams(2, 0) && !nachnamen) {
                    for (const QLabel* name : {team->LblSpieler1, team->LblSlash, team->LblSpieler2})
                        Ganz(name, name->text(), wo + ", " + team->objectName().toStdString() + " judged to fit");
                }
                // A cut first name ends at the slash as the second name starts behind it.
                if (team->LblSpieler1->width() < team->fontMetrics().horizontalAdvance(team->LblSpieler1->text())) {
                    const QImage bild = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    const QColor grund = bild.pixelColor(0, 1);
                    const auto tinte = [&](const QLabel* aName, bool aLetzte) {
                        const QRect r(aName->mapTo(panel, QPoint(0, 0)), aName->size());
                        int gefunden = -1;
                        for (int x = r.left(); x <= r.right() && x < bild.width(); ++x)
                            for (int y = r.top(); y <= r.bottom() && y < bild.height(); ++y) {
                                const QColor c = bild.pixelColor(x, y);
                                if (std::abs(c.red() - grund.red()) + std::abs(c.green() - grund.green())
                                        + std::abs(c.blue() - grund.blue()) > 96) {
                                    if (gefunden < 0 || aLetzte)
                                        gefunden = x;
                                    break;
                                }
                            }
                        return gefunden;
                    };
                    const int vor = tinte(team->LblSlash, false) - tinte(team->LblSpieler1, true);
                    const int nach = tinte(team->LblSpieler2, false) - tinte(team->LblSlash, true);
                    EXPECT_LE(vor, nach + 2) << wo << ", " << team->objectName().toStdString() << ": " << vor
                                             << " px before the slash, " << nach << " after";
                }
            }
        }
    }
    spiele->setValue(10);
    tabellen->setValue(10);
    WaehleSprache(fenster, kSprachen[0]);
}

INSTANTIATE_TEST_SUITE_P(Namen, LesbarSchriftTest,
                         ::testing::Values(TNamenfall{"lang", LangeNamen, false}, TNamenfall{"gewoehnlich", EinLangerName, true},
                                           TNamenfall{"meldungen", MitMeldungen, true, infostapel::TArt::Meldungen},
                                           TNamenfall{"platzierungen", MitMeldungen, true, infostapel::TArt::Platzierungen}),
                         [](const ::testing::TestParamInfo<TNamenfall>& aInfo) { return std::string(aInfo.param.Name); });

// The headline over a screen's registration list reads whole (at a smaller font where the list
// is narrow) or is cut at its end with "…", never at both ends as a centred text wider than its
// label is ("gistered Teams Open Sing" was "Registered Teams Open Single" at table font 32 in a
// 1024-pixel window), in every language and at every table font.
TEST_F(LesbarTest, MeldelisteUeberschriftStehtGanzOderEndetMitAuslassung)
{
    TFormTurnier& fenster = StarteSichtbar();
    TDisziplin* oe = hauptfenstertest::OffenesEinzel();
    const QStringList namen{QStringLiteral("Adler"), QStringLiteral("Becker"), QStringLiteral("Claasen"),
                            QStringLiteral("Dreyer"), QStringLiteral("Engel"), QStringLiteral("Franke")};
    for (int i = 0; i < namen.size(); ++i) {
        auto s = std::make_unique<TSpieler>();
        s->SetID(900 + i);
        s->SetSpielernummer(QStringLiteral("09-%1").arg(900 + i));
        s->SetNachname(namen[i]);
        s->SetVorname(QStringLiteral("Max"));
        TSpieler* spieler = Daten()->AddSpieler(std::move(s));
        auto team = std::make_unique<TTeam>(-1, 1);
        team->SetSpieler1(spieler);
        team->SetEinzel(true);
        team->SetTeamnr(i + 1);
        team->SetAngemeldet(true);
        spieler->AddTeam(team.get(), oe, false);
        oe->AddTeam(std::move(team));
    }
    fenster.TurnierInstallieren(Daten()->Turnier());
    fenster.TurnierAnzeigen();
    if (!fenster.InfofensterSichtbar())
        fenster.BtnInfofensterClick();
    ASSERT_FALSE(fenster.Bildschirme().empty());
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();
    auto* tabellen = fenster.findChild<QSpinBox*>(QStringLiteral("EdtSchriftgroesseTabellen"));
    ASSERT_NE(tabellen, nullptr);
    for (const TSprache& sprache : kSprachen) {
        WaehleSprache(fenster, sprache);
        for (int groesse : {10, 16, tabellen->maximum()}) {
            tabellen->setValue(groesse);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            const std::string fall = std::string(sprache.Kurz) + ", size " + std::to_string(groesse) + ", "
                                     + std::to_string(bildschirm->width()) + " px";
            auto* liste = dynamic_cast<TMonitorTabellenPanel*>(bildschirm->Tabellenpanel(1, infostapel::TArt::Meldungen, 1));
            ASSERT_NE(liste, nullptr) << fall;
            ASSERT_TRUE(liste->isVisible()) << fall;
            TMonitorHeadline* kopf = liste->Headline();
            const QString ganz = kopf->text();
            ASSERT_TRUE(ganz.contains(oe->BezeichnungLang())) << fall;
            const TMonitorHeadline::TForm& form = kopf->Gezeigt();
            const std::string gezeigt = fall + ": \"" + form.Text.toStdString() + "\" of \"" + ganz.toStdString() + "\"";
            EXPECT_TRUE(form.Text == ganz || (form.Text.endsWith(QChar(0x2026)) && ganz.startsWith(form.Text.chopped(1))))
                << gezeigt;
            EXPECT_LE(QFontMetrics(form.Schrift).horizontalAdvance(form.Text), kopf->contentsRect().width()) << gezeigt;
            EXPECT_GE(form.Schrift.pointSize(), std::min(kopf->font().pointSize(), 10)) << gezeigt;
            // As drawn: no letter touches either edge of the headline.
            const QImage bild = kopf->grab().toImage();
            Bildschirmfoto(*bildschirm, QStringLiteral("lesbar_meldeliste_%1_%2_%3.png")
                                            .arg(QLatin1String(sprache.Kurz))
                                            .arg(groesse)
                                            .arg(bildschirm->width()));
            for (int x : {0, bild.width() - 1}) {
                bool leer = true;
                for (int y = 0; y < bild.height(); ++y)
                    leer = leer && qGray(bild.pixel(x, y)) < 64;
                EXPECT_TRUE(leer) << gezeigt << ", column " << x;
            }
        }
    }
    tabellen->setValue(10);
    WaehleSprache(fenster, kSprachen[0]);
}

// ---- A Monster-DYP's rows on the information screen -----------------------------------------

// Twelve players with ordinary names of a French evening, each a one-player team of the
// Monster-DYP.
void MonsterDYPSpieler(TDisziplin& aDYP)
{
    static const char* const Nachnamen[] = {"Chevalier", "Lambert", "Dumont", "Fontaine", "Rousseau", "Lefebvre",
                                            "Moreau", "Girard", "Bonnet", "Mercier", "Faure", "Garnier"};
    static const char* const Vornamen[] = {"Jean-Baptiste", "Marie-Claire", "Amélie", "François", "Hélène", "Théo"};
    for (int i = 0; i < 12; ++i) {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(9000 + i);
        spieler->SetSpielernummer(QStringLiteral("qb%1").arg(100000 + i));
        spieler->SetNachname(QString::fromUtf8(Nachnamen[i]));
        spieler->SetVorname(QString::fromUtf8(Vornamen[i % 6]));
        spieler->SetGeschlecht(i % 2 == 0);
        TSpieler* s = Daten()->AddSpieler(std::move(spieler));
        auto team = std::make_unique<TTeam>(-1, TDisziplin::SlotDY);
        team->SetTeamnr(i + 1);
        team->SetEinzel(true);
        team->SetAngemeldet(true);
        team->SetSpieler1(s);
        TTeam* zeiger = aDYP.AddTeam(std::move(team));
        s->AddTeam(zeiger, &aDYP, false);
        aDYP.Platzierungen().push_back(zeiger);
    }
}

class LesbarMonsterDYPTest : public LesbarTest, public ::testing::WithParamInterface<TSprache>
{
};

// The information screen opened from the left bar before a Monster-DYP starts, the first round
// played, the second drawn and called: every match row on the screen stands whole, both teams
// beside "vs" (which was 7 px wide for its text, team 2's names drawn over it), in each
// language; and the standings beside them keep ordinary names whole at the screen's font.
TEST_P(LesbarMonsterDYPTest, ZeilenGanzWennDerBildschirmVorDemStartOffenWar)
{
    const TSprache& sprache = GetParam();
    TFormTurnier& fenster = StarteSichtbar();
    WaehleSprache(fenster, sprache);
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(TDisziplin::SlotDY);
    neu->SetBezeichnung(QStringLiteral("DY"));
    neu->SetBezeichnungLang(QStringLiteral("DYP"));
    neu->SetEinzel(true);
    neu->SetMaxRunden(5);
    TDisziplin* dyp = neu.get();
    Daten()->Turnier()->SetDisziplin(TDisziplin::SlotDY, std::move(neu));
    MonsterDYPSpieler(*dyp);
    NeueTische(*Daten(), 3, {TDisziplin::SlotDY});
    GTurnierController()->SetTurnier(Daten()->Turnier());
    fenster.TurnierInstallieren(Daten()->Turnier());
    fenster.TurnierAnzeigen();
    // Opened before the start.
    if (!fenster.InfofensterSichtbar())
        fenster.BtnInfofensterClick();
    QApplication::processEvents();
    fenster.SetStartDialogAnzeige([](QDialog& aDialog) {
        if (auto* weiter = aDialog.findChild<QPushButton*>(QStringLiteral("BtnWeiter")))
            weiter->click();
        else if (auto* starten = aDialog.findChild<QPushButton*>(QStringLiteral("BtnStarten")))
            starten->click();
    });
    TDisziplinRollOut* panel = fenster.RollOutVon(TDisziplin::SlotDY);
    ASSERT_NE(panel, nullptr);
    panel->Element<QCheckBox>("CBxMonsterDYP")->click();
    // The same draw in every run.
    SetzeZufallsSeed(4711);
    QTest::mouseClick(panel->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(dyp->Gestartet());
    ASSERT_TRUE(dyp->MonsterDYP());
    // The first round played, the second drawn and called.
    TTurnierController* controller = GTurnierController();
    for (int runde = 1; runde <= 2; ++runde) {
        if (runde == 2) {
            auto* neueRunde = panel->Element<QPushButton>("BtnNeueRunde");
            ASSERT_TRUE(neueRunde->isEnabled());
            QTest::mouseClick(neueRunde, Qt::LeftButton);
            QApplication::processEvents();
        }
        const std::vector<TSpiel*> laufend = Daten()->Turnier()->SpieleAktuell();
        ASSERT_EQ(laufend.size(), 3U) << runde;
        for (TSpiel* spiel : laufend) {
            controller->SpielAufrufen(spiel, false);
            if (runde == 1) {
                spiel->SetGewinner(1);
                spiel->SetSaetze(TSaetze{{1, {7, 5}}});
                ASSERT_TRUE(SpielBeenden(*controller, spiel));
            }
        }
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    ASSERT_FALSE(fenster.Bildschirme().empty());
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();
    ASSERT_TRUE(bildschirm->isVisible());
    const std::string fall = std::string(sprache.Kurz) + ", " + std::to_string(bildschirm->width()) + " px";
    Bildschirmfoto(*bildschirm, QStringLiteral("lesbar_mdyp_%1_%2.png").arg(QLatin1String(sprache.Kurz)).arg(bildschirm->width()));

    int zeilen = 0;
    for (const TSpiel* spiel : Daten()->Turnier()->SpieleAktuell()) {
        TSpielPanel* zeile = Panel(spiel->SpielPanelInfo(0));
        ASSERT_NE(zeile, nullptr) << fall;
        if (!zeile->isVisible())
            continue;
        ++zeilen;
        const std::string wo = fall + ", table " + std::to_string(spiel->TischNummer());
        Ganz(zeile->LblVs, zeile->LblVs->text(), wo + ", vs");
        // Team 1 left of "vs", team 2 right of it, none over it.
        const QRect vs = zeile->LblVs->geometry();
        EXPECT_LE(zeile->LblTeam1->geometry().right(), vs.left()) << wo;
        EXPECT_GE(zeile->LblTeam2->geometry().left(), vs.right()) << wo;
        // Both teams whole: these ordinary names fit a 1024-pixel window at the screen's font
        // (a wide head of the standings beside the rows cut them to "Rouss… / Cheva…").
        for (const TTeamLabel* team : {zeile->LblTeam1, zeile->LblTeam2}) {
            EXPECT_TRUE(zeile->PnlTeams->rect().contains(team->geometry())) << wo;
            for (const QLabel* name : {team->LblSpieler1, team->LblSlash, team->LblSpieler2})
                Ganz(name, name->text(), wo + ", " + team->objectName().toStdString());
        }
    }
    EXPECT_EQ(zeilen, 3) << fall;

    // Ordinary names stand whole in the standings (or, while they are hidden, in the list of
    // who plays) at the screen's font.
    TMonitorTabellenPanel* stand = nullptr;
    for (infostapel::TArt art : {infostapel::TArt::Tabelle, infostapel::TArt::Meldungen}) {
        auto* tabelle = dynamic_cast<TMonitorTabellenPanel*>(bildschirm->Tabellenpanel(TDisziplin::SlotDY, art, 1));
        if (!stand && tabelle && tabelle->isVisible())
            stand = tabelle;
    }
    ASSERT_NE(stand, nullptr) << fall;
    const QTableView* grid = stand->Grid();
    const TMonitorTabellenModell& m = *stand->Modell();
    for (int z = 1; z < m.rowCount(); ++z) {
        const TMonitorZelle& zelle = m.Zelle(z, 1);
        const TMonitorTabellenDelegate::TForm form = TMonitorTabellenDelegate::Gezeigt(zelle, grid->font(), grid->columnWidth(1));
        EXPECT_TRUE(form.Ganz) << fall << ", row " << z << ": " << zelle.Text.toStdString() << " as " << form.Text.toStdString();
    }
    WaehleSprache(fenster, kSprachen[0]);
}

INSTANTIATE_TEST_SUITE_P(Sprachen, LesbarMonsterDYPTest, ::testing::ValuesIn(kSprachen),
                         [](const ::testing::TestParamInfo<TSprache>& aInfo) { return std::string(aInfo.param.Kurz); });

// ---- The main window keeps inside the screen ------------------------------------------------

// The main window placed by the program on its monitor keeps its frame inside the monitor's work
// area during play: through each settings dialog of Turnier > Disziplinen (the first time after
// the start, and again), while it is open and after it closed, and through the language
// switches.
TEST_F(LesbarTest, HauptfensterBleibtImBildschirm)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    fenster.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // Placed over the work area, but not held there by a window manager (as on a display
    // without one, where the maximized state holds nothing).
    fenster.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    const QMargins rahmen(fenster.geometry().left() - fenster.frameGeometry().left(),
                          fenster.geometry().top() - fenster.frameGeometry().top(),
                          fenster.frameGeometry().right() - fenster.geometry().right(),
                          fenster.frameGeometry().bottom() - fenster.geometry().bottom());
    fenster.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().marginsRemoved(rahmen));
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    const auto innen = [&](const std::string& aWo) {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const QRect r = fenster.frameGeometry();
        EXPECT_TRUE(flaeche.contains(r)) << aWo << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    };
    innen("shown");
    hauptfenstertest::StarteSchweizerOD(fenster, 12, 4, [](TDisziplin& aOD) { LangeNamen(aOD); });
    innen("started");
    // From here on the dialogs show as the director sees them.
    fenster.SetStartDialogAnzeige({});
    auto* disziplinen = fenster.findChild<QMenu*>(QStringLiteral("MenuItemDisziplinen"));
    ASSERT_NE(disziplinen, nullptr);
    // Each dialog is looked at and closed as soon as it is the modal window.
    std::string offen;
    QTimer wache;
    wache.setInterval(5);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        innen(offen + ", open");
        dialog->reject();
    });
    wache.start();
    for (const TSprache& sprache : kSprachen) {
        WaehleSprache(fenster, sprache);
        innen(std::string(sprache.Kurz) + ", language");
        Bildschirmfoto(fenster, QStringLiteral("lesbar_hauptfenster_%1_%2.png").arg(QLatin1String(sprache.Kurz)).arg(flaeche.width()));
        for (int mal = 0; mal < 2; ++mal) {
            int gezeigt = 0;
            for (QAction* punkt : disziplinen->actions()) {
                if (!punkt->isVisible() || !punkt->isEnabled() || punkt->isSeparator())
                    continue;
                ++gezeigt;
                offen = std::string(sprache.Kurz) + ", " + punkt->text().toStdString();
                punkt->trigger();
                innen(offen + ", closed");
            }
            EXPECT_GT(gezeigt, 0);
        }
    }
    wache.stop();
    WaehleSprache(fenster, kSprachen[0]);
}

// The screen on a second monitor of 1600 pixels, borderless over it.
TEST(Lesbar, AufZweiMonitoren)
{
    const hauptfenstertest::TKindErgebnis kind = hauptfenstertest::AufMonitorenAusfuehren(
        QStringLiteral("*LesbarSchriftTest.*:LesbarTest.Meldeliste*"), {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1600, 900)}, kLesbarKind,
        QStringLiteral("1"));
    const std::string ausgabe = kind.Ausgabe.toStdString();
    EXPECT_EQ(kind.ExitCode, 0) << ausgabe;
    EXPECT_TRUE(kind.Ausgabe.contains("[  PASSED  ]")) << ausgabe;
    EXPECT_FALSE(kind.Ausgabe.contains("[  FAILED  ]")) << ausgabe;
}

// Each case on one monitor: a venue PC's and a small one.
TEST(Lesbar, AufEinemMonitor)
{
    const struct {
        const char* Faelle;
        QRect Monitor;
    } laeufe[] = {{"LesbarTest.*:*LesbarSchriftTest.*", QRect(0, 0, 1600, 1000)}, {"LesbarTest.Hauptfenster*", QRect(0, 0, 1024, 768)},
                 {"*LesbarMonsterDYPTest.*", QRect(0, 0, 1024, 768)}};
    for (const auto& lauf : laeufe) {
        const hauptfenstertest::TKindErgebnis kind = hauptfenstertest::AufMonitorenAusfuehren(
            QString::fromLatin1(lauf.Faelle), {lauf.Monitor}, kLesbarKind, QStringLiteral("1"));
        const std::string ausgabe = kind.Ausgabe.toStdString();
        EXPECT_EQ(kind.ExitCode, 0) << lauf.Monitor.width() << ": " << ausgabe;
        EXPECT_TRUE(kind.Ausgabe.contains("[  PASSED  ]")) << ausgabe;
        EXPECT_FALSE(kind.Ausgabe.contains("[  FAILED  ]")) << ausgabe;
    }
}

} // namespace
