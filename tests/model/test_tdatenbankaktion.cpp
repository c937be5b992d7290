// The action record: its constructors per source kind, the Aktionszeile and its reader.

#include <gtest/gtest.h>

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "aktionsfaelle.h"
#include "domaenenhilfen.h"
#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "engines/tvorrunde.h"
#include "support/testvorrunde.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspielmodus.h"
#include "model/tzugangsdaten.h"
#include "model/ttisch.h"
#include "utility/tstringdivider.h"

namespace {

// Splits an action line into its fields. Positions 0 to 7 are tournament, source type, source id,
// transaction number, time, action, description and saved flag. Lists follow if they are not
// empty, and the last two fields are the floating-point value and Time_Param_1.
QStringList Felder(const QString& aZeile)
{
    return ExplodeText(aZeile, QStringLiteral("###"));
}

// Each action kind is built from the fixture's objects, written, read and written again. Comparing
// the two lines alone would miss a value lost in the first writing, so the fields are compared as
// well.
TEST_F(AktionRundreiseTest, JedeAktionUeberstehtSchreibenLesenSchreiben)
{
    const std::vector<TAktionsfall> faelle = AlleAktionen();
    // 45 actions from 100 to 144 plus 2 make 47. A new action number needs a case in AlleAktionen,
    // and this count has to follow.
    ASSERT_EQ(faelle.size(), 47u); // 100 to 144 and 200, 201
    for (const TAktionsfall& fall : faelle) {
        // Names the case in the failure output, since all cases share the same checks.
        SCOPED_TRACE(std::string(fall.Name) + " " + std::to_string(fall.Aktion));
        const TDatenbankAktion aktion = fall.Baue(*this);
        ASSERT_EQ(aktion.Aktion(), fall.Aktion);
        EXPECT_EQ(aktion.SourceTyp(), fall.SourceTyp);
        // A created match of a preliminary kind has an empty description for 127.
        EXPECT_EQ(aktion.Beschreibung().isEmpty(), fall.Aktion == AKTION_MDYPSPIEL_ERSTELLEN);

        const QString zeile = aktion.AsString();
        const tl::expected<TDatenbankAktion, QString> gelesen = TDatenbankAktion::AusAktionszeile(zeile);
        // The reader returns either a record or an error text, so the text is printed on failure
        // and the record is not touched without a check.
        ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
        EXPECT_EQ(gelesen->AsString(), zeile);
        EXPECT_EQ(gelesen->TurnierID(), aktion.TurnierID());
        EXPECT_EQ(gelesen->SourceTyp(), aktion.SourceTyp());
        EXPECT_EQ(gelesen->SourceID(), aktion.SourceID());
        EXPECT_EQ(gelesen->Transaktionsnummer(), aktion.Transaktionsnummer());
        // Equality holds because the line carries milliseconds, which is also the precision of
        // QDateTime.
        EXPECT_EQ(gelesen->Zeitpunkt(), aktion.Zeitpunkt());
        EXPECT_EQ(gelesen->Aktion(), aktion.Aktion());
        EXPECT_EQ(gelesen->Beschreibung(), aktion.Beschreibung());
        EXPECT_EQ(gelesen->Int_Param(), aktion.Int_Param());
        EXPECT_EQ(gelesen->String_Param(), aktion.String_Param());
        EXPECT_EQ(gelesen->Bool_Param(), aktion.Bool_Param());
        EXPECT_EQ(gelesen->Double_Param_1(), aktion.Double_Param_1());
    }
}

// A constructor given no object, or an action number that belongs to another kind of source,
// leaves the record empty instead of filling it in part.
TEST_F(AktionRundreiseTest, OhneObjektOderMitFremderNummerBleibtDieAktionLeer)
{
    // NaechsteTransaktionsnummer looks at the coming number without handing it out, so it can be
    // compared before and after.
    const int vorher = FDaten->NaechsteTransaktionsnummer();
    // The entries pair each constructor with a null object, a missing second object or a foreign
    // action number. Starting a match, for example, is not an action of a team.
    const std::vector<TDatenbankAktion> leere = {
        TDatenbankAktion(static_cast<TTeam*>(nullptr), AKTION_TEAM_ANMELDEN),
        TDatenbankAktion(FTeam1, AKTION_SPIEL_STARTEN),
        TDatenbankAktion(FSpiel.get(), AKTION_TEAM_ANMELDEN, nullptr, FSpielAngaben),
        TDatenbankAktion(FSpiel.get(), FTeam1, AKTION_SPIEL_STARTEN, FSpielAngaben),
        TDatenbankAktion(&FTisch, nullptr, AKTION_TISCHE_TAUSCHEN, {}, {}),
        TDatenbankAktion(&FVorrunde, nullptr, AKTION_VORRUNDE_ERSTELLEN, false, {}),
        TDatenbankAktion(FDisziplin, AKTION_TISCH_ERSTELLEN),
        TDatenbankAktion(static_cast<TKORunde*>(nullptr), AKTION_KORUNDE_ERSTELLEN, {}),
        TDatenbankAktion(FSpieler.front().get(), AKTION_TEAM_ANMELDEN),
    };
    for (const TDatenbankAktion& aktion : leere) {
        EXPECT_EQ(aktion.Aktion(), 0);
        EXPECT_EQ(aktion.DisziplinID(), -1);
        EXPECT_EQ(aktion.Source(), nullptr);
        EXPECT_TRUE(aktion.Int_Param().isEmpty());
    }
    // The source type is set even for an empty record. The indexes 1 and 7 and the last entry
    // depend on the order of the list above.
    EXPECT_EQ(leere[1].SourceTyp(), TDatenbankAktion::SourceTeam);
    EXPECT_EQ(leere[7].SourceTyp(), TDatenbankAktion::SourceKORunde);
    EXPECT_EQ(leere.back().SourceTyp(), TDatenbankAktion::SourceSpieler);
    // None of the rejected records may use up a transaction number, or the sequence would have
    // gaps.
    EXPECT_EQ(FDaten->NaechsteTransaktionsnummer(), vorher);
}

// ---- Edge cases of the text form -------------------------------------------------------------

TEST_F(AktionTest, ZeileOhneListenHatGenauZehnFelder)
{
    // A record with all three lists empty has a line of exactly 10 fields: fields 8 and 9 are
    // the floating-point value and Time_Param_1.
    TDatenbankAktion aktion;
    // Source type, source id and transaction number are left unset, so the expected line shows
    // their defaults 0, -1 and 0.
    aktion.SetTurnierID(7001);
    aktion.SetZeitpunkt(Zeit(11, 14, 5, 9, 42));
    aktion.SetAktion(AKTION_GEMEINSAME_VORRUNDE_BEENDEN);
    aktion.SetBeschreibung(QStringLiteral("Gemeinsame Vorrunde beendet"));
    aktion.SetDouble_Param_1(2.5);
    const QString zeile = aktion.AsString();
    // The value 2.5 is written with a comma, and the unset Time_Param_1 appears as 30.12.1899
    // 00:00:00.000 rather than as an empty field.
    EXPECT_EQ(zeile, QStringLiteral("7001###0###-1###0###11.06.2024 14:05:09.042###121###Gemeinsame Vorrunde beendet###0"
                                    "###2,5###30.12.1899 00:00:00.000"));
    const QStringList felder = Felder(zeile);
    // Empty lists are left out altogether, not written as blank fields, which is why the count
    // falls to 10. The check has to stop the test before the fields are indexed.
    ASSERT_EQ(felder.size(), 10);
    EXPECT_EQ(felder[8], QStringLiteral("2,5"));
    EXPECT_EQ(felder[9], QStringLiteral("30.12.1899 00:00:00.000"));
}

TEST_F(AktionTest, ListenUndIhrLesen)
{
    struct Fall {
        const char* Name;
        QString Zeile;
        TInt64Array Ints;
        TStringArray Strings;
        TBoolArray Bools;
    };
    // The head holds the first eight fields and ende the last two, so each case varies nothing but
    // the lists between them. The head's last value, -1, is the saved flag.
    const QString kopf = QStringLiteral("7001###5###31###9###11.06.2024 14:05:09.042###119###Gesperrt###-1###");
    const QString ende = QStringLiteral("###0###30.12.1899 00:00:00.000");
    // A list is one field: its tag, then the items, all separated by ***. In BOOL***-1***0 the
    // items read as true and false. CHAR***a*** ends in a separator, which gives a second, empty
    // string.
    const std::vector<Fall> faelle = {
        // A line with an "INT" and a "BOOL" list but no "CHAR" list is parsed with an empty String_Param.
        {"IntUndBool", kopf + QStringLiteral("INT***31***-1###BOOL***-1***0") + ende, {31, -1}, {}, {true, false}},
        // A tag other than "INT", "CHAR" or "BOOL" in a list field is skipped without error.
        {"FremdeKennung", kopf + QStringLiteral("INT***31###REAL***1***2###CHAR***a***") + ende, {31}, {QStringLiteral("a"), QString()}, {}},
        {"AlleDrei", kopf + QStringLiteral("INT***4###CHAR***x###BOOL***0") + ende, {4}, {QStringLiteral("x")}, {false}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const tl::expected<TDatenbankAktion, QString> aktion = TDatenbankAktion::AusAktionszeile(fall.Zeile);
        ASSERT_TRUE(aktion) << aktion.error().toStdString();
        EXPECT_EQ(aktion->Int_Param(), fall.Ints);
        EXPECT_EQ(aktion->String_Param(), fall.Strings);
        EXPECT_EQ(aktion->Bool_Param(), fall.Bools);
        // The saved flag is read from the text with the same coding as the lists, so -1 gives
        // true.
        EXPECT_TRUE(aktion->Gespeichert());
        EXPECT_EQ(aktion->Aktion(), AKTION_SPIEL_SPERREN);
        EXPECT_EQ(aktion->Zeitpunkt(), Zeit(11, 14, 5, 9, 42));
    }
}

TEST_F(AktionTest, UnlesbareZeilenErgebenKeineAktion)
{
    const QString gut = QStringLiteral("7001###5###31###9###11.06.2024 14:05:09.042###119###x###0###INT***31###0###30.12.1899 00:00:00.000");
    // The unchanged line must be readable; otherwise the cases below would fail for a reason other
    // than the part they replace.
    ASSERT_TRUE(TDatenbankAktion::AusAktionszeile(gut));
    // Each case spoils one part of a copy of the good line, because replace changes a QString in
    // place. NeunFelder has one field less than the shortest valid line. 31.02.2024 has the right
    // form but is no calendar date, and 1,5.0 mixes both decimal signs.
    const std::vector<std::pair<const char*, QString>> faelle = {
        {"NeunFelder", QStringLiteral("7001###5###31###9###11.06.2024 14:05:09.042###119###x###0###0")},
        {"SourceTyp", QString(gut).replace(QStringLiteral("7001###5###"), QStringLiteral("7001###fünf###"))},
        {"SourceID", QString(gut).replace(QStringLiteral("###31###9"), QStringLiteral("###x31###9"))},
        {"Transaktion", QString(gut).replace(QStringLiteral("###9###"), QStringLiteral("###neun###"))},
        {"Zeitpunkt", QString(gut).replace(QStringLiteral("11.06.2024"), QStringLiteral("31.02.2024"))},
        {"Aktion", QString(gut).replace(QStringLiteral("###119###"), QStringLiteral("###11x9###"))},
        {"Gespeichert", QString(gut).replace(QStringLiteral("###x###0###"), QStringLiteral("###x###ja###"))},
        {"IntListe", QString(gut).replace(QStringLiteral("INT***31"), QStringLiteral("INT***3a"))},
        {"Gleitkomma", QString(gut).replace(QStringLiteral("###0###30.12"), QStringLiteral("###1,5.0###30.12"))},
        {"Zeit1", QString(gut).replace(QStringLiteral("30.12.1899"), QStringLiteral("gestern"))},
    };
    for (const auto& [name, zeile] : faelle) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TDatenbankAktion::AusAktionszeile(zeile));
    }
    // A tournament field that is not a number gives -1.
    const auto ohneTurnier = TDatenbankAktion::AusAktionszeile(QString(gut).replace(0, 4, QStringLiteral("abc")));
    ASSERT_TRUE(ohneTurnier);
    // The tournament field is treated more gently than the source id, where text that is not a
    // number makes the whole line unreadable.
    EXPECT_EQ(ohneTurnier->TurnierID(), -1);
}

TEST_F(AktionTest, GleitkommaMitKommaGeschriebenUndBeidesGelesen)
{
    TDatenbankAktion aktion(FTeam1, AKTION_TEAM_ANMELDEN);
    // 0.75 has an exact binary form, so rounding plays no part in the comparison.
    aktion.SetDouble_Param_1(0.75);
    const QString zeile = aktion.AsString();
    // The value is counted from the end, as the number of list fields before it varies with the
    // action.
    EXPECT_EQ(Felder(zeile).at(Felder(zeile).size() - 2), QStringLiteral("0,75"));
    // Lines are written with a comma, but a point is accepted as well. The replaced text includes
    // the separators so that the same digits elsewhere in the line are not hit.
    for (const char* text : {"###0,75###", "###0.75###"}) {
        QString andere = zeile;
        andere.replace(QStringLiteral("###0,75###"), QLatin1String(text));
        const auto gelesen = TDatenbankAktion::AusAktionszeile(andere);
        ASSERT_TRUE(gelesen) << text;
        EXPECT_DOUBLE_EQ(gelesen->Double_Param_1(), 0.75);
    }
}

// ---- Mended faults ---------------------------------------------------------------------------

TEST_F(AktionTest, TrennzeichenInNamenVerschiebenKeinFeld)
{
    // Name is the value set on the record, and Geschrieben is what must come back after writing
    // and reading.
    struct Fall {
        QString Name;
        QString Geschrieben;
    };
    // Besides shortening runs to two, writing drops # and * at the end of a value. Raute# followed
    // by ### would give four signs, and the split after the first three would leave a # at the
    // start of the next field. Marks at the front may stay: ### before ##Vorn splits correctly. A
    // value made of marks alone, such as *#*, becomes empty.
    const std::vector<Fall> faelle = {
        {QStringLiteral("Team ### Eins"), QStringLiteral("Team ## Eins")},
        {QStringLiteral("Stern****chen"), QStringLiteral("Stern**chen")},
        {QStringLiteral("Raute#"), QStringLiteral("Raute")},
        {QStringLiteral("Sterne**"), QStringLiteral("Sterne")},
        {QStringLiteral("Ende*#"), QStringLiteral("Ende")},
        {QStringLiteral("*#*"), QString()},
        {QStringLiteral("##Vorn"), QStringLiteral("##Vorn")},
        {QStringLiteral("ohne"), QStringLiteral("ohne")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name.toStdString());
        TDatenbankAktion aktion;
        aktion.SetAktion(AKTION_SPIEL_BEENDEN);
        aktion.SetBeschreibung(fall.Name);
        // All three lists are filled so that a shifted field would show up in a neighbour of the
        // text.
        aktion.SetInt_Param({31, -1, 1});
        // The name is used twice because an item inside the list is followed by *** and the last
        // one by ###.
        aktion.SetString_Param({fall.Name, fall.Name});
        aktion.SetBool_Param({true});
        const QString zeile = aktion.AsString();
        // Ten fixed fields and three lists give 13; a separator left inside a name would raise the
        // count.
        ASSERT_EQ(Felder(zeile).size(), 13);
        const auto gelesen = TDatenbankAktion::AusAktionszeile(zeile);
        ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
        EXPECT_EQ(gelesen->Beschreibung(), fall.Geschrieben);
        EXPECT_EQ(gelesen->String_Param(), TStringArray({fall.Geschrieben, fall.Geschrieben}));
        EXPECT_EQ(gelesen->Int_Param(), TInt64Array({31, -1, 1}));
        EXPECT_EQ(gelesen->Bool_Param(), TBoolArray({true}));
        EXPECT_FALSE(gelesen->Gespeichert());
        // Writing the cleaned value again must change nothing more.
        EXPECT_EQ(gelesen->AsString(), zeile);
    }
}

TEST_F(AktionTest, DatenbankIDsUeber32BitBleibenErhalten)
{
    // Both numbers lie above the signed 32-bit maximum of 2147483647. Cut to 32 bits, riesig would
    // shrink to 17 and the loss would be plain.
    const qint64 gross = (qint64(1) << 31) + 5;   // 2147483653
    const qint64 riesig = (qint64(1) << 40) + 17; // beyond every 32-bit value
    FTeam1->SetDBID(riesig);
    TDatenbankAktion aktion(FTeam1, AKTION_TEAM_ABGEREIST);
    // For this action the team's database id comes first in Int_Param and its TeamID second.
    EXPECT_EQ(aktion.Int_Param().at(0), riesig);
    aktion.SetSourceID(gross);
    // The negative value checks that the sign survives along with the upper bits.
    aktion.Int_Param().append(-gross);

    const auto gelesen = TDatenbankAktion::AusAktionszeile(aktion.AsString());
    ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
    EXPECT_EQ(gelesen->SourceID(), gross);
    // The list must return all three numbers in order, two of them outside the 32-bit range.
    EXPECT_EQ(gelesen->Int_Param(), TInt64Array({riesig, FTeam1->TeamID(), -gross}));
}

TEST_F(AktionTest, TransaktionsnummerNachDemLesen)
{
    // A parsed line with transaction number 57 while the next number is 50 makes the next
    // number 58 (57 would hand out 57 a second time); with transaction number 40
    // the next number stays 50.
    struct Fall {
        int Gelesen;
        int NaechsteDanach;
    };
    // The next number is one more than the larger of the counter and the number read. Reading 49
    // leaves 50, and reading 50 moves it to 51, which covers both sides of the boundary.
    for (const Fall fall : {Fall{57, 58}, Fall{40, 50}, Fall{49, 50}, Fall{50, 51}}) {
        SCOPED_TRACE(fall.Gelesen);
        // Setting 49 as the last used number makes 50 the next one, and each case starts again
        // from there.
        FDaten->SetTransaktionsnummer(49);
        ASSERT_EQ(FDaten->NaechsteTransaktionsnummer(), 50);
        TDatenbankAktion aktion;
        aktion.SetTransaktionsnummer(fall.Gelesen);
        // Reading the line is what moves the counter; setting the number on a record by hand does
        // not take one from the hub.
        ASSERT_TRUE(TDatenbankAktion::AusAktionszeile(aktion.AsString()));
        EXPECT_EQ(FDaten->NaechsteTransaktionsnummer(), fall.NaechsteDanach);
        // This call really hands out a number, which must be above the one just read so that none
        // is used twice.
        EXPECT_GT(FDaten->GetTransaktionsnummer(), fall.Gelesen);
    }
}

TEST_F(AktionTest, WiederherstellungSetztDieNummernFort)
{
    // Action 131 built with transaktionsnr 41 carries transaction number 42, and the next
    // number handed out afterwards is 43.
    Turnier().SetVersionsnummer(2600);
    // The counter is first set to the given 41, and the action itself then takes the next number,
    // 42.
    const TDatenbankAktion aktion(&Turnier(), AKTION_TURNIER_WIEDERHERSTELLEN, 41);
    EXPECT_EQ(aktion.Transaktionsnummer(), 42);
    EXPECT_EQ(FDaten->GetTransaktionsnummer(), 43);
    // The list keeps the 41 that was passed in, not the 42 of the action, followed by the
    // tournament's version number.
    EXPECT_EQ(aktion.Int_Param(), TInt64Array({41, 2600}));
    EXPECT_EQ(aktion.String_Param(), TStringArray({QStringLiteral("QuillerFrost")}));
}

// AsString builds the text from the fields on each call, so a line taken earlier goes stale as
// soon as a setter runs.
TEST_F(AktionTest, ZeileZeigtDenAktuellenStandJedesMal)
{
    TDatenbankAktion aktion(FSpiel.get(), AKTION_SPIEL_STARTEN, nullptr, FSpielAngaben);
    const QString vorher = aktion.AsString();
    EXPECT_EQ(Felder(vorher).at(7), QStringLiteral("0"));
    // The flag sits in field 7 and changes from 0 to -1, the written form of true.
    aktion.SetGespeichert(true);
    const QString nachher = aktion.AsString();
    EXPECT_EQ(Felder(nachher).at(7), QStringLiteral("-1"));
    aktion.SetBeschreibung(QStringLiteral("neu"));
    EXPECT_EQ(Felder(aktion.AsString()).at(6), QStringLiteral("neu"));

    // A parsed record also follows its fields, not the line it was read from.
    auto gelesen = TDatenbankAktion::AusAktionszeile(vorher);
    ASSERT_TRUE(gelesen);
    // Before any change the read record must give back exactly the line it came from.
    EXPECT_EQ(gelesen->AsString(), vorher);
    gelesen->SetGespeichert(true);
    EXPECT_EQ(Felder(gelesen->AsString()).at(7), QStringLiteral("-1"));
}

// ---- Value type ------------------------------------------------------------------------------

TEST_F(AktionTest, KopienSindUnabhaengig)
{
    const TDatenbankAktion original(FSpiel.get(), AKTION_SPIEL_AUFRUFEN, nullptr, FSpielAngaben);
    // The copy is changed both through a setter and through the accessors that allow writing into
    // the lists. None of this may reach the original.
    TDatenbankAktion kopie = original;
    kopie.SetGespeichert(true);
    kopie.Int_Param()[0] = 99;
    kopie.String_Param()[0] = QStringLiteral("anders");
    EXPECT_FALSE(original.Gespeichert());
    EXPECT_EQ(original.Int_Param().at(0), 31);
    EXPECT_EQ(original.String_Param().at(0), QStringLiteral("itsf_L-7"));

    // Receivers on other threads get their copy through a QVariant.
    const QVariant wert = QVariant::fromValue(original);
    EXPECT_EQ(wert.value<TDatenbankAktion>().AsString(), original.AsString());
}

// ---- Contents ---------------------------------------------------------------------------------

TEST_F(AktionTest, GemeinsameFuellung)
{
    // Taken before the record is built, because building it hands this number out.
    const int erwarteteNummer = FDaten->NaechsteTransaktionsnummer();
    // The record takes its own time, so the test can give a lower bound but no exact value.
    const QDateTime vorher = QDateTime::currentDateTime();
    const TDatenbankAktion aktion(FSpiel.get(), AKTION_SPIEL_STARTEN, nullptr, FSpielAngaben);
    EXPECT_EQ(aktion.Source(), FSpiel.get());
    EXPECT_EQ(aktion.SourceID(), 31);
    EXPECT_EQ(aktion.TurnierID(), 7001);
    EXPECT_EQ(aktion.DisziplinID(), 4);
    EXPECT_EQ(aktion.Transaktionsnummer(), erwarteteNummer);
    // The number in the record is also the last one used in the hub, so exactly one was taken.
    EXPECT_EQ(FDaten->AktuelleTransaktionsnummer(), erwarteteNummer);
    EXPECT_GE(aktion.Zeitpunkt(), vorher);
    EXPECT_EQ(aktion.Beschreibung(), QStringLiteral("Ereignis 0"));
    // The match id comes first, then the id of the table it is played on.
    EXPECT_EQ(aktion.Int_Param(), TInt64Array({31, 6}));
    EXPECT_EQ(aktion.Time_Param_1(), Zeit(11, 14, 5, 9, 42));
}

TEST_F(AktionTest, ObjekteOhneTurnierErhaltenDasAktuelle)
{
    // A discipline whose TurnierID is -1 receives the current tournament's id when an action is
    // built for it; the same holds for teams, tables, matches and the discipline of a knock-out round.
    Turnier().SetID((qint64(3) << 32) + 7002); // only the low 32 bits go into the record
    // A tournament id of -1 counts as not set. Building the action writes the current id into the
    // object as well as into the record, so the constructor changes its source.
    FTeam1->SetTurnierID(-1);
    FSpiel->SetTurnierID(-1);
    const TDatenbankAktion team(FTeam1, AKTION_TEAM_ZURUECK);
    const TDatenbankAktion spiel(FSpiel.get(), AKTION_SPIEL_STARTEN, nullptr, FSpielAngaben);
    EXPECT_EQ(team.TurnierID(), 7002);
    EXPECT_EQ(FTeam1->TurnierID(), 7002);
    EXPECT_EQ(spiel.TurnierID(), 7002);
    EXPECT_EQ(FSpiel->TurnierID(), 7002);
    FDisziplin->SetTurnierID(-1);
    EXPECT_EQ(TDatenbankAktion(FDisziplin, AKTION_DYP_GELOST).TurnierID(), 7002);
    EXPECT_EQ(FDisziplin->TurnierID(), 7002);
    // The id is reset because the action before has already filled it in; without this the next
    // check would prove nothing.
    FDisziplin->SetTurnierID(-1);
    // The knock-out round carries the discipline number 4, and the missing tournament id is filled
    // in on that discipline.
    TSingleKO ko(4, TKORunde::Profi);
    EXPECT_EQ(TDatenbankAktion(&ko, AKTION_KORUNDE_ERSTELLEN, {}).TurnierID(), 7002);
    EXPECT_EQ(FDisziplin->TurnierID(), 7002);
    TTisch neuerTisch(14, 8);
    neuerTisch.SetTurnierID(-1);
    EXPECT_EQ(TDatenbankAktion(&neuerTisch, AKTION_TISCH_ZUWEISEN).TurnierID(), 7002);
    EXPECT_EQ(neuerTisch.TurnierID(), 7002);

    // An object that has a tournament id keeps it.
    FTeam2->SetTurnierID(55);
    EXPECT_EQ(TDatenbankAktion(FTeam2, AKTION_TEAM_ZURUECK).TurnierID(), 55);
}

TEST_F(AktionTest, SpielerAktionenOhneTurnierUndNummer)
{
    // Player actions stand outside a tournament: the tournament id and the transaction number stay
    // -1, and the hub's counter does not move.
    TSpieler* anna = FSpieler.front().get();
    anna->SetGeburtsdatum(QDate(1990, 2, 3));
    anna->SetKategorie(2);
    const int vorher = FDaten->NaechsteTransaktionsnummer();
    const TDatenbankAktion aktion(anna, AKTION_SPIELER_ANLEGEN);
    EXPECT_EQ(aktion.TurnierID(), -1);
    EXPECT_EQ(aktion.Transaktionsnummer(), -1);
    EXPECT_EQ(FDaten->NaechsteTransaktionsnummer(), vorher);
    // The player's id comes first and the category set above comes last.
    EXPECT_EQ(aktion.Int_Param(), TInt64Array({11, 0, 0, 2}));
    // The comparison covers the first five strings; anything after them is left open here.
    EXPECT_EQ(aktion.String_Param().mid(0, 5),
              TStringArray({QStringLiteral("Arndt"), QStringLiteral("Anna"), QStringLiteral("100"), QStringLiteral("L-7"),
                            QStringLiteral("D")}));
    // A birth date has no time of day and is stored as midnight at its start.
    EXPECT_EQ(aktion.Time_Param_2(), QDateTime(QDate(1990, 2, 3), QTime(0, 0)));
}

TEST_F(AktionTest, AufrufMitStreamingwerten)
{
    // The called flag chooses between two texts for the same action: Ereignis 2 when it is set and
    // Ereignis 3 when it is not.
    FSpiel->SetAufgerufen(true);
    const TDatenbankAktion aufruf(FSpiel.get(), AKTION_SPIEL_AUFRUFEN, nullptr, FSpielAngaben);
    EXPECT_EQ(aufruf.Beschreibung(), QStringLiteral("Ereignis 2"));
    // SpielID, sets, round, table number, knock-out round, discipline code, 0, table type, 0.
    EXPECT_EQ(aufruf.Int_Param(), TInt64Array({31, 3, 2, 12, 0, 4, 0, 4, 0}));
    const TStringArray& s = aufruf.String_Param();
    // The strings hold four player keys, four names, the round label at 8, and then three entries
    // for each of four players from 9 on. That makes 4 + 4 + 1 + 12 = 21.
    ASSERT_EQ(s.size(), 21);
    // Anna's key is built from her value L-7, and the next two keys from the player numbers. The
    // match has no fourth player, so the fourth key is empty.
    EXPECT_EQ(s.mid(0, 4), TStringArray({QStringLiteral("itsf_L-7"), QStringLiteral("quib_101"), QStringLiteral("quib_102"),
                                         QString()}));
    EXPECT_EQ(s[4], FSpieler[0]->GetName(true, false, false, true, false));
    EXPECT_EQ(s[7], QString());
    EXPECT_EQ(s[8], QStringLiteral("2"));
    EXPECT_EQ(s.mid(9, 6), TStringArray({QStringLiteral("100"), QStringLiteral("Anna"), QStringLiteral("Arndt"),
                                         QStringLiteral("101"), QStringLiteral("Bert"), QStringLiteral("Bauer")}));
    // The fourth player's group starts at 9 + 3 * 3 = 18 and is empty, like positions 3 and 7.
    EXPECT_EQ(s.mid(18, 3), TStringArray({QString(), QString(), QString()}));
    EXPECT_EQ(aufruf.Bool_Param(), TBoolArray({true}));
    EXPECT_EQ(aufruf.Time_Param_1(), Zeit(11, 14, 0, 0, 1));

    FSpiel->SetAufgerufen(false);
    EXPECT_EQ(TDatenbankAktion(FSpiel.get(), AKTION_SPIEL_AUFRUFEN, nullptr, FSpielAngaben).Beschreibung(),
              QStringLiteral("Ereignis 3"));

    // A knock-out match of a double knock-out: its round label and knock-out round + 1.
    FSpiel->SetSpielTyp(TSpiel::TypKO);
    FSpiel->SetKORundenID(2);
    FSpielAngaben.DoppelKO = true;
    FSpielAngaben.AnzahlSaetzeKO = 5;
    const TDatenbankAktion ko(FSpiel.get(), AKTION_WIEDERAUFRUF, nullptr, FSpielAngaben);
    // This action places the values two positions later than a first call does: the sets at 3
    // instead of 1, and the knock-out round at 6 instead of 4. KORundenID 2 is written as 2 + 1 =
    // 3.
    EXPECT_EQ(ko.Int_Param().at(3), 5);
    EXPECT_EQ(ko.Int_Param().at(6), 3);
    EXPECT_EQ(ko.String_Param().at(8), QStringLiteral("Runde 2"));
}

// Disziplincode is called without a fixture because it is a static function of its three
// arguments.
TEST(DisziplincodeTest, WeitereDisziplinenNachKategorie)
{
    // Action 114 for a match of a further discipline (id 13-26) of category Damen and singles
    // carries discipline code 5; of category Mixed, 13; of category 5 or 9, 0.
    struct Fall {
        int ID;
        int Kategorie;
        bool Einzel;
        int Code;
    };
    // Ids 4 and 12 are their own code whatever the category: 4 stays 4 even with category 8, which
    // gives 13 for id 20. For the further ids, the category and sometimes the singles flag decide,
    // so category 0 gives 1 for singles and 0 otherwise.
    const Fall faelle[] = {
        {13, 2, true, 5}, {20, 8, false, 13}, {20, 8, true, 13}, {13, 5, true, 0}, {26, 9, false, 0},
        {13, 0, false, 0}, {13, 0, true, 1}, {14, 1, false, 2}, {15, 3, true, 9}, {16, 4, false, 6},
        {17, 6, true, 10}, {18, 7, false, 10}, {4, 8, true, 4}, {12, 2, true, 12},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(TDatenbankAktion::Disziplincode(fall.ID, fall.Kategorie, fall.Einzel), fall.Code)
            << fall.ID << " " << fall.Kategorie << " " << fall.Einzel;
}

TEST_F(AktionTest, TischeTauschenMitLeeremTisch)
{
    // A table without a match in action 133 gives -1 at its SpielID position and zeros and
    // empty strings at its other positions; the called flag of that table is false.
    FSpiel->SetAufgerufen(true);
    // The recall values are set so that the first table's share of the list differs from the zeros
    // of the empty one.
    FSpiel->SetWiederaufruf(true);
    FSpiel->SetWiederaufrufAnzahl(2);
    FSpiel->SetWiederaufrufTeamNr(1);
    const TDatenbankAktion aktion(&FTisch, &FTisch2, AKTION_TISCHE_TAUSCHEN, FSpielAngaben, {});
    // A swap concerns two tables, so the record names no single source or discipline.
    EXPECT_EQ(aktion.DisziplinID(), -1);
    EXPECT_EQ(aktion.Source(), nullptr);
    // The numbers alternate between the tables: 6 and 7 are the table ids, 31 and -1 the matches,
    // and so on for ten pairs. Reordering one side alone would mix up the two tables.
    EXPECT_EQ(aktion.Int_Param(), TInt64Array({6, 7, 31, -1, 3, 0, 2, 0, 12, 0, 4, 0, 0, 0, 2, 0, 4, 0, 1, 0}));
    const TStringArray& s = aktion.String_Param();
    ASSERT_EQ(s.size(), 18);
    EXPECT_EQ(s[0], QStringLiteral("itsf_L-7"));
    EXPECT_EQ(s[16], QStringLiteral("2"));
    // Positions 8 to 15 belong to the second table, and 16 and 17 hold one round label for each
    // table. The first label, 2, is therefore left out of this list.
    for (qsizetype i : {8, 9, 10, 11, 12, 13, 14, 15, 17})
        EXPECT_TRUE(s[i].isEmpty()) << i;
    EXPECT_EQ(aktion.Bool_Param(), TBoolArray({true, false}));
}

TEST_F(AktionTest, TurnierAnlegen)
{
    Turnier().SetName(QStringLiteral("Stadtmeisterschaft"));
    Turnier().SetOrt(QStringLiteral("Kiel"));
    // Fees are kept as amounts with decimals but written as whole cents, so 12.5 becomes 1250.
    Turnier().SetStartgeldMitglieder(12.5);
    Turnier().SetStartgeldJunioren(0.125); // an exact half cent goes to the even neighbour
    // 0.135 is 13.5 cents and is rounded to 14, while 0.125 gives 12. The two values together tell
    // rounding to even from plain rounding up or down.
    Turnier().SetAufschlagNichtMitglieder(0.135);
    Turnier().SetAufschlagNichtMitgliederJunioren(5);
    Turnier().SetMaxTeilnehmerEinzel(100);
    Turnier().SetMaxTeilnehmerDoppel(64);
    Turnier().SetOeffentlich(true);
    Turnier().SetMultiTableTurnier(true);
    Turnier().SetTurnierstart(Zeit(11, 9, 0, 0, 0));
    Turnier().SetTurnierende(Zeit(12, 18, 30, 0, 0));
    // The responsible person is taken from the hub's access data, not from the tournament, and
    // becomes the third string.
    FDaten->Zugangsdaten().SetVerantwortlicher(QStringLiteral("Turnierleitung"));
    const TDatenbankAktion aktion(&Turnier(), AKTION_TURNIER_ERSTELLEN, 0);
    EXPECT_EQ(aktion.Beschreibung(), QStringLiteral("Neues Turnier angelegt"));
    EXPECT_EQ(aktion.DisziplinID(), -1);
    EXPECT_EQ(aktion.SourceID(), 7001);
    // Positions 1 to 4 are the four fees in cents, 1250, 12, 14 and 500, followed by the two
    // limits on participants.
    EXPECT_EQ(aktion.Int_Param(), TInt64Array({1, 1250, 12, 14, 500, 100, 64}));
    EXPECT_EQ(aktion.String_Param(), TStringArray({QStringLiteral("Stadtmeisterschaft"), QStringLiteral("Kiel"),
                                                   QStringLiteral("Turnierleitung")}));
    EXPECT_EQ(aktion.Bool_Param(), TBoolArray({false, false, true, false, false, false, false, true}));
    EXPECT_EQ(aktion.Time_Param_1(), Zeit(11, 9, 0, 0, 0));
    // The end keeps its date but loses the time of day, so 18:30 turns into midnight, while the
    // start keeps its 9:00.
    EXPECT_EQ(aktion.Time_Param_2(), QDateTime(QDate(2024, 6, 12), QTime(0, 0)));
}

TEST_F(AktionTest, TischAktionen)
{
    // The three actions below read the same table, so the differences between their records come
    // from the action number alone.
    FTisch.SetDBID(6006);
    FTisch.SetDisziplinID(4);
    FTisch.SetBelegt(true);
    const TDatenbankAktion neu(&FTisch, AKTION_TISCH_ERSTELLEN);
    EXPECT_EQ(neu.Source(), &FTisch);
    // Creating a table names no discipline in the record, even though the table is assigned to
    // discipline 4; that number is the last one in Int_Param.
    EXPECT_EQ(neu.DisziplinID(), -1);
    EXPECT_EQ(neu.Int_Param(), TInt64Array({-1, 6, 12, 3, 4}));
    EXPECT_EQ(neu.String_Param(), TStringArray({QStringLiteral("Wendhorst")}));
    EXPECT_EQ(neu.Bool_Param(), TBoolArray({true, false}));

    const TDatenbankAktion zuweisen(&FTisch, AKTION_TISCH_ZUWEISEN);
    // Assigning a table leaves the source empty and carries the discipline instead, so a receiver
    // has to take the table's id, 6, from Int_Param.
    EXPECT_EQ(zuweisen.Source(), nullptr);
    EXPECT_EQ(zuweisen.SourceID(), -1);
    EXPECT_EQ(zuweisen.DisziplinID(), 4);
    EXPECT_EQ(zuweisen.Int_Param(), TInt64Array({6, 4, 0}));
    EXPECT_EQ(zuweisen.Bool_Param(), TBoolArray({false}));

    const TDatenbankAktion aktualisieren(&FTisch, AKTION_TISCH_AKTUALISIEREN);
    EXPECT_EQ(aktualisieren.Source(), nullptr);
    // An update starts with the table's database id 6006 and its id 6, and also names the match 31
    // now on the table.
    EXPECT_EQ(aktualisieren.Int_Param(), TInt64Array({6006, 6, 12, 3, 4, 4, 90004, 31, 8031}));
    EXPECT_EQ(aktualisieren.Bool_Param(), TBoolArray({true, false, true}));
}

TEST_F(AktionTest, MonsterDYPSpielMitFreilosteam)
{
    // A bye team does not appear with its own id: its position and those of its two players are
    // written as -1, next to the real ids 11 and 12 of the first team.
    FTeam2->SetTeamFreilos(true);
    FSpiel->SetSpielTyp(TSpiel::TypMonsterDYP);
    FSpiel->SetVorgezogen(true);
    const TDatenbankAktion aktion(FSpiel.get(), AKTION_MDYPSPIEL_ERSTELLEN, nullptr, FSpielAngaben);
    // The text depends on the kind of match, so this one is not empty like that of a preliminary
    // match with the same action.
    EXPECT_EQ(aktion.Beschreibung(), QStringLiteral("Ereignis 18"));
    EXPECT_EQ(aktion.Int_Param(),
              TInt64Array({31, -1, FTeam1->TeamID(), -1, 11, 12, -1, -1, 4, 90004, 3, 2, 3, -1, -1, -1}));
    EXPECT_EQ(aktion.Bool_Param(), TBoolArray({false, true}));
}

TEST_F(AktionTest, WiederaufrufNimmtDieLetzteGesetzteZeit)
{
    // Recall 2 has no time. The search must not stop at this gap but return the time of recall 3,
    // the last one set.
    FSpiel->SetWiederaufrufZeitpunkt(1, Zeit(11, 15, 0, 0, 0));
    FSpiel->SetWiederaufrufZeitpunkt(3, Zeit(11, 15, 9, 0, 0));
    EXPECT_EQ(TDatenbankAktion(FSpiel.get(), AKTION_WIEDERAUFRUF, nullptr, FSpielAngaben).Time_Param_1(),
              Zeit(11, 15, 9, 0, 0));
    TSpiel ohne;
    const TDatenbankAktion leer(&ohne, AKTION_WIEDERAUFRUF, nullptr, FSpielAngaben);
    // Without any recall time the value stays invalid in memory. It is still written as the
    // placeholder date, so the line keeps its last field and can be read again.
    EXPECT_FALSE(leer.Time_Param_1().isValid());
    EXPECT_TRUE(leer.AsString().endsWith(QStringLiteral("###30.12.1899 00:00:00.000")));
}

TEST_F(AktionTest, GesuchteQuelleNachDemLesen)
{
    // A line carries no pointer. The reader uses the source type and id to find the object in the
    // hub again.
    const auto disziplin = TDatenbankAktion::AusAktionszeile(TDatenbankAktion(FDisziplin, AKTION_DYP_GELOST).AsString());
    ASSERT_TRUE(disziplin);
    EXPECT_EQ(disziplin->Source(), FDisziplin);
    const auto turnier = TDatenbankAktion::AusAktionszeile(
        TDatenbankAktion(&Turnier(), AKTION_TURNIER_AKTUALISIEREN, 0).AsString());
    ASSERT_TRUE(turnier);
    EXPECT_EQ(turnier->Source(), &Turnier());

    // The team is registered with the discipline first, so that the lookup has a place to find it.
    FDisziplin->AddFremdesTeam(FTeam1);
    const auto team = TDatenbankAktion::AusAktionszeile(TDatenbankAktion(FTeam1, AKTION_TEAM_ZURUECK).AsString());
    ASSERT_TRUE(team);
    EXPECT_EQ(team->Source(), FTeam1);
    // The hub takes over the table and returns a plain pointer, which is the object the lookup
    // must find.
    TTisch* tisch = FDaten->AddTisch(std::make_unique<TTisch>(21, 9));
    const auto tischAktion = TDatenbankAktion::AusAktionszeile(TDatenbankAktion(tisch, AKTION_TISCH_ERSTELLEN).AsString());
    ASSERT_TRUE(tischAktion);
    EXPECT_EQ(tischAktion->Source(), tisch);
    // Rounds, matches, knock-out rounds and players are not looked up.
    const auto spiel = TDatenbankAktion::AusAktionszeile(
        TDatenbankAktion(FSpiel.get(), AKTION_SPIEL_STARTEN, nullptr, FSpielAngaben).AsString());
    ASSERT_TRUE(spiel);
    EXPECT_EQ(spiel->Source(), nullptr);
    EXPECT_EQ(spiel->SourceID(), 31);

    // An empty slot leaves the source empty; the record is still built.
    TDatenbankAktion fremd(FDisziplin, AKTION_DYP_GELOST);
    // The changed id points to a discipline slot that holds nothing, while the source type stays
    // the same.
    fremd.SetSourceID(9);
    const auto leer = TDatenbankAktion::AusAktionszeile(fremd.AsString());
    ASSERT_TRUE(leer);
    EXPECT_EQ(leer->Source(), nullptr);
    EXPECT_EQ(leer->SourceID(), 9);
}

} // namespace
