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
    void SetBeendet(bool aValue) { FBeendet = aValue; }
    const QDateTime& Startzeit() const { return FStartzeit; }
    void SetStartzeit(const QDateTime& aValue) { FStartzeit = aValue; }
    const QDateTime& Stopzeit() const { return FStopzeit; }
    void SetStopzeit(const QDateTime& aValue) { FStopzeit = aValue; }
    // A stop time after the day-number zero point (the unset stop is that zero point).
    [[nodiscard]] bool HatStopzeit() const;
    // Seconds.
    int Rundendauer() const { return FRundendauer; }
    void SetRundendauer(int aValue) { FRundendauer = aValue; }
    int AnzahlSpiele() const { return FAnzahlSpiele; }
    void SetAnzahlSpiele(int aValue) { FAnzahlSpiele = aValue; }
    // Mean match duration in seconds.
    int Durchschnitt() const { return FDurchschnitt; }
    void SetDurchschnitt(int aValue) { FDurchschnitt = aValue; }
    // The largest number of matches played (or forecast to be played) at the same time; the
    // discipline's estimate of the preliminaries stores the number of tables used instead.
    int MaxTische() const { return FMaxTische; }
    void SetMaxTische(int aValue) { FMaxTische = aValue; }
    // Written by the control panel's estimate, not by this class.
    const QDateTime& VorausRundenende() const { return FVorausRundenende; }
    void SetVorausRundenende(const QDateTime& aValue) { FVorausRundenende = aValue; }
    // The round does not exist yet.
    bool GeplanteRunde() const { return FGeplanteRunde; }
    void SetGeplanteRunde(bool aValue) { FGeplanteRunde = aValue; }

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
