#include "db/tlibpqanweisungen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "db/libpqlaufzeit.h"
#include "db/tanweisung.h"
#include "db/tdatenbankfehler.h"

namespace {

// Only called on a connection this path took, which it takes only when the functions are there.
const TLibpqFunktionen& PqLibpq()
{
    return *LibpqFunktionen();
}

// The server's type numbers this path knows.
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kRegprocOid = 24;
constexpr Oid kXidOid = 28;
constexpr Oid kCidOid = 29;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kAbstimeOid = 702;
constexpr Oid kReltimeOid = 703;
constexpr Oid kDateOid = 1082;
constexpr Oid kTimeOid = 1083;
constexpr Oid kTimestampOid = 1114;
constexpr Oid kTimestamptzOid = 1184;
constexpr Oid kTimetzOid = 1266;
constexpr Oid kNumericOid = 1700;
constexpr Oid kVoidOid = 2278;
constexpr Oid kByteaOid = 17;
constexpr Oid kNameOid = 19;
constexpr Oid kTextOid = 25;
constexpr Oid kBpcharOid = 1042;
constexpr Oid kVarcharOid = 1043;

// Names never repeat within the process, so a statement left on a connection can never meet
// a new one of the same name.
std::atomic<unsigned> gNaechsteAnweisungLibpq{1};

// Whether a value of Qt type aWerttyp reaches a parameter of type aTyp through libpq exactly as
// the driver's literal does; for a point in time, aUmwandlung receives what turns the UTC value
// into the parameter's type on the server ("" when it needs nothing).
bool PasstLibpq(int aWerttyp, Oid aTyp, const char*& aUmwandlung)
{
    aUmwandlung = "";
    switch (aWerttyp) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return aTyp == kInt8Oid || aTyp == kInt4Oid || aTyp == kInt2Oid || aTyp == kNumericOid;
    case QMetaType::Bool:
        return aTyp == kBoolOid;
    case QMetaType::QString:
        // The driver's quoted literal and a text parameter reach the same value. Only text
        // types, which take any text: where a type's input rejects a text, the server's message
        // would quote the driver's statement in one case and the parameter in the other.
        return aTyp == kTextOid || aTyp == kVarcharOid || aTyp == kBpcharOid || aTyp == kNameOid;
    case QMetaType::Double:
        return aTyp == kFloat8Oid;
    case QMetaType::QDateTime:
        // The driver sends "TIMESTAMP WITH TIME ZONE '...Z'", which the server converts to the
        // parameter's type in the session's time zone; the same conversion is written into the
        // statement here.
        if (aTyp == kTimestamptzOid)
            return true;
        if (aTyp == kTimestampOid) {
            aUmwandlung = "::timestamptz::timestamp";
            return true;
        }
        if (aTyp == kDateOid) {
            aUmwandlung = "::timestamptz::date";
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Value types this path can send at all (the parameter's type decides the rest).
bool WerttypMoeglichLibpq(int aWerttyp)
{
    switch (aWerttyp) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::Double:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// Result columns this path reads as the driver does: every type the driver turns into a number,
// a truth value or a text by the same rules as here. Floating-point, time and byte columns are
// left to the driver.
bool SpaltentypLesbarLibpq(Oid aTyp)
{
    switch (aTyp) {
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
    case kAbstimeOid:
    case kReltimeOid:
    case kDateOid:
    case kTimeOid:
    case kTimetzOid:
    case kTimestampOid:
    case kTimestamptzOid:
    case kByteaOid:
        return false;
    default:
        return true;
    }
}

// The statement's text with "$n" (n: the value's position) in place of each ":name", followed by
// aUmwandlungen[n - 1] when given; empty when the text holds anything but plain placeholders
// (quotes, "::", a name without value, a value without or with two places).
QByteArray PqTextLibpq(const TAnweisung& aAnweisung, const std::vector<const char*>* aUmwandlungen)
{
    const QString& text = aAnweisung.Text();
    const std::vector<TGebundenerWert>& werte = aAnweisung.Werte();
    std::vector<bool> benutzt(werte.size(), false);
    QByteArray ergebnis;
    ergebnis.reserve(text.size() + 8 * static_cast<qsizetype>(werte.size()));
    const auto namenszeichen = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c.unicode() > 0x7f)
            return {};
        if (c != QLatin1Char(':')) {
            ergebnis += static_cast<char>(c.unicode());
            ++i;
            continue;
        }
        qsizetype ende = i + 1;
        while (ende < text.size() && namenszeichen(text[ende]))
            ++ende;
        if (ende == i + 1)
            return {};
        const QStringView name = QStringView(text).sliced(i + 1, ende - i - 1);
        std::size_t nummer = werte.size();
        for (std::size_t w = 0; w < werte.size() && nummer == werte.size(); ++w)
            if (werte[w].Name == name)
                nummer = w;
        if (nummer == werte.size() || benutzt[nummer])
            return {};
        benutzt[nummer] = true;
        ergebnis += '$';
        ergebnis += QByteArray::number(static_cast<qulonglong>(nummer + 1));
        if (aUmwandlungen)
            ergebnis += (*aUmwandlungen)[nummer];
        i = ende;
    }
    for (const bool b : benutzt)
        if (!b)
            return {};
    return ergebnis;
}

// What the driver reports for a failed statement: the server's message with its error code,
// then the driver's own words.
QString TreiberFehlerLibpq(pg_conn* aVerbindung, const char* aTreibertext, const PGresult* aErgebnis)
{
    QString meldung = QString::fromUtf8(PqLibpq().PQerrorMessage(aVerbindung));
    QString code;
    if (aErgebnis) {
        code = QString::fromLatin1(PqLibpq().PQresultErrorField(aErgebnis, PG_DIAG_SQLSTATE));
        meldung += QStringLiteral("(%1)").arg(code);
    }
    return QSqlError(QStringLiteral("QPSQL: ") + QCoreApplication::translate("QPSQLResult", aTreibertext), meldung,
                     QSqlError::StatementError, code)
        .text();
}

// What the driver writes for a point in time, given in ms since 1970 UTC: its UTC date and time
// as "yyyy-MM-ddThh:mm:ss.zzzZ" (the proleptic Gregorian calendar, as QDate's); false outside
// the years 1 to 9999.
bool UtcTextLibpq(qint64 aMs, QByteArray& aZiel)
{
    constexpr qint64 kTagMs = 86400000;
    constexpr qint64 kErstes = -62135596800000LL; // 0001-01-01T00:00:00Z
    constexpr qint64 kEnde = 253402300800000LL;   // 10000-01-01T00:00:00Z
    if (aMs < kErstes || aMs >= kEnde)
        return false;
    qint64 tage = aMs / kTagMs;
    qint64 rest = aMs % kTagMs;
    if (rest < 0) {
        rest += kTagMs;
        --tage;
    }
    // Days since 1970 to the civil date (eras of 400 years from 1 March 0000).
    const qint64 z = tage + 719468;
    const qint64 aera = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 tagDerAera = z - aera * 146097;
    const qint64 jahrDerAera = (tagDerAera - tagDerAera / 1460 + tagDerAera / 36524 - tagDerAera / 146096) / 365;
    const qint64 tagDesJahres = tagDerAera - (365 * jahrDerAera + jahrDerAera / 4 - jahrDerAera / 100);
    const qint64 mp = (5 * tagDesJahres + 2) / 153;
    const int tag = static_cast<int>(tagDesJahres - (153 * mp + 2) / 5 + 1);
    const int monat = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int jahr = static_cast<int>(jahrDerAera + aera * 400 + (monat <= 2 ? 1 : 0));
    const int ms = static_cast<int>(rest % 1000);
    const int sekunden = static_cast<int>(rest / 1000);
    char text[24];
    const auto ziffern = [&text](int aStelle, int aWert, int aAnzahl) {
        for (int i = aAnzahl - 1; i >= 0; --i) {
            text[aStelle + i] = static_cast<char>('0' + aWert % 10);
            aWert /= 10;
        }
    };
    ziffern(0, jahr, 4);
    text[4] = '-';
    ziffern(5, monat, 2);
    text[7] = '-';
    ziffern(8, tag, 2);
    text[10] = 'T';
    ziffern(11, sekunden / 3600, 2);
    text[13] = ':';
    ziffern(14, sekunden / 60 % 60, 2);
    text[16] = ':';
    ziffern(17, sekunden % 60, 2);
    text[19] = '.';
    ziffern(20, ms, 3);
    text[23] = 'Z';
    aZiel.append(text, sizeof text);
    return true;
}

// The driver's null: no value, a null text, an invalid point in time.
bool IstNullLibpq(const QVariant& aWert)
{
    if (aWert.isNull())
        return true;
    switch (aWert.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(aWert.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(aWert.constData())->isValid();
    default:
        return false;
    }
}

} // namespace

void TPqErgebnisFreigabe::operator()(pg_result* aErgebnis) const
{
    PqLibpq().PQclear(aErgebnis);
}

void TLibpqAnweisungen::Verwerfen()
{
    FAnweisungen.clear();
    FVerbindung = nullptr;
    FServerprozess = 0;
}

int TLibpqAnweisungen::Anzahl() const
{
    int anzahl = 0;
    for (const auto& [text, varianten] : FAnweisungen)
        for (const TVorbereitet& v : varianten)
            anzahl += v.Direkt ? 1 : 0;
    return anzahl;
}

TLibpqAnweisungen::TVorbereitet* TLibpqAnweisungen::Finden(const TAnweisung& aAnweisung)
{
    const auto gefunden = FAnweisungen.find(aAnweisung.Text());
    if (gefunden == FAnweisungen.end())
        return nullptr;
    const std::vector<TGebundenerWert>& werte = aAnweisung.Werte();
    for (TVorbereitet& v : gefunden->second) {
        bool gleich = v.Werttypen.size() == werte.size();
        for (std::size_t i = 0; gleich && i < werte.size(); ++i)
            gleich = v.Werttypen[i] == werte[i].Wert.typeId();
        if (gleich)
            return &v;
    }
    return nullptr;
}

void TLibpqAnweisungen::Vergessen(pg_conn* aVerbindung, const TAnweisung& aAnweisung)
{
    Abschliessen(aVerbindung);
    TVorbereitet* v = Finden(aAnweisung);
    if (!v)
        return;
    const QByteArray name = v->Name;
    std::vector<TVorbereitet>& varianten = FAnweisungen[aAnweisung.Text()];
    varianten.erase(varianten.begin() + (v - varianten.data()));
    // The name is the program's own, never data.
    if (!name.isEmpty() && aVerbindung == FVerbindung && PqLibpq().PQstatus(aVerbindung) == CONNECTION_OK)
        PqLibpq().PQclear(PqLibpq().PQexec(aVerbindung, (QByteArrayLiteral("DEALLOCATE ") + name).constData()));
}

void TLibpqAnweisungen::Pruefen(pg_conn* aVerbindung)
{
    // A connection opened anew may sit at the same address; its server process is another.
    const int prozess = PqLibpq().PQbackendPID(aVerbindung);
    if (aVerbindung != FVerbindung || prozess != FServerprozess) {
        FAnweisungen.clear();
        FVerbindung = aVerbindung;
        FServerprozess = prozess;
    }
}

void TLibpqAnweisungen::Abschliessen(pg_conn* aVerbindung)
{
    while (PGresult* rest = PqLibpq().PQgetResult(aVerbindung))
        PqLibpq().PQclear(rest);
}

const TLibpqAnweisungen::TVorbereitet* TLibpqAnweisungen::Vorbereiten(pg_conn* aVerbindung, const TAnweisung& aAnweisung)
{
    const std::vector<TGebundenerWert>& werte = aAnweisung.Werte();
    TVorbereitet v;
    v.Parameter = static_cast<int>(werte.size());
    v.Werttypen.reserve(werte.size());
    for (const TGebundenerWert& wert : werte)
        v.Werttypen.push_back(wert.Wert.typeId());
    const auto merken = [this, &aAnweisung](TVorbereitet aV) {
        std::vector<TVorbereitet>& varianten = FAnweisungen[aAnweisung.Text()];
        varianten.push_back(std::move(aV));
        return &varianten.back();
    };
    const QByteArray probe = PqTextLibpq(aAnweisung, nullptr);
    bool moeglich = !probe.isEmpty();
    for (std::size_t i = 0; moeglich && i < werte.size(); ++i)
        moeglich = WerttypMoeglichLibpq(v.Werttypen[i]);
    if (!moeglich)
        return merken(std::move(v));

    // The parameters' types as the server infers them from the function, which is what the
    // driver's "PREPARE" gets too: asked on the unnamed statement.
    Abschliessen(aVerbindung);
    TPqErgebnis probeErgebnis(PqLibpq().PQprepare(aVerbindung, "", probe.constData(), v.Parameter, nullptr));
    if (PqLibpq().PQresultStatus(probeErgebnis.get()) != PGRES_COMMAND_OK)
        return nullptr;
    TPqErgebnis beschreibung(PqLibpq().PQdescribePrepared(aVerbindung, ""));
    if (PqLibpq().PQresultStatus(beschreibung.get()) != PGRES_COMMAND_OK || PqLibpq().PQnparams(beschreibung.get()) != v.Parameter)
        return nullptr;
    for (int spalte = 0; spalte < PqLibpq().PQnfields(beschreibung.get()); ++spalte)
        if (!SpaltentypLesbarLibpq(PqLibpq().PQftype(beschreibung.get(), spalte)))
            return merken(std::move(v));
    std::vector<const char*> umwandlungen(werte.size(), "");
    v.Typen.resize(werte.size());
    for (std::size_t i = 0; i < werte.size(); ++i) {
        v.Typen[i] = PqLibpq().PQparamtype(beschreibung.get(), static_cast<int>(i));
        if (!PasstLibpq(v.Werttypen[i], v.Typen[i], umwandlungen[i]))
            return merken(std::move(v));
    }
    const QByteArray text = PqTextLibpq(aAnweisung, &umwandlungen);
    v.Name = "quib_pq_" + QByteArray::number(gNaechsteAnweisungLibpq.fetch_add(1));
    TPqErgebnis vorbereitet(PqLibpq().PQprepare(aVerbindung, v.Name.constData(), text.constData(), v.Parameter, nullptr));
    if (PqLibpq().PQresultStatus(vorbereitet.get()) != PGRES_COMMAND_OK)
        return nullptr;
    v.Direkt = true;
    ++FVorbereitungen;
    return merken(std::move(v));
}

TLibpqAnweisungen::TAusgang TLibpqAnweisungen::Ausfuehren(pg_conn* aVerbindung, const TAnweisung& aAnweisung)
{
    TAusgang ausgang;
    if (!aVerbindung || !LibpqFunktionen() || PqLibpq().PQstatus(aVerbindung) != CONNECTION_OK)
        return ausgang;
    Pruefen(aVerbindung);
    const std::vector<TGebundenerWert>& werte = aAnweisung.Werte();
    // Every value's text in one buffer, each ended by NUL; the pointers are taken once it is
    // complete.
    QByteArray puffer;
    std::vector<qsizetype> anfang(werte.size(), -1);
    std::vector<const char*> zeiger(werte.size(), nullptr);
    for (int versuch = 0; versuch < 2; ++versuch) {
        const TVorbereitet* v = Finden(aAnweisung);
        if (!v)
            v = Vorbereiten(aVerbindung, aAnweisung);
        if (!v || !v->Direkt)
            return ausgang;
        puffer.resize(0);
        puffer.reserve(512);
        for (std::size_t i = 0; i < werte.size(); ++i) {
            const QVariant& wert = werte[i].Wert;
            anfang[i] = -1;
            if (IstNullLibpq(wert))
                continue;
            anfang[i] = puffer.size();
            switch (wert.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int: {
                const qint64 zahl = wert.toLongLong();
                // Out of range the driver's literal fails with the server's cast message: that
                // failure is left to the driver.
                if ((v->Typen[i] == kInt4Oid &&
                     (zahl < std::numeric_limits<qint32>::min() || zahl > std::numeric_limits<qint32>::max())) ||
                    (v->Typen[i] == kInt2Oid &&
                     (zahl < std::numeric_limits<qint16>::min() || zahl > std::numeric_limits<qint16>::max())))
                    return ausgang;
                char ziffern[24];
                const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, zahl).ptr;
                puffer.append(ziffern, ende - ziffern);
                break;
            }
            case QMetaType::Bool:
                puffer += wert.toBool() ? "true" : "false";
                break;
            case QMetaType::QString: {
                const QString& s = *static_cast<const QString*>(wert.constData());
                // A NUL cuts the driver's statement short: that failure is left to the driver.
                if (s.contains(QChar(0)))
                    return ausgang;
                puffer += s.toUtf8();
                break;
            }
            case QMetaType::Double: {
                const double zahl = wert.toDouble();
                if (std::isnan(zahl))
                    puffer += "NaN";
                else if (std::isinf(zahl))
                    puffer += zahl < 0 ? "-Infinity" : "Infinity";
                else
                    // Qt's shortest form, which is what the driver writes.
                    puffer += wert.toString().toLatin1();
                break;
            }
            case QMetaType::QDateTime:
                // Years the server's time stamps cannot hold, or that four digits do not write,
                // fail on the server: that failure is left to the driver.
                if (!UtcTextLibpq(static_cast<const QDateTime*>(wert.constData())->toMSecsSinceEpoch(), puffer))
                    return ausgang;
                break;
            default:
                return ausgang;
            }
            puffer += '\0';
        }
        for (std::size_t i = 0; i < werte.size(); ++i)
            zeiger[i] = anfang[i] < 0 ? nullptr : puffer.constData() + anfang[i];

        Abschliessen(aVerbindung);
        ausgang.Art = Weg::Direkt;
        ++FDirekt;
        if (!PqLibpq().PQsendQueryPrepared(aVerbindung, v->Name.constData(), v->Parameter, zeiger.data(), nullptr, nullptr, 0)) {
            ausgang.Fehler = TreiberFehlerLibpq(aVerbindung, "Unable to send query", nullptr);
            return ausgang;
        }
        ausgang.Ergebnis.reset(PqLibpq().PQgetResult(aVerbindung));
        if (!ausgang.Ergebnis) {
            // The driver reports no text for a call that brought no result.
            ausgang.Fehler = QStringLiteral("");
            return ausgang;
        }
        const ExecStatusType status = PqLibpq().PQresultStatus(ausgang.Ergebnis.get());
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            return ausgang;
        const char* code = PqLibpq().PQresultErrorField(ausgang.Ergebnis.get(), PG_DIAG_SQLSTATE);
        if (versuch == 0 && code && qstrcmp(code, "26000") == 0) {
            // The server forgot the statement (a "DEALLOCATE" or "DISCARD" on the connection):
            // nothing ran, so it is prepared again and sent once more.
            ausgang.Ergebnis.reset();
            ++FWiederholungen;
            Abschliessen(aVerbindung);
            if (TVorbereitet* alt = Finden(aAnweisung)) {
                std::vector<TVorbereitet>& varianten = FAnweisungen[aAnweisung.Text()];
                varianten.erase(varianten.begin() + (alt - varianten.data()));
            }
            ausgang.Art = Weg::Treiber;
            continue;
        }
        ausgang.Fehler = TreiberFehlerLibpq(aVerbindung, "Unable to create query", ausgang.Ergebnis.get());
        ausgang.Fehlercode = QString::fromLatin1(code);
        return ausgang;
    }
    return ausgang;
}

int PqZeilen(const pg_result* aErgebnis)
{
    return aErgebnis ? PqLibpq().PQntuples(aErgebnis) : 0;
}

QVariant PqSpalteWert(const pg_result* aErgebnis, int aZeile, const QString& aSpalte)
{
    int index = -1;
    const int spalten = aErgebnis ? PqLibpq().PQnfields(aErgebnis) : 0;
    for (int i = 0; i < spalten && index < 0; ++i)
        if (QString::fromUtf8(PqLibpq().PQfname(aErgebnis, i)).compare(aSpalte, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 fehlt im Ergebnis").arg(aSpalte));
    if (PqLibpq().PQgetisnull(aErgebnis, aZeile, index))
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist NULL").arg(aSpalte));
    const char* wert = PqLibpq().PQgetvalue(aErgebnis, aZeile, index);
    switch (PqLibpq().PQftype(aErgebnis, index)) {
    case kBoolOid:
        return QVariant(wert[0] == 't');
    case kInt8Oid:
        if (wert[0] == '-')
            return QVariant(QByteArray::fromRawData(wert, qstrlen(wert)).toLongLong());
        return QVariant(QByteArray::fromRawData(wert, qstrlen(wert)).toULongLong());
    case kInt2Oid:
    case kInt4Oid:
    case kVoidOid:
    case kRegprocOid:
    case kXidOid:
    case kCidOid:
        return QVariant(std::atoi(wert));
    default:
        return QVariant(QString::fromUtf8(wert));
    }
}
