#include "utility/programmpfad.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "support/tempprogrammordner.h"
#include "support/testlaufordner.h"
#include "utility/nxlogappenderfile.h"
#include "utility/nxlogging.h"
#include "utility/nxlogschreiber.h"

using ProgrammPfadTest = TempProgrammOrdnerTest;

namespace {

// aProgramm run as ctest runs a test program, with the temporary folder aTemp (it makes its run's
// folder there) and the variable aMarke set, which lets the child case aFilter names run: that
// case passes, and the run leaves nothing in aTemp.
void AlsTestlaufStarten(const QString& aProgramm, const QString& aTemp, const QString& aMarke, const QString& aFilter)
{
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("TMPDIR"), aTemp);
    umgebung.remove(QString::fromLatin1(kTestLaufordnerVariable));
    umgebung.insert(aMarke, QStringLiteral("1"));
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(aProgramm, {QStringLiteral("--gtest_filter=") + aFilter});
    ASSERT_TRUE(kind.waitForFinished(120000));
    const QByteArray ausgabe = kind.readAll();
    EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
    const QStringList reste = QDir(aTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(reste.isEmpty()) << reste.join(QStringLiteral(", ")).toStdString();
}

} // namespace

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

// A log without a folder of its own (the default log) writes where the program folder is when a
// line is logged, not where it was when the log was made: a test that names its program folder
// after an earlier one made the log keeps its lines in its own folder.
TEST_F(ProgrammPfadTest, LogOhneOrdnerFolgtDemProgrammordner)
{
    TNxLogAppenderFile appender;
    QTemporaryDir spaeter;
    ASSERT_TRUE(spaeter.isValid());
    SetzeProgrammVerzeichnis(spaeter.path());
    const QString datei = appender.NxLogDatei();
    EXPECT_EQ(QFileInfo(datei).absolutePath().toStdString(), QFileInfo(spaeter.path()).absoluteFilePath().toStdString());
    appender.append(TNxLoggerMessage(QStringLiteral("Quib"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                                     QStringLiteral("hier")));
    ASSERT_TRUE(NxLogLeeren());
    EXPECT_TRUE(QFileInfo::exists(datei)) << datei.toStdString();
    const QStringList imErsten = QDir(fDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(imErsten.isEmpty()) << imErsten.join(QStringLiteral(", ")).toStdString();
}

// A test program's run leaves nothing beside the program: neither a line of the default log
// logged while no program folder was named, nor one logged after a test had named one and
// gone back, nor what a test writes into the program folder then. The child is a copy of this
// program in a folder of its own, started as ctest starts a test program.
TEST(TestlaufProgrammordner, NichtsNebenDemTestprogramm)
{
    QTemporaryDir programmordner;
    QTemporaryDir aussen;
    ASSERT_TRUE(programmordner.isValid());
    ASSERT_TRUE(aussen.isValid());
    const QString kopie = programmordner.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), kopie));
    AlsTestlaufStarten(kopie, aussen.path(), QStringLiteral("QUIB_TEST_OHNE_ORDNER"),
                       QStringLiteral("TestlaufProgrammordnerKind.*"));
    const QStringList neben = QDir(programmordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(neben.join(QStringLiteral(", ")).toStdString(), QFileInfo(kopie).fileName().toStdString());
}

TEST(TestlaufProgrammordnerKind, SchreibtOhneOrdner)
{
    if (!qEnvironmentVariableIsSet("QUIB_TEST_OHNE_ORDNER"))
        GTEST_SKIP() << "runs as the child of TestlaufProgrammordner";
    const auto zeile = [](const QString& aText) {
        getDefaultLogger()->info(QStringLiteral("Testlauf"), aText, NXLCAT_NONE);
        ASSERT_TRUE(NxLogLeeren());
    };
    zeile(QStringLiteral("ohne Programmordner"));
    {
        QTemporaryDir eigener;
        ASSERT_TRUE(eigener.isValid());
        SetzeProgrammVerzeichnis(eigener.path());
        zeile(QStringLiteral("im eigenen Programmordner"));
        SetzeProgrammVerzeichnis(QString());
    }
    zeile(QStringLiteral("zurueck ohne Programmordner"));
    QDir().mkpath(ProgrammRelativerOrdner(QStringLiteral("config")));
    QFile einstellungen(ProgrammRelativerOrdner(QStringLiteral("config")) + QStringLiteral("Quib.ini"));
    ASSERT_TRUE(einstellungen.open(QIODevice::WriteOnly));
}

// A test program's run leaves nothing in the temporary folder, not even when a log line for a
// test's program folder reaches the disk after the test removed the folder (the log writer
// writes in the background) and makes the folder again. The child is such a run, started as
// ctest starts a test program, with a temporary folder of this test's own.
TEST(TestlaufTemporaerordner, LaufHinterlaesstNichtsAuchNachEinerSpaetenLogzeile)
{
    QTemporaryDir aussen;
    ASSERT_TRUE(aussen.isValid());
    AlsTestlaufStarten(QCoreApplication::applicationFilePath(), aussen.path(), QStringLiteral("QUIB_TEST_SPAETE_LOGZEILE"),
                       QStringLiteral("TestlaufTemporaerordnerKind.*"));
}

TEST(TestlaufTemporaerordnerKind, SpaeteLogzeileMachtDenProgrammordnerNeu)
{
    if (!qEnvironmentVariableIsSet("QUIB_TEST_SPAETE_LOGZEILE"))
        GTEST_SKIP() << "runs as the child of TestlaufTemporaerordner";
    // A test's program folder, gone with the test; a line for it comes later.
    TNxLogAppenderFile appender;
    QString programmordner;
    {
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        programmordner = ordner.path();
        appender.SetDirectory(ordner.filePath(QStringLiteral("log")));
    }
    appender.append(TNxLoggerMessage(QStringLiteral("Quib"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                                     QStringLiteral("spät")));
    ASSERT_TRUE(NxLogLeeren());
    // The line made the folder again: what the run's end has to take away.
    EXPECT_TRUE(QFileInfo::exists(programmordner));
}
