// The background worker against a real temporary results folder: the exports it writes, its
// replies by message, language and knock-out bracket, the upload request after messages 6 and
// 10, the tournament file of message 5, and failed writes: an error reply and no upload.

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include "model/exportauftrag.h"
#include "model/tdatendateien.h"
#include "model/teinstellungen.h"
#include "net/tbackgroundworker.h"
#include "workertestumgebung.h"

using namespace workertest;

namespace {

// Stands in for the result upload, whose worker comes later: records the disciplines of the
// upload requests it receives.
class UploadProbe : public TWorkerTask
{
public:
    // The list is shared with the fixture through a shared_ptr, so what was recorded stays
    // readable in the test whatever the lifetime of the probe itself.
    explicit UploadProbe(std::shared_ptr<QStringList> aEmpfangen)
        : TWorkerTask(QString(WorkerTaskUpload)), FEmpfangen(std::move(aEmpfangen))
    {
    }
    // Turns each received message into one line of the form number:discipline:file count. Message
    // 4 for OD with three files becomes "4:OD:3", so a test can compare the whole list at once and
    // notices surplus requests as well as missing ones.
    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext&) override
    {
        const TExportAuftrag auftrag = aWert.value<TExportAuftrag>();
        FEmpfangen->append(QStringLiteral("%1:%2:%3").arg(aNachricht).arg(auftrag.Bezeichnung).arg(auftrag.Dateien.size()));
    }

private:
    std::shared_ptr<QStringList> FEmpfangen;
};

// Sets up the stage for the tests below: a tournament with its results folder, the real background
// worker and the probe in the place of the upload worker. Tests post a job, wait with Abwarten()
// and then look at the folder, the reply lines and fUploads.
class BackgroundWorkerTest : public WorkerTest
{
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        fTurnier = StarteTurnier();
        fOrdner = fTurnier->ErgebnisVerz();
        ASSERT_TRUE(QFileInfo(fOrdner).isDir()) << fOrdner.toStdString();
        ASSERT_TRUE(Starte(QString(WorkerTaskBackground), TWorkerArt::BackgroundWorker));
        // The factory is set before the upload worker is started, so that the start below builds
        // the probe. The background worker then finds a running upload task to send its requests
        // to.
        fBus->SetFabrik(TWorkerArt::ErgebnisUpload, [this](const TWorkerStart&) { return std::make_unique<UploadProbe>(fUploads); });
        ASSERT_TRUE(Starte(QString(WorkerTaskUpload), TWorkerArt::ErgebnisUpload));
        // Both switches are on for every test of the fixture. An empty fUploads therefore means
        // that the message asks for no upload, that the write failed, or that the test itself
        // turned a switch off.
        fDaten->SetUploadAktiv(true);
        fDaten->SetAutomatischerUpload(true);
    }

    // Builds a job in memory and writes nothing. The names are appended to fOrdner without a
    // separator, so the path relies on the folder name ending in one. The content carries the
    // file's own name, for example "<Inhalt von OD_Profi.xml/>", which lets a mix-up between the
    // files of one job show.
    TExportAuftrag Auftrag(int aKORundenID, const QStringList& aNamen)
    {
        TExportAuftrag auftrag;
        auftrag.DisziplinID = 1;
        auftrag.Bezeichnung = QStringLiteral("OD");
        auftrag.BezeichnungLang = QStringLiteral("Offenes Doppel");
        auftrag.KORundenID = aKORundenID;
        for (const QString& name : aNamen)
            auftrag.Dateien.append(TExportDatei{fOrdner + name, (QStringLiteral("<Inhalt von ") + name + QStringLiteral("/>")).toUtf8()});
        return auftrag;
    }
    void Post(int aNachricht, const TExportAuftrag& aAuftrag)
    {
        WorkerBus()->Post(WorkerTaskBackground, aNachricht, QVariant::fromValue(aAuftrag));
    }
    // Everything posted is handled, the upload requests included.
    void Abwarten()
    {
        // The order matters: handling an export is what produces the upload request. If the upload
        // worker were waited for first, a request could still arrive behind the wait and the test
        // would read fUploads too early.
        AufWorker(fBus->Worker(WorkerTaskBackground), [] {});
        AufWorker(fBus->Worker(WorkerTaskUpload), [] {});
    }
    // Keeps the upload log lines out of all calls recorded for the window. The first number in a
    // line tells the replies apart: in the expectations below 0 goes with the start, 5 with
    // completion and 2 with an error.
    QStringList UploadLog() const { return Fenster().filter(QStringLiteral("WriteUploadLog(")); }
    // Compares the whole content byte for byte, so a truncated file counts as not written.
    bool Geschrieben(const TExportDatei& aDatei) const { return Inhalt(aDatei.Datei) == aDatei.Inhalt; }

    TTurnier* fTurnier = nullptr;
    QString fOrdner;
    // Created together with the fixture, so the list exists before the factory in SetUp() hands it
    // to the probe. Read it after Abwarten(), when the requests have been handled.
    std::shared_ptr<QStringList> fUploads = std::make_shared<QStringList>();
};

// One row of the table below: the message and bracket posted, the language of the replies, and the
// two texts expected for them.
struct TExportFall {
    int Nachricht;
    int KORundenID;
    TSprache Sprache;
    const char* Erste;
    const char* Letzte;
    // True where exactly one upload request for the single file must follow; false demands that
    // there is none.
    bool Upload;
};

class ExportFallTest : public BackgroundWorkerTest, public ::testing::WithParamInterface<TExportFall>
{
};

TEST_P(ExportFallTest, SchreibtDieDateienUndAntwortetMitBeidenZeilen)
{
    const TExportFall& fall = GetParam();
    // The language is set before the job is posted, because the expected replies depend on it.
    fDaten->Einstellungen().SetSprache(static_cast<int>(fall.Sprache));
    const TExportAuftrag auftrag = Auftrag(fall.KORundenID, {QStringLiteral("OD_Export.xml")});
    Post(fall.Nachricht, auftrag);
    Abwarten();
    EXPECT_TRUE(Geschrieben(auftrag.Dateien.front()));
    // Comparing the complete list checks the order of the two replies and that there is no third.
    // The texts pass through fromUtf8 because the French ones contain accented letters.
    EXPECT_EQ(UploadLog(), (QStringList{QStringLiteral("WriteUploadLog(0,%1)").arg(QString::fromUtf8(fall.Erste)),
                                        QStringLiteral("WriteUploadLog(5,%1)").arg(QString::fromUtf8(fall.Letzte))}));
    EXPECT_EQ(*fUploads, fall.Upload ? QStringList{QStringLiteral("4:OD:1")} : QStringList{});
}

// Messages 6 and 13 are the preliminaries as XML and PDF, 7 and 14 a single bracket as XML and
// PDF. The bracket names are not word-for-word translations: id 2 is "Neulinge-KO" in German but
// "Amateur KO" in French, while id 1 is "Semi-Pro-KO" in English.
INSTANTIATE_TEST_SUITE_P(
    Nachrichten, ExportFallTest,
    ::testing::Values(
        TExportFall{6, -1, TSprache::Deutsch, "[OD] Speichere Vorrundenergebnisse Offenes Doppel",
                    "[OD] Speichern abgeschlossen", true},
        TExportFall{13, -1, TSprache::Deutsch, "[OD] Speichere Vorrundenergebnisse Offenes Doppel als PDF-Datei",
                    "[OD] Speichern abgeschlossen (PDF)", false},
        TExportFall{7, 0, TSprache::Deutsch, "[OD] Speichere Ergebnisse Profi-KO", "[OD] Speichern abgeschlossen", false},
        TExportFall{7, 1, TSprache::Englisch, "[OD] Saving results Semi-Pro-KO", "[OD] Save completed", false},
        TExportFall{14, 2, TSprache::Deutsch, "[OD] Speichere Ergebnisse Neulinge-KO als PDF-Datei",
                    "[OD] Speichern abgeschlossen (PDF)", false},
        TExportFall{14, 2, TSprache::Franzoesisch, "[OD] Enregistrement des résultats Amateur KO en fichier PDF",
                    "[OD] Enregistrement terminé (PDF)", false},
        // A bracket id outside 0..2 has no name: the reply ends with a blank.
        TExportFall{7, 5, TSprache::Deutsch, "[OD] Speichere Ergebnisse ", "[OD] Speichern abgeschlossen", false}));

TEST_F(BackgroundWorkerTest, OhneAutomatischenUploadWirdNichtsAngefordert)
{
    // Uploading as such stays active from SetUp(); just the automatic part is off. Both messages
    // that would otherwise request an upload are posted.
    fDaten->SetAutomatischerUpload(false);
    Post(NachrichtVorrundeExport, Auftrag(-1, {QStringLiteral("Vorrunde.xml")}));
    Post(NachrichtKORundenExport, Auftrag(-1, {QStringLiteral("Profi.xml")}));
    Abwarten();
    EXPECT_TRUE(fUploads->isEmpty());
    // Shows that the second job was really handled, so the empty upload list does not come from a
    // worker that did nothing.
    EXPECT_TRUE(QFileInfo::exists(fOrdner + QStringLiteral("Profi.xml")));
}

TEST_F(BackgroundWorkerTest, AlleKORundenOhneAntwortenUndDannDerUpload)
{
    const TExportAuftrag auftrag =
        Auftrag(-1, {QStringLiteral("OD_Profi.xml"), QStringLiteral("OD_Amateur.xml"), QStringLiteral("OD_Neuling.xml")});
    Post(NachrichtKORundenExport, auftrag);
    Abwarten();
    for (const TExportDatei& datei : auftrag.Dateien)
        EXPECT_TRUE(Geschrieben(datei)) << datei.Datei.toStdString();
    // Success is silent for this message: neither a start line nor a completion line, unlike the
    // export of a single bracket.
    EXPECT_TRUE(UploadLog().isEmpty());
    // One request covers all three files, not one request per bracket.
    EXPECT_EQ(*fUploads, QStringList{QStringLiteral("4:OD:3")});
}

TEST_F(BackgroundWorkerTest, OhneKORundenSchreibtNachricht10NichtsUndFordertDenUploadDochAn)
{
    Post(NachrichtKORundenExport, Auftrag(-1, {}));
    Abwarten();
    EXPECT_TRUE(QDir(fOrdner).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(UploadLog().isEmpty());
    // The count after the discipline is 0: the request goes out even though the job held no file.
    EXPECT_EQ(*fUploads, QStringList{QStringLiteral("4:OD:0")});
}

TEST_F(BackgroundWorkerTest, TurnierdateiWirdVomWorkerGeschrieben)
{
    const QString datei = fTurnier->BackupVerz() + QStringLiteral("Turnier.xml");
    // Sets the target path before the save is posted; the same path is then read back.
    fDaten->SetXMLDatei(datei);
    PosteTurnierdateiSpeichern();
    Abwarten();
    // The expected XML is built again here, which works because nothing changes the tournament
    // between the save and this comparison.
    EXPECT_EQ(Inhalt(datei), fDaten->GetTurnierdateiXML());
    EXPECT_EQ(UploadLog(), (QStringList{QStringLiteral("WriteUploadLog(0,Speichere Turnierdatei...)"),
                                        QStringLiteral("WriteUploadLog(5,Speichern abgeschlossen)")}));

    // Without a background task nothing is built or posted.
    ASSERT_TRUE(fBus->Stoppe(WorkerTaskBackground, TDaten::WorkerStoppWartezeitMs));
    // With the earlier file gone, any file found at the end must come from the second save
    // request.
    ASSERT_TRUE(QFile::remove(datei));
    PosteTurnierdateiSpeichern();
    // Delivers what is still queued for this thread, so a late write would be noticed by the check
    // below.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(QFileInfo::exists(datei));
}

// ---- Failed writes -----------------------------------------------------------------------------

TEST_F(BackgroundWorkerTest, FehlgeschlageneTurnierdateiIstEinFehler)
{
    const QString datei = fTurnier->BackupVerz() + QStringLiteral("Turnier.xml");
    Blockiere(datei);
    WorkerBus()->Post(WorkerTaskBackground, NachrichtTurnierdateiSpeichern,
                      QVariant::fromValue(TDateiInhalt{datei, QByteArray("<root/>"), 0, nullptr}));
    Abwarten();
    const QStringList log = UploadLog();
    // An assertion that stops the test, because the line below reads log[1] and needs both
    // entries.
    ASSERT_EQ(log.size(), 2);
    // Just the start of the line is compared, since the reason for the failure follows it.
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("WriteUploadLog(2,Fehler beim speichern der Turnierdatei"))) << log[1].toStdString();
}

// How an export file cannot be written: a folder in its place (for everyone) or a read-only
// results folder (root ignores that one).
enum class TSperreTestBackgroundworker { OrdnerStattDatei, SchreibgeschuetzterOrdner };

class ExportSperreTest : public BackgroundWorkerTest, public ::testing::WithParamInterface<TSperreTestBackgroundworker>
{
protected:
    // The skip comes before any tournament or worker is set up. GoogleTest still calls TearDown()
    // afterwards, where fGesperrt is false and no permissions are touched.
    void SetUp() override
    {
        if (GetParam() == TSperreTestBackgroundworker::SchreibgeschuetzterOrdner && ::geteuid() == 0)
            GTEST_SKIP() << "root ignores folder permissions";
        BackgroundWorkerTest::SetUp();
    }
    void TearDown() override
    {
        // The old permissions come back before the base class cleans up, since the files in a
        // read-only folder cannot be removed.
        if (fGesperrt)
            QFile(QDir(fOrdner).absolutePath()).setPermissions(fRechte);
        BackgroundWorkerTest::TearDown();
    }
    // Call it after the job is built and before it is posted. In the folder variant it blocks just
    // the given file; in the permission variant the whole results folder.
    void Sperren(const QString& aDatei)
    {
        if (GetParam() == TSperreTestBackgroundworker::OrdnerStattDatei) {
            Blockiere(aDatei);
            return;
        }
        // absolutePath() drops the trailing separator, so QFile addresses the folder itself.
        QFile ordner(QDir(fOrdner).absolutePath());
        fRechte = ordner.permissions();
        // Read and execute leave the folder listable and its entries reachable, while new files
        // cannot be created. fGesperrt is set after this succeeded, so TearDown() restores nothing
        // that was not changed.
        ASSERT_TRUE(ordner.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        fGesperrt = true;
    }

    // Holds the folder's former permissions; meaningful once fGesperrt is true.
    QFileDevice::Permissions fRechte;
    bool fGesperrt = false;
};

TEST_P(ExportSperreTest, FehlgeschlageneVorrundeMeldetFehlerUndFordertKeinenUploadAn)
{
    const TExportAuftrag auftrag = Auftrag(-1, {QStringLiteral("OD_Vorrunde.xml")});
    Sperren(auftrag.Dateien.front().Datei);
    Post(NachrichtVorrundeExport, auftrag);
    Abwarten();
    const QStringList log = UploadLog();
    ASSERT_EQ(log.size(), 2);
    // The start line is sent before the write is tried, so it appears even though the export
    // fails.
    EXPECT_EQ(log[0], QStringLiteral("WriteUploadLog(0,[OD] Speichere Vorrundenergebnisse Offenes Doppel)"));
    EXPECT_TRUE(log[1].startsWith(
        QStringLiteral("WriteUploadLog(2,Fehler beim speichern von [OD] Vorrundenergebnisse als XML-Datei: ")))
        << log[1].toStdString();
    EXPECT_TRUE(fUploads->isEmpty());
}

TEST_P(ExportSperreTest, FehlgeschlagenesPDFEndetMitFehlerStattErfolg)
{
    const TExportAuftrag auftrag = Auftrag(1, {QStringLiteral("OD_Amateur.pdf")});
    Sperren(auftrag.Dateien.front().Datei);
    Post(NachrichtKORundePDF, auftrag);
    Abwarten();
    const QStringList log = UploadLog();
    ASSERT_EQ(log.size(), 2);
    // Bracket 1 is named "Amateur-KO" in the German error line. The error takes the place of the
    // completion line, which the last check confirms.
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("WriteUploadLog(2,Fehler beim speichern von [OD] Amateur-KO als PDF-Datei: ")))
        << log[1].toStdString();
    EXPECT_TRUE(Fenster().filter(QStringLiteral("WriteUploadLog(5,")).isEmpty());
}

TEST_P(ExportSperreTest, Nachricht10SchreibtDieUebrigenRundenMeldetDenFehlerUndLaedtNichtHoch)
{
    const TExportAuftrag auftrag =
        Auftrag(-1, {QStringLiteral("OD_Profi.xml"), QStringLiteral("OD_Amateur.xml"), QStringLiteral("OD_Neuling.xml")});
    if (GetParam() == TSperreTestBackgroundworker::SchreibgeschuetzterOrdner)
        GTEST_SKIP() << "a read-only folder fails every bracket";
    // The first of the three files is blocked, so the two written ones prove that the worker
    // carries on after a failure instead of stopping at it.
    Sperren(auftrag.Dateien.front().Datei);
    Post(NachrichtKORundenExport, auftrag);
    Abwarten();
    EXPECT_TRUE(Geschrieben(auftrag.Dateien[1]));
    EXPECT_TRUE(Geschrieben(auftrag.Dateien[2]));
    const QStringList log = UploadLog();
    // The error is the only line, as this message has no start reply. It names the file that
    // failed, because the job covers several.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("WriteUploadLog(2,Fehler beim speichern von [OD] KO-Runden als XML-Datei: ")));
    EXPECT_TRUE(log[0].contains(QStringLiteral("OD_Profi.xml"))) << log[0].toStdString();
    // Two of three files were written, yet a partial result must not be uploaded.
    EXPECT_TRUE(fUploads->isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sperren, ExportSperreTest,
                         ::testing::Values(TSperreTestBackgroundworker::OrdnerStattDatei, TSperreTestBackgroundworker::SchreibgeschuetzterOrdner));

TEST_F(BackgroundWorkerTest, AuftragMitAufbaufehlerSchreibtDasGebauteUndMeldetDenFehler)
{
    TExportAuftrag auftrag = Auftrag(0, {QStringLiteral("OD_Profi.xml")});
    // The job already carries an error from being built, along with one usable file. The worker
    // must write that file and still end with the error.
    auftrag.Fehler = QStringLiteral("KO-Runde nicht gefunden");
    Post(NachrichtKORundeExport, auftrag);
    Abwarten();
    EXPECT_TRUE(QFileInfo::exists(auftrag.Dateien.front().Datei));
    // The full error line can be compared here, since its reason is the text set above and not one
    // from the system.
    EXPECT_EQ(UploadLog(), (QStringList{QStringLiteral("WriteUploadLog(0,[OD] Speichere Ergebnisse Profi-KO)"),
                                        QStringLiteral("WriteUploadLog(2,Fehler beim speichern von [OD] Profi-KO als "
                                                       "XML-Datei: KO-Runde nicht gefunden)")}));
}

} // namespace
