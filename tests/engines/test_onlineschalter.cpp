// The live-ticker switch and "Datenbank offline": what goes to the database worker and when.

#include <gtest/gtest.h>

#include "busfixture.h"
#include "engines/onlineschalter.h"

namespace {

class OnlineSchalterTest : public TurnierMitBusTest
{
};

// (host reachable, worker runs, already live) -> live afterwards, messages to the worker.
TEST_F(OnlineSchalterTest, Liveticker)
{
    const struct {
        bool HostErreichbar;
        bool WorkerLaeuft;
        bool SchonLive;
        bool LiveDanach;
        std::vector<int> Folge;
    } faelle[] = {
        {true, true, false, true, {NachrichtLiveTickerAktiv, AKTION_TURNIER_AKTUALISIEREN}},
        {false, true, false, false, {AKTION_TURNIER_AKTUALISIEREN}},  // the action goes anyway
        {true, false, false, true, {}},
        {true, true, true, true, {}},  // already live: nothing changes
    };
    for (const auto& fall : faelle) {
        FBus.Posts.clear();
        FBus.Gestartet.clear();
        if (fall.WorkerLaeuft)
            FBus.Gestartet.insert(QString(WorkerTaskDatenbank));
        FDaten->SetDBServerOnline(fall.HostErreichbar);
        Turnier().SetLiveturnier(fall.SchonLive);
        Turnier().SetOeffentlich(false);
        EXPECT_EQ(SchalteLivetickerEin(*FDaten, Turnier()), fall.LiveDanach);
        EXPECT_EQ(Turnier().Liveturnier(), fall.LiveDanach);
        EXPECT_EQ(Turnier().Oeffentlich(), fall.LiveDanach && !fall.SchonLive);
        EXPECT_EQ(Datenbankfolge(), fall.Folge) << fall.HostErreichbar << fall.WorkerLaeuft << fall.SchonLive;
    }
}

TEST_F(OnlineSchalterTest, DatenbankOffline)
{
    FDaten->SetDatenbankOffline(false);
    EXPECT_EQ(SchalteDatenbankOffline(*FDaten, true), TDatenbankStatus::Offline);
    EXPECT_TRUE(FDaten->DatenbankOffline());
    EXPECT_EQ(SchalteDatenbankOffline(*FDaten, true), TDatenbankStatus::Verbunden);
    EXPECT_FALSE(FDaten->DatenbankOffline());
    // A closed connection to a server that answered at start-up is only idle: it reads online.
    FDaten->SetDBServerOnline(false);
    SchalteDatenbankOffline(*FDaten, false);
    EXPECT_EQ(SchalteDatenbankOffline(*FDaten, false), TDatenbankStatus::Getrennt);
    FDaten->SetDBServerOnline(true);
    SchalteDatenbankOffline(*FDaten, false);
    EXPECT_EQ(SchalteDatenbankOffline(*FDaten, false), TDatenbankStatus::Verbunden);
}

} // namespace
