#pragma once

// Benchmarks on the real main window: a widget application on three offscreen monitors side by
// side (the window on the first, an information screen on each other), the window started with
// start-up checks that find and load nothing, and the helpers to wait for and time its work.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <time.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "db/datenbankglobale.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/tspielpanel.h"
#include "ui/main/programmstartdienste.h"
#include "ui/main/tformturnier.h"
#include "utility/erreichbarkeit.h"
#include "utility/programmpfad.h"

inline QString MonitorKonfiguration(const QTemporaryDir& aOrdner)
{
    const QString datei = aOrdner.filePath(QStringLiteral("monitore.json"));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("{\"screens\": [{\"name\": \"M0\", \"x\": 0, \"y\": 0, \"width\": 1600, \"height\": 1000},"
            " {\"name\": \"M1\", \"x\": 1600, \"y\": 0, \"width\": 1280, \"height\": 1024},"
            " {\"name\": \"M2\", \"x\": 2880, \"y\": 0, \"width\": 1280, \"height\": 1024}]}");
    return datei;
}

// Runs aHauptteil with the application's arguments inside that application, unless the caller
// chose a platform of its own: "-platform" on the command line, or QT_QPA_PLATFORM naming
// another platform than offscreen (an X window under Xvfb).
inline int MitDreiMonitoren(int aArgc, char** aArgv, const std::function<int(int&, char**)>& aHauptteil)
{
    const QByteArray umgebung = qgetenv("QT_QPA_PLATFORM");
    bool plattform = !umgebung.isEmpty() && !umgebung.startsWith("offscreen");
    for (int i = 1; i < aArgc; ++i)
        plattform = plattform || std::strcmp(aArgv[i], "-platform") == 0;
    QTemporaryDir ordner;
    std::vector<char*> argumente(aArgv, aArgv + aArgc);
    QByteArray schalter = "-platform";
    QByteArray wert = "offscreen:configfile=" + MonitorKonfiguration(ordner).toLocal8Bit();
    if (!plattform) {
        argumente.push_back(schalter.data());
        argumente.push_back(wert.data());
    }
    int anzahl = static_cast<int>(argumente.size());
    argumente.push_back(nullptr);
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    QApplication anwendung(anzahl, argumente.data());
    return aHauptteil(anzahl, argumente.data());
}

// Start-up checks that find nothing and load nothing: the benchmarks measure the window.
class StilleDienste : public IProgrammstartDienste
{
public:
    TErreichbarkeit Pruefe(const QString&, int, int) override { return {}; }
    bool ZentraleDatenbankVorhanden() override { return false; }
    void InitDB(ILadeFortschrittPort&) override {}
    void AktualisiereLokaleSpielerDB(const TStartFortschritt&) override {}
    void LadeBenutzerliste() override {}
    void LadeSpielerListe(ILadeFortschrittPort&) override {}
    void SynchronisiereLokalesRegister(ILadeFortschrittPort&) override {}
    QString LokaleSpielerDBVersion() override { return {}; }
};

// The main window as the program creates it, with aOrdner as program folder (logging only
// warnings) and aDienste as its start-up checks, without the start-up window's closing pause.
inline std::unique_ptr<TFormTurnier> StilleHauptfenster(const QTemporaryDir& aOrdner, IProgrammstartDienste& aDienste)
{
    SetzeProgrammVerzeichnis(aOrdner.path());
    QDir(aOrdner.path()).mkpath(QStringLiteral("config"));
    QFile ini(aOrdner.filePath(QStringLiteral("config/Quib.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[NXLOGGING]\r\nLogLevel=2\r\n[DBLOGGING]\r\nLogLevel=2\r\n");
    ini.close();
    TFormTurnier::TOptionen optionen;
    optionen.StartDienste = &aDienste;
    optionen.StartfensterPauseMs = 0;
    auto fenster = std::make_unique<TFormTurnier>(optionen);
    fenster->FormCreate();
    return fenster;
}

// Runs the event loop until nothing is left to do: posted events, layouts and the repaint.
inline void BisRuhig()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The CPU time of the calling thread (ms): on a loaded machine it tells the work apart from
// the waiting for a core.
inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Installs aTurnier in the window, shows both at 1600 x 1000 with both information screens, as
// at the venue, and waits until everything is drawn.
inline void ZeigeMitInfobildschirmen(TFormTurnier& aFenster, TTurnier* aTurnier)
{
    GTurnierController()->SetTurnier(aTurnier);
    aFenster.resize(1600, 1000);
    aFenster.show();
    aFenster.TurnierInstallieren(aTurnier);
    aFenster.TurnierAnzeigen();
    if (!aFenster.InfofensterSichtbar())
        aFenster.BtnInfofensterClick();
    BisRuhig();
}

// A discipline's start dialogs answered as a director starting the Swiss system would: the start
// dialog chooses it, the configuration dialog goes on; aVorDemStart runs just before that click.
inline void SchweizerStartdialoge(TFormTurnier& aFenster, std::function<void()> aVorDemStart = {})
{
    aFenster.SetStartDialogAnzeige([vorDemStart = std::move(aVorDemStart)](QDialog& aDialog) {
        if (auto* schweizer = aDialog.findChild<QRadioButton*>(QStringLiteral("RBtnSchweizerSystem"))) {
            aDialog.show();
            schweizer->setChecked(true);
            if (auto* starten = aDialog.findChild<QPushButton*>(QStringLiteral("BtnStarten")))
                starten->click();
        } else if (auto* weiter = aDialog.findChild<QPushButton*>(QStringLiteral("BtnWeiter"))) {
            aDialog.show();
            if (vorDemStart)
                vorDemStart();
            weiter->click();
        }
        aDialog.hide();
    });
}

// Closes the window and frees what the program's start created, as the program's end does.
inline void HauptfensterAbbauen(std::unique_ptr<TFormTurnier>& aFenster)
{
    aFenster.reset();
    while (TDaten* daten = Daten())
        daten->Free();
    Uebersichten().clear();
    DatenbankGlobaleFreigeben();
    SetzeProgrammVerzeichnis(QString());
}

// Running matches with an overview panel, called (aAufgerufen) or not.
inline std::vector<TSpiel*> Laufende(bool aAufgerufen)
{
    std::vector<TSpiel*> spiele;
    for (TSpiel* spiel : Daten()->Turnier()->SpieleAktuell()) {
        if (spiel->Aufgerufen() == aAufgerufen && !spiel->Beendet() && spiel->SpielPanelUebersicht())
            spiele.push_back(spiel);
    }
    return spiele;
}

inline TSpielPanel* Uebersichtspanel(const TSpiel* aSpiel)
{
    return dynamic_cast<TSpielPanel*>(aSpiel->SpielPanelUebersicht());
}

// A click on the call box of aSpiel's overview panel; false when the box is not there.
inline bool KlickeAufruf(const TSpiel* aSpiel)
{
    TSpielPanel* panel = Uebersichtspanel(aSpiel);
    if (!panel || !panel->CheckBoxAufgerufen || !panel->CheckBoxAufgerufen->isVisible())
        return false;
    QTest::mouseClick(panel->CheckBoxAufgerufen, Qt::LeftButton, {}, QPoint(6, panel->CheckBoxAufgerufen->height() / 2));
    return true;
}

// A click on the winner link of team 1 on aSpiel's overview panel.
inline bool KlickeGewinner(const TSpiel* aSpiel)
{
    TSpielPanel* panel = Uebersichtspanel(aSpiel);
    if (!panel || !panel->LblGewinnerTeam1 || !panel->LblGewinnerTeam1->isVisible())
        return false;
    QTest::mouseClick(panel->LblGewinnerTeam1, Qt::LeftButton);
    return true;
}

// A new, empty tournament named aName on the data hub, with its backup folder; nullptr when the
// program's start made no hub.
inline TTurnier* NeuesTurnierImHub(const QString& aName)
{
    TDaten* daten = Daten();
    if (!daten)
        return nullptr;
    daten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier* turnier = daten->Turnier();
    turnier->SetName(aName);
    turnier->SetBackupVerz();
    return turnier;
}

// An empty doubles discipline "D<aSlot>" ("Doppel <aSlot>", five rounds) in slot aSlot.
inline TDisziplin* NeueDoppelDisziplin(TTurnier& aTurnier, int aSlot)
{
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(aSlot);
    disziplin->SetBezeichnung(QStringLiteral("D%1").arg(aSlot));
    disziplin->SetBezeichnungLang(QStringLiteral("Doppel %1").arg(aSlot));
    disziplin->SetMaxRunden(5);
    TDisziplin* zeiger = disziplin.get();
    aTurnier.SetDisziplin(aSlot, std::move(disziplin));
    return zeiger;
}

// aAnzahl active tables, numbered from 1, for every kind of round of the disciplines in slots
// 0 to aDisziplinen - 1.
inline void NeueTischeFuerAlle(TDaten& aDaten, int aAnzahl, int aDisziplinen)
{
    for (int nr = 1; nr <= aAnzahl; ++nr) {
        auto tisch = std::make_unique<TTisch>(nr);
        tisch->SetAktiv(true);
        for (int d = 0; d < aDisziplinen; ++d) {
            for (int art = 0; art < TTisch::AnzahlRundenarten; ++art)
                tisch->SetZuordnung(d, art, true);
        }
        aDaten.AddTisch(std::move(tisch));
    }
}
