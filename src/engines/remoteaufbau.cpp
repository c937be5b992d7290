/*
 * Replays status lines from the data owner on the local tournament, so that rounds, matches, teams
 * and tables match the owner's. DisziplinAufbau and TischAufbau choose a handler by status type;
 * it reads its fields, compares them with what exists and returns an error text before it has
 * changed anything. Only then does it change the model and refresh the views. The start line
 * builds rounds 1 and 2, and later lines depend on them: matches look for the current or next
 * round, and each new round moves the next one up. Ids come from the owner, and the local counters
 * are moved past them.
 */
#include "engines/remoteaufbau_intern.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <optional>

#include "engines/ansichtshilfen.h"
#include "engines/tdisziplin.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"

namespace remoteaufbau {

namespace {

using TErgebnis = tl::expected<void, QString>;

// The category of a per-table-type preliminary.
constexpr int KategorieGemeinsameVorrunde = 5;

// Puts the whole line into the error text. The result converts to TErgebnis, so a handler can
// return it directly.
tl::unexpected<QString> Unlesbar(const TStatuszeile& aZeile)
{
    return tl::make_unexpected(QStringLiteral("Remote-Aktion nicht lesbar: ") + aZeile.AsString());
}

// Reads every listed integer field; nullopt when one does not read.
template <std::size_t N>
std::optional<std::array<qint64, N>> Ganzzahlen(const TStatuszeile& aZeile, const std::array<qsizetype, N>& aIndizes)
{
    // The values stand in the order of aIndizes, not at their field numbers: with {0, 1, 2, 3, 4,
    // 7} field 7 is werte[5]. Callers unpack by position, so the index list and the names must be
    // changed together.
    std::array<qint64, N> werte{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<qint64> wert = aZeile.FeldInt(aIndizes[i]);
        if (!wert)
            return std::nullopt;
        werte[i] = *wert;
    }
    return werte;
}

// May be null. Every caller tests the pointer, and the model change stands without a window.
IHauptfensterPort* Fenster(const TDaten& aDaten)
{
    return aDaten.Hauptfenster();
}

IDisziplinRollOutPort* RollOut(const TDaten& aDaten, const TDisziplin& aDisziplin)
{
    IHauptfensterPort* fenster = Fenster(aDaten);
    return fenster ? fenster->GetRollOut(aDisziplin.ID()) : nullptr;
}

// Counts the discipline's list as it is now, so call it after the team has been added or taken
// out.
void Teamanzahl(const TDaten& aDaten, const TDisziplin& aDisziplin)
{
    if (IDisziplinRollOutPort* rollOut = RollOut(aDaten, aDisziplin))
        rollOut->SetLblTeamanzahl(QString::number(aDisziplin.Teams().size()));
}

// Type 51 and the bye team of type 60. A bye team the discipline has is kept: matches already
// refer to it (the data owner keeps its own the same way).
void FreilosTeam(TDisziplin& aDisziplin, int aTeamID)
{
    if (aDisziplin.TeamFreilos())
        return;
    auto team = std::make_unique<TTeam>(aTeamID, aDisziplin.ID());
    team->SetTeamID(aTeamID);
    team->SetTeamFreilos(true);
    aDisziplin.SetTeamFreilos(std::move(team));
}

// Adds one match to the round whose number is in field 4. Only the current and the next round are
// candidates: with rounds 3 and 4 there, a line for round 2 ends in an error.
TErgebnis SpielErstellt(TTurnier& aTurnier, TDisziplin& aDisziplin, const TStatuszeile& aZeile)
{
    const std::optional<qint64> rundennummer = aZeile.FeldInt(4);
    if (!rundennummer)
        return Unlesbar(aZeile);
    TVorrunde* runde = nullptr;
    if (aDisziplin.AktRunde() && aDisziplin.AktRunde()->Rundennummer() == *rundennummer)
        runde = aDisziplin.AktRunde();
    else if (aDisziplin.NaechsteRunde() && aDisziplin.NaechsteRunde()->Rundennummer() == *rundennummer)
        runde = aDisziplin.NaechsteRunde();
    // A match belongs to its round: without one the line changes nothing.
    if (!runde)
        return tl::make_unexpected(QStringLiteral("Runde %1 der Disziplin %2 nicht gefunden")
                                       .arg(*rundennummer)
                                       .arg(aDisziplin.ID()));
    // A match the round has already (a line pushed while the state download ran, whose match
    // came with that state): added again, it would stand twice and wait a second time.
    if (const std::optional<qint64> spielID = aZeile.FeldInt(0); spielID && runde->GetSpielByID(static_cast<int>(*spielID)))
        return tl::make_unexpected(QStringLiteral("Spiel %1 der Disziplin %2 besteht schon").arg(*spielID).arg(aDisziplin.ID()));
    // Builds the match without touching the round yet, so a line that gives no match leaves
    // everything as it was and its error text goes to the caller.
    auto neu = TVorrunde::SpielAusStatuszeile(aZeile, &aDisziplin, static_cast<int>(*rundennummer), true);
    if (!neu)
        return tl::make_unexpected(neu.error());
    // The next round gets its tab sheet with its first match. It has to be there before the
    // controller is asked to show the match.
    if (runde == aDisziplin.NaechsteRunde() && !runde->Ansicht())
        runde->GetRundenTabSheet(true);
    // The round takes the match over, and the tournament's open list holds a plain pointer to the
    // same object. The match must therefore not leave the round while it is listed there.
    TSpiel* spiel = runde->AddSpiel(std::move(*neu));
    aTurnier.SpieleOffen().push_back(spiel);
    if (TTurnierController* controller = GTurnierController())
        controller->VorrundenSpielAnzeigen(spiel, runde, true);
    return {};
}

// Moves the next round up to be the current one and, in a Swiss discipline, creates the round
// after it. With rounds 1 and 2 there, a line for round 3 makes 2 current and 3 next; a line for
// round 1 or 2 changes nothing.
TErgebnis RundeErstellt(const TDaten& aDaten, TDisziplin& aDisziplin, const TStatuszeile& aZeile)
{
    const auto werte = Ganzzahlen<3>(aZeile, {0, 1, 2});
    const std::optional<bool> ersteRunde = aZeile.FeldBool(6);
    if (!werte || !ersteRunde)
        return Unlesbar(aZeile);
    const auto [art, rundenID, rundennummer] = *werte;
    // Named for its role after the move: this is still the next round here. The pointer stays
    // valid below because only the ownership changes hands, not the object.
    TVorrunde* aktuell = aDisziplin.NaechsteRunde();
    if (!aktuell)
        return tl::make_unexpected(QStringLiteral("Disziplin %1 hat keine nächste Runde").arg(aDisziplin.ID()));
    // The owner also sends this line for the two rounds its start creates, which the start line
    // (60) has built here already: a Swiss round the discipline has is not made twice.
    if (art == TVorrunde::SystemSchweizer && rundennummer <= aktuell->Rundennummer())
        return {};
    // The id of the Swiss round made below; the line changes nothing when it cannot be one.
    if (art == TVorrunde::SystemSchweizer && !IDMitNachfolger(rundenID))
        return Unlesbar(aZeile);

    // Two cases: the next-round slot owns the round and hands it to the list of rounds, or it
    // gives nothing back and only its pointer is cleared.
    if (std::unique_ptr<TVorrunde> gehalten = aDisziplin.TakeNaechsteRunde()) {
        // Read before the call, because gehalten is moved from in the same argument list.
        const int nummer = gehalten->Rundennummer();
        aDisziplin.AddVorrunde(nummer, std::move(gehalten));
    } else {
        aDisziplin.SetNaechsteRundeAusListe(nullptr);
    }
    aDisziplin.SetAktRunde(aktuell);
    // Other systems get no new round from this line; the move alone is its effect.
    if (art != TVorrunde::SystemSchweizer)
        return {};

    // Read before the new round is built, so that ZaehlerNachLesen gets the counter as it stood
    // before. For a round id of 17 it is then given 18 as the value to follow.
    const int zaehler = IDCounter_Vorrunden().load();
    auto naechste = std::make_unique<TSchweizerVorrunde>();
    naechste->Init(static_cast<int>(rundennummer), *ersteRunde, &aDisziplin);
    // The owner's round id: the end of that round (type 22) names it. The counter follows the
    // owner's, past that id.
    naechste->SetRundenID(static_cast<int>(rundenID));
    ZaehlerNachLesen(IDCounter_Vorrunden(), zaehler, static_cast<int>(rundenID) + 1);
    TVorrunde* neu = naechste.get();
    aDisziplin.SetNaechsteRunde(std::move(naechste));
    // True when the round that has just become current has neither a running nor an open match
    // left. It goes to the new round with each pair of teams.
    const bool vollstaendig = aktuell->SpieleAktuell().empty() && aktuell->SpieleOffen().empty();
    // Matches of this round may have finished while it was still the next one. Their teams are
    // handed on here, since the round that receives them did not exist then.
    for (const TSpiel* spiel : aktuell->SpieleBeendet())
        neu->SetTeams(spiel->Team1(), spiel->Team2(), vollstaendig);
    // The round is the current one now, so none of its matches counts as brought forward any
    // longer.
    for (const auto& spiel : aktuell->SpieleGesamt())
        spiel->SetVorgezogen(false);

    // With false the call may give no view, and then there is nothing to lay out.
    if (IVorrundenAnsichtPort* ansicht = aktuell->GetRundenTabSheet(false))
        ansicht->ScrollBoxSpieleResize();
    if (IHauptfensterPort* fenster = Fenster(aDaten)) {
        fenster->TabSheetUebersichtResize();
        fenster->EdtSchriftgroesseSpieleChange();
    }
    return {};
}

// Looks the round up by id, unlike SpielErstellt, which goes by round number. This is why
// RundeErstellt gives its new round the owner's id.
TErgebnis RundeBeendet(TDisziplin& aDisziplin, const TStatuszeile& aZeile)
{
    const std::optional<qint64> rundenID = aZeile.FeldInt(0);
    if (!rundenID)
        return Unlesbar(aZeile);
    TVorrunde* runde = aDisziplin.GetVorrundeByID(static_cast<int>(*rundenID));
    if (!runde)
        return tl::make_unexpected(QStringLiteral("Runde %1 nicht gefunden").arg(*rundenID));
    runde->VorrundeBeenden();
    return {};
}

// Starts a Swiss discipline: settings first, then round 1 as the current and round 2 as the next
// round, then the standings, and the views that show them last. The teams must be registered
// before, since round 1 and the standings take the list as it is.
TErgebnis DisziplinGestartet(TDaten& aDaten, TTurnier& aTurnier, TDisziplin& aDisziplin, const TStatuszeile& aZeile)
{
    const auto werte = Ganzzahlen<2>(aZeile, {0, 1});
    if (!werte)
        return Unlesbar(aZeile);
    const auto [maxRunden, freilosID] = *werte;
    // Started already (its start came with the state download): building the rounds again would
    // double them.
    if (aDisziplin.Gestartet() || aDisziplin.AktRunde())
        return tl::make_unexpected(QStringLiteral("Disziplin %1 läuft schon").arg(aDisziplin.ID()));

    const int id = aDisziplin.ID();
    // A shared preliminary replaces the separate ones of the same kind. When a singles one starts
    // and the tournament shares its singles, every singles slot except SlotGE stops showing its
    // registration info; doubles go the same way with SlotGD.
    if (id == TDisziplin::SlotGD || id == TDisziplin::SlotGE || aDisziplin.Kategorie() == KategorieGemeinsameVorrunde) {
        const bool einzel = aDisziplin.Einzel();
        if ((einzel && aTurnier.GemeinsameVorrundeEinzel()) || (!einzel && aTurnier.GemeinsameVorrundeDoppel())) {
            const int gemeinsam = einzel ? TDisziplin::SlotGE : TDisziplin::SlotGD;
            for (int slot = 0; slot < TTisch::AnzahlDisziplinen; ++slot) {
                TDisziplin* andere = aTurnier.Disziplin(slot);
                if (andere && slot != gemeinsam && andere->Einzel() == einzel)
                    andere->SetZeigeMeldungenInfo(false);
            }
        }
    }

    // Set before the views are refreshed. It is also what makes a repeated start line fail and
    // TeamEntfernt refuse from now on.
    aDisziplin.SetGestartet(true);
    aDisziplin.SetRundenSystem(TDisziplin::SystemSchweizer);
    aDisziplin.SetBackupVerz();
    aDisziplin.SetMaxRunden(static_cast<int>(maxRunden));
    // The play mode of the start, when the line carries it (it decides sets and goals of the
    // standings as on the data owner).
    if (const auto modus = Ganzzahlen<6>(aZeile, {2, 3, 4, 5, 6, 7}); modus && (*modus)[0] >= 0) {
        // Reached only when all six fields read and the mode id is not negative; otherwise the
        // discipline keeps its mode. Elements 3 and 5 are switches sent as numbers, where anything
        // but 0 means on.
        const auto& m = *modus;
        const TSpielmodus gesendet(static_cast<int>(m[0]), QString(), static_cast<int>(m[1]), static_cast<int>(m[2]),
                                   m[3] != 0, static_cast<int>(m[4]), m[5] != 0);
        aDisziplin.SetSpielModusVorrunde(SpielmodusAusListe(gesendet));
    }
    IHauptfensterPort* fenster = Fenster(aDaten);
    if (fenster)
        fenster->UebersichtAnpassen();

    auto erste = std::make_unique<TSchweizerVorrunde>();
    erste->Init(1, true, &aDisziplin);
    // The discipline owns the round from here on; the returned pointer serves for the remaining
    // setup.
    TVorrunde* runde = aDisziplin.AddVorrunde(1, std::move(erste));
    aDisziplin.SetAktRunde(runde);
    runde->SetTeamListe(aDisziplin.Teams());
    runde->GetRundenTabSheet(true);
    // An id of -1 says that the start has no bye team.
    if (freilosID != -1)
        FreilosTeam(aDisziplin, static_cast<int>(freilosID));
    auto zweite = std::make_unique<TSchweizerVorrunde>();
    zweite->Init(2, false, &aDisziplin);
    // Round 2 gets no tab sheet yet: SpielErstellt makes it with the first match. It waits in the
    // next-round slot, from which RundeErstellt takes it.
    aDisziplin.SetNaechsteRunde(std::move(zweite));

    // A copy of the team list, so reordering the standings leaves the registration order alone.
    // TeamHinzugefuegt has to append to both lists for the same reason.
    aDisziplin.Platzierungen() = aDisziplin.Teams();
    aDisziplin.ErstellePlatzierungen();

    if (IDisziplinFramePort* frame = aDisziplin.Frame())
        frame->UpdateTabelle();
    ansichtshilfen::TabellenUebersichten();
    if (fenster) {
        fenster->EdtSchriftgroesseSpieleChange();
        fenster->EdtSchriftgroesseTabellenChange();
    }
    if (IDisziplinRollOutPort* rollOut = RollOut(aDaten, aDisziplin))
        rollOut->SetLaeuft();
    return {};
}

// Gives null for an unknown id. The comparison is made in 64 bits, so an id too large for int
// cannot match a team by being cut off.
TTeam* RegistriertesTeam(const TDisziplin& aDisziplin, qint64 aTeamID)
{
    const auto& teams = aDisziplin.Teams();
    const auto it = std::find_if(teams.begin(), teams.end(), [&](const TTeam* team) { return team->TeamID() == aTeamID; });
    return it == teams.end() ? nullptr : *it;
}

// Registers a team, also in a running discipline. All fields are read before the team is made, so
// a bad line leaves no half-filled team. A seeded team whose random value arrives as 1.4 is stored
// with 0.4.
TErgebnis TeamHinzugefuegt(TDaten& aDaten, TDisziplin& aDisziplin, const TStatuszeile& aZeile)
{
    const auto zahlen = Ganzzahlen<6>(aZeile, {0, 1, 2, 3, 4, 7});
    const auto tischtyp = aZeile.FeldInt(8);
    // Einzel, Vorangemeldet, Gesetzt, Angemeldet, TeamFreilos, Bezahlt.
    std::array<bool, 6> schalter{};
    // Field numbers in the order of the switches listed above: schalter[2], the seeding, comes
    // from field 9, not field 7. The setters below rely on these positions.
    constexpr std::array<qsizetype, 6> schalterFelder{5, 6, 9, 10, 11, 12};
    for (std::size_t i = 0; i < schalter.size(); ++i) {
        const std::optional<bool> wert = aZeile.FeldBool(schalterFelder[i]);
        if (!wert)
            return Unlesbar(aZeile);
        schalter[i] = *wert;
    }
    // The random value is written with "," and read with "," or ".".
    const std::optional<double> zufallswert = aZeile.FeldFloat(13);
    const std::optional<QDateTime> anmeldung = aZeile.FeldZeit(14);
    if (!zahlen || !tischtyp || !zufallswert || !anmeldung)
        return Unlesbar(aZeile);
    const auto [teamID, teamnr, kategorie, spieler1, spieler2, voranmeldungNr] = *zahlen;
    if (RegistriertesTeam(aDisziplin, teamID))
        return tl::make_unexpected(QStringLiteral("Team %1 ist schon angemeldet").arg(teamID));

    auto neu = std::make_unique<TTeam>(static_cast<int>(teamID), aDisziplin.ID());
    neu->SetTeamnr(static_cast<int>(teamnr));
    neu->SetKategorie(static_cast<int>(kategorie));
    neu->SetEinzel(schalter[0]);
    neu->SetVorangemeldet(schalter[1]);
    neu->SetVoranmeldungNr(static_cast<int>(voranmeldungNr));
    neu->SetTischtyp(static_cast<int>(*tischtyp));
    neu->SetGesetzt(schalter[2]);
    neu->SetAngemeldet(schalter[3]);
    neu->SetTeamFreilos(schalter[4]);
    neu->SetBezahlt(schalter[5]);
    // The line carries the value as the owner's team reads it, one higher for a seeded team.
    neu->SetZufallswert(schalter[2] ? *zufallswert - 1.0 : *zufallswert);
    neu->SetZeitpunkt_Anmeldung(*anmeldung);
    // The discipline takes the team over and neu is empty afterwards, so the code below uses the
    // returned pointer.
    TTeam* team = aDisziplin.AddTeam(std::move(neu));
    for (const auto& [spielerID, setze] :
         {std::pair{spieler1, &TTeam::SetSpieler1}, std::pair{spieler2, &TTeam::SetSpieler2}}) {
        // An id of -1 stands for an empty place. A player that is not found also leaves the place
        // empty, and the team is added all the same.
        TSpieler* spieler = spielerID == -1 ? nullptr : aDaten.GetSpielerByID(spielerID);
        (team->*setze)(spieler);
        if (spieler)
            spieler->AddTeam(team, &aDisziplin, false);
    }
    // Appended at the end; in a running discipline ErstellePlatzierungen is called further down.
    aDisziplin.Platzierungen().push_back(team);

    IHauptfensterPort* fenster = Fenster(aDaten);
    IDisziplinFramePort* frame = aDisziplin.Frame();
    // The monitors show the standings once the discipline runs and the registrations before that.
    // The list may hold null entries.
    for (IMonitorTabellenPort* tabellen : aDisziplin.Monitore()) {
        if (!tabellen)
            continue;
        if (aDisziplin.Gestartet())
            tabellen->UpdateTabelle();
        else
            tabellen->UpdateMeldungen();
    }
    if (fenster)
        fenster->EdtSchriftgroesseTabellenChange();
    if (aDisziplin.Gestartet()) {
        if (frame) {
            frame->UpdateTabelle();
            frame->UpdateTeams();
        }
        aDisziplin.ErstellePlatzierungen();
    } else {
        if (frame)
            frame->UpdateTeams();
        Teamanzahl(aDaten, aDisziplin);
    }
    return {};
}

// Removes a team before the start and closes the gap in the team numbers. Id and number must both
// fit: if the number differs, the two sides no longer count alike, and shifting would make it
// worse.
TErgebnis TeamEntfernt(TDaten& aDaten, TDisziplin& aDisziplin, const TStatuszeile& aZeile)
{
    const auto werte = Ganzzahlen<2>(aZeile, {0, 1});
    if (!werte)
        return Unlesbar(aZeile);
    const auto [teamID, teamnr] = *werte;
    if (aDisziplin.Gestartet())
        return tl::make_unexpected(QStringLiteral("Disziplin %1 läuft: Team %2 bleibt").arg(aDisziplin.ID()).arg(teamID));
    TTeam* team = RegistriertesTeam(aDisziplin, teamID);
    if (!team || team->Teamnr() != teamnr)
        return tl::make_unexpected(QStringLiteral("Team %1 mit Nummer %2 nicht gefunden").arg(teamID).arg(teamnr));

    const auto& teams = aDisziplin.Teams();
    // The search cannot fail, because the team was found in this same list; otherwise the + 1
    // would step past the end. Of the teams 1, 2, 3 and 4, removing 2 turns 3 into 2 and 4 into 3.
    // This has to run while the team is still in the list, as its place marks where the shift
    // begins.
    for (auto it = std::find(teams.begin(), teams.end(), team) + 1; it != teams.end(); ++it)
        (*it)->SetTeamnr((*it)->Teamnr() - 1);
    // The players drop their reference while the team still exists, or they would keep a pointer
    // to a deleted team.
    for (TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
        if (spieler)
            spieler->RemoveTeam(aDisziplin.ID(), team);
    }
    // The discipline gives the team back when it owned it; it ends here.
    const std::unique_ptr<TTeam> entfernt = aDisziplin.TakeTeam(team);

    // A team handed back above lives until the function returns, so it still exists while the
    // views are refreshed.
    if (IDisziplinFramePort* frame = aDisziplin.Frame()) {
        frame->UpdateTeams();
        frame->UpdateTabelle();
    }
    Teamanzahl(aDaten, aDisziplin);
    if (IHauptfensterPort* fenster = Fenster(aDaten))
        fenster->JvRollOutResize();
    return {};
}

} // namespace

// Chooses the handler by status type. The caller supplies the discipline, so the handlers do not
// look for it in the line.
TErgebnis DisziplinAufbau(TDaten& aDaten, TTurnier& aTurnier, TDisziplin& aDisziplin, const TStatuszeile& aZeile)
{
    switch (aZeile.Statustyp()) {
    case STATUS_SPIEL_ERSTELLT:
        return SpielErstellt(aTurnier, aDisziplin, aZeile);
    case STATUS_RUNDE_ERSTELLT:
        return RundeErstellt(aDaten, aDisziplin, aZeile);
    case STATUS_RUNDE_BEENDET:
        return RundeBeendet(aDisziplin, aZeile);
    case STATUS_FREILOSTEAM: {
        const std::optional<qint64> teamID = aZeile.FeldInt(0);
        if (!teamID)
            return Unlesbar(aZeile);
        FreilosTeam(aDisziplin, static_cast<int>(*teamID));
        return {};
    }
    case STATUS_DISZIPLIN_GESTARTET:
        return DisziplinGestartet(aDaten, aTurnier, aDisziplin, aZeile);
    case STATUS_TEAM_HINZUGEFUEGT:
        return TeamHinzugefuegt(aDaten, aDisziplin, aZeile);
    case STATUS_TEAM_ENTFERNT:
        return TeamEntfernt(aDaten, aDisziplin, aZeile);
    // A type that builds nothing counts as success, not as an error.
    default:
        return {};
    }
}

// Only the new-table type is tested; whatever else arrives is read as an assignment. The caller
// must therefore pass no other types.
TErgebnis TischAufbau(TDaten& aDaten, const TStatuszeile& aZeile)
{
    if (aZeile.Statustyp() == STATUS_TISCH_NEU) {
        // Field 3 is the table type as text and is left out of the integers. The size test below
        // makes sure that at(3) finds it.
        const auto werte = Ganzzahlen<4>(aZeile, {0, 1, 2, 4});
        const std::optional<bool> aktiv = aZeile.FeldBool(5);
        const std::optional<bool> bevorzugt = aZeile.FeldBool(6);
        if (!werte || !aktiv || !bevorzugt || aZeile.Felder().size() < 4)
            return Unlesbar(aZeile);
        const auto [tischID, tischnummer, position, tischTypID] = *werte;
        // Tested before the id is used, because the counter is raised to the id plus one: table 12
        // takes it to 13.
        if (!IDMitNachfolger(tischID))
            return Unlesbar(aZeile);
        if (aDaten.GetTischByID(static_cast<int>(tischID)))
            return tl::make_unexpected(QStringLiteral("Tisch %1 gibt es schon").arg(tischID));
        auto tisch = std::make_unique<TTisch>(static_cast<int>(tischnummer), static_cast<int>(tischID));
        // The owner took that id from its table counter: the counter here follows it.
        ErhoeheZaehler(IDCounter_Tische(), static_cast<int>(tischID) + 1);
        tisch->SetTischnummer(static_cast<int>(tischnummer));
        tisch->SetPosition(static_cast<int>(position));
        tisch->SetTischTyp(aZeile.Felder().at(3));
        tisch->SetTischTypID(static_cast<int>(tischTypID));
        tisch->SetAktiv(*aktiv);
        // The table belongs to the data hub from here on. The preference is set on what AddTisch
        // returns, and skipped when that is null.
        TTisch* neu = aDaten.AddTisch(std::move(tisch));
        if (neu)
            neu->SetBevorzugterTisch(*bevorzugt);
        if (IHauptfensterPort* fenster = Fenster(aDaten))
            fenster->UebersichtAnpassen();
        return {};
    }
    const auto werte = Ganzzahlen<3>(aZeile, {0, 1, 2});
    const std::optional<bool> zugeordnet = aZeile.FeldBool(3);
    if (!werte || !zugeordnet)
        return Unlesbar(aZeile);
    const auto [tischID, disziplinID, rundenart] = *werte;
    // Both values become array indexes below. They are tested before the cast, since a negative
    // number would turn into a huge index.
    if (disziplinID < 0 || disziplinID >= TTisch::AnzahlDisziplinen || rundenart < 0 || rundenart >= TTisch::AnzahlRundenarten)
        return Unlesbar(aZeile);
    TTisch* tisch = aDaten.GetTischByID(static_cast<int>(tischID));
    if (!tisch)
        return tl::make_unexpected(QStringLiteral("Tisch %1 nicht gefunden").arg(tischID));
    // Works on a copy and writes it back whole, so the other assignments stay. A line with
    // discipline 2, round kind 1 and true changes just the cell [2][1].
    TTisch::TZuordnungen zuordnungen = tisch->Disziplinen();
    zuordnungen[static_cast<std::size_t>(disziplinID)][static_cast<std::size_t>(rundenart)] = *zugeordnet;
    tisch->SetDisziplinen(zuordnungen);
    // The assignments decide which table rows the overview shows and where: laid out again as
    // the owner does after its change, so that the rows stand where the owner's stand.
    if (IHauptfensterPort* fenster = Fenster(aDaten))
        fenster->UebersichtAnpassen();
    return {};
}

} // namespace remoteaufbau
