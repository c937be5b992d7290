// The direct operations of the running tournament that belong to no action: the look-up of a
// table's row, the loading of the pre-registered teams and the taking over of a temporary
// player. They run on the user-interface thread, which owns the objects they fill.

#include "db/tpostgresqldatenbank.h"

#include <QSqlQuery>

#include <limits>

#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tdatenbankaktion.h"
#include "utility/systeminfo.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTpostgresqldatenbankTurnier = QStringLiteral("TPostgreSQLDatenbank");

// The call of one of the server's advisory-lock functions (aFunktion, a fixed name) on the lock
// of a tournament's pre-registration sync.
TAnweisung AbgleichSperreTturnier(const QString& aFunktion, int aTurnierID)
{
    // The function name goes in as text because SQL cannot bind an identifier. Both casts to
    // integer select PostgreSQL's two-key form of the advisory-lock functions: the first key is
    // the lock class, the second the tournament. Lock and unlock must build the same pair, or the
    // unlock would not meet the lock.
    return TAnweisung(QStringLiteral("SELECT %1(CAST(:klasse AS integer), CAST(:turnierid AS integer))").arg(aFunktion))
        .Binde(QStringLiteral("klasse"), TPostgreSQLDatenbank::kSperrklasseVoranmeldungsabgleich)
        .Binde(QStringLiteral("turnierid"), aTurnierID);
}

// A 32-bit field of the program: a wider value is an unreadable answer, never cut short.
int SpalteInt32(const QSqlQuery& aQuery, const QString& aSpalte)
{
    // Read in 64 bits first, so that the range check sees the whole value and not one already cut.
    const qint64 wert = SpalteInt64(aQuery, aSpalte);
    // The bounds themselves pass: 2147483647 is returned, 2147483648 throws and with it ends the
    // reading of the row.
    if (wert < std::numeric_limits<int>::min() || wert > std::numeric_limits<int>::max())
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1: Wert %2 passt nicht in 32 Bit").arg(aSpalte).arg(wert));
    return static_cast<int>(wert);
}

// Builds a team from the row the query stands on, so the caller must have moved to a row with
// next(). A column that throws leaves no half-filled team behind, because the unique_ptr frees it
// on the way out.
std::unique_ptr<TTeam> LiesTeam(const QSqlQuery& aQuery)
{
    auto team = std::make_unique<TTeam>();
    // The database id keeps its 64 bits; the other whole numbers of the row pass through
    // SpalteInt32 and its range check.
    team->SetDBID(SpalteInt64(aQuery, QStringLiteral("id")));
    team->SetTurnierID(SpalteInt32(aQuery, QStringLiteral("turnierid")));
    team->SetTeamID(SpalteInt32(aQuery, QStringLiteral("teamid")));
    team->SetTeamnr(SpalteInt32(aQuery, QStringLiteral("teamnr")));
    team->SetDisziplinID(SpalteInt32(aQuery, QStringLiteral("disziplinid")));
    team->SetEinzel(SpalteBool(aQuery, QStringLiteral("einzel")));
    team->SetKategorie(SpalteInt32(aQuery, QStringLiteral("kategorie")));
    team->SetSpieler1ID(SpalteInt32(aQuery, QStringLiteral("spieler1_id")));
    team->SetSpieler2ID(SpalteInt32(aQuery, QStringLiteral("spieler2_id")));
    team->SetVorangemeldet(SpalteBool(aQuery, QStringLiteral("vorangemeldet")));
    team->SetVoranmeldungNr(SpalteInt32(aQuery, QStringLiteral("voranmeldung_nr")));
    team->SetGesetzt(SpalteBool(aQuery, QStringLiteral("gesetzt")));
    team->SetAngemeldet(SpalteBool(aQuery, QStringLiteral("angemeldet")));
    team->SetAbgereist(SpalteBool(aQuery, QStringLiteral("abgereist")));
    team->SetGesperrt(SpalteBool(aQuery, QStringLiteral("gesperrt")));
    team->SetMarkiert(SpalteBool(aQuery, QStringLiteral("markiert")));
    team->SetSpiele(SpalteInt32(aQuery, QStringLiteral("spiele")));
    team->SetSpieltGerade(SpalteBool(aQuery, QStringLiteral("spieltgerade")));
    team->SetHatteFreilos(SpalteBool(aQuery, QStringLiteral("hattefreilos")));
    team->SetTeamFreilos(SpalteBool(aQuery, QStringLiteral("teamfreilos")));
    team->SetPlatzierung(SpalteInt32(aQuery, QStringLiteral("platzierung")));
    team->SetPlatzierungKategorie(SpalteInt32(aQuery, QStringLiteral("platzierungkategorie")));
    team->SetVorrundenPlatzierung(SpalteInt32(aQuery, QStringLiteral("vorrundenplatzierung")));
    team->SetAusgeschieden(SpalteBool(aQuery, QStringLiteral("ausgeschieden")));
    team->SetZufallswert(SpalteWert(aQuery, QStringLiteral("zufallswert")).toDouble());
    team->SetBezahlt(SpalteBool(aQuery, QStringLiteral("bezahlt")));
    // The one column read with a fallback: an invalid QDateTime is handed over for it.
    team->SetZeitpunkt_Anmeldung(
        SpalteOderStandard(aQuery, QStringLiteral("zeitpunkt_anmeldung"), QDateTime()).toDateTime());
    team->SetTischtyp(SpalteInt32(aQuery, QStringLiteral("tischtyp")));
    return team;
}

} // namespace

// Returns -1 both when the query failed and when no row matched, but the table shows the
// difference. With an old id of 57, a failed query leaves 57 in place, while a search without a
// match sets -1.
qint64 TPostgreSQLDatenbank::SucheTisch(TTisch& aTisch, qint64 aTurnierID)
{
    const std::optional<qint64> id = SucheTischDBID(aTisch.TischID(), aTurnierID);
    // Refused or failed: the table keeps its id.
    if (!id)
        return -1;
    aTisch.SetDBID(*id);
    return *id;
}

// Two kinds of "nothing" leave here: nullopt when the statement was refused or failed, and -1 when
// it ran and no row matched. Callers rely on that difference to decide whether an old id may be
// overwritten.
std::optional<qint64> TPostgreSQLDatenbank::SucheTischDBID(int aTischID, qint64 aTurnierID)
{
    qint64 id = -1;
    const auto gelaufen = Aufrufrahmen(
        QStringLiteral("SucheTisch"), QString(),
        TAnweisung(QStringLiteral("SELECT id FROM tische WHERE turnierid = :turnierid AND tischid = :tischid"))
            .Binde(QStringLiteral("turnierid"), aTurnierID)
            .Binde(QStringLiteral("tischid"), qint64(aTischID)),
        QStringLiteral("Fehler beim aktualisieren eines Tisches"), [&id](QSqlQuery& aQuery) {
            // One step is enough, as a single id is wanted; without a row, id keeps its starting
            // value of -1.
            if (aQuery.next())
                id = SpalteInt64(aQuery, QStringLiteral("id"));
        });
    if (!gelaufen)
        return std::nullopt;
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankTurnier, QStringLiteral("Tisch mit ID %1 gefunden").arg(id));
    return id;
}

// Finds a tournament again by the values its creation action carried: texts 0, 1 and 2 are name,
// place and person in charge, the two times are start and end. User and computer are asked from
// the running system, so a tournament created elsewhere does not match. Gives nullopt after a
// failure and -1 without a match.
std::optional<qint64> TPostgreSQLDatenbank::SucheTurnierID(const TDatenbankAktion& aErstellung)
{
    const QStringList& texte = aErstellung.String_Param();
    // A parameter list that is too short yields a null string here instead of an access past its
    // end.
    const auto text = [&texte](qsizetype aIndex) { return aIndex < texte.size() ? texte[aIndex] : QString(); };
    const QDateTime ende = aErstellung.Time_Param_2();
    // IS NOT DISTINCT FROM counts two nulls as equal, where a plain = would give null and drop the
    // row. The name is compared with =, so a null name finds nothing. The type after each
    // placeholder tells the server what a bound null is meant to be.
    QString sql = QStringLiteral(
        "SELECT id FROM turniere WHERE turniername = :name::text AND turnierort IS NOT DISTINCT FROM :ort::text "
        "AND turnierstart IS NOT DISTINCT FROM :start::timestamp "
        "AND verantwortlicher IS NOT DISTINCT FROM :verantwortlicher::text "
        "AND benutzername IS NOT DISTINCT FROM :benutzer::text AND pcname IS NOT DISTINCT FROM :rechner::text");
    // An invalid end time is left out of the search altogether rather than compared as null. The
    // binding further down hangs on the same condition; placeholder and value must come and go
    // together.
    if (ende.isValid())
        sql += QStringLiteral(" AND turnierende IS NOT DISTINCT FROM :ende::timestamp");
    // Of several equal rows the highest id wins: with 12 and 15 both matching, 15 is returned.
    sql += QStringLiteral(" ORDER BY id DESC LIMIT 1");
    TAnweisung anweisung(sql);
    // An invalid start is bound as a null of the date-time type, which the comparison above
    // matches with a row that has no start.
    anweisung.Binde(QStringLiteral("name"), text(0))
        .Binde(QStringLiteral("ort"), text(1))
        .Binde(QStringLiteral("start"), aErstellung.Time_Param_1().isValid() ? QVariant(aErstellung.Time_Param_1())
                                                                             : QVariant(QMetaType::fromType<QDateTime>()))
        .Binde(QStringLiteral("verantwortlicher"), text(2))
        .Binde(QStringLiteral("benutzer"), GetWindowsBenutzer())
        .Binde(QStringLiteral("rechner"), GetComputername());
    if (ende.isValid())
        anweisung.Binde(QStringLiteral("ende"), ende);
    qint64 id = -1;
    const auto gelaufen = Aufrufrahmen(QStringLiteral("SucheTurnier"), QString(), anweisung,
                                       QStringLiteral("Fehler beim Suchen eines Turniers"), [&id](QSqlQuery& aQuery) {
                                           if (aQuery.next())
                                               id = SpalteInt64(aQuery, QStringLiteral("id"));
                                       });
    if (!gelaufen)
        return std::nullopt;
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankTurnier,
                         id > 0 ? QStringLiteral("Turnier %1 mit ID %2 gefunden").arg(text(0)).arg(id)
                                : QStringLiteral("Turnier %1 nicht gefunden").arg(text(0)));
    return id;
}

// The caller takes ownership of the teams. An empty list is a success and means that no team is
// pre-registered; a failure carries the message instead, and the rows read up to then are freed
// with the local vector.
tl::expected<std::vector<std::unique_ptr<TTeam>>, QString> TPostgreSQLDatenbank::LadeVorangemeldeteTeams(int aTurnierID)
{
    std::vector<std::unique_ptr<TTeam>> teams;
    const auto gelaufen = Aufrufrahmen(
        QStringLiteral("LadeVorangemeldeteTeams"), QString(),
        TAnweisung(QStringLiteral("SELECT * FROM teams WHERE turnierid = :turnierid AND vorangemeldet = true "
                                  "ORDER BY id"))
            .Binde(QStringLiteral("turnierid"), qint64(aTurnierID)),
        QStringLiteral("Fehler beim laden der vorangemeldeten Teams"), [&teams](QSqlQuery& aQuery) {
            // An unreadable row fails the whole list: the sync must not take a part for all.
            while (aQuery.next())
                teams.push_back(LiesTeam(aQuery));
        });
    if (!gelaufen)
        return tl::make_unexpected(gelaufen.error().Meldung);
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankTurnier, QStringLiteral("%1 vorangemeldete Teams geladen").arg(teams.size()));
    return teams;
}

// pg_advisory_lock waits until no other session holds the lock, so this call can block for as long
// as another sync runs. PostgreSQL counts repeated locks of one session: each success needs its
// own AbgleichFreigeben.
tl::expected<void, QString> TPostgreSQLDatenbank::AbgleichSperren(int aTurnierID)
{
    // Session-wide, so that it holds across the sync's single calls; the server frees it with
    // the session when the program or its connection goes away.
    const auto gelaufen = Aufrufrahmen(QStringLiteral("AbgleichSperren"), QString(),
                                       AbgleichSperreTturnier(QStringLiteral("pg_advisory_lock"), aTurnierID),
                                       QStringLiteral("Fehler beim Sperren des Voranmeldungsabgleichs"), TLeser());
    if (!gelaufen)
        return tl::make_unexpected(gelaufen.error().Meldung);
    return {};
}

// Must run over the session that took the lock, since PostgreSQL lets no other session free it.
// The outcome is dropped, so a caller does not learn of a failure here.
void TPostgreSQLDatenbank::AbgleichFreigeben(int aTurnierID)
{
    // A connection that failed has taken the lock with it.
    (void)Aufrufrahmen(QStringLiteral("AbgleichFreigeben"), QString(),
                       AbgleichSperreTturnier(QStringLiteral("pg_advisory_unlock"), aTurnierID),
                       QStringLiteral("Fehler beim Freigeben des Voranmeldungsabgleichs"), TLeser());
}

// Returns true only when the server gave the player another id; in the other cases the player
// stays as it was.
bool TPostgreSQLDatenbank::TempSpielerUebernehmen(TSpieler& aSpieler)
{
    qint64 antwort = -1;
    const auto gelaufen = Aufrufrahmen(
        QStringLiteral("TempSpielerUebernehmen"), QString(),
        TFunktionsaufruf(QStringLiteral("temporaeren_spieler_uebernehmen"))
            .Arg(QStringLiteral("_spielerid"), aSpieler.ID()),
        QStringLiteral("Fehler beim übernehmen eines temporären Spielers"), [&antwort](QSqlQuery& aQuery) {
            // Unlike in the look-ups above, a result without a row is an error here and not a "not
            // found".
            if (!aQuery.next())
                throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
            antwort = SpalteInt64(aQuery, QStringLiteral("temporaeren_spieler_uebernehmen"));
        });
    if (!gelaufen)
        return false;
    bool uebernommen = false;
    // With the player at id 40, an answer of -1 or 40 changes nothing; an answer of 75 puts 40 at
    // the end of the temporary ids and makes 75 the player's id.
    if (antwort != -1 && antwort != aSpieler.ID()) {
        std::vector<qint64> frueher = aSpieler.TemporaerIDs();
        // The old id has to be saved before SetID, which overwrites it.
        frueher.push_back(aSpieler.ID());
        aSpieler.SetTemporaerIDs(std::move(frueher));
        aSpieler.SetID(antwort);
        uebernommen = true;
    }
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankTurnier, QStringLiteral("Temporärer Spieler mit ID %1 übernommen").arg(aSpieler.ID()));
    return uebernommen;
}
