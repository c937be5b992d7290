#pragma once

// A fresh temporary program folder per test, so that files the program writes never meet.

#include <QTemporaryDir>
#include <QString>

#include <gtest/gtest.h>

#include "utility/nxlogschreiber.h"
#include "utility/programmpfad.h"

class TempProgrammOrdnerTest : public ::testing::Test
{
protected:
    // Log lines are written by a background writer; once they are in, the folder can go
    // without a late line creating its log folder again behind the test.
    ~TempProgrammOrdnerTest() override { NxLogLeeren(); }

    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        SetzeProgrammVerzeichnis(fDir.path());
    }
    void TearDown() override { SetzeProgrammVerzeichnis(QString()); }

    QString Pfad(const QString& relativ) const { return fDir.path() + QLatin1Char('/') + relativ; }

    QTemporaryDir fDir;
};
