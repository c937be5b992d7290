// The main window's pages of the live-score service and of the app: the modes and the token put
// aside, start and stop with the controls following the worker, "Kozoom.ini" written readable by
// the program's user only, key and token in no log line, and the texts in German and English.
// Results the result upload has not brought to the federation site are named before the program
// quits.

#include "hauptfenstertest.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTest>

#include "engines/tsingleko.h"
#include "engines/uploadwert.h"
#include "model/kozoomeinstellungen.h"
#include "model/logmitschnitt.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "support/recordingports.h"
#include "net/tworkerbus.h"
#include "net/tworkerverbund.h"
#include "net/verbandsstandin.h"
#include "utility/nxlogappenderfile.h"
#include "utility/textkatalog.h"

using namespace hauptfenstertest;

namespace {

class OnlineSeiten : public HauptfensterTest
{
protected:
    void SetUp() override
    {
        HauptfensterTest::SetUp();
        if (HasFatalFailure())
            return;
        SchreibeEinstellungen();
        ASSERT_TRUE(SpeichereKozoomEinstellungen(Pfad(QStringLiteral("config/Kozoom.ini")), QStringLiteral("K-4711"),
                                                 QStringLiteral("Geheimtoken"), fDienst.Adresse(QStringLiteral("/feed/")))
                        .has_value());
        Starte();
        fFenster->show();
    }

    void Klick(const char* aName) { QTest::mouseClick(Kind<QAbstractButton>(aName), Qt::LeftButton); }
    [[nodiscard]] bool Laeuft(QLatin1String aTask) const { return fFenster->Workerverbund()->Bus().IstGestartet(aTask); }
    [[nodiscard]] QString LetzteZeile(const char* aPane) const
    {
        return Kind<QPlainTextEdit>(aPane)->document()->lastBlock().text();
    }
    // Every log file the program wrote under its folder.
    [[nodiscard]] QByteArray Logdateien() const
    {
        QByteArray alles;
        EXPECT_TRUE(TNxLogAppenderFile::Flush());
        QDirIterator it(fDir.path(), {QStringLiteral("*.log"), QStringLiteral("*.nxlog"), QStringLiteral("*.txt")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile datei(it.next());
            if (datei.open(QIODevice::ReadOnly))
                alles += datei.readAll();
        }
        return alles;
    }

    TDienstStandin fDienst;
};

TEST_F(OnlineSeiten, StreamingModiStartUndStopOhneSchluesselImLog)
{
    TLogMitschnitt standard;
    TLogMitschnitt kozoom(TDaten::KozoomLogger());
    auto* key = Kind<QLineEdit>("LabeledEditKey");
    auto* token = Kind<QLineEdit>("LabeledEditToken");
    auto* url = Kind<QLineEdit>("LabeledEditURL");
    EXPECT_EQ(key->text(), QStringLiteral("K-4711"));
    EXPECT_EQ(token->text(), QStringLiteral("Geheimtoken"));
    EXPECT_EQ(token->echoMode(), QLineEdit::Password) << "the token is not shown";
    EXPECT_EQ(key->echoMode(), QLineEdit::Password) << "nor the key";
    EXPECT_EQ(Daten()->Token(), QStringLiteral("Geheimtoken"));
    EXPECT_TRUE(Kind<QRadioButton>("RadioButtonLivestream")->isChecked());
    EXPECT_FALSE(Kind<QPushButton>("BtnStop")->isEnabled());

    Kind<QAction>("MenuItemKozoom")->trigger();
    EXPECT_EQ(Kind<QTabWidget>("PageControlDisziplinen")->currentWidget(), Kind<QWidget>("TabSheetKozoom"));

    // The app mode puts the typed token aside and gives it back.
    token->setText(QStringLiteral("Neuertoken"));
    Klick("RadioButtonApp");
    EXPECT_FALSE(token->isEnabled());
    EXPECT_TRUE(token->text().isEmpty());
    Klick("RadioButtonApp");
    Klick("RadioButtonLivestream");
    EXPECT_TRUE(token->isEnabled());
    EXPECT_EQ(token->text(), QStringLiteral("Neuertoken"));

    // A missing value starts nothing.
    key->setText(QStringLiteral("  "));
    Klick("BtnStart");
    EXPECT_FALSE(Laeuft(WorkerTaskKozoom));
    EXPECT_TRUE(Kind<QPushButton>("BtnStart")->isEnabled());

    // The app mode starts with the marker token and writes it, not the typed one, to the file.
    key->setText(QStringLiteral(" K-4711 "));
    Klick("RadioButtonApp");
    Klick("BtnStart");
    EXPECT_TRUE(Laeuft(WorkerTaskKozoom));
    for (const char* name : {"LabeledEditKey", "LabeledEditToken", "LabeledEditURL", "BtnStart", "RadioButtonLivestream",
                             "RadioButtonApp"})
        EXPECT_FALSE(Kind<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(Kind<QPushButton>("BtnStop")->isEnabled());
    EXPECT_TRUE(LetzteZeile("RichEditKozoomLog").endsWith(QStringLiteral("[INFO] LiveScore App Verbindung aufgebaut...")))
        << LetzteZeile("RichEditKozoomLog").toStdString();
    QString k, t, u;
    LadeKozoomEinstellungen(Daten()->KozoomIni(), k, t, u);
    EXPECT_EQ(k, QStringLiteral("K-4711"));
    EXPECT_EQ(t, QStringLiteral("app"));
    EXPECT_EQ(u, url->text());
    EXPECT_EQ(QFileInfo(Daten()->KozoomIni()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    Klick("BtnStop");
    EXPECT_FALSE(Laeuft(WorkerTaskKozoom));
    EXPECT_TRUE(key->isEnabled());
    EXPECT_FALSE(token->isEnabled()) << "still the app mode";
    EXPECT_FALSE(Kind<QPushButton>("BtnStop")->isEnabled());
    EXPECT_TRUE(LetzteZeile("RichEditKozoomLog").endsWith(QStringLiteral("LiveScore App Verbindung beendet!")));

    // The livestream mode with the typed token; the running worker posts a call to the service.
    Klick("RadioButtonLivestream");
    Klick("BtnStart");
    EXPECT_TRUE(LetzteZeile("RichEditKozoomLog").endsWith(QStringLiteral("LiveScore Livestream Verbindung aufgebaut...")));
    TDatenbankAktion aufruf;
    aufruf.SetAktion(AKTION_SPIEL_AUFRUFEN);
    aufruf.SetBeschreibung(QStringLiteral("Spiel 1"));
    WorkerBus()->Post(WorkerTaskKozoom, NachrichtKozoomAktion, QVariant::fromValue(aufruf));
    ASSERT_TRUE(WarteBis([&] { return !fDienst.Anfragen.isEmpty(); }));
    EXPECT_TRUE(fDienst.Anfragen.first().Rumpf.startsWith("key=K-4711&token=Neuertoken&"));
    ASSERT_TRUE(WarteBis([&] { return LetzteZeile("RichEditKozoomLog").endsWith(QStringLiteral("Antwort: OK")); }));
    Klick("BtnStop");

    for (const TLogMitschnitt* log : {&standard, &kozoom}) {
        for (const char* geheim : {"K-4711", "Geheimtoken", "Neuertoken"})
            EXPECT_FALSE(log->IrgendwoEnthalten(QString::fromLatin1(geheim))) << geheim;
    }
    const QByteArray dateien = Logdateien();
    for (const char* geheim : {"K-4711", "Geheimtoken", "Neuertoken"})
        EXPECT_FALSE(dateien.contains(geheim)) << geheim;
}

TEST_F(OnlineSeiten, AppSeiteStartetUndStopptDenAppWorker)
{
    auto* menue = Kind<QAction>("MenuItemTamberinApp");
    EXPECT_FALSE(menue->isVisible()) << "hidden from the start";
    menue->trigger();
    EXPECT_EQ(Kind<QTabWidget>("PageControlDisziplinen")->currentWidget(), Kind<QWidget>("TabSheetTamberinApp"));
    auto* url = Kind<QLineEdit>("LabeledEditTamberinURL");
    EXPECT_TRUE(url->text().endsWith(QStringLiteral("/quib.monitor/service/")));
    EXPECT_FALSE(Kind<QPushButton>("BtnStopTamberinApp")->isEnabled());

    url->setText(QStringLiteral("   "));
    Klick("BtnStartTamberinApp");
    EXPECT_FALSE(Laeuft(WorkerTaskTamberin));
    EXPECT_TRUE(Kind<QPlainTextEdit>("RichEditTamberinLog")->toPlainText().isEmpty());

    url->setText(fDienst.Adresse(QStringLiteral("/quib.monitor/service/")));
    Klick("BtnStartTamberinApp");
    EXPECT_TRUE(Laeuft(WorkerTaskTamberin));
    EXPECT_FALSE(url->isEnabled());
    EXPECT_FALSE(Kind<QPushButton>("BtnStartTamberinApp")->isEnabled());
    EXPECT_TRUE(Kind<QPushButton>("BtnStopTamberinApp")->isEnabled());
    EXPECT_TRUE(LetzteZeile("RichEditTamberinLog").endsWith(QStringLiteral("[INFO] Verbindung aufgebaut...")));

    Klick("BtnStopTamberinApp");
    EXPECT_FALSE(Laeuft(WorkerTaskTamberin));
    EXPECT_TRUE(url->isEnabled());
    EXPECT_TRUE(Kind<QPushButton>("BtnStartTamberinApp")->isEnabled());
    EXPECT_TRUE(LetzteZeile("RichEditTamberinLog").endsWith(QStringLiteral("[INFO] Verbindung beendet!")));
}

TEST_F(OnlineSeiten, TexteAufDeutschUndEnglisch)
{
    const struct {
        TSprache Sprache;
        const char* Start;
        const char* Stop;
        const char* AppStart;
        const char* Schluessel;
    } faelle[] = {{TSprache::Deutsch, "Save Config", "Stop", "Start", "Key:"},
                  {TSprache::Englisch, "Save config", "Stop", "Start", "Key:"},
                  {TSprache::Franzoesisch, "Enregistrer", "Arrêter", "Démarrer", "Clé\u00a0:"}};
    for (const auto& fall : faelle) {
        fFenster->SpracheAnwenden(fall.Sprache);
        EXPECT_EQ(Kind<QPushButton>("BtnStart")->text(), QString::fromUtf8(fall.Start));
        EXPECT_EQ(Kind<QPushButton>("BtnStop")->text(), QString::fromUtf8(fall.Stop));
        EXPECT_EQ(Kind<QPushButton>("BtnStartTamberinApp")->text(), QString::fromUtf8(fall.AppStart));
        EXPECT_EQ(Kind<QLabel>("LblKey")->text(), QString::fromUtf8(fall.Schluessel));
        EXPECT_EQ(Kind<QLabel>("LblKozoomUeberschrift")->text().contains(QStringLiteral("LiveScore")), true);
        EXPECT_EQ(Kind<QAction>("MenuItemKozoom")->text(), QStringLiteral("LiveScore"));
        EXPECT_EQ(Kind<QAction>("MenuItemTamberinApp")->text(), QStringLiteral("App"));
        EXPECT_EQ(Kind<QRadioButton>("RadioButtonLivestream")->text(), QStringLiteral("Livestream"));
    }
    EXPECT_EQ(Kind<QLabel>("LblTamberinUeberschrift")->text(), QStringLiteral("App Tamberin"));
}

// The data owner closes while the result upload still holds a match whose placings the site
// refuses and a match behind it, in a discipline with a professional and an amateur bracket: the
// director is told which results and placings have not reached the site (in the window's
// language, each match by its bracket, its round as the match panels name it and its number) and
// may stay, the upload going on, with nothing logged as left behind. Up to sixteen items are named
// one by one, beyond that the rest is counted. On "Ja" the window closes, and the log names what
// the program leaves behind (in German) and, at the upload's end, each waiting item.
TEST_F(OnlineSeiten, WartendeUploadsWerdenVorDemBeendenGenannt)
{
    TLogMitschnitt log;
    // As the start of a tournament does.
    Daten()->StarteUploadThread();
    ASSERT_TRUE(Laeuft(WorkerTaskUpload));
    TVerbandsStandin seite;
    seite.Ablehnungen.insert("task=admin_turnierdisziplin_meldung_save", "500 Internal Server Error");
    TDaten* daten = Daten();
    daten->SetVerbandsname(QStringLiteral("Velmo"));
    daten->SetVerbandsURL(seite.Webseite());
    daten->SetLoginURL(QString());
    daten->SetImportURL(QStringLiteral("/termine"));
    daten->SetLoginUsername(QStringLiteral("turnierleitung"));
    daten->SetLoginPasswort(QStringLiteral("geheim"));

    // Two players of the open singles, each a registration the site knows.
    TDisziplin* oe = OffenesEinzel();
    oe->SetBezeichnungLang(QStringLiteral("Offenes Einzel"));
    oe->SetOnlineDisziplinID(77);
    oe->SetTeamIDsGeladen(true);
    TTeam* teams[2] = {nullptr, nullptr};
    for (int t = 0; t < 2; ++t) {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetNachname(t == 0 ? QStringLiteral("Meier") : QStringLiteral("Huber"));
        spieler->SetVorname(QStringLiteral("Kim"));
        spieler->SetSpielernummer(QStringLiteral("471%1").arg(t));
        spieler->SetOnlineTeamID(9000 + t);
        spieler->SetID(200 + t);
        auto team = std::make_unique<TTeam>();
        team->SetTeamID(t + 1);
        team->SetSpieler1(daten->AddSpieler(std::move(spieler)));
        team->SetOnlineTeamID(301 + t);
        teams[t] = oe->AddTeam(std::move(team));
    }
    for (const int id : {TKORunde::Profi, TKORunde::Amateur}) {
        auto bracket = std::make_unique<TSingleKO>(1, id);
        bracket->SetRunden(id == TKORunde::Profi ? 3 : 2);
        oe->SetKORunde(id, std::move(bracket));
    }
    // The second match of the quarter-finals, then the first one of the semi-finals.
    const auto poste = [&](int aRunde, int aSpielnummer) {
        TSpiel spiel;
        spiel.SetDisziplinID(1);
        spiel.SetKORundenID(TKORunde::Profi);
        spiel.SetSpielnummer(aSpielnummer);
        spiel.SetRundennummer(aRunde);
        spiel.SetTeam1(teams[0]);
        spiel.SetTeam2(teams[1]);
        spiel.SetGewinner(1);
        spiel.SetBeendet(true);
        fFenster->Workerverbund()->Bus().Post(QString(WorkerTaskUpload), NachrichtKOErgebnisUpload, UploadWert(spiel, oe));
    };
    poste(0, 1);
    poste(1, 0);
    // The first match went in, its placings did not; the second waits behind it.
    ASSERT_TRUE(WarteBis([&] { return log.Enthaelt(NXLL_ERROR, QStringLiteral("[OE] Platzierung eintragen fehlgeschlagen.")); }))
        << "the site got: " << seite.Anfragen.size();

    TAufrufProtokoll protokoll;
    RecordingRueckfrage rueckfrage{QStringLiteral("Rueckfrage"), protokoll, TRueckfrageAntwort::Nein};
    daten->SetRueckfrage(&rueckfrage);
    EXPECT_FALSE(fFenster->close());
    EXPECT_TRUE(fFenster->isVisible());
    fFenster->SpracheAnwenden(TSprache::Englisch);
    EXPECT_FALSE(fFenster->close());
    fFenster->SpracheAnwenden(TSprache::Franzoesisch);
    EXPECT_FALSE(fFenster->close());
    ASSERT_EQ(protokoll.Eintraege().size(), 3u);
    const QString deutsch = protokoll.Eintraege()[0];
    const QString englisch = protokoll.Eintraege()[1];
    const QString franzoesisch = protokoll.Eintraege()[2];
    EXPECT_TRUE(deutsch.contains(QStringLiteral("Diese Ergebnisse und Platzierungen hat die Verbandsseite noch nicht erhalten:\n"
                                                "OE: Platzierung nach Profi-KO 1/4, Spiel 1\nOE: Ergebnis von Profi-KO 1/2, "
                                                "Spiel 0\n")))
        << deutsch.toStdString();
    EXPECT_TRUE(deutsch.contains(QStringLiteral("\"Ergebnisse hochladen\" der Disziplin senden. Trotzdem beenden?")))
        << deutsch.toStdString();
    // The bracket as the plan's tab names it in that language.
    const auto profi = [](TSprache aSprache) {
        return TTextKatalog::Text(QStringLiteral("FrmDisziplin"), QStringLiteral("TabSheetProfiKO"), aSprache);
    };
    EXPECT_TRUE(englisch.contains(QStringLiteral("OE: placing after %1 1/4, match 1\nOE: result of %1 1/2, match 0\n")
                                      .arg(profi(TSprache::Englisch))))
        << englisch.toStdString();
    EXPECT_TRUE(englisch.contains(QStringLiteral("Quit anyway?"))) << englisch.toStdString();
    EXPECT_TRUE(franzoesisch.contains(QStringLiteral("OE\u00a0: classement après %1 1/4, match 1\nOE\u00a0: résultat de %1 1/2, "
                                                     "match 0\n")
                                          .arg(profi(TSprache::Franzoesisch))))
        << franzoesisch.toStdString();

    // Sixteen waiting items are all named; of seventeen, fifteen are named and two counted.
    for (int nummer = 2; nummer < 16; ++nummer)
        poste(0, nummer);
    EXPECT_FALSE(fFenster->close());
    poste(0, 16);
    EXPECT_FALSE(fFenster->close());
    ASSERT_EQ(protokoll.Eintraege().size(), 5u);
    const QString sechzehn = protokoll.Eintraege()[3];
    const QString siebzehn = protokoll.Eintraege()[4];
    EXPECT_TRUE(sechzehn.contains(QStringLiteral("%1 1/4, match 15\n").arg(profi(TSprache::Franzoesisch))))
        << sechzehn.toStdString();
    EXPECT_FALSE(sechzehn.contains(QStringLiteral("et 1 autre"))) << sechzehn.toStdString();
    EXPECT_FALSE(siebzehn.contains(QStringLiteral("match 15\n"))) << siebzehn.toStdString();
    EXPECT_TRUE(siebzehn.contains(QStringLiteral("match 14\net 2 autres\n"))) << siebzehn.toStdString();
    const QString zurueck = QStringLiteral("Beim Beenden noch nicht auf der Verbandsseite");
    EXPECT_FALSE(log.IrgendwoEnthalten(zurueck)) << "the director stayed: nothing is left behind yet";

    rueckfrage.Antworten.push_back(TRueckfrageAntwort::Ja);
    EXPECT_TRUE(fFenster->close());
    daten->SetRueckfrage(nullptr);
    fFenster.reset();
    EXPECT_EQ(log.Anzahl(NXLL_WARN, zurueck), 1);
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, zurueck + QStringLiteral(": OE: Platzierung nach Profi-KO 1/4, Spiel 1; OE: Ergebnis "
                                                                  "von Profi-KO 1/2, Spiel 0")));
    const QString ende = QStringLiteral(": beim Ende des Uploads nicht auf der Verbandsseite");
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("[OE] Platzierung nach Profi-KO 1/4, Spiel 1") + ende));
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("[OE] Ergebnis von Profi-KO 1/2, Spiel 0") + ende));
    EXPECT_EQ(log.Anzahl(NXLL_ERROR, ende), 17);
}

} // namespace
