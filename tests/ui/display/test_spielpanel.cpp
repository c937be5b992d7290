// The match panel in its six views and its team labels, as real widgets offscreen: geometry,
// binding, status layouts, mirrored boxes, colours by pixel probes, minutes, language change,
// tooltips, re-call labels and the panel pools.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <set>

#include "anzeigefixture.h"
#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/teinstellungen.h"
#include "model/tspielmodus.h"
#include "model/tturnier.h"
#include "support/turnierablauf.h"
#include "ui/display/infozeilen.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelpool.h"
#include "ui/display/tteamlabel.h"
#include "ui/display/ttextlabel.h"
#include "ui/display/twarteliste.h"
#include "utility/tdatamoduletranslation.h"
#include "support/bildschirmfoto.h"

namespace regeln = spielpanelregeln;

namespace {

class SpielPanelTest : public AnzeigeTest
{
protected:
    TSpielPanel* Panel(int aAnsicht, TSpiel* aSpiel)
    {
        auto* panel = new TSpielPanel(FHost.get(), aAnsicht);
        panel->SetUhr([this] { return FJetzt; });
        panel->SetSpiel(aSpiel);
        QApplication::processEvents();
        return panel;
    }
    static int Textbreite(const QLabel* aLabel) { return aLabel->fontMetrics().horizontalAdvance(aLabel->text()); }
};

TEST_F(SpielPanelTest, GeometrieJederAnsicht)
{
    FDaten->SetInfoSpielHeight(30);
    struct Fall {
        int Ansicht;
        int Zustand;
        int Hoehe;
        int Nummern;
        int Teams; // width of the team row
    };
    const Fall faelle[] = {
        {0, 0, 24, 80, 744 - 80 - 205},  {1, 0, 24, 100, 744 - 100 - 205}, {2, 0, 30, 95, 744 - 95 - 106},
        {3, 2, 40, 80, 744 - 80 - 205},  {4, 2, 40, 100, 744 - 100 - 205}, {5, 2, 30, 95, 744 - 95 - 106},
    };
    for (const Fall& f : faelle) {
        TSpielPanel* panel = Panel(f.Ansicht, Spiel(f.Zustand));
        SCOPED_TRACE(f.Ansicht);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->size(), QSize(744, f.Hoehe));
        // The overview's discipline and round columns are at least as designed, wider where
        // their texts need it; the teams take the rest.
        const int breiter = f.Ansicht == 1 || f.Ansicht == 4 ? panel->PnlNummern->width() - f.Nummern : 0;
        EXPECT_GE(breiter, 0);
        EXPECT_EQ(panel->PnlNummern->width(), f.Nummern + breiter);
        EXPECT_EQ(panel->PnlTeams->width(), f.Teams - breiter);
        const int vs = f.Ansicht % 3 == 0 ? 32 : Textbreite(panel->LblVs) + 12;
        const int team = static_cast<int>(std::floor((f.Teams - breiter - vs) / 2.0));
        EXPECT_EQ(panel->LblTeam1->width(), team);
        EXPECT_EQ(panel->LblTeam2->geometry().right(), f.Teams - breiter - 1);
        if (f.Ansicht != 2 && f.Ansicht != 5) {
            EXPECT_EQ(panel->PnlEingaben->geometry(), QRect(544, 0, 200, f.Hoehe));
        }
        if (f.Ansicht == 3 || f.Ansicht == 4) {
            // Result row under the team row, draw link centred in it.
            EXPECT_EQ(panel->PnlErgebnisButtons->geometry(), QRect(0, 22, f.Teams - breiter, 18));
            EXPECT_EQ(panel->LblUnentschieden->x(), regeln::Zentriert(f.Teams - breiter, 120));
            EXPECT_EQ(panel->LblGewinnerTeam1->geometry(), QRect(0, 1, 75, 16));
            EXPECT_EQ(panel->LblGewinnerTeam2->geometry().right(), f.Teams - breiter - 1);
        }
    }
    // Views 0 and 1 have the lock box, 3 and 4 the call box; only the table views have times.
    EXPECT_NE(Panel(0, Spiel(0))->CheckBoxSperren, nullptr);
    EXPECT_EQ(Panel(0, Spiel(0))->CheckBoxAufgerufen, nullptr);
    EXPECT_EQ(Panel(1, Spiel(0))->LblZeit, nullptr);
    EXPECT_NE(Panel(3, Spiel(1))->CheckBoxAufgerufen, nullptr);
}

TEST_F(SpielPanelTest, UebersichtKleinerMachtDieTischzeileNiedriger)
{
    FDaten->Einstellungen().SetUebersichtKleiner(3);
    TSpielPanel* panel = Panel(4, Spiel(2));
    EXPECT_EQ(panel->height(), 34);
    EXPECT_EQ(panel->PnlTeams->height(), 19);
    EXPECT_EQ(panel->PnlErgebnisButtons->geometry(), QRect(0, 19, panel->PnlTeams->width(), 15));
    EXPECT_EQ(panel->LblGewinnerTeam1->height(), 13);
    EXPECT_EQ(panel->LblZeit->height(), 17);

    // Back to full height through the height update, as the name-display options do it.
    FDaten->Einstellungen().SetUebersichtKleiner(0);
    panel->UpdateSpielPanelHoehe();
    EXPECT_EQ(panel->height(), 40);
    EXPECT_EQ(panel->PnlErgebnisButtons->geometry().height(), 18);
    EXPECT_EQ(panel->LblDauer->geometry(), QRect(0, 20, 100, 20));
}

TEST_F(SpielPanelTest, BindenZeigtDenStatusUndLoesenLeertDasPanel)
{
    TSpiel* spiel = Spiel(0);
    spiel->SetGesperrt(true);
    TSpielPanel* runden = Panel(0, spiel);
    EXPECT_EQ(runden->SpielStatus(), regeln::StatusOffen);
    EXPECT_EQ(runden->LblSpielnummer->text(), QStringLiteral("7"));
    EXPECT_TRUE(runden->CheckBoxSperren->isChecked());
    EXPECT_EQ(runden->LblTeam1->LblSpieler1->text(), QStringLiteral("A. Alpha"));
    EXPECT_EQ(runden->LblTeam1->LblSpieler2->text(), QStringLiteral("A. Ammer"));

    TSpielPanel* uebersicht = Panel(1, spiel);
    EXPECT_EQ(uebersicht->LblDisziplin->text(), QStringLiteral("OD Vorr."));
    EXPECT_EQ(uebersicht->LblRunde->text(), QStringLiteral("2"));

    TSpiel* laufend = Spiel(1);
    TSpielPanel* tisch = Panel(3, laufend);
    EXPECT_EQ(tisch->SpielStatus(), regeln::StatusGestartet);
    EXPECT_EQ(tisch->LblTischnummer->text(), QStringLiteral("4"));
    EXPECT_FALSE(tisch->PnlErgebnisButtons->isVisible());

    TSpiel* aufgerufen = Spiel(2, 60);
    TSpielPanel* tischUebersicht = Panel(4, aufgerufen);
    EXPECT_EQ(tischUebersicht->SpielStatus(), regeln::StatusAufgerufen);
    EXPECT_EQ(aufgerufen->Bezeichnung(), QStringLiteral("OD Vorr. 2"));
    EXPECT_EQ(tischUebersicht->LblZeit->text(), QStringLiteral("13:59 Uhr"));
    EXPECT_TRUE(tischUebersicht->PnlErgebnisButtons->isVisible());
    EXPECT_TRUE(tischUebersicht->CheckBoxAufgerufen->isChecked());

    // A finished match (not bound in ordinary use) shows its stop time and its result.
    TSpiel* beendet = Spiel(2, 600);
    beendet->SetBeendet(true);
    beendet->SetStopzeit(FJetzt);
    beendet->SetGewinner(1);
    beendet->SetSaetze({{1, TSatzErgebnis(5, 3)}});
    TSpielPanel* fertig = Panel(3, beendet);
    EXPECT_EQ(fertig->SpielStatus(), regeln::StatusBeendet);
    EXPECT_EQ(fertig->height(), 24);
    EXPECT_FALSE(fertig->PnlCheckBoxen->isVisible());
    EXPECT_EQ(fertig->LblZeit->text(), QStringLiteral("14:00 Uhr"));
    EXPECT_EQ(fertig->LblVs->text(), QStringLiteral("5:3"));
    EXPECT_EQ(fertig->LblTeam1->LblSpieler1->palette().color(QPalette::WindowText), regeln::Gruen);
    EXPECT_EQ(fertig->LblTeam2->LblSpieler1->palette().color(QPalette::WindowText), regeln::Weiss);
    EXPECT_TRUE(Panel(4, beendet)->isHidden());

    for (TSpielPanel* panel : {runden, fertig}) {
        panel->SetSpiel(nullptr);
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(panel->LblTeam1->Team(), nullptr);
        EXPECT_TRUE(panel->LblTeam1->LblSpieler1->text().isEmpty());
        EXPECT_FALSE(panel->LblTeam2->LblSlash->isVisible());
        EXPECT_EQ(panel->LblVs->text(), QStringLiteral("vs"));
    }
    // Bound again, the table panel has its running layout back.
    fertig->SetSpiel(aufgerufen);
    EXPECT_EQ(fertig->height(), 40);
    EXPECT_TRUE(fertig->PnlCheckBoxen->isVisible());
}

TEST_F(SpielPanelTest, InfoPanelDesTischesNurWennAufgerufen)
{
    TSpiel* spiel = Spiel(1);
    TSpielPanel* panel = Panel(5, spiel);
    EXPECT_TRUE(panel->isHidden());
    QSignalSpy ansicht(panel, &TSpielPanel::AnsichtAktualisieren);
    struct Schritt {
        bool Aufgerufen;
        bool Sichtbar;
    };
    for (const Schritt s : {Schritt{true, true}, Schritt{false, false}, Schritt{true, true}}) {
        spiel->SpielAufrufen(s.Aufgerufen);
        panel->SpielAufrufen();
        EXPECT_EQ(panel->isVisible(), s.Sichtbar) << s.Aufgerufen;
    }
    EXPECT_EQ(ansicht.count(), 3); // the overview follows every change
    // A repaint of an uncalled match never shows it again.
    spiel->SpielAufrufen(false);
    panel->SpielAufrufen();
    panel->Repaint();
    panel->UpdateZeiten(true);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(SpielPanelTest, SpiegelnDerKaestchenLoestNichtsAus)
{
    TSpiel* spiel = Spiel(1);
    TSpielPanel* tisch = Panel(3, spiel);
    QSignalSpy aufrufe(tisch, &TSpielPanel::AufgerufenGeklickt);
    spiel->SpielAufrufen(true);
    tisch->SpielAufrufen();
    EXPECT_TRUE(tisch->CheckBoxAufgerufen->isChecked());
    spiel->SpielAufrufen(false);
    tisch->SpielAufrufen();
    tisch->SetSpiel(spiel);
    EXPECT_FALSE(tisch->CheckBoxAufgerufen->isChecked());
    EXPECT_EQ(aufrufe.count(), 0);

    TSpiel* wartend = Spiel(0);
    TSpielPanel* runden = Panel(0, wartend);
    QSignalSpy sperren(runden, &TSpielPanel::SperrenGeklickt);
    wartend->SpielSperren(true);
    runden->SpielSperren();
    EXPECT_TRUE(runden->CheckBoxSperren->isChecked());
    wartend->SpielSperren(false);
    runden->SetSpiel(wartend);
    EXPECT_FALSE(runden->CheckBoxSperren->isChecked());
    EXPECT_EQ(sperren.count(), 0);

    // A click of the user reports, on the box and on its caption.
    QTest::mouseClick(tisch->CheckBoxAufgerufen, Qt::LeftButton);
    QTest::mouseClick(tisch->LblAufgerufen, Qt::LeftButton);
    QTest::mouseClick(runden->LblSperren, Qt::LeftButton);
    EXPECT_EQ(aufrufe.count(), 2);
    EXPECT_EQ(sperren.count(), 1);

    // The links of the result row report their team.
    spiel->SpielAufrufen(true);
    tisch->SpielAufrufen();
    QSignalSpy gewinner(tisch, &TSpielPanel::GewinnerGeklickt);
    QSignalSpy unentschieden(tisch, &TSpielPanel::UnentschiedenGeklickt);
    QTest::mouseClick(tisch->LblGewinnerTeam2, Qt::LeftButton);
    QTest::mouseClick(tisch->LblUnentschieden, Qt::LeftButton);
    ASSERT_EQ(gewinner.count(), 1);
    EXPECT_EQ(gewinner.at(0).at(0).toInt(), 2);
    EXPECT_EQ(unentschieden.count(), 1);
}

TEST_F(SpielPanelTest, FarbenImVerlaufEinesAufrufs)
{
    FDaten->SetWarnZeit1(0, 0, 5, true);
    FDaten->SetWarnZeit2(0, 0, 10, true);
    TSpiel* spiel = Spiel(1);
    TSpielPanel* panel = Panel(4, spiel);
    const QPoint ecke(2, 38);
    EXPECT_EQ(panel->LblDisziplin->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(Pixel(panel, ecke), regeln::Schwarz);

    spiel->SpielAufrufen(true);
    spiel->SetAufrufzeit(FJetzt);
    panel->SpielAufrufen();
    EXPECT_EQ(Pixel(panel, ecke), QColor(255, 255, 0));
    EXPECT_EQ(panel->LblDauer->text(), QStringLiteral("0 Min."));

    struct Schritt {
        int Sekunden;
        bool TimerLoeschtCustom;
        QColor Hintergrund;
    };
    const Schritt schritte[] = {
        {100, false, QColor(255, 255, 0)},       // the timer's fade keeps custom colours
        {280, true, regeln::Schwarz},
        {301, true, regeln::SehrDunkelrot},
        {601, true, regeln::Dunkelrot},
    };
    for (const Schritt& s : schritte) {
        FJetzt = spiel->Aufrufzeit().addSecs(s.Sekunden);
        if (s.TimerLoeschtCustom) {
            panel->SetCustomColor(QColor());
            panel->SetCustomFontColor(QColor());
        }
        panel->UpdateZeiten(true);
        EXPECT_EQ(Pixel(panel, ecke), s.Hintergrund) << s.Sekunden;
    }
    EXPECT_EQ(panel->LblDauer->text(), QStringLiteral("10 Min."));

    // Withdrawing the call clears the custom colours at once; the text turns yellow (Hulk: green).
    FDaten->Einstellungen().SetHulkModus(true);
    spiel->SpielAufrufen(false);
    panel->SpielAufrufen();
    EXPECT_FALSE(panel->CustomColor().isValid());
    EXPECT_EQ(panel->LblTeam1->LblSpieler1->palette().color(QPalette::WindowText), QColor(0, 205, 0));

    // A blocked match's text is red whatever else holds.
    TSpiel* gesperrt = Spiel(0);
    gesperrt->SetGesperrt(true);
    TSpielPanel* runden = Panel(1, gesperrt);
    EXPECT_EQ(runden->LblDisziplin->palette().color(QPalette::WindowText), regeln::Rot);
    EXPECT_EQ(runden->LblTeam1->LblSpieler1->palette().color(QPalette::WindowText), regeln::Rot);
}

// Counts the paint events of the widgets it watches.
class TMalzaehlerSpielpanel : public QObject
{
public:
    int Anzahl = 0;
    std::set<QString> Namen;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint) {
            ++Anzahl;
            Namen.insert(aObjekt->objectName());
        }
        return QObject::eventFilter(aObjekt, aEvent);
    }
};

TEST_F(SpielPanelTest, ZeitenAuffrischenMaltNurWasSichAendert)
{
    // The overview refreshes the times of every called match after each result: a panel whose
    // colours and minutes stay paints nothing, a new minute repaints the minutes.
    TSpiel* spiel = Spiel(1);
    TSpielPanel* panel = Panel(4, spiel);
    FHost->show();
    spiel->SpielAufrufen(true);
    spiel->SetAufrufzeit(FJetzt.addSecs(-100));
    panel->SpielAufrufen();
    panel->SetCustomColor(QColor(255, 255, 0));
    panel->SetCustomFontColor(QColor(0, 0, 0));
    panel->UpdateZeiten(true);
    QApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    TMalzaehlerSpielpanel zaehler;
    panel->installEventFilter(&zaehler);
    for (QWidget* kind : panel->findChildren<QWidget*>())
        kind->installEventFilter(&zaehler);

    for (int i = 0; i < 3; ++i) {
        panel->SetCustomColor(QColor(255, 255, 0));
        panel->SetCustomFontColor(QColor(0, 0, 0));
        panel->UpdateZeiten(true);
    }
    QApplication::processEvents();
    EXPECT_EQ(zaehler.Anzahl, 0);

    const QString vorher = panel->LblDauer->text();
    FJetzt = FJetzt.addSecs(60);
    panel->UpdateZeiten(true);
    QApplication::processEvents();
    EXPECT_NE(panel->LblDauer->text(), vorher);
    EXPECT_EQ(zaehler.Namen.count(panel->LblDauer->objectName()), 1U);
    EXPECT_EQ(zaehler.Namen.count(panel->LblTeam1->LblSpieler1->objectName()), 0U) << panel->LblTeam1->LblSpieler1->objectName().toStdString();
}

TEST_F(SpielPanelTest, ZeitenUndSprachwechsel)
{
    TDataModuleTranslation modul;
    TSpiel* spiel = Spiel(2, 100);
    TSpielPanel* panel = Panel(4, spiel);
    panel->UpdateZeiten(true);
    EXPECT_EQ(panel->LblDauer->text(), QStringLiteral("2 Min."));
    EXPECT_EQ(panel->LblUnentschieden->text(), QStringLiteral("unentschieden"));
    EXPECT_EQ(panel->LblAufgerufen->text(), QStringLiteral("aufgerufen"));

    modul.SetSprache(TSprache::Englisch);
    panel->Translate();
    EXPECT_EQ(panel->LblZeit->text(), QStringLiteral("13:58"));
    EXPECT_EQ(panel->LblGewinnerTeam1->text(), QStringLiteral("Winner"));
    EXPECT_EQ(panel->LblUnentschieden->text(), QStringLiteral("tie"));
    EXPECT_EQ(panel->LblAufgerufen->text(), QStringLiteral("called"));
    EXPECT_EQ(panel->LblWiederaufrufTeam2->text(), QStringLiteral("Recall"));
    EXPECT_EQ(panel->LblDisziplin->text(), QStringLiteral("OD Quali."));
    EXPECT_EQ(spiel->Bezeichnung(), QStringLiteral("OD Quali. 2"));

    // An uncalled match on a table still shows no call time after the change.
    TSpiel* laufend = Spiel(1);
    TSpielPanel* tisch = Panel(3, laufend);
    tisch->Translate();
    EXPECT_TRUE(tisch->LblZeit->text().isEmpty());
    modul.SetSprache(TSprache::Deutsch);
}

// The overview's discipline and round columns show their texts whole in every language
// ("DE Profi" with "WBR 9", "OD Quali.", "OE Profi" with "Platz 3", "M-DYP"), and every row
// has the same columns, so that they stand under the overview's headline.
TEST_F(SpielPanelTest, UebersichtZeigtDisziplinUndRundeGanz)
{
    TDataModuleTranslation modul;
    NeueDisziplin(5, QStringLiteral("DE"));
    NeueDisziplin(1, QStringLiteral("OE"));
    const struct {
        const char* Disziplin;
        const char* Zusatz;
        QString Runde;
    } faelle[] = {{"DE", "IDS_40", QStringLiteral("WBR 9")}, {"OD", "IDS_28", QStringLiteral("3")},
                  {"OE", "IDS_40", QString()}, {"", nullptr, QStringLiteral("12")}};
    for (TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        modul.SetSprache(sprache);
        FDaten->Einstellungen().SetSprache(static_cast<int>(sprache));
        std::set<std::pair<int, int>> spalten;
        for (int ansicht : {1, 4}) {
            for (const auto& f : faelle) {
                TSpiel* spiel = Spiel(ansicht == 4 ? 2 : 0);
                spiel->SetDisziplinBez(f.Zusatz ? QString::fromLatin1(f.Disziplin) + IdsText(QLatin1String(f.Zusatz))
                                                : QStringLiteral("M-DYP"));
                spiel->SetRundenBez(f.Runde.isEmpty() ? IdsText(QStringLiteral("IDS_23")) : f.Runde);
                TSpielPanel* panel = Panel(ansicht, spiel);
                for (const QLabel* label : {panel->LblDisziplin, panel->LblRunde}) {
                    EXPECT_GE(label->width(), Textbreite(label))
                        << static_cast<int>(sprache) << ", view " << ansicht << ": " << label->text().toStdString();
                }
                spalten.insert({panel->LblDisziplin->width(), panel->LblRunde->width()});
                delete panel;
            }
        }
        EXPECT_EQ(spalten.size(), 1U) << "every row has the same columns";
    }
    modul.SetSprache(TSprache::Deutsch);
    FDaten->Einstellungen().SetSprache(1);
}

TEST_F(SpielPanelTest, TeamLabelsZeigenNamenNachOrtUndTeam)
{
    TSpiel* spiel = Spiel(2);
    TSpielPanel* panel = Panel(3, spiel);
    spiel->SetSpielPanelRunden(panel); // the match passes its new teams to its panels
    TTeamLabel* doppel = panel->LblTeam1;
    EXPECT_TRUE(doppel->LblSlash->isVisible());
    EXPECT_EQ(doppel->LblSpieler1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(doppel->LblSpieler1->geometry().right() + 1, doppel->LblSlash->x());
    EXPECT_EQ(doppel->LblSpieler2->geometry().right(), doppel->width() - 1);

    // A single, a bye and a team competition: one centred name, no slash.
    TTeam* einzel = Team(QStringLiteral("Solo"));
    TTeam* freilos = Team(QStringLiteral("Frei"));
    freilos->SetTeamFreilos(true);
    TTeam* mannschaft = Team(QStringLiteral("Kapitän"));
    mannschaft->SetMannschaft(true);
    mannschaft->SetMannschaftsname(QStringLiteral("Kickers"));
    TTeam* abgereist = Team(QStringLiteral("Weg"), QStringLiteral("Fort"));
    abgereist->SetAbgereist(true);
    abgereist->SetAbgereistFreilos(true);
    struct Fall {
        TTeam* Team;
        QString Text;
    };
    const Fall faelle[] = {{einzel, QStringLiteral("S. Solo")},
                           {freilos, QStringLiteral("Freilos")},
                           {mannschaft, QStringLiteral("Kickers")},
                           {abgereist, QStringLiteral("Abgereist (Weg / Fort)")}};
    for (const Fall& f : faelle) {
        spiel->SetTeam2(f.Team);
        TTeamLabel* label = panel->LblTeam2;
        EXPECT_EQ(label->LblSpieler1->text(), f.Text);
        EXPECT_FALSE(label->LblSlash->isVisible()) << f.Text.toStdString();
        EXPECT_EQ(label->LblSpieler1->width(), label->width());
        EXPECT_EQ(label->LblSpieler1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    // Player numbers and full first names at the overview's place, from the settings, in a row
    // wide enough for them; in a narrower one shortened as the screens shorten names (numbers
    // off first) rather than cut.
    FDaten->Einstellungen().SetAnzeigeTeams(1, 1, true);
    FDaten->Einstellungen().SetAnzeigeTeams(1, 2, false);
    TSpielPanel* uebersicht = Panel(4, spiel);
    const TTeamLabel* team1 = uebersicht->LblTeam1;
    uebersicht->resize(1000, uebersicht->height());
    ASSERT_GE(team1->width(), team1->Platzbedarf(true, true, false));
    EXPECT_EQ(team1->LblSpieler1->text(), spiel->Team1()->Spieler1()->GetName(true, true, false, false, false));
    uebersicht->resize(744, uebersicht->height());
    ASSERT_LT(team1->width(), team1->Platzbedarf(true, true, false));
    EXPECT_EQ(team1->LblSpieler1->text(), spiel->Team1()->Spieler1()->GetName(true, false, false, false, false));

    // On a screen a match shortened by the width fitting shows the shortened form.
    spiel->SetAnzeigeAngepasstTeam1Info(true);
    spiel->SetAnzeigeVornameTeam1Info(false);
    TSpielPanel* info = Panel(5, spiel);
    EXPECT_EQ(info->LblTeam1->LblSpieler1->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(info->LblTeam1->LblSpieler2->text(), QStringLiteral("Ammer"));
    // The other team keeps the place's form.
    spiel->SetTeam2(einzel);
    info->SetLblTeam2(einzel);
    EXPECT_EQ(info->LblTeam2->LblSpieler1->text(), QStringLiteral("S. Solo"));
    // A label whose team is not in its match shows nothing on a screen.
    info->LblTeam2->SetTeam(mannschaft);
    EXPECT_TRUE(info->LblTeam2->LblSpieler1->text().isEmpty());

    // The table-type tag: knock-out matches of multitable tournaments only, 50 pixels off the names.
    Turnier().SetMultiTableTurnier(true);
    spiel->Team1()->SetTischtyp(2);
    spiel->SetSpielTyp(TSpiel::TypKO);
    panel->UpdateTeamAnzeige();
    EXPECT_TRUE(panel->LblTeam1->PnlTisch->isVisible());
    EXPECT_EQ(panel->LblTeam1->LblTisch->text(), QStringLiteral("[Ull]"));
    EXPECT_EQ(panel->LblTeam1->LblSpieler2->geometry().right(), panel->LblTeam1->width() - 51);
    spiel->SetSpielTyp(TSpiel::TypVorrunde);
    panel->UpdateTeamAnzeige();
    EXPECT_FALSE(panel->LblTeam1->PnlTisch->isVisible());
    // The text width the screens size their columns by.
    EXPECT_EQ(panel->LblTeam1->GetTextWidth(), Textbreite(panel->LblTeam1->LblSpieler1)
                                                   + Textbreite(panel->LblTeam1->LblSlash)
                                                   + Textbreite(panel->LblTeam1->LblSpieler2));
}

// A name wider than its place keeps its first letter and is cut at its end; a single name stays
// centred, a blank free at either side of its team label, so that a cut name never runs up to
// the "vs".
TEST_F(SpielPanelTest, LangerNameWirdAmEndeGekuerzt)
{
    TSpiel* spiel = Spiel(2);
    TSpielPanel* panel = Panel(3, spiel);
    spiel->SetSpielPanelRunden(panel);
    TTeamLabel* label = panel->LblTeam1;
    label->SetTeam(Team(QStringLiteral("Wittelsbacher-Schwarzenberger-Hohenlohe-Oberhausen")));
    label->UpdateTeamAnzeige();
    label->resize(120, label->height());
    QLabel* name = label->LblSpieler1;
    ASSERT_GT(name->fontMetrics().horizontalAdvance(name->text()), name->width());
    const int blank = name->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    EXPECT_EQ(name->geometry(), QRect(blank, 0, 120 - 2 * blank, label->height()));
    // Drawn as the same name cut at its end and centred.
    QLabel erwartet;
    erwartet.setFont(name->font());
    erwartet.setPalette(name->palette());
    erwartet.setAutoFillBackground(name->autoFillBackground());
    const auto gekuerzt = [&](int aBreite) {
        return name->fontMetrics().elidedText(name->text(), Qt::ElideRight, aBreite);
    };
    const auto wieGezeichnet = [&](int aBreite, const QString& aText, Qt::Alignment aAusrichtung) {
        name->resize(aBreite, name->height());
        erwartet.setText(aText);
        erwartet.setAlignment(aAusrichtung);
        erwartet.resize(name->size());
        return name->grab().toImage().convertToFormat(QImage::Format_RGB32)
               == erwartet.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(wieGezeichnet(name->width(), gekuerzt(name->width()), Qt::AlignHCenter | Qt::AlignVCenter))
        << name->text().toStdString() << " / " << erwartet.text().toStdString();
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("Hohenlohe-Oberhausen"))) << "the label keeps the whole name";

    // Repainted after its width, then its name changed: cut for the new width, then whole.
    const int schmal = name->width() / 2;
    EXPECT_TRUE(wieGezeichnet(schmal, gekuerzt(schmal), Qt::AlignHCenter | Qt::AlignVCenter));
    name->setText(QStringLiteral("Ott"));
    EXPECT_TRUE(wieGezeichnet(schmal, QStringLiteral("Ott"), name->alignment()));

    // Repainted strip by strip as on a scrolling screen, a cut name is laid out once.
    const auto* zeile = dynamic_cast<const TTextLabel*>(name);
    ASSERT_NE(zeile, nullptr);
    name->setText(QStringLiteral("Hohenzollern-Sigmaringen"));
    const int vorher = zeile->Satzlaeufe();
    (void)name->grab(QRect(0, 0, name->width(), 3));
    const int satzlaeufe = zeile->Satzlaeufe();
    EXPECT_GT(satzlaeufe, vorher);
    for (int y = 3; y < name->height(); y += 3)
        (void)name->grab(QRect(0, y, name->width(), 3));
    EXPECT_EQ(zeile->Satzlaeufe(), satzlaeufe);
    EXPECT_TRUE(wieGezeichnet(schmal, gekuerzt(schmal), Qt::AlignHCenter | Qt::AlignVCenter));
}

// A team label measures each name once per text and font, however often its row is bound,
// fitted, resized and repainted (a start binds and lays out hundreds of rows, and measuring
// shapes the whole text): a screen row's fitting, its layout and its paint share the
// measurement. A new name or font is measured anew, and the layout follows it.
TEST_F(SpielPanelTest, TeamLabelMisstJedenNamenEinmal)
{
    TSpiel* spiel = Spiel(2);
    TSpielPanel* panel = Panel(5, spiel);
    panel->resize(800, panel->height());
    QApplication::processEvents();
    TTeamLabel* team = panel->LblTeam1;
    const auto* name1 = dynamic_cast<const TTextLabel*>(team->LblSpieler1);
    const auto* name2 = dynamic_cast<const TTextLabel*>(team->LblSpieler2);
    ASSERT_TRUE(name1 && name2);
    ASSERT_FALSE(name1->text().isEmpty());
    ASSERT_FALSE(name2->text().isEmpty());
    const auto messungen = [&] { return std::array<int, 2>{name1->Messungen(), name2->Messungen()}; };
    const std::array<int, 2> gebunden = messungen();
    for (const int m : gebunden)
        EXPECT_GE(m, 1);
    for (const int breite : {700, 640, 800}) {
        panel->resize(breite, panel->height());
        panel->UpdateSpielPanelBreiteInfo(nullptr);
        panel->UpdateTeamAnzeige();
        (void)panel->GetTextWidthsInfo();
        (void)panel->grab();
    }
    panel->SetSpiel(spiel);
    QApplication::processEvents();
    EXPECT_EQ(messungen(), gebunden);
    const auto gemessen = [](const QLabel* aLabel) { return aLabel->fontMetrics().horizontalAdvance(aLabel->text()); };
    EXPECT_EQ(team->GetTextWidth(),
              gemessen(team->LblSpieler1) + gemessen(team->LblSlash) + gemessen(team->LblSpieler2));

    // A larger font: measured again, once, and laid out by the new widths.
    panel->UpdateSpielPanelInfo(14, 40);
    panel->UpdateSpielPanelInfo(14, 40);
    (void)panel->grab();
    EXPECT_EQ(name1->Messungen(), gebunden[0] + 1);
    EXPECT_EQ(team->GetTextWidth(),
              gemessen(team->LblSpieler1) + gemessen(team->LblSlash) + gemessen(team->LblSpieler2));
    // Another team: its names measured, and the first name stands against the slash.
    team->SetTeam(Team(QStringLiteral("Oberhausen"), QStringLiteral("Sigmaringen")));
    EXPECT_GE(team->LblSpieler1->width(), gemessen(team->LblSpieler1));
    EXPECT_EQ(team->LblSpieler1->geometry().right() + 1, team->LblSlash->x());
    EXPECT_EQ(team->GetTextWidth(),
              gemessen(team->LblSpieler1) + gemessen(team->LblSlash) + gemessen(team->LblSpieler2));
}

// A team the information screen's fitting judged to fit its column is drawn whole: the fitting
// measures the names as the row paints them ("A. Seidel / A. Lore…" was judged to fit a pixel
// wider than it is drawn). Rows of many widths at several fonts, with and without the
// multitable tag, whose 50 pixels the names give up.
TEST_F(SpielPanelTest, InfoZeileZeigtAlsPassendBeurteiltesTeamGanz)
{
    FDaten->Einstellungen().SetAnzeigeTeams(regeln::AnsichtInfo, 0, true);
    FDaten->Einstellungen().SetAnzeigeTeams(regeln::AnsichtInfo, 1, true);
    FDaten->Einstellungen().SetAnzeigeTeams(regeln::AnsichtInfo, 2, false);
    TSpiel* spiel = Spiel(2);
    spiel->SetTeam1(Team(QStringLiteral("Seidel"), QStringLiteral("Lorenz-Wilhelmi")));
    spiel->SetTeam2(Team(QStringLiteral("Vogelsang"), QStringLiteral("Jablonski")));
    TSpielPanel* panel = Panel(5, spiel);
    int geprueft = 0;
    for (const bool tag : {false, true}) {
        Turnier().SetMultiTableTurnier(tag);
        spiel->Team1()->SetTischtyp(tag ? 2 : 0);
        spiel->SetSpielTyp(tag ? TSpiel::TypKO : TSpiel::TypVorrunde);
        for (const int schrift : {8, 10, 13, 16}) {
            panel->UpdateSpielPanelInfo(schrift, infozeilen::Zeilenhoehe(schrift));
            for (int breite = 420; breite <= 900; ++breite) {
                panel->resize(breite, panel->height());
                panel->UpdateSpielPanelBreiteInfo(nullptr);
                const std::string fall = "font " + std::to_string(schrift) + ", row " + std::to_string(breite)
                                         + (tag ? " px, tag" : " px");
                for (const TTeamLabel* label : {panel->LblTeam1, panel->LblTeam2}) {
                    const bool team1 = label == panel->LblTeam1;
                    // Surnames alone are the last resort, shown whether they fit or not.
                    const bool vorname = team1 ? !spiel->AnzeigeAngepasstTeam1Info() || spiel->AnzeigeVornameTeam1Info()
                                               : !spiel->AnzeigeAngepasstTeam2Info() || spiel->AnzeigeVornameTeam2Info();
                    if (!vorname)
                        continue;
                    ++geprueft;
                    for (const QLabel* name : {label->LblSpieler1, label->LblSlash, label->LblSpieler2})
                        ASSERT_GE(name->width(), Textbreite(name))
                            << fall << ", team " << (team1 ? 1 : 2) << ": \"" << name->text().toStdString() << "\"";
                }
            }
        }
    }
    EXPECT_GT(geprueft, 0);
    Turnier().SetMultiTableTurnier(false);
}

// Where a panel's team row draws ink, by pixel probes of the drawn row.
class TeamZeile
{
public:
    explicit TeamZeile(QWidget* aZeile)
        : FZeile(aZeile)
        , FBild(aZeile->grab().toImage().convertToFormat(QImage::Format_RGB32))
        , FGrund(FBild.pixelColor(0, 1))
    {
    }
    // The first and the last column with ink inside aWidget (a child of the row); {-1, -1}: none.
    [[nodiscard]] std::pair<int, int> Tinte(const QWidget* aWidget) const
    {
        const QRect r(aWidget->mapTo(FZeile, QPoint(0, 0)), aWidget->size());
        int erste = -1;
        int letzte = -1;
        for (int x = std::max(0, r.left()); x <= std::min(FBild.width() - 1, r.right()); ++x) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const QColor c = FBild.pixelColor(x, y);
                if (std::abs(c.red() - FGrund.red()) + std::abs(c.green() - FGrund.green())
                        + std::abs(c.blue() - FGrund.blue()) > 96) {
                    erste = erste < 0 ? x : erste;
                    letzte = x;
                    break;
                }
            }
        }
        return {erste, letzte};
    }
    [[nodiscard]] int Links(const QWidget* aWidget) const { return aWidget->mapTo(FZeile, QPoint(0, 0)).x(); }

private:
    QWidget* FZeile;
    QImage FBild;
    QColor FGrund;
};

struct TSchnittfall {
    int Ansicht;
    int Schrift; // the information screens' match font; the other views keep theirs
    int Breite;
};

class GekuerzteNamenTest : public SpielPanelTest, public ::testing::WithParamInterface<TSchnittfall>
{
};

// Cut names stand where whole ones would, in every language's row: a single name of either team
// keeps the same visible gap from the "vs" (the second team's used to start right at it), and a
// double's cut first name ends at the slash ("Schwar…   / Lindner" left a gap before it).
TEST_P(GekuerzteNamenTest, GekuerzteNamenStehenAmSchraegstrichUndAbstandVomVs)
{
    const TSchnittfall& f = GetParam();
    TDataModuleTranslation modul;
    const bool info = regeln::AnzeigeOrt(f.Ansicht) == regeln::AnsichtInfo;
    const QString lang = QStringLiteral("Wittelsbacher-Schwarzenberger-Hohenlohe");
    for (TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        modul.SetSprache(sprache);
        FDaten->Einstellungen().SetSprache(static_cast<int>(sprache));
        for (const bool doppel : {false, true}) {
            TSpiel* spiel = Spiel(2);
            spiel->SetTeam1(doppel ? Team(lang, QStringLiteral("Lindner")) : Team(lang));
            spiel->SetTeam2(doppel ? Team(lang, QStringLiteral("Lindner")) : Team(lang));
            TSpielPanel* panel = Panel(f.Ansicht, spiel);
            panel->resize(f.Breite, panel->height());
            if (info) {
                panel->UpdateSpielPanelInfo(f.Schrift, infozeilen::Zeilenhoehe(f.Schrift));
                panel->UpdateSpielPanelBreiteInfo(nullptr);
            }
            panel->Translate();
            QApplication::processEvents();
            const std::string fall = std::to_string(static_cast<int>(sprache)) + (doppel ? ", double" : ", single");
            TTeamLabel* team1 = panel->LblTeam1;
            TTeamLabel* team2 = panel->LblTeam2;
            ASSERT_GT(Textbreite(team1->LblSpieler1), team1->LblSpieler1->width()) << fall << ": the name is cut";
            Bildschirmfoto(*panel, QStringLiteral("gekuerzt_%1_%2_%3_%4.png")
                                       .arg(f.Ansicht)
                                       .arg(f.Schrift)
                                       .arg(static_cast<int>(sprache))
                                       .arg(doppel ? QStringLiteral("doppel") : QStringLiteral("einzel")));
            const TeamZeile zeile(panel);
            const int blank = team1->LblSpieler1->fontMetrics().horizontalAdvance(QLatin1Char(' '));
            const auto [vsLinks, vsRechts] = zeile.Tinte(panel->LblVs);
            ASSERT_GE(vsLinks, 0) << fall;
            // Each team's ink keeps a blank inside its label on the side of the "vs".
            const int ende1 = zeile.Tinte(team1).second;
            const int anfang2 = zeile.Tinte(team2).first;
            EXPECT_LE(ende1, zeile.Links(team1) + team1->width() - blank) << fall;
            EXPECT_GE(anfang2, zeile.Links(team2) + blank - 1) << fall;
            if (!doppel) {
                // The same name on both sides stands as far from the "vs" on each.
                EXPECT_LE(std::abs((vsLinks - ende1) - (anfang2 - vsRechts)), 2)
                    << fall << ": " << vsLinks - ende1 << " px left of the vs, " << anfang2 - vsRechts << " right";
                continue;
            }
            // The cut first name sits against the slash as the whole second name does.
            for (TTeamLabel* team : {team1, team2}) {
                const auto [slashLinks, slashRechts] = zeile.Tinte(team->LblSlash);
                const int vor = slashLinks - zeile.Tinte(team->LblSpieler1).second;
                const int nach = zeile.Tinte(team->LblSpieler2).first - slashRechts;
                EXPECT_LE(vor, nach + 2) << fall << ": " << vor << " px before the slash, " << nach << " after";
            }
        }
    }
    modul.SetSprache(TSprache::Deutsch);
    FDaten->Einstellungen().SetSprache(1);
}

INSTANTIATE_TEST_SUITE_P(Ansichten, GekuerzteNamenTest,
                         ::testing::Values(TSchnittfall{1, 10, 744}, TSchnittfall{3, 10, 600}, TSchnittfall{4, 10, 744},
                                           TSchnittfall{2, 8, 640}, TSchnittfall{5, 10, 744}, TSchnittfall{5, 13, 900},
                                           TSchnittfall{5, 16, 1100}),
                         [](const ::testing::TestParamInfo<TSchnittfall>& aInfo) {
                             return "Ansicht" + std::to_string(aInfo.param.Ansicht) + "Schrift"
                                    + std::to_string(aInfo.param.Schrift) + "Breite" + std::to_string(aInfo.param.Breite);
                         });

TEST_F(SpielPanelTest, TooltipErstNachZweiSekunden)
{
    TSpiel* spiel = Spiel(2);
    spiel->Team1()->AddGegner(1, spiel->Team2());
    TSpielPanel* panel = Panel(4, spiel);
    TTeamLabel* label = panel->LblTeam1;
    label->SetUhr([this] { return FJetzt; });
    const auto bewege = [](QLabel* aZiel) {
        QMouseEvent bewegung(QEvent::MouseMove, QPointF(3, 3), aZiel->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(aZiel, &bewegung);
    };
    QEvent betreten(QEvent::Enter);
    QApplication::sendEvent(label->LblSpieler1, &betreten);
    FJetzt = FJetzt.addMSecs(2000);
    bewege(label->LblSpieler1);
    EXPECT_TRUE(FProtokoll.Eintraege().isEmpty());
    FJetzt = FJetzt.addMSecs(1);
    bewege(label->LblSlash);
    ASSERT_EQ(FProtokoll.Eintraege().size(), 1);
    EXPECT_TRUE(FProtokoll.Eintraege()[0].startsWith(QStringLiteral("Haupt.ShowToolTip(")));
    EXPECT_TRUE(FProtokoll.Eintraege()[0].contains(QStringLiteral("1. Runde: ")));
    QEvent verlassen(QEvent::Leave);
    QApplication::sendEvent(label->LblSpieler1, &verlassen);
    EXPECT_EQ(FProtokoll.Eintraege().last(), QStringLiteral("Haupt.HideToolTip()"));
    // After leaving, moving shows nothing until the mouse rests again.
    FProtokoll.Clear();
    bewege(label->LblSpieler2);
    EXPECT_TRUE(FProtokoll.Eintraege().isEmpty());
}

TEST_F(SpielPanelTest, WiederaufrufLabels)
{
    TSpiel* spiel = Spiel(2);
    TSpielPanel* panel = Panel(3, spiel);
    EXPECT_TRUE(panel->LblWiederaufrufTeam1->isVisible());
    TWiederaufrufAnzeige anzeige;
    spiel->SpielWiederaufrufen(1, 2);
    anzeige.VerbergeWiederaufrufKnoepfe(panel);
    anzeige.ZeigeWiederaufruf(panel, 2, QStringLiteral("1. Wiederaufruf -> 14:00 Uhr"), TWiederaufrufFarbe::Rot);
    panel->Repaint();
    EXPECT_FALSE(panel->LblWiederaufrufTeam1->isVisible());
    EXPECT_FALSE(panel->LblAktWiederaufrufeTeam1->isVisible());
    EXPECT_TRUE(panel->LblAktWiederaufrufeTeam2->isVisible());
    EXPECT_EQ(panel->LblAktWiederaufrufeTeam2->text(), QStringLiteral("1. Wiederaufruf -> 14:00 Uhr"));
    EXPECT_EQ(panel->LblAktWiederaufrufeTeam2->palette().color(QPalette::WindowText), regeln::Rot);
    // The re-called team's name turns red while the fresh call still fades.
    EXPECT_EQ(panel->LblTeam2->LblSpieler1->palette().color(QPalette::WindowText), regeln::Rot);
    panel->SetCustomColor(QColor(255, 255, 0));
    panel->SetCustomFontColor(regeln::Schwarz);
    EXPECT_EQ(panel->LblTeam2->CustomFontColor(), regeln::Rot);
    EXPECT_EQ(panel->LblTeam1->CustomFontColor(), regeln::Schwarz);
}

// The match controller reaches the panels through the match's panel references: a call and a
// block change what the panels show, and no box reports a click of its own.
TEST_F(SpielPanelTest, DerControllerTreibtDiePanels)
{
    TBackupController::Create()->SetTurnier(&Turnier());
    TTurnierController* controller = TTurnierController::Create();
    controller->SetTurnier(&Turnier());
    TSpiel* laufend = Spiel(1);
    TSpielPanel* tisch = Panel(4, laufend);
    TSpielPanel* info = Panel(5, laufend);
    laufend->SetSpielPanelUebersicht(tisch);
    laufend->SetSpielPanelInfo(0, info);
    QSignalSpy aufrufe(tisch, &TSpielPanel::AufgerufenGeklickt);

    controller->SpielAufrufen(laufend, false);
    EXPECT_TRUE(laufend->Aufgerufen());
    EXPECT_TRUE(tisch->CheckBoxAufgerufen->isChecked());
    EXPECT_EQ(tisch->CustomColor(), QColor(255, 255, 0));
    EXPECT_FALSE(tisch->LblZeit->text().isEmpty());
    EXPECT_TRUE(info->isVisible());
    controller->SpielAufrufen(laufend, false);
    EXPECT_FALSE(tisch->CheckBoxAufgerufen->isChecked());
    EXPECT_TRUE(tisch->LblZeit->text().isEmpty());
    EXPECT_TRUE(info->isHidden());
    EXPECT_EQ(aufrufe.count(), 0);

    TSpiel* wartend = Spiel(0);
    TSpielPanel* runden = Panel(0, wartend);
    wartend->SetSpielPanelRunden(runden);
    QSignalSpy sperren(runden, &TSpielPanel::SperrenGeklickt);
    controller->SpielSperren(wartend, false);
    EXPECT_TRUE(runden->CheckBoxSperren->isChecked());
    EXPECT_EQ(runden->LblSpielnummer->palette().color(QPalette::WindowText), regeln::Rot);
    EXPECT_EQ(sperren.count(), 0);
    TurniersteuerungAbbauen();
}

// A waiting row stands in one list at a time, in the order the lists are given, and leaves its
// list when it goes.
TEST_F(SpielPanelTest, WartezeilenStehenInEinerListeInIhrerReihenfolge)
{
    TWarteListe liste(nullptr);
    TWarteListe andere(nullptr);
    auto a = std::make_unique<TWarteZeile>(nullptr, 0);
    auto b = std::make_unique<TWarteZeile>(nullptr, 0);
    auto c = std::make_unique<TWarteZeile>(nullptr, 0);
    const auto reihe = [&liste] {
        std::vector<TWarteZeile*> zeilen;
        for (int i = 0; i < liste.rowCount(); ++i)
            zeilen.push_back(liste.Zeile(i));
        return zeilen;
    };
    for (TWarteZeile* z : {a.get(), b.get(), c.get()})
        liste.Aufnehmen(z);
    liste.Verschieben(c.get(), 0);
    EXPECT_EQ(reihe(), (std::vector<TWarteZeile*>{c.get(), a.get(), b.get()}));
    liste.Verschieben(c.get(), 2);
    EXPECT_EQ(reihe(), (std::vector<TWarteZeile*>{a.get(), b.get(), c.get()}));
    liste.SetReihenfolge({b.get(), c.get()});
    EXPECT_EQ(reihe(), (std::vector<TWarteZeile*>{b.get(), c.get()}));
    EXPECT_EQ(a->Liste(), nullptr);
    andere.Aufnehmen(b.get());
    EXPECT_EQ(reihe(), (std::vector<TWarteZeile*>{c.get()}));
    EXPECT_EQ(b->Liste(), &andere);
    c.reset();
    EXPECT_EQ(liste.rowCount(), 0);
}

TEST_F(SpielPanelTest, PoolsErzeugenParkenUndAktivieren)
{
    TSpielPanelPool pool;
    QWidget runden(FHost.get());
    QWidget uebersicht(FHost.get());
    pool.SetHintergrund(TSpielPanelAnsicht::Runden, &runden);
    pool.SetHintergrund(TSpielPanelAnsicht::Uebersicht, &uebersicht);
    Turnier().SetSpielPanelPool(&pool);

    // A waiting match of the overview gets a row of a list, not a panel; parked, it leaves the
    // list and comes back from the pool.
    auto* zeile = dynamic_cast<TWarteZeile*>(Turnier().GetSpielPanelUebersichtFromList());
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->Ansicht(), 1);
    EXPECT_EQ(zeile->parent(), &uebersicht);
    TWarteListenAnsicht liste(FHost.get(), 1);
    liste.Liste()->Aufnehmen(zeile);
    zeile->SetSpiel(Spiel(0));
    EXPECT_EQ(liste.model()->rowCount(), 1);
    EXPECT_EQ(Turnier().ReturnSpielPanelUebersichtToList(zeile), 1);
    EXPECT_EQ(liste.model()->rowCount(), 0);
    EXPECT_EQ(zeile->Liste(), nullptr);
    EXPECT_EQ(Turnier().GetSpielPanelUebersichtFromList(), zeile);

    auto* rundenZeile = dynamic_cast<TWarteZeile*>(Turnier().GetSpielPanelFromList());
    ASSERT_NE(rundenZeile, nullptr);
    EXPECT_EQ(rundenZeile->Ansicht(), 0);
    EXPECT_EQ(rundenZeile->parent(), &runden);
    Turnier().SetSpielPanelPool(nullptr);
}

} // namespace

namespace {

// Every view with a called, a running and a blocked match, drawn as on the screens: the called
// one on the fresh yellow, the running one black with yellow text on the tables, the blocked
// one in red (and as pictures, see Bildschirmfoto).
TEST_F(SpielPanelTest, JedeAnsichtInDenDreiZustaenden)
{
    FDaten->SetInfoSpielHeight(30);
    struct Zustand {
        const char* Name;
        int Stufe;
        bool Gesperrt;
    };
    const Zustand zustaende[] = {{"aufgerufen", 2, false}, {"laufend", 1, false}, {"gesperrt", 0, true}};
    for (int ansicht = 0; ansicht < 6; ++ansicht) {
        for (const Zustand& z : zustaende) {
            // Waiting views show waiting matches, table views running ones.
            const bool tisch = ansicht >= 3;
            // A running, uncalled match leaves a screen's table row free.
            if (tisch == (z.Stufe == 0) || (ansicht == 5 && z.Stufe == 1))
                continue;
            TSpiel* spiel = Spiel(z.Stufe, 30);
            spiel->SetGesperrt(z.Gesperrt);
            TSpielPanel* panel = Panel(ansicht, spiel);
            panel->SetLblTisch(QStringLiteral("Tisch 3"));
            if (z.Stufe == 2)
                panel->SpielAufrufen();
            panel->UpdateZeiten(true);
            SCOPED_TRACE(std::string(z.Name) + " " + std::to_string(ansicht));
            ASSERT_TRUE(panel->isVisible());
            const QImage bild = panel->grab().toImage();
            Bildschirmfoto(bild, QStringLiteral("spielpanel_%1_%2.png").arg(ansicht).arg(QLatin1String(z.Name)));
            const QColor hintergrund = bild.pixelColor(1, panel->height() - 2);
            const QColor schrift = panel->LblTeam1->LblSpieler1->palette().color(QPalette::WindowText);
            if (z.Stufe == 2) {
                EXPECT_EQ(hintergrund, QColor(255, 255, 0));
                EXPECT_EQ(schrift, QColor(0, 0, 0));
            } else if (z.Gesperrt) {
                EXPECT_EQ(hintergrund, QColor(0, 0, 0));
                EXPECT_EQ(schrift, QColor(255, 0, 0));
            } else {
                EXPECT_EQ(hintergrund, QColor(0, 0, 0));
                EXPECT_EQ(schrift, QColor(255, 255, 0));
            }
        }
    }
}


// A called match on the overview with the winner, re-call and draw links: in a row as wide as
// designed and in the narrower rows of a small screen (the teams' part of a 1024-pixel main
// window is about 330 pixels), in German, English and French, every link shows its whole text
// and none lies over another, so each can be hit.
TEST_F(SpielPanelTest, ErgebnisLinksLiegenNebeneinander)
{
    TDataModuleTranslation modul;
    TSpielmodus modus(1, QStringLiteral("Test"), 1, 2, true, 8, true);
    ASSERT_TRUE(modus.UnentschiedenMoeglich());
    FDisziplin->SetSpielModusVorrunde(&modus);
    for (TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        modul.SetSprache(sprache);
        FDaten->Einstellungen().SetSprache(static_cast<int>(sprache));
        for (int breite : {744, 680, 640}) {
            TSpielPanel* panel = Panel(4, Spiel(2));
            panel->Translate();
            panel->resize(breite, panel->height());
            QApplication::processEvents();
            const std::string fall = std::to_string(static_cast<int>(sprache)) + ", " + std::to_string(breite) + " px";
            Bildschirmfoto(*panel, QStringLiteral("ergebnislinks_%1_%2.png").arg(static_cast<int>(sprache)).arg(breite));
            std::vector<const QLabel*> links;
            for (const QLabel* link : {static_cast<const QLabel*>(panel->LblGewinnerTeam1), static_cast<const QLabel*>(panel->LblWiederaufrufTeam1),
                                       static_cast<const QLabel*>(panel->LblUnentschieden), static_cast<const QLabel*>(panel->LblWiederaufrufTeam2),
                                       static_cast<const QLabel*>(panel->LblGewinnerTeam2)}) {
                ASSERT_TRUE(link->isVisible()) << fall << ", " << link->objectName().toStdString();
                links.push_back(link);
            }
            for (std::size_t i = 0; i < links.size(); ++i) {
                EXPECT_GE(links[i]->width(), Textbreite(links[i])) << fall << ": " << links[i]->text().toStdString();
                EXPECT_GE(links[i]->x(), 0) << fall;
                EXPECT_LE(links[i]->geometry().right(), panel->PnlErgebnisButtons->width() - 1) << fall;
                if (i + 1 < links.size()) {
                    EXPECT_LE(links[i]->geometry().right(), links[i + 1]->x() - 1)
                        << fall << ": " << links[i]->text().toStdString() << " / " << links[i + 1]->text().toStdString();
                }
            }
            delete panel;
        }
    }
    FDisziplin->SetSpielModusVorrunde(nullptr);
    modul.SetSprache(TSprache::Deutsch);
    FDaten->Einstellungen().SetSprache(1);
}

} // namespace

namespace {

// A row too narrow for all its result links even in their smallest type (a small window with
// the re-call links shown): the draw link still shows its whole text inside the row and a
// click on it is taken, lying over the edges of its neighbours rather than squeezed to nothing.
TEST_F(SpielPanelTest, DrawLinkBleibtInEinerZuSchmalenZeileTreffbar)
{
    TSpielmodus modus(1, QStringLiteral("Test"), 1, 2, true, 8, true);
    FDisziplin->SetSpielModusVorrunde(&modus);
    for (int breite : {436, 400}) {
        TSpielPanel* panel = Panel(4, Spiel(2));
        panel->resize(breite, panel->height());
        QApplication::processEvents();
        const std::string fall = std::to_string(breite) + " px";
        const QLabel* link = panel->LblUnentschieden;
        ASSERT_TRUE(link->isVisible()) << fall;
        ASSERT_TRUE(panel->LblWiederaufrufTeam1->isVisible()) << fall;
        EXPECT_GE(link->width(), Textbreite(link)) << fall;
        EXPECT_GE(link->x(), 0) << fall;
        EXPECT_LE(link->geometry().right(), panel->PnlErgebnisButtons->width() - 1) << fall;
        QSignalSpy klicks(panel, &TSpielPanel::UnentschiedenGeklickt);
        QTest::mouseClick(panel->LblUnentschieden, Qt::LeftButton, {}, link->rect().center());
        EXPECT_EQ(klicks.count(), 1) << fall;
        EXPECT_EQ(panel->PnlErgebnisButtons->childAt(link->geometry().center()), link) << fall;
        delete panel;
    }
    FDisziplin->SetSpielModusVorrunde(nullptr);
}

} // namespace
