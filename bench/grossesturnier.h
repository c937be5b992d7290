#pragma once

// The registrations of the large benchmark tournament, shared by the benchmarks that load,
// restore and show it: Swiss disciplines of teams of two named players each, and tables that
// serve every discipline's preliminaries and professional bracket.

#include <array>
#include <memory>
#include <vector>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/tspiel.h"
#include "model/zufall.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"

// The slot of the aIndex-th discipline: the draw-your-partner and the common-preliminary slots
// (10 to 12) play by rules of their own and are left out.
inline int GrossesTurnierSlot(int aIndex)
{
    return aIndex < TDisziplin::SlotDY ? aIndex : aIndex + 3;
}

// Into the tournament of aDaten: aDisziplinen disciplines of aTeams teams, aRunden Swiss rounds
// planned, and aTische active tables.
inline void MeldeGrossesTurnierAn(TDaten& aDaten, int aDisziplinen, int aTeams, int aRunden, int aTische)
{
    TTurnier& turnier = *aDaten.Turnier();
    qint64 spielerID = 1;
    for (int i = 0; i < aDisziplinen; ++i) {
        const int slot = GrossesTurnierSlot(i);
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(slot);
        disziplin->SetBezeichnung(QStringLiteral("D%1").arg(slot));
        disziplin->SetBezeichnungLang(QStringLiteral("Disziplin %1").arg(slot));
        disziplin->SetRundenSystem(TDisziplin::SystemSchweizer);
        disziplin->SetMaxRunden(aRunden);
        disziplin->SetVorzeitigesLosen(false);
        TDisziplin* zeiger = disziplin.get();
        turnier.SetDisziplin(slot, std::move(disziplin));
        for (int t = 0; t < aTeams; ++t) {
            auto team = std::make_unique<TTeam>(-1, slot);
            team->SetTeamnr(t + 1);
            std::array<TSpieler*, 2> spieler{};
            for (TSpieler*& s : spieler) {
                auto neu = std::make_unique<TSpieler>();
                neu->SetID(spielerID);
                neu->SetSpielernummer(QStringLiteral("S%1").arg(spielerID));
                neu->SetNachname(QStringLiteral("Nachname%1").arg(spielerID));
                neu->SetVorname(QStringLiteral("Vorname%1").arg(spielerID));
                ++spielerID;
                s = aDaten.AddSpieler(std::move(neu));
                // Registered as the program registers a player: the participant list that the
                // state file carries.
                turnier.AddTeilnehmer(s->Spielernummer(), s);
            }
            team->SetSpieler1(spieler[0]);
            team->SetSpieler2(spieler[1]);
            TTeam* eingetragen = zeiger->AddTeam(std::move(team));
            for (TSpieler* s : spieler)
                s->AddTeam(eingetragen, zeiger, false);
        }
        zeiger->SetBackupVerz();
    }
    for (int nr = 1; nr <= aTische; ++nr) {
        auto tisch = std::make_unique<TTisch>(nr);
        tisch->SetAktiv(true);
        for (int i = 0; i < aDisziplinen; ++i) {
            tisch->SetZuordnung(GrossesTurnierSlot(i), TTisch::RundenartVorrunde, true);
            tisch->SetZuordnung(GrossesTurnierSlot(i), TKORunde::Profi + 1, true);
        }
        aDaten.AddTisch(std::move(tisch));
    }
}

// Plays aDisziplin of the large tournament: its aRunden Swiss rounds, then the bracket (aSystem
// 0 single, 1 double) up to its last round, every match finished by aBeende(match, winner) with
// a drawn winner; now and then a team is re-called first. aNachVorrunde runs once the bracket
// is drawn, before its first match (the snapshot a restore starts from).
template <class FBeende, class FNachVorrunde>
void SpieleGrossesTurnierDisziplin(TDisziplin& aDisziplin, int aRunden, int aTeams, int aSystem,
                                   TTurnierController& aController, FBeende aBeende, FNachVorrunde aNachVorrunde)
{
    aDisziplin.SetRundenendePruefung({});
    aDisziplin.SetGestartet(true);
    aDisziplin.ErstelleErsteRunde();
    for (int runde = 1; runde <= aRunden; ++runde) {
        for (;;) {
            aDisziplin.StarteSpiele(QString(), false);
            const std::vector<TSpiel*> laufend = aDisziplin.AktRunde()->SpieleAktuell();
            if (laufend.empty())
                break;
            for (TSpiel* spiel : laufend)
                aBeende(spiel, 1 + ZufallsZahl(2));
        }
        aDisziplin.ErstellePlatzierungen();
        if (runde < aRunden)
            aDisziplin.ErstelleNeueRunde();
    }
    aDisziplin.AktRunde()->SetBeendet(true);
    aDisziplin.SetVorrundeBeendet(true);
    aDisziplin.StarteProfiKO(1, aSystem, aTeams, true);
    aNachVorrunde();
    TKORunde* ko = aDisziplin.KORunde(TKORunde::Profi);
    const int letzte = ko->Rundenanzahl() - 1;
    int nr = 0;
    for (;;) {
        ko->StarteSpiele(QString(), false);
        std::vector<TSpiel*> laufend;
        for (TSpiel* spiel : ko->SpieleAktuell()) {
            if (spiel->Rundennummer() != letzte)
                laufend.push_back(spiel);
        }
        if (laufend.empty())
            break;
        for (TSpiel* spiel : laufend) {
            if (++nr % 3 == 0) {
                aController.EndrundenSpielWiederaufruf(spiel, 1, 1);
                aController.EndrundenSpielWiederaufrufBeenden(spiel);
            }
            aBeende(spiel, 1 + ZufallsZahl(2));
        }
    }
}
