// The one-line text label draws exactly the pixels of a plain label, for the fonts, alignments,
// colours and widths the match rows use, and lays its text out once while it repaints unchanged.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "support/monitorkind.h"
#include "ui/display/ttextlabel.h"
#include "ui/main/basis/schriften.h"

namespace {

// The case below runs as a child on two monitors of 96 and 144 dpi side by side, with Qt's
// high-dpi scaling off (TEST(TextLabelTest, MisstUndZeichnetAufJedemBildschirmNeu)).
const char* const kAufloesungKind = "QUIB_TEST_TEXTLABEL_AUFLOESUNG";

struct TFall {
    QString Text;
    int Groesse;
    bool Fett;
    Qt::Alignment Ausrichtung;
    int Breite;
};

// aLabel on a yellow background, red text, in a widget of its own; the picture of that widget.
QImage Bild(QLabel& aLabel, const TFall& aFall)
{
    QWidget grund;
    grund.resize(aFall.Breite + 20, 60);
    grund.setAutoFillBackground(true);
    QPalette palette = grund.palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 0));
    palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
    grund.setPalette(palette);
    aLabel.setParent(&grund);
    QFont schrift = schriften::Sans(aFall.Groesse);
    schrift.setBold(aFall.Fett);
    aLabel.setFont(schrift);
    aLabel.setAlignment(aFall.Ausrichtung);
    aLabel.setText(aFall.Text);
    aLabel.setGeometry(10, 7, aFall.Breite, 43);
    const QImage bild = grund.grab().toImage().convertToFormat(QImage::Format_RGB32);
    aLabel.setParent(nullptr);
    return bild;
}

TEST(TextLabelTest, ZeichnetWieEinLabel)
{
    const Qt::Alignment links = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment mitte = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    const std::vector<TFall> faelle{
        {QStringLiteral("D0 Vorr."), 10, false, links, 90},
        {QStringLiteral("1"), 10, false, mitte, 41},
        {QStringLiteral("vs"), 10, false, mitte, 32},
        {QStringLiteral("12 Min."), 10, false, rechts, 77},
        {QStringLiteral("L. Schwarzenberger"), 10, false, mitte, 131},
        {QStringLiteral("Ä. Müller-Lüdenscheidt / Ö. Groß"), 13, false, links, 403},
        // A size whose line height leaves half a pixel to centre.
        {QStringLiteral("Groß"), 13, false, mitte, 80},
        {QStringLiteral("Ä. Müller-Lüdenscheidt"), 10, false, rechts, 403},
        {QStringLiteral("M. Krüger / J. Wagner"), 17, true, mitte, 250},
        // Narrower than its text: cut at the label's edge.
        {QStringLiteral("P. Schwarzenberger / P. Lehmann"), 14, false, mitte, 120},
        {QStringLiteral("T. Zimmermann"), 22, false, rechts, 60},
        {QStringLiteral("Frei"), 32, true, Qt::AlignCenter, 200},
        {QStringLiteral("Runde 3"), 9, false, Qt::AlignLeft | Qt::AlignTop, 80},
        {QStringLiteral("Tisch 7"), 11, false, Qt::AlignRight | Qt::AlignBottom, 95},
        // The separator between a team's two names, spaces at both ends.
        {QStringLiteral(" / "), 10, false, mitte, 15},
        {QStringLiteral(" / "), 13, false, mitte, 16},
        {QStringLiteral(" / "), 17, true, mitte, 40},
        {QStringLiteral(" / "), 10, false, links, 20},
        {QStringLiteral(" / "), 10, false, rechts, 20},
        {QStringLiteral("  Groß "), 13, false, rechts, 90},
        {QStringLiteral(" Groß  "), 13, false, links, 90},
        {QStringLiteral("  Groß "), 13, false, mitte, 91},
        {QStringLiteral(" Groß"), 11, false, mitte, 90},
        // Narrower than its text.
        {QStringLiteral(" / "), 14, false, mitte, 6},
    };
    for (const TFall& fall : faelle) {
        QLabel schlicht;
        TTextLabel eigen;
        const QImage soll = Bild(schlicht, fall);
        const QImage ist = Bild(eigen, fall);
        EXPECT_TRUE(ist == soll) << fall.Text.toStdString() << " size " << fall.Groesse;
    }
}

TEST(TextLabelTest, LegtDenTextNurBeiAenderungNeuAus)
{
    QWidget grund;
    grund.resize(300, 40);
    // A label centred in aBreite pixels, repainted line by line as on a scrolling screen.
    const auto zeilenweise = [&grund](const QString& aText, int aBreite) {
        auto* label = new TTextLabel(aText, &grund);
        label->setGeometry(0, 0, aBreite, 40);
        label->setAlignment(Qt::AlignCenter);
        for (int i = 0; i < 5; ++i)
            (void)label->grab(QRect(0, i, aBreite, 1));
        return label;
    };
    TTextLabel* label = zeilenweise(QStringLiteral("A. Becker / A. Schulz"), 300);
    EXPECT_EQ(label->Satzlaeufe(), 1);
    label->setText(QStringLiteral("J. Richter / J. Klein"));
    (void)label->grab();
    EXPECT_EQ(label->Satzlaeufe(), 2);
    label->setFont(schriften::Sans(20));
    (void)label->grab();
    EXPECT_EQ(label->Satzlaeufe(), 3);
    // Anything but a plain line is the plain label's: rich text is not laid out here.
    label->setText(QStringLiteral("<b>fett</b>"));
    (void)label->grab();
    EXPECT_EQ(label->Satzlaeufe(), 3);

    // The separator between a team's two names has spaces at both ends and is laid out once too.
    EXPECT_EQ(zeilenweise(QStringLiteral(" / "), 30)->Satzlaeufe(), 1);
}

TEST(TextLabelTest, WirdRichTextWennDasFormatWechselt)
{
    // The same text laid out as plain text, then shown as what it is: rich text.
    const TFall fall{QStringLiteral("<b>fett</b>"), 12, false, Qt::AlignLeft | Qt::AlignVCenter, 120};
    TTextLabel eigen;
    eigen.setTextFormat(Qt::PlainText);
    const QImage alsText = Bild(eigen, fall);
    eigen.setTextFormat(Qt::AutoText);
    const QImage ist = Bild(eigen, fall);
    QLabel schlicht;
    const QImage soll = Bild(schlicht, fall);
    EXPECT_FALSE(alsText == soll);
    EXPECT_TRUE(ist == soll);
}

// A label of an information screen that moves to a monitor of another resolution measures and
// draws its text as a plain label does there. A font equals itself at every resolution, so a
// width or a line kept by the font alone stayed the one of the first monitor (233 pixels
// where 350 stand).
TEST(TextLabelAufloesung, MisstUndZeichnetAufJedemBildschirmNeu)
{
    if (!qEnvironmentVariableIsSet(kAufloesungKind))
        GTEST_SKIP() << "runs as a child on two monitors of 96 and 144 dpi";
    const QList<QScreen*> bildschirme = QGuiApplication::screens();
    ASSERT_EQ(bildschirme.size(), 2);
    ASSERT_EQ(qRound(bildschirme[0]->logicalDotsPerInchY()), 96);
    ASSERT_EQ(qRound(bildschirme[1]->logicalDotsPerInchY()), 144);

    // The label and a plain one below it, each on a yellow ground of its own.
    QWidget fenster;
    fenster.resize(900, 200);
    const auto grund = [&fenster](QLabel* aLabel, int aOben) {
        auto* flaeche = new QWidget(&fenster);
        flaeche->setGeometry(0, aOben, 900, 100);
        flaeche->setAutoFillBackground(true);
        QPalette palette = flaeche->palette();
        palette.setColor(QPalette::Window, QColor(255, 255, 0));
        palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
        flaeche->setPalette(palette);
        aLabel->setParent(flaeche);
        aLabel->setText(QStringLiteral("Ä. Müller-Lüdenscheidt / Ö. Groß"));
        aLabel->setFont(schriften::Sans(13));
        aLabel->setAlignment(Qt::AlignCenter);
        aLabel->setGeometry(10, 10, 880, 80);
        return flaeche;
    };
    auto* label = new TTextLabel;
    auto* schlicht = new QLabel;
    QWidget* eigenerGrund = grund(label, 0);
    QWidget* schlichterGrund = grund(schlicht, 100);
    fenster.move(bildschirme[0]->geometry().topLeft() + QPoint(20, 20));
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));

    std::vector<int> breiten;
    for (QScreen* bildschirm : {bildschirme[0], bildschirme[1], bildschirme[0], bildschirme[1]}) {
        fenster.move(bildschirm->geometry().topLeft() + QPoint(20, 20));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const int dpi = qRound(bildschirm->logicalDotsPerInchY());
        ASSERT_EQ(label->logicalDpiY(), dpi);
        const int soll = schlicht->fontMetrics().horizontalAdvance(schlicht->text());
        EXPECT_EQ(label->Textbreite(), soll) << dpi << " dpi";
        EXPECT_EQ(label->Textbreite(label->text()), soll) << dpi << " dpi";
        EXPECT_TRUE(eigenerGrund->grab().toImage() == schlichterGrund->grab().toImage()) << dpi << " dpi";
        breiten.push_back(soll);
    }
    // The monitors differ, so a width kept from the other one shows.
    EXPECT_GT(breiten[1], breiten[0] * 4 / 3);
}

TEST(TextLabelTest, MisstUndZeichnetAufJedemBildschirmNeu)
{
    const monitorkind::TKindErgebnis kind = monitorkind::AufMonitorenAusfuehren(
        QStringLiteral("TextLabelAufloesung.*"), {QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)}, kAufloesungKind,
        QStringLiteral("1"), {96, 144});
    const std::string ausgabe = kind.Ausgabe.toStdString();
    EXPECT_EQ(kind.ExitCode, 0) << ausgabe;
    EXPECT_TRUE(monitorkind::AlleFaelleBestanden(kind.Ausgabe)) << ausgabe;
}

} // namespace
