#pragma once

// Message filters: a logger (or a network appender) passes on only the messages that its
// filters match. Each filter saves and loads its state to a stream.

#include <QDataStream>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

#include "utility/nxlogging.h"

// Raised when a filter's stored state cannot be read.
class ENxLoggerFilterParseError : public std::runtime_error
{
public:
    explicit ENxLoggerFilterParseError(const char* aText) : std::runtime_error(aText) {}
};

class TNxLoggerMessageFilter
{
public:
    virtual ~TNxLoggerMessageFilter() = default;

    virtual void reset() = 0;
    // False for a missing message.
    [[nodiscard]] virtual bool match(const TNxLoggerMessage* aMessage) const = 0;
    virtual void saveToStream(QDataStream& aStream) const = 0;
    // Raises ENxLoggerFilterParseError when the stream holds no state of this filter.
    virtual void loadFromStream(QDataStream& aStream) = 0;
    // Copies the state to a filter of the same class; other targets are left alone.
    virtual void AssignTo(TNxLoggerMessageFilter& aTarget) const = 0;
};

// Matches messages whose level is in the set; all six levels at creation and after reset.
class TNxLoggerMessageFilterLevelSet : public TNxLoggerMessageFilter
{
public:
    void reset() override { fLevelSet = NxAllLevels; }
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
    void saveToStream(QDataStream& aStream) const override;
    void loadFromStream(QDataStream& aStream) override;
    void AssignTo(TNxLoggerMessageFilter& aTarget) const override;

    void setLevel(TNxLoggerLevel aLevel) { fLevelSet |= NxLevelBit(aLevel); }
    void unsetLevel(TNxLoggerLevel aLevel) { fLevelSet &= ~NxLevelBit(aLevel); }
    // Levels below aLevel out, the others in.
    void setLevelAndAbove(TNxLoggerLevel aLevel);
    void setLevelSet(TNxLoggerLevelSet aLevelSet) { fLevelSet = aLevelSet & NxAllLevels; }
    [[nodiscard]] bool isLevelInSet(TNxLoggerLevel aLevel) const;

    TNxLoggerLevelSet LevelSet() const { return fLevelSet; }
    void SetLevelSet(TNxLoggerLevelSet aLevelSet) { setLevelSet(aLevelSet); }

private:
    TNxLoggerLevelSet fLevelSet = NxAllLevels;
};

// Base of the filters that compare a text of the message with FilterText, ignoring case.
class TNxLoggerMessageFilterByText : public TNxLoggerMessageFilter
{
public:
    void reset() override { fFilterText.clear(); }
    void saveToStream(QDataStream& aStream) const override;
    void loadFromStream(QDataStream& aStream) override;
    void AssignTo(TNxLoggerMessageFilter& aTarget) const override;

    void setText(const QString& aText) { fFilterText = aText; }
    const QString& getText() const { return fFilterText; }
    const QString& FilterText() const { return fFilterText; }
    void SetFilterText(const QString& aText) { fFilterText = aText; }

private:
    QString fFilterText;
};

class TNxLoggerMessageFilterModuleEquals : public TNxLoggerMessageFilterByText
{
public:
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
};

class TNxLoggerMessageFilterModuleStarting : public TNxLoggerMessageFilterByText
{
public:
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
};

class TNxLoggerMessageFilterModuleContains : public TNxLoggerMessageFilterByText
{
public:
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
};

// The message-text filters compare against the message text.
class TNxLoggerMessageFilterMessageEquals : public TNxLoggerMessageFilterByText
{
public:
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
};

class TNxLoggerMessageFilterMessageStarting : public TNxLoggerMessageFilterByText
{
public:
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
};

class TNxLoggerMessageFilterMessageContains : public TNxLoggerMessageFilterByText
{
public:
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
};

// Sender, message, and the machine ident that the handler fills in.
using TNxLoggerMessageFilterMachineEqualsMIREvent =
    std::function<void(const TNxLoggerMessageFilter& aSender, const TNxLoggerMessage& aMessage,
                       QString& aMachineIdent)>;

// Matches when the handler names a machine equal to FilterText; never without a handler.
class TNxLoggerMessageFilterMachineEquals : public TNxLoggerMessageFilterByText
{
public:
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
    void AssignTo(TNxLoggerMessageFilter& aTarget) const override;

    const TNxLoggerMessageFilterMachineEqualsMIREvent& OnMachineIdentRequired() const
    {
        return fOnMachineIdentRequired;
    }
    void SetOnMachineIdentRequired(TNxLoggerMessageFilterMachineEqualsMIREvent aHandler)
    {
        fOnMachineIdentRequired = std::move(aHandler);
    }

private:
    TNxLoggerMessageFilterMachineEqualsMIREvent fOnMachineIdentRequired;
};

class TNxLoggerMessageFilterApplicationEquals : public TNxLoggerMessageFilterByText
{
public:
    [[nodiscard]] bool match(const TNxLoggerMessage* aMessage) const override;
};
