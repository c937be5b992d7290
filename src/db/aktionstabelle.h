#pragma once

// The action operations of the central database as data. For every action number: the
// stored function it calls, where each argument comes from, how the answer is read and what is
// logged. Every argument travels as a bound value under the function's parameter name; no
// value is ever written into the statement text (names and placings included).

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <tl/expected.hpp>

#include <vector>

#include "db/idatenbankaktionen.h"
#include "db/tanweisung.h"

class TDatenbankAktion;

// Where an argument's value comes from.
enum class TArgQuelle {
    TurnierID,
    Int,          // Int_Param[Wert]
    Bool,         // Bool_Param[Wert]
    Text,         // String_Param[Wert]
    Double,       // Double_Param_1
    Zeit1,        // Time_Param_1
    Zeit2,        // Time_Param_2 (NULL when the action does not carry it)
    Beschreibung, // Beschreibung
    Jetzt,        // the time of the call
    FestInt,      // the fixed integer Wert
    FestBool,     // the fixed Boolean Wert != 0
    Platzierungen, // IntIntArray as a PostgreSQL array text
    Benutzername, // the user the program runs as, read at the call
    Rechnername,  // this computer's name, read at the call
};

struct TAktionsArgument
{
    const char* Name;
    TArgQuelle Quelle;
    int Wert = 0;
};

// How the answer is read.
enum class TErgebnisart {
    // A Boolean column named after the function.
    Bool,
    // A new row id (named after the function) into IdZiel; -1 is a refusal; the id is due to
    // the source object.
    NeueID,
    // An integer (named after the function); -1 is a refusal; TurnierID is due to the source.
    TurnierPruefen,
    // A row id (named after the function); -1 is a refusal; when it differs from Int_Param[0]
    // it replaces it and is due to the source.
    IdAbgleichen,
    // The columns "turnierid" and "versionsnr": the restored tournament id into TurnierID and
    // the version number into Int_Param[1]; turnierid -1 is a refusal.
    Wiederherstellung,
};

// IdZiel of an id answer that goes into TurnierID rather than an Int_Param entry.
inline constexpr int ZielTurnierID = -1;

// A value inserted into a log text at "%1".
struct TTextwert
{
    enum class Art { Keiner, TurnierID, Int, Text } Quelle = Art::Keiner;
    int Index = 0;
};

struct TAktionsTexte
{
    const char* Erfolg = nullptr;       // info
    const char* ErfolgB0Falsch = nullptr; // info instead of Erfolg when Bool_Param[0] is false
    const char* Misserfolg = nullptr;   // warning after false or -1
    const char* Fehler = nullptr;       // error after a failed statement (Misserfolg when null)
    TTextwert Wert;
};

struct TAktionsEintrag
{
    int Aktion = 0;
    // The operation's name in the log ("ErstelleTurnier wird gestartet.").
    const char* Operation = nullptr;
    const char* Funktion = nullptr;
    TErgebnisart Ergebnis = TErgebnisart::Bool;
    int IdZiel = 0;
    std::vector<TAktionsArgument> Argumente;
    TAktionsTexte Texte;
};

// The entry of an action number; nullptr when the number has no database operation.
[[nodiscard]] const TAktionsEintrag* AktionsEintrag(int aAktion);
// All entries, in action-number order.
[[nodiscard]] const std::vector<TAktionsEintrag>& Aktionstabelle();

// The stored-function call of the entry with the action's values; an error naming the missing
// value when the action's lists are too short.
[[nodiscard]] tl::expected<TFunktionsaufruf, QString> BaueAufruf(const TAktionsEintrag& aEintrag,
                                                                 const TDatenbankAktion& aAktion);

// Why an entry's statement could not be made.
struct TAnweisungsfehler
{
    // The action lacks a value (it is not sent: no fault of the connection); otherwise a name
    // of the entry is no identifier (a failed statement, as TFunktionsaufruf::Anweisung says).
    bool FehlenderWert = false;
    QString Meldung;
};

// The statement BaueAufruf(aEintrag, aAktion)->Anweisung() gives, on the entry's text and
// names made once for all actions; missing values are found first, as there.
[[nodiscard]] tl::expected<TAnweisung, TAnweisungsfehler> BaueAnweisung(const TAktionsEintrag& aEintrag,
                                                                        const TDatenbankAktion& aAktion);
// The entry's function name as a text (the column its answer comes in).
[[nodiscard]] QString AnweisungsFunktion(const TAktionsEintrag& aEintrag);

// The server's answer as read from the result row.
struct TAktionsAntwort
{
    bool Wahr = false; // Bool
    qint64 ID = -1;    // the id kinds; turnierid of Wiederherstellung
    qint64 Versionsnr = 0;
};

// Writes the answer into the action (ids, Gespeichert) and gives the outcome; aLogtext receives
// the success or refusal text and aErfolg whether it is the success one.
[[nodiscard]] TAktionsErgebnis WerteAntwortAus(const TAktionsEintrag& aEintrag, TDatenbankAktion& aAktion,
                                               const TAktionsAntwort& aAntwort, QString& aLogtext);

// A text of the entry with its value inserted.
[[nodiscard]] QString AktionsText(const char* aText, const TTextwert& aWert, const TDatenbankAktion& aAktion);
