#pragma once

// One change of the running tournament or of the player register: the kind of change (its
// action number), the object it concerns, a transaction number, a time, a description and the
// values the central database needs in three typed lists. A value type: copies are cheap
// (implicitly shared lists), so every receiver of a dispatched action gets its own copy. Its
// one-line text form, the Aktionszeile, is what the database worker keeps in its files.

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include "model/aktionsangaben.h"

class IDatenbank64;
class TDisziplin;
class TKORunde;
class TSpiel;
class TSpieler;
class TTeam;
class TTisch;
class TTurnier;
class TVorrunde;

using TInt64Array = QList<qint64>;
using TStringArray = QStringList;
using TBoolArray = QList<bool>;
using TIntIntArray = QList<QList<int>>;

// Action numbers (Aktionsnummer).
inline constexpr int AKTION_TURNIER_ERSTELLEN = 100;
inline constexpr int AKTION_DISZIPLIN_ERSTELLEN = 101;
inline constexpr int AKTION_TISCH_ERSTELLEN = 102;
inline constexpr int AKTION_TISCH_ZUWEISEN = 103;
inline constexpr int AKTION_TEAM_ANMELDEN = 104;
inline constexpr int AKTION_TEAM_ENTFERNEN = 105;
inline constexpr int AKTION_START_SCHWEIZER_SYSTEM = 106;
inline constexpr int AKTION_START_GRUPPENSPIELE = 107;
inline constexpr int AKTION_START_MONSTERDYP = 108;
inline constexpr int AKTION_START_SINGLE_KO = 109;
inline constexpr int AKTION_START_DOPPEL_KO = 110;
inline constexpr int AKTION_VORRUNDE_ERSTELLEN = 111;
inline constexpr int AKTION_SPIEL_ERSTELLEN = 112;
inline constexpr int AKTION_SPIEL_STARTEN = 113;
inline constexpr int AKTION_SPIEL_AUFRUFEN = 114;
inline constexpr int AKTION_SPIEL_BEENDEN = 115;
inline constexpr int AKTION_TISCH_AKTUALISIEREN = 116;
inline constexpr int AKTION_SPIEL_ZURUECKSTELLEN = 117;
inline constexpr int AKTION_FREILOSSPIEL_BEENDEN = 118;
inline constexpr int AKTION_SPIEL_SPERREN = 119;
inline constexpr int AKTION_VORRUNDE_BEENDEN = 120;
inline constexpr int AKTION_GEMEINSAME_VORRUNDE_BEENDEN = 121;
inline constexpr int AKTION_KORUNDE_ERSTELLEN = 122;
inline constexpr int AKTION_KOSPIEL_BEENDEN = 123;
inline constexpr int AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN = 124;
inline constexpr int AKTION_ERGEBNIS_AENDERN = 125;
inline constexpr int AKTION_FREILOSTEAM_ERSETZEN = 126;
inline constexpr int AKTION_MDYPSPIEL_ERSTELLEN = 127;
inline constexpr int AKTION_MDYPSPIEL_BEENDEN = 128;
inline constexpr int AKTION_TURNIER_AKTUALISIEREN = 129;
inline constexpr int AKTION_TEAM_AKTUALISIEREN = 130;
inline constexpr int AKTION_TURNIER_WIEDERHERSTELLEN = 131;
inline constexpr int AKTION_DYP_GELOST = 132;
inline constexpr int AKTION_TISCHE_TAUSCHEN = 133;
inline constexpr int AKTION_DISZIPLIN_BEENDEN = 134;
inline constexpr int AKTION_TEAM_ABGEREIST = 135;
inline constexpr int AKTION_TEAM_ZURUECK = 136;
inline constexpr int AKTION_MULTITABLE_VORRUNDEN_BEENDEN = 137;
inline constexpr int AKTION_DISZIPLIN_AKTUALISIEREN = 138;
inline constexpr int AKTION_FREILOSTEAM_ERSTELLT = 139;
inline constexpr int AKTION_WIEDERAUFRUF = 140;
inline constexpr int AKTION_WIEDERAUFRUF_BEENDEN = 141;
inline constexpr int AKTION_WIEDERAUFRUF_ZURUECKSETZEN = 142;
inline constexpr int AKTION_SPIEL_NEU_STARTEN = 143;
inline constexpr int AKTION_DISZIPLIN_AUSBLENDEN = 144;
inline constexpr int AKTION_SPIELER_ANLEGEN = 200;
inline constexpr int AKTION_SPIELER_AKTUALISIEREN = 201;

class TDatenbankAktion
{
public:
    // Source kinds (SourceTyp).
    static constexpr int SourceTurnier = 0;
    static constexpr int SourceDisziplin = 1;
    static constexpr int SourceTeam = 2;
    static constexpr int SourceTisch = 3;
    static constexpr int SourceVorrunde = 4;
    static constexpr int SourceSpiel = 5;
    static constexpr int SourceKORunde = 6;
    static constexpr int SourceSpieler = 7;

    // The fixed account label of the tournament restore (action 131).
    static inline const QString KontoWiederherstellung = QStringLiteral("QuillerFrost");

    // Every constructor with an object: a missing object, or an action number that its source
    // kind does not know, gives a record with only SourceTyp set and Aktion 0 (the dispatcher
    // ignores it); no transaction number is drawn then. A recognised action draws the next
    // transaction number from the data hub (except the player-register actions 200 and 201).

    // No source: DisziplinID -1, everything else zero or empty.
    TDatenbankAktion() = default;
    // 100, 129, 131 (aTransaktionsnr is used by 131 only).
    TDatenbankAktion(TTurnier* aTurnier, int aAktion, int aTransaktionsnr);
    // 101, 106 to 110, 121, 124, 132, 134, 137, 138, 144; aPlatzierungen are the final placings
    // of 124 as TDisziplin.GetPlatzierungenAsArray gives them.
    TDatenbankAktion(TDisziplin* aDisziplin, int aAktion, const TIntIntArray& aPlatzierungen = {});
    // 104, 105, 130, 135, 136, 139.
    TDatenbankAktion(TTeam* aTeam, int aAktion);
    // 102, 103, 116.
    TDatenbankAktion(TTisch* aTisch, int aAktion);
    // 133: aSpiel1 and aSpiel2 describe the matches the two tables hold.
    TDatenbankAktion(TTisch* aTisch1, TTisch* aTisch2, int aAktion, const TSpielAngaben& aSpiel1,
                     const TSpielAngaben& aSpiel2);
    // 111, 120 (aAngaben is read by 111 only).
    TDatenbankAktion(TVorrunde* aVorrunde, TDisziplin* aDisziplin, int aAktion, bool aDisziplinstart,
                     const TVorrundenAngaben& aAngaben);
    // 112 to 115, 117 to 119, 123, 125, 127, 128, 140 to 143; aTisch is the table argument of
    // 115, 118, 123 and 128.
    TDatenbankAktion(TSpiel* aSpiel, int aAktion, TTisch* aTisch, const TSpielAngaben& aAngaben);
    // 126.
    TDatenbankAktion(TSpiel* aSpiel, TTeam* aTeam, int aAktion, const TSpielAngaben& aAngaben);
    // 122.
    TDatenbankAktion(TKORunde* aKORunde, int aAktion, const TKORundenAngaben& aAngaben);
    // 200, 201.
    TDatenbankAktion(TSpieler* aSpieler, int aAktion);

    // The registration (104) of aTeam, a team that is not (yet) in the tournament with central id
    // aTurnierID (an entry of the central pre-registration list): built without the data hub or
    // the tournament, so any thread may build it. Player ids the team holds without player
    // objects are sent as they are. No source object, no transaction number.
    [[nodiscard]] static TDatenbankAktion ZentraleTeamanmeldung(const TTeam& aTeam, int aTurnierID);
    // The removal (105) of the central row of team aTeamID in slot aDisziplinID; any thread.
    [[nodiscard]] static TDatenbankAktion ZentraleTeamentfernung(int aTurnierID, int aTeamID, int aDisziplinID,
                                                                  int aTeamnr);

    // Rebuilds a record from its Aktionszeile. Fails on fewer than 10 fields, non-numeric text
    // in the source kind, source id, transaction number, action number, an "INT" or "BOOL" item
    // or the floating-point value, an unreadable time or stored flag. The source is looked up
    // again in the current tournament (kinds 0 to 3); the data hub's next transaction number is
    // raised above the line's. User-interface thread only (it reads the tournament and changes
    // the data hub's counter).
    [[nodiscard]] static tl::expected<TDatenbankAktion, QString> AusAktionszeile(const QString& aZeile);
    // The same parse without the look-up of the source and without touching the data hub:
    // safe on any thread (the database worker reads its own files with it). Source() is null.
    [[nodiscard]] static tl::expected<TDatenbankAktion, QString> AusAktionszeileOhneQuelle(const QString& aZeile);

    // The Aktionszeile, built from the current fields every time.
    [[nodiscard]] QString AsString() const;

    // The discipline code the streaming service knows a match's discipline by.
    [[nodiscard]] static int Disziplincode(int aDisziplinID, int aKategorie, bool aEinzel);
    // A player's key and display name for the streaming service; empty for no player.
    [[nodiscard]] static QString Spielerschluessel(const TSpieler* aSpieler);
    [[nodiscard]] static QString Spielername(const TSpieler* aSpieler);

    // Properties
    int TurnierID() const { return FTurnierID; }
    void SetTurnierID(int aValue) { FTurnierID = aValue; }
    int DisziplinID() const { return FDisziplinID; }
    // The slot of the team a team action concerns: DisziplinID, or for a record read back from
    // its line (which does not carry it) the slot its arguments name (104, 105, 130); -1 when
    // neither knows it.
    [[nodiscard]] int TeamDisziplinID() const;
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }
    int SourceTyp() const { return FSourceTyp; }
    void SetSourceTyp(int aValue) { FSourceTyp = aValue; }
    // The object the action concerns (not owned). Only for the user-interface thread: a copy
    // on a worker must not touch it; the line uses SourceID.
    IDatenbank64* Source() const { return FSource; }
    // Also takes the source's id (-1 without a source).
    void SetSource(IDatenbank64* aValue);
    // The source's own id as the line carries it: taken when the source is set, read from the
    // line when parsed; -1 without a source.
    qint64 SourceID() const { return FSourceID; }
    void SetSourceID(qint64 aValue) { FSourceID = aValue; }
    int Transaktionsnummer() const { return FTransaktionsnummer; }
    void SetTransaktionsnummer(int aValue) { FTransaktionsnummer = aValue; }
    const QDateTime& Zeitpunkt() const { return FZeitpunkt; }
    void SetZeitpunkt(const QDateTime& aValue) { FZeitpunkt = aValue; }
    int Aktion() const { return FAktion; }
    void SetAktion(int aValue) { FAktion = aValue; }
    const QString& Beschreibung() const { return FBeschreibung; }
    void SetBeschreibung(const QString& aValue) { FBeschreibung = aValue; }
    // Set by the database layer: the central database accepted the action.
    bool Gespeichert() const { return FGespeichert; }
    void SetGespeichert(bool aValue) { FGespeichert = aValue; }
    const TInt64Array& Int_Param() const { return FInt_Param; }
    TInt64Array& Int_Param() { return FInt_Param; }
    void SetInt_Param(const TInt64Array& aValue) { FInt_Param = aValue; }
    const TStringArray& String_Param() const { return FString_Param; }
    TStringArray& String_Param() { return FString_Param; }
    void SetString_Param(const TStringArray& aValue) { FString_Param = aValue; }
    const TBoolArray& Bool_Param() const { return FBool_Param; }
    TBoolArray& Bool_Param() { return FBool_Param; }
    void SetBool_Param(const TBoolArray& aValue) { FBool_Param = aValue; }
    double Double_Param_1() const { return FDouble_Param_1; }
    void SetDouble_Param_1(double aValue) { FDouble_Param_1 = aValue; }
    const QDateTime& Time_Param_1() const { return FTime_Param_1; }
    void SetTime_Param_1(const QDateTime& aValue) { FTime_Param_1 = aValue; }
    const QDateTime& Time_Param_2() const { return FTime_Param_2; }
    void SetTime_Param_2(const QDateTime& aValue) { FTime_Param_2 = aValue; }
    const QDateTime& Time_Param_3() const { return FTime_Param_3; }
    void SetTime_Param_3(const QDateTime& aValue) { FTime_Param_3 = aValue; }
    const TIntIntArray& IntIntArray() const { return FIntIntArray; }
    void SetIntIntArray(const TIntIntArray& aValue) { FIntIntArray = aValue; }
    // The tournament the action was made for, by its load number (`TTurnier::Ladenummer`; 0:
    // none known): what comes back for the action goes only into that tournament, never into
    // one loaded meanwhile. Carried by every copy in memory, never in the Aktionszeile.
    quint64 Ladenummer() const { return FLadenummer; }
    void SetLadenummer(quint64 aValue) { FLadenummer = aValue; }

private:
    // Steps 1 to 4 shared by every recognised action: source, tournament, discipline,
    // transaction number, time, number and description.
    void Beginne(IDatenbank64* aSource, int aTurnierID, int aDisziplinID, int aAktion, const QString& aBeschreibung);
    // The lists sized with zeros, falses and empty strings.
    void Dimensioniere(qsizetype aInts, qsizetype aStrings, qsizetype aBools);

    void FuelleTurnier(TTurnier& aTurnier, int aAktion, int aTransaktionsnr);
    void FuelleDisziplin(TDisziplin& aDisziplin, int aAktion, const TIntIntArray& aPlatzierungen);
    void FuelleTeam(TTeam& aTeam, int aAktion);
    // The arguments of 104 and 130, and of 105.
    void FuelleTeamdaten(const TTeam& aTeam, int aAktion, qint64 aSpieler1ID, qint64 aSpieler2ID);
    void FuelleTeamentfernung(int aTeamID, int aDisziplinID, int aTeamnr);
    void FuelleTisch(TTisch& aTisch, int aAktion);
    void FuelleTischeTauschen(TTisch& aTisch1, TTisch& aTisch2, const TSpielAngaben& aSpiel1,
                              const TSpielAngaben& aSpiel2);
    void FuelleVorrunde(TVorrunde& aVorrunde, TDisziplin& aDisziplin, int aAktion, bool aDisziplinstart,
                        const TVorrundenAngaben& aAngaben);
    void FuelleSpiel(TSpiel& aSpiel, int aAktion, TTisch* aTisch, const TSpielAngaben& aAngaben);
    void FuelleKORunde(TKORunde& aKORunde, int aAktion, const TKORundenAngaben& aAngaben);
    void FuelleSpieler(TSpieler& aSpieler, int aAktion);

    int FTurnierID = 0;
    int FDisziplinID = -1;
    int FSourceTyp = 0;
    IDatenbank64* FSource = nullptr;
    qint64 FSourceID = -1;
    int FTransaktionsnummer = 0;
    QDateTime FZeitpunkt;
    int FAktion = 0;
    QString FBeschreibung;
    bool FGespeichert = false;
    TInt64Array FInt_Param;
    TStringArray FString_Param;
    TBoolArray FBool_Param;
    double FDouble_Param_1 = 0;
    QDateTime FTime_Param_1;
    QDateTime FTime_Param_2;
    QDateTime FTime_Param_3;
    TIntIntArray FIntIntArray;
    quint64 FLadenummer = 0;
};

Q_DECLARE_METATYPE(TDatenbankAktion)
