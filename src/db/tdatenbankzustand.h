#pragma once

// The error and connection state that the central database object and the local player
// register share, with the two small helpers both use to write and read values.

#include <QString>
#include <QVariant>

#include <atomic>

class TNxLogger;

class TDatenbankZustand
{
public:
    virtual ~TDatenbankZustand() = default;
    TDatenbankZustand(const TDatenbankZustand&) = delete;
    TDatenbankZustand& operator=(const TDatenbankZustand&) = delete;

    // Set when a database call failed; while set, the central database refuses to send.
    [[nodiscard]] bool GetDBError() const { return dbError.load(); }
    // true: enters the error state and counts one more consecutive failure;
    // false: leaves it and sets the counter to 0.
    void SetDBError(bool aError);
    // Consecutive failures since the last SetDBError(false).
    [[nodiscard]] int ErrorCounter() const { return errorCounter.load(); }
    // The connection state as last observed.
    [[nodiscard]] bool DBConnected() const { return dbconnected.load(); }

    [[nodiscard]] TNxLogger* DBLogger() const { return FDBLogger; }

    // "true" or "false".
    [[nodiscard]] static QString BoolAlsText(bool aFlag);
    // The value read from a column, or the default when the column holds SQL NULL
    // (or the result has no such column).
    [[nodiscard]] static QVariant WertOderStandard(const QVariant& aWert, const QVariant& aStandard);

protected:
    explicit TDatenbankZustand(TNxLogger* aLogger) : FDBLogger(aLogger) {}

    void SetDBConnected(bool aVerbunden) { dbconnected.store(aVerbunden); }
    // Leaves the error state but keeps the failure count (a successful probe after a failure).
    void LoescheDBErrorFlag() { dbError.store(false); }

private:
    std::atomic<bool> dbError{false};
    std::atomic<bool> dbconnected{false};
    std::atomic<int> errorCounter{0};
    TNxLogger* FDBLogger;
};
