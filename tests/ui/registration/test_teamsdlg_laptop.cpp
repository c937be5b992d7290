// The registration dialog on a laptop's 1024 x 768 screen in German, English and French: the
// window keeps inside the screen, and every button, box and list column can be reached, seen
// whole or by scrolling.

#include "teamsdlgfixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

#include "support/bildschirmfoto.h"
#include "support/monitorkind.h"

namespace {

// The cases below run as children on the laptop's screen (TEST(TeamsDlgAufLaptop, ...)).
const char* const kLaptopKind = "QUIB_TEST_ANMELDUNG_LAPTOP";

class TeamsDlgLaptop : public TeamsDlgTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kLaptopKind))
            GTEST_SKIP() << "runs as a child on a 1024 x 768 screen";
        TeamsDlgTest::SetUp();
        // Five disciplines a man may enter alone (the widest row of buttons) and two pairs.
        Disziplin(0, "OD", false, 0);
        Disziplin(1, "OE", true, 0);
        Disziplin(2, "HD", false, 1);
        Disziplin(3, "HE", true, 1);
        Disziplin(10, "DY", false, 6)->SetDYP(true);
        Disziplin(13, "XE", true, 0);
        Disziplin(15, "YE", true, 1);
        Turnier().SetStartgeldMitglieder(10);
        for (int i = 0; i < 24; ++i) {
            TSpieler* s = Spieler(100 + i, qPrintable(QStringLiteral("07-%1").arg(100 + i)), "Maximilian",
                                  qPrintable(QStringLiteral("Schwarzenberger-%1").arg(i)), true, 1);
            if (i < 12) {
                TDisziplin* oe = Turnier().Disziplin(1);
                auto team = std::make_unique<TTeam>(-1, 1);
                team->SetSpieler1(s);
                team->SetEinzel(true);
                team->SetAngemeldet(true);
                team->SetTeamnr(i + 1);
                s->AddTeam(team.get(), oe, false);
                oe->AddTeam(std::move(team));
            }
        }
        Spieler(1, "07-001", "Max", "Maier", true, 1);
        Spieler(2, "07-002", "Otto", "Meier", true, 1);
        // The central register numbers a player typed in here "qb" and his id.
        Spieler(3, "qb1000004711", "Luc", "Martin", true, 1);
        Spieler(4, "qb1000004712", "Léa", "Petit", false, 2);
    }

    // aWidget and every box it sits in lie inside the one around them, up to the dialog; a
    // scrolled area counts as holding what its contents hold.
    static bool Erreichbar(const QWidget& aWidget, const QWidget& aDialog, std::string& aWo)
    {
        const QWidget* w = &aWidget;
        while (w && w != &aDialog) {
            const QWidget* eltern = w->parentWidget();
            if (!eltern)
                return false;
            if (auto* flaeche = qobject_cast<const QAbstractScrollArea*>(eltern->parentWidget());
                flaeche && flaeche->viewport() == eltern)
                return true;
            if (!w->isWindow() && !QRect(QPoint(0, 0), eltern->size()).contains(w->geometry())) {
                aWo = w->objectName().toStdString() + " " + std::to_string(w->x()) + "," + std::to_string(w->y()) + " "
                    + std::to_string(w->width()) + "x" + std::to_string(w->height()) + " outside "
                    + eltern->objectName().toStdString() + " " + std::to_string(eltern->width()) + "x"
                    + std::to_string(eltern->height());
                return false;
            }
            w = eltern;
        }
        return w == &aDialog;
    }

    // Every column of aGrid can be seen, directly or through its scroll bar, and the grid shows
    // a few rows.
    static void SpaltenErreichbar(QTableView* aGrid, const std::string& aWo)
    {
        ASSERT_NE(aGrid, nullptr) << aWo;
        EXPECT_TRUE(aGrid->isVisible()) << aWo;
        const QHeaderView* kopf = aGrid->horizontalHeader();
        const int sichtbar = aGrid->viewport()->width() + aGrid->horizontalScrollBar()->maximum();
        EXPECT_GE(sichtbar, kopf->length()) << aWo;
        EXPECT_GE(aGrid->viewport()->width(), 150) << aWo;
        EXPECT_GE(aGrid->viewport()->height(), 4 * aGrid->verticalHeader()->defaultSectionSize()) << aWo;
        for (int i = 0; i < kopf->count(); ++i) {
            const QString titel = aGrid->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GT(kopf->sectionSize(i), 0) << aWo << ", column " << titel.toStdString();
        }
        if (kopf->length() > aGrid->viewport()->width()) {
            EXPECT_TRUE(aGrid->horizontalScrollBar()->isVisible()) << aWo;
        }
    }
};

// Opened as the main window opens it, with two players chosen: the frame inside the screen, its
// smallest size too, every control whole inside its boxes and every column reachable, in three
// languages.
TEST_F(TeamsDlgLaptop, GanzerDialogErreichbar)
{
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(flaeche.size(), QSize(1024, 768));
    const struct {
        TSprache Sprache;
        const char* Kurz;
    } sprachen[] = {{TSprache::Deutsch, "de"}, {TSprache::Englisch, "en"}, {TSprache::Franzoesisch, "fr"}};
    for (const auto& sprache : sprachen) {
        const std::string fall = sprache.Kurz;
        fDaten->Einstellungen().SetSprache(static_cast<int>(sprache.Sprache));
        fDlg = std::make_unique<TTeamsDlg>();
        TTeamsDlg& dlg = *fDlg;
        dlg.Init(true, false, -1);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.GridSpielerDblClick(Zeile(fDaten->GetSpielerBySpielerNr(QStringLiteral("07-001"))));
        dlg.GridSpielerDblClick(Zeile(fDaten->GetSpielerBySpielerNr(QStringLiteral("07-002"))));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_EQ(SichtbareTexte(1).size(), 5u) << fall;
        U().PageControlTeamlisten->setCurrentWidget(dlg.TeamGrid(1)->parentWidget());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        Bildschirmfoto(dlg, QStringLiteral("anmeldung_laptop_%1.png").arg(QLatin1String(sprache.Kurz)));

        const QRect rahmen = dlg.frameGeometry();
        EXPECT_TRUE(flaeche.contains(rahmen)) << fall << ": " << rahmen.x() << "," << rahmen.y() << " " << rahmen.width()
                                              << "x" << rahmen.height();
        const QSize kleinste = dlg.minimumSize().expandedTo(dlg.minimumSizeHint());
        EXPECT_LE(kleinste.width(), flaeche.width()) << fall;
        EXPECT_LE(kleinste.height(), flaeche.height()) << fall;

        for (QWidget* w : dlg.findChildren<QWidget*>()) {
            const bool steuerelement = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                                    || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTableView*>(w);
            if (!steuerelement || !w->isVisible() || w->objectName().isEmpty())
                continue;
            std::string wo;
            EXPECT_TRUE(Erreichbar(*w, dlg, wo)) << fall << ": " << w->objectName().toStdString() << ", " << wo;
            // Buttons and boxes keep room for their whole caption.
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                EXPECT_GE(w->width(), w->minimumSizeHint().width())
                    << fall << ": " << w->objectName().toStdString() << " \"" << static_cast<QAbstractButton*>(w)->text().toStdString() << "\"";
            }
        }
        SpaltenErreichbar(U().GridSpieler, fall + ", players");
        // Every player's number stands whole in its column: as wide as the cells shown ask
        // their delegate for.
        const QAbstractItemView* spieler = U().GridSpieler;
        EXPECT_GE(U().GridSpieler->columnWidth(0), spieler->sizeHintForColumn(0)) << fall;
        QTabWidget* reiter = U().PageControlTeamlisten;
        for (int i = 0; i < reiter->count(); ++i) {
            reiter->setCurrentIndex(i);
            for (int j = 0; j < 5; ++j)
                QApplication::processEvents();
            SpaltenErreichbar(reiter->currentWidget()->findChild<QTableView*>(), fall + ", tab " + reiter->tabText(i).toStdString());
        }
        fDlg.reset();
    }
}

// A window manager that frames the dialog only after it is shown (as X11 ones do) and one whose
// frame is known at once: with the frame the window manager draws, the dialog lies inside the
// laptop's screen, the lowest row of its controls included.
TEST_F(TeamsDlgLaptop, RahmenDesFenstermanagersImBildschirm)
{
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(flaeche.size(), QSize(1024, 768));
    const struct {
        const char* Name;
        bool ErstNachDemZeigen;
        QMargins Rahmen;
    } faelle[] = {{"thin title bar, framed after show", true, QMargins(1, 20, 1, 5)},
                  {"tall title bar, framed after show", true, QMargins(4, 37, 4, 4)},
                  {"framed before show", false, QMargins(8, 31, 8, 8)}};
    for (const auto& f : faelle) {
        const std::string fall = f.Name;
        fDlg = std::make_unique<TTeamsDlg>();
        TTeamsDlg& dlg = *fDlg;
        bool gerahmt = !f.ErstNachDemZeigen;
        dlg.SetRahmenAbfrage([&gerahmt, &f]() -> std::optional<QMargins> {
            if (!gerahmt)
                return std::nullopt;
            return f.Rahmen;
        });
        dlg.Init(true, false, -1);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg)) << fall;
        // The window manager puts its frame where the dialog asked its frame to go and tells
        // the new size of the frame with a move of the inner window.
        const auto rahmen = [&dlg, &f] { return QRect(dlg.frameGeometry().topLeft(), dlg.size().grownBy(f.Rahmen)); };
        if (f.ErstNachDemZeigen) {
            gerahmt = true;
            QMoveEvent bewegt(dlg.pos(), dlg.pos());
            QApplication::sendEvent(&dlg, &bewegt);
        }
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QRect aussen = rahmen();
        EXPECT_TRUE(flaeche.contains(aussen)) << fall << ": " << aussen.x() << "," << aussen.y() << " " << aussen.width() << "x"
                                              << aussen.height();
        // The lowest row of the controls is inside the dialog.
        const QWidget* unten = U().PnlInfofenster;
        const QPoint ende = unten->mapTo(&dlg, QPoint(0, unten->height()));
        EXPECT_LE(ende.y(), dlg.height()) << fall;
        // The frame known, nothing more is given away than it takes.
        EXPECT_GE(aussen.height(), flaeche.height() - 2) << fall;
        fDlg.reset();
    }
}

TEST(TeamsDlgAufLaptop, GanzerDialogErreichbar)
{
    const monitorkind::TKindErgebnis kind = monitorkind::AufMonitorenAusfuehren(
        QStringLiteral("TeamsDlgLaptop.*"), {QRect(0, 0, 1024, 768)}, kLaptopKind, QStringLiteral("1"));
    const std::string ausgabe = kind.Ausgabe.toStdString();
    EXPECT_EQ(kind.ExitCode, 0) << ausgabe;
    EXPECT_TRUE(monitorkind::AlleFaelleBestanden(kind.Ausgabe)) << ausgabe;
    EXPECT_FALSE(kind.Ausgabe.contains("[  FAILED  ]")) << ausgabe;
}

} // namespace
