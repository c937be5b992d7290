// Writing the central player register against the test server: what reaches the stored
// functions, what they leave in the table, the ids written back and the handling of their
// answers (an id, -1, 0, NULL, an error) and of the error state.

#include "pgspielerregisterfixture.h"

#include <ostream>

#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"

namespace {

// Larger than 100000 itself, so a check that an id is at least 100000 does not prove that the
// register's id was taken over; the comparison with this value is needed as well.
constexpr qint64 kLokaleID = 1765432100; // a player made on this computer: its creation second

// Builds a player whose values differ from each other and mostly from the defaults, so that
// swapped or forgotten parameters show up. The licence and the general lock are not set: tests
// that care about the licence set it themselves, and the lock is expected to arrive as false.
std::unique_ptr<TSpieler> NeuerSpieler(const QString& aNachname)
{
    auto spieler = std::make_unique<TSpieler>();
    spieler->SetID(kLokaleID);
    spieler->SetNachname(aNachname);
    // The quotes in the first name and the licence number would break a statement put together
    // from text; both must arrive unchanged.
    spieler->SetVorname(QStringLiteral("Jo'hanna"));
    spieler->SetSpielernummer(QStringLiteral("ne-0001"));
    spieler->SetLizenznummer(QStringLiteral("12'34"));
    spieler->SetGeschlecht(false);
    spieler->SetKategorie(2);
    spieler->SetVerein(QStringLiteral("TFC"));
    spieler->SetVereinssitz(QStringLiteral("Stadt"));
    spieler->SetOrganisation(QStringLiteral("Verband"));
    spieler->SetMitgliedsstatus(5);
    spieler->SetGeburtsjahr(1990);
    spieler->SetGeburtsdatum(QDate(1990, 7, 8));
    spieler->SetNationalitaet(QStringLiteral("Deutschland"));
    spieler->SetNationKurz(QStringLiteral("GER"));
    spieler->SetBearbeitungGesperrt(true);
    spieler->SetTemporaer(true);
    spieler->SetErstellDatum(QDateTime(QDate(2025, 12, 1), QTime(10, 11, 12)));
    // Differs from the creation date in day and time, so mixing up the two timestamps would be
    // noticed.
    spieler->SetDBTimestamp(QDateTime(QDate(2025, 12, 2), QTime(13, 14, 15)));
    return spieler;
}

} // namespace

// Gives each test a surname of its own. That name ties the parts together: it is written into the
// player, selects the prepared answer of a stored function through Vorgabe and finds the logged
// calls through Protokoll.
class PgSpielerSchreiben : public PgSpielerRegister
{
protected:
    void SetUp() override
    {
        // An override replaces the base version, so the preparation of the base fixture would be
        // skipped without this call.
        PgSpielerRegister::SetUp();
        fName = NeueTestKennung();
    }

    QString fName;
};

// ---- SpielerAnlegen -----------------------------------------------------------------------------

struct LizenzFall
{
    const char* name;
    // The three texts follow the licence on its way: as set on the player, as received by the
    // stored function and as found in the table afterwards.
    QString lizenz;
    QString gesendet;
    QString gespeichert;
};

void PrintTo(const LizenzFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

class PgSpielerAnlegenLizenz : public PgSpielerSchreiben, public ::testing::WithParamInterface<LizenzFall>
{
};

// Follows a successful creation from end to end: the parameters sent, the id and number written
// back into the player, and the row left in the table.
TEST_P(PgSpielerAnlegenLizenz, LegtAnUndUebernimmtIDUndNummer)
{
    std::unique_ptr<TSpieler> spieler = NeuerSpieler(fName);
    spieler->SetLizenz(GetParam().lizenz);
    ASSERT_TRUE(fDb->SpielerAnlegen(*spieler));

    const auto aufrufe = Protokoll(QStringLiteral("neuen_spieler_anlegen"), fName);
    // ASSERT, because the next line takes a reference to the first entry and must not do so on an
    // empty list.
    ASSERT_EQ(aufrufe.size(), 1u);
    const QJsonObject& a = aufrufe[0];
    // The direct call uses the form of the function that takes a licence; SpielerAnlegen_Async
    // uses the one without.
    EXPECT_EQ(a.value(QStringLiteral("form")).toString(), QStringLiteral("mit_lizenz"));
    EXPECT_EQ(a.value(QStringLiteral("_quibid")).toInteger(), kLokaleID);
    EXPECT_EQ(a.value(QStringLiteral("_vorname")).toString(), QStringLiteral("Jo'hanna"));
    EXPECT_EQ(a.value(QStringLiteral("_velmonummer")).toString(), QStringLiteral("ne-0001"));
    EXPECT_EQ(a.value(QStringLiteral("_itsfnummer")).toString(), QStringLiteral("12'34"));
    EXPECT_FALSE(a.value(QStringLiteral("_geschlecht")).toBool());
    EXPECT_EQ(a.value(QStringLiteral("_kategorie")).toInt(), 2);
    EXPECT_EQ(a.value(QStringLiteral("_mitgliedsstatus")).toInt(), 5);
    EXPECT_EQ(a.value(QStringLiteral("_geburtsdatum")).toString(), QStringLiteral("1990-07-08"));
    EXPECT_TRUE(a.value(QStringLiteral("_bearbeitung_gesperrt")).toBool());
    // The helper sets the lock on editing but not this one, so the pair true and false shows that
    // the two flags are not confused.
    EXPECT_FALSE(a.value(QStringLiteral("_gesperrt")).toBool());
    EXPECT_EQ(a.value(QStringLiteral("_erstelldatum")).toString(), QStringLiteral("2025-12-01T10:11:12"));
    EXPECT_EQ(a.value(QStringLiteral("_last_change")).toString(), QStringLiteral("2025-12-02T13:14:15"));
    EXPECT_TRUE(a.value(QStringLiteral("_temporaer")).toBool());
    EXPECT_EQ(a.value(QStringLiteral("_lizenz")).toString(), GetParam().gesendet);

    // The player carries the register's id and number.
    EXPECT_NE(spieler->ID(), kLokaleID);
    EXPECT_GE(spieler->ID(), 100000);
    // The local number ne-0001 is replaced by one derived from the new id, for example qb100000
    // for the id 100000.
    EXPECT_EQ(spieler->Spielernummer(), QStringLiteral("qb%1").arg(spieler->ID()));
    EXPECT_TRUE(spieler->Online());
    EXPECT_EQ(Wert(QStringLiteral("SELECT nachname FROM spieler WHERE quibid = :a"), {spieler->ID()}).toString(), fName);
    // The local id is kept with the row as "{1765432100}". Through this column GetSpielerByID can
    // still find the player by the id it had before.
    EXPECT_EQ(Wert(QStringLiteral("SELECT temporaere_ids FROM spieler WHERE quibid = :a"), {spieler->ID()}).toString(),
              QStringLiteral("{%1}").arg(kLokaleID));
    EXPECT_EQ(Wert(QStringLiteral("SELECT lizenz FROM spieler WHERE quibid = :a"), {spieler->ID()}).toString(),
              GetParam().gespeichert);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Neuer Spieler mit ID/Spielernummer %1/qb%1 angelegt.").arg(spieler->ID())));
}

// An empty licence is sent empty and the register stores Z for it. Of AB only the first letter is
// sent, which differs from UpdateSpieler_Neu, where a licence of two letters is sent empty.
INSTANTIATE_TEST_SUITE_P(Faelle, PgSpielerAnlegenLizenz,
                         ::testing::Values(LizenzFall{"leer", QString(), QString(), QStringLiteral("Z")},
                                           LizenzFall{"A", QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")},
                                           LizenzFall{"AB", QStringLiteral("AB"), QStringLiteral("A"), QStringLiteral("A")}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The answers of neuen_spieler_anlegen and what SpielerAnlegen and SpielerAnlegen_Async make of
// them.
struct AnlageAntwortFall
{
    const char* name;
    int art;              // 0 register's own answer, 1 answer -1, 2 answer NULL, 3 server error, 4 error state
    // The return value expected from both methods; only a real id as the answer counts as success.
    bool erfolg;
    bool fehlerzustand;   // afterwards
    // Whether the statement goes to the server at all. Only the error state prevents that.
    bool gesendet;
};

void PrintTo(const AnlageAntwortFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

// Runs the same five answers through the direct and the asynchronous method, with shared
// preparation before the call and shared checks after it.
class PgSpielerAnlegenAntwort : public PgSpielerSchreiben, public ::testing::WithParamInterface<AnlageAntwortFall>
{
protected:
    // Has to run before the method under test: the answers are laid down for the surname of this
    // test, and the error state must already be on when the call starts.
    void Vorbereiten()
    {
        switch (GetParam().art) {
        case 1:
            Vorgabe(QStringLiteral("neuen_spieler_anlegen"), fName, qint64(-1));
            break;
        case 2:
            Vorgabe(QStringLiteral("neuen_spieler_anlegen"), fName, QVariant());
            break;
        case 3:
            // The same empty answer as in case 2, but the last argument turns it into an error
            // raised by the server.
            Vorgabe(QStringLiteral("neuen_spieler_anlegen"), fName, QVariant(), true);
            break;
        case 4:
            fDb->SetDBError(true);
            break;
        default:
            break;
        }
    }
    void PruefeLog()
    {
        const AnlageAntwortFall& fall = GetParam();
        EXPECT_EQ(fDb->GetDBError(), fall.fehlerzustand);
        // NULL and a server error are logged as errors and, by the table of cases, switch the
        // error state on. An answer of -1 is a mere warning and leaves it off, so later calls
        // still go through.
        if (fall.art == 2 || fall.art == 3) {
            EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim anlegen eines neuen Spielers")));
        }
        if (fall.art == 1) {
            EXPECT_TRUE(fLog.Hat(NXLL_WARN, QStringLiteral("Fehler beim anlegen eines neuen Spielers")));
        }
        if (fall.art == 4) {
            EXPECT_TRUE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));
        }
        // A failed statement's call is rolled back with it; a refused one is never sent.
        const bool protokolliert = fall.gesendet && fall.art != 3;
        // Expects one entry for the cases 0, 1 and 2 and none for 3 and 4.
        EXPECT_EQ(Protokoll(QStringLiteral("neuen_spieler_anlegen"), fName).size(), protokolliert ? 1u : 0u);
    }
};

TEST_P(PgSpielerAnlegenAntwort, SpielerAnlegen)
{
    Vorbereiten();
    std::unique_ptr<TSpieler> spieler = NeuerSpieler(fName);
    EXPECT_EQ(fDb->SpielerAnlegen(*spieler), GetParam().erfolg);
    // Nothing may change on failure, because whoever holds the player still looks it up by the
    // local id.
    if (!GetParam().erfolg) {
        // The player keeps the id and number it is filed under.
        EXPECT_EQ(spieler->ID(), kLokaleID);
        EXPECT_EQ(spieler->Spielernummer(), QStringLiteral("ne-0001"));
        EXPECT_FALSE(spieler->Online());
    }
    PruefeLog();
}

TEST_P(PgSpielerAnlegenAntwort, SpielerAnlegenAsync)
{
    Vorbereiten();
    std::unique_ptr<TSpieler> spieler = NeuerSpieler(fName);
    // The action takes what it needs from the player here. The later call works on the action
    // alone, which is why the results are checked there and the player is expected unchanged.
    TDatenbankAktion aktion(spieler.get(), AKTION_SPIELER_ANLEGEN);
    ASSERT_EQ(aktion.Aktion(), AKTION_SPIELER_ANLEGEN);
    EXPECT_EQ(fDb->SpielerAnlegen_Async(aktion), GetParam().erfolg);
    // Stays false even after a successful creation; SpielerAnlegen_Async reports its success
    // through the return value.
    EXPECT_FALSE(aktion.Gespeichert());
    // The id the player is filed under stays known.
    EXPECT_EQ(aktion.SourceID(), kLokaleID);
    if (GetParam().erfolg) {
        // On success the first integer parameter and the third text parameter are overwritten with
        // the new id and number. On failure both keep the local values, as the other branch
        // checks.
        EXPECT_GE(aktion.Int_Param()[0], 100000);
        EXPECT_EQ(aktion.String_Param()[2], QStringLiteral("qb%1").arg(aktion.Int_Param()[0]));
        const auto aufrufe = Protokoll(QStringLiteral("neuen_spieler_anlegen"), fName);
        ASSERT_EQ(aufrufe.size(), 1u);
        // The form without a licence, in contrast to the direct call.
        EXPECT_EQ(aufrufe[0].value(QStringLiteral("form")).toString(), QStringLiteral("ohne_lizenz"));
        EXPECT_EQ(aufrufe[0].value(QStringLiteral("_quibid")).toInteger(), kLokaleID);
        EXPECT_EQ(aufrufe[0].value(QStringLiteral("_itsfnummer")).toString(), QStringLiteral("12'34"));
        EXPECT_EQ(aufrufe[0].value(QStringLiteral("_geburtsdatum")).toString(), QStringLiteral("1990-07-08"));
    } else {
        EXPECT_EQ(aktion.Int_Param()[0], kLokaleID);
        EXPECT_EQ(aktion.String_Param()[2], QStringLiteral("ne-0001"));
    }
    // No player object is touched.
    EXPECT_EQ(spieler->ID(), kLokaleID);
    PruefeLog();
}

// The order of the values is kind of answer, success, error state afterwards and statement sent.
// Only "minusEins" and "angelegt" leave the error state off.
INSTANTIATE_TEST_SUITE_P(Faelle, PgSpielerAnlegenAntwort,
                         ::testing::Values(AnlageAntwortFall{"angelegt", 0, true, false, true},
                                           AnlageAntwortFall{"minusEins", 1, false, false, true},
                                           AnlageAntwortFall{"null", 2, false, true, true},
                                           AnlageAntwortFall{"serverfehler", 3, false, true, true},
                                           AnlageAntwortFall{"fehlerzustand", 4, false, true, false}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The action has a type but no player data. The method must notice this, log an error and return
// false without switching on the error state, since the database itself has not failed.
TEST_F(PgSpielerSchreiben, SpielerAnlegenAsyncUnvollstaendigeAktion)
{
    TDatenbankAktion aktion;
    aktion.SetAktion(AKTION_SPIELER_ANLEGEN);
    EXPECT_FALSE(fDb->SpielerAnlegen_Async(aktion));
    EXPECT_FALSE(fDb->GetDBError());
    EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim anlegen eines neuen Spielers")));
}

// ---- UpdateSpieler_Neu --------------------------------------------------------------------------

struct UpdateFall
{
    const char* name;
    // The value -1 stands for a player the register does not know yet.
    qint64 id;            // the player's id before
    QString lizenz;
    QVariant antwort;     // invalid: the register's own answer
    qint64 idDanach;      // -2: the id the register gave
    // Also the licence the player itself holds afterwards, because the method changes it before
    // sending.
    QString lizenzGesendet;
};

void PrintTo(const UpdateFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

class PgUpdateSpielerNeu : public PgSpielerSchreiben, public ::testing::WithParamInterface<UpdateFall>
{
};

// Calls the method with a prepared or a genuine answer and checks three things: what was sent,
// which id the player ends up with and how its licence was adjusted.
TEST_P(PgUpdateSpielerNeu, SendetUndUebernimmtID)
{
    const UpdateFall& fall = GetParam();
    // Without a prepared answer the function does its real work, which only the case of the new
    // player needs.
    if (fall.antwort.isValid())
        Vorgabe(QStringLiteral("update_spieler_neu"), fName, fall.antwort);
    std::unique_ptr<TSpieler> spieler = NeuerSpieler(fName);
    spieler->SetID(fall.id);
    spieler->SetLizenz(fall.lizenz);
    spieler->SetNTVBNummer(QStringLiteral("nt'1"));
    fDb->UpdateSpieler_Neu(*spieler);
    // None of the answers, not even -1 or 0, counts as a failure that would block later calls.
    EXPECT_FALSE(fDb->GetDBError());

    const auto aufrufe = Protokoll(QStringLiteral("update_spieler_neu"), fName);
    ASSERT_EQ(aufrufe.size(), 1u);
    // This form carries all values of the player; SpielerAktualisieren uses another form named
    // "aktion".
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("form")).toString(), QStringLiteral("voll"));
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_quibid")).toInteger(), fall.id);
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_lizenz")).toString(), fall.lizenzGesendet);
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_ntvbnummer")).toString(), QStringLiteral("nt'1"));
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("verein")).toString(), QStringLiteral("TFC"));
    EXPECT_TRUE(aufrufe[0].value(QStringLiteral("_last_change_gesetzt")).toBool());
    EXPECT_EQ(spieler->Lizenz(), fall.lizenzGesendet);

    // For a new player the id is not known beforehand, so its lower bound and the row stored under
    // it are checked instead of a fixed number.
    if (fall.idDanach == -2) {
        EXPECT_GE(spieler->ID(), 100000);
        EXPECT_EQ(Wert(QStringLiteral("SELECT nachname FROM spieler WHERE quibid = :a"), {spieler->ID()}).toString(), fName);
    } else {
        EXPECT_EQ(spieler->ID(), fall.idDanach);
    }
    // The message names the id held after the call. With an answer of -1 that is the old one, 555.
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Spieler mit ID %1 gespeichert/aktualisiert").arg(spieler->ID())));
}

// Two letters are sent as an empty licence, one letter passes. An answer of -1 leaves the id
// alone, while any other is written back, including 0; "antwortNull" means that number, not SQL
// NULL. 2^35 shows that the answer is read with 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PgUpdateSpielerNeu,
    ::testing::Values(UpdateFall{"lizenzAB", 555, QStringLiteral("AB"), qint64(555), 555, QString()},
                      UpdateFall{"lizenzZ", 555, QStringLiteral("Z"), qint64(555), 555, QStringLiteral("Z")},
                      UpdateFall{"antwortMinusEins", 555, QStringLiteral("A"), qint64(-1), 555, QStringLiteral("A")},
                      UpdateFall{"antwortNull", 555, QStringLiteral("A"), qint64(0), 0, QStringLiteral("A")},
                      UpdateFall{"antwortAndereID", 555, QStringLiteral("A"), qint64(1) << 35, qint64(1) << 35,
                                 QStringLiteral("A")},
                      UpdateFall{"neuerSpieler", -1, QStringLiteral("A"), QVariant(), -2, QStringLiteral("A")}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(PgSpielerSchreiben, UpdateSpielerNeuSchreibtDieZeile)
{
    // The sequence makes the id unique and the offset of 2^33 lifts it beyond 32 bits, so the
    // update must find the row by the full id.
    const qint64 id = (qint64(1) << 33) + Wert(QStringLiteral("SELECT nextval('spieler_quibid_seq')")).toLongLong();
    // The row starts with licence B, so the C found later proves the update.
    Ausfuehren(QStringLiteral("INSERT INTO spieler (quibid, nachname, lizenz) VALUES (:a, :b, 'B')"), {id, fName});
    std::unique_ptr<TSpieler> spieler = NeuerSpieler(fName);
    spieler->SetID(id);
    spieler->SetLizenz(QStringLiteral("C"));
    // An invalid date must become NULL in the table and not some substitute date; the query asks
    // for that with IS NULL.
    spieler->SetGeburtsdatum(QDate());
    fDb->UpdateSpieler_Neu(*spieler);
    // Updating an existing row answers with its own id, so the player keeps it.
    EXPECT_EQ(spieler->ID(), id);
    QSqlQuery zeile = Ausfuehren(
        QStringLiteral("SELECT itsfnummer, lizenz, kategorie, geburtsdatum IS NULL, vorname FROM spieler WHERE quibid = :a"),
        {id});
    ASSERT_TRUE(zeile.next());
    EXPECT_EQ(zeile.value(0).toString(), QStringLiteral("12'34"));
    EXPECT_EQ(zeile.value(1).toString(), QStringLiteral("C"));
    EXPECT_EQ(zeile.value(2).toInt(), 2);
    EXPECT_TRUE(zeile.value(3).toBool());
    EXPECT_EQ(zeile.value(4).toString(), QStringLiteral("Jo'hanna"));
}

TEST_F(PgSpielerSchreiben, UpdateSpielerNeuImFehlerzustandLaesstDenSpieler)
{
    fDb->SetDBError(true);
    std::unique_ptr<TSpieler> spieler = NeuerSpieler(fName);
    // In a normal call AB would be emptied on the player. That it stays shows that the refusal
    // comes before the player is changed.
    spieler->SetLizenz(QStringLiteral("AB"));
    fDb->UpdateSpieler_Neu(*spieler);
    EXPECT_EQ(spieler->Lizenz(), QStringLiteral("AB"));
    EXPECT_EQ(spieler->ID(), kLokaleID);
    EXPECT_TRUE(Protokoll(QStringLiteral("update_spieler_neu"), fName).empty());
}

// ---- SpielerAktualisieren -----------------------------------------------------------------------

struct AktualisierenFall
{
    const char* name;
    int art;            // 0 the register's own answer, 1 a given answer, 2 server error, 3 error state
    // Used only when art is 1; the other cases carry 0 as a filler.
    qint64 antwort;
    bool erfolg;
    // The flag starts as true. A genuine answer overwrites it, a server error or a refusal does
    // not.
    bool gespeichertDanach;
};

void PrintTo(const AktualisierenFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

class PgSpielerAktualisieren : public PgSpielerSchreiben, public ::testing::WithParamInterface<AktualisierenFall>
{
};

// Looks at the three results of the method separately: the return value, the flag on the action
// and the error state. They do not move together, so a caller cannot infer one from another.
TEST_P(PgSpielerAktualisieren, Antwort)
{
    const AktualisierenFall& fall = GetParam();
    const qint64 id = (qint64(1) << 34) + Wert(QStringLiteral("SELECT nextval('spieler_quibid_seq')")).toLongLong();
    // A row has to exist under this id, as the case "geschrieben" reads the changed club back from
    // it.
    Ausfuehren(QStringLiteral("INSERT INTO spieler (quibid, nachname) VALUES (:a, :b)"), {id, fName});
    if (fall.art == 1)
        Vorgabe(QStringLiteral("update_spieler_neu"), fName, fall.antwort);
    if (fall.art == 2)
        Vorgabe(QStringLiteral("update_spieler_neu"), fName, QVariant(), true);
    if (fall.art == 3)
        fDb->SetDBError(true);

    std::unique_ptr<TSpieler> spieler = NeuerSpieler(fName);
    spieler->SetID(id);
    spieler->SetVerein(QStringLiteral("Neuer'Verein"));
    TDatenbankAktion aktion(spieler.get(), AKTION_SPIELER_AKTUALISIEREN);
    // A value the action had before the call stays when nothing was answered.
    aktion.SetGespeichert(true);
    EXPECT_EQ(fDb->SpielerAktualisieren(aktion), fall.erfolg);
    EXPECT_EQ(aktion.Gespeichert(), fall.gespeichertDanach);
    // Logged in every case, including the error state: the start message precedes the refusal.
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("Funktion SpielerAktualisieren wird gestartet.")));

    const auto aufrufe = Protokoll(QStringLiteral("update_spieler_neu"), fName);
    if (fall.art == 0) {
        ASSERT_EQ(aufrufe.size(), 1u);
        EXPECT_EQ(aufrufe[0].value(QStringLiteral("form")).toString(), QStringLiteral("aktion"));
        EXPECT_EQ(aufrufe[0].value(QStringLiteral("_quibid")).toInteger(), id);
        // The quote in the club name shows that the text reaches the table unchanged on this route
        // too.
        EXPECT_EQ(Wert(QStringLiteral("SELECT verein FROM spieler WHERE quibid = :a"), {id}).toString(),
                  QStringLiteral("Neuer'Verein"));
        EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Spieler mit ID %1 aktualisiert").arg(id)));
    }
    // An answer of 0 or -1 means that nothing was updated. It is logged as a warning, whereas a
    // server error is logged as an error.
    if (fall.art == 1 && !fall.erfolg) {
        EXPECT_TRUE(fLog.Hat(NXLL_WARN, QStringLiteral("Fehler beim aktualisieren eines Spielers")));
    }
    if (fall.art == 2) {
        EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim aktualisieren eines Spielers")));
    }
    if (fall.art == 3) {
        EXPECT_TRUE(aufrufe.empty());
    }
    // On after a server error, which sets it, and after the refused call, where it was on before.
    EXPECT_EQ(fDb->GetDBError(), fall.art >= 2);
}

// Any positive answer counts as success, even 17, which is not the id of the player. 0 and -1
// clear the flag; the last two cases return false but leave it true, because no answer arrived.
INSTANTIATE_TEST_SUITE_P(Faelle, PgSpielerAktualisieren,
                         ::testing::Values(AktualisierenFall{"geschrieben", 0, 0, true, true},
                                           AktualisierenFall{"siebzehn", 1, 17, true, true},
                                           AktualisierenFall{"null", 1, 0, false, false},
                                           AktualisierenFall{"minusEins", 1, -1, false, false},
                                           AktualisierenFall{"serverfehler", 2, 0, false, true},
                                           AktualisierenFall{"fehlerzustand", 3, 0, false, true}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// ---- Earlier column set -------------------------------------------------------------------------

struct FruehererFall
{
    const char* name;
    int kategorie;
    // The letter the earlier column set stores in place of the number.
    QString buchstabe;
};

void PrintTo(const FruehererFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.name;
}

class PgSpielerFrueherSchreiben : public PgSpielerSchreiben, public ::testing::WithParamInterface<FruehererFall>
{
};

// First creates an unregistered player and then updates the same row by its number. The second
// half depends on the id and the row left by the first.
TEST_P(PgSpielerFrueherSchreiben, SpeichereNichtGemeldetenSpielerUndUpdateSpieler)
{
    EigeneTabellen(true);
    std::unique_ptr<TSpieler> spieler = NeuerSpieler(fName);
    spieler->SetKategorie(GetParam().kategorie);
    // Without a number of its own the player receives one made from the new id, as checked below.
    spieler->SetSpielernummer(QString());
    spieler->SetAngepasst(true);
    fDb->SpeichereNichtGemeldetenSpieler(*spieler);
    EXPECT_FALSE(fDb->GetDBError());
    const qint64 id = spieler->ID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(spieler->Spielernummer(), QStringLiteral("qb%1").arg(id));
    // Having received an id does not make this player online, unlike after SpielerAnlegen.
    EXPECT_FALSE(spieler->Online());
    auto aufrufe = Protokoll(QStringLiteral("add_nichtgemeldeten_spieler"), fName);
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_kategorie")).toString(), GetParam().buchstabe);
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_lizenznummer")).toString(), QStringLiteral("12'34"));
    EXPECT_TRUE(aufrufe[0].value(QStringLiteral("_angepasst")).toBool());
    // The earlier set has no creation date of its own here; the player's creation date travels as
    // the date of the player file.
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_datumspielerdatei")).toString(), QStringLiteral("2025-12-01T10:11:12"));
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Spieler mit ID %1 gespeichert/aktualisiert").arg(id)));

    // The number with a quote in it reaches the function whole and finds the row.
    Ausfuehren(QStringLiteral("UPDATE %1 SET spielernummer = 'de''9' WHERE id = :a").arg(Tabelle(QStringLiteral("spieler"))),
               {id});
    spieler->SetSpielernummer(QStringLiteral("de'9"));
    spieler->SetVerein(QStringLiteral("Anderer"));
    // Wipes the known id, so the row can only be found by the number de'9, and the id checked next
    // must come from the answer.
    spieler->SetID(-1);
    fDb->SpeichereSpieler(*spieler);
    EXPECT_EQ(spieler->ID(), id);
    aufrufe = Protokoll(QStringLiteral("update_spieler"), fName);
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_spielernummer")).toString(), QStringLiteral("de'9"));
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_kategorie")).toString(), GetParam().buchstabe);
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("verein")).toString(), QStringLiteral("Anderer"));
    EXPECT_EQ(Wert(QStringLiteral("SELECT verein FROM %1 WHERE id = :a").arg(Tabelle(QStringLiteral("spieler"))), {id})
                  .toString(),
              QStringLiteral("Anderer"));
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("SpeichereSpieler wird gestartet.")));
    // The pair of messages shows that SpeichereSpieler passes through UpdateSpieler.
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("UpdateSpieler wird beendet.")));
}

// A player without a category, 0, is written as H like category 1, so that difference is lost once
// the row is read again.
INSTANTIATE_TEST_SUITE_P(Faelle, PgSpielerFrueherSchreiben,
                         ::testing::Values(FruehererFall{"ohneKategorie", 0, QStringLiteral("H")},
                                           FruehererFall{"herren", 1, QStringLiteral("H")},
                                           FruehererFall{"damen", 2, QStringLiteral("D")},
                                           FruehererFall{"senioren", 3, QStringLiteral("S")},
                                           FruehererFall{"junioren", 4, QStringLiteral("J")}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(PgSpielerSchreiben, SetDatumSpielerdaten)
{
    EigeneTabellen(true);
    const QDateTime datum(QDate(2024, 2, 3), QTime(4, 5, 6));
    // The table is still empty, so no row changes, yet the success message is logged all the same.
    fDb->SetDatumSpielerdaten(datum);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datum Spielerdaten geändert")));

    // One row for each of the statuses 1, 2 and 0. Only the first two count as registered and may
    // receive the date.
    for (int status : {1, 2, 0})
        Ausfuehren(QStringLiteral("INSERT INTO %1 (nachname, mitgliedsstatus) VALUES ('N', :a)").arg(Tabelle(QStringLiteral("spieler"))),
                   {status});
    fDb->SetDatumSpielerdaten(datum);
    // The method sets two columns to the same value, the date of the file and the timestamp of the
    // row. Both must match in exactly two rows.
    EXPECT_EQ(Wert(QStringLiteral("SELECT count(*) FROM %1 WHERE datum_spielerdatei = '2024-02-03 04:05:06' "
                                  "AND dbtimestamp = datum_spielerdatei")
                       .arg(Tabelle(QStringLiteral("spieler"))))
                  .toInt(),
              2);
    // The row with status 0 keeps its NULL, so the date was not written to the whole table.
    EXPECT_EQ(Wert(QStringLiteral("SELECT count(*) FROM %1 WHERE datum_spielerdatei IS NULL").arg(Tabelle(QStringLiteral("spieler"))))
                  .toInt(),
              1);
}

TEST_F(PgSpielerSchreiben, ErstelleNichtGemeldetenSpielerUndUpdateSpielerListe)
{
    TDatenbankAktion aktion;
    // Called with an empty action, the method returns false without switching on the error state,
    // and the module must not be left busy.
    EXPECT_FALSE(fDb->ErstelleNichtGemeldetenSpieler(aktion));
    EXPECT_FALSE(fDb->GetDBError());
    EXPECT_FALSE(fModul->IsBusy());
    // From here on the error state is on. The same false result now comes with the refusal text in
    // the log, which tells the two situations apart.
    fDb->SetDBError(true);
    EXPECT_FALSE(fDb->ErstelleNichtGemeldetenSpieler(aktion));
    EXPECT_TRUE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));

    // Called while the error state is still on; the check is that the method runs through to its
    // closing trace message.
    fDb->UpdateSpielerListe({QStringLiteral("x")});
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("UpdateSpielerListe wird beendet.")));
}
