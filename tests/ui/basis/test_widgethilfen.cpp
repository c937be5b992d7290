// The shared widget helpers: a log pane scrolled to its last line, the keyboard state asked at
// this moment, and a form's catalogue texts put onto its controls by object name.

#include "ui/main/basis/widgethilfen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "utility/ttextuebersetzer.h"

namespace {

template <class TEdit>
void PruefeZumEnde(TEdit& aEdit)
{
    aEdit.resize(300, 120);
    aEdit.show();
    for (int i = 0; i < 200; ++i)
        aEdit.appendPlainText(QStringLiteral("Zeile %1").arg(i));
    aEdit.verticalScrollBar()->setValue(0);
    QTextCursor anfang = aEdit.textCursor();
    anfang.movePosition(QTextCursor::Start);
    aEdit.setTextCursor(anfang);
    ASSERT_GT(aEdit.verticalScrollBar()->maximum(), 0);

    RichEditZumEnde(&aEdit);
    EXPECT_EQ(aEdit.verticalScrollBar()->value(), aEdit.verticalScrollBar()->maximum());
    EXPECT_TRUE(aEdit.textCursor().atEnd());
    EXPECT_FALSE(aEdit.textCursor().hasSelection());
}

// QTextEdit has no appendPlainText: the same test through append.
class TextEdit : public QTextEdit
{
public:
    void appendPlainText(const QString& aText) { append(aText); }
};

} // namespace

TEST(WidgetHilfen, RichEditZumEndeZeigtDieLetzteZeile)
{
    QPlainTextEdit einfach;
    PruefeZumEnde(einfach);
    TextEdit reich;
    PruefeZumEnde(reich);
    RichEditZumEnde(static_cast<QPlainTextEdit*>(nullptr)); // nothing to scroll, no crash
}

TEST(WidgetHilfen, TasteGedruecktLiestDenZustandDerTastaturJetzt)
{
    QWidget fenster;
    fenster.show();
    const struct {
        Qt::Key Taste;
        Qt::KeyboardModifier Modifikator;
    } faelle[] = {{Qt::Key_Shift, Qt::ShiftModifier},
                  {Qt::Key_Control, Qt::ControlModifier},
                  {Qt::Key_Alt, Qt::AltModifier}};
    for (const auto& f : faelle) {
        EXPECT_FALSE(TasteGedrueckt(f.Taste)) << f.Taste;
        QTest::keyPress(&fenster, f.Taste, f.Modifikator);
        EXPECT_TRUE(TasteGedrueckt(f.Taste)) << f.Taste;
        // Only the key held counts.
        for (const auto& andere : faelle) {
            if (andere.Taste != f.Taste) {
                EXPECT_FALSE(TasteGedrueckt(andere.Taste)) << f.Taste << "/" << andere.Taste;
            }
        }
        QTest::keyRelease(&fenster, f.Taste, Qt::NoModifier);
        EXPECT_FALSE(TasteGedrueckt(f.Taste)) << f.Taste;
    }
    EXPECT_FALSE(TasteGedrueckt(Qt::Key_A));
}

TEST(WidgetHilfen, FormtexteNachObjektnamenUndSpracheOhneTextBleibtDerAlte)
{
    QMainWindow form;
    form.setObjectName(QStringLiteral("FormTurnier"));
    form.setWindowTitle(QStringLiteral("Titel"));
    QMenu* datei = form.menuBar()->addMenu(QStringLiteral("?"));
    datei->setObjectName(QStringLiteral("MenuItemDatei"));
    QAction* beenden = datei->addAction(QStringLiteral("?"));
    beenden->setObjectName(QStringLiteral("ActBeenden"));
    auto* reiter = new QTabWidget(&form);
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("TabSheetUebersicht"));
    reiter->addTab(seite, QStringLiteral("?"));
    auto* label = new QLabel(QStringLiteral("bleibt"), seite);
    label->setObjectName(QStringLiteral("LblStatus"));
    auto* ohneName = new QPushButton(QStringLiteral("auch"), seite);
    form.setCentralWidget(reiter);

    const struct {
        TSprache Sprache;
        const char* Datei;
        const char* Beenden;
        const char* Uebersicht;
    } faelle[] = {{TSprache::Deutsch, "Datei", "Beenden", "Übersicht"},
                  {TSprache::Englisch, "File", "Quit", "Overview"},
                  {TSprache::Franzoesisch, "Fichier", "Quitter", "Vue d'ensemble"},
                  {TSprache::Niederlaendisch, "Datei", "Beenden", "Übersicht"}};
    TTextUebersetzer uebersetzer(QStringLiteral("FormTurnier"));
    for (const auto& f : faelle) {
        uebersetzer.SetSprache(f.Sprache);
        WendeFormtexteAn(&form, uebersetzer);
        EXPECT_EQ(datei->title(), QString::fromUtf8(f.Datei));
        EXPECT_EQ(beenden->text(), QString::fromUtf8(f.Beenden));
        EXPECT_EQ(reiter->tabText(0), QString::fromUtf8(f.Uebersicht));
        // Controls without a catalogue text keep theirs.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Titel"));
        EXPECT_EQ(label->text(), QStringLiteral("bleibt"));
        EXPECT_EQ(ohneName->text(), QStringLiteral("auch"));
    }
}

// A window and its frame in the work area of a 1024 x 768 laptop whose panel takes the top 24
// rows: the frame ends inside, the size shrinks only as far as it must and never below the
// smallest, and with a frame larger than the area its title bar stays on the screen.
struct TFensterFall {
    const char* Name;
    QRect Innen;
    QMargins Rahmen;
    QSize Mindestens;
    QRect Erwartet;
};

class FensterInFlaecheTest : public ::testing::TestWithParam<TFensterFall>
{
};

TEST_P(FensterInFlaecheTest, RahmenBleibtInDerFlaeche)
{
    const TFensterFall& f = GetParam();
    const QRect flaeche(0, 24, 1024, 744);
    const QRect innen = FensterInFlaeche(flaeche, f.Innen, f.Rahmen, f.Mindestens);
    EXPECT_EQ(innen, f.Erwartet) << f.Name;
    if (f.Mindestens.height() + f.Rahmen.top() + f.Rahmen.bottom() <= flaeche.height()) {
        EXPECT_TRUE(flaeche.contains(innen.marginsAdded(f.Rahmen))) << f.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WidgetHilfen, FensterInFlaecheTest,
    ::testing::Values(
        // Fits already: stays where and as large as it is.
        TFensterFall{"passt", QRect(100, 100, 600, 400), QMargins(1, 20, 1, 5), QSize(300, 200), QRect(100, 100, 600, 400)},
        // The designed size on the laptop: the title bar and the border below count too.
        TFensterFall{"zu gross", QRect(0, 0, 1264, 782), QMargins(1, 20, 1, 5), QSize(600, 500), QRect(1, 44, 1022, 719)},
        // Off at the bottom right: moved back, size kept.
        TFensterFall{"verschoben", QRect(700, 600, 400, 300), QMargins(4, 30, 4, 4), QSize(100, 100), QRect(620, 464, 400, 300)},
        // Smaller than the smallest size it can take: the smallest, with its title bar inside.
        TFensterFall{"Mindestgroesse", QRect(0, 0, 1264, 782), QMargins(4, 30, 4, 4), QSize(1100, 760), QRect(4, 54, 1100, 760)},
        // A window without frame (or on a platform without one) may fill the area.
        TFensterFall{"ohne Rahmen", QRect(-10, -10, 1264, 782), QMargins(), QSize(), QRect(0, 24, 1024, 744)}),
    [](const ::testing::TestParamInfo<TFensterFall>& aInfo) {
        QString name = QString::fromLatin1(aInfo.param.Name);
        name.remove(QLatin1Char(' '));
        return name.toStdString();
    });
