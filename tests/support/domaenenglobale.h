#pragma once

// The core's process-wide state put back to a known start, so that tests never see each
// other's data hub, id counters, random draws, information screens or worker bus.

#include <gtest/gtest.h>

#include "model/ports/iuebersichtport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/zufall.h"

// Seed of the random generator at the start of every test.
inline constexpr quint64 TestZufallsSeed = 20240611;

inline void SetzeDomaenenGlobaleZurueck()
{
    while (TDaten* daten = Daten())
        daten->Free();
    IDCounter_Teams().store(0);
    IDCounter_Spiele().store(0);
    IDCounter_Tische().store(0);
    IDCounter_Vorrunden().store(0);
    SetzeZufallsSeed(TestZufallsSeed);
    Uebersichten().clear();
    SetWorkerBus(nullptr);
}

// Fixture: clean globals before and after every test.
class DomaenenTest : public ::testing::Test
{
protected:
    void SetUp() override { SetzeDomaenenGlobaleZurueck(); }
    void TearDown() override { SetzeDomaenenGlobaleZurueck(); }
};
