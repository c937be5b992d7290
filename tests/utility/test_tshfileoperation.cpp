/*
 * Checks file jobs that copy, move, delete or rename a list of sources, driven by flags and
 * numeric codes in the style of the Windows shell. The first tests stay in memory and cover the
 * conversion of flags, operation codes and line lists. The fixture tests work on real files in a
 * temporary folder: Schreibe lays out the files, Fuehre runs one job on relative names and returns
 * its code, and Lies and Da look at what is left on disk. Where a test needs the object after the
 * run, or a path that must not be resolved against that folder, it builds the operation itself.
 */
#include "utility/tshfileoperation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace {

TEST(SHFileOperationFlags, EachFlagIsItsBitOfTheWord)
{
    // The position of a flag in the enumeration is its bit number, so a flag inserted in the
    // middle would shift the codes of those behind it. Both directions are checked for all 16 bits
    // of the word.
    for (int i = 0; i < 16; ++i) {
        const auto flag = static_cast<TSHFileOperationFlag>(i);
        TSHFileOperation op;
        op.SetFlags({flag});
        EXPECT_EQ(op.APIFlags(), 1u << i) << i;
        op.SetFlagsByAPI(static_cast<quint16>(1u << i));
        EXPECT_EQ(op.Flags(), TSHFileOperationFlags{flag}) << i;
    }
    // fofSilent is bit 2 (0x04) and fofNoConfirmation bit 4 (0x10), together 0x14. In the next
    // line, bit 7 (0x80) and bit 9 (0x200) make 0x280.
    EXPECT_EQ(TSHFileOperationFlags({fofSilent, fofNoConfirmation}).Bits(), 0x0014);
    EXPECT_EQ(TSHFileOperationFlags({fofFilesOnly, fofNoConfirmMakeDir}).Bits(), 0x0280);

    TSHFileOperation op;
    // The lowest and the highest bit together: bit 15 must survive the way through the 16-bit word
    // without being lost or extended as a sign.
    op.SetFlagsByAPI(0x8001);
    EXPECT_TRUE(op.Flags().Contains(fofMultiDestFiles));
    EXPECT_TRUE(op.Flags().Contains(fofNoRecurseReparse));
    EXPECT_FALSE(op.Flags().Contains(fofSilent));
    EXPECT_EQ(op.APIFlags(), 0x8001);
}

TEST(SHFileOperation, OperationsAndTheirCodes)
{
    TSHFileOperation op;
    EXPECT_EQ(op.Operation(), fotCopy);
    EXPECT_EQ(op.APIOperation(), 2);
    EXPECT_TRUE(op.Flags().IsEmpty());
    EXPECT_FALSE(op.Aborted());
    EXPECT_EQ(op.FileOpResult(), 0);

    const std::pair<TSHFileOperationType, int> paare[] = {{fotMove, 1}, {fotCopy, 2}, {fotDelete, 3}, {fotRename, 4}};
    for (const auto& [typ, code] : paare) {
        op.SetOperation(typ);
        EXPECT_EQ(op.APIOperation(), code);
    }
    // Unknown codes such as 0 and 99 show up as fotCopy, but APIOperation still returns the number
    // that was set. Execution depends on that difference: a job with code 99 is refused and does
    // not run as a copy.
    const std::pair<int, TSHFileOperationType> vonAPI[] = {{1, fotMove}, {2, fotCopy}, {3, fotDelete},
                                                           {4, fotRename}, {0, fotCopy}, {99, fotCopy}};
    for (const auto& [code, typ] : vonAPI) {
        op.SetOperationByAPI(code);
        EXPECT_EQ(op.Operation(), typ) << code;
        EXPECT_EQ(op.APIOperation(), code) << code;
    }
}

TEST(SHFileOperation, SourceAndTargetFileAreTheFirstLine)
{
    TSHFileOperation op;
    EXPECT_EQ(op.SourceFile(), QString());
    // CR LF counts as one break, and a lone LF or CR as one each, so four names come out with no
    // empty entry between a and b.
    op.SetSourceFile(QStringLiteral("a\r\nb\nc\rd"));
    EXPECT_EQ(op.SourceList(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(op.SourceFile(), QStringLiteral("a"));
    // Setting the source file replaces the whole list, and a break at the end adds no empty second
    // entry.
    op.SetSourceFile(QStringLiteral("x\r\n"));
    EXPECT_EQ(op.SourceList(), QStringList{QStringLiteral("x")});
    op.SetTargetFile(QStringLiteral("ziel"));
    EXPECT_EQ(op.TargetFile(), QStringLiteral("ziel"));
    // An empty name clears the list. A single empty entry would instead count as a target when the
    // job runs.
    op.SetTargetFile(QString());
    EXPECT_TRUE(op.TargetList().isEmpty());
}

// Googletest builds a new fixture object for each test, so every test starts with its own empty
// folder and cannot see files of another.
class SHFileOperationTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no job starts without a valid
    // folder to work in.
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }

    QString P(const QString& aRelativ) const { return fDir.filePath(aRelativ); }
    // Creates the parent folders first, so a test can lay out a tree just by naming its files. An
    // existing file is overwritten, which the collision test uses to restore the old content.
    void Schreibe(const QString& aRelativ, const QByteArray& aInhalt = "inhalt") const
    {
        QDir().mkpath(QFileInfo(P(aRelativ)).path());
        QFile datei(P(aRelativ));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(aInhalt);
    }
    // A file that cannot be opened yields a marker text, so a missing file is not mistaken for an
    // empty one.
    QByteArray Lies(const QString& aRelativ) const
    {
        QFile datei(P(aRelativ));
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
    }
    // exists() follows a link and reports false when its target is gone. The second check makes a
    // dangling link count as present, so a deletion that leaves one behind is noticed.
    bool Da(const QString& aRelativ) const
    {
        const QFileInfo info(P(aRelativ));
        return info.exists() || info.isSymLink();
    }
    // Each call uses a fresh operation, so flags and lists do not carry over from one job to the
    // next. Sources and targets are both resolved against the temporary folder, masks included.
    // The returned code must equal the stored one, and no job may report itself as aborted.
    int Fuehre(TSHFileOperationType aTyp, const QStringList& aQuellen, const QStringList& aZiele,
               TSHFileOperationFlags aFlags = {})
    {
        TSHFileOperation op;
        op.SetOperation(aTyp);
        op.SetFlags(aFlags);
        for (const QString& q : aQuellen)
            op.SourceList().append(P(q));
        for (const QString& z : aZiele)
            op.TargetList().append(P(z));
        const int rc = op.ExecuteOperation();
        EXPECT_EQ(rc, op.FileOpResult());
        EXPECT_FALSE(op.Aborted());
        return rc;
    }

    QTemporaryDir fDir;
};

TEST_F(SHFileOperationTest, ATargetAddsMultiDestFilesButADeleteIgnoresTargets)
{
    Schreibe(QStringLiteral("a.txt"));
    TSHFileOperation op;
    op.SetFlags({fofSilent});
    op.SourceList().append(P(QStringLiteral("a.txt")));
    op.TargetList().append(P(QStringLiteral("b.txt")));
    EXPECT_EQ(op.ExecuteOperation(), 0);
    EXPECT_TRUE(op.Flags().Contains(fofMultiDestFiles));
    // Running with a target adds bit 0 to the flags that were set: 0x0004 for fofSilent becomes
    // 0x0005.
    EXPECT_EQ(op.APIFlags(), 0x0005);
    // SetFlags replaces the whole set and so drops the bit added by the run. Without this, the
    // check after the second run would find the old bit and prove nothing.
    op.SetFlags({fofSilent});
    op.Reset();
    EXPECT_TRUE(op.SourceList().isEmpty());
    EXPECT_TRUE(op.TargetList().isEmpty());
    EXPECT_EQ(op.ExecuteOperation(), SHFO_KEINE_QUELLE);
    EXPECT_FALSE(op.Flags().Contains(fofMultiDestFiles)) << "no targets, nothing added";

    TSHFileOperation loeschen;
    loeschen.SetOperation(fotDelete);
    loeschen.SourceList().append(P(QStringLiteral("a.txt")));
    // b.txt exists from the copy above. It is named as a target here to show that a delete neither
    // touches it nor adds the flag.
    loeschen.TargetList().append(P(QStringLiteral("b.txt")));
    EXPECT_EQ(loeschen.ExecuteOperation(), 0);
    EXPECT_FALSE(loeschen.Flags().Contains(fofMultiDestFiles));
    EXPECT_FALSE(Da(QStringLiteral("a.txt")));
    EXPECT_TRUE(Da(QStringLiteral("b.txt")));

    // Reset keeps the operation type; the object is still set to delete afterwards.
    loeschen.Reset();
    EXPECT_EQ(loeschen.FileOpResult(), 0);
    EXPECT_EQ(loeschen.Operation(), fotDelete);
}

TEST_F(SHFileOperationTest, CopiesFilesAndFolders)
{
    Schreibe(QStringLiteral("a.txt"), "A");
    Schreibe(QStringLiteral("b.txt"), "B");
    Schreibe(QStringLiteral("ordner/.versteckt"), "V");
    Schreibe(QStringLiteral("ordner/unter/c.txt"), "C");
    QDir().mkpath(P(QStringLiteral("ordner/leer")));
    QDir().mkpath(P(QStringLiteral("vorhanden")));

    // One target per source: the new name, or into an existing folder under the source's name.
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("a.txt")}, {QStringLiteral("neu/kopie.txt")}), 0);
    EXPECT_EQ(Lies(QStringLiteral("neu/kopie.txt")), "A");
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("a.txt")}, {QStringLiteral("vorhanden")}), 0);
    EXPECT_EQ(Lies(QStringLiteral("vorhanden/a.txt")), "A");
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("a.txt"), QStringLiteral("b.txt")},
                     {QStringLiteral("paar/1.txt"), QStringLiteral("paar/2.txt")}),
              0);
    EXPECT_EQ(Lies(QStringLiteral("paar/2.txt")), "B");

    // Several sources and one target: the target is a folder, created when missing.
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("a.txt"), QStringLiteral("b.txt")}, {QStringLiteral("sammel")}), 0);
    EXPECT_EQ(Lies(QStringLiteral("sammel/a.txt")), "A");
    EXPECT_EQ(Lies(QStringLiteral("sammel/b.txt")), "B");

    // A folder with everything in it.
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("ordner")}, {QStringLiteral("kopie")}), 0);
    EXPECT_EQ(Lies(QStringLiteral("kopie/unter/c.txt")), "C");
    EXPECT_EQ(Lies(QStringLiteral("kopie/.versteckt")), "V");
    EXPECT_TRUE(QFileInfo(P(QStringLiteral("kopie/leer"))).isDir());
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("ordner")}, {QStringLiteral("vorhanden")}), 0);
    EXPECT_EQ(Lies(QStringLiteral("vorhanden/ordner/unter/c.txt")), "C");
    EXPECT_EQ(Lies(QStringLiteral("ordner/unter/c.txt")), "C");

    // A mask with fofFilesOnly takes the files only.
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("ordner/*.*")}, {QStringLiteral("nurdateien")}, {fofFilesOnly}), 0);
    EXPECT_TRUE(Da(QStringLiteral("nurdateien/.versteckt")));
    EXPECT_FALSE(Da(QStringLiteral("nurdateien/unter")));
}

TEST_F(SHFileOperationTest, ExistingTargetsAreReplacedOnlyWhenAllowed)
{
    Schreibe(QStringLiteral("a.txt"), "neu");
    Schreibe(QStringLiteral("ziel/a.txt"), "alt");
    struct Case {
        TSHFileOperationFlags flags;
        int rc;
        QByteArray inhalt;
        bool neuerName;
    };
    // fofSilent alone is no consent to overwrite and gives the same refusal as no flags. With
    // fofRenameOnCollision the old file keeps its content and the copy gets the name "a (2).txt";
    // only fofNoConfirmation replaces it.
    const Case cases[] = {
        {{}, SHFO_ZIEL_VORHANDEN, "alt", false},
        {{fofSilent}, SHFO_ZIEL_VORHANDEN, "alt", false},
        {{fofRenameOnCollision}, 0, "alt", true},
        {{fofNoConfirmation}, 0, "neu", false},
    };
    for (const auto& c : cases) {
        // Clears what the row before left behind. Otherwise the renamed copy from the third row
        // would still be there in the fourth, where no new name is expected.
        QFile::remove(P(QStringLiteral("ziel/a (2).txt")));
        Schreibe(QStringLiteral("ziel/a.txt"), "alt");
        EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("a.txt")}, {QStringLiteral("ziel/a.txt")}, c.flags), c.rc);
        EXPECT_EQ(Lies(QStringLiteral("ziel/a.txt")), c.inhalt);
        EXPECT_EQ(Da(QStringLiteral("ziel/a (2).txt")), c.neuerName);
    }
    // Never onto itself, not even with fofNoConfirmation.
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("a.txt")}, {QStringLiteral("a.txt")}, {fofNoConfirmation}), SHFO_ZIEL_VORHANDEN);
    EXPECT_EQ(Lies(QStringLiteral("a.txt")), "neu");
    // A move onto itself is the riskier case: removing the target first would destroy the only
    // copy.
    EXPECT_EQ(Fuehre(fotMove, {QStringLiteral("a.txt")}, {QStringLiteral("a.txt")}, {fofNoConfirmation}), SHFO_ZIEL_VORHANDEN);
    EXPECT_EQ(Lies(QStringLiteral("a.txt")), "neu");
}

TEST_F(SHFileOperationTest, MovesFilesAndMergesFolders)
{
    Schreibe(QStringLiteral("voranmeldung/v1.xml"), "1");
    Schreibe(QStringLiteral("voranmeldung/v2.xml"), "2");
    Schreibe(QStringLiteral("voranmeldung/archiv/alt.xml"), "0");
    // As the data hub archives: pairs of source and target, files only, folder created silently.
    EXPECT_EQ(Fuehre(fotMove, {QStringLiteral("voranmeldung/v1.xml"), QStringLiteral("voranmeldung/v2.xml")},
                     {QStringLiteral("voranmeldung/archiv/v1.xml"), QStringLiteral("voranmeldung/archiv/v2.xml")},
                     {fofFilesOnly, fofNoConfirmMakeDir}),
              0);
    EXPECT_FALSE(Da(QStringLiteral("voranmeldung/v1.xml")));
    EXPECT_EQ(Lies(QStringLiteral("voranmeldung/archiv/v2.xml")), "2");

    Schreibe(QStringLiteral("b/x/eins.txt"), "1");
    Schreibe(QStringLiteral("ziel/x/zwei.txt"), "2");
    // ziel exists, so b/x goes to ziel/x, which exists too. The two folders are merged without
    // fofNoConfirmation, since no file in one has the same name as a file in the other.
    EXPECT_EQ(Fuehre(fotMove, {QStringLiteral("b/x")}, {QStringLiteral("ziel")}), 0);
    EXPECT_EQ(Lies(QStringLiteral("ziel/x/eins.txt")), "1");
    EXPECT_EQ(Lies(QStringLiteral("ziel/x/zwei.txt")), "2");
    EXPECT_FALSE(Da(QStringLiteral("b/x")));

    // A folder into itself: refused, nothing moved.
    EXPECT_EQ(Fuehre(fotMove, {QStringLiteral("ziel")}, {QStringLiteral("ziel/x/tiefer")}), SHFO_ZIEL_IN_QUELLE);
    // ziel/x is an existing folder, so the copy would go to ziel/x/ziel, inside its own source,
    // and would keep meeting its own output.
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("ziel")}, {QStringLiteral("ziel/x")}), SHFO_ZIEL_IN_QUELLE);
    EXPECT_EQ(Lies(QStringLiteral("ziel/x/eins.txt")), "1");
    EXPECT_FALSE(Da(QStringLiteral("ziel/x/tiefer")));
}

TEST_F(SHFileOperationTest, MovesAcrossFileSystemsByCopyAndDelete)
{
    // /dev/shm is usually a file system in memory on Linux, so a plain rename from the temporary
    // folder cannot reach it.
    QTemporaryDir anderes(QStringLiteral("/dev/shm/quib-XXXXXX"));
    // Skips where the folder cannot be created or shares its root with the temporary folder,
    // because the job would then not cross a file system boundary.
    if (!anderes.isValid() || QStorageInfo(anderes.path()).rootPath() == QStorageInfo(fDir.path()).rootPath())
        GTEST_SKIP() << "no second file system at hand";
    Schreibe(QStringLiteral("m/a.txt"), "A");
    Schreibe(QStringLiteral("m/unter/b.txt"), "B");
    TSHFileOperation op;
    op.SetOperation(fotMove);
    op.SourceList().append(P(QStringLiteral("m")));
    // This target lies outside the temporary folder, so Fuehre, which resolves names against that
    // folder, cannot be used.
    op.TargetList().append(anderes.filePath(QStringLiteral("m")));
    EXPECT_EQ(op.ExecuteOperation(), 0);
    EXPECT_FALSE(Da(QStringLiteral("m")));
    QFile b(anderes.filePath(QStringLiteral("m/unter/b.txt")));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), "B");
}

TEST_F(SHFileOperationTest, DeletesFilesFoldersAndMasks)
{
    Schreibe(QStringLiteral("d/a.txt"));
    Schreibe(QStringLiteral("d/b.sav"));
    Schreibe(QStringLiteral("d/unter/c.txt"));
    Schreibe(QStringLiteral("e/x.txt"));
    // The mask applies to the folder d itself and does not descend: d/unter/c.txt matches *.txt by
    // name but stays.
    EXPECT_EQ(Fuehre(fotDelete, {QStringLiteral("d/*.txt")}, {}), 0);
    EXPECT_FALSE(Da(QStringLiteral("d/a.txt")));
    EXPECT_TRUE(Da(QStringLiteral("d/b.sav")));
    EXPECT_TRUE(Da(QStringLiteral("d/unter/c.txt")));

    // Every source is checked before anything is deleted.
    EXPECT_EQ(Fuehre(fotDelete, {QStringLiteral("e"), QStringLiteral("fehlt")}, {}), SHFO_QUELLE_FEHLT);
    EXPECT_TRUE(Da(QStringLiteral("e/x.txt")));

    EXPECT_EQ(Fuehre(fotDelete, {QStringLiteral("d"), QStringLiteral("e")}, {}), 0);
    EXPECT_FALSE(Da(QStringLiteral("d")));
    EXPECT_FALSE(Da(QStringLiteral("e")));
}

TEST_F(SHFileOperationTest, LinksAreHandledAsLinks)
{
    QTemporaryDir aussen;
    ASSERT_TRUE(aussen.isValid());
    const QString aussenDatei = aussen.filePath(QStringLiteral("wichtig.txt"));
    {
        QFile f(aussenDatei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("W");
    }
    Schreibe(QStringLiteral("o/a.txt"));
    // One link leads to a folder and one to a file, both outside the tree that is copied and
    // deleted. Following the first would pull foreign files into the copy.
    ASSERT_TRUE(QFile::link(aussen.path(), P(QStringLiteral("o/zumOrdner"))));
    ASSERT_TRUE(QFile::link(aussenDatei, P(QStringLiteral("o/zurDatei"))));

    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("o")}, {QStringLiteral("k")}), 0);
    EXPECT_TRUE(QFileInfo(P(QStringLiteral("k/zumOrdner"))).isSymLink());
    EXPECT_TRUE(QFileInfo(P(QStringLiteral("k/zurDatei"))).isSymLink());

    // A delete that followed zumOrdner would empty the outer folder, so wichtig.txt surviving is
    // the proof that only the links were removed.
    EXPECT_EQ(Fuehre(fotDelete, {QStringLiteral("o"), QStringLiteral("k")}, {}), 0);
    EXPECT_FALSE(Da(QStringLiteral("o")));
    EXPECT_TRUE(QFileInfo::exists(aussenDatei));
}

TEST_F(SHFileOperationTest, RenamesInPlace)
{
    Schreibe(QStringLiteral("r/alt.txt"), "R");
    Schreibe(QStringLiteral("r/belegt.txt"), "B");
    EXPECT_EQ(Fuehre(fotRename, {QStringLiteral("r/alt.txt")}, {QStringLiteral("r/neu.txt")}), 0);
    EXPECT_EQ(Lies(QStringLiteral("r/neu.txt")), "R");
    EXPECT_FALSE(Da(QStringLiteral("r/alt.txt")));

    // Built by hand because Fuehre would turn the bare target name into a full path and so hide
    // the case under test.
    TSHFileOperation op;
    op.SetOperation(fotRename);
    op.SourceList().append(P(QStringLiteral("r/neu.txt")));
    op.TargetList().append(QStringLiteral("kurz.txt")); // a bare name stays in the source's folder
    EXPECT_EQ(op.ExecuteOperation(), 0);
    EXPECT_EQ(Lies(QStringLiteral("r/kurz.txt")), "R");

    // A rename without flags refuses a name already in use, and the file holding that name keeps
    // its content.
    EXPECT_EQ(Fuehre(fotRename, {QStringLiteral("r/kurz.txt")}, {QStringLiteral("r/belegt.txt")}), SHFO_ZIEL_VORHANDEN);
    EXPECT_EQ(Lies(QStringLiteral("r/belegt.txt")), "B");
}

TEST_F(SHFileOperationTest, RefusesWhatDoesNotFit)
{
    Schreibe(QStringLiteral("a.txt"));
    Schreibe(QStringLiteral("b.txt"));
    Schreibe(QStringLiteral("c.txt"));
    EXPECT_EQ(Fuehre(fotCopy, {}, {QStringLiteral("x")}), SHFO_KEINE_QUELLE);
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("a.txt")}, {}), SHFO_ZIELE_UNPASSEND);
    // Three sources and two targets fit neither rule: there is no target for each source, and no
    // single folder for all.
    EXPECT_EQ(Fuehre(fotCopy, {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")},
                     {QStringLiteral("x"), QStringLiteral("y")}),
              SHFO_ZIELE_UNPASSEND);
    EXPECT_EQ(Fuehre(fotMove, {QStringLiteral("fehlt.txt")}, {QStringLiteral("x")}), SHFO_QUELLE_FEHLT);
    // With a copy, two sources and one target would mean a folder to collect them in. A rename has
    // no such reading and refuses.
    EXPECT_EQ(Fuehre(fotRename, {QStringLiteral("a.txt"), QStringLiteral("b.txt")}, {QStringLiteral("x")}),
              SHFO_ZIELE_UNPASSEND);
    // The refused jobs must leave nothing behind, not even a target folder created before the
    // check failed.
    EXPECT_FALSE(Da(QStringLiteral("x")));
    EXPECT_FALSE(Da(QStringLiteral("y")));

    TSHFileOperation op;
    // Operation() would report fotCopy for this code. The refusal shows that execution goes by the
    // raw number, so a wrong code does not copy anything.
    op.SetOperationByAPI(99);
    op.SourceList().append(P(QStringLiteral("a.txt")));
    op.TargetList().append(P(QStringLiteral("z.txt")));
    EXPECT_EQ(op.ExecuteOperation(), SHFO_UNBEKANNTE_OPERATION);
    EXPECT_FALSE(Da(QStringLiteral("z.txt")));
}

} // namespace
