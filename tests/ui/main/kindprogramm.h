#pragma once

// A test's program of its own: this test program run again as a child process that plays a part
// of the test (a director's program that is killed, or one of two at work at once), and the way
// the child and the test leave word for each other.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "support/monitorkind.h"
#include "ui/main/tformturnier.h"
#include "utility/nxlogschreiber.h"
#include "utility/programmpfad.h"

namespace kindprogramm {

// The child's part (set in the child only) and the folder where child and test leave word.
constexpr char kKindRolle[] = "QUIB_TEST_KINDPROGRAMM";
constexpr char kKindOrdner[] = "QUIB_TEST_KINDPROGRAMM_ORDNER";

// Word between a child program and its test: each word is a small file of the shared folder,
// written whole (a reader never sees half of it).
inline void SchreibeWort(const QString& aOrdner, const QString& aName, const QJsonObject& aStand)
{
    QSaveFile datei(aOrdner + QLatin1Char('/') + aName + QStringLiteral(".json"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(QJsonDocument(aStand).toJson());
    ASSERT_TRUE(datei.commit());
}
inline QJsonObject LiesWort(const QString& aOrdner, const QString& aName)
{
    QFile datei(aOrdner + QLatin1Char('/') + aName + QStringLiteral(".json"));
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(datei.readAll()).object();
}

// The child's side.
class TKindkanal
{
public:
    explicit TKindkanal(QString aOrdner) : FOrdner(std::move(aOrdner)) {}
    void Melde(const QString& aName, const QJsonObject& aStand = {}) const { SchreibeWort(FOrdner, aName, aStand); }
    // What the test gave the child to do.
    [[nodiscard]] QJsonObject Auftrag() const { return LiesWort(FOrdner, QStringLiteral("auftrag")); }
    // Until the test's word aName comes (the child's event loop runs meanwhile).
    [[nodiscard]] bool WarteAuf(const QString& aName) const
    {
        return QTest::qWaitFor([&] { return QFile::exists(FOrdner + QLatin1Char('/') + aName + QStringLiteral(".json")); },
                               120000);
    }
    // The program runs on, its windows open, until the test kills it.
    [[noreturn]] static void LaeuftBisZumEnde()
    {
        for (;;)
            QTest::qWait(50);
    }

private:
    QString FOrdner;
};

// The test's side: the child program of part aRolle with aAuftrag, started at once; killed (SIGKILL) at
// Beenden or at the latest when the object goes.
class TKindprogramm
{
public:
    // aFall names this program's case that plays the child's parts (a gtest filter).
    TKindprogramm(const QString& aFall, const QString& aRolle, const QJsonObject& aAuftrag = {})
    {
        SchreibeWort(FAustausch.path(), QStringLiteral("auftrag"), aAuftrag);
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QString::fromLatin1(kKindRolle), aRolle);
        umgebung.insert(QString::fromLatin1(kKindOrdner), FAustausch.path());
        FProzess.setProcessEnvironment(umgebung);
        FProzess.setProcessChannelMode(QProcess::MergedChannels);
        FProzess.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=") + aFall, QStringLiteral("-platform"),
                        QStringLiteral("offscreen")});
        EXPECT_TRUE(FProzess.waitForStarted()) << FProzess.errorString().toStdString();
    }
    ~TKindprogramm() { Beenden(); }
    TKindprogramm(const TKindprogramm&) = delete;
    TKindprogramm& operator=(const TKindprogramm&) = delete;

    // Until the child's word aName comes; false (with the child's output) when it ended before
    // or its wait ran out.
    [[nodiscard]] bool WarteAuf(const QString& aName) { return !WarteAufEines({aName}).isEmpty(); }
    // Until one of the child's words aNamen comes: its name; empty (with the child's output) when
    // the child ended before or the wait ran out.
    [[nodiscard]] QString WarteAufEines(const QStringList& aNamen)
    {
        const auto gekommen = [&] {
            for (const QString& name : aNamen)
                if (QFile::exists(FAustausch.filePath(name + QStringLiteral(".json"))))
                    return name;
            return QString();
        };
        const bool erfuellt =
            QTest::qWaitFor([&] { return !gekommen().isEmpty() || FProzess.state() == QProcess::NotRunning; }, 180000);
        if (const QString name = gekommen(); !name.isEmpty())
            return name;
        if (!erfuellt) {
            ADD_FAILURE() << "no word \"" << aNamen.join(QLatin1Char('|')).toStdString()
                          << "\" from the child within 180 s, it still runs:\n"
                          << FProzess.readAll().toStdString();
            return {};
        }
        FProzess.waitForFinished(1000);
        ADD_FAILURE() << "no word \"" << aNamen.join(QLatin1Char('|')).toStdString() << "\" from the child, it ended:\n"
                      << FProzess.readAll().toStdString();
        return {};
    }
    void Melde(const QString& aName) { SchreibeWort(FAustausch.path(), aName, {}); }
    [[nodiscard]] QJsonObject Stand(const QString& aName) const { return LiesWort(FAustausch.path(), aName); }
    // What the child wrote so far and nobody read yet.
    [[nodiscard]] QByteArray Ausgabe() { return FProzess.readAll(); }
    // Killed as a power cut or the task manager ends it.
    void Beenden()
    {
        if (FProzess.state() != QProcess::NotRunning) {
            FProzess.kill();
            FProzess.waitForFinished(-1);
        }
    }
    // Until the child ends by itself: whether each of its cases passed (else its output).
    [[nodiscard]] bool Bestanden()
    {
        EXPECT_TRUE(FProzess.waitForFinished(180000));
        const QByteArray ausgabe = FProzess.readAll();
        const bool bestanden = FProzess.exitStatus() == QProcess::NormalExit && FProzess.exitCode() == 0
                               && monitorkind::AlleFaelleBestanden(ausgabe);
        EXPECT_TRUE(bestanden) << ausgabe.toStdString();
        return bestanden;
    }

private:
    QTemporaryDir FAustausch;
    QProcess FProzess;
};

// While it lives, the program folder is aOrdner, the folder of a child program that was
// killed (a start after it), and goes with it; aFenster is the window started on it.
class TKindordner
{
public:
    TKindordner(QString aOrdner, std::unique_ptr<TFormTurnier>& aFenster)
        : FOrdner(std::move(aOrdner)), FEigener(ProgrammVerzeichnis()), FFenster(aFenster)
    {
        EXPECT_FALSE(FOrdner.isEmpty());
        SetzeProgrammVerzeichnis(FOrdner);
    }
    ~TKindordner()
    {
        FFenster.reset();
        NxLogLeeren();
        SetzeProgrammVerzeichnis(FEigener);
        if (!FOrdner.isEmpty())
            QDir(FOrdner).removeRecursively();
    }
    TKindordner(const TKindordner&) = delete;
    TKindordner& operator=(const TKindordner&) = delete;

private:
    QString FOrdner;
    QString FEigener;
    std::unique_ptr<TFormTurnier>& FFenster;
};

} // namespace kindprogramm
