// The journal replay of a match: each entry changes the match, its teams, table, round and the
// tournament's lists as the live match flow changed them, with the times of the entry, but
// creates no action, posts nothing and starts no further match. Knock-out results go through
// the bracket's own booking and taking back, so a restored bracket has the placings live play
// gave it.

#include <QDateTime>

#include <algorithm>

#include "engines/spielwiederholung_intern.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tturniercontroller_intern.h"
#include "engines/tvorrunde.h"
#include "model/ports/idisziplinframeport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"

using namespace spielwiederholung_intern;

namespace {

const QString ModulSpielwiederholung = QStringLiteral("TSpiel");

// Asked once before a group of list counts, so that the message texts are not built at all when
// debug logging is off.
bool DebugAn()
{
    const TNxLogger* logger = getDefaultLogger();
    return logger && logger->isDebug();
}

void DebugSpielwiederholung(const QString& aText)
{
    if (TNxLogger* logger = getDefaultLogger(); logger && logger->isDebug())
        logger->debug(ModulSpielwiederholung, aText, NXLCAT_NONE);
}

void Warnung(const QString& aText)
{
    if (TNxLogger* logger = getDefaultLogger())
        logger->warn(ModulSpielwiederholung, aText, NXLCAT_NONE);
}

// "<aText>VOR: <n>" or "NACH: <n>" for the list sizes around a move.
void DebugAnzahl(const QString& aText, bool aVorher, std::size_t aAnzahl)
{
    DebugSpielwiederholung(aText + (aVorher ? QStringLiteral("VOR: ") : QStringLiteral("NACH: ")) + QString::number(aAnzahl));
}

// Keeps a list free of duplicates when an entry is replayed for a match that is already in it. The
// search is linear and compares pointers, so it tells matches apart by identity, not by number.
void AnhaengenEinmal(std::vector<TSpiel*>& aListe, TSpiel* aSpiel)
{
    if (std::find(aListe.begin(), aListe.end(), aSpiel) == aListe.end())
        aListe.push_back(aSpiel);
}

// A time field of the line; the zero point stands for a time that was not set.
std::optional<QDateTime> Zeitfeld(const TStatuszeile& aZeile, qsizetype aIndex)
{
    const std::optional<QDateTime> zeit = aZeile.FeldZeit(aIndex);
    if (!zeit)
        return std::nullopt;
    // Callers have to tell three results apart: no value is an unreadable field and fails the
    // entry, an invalid QDateTime is a readable field without a time, anything else is the time
    // itself.
    if (DateTimeZuDelphi(*zeit) == 0)
        return QDateTime();
    return zeit;
}

// The final placings after a knock-out result. A restore rebuilds them once for every
// discipline when its replay is through: each is recomputed from scratch from the brackets,
// and no step of the replay reads them.
void EndPlatzierungenErneuern(TDisziplin* aDisziplin)
{
    const TDaten* daten = Daten();
    // Outside a restore, and also when there is no data object, the placings are rebuilt at once.
    // A missing discipline is passed over, so callers may hand in the result of DisziplinVon
    // unchecked.
    if (aDisziplin && !(daten && daten->FlagWiederherstellungsmodus()))
        aDisziplin->ErstelleEndPlatzierungen();
}

tl::unexpected<QString> Unlesbar(const TTurnierFortschritt& aStatus)
{
    return tl::make_unexpected(QStringLiteral("Statuszeile ist nicht lesbar: ") + aStatus.Statusstring());
}

// The match types whose corrected result can be written straight to the teams; a knock-out match
// needs its bracket for that.
bool IstVorrundentyp(const TSpiel& aSpiel)
{
    return aSpiel.IsVorrundenspiel() || aSpiel.IsGruppenspiel() || aSpiel.IsMonsterDYPSpiel();
}

} // namespace

// ---- Shared steps ------------------------------------------------------------------------------

namespace spielwiederholung_intern {

TTurnier* AktuellesTurnier()
{
    const TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// Null when there is no tournament or it does not know the discipline. The functions below rely on
// this and test the result instead of the tournament.
TDisziplin* DisziplinVon(const TSpiel& aSpiel)
{
    const TTurnier* turnier = AktuellesTurnier();
    return turnier ? turnier->Disziplin(aSpiel.DisziplinID()) : nullptr;
}

// Finds the round by looking for the match itself, not by its round number. The current and the
// next round are tried first because they are the likeliest holders, then the rest. The discipline
// keeps ownership of the round returned; null means that no round has the match.
TVorrunde* HaltendeRunde(const TSpiel& aSpiel, const TDisziplin& aDisziplin)
{
    for (TVorrunde* runde : {aDisziplin.AktRunde(), aDisziplin.NaechsteRunde()}) {
        if (runde && runde->HatSpiel(&aSpiel))
            return runde;
    }
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden()) {
        if (runde && runde->HatSpiel(&aSpiel))
            return runde.get();
    }
    return nullptr;
}

// The bracket is found by the match's own bracket id, so no search is needed; null when the
// discipline or the bracket is missing.
TKORunde* KORundeVon(const TSpiel& aSpiel)
{
    const TDisziplin* disziplin = DisziplinVon(aSpiel);
    return disziplin ? disziplin->KORunde(aSpiel.KORundenID()) : nullptr;
}

std::optional<TSaetze> LeseSaetze(const TSpiel& aSpiel, const QString& aErgebnis)
{
    // A bye's "1:0" is derived from the bye team, not played: the match keeps no sets.
    if (aErgebnis == QLatin1String("-1") || aSpiel.IsFreilosSpiel())
        return TSaetze{};
    // No value from here means that the text could not be read, which callers report as an error.
    // The empty TSaetze above is a valid result without sets, so the two must not be mixed up.
    return TSpiel::SaetzeAusText(aErgebnis);
}

// Writes the match's result to its teams under its round number, derived from the winner alone.
// SetGewinner or FGewinner therefore has to be up to date before the call. A side without a team
// is skipped.
void ErgebnisseAusGewinnerSetzen(TSpiel& aSpiel)
{
    int ergebnis1 = TTeam::NichtGespielt;
    int ergebnis2 = TTeam::NichtGespielt;
    TSpiel::ErgebnisseAusGewinner(aSpiel.Gewinner(), ergebnis1, ergebnis2);
    const int runde = aSpiel.Rundennummer();
    if (aSpiel.Team1())
        aSpiel.Team1()->SetErgebnis(runde, ergebnis1);
    if (aSpiel.Team2())
        aSpiel.Team2()->SetErgebnis(runde, ergebnis2);
    const TDisziplin* disziplin = DisziplinVon(aSpiel);
    // In a MonsterDYP discipline the pair exists beside a team of its own for the single player,
    // so the result has to be written there too.
    if (!disziplin || !disziplin->MonsterDYP())
        return;
    for (const TTeam* paar : {aSpiel.Team1(), aSpiel.Team2()}) {
        if (!paar)
            continue;
        // Both players of a pair get the pair's result: those of Team1 get ergebnis1, those of
        // Team2 ergebnis2. A player for whom SpielerTeam finds no team is left out.
        const int ergebnis = paar == aSpiel.Team1() ? ergebnis1 : ergebnis2;
        for (const TSpieler* spieler : {paar->Spieler1(), paar->Spieler2()}) {
            if (TTeam* eigenes = turniercontroller_intern::SpielerTeam(spieler))
                eigenes->SetErgebnis(runde, ergebnis);
        }
    }
}

// Books a finished non-knock-out match in its round: out of the waiting and running lists, into
// the finished one, and on to the next round where that applies. The match needs its winner and
// its finish beforehand. If no round holds it, only a debug line is written and the caller goes
// on.
void VorrundeBuchen(TSpiel& aSpiel)
{
    TDisziplin* disziplin = DisziplinVon(aSpiel);
    TVorrunde* runde = disziplin ? HaltendeRunde(aSpiel, *disziplin) : nullptr;
    if (!runde) {
        DebugSpielwiederholung(QStringLiteral("RestoreSpielBeenden -> Runde %1 nicht gefunden").arg(aSpiel.Rundennummer()));
        return;
    }
    const bool debug = DebugAn();
    if (debug) {
        DebugAnzahl(QStringLiteral("RestoreSpielBeenden -> Disziplin.SpieleAktuell "), true, runde->SpieleAktuell().size());
        DebugAnzahl(QStringLiteral("RestoreSpielBeenden -> Disziplin.SpieleBeendet "), true, runde->SpieleBeendet().size());
    }
    // Both lists are cleared because a match may be finished without its start having been
    // replayed; it would then still be among the waiting ones.
    turniercontroller_intern::Entferne(runde->SpieleOffen(), &aSpiel);
    turniercontroller_intern::Entferne(runde->SpieleAktuell(), &aSpiel);
    AnhaengenEinmal(runde->SpieleBeendet(), &aSpiel);
    if (debug) {
        DebugAnzahl(QStringLiteral("RestoreSpielBeenden -> Disziplin.SpieleAktuell "), false, runde->SpieleAktuell().size());
        DebugAnzahl(QStringLiteral("RestoreSpielBeenden -> Disziplin.SpieleBeendet "), false, runde->SpieleBeendet().size());
    }
    turniercontroller_intern::RundeAnsichtAktualisieren(*runde);
    // Only a Swiss match of the current round feeds the next round, one finished match at a time.
    if (!aSpiel.IsVorrundenspiel() || aSpiel.Vorgezogen() || runde != disziplin->AktRunde())
        return;
    if (TVorrunde* naechste = disziplin->NaechsteRunde(); naechste && naechste != runde) {
        // Counted after the match has left both lists, so the last match of a round sees them
        // empty and passes true. With one other match still running it passes false. Counting
        // before the move would never report the round as complete for a match that was still
        // listed.
        const bool vollstaendig = runde->SpieleAktuell().empty() && runde->SpieleOffen().empty();
        naechste->SetTeams(aSpiel.Team1(), aSpiel.Team2(), vollstaendig);
    }
}

void FreilosBeenden(TSpiel& aSpiel, int aGewinner, TSaetze aSaetze, const std::optional<QDateTime>& aZeitpunkt,
                    TTisch* aTisch, bool aAnzeigen)
{
    TTurnier* turnier = AktuellesTurnier();
    const bool debug = DebugAn();
    if (debug && turnier)
        DebugAnzahl(QStringLiteral("ST_FREILOSSPIELBEENDEN -> Turnier.SpieleOffen "), true, turnier->SpieleOffen().size());
    // A bye runs through start, call and finish in one go. Winner and sets are put in before the
    // finish, so the finishing step already finds them.
    aSpiel.SpielStarten(aTisch);
    aSpiel.SpielAufrufen(true);
    aSpiel.SetGewinner(aGewinner);
    aSpiel.SetSaetze(std::move(aSaetze));
    if (aSpiel.IsKOSpiel()) {
        aSpiel.KOSpielBeenden();
    } else {
        aSpiel.SpielBeenden();
    }
    // The times go in after the steps above, so that the journal's time replaces whatever those
    // steps left in the fields. All three are equal, as a bye has no duration. Without aZeitpunkt
    // the fields stay as the steps left them.
    if (aZeitpunkt) {
        aSpiel.SetStartzeit(*aZeitpunkt);
        aSpiel.SetAufrufzeit(*aZeitpunkt);
        aSpiel.SetStopzeit(*aZeitpunkt);
    }
    if (aSpiel.IsKOSpiel()) {
        if (TKORunde* runde = KORundeVon(aSpiel))
            runde->ErgebnisEintragen(&aSpiel, aAnzeigen);
        // Comes after the bracket's booking, since the placings are computed from the brackets. A
        // MonsterDYP bye takes neither this branch nor the next and is not booked in a round here.
        EndPlatzierungenErneuern(DisziplinVon(aSpiel));
    } else if (!aSpiel.IsMonsterDYPSpiel()) {
        VorrundeBuchen(aSpiel);
    }
    if (turnier) {
        // Only the waiting list is touched: the start above changes the match directly and does
        // not put it on the tournament's list of running matches.
        turniercontroller_intern::Entferne(turnier->SpieleOffen(), &aSpiel);
        if (debug)
            DebugAnzahl(QStringLiteral("ST_FREILOSSPIELBEENDEN -> Turnier.SpieleOffen "), false,
                        turnier->SpieleOffen().size());
    }
}

tl::expected<void, QString> KOErgebnisAendern(TSpiel& aSpiel, int aGewinner, TSaetze aSaetze, bool aAnzeigen)
{
    // Replaces the winner of a finished knock-out match by taking the old result back and booking
    // the new one. The checks come before the first change, so a missing bracket, a winner other
    // than 1 or 2 or an unfinished match gives an error and leaves everything as it was.
    TKORunde* runde = KORundeVon(aSpiel);
    if (!runde)
        return tl::make_unexpected(QStringLiteral("KO-Runde des Spiels %1 fehlt").arg(aSpiel.SpielID()));
    if (aGewinner != 1 && aGewinner != 2)
        return tl::make_unexpected(
            QStringLiteral("KO-Spiel %1 braucht einen Sieger (Gewinner %2)").arg(aSpiel.SpielID()).arg(aGewinner));
    if (!aSpiel.Beendet())
        return tl::make_unexpected(QStringLiteral("KO-Spiel %1 ist nicht beendet").arg(aSpiel.SpielID()));

    // The bracket's taking back resets what the match and its teams had; the match keeps
    // its own times and call.
    const QDateTime startzeit = aSpiel.Startzeit();
    const QDateTime aufrufzeit = aSpiel.Aufrufzeit();
    const QDateTime stopzeit = aSpiel.Stopzeit();
    const bool aufgerufen = aSpiel.Aufgerufen();
    // Has to succeed before the new winner is set: the bracket takes back what the old winner
    // brought about, and needs the old result for that. If a following match is already finished,
    // the change is refused.
    if (!runde->ErgebnisZuruecknehmen(&aSpiel))
        return tl::make_unexpected(
            QStringLiteral("Ergebnis des KO-Spiels %1 nicht änderbar: ein Folgespiel ist beendet").arg(aSpiel.SpielID()));

    // The match is finished again a few lines down, so it must not be left among the tournament's
    // waiting matches after the taking back.
    if (TTurnier* turnier = AktuellesTurnier())
        turniercontroller_intern::Entferne(turnier->SpieleOffen(), &aSpiel);
    // The taking back has reset the match, so it is marked as started again before it is finished
    // once more; otherwise it would be finished without having been started.
    aSpiel.SetGestartet(true);
    aSpiel.SetGewinner(aGewinner);
    aSpiel.SetSaetze(std::move(aSaetze));
    aSpiel.KOSpielBeenden();
    // Put back after KOSpielBeenden, so that the finishing step cannot leave its own values in
    // place of the saved ones, and before ErgebnisEintragen, so that the booking sees the match
    // complete.
    aSpiel.SetStartzeit(startzeit);
    aSpiel.SetAufrufzeit(aufrufzeit);
    aSpiel.SetStopzeit(stopzeit);
    aSpiel.SetAufgerufen(aufgerufen);
    runde->ErgebnisEintragen(&aSpiel, aAnzeigen);
    // The replay passes false and so skips this rebuild.
    if (aAnzeigen)
        runde->ErstelleKORunde();
    EndPlatzierungenErneuern(DisziplinVon(aSpiel));
    return {};
}

} // namespace spielwiederholung_intern

// ---- Start and finish --------------------------------------------------------------------------

tl::expected<void, QString> TSpiel::RestoreSpielStarten(int aTischID, const QDateTime& aZeitpunkt)
{
    // A repeated start entry counts as success and changes nothing, so the first start time stays.
    if (FGestartet) {
        DebugSpielwiederholung(QStringLiteral("Spiel %1 wurde bereits gestartet").arg(FBezeichnung));
        return {};
    }
    TDaten* daten = Daten();
    TTisch* tisch = nullptr;
    // A negative id, such as the -1 that GetStatusStr writes, means a start without a table. An id
    // of 0 or more has to exist; the lookup comes before SpielStarten, so a failure leaves the
    // match waiting and unchanged.
    if (aTischID >= 0) {
        tisch = daten ? daten->GetTischByID(aTischID) : nullptr;
        // The match cannot run on a table the tournament does not have; left waiting, the
        // scheduler gives it a real one after the restore.
        if (!tisch)
            return tl::make_unexpected(
                QStringLiteral("Tisch %1 des Spiels %2 existiert nicht").arg(aTischID).arg(FSpielID));
    }

    SpielStarten(tisch);
    // Set after SpielStarten, so that the time of the entry is the one that remains.
    FStartzeit = aZeitpunkt;
    TDisziplin* disziplin = DisziplinVon(*this);
    if (IsKOSpiel()) {
        // A knock-out match moves between the lists of its bracket, any other between those of its
        // round. When neither is found, the tournament's lists below are still updated.
        if (TKORunde* runde = KORundeVon(*this)) {
            runde->UpdateKO(this);
            turniercontroller_intern::Entferne(runde->SpieleOffen(), this);
            AnhaengenEinmal(runde->SpieleAktuell(), this);
        }
    } else if (TVorrunde* runde = disziplin ? HaltendeRunde(*this, *disziplin) : nullptr) {
        turniercontroller_intern::Entferne(runde->SpieleOffen(), this);
        AnhaengenEinmal(runde->SpieleAktuell(), this);
        // The round counts as started with its first replayed match; later matches set the same
        // value again.
        runde->SetGestartet(true);
    }

    if (TTurnier* turnier = AktuellesTurnier()) {
        const bool debug = DebugAn();
        if (debug) {
            DebugAnzahl(QStringLiteral("RestoreSpielStarten -> Turnier.SpieleOffen "), true, turnier->SpieleOffen().size());
            DebugAnzahl(QStringLiteral("RestoreSpielStarten -> Turnier.SpieleAktuell "), true,
                        turnier->SpieleAktuell().size());
        }
        // A running match waits on the data owner's list of matches not yet called.
        if (turniercontroller_intern::Datenbesitzer())
            turnier->AddNichtAufgerufenesSpiel(this);
        // Entered in the running list before it leaves the waiting one; AnhaengenEinmal keeps a
        // match that is already there from appearing twice.
        AnhaengenEinmal(turnier->SpieleAktuell(), this);
        turniercontroller_intern::Entferne(turnier->SpieleOffen(), this);
        if (debug) {
            DebugAnzahl(QStringLiteral("RestoreSpielStarten -> Turnier.SpieleOffen "), false, turnier->SpieleOffen().size());
            DebugAnzahl(QStringLiteral("RestoreSpielStarten -> Turnier.SpieleAktuell "), false,
                        turnier->SpieleAktuell().size());
        }
    }
    return {};
}

tl::expected<void, QString> TSpiel::RestoreSpielBeenden(int aGewinner, const QString& aErgebnis,
                                                        const QDateTime& aZeitpunkt)
{
    // A repeated finish entry counts as success and keeps the first result. A corrected result
    // comes with its own entry type, STATUS_ERGEBNIS_GEAENDERT.
    if (FBeendet) {
        DebugSpielwiederholung(QStringLiteral("Spiel %1 wurde bereits beendet").arg(FBezeichnung));
        return {};
    }
    // A knock-out match has to send one side on, so any winner but 1 or 2 is refused here. Other
    // match types take the winner as the entry gives it.
    if (IsKOSpiel() && aGewinner != 1 && aGewinner != 2)
        return tl::make_unexpected(QStringLiteral("KO-Spiel %1 ohne Sieger (Gewinner %2)").arg(FSpielID).arg(aGewinner));
    // Read before the first change to the match: an unreadable result returns an error with
    // winner, sets and lists untouched.
    std::optional<TSaetze> saetze = LeseSaetze(*this, aErgebnis);
    if (!saetze)
        return tl::make_unexpected(QStringLiteral("Ergebnis \"%1\" des Spiels %2 ist nicht lesbar").arg(aErgebnis).arg(FSpielID));

    FGewinner = aGewinner;
    FSaetze = std::move(*saetze);
    TDisziplin* disziplin = DisziplinVon(*this);
    if (IsKOSpiel()) {
        TKORunde* runde = KORundeVon(*this);
        // Done before the finish, while FTisch still names the table that is to leave the
        // bracket's plan.
        if (runde && FTisch)
            runde->EntferneTischAusTurnierplan(this);
        KOSpielBeenden();
        // Set ahead of ErgebnisEintragen, so that the booking already finds the time of the entry
        // in the match.
        FStopzeit = aZeitpunkt;
        // The bracket's own booking: placings, advancement and the round's end as in live play.
        if (runde)
            runde->ErgebnisEintragen(this, false);
        EndPlatzierungenErneuern(disziplin);
    } else {
        SpielBeenden();
        FStopzeit = aZeitpunkt;
        // The booking for the single players comes on top of the booking in the round, which
        // follows for each match that is not a knock-out match.
        if (IsMonsterDYPSpiel())
            turniercontroller_intern::MonsterDYPSpielerBuchen(*this);
        VorrundeBuchen(*this);
    }

    if (TTurnier* turnier = AktuellesTurnier()) {
        const bool debug = DebugAn();
        if (debug)
            DebugAnzahl(QStringLiteral("RestoreSpielBeenden -> Turnier.SpieleAktuell "), true,
                        turnier->SpieleAktuell().size());
        turniercontroller_intern::Entferne(turnier->SpieleAktuell(), this);
        // A match finished without its start on record must not stay waiting either.
        turniercontroller_intern::Entferne(turnier->SpieleOffen(), this);
        if (debug)
            DebugAnzahl(QStringLiteral("RestoreSpielBeenden -> Turnier.SpieleAktuell "), false,
                        turnier->SpieleAktuell().size());
    }
    return {};
}

// ---- The journal entry -------------------------------------------------------------------------

tl::expected<void, QString> TSpiel::SetFromStatusStr(const TTurnierFortschritt& aStatus)
{
    // Turns one journal entry into a change of this match. The cases that need fields read them
    // first and return an error when one is missing or unreadable, so a damaged line changes
    // nothing. An entry that no longer fits the state of the match is mostly passed over as a
    // success, while a call or its reset needs a started match and fails without one.
    const tl::expected<TStatuszeile, QString> gelesen = aStatus.Statuszeile();
    if (!gelesen)
        return tl::make_unexpected(gelesen.error());
    const TStatuszeile& zeile = *gelesen;
    // The range test turns a field that the line does not have into "no value", since at() must
    // not be called with such an index.
    const auto text = [&zeile](qsizetype aIndex) -> std::optional<QString> {
        if (aIndex < 0 || aIndex >= zeile.Felder().size())
            return std::nullopt;
        return zeile.Felder().at(aIndex);
    };
    const TDaten* daten = Daten();
    // The setting governs the recall and the end of a recall; with it off, or without a data
    // object, both entries are passed over as a success before their fields are read.
    const bool wiederaufrufe = daten && daten->Einstellungen().Wiederaufrufe();
    TTurnier* turnier = AktuellesTurnier();

    switch (aStatus.Statustyp()) {
    case STATUS_SPIEL_GESTARTET: {
        const std::optional<qint64> tischID = zeile.FeldInt(1);
        const std::optional<QDateTime> zeit = Zeitfeld(zeile, 2);
        if (!tischID || !zeit)
            return Unlesbar(aStatus);
        return RestoreSpielStarten(static_cast<int>(*tischID), *zeit);
    }
    case STATUS_SPIEL_BEENDET: {
        const std::optional<qint64> gewinner = zeile.FeldInt(1);
        const std::optional<QString> ergebnis = text(2);
        const std::optional<QDateTime> zeit = Zeitfeld(zeile, 3);
        if (!gewinner || !ergebnis || !zeit)
            return Unlesbar(aStatus);
        return RestoreSpielBeenden(static_cast<int>(*gewinner), *ergebnis, *zeit);
    }
    case STATUS_SPIEL_AUFGERUFEN: {
        const std::optional<QDateTime> zeit = Zeitfeld(zeile, 1);
        if (!zeit)
            return Unlesbar(aStatus);
        if (!FGestartet)
            return tl::make_unexpected(QStringLiteral("Spiel %1 ist nicht gestartet").arg(FSpielID));
        FAufgerufen = true;
        FAufrufzeit = *zeit;
        // The counterpart to RestoreSpielStarten, which put the running match on this list; from
        // here on it no longer waits to be called.
        if (turnier)
            turnier->RemoveNichtAufgerufenesSpiel(this);
        return {};
    }
    case STATUS_AUFRUF_ZURUECKGESETZT:
        if (!FGestartet)
            return tl::make_unexpected(QStringLiteral("Spiel %1 ist nicht gestartet").arg(FSpielID));
        FAufgerufen = false;
        FAufrufzeit = QDateTime();
        // The match keeps running but waits for its call again, so it goes back on the list that
        // the call took it from.
        if (turnier)
            turnier->AddNichtAufgerufenesSpiel(this);
        return {};
    case STATUS_SPIEL_GESPERRT:
        FGesperrt = true;
        return {};
    case STATUS_SPERRE_AUFGEHOBEN:
        FGesperrt = false;
        return {};
    case STATUS_SPIEL_ZURUECKGESTELLT: {
        // A match that is waiting or already finished has nothing to put back; the entry is passed
        // over.
        if (!FGestartet || FBeendet)
            return {};
        TTurnierController* controller = GTurnierController();
        if (!controller)
            return tl::make_unexpected(QStringLiteral("Kein Spielablauf für Spiel %1").arg(FSpielID));
        // Without its table the match is still put back: left running it would hold its teams
        // and never get a table again.
        if (!FTisch)
            Warnung(QStringLiteral("ST_SPIELZURUECKSTELLEN -> Tisch %1 des Spiels %2 existiert nicht; "
                                   "das Spiel wird ohne Tisch zurückgestellt")
                        .arg(FTischNummer)
                        .arg(FSpielID));
        TKORunde* korunde = IsKOSpiel() ? KORundeVon(*this) : nullptr;
        // Logs the list sizes once before and once after the put-back, so a debug log shows the
        // match moving from one list to the other. korunde is null for a match outside the
        // knock-out, whose round lists are not counted.
        const auto zaehle = [&](bool aVorher) {
            if (!DebugAn())
                return;
            if (korunde) {
                DebugAnzahl(QStringLiteral("ST_SPIELZURUECKSTELLEN -> korunde.SpieleAktuell "), aVorher,
                            korunde->SpieleAktuell().size());
                DebugAnzahl(QStringLiteral("ST_SPIELZURUECKSTELLEN -> korunde.SpieleOffen "), aVorher,
                            korunde->SpieleOffen().size());
            }
            if (turnier) {
                DebugAnzahl(QStringLiteral("ST_SPIELZURUECKSTELLEN -> Turnier.SpieleAktuell "), aVorher,
                            turnier->SpieleAktuell().size());
                DebugAnzahl(QStringLiteral("ST_SPIELZURUECKSTELLEN -> Turnier.SpieleOffen "), aVorher,
                            turnier->SpieleOffen().size());
            }
        };
        zaehle(true);
        // The match flow's own put-back without new starts: the same place in the waiting lists
        // as live play.
        controller->SpielZurueckstellen(this, false);
        zaehle(false);
        return {};
    }
    case STATUS_ERGEBNIS_GEAENDERT: {
        const std::optional<qint64> gewinner = zeile.FeldInt(1);
        const std::optional<QString> ergebnis = text(2);
        if (!gewinner || !ergebnis)
            return Unlesbar(aStatus);
        std::optional<TSaetze> saetze = LeseSaetze(*this, *ergebnis);
        if (!saetze)
            return tl::make_unexpected(QStringLiteral("Ergebnis \"%1\" des Spiels %2 ist nicht lesbar").arg(*ergebnis).arg(FSpielID));
        const int g = static_cast<int>(*gewinner);
        if (IsKOSpiel()) {
            // With the same winner the bracket stays right and only the sets change: winner 1
            // corrected to another result that 1 also wins needs no taking back, and so works even
            // after the following match is finished. Another winner goes through
            // KOErgebnisAendern, which can refuse.
            if (g == FGewinner) {
                FSaetze = std::move(*saetze);
                return {};
            }
            return KOErgebnisAendern(*this, g, std::move(*saetze), false);
        }
        if (!IstVorrundentyp(*this))
            return {};
        // Winner first: ErgebnisseAusGewinnerSetzen reads it from the match to work out the
        // results of the teams.
        FGewinner = g;
        FSaetze = std::move(*saetze);
        ErgebnisseAusGewinnerSetzen(*this);
        // The table is refreshed last, when the teams hold their new results; a discipline without
        // a frame has nothing to refresh.
        if (const TDisziplin* disziplin = DisziplinVon(*this); disziplin && disziplin->Frame())
            disziplin->Frame()->UpdateTabelle();
        return {};
    }
    case STATUS_SPIEL_NEU_GESTARTET: {
        // Only a finished match can be played again; a repeated entry finds it running or waiting
        // and does nothing.
        if (!FBeendet)
            return {};
        if (IsKOSpiel()) {
            TKORunde* runde = KORundeVon(*this);
            // For a knock-out match the restart consists of the taking back alone: no new result
            // is booked as in KOErgebnisAendern, and no table is given out here. A missing bracket
            // ends in the same error as a refusal.
            if (!runde || !runde->ErgebnisZuruecknehmen(this))
                return tl::make_unexpected(
                    QStringLiteral("KO-Spiel %1 kann nicht neu gestartet werden: ein Folgespiel ist beendet").arg(FSpielID));
            EndPlatzierungenErneuern(DisziplinVon(*this));
            return {};
        }
        // A preliminary match plays again on its old table when that table's match is not
        // called yet; that match is put back first. Otherwise the restart did not happen.
        TTisch* tisch = daten ? daten->GetTischByNummer(FTischNummer) : nullptr;
        // The order of the tests matters, as each pointer is used by the next one. A free table
        // also ends here: the restart is replayed only where it displaces a match that is not yet
        // called.
        if (!tisch || !tisch->Spiel() || tisch->Spiel()->Aufgerufen()) {
            DebugSpielwiederholung(QStringLiteral("Spiel %1 wird nicht neu gestartet: Tisch %2 frei oder sein Spiel aufgerufen")
                      .arg(FSpielID)
                      .arg(FTischNummer));
            return {};
        }
        TTurnierController* controller = GTurnierController();
        if (!controller)
            return tl::make_unexpected(QStringLiteral("Kein Spielablauf für Spiel %1").arg(FSpielID));
        // The other match gives up the table first; only then can SpielNeuStarten take it, or two
        // matches would claim the same one. Passing false keeps the controller from starting
        // further matches.
        controller->SpielZurueckstellen(tisch->Spiel(), false);
        SpielNeuStarten(tisch);
        const TDisziplin* disziplin = DisziplinVon(*this);
        if (TVorrunde* runde = disziplin ? HaltendeRunde(*this, *disziplin) : nullptr) {
            // Undoes the list move of VorrundeBuchen: the match leaves the finished list of its
            // round and runs again. Without this it would count as finished while it is being
            // played.
            turniercontroller_intern::Entferne(runde->SpieleBeendet(), this);
            AnhaengenEinmal(runde->SpieleAktuell(), this);
            turniercontroller_intern::RundeAnsichtAktualisieren(*runde);
        }
        if (turnier)
            AnhaengenEinmal(turnier->SpieleAktuell(), this);
        return {};
    }
    case STATUS_FREILOSSPIEL_BEENDET: {
        const std::optional<qint64> gewinner = zeile.FeldInt(1);
        const std::optional<QString> ergebnis = text(2);
        const std::optional<QDateTime> zeit = Zeitfeld(zeile, 3);
        if (!gewinner || !ergebnis || !zeit)
            return Unlesbar(aStatus);
        // Tested after the fields are read, so an unreadable line is reported even for a bye that
        // is already finished; a readable one is passed over and not booked twice.
        if (FBeendet)
            return {};
        std::optional<TSaetze> saetze = LeseSaetze(*this, *ergebnis);
        if (!saetze)
            return tl::make_unexpected(QStringLiteral("Ergebnis \"%1\" des Spiels %2 ist nicht lesbar").arg(*ergebnis).arg(FSpielID));
        // The journal line names no table: the bye used none that outlasts it.
        FreilosBeenden(*this, static_cast<int>(*gewinner), std::move(*saetze), *zeit, nullptr, true);
        return {};
    }
    case STATUS_WIEDERAUFRUF: {
        if (!wiederaufrufe)
            return {};
        const std::optional<qint64> teamnr = zeile.FeldInt(1);
        const std::optional<qint64> anzahl = zeile.FeldInt(2);
        if (!teamnr || !anzahl)
            return Unlesbar(aStatus);
        // A client's line may come without a time.
        const std::optional<QDateTime> zeit = zeile.Felder().size() > 3 ? Zeitfeld(zeile, 3) : QDateTime();
        if (!zeit)
            return Unlesbar(aStatus);
        // The recall is made first and its time set afterwards under the same number: an entry
        // with count 2 sets the time of recall 2, and LetzterWiederaufrufZeitpunkt then finds it
        // when it searches from the end.
        SpielWiederaufrufen(static_cast<int>(*anzahl), static_cast<int>(*teamnr));
        // A missing field and the zero point both arrive here as an invalid time; the recall then
        // counts, but no time is set from the entry.
        if (zeit->isValid())
            SetWiederaufrufZeitpunkt(static_cast<int>(*anzahl), *zeit);
        return {};
    }
    case STATUS_WIEDERAUFRUF_BEENDET: {
        if (!wiederaufrufe)
            return {};
        const std::optional<QDateTime> zeit = Zeitfeld(zeile, 1);
        if (!zeit)
            return Unlesbar(aStatus);
        FWiederaufrufBeendet = true;
        FWiederaufrufBeendetZeitpunkt = *zeit;
        return {};
    }
    case STATUS_WIEDERAUFRUF_ZURUECKGESETZT:
        // Needs no field from the line and, unlike the other two recall entries, does not depend
        // on the setting.
        SpielWiederaufrufZuruecksetzen();
        return {};
    // An entry type without a case here, such as the creation of a match, is a success without
    // effect, so it does not stop a replay.
    default:
        return {};
    }
}
