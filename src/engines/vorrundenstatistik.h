#pragma once

// The estimate of the end of a Swiss preliminary: from the durations of the matches already
// played and the pauses between matches on the tables, one statistic per round up to a
// horizon, the matches not yet played simulated on the tables that become free. Pure: reads
// the discipline and the tables, changes neither; the moment "now" is given by the caller.

#include <QDateTime>

#include <memory>
#include <vector>

class TDisziplin;
class TRundenStatistik;
class TTisch;

struct TVorrundenStatistik {
    // One statistic per round of the horizon, round 1 first; Runde holds the number as text.
    std::vector<std::unique_ptr<TRundenStatistik>> Runden;
    // The latest stop, real or estimated; invalid when no round has one.
    QDateTime Ende;
    // The horizon used: the one asked for, or the number of the last existing round when that
    // is higher (a shorter horizon would leave matches without a round).
    int Rundenanzahl = 0;
    // Average match duration and pause between two matches on a table, in seconds.
    int Spieldauer = 0;
    int Pause = 0;
};

// A pause between two matches on one table counts only when shorter than this (seconds).
inline constexpr int StatistikMaxPause = 3600;
// A running match past its expected end is expected to end this many seconds from now.
inline constexpr int StatistikNachspielzeit = 300;

// The statistics of aDisziplin's preliminary rounds for aRundenanzahl rounds at the moment
// aJetzt; aTische are the hall's tables (their histories give the pauses).
[[nodiscard]] TVorrundenStatistik BerechneStatistik(const TDisziplin& aDisziplin,
                                                    const std::vector<std::unique_ptr<TTisch>>& aTische,
                                                    int aRundenanzahl, const QDateTime& aJetzt);
