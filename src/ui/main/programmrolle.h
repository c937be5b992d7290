#pragma once

// The two roles of an instance and the rule that places the information screens on monitors.

#include <vector>

// The data owner runs alone or is the multi-user server (TDaten::MultiuserServer); a client has
// multi-user operation on and does not own the data.
enum class TRolle { Allein, MultiuserServer, Client };

[[nodiscard]] TRolle Rolle(bool aMultiuser, bool aMultiuserServer);

// The monitor of each information screen: one screen per monitor other than the primary one,
// at least one; screen i sits on monitor i + 1 once the primary monitor is among monitors
// 0..i, else on monitor i. A single monitor gives one screen on monitor 1 (past the last).
[[nodiscard]] std::vector<int> InfofensterMonitore(int aAnzahlMonitore, int aPrimaerMonitor);
