// The overview of the main window with a Swiss round on four tables: a fresh call, a call
// half faded, a faded call and a due re-call in the re-call area; the re-call area empty, and
// two re-calls in a small and a wide window in each language.

#include "screenshots.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QTabWidget>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/main/tformturnier.h"

bool UebersichtFotos(TFormTurnier& aFenster, const QString& aZiel)
{
    TDaten* daten = Daten();
    daten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier* turnier = daten->Turnier();
    turnier->SetName(QStringLiteral("Stadtmeisterschaft"));
    turnier->SetBackupVerz();
    GBackupController()->SetTurnier(turnier);
    TTurnierController* controller = GTurnierController();
    controller->SetTurnier(turnier);

    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(0);
    neu->SetBezeichnung(QStringLiteral("OD"));
    neu->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    neu->SetRundenSystem(TDisziplin::SystemSchweizer);
    neu->SetMaxRunden(3);
    TDisziplin* disziplin = neu.get();
    turnier->SetDisziplin(0, std::move(neu));
    disziplin->SetBackupVerz();
    const QStringList namen = {QStringLiteral("Adler"),  QStringLiteral("Berger"), QStringLiteral("Colbert"),
                               QStringLiteral("Dorn"),   QStringLiteral("Eckert"), QStringLiteral("Fink"),
                               QStringLiteral("Graf"),   QStringLiteral("Hahn"),   QStringLiteral("Iske"),
                               QStringLiteral("Jung"),   QStringLiteral("Keller"), QStringLiteral("Lang"),
                               QStringLiteral("Moser"),  QStringLiteral("Nagel"),  QStringLiteral("Ott"),
                               QStringLiteral("Pohl"),   QStringLiteral("Quast"),  QStringLiteral("Rieger"),
                               QStringLiteral("Sommer"), QStringLiteral("Thiel")};
    qint64 id = 9000;
    for (int i = 0; i + 1 < namen.size(); i += 2) {
        auto team = std::make_unique<TTeam>(-1, 0);
        for (int k = 0; k < 2; ++k) {
            auto spieler = std::make_unique<TSpieler>();
            spieler->SetID(++id);
            spieler->SetSpielernummer(QStringLiteral("07-%1").arg(id));
            spieler->SetNachname(namen[i + k]);
            spieler->SetVorname(k == 0 ? QStringLiteral("Anna") : QStringLiteral("Bernd"));
            TSpieler* s = daten->AddSpieler(std::move(spieler));
            k == 0 ? team->SetSpieler1(s) : team->SetSpieler2(s);
        }
        team->SetAngemeldet(true);
        TTeam* t = disziplin->AddTeam(std::move(team));
        t->Spieler1()->AddTeam(t, disziplin, false);
        t->Spieler2()->AddTeam(t, disziplin, false);
    }
    for (int nr = 1; nr <= 4; ++nr) {
        auto tisch = std::make_unique<TTisch>(nr);
        tisch->SetAktiv(true);
        for (int art = 0; art < TTisch::AnzahlRundenarten; ++art)
            tisch->SetZuordnung(0, art, true);
        daten->AddTisch(std::move(tisch));
    }
    disziplin->SetGestartet(true);
    aFenster.TurnierInstallieren(turnier);
    disziplin->ErstelleErsteRunde();
    aFenster.UebersichtAnpassen();
    aFenster.UpdateSpieleUebersicht();

    const std::vector<TSpiel*> laufend = turnier->SpieleAktuell();
    if (laufend.size() < 4)
        return false;
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Called now, 100 s ago, 5 minutes ago (faded), and one with a due re-call of team 2.
    const int alter[] = {0, 100, 300, 20};
    for (std::size_t i = 0; i < 4; ++i) {
        controller->SpielAufrufen(laufend[i], false);
        laufend[i]->SetAufrufzeit(jetzt.addSecs(-alter[i]));
    }
    aFenster.Timer1Tick(jetzt);
    auto* seiten = aFenster.findChild<QTabWidget*>(QStringLiteral("PageControlDisziplinen"));
    seiten->setCurrentIndex(0);
    // The window of a small laptop before any re-call: the left bar's re-call area says so.
    const QSize groesse = aFenster.size();
    aFenster.resize(1024, 768);
    bool ok = Speichere(aFenster, aZiel + QStringLiteral("/uebersicht_ohne_wiederaufruf_1024.png"));
    aFenster.resize(groesse);
    controller->VorrundenSpielWiederaufruf(laufend[3], 1, 2);
    laufend[3]->SetWiederaufrufZeitpunkt(1, jetzt.addSecs(-200));
    aFenster.Timer1Tick(jetzt);
    // The layouts settle level by level.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool geschrieben = aFenster.grab().save(aZiel + QStringLiteral("/uebersicht.png"));
    std::printf("%s %s\n", geschrieben ? "geschrieben:" : "nicht geschrieben:", qPrintable(aZiel + QStringLiteral("/uebersicht.png")));
    ok = geschrieben && ok;
    // The same overview with its headline and left bar in English and French.
    for (const auto& [menuepunkt, kurz] : {std::pair{"MenuItemEnglish", "en"}, std::pair{"MenuItemFrancais", "fr"},
                                           std::pair{"MenuItemDeutsch", "de"}}) {
        if (QAction* punkt = aFenster.findChild<QAction*>(QString::fromLatin1(menuepunkt)); punkt && !punkt->isChecked())
            punkt->trigger();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (QString::fromLatin1(kurz) != QStringLiteral("de"))
            ok = Speichere(aFenster, aZiel + QStringLiteral("/uebersicht_") + QString::fromLatin1(kurz) + QStringLiteral(".png")) && ok;
    }
    // A second re-call, of the first team of another match: the re-call lines on both sides of
    // the result rows and two panels in the re-call area, on a small laptop and on a wide
    // screen, in each language.
    controller->VorrundenSpielWiederaufruf(laufend[1], 1, 1);
    for (const auto& [menuepunkt, kurz] : {std::pair{"MenuItemDeutsch", "de"}, std::pair{"MenuItemEnglish", "en"},
                                           std::pair{"MenuItemFrancais", "fr"}}) {
        if (QAction* punkt = aFenster.findChild<QAction*>(QString::fromLatin1(menuepunkt)); punkt && !punkt->isChecked())
            punkt->trigger();
        aFenster.Timer1Tick(jetzt);
        for (const QSize fenster : {QSize(1024, 768), QSize(1600, 900)}) {
            aFenster.resize(fenster);
            ok = Speichere(aFenster, aZiel + QStringLiteral("/uebersicht_wiederaufrufe_%1_%2.png").arg(fenster.width()).arg(QString::fromLatin1(kurz)))
                 && ok;
        }
    }
    if (QAction* punkt = aFenster.findChild<QAction*>(QStringLiteral("MenuItemDeutsch")); punkt && !punkt->isChecked())
        punkt->trigger();
    aFenster.resize(groesse);
    return ok;
}
