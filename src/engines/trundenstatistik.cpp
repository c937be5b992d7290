#include "engines/trundenstatistik.h"

#include <algorithm>
#include <deque>
#include <exception>

#include "engines/tspielstart.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"
#include "utility/zahlentext.h"

namespace {

const QString kModulTrundenstatistik = QStringLiteral("TRundenStatistik");
// A start far in the future, so that any real start is earlier.
constexpr double kStartzeitUnbekannt = 80000.0;

int SekundenZwischen(const QDateTime& aVon, const QDateTime& aBis)
{
    return static_cast<int>(aVon.secsTo(aBis));
}

// The forecast duration of an unfinished match: the mean of its teams' mean durations, leaving
// out a team without recorded durations; when neither has one, the mean duration of the
// round's finished matches (0 without any, so the match counts as ending now).
int VorhergesagteDauer(const TSpiel& aSpiel, int aRundenDurchschnitt)
{
    int summe = 0;
    int anzahl = 0;
    for (const TTeam* team : {aSpiel.Team1(), aSpiel.Team2()}) {
        const int dauer = team ? team->GetDurchschnittSpieldauer() : -1;
        if (dauer >= 0) {
            summe += dauer;
            ++anzahl;
        }
    }
    if (anzahl == 0)
        return aRundenDurchschnitt;
    return static_cast<int>(RundeBankers(static_cast<double>(summe) / anzahl));
}

} // namespace

void TRundenStatistik::Init(const TVorrunde* aRunde)
{
    FRundeObj = aRunde;
    if (aRunde) {
        FRunde = IdsText(QStringLiteral("IDS_76")) + QString::number(aRunde->Rundennummer());
        FBeendet = aRunde->Beendet();
        FGeplanteRunde = false;
    } else {
        FBeendet = false;
        FGeplanteRunde = true;
    }
    FStartzeit = DelphiZuDateTime(kStartzeitUnbekannt);
    FStopzeit = DelphiZuDateTime(0.0);
    FAnzahlSpiele = 0;
    if (FBeendet) {
        try {
            BerechneStatistik();
        } catch (const std::exception& e) {
            getDefaultLogger()->error(kModulTrundenstatistik, QString::fromUtf8(e.what()), NXLCAT_CALCULATING, &e);
        }
    }
}

void TRundenStatistik::AddTischnummer(int aTischnr)
{
    if (std::find(FVerwendeteTische.begin(), FVerwendeteTische.end(), aTischnr) == FVerwendeteTische.end())
        FVerwendeteTische.push_back(aTischnr);
}

bool TRundenStatistik::HatStopzeit() const
{
    return FStopzeit.isValid() && DateTimeZuDelphi(FStopzeit) > 0.0;
}

void TRundenStatistik::BerechneStatistik()
{
    BerechneStatistik(QDateTime::currentDateTime());
}

void TRundenStatistik::BerechneStatistik(const QDateTime& aJetzt)
{
    if (!FRundeObj)
        return;
    const TVorrunde& runde = *FRundeObj;
    FBeendet = runde.Beendet();
    FAnzahlSpiele = 0;
    // Every computation starts afresh, so that a repeated call does not keep an older forecast.
    FStartzeit = DelphiZuDateTime(kStartzeitUnbekannt);
    FStopzeit = DelphiZuDateTime(0.0);
    std::vector<TSpielStart> ereignisse;
    qint64 summe = 0;

    const auto beruecksichtigeStart = [&](const QDateTime& aStart) {
        FStartzeit = std::min(FStartzeit, aStart);
        ereignisse.emplace_back(aStart, true);
    };
    const auto beruecksichtigeEnde = [&](const QDateTime& aEnde, int aDauer) {
        FStopzeit = std::max(FStopzeit, aEnde);
        summe += aDauer;
        ++FAnzahlSpiele;
        ereignisse.emplace_back(aEnde, false);
    };
    // A finished match: its real times; its duration is recorded for both teams.
    const auto beendetesSpiel = [&](const TSpiel& aSpiel) {
        if (aSpiel.Startzeit().isValid())
            beruecksichtigeStart(aSpiel.Startzeit());
        if (!aSpiel.Beendet() || !aSpiel.Startzeit().isValid() || !aSpiel.Stopzeit().isValid())
            return;
        const int dauer = SekundenZwischen(aSpiel.Startzeit(), aSpiel.Stopzeit());
        for (TTeam* team : {aSpiel.Team1(), aSpiel.Team2()}) {
            if (team)
                team->SetSpieldauer(runde.RundenID(), dauer);
        }
        beruecksichtigeEnde(aSpiel.Stopzeit(), dauer);
    };

    if (runde.Gestartet()) {
        if (FBeendet) {
            for (const auto& spiel : runde.SpieleGesamt())
                beendetesSpiel(*spiel);
        } else {
            const int rundenDurchschnitt = runde.GetDurchschnittsdauer();
            // Predicted ends in the order they were forecast; a waiting match takes the first.
            std::deque<QDateTime> frei;
            for (const TSpiel* spiel : runde.SpieleBeendet())
                beendetesSpiel(*spiel);
            for (const TSpiel* spiel : runde.SpieleAktuell()) {
                const QDateTime start = spiel->Startzeit().isValid() ? spiel->Startzeit() : aJetzt;
                beruecksichtigeStart(start);
                if (spiel->Beendet())
                    continue;
                int dauer = VorhergesagteDauer(*spiel, rundenDurchschnitt);
                QDateTime ende = start.addSecs(dauer);
                if (aJetzt > ende) {
                    ende = aJetzt;
                    dauer = SekundenZwischen(start, aJetzt);
                }
                beruecksichtigeEnde(ende, dauer);
                frei.push_back(ende);
            }
            for (const TSpiel* spiel : runde.SpieleOffen()) {
                // Without a forecast end to wait for, a table is taken to be free now.
                QDateTime start = aJetzt;
                if (!frei.empty()) {
                    start = frei.front();
                    frei.pop_front();
                }
                ereignisse.emplace_back(start, true);
                if (spiel->Beendet())
                    continue;
                const int dauer = VorhergesagteDauer(*spiel, rundenDurchschnitt);
                const QDateTime ende = start.addSecs(dauer);
                beruecksichtigeEnde(ende, dauer);
                frei.push_back(ende);
            }
        }
        if (FAnzahlSpiele >= 1) {
            FDurchschnitt = static_cast<int>(RundeBankers(static_cast<double>(summe) / FAnzahlSpiele));
            FRundendauer = SekundenZwischen(FStartzeit, FStopzeit);
        } else {
            FDurchschnitt = 0;
            FRundendauer = 0;
        }
    }

    // A table freed at the moment another is taken counts once: ends sort before starts.
    std::stable_sort(ereignisse.begin(), ereignisse.end(), [](const TSpielStart& a, const TSpielStart& b) {
        if (a.Zeitpunkt() != b.Zeitpunkt())
            return a.Zeitpunkt() < b.Zeitpunkt();
        return !a.Start() && b.Start();
    });
    const bool debug = getDefaultLogger()->isDebug();
    int belegt = 0;
    FMaxTische = 0;
    for (const TSpielStart& ereignis : ereignisse) {
        belegt += ereignis.Start() ? 1 : -1;
        FMaxTische = std::max(FMaxTische, belegt);
        if (debug)
            getDefaultLogger()->debug(kModulTrundenstatistik, ereignis.Zeitpunkt().toString(QStringLiteral("hh:mm:ss:zzz"))
                                                  + QStringLiteral(" h"));
    }
}
