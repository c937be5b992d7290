/*
 * AktionTest builds one small, fully linked tournament before each test, and AktionRundreiseTest
 * adds a builder for each kind of action, which fills in further data where needed and calls the
 * matching constructor of TDatenbankAktion. AlleAktionen pairs the action numbers with these
 * builders but runs none of them. A test first needs a fixture whose SetUp has run and then hands
 * it to a case's Baue. Because of the unnamed namespace, each source file that includes this
 * header gets its own copy.
 */
#pragma once

// A tournament with a discipline, two teams, a match on a table, a preliminary round, a
// knock-out bracket and players, and one case per action number built through the action's
// domain constructor: shared by the tests of the action record and of the executor.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "domaenenhilfen.h"
#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "engines/tvorrunde.h"
#include "support/testvorrunde.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspielmodus.h"
#include "model/ttisch.h"

namespace {

// The month is fixed to June 2024 and the time is local: Zeit(11, 14, 0, 0, 1) is 11 June,
// 14:00:00.001.
QDateTime Zeit(int aTag, int aStunde, int aMinute, int aSekunde, int aMs)
{
    return QDateTime(QDate(2024, 6, aTag), QTime(aStunde, aMinute, aSekunde, aMs));
}

// Event texts as the match would give them: the number in words is enough to see which one.
QString Ereignistext(int aEreignis)
{
    return QStringLiteral("Ereignis %1").arg(aEreignis);
}

class AktionTest : public TurnierTest
{
public:
    // Turnier() and FSpieler are protected in the base class; this and ErsterSpieler open them to
    // code outside the fixture, such as free functions and lambdas.
    TTurnier& DasTurnier() { return Turnier(); }
    // Anna with id 11, because SetUp creates her first. Before SetUp the list is empty and front()
    // must not be called.
    TSpieler* ErsterSpieler() { return FSpieler.front().get(); }

protected:
    void SetUp() override
    {
        // Has to come first: it creates the hub and the tournament that Turnier() and Disziplin()
        // reach into.
        TurnierTest::SetUp();
        Turnier().SetID(7001);
        // Slot 4 comes back in both teams, the match and the bracket below; they belong together
        // only as long as these numbers agree.
        FDisziplin = Disziplin(4, QStringLiteral("OD"));
        FDisziplin->SetDBID(90004);
        FDisziplin->SetSpielModusVorrunde(&FModus);

        TSpieler* anna = Spieler(QStringLiteral("Anna"), QStringLiteral("Arndt"), QStringLiteral("100"));
        anna->SetLizenznummer(QStringLiteral("L-7"));
        anna->SetID(11);
        TSpieler* bert = Spieler(QStringLiteral("Bert"), QStringLiteral("Bauer"), QStringLiteral("101"));
        bert->SetID(12);
        TSpieler* carl = Spieler(QStringLiteral("Carl"), QStringLiteral("Conrad"), QStringLiteral("102"));
        carl->SetID(13);
        FTeam1 = Doppel(anna, bert, 4);
        FTeam1->SetTeamnr(1);
        FTeam1->SetDBID(5001);
        // The partner is left open, so the second team has one player and the first has two.
        FTeam2 = Doppel(carl, nullptr, 4);
        FTeam2->SetTeamnr(2);
        FTeam2->SetDBID(5002);

        FSpiel = std::make_unique<TSpiel>();
        FSpiel->SetSpielID(31);
        FSpiel->SetDBID(8031);
        FSpiel->SetTeam1(FTeam1);
        FSpiel->SetTeam2(FTeam2);
        FSpiel->SetDisziplinID(4);
        FSpiel->SetSpielTyp(TSpiel::TypVorrunde);
        FSpiel->SetSpielnummer(3);
        FSpiel->SetRundennummer(2);
        FSpiel->SetRundeKozoom(2);
        FSpiel->SetDisziplinBez(QStringLiteral("OD Schweizer System"));
        FSpiel->SetRundenBez(QStringLiteral("Runde 2"));
        // The link is set from both sides, the match to its table and the table to its match.
        FSpiel->SetTisch(&FTisch);
        FTisch.SetSpiel(FSpiel.get());
        // Called at 14:00:00.001, started at 14:05:09.042, ended at 14:20:30.999. With 1 and 42
        // milliseconds, a text form that drops the milliseconds or their leading zeros gives back
        // a different time.
        FSpiel->SetStartzeit(Zeit(11, 14, 5, 9, 42));
        FSpiel->SetAufrufzeit(Zeit(11, 14, 0, 0, 1));
        FSpiel->SetStopzeit(Zeit(11, 14, 20, 30, 999));
        // One set each, 5:3 and 2:5, so the sets alone decide nothing; the winner is set by hand
        // in the next line.
        FSpiel->SetSaetze({{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(2, 5)}});
        FSpiel->SetGewinner(1);

        FVorrunde.SetRundenID(21);
        FVorrunde.SetRundennummer(2);
        // Must be in place before a builder passes FSpielAngaben on to an action.
        FSpielAngaben.Ereignistext = Ereignistext;
        FTisch.SetTischTypID(4);
        FTisch.SetTischTyp(QStringLiteral("Wendhorst"));
        FTisch.SetPosition(3);
        FTisch.SetAktiv(true);
    }

public:
    // This pointer and the two teams are only borrowed: the tournament owns the discipline, the
    // base class the teams, which its TearDown deletes.
    TDisziplin* FDisziplin = nullptr;
    TTeam* FTeam1 = nullptr;
    TTeam* FTeam2 = nullptr;
    // Declared before the tables, so it is destroyed after them and FTisch never outlives the
    // match it was given.
    std::unique_ptr<TSpiel> FSpiel;
    TTisch FTisch{12, 6};
    TTisch FTisch2{13, 7};
    TTestVorrunde FVorrunde;
    TSpielAngaben FSpielAngaben;
    TSpielmodus FModus{1, QStringLiteral("Drei Sätze"), 3, 5, false, 8, false};
};

// ---- Every constructor kind and every action number ------------------------------------------

struct TAktionsfall {
    const char* Name;
    int Aktion;
    // One number per kind, from 0 for the tournament to 7 for the player. The swap of two tables
    // shares 3 with the single table, and match with team shares 5 with the match.
    int SourceTyp;
    // Takes the fixture only when called, so the case table can be made before a fixture exists.
    std::function<TDatenbankAktion(AktionTest&)> Baue;
};

class AktionRundreiseTest : public AktionTest
{
public:
    // Gives the fixture's members to the case table.
    TDatenbankAktion MitTurnier(int aAktion)
    {
        // Set here and not in SetUp, so the other builders work with a tournament that lacks these
        // values. The fees 12.5 and 0.125 are exact in binary and can be compared without a
        // tolerance.
        Turnier().SetName(QStringLiteral("Stadtmeisterschaft"));
        Turnier().SetOrt(QStringLiteral("Kiel"));
        Turnier().SetStartgeldMitglieder(12.5);
        Turnier().SetStartgeldJunioren(0.125);
        Turnier().SetTurnierstart(Zeit(11, 9, 0, 0, 0));
        Turnier().SetTurnierende(Zeit(12, 18, 30, 0, 0));
        Turnier().SetVersionsnummer(2600);
        return TDatenbankAktion(&Turnier(), aAktion, 41);
    }
    TDatenbankAktion MitDisziplin(int aAktion)
    {
        FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        FDisziplin->SetKategorie(1);
        FDisziplin->SetMaxRunden(7);
        // Placings as the discipline gives them: team, best and worst place, out.
        return TDatenbankAktion(FDisziplin, aAktion, {{1, 5, 6, 0}, {2, 7, 8, 1}});
    }
    TDatenbankAktion MitTeam(int aAktion) { return TDatenbankAktion(FTeam1, aAktion); }
    TDatenbankAktion MitTisch(int aAktion) { return TDatenbankAktion(&FTisch, aAktion); }
    // The first table carries the match from SetUp, the second was given none.
    TDatenbankAktion MitZweiTischen() { return TDatenbankAktion(&FTisch, &FTisch2, AKTION_TISCHE_TAUSCHEN, FSpielAngaben, {}); }
    TDatenbankAktion MitVorrunde(int aAktion)
    {
        TVorrundenAngaben angaben;
        angaben.Gestartet = true;
        return TDatenbankAktion(&FVorrunde, FDisziplin, aAktion, false, angaben);
    }
    TDatenbankAktion MitSpiel(int aAktion) { return TDatenbankAktion(FSpiel.get(), aAktion, &FTisch, FSpielAngaben); }
    TDatenbankAktion MitSpielUndTeam() { return TDatenbankAktion(FSpiel.get(), FTeam2, AKTION_FREILOSTEAM_ERSETZEN, FSpielAngaben); }
    TDatenbankAktion MitKORunde()
    {
        TKORundenAngaben angaben;
        // The flag goes in through angaben although FKORunde is a TSingleKO, so a record that
        // judged by the bracket's class would show a different value.
        angaben.DoppelKO = true;
        angaben.Rundenanzahl = 5;
        return TDatenbankAktion(&FKORunde, AKTION_KORUNDE_ERSTELLEN, angaben);
    }
    TDatenbankAktion MitSpieler(int aAktion) { return TDatenbankAktion(FSpieler.front().get(), aAktion); }

    TSingleKO FKORunde{4, TKORunde::Amateur};
};

std::vector<TAktionsfall> AlleAktionen()
{
    using A = AktionRundreiseTest;
    std::vector<TAktionsfall> faelle;
    // The builders want the derived fixture while the table stores functions of AktionTest, so the
    // wrapper casts down. Baue must therefore be given an AktionRundreiseTest. The builder is
    // captured by value because the parameter is gone once add returns.
    auto add = [&](const char* aName, int aAktion, int aSourceTyp, std::function<TDatenbankAktion(A&)> aBaue) {
        faelle.push_back({aName, aAktion, aSourceTyp, [aBaue](AktionTest& t) { return aBaue(static_cast<A&>(t)); }});
    };
    // nr is captured by value: the builder runs long after the loop has ended.
    for (int nr : {AKTION_TURNIER_ERSTELLEN, AKTION_TURNIER_AKTUALISIEREN, AKTION_TURNIER_WIEDERHERSTELLEN})
        add("Turnier", nr, 0, [nr](A& t) { return t.MitTurnier(nr); });
    // The cases of one loop share their name, so a unique test name needs the action number as
    // well. A new action number has to be added by hand to the loop of its kind.
    for (int nr : {101, 106, 107, 108, 109, 110, 121, 124, 132, 134, 137, 138, 144})
        add("Disziplin", nr, 1, [nr](A& t) { return t.MitDisziplin(nr); });
    for (int nr : {104, 105, 130, 135, 136, 139})
        add("Team", nr, 2, [nr](A& t) { return t.MitTeam(nr); });
    for (int nr : {102, 103, 116})
        add("Tisch", nr, 3, [nr](A& t) { return t.MitTisch(nr); });
    // This builder sets its action number itself, as do the ones for match with team and for the
    // bracket; the constant given here must be the same as the one in the builder.
    add("ZweiTische", AKTION_TISCHE_TAUSCHEN, 3, [](A& t) { return t.MitZweiTischen(); });
    for (int nr : {111, 120})
        add("Vorrunde", nr, 4, [nr](A& t) { return t.MitVorrunde(nr); });
    for (int nr : {112, 113, 114, 115, 117, 118, 119, 123, 125, 127, 128, 140, 141, 142, 143})
        add("Spiel", nr, 5, [nr](A& t) { return t.MitSpiel(nr); });
    add("SpielUndTeam", AKTION_FREILOSTEAM_ERSETZEN, 5, [](A& t) { return t.MitSpielUndTeam(); });
    add("KORunde", AKTION_KORUNDE_ERSTELLEN, 6, [](A& t) { return t.MitKORunde(); });
    for (int nr : {200, 201})
        add("Spieler", nr, 7, [nr](A& t) { return t.MitSpieler(nr); });
    return faelle;
}

} // namespace
