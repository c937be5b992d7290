#pragma once

// Steps of a tournament that the engine tests and benchmarks build and play again and again:
// the first round of a discipline, the end of a match through the match controller, as the
// director's screens do them, and taking the controllers down again; and what the standings of
// a round under way rest on (the opponents of finished matches, the match with most points).

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"

// aAnzahl active tables numbered on from the hub's table list, each assigned to the disciplines
// aDisziplinen for every round kind (aNurVorrunde: for their preliminaries only).
inline void NeueTische(TDaten& aDaten, int aAnzahl, std::initializer_list<int> aDisziplinen, bool aNurVorrunde = false)
{
    for (int i = 0; i < aAnzahl; ++i) {
        auto tisch = std::make_unique<TTisch>(static_cast<int>(aDaten.TischListe().size()) + 1);
        tisch->SetAktiv(true);
        for (const int disziplin : aDisziplinen) {
            for (int art = 0; art < (aNurVorrunde ? 1 : TTisch::AnzahlRundenarten); ++art)
                tisch->SetZuordnung(disziplin, art, true);
        }
        aDaten.AddTisch(std::move(tisch));
    }
}

// Round 1 of kind TRunde over all teams of aDisziplin, added and made the current round.
template <class TRunde>
TRunde* ErsteRunde(TDisziplin& aDisziplin)
{
    auto runde = std::make_unique<TRunde>();
    runde->Init(1, true, &aDisziplin);
    runde->SetTeamListe(aDisziplin.Teams());
    auto* zeiger = static_cast<TRunde*>(aDisziplin.AddVorrunde(1, std::move(runde)));
    aDisziplin.SetAktRunde(zeiger);
    return zeiger;
}

// The first Swiss round drawn, with round 2 waiting as the next one; the discipline started.
inline TSchweizerVorrunde* ErsteSchweizerRundeGelost(TDisziplin& aDisziplin)
{
    TSchweizerVorrunde* runde = ErsteRunde<TSchweizerVorrunde>(aDisziplin);
    auto naechste = std::make_unique<TSchweizerVorrunde>();
    naechste->Init(2, false, &aDisziplin);
    aDisziplin.SetNaechsteRunde(std::move(naechste));
    aDisziplin.SetGestartet(true);
    runde->ErstelleErsteRunde();
    return runde;
}

// Finishes aSpiel, its result already set, through the controller's operation for its kind;
// false when a knock-out match is refused.
[[nodiscard]] inline bool SpielBeenden(TTurnierController& aController, TSpiel* aSpiel)
{
    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypGruppe:
        aController.GruppenSpielBeenden(aSpiel);
        return true;
    case TSpiel::TypMonsterDYP:
        aController.MonsterDYPSpielBeenden(aSpiel);
        return true;
    case TSpiel::TypKO:
        return aController.EndrundenSpielBeenden(aSpiel);
    default:
        aController.VorrundenSpielBeenden(aSpiel);
        return true;
    }
}

// The opponents of each team's finished matches in aDisziplin's preliminary rounds, read from
// the rounds' matches: what both Buchholz sums count.
inline std::map<const TTeam*, std::vector<const TTeam*>> GegnerBeendeterSpiele(const TDisziplin& aDisziplin)
{
    std::map<const TTeam*, std::vector<const TTeam*>> gegner;
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden()) {
        for (const auto& spiel : runde->SpieleGesamt()) {
            if (!spiel->Beendet())
                continue;
            gegner[spiel->Team1()].push_back(spiel->Team2());
            gegner[spiel->Team2()].push_back(spiel->Team1());
        }
    }
    return gegner;
}

// Of aSpiele the match whose teams have the most points together (the first of equals); null
// for none.
inline TSpiel* SpielMitDenMeistenPunkten(const std::vector<TSpiel*>& aSpiele)
{
    TSpiel* beste = nullptr;
    double punkte = -1;
    for (TSpiel* spiel : aSpiele) {
        const double summe = spiel->Team1()->Punkte() + spiel->Team2()->Punkte();
        if (summe > punkte) {
            punkte = summe;
            beste = spiel;
        }
    }
    return beste;
}

// Frees the match controller and the dispatcher; the brackets of the running tournament go
// first, as they own matches that the tournament's lists still name.
inline void TurniersteuerungAbbauen()
{
    if (TDaten* daten = Daten(); daten && daten->Turnier()) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            if (TDisziplin* disziplin = daten->Turnier()->Disziplin(slot)) {
                for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id)
                    disziplin->SetKORunde(id, nullptr);
            }
        }
    }
    while (TTurnierController* controller = GTurnierController())
        controller->Free();
    while (TBackupController* dispatcher = GBackupController())
        dispatcher->Free();
}
