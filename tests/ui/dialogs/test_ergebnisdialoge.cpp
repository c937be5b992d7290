// The result entry dialog (goal choices, keys, completion, layout, languages) and the result
// change dialog (round names, the winner words, cancel), driven with real clicks and keys.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engines/busfixture.h"
#include "engines/tdisziplin.h"
#include "engines/tdoubleko.h"
#include "engines/tsingleko.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "ui/dialogs/tergebnisaenderndlg.h"
#include "ui/dialogs/tergebniseingabedlg.h"
#include "ui/dialogs/ui_tergebnisaenderndlg.h"
#include "ui/dialogs/ui_tergebniseingabedlg.h"

namespace {

// Builds small tournaments in memory and plays results into the two dialogs. SetUp() creates one
// discipline with one match mode; Spiel() and Bracket() add matches, teams and knock-out rounds to
// it, and a test hands the match to a dialog through Init(). For a knock-out match the bracket is
// installed first, as the dialogs name the round and lay out the sets by it. Input then goes
// through key presses and clicks, and the outcome is read from the dialog's result, while the
// match itself is expected to stay unchanged.
class ErgebnisDialogTest : public TurnierMitBusTest
{
protected:
    void SetUp() override
    {
        TurnierMitBusTest::SetUp();
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"));
        FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        // The entry tests rest on this mode: a preliminary match gets three set columns with goals
        // up to 5, up to 8 in the third, and two won sets decide it. The discipline receives a
        // plain pointer, so FModus has to stay alive while it is used.
        FModus = std::make_unique<TSpielmodus>(2, QStringLiteral("Bis 5"), 3, 5, true, 8, false);
        FDisziplin->SetSpielModusVorrunde(FModus.get());
    }
    // The fixed first names give the short form "A. Muster / B. Meier" that the tests compare. C++
    // leaves the order of the two Spieler() calls open, so no test should rely on which player has
    // the lower number.
    TTeam* Team(const QString& aNachname1, const QString& aNachname2)
    {
        TTeam* team = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Anna"), aNachname1),
                                Spieler(QStringLiteral("Bernd"), aNachname2));
        team->SetAngemeldet(true);
        return team;
    }
    // Counts up before use: the first player gets 301 and "S301", and numbers stay distinct within
    // a test.
    TSpieler* Spieler(const QString& aVorname, const QString& aNachname)
    {
        ++FSpielerID;
        TSpieler* spieler = NeuerSpieler(FSpielerID, QStringLiteral("S%1").arg(FSpielerID));
        spieler->SetVorname(aVorname);
        spieler->SetNachname(aNachname);
        return spieler;
    }
    // Makes a match with two new teams on every call, in round 2 as number 7, which is where
    // "Vorrunde 2, Spiel 7" comes from. Tests with knock-out matches overwrite the round where it
    // matters.
    TSpiel* Spiel(int aTyp = TSpiel::TypVorrunde)
    {
        FSpiele.push_back(std::make_unique<TSpiel>());
        TSpiel* spiel = FSpiele.back().get();
        // The match is already in the list, so the first one gets 41.
        spiel->SetSpielID(40 + static_cast<int>(FSpiele.size()));
        spiel->SetSpielTyp(aTyp);
        spiel->SetDisziplinID(0);
        spiel->SetRundennummer(2);
        spiel->SetSpielnummer(7);
        spiel->SetTeam1(Team(QStringLiteral("Muster"), QStringLiteral("Meier")));
        spiel->SetTeam2(Team(QStringLiteral("Huber"), QStringLiteral("Schulz")));
        return spiel;
    }
    // Installs a bracket of the given kind with aTeams new teams as the Profi round and returns it
    // for further questions. The discipline owns the bracket; the returned pointer is borrowed.
    template <class TArt>
    TKORunde* Bracket(int aTeams)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aTeams; ++i)
            teams.push_back(Team(QStringLiteral("K%1").arg(i), QStringLiteral("L%1").arg(i)));
        auto runde = std::make_unique<TArt>();
        // Taken before the move, which leaves runde empty.
        TKORunde* zeiger = runde.get();
        FDisziplin->SetKORunde(TKORunde::Profi, std::move(runde));
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void;
        // after a failed Init() the test therefore goes on.
        EXPECT_TRUE(zeiger->Init(TKORunde::Profi, teams, 1, FDisziplin, true).has_value());
        zeiger->SetSpielModusGR(FModus.get());
        return zeiger;
    }
    // Chooses a goal count by its digit key. The checks catch a missing column and one still
    // locked; a failed ASSERT leaves this helper alone, not the calling test.
    static void Waehle(QComboBox* aBox, Qt::Key aTaste, Qt::KeyboardModifiers aModifier = Qt::NoModifier)
    {
        ASSERT_NE(aBox, nullptr);
        ASSERT_TRUE(aBox->isEnabled()) << aBox->objectName().toStdString();
        QTest::keyClick(aBox, aTaste, aModifier);
    }

    TDisziplin* FDisziplin = nullptr;
    std::unique_ptr<TSpielmodus> FModus;
    // Holds pointers so that a TSpiel* handed out earlier stays valid when the vector grows.
    std::vector<std::unique_ptr<TSpiel>> FSpiele;
    qint64 FSpielerID = 300;
};

// ---- Result entry ------------------------------------------------------------------------------

TEST_F(ErgebnisDialogTest, EingabeMitTastenBisZumGewinner)
{
    TSpiel* spiel = Spiel();
    TErgebnisEingabeDlg dlg;
    dlg.Init(*spiel, false);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ergebnis eingeben"));
    EXPECT_EQ(dlg.ui->LblUeberschrift->text(),
              QStringLiteral("Vorrunde 2, Spiel 7 (%1 gegen %2)")
                  .arg(spiel->Team1()->Teamname(), spiel->Team2()->Teamname()));
    EXPECT_EQ(dlg.ui->LblTeam1->text(), QStringLiteral("A. Muster / B. Meier"));
    EXPECT_FALSE(dlg.ui->BtnSpeichern->isEnabled());
    EXPECT_TRUE(dlg.ui->BtnZwischenergebnis->isVisible());
    // Three sets in the mode: column 3 exists, and column 4 is answered with null.
    ASSERT_NE(dlg.ComboBox(3, 2), nullptr);
    EXPECT_EQ(dlg.ComboBox(4, 1), nullptr);
    // Six entries are the goals 0 to 5; the nine of the last set reach 8.
    EXPECT_EQ(dlg.ComboBox(1, 1)->count(), 6);
    EXPECT_EQ(dlg.ComboBox(3, 1)->count(), 9);
    // Set 2 stays locked until set 1 has a winner.
    EXPECT_FALSE(dlg.ComboBox(2, 1)->isEnabled());

    // 3 for team 1 fills the set-winning 5 for team 2; then team 2's 2 in set 2 fills 5.
    Waehle(dlg.ComboBox(1, 1), Qt::Key_3);
    EXPECT_EQ(dlg.ComboBox(1, 2)->currentText(), QStringLiteral("5"));
    EXPECT_TRUE(dlg.ComboBox(2, 1)->isEnabled());
    // Turns the first set from 3:5 into 5:3 by choosing both sides anew. With the 5:2 that
    // follows, team 1 has two sets, so the third stays locked and the match can be confirmed.
    Waehle(dlg.ComboBox(1, 1), Qt::Key_5);
    Waehle(dlg.ComboBox(1, 2), Qt::Key_3);
    Waehle(dlg.ComboBox(2, 2), Qt::Key_2);
    EXPECT_EQ(dlg.ComboBox(2, 1)->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(dlg.ComboBox(3, 1)->isEnabled());
    EXPECT_TRUE(dlg.ui->BtnSpeichern->isEnabled());
    EXPECT_EQ(dlg.ui->LblErgebnis->text(), QStringLiteral("Gewinner A. Muster / B. Meier"));

    // Enter on a goal choice confirms.
    QTest::keyClick(dlg.ComboBox(2, 2), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.Ergebnis().Abgebrochen);
    EXPECT_FALSE(dlg.Ergebnis().Zwischenergebnis);
    EXPECT_EQ(dlg.Ergebnis().Gewinner, 1);
    // Keyed by set number from 1; the third set was not needed and has no entry.
    EXPECT_EQ(dlg.Ergebnis().Saetze, (TSaetze{{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(5, 2)}}));
    // The dialog never writes the match.
    EXPECT_TRUE(spiel->Saetze().empty());
}

TEST_F(ErgebnisDialogTest, StrgVerhindertDieErgaenzungZUndEscape)
{
    TSpiel* spiel = Spiel();
    {
        TErgebnisEingabeDlg dlg;
        dlg.Init(*spiel, false);
        dlg.show();
        Waehle(dlg.ComboBox(1, 1), Qt::Key_3, Qt::ControlModifier);
        EXPECT_EQ(dlg.ComboBox(1, 1)->currentText(), QStringLiteral("3"));
        // With Ctrl the other side keeps its 0 and is not filled up to 5.
        EXPECT_EQ(dlg.ComboBox(1, 2)->currentText(), QStringLiteral("0"));
        // Z stores the partial result as an intermediate one.
        QTest::keyClick(dlg.ComboBox(1, 1), Qt::Key_Z);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(dlg.Ergebnis().Abgebrochen);
        EXPECT_TRUE(dlg.Ergebnis().Zwischenergebnis);
        // The undecided 3:0 is kept as it stands, and the untouched sets are left out.
        EXPECT_EQ(dlg.Ergebnis().Saetze, (TSaetze{{1, TSatzErgebnis(3, 0)}}));
    }
    {
        TErgebnisEingabeDlg dlg;
        dlg.Init(*spiel, false);
        dlg.show();
        // Filled up to 3:5, this gives team 2 one set, which is not enough to win the match.
        Waehle(dlg.ComboBox(1, 1), Qt::Key_3);
        // Enter does nothing while the match is undecided; Esc cancels.
        QTest::keyClick(&dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(dlg.Abgebrochen());
        // Cancelling drops the set already entered.
        EXPECT_TRUE(dlg.Ergebnis().Saetze.empty());
    }
}

TEST_F(ErgebnisDialogTest, AendernZeigtDieGespeichertenSaetze)
{
    TSpiel* spiel = Spiel();
    // Sets of 5:3, 3:5 and 5:4 make all three columns count, and the last one decides for team 1.
    spiel->SetSaetze({{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(3, 5)}, {3, TSatzErgebnis(5, 4)}});
    spiel->SetGewinner(1);
    TErgebnisEingabeDlg dlg;
    dlg.Init(*spiel, true);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ergebnis ändern"));
    EXPECT_FALSE(dlg.ui->BtnZwischenergebnis->isVisible());
    EXPECT_EQ(dlg.ComboBox(3, 2)->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(dlg.ui->BtnSpeichern->isEnabled());
    // Ctrl confines the key to team 2's choice; team 1 keeps its 5, and the set becomes 5:2.
    Waehle(dlg.ComboBox(3, 2), Qt::Key_2, Qt::ControlModifier);
    QTest::mouseClick(dlg.ui->BtnSpeichern, Qt::LeftButton);
    EXPECT_TRUE(dlg.Ergebnis().Geaendert);
    // 5:4 has become 5:2, so the result differs but team 1 still wins: the two flags are
    // independent.
    EXPECT_FALSE(dlg.Ergebnis().GewinnerGeaendert);
    EXPECT_EQ(dlg.Ergebnis().Saetze.at(3), TSatzErgebnis(5, 2));
}

TEST_F(ErgebnisDialogTest, SpaltenStehenNebeneinanderUndDieKnoepfeDarunter)
{
    // Installed before the dialog's Init(), since the match refers to the Profi round by its ID.
    Bracket<TDoubleKO>(8);
    TSpiel* finale = Spiel(TSpiel::TypKO);
    finale->SetKORundenID(TKORunde::Profi);
    finale->SetFinale(true);
    finale->SetBezeichnung(QStringLiteral("OD Finale"));
    TErgebnisEingabeDlg dlg;
    dlg.Init(*finale, false);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    // The heading takes the match's own designation in place of round and number; the 11
    // characters end with the opening bracket before the team names.
    EXPECT_EQ(dlg.ui->LblUeberschrift->text().left(11), QStringLiteral("OD Finale ("));
    // The final of a double knock-out has a fourth set here, though the same mode gives a
    // preliminary match three. The range up to 8 moves with the last set, so the third is back to
    // six entries.
    ASSERT_NE(dlg.ComboBox(4, 1), nullptr);
    EXPECT_EQ(dlg.ComboBox(3, 1)->count(), 6);
    EXPECT_EQ(dlg.ComboBox(4, 1)->count(), 9);
    // Converts to dialog coordinates, because x() and y() are relative to the parent and would not
    // compare between widgets in different containers.
    const auto ort = [&dlg](QWidget* aWidget) { return aWidget->mapTo(&dlg, QPoint(0, 0)); };
    for (int spalte = 1; spalte <= 4; ++spalte) {
        EXPECT_EQ(ort(dlg.ComboBox(spalte, 1)).x(), ort(dlg.ComboBox(spalte, 2)).x());
        EXPECT_LT(ort(dlg.ComboBox(spalte, 1)).y(), ort(dlg.ComboBox(spalte, 2)).y());
        // The first column has no left neighbour to compare with.
        if (spalte > 1) {
            EXPECT_GT(ort(dlg.ComboBox(spalte, 1)).x(), ort(dlg.ComboBox(spalte - 1, 1)).x());
        }
        // The right edge has to lie inside the window, or a column would be cut off.
        EXPECT_LE(ort(dlg.ComboBox(spalte, 1)).x() + dlg.ComboBox(spalte, 1)->width(), dlg.width());
    }
    EXPECT_LT(ort(dlg.ui->LblTeam1).x(), ort(dlg.ComboBox(1, 1)).x());
    EXPECT_GT(ort(dlg.ui->BtnSpeichern).y(), ort(dlg.ComboBox(1, 2)).y());
    EXPECT_LT(ort(dlg.ui->BtnSpeichern).x(), ort(dlg.ui->BtnZwischenergebnis).x());
    EXPECT_LT(ort(dlg.ui->BtnZwischenergebnis).x(), ort(dlg.ui->BtnAbbrechen).x());
    EXPECT_GT(ort(dlg.ui->LblHinweis1).y(), ort(dlg.ui->BtnSpeichern).y());

    // A knock-out match level in sets cannot be confirmed.
    Waehle(dlg.ComboBox(1, 1), Qt::Key_5);
    // Ctrl keeps team 1's 5, for a set of 5:3. The 3 in the next set is filled up to 3:5, which
    // leaves one set each.
    Waehle(dlg.ComboBox(1, 2), Qt::Key_3, Qt::ControlModifier);
    Waehle(dlg.ComboBox(2, 1), Qt::Key_3);
    EXPECT_FALSE(dlg.ui->BtnSpeichern->isEnabled());
}

TEST_F(ErgebnisDialogTest, EingabeAufEnglisch)
{
    TSpiel* spiel = Spiel();
    TErgebnisEingabeDlg dlg;
    dlg.Init(*spiel, false);
    // Called after Init(), so the heading already composed for the match has to be translated too.
    dlg.SetSprache(TSprache::Englisch);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Enter Result"));
    EXPECT_EQ(dlg.ui->BtnSpeichern->text(), QStringLiteral("Confirm"));
    EXPECT_TRUE(dlg.ui->LblUeberschrift->text().startsWith(QStringLiteral("Qualification Round 2, Match 7 (")));
    EXPECT_TRUE(dlg.ui->LblUeberschrift->text().contains(QStringLiteral(" versus ")));
    Waehle(dlg.ComboBox(1, 1), Qt::Key_5);
    // Waehle() demands an enabled column, so this also shows that the 5 above decided set 1.
    Waehle(dlg.ComboBox(2, 1), Qt::Key_5);
    EXPECT_EQ(dlg.ui->LblErgebnis->text(), QStringLiteral("Winner A. Muster / B. Meier"));
}

// ---- Result change -----------------------------------------------------------------------------

TEST_F(ErgebnisDialogTest, AendernDialogWaehltDenGewinner)
{
    TSpiel* spiel = Spiel();
    spiel->SetGewinner(1);
    // A case names its word by a function, because the label belongs to a dialog that is created
    // anew in each pass.
    struct TFall {
        QLabel* (*Wort)(TErgebnisAendernDlg&);
        int Gewinner;
        bool Geaendert;
    };
    // Clicking the present winner, team 1, is no change; the word for a draw yields winner 0.
    const TFall faelle[] = {
        {[](TErgebnisAendernDlg& d) { return d.ui->LblGewinnerTeam1; }, 1, false},
        {[](TErgebnisAendernDlg& d) { return d.ui->LblGewinnerTeam2; }, 2, true},
        {[](TErgebnisAendernDlg& d) { return d.ui->LblUnentschieden; }, 0, true},
    };
    for (const TFall& fall : faelle) {
        TErgebnisAendernDlg dlg;
        dlg.Init(*spiel);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ergebnis ändern"));
        EXPECT_EQ(dlg.ui->LblDisziplin->text(), QStringLiteral("Offenes Doppel"));
        EXPECT_EQ(dlg.ui->LblRunde->text(), QStringLiteral("Vorrunde 2"));
        EXPECT_EQ(dlg.ui->LblGewinner->text(), QStringLiteral("A. Muster / B. Meier"));
        // Reads a pixel near the corner of the rendered dialog, so the yellow is checked as
        // painted and not as configured.
        EXPECT_EQ(dlg.grab().toImage().pixelColor(3, 3), QColor(255, 255, 0));
        QLabel* wort = fall.Wort(dlg);
        ASSERT_TRUE(wort->isVisible());
        QTest::mouseClick(wort, Qt::LeftButton);
        // A click on a word both chooses and closes; no confirmation follows.
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.Auswahl().Gewinner, fall.Gewinner);
        EXPECT_EQ(dlg.Geaendert(), fall.Geaendert);
        // The match keeps its winner: the caller applies the choice.
        EXPECT_EQ(spiel->Gewinner(), 1);
    }

    // Closing the window by its frame cancels.
    TErgebnisAendernDlg dlg;
    dlg.Init(*spiel);
    dlg.show();
    dlg.close();
    EXPECT_FALSE(dlg.Geaendert());
}

TEST_F(ErgebnisDialogTest, AendernDialogNenntDieKORundeOhneUnentschieden)
{
    Bracket<TSingleKO>(16);
    // The round numbers in the table depend on this: 16 teams play 8, 4, 2 and 1 matches in rounds
    // 0 to 3, so 3 is the final and 0 the Achtelfinale.
    ASSERT_EQ(FDisziplin->KORunde(TKORunde::Profi)->Rundenanzahl(), 4);
    TSpiel* spiel = Spiel(TSpiel::TypKO);
    spiel->SetKORundenID(TKORunde::Profi);
    spiel->SetGewinner(2);
    struct TFall {
        int Runde;
        TSprache Sprache;
        const char* Text;
        // The caption of the winner beside "Disziplin:" and "Runde:".
        const char* Gewinner = "Gewinner";
    };
    // Rows without a fourth value take the member's default, "Gewinner". The French caption has a
    // no-break space before its colon, which the comparison requires.
    const TFall faelle[] = {
        {3, TSprache::Deutsch, "Profi-Runde, Finale"},
        {2, TSprache::Deutsch, "Profi-Runde, Halbfinale"},
        {0, TSprache::Deutsch, "Profi-Runde, Achtelfinale"},
        {2, TSprache::Englisch, "Pro-Elimination, Semifinal", "Winner:"},
        {1, TSprache::Franzoesisch, "Pro Élimination, Quarts de Finale", "Gagnant\u00a0:"},
        // Dutch has no round names of its own: the German ones.
        {3, TSprache::Niederlaendisch, "Profi-Runde, Finale"},
    };
    for (const TFall& fall : faelle) {
        spiel->SetRundennummer(fall.Runde);
        TErgebnisAendernDlg dlg;
        // Here the language comes before Init(), the reverse of the entry dialog's test, and the
        // round name must follow it.
        dlg.SetSprache(fall.Sprache);
        dlg.Init(*spiel);
        dlg.show();
        EXPECT_EQ(dlg.ui->LblRunde->text(), QString::fromUtf8(fall.Text));
        // A knock-out match needs a winner, so the word for a draw is not offered.
        EXPECT_FALSE(dlg.ui->LblUnentschieden->isVisible());
        EXPECT_EQ(dlg.ui->LblGewinner->text(), QStringLiteral("A. Huber / B. Schulz"));
        EXPECT_EQ(dlg.ui->LblGewinnerCaption->text(), QString::fromUtf8(fall.Gewinner));
    }
}

TEST_F(ErgebnisDialogTest, AendernDialogDoppelKOUndUnentschiedenAufEnglisch)
{
    TKORunde* runde = Bracket<TDoubleKO>(8);
    TSpiel* spiel = Spiel(TSpiel::TypKO);
    spiel->SetKORundenID(TKORunde::Profi);
    spiel->SetRundennummer(0);
    TErgebnisAendernDlg dlg;
    dlg.Init(*spiel);
    // The expected name comes from the bracket itself; the check for "LBR" below ties it to real
    // text, so that two equally empty names would not pass.
    EXPECT_EQ(dlg.ui->LblRunde->text(), QStringLiteral("Profi-Runde, ") + runde->RundenBezeichnung(0, false));
    EXPECT_TRUE(dlg.ui->LblRunde->text().contains(QStringLiteral("LBR")));
    // Rounds count from 0, so the last one is the number of rounds less one.
    spiel->SetRundennummer(runde->Rundenanzahl() - 1);
    // Init() runs again on the same dialog and has to replace the texts of the earlier round.
    dlg.Init(*spiel);
    EXPECT_EQ(dlg.ui->LblRunde->text(), QStringLiteral("Profi-Runde, Finale"));

    TSpiel* vorrunde = Spiel();
    // Winner 0 means a draw, shown in words where a team name would stand.
    vorrunde->SetGewinner(0);
    dlg.SetSprache(TSprache::Englisch);
    // The dialog changes from a knock-out to a preliminary match, so nothing of the Profi round
    // may remain in the round label.
    dlg.Init(*vorrunde);
    EXPECT_EQ(dlg.ui->LblGewinner->text(), QStringLiteral("none (tie)"));
    EXPECT_EQ(dlg.ui->LblRunde->text(), QStringLiteral("Qualification Round 2"));
    EXPECT_EQ(dlg.ui->LblUnentschieden->text(), QStringLiteral("tie"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Edit Result"));
}

} // namespace
