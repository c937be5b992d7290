/*
 * Estimates how the preliminary rounds of a discipline will run on and when they end. Average
 * match duration and table pause are taken from the past, then real matches and placeholders for
 * unplayed ones go into one list of entries. Finished entries are booked into their round's totals
 * straight away, while running and waiting ones pass through two queues that replay the tables
 * becoming free. The totals finally become one statistic per round, and the latest stop becomes
 * the end. The TDisziplin method at the bottom wraps this with the settings check, logging and
 * storing of the result.
 */
#include "engines/vorrundenstatistik.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <limits>

#include "engines/tdisziplin.h"
#include "engines/trundenstatistik.h"
#include "engines/tspielstatistik.h"
#include "engines/tvorrunde.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/vergleicher.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"
#include "utility/zahlentext.h"

namespace {

const QString kModulVorrundenstatistik = QStringLiteral("TDisziplin");
// A round's start begins at this day number, later than any real start.
constexpr double kStartUnbekannt = 80000.0;

// Times are worked in milliseconds since the epoch: the estimate compares and adds thousands
// of them, and local-time arithmetic on QDateTime would cost a time-zone look-up each time.
using TMs = qint64;
// Marks a missing time. As the smallest possible value it would win every std::min and overflow a
// subtraction, so it has to be filtered out before either.
constexpr TMs kKeineZeit = std::numeric_limits<TMs>::min();

TMs Ms(const QDateTime& aZeit)
{
    return aZeit.isValid() ? aZeit.toMSecsSinceEpoch() : kKeineZeit;
}

// Whole seconds of the absolute difference, truncated.
int SekundenZwischen(TMs aVon, TMs aBis)
{
    return static_cast<int>(std::llabs(aBis - aVon) / 1000);
}

// Average of a sum over a count; an empty count gives 0 instead of a division by zero.
int Gerundet(qint64 aSumme, qint64 aAnzahl)
{
    return aAnzahl > 0 ? static_cast<int>(RundeBankers(static_cast<double>(aSumme) / static_cast<double>(aAnzahl)))
                       : 0;
}

// One match as the simulation sees it, real or placeholder. The field order matters, because
// entries are built by position in brace lists. Runde is a zero-based index into the round totals,
// so round 1 is 0.
struct TEintrag {
    int Status = TSpielStatistik::StatusWartet;
    TMs Start = kKeineZeit;
    TMs Stop = kKeineZeit;
    int Tisch = -1;
    int Dauer = 0;
    int Runde = 0;
};

// Running totals of one round while entries are booked. Statistik does not own its object; the
// result's Runden vector does.
struct TRundenWerte {
    TMs Start = 0;
    TMs Stop = 0;
    int AnzahlSpiele = 0;
    qint64 Dauersumme = 0;
    TRundenStatistik* Statistik = nullptr;
};

TEintrag AusStatistik(const TSpielStatistik& aStatistik)
{
    return {aStatistik.Status(), Ms(aStatistik.Startzeit()), Ms(aStatistik.Stopzeit()), aStatistik.Tischnummer(),
            aStatistik.Spieldauer(), aStatistik.RundenID()};
}

// Average over the finished matches of the existing rounds, without byes. Two matches of 600 and
// 700 seconds give 650; with none finished the result is 0, and simulated matches then take no
// time.
int Spieldauer(const TDisziplin& aDisziplin)
{
    qint64 summe = 0;
    qint64 anzahl = 0;
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden()) {
        for (const TSpiel* spiel : runde->SpieleBeendet()) {
            if (spiel->IsFreilosSpiel())
                continue;
            summe += spiel->GetSpieldauer();
            ++anzahl;
        }
    }
    return Gerundet(summe, anzahl);
}

// Average gap between neighbouring matches on the same table. Sorting works on a copied list of
// pointers, so the table's own history keeps its order.
int Pause(const std::vector<std::unique_ptr<TTisch>>& aTische)
{
    qint64 summe = 0;
    qint64 anzahl = 0;
    std::vector<const TSpiel*> historie;
    for (const auto& tisch : aTische) {
        historie.assign(tisch->TischHistorie().begin(), tisch->TischHistorie().end());
        std::stable_sort(historie.begin(), historie.end(), SpielStartzeitVor());
        for (std::size_t i = 1; i < historie.size(); ++i) {
            const TSpiel* frueher = historie[i - 1];
            const TSpiel* spaeter = historie[i];
            // The gap needs a real stop and a real start; an invalid time would enter the
            // subtraction as kKeineZeit.
            if (!frueher->Beendet() || !frueher->Stopzeit().isValid() || !spaeter->Startzeit().isValid())
                continue;
            const int pause = SekundenZwischen(Ms(frueher->Stopzeit()), Ms(spaeter->Startzeit()));
            // A stop at 10:00:00 and a next start at 10:04:30 add 270; a gap of exactly 3600 is
            // already left out.
            if (pause < StatistikMaxPause) {
                summe += pause;
                ++anzahl;
            }
        }
    }
    return Gerundet(summe, anzahl);
}

} // namespace

TVorrundenStatistik BerechneStatistik(const TDisziplin& aDisziplin, const std::vector<std::unique_ptr<TTisch>>& aTische,
                                      int aRundenanzahl, const QDateTime& aJetzt)
{
    TVorrundenStatistik ergebnis;
    const TMs jetzt = Ms(aJetzt);
    ergebnis.Spieldauer = Spieldauer(aDisziplin);
    ergebnis.Pause = Pause(aTische);
    const int d = ergebnis.Spieldauer;
    const int p = ergebnis.Pause;
    // Integer division: 9 teams give 4 matches per round.
    const int halbeTeams = static_cast<int>(aDisziplin.Teams().size()) / 2;

    // The horizon covers at least every round that exists.
    int horizont = std::max(aRundenanzahl, 0);
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden())
        horizont = std::max(horizont, runde->Rundennummer());
    ergebnis.Rundenanzahl = horizont;

    std::vector<TEintrag> eintraege;
    eintraege.reserve(static_cast<std::size_t>(std::max(horizont, 1) * std::max(halbeTeams, 1)));
    // Number of the last round entered so far. It stays 0 when there is none, so the placeholders
    // below begin with round 1.
    int letzte = 0;
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden()) {
        for (const TSpielStatistik& s : runde->GetSpielStatistiken(d))
            eintraege.push_back(AusStatistik(s));
        letzte = runde->Rundennummer();
    }
    const TVorrunde* naechste = aDisziplin.NaechsteRunde();
    if (naechste && horizont >= naechste->Rundennummer()) {
        for (const TSpielStatistik& s : naechste->GetSpielStatistiken(d))
            eintraege.push_back(AusStatistik(s));
        letzte = naechste->Rundennummer();
        // Tops up a next round that holds fewer matches than the teams allow: with 10 teams and 3
        // matches, 2 placeholders are added.
        for (int i = static_cast<int>(naechste->SpieleGesamt().size()); i < halbeTeams; ++i)
            eintraege.push_back({TSpielStatistik::StatusWartet, kKeineZeit, kKeineZeit, -1, d, letzte - 1});
    }
    // Rounds that do not exist yet consist of placeholders alone. With letzte 4 and a horizon of
    // 6, rounds 5 and 6 are filled under the indexes 4 and 5.
    for (int runde = letzte + 1; runde <= horizont; ++runde) {
        for (int i = 0; i < halbeTeams; ++i)
            eintraege.push_back({TSpielStatistik::StatusWartet, kKeineZeit, kKeineZeit, -1, d, runde - 1});
    }

    // Opposite extremes, so the first real time replaces them through min and max. They also serve
    // below as the test for a round without times.
    const TMs startUnbekannt = Ms(DelphiZuDateTime(kStartUnbekannt));
    const TMs stopUnbekannt = Ms(DelphiZuDateTime(0.0));
    std::vector<TRundenWerte> werte(static_cast<std::size_t>(horizont));
    ergebnis.Runden.reserve(werte.size());
    for (int i = 0; i < horizont; ++i) {
        auto statistik = std::make_unique<TRundenStatistik>();
        statistik->SetRunde(QString::number(i + 1));
        if (i < static_cast<int>(aDisziplin.Vorrunden().size()))
            statistik->SetBeendet(aDisziplin.Vorrunden()[static_cast<std::size_t>(i)].second->Beendet());
        else
            statistik->SetGeplanteRunde(true);
        TRundenWerte& w = werte[static_cast<std::size_t>(i)];
        w.Start = startUnbekannt;
        w.Stop = stopUnbekannt;
        // Taken before the move below; moving the unique_ptr leaves the object at its address, so
        // the pointer stays valid.
        w.Statistik = statistik.get();
        ergebnis.Runden.push_back(std::move(statistik));
    }
    // A match without a start or stop (a bye) counts as a match of its round but sets no time.
    const auto frueher = [](TMs& aWert, TMs aZeit) {
        if (aZeit != kKeineZeit)
            aWert = std::min(aWert, aZeit);
    };
    const auto spaeter = [](TMs& aWert, TMs aZeit) {
        if (aZeit != kKeineZeit)
            aWert = std::max(aWert, aZeit);
    };
    // A match without a table (a bye, a match not yet on a table) uses none.
    const auto tisch = [](TRundenWerte& aWerte, int aTisch) {
        if (aTisch > 0)
            aWerte.Statistik->AddTischnummer(aTisch);
    };

    // Both queues point into eintraege, so nothing may be added to that vector from here on: a
    // reallocation would leave the pointers dangling.
    std::deque<TEintrag*> laufend;
    std::deque<TEintrag*> wartend;
    for (TEintrag& e : eintraege) {
        // Skipped entries reach neither queue, which keeps the later index accesses by Runde
        // within werte.
        if (e.Runde < 0 || e.Runde >= horizont)
            continue;
        TRundenWerte& w = werte[static_cast<std::size_t>(e.Runde)];
        ++w.AnzahlSpiele;
        switch (e.Status) {
        case TSpielStatistik::StatusLaeuft:
            // Stop and duration are booked only when the match leaves the queue, since an overdue
            // stop is still replaced there.
            laufend.push_back(&e);
            frueher(w.Start, e.Start);
            tisch(w, e.Tisch);
            break;
        case TSpielStatistik::StatusWartet:
            wartend.push_back(&e);
            break;
        default:
            frueher(w.Start, e.Start);
            spaeter(w.Stop, e.Stop);
            w.Dauersumme += e.Dauer;
            tisch(w, e.Tisch);
            break;
        }
    }

    // The running matches end in the order they were queued; each freed table takes the next
    // waiting match after the average pause.
    while (!laufend.empty()) {
        TEintrag& e = *laufend.front();
        laufend.pop_front();
        if (e.Stop == kKeineZeit || e.Stop < jetzt) {
            // At 14:00:00, a match begun at 13:30:00 and expected to stop at 13:50:00 now stops at
            // 14:05:00 and lasts 2100 seconds.
            e.Stop = jetzt + 1000LL * StatistikNachspielzeit;
            e.Dauer = e.Start == kKeineZeit ? StatistikNachspielzeit : SekundenZwischen(e.Start, e.Stop);
        }
        TRundenWerte& w = werte[static_cast<std::size_t>(e.Runde)];
        frueher(w.Start, e.Start);
        spaeter(w.Stop, e.Stop);
        w.Dauersumme += e.Dauer;
        if (!wartend.empty()) {
            TEintrag& naechstes = *wartend.front();
            wartend.pop_front();
            naechstes.Tisch = e.Tisch;
            // A table freed at 14:05:00 with a pause of 240 and a duration of 900 seconds gives a
            // start at 14:09:00 and a stop at 14:24:00.
            naechstes.Start = e.Stop + 1000LL * p;
            naechstes.Stop = naechstes.Start + 1000LL * d;
            naechstes.Dauer = d;
            tisch(werte[static_cast<std::size_t>(naechstes.Runde)], naechstes.Tisch);
            // Queued like a real running match, so it can in turn hand its table on; its times and
            // duration are booked when it is taken out.
            laufend.push_back(&naechstes);
        }
    }

    TMs ende = stopUnbekannt;
    for (TRundenWerte& w : werte) {
        TRundenStatistik& r = *w.Statistik;
        r.SetAnzahlSpiele(w.AnzahlSpiele);
        r.SetDurchschnitt(Gerundet(w.Dauersumme, w.AnzahlSpiele));
        // A round that got no time at all keeps the unset start and stop and lasts 0 seconds.
        r.SetRundendauer(w.Start == startUnbekannt || w.Stop == stopUnbekannt ? 0 : SekundenZwischen(w.Start, w.Stop));
        r.SetMaxTische(r.GetMaxTische());
        r.SetStartzeit(QDateTime::fromMSecsSinceEpoch(w.Start));
        r.SetStopzeit(QDateTime::fromMSecsSinceEpoch(w.Stop));
        ende = std::max(ende, w.Stop);
    }
    if (ende != stopUnbekannt)
        ergebnis.Ende = QDateTime::fromMSecsSinceEpoch(ende);
    return ergebnis;
}

// Returns an invalid time when statistics are switched off or the calculation throws; in both
// cases the statistics stored earlier stay in place.
QDateTime TDisziplin::BerechneVorrundenStatistik(int aRundenanzahl, const QDateTime& aJetzt)
{
    TNxLogger* logger = getDefaultLogger();
    const TDaten* daten = Daten();
    if (!daten || !daten->Einstellungen().Statistiken()) {
        if (logger && logger->isDebug())
            logger->debug(kModulVorrundenstatistik, QStringLiteral("Statistiken deaktiviert."));
        return {};
    }
    try {
        TVorrundenStatistik statistik = BerechneStatistik(*this, daten->TischListe(), aRundenanzahl, aJetzt);
        // With 5 rounds asked for and 7 existing, the warning comes once and returns only when the
        // horizon used changes, for example to 8.
        if (statistik.Rundenanzahl != aRundenanzahl && FStatistikHorizontGemeldet != statistik.Rundenanzahl) {
            // Said once per horizon, not at every start and end of a match.
            FStatistikHorizontGemeldet = statistik.Rundenanzahl;
            if (logger)
                logger->warn(kModulVorrundenstatistik, QStringLiteral("Statistik: %1 Runden angefragt, %2 Runden vorhanden; es wird mit "
                                                    "%2 Runden gerechnet.")
                                         .arg(aRundenanzahl)
                                         .arg(statistik.Rundenanzahl));
        }
        FVorrundenStatistiken = std::move(statistik.Runden);
        return statistik.Ende;
    } catch (const std::exception& e) {
        if (logger) {
            logger->error(kModulVorrundenstatistik, QStringLiteral("Fehler beim Berechnen der Statistiken für das ") + FBezeichnungLang,
                          NXLCAT_CALCULATING);
            logger->error(kModulVorrundenstatistik, QString::fromUtf8(e.what()), NXLCAT_CALCULATING, &e);
        }
        return {};
    }
}
