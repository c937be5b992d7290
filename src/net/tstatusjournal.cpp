#include "net/tstatusjournal.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <QFile>

#include "model/zeilenwerte.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"
#include "utility/textzeilendatei.h"

namespace {

QString Fehler(const QString& aAktion, const QString& aDatei, const QString& aGrund)
{
    return QStringLiteral("Datei %1 konnte nicht %2 werden: %3").arg(aDatei, aAktion, aGrund);
}

} // namespace

TStatusjournal::TStatusjournal() : FDatei(std::make_unique<QFile>()) {}

TStatusjournal::~TStatusjournal() = default;

tl::expected<void, QString> TStatusjournal::OeffnenGesperrt(const QString& aDatei)
{
    if (FDatei->isOpen() && FDatei->fileName() != aDatei)
        SchliessenGesperrt();
    if (FDatei->isOpen())
        return {};
    FDatei->setFileName(aDatei);
    if (!FDatei->open(QIODevice::ReadWrite | QIODevice::Append)) {
        const QString grund = FDatei->errorString();
        SchliessenGesperrt();
        return tl::make_unexpected(Fehler(QStringLiteral("geöffnet"), aDatei, grund));
    }
    // A line a stopped process left half written would swallow the first new one.
    const tl::expected<QByteArray, QString> bruchstueck = EntferneBruchstueck(*FDatei);
    if (!bruchstueck) {
        SchliessenGesperrt();
        return tl::make_unexpected(bruchstueck.error());
    }
    if (!bruchstueck->isEmpty())
        getDefaultLogger()->warn(QStringLiteral("TStatusjournal"), BruchstueckWarnung(aDatei, *bruchstueck));
    // From here on only this journal appends to the file (under the lock): its length is
    // counted, not looked up before every line.
    struct stat info {};
    if (::fstat(FDatei->handle(), &info) != 0) {
        const QString grund = QString::fromLocal8Bit(std::strerror(errno));
        SchliessenGesperrt();
        return tl::make_unexpected(Fehler(QStringLiteral("geprüft"), aDatei, grund));
    }
    FLaenge = static_cast<qint64>(info.st_size);
    return {};
}

tl::expected<void, QString> TStatusjournal::Anhaengen(const QString& aDatei, const QString& aZeile,
                                                      const QDateTime& aZeit)
{
    if (aDatei.isEmpty())
        return tl::make_unexpected(QStringLiteral("Kein Statusjournal festgelegt"));
    const std::lock_guard<std::mutex> sperre(FMutex);
    if (tl::expected<void, QString> offen = OeffnenGesperrt(aDatei); !offen)
        return offen;

    // One buffer reused for every line: the burst of a busy tournament allocates nothing.
    FZeile.clear();
    ZeitAnhaengen(aZeit);
    TextAnhaengen(aZeile);
    if (tl::expected<void, QString> geschrieben = SchreibeGanzeZeilen(*FDatei, FZeile, FLaenge); !geschrieben) {
        SchliessenGesperrt();
        return geschrieben;
    }
    FLaenge += FZeile.size();
    return {};
}

TStatusjournal::TErgebnis TStatusjournal::Anhaengen(const QString& aDatei, std::span<const TZeile> aZeilen)
{
    if (aZeilen.empty())
        return {};
    if (aDatei.isEmpty())
        return {0, QStringLiteral("Kein Statusjournal festgelegt")};
    const std::lock_guard<std::mutex> sperre(FMutex);
    if (tl::expected<void, QString> offen = OeffnenGesperrt(aDatei); !offen)
        return {0, offen.error()};

    FZeile.clear();
    FEnden.clear();
    for (const TZeile& zeile : aZeilen) {
        ZeitAnhaengen(zeile.ZeitMs);
        TextAnhaengen(zeile.Text);
        FEnden.push_back(FZeile.size());
    }
    const tl::expected<void, QString> alle = SchreibeGanzeZeilen(*FDatei, FZeile, FLaenge);
    if (alle) {
        FLaenge += FZeile.size();
        return {static_cast<qsizetype>(aZeilen.size()), std::nullopt};
    }
    // The write was cut back to the journal's length before it; unless that failed too, as many
    // lines as fit go in one by one.
    struct stat info {};
    if (aZeilen.size() == 1 || ::fstat(FDatei->handle(), &info) != 0 || static_cast<qint64>(info.st_size) != FLaenge) {
        SchliessenGesperrt();
        return {0, alle.error()};
    }
    qsizetype anfang = 0;
    for (std::size_t i = 0; i < FEnden.size(); ++i) {
        const QByteArray zeile = QByteArray::fromRawData(FZeile.constData() + anfang, FEnden[i] - anfang);
        if (tl::expected<void, QString> geschrieben = SchreibeGanzeZeilen(*FDatei, zeile, FLaenge); !geschrieben) {
            SchliessenGesperrt();
            return {static_cast<qsizetype>(i), geschrieben.error()};
        }
        FLaenge += zeile.size();
        anfang = FEnden[i];
    }
    return {static_cast<qsizetype>(aZeilen.size()), std::nullopt};
}

void TStatusjournal::TextAnhaengen(const QString& aZeile)
{
    FZeile += "###";
    const qsizetype textAnfang = FZeile.size();
    FZeile += aZeile.toUtf8();
    // A line break inside would make two records of one.
    for (qsizetype i = textAnfang; i < FZeile.size(); ++i) {
        if (FZeile[i] == '\r' || FZeile[i] == '\n')
            FZeile[i] = ' ';
    }
    FZeile += "\r\n";
}

void TStatusjournal::ZeitAnhaengen(const QDateTime& aZeit)
{
    // Only a local time is taken apart here (its date and time need no conversion); the stamp
    // ends in the milliseconds as three digits.
    static const bool endetMitMillisekunden = FormatEreigniszeit.endsWith(u".zzz");
    if (!endetMitMillisekunden || !aZeit.isValid() || aZeit.timeSpec() != Qt::LocalTime) {
        FZeile += ZeitZuZeilentext(aZeit).toUtf8();
        return;
    }
    const int msTag = aZeit.time().msecsSinceStartOfDay();
    const qint64 sekunde = aZeit.date().toJulianDay() * 86400 + msTag / 1000;
    if (sekunde != FZeitSekunde || FZeitAnfang.isEmpty()) {
        const QByteArray text = ZeitZuZeilentext(aZeit).toUtf8();
        FZeitAnfang = text.left(text.size() - 3);
        FZeitSekunde = sekunde;
    }
    const int ms = msTag % 1000;
    const char ziffern[3] = {static_cast<char>('0' + ms / 100), static_cast<char>('0' + ms / 10 % 10),
                             static_cast<char>('0' + ms % 10)};
    FZeile += FZeitAnfang;
    FZeile.append(ziffern, 3);
}

void TStatusjournal::ZeitAnhaengen(qint64 aZeitMs)
{
    static const bool endetMitMillisekunden = FormatEreigniszeit.endsWith(u".zzz");
    if (!endetMitMillisekunden) {
        FZeile += ZeitZuZeilentext(QDateTime::fromMSecsSinceEpoch(aZeitMs)).toUtf8();
        return;
    }
    // The local offset changes only on a whole second: the text up to the seconds holds for
    // every millisecond of the same second since the epoch.
    const qint64 sekunde = aZeitMs >= 0 ? aZeitMs / 1000 : (aZeitMs - 999) / 1000;
    if (sekunde != FEpochSekunde || FEpochAnfang.isEmpty()) {
        const QByteArray text = ZeitZuZeilentext(QDateTime::fromMSecsSinceEpoch(sekunde * 1000)).toUtf8();
        FEpochAnfang = text.left(text.size() - 3);
        FEpochSekunde = sekunde;
    }
    const int ms = static_cast<int>(aZeitMs - sekunde * 1000);
    const char ziffern[3] = {static_cast<char>('0' + ms / 100), static_cast<char>('0' + ms / 10 % 10),
                             static_cast<char>('0' + ms % 10)};
    FZeile += FEpochAnfang;
    FZeile.append(ziffern, 3);
}

tl::expected<void, QString> TStatusjournal::Ersetzen(const QString& aDatei, const QStringList& aZeilen)
{
    const std::lock_guard<std::mutex> sperre(FMutex);
    SchliessenGesperrt();
    return SchreibeZeilen(aDatei, aZeilen);
}

void TStatusjournal::Exklusiv(const std::function<void()>& aArbeit)
{
    const std::lock_guard<std::mutex> sperre(FMutex);
    SchliessenGesperrt();
    if (aArbeit)
        aArbeit();
}

void TStatusjournal::Schliessen()
{
    const std::lock_guard<std::mutex> sperre(FMutex);
    SchliessenGesperrt();
}

void TStatusjournal::SchliessenGesperrt()
{
    if (FDatei->isOpen())
        FDatei->close();
    FDatei->unsetError();
}
