#pragma once

// A tournament folder as a running tournament leaves it: the tournament file beside the folder,
// one discipline with two snapshots in its own folder, and a 25-line journal whose lines 8 and
// 18 (from 0) record those snapshots. For the restore's pieces and its dialog.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engines/twiederherstellung_ablauf.h"
#include "engines/twiederherstellung_auswahl.h"
#include "model/tdatendateien.h"
#include "wiederholungfixture.h"

namespace restoretest {


inline const QDateTime kBeginn(QDate(2024, 6, 1), QTime(10, 0));

inline QByteArray Lies(const QString& aPfad)
{
    QFile datei(aPfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

inline void Schreibe(const QString& aPfad, const QByteArray& aInhalt)
{
    QDir().mkpath(QFileInfo(aPfad).absolutePath());
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(aInhalt);
}

// A tournament with one discipline, its state file beside its backup folder and two discipline
// snapshots; the journal is written by each test.
class RestoreOrdnerTest : public WiederholungTest
{
protected:
    void SetUp() override
    {
        WiederholungTest::SetUp();
        Turnier().SetName(QStringLiteral("Pokal"));
        Turnier().SetOrt(QStringLiteral("Ort"));
        Turnier().SetTurnierstart(kBeginn);
        Turnier().ErstelleDateiname();
        Turnier().SetBackupVerz();
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
        Teams(FDisziplin, 4);
        Tische(2, 0, TTisch::RundenartVorrunde);
        FDisziplin->SetBackupVerz();
        FDisziplinVerz = FDisziplin->BackupVerz();
        FOrdnername = Turnier().Dateiname();
        FBackup = FDaten->BackupVerz();
        ASSERT_TRUE(FDaten->SaveAsXML(FBackup + FOrdnername + QStringLiteral(".xml")));
        ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("A")));
        ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("B")));
        const QStringList snapshots = QDir(FDisziplin->BackupVerz()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        ASSERT_EQ(snapshots.size(), 2);
        FSnapshotA = snapshots[0];
        FSnapshotB = snapshots[1];
        FJournal = Turnier().BackupVerz() + StatusdateiName(kBeginn);
        FBus.Posts.clear();
    }

    // Line aNr (from 0) of the 25-line journal: lines 8 and 18 record the two snapshots.
    QString Zeile(int aNr, const QDateTime& aZeit) const
    {
        if (aNr == 8 || aNr == 18)
            return TStatuszeile::Backupdatei(0, aNr, aNr == 8 ? FSnapshotA : FSnapshotB, QStringLiteral("Snapshot"))
                .MitZeit(aZeit);
        return TStatuszeile::OhneFelder(STATUS_RUNDE_BEENDET, 0, aNr, QStringLiteral("Zeile %1").arg(aNr)).MitZeit(aZeit);
    }
    void SchreibeJournal(const QStringList& aZeilen)
    {
        Schreibe(FJournal, (aZeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    QStringList Fuenfundzwanzig() const
    {
        QStringList zeilen;
        for (int i = 0; i < 25; ++i)
            zeilen.append(Zeile(i, kBeginn.addSecs(i)));
        return zeilen;
    }
    TWiederherstellungsAuftrag Auftrag(qsizetype aBis)
    {
        TWiederherstellungsAuftrag auftrag;
        auftrag.BackupVerz = FBackup;
        auftrag.Ordnername = FOrdnername;
        auftrag.Journal = FJournal;
        const auto eintraege = LeseJournalEintraege(FJournal);
        EXPECT_TRUE(eintraege);
        auftrag.Eintraege = *eintraege;
        auftrag.Bis = aBis;
        auftrag.Jetzt = QDateTime(QDate(2024, 6, 1), QTime(14, 5, 9));
        return auftrag;
    }
    // The restore replaces the discipline object: its folder is kept from the start.
    QString Snapshot(const QString& aName) const { return FDisziplinVerz + aName; }

    TDisziplin* FDisziplin = nullptr;
    QString FDisziplinVerz;
    QString FOrdnername;
    QString FBackup;
    QString FSnapshotA;
    QString FSnapshotB;
    QString FJournal;
};

} // namespace restoretest
