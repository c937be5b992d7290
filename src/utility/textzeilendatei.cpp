#include "utility/textzeilendatei.h"

#include <QFile>
#include <QSaveFile>

#include "utility/codepage.h"

namespace {

const QByteArray kZeilenende = QByteArrayLiteral("\r\n");

// The line as UTF-8 with its end; a break inside would make two records of one.
void HaengeKodiertAn(QByteArray& aZiel, const QString& aZeile)
{
    if (aZeile.contains(QLatin1Char('\r')) || aZeile.contains(QLatin1Char('\n'))) {
        QString einzeilig = aZeile;
        einzeilig.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        aZiel += einzeilig.toUtf8();
    } else {
        aZiel += aZeile.toUtf8();
    }
    aZiel += kZeilenende;
}

QString Fehler(const QString& aAktion, const QString& aDatei, const QString& aGrund)
{
    return QStringLiteral("Datei %1 konnte nicht %2 werden: %3").arg(aDatei, aAktion, aGrund);
}

tl::expected<void, QString> ErsetzeDatei(const QString& aDatei, const QByteArray& aInhalt)
{
    QSaveFile datei(aDatei);
    if (!datei.open(QIODevice::WriteOnly))
        return tl::make_unexpected(Fehler(QStringLiteral("geöffnet"), aDatei, datei.errorString()));
    if (datei.write(aInhalt) != aInhalt.size() || !datei.flush()) {
        const QString grund = datei.errorString();
        datei.cancelWriting();
        return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei, grund));
    }
    if (!datei.commit())
        return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei, datei.errorString()));
    return {};
}

} // namespace

tl::expected<void, QString> HaengeZeileAn(const QString& aDatei, const QString& aZeile)
{
    QByteArray bytes;
    bytes.reserve(aZeile.size() + 8);
    HaengeKodiertAn(bytes, aZeile);

    QFile datei(aDatei);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append))
        return tl::make_unexpected(Fehler(QStringLiteral("geöffnet"), aDatei, datei.errorString()));
    if (datei.write(bytes) != bytes.size() || !datei.flush()) {
        const QString grund = datei.errorString();
        datei.close();
        return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei, grund));
    }
    datei.close();
    if (datei.error() != QFileDevice::NoError)
        return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei, datei.errorString()));
    return {};
}

tl::expected<void, QString> SchreibeZeilen(const QString& aDatei, const QStringList& aZeilen)
{
    QByteArray bytes;
    qsizetype groesse = 0;
    for (const QString& zeile : aZeilen)
        groesse += zeile.size() + 2;
    bytes.reserve(groesse);
    for (const QString& zeile : aZeilen)
        HaengeKodiertAn(bytes, zeile);
    return ErsetzeDatei(aDatei, bytes);
}

tl::expected<QStringList, QString> LeseZeilen(const QString& aDatei)
{
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(Fehler(QStringLiteral("gelesen"), aDatei, datei.errorString()));
    const QByteArray bytes = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return tl::make_unexpected(Fehler(QStringLiteral("gelesen"), aDatei, datei.errorString()));

    QStringList zeilen;
    qsizetype anfang = 0;
    const qsizetype n = bytes.size();
    while (anfang < n) {
        qsizetype ende = bytes.indexOf('\n', anfang);
        const qsizetype naechste = ende < 0 ? n : ende + 1;
        if (ende < 0)
            ende = n;
        qsizetype laenge = ende - anfang;
        if (laenge > 0 && bytes.at(anfang + laenge - 1) == '\r')
            --laenge;
        // Decoded one by one: an older file continued by this version mixes both code pages.
        zeilen.append(DekodiereUtf8OderWindows1252(bytes.sliced(anfang, laenge)));
        anfang = naechste;
    }
    return zeilen;
}
