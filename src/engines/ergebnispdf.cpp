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

class TSeitenmaler
{
public:
    TSeitenmaler(QPainter& aPainter, const TErgebnisPDFListe& aListe) : FPainter(aPainter), FListe(aListe) {}

    void Kopf(int aSeite)
    {
        SetzeSchrift(6, true);
        Links(30, 15, FListe.Turniername);
        SetzeSchrift(5.5, true);
        Links(30, 25, FListe.Titel);
        SetzeSchrift(4.5, true);
        Mitte(20, 43, QStringLiteral("Platz"));
        Links(32, 43, QStringLiteral("Team"));
        for (const TErgebnisPDFSpalte& spalte : FListe.Spalten)
            Mitte(spalte.X, 43, spalte.Kopf);
        SetzeSchrift(4.5, false);
        Links(180, 10, FListe.Datum);
        Links(100, 280, QStringLiteral("- %1 -").arg(aSeite));
    }

    void Zeile(double aY, const TErgebnisPDFZeile& aZeile)
    {
        Mitte(20, aY, aZeile.Platz);
        Links(32, aY, aZeile.Name);
        const std::size_t spalten = std::min<std::size_t>(FListe.Spalten.size(), aZeile.Werte.size());
        for (std::size_t i = 0; i < spalten; ++i)
            Mitte(FListe.Spalten[i].X, aY, aZeile.Werte.at(static_cast<qsizetype>(i)));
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
    // aX, aY: the top left corner of the text.
    void Links(double aX, double aY, const QString& aText)
    {
        if (aText.isEmpty())
            return;
        FPainter.drawText(QPointF(MMZuDruckpunkten(aX), MMZuDruckpunkten(aY) + FMetrik.ascent()), aText);
    }
    // aX: the horizontal centre of the text; aY its top.
    void Mitte(double aX, double aY, const QString& aText)
    {
        if (aText.isEmpty())
            return;
        const double breite = FMetrik.horizontalAdvance(aText);
        FPainter.drawText(QPointF(MMZuDruckpunkten(aX) - breite / 2, MMZuDruckpunkten(aY) + FMetrik.ascent()), aText);
    }

    QPainter& FPainter;
    const TErgebnisPDFListe& FListe;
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
