// A screenshot of the registration dialog in pre-registration mode with a waiting list, for a
// person to look at. Run under a real X server (Xvfb); the PNG goes to the path given.

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/registration/tteamsdlg.h"
#include "utility/programmpfad.h"

int main(int argc, char** argv)
{
    QApplication anwendung(argc, argv);
    const QString ziel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("anmeldung.png");
    QTemporaryDir ordner;
    SetzeProgrammVerzeichnis(ordner.path());
    QDir(ordner.path()).mkpath(QStringLiteral("config"));
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier& turnier = *daten->Turnier();
    turnier.SetStartgeldMitglieder(10);
    const struct {
        int Slot;
        const char* Kurz;
        bool Einzel;
        int Kategorie;
    } disziplinen[] = {{0, "OD", false, 0}, {1, "OE", true, 0}, {4, "DD", false, 2}, {5, "DE", true, 2}};
    for (const auto& d : disziplinen) {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(d.Slot);
        disziplin->SetBezeichnung(QString::fromLatin1(d.Kurz));
        disziplin->SetEinzel(d.Einzel);
        disziplin->SetKategorie(d.Kategorie);
        disziplin->SetMaxTeilnehmer(d.Slot == 1 ? 6 : -1);
        turnier.SetDisziplin(d.Slot, std::move(disziplin));
    }
    const char* namen[] = {"Adler", "Becker", "Claasen", "Dorn", "Engel", "Fuchs", "Graf", "Hahn", "Iser", "Jung", "Kern", "Lang"};
    TDisziplin* oe = turnier.Disziplin(1);
    for (int i = 0; i < 12; ++i) {
        auto s = std::make_unique<TSpieler>();
        s->SetID(100 + i);
        s->SetSpielernummer(QStringLiteral("07-%1").arg(100 + i));
        s->SetNachname(QString::fromLatin1(namen[i]));
        s->SetVorname(i % 2 ? QStringLiteral("Eva") : QStringLiteral("Max"));
        s->SetGeschlecht(i % 2 == 0);
        s->SetKategorie(i % 2 ? 2 : 1);
        s->SetLizenz(QString(QLatin1Char("ABC "[i % 4])));
        s->SetVerein(QStringLiteral("TFC Kicker"));
        TSpieler* spieler = daten->AddSpieler(std::move(s));
        if (i < 9) {
            auto team = std::make_unique<TTeam>(-1, 1);
            team->SetSpieler1(spieler);
            team->SetEinzel(true);
            team->SetBezahlt(i % 3 != 0);
            team->SetAngemeldet(true);
            team->SetTeamnr(i + 1);
            team->SetZeitpunkt_Anmeldung(QDateTime(QDate(2026, 3, 1), QTime(9, i)));
            spieler->AddTeam(team.get(), oe, false);
            oe->AddTeam(std::move(team));
        }
    }
    int ok = 1;
    {
        TTeamsDlg dlg;
        dlg.Init(true, true, -1);
        dlg.resize(1264, 782);
        dlg.show();
        dlg.GridSpielerDblClick(9);
        dlg.GridSpielerDblClick(11);
        // The tab with the discipline that overflows.
        dlg.findChild<QTabWidget*>(QStringLiteral("PageControlTeamlisten"))->setCurrentIndex(1);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        ok = dlg.grab().save(ziel) ? 0 : 1;
        std::printf("%s %s\n", ok == 0 ? "geschrieben:" : "nicht geschrieben:", qPrintable(ziel));
    }
    daten->Free();
    return ok;
}
