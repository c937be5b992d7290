/*
 * Turns tournament events into one-line text records, decides where each record goes, and reads
 * such records back. A builder or AusAktion fills a TStatuszeile with fields that are already
 * text, AsString joins them, and AusZeile cuts a line apart into the same object. The order of the
 * Add calls is the format itself: fields carry no names, and the typed readers find them by index
 * alone. AusAktion maps a database action to a status type, asks Statusweg for the route and
 * returns one line for the journal and one for the broadcast. Values are stored as given and
 * cleaned of separator characters only when AsString writes them.
 */
#include "model/tstatuszeile.h"

#include <QVarLengthArray>

#include "model/statuswert.h"
#include "model/tdatenbankaktion.h"
#include "model/zeilenwerte.h"
#include "utility/zahlentext.h"

namespace {

// Discipline, type, transaction field and description.
constexpr qsizetype kMindestFelderTstatuszeile = 4;
// The fields of a type-11 line between the transaction field and the description.
constexpr qsizetype kFelderFreilosspiel = 4;

// AsString writes this prefix and AusZeile skips as many characters as it has. A prefix of another
// length would make AusZeile start reading the number of already written lines at the wrong
// character.
const QLatin1String kDBT{"DBT"};

// The parts of a status line between its separators, in place: as ExplodeText cuts it (the
// leftmost separator first, a line without one is one part).
void ZerlegeZeile(const QString& aZeile, QVarLengthArray<QStringView, 16>& aTeile)
{
    // The parts are views into aZeile, so they are valid only as long as that string lives
    // unchanged. Sixteen parts fit without a heap allocation; a team line with its 15 fields has 3
    // + 15 + 1 = 19 and makes the array grow.
    const QStringView zeile(aZeile);
    qsizetype anfang = 0;
    for (;;) {
        const qsizetype stelle = ZeilenTrennerAb(zeile, anfang);
        if (stelle < 0)
            break;
        aTeile.append(zeile.sliced(anfang, stelle - anfang));
        // For "a###b" the separator is found at 1, "a" is appended and the search goes on at 4.
        anfang = stelle + ZeilenTrenner.size();
    }
    // The rest is appended even when it is empty, so a line ending in a separator has an empty
    // last part and n separators give n + 1 parts.
    aTeile.append(zeile.sliced(anfang));
}

// Joins the two independent answers, journal and broadcast, into one enum value.
TStatusweg Weg(bool aJournal, bool aRundruf)
{
    if (aJournal)
        return aRundruf ? TStatusweg::JournalUndRundruf : TStatusweg::NurJournal;
    return aRundruf ? TStatusweg::NurRundruf : TStatusweg::Keiner;
}

// The values of an action's lists; a position the record does not have reads as 0, "" or false.
class TAktionswerte
{
public:
    // Keeps a reference, so the reader must not outlive the record it was made from.
    explicit TAktionswerte(const TDatenbankAktion& aAktion) : FAktion(aAktion) {}
    qint64 Int(qsizetype aIndex) const
    {
        // Only the upper end is compared, so aIndex has to be 0 or more. A short record gives a
        // line with 0 in that place, not an error.
        return aIndex < FAktion.Int_Param().size() ? FAktion.Int_Param().at(aIndex) : 0;
    }
    QString Text(qsizetype aIndex) const
    {
        return aIndex < FAktion.String_Param().size() ? FAktion.String_Param().at(aIndex) : QString();
    }
    bool Bool(qsizetype aIndex) const
    {
        return aIndex < FAktion.Bool_Param().size() && FAktion.Bool_Param().at(aIndex);
    }

private:
    const TDatenbankAktion& FAktion;
};

// 15 and 70: every registration value of a team.
TStatuszeile TeamHinzugefuegt(int aStatustyp, const TDatenbankAktion& aAktion)
{
    const TAktionswerte w(aAktion);
    TStatuszeile zeile(aAktion.DisziplinID(), aStatustyp, aAktion.Transaktionsnummer());
    // The line's order differs from the record's: Int(0) and Int(3) are not written, and Bool(0)
    // and Bool(1) stand between Int(6) and Int(7). The result is 15 fields, with the double at
    // field index 13 and the time at 14. Moving one call shifts the index of the fields behind it.
    zeile.AddInt(w.Int(1))
        .AddInt(w.Int(2))
        .AddInt(w.Int(4))
        .AddInt(w.Int(5))
        .AddInt(w.Int(6))
        .AddBool(w.Bool(0))
        .AddBool(w.Bool(1))
        .AddInt(w.Int(7))
        .AddInt(w.Int(8))
        .AddBool(w.Bool(2))
        .AddBool(w.Bool(3))
        .AddBool(w.Bool(4))
        .AddBool(w.Bool(5))
        .AddFloat(aAktion.Double_Param_1())
        .AddZeit(aAktion.Time_Param_1());
    zeile.SetBeschreibung(aAktion.Beschreibung());
    return zeile;
}

} // namespace

TStatusweg Statusweg(int aStatustyp, const TStatusumstaende& aUmstaende)
{
    // The restart of a match is the only match event the clients do not receive.
    if (IstSpielereignis(aStatustyp))
        return aStatustyp == STATUS_SPIEL_NEU_GESTARTET ? TStatusweg::NurJournal : TStatusweg::JournalUndRundruf;
    // Match events have already returned above, so a new status type must be listed here or in
    // IstSpielereignis. Otherwise it falls to the default and its line goes nowhere.
    switch (aStatustyp) {
    case STATUS_TEAM_ABGEMELDET:
    case STATUS_TEAM_ANGEMELDET:
    case STATUS_ERSTE_RUNDE:
    case STATUS_MDYP_RUNDE:
    case STATUS_BACKUPDATEI:
    case STATUS_TISCHDATEI:
        // AusAktion builds none of the types in this group.
        return TStatusweg::NurJournal;
    case STATUS_TEAM_ABGEREIST:
    case STATUS_TEAM_ZURUECK:
    case STATUS_SPIELER_ERSETZT:
    case STATUS_DYP_GELOST:
        return TStatusweg::JournalUndRundruf;
    case STATUS_KOSPIEL_ERSTELLT:
    case STATUS_MDYPSPIEL_ERSTELLT:
    case STATUS_RUNDE_BEENDET:
    case STATUS_TISCH_NEU:
    case STATUS_TISCH_ZUGEORDNET:
    case STATUS_TISCHE_GETAUSCHT:
    case STATUS_FREILOSTEAM:
    case STATUS_DISZIPLIN_GESTARTET:
    case STATUS_TEAM_HINZUGEFUEGT:
    case STATUS_TEAM_ENTFERNT:
        return TStatusweg::NurRundruf;
    case STATUS_SPIEL_ERSTELLT:
        // A brought-forward match with SpielTyp 0 goes both ways, one with SpielTyp 2 only into
        // the journal. A match with SpielTyp 2 that was not brought forward goes nowhere.
        return Weg(aUmstaende.Vorgezogen, aUmstaende.SpielTyp == 0);
    case STATUS_RUNDE_ERSTELLT:
        if (!aUmstaende.Rundrufform)
            return TStatusweg::NurJournal;
        // AusAktion sets Rundrufform for every line of type 21, so its lines are broadcast or
        // dropped here but not journalled.
        return aUmstaende.Disziplinstart ? TStatusweg::Keiner : TStatusweg::NurRundruf;
    default:
        return TStatusweg::Keiner;
    }
}

TStatuszeile::TStatuszeile(int aDisziplinID, int aStatustyp, int aTransaktionsnummer)
    : FDisziplinID(aDisziplinID), FStatustyp(aStatustyp), FTransaktionsnummer(aTransaktionsnummer)
{
}

// ---- Builders --------------------------------------------------------------------------------

TStatuszeile TStatuszeile::SpielGestartet(int aDisziplinID, int aTransaktion, qint64 aSpielID, qint64 aTischID,
                                          const QDateTime& aStartzeit, const QString& aBeschreibung)
{
    // Discipline 3, transaction 17, match 42 and table 5 give "3###0###DBT17###42###5###", then
    // the start time, "###" and the description. The SpielID has to be the first field, because
    // ErstesFeldID reads only that one.
    TStatuszeile zeile(aDisziplinID, STATUS_SPIEL_GESTARTET, aTransaktion);
    zeile.AddInt(aSpielID).AddInt(aTischID).AddZeit(aStartzeit);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::SpielBeendet(int aStatustyp, int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                        int aGewinner, const QString& aErgebnis, const QDateTime& aStopzeit,
                                        const QString& aBeschreibung)
{
    TStatuszeile zeile(aDisziplinID, aStatustyp, aTransaktion);
    // Both types write exactly these four fields, and kFelderFreilosspiel must match that number.
    // With a fifth field and the old constant, AusZeile would take the description of a type-11
    // journal line for the table number.
    zeile.AddInt(aSpielID).AddInt(aGewinner).AddText(aErgebnis).AddZeit(aStopzeit);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::SpielAufgerufen(int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                           const QDateTime& aAufrufzeit, const QString& aBeschreibung)
{
    TStatuszeile zeile(aDisziplinID, STATUS_SPIEL_AUFGERUFEN, aTransaktion);
    zeile.AddInt(aSpielID).AddZeit(aAufrufzeit);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::Spielereignis(int aStatustyp, int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                         const QString& aBeschreibung)
{
    // The type is taken as given and not checked, so the caller must pass one whose only field is
    // the SpielID.
    TStatuszeile zeile(aDisziplinID, aStatustyp, aTransaktion);
    zeile.AddInt(aSpielID);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::SpielErstellt(int aStatustyp, int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                         qint64 aTeam1ID, qint64 aTeam2ID, int aSpielnummer, int aRundennummer,
                                         int aSpielTyp, bool aVorgezogen, const QString& aBeschreibung)
{
    TStatuszeile zeile(aDisziplinID, aStatustyp, aTransaktion);
    // Types 7, 17 and 18 share this layout, so SpielTyp is at field index 5 and the
    // brought-forward flag at 6 for all three.
    zeile.AddInt(aSpielID)
        .AddInt(aTeam1ID)
        .AddInt(aTeam2ID)
        .AddInt(aSpielnummer)
        .AddInt(aRundennummer)
        .AddInt(aSpielTyp)
        .AddBool(aVorgezogen);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::ErgebnisGeaendert(int aDisziplinID, int aTransaktion, qint64 aSpielID, int aGewinner,
                                             const QString& aErgebnis, const QString& aBeschreibung)
{
    TStatuszeile zeile(aDisziplinID, STATUS_ERGEBNIS_GEAENDERT, aTransaktion);
    zeile.AddInt(aSpielID).AddInt(aGewinner).AddText(aErgebnis);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::Wiederaufruf(int aDisziplinID, int aTransaktion, qint64 aSpielID, int aTeamNr, int aAnzahl,
                                        const std::optional<QDateTime>& aLetzterAufruf, const QString& aBeschreibung)
{
    TStatuszeile zeile(aDisziplinID, STATUS_WIEDERAUFRUF, aTransaktion);
    zeile.AddInt(aSpielID).AddInt(aTeamNr).AddInt(aAnzahl);
    // Without a time the line has three fields instead of four, and FeldZeit(3) then gives nullopt
    // for the missing place.
    if (aLetzterAufruf)
        zeile.AddZeit(*aLetzterAufruf);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::WiederaufrufBeendet(int aDisziplinID, int aTransaktion, qint64 aSpielID,
                                               const QDateTime& aZeitpunkt, const QString& aBeschreibung)
{
    TStatuszeile zeile(aDisziplinID, STATUS_WIEDERAUFRUF_BEENDET, aTransaktion);
    zeile.AddInt(aSpielID).AddZeit(aZeitpunkt);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::Teamereignis(int aStatustyp, int aDisziplinID, int aTransaktion, qint64 aTeamID,
                                        const QString& aBeschreibung)
{
    TStatuszeile zeile(aDisziplinID, aStatustyp, aTransaktion);
    zeile.AddInt(aTeamID);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::OhneFelder(int aStatustyp, int aDisziplinID, int aTransaktion, const QString& aBeschreibung)
{
    // The result has four parts, for example "3###23###DBT17###text", which is the fewest AusZeile
    // accepts.
    TStatuszeile zeile(aDisziplinID, aStatustyp, aTransaktion);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::Backupdatei(int aDisziplinID, int aTransaktion, const QString& aDateiname,
                                       const QString& aBeschreibung)
{
    TStatuszeile zeile(aDisziplinID, STATUS_BACKUPDATEI, aTransaktion);
    zeile.AddText(aDateiname.isEmpty() ? QStringLiteral("-1") : aDateiname);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

TStatuszeile TStatuszeile::Tischdatei(int aBackupCount, const QString& aDateiname, const QString& aBeschreibung)
{
    // The snapshot count takes the place of the transaction number in the object too. Count 4 with
    // file "t.dat" gives "-1###31###4###t.dat###" and the description. An empty file name stays an
    // empty field here, unlike in Backupdatei.
    TStatuszeile zeile(-1, STATUS_TISCHDATEI, aBackupCount);
    zeile.AddText(aDateiname);
    zeile.FBeschreibung = aBeschreibung;
    return zeile;
}

// Each case picks the record positions for its status type, and the route is worked out once
// behind the switch. A result with the route Keiner differs from nullopt: the line exists, but its
// circumstances send it nowhere.
std::optional<TStatusausgabe> TStatuszeile::AusAktion(const TDatenbankAktion& aAktion)
{
    const TAktionswerte w(aAktion);
    const int disziplin = aAktion.DisziplinID();
    const int transaktion = aAktion.Transaktionsnummer();
    const QString& beschreibung = aAktion.Beschreibung();
    // Starts as a default line of type 0, so a case that leaves by break has to assign it first.
    // Otherwise the action would be reported as a started match.
    TStatuszeile zeile;
    // Only types 7 and 21 change these defaults; Statusweg ignores them for the other types.
    TStatusumstaende umstaende;
    std::optional<qint64> rundrufTisch;

    switch (aAktion.Aktion()) {
    case AKTION_TISCH_ERSTELLEN:
        zeile = TStatuszeile(disziplin, STATUS_TISCH_NEU, transaktion);
        zeile.AddInt(w.Int(1)).AddInt(w.Int(2)).AddInt(w.Int(3)).AddText(w.Text(0)).AddInt(w.Int(4));
        zeile.AddBool(w.Bool(0)).AddBool(w.Bool(1));
        zeile.FBeschreibung = beschreibung;
        break;
    case AKTION_TISCH_ZUWEISEN:
        zeile = TStatuszeile(disziplin, STATUS_TISCH_ZUGEORDNET, transaktion);
        zeile.AddInt(w.Int(0)).AddInt(w.Int(1)).AddInt(w.Int(2)).AddBool(w.Bool(0));
        zeile.FBeschreibung = beschreibung;
        break;
    case AKTION_TEAM_ANMELDEN:
        zeile = TeamHinzugefuegt(STATUS_TEAM_HINZUGEFUEGT, aAktion);
        break;
    case AKTION_TEAM_ENTFERNEN:
        zeile = TStatuszeile(disziplin, STATUS_TEAM_ENTFERNT, transaktion);
        zeile.AddInt(w.Int(0)).AddInt(w.Int(2));
        zeile.FBeschreibung = beschreibung;
        break;
    case AKTION_START_SCHWEIZER_SYSTEM:
        // The discipline is the record's first integer.
        zeile = TStatuszeile(static_cast<int>(w.Int(0)), STATUS_DISZIPLIN_GESTARTET, transaktion);
        // These two fields are written for every start; whatever follows must stay behind them so
        // that their indexes do not move.
        zeile.AddInt(w.Int(1)).AddInt(w.Int(2));
        // Behind them the play mode (id, sets, goals, extended decider, its cap, draws); readers
        // that know only the first two fields pass over it.
        if (aAktion.Int_Param().size() > 8 && w.Int(3) >= 0) {
            // The play mode is written whole or not at all, so the line has either 2 or 8 fields.
            // Positions 3 to 8 of the record become field indexes 2 to 7. A record with fewer than
            // nine integers, or with a negative id at position 3, leaves the mode out.
            for (qsizetype i = 3; i <= 8; ++i)
                zeile.AddInt(w.Int(i));
        }
        zeile.FBeschreibung = beschreibung;
        break;
    case AKTION_VORRUNDE_ERSTELLEN:
        zeile = TStatuszeile(disziplin, STATUS_RUNDE_ERSTELLT, transaktion);
        zeile.AddInt(w.Int(2)).AddInt(w.Int(3)).AddInt(w.Int(4)).AddInt(w.Int(5));
        zeile.AddBool(w.Bool(0)).AddBool(w.Bool(1)).AddBool(w.Bool(2));
        zeile.FBeschreibung = beschreibung;
        umstaende.Rundrufform = true;
        // Bool(3) only steers the route and is not part of the line, which holds Bool(0) to
        // Bool(2).
        umstaende.Disziplinstart = w.Bool(3);
        break;
    case AKTION_SPIEL_ERSTELLEN:
        zeile = SpielErstellt(STATUS_SPIEL_ERSTELLT, disziplin, transaktion, w.Int(0), w.Int(2), w.Int(3),
                              static_cast<int>(w.Int(8)), static_cast<int>(w.Int(9)), static_cast<int>(w.Int(10)),
                              w.Bool(0), beschreibung);
        // The route is decided from the same record positions as the line's own fields; if a
        // position changes, it must change in both places.
        umstaende.Vorgezogen = w.Bool(0);
        umstaende.SpielTyp = static_cast<int>(w.Int(10));
        break;
    case AKTION_SPIEL_STARTEN:
        zeile = SpielGestartet(disziplin, transaktion, w.Int(0), w.Int(1), aAktion.Time_Param_1(), beschreibung);
        break;
    case AKTION_SPIEL_AUFRUFEN:
        // One action covers calling a match and taking the call back. Bool(0) chooses between type
        // 2, which carries the time, and type 3, which has only the SpielID.
        zeile = w.Bool(0) ? SpielAufgerufen(disziplin, transaktion, w.Int(0), aAktion.Time_Param_1(), beschreibung)
                          : Spielereignis(STATUS_AUFRUF_ZURUECKGESETZT, disziplin, transaktion, w.Int(0), beschreibung);
        break;
    case AKTION_SPIEL_BEENDEN:
    case AKTION_KOSPIEL_BEENDEN:
    case AKTION_MDYPSPIEL_BEENDEN:
        // The three actions end in the same type 1, so a reader of the line cannot tell them
        // apart. The winner is at position 2 here, but at position 1 in the case for type 11.
        zeile = SpielBeendet(STATUS_SPIEL_BEENDET, disziplin, transaktion, w.Int(0), static_cast<int>(w.Int(2)),
                             w.Text(0), aAktion.Time_Param_1(), beschreibung);
        break;
    case AKTION_SPIEL_ZURUECKSTELLEN:
        zeile = Spielereignis(STATUS_SPIEL_ZURUECKGESTELLT, disziplin, transaktion, w.Int(0), beschreibung);
        break;
    case AKTION_FREILOSSPIEL_BEENDEN:
        zeile = SpielBeendet(STATUS_FREILOSSPIEL_BEENDET, disziplin, transaktion, w.Int(0), static_cast<int>(w.Int(1)),
                             w.Text(0), aAktion.Time_Param_1(), beschreibung);
        // Set for every record of this action: one without a third integer gives table 0 and still
        // a table field in the broadcast.
        rundrufTisch = w.Int(2);
        break;
    case AKTION_SPIEL_SPERREN:
        zeile = Spielereignis(w.Bool(0) ? STATUS_SPIEL_GESPERRT : STATUS_SPERRE_AUFGEHOBEN, disziplin, transaktion,
                              w.Int(0), beschreibung);
        break;
    case AKTION_VORRUNDE_BEENDEN:
        zeile = TStatuszeile(disziplin, STATUS_RUNDE_BEENDET, transaktion);
        zeile.AddInt(w.Int(2));
        zeile.FBeschreibung = beschreibung;
        break;
    case AKTION_ERGEBNIS_AENDERN:
        zeile = ErgebnisGeaendert(disziplin, transaktion, w.Int(0), static_cast<int>(w.Int(1)), w.Text(0), beschreibung);
        break;
    case AKTION_MDYPSPIEL_ERSTELLEN: {
        const int spielTyp = static_cast<int>(w.Int(12));
        // SpielTyp 2 becomes type 17 and 3 becomes type 18. For other values no status type is
        // defined here, so the action yields no line.
        if (spielTyp != 2 && spielTyp != 3)
            return std::nullopt;
        // This record is laid out differently from the one for type 7: match number, round and
        // SpielTyp are at 10, 11 and 12 instead of 8, 9 and 10, and the brought-forward flag is
        // Bool(1) instead of Bool(0).
        zeile = SpielErstellt(spielTyp == 2 ? STATUS_KOSPIEL_ERSTELLT : STATUS_MDYPSPIEL_ERSTELLT, disziplin, transaktion,
                              w.Int(0), w.Int(2), w.Int(3), static_cast<int>(w.Int(10)), static_cast<int>(w.Int(11)),
                              spielTyp, w.Bool(1), beschreibung);
        break;
    }
    case AKTION_TEAM_AKTUALISIEREN:
        // The same 15 fields as for a newly added team, only under type 15.
        zeile = TeamHinzugefuegt(STATUS_SPIELER_ERSETZT, aAktion);
        break;
    case AKTION_DYP_GELOST:
        // As with the start of a discipline, the discipline comes from the record's first integer
        // and not from DisziplinID().
        zeile = OhneFelder(STATUS_DYP_GELOST, static_cast<int>(w.Int(0)), transaktion, beschreibung);
        break;
    case AKTION_TISCHE_TAUSCHEN:
        zeile = TStatuszeile(disziplin, STATUS_TISCHE_GETAUSCHT, transaktion);
        zeile.AddInt(w.Int(0)).AddInt(w.Int(1));
        zeile.FBeschreibung = beschreibung;
        break;
    case AKTION_TEAM_ABGEREIST:
        zeile = Teamereignis(STATUS_TEAM_ABGEREIST, disziplin, transaktion, w.Int(1), beschreibung);
        break;
    case AKTION_TEAM_ZURUECK:
        zeile = Teamereignis(STATUS_TEAM_ZURUECK, disziplin, transaktion, w.Int(1), beschreibung);
        break;
    case AKTION_FREILOSTEAM_ERSTELLT:
        zeile = Teamereignis(STATUS_FREILOSTEAM, disziplin, transaktion, w.Int(1), beschreibung);
        break;
    case AKTION_WIEDERAUFRUF:
        // Without any re-call time the zero point is written.
        zeile = Wiederaufruf(disziplin, transaktion, w.Int(0), static_cast<int>(w.Int(1)), static_cast<int>(w.Int(2)),
                             aAktion.Time_Param_1(), beschreibung);
        break;
    case AKTION_WIEDERAUFRUF_BEENDEN:
        zeile = WiederaufrufBeendet(disziplin, transaktion, w.Int(0), aAktion.Time_Param_1(), beschreibung);
        break;
    case AKTION_WIEDERAUFRUF_ZURUECKSETZEN:
        zeile = Spielereignis(STATUS_WIEDERAUFRUF_ZURUECKGESETZT, disziplin, transaktion, w.Int(0), beschreibung);
        break;
    case AKTION_SPIEL_NEU_STARTEN:
        zeile = Spielereignis(STATUS_SPIEL_NEU_GESTARTET, disziplin, transaktion, w.Int(0), beschreibung);
        break;
    default:
        return std::nullopt;
    }

    TStatusausgabe ausgabe;
    ausgabe.Weg = Statusweg(zeile.Statustyp(), umstaende);
    // The copy has to come before the move in the next line, which may leave zeile without its
    // fields and description.
    ausgabe.Zeile = zeile;
    ausgabe.Rundrufzeile = std::move(zeile);
    // Only the broadcast line gets the table, so the journal line still ends with its description.
    // For types other than 11 the value is empty and both lines are equal.
    ausgabe.Rundrufzeile.FTischIDRundruf = rundrufTisch;
    return ausgabe;
}

// ---- Text form -------------------------------------------------------------------------------

TStatuszeile& TStatuszeile::AddText(const QString& aWert)
{
    // Stored unchanged, so Felder() can still show characters that AsString removes. A line read
    // back may therefore differ from the one that was built.
    FFelder.append(aWert);
    return *this;
}

TStatuszeile& TStatuszeile::AddInt(qint64 aWert)
{
    // Numbers, flags and times are turned into text at once, so FeldInt and its siblings work
    // alike on a line just built and on one that was read.
    FFelder.append(QString::number(aWert));
    return *this;
}

TStatuszeile& TStatuszeile::AddBool(bool aWert)
{
    FFelder.append(BoolZuZeilentext(aWert));
    return *this;
}

TStatuszeile& TStatuszeile::AddZeit(const QDateTime& aWert)
{
    FFelder.append(ZeitZuZeilentext(aWert));
    return *this;
}

TStatuszeile& TStatuszeile::AddFloat(double aWert)
{
    FFelder.append(FloatZuText(aWert));
    return *this;
}

QString TStatuszeile::AsString() const
{
    QString zeile;
    // Only an estimate of the length; longer values make the string grow and lose nothing.
    zeile.reserve(64 + FBeschreibung.size() + 24 * FFelder.size());
    zeile += QString::number(FDisziplinID);
    zeile += ZeilenTrenner;
    zeile += QString::number(FStatustyp);
    zeile += ZeilenTrenner;
    // The table snapshot carries its count in place of the transaction field.
    if (FStatustyp != STATUS_TISCHDATEI)
        zeile += kDBT;
    zeile += QString::number(FTransaktionsnummer);
    zeile += ZeilenTrenner;
    for (const QString& feld : FFelder) {
        // A "#" at the end of a value would run into the separator: "A#" followed by "B" would
        // read "A####B", and cutting at the leftmost separator would give "A" and "#B".
        zeile += ZeilenwertVorTrenner(feld);
        zeile += ZeilenTrenner;
    }
    // The table is written for whatever type has it set, but AusZeile looks for it only in type
    // 11. In a line of another type the description would be read as a field and the table number
    // as the description, so it belongs to type 11 alone.
    if (FTischIDRundruf) {
        zeile += ZeilenwertVorTrenner(FBeschreibung);
        zeile += ZeilenTrenner;
        zeile += QString::number(*FTischIDRundruf);
    } else {
        // Nothing follows the description here, so its end needs no special care. It must not
        // contain a separator, though, or AusZeile would take its front part for a field.
        zeile += BereinigeStatuswert(FBeschreibung);
    }
    return zeile;
}

QString TStatuszeile::MitZeit(const QDateTime& aZeit) const
{
    return ZeitZuZeilentext(aZeit) + ZeilenTrenner + AsString();
}

tl::expected<TStatuszeile, QString> TStatuszeile::AusZeile(const QString& aZeile)
{
    // The parts are looked at in place; only the type's fields and the description become
    // strings of their own (a restore reads thousands of lines).
    QVarLengthArray<QStringView, 16> teile;
    // The views point into aZeile, which outlives this call; what goes into the result is copied
    // with toString.
    ZerlegeZeile(aZeile, teile);
    const qsizetype n = teile.size();
    if (n < kMindestFelderTstatuszeile)
        return tl::make_unexpected(QStringLiteral("Statuszeile hat %1 statt mindestens %2 Felder").arg(n).arg(kMindestFelderTstatuszeile));

    const std::optional<int> disziplin = ZeilentextZuInt(teile[0]);
    const std::optional<int> typ = ZeilentextZuInt(teile[1]);
    if (!disziplin || !typ)
        return tl::make_unexpected(QStringLiteral("Statuszeile beginnt nicht mit Disziplin und Typ: ") + aZeile);
    // Readers take the number from the fourth character on ("DBT" in front of it); the table
    // snapshot has its count there without it.
    const QStringView transaktionsfeld = *typ == STATUS_TISCHDATEI ? teile[2] : teile[2].mid(kDBT.size());
    // The type has to be known by now, since it decides where the number starts: "DBT17" is read
    // from its fourth character as 17, while a type-31 field is read whole.
    const std::optional<int> transaktion = ZeilentextZuInt(transaktionsfeld);
    if (!transaktion)
        return tl::make_unexpected(QStringLiteral("Statuszeile: Transaktionsfeld \"%1\" ist ungültig").arg(teile[2]));

    // The type is not compared with the known ones, so a line with an unknown type number reads as
    // well.
    TStatuszeile zeile(*disziplin, *typ, *transaktion);
    qsizetype ende = n - 1; // index of the description
    // A type-11 journal line has 8 parts, and 8 - 4 = 4 is not more than 4, so its last part is
    // the description. The broadcast line has 9 parts: the table is part 8 and the description
    // moves to part 7.
    if (*typ == STATUS_FREILOSSPIEL_BEENDET && n - kMindestFelderTstatuszeile > kFelderFreilosspiel) {
        const std::optional<qint64> tisch = ZeilentextZuInt64(teile[n - 1]);
        if (!tisch)
            return tl::make_unexpected(QStringLiteral("Statuszeile: Tischfeld \"%1\" ist ungültig").arg(teile[n - 1]));
        zeile.FTischIDRundruf = *tisch;
        ende = n - 2;
    }
    zeile.FFelder.reserve(ende - 3);
    // The fields lie between the transaction field and the description. With the minimum of four
    // parts ende is 3, so the loop does not run and the line has no fields.
    for (qsizetype i = 3; i < ende; ++i)
        zeile.FFelder.append(teile[i].toString());
    zeile.FBeschreibung = teile[ende].toString();
    return zeile;
}

tl::expected<TStatuszeileMitZeit, QString> TStatuszeile::AusZeileMitZeit(const QString& aZeile, QString* aStatusstring)
{
    // Only the first separator is looked for, because the rest is the status line that AusZeile
    // cuts itself.
    const qsizetype trenner = ZeilenTrennerAb(aZeile, 0);
    if (trenner < 0)
        return tl::make_unexpected(QStringLiteral("Zeile ohne Zeitfeld: ") + aZeile);
    const std::optional<QDateTime> zeit = ZeilentextZuZeit(QStringView(aZeile).left(trenner));
    if (!zeit)
        return tl::make_unexpected(QStringLiteral("Zeile mit ungültiger Zeit: ") + aZeile);
    QString statusstring = aZeile.mid(trenner + ZeilenTrenner.size());
    tl::expected<TStatuszeile, QString> zeile = AusZeile(statusstring);
    if (!zeile)
        return tl::make_unexpected(zeile.error());
    // Reached only when both time and line could be read, so after an error the caller's string is
    // unchanged. The text can be moved out because the parsed line holds copies of its own.
    if (aStatusstring)
        *aStatusstring = std::move(statusstring);
    return TStatuszeileMitZeit{*zeit, std::move(*zeile)};
}

std::optional<int> TStatuszeile::ErstesFeldID(QStringView aZeile)
{
    // Behind discipline, type and transaction field.
    qsizetype anfang = 0;
    // Passes three separators: in "1###0###DBT17###42" the start goes from 0 to 4, 8 and 16, where
    // "42" begins. The line must come without its time, which would shift the parts by one.
    for (int feld = 0; feld < 3; ++feld) {
        const qsizetype trenner = ZeilenTrennerAb(aZeile, anfang);
        if (trenner < 0)
            return std::nullopt;
        anfang = trenner + ZeilenTrenner.size();
    }
    qsizetype ende = ZeilenTrennerAb(aZeile, anfang);
    if (ende < 0)
        ende = aZeile.size();
    // The status type is not looked at. In a line without fields the fourth part is the
    // description, so callers should ask only for types whose first field is an id.
    return ZeilentextZuInt(aZeile.mid(anfang, ende - anfang));
}

std::optional<qint64> TStatuszeile::FeldInt(qsizetype aIndex) const
{
    // QStringList::at requires a valid index, so the range is tested first. A missing field and
    // one that does not convert both give nullopt; Felder().size() tells them apart.
    if (aIndex < 0 || aIndex >= FFelder.size())
        return std::nullopt;
    return ZeilentextZuInt64(FFelder.at(aIndex));
}

std::optional<bool> TStatuszeile::FeldBool(qsizetype aIndex) const
{
    if (aIndex < 0 || aIndex >= FFelder.size())
        return std::nullopt;
    return ZeilentextZuBool(FFelder.at(aIndex));
}

std::optional<QDateTime> TStatuszeile::FeldZeit(qsizetype aIndex) const
{
    if (aIndex < 0 || aIndex >= FFelder.size())
        return std::nullopt;
    return ZeilentextZuZeit(FFelder.at(aIndex));
}

std::optional<double> TStatuszeile::FeldFloat(qsizetype aIndex) const
{
    if (aIndex < 0 || aIndex >= FFelder.size())
        return std::nullopt;
    // TextZuFloat reports failure through this flag and not through an optional, so the result is
    // brought into the form of the other readers here.
    bool ok = false;
    const double wert = TextZuFloat(FFelder.at(aIndex), &ok);
    if (!ok)
        return std::nullopt;
    return wert;
}
