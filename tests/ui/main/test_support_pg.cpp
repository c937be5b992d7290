// The live-ticker reset from the main window's menu against the test server: a tournament
// without database id is created first, every object follows with the new id in the order that
// lets later objects name earlier ones, the pane shows a line per object, and the second click
// closes. Then the windows that wait on the central database (pre-registration sync, connection
// test, new player, player import, register synchronisation) against a host gone silent: none
// of them holds the window's event loop.

#include "pghauptfenstertest.h"
#include "voranmeldungsweg.h"

#include <functional>
#include <map>
#include <set>
#include <tuple>

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QJsonDocument>
#include <QTimer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include "db/tpostgresqldatenbank.h"
#include "engines/tdisziplin.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "db/treinitialisierung.h"
#include "db/tdatenbankauftrag.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tdatenbankaktion.h"
#include "model/xmlfunktionen.h"
#include "support/bildschirmfoto.h"
#include "support/fadenuhr.h"
#include "support/pgstandin.h"
#include "support/pgtestserver.h"
#include "support/recordingports.h"
#include "ui/dialogs/tlivetickerzuruecksetzendlg.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui/main/tformladenprogrammstart.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/registration/tspielerimportdlg.h"
#include "ui/registration/tteamsdlg.h"
#include "ui/registration/tvoranmeldungsabgleichlauf.h"
#include "ui_tlivetickerzuruecksetzendlg.h"
#include "ui_tspielerimportdlg.h"
#include "ui_tturnierwiederherstellendlg.h"

using namespace hauptfenstertest;

namespace {

class SupportPg : public PgHauptfensterTest
{
protected:
    void SetUp() override
    {
        PgHauptfensterTest::SetUp();
        if (HasFatalFailure())
            return;
        QSqlQuery marke(QSqlDatabase::database(fPruefName));
        ASSERT_TRUE(marke.exec(QStringLiteral("SELECT coalesce(max(nr), 0) FROM aufrufprotokoll")) && marke.next());
        fMarke = marke.value(0).toLongLong();
    }

    // The functions called for the tournament since the test began, in order.
    std::vector<QString> Aufrufe(qint64 aTurnierID, const QString& aName)
    {
        std::vector<QString> aufrufe;
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        query.prepare(QStringLiteral("SELECT funktion FROM aufrufprotokoll WHERE nr > :m AND "
                                     "(argumente->>'_turnierid' = :t OR argumente->>'turniername' = :n) ORDER BY nr"));
        query.bindValue(QStringLiteral(":m"), fMarke);
        query.bindValue(QStringLiteral(":t"), QString::number(aTurnierID));
        query.bindValue(QStringLiteral(":n"), aName);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        while (query.next())
            aufrufe.push_back(query.value(0).toString());
        return aufrufe;
    }

    // The arguments of the tournament's calls of aFunktion since the test began, in order.
    std::vector<QJsonObject> Argumente(const QString& aFunktion, qint64 aTurnierID)
    {
        std::vector<QJsonObject> argumente;
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        query.prepare(QStringLiteral("SELECT argumente::text FROM aufrufprotokoll WHERE nr > :m AND funktion = :f AND "
                                     "argumente->>'_turnierid' = :t ORDER BY nr"));
        query.bindValue(QStringLiteral(":m"), fMarke);
        query.bindValue(QStringLiteral(":f"), aFunktion);
        query.bindValue(QStringLiteral(":t"), QString::number(aTurnierID));
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        while (query.next())
            argumente.push_back(QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object());
        return argumente;
    }

    // A tournament the central database has never seen: a common doubles preliminary (its teams
    // belong to other disciplines) and an open doubles that has not started, one table.
    static QString NeuesTurnier()
    {
        auto turnier = std::make_unique<TTurnier>();
        const QString name = QStringLiteral("Reset ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        turnier->SetName(name);
        turnier->SetOrt(QStringLiteral("Ort"));
        turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
        turnier->SetID(-1);
        for (const int slot : {0, 11}) {
            auto disziplin = std::make_unique<TDisziplin>();
            disziplin->SetID(slot);
            disziplin->SetBezeichnung(slot == 0 ? QStringLiteral("OD") : QStringLiteral("GD"));
            disziplin->SetTurnierID(-1);
            disziplin->AddTeam(std::make_unique<TTeam>(100 + slot, slot));
            turnier->SetDisziplin(slot, std::move(disziplin));
        }
        Daten()->SetTurnier(std::move(turnier));
        Daten()->AddTisch(std::make_unique<TTisch>(1, 1));
        return name;
    }

    // A stand-in in front of the test server that goes silent on request, written into the
    // settings as the central database. The database bounds are short once it is silent, so that
    // every wait for it ends soon; while it passes to the server they stay the run's, since the
    // server shares a busy machine and a connect or statement of it may take seconds there.
    struct TStummerHost {
        explicit TStummerHost(SupportPg& aTest) : Host(aTest.fServer.Host, aTest.fServer.Port)
        {
            aTest.SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), Host.Port(), aTest.fServer.Datenbank,
                                       aTest.fServer.Benutzer, aTest.fServer.Passwort);
        }
        ~TStummerHost() { PgTestFristen(); }
        TStummerHost(const TStummerHost&) = delete;
        TStummerHost& operator=(const TStummerHost&) = delete;

        void Verstummen()
        {
            TSQLDatenbankModul::SetzeFristen(400, 1500, 2);
            Host.Verstummen();
        }

        PgVerstummenderStandin Host;
    };

    // Starts the window with its start screen, runs aImStartbildschirm there (which chooses in
    // its menu) and then quits; the dialogs that choice shows go to aAnzeige instead of running
    // modally.
    void StarteMitStartbildschirm(std::function<void(TTurnierstartDlg&)> aImStartbildschirm,
                                  std::function<void(QDialog&)> aAnzeige)
    {
        const auto anzeige = [aImStartbildschirm = std::move(aImStartbildschirm),
                              aAnzeige = std::move(aAnzeige)](QDialog& aDialog) {
            if (auto* startbildschirm = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
                aImStartbildschirm(*startbildschirm);
                startbildschirm->reject();
            } else {
                aAnzeige(aDialog);
            }
        };
        TFormTurnier::TOptionen optionen;
        optionen.Startbildschirm = true;
        optionen.NachDatenhub = [this, anzeige](TDaten&) { fFenster->SetStartablaufAnzeige({anzeige, {}, {}}); };
        Starte(std::move(optionen));
    }
    // The start screen's choice aMenuItem after the host, which answered at the program's
    // start, has gone silent.
    static std::function<void(TTurnierstartDlg&)> NachDemVerstummen(TStummerHost& aHost, const char* aMenuItem)
    {
        return [&aHost, aMenuItem](TTurnierstartDlg& aStartbildschirm) {
            ASSERT_NE(GDatenbank(), nullptr);
            ASSERT_FALSE(GDatenbank()->GetDBError());
            aHost.Verstummen();
            aStartbildschirm.MenuItem(aMenuItem)->trigger();
        };
    }

    qint64 fMarke = 0;
};

// Records the longest pause of the window's event loop while it lives.
class EreignisschleifenWaechter
{
public:
    EreignisschleifenWaechter()
    {
        FUhr.Starte();
        FTakt.setInterval(10);
        QObject::connect(&FTakt, &QTimer::timeout, [this] { FUhr.Takt(); });
        FTakt.start();
    }
    // The longest pause of the window's thread, without the time it stood ready to run while
    // other processes had the cores.
    [[nodiscard]] qint64 LaengstePause() const { return FUhr.Groesste().EigeneMs(); }

private:
    QTimer FTakt;
    TLueckenUhr FUhr;
};

TEST_F(SupportPg, LivetickerNeuInitialisierenAusDemMenue)
{
    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_TRUE(Daten()->MultiuserServer());

    const QString name = NeuesTurnier();
    TTeam* team = Daten()->Turnier()->Disziplin(0)->Teams().front();
    // A client's result that waits in the event queue when the run starts: it must reach the
    // tournament before or after the run's snapshot, never halfway through it.
    QTimer::singleShot(0, [team] {
        Daten()->Turnier()->SetGestartet(true);
        team->SetBezahlt(true);
    });

    QStringList zeilen;
    int schliessen = -1;
    fenster.SetLivetickerZuruecksetzenOeffnen([&](TLivetickerZuruecksetzenDlg& aDlg) {
        aDlg.show();
        QPushButton* knopf = aDlg.ui->BtnReinitLiveticker;
        QTest::mouseClick(knopf, Qt::LeftButton);
        // The run goes on the database worker's thread; the window waits for its end.
        EXPECT_TRUE(QTest::qWaitFor([&] { return aDlg.Gelaufen(); }, 20000));
        zeilen = aDlg.ui->RichEditZuruecksetzen->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(knopf->text(), QStringLiteral("Schließen"));
        QTest::mouseClick(knopf, Qt::LeftButton);
        schliessen = aDlg.result();
    });
    fenster.MenuItemReinitLiveticker()->trigger();

    const qint64 id = Daten()->Turnier()->ID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(schliessen, QDialog::Accepted);
    // Not started: no placings or standings; the common preliminary sends no team.
    const std::vector<QString> soll = {QStringLiteral("add_turnier"),          QStringLiteral("turnier_neu_initialisieren"),
                                       QStringLiteral("reinit_add_disziplin"), QStringLiteral("reinit_add_team"),
                                       QStringLiteral("reinit_add_disziplin"), QStringLiteral("reinit_add_tisch")};
    EXPECT_EQ(Aufrufe(id, name), soll);
    // One line per tournament, discipline and team (tables go to the log only), the new ids
    // written back.
    ASSERT_EQ(zeilen.size(), 4) << zeilen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zeilen[0], QStringLiteral("Liveticker für Turnier mit ID %1 neu initialisiert").arg(id));
    EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral("Team neu initialisiert mit ID ")));
    EXPECT_GT(Daten()->Turnier()->Disziplin(0)->DBID(), 0);
    EXPECT_GT(Daten()->TischListe().front()->GetDBID(), 0);
    // The header and the team went as they were at the click; the result came after.
    const auto kopf = Argumente(QStringLiteral("turnier_neu_initialisieren"), id);
    const auto teams = Argumente(QStringLiteral("reinit_add_team"), id);
    ASSERT_EQ(kopf.size(), 1u);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(kopf[0].value(QStringLiteral("_gestartet")).toBool(), teams[0].value(QStringLiteral("_bezahlt")).toBool());
    EXPECT_TRUE(Daten()->Turnier()->Gestartet());
    EXPECT_TRUE(team->Bezahlt());
}

// A database host that goes silent on the open connection never freezes the window: the reset
// runs on the worker, whose statement ends at the client's bound and whose later steps are
// refused at once; the window's own calls refuse at once too (the breaker is open). The event
// loop never pauses more than 250 ms.
TEST_F(SupportPg, StummeDatenbankFriertDenNeuaufbauNichtEin)
{
    TStummerHost stummerHost(*this);
    TStummerHost& host = stummerHost;
    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_FALSE(GDatenbank()->GetDBError());
    NeuesTurnier();
    host.Verstummen();

    QStringList zeilen;
    qint64 laengste = -1;
    fenster.SetLivetickerZuruecksetzenOeffnen([&](TLivetickerZuruecksetzenDlg& aDlg) {
        aDlg.show();
        // The first paint is done before the watch begins.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&aDlg));
        QCoreApplication::processEvents();
        EreignisschleifenWaechter waechter;
        QTest::mouseClick(aDlg.ui->BtnReinitLiveticker, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return aDlg.Gelaufen(); }, 15000));
        // The window's own look-up against the silent host: refused at once after the worker's
        // statement found the host gone.
        const TFadenUhr uhr;
        EXPECT_EQ(GDatenbank()->GetSpielerByID(4711), nullptr);
        EXPECT_LT(uhr.elapsed(), 100);
        QTest::qWait(50);
        laengste = waechter.LaengstePause();
        zeilen = aDlg.ui->RichEditZuruecksetzen->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    });
    fenster.MenuItemReinitLiveticker()->trigger();
    EXPECT_GE(laengste, 0);
    EXPECT_LT(laengste, 250);
    // The worker's first wait ran into its bound; the rest was refused, and the pane says so.
    EXPECT_TRUE(GDatenbank()->Unterbrochen());
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_EQ(zeilen.front(), QStringLiteral("Das Turnier konnte nicht in der Datenbank angelegt werden"));
    EXPECT_EQ(zeilen.back(), TReInitialisierung::AbbruchText) << zeilen.join(QLatin1Char('\n')).toStdString();
}

// A pre-registration row of tournament aTurnierID as another program writes it; its row id (-1
// when the insert failed).
qint64 Voranmeldungszeile(const QString& aPruefName, qint64 aTurnierID, int aTeamID, int aSlot, qint64 aSpieler1,
                          qint64 aSpieler2)
{
    QSqlQuery query(QSqlDatabase::database(aPruefName));
    query.prepare(QStringLiteral("INSERT INTO teams (turnierid, teamid, disziplinid, spieler1_id, spieler2_id, "
                                 "vorangemeldet) VALUES (:t, :id, :d, :s1, :s2, true) RETURNING id"));
    query.bindValue(QStringLiteral(":t"), aTurnierID);
    query.bindValue(QStringLiteral(":id"), aTeamID);
    query.bindValue(QStringLiteral(":d"), aSlot);
    query.bindValue(QStringLiteral(":s1"), aSpieler1);
    query.bindValue(QStringLiteral(":s2"), aSpieler2);
    const bool eingefuegt = query.exec() && query.next();
    EXPECT_TRUE(eingefuegt) << query.lastError().text().toStdString();
    return eingefuegt ? query.value(0).toLongLong() : -1;
}

// A tournament the central database knows, with one discipline and no local team; the central
// database holds one pre-registration for it. Returns the tournament's database id.
qint64 TurnierMitVoranmeldung(const QString& aPruefName)
{
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(QStringLiteral("Voranmeldung ") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    turnier->SetOrt(QStringLiteral("Ort"));
    turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    turnier->SetID(-1);
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(0);
    disziplin->SetBezeichnung(QStringLiteral("OD"));
    turnier->SetDisziplin(0, std::move(disziplin));
    TTurnier* live = turnier.get();
    Daten()->SetTurnier(std::move(turnier));
    TDatenbankAktion anlegen(live, AKTION_TURNIER_ERSTELLEN, 1);
    EXPECT_TRUE(GDatenbank()->FuehreAktionAus(anlegen).Erfolgreich());
    const qint64 id = anlegen.TurnierID();
    live->SetID(id);
    Voranmeldungszeile(aPruefName, id, 9001, 0, -1, -1);
    return id;
}

// "Onlineliste abgleichen" in the registration dialog: the central database is asked on a
// thread of its own. Against a live host the pre-registration joins its discipline and the
// dialog says so; against a host gone silent the window keeps serving its events (no pause of
// its own work over 250 ms), shows that it waits, and the failure arrives. In the main window a
// dialog closed before the answer leaves it to the main window, which tells it; in the
// pre-registration mode, reached from the start screen through "Voranmeldungen bearbeiten",
// "Speichern" waits for the failure, which the dialog names, and the chain's file keeps the
// team the live sync brought.
class SupportPgWege : public SupportPg, public ::testing::WithParamInterface<bool>
{
protected:
    // One sync in aDlg as the director starts it (menu bar clicks in the pre-registration mode);
    // with aWarten the run waits for its end.
    struct TLauf {
        qint64 Laengste = -1;
        bool Wartend = false;
        QString TitelWartend;
    };
    static TLauf Abgleichen(TTeamsDlg& aDlg, bool aKlicken, bool aWarten)
    {
        TLauf lauf;
        QAction* abgleich = aDlg.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"));
        EreignisschleifenWaechter waechter;
        if (aKlicken)
            voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        else
            abgleich->trigger();
        const auto* hinweis = aDlg.findChild<QLabel*>(QStringLiteral("LblWarten"));
        lauf.Wartend = aDlg.OnlineAbgleichLaeuft() && !abgleich->isEnabled() && hinweis && hinweis->isVisible()
                       && hinweis->text() == QStringLiteral("Online-Voranmeldungen werden abgeglichen …");
        lauf.TitelWartend = aDlg.windowTitle();
        if (aWarten) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 10000));
        }
        lauf.Laengste = waechter.LaengstePause();
        return lauf;
    }
};

TEST_P(SupportPgWege, VoranmeldungsabgleichHaeltDasFensterNichtAn)
{
    const bool voranmeldung = GetParam();
    TStummerHost stummerHost(*this);
    TStummerHost& host = stummerHost;
    const auto lebendigPruefen = [](const TLauf& aLauf, const std::vector<QString>& aMeldungen, const TDisziplin& aOd) {
        EXPECT_TRUE(aLauf.Wartend);
        EXPECT_TRUE(aLauf.TitelWartend.endsWith(QStringLiteral("Online-Voranmeldungen werden abgeglichen …")))
            << aLauf.TitelWartend.toStdString();
        ASSERT_EQ(aMeldungen.size(), 1u);
        EXPECT_EQ(aMeldungen[0],
                  QStringLiteral("Online-Voranmeldungen abgeglichen: 0 Teams online angemeldet, 1 Voranmeldung übernommen."));
        ASSERT_EQ(aOd.Teams().size(), 1u);
        // The row's team id is free in the tournament: the team keeps it, so that its later actions
        // find the row, and the counter stands above it.
        EXPECT_EQ(aOd.Teams().front()->TeamID(), 9001);
        EXPECT_LT(aOd.Teams().front()->TeamID(), IDCounter_Teams().load());
        EXPECT_TRUE(aOd.Teams().front()->Vorangemeldet());
    };
    const auto stummPruefen = [](const TLauf& aLauf, const std::vector<QString>& aMeldungen, const TDisziplin& aOd) {
        EXPECT_TRUE(aLauf.Wartend);
        EXPECT_GE(aLauf.Laengste, 0);
        EXPECT_LT(aLauf.Laengste, 250);
        ASSERT_EQ(aMeldungen.size(), 1u);
        EXPECT_TRUE(aMeldungen[0].startsWith(QStringLiteral("Die Online-Voranmeldungen konnten nicht abgeglichen werden: ")))
            << aMeldungen[0].toStdString();
        EXPECT_EQ(aOd.Teams().size(), 1u);
        EXPECT_TRUE(GDatenbank()->Unterbrochen());
    };

    if (voranmeldung) {
        voranmeldungsweg::TVoranmeldungsweg weg;
        weg.VorDerWahl = [&] {
            ASSERT_NE(GDatenbank(), nullptr);
            ASSERT_FALSE(GDatenbank()->GetDBError());
            TurnierMitVoranmeldung(fPruefName);
            weg.Datei = voranmeldungsweg::AlsVoranmeldungSpeichern();
        };
        // The dialog's messages since the last look.
        qsizetype gesehen = 0;
        const auto neueMeldungen = [&] {
            std::vector<QString> neu(weg.Dialogmeldungen.begin() + gesehen, weg.Dialogmeldungen.end());
            gesehen = weg.Dialogmeldungen.size();
            return neu;
        };
        bool offenBeimWarten = false;
        QString wartezeile;
        weg.ImDialog = [&](TTeamsDlg& aDlg) {
            const TDisziplin& od = *Daten()->Turnier()->Disziplin(0);
            const TLauf lebendig = Abgleichen(aDlg, true, true);
            lebendigPruefen(lebendig, neueMeldungen(), od);

            host.Verstummen();
            const TLauf stumm = Abgleichen(aDlg, true, true);
            stummPruefen(stumm, neueMeldungen(), od);

            // "Speichern" while the silent host holds the next sync: the dialog waits for its
            // failure, names it and closes.
            const TLauf geschlossen = Abgleichen(aDlg, true, false);
            EXPECT_TRUE(geschlossen.Wartend);
            QTest::mouseClick(aDlg.Oberflaeche().BtnWeiter, Qt::LeftButton);
            offenBeimWarten = aDlg.isVisible() && aDlg.OnlineAbgleichLaeuft();
            if (const auto* zeile = aDlg.findChild<QLabel*>(QStringLiteral("LblWarten")); zeile && zeile->isVisible())
                wartezeile = zeile->text();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 20000));
        };
        voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);

        EXPECT_EQ(weg.Ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Anmeldung"),
                                           QStringLiteral("Start")}));
        EXPECT_TRUE(offenBeimWarten);
        EXPECT_TRUE(wartezeile.contains(QStringLiteral("Online-Voranmeldungen werden abgeglichen …"))) << wartezeile.toStdString();
        const auto geschlossen = neueMeldungen();
        ASSERT_EQ(geschlossen.size(), 1u);
        EXPECT_TRUE(geschlossen[0].startsWith(QStringLiteral("Die Online-Voranmeldungen konnten nicht abgeglichen werden: ")))
            << geschlossen[0].toStdString();
        ASSERT_FALSE(weg.Meldungen.isEmpty());
        EXPECT_TRUE(weg.Meldungen[0].startsWith(QStringLiteral("Voranmeldungen wurden in der Datei"))) << weg.Meldungen[0].toStdString();
        const auto gespeichert = voranmeldungsweg::LiesVoranmeldung(weg.Datei);
        ASSERT_NE(gespeichert, nullptr);
        ASSERT_EQ(gespeichert->Disziplin(0)->Teams().size(), 1u);
        EXPECT_EQ(gespeichert->Disziplin(0)->Teams().front()->TeamID(), 9001);
        EXPECT_TRUE(gespeichert->Disziplin(0)->Teams().front()->Vorangemeldet());
        return;
    }

    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_FALSE(GDatenbank()->GetDBError());
    TurnierMitVoranmeldung(fPruefName);
    TDisziplin* od = Daten()->Turnier()->Disziplin(0);

    // Runs the sync once in the registration dialog opened from the main window.
    const auto abgleichen = [&](bool aSchliessenVorDerAntwort, std::vector<QString>& aMeldungen) {
        TLauf lauf;
        QTimer::singleShot(0, &fenster, [&] {
            TTeamsDlg* dlg = fenster.TeamsDlg();
            ASSERT_NE(dlg, nullptr);
            dlg->SetRueckfrage([](const QString&) { return true; });
            dlg->SetMeldung([&](const QString& aText) { aMeldungen.push_back(aText); });
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
            QCoreApplication::processEvents();
            lauf = Abgleichen(*dlg, false, !aSchliessenVorDerAntwort);
            Bildschirmfoto(*dlg, QStringLiteral("anmeldung_onlineabgleich_wartet.png"));
            dlg->reject();
        });
        Kind<QAction>("MenuItemAnmeldungen")->trigger();
        return lauf;
    };

    // The host answers: the pre-registration is taken over.
    std::vector<QString> meldungen;
    lebendigPruefen(abgleichen(false, meldungen), meldungen, *od);

    // The host goes silent: the window never waits, the failure arrives.
    host.Verstummen();
    meldungen.clear();
    stummPruefen(abgleichen(false, meldungen), meldungen, *od);

    // Closed before the answer: the answer reaches the main window, which tells it.
    TNotizRueckfrage hinweise;
    Daten()->SetRueckfrage(&hinweise);
    meldungen.clear();
    const TLauf geschlossen = abgleichen(true, meldungen);
    EXPECT_TRUE(geschlossen.Wartend);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fenster.AnmeldungAnbindung().Abgleich->Laeuft(); }, 20000));
    EXPECT_TRUE(meldungen.empty());
    ASSERT_EQ(hinweise.Texte.size(), 1);
    EXPECT_TRUE(hinweise.Texte[0].startsWith(QStringLiteral("Die Online-Voranmeldungen konnten nicht abgeglichen werden: ")))
        << hinweise.Texte[0].toStdString();
    EXPECT_EQ(od->Teams().size(), 1u);
    Daten()->SetRueckfrage(nullptr);
}

// The central database's pre-registrations carry the team id some other program gave them: one
// names the id of a local team, two have none (0). "Onlineliste abgleichen" takes each in under
// a new id of the tournament, moves its central row to that id (the database finds a team's row
// by slot and id), and the file holds every team with its players through a save and a load:
// in the main window the tournament file; in the pre-registration mode, reached from the start
// screen through "Voranmeldungen bearbeiten", the pre-registration file the chain saves.
TEST_P(SupportPgWege, VoranmeldungenMitBelegtenTeamIDsKommenNachDemLadenAlleWieder)
{
    const bool voranmeldung = GetParam();
    qint64 turnierID = -1;
    std::map<QString, qint64> zeilen;
    const auto aufbauen = [&] {
        ASSERT_NE(GDatenbank(), nullptr);
        ASSERT_FALSE(GDatenbank()->GetDBError());
        turnierID = TurnierMitVoranmeldung(fPruefName);
        TDisziplin* od = Daten()->Turnier()->Disziplin(0);
        const auto spieler = [](qint64 aID, const QString& aVorname) {
            return ZentralerSpieler(aID, aVorname);
        };
        TSpieler* alex = spieler(7710001, QStringLiteral("Alex"));
        TSpieler* bea = spieler(7710002, QStringLiteral("Bea"));
        for (const auto& [id, name] : std::vector<std::pair<qint64, QString>>{
                 {7710003, QStringLiteral("Cem")}, {7710004, QStringLiteral("Dora")}, {7710005, QStringLiteral("Emil")},
                 {7710006, QStringLiteral("Finn")}, {7710007, QStringLiteral("Gus")}})
            spieler(id, name);
        TTeam* lokal = od->AddTeam(std::make_unique<TTeam>(-1, 0));
        lokal->SetSpieler1(alex);
        lokal->SetSpieler2(bea);
        alex->AddTeam(lokal, od, false);
        bea->AddTeam(lokal, od, false);

        // Rows: one under the local team's id, two without an id.
        for (const auto& [teamid, s1, s2, paar] : std::vector<std::tuple<int, qint64, qint64, QString>>{
                 {lokal->TeamID(), 7710003, 7710002, QStringLiteral("Cem / Bea")},
                 {0, 7710004, 7710005, QStringLiteral("Dora / Emil")},
                 {0, 7710006, 7710007, QStringLiteral("Finn / Gus")}}) {
            zeilen[paar] = Voranmeldungszeile(fPruefName, turnierID, teamid, 0, s1, s2);
            ASSERT_NE(zeilen[paar], -1);
        }
    };

    // Each team by its players' first names ("-" for none), with its id and central row.
    const auto paar = [](const TTeam& aTeam) {
        const auto name = [](const TSpieler* aSpieler) { return aSpieler ? aSpieler->Vorname() : QStringLiteral("-"); };
        return name(aTeam.Spieler1()) + QStringLiteral(" / ") + name(aTeam.Spieler2());
    };
    const auto teams = [&](const TTurnier& aTurnier) {
        std::multimap<QString, std::pair<int, qint64>> ergebnis;
        for (const TTeam* team : aTurnier.Disziplin(0)->Teams())
            ergebnis.emplace(paar(*team), std::make_pair(team->TeamID(), team->DBID()));
        return ergebnis;
    };
    const auto pruefe = [&](const char* aWann, const TTurnier& aTurnier, bool aMitZeilen) {
        const auto jetzt = teams(aTurnier);
        QStringList paare;
        std::set<int> ids;
        for (const auto& [name, id] : jetzt) {
            paare << name;
            EXPECT_TRUE(ids.insert(id.first).second) << aWann << ": TeamID " << id.first << " doppelt";
            EXPECT_LT(id.first, IDCounter_Teams().load()) << aWann;
        }
        paare.sort();
        EXPECT_EQ(paare.join(QStringLiteral(", ")).toStdString(), "- / -, Alex / Bea, Cem / Bea, Dora / Emil, Finn / Gus")
            << aWann;
        // Each pre-registration's central row is the one under its slot and new id, with its
        // players, and the row the database first gave is gone (the file does not keep the
        // row's id).
        for (const auto& [name, zeile] : zeilen) {
            if (!aMitZeilen)
                break;
            const auto it = jetzt.find(name);
            ASSERT_NE(it, jetzt.end()) << aWann << ": " << name.toStdString();
            QSqlQuery query(QSqlDatabase::database(fPruefName));
            query.prepare(QStringLiteral("SELECT id, (SELECT count(*) FROM teams WHERE id = :alt) FROM teams "
                                         "WHERE turnierid = :t AND disziplinid = 0 AND teamid = :id"));
            query.bindValue(QStringLiteral(":alt"), zeile);
            query.bindValue(QStringLiteral(":t"), turnierID);
            query.bindValue(QStringLiteral(":id"), it->second.first);
            ASSERT_TRUE(query.exec() && query.next()) << aWann << ": " << name.toStdString();
            EXPECT_EQ(it->second.second, query.value(0).toLongLong()) << aWann << ": " << name.toStdString();
            EXPECT_EQ(query.value(1).toInt(), 0) << aWann << ": " << name.toStdString();
            EXPECT_FALSE(query.next()) << aWann << ": " << name.toStdString();
        }
    };

    std::vector<QString> meldungen;
    if (voranmeldung) {
        voranmeldungsweg::TVoranmeldungsweg weg;
        weg.VorDerWahl = [&] {
            aufbauen();
            weg.Datei = voranmeldungsweg::AlsVoranmeldungSpeichern();
        };
        weg.ImDialog = [&](TTeamsDlg& aDlg) {
            voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 10000));
            pruefe("abgeglichen", *Daten()->Turnier(), true);
        };
        voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);
        meldungen.assign(weg.Dialogmeldungen.begin(), weg.Dialogmeldungen.end());
        const auto gespeichert = voranmeldungsweg::LiesVoranmeldung(weg.Datei);
        ASSERT_NE(gespeichert, nullptr);
        pruefe("gespeichert", *gespeichert, false);
    } else {
        TFormTurnier& fenster = Starte();
        aufbauen();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(ImAnmeldedialog(fenster, meldungen, [](TTeamsDlg& aDlg) {
            aDlg.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"))->trigger();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 10000));
        }));
        pruefe("abgeglichen", *Daten()->Turnier(), true);

        const QString datei = Pfad(QStringLiteral("backup/voranmeldung_doppelt.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(datei).absolutePath()));
        ASSERT_TRUE(Daten()->SaveAsXML(datei));
        const auto geladen = Daten()->LadeTurnierdateiAusDatei(datei);
        ASSERT_TRUE(geladen) << geladen.error().toStdString();
        pruefe("geladen", *Daten()->Turnier(), false);
        // Every player is entered with the team that names it.
        for (const TTeam* team : Daten()->Turnier()->Disziplin(0)->Teams()) {
            for (const TSpieler* s : {team->Spieler1(), team->Spieler2()}) {
                if (s && s != Daten()->BekannterSpieler(7710002)) {
                    EXPECT_EQ(s->GetTeam(0, false), team) << s->Vorname().toStdString();
                }
            }
        }
    }
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0],
              QStringLiteral("Online-Voranmeldungen abgeglichen: 1 Team online angemeldet, 4 Voranmeldungen übernommen."));
}

INSTANTIATE_TEST_SUITE_P(Wege, SupportPgWege, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& aInfo) {
    return std::string(aInfo.param ? "Voranmeldung" : "Hauptfenster");
});

// ---- Central rows after the pre-registration sync -------------------------------------------

// What a pre-registration row's team id collides with.
enum class TZeilenID {
    LokalesTeam, // the id of the first local team (another pair)
    Doppelt,     // the id of the other row of the case (same discipline)
    AndereDisziplin, // the id of the other row of the case, in the doubles' women discipline
    NaechsteID,  // the id the counter hands out next
    Null,        // no id
    Frei,        // an id no team has
    GleicheSpieler, // another id, with the players of the second local team
};

struct TAbgleichFall {
    const char* Name;
    std::vector<TZeilenID> Zeilen;
};

void PrintTo(const TAbgleichFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class SupportPgAbgleich : public SupportPg, public ::testing::WithParamInterface<TAbgleichFall>
{
protected:
    // A team as the central database and the files must both hold it: slot, id, players.
    using TTeamZeile = std::tuple<int, int, qint64, qint64>;

    static qint64 SpielerID(const TSpieler* aSpieler) { return aSpieler ? aSpieler->ID() : -1; }

    // The tournament's own teams (a common preliminary lists others, there is none here).
    static std::multiset<TTeamZeile> LokaleTeams(const TTurnier& aTurnier)
    {
        std::multiset<TTeamZeile> teams;
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
            if (const TDisziplin* disziplin = aTurnier.Disziplin(slot))
                for (const TTeam* team : disziplin->Teams())
                    teams.insert({slot, team->TeamID(), SpielerID(team->Spieler1()), SpielerID(team->Spieler2())});
        return teams;
    }

    // Every central row of the tournament; aBezahlt counts those marked paid.
    std::multiset<TTeamZeile> ZentraleZeilen(qint64 aTurnierID, int* aBezahlt = nullptr)
    {
        std::multiset<TTeamZeile> zeilen;
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        query.prepare(QStringLiteral("SELECT disziplinid, teamid, spieler1_id, spieler2_id, bezahlt FROM teams "
                                     "WHERE turnierid = :t"));
        query.bindValue(QStringLiteral(":t"), aTurnierID);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        if (aBezahlt)
            *aBezahlt = 0;
        while (query.next()) {
            zeilen.insert({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toLongLong(),
                           query.value(3).toLongLong()});
            if (aBezahlt && query.value(4).toBool())
                ++*aBezahlt;
        }
        return zeilen;
    }

    static std::string Text(const std::multiset<TTeamZeile>& aTeams)
    {
        std::string text;
        for (const auto& [slot, id, s1, s2] : aTeams)
            text += "(" + std::to_string(slot) + "," + std::to_string(id) + ": " + std::to_string(s1) + "/"
                    + std::to_string(s2) + ") ";
        return text;
    }
};

// "Onlineliste abgleichen" with rows whose team ids collide with a local team, with each other,
// with the counter's next id, or are 0: afterwards every team of the tournament has exactly one
// central row under its slot and id with its players, and no other row is left; each team's
// update reaches its own row, a removal takes only its team's, a team registered later takes
// no row's id. Both files bring the teams back under the ids the rows carry.
TEST_P(SupportPgAbgleich, JedesTeamHatGenauSeineZentraleZeile)
{
    const TAbgleichFall& fall = GetParam();
    Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    const qint64 turnierID = TurnierMitVoranmeldung(fPruefName);
    TTurnier* turnier = Daten()->Turnier();
    auto dd = std::make_unique<TDisziplin>();
    dd->SetID(4);
    dd->SetBezeichnung(QStringLiteral("DD"));
    turnier->SetDisziplin(4, std::move(dd));
    TDisziplin* od = turnier->Disziplin(0);

    std::vector<TSpieler*> spieler;
    for (int i = 0; i < 10; ++i) {
        spieler.push_back(ZentralerSpieler(7720001 + i, QStringLiteral("V%1").arg(i)));
    }
    std::vector<std::unique_ptr<TTeam>> entfernt;
    const auto lokalesTeam = [&](TDisziplin* aDisziplin, TSpieler* a1, TSpieler* a2) {
        TTeam* team = aDisziplin->AddTeam(std::make_unique<TTeam>(-1, aDisziplin->ID()));
        team->SetSpieler1(a1);
        team->SetSpieler2(a2);
        a1->AddTeam(team, aDisziplin, false);
        a2->AddTeam(team, aDisziplin, false);
        // Registered centrally as the worker does it.
        TDatenbankAktion anmelden(team, AKTION_TEAM_ANMELDEN);
        const TAktionsErgebnis ergebnis = GDatenbank()->FuehreAktionAus(anmelden);
        EXPECT_TRUE(ergebnis.Erfolgreich());
        team->SetDBID(anmelden.Int_Param()[0]);
        return team;
    };
    TTeam* erstes = lokalesTeam(od, spieler[0], spieler[1]);
    lokalesTeam(od, spieler[2], spieler[3]);

    // The rows of the case, each a pair of its own (or the second local team's).
    const int naechste = IDCounter_Teams().load();
    int paar = 4;
    for (const TZeilenID art : fall.Zeilen) {
        int slot = 0;
        int teamid = 0;
        qint64 s1 = spieler[static_cast<std::size_t>(paar)]->ID();
        qint64 s2 = spieler[static_cast<std::size_t>(paar + 1)]->ID();
        switch (art) {
        case TZeilenID::LokalesTeam: teamid = erstes->TeamID(); break;
        case TZeilenID::Doppelt: teamid = 50; break;
        case TZeilenID::AndereDisziplin: teamid = 50; slot = paar == 4 ? 0 : 4; break;
        case TZeilenID::NaechsteID: teamid = naechste; break;
        case TZeilenID::Null: teamid = 0; break;
        case TZeilenID::Frei: teamid = 60 + paar; break;
        case TZeilenID::GleicheSpieler:
            teamid = 70;
            s1 = spieler[2]->ID();
            s2 = spieler[3]->ID();
            break;
        }
        if (art != TZeilenID::GleicheSpieler)
            paar += 2;
        ASSERT_NE(Voranmeldungszeile(fPruefName, turnierID, teamid, slot, s1, s2), -1);
    }

    // "Onlineliste abgleichen" as the program runs it: the main window's sync, to its end. The
    // tournament lives in its file, which the sync writes before rows whose data the teams take
    // go.
    {
        const QString turnierdatei = Pfad(QStringLiteral("backup/abgleich_lauf.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(turnierdatei).absolutePath()));
        Daten()->SetXMLDatei(turnierdatei);
        TVoranmeldungsabgleichLauf* lauf = fFenster->AnmeldungAnbindung().Abgleich;
        ASSERT_NE(lauf, nullptr);
        TNotizRueckfrage hinweise;
        Daten()->SetRueckfrage(&hinweise);
        ASSERT_TRUE(lauf->Starte(*turnier).isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !lauf->Laeuft(); }, 60000));
        Daten()->SetRueckfrage(nullptr);
        ASSERT_EQ(hinweise.Texte.size(), 1);
        EXPECT_TRUE(hinweise.Texte[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
            << hinweise.Texte[0].toStdString();
    }
    // The fixture's row without players joins as a team as well.
    const std::size_t anzahl = 2 + fall.Zeilen.size() + 1
                               - static_cast<std::size_t>(std::count(fall.Zeilen.begin(), fall.Zeilen.end(),
                                                                     TZeilenID::GleicheSpieler));
    ASSERT_EQ(LokaleTeams(*turnier).size(), anzahl);
    EXPECT_EQ(Text(ZentraleZeilen(turnierID)), Text(LokaleTeams(*turnier))) << "after the sync";
    std::set<std::pair<int, int>> schluessel;
    for (const auto& [slot, id, s1, s2] : LokaleTeams(*turnier)) {
        EXPECT_TRUE(schluessel.insert({slot, id}).second) << "team " << id << " twice in slot " << slot;
        EXPECT_GT(id, 0);
        EXPECT_LT(id, IDCounter_Teams().load());
    }

    // Every team marked paid: each update lands in its own row.
    std::vector<TTeam*> alle;
    for (const int slot : {0, 4})
        for (TTeam* team : turnier->Disziplin(slot)->Teams())
            alle.push_back(team);
    for (TTeam* team : alle) {
        team->SetBezahlt(true);
        TDatenbankAktion aktualisieren(team, AKTION_TEAM_AKTUALISIEREN);
        EXPECT_TRUE(GDatenbank()->FuehreAktionAus(aktualisieren).Erfolgreich()) << "team " << team->TeamID();
    }
    int bezahlt = 0;
    EXPECT_EQ(Text(ZentraleZeilen(turnierID, &bezahlt)), Text(LokaleTeams(*turnier))) << "after the updates";
    EXPECT_EQ(bezahlt, static_cast<int>(anzahl));

    // The last team taken over leaves; a new local team comes.
    TTeam* geht = alle.back();
    TDatenbankAktion entfernen(geht, AKTION_TEAM_ENTFERNEN);
    EXPECT_TRUE(GDatenbank()->FuehreAktionAus(entfernen).Erfolgreich());
    for (TSpieler* s : {geht->Spieler1(), geht->Spieler2()})
        if (s)
            (void)s->RemoveTeam(geht->DisziplinID(), geht);
    entfernt.push_back(turnier->Disziplin(geht->DisziplinID())->TakeTeam(geht));
    TTeam* neu = od->AddTeam(std::make_unique<TTeam>(-1, 0));
    neu->SetSpieler1(spieler[8]);
    neu->SetSpieler2(spieler[9]);
    spieler[8]->AddTeam(neu, od, false);
    spieler[9]->AddTeam(neu, od, false);
    TDatenbankAktion anmelden(neu, AKTION_TEAM_ANMELDEN);
    EXPECT_TRUE(GDatenbank()->FuehreAktionAus(anmelden).Erfolgreich());
    EXPECT_EQ(Text(ZentraleZeilen(turnierID, &bezahlt)), Text(LokaleTeams(*turnier))) << "after removal and registration";
    EXPECT_EQ(bezahlt, static_cast<int>(anzahl) - 1);
    const std::multiset<TTeamZeile> soll = LokaleTeams(*turnier);

    // Both files bring every team back under the id its row carries.
    ASSERT_TRUE(Daten()->SaveVoranmeldungAsXML());
    QFile voranmeldung(Daten()->XMLDatei());
    ASSERT_TRUE(voranmeldung.open(QIODevice::ReadOnly));
    pugi::xml_document dokument;
    const auto wurzel = LeseXMLWurzel(dokument, voranmeldung.readAll());
    ASSERT_TRUE(wurzel) << wurzel.error().toStdString();
    TTurnier gelesen;
    const auto voranmeldungGelesen = SetVoranmeldungenFromXML(*wurzel, gelesen, true);
    ASSERT_TRUE(voranmeldungGelesen && *voranmeldungGelesen);
    EXPECT_EQ(Text(LokaleTeams(gelesen)), Text(soll)) << "pre-registration file";

    const QString datei = Pfad(QStringLiteral("backup/abgleich.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(datei).absolutePath()));
    ASSERT_TRUE(Daten()->SaveAsXML(datei));
    const auto geladen = Daten()->LadeTurnierdateiAusDatei(datei);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_EQ(Text(LokaleTeams(*Daten()->Turnier())), Text(soll)) << "tournament file";
    // After the load a further update still finds its row.
    TTeam* spaeter = Daten()->Turnier()->Disziplin(0)->Teams().back();
    spaeter->SetBezahlt(false);
    TDatenbankAktion aktualisieren(spaeter, AKTION_TEAM_AKTUALISIEREN);
    EXPECT_TRUE(GDatenbank()->FuehreAktionAus(aktualisieren).Erfolgreich());
    EXPECT_EQ(Text(ZentraleZeilen(turnierID)), Text(soll));
}

INSTANTIATE_TEST_SUITE_P(
    Kollisionen, SupportPgAbgleich,
    ::testing::Values(TAbgleichFall{"LokalesTeam", {TZeilenID::LokalesTeam, TZeilenID::Frei}},
                      TAbgleichFall{"AndereZeile", {TZeilenID::Doppelt, TZeilenID::Doppelt}},
                      TAbgleichFall{"AndereDisziplin", {TZeilenID::AndereDisziplin, TZeilenID::AndereDisziplin}},
                      TAbgleichFall{"NaechsteID", {TZeilenID::NaechsteID}},
                      TAbgleichFall{"Null", {TZeilenID::Null, TZeilenID::Null}},
                      TAbgleichFall{"Keine", {TZeilenID::Frei, TZeilenID::Frei}},
                      TAbgleichFall{"GleicheSpielerAndereID", {TZeilenID::GleicheSpieler, TZeilenID::Frei}}),
    [](const ::testing::TestParamInfo<TAbgleichFall>& aInfo) { return std::string(aInfo.param.Name); });

// The connection test ("Liveticker" while the database server counted as unreachable) against a
// host that has gone silent on the open connection: the start-up window keeps serving its
// events while the central database is asked on a thread of its own, and says why it failed.
TEST_F(SupportPg, VerbindungstestHaeltDasFensterNichtAn)
{
    TStummerHost stummerHost(*this);
    TStummerHost& host = stummerHost;
    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_FALSE(GDatenbank()->GetDBError());
    NeuesTurnier();
    Daten()->SetDBServerOnline(false);
    host.Verstummen();

    QString memo;
    qint64 laengste = -1;
    bool fertig = false;
    std::unique_ptr<EreignisschleifenWaechter> waechter;
    QTimer suche;
    suche.setInterval(5);
    QObject::connect(&suche, &QTimer::timeout, &fenster, [&] {
        auto* start = qobject_cast<TFormLadenProgrammstart*>(QApplication::activeModalWidget());
        if (!start || waechter)
            return;
        waechter = std::make_unique<EreignisschleifenWaechter>();
        QObject::connect(start, &QDialog::finished, &fenster, [&, start] {
            memo = start->MemoText();
            fertig = start->ArbeitFertig();
            laengste = waechter->LaengstePause();
        });
    });
    suche.start();
    Kind<QAction>("MenuItemLiveticker")->trigger();
    suche.stop();
    ASSERT_NE(waechter, nullptr) << "the start-up window was shown";
    EXPECT_TRUE(fertig);
    EXPECT_GE(laengste, 0);
    EXPECT_LT(laengste, 250);
    EXPECT_TRUE(memo.contains(QStringLiteral("Quib-Datenbank:     ") + TPostgreSQLDatenbank::VerweigerungText))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("WARNUNG"))) << memo.toStdString();
    EXPECT_TRUE(GDatenbank()->Unterbrochen());
}

// Watches the start-up window of a case from the moment it shows: the longest pause of the
// event loop until it closes, its memo, whether its work was done, and the status lines it
// showed while it waited.
struct TStartfensterBeobachtung {
    explicit TStartfensterBeobachtung(QObject* aKontext)
    {
        FSuche.setInterval(5);
        QObject::connect(&FSuche, &QTimer::timeout, aKontext, [this, aKontext] {
            auto* start = qobject_cast<TFormLadenProgrammstart*>(QApplication::activeModalWidget());
            if (!start)
                return;
            if (auto* status = start->findChild<QLabel*>(QStringLiteral("LblStatus")); status && !status->text().isEmpty())
                Status.insert(status->text());
            if (FWaechter)
                return;
            FWaechter = std::make_unique<EreignisschleifenWaechter>();
            QObject::connect(start, &QDialog::finished, aKontext, [this, start] {
                Memo = start->MemoText();
                Fertig = start->ArbeitFertig();
                Laengste = FWaechter->LaengstePause();
                FSuche.stop();
            });
        });
        FSuche.start();
    }
    [[nodiscard]] bool Gesehen() const { return FWaechter != nullptr; }

    QString Memo;
    bool Fertig = false;
    qint64 Laengste = -1;
    QSet<QString> Status;

private:
    QTimer FSuche;
    std::unique_ptr<EreignisschleifenWaechter> FWaechter;
};

// The program start against a central database host that accepts the connection and then
// says nothing: the start-up window connects on a thread of its own, keeps serving its events
// (no pause over 250 ms), says that it waits and what happened, and still loads the player
// lists from the local register before it closes.
TEST_F(SupportPg, ProgrammstartMitStummerDatenbankHaeltDasFensterNichtAn)
{
    TStummerHost stummerHost(*this);
    stummerHost.Verstummen();
    NeuesRegister({QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid) "
                                  "VALUES (4242, 'Lokal', 'Lena', '07-100', 'N', 4242)")});

    QObject kontext;
    TStartfensterBeobachtung beobachtung(&kontext);
    Starte();
    ASSERT_TRUE(beobachtung.Gesehen()) << "the start-up window was shown";
    EXPECT_TRUE(beobachtung.Fertig);
    EXPECT_GE(beobachtung.Laengste, 0);
    EXPECT_LT(beobachtung.Laengste, 250);
    EXPECT_TRUE(beobachtung.Status.contains(QStringLiteral("Verbindung zur Quib-Datenbank wird hergestellt ...")))
        << QStringList(beobachtung.Status.values()).join(QLatin1Char('|')).toStdString();
    const QString& memo = beobachtung.Memo;
    EXPECT_TRUE(memo.contains(QStringLiteral("\nQuib-Datenbank:     ok ("))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nVerbindung mit Quib-Datenbank konnte nicht hergestellt werden.\n")))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nDatenbankunterstützung deaktiviert.\n"))) << memo.toStdString();
    EXPECT_FALSE(memo.contains(QStringLiteral("Lokale SpielerDB-Datum")));
    // The steps after the database still came, in their order.
    const QStringList zeilen = memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_TRUE(zeilen.back().startsWith(QStringLiteral("Lokale SpielerDB-Version:"))) << memo.toStdString();
    EXPECT_NE(Daten()->BekannterSpieler(4242), nullptr) << "the player lists were loaded";
    EXPECT_FALSE(Daten()->DatenbankAktiv());
}

// A tournament the central database knows, saved where the program keeps it, with one table
// the central database has a row for and aAnzahl singles players whom the central database
// knows ("Zentral", nation "AUT") and the dictionaries do not (the file names them "Datei").
struct TZentralesTurnier {
    std::vector<qint64> SpielerIDs;
    qint64 TischDBID = -1;
    // The tournament file and the tournament's folder beside it.
    QString Datei;
    QString Ordner;
};
TZentralesTurnier LegeZentralesTurnierAn(const QString& aPruefName, int aAnzahl)
{
    TZentralesTurnier ergebnis;
    TDaten* daten = Daten();
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(QStringLiteral("Datei ") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    turnier->SetOrt(QStringLiteral("Ort"));
    turnier->SetTurnierstart(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    turnier->SetID(-1);
    auto oe = std::make_unique<TDisziplin>();
    oe->SetID(1);
    oe->SetBezeichnung(QStringLiteral("OE"));
    oe->SetEinzel(true);
    oe->SetMaxTeilnehmer(-1);
    TDisziplin* disziplin = oe.get();
    TTurnier* live = turnier.get();
    live->SetDisziplin(1, std::move(oe));
    daten->SetTurnier(std::move(turnier));
    TDatenbankAktion anlegen(live, AKTION_TURNIER_ERSTELLEN, 1);
    EXPECT_TRUE(GDatenbank()->FuehreAktionAus(anlegen).Erfolgreich());
    live->SetID(anlegen.TurnierID());

    QSqlQuery query(QSqlDatabase::database(aPruefName));
    query.prepare(QStringLiteral("INSERT INTO tische (turnierid, tischid, tischnummer) VALUES (:t, 1, 1) RETURNING id"));
    query.bindValue(QStringLiteral(":t"), live->ID());
    EXPECT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
    ergebnis.TischDBID = query.value(0).toLongLong();

    // Ids of their own for every run against the shared server.
    const qint64 basis = 1500000000 + qint64(QRandomGenerator::global()->bounded(5000000)) * 100;
    std::vector<std::unique_ptr<TSpieler>> spieler;
    for (int i = 0; i < aAnzahl; ++i) {
        const qint64 id = basis + i;
        query.prepare(QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, nationalitaet_kurz) "
                                     "VALUES (:id, 'Zentral', :v, :n, 'AUT')"));
        query.bindValue(QStringLiteral(":id"), id);
        query.bindValue(QStringLiteral(":v"), QStringLiteral("Z%1").arg(i));
        query.bindValue(QStringLiteral(":n"), QStringLiteral("ZN-%1").arg(id));
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        auto neu = std::make_unique<TSpieler>();
        neu->SetID(id);
        neu->SetNachname(QStringLiteral("Datei"));
        neu->SetVorname(QStringLiteral("D%1").arg(i));
        neu->SetSpielernummer(QStringLiteral("DN-%1").arg(id));
        TTeam* team = disziplin->AddTeam(std::make_unique<TTeam>(i + 1, 1));
        team->SetEinzel(true);
        team->SetSpieler1(neu.get());
        neu->AddTeam(team, disziplin, false);
        live->AddTeilnehmer(neu->Spielernummer(), neu.get());
        ergebnis.SpielerIDs.push_back(id);
        spieler.push_back(std::move(neu));
    }
    live->ErstelleDateiname();
    live->SetBackupVerz();
    daten->AddTisch(std::make_unique<TTisch>(1, 1));
    ergebnis.Datei = daten->BackupVerz() + live->Dateiname() + QStringLiteral(".xml");
    ergebnis.Ordner = live->BackupVerz();
    EXPECT_TRUE(daten->SaveAsXML(ergebnis.Datei));
    daten->SetTurnier(nullptr);
    daten->ClearTische();
    return ergebnis;
}

// A tournament file is loaded from the main window ("Turnier wiederherstellen", first page)
// with players the dictionaries do not know and a table the central database has a row for.
// A live host: the players and the table's row arrive after the load, on the objects the load
// made. A host gone silent on the open connection: the window keeps serving its events (no
// pause over 250 ms), the file's data stay, and the look-ups end at the client's bound.
TEST_F(SupportPg, TurnierdateiLadenWartetNichtAufDieDatenbank)
{
    TStummerHost stummerHost(*this);
    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_TRUE(Daten()->DatenbankAktiv());

    // Loads the file from the restore window and hands the loaded state to aPruefen while the
    // window is open; the longest pause of the event loop from the click on.
    const auto laden = [&](const std::function<void()>& aPruefen) {
        qint64 laengste = -1;
        fenster.SetWiederherstellenOeffnen([&](TTurnierWiederherstellenDlg& aDlg) {
            aDlg.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&aDlg));
            QCoreApplication::processEvents();
            EreignisschleifenWaechter waechter;
            QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
            EXPECT_NE(Daten()->Turnier(), nullptr);
            EXPECT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 15000));
            QTest::qWait(50);
            laengste = waechter.LaengstePause();
            aPruefen();
            QTest::mouseClick(aDlg.ui->BtnAbbrechen, Qt::LeftButton);
        });
        (void)fenster.LaufendesTurnierLaden();
        return laengste;
    };

    // The host answers.
    const TZentralesTurnier lebendig = LegeZentralesTurnierAn(fPruefName, 3);
    laden([&] {
        ASSERT_EQ(Daten()->TischListe().size(), 1u);
        EXPECT_EQ(Daten()->TischListe().front()->GetDBID(), lebendig.TischDBID);
        const TTurnier* turnier = Daten()->Turnier();
        ASSERT_NE(turnier, nullptr);
        const TTeam* team = turnier->Disziplin(1)->Teams().front();
        EXPECT_EQ(team->Spieler1(), Daten()->BekannterSpieler(lebendig.SpielerIDs[0]));
        EXPECT_TRUE(turnier->HatTeilnehmernummer(QStringLiteral("ZN-%1").arg(lebendig.SpielerIDs[0])));
    });
    for (const qint64 id : lebendig.SpielerIDs) {
        const TSpieler* spieler = Daten()->BekannterSpieler(id);
        ASSERT_NE(spieler, nullptr);
        EXPECT_EQ(spieler->Nachname(), QStringLiteral("Zentral"));
        EXPECT_EQ(spieler->NationKurz(), QStringLiteral("AUT"));
        EXPECT_EQ(spieler->Spielernummer(), QStringLiteral("ZN-%1").arg(id));
        EXPECT_EQ(Daten()->GetSpielerBySpielerNr(QStringLiteral("ZN-%1").arg(id)), spieler);
        const std::unique_ptr<TSpieler> lokal = Daten()->LiesLokalenSpieler(id);
        ASSERT_NE(lokal, nullptr);
        EXPECT_EQ(lokal->Nachname(), QStringLiteral("Zentral"));
        EXPECT_FALSE(lokal->Temporaer());
    }

    // The host goes silent: many unknown players, and the window never waits.
    ASSERT_TRUE(QFile::remove(lebendig.Datei));
    ASSERT_TRUE(QDir(lebendig.Ordner).removeRecursively());
    const TZentralesTurnier stumm = LegeZentralesTurnierAn(fPruefName, 12);
    stummerHost.Verstummen();
    const qint64 laengste = laden([&] {
        ASSERT_EQ(Daten()->TischListe().size(), 1u);
        EXPECT_NE(Daten()->TischListe().front()->GetDBID(), stumm.TischDBID);
    });
    EXPECT_GE(laengste, 0);
    EXPECT_LT(laengste, 250);
    for (const qint64 id : stumm.SpielerIDs) {
        const TSpieler* spieler = Daten()->BekannterSpieler(id);
        ASSERT_NE(spieler, nullptr);
        EXPECT_EQ(spieler->Nachname(), QStringLiteral("Datei"));
        EXPECT_EQ(spieler->Spielernummer(), QStringLiteral("DN-%1").arg(id));
    }
    EXPECT_TRUE(GDatenbank()->Unterbrochen());
}

// "Neuer Spieler" in the registration dialog opened from the main window: the central database
// creates the player on a thread of its own. Against a live host the player joins with his
// central id and the list shows him; a second click while it waits creates nobody; a dialog
// closed before the answer still leaves the player in the hub with his central id. Against a
// host gone silent the window keeps serving its events (no pause over 250 ms), shows that it
// waits, says that the player is only local, and keeps him as a temporary local player.
TEST_F(SupportPg, NeuerSpielerHaeltDasFensterNichtAn)
{
    TStummerHost stummerHost(*this);
    TStummerHost& host = stummerHost;
    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_FALSE(GDatenbank()->GetDBError());
    ASSERT_TRUE(Daten()->DBServerOnline());
    NeuesTurnier();
    const QString kennung = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);

    struct TLauf {
        std::vector<QString> Meldungen;
        qint64 Laengste = -1;
        bool Wartend = false;
        QString TitelWartend;
        QString TitelDanach;
        QString SucheName;
        int Editoren = 0;
    };
    // Creates one player named aNachname in the registration dialog, clicking "Neuer Spieler"
    // twice; aSchliessen closes the dialog before the answer can arrive.
    const auto anlegen = [&](const QString& aNachname, bool aSchliessen) {
        TLauf lauf;
        QTimer::singleShot(0, &fenster, [&] {
            TTeamsDlg* dlg = fenster.TeamsDlg();
            ASSERT_NE(dlg, nullptr);
            dlg->SetMeldung([&](const QString& aText) { lauf.Meldungen.push_back(aText); });
            dlg->SetSpielerEditor([&](TSpieler&) {
                ++lauf.Editoren;
                return true;
            });
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
            QCoreApplication::processEvents();
            const QString titel = dlg->windowTitle();
            auto* neu = dlg->findChild<QPushButton*>(QStringLiteral("BtnNeu"));
            dlg->findChild<QLineEdit*>(QStringLiteral("EdtSuchenName"))->setText(aNachname);
            dlg->findChild<QLineEdit*>(QStringLiteral("EdtSuchenVorname"))->setText(QStringLiteral("Nova"));
            EreignisschleifenWaechter waechter;
            QTest::mouseClick(neu, Qt::LeftButton);
            const auto* hinweis = dlg->findChild<QLabel*>(QStringLiteral("LblWarten"));
            lauf.Wartend = dlg->NeuerSpielerLaeuft() && !neu->isEnabled() && hinweis && hinweis->isVisible()
                           && hinweis->text() == QStringLiteral("Neuer Spieler wird in der Quib-Datenbank angelegt …");
            lauf.TitelWartend = dlg->windowTitle();
            Bildschirmfoto(*dlg, QStringLiteral("anmeldung_neuer_spieler_wartet.png"));
            QTest::mouseClick(neu, Qt::LeftButton);
            if (aSchliessen) {
                dlg->reject();
                return;
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->NeuerSpielerLaeuft(); }, 10000));
            lauf.Laengste = waechter.LaengstePause();
            lauf.TitelDanach = dlg->windowTitle();
            EXPECT_EQ(lauf.TitelDanach, titel);
            EXPECT_TRUE(neu->isEnabled());
            EXPECT_FALSE(hinweis->isVisible());
            lauf.SucheName = dlg->findChild<QLineEdit*>(QStringLiteral("EdtSuchenName"))->text();
            dlg->reject();
        });
        Kind<QAction>("MenuItemAnmeldungen")->trigger();
        // A run still under way ends before the next.
        EXPECT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));
        QTest::qWait(50);
        return lauf;
    };
    // The hub's players of that surname.
    const auto spieler = [](const QString& aNachname) {
        std::vector<TSpieler*> gefunden;
        for (const auto& [id, s] : Daten()->SpielerListe())
            if (s->Nachname() == aNachname)
                gefunden.push_back(s.get());
        return gefunden;
    };
    // The central creations of players of that surname since the test began.
    const auto zentralAngelegt = [&](const QString& aNachname) {
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        query.prepare(QStringLiteral("SELECT count(*) FROM aufrufprotokoll WHERE nr > :m AND "
                                     "funktion = 'neuen_spieler_anlegen' AND argumente->>'_nachname' = :n"));
        query.bindValue(QStringLiteral(":m"), fMarke);
        query.bindValue(QStringLiteral(":n"), aNachname);
        EXPECT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
        return query.value(0).toInt();
    };

    // The host answers: one central creation, the player with his central id, shown in the list.
    const QString lebendigName = QStringLiteral("Lebendig") + kennung;
    const TLauf lebendig = anlegen(lebendigName, false);
    EXPECT_TRUE(lebendig.Wartend);
    EXPECT_TRUE(lebendig.TitelWartend.endsWith(QStringLiteral("Neuer Spieler wird in der Quib-Datenbank angelegt …")))
        << lebendig.TitelWartend.toStdString();
    EXPECT_EQ(lebendig.Editoren, 1);
    EXPECT_TRUE(lebendig.Meldungen.empty());
    EXPECT_EQ(lebendig.SucheName, lebendigName);
    EXPECT_EQ(zentralAngelegt(lebendigName), 1);
    ASSERT_EQ(spieler(lebendigName).size(), 1u);
    TSpieler* zentral = spieler(lebendigName).front();
    EXPECT_TRUE(zentral->Online());
    EXPECT_FALSE(zentral->Temporaer());
    EXPECT_EQ(zentral->TemporaerIDs().size(), 1u);
    EXPECT_EQ(Daten()->GetSpielerBySpielerNr(zentral->Spielernummer()), zentral);

    // Closed before the answer: the player still reaches the hub with his central id.
    const QString geschlossenName = QStringLiteral("Geschlossen") + kennung;
    const TLauf geschlossen = anlegen(geschlossenName, true);
    EXPECT_TRUE(geschlossen.Wartend);
    EXPECT_TRUE(geschlossen.Meldungen.empty());
    EXPECT_EQ(zentralAngelegt(geschlossenName), 1);
    ASSERT_EQ(spieler(geschlossenName).size(), 1u);
    EXPECT_TRUE(spieler(geschlossenName).front()->Online());

    // The host goes silent: the window never waits, the player stays local and temporary.
    host.Verstummen();
    const QString stummName = QStringLiteral("Stumm") + kennung;
    const TLauf stumm = anlegen(stummName, false);
    EXPECT_TRUE(stumm.Wartend);
    EXPECT_GE(stumm.Laengste, 0);
    EXPECT_LT(stumm.Laengste, 250);
    ASSERT_EQ(stumm.Meldungen.size(), 1u);
    EXPECT_TRUE(stumm.Meldungen[0].startsWith(QStringLiteral("Nova ") + stummName
                                              + QStringLiteral(" konnte nicht in der Quib-Datenbank angelegt werden")))
        << stumm.Meldungen[0].toStdString();
    EXPECT_EQ(stumm.SucheName, stummName);
    ASSERT_EQ(spieler(stummName).size(), 1u);
    EXPECT_FALSE(spieler(stummName).front()->Online());
    EXPECT_TRUE(spieler(stummName).front()->Temporaer());
    EXPECT_TRUE(GDatenbank()->Unterbrochen());
}

// The administrators' player-file import, from the start screen's database menu: the import
// dialog loads the register on a thread of its own and shows that it works; after the central
// database host has gone silent, an import waits on its own thread, and the window closes at
// once when asked to meanwhile. The window never pauses for more than 250 ms.
TEST_F(SupportPg, SpielerimportHaeltDasFensterNichtAn)
{
    TStummerHost stummerHost(*this);

    // A national player file of two players.
    const QString datei = Pfad(QStringLiteral("spieler.csv"));
    Schreibe(QStringLiteral("spieler.csv"),
             "sep=;\r\nNachname;Vorname;SpielerNr;LizenzNr;Geschlecht;Kategorie;Verein;Vereinssitz;Organisation;"
             "Mitgliedsstatus;Geburtsjahr;quib_spielerid;Geburtsdatum;Lizenz\r\n"
             "Stumm;Jan;12-9001;;M;H;TFC;Bonn;NRW;Aktiv;1980;;1980-05-17;A\r\n"
             "Still;Jana;12-9002;;W;D;TFC;Bonn;NRW;Aktiv;1981;;1981-05-17;A\r\n");

    struct {
        int Dialoge = 0;
        bool LadenWartend = false;
        bool LadenFertig = false;
        int Registerzeilen = -1;
        bool ImportWartend = false;
        bool ImportGesperrt = false;
        bool NochWartend = false;
        bool Geschlossen = false;
        qint64 Laengste = -1;
    } lauf;
    StarteMitStartbildschirm(
        [](TTurnierstartDlg& aStartbildschirm) { aStartbildschirm.MenuItem("MenuItemSpielerdateiImportieren")->trigger(); },
        [&](QDialog& aDialog) {
            auto* import = qobject_cast<TSpielerImportDlg*>(&aDialog);
            ASSERT_NE(import, nullptr);
            ++lauf.Dialoge;
            EreignisschleifenWaechter waechter;
            import->show();
            Ui::TSpielerImportDlg& u = import->Oberflaeche();
            lauf.LadenWartend = import->ArbeitLaeuft() && !u.PnlDateien->isEnabled()
                                && u.LblProgress->text() == QStringLiteral("Spielerdaten werden aus der Quib-Datenbank geladen …");
            QCoreApplication::processEvents();
            Bildschirmfoto(*import, QStringLiteral("spielerimport_laedt.png"));
            lauf.LadenFertig = QTest::qWaitFor([&] { return !import->ArbeitLaeuft(); }, 10000);
            lauf.Registerzeilen = u.GridSpielerliste->model() ? u.GridSpielerliste->model()->rowCount() : -1;
            stummerHost.Verstummen();
            u.EditSpielerdatei->setText(datei);
            QTest::mouseClick(u.BtnSpielerdateiImportieren, Qt::LeftButton);
            lauf.ImportWartend = import->ImportLaeuft() && import->ArbeitLaeuft()
                                 && u.LblProgress->text() == QStringLiteral("Spielerdatei wird in die Quib-Datenbank importiert …");
            lauf.ImportGesperrt = !u.BtnSpielerdateiImportieren->isEnabled() && !u.TabSpielerliste->isEnabled();
            QTest::qWait(100);
            Bildschirmfoto(*import, QStringLiteral("spielerimport_importiert.png"));
            // The first write waits for the silent host; the window closes at once meanwhile.
            lauf.NochWartend = import->ArbeitLaeuft();
            import->reject();
            lauf.Geschlossen = !import->isVisible() && !import->ArbeitLaeuft();
            QTest::qWait(50);
            lauf.Laengste = waechter.LaengstePause();
        });
    EXPECT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));

    EXPECT_EQ(lauf.Dialoge, 1);
    EXPECT_TRUE(lauf.LadenWartend);
    EXPECT_TRUE(lauf.LadenFertig);
    EXPECT_GT(lauf.Registerzeilen, 0);
    EXPECT_TRUE(lauf.ImportWartend);
    EXPECT_TRUE(lauf.ImportGesperrt);
    EXPECT_TRUE(lauf.NochWartend);
    EXPECT_TRUE(lauf.Geschlossen);
    EXPECT_GE(lauf.Laengste, 0);
    EXPECT_LT(lauf.Laengste, 250);
    // The import ended on its own after its wait, without writing either player.
    QSqlQuery query(QSqlDatabase::database(fPruefName));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM spieler WHERE velmonummer IN ('12-9001', '12-9002')"))
                && query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
}

// "Spielerliste synchronisieren" in the start screen's database menu against a central database
// host gone silent after the program started: the start-up window reads the central register
// on a thread of its own, never pauses for more than 250 ms, and says that it got no connection.
TEST_F(SupportPg, SpielerlisteSynchronisierenHaeltDasFensterNichtAn)
{
    TStummerHost stummerHost(*this);

    int startfenster = 0;
    bool fertig = false;
    QString memo;
    qint64 laengste = -1;
    StarteMitStartbildschirm(NachDemVerstummen(stummerHost, "MenuItemSpielerlisteSynchronisieren"), [&](QDialog& aDialog) {
        auto* start = qobject_cast<TFormLadenProgrammstart*>(&aDialog);
        ASSERT_NE(start, nullptr);
        ++startfenster;
        EreignisschleifenWaechter waechter;
        QTimer::singleShot(200, start, [start] {
            Bildschirmfoto(*start, QStringLiteral("startfenster_spielerregister_wartet.png"));
        });
        start->exec();
        laengste = waechter.LaengstePause();
        fertig = start->ArbeitFertig();
        memo = start->MemoText();
    });
    EXPECT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));

    EXPECT_EQ(startfenster, 1);
    EXPECT_TRUE(fertig);
    EXPECT_GE(laengste, 0);
    EXPECT_LT(laengste, 250);
    EXPECT_TRUE(memo.contains(QStringLiteral("Quib-Datenbank:     ") + TPostgreSQLDatenbank::VerweigerungText))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("WARNUNG"))) << memo.toStdString();
    EXPECT_TRUE(GDatenbank()->Unterbrochen());
}

// "Spielerliste synchronisieren" against the live test server: the central register read on its
// own thread reaches the local register, and the menu entry is spent.
TEST_F(SupportPg, SpielerlisteSynchronisierenUebernimmtDasZentraleRegister)
{
    qint64 zentraleID = -1;
    bool gesperrt = false;
    QString memo;
    StarteMitStartbildschirm(
        [&](TTurnierstartDlg& aStartbildschirm) {
            // A player only the central register knows.
            TSpieler neu;
            neu.SetNachname(QStringLiteral("Zentral") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
            neu.SetVorname(QStringLiteral("Zoe"));
            neu.SetSpielernummer(QStringLiteral("ne-0001"));
            neu.SetID(-1);
            ASSERT_NE(GDatenbank(), nullptr);
            ASSERT_TRUE(GDatenbank()->SpielerAnlegen(neu));
            zentraleID = neu.ID();
            ASSERT_EQ(Daten()->LiesLokalenSpieler(zentraleID), nullptr);
            QAction* sync = aStartbildschirm.MenuItem("MenuItemSpielerlisteSynchronisieren");
            sync->trigger();
            gesperrt = !sync->isEnabled();
        },
        [&](QDialog& aDialog) {
            auto* start = qobject_cast<TFormLadenProgrammstart*>(&aDialog);
            ASSERT_NE(start, nullptr);
            start->exec();
            EXPECT_TRUE(start->ArbeitFertig());
            memo = start->MemoText();
        });
    EXPECT_TRUE(memo.contains(QStringLiteral("Verbindung mit Quib-Datenbank hergestellt."))) << memo.toStdString();
    ASSERT_GT(zentraleID, 0);
    const std::unique_ptr<TSpieler> lokal = Daten()->LiesLokalenSpieler(zentraleID);
    ASSERT_NE(lokal, nullptr);
    EXPECT_EQ(lokal->Vorname(), QStringLiteral("Zoe"));
    EXPECT_TRUE(gesperrt);
}

} // namespace
