#pragma once

// Text forms of a log message: the line of the log files (default formatter) and the line
// sent to a log server (network formatter), each with a Base64 variant, and their readers.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <stdexcept>

#include "utility/nxlogging.h"

// Raised by the readers of extra data whose hexadecimal text cannot be converted.
class ENxLoggingConvertError : public std::runtime_error
{
public:
    explicit ENxLoggingConvertError(const char* aText) : std::runtime_error(aText) {}
};

// The fixed format settings of every log line. Only the date and time forms reach a line:
// short date "yyyy.MM.dd", long time "hh:mm:ss.zzz".
struct TNxLogFormatSettings {
    QChar DateSeparator = QLatin1Char('.');
    QChar TimeSeparator = QLatin1Char(':');
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QLatin1Char('.');
    QChar ListSeparator = QLatin1Char(';');
    QString ShortDateFormat = QStringLiteral("yyyy.MM.dd");
    QString LongTimeFormat = QStringLiteral("hh:mm:ss.zzz");
};

TNxLogFormatSettings initLogFormatSettings();

// The timestamp of a log line, always in full ("yyyy.MM.dd hh:mm:ss.zzz"), midnight included,
// so that every line reads back.
QString NxLogTimestampText(const QDateTime& aTimestamp);
// Reads a timestamp text; also accepts the date alone (older lines written at midnight).
// An invalid QDateTime when the text is none.
QDateTime NxLogParseTimestamp(const QString& aText);

// A line break inside a field would start a forged log line: CR and LF become "~#13~" and
// "~#10~", and the marker "~" itself "~#126~", so that every text reads back as it was.
QString NxLogEscapeLineBreaks(const QString& aText);
// The same, and the bar (the field separator) becomes "-".
QString NxLogEscapeField(const QString& aText);
// Turns "~#10~", "~#13~" and "~#126~" back into LF, CR and "~", in one pass; any other "~"
// stays as it is.
QString NxLogUnescapeLineBreaks(const QString& aText);

class TNxLogFormater
{
public:
    virtual ~TNxLogFormater() = default;

    [[nodiscard]] virtual QString formatMessage(const TNxLoggerMessage& aMessage) const = 0;
    // A new message owned by the caller, or nothing when the text is no line of this form.
    [[nodiscard]] virtual std::unique_ptr<TNxLoggerMessage> parseMessage(const QString& aMessageText) const = 0;
    [[nodiscard]] virtual QString formatMessageBase64(const TNxLoggerMessage& aMessage) const = 0;
    [[nodiscard]] virtual std::unique_ptr<TNxLoggerMessage>
    parseMessageBase64(const QString& aMessageText) const = 0;

    // Any text outside the table reads as NXLL_FATAL.
    static TNxLoggerLevel convertToLevel(const QString& aString);
    // "exception" for an error that carries an exception; empty for a level outside the table.
    static QString convertLevelToString(TNxLoggerLevel aLevel, bool isException);
    // Any text outside the table reads as NXLCAT_NONE.
    static TNxLoggerCategory convertToCategory(const QString& aString);
    static QString convertCategoryToString(TNxLoggerCategory aCategory);

protected:
    TNxLogFormatSettings fFormatSettings = initLogFormatSettings();
};

// The line of the log files: application id | timestamp | level[.module] | message |
// instance id | user | category | language | thread id.
class TNxLogFormaterDefault : public TNxLogFormater
{
public:
    [[nodiscard]] QString formatMessage(const TNxLoggerMessage& aMessage) const override;
    [[nodiscard]] std::unique_ptr<TNxLoggerMessage> parseMessage(const QString& aMessageText) const override;
    [[nodiscard]] QString formatMessageBase64(const TNxLoggerMessage& aMessage) const override;
    [[nodiscard]] std::unique_ptr<TNxLoggerMessage>
    parseMessageBase64(const QString& aMessageText) const override;

private:
    std::unique_ptr<TNxLoggerMessage> parse(const QString& aMessageText, bool aBase64) const;
};

// The line sent to a log server: 13 fields ending with the machine ident, optionally followed
// by an extra id and extra bytes.
class TNxLogFormaterTCP : public TNxLogFormater
{
public:
    [[nodiscard]] QString formatMessage(const TNxLoggerMessage& aMessage) const override;
    [[nodiscard]] std::unique_ptr<TNxLoggerMessage> parseMessage(const QString& aMessageText) const override;
    [[nodiscard]] QString formatMessageBase64(const TNxLoggerMessage& aMessage) const override;
    [[nodiscard]] std::unique_ptr<TNxLoggerMessage>
    parseMessageBase64(const QString& aMessageText) const override;

    [[nodiscard]] QString formatMessageExtra(const TNxLoggerMessage& aMessage, qint64 aExtraDataId,
                                             const QByteArray& aExtraData) const;
    [[nodiscard]] QString formatMessageExtraBase64(const TNxLoggerMessage& aMessage, qint64 aExtraDataId,
                                                   const QByteArray& aExtraData) const;

    [[nodiscard]] std::unique_ptr<TNxLoggerMessage> parseMessageMachine(const QString& aMessageText,
                                                                       QString& ResMachineIdent) const;
    [[nodiscard]] std::unique_ptr<TNxLoggerMessage> parseMessageMachineBase64(const QString& aMessageText,
                                                                             QString& ResMachineIdent) const;
    // Raises ENxLoggingConvertError when the hexadecimal extra data has an odd length.
    [[nodiscard]] std::unique_ptr<TNxLoggerMessage>
    parseMessageMachineExtra(const QString& aMessageText, QString& ResMachineIdent, qint64& ResExtraID,
                             QByteArray& ResExtra) const;
    [[nodiscard]] std::unique_ptr<TNxLoggerMessage>
    parseMessageMachineExtraBase64(const QString& aMessageText, QString& ResMachineIdent, qint64& ResExtraID,
                                   QByteArray& ResExtra) const;

    const QString& MachineIdent() const { return fMachineIdent; }
    void SetMachineIdent(const QString& aMachineIdent) { fMachineIdent = aMachineIdent; }

private:
    QString format(const TNxLoggerMessage& aMessage, bool aBase64) const;
    std::unique_ptr<TNxLoggerMessage> parse(const QString& aMessageText, bool aBase64, QString* aMachineIdent,
                                            qint64* aExtraId, QByteArray* aExtra) const;

    QString fMachineIdent;
};
