#pragma once

// The central tournament database on a PostgreSQL server. One reference-counted instance
// (GDatenbank) exists at a time; it works on the connections of the connection module, one
// per calling thread. Every operation goes through the call frame: the connection test, the
// refusal while in error state, a pooled query, the bound statement, the reading of the
// answer and the error state on failure. No operation raises to its caller.

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <tl/expected.hpp>

#include <atomic>
#include <functional>
#include <optional>

#include "db/tanweisung.h"
#include "db/ibenutzerdatenbank.h"
#include "db/idatenbankaktionen.h"
#include "db/idatenbankkorunden.h"
#include "db/idatenbankrunden.h"
#include "db/idatenbankspielablauf.h"
#include "db/idatenbankteamstart.h"
#include "db/idatenbankturnier.h"
#include "db/ispielerregisterdatenbank.h"
#include "db/tdatenbank.h"
#include "db/tdatenbankfehler.h"
#include "db/tdatenbankzugang.h"
#include "model/ports/idatenbankteams.h"

class QSqlQuery;
class TSQLDatenbankModul;
struct pg_result;
struct TAktionsEintrag;

// Log texts of one operation: success (info), failure answer (warning) and failed statement
// (error, followed by the driver's message).
struct TAufruftexte
{
    QString Erfolg;
    QString Misserfolg;
    QString Fehler;
};

class TPostgreSQLDatenbank final : public TDatenbank, public ISpielerRegisterDatenbank, public IBenutzerDatenbank,
                                   public IDatenbankAktionen, public IDatenbankTurnier, public IDatenbankTeamStart,
                                   public IDatenbankRunden, public IDatenbankSpielablauf, public IDatenbankKORunden,
                                   public IDatenbankTeams
{
public:
    // The refusal while the error state is set.
    static const QString VerweigerungText;

    // Returns GDatenbank and counts a reference; the first call creates it on aModul with
    // aZugang and connects (a failed connect leaves the new instance in error state).
    static TPostgreSQLDatenbank* NewInstance(TSQLDatenbankModul& aModul, const TDatenbankZugang& aZugang);
    // Counts a reference down; the last one frees the instance.
    static void FreeInstance();
    [[nodiscard]] static int Referenzzaehler();
    // Frees the instance whatever its count (end of the program, tests).
    static void AlleFreigeben();

    ~TPostgreSQLDatenbank() override;

    bool TestConnection() override;
    bool CheckConnection() override;
    void TesteVerbindung() override;
    bool IsConnected() override;
    [[nodiscard]] QString Verbindungsfehler() const override;
    bool DisconnectDB() override;

    // Player register (tpostgresqldatenbank_spieler.cpp, _spielerschreiben.cpp).
    [[nodiscard]] std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) override;
    [[nodiscard]] QDateTime GetDatumSpielerdaten() override;
    [[nodiscard]] TSpielerNachNummer LadeSpielerListe(ILadeFortschrittPort* aFortschritt) override;
    [[nodiscard]] std::vector<std::unique_ptr<TSpieler>> LadeAktualisierteSpieler(const QDateTime& aZeitpunkt) override;
    [[nodiscard]] std::vector<std::unique_ptr<TSpieler>> LadeAktualisierteSpieler(
        const QDateTime& aZeitpunkt, ILadeFortschrittPort* aFortschritt) override;
    [[nodiscard]] TSpielerListe LadeSpielerListe_Neu(TSpielerListeSNr& aListeVelmo, TSpielerListeSNr& aListeITSF,
                                                     ILadeFortschrittPort* aFortschritt) override;
    [[nodiscard]] TSpielerNachNummer LadeGemeldeteSpieler(ILadeFortschrittPort* aFortschritt) override;
    [[nodiscard]] TSpielerNachNummer LadeNichtGemeldeteSpieler(ILadeFortschrittPort* aFortschritt) override;
    bool SpielerAnlegen(TSpieler& aSpieler) override;
    bool SpielerAnlegen_Async(TDatenbankAktion& aAktion) override;
    void SpeichereSpieler(TSpieler& aSpieler) override;
    void SpeichereNichtGemeldetenSpieler(TSpieler& aSpieler) override;
    void UpdateSpieler(TSpieler& aSpieler) override;
    bool UpdateSpieler_Neu(TSpieler& aSpieler) override;
    bool SpielerAktualisieren(TDatenbankAktion& aAktion) override;
    bool ErstelleNichtGemeldetenSpieler(TDatenbankAktion& aAktion) override;
    void SetDatumSpielerdaten(const QDateTime& aZeitpunkt) override;
    void UpdateSpielerListe(const QStringList& aSpielerliste) override;

    // Users (tpostgresqldatenbank_benutzer.cpp).
    [[nodiscard]] std::vector<std::unique_ptr<TBenutzer>> LadeBenutzerliste() override;
    qint64 ErstelleBenutzer(TBenutzer& aBenutzer) override;

    // The running tournament's actions (tpostgresqldatenbank_aktionen.cpp, driven by the action
    // table) and its direct operations (tpostgresqldatenbank_turnier.cpp).
    [[nodiscard]] TAktionsErgebnis FuehreAktionAus(TDatenbankAktion& aAktion) override;
    bool ErstelleTurnier(TDatenbankAktion& aAktion) override;
    bool UpdateTurnier(TDatenbankAktion& aAktion) override;
    bool TurnierWiederherstellen(TDatenbankAktion& aAktion) override;
    bool ErstelleDisziplin(TDatenbankAktion& aAktion) override;
    bool UpdateDisziplin(TDatenbankAktion& aAktion) override;
    bool ErstelleTisch(TDatenbankAktion& aAktion) override;
    qint64 SucheTisch(TTisch& aTisch, qint64 aTurnierID) override;
    // The look-up of SucheTisch by the table's id, touching no table: nothing when refused or
    // failed.
    [[nodiscard]] std::optional<qint64> SucheTischDBID(int aTischID, qint64 aTurnierID);
    // The central tournament that the creation aErstellung would make, when one with what it
    // writes exists (name, place, start, end when it names one, organiser, this computer's and
    // user's name; the newest of them): its id, -1 when there is none, nothing when the look-up
    // failed.
    [[nodiscard]] std::optional<qint64> SucheTurnierID(const TDatenbankAktion& aErstellung);
    bool UpdateTisch(TDatenbankAktion& aAktion) override;
    bool TischZuweisen(TDatenbankAktion& aAktion) override;
    bool TischTauschen(TDatenbankAktion& aAktion) override;
    bool TeamAnmelden(TDatenbankAktion& aAktion) override;
    // User-interface thread: also stores the new id into the action's team.
    bool TeamAnmelden(const TDatenbankAktion& aAktion);
    bool TeamEntfernen(TDatenbankAktion& aAktion) override;
    bool UpdateTeam(TDatenbankAktion& aAktion) override;
    bool StarteVorrundeSchweizerSystem(TDatenbankAktion& aAktion) override;
    bool StarteVorrundeGruppe(TDatenbankAktion& aAktion) override;
    bool StarteVorrundeMonsterDYP(TDatenbankAktion& aAktion) override;
    bool StarteDisziplinSingleKO(TDatenbankAktion& aAktion) override;
    bool StarteDisziplinDoppelKO(TDatenbankAktion& aAktion) override;
    bool BeendeDisziplin(TDatenbankAktion& aAktion) override;
    bool ErstelleVorrunde(TDatenbankAktion& aAktion) override;
    bool ErstelleSpiel(TDatenbankAktion& aAktion) override;
    bool ErstelleMDYPSpiel(TDatenbankAktion& aAktion) override;
    bool SpielStarten(TDatenbankAktion& aAktion) override;
    bool SpielAufrufen(TDatenbankAktion& aAktion) override;
    bool SpielBeenden(TDatenbankAktion& aAktion) override;
    bool KOSpielBeenden(TDatenbankAktion& aAktion) override;
    bool MDYPSpielBeenden(TDatenbankAktion& aAktion) override;
    bool SpielZurueckstellen(TDatenbankAktion& aAktion) override;
    bool FreilosspielBeenden(TDatenbankAktion& aAktion) override;
    bool SpielSperren(TDatenbankAktion& aAktion) override;
    bool SpielNeuStarten(TDatenbankAktion& aAktion) override;
    bool VorrundeBeenden(TDatenbankAktion& aAktion) override;
    bool GemeinsameVorrundeBeenden(TDatenbankAktion& aAktion) override;
    bool ErstelleKORunde(TDatenbankAktion& aAktion) override;
    bool EndplatzierungenAktualisieren(TDatenbankAktion& aAktion) override;
    bool ErgebnisAendern(TDatenbankAktion& aAktion) override;
    bool FreilosteamErsetzen(TDatenbankAktion& aAktion) override;
    bool DYPGelost(TDatenbankAktion& aAktion) override;
    bool MultitableVorrundenBeenden(TDatenbankAktion& aAktion) override;
    bool DisziplinAusblenden(TDatenbankAktion& aAktion) override;
    bool TempSpielerUebernehmen(TSpieler& aSpieler) override;
    [[nodiscard]] tl::expected<std::vector<std::unique_ptr<TTeam>>, QString> LadeVorangemeldeteTeams(
        int aTurnierID) override;
    // An advisory lock of the server (class kSperrklasseVoranmeldungsabgleich, the tournament's
    // id): it needs no table or function of the central database.
    [[nodiscard]] tl::expected<void, QString> AbgleichSperren(int aTurnierID) override;
    void AbgleichFreigeben(int aTurnierID) override;
    static constexpr int kSperrklasseVoranmeldungsabgleich = 0x566F7261;

    // The connection failed (a connect, a statement's bound, a dropped connection): every call,
    // the ones beside the call frame too, refuses at once without touching the network until
    // the worker's reset (CheckConnection) finds the server answering again.
    [[nodiscard]] bool Unterbrochen() const { return FUnterbrochen.load(); }

    // Time of the last statement (the worker closes the connection when it is idle).
    [[nodiscard]] QDateTime LetzterZugriff() const;
    [[nodiscard]] TSQLDatenbankModul& Modul() const { return FModul; }

    // A list of integer rows as a PostgreSQL array literal: {{3,1,2,0}, {5,3,4,-1}}; {} for none.
    // It is bound as a text value, never written into a statement.
    template <class Zeilen>
    [[nodiscard]] static QString IntIntArrayToString(const Zeilen& aZeilen);

    // Reads the answer of an executed statement; may throw TDatenbankLesefehler.
    using TLeser = std::function<void(QSqlQuery&)>;
    // The same for a statement run straight through libpq (its first result).
    using TDirektLeser = std::function<void(const pg_result*)>;

    // The call frame. aOperation names the operation in the log; aAktionszeile (may be empty)
    // is the action's text line, logged at debug level; aFehlertext is logged when the
    // statement fails. Refused: nothing is sent; failed: the error state is set.
    [[nodiscard]] tl::expected<void, TDatenbankFehler> Aufrufrahmen(const QString& aOperation,
                                                                     const QString& aAktionszeile,
                                                                     const TAnweisung& aAnweisung,
                                                                     const QString& aFehlertext,
                                                                     const TLeser& aLeser);
    [[nodiscard]] tl::expected<void, TDatenbankFehler> Aufrufrahmen(const QString& aOperation,
                                                                     const QString& aAktionszeile,
                                                                     const TFunktionsaufruf& aAufruf,
                                                                     const QString& aFehlertext,
                                                                     const TLeser& aLeser);
    // The same with the error text made only when the statement fails. With aDirektLeser, the
    // statement runs straight through libpq where its values allow it (TLibpqAnweisungen) and
    // aDirektLeser reads the answer; otherwise the driver runs it and aLeser reads.
    [[nodiscard]] tl::expected<void, TDatenbankFehler> Aufrufrahmen(const QString& aOperation,
                                                                     const QString& aAktionszeile,
                                                                     const TAnweisung& aAnweisung,
                                                                     const std::function<QString()>& aFehlertext,
                                                                     const TLeser& aLeser,
                                                                     const TDirektLeser& aDirektLeser = {});

    // A stored function that answers true or false in the column named after it. false is a
    // failure answer (warning), not an error of the instance.
    [[nodiscard]] tl::expected<bool, TDatenbankFehler> RufeBoolFunktion(const QString& aOperation,
                                                                        const QString& aAktionszeile,
                                                                        const TFunktionsaufruf& aAufruf,
                                                                        const TAufruftexte& aTexte);
    // A stored function that answers a new 64-bit row id in the column named after it; -1 is a
    // failure answer (warning), not an error of the instance.
    [[nodiscard]] tl::expected<qint64, TDatenbankFehler> RufeIdFunktion(const QString& aOperation,
                                                                        const QString& aAktionszeile,
                                                                        const TFunktionsaufruf& aAufruf,
                                                                        const TAufruftexte& aTexte);

private:
    TPostgreSQLDatenbank(TSQLDatenbankModul& aModul, const TDatenbankZugang& aZugang);

    void Verbinden(const TDatenbankZugang& aZugang);
    void ZugriffJetzt();
    // After a failed statement: a connection the server has dropped is closed, so that the
    // next opening starts afresh.
    void PruefeVerbindungNachFehler();
    // One action by its table entry (tpostgresqldatenbank_aktionen.cpp).
    TAktionsErgebnis FuehreEintragAus(int aAktionsnummer, TDatenbankAktion& aAktion);
    TAktionsErgebnis FuehreEintragAus(const TAktionsEintrag& aEintrag, TDatenbankAktion& aAktion);

    // A call whose statement could not be made because a name is no identifier: nothing is
    // sent, and it counts as a failed statement.
    tl::expected<void, TDatenbankFehler> Namensfehler(const QString& aOperation, const QString& aFehlertext,
                                                      const QString& aMeldung);

    // A failed connection: the error state and the interruption that the reset clears.
    void Unterbrechen();

    TSQLDatenbankModul& FModul;
    std::atomic<qint64> FLetzterZugriff{0};
    std::atomic<bool> FUnterbrochen{false};
    // Written on the creating thread, read by the start-up window's.
    mutable QMutex FFehlerSperre;
    QString FVerbindungsfehler;
};

// The process-wide instance (null when none exists).
[[nodiscard]] TPostgreSQLDatenbank* GDatenbank();

template <class Zeilen>
QString TPostgreSQLDatenbank::IntIntArrayToString(const Zeilen& aZeilen)
{
    QString text = QStringLiteral("{");
    bool ersteZeile = true;
    for (const auto& zeile : aZeilen) {
        if (!ersteZeile)
            text += QStringLiteral(", ");
        ersteZeile = false;
        text += QLatin1Char('{');
        bool erster = true;
        for (const auto wert : zeile) {
            if (!erster)
                text += QLatin1Char(',');
            erster = false;
            text += QString::number(static_cast<qint64>(wert));
        }
        text += QLatin1Char('}');
    }
    text += QLatin1Char('}');
    return text;
}
