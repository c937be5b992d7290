#pragma once

// The figures of one match for the statistics of its round: whether it is finished, running
// or waiting, its (predicted) times, table and duration.

#include <QDateTime>

class TSpielStatistik
{
public:
    static constexpr int StatusBeendet = 0;
    static constexpr int StatusLaeuft = 1;
    static constexpr int StatusWartet = 2;

    int Status() const { return FStatus; }
    void SetStatus(int aValue) { FStatus = aValue; }
    const QDateTime& Startzeit() const { return FStartzeit; }
    void SetStartzeit(const QDateTime& aValue) { FStartzeit = aValue; }
    const QDateTime& Stopzeit() const { return FStopzeit; }
    void SetStopzeit(const QDateTime& aValue) { FStopzeit = aValue; }
    int Tischnummer() const { return FTischnummer; }
    void SetTischnummer(int aValue) { FTischnummer = aValue; }
    // Seconds.
    int Spieldauer() const { return FSpieldauer; }
    void SetSpieldauer(int aValue) { FSpieldauer = aValue; }
    // The round number minus 1.
    int RundenID() const { return FRundenID; }
    void SetRundenID(int aValue) { FRundenID = aValue; }

private:
    int FStatus = StatusWartet;
    QDateTime FStartzeit;
    QDateTime FStopzeit;
    int FTischnummer = -1;
    int FSpieldauer = 0;
    int FRundenID = 0;
};
