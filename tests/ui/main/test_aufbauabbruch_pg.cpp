// "Neues Turnier" cancelled at the table dialog while the central server is away, then made
// again once it answers: the cancelled set-up leaves nothing behind that reaches the server, and
// what it took over of a pre-registration still reaches that pre-registration's own central
// tournament, which the second set-up continues.

#include <QDirIterator>

#include "voranmeldungzentral.h"

namespace {

using namespace hauptfenstertest;
using voranmeldungzentral::VoranmeldungZentral;

// When the worker runs the line after the server is back.
enum class TWorkerNachAbbruch {
    // At the start screen, before the second "Neues Turnier".
    VorDemZweitenAufbau,
    // Only once the second set-up has shown its tournament.
    NachDemZweitenAufbau,
};

struct AbbruchFall {
    const char* Name;
    TWorkerNachAbbruch Worker;
    // The second set-up from the pre-registration corrects its name (a folder other than the
    // cancelled one's).
    bool NameKorrigiert = false;
};

void PrintTo(const AbbruchFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class AufbauAbbruchPg : public VoranmeldungZentral, public ::testing::WithParamInterface<AbbruchFall>
{
protected:
    // Every file named aName in the program's backup folder or one of its tournament folders.
    static QStringList DateienNamens(const QString& aName)
    {
        QStringList gefunden;
        QDirIterator it(Daten()->BackupVerz(), {aName}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            gefunden << it.next();
        return gefunden;
    }

    // The table dialog cancelled as a director does (it has no cancel button: Escape); the
    // set-up's folder.
    static QString TischeAbbrechen(TTischzuordnungDlgV2& aTische)
    {
        const QString ordner = Daten()->Turnier() ? Daten()->Turnier()->BackupVerz() : QString();
        EXPECT_FALSE(ordner.isEmpty()) << "the set-up has no folder";
        QTest::keyClick(&aTische, Qt::Key_Escape);
        EXPECT_FALSE(aTische.isVisible()) << "the table dialog stayed open";
        return ordner;
    }

    // Back at the start screen after the cancel: the cancelled set-up's pending file holds
    // nothing of it, the server answers again and, when the case says so, the worker runs.
    void NachDemAbbruch(const QString& aOrdner, const AbbruchFall& aFall)
    {
        // The cancel reaches the worker as a message behind the set-up's actions, each of which it
        // brings to the disk first: the file is looked at once the worker has taken them all.
        if (TDatenbankWorker* worker = Worker())
            QMetaObject::invokeMethod(worker, [] {}, Qt::BlockingQueuedConnection);
        EXPECT_FALSE(QFile::exists(aOrdner + TDatenbankWorker::DateiOffen))
            << "the cancelled set-up's pending file " << aOrdner.toStdString();
        ASSERT_NO_FATAL_FAILURE(ServerZurueck());
        if (aFall.Worker == TWorkerNachAbbruch::VorDemZweitenAufbau) {
            Oeffnen();
            Abarbeiten();
        }
    }

    // What holds once everything was sent: nothing went aside, no pending file is left in the
    // cancelled set-up's folder, the other tournament's rows are as they were.
    void NichtsBliebLiegen(const QString& aAbgebrochen, qint64 aID, const QStringList& aVorher)
    {
        EXPECT_TRUE(NichtsBeiseite());
        EXPECT_EQ(DateienNamens(TDatenbankWorker::DateiUnzustellbar).join(QLatin1Char('|')).toStdString(), "");
        EXPECT_FALSE(QFile::exists(aAbgebrochen + TDatenbankWorker::DateiOffen)) << aAbgebrochen.toStdString();
        EXPECT_EQ(AndereZeilen(aID).join(QLatin1Char('\n')).toStdString(), aVorher.join(QLatin1Char('\n')).toStdString());
    }
};

// With the server stopped: "Neue Voranmeldungen" with "Liveticker", a team, "Speichern";
// "Neues Turnier" choosing that pre-registration, the table dialog cancelled. The server back:
// "Neues Turnier" from the same pre-registration again (its name corrected when the case says
// so), tables, a team of the event's own; the worker sends all. The event has exactly one
// central tournament, the pre-registration's, under the name shown, with
// its discipline, the pre-registered team and the event's team; the pre-registration's file and
// the tournament name its id.
TEST_P(AufbauAbbruchPg, VoranmeldungUeberlebtDenAbgebrochenenAufbau)
{
    const AbbruchFall fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("Vorpokal ") + kennung;
    const QString korrigiert = QStringLiteral("Vorrundenpokal ") + kennung;
    const QStringList vorher = FremdesTurnierAnlegen(kennung);
    int starts = 0;
    int turnierdialoge = 0;
    int tischdialoge = 0;
    int anmeldungen = 0;
    QString abgebrochen;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                fEigener->Anhalten();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8910001, QStringLiteral("15"), QStringLiteral("Abbruch"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            if (starts == 3) {
                NachDemAbbruch(abgebrochen, fall);
            }
            Klick(starts <= 3 ? start->ui->BtnChallenger : start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 1) {
                TurnierdialogAusfuellen(*turnier, name, true);
                return;
            }
            QComboBox* auswahl = turnier->ui->CBxAuswahl;
            const int index = auswahl->findText(name, Qt::MatchStartsWith);
            ASSERT_GT(index, 0) << "the start screen's list lacks the pre-registration";
            auswahl->setCurrentIndex(index);
            if (turnierdialoge == 3 && fall.NameKorrigiert)
                turnier->ui->CBxName->setEditText(korrigiert);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            ++tischdialoge;
            if (tischdialoge == 1)
                abgebrochen = TischeAbbrechen(*tische);
            else
                TischeBestaetigen(*tische);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            if (anmeldungen == 1)
                Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            else
                Registrieren(*teams, 1, 1, QStringLiteral("Anmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 3);
    ASSERT_EQ(tischdialoge, 2);
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    Oeffnen();
    Abarbeiten();

    const QVariantList ids = TurniereNamens(fall.NameKorrigiert ? korrigiert : name);
    ASSERT_EQ(ids.size(), 1) << "central tournaments of the pre-registration and the event";
    if (fall.NameKorrigiert) {
        EXPECT_TRUE(TurniereNamens(name).isEmpty()) << "the name before the correction";
    }
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(turnier->ID(), id);
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    EXPECT_EQ(Teamspieler(id), SpielerIDs({0, 1})) << "the pre-registered team, then the event's";
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id) << "the pre-registration's file";
    NichtsBliebLiegen(abgebrochen, id, vorher);
}

// With the server stopped: "Neues Turnier" (no pre-registration), the table dialog cancelled.
// The server back: "Neues Turnier" under the same name, tables, a team; the worker sends all.
// The server knows one tournament of that name, the one shown, with its team.
TEST_P(AufbauAbbruchPg, OhneVoranmeldungEinZentralesTurnier)
{
    const AbbruchFall fall = GetParam();
    if (fall.NameKorrigiert)
        GTEST_SKIP() << "the same name again is this case; a corrected one is a tournament of its own";
    ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("Stadtmeisterschaft ") + kennung;
    const QStringList vorher = FremdesTurnierAnlegen(kennung);
    int starts = 0;
    int tischdialoge = 0;
    int anmeldungen = 0;
    QString abgebrochen;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                fEigener->Anhalten();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8920001, QStringLiteral("16"), QStringLiteral("Abbruch"));
            } else if (starts == 2) {
                NachDemAbbruch(abgebrochen, fall);
            }
            Klick(starts <= 2 ? start->ui->BtnChallenger : start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            TurnierdialogAusfuellen(*turnier, name, true);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            ++tischdialoge;
            if (tischdialoge == 1)
                abgebrochen = TischeAbbrechen(*tische);
            else
                TischeBestaetigen(*tische);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, 0, 1, QStringLiteral("Anmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 2);
    ASSERT_EQ(tischdialoge, 2);
    ASSERT_EQ(anmeldungen, 1);
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    Oeffnen();
    Abarbeiten();

    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1) << "central tournaments of that name";
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(turnier->ID(), id);
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    EXPECT_EQ(Teamspieler(id), SpielerIDs({0}));
    NichtsBliebLiegen(abgebrochen, id, vorher);
}

INSTANTIATE_TEST_SUITE_P(Faelle, AufbauAbbruchPg,
                         ::testing::Values(AbbruchFall{"WorkerVorDemZweitenAufbau", TWorkerNachAbbruch::VorDemZweitenAufbau},
                                           AbbruchFall{"WorkerNachDemZweitenAufbau", TWorkerNachAbbruch::NachDemZweitenAufbau},
                                           AbbruchFall{"NameKorrigiert", TWorkerNachAbbruch::NachDemZweitenAufbau, true}),
                         [](const ::testing::TestParamInfo<AbbruchFall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
