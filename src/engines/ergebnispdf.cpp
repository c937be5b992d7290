#include "engines/ergebnispdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "utility/nxlogging.h"
#include "utility/programmpfad.h"
#include "utility/unitutility.h"

namespace {

const QString Modul = QStringLiteral("ErgebnisPDF");

// Dots per inch of the canvas; MMZuDruckpunkten converts for exactly this resolution.
constexpr int Aufloesung = 600;

// The family every list is drawn in. The program brings its own choice instead of whatever the
// system's font configuration offers, so that the lists look the same on every machine and
// cover every German letter.
QString Schriftfamilie()
{
    static const QString familie = [] {
        const QString ordner = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
        QString gefunden;
        for (const char* datei : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(ordner + QLatin1String(datei));
            if (id < 0 || !gefunden.isEmpty())
                continue;
            const QStringList familien = QFontDatabase::applicationFontFamilies(id);
            if (!familien.isEmpty())
                gefunden = familien.first();
        }
        if (gefunden.isEmpty()) {
            gefunden = QStringLiteral("DejaVu Sans");
            if (TNxLogger* logger = getDefaultLogger())
                logger->warn(Modul,
                             QStringLiteral("Schrift DejaVu Sans nicht in ") + ordner
                                 + QStringLiteral(" gefunden, die Systemschrift wird verwendet."),
                             NXLCAT_NONE);
        }
        return gefunden;
    }();
    return familie;
}

// The horizontal room of the list's columns in millimetres: the placing column is centred on
// 20, the name runs from 32 up to the first further column, every further column is centred on
// its x and reaches halfway to its neighbours (the last one at most to the page's margin).
struct TSpaltenraum {
    static constexpr double PlatzMitte = 20;
    static constexpr double NameLinks = 32;
    double NameBis = ErgebnisPDF::Seitenbreite - ErgebnisPDF::RandRechts;
    std::vector<double> Halbbreiten;

    explicit TSpaltenraum(const std::vector<TErgebnisPDFSpalte>& aSpalten)
    {
        const double rechts = ErgebnisPDF::Seitenbreite - ErgebnisPDF::RandRechts / 2;
        for (std::size_t i = 0; i < aSpalten.size(); ++i) {
            const double x = aSpalten[i].X;
            double halb = std::max(rechts - x, 0.0);
            if (i + 1 < aSpalten.size())
                halb = std::min(halb, (aSpalten[i + 1].X - x) / 2);
            if (i > 0)
                halb = std::min(halb, (x - aSpalten[i - 1].X) / 2);
            Halbbreiten.push_back(std::max(halb - ErgebnisPDF::Spaltenabstand / 2, 0.0));
        }
        if (!aSpalten.empty()) {
            // The first column's own room, as wide to its left as to its right.
            const double halb = Halbbreiten.front() + ErgebnisPDF::Spaltenabstand / 2;
            NameBis = std::min(NameBis, aSpalten.front().X - halb - ErgebnisPDF::Spaltenabstand);
        }
    }
    double PlatzBreite() const { return 2 * (NameLinks - PlatzMitte) - ErgebnisPDF::Spaltenabstand; }
    double NameBreite() const { return std::max(NameBis - NameLinks, 0.0); }
};

class TSeitenmaler
{
public:
    TSeitenmaler(QPainter& aPainter, const TErgebnisPDFListe& aListe)
        : FPainter(aPainter), FListe(aListe), FRaum(aListe.Spalten)
    {
    }

    void Kopf(int aSeite)
    {
        const double kopfBreite = ErgebnisPDF::Seitenbreite - ErgebnisPDF::RandRechts - 30;
        SetzeSchrift(6, true);
        Links(30, 15, FListe.Turniername, kopfBreite);
        SetzeSchrift(5.5, true);
        Links(30, 25, FListe.Titel, kopfBreite);
        SetzeSchrift(4.5, true);
        Mitte(TSpaltenraum::PlatzMitte, 43, QStringLiteral("Platz"), FRaum.PlatzBreite());
        Links(TSpaltenraum::NameLinks, 43, QStringLiteral("Team"), FRaum.NameBreite());
        for (std::size_t i = 0; i < FListe.Spalten.size(); ++i)
            Mitte(FListe.Spalten[i].X, 43, FListe.Spalten[i].Kopf, 2 * FRaum.Halbbreiten[i]);
        SetzeSchrift(4.5, false);
        Links(180, 10, FListe.Datum, ErgebnisPDF::Seitenbreite - 180);
        Links(100, 280, QStringLiteral("- %1 -").arg(aSeite), ErgebnisPDF::Seitenbreite - 100);
    }

    void Zeile(double aY, const TErgebnisPDFZeile& aZeile)
    {
        Mitte(TSpaltenraum::PlatzMitte, aY, aZeile.Platz, FRaum.PlatzBreite());
        Links(TSpaltenraum::NameLinks, aY, aZeile.Name, FRaum.NameBreite());
        const std::size_t spalten = std::min<std::size_t>(FListe.Spalten.size(), aZeile.Werte.size());
        for (std::size_t i = 0; i < spalten; ++i)
            Mitte(FListe.Spalten[i].X, aY, aZeile.Werte.at(static_cast<qsizetype>(i)), 2 * FRaum.Halbbreiten[i]);
    }

private:
    // aHoeheMM is the height of a line of text (ascent + descent), as the height of a
    // character cell is measured on the canvas; the em size follows from the font's metrics.
    void SetzeSchrift(double aHoeheMM, bool aFett)
    {
        QFont schrift(Schriftfamilie());
        schrift.setBold(aFett);
        // No ligatures: the lists stay searchable and copyable letter by letter ("ff", "fi").
        schrift.setStyleStrategy(QFont::PreferNoShaping);
        constexpr int Bezug = 1000;
        schrift.setPixelSize(Bezug);
        const QFontMetricsF bezug(schrift, FPainter.device());
        const double zeile = bezug.ascent() + bezug.descent();
        const int hoehe = MMZuDruckpunkten(aHoeheMM);
        schrift.setPixelSize(zeile > 0 ? std::max(1, qRound(hoehe * Bezug / zeile)) : hoehe);
        FPainter.setFont(schrift);
        FMetrik = QFontMetricsF(schrift, FPainter.device());
    }
    // aText as it fits into aBreiteMM: shortened with "…" when it is wider.
    QString Passend(const QString& aText, double aBreiteMM) const
    {
        const double breite = MMZuDruckpunkten(aBreiteMM);
        if (FMetrik.horizontalAdvance(aText) <= breite)
            return aText;
        return FMetrik.elidedText(aText, Qt::ElideRight, breite);
    }
    // aX, aY: the top left corner of the text.
    void Links(double aX, double aY, const QString& aText, double aBreiteMM)
    {
        const QString text = Passend(aText, aBreiteMM);
        if (text.isEmpty())
            return;
        FPainter.drawText(QPointF(MMZuDruckpunkten(aX), MMZuDruckpunkten(aY) + FMetrik.ascent()), text);
    }
    // aX: the horizontal centre of the text; aY its top.
    void Mitte(double aX, double aY, const QString& aText, double aBreiteMM)
    {
        const QString text = Passend(aText, aBreiteMM);
        if (text.isEmpty())
            return;
        const double breite = FMetrik.horizontalAdvance(text);
        FPainter.drawText(QPointF(MMZuDruckpunkten(aX) - breite / 2, MMZuDruckpunkten(aY) + FMetrik.ascent()), text);
    }

    QPainter& FPainter;
    const TErgebnisPDFListe& FListe;
    TSpaltenraum FRaum;
    QFontMetricsF FMetrik{QFont()};
};

} // namespace

tl::expected<QByteArray, QString> ErstelleErgebnisPDF(const TErgebnisPDFListe& aListe)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return tl::make_unexpected(QStringLiteral("PDF-Datei kann ohne grafische Anwendung nicht erstellt werden."));

    QByteArray daten;
    QBuffer puffer(&daten);
    if (!puffer.open(QIODevice::WriteOnly))
        return tl::make_unexpected(QStringLiteral("PDF-Puffer kann nicht geöffnet werden."));
    {
        QPdfWriter schreiber(&puffer);
        schreiber.setResolution(Aufloesung);
        if (!schreiber.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                 QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)))
            return tl::make_unexpected(QStringLiteral("PDF-Seitenformat A4 kann nicht gesetzt werden."));
        schreiber.setCreator(ProgrammName());
        schreiber.setTitle(aListe.Titel);

        QPainter maler;
        if (!maler.begin(&schreiber))
            return tl::make_unexpected(QStringLiteral("PDF-Dokument kann nicht begonnen werden."));
        maler.setPen(Qt::black);
        maler.setBackgroundMode(Qt::TransparentMode);
        TSeitenmaler seite(maler, aListe);
        int seitennummer = 1;
        seite.Kopf(seitennummer);
        double y = ErgebnisPDF::ErsteZeile;
        const std::size_t anzahl = aListe.Zeilen.size();
        for (std::size_t i = 0; i < anzahl; ++i) {
            seite.Zeile(y, aListe.Zeilen[i]);
            y += ErgebnisPDF::Zeilenabstand;
            if (y > ErgebnisPDF::LetzteZeileBis && i + 1 < anzahl) {
                if (!schreiber.newPage()) {
                    maler.end();
                    return tl::make_unexpected(QStringLiteral("Neue PDF-Seite kann nicht angelegt werden."));
                }
                ++seitennummer;
                seite.Kopf(seitennummer);
                y = ErgebnisPDF::ErsteZeile;
            }
        }
        if (!maler.end())
            return tl::make_unexpected(QStringLiteral("PDF-Dokument kann nicht abgeschlossen werden."));
    }
    return daten;
}
