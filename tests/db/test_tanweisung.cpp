/*
 * Checks how a database call becomes SQL text with placeholders plus a separate list of bound
 * values, and how an entry of the action table is turned into such a statement. A call is built by
 * chaining arguments and result columns; a bad or repeated name shows as an error when the
 * statement is asked for. The table tests use that route as the yardstick: the statement made
 * directly from an entry must agree with the one the call gives, in text, values, types and
 * errors. The last test holds the texts of an action against what QString::arg makes of them.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

#include "db/aktionstabelle.h"
#include "db/tanweisung.h"
#include "model/tdatenbankaktion.h"

TEST(TFunktionsaufruf, NamedNotationMitGebundenenWerten)
{
    TFunktionsaufruf aufruf(QStringLiteral("spiel_starten"));
    // The order of the Arg calls is the order in the text and in Werte(), so index 0 below is
    // _spielid and index 2 is bezeichnung.
    aufruf.Arg(QStringLiteral("_spielid"), qint64(17))
        .Arg(QStringLiteral("_startzeit"), QDateTime(QDate(2024, 5, 4), QTime(10, 0)))
        .Arg(QStringLiteral("bezeichnung"), QStringLiteral("'); DROP TABLE spieler; --"));
    const auto anweisung = aufruf.Anweisung();
    ASSERT_TRUE(anweisung.has_value()) << anweisung.error().toStdString();
    EXPECT_EQ(anweisung->Text(), QStringLiteral("SELECT * FROM spiel_starten(_spielid => :_spielid, "
                                                "_startzeit => :_startzeit, bezeichnung => :bezeichnung)"));
    // The text of a value never enters the statement.
    EXPECT_FALSE(anweisung->Text().contains(QStringLiteral("DROP")));
    ASSERT_EQ(anweisung->Werte().size(), 3u);
    EXPECT_EQ(anweisung->Werte()[0].Wert.toLongLong(), 17);
    EXPECT_EQ(anweisung->Werte()[2].Wert.toString(), QStringLiteral("'); DROP TABLE spieler; --"));
}

TEST(TFunktionsaufruf, RecordSpaltenUndLeereArgumentliste)
{
    TFunktionsaufruf aufruf(QStringLiteral("turnier_wiederherstellen"));
    // Declared columns add an AS list of names and types behind the call; without any, as with f()
    // below, the text ends at the bracket.
    aufruf.Arg(QStringLiteral("_turnierid"), 5).Spalte(QStringLiteral("turnierid"), QStringLiteral("int"))
        .Spalte(QStringLiteral("versionsnr"), QStringLiteral("int"));
    EXPECT_EQ(aufruf.Anweisung()->Text(), QStringLiteral("SELECT * FROM turnier_wiederherstellen(_turnierid => "
                                                         ":_turnierid) AS (turnierid int, versionsnr int)"));
    EXPECT_EQ(TFunktionsaufruf(QStringLiteral("f")).Anweisung()->Text(), QStringLiteral("SELECT * FROM f()"));
}

TEST(TFunktionsaufruf, NamenDieKeineBezeichnerSindWerdenAbgelehnt)
{
    // These are refused for their form: empty, leading digit, capital, space, punctuation or a
    // non-ASCII letter. The last one is 64 plain letters, so it fails by its length alone.
    const QString schlecht[] = {
        QString(),      QStringLiteral("1abc"),          QStringLiteral("a-b"),
        QStringLiteral("Gross"), QStringLiteral("x; DROP TABLE spieler"), QStringLiteral("a b"),
        QStringLiteral("m\u00e4dchen"), QStringLiteral("a)"), QString(64, QLatin1Char('a')),
    };
    for (const QString& name : schlecht) {
        // The same name is tried as function, argument and column type, since all three stand
        // unquoted in the SQL text and cannot be bound like a value.
        EXPECT_FALSE(TFunktionsaufruf(name).Anweisung().has_value()) << name.toStdString();
        EXPECT_FALSE(TFunktionsaufruf(QStringLiteral("f")).Arg(name, 1).Anweisung().has_value()) << name.toStdString();
        EXPECT_FALSE(TFunktionsaufruf(QStringLiteral("f")).Spalte(QStringLiteral("x"), name).Anweisung().has_value())
            << name.toStdString();
    }
    // Both values would claim the placeholder :_a, so a repeated name is an error and not a second
    // argument.
    EXPECT_FALSE(TFunktionsaufruf(QStringLiteral("f")).Arg(QStringLiteral("_a"), 1).Arg(QStringLiteral("_a"), 2)
                     .Anweisung().has_value());
    EXPECT_TRUE(TFunktionsaufruf::IstBezeichner(QStringLiteral("_dbtimest")));
    EXPECT_TRUE(TFunktionsaufruf::IstBezeichner(QStringLiteral("add_korunde2")));
}

namespace {

// An action with every list long enough for any entry, each value telling its place apart.
TDatenbankAktion VolleAktionTanweisung(int aAktion)
{
    TDatenbankAktion a;
    a.SetAktion(aAktion);
    a.SetTurnierID(4711);
    a.SetBeschreibung(QStringLiteral("Runde 3"));
    TInt64Array ints;
    TStringArray texte;
    TBoolArray bools;
    // Element i holds 100 + i, "Text i" and a flag that is true at even i. A pattern that picks
    // the wrong index therefore yields a different number or text: place 3 gives 103 and "Text 3".
    for (int i = 0; i < 20; ++i) {
        ints.append(100 + i);
        texte.append(QStringLiteral("Text %1").arg(i));
        bools.append(i % 2 == 0);
    }
    a.SetInt_Param(ints);
    a.SetString_Param(texte);
    a.SetBool_Param(bools);
    a.SetDouble_Param_1(0.25);
    a.SetTime_Param_1(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    a.SetIntIntArray({{1, 2, 3, 0}});
    return a;
}

} // namespace

TEST(Aktionstabelle, AnweisungAusDerVorlageGleichtDerAusDemAufruf)
{
    // The worker's statements are made from a pattern per entry: text, names and values must be
    // the ones the call itself gives, for every entry, and for a copy of an entry outside the
    // table; an action that lacks a value is refused with the call's message.
    std::vector<TAktionsEintrag> eintraege = Aktionstabelle();
    eintraege.push_back(Aktionstabelle().front());
    // Only the name differs from the first entry, so a pattern looked up by action number alone
    // would give the wrong function here.
    eintraege.back().Funktion = "eigene_funktion";
    for (const TAktionsEintrag& eintrag : eintraege) {
        SCOPED_TRACE(eintrag.Funktion);
        const TDatenbankAktion aktion = VolleAktionTanweisung(eintrag.Aktion);
        const auto aufruf = BaueAufruf(eintrag, aktion);
        ASSERT_TRUE(aufruf.has_value()) << aufruf.error().toStdString();
        const auto erwartet = aufruf->Anweisung();
        ASSERT_TRUE(erwartet.has_value());
        const auto anweisung = BaueAnweisung(eintrag, aktion);
        ASSERT_TRUE(anweisung.has_value()) << anweisung.error().Meldung.toStdString();
        EXPECT_EQ(anweisung->Text(), erwartet->Text());
        EXPECT_EQ(AnweisungsFunktion(eintrag), aufruf->Funktion());
        // Equal sizes are required first, because the loop indexes both lists with the same i.
        ASSERT_EQ(anweisung->Werte().size(), erwartet->Werte().size());
        for (std::size_t i = 0; i < erwartet->Werte().size(); ++i) {
            const TGebundenerWert& soll = erwartet->Werte()[i];
            const TGebundenerWert& ist = anweisung->Werte()[i];
            EXPECT_EQ(ist.Name, soll.Name);
            // QVariant compares numbers across types, an int 5 equals a qint64 5, so the type
            // needs a check of its own.
            EXPECT_EQ(ist.Wert.metaType(), soll.Wert.metaType()) << soll.Name.toStdString();
            EXPECT_EQ(ist.Wert.isNull(), soll.Wert.isNull()) << soll.Name.toStdString();
            // The time of the call differs between the two; every other value is the same.
            if (soll.Wert.metaType() != QMetaType::fromType<QDateTime>() || !aktion.Time_Param_1().isValid()
                || soll.Wert.toDateTime() == aktion.Time_Param_1()) {
                // Time_Param_1 is valid in this action, so a QDateTime gets here only when it
                // equals that parameter; one taken from the clock is skipped.
                EXPECT_EQ(ist.Wert, soll.Wert) << soll.Name.toStdString();
            }
        }

        // With only the action number set, an entry that needs a value must fail on both routes,
        // and one that needs none must succeed on both.
        TDatenbankAktion leer;
        leer.SetAktion(eintrag.Aktion);
        const auto fehlt = BaueAufruf(eintrag, leer);
        const auto fehltAuch = BaueAnweisung(eintrag, leer);
        ASSERT_EQ(fehlt.has_value(), fehltAuch.has_value());
        if (!fehlt) {
            // FehlenderWert separates an action without its value from a statement that was
            // refused, the case tested with "kein name" below.
            EXPECT_TRUE(fehltAuch.error().FehlenderWert);
            EXPECT_EQ(fehltAuch.error().Meldung, fehlt.error());
        }
    }
    // A name that is no identifier: a failed statement, after the values were found complete.
    TAktionsEintrag schlecht = Aktionstabelle().front();
    schlecht.Funktion = "kein name";
    const auto abgelehnt = BaueAnweisung(schlecht, VolleAktionTanweisung(schlecht.Aktion));
    ASSERT_FALSE(abgelehnt.has_value());
    EXPECT_FALSE(abgelehnt.error().FehlenderWert);
    EXPECT_EQ(abgelehnt.error().Meldung, TFunktionsaufruf(QStringLiteral("kein name")).Anweisung().error());
}

TEST(Aktionstabelle, AktionsTextSetztDenWertWieArg)
{
    // The value goes in directly where the text holds one plain "%1"; every text must read as
    // arg() makes it, those of the table and the forms arg() reads otherwise.
    TDatenbankAktion aktion = VolleAktionTanweisung(100);
    // The inserted value itself holds %1 and %2. They must come out as they are, since arg() does
    // not look again at text it has put in.
    aktion.String_Param()[0] = QStringLiteral("Doppel %1 \u00e4 %2");
    std::vector<std::string> texte;
    for (const TAktionsEintrag& e : Aktionstabelle())
        for (const char* t : {e.Texte.Erfolg, e.Texte.ErfolgB0Falsch, e.Texte.Misserfolg, e.Texte.Fehler})
            if (t)
                texte.emplace_back(t);
    // For arg() "%10" is marker ten although it contains "%1", and two "%1" are both replaced.
    // "%L1" does not contain "%1", so the text is expected back unchanged.
    for (const char* t : {"%1", "ohne Wert", "Wert %1", "%1 vorn", "zwei %1 und %1", "%10 Stellen", "%2 vor %1",
                          "%L1 lokal", "100 % und %1", "%1%", "\u00fcber %1 \u00e4", ""})
        texte.emplace_back(t);
    // Index 99 lies past the 20 elements: a number then reads as -1 and a text as empty.
    const TTextwert werte[] = {{TTextwert::Art::Keiner, 0}, {TTextwert::Art::TurnierID, 0}, {TTextwert::Art::Int, 2},
                               {TTextwert::Art::Int, 99},   {TTextwert::Art::Text, 0},      {TTextwert::Art::Text, 99}};
    for (const std::string& t : texte) {
        const QString text = QString::fromStdString(t);
        for (const TTextwert& wert : werte) {
            QString soll = text;
            if (text.contains(QLatin1String("%1"))) {
                switch (wert.Quelle) {
                // Without a source the marker stays in the text.
                case TTextwert::Art::Keiner:
                    break;
                case TTextwert::Art::TurnierID:
                    soll = text.arg(aktion.TurnierID());
                    break;
                case TTextwert::Art::Int:
                    soll = text.arg(wert.Index < aktion.Int_Param().size() ? aktion.Int_Param()[wert.Index] : qint64(-1));
                    break;
                case TTextwert::Art::Text:
                    soll = text.arg(wert.Index < aktion.String_Param().size() ? aktion.String_Param()[wert.Index] : QString());
                    break;
                }
            }
            EXPECT_EQ(AktionsText(t.c_str(), wert, aktion), soll) << t << " / " << static_cast<int>(wert.Quelle);
        }
    }
    // isNull() is stricter than a comparison, as a null QString also equals an empty one.
    EXPECT_TRUE(AktionsText(nullptr, werte[1], aktion).isNull());
}
