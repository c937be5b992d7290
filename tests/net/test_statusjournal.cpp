// The status journal as the program writes it (the status worker's journal object): the first
// line creates the file, every line is on disk when its call returns, lines appended together
// carry their own stamps and fill a nearly full disk with whole lines only, a journal that
// cannot be written is reported and the line stays with the caller, older Windows-1252
// journals are continued, and a table snapshot built on the owner thread is written by the
// worker with its journal line.

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <unistd.h>

#include <vector>

#include "model/tdatendateien.h"
#include "model/tstatuszeile.h"
#include "model/zeilenwerte.h"
#include "model/ttisch.h"
#include "net/tstatusjournal.h"
#include "support/dateigroessengrenze.h"
#include "workertestumgebung.h"

using namespace workertest;

namespace {

void SchreibeBytes(const QString& aPfad, const QByteArray& aBytes)
{
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    ASSERT_EQ(datei.write(aBytes), aBytes.size());
}

class StatusjournalTest : public WorkerTest
{
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        fTurnier = StarteTurnier();
        fDatei = fDaten->StatusdateiZiel();
        ASSERT_FALSE(fDatei.isEmpty());
    }

    tl::expected<void, QString> Anhaengen(const QString& aZeile)
    {
        return fBus->Statusjournal().Anhaengen(fDaten->StatusdateiZiel(), aZeile, QDateTime::currentDateTime());
    }

    TTurnier* fTurnier = nullptr;
    QString fDatei;
};

TEST_F(StatusjournalTest, ErsteZeileLegtJournalAnWeitereWerdenAngehaengt)
{
    EXPECT_EQ(fDatei, fTurnier->BackupVerz() + QStringLiteral("Status_04_07_2022.sav"));
    EXPECT_EQ(fTurnier->AktStatusDatei(), fDatei);
    EXPECT_FALSE(QFileInfo::exists(fDatei));

    const QString erste = QStringLiteral("0###14###DBT3###5###Team Łukasz Żółć / 東京 angemeldet");
    const QString zweite = QStringLiteral("-1###31###1###0000_Tische_04_07_2022.xml###Runde 1");
    ASSERT_TRUE(Anhaengen(erste));
    // Flushed line by line: another reader sees the line as soon as the call returns.
    const QByteArray nachErster = Inhalt(fDatei);
    EXPECT_TRUE(nachErster.endsWith(QByteArray("###") + erste.toUtf8() + "\r\n")) << nachErster.constData();
    ASSERT_TRUE(Anhaengen(zweite));

    const QByteArray bytes = Inhalt(fDatei);
    EXPECT_TRUE(bytes.startsWith(nachErster));
    EXPECT_EQ(bytes.count("\r\n"), 2);

    const auto zeilen = LeseStatusjournal(fDatei);
    ASSERT_TRUE(zeilen) << zeilen.error().toStdString();
    ASSERT_EQ(zeilen->size(), 2);
    const QStringList teile = zeilen->at(0).split(QStringLiteral("###"));
    static const QRegularExpression zeit(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    EXPECT_TRUE(zeit.match(teile.at(0)).hasMatch()) << teile.at(0).toStdString();
    EXPECT_EQ(zeilen->at(0).mid(teile.at(0).size() + 3), erste);
    EXPECT_TRUE(zeilen->at(1).endsWith(QStringLiteral("###") + zweite));

    const auto gelesen = TStatuszeile::AusZeileMitZeit(zeilen->at(0));
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->Zeile.Beschreibung(), QStringLiteral("Team Łukasz Żółć / 東京 angemeldet"));
}

// Lines within one second share the formatted part of their stamp: each still carries its own
// milliseconds, the next second, another day, a time given in UTC and a missing time are
// stamped as the stamp helper writes them.
TEST_F(StatusjournalTest, ZeitstempelJeZeileWieDerZeilentext)
{
    const QDateTime basis(QDate(2022, 7, 4), QTime(12, 0, 58, 7));
    const std::vector<QDateTime> zeiten{basis,
                                        basis.addMSecs(90),
                                        basis.addMSecs(992),
                                        basis.addMSecs(993),
                                        basis.addMSecs(1993),
                                        basis.addDays(1),
                                        basis.toUTC(),
                                        QDateTime(),
                                        basis.addMSecs(5)};
    for (std::size_t i = 0; i < zeiten.size(); ++i)
        ASSERT_TRUE(fBus->Statusjournal().Anhaengen(fDatei, QStringLiteral("Zeile %1").arg(i), zeiten[i]));
    const auto zeilen = LeseStatusjournal(fDatei);
    ASSERT_TRUE(zeilen) << zeilen.error().toStdString();
    ASSERT_EQ(zeilen->size(), static_cast<qsizetype>(zeiten.size()));
    for (std::size_t i = 0; i < zeiten.size(); ++i)
        EXPECT_EQ(zeilen->at(static_cast<qsizetype>(i)),
                  ZeitZuZeilentext(zeiten[i]) + QStringLiteral("###Zeile %1").arg(i))
            << i;
}

// Lines appended together carry the stamps the stamp helper writes for their times, also
// across seconds, days and the switches to and from summer time, where the same local second
// comes twice.
TEST_F(StatusjournalTest, ZeilenEinesLaufsTragenIhreZeitstempel)
{
    const QByteArray tzVorher = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    const auto ms = [](int aJahr, int aMonat, int aTag, int aStunde, int aMinute, int aSekunde, int aMs) {
        return QDateTime(QDate(aJahr, aMonat, aTag), QTime(aStunde, aMinute, aSekunde, aMs), Qt::UTC).toMSecsSinceEpoch();
    };
    // 27.03.2022 01:00 UTC: 02:00 becomes 03:00; 30.10.2022 01:00 UTC: 03:00 becomes 02:00.
    const std::vector<qint64> zeiten{ms(2022, 7, 4, 10, 0, 58, 7),    ms(2022, 7, 4, 10, 0, 58, 999),
                                     ms(2022, 7, 4, 10, 0, 59, 0),    ms(2022, 7, 5, 10, 0, 59, 0),
                                     ms(2022, 3, 27, 0, 59, 59, 500), ms(2022, 3, 27, 1, 0, 0, 1),
                                     ms(2022, 10, 30, 0, 59, 59, 998), ms(2022, 10, 30, 1, 0, 0, 2),
                                     ms(2022, 10, 30, 1, 0, 0, 3),    ms(1969, 12, 31, 23, 59, 59, 250)};
    std::vector<TStatusjournal::TZeile> lauf;
    for (std::size_t i = 0; i < zeiten.size(); ++i)
        lauf.push_back({QStringLiteral("Zeile %1").arg(i), zeiten[i]});
    const TStatusjournal::TErgebnis ergebnis = fBus->Statusjournal().Anhaengen(fDatei, lauf);
    const auto zeilen = LeseStatusjournal(fDatei);
    QStringList erwartet;
    for (std::size_t i = 0; i < zeiten.size(); ++i)
        erwartet.append(ZeitZuZeilentext(QDateTime::fromMSecsSinceEpoch(zeiten[i])) + QStringLiteral("###Zeile %1").arg(i));
    if (tzVorher.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tzVorher);
    EXPECT_EQ(ergebnis.Geschrieben, static_cast<qsizetype>(zeiten.size()));
    EXPECT_FALSE(ergebnis.Fehler);
    ASSERT_TRUE(zeilen) << zeilen.error().toStdString();
    EXPECT_EQ(*zeilen, erwartet);
    EXPECT_EQ(erwartet[6].left(19), QStringLiteral("30.10.2022 02:59:59"));
    EXPECT_EQ(erwartet[7].left(19), QStringLiteral("30.10.2022 02:00:00"));
}

// Lines appended together that meet a full disk: as many as fit are in the journal, each whole
// and in order; the others are left to the caller and go in whole later.
TEST_F(StatusjournalTest, ZeilenEinesLaufsBeiVollerPlatteSoVieleWiePassen)
{
    ASSERT_TRUE(Anhaengen(QStringLiteral("Eins")));
    const QByteArray vorher = Inhalt(fDatei);
    std::vector<TStatusjournal::TZeile> lauf;
    const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 5; ++i)
        lauf.push_back({QStringLiteral("Zeile %1 ").arg(i) + QString(40, QLatin1Char('x')), jetzt + i});
    // Stamp, separator, text, line end: room for two lines and a half.
    const qint64 laenge = 23 + 3 + lauf.front().Text.size() + 2;
    TStatusjournal::TErgebnis ergebnis;
    {
        const TDateigroessenGrenze grenze(vorher.size() + laenge * 2 + laenge / 2);
        ergebnis = fBus->Statusjournal().Anhaengen(fDatei, lauf);
    }
    EXPECT_EQ(ergebnis.Geschrieben, 2);
    ASSERT_TRUE(ergebnis.Fehler);
    EXPECT_TRUE(ergebnis.Fehler->contains(fDatei)) << ergebnis.Fehler->toStdString();
    const QByteArray danach = Inhalt(fDatei);
    EXPECT_EQ(danach.size(), vorher.size() + laenge * 2);
    EXPECT_TRUE(danach.endsWith("\r\n"));

    const std::vector<TStatusjournal::TZeile> rest(lauf.begin() + 2, lauf.end());
    ergebnis = fBus->Statusjournal().Anhaengen(fDatei, rest);
    EXPECT_EQ(ergebnis.Geschrieben, 3);
    EXPECT_FALSE(ergebnis.Fehler);
    const auto zeilen = LeseStatusjournal(fDatei);
    ASSERT_TRUE(zeilen);
    ASSERT_EQ(zeilen->size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(zeilen->at(i + 1).endsWith(QStringLiteral("###") + lauf[static_cast<std::size_t>(i)].Text)) << i;
}

TEST_F(StatusjournalTest, NichtSchreibbaresJournalMeldetFehlerUndDieZeileBleibtBeimAufrufer)
{
    const QString zeile = QStringLiteral("0###1###DBT7###42###2###2:1###04.07.2022 11:00:00.000###Spiel beendet");
    Blockiere(fDatei);
    const auto ergebnis = Anhaengen(zeile);
    ASSERT_FALSE(ergebnis);
    EXPECT_TRUE(ergebnis.error().contains(fDatei)) << ergebnis.error().toStdString();

    // Once the journal can be written again, the kept line goes in exactly once.
    GibFrei(fDatei);
    ASSERT_TRUE(Anhaengen(zeile));
    const auto zeilen = LeseStatusjournal(fDatei);
    ASSERT_TRUE(zeilen);
    ASSERT_EQ(zeilen->size(), 1);
    EXPECT_TRUE(zeilen->at(0).endsWith(zeile));
}

TEST_F(StatusjournalTest, SchreibgeschuetzterOrdnerOderKeinJournalMeldetFehler)
{
    EXPECT_FALSE(fBus->Statusjournal().Anhaengen(QString(), QStringLiteral("0###20###DBT1###Erste Runde"),
                                                 QDateTime::currentDateTime()));
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    QFile ordner(QDir(fTurnier->BackupVerz()).absolutePath());
    const QFileDevice::Permissions vorher = ordner.permissions();
    ASSERT_TRUE(ordner.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto ergebnis = Anhaengen(QStringLiteral("0###20###DBT1###Erste Runde"));
    ordner.setPermissions(vorher);
    ASSERT_FALSE(ergebnis);
    EXPECT_FALSE(QFileInfo::exists(fDatei));
}

TEST_F(StatusjournalTest, AltesJournalInWindows1252WirdGelesenUndWeitergefuehrt)
{
    // Written by an older version in Windows-1252: "ü" 0xFC, "€" 0x80, "ß" 0xDF.
    SchreibeBytes(fDatei, QByteArray("04.07.2022 10:15:00.250###0###14###DBT3###5###Team M\xFC"
                                     "ller (5 \x80) angemeldet\r\n"
                                     "04.07.2022 10:16:00.000###0###13###DBT4###6###Gro\xDF"
                                     " abgemeldet\r\n"));
    ASSERT_TRUE(Anhaengen(QStringLiteral("0###14###DBT5###7###Team Ødegård angemeldet")));

    const auto zeilen = LeseStatusjournal(fDatei);
    ASSERT_TRUE(zeilen);
    ASSERT_EQ(zeilen->size(), 3);
    const auto erste = TStatuszeile::AusZeileMitZeit(zeilen->at(0));
    ASSERT_TRUE(erste);
    EXPECT_EQ(erste->Zeile.Beschreibung(), QStringLiteral("Team Müller (5 €) angemeldet"));
    EXPECT_EQ(erste->Zeit, QDateTime(QDate(2022, 7, 4), QTime(10, 15, 0, 250)));
    EXPECT_TRUE(zeilen->at(1).endsWith(QStringLiteral("Groß abgemeldet")));
    EXPECT_TRUE(zeilen->at(2).endsWith(QStringLiteral("Team Ødegård angemeldet")));
}

TEST_F(StatusjournalTest, SnapshotWirdAufDemEignerThreadGebautUndVomWorkerGeschrieben)
{
    ASSERT_TRUE(Starte(QString(WorkerTaskStatus), TWorkerArt::StatusWorker));
    TWorkerTask* worker = fBus->Worker(WorkerTaskStatus);
    fDaten->AddTisch(std::make_unique<TTisch>(1, 10));
    auto snapshot = fDaten->ErstelleTischSnapshot(QStringLiteral("Runde 3"));
    ASSERT_TRUE(snapshot);
    // Nothing is on disk until the worker writes it.
    EXPECT_FALSE(QFileInfo::exists(snapshot->Datei.Pfad));
    // The tables may change while the worker writes: the snapshot holds its own text.
    fDaten->ClearTische();

    WorkerBus()->Post(WorkerTaskStatus, NachrichtTischeSpeichern, QVariant::fromValue(*snapshot));
    AufWorker(worker, [] {});

    pugi::xml_document dokument;
    const QByteArray inhalt = Inhalt(fTurnier->BackupVerz() + QStringLiteral("0000_Tische_04_07_2022.xml"));
    ASSERT_TRUE(dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size())));
    const pugi::xml_node tische = dokument.document_element().child("Tische");
    ASSERT_TRUE(tische.child("Tisch"));
    EXPECT_EQ(tische.child("Tisch").attribute("Tischnummer").as_int(), 1);
    const auto zeilen = LeseStatusjournal(fDatei);
    ASSERT_TRUE(zeilen);
    ASSERT_EQ(zeilen->size(), 1);
    EXPECT_TRUE(zeilen->at(0).endsWith(QStringLiteral("###-1###31###1###0000_Tische_04_07_2022.xml###Runde 3")));
}

} // namespace
