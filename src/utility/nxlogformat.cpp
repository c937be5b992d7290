/*
 * Turns log messages into single text lines with fields separated by bars, and such lines back
 * into messages. There are two layouts, a shorter default one and a network one that adds
 * exception class, stack trace and machine ident; each comes in a plain and a Base64 form. Writers
 * escape or encode the free text so that no field can hold a bar or a line break, which lets the
 * parsers split at the bars first and decode field by field afterwards. Field order and the choice
 * of escaping or encoding must therefore stay the same in a writer and its parser. Parsers return
 * null for too few fields, an unreadable timestamp or bad Base64.
 */
#include "utility/nxlogformat.h"

#include <QStringList>

#include <array>

namespace {

const QLatin1Char kBar('|');
const QLatin1Char kPoint('.');

struct LevelText {
    TNxLoggerLevel level;
    QLatin1String text;
};

// Every accepted text; the first entry of a level is the one written.
constexpr std::array<LevelText, 10> kLevelTexts{{
    {NXLL_TRACE, QLatin1String("trace")},
    {NXLL_TRACE, QLatin1String("finest")},
    {NXLL_DEBUG, QLatin1String("debug")},
    {NXLL_INFO, QLatin1String("info")},
    {NXLL_WARN, QLatin1String("warn")},
    {NXLL_WARN, QLatin1String("warning")},
    {NXLL_ERROR, QLatin1String("error")},
    {NXLL_ERROR, QLatin1String("exception")},
    {NXLL_FATAL, QLatin1String("fatal")},
    {NXLL_FATAL, QLatin1String("critical")},
}};

// The position of a text is the numeric value of its TNxLoggerCategory, as both conversions cast
// between the two: "com" at index 8 stands for the value 8. The order must therefore follow the
// enum.
constexpr std::array<QLatin1String, 11> kCategoryTexts{{
    QLatin1String("none"),
    QLatin1String("options"),
    QLatin1String("running"),
    QLatin1String("calculating"),
    QLatin1String("fastrunning"),
    QLatin1String("startup"),
    QLatin1String("shutdown"),
    QLatin1String("reference"),
    QLatin1String("com"),
    QLatin1String("dcom"),
    QLatin1String("plugin"),
}};

QString toBase64(const QString& aText)
{
    return QString::fromLatin1(aText.toUtf8().toBase64());
}

// False when the text is no valid Base64.
bool fromBase64(const QString& aText, QString& aResult)
{
    // Strict decoding: without this option Qt would skip invalid characters and return a damaged
    // text as if it were good. An empty text decodes to an empty one, so absent optional fields
    // pass.
    auto decoded = QByteArray::fromBase64Encoding(aText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    // The parsers pass the same string as input and result, so it may be overwritten only here,
    // after the input has been read in full.
    aResult = QString::fromUtf8(*decoded);
    return true;
}

// Optional fields at the end of a line may be absent; they read as empty instead of running past
// the list.
QString field(const QStringList& aFields, qsizetype aIndex)
{
    return aIndex < aFields.size() ? aFields.at(aIndex) : QString();
}

bool isException(const TNxLoggerMessage& aMessage)
{
    return aMessage.LogException() != nullptr;
}

std::unique_ptr<TNxLoggerMessage> buildMessage(const QString& aApplicationId, const QString& aInstanceId,
                                               const QString& aUser, TNxLoggerLevel aLevel,
                                               const QString& aModule, const QString& aMessage,
                                               const QString& aCategory, const QString& aLanguage,
                                               const QString& aThreadId, const QDateTime& aTimestamp)
{
    auto message = std::make_unique<TNxLoggerMessage>(aApplicationId, aInstanceId, aUser, aLevel, aModule, aMessage,
                                                      aCategory, aLanguage, aThreadId, nullptr);
    // The timestamp is no constructor argument, so the parsed one has to be set afterwards.
    message->SetTimestamp(aTimestamp);
    return message;
}

// Two upper-case digits for each byte: the bytes 10 and 255 give "0AFF".
QString toHex(const QByteArray& aBytes)
{
    return QString::fromLatin1(aBytes.toHex().toUpper());
}

// Raises on an odd length; false for characters that are no hexadecimal digits.
bool fromHex(const QString& aText, QByteArray& aResult)
{
    // This is the one malformed input that raises instead of giving null, so callers of the parse
    // methods with extra data must be ready for the exception.
    if (aText.size() % 2 != 0)
        throw ENxLoggingConvertError("the string to convert is of wrong length, should be even.");
    // The digits are checked by hand because QByteArray::fromHex() silently skips characters it
    // does not know. An empty text passes and gives an empty array.
    for (QChar c : aText) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    aResult = QByteArray::fromHex(aText.toLatin1());
    return true;
}

} // namespace

TNxLogFormatSettings initLogFormatSettings()
{
    return TNxLogFormatSettings();
}

QString NxLogTimestampText(const QDateTime& aTimestamp)
{
    // Every log line carries one: the digits are set by hand for the years of four digits,
    // where Qt's formatter writes the very same text; any other goes through the formatter.
    const QDate tag = aTimestamp.date();
    const QTime zeit = aTimestamp.time();
    if (!tag.isValid() || !zeit.isValid() || tag.year() < 1000 || tag.year() > 9999)
        return aTimestamp.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz"));
    // The separators come from this template; only the digit positions are overwritten below, so
    // the start positions passed to setze must fit it.
    char16_t text[] = u"0000.00.00 00:00:00.000";
    // Fills the digits from right to left and pads with zeros: for the month 7, setze(5, 7, 2)
    // writes '7' at position 6 and then '0' at position 5.
    const auto setze = [&text](int aStelle, int aWert, int aZiffern) {
        for (int i = aZiffern - 1; i >= 0; --i, aWert /= 10)
            text[aStelle + i] = static_cast<char16_t>(u'0' + aWert % 10);
    };
    setze(0, tag.year(), 4);
    setze(5, tag.month(), 2);
    setze(8, tag.day(), 2);
    setze(11, zeit.hour(), 2);
    setze(14, zeit.minute(), 2);
    setze(17, zeit.second(), 2);
    setze(20, zeit.msec(), 3);
    // The array has 24 elements with its terminating zero; subtracting one leaves the 23 visible
    // characters.
    return QString(reinterpret_cast<const QChar*>(text), std::size(text) - 1);
}

QDateTime NxLogParseTimestamp(const QString& aText)
{
    // Tries the forms from the most to the least exact: with milliseconds, with seconds, date
    // only. The text names no time zone, so the result is in local time. When no form fits, the
    // result is invalid, and the parsers test for that.
    const QString text = aText.trimmed();
    QDateTime result = QDateTime::fromString(text, QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz"));
    if (!result.isValid())
        result = QDateTime::fromString(text, QStringLiteral("yyyy.MM.dd hh:mm:ss"));
    if (!result.isValid()) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
        // startOfDay() gives the first moment that exists on that day, which is not midnight where
        // a clock change skips it.
        if (date.isValid())
            result = date.startOfDay();
    }
    return result;
}

namespace {

const QLatin1Char kMarker('~');

// CR, LF and the marker itself as "~#<code>~"; aBar also turns the bar into "-".
QString escape(const QString& aText, bool aBar)
{
    // Fast path: almost every field holds none of these characters.
    bool clean = true;
    for (QChar c : aText) {
        if ((aBar && c == kBar) || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == kMarker) {
            clean = false;
            break;
        }
    }
    if (clean)
        return aText;
    // Because the marker is escaped too, text that merely looks like an escape survives the round
    // trip: "~#10~" becomes "~#126~#10~#126~", and unescaping gives "~#10~" again, not a line
    // feed.
    QString result;
    result.reserve(aText.size() + 16);
    for (QChar c : aText) {
        if (aBar && c == kBar)
            result += QLatin1Char('-');
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("~#13~");
        else if (c == QLatin1Char('\n'))
            result += QLatin1String("~#10~");
        else if (c == kMarker)
            result += QLatin1String("~#126~");
        else
            result += c;
    }
    return result;
}

} // namespace

// Leaves bars as they are, so the result is not fit to be a field of a line that is split at bars.
QString NxLogEscapeLineBreaks(const QString& aText)
{
    return escape(aText, false);
}

// Turning the bar into "-" cannot be undone: "a|b" is read back as "a-b". The line breaks and the
// marker do come back through NxLogUnescapeLineBreaks().
QString NxLogEscapeField(const QString& aText)
{
    return escape(aText, true);
}

QString NxLogUnescapeLineBreaks(const QString& aText)
{
    if (!aText.contains(kMarker))
        return aText;
    // One pass from left to right: what one replacement produced is never read as a marker.
    QString result;
    result.reserve(aText.size());
    const qsizetype n = aText.size();
    for (qsizetype i = 0; i < n;) {
        if (aText.at(i) == kMarker && i + 1 < n && aText.at(i + 1) == QLatin1Char('#')) {
            // The search starts behind "~#" to find the closing marker. "~#126~" has it at
            // distance 5; the limit of 6 below keeps a distant marker from being taken for the end
            // of this one.
            const qsizetype end = aText.indexOf(kMarker, i + 2);
            bool ok = false;
            const int code = end > i + 2 && end - i <= 6 ? aText.sliced(i + 2, end - i - 2).toInt(&ok) : -1;
            // Only the three codes that escape() writes are accepted. Anything else stays as text,
            // and only one character is passed over, so a marker that closes a refused code can
            // still open a real one: "~#65~#10~" gives "~#65" and a line feed.
            if (ok && (code == 10 || code == 13 || code == 126)) {
                result += QChar(code);
                i = end + 1;
                continue;
            }
        }
        result += aText.at(i);
        ++i;
    }
    return result;
}

TNxLoggerLevel TNxLogFormater::convertToLevel(const QString& aString)
{
    // Case is ignored, but blanks are not trimmed. A text found nowhere in the table, an empty one
    // included, counts as NXLL_FATAL, so the parsers do not reject a line because of its level.
    for (const auto& entry : kLevelTexts) {
        if (aString.compare(entry.text, Qt::CaseInsensitive) == 0)
            return entry.level;
    }
    return NXLL_FATAL;
}

// isException matters at NXLL_ERROR alone. The texts are spelled out here a second time, so a
// change must be made in kLevelTexts as well, or convertToLevel() will no longer recognise what is
// written. A value outside the enum gives an empty text.
QString TNxLogFormater::convertLevelToString(TNxLoggerLevel aLevel, bool isException)
{
    switch (aLevel) {
    case NXLL_TRACE:
        return QStringLiteral("trace");
    case NXLL_DEBUG:
        return QStringLiteral("debug");
    case NXLL_INFO:
        return QStringLiteral("info");
    case NXLL_WARN:
        return QStringLiteral("warn");
    case NXLL_ERROR:
        return isException ? QStringLiteral("exception") : QStringLiteral("error");
    case NXLL_FATAL:
        return QStringLiteral("fatal");
    }
    return QString();
}

TNxLoggerCategory TNxLogFormater::convertToCategory(const QString& aString)
{
    for (size_t i = 0; i < kCategoryTexts.size(); ++i) {
        if (aString.compare(kCategoryTexts[i], Qt::CaseInsensitive) == 0)
            return static_cast<TNxLoggerCategory>(i);
    }
    // An unknown text cannot be told apart from a real "none".
    return NXLCAT_NONE;
}

QString TNxLogFormater::convertCategoryToString(TNxLoggerCategory aCategory)
{
    const int index = static_cast<int>(aCategory);
    // Guards the array access below against values that were cast from outside the table's range.
    if (index < 0 || index >= static_cast<int>(kCategoryTexts.size()))
        return QString();
    return kCategoryTexts[static_cast<size_t>(index)];
}

// ---- default line ----

QString TNxLogFormaterDefault::formatMessage(const TNxLoggerMessage& aMessage) const
{
    // Nine fields: application, timestamp, level with module, message, instance, user, category,
    // language, thread. parse() reads them by these positions, 0 to 8.
    QString line;
    line.reserve(96 + aMessage.LogMessage().size() + aMessage.LogModule().size());
    line += NxLogEscapeField(aMessage.ApplicationId());
    line += kBar;
    line += NxLogTimestampText(aMessage.LogTimestamp());
    line += kBar;
    line += convertLevelToString(aMessage.LogLevel(), isException(aMessage));
    // The point is written only together with a module, so "warn" stands alone and "warn.net"
    // carries one.
    if (!aMessage.LogModule().isEmpty()) {
        line += kPoint;
        line += NxLogEscapeField(aMessage.LogModule());
    }
    line += kBar;
    line += NxLogEscapeField(aMessage.LogMessage());
    line += kBar;
    line += NxLogEscapeField(aMessage.InstanceId());
    line += kBar;
    line += NxLogEscapeField(aMessage.LogUser());
    line += kBar;
    line += NxLogEscapeField(aMessage.LogCategory());
    line += kBar;
    line += NxLogEscapeField(aMessage.Language());
    line += kBar;
    line += NxLogEscapeField(aMessage.ThreadId());
    return line;
}

QString TNxLogFormaterDefault::formatMessageBase64(const TNxLoggerMessage& aMessage) const
{
    QString line;
    line += toBase64(aMessage.ApplicationId());
    line += kBar;
    line += NxLogTimestampText(aMessage.LogTimestamp());
    line += kBar;
    line += convertLevelToString(aMessage.LogLevel(), isException(aMessage));
    if (!aMessage.LogModule().isEmpty()) {
        line += kPoint;
        // The module is encoded on its own, behind the point. Base64 uses no point and no bar, so
        // neither separator can turn up inside an encoded text.
        line += toBase64(aMessage.LogModule());
    }
    line += kBar;
    line += toBase64(aMessage.LogMessage());
    line += kBar;
    line += toBase64(aMessage.InstanceId());
    line += kBar;
    line += toBase64(aMessage.LogUser());
    line += kBar;
    line += toBase64(aMessage.LogCategory());
    line += kBar;
    // Language and thread are escaped but not encoded, even in this form; parse() relies on it and
    // does not run them through fromBase64().
    line += NxLogEscapeField(aMessage.Language());
    line += kBar;
    line += NxLogEscapeField(aMessage.ThreadId());
    return line;
}

std::unique_ptr<TNxLoggerMessage> TNxLogFormaterDefault::parseMessage(const QString& aMessageText) const
{
    return parse(aMessageText, false);
}

std::unique_ptr<TNxLoggerMessage> TNxLogFormaterDefault::parseMessageBase64(const QString& aMessageText) const
{
    return parse(aMessageText, true);
}

std::unique_ptr<TNxLoggerMessage> TNxLogFormaterDefault::parse(const QString& aMessageText, bool aBase64) const
{
    if (aMessageText.isEmpty())
        return nullptr;
    const QStringList fields = aMessageText.split(kBar);
    // The first four fields are required; the remaining five may be absent and then stay empty,
    // and fields beyond the ninth are ignored.
    if (fields.size() < 4)
        return nullptr;
    const QDateTime timestamp = NxLogParseTimestamp(fields.at(1));
    if (!timestamp.isValid())
        return nullptr;

    // The level text, then the module, which may itself hold points.
    const QString& levelAndModule = fields.at(2);
    // The first point ends the level, so "warn.net.http" gives the level text "warn" and the
    // module "net.http".
    const qsizetype point = levelAndModule.indexOf(kPoint);
    const QString levelText = point < 0 ? levelAndModule : levelAndModule.left(point);
    QString module = point < 0 ? QString() : levelAndModule.mid(point + 1);

    QString applicationId = fields.at(0);
    QString message = fields.at(3);
    QString instanceId = field(fields, 4);
    QString user = field(fields, 5);
    QString category = field(fields, 6);
    // Unescaped ahead of the branch because language and thread are written the same way in both
    // forms.
    QString language = NxLogUnescapeLineBreaks(field(fields, 7));
    QString threadId = NxLogUnescapeLineBreaks(field(fields, 8));

    if (aBase64) {
        // Decodes each text in place; one bad field rejects the whole line.
        for (QString* text : {&applicationId, &module, &message, &instanceId, &user, &category}) {
            if (!fromBase64(*text, *text))
                return nullptr;
        }
    } else {
        for (QString* text : {&applicationId, &module, &message, &instanceId, &user, &category})
            *text = NxLogUnescapeLineBreaks(*text);
    }
    return buildMessage(applicationId, instanceId, user, convertToLevel(levelText), module, message, category,
                        language, threadId, timestamp);
}

// ---- network line ----

QString TNxLogFormaterTCP::format(const TNxLoggerMessage& aMessage, bool aBase64) const
{
    // An attached exception object supplies the name; without one, the stored class name is used,
    // which is where parse() puts the name it has read.
    const QString exceptionClass = aMessage.LogException() ? NxExceptionClassName(aMessage.LogException())
                                                           : aMessage.LogExceptionClassName();
    // Every field that may hold text from outside is escaped: a bar or a line break would break
    // the line apart on the way to the server.
    auto text = [aBase64](const QString& aText) { return aBase64 ? toBase64(aText) : NxLogEscapeField(aText); };

    // Thirteen fields, numbered 0 to 12. Unlike the default line, the module has a field of its
    // own here, so an empty module still leaves its two bars.
    QString line;
    line.reserve(128 + aMessage.LogMessage().size());
    line += text(aMessage.ApplicationId());
    line += kBar;
    line += NxLogTimestampText(aMessage.LogTimestamp());
    line += kBar;
    line += convertLevelToString(aMessage.LogLevel(), isException(aMessage));
    line += kBar;
    line += text(aMessage.LogModule());
    line += kBar;
    line += text(aMessage.LogMessage());
    line += kBar;
    line += text(aMessage.LogCategory());
    line += kBar;
    // The language is escaped in both forms and never encoded, which is why parse() treats it
    // apart from the other texts.
    line += NxLogEscapeField(aMessage.Language());
    line += kBar;
    line += text(exceptionClass);
    line += kBar;
    // In the Base64 form the stack trace is escaped first and encoded second, so parse() must undo
    // the two steps in reverse order. A bar in it becomes "-" in both forms.
    line += aBase64 ? toBase64(NxLogEscapeField(aMessage.StackTrace())) : NxLogEscapeField(aMessage.StackTrace());
    line += kBar;
    line += text(aMessage.InstanceId());
    line += kBar;
    line += text(aMessage.LogUser());
    line += kBar;
    line += text(aMessage.ThreadId());
    line += kBar;
    line += text(fMachineIdent);
    return line;
}

QString TNxLogFormaterTCP::formatMessage(const TNxLoggerMessage& aMessage) const
{
    return format(aMessage, false);
}

QString TNxLogFormaterTCP::formatMessageBase64(const TNxLoggerMessage& aMessage) const
{
    return format(aMessage, true);
}

QString TNxLogFormaterTCP::formatMessageExtra(const TNxLoggerMessage& aMessage, qint64 aExtraDataId,
                                              const QByteArray& aExtraData) const
{
    // Adds the id as field 13 and the data as field 14. With the id 7 and the bytes 10 and 255 the
    // line ends in "|7|0AFF".
    return format(aMessage, false) + kBar + QString::number(aExtraDataId) + kBar + toHex(aExtraData);
}

QString TNxLogFormaterTCP::formatMessageExtraBase64(const TNxLoggerMessage& aMessage, qint64 aExtraDataId,
                                                    const QByteArray& aExtraData) const
{
    // Id and data are added in plain form here too, since decimal and hexadecimal digits hold no
    // separator.
    return format(aMessage, true) + kBar + QString::number(aExtraDataId) + kBar + toHex(aExtraData);
}

std::unique_ptr<TNxLoggerMessage> TNxLogFormaterTCP::parse(const QString& aMessageText, bool aBase64,
                                                           QString* aMachineIdent, qint64* aExtraId,
                                                           QByteArray* aExtra) const
{
    const QStringList fields = aMessageText.split(kBar);
    // Fields 0 to 8, up to the stack trace, are required; instance, user, thread and machine may
    // be absent. An empty line splits into a single field and so ends here as well.
    if (fields.size() < 9)
        return nullptr;
    const QDateTime timestamp = NxLogParseTimestamp(fields.at(1));
    if (!timestamp.isValid())
        return nullptr;

    QString applicationId = fields.at(0);
    const QString levelText = fields.at(2);
    QString module = fields.at(3);
    QString message = fields.at(4);
    QString category = fields.at(5);
    QString language = fields.at(6);
    QString exceptionClass = fields.at(7);
    QString stackTrace = fields.at(8);
    QString instanceId = field(fields, 9);
    QString user = field(fields, 10);
    QString threadId = field(fields, 11);
    QString machine = field(fields, 12);

    // Every text that the writer passed through its text lambda, and the stack trace. A new text
    // field has to be added to this list, or it will be returned still encoded or escaped.
    QString* const encoded[] = {&applicationId, &module, &message, &category, &exceptionClass,
                                &stackTrace, &instanceId, &user, &threadId, &machine};
    if (aBase64) {
        // Only the stack trace was escaped before it was encoded.
        for (QString* text : encoded) {
            if (!fromBase64(*text, *text))
                return nullptr;
        }
        stackTrace = NxLogUnescapeLineBreaks(stackTrace);
    } else {
        for (QString* text : encoded)
            *text = NxLogUnescapeLineBreaks(*text);
    }
    language = NxLogUnescapeLineBreaks(language);

    // Done only when the caller asks for extra data, so the other parse methods ignore fields 13
    // and 14. Absent extra fields give the id 0 and empty data; an unreadable id also gives 0,
    // while bad hexadecimal data rejects the line.
    if (aExtraId || aExtra) {
        QByteArray extra;
        if (!fromHex(field(fields, 14), extra))
            return nullptr;
        bool ok = false;
        const qint64 extraId = field(fields, 13).toLongLong(&ok);
        if (aExtraId)
            *aExtraId = ok ? extraId : 0;
        if (aExtra)
            *aExtra = extra;
    }
    // By now nothing more can reject the line, and the extra results are set just as late: after a
    // null result or an exception the caller's variables still hold their old values.
    if (aMachineIdent)
        *aMachineIdent = machine;

    auto result = buildMessage(applicationId, instanceId, user, convertToLevel(levelText), module, message, category,
                               language, threadId, timestamp);
    // Only the name of the exception class can be restored, not the exception object, so it is set
    // as text along with the stack trace.
    result->SetExceptionClassName(exceptionClass);
    result->SetStackTrace(stackTrace);
    return result;
}

std::unique_ptr<TNxLoggerMessage> TNxLogFormaterTCP::parseMessage(const QString& aMessageText) const
{
    return parse(aMessageText, false, nullptr, nullptr, nullptr);
}

// Nothing in a line tells which form it has; the caller must pick the method that matches the
// writer.
std::unique_ptr<TNxLoggerMessage> TNxLogFormaterTCP::parseMessageBase64(const QString& aMessageText) const
{
    return parse(aMessageText, true, nullptr, nullptr, nullptr);
}

std::unique_ptr<TNxLoggerMessage> TNxLogFormaterTCP::parseMessageMachine(const QString& aMessageText,
                                                                        QString& ResMachineIdent) const
{
    return parse(aMessageText, false, &ResMachineIdent, nullptr, nullptr);
}

std::unique_ptr<TNxLoggerMessage> TNxLogFormaterTCP::parseMessageMachineBase64(const QString& aMessageText,
                                                                              QString& ResMachineIdent) const
{
    return parse(aMessageText, true, &ResMachineIdent, nullptr, nullptr);
}

// Fits lines from formatMessageExtra(). All three results are filled on success; hexadecimal data
// of odd length raises ENxLoggingConvertError.
std::unique_ptr<TNxLoggerMessage> TNxLogFormaterTCP::parseMessageMachineExtra(const QString& aMessageText,
                                                                             QString& ResMachineIdent,
                                                                             qint64& ResExtraID,
                                                                             QByteArray& ResExtra) const
{
    return parse(aMessageText, false, &ResMachineIdent, &ResExtraID, &ResExtra);
}

// Counterpart of formatMessageExtraBase64(); the id and the data are read the same way as in the
// plain form, because they are not Base64 there.
std::unique_ptr<TNxLoggerMessage> TNxLogFormaterTCP::parseMessageMachineExtraBase64(const QString& aMessageText,
                                                                                   QString& ResMachineIdent,
                                                                                   qint64& ResExtraID,
                                                                                   QByteArray& ResExtra) const
{
    return parse(aMessageText, true, &ResMachineIdent, &ResExtraID, &ResExtra);
}
