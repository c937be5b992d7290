#pragma once

// A fresh temporary program folder per test, so that files the program writes never meet.

#include <QTemporaryDir>
#include <QString>

#include <gtest/gtest.h>

#include "utility/programmpfad.h"

class TempProgrammOrdnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        SetzeProgrammVerzeichnis(fDir.path());
    }
    void TearDown() override { SetzeProgrammVerzeichnis(QString()); }

    QString Pfad(const QString& relativ) const { return fDir.path() + QLatin1Char('/') + relativ; }

    QTemporaryDir fDir;
};
