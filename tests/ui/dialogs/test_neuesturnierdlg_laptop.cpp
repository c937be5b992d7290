// The tournament set-up form on a laptop's 1024 x 768 screen and on a 1280 x 1024 one, opened over
// the main window as the program opens it, in German, English and French: with any number of
// further disciplines added through its own buttons the form keeps inside the screen, "Weiter"
// stays in sight and every field can be reached, seen whole or by scrolling; in French every
// label's colon has its no-break space before it.

#include "ui/dialogs/tneuesturnierdlgv2.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

#include "dialogfixture.h"
#include "model/teinstellungen.h"
#include "support/bildschirmfoto.h"
#include "support/monitorkind.h"
#include "ui/dialogs/tzusatzdisziplin.h"
#include "ui_tneuesturnierdlgv2.h"

namespace {

// The cases below run as children on the monitor the parent case gives them.
const char* const kNeuesTurnierKind = "QUIB_TEST_NEUESTURNIER_MONITOR";

class NeuesTurnierAufMonitor : public DialogTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kNeuesTurnierKind))
            GTEST_SKIP() << "runs as a child on a given monitor";
        DialogTest::SetUp();
    }
    void TearDown() override
    {
        FDlg.reset();
        FHauptfenster.reset();
        DialogTest::TearDown();
    }

    static void Verarbeite()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The box aWidget scrolls in, or nullptr when it sits in the form directly.
    static QAbstractScrollArea* Rollbereich(const QWidget& aWidget, const QWidget& aDialog)
    {
        for (const QWidget* w = aWidget.parentWidget(); w && w != &aDialog; w = w->parentWidget()) {
            if (auto* flaeche = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); flaeche && flaeche->viewport() == w)
                return flaeche;
        }
        return nullptr;
    }

    static std::string Ort(const QRect& aRect)
    {
        return std::to_string(aRect.x()) + "," + std::to_string(aRect.y()) + " " + std::to_string(aRect.width()) + "x"
             + std::to_string(aRect.height());
    }

    // aWidget can be brought into sight: whole inside the form, or, inside a scrolled box,
    // whole inside its visible part once the box has scrolled to it.
    static void Erreichbar(QWidget& aWidget, QWidget& aDialog, const std::string& aFall)
    {
        const std::string name = aFall + ": " + aWidget.objectName().toStdString();
        if (auto* flaeche = qobject_cast<QScrollArea*>(Rollbereich(aWidget, aDialog))) {
            flaeche->ensureWidgetVisible(&aWidget, 0, 0);
            Verarbeite();
            const QWidget* sicht = flaeche->viewport();
            const QRect imBild(aWidget.mapTo(sicht, QPoint(0, 0)), aWidget.size());
            EXPECT_TRUE(sicht->rect().contains(imBild)) << name << " " << Ort(imBild) << " in " << Ort(sicht->rect());
            const QRect sichtImDialog(sicht->mapTo(&aDialog, QPoint(0, 0)), sicht->size());
            EXPECT_TRUE(aDialog.rect().contains(sichtImDialog)) << name << " scroll box " << Ort(sichtImDialog);
            return;
        }
        EXPECT_EQ(Rollbereich(aWidget, aDialog), nullptr) << name;
        const QRect imDialog(aWidget.mapTo(&aDialog, QPoint(0, 0)), aWidget.size());
        EXPECT_TRUE(aDialog.rect().contains(imDialog)) << name << " " << Ort(imDialog) << " in " << Ort(aDialog.rect());
    }

    // The form inside the screen's work area with "Weiter" in sight and every visible field
    // reachable.
    void PruefeForm(const std::string& aFall)
    {
        TNeuesTurnierDlgV2& dlg = *FDlg;
        Verarbeite();
        const QRect flaeche = dlg.screen()->availableGeometry();
        EXPECT_TRUE(flaeche.contains(dlg.frameGeometry())) << aFall << ": " << Ort(dlg.frameGeometry()) << " in "
                                                           << Ort(flaeche);
        QPushButton* weiter = dlg.ui->BtnWeiter;
        EXPECT_TRUE(weiter->isVisible()) << aFall;
        EXPECT_EQ(Rollbereich(*weiter, dlg), nullptr) << aFall << ": \"Weiter\" scrolls away";
        const QRect knopf(weiter->mapTo(&dlg, QPoint(0, 0)), weiter->size());
        EXPECT_TRUE(dlg.rect().contains(knopf)) << aFall << ": \"Weiter\" " << Ort(knopf) << " in " << Ort(dlg.rect());
        for (QWidget* w : dlg.findChildren<QWidget*>()) {
            const bool feld = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                           || qobject_cast<QAbstractSpinBox*>(w);
            if (!feld || !w->isVisible() || w->objectName().isEmpty() || qobject_cast<QLineEdit*>(w->parentWidget()))
                continue;
            Erreichbar(*w, dlg, aFall);
        }
        if (FSprache != TSprache::Franzoesisch)
            return;
        for (const QLabel* label : dlg.findChildren<QLabel*>()) {
            const QString text = label->text();
            if (label->isVisible() && text.endsWith(QLatin1Char(':'))) {
                EXPECT_TRUE(text.endsWith(QStringLiteral("\u00a0:")))
                    << aFall << ": " << label->objectName().toStdString() << " \"" << text.toStdString() << "\"";
            }
        }
    }

    TSprache FSprache = TSprache::Deutsch;

    std::unique_ptr<QWidget> FHauptfenster;
    std::unique_ptr<TNeuesTurnierDlgV2> FDlg;
};

// Opened over the main window, which fills the screen, then the further disciplines shown and
// fourteen of them added, each given its code in its own tab.
TEST_F(NeuesTurnierAufMonitor, VierzehnZusatzdisziplinenMitWeiterImBild)
{
    const struct {
        TSprache Sprache;
        const char* Kurz;
    } sprachen[] = {{TSprache::Deutsch, "de"}, {TSprache::Englisch, "en"}, {TSprache::Franzoesisch, "fr"}};
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string monitor = std::to_string(flaeche.width()) + "x" + std::to_string(flaeche.height());
    for (const auto& sprache : sprachen) {
        const std::string fall = monitor + " " + sprache.Kurz;
        FSprache = sprache.Sprache;
        FDaten->Einstellungen().SetSprache(static_cast<int>(sprache.Sprache));
        FHauptfenster = std::make_unique<QWidget>();
        FHauptfenster->setGeometry(flaeche);
        FHauptfenster->show();
        FDlg = std::make_unique<TNeuesTurnierDlgV2>(FHauptfenster.get());
        TNeuesTurnierDlgV2& dlg = *FDlg;
        dlg.Init(nullptr, false, false);
        dlg.SetSprache(sprache.Sprache);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg)) << fall;
        PruefeForm(fall + ", opened");

        Erreichbar(*dlg.ui->BtnZusatzdisziplinen, dlg, fall);
        Klick(dlg.ui->BtnZusatzdisziplinen);
        PruefeForm(fall + ", further disciplines shown");
        for (int i = 0; i < 14; ++i) {
            const std::string schritt = fall + ", " + std::to_string(i + 1) + " further";
            Erreichbar(*dlg.ui->BtnNeueDisziplin, dlg, schritt);
            Klick(dlg.ui->BtnNeueDisziplin);
            Verarbeite();
            auto* tab = qobject_cast<TZusatzDisziplin*>(dlg.ui->PageControlZusatzdisziplinen->currentWidget());
            ASSERT_NE(tab, nullptr) << schritt;
            Erreichbar(*tab->EditDisziplinBezKurz, dlg, schritt);
            QTest::keyClicks(tab->EditDisziplinBezKurz, QStringLiteral("Z") + QChar('A' + i));
            ASSERT_TRUE(tab->Possible()) << schritt;
            PruefeForm(schritt);
            if (i == 0)
                Bildschirmfoto(dlg, QStringLiteral("neuesturnier_%1_%2.png").arg(QString::fromStdString(monitor), QLatin1String(sprache.Kurz)));
            if (HasFailure())
                break;
        }
        EXPECT_EQ(dlg.TabAnzahl(), 14) << fall;
        FDlg.reset();
        FHauptfenster.reset();
        if (HasFailure())
            return;
    }
}

void AufMonitor(const QRect& aMonitor)
{
    const monitorkind::TKindErgebnis kind = monitorkind::AufMonitorenAusfuehren(
        QStringLiteral("NeuesTurnierAufMonitor.*"), {aMonitor}, kNeuesTurnierKind, QStringLiteral("1"));
    const std::string ausgabe = kind.Ausgabe.toStdString();
    EXPECT_EQ(kind.ExitCode, 0) << ausgabe;
    EXPECT_TRUE(monitorkind::AlleFaelleBestanden(kind.Ausgabe)) << ausgabe;
}

TEST(NeuesTurnierAufLaptop, VierzehnZusatzdisziplinenMitWeiterImBild)
{
    AufMonitor(QRect(0, 0, 1024, 768));
}

TEST(NeuesTurnierAufGrossemMonitor, VierzehnZusatzdisziplinenMitWeiterImBild)
{
    AufMonitor(QRect(0, 0, 1280, 1024));
}

} // namespace
