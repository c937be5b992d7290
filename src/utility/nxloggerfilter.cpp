/*
 * Decides message by message whether a record passes, either by its level, held as a bit set, or
 * by comparing one text of the record with a stored text, ignoring case. The text filters differ
 * mainly in match(); saving, loading and copying the text lie in their common base, to which the
 * machine filter adds a callback. Loading checks what it reads before it changes the filter, so a
 * failed load throws and keeps the old state.
 */
#include "utility/nxloggerfilter.h"

#include <array>
#include <typeinfo>

namespace {

// The position equals the enum value, NXLL_TRACE = 0 to NXLL_FATAL = 5, because saving and loading
// cast the index to a level. The names are part of the stored form: after renaming one,
// loadFromStream() rejects streams saved before.
constexpr std::array<QLatin1String, 6> kLevelIdentifiers{{
    QLatin1String("NXLL_TRACE"),
    QLatin1String("NXLL_DEBUG"),
    QLatin1String("NXLL_INFO"),
    QLatin1String("NXLL_WARN"),
    QLatin1String("NXLL_ERROR"),
    QLatin1String("NXLL_FATAL"),
}};

// QDataStream reports a failed read through its status. The first error stays set, so one check
// after several reads covers them all.
void requireReadable(const QDataStream& aStream, const char* aError)
{
    if (aStream.status() != QDataStream::Ok)
        throw ENxLoggerFilterParseError(aError);
}

} // namespace

// ---- level set ----

bool TNxLoggerMessageFilterLevelSet::match(const TNxLoggerMessage* aMessage) const
{
    return aMessage && isLevelInSet(aMessage->LogLevel());
}

// NXLL_WARN (3) sets bits 3, 4 and 5, which gives 8 + 16 + 32 = 56.
void TNxLoggerMessageFilterLevelSet::setLevelAndAbove(TNxLoggerLevel aLevel)
{
    fLevelSet = 0;
    for (int level = NXLL_TRACE; level <= NXLL_FATAL; ++level) {
        if (level >= aLevel)
            fLevelSet |= NxLevelBit(static_cast<TNxLoggerLevel>(level));
    }
}

bool TNxLoggerMessageFilterLevelSet::isLevelInSet(TNxLoggerLevel aLevel) const
{
    // Outside 0 to 5 there is no level bit, and shifting by a negative or too large count is
    // undefined.
    if (aLevel < NXLL_TRACE || aLevel > NXLL_FATAL)
        return false;
    return (fLevelSet & NxLevelBit(aLevel)) != 0;
}

void TNxLoggerMessageFilterLevelSet::saveToStream(QDataStream& aStream) const
{
    aStream << static_cast<qint32>(kLevelIdentifiers.size());
    for (size_t i = 0; i < kLevelIdentifiers.size(); ++i)
        aStream << QString(kLevelIdentifiers[i]) << isLevelInSet(static_cast<TNxLoggerLevel>(i));
}

void TNxLoggerMessageFilterLevelSet::loadFromStream(QDataStream& aStream)
{
    static const char* const kError = "parse error: level set expected!";
    qint32 count = 0;
    aStream >> count;
    requireReadable(aStream, kError);
    // Fewer than six entries are accepted; a level that the stream does not name ends up out of
    // the set.
    if (count < 0 || count > static_cast<qint32>(kLevelIdentifiers.size()))
        throw ENxLoggerFilterParseError(kError);
    // Read everything first, so that a broken stream leaves the filter as it was.
    TNxLoggerLevelSet loaded = 0;
    for (qint32 n = 0; n < count; ++n) {
        QString identifier;
        bool inSet = false;
        aStream >> identifier >> inSet;
        requireReadable(aStream, kError);
        size_t index = 0;
        while (index < kLevelIdentifiers.size() && identifier.compare(kLevelIdentifiers[index], Qt::CaseInsensitive))
            ++index;
        if (index == kLevelIdentifiers.size())
            throw ENxLoggerFilterParseError(kError);
        // Entries are found by name, so their order in the stream is free. A level named twice is
        // in when either entry says so.
        if (inSet)
            loaded |= NxLevelBit(static_cast<TNxLoggerLevel>(index));
    }
    fLevelSet = loaded;
}

void TNxLoggerMessageFilterLevelSet::AssignTo(TNxLoggerMessageFilter& aTarget) const
{
    if (auto* target = dynamic_cast<TNxLoggerMessageFilterLevelSet*>(&aTarget))
        target->fLevelSet = fLevelSet;
}

// ---- text filters ----

void TNxLoggerMessageFilterByText::saveToStream(QDataStream& aStream) const
{
    aStream << QStringLiteral("FilterText") << fFilterText;
}

void TNxLoggerMessageFilterByText::loadFromStream(QDataStream& aStream)
{
    static const char* const kError = "parse error: \"FilterText\" expected!";
    QString name;
    aStream >> name;
    requireReadable(aStream, kError);
    if (name.compare(QLatin1String("filtertext"), Qt::CaseInsensitive) != 0)
        throw ENxLoggerFilterParseError(kError);
    QString text;
    aStream >> text;
    requireReadable(aStream, kError);
    fFilterText = text;
}

void TNxLoggerMessageFilterByText::AssignTo(TNxLoggerMessageFilter& aTarget) const
{
    // Same class only: a module filter does not turn into a message filter by copying.
    if (typeid(aTarget) != typeid(*this))
        return;
    static_cast<TNxLoggerMessageFilterByText&>(aTarget).fFilterText = fFilterText;
}

bool TNxLoggerMessageFilterModuleEquals::match(const TNxLoggerMessage* aMessage) const
{
    return aMessage && aMessage->LogModule().compare(FilterText(), Qt::CaseInsensitive) == 0;
}

// An empty FilterText is a prefix of any non-empty module, so such a filter lets those messages
// pass.
bool TNxLoggerMessageFilterModuleStarting::match(const TNxLoggerMessage* aMessage) const
{
    return aMessage && aMessage->LogModule().startsWith(FilterText(), Qt::CaseInsensitive);
}

bool TNxLoggerMessageFilterModuleContains::match(const TNxLoggerMessage* aMessage) const
{
    return aMessage && aMessage->LogModule().contains(FilterText(), Qt::CaseInsensitive);
}

bool TNxLoggerMessageFilterMessageEquals::match(const TNxLoggerMessage* aMessage) const
{
    return aMessage && aMessage->LogMessage().compare(FilterText(), Qt::CaseInsensitive) == 0;
}

bool TNxLoggerMessageFilterMessageStarting::match(const TNxLoggerMessage* aMessage) const
{
    return aMessage && aMessage->LogMessage().startsWith(FilterText(), Qt::CaseInsensitive);
}

bool TNxLoggerMessageFilterMessageContains::match(const TNxLoggerMessage* aMessage) const
{
    return aMessage && aMessage->LogMessage().contains(FilterText(), Qt::CaseInsensitive);
}

bool TNxLoggerMessageFilterMachineEquals::match(const TNxLoggerMessage* aMessage) const
{
    if (!aMessage || !fOnMachineIdentRequired)
        return false;
    QString machineIdent;
    // The record has no machine field, so the handler supplies the name. If it leaves machineIdent
    // empty, only an empty FilterText matches.
    fOnMachineIdentRequired(*this, *aMessage, machineIdent);
    return machineIdent.compare(FilterText(), Qt::CaseInsensitive) == 0;
}

void TNxLoggerMessageFilterMachineEquals::AssignTo(TNxLoggerMessageFilter& aTarget) const
{
    // The base copies the text between equal classes; the handler has to follow separately. It is
    // not part of the stream either, so loadFromStream() keeps the handler already set.
    TNxLoggerMessageFilterByText::AssignTo(aTarget);
    if (auto* target = dynamic_cast<TNxLoggerMessageFilterMachineEquals*>(&aTarget))
        target->fOnMachineIdentRequired = fOnMachineIdentRequired;
}

bool TNxLoggerMessageFilterApplicationEquals::match(const TNxLoggerMessage* aMessage) const
{
    return aMessage && aMessage->ApplicationId().compare(FilterText(), Qt::CaseInsensitive) == 0;
}
