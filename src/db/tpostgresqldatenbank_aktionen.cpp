// The action operations of the central database: one executor driven by the action table, and
// the area operations, each of which runs its table entry.

#include "db/tpostgresqldatenbank.h"

#include <QSqlQuery>

#include <limits>

#include "db/aktionstabelle.h"
#include "db/tlibpqanweisungen.h"
#include "model/idatenbank64.h"
#include "model/tdatenbankaktion.h"
#include "utility/nxlogging.h"

namespace {

// Turns an action object into one server statement and the server's reply into a TAktionsErgebnis.
// FuehreAktionAus picks the route by action number: a table entry, one of two player register
// methods, or no operation. The table route builds the statement from the entry and runs it
// through Aufrufrahmen, which gets one reader for QSqlQuery and one for libpq; both readers fill
// the same answer structure. WerteAntwortAus then judges that answer and supplies the log text.
// The boolean methods further down enter the same route with a fixed action number and keep only
// success or failure.
const QString kModulTpostgresqldatenbankAktionen = QStringLiteral("TPostgreSQLDatenbank");

// An id the action keeps in its 32-bit TurnierID must fit there; a wider one would address
// another tournament later.
qint64 TurnierIdLesen(const QVariant& aWert, const QString& aSpalte)
{
    const qint64 id = WertInt64(aWert, aSpalte);
    // Both limits are inclusive: 2147483647 is accepted, 2147483648 throws. The comparison runs in
    // 64 bits, so nothing is cut off before the test.
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        throw TDatenbankLesefehler(QStringLiteral("Turnier-ID %1 passt nicht in 32 Bit").arg(id));
    return id;
}

} // namespace

// A table entry wins; the player register numbers are looked at only when the table has none, and
// whatever is left ends as KeineOperation. The three routes exclude each other.
TAktionsErgebnis TPostgreSQLDatenbank::FuehreAktionAus(TDatenbankAktion& aAktion)
{
    const TAktionsEintrag* eintrag = AktionsEintrag(aAktion.Aktion());
    if (!eintrag && (aAktion.Aktion() == AKTION_SPIELER_ANLEGEN || aAktion.Aktion() == AKTION_SPIELER_AKTUALISIEREN)) {
        // The player register's actions answer only true or false; the error state tells a
        // refusal of the server from a failed or refused statement.
        const bool fehlerVorher = GetDBError();
        // The error state has to be sampled before this call, because the decision below needs to
        // know whether it was already set when the statement was tried.
        const bool gespeichert = aAktion.Aktion() == AKTION_SPIELER_ANLEGEN ? SpielerAnlegen_Async(aAktion)
                                                                            : SpielerAktualisieren(aAktion);
        // The -1 in these results means that no new id is reported; this route delivers only a
        // status.
        if (gespeichert)
            return {TAktionsStatus::Gespeichert, -1, {}};
        // False without an error state means that the server answered and said no.
        if (!GetDBError())
            return {TAktionsStatus::Abgelehnt, -1, {}};
        // Here the state is set after a false answer. If it was set before the call as well, the
        // result is Verweigert; if it went from clear to set during the call, this statement is
        // the one that failed and the result is Fehler.
        return {fehlerVorher ? TAktionsStatus::Verweigert : TAktionsStatus::Fehler, -1, {}};
    }
    if (!eintrag) {
        // The same text goes to the debug log and back to the caller in the result.
        const QString meldung = QStringLiteral("Aktion %1 hat keine Datenbankoperation").arg(aAktion.Aktion());
        DBLogger()->debug(kModulTpostgresqldatenbankAktionen, meldung);
        return {TAktionsStatus::KeineOperation, -1, meldung};
    }
    return FuehreEintragAus(*eintrag, aAktion);
}

TAktionsErgebnis TPostgreSQLDatenbank::FuehreEintragAus(int aAktionsnummer, TDatenbankAktion& aAktion)
{
    // The entry follows the number passed in, not aAktion.Aktion(), and the table must know that
    // number. FuehreAktionAus deals with unknown numbers itself and calls the other overload
    // directly.
    const TAktionsEintrag* eintrag = AktionsEintrag(aAktionsnummer);
    Q_ASSERT(eintrag);
    return FuehreEintragAus(*eintrag, aAktion);
}

// The order is fixed: build, run, read, judge. A failure while building or running returns early
// with its own status, so WerteAntwortAus is reached only after a successful run.
TAktionsErgebnis TPostgreSQLDatenbank::FuehreEintragAus(const TAktionsEintrag& aEintrag, TDatenbankAktion& aAktion)
{
    TNxLogger* log = DBLogger();
    // The error text is made only when it is written.
    const auto fehlertext = [&aEintrag, &aAktion] {
        // An entry without an error text of its own falls back to its text for a negative answer.
        return AktionsText(aEintrag.Texte.Fehler ? aEintrag.Texte.Fehler : aEintrag.Texte.Misserfolg, aEintrag.Texte.Wert,
                           aAktion);
    };

    // Building can fail in two ways. A missing value ends just below as Ungueltig; any other
    // failure stays in anweisung and is handed to Namensfehler further down.
    auto anweisung = BaueAnweisung(aEintrag, aAktion);
    if (!anweisung && anweisung.error().FehlenderWert) {
        // A malformed action (for example a damaged line of an action file) is not sent; it is
        // no fault of the connection.
        log->error(kModulTpostgresqldatenbankAktionen, fehlertext());
        log->error(kModulTpostgresqldatenbankAktionen, anweisung.error().Meldung);
        return {TAktionsStatus::Ungueltig, -1, anweisung.error().Meldung};
    }

    // Both readers write here by reference, so the variable has to outlive the Aufrufrahmen call.
    TAktionsAntwort antwort;
    const QString operation = QString::fromLatin1(aEintrag.Operation);
    // For the single-value result kinds the function's name is also the name of the column that
    // holds the answer.
    const QString spalte = AnweisungsFunktion(aEintrag);
    const TErgebnisart art = aEintrag.Ergebnis;
    const bool turnierZiel = aEintrag.IdZiel == ZielTurnierID;
    // The first row's columns, by name, whether the driver or libpq ran the statement.
    const auto lesen = [&antwort, &spalte, art, turnierZiel](const auto& aSpalte) {
        // aSpalte is a callable that turns a column name into a value, so this switch need not
        // know which library produced the row. Each kind sets only its own fields: Bool sets Wahr,
        // the id kinds set ID, Wiederherstellung sets ID and Versionsnr.
        switch (art) {
        case TErgebnisart::Bool:
            antwort.Wahr = WertBool(aSpalte(spalte), spalte);
            break;
        case TErgebnisart::NeueID:
            // Only an id bound for TurnierID gets the range test. A new id of 3000000000 throws
            // for ZielTurnierID and is accepted for another target.
            antwort.ID = turnierZiel ? TurnierIdLesen(aSpalte(spalte), spalte) : WertInt64(aSpalte(spalte), spalte);
            break;
        case TErgebnisart::TurnierPruefen:
        case TErgebnisart::IdAbgleichen:
            antwort.ID = WertInt64(aSpalte(spalte), spalte);
            break;
        case TErgebnisart::Wiederherstellung: {
            const QString turnierid = QStringLiteral("turnierid");
            const QString versionsnr = QStringLiteral("versionsnr");
            // This kind reads two columns with fixed names instead of one named after the
            // function. Its id is always a tournament id, so the range test does not depend on
            // IdZiel.
            antwort.ID = TurnierIdLesen(aSpalte(turnierid), turnierid);
            antwort.Versionsnr = WertInt64(aSpalte(versionsnr), versionsnr);
            break;
        }
        }
    };
    const auto leser = [&lesen](QSqlQuery& aQuery) {
        // A QSqlQuery stands before its first row after execution, so next() is needed before a
        // column can be read. An empty result throws: it is no answer, which is not the same as a
        // negative one.
        if (!aQuery.next())
            throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
        lesen([&aQuery](const QString& aName) { return SpalteWert(aQuery, aName); });
    };
    const auto direktLeser = [&lesen](const pg_result* aErgebnis) {
        // A libpq result is addressed by row number, so a count test takes the place of next() and
        // row 0 is read. The error is the same as in leser, which keeps both paths alike for the
        // caller.
        if (PqZeilen(aErgebnis) < 1)
            throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
        lesen([aErgebnis](const QString& aName) { return PqSpalteWert(aErgebnis, 0, aName); });
    };
    // The action's text is built only for a debug log; otherwise the call gets an empty string.
    const QString aktionszeile = log->isDebug() ? aAktion.AsString() : QString();
    // fehlertext is passed to Aufrufrahmen uncalled, so a run without errors need not build it.
    // Namensfehler gets the finished text, because on that branch the failure is already certain.
    const auto gelaufen = anweisung ? Aufrufrahmen(operation, aktionszeile, *anweisung, fehlertext, leser, direktLeser)
                                    : Namensfehler(operation, fehlertext(), anweisung.error().Meldung);
    if (!gelaufen) {
        // Only a refusal is kept apart; every other kind of error becomes Fehler.
        const bool verweigert = gelaufen.error().Fehlerart == TDatenbankFehler::Art::Verweigert;
        return {verweigert ? TAktionsStatus::Verweigert : TAktionsStatus::Fehler, -1, gelaufen.error().Meldung};
    }

    QString logtext;
    // A statement that ran can still have been answered negatively, so success is decided here
    // from the entry and the answer. logtext is used for both outcomes.
    TAktionsErgebnis ergebnis = WerteAntwortAus(aEintrag, aAktion, antwort, logtext);
    if (ergebnis.Erfolgreich()) {
        if (log->isInfo())
            log->info(kModulTpostgresqldatenbankAktionen, logtext);
    } else {
        log->warn(kModulTpostgresqldatenbankAktionen, logtext);
    }
    return ergebnis;
}

// The area operations: each runs its own entry, whatever number the action carries.

bool TPostgreSQLDatenbank::ErstelleTurnier(TDatenbankAktion& aAktion)
{
    // Erfolgreich() reduces the status to a bool, so a refusal, an invalid action and a failed
    // statement look the same to the caller. Callers that must tell them apart need
    // FuehreAktionAus.
    return FuehreEintragAus(AKTION_TURNIER_ERSTELLEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::UpdateTurnier(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_TURNIER_AKTUALISIEREN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::TurnierWiederherstellen(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_TURNIER_WIEDERHERSTELLEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::ErstelleDisziplin(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_DISZIPLIN_ERSTELLEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::UpdateDisziplin(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_DISZIPLIN_AKTUALISIEREN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::ErstelleTisch(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_TISCH_ERSTELLEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::UpdateTisch(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_TISCH_AKTUALISIEREN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::TischZuweisen(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_TISCH_ZUWEISEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::TischTauschen(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_TISCHE_TAUSCHEN, aAktion).Erfolgreich();
}

bool TPostgreSQLDatenbank::TeamAnmelden(TDatenbankAktion& aAktion)
{
    // The id in the result is not used at this level; the const overload below is the one that
    // writes it into the team.
    return FuehreEintragAus(AKTION_TEAM_ANMELDEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::TeamAnmelden(const TDatenbankAktion& aAktion)
{
    // Called on the user-interface thread, which owns the team: the new id goes straight in.
    TDatenbankAktion kopie = aAktion;
    const TAktionsErgebnis ergebnis = FuehreEintragAus(AKTION_TEAM_ANMELDEN, kopie);
    // Three conditions guard the write: a negative answer brings no new id, -1 would replace the
    // team's id with the value for none, and Source() may be null.
    if (ergebnis.Erfolgreich() && ergebnis.DBID != -1 && kopie.Source())
        kopie.Source()->SetDBID(ergebnis.DBID);
    return ergebnis.Erfolgreich();
}
bool TPostgreSQLDatenbank::TeamEntfernen(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_TEAM_ENTFERNEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::UpdateTeam(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_TEAM_AKTUALISIEREN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::StarteVorrundeSchweizerSystem(TDatenbankAktion& aAktion)
{
    // The five start methods from here to StarteDisziplinDoppelKO differ only in the action
    // number, which picks the entry and with it the statement.
    return FuehreEintragAus(AKTION_START_SCHWEIZER_SYSTEM, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::StarteVorrundeGruppe(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_START_GRUPPENSPIELE, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::StarteVorrundeMonsterDYP(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_START_MONSTERDYP, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::StarteDisziplinSingleKO(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_START_SINGLE_KO, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::StarteDisziplinDoppelKO(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_START_DOPPEL_KO, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::BeendeDisziplin(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_DISZIPLIN_BEENDEN, aAktion).Erfolgreich();
}

bool TPostgreSQLDatenbank::ErstelleVorrunde(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_VORRUNDE_ERSTELLEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::ErstelleSpiel(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_SPIEL_ERSTELLEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::ErstelleMDYPSpiel(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_MDYPSPIEL_ERSTELLEN, aAktion).Erfolgreich();
}

bool TPostgreSQLDatenbank::SpielStarten(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_SPIEL_STARTEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::SpielAufrufen(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_SPIEL_AUFRUFEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::SpielBeenden(TDatenbankAktion& aAktion)
{
    // SpielBeenden, KOSpielBeenden, MDYPSpielBeenden and FreilosspielBeenden each run a separate
    // entry. The caller has to choose by the kind of game, since nothing at this level checks it.
    return FuehreEintragAus(AKTION_SPIEL_BEENDEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::KOSpielBeenden(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_KOSPIEL_BEENDEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::MDYPSpielBeenden(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_MDYPSPIEL_BEENDEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::SpielZurueckstellen(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_SPIEL_ZURUECKSTELLEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::FreilosspielBeenden(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_FREILOSSPIEL_BEENDEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::SpielSperren(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_SPIEL_SPERREN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::SpielNeuStarten(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_SPIEL_NEU_STARTEN, aAktion).Erfolgreich();
}

bool TPostgreSQLDatenbank::VorrundeBeenden(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_VORRUNDE_BEENDEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::GemeinsameVorrundeBeenden(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_GEMEINSAME_VORRUNDE_BEENDEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::ErstelleKORunde(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_KORUNDE_ERSTELLEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::EndplatzierungenAktualisieren(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::ErgebnisAendern(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_ERGEBNIS_AENDERN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::FreilosteamErsetzen(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_FREILOSTEAM_ERSETZEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::DYPGelost(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_DYP_GELOST, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::MultitableVorrundenBeenden(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_MULTITABLE_VORRUNDEN_BEENDEN, aAktion).Erfolgreich();
}
bool TPostgreSQLDatenbank::DisziplinAusblenden(TDatenbankAktion& aAktion)
{
    return FuehreEintragAus(AKTION_DISZIPLIN_AUSBLENDEN, aAktion).Erfolgreich();
}
