// The value forms of the XML documents, the attribute reader and the element writers.

#include "model/xmlfunktionen.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_set>

#include "engines/tdisziplin.h"
#include "engines/tvorrunde.h"
#include "engines/xmlrunden.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlstrom.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"
#include "utility/zahlentext.h"
#include "utility/zwischendatei.h"

namespace {

const QString kModulXmlfunktionen = QStringLiteral("XMLFunktionen");

// Entry and exit lines of a writer or reader at trace level.
class TXMLTrace
{
public:
    // The entry line is written on construction and the exit line on destruction, so every return
    // path of the traced function gets both. Only the pointer to the name is kept, so it must
    // outlive the object; the writers pass string literals.
    explicit TXMLTrace(const char* aName) : FName(aName) { Schreibe(" wird gestartet."); }
    ~TXMLTrace() { Schreibe(" wird beendet."); }
    // A copy would write a second exit line for the same call.
    TXMLTrace(const TXMLTrace&) = delete;
    TXMLTrace& operator=(const TXMLTrace&) = delete;

private:
    void Schreibe(const char* aEnde) const
    {
        TNxLogger* log = getDefaultLogger();
        // The level is asked before the text is put together: a writer runs for each player and
        // team, and without tracing it should build no strings.
        if (log && log->isTrace())
            log->trace(kModulXmlfunktionen, QStringLiteral("Funktion ") + QLatin1String(FName) + QLatin1String(aEnde), NXLCAT_NONE);
    }
    const char* FName;
};

constexpr QStringView kFormatStartzeit = u"dd.mm.yyyy hh:nn:ss";
constexpr QStringView kFormatTag = u"dd.mm.yyyy";

// Lengths of the three time forms: day, start time, event time.
constexpr int kLaengeTag = 10;
// 10 characters for the day, a blank and 8 for "hh:nn:ss" make 19; ".zzz" adds 4 more, which gives
// 23. The buffers are one longer for the closing NUL, so a longer form would have to enlarge
// kLaengeEreigniszeit.
constexpr int kLaengeStartzeit = 19;
constexpr int kLaengeEreigniszeit = 23;

// The general path for times that SchreibeZeitform turns down; it formats through a QString and
// takes any time spec.
QString Zeitform(QStringView aFormat, const QDateTime& aZeit)
{
    // Not set: the zero point of the day numbers, as the files have always carried it.
    return FormatDateTimeDelphi(aFormat, aZeit.isValid() ? aZeit : DelphiZuDateTime(0.0));
}

// Fills the field from the right and pads with zeros: 7 in two places gives "07", 45 in three
// gives "045". Digits that don't fit are dropped at the left. aWert must not be negative, and no
// NUL is written, so the caller closes the text.
void Ziffern(char* aZiel, int aWert, int aStellen)
{
    for (int i = aStellen - 1; i >= 0; --i) {
        aZiel[i] = static_cast<char>('0' + aWert % 10);
        aWert /= 10;
    }
}

// The first aLaenge characters of "dd.mm.yyyy hh:nn:ss.zzz" into aZiel (NUL-terminated), read
// straight from the local date and time fields. False for what the fixed layout cannot hold
// (a time of another Qt::TimeSpec, a year outside 0 to 9999); the caller then takes Zeitform.
bool SchreibeZeitform(char (&aZiel)[kLaengeEreigniszeit + 1], const QDateTime& aZeit, int aLaenge)
{
    if (!aZeit.isValid()) {
        // The zero point of the day numbers, midnight.
        static constexpr char kNullpunkt[] = "30.12.1899 00:00:00.000";
        // The three forms are beginnings of one another, so the length alone picks the form: 10
        // gives "30.12.1899", 19 adds the time and 23 the milliseconds.
        std::memcpy(aZiel, kNullpunkt, static_cast<std::size_t>(aLaenge));
        aZiel[aLaenge] = '\0';
        return true;
    }
    if (aZeit.timeSpec() != Qt::LocalTime)
        return false;
    const QDate datum = aZeit.date();
    // The year has exactly four places; Ziffern would cut a longer one without notice.
    if (datum.year() < 0 || datum.year() > 9999)
        return false;
    Ziffern(aZiel, datum.day(), 2);
    aZiel[2] = '.';
    Ziffern(aZiel + 3, datum.month(), 2);
    aZiel[5] = '.';
    Ziffern(aZiel + 6, datum.year(), 4);
    // aLaenge must be one of the three lengths. The comparisons build the text in steps: 10 stops
    // after the day, 19 after the seconds, 23 also takes the milliseconds.
    if (aLaenge > kLaengeTag) {
        const QTime zeit = aZeit.time();
        aZiel[10] = ' ';
        Ziffern(aZiel + 11, zeit.hour(), 2);
        aZiel[13] = ':';
        Ziffern(aZiel + 14, zeit.minute(), 2);
        aZiel[16] = ':';
        Ziffern(aZiel + 17, zeit.second(), 2);
        if (aLaenge > kLaengeStartzeit) {
            aZiel[19] = '.';
            Ziffern(aZiel + 20, zeit.msec(), 3);
        }
    }
    aZiel[aLaenge] = '\0';
    return true;
}

// aFormat and aLaenge have to describe the same form. Either path can produce the result, and a
// mismatch would show only for the times that go through Zeitform.
QString Zeittext(QStringView aFormat, const QDateTime& aZeit, int aLaenge)
{
    char puffer[kLaengeEreigniszeit + 1];
    if (SchreibeZeitform(puffer, aZeit, aLaenge))
        return QString::fromLatin1(puffer, aLaenge);
    return Zeitform(aFormat, aZeit);
}

// The attribute counterpart of Zeittext: the usual case goes from the stack buffer into the
// document without a QString. set_value copies the text, so the buffer may end with this call.
// aFormat and aLaenge must fit together here as well.
void AttrZeit(pugi::xml_node& aElement, const char* aName, QStringView aFormat, const QDateTime& aZeit,
              int aLaenge)
{
    char puffer[kLaengeEreigniszeit + 1];
    if (SchreibeZeitform(puffer, aZeit, aLaenge))
        aElement.append_attribute(aName).set_value(puffer);
    else
        XMLAttr(aElement, aName, Zeitform(aFormat, aZeit));
}

// Appends the document text to a buffer that already has its room.
struct TPufferWriter : pugi::xml_writer {
    explicit TPufferWriter(QByteArray& aZiel) : ziel(aZiel) {}
    // pugixml hands over the document in several pieces, each appended behind the last. The target
    // therefore has to be empty before saving starts.
    void write(const void* aDaten, size_t aGroesse) override
    {
        ziel.append(static_cast<const char*>(aDaten), static_cast<qsizetype>(aGroesse));
    }
    // A reference, not a copy: the array must live until the save is finished.
    QByteArray& ziel;
};

} // namespace

// ---- Value forms ---------------------------------------------------------------------------

const char* XMLBool(bool aWert)
{
    // BoolOpt takes any number other than 0 as true, so "-1" reads back as true.
    return aWert ? "-1" : "0";
}

const char* XMLTrueFalse(bool aWert)
{
    // The word form, used for some table attributes; BoolOpt understands it beside the numbers.
    return aWert ? "true" : "false";
}

// Milliseconds are cut off: 10:15:30.900 is written as 10:15:30. A time that is not set becomes
// "30.12.1899 00:00:00", which ZeitOpt turns back into "not set".
QString XMLStartzeit(const QDateTime& aZeit)
{
    return Zeittext(kFormatStartzeit, aZeit, kLaengeStartzeit);
}

// Only the day survives; reading the value back cannot restore the time of day.
QString XMLTag(const QDateTime& aZeit)
{
    return Zeittext(kFormatTag, aZeit, kLaengeTag);
}

// The one form that keeps the milliseconds, for values that must come back as exactly as they were
// taken.
QString XMLEreigniszeit(const QDateTime& aZeit)
{
    return Zeittext(FormatEreigniszeit, aZeit, kLaengeEreigniszeit);
}

void XMLAttr(pugi::xml_node& aElement, const char* aName, const QString& aWert)
{
    // set_value copies the text into the document, so the UTF-8 form is needed only during the
    // callback.
    MitUtf8(aWert, [&](const char* aText, qsizetype) { aElement.append_attribute(aName).set_value(aText); });
}

// Takes literals and XMLTrueFalse results as they are; without this overload they would be
// converted to a QString and back to UTF-8.
void XMLAttr(pugi::xml_node& aElement, const char* aName, const char* aWert)
{
    aElement.append_attribute(aName).set_value(aWert);
}

void XMLAttr(pugi::xml_node& aElement, const char* aName, int aWert)
{
    aElement.append_attribute(aName).set_value(aWert);
}

void XMLAttr(pugi::xml_node& aElement, const char* aName, qint64 aWert)
{
    aElement.append_attribute(aName).set_value(static_cast<long long>(aWert));
}

// Has its own name because a bool passed to XMLAttr would pick the int overload and be written as
// 1 instead of -1.
void XMLAttrBool(pugi::xml_node& aElement, const char* aName, bool aWert)
{
    aElement.append_attribute(aName).set_value(XMLBool(aWert));
}

void XMLAttrStartzeit(pugi::xml_node& aElement, const char* aName, const QDateTime& aZeit)
{
    AttrZeit(aElement, aName, kFormatStartzeit, aZeit, kLaengeStartzeit);
}

void XMLAttrTag(pugi::xml_node& aElement, const char* aName, const QDateTime& aZeit)
{
    AttrZeit(aElement, aName, kFormatTag, aZeit, kLaengeTag);
}

void XMLAttrEreigniszeit(pugi::xml_node& aElement, const char* aName, const QDateTime& aZeit)
{
    AttrZeit(aElement, aName, FormatEreigniszeit, aZeit, kLaengeEreigniszeit);
}

// Amounts stand in the attributes as integers. BetragOpt reads them with Zahl64Opt and
// CentZuBetrag, so the two conversions have to stay each other's inverse.
qint64 XMLBetrag(double aEuro)
{
    return BetragZuCent(aEuro);
}

// Up to 15 significant digits with a decimal comma: 0.25 becomes "0,25". Very small values take
// the exponent form, such as "1e-07", which the reader's short path declines and leaves to
// TextZuFloat. The last bits of a double can be lost in the rounding.
QString XMLZufallswert(double aWert)
{
    QString text = QString::number(aWert, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Only raises: a counter at 5 with aMindestens 9 goes to 9, one at 12 stays. A failed exchange
// loads the current value into aktuell, so the loop ends by itself when another thread has lifted
// the counter far enough.
void ErhoeheZaehler(std::atomic<int>& aZaehler, int aMindestens)
{
    int aktuell = aZaehler.load();
    while (aktuell < aMindestens && !aZaehler.compare_exchange_weak(aktuell, aMindestens)) {
    }
}

// Unlike ErhoeheZaehler this can lower the counter: standing at 40, with aVorher 10 and
// aMindestens 25, it ends at 25. The store replaces whatever is there, so ids taken since aVorher
// was read are not taken into account; no other thread may draw ids meanwhile.
void ZaehlerNachLesen(std::atomic<int>& aZaehler, int aVorher, int aMindestens)
{
    aZaehler.store(std::max(aVorher, aMindestens));
}

// The counter holds the next free id: at 7 the call returns 7 and leaves 8. Two threads cannot get
// the same id, because only one exchange from 7 to 8 succeeds and the other starts again with the
// new value. With -1 the counter is left as it was.
int NaechsteID(std::atomic<int>& aZaehler)
{
    int aktuell = aZaehler.load();
    do {
        // Inside the loop, since a failed exchange brings in a new value that has to pass the test
        // again.
        if (!IDMitNachfolger(aktuell))
            return -1;
    } while (!aZaehler.compare_exchange_weak(aktuell, aktuell + 1));
    return aktuell;
}

// Tells whether aAnzahl more ids fit, but reserves none; another thread may draw some before the
// caller does. A negative count is treated as 0.
bool IDsFrei(const std::atomic<int>& aZaehler, int aAnzahl)
{
    // Widened to 64 bits so that the sum cannot overflow. With the counter at 2147483640, 7 ids
    // still fit and 8 do not.
    const qint64 aktuell = aZaehler.load();
    return aktuell >= 0 && aktuell + std::max(aAnzahl, 0) <= std::numeric_limits<int>::max();
}

// The position is the offset in the text the document was parsed from. An element built in memory
// has none, and pugixml then gives -1.
QString XMLOrt(const pugi::xml_node& aElement)
{
    return QStringLiteral("Element \"%1\" (Position %2)")
        .arg(QString::fromUtf8(aElement.name()))
        .arg(static_cast<qint64>(aElement.offset_debug()));
}

// ---- Attribute reader ----------------------------------------------------------------------

namespace {

// Whether two attribute names are equal (short texts: no library call).
bool GleicherNameXml(const char* aA, const char* aB)
{
    // Stops at the first difference or at the end of aA. The last comparison is then true only if
    // both ended together: "Team" against "TeamID" leaves a NUL beside an "I".
    while (*aA != '\0' && *aA == *aB) {
        ++aA;
        ++aB;
    }
    return *aA == *aB;
}

// A short ASCII value as UTF-16 on the stack, for readers that would otherwise convert it into
// a new text only to read it.
struct TKurzerTextXml {
    static constexpr qsizetype MaxZeichen = 40;
    char16_t Zeichen[MaxZeichen];
    qsizetype Laenge = 0;

    // False for a longer value or one with other characters.
    bool Lese(const char* aWert)
    {
        for (Laenge = 0; Laenge < MaxZeichen && aWert[Laenge] != '\0'; ++Laenge) {
            // Through unsigned char, because a plain char may be signed: a byte of a UTF-8
            // sequence would then be negative and slip under 0x80.
            if (static_cast<unsigned char>(aWert[Laenge]) >= 0x80)
                return false;
            Zeichen[Laenge] = static_cast<char16_t>(aWert[Laenge]);
        }
        // Separates the two ways out of the loop: exactly 40 characters end on the NUL and are
        // accepted, a 41st makes the value too long.
        return aWert[Laenge] == '\0';
    }
    // Points into this object, so the view is good only while the object lives and until the next
    // Lese.
    QStringView Sicht() const { return QStringView(Zeichen, Laenge); }
};

} // namespace

// Finds an attribute through an index of the element's names that the first call builds. Calls
// change the remembered position although the method is const, so one reader must not serve two
// threads at once. The index points into the document and does not see attributes added later; the
// element has to stay unchanged while it is read.
pugi::xml_attribute TXMLElementLeser::Suche(const char* aName) const
{
    // FAnzahl doubles as the state: -1 means not indexed yet, -2 too many attributes for the
    // index, and 0 or more is the number of entries.
    if (FAnzahl == -1) {
        FAnzahl = 0;
        for (pugi::xml_attribute a = FElement.first_attribute(); a; a = a.next_attribute()) {
            if (FAnzahl == MaxIndex) {
                // Rather than keep a partial index that would report later attributes as missing,
                // the index is given up and each look-up goes to pugixml.
                FAnzahl = -2;
                break;
            }
            FNamen[FAnzahl] = a.name();
            FAttribute[FAnzahl++] = a.internal_object();
        }
    }
    if (FAnzahl < 0)
        return FElement.attribute(aName);
    // Every value is asked for after its presence: the same attribute again.
    if (FLetztes >= 0 && FLetzterName == aName)
        return pugi::xml_attribute(FAttribute[FLetztes]);
    // The readers mostly ask in the order the writers write: the attribute after the last one
    // found is tried first; otherwise the first of that name, as the element's own look-up
    // gives it.
    int gefunden = -1;
    // With "Vorname" found last, a request for "Nachname" usually hits the next entry with a
    // single comparison. A skipped or reordered attribute costs one search from the front, and the
    // sequence goes on from there.
    if (FLetztes + 1 < FAnzahl && GleicherNameXml(FNamen[FLetztes + 1], aName)) {
        gefunden = FLetztes + 1;
    } else {
        for (int i = 0; i < FAnzahl; ++i) {
            // The first letter sorts out most names before the function call. An empty name is no
            // problem, as its NUL can be compared too.
            if (FNamen[i][0] == aName[0] && GleicherNameXml(FNamen[i], aName)) {
                gefunden = i;
                break;
            }
        }
        // FLetztes stays where it was, so asking for an optional attribute that is absent does not
        // disturb the sequence for the next one.
        if (gefunden < 0)
            return {};
    }
    FLetztes = gefunden;
    // Remembered for the shortcut above: Zahl, for example, calls Hat and then ZahlOpt with the
    // same name.
    FLetzterName = aName;
    return pugi::xml_attribute(FAttribute[gefunden]);
}

bool TXMLElementLeser::Hat(const char* aName) const
{
    return static_cast<bool>(Suche(aName));
}

// A missing attribute gives an empty text, just like an empty one; a caller that has to tell them
// apart uses Hat or TextOpt.
QString TXMLElementLeser::Wert(const char* aName) const
{
    return QString::fromUtf8(Suche(aName).value());
}

namespace {

// A value that is nothing but an optional "-" and 1 to aStellen decimal digits, converted
// without a text copy: what the trimmed text's toInt/toLongLong gives for it. std::nullopt for
// anything else (spaces, "+", more digits, letters), which the general conversion handles.
std::optional<qint64> EinfacheZahlXml(const char* aText, int aStellen)
{
    // aStellen must not exceed 18: the largest 18-digit number is below the limit of qint64, so
    // the multiplication in the loop cannot overflow and needs no check.
    const char* p = aText;
    const bool negativ = *p == '-';
    if (negativ)
        ++p;
    qint64 wert = 0;
    int stellen = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Leading zeros count as digits: "0000000012" has ten and is declined at a limit of 9,
        // after which the general conversion still reads it as 12.
        if (++stellen > aStellen)
            return std::nullopt;
        wert = wert * 10 + (*p - '0');
    }
    // Declines an empty text, a lone "-" and anything with a rest behind the digits, such as "12 "
    // or "3,5".
    if (*p != '\0' || stellen == 0)
        return std::nullopt;
    return negativ ? -wert : wert;
}

} // namespace

QString TXMLElementLeser::Text(const char* aName) const
{
    return Wert(aName);
}

// nullopt means the attribute is absent; one that is present but empty comes back as an empty
// text.
std::optional<QString> TXMLElementLeser::TextOpt(const char* aName) const
{
    if (!Hat(aName))
        return std::nullopt;
    return Wert(aName);
}

// The first error is kept. Reading goes on with substitute values after it, so later messages may
// only be consequences, and the caller finds the place where it began.
void TXMLElementLeser::SetFehler(const QString& aFehler)
{
    if (FFehler.isEmpty())
        FFehler = aFehler;
}

void TXMLElementLeser::Fehlt(const char* aName)
{
    SetFehler(XMLOrt(FElement) + QStringLiteral(": Attribut \"%1\" fehlt").arg(QLatin1String(aName)));
}

// All three texts are put in by one arg call. With chained calls, a "%3" inside the faulty value
// would be taken for a placeholder.
void TXMLElementLeser::Ungueltig(const char* aName, const QString& aWert, const char* aArt)
{
    SetFehler(XMLOrt(FElement)
              + QStringLiteral(": Attribut \"%1\": '%2' ist kein gültiger %3")
                    .arg(QLatin1String(aName), aWert, QLatin1String(aArt)));
}

// nullopt stands for a missing attribute only. A value that is present but unreadable sets the
// error and gives 0, so a caller has to look at the error and not at the result.
std::optional<qint64> TXMLElementLeser::Zahl64Opt(const char* aName)
{
    const pugi::xml_attribute attribut = Suche(aName);
    if (!attribut)
        return std::nullopt;
    if (const std::optional<qint64> einfach = EinfacheZahlXml(attribut.value(), 18))
        return *einfach;
    const QString text = Wert(aName);
    bool ok = false;
    // Takes what the short path declined: " 12 " and "+12" both give 12, and 19-digit numbers are
    // range-checked by toLongLong. The fixed base 10 makes "010" ten, not eight.
    const qint64 zahl = text.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        Ungueltig(aName, text, "Integerwert");
        return 0;
    }
    return zahl;
}

std::optional<int> TXMLElementLeser::ZahlOpt(const char* aName)
{
    const pugi::xml_attribute attribut = Suche(aName);
    if (!attribut)
        return std::nullopt;
    // Nine digits always fit an int, so the cast cannot lose anything. Ten may not: "3000000000"
    // goes on to toInt, which refuses it, and the result is 0 with an error.
    if (const std::optional<qint64> einfach = EinfacheZahlXml(attribut.value(), 9))
        return static_cast<int>(*einfach);
    const QString text = Wert(aName);
    bool ok = false;
    const int zahl = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        Ungueltig(aName, text, "Integerwert");
        return 0;
    }
    return zahl;
}

// Accepts both written forms: numbers, where all but 0 are true ("-1", "1", "2"), and the words in
// any case. An empty or other text sets the error and gives false.
std::optional<bool> TXMLElementLeser::BoolOpt(const char* aName)
{
    const pugi::xml_attribute attribut = Suche(aName);
    if (!attribut)
        return std::nullopt;
    if (const std::optional<qint64> einfach = EinfacheZahlXml(attribut.value(), 9))
        return *einfach != 0;
    const QString text = Wert(aName).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Still needed behind the words for numbers outside the short path, such as "+1" or " -1 ".
    const int zahl = text.toInt(&ok, 10);
    if (!ok) {
        Ungueltig(aName, text, "boolescher Wert");
        return false;
    }
    return zahl != 0;
}

// The lenient form: a missing, empty or unreadable value is false and sets no error, which is also
// why it can be const.
bool TXMLElementLeser::BoolStandardFalsch(const char* aName) const
{
    const QString text = Wert(aName).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const int zahl = text.toInt(&ok, 10);
    return ok && zahl != 0;
}

std::optional<double> TXMLElementLeser::BetragOpt(const char* aName)
{
    // An unreadable amount has set its error in Zahl64Opt and arrives here as 0, so only absence
    // leads to nullopt.
    const std::optional<qint64> cent = Zahl64Opt(aName);
    if (!cent)
        return std::nullopt;
    return CentZuBetrag(*cent);
}

namespace {

// Whether aText is the zero point of the day numbers in a form the writers write it (day, start
// time or event time).
bool IstGeschriebenerNullpunktXml(const char* aText)
{
    static constexpr char kNullpunkt[] = "30.12.1899 00:00:00.000";
    // Real times differ within the day part, so for them the check ends after a few characters.
    if (std::strncmp(aText, kNullpunkt, kLaengeTag) != 0)
        return false;
    for (const int laenge : {kLaengeTag, kLaengeStartzeit, kLaengeEreigniszeit}) {
        if (aText[laenge] == '\0')
            return std::strncmp(aText, kNullpunkt, static_cast<std::size_t>(laenge)) == 0;
    }
    return false;
}

// Whether the zero point reads as a valid local time here (it does wherever its midnight
// exists): then its written forms read as "not set" without converting them. Checked once.
bool NullpunktGueltigXml()
{
    // Decided on the first call and kept for the whole run; the initialisation of a local static
    // is also correct when several threads arrive at once. The value must come out as day number
    // 0.0 exactly, because ZeitOpt uses the same test for "not set".
    static const bool gueltig = [] {
        const QDateTime zeit = ParseDateTimeDE(u"30.12.1899 00:00:00.000");
        return zeit.isValid() && DateTimeZuDelphi(zeit) == 0.0;
    }();
    return gueltig;
}

} // namespace

// Has three outcomes: nullopt for a missing attribute, an invalid QDateTime for "not set" or, with
// the error set, for an unreadable value, and otherwise the time. The caller cannot tell the two
// invalid cases apart without the error.
std::optional<QDateTime> TXMLElementLeser::ZeitOpt(const char* aName)
{
    const pugi::xml_attribute attribut = Suche(aName);
    if (!attribut)
        return std::nullopt;
    // Unplayed matches and teams carry the zero point: "not set" without a time conversion.
    if (IstGeschriebenerNullpunktXml(attribut.value()) && NullpunktGueltigXml())
        return QDateTime();
    // A time is short plain ASCII: read from a copy on the stack instead of a new text.
    QDateTime zeit;
    TKurzerTextXml kurz;
    const bool gelesen = kurz.Lese(attribut.value());
    if (gelesen)
        zeit = ParseDateTimeDE(kurz.Sicht());
    // The text is built only if it is still needed: for converting a value the stack copy could
    // not take, or for the error message.
    const QString text = zeit.isValid() ? QString() : Wert(aName);
    // More than 40 characters or non-ASCII ones: the trimmed text gets its own try, since spaces
    // around a date may be all that made it too long.
    if (!gelesen)
        zeit = ParseDateTimeDE(text.trimmed());
    if (!zeit.isValid()) {
        Ungueltig(aName, text, "Zeitpunkt");
        return QDateTime();
    }
    // The zero point stands for "not set".
    if (DateTimeZuDelphi(zeit) == 0.0)
        return QDateTime();
    return zeit;
}

namespace {

// A value that is nothing but an optional "-", digits without a leading zero (or one zero), and
// optionally "," or "." with at least one digit, at most 24 characters: the double the text's
// conversion gives for it (both round correctly). std::nullopt for anything else.
std::optional<double> EinfacheGleitkommazahlXml(const char* aText)
{
    // Without a closing NUL: from_chars is given the end of the range.
    constexpr int kMaxZeichen = 24;
    char puffer[kMaxZeichen];
    int laenge = 0;
    const char* p = aText;
    if (*p == '-')
        puffer[laenge++] = *p++;
    const char* ziffern = p;
    while (*p >= '0' && *p <= '9' && laenge < kMaxZeichen)
        puffer[laenge++] = *p++;
    const auto vorKomma = p - ziffern;
    // "0" and "0,5" pass, "007" and ",5" do not and go to the general conversion.
    if (vorKomma == 0 || (vorKomma > 1 && *ziffern == '0'))
        return std::nullopt;
    if ((*p == ',' || *p == '.') && laenge < kMaxZeichen) {
        // from_chars knows only the point, whatever the locale, so "-12,5" is put into the buffer
        // as "-12.5".
        puffer[laenge++] = '.';
        ++p;
        const char* nachkomma = p;
        while (*p >= '0' && *p <= '9' && laenge < kMaxZeichen)
            puffer[laenge++] = *p++;
        // A separator without digits behind it, as in "3,", is left to the general conversion to
        // judge.
        if (p == nachkomma)
            return std::nullopt;
    }
    // Also catches what is too long: when the buffer is full, the loops stop with p still in the
    // middle of the text.
    if (*p != '\0')
        return std::nullopt;
    double wert = 0.0;
    const auto [ende, fehler] = std::from_chars(puffer, puffer + laenge, wert);
    // All characters have to be used up and the value has to be finite, otherwise the slower path
    // decides.
    if (fehler != std::errc() || ende != puffer + laenge || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

} // namespace

// Tries three ways, from cheap to costly: straight from the document, through a stack copy,
// through a text of its own. Only the last reports an error, and it then gives 0.0; nullopt stays
// reserved for a missing attribute.
std::optional<double> TXMLElementLeser::GleitkommaOpt(const char* aName)
{
    const pugi::xml_attribute attribut = Suche(aName);
    if (!attribut)
        return std::nullopt;
    // A plain decimal number ("-", digits, "," or "." and digits) is converted straight from
    // the document; anything else (and any error) through the text.
    if (const std::optional<double> einfach = EinfacheGleitkommazahlXml(attribut.value()))
        return *einfach;
    if (TKurzerTextXml kurz; kurz.Lese(attribut.value())) {
        bool ok = false;
        // fromRawData lays a QString over the stack memory without copying, so neither it nor a
        // copy sharing its data may be kept beyond kurz.
        const double wert = TextZuFloat(QString::fromRawData(reinterpret_cast<const QChar*>(kurz.Zeichen), kurz.Laenge), &ok);
        if (ok)
            return wert;
    }
    // Repeats a conversion that failed above as well; that way the error message and the long or
    // non-ASCII values share one path.
    const QString text = Wert(aName);
    bool ok = false;
    const double wert = TextZuFloat(text, &ok);
    if (!ok) {
        Ungueltig(aName, text, "Gleitkommawert");
        return 0.0;
    }
    return wert;
}

// The mandatory form: absence is an error here, while ZahlOpt leaves it to the caller. Reading
// goes on with 0, so a whole element can be read before the error is looked at. The other
// mandatory getters work the same way.
int TXMLElementLeser::Zahl(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return 0;
    }
    // The dereference relies on ZahlOpt returning nullopt for a missing attribute only, which Hat
    // has just ruled out. If an Opt method ever returned nullopt for a bad value too, this would
    // be undefined behaviour.
    return *ZahlOpt(aName);
}

qint64 TXMLElementLeser::Zahl64(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return 0;
    }
    return *Zahl64Opt(aName);
}

bool TXMLElementLeser::Bool(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return false;
    }
    return *BoolOpt(aName);
}

double TXMLElementLeser::Betrag(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return 0.0;
    }
    return *BetragOpt(aName);
}

// An invalid result without an error means the file carries the zero point: the attribute is
// there, but the time was never set.
QDateTime TXMLElementLeser::Zeit(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return QDateTime();
    }
    return *ZeitOpt(aName);
}

double TXMLElementLeser::Gleitkomma(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return 0.0;
    }
    return *GleitkommaOpt(aName);
}

// ---- Writers -------------------------------------------------------------------------------

// The element writers below build either a document tree (pugi::xml_node) or write straight
// into a TXMLStrom; these give both the same calls.
namespace {

pugi::xml_node XMLKind(pugi::xml_node& aEltern, const char* aName)
{
    return aEltern.append_child(aName);
}

// A tree accepts attributes at any time, while a stream writes in the order of the calls. The
// templates below set all attributes of an element before they create its first child; new
// attributes belong up there too.
TXMLStromElement XMLKind(const TXMLStromElement& aEltern, const char* aName)
{
    return aEltern.Kind(aName);
}

void XMLText(pugi::xml_node& aElement, int aWert)
{
    aElement.text().set(aWert);
}

void XMLText(const TXMLStromElement& aElement, int aWert)
{
    aElement.Text(aWert);
}

void XMLAttr(const TXMLStromElement& aElement, const char* aName, const QString& aWert)
{
    aElement.Attribut(aName, aWert);
}

void XMLAttr(const TXMLStromElement& aElement, const char* aName, const char* aWert)
{
    aElement.Attribut(aName, aWert);
}

void XMLAttr(const TXMLStromElement& aElement, const char* aName, int aWert)
{
    aElement.Attribut(aName, static_cast<long long>(aWert));
}

void XMLAttr(const TXMLStromElement& aElement, const char* aName, qint64 aWert)
{
    aElement.Attribut(aName, static_cast<long long>(aWert));
}

// Goes through the same XMLBool as the tree form, so both outputs carry the same values.
void XMLAttrBool(const TXMLStromElement& aElement, const char* aName, bool aWert)
{
    aElement.Attribut(aName, XMLBool(aWert));
}

// Splits the work like the tree form and uses the same SchreibeZeitform, so a time reads the same
// in a streamed file and in a saved document.
void AttrZeit(const TXMLStromElement& aElement, const char* aName, QStringView aFormat, const QDateTime& aZeit,
              int aLaenge)
{
    char puffer[kLaengeEreigniszeit + 1];
    if (SchreibeZeitform(puffer, aZeit, aLaenge))
        aElement.Attribut(aName, static_cast<const char*>(puffer));
    else
        aElement.Attribut(aName, Zeitform(aFormat, aZeit));
}

void XMLAttrStartzeit(const TXMLStromElement& aElement, const char* aName, const QDateTime& aZeit)
{
    AttrZeit(aElement, aName, kFormatStartzeit, aZeit, kLaengeStartzeit);
}

void XMLAttrTag(const TXMLStromElement& aElement, const char* aName, const QDateTime& aZeit)
{
    AttrZeit(aElement, aName, kFormatTag, aZeit, kLaengeTag);
}

void XMLAttrEreigniszeit(const TXMLStromElement& aElement, const char* aName, const QDateTime& aZeit)
{
    AttrZeit(aElement, aName, FormatEreigniszeit, aZeit, kLaengeEreigniszeit);
}

} // namespace

// aMitMDYP adds only MDYPFreilose. A team passes its own aVollstaendig on for it, while the
// participant list of a tournament always asks for it.
template <typename K>
K SchreibeSpielerXml(K aEltern, const TSpieler& aSpieler, bool aMitMDYP)
{
    TXMLTrace trace("GetAsXML(Spieler)");
    K e = XMLKind(aEltern, "Spieler");
    XMLAttr(e, "QuibID", aSpieler.ID());
    XMLAttr(e, "Vorname", aSpieler.Vorname());
    XMLAttr(e, "Nachname", aSpieler.Nachname());
    XMLAttr(e, "Spielernummer", aSpieler.Spielernummer());
    XMLAttr(e, "Lizenznummer", aSpieler.Lizenznummer());
    XMLAttrBool(e, "Geschlecht", aSpieler.Geschlecht());
    XMLAttr(e, "Kategorie", aSpieler.Kategorie());
    XMLAttr(e, "Verein", aSpieler.Verein());
    XMLAttr(e, "Vereinssitz", aSpieler.Vereinssitz());
    XMLAttr(e, "Organisation", aSpieler.Organisation());
    XMLAttr(e, "Mitgliedsstatus", aSpieler.Mitgliedsstatus());
    XMLAttr(e, "Geburtsjahr", aSpieler.Geburtsjahr());
    XMLAttrBool(e, "Angepasst", aSpieler.Angepasst());
    if (aMitMDYP)
        XMLAttr(e, "MDYPFreilose", aSpieler.MDYPFreilose());
    return e;
}

// The short form holds what describes the registration, plus the tie-break value; aVollstaendig
// adds the playing state and the list of opponents. The players are written in both.
template <typename K>
K SchreibeTeamXml(K aEltern, const TTeam& aTeam, bool aVollstaendig)
{
    TXMLTrace trace("GetAsXML(Team)");
    K e = XMLKind(aEltern, "Team");
    XMLAttr(e, "TeamID", aTeam.TeamID());
    XMLAttr(e, "TeamNr", aTeam.Teamnr());
    XMLAttr(e, "DisziplinID", aTeam.DisziplinID());
    XMLAttrBool(e, "Einzel", aTeam.Einzel());
    XMLAttr(e, "Kategorie", aTeam.Kategorie());
    XMLAttrBool(e, "Vorangemeldet", aTeam.Vorangemeldet());
    XMLAttrBool(e, "Gesetzt", aTeam.Gesetzt());
    XMLAttrBool(e, "Angemeldet", aTeam.Angemeldet());
    XMLAttrEreigniszeit(e, "Zeitpunkt_Anmeldung", aTeam.Zeitpunkt_Anmeldung());
    XMLAttr(e, "VoranmeldungNr", aTeam.VoranmeldungNr());
    XMLAttr(e, "TopSeed", aTeam.TopSeed());
    XMLAttr(e, "TeamID_GV", aTeam.TeamID_GV());
    XMLAttr(e, "Tischtyp", aTeam.Tischtyp());
    XMLAttrBool(e, "Mannschaft", aTeam.Mannschaft());
    XMLAttr(e, "Mannschaftsname", aTeam.Mannschaftsname());
    XMLAttr(e, "DYPGruppe", aTeam.DYPGruppe());
    if (aVollstaendig) {
        XMLAttrBool(e, "Abgereist", aTeam.Abgereist());
        XMLAttrBool(e, "AbgereistFreilos", aTeam.AbgereistFreilos());
        XMLAttrBool(e, "Gesperrt", aTeam.Gesperrt());
        XMLAttrBool(e, "Markiert", aTeam.Markiert());
        XMLAttr(e, "Spiele", aTeam.Spiele());
        XMLAttrBool(e, "SpieltGerade", aTeam.SpieltGerade());
        XMLAttrBool(e, "HatteFreilos", aTeam.HatteFreilos());
        XMLAttrBool(e, "TeamFreilos", aTeam.TeamFreilos());
        XMLAttr(e, "Platzierung", aTeam.Platzierung());
        XMLAttr(e, "PlatzierungKategorie", aTeam.PlatzierungKategorie());
        XMLAttr(e, "VorrundenPlatzierung", aTeam.VorrundenPlatzierung());
        XMLAttrBool(e, "Ausgeschieden", aTeam.Ausgeschieden());
        XMLAttrBool(e, "Verliererrunde", aTeam.Verliererrunde());
    }
    // The tie-break value decides standings and pairings: every form carries it, so that a PC
    // that loads the file (a client's download) ranks as the one that wrote it. The stored value:
    // the seeded team's extra one is added when it is asked for, so writing it would make the
    // value grow by one with every save and load.
    XMLAttr(e, "Zufallswert", XMLZufallswert(aTeam.GespeicherterZufallswert()));
    XMLAttrBool(e, "Bezahlt", aTeam.Bezahlt());
    XMLAttrBool(e, "AnzSpielerNr", aTeam.AnzSpielerNr());
    XMLAttrBool(e, "AnzSpielerVorname", aTeam.AnzSpielerVorname());
    XMLAttrBool(e, "AnzSpielerKurz", aTeam.AnzSpielerKurz());

    K spieler = XMLKind(e, "Spieler");
    if (aTeam.Mannschaft()) {
        // A team-competition team writes its members (none while the list is empty).
        for (const TSpieler* mitglied : aTeam.TeamMitglieder()) {
            if (mitglied)
                SchreibeSpielerXml(spieler, *mitglied, aVollstaendig);
        }
    } else {
        // A missing player leaves no element behind, and the element does not name its place: a
        // team with only Spieler2 looks in the file like one with only a first player.
        if (aTeam.Spieler1())
            SchreibeSpielerXml(spieler, *aTeam.Spieler1(), aVollstaendig);
        if (aTeam.Spieler2())
            SchreibeSpielerXml(spieler, *aTeam.Spieler2(), aVollstaendig);
    }
    if (aVollstaendig) {
        K gegner = XMLKind(e, "Gegner");
        for (const TGegnerEintrag& eintrag : aTeam.Gegner()) {
            K g = XMLKind(gegner, "Gegner");
            XMLAttr(g, "Rundennummer", eintrag.Runde);
            // -1 marks an entry without an opponent object; the entry itself is still written, so
            // the round is not lost.
            XMLAttr(g, "TeamID", eintrag.Gegner ? eintrag.Gegner->TeamID() : -1);
            // The result is asked of the team by round number, not taken from the entry; two
            // entries of one round would therefore show the same result.
            XMLAttr(g, "Ergebnis", aTeam.Ergebnis(eintrag.Runde));
        }
    }
    return e;
}

// Exists for the document tree only, as the match mode belongs to the full form. The element is
// always called "Spielmodus"; which mode it is shows in the element the caller wraps around it.
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpielmodus& aModus, bool /*aVollstaendig*/)
{
    TXMLTrace trace("GetAsXML(Spielmodus)");
    pugi::xml_node e = aEltern.append_child("Spielmodus");
    XMLAttr(e, "ModusID", aModus.ModusID());
    XMLAttr(e, "AnzahlSaetze", aModus.AnzahlSaetze());
    XMLAttr(e, "ToreSatzgewinn", aModus.ToreSatzgewinn());
    XMLAttrBool(e, "EntscheidungssatzVerl", aModus.EntscheidungssatzVerl());
    XMLAttr(e, "MaxToreEntscheidungssatz", aModus.MaxToreEntscheidungssatz());
    XMLAttrBool(e, "UnentschiedenMoeglich", aModus.UnentschiedenMoeglich());
    return e;
}

bool XMLMitOstrabel()
{
    // Without a data hub the answer is false, so the extra attributes are left out.
    const TDaten* daten = Daten();
    return daten && daten->Einstellungen().OstrabelEdition();
}

// Writes the attributes, then the teams and, in the full form, the rounds and table lists. The
// parts under kBaum exist for a document tree only: a stream with aVollstaendig set would get the
// additional attributes and the bye team, but no match mode, rounds or table lists.
template <typename K>
K SchreibeDisziplinXml(K aEltern, const TDisziplin& aDisziplin, bool aVollstaendig,
                       const std::vector<std::unique_ptr<TTisch>>& aTische, bool aMitOstrabel,
                       const TRundenSchreiber& aRunden)
{
    // Has to be a compile-time choice: the code behind it calls pugixml methods and passes the
    // node to aRunden, which would not compile for a stream element.
    constexpr bool kBaum = std::is_same_v<K, pugi::xml_node>;
    TXMLTrace trace("GetAsXML(Disziplin)");
    K e = XMLKind(aEltern, "Disziplin");
    XMLAttr(e, "Bezeichnung", aDisziplin.Bezeichnung());
    XMLAttr(e, "BezeichnungLang", aDisziplin.BezeichnungLang());
    XMLAttr(e, "ID", aDisziplin.ID());
    XMLAttrBool(e, "Einzel", aDisziplin.Einzel());
    XMLAttrBool(e, "Mixed", aDisziplin.Mixed());
    XMLAttrBool(e, "Mannschaftswettbewerb", aDisziplin.TeamWettbewerb());
    XMLAttrBool(e, "DYP", aDisziplin.DYP());
    XMLAttrBool(e, "MonsterDYP", aDisziplin.MonsterDYP());
    if (aMitOstrabel) {
        XMLAttrBool(e, "OstrabelDYP", aDisziplin.OstrabelDYP());
        XMLAttr(e, "KategorieDYPGrp_1", aDisziplin.KategorieDYPGrp_1());
        XMLAttr(e, "KategorieDYPGrp_2", aDisziplin.KategorieDYPGrp_2());
    }
    XMLAttr(e, "Kategorie", aDisziplin.Kategorie());
    XMLAttr(e, "MaxTeilnehmer", aDisziplin.MaxTeilnehmer());
    XMLAttr(e, "OnlineDisziplinID", aDisziplin.OnlineDisziplinID());
    XMLAttrBool(e, "ZusatzDisziplinGV", aDisziplin.ZusatzDisziplinGV());
    if (aVollstaendig) {
        XMLAttrBool(e, "Gestartet", aDisziplin.Gestartet());
        XMLAttrBool(e, "Beendet", aDisziplin.Beendet());
        XMLAttrBool(e, "VorzeitigesLosen", aDisziplin.VorzeitigesLosen());
        XMLAttrBool(e, "VorrundeBeendet", aDisziplin.VorrundeBeendet());
        XMLAttr(e, "RundenSystem", aDisziplin.RundenSystem());
        XMLAttrBool(e, "DYPGelost", aDisziplin.DYPGelost());
        XMLAttr(e, "MaxRunden", aDisziplin.MaxRunden());
        XMLAttrBool(e, "ErgebnisEingabe", aDisziplin.ErgebnisEingabe());
        XMLAttrBool(e, "WiederAufrufeAnzeigen", aDisziplin.WiederAufrufeAnzeigen());
    }
    XMLAttr(e, "Tischtyp", aDisziplin.Tischtyp());
    XMLAttr(e, "AnzahlTeamsEndrundeOffen", aDisziplin.AnzahlTeamsEndrundeOffen());
    XMLAttr(e, "AnzahlTeamsEndrundeHerren", aDisziplin.AnzahlTeamsEndrundeHerren());
    XMLAttr(e, "AnzahlTeamsEndrundeDamen", aDisziplin.AnzahlTeamsEndrundeDamen());
    XMLAttr(e, "AnzahlTeamsEndrundeJunioren", aDisziplin.AnzahlTeamsEndrundeJunioren());
    XMLAttr(e, "AnzahlTeamsEndrundeSenioren", aDisziplin.AnzahlTeamsEndrundeSenioren());
    // -1 stands for "no current round".
    if (aVollstaendig)
        XMLAttr(e, "AktRunde", aDisziplin.AktRunde() ? aDisziplin.AktRunde()->RundenID() : -1);

    if constexpr (kBaum) {
        if (aVollstaendig && aDisziplin.SpielModusVorrunde())
            GetAsXML(e.append_child("SpielModusVorrunde"), *aDisziplin.SpielModusVorrunde(), aVollstaendig);
    }

    // Team ids are unique within a discipline from the moment a team is created (a reader
    // gives a second team that a list names under one id a new one); the writer only reads. A
    // duplicate here would be a fault elsewhere: it is logged and both are written as they are.
    K teams = XMLKind(e, "Teams");
    std::unordered_set<int> ids;
    for (const TTeam* team : aDisziplin.Teams()) {
        // The bye team is passed over here and, in the full form, written behind all the others;
        // the short form leaves it out.
        if (!team || team->TeamFreilos())
            continue;
        if (!ids.insert(team->TeamID()).second)
            getDefaultLogger()->error(kModulXmlfunktionen, QStringLiteral("Doppelte TeamID %1 gefunden").arg(team->TeamID()),
                                      NXLCAT_NONE);
        SchreibeTeamXml(teams, *team, aVollstaendig);
    }
    if (aVollstaendig && aDisziplin.TeamFreilos())
        SchreibeTeamXml(teams, *aDisziplin.TeamFreilos(), true);

    if (!aVollstaendig)
        return e;
    if constexpr (kBaum) {
        // The full form always carries the playing state; a caller may put another writer in.
        if (aRunden)
            aRunden(e, aDisziplin);
        else
            SchreibeRundenXML(e, aDisziplin);

        struct TListe {
            const char* name;
            int rundenart;
            bool vorhanden;
        };
        // The numbers are the second argument of Zuordnung and follow the same order as kRunden in
        // SchreibeTischXml, so both places have to change together. The last field decides whether
        // the element appears at all; a list without tables still gives an empty element.
        const TListe listen[] = {
            {"TischeVorrunde", 0, true},
            {"TischeProfiKO", 1, aDisziplin.ProfiKO() != nullptr},
            {"TischeAmateurKO", 2, aDisziplin.AmateurKO() != nullptr},
            {"TischeRookieKO", 3, aDisziplin.RookieKO() != nullptr},
        };
        for (const TListe& liste : listen) {
            if (!liste.vorhanden)
                continue;
            pugi::xml_node knoten = e.append_child(liste.name);
            for (const auto& tisch : aTische) {
                // The discipline's ID serves as the slot here, the same index SchreibeTischXml
                // counts through. The entries of aTische are used without a check and must not be
                // null.
                if (tisch->Zuordnung(aDisziplin.ID(), liste.rundenart))
                    knoten.append_child("Tisch").text().set(tisch->Tischnummer());
            }
        }
    }
    return e;
}

// Writes the head, the disciplines and the participants. aTische is only passed through, for the
// table lists of the full form; the tables themselves are a separate element beside this one.
template <typename K>
K SchreibeTurnierXml(K aEltern, const TTurnier& aTurnier, bool aVollstaendig,
                     const std::vector<std::unique_ptr<TTisch>>& aTische, bool aMitOstrabel,
                     const TRundenSchreiber& aRunden)
{
    TXMLTrace trace("GetAsXML(Turnier)");
    K e = XMLKind(aEltern, "Turnier");
    XMLAttr(e, "Name", aTurnier.Name());
    XMLAttr(e, "Ort", aTurnier.Ort());
    XMLAttrStartzeit(e, "Turnierstart", aTurnier.Turnierstart());
    XMLAttrTag(e, "Turnierende", aTurnier.Turnierende());
    XMLAttr(e, "DatenbankID", aTurnier.ID());
    XMLAttr(e, "TurnierID", aTurnier.TurnierID());
    XMLAttr(e, "Versionsnummer", aTurnier.Versionsnummer());
    XMLAttrBool(e, "Liveturnier", aTurnier.Liveturnier());
    XMLAttrBool(e, "Oeffentlich", aTurnier.Oeffentlich());
    XMLAttrBool(e, "GemeinsameVorrundeDoppel", aTurnier.GemeinsameVorrundeDoppel());
    XMLAttrBool(e, "GemeinsameVorrundeEinzel", aTurnier.GemeinsameVorrundeEinzel());
    XMLAttr(e, "OnlineTurnierID", aTurnier.OnlineTurnierID());
    XMLAttrBool(e, "VoranmeldungLaeuft", aTurnier.VoranmeldungLaeuft());
    XMLAttrBool(e, "ITSFTurnier", aTurnier.ITSFTurnier());
    // 0 when no data hub exists, so the writer also works without one.
    XMLAttr(e, "Quib-Version", Daten() ? Daten()->Version()[3] : 0);
    XMLAttrBool(e, "MultiTableTurnier", aTurnier.MultiTableTurnier());
    XMLAttr(e, "StartgeldMitglieder", XMLBetrag(aTurnier.StartgeldMitglieder()));
    XMLAttr(e, "StartgeldJunioren", XMLBetrag(aTurnier.StartgeldJunioren()));
    XMLAttr(e, "AufschlagNichtMitglieder", XMLBetrag(aTurnier.AufschlagNichtMitglieder()));
    XMLAttr(e, "AufschlagNichtMitgliederJunioren", XMLBetrag(aTurnier.AufschlagNichtMitgliederJunioren()));
    // The counters are global, not part of aTurnier, and are written as they stand at this moment.
    // Each is the next free id: LiesNummernKopf takes this attribute over unchanged as the first
    // free team id.
    XMLAttr(e, "IDCounter_Teams", IDCounter_Teams().load());
    XMLAttr(e, "IDCounter_Spiele", IDCounter_Spiele().load());
    XMLAttr(e, "IDCounter_Tische", IDCounter_Tische().load());
    XMLAttr(e, "IDCounter_Vorrunden", IDCounter_Vorrunden().load());

    // Must stay the first child: LiesNummernKopf stops at the first element below "Turnier", and
    // if that were another one it would not learn which file the tournament was made from.
    K voranmeldungen = XMLKind(e, "Voranmeldungen");
    XMLAttr(voranmeldungen, "VoranmeldungDatei", aTurnier.VoranmeldungDatei());

    K disziplinen = XMLKind(e, "Disziplinen");
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        // Empty slots leave no gap mark; a discipline is recognised by its ID attribute, not by
        // its position.
        if (const TDisziplin* disziplin = aTurnier.Disziplin(slot))
            SchreibeDisziplinXml(disziplinen, *disziplin, aVollstaendig, aTische, aMitOstrabel, aRunden);
    }

    // The participant list as CheckTeilnehmerliste tidies it (entered somewhere, each number
    // once), without changing the tournament: the writer may run while others read it.
    K teilnehmer = XMLKind(e, "Teilnehmer");
    std::unordered_set<QString> nummern;
    for (const TTeilnehmer& eintrag : aTurnier.Teilnehmer()) {
        if (!eintrag.Spieler || eintrag.Spieler->AnzahlDiszip() <= 0)
            continue;
        // insert reports false for a number already written, so the first entry with a number
        // wins. The key is the number in the entry, not the one in the player object. Players are
        // written with MDYPFreilose here even in the short form.
        if (nummern.insert(eintrag.Spielernummer).second)
            SchreibeSpielerXml(teilnehmer, *eintrag.Spieler, true);
    }
    return e;
}

template <typename K>
K SchreibeTischXml(K aEltern, const TTisch& aTisch)
{
    TXMLTrace trace("GetAsXML(Tisch)");
    K e = XMLKind(aEltern, "Tisch");
    XMLAttr(e, "TischID", aTisch.TischID());
    XMLAttr(e, "Tischnummer", aTisch.Tischnummer());
    XMLAttr(e, "TischTyp", aTisch.TischTyp());
    XMLAttr(e, "TischTypID", aTisch.TischTypID());
    XMLAttrBool(e, "Aktiv", aTisch.Aktiv());
    // Fixed to "false" whatever the table's state; the match on it shows in SpielID.
    XMLAttr(e, "Belegt", XMLTrueFalse(false));
    XMLAttr(e, "Gesperrt", XMLTrueFalse(aTisch.Gesperrt()));
    XMLAttr(e, "SpielID", aTisch.SpielID());
    XMLAttr(e, "DisziplinID", aTisch.DisziplinID());
    XMLAttr(e, "Position", aTisch.Position());
    XMLAttrBool(e, "BevorzugterTisch", aTisch.BevorzugterTisch());
    // Indexed by the kind of round, so the order of the names is part of the file format: moving
    // one would change the meaning of existing assignments.
    static const char* const kRunden[TTisch::AnzahlRundenarten] = {"Vorrunden", "Profirunde", "Amateurrunde",
                                                                   "Neulingerunde"};
    K disziplinen = XMLKind(e, "Disziplinen");
    // One element per assigned pair: a table set for slot 2 in kinds 0 and 1 gives two "Disziplin"
    // elements, both with the text 2 and with "Vorrunden" and "Profirunde" as their round.
    for (int slot = 0; slot < TTisch::AnzahlDisziplinen; ++slot) {
        for (int art = 0; art < TTisch::AnzahlRundenarten; ++art) {
            if (!aTisch.Zuordnung(slot, art))
                continue;
            K d = XMLKind(disziplinen, "Disziplin");
            XMLAttr(d, "Runde", kRunden[art]);
            XMLText(d, slot);
        }
    }
    return e;
}

// The "Tische" element is created even if there are no tables, and it is what the function
// returns. Null entries are not allowed.
template <typename K>
K SchreibeTischeXml(K aEltern, const std::vector<std::unique_ptr<TTisch>>& aTische)
{
    K tische = XMLKind(aEltern, "Tische");
    for (const auto& tisch : aTische)
        SchreibeTischXml(tische, *tisch);
    return tische;
}

// ---- Public writers ------------------------------------------------------------------------

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpieler& aSpieler, bool aMitMDYP)
{
    // The public forms settle the template on document nodes. The parent comes by value because a
    // pugixml node is only a handle; the new element still lands in the caller's document.
    return SchreibeSpielerXml(aEltern, aSpieler, aMitMDYP);
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTeam& aTeam, bool aVollstaendig)
{
    return SchreibeTeamXml(aEltern, aTeam, aVollstaendig);
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TDisziplin& aDisziplin, bool aVollstaendig,
                        const std::vector<std::unique_ptr<TTisch>>& aTische, bool aMitOstrabel,
                        const TRundenSchreiber& aRunden)
{
    return SchreibeDisziplinXml(aEltern, aDisziplin, aVollstaendig, aTische, aMitOstrabel, aRunden);
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTurnier& aTurnier, bool aVollstaendig,
                        const std::vector<std::unique_ptr<TTisch>>& aTische, bool aMitOstrabel,
                        const TRundenSchreiber& aRunden)
{
    return SchreibeTurnierXml(aEltern, aTurnier, aVollstaendig, aTische, aMitOstrabel, aRunden);
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTisch& aTisch)
{
    return SchreibeTischXml(aEltern, aTisch);
}

pugi::xml_node GetTischeAsXML(pugi::xml_node aEltern, const std::vector<std::unique_ptr<TTisch>>& aTische)
{
    return SchreibeTischeXml(aEltern, aTische);
}

// Streams the short form of a tournament and all tables below one root, without building a
// document tree first. With a null aTurnier the file holds the tables alone.
QByteArray TurnierdateiText(const TTurnier* aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische,
                            bool aMitOstrabel)
{
    // Each thread keeps its buffer, as XMLDokumentAlsText does.
    thread_local QByteArray puffer;
    // Not detached means an earlier result still shares these bytes. Starting with a new array
    // leaves them to that holder; writing on would make Qt copy the old text first.
    if (!puffer.isDetached())
        puffer = QByteArray();
    TXMLStrom strom(puffer);
    const TXMLStromElement wurzel = strom.Wurzel("root");
    if (aTurnier)
        SchreibeTurnierXml(wurzel, *aTurnier, false, aTische, aMitOstrabel, {});
    SchreibeTischeXml(wurzel, aTische);
    // Has to come before the return, as the caller gets the buffer in the state it has then.
    strom.Fertig();
    return puffer;
}

// Empties the document first, so node handles from its earlier content are no longer valid. The
// declaration is appended before the root, as XML allows nothing ahead of it; the returned root is
// the parent for the writers.
pugi::xml_node NeuesXMLDokument(pugi::xml_document& aDokument)
{
    aDokument.reset();
    pugi::xml_node deklaration = aDokument.append_child(pugi::node_declaration);
    deklaration.append_attribute("version").set_value("1.0");
    deklaration.append_attribute("encoding").set_value("UTF-8");
    return aDokument.append_child("root");
}

QByteArray XMLDokumentAlsText(const pugi::xml_document& aDokument)
{
    // A full tournament runs to megabytes, written again and again (every snapshot). Growing a
    // new array each time costs more in copies and fresh pages than the writing itself, so
    // each thread keeps its buffer: once the caller has let go of the last text, the next one
    // is written into the same memory. The result shares the buffer; a caller that changes
    // it gets its own copy as with any QByteArray.
    thread_local QByteArray puffer;
    if (!puffer.isDetached())
        puffer = QByteArray(); // the last text is still held: leave it to its holder
    // Sets the length to 0 but keeps the memory, which the next text then fills again. Without it
    // TPufferWriter would append behind the previous document.
    puffer.resize(0);
    // At least 64 KiB (65536 bytes) from the start, so that small documents don't grow the buffer
    // piece by piece.
    if (puffer.capacity() < (1 << 16))
        puffer.reserve(1 << 16);
    TPufferWriter schreiber(puffer);
    aDokument.save(schreiber, "  ", pugi::format_default, pugi::encoding_utf8);
    // Works on the finished text, because a reference such as "&#11;" comes into being only when
    // pugixml writes it out.
    EntferneUnerlaubteXMLZeichen(puffer);
    return puffer;
}

// Removes from a written document what XML 1.0 forbids even as a reference: control characters
// other than tab, line feed and carriage return, and the two non-characters U+FFFE and U+FFFF. A
// parser would otherwise reject the whole file because of one such character in a name.
void EntferneUnerlaubteXMLZeichen(QByteArray& aText, bool aUtf8)
{
    // The writer escapes "&" itself as "&amp;": every "&#" in its output is a reference it made
    // for a character below U+0020, always in the two-digit form.
    const bool referenzen = aText.contains("&#");
    // The UTF-8 bytes of U+FFFE and U+FFFF. In a single-byte encoding the same three bytes can be
    // ordinary letters, so they are looked for only if aUtf8 is set.
    const bool nichtzeichen = aUtf8 && (aText.contains("\xEF\xBF\xBE") || aText.contains("\xEF\xBF\xBF"));
    // The usual way out: a clean text costs only the searches and is neither copied nor detached.
    if (!referenzen && !nichtzeichen)
        return;
    const auto erlaubt = [](int aCode) { return aCode == 9 || aCode == 10 || aCode == 13; };
    const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    QByteArray ergebnis;
    ergebnis.reserve(aText.size());
    const qsizetype n = aText.size();
    for (qsizetype i = 0; i < n;) {
        const char c = aText.at(i);
        // Needs all five characters of a form like "&#11;" within the text. A longer reference
        // such as "&#127;" has no ";" in the fifth place and is copied unchanged.
        if (c == '&' && i + 4 < n && aText.at(i + 1) == '#' && ziffer(aText.at(i + 2)) && ziffer(aText.at(i + 3))
            && aText.at(i + 4) == ';') {
            // "&#11;" gives 11 and is skipped whole. "&#10;" gives 10, is allowed, and falls
            // through to the copying below, character by character.
            const int code = (aText.at(i + 2) - '0') * 10 + (aText.at(i + 3) - '0');
            if (code < 32 && !erlaubt(code)) {
                i += 5;
                continue;
            }
        } else if (nichtzeichen && c == '\xEF' && i + 2 < n && aText.at(i + 1) == '\xBF'
                   && (aText.at(i + 2) == '\xBE' || aText.at(i + 2) == '\xBF')) {
            i += 3;
            continue;
        }
        ergebnis += c;
        ++i;
    }
    aText = ergebnis;
}

// False means only that a file was there but could not be parsed. One that cannot be opened, for
// instance because it does not exist yet, gives true and an empty document, and aFehler stays
// untouched.
bool LiesXMLDatensatz(const QString& aPfad, pugi::xml_document& aDokument, QString& aFehler)
{
    aDokument.reset();
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return true;
    const QByteArray inhalt = datei.readAll();
    // pugixml works on its own copy of the text, so inhalt may end with this function. A file
    // without a root element counts as a parse error too, so an empty file is also set aside.
    if (aDokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size())))
        return true;
    // A failed parse can leave the elements read so far; the caller should get an empty document,
    // not half of one.
    aDokument.reset();
    // Closed before renaming, as Windows does not rename a file that is still open here.
    datei.close();
    // Set aside as it is: the next write would otherwise replace it, and with it every entry
    // still intact in it.
    const QString beiseite =
        aPfad + QStringLiteral(".beschaedigt.") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"));
    // QFile::rename does not overwrite an existing file, and the milliseconds in the name keep
    // files set aside one after another apart. The result is false either way; only the message
    // differs.
    if (QFile::rename(aPfad, beiseite))
        aFehler = QStringLiteral("%1 ist nicht lesbar; beiseitegelegt als %2").arg(aPfad, beiseite);
    else
        aFehler = QStringLiteral("%1 ist nicht lesbar und konnte nicht beiseitegelegt werden").arg(aPfad);
    return false;
}

tl::expected<void, QString> SchreibeXMLDatensatz(const QString& aPfad, const pugi::xml_document& aDokument)
{
    // A root without children means there are no records. The file is then removed instead of
    // written empty, which LiesXMLDatensatz reads back as an empty document; if it was not there
    // in the first place, that counts as success.
    if (!aDokument.document_element().first_child()) {
        if (QFile::exists(aPfad) && !QFile::remove(aPfad))
            return tl::make_unexpected(QStringLiteral("%1 konnte nicht entfernt werden").arg(aPfad));
        return {};
    }
    return SchreibeUeberZwischendatei(aPfad, XMLDokumentAlsText(aDokument));
}

// Replaces the file as a whole or not at all: QSaveFile writes into a temporary file and puts it
// in place of the old one only at commit. If an earlier step fails, the temporary file is dropped
// with the object and the previous content remains.
tl::expected<void, QString> SchreibeDateiAtomar(const QString& aDatei, const QByteArray& aInhalt)
{
    QSaveFile datei(aDatei);
    // The order matters, as each step runs only if the one before succeeded. A write that took
    // fewer bytes than given counts as failed, so a shortened text never gets to commit.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(aInhalt) != aInhalt.size() || !datei.flush()
        || !datei.commit()) {
        const QString fehler =
            QStringLiteral("Datei %1 konnte nicht geschrieben werden: %2").arg(aDatei, datei.errorString());
        getDefaultLogger()->error(kModulXmlfunktionen, fehler, NXLCAT_NONE);
        return tl::make_unexpected(fehler);
    }
    return {};
}
