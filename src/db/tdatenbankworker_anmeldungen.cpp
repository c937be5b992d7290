// The database worker's account of the team registrations it carries, for the pre-registration
// sync: a registration the worker will still send is the worker's to write, whichever opening of
// the tournament made it and whether it came from a folder's pending file.

#include "db/tdatenbankworker.h"

#include "db/tworkeranmeldungen.h"

std::optional<TAnmeldungBeimWorker> TDatenbankWorker::AnmeldungVon(const TDatenbankAktion& aAktion)
{
    const qint64 team = aAktion.SourceID();
    if (aAktion.Aktion() != AKTION_TEAM_ANMELDEN || team < std::numeric_limits<int>::min()
        || team > std::numeric_limits<int>::max())
        return std::nullopt;
    return TAnmeldungBeimWorker{aAktion.Ladenummer(), aAktion.TurnierID(), aAktion.TeamDisziplinID(), static_cast<int>(team)};
}

void TDatenbankWorker::AnmeldungenMelden(quint64 aAngekommen)
{
    if (!FUmgebung.Anmeldungen)
        return;
    std::vector<TAnmeldungBeimWorker> getragen;
    const auto merken = [&getragen](const TDatenbankAktion& aAktion) {
        if (const auto anmeldung = AnmeldungVon(aAktion))
            getragen.push_back(*anmeldung);
    };
    if (AktuelleAktion)
        merken(AktuelleAktion->Aktion);
    for (const TEintrag& e : AusstehendeAktionen)
        merken(e.Aktion);
    for (const TDatenbankAktion& a : FLiveTickerAktionen)
        merken(a);
    FUmgebung.Anmeldungen->Setze(std::move(getragen), aAngekommen);
}
