/*
 * Turns log calls into message records and passes each to the logger's appenders. A call is first
 * measured against the current level, then built into a record carrying application, process, user
 * and thread, then tested by the filters, and last handed to the appenders one after another under
 * fCSLog. The same lock guards changes to the appender list, while fCSFilters guards the filters.
 * A process-wide default logger is created on demand and published through an atomic pointer.
 */
#include "utility/nxlogging.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "utility/nxlogformat.h"
#include "utility/nxloggerfilter.h"
#include "utility/nxlogappenderfile.h"
#include "utility/nxlogappendertcp.h"
#include "utility/programmpfad.h"
#include "utility/systeminfo.h"

// typeid on the dereferenced pointer yields the dynamic class, so a std::runtime_error passed as
// std::exception gives "std::runtime_error". The object must still be alive here.
QString NxExceptionClassName(const std::exception* aException)
{
    if (!aException)
        return QString();
    const char* mangled = typeid(*aException).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used instead.
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    return name;
}

static QString currentThreadIdText()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

TNxLoggerMessage::TNxLoggerMessage(const QString& aApplicationId, const QString& aInstanceId,
                                   const QString& aLogUser, TNxLoggerLevel aLevel, const QString& aMessage)
    : TNxLoggerMessage(aApplicationId, aInstanceId, aLogUser, aLevel, QString(), aMessage, QString(), QString(),
                       QString(), nullptr)
{
}

TNxLoggerMessage::TNxLoggerMessage(const QString& aApplicationId, const QString& aInstanceId,
                                   const QString& aLogUser, TNxLoggerLevel aLevel, const QString& aModule,
                                   const QString& aMessage, const QString& aCategory, const QString& aLanguage,
                                   const std::exception* aException)
    : TNxLoggerMessage(aApplicationId, aInstanceId, aLogUser, aLevel, aModule, aMessage, aCategory, aLanguage,
                       QString(), aException)
{
}

// The two shorter constructors delegate to this one. Only a pointer to the exception is kept, so
// LogException() is valid only while the caller's exception lives; the class name is stored as
// text and does not depend on it.
TNxLoggerMessage::TNxLoggerMessage(const QString& aApplicationId, const QString& aInstanceId,
                                   const QString& aLogUser, TNxLoggerLevel aLevel, const QString& aModule,
                                   const QString& aMessage, const QString& aCategory, const QString& aLanguage,
                                   const QString& aThreadId, const std::exception* aException)
    : fApplicationId(aApplicationId)
    , fInstanceId(aInstanceId)
    , fLogUser(aLogUser)
    , fThreadId(aThreadId.isEmpty() ? currentThreadIdText() : aThreadId)
    , fLevel(aLevel)
    , fCategory(aCategory)
    , fModule(aModule)
    , fMessage(aMessage)
    , fTimestamp(QDateTime::currentDateTime())
    , fException(aException)
    , fExceptionClassName(NxExceptionClassName(aException))
    , fLanguage(aLanguage)
{
}

TNxLogger::TNxLogger(const QString& aApplicationId)
    : fApplicationID(aApplicationId.isEmpty() ? ProgrammName() : aApplicationId)
    , fInstanceID(QString::number(QCoreApplication::applicationPid()))
    , fUserIdent(GetWindowsBenutzer())
{
}

// Defined here because the header only declares TNxLoggerMessageFilter, and destroying the filter
// pointers needs the complete class.
TNxLogger::~TNxLogger() = default;

void TNxLogger::initializeFileLogging(const QString& aApplicationId, const QString& aLogDirectory,
                                      const QString& aBaseFilename, int aRetryCount,
                                      TNxLogAppenderFileStrategy aStrategy)
{
    // Holding the lock across all setters keeps a message from being delivered between a new
    // directory and a new file name.
    QMutexLocker lock(&fCSLog);
    bool found = false;
    for (auto& entry : fAppenders) {
        if (auto* file = dynamic_cast<TNxLogAppenderFile*>(entry.appender)) {
            file->SetDirectory(aLogDirectory);
            file->SetFilenameBase(aBaseFilename);
            file->SetRetryCount(aRetryCount);
            file->SetStrategy(aStrategy);
            found = true;
        }
    }
    if (!found) {
        auto file = std::make_unique<TNxLogAppenderFile>();
        file->SetDirectory(aLogDirectory);
        file->SetFilenameBase(aBaseFilename);
        file->SetRetryCount(aRetryCount);
        file->SetStrategy(aStrategy);
        Entry entry;
        entry.appender = file.get();
        entry.owned = std::move(file);
        fAppenders.push_back(std::move(entry));
    }
    fApplicationID = aApplicationId;
}

void TNxLogger::initializeServerTCPLogging(const QString& aApplicationId, const QString& aHostOrIP, quint16 aPort,
                                           const QString& aMachineIdent, int aRetryCount,
                                           const QString& aUsername, const QString& aPassword,
                                           TNxLoggerLevelSet aLevelFilter)
{
    // Looked up before locking, so that deliveries do not wait for the computer name.
    const QString machine = aMachineIdent.isEmpty() ? getMachineIdent() : aMachineIdent;
    QMutexLocker lock(&fCSLog);
    auto configure = [&](TNxLogAppenderTCP& tcp) {
        tcp.SetMachineIdent(machine);
        tcp.SetHostOrIP(aHostOrIP);
        tcp.SetPort(aPort);
        tcp.SetRetryCount(aRetryCount);
        tcp.SetUsername(aUsername);
        tcp.SetPassword(aPassword);
        tcp.LevelFilter().setLevelSet(aLevelFilter);
    };
    bool found = false;
    for (auto& entry : fAppenders) {
        if (auto* tcp = dynamic_cast<TNxLogAppenderTCP*>(entry.appender)) {
            configure(*tcp);
            found = true;
        }
    }
    if (!found) {
        auto tcp = std::make_unique<TNxLogAppenderTCP>();
        configure(*tcp);
        Entry entry;
        entry.appender = tcp.get();
        entry.owned = std::move(tcp);
        fAppenders.push_back(std::move(entry));
    }
    fApplicationID = aApplicationId;
}

// The entry's owned pointer stays empty, so removing the entry or destroying the logger does not
// free the appender.
void TNxLogger::addAppender(TNxLogAppender* aAppender)
{
    QMutexLocker lock(&fCSLog);
    Entry entry;
    entry.appender = aAppender;
    fAppenders.push_back(std::move(entry));
}

TNxLogAppender* TNxLogger::adoptAppender(std::unique_ptr<TNxLogAppender> aAppender)
{
    QMutexLocker lock(&fCSLog);
    Entry entry;
    entry.appender = aAppender.get();
    entry.owned = std::move(aAppender);
    fAppenders.push_back(std::move(entry));
    return fAppenders.back().appender;
}

// The lock covers only the lookup. The caller has to ensure that the appender is not freed while
// it uses the pointer.
TNxLogAppender* TNxLogger::getAppender(int aIndex) const
{
    QMutexLocker lock(&fCSLog);
    if (aIndex < 0 || aIndex >= static_cast<int>(fAppenders.size()))
        return nullptr;
    return fAppenders[static_cast<size_t>(aIndex)].appender;
}

// A null result means either an index out of range or an appender the logger did not own; aRemoved
// tells the two apart, as it receives the appender in the second case.
std::unique_ptr<TNxLogAppender> TNxLogger::deleteAppender(int aIndex, TNxLogAppender** aRemoved)
{
    QMutexLocker lock(&fCSLog);
    if (aRemoved)
        *aRemoved = nullptr;
    if (aIndex < 0 || aIndex >= static_cast<int>(fAppenders.size()))
        return nullptr;
    auto it = fAppenders.begin() + aIndex;
    if (aRemoved)
        *aRemoved = it->appender;
    std::unique_ptr<TNxLogAppender> owned = std::move(it->owned);
    fAppenders.erase(it);
    return owned;
}

void TNxLogger::clearAppenders()
{
    QMutexLocker lock(&fCSLog);
    fAppenders.clear();
}

int TNxLogger::AppenderCount() const
{
    QMutexLocker lock(&fCSLog);
    return static_cast<int>(fAppenders.size());
}

// aFilter must not be null, because acceptMessage() calls match() on the entries unchecked.
void TNxLogger::addFilter(std::unique_ptr<TNxLoggerMessageFilter> aFilter)
{
    QMutexLocker lock(&fCSFilters);
    fFilters.push_back(std::move(aFilter));
}

// Stops at the first filter that refuses; with no filters, every message passes. match() runs
// under fCSFilters, which is not recursive, so a filter must not call addFilter() or log() on this
// logger.
bool TNxLogger::acceptMessage(const TNxLoggerMessage& aMessage) const
{
    QMutexLocker lock(&fCSFilters);
    for (const auto& filter : fFilters) {
        if (!filter->match(&aMessage))
            return false;
    }
    return true;
}

void TNxLogger::SetCurrentLevel(TNxLoggerLevel aLevel)
{
    fCurrentLevel.store(aLevel, std::memory_order_relaxed);
}

QString TNxLogger::getMachineIdent()
{
    return GetComputername();
}

void TNxLogger::log(const TNxLoggerMessage& aEvent)
{
    // With the initial level NXLL_INFO (2), a debug message (1) stops here and a warning (3) goes
    // on to the filters.
    if (!isImportantLogLevel(CurrentLevel(), aEvent.LogLevel()))
        return;
    if (!acceptMessage(aEvent))
        return;
    // acceptMessage() has released fCSFilters by now, so the two locks are not held together here.
    // append() runs under fCSLog, which is not recursive, so an appender must not log to this
    // logger.
    QMutexLocker lock(&fCSLog);
    for (const auto& entry : fAppenders) {
        // Logging never fails towards the caller.
        try {
            // The try sits inside the loop, so an appender that throws does not keep the message
            // from the next ones.
            if (entry.appender)
                entry.appender->append(aEvent);
        } catch (...) {
        }
    }
}

void TNxLogger::log(TNxLoggerLevel aLevel, const QString& aMessage)
{
    // Tested here as well as at delivery, so that a suppressed call does not build a record with
    // its timestamp and texts.
    if (!isImportantLogLevel(CurrentLevel(), aLevel))
        return;
    log(TNxLoggerMessage(fApplicationID, fInstanceID, fUserIdent, aLevel, aMessage));
}

void TNxLogger::log(TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage)
{
    log(aLevel, aModule, aMessage, NXLCAT_NONE, nullptr);
}

void TNxLogger::log(TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage,
                    TNxLoggerCategory aCategory, const std::exception* aException)
{
    if (!isImportantLogLevel(CurrentLevel(), aLevel))
        return;
    log(aLevel, aModule, aMessage, TNxLogFormater::convertCategoryToString(aCategory), fLanguage, aException);
}

// No level test here, because the overload it calls makes one before building anything.
void TNxLogger::log(TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage,
                    const QString& aCategoryAsString, const std::exception* aException)
{
    log(aLevel, aModule, aMessage, aCategoryAsString, fLanguage, aException);
}

void TNxLogger::log(TNxLoggerLevel aLevel, const QString& aModule, const QString& aMessage,
                    const QString& aCategoryAsString, const QString& aLanguage, const std::exception* aException)
{
    if (!isImportantLogLevel(CurrentLevel(), aLevel))
        return;
    log(TNxLoggerMessage(fApplicationID, fInstanceID, fUserIdent, aLevel, aModule, aMessage, aCategoryAsString,
                         aLanguage, aException));
}

namespace {

std::atomic<TNxLogger*> gDefaultLogger{nullptr};

// Frees the default logger with its appender at program end.
struct DefaultLoggerRelease {
    // exchange() leaves null behind, so the global pointer does not refer to the freed logger.
    ~DefaultLoggerRelease() { delete gDefaultLogger.exchange(nullptr); }
} gDefaultLoggerRelease;

// A function-local static is built on first use, in a thread-safe way, so the lock is ready even
// when a static initializer of another file asks for the default logger.
QMutex& defaultLoggerLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

TNxLogger* getDefaultLogger()
{
    // Called before nearly every log line: the fast path is one atomic load.
    if (TNxLogger* logger = gDefaultLogger.load(std::memory_order_acquire))
        return logger;
    QMutexLocker lock(&defaultLoggerLock());
    // Another thread may have created the logger while this one waited for the lock; without this
    // second look, a second logger would replace the first.
    if (TNxLogger* logger = gDefaultLogger.load(std::memory_order_acquire))
        return logger;
    auto logger = std::make_unique<TNxLogger>();
    logger->adoptAppender(std::make_unique<TNxLogAppenderFile>());
    TNxLogger* created = logger.release();
    // Stored only after the file appender is in place. The release store pairs with the acquire
    // loads above, so a thread that sees the pointer also sees the finished logger.
    gDefaultLogger.store(created, std::memory_order_release);
    return created;
}

std::unique_ptr<TNxLogger> replaceDefaultLogger(std::unique_ptr<TNxLogger> aLogger)
{
    // Shares the lock with creation, so a replacement cannot fall between the second look and the
    // store in getDefaultLogger(), which would overwrite the new pointer.
    QMutexLocker lock(&defaultLoggerLock());
    std::unique_ptr<TNxLogger> previous(gDefaultLogger.exchange(aLogger.release(), std::memory_order_acq_rel));
    return previous;
}
