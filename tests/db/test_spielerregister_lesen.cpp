// Reading the central player register against the test server: one player by id, the lists of
// both column sets, the changed players and the date of the player file.

#include "pgspielerregisterfixture.h"

#include <ostream>

#include "model/tspieler.h"

namespace {

// Equals 8589934599. Cut to 32 bits it would read as 7, so an id built from it exposes a narrowing
// anywhere between the table and the player object.
constexpr qint64 kHoch = (qint64(1) << 33) + 7; // needs more than 32 bits

// Inserts a row of the current column set into aTabelle; unset values stay NULL.
struct AktuelleZeile
{
    // The tests fill this struct by position, so the order of the fields is part of its use. A
    // field added in the middle would shift the values behind it in each of those calls; add new
    // ones at the end, with a default.
    qint64 quibid;
    QString velmonummer;
    QString itsfnummer;
    QString nachname = QStringLiteral("Muster");
    // A null variant that still carries its type. It stands for a NULL column, which the tests
    // keep apart from an empty text.
    QVariant temporaere_ids = QVariant(QMetaType::fromType<QString>());
    QVariant last_change = QVariant(QMetaType::fromType<QDateTime>());
    bool temporaer = false;
};

} // namespace

// Fixture for the current column set. A test picks its tables, inserts rows, calls one of the
// reading methods on fDb and then checks the players returned together with the log, the error
// state and, for the lists, the recorded progress.
class PgSpielerLesen : public PgSpielerRegister
{
protected:
    void Einfuegen(const AktuelleZeile& z)
    {
        // The values are bound in the order :a to :g, which differs from the order of the struct:
        // the surname comes second here but fourth there. The table name goes in through arg()
        // because SQL cannot bind an identifier.
        Ausfuehren(QStringLiteral("INSERT INTO %1 (quibid, nachname, vorname, velmonummer, itsfnummer, temporaere_ids, "
                                  "last_change, temporaer) VALUES (:a, :b, 'Vor', :c, :d, :e, :f, :g)")
                       .arg(Tabelle(QStringLiteral("spieler"))),
                   {z.quibid, z.nachname, z.velmonummer, z.itsfnummer, z.temporaere_ids, z.last_change, z.temporaer});
    }
};

// ---- GetSpielerByID ---------------------------------------------------------------------------

TEST_F(PgSpielerLesen, GetSpielerByIDLiestAlleSpaltenMit64BitID)
{
    // The row goes into the plain spieler table and not into tables of the test's own, so a fresh
    // name and a fresh id keep it apart from other rows.
    const QString name = NeueTestKennung();
    // An id of this test's own that needs more than 32 bits.
    const qint64 kHoch = (qint64(1) << 33) + Wert(QStringLiteral("SELECT nextval('spieler_quibid_seq')")).toLongLong();
    // The values differ on purpose from the defaults for NULL columns, for instance licence A
    // instead of Z, category 2 instead of 1 and NED instead of GER. A column that is not read
    // would therefore show up. The doubled quote in 'de''77' is SQL escaping and stores de'77.
    Ausfuehren(QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, itsfnummer, lizenz, geschlecht, "
                              "kategorie, verein, vereinssitz, organisation, mitgliedsstatus, geburtsjahr, geburtsdatum, "
                              "nationalitaet, nationalitaet_kurz, bearbeitung_gesperrt, gesperrt, temporaer, erstelldatum, "
                              "last_change) VALUES (:a, :b, 'Erika', 'de''77', 'it1', 'A', false, 2, 'Verein', 'Sitz', 'Org', "
                              "1, 1985, '1985-03-04', 'Niederlande', 'NED', true, true, false, '2020-01-02 03:04:05', "
                              "'2021-02-03 04:05:06')"),
               {kHoch, name});
    std::unique_ptr<TSpieler> spieler = fDb->GetSpielerByID(kHoch);
    // ASSERT and not EXPECT, because the lines below dereference the pointer and must not run on
    // null.
    ASSERT_NE(spieler, nullptr);
    EXPECT_EQ(spieler->ID(), kHoch);
    EXPECT_EQ(spieler->Nachname(), name);
    EXPECT_EQ(spieler->Vorname(), QStringLiteral("Erika"));
    EXPECT_EQ(spieler->Spielernummer(), QStringLiteral("de'77"));
    EXPECT_EQ(spieler->Lizenznummer(), QStringLiteral("it1"));
    EXPECT_EQ(spieler->Lizenz(), QStringLiteral("A"));
    EXPECT_FALSE(spieler->Geschlecht());
    EXPECT_EQ(spieler->Kategorie(), 2);
    EXPECT_EQ(spieler->Verein(), QStringLiteral("Verein"));
    EXPECT_EQ(spieler->Mitgliedsstatus(), 1);
    EXPECT_EQ(spieler->Geburtsjahr(), 1985);
    EXPECT_EQ(spieler->Geburtsdatum(), QDate(1985, 3, 4));
    EXPECT_EQ(spieler->NationKurz(), QStringLiteral("NED"));
    EXPECT_TRUE(spieler->BearbeitungGesperrt());
    EXPECT_TRUE(spieler->Gesperrt());
    EXPECT_EQ(spieler->ErstellDatum(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(spieler->DBTimestamp(), QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)));
    // A player found by id counts as online, as do those from LadeAktualisierteSpieler;
    // LadeSpielerListe_Neu leaves the flag false.
    EXPECT_TRUE(spieler->Online());

    // The log of calls is searched by the id here, since this stored function receives no player
    // name.
    const auto aufrufe = Protokoll(QStringLiteral("spieler_suchen"), QString::number(kHoch));
    ASSERT_EQ(aufrufe.size(), 1u);
    // toInteger() returns the full 64 bits; toInt() would fall back to its default for a number of
    // this size.
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_quibid")).toInteger(), kHoch);
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("Quib-ID: %1").arg(kHoch)));
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("Spielername: %1, Erika").arg(name)));
    // Removes the row by its id, as the table is not the test's own.
    Ausfuehren(QStringLiteral("DELETE FROM spieler WHERE quibid = :a"), {kHoch});
}

struct SucheFall
{
    const char* name;
    // With this set the search uses an id that stands only in temporaere_ids, and the player must
    // still be found.
    bool alteID;       // ask by the id the player had before
    bool vorhanden;    // a row exists
    // The error state is switched on before the call. The same value is expected afterwards, so
    // the look-up may neither set nor clear it.
    bool fehlerzustand;
};

// GoogleTest finds this overload through the argument's type and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const SucheFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

// Adding WithParamInterface to the existing fixture gives TEST_P access to its helpers. The TEST_F
// cases of the base class are not repeated for each parameter.
class PgSpielerSuche : public PgSpielerLesen, public ::testing::WithParamInterface<SucheFall>
{
};

TEST_P(PgSpielerSuche, Antwort)
{
    const SucheFall& fall = GetParam();
    // The argument chooses the column set: false for the current one, true for the earlier one.
    EigeneTabellen(false);
    const qint64 id = 4242;
    // Gives 8589935599. It is stored as the second entry of "{1,8589935599}", so a search that
    // looked at the first entry alone, or compared 32 bits, would miss the player.
    const qint64 alt = kHoch + 1000;
    if (fall.vorhanden)
        Einfuegen({id, QStringLiteral("de1"), QString(), QStringLiteral("Muster"), QStringLiteral("{1,%1}").arg(alt)});
    if (fall.fehlerzustand)
        fDb->SetDBError(true);
    std::unique_ptr<TSpieler> spieler = fDb->GetSpielerByID(fall.alteID ? alt : id);
    if (fall.vorhanden) {
        ASSERT_NE(spieler, nullptr);
        // Even when asked by the old id, the player carries the id of its row, 4242, and not the
        // one searched for.
        EXPECT_EQ(spieler->ID(), id);
        // The defaults of NULL columns.
        EXPECT_EQ(spieler->Lizenz(), QStringLiteral("Z"));
        EXPECT_TRUE(spieler->Geschlecht());
        EXPECT_EQ(spieler->Kategorie(), 1);
        EXPECT_EQ(spieler->Mitgliedsstatus(), -1);
        EXPECT_EQ(spieler->Geburtsjahr(), 1900);
        EXPECT_FALSE(spieler->Geburtsdatum().isValid());
        EXPECT_EQ(spieler->Nationalitaet(), QStringLiteral("Deutschland"));
        EXPECT_EQ(spieler->NationKurz(), QStringLiteral("GER"));
        // The look-up reads no temporary ids.
        EXPECT_TRUE(spieler->TemporaerIDs().empty());
    } else {
        // A missing player is an ordinary answer: null comes back and the error state stays as it
        // was.
        EXPECT_EQ(spieler, nullptr);
    }
    // Neither guard nor error state.
    EXPECT_EQ(fDb->GetDBError(), fall.fehlerzustand);
    // The list methods refuse to work in the error state and log this text; the look-up by id has
    // to answer regardless, so the text must be absent in all five cases.
    EXPECT_FALSE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));
}

INSTANTIATE_TEST_SUITE_P(Faelle, PgSpielerSuche,
                         ::testing::Values(SucheFall{"vorhanden", false, true, false},
                                           SucheFall{"alteID", true, true, false},
                                           SucheFall{"fehlt", false, false, false},
                                           SucheFall{"fehltImFehlerzustand", false, false, true},
                                           SucheFall{"vorhandenImFehlerzustand", false, true, true}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Unlike the list methods, a failed look-up is logged as an error but leaves the error state off,
// so later calls are not refused because of it.
TEST_F(PgSpielerLesen, GetSpielerByIDFehlerSetztKeinenFehlerzustand)
{
    EigeneTabellen(false);
    // A table that is not the register makes the function fail.
    Ausfuehren(QStringLiteral("ALTER TABLE %1 ADD COLUMN stoert integer").arg(Tabelle(QStringLiteral("spieler"))));
    // The row exists, so the null result below comes from the failing function and not from a
    // missing player.
    Einfuegen({77, QStringLiteral("de1"), QString()});
    EXPECT_EQ(fDb->GetSpielerByID(77), nullptr);
    EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim suchen eines Spielers")));
    EXPECT_FALSE(fDb->GetDBError());
}

// ---- LadeSpielerListe_Neu ---------------------------------------------------------------------

TEST_F(PgSpielerLesen, LadeSpielerListeNeuHaeltVolle64BitIDsUndDieNummernlisten)
{
    EigeneTabellen(false);
    const qint64 niedrig = 5;
    // Gives 4294967301, whose lower 32 bits are 5, the same as niedrig. With ids cut to 32 bits
    // both players would share one key and the list would hold fewer than three entries.
    const qint64 gleicheUntereBits = niedrig + (qint64(1) << 32);
    Einfuegen({niedrig, QStringLiteral("de1"), QStringLiteral("it1"), QStringLiteral("Erster")});
    Einfuegen({gleicheUntereBits, QStringLiteral("de2"), QString(), QStringLiteral("Zweiter")});
    // Repeats the number de1 of the first row, so this player has to displace the first one in the
    // velmo dictionary while both stay in the list, which is keyed by id.
    Einfuegen({gleicheUntereBits + 1, QStringLiteral("de1"), QStringLiteral("it3"), QStringLiteral("Dritter")});

    // The caller's dictionaries keep their entries; equal numbers are replaced.
    TSpieler vorher;
    // Both entries point to a player the list does not own. After loading, de1 must point to a
    // loaded player, while alt, which no row carries, must be untouched.
    TSpielerListeSNr velmo{{QStringLiteral("de1"), &vorher}, {QStringLiteral("alt"), &vorher}};
    TSpielerListeSNr itsf;
    FortschrittAufzeichnung fortschritt(fModul);
    TSpielerListe liste = fDb->LadeSpielerListe_Neu(velmo, itsf, &fortschritt);

    ASSERT_EQ(liste.size(), 3u);
    ASSERT_EQ(liste.count(niedrig), 1u);
    ASSERT_EQ(liste.count(gleicheUntereBits), 1u);
    EXPECT_EQ(liste.at(niedrig)->Nachname(), QStringLiteral("Erster"));
    EXPECT_EQ(liste.at(gleicheUntereBits)->Nachname(), QStringLiteral("Zweiter"));
    // Three keys remain: alt from before, de1 replaced and de2 added. The third row reused de1 and
    // so adds no key.
    EXPECT_EQ(velmo.size(), 3);
    EXPECT_EQ(velmo.value(QStringLiteral("de1"))->Nachname(), QStringLiteral("Dritter"));
    EXPECT_EQ(velmo.value(QStringLiteral("alt")), &vorher);
    EXPECT_EQ(itsf.size(), 2); // the empty ITSF number is not entered
    // The dictionary holds a plain pointer to the very object kept in the list, not a copy. The
    // list has to outlive any use of the dictionaries.
    EXPECT_EQ(itsf.value(QStringLiteral("it1")), liste.at(niedrig).get());
    EXPECT_FALSE(liste.at(niedrig)->Online());

    EXPECT_EQ(fortschritt.Minimum, 0);
    EXPECT_EQ(fortschritt.Maximum, 3);
    // value(0) yields an empty string when nothing was recorded, so a missing message fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(fortschritt.Status.value(0), QStringLiteral("1 von 3 Spielern aus der Datenbank geladen"));
    EXPECT_EQ(fortschritt.Status.last(), QStringLiteral("3 von 3 Spielern aus der Datenbank geladen"));
    EXPECT_EQ(fortschritt.Memo, QStringList{QStringLiteral("3 Spieler aus der Datenbank geladen")});
    EXPECT_GE(fortschritt.Verarbeitet, 1);
    EXPECT_EQ(fortschritt.VerarbeitetMitQuery, 0);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("3 Spieler geladen")));
}

// An empty table still produces full feedback: a maximum of 0, one closing status line and the
// memo line. A caller's display is thus brought to its end without a single row.
TEST_F(PgSpielerLesen, LadeSpielerListeNeuLeer)
{
    EigeneTabellen(false);
    TSpielerListeSNr velmo;
    TSpielerListeSNr itsf;
    FortschrittAufzeichnung fortschritt(fModul);
    EXPECT_TRUE(fDb->LadeSpielerListe_Neu(velmo, itsf, &fortschritt).empty());
    EXPECT_EQ(fortschritt.Maximum, 0);
    EXPECT_EQ(fortschritt.Memo, QStringList{QStringLiteral("0 Spieler aus der Datenbank geladen")});
    EXPECT_EQ(fortschritt.Status, QStringList{QStringLiteral("0 von 0 Spielern aus der Datenbank geladen")});
}

TEST_F(PgSpielerLesen, LadeSpielerListeNeuBrichtBeiUnlesbaremWertAb)
{
    EigeneTabellen(false);
    // With the column turned into text it can hold a value that does not convert to a number,
    // which an integer column would reject.
    Ausfuehren(QStringLiteral("ALTER TABLE %1 ALTER COLUMN kategorie TYPE text").arg(Tabelle(QStringLiteral("spieler"))));
    Einfuegen({1, QStringLiteral("de1"), QString()});
    Einfuegen({2, QStringLiteral("de2"), QString()});
    // Row 1 gets a text that reads as 4, row 2 one that is no number. The expectations below count
    // on row 1 being read first: the loading stops at row 2 and keeps what it has.
    Ausfuehren(QStringLiteral("UPDATE %1 SET kategorie = CASE quibid WHEN 1 THEN '4' ELSE 'abc' END")
                   .arg(Tabelle(QStringLiteral("spieler"))));
    TSpielerListeSNr velmo;
    TSpielerListeSNr itsf;
    FortschrittAufzeichnung fortschritt(fModul);
    TSpielerListe liste = fDb->LadeSpielerListe_Neu(velmo, itsf, &fortschritt);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste.at(1)->Kategorie(), 4);
    // The dictionary matches the shortened list: the player whose value could not be read is
    // entered in neither.
    EXPECT_EQ(velmo.size(), 1);
    EXPECT_TRUE(fDb->GetDBError());
    EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim laden der Spieler")));
    // The error line takes the place of the usual count of loaded players; the two do not appear
    // together.
    EXPECT_EQ(fortschritt.Memo, QStringList{QStringLiteral("Fehler beim laden der Spieler aus der Datenbank!")});
    EXPECT_EQ(fortschritt.VerarbeitetMitQuery, 0);
}

// ---- LadeAktualisierteSpieler -----------------------------------------------------------------

struct TemporaerFall
{
    const char* name;
    // A variant and not a string, so that one case can hand over NULL and another an empty text.
    QVariant text;
    // The expected ids in the order of the text; an entry that is no number has to appear as -1 in
    // its place.
    std::vector<qint64> ids;
};

void PrintTo(const TemporaerFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

class PgTemporaereIDs : public PgSpielerLesen, public ::testing::WithParamInterface<TemporaerFall>
{
};

TEST_P(PgTemporaereIDs, WerdenZerlegt)
{
    EigeneTabellen(false);
    // Lies after the date asked for below, so the row passes the filter and its temporary ids
    // reach the parser.
    const QDateTime spaeter(QDate(2024, 6, 1), QTime(12, 0));
    Einfuegen({10, QStringLiteral("de1"), QString(), QStringLiteral("Muster"), GetParam().text, spaeter});
    auto liste = fDb->LadeAktualisierteSpieler(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->TemporaerIDs(), GetParam().ids);
}

// An unreadable entry keeps its place as -1, so "{7,x}" gives two ids. "{}", an empty text and
// NULL give no id at all, not a single -1. The last case is 2^33 + 7 and needs 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PgTemporaereIDs,
    ::testing::Values(TemporaerFall{"zwei", QStringLiteral("{12,40}"), {12, 40}},
                      TemporaerFall{"keineZahl", QStringLiteral("{7,x}"), {7, -1}},
                      TemporaerFall{"leer", QStringLiteral("{}"), {}},
                      TemporaerFall{"leererText", QStringLiteral(""), {}},
                      TemporaerFall{"null", QVariant(QMetaType::fromType<QString>()), {}},
                      TemporaerFall{"gross", QStringLiteral("{8589934599}"), {8589934599LL}}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(PgSpielerLesen, LadeAktualisierteSpielerFiltertUndMeldet)
{
    EigeneTabellen(false);
    const QDateTime ab(QDate(2024, 1, 1), QTime(0, 0));
    // One second before the limit, so the date filter drops it.
    Einfuegen({1, QStringLiteral("de1"), QString(), QStringLiteral("Alt"), QVariant(QMetaType::fromType<QString>()),
               ab.addSecs(-1)});
    Einfuegen({2, QStringLiteral("de2"), QString(), QStringLiteral("Neu"), QVariant(QMetaType::fromType<QString>()),
               ab.addSecs(1)});
    // New enough by its date but marked temporary; it must be left out because of that flag alone.
    Einfuegen({3, QStringLiteral("de3"), QString(), QStringLiteral("Temporaer"), QVariant(QMetaType::fromType<QString>()),
               ab.addSecs(1), true});
    FortschrittAufzeichnung fortschritt(fModul);
    auto liste = fDb->LadeAktualisierteSpieler(ab, &fortschritt);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->Nachname(), QStringLiteral("Neu"));
    EXPECT_TRUE(liste[0]->Online());
    // NULL nationality stays empty here.
    EXPECT_EQ(liste[0]->Nationalitaet(), QString());
    // The look-up by id turns NULL into GER, whereas this method passes the gap on as an empty
    // text.
    EXPECT_EQ(liste[0]->NationKurz(), QString());
    EXPECT_EQ(liste[0]->DBTimestamp(), ab.addSecs(1));
    EXPECT_EQ(fortschritt.Position, 1);
    // The last call clears the status text, and no memo line is written. That sets this method
    // apart from the full lists, which end with a count in both.
    EXPECT_EQ(fortschritt.Status.last(), QString());
    EXPECT_TRUE(fortschritt.Memo.isEmpty());
    EXPECT_EQ(fortschritt.VerarbeitetMitQuery, 0);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("1 aktualisierte Spieler geladen")));

    // A fresh recorder, so that nothing from the first call counts towards the second.
    fortschritt = FortschrittAufzeichnung(fModul);
    // The limit is now a day later, while the newest row is one second past the old limit. Nothing
    // matches, yet the status text is still cleared once.
    EXPECT_TRUE(fDb->LadeAktualisierteSpieler(ab.addDays(1), &fortschritt).empty());
    EXPECT_EQ(fortschritt.Position, 0);
    EXPECT_EQ(fortschritt.Status, QStringList{QString()});
}

// ---- Earlier column set -----------------------------------------------------------------------

class PgSpielerFrueher : public PgSpielerRegister
{
protected:
    // Rows of the earlier set are identified by their number, so no id is given. The category is a
    // variant because it is a letter there and may be NULL.
    void Einfuegen(const QString& aNummer, const QVariant& aKategorie, int aStatus,
                   const QVariant& aDatei = QVariant(QMetaType::fromType<QDateTime>()))
    {
        Ausfuehren(QStringLiteral("INSERT INTO %1 (nachname, spielernummer, kategorie, mitgliedsstatus, datum_spielerdatei) "
                                  "VALUES ('N', :a, :b, :c, :d)")
                       .arg(Tabelle(QStringLiteral("spieler"))),
                   {aNummer, aKategorie, aStatus, aDatei});
    }
};

struct KategorieFall
{
    const char* name;
    QVariant buchstabe;
    int kategorie;
};

void PrintTo(const KategorieFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

class PgKategorie : public PgSpielerFrueher, public ::testing::WithParamInterface<KategorieFall>
{
};

TEST_P(PgKategorie, Buchstabe)
{
    EigeneTabellen(true);
    Einfuegen(QStringLiteral("n1"), GetParam().buchstabe, 1);
    // The progress object is optional; null loads the list without feedback.
    TSpielerNachNummer liste = fDb->LadeSpielerListe(nullptr);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste.at(QStringLiteral("n1"))->Kategorie(), GetParam().kategorie);
}

// The letters H, D, S and J map to 1 to 4, and case matters: a small d is as unknown as X and
// gives 0. NULL is treated like H and gives 1.
INSTANTIATE_TEST_SUITE_P(Faelle, PgKategorie,
                         ::testing::Values(KategorieFall{"H", QStringLiteral("H"), 1}, KategorieFall{"D", QStringLiteral("D"), 2},
                                           KategorieFall{"S", QStringLiteral("S"), 3}, KategorieFall{"J", QStringLiteral("J"), 4},
                                           KategorieFall{"klein", QStringLiteral("d"), 0},
                                           KategorieFall{"anderer", QStringLiteral("X"), 0},
                                           KategorieFall{"null", QVariant(QMetaType::fromType<QString>()), 1}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(PgSpielerFrueher, ListenNachMitgliedsstatus)
{
    EigeneTabellen(true);
    const QDateTime datei(QDate(2023, 5, 6), QTime(7, 8, 9));
    // Status 1 and 2 count as registered, 0 and -1 as not registered. Status 3 belongs to neither
    // of the two partial lists and appears only in the whole one.
    Einfuegen(QStringLiteral("a1"), QStringLiteral("H"), 1, datei);
    Einfuegen(QStringLiteral("a2"), QStringLiteral("H"), 2, datei);
    Einfuegen(QStringLiteral("b1"), QStringLiteral("H"), 0);
    Einfuegen(QStringLiteral("b2"), QStringLiteral("H"), -1);
    Einfuegen(QStringLiteral("c"), QStringLiteral("H"), 3);
    Einfuegen(QStringLiteral("a1"), QStringLiteral("D"), 1, datei); // the later row with the same number wins

    FortschrittAufzeichnung fortschritt(fModul);
    TSpielerNachNummer alle = fDb->LadeSpielerListe(&fortschritt);
    // Six rows but five players, because a1 occurs twice and the list is keyed by number. Maximum
    // and memo below count rows and therefore say 6.
    EXPECT_EQ(alle.size(), 5u);
    EXPECT_EQ(alle.at(QStringLiteral("a1"))->Kategorie(), 2);
    // The whole list does not read the date of the player file.
    EXPECT_FALSE(alle.at(QStringLiteral("a1"))->ErstellDatum().isValid());
    EXPECT_EQ(fortschritt.Maximum, 6);
    EXPECT_EQ(fortschritt.Memo, QStringList{QStringLiteral("6 Spieler aus der Datenbank geladen")});
    EXPECT_EQ(fortschritt.VerarbeitetMitQuery, 0);

    TSpielerNachNummer gemeldet = fDb->LadeGemeldeteSpieler(nullptr);
    EXPECT_EQ(gemeldet.size(), 2u);
    ASSERT_EQ(gemeldet.count(QStringLiteral("a2")), 1u);
    // The partial list does fill in this date, unlike the whole list checked above.
    EXPECT_EQ(gemeldet.at(QStringLiteral("a2"))->ErstellDatum(), datei);
    TSpielerNachNummer nichtGemeldet = fDb->LadeNichtGemeldeteSpieler(nullptr);
    EXPECT_EQ(nichtGemeldet.size(), 2u);
    EXPECT_EQ(nichtGemeldet.count(QStringLiteral("b2")), 1u);
}

// Reading has to cope with a table that lacks the licence column altogether and gives the same Z
// as for a NULL licence.
TEST_F(PgSpielerFrueher, OhneLizenzspalteGiltZ)
{
    EigeneTabellen(true);
    Ausfuehren(QStringLiteral("ALTER TABLE %1 DROP COLUMN lizenz").arg(Tabelle(QStringLiteral("spieler"))));
    Einfuegen(QStringLiteral("n1"), QStringLiteral("H"), 1);
    TSpielerNachNummer liste = fDb->LadeSpielerListe(nullptr);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste.at(QStringLiteral("n1"))->Lizenz(), QStringLiteral("Z"));
}

TEST_F(PgSpielerFrueher, GetDatumSpielerdaten)
{
    EigeneTabellen(true);
    // Asked while the table is still empty: the answer is an invalid date with a warning, not an
    // error.
    EXPECT_FALSE(fDb->GetDatumSpielerdaten().isValid());
    EXPECT_TRUE(fLog.Hat(NXLL_WARN, QStringLiteral("Keine Spielerdaten gefunden!")));

    const QDateTime frueh(QDate(2022, 1, 2), QTime(3, 4, 5));
    Einfuegen(QStringLiteral("a"), QStringLiteral("H"), 1, frueh.addDays(3));
    Einfuegen(QStringLiteral("b"), QStringLiteral("H"), 1, frueh);
    Einfuegen(QStringLiteral("c"), QStringLiteral("H"), 2, frueh.addDays(-3)); // not registered with status 1
    // The earliest date among the rows with status 1. Row a is three days later, and row c, three
    // days earlier, does not count because of its status 2.
    EXPECT_EQ(fDb->GetDatumSpielerdaten(), frueh);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datum Spielerdaten: 02.01.2022 03:04:05")));
}

// ---- Refused while in error state ------------------------------------------------------------

TEST_F(PgSpielerFrueher, ImFehlerzustandLeerUndOhneRueckmeldung)
{
    EigeneTabellen(true);
    // With a row in the table, the empty results below can only come from the refusal.
    Einfuegen(QStringLiteral("a"), QStringLiteral("H"), 1, QDateTime::currentDateTime());
    fDb->SetDBError(true);
    FortschrittAufzeichnung fortschritt(fModul);
    TSpielerListeSNr velmo;
    TSpielerListeSNr itsf;
    EXPECT_TRUE(fDb->LadeSpielerListe(&fortschritt).empty());
    EXPECT_TRUE(fDb->LadeGemeldeteSpieler(&fortschritt).empty());
    EXPECT_TRUE(fDb->LadeNichtGemeldeteSpieler(&fortschritt).empty());
    EXPECT_TRUE(fDb->LadeSpielerListe_Neu(velmo, itsf, &fortschritt).empty());
    EXPECT_TRUE(fDb->LadeAktualisierteSpieler(QDateTime(), &fortschritt).empty());
    EXPECT_FALSE(fDb->GetDatumSpielerdaten().isValid());
    // Not even the closing messages of an empty list are sent: the refusal comes before the first
    // call to the progress object.
    EXPECT_EQ(fortschritt.Aufrufe, 0);
    EXPECT_TRUE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));
}

// ---- Thinned feedback on longer lists ---------------------------------------------------------

TEST_F(PgSpielerLesen, RueckmeldungAlleZehnBzwFuenfhundertZeilen)
{
    EigeneTabellen(false);
    // One statement lets the server create the thousand rows. Their last_change lies after the
    // limit used further down, so the same rows serve both methods.
    Ausfuehren(QStringLiteral("INSERT INTO %1 (quibid, nachname, velmonummer, last_change) "
                              "SELECT g, 'N' || g, 'de' || g, '2024-06-01' FROM generate_series(1, 1000) g")
                   .arg(Tabelle(QStringLiteral("spieler"))));
    TSpielerListeSNr velmo;
    TSpielerListeSNr itsf;
    FortschrittAufzeichnung ganz(fModul);
    EXPECT_EQ(fDb->LadeSpielerListe_Neu(velmo, itsf, &ganz).size(), 1000u);
    ASSERT_EQ(ganz.Status.size(), 101); // rows 1, 11, ..., 991 and the closing line
    // Every tenth row reports, starting with the first, so the second message belongs to row 11.
    EXPECT_EQ(ganz.Status[1], QStringLiteral("11 von 1000 Spielern aus der Datenbank geladen"));
    EXPECT_EQ(ganz.Status.last(), QStringLiteral("1000 von 1000 Spielern aus der Datenbank geladen"));
    // The position ends one below the row count here, while LadeAktualisierteSpieler ends at the
    // count itself, 1000.
    EXPECT_EQ(ganz.Position, 999);
    EXPECT_EQ(velmo.size(), 1000);

    FortschrittAufzeichnung geaendert(fModul);
    EXPECT_EQ(fDb->LadeAktualisierteSpieler(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), &geaendert).size(), 1000u);
    // Messages come at rows 500 and 1000, followed by the clearing of the text: three entries for
    // a thousand rows.
    EXPECT_EQ(geaendert.Status, (QStringList{QStringLiteral("500 von 1000 aktualisierten Spielern geladen"),
                                             QStringLiteral("1000 von 1000 aktualisierten Spielern geladen"), QString()}));
    EXPECT_EQ(geaendert.Maximum, 1000);
    EXPECT_EQ(geaendert.Position, 1000);
    EXPECT_EQ(geaendert.VerarbeitetMitQuery, 0);
}
