// A new pre-registration with "Liveticker" ticked, saved from the start screen's chain before the
// database worker has sent its creation, or while the server holds the creation: its creation,
// its discipline and every registration reach the central database in their order once the
// server answers, and the central id reaches the pre-registration's file, although the chain has
// gone back to the start screen by then. A tournament set up next (its live ticker off) keeps
// its own id and actions, and holds none of the pre-registration's back. A load of another
// tournament cancelled in its tournament dialog meanwhile changes none of that tournament's
// central rows, and the pre-registration's actions still reach its own.

#include "voranmeldungzentral.h"

#include <QPlainTextEdit>

#include "db/tpostgresqldatenbank.h"
#include "support/domaenenglobale.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui/registration/tvoranmeldungsabgleichlauf.h"
#include "ui_tturnierwiederherstellendlg.h"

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

// A new pre-registration saved while its actions wait, then "Neues Turnier" set up and shown, and
// the program ended before the server answered: the pre-registration's lines go aside in the
// program's backup folder (where the save's message said), carrying no other tournament's id, and
// nothing of them lands in the new tournament's folder, whose own pending files hold only its own.
TEST_F(VoranmeldungZentral, AmEndeBleibenIhreZeilenImProgrammordner)
{
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("Vorpokal ") + kennung;
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8840001, QStringLiteral("08"), QStringLiteral("Ende"));
                Klick(start->ui->BtnNeueVoranmeldungen);
            } else {
                Klick(start->ui->BtnChallenger);
            }
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            TurnierdialogAusfuellen(*turnier, turnierdialoge == 1 ? name : QStringLiteral("Danach ") + kennung, turnierdialoge == 1);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            tische->ui->EdtAnzahlTische->setValue(2);
            Klick(tische->ui->BtnAddTable);
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, anmeldungen == 1 ? 0 : 3, 1,
                         anmeldungen == 1 ? QStringLiteral("Voranmelden OE") : QStringLiteral("Anmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_FALSE(fFenster->Beenden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    const QString turnierordner = Daten()->Turnier()->BackupVerz();
    const QString programmordner = Daten()->BackupVerz();
    ASSERT_NE(QDir(turnierordner), QDir(programmordner));

    // The program's end, the server never reached.
    fFenster.reset();
    SetzeDomaenenGlobaleZurueck();

    const auto aktionen = [](const QString& aDatei) {
        QList<std::pair<int, int>> liste;
        QFile datei(aDatei);
        if (!datei.open(QIODevice::ReadOnly))
            return liste;
        for (const QByteArray& zeile : datei.readAll().split('\n')) {
            if (zeile.trimmed().isEmpty())
                continue;
            const auto aktion = TDatenbankAktion::AusAktionszeileOhneQuelle(QString::fromUtf8(zeile.trimmed()));
            EXPECT_TRUE(aktion.has_value()) << zeile.toStdString();
            if (aktion)
                liste.append({aktion->Aktion(), aktion->TurnierID()});
        }
        return liste;
    };
    // The pre-registration's creation, discipline and team, in order, without any central id.
    const QList<std::pair<int, int>> beiseite = aktionen(QDir(programmordner).filePath(TDatenbankWorker::DateiUnzustellbar));
    EXPECT_EQ(beiseite, (QList<std::pair<int, int>>{{AKTION_TURNIER_ERSTELLEN, -1}, {AKTION_DISZIPLIN_ERSTELLEN, -1}, {AKTION_TEAM_ANMELDEN, -1}}));
    EXPECT_FALSE(QFile::exists(turnierordner + TDatenbankWorker::DateiUnzustellbar));
    // The new tournament (its live ticker off) holds back its own creation only.
    const QList<std::pair<int, int>> gehalten = aktionen(turnierordner + TDatenbankWorker::DateiLiveTicker);
    ASSERT_FALSE(gehalten.isEmpty());
    EXPECT_EQ(std::count_if(gehalten.begin(), gehalten.end(), [](const auto& a) { return a.first == AKTION_TURNIER_ERSTELLEN; }), 1);
    EXPECT_TRUE(aktionen(turnierordner + TDatenbankWorker::DateiOffen).isEmpty());
    EXPECT_TRUE(Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ?"), {name}).isEmpty());
}

// ---- A load cancelled while a pre-registration's actions still wait -----------------------------

// How the director reaches the tournament dialog of another tournament's file, and cancels there.
enum class TLadeweg {
    // "Turnierstand laden" with Shift and Ctrl held, the file picked.
    TurnierdateiWaehlen,
    // "Turnierstand laden", then "Turnier laden" for the tournament's folder in the restore list.
    Wiederherstellen,
};

struct AbgebrochenesLadenFall {
    const char* Name;
    TLadeweg Weg;
    // The pre-registration exists already, without a central id, and is edited ("Voranmeldungen
    // bearbeiten"); otherwise it is new ("Neue Voranmeldungen").
    bool Bearbeitet = false;
    // The server answered the pre-registration's actions before the load (a control).
    bool AntwortVorher = false;
};

void PrintTo(const AbgebrochenesLadenFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class VoranmeldungAbgebrochenesLaden : public VoranmeldungZentral, public ::testing::WithParamInterface<AbgebrochenesLadenFall>
{
protected:
    // Another tournament the central database knows: its creation, the open singles and one
    // team (id 1, the same slot and team id the pre-registration uses), sent through the
    // program's own stored-function calls; then kept as its file in its backup folder, as a
    // director finds it. Returns the file.
    QString AnderesTurnierAnlegen(const QString& aName)
    {
        TPostgreSQLDatenbank* db = GDatenbank();
        if (!db) {
            ADD_FAILURE() << "no central database";
            return {};
        }
        TDisziplin* oe = hauptfenstertest::OffenesEinzel();
        TTurnier* turnier = Daten()->Turnier();
        turnier->SetName(aName);
        turnier->SetOrt(QStringLiteral("Halle"));
        turnier->SetTurnierstart(QDateTime(QDate::currentDate(), QTime(10, 0)));
        turnier->SetTurnierende(QDateTime(QDate::currentDate(), QTime(23, 0)));
        turnier->SetLiveturnier(true);
        TDatenbankAktion neu(turnier, AKTION_TURNIER_ERSTELLEN, 0);
        EXPECT_TRUE(db->FuehreAktionAus(neu).Erfolgreich());
        turnier->SetID(neu.TurnierID());
        TDatenbankAktion disziplin(oe, AKTION_DISZIPLIN_ERSTELLEN);
        disziplin.SetTurnierID(static_cast<int>(turnier->ID()));
        const TAktionsErgebnis d = db->FuehreAktionAus(disziplin);
        EXPECT_TRUE(d.Erfolgreich());
        if (d.DBID >= 0)
            oe->SetDBID(d.DBID);
        auto team = std::make_unique<TTeam>();
        team->SetTeamID(1);
        team->SetDisziplinID(1);
        team->SetSpieler1(fSpieler[3]);
        TTeam* t = oe->AddTeam(std::move(team));
        TDatenbankAktion anmelden(t, AKTION_TEAM_ANMELDEN);
        anmelden.SetTurnierID(static_cast<int>(turnier->ID()));
        const TAktionsErgebnis a = db->FuehreAktionAus(anmelden);
        EXPECT_TRUE(a.Erfolgreich());
        if (a.DBID >= 0)
            t->SetDBID(a.DBID);
        EXPECT_TRUE(turnier->SetBackupVerz());
        turnier->ErstelleDateiname();
        // Beside its folder, as a set-up writes it; the folder has no journal yet.
        const QString datei = Daten()->BackupVerz() + turnier->Dateiname() + QStringLiteral(".xml");
        const auto gespeichert = Daten()->SaveAsXML(datei);
        EXPECT_TRUE(gespeichert) << (gespeichert ? std::string() : gespeichert.error().toStdString());
        fAndereID = turnier->ID();
        TurnierVerwerfen(*Daten());
        Daten()->SetXMLDatei(QString());
        return datei;
    }

    // Every central row of tournament aID (its header, disciplines, teams) as the server shows it.
    QStringList Zeilen(qint64 aID)
    {
        QStringList zeilen;
        for (const QString& abfrage : {QStringLiteral("SELECT row_to_json(x)::text FROM turniere x WHERE x.id = ?"),
                                       QStringLiteral("SELECT row_to_json(x)::text FROM disziplinen x WHERE x.turnierid = ? ORDER BY x.id"),
                                       QStringLiteral("SELECT row_to_json(x)::text FROM teams x WHERE x.turnierid = ? ORDER BY x.id")})
            for (const QVariant& zeile : Spalte(abfrage, {aID}))
                zeilen.append(zeile.toString());
        return zeilen;
    }

    qint64 fAndereID = -1;
};

TEST_P(VoranmeldungAbgebrochenesLaden, KeineZeileDesAnderenTurniersAendertSich)
{
    const AbgebrochenesLadenFall fall = GetParam();
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("Vorpokal ") + kennung;
    const QString anderer = QStringLiteral("Stadtpokal ") + kennung;
    QString andereDatei;
    QStringList vorher;
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    QStringList beiseite;

    int wiederherstellen = 0;
    fWiederherstellen = [&](TTurnierWiederherstellenDlg& aDlg) {
        ++wiederherstellen;
        aDlg.show();
        // The tournament's folder (the only one), then "Turnier laden" for its file.
        Klick(aDlg.ui->BtnTurnierLaden);
        Klick(aDlg.ui->BtnTurnierLaden);
    };
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                QObject::connect(&fFenster->Workerverbund()->DatenbankBus(), &TDatenbankWorkerBus::AktionUnzustellbar,
                                 [&beiseite](const TDatenbankAktion& aAktion, const QString&) { beiseite << aAktion.Beschreibung(); });
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8820001, QStringLiteral("08"), QStringLiteral("Laden"));
                andereDatei = AnderesTurnierAnlegen(anderer);
                vorher = Zeilen(fAndereID);
                if (fall.Bearbeitet) {
                    // A pre-registration whose creation never reached the server (its file
                    // names no central id).
                    hauptfenstertest::OffenesEinzel();
                    Daten()->Turnier()->SetName(name);
                    Daten()->Turnier()->SetOrt(QStringLiteral("Halle"));
                    EXPECT_FALSE(voranmeldungsweg::AlsVoranmeldungSpeichern().isEmpty());
                    Klick(start->ui->BtnVoranmeldungenBearbeiten);
                } else {
                    Klick(start->ui->BtnNeueVoranmeldungen);
                }
                return;
            }
            if (starts == 2) {
                // The pre-registration's actions still wait for the worker's tick, unless the
                // case lets the server answer them first.
                if (fall.AntwortVorher) {
                    Oeffnen();
                    Abarbeiten();
                }
                if (fall.Weg == TLadeweg::TurnierdateiWaehlen) {
                    fNaechsteDatei = andereDatei;
                    QTest::keyPress(start, Qt::Key_Shift, Qt::ShiftModifier);
                    QTest::keyPress(start, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
                    QTest::mouseClick(start->ui->BtnLaden, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
                    QTest::keyRelease(start, Qt::Key_Control, Qt::ShiftModifier);
                    QTest::keyRelease(start, Qt::Key_Shift, Qt::NoModifier);
                } else {
                    Klick(start->ui->BtnLaden);
                }
                return;
            }
            // Back at the start screen after the cancel: the server answers now.
            Oeffnen();
            Abarbeiten();
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 1 && !fall.Bearbeitet) {
                TurnierdialogAusfuellen(*turnier, name, true);
            } else if (turnierdialoge == 1) {
                Klick(turnier->ui->BtnWeiter);
            } else {
                // The loaded tournament's dialog: closed.
                EXPECT_EQ(turnier->ui->CBxName->currentText(), anderer);
                QTest::keyClick(turnier, Qt::Key_Escape);
            }
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });

    ASSERT_EQ(starts, 3);
    EXPECT_EQ(wiederherstellen, fall.Weg == TLadeweg::Wiederherstellen ? 1 : 0);
    ASSERT_EQ(turnierdialoge, 2);
    ASSERT_EQ(anmeldungen, 1);
    EXPECT_TRUE(fFenster->Beenden());
    ASSERT_GT(fAndereID, 0);
    ASSERT_EQ(vorher.size(), 3);
    // The other tournament's central rows are as they were.
    EXPECT_EQ(Zeilen(fAndereID).join(QLatin1Char('\n')).toStdString(), vorher.join(QLatin1Char('\n')).toStdString());
    const QVariantList ids = Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ?"), {name});
    if (fall.Bearbeitet) {
        // Without a central id its edit cannot be sent: it goes aside, named, and never under
        // another's id.
        EXPECT_LE(ids.size(), 1);
        if (ids.isEmpty()) {
            EXPECT_FALSE(beiseite.isEmpty());
        }
        // Each action set aside is named in the main window's live-ticker log.
        auto* log = fFenster->findChild<QPlainTextEdit*>(QStringLiteral("RichEditLiveticker"));
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->toPlainText().count(QStringLiteral("Aktion nicht zustellbar")), beiseite.size()) << log->toPlainText().toStdString();
    } else {
        // The new pre-registration reached the server under its own id: one central tournament
        // with its discipline and its team.
        ASSERT_EQ(ids.size(), 1);
        const qint64 id = ids.front().toLongLong();
        EXPECT_NE(id, fAndereID);
        EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
        EXPECT_EQ(Spalte(QStringLiteral("SELECT spieler1_id FROM teams WHERE turnierid = ?"), {id}), QVariantList{fSpieler[0]->ID()});
        EXPECT_TRUE(beiseite.isEmpty()) << beiseite.join(QStringLiteral(" | ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, VoranmeldungAbgebrochenesLaden,
                         ::testing::Values(AbgebrochenesLadenFall{"TurnierdateiNeueVoranmeldung", TLadeweg::TurnierdateiWaehlen},
                                           AbgebrochenesLadenFall{"TurnierdateiBearbeiteteVoranmeldung",
                                                                  TLadeweg::TurnierdateiWaehlen, true},
                                           AbgebrochenesLadenFall{"WiederherstellenNeueVoranmeldung", TLadeweg::Wiederherstellen},
                                           AbgebrochenesLadenFall{"WiederherstellenBearbeiteteVoranmeldung",
                                                                  TLadeweg::Wiederherstellen, true},
                                           AbgebrochenesLadenFall{"AntwortVorDemLaden", TLadeweg::TurnierdateiWaehlen, false,
                                                                  true}),
                         [](const ::testing::TestParamInfo<AbgebrochenesLadenFall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace

// ---- A team the database worker still registers, met by the sync of a later opening ---------

namespace {

// "Onlineliste abgleichen" in aTeams, its question answered Yes, aWaehrend run while it runs; the
// sync's message once it has answered (empty when it has not in time).
QString OnlinelisteAbgleichenUndWarten(TTeamsDlg& aTeams, const std::function<void()>& aWaehrend = {})
{
    QStringList meldungen;
    aTeams.SetRueckfrage([](const QString&) { return true; });
    aTeams.SetMeldung([&meldungen](const QString& aText) { meldungen << aText; });
    voranmeldungsweg::OnlinelisteAbgleichen(aTeams);
    if (aWaehrend)
        aWaehrend();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !aTeams.OnlineAbgleichLaeuft() && !meldungen.isEmpty(); }, 30000));
    aTeams.SetMeldung([](const QString&) {});
    EXPECT_EQ(meldungen.size(), 1) << meldungen.join(QLatin1Char('|')).toStdString();
    return meldungen.value(0);
}

} // namespace

// A live pre-registration whose creation has answered; a team keyed in while the worker's ticks
// pause (as after an outage), "Speichern"; "Voranmeldungen bearbeiten" of the same file, and
// "Onlineliste abgleichen" there while the worker's registration of the team waits in the server
// (every write to the teams held). The sync leaves the team to the worker: once the server lets
// go, the team has one central row.
TEST_F(VoranmeldungZentral, WiederGeoeffnetMeldetDerAbgleichDasTeamDesWorkersNichtZweimalAn)
{
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    qint64 id = -1;
    QString abgleich;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8850001, QStringLiteral("15"), QStringLiteral("Wieder"));
                Klick(start->ui->BtnNeueVoranmeldungen);
            } else if (starts == 2) {
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
            } else {
                Oeffnen();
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
            if (anmeldungen == 1) {
                // The creation has answered; then the worker pauses with the team's registration.
                Oeffnen();
                Abarbeiten();
                id = Daten()->Turnier() ? Daten()->Turnier()->ID() : -1;
                fZu->store(true);
                Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            } else {
                EXPECT_EQ(Daten()->Turnier()->ID(), id);
                WorkerWartetImServer();
                abgleich = OnlinelisteAbgleichenUndWarten(*teams, [&] { ServerLaesstLos([teams] { return teams->OnlineAbgleichLaeuft(); }); });
            }
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(abgleich.startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: "))) << abgleich.toStdString();
    EXPECT_EQ(Teamspieler(id), QVariantList{fSpieler[0]->ID()}) << "central rows of the team keyed in";
    EXPECT_TRUE(NichtsBeiseite());
}

// A live tournament whose creation has answered; a team registered while the worker's ticks
// pause, and the program ended: the tournament's folder keeps the registration in its pending
// file. The next start restores the tournament ("Turnierstand laden"), its worker takes the
// registration up from that file, and the sync of the loaded tournament runs while that
// registration waits in the server: the team has one central row once the server lets go.
TEST_F(VoranmeldungZentral, NachDemNeustartMeldetDerAbgleichDasTeamAusDerOffenenDateiNichtZweimalAn)
{
    const QString name = QStringLiteral("Stadtpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    qint64 id = -1;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8860001, QStringLiteral("16"), QStringLiteral("Neustart"));
            Klick(start->ui->BtnChallenger);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            TurnierdialogAusfuellen(*turnier, name, true);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            tische->ui->EdtAnzahlTische->setValue(2);
            Klick(tische->ui->BtnAddTable);
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Oeffnen();
            Abarbeiten();
            id = Daten()->Turnier() ? Daten()->Turnier()->ID() : -1;
            fZu->store(true);
            Registrieren(*teams, 0, 1, QStringLiteral("Anmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 1);
    ASSERT_GT(id, 0);
    ASSERT_FALSE(fFenster->Beenden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    const QString ordner = Daten()->Turnier()->BackupVerz();
    // The players go with the data hub.
    const qint64 spieler = fSpieler[0]->ID();
    fSpieler.clear();
    // The program's end: its worker leaves the registration in the tournament's folder.
    fFenster.reset();
    SetzeDomaenenGlobaleZurueck();
    ASSERT_TRUE(QFile::exists(ordner + TDatenbankWorker::DateiOffen));
    ASSERT_TRUE(Teamspieler(id).isEmpty());

    fWiederherstellen = [&](TTurnierWiederherstellenDlg& aDlg) {
        aDlg.show();
        Klick(aDlg.ui->BtnTurnierLaden);
        Klick(aDlg.ui->BtnTurnierLaden);
    };
    int starts = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            Klick(starts == 1 ? start->ui->BtnLaden : start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    ASSERT_EQ(turnier->ID(), id);
    // The main window's sync of the loaded tournament, while the worker still pauses.
    TVoranmeldungsabgleichLauf* lauf = fFenster->AnmeldungAnbindung().Abgleich;
    ASSERT_NE(lauf, nullptr);
    TNotizRueckfrage hinweise;
    Daten()->SetRueckfrage(&hinweise);
    WorkerWartetImServer();
    const QString fehler = lauf->Starte(*turnier);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    ServerLaesstLos([lauf] { return lauf->Laeuft(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lauf->Laeuft(); }, 30000));
    Daten()->SetRueckfrage(nullptr);
    Oeffnen();
    Abarbeiten();
    EXPECT_EQ(Teamspieler(id), QVariantList{spieler}) << "central rows of the team registered";
    EXPECT_TRUE(NichtsBeiseite());
}

// "Onlineliste abgleichen" on a live pre-registration whose creation has not answered yet: the
// refusal says, in the program's language, that the creation is on its way and that the sync
// works once the server has answered it; with the answer in, the same dialog's sync works.
struct AnlageUnterwegsFall {
    const char* Name;
    TSprache Sprache;
    const char* Meldung;
    const char* Fertig;
};

class AbgleichVorDerAnlage : public VoranmeldungZentral, public ::testing::WithParamInterface<AnlageUnterwegsFall>
{
};

TEST_P(AbgleichVorDerAnlage, SagtDassDieAnlageUnterwegsIst)
{
    const AnlageUnterwegsFall& fall = GetParam();
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    int starts = 0;
    QString vorher;
    QString nachher;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                // The director works in the case's language from the start screen on.
                DataModuleTranslation()->SetSprache(fall.Sprache);
                Klick(start->ui->BtnNeueVoranmeldungen);
            } else {
                DataModuleTranslation()->SetSprache(TSprache::Deutsch);
                Klick(start->ui->BtnBeenden);
            }
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            TurnierdialogAusfuellen(*turnier, name, true);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            vorher = OnlinelisteAbgleichenUndWarten(*teams);
            // A few seconds with the server up: the creation answers.
            Oeffnen();
            Abarbeiten();
            nachher = OnlinelisteAbgleichenUndWarten(*teams);
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    EXPECT_EQ(vorher.toStdString(), std::string(fall.Meldung));
    EXPECT_TRUE(nachher.startsWith(QString::fromUtf8(fall.Fertig))) << nachher.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sprachen, AbgleichVorDerAnlage,
    ::testing::Values(
        AnlageUnterwegsFall{"Deutsch", TSprache::Deutsch,
                            "Die Online-Voranmeldungen konnten nicht abgeglichen werden: Die Anlage der Voranmeldung ist noch "
                            "auf dem Weg zur zentralen Datenbank. Der Abgleich geht, sobald der Server sie beantwortet hat; bei "
                            "erreichbarem Server dauert das nur wenige Sekunden.",
                            "Online-Voranmeldungen abgeglichen: "},
        AnlageUnterwegsFall{"Englisch", TSprache::Englisch,
                            "The online pre-registrations could not be checked: The creation of the pre-registration is still "
                            "on its way to the central database. The check works as soon as the server has answered it; with "
                            "the server reachable that takes only a few seconds.",
                            "Online pre-registrations checked: "},
        AnlageUnterwegsFall{"Franzoesisch", TSprache::Franzoesisch,
                            "Les pré-inscriptions en ligne n'ont pas pu être vérifiées\u00a0: La création de la pré-inscription "
                            "est encore en route vers la base de données centrale. La vérification fonctionne dès que le serveur "
                            "y a répondu ; avec le serveur joignable, cela ne prend que quelques secondes.",
                            "Pré-inscriptions en ligne vérifiées\u00a0: "}),
    [](const ::testing::TestParamInfo<AnlageUnterwegsFall>& aInfo) { return std::string(aInfo.param.Name); });
