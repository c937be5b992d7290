#include "utility/programmpfad.h"

#include <gtest/gtest.h>

#include "support/tempprogrammordner.h"

using ProgrammPfadTest = TempProgrammOrdnerTest;

TEST_F(ProgrammPfadTest, SettingsFoldersResolveAgainstTheProgramFolder)
{
    const QString root = ProgrammVerzeichnis();
    ASSERT_TRUE(root.endsWith(QLatin1Char('/')));
    struct Case {
        const char* ordner;
        QString erwartet;
    };
    const Case cases[] = {
        {".\\log\\", root + QStringLiteral("log/")},
        {"db\\", root + QStringLiteral("db/")},
        {"config", root + QStringLiteral("config/")},
        {"", root},
        {"/var/tmp/x", QStringLiteral("/var/tmp/x/")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgrammRelativerOrdner(QString::fromUtf8(c.ordner)), c.erwartet) << c.ordner;
}
