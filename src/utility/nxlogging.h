#pragma once

// The program's logging framework: loggers take log calls from any thread, build one
// message record per call and hand it to their appenders (file, network) in order.

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <atomic>
#include <exception>
#include <memory>
#include <vector>

enum TNxLoggerLevel : int {
    NXLL_TRACE = 0,
    NXLL_DEBUG = 1,
    NXLL_INFO = 2,
    NXLL_WARN = 3,
    NXLL_ERROR = 4,
    NXLL_FATAL = 5,
};

// One bit per level, bits 0 to 5.
using TNxLoggerLevelSet = unsigned int;
constexpr TNxLoggerLevelSet NxLevelBit(TNxLoggerLevel level) { return 1u << static_cast<unsigned>(level); }
constexpr TNxLoggerLevelSet NxAllLevels = 0x3Fu;

enum TNxLoggerCategory : int {
    NXLCAT_NONE = 0,
    NXLCAT_OPTIONS = 1,
    NXLCAT_RUNNING = 2,
    NXLCAT_CALCULATING = 3,
    NXLCAT_FASTRUNNING = 4,
    NXLCAT_STARTUP = 5,
    NXLCAT_SHUTDOWN = 6,
    NXLCAT_REFERENCE = 7,
    NXLCAT_COM = 8,
    NXLCAT_DCOM = 9,
    NXLCAT_PLUGIN = 10,
};

// Name of the dynamic class of an exception, demangled; empty for none.
QString NxExceptionClassName(const std::exception* aException);

// One log call. Lives only for the duration of the call (or of a parse result).
class TNxLoggerMessage
{
public:
    TNxLoggerMessage() = default;
    TNxLoggerMessage(const QString& aApplicationId, const QString& aInstanceId, const QString& aLogUser,
                     TNxLoggerLevel aLevel, const QString& aMessage);
    TNxLoggerMessage(const QString& aApplicationId, const QString& aInstanceId, const QString& aLogUser,
                     TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage,
                     const QString& aCategory, const QString& aLanguage, const std::exception* aException);
    // An empty thread id is replaced by the calling thread's id; the time is now.
    TNxLoggerMessage(const QString& aApplicationId, const QString& aInstanceId, const QString& aLogUser,
                     TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage,
                     const QString& aCategory, const QString& aLanguage, const QString& aThreadId,
                     const std::exception* aException);

    const QString& ApplicationId() const { return fApplicationId; }
    const QString& InstanceId() const { return fInstanceId; }
    const QString& LogUser() const { return fLogUser; }
    const QString& ThreadId() const { return fThreadId; }
    TNxLoggerLevel LogLevel() const { return fLevel; }
    const QString& LogCategory() const { return fCategory; }
    const QString& LogModule() const { return fModule; }
    const QString& LogMessage() const { return fMessage; }
    const QDateTime& LogTimestamp() const { return fTimestamp; }
    const std::exception* LogException() const { return fException; }
    const QString& LogExceptionClassName() const { return fExceptionClassName; }
    const QString& Language() const { return fLanguage; }
    const QString& StackTrace() const { return fStackTrace; }

    // Readers of log lines restore what the writer stored.
    void SetTimestamp(const QDateTime& aTimestamp) { fTimestamp = aTimestamp; }
    void SetExceptionClassName(const QString& aName) { fExceptionClassName = aName; }
    void SetStackTrace(const QString& aStackTrace) { fStackTrace = aStackTrace; }

    void AssignTo(TNxLoggerMessage& aTarget) const { aTarget = *this; }

private:
    QString fApplicationId;
    QString fInstanceId;
    QString fLogUser;
    QString fThreadId;
    TNxLoggerLevel fLevel = NXLL_TRACE;
    QString fCategory;
    QString fModule;
    QString fMessage;
    QDateTime fTimestamp;
    const std::exception* fException = nullptr;
    QString fExceptionClassName;
    QString fLanguage;
    QString fStackTrace;
};

// Writes messages somewhere. Called under the owning logger's delivery lock.
class TNxLogAppender
{
public:
    virtual ~TNxLogAppender() = default;
    virtual void append(const TNxLoggerMessage& aEvent) = 0;
};

class TNxLoggerMessageFilter;
class TNxLogAppenderFile;
enum TNxLogAppenderFileStrategy : int;

class TNxLogger
{
public:
    explicit TNxLogger(const QString& aApplicationId = QString());
    ~TNxLogger();
    TNxLogger(const TNxLogger&) = delete;
    TNxLogger& operator=(const TNxLogger&) = delete;

    // Reconfigures every file appender of the logger, or adds one when it has none.
    void initializeFileLogging(const QString& aApplicationId, const QString& aLogDirectory,
                               const QString& aBaseFilename, int aRetryCount,
                               TNxLogAppenderFileStrategy aStrategy);
    // The same for network appenders; an empty machine ident becomes getMachineIdent().
    void initializeServerTCPLogging(const QString& aApplicationId, const QString& aHostOrIP, quint16 aPort,
                                    const QString& aMachineIdent, int aRetryCount, const QString& aUsername,
                                    const QString& aPassword, TNxLoggerLevelSet aLevelFilter);

    // Not owned: the caller keeps the appender alive while it is added.
    void addAppender(TNxLogAppender* aAppender);
    // Owned by the logger from now on.
    TNxLogAppender* adoptAppender(std::unique_ptr<TNxLogAppender> aAppender);
    TNxLogAppender* getAppender(int aIndex) const;
    // Removes the entry; an owned appender is handed back, otherwise nothing is freed.
    std::unique_ptr<TNxLogAppender> deleteAppender(int aIndex, TNxLogAppender** aRemoved = nullptr);
    void clearAppenders();
    int AppenderCount() const;

    // Filters that must all match; the logger owns them.
    void addFilter(std::unique_ptr<TNxLoggerMessageFilter> aFilter);
    bool acceptMessage(const TNxLoggerMessage& aMessage) const;

    TNxLoggerLevel CurrentLevel() const { return fCurrentLevel.load(std::memory_order_relaxed); }
    void SetCurrentLevel(TNxLoggerLevel aLevel);
    static bool isImportantLogLevel(TNxLoggerLevel aRelativeBaseLevel, TNxLoggerLevel aLevelToTest)
    {
        return aLevelToTest >= aRelativeBaseLevel;
    }

    bool isTrace() const { return CurrentLevel() == NXLL_TRACE; }
    bool isDebug() const { return CurrentLevel() <= NXLL_DEBUG; }
    bool isInfo() const { return CurrentLevel() <= NXLL_INFO; }
    bool isWarn() const { return CurrentLevel() <= NXLL_WARN; }
    bool isError() const { return CurrentLevel() <= NXLL_ERROR; }
    bool isFatal() const { return CurrentLevel() <= NXLL_FATAL; }

    const QString& ApplicationID() const { return fApplicationID; }
    const QString& InstanceID() const { return fInstanceID; }
    const QString& UserIdent() const { return fUserIdent; }
    static QString getMachineIdent();

    // Delivery of a finished message; the caller keeps it.
    void log(const TNxLoggerMessage& aEvent);
    void log(TNxLoggerLevel aLevel, const QString& aMessage);
    void log(TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage);
    void log(TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage,
             TNxLoggerCategory aCategory, const std::exception* aException);
    void log(TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage,
             const QString& aCategoryAsString, const std::exception* aException);
    void log(TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage,
             const QString& aCategoryAsString, const QString& aLanguage, const std::exception* aException);

#define NX_LEVEL_CALLS(name, level)                                                                    \
    void name(const QString& aMessage) { log(level, aMessage); }                                       \
    void name(const QString& aModule, const QString& aMessage)                                        \
    {                                                                                                  \
        log(level, aModule, aMessage, NXLCAT_NONE, nullptr);                                           \
    }                                                                                                  \
    void name(const QString& aModule, const QString& aMessage, TNxLoggerCategory aCategory,           \
              const std::exception* aException = nullptr)                                              \
    {                                                                                                  \
        log(level, aModule, aMessage, aCategory, aException);                                          \
    }
    NX_LEVEL_CALLS(trace, NXLL_TRACE)
    NX_LEVEL_CALLS(debug, NXLL_DEBUG)
    NX_LEVEL_CALLS(info, NXLL_INFO)
    NX_LEVEL_CALLS(warn, NXLL_WARN)
    NX_LEVEL_CALLS(error, NXLL_ERROR)
    NX_LEVEL_CALLS(fatal, NXLL_FATAL)
#undef NX_LEVEL_CALLS

private:
    struct Entry {
        TNxLogAppender* appender = nullptr;
        std::unique_ptr<TNxLogAppender> owned;
    };

    mutable QMutex fCSLog;
    QString fApplicationID;
    QString fInstanceID;
    QString fUserIdent;
    QString fLanguage;
    // Read before every message and by every level question (thousands of times in a load):
    // a plain atomic value instead of a lock.
    std::atomic<TNxLoggerLevel> fCurrentLevel{NXLL_INFO};
    std::vector<Entry> fAppenders;
    mutable QMutex fCSFilters;
    std::vector<std::unique_ptr<TNxLoggerMessageFilter>> fFilters;
};

// The process-wide default logger; created on first use (from any thread) with one file
// appender with its defaults.
TNxLogger* getDefaultLogger();
// Puts another default logger in place and hands back the previous one (tests); with nothing,
// the next getDefaultLogger() creates a fresh one. No other thread may use the old one then.
std::unique_ptr<TNxLogger> replaceDefaultLogger(std::unique_ptr<TNxLogger> aLogger = nullptr);
