// The result upload worker against the federation stand-in on loopback: the login and logout
// with their hidden fields, the import with its answer's registration ids, both result forms
// byte for byte, the player ids, the idle logout with an injected clock, and the retries of
// items that failed.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <limits>
#include <sstream>

#include "engines/tdisziplin.h"
#include "engines/tdoubleko.h"
#include "engines/tsingleko.h"
#include "engines/uploadwert.h"
#include "model/exportauftrag.h"
#include "model/logmitschnitt.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "net/tergebnisupload.h"
#include "utility/textkatalog.h"
#include "verbandsstandin.h"
#include "workertestumgebung.h"

namespace {

// The teams of the match the fixture's Spiel() builds, as its lines name them.
const QString KOSieger = QStringLiteral("Karl Meier / Eva Huber");
const QString KOSpiel = KOSieger + QStringLiteral(" gegen Karla Meier / Jan Schulz");
// The line that sends the items behind the fixture's match first after five minutes of refusals.
const QString VorrangZeile = QStringLiteral(
    "OD: Ergebnis von Amateur-KO Platz 3, Spiel 6 wurde von der Verbandsseite 5 Minuten lang abgelehnt: die 2 Aufträge "
    "dahinter gehen vor, es bleibt in der Warteschlange und wird danach wieder versucht");

// The match number a result form carries, or -1 for any other request.
int SpielformularNummer(const TStandinAnfrage& aAnfrage)
{
    const qsizetype nummer = aAnfrage.Rumpf.indexOf("spiel_nummer=");
    if (!aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_spiel_save") || nummer < 0)
        return -1;
    return aAnfrage.Rumpf.mid(nummer + 13, 1).toInt();
}

using workertest::AufWorker;
using workertest::WarteBis;
using workertest::WorkerTest;

TEST(MeldungIDs, GanzerNameInSeinerZeile)
{
    const QString import = QStringLiteral("/termine");
    const auto zeile = [&](const QString& aZelle, int aID) {
        return QStringLiteral("<tr><td class=\"n\"> <b>%1</b> </td><td><a href=\"/index.php/termine?task="
                              "admin_turnierdisziplin_meldung_remove&turnierdisziplinid=77&id=%2\">x</a></td></tr>")
            .arg(aZelle)
            .arg(aID);
    };
    const QList<TUploadTeam> teams = {{1, QStringLiteral("Meier, Karl"), 0},
                                      {2, QStringLiteral("Meier, Karla"), 0},
                                      {3, QStringLiteral("Abwesend, Anna"), 0}};
    // "Meier, Karl" stands inside "Meier, Karla" and in a row without a link: only its own row counts.
    const QString seite = QStringLiteral("<table><tr><td>Meier, Karl</td><td>ohne Link</td></tr>") + zeile(QStringLiteral("Meier, Karla"), 12)
                          + zeile(QStringLiteral("Meier, Karl"), 11)
                          + zeile(QStringLiteral("Fremd, Fritz"), 13).replace(QStringLiteral("=77&"), QStringLiteral("=78&"))
                          + QStringLiteral("<tr><td>Abwesend, Anna</td><td><a href=\"/index.php/termine?task=admin_turnierdisziplin_meldung_remove&turnierdisziplinid=77&id=");
    const std::map<int, int> ids = MeldungIDsLesen(seite, teams, import, 77);
    EXPECT_EQ(ids, (std::map<int, int>{{1, 11}, {2, 12}})) << "a link cut off at the page's end gives nothing";

    EXPECT_EQ(SpielerOptionenLesen(QStringLiteral(
                  "<option value=\"3\">Vorher (X1)</option>"
                  "<option value=\"0\">Nachname, Vorname, Verein (ohne Wertung)</option>"
                  "<option value=\"501\">Meier, Karl, TFC (4711)</option><option value=\"abc\">Kaputt (4712)</option>"
                  "<option value=\"0\">Nachname, Vorname, Verein (ohne Wertung)</option>"
                  "<option value=\"502\">Zweite Liste (4713)</option>")),
              (std::map<QString, int>{{QStringLiteral("4711"), 501}, {QStringLiteral("4712"), 0}}));
    EXPECT_TRUE(SpielerOptionenLesen(QStringLiteral("<option value=\"501\">Meier (4711)</option>")).empty());
    EXPECT_TRUE(SpielerOptionenLesen(QStringLiteral("<option value=\"0\">Nachname, Vorname, Verein (ohne Wertung)</option>"
                                                    "<option value=\"501\">Meier (4711"))
                    .empty());
}

class UploadWorkerTest : public WorkerTest
{
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        StarteTurnier();
        fDaten->SetVerbandsname(QStringLiteral("Velmo"));
        fDaten->SetVerbandsURL(fSeite.Webseite());
        fDaten->SetLoginURL(QString());
        fDaten->SetImportURL(QStringLiteral("/termine"));
        fDaten->SetLoginUsername(QStringLiteral("turnierleitung"));
        fDaten->SetLoginPasswort(QStringLiteral("geheim"));
        fSeite.Passwort = "geheim";
        fSeite.DisziplinID = 77;

        auto disziplin = std::make_unique<TDisziplin>();
        fDisziplin = disziplin.get();
        fDisziplin->SetBezeichnung(QStringLiteral("OD"));
        fDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        fDisziplin->SetOnlineDisziplinID(77);
        fDaten->Turnier()->SetDisziplin(0, std::move(disziplin));
        const char* namen[][4] = {{"Meier", "Karl", "TFC Hausen", "4711"}, {"Huber", "Eva", "", "4712"},
                                  {"Meier", "Karla", "SV Dorf", "4713"},  {"Schulz", "Jan", "SV Dorf", "4714"}};
        for (int t = 0; t < 2; ++t) {
            auto team = std::make_unique<TTeam>();
            team->SetTeamID(t + 1);
            for (int s = 0; s < 2; ++s) {
                const auto& n = namen[2 * t + s];
                auto spieler = std::make_unique<TSpieler>();
                spieler->SetNachname(QString::fromUtf8(n[0]));
                spieler->SetVorname(QString::fromUtf8(n[1]));
                spieler->SetVerein(QString::fromUtf8(n[2]));
                spieler->SetSpielernummer(QString::fromUtf8(n[3]));
                spieler->SetID(100 + 2 * t + s);
                TSpieler* zeiger = fDaten->AddSpieler(std::move(spieler));
                s == 0 ? team->SetSpieler1(zeiger) : team->SetSpieler2(zeiger);
            }
            fTeams[t] = fDisziplin->AddTeam(std::move(team));
        }
        fTeams[0]->SetPlatzierung(9);
        fTeams[0]->SetVorrundenPlatzierung(5);
        // A professional and an amateur bracket of four rounds each; the amateur one starts at place 9.
        for (const int id : {TKORunde::Profi, TKORunde::Amateur}) {
            auto runde = std::make_unique<TSingleKO>(0, id);
            runde->SetRunden(4);
            runde->SetStartPlatzierung(id == TKORunde::Profi ? 1 : 9);
            fDisziplin->SetKORunde(id, std::move(runde));
        }

        fBus->SetFabrik(TWorkerArt::ErgebnisUpload, [this](const TWorkerStart&) {
            auto upload = std::make_unique<TErgebnisUpload>();
            upload->SetUhr([this] { return QDateTime(QDate(2022, 7, 4), QTime(12, 0)).addMSecs(fUhr.load()); });
            upload->SetZeitlimitMs(10000);
            fUpload = upload.get();
            QObject::connect(upload.get(), &TErgebnisUpload::OnlineIDsGelesen, fBus.get(), &UebernimmOnlineIDs);
            return upload;
        });
        ASSERT_TRUE(Starte(QString(WorkerTaskUpload), TWorkerArt::ErgebnisUpload, 20));
    }

    // The winner (team 0) of an amateur match; the bracket starts at place 9. Round 3 is the
    // bracket's last: a match there that is not the final is the one for third place.
    QVariantMap Spiel(int aSpielnummer = 6, int aRunde = 3)
    {
        TSpiel spiel;
        spiel.SetDisziplinID(0);
        spiel.SetKORundenID(1);
        spiel.SetRundennummer(aRunde);
        spiel.SetSpielnummer(aSpielnummer);
        spiel.SetTeam1(fTeams[0]);
        spiel.SetTeam2(fTeams[1]);
        spiel.SetGewinner(1);
        spiel.SetBeendet(true);
        return UploadWert(spiel, fDisziplin);
    }

    // Posts the upload of the discipline's preliminary-round file, written into aOrdner (which
    // must stay while the worker may read the file again).
    void PosteDisziplin(const QTemporaryDir& aOrdner)
    {
        const QString vorrunde = aOrdner.filePath(QStringLiteral("vorrunde.xml"));
        QFile datei(vorrunde);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("<vorrunde/>");
        datei.close();
        fDisziplin->SetErgebnisseVorrunde(vorrunde);
        TExportAuftrag auftrag;
        auftrag.Upload = UploadDisziplinWert(*fDisziplin);
        fBus->Post(WorkerTaskUpload, NachrichtDisziplinUpload, QVariant::fromValue(auftrag));
    }

    // The site lists both teams by their names as the upload reads them.
    void MeldeTeams()
    {
        fSeite.Meldungen = {{QStringLiteral("Meier, Karla / Schulz, Jan"), 302}, {QStringLiteral("Meier, Karl / Huber, Eva"), 301}};
        fSeite.SpielerSeite = "<select><option value=\"0\">Nachname, Vorname, Verein (ohne Wertung)</option>"
                              "<option value=\"9001\">Meier, Karl, TFC Hausen (4711)</option>"
                              "<option value=\"9002\">Huber, Eva (4712)</option></select>";
    }

    bool Antwort(const QString& aText, int aStufe = -1)
    {
        for (const QString& a : fAntworten) {
            if (a.endsWith(aText) && (aStufe < 0 || a.startsWith(QStringLiteral("Upload|%1|").arg(aStufe))))
                return true;
        }
        return false;
    }
    bool WarteAufAntwort(const QString& aText, int aStufe = -1)
    {
        return WarteBis([&] { return Antwort(aText, aStufe); }, 10000);
    }
    QList<QByteArray> Anfragen() const
    {
        QList<QByteArray> liste;
        for (const TStandinAnfrage& a : fSeite.Anfragen)
            liste.append(a.Methode + ' ' + a.Pfad);
        return liste;
    }

    // Answers http and https on one port.
    TVerbandsStandin fSeite{"/index.php/termine", TStandinProtokoll::Beide};
    TDisziplin* fDisziplin = nullptr;
    TTeam* fTeams[2] = {nullptr, nullptr};
    std::atomic<qint64> fUhr{0};
    std::atomic<TErgebnisUpload*> fUpload{nullptr};

    // The bodies of the posts whose body contains aTeil, in order.
    QList<QByteArray> Posts(const QByteArray& aTeil) const
    {
        QList<QByteArray> liste;
        for (const TStandinAnfrage& a : fSeite.Anfragen) {
            if (a.Methode == "POST" && a.Rumpf.contains(aTeil))
                liste.append(a.Rumpf);
        }
        return liste;
    }
    // Error replies of failed steps (not the line that gives an item up).
    qsizetype Fehlerzeilen() const
    {
        return std::count_if(fAntworten.cbegin(), fAntworten.cend(), [](const QString& a) {
            return a.startsWith(QStringLiteral("Upload|%1|").arg(AntwortFehler)) && a.contains(QLatin1String("fehlgeschlagen"));
        });
    }
    // From now on counts the result forms the site answers itself (not with a failure it was
    // told to give), by match number.
    std::map<int, int>& ZaehleSpielformulare()
    {
        const auto seite = fSeite.Beantworter;
        fSeite.Beantworter = [this, seite](const TStandinAnfrage& aAnfrage) {
            if (const int nummer = SpielformularNummer(aAnfrage); nummer >= 0)
                ++fSpielformulare[nummer];
            return seite(aAnfrage);
        };
        return fSpielformulare;
    }
    std::map<int, int> fSpielformulare;
    // Nothing further reaches the site within a few timer runs.
    void KeineNeueAnfrage(qsizetype aVorher)
    {
        QThread::msleep(200);
        QCoreApplication::processEvents();
        EXPECT_EQ(fSeite.Anfragen.size(), aVorher);
    }
};

TEST_F(UploadWorkerTest, ErgebnisMitLoginMeldungIDsSpielerIDsUndPlatzierung)
{
    MeldeTeams();
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg))
        << fAntworten.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(Anfragen(), (QList<QByteArray>{"GET /index.php", "POST /index.php",
                                               "GET /index.php/termine?task=admin_turnierdisziplin_meldungen_spiele&turnierdisziplinid=77",
                                               "POST /index.php/termine",
                                               "GET /index.php/termine?task=admin_turnierdisziplin_meldung_edit&turnierdisziplinid=77&id=301",
                                               "POST /index.php/termine"}));
    const auto& a = fSeite.Anfragen;
    EXPECT_EQ(a[1].Rumpf, "username=turnierleitung&password=geheim&remember=yes&Submit=Anmelden&option=com_users"
                          "&task=user.login&return=aW5kZXgucGhw&a1b2c3=1");
    EXPECT_EQ(a[3].Rumpf, "gewinner_meldung_id=301&verlierer_meldung_id=302&ergebnis=1&rundentyp=19998&runde=1"
                          "&spiel_nummer=6&save=Speichern&task=admin_turnierdisziplin_spiel_save&turnierdisziplinid=77"
                          "&rundenstufe=2&id=0");
    EXPECT_EQ(a[3].Kopf.value("referer"),
              "http://" + fSeite.Webseite().toUtf8()
                  + "/termine?task=admin_turnierdisziplin_spiel_edit&rundenstufe=2&turnierdisziplinid=77");
    EXPECT_TRUE(a[3].Kopf.value("cookie").contains("sitzung=s3cr3t"));
    // The second player has no club: no field; the amateur bracket's place from its start.
    EXPECT_EQ(a[5].Rumpf, "spieler_1_id=9001&spieler_1_nachname=Meier&spieler_1_vorname=Karl&spieler_1_verein=TFC%20Hausen"
                          "&spieler_2_id=9002&spieler_2_nachname=Huber&spieler_2_vorname=Eva"
                          "&rundenstufen[]=0&platzierungen[]=9&platzierungen[]=&rundenstufen[]=2&platzierungen[]=1"
                          "&platzierungen[]=&rundenstufen[]=10&platzierungen[]=5"
                          "&save=Speichern&task=admin_turnierdisziplin_meldung_save&turnierdisziplinid=77&rundenstufe=20"
                          "&weitere=0&id=301");
    EXPECT_EQ(a[5].Kopf.value("referer"), "http://" + fSeite.Webseite().toUtf8()
                                              + "/termine?task=admin_turnierdisziplin_meldung_edit&turnierdisziplinid=77&id=301");
    EXPECT_TRUE(Antwort(QStringLiteral("[LOGIN] Login erfolgreich"), AntwortErfolg));
    EXPECT_TRUE(Antwort(QStringLiteral("[OD] aktuelle Platzierung eintragen..."), AntwortUpload));

    // The ids went back to the tournament on this thread.
    ASSERT_TRUE(WarteBis([&] { return fTeams[1]->OnlineTeamID() == 302; }));
    EXPECT_EQ(fTeams[0]->OnlineTeamID(), 301);
    EXPECT_TRUE(fDisziplin->TeamIDsGeladen());
    EXPECT_EQ(fTeams[0]->Spieler1()->OnlineTeamID(), 9001);
    EXPECT_EQ(fTeams[0]->Spieler2()->OnlineTeamID(), 9002);

    // The next result of the discipline needs neither the registration nor the player page.
    fSeite.Anfragen.clear();
    fAntworten.clear();
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet.")));
    EXPECT_EQ(Anfragen(), (QList<QByteArray>{"POST /index.php/termine", "POST /index.php/termine"}));
}

// Every failure is an error reply; the item stays and goes again after a growing pause, and
// "beendet" comes only after success. A retry enters only what is still missing.
TEST_F(UploadWorkerTest, FehlschlaegeBleibenInDerWarteschlange)
{
    TLogMitschnitt log;
    MeldeTeams();
    fSeite.Passwort = "anderes";
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    const QString login = QStringLiteral("[LOGIN] Login auf http://") + fSeite.Webseite() + QStringLiteral(" fehlgeschlagen");
    ASSERT_TRUE(WarteAufAntwort(login, AntwortFehler));
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, login));
    EXPECT_FALSE(log.IrgendwoEnthalten(QStringLiteral("geheim"))) << "the password is never logged";

    // Within the pause nothing is tried; after it, the login goes through.
    fSeite.Passwort = "geheim";
    fSeite.Stoerungen.insert("task=admin_turnierdisziplin_meldung_save", 1);
    const qsizetype vorher = fSeite.Anfragen.size();
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(fSeite.Anfragen.size(), vorher);
    fUhr += TErgebnisUpload::ErstePauseMs;
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Platzierung eintragen fehlgeschlagen. (StatusCode 500, Internal Server Error)"),
                                AntwortFehler));
    EXPECT_FALSE(Antwort(QStringLiteral("[OD] Ergebnis eintragen beendet.")));

    // The result was entered: the retry posts only the placings; the pause has doubled.
    const qsizetype eingetragen = fSeite.Anfragen.size();
    fUhr += TErgebnisUpload::ErstePauseMs;
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(fSeite.Anfragen.size(), eingetragen);
    fUhr += TErgebnisUpload::ErstePauseMs;
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg));
    int ergebnisse = 0;
    for (const TStandinAnfrage& a : fSeite.Anfragen)
        ergebnisse += a.Rumpf.contains("task=admin_turnierdisziplin_spiel_save") ? 1 : 0;
    EXPECT_EQ(ergebnisse, 1);
}

// A team the site does not list gets nothing posted; the ids are read again for the next try.
TEST_F(UploadWorkerTest, TeamOhneMeldungsIDWirdNichtGepostet)
{
    MeldeTeams();
    fSeite.Meldungen.removeFirst();
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen fehlgeschlagen: keine Meldungs-ID für den Verlierer"),
                                AntwortFehler));
    for (const TStandinAnfrage& a : fSeite.Anfragen)
        EXPECT_FALSE(a.Rumpf.contains("spiel_save")) << a.Rumpf.toStdString();
    ASSERT_TRUE(WarteBis([&] { return fTeams[0]->OnlineTeamID() == 301; }));
    EXPECT_FALSE(fDisziplin->TeamIDsGeladen());

    MeldeTeams();
    fUhr += TErgebnisUpload::ErstePauseMs;
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet.")));
    EXPECT_TRUE(fSeite.Anfragen.last().Rumpf.contains("&id=301"));
    ASSERT_TRUE(WarteBis([&] { return fDisziplin->TeamIDsGeladen(); }));
}

// A discipline's files: the multipart import, whose answer gives the registration ids; a
// failed import is retried. "Harvik": no "option" field, the login page asked for once.
TEST_F(UploadWorkerTest, DisziplinUploadLiestMeldungIDsUndWirdWiederholt)
{
    fDaten->SetVerbandsname(QStringLiteral("Harvik"));
    fDaten->SetLoginURL(QStringLiteral("/login"));
    fDaten->SetImportURL(QStringLiteral("/termine"));
    MeldeTeams();
    fSeite.Stoerungen.insert("POST /index.php/termine", 1);
    QTemporaryDir ordner;
    const QString vorrunde = ordner.filePath(QStringLiteral("vorrunde.xml"));
    {
        QFile datei(vorrunde);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("<vorrunde/>");
    }
    fDisziplin->SetErgebnisseVorrunde(vorrunde);
    TExportAuftrag auftrag;
    auftrag.Upload = UploadDisziplinWert(*fDisziplin);
    fBus->Post(WorkerTaskUpload, NachrichtDisziplinUpload, QVariant::fromValue(auftrag));
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Upload Offenes Doppel fehlgeschlagen (StatusCode 500, Internal Server Error)"),
                                AntwortFehler));
    EXPECT_FALSE(Antwort(QStringLiteral("[OD] Upload beendet")));
    fUhr += TErgebnisUpload::ErstePauseMs;
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Upload beendet"), AntwortErfolg));
    EXPECT_TRUE(Antwort(QStringLiteral("[OD] Starte Upload Offenes Doppel..."), AntwortUpload));

    EXPECT_EQ(fSeite.Anfragen[0].Pfad, "/index.php/login") << "the login page once, not its path twice";
    EXPECT_EQ(fSeite.Anfragen[1].Rumpf, "username=turnierleitung&password=geheim&remember=yes&Submit=Anmelden"
                                        "&task=user.login&return=aW5kZXgucGhw&a1b2c3=1");
    const TStandinAnfrage& import = fSeite.Anfragen.last();
    EXPECT_TRUE(import.Rumpf.contains("name=\"turnierdisziplinid\"\r\n\r\n77"));
    EXPECT_TRUE(import.Rumpf.contains("name=\"daten\"; filename=\"vorrunde.xml\""));
    ASSERT_TRUE(WarteBis([&] { return fDisziplin->TeamIDsGeladen(); }));
    EXPECT_EQ(fTeams[0]->OnlineTeamID(), 301);
    EXPECT_EQ(fTeams[1]->OnlineTeamID(), 302);
}

// The login is dropped after more than 10 minutes without web access, through the logout form.
TEST_F(UploadWorkerTest, LeerlaufLogoutNachMehrAlsZehnMinuten)
{
    MeldeTeams();
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet.")));
    const qsizetype vorher = fSeite.Anfragen.size();
    fUhr += TErgebnisUpload::LeerlaufMs;
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(fSeite.Anfragen.size(), vorher) << "exactly 10 minutes: still logged in";
    fUhr += 5000;
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[LOGOUT] Logout erfolgreich"), AntwortErfolg));
    ASSERT_GE(fSeite.Anfragen.size(), vorher + 2);
    EXPECT_EQ(fSeite.Anfragen[vorher].Methode + ' ' + fSeite.Anfragen[vorher].Pfad, "GET /index.php/termine");
    EXPECT_EQ(fSeite.Anfragen[vorher + 1].Rumpf,
              "Submit=Abmelden&option=com_users&task=user.logout&return=aW5kZXgucGhw&a1b2c3=1");
    // Once logged out, nothing more goes while idle.
    const qsizetype danach = fSeite.Anfragen.size();
    fUhr += TErgebnisUpload::LeerlaufMs;
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(fSeite.Anfragen.size(), danach);
}

// A site that forgot the session answers the form with its login page: that is no success.
// The worker logs in again and sends the item once more; when that login fails, the item stays.
TEST_F(UploadWorkerTest, VergesseneSitzungHeisstNeuEinloggenUndNochmalSenden)
{
    MeldeTeams();
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg));
    ASSERT_EQ(fSeite.Logins, 1);

    fSeite.VergissSitzungen();
    fSeite.Anfragen.clear();
    fAntworten.clear();
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(7));
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fSeite.Logins, 2);
    EXPECT_TRUE(Antwort(QStringLiteral("[OD] Die Verbandsseite verlangt einen neuen Login (Sitzung beendet)"), AntwortWarnung));
    // The refused form and the one the site took.
    EXPECT_EQ(Posts("task=admin_turnierdisziplin_spiel_save").size(), 2);
    EXPECT_EQ(Posts("task=admin_turnierdisziplin_meldung_save").size(), 1);

    // Forgotten again, and the login is refused: an error, no success, the item waits.
    fSeite.VergissSitzungen();
    fSeite.Passwort = "anderes";
    fAntworten.clear();
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(8));
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[LOGIN] Login auf http://") + fSeite.Webseite() + QStringLiteral(" fehlgeschlagen"),
                                AntwortFehler));
    EXPECT_FALSE(Antwort(QStringLiteral("[OD] Ergebnis eintragen beendet.")));
    fSeite.Passwort = "geheim";
    fUhr += TErgebnisUpload::ErstePauseMs;
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg));
    EXPECT_TRUE(Posts("task=admin_turnierdisziplin_spiel_save").last().contains("spiel_nummer=8"));
}

// First in, first out: while the head waits for its retry, nothing behind it goes, so a later
// placing of the same team is never overwritten by an older one.
TEST_F(UploadWorkerTest, WarteschlangeBleibtInIhrerReihenfolge)
{
    MeldeTeams();
    fSeite.Stoerungen.insert("spiel_nummer=6", 1);
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(6));
    fTeams[0]->SetPlatzierung(10);
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(7));
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen fehlgeschlagen. (StatusCode 500, Internal Server Error)"),
                                AntwortFehler));
    KeineNeueAnfrage(fSeite.Anfragen.size());
    EXPECT_TRUE(Posts("spiel_nummer=7").isEmpty()) << "the newer result waits behind the older one";

    fUhr += TErgebnisUpload::ErstePauseMs;
    ASSERT_TRUE(WarteBis([&] { return fAntworten.count(QStringLiteral("Upload|5|[OD] Ergebnis eintragen beendet.")) == 2; }, 10000));
    const QList<QByteArray> spiele = Posts("task=admin_turnierdisziplin_spiel_save");
    ASSERT_EQ(spiele.size(), 3);
    EXPECT_TRUE(spiele[1].contains("spiel_nummer=6"));
    EXPECT_TRUE(spiele[2].contains("spiel_nummer=7"));
    const QList<QByteArray> plaetze = Posts("task=admin_turnierdisziplin_meldung_save");
    ASSERT_EQ(plaetze.size(), 2);
    EXPECT_TRUE(plaetze.last().contains("platzierungen[]=2&")) << "the newest placing is the last one the site got";
}

// A refused login waits for the queue's pause before the next one; after three refusals the
// worker stops and says so, until the access data change.
TEST_F(UploadWorkerTest, AbgelehnteLoginsHoerenAufBisDieZugangsdatenSichAendern)
{
    MeldeTeams();
    fSeite.Passwort = "anderes";
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    for (int login = 1; login <= TErgebnisUpload::MaxLoginAbweisungen; ++login) {
        ASSERT_TRUE(WarteBis([&] { return Posts("task=user.login").size() == login; }, 10000)) << login;
        KeineNeueAnfrage(fSeite.Anfragen.size());
        fUhr += TErgebnisUpload::MaxPauseMs;
    }
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[LOGIN] Login 3-mal abgelehnt: keine weiteren Versuche, bis Benutzername oder "
                                               "Passwort in den Einstellungen geändert werden (1 Ergebnis wartet)"),
                                AntwortFehler));
    fUhr += TErgebnisUpload::MaxPauseMs;
    KeineNeueAnfrage(fSeite.Anfragen.size());

    fSeite.Passwort = "richtig";
    fDaten->SetLoginPasswort(QStringLiteral("richtig"));
    fBus->Post(WorkerTaskUpload, NachrichtUploadZugang, QVariant());
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg));
    EXPECT_TRUE(Antwort(QStringLiteral("[LOGIN] Zugangsdaten geändert, der Upload wird fortgesetzt")));
}

// An answer that comes after the time-out: the site may have stored the match, so its form is
// never posted again; the retry enters only the placings.
TEST_F(UploadWorkerTest, LangsameAntwortTraegtDasSpielNichtZweimalEin)
{
    MeldeTeams();
    fUpload.load()->SetZeitlimitMs(300);
    fSeite.Verzoegerungen.insert("task=admin_turnierdisziplin_spiel_save", 1500);
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    // The line names the match the director has to look for on the site.
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("). Das Ergebnis von Amateur-KO Platz 3, Spiel 6 (") + KOSpiel
                                    + QStringLiteral(") wird nicht erneut gesendet, bitte auf der Verbandsseite prüfen."),
                                AntwortFehler))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    fUhr += TErgebnisUpload::ErstePauseMs;
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg));
    EXPECT_EQ(Posts("task=admin_turnierdisziplin_spiel_save").size(), 1);
    EXPECT_EQ(Posts("task=admin_turnierdisziplin_meldung_save").size(), 1);
}

// The site cannot serve the forms for a while (an overloaded site or its proxy answers with a
// server error, 408 or 429, or not in time): each failed try is an error line, the item stays and
// goes again after its pause (at most MaxPauseMs) as often as it takes, beyond the bound of tries,
// and each form is stored once when the site works again. An answer that shows the site will not
// take the form still ends the item after MaxVersuche tries.
struct TAusfallFall {
    const char* Name;
    // The status line of the failed answers; empty: no answer in time.
    QByteArray Status;
    // The items wait for the site; otherwise they are given up after MaxVersuche tries.
    bool Wartet;
};

void PrintTo(const TAusfallFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class UploadAusfallTest : public UploadWorkerTest, public ::testing::WithParamInterface<TAusfallFall>
{
};

TEST_P(UploadAusfallTest, ErgebnisWartetAufDieSeite)
{
    const TAusfallFall fall = GetParam();
    const int ausfaelle = TErgebnisUpload::MaxVersuche + 2;
    const bool zeitlimit = fall.Status.isEmpty();
    MeldeTeams();
    // What the site stored: the forms it answered itself.
    int importe = 0;
    int spiele = 0;
    int plaetze = 0;
    const auto seite = fSeite.Beantworter;
    fSeite.Beantworter = [&, seite](const TStandinAnfrage& aAnfrage) {
        const TStandinAntwort antwort = seite(aAnfrage);
        const bool gespeichert = antwort.Status.startsWith("200") || antwort.Kopf.contains("task=admin_turnierdisziplin_meldungen_spiele");
        if (aAnfrage.Methode == "POST" && gespeichert) {
            importe += aAnfrage.Kopf.value("content-type").startsWith("multipart/") ? 1 : 0;
            spiele += aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_spiel_save") ? 1 : 0;
            plaetze += aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_meldung_save") ? 1 : 0;
        }
        return antwort;
    };
    fSeite.StoerungsStatus = fall.Status;
    fSeite.Stoerungen.insert("meldungen_spiele_import", ausfaelle);
    fSeite.Stoerungen.insert("task=admin_turnierdisziplin_meldung_save", ausfaelle);
    // A match form that left without an answer may have been stored and is never sent again
    // (see above): without an answer only the import and the placings fail.
    if (!zeitlimit)
        fSeite.Stoerungen.insert("task=admin_turnierdisziplin_spiel_save", ausfaelle);
    if (zeitlimit)
        fUpload.load()->SetZeitlimitMs(1000);

    QTemporaryDir ordner;
    PosteDisziplin(ordner);
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    const QString importFehler = QStringLiteral("[OD] Upload Offenes Doppel fehlgeschlagen (");
    const QString spielFehler = QStringLiteral("[OD] Ergebnis eintragen fehlgeschlagen. (");
    const QString platzFehler = QStringLiteral("[OD] Platzierung eintragen fehlgeschlagen. (");
    const QString aufgegeben = QStringLiteral(": nach %1 Versuchen aufgegeben, bitte auf der Verbandsseite prüfen").arg(TErgebnisUpload::MaxVersuche);
    const auto zeilen = [&](const QString& aText) {
        return std::count_if(fAntworten.cbegin(), fAntworten.cend(), [&](const QString& a) {
            return a.startsWith(QStringLiteral("Upload|%1|").arg(AntwortFehler)) && a.contains(aText);
        });
    };
    const auto fehlerzeilen = [&] { return zeilen(importFehler) + zeilen(spielFehler) + zeilen(platzFehler); };
    const QString spielFertig = QStringLiteral("[OD] Ergebnis eintragen beendet.");
    const QString spielAufgegeben = QStringLiteral("[OD] Ergebnis von Amateur-KO Platz 3, Spiel 6") + aufgegeben;
    const auto ende = [&] { return Antwort(spielFertig) || Antwort(spielAufgegeben); };
    // After each failed try: its pause passes (at most MaxPauseMs), then the next try is due.
    for (qsizetype gesehen = 0;;) {
        ASSERT_TRUE(WarteBis([&] { return ende() || fehlerzeilen() > gesehen; }))
            << fAntworten.join(QLatin1Char('\n')).toStdString();
        if (ende())
            break;
        AufWorker(fUpload.load(), [] {});
        gesehen = fehlerzeilen();
        fUhr += TErgebnisUpload::MaxPauseMs;
    }
    KeineNeueAnfrage(fSeite.Anfragen.size());

    const std::string antworten = fAntworten.join(QLatin1Char('\n')).toStdString();
    const int versuche = fall.Wartet ? ausfaelle : TErgebnisUpload::MaxVersuche;
    EXPECT_EQ(zeilen(importFehler), versuche) << antworten;
    EXPECT_EQ(zeilen(spielFehler), zeitlimit ? 0 : versuche) << antworten;
    EXPECT_EQ(zeilen(platzFehler), fall.Wartet ? ausfaelle : 0) << antworten;
    EXPECT_EQ(zeilen(aufgegeben), fall.Wartet ? 0 : 2) << antworten;
    EXPECT_EQ(Antwort(QStringLiteral("[OD] Upload beendet"), AntwortErfolg), fall.Wartet) << antworten;
    EXPECT_EQ(Antwort(spielFertig, AntwortErfolg), fall.Wartet) << antworten;
    const int einmal = fall.Wartet ? 1 : 0;
    EXPECT_EQ(importe, einmal);
    EXPECT_EQ(spiele, einmal);
    EXPECT_EQ(plaetze, einmal);
}

INSTANTIATE_TEST_SUITE_P(
    Ausfaelle, UploadAusfallTest,
    ::testing::Values(TAusfallFall{"Status500", "500 Internal Server Error", true},
                      TAusfallFall{"Status503", "503 Service Unavailable", true},
                      TAusfallFall{"Status408", "408 Request Timeout", true},
                      TAusfallFall{"Status429", "429 Too Many Requests", true},
                      TAusfallFall{"KeineAntwort", "", true},
                      TAusfallFall{"Status403", "403 Forbidden", false}),
    ::testing::PrintToStringParamName());

// Redirects of the site's answers. A form or the login goes only to the site's own origin
// (scheme, host, port): a redirect to another one (a second stand-in on another port) is an
// error line and that site gets nothing. A step counts as done only on the site's answer for a
// stored form (a page, or 303 within the site), never on any other redirect.
enum class TUmleitungsSchritt { Login, Spiel, Platzierung, Import };

struct TUmleitungsFall {
    TUmleitungsSchritt Schritt;
    int Status;
    bool Fremd;
};

void PrintTo(const TUmleitungsFall& aFall, std::ostream* aAus)
{
    const char* schritte[] = {"Login", "Spiel", "Platzierung", "Import"};
    *aAus << schritte[static_cast<int>(aFall.Schritt)] << ' ' << aFall.Status << (aFall.Fremd ? " fremd" : " gleich");
}

class UploadUmleitungTest : public UploadWorkerTest, public ::testing::WithParamInterface<TUmleitungsFall>
{
protected:
    // The request of the step, answered by the site as usual but with the case's redirect.
    void LeiteUm()
    {
        const TUmleitungsFall fall = GetParam();
        const QByteArray statuszeilen[] = {"301 Moved Permanently", "302 Found", "303 See Other",
                                           "307 Temporary Redirect", "308 Permanent Redirect"};
        QByteArray status;
        for (const QByteArray& zeile : statuszeilen) {
            if (zeile.startsWith(QByteArray::number(fall.Status)))
                status = zeile;
        }
        // Within the site: a page after the login; the registration list after a form.
        const QByteArray ziel = fall.Fremd ? fFremd.Adresse(QStringLiteral("/index.php/termine")).toUtf8()
                                : fall.Schritt == TUmleitungsSchritt::Login
                                    ? QByteArray("/index.php/willkommen?seite=1")
                                    : QByteArray("/index.php/termine?task=admin_turnierdisziplin_meldungen_spiele&x=1");
        auto seite = fSeite.Beantworter;
        fSeite.Beantworter = [seite, status, ziel, fall](const TStandinAnfrage& aAnfrage) {
            TStandinAntwort antwort = seite(aAnfrage);
            const bool post = aAnfrage.Methode == "POST";
            const bool treffer =
                fall.Schritt == TUmleitungsSchritt::Login ? post && aAnfrage.Pfad == "/index.php" && aAnfrage.Rumpf.contains("task=user.login")
                : fall.Schritt == TUmleitungsSchritt::Spiel ? post && aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_spiel_save")
                : fall.Schritt == TUmleitungsSchritt::Platzierung
                    ? post && aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_meldung_save")
                    : post && aAnfrage.Pfad == "/index.php/termine" && aAnfrage.Kopf.value("content-type").startsWith("multipart/");
            if (treffer) {
                antwort.Status = status;
                antwort.Kopf += "Location: " + ziel + "\r\n";
                antwort.Rumpf.clear();
            }
            return antwort;
        };
        // Another site that would take anything.
        fFremd.Beantworter = [](const TStandinAnfrage&) {
            TStandinAntwort antwort;
            antwort.Rumpf = "<html>Willkommen</html>";
            return antwort;
        };
    }

    TStandinServer fFremd;
};

TEST_P(UploadUmleitungTest, NurZurEigenenSeiteUndErledigtNurWennGespeichert)
{
    const TUmleitungsFall fall = GetParam();
    MeldeTeams();
    LeiteUm();
    QString fertig = QStringLiteral("[OD] Ergebnis eintragen beendet.");
    QString fehler = QStringLiteral("[OD] Ergebnis eintragen fehlgeschlagen.");
    if (fall.Schritt == TUmleitungsSchritt::Import) {
        QTemporaryDir ordner;
        PosteDisziplin(ordner);
        fertig = QStringLiteral("[OD] Upload beendet");
        fehler = QStringLiteral("[OD] Upload Offenes Doppel fehlgeschlagen");
        // The worker has read the file before the folder goes.
        ASSERT_TRUE(WarteBis([&] { return Antwort(QStringLiteral("[OD] Starte Upload Offenes Doppel...")); }, 10000));
    } else {
        fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    }
    if (fall.Schritt == TUmleitungsSchritt::Login)
        fehler = QStringLiteral("[LOGIN] Login auf http://") + fSeite.Webseite() + QStringLiteral(" fehlgeschlagen");
    else if (fall.Schritt == TUmleitungsSchritt::Platzierung)
        fehler = QStringLiteral("[OD] Platzierung eintragen fehlgeschlagen.");

    // Within the site the login follows the redirect (the form once more to the new place, or the
    // page behind a 303); the import goes on with its files only on 307 and 308 and is done on the
    // site's own answer to them, or on its 303, whose page behind gives the registration ids
    // (after 301 or 302 the site may have stored them); an administration form is done only on 303.
    const bool weiter = fall.Status == 307 || fall.Status == 308;
    const bool erledigt = !fall.Fremd
                          && (fall.Schritt == TUmleitungsSchritt::Login
                              || (fall.Schritt == TUmleitungsSchritt::Import ? weiter || fall.Status == 303 : fall.Status == 303));
    const auto ende = [&] {
        for (const QString& a : fAntworten) {
            if (a.endsWith(fertig) || a.contains(QLatin1String("|") + fehler))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(WarteBis(ende, 10000)) << fAntworten.join(QLatin1Char('\n')).toStdString();
    const std::string antworten = fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fFremd.Anfragen.isEmpty()) << fFremd.Anfragen.value(0).Methode.toStdString() << ' '
                                           << fFremd.Anfragen.value(0).Rumpf.toStdString();
    if (fall.Schritt == TUmleitungsSchritt::Import) {
        const auto importe = std::count_if(fSeite.Anfragen.cbegin(), fSeite.Anfragen.cend(), [](const TStandinAnfrage& a) {
            return a.Methode == "POST" && a.Kopf.value("content-type").startsWith("multipart/");
        });
        EXPECT_EQ(importe, !fall.Fremd && weiter ? 2 : 1) << "the files go once more only where 307 or 308 sent them";
    }
    if (erledigt) {
        EXPECT_TRUE(Antwort(fertig, AntwortErfolg)) << antworten;
        if (fall.Schritt == TUmleitungsSchritt::Import) {
            ASSERT_TRUE(WarteBis([&] { return fDisziplin->TeamIDsGeladen(); }, 10000)) << antworten;
            EXPECT_EQ(fTeams[0]->OnlineTeamID(), 301);
            EXPECT_EQ(fTeams[1]->OnlineTeamID(), 302);
        }
        return;
    }
    EXPECT_FALSE(Antwort(fertig)) << antworten;
    EXPECT_TRUE(fAntworten.filter(QStringLiteral("Upload|%1|").arg(AntwortFehler) + fehler).size() > 0) << antworten;
    if (fall.Fremd) {
        EXPECT_TRUE(QString::fromStdString(antworten).contains(fFremd.Adresse(QStringLiteral("/index.php/termine"))))
            << "the error line names the other site: " << antworten;
    }
}

std::vector<TUmleitungsFall> UmleitungsFaelle()
{
    std::vector<TUmleitungsFall> faelle;
    for (const TUmleitungsSchritt schritt :
         {TUmleitungsSchritt::Login, TUmleitungsSchritt::Spiel, TUmleitungsSchritt::Platzierung, TUmleitungsSchritt::Import}) {
        for (const int status : {301, 302, 303, 307, 308}) {
            faelle.push_back({schritt, status, false});
            faelle.push_back({schritt, status, true});
        }
    }
    return faelle;
}

std::string UmleitungsName(const ::testing::TestParamInfo<TUmleitungsFall>& aInfo)
{
    std::ostringstream name;
    PrintTo(aInfo.param, &name);
    std::string text = name.str();
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

INSTANTIATE_TEST_SUITE_P(AlleUmleitungen, UploadUmleitungTest, ::testing::ValuesIn(UmleitungsFaelle()), UmleitungsName);


// A site that moved to https answers http with a redirect to https on the same host: the worker
// follows it, and everything after the first page goes to https at once (no password, no form
// over http), each form once. https back to http, or https on another port, is refused, and
// nothing goes there.
class UploadHttpsTest : public UploadWorkerTest, public ::testing::WithParamInterface<TUmzug>
{
protected:
    TStandinServer fAndere{true};
};

TEST_P(UploadHttpsTest, NurVonHttpAufHttpsDesselbenRechners)
{
    const TUmzug umzug = GetParam();
    MeldeTeams();
    const bool abHttps = umzug == TUmzug::HttpsNachHttp;
    const QByteArray ziel = fSeite.Umziehen(umzug, fAndere);
    fDaten->SetVerbandsURL((abHttps ? QStringLiteral("https://") : QString()) + fSeite.Webseite());
    QTemporaryDir ordner;
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    PosteDisziplin(ordner);

    QList<TStandinAnfrage> weg;
    QList<TStandinAnfrage> https;
    const auto teile = [&] {
        weg.clear();
        https.clear();
        for (const TStandinAnfrage& a : fSeite.Anfragen)
            (a.TLS == abHttps ? weg : https).append(a);
    };
    const auto zahl = [&](const QByteArray& aTeil) {
        return std::count_if(https.cbegin(), https.cend(), [&](const TStandinAnfrage& a) {
            return a.Methode == "POST" && (a.Rumpf.contains(aTeil) || a.Kopf.value("content-type").startsWith(aTeil));
        });
    };
    if (umzug == TUmzug::HttpNachHttps) {
        ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Upload beendet"), AntwortErfolg))
            << fAntworten.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Antwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg));
        teile();
        ASSERT_EQ(weg.size(), 1) << "only the first page over http";
        EXPECT_EQ(weg[0].Methode + ' ' + weg[0].Pfad, "GET /index.php");
        EXPECT_EQ(zahl("task=user.login"), 1);
        EXPECT_EQ(zahl("task=admin_turnierdisziplin_spiel_save"), 1);
        EXPECT_EQ(zahl("task=admin_turnierdisziplin_meldung_save"), 1);
        EXPECT_EQ(zahl("multipart/form-data"), 1);
        EXPECT_TRUE(fAndere.Anfragen.isEmpty());
        return;
    }
    const QString login = (abHttps ? QStringLiteral("https://") : QStringLiteral("http://")) + fSeite.Webseite();
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[LOGIN] Verbindung mit %1 fehlgeschlagen (StatusCode 301, Moved Permanently: "
                                               "Umleitung auf eine fremde Seite abgelehnt: %2/index.php)")
                                    .arg(login, QString::fromUtf8(ziel)),
                                AntwortFehler))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    KeineNeueAnfrage(fSeite.Anfragen.size());
    teile();
    EXPECT_TRUE(https.isEmpty() || !abHttps) << "nothing over http";
    EXPECT_TRUE(fAndere.Anfragen.isEmpty()) << "nothing to another port";
    EXPECT_EQ(fSeite.Anfragen.size(), 1);
    EXPECT_FALSE(Antwort(QStringLiteral("[OD] Upload beendet")));
}

INSTANTIATE_TEST_SUITE_P(Umzug, UploadHttpsTest,
                         ::testing::Values(TUmzug::HttpNachHttps, TUmzug::HttpsNachHttp, TUmzug::AndererPort), ::testing::PrintToStringParamName());

// A form counts as done only on the site's own answer to it. The site answers a form with a
// redirect within the site, either before it stores the form (the form moved) or after storing it
// (the new place stores nothing). The login goes once more to the new place; the import only on
// 307 (on 301 and 302 it may have been stored: not confirmed and not sent again, a line says so);
// the site's own 303 confirms the import, and the page behind it is fetched without the files.
// The new match and the placings are never sent again after 301 or 302. A site that stores the
// form and sends the browser on to another host (its canonical one) gets it once: the redirect
// is refused and nothing goes there, and the form is not sent again all the same. A match form or
// an import the site stored while its gateway answered 504 is not sent again either (as after a
// time-out once the form had left). The line that asks to check the site names the match, or
// the placing and its team.
enum class TFormularArt { Login, Import, Spiel, Platzierung };

struct TFormularFall {
    TFormularArt Formular;
    int Status;
    bool GespeichertVorUmleitung;
    // What the worker must end with.
    int Fehlversuche;
    bool Erfolg;
    int Gespeichert;
    // The redirect points to another site.
    bool Fremd = false;
};

void PrintTo(const TFormularFall& aFall, std::ostream* aAus)
{
    const char* formulare[] = {"Login", "Import", "Spiel", "Platzierung"};
    *aAus << formulare[static_cast<int>(aFall.Formular)] << '_' << aFall.Status << '_'
          << (aFall.GespeichertVorUmleitung ? "danach" : "vorher") << (aFall.Fremd ? "_fremd" : "");
}

class UploadFormularTest : public UploadWorkerTest, public ::testing::WithParamInterface<TFormularFall>
{
protected:
    std::atomic<int> fGespeichert{0};
    // The other site a redirect may point to.
    TStandinServer fFremd;
};

TEST_P(UploadFormularTest, ZaehltNurWennDieSeiteEsGenommenHat)
{
    const TFormularFall fall = GetParam();
    MeldeTeams();
    const QByteArray statuszeilen[] = {"301 Moved Permanently", "302 Found", "303 See Other", "307 Temporary Redirect",
                                       "504 Gateway Timeout"};
    QByteArray status;
    for (const QByteArray& zeile : statuszeilen) {
        if (zeile.startsWith(QByteArray::number(fall.Status)))
            status = zeile;
    }
    const auto seite = fSeite.Beantworter;
    const QByteArray loginSeite = fSeite.LoginSeite;
    const QByteArray liste = fSeite.MeldungsSeite();
    const QByteArray fremd = fall.Fremd ? fFremd.Adresse(QString()).toUtf8() : QByteArray();
    fSeite.Beantworter = [this, fall, seite, status, loginSeite, liste, fremd](const TStandinAnfrage& aAnfrage) {
        const bool post = aAnfrage.Methode == "POST";
        const bool formular =
            fall.Formular == TFormularArt::Login    ? post && aAnfrage.Rumpf.contains("task=user.login")
            : fall.Formular == TFormularArt::Import ? post && aAnfrage.Kopf.value("content-type").startsWith("multipart/")
            : fall.Formular == TFormularArt::Spiel  ? post && aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_spiel_save")
                                                 : post && aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_meldung_save");
        const qsizetype frage = aAnfrage.Pfad.indexOf('?');
        const QByteArray pfad = frage < 0 ? aAnfrage.Pfad : aAnfrage.Pfad.left(frage);
        if (pfad.endsWith("/neu")) {
            // The new place stores the form when it moved there; otherwise it is a page.
            if (formular && !fall.GespeichertVorUmleitung) {
                ++fGespeichert;
                return seite(aAnfrage);
            }
            TStandinAntwort antwort;
            antwort.Rumpf = fall.Formular == TFormularArt::Login ? loginSeite : liste;
            return antwort;
        }
        if (!formular)
            return seite(aAnfrage);
        TStandinAntwort antwort;
        if (fall.GespeichertVorUmleitung) {
            ++fGespeichert;
            antwort = seite(aAnfrage);
        }
        antwort.Status = status;
        antwort.Kopf = fall.Status / 100 == 3 ? "Location: " + fremd + pfad + "/neu?x=1\r\n" : QByteArray();
        antwort.Rumpf.clear();
        return antwort;
    };

    QTemporaryDir ordner;
    QString fertig = QStringLiteral("[OD] Ergebnis eintragen beendet.");
    if (fall.Formular == TFormularArt::Import) {
        PosteDisziplin(ordner);
        fertig = QStringLiteral("[OD] Upload beendet");
    } else {
        fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    }
    for (int versuch = 1; versuch <= fall.Fehlversuche; ++versuch) {
        ASSERT_TRUE(WarteBis([&] { return Fehlerzeilen() >= versuch; }, 10000))
            << versuch << '\n' << fAntworten.join(QLatin1Char('\n')).toStdString();
        // The pause of this try (well within the idle logout's ten minutes).
        fUhr += std::min(TErgebnisUpload::MaxPauseMs, TErgebnisUpload::ErstePauseMs << (versuch - 1));
    }
    if (fall.Erfolg) {
        ASSERT_TRUE(WarteAufAntwort(fertig, AntwortErfolg)) << fAntworten.join(QLatin1Char('\n')).toStdString();
    }
    // Whatever is left is not tried again.
    KeineNeueAnfrage(fSeite.Anfragen.size());
    fUhr += TErgebnisUpload::MaxPauseMs;
    KeineNeueAnfrage(fSeite.Anfragen.size());

    const std::string antworten = fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fGespeichert.load(), fall.Gespeichert) << antworten;
    EXPECT_EQ(Fehlerzeilen(), fall.Fehlversuche) << antworten;
    EXPECT_EQ(Antwort(fertig), fall.Erfolg) << antworten;
    EXPECT_EQ(Antwort(QStringLiteral(": nach %1 Versuchen aufgegeben, bitte auf der Verbandsseite prüfen").arg(TErgebnisUpload::MaxVersuche),
                      AntwortFehler),
              fall.Fehlversuche == TErgebnisUpload::MaxVersuche)
        << antworten;
    if (fall.Formular == TFormularArt::Login) {
        EXPECT_EQ(fSeite.Logins, 1);
    }
    if (fall.Formular == TFormularArt::Spiel || fall.Formular == TFormularArt::Platzierung) {
        const QString pruefen = QStringLiteral(" wird nicht erneut gesendet, bitte auf der Verbandsseite prüfen.");
        const QString zeile = fall.Formular == TFormularArt::Spiel
                                  ? QStringLiteral(" Das Ergebnis von Amateur-KO Platz 3, Spiel 6 (") + KOSpiel + QStringLiteral(")") + pruefen
                                  : QStringLiteral(" Die Platzierung 9 von ") + KOSieger + QStringLiteral(" nach Amateur-KO Platz 3, Spiel 6") + pruefen;
        EXPECT_TRUE(Antwort(zeile, AntwortFehler)) << antworten;
    }
    EXPECT_TRUE(fFremd.Anfragen.isEmpty()) << "nothing goes to another site";
}

std::string FormularName(const ::testing::TestParamInfo<TFormularFall>& aInfo)
{
    std::ostringstream name;
    PrintTo(aInfo.param, &name);
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(
    Umleitungen, UploadFormularTest,
    ::testing::Values(
        // The login moved: logged in at the new place, no refused account.
        TFormularFall{TFormularArt::Login, 301, false, 0, true, 1}, TFormularFall{TFormularArt::Login, 302, false, 0, true, 1},
        // The import moved: stored at the new place on 307; on 301 and 302 not confirmed and not
        // sent again. The site's 303 is its word that it took the files: done, and the files go
        // once, whatever the site did with them.
        TFormularFall{TFormularArt::Import, 301, false, 1, false, 0}, TFormularFall{TFormularArt::Import, 302, false, 1, false, 0},
        TFormularFall{TFormularArt::Import, 303, false, 0, true, 0}, TFormularFall{TFormularArt::Import, 307, false, 0, true, 1},
        // Stored, then redirected: never stored twice.
        TFormularFall{TFormularArt::Import, 301, true, 1, false, 1}, TFormularFall{TFormularArt::Import, 302, true, 1, false, 1},
        TFormularFall{TFormularArt::Import, 303, true, 0, true, 1},
        // The new match is not sent again; the retry enters the placings.
        TFormularFall{TFormularArt::Spiel, 301, true, 1, true, 1}, TFormularFall{TFormularArt::Spiel, 302, true, 1, true, 1},
        // Nor are the placings: stored once, a line asks to check them on the site.
        TFormularFall{TFormularArt::Platzierung, 301, true, 1, false, 1},
        TFormularFall{TFormularArt::Platzierung, 302, true, 1, false, 1},
        // Stored, then sent on to another site: refused, and never sent again.
        TFormularFall{TFormularArt::Import, 301, true, 1, false, 1, true},
        TFormularFall{TFormularArt::Import, 302, true, 1, false, 1, true},
        TFormularFall{TFormularArt::Import, 303, true, 1, false, 1, true},
        TFormularFall{TFormularArt::Spiel, 301, true, 1, true, 1, true},
        TFormularFall{TFormularArt::Spiel, 302, true, 1, true, 1, true},
        TFormularFall{TFormularArt::Spiel, 303, true, 1, true, 1, true},
        TFormularFall{TFormularArt::Platzierung, 301, true, 1, false, 1, true},
        TFormularFall{TFormularArt::Platzierung, 302, true, 1, false, 1, true},
        TFormularFall{TFormularArt::Platzierung, 303, true, 1, false, 1, true},
        // Stored while the site's gateway gave up waiting: the match goes once (the retry enters
        // the placings), the import once.
        TFormularFall{TFormularArt::Spiel, 504, true, 1, true, 1}, TFormularFall{TFormularArt::Import, 504, true, 1, false, 1}),
    FormularName);

// One result form the site refuses at every try (500, while the login and the other forms work)
// holds the items behind it at most five minutes: then they go first, a line says so, and it stays
// queued and is tried again. When the site takes it at last, it is stored once, and its placing
// does not replace the newer one that a later match of the same team has entered meanwhile.
TEST_F(UploadWorkerTest, EinScheiterndesFormularHaeltDieAnderenHoechstensFuenfMinutenAuf)
{
    MeldeTeams();
    const qint64 fuenfMinuten = 5 * 60 * 1000;
    std::map<int, int> spiele;
    int plaetze = 0;
    const auto seite = fSeite.Beantworter;
    fSeite.Beantworter = [&, seite](const TStandinAnfrage& aAnfrage) {
        const TStandinAntwort antwort = seite(aAnfrage);
        if (const int nummer = SpielformularNummer(aAnfrage); nummer >= 0)
            ++spiele[nummer];
        plaetze += aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_meldung_save") ? 1 : 0;
        return antwort;
    };
    fSeite.Ablehnungen.insert("spiel_nummer=6&", "500 Internal Server Error");
    for (const int nummer : {6, 7, 8})
        fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(nummer));
    const auto fehler6 = [&] {
        return fAntworten.filter(QStringLiteral("Upload|%1|[OD] Ergebnis eintragen fehlgeschlagen. (StatusCode 500").arg(AntwortFehler))
            .size();
    };

    // Within the five minutes the head keeps its place: its tries at 0, 5, 15, 35, 75 and 155 s.
    int versuche = 0;
    for (qint64 pause = TErgebnisUpload::ErstePauseMs;; pause *= 2) {
        ++versuche;
        ASSERT_TRUE(WarteBis([&] { return fehler6() >= versuche; }, 10000)) << fAntworten.join(QLatin1Char('\n')).toStdString();
        if (fUhr.load() + pause >= fuenfMinuten)
            break;
        fUhr += pause;
    }
    EXPECT_EQ(versuche, 6);
    KeineNeueAnfrage(fSeite.Anfragen.size());
    EXPECT_EQ(spiele[7] + spiele[8], 0);

    // Five minutes after its first failure the two behind it go, before its next try is due.
    fUhr = fuenfMinuten;
    ASSERT_TRUE(WarteBis([&] { return spiele[7] == 1 && spiele[8] == 1 && Antwort(VorrangZeile, AntwortWarnung); }, 10000))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    // It stays queued and is tried again.
    ASSERT_TRUE(WarteBis([&] { return fehler6() > versuche; }, 10000)) << fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(spiele[6], 0);

    fSeite.Ablehnungen.clear();
    fUhr += TErgebnisUpload::MaxPauseMs;
    ASSERT_TRUE(WarteBis([&] { return fAntworten.filter(QStringLiteral("[OD] Ergebnis eintragen beendet.")).size() == 3; }, 10000))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(spiele, (std::map<int, int>{{6, 1}, {7, 1}, {8, 1}}));
    EXPECT_EQ(plaetze, 2) << "the placing after match 6 is older than the one after match 8";
    EXPECT_TRUE(Antwort(QStringLiteral("[OD] Platzierung nach Amateur-KO Platz 3, Spiel 6 nicht gesendet, eine neuere ist schon eingetragen")));
}

// The hold counts from the site's first refusal of the head's own form, not from a time the site
// could not serve it: a site down for a while (503 on the form, no answer to the login page, 503
// on it) and then one 500 on the form does not send the items behind first at once; five
// minutes of refusals do. The items behind came while the site was down.
struct THaltFall {
    const char* Name;
    // The requests the site cannot serve, and how (empty: no answer).
    QByteArray Anfrage;
    QByteArray Status;
};

void PrintTo(const THaltFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class UploadHaltTest : public UploadWorkerTest, public ::testing::WithParamInterface<THaltFall>
{
};

TEST_P(UploadHaltTest, ZaehltAbDerErstenAblehnungDesEigenenFormulars)
{
    const THaltFall fall = GetParam();
    MeldeTeams();
    std::map<int, int>& spiele = ZaehleSpielformulare();
    // Six tries over 155 s fail while the site is down; the seventh, at 315 s, is refused. The
    // site is back once the sixth has failed, however many of the six reached it: a try ended by
    // its time-out may have been given up before its request left.
    const int ausfaelle = 6;
    fSeite.StoerungsStatus = fall.Status;
    fSeite.Stoerungen.insert(fall.Anfrage, std::numeric_limits<int>::max());
    fSeite.Ablehnungen.insert("spiel_nummer=6&", "500 Internal Server Error");
    if (fall.Status.isEmpty())
        fUpload.load()->SetZeitlimitMs(500);
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(6));
    for (int versuch = 1; versuch <= ausfaelle + 1; ++versuch) {
        ASSERT_TRUE(WarteBis([&] { return Fehlerzeilen() >= versuch; }, 10000)) << fAntworten.join(QLatin1Char('\n')).toStdString();
        AufWorker(fUpload.load(), [] {});
        if (versuch == 1) {
            fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(7));
            fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(8));
        }
        if (versuch == ausfaelle) {
            fSeite.Stoerungen.clear();
            fUpload.load()->SetZeitlimitMs(10000);
        }
        if (versuch <= ausfaelle)
            fUhr += TErgebnisUpload::ErstePauseMs << (versuch - 1);
    }
    const std::string antworten = fAntworten.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(fAntworten.last().contains(QLatin1String("[OD] Ergebnis eintragen fehlgeschlagen. (StatusCode 500"))) << antworten;
    const qint64 abgelehnt = fUhr.load();
    EXPECT_EQ(abgelehnt, 315000);

    // 4.9 s after the first refusal the head still holds the others.
    fUhr = abgelehnt + 4900;
    KeineNeueAnfrage(fSeite.Anfragen.size());
    EXPECT_EQ(spiele[7] + spiele[8], 0) << antworten;
    EXPECT_TRUE(fAntworten.filter(QStringLiteral("scheitert seit")).isEmpty()) << antworten;

    // Five minutes after it they go first.
    fUhr = abgelehnt + TErgebnisUpload::MaxHaltenMs;
    EXPECT_TRUE(WarteBis([&] { return spiele[7] == 1 && spiele[8] == 1 && Antwort(VorrangZeile, AntwortWarnung); }, 10000))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ausfaelle, UploadHaltTest,
                         ::testing::Values(THaltFall{"Formular503", "spiel_nummer=6&", "503 Service Unavailable"},
                                           THaltFall{"LoginOhneAntwort", "GET /index.php\n", ""},
                                           THaltFall{"Login503", "GET /index.php\n", "503 Service Unavailable"}),
                         ::testing::PrintToStringParamName());

// The site refuses the head's own form, then cannot serve anyone for ten minutes (503 to every
// request, or no site at the address at all), then refuses the form once more: the outage does not
// count towards the hold. The item behind goes first when the refusals add up to five minutes (the
// five seconds from the first refusal to the outage and the time since the second refusal), and the
// line says five minutes and names the one item behind it as one, to the director in the
// program's language and in the log in German.
struct TAblehnungAusfallFall {
    const char* Name;
    // No site answers at the address (else the site answers 503 to everything).
    bool Unerreichbar;
    TSprache Sprache;
    // How the director's line ends.
    const char* Zeile;
};

class UploadAblehnungAusfallTest : public UploadWorkerTest, public ::testing::WithParamInterface<TAblehnungAusfallFall>
{
};

TEST_P(UploadAblehnungAusfallTest, DerAusfallZaehltNichtZumHalten)
{
    const TAblehnungAusfallFall fall = GetParam();
    TLogMitschnitt log;
    fDaten->SetLanguage(static_cast<int>(fall.Sprache));
    MeldeTeams();
    std::map<int, int>& spiele = ZaehleSpielformulare();
    // A port nothing listens on.
    QString niemand;
    {
        QTcpServer frei;
        ASSERT_TRUE(frei.listen(QHostAddress::LocalHost, 0));
        niemand = QStringLiteral("127.0.0.1:%1/index.php").arg(frei.serverPort());
    }
    const auto ausfall = [&](bool aAn) {
        if (fall.Unerreichbar) {
            fDaten->SetVerbandsURL(aAn ? niemand : fSeite.Webseite());
            fBus->Post(WorkerTaskUpload, NachrichtUploadZugang, QVariant());
        } else {
            fSeite.StoerungsStatus = "503 Service Unavailable";
            fSeite.Stoerungen.clear();
            if (aAn)
                fSeite.Stoerungen.insert(" /index.php", std::numeric_limits<int>::max());
        }
        AufWorker(fUpload.load(), [] {});
    };
    fSeite.Ablehnungen.insert("spiel_nummer=6&", "500 Internal Server Error");
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(6));
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(7));
    // Refused at 0 s; the site is out from the try at 5 s to the one at 615 s; refused at 915 s.
    const qint64 versuche[] = {0, 5000, 15000, 35000, 75000, 155000, 315000, 615000, 915000};
    for (std::size_t i = 0; i < std::size(versuche); ++i) {
        fUhr = versuche[i];
        ASSERT_TRUE(WarteBis([&] { return Fehlerzeilen() >= static_cast<qsizetype>(i + 1); }, 10000))
            << fAntworten.join(QLatin1Char('\n')).toStdString();
        AufWorker(fUpload.load(), [] {});
        if (i == 0)
            ausfall(true);
        if (i == 7)
            ausfall(false);
    }
    const std::string antworten = fAntworten.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(fAntworten.last().contains(QLatin1String("[OD] Ergebnis eintragen fehlgeschlagen. (StatusCode 500"))) << antworten;
    EXPECT_EQ(fAntworten.filter(QStringLiteral("Ergebnis eintragen fehlgeschlagen. (StatusCode 500")).size(), 2) << antworten;

    // Just after the second refusal, and until the refusals make five minutes, the head holds
    // (the idle login may be dropped meanwhile).
    for (const qint64 danach : {qint64{4900}, TErgebnisUpload::MaxHaltenMs - 5000 - 100}) {
        fUhr = 915000 + danach;
        QThread::msleep(200);
        QCoreApplication::processEvents();
        EXPECT_EQ(spiele[7], 0) << danach << '\n' << fAntworten.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(log.IrgendwoEnthalten(QStringLiteral("Minuten lang abgelehnt"))) << danach;
    }
    fUhr = 915000 + TErgebnisUpload::MaxHaltenMs - 5000;
    EXPECT_TRUE(WarteBis([&] { return spiele[7] == 1 && Antwort(QString::fromUtf8(fall.Zeile), AntwortWarnung); }, 10000))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("OD: Ergebnis von Amateur-KO Platz 3, Spiel 6 wurde von der "
                                                        "Verbandsseite 5 Minuten lang abgelehnt: der Auftrag dahinter geht "
                                                        "vor, es bleibt in der Warteschlange und wird danach wieder versucht")));
}

INSTANTIATE_TEST_SUITE_P(Ausfaelle, UploadAblehnungAusfallTest,
                         ::testing::Values(TAblehnungAusfallFall{"Alles503", false, TSprache::Deutsch,
                                                                 "OD: Ergebnis von Amateur-KO Platz 3, Spiel 6 wurde von der "
                                                                 "Verbandsseite 5 Minuten lang abgelehnt: der Auftrag dahinter "
                                                                 "geht vor, es bleibt in der Warteschlange und wird danach "
                                                                 "wieder versucht"},
                                           TAblehnungAusfallFall{"UnerreichbarFranzoesisch", true, TSprache::Franzoesisch,
                                                                 ", match 6 a été refusé par le site de la fédération "
                                                                 "pendant 5 minutes\u00a0: l'envoi suivant passe avant ; il reste "
                                                                 "dans la file d'attente et sera réessayé ensuite"}),
                         [](const auto& aFall) { return std::string(aFall.param.Name); });

// The site's gateway cannot reach it (502), gives up waiting for it (504), or the site asks to
// come back later (408, 429), for every result form over fifteen minutes, while the login and
// the pages work: that is an outage, not a refusal of the head's form. The two items behind it
// wait for as long as it lasts, none reaches the site before the head, and no line says that
// the head was refused; once the site is back all three are stored once, in their order.
struct TGatewayFall {
    const char* Name;
    QByteArray Status;
};

void PrintTo(const TGatewayFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class UploadGatewayAusfallTest : public UploadWorkerTest, public ::testing::WithParamInterface<TGatewayFall>
{
};

TEST_P(UploadGatewayAusfallTest, IstKeineAblehnungUndHaeltDieAnderenBisZumEnde)
{
    const TGatewayFall fall = GetParam();
    TLogMitschnitt log;
    MeldeTeams();
    int plaetze = 0;
    const auto seite = fSeite.Beantworter;
    fSeite.Beantworter = [&, seite](const TStandinAnfrage& aAnfrage) {
        plaetze += aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_meldung_save") ? 1 : 0;
        return seite(aAnfrage);
    };
    fSeite.StoerungsStatus = fall.Status;
    fSeite.Stoerungen.insert("task=admin_turnierdisziplin_spiel_save", std::numeric_limits<int>::max());
    fSeite.Stoerungen.insert("task=admin_turnierdisziplin_meldung_save", std::numeric_limits<int>::max());
    for (const int nummer : {6, 7, 8})
        fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(nummer));
    // The match numbers of the result forms that reached the site, in order.
    const auto spielformulare = [this] {
        std::vector<int> nummern;
        for (const TStandinAnfrage& anfrage : fSeite.Anfragen) {
            if (const int nummer = SpielformularNummer(anfrage); nummer >= 0)
                nummern.push_back(nummer);
        }
        return nummern;
    };

    // The head's tries at 0, 5, 15, 35, 75, 155, 315, 615 and 915 s all meet the outage (a 504
    // after the match form left may have stored it: the later tries send only its placings).
    const int ausfaelle = 9;
    for (int versuch = 1; versuch <= ausfaelle; ++versuch) {
        ASSERT_TRUE(WarteBis([&] { return Fehlerzeilen() >= versuch; }, 10000)) << fAntworten.join(QLatin1Char('\n')).toStdString();
        AufWorker(fUpload.load(), [] {});
        if (versuch < ausfaelle)
            fUhr += std::min(TErgebnisUpload::MaxPauseMs, TErgebnisUpload::ErstePauseMs << (versuch - 1));
    }
    EXPECT_EQ(fUhr.load(), 915000);
    std::string antworten = fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Fehlerzeilen(), ausfaelle) << antworten;
    const std::vector<int> imAusfall = spielformulare();
    EXPECT_EQ(std::count(imAusfall.begin(), imAusfall.end(), 6), fall.Status.startsWith("504") ? 1 : ausfaelle) << antworten;
    EXPECT_EQ(imAusfall.size(), static_cast<std::size_t>(std::count(imAusfall.begin(), imAusfall.end(), 6)))
        << "an item behind the head reached the site during the outage\n"
        << antworten;
    EXPECT_TRUE(fAntworten.filter(QStringLiteral("Minuten lang abgelehnt")).isEmpty()) << antworten;
    EXPECT_FALSE(log.IrgendwoEnthalten(QStringLiteral("Minuten lang abgelehnt")));

    // The site is back: at the head's next try all three go, in their order, each once.
    fSeite.Stoerungen.clear();
    fUhr += TErgebnisUpload::MaxPauseMs;
    ASSERT_TRUE(WarteBis([&] { return fAntworten.filter(QStringLiteral("[OD] Ergebnis eintragen beendet.")).size() == 3; }, 10000))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    antworten = fAntworten.join(QLatin1Char('\n')).toStdString();
    const std::vector<int> alle = spielformulare();
    EXPECT_TRUE(std::is_sorted(alle.begin(), alle.end())) << antworten;
    EXPECT_EQ(std::count(alle.begin(), alle.end(), 7), 1) << antworten;
    EXPECT_EQ(std::count(alle.begin(), alle.end(), 8), 1) << antworten;
    EXPECT_EQ(plaetze, 3) << antworten;
    EXPECT_TRUE(fAntworten.filter(QStringLiteral("eine neuere ist schon eingetragen")).isEmpty()) << antworten;
}

INSTANTIATE_TEST_SUITE_P(Ausfaelle, UploadGatewayAusfallTest,
                         ::testing::Values(TGatewayFall{"Status502", "502 Bad Gateway"},
                                           TGatewayFall{"Status504", "504 Gateway Timeout"},
                                           TGatewayFall{"Status408", "408 Request Timeout"},
                                           TGatewayFall{"Status429", "429 Too Many Requests"}),
                         [](const auto& aFall) { return std::string(aFall.param.Name); });

// The program ends while a form waits for the site's answer: the request is given up, which is
// neither the site's fault nor the upload's, so its line is information; what did not reach the
// site is still named as an error.
TEST_F(UploadWorkerTest, AnfrageBeimEndeAbgebrochenIstKeinFehler)
{
    TLogMitschnitt log;
    MeldeTeams();
    fSeite.StoerungsStatus.clear();
    fSeite.Stoerungen.insert("task=admin_turnierdisziplin_spiel_save", 1);
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    ASSERT_TRUE(WarteBis([&] { return !Posts("task=admin_turnierdisziplin_spiel_save").isEmpty(); }, 10000));
    ASSERT_TRUE(fBus->Stoppe(QString(WorkerTaskUpload), TDaten::WorkerStoppWartezeitMs));
    EXPECT_EQ(log.Anzahl(NXLL_ERROR, QStringLiteral("[OD] Ergebnis eintragen")), 0);
    EXPECT_TRUE(log.Enthaelt(NXLL_INFO, QStringLiteral("beim Ende des Uploads abgebrochen")));
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("[OD] Ergebnis von Amateur-KO Platz 3, Spiel 6: beim Ende des "
                                                         "Uploads nicht auf der Verbandsseite")));
}

// A knock-out match is named by its round as its match panel names it ("1/8", "Finale", "Platz 3",
// a double knock-out's winners' and losers' rounds), in the language asked for, with its bracket as
// the plan's tab names it where the discipline has more than one; a match without its bracket by its
// round counted from one.
TEST(UploadRunde, WieSpielPanelUndKOPlan)
{
    const auto text = [](const char* aKontext, const char* aID, TSprache aSprache) {
        return TTextKatalog::Text(QString::fromLatin1(aKontext), QString::fromLatin1(aID), aSprache);
    };
    TDisziplin zweiEbenen;
    TDisziplin eineEbene;
    TDisziplin doppel;
    const auto bracket = [](TDisziplin& aDisziplin, int aID, std::unique_ptr<TKORunde> aRunde, int aRunden) {
        aRunde->SetRunden(aRunden);
        aDisziplin.SetKORunde(aID, std::move(aRunde));
    };
    bracket(zweiEbenen, TKORunde::Profi, std::make_unique<TSingleKO>(0, TKORunde::Profi), 4);
    bracket(zweiEbenen, TKORunde::Amateur, std::make_unique<TSingleKO>(0, TKORunde::Amateur), 3);
    bracket(eineEbene, TKORunde::Profi, std::make_unique<TSingleKO>(0, TKORunde::Profi), 3);
    auto doppelKO = std::make_unique<TDoubleKO>(0, TKORunde::Profi);
    doppelKO->SetNrErsteRunde(2);
    bracket(doppel, TKORunde::Profi, std::move(doppelKO), 6);
    const QString profiEn = text("FrmDisziplin", "TabSheetProfiKO", TSprache::Englisch);
    const QString profiFr = text("FrmDisziplin", "TabSheetProfiKO", TSprache::Franzoesisch);
    struct TFall {
        const TDisziplin* Disziplin;
        int KORundenID;
        int Rundennummer;
        bool Finale;
        TSprache Sprache;
        QString Name;
    };
    const TFall faelle[] = {
        {&zweiEbenen, TKORunde::Profi, 0, false, TSprache::Deutsch, QStringLiteral("Profi-KO 1/8")},
        {&zweiEbenen, TKORunde::Profi, 3, true, TSprache::Englisch, profiEn + QStringLiteral(" Final")},
        {&zweiEbenen, TKORunde::Profi, 3, false, TSprache::Franzoesisch,
         profiFr + QLatin1Char(' ') + text("DataModuleTranslation", "IDS_23", TSprache::Franzoesisch)},
        {&zweiEbenen, TKORunde::Amateur, 1, false, TSprache::Deutsch, QStringLiteral("Amateur-KO 1/2")},
        {&eineEbene, TKORunde::Profi, 0, false, TSprache::Deutsch, QStringLiteral("1/4")},
        {&eineEbene, TKORunde::Profi, 0, false, TSprache::Englisch, QStringLiteral("1/4")},
        {&eineEbene, TKORunde::Profi, 2, true, TSprache::Franzoesisch, QStringLiteral("Finale")},
        {&doppel, TKORunde::Profi, 0, false, TSprache::Deutsch, QStringLiteral("LBR 3")},
        {&doppel, TKORunde::Profi, 3, false, TSprache::Englisch, QStringLiteral("WBR 5")},
        {&doppel, TKORunde::Profi, 5, true, TSprache::Deutsch, QStringLiteral("Finale")},
        {&eineEbene, -1, 2, false, TSprache::Deutsch, QStringLiteral("Runde 3")},
        {&eineEbene, -1, 2, false, TSprache::Englisch, QStringLiteral("round 3")},
    };
    for (const TFall& fall : faelle) {
        TSpiel spiel;
        spiel.SetKORundenID(fall.KORundenID);
        spiel.SetRundennummer(fall.Rundennummer);
        spiel.SetFinale(fall.Finale);
        EXPECT_EQ(UploadRundenName(LiesUploadRunde(UploadWert(spiel, fall.Disziplin)), fall.Sprache), fall.Name)
            << fall.Name.toStdString();
    }
}

// The site confirms the import with its 303 and then fails to show the page behind it: the upload
// is done all the same (the files are never sent twice), and the registration ids are read when
// a result needs them.
TEST_F(UploadWorkerTest, ImportNachDer303DerSeiteOhneSeiteDahinterIstErledigt)
{
    MeldeTeams();
    const auto seite = fSeite.Beantworter;
    fSeite.Beantworter = [seite](const TStandinAnfrage& aAnfrage) {
        TStandinAntwort antwort = seite(aAnfrage);
        if (aAnfrage.Methode == "POST" && aAnfrage.Kopf.value("content-type").startsWith("multipart/")) {
            antwort.Status = "303 See Other";
            antwort.Kopf += "Location: /index.php/termine?task=admin_turnierdisziplin_meldungen_spiele&nach=import\r\n";
            antwort.Rumpf.clear();
        }
        return antwort;
    };
    fSeite.Ablehnungen.insert("&nach=import", "500 Internal Server Error");
    QTemporaryDir ordner;
    PosteDisziplin(ordner);
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Upload beendet"), AntwortErfolg))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    fUhr += TErgebnisUpload::MaxPauseMs;
    KeineNeueAnfrage(fSeite.Anfragen.size());
    const auto importe = std::count_if(fSeite.Anfragen.cbegin(), fSeite.Anfragen.cend(), [](const TStandinAnfrage& a) {
        return a.Kopf.value("content-type").startsWith("multipart/");
    });
    EXPECT_EQ(importe, 1);
    EXPECT_EQ(fSeite.Anfragen.last().Methode + ' ' + fSeite.Anfragen.last().Pfad,
              "GET /index.php/termine?task=admin_turnierdisziplin_meldungen_spiele&nach=import");
    EXPECT_TRUE(fAntworten.filter(QStringLiteral("Upload|%1|").arg(AntwortFehler)).isEmpty())
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(fDisziplin->TeamIDsGeladen());

    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel());
    ASSERT_TRUE(WarteAufAntwort(QStringLiteral("[OD] Ergebnis eintragen beendet."), AntwortErfolg))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Antwort(QStringLiteral("[OD] TeamIDs Offenes Doppel gelesen")));
}

// Items still queued when the worker ends are named in the log, each on a line of its own, so
// that they can be sent by hand later; a match whose result went in waits for its placings. The
// knock-out numbers its matches anew in each round: the first match of round 1 and that of round
// 2 are told apart by their round, in the lines and in what the worker publishes.
TEST_F(UploadWorkerTest, WartendeAuftraegeStehenBeimEndeImLog)
{
    TLogMitschnitt log;
    MeldeTeams();
    fSeite.Ablehnungen.insert("task=admin_turnierdisziplin_meldung_save", "500 Internal Server Error");
    QTemporaryDir ordner;
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(0, 1));
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, Spiel(0, 2));
    PosteDisziplin(ordner);
    ASSERT_TRUE(WarteBis([&] { return !fAntworten.filter(QStringLiteral("[OD] Platzierung eintragen fehlgeschlagen.")).isEmpty(); },
                         10000))
        << fAntworten.join(QLatin1Char('\n')).toStdString();
    std::vector<TUploadWartend> wartend;
    AufWorker(fUpload.load(), [&] { wartend = fUpload.load()->Wartend(); });
    ASSERT_EQ(wartend.size(), 3u);
    EXPECT_EQ(std::make_pair(UploadRundenName(wartend[0].Runde, TSprache::Deutsch), wartend[0].Spielnummer),
              std::make_pair(QStringLiteral("Amateur-KO 1/4"), 0));
    const QString amateurEn =
        TTextKatalog::Text(QStringLiteral("FrmDisziplin"), QStringLiteral("TabSheetAmateurKO"), TSprache::Englisch);
    EXPECT_EQ(std::make_pair(UploadRundenName(wartend[1].Runde, TSprache::Englisch), wartend[1].Spielnummer),
              std::make_pair(amateurEn + QStringLiteral(" 1/2"), 0));

    ASSERT_TRUE(fBus->Stoppe(QString(WorkerTaskUpload), TDaten::WorkerStoppWartezeitMs));
    const QString ende = QStringLiteral(": beim Ende des Uploads nicht auf der Verbandsseite, bitte später mit \"Ergebnisse "
                                        "hochladen\" der Disziplin senden");
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("[OD] Platzierung nach Amateur-KO 1/4, Spiel 0") + ende));
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("[OD] Ergebnis von Amateur-KO 1/2, Spiel 0") + ende));
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("[OD] Upload Offenes Doppel") + ende));
    EXPECT_EQ(log.Anzahl(NXLL_ERROR, ende), 3);
}

} // namespace
