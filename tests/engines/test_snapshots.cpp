// The discipline snapshots: file names and numbering, the document, the journal line, the
// shared snapshot count, failures that must not consume a number, the folder named by the short
// code, reading a snapshot back, and the engine steps that write one.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <tl/expected.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../model/logmitschnitt.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "engines/twiederherstellung_auswahl.h"
#include "korundefixture.h"
#include "model/ports/iworkerbus.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "model/xmlfunktionen.h"
#include "support/recordingports.h"
#include "turnierfixture.h"

namespace {

// Start day of the test tournament. It returns in every automatic file name below as "14_05_2022".
const QDateTime kTurnierstart(QDate(2022, 5, 14), QTime(10, 0));

// Reads a whole file into a new document and returns null if it cannot be opened or parsed.
// Callers must keep the returned pointer while they use nodes from it, since nodes are mere
// handles into the document.
std::unique_ptr<pugi::xml_document> LadeDokument(const QString& aPfad)
{
    auto dokument = std::make_unique<pugi::xml_document>();
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray inhalt = datei.readAll();
    // load_buffer works on its own copy of the bytes, so the document stays valid after inhalt is
    // gone.
    if (!dokument->load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size())))
        return nullptr;
    return dokument;
}

// Writes with the program's own serialiser, replacing an existing file. It returns void because
// the ASSERT macros need that; a failure ends this helper and marks the test failed, but the
// caller continues. The file is closed on return, so it can be read at once.
void SpeichereDokument(const pugi::xml_document& aDokument, const QString& aPfad)
{
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray text = XMLDokumentAlsText(aDokument);
    ASSERT_EQ(datei.write(text), text.size());
}

// A missing attribute yields an empty text, as pugixml returns an empty value for it. Where the
// difference matters, the tests look at the attribute itself.
QString Attribut(const pugi::xml_node& aElement, const char* aName)
{
    return QString::fromUtf8(aElement.attribute(aName).value());
}

// The "Beschreibung" of every snapshot in aOrdner, in file-name order.
QStringList Beschreibungen(const QString& aOrdner)
{
    QStringList texte;
    // Sorting by name equals sorting by number as long as the numbers have four digits, thanks to
    // the leading zeros.
    const QStringList namen = QDir(aOrdner).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& name : namen) {
        // Files that do not parse, such as the empty ones a test plants, are passed over without a
        // failure.
        if (auto dokument = LadeDokument(aOrdner + name))
            texte.append(Attribut(dokument->child("root").child("Aktion"), "Beschreibung"));
    }
    return texte;
}

// Sets the running tournament up the way the set-up dialogs leave it: named, with a start
// day and its backup folder.
void RichteTurnierEin(TTurnier& aTurnier)
{
    aTurnier.SetName(QStringLiteral("Stadtpokal"));
    aTurnier.SetOrt(QStringLiteral("Hausen"));
    aTurnier.SetTurnierstart(kTurnierstart);
    aTurnier.SetTurnierende(kTurnierstart.addDays(1));
    // Name and start day are set before the tournament derives its file name and backup folder.
    // The disciplines' folders lie inside that folder, so they can be set up only after this.
    aTurnier.ErstelleDateiname();
    aTurnier.SetBackupVerz();
}

// The status lines posted to the bus, in posting order. Each successful snapshot announces itself
// by such a line, so the list also shows when none was written.
QStringList GepostetesStatuszeilen(const RecordingWorkerBus& aBus)
{
    QStringList zeilen;
    for (const auto& post : aBus.Posts) {
        if (post.Task == WorkerTaskStatus && post.Nachricht == NachrichtStatuszeile)
            zeilen.append(post.Wert.toString());
    }
    return zeilen;
}

// Fixture with a named tournament, its backup folder and a recording bus. Disciplines and tables
// come from its helpers, and what a save posts is read back through Statuszeilen().
class SnapshotTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        // The recording bus is in place before any snapshot can be written, so no status line is
        // missed.
        SetWorkerBus(&FBus);
        RichteTurnierEin(Turnier());
        // All paths in the tests are built on this folder; with an empty one they would point
        // elsewhere, so the test stops here.
        ASSERT_FALSE(Turnier().BackupVerz().isEmpty());
    }

    // Gives the new discipline its backup folder, named after its short code. Without that step a
    // save has no target and fails.
    TDisziplin* Disziplin(int aSlot, const QString& aBezeichnung)
    {
        TDisziplin* disziplin = NeueDisziplin(aSlot, aBezeichnung);
        disziplin->SetBackupVerz();
        return disziplin;
    }

    // An active table that the slot may use in the preliminary round. FDaten takes ownership; the
    // returned pointer is only for looking at it.
    TTisch* Tisch(int aNummer, int aSlot)
    {
        auto tisch = std::make_unique<TTisch>(aNummer);
        tisch->SetAktiv(true);
        tisch->SetZuordnung(aSlot, TTisch::RundenartVorrunde, true);
        return FDaten->AddTisch(std::move(tisch));
    }

    QStringList Statuszeilen() const { return GepostetesStatuszeilen(FBus); }

    // Declared before the bus, which is constructed with it.
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
};

// ---- Names, numbering, document, journal line ------------------------------------------------

TEST_F(SnapshotTest, ErsterSnapshotTraegtKuerzelUndStartdatumDerNaechsteDieNummerEins)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    ASSERT_EQ(he->BackupVerz(), Turnier().BackupVerz() + QStringLiteral("HE/"));

    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: Runde 1 beendet.")));
    // The name is made of the four-digit number, the short code and the start day: 0000, HE,
    // 14_05_2022.
    const QString erste = he->BackupVerz() + QStringLiteral("0000_HE_14_05_2022.xml");
    EXPECT_TRUE(QFileInfo(erste).isFile());
    EXPECT_EQ(he->AktBackupDatei(), erste);
    // The count is the number the next file will get: 1 after file 0000, and 2 after file 0001.
    EXPECT_EQ(he->BackupCount(), 1);

    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: Runde 2 beendet.")));
    EXPECT_EQ(he->AktBackupDatei(), he->BackupVerz() + QStringLiteral("0001_HE_14_05_2022.xml"));
    EXPECT_EQ(he->BackupCount(), 2);
    EXPECT_EQ(Beschreibungen(he->BackupVerz()),
              QStringList({QStringLiteral("HE: Runde 1 beendet."), QStringLiteral("HE: Runde 2 beendet.")}));
}

TEST_F(SnapshotTest, StatuszeileNenntDateiUndKuerzel)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    // Draws three transaction numbers so that the value in the line is not simply the initial one.
    for (int i = 0; i < 3; ++i)
        (void)FDaten->GetTransaktionsnummer();
    // Read before saving. The expected line holds the same value, so a snapshot reports the
    // current transaction number and does not draw a new one.
    const QString dbt = QStringLiteral("DBT%1").arg(FDaten->AktuelleTransaktionsnummer());

    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: Runde 1 beendet.")));
    // Fields in order: slot 3, type 30, the transaction number, the file name without its folder,
    // and the text for the journal.
    const QString erwartet =
        QStringLiteral("3###30###") + dbt + QStringLiteral("###0000_HE_14_05_2022.xml###HE: Statusdatei gespeichert");
    EXPECT_EQ(Statuszeilen(), QStringList({erwartet}));
    // Without a file name the field reads -1; other types are the leading fields alone.
    EXPECT_EQ(he->GetStatusStr(STATUS_BACKUPDATEI, QString()),
              QStringLiteral("3###30###") + dbt + QStringLiteral("###-1###HE: Statusdatei gespeichert"));
    EXPECT_EQ(he->GetStatusStr(STATUS_RUNDE_ERSTELLT, QStringLiteral("x.xml")),
              QStringLiteral("3###21###") + dbt + QStringLiteral("###"));
}

// Pins the layout of the document: the XML declaration, the order of the two children, the
// attributes of the action, and that the discipline carries its playing state too.
TEST_F(SnapshotTest, DokumentHaeltAktionUndDieDisziplinInVollerForm)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    he->SetMaxRunden(5);
    NeuesTeam(he);
    Tisch(1, 3);
    // The text holds the characters that XML has to escape; it must come back unchanged when read.
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: Teams <&> \"gelost\"")));

    QFile datei(he->AktBackupDatei());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // Checked on the raw bytes, because the parsed document does not keep the declaration.
    EXPECT_TRUE(datei.readAll().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    const auto dokument = LadeDokument(he->AktBackupDatei());
    ASSERT_TRUE(dokument);
    const pugi::xml_node wurzel = dokument->document_element();
    EXPECT_STREQ(wurzel.name(), "root");
    std::vector<std::string> kinder;
    for (const pugi::xml_node& kind : wurzel.children())
        kinder.emplace_back(kind.name());
    EXPECT_EQ(kinder, (std::vector<std::string>{"Aktion", "Disziplin"}));

    const pugi::xml_node aktion = wurzel.child("Aktion");
    std::vector<std::string> attribute;
    for (const pugi::xml_attribute& a : aktion.attributes())
        attribute.emplace_back(a.name());
    // Names and order are both fixed here, so an added or moved attribute shows up.
    EXPECT_EQ(attribute, (std::vector<std::string>{"Beschreibung", "Zeitpunkt", "Backupcount"}));
    EXPECT_EQ(Attribut(aktion, "Beschreibung"), QStringLiteral("HE: Teams <&> \"gelost\""));
    static const QRegularExpression zeit(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(zeit.match(Attribut(aktion, "Zeitpunkt")).hasMatch()) << Attribut(aktion, "Zeitpunkt").toStdString();
    // The count is the value before this save: the first snapshot of the tournament carries 0.
    EXPECT_EQ(Attribut(aktion, "Backupcount"), QStringLiteral("0"));

    // The full form carries the playing state: phase flags, round system, table lists.
    const pugi::xml_node disziplin = wurzel.child("Disziplin");
    EXPECT_EQ(Attribut(disziplin, "Bezeichnung"), QStringLiteral("HE"));
    EXPECT_EQ(Attribut(disziplin, "MaxRunden"), QStringLiteral("5"));
    EXPECT_TRUE(disziplin.attribute("Gestartet"));
    EXPECT_TRUE(disziplin.attribute("AktRunde"));
    EXPECT_EQ(std::distance(disziplin.child("Teams").children("Team").begin(),
                            disziplin.child("Teams").children("Team").end()),
              1);
    // The list names the table by its number; table 1 was assigned to slot 3 above.
    EXPECT_STREQ(disziplin.child("TischeVorrunde").child("Tisch").text().get(), "1");
}

// Four saves in the order HE, tables, OD, HE must carry the counts 0, 1, 2 and 3, whereas the file
// numbers run separately: HE has 0000 and 0001, OD and the tables have 0000 each.
TEST_F(SnapshotTest, BackupcountZaehltDieSnapshotsAllerDisziplinenUndDerTische)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    TDisziplin* od = Disziplin(0, QStringLiteral("OD"));
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: a")));
    ASSERT_TRUE(FDaten->SaveTischeAsXML(QStringLiteral("Tische"), QString()));
    ASSERT_TRUE(od->SaveStatusAsXML(QStringLiteral("OD: b")));
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: c")));

    // Gives an empty text if the file is missing or unreadable, which matches none of the expected
    // numbers and so fails the comparison.
    const auto backupcount = [](const QString& aDatei) {
        const auto dokument = LadeDokument(aDatei);
        return dokument ? Attribut(dokument->child("root").child("Aktion"), "Backupcount") : QString();
    };
    EXPECT_EQ(backupcount(he->BackupVerz() + QStringLiteral("0000_HE_14_05_2022.xml")), QStringLiteral("0"));
    EXPECT_EQ(backupcount(Turnier().BackupVerz() + QStringLiteral("0000_Tische_14_05_2022.xml")), QStringLiteral("1"));
    // Each discipline numbers its files from 0, the count runs on across all of them.
    EXPECT_EQ(backupcount(od->BackupVerz() + QStringLiteral("0000_OD_14_05_2022.xml")), QStringLiteral("2"));
    EXPECT_EQ(backupcount(he->BackupVerz() + QStringLiteral("0001_HE_14_05_2022.xml")), QStringLiteral("3"));
    EXPECT_EQ(FDaten->BackupCount(), 4);
    // The second status line belongs to the table snapshot. It has slot -1, since no discipline
    // owns it, and its own type 31.
    EXPECT_TRUE(Statuszeilen().at(1).startsWith(QStringLiteral("-1###31###2###0000_Tische_14_05_2022.xml")));
}

// The next number comes from the counter and from the files already in the folder, so a snapshot
// is not overwritten after a new start. Only names with this short code, this start day and a
// plain number count.
TEST_F(SnapshotTest, NummerierungSetztHinterDerLetztenDateiFort)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    // Files of other disciplines, tournaments or programs do not count.
    for (const char* fremd : {"0042_OD_14_05_2022.xml", "0099_HE_01_01_2021.xml", "notiz.xml", "0077_HE_x.xml"}) {
        QFile datei(he->BackupVerz() + QLatin1String(fremd));
        // Opening for writing is enough to create an empty file; only the names matter to the
        // numbering.
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: a")));
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: b")));
    // Number 0001 after two saves shows that neither 0042 nor 0099 nor 0077 was taken as the last
    // number.
    ASSERT_EQ(he->AktBackupDatei(), he->BackupVerz() + QStringLiteral("0001_HE_14_05_2022.xml"));

    // A later run creates the discipline anew, its counter at 0: it continues, never overwrites.
    TDisziplin* neu = Disziplin(3, QStringLiteral("HE"));
    // The new object knows nothing of the two files on disk, so the number 0002 below can come
    // only from looking into the folder.
    ASSERT_EQ(neu->BackupCount(), 0);
    ASSERT_TRUE(neu->SaveStatusAsXML(QStringLiteral("HE: c")));
    EXPECT_EQ(neu->AktBackupDatei(), neu->BackupVerz() + QStringLiteral("0002_HE_14_05_2022.xml"));
    EXPECT_EQ(neu->BackupCount(), 3);

    // A restore sets the counter from the last snapshot named in the journal.
    neu->SetBackupCount(7);
    ASSERT_TRUE(neu->SaveStatusAsXML(QStringLiteral("HE: d")));
    EXPECT_EQ(neu->AktBackupDatei(), neu->BackupVerz() + QStringLiteral("0007_HE_14_05_2022.xml"));
    EXPECT_EQ(Beschreibungen(neu->BackupVerz()).filter(QStringLiteral("HE: ")),
              QStringList({QStringLiteral("HE: a"), QStringLiteral("HE: b"), QStringLiteral("HE: c"),
                           QStringLiteral("HE: d")}));

    // Past 9999 the number simply grows.
    neu->SetBackupCount(12345);
    ASSERT_TRUE(neu->SaveStatusAsXML(QStringLiteral("HE: e")));
    // Four digits are a minimum width and not a limit, so 12345 is written in full.
    EXPECT_EQ(QFileInfo(neu->AktBackupDatei()).fileName(), QStringLiteral("12345_HE_14_05_2022.xml"));
}

// With an explicit path the file lies outside the numbered series. The discipline's own counter
// stays at 0, but the shared count of the tournament rises to 1.
TEST_F(SnapshotTest, ExpliziterDateinameLaesstDenZaehlerDerDisziplinStehen)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    const QString ziel = FOrdner.path() + QStringLiteral("/status_he.xml");
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: manuell"), false, ziel));
    EXPECT_TRUE(QFileInfo(ziel).isFile());
    EXPECT_EQ(he->AktBackupDatei(), ziel);
    EXPECT_EQ(he->BackupCount(), 0);
    EXPECT_EQ(FDaten->BackupCount(), 1);
    // The line names the file without its folder, even though it lies outside the backup folder.
    EXPECT_TRUE(Statuszeilen().at(0).contains(QStringLiteral("###status_he.xml###")));
}

// ---- Failures --------------------------------------------------------------------------------

enum class TFehlerart {
    // A folder of the snapshot's name is in the way (blocks root too).
    DateiBlockiert,
    // The folder is write-protected (root ignores that).
    OrdnerSchreibgeschuetzt,
    // The folder was removed after SetBackupVerz.
    OrdnerFehlt,
};

// Runs the failure test once for each cause, on top of the snapshot fixture.
class SnapshotFehlerTest : public SnapshotTest, public ::testing::WithParamInterface<TFehlerart>
{
};

// Makes a save fail, checks that error, log, views, journal and counters are all right afterwards,
// then removes the cause and saves again. The second save must get number 0000 and count 0, as if
// the failed one had not happened.
TEST_P(SnapshotFehlerTest, WirdProtokolliertGemeldetUndVerbrauchtKeineNummer)
{
    if (GetParam() == TFehlerart::OrdnerSchreibgeschuetzt && ::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    const QString ordner = he->BackupVerz();
    const QString erste = ordner + QStringLiteral("0000_HE_14_05_2022.xml");
    // QFile is used on a folder here just to read and set its permissions.
    QFile ordnerDatei(QDir(ordner).absolutePath());
    const QFileDevice::Permissions vorher = ordnerDatei.permissions();
    switch (GetParam()) {
    case TFehlerart::DateiBlockiert:
        // A folder with exactly the name of the first snapshot: the file cannot be opened for
        // writing, even by root.
        ASSERT_TRUE(QDir().mkpath(erste));
        break;
    case TFehlerart::OrdnerSchreibgeschuetzt:
        // Listing and entering the folder still work, but no file can be created in it.
        ASSERT_TRUE(ordnerDatei.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    case TFehlerart::OrdnerFehlt:
        ASSERT_TRUE(QDir(ordner).removeRecursively());
        break;
    }

    RecordingHauptfenster fenster(QStringLiteral("Fenster"), FProtokoll);
    FDaten->SetHauptfenster(&fenster);
    {
        TLogMitschnitt log;
        const auto ergebnis = he->SaveStatusAsXML(QStringLiteral("HE: Runde 1 beendet."));
        // Detached straight after the save, since the window is local to this test and an
        // assertion below may leave early.
        FDaten->SetHauptfenster(nullptr);
        // Also ahead of the assertions, so that the temporary folder can be deleted whatever the
        // outcome. If the folder was removed, this has no effect.
        ordnerDatei.setPermissions(vorher);
        // The hourglass and the tool tip go away after a failure as well.
        EXPECT_EQ(FProtokoll.Eintraege().mid(FProtokoll.Eintraege().size() - 2),
                  (QStringList{QStringLiteral("Fenster.SetSanduhr(false)"), QStringLiteral("Fenster.HideToolTip()")}));
        // The error text is needed below, both as proof that a reason was given and to find it
        // again in the log.
        ASSERT_FALSE(ergebnis);
        EXPECT_FALSE(ergebnis.error().isEmpty());
        // The writer names the file; the snapshot adds its three lines: the step, the reason,
        // and what was not written.
        EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("Fehler beim speichern der Statusdatei ")));
        EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, ergebnis.error()));
        EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("Statusdatei ") + erste
                                                 + QStringLiteral(" der Disziplin HE (HE: Runde 1 beendet.) nicht "
                                                                  "geschrieben")));
    }
    // Nothing was announced or counted, and no current file is named. A journal line for a missing
    // file would mislead a later restore.
    EXPECT_TRUE(Statuszeilen().isEmpty());
    EXPECT_EQ(he->BackupCount(), 0);
    EXPECT_EQ(FDaten->BackupCount(), 0);
    EXPECT_TRUE(he->AktBackupDatei().isEmpty());

    // Once the cause is gone, the next snapshot takes the number and the count the failed one
    // would have had.
    switch (GetParam()) {
    case TFehlerart::DateiBlockiert:
        ASSERT_TRUE(QDir(erste).removeRecursively());
        break;
    // Nothing left to do: the permissions were restored right after the failed save.
    case TFehlerart::OrdnerSchreibgeschuetzt:
        break;
    case TFehlerart::OrdnerFehlt:
        // Creates the folder again under the same name.
        he->SetBackupVerz();
        break;
    }
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: Runde 1 beendet.")));
    EXPECT_EQ(he->AktBackupDatei(), erste);
    const auto dokument = LadeDokument(erste);
    ASSERT_TRUE(dokument);
    EXPECT_EQ(Attribut(dokument->child("root").child("Aktion"), "Backupcount"), QStringLiteral("0"));
    // The one line comes from the successful save; the failed one added none.
    EXPECT_EQ(Statuszeilen().size(), 1);
}

// The names returned below become the suffix of the test names, so a failing cause can be read
// from the report instead of an index.
INSTANTIATE_TEST_SUITE_P(Ursachen, SnapshotFehlerTest,
                         ::testing::Values(TFehlerart::DateiBlockiert, TFehlerart::OrdnerSchreibgeschuetzt,
                                           TFehlerart::OrdnerFehlt),
                         [](const ::testing::TestParamInfo<TFehlerart>& aInfo) -> std::string {
                             switch (aInfo.param) {
                             case TFehlerart::DateiBlockiert:
                                 return "DateiBlockiert";
                             case TFehlerart::OrdnerSchreibgeschuetzt:
                                 return "OrdnerSchreibgeschuetzt";
                             case TFehlerart::OrdnerFehlt:
                                 return "OrdnerFehlt";
                             }
                             // Not reached with the listed causes; it gives the function a return
                             // value on every path.
                             return "Unbekannt";
                         });

// The short code is free text but becomes a folder and part of a file name. The test feeds it
// separators, forbidden characters and names without usable content, and checks that files stay
// below the tournament's backup folder.
TEST_F(SnapshotTest, OrdnerAusDemKuerzelBleibtImSicherungsordnerDesTurniers)
{
    struct TFall {
        const char* Kuerzel;
        // The folder and file-name part; empty: the code names no folder of its own.
        const char* Ordner;
    };
    // Separators turn into dashes, so "../HE" becomes the single folder name "..-HE" and no longer
    // leads upwards. Other forbidden characters are dropped: the fourth code shrinks to "Q". The
    // codes ".." and the empty one yield no folder.
    const TFall faelle[] = {
        {"B1", "B1"}, {"../HE", "..-HE"}, {"A/B\\C", "A-B-C"}, {"Q:*?\"<>|", "Q"}, {"..", ""}, {"", ""},
    };
    // The canonical form resolves links and "..", so the comparison below is about where the file
    // really lies, not how its path is spelled.
    const QString basis = QDir(Turnier().BackupVerz()).canonicalPath() + QLatin1Char('/');
    int slot = TDisziplin::ErsterFreierSlot;
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Kuerzel);
        TDisziplin* disziplin = Disziplin(slot++, QString::fromUtf8(fall.Kuerzel));
        const QString ordner = QString::fromUtf8(fall.Ordner);
        if (ordner.isEmpty()) {
            // Without a folder of its own the discipline refuses to save, rather than writing into
            // the folder of the tournament.
            EXPECT_TRUE(disziplin->BackupVerz().isEmpty());
            EXPECT_FALSE(disziplin->SaveStatusAsXML(QStringLiteral("x")));
            EXPECT_TRUE(disziplin->AktBackupDatei().isEmpty());
            continue;
        }
        EXPECT_EQ(disziplin->BackupVerz(), Turnier().BackupVerz() + ordner + QLatin1Char('/'));
        ASSERT_TRUE(disziplin->SaveStatusAsXML(QStringLiteral("x")));
        const QFileInfo datei(disziplin->AktBackupDatei());
        EXPECT_EQ(datei.fileName(), QStringLiteral("0000_") + ordner + QStringLiteral("_14_05_2022.xml"));
        EXPECT_EQ(datei.canonicalFilePath(), basis + ordner + QLatin1Char('/') + datei.fileName());
    }
    // Nothing landed beside the tournament's backup folder.
    const QDir oberhalb(QFileInfo(basis + QStringLiteral("..")).canonicalFilePath());
    EXPECT_TRUE(oberhalb.entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
}

// ---- Reading ---------------------------------------------------------------------------------

TEST_F(SnapshotTest, FehlendeDateiAendertNichts)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    he->SetMaxRunden(5);
    NeuesTeam(he);
    // A snapshot that does not exist counts as success, not as an error: there is simply nothing
    // to take over, and settings and teams stay.
    EXPECT_TRUE(he->GetStatusFromXML(he->BackupVerz() + QStringLiteral("0000_HE_14_05_2022.xml"), true));
    EXPECT_EQ(he->MaxRunden(), 5);
    EXPECT_EQ(he->Teams().size(), 1u);
    EXPECT_TRUE(he->Vorrunden().empty());
}

// Covers both directions with the views attached: what the user sees while a snapshot is written,
// that a background save stays silent, and which views are refreshed after reading.
TEST_F(SnapshotTest, EinstellungenUndTeamsKommenAusDemSnapshotDieAnsichtenFolgen)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    RecordingFrame frame(QStringLiteral("Frame"), FProtokoll, he);
    RecordingHauptfenster fenster(QStringLiteral("Fenster"), FProtokoll);
    RecordingMonitorTabellenPort tabellen(QStringLiteral("Tabellen"), FProtokoll);
    he->SetFrame(&frame);
    const TMonitorAbmeldung anmeldung(*he, 1, tabellen);
    FDaten->SetHauptfenster(&fenster);
    he->SetMaxRunden(5);
    he->SetRundenSystem(TDisziplin::SystemGruppen);
    TTeam* team = NeuesTeam(he);
    team->SetMarkiert(true);
    // Filters a copy of the log down to the main window, as frame and monitor record into the same
    // log.
    const auto fensterAufrufe = [this] {
        QStringList aufrufe = FProtokoll.Eintraege();
        aufrufe.removeIf([](const QString& aEintrag) { return !aEintrag.startsWith(QStringLiteral("Fenster.")); });
        return aufrufe;
    };
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: Teams")));
    // While the snapshot is written the user sees the hourglass and what is saved.
    EXPECT_EQ(fensterAufrufe(),
              (QStringList{QStringLiteral("Fenster.SetSanduhr(true)"),
                           QStringLiteral("Fenster.ShowToolTip(-1,-1,Sichere Turnierstatus (HE: Teams))"),
                           QStringLiteral("Fenster.SetSanduhr(false)"), QStringLiteral("Fenster.HideToolTip()")}));
    // The background variant touches no view.
    FProtokoll.Clear();
    // The flag marks a background save. The file is written all the same, and AktBackupDatei() now
    // names this second snapshot, which is the one read below.
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: Hintergrund"), true));
    EXPECT_TRUE(fensterAufrufe().isEmpty());

    // Moves all three values away from what was saved, so that finding the old ones again proves
    // they came from the file.
    he->SetMaxRunden(9);
    he->SetRundenSystem(TDisziplin::SystemSchweizer);
    team->SetMarkiert(false);
    FProtokoll.Clear();
    ASSERT_TRUE(he->GetStatusFromXML(he->AktBackupDatei(), false));
    EXPECT_EQ(he->MaxRunden(), 5);
    EXPECT_EQ(he->RundenSystem(), TDisziplin::SystemGruppen);
    ASSERT_EQ(he->Teams().size(), 1u);
    // The same object as before: a known team is updated in place, so pointers to it stay valid.
    EXPECT_EQ(he->Teams().front(), team);
    EXPECT_TRUE(team->Markiert());
    // The views follow the read state: no statistics outside Swiss rounds, the standings, the
    // control panel, the overview, and the screens' standings columns.
    const QStringList aufrufe = FProtokoll.Eintraege();
    // The last five calls in exact order. The calls before them, made while values are being set,
    // are left open.
    EXPECT_EQ(aufrufe.mid(aufrufe.size() - 5),
              (QStringList{QStringLiteral("Frame.SetTabSheetStatistikenVisible(false)"),
                           QStringLiteral("Frame.UpdateTabelle()"), QStringLiteral("Frame.UpdateRollOut(false)"),
                           QStringLiteral("Fenster.UpdateSpieleUebersicht()"),
                           QStringLiteral("Tabellen.TabelleResize()")}));
    // Frame, window and monitor port are local to the test, so all of them are unhooked before
    // they are destroyed.
    FDaten->SetHauptfenster(nullptr);
    he->SetMonitor(1, nullptr);
    he->SetFrame(nullptr);
}

// Tables in a snapshot are applied only if the file has them and the caller asks for them. Tables
// the tournament does not know are ignored, not created.
TEST_F(SnapshotTest, TischeNurMitLadetischeUndNurBekannteTische)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    TTisch* eins = Tisch(1, 3);
    TTisch* zwei = Tisch(2, 3);
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: ohne Tische")));
    const QString ohneTische = he->AktBackupDatei();

    // The same snapshot with a "Tische" child: table 1 blocked there, and a table the
    // tournament does not have.
    const QString mitTische = he->BackupVerz() + QStringLiteral("mit_tischen.xml");
    {
        auto dokument = LadeDokument(ohneTische);
        ASSERT_TRUE(dokument);
        // Locked just while the XML is made, then unlocked again. The file says locked while the
        // live table is not, so a change can come only from reading.
        eins->SetGesperrt(true);
        pugi::xml_node tische = GetTischeAsXML(dokument->child("root"), FDaten->TischListe());
        const TTisch fremder(99, 99);
        GetAsXML(tische, fremder);
        eins->SetGesperrt(false);
        SpeichereDokument(*dokument, mitTische);
    }
    const std::size_t anzahl = FDaten->TischListe().size();

    // A file without "Tische", or not asked to load them: no table changes.
    ASSERT_TRUE(he->GetStatusFromXML(ohneTische, true));
    EXPECT_FALSE(eins->Gesperrt());
    ASSERT_TRUE(he->GetStatusFromXML(mitTische, false));
    EXPECT_FALSE(eins->Gesperrt());

    ASSERT_TRUE(he->GetStatusFromXML(mitTische, true));
    EXPECT_TRUE(eins->Gesperrt());
    // Table 2 is in the file as well, but unlocked, so the lock is applied per table and not to
    // the whole list.
    EXPECT_FALSE(zwei->Gesperrt());
    EXPECT_EQ(FDaten->TischListe().size(), anzahl);
    EXPECT_EQ(FDaten->GetTischByID(99), nullptr);
}

// A snapshot is taken whole or not at all. Each case damages a good file in one place and checks
// that neither the setting nor the table was touched.
TEST_F(SnapshotTest, BeschaedigteOderFremdeDateiAendertNichts)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    TDisziplin* od = Disziplin(0, QStringLiteral("OD"));
    TTisch* eins = Tisch(1, 3);
    he->SetMaxRunden(5);
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: gut")));
    auto gut = LadeDokument(he->AktBackupDatei());
    ASSERT_TRUE(gut);
    eins->SetGesperrt(true);
    // Adds a locked table to the good document, so that a read that loads the tables before
    // checking the rest would be noticed.
    GetTischeAsXML(gut->child("root"), FDaten->TischListe());
    eins->SetGesperrt(false);
    // Differs from the 5 in the file; staying at 9 shows that nothing was read.
    he->SetMaxRunden(9);

    // A case either edits a copy of the good document or, where Aendern is empty, supplies the
    // bytes of the file itself.
    struct TFall {
        const char* Name;
        std::function<void(pugi::xml_document&)> Aendern;
        QByteArray Roh;
    };
    const std::vector<TFall> faelle = {
        {"kein XML", nullptr, QByteArray("<root><Aktion")},
        {"falsches Dokumentelement", nullptr, QByteArray("<Turnier/>")},
        {"Zeitpunkt unlesbar",
         [](pugi::xml_document& d) { d.child("root").child("Aktion").attribute("Zeitpunkt").set_value("gestern"); },
         {}},
        {"Aktion ohne Zeitpunkt",
         [](pugi::xml_document& d) { d.child("root").child("Aktion").remove_attribute("Zeitpunkt"); }, {}},
        {"Disziplin ohne ID", [](pugi::xml_document& d) { d.child("root").child("Disziplin").remove_attribute("ID"); },
         {}},
        {"andere Disziplin",
         [](pugi::xml_document& d) { d.child("root").child("Disziplin").attribute("ID").set_value("0"); }, {}},
    };
    const QString datei = he->BackupVerz() + QStringLiteral("kaputt.xml");
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        if (fall.Aendern) {
            pugi::xml_document kopie;
            // Copies the whole document, so the edits of one case do not carry over into the next.
            kopie.reset(*gut);
            fall.Aendern(kopie);
            SpeichereDokument(kopie, datei);
        } else {
            QFile roh(datei);
            ASSERT_TRUE(roh.open(QIODevice::WriteOnly | QIODevice::Truncate));
            roh.write(fall.Roh);
        }
        const auto ergebnis = he->GetStatusFromXML(datei, true);
        EXPECT_FALSE(ergebnis);
        EXPECT_EQ(he->MaxRunden(), 9);
        EXPECT_FALSE(eins->Gesperrt());
    }
    // A snapshot of another discipline is refused by that discipline too.
    od->SetMaxRunden(3);
    // The undamaged HE file, read by OD: the ID inside does not match, so it is refused even
    // though the file itself is in order.
    EXPECT_FALSE(od->GetStatusFromXML(he->AktBackupDatei(), false));
    EXPECT_EQ(od->MaxRunden(), 3);
}

// A snapshot that makes a registered team the bye team, or has two bye teams, would leave the
// team a participant and the bye at once; the next save would drop it while its matches still
// name it. Such a snapshot is refused and the discipline stays as it was.
TEST_F(SnapshotTest, FreilosAusEinemAngemeldetenTeamWirdAbgelehnt)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    // The teams have players, which the first case needs: a team with players cannot be the bye.
    TTeam* erstes = NeuesTeam(he, NeuerSpieler(501, QStringLiteral("501")));
    TTeam* zweites = NeuesTeam(he, NeuerSpieler(502, QStringLiteral("502")));
    he->SetMaxRunden(5);
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: Teams")));
    auto gut = LadeDokument(he->AktBackupDatei());
    ASSERT_TRUE(gut);
    he->SetMaxRunden(9);

    // Lives until the end of the test, because the cases use its raw characters through a
    // reference when they run.
    const QByteArray freilos = QByteArray::number(erstes->TeamID());
    const auto teams = [](pugi::xml_document& d) { return d.child("root").child("Disziplin").child("Teams"); };
    // Adds a bye team by copying the first team, removing its children and giving it another id.
    // The old flag is removed first, so that the element does not carry the attribute twice; "-1"
    // is how the file writes true.
    const auto freilosElement = [&teams](pugi::xml_document& d, const char* aID) {
        pugi::xml_node team = teams(d).append_copy(teams(d).child("Team"));
        team.remove_children();
        team.attribute("TeamID").set_value(aID);
        team.remove_attribute("TeamFreilos");
        team.append_attribute("TeamFreilos").set_value("-1");
    };
    // Meldung is a part of the expected error text. It shows that a case was refused for its own
    // reason and not for some other fault in the edited file.
    struct TFall {
        const char* Name;
        std::function<void(pugi::xml_document&)> Aendern;
        const char* Meldung;
    };
    const std::vector<TFall> faelle = {
        {"Team mit Spielern als Freilos",
         [&teams](pugi::xml_document& d) {
             pugi::xml_node team = teams(d).child("Team");
             team.remove_attribute("TeamFreilos");
             team.append_attribute("TeamFreilos").set_value("-1");
         },
         "Spielern"},
        {"Freilos mit der ID eines angemeldeten Teams",
         [&](pugi::xml_document& d) { freilosElement(d, freilos.constData()); }, "angemeldetes Team"},
        {"zwei Freilos-Teams",
         [&](pugi::xml_document& d) {
             freilosElement(d, "-1");
             freilosElement(d, "-2");
         },
         "zweites Freilos"},
    };
    const QString datei = he->BackupVerz() + QStringLiteral("freilos.xml");
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        pugi::xml_document kopie;
        kopie.reset(*gut);
        fall.Aendern(kopie);
        SpeichereDokument(kopie, datei);
        const auto ergebnis = he->GetStatusFromXML(datei, false);
        ASSERT_FALSE(ergebnis);
        EXPECT_TRUE(ergebnis.error().contains(QLatin1String(fall.Meldung))) << ergebnis.error().toStdString();
        EXPECT_EQ(he->MaxRunden(), 9);
        // The same two teams in the same order: the refusal comes before any team is changed,
        // added or dropped.
        EXPECT_EQ(he->Teams(), (std::vector<TTeam*>{erstes, zweites}));
        EXPECT_FALSE(erstes->TeamFreilos());
        EXPECT_EQ(he->TeamFreilos(), nullptr);
    }
    // The snapshot as written still loads.
    SpeichereDokument(*gut, datei);
    // The counter-check: written by the same helper but without edits, the document loads, so the
    // refusals above are due to the edits.
    EXPECT_TRUE(he->GetStatusFromXML(datei, false));
    EXPECT_EQ(he->MaxRunden(), 5);
}

TEST_F(SnapshotTest, ZeitDesSnapshotsEntscheidetUeberDieTischlisten)
{
    // The discipline's table lists are taken only from a snapshot newer than the table state
    // last loaded; without "Aktion" the snapshot counts as written now.
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    TTisch* tisch = Tisch(1, 3);
    he->SetMaxRunden(5);
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: a")));
    const auto original = LadeDokument(he->AktBackupDatei());
    ASSERT_TRUE(original);
    // Taken once, so that the two cases without an action lie a full hour on either side of the
    // moment of reading.
    const QDateTime jetzt = QDateTime::currentDateTime();

    enum class TAktion { Behalten, Entfernt, Alt };
    struct TFall {
        const char* Name;
        TAktion Aktion;
        QDateTime Tischstand;
        bool Zugeordnet;
    };
    // The newer of snapshot and table state decides. Without an action the snapshot counts as now:
    // a table state one hour older lets the list in, one an hour ahead keeps it out. A snapshot of
    // 2020 loses against a table state of 2021, and with no table state loaded the list is taken.
    const TFall faelle[] = {
        {"kein Tischstand geladen", TAktion::Behalten, QDateTime(), true},
        {"ohne Aktion, Tischstand aelter", TAktion::Entfernt, jetzt.addSecs(-3600), true},
        {"ohne Aktion, Tischstand neuer", TAktion::Entfernt, jetzt.addSecs(3600), false},
        {"alter Snapshot, neuerer Tischstand", TAktion::Alt, QDateTime(QDate(2021, 1, 1), QTime(12, 0)), false},
    };
    const QString datei = he->BackupVerz() + QStringLiteral("zeit.xml");
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        pugi::xml_document kopie;
        kopie.reset(*original);
        if (fall.Aktion == TAktion::Entfernt)
            kopie.child("root").remove_child("Aktion");
        else if (fall.Aktion == TAktion::Alt)
            kopie.child("root").child("Aktion").attribute("Zeitpunkt").set_value("01.01.2020 09:00:00");
        SpeichereDokument(kopie, datei);
        // Taken away before each read, so an assignment afterwards must come from the snapshot's
        // list.
        tisch->SetZuordnung(3, TTisch::RundenartVorrunde, false);
        FDaten->SetTischeZeitpunkt(fall.Tischstand);
        he->SetMaxRunden(9);
        ASSERT_TRUE(he->GetStatusFromXML(datei, false));
        // Holds in all four cases: an outdated snapshot loses only its table lists, while its
        // settings are still read.
        EXPECT_EQ(he->MaxRunden(), 5);
        EXPECT_EQ(tisch->Zuordnung(3, TTisch::RundenartVorrunde), fall.Zugeordnet);
    }
}

// Reading adds rounds and brackets to the discipline, so it is allowed only while there are none.
// One preliminary round or one knockout bracket is enough for a refusal.
TEST_F(SnapshotTest, DisziplinMitRundenOderKORundeLehntEinenSnapshotAb)
{
    TDisziplin* he = Disziplin(3, QStringLiteral("HE"));
    he->SetMaxRunden(5);
    ASSERT_TRUE(he->SaveStatusAsXML(QStringLiteral("HE: a")));
    const QString datei = he->AktBackupDatei();
    // Set apart from the 5 in the file, to show that the refusal comes before the settings are
    // read.
    he->SetMaxRunden(9);

    auto runde = std::make_unique<TSchweizerVorrunde>();
    runde->Init(1, true, he);
    he->AddVorrunde(1, std::move(runde));
    auto ergebnis = he->GetStatusFromXML(datei, false);
    ASSERT_FALSE(ergebnis);
    EXPECT_TRUE(ergebnis.error().contains(QStringLiteral("bereits Runden")));
    EXPECT_EQ(he->MaxRunden(), 9);
    EXPECT_EQ(he->Vorrunden().size(), 1u);

    TDisziplin* od = Disziplin(0, QStringLiteral("OD"));
    ASSERT_TRUE(od->SaveStatusAsXML(QStringLiteral("OD: a")));
    // The second reason for a refusal, tested on a discipline without preliminary rounds.
    od->SetKORunde(TKORunde::Amateur, std::make_unique<TSingleKO>());
    EXPECT_FALSE(od->GetStatusFromXML(od->AktBackupDatei(), false));
    od->SetKORunde(TKORunde::Amateur, nullptr);
}

// ---- Engine steps that write a snapshot ------------------------------------------------------

class KOSnapshotTest : public KORundeTest
{
protected:
    void SetUp() override
    {
        KORundeTest::SetUp();
        RichteTurnierEin(Turnier());
        // The base set-up created the discipline before the tournament had its backup folder, so
        // the discipline's folder is set here, afterwards.
        FDisziplin->SetBackupVerz();
    }
};

// The snapshot is due when the last bracket ends, not after each one: none after the first,
// exactly one after the second.
TEST_F(KOSnapshotTest, EndeAllerKORundenSchreibtEinenSnapshot)
{
    TKORunde* profi = Starte<TSingleKO>(4);
    TKORunde* amateur = Starte<TSingleKO>(4, 5, false, TKORunde::Amateur);
    const QString ende = QStringLiteral("OD: KO-Runden beendet.");

    SpieleAus(profi);
    ASSERT_TRUE(profi->Beendet());
    EXPECT_FALSE(Beschreibungen(FDisziplin->BackupVerz()).contains(ende));

    SpieleAus(amateur);
    ASSERT_TRUE(amateur->Beendet());
    EXPECT_EQ(Beschreibungen(FDisziplin->BackupVerz()).count(ende), 1);
    const auto dokument = LadeDokument(FDisziplin->AktBackupDatei());
    ASSERT_TRUE(dokument);
    EXPECT_EQ(Attribut(dokument->child("root").child("Aktion"), "Beschreibung"), ende);
    // The flag "-1" means true, so the discipline was already marked as ended when the file was
    // written.
    EXPECT_EQ(Attribut(dokument->child("root").child("Disziplin"), "Beendet"), QStringLiteral("-1"));
    const QString datei = QFileInfo(FDisziplin->AktBackupDatei()).fileName();
    // The last snapshot line in the journal must name this very file, since a restore looks there
    // for the state to load.
    EXPECT_TRUE(GepostetesStatuszeilen(FBus).filter(QStringLiteral("###30###")).last().contains(datei));
}

// Fixture for Swiss rounds in play: tournament with backup folder, recording bus, controller and
// one discipline in slot 0. ErsteRunde() brings the discipline to the start of round 1; tables are
// added separately by DreiTische(), before matches are to start.
class SchweizerSnapshotTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        SetWorkerBus(&FBus);
        RichteTurnierEin(Turnier());
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"));
        FDisziplin->SetBackupVerz();
        FDisziplin->SetMaxRunden(5);
        // With early drawing off, the next round is not drawn while the current one is still being
        // played.
        FDisziplin->SetVorzeitigesLosen(false);
    }
    void TearDown() override
    {
        // Frees controllers until none is registered, before the base class takes down the
        // tournament they point to.
        while (TTurnierController* controller = GTurnierController())
            controller->Free();
        TurnierDisziplinTest::TearDown();
    }

    // Three active tables for the discipline's rounds.
    void DreiTische()
    {
        for (int nummer = 1; nummer <= 3; ++nummer) {
            auto tisch = std::make_unique<TTisch>(nummer);
            tisch->SetAktiv(true);
            tisch->SetZuordnung(0, TTisch::RundenartVorrunde, true);
            FDaten->AddTisch(std::move(tisch));
        }
    }

    // Builds the state a start leaves behind, step by step: teams, current round, prepared round
    // 2, started flag, and last the draw. The draw comes at the end because it needs the teams and
    // the discipline around it.
    TSchweizerVorrunde* ErsteRunde(int aTeams)
    {
        for (int i = 0; i < aTeams; ++i)
            NeuesTeam(FDisziplin)->SetTeamnr(i + 1);
        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->Init(1, true, FDisziplin);
        runde->SetTeamListe(FDisziplin->Teams());
        // The discipline takes ownership of the round. The raw pointer it returns is the one to
        // use from here on, since the unique_ptr is empty after the move.
        auto* zeiger = static_cast<TSchweizerVorrunde*>(FDisziplin->AddVorrunde(1, std::move(runde)));
        FDisziplin->SetAktRunde(zeiger);
        auto naechste = std::make_unique<TSchweizerVorrunde>();
        naechste->Init(2, false, FDisziplin);
        FDisziplin->SetNaechsteRunde(std::move(naechste));
        FDisziplin->SetGestartet(true);
        zeiger->ErstelleErsteRunde();
        return zeiger;
    }

    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    // Not owned through this pointer; TearDown finds the controller through GTurnierController()
    // and frees it.
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
};

TEST_F(SchweizerSnapshotTest, NachmeldungInDieErsteRundeSchreibtEinenSnapshot)
{
    // Seven teams are an odd number, so the late eighth one can still be fitted into the first
    // round.
    TSchweizerVorrunde* runde = ErsteRunde(7);
    TTeam* neu = NeuesTeam(FDisziplin);
    ASSERT_TRUE(runde->AddTeamErsteRunde(neu));

    // AktBackupDatei() names the file the step has just written; the test itself never calls a
    // save.
    const auto dokument = LadeDokument(FDisziplin->AktBackupDatei());
    ASSERT_TRUE(dokument);
    EXPECT_EQ(Attribut(dokument->child("root").child("Aktion"), "Beschreibung"),
              QStringLiteral("Team in der ersten Runde hinzugefügt"));
    bool gefunden = false;
    // The late team must already be in the file, so the snapshot is written after the team joined
    // and not before.
    for (const pugi::xml_node& team : dokument->child("root").child("Disziplin").child("Teams").children("Team"))
        gefunden = gefunden || team.attribute("TeamID").as_int() == neu->TeamID();
    EXPECT_TRUE(gefunden);
    EXPECT_TRUE(GepostetesStatuszeilen(FBus).last().startsWith(QStringLiteral("0###30###")));
}

// ---- Round trips: a discipline in play, written and read back ----------------------------------

// The "Disziplin" element of a snapshot as text.
std::string DisziplinText(const QString& aDatei)
{
    // Only the discipline is compared. The action beside it holds time and count, which differ
    // between any two snapshots.
    const auto dokument = LadeDokument(aDatei);
    if (!dokument)
        return {};
    std::ostringstream text;
    dokument->child("root").child("Disziplin").print(text);
    return text.str();
}

// What a restore does: the tournament state file is loaded into a new tournament, whose
// disciplines hold settings and teams only, and the snapshot is read into the discipline.
tl::expected<TDisziplin*, QString> Wiederherstellen(TDaten& aDaten, int aSlot, const QString& aSnapshot)
{
    // The state file is made from the live data, so a test that wants an older or different state
    // has to change the data before calling this.
    const QByteArray turnierdatei = aDaten.GetTurnierdateiXML();
    // Loading replaces the tournament. Discipline, rounds and matches fetched earlier are no
    // longer usable, and the controller must be pointed to the new tournament by the caller.
    if (auto geladen = aDaten.LadeTurnierdatei(turnierdatei); !geladen)
        return tl::make_unexpected(geladen.error());
    TDisziplin* disziplin = aDaten.Turnier()->Disziplin(aSlot);
    if (!disziplin)
        return tl::make_unexpected(QStringLiteral("Disziplin fehlt"));
    // Reading works here because the freshly loaded discipline has no rounds yet; a discipline
    // that has some would refuse.
    if (auto gelesen = disziplin->GetStatusFromXML(aSnapshot, false); !gelesen)
        return tl::make_unexpected(gelesen.error());
    return disziplin;
}

// Empty when both texts are equal, else the first line that differs in each.
std::string ErsteAbweichung(const std::string& aErwartet, const std::string& aGelesen)
{
    std::istringstream erwartet(aErwartet);
    std::istringstream gelesen(aGelesen);
    std::string a;
    std::string b;
    int zeile = 0;
    while (true) {
        // Both lines are fetched before any check, so the two texts stay in step even when one
        // ends earlier.
        const bool hatA = static_cast<bool>(std::getline(erwartet, a));
        const bool hatB = static_cast<bool>(std::getline(gelesen, b));
        ++zeile;
        // Both ended at the same time without a difference before: the texts are equal.
        if (!hatA && !hatB)
            return {};
        if (!hatA || !hatB || a != b)
            return "Zeile " + std::to_string(zeile) + ":\n  geschrieben: " + (hatA ? a : "<Ende>")
                   + "\n  gelesen:     " + (hatB ? b : "<Ende>");
    }
}

TEST_F(SchweizerSnapshotTest, LaufendeRundeUeberstehtSchreibenUndLesen)
{
    // Nine teams make more matches than three tables can hold. After one result there are ended,
    // running and waiting matches at once, and the round trip has to keep all three kinds.
    DreiTische();
    TSchweizerVorrunde* runde = ErsteRunde(9);
    FDisziplin->StarteSpiele(QString(), false);
    ASSERT_FALSE(runde->SpieleAktuell().empty());
    TSpiel* erstes = runde->SpieleAktuell().front();
    erstes->SetGewinner(1);
    erstes->SetSaetze({{1, TSatzErgebnis(7, 3)}});
    FController->VorrundenSpielBeenden(erstes);
    ASSERT_FALSE(runde->SpieleOffen().empty());
    ASSERT_FALSE(runde->SpieleAktuell().empty());
    const std::size_t laufend = runde->SpieleAktuell().size();
    const std::size_t wartend = runde->SpieleOffen().size();
    // Sizes and id are copied out now, because the round itself is gone once the tournament is
    // loaded anew.
    const int rundenID = runde->RundenID();

    // As the phases do: the standings are current when the snapshot is written.
    FDisziplin->Platzierungen() = FDisziplin->Teams();
    FDisziplin->ErstellePlatzierungen();
    ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("OD: Test")));
    const QString snapshot = FDisziplin->AktBackupDatei();

    auto wieder = Wiederherstellen(*FDaten, 0, snapshot);
    ASSERT_TRUE(wieder) << wieder.error().toStdString();
    // The old discipline went with the old tournament; the fixture and the controller are both
    // moved over to the new one.
    FDisziplin = *wieder;
    FController->SetTurnier(&Turnier());

    ASSERT_EQ(FDisziplin->Vorrunden().size(), 1u);
    TVorrunde* gelesen = FDisziplin->AktRunde();
    ASSERT_NE(gelesen, nullptr);
    EXPECT_EQ(gelesen->RundenID(), rundenID);
    EXPECT_EQ(gelesen->SpieleAktuell().size(), laufend);
    EXPECT_EQ(gelesen->SpieleOffen().size(), wartend);
    ASSERT_NE(FDisziplin->NaechsteRunde(), nullptr);
    EXPECT_EQ(FDisziplin->NaechsteRunde()->Rundennummer(), 2);
    // A running match is tied in three places: it has a table, the table points back to it, and it
    // stands in the tournament's list of running matches. Reading has to restore all of them.
    for (TSpiel* spiel : gelesen->SpieleAktuell()) {
        ASSERT_NE(spiel->Tisch(), nullptr);
        EXPECT_EQ(spiel->Tisch()->Spiel(), spiel);
        EXPECT_NE(std::find(Turnier().SpieleAktuell().begin(), Turnier().SpieleAktuell().end(), spiel),
                  Turnier().SpieleAktuell().end());
    }

    // Written again, the discipline reads the same.
    const QString nochmal = FOrdner.path() + QStringLiteral("/nochmal.xml");
    // Written to a path of its own, so the snapshot it is compared with is not touched.
    ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("OD: Test"), false, nochmal));
    EXPECT_EQ(ErsteAbweichung(DisziplinText(snapshot), DisziplinText(nochmal)), "");

    // A second read would add every round again: refused, nothing added.
    const std::size_t spiele = gelesen->SpieleGesamt().size();
    // Refused, because the discipline now has rounds. The counts and the unchanged pointer show
    // that nothing was added beside them.
    const auto zweites = FDisziplin->GetStatusFromXML(snapshot, false);
    EXPECT_FALSE(zweites);
    EXPECT_EQ(FDisziplin->Vorrunden().size(), 1u);
    EXPECT_EQ(FDisziplin->AktRunde(), gelesen);
    EXPECT_EQ(gelesen->SpieleGesamt().size(), spiele);
}

// A tournament file older than the snapshot (saved before the round, as a restore or a client
// finds it) has the tables free and under no discipline: a running match read from the snapshot
// takes its table as its start did, occupied and under the match's discipline.
TEST_F(SchweizerSnapshotTest, LaufendesSpielNimmtSeinenTischFuerSeineDisziplin)
{
    DreiTische();
    ErsteRunde(9);
    FDisziplin->StarteSpiele(QString(), false);
    ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("OD: Test")));
    const QString snapshot = FDisziplin->AktBackupDatei();
    // Frees the live tables after the snapshot was written. Wiederherstellen() makes its state
    // file from these data, so the file now looks as if saved before the round.
    for (int nummer = 1; nummer <= 3; ++nummer) {
        TTisch* tisch = FDaten->GetTischByNummer(nummer);
        ASSERT_NE(tisch, nullptr);
        // Confirms that starting the matches put each table under discipline 0; otherwise
        // resetting it below would prove nothing.
        ASSERT_EQ(tisch->DisziplinID(), 0);
        tisch->SetBelegt(false);
        tisch->SetSpiel(nullptr);
        tisch->SetDisziplinID(-1);
    }

    auto wieder = Wiederherstellen(*FDaten, 0, snapshot);
    ASSERT_TRUE(wieder) << wieder.error().toStdString();
    ASSERT_NE((*wieder)->AktRunde(), nullptr);
    const std::vector<TSpiel*> laufend = (*wieder)->AktRunde()->SpieleAktuell();
    // Nine teams keep all three tables busy, so each of them is checked.
    ASSERT_EQ(laufend.size(), 3u);
    for (TSpiel* spiel : laufend) {
        ASSERT_NE(spiel->Tisch(), nullptr);
        EXPECT_TRUE(spiel->Tisch()->Belegt());
        EXPECT_EQ(spiel->Tisch()->DisziplinID(), 0) << "table " << spiel->Tisch()->Tischnummer();
    }
}

// A table snapshot written while round 1 ran on two tables lists both under the discipline; one
// of the matches ends before the discipline's snapshot is written. Loaded as a restore and a
// client's rebuild load them (state file, table snapshot, discipline snapshot), the table that
// match freed is free under no discipline, as in play, and the running match's table is taken
// for its discipline.
TEST_F(SchweizerSnapshotTest, TischFreiSeitDemTischsnapshotGehoertKeinerDisziplin)
{
    DreiTische();
    // Four teams give two matches on three tables: one will end, one keeps running, and no waiting
    // match can take the freed table.
    TSchweizerVorrunde* runde = ErsteRunde(4);
    FDisziplin->StarteSpiele(QString(), false);
    ASSERT_EQ(runde->SpieleAktuell().size(), 2u);
    ASSERT_TRUE(FDaten->SaveTischeAsXML(QStringLiteral("Tische")));
    // The path is copied before the tournament that holds it is replaced.
    const QString tischdatei = Turnier().AktTischXML();
    TSpiel* erstes = runde->SpieleAktuell().front();
    // Ids instead of pointers, as the tables are looked up again after loading.
    const int frei = erstes->Tisch()->TischID();
    const int belegt = runde->SpieleAktuell().back()->Tisch()->TischID();
    erstes->SetGewinner(1);
    erstes->SetSaetze({{1, TSatzErgebnis(7, 3)}});
    FController->VorrundenSpielBeenden(erstes);
    ASSERT_FALSE(FDaten->GetTischByID(frei)->Belegt());
    // The behaviour in play that the restore has to reproduce: a table freed by a match belongs to
    // no discipline.
    ASSERT_EQ(FDaten->GetTischByID(frei)->DisziplinID(), -1);
    ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("OD: Test")));
    const QString snapshot = FDisziplin->AktBackupDatei();

    // Loaded from the general to the specific: state file, then the table snapshot, then the
    // discipline. The table snapshot still lists both tables under discipline 0, so only the last
    // step can set the freed one right.
    const QByteArray turnierdatei = FDaten->GetTurnierdateiXML();
    ASSERT_TRUE(FDaten->LadeTurnierdatei(turnierdatei));
    FController->SetTurnier(&Turnier());
    const auto tische = LadeTischSnapshot(tischdatei);
    ASSERT_TRUE(tische) << tische.error().toStdString();
    TDisziplin* disziplin = Turnier().Disziplin(0);
    ASSERT_NE(disziplin, nullptr);
    const auto gelesen = disziplin->GetStatusFromXML(snapshot, false);
    ASSERT_TRUE(gelesen) << gelesen.error().toStdString();

    const TTisch* freier = FDaten->GetTischByID(frei);
    ASSERT_NE(freier, nullptr);
    EXPECT_FALSE(freier->Belegt());
    EXPECT_EQ(freier->DisziplinID(), -1);
    const TTisch* besetzter = FDaten->GetTischByID(belegt);
    ASSERT_NE(besetzter, nullptr);
    EXPECT_TRUE(besetzter->Belegt());
    // The counterpart: releasing tables must not go too far, and the one with the running match
    // stays with its discipline.
    EXPECT_EQ(besetzter->DisziplinID(), 0);
}

TEST_F(KOSnapshotTest, KOBaumUeberstehtSchreibenUndLesen)
{
    // As the control panel leaves a discipline whose brackets start: preliminaries over, the
    // teams in the final placings.
    FDisziplin->SetVorrundeBeendet(true);
    TKORunde* profi = Starte<TSingleKO>(6);
    // Set after the bracket has started and before the snapshot, so that the placings are part of
    // what is written and compared.
    FDisziplin->EndPlatzierungen() = FDisziplin->Teams();
    // Two results in: the bracket is half-way through its first round.
    int gespielt = 0;
    // Plays waiting matches until two have counted. A match that Spiele() does not carry out is
    // not counted, and an empty waiting list ends the loop; the assertion below catches that case.
    while (gespielt < 2 && !profi->SpieleOffen().empty()) {
        TSpiel* spiel = profi->SpieleOffen().front();
        gespielt += Spiele(profi, spiel, FavoritGewinnt(*spiel)) ? 1 : 0;
    }
    ASSERT_EQ(gespielt, 2);
    // Taken from the bracket instead of assumed to be 2, since with six teams the bracket may hold
    // matches that ended without being played.
    const std::size_t beendet = profi->SpieleBeendet().size();
    ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("OD: KO")));
    const QString snapshot = FDisziplin->AktBackupDatei();

    auto wieder = Wiederherstellen(*FDaten, 0, snapshot);
    ASSERT_TRUE(wieder) << wieder.error().toStdString();
    FDisziplin = *wieder;
    FController->SetTurnier(&Turnier());

    TKORunde* gelesen = FDisziplin->ProfiKO();
    ASSERT_NE(gelesen, nullptr);
    EXPECT_EQ(gelesen->SpieleBeendet().size(), beendet);
    for (const auto& spiel : gelesen->SpieleGesamt()) {
        // The file names the winner by id, and reading has to turn the id into a team. Matches
        // without a positive winner id have none to find.
        if (spiel->Beendet() && spiel->SpielGewinnerID() > 0) {
            EXPECT_NE(spiel->SpielGewinner(), nullptr);
        }
    }
    const QString nochmal = FOrdner.path() + QStringLiteral("/nochmal.xml");
    ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("OD: KO"), false, nochmal));
    // The second file must equal the first line by line, which also covers parts of the bracket
    // the checks above do not look at.
    EXPECT_EQ(ErsteAbweichung(DisziplinText(snapshot), DisziplinText(nochmal)), "");

    // A bracket alone is enough to refuse a second read, and the one already there stays the same
    // object.
    EXPECT_FALSE(FDisziplin->GetStatusFromXML(snapshot, false));
    EXPECT_EQ(FDisziplin->ProfiKO(), gelesen);
}

} // namespace
