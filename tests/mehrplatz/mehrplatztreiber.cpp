// The multi-user test driver: one instance of the program's main window, offscreen, as the data
// owner or as a client, in a program folder of its own and on loopback ports of its own. It is
// built from the program's libraries and started as a process by the multi-user tests and the
// benchmark, which steer it through one command per line on standard input; each command is
// answered by one line "OK ..." or "FEHLER ..." on standard output.
//
//   quib_mehrplatz_treiber --rolle besitzer|client --ordner DIR --serverport N
//                          [--clientport N] [--szenario NAME] [--sprache de|en|fr] [--takt MS]
//
// The owner's scenario "turnier" sets up a tournament before the first command: "OD", 16 teams
// of two players for the Swiss system, "OE", 8 teams for a single knock-out, and 8 tables;
// "wenige" the same with 4 teams in "OD". The
// scenarios "gross" and "gross-klein" set up the large benchmark tournament played through.
// "wiederherstellen" and "wiederherstellen-version" start on the owner's folder of an earlier run
// as the director does after a crash: the start screen's "Turnierstand laden", then the restore
// dialog's first tournament with "Letzten Stand laden" or, in "Version auswählen", the newest
// entry of the list.
//
// Commands (either role unless said):
//   info                  OK disziplinen=<n> teams=<n> spiele=<called or running> offen=<n> ...
//   zustand DATEI         writes the tournament file as built now to DATEI
//   spiel ID              OK beendet=<0|1> gewinner=<0|1|2> ergebnis=<text>
//   bild DATEI            a picture of the main window (PNG)
//   laufend               OK <ids of the matches called or running, blank-separated>
//   sieger ID TEAM        clicks the match's panel: called (when it is not), then the winner
//   aufrufen ID           clicks the match's panel: called (when it is not)
//   schweizer_starten [M] owner: starts "OD" from its control panel through the start dialogs,
//                         with the play mode in row M of the configuration dialog (default 1)
//   runde_spielen SEED    owner: finishes every running match of "OD" with seeded winners
//   ko_starten [doppel]   owner: starts "OE" as single (or double) knock-out from its control panel
//   endrunde_starten N [T]  owner: ends the preliminaries of "OD" from its control panel and
//                         starts a single knock-out of its best N teams through the selection
//                         dialogs; with T, the table dialog takes table T off the bracket
//   ergebnis ID TEAM      owner: finishes the running match through the match controller
//   tisch_neu SLOT KNOPF  owner: one table added in the table dialog that the control panel's
//                         button KNOPF of the running discipline SLOT opens, then "Weiter"
//   beobachte ID          from now on notes when the match is first seen finished here
//   aufbauzeit            client: OK <ms from the connect click to the rebuilt tournament>
//   status                client: OK <the link's state as the status line shows it>
//   gesehen ID            OK <ms since the epoch when it was seen finished, -1 while not>
//   ergebniseingabe SLOT 0|1  owner: set-by-set result entry off or on for the discipline
//   maxrunden SLOT N      owner: the discipline's maximum of Swiss rounds, set as it stands
//   zufallswerte SLOT W   owner: every team of the discipline gets the random value W (a
//                         tie on every key of the standings), kept in the tournament file
//   ergebnis_oeffnen ID   calls the match on its panel when it is not, then opens its result
//                         dialog from the panel's result link; answers while the dialog is open
//   ko_doppelklick ID     owner: calls the match when it is running and not called, then double-
//                         clicks its name in the bracket (result dialog, or the result change)
//   dialog_ok TEAM        the open result dialog: TEAM wins every set it takes, then "OK"
//   meldungen             OK <the messages and questions the user was shown, " | "-separated>
//   abbild DATEI          writes the whole tournament as text (rounds, matches, standings) to DATEI
//   rueckfrage_halten TEXT  the next question whose text contains TEXT stays open (in its own
//                         event loop) until it is answered; "rueckfrage" answers
//                         "OK offen=<0|1> <its text>"; "rueckfrage_antworten ja|nein" answers it
//   clients               owner: OK <id>:<active 0|1>:<lines waiting for it> for each client
//   spaeter BEFEHL ...    runs the command right after this answer; its own answer is dropped
// "sieger" and "ergebnis" answer "OK <ms since the epoch when the click or the entry began>".
//   ende                  closes the main window and ends the process

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <memory>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/multiuseradressen.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "net/tmultiuserserver.h"
#include "net/tworkerbus.h"
#include "support/spielerregisterdatei.h"
#include "ui/dialogs/tclientverbindendlg.h"
#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/tdisziplinstartendlg.h"
#include "ui/dialogs/tergebniseingabedlg.h"
#include "ui/dialogs/tkorundeauswahldlg.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui/display/tspielpanel.h"
#include "ui/main/frame/tkoplangrid.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/tformturnier.h"
#include "ui_tclientverbindendlg.h"
#include "ui_tdisziplinkonfigdlg.h"
#include "ui_tdisziplinstartendlg.h"
#include "ui_tkorundeauswahldlg.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "ui_tturnierstartdlg.h"
#include "ui_tturnierwiederherstellendlg.h"
#include "utility/programmpfad.h"
#include "utility/tdatamoduletranslation.h"

#include "mehrplatzszenario.h"
#include "turnierabbild.h"

namespace {

// When the client's user clicked "connect" (ms since the epoch).
qint64 GVerbindenGeklickt = -1;

// The owner answers every question of the engines with yes (a new Swiss round, a start).
// Every text it was shown is kept for the command "meldungen". A question that contains the
// text "rueckfrage_halten" named stays open, in an event loop of its own as a message box's,
// until "rueckfrage_antworten" answers it.
class Zustimmung : public IRueckfragePort
{
public:
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe) override
    {
        const QString text = QString(aText).replace(QLatin1Char('\n'), QLatin1Char(' '));
        Texte << text;
        const TRueckfrageAntwort ja = aKnoepfe == TRueckfrageKnoepfe::JaNein ? TRueckfrageAntwort::Ja : TRueckfrageAntwort::Ok;
        if (Halten.isEmpty() || Schleife || !text.contains(Halten))
            return ja;
        Halten.clear();
        Offen = text;
        Antwort = ja;
        QEventLoop schleife;
        Schleife = &schleife;
        schleife.exec();
        Schleife = nullptr;
        Offen.clear();
        return Antwort;
    }
    QStringList Texte;
    QString Halten;
    QString Offen;
    TRueckfrageAntwort Antwort = TRueckfrageAntwort::Ja;
    QEventLoop* Schleife = nullptr;
};
Zustimmung* GZustimmung = nullptr;

// A loopback port nobody listens on: the start-up window's reachability checks fail at once.
quint16 FreierPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 9;
    return server.serverPort();
}

bool Schreibe(const QString& aDatei, const QByteArray& aInhalt)
{
    QFile datei(aDatei);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) && datei.write(aInhalt) == aInhalt.size();
}

// The program folder: settings of the role, an empty player register.
bool RichteOrdnerEin(const QString& aOrdner, bool aBesitzer, quint16 aServerPort, const QString& aSprache, int aTaktMs)
{
    QDir ordner(aOrdner);
    if (!ordner.mkpath(QStringLiteral("config")) || !ordner.mkpath(QStringLiteral("db")))
        return false;
    const QByteArray frei = QByteArray::number(FreierPort());
    const QByteArray sprache = aSprache == QLatin1String("en") ? "2" : aSprache == QLatin1String("fr") ? "3" : "1";
    const QByteArray ini = "[NXLOGGING]\r\nLogLevel=2\r\n[DBLOGGING]\r\nLogLevel=2\r\n"
                           "[ONLINECHECK]\r\nInternetHost=127.0.0.1\r\nInternetPort=" + frei +
                           "\r\nVerbandHost=127.0.0.1\r\nVerbandPort=" + frei +
                           "\r\nQuibInfoHost=127.0.0.1\r\nQuibInfoPort=" + frei +
                           "\r\n[MULTIUSER]\r\nMultiuser=1\r\nMultiuserServer=" + (aBesitzer ? "1" : "0") +
                           "\r\nServerIP=127.0.0.1\r\nServerPort=" + QByteArray::number(aServerPort) +
                           (aTaktMs > 0 ? "\r\nTakt=" + QByteArray::number(aTaktMs) + "\r\nZeitlimit=2000" : QByteArray()) +
                           "\r\n[LANGUAGE]\r\nLanguage=" + sprache + "\r\n";
    if (!Schreibe(ordner.filePath(QStringLiteral("config/Quib.ini")), ini))
        return false;
    const QString register_ = ordner.filePath(QStringLiteral("db/spieler.sqlite"));
    return QFile::exists(register_) || ErstelleSpielerregister(register_).has_value();
}

class Treiber : public QObject
{
public:
    Treiber(TFormTurnier& aFenster, bool aBesitzer) : FFenster(aFenster), FBesitzer(aBesitzer)
    {
        FBefehle = {
            {QStringLiteral("info"), [this](const QStringList&) { return Info(); }},
            {QStringLiteral("zustand"), [](const QStringList& a) { return Zustand(a); }},
            {QStringLiteral("spiel"), [this](const QStringList& a) { return SpielStand(a); }},
            {QStringLiteral("laufend"), [](const QStringList&) { return Laufend(); }},
            {QStringLiteral("bild"), [this](const QStringList& a) { return Bild(a); }},
            {QStringLiteral("sieger"), [this](const QStringList& a) { return Sieger(a); }},
            {QStringLiteral("aufrufen"), [this](const QStringList& a) {
                 TSpielPanel* panel = a.size() == 1 ? PanelVon(a[0].toInt()) : nullptr;
                 if (!panel)
                     return QStringLiteral("FEHLER kein sichtbares Panel");
                 Aufrufen(*panel);
                 return QStringLiteral("OK");
             }},
            {QStringLiteral("schweizer_starten"), [this](const QStringList& a) { return Starten(0, Start::Schweizer, a.value(0, QStringLiteral("1")).toInt()); }},
            {QStringLiteral("ko_starten"), [this](const QStringList& a) {
                 return Starten(1, a.value(0) == QLatin1String("doppel") ? Start::DoppelKO : Start::SingleKO, 1);
             }},
            {QStringLiteral("endrunde_starten"), [this](const QStringList& a) { return EndrundeStarten(a); }},
            {QStringLiteral("tisch_umschalten"), [this](const QStringList& a) { return TischUmschalten(a); }},
            {QStringLiteral("tisch_neu"), [this](const QStringList& a) { return TischNeu(a); }},
            {QStringLiteral("runde_spielen"), [this](const QStringList& a) { return RundeSpielen(a); }},
            {QStringLiteral("ergebnis"), [this](const QStringList& a) { return Ergebnis(a); }},
            {QStringLiteral("beobachte"), [this](const QStringList& a) { return Beobachte(a); }},
            {QStringLiteral("gesehen"), [this](const QStringList& a) { return Gesehen(a); }},
            {QStringLiteral("aufbauzeit"), [this](const QStringList&) { return Aufbauzeit(); }},
            {QStringLiteral("status"), [this](const QStringList&) { return QStringLiteral("OK ") + FFenster.ClientStatus(); }},
            {QStringLiteral("ergebniseingabe"), [this](const QStringList& a) { return ErgebnisEingabe(a); }},
            {QStringLiteral("ergebnis_oeffnen"), [this](const QStringList& a) { return ErgebnisOeffnen(a); }},
            {QStringLiteral("maxrunden"), [this](const QStringList& a) { return MaxRunden(a); }},
            {QStringLiteral("zufallswerte"), [this](const QStringList& a) { return Zufallswerte(a); }},
            {QStringLiteral("ko_doppelklick"), [this](const QStringList& a) { return KODoppelklick(a); }},
            {QStringLiteral("dialog_ok"), [](const QStringList& a) { return DialogOK(a); }},
            {QStringLiteral("meldungen"), [](const QStringList&) {
                 return QStringLiteral("OK ") + (GZustimmung ? GZustimmung->Texte.join(QStringLiteral(" | ")) : QString());
             }},
            {QStringLiteral("rueckfrage_halten"), [](const QStringList& a) {
                 if (a.isEmpty() || !GZustimmung)
                     return QStringLiteral("FEHLER rueckfrage_halten TEXT");
                 GZustimmung->Halten = a.join(QLatin1Char(' '));
                 return QStringLiteral("OK");
             }},
            {QStringLiteral("rueckfrage"), [](const QStringList&) {
                 return GZustimmung && GZustimmung->Schleife ? QStringLiteral("OK offen=1 ") + GZustimmung->Offen
                                                             : QStringLiteral("OK offen=0");
             }},
            {QStringLiteral("rueckfrage_antworten"), [](const QStringList& a) {
                 if (!GZustimmung || !GZustimmung->Schleife || a.size() != 1)
                     return QStringLiteral("FEHLER keine offene Rückfrage");
                 if (a[0] == QLatin1String("nein"))
                     GZustimmung->Antwort = TRueckfrageAntwort::Nein;
                 GZustimmung->Schleife->quit();
                 return QStringLiteral("OK");
             }},
            {QStringLiteral("clients"), [](const QStringList&) { return Clients(); }},
            {QStringLiteral("spaeter"), [this](const QStringList& a) {
                 const auto it = a.isEmpty() ? FBefehle.end() : FBefehle.find(a[0]);
                 if (it == FBefehle.end())
                     return QStringLiteral("FEHLER spaeter BEFEHL ...");
                 // Its own answer is dropped: the command may wait in a question's event loop.
                 QTimer::singleShot(0, this, [befehl = it->second, argumente = a.mid(1)] { (void)befehl(argumente); });
                 return QStringLiteral("OK");
             }},
            {QStringLiteral("abbild"), [](const QStringList& a) {
                 return a.size() == 1 && Schreibe(a[0], mehrplatz::TurnierAbbild().toUtf8()) ? QStringLiteral("OK")
                                                                                               : QStringLiteral("FEHLER abbild DATEI");
             }},
        };
        // A client notes when its rebuild has shown the tournament: the rebuild runs on this
        // thread in one go, so the first tick that sees the tournament comes right after it.
        if (!FBesitzer) {
            FAufbauUhr.setInterval(1);
            connect(&FAufbauUhr, &QTimer::timeout, this, [this] {
                if (Daten()->Turnier()) {
                    FAufgebaut = QDateTime::currentMSecsSinceEpoch();
                    FAufbauUhr.stop();
                }
            });
            FAufbauUhr.start();
        }
        FUhr.setInterval(1);
        connect(&FUhr, &QTimer::timeout, this, [this] { Schaue(); });
        FLeser = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(FLeser, &QSocketNotifier::activated, this, [this] { Lies(); });
    }

private:
    using TAntwort = QString;

    void Lies()
    {
        char puffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, puffer, sizeof puffer);
        if (n <= 0) {
            // The steering process is gone: end as "ende" would.
            FLeser->setEnabled(false);
            FFenster.close();
            QCoreApplication::quit();
            return;
        }
        FEingabe.append(puffer, n);
        qsizetype ende = 0;
        while ((ende = FEingabe.indexOf('\n')) >= 0) {
            const QString zeile = QString::fromUtf8(FEingabe.left(ende)).trimmed();
            FEingabe.remove(0, ende + 1);
            if (!zeile.isEmpty())
                Ausfuehren(zeile);
        }
    }

    void Ausfuehren(const QString& aZeile)
    {
        QStringList teile = aZeile.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString befehl = teile.takeFirst();
        if (befehl == QLatin1String("ende")) {
            Antworte(QStringLiteral("OK"));
            FLeser->setEnabled(false);
            FFenster.close();
            QCoreApplication::quit();
            return;
        }
        const auto it = FBefehle.find(befehl);
        Antworte(it == FBefehle.end() ? QStringLiteral("FEHLER unbekannter Befehl ") + befehl : it->second(teile));
    }

    static void Antworte(const QString& aText)
    {
        std::fputs((aText + QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
    }

    TAntwort Info() const
    {
        const TTurnier* turnier = Daten()->Turnier();
        if (!turnier)
            return QStringLiteral("OK turnier=0");
        int disziplinen = 0;
        int teams = 0;
        int tabs = 0;
        int ko = 0;
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* disziplin = turnier->Disziplin(slot);
            if (!disziplin)
                continue;
            ++disziplinen;
            teams += static_cast<int>(disziplin->Teams().size());
            if (disziplin->KORunde(TKORunde::Profi))
                ++ko;
            auto* seiten = FFenster.findChild<QTabWidget*>(QStringLiteral("PageControlDisziplinen"));
            if (QWidget* tab = FFenster.DisziplinTab(slot); seiten && tab && seiten->isTabVisible(seiten->indexOf(tab)))
                ++tabs;
        }
        const TDisziplin* od = turnier->Disziplin(0);
        const int runde = od && od->AktRunde() ? od->AktRunde()->Rundennummer() : 0;
        return QStringLiteral("OK turnier=1 disziplinen=%1 teams=%2 spiele=%3 offen=%4 tische=%5 runde=%6 ko=%7 tabs=%8")
            .arg(disziplinen)
            .arg(teams)
            .arg(turnier->SpieleAktuell().size())
            .arg(turnier->SpieleOffen().size())
            .arg(Daten()->TischListe().size())
            .arg(runde)
            .arg(ko)
            .arg(tabs);
    }

    static TAntwort Zustand(const QStringList& aArgumente)
    {
        if (aArgumente.size() != 1)
            return QStringLiteral("FEHLER zustand DATEI");
        if (!Daten()->Turnier())
            return QStringLiteral("FEHLER kein Turnier");
        return Schreibe(aArgumente[0], Daten()->GetTurnierdateiXML()) ? QStringLiteral("OK")
                                                                       : QStringLiteral("FEHLER schreiben");
    }

    TAntwort SpielStand(const QStringList& aArgumente) const
    {
        const TSpiel* spiel = aArgumente.size() == 1 ? mehrplatz::SpielMitID(aArgumente[0].toInt()) : nullptr;
        if (!spiel)
            return QStringLiteral("FEHLER kein Spiel");
        return QStringLiteral("OK beendet=%1 gewinner=%2 aufgerufen=%3 folge=%4 aufruf=%5")
            .arg(spiel->Beendet() ? 1 : 0)
            .arg(spiel->Gewinner())
            .arg(spiel->Aufgerufen() ? 1 : 0)
            .arg(spiel->SpielGewinner() ? spiel->SpielGewinner()->SpielID() : -1)
            .arg(spiel->Aufrufzeit().isValid() ? spiel->Aufrufzeit().toMSecsSinceEpoch() : -1);
    }

    static TAntwort Laufend()
    {
        QStringList ids;
        if (const TTurnier* turnier = Daten()->Turnier()) {
            for (const TSpiel* spiel : turnier->SpieleAktuell())
                ids << QString::number(spiel->SpielID());
        }
        return (QStringLiteral("OK ") + ids.join(QLatin1Char(' '))).trimmed();
    }

    TAntwort Bild(const QStringList& aArgumente)
    {
        if (aArgumente.size() != 1)
            return QStringLiteral("FEHLER bild DATEI");
        QApplication::processEvents();
        return FFenster.grab().save(aArgumente[0]) ? QStringLiteral("OK") : QStringLiteral("FEHLER speichern");
    }

    // The match's visible panel in the overview, or nullptr.
    TSpielPanel* PanelVon(int aSpielID) const
    {
        for (TSpielPanel* p : FFenster.findChildren<TSpielPanel*>()) {
            if (p->Spiel() && p->Spiel()->SpielID() == aSpielID && p->isVisible() && p->LblGewinnerTeam1)
                return p;
        }
        return nullptr;
    }

    static void Aufrufen(TSpielPanel& aPanel)
    {
        if (!aPanel.Spiel()->Aufgerufen() && aPanel.CheckBoxAufgerufen)
            QTest::mouseClick(aPanel.CheckBoxAufgerufen, Qt::LeftButton, {}, QPoint(4, aPanel.CheckBoxAufgerufen->height() / 2));
    }

    // The winner clicked on the match's panel in the overview, as a user at this PC does it.
    TAntwort Sieger(const QStringList& aArgumente)
    {
        if (aArgumente.size() != 2)
            return QStringLiteral("FEHLER sieger ID TEAM");
        const qint64 beginn = QDateTime::currentMSecsSinceEpoch();
        const int id = aArgumente[0].toInt();
        const int team = aArgumente[1].toInt();
        TSpielPanel* panel = PanelVon(id);
        if (!panel)
            return QStringLiteral("FEHLER kein sichtbares Panel");
        Aufrufen(*panel);
        QLabel* label = team == 2 ? panel->LblGewinnerTeam2 : panel->LblGewinnerTeam1;
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        return QStringLiteral("OK %1").arg(beginn);
    }

    // A discipline's start from its control panel, through the start and configuration dialogs.
    // aModus: the row of the play mode chosen in the configuration dialog.
    enum class Start { Schweizer, SingleKO, DoppelKO };
    TAntwort Starten(int aSlot, Start aStart, int aModus)
    {
        if (!FBesitzer)
            return QStringLiteral("FEHLER nur der Datenbesitzer");
        TDisziplinRollOut* panel = FFenster.RollOutVon(aSlot);
        auto* knopf = panel ? panel->Element<QPushButton>("BtnStarten") : nullptr;
        if (!knopf || !knopf->isEnabled())
            return QStringLiteral("FEHLER kein Startknopf");
        FFenster.SetStartDialogAnzeige([aStart, aModus](QDialog& aDialog) {
            if (auto* start = dynamic_cast<TDisziplinStartenDlg*>(&aDialog)) {
                start->show();
                QRadioButton* system = aStart == Start::SingleKO   ? start->ui->RBtnSingleKO
                                       : aStart == Start::DoppelKO ? start->ui->RBtnDoppelKO
                                                                   : start->ui->RBtnSchweizerSystem;
                QTest::mouseClick(system, Qt::LeftButton, {}, QPoint(6, system->height() / 2));
                QTest::mouseClick(start->ui->BtnStarten, Qt::LeftButton);
            } else if (auto* konfig = dynamic_cast<TDisziplinKonfigDlg*>(&aDialog)) {
                konfig->show();
                konfig->ui->ComboBoxSpielmodus_1->setCurrentIndex(aModus);
                QTest::mouseClick(konfig->ui->BtnWeiter, Qt::LeftButton);
            }
        });
        QTest::mouseClick(knopf, Qt::LeftButton);
        QApplication::processEvents();
        const TDisziplin* disziplin = Daten()->Turnier()->Disziplin(aSlot);
        return disziplin && disziplin->Gestartet() ? QStringLiteral("OK") : QStringLiteral("FEHLER nicht gestartet");
    }

    // The end of "OD"'s preliminaries from its control panel: the selection dialog gets the
    // number of teams of the professional bracket (and with "doppel" its double knock-out), the
    // table dialog its "Weiter".
    TAntwort EndrundeStarten(const QStringList& aArgumente)
    {
        const bool doppel = aArgumente.size() == 3 && aArgumente[2] == QLatin1String("doppel");
        if (!FBesitzer || aArgumente.isEmpty() || aArgumente.size() > 3 || (aArgumente.size() == 3 && !doppel))
            return QStringLiteral("FEHLER endrunde_starten N [T [doppel]] (Datenbesitzer)");
        TDisziplinRollOut* panel = FFenster.RollOutVon(0);
        auto* knopf = panel ? panel->Element<QPushButton>("BtnVorrundenBeenden") : nullptr;
        if (!knopf || knopf->isHidden() || !knopf->isEnabled())
            return QStringLiteral("FEHLER kein Knopf zum Beenden der Vorrunde");
        auto ohneTisch = std::make_shared<QString>(aArgumente.value(1));
        FFenster.SetStartDialogAnzeige([teams = aArgumente[0], ohneTisch, doppel](QDialog& aDialog) {
            aDialog.show();
            if (auto* auswahl = dynamic_cast<TKORundeAuswahlDlg*>(&aDialog)) {
                if (doppel)
                    auswahl->ui->ComboBoxProfiKOSystem->setCurrentIndex(KOSystemDoppel);
                QComboBox* liste = auswahl->ui->ComboBoxProfiKOTeams;
                liste->lineEdit()->selectAll();
                QTest::keyClicks(liste->lineEdit(), teams);
                QTest::mouseClick(auswahl->ui->BtnWeiter, Qt::LeftButton);
            } else if (auto* tische = dynamic_cast<TTischzuordnungDlgV2*>(&aDialog)) {
                // The table's cell in the bracket's column (its head "Profi") is pressed.
                QTableWidget* grid = tische->ui->GridTische;
                for (int spalte = 0; !ohneTisch->isEmpty() && spalte < grid->columnCount(); ++spalte) {
                    const QTableWidgetItem* kopf = grid->item(1, spalte);
                    if (!kopf || !kopf->text().startsWith(QLatin1String("Profi")))
                        continue;
                    for (int zeile = TTischzuordnungDlgV2::ErsteTischzeile; zeile < grid->rowCount(); ++zeile) {
                        const QTableWidgetItem* nummer = grid->item(zeile, 0);
                        if (nummer && nummer->text().trimmed() == *ohneTisch) {
                            emit grid->cellPressed(zeile, spalte);
                            ohneTisch->clear();
                            break;
                        }
                    }
                }
                QTest::mouseClick(tische->ui->BtnWeiter, Qt::LeftButton);
            }
        });
        QTest::mouseClick(knopf, Qt::LeftButton);
        QApplication::processEvents();
        const TDisziplin* disziplin = Daten()->Turnier()->Disziplin(0);
        if (!ohneTisch->isEmpty())
            return QStringLiteral("FEHLER kein Tisch ") + *ohneTisch;
        return disziplin && disziplin->ProfiKO() ? QStringLiteral("OK") : QStringLiteral("FEHLER keine KO-Runde");
    }

    // On the owner, the discipline in slot aArgumente[0] and the button aArgumente[1] of its
    // control panel, to be clicked; otherwise the answer of a failed aBefehl.
    struct TPanelKnopf {
        const TDisziplin* Disziplin = nullptr;
        QPushButton* Knopf = nullptr;
    };
    tl::expected<TPanelKnopf, QString> PanelKnopf(const QStringList& aArgumente, qsizetype aAnzahl, const QString& aBefehl) const
    {
        const TDisziplin* disziplin = aArgumente.size() == aAnzahl && Daten()->Turnier()
                                          ? Daten()->Turnier()->Disziplin(aArgumente[0].toInt())
                                          : nullptr;
        if (!FBesitzer || !disziplin)
            return tl::make_unexpected(QStringLiteral("FEHLER ") + aBefehl + QStringLiteral(" (Datenbesitzer)"));
        TDisziplinRollOut* panel = FFenster.RollOutVon(disziplin->ID());
        auto* knopf = panel ? panel->Element<QPushButton>(aArgumente[1].toLatin1().constData()) : nullptr;
        if (!knopf || knopf->isHidden() || !knopf->isEnabled())
            return tl::make_unexpected(QStringLiteral("FEHLER kein Knopf ") + aArgumente[1]);
        return TPanelKnopf{disziplin, knopf};
    }

    // A table's assignment changed while the discipline in aArgumente[0] runs: its control
    // panel's button aArgumente[1] opens the table dialog, which gets a press on the cell of
    // table aArgumente[3] in the discipline's column whose head starts with aArgumente[2]
    // ("Vorr", "Profi", ...), then its "Weiter". A missed cell answers with the dialog's heads.
    TAntwort TischUmschalten(const QStringList& aArgumente)
    {
        const auto gefunden = PanelKnopf(aArgumente, 4, QStringLiteral("tisch_umschalten SLOT KNOPF SPALTE TISCH"));
        if (!gefunden)
            return gefunden.error();
        const TDisziplin* disziplin = gefunden->Disziplin;
        QPushButton* knopf = gefunden->Knopf;
        auto gedrueckt = std::make_shared<bool>(false);
        auto koepfe = std::make_shared<QStringList>();
        FFenster.SetStartDialogAnzeige([kopf = disziplin->Bezeichnung(), spalte = aArgumente[2], nummer = aArgumente[3],
                                        gedrueckt, koepfe](QDialog& aDialog) {
            auto* tische = dynamic_cast<TTischzuordnungDlgV2*>(&aDialog);
            if (!tische)
                return;
            tische->show();
            QTableWidget* grid = tische->ui->GridTische;
            const auto text = [grid](int aZeile, int aSpalte) {
                const QTableWidgetItem* item = grid->item(aZeile, aSpalte);
                return item ? item->text().trimmed() : QString();
            };
            for (int s = 0; s < grid->columnCount(); ++s)
                *koepfe << text(0, s) + QLatin1Char('/') + text(1, s);
            int erste = 0;
            while (erste < grid->columnCount() && text(0, erste) != kopf)
                ++erste;
            for (int s = erste; s < grid->columnCount() && (s == erste || text(0, s).isEmpty()); ++s) {
                if (!text(1, s).startsWith(spalte))
                    continue;
                for (int zeile = TTischzuordnungDlgV2::ErsteTischzeile; zeile < grid->rowCount(); ++zeile) {
                    if (text(zeile, 0) == nummer) {
                        emit grid->cellPressed(zeile, s);
                        *gedrueckt = true;
                        break;
                    }
                }
                break;
            }
            QTest::mouseClick(tische->ui->BtnWeiter, Qt::LeftButton);
        });
        QTest::mouseClick(knopf, Qt::LeftButton);
        QApplication::processEvents();
        return *gedrueckt ? QStringLiteral("OK") : QStringLiteral("FEHLER keine Zelle unter ") + koepfe->join(QLatin1Char(' '));
    }

    // One table added in the owner's table dialog, which the control panel's button
    // aArgumente[1] of the running discipline in aArgumente[0] opens.
    TAntwort TischNeu(const QStringList& aArgumente)
    {
        const auto gefunden = PanelKnopf(aArgumente, 2, QStringLiteral("tisch_neu SLOT KNOPF"));
        if (!gefunden)
            return gefunden.error();
        const auto vorher = Daten()->TischListe().size();
        FFenster.SetStartDialogAnzeige([](QDialog& aDialog) {
            auto* tische = dynamic_cast<TTischzuordnungDlgV2*>(&aDialog);
            if (!tische)
                return;
            tische->show();
            tische->ui->EdtAnzahlTische->setValue(1);
            QTest::mouseClick(tische->ui->BtnAddTable, Qt::LeftButton);
            QTest::mouseClick(tische->ui->BtnWeiter, Qt::LeftButton);
        });
        QTest::mouseClick(gefunden->Knopf, Qt::LeftButton);
        QApplication::processEvents();
        return Daten()->TischListe().size() == vorher + 1 ? QStringLiteral("OK") : QStringLiteral("FEHLER kein neuer Tisch");
    }

    TAntwort RundeSpielen(const QStringList& aArgumente)
    {
        if (!FBesitzer || aArgumente.size() != 1)
            return QStringLiteral("FEHLER runde_spielen SEED (Datenbesitzer)");
        SetzeZufallsSeed(aArgumente[0].toULongLong());
        const int gespielt = mehrplatz::RundeSpielen(*Daten()->Turnier()->Disziplin(0));
        QApplication::processEvents();
        return QStringLiteral("OK %1").arg(gespielt);
    }

    TAntwort Ergebnis(const QStringList& aArgumente)
    {
        if (!FBesitzer || aArgumente.size() != 2)
            return QStringLiteral("FEHLER ergebnis ID TEAM (Datenbesitzer)");
        const qint64 beginn = QDateTime::currentMSecsSinceEpoch();
        TSpiel* spiel = mehrplatz::SpielMitID(aArgumente[0].toInt());
        if (!spiel)
            return QStringLiteral("FEHLER kein Spiel");
        mehrplatz::SpielBeenden(spiel, aArgumente[1].toInt());
        return QStringLiteral("OK %1").arg(beginn);
    }

    TAntwort ErgebnisEingabe(const QStringList& aArgumente)
    {
        TDisziplin* disziplin = aArgumente.size() == 2 && Daten()->Turnier() ? Daten()->Turnier()->Disziplin(aArgumente[0].toInt())
                                                                             : nullptr;
        if (!FBesitzer || !disziplin)
            return QStringLiteral("FEHLER ergebniseingabe SLOT 0|1 (Datenbesitzer)");
        disziplin->SetErgebnisEingabe(aArgumente[1] == QLatin1String("1"));
        // Clients that connect later download it with the tournament.
        return Daten()->SaveAsXML() ? QStringLiteral("OK") : QStringLiteral("FEHLER speichern");
    }

    TAntwort Zufallswerte(const QStringList& aArgumente)
    {
        TDisziplin* disziplin = aArgumente.size() == 2 && Daten()->Turnier() ? Daten()->Turnier()->Disziplin(aArgumente[0].toInt())
                                                                             : nullptr;
        bool zahl = false;
        const double wert = aArgumente.value(1).toDouble(&zahl);
        if (!FBesitzer || !disziplin || !zahl)
            return QStringLiteral("FEHLER zufallswerte SLOT W (Datenbesitzer)");
        for (TTeam* team : disziplin->Teams())
            team->SetZufallswert(wert);
        // Clients that connect later download it with the tournament.
        return Daten()->SaveAsXML() ? QStringLiteral("OK") : QStringLiteral("FEHLER speichern");
    }

    // More Swiss rounds than the control panel offers for the discipline's teams, as a tournament
    // file may carry them: the rounds beyond cannot avoid repeat meetings.
    TAntwort MaxRunden(const QStringList& aArgumente)
    {
        TDisziplin* disziplin = aArgumente.size() == 2 && Daten()->Turnier() ? Daten()->Turnier()->Disziplin(aArgumente[0].toInt())
                                                                             : nullptr;
        if (!FBesitzer || !disziplin)
            return QStringLiteral("FEHLER maxrunden SLOT N (Datenbesitzer)");
        disziplin->SetMaxRunden(aArgumente[1].toInt());
        // Kept in the discipline's snapshot, as the control panel keeps it: clients that connect
        // later rebuild from it.
        return disziplin->SaveStatusAsXML(disziplin->Bezeichnung() + QStringLiteral(": Runden (maximal) ") + aArgumente[1])
                   ? QStringLiteral("OK")
                   : QStringLiteral("FEHLER speichern");
    }

    // The dialogs run their own event loop: the click is made after the answer, so that this
    // process takes further commands while the dialog is open.
    TAntwort ErgebnisOeffnen(const QStringList& aArgumente)
    {
        TSpielPanel* panel = aArgumente.size() == 1 ? PanelVon(aArgumente[0].toInt()) : nullptr;
        if (!panel || !panel->LblUnentschieden)
            return QStringLiteral("FEHLER kein sichtbares Panel");
        Aufrufen(*panel);
        QPointer<QLabel> link = panel->LblUnentschieden;
        QTimer::singleShot(0, this, [link] {
            if (link)
                QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        });
        return QStringLiteral("OK");
    }

    TAntwort KODoppelklick(const QStringList& aArgumente)
    {
        const int id = aArgumente.size() == 1 ? aArgumente[0].toInt() : -1;
        const TSpiel* spiel = mehrplatz::SpielMitID(id);
        if (!FBesitzer || !spiel)
            return QStringLiteral("FEHLER ko_doppelklick ID (Datenbesitzer)");
        if (!spiel->Beendet()) {
            TSpielPanel* panel = PanelVon(id);
            if (!panel)
                return QStringLiteral("FEHLER kein sichtbares Panel");
            Aufrufen(*panel);
        }
        for (TKOPlanGrid* grid : FFenster.findChildren<TKOPlanGrid*>()) {
            const QAbstractItemModel* modell = grid->model();
            for (int zeile = 0; modell && zeile < modell->rowCount(); ++zeile) {
                for (int spalte = 0; spalte < modell->columnCount(); ++spalte) {
                    const TKOPlanZelle* zelle = grid->Modell().Zelle(zeile, spalte);
                    if (!zelle || zelle->Art != TKOPlanZelle::TArt::Name || zelle->Spiel != spiel)
                        continue;
                    const QPersistentModelIndex index(modell->index(zeile, spalte));
                    QPointer<TKOPlanGrid> ziel = grid;
                    // The bracket lies on a tab that is not shown: the double-click is the view's
                    // own signal for that cell.
                    QTimer::singleShot(0, this, [ziel, index] {
                        if (ziel && index.isValid())
                            emit ziel->doubleClicked(index);
                    });
                    return QStringLiteral("OK");
                }
            }
        }
        return QStringLiteral("FEHLER keine Zelle");
    }

    static TAntwort DialogOK(const QStringList& aArgumente)
    {
        auto* dialog = qobject_cast<TErgebnisEingabeDlg*>(QApplication::activeModalWidget());
        const int team = aArgumente.value(0).toInt();
        if (!dialog || (team != 1 && team != 2))
            return QStringLiteral("FEHLER kein Ergebnisdialog");
        // The team wins each open set with the most goals the set offers; the other side is
        // completed by the dialog.
        for (int spalte = 1; spalte <= dialog->Modell().Spalten() && !dialog->Modell().BestaetigenAktiv(); ++spalte) {
            QComboBox* box = dialog->ComboBox(spalte, team);
            if (!box || !dialog->Modell().SpalteAktiv(spalte))
                break;
            box->setCurrentIndex(box->count() - 1);
        }
        if (!dialog->Modell().BestaetigenAktiv())
            return QStringLiteral("FEHLER kein gültiges Ergebnis");
        auto* speichern = dialog->findChild<QPushButton*>(QStringLiteral("BtnSpeichern"));
        if (!speichern)
            return QStringLiteral("FEHLER kein Knopf");
        QTest::mouseClick(speichern, Qt::LeftButton);
        return QStringLiteral("OK");
    }

    // The owner's table of clients: "<id>:<active 0|1>:<lines waiting>" each.
    static TAntwort Clients()
    {
        auto* bus = dynamic_cast<TWorkerBus*>(WorkerBus());
        const auto* server = bus ? dynamic_cast<const TMultiuserServer*>(bus->Worker(QString(WorkerTaskMultiuser))) : nullptr;
        if (!server)
            return QStringLiteral("FEHLER kein Multiuser-Server");
        QStringList clients;
        for (const auto& client : server->Clients()) {
            if (client)
                clients << QStringLiteral("%1:%2:%3").arg(client->ClientID).arg(client->Aktiv ? 1 : 0).arg(client->Ausstehend);
        }
        return (QStringLiteral("OK ") + clients.join(QLatin1Char(' '))).trimmed();
    }

    TAntwort Aufbauzeit() const
    {
        if (FBesitzer || FAufgebaut < 0 || GVerbindenGeklickt < 0)
            return QStringLiteral("OK -1");
        return QStringLiteral("OK %1").arg(FAufgebaut - GVerbindenGeklickt);
    }

    TAntwort Beobachte(const QStringList& aArgumente)
    {
        if (aArgumente.size() != 1)
            return QStringLiteral("FEHLER beobachte ID");
        FBeobachtet.insert(aArgumente[0].toInt());
        FUhr.start();
        Schaue();
        return QStringLiteral("OK");
    }

    TAntwort Gesehen(const QStringList& aArgumente) const
    {
        const auto it = aArgumente.size() == 1 ? FGesehen.find(aArgumente[0].toInt()) : FGesehen.end();
        return QStringLiteral("OK %1").arg(it == FGesehen.end() ? -1 : it->second);
    }

    // Every millisecond: the watched matches that are finished now.
    void Schaue()
    {
        for (auto it = FBeobachtet.begin(); it != FBeobachtet.end();) {
            const TSpiel* spiel = mehrplatz::SpielMitID(*it);
            if (spiel && spiel->Beendet()) {
                FGesehen[*it] = QDateTime::currentMSecsSinceEpoch();
                it = FBeobachtet.erase(it);
            } else {
                ++it;
            }
        }
        if (FBeobachtet.empty())
            FUhr.stop();
    }

    TFormTurnier& FFenster;
    bool FBesitzer;
    QSocketNotifier* FLeser = nullptr;
    QByteArray FEingabe;
    std::map<QString, std::function<TAntwort(const QStringList&)>> FBefehle;
    QTimer FUhr;
    QTimer FAufbauUhr;
    qint64 FAufgebaut = -1;
    std::set<int> FBeobachtet;
    std::map<int, qint64> FGesehen;
};

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a display is there (screenshots under Xvfb).
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", ":/etc/localtime", 1);
    QApplication anwendung(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption rolle(QStringLiteral("rolle"), QStringLiteral("besitzer or client"), QStringLiteral("rolle"));
    const QCommandLineOption ordner(QStringLiteral("ordner"), QStringLiteral("program folder"), QStringLiteral("ordner"));
    const QCommandLineOption serverport(QStringLiteral("serverport"), QStringLiteral("owner's port"), QStringLiteral("port"));
    const QCommandLineOption clientport(QStringLiteral("clientport"), QStringLiteral("client's port"), QStringLiteral("port"),
                                        QStringLiteral("0"));
    const QCommandLineOption szenario(QStringLiteral("szenario"), QStringLiteral("owner's set-up"), QStringLiteral("name"),
                                      QStringLiteral("turnier"));
    const QCommandLineOption sprache(QStringLiteral("sprache"), QStringLiteral("de, en or fr"), QStringLiteral("sprache"),
                                     QStringLiteral("de"));
    const QCommandLineOption takt(QStringLiteral("takt"), QStringLiteral("the link's tick in ms (0: the program's)"),
                                  QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({rolle, ordner, serverport, clientport, szenario, sprache, takt});
    parser.process(anwendung);
    const bool besitzer = parser.value(rolle) == QLatin1String("besitzer");
    const auto port = static_cast<quint16>(parser.value(serverport).toUInt());
    if (!parser.isSet(ordner) || port == 0 || (!besitzer && parser.value(rolle) != QLatin1String("client"))) {
        std::fputs("FEHLER Aufruf: --rolle besitzer|client --ordner DIR --serverport N\n", stdout);
        return 2;
    }
    const QString programmordner = QDir(parser.value(ordner)).absolutePath();
    if (!RichteOrdnerEin(programmordner, besitzer, port, parser.value(sprache), parser.value(takt).toInt())) {
        std::fputs("FEHLER Programmordner\n", stdout);
        return 2;
    }
    SetzeProgrammVerzeichnis(programmordner);
    // Both sides listen on loopback only, on the ports of this run.
    TMultiuserAdressen adressen{QHostAddress(QHostAddress::LocalHost), besitzer ? port : quint16(0),
                                static_cast<quint16>(parser.value(clientport).toUInt())};
    SetzeMultiuserAdressen(adressen);

    TFormTurnier::TOptionen optionen;
    optionen.StartfensterPauseMs = 0;
    // The client's user connects to the owner of this run.
    optionen.ClientVerbindenAnzeige = [port](QDialog& aDialog) {
        auto* dialog = dynamic_cast<TClientVerbindenDlg*>(&aDialog);
        if (!dialog)
            return;
        dialog->show();
        dialog->ui->LabeledEditServer->setText(QStringLiteral("127.0.0.1"));
        dialog->ui->LabeledEditPort->setText(QString::number(port));
        GVerbindenGeklickt = QDateTime::currentMSecsSinceEpoch();
        QTest::mouseClick(dialog->ui->ButtonVerbinden, Qt::LeftButton);
    };
    const QString szenarioName = parser.value(szenario);
    const bool wiederherstellen = besitzer && szenarioName.startsWith(QLatin1String("wiederherstellen"));
    optionen.Startbildschirm = wiederherstellen;
    int ergebnis = 0;
    int startbildschirme = 0;
    {
        TFormTurnier fenster(optionen);
        if (wiederherstellen) {
            fenster.SetStartablaufAnzeige({[&startbildschirme](QDialog& aDialog) {
                                               auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                               if (!start)
                                                   return;
                                               aDialog.show();
                                               // A second start screen means the restore failed: quit.
                                               QAbstractButton* knopf = ++startbildschirme == 1 ? start->ui->BtnLaden : start->ui->BtnBeenden;
                                               QTest::mouseClick(knopf, Qt::LeftButton);
                                           },
                                           {},
                                           {}});
            const bool version = szenarioName.endsWith(QLatin1String("version"));
            fenster.SetWiederherstellenOeffnen([version](TTurnierWiederherstellenDlg& aDlg) {
                aDlg.show();
                QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
                if (version) {
                    QRadioButton* knopf = aDlg.ui->RadioButtonVersion;
                    QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2));
                    aDlg.ui->ListVersionen->selectRow(0);
                }
                QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
            });
        }
        fenster.FormCreate();
        if (fenster.Beenden())
            return 3;
        fenster.resize(1400, 900);
        fenster.show();
        Zustimmung zustimmung;
        GZustimmung = &zustimmung;
        Daten()->SetRueckfrage(&zustimmung);
        if (wiederherstellen) {
            if (!Daten()->Turnier()) {
                std::fputs("FEHLER nicht wiederhergestellt\n", stdout);
                return 4;
            }
        } else if (besitzer) {
            const auto eingerichtet = mehrplatz::BesitzerEinrichten(fenster, parser.value(szenario));
            if (!eingerichtet) {
                std::fputs((QStringLiteral("FEHLER ") + eingerichtet.error() + QLatin1Char('\n')).toUtf8().constData(), stdout);
                return 4;
            }
        }
        Treiber treiber(fenster, besitzer);
        std::fputs("BEREIT\n", stdout);
        std::fflush(stdout);
        ergebnis = QApplication::exec();
        Daten()->SetRueckfrage(nullptr);
    }
    return ergebnis;
}
