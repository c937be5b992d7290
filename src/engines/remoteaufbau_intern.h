#pragma once

// The multi-user replay of the lines that build the tournament rather than move a match:
// matches and rounds created, rounds finished, bye teams, the start of a Swiss discipline, teams
// added and removed, tables added and assigned. Each refreshes the views it touches through the
// ports. Internal to the replay of remote actions; user-interface thread only.

#include <QString>

#include <tl/expected.hpp>

class TDaten;
class TDisziplin;
class TStatuszeile;
class TTurnier;

namespace remoteaufbau {

// Type 7, 21, 22, 51, 60, 70 or 71 in aDisziplin.
tl::expected<void, QString> DisziplinAufbau(TDaten& aDaten, TTurnier& aTurnier, TDisziplin& aDisziplin,
                                            const TStatuszeile& aZeile);
// Type 32 or 34 (lines without a discipline).
tl::expected<void, QString> TischAufbau(TDaten& aDaten, const TStatuszeile& aZeile);

} // namespace remoteaufbau
