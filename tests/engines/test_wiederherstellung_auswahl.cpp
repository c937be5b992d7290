// The restore of a tournament from its backup folder around the replay: the folder list, the
// restore point, the snapshot files deleted (only plain snapshot files inside their folder), the
// table snapshot, the journal cut after the restore point's own line, the archive, the held-back
// live-ticker actions and the transaction number after a restore.

#include "support/recordingports.h"
#include "engines/tdisziplin.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdatenbankaktion.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "restoreordnerfixture.h"
#include "support/zipinhalt.h"

namespace {

using namespace restoretest;

TEST_F(RestoreOrdnerTest, FuenfundzwanzigZeilenBisZeile14)
{
    SchreibeJournal(Fuenfundzwanzig());
    const QString snapshotA = Snapshot(FSnapshotA);
    const QString snapshotB = Snapshot(FSnapshotB);
    const auto ergebnis = LaufendesTurnierWiederherstellen(Auftrag(14));
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();

    // The snapshot of line 18 is gone, the one of line 8 was loaded and numbers on.
    EXPECT_EQ(ergebnis->Geloescht, QStringList{snapshotB});
    EXPECT_FALSE(QFileInfo::exists(snapshotB));
    EXPECT_TRUE(QFileInfo::exists(snapshotA));
    TDisziplin* disziplin = Turnier().Disziplin(0);
    ASSERT_NE(disziplin, nullptr);
    EXPECT_EQ(disziplin->BackupCount(), SnapshotNummer(FSnapshotA) + 1);
    // The journal keeps lines 0 to 14.
    const auto zeilen = LeseStatusjournal(FJournal);
    ASSERT_TRUE(zeilen);
    EXPECT_EQ(*zeilen, Fuenfundzwanzig().mid(0, 15));
    // The archive holds the folder as it was, both snapshots and the whole journal.
    EXPECT_EQ(ergebnis->Archiv, FBackup + QStringLiteral("archive/Statusbackup_14_05_09_") + FOrdnername + QStringLiteral(".zip"));
    const auto archiv = ZipInhalt(ergebnis->Archiv);
    const QString ordner = FOrdnername + QLatin1Char('/');
    ASSERT_TRUE(archiv.count(ordner + StatusdateiName(kBeginn)));
    EXPECT_EQ(archiv.at(ordner + StatusdateiName(kBeginn)).count('\n'), 25);
    int snapshots = 0;
    for (const auto& [name, daten] : archiv)
        snapshots += name.endsWith(FSnapshotA) || name.endsWith(FSnapshotB);
    EXPECT_EQ(snapshots, 2);
    EXPECT_FALSE(FDaten->FlagWiederherstellungsmodus());
    // Without the central database nothing goes to its worker.
    EXPECT_TRUE(FBus.Posts.empty());
}

TEST_F(RestoreOrdnerTest, LetzterStandBehaeltAllesUndLoeschtNichts)
{
    SchreibeJournal(Fuenfundzwanzig());
    const QByteArray vorher = Lies(FJournal);
    TWiederherstellungsAuftrag auftrag = Auftrag(0);
    auftrag.Bis = LetzterStand(auftrag.Eintraege);
    EXPECT_EQ(auftrag.Bis, 24);
    const auto ergebnis = LaufendesTurnierWiederherstellen(auftrag);
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    EXPECT_TRUE(ergebnis->Geloescht.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Snapshot(FSnapshotB)));
    EXPECT_EQ(Lies(FJournal), vorher);
    EXPECT_EQ(Turnier().Disziplin(0)->BackupCount(), SnapshotNummer(FSnapshotB) + 1);
}

TEST_F(RestoreOrdnerTest, SchnittNachDerEigenenZeileAuchBeiGleicherMillisekunde)
{
    QStringList zeilen = Fuenfundzwanzig();
    // Line 15 was written in the same millisecond as line 14.
    zeilen[15] = Zeile(15, kBeginn.addSecs(14));
    SchreibeJournal(zeilen);
    const auto ergebnis = LaufendesTurnierWiederherstellen(Auftrag(14));
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    const auto gelesen = LeseStatusjournal(FJournal);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(*gelesen, zeilen.mid(0, 15));
}

TEST_F(RestoreOrdnerTest, ZeileOhneIhreZeitVerweigertDieWiederherstellung)
{
    SchreibeJournal(Fuenfundzwanzig());
    TWiederherstellungsAuftrag auftrag = Auftrag(14);
    // The journal changed behind the dialog's back: line 15 no longer carries the entry's time.
    QStringList zeilen = Fuenfundzwanzig();
    zeilen[14] = Zeile(14, kBeginn.addSecs(100));
    SchreibeJournal(zeilen);
    const QByteArray vorher = Lies(FJournal);
    const auto ergebnis = LaufendesTurnierWiederherstellen(auftrag);
    ASSERT_FALSE(ergebnis);
    EXPECT_TRUE(ergebnis.error().contains(QStringLiteral("Zeile 15"))) << ergebnis.error().toStdString();
    EXPECT_EQ(Lies(FJournal), vorher);
    EXPECT_TRUE(QFileInfo::exists(Snapshot(FSnapshotB)));
    EXPECT_FALSE(QDir(FBackup + QStringLiteral("archive")).exists()
                 && !QDir(FBackup + QStringLiteral("archive")).isEmpty());
    EXPECT_FALSE(FDaten->FlagWiederherstellungsmodus());

    // The same check on the lines alone: a missing line is refused too.
    TTurnierFortschritt punkt;
    punkt.SetZeilennummer(30);
    EXPECT_FALSE(GeschnittenesJournal(zeilen, punkt));
}

TEST_F(RestoreOrdnerTest, NurSnapshotdateienImEigenenOrdnerWerdenGeloescht)
{
    // Names a journal line may carry after the restore point, none of them a snapshot file of
    // the discipline's folder.
    const QString draussen = FBackup + QStringLiteral("0001_OD_01_06_2024.xml");
    Schreibe(draussen, "fremd");
    ASSERT_TRUE(QDir().mkpath(FDisziplinVerz + QStringLiteral("0007_OD_01_06_2024.xml")));
    Schreibe(FDisziplinVerz + QStringLiteral("notiz.xml"), "x");
    QStringList zeilen = Fuenfundzwanzig().mid(0, 15);
    int nr = 15;
    for (const QString& name : {QStringLiteral("..\\x"), QStringLiteral("../0001_OD_01_06_2024.xml"), QStringLiteral("-1"),
                                QString(), QStringLiteral("0007_OD_01_06_2024.xml"), QStringLiteral("notiz.xml"),
                                QStringLiteral("/etc/passwd"), FSnapshotB}) {
        zeilen.append(TStatuszeile::Backupdatei(0, nr, name, QStringLiteral("Snapshot")).MitZeit(kBeginn.addSecs(nr)));
        ++nr;
    }
    SchreibeJournal(zeilen);
    const auto ergebnis = LaufendesTurnierWiederherstellen(Auftrag(14));
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    EXPECT_EQ(ergebnis->Geloescht, QStringList{Snapshot(FSnapshotB)});
    EXPECT_TRUE(QFileInfo::exists(draussen));
    EXPECT_TRUE(QFileInfo(FDisziplinVerz + QStringLiteral("0007_OD_01_06_2024.xml")).isDir());
    EXPECT_TRUE(QFileInfo::exists(FDisziplinVerz + QStringLiteral("notiz.xml")));

    const struct {
        const char* Name;
        bool Erlaubt;
    } faelle[] = {{"..\\x", false},  {"../x.xml", false}, {"-1", false}, {"", false}, {"0001_a/../../b.xml", false},
                  {"0001_OD.xml", false} /* missing */,   {"notiz.xml", false}};
    for (const auto& fall : faelle)
        EXPECT_EQ(SnapshotImOrdner(FDisziplinVerz, QString::fromLatin1(fall.Name)).has_value(), fall.Erlaubt)
            << fall.Name;
    EXPECT_TRUE(SnapshotImOrdner(FDisziplinVerz, FSnapshotA).has_value());
}

// A discipline snapshot is read only as a plain file inside the discipline's folder, as the
// table snapshot: a journal line naming a path elsewhere is passed over (the snapshot before it
// is restored), a link in the folder is refused; nothing from outside becomes the snapshot the
// owner hands on to its clients.
TEST_F(RestoreOrdnerTest, DisziplinSnapshotNurAusDemEigenenOrdner)
{
    const QString draussen = FBackup + QStringLiteral("0009_OD_01_06_2024.xml");
    ASSERT_TRUE(QFile::copy(Snapshot(FSnapshotB), draussen));
    QStringList zeilen = Fuenfundzwanzig();
    zeilen.append(TStatuszeile::Backupdatei(0, 25, QStringLiteral("../../0009_OD_01_06_2024.xml"), QStringLiteral("Snapshot"))
                      .MitZeit(kBeginn.addSecs(25)));
    SchreibeJournal(zeilen);
    TWiederherstellungsAuftrag auftrag = Auftrag(0);
    auftrag.Bis = LetzterStand(auftrag.Eintraege);
    const auto ergebnis = LaufendesTurnierWiederherstellen(auftrag);
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    ASSERT_NE(Turnier().Disziplin(0), nullptr);
    EXPECT_EQ(Turnier().Disziplin(0)->AktBackupDatei(), Snapshot(FSnapshotB));
    EXPECT_EQ(Turnier().Disziplin(0)->BackupCount(), SnapshotNummer(FSnapshotB) + 1);

    // A link in the discipline's folder to that file: refused like a missing snapshot.
    ASSERT_TRUE(QFile::link(draussen, FDisziplinVerz + QStringLiteral("0009_OD_01_06_2024.xml")));
    zeilen.back() = TStatuszeile::Backupdatei(0, 25, QStringLiteral("0009_OD_01_06_2024.xml"), QStringLiteral("Snapshot"))
                        .MitZeit(kBeginn.addSecs(25));
    SchreibeJournal(zeilen);
    auftrag = Auftrag(0);
    auftrag.Bis = LetzterStand(auftrag.Eintraege);
    const auto verweigert = LaufendesTurnierWiederherstellen(auftrag);
    ASSERT_FALSE(verweigert);
    EXPECT_TRUE(verweigert.error().contains(QStringLiteral("fehlt"))) << verweigert.error().toStdString();
    if (const TDisziplin* disziplin = FDaten->Turnier() ? FDaten->Turnier()->Disziplin(0) : nullptr) {
        EXPECT_FALSE(disziplin->AktBackupDatei().contains(QStringLiteral("0009_"))) << disziplin->AktBackupDatei().toStdString();
    }
}

// A discipline code read from a state file names the discipline's folder and snapshots: one
// that cannot (dots only, control characters, too long for a snapshot's name) is cleaned on
// reading, and the discipline keeps its snapshots; a code that can stays as it is.
TEST_F(RestoreOrdnerTest, DisziplinkuerzelAusDerDateiBenenntOrdnerUndSnapshots)
{
    const struct {
        QString Code;
        QString Erwartet;
    } faelle[] = {
        {QStringLiteral("OD"), QStringLiteral("OD")},
        {QStringLiteral("B 1"), QStringLiteral("B 1")},
        {QStringLiteral(".."), QStringLiteral("OD")},
        {QStringLiteral("\t"), QStringLiteral("OD")},
        {QStringLiteral("O\x1b\x7f" "D"), QStringLiteral("OD")},
        {QStringLiteral("a/b"), QStringLiteral("a-b")},
        {QString(300, QLatin1Char('K')), {}},
    };
    const QString datei = FBackup + FOrdnername + QStringLiteral(".xml");
    for (const auto& fall : faelle) {
        Turnier().Disziplin(0)->SetBezeichnung(fall.Code);
        ASSERT_TRUE(FDaten->SaveAsXML(datei));
        const auto geladen = FDaten->LadeTurnierdateiAusDatei(datei);
        ASSERT_TRUE(geladen) << geladen.error().toStdString();
        TDisziplin* disziplin = Turnier().Disziplin(0);
        ASSERT_NE(disziplin, nullptr);
        const QString code = disziplin->Bezeichnung();
        if (!fall.Erwartet.isEmpty()) {
            EXPECT_EQ(code, fall.Erwartet);
        }
        EXPECT_TRUE(code.startsWith(fall.Code.left(20)) || !fall.Erwartet.isEmpty()) << code.toStdString();
        disziplin->SetBackupVerz();
        ASSERT_FALSE(disziplin->BackupVerz().isEmpty()) << fall.Code.size();
        EXPECT_EQ(QFileInfo(QDir::cleanPath(disziplin->BackupVerz())).path() + QLatin1Char('/'), Turnier().BackupVerz());
        const auto snapshot = disziplin->SaveStatusAsXML(QStringLiteral("Probe"));
        ASSERT_TRUE(snapshot) << snapshot.error().toStdString();
        EXPECT_TRUE(QFileInfo(disziplin->AktBackupDatei()).isFile()) << disziplin->AktBackupDatei().toStdString();
        EXPECT_TRUE(disziplin->AktBackupDatei().startsWith(disziplin->BackupVerz()));
    }
}

TEST_F(RestoreOrdnerTest, TischSnapshotNurAusTyp31UndNurBekannteTische)
{
    // The table snapshot written with the tables as they are, then the tables changed.
    ASSERT_TRUE(FDaten->SaveTischeAsXML(QStringLiteral("Tische")));
    const QString tischdatei = Turnier().AktTischXML();
    const QString name = QFileInfo(tischdatei).fileName();
    // A table the list does not have: its element is skipped.
    QByteArray inhalt = Lies(tischdatei);
    inhalt.replace("</Tische>", "<Tisch TischID=\"99\" Tischnummer=\"99\" Tischtyp=\"Standard\" Aktiv=\"true\" "
                                "Belegt=\"false\" Gesperrt=\"false\" SpielID=\"-1\" DisziplinID=\"-1\" Position=\"0\" "
                                "BevorzugterTisch=\"false\"/></Tische>");
    Schreibe(tischdatei, inhalt);
    FDaten->TischListe().front()->SetAktiv(false);

    std::vector<TTurnierFortschritt> eintraege = JournalEintraege(
        {TStatuszeile::Tischdatei(4, name, QStringLiteral("Tische")).MitZeit(kBeginn),
         // A newer tournament line of another type naming a file: not a table snapshot.
         TStatuszeile(-1, STATUS_TISCH_NEU, 5).AddText(QStringLiteral("0009_Tische_01_06_2024.xml")).MitZeit(kBeginn.addSecs(1))});
    ASSERT_EQ(eintraege.size(), 2u);
    const auto eintrag = TischSnapshotEintrag(eintraege, 1);
    ASSERT_TRUE(eintrag.has_value());
    EXPECT_EQ(*eintrag, 0);

    FDaten->SetBackupCountTische(0);
    const auto geladen = LadeTischSnapshot(tischdatei);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_EQ(*geladen, 2);
    EXPECT_TRUE(FDaten->TischListe().front()->Aktiv());
    EXPECT_EQ(FDaten->BackupCountTische(), SnapshotNummer(name) + 1);
    EXPECT_EQ(Turnier().AktTischXML(), tischdatei);
    EXPECT_TRUE(FDaten->TischeZeitpunkt().isValid());
}

// A table snapshot an earlier version wrote while two tables shared number 1 is loaded, not
// refused: the second table takes the next free number and the director is told.
TEST_F(RestoreOrdnerTest, TischSnapshotMitDoppelterNummerWirdUmnummeriert)
{
    ASSERT_EQ(FDaten->TischListe().size(), 2u);
    const int erste = FDaten->TischListe().at(0)->Tischnummer();
    const int zweite = FDaten->TischListe().at(1)->Tischnummer();
    ASSERT_TRUE(FDaten->SaveTischeAsXML(QStringLiteral("Tische")));
    const QString tischdatei = Turnier().AktTischXML();
    QByteArray inhalt = Lies(tischdatei);
    const QByteArray alt = "Tischnummer=\"" + QByteArray::number(zweite) + "\"";
    ASSERT_TRUE(inhalt.contains(alt));
    inhalt.replace(alt, "Tischnummer=\"" + QByteArray::number(erste) + "\"");
    Schreibe(tischdatei, inhalt);
    TNotizRueckfrage notiz;
    IRueckfragePort* vorher = FDaten->Rueckfrage();
    FDaten->SetRueckfrage(&notiz);
    const auto geladen = LadeTischSnapshot(tischdatei);
    FDaten->SetRueckfrage(vorher);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_EQ(FDaten->TischListe().at(0)->Tischnummer(), erste);
    // The next number free in the file.
    EXPECT_EQ(FDaten->TischListe().at(1)->Tischnummer(), erste + 1);
    ASSERT_EQ(notiz.Texte.size(), 1);
    EXPECT_TRUE(notiz.Texte.front().contains(QStringLiteral("Tischnummer %1 kommt mehrfach vor").arg(erste)));
}

TEST_F(RestoreOrdnerTest, LiveTickerAktionenNachLiveFlagUndOrdnerErneutGesendet)
{
    FDaten->SetMitDatenbank(true);
    SchreibeJournal(Fuenfundzwanzig());
    const TDatenbankAktion erste(&Turnier(), AKTION_TURNIER_AKTUALISIEREN, 11);
    const TDatenbankAktion zweite(&Turnier(), AKTION_TURNIER_ERSTELLEN, 12);
    const QString datei = Turnier().BackupVerz() + QStringLiteral("LiveTicker_offen.sav");
    Schreibe(datei, (erste.AsString() + QStringLiteral("\r\n") + zweite.AsString() + QStringLiteral("\r\n")).toUtf8());
    Turnier().SetLiveturnier(false);

    const auto ergebnis = LaufendesTurnierWiederherstellen(Auftrag(24));
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    EXPECT_EQ(ergebnis->LiveTickerAktionen, 2);
    std::vector<std::pair<int, QVariant>> posts;
    for (const auto& post : FBus.Posts) {
        if (post.Task == WorkerTaskDatenbank)
            posts.emplace_back(post.Nachricht, post.Wert);
    }
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].first, NachrichtLiveTickerAktiv);
    EXPECT_FALSE(posts[0].second.toBool());
    EXPECT_EQ(posts[1].first, NachrichtBackupVerz);
    EXPECT_EQ(posts[1].second.toString(), Turnier().BackupVerz());
    EXPECT_EQ(posts[2].first, NachrichtDatenbankAktion);
    EXPECT_EQ(posts[2].second.value<TDatenbankAktion>().Aktion(), AKTION_TURNIER_AKTUALISIEREN);
    EXPECT_EQ(posts[3].first, NachrichtDatenbankAktion);
    EXPECT_EQ(posts[3].second.value<TDatenbankAktion>().Aktion(), AKTION_TURNIER_ERSTELLEN);
    // The file and the copy it was moved to are gone (the recording bus holds nothing back).
    EXPECT_TRUE(QDir(Turnier().BackupVerz()).entryList({QStringLiteral("LiveTicker_offen*")}, QDir::Files).isEmpty());
}

// An ended common singles preliminary hands its teams again to the men's singles it fed, which
// waits for its knock-out rounds; a discipline whose brackets already run keeps its own.
TEST_F(RestoreOrdnerTest, BeendeteGemeinsameVorrundeUebergibtIhreTeamsErneut)
{
    TDisziplin* herren = NeueDisziplin(3, QStringLiteral("HE"), TDisziplin::SystemSchweizer, true);
    const std::vector<TTeam*> teams = Teams(herren, 4, false);
    TDisziplin* gemeinsam = NeueDisziplin(TDisziplin::SlotGE, QStringLiteral("GE"), TDisziplin::SystemSchweizer, true);
    for (TTeam* team : teams) {
        gemeinsam->AddFremdesTeam(team);
        gemeinsam->Platzierungen().push_back(team);
    }
    gemeinsam->SetGestartet(true);
    gemeinsam->SetVorrundeBeendet(true);
    gemeinsam->SetBackupVerz();
    herren->SetBackupVerz();
    ASSERT_TRUE(FDaten->SaveAsXML(FBackup + FOrdnername + QStringLiteral(".xml")));
    ASSERT_TRUE(gemeinsam->SaveStatusAsXML(QStringLiteral("GE")));
    const QStringList dateien = QDir(gemeinsam->BackupVerz()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(dateien.size(), 1);
    SchreibeJournal({TStatuszeile::Backupdatei(TDisziplin::SlotGE, 1, dateien.front(), QStringLiteral("GE")).MitZeit(kBeginn)});

    const auto ergebnis = LaufendesTurnierWiederherstellen(Auftrag(0));
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();

    TDisziplin* ge = Turnier().Disziplin(TDisziplin::SlotGE);
    TDisziplin* he = Turnier().Disziplin(3);
    ASSERT_NE(ge, nullptr);
    ASSERT_NE(he, nullptr);
    EXPECT_TRUE(ge->VorrundeBeendet());
    EXPECT_FALSE(ge->ZeigePlatzierungenInfo());
    EXPECT_TRUE(he->Gestartet());
    ASSERT_EQ(he->Teams().size(), 4u);
    EXPECT_EQ(he->Platzierungen().size(), 4u);
    for (const TTeam* team : he->Teams())
        EXPECT_EQ(team, ge->GetTeamByID(team->TeamID()));
}

TEST_F(RestoreOrdnerTest, OrdnerlisteNeuesteZuerstOhneArchivUndHandgemachtes)
{
    for (const char* ordner : {"Alt_Ort_05_05_2023", "archive", "handgemacht", "X_Y_32_13_2024", "Neu_Ort_02_06_2024"})
        ASSERT_TRUE(QDir(FBackup).mkpath(QString::fromLatin1(ordner)));
    const auto liste = LeseTurnierOrdner(FBackup);
    std::vector<QString> namen;
    for (const TTurnierOrdner& o : liste)
        namen.push_back(o.Ordnername);
    EXPECT_EQ(namen, (std::vector<QString>{QStringLiteral("Neu_Ort_02_06_2024"), FOrdnername, QStringLiteral("Alt_Ort_05_05_2023")}));
    EXPECT_EQ(liste[0].Verzeichnis.Turniername(), QStringLiteral("Neu Ort"));
    EXPECT_EQ(liste[0].Verzeichnis.Turnierdatum().date(), QDate(2024, 6, 2));
}

TEST(Restoreliste, NeuesteZuerstVersionslisteUndDBT)
{
    const auto zeile = [](int aNr, int aTyp, const QString& aRest) {
        return kBeginn.addSecs(aNr).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz")) + QStringLiteral("###0###%1###").arg(aTyp)
             + aRest;
    };
    const auto eintraege = JournalEintraege({zeile(0, 2, QStringLiteral("DBT57###17###01.06.2024 10:00:00###Aufruf")),
                                             zeile(1, 30, QStringLiteral("DBT58###0001_OD_01_06_2024.xml###Snapshot")),
                                             zeile(1, 11, QStringLiteral("DBT59###18###1###1:0###01.06.2024 10:00:01###Freilos")),
                                             zeile(2, 22, QStringLiteral("DBT60###Runde beendet"))});
    ASSERT_EQ(eintraege.size(), 4u);
    EXPECT_EQ(eintraege[0].Transaktionsnr(), 57);
    EXPECT_EQ(eintraege[0].Aktion(), QStringLiteral("Aufruf"));
    EXPECT_EQ(eintraege[1].BackupDatei(), QStringLiteral("0001_OD_01_06_2024.xml"));
    // Newest first; equal times by line, newest line first.
    EXPECT_EQ(NeuesteZuerst(eintraege), (std::vector<qsizetype>{3, 2, 1, 0}));
    std::vector<bool> inListe;
    for (const auto& e : eintraege)
        inListe.push_back(InVersionsliste(e));
    EXPECT_EQ(inListe, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(LetzterStand(eintraege), 3);
    EXPECT_EQ(LetzterStand({}), -1);
}

// The snapshot each discipline is restored from: its last entry naming a file, up to the
// restore point; "-1" (no file written) names none.
TEST(Restoreliste, LetzterSnapshotJeDisziplin)
{
    const auto snapshot = [](int aSlot, int aNr, const QString& aDatei) {
        return TStatuszeile::Backupdatei(aSlot, aNr, aDatei, QStringLiteral("Snapshot")).MitZeit(kBeginn.addSecs(aNr));
    };
    const auto eintraege = JournalEintraege({snapshot(0, 0, QStringLiteral("0001_OD.xml")),
                                             snapshot(2, 1, QStringLiteral("0001_HD.xml")),
                                             snapshot(0, 2, QStringLiteral("0002_OD.xml")),
                                             snapshot(2, 3, QStringLiteral("-1")),
                                             TStatuszeile::OhneFelder(STATUS_RUNDE_BEENDET, 2, 4, QStringLiteral("x")).MitZeit(kBeginn)});
    ASSERT_EQ(eintraege.size(), 5u);
    const auto alle = LetzteSnapshotEintraege(eintraege);
    EXPECT_EQ(alle[0], 2);
    EXPECT_EQ(alle[2], 1);
    EXPECT_EQ(alle[1], -1);
    const auto bisZweite = LetzteSnapshotEintraege(eintraege, 1);
    EXPECT_EQ(bisZweite[0], 0);
    EXPECT_EQ(bisZweite[2], 1);
    EXPECT_EQ(LetzteSnapshotEintraege({})[0], -1);
}

TEST_F(RestoreOrdnerTest, TransaktionsnummerNachDerWiederholungUeberAllenEintraegen)
{
    // The last replayed line carries 7; a snapshot line before it carried 40.
    const auto eintraege = JournalEintraege(
        {TStatuszeile::OhneFelder(STATUS_RUNDE_BEENDET, 0, 3, QStringLiteral("a")).MitZeit(kBeginn),
         TStatuszeile::Backupdatei(0, 40, FSnapshotA, QStringLiteral("Snapshot")).MitZeit(kBeginn.addSecs(1)),
         TStatuszeile::Spielereignis(STATUS_SPIEL_GESPERRT, 0, 7, 999, QStringLiteral("b")).MitZeit(kBeginn.addSecs(2)),
         TStatuszeile::OhneFelder(STATUS_RUNDE_BEENDET, 0, 90, QStringLiteral("nach dem Punkt")).MitZeit(kBeginn.addSecs(3))});
    TWiederherstellung::JournalWiederholen(eintraege, 2);
    EXPECT_EQ(FDaten->AktuelleTransaktionsnummer(), 40);
    EXPECT_EQ(FDaten->GetTransaktionsnummer(), 41);
}

TEST_F(RestoreOrdnerTest, ArchivMitUnterordnernUndVersteckten)
{
    Schreibe(Turnier().BackupVerz() + QStringLiteral(".versteckt"), "v");
    Schreibe(Turnier().BackupVerz() + QStringLiteral("tief/tiefer/datei.txt"), "t");
    const auto archiv = ArchiviereTurnierordner(FBackup, FOrdnername, kBeginn);
    ASSERT_TRUE(archiv) << archiv.error().toStdString();
    const auto inhalt = ZipInhalt(*archiv);
    EXPECT_TRUE(inhalt.count(FOrdnername + QStringLiteral("/.versteckt")));
    EXPECT_EQ(inhalt.at(FOrdnername + QStringLiteral("/tief/tiefer/datei.txt")), QByteArray("t"));
    EXPECT_TRUE(inhalt.count(FOrdnername + QStringLiteral("/") + QFileInfo(FDisziplinVerz).dir().dirName() + QLatin1Char('/')
                             + FSnapshotA)
                || std::any_of(inhalt.begin(), inhalt.end(), [&](const auto& e) { return e.first.endsWith(FSnapshotA); }));
}

// A link inside the tournament's folder to something outside it: the archive made before the
// restore (it goes out with the problem report) holds nothing of the target, and the restore
// goes on or refuses just as without the archive: a link named as the snapshot to load is
// refused like a missing one.
struct VerknuepfungFall {
    const char* Name;
    // Where the link lies, relative to the tournament's folder (to the discipline's for a
    // snapshot).
    const char* Ort;
    // It points to a folder (with a file) instead of a file.
    bool ZielIstOrdner;
    // The journal's last line names it as the discipline's snapshot.
    bool AlsSnapshot;
};

class RestoreVerknuepfung : public RestoreOrdnerTest, public ::testing::WithParamInterface<VerknuepfungFall>
{
};

TEST_P(RestoreVerknuepfung, ArchivOhneFremdenInhalt)
{
    const VerknuepfungFall& fall = GetParam();
    QTemporaryDir fremd;
    ASSERT_TRUE(fremd.isValid());
    const QByteArray geheim = "fremder Inhalt 7f3a";
    Schreibe(fremd.filePath(QStringLiteral("geheim.txt")), geheim);
    Schreibe(fremd.filePath(QStringLiteral("innen/geheim.txt")), geheim);
    const QString ziel = fremd.filePath(fall.ZielIstOrdner ? QStringLiteral("innen") : QStringLiteral("geheim.txt"));
    const QString link = (fall.AlsSnapshot ? FDisziplinVerz : Turnier().BackupVerz()) + QString::fromLatin1(fall.Ort);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    ASSERT_TRUE(QFile::link(ziel, link));
    QStringList zeilen = Fuenfundzwanzig();
    if (fall.AlsSnapshot)
        zeilen.append(TStatuszeile::Backupdatei(0, 25, QFileInfo(link).fileName(), QStringLiteral("Snapshot"))
                          .MitZeit(kBeginn.addSecs(25)));
    SchreibeJournal(zeilen);
    TWiederherstellungsAuftrag auftrag = Auftrag(0);
    auftrag.Bis = LetzterStand(auftrag.Eintraege);

    const auto ergebnis = LaufendesTurnierWiederherstellen(auftrag);
    if (fall.AlsSnapshot) {
        ASSERT_FALSE(ergebnis);
        EXPECT_TRUE(ergebnis.error().contains(QStringLiteral("fehlt"))) << ergebnis.error().toStdString();
    } else {
        ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    }
    const QStringList archive =
        QDir(FBackup + QStringLiteral("archive")).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(archive.size(), 1);
    const auto inhalt = ZipInhalt(FBackup + QStringLiteral("archive/") + archive.front());
    // The folder's own files are there, the link and what lies behind it are not.
    EXPECT_TRUE(inhalt.count(FOrdnername + QLatin1Char('/') + StatusdateiName(kBeginn)));
    EXPECT_TRUE(std::any_of(inhalt.begin(), inhalt.end(), [&](const auto& e) { return e.first.endsWith(FSnapshotB); }));
    for (const auto& [name, daten] : inhalt) {
        EXPECT_FALSE(daten.contains(geheim)) << name.toStdString();
        EXPECT_FALSE(name.contains(QFileInfo(link).fileName())) << name.toStdString();
    }
    // The target outside is untouched.
    EXPECT_EQ(Lies(fremd.filePath(QStringLiteral("geheim.txt"))), geheim);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, RestoreVerknuepfung,
    ::testing::Values(VerknuepfungFall{"SnapshotAufDateiDraussen", "0009_OD_01_06_2024.xml", false, true},
                      VerknuepfungFall{"DateiImTurnierordner", "notizen.txt", false, false},
                      VerknuepfungFall{"OrdnerImTurnierordner", "anhang", true, false},
                      VerknuepfungFall{"DateiImUnterordner", "tief/notizen.txt", false, false}),
    [](const ::testing::TestParamInfo<VerknuepfungFall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace

namespace {

// The control panel's phase after a restore, by the discipline's state and the tournament.
struct Phasenfall {
    const char* Name;
    int Slot;
    int Kategorie;
    bool Einzel;
    int RundenSystem;
    bool Gestartet;
    bool VorrundeBeendet;
    bool Beendet;
    bool Multitable;
    bool GemeinsamEinzel;
    bool GemeinsamDoppel;
    TRollOutPhase Erwartet;
};

class Phasen : public WiederholungTest, public ::testing::WithParamInterface<Phasenfall>
{
};

TEST_P(Phasen, NachDemZustand)
{
    const Phasenfall& f = GetParam();
    TTurnier& turnier = Turnier();
    turnier.SetMultiTableTurnier(f.Multitable);
    turnier.SetGemeinsameVorrundeEinzel(f.GemeinsamEinzel);
    turnier.SetGemeinsameVorrundeDoppel(f.GemeinsamDoppel);
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(f.Slot);
    disziplin->SetKategorie(f.Kategorie);
    disziplin->SetEinzel(f.Einzel);
    disziplin->SetRundenSystem(f.RundenSystem);
    disziplin->SetVorrundeBeendet(f.VorrundeBeendet);
    disziplin->SetBeendet(f.Beendet);
    TDisziplin* d = disziplin.get();
    turnier.SetDisziplin(f.Slot, std::move(disziplin));
    d->SetGestartet(f.Gestartet);
    EXPECT_EQ(PhaseNachWiederherstellung(turnier, *d), f.Erwartet);

    TAufrufProtokoll protokoll;
    RecordingRollOut rollOut(QStringLiteral("R"), protokoll);
    SetzePhase(rollOut, f.Erwartet);
    EXPECT_EQ(protokoll.Eintraege().size(), f.Erwartet == TRollOutPhase::Unveraendert ? 0 : 1);
}

using P = TRollOutPhase;
INSTANTIATE_TEST_SUITE_P(
    Restore, Phasen,
    ::testing::Values(
        Phasenfall{"NichtGestartet", 0, 0, false, 0, false, false, false, false, false, false, P::Unveraendert},
        Phasenfall{"Beendet", 0, 0, false, 0, true, true, true, false, false, false, P::Beendet},
        Phasenfall{"KORunden", 0, 0, false, 0, true, true, false, false, false, false, P::KORundeLaeuft},
        Phasenfall{"GemeinsameEinzelBeendet", 12, 5, true, 0, true, true, false, false, true, false, P::Versteckt},
        Phasenfall{"MultitableVorrundeBeendet", 13, 5, false, 0, true, true, false, true, false, false, P::Versteckt},
        Phasenfall{"Schweizer", 0, 0, false, 0, true, false, false, false, false, false, P::Laeuft},
        Phasenfall{"Gruppen", 2, 1, false, 1, true, false, false, false, false, false, P::GruppenLaeuft},
        Phasenfall{"MonsterDYP", 10, 6, false, 2, true, false, false, false, false, true, P::MonsterDYPLaeuft},
        Phasenfall{"KategorieUnterGemeinsamerEinzel", 3, 1, true, 0, true, false, false, false, true, false, P::Unveraendert},
        Phasenfall{"GemeinsameEinzelLaeuft", 12, 5, true, 1, true, false, false, false, true, false, P::Laeuft},
        Phasenfall{"GemeinsameDoppelLaeuft", 11, 5, false, 1, true, false, false, false, false, true, P::Laeuft},
        Phasenfall{"ZusatzUnterGemeinsamerDoppel", 13, 0, false, 1, true, false, false, false, false, true, P::GruppenLaeuft},
        Phasenfall{"MultitableTischtyp", 14, 5, false, 1, true, false, false, true, false, false, P::Laeuft},
        Phasenfall{"MultitableKategorie", 0, 0, false, 0, true, false, false, true, false, false, P::Unveraendert}),
    [](const ::testing::TestParamInfo<Phasenfall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
