// The append-only files hold whole lines only, for each of their four writers (the line-file
// helper, the status journal, the database worker's held-back actions, the log file): a line
// that meets a full disk part-way is cut back off the file and written whole by the retry, and
// a fragment that a stopped process left at the end is cut off before the next line and
// skipped by the readers. The full disk is real: a file-size limit on this process.

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "db/aufzeichnungslogger.h"
#include "db/tdatenbankworker.h"
#include "model/logmitschnitt.h"
#include "model/tdatenbankaktion.h"
#include "model/tdatendateien.h"
#include "net/tstatusjournal.h"
#include "support/dateigroessengrenze.h"
#include "support/tempprogrammordner.h"
#include "utility/nxlogappenderfile.h"
#include "utility/textzeilendatei.h"

namespace {

QByteArray Inhalt(const QString& aPfad)
{
    QFile datei(aPfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

void HaengeBytesAn(const QString& aPfad, const QByteArray& aBytes)
{
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Append));
    ASSERT_EQ(datei.write(aBytes), aBytes.size());
}

// The default logger without a file of its own while a test runs: under the size limit its
// file would fail and wait too.
class TEigenerLogger
{
public:
    TEigenerLogger() : FAlt(replaceDefaultLogger(std::make_unique<TNxLogger>())) {}
    ~TEigenerLogger() { (void)replaceDefaultLogger(std::move(FAlt)); }
    TEigenerLogger(const TEigenerLogger&) = delete;
    TEigenerLogger& operator=(const TEigenerLogger&) = delete;

private:
    std::unique_ptr<TNxLogger> FAlt;
};

// One writer as the program drives it, and its file read back as the program reads it.
class TSchreiber
{
public:
    virtual ~TSchreiber() = default;
    virtual void Schreibe(const QString& aText) = 0;
    // The texts of the file's records.
    virtual QStringList Lese() const = 0;
    virtual QString Datei() const = 0;
    // True when the writer keeps a line it could not write and writes it with the next one;
    // otherwise the caller sends it again.
    virtual bool Behaelt() const { return false; }
    // True when a cut-off fragment is reported in the program's log.
    virtual bool WarntImLog() const { return true; }
};

// The texts of a line file whose lines are "<time>###<text>" or plain.
QStringList Texte(const QString& aDatei, bool aMitZeit)
{
    QStringList texte;
    for (const QString& zeile : LeseZeilen(aDatei).value_or(QStringList()))
        texte.append(aMitZeit ? zeile.mid(zeile.indexOf(QStringLiteral("###")) + 3) : zeile);
    return texte;
}

class TZeilendateiSchreiber : public TSchreiber
{
public:
    explicit TZeilendateiSchreiber(const QString& aOrdner) : FDatei(aOrdner + QStringLiteral("zeilen.sav")) {}
    void Schreibe(const QString& aText) override { (void)HaengeZeileAn(FDatei, aText); }
    QStringList Lese() const override { return Texte(FDatei, false); }
    QString Datei() const override { return FDatei; }

private:
    QString FDatei;
};

class TJournalSchreiber : public TSchreiber
{
public:
    explicit TJournalSchreiber(const QString& aOrdner) : FDatei(aOrdner + QStringLiteral("Status_04_07_2022.sav")) {}
    void Schreibe(const QString& aText) override
    {
        (void)FJournal.Anhaengen(FDatei, aText, QDateTime(QDate(2022, 7, 4), QTime(10, 0)));
    }
    QStringList Lese() const override { return Texte(FDatei, true); }
    QString Datei() const override { return FDatei; }

private:
    QString FDatei;
    TStatusjournal FJournal;
};

// Tournament actions held back while the live ticker is off go to the worker's file at once.
class TAktionsSchreiber : public TSchreiber
{
public:
    explicit TAktionsSchreiber(const QString& aOrdner) : FOrdner(aOrdner), FWorker(Umgebung())
    {
        FWorker.OMSendLiveTickerAktiv(false);
        FWorker.OMSendBackupVerz(aOrdner);
    }
    void Schreibe(const QString& aText) override
    {
        TDatenbankAktion aktion;
        aktion.SetAktion(AKTION_SPIEL_STARTEN);
        aktion.SetTurnierID(7);
        aktion.SetBeschreibung(aText);
        aktion.SetTransaktionsnummer(++FNummer);
        aktion.SetZeitpunkt(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
        FWorker.OMDatenbankAktion(aktion);
    }
    QStringList Lese() const override
    {
        QStringList texte;
        for (const QString& zeile : LeseZeilen(Datei()).value_or(QStringList())) {
            const auto aktion = TDatenbankAktion::AusAktionszeileOhneQuelle(zeile);
            texte.append(aktion ? aktion->Beschreibung() : QStringLiteral("<unlesbar> ") + zeile);
        }
        return texte;
    }
    QString Datei() const override { return FOrdner + TDatenbankWorker::DateiLiveTicker; }
    bool Behaelt() const override { return true; }
    int Ausstehend() const { return FWorker.AnzahlAusstehend(); }

private:
    static TDatenbankWorkerUmgebung Umgebung()
    {
        TDatenbankWorkerUmgebung u;
        u.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Aus; };
        u.Ausfuehren = [](TDatenbankAktion&) { return TAktionsErgebnis{TAktionsStatus::Fehler, -1, {}}; };
        u.Fehlerzustand = [] { return false; };
        u.Zuruecksetzen = [] { return false; };
        u.LetzterZugriff = [] { return QDateTime::currentDateTime(); };
        u.IstVerbunden = [] { return false; };
        u.Trennen = [] {};
        return u;
    }

    // The worker's log stays in memory: under the size limit a log file would fail and wait.
    AufzeichnungsLogger FLog;
    QString FOrdner;
    TDatenbankWorker FWorker;
    int FNummer = 0;
};

class TLogSchreiber : public TSchreiber
{
public:
    explicit TLogSchreiber(const QString& aOrdner)
    {
        FAppender.SetDirectory(aOrdner);
        FAppender.SetFilenameBase(QStringLiteral("Quib"));
        FAppender.SetStrategy(NXLFS_SINGLEFILE);
        FAppender.SetRetryCount(0);
    }
    void Schreibe(const QString& aText) override
    {
        FAppender.append(TNxLoggerMessage(QStringLiteral("Quib"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                                          QStringLiteral("M"), aText, QStringLiteral("none"), QString(), nullptr));
        // The line is written by the log writer's thread.
        EXPECT_TRUE(TNxLogAppenderFile::Flush());
    }
    QStringList Lese() const override
    {
        QStringList texte;
        TNxLogFormaterDefault leser;
        for (const QString& zeile : LeseZeilen(Datei()).value_or(QStringList())) {
            const auto nachricht = leser.parseMessage(zeile);
            texte.append(nachricht ? nachricht->LogMessage() : QStringLiteral("<unlesbar> ") + zeile);
        }
        return texte;
    }
    QString Datei() const override { return FAppender.NxLogDatei(); }
    // The log cannot report into itself while it writes.
    bool WarntImLog() const override { return false; }

private:
    TNxLogAppenderFile FAppender;
};

struct TSchreiberFall {
    const char* Name;
    std::function<std::unique_ptr<TSchreiber>(const QString& aOrdner)> Erzeuge;
};

class GanzeZeilenTest : public TempProgrammOrdnerTest, public ::testing::WithParamInterface<TSchreiberFall>
{
protected:
    void SetUp() override
    {
        TempProgrammOrdnerTest::SetUp();
        fLogger = std::make_unique<TEigenerLogger>();
        fLog = std::make_unique<TLogMitschnitt>();
        fSchreiber = GetParam().Erzeuge(Pfad(QString()));
    }
    void TearDown() override
    {
        fSchreiber.reset();
        fLog.reset();
        fLogger.reset();
        TempProgrammOrdnerTest::TearDown();
    }

    std::unique_ptr<TEigenerLogger> fLogger;
    std::unique_ptr<TLogMitschnitt> fLog;
    std::unique_ptr<TSchreiber> fSchreiber;
};

TEST_P(GanzeZeilenTest, ZeileBeiVollerPlatteWirdAbgeschnittenUndSpaeterGanzGeschrieben)
{
    TSchreiber& s = *fSchreiber;
    s.Schreibe(QStringLiteral("Eins"));
    const QByteArray vorher = Inhalt(s.Datei());
    ASSERT_TRUE(vorher.endsWith("\r\n")) << vorher.constData();
    const QString lang = QStringLiteral("Zwei ") + QString(300, QLatin1Char('x'));
    {
        // Room for 30 more bytes: the line stops part-way.
        const TDateigroessenGrenze grenze(vorher.size() + 30);
        s.Schreibe(lang);
    }
    EXPECT_EQ(Inhalt(s.Datei()), vorher);

    if (!s.Behaelt())
        s.Schreibe(lang);
    s.Schreibe(QStringLiteral("Drei"));
    EXPECT_EQ(s.Lese(), (QStringList{QStringLiteral("Eins"), lang, QStringLiteral("Drei")}));
    EXPECT_TRUE(Inhalt(s.Datei()).endsWith("\r\n"));
}

TEST_P(GanzeZeilenTest, BruchstueckEinesAbgebrochenenSchreibensWirdUebersprungenUndAbgeschnitten)
{
    fSchreiber->Schreibe(QStringLiteral("Eins"));
    // The process was stopped in the middle of a long line: its first part is on disk, without
    // line end. The next run appends to the same file.
    const QByteArray bruchstueck = QByteArray("04.07.2022 10:00:00.000###0###1###Zwei ") + QByteArray(3000, 'y');
    HaengeBytesAn(fSchreiber->Datei(), bruchstueck);
    fSchreiber = GetParam().Erzeuge(Pfad(QString()));
    TSchreiber& s = *fSchreiber;

    EXPECT_EQ(s.Lese(), QStringList{QStringLiteral("Eins")});
    EXPECT_TRUE(fLog->Enthaelt(NXLL_WARN, QStringLiteral("(%1 Bytes)").arg(bruchstueck.size())));
    EXPECT_TRUE(fLog->Enthaelt(NXLL_WARN, QStringLiteral("übersprungen")));

    s.Schreibe(QStringLiteral("Drei"));
    EXPECT_EQ(s.Lese(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Drei")}));
    EXPECT_FALSE(Inhalt(s.Datei()).contains("yyy"));
    if (s.WarntImLog()) {
        EXPECT_TRUE(fLog->Enthaelt(NXLL_WARN, QStringLiteral("abgeschnitten")));
    }
}

// The actions a stopped run left pending are taken up whole; a last one cut off in the middle
// is no action.
TEST_F(TempProgrammOrdnerTest, OffeneAktionenOhneIhrBruchstueckWerdenUebernommen)
{
    const TEigenerLogger logger;
    const TLogMitschnitt log;
    TDatenbankAktion aktion;
    aktion.SetAktion(AKTION_SPIEL_STARTEN);
    aktion.SetTurnierID(7);
    aktion.SetBeschreibung(QStringLiteral("ganz"));
    aktion.SetTransaktionsnummer(1);
    aktion.SetZeitpunkt(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    const QByteArray ganz = aktion.AsString().toUtf8() + "\r\n";
    HaengeBytesAn(Pfad(TDatenbankWorker::DateiOffen), ganz + ganz.left(ganz.size() / 2));

    const TAktionsSchreiber schreiber(Pfad(QString()));
    EXPECT_EQ(schreiber.Ausstehend(), 1);
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("übersprungen")));
}

INSTANTIATE_TEST_SUITE_P(
    Schreiber, GanzeZeilenTest,
    ::testing::Values(
        TSchreiberFall{"Zeilendatei", [](const QString& o) { return std::make_unique<TZeilendateiSchreiber>(o); }},
        TSchreiberFall{"Statusjournal", [](const QString& o) { return std::make_unique<TJournalSchreiber>(o); }},
        TSchreiberFall{"Aktionsdatei", [](const QString& o) { return std::make_unique<TAktionsSchreiber>(o); }},
        TSchreiberFall{"Logdatei", [](const QString& o) { return std::make_unique<TLogSchreiber>(o); }}),
    [](const ::testing::TestParamInfo<TSchreiberFall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
