// The user accounts of the central database against the test server: the list never carries a
// password, a new user's password is stored only as a salted hash and never logged.

#include "pgspielerregisterfixture.h"

#include <ostream>

#include "model/tbenutzer.h"

// Adds direct insertion of accounts to the register fixture, so loading can be tested without
// going through ErstelleBenutzer.
class PgBenutzer : public PgSpielerRegister
{
protected:
    // Needs EigeneTabellen first: without a schema the table name would be ".benutzer" and the
    // statement would fail.
    void Einfuegen(const QString& aName, const QVariant& aAnzeigename)
    {
        // The password is stored in plain text on purpose, so a list that read the column would
        // show it. The rights other than admin are left to the table's defaults, and the two fixed
        // times are compared again in the list test.
        Ausfuehren(QStringLiteral("INSERT INTO %1 (benutzername, pass, anzeigename, admin, erstellt, dbtimestamp) "
                                  "VALUES (:a, 'geheim-im-klartext', :b, true, '2024-01-02 03:04:05', '2024-02-03 04:05:06')")
                       .arg(Tabelle(QStringLiteral("benutzer"))),
                   {aName, aAnzeigename});
    }
};

struct ErstellenFall
{
    // Becomes part of the test name, so only letters, digits and underscores are possible.
    const char* name;
    // The cases below fill these by position, so changing the order here changes their meaning.
    bool admin, anlegen, ausblenden, importieren;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const ErstellenFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

class PgBenutzerErstellen : public PgBenutzer, public ::testing::WithParamInterface<ErstellenFall>
{
};

// Works on the server's common benutzer table, not on tables of its own, hence the random login
// name and the deletion at the end.
TEST_P(PgBenutzerErstellen, SpeichertNurDenHash)
{
    const ErstellenFall& fall = GetParam();
    const QString name = NeueTestKennung();
    // The apostrophe checks quoting, and the prefix gives the log search below a fixed piece to
    // look for.
    const QString passwort = QStringLiteral("Pw'") + NeueTestKennung();
    TBenutzer benutzer;
    benutzer.SetBenutzername(name);
    benutzer.SetPasswort(passwort);
    benutzer.SetAnzeigename(QStringLiteral("Anna O'Neil"));
    benutzer.SetAdmin(fall.admin);
    benutzer.SetTurnierAnlegen(fall.anlegen);
    benutzer.SetTurnierAusblenden(fall.ausblenden);
    benutzer.SetSpielerImport(fall.importieren);
    benutzer.SetErstellDatum(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)));

    const qint64 id = fDb->ErstelleBenutzer(benutzer);
    ASSERT_GT(id, 0);
    // The new id is both returned and written into the object passed in.
    EXPECT_EQ(benutzer.ID(), id);

    const auto aufrufe = Protokoll(QStringLiteral("add_benutzer"), name);
    ASSERT_EQ(aufrufe.size(), 1u);
    const QJsonObject& a = aufrufe[0];
    EXPECT_EQ(a.value(QStringLiteral("_anzeigename")).toString(), QStringLiteral("Anna O'Neil"));
    // The log records only whether a password was given, so this is all that can be compared here.
    EXPECT_TRUE(a.value(QStringLiteral("_pass_gesetzt")).toBool());
    EXPECT_EQ(a.value(QStringLiteral("_admin")).toBool(), fall.admin);
    EXPECT_EQ(a.value(QStringLiteral("_turnier_anlegen")).toBool(), fall.anlegen);
    EXPECT_EQ(a.value(QStringLiteral("_turnier_ausblenden")).toBool(), fall.ausblenden);
    EXPECT_EQ(a.value(QStringLiteral("_spieler_importieren")).toBool(), fall.importieren);
    EXPECT_EQ(a.value(QStringLiteral("_erstellt")).toString(), QStringLiteral("2025-03-04T05:06:07"));

    // The server keeps a salted hash that matches the password, never the password itself.
    QSqlQuery zeile = Ausfuehren(QStringLiteral("SELECT pass, pass = crypt(:p, pass), admin, spieler_importieren "
                                                "FROM benutzer WHERE id = :i"),
                                 {passwort, id});
    // The row is read over the checking connection, so it shows what was really stored.
    ASSERT_TRUE(zeile.next());
    EXPECT_NE(zeile.value(0).toString(), passwort);
    EXPECT_FALSE(zeile.value(0).toString().contains(passwort));
    // crypt() takes the salt from the stored hash, so hashing the password again with it must give
    // the same hash.
    EXPECT_TRUE(zeile.value(1).toBool());
    EXPECT_EQ(zeile.value(2).toBool(), fall.admin);
    EXPECT_EQ(zeile.value(3).toBool(), fall.importieren);
    EXPECT_FALSE(fLog.IrgendwoEnthalten(passwort));
    // Looking for the whole password would miss a quoted form: with the apostrophe doubled the
    // text differs, but "Pw''" still contains "Pw'".
    EXPECT_FALSE(fLog.IrgendwoEnthalten(QStringLiteral("Pw'")));

    // The same login name again: nothing is created.
    TBenutzer zweiter;
    zweiter.SetBenutzername(name);
    zweiter.SetPasswort(passwort);
    zweiter.SetAnzeigename(QStringLiteral("B"));
    EXPECT_EQ(fDb->ErstelleBenutzer(zweiter), -1);
    EXPECT_EQ(zweiter.ID(), -1);
    // A login name already taken is a normal refusal. It must not set the error state, which would
    // block the following calls.
    EXPECT_FALSE(fDb->GetDBError());
    Ausfuehren(QStringLiteral("DELETE FROM benutzer WHERE id = :i"), {id});
}

// The mixed case alternates false, true, false, true, so swapping two neighbouring rights shows
// up; with all four equal it could not.
INSTANTIATE_TEST_SUITE_P(Faelle, PgBenutzerErstellen,
                         ::testing::Values(ErstellenFall{"alleRechte", true, true, true, true},
                                           ErstellenFall{"keineRechte", false, false, false, false},
                                           ErstellenFall{"gemischt", false, true, false, true}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

struct ErstellenAntwortFall
{
    const char* name;
    int art; // 1 server error, 2 answer NULL, 3 error state
};

void PrintTo(const ErstellenAntwortFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

class PgBenutzerErstellenAntwort : public PgBenutzer, public ::testing::WithParamInterface<ErstellenAntwortFall>
{
};

// All three ways to fail must look alike to the caller, with -1 returned and the id unchanged.
// They differ in the log and in whether the server was called.
TEST_P(PgBenutzerErstellenAntwort, Fehlschlag)
{
    const QString name = NeueTestKennung();
    // The answer is keyed by the login name, so it affects this test alone; TearDown deletes it.
    if (GetParam().art == 1)
        Vorgabe(QStringLiteral("add_benutzer"), name, QVariant(), true);
    if (GetParam().art == 2)
        Vorgabe(QStringLiteral("add_benutzer"), name, QVariant());
    // Sets the error state beforehand, so the call must be refused without reaching the server.
    if (GetParam().art == 3)
        fDb->SetDBError(true);
    TBenutzer benutzer;
    benutzer.SetBenutzername(name);
    benutzer.SetPasswort(QStringLiteral("x"));
    benutzer.SetAnzeigename(QStringLiteral("X"));
    EXPECT_EQ(fDb->ErstelleBenutzer(benutzer), -1);
    EXPECT_EQ(benutzer.ID(), -1);
    EXPECT_TRUE(fDb->GetDBError());
    if (GetParam().art == 3) {
        EXPECT_TRUE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));
        // The empty call log proves that the refusal happened on this side.
        EXPECT_TRUE(Protokoll(QStringLiteral("add_benutzer"), name).empty());
    } else {
        EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim speichern eines Benutzers")));
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, PgBenutzerErstellenAntwort,
                         ::testing::Values(ErstellenAntwortFall{"serverfehler", 1}, ErstellenAntwortFall{"null", 2},
                                           ErstellenAntwortFall{"fehlerzustand", 3}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(PgBenutzer, LadeBenutzerlisteOhnePasswort)
{
    // A private, empty table is needed because the counts and positions below are exact.
    EigeneTabellen(false);
    EXPECT_TRUE(fDb->LadeBenutzerliste().empty());
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("0 Benutzer geladen")));

    // "b" is inserted before "a", so the expected order b, a shows sorting by id and not by name.
    Einfuegen(QStringLiteral("b"), QStringLiteral("Bea"));
    Einfuegen(QStringLiteral("a"), QStringLiteral("Alf"));
    fLog.Leeren();
    auto liste = fDb->LadeBenutzerliste();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0]->Benutzername(), QStringLiteral("b"));
    EXPECT_EQ(liste[1]->Anzeigename(), QStringLiteral("Alf"));
    EXPECT_LT(liste[0]->ID(), liste[1]->ID());
    EXPECT_TRUE(liste[0]->Admin());
    // Not set by Einfuegen: this right and the import right show the column defaults, true and
    // false.
    EXPECT_TRUE(liste[0]->TurnierAnlegen());
    EXPECT_FALSE(liste[0]->SpielerImport());
    EXPECT_EQ(liste[0]->ErstellDatum(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(liste[0]->DBTimestamp(), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
    // The password column is not asked for.
    EXPECT_TRUE(liste[0]->Passwort().isEmpty());
    EXPECT_FALSE(fLog.Enthaelt(NXLL_DEBUG, QStringLiteral("pass")));
    // With SELECT * the column name would not appear in the statement, so the search for "pass"
    // alone would not be enough.
    EXPECT_FALSE(fLog.Enthaelt(NXLL_DEBUG, QStringLiteral("SELECT *")));
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("2 Benutzer geladen")));
}

TEST_F(PgBenutzer, LadeBenutzerlisteEndetAnNull)
{
    EigeneTabellen(false);
    // Only the test's own copy of the table is changed, to let in a NULL the column otherwise
    // forbids.
    Ausfuehren(QStringLiteral("ALTER TABLE %1 ALTER COLUMN anzeigename DROP NOT NULL").arg(Tabelle(QStringLiteral("benutzer"))));
    Einfuegen(QStringLiteral("a"), QStringLiteral("Alf"));
    Einfuegen(QStringLiteral("b"), QVariant(QMetaType::fromType<QString>()));
    Einfuegen(QStringLiteral("c"), QStringLiteral("Cleo"));
    auto liste = fDb->LadeBenutzerliste();
    // Loading stops at the NULL in the second row: "a" is kept, while "b" and the intact "c"
    // behind it are not delivered.
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->Benutzername(), QStringLiteral("a"));
    EXPECT_TRUE(fDb->GetDBError());
    EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim laden der Benutzer")));
    // Refused while the error state stays set.
    fLog.Leeren();
    EXPECT_TRUE(fDb->LadeBenutzerliste().empty());
    EXPECT_TRUE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));
}
