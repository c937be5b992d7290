// The data hub's files of a running tournament: the status journal, the numbered table
// snapshots and the pre-registration files with their archive; and the line files the journal
// and the action files share.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <unistd.h>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/xmlfunktionen.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"
#include "support/tempprogrammordner.h"
#include "utility/textzeilendatei.h"
#include "utility/zwischendatei.h"

namespace {

QDateTime Zeit(int aJahr, int aMonat, int aTag, int aStunde = 0, int aMinute = 0)
{
    return QDateTime(QDate(aJahr, aMonat, aTag), QTime(aStunde, aMinute));
}

QByteArray DateiInhalt(const QString& aPfad)
{
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return datei.readAll();
}

void SchreibeBytes(const QString& aPfad, const QByteArray& aBytes)
{
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    ASSERT_EQ(datei.write(aBytes), aBytes.size());
}

// Root ignores file permissions: a folder of the file's name blocks a write for everyone.
void BlockiereDatei(const QString& aPfad)
{
    ASSERT_TRUE(QDir().mkpath(aPfad));
}

// A data hub in a temporary program folder with a running tournament "Stadtmeisterschaft" in
// "Hausen", starting 4 July 2022.
class DateienTest : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        fDaten = TDaten::Create();
        SetWorkerBus(&fBus);
    }

    TTurnier* StarteTurnier(const QString& aName = QStringLiteral("Stadtmeisterschaft"),
                            const QDateTime& aStart = Zeit(2022, 7, 4, 10))
    {
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(aName);
        turnier->SetOrt(QStringLiteral("Hausen"));
        turnier->SetTurnierstart(aStart);
        turnier->SetTurnierende(aStart.addDays(1));
        TTurnier* zeiger = turnier.get();
        fDaten->SetTurnier(std::move(turnier));
        zeiger->ErstelleDateiname();
        zeiger->SetBackupVerz();
        return zeiger;
    }

    std::vector<QString> GepostetesStatuszeilen() const
    {
        std::vector<QString> zeilen;
        for (const auto& post : fBus.Posts) {
            if (post.Task == WorkerTaskStatus && post.Nachricht == NachrichtStatuszeile)
                zeilen.push_back(post.Wert.toString());
        }
        return zeilen;
    }

    TDaten* fDaten = nullptr;
    TAufrufProtokoll fProtokoll;
    RecordingWorkerBus fBus{QStringLiteral("Bus"), fProtokoll};
};

// ---- Status journal ----------------------------------------------------------------------

TEST_F(DateienTest, OhneTurnierOderSicherungsordnerGibtEsKeinJournal)
{
    EXPECT_TRUE(fDaten->StatusdateiZiel().isEmpty());

    // A tournament without backup folder yet: nothing is named until the folder is set.
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(QStringLiteral("Pokal"));
    turnier->SetOrt(QStringLiteral("Hausen"));
    turnier->SetTurnierstart(Zeit(2023, 3, 1));
    TTurnier* zeiger = turnier.get();
    fDaten->SetTurnier(std::move(turnier));
    EXPECT_TRUE(fDaten->StatusdateiZiel().isEmpty());
    zeiger->ErstelleDateiname();
    zeiger->SetBackupVerz();
    EXPECT_EQ(fDaten->StatusdateiZiel(), zeiger->BackupVerz() + QStringLiteral("Status_01_03_2023.sav"));

    // A new tournament writes to its own journal.
    TTurnier* neues = StarteTurnier(QStringLiteral("Herbstcup"), Zeit(2023, 10, 7));
    EXPECT_EQ(fDaten->StatusdateiZiel(), neues->BackupVerz() + QStringLiteral("Status_07_10_2023.sav"));
}

// ---- Line files shared by the journal and the action files -------------------------------

struct TZeilenFall {
    const char* Name;
    QByteArray Bytes;
    QStringList Zeilen;
};

class ZeilendateiTest : public TempProgrammOrdnerTest, public ::testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(ZeilendateiTest, LiestZeilenJeZeileInUtf8OderWindows1252)
{
    const QString pfad = Pfad(QStringLiteral("dbakt_abg.sav"));
    SchreibeBytes(pfad, GetParam().Bytes);
    const auto zeilen = LeseZeilen(pfad);
    ASSERT_TRUE(zeilen) << zeilen.error().toStdString();
    EXPECT_EQ(*zeilen, GetParam().Zeilen);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ZeilendateiTest,
    ::testing::Values(
        TZeilenFall{"Leer", QByteArray(), {}},
        TZeilenFall{"CrLf", QByteArray("a###1\r\nb###2\r\n"), {QStringLiteral("a###1"), QStringLiteral("b###2")}},
        TZeilenFall{"NurLf", QByteArray("a\nb\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        // An append that did not finish.
        TZeilenFall{"LetzteOhneEndeIstUnvollstaendig", QByteArray("a\r\nb"), {QStringLiteral("a")}},
        TZeilenFall{"NurEinBruchstueck", QByteArray("b\r"), {}},
        TZeilenFall{"LeereZeileInDerMitte", QByteArray("a\r\n\r\nb\r\n"),
                    {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        TZeilenFall{"Bytereihenfolgemarke", QByteArray("\xEF\xBB\xBFK\xC3\xA4se\r\n"), {QStringLiteral("Käse")}},
        TZeilenFall{"Gemischt", QByteArray("K\xE4se\r\nK\xC3\xA4se\r\n"), {QStringLiteral("Käse"), QStringLiteral("Käse")}}),
    [](const ::testing::TestParamInfo<TZeilenFall>& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(TempProgrammOrdnerTest, ZeilenWerdenInUtf8MitCrLfGeschriebenUndUmbruecheEntschaerft)
{
    const QString pfad = Pfad(QStringLiteral("LiveTicker_offen.sav"));
    ASSERT_TRUE(HaengeZeileAn(pfad, QStringLiteral("Ärger\r\nmit Zeilen")));
    ASSERT_TRUE(HaengeZeileAn(pfad, QStringLiteral("zweite")));
    EXPECT_EQ(DateiInhalt(pfad), QByteArray("\xC3\x84rger  mit Zeilen\r\nzweite\r\n"));

    const QString ganz = Pfad(QStringLiteral("dbakt_offen.sav"));
    ASSERT_TRUE(SchreibeZeilen(ganz, {QStringLiteral("eins"), QStringLiteral("zwei\ndrei")}));
    ASSERT_TRUE(SchreibeZeilen(ganz, {QStringLiteral("neu")}));
    EXPECT_EQ(DateiInhalt(ganz), QByteArray("neu\r\n"));
}

// ---- Table snapshots ---------------------------------------------------------------------

void PruefeTischSnapshot(const QString& aPfad, const QString& aBeschreibung, int aBackupcount,
                         const std::vector<int>& aTischnummern)
{
    pugi::xml_document dokument;
    const QByteArray inhalt = DateiInhalt(aPfad);
    ASSERT_TRUE(dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size()))) << aPfad.toStdString();
    const pugi::xml_node wurzel = dokument.document_element();
    EXPECT_STREQ(wurzel.name(), "root");
    const pugi::xml_node aktion = wurzel.first_child();
    EXPECT_STREQ(aktion.name(), "Aktion");
    EXPECT_EQ(QString::fromUtf8(aktion.attribute("Beschreibung").value()), aBeschreibung);
    EXPECT_EQ(aktion.attribute("Backupcount").as_int(-99), aBackupcount);
    static const QRegularExpression zeitpunkt(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(zeitpunkt.match(QString::fromUtf8(aktion.attribute("Zeitpunkt").value())).hasMatch());
    const pugi::xml_node tische = aktion.next_sibling();
    EXPECT_STREQ(tische.name(), "Tische");
    std::vector<int> nummern;
    for (const pugi::xml_node& tisch : tische.children("Tisch"))
        nummern.push_back(tisch.attribute("Tischnummer").as_int());
    EXPECT_EQ(nummern, aTischnummern);
}

TEST_F(DateienTest, TischSnapshotsSindNummeriertUndWerdenImJournalAngekuendigt)
{
    TTurnier* turnier = StarteTurnier();
    fDaten->AddTisch(std::make_unique<TTisch>(3, 30));
    fDaten->AddTisch(std::make_unique<TTisch>(1, 10));
    fDaten->SetTischeGeaendert(true);

    ASSERT_TRUE(fDaten->SaveTischeAsXML(QStringLiteral("Runde 1 <gestartet> & \"zugeordnet\"")));
    const QString erste = turnier->BackupVerz() + QStringLiteral("0000_Tische_04_07_2022.xml");
    PruefeTischSnapshot(erste, QStringLiteral("Runde 1 <gestartet> & \"zugeordnet\""), 0, {3, 1});
    EXPECT_EQ(turnier->AktTischXML(), erste);
    EXPECT_FALSE(fDaten->TischeGeaendert());
    EXPECT_EQ(fDaten->BackupCount(), 1);
    EXPECT_EQ(fDaten->BackupCountTische(), 1);

    // A discipline snapshot counts too (BackupCount only).
    fDaten->SetBackupCount(fDaten->BackupCount() + 1);
    ASSERT_TRUE(fDaten->SaveTischeAsXML(QStringLiteral("Runde 2")));
    const QString zweite = turnier->BackupVerz() + QStringLiteral("0001_Tische_04_07_2022.xml");
    PruefeTischSnapshot(zweite, QStringLiteral("Runde 2"), 2, {3, 1});

    const std::vector<QString> zeilen = GepostetesStatuszeilen();
    ASSERT_EQ(zeilen.size(), 2u);
    EXPECT_EQ(zeilen[0], QStringLiteral("-1###31###1###0000_Tische_04_07_2022.xml###Runde 1 <gestartet> & \"zugeordnet\""));
    EXPECT_EQ(zeilen[1], QStringLiteral("-1###31###3###0001_Tische_04_07_2022.xml###Runde 2"));
}

TEST_F(DateienTest, TischSnapshotsEinesNeuenLaufsUeberschreibenKeineAelteren)
{
    TTurnier* turnier = StarteTurnier();
    fDaten->AddTisch(std::make_unique<TTisch>(1, 10));
    const QString ordner = turnier->BackupVerz();
    // An earlier run left 0000 to 0002 (and other files) behind.
    for (const char* name : {"0000_Tische_04_07_2022.xml", "0001_Tische_04_07_2022.xml", "0002_Tische_04_07_2022.xml",
                             "0007_OD_04_07_2022.xml", "Tische_ohne_Nummer.xml"})
        SchreibeBytes(ordner + QLatin1String(name), QByteArray("<root/>"));
    EXPECT_EQ(HoechsteTischSnapshotNummer(ordner), 2);

    ASSERT_TRUE(fDaten->SaveTischeAsXML(QStringLiteral("Neustart")));
    EXPECT_EQ(turnier->AktTischXML(), ordner + QStringLiteral("0003_Tische_04_07_2022.xml"));
    EXPECT_EQ(DateiInhalt(ordner + QStringLiteral("0002_Tische_04_07_2022.xml")), QByteArray("<root/>"));
    EXPECT_EQ(fDaten->BackupCountTische(), 4);

    // A restore that sets the counter behind the snapshot it loaded does not overwrite either.
    fDaten->SetBackupCountTische(1);
    ASSERT_TRUE(fDaten->SaveTischeAsXML(QStringLiteral("Nach Wiederherstellung")));
    EXPECT_EQ(turnier->AktTischXML(), ordner + QStringLiteral("0004_Tische_04_07_2022.xml"));
    EXPECT_EQ(DateiInhalt(ordner + QStringLiteral("0001_Tische_04_07_2022.xml")), QByteArray("<root/>"));

    // A new process starts its counters at 0 and still continues behind them.
    fDaten->Free();
    fDaten = TDaten::Create();
    EXPECT_EQ(fDaten->BackupCountTische(), 0);
    TTurnier* wieder = StarteTurnier();
    ASSERT_TRUE(fDaten->SaveTischeAsXML(QStringLiteral("Zweiter Lauf")));
    EXPECT_EQ(wieder->AktTischXML(), ordner + QStringLiteral("0005_Tische_04_07_2022.xml"));
}

TEST_F(DateienTest, NichtSchreibbarerSnapshotMeldetFehlerUndWirdNichtAngekuendigt)
{
    EXPECT_FALSE(fDaten->SaveTischeAsXML(QStringLiteral("ohne Turnier")));

    TTurnier* turnier = StarteTurnier();
    const QString ziel = turnier->BackupVerz() + QStringLiteral("Tische_blockiert.xml");
    BlockiereDatei(ziel);
    const auto ergebnis = fDaten->SaveTischeAsXML(QStringLiteral("Runde 1"), ziel);
    ASSERT_FALSE(ergebnis);
    EXPECT_TRUE(ergebnis.error().contains(ziel));
    EXPECT_TRUE(GepostetesStatuszeilen().empty());
    // A snapshot with its own file name leaves the file numbering alone; the raised snapshot
    // count stays raised.
    EXPECT_EQ(fDaten->BackupCountTische(), 0);
    EXPECT_EQ(fDaten->BackupCount(), 1);
}

// ---- Pre-registration files --------------------------------------------------------------

TEST(Voranmeldungsdatei, NameNachDerDateinamenregel)
{
    EXPECT_EQ(VoranmeldungsdateiName(QStringLiteral("Cup 7/8"), Zeit(2023, 3, 1, 9, 30)),
              QStringLiteral("Voranmeldung_Cup 7-8_01_03_2023.xml"));
    EXPECT_EQ(VoranmeldungsdateiName(QStringLiteral("Wer? <Wir>"), Zeit(2024, 12, 31)),
              QStringLiteral("Voranmeldung_Wer Wir_31_12_2024.xml"));
}

struct TStandFall {
    const char* Name;
    int EndeTageVonHeute;
    QTime Endzeit;
    TVoranmeldungsstand Stand;
};

class VoranmeldungsstandTest : public ::testing::TestWithParam<TStandFall>
{
};

TEST_P(VoranmeldungsstandTest, TageWerdenVerglichenNichtZeiten)
{
    const QDate heute(2025, 5, 17);
    const QDateTime ende(heute.addDays(GetParam().EndeTageVonHeute), GetParam().Endzeit);
    EXPECT_EQ(Voranmeldungsstand(ende, heute), GetParam().Stand);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, VoranmeldungsstandTest,
    ::testing::Values(TStandFall{"EndeMorgen", 1, QTime(0, 0), TVoranmeldungsstand::Offen},
                      // The file keeps only the day: 0:00 of today still means "ends today".
                      TStandFall{"EndeHeuteNull", 0, QTime(0, 0), TVoranmeldungsstand::Offen},
                      TStandFall{"EndeHeuteAbend", 0, QTime(23, 59, 59), TVoranmeldungsstand::Offen},
                      TStandFall{"EndeGestern", -1, QTime(23, 59, 59), TVoranmeldungsstand::Abgelaufen},
                      TStandFall{"EndeVorgestern", -2, QTime(0, 0), TVoranmeldungsstand::Abgelaufen}),
    [](const ::testing::TestParamInfo<TStandFall>& aInfo) { return std::string(aInfo.param.Name); });

TEST(Voranmeldungsstand, OhneEndeIstAbgelaufen)
{
    EXPECT_EQ(Voranmeldungsstand(QDateTime(), QDate(2025, 5, 17)), TVoranmeldungsstand::Abgelaufen);
}

TTurnier* SetzeVoranmeldung(TDaten* aDaten, const QString& aName, const QDateTime& aStart, const QDateTime& aEnde)
{
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(aName);
    turnier->SetOrt(QStringLiteral("Hausen"));
    turnier->SetTurnierstart(aStart);
    turnier->SetTurnierende(aEnde);
    turnier->SetVoranmeldungLaeuft(true);
    TTurnier* zeiger = turnier.get();
    aDaten->SetTurnier(std::move(turnier));
    return zeiger;
}

TEST_F(DateienTest, VoranmeldungWirdAlsGanzeDateiGespeichertUndWirdXMLDatei)
{
    EXPECT_FALSE(fDaten->SaveVoranmeldungAsXML());
    TTurnier* turnier = SetzeVoranmeldung(fDaten, QStringLiteral("Cup 7/8"), Zeit(2023, 3, 1, 9, 30), Zeit(2023, 3, 1));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    const QString pfad = fDaten->VoranmeldungenVerz() + QStringLiteral("Voranmeldung_Cup 7-8_01_03_2023.xml");
    EXPECT_EQ(fDaten->XMLDatei(), pfad);

    // Rewritten whole after every change.
    turnier->SetOrt(QStringLiteral("Neustadt"));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    pugi::xml_document dokument;
    const QByteArray inhalt = DateiInhalt(pfad);
    ASSERT_TRUE(dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size())));
    const pugi::xml_node wurzel = dokument.document_element();
    EXPECT_STREQ(wurzel.name(), "root");
    const pugi::xml_node voranmeldungen = wurzel.child("Voranmeldungen");
    ASSERT_TRUE(voranmeldungen);
    EXPECT_EQ(QString::fromUtf8(voranmeldungen.attribute("Name").value()), QStringLiteral("Cup 7/8"));
    EXPECT_EQ(QString::fromUtf8(voranmeldungen.attribute("Ort").value()), QStringLiteral("Neustadt"));
    EXPECT_EQ(QDir(fDaten->VoranmeldungenVerz()).entryList(QDir::Files).size(), 1);
}

// The record of which tournament folder carries a pre-registration's creation names both by their
// place in the program folder, so a program folder copied or moved elsewhere still finds them;
// and a new pre-registration saved over the file (after the director's yes) ends the replaced
// one's record, so the tournament made from the old one is never tied to the new one.
TEST_F(DateienTest, VoranmeldungsanlageReistMitDemOrdnerUndEndetMitDerErsetzung)
{
    SetzeVoranmeldung(fDaten, QStringLiteral("Cup"), Zeit(2023, 3, 1, 9, 30), Zeit(2023, 3, 1));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    const QString datei = fDaten->XMLDatei();
    const QString ordner = fDaten->BackupVerz() + QStringLiteral("Cup_01_03_2023/");
    fDaten->VoranmeldungsanlageMitnehmen(datei, ordner);
    EXPECT_EQ(fDaten->VoranmeldungsdateiMitAnlageIn(ordner), QDir::cleanPath(datei));

    const QString satz = fDaten->BackupVerz() + QStringLiteral("Voranmeldungsanlagen.xml");
    pugi::xml_document dokument;
    const QByteArray inhalt = DateiInhalt(satz);
    ASSERT_TRUE(dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size())));
    const pugi::xml_node anlage = dokument.document_element().child("Anlage");
    const QString gespeichert = QString::fromUtf8(anlage.attribute("Datei").as_string());
    EXPECT_FALSE(QDir::isAbsolutePath(gespeichert)) << gespeichert.toStdString();
    EXPECT_FALSE(QDir::isAbsolutePath(QString::fromUtf8(anlage.attribute("Ordner").as_string())));
    // The same record read in a program folder somewhere else names that folder's files.
    EXPECT_EQ(PfadAusDatensatz(QStringLiteral("/anderswo/Quib/backup/Voranmeldungsanlagen.xml"), gespeichert).toStdString(),
              (QStringLiteral("/anderswo/Quib/") + QDir(fDaten->BackupVerz() + QStringLiteral("..")).relativeFilePath(datei))
                  .toStdString())
        << fDaten->BackupVerz().toStdString() << " " << datei.toStdString();
    // Records an older version wrote with absolute paths still read as they were.
    EXPECT_EQ(PfadAusDatensatz(satz, QStringLiteral("/alt/voranmeldungen/x.xml")), QStringLiteral("/alt/voranmeldungen/x.xml"));

    // Another pre-registration of the same name and day, saved over the file.
    SetzeVoranmeldung(fDaten, QStringLiteral("Cup"), Zeit(2023, 3, 1, 9, 30), Zeit(2023, 3, 1));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML(datei));
    EXPECT_EQ(fDaten->XMLDatei(), datei);
    EXPECT_TRUE(fDaten->VoranmeldungsdateiMitAnlageIn(ordner).isEmpty());
}

// The id of a process that has ended: the writer of a write cut off.
qint64 BeendeterProzess()
{
    QProcess prozess;
    prozess.start(QStringLiteral("true"), {});
    EXPECT_TRUE(prozess.waitForStarted());
    const qint64 id = prozess.processId();
    EXPECT_TRUE(prozess.waitForFinished(-1));
    EXPECT_GT(id, 0);
    return id;
}

// A process that runs until its input closes: a second instance of the program, writing.
class LaufenderProzess
{
public:
    LaufenderProzess()
    {
        FProzess.start(QStringLiteral("cat"), {});
        EXPECT_TRUE(FProzess.waitForStarted());
    }
    ~LaufenderProzess()
    {
        FProzess.closeWriteChannel();
        FProzess.waitForFinished(-1);
    }
    qint64 ID() const { return FProzess.processId(); }

private:
    QProcess FProzess;
};

// A director keeps copies of a pre-registration beside it under endings of their own, some of
// six letters or digits as the toolkit's temporary files have them. The next write of the
// folder takes none of them, nor anything that is not a plain file of the folder itself.
TEST_F(DateienTest, VoranmeldungLaesstDieDateienDerPersonenStehen)
{
    SetzeVoranmeldung(fDaten, QStringLiteral("Cup"), Zeit(2023, 3, 1, 9, 30), Zeit(2023, 3, 1));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    const QString ordner = fDaten->VoranmeldungenVerz();
    const QStringList bleiben{QStringLiteral("Voranmeldung_Cup_01_03_2023.xml.backup"),
                              QStringLiteral("Voranmeldung_Cup_01_03_2023.xml.sicher"),
                              QStringLiteral("Voranmeldung_Cup_01_03_2023.xml.Kopie1"),
                              QStringLiteral("Voranmeldung_Cup_01_03_2023.xml.201203"),
                              QStringLiteral("Voranmeldung_Andere_02_04_2023.xml.Q1w2E3"),
                              QStringLiteral("Voranmeldung_Cup_01_03_2023.xml.aB3xYz"),
                              QStringLiteral("Voranmeldung_Cup_01_03_2023.xml.bak"),
                              QStringLiteral("Voranmeldung_Cup_01_03_2023.xml.ab-cde"),
                              QStringLiteral("Voranmeldung_Cup_01_03_2023.xml.abcdefg"),
                              QStringLiteral("notiz.txt.aB3xYz"),
                              QStringLiteral("Turnier_01_03_2023.xml.aB3xYz"),
                              QStringLiteral(".Quib-Zwischendatei-Kopie.tmp")};
    for (const QString& name : bleiben)
        SchreibeBytes(ordner + name, name.toUtf8());
    // Named as a leftover of an ended write, but a folder, a link, or in the archive.
    const QString rest = ZwischendateiName(ZwischendateiRechner(), BeendeterProzess(), 0x5eed, 1);
    ASSERT_TRUE(QDir().mkpath(ordner + rest));
    ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("archiv")));
    SchreibeBytes(ordner + QStringLiteral("archiv/") + rest, QByteArray("alt"));
    const QString ziel = fProgrammOrdner.filePath(QStringLiteral("fremd.txt"));
    SchreibeBytes(ziel, QByteArray("fremd"));
    const QString link = ordner + ZwischendateiName(ZwischendateiRechner(), BeendeterProzess(), 0x5eed, 2);
    ASSERT_TRUE(QFile::link(ziel, link));

    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());

    for (const QString& name : bleiben)
        EXPECT_EQ(DateiInhalt(ordner + name), name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(ordner + rest).isDir());
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("archiv/") + rest));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(ziel));
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("Voranmeldung_Cup_01_03_2023.xml")));
}

// What a write of the program leaves when it is cut off goes with the next write once its
// writer has ended. The temporary file of a writer that may be at work stays: another thread of
// this process, a second instance, a writer on another computer sharing the folder.
TEST_F(DateienTest, VoranmeldungEntferntNurZwischendateienBeendeterSchreiber)
{
    SetzeVoranmeldung(fDaten, QStringLiteral("Cup"), Zeit(2023, 3, 1, 9, 30), Zeit(2023, 3, 1));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    const QString ordner = fDaten->VoranmeldungenVerz();
    const LaufenderProzess zweiteInstanz;
    const quint32 rechner = ZwischendateiRechner();
    const qint64 beendet = BeendeterProzess();
    const qint64 eigener = QCoreApplication::applicationPid();
    struct TFall {
        const char* Schreiber;
        QString Name;
        bool Entfernt;
    };
    const TFall faelle[] = {
        {"beendeter Prozess", ZwischendateiName(rechner, beendet, 0x1234abcd, 7), true},
        {"frueherer Prozess mit dieser Prozessnummer", ZwischendateiName(rechner, eigener, ZwischendateiLauf() ^ 1u, 3), true},
        {"anderer Faden dieses Prozesses", ZwischendateiName(rechner, eigener, ZwischendateiLauf(), 1u << 20), false},
        {"zweite Instanz", ZwischendateiName(rechner, zweiteInstanz.ID(), 0x1234abcd, 1), false},
        {"anderer Rechner", ZwischendateiName(rechner ^ 1u, beendet, 0x1234abcd, 7), false},
    };
    for (const TFall& fall : faelle)
        SchreibeBytes(ordner + fall.Name, QByteArray("<root><Vora"));

    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());

    for (const TFall& fall : faelle)
        EXPECT_EQ(QFileInfo::exists(ordner + fall.Name), !fall.Entfernt) << fall.Schreiber;
    EXPECT_EQ(DateiInhalt(ordner + QStringLiteral("Voranmeldung_Cup_01_03_2023.xml")).left(5), QByteArray("<?xml"));
}

// Two writers into the folder while this one saves: a second instance of the program and
// another program whose temporary file has the toolkit's form ("<file>.XXXXXX"), both half way
// through. Neither loses its temporary file; both complete their save afterwards.
TEST_F(DateienTest, VoranmeldungLaesstLaufendeSchreibvorgaengeStehen)
{
    SetzeVoranmeldung(fDaten, QStringLiteral("Cup"), Zeit(2023, 3, 1, 9, 30), Zeit(2023, 3, 1));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    const QString ordner = fDaten->VoranmeldungenVerz();
    const LaufenderProzess zweiteInstanz;
    struct TSchreiber {
        QString Zwischendatei;
        QString Datei;
        QByteArray Inhalt;
    };
    const TSchreiber schreiber[] = {
        {ordner + ZwischendateiName(ZwischendateiRechner(), zweiteInstanz.ID(), 0x0badcafe, 1),
         ordner + QStringLiteral("Voranmeldung_Hallencup_05_05_2023.xml"), QByteArray("<root>Hallencup</root>")},
        {ordner + QStringLiteral("Voranmeldung_Liga_06_06_2023.xml.Xy12Ab"),
         ordner + QStringLiteral("Voranmeldung_Liga_06_06_2023.xml"), QByteArray("<root>Liga</root>")},
    };
    std::vector<std::unique_ptr<QFile>> offen;
    for (const TSchreiber& s : schreiber) {
        auto datei = std::make_unique<QFile>(s.Zwischendatei);
        ASSERT_TRUE(datei->open(QIODevice::WriteOnly | QIODevice::NewOnly));
        ASSERT_EQ(datei->write(s.Inhalt.left(6)), 6);
        ASSERT_TRUE(datei->flush());
        offen.push_back(std::move(datei));
    }

    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());

    for (std::size_t i = 0; i < offen.size(); ++i) {
        const TSchreiber& s = schreiber[i];
        ASSERT_EQ(offen[i]->write(s.Inhalt.mid(6)), s.Inhalt.size() - 6);
        offen[i]->close();
        EXPECT_EQ(::rename(QFile::encodeName(s.Zwischendatei).constData(), QFile::encodeName(s.Datei).constData()), 0)
            << s.Zwischendatei.toStdString() << ": " << std::strerror(errno);
        EXPECT_EQ(DateiInhalt(s.Datei), s.Inhalt) << s.Datei.toStdString();
    }
}

// A save replaces the pre-registration's own file only: another's file at its place (the same
// name and day) stays unless it is the one the director agreed to replace, and XMLDatei keeps
// pointing where it did. Moved to another name, the own file goes into the archive beside an
// archived file of its name; an own file outside the folder, or an archive that cannot be made,
// leaves the old file where it is and says why; the new file is written in every case.
TEST_F(DateienTest, VoranmeldungErsetztNurDieEigeneDateiUndArchiviertDieAlte)
{
    const QString ordner = fDaten->VoranmeldungenVerz();
    const QString andere = ordner + QStringLiteral("Voranmeldung_Cup_01_03_2023.xml");
    SchreibeBytes(andere, QByteArray("<root>andere</root>"));
    TTurnier* turnier = SetzeVoranmeldung(fDaten, QStringLiteral("Cup?"), Zeit(2023, 3, 1, 9, 30), Zeit(2023, 3, 1));
    fDaten->SetXMLDatei(QStringLiteral("vorher.xml"));
    EXPECT_TRUE(TDaten::ErsetztAndereVoranmeldung(andere, turnier));
    EXPECT_FALSE(fDaten->SaveVoranmeldungAsXML());
    EXPECT_FALSE(fDaten->SaveVoranmeldungAsXML(ordner + QStringLiteral("Voranmeldung_Liga_01_03_2023.xml")));
    EXPECT_EQ(DateiInhalt(andere), QByteArray("<root>andere</root>"));
    EXPECT_EQ(fDaten->XMLDatei(), QStringLiteral("vorher.xml"));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML(andere));
    EXPECT_EQ(DateiInhalt(andere).left(5), QByteArray("<?xml"));
    EXPECT_EQ(turnier->EigeneVoranmeldungsdatei(), andere);
    EXPECT_FALSE(TDaten::ErsetztAndereVoranmeldung(andere, turnier));
    EXPECT_TRUE(turnier->Voranmeldungsumzug().Alt.isEmpty());

    // Renamed: the file of the new name, the old one into the archive as "_2" beside one there.
    ASSERT_TRUE(QDir(ordner).mkpath(QStringLiteral("archiv")));
    SchreibeBytes(ordner + QStringLiteral("archiv/Voranmeldung_Cup_01_03_2023.xml"), QByteArray("alt"));
    turnier->SetName(QStringLiteral("Pokal"));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    const QString pokal = ordner + QStringLiteral("Voranmeldung_Pokal_01_03_2023.xml");
    EXPECT_EQ(fDaten->XMLDatei(), pokal);
    EXPECT_FALSE(QFileInfo::exists(andere));
    EXPECT_EQ(DateiInhalt(ordner + QStringLiteral("archiv/Voranmeldung_Cup_01_03_2023.xml")), QByteArray("alt"));
    const QString zweite = ordner + QStringLiteral("archiv/Voranmeldung_Cup_01_03_2023_2.xml");
    EXPECT_EQ(DateiInhalt(zweite).left(5), QByteArray("<?xml"));
    EXPECT_EQ(turnier->Voranmeldungsumzug().Alt, andere);
    EXPECT_EQ(turnier->Voranmeldungsumzug().Archiv, zweite);

    // Read from a file outside the folder: that file stays; its name's file in the folder is
    // another's now.
    const QString aussen = fProgrammOrdner.filePath(QStringLiteral("kopie.xml"));
    SchreibeBytes(aussen, QByteArray("<root>kopie</root>"));
    turnier->SetEigeneVoranmeldungsdatei(aussen);
    turnier->SetVoranmeldungsumzug({});
    EXPECT_FALSE(fDaten->SaveVoranmeldungAsXML());
    turnier->SetName(QStringLiteral("Hallencup"));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    const QString hallencup = ordner + QStringLiteral("Voranmeldung_Hallencup_01_03_2023.xml");
    EXPECT_EQ(DateiInhalt(aussen), QByteArray("<root>kopie</root>"));
    EXPECT_TRUE(QFileInfo::exists(pokal));
    EXPECT_TRUE(turnier->Voranmeldungsumzug().Alt.isEmpty());

    // The archive cannot be made (a file has its name): the old file stays, the message says why.
    ASSERT_TRUE(QDir(ordner + QStringLiteral("archiv")).removeRecursively());
    SchreibeBytes(ordner + QStringLiteral("archiv"), QByteArray("kein Ordner"));
    turnier->SetName(QStringLiteral("Liga"));
    ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("Voranmeldung_Liga_01_03_2023.xml")));
    EXPECT_TRUE(QFileInfo::exists(hallencup));
    EXPECT_EQ(turnier->Voranmeldungsumzug().Alt, hallencup);
    EXPECT_TRUE(turnier->Voranmeldungsumzug().Archiv.isEmpty());
    EXPECT_FALSE(turnier->Voranmeldungsumzug().Fehler.isEmpty());
}

TEST_F(DateienTest, VoranmeldungenWerdenGelistetOderAmTagNachDemEndeArchiviert)
{
    const QDate heute(2025, 5, 17);
    struct TFall {
        const char* Name;
        int EndeTageVonHeute;
    };
    for (const TFall& fall : {TFall{"Vorgestern", -2}, TFall{"Gestern", -1}, TFall{"Heute", 0}, TFall{"Morgen", 1}}) {
        const QDate ende = heute.addDays(fall.EndeTageVonHeute);
        SetzeVoranmeldung(fDaten, QLatin1String(fall.Name), QDateTime(ende.addDays(-1), QTime(10, 0)),
                          QDateTime(ende, QTime(0, 0)));
        ASSERT_TRUE(fDaten->SaveVoranmeldungAsXML());
    }
    fDaten->SetTurnier(nullptr);
    const QString ordner = fDaten->VoranmeldungenVerz();
    SchreibeBytes(ordner + QStringLiteral("Voranmeldung_kaputt.xml"), QByteArray("<root><Voranmeldungen"));
    SchreibeBytes(ordner + QStringLiteral("notiz.txt"), QByteArray("keine Voranmeldung"));
    // A file of a version too old to be read names no end day: it is archived with the expired.
    SchreibeBytes(ordner + QStringLiteral("Voranmeldung_Alt.xml"),
                  QByteArray("<root><Voranmeldungen Name=\"Alt\" Quib-Version=\"2500\"/></root>"));

    fDaten->LadeVoranmeldungen(heute);

    QStringList texte;
    QStringList dateien;
    for (const TVoranmeldung& voranmeldung : fDaten->Voranmeldungen()) {
        texte.append(voranmeldung.Text);
        dateien.append(voranmeldung.Turnier->VoranmeldungDatei());
    }
    EXPECT_EQ(texte, QStringList({QStringLiteral("Heute (Hausen)"), QStringLiteral("Morgen (Hausen)")}));
    EXPECT_EQ(dateien, QStringList({QStringLiteral("Voranmeldung_Heute_16_05_2025.xml"),
                                    QStringLiteral("Voranmeldung_Morgen_17_05_2025.xml")}));
    // The expired files went into "archiv" in one operation; the damaged one stays for the user.
    EXPECT_EQ(QDir(ordner + QStringLiteral("archiv")).entryList(QDir::Files),
              QStringList({QStringLiteral("Voranmeldung_Alt.xml"), QStringLiteral("Voranmeldung_Gestern_15_05_2025.xml"),
                           QStringLiteral("Voranmeldung_Vorgestern_14_05_2025.xml")}));
    EXPECT_EQ(QDir(ordner).entryList({QStringLiteral("*.xml")}, QDir::Files),
              QStringList({QStringLiteral("Voranmeldung_Heute_16_05_2025.xml"),
                           QStringLiteral("Voranmeldung_kaputt.xml"),
                           QStringLiteral("Voranmeldung_Morgen_17_05_2025.xml")}));

    // The next day the one ending today goes too; the list is built anew.
    fDaten->LadeVoranmeldungen(heute.addDays(1));
    ASSERT_EQ(fDaten->Voranmeldungen().size(), 1u);
    EXPECT_EQ(fDaten->Voranmeldungen().front().Text, QStringLiteral("Morgen (Hausen)"));
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("archiv/Voranmeldung_Heute_16_05_2025.xml")));
}

// ---- Tournament file written by the owner and by the worker ------------------------------

TEST_F(DateienTest, EinSpaetGeschriebenerAeltererStandDerTurnierdateiUeberschreibtDenNeuerenNicht)
{
    StarteTurnier();
    fDaten->SetXMLDatei(fDaten->Turnier()->BackupVerz() + QStringLiteral("Turnier.xml"));
    // The worker's build is older than the owner's own save that reaches the disk first.
    tl::expected<TDateiInhalt, QString> fuerWorker = fDaten->ErstelleTurnierdatei();
    ASSERT_TRUE(fuerWorker);
    fDaten->Turnier()->SetName(QStringLiteral("Neuer Name"));
    ASSERT_TRUE(fDaten->SaveAsXML());
    ASSERT_TRUE(fuerWorker->Reihenfolge->Schreibe(fuerWorker->Pfad, fuerWorker->Inhalt, fuerWorker->Stand));

    QFile datei(fDaten->XMLDatei());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    EXPECT_TRUE(inhalt.contains("Neuer Name"));

    // A newer build of the worker is written.
    fDaten->Turnier()->SetName(QStringLiteral("Dritter Name"));
    tl::expected<TDateiInhalt, QString> neuer = fDaten->ErstelleTurnierdatei();
    ASSERT_TRUE(neuer);
    ASSERT_TRUE(neuer->Reihenfolge->Schreibe(neuer->Pfad, neuer->Inhalt, neuer->Stand));
    datei.close();
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(datei.readAll().contains("Dritter Name"));
}

} // namespace
