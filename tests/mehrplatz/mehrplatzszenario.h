#pragma once

// The data owner's side of the multi-user driver: the tournament it sets up and the steps it
// plays, through the same controller operations the director's screens call.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include <tl/expected.hpp>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "grossesturnier.h"
#include "support/turnierablauf.h"
#include "ui/main/tformturnier.h"

namespace mehrplatz {

// The discipline in slot aSlot with aTeams teams of one or two named players.
inline TDisziplin* MeldeDisziplin(TDaten& aDaten, int aSlot, const QString& aCode, const QString& aName, bool aEinzel,
                                  int aTeams, qint64& aSpielerID)
{
    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(aSlot);
    neu->SetBezeichnung(aCode);
    neu->SetBezeichnungLang(aName);
    neu->SetEinzel(aEinzel);
    neu->SetMaxRunden(5);
    TDisziplin* disziplin = neu.get();
    aDaten.Turnier()->SetDisziplin(aSlot, std::move(neu));
    static const std::array<const char*, 8> namen{"Bauer", "Schneider", "Hoffmann", "Krüger",
                                                  "Wagner", "Becker",    "Richter",  "Neumann"};
    static const std::array<const char*, 6> vornamen{"Anna", "Lukas", "Marie", "Jonas", "Lena", "Felix"};
    for (int t = 0; t < aTeams; ++t) {
        auto team = std::make_unique<TTeam>(-1, aSlot);
        team->SetTeamnr(t + 1);
        team->SetAngemeldet(true);
        std::vector<TSpieler*> spieler;
        for (int s = 0; s < (aEinzel ? 1 : 2); ++s) {
            auto person = std::make_unique<TSpieler>();
            person->SetID(aSpielerID);
            person->SetSpielernummer(QStringLiteral("07-%1").arg(aSpielerID));
            person->SetNachname(QString::fromUtf8(namen[static_cast<std::size_t>(aSpielerID) % namen.size()]));
            person->SetVorname(QString::fromUtf8(vornamen[static_cast<std::size_t>(aSpielerID / 3) % vornamen.size()]));
            ++aSpielerID;
            spieler.push_back(aDaten.AddSpieler(std::move(person)));
        }
        team->SetSpieler1(spieler[0]);
        if (spieler.size() > 1)
            team->SetSpieler2(spieler[1]);
        TTeam* eingetragen = disziplin->AddTeam(std::move(team));
        disziplin->Platzierungen().push_back(eingetragen);
        for (TSpieler* s : spieler)
            s->AddTeam(eingetragen, disziplin, false);
    }
    disziplin->SetBackupVerz();
    return disziplin;
}

// Finishes a match on a table with aGewinner (1 or 2) as the director does: called, then the
// result through the match controller, which takes the match off its panels as the panel's
// result click does (a table no next match takes is shown free).
inline void SpielBeenden(TSpiel* aSpiel, int aGewinner)
{
    TTurnierController* controller = GTurnierController();
    if (!aSpiel->Aufgerufen())
        controller->SpielAufrufen(aSpiel, false);
    aSpiel->SetGewinner(aGewinner);
    aSpiel->SetSaetze({{1, aGewinner == 1 ? TSatzErgebnis(5, 3) : TSatzErgebnis(2, 5)}});
    (void)controller->SpielAusblendenUndBeenden(aSpiel);
}

// The large benchmark tournament (aKlein: its small form), every discipline played through up
// to the last round of its bracket while the workers run, so the journal and the snapshots are
// the program's own. Played without the views; they are shown afterwards.
inline void SpieleGrossesTurnier(TDaten& aDaten, bool aKlein)
{
    const int disziplinen = aKlein ? 2 : 16;
    const int teams = aKlein ? 16 : 128;
    const int runden = aKlein ? 3 : 7;
    MeldeGrossesTurnierAn(aDaten, disziplinen, teams, runden, aKlein ? 8 : 64);
    IHauptfensterPort* fenster = aDaten.Hauptfenster();
    aDaten.SetHauptfenster(nullptr);
    SetzeZufallsSeed(42);
    for (int i = 0; i < disziplinen; ++i) {
        TDisziplin& disziplin = *aDaten.Turnier()->Disziplin(GrossesTurnierSlot(i));
        SpieleGrossesTurnierDisziplin(disziplin, runden, teams, i % 2, *GTurnierController(), SpielBeenden,
                                      [&disziplin] { (void)disziplin.SaveStatusAsXML(QStringLiteral("KO-Runde gestartet")); });
    }
    aDaten.SetHauptfenster(fenster);
}

// "turnier": "OD" (16 doubles teams) and "OE" (8 singles teams), 8 tables for both; "wenige": "OD"
// with 4 teams; "gross" and
// "gross-klein": the large benchmark tournament played through. Then the file, the journal, the
// views, and the workers of a multi-user data owner.
inline tl::expected<void, QString> BesitzerEinrichten(TFormTurnier& aFenster, const QString& aSzenario)
{
    const bool gross = aSzenario.startsWith(QLatin1String("gross"));
    if (aSzenario != QLatin1String("turnier") && aSzenario != QLatin1String("wenige") && aSzenario != QLatin1String("gross") &&
        aSzenario != QLatin1String("gross-klein"))
        return tl::make_unexpected(QStringLiteral("unbekanntes Szenario ") + aSzenario);
    TDaten& daten = *Daten();
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(QStringLiteral("Mehrplatz-Cup"));
    turnier->SetOrt(QStringLiteral("Halle"));
    turnier->SetTurnierstart(QDateTime(QDate::currentDate(), QTime(9, 0)));
    daten.SetTurnier(std::move(turnier));
    TTurnier* t = daten.Turnier();
    t->ErstelleDateiname();
    t->SetBackupVerz();
    if (!gross) {
        qint64 spielerID = 1;
        MeldeDisziplin(daten, 0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false,
                       aSzenario == QLatin1String("wenige") ? 4 : 16, spielerID);
        MeldeDisziplin(daten, 1, QStringLiteral("OE"), QStringLiteral("Offenes Einzel"), true, 8, spielerID);
        NeueTische(daten, 8, {0, 1});
    }
    GTurnierController()->SetTurnier(t);
    GBackupController()->SetTurnier(t);
    (void)daten.Statusdatei();
    daten.SetXMLDatei(daten.BackupVerz() + t->Dateiname() + QStringLiteral(".xml"));
    daten.StarteBackgroundWorker();
    daten.StarteStatusWorker();
    if (gross)
        SpieleGrossesTurnier(daten, aSzenario.endsWith(QLatin1String("klein")));
    if (const auto gespeichert = daten.SaveAsXML(); !gespeichert)
        return tl::make_unexpected(gespeichert.error());
    if (!gross) {
        // The registrations as a loaded tournament file gives them (the participant list too).
        const QString datei = daten.XMLDatei();
        if (const auto geladen = daten.LadeTurnierdateiAusDatei(datei); !geladen)
            return tl::make_unexpected(geladen.error());
        daten.SetXMLDatei(datei);
        t = daten.Turnier();
        GTurnierController()->SetTurnier(t);
        GBackupController()->SetTurnier(t);
        (void)daten.Statusdatei();
    }
    aFenster.TurnierInstallieren(t);
    aFenster.TurnierAnzeigen();
    daten.StarteMultiuserServer();
    if (!WorkerBus() || !WorkerBus()->IstGestartet(QString(WorkerTaskMultiuser)))
        return tl::make_unexpected(QStringLiteral("der Multiuser-Server läuft nicht"));
    return {};
}

// The match with id aSpielID anywhere in the tournament, or nullptr.
inline TSpiel* SpielMitID(int aSpielID)
{
    const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    if (!turnier)
        return nullptr;
    for (const auto* liste : {&turnier->SpieleAktuell(), &turnier->SpieleOffen()}) {
        for (TSpiel* spiel : *liste) {
            if (spiel->SpielID() == aSpielID)
                return spiel;
        }
    }
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        const TDisziplin* disziplin = turnier->Disziplin(slot);
        if (!disziplin)
            continue;
        for (const auto& [nummer, runde] : disziplin->Vorrunden()) {
            if (TSpiel* spiel = runde->GetSpielByID(aSpielID))
                return spiel;
        }
        for (int ko = TKORunde::Profi; ko <= TKORunde::Rookie; ++ko) {
            if (const TKORunde* runde = disziplin->KORunde(ko)) {
                if (TSpiel* spiel = runde->GetSpielByID(aSpielID))
                    return spiel;
            }
        }
    }
    return nullptr;
}

// Every running match of aDisziplin's current round finished with drawn winners; the count.
inline int RundeSpielen(TDisziplin& aDisziplin)
{
    TVorrunde* runde = aDisziplin.AktRunde();
    if (!runde)
        return 0;
    const std::vector<TSpiel*> laufend = runde->SpieleAktuell();
    for (TSpiel* spiel : laufend)
        SpielBeenden(spiel, 1 + ZufallsZahl(2));
    return static_cast<int>(laufend.size());
}

} // namespace mehrplatz
