// The status line: its layout for every status type, its route, its reader and the lines
// the dispatcher builds from actions.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "domaenenhilfen.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/zeilenwerte.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/tstringdivider.h"

namespace {

// Pins the text of status lines, whose parts are joined by "###", and the route that sends a line
// to the journal, to the broadcast, to both or to neither. Aktion() makes a record,
// TStatuszeile::AusAktion() turns it into a journal line, a broadcast line and a route, and
// AusZeile() reads text back; the large case table goes through both directions. Time and
// transaction number are fixed, so expected lines can be written out in full. The last tests build
// lines from real matches and teams.
const QDateTime kZeit(QDate(2024, 6, 11), QTime(14, 5, 9, 42));
// The written form of kZeit. Milliseconds are padded to three digits, so 42 becomes "042"; both
// constants have to be changed together.
const QString kZeitText = QStringLiteral("11.06.2024 14:05:09.042");

// Counts with ExplodeText(), the same splitter the reader is measured against further down, so
// both mean the same thing by a field.
qsizetype Feldanzahl(const QString& aZeile)
{
    return ExplodeText(aZeile, QStringLiteral("###")).size();
}

// A record as the dispatcher receives it, with the values a status line takes from it.
TDatenbankAktion Aktion(int aNummer, int aDisziplinID, TInt64Array aInts, TStringArray aStrings, TBoolArray aBools,
                        const QString& aBeschreibung, const QDateTime& aZeit = kZeit, double aDouble = 0)
{
    TDatenbankAktion aktion;
    aktion.SetAktion(aNummer);
    aktion.SetDisziplinID(aDisziplinID);
    // The fixed number shows up as "DBT9" in the third part of the expected lines.
    aktion.SetTransaktionsnummer(9);
    // The values are positional, and their meaning depends on the action number. For action 113,
    // {31, 6} is match 31 and table id 6, and both are written in that order.
    aktion.SetInt_Param(aInts);
    aktion.SetString_Param(aStrings);
    aktion.SetBool_Param(aBools);
    aktion.SetBeschreibung(aBeschreibung);
    aktion.SetTime_Param_1(aZeit);
    aktion.SetDouble_Param_1(aDouble);
    return aktion;
}

// One row of the case table. The line is built by a function and not stored, so the building
// happens inside the test, under the trace that names the row.
struct TZeilenfall {
    const char* Name;
    std::function<TStatusausgabe()> Baue;
    QString Zeile;
    TStatusweg Weg;
    // The broadcast line where it differs from Zeile (type 11).
    QString Rundruf = {};
};

// A line from an action through the dispatcher's builder.
std::function<TStatusausgabe()> AusAktion(TDatenbankAktion aAktion)
{
    // The record is captured by copy, as the function runs long after the row was written. If the
    // action has no line, value() throws and the row fails there.
    return [aAktion] { return TStatuszeile::AusAktion(aAktion).value(); };
}

// A line from one of the other writers, with the route of its type.
std::function<TStatusausgabe()> Direkt(TStatuszeile aZeile)
{
    // These writers have one form, so the same line serves as journal and broadcast line. The
    // route comes from the type alone, with default circumstances.
    return [aZeile] {
        return TStatusausgabe{Statusweg(aZeile.Statustyp()), aZeile, aZeile};
    };
}

using W = TStatusweg;

// A line reads discipline, type, "DBT" with the transaction number, the fields of the type, then
// the description. Action 113 with {31, 6} gives 4, 0, DBT9, 31, 6, the time and "Start". Some
// types have several rows because their form or route varies: type 21 is journalled without
// fields, broadcast with them, and sent nowhere as part of a discipline start.
std::vector<TZeilenfall> AlleTypen()
{
    // Two of these values do not reach the line: the leading 8001, and the 4, which already stands
    // in front as the discipline. The others follow in order, with flags written in between.
    const TInt64Array team = {8001, 17, 3, 4, 0, 11, 12, 0, 2};
    // Flags are written as -1 for true and 0 for false. The six values land in fields 5, 6, 9, 10,
    // 11 and 12, counted from 0.
    const TBoolArray teamBools = {false, true, true, true, false, true};
    // Shared by the rows for types 15 and 70, which carry the same team fields. The 0.25 is
    // written with a decimal comma, which cannot split the line because the separator is "###".
    const QString teamFelder = QStringLiteral("17###3###0###11###12###0###-1###0###2###-1###-1###0###-1###0,25###") + kZeitText;
    return {
        {"0 gestartet", AusAktion(Aktion(113, 4, {31, 6}, {}, {}, QStringLiteral("Start"))),
         QStringLiteral("4###0###DBT9###31###6###") + kZeitText + QStringLiteral("###Start"), W::JournalUndRundruf},
        {"1 beendet", AusAktion(Aktion(115, 4, {31, 6, 1}, {QStringLiteral("5:3,2:5")}, {}, QStringLiteral("Ende"))),
         QStringLiteral("4###1###DBT9###31###1###5:3,2:5###") + kZeitText + QStringLiteral("###Ende"), W::JournalUndRundruf},
        {"1 KO beendet", AusAktion(Aktion(123, 4, {31, -1, 2}, {QStringLiteral("1:5")}, {}, QStringLiteral("KO"))),
         QStringLiteral("4###1###DBT9###31###2###1:5###") + kZeitText + QStringLiteral("###KO"), W::JournalUndRundruf},
        {"2 aufgerufen", AusAktion(Aktion(114, 4, {31, 3, 2, 12, 0, 4, 0, 1, 0}, {}, {true}, QStringLiteral("Aufruf"))),
         QStringLiteral("4###2###DBT9###31###") + kZeitText + QStringLiteral("###Aufruf"), W::JournalUndRundruf},
        {"3 zurueckgesetzt", AusAktion(Aktion(114, 4, {31, 3}, {}, {false}, QStringLiteral("Kein Aufruf"))),
         QStringLiteral("4###3###DBT9###31###Kein Aufruf"), W::JournalUndRundruf},
        {"4 gesperrt", AusAktion(Aktion(119, 4, {31}, {}, {true}, QStringLiteral("Gesperrt"))),
         QStringLiteral("4###4###DBT9###31###Gesperrt"), W::JournalUndRundruf},
        {"5 entsperrt", AusAktion(Aktion(119, 4, {31}, {}, {false}, QStringLiteral("Frei"))),
         QStringLiteral("4###5###DBT9###31###Frei"), W::JournalUndRundruf},
        {"6 zurueckgestellt", AusAktion(Aktion(117, 4, {31, 6}, {}, {}, QStringLiteral("Zurück"))),
         QStringLiteral("4###6###DBT9###31###Zurück"), W::JournalUndRundruf},
        {"7 vorgezogen", AusAktion(Aktion(112, 4, {31, -1, 101, 102, 0, 0, 4, 0, 3, 2, 0, -1, -1, -1}, {}, {true, false}, QStringLiteral("Neu"))),
         QStringLiteral("4###7###DBT9###31###101###102###3###2###0###-1###Neu"), W::JournalUndRundruf},
        {"8 geaendert", AusAktion(Aktion(125, 4, {31, 2}, {QStringLiteral("1:5")}, {}, QStringLiteral("Geändert"))),
         QStringLiteral("4###8###DBT9###31###2###1:5###Geändert"), W::JournalUndRundruf},
        {"8 Rahmen", Direkt(TStatuszeile::ErgebnisGeaendert(4, 9, 31, 0, QStringLiteral("3:3"), QStringLiteral("Remis"))),
         QStringLiteral("4###8###DBT9###31###0###3:3###Remis"), W::JournalUndRundruf},
        {"9 abgereist", AusAktion(Aktion(135, 4, {5001, 17}, {}, {true, true}, QStringLiteral("Abgereist"))),
         QStringLiteral("4###9###DBT9###17###Abgereist"), W::JournalUndRundruf},
        {"10 neu gestartet", AusAktion(Aktion(143, 4, {31}, {}, {}, QStringLiteral("Neustart"))),
         QStringLiteral("4###10###DBT9###31###Neustart"), W::NurJournal},
        {"11 Freilos", AusAktion(Aktion(118, 4, {31, 1, 6}, {QStringLiteral("1:0")}, {}, QStringLiteral("Freilos"))),
         QStringLiteral("4###11###DBT9###31###1###1:0###") + kZeitText + QStringLiteral("###Freilos"), W::JournalUndRundruf,
         QStringLiteral("4###11###DBT9###31###1###1:0###") + kZeitText + QStringLiteral("###Freilos###6")},
        {"12 zurueck", AusAktion(Aktion(136, 4, {5001, 17}, {}, {false, true}, QStringLiteral("Angereist"))),
         QStringLiteral("4###12###DBT9###17###Angereist"), W::JournalUndRundruf},
        {"13 abgemeldet", Direkt(TStatuszeile::Teamereignis(STATUS_TEAM_ABGEMELDET, 4, 9, 17, QStringLiteral("Ab"))),
         QStringLiteral("4###13###DBT9###17###Ab"), W::NurJournal},
        {"14 angemeldet", Direkt(TStatuszeile::Teamereignis(STATUS_TEAM_ANGEMELDET, 4, 9, 17, QStringLiteral("An"))),
         QStringLiteral("4###14###DBT9###17###An"), W::NurJournal},
        {"15 Spieler ersetzt", AusAktion(Aktion(130, 4, team, {}, teamBools, QStringLiteral("Team updaten"), kZeit, 0.25)),
         QStringLiteral("4###15###DBT9###") + teamFelder + QStringLiteral("###Team updaten"), W::JournalUndRundruf},
        {"17 KO-Spiel", AusAktion(Aktion(127, 4, {31, -1, 101, 102, 11, 12, 13, 14, 4, 0, 1, 3, 2, 0, -1, -1}, {}, {false, true}, QStringLiteral("KO neu"))),
         QStringLiteral("4###17###DBT9###31###101###102###1###3###2###-1###KO neu"), W::NurRundruf},
        {"18 MDYP-Spiel", AusAktion(Aktion(127, 10, {32, -1, 101, 102, 11, 12, 13, 14, 10, 0, 2, 5, 3, -1, -1, -1}, {}, {false, false}, QStringLiteral("M neu"))),
         QStringLiteral("10###18###DBT9###32###101###102###2###5###3###0###M neu"), W::NurRundruf},
        {"20 erste Runde", Direkt(TStatuszeile::OhneFelder(STATUS_ERSTE_RUNDE, 4, 9, QStringLiteral("OD erste Runde"))),
         QStringLiteral("4###20###DBT9###OD erste Runde"), W::NurJournal},
        {"21 Journal", Direkt(TStatuszeile::OhneFelder(STATUS_RUNDE_ERSTELLT, 4, 9, QStringLiteral("OD Runde 2"))),
         QStringLiteral("4###21###DBT9###OD Runde 2"), W::NurJournal},
        {"21 Rundruf", AusAktion(Aktion(111, 4, {4, -1, 0, 21, 2, -1}, {}, {true, false, false, false}, QStringLiteral("Neue Vorrunde angelegt"))),
         QStringLiteral("4###21###DBT9###0###21###2###-1###-1###0###0###Neue Vorrunde angelegt"), W::NurRundruf},
        {"21 Disziplinstart", AusAktion(Aktion(111, 4, {4, -1, 1, 22, 1, -1}, {}, {false, false, true, true}, QStringLiteral("Gruppenspiele angelegt"))),
         QStringLiteral("4###21###DBT9###1###22###1###-1###0###0###-1###Gruppenspiele angelegt"), W::Keiner},
        {"22 Runde beendet", AusAktion(Aktion(120, 4, {9021, 4, 21}, {}, {}, QStringLiteral("Vorrunde beendet"))),
         QStringLiteral("4###22###DBT9###21###Vorrunde beendet"), W::NurRundruf},
        {"23 DYP gelost", AusAktion(Aktion(132, 10, {10}, {}, {}, QStringLiteral("DYP gelost"))),
         QStringLiteral("10###23###DBT9###DYP gelost"), W::JournalUndRundruf},
        {"24 MDYP-Runde", Direkt(TStatuszeile::OhneFelder(STATUS_MDYP_RUNDE, 10, 9, QStringLiteral("DY Runde 3"))),
         QStringLiteral("10###24###DBT9###DY Runde 3"), W::NurJournal},
        {"30 Backup", Direkt(TStatuszeile::Backupdatei(4, 9, QStringLiteral("OD_0003.xml"), QStringLiteral("OD gesichert"))),
         QStringLiteral("4###30###DBT9###OD_0003.xml###OD gesichert"), W::NurJournal},
        {"30 ohne Datei", Direkt(TStatuszeile::Backupdatei(4, 9, QString(), QStringLiteral("OD gesichert"))),
         QStringLiteral("4###30###DBT9###-1###OD gesichert"), W::NurJournal},
        {"31 Tische", Direkt(TStatuszeile::Tischdatei(12, QStringLiteral("0012_Tische_11_06_2024.xml"), QStringLiteral("Tische gesichert"))),
         QStringLiteral("-1###31###12###0012_Tische_11_06_2024.xml###Tische gesichert"), W::NurJournal},
        {"32 Tisch neu", AusAktion(Aktion(102, -1, {-1, 6, 12, 3, 1}, {QStringLiteral("Wendhorst")}, {true, false}, QStringLiteral("Neuer Tisch hinzugefügt"))),
         QStringLiteral("-1###32###DBT9###6###12###3###Wendhorst###1###-1###0###Neuer Tisch hinzugefügt"), W::NurRundruf},
        {"34 zugeordnet", AusAktion(Aktion(103, 4, {6, 4, 1}, {}, {true}, QStringLiteral("Tisch zugeordnet/entfernt"))),
         QStringLiteral("4###34###DBT9###6###4###1###-1###Tisch zugeordnet/entfernt"), W::NurRundruf},
        {"35 getauscht", AusAktion(Aktion(133, -1, {6, 7, 31, -1}, {}, {true, false}, QStringLiteral("Tische getauscht"))),
         QStringLiteral("-1###35###DBT9###6###7###Tische getauscht"), W::NurRundruf},
        {"40 Wiederaufruf", AusAktion(Aktion(140, 4, {31, 1, 2, 3, 2, 12, 0, 4, 1}, {}, {}, QStringLiteral("Wiederaufruf"))),
         QStringLiteral("4###40###DBT9###31###1###2###") + kZeitText + QStringLiteral("###Wiederaufruf"), W::JournalUndRundruf},
        {"41 beendet", AusAktion(Aktion(141, 4, {31}, {}, {}, QStringLiteral("Wiederaufruf beendet"))),
         QStringLiteral("4###41###DBT9###31###") + kZeitText + QStringLiteral("###Wiederaufruf beendet"), W::JournalUndRundruf},
        {"42 zurueckgesetzt", AusAktion(Aktion(142, 4, {31}, {}, {}, QStringLiteral("Wiederaufrufe zurück"))),
         QStringLiteral("4###42###DBT9###31###Wiederaufrufe zurück"), W::JournalUndRundruf},
        {"51 Freilosteam", AusAktion(Aktion(139, 4, {5001, 17}, {}, {}, QStringLiteral("Freilos angemeldet"))),
         QStringLiteral("4###51###DBT9###17###Freilos angemeldet"), W::NurRundruf},
        {"60 gestartet", AusAktion(Aktion(106, 4, {4, 7, -1}, {QStringLiteral("Offenes Doppel")}, {}, QStringLiteral("Disziplin im Schweizer System gestartet"))),
         QStringLiteral("4###60###DBT9###7###-1###Disziplin im Schweizer System gestartet"), W::NurRundruf},
        {"70 hinzugefuegt", AusAktion(Aktion(104, 4, team, {}, teamBools, QStringLiteral("Neues Team hinzugefügt"), kZeit, 0.25)),
         QStringLiteral("4###70###DBT9###") + teamFelder + QStringLiteral("###Neues Team hinzugefügt"), W::NurRundruf},
        {"71 entfernt", AusAktion(Aktion(105, 4, {17, 4, 3}, {}, {}, QStringLiteral("Team entfernt"))),
         QStringLiteral("4###71###DBT9###17###3###Team entfernt"), W::NurRundruf},
    };
}

TEST(StatuszeileTest, JederTypSeineZeileUndSeinWeg)
{
    // Collects the types that were really built, so that a row lost from the table is noticed at
    // the end.
    std::set<int> typen;
    for (const TZeilenfall& fall : AlleTypen()) {
        SCOPED_TRACE(fall.Name);
        const TStatusausgabe ausgabe = fall.Baue();
        typen.insert(ausgabe.Zeile.Statustyp());
        EXPECT_EQ(ausgabe.Zeile.AsString(), fall.Zeile);
        EXPECT_EQ(ausgabe.Weg, fall.Weg);
        // An empty Rundruf in the row means that both forms are the same.
        const QString rundruf = fall.Rundruf.isEmpty() ? fall.Zeile : fall.Rundruf;
        EXPECT_EQ(ausgabe.Rundrufzeile.AsString(), rundruf);

        // Read back, both forms give the same line again.
        for (const QString& zeile : {fall.Zeile, rundruf}) {
            const tl::expected<TStatuszeile, QString> gelesen = TStatuszeile::AusZeile(zeile);
            // Stops here on a failed read, because the following lines dereference the result.
            ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
            EXPECT_EQ(gelesen->AsString(), zeile);
            EXPECT_EQ(gelesen->Statustyp(), ausgabe.Zeile.Statustyp());
            // Compared with the journal line's fields for both forms. The table id that ends the
            // broadcast line of type 11 must therefore be kept apart from the fields when read.
            EXPECT_EQ(gelesen->Felder(), ausgabe.Zeile.Felder());
            EXPECT_EQ(gelesen->Beschreibung(), ausgabe.Zeile.Beschreibung());
        }
    }
    // The numbers have gaps, for instance 16, 19 and 33. The next test expects no route for those.
    const std::set<int> alle = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18,
                                20, 21, 22, 23, 24, 30, 31, 32, 34, 35, 40, 41, 42, 51, 60, 70, 71};
    EXPECT_EQ(typen, alle);
}

// Types 7 and 21 are missing from the fixed lists because their route also depends on the
// circumstances passed in; they are checked separately below.
TEST(StatuszeileTest, WegeAllerTypen)
{
    // Journalled only; journalled and broadcast; broadcast only; types without a line.
    for (int typ : {10, 13, 14, 20, 24, 30, 31})
        EXPECT_EQ(Statusweg(typ), W::NurJournal) << typ;
    for (int typ : {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 15, 23, 40, 41, 42})
        EXPECT_EQ(Statusweg(typ), W::JournalUndRundruf) << typ;
    for (int typ : {17, 18, 22, 32, 34, 35, 51, 60, 70, 71})
        EXPECT_EQ(Statusweg(typ), W::NurRundruf) << typ;
    for (int typ : {-1, 16, 19, 25, 33, 50, 99})
        EXPECT_EQ(Statusweg(typ), W::Keiner) << typ;

    // A type-7 line of a brought-forward Swiss match is journalled and broadcast; of a group
    // match (type 1) neither; of a not brought-forward Swiss match only broadcast.
    struct Fall7 {
        bool Vorgezogen;
        int SpielTyp;
        TStatusweg Weg;
    };
    // The two values act independently. Brought forward decides about the journal, match type 0
    // about the broadcast: true with 0 gives both, false with 1 neither, and the mixed rows one
    // each.
    for (const Fall7 fall : {Fall7{true, 0, W::JournalUndRundruf}, Fall7{false, 1, W::Keiner},
                             Fall7{false, 0, W::NurRundruf}, Fall7{true, 1, W::NurJournal}}) {
        TStatusumstaende umstaende;
        umstaende.Vorgezogen = fall.Vorgezogen;
        umstaende.SpielTyp = fall.SpielTyp;
        EXPECT_EQ(Statusweg(STATUS_SPIEL_ERSTELLT, umstaende), fall.Weg) << fall.Vorgezogen << fall.SpielTyp;
        // The same cases once more through the builder, which has to find both values in the
        // record: the match type is the eleventh int, brought forward the first flag.
        const TDatenbankAktion aktion = Aktion(112, 4, {31, -1, 1, 2, 0, 0, 4, 0, 1, 1, fall.SpielTyp}, {}, {fall.Vorgezogen, false}, QString());
        // Even the case with route Keiner yields a line, so the result can be dereferenced. That
        // differs from an action without any line, as tested further down.
        EXPECT_EQ(TStatuszeile::AusAktion(aktion)->Weg, fall.Weg);
    }

    // A new round created as part of the start of a discipline is journalled in its journal
    // form (where its round class writes one) but its broadcast form is not sent.
    TStatusumstaende runde;
    // The one object is changed step by step from here, so each expectation builds on the values
    // set before it.
    runde.Disziplinstart = true;
    EXPECT_EQ(Statusweg(STATUS_RUNDE_ERSTELLT, runde), W::NurJournal);
    runde.Rundrufform = true;
    EXPECT_EQ(Statusweg(STATUS_RUNDE_ERSTELLT, runde), W::Keiner);
    // The broadcast form outside a discipline start is the combination that gets sent.
    runde.Disziplinstart = false;
    EXPECT_EQ(Statusweg(STATUS_RUNDE_ERSTELLT, runde), W::NurRundruf);

    // A route answers two yes-or-no questions, and these lines cover its four combinations.
    EXPECT_TRUE(WirdJournalisiert(W::JournalUndRundruf) && WirdRundgerufen(W::JournalUndRundruf));
    EXPECT_TRUE(WirdJournalisiert(W::NurJournal) && !WirdRundgerufen(W::NurJournal));
    EXPECT_TRUE(!WirdJournalisiert(W::NurRundruf) && WirdRundgerufen(W::NurRundruf));
    EXPECT_TRUE(!WirdJournalisiert(W::Keiner) && !WirdRundgerufen(W::Keiner));
}

// Having no line is a normal answer of AusAktion(), not an error, so callers must test the result
// before using it. For action 127 the thirteenth int is the match type: in the table above 2 leads
// to type 17 and 3 to type 18, while 0 leads to nothing.
TEST(StatuszeileTest, AktionenOhneZeile)
{
    for (int nummer : {0, 100, 101, 107, 108, 109, 110, 116, 121, 122, 124, 126, 129, 131, 134, 137, 138, 144, 200, 201})
        EXPECT_FALSE(TStatuszeile::AusAktion(Aktion(nummer, 4, {4}, {}, {}, QStringLiteral("x")))) << nummer;
    // 127 for a match that is neither a knock-out nor a Monster-DYP match has no line.
    EXPECT_FALSE(TStatuszeile::AusAktion(Aktion(127, 4, {31, -1, 1, 2, 0, 0, 0, 0, 4, 0, 1, 1, 0}, {}, {}, QString())));
}

TEST(StatuszeileTest, FeldanzahlenDerEinzelnenFormen)
{
    // A type-3 line has exactly five fields: discipline, 3, "DBT" and number, SpielID, description.
    const QString typ3 = TStatuszeile::Spielereignis(STATUS_AUFRUF_ZURUECKGESETZT, 4, 9, 31, QStringLiteral("x")).AsString();
    EXPECT_EQ(Feldanzahl(typ3), 5);

    // A client's called-match line has seven fields: the current time, the discipline id, 2,
    // "DBT0", SpielID, the call time and event text 2.
    const QDateTime aufruf(QDate(2024, 6, 11), QTime(14, 0, 0, 1));
    // The two times have different jobs and must not be mixed up: MitZeit() puts the current time,
    // 14:05, in front, while the call time, 14:00, stays a field of its own. Transaction number 0
    // is still written, as "DBT0".
    const QString client = TStatuszeile::SpielAufgerufen(4, 0, 31, aufruf, QStringLiteral("Aufruf")).MitZeit(kZeit);
    EXPECT_EQ(client, kZeitText + QStringLiteral("###4###2###DBT0###31###11.06.2024 14:00:00.001###Aufruf"));
    EXPECT_EQ(Feldanzahl(client), 7);

    // A broadcast type-11 line has one field more than the journalled type-11 line, the table
    // id behind the description.
    const auto elf = TStatuszeile::AusAktion(Aktion(118, 4, {31, 2, -1}, {QStringLiteral("0:1")}, {}, QStringLiteral("F")));
    ASSERT_TRUE(elf);
    EXPECT_EQ(Feldanzahl(elf->Rundrufzeile.AsString()), Feldanzahl(elf->Zeile.AsString()) + 1);
    // A match without a table still appends its -1. The extra part is there in either case, so the
    // number of parts alone tells the two forms apart.
    EXPECT_TRUE(elf->Rundrufzeile.AsString().endsWith(QStringLiteral("###F###-1")));
    const auto gelesen = TStatuszeile::AusZeile(elf->Rundrufzeile.AsString());
    ASSERT_TRUE(gelesen);
    // An optional holding -1 means that the broadcast form was read and named no table. An empty
    // optional, as in the check on the journal form below, means that the line had no such part.
    EXPECT_EQ(gelesen->TischIDRundruf(), std::optional<qint64>(-1));
    EXPECT_EQ(gelesen->Beschreibung(), QStringLiteral("F"));
    EXPECT_FALSE(TStatuszeile::AusZeile(elf->Zeile.AsString())->TischIDRundruf());

    // A type-31 line has "-1" as discipline, 31 as type and the backup count as third field (no "DBT").
    const auto tische = TStatuszeile::AusZeile(QStringLiteral("-1###31###12###0012_Tische.xml###gesichert"));
    ASSERT_TRUE(tische);
    EXPECT_EQ(tische->DisziplinID(), -1);
    // Where other types carry the transaction number, this one has a plain count, so the reader
    // has to look at the type before it takes the third part apart.
    EXPECT_EQ(tische->BackupCount(), 12);
    // Fields begin behind the third part and end before the description, which leaves just the
    // file name.
    EXPECT_EQ(tische->Felder(), QStringList({QStringLiteral("0012_Tische.xml")}));

    // A line with an empty description ends with "###".
    EXPECT_EQ(TStatuszeile::Spielereignis(STATUS_SPIEL_GESPERRT, 4, 9, 31, QString()).AsString(),
              QStringLiteral("4###4###DBT9###31###"));

    // A client's re-call line leaves the time out when no re-call time is recorded; readers
    // count the fields.
    const QString ohneZeit = TStatuszeile::Wiederaufruf(4, 0, 31, 1, 1, std::nullopt, QStringLiteral("W")).AsString();
    EXPECT_EQ(ohneZeit, QStringLiteral("4###40###DBT0###31###1###1###W"));
    // The fields are 31, 1 and 1, so index 3, where a recorded time would stand, lies past the
    // end. The answer is empty; the description is not tried as a time.
    EXPECT_FALSE(TStatuszeile::AusZeile(ohneZeit)->FeldZeit(3));
}

TEST(StatuszeileTest, NieGesetzteZeitIstDerNullpunkt)
{
    // The last argument is a default-constructed QDateTime, which is invalid. The line keeps its
    // place for the time and gets a fixed date, so the number of parts does not change.
    const auto zeile = TStatuszeile::AusAktion(Aktion(113, 4, {31, -1}, {}, {}, QStringLiteral("S"), QDateTime()));
    ASSERT_TRUE(zeile);
    EXPECT_EQ(zeile->Zeile.AsString(), QStringLiteral("4###0###DBT9###31###-1###30.12.1899 00:00:00.000###S"));
    const auto gelesen = TStatuszeile::AusZeile(zeile->Zeile.AsString());
    ASSERT_TRUE(gelesen);
    // Reading does not turn this date back into an invalid time. Code that wants to know whether a
    // time was ever set has to compare with 30.12.1899.
    EXPECT_EQ(gelesen->FeldZeit(2), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST(StatuszeileTest, TrennzeichenInWertenVerschiebenKeinFeld)
{
    // The cleaned description can differ between the forms. In the journal it stands last, so a
    // "#" at its end does no harm; in the broadcast the table id follows, and "Ende#" before
    // "###6" would form a run of four and move the cut.
    struct Fall {
        QString Beschreibung;
        QString Geschrieben;
        QString BeschreibungImRundruf;
    };
    // Three or more "#" or "*" in a row are cut to two, so "###" cannot arise inside a value:
    // "####" becomes "##". Where another part follows, the "#" at the end go as well, which is why
    // the second row loses its "##" in the broadcast.
    const std::vector<Fall> faelle = {
        {QStringLiteral("A###B"), QStringLiteral("A##B"), QStringLiteral("A##B")},
        {QStringLiteral("Stern *** und ####"), QStringLiteral("Stern ** und ##"), QStringLiteral("Stern ** und ")},
        {QStringLiteral("Ende#"), QStringLiteral("Ende#"), QStringLiteral("Ende")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Beschreibung.toStdString());
        // The result text contains the separator too, so a field in the middle of the line is
        // tested along with the description.
        const auto ausgabe = TStatuszeile::AusAktion(
            Aktion(118, 4, {31, 1, 6}, {QStringLiteral("1:0###x#")}, {}, fall.Beschreibung));
        ASSERT_TRUE(ausgabe);
        const QString journal = ausgabe->Zeile.AsString();
        const QString rundruf = ausgabe->Rundrufzeile.AsString();
        // Discipline, type, number, match, winner, result, time and description make eight parts;
        // the broadcast adds the table id as the ninth. A separator slipping through would raise
        // these counts.
        EXPECT_EQ(Feldanzahl(journal), 8);
        EXPECT_EQ(Feldanzahl(rundruf), 9);
        const auto j = TStatuszeile::AusZeile(journal);
        const auto r = TStatuszeile::AusZeile(rundruf);
        ASSERT_TRUE(j && r);
        EXPECT_EQ(j->Beschreibung(), fall.Geschrieben);
        EXPECT_EQ(r->Beschreibung(), fall.BeschreibungImRundruf);
        // In the middle of the line both rules apply to "1:0###x#": the run is cut to two and the
        // "#" at the end is dropped.
        EXPECT_EQ(j->Felder().at(2), QStringLiteral("1:0##x"));
        // The time directly behind the cleaned result is still found under index 3, so nothing has
        // moved.
        EXPECT_EQ(j->FeldZeit(3), kZeit);
        EXPECT_EQ(r->TischIDRundruf(), std::optional<qint64>(6));
    }
}

TEST(StatuszeileTest, UnlesbareZeilen)
{
    // In order: an empty text, a line without description, then discipline, type and transaction
    // number that are not numbers. The last two depend on the type: type 31 needs a plain count
    // and not "DBT3", and the part behind the description of a type-11 line must be a number.
    for (const char* zeile : {"", "4###1###DBT9", "x###1###DBT9###d", "4###y###DBT9###d", "4###1###DBTx###d",
                              "-1###31###DBT3###a###b", "4###11###DBT9###31###1###1:0###t###F###kein"}) {
        EXPECT_FALSE(TStatuszeile::AusZeile(QString::fromUtf8(zeile))) << zeile;
    }
    // This reader expects a time in front. The first line has none, so its discipline stands where
    // the time belongs; the second starts with a word that is not a time.
    EXPECT_FALSE(TStatuszeile::AusZeileMitZeit(QStringLiteral("4###1###DBT9###d")));
    EXPECT_FALSE(TStatuszeile::AusZeileMitZeit(QStringLiteral("gestern###4###1###DBT9###d")));

    const auto mitZeit = TStatuszeile::AusZeileMitZeit(kZeitText + QStringLiteral("###4###6###DBT12###31###Zurück"));
    ASSERT_TRUE(mitZeit);
    EXPECT_EQ(mitZeit->Zeit, kZeit);
    EXPECT_EQ(mitZeit->Zeile.Statustyp(), STATUS_SPIEL_ZURUECKGESTELLT);
    EXPECT_EQ(mitZeit->Zeile.Transaktionsnummer(), 12);
    // The match is the single field of this line. Index 1 gives nothing, although the description
    // comes next, because it is not counted as a field.
    EXPECT_EQ(mitZeit->Zeile.FeldInt(0), 31);
    EXPECT_FALSE(mitZeit->Zeile.FeldInt(1));
}

// A journal line is taken apart once: the parts are those of ExplodeText (runs of "#", empty
// parts, a line without fields), the status line behind the time comes with it, and a journal
// entry that keeps the record answers as one that reads its line again, until its line changes.
TEST(StatuszeileTest, EinmalGelesenWieZerlegt)
{
    // The rows cover an empty description, an empty field, no field at all (42 is then the
    // description), runs of "#" longer than one separator, a first field that is not a number, a
    // type-11 line with and without table id, and a table backup line.
    const char* zeilen[] = {
        "4###0###DBT7###31###2###11.06.2024 14:05:09###Start",
        "4###3###DBT7###31###",
        "4###3###DBT7######Ohne Wert",
        "4###9###DBT7###42",
        "4###1###DBT7###31#######1:0###x####",
        "4###1###DBT7#########31",
        "4###11###DBT9###31###1###5:3###11.06.2024 14:05:09###Freilos###6",
        "4###11###DBT9###x###1###5:3###11.06.2024 14:05:09###Freilos",
        "-1###31###12###0012_Tische.xml###gesichert",
    };
    for (const char* text : zeilen) {
        const QString zeile = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        QString statusstring;
        // The second argument receives the line without its leading time, so the caller need not
        // cut it out again.
        const auto mitZeit = TStatuszeile::AusZeileMitZeit(kZeitText + QStringLiteral("###") + zeile, &statusstring);
        ASSERT_TRUE(mitZeit);
        EXPECT_EQ(statusstring, zeile);
        const TStatuszeile& gelesen = mitZeit->Zeile;
        const QStringList teile = ExplodeText(zeile, QStringLiteral("###"));
        // Index of the description. A type-11 line with table id has nine parts, so it is 9 - 2 =
        // 7, and the fields are parts 3 to 6; without the id the description is the last part.
        const qsizetype ende = teile.size() - (gelesen.TischIDRundruf() ? 2 : 1);
        EXPECT_EQ(gelesen.Felder(), teile.mid(3, ende - 3));
        EXPECT_EQ(gelesen.Beschreibung(), teile.at(ende));

        TTurnierFortschritt eintrag;
        // Text and parsed record are handed over together and must belong to the same line, since
        // the entry answers from the record afterwards.
        eintrag.SetStatus(statusstring, gelesen);
        // The static function reads the id from the text itself. Both must agree, also on the rows
        // whose first field is empty or not a number.
        EXPECT_EQ(eintrag.ErstesFeldID(), TStatuszeile::ErstesFeldID(zeile));
        const auto behalten = eintrag.Statuszeile();
        ASSERT_TRUE(behalten);
        EXPECT_EQ(behalten->AsString(), TStatuszeile::AusZeile(zeile)->AsString());

        // Now just the text is replaced. A record kept from before would still answer for the old
        // line, so the entry has to drop it and read again: 77 and discipline 5 come from the new
        // text.
        const QString andere = QStringLiteral("5###2###DBT8###77###11.06.2024 14:05:09###Aufruf");
        eintrag.SetStatusstring(andere);
        EXPECT_EQ(eintrag.ErstesFeldID(), 77);
        EXPECT_EQ(eintrag.Statuszeile()->DisziplinID(), 5);
    }
}

// The separator search gives what indexOf gives, from every start: runs of "#" of every length,
// at the start and the end, next to other characters, none at all.
TEST(StatuszeileTest, TrennerWieIndexOf)
{
    // The runs of one to six "#" matter most, because a search that skips ahead can miss a
    // separator starting inside a run.
    const char* texte[] = {"", "#", "##", "###", "####", "#####", "######", "a###b", "###a", "a###", "a#b##c###d",
                           "##a###", "#a#a#a###a", "ä###ö####ü", "ab#", "abc##", "x######y", "1###2###DBT3###"};
    for (const char* text : texte) {
        const QString zeile = QString::fromUtf8(text);
        // Runs one step past the end on purpose: starting at the end or behind it must give -1, as
        // indexOf() does, without reading outside the text.
        for (qsizetype ab = 0; ab <= zeile.size() + 1; ++ab) {
            SCOPED_TRACE(std::string(text) + " ab " + std::to_string(ab));
            // A start inside a run counts from there: in "####" the search from 1 finds 1, but
            // from 2 just two characters are left and the answer is -1.
            EXPECT_EQ(ZeilenTrennerAb(zeile, ab), zeile.indexOf(ZeilenTrenner, ab));
        }
    }
}

// Reads a team line by field index, counted from 0 behind the "DBT" part, so 17 is field 0 and the
// time field 14. It fixes the positions that the rows for types 15 and 70 merely write.
TEST(StatuszeileTest, Teamzeile)
{
    const auto zeile = TStatuszeile::AusZeile(
        QStringLiteral("4###70###DBT9###17###3###0###11###12###0###-1###0###2###-1###-1###0###-1###0.25###") + kZeitText
        + QStringLiteral("###Neu"));
    ASSERT_TRUE(zeile);
    // The number stands here with a decimal point, whereas the table above writes it with a comma.
    EXPECT_EQ(zeile->FeldFloat(13), 0.25);
    // -1 is read as true and 0 as false, the same coding the writer uses for flags.
    EXPECT_EQ(zeile->FeldBool(6), true);
    EXPECT_EQ(zeile->FeldBool(5), false);
    EXPECT_EQ(zeile->FeldZeit(14), kZeit);
}

// ---- With the domain objects -----------------------------------------------------------------

class StatuszeileDomaeneTest : public TurnierTest
{
};

// Uses a real match in place of a hand-filled record, which checks that the action puts its values
// where the line builder looks for them.
TEST_F(StatuszeileDomaeneTest, ZeileAusEinerEchtenAktion)
{
    Disziplin(4, QStringLiteral("OD"));
    TTeam* team1 = Team(4);
    TTeam* team2 = Team(4);
    TSpiel spiel;
    // Id and start time are fixed by hand so that the expected line can be written down.
    spiel.SetSpielID(31);
    spiel.SetDisziplinID(4);
    spiel.SetTeam1(team1);
    spiel.SetTeam2(team2);
    // Number 12 and id 6 differ, so the line shows which one it carries: the id.
    TTisch tisch(12, 6);
    // The match has to be complete before the action is built from it, because the line is then
    // made from the action alone.
    spiel.SetTisch(&tisch);
    spiel.SetStartzeit(kZeit);
    TSpielAngaben angaben;
    // The callback gets the number of the wanted event text. Returning that number in the text
    // shows which one was asked for: "Text 0" for a started match.
    angaben.Ereignistext = [](int n) { return QStringLiteral("Text %1").arg(n); };
    const TDatenbankAktion aktion(&spiel, AKTION_SPIEL_STARTEN, nullptr, angaben);
    const auto ausgabe = TStatuszeile::AusAktion(aktion);
    ASSERT_TRUE(ausgabe);
    // The transaction number is taken from the action itself, since it is not fixed here as it is
    // in the hand-made records.
    EXPECT_EQ(ausgabe->Zeile.AsString(), QStringLiteral("4###0###DBT%1###31###6###").arg(aktion.Transaktionsnummer())
                                             + kZeitText + QStringLiteral("###Text 0"));
}

// The same team line can be made in two ways, by Teamereignis() from single values and by the team
// through GetStatusStr(). This test keeps the two texts equal for the four team events.
TEST_F(StatuszeileDomaeneTest, TeamzeileWieDieDesTeams)
{
    Disziplin(4, QStringLiteral("OD"));
    // The name contains the separator, so both ways have to clean it alike. The second player is
    // missing, which the team's description has to cope with.
    TTeam* team = Doppel(Spieler(QStringLiteral("Anna"), QStringLiteral("A###rndt")), nullptr, 4);
    (void)FDaten->GetTransaktionsnummer();
    for (int typ : {STATUS_TEAM_ABGEREIST, STATUS_TEAM_ZURUECK, STATUS_TEAM_ABGEMELDET, STATUS_TEAM_ANGEMELDET}) {
        // Takes the current transaction number without drawing a new one; the team's own line has
        // to carry the same number for the texts to match.
        const TStatuszeile zeile = TStatuszeile::Teamereignis(typ, team->DisziplinID(), FDaten->AktuelleTransaktionsnummer(),
                                                              team->TeamID(), team->GetBezeichnung(typ));
        EXPECT_EQ(zeile.AsString(), team->GetStatusStr(typ)) << typ;
    }
}

} // namespace
