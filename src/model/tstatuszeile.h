#pragma once

// The one-line record of an event of the running tournament (Statuszeile): the discipline (-1
// for the whole tournament), the status type, "DBT" with the transaction number, the type's
// fields and last the description, joined by "###". The same line is journalled (with the time
// of writing in front), broadcast to the clients of a multi-user data owner and sent by a
// client as its own remote action ("DBT0"). Builders for every type, a reader, and the route
// each type takes.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

#include <tl/expected.hpp>

class TDatenbankAktion;

// Status types (Statustyp).
inline constexpr int STATUS_SPIEL_GESTARTET = 0;
inline constexpr int STATUS_SPIEL_BEENDET = 1;
inline constexpr int STATUS_SPIEL_AUFGERUFEN = 2;
inline constexpr int STATUS_AUFRUF_ZURUECKGESETZT = 3;
inline constexpr int STATUS_SPIEL_GESPERRT = 4;
inline constexpr int STATUS_SPERRE_AUFGEHOBEN = 5;
inline constexpr int STATUS_SPIEL_ZURUECKGESTELLT = 6;
inline constexpr int STATUS_SPIEL_ERSTELLT = 7;
inline constexpr int STATUS_ERGEBNIS_GEAENDERT = 8;
inline constexpr int STATUS_TEAM_ABGEREIST = 9;
inline constexpr int STATUS_SPIEL_NEU_GESTARTET = 10;
inline constexpr int STATUS_FREILOSSPIEL_BEENDET = 11;
inline constexpr int STATUS_TEAM_ZURUECK = 12;
inline constexpr int STATUS_TEAM_ABGEMELDET = 13;
inline constexpr int STATUS_TEAM_ANGEMELDET = 14;
inline constexpr int STATUS_SPIELER_ERSETZT = 15;
inline constexpr int STATUS_KOSPIEL_ERSTELLT = 17;
inline constexpr int STATUS_MDYPSPIEL_ERSTELLT = 18;
inline constexpr int STATUS_ERSTE_RUNDE = 20;
inline constexpr int STATUS_RUNDE_ERSTELLT = 21;
inline constexpr int STATUS_RUNDE_BEENDET = 22;
inline constexpr int STATUS_DYP_GELOST = 23;
inline constexpr int STATUS_MDYP_RUNDE = 24;
inline constexpr int STATUS_BACKUPDATEI = 30;
inline constexpr int STATUS_TISCHDATEI = 31;
inline constexpr int STATUS_TISCH_NEU = 32;
inline constexpr int STATUS_TISCH_ZUGEORDNET = 34;
inline constexpr int STATUS_TISCHE_GETAUSCHT = 35;
inline constexpr int STATUS_WIEDERAUFRUF = 40;
inline constexpr int STATUS_WIEDERAUFRUF_BEENDET = 41;
inline constexpr int STATUS_WIEDERAUFRUF_ZURUECKGESETZT = 42;
inline constexpr int STATUS_FREILOSTEAM = 51;
inline constexpr int STATUS_DISZIPLIN_GESTARTET = 60;
inline constexpr int STATUS_TEAM_HINZUGEFUEGT = 70;
inline constexpr int STATUS_TEAM_ENTFERNT = 71;

// A line about an existing match, its SpielID in the first field: 0 to 6, 8, 10, 11 and 40 to
// 42. The replay and the multi-user link hand these to the match the line names.
[[nodiscard]] constexpr bool IstSpielereignis(int aStatustyp)
{
    switch (aStatustyp) {
    case STATUS_SPIEL_GESTARTET:
    case STATUS_SPIEL_BEENDET:
    case STATUS_SPIEL_AUFGERUFEN:
    case STATUS_AUFRUF_ZURUECKGESETZT:
    case STATUS_SPIEL_GESPERRT:
    case STATUS_SPERRE_AUFGEHOBEN:
    case STATUS_SPIEL_ZURUECKGESTELLT:
    case STATUS_ERGEBNIS_GEAENDERT:
    case STATUS_SPIEL_NEU_GESTARTET:
    case STATUS_FREILOSSPIEL_BEENDET:
    case STATUS_WIEDERAUFRUF:
    case STATUS_WIEDERAUFRUF_BEENDET:
    case STATUS_WIEDERAUFRUF_ZURUECKGESETZT:
        return true;
    default:
        return false;
    }
}

// Where a status line goes: into the journal (posted to the status worker), to the clients of
// a multi-user data owner, both, or nowhere.
enum class TStatusweg { Keiner, NurJournal, JournalUndRundruf, NurRundruf };

[[nodiscard]] constexpr bool WirdJournalisiert(TStatusweg aWeg)
{
    return aWeg == TStatusweg::NurJournal || aWeg == TStatusweg::JournalUndRundruf;
}
[[nodiscard]] constexpr bool WirdRundgerufen(TStatusweg aWeg)
{
    return aWeg == TStatusweg::NurRundruf || aWeg == TStatusweg::JournalUndRundruf;
}

// What the route of types 7 and 21 depends on.
struct TStatusumstaende {
    // Type 7: the new match was brought forward, and its SpielTyp.
    bool Vorgezogen = false;
    int SpielTyp = 0;
    // Type 21: the line is the broadcast form (from action 111), and the round belongs to the
    // start of its discipline.
    bool Rundrufform = false;
    bool Disziplinstart = false;
};

// The route of a line of aStatustyp. Type 7 is journalled only for a brought-forward match
// and broadcast only for a Swiss match (SpielTyp 0); type 21 is journalled in its journal
// form and broadcast in its broadcast form unless the round came with the start of its
// discipline; 11 is journalled and broadcast (the broadcast with the table behind the
// description); 31 is journalled only. Types without a line go nowhere.
[[nodiscard]] TStatusweg Statusweg(int aStatustyp, const TStatusumstaende& aUmstaende = {});

struct TStatusausgabe;
struct TStatuszeileMitZeit;

class TStatuszeile
{
public:
    TStatuszeile() = default;
    TStatuszeile(int aDisziplinID, int aStatustyp, int aTransaktionsnummer);

    // ---- Builders. aTransaktion is the action's number for the dispatcher's lines, the data
    // hub's current number for the lines of matches, teams, rounds and disciplines, and 0 for
    // a client's own remote actions.

    // 0: a match started on table aTischID (-1 without a table).
    [[nodiscard]] static TStatuszeile SpielGestartet(int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                                     qint64 aTischID, const QDateTime& aStartzeit,
                                                     const QString& aBeschreibung);
    // 1 (STATUS_SPIEL_BEENDET) or 11 (STATUS_FREILOSSPIEL_BEENDET): a match finished.
    [[nodiscard]] static TStatuszeile SpielBeendet(int aStatustyp, int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                                   int aGewinner, const QString& aErgebnis, const QDateTime& aStopzeit,
                                                   const QString& aBeschreibung);
    // 2: a match called.
    [[nodiscard]] static TStatuszeile SpielAufgerufen(int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                                      const QDateTime& aAufrufzeit, const QString& aBeschreibung);
    // 3, 4, 5, 6, 10, 42: a match event whose only field is the SpielID.
    [[nodiscard]] static TStatuszeile Spielereignis(int aStatustyp, int aDisziplinID, int aTransaktion,
                                                    qint64 aSpielID, const QString& aBeschreibung);
    // 7, 17, 18: a match created.
    [[nodiscard]] static TStatuszeile SpielErstellt(int aStatustyp, int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                                    qint64 aTeam1ID, qint64 aTeam2ID, int aSpielnummer,
                                                    int aRundennummer, int aSpielTyp, bool aVorgezogen,
                                                    const QString& aBeschreibung);
    // 8: a result changed.
    [[nodiscard]] static TStatuszeile ErgebnisGeaendert(int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                                        int aGewinner, const QString& aErgebnis,
                                                        const QString& aBeschreibung);
    // 40: a re-call; a client leaves the time out (nullopt) when no re-call time is recorded.
    [[nodiscard]] static TStatuszeile Wiederaufruf(int aDisziplinID, int aTransaktion, qint64 aSpielID, int aTeamNr,
                                                   int aAnzahl, const std::optional<QDateTime>& aLetzterAufruf,
                                                   const QString& aBeschreibung);
    // 41: the re-calls ended.
    [[nodiscard]] static TStatuszeile WiederaufrufBeendet(int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                                          const QDateTime& aZeitpunkt, const QString& aBeschreibung);
    // 9, 12, 13, 14, 51: a team event whose only field is the TeamID.
    [[nodiscard]] static TStatuszeile Teamereignis(int aStatustyp, int aDisziplinID, int aTransaktion, qint64 aTeamID,
                                                   const QString& aBeschreibung);
    // 20, 21 (journal form), 23, 24: an event without fields.
    [[nodiscard]] static TStatuszeile OhneFelder(int aStatustyp, int aDisziplinID, int aTransaktion,
                                                 const QString& aBeschreibung);
    // 30: a discipline snapshot written to aDateiname (without folder; empty gives "-1").
    [[nodiscard]] static TStatuszeile Backupdatei(int aDisziplinID, int aTransaktion, const QString& aDateiname,
                                                  const QString& aBeschreibung);
    // 31: a table snapshot; the snapshot count stands where other lines have "DBT".
    [[nodiscard]] static TStatuszeile Tischdatei(int aBackupCount, const QString& aDateiname,
                                                 const QString& aBeschreibung);

    // The dispatcher's line of an action, with its route; nullopt for an action that has no
    // status line. Types 7 and 21 take their route from the record, 11 its broadcast table from
    // Int_Param 2.
    [[nodiscard]] static std::optional<TStatusausgabe> AusAktion(const TDatenbankAktion& aAktion);

    // ---- Text form

    // The line. Every value is written without runs of three "#" or "*" and, where a separator
    // follows, without "#" or "*" at its end.
    [[nodiscard]] QString AsString() const;
    // The journal line or RemoteAktion: aZeit ("dd.mm.yyyy hh:nn:ss.zzz"), "###", the line.
    [[nodiscard]] QString MitZeit(const QDateTime& aZeit) const;

    // Reads a line: at least discipline, type, transaction field and description. A type-11
    // line with one field more than its four carries the broadcast table behind the description.
    [[nodiscard]] static tl::expected<TStatuszeile, QString> AusZeile(const QString& aZeile);
    // Reads a journal line or RemoteAktion; aStatusstring (when given) receives the status line
    // behind the time of a line that reads.
    [[nodiscard]] static tl::expected<TStatuszeileMitZeit, QString> AusZeileMitZeit(const QString& aZeile,
                                                                                   QString* aStatusstring = nullptr);
    // The type's first field of aZeile (a match's or team's id), read without taking the whole
    // line apart: the replay looks up the match or team of every entry this way. nullopt when
    // the line has no such field or it is not a number.
    [[nodiscard]] static std::optional<int> ErstesFeldID(QStringView aZeile);

    // Typed reads of the type's field aIndex (from 0, behind the transaction field); nullopt
    // when the field is missing or does not convert.
    [[nodiscard]] std::optional<qint64> FeldInt(qsizetype aIndex) const;
    [[nodiscard]] std::optional<bool> FeldBool(qsizetype aIndex) const;
    [[nodiscard]] std::optional<QDateTime> FeldZeit(qsizetype aIndex) const;
    [[nodiscard]] std::optional<double> FeldFloat(qsizetype aIndex) const;

    // Appending the type's fields in order.
    TStatuszeile& AddText(const QString& aWert);
    TStatuszeile& AddInt(qint64 aWert);
    TStatuszeile& AddBool(bool aWert);
    TStatuszeile& AddZeit(const QDateTime& aWert);
    TStatuszeile& AddFloat(double aWert);

    // Properties
    int DisziplinID() const { return FDisziplinID; }
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }
    int Statustyp() const { return FStatustyp; }
    void SetStatustyp(int aValue) { FStatustyp = aValue; }
    // The number behind "DBT"; for type 31 the snapshot count that stands in its place.
    int Transaktionsnummer() const { return FTransaktionsnummer; }
    void SetTransaktionsnummer(int aValue) { FTransaktionsnummer = aValue; }
    int BackupCount() const { return FTransaktionsnummer; }
    const QStringList& Felder() const { return FFelder; }
    void SetFelder(const QStringList& aValue) { FFelder = aValue; }
    const QString& Beschreibung() const { return FBeschreibung; }
    void SetBeschreibung(const QString& aValue) { FBeschreibung = aValue; }
    // Type 11 broadcast only: the TischID behind the description.
    const std::optional<qint64>& TischIDRundruf() const { return FTischIDRundruf; }
    void SetTischIDRundruf(const std::optional<qint64>& aValue) { FTischIDRundruf = aValue; }

private:
    int FDisziplinID = -1;
    int FStatustyp = 0;
    int FTransaktionsnummer = 0;
    QStringList FFelder;
    QString FBeschreibung;
    std::optional<qint64> FTischIDRundruf;
};

// A status line with its route, as the dispatcher posts it.
struct TStatusausgabe {
    TStatusweg Weg = TStatusweg::Keiner;
    // The line for the journal.
    TStatuszeile Zeile;
    // The line the clients receive: Zeile, for type 11 with the table behind the description.
    TStatuszeile Rundrufzeile;
};

// A journal line or RemoteAktion read back: its time and its status line.
struct TStatuszeileMitZeit {
    QDateTime Zeit;
    TStatuszeile Zeile;
};
