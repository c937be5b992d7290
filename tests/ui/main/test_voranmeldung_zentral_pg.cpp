// A new pre-registration with "Liveticker" ticked, saved from the start screen's chain before the
// database worker has sent its creation, or while the server holds the creation: its creation,
// its discipline and every registration reach the central database in their order once the
// server answers, and the central id reaches the pre-registration's file, although the chain has
// gone back to the start screen by then. A tournament set up next (its live ticker off) keeps
// its own id and actions, and holds none of the pre-registration's back.

#include "anmeldehilfen.h"
#include "kindprogramm.h"
#include "pghauptfenstertest.h"
#include "voranmeldungsweg.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QJsonArray>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <memory>

#include <pugixml.hpp>

#include "db/tdatenbankworker.h"
#include "engines/tdisziplin.h"
#include "model/tteam.h"
#include "db/tdatenbankworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tturnier.h"
#include "net/tworkerverbund.h"
#include "support/eigenerpgserver.h"
#include "support/recordingports.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tneuesturnierdlgv2.h"
#include "ui_tteamsdlg.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "ui_tturnierstartdlg.h"
#include "utility/tdatamoduletranslation.h"

using namespace hauptfenstertest;

namespace {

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

class VoranmeldungZentral : public PgHauptfensterTest
{
protected:
    void TearDown() override
    {
        SperreFrei();
        PgHauptfensterTest::TearDown();
        fEigener.reset();
        if (!fEigenerName.isEmpty())
            QSqlDatabase::removeDatabase(fEigenerName);
    }

    // A server of the case's own, which the program uses; the test's questions go to it.
    void EigenenServerStarten()
    {
        fEigener = std::make_unique<EigenerPgServer>();
        ASSERT_NO_FATAL_FAILURE(fEigener->Starten());
        const PgTestServerDaten& d = fEigener->Daten();
        SchreibeZugangsdaten(d.Host, d.Port, d.Datenbank, d.Benutzer, d.Passwort);
        fEigenerName = fPruefName + QStringLiteral("_eigen");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fEigenerName);
        RichteAufPgTestServer(db, d);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }

    QSqlQuery Anfrage(const QString& aText, const QVariantList& aWerte = {})
    {
        QSqlQuery query(QSqlDatabase::database(fEigenerName.isEmpty() ? fPruefName : fEigenerName));
        query.prepare(aText);
        for (const QVariant& wert : aWerte)
            query.addBindValue(wert);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query;
    }
    QVariantList Spalte(const QString& aText, const QVariantList& aWerte = {})
    {
        QSqlQuery query = Anfrage(aText, aWerte);
        QVariantList werte;
        while (query.next())
            werte.append(query.value(0));
        return werte;
    }

    // The test's connection holds the central table of tournaments until SperreFrei.
    void Sperren()
    {
        QSqlDatabase db = QSqlDatabase::database(fPruefName);
        ASSERT_TRUE(db.transaction());
        QSqlQuery sperre(db);
        ASSERT_TRUE(sperre.exec(QStringLiteral("LOCK TABLE turniere IN ACCESS EXCLUSIVE MODE"))) << sperre.lastError().text().toStdString();
        fGesperrt = true;
    }
    void SperreFrei()
    {
        if (std::exchange(fGesperrt, false)) {
            EXPECT_TRUE(QSqlDatabase::database(fPruefName).commit());
        }
    }
    // Server processes that wait for the test's lock (the activity seen afresh: inside the
    // lock's transaction the server would show the first look again).
    int Wartende()
    {
        Anfrage(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        return Spalte(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))"))
            .value(0)
            .toInt();
    }

    TDatenbankWorker* Worker() const { return fFenster->Workerverbund()->DatenbankBus().Worker(); }

    // The worker's ticks do nothing until Oeffnen: a chain at click speed is always ahead of them.
    void Starten(std::function<void(QDialog&)> aDialoge)
    {
        TFormTurnier::TOptionen optionen;
        optionen.StartfensterPauseMs = 0;
        optionen.Startbildschirm = true;
        // The worker's bus exists from the data hub's creation on, before the worker starts.
        optionen.NachDatenhub = [this](TDaten&) {
            TDatenbankWorkerUmgebung umgebung = TDatenbankWorkerUmgebung::Standard();
            umgebung.Zustand = [zu = fZu, zustand = umgebung.Zustand] {
                return zu->load() ? TDatenbankWorkerUmgebung::TZustand::Aus : zustand();
            };
            fFenster->Workerverbund()->DatenbankBus().SetUmgebung(std::move(umgebung));
        };
        fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
        fFenster->SetStartablaufAnzeige({std::move(aDialoge),
                                         [this](bool, const QString& aText) { fMeldungen.append(aText); },
                                         // "Voranmeldungen bearbeiten" picks the folder's only file.
                                         [this](const QString&, const QString&) {
                                             if (!fWahl.isEmpty())
                                                 return fWahl;
                                             const QStringList dateien = Voranmeldungsdateien();
                                             return dateien.size() == 1 ? dateien.front() : QString();
                                         }});
        fFenster->FormCreate();
    }
    void Oeffnen() { fZu->store(false); }
    // Ticks of the worker until it holds nothing; the replies reach this thread.
    void Abarbeiten()
    {
        TDatenbankWorker* worker = Worker();
        ASSERT_NE(worker, nullptr);
        int ausstehend = -1;
        // After failures the worker waits some ticks before it tries again.
        for (int i = 0; i < 60 && ausstehend != 0; ++i) {
            QMetaObject::invokeMethod(worker, [worker, &ausstehend] {
                worker->Tick();
                ausstehend = worker->AnzahlAusstehend();
            }, Qt::BlockingQueuedConnection);
        }
        EXPECT_EQ(ausstehend, 0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    static void Klick(QWidget* aWidget)
    {
        ASSERT_NE(aWidget, nullptr);
        const bool mitText = qobject_cast<QAbstractButton*>(aWidget) && !aWidget->inherits("QPushButton");
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, mitText ? QPoint(6, aWidget->height() / 2) : aWidget->rect().center());
    }

    // The tournament dialog: aName in Halle, the open singles alone, "Liveticker" as aLive, "Weiter".
    static void TurnierdialogAusfuellen(TNeuesTurnierDlgV2& aDialog, const QString& aName, bool aLive)
    {
        Ui::TNeuesTurnierDlgV2& ui = *aDialog.ui;
        ui.CBxName->setEditText(aName);
        QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
        if (ui.CheckBoxOffenesDoppel->isChecked())
            Klick(ui.CheckBoxOffenesDoppel);
        if (!ui.CheckBoxOffenesEinzel->isChecked())
            Klick(ui.CheckBoxOffenesEinzel);
        if (ui.CheckBoxOeffentlich->isChecked() != aLive)
            Klick(ui.CheckBoxOeffentlich);
        ASSERT_EQ(ui.CheckBoxOeffentlich->isChecked(), aLive);
        Klick(ui.BtnWeiter);
    }

    // The players aErster .. aErster+aAnzahl-1 registered for the open singles (aKnopf:
    // "Voranmelden OE", "Anmelden OE").
    void Registrieren(TTeamsDlg& aTeams, int aErster, int aAnzahl, const QString& aKnopf)
    {
        const auto erster = fSpieler.begin() + aErster;
        anmeldehilfen::EinzelRegistrieren(aTeams, std::vector<TSpieler*>(erster, erster + aAnzahl), aKnopf);
    }

    // The pre-registration files of the folder.
    static QStringList Voranmeldungsdateien()
    {
        const QString verz = Daten()->VoranmeldungenVerz();
        QStringList dateien;
        for (const QString& name : QDir(verz).entryList({QStringLiteral("*.xml")}, QDir::Files))
            dateien.append(verz + name);
        return dateien;
    }
    static qint64 DatenbankIDDerDatei(const QString& aDatei)
    {
        pugi::xml_document dokument;
        const QByteArray pfad = QFile::encodeName(aDatei);
        if (!dokument.load_file(pfad.constData()))
            return -2;
        return dokument.document_element().child("Voranmeldungen").attribute("DatenbankID").as_llong(-2);
    }

    // The server back after EigenenServerStarten and Anhalten; the test's connection anew.
    void ServerZurueck()
    {
        fEigener->Fortsetzen();
        QSqlDatabase db = QSqlDatabase::database(fEigenerName);
        db.close();
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // The central tournaments of aName, oldest first.
    QVariantList TurniereNamens(const QString& aName)
    {
        return Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ? ORDER BY id"), {aName});
    }
    // The first players of a central tournament's teams, in the order they were registered.
    QVariantList Teamspieler(qint64 aID)
    {
        return Spalte(QStringLiteral("SELECT spieler1_id FROM teams WHERE turnierid = ? ORDER BY id"), {aID});
    }
    QVariantList SpielerIDs(std::initializer_list<int> aIndizes) const
    {
        QVariantList ids;
        for (const int i : aIndizes)
            ids.append(fSpieler[static_cast<size_t>(i)]->ID());
        return ids;
    }
    // The central id of every pre-registration file of the folder, by file name; no two files
    // name one id.
    std::map<QString, qint64> DateiIDs()
    {
        std::map<QString, qint64> ids;
        std::set<qint64> gesehen;
        for (const QString& datei : Voranmeldungsdateien()) {
            const qint64 id = DatenbankIDDerDatei(datei);
            ids[QFileInfo(datei).fileName()] = id;
            EXPECT_TRUE(id <= 0 || gesehen.insert(id).second) << "two files name the central id " << id;
        }
        return ids;
    }
    static bool NichtsBeiseite()
    {
        return !QFile::exists(QDir(Daten()->BackupVerz()).filePath(TDatenbankWorker::DateiUnzustellbar));
    }

    // The part this test program plays as a child program of a case (Kindprogramm).
    void KindGespeichert(const kindprogramm::TKindkanal& aKanal);

    // The file "Voranmeldungen bearbeiten" picks; empty: the folder's only one.
    QString fWahl;
    std::unique_ptr<EigenerPgServer> fEigener;
    QString fEigenerName;
    std::shared_ptr<std::atomic<bool>> fZu = std::make_shared<std::atomic<bool>>(true);
    bool fGesperrt = false;
    std::vector<TSpieler*> fSpieler;
    QStringList fMeldungen;
};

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

// ---- A tournament made from a pre-registration saved moments before -------------------------

// How the server meets "Neues Turnier" made from the pre-registration just saved.
enum class TServerBeimTurnier {
    // It answered the pre-registration's creation while the start screen showed.
    Geantwortet,
    // The table of tournaments held by the test's connection: the creation waits in the server.
    Gehalten,
    // Stopped since before the pre-registration; started again once the tournament is shown.
    Angehalten,
};

struct NeuesTurnierFall {
    const char* Name;
    TServerBeimTurnier Server;
};

void PrintTo(const NeuesTurnierFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class NeuesTurnierAusVoranmeldungPg : public VoranmeldungZentral, public ::testing::WithParamInterface<NeuesTurnierFall>
{
};

// "Neue Voranmeldungen" with "Liveticker", two teams, "Speichern" before the worker's tick; back
// at the start screen "Neues Turnier" from that pre-registration, tables, a team of the event's
// own. However the server meets it, the event ends up with one central tournament: the
// pre-registration's, with its discipline once, its pre-registered teams and the event's team;
// the tournament, the start screen's entry and the pre-registration's file name its id.
TEST_P(NeuesTurnierAusVoranmeldungPg, EinZentralesTurnierFuerVoranmeldungUndEvent)
{
    const NeuesTurnierFall fall = GetParam();
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const bool angehalten = fall.Server == TServerBeimTurnier::Angehalten;
    if (angehalten) {
        ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    }
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    qint64 idDerAuswahl = -2;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                if (angehalten)
                    fEigener->Anhalten();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8820001, QStringLiteral("09"), QStringLiteral("Event"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            if (fall.Server == TServerBeimTurnier::Geantwortet) {
                Oeffnen();
                Abarbeiten();
            } else if (fall.Server == TServerBeimTurnier::Gehalten) {
                Sperren();
                Oeffnen();
                QMetaObject::invokeMethod(Worker(), &TDatenbankWorker::Tick, Qt::QueuedConnection);
                EXPECT_TRUE(QTest::qWaitFor([this] { return Wartende() > 0; }, 20000));
            }
            Klick(start->ui->BtnChallenger);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 1) {
                TurnierdialogAusfuellen(*turnier, name, true);
                return;
            }
            // The pre-registration chosen in the choice box.
            QComboBox* auswahl = turnier->ui->CBxAuswahl;
            const int index = auswahl->findText(name, Qt::MatchStartsWith);
            ASSERT_GT(index, 0) << "the start screen's list lacks the pre-registration";
            auswahl->setCurrentIndex(index);
            for (const TVoranmeldung& v : Daten()->Voranmeldungen())
                if (v.Turnier && v.Turnier->Name() == name)
                    idDerAuswahl = v.Turnier->ID();
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            tische->ui->EdtAnzahlTische->setValue(2);
            Klick(tische->ui->BtnAddTable);
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            if (anmeldungen == 1)
                Registrieren(*teams, 0, 2, QStringLiteral("Voranmelden OE"));
            else
                Registrieren(*teams, 2, 1, QStringLiteral("Anmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_FALSE(fFenster->Beenden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    // The server answers now.
    if (angehalten) {
        ASSERT_NO_FATAL_FAILURE(ServerZurueck());
    }
    SperreFrei();
    Oeffnen();
    Abarbeiten();

    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1) << "central tournaments of the event";
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(Daten()->Turnier()->ID(), id);
    if (fall.Server == TServerBeimTurnier::Geantwortet) {
        EXPECT_EQ(idDerAuswahl, id) << "the start screen's entry";
    }
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    const QVariantList teams = Teamspieler(id);
    EXPECT_EQ(teams.mid(0, 2), SpielerIDs({0, 1})) << "the pre-registered teams first";
    EXPECT_TRUE(teams.contains(fSpieler[2]->ID())) << "the event's team";
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id);
    EXPECT_TRUE(NichtsBeiseite());
}

INSTANTIATE_TEST_SUITE_P(Faelle, NeuesTurnierAusVoranmeldungPg,
                         ::testing::Values(NeuesTurnierFall{"Geantwortet", TServerBeimTurnier::Geantwortet},
                                           NeuesTurnierFall{"AnlageGehalten", TServerBeimTurnier::Gehalten},
                                           NeuesTurnierFall{"ServerAngehalten", TServerBeimTurnier::Angehalten}),
                         [](const ::testing::TestParamInfo<NeuesTurnierFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- A late creation's answer and the pre-registrations saved meanwhile ---------------------

// How the server meets the evening.
enum class TServerAmAbend {
    Angehalten,
    Gehalten,
};

struct AbendFall {
    const char* Name;
    TServerAmAbend Server;
    // The new pre-registration under the old name replaces a file after "Ja" (the edit kept the
    // name) instead of taking the place the rename left.
    bool Ersetzt;
};

void PrintTo(const AbendFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class VoranmeldungsabendPg : public VoranmeldungZentral, public ::testing::WithParamInterface<AbendFall>
{
};

// The tournament dialog's question before a pre-registration's file is replaced: "Ja".
struct TJaZumErsetzen : IRueckfragePort {
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe) override
    {
        Texte << aText;
        return TRueckfrageAntwort::Ja;
    }
    QStringList Texte;
};

// While the server does not answer: "Neue Voranmeldungen" A (live, one team); "Voranmeldungen
// bearbeiten" A, one more team, renamed to B (or, when the case replaces, kept as it is); "Neue
// Voranmeldungen" A' under A's name and date with a team of its own (after "Ja" at the replace
// question when A's file is still there). Then the server answers: A's creation, edit and teams
// reach A's own central tournament under B's name (or the one whose file was replaced: none of
// its answer reaches A''s file), A' has a central tournament of its own with its own team, each
// file names its own tournament and no two files one id; nothing goes aside.
TEST_P(VoranmeldungsabendPg, JedeAntwortErreichtIhreVoranmeldung)
{
    const AbendFall fall = GetParam();
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString nameA = QStringLiteral("Abend ") + kennung;
    const QString nameB = QStringLiteral("Umbenannt ") + kennung;
    const bool angehalten = fall.Server == TServerAmAbend::Angehalten;
    if (angehalten) {
        ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    }
    TJaZumErsetzen fragen;
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            switch (starts) {
            case 1:
                if (angehalten)
                    fEigener->Anhalten();
                Daten()->SetRueckfrage(&fragen);
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8850001, QStringLiteral("11"), QStringLiteral("Abend"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            case 2:
                if (!angehalten) {
                    // A's creation is under way and waits in the server.
                    Sperren();
                    Oeffnen();
                    QMetaObject::invokeMethod(Worker(), &TDatenbankWorker::Tick, Qt::QueuedConnection);
                    EXPECT_TRUE(QTest::qWaitFor([this] { return Wartende() > 0; }, 20000));
                }
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            case 3:
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            default:
                if (angehalten) {
                    ServerZurueck();
                }
                SperreFrei();
                Oeffnen();
                Abarbeiten();
                Klick(start->ui->BtnBeenden);
                return;
            }
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 2) {
                if (!fall.Ersetzt)
                    turnier->ui->CBxName->setEditText(nameB);
                Klick(turnier->ui->BtnWeiter);
                return;
            }
            TurnierdialogAusfuellen(*turnier, nameA, true);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, anmeldungen - 1, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    Daten()->SetRueckfrage(nullptr);
    ASSERT_EQ(anmeldungen, 3);
    EXPECT_EQ(fragen.Texte.size(), fall.Ersetzt ? 1 : 0) << fragen.Texte.join(QLatin1Char('|')).toStdString();

    const auto dateien = DateiIDs();
    const QVariantList a = TurniereNamens(nameA);
    const QVariantList b = TurniereNamens(nameB);
    if (fall.Ersetzt) {
        // A and A' share name and date: A''s file is the folder's only one and names A''s
        // tournament, the one that holds A''s team; A's tournament holds A's two teams.
        ASSERT_EQ(a.size(), 2);
        ASSERT_EQ(dateien.size(), 1u);
        const qint64 eigene = dateien.begin()->second;
        const qint64 ersetzte = a.front().toLongLong() == eigene ? a.back().toLongLong() : a.front().toLongLong();
        EXPECT_TRUE(a.contains(eigene)) << "A''s file names " << eigene;
        EXPECT_EQ(Teamspieler(eigene), SpielerIDs({2}));
        EXPECT_EQ(Teamspieler(ersetzte), SpielerIDs({0, 1}));
    } else {
        ASSERT_EQ(a.size(), 1);
        ASSERT_EQ(b.size(), 1) << "A's central tournament renamed";
        ASSERT_EQ(dateien.size(), 2u);
        std::set<qint64> ids;
        for (const auto& [datei, id] : dateien)
            ids.insert(id);
        EXPECT_EQ(ids, (std::set<qint64>{a.front().toLongLong(), b.front().toLongLong()}));
        for (const auto& [datei, id] : dateien)
            EXPECT_EQ(datei.contains(QStringLiteral("Umbenannt")), id == b.front().toLongLong()) << datei.toStdString();
        EXPECT_EQ(Teamspieler(b.front().toLongLong()), SpielerIDs({0, 1}));
        EXPECT_EQ(Teamspieler(a.front().toLongLong()), SpielerIDs({2}));
    }
    EXPECT_TRUE(NichtsBeiseite());
}

INSTANTIATE_TEST_SUITE_P(Faelle, VoranmeldungsabendPg,
                         ::testing::Values(AbendFall{"ServerAngehalten", TServerAmAbend::Angehalten, false},
                                           AbendFall{"AnlageGehalten", TServerAmAbend::Gehalten, false},
                                           AbendFall{"ErsetztNachJa", TServerAmAbend::Angehalten, true}),
                         [](const ::testing::TestParamInfo<AbendFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- A pre-registration saved before the server answered, the program ended ------------------

// The program (a process of its own) saves a new live pre-registration with two teams before the
// server has taken it and is killed at the start screen. The next start on its folder, with the
// server answering: "Voranmeldungen bearbeiten", one more team, "Speichern": the pre-registration
// reaches the server once, its creation, discipline and teams in order, and its file names it.
TEST_F(VoranmeldungZentral, NachDemProgrammendeSendetDasNaechsteSpeichernDieVoranmeldung)
{
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    kindprogramm::TKindprogramm programm(QStringLiteral("VoranmeldungZentral.Kindprogramm"), QStringLiteral("Gespeichert"),
                                         {{QStringLiteral("name"), name}});
    ASSERT_TRUE(programm.WarteAuf(QStringLiteral("gespeichert")));
    programm.Beenden();
    const QJsonObject stand = programm.Stand(QStringLiteral("gespeichert"));
    EXPECT_TRUE(TurniereNamens(name).isEmpty()) << "the child sent nothing";
    const QString meldung = stand.value(QStringLiteral("meldung")).toString();
    EXPECT_TRUE(meldung.contains(QStringLiteral("noch nicht angenommen"))) << meldung.toStdString();
    EXPECT_FALSE(meldung.contains(TDatenbankWorker::DateiUnzustellbar)) << meldung.toStdString();

    kindprogramm::TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    int starts = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                Oeffnen();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8870001, QStringLiteral("13"), QStringLiteral("Neustart"));
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            }
            Abarbeiten();
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 1);
    ASSERT_EQ(starts, 2);

    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1);
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    const QJsonArray kindspieler = stand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(kindspieler.size(), 2);
    EXPECT_EQ(Teamspieler(id), (QVariantList{kindspieler[0].toInteger(), kindspieler[1].toInteger(), fSpieler[0]->ID()}));
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id);
    ASSERT_EQ(fMeldungen.size(), 1) << fMeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(fMeldungen.front().contains(TDatenbankWorker::DateiUnzustellbar)) << fMeldungen.front().toStdString();
    EXPECT_TRUE(NichtsBeiseite());
}

// The program of NachDemProgrammendeSendetDasNaechsteSpeichernDieVoranmeldung: "Neue
// Voranmeldungen" with "Liveticker", two teams, "Speichern"; the worker's tick never comes. At
// the start screen it tells the test and runs on until it is killed.
void VoranmeldungZentral::KindGespeichert(const kindprogramm::TKindkanal& aKanal)
{
    const QString name = aKanal.Auftrag().value(QStringLiteral("name")).toString();
    int starts = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8860001, QStringLiteral("12"), QStringLiteral("Kind"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            const QStringList dateien = Voranmeldungsdateien();
            aKanal.Melde(QStringLiteral("gespeichert"),
                         {{QStringLiteral("ordner"), fDir.path()},
                          {QStringLiteral("datei"), dateien.value(0)},
                          {QStringLiteral("meldung"), fMeldungen.join(QLatin1Char('|'))},
                          {QStringLiteral("spieler"), QJsonArray{fSpieler[0]->ID(), fSpieler[1]->ID()}}});
            kindprogramm::TKindkanal::LaeuftBisZumEnde();
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            TurnierdialogAusfuellen(*turnier, name, true);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            Registrieren(*teams, 0, 2, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
}

// This test program as a child program of another case; skipped in a run of its own.
TEST_F(VoranmeldungZentral, Kindprogramm)
{
    if (!qEnvironmentVariableIsSet(kindprogramm::kKindRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    const kindprogramm::TKindkanal kanal(qEnvironmentVariable(kindprogramm::kKindOrdner));
    const QString rolle = qEnvironmentVariable(kindprogramm::kKindRolle);
    if (rolle == QStringLiteral("Gespeichert"))
        KindGespeichert(kanal);
    else
        ADD_FAILURE() << rolle.toStdString();
}

// ---- A seeded random evening ----------------------------------------------------------------

// What the director does next at the start screen.
enum class TAbendschritt {
    // "Neue Voranmeldungen" under one of two names (same day), a team of its own; "Ja" when the
    // place is taken.
    Neu,
    // "Voranmeldungen bearbeiten" of one of the files, a team more, renamed to one of the two
    // names (or kept); "Ja" when the new place is taken.
    Bearbeiten,
    // The server answers and the worker sends what waits.
    Antworten,
    // The server stops.
    Anhalten,
};

class VoranmeldungsZufallPg : public VoranmeldungZentral, public ::testing::WithParamInterface<int>
{
};

// Seven steps drawn from the seed (the note names them), then the server answers: every file
// names a central tournament of its own (no two files one id), whose name is the file's and whose
// teams are the file's teams, and nothing went aside.
TEST_P(VoranmeldungsZufallPg, DateienUndZentraleTurniereStimmenUeberein)
{
    QRandomGenerator zufall(static_cast<quint32>(GetParam()));
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QStringList namen{QStringLiteral("Zufall A ") + kennung, QStringLiteral("Zufall B ") + kennung};
    ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    struct TSchritt {
        TAbendschritt Art;
        int Wahl;
        int Name;
    };
    std::vector<TSchritt> plan;
    QStringList notiz;
    for (int i = 0; i < 7; ++i) {
        const auto art = static_cast<TAbendschritt>(zufall.bounded(4));
        plan.push_back({art, zufall.bounded(2), zufall.bounded(3)});
        notiz << QStringLiteral("%1/%2/%3").arg(static_cast<int>(art)).arg(plan.back().Wahl).arg(plan.back().Name);
    }
    SCOPED_TRACE(notiz.join(QLatin1Char(' ')).toStdString());
    RecordProperty("Schritte", notiz.join(QLatin1Char(' ')).toStdString());
    TJaZumErsetzen fragen;
    bool serverDa = true;
    size_t naechster = 0;
    int spieler = 0;
    QString name;
    bool umbenennen = false;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            if (fSpieler.empty()) {
                Daten()->SetRueckfrage(&fragen);
                for (int i = 0; i < 3; ++i)
                    anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8880001 + 10 * i, QStringLiteral("2%1").arg(i),
                                                      QStringLiteral("Zufall"));
            }
            for (; naechster < plan.size(); ++naechster) {
                const TSchritt schritt = plan[naechster];
                const QStringList dateien = Voranmeldungsdateien();
                if (schritt.Art == TAbendschritt::Antworten || schritt.Art == TAbendschritt::Anhalten) {
                    if (schritt.Art == TAbendschritt::Antworten && !serverDa) {
                        ServerZurueck();
                        serverDa = true;
                    } else if (schritt.Art == TAbendschritt::Anhalten && serverDa) {
                        fZu->store(true);
                        fEigener->Anhalten();
                        serverDa = false;
                    }
                    if (serverDa) {
                        Oeffnen();
                        Abarbeiten();
                    }
                    continue;
                }
                ++naechster;
                if (schritt.Art == TAbendschritt::Bearbeiten && !dateien.isEmpty()) {
                    fWahl = dateien.value(schritt.Wahl % dateien.size());
                    umbenennen = schritt.Name < 2;
                    name = namen.value(schritt.Name);
                    Klick(start->ui->BtnVoranmeldungenBearbeiten);
                } else {
                    fWahl.clear();
                    umbenennen = false;
                    name = namen.value(schritt.Wahl);
                    Klick(start->ui->BtnNeueVoranmeldungen);
                }
                return;
            }
            if (!serverDa) {
                ServerZurueck();
                serverDa = true;
            }
            Oeffnen();
            Abarbeiten();
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            if (!fWahl.isEmpty()) {
                if (umbenennen)
                    turnier->ui->CBxName->setEditText(name);
                Klick(turnier->ui->BtnWeiter);
                return;
            }
            TurnierdialogAusfuellen(*turnier, name, true);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            Registrieren(*teams, spieler++, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    Daten()->SetRueckfrage(nullptr);
    ASSERT_TRUE(fFenster->Beenden());

    for (const auto& [datei, id] : DateiIDs()) {
        const auto voranmeldung = voranmeldungsweg::LiesVoranmeldung(Daten()->VoranmeldungenVerz() + datei);
        ASSERT_NE(voranmeldung, nullptr) << datei.toStdString();
        ASSERT_GT(id, 0) << datei.toStdString() << " has no central id";
        EXPECT_EQ(Spalte(QStringLiteral("SELECT turniername FROM turniere WHERE id = ?"), {id}),
                  QVariantList{voranmeldung->Name()})
            << datei.toStdString();
        QList<qint64> lokal;
        if (const TDisziplin* oe = voranmeldung->Disziplin(1))
            for (const TTeam* t : oe->Teams())
                lokal.append(t->Spieler1() ? t->Spieler1()->ID() : -1);
        QList<qint64> zentral;
        for (const QVariant& v : Teamspieler(id))
            zentral.append(v.toLongLong());
        std::sort(lokal.begin(), lokal.end());
        std::sort(zentral.begin(), zentral.end());
        EXPECT_EQ(zentral, lokal) << datei.toStdString();
    }
    EXPECT_TRUE(NichtsBeiseite());
}

INSTANTIATE_TEST_SUITE_P(Saaten, VoranmeldungsZufallPg, ::testing::Values(1, 2, 3, 4, 5, 6));

} // namespace
