/*
 * Turns headers, registration data, text lines, lengths and file blocks into bytes and back, and
 * checks received file names and client action lines. The functions keep no state and touch no
 * socket: the caller collects enough bytes first, then decodes them. Failures come back as an
 * empty optional, an error text or, for the action check, a non-empty string. Integers are
 * little-endian except the length in front of a file, which is big-endian.
 */
#include "net/multiuserprotokoll.h"

#include <optional>

#include <QStringList>
#include <QtEndian>

#include "model/ausstehendeaktionen.h"

namespace {

void HaengeLEAn(QByteArray& aZiel, qint32 aWert)
{
    char puffer[4];
    qToLittleEndian<qint32>(aWert, puffer);
    aZiel.append(puffer, 4);
}

// Does no bounds check: the caller must make sure that four bytes follow aOffset.
qint32 LiesLE(QByteArrayView aDaten, qsizetype aOffset)
{
    return qFromLittleEndian<qint32>(aDaten.data() + aOffset);
}

const QString Trenner = QStringLiteral("###");

} // namespace

QByteArray KodiereHeader(const MultiuserHeader& aHeader)
{
    QByteArray daten;
    daten.reserve(MultiuserHeaderGroesse);
    HaengeLEAn(daten, aHeader.ClientID);
    HaengeLEAn(daten, aHeader.Code);
    HaengeLEAn(daten, aHeader.Transaktionsnr);
    return daten;
}

std::optional<MultiuserHeader> DekodiereHeader(QByteArrayView aDaten)
{
    if (aDaten.size() < MultiuserHeaderGroesse)
        return std::nullopt;
    return MultiuserHeader{LiesLE(aDaten, 0), LiesLE(aDaten, 4), LiesLE(aDaten, 8)};
}

QByteArray KodiereRegistrierung(const TRegistrierungsdaten& aDaten)
{
    QByteArray daten;
    daten.reserve(RegistrierungsdatenGroesse);
    HaengeLEAn(daten, MuRegistrierungsdaten);
    // Highest octet first: 0xC0A8010A is written as the four integers 192, 168, 1 and 10, sixteen
    // bytes in all.
    for (int verschiebung = 24; verschiebung >= 0; verschiebung -= 8)
        HaengeLEAn(daten, static_cast<qint32>((aDaten.Adresse >> verschiebung) & 0xFFu));
    HaengeLEAn(daten, aDaten.Port);
    return daten;
}

tl::expected<TRegistrierungsdaten, QString> DekodiereRegistrierung(QByteArrayView aDaten)
{
    if (aDaten.size() < RegistrierungsdatenGroesse)
        return tl::make_unexpected(QStringLiteral("Registrierungsdaten unvollständig"));
    TRegistrierungsdaten ergebnis;
    for (int i = 0; i < 4; ++i) {
        // The octets start behind the first integer, at offsets 4, 8, 12 and 16; the port follows
        // at 20.
        const qint32 oktett = LiesLE(aDaten, 4 + 4 * i);
        if (oktett < 0 || oktett > 255)
            return tl::make_unexpected(QStringLiteral("Registrierungsdaten: ungültige Adresse"));
        // Each round moves the earlier octets up by one byte, so 192, 168, 1, 10 end as
        // 0xC0A8010A. The range check above keeps an octet from spilling into its neighbours.
        ergebnis.Adresse = (ergebnis.Adresse << 8) | static_cast<quint32>(oktett);
    }
    ergebnis.Port = LiesLE(aDaten, 20);
    return ergebnis;
}

QString AdressText(quint32 aAdresse)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(aAdresse >> 24)
        .arg((aAdresse >> 16) & 0xFFu)
        .arg((aAdresse >> 8) & 0xFFu)
        .arg(aAdresse & 0xFFu);
}

QByteArray KodiereZeile(const QString& aText)
{
    return KodiereAktionszeile(aText);
}

QString DekodiereZeile(QByteArrayView aZeile)
{
    // Strips every CR and LF at the end, so a line ended by LF alone decodes to the same text as
    // one ended by CR LF.
    while (!aZeile.isEmpty() && (aZeile.back() == '\n' || aZeile.back() == '\r'))
        aZeile.chop(1);
    return QString::fromUtf8(aZeile);
}

QByteArray KodiereLaenge(qint32 aLaenge)
{
    char puffer[4];
    qToBigEndian<qint32>(aLaenge, puffer);
    return QByteArray(puffer, 4);
}

tl::expected<qint64, QString> DekodiereLaenge(QByteArrayView aDaten, qint64 aMax)
{
    if (aDaten.size() < 4)
        return tl::make_unexpected(QStringLiteral("Dateilänge unvollständig"));
    // Read as signed: the bytes 00 00 01 00 give 256, while a first byte of 80 or above gives a
    // negative number, which is refused before the comparison with aMax.
    const qint32 laenge = qFromBigEndian<qint32>(aDaten.data());
    if (laenge < 0)
        return tl::make_unexpected(QStringLiteral("Negative Dateilänge %1").arg(laenge));
    if (laenge > aMax)
        return tl::make_unexpected(QStringLiteral("Datei zu groß: %1 Bytes (höchstens %2)").arg(laenge).arg(aMax));
    return qint64{laenge};
}

QByteArray KodiereDateiblock(const QString& aName, const QByteArray& aInhalt)
{
    QByteArray daten = KodiereZeile(NameAufDraht(aName));
    daten.append(KodiereLaenge(static_cast<qint32>(aInhalt.size())));
    daten.append(aInhalt);
    return daten;
}

QString NameAufDraht(const QString& aName)
{
    QString name = aName;
    return name.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString NameVonDraht(const QString& aName)
{
    QString name = aName;
    return name.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

std::optional<QString> SichererDateiname(const QString& aDrahtname)
{
    // Separators are unified before the checks, so "..\x" is caught just like "../x". A colon
    // anywhere rules out a drive prefix.
    const QString name = NameVonDraht(aDrahtname);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return std::nullopt;
    // "a/b" gives two parts and passes, "a/b/c" gives three and fails. A trailing separator as in
    // "a/" leaves an empty second part, which the loop refuses.
    const QStringList teile = name.split(QLatin1Char('/'));
    if (teile.size() > 2)
        return std::nullopt;
    for (const QString& teil : teile) {
        if (teil.isEmpty() || teil == QLatin1String(".") || teil == QLatin1String(".."))
            return std::nullopt;
    }
    return name;
}

QString PruefeClientAktion(const QString& aZeile)
{
    // By index: 0 time, 1 discipline, 2 type, 3 the transaction mark, 4 the SpielID, from 5 on
    // values that depend on the type. Types 2 to 6 and 41 are checked no further than the SpielID.
    const QStringList felder = aZeile.split(Trenner);
    if (felder.size() < 5)
        return QStringLiteral("zu wenige Felder");
    bool ok = false;
    const int typ = felder.at(2).trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("Statustyp nicht lesbar");
    const bool erlaubt = (typ >= 1 && typ <= 6) || typ == 40 || typ == 41;
    if (!erlaubt)
        return QStringLiteral("Statustyp %1 wird von Clients nicht angenommen").arg(typ);
    if (felder.at(3) != QLatin1String("DBT0"))
        return QStringLiteral("Transaktion \"%1\" statt DBT0").arg(felder.at(3));
    // Values no panel can send; whether the rest fits the tournament the replay checks.
    const auto zahl = [&felder](qsizetype aIndex) -> std::optional<int> {
        bool gelesen = false;
        const int wert = felder.value(aIndex).trimmed().toInt(&gelesen);
        return gelesen ? std::optional<int>(wert) : std::nullopt;
    };
    if (!zahl(4))
        return QStringLiteral("SpielID nicht lesbar");
    if (typ == 1) {
        const std::optional<int> gewinner = zahl(5);
        if (!gewinner || *gewinner < 0 || *gewinner > 2)
            return QStringLiteral("Gewinner \"%1\" ist weder 1 noch 2").arg(felder.value(5));
    }
    if (typ == 40) {
        const std::optional<int> team = zahl(5);
        const std::optional<int> nummer = zahl(6);
        // Besides 1 and 2, -1 is accepted here as well.
        if (!team || (*team != 1 && *team != 2 && *team != -1))
            return QStringLiteral("Teamnummer \"%1\" ist weder 1 noch 2").arg(felder.value(5));
        if (!nummer || *nummer < 1 || *nummer > 6)
            return QStringLiteral("Wiederaufruf \"%1\" liegt nicht zwischen 1 und 6").arg(felder.value(6));
    }
    return {};
}
