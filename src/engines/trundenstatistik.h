#pragma once

// The statistics of one preliminary round: start and (predicted) end, duration, number of
// matches, mean match duration and the largest number of tables in use at once. For a running
// round the end is forecast from the teams' mean match durations. A round owns its statistics;
// a planned round (the control panel's estimate) has none.

#include <QDateTime>
#include <QString>

#include <vector>

class TVorrunde;

class TRundenStatistik
{
public:
    TRundenStatistik() = default;

    // Takes the round (nullptr: a planned round), resets the figures and computes them when
    // the round is finished; a failure there is logged, the figures reached so far stay.
    void Init(const TVorrunde* aRunde);
    // Computes the figures from the round's matches (forecast for a running round) at the
    // moment aJetzt; without it, at the present moment.
    void BerechneStatistik();
    void BerechneStatistik(const QDateTime& aJetzt);
    // Records a table number once.
    void AddTischnummer(int aTischnr);
    // Number of distinct table numbers recorded.
    [[nodiscard]] int GetMaxTische() const { return static_cast<int>(FVerwendeteTische.size()); }

    const QString& Runde() const { return FRunde; }
    void SetRunde(const QString& aValue) { FRunde = aValue; }
    bool Beendet() const { return FBeendet; }
    const QDateTime& Startzeit() const { return FStartzeit; }
    const QDateTime& Stopzeit() const { return FStopzeit; }
    // Seconds.
    int Rundendauer() const { return FRundendauer; }
    int AnzahlSpiele() const { return FAnzahlSpiele; }
    // Mean match duration in seconds.
    int Durchschnitt() const { return FDurchschnitt; }
    // The largest number of matches played (or forecast to be played) at the same time.
    int MaxTische() const { return FMaxTische; }
    // Written by the control panel's estimate, not by this class.
    const QDateTime& VorausRundenende() const { return FVorausRundenende; }
    void SetVorausRundenende(const QDateTime& aValue) { FVorausRundenende = aValue; }
    bool GeplanteRunde() const { return FGeplanteRunde; }

private:
    const TVorrunde* FRundeObj = nullptr;
    QString FRunde;
    bool FBeendet = false;
    QDateTime FStartzeit;
    QDateTime FStopzeit;
    int FRundendauer = 0;
    int FAnzahlSpiele = 0;
    int FDurchschnitt = 0;
    int FMaxTische = 0;
    std::vector<int> FVerwendeteTische;
    QDateTime FVorausRundenende;
    bool FGeplanteRunde = false;
};
