#pragma once

// The single-elimination bracket: every match eliminates its loser, the winners meet until
// the final, and optionally the two semi-final losers play for third place. The whole bracket
// with all its matches is built at once from the seeded participants.

#include "engines/tkorunde.h"

class TSingleKO : public TKORunde
{
public:
    // A bracket of discipline slot aDisziplinID with id aKORundenID; Init builds it.
    explicit TSingleKO(int aDisziplinID = -1, int aKORundenID = Profi);
    ~TSingleKO() override;

    [[nodiscard]] tl::expected<void, QString> Init(int aDiszi, std::vector<TTeam*> aTeilnehmer, int aStartplatz,
                                                   TDisziplin* aDisziplin, bool aSpielplatz3) override;
    [[nodiscard]] bool DoppelKO() const override { return false; }
    [[nodiscard]] QString RundenBezeichnung(int aRundennr, bool aFinale) const override;
    using TKORunde::RundenUeberschrift;
    [[nodiscard]] QString RundenUeberschrift(int aRundennr, int aSprache) const override;
    [[nodiscard]] int EintrittsPlatzierung(int aRundennr, bool aPlatz3Spiel) const override;
    [[nodiscard]] TKOErgebnisPlatzierungen ErgebnisPlatzierungen(const TSpiel& aSpiel) const override;

    // The short round name (match designations) and the long one (plan headers) of the
    // round at aDistanz rounds before the final, in language aSprache.
    [[nodiscard]] static QString KurzerRundenname(int aDistanz, int aSprache);
    [[nodiscard]] static QString LangerRundenname(int aDistanz, int aSprache);
};
