// A screenshot of the registration dialog in pre-registration mode with a waiting list, for a
// person to look at. Run under a real X server (Xvfb); the PNG goes to the path given.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

#include <pugixml.hpp>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "model/teinstellungen.h"
#include "ui/registration/tspieleredit.h"
#include "ui/registration/tteamsdlg.h"
#include "utility/programmpfad.h"

// Fills the data hub with one tournament and twelve players, then opens the registration dialog
// three times and saves a grab of it each time. The three blocks run in order on the same
// tournament, so teams and disciplines added by one are still there for the next. Each dialog
// lives only in its own block and is gone before the next block changes the data and before the
// hub is freed. The exit code is 0 only when all three pictures were saved.
int main(int argc, char** argv)
{
    // Must come before the arguments are read: QApplication takes Qt's own options out of argc and
    // argv, so with "-platform xcb bild.png" argv[1] is "bild.png" afterwards.
    QApplication anwendung(argc, argv);
    const QString ziel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("anmeldung.png");
    QTemporaryDir ordner;
    // Set before the hub is created, so that the program directory is already the temporary
    // folder, which is removed with its contents when ordner goes out of scope.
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
        // OE takes six, and the loop below registers nine singles in it, so three are over the
        // limit and give the waiting list.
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
        // Indexes the four characters of the literal: players 0, 1 and 2 get A, B and C, player 3
        // a blank, player 4 an A again.
        s->SetLizenz(QString(QLatin1Char("ABC "[i % 4])));
        s->SetVerein(QStringLiteral("TFC Kicker"));
        // The hub owns the player from here on and s is empty; the returned pointer is what the
        // teams refer to.
        TSpieler* spieler = daten->AddSpieler(std::move(s));
        // Adler to Iser (0 to 8) get a single in OE; Jung, Kern and Lang (9 to 11) stay without a
        // team for the later pictures.
        if (i < 9) {
            auto team = std::make_unique<TTeam>(-1, 1);
            team->SetSpieler1(spieler);
            team->SetEinzel(true);
            // Players 0, 3 and 6 remain unpaid, so the list shows both states.
            team->SetBezahlt(i % 3 != 0);
            team->SetAngemeldet(true);
            team->SetTeamnr(i + 1);
            // One minute apart, 9:00 to 9:08, so the times follow the team numbers 1 to 9.
            team->SetZeitpunkt_Anmeldung(QDateTime(QDate(2026, 3, 1), QTime(9, i)));
            // The player gets the raw pointer before the discipline takes ownership; after the
            // move team.get() would be null.
            spieler->AddTeam(team.get(), oe, false);
            oe->AddTeam(std::move(team));
        }
    }
    // Counts as failed until the first picture is saved; it becomes the exit code.
    int ok = 1;
    {
        TTeamsDlg dlg;
        // The second argument is true only here, for pre-registration; the two later dialogs pass
        // false.
        dlg.Init(true, true, -1);
        dlg.resize(1264, 782);
        dlg.show();
        dlg.GridSpielerDblClick(9);
        dlg.GridSpielerDblClick(11);
        // The tab with the discipline that overflows.
        dlg.findChild<QTabWidget*>(QStringLiteral("PageControlTeamlisten"))->setCurrentIndex(1);
        // Lets pending layout and paint events run before the grab; a fixed number of rounds, with
        // no condition awaited.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        ok = dlg.grab().save(ziel) ? 0 : 1;
        std::printf("%s %s\n", ok == 0 ? "geschrieben:" : "nicht geschrieben:", qPrintable(ziel));
    }
    {
        // Registration with a loaded pre-registration file: one single already registered
        // (hidden), three open singles and a pair, of which one player is already in OE.
        pugi::xml_document dok;
        pugi::xml_node v = NeuesXMLDokument(dok).append_child("Voranmeldungen");
        // These teams only serve as the source of the XML: they are given to no player and no
        // discipline, so the tournament does not know them.
        std::vector<std::unique_ptr<TTeam>> vorlagen;
        // a and b are offsets to player number 100, and a negative b means a single: (0, 10, 11)
        // is the OD pair of 07-110 and 07-111, Kern and Lang.
        const auto vorlage = [&](int aSlot, int a, int b) {
            auto team = std::make_unique<TTeam>(-1, aSlot);
            // Odd slots are the singles, as in the table of disciplines above (1 and 5 against 0
            // and 4).
            team->SetEinzel(aSlot % 2 == 1);
            team->SetSpieler1(daten->GetSpielerBySpielerNr(QStringLiteral("07-%1").arg(100 + a)));
            if (b >= 0)
                team->SetSpieler2(daten->GetSpielerBySpielerNr(QStringLiteral("07-%1").arg(100 + b)));
            vorlagen.push_back(std::move(team));
        };
        vorlage(1, 9, -1);
        vorlage(1, 10, -1);
        vorlage(1, 11, -1);
        // Adler has held an OE team since the player loop, so this is the single already
        // registered.
        vorlage(1, 0, -1);
        vorlage(0, 10, 11);
        vorlage(0, 7, 9);
        // Graf and Hahn play OD together: the pre-registered pair of Hahn cannot be taken over.
        {
            TDisziplin* od = turnier.Disziplin(0);
            auto paar = std::make_unique<TTeam>(-1, 0);
            paar->SetSpieler1(daten->GetSpielerBySpielerNr(QStringLiteral("07-106")));
            paar->SetSpieler2(daten->GetSpielerBySpielerNr(QStringLiteral("07-107")));
            paar->SetTeamnr(1);
            paar->SetAngemeldet(true);
            paar->SetBezahlt(true);
            // Both partners need the link to the team, and again before the move into the
            // discipline empties paar.
            for (TSpieler* s : {paar->Spieler1(), paar->Spieler2()})
                s->AddTeam(paar.get(), od, false);
            od->AddTeam(std::move(paar));
        }
        // Writes one Disziplin element per slot, OE first, and picks from the mixed list the teams
        // that belong to it.
        for (int slot : {1, 0}) {
            pugi::xml_node d = v.append_child("Disziplin");
            d.append_attribute("ID").set_value(slot);
            pugi::xml_node teams = d.append_child("Teams");
            for (const auto& t : vorlagen)
                if (t->DisziplinID() == slot)
                    GetAsXML(teams, *t, false);
        }
        const QString datei = ordner.filePath(QStringLiteral("Voranmeldung.xml"));
        QFile f(datei);
        if (f.open(QIODevice::WriteOnly))
            f.write(XMLDokumentAlsText(dok));
        // Closing writes out what is still buffered, so the dialog reads the whole file.
        f.close();
        TTeamsDlg dlg;
        dlg.Init(true, false, -1);
        dlg.LadeVoranmeldungen(datei);
        dlg.findChild<QCheckBox*>(QStringLiteral("CheckBoxAngemeldeteTeamsAusblenden"))->setChecked(false);
        dlg.resize(1264, 782);
        dlg.show();
        dlg.findChild<QTabWidget*>(QStringLiteral("PageControlTeamlisten"))->setCurrentIndex(1);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        // Works on a copy because replace changes the string in place: "anmeldung.png" gives
        // "anmeldung_voranmeldungen.png".
        const QString zweites = QString(ziel).replace(QStringLiteral(".png"), QStringLiteral("_voranmeldungen.png"));
        const bool gespeichert = dlg.grab().save(zweites);
        std::printf("%s %s\n", gespeichert ? "geschrieben:" : "nicht geschrieben:", qPrintable(zweites));
        // An earlier failure is kept: once ok is 1, a later success does not set it back to 0.
        ok = ok == 0 && gespeichert ? 0 : 1;
    }
    {
        // The team-competition entry with two members chosen.
        auto mw = std::make_unique<TDisziplin>();
        mw->SetID(14);
        mw->SetBezeichnung(QStringLiteral("MW"));
        mw->SetEinzel(true);
        mw->SetKategorie(9);
        mw->SetTeamWettbewerb(true);
        mw->SetMaxTeilnehmer(-1);
        // Added only now, after the first two dialogs are closed, so MW does not appear in their
        // pictures.
        turnier.SetDisziplin(14, std::move(mw));
        daten->Einstellungen().SetMannschaftsWettbewerb(true);
        TTeamsDlg dlg;
        dlg.Init(true, false, -1);
        dlg.resize(1264, 782);
        dlg.show();
        // click() runs the button's directly connected slots before it returns, so the entry can
        // be filled in right after it.
        dlg.findChild<QPushButton*>(QStringLiteral("BtnTeamAnmelden"))->click();
        dlg.MannschaftsnameFeld()->setText(QStringLiteral("TFC Kicker I"));
        dlg.GridSpielerDblClick(9);
        dlg.GridSpielerDblClick(10);
        // The beginning of "Lang", so the picture also shows a member box with an unfinished name
        // beside the two chosen members.
        dlg.Mitgliedsbox(2)->setText(QStringLiteral("La"));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        const QString drittes = QString(ziel).replace(QStringLiteral(".png"), QStringLiteral("_mannschaft.png"));
        const bool gespeichert = dlg.grab().save(drittes);
        std::printf("%s %s\n", gespeichert ? "geschrieben:" : "nicht geschrieben:", qPrintable(drittes));
        ok = ok == 0 && gespeichert ? 0 : 1;
    }
    // Comes after the blocks, since the dialogs and the template teams in them refer to the hub's
    // players.
    daten->Free();
    return ok;
}
