#pragma once

// The double-elimination bracket: a team leaves only after its second defeat. Losers of the
// winners' side drop into the losers' rounds (numbered down to the losers' final, index 0);
// the winners of both sides meet in one final (the last round). No third-place match.

#include "engines/tkorunde.h"

class TDoubleKO : public TKORunde
{
public:
    // A bracket of discipline slot aDisziplinID with id aKORundenID; Init builds it.
    explicit TDoubleKO(int aDisziplinID = -1, int aKORundenID = Profi);
    ~TDoubleKO() override;

    // Refuses fewer than three participants: two teams have no losers' side to play.
    [[nodiscard]] tl::expected<void, QString> Init(int aDiszi, std::vector<TTeam*> aTeilnehmer, int aStartplatz,
                                                   TDisziplin* aDisziplin, bool aSpielplatz3) override;
    [[nodiscard]] bool DoppelKO() const override { return true; }
    [[nodiscard]] QString RundenBezeichnung(int aRundennr, bool aFinale) const override;
    using TKORunde::RundenUeberschrift;
    [[nodiscard]] QString RundenUeberschrift(int aRundennr, int aSprache) const override;
    [[nodiscard]] int EintrittsPlatzierung(int aRundennr, bool aPlatz3Spiel) const override;
    [[nodiscard]] TKOErgebnisPlatzierungen ErgebnisPlatzierungen(const TSpiel& aSpiel) const override;

    // Number of winners' rounds.
    int GewinnerRunden() const { return FGewinnerRunden; }
    void SetGewinnerRunden(int aValue) { FGewinnerRunden = aValue; }

    // Placing of the losers of losers' round aRunde (3, 4, 5, 7, 9, 13, ...) and of a team
    // aDistanz rounds before the final on the winners' side (2, 3, 5, 9, 17, ...).
    [[nodiscard]] static int VerliererPlatz(int aRunde);
    [[nodiscard]] static int GewinnerPlatz(int aDistanz);
    // The losers' round a loser of winners' round aRundennr drops into.
    [[nodiscard]] int AbstiegsRunde(int aRundennr) const;

private:
    int FGewinnerRunden = 0;
};
