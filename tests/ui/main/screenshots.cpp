// Screenshots of the program's windows in a fixed scenario, for a person to look at: the start-up
// window at the end of its work and the main window with replies in its panes. Run under a real
// X server (scripts/screenshots.sh uses Xvfb); the PNGs go to the folder given as argument.

#include "screenshots.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "db/datenbankglobale.h"
#include "model/tdaten.h"
#include "net/tworkertask.h"
#include "support/spielerregisterdatei.h"
#include "ui/dialogs/tlivetickerzuruecksetzendlg.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/main/tformladenprogrammstart.h"
#include "ui/main/tformturnier.h"
#include "utility/programmpfad.h"

namespace {

// The window as it stands, not brought to the front first (the start-up window grabs itself
// from inside its own loop).
bool Speichere(QWidget* aFenster, const QString& aDatei)
{
    // The outcome is printed to stdout or, on failure, to stderr, and returned too, so that one
    // missing picture shows in the exit code while the later ones are still taken.
    const bool ok = aFenster->grab().save(aDatei);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "geschrieben:" : "nicht geschrieben:", qPrintable(aDatei));
    return ok;
}

} // namespace

// Builds a program directory of its own, opens the main window on it and photographs one scenario
// after the other on the same data. A directory that cannot be filled ends the run at once with 1;
// a picture that cannot be saved only clears ok, and the run goes on to the end.
int main(int argc, char** argv)
{
    // Replaces a TZ from the environment, and does so before QApplication exists, so that Qt
    // starts with the machine's own zone.
    setenv("TZ", ":/etc/localtime", 1);
    QApplication anwendung(argc, argv);
    const QString ziel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(ziel);

    // Declared before the main window and therefore destroyed after it: the folder with the
    // settings and the player register is still there while the window shuts down.
    QTemporaryDir ordner;
    SetzeProgrammVerzeichnis(ordner.path());
    QDir(ordner.path()).mkpath(QStringLiteral("config"));
    QDir(ordner.path()).mkpath(QStringLiteral("db"));
    QStringList spieler;
    // Each %1 takes the same number, so i = 7 gives id 7, 'Spieler7', number '07-7' and local id
    // 7.
    for (int i = 1; i <= 40; ++i)
        spieler << QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid) "
                                  "VALUES (%1, 'Spieler%1', 'Vorname', '07-%1', 'N', %1)")
                       .arg(i);
    spieler << QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES ('LastChange', '1717000000')");
    if (!ErstelleSpielerregister(ordner.filePath(QStringLiteral("db/spieler.sqlite")), spieler))
        return 1;
    // Two web hosts answer on loopback, the third and the database do not.
    QTcpServer internet;
    QTcpServer verband;
    // Port 0 lets the system choose a free port. Both servers must listen before the settings are
    // written, since serverPort() gives the chosen number only from then on.
    internet.listen(QHostAddress::LocalHost, 0);
    verband.listen(QHostAddress::LocalHost, 0);
    QFile ini(ordner.filePath(QStringLiteral("config/Quib.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[ONLINECHECK]\r\nInternetHost=127.0.0.1\r\nInternetPort=" + QByteArray::number(internet.serverPort())
              + "\r\nVerbandHost=127.0.0.1\r\nVerbandPort=" + QByteArray::number(verband.serverPort())
              + "\r\nQuibInfoHost=127.0.0.1\r\nQuibInfoPort=1\r\n");
    // Closing writes out what is still buffered, so the settings are complete on disk before the
    // main window is created.
    ini.close();

    // Speichere stands to the left of && wherever ok is updated. The other way round, one failure
    // would keep the later pictures from being taken.
    bool ok = true;
    TFormTurnier::TOptionen optionen;
    optionen.StartfensterPauseMs = 0;
    TFormTurnier fenster(optionen);
    fenster.FormCreate();

    {
        TFormLadenProgrammstart start(&fenster);
        start.Init(TFormLadenProgrammstart::ModusProgrammstart);
        start.SetSchliessPause(1000);
        QTimer pruefen;
        // exec() below blocks until the start-up window closes, so the picture has to come from a
        // timer inside its loop. An active Timer1 is taken as the sign that the work is done; the
        // closing pause of 1000 ms leaves room for many ticks of 20 ms.
        QObject::connect(&pruefen, &QTimer::timeout, [&] {
            if (start.Timer1()->isActive()) {
                // Stopped first, so that only one picture is taken. Passing the address picks the
                // overload above; the one taking a reference would raise the window and process
                // events from within this handler.
                pruefen.stop();
                ok = Speichere(&start, ziel + QStringLiteral("/startfenster.png")) && ok;
            }
        });
        pruefen.start(20);
        start.exec();
    }

    {
        // The start screen as the data owner sees it first, then in each language as its menu
        // switches it.
        TTurnierstartDlg startbildschirm(&fenster);
        startbildschirm.show();
        QApplication::processEvents();
        ok = Speichere(&startbildschirm, ziel + QStringLiteral("/startbildschirm.png")) && ok;
        // The menu item's object name and the ending of the file name: MenuItemEnglish gives
        // startbildschirm_en.png.
        const std::pair<const char*, const char*> sprachen[] = {
            {"MenuItemDeutsch", "de"}, {"MenuItemEnglish", "en"}, {"MenuItemFrancais", "fr"}};
        for (const auto& [menuepunkt, kurz] : sprachen) {
            startbildschirm.MenuItem(menuepunkt)->trigger();
            QApplication::processEvents();
            ok = Speichere(&startbildschirm, ziel + QStringLiteral("/startbildschirm_%1.png").arg(QLatin1String(kurz))) && ok;
        }
        // Back to German, or the windows photographed from here on would appear in French, the
        // last language of the loop.
        startbildschirm.MenuItem("MenuItemDeutsch")->trigger();
    }

    {
        // The live-ticker reset's pane after a run, with the lines the database writes.
        TLivetickerZuruecksetzenDlg reset(
            [](ILadeFortschrittPort& aPane, std::function<void()> aFertig) {
                aPane.MemoZeile(QStringLiteral("Liveticker für Turnier mit ID 4711 neu initialisiert"));
                // Three disciplines of eight lines each, with the heading 25 in all. Team IDs are
                // spaced by ten per discipline, so d = 1 and t = 2 gives 5012 and no ID comes
                // twice.
                for (int d = 0; d < 3; ++d) {
                    aPane.MemoZeile(QStringLiteral("Disziplin neu initialisiert mit ID %1").arg(900 + d));
                    for (int t = 0; t < 6; ++t)
                        aPane.MemoZeile(QStringLiteral("Team neu initialisiert mit ID %1").arg(5000 + d * 10 + t));
                    aPane.MemoZeile(QStringLiteral("Vorrunde neu initialisiert mit ID %1").arg(70 + d));
                }
                // The run reports its end before it returns, so nothing is left pending when the
                // picture is taken.
                aFertig();
                return true;
            },
            &fenster);
        reset.show();
        reset.BtnReinitLivetickerClick();
        ok = Speichere(&reset, ziel + QStringLiteral("/liveticker_zuruecksetzen.png")) && ok;
    }

    fenster.show();
    // One line of each reply kind, so that the picture shows them side by side.
    fenster.WriteUploadLog(AntwortInfo, QStringLiteral("Speichere Turnierdatei..."));
    fenster.WriteUploadLog(AntwortErfolg, QStringLiteral("Speichern abgeschlossen"));
    fenster.WriteUploadLog(AntwortWarnung, QStringLiteral("Upload verzögert"));
    fenster.WriteUploadLog(AntwortFehler, QStringLiteral("Upload fehlgeschlagen"));
    fenster.WriteUploadLog(AntwortUpload, QStringLiteral("Ergebnisse hochgeladen"));
    fenster.WriteStatusLog(QStringLiteral("0###1###DBT1###17###Spiel gestartet"));
    fenster.ShowDatenbankStatus(TDatenbankStatus::Verbunden, QStringLiteral("Datenbank aktualisiert."));
    // Each step starts the next from its own timer, which keeps the pictures in order and gives
    // the event loop time to lay out and paint the page just chosen. The lambdas hold main's
    // locals by reference; these outlive them because main waits in exec() below.
    QTimer::singleShot(300, &fenster, [&] {
        ok = Speichere(&fenster, ziel + QStringLiteral("/hauptfenster.png")) && ok;
        auto* seiten = fenster.findChild<QTabWidget*>(QStringLiteral("PageControlDisziplinen"));
        QWidget* expert = fenster.findChild<QWidget*>(QStringLiteral("TabSheetExpert"));
        seiten->setTabVisible(seiten->indexOf(expert), true);
        seiten->setCurrentWidget(expert);
        QTimer::singleShot(200, &fenster, [&] {
            ok = Speichere(&fenster, ziel + QStringLiteral("/hauptfenster_expert.png")) && ok;
            // The live-score and app pages, each brought to the front by its menu item.
            fenster.findChild<QAction*>(QStringLiteral("MenuItemKozoom"))->trigger();
            fenster.WriteKozoomLog(AntwortInfo, QStringLiteral("LiveScore Livestream Verbindung aufgebaut..."));
            QTimer::singleShot(200, &fenster, [&] {
                ok = Speichere(&fenster, ziel + QStringLiteral("/hauptfenster_livescore.png")) && ok;
                fenster.findChild<QAction*>(QStringLiteral("MenuItemTamberinApp"))->trigger();
                QTimer::singleShot(200, &fenster, [&] {
                    ok = Speichere(&fenster, ziel + QStringLiteral("/hauptfenster_app.png")) && ok;
                    // These scenarios need the open main window and run one after another in this
                    // handler; the window is closed only when the last has returned.
                    ok = MeldungenFotos(fenster, ziel) && ok;
                    ok = SprachenFotos(fenster, ziel) && ok;
                    ok = UebersichtFotos(fenster, ziel) && ok;
                    ok = MenueFotos(fenster, ziel) && ok;
                    // Ends exec() below, as Qt by default quits when the last window is closed.
                    fenster.close();
                });
            });
        });
    });
    QApplication::exec();
    // The main window is closed but not yet destroyed. The result dialogs come first because they
    // clear their discipline away again, while the display settings put a new tournament in place
    // of the current one.
    ok = ErgebnisDialogeFotografieren(ziel) && ok;
    ok = AnzeigeDialogeFotografieren(ziel) && ok;
    return ok ? 0 : 1;
}
