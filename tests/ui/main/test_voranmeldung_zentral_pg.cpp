// A new pre-registration with "Liveticker" ticked, saved from the start screen's chain before the
// database worker has sent its creation, or while the server holds the creation: its creation,
// its discipline and every registration reach the central database in their order once the
// server answers, and the central id reaches the pre-registration's file, although the chain has
// gone back to the start screen by then. A tournament set up next (its live ticker off) keeps
// its own id and actions, and holds none of the pre-registration's back.

#include "voranmeldungzentral.h"

namespace {

using namespace hauptfenstertest;
using voranmeldungzentral::VoranmeldungZentral;


// How the central database meets the pre-registration's "Speichern".
enum class TServerBeimSpeichern {
    // Up; the worker's tick has not come yet.
    Bereit,
    // The table of tournaments held by the test's connection: the creation waits in the server.
    Gehalten,
    // Up; a tournament is set up next, its live ticker off, before the worker's tick comes.
    DanachNeuesTurnier,
    // Stopped before the chain (the creation tried in vain), started again after it.
    Angehalten,
    // Up, and the creation answered before "Speichern".
    Geantwortet,
};

struct VoranmeldungZentralFall {
    const char* Name;
    TServerBeimSpeichern Server;
    int Teams;
    // The program's language from "Speichern" on.
    TSprache Sprache = TSprache::Deutsch;
};

void PrintTo(const VoranmeldungZentralFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class VoranmeldungZentralPg : public VoranmeldungZentral, public ::testing::WithParamInterface<VoranmeldungZentralFall>
{
};

TEST_P(VoranmeldungZentralPg, ErreichtDieZentraleDatenbankUndIhreDateiDieID)
{
    const VoranmeldungZentralFall fall = GetParam();
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("Vorpokal ") + kennung;
    const QString danach = QStringLiteral("Danach ") + kennung;
    const bool neuesTurnier = fall.Server == TServerBeimSpeichern::DanachNeuesTurnier;
    const bool angehalten = fall.Server == TServerBeimSpeichern::Angehalten;
    const bool geantwortet = fall.Server == TServerBeimSpeichern::Geantwortet;
    if (angehalten) {
        ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    }
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    qint64 dateiIDAmStart = -2;

    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                if (angehalten)
                    fEigener->Anhalten();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8810001, QStringLiteral("08"), QStringLiteral("Zentral"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            // Back at the start screen: the pre-registration is let go.
            EXPECT_EQ(Daten()->Turnier(), nullptr);
            const QStringList dateien = Voranmeldungsdateien();
            EXPECT_EQ(dateien.size(), 1);
            dateiIDAmStart = dateien.isEmpty() ? -2 : DatenbankIDDerDatei(dateien.front());
            if (neuesTurnier && starts == 2) {
                Klick(start->ui->BtnChallenger);
                return;
            }
            // The server answers now, while the director is at the start screen.
            if (angehalten) {
                fEigener->Fortsetzen();
                // The test's connection went with the server.
                QSqlDatabase db = QSqlDatabase::database(fEigenerName);
                db.close();
                EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            }
            SperreFrei();
            Oeffnen();
            Abarbeiten();
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            // The pre-registration with the live ticker; the tournament after it without.
            TurnierdialogAusfuellen(*turnier, turnierdialoge == 1 ? name : danach, turnierdialoge == 1);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            tische->ui->EdtAnzahlTische->setValue(2);
            Klick(tische->ui->BtnAddTable);
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            if (anmeldungen == 2) {
                // The tournament set up next: its own registration (a player the
                // pre-registration does not have), then shown.
                Registrieren(*teams, 3, 1, QStringLiteral("Anmelden OE"));
                Klick(teams->Oberflaeche().BtnWeiter);
                return;
            }
            Registrieren(*teams, 0, fall.Teams, QStringLiteral("Voranmelden OE"));
            if (fall.Server == TServerBeimSpeichern::Gehalten) {
                // The creation is under way and waits in the server when "Speichern" comes.
                Sperren();
                Oeffnen();
                QMetaObject::invokeMethod(Worker(), &TDatenbankWorker::Tick, Qt::QueuedConnection);
                EXPECT_TRUE(QTest::qWaitFor([this] { return Wartende() > 0; }, 20000));
            }
            if (geantwortet) {
                Oeffnen();
                Abarbeiten();
            }
            if (angehalten) {
                // The creation tried in vain: it waits for its retry.
                Oeffnen();
                TDatenbankWorker* worker = Worker();
                int ausstehend = 0;
                QMetaObject::invokeMethod(worker, [worker, &ausstehend] {
                    worker->Tick();
                    ausstehend = worker->AnzahlAusstehend();
                }, Qt::BlockingQueuedConnection);
                EXPECT_EQ(ausstehend, 3 + fall.Teams - 1);
            }
            EXPECT_EQ(teams->Oberflaeche().BtnWeiter->text(), QStringLiteral("Speichern"));
            DataModuleTranslation()->SetSprache(fall.Sprache);
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });

    ASSERT_EQ(fMeldungen.size(), 1) << fMeldungen.join(QStringLiteral(" | ")).toStdString();
    // Saved before the server answered: the director hears that it is still to be sent, and
    // where it stays when the program ends before, in the program's language.
    if (fall.Sprache == TSprache::Englisch) {
        EXPECT_TRUE(fMeldungen.front().startsWith(QStringLiteral("The pre-registrations were saved in the file ")))
            << fMeldungen.front().toStdString();
        EXPECT_TRUE(fMeldungen.front().endsWith(
            QStringLiteral("\nThe central database has not accepted the pre-registration yet: it will be sent with its "
                           "registrations as soon as the server answers. If the program is closed before then, it is sent "
                           "when it is opened and saved again while the server answers.")))
            << fMeldungen.front().toStdString();
    } else {
        EXPECT_TRUE(fMeldungen.front().startsWith(QStringLiteral("Voranmeldungen wurden in der Datei "))) << fMeldungen.front().toStdString();
        EXPECT_EQ(fMeldungen.front().contains(QStringLiteral("noch nicht angenommen")), !geantwortet) << fMeldungen.front().toStdString();
    }
    // What is not sent when the program ends is sent by the next save: no file is named for it.
    EXPECT_FALSE(fMeldungen.front().contains(TDatenbankWorker::DateiUnzustellbar));
    if (neuesTurnier) {
        ASSERT_FALSE(fFenster->Beenden());
        ASSERT_NE(Daten()->Turnier(), nullptr);
        Oeffnen();
        Abarbeiten();
    } else {
        EXPECT_TRUE(fFenster->Beenden());
    }

    // The pre-registration's creation, its discipline and its teams, in the order registered.
    const QVariantList ids = Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ?"), {name});
    ASSERT_EQ(ids.size(), 1);
    const qint64 id = ids.front().toLongLong();
    // Back at the start screen the file has the central id only when the answer came before.
    EXPECT_EQ(dateiIDAmStart, geantwortet ? id : -1);
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    QVariantList erwartet;
    for (int i = 0; i < fall.Teams; ++i)
        erwartet.append(fSpieler[static_cast<size_t>(i)]->ID());
    EXPECT_EQ(Spalte(QStringLiteral("SELECT spieler1_id FROM teams WHERE turnierid = ? ORDER BY id"), {id}), erwartet);
    // Its file names it, although the pre-registration was closed when the answer came.
    const QStringList dateien = Voranmeldungsdateien();
    ASSERT_EQ(dateien.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return DatenbankIDDerDatei(dateien.front()) == id; }, 10000))
        << DatenbankIDDerDatei(dateien.front()) << " != " << id;
    // The start screen offers it with its id.
    Daten()->LadeVoranmeldungen();
    ASSERT_EQ(Daten()->Voranmeldungen().size(), 1u);
    EXPECT_EQ(Daten()->Voranmeldungen().front().Turnier->ID(), id);
    // Nothing went aside.
    EXPECT_FALSE(QFile::exists(QDir(Daten()->BackupVerz()).filePath(TDatenbankWorker::DateiUnzustellbar)));

    if (neuesTurnier) {
        // The tournament set up next, its live ticker off: its own actions are held back in its
        // folder, and none of the pre-registration's (they have all reached the server).
        TTurnier* turnier = Daten()->Turnier();
        EXPECT_EQ(turnier->Name(), danach);
        EXPECT_EQ(turnier->ID(), -1);
        EXPECT_TRUE(Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ?"), {danach}).isEmpty());
        QFile datei(turnier->BackupVerz() + TDatenbankWorker::DateiLiveTicker);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        QList<int> aktionen;
        QVariantList spieler;
        for (const QByteArray& zeile : datei.readAll().split('\n')) {
            if (zeile.trimmed().isEmpty())
                continue;
            const auto aktion = TDatenbankAktion::AusAktionszeileOhneQuelle(QString::fromUtf8(zeile.trimmed()));
            ASSERT_TRUE(aktion.has_value()) << zeile.toStdString();
            aktionen.append(aktion->Aktion());
            if (aktion->Aktion() == AKTION_TEAM_ANMELDEN && aktion->Int_Param().size() > 5)
                spieler.append(aktion->Int_Param()[5]);
        }
        ASSERT_FALSE(aktionen.isEmpty());
        EXPECT_EQ(aktionen.front(), AKTION_TURNIER_ERSTELLEN);
        EXPECT_EQ(aktionen.count(AKTION_TURNIER_ERSTELLEN), 1);
        EXPECT_EQ(spieler, QVariantList{fSpieler[3]->ID()});
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, VoranmeldungZentralPg,
                         ::testing::Values(VoranmeldungZentralFall{"ServerBereit", TServerBeimSpeichern::Bereit, 3},
                                           VoranmeldungZentralFall{"OhneTeams", TServerBeimSpeichern::Bereit, 0},
                                           VoranmeldungZentralFall{"ServerBereitEnglisch", TServerBeimSpeichern::Bereit, 1,
                                                                   TSprache::Englisch},
                                           VoranmeldungZentralFall{"AnlageGehalten", TServerBeimSpeichern::Gehalten, 2},
                                           VoranmeldungZentralFall{"DanachNeuesTurnierOhneLiveticker",
                                                                   TServerBeimSpeichern::DanachNeuesTurnier, 3},
                                           VoranmeldungZentralFall{"ServerAngehalten", TServerBeimSpeichern::Angehalten, 3},
                                           VoranmeldungZentralFall{"AntwortVorDemSpeichern", TServerBeimSpeichern::Geantwortet, 2}),
                         [](const ::testing::TestParamInfo<VoranmeldungZentralFall>& aInfo) { return std::string(aInfo.param.Name); });

// The same pre-registration opened again with "Voranmeldungen bearbeiten" before the server has
// answered its creation: the answer comes while its registration dialog is open; the file and the
// loaded pre-registration take the central id, so the edit's save keeps it, and a team registered
// after the answer reaches the server under that id.
TEST_F(VoranmeldungZentral, WiederGeoeffnetVorDerAntwortBehaeltDieID)
{
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    qint64 idImDialog = -2;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8810001, QStringLiteral("08"), QStringLiteral("Zentral"));
                Klick(start->ui->BtnNeueVoranmeldungen);
            } else if (starts == 2) {
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
            } else {
                Abarbeiten();
                Klick(start->ui->BtnBeenden);
            }
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 1)
                TurnierdialogAusfuellen(*turnier, name, true);
            else
                Klick(turnier->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            if (anmeldungen == 2) {
                // The server answers the creation now.
                Oeffnen();
                Abarbeiten();
                idImDialog = Daten()->Turnier() ? Daten()->Turnier()->ID() : -3;
                Registrieren(*teams, 1, 1, QStringLiteral("Voranmelden OE"));
            } else {
                Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            }
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 2);
    const QVariantList ids = Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ?"), {name});
    ASSERT_EQ(ids.size(), 1);
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(idImDialog, id);
    const QStringList dateien = Voranmeldungsdateien();
    ASSERT_EQ(dateien.size(), 1);
    EXPECT_EQ(DatenbankIDDerDatei(dateien.front()), id);
    EXPECT_EQ(Spalte(QStringLiteral("SELECT spieler1_id FROM teams WHERE turnierid = ? ORDER BY id"), {id}),
              (QVariantList{fSpieler[0]->ID(), fSpieler[1]->ID()}));
}

} // namespace
