#pragma once

// The core's process-wide state put back to a known start, so that tests never see each
// other's data hub, id counters, random draws, information screens or worker bus.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/ports/idatenbankanbindung.h"
#include "model/ports/iuebersichtport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/zufall.h"
#include "utility/programmpfad.h"
#include "utility/startlog.h"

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
    SetDatenbankAnbindung(nullptr);
    ResetLogEinstellungen();
}

// Fixture: clean globals before and after every test, and a temporary program folder whose
// settings file lets every logger write at trace level, so the data hub the tests create
// writes its folders and files there and tests see every log line.
class DomaenenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetzeDomaenenGlobaleZurueck();
        ASSERT_TRUE(fProgrammOrdner.isValid());
        SetzeProgrammVerzeichnis(fProgrammOrdner.path());
        ASSERT_TRUE(QDir(fProgrammOrdner.path()).mkpath(QStringLiteral("config")));
        QFile ini(fProgrammOrdner.filePath(QStringLiteral("config/Quib.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[NXLOGGING]\r\nLogLevel=0\r\n[DBLOGGING]\r\nLogLevel=0\r\n");
    }
    void TearDown() override
    {
        SetzeDomaenenGlobaleZurueck();
        SetzeProgrammVerzeichnis(QString());
    }

    QTemporaryDir fProgrammOrdner;
};
