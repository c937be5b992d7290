/*
 * Turns an action record into its one-line text and back, and holds the small helpers that size
 * its lists and give the streaming service its codes, keys and names. AsString writes eight
 * leading fields, one tagged field per non-empty list, a floating-point value and a time;
 * AusAktionszeileOhneQuelle reads the same layout, so the two must change together.
 * AusAktionszeile builds on that parse, then looks up the source object and finally raises the
 * data hub's transaction counter.
 */
#include "model/tdatenbankaktion.h"

#include <limits>

#include <QStringList>

#include "engines/tdisziplin.h"
#include "model/idatenbank64.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zeilenwerte.h"
#include "utility/tstringdivider.h"
#include "utility/zahlentext.h"

namespace {

// Fields of a line without lists: the eight leading ones, the floating-point value and Time_Param_1.
constexpr qsizetype kMindestFelder = 10;

// aFeld is the zero-based index in the split line, so a bad action number is reported as field 5
// although it is the sixth value.
QString Feldfehler(int aFeld, const QString& aText)
{
    // The number is filled in before the text, so a percent sign in the faulty text is not taken
    // for a placeholder.
    return QStringLiteral("Aktionszeile: Feld %1 (\"%2\") ist ungültig").arg(aFeld).arg(aText);
}

// The source a parsed line names, looked up again in the current tournament; a team in the
// slot the line's arguments name (aTeamDisziplin, -1 when they name none).
IDatenbank64* FindeSource(int aSourceTyp, qint64 aSourceID, int aTeamDisziplin)
{
    const TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return nullptr;
    switch (aSourceTyp) {
    case TDatenbankAktion::SourceTurnier:
        return turnier;
    case TDatenbankAktion::SourceDisziplin:
        // The id serves as a slot index here; checking it at 64 bits keeps the cast from cutting a
        // large id down to a valid-looking slot.
        if (aSourceID < 0 || aSourceID >= TTurnier::AnzahlDisziplinen)
            return nullptr;
        return turnier->Disziplin(static_cast<int>(aSourceID));
    case TDatenbankAktion::SourceTeam:
    case TDatenbankAktion::SourceTisch:
        if (aSourceID < std::numeric_limits<int>::min() || aSourceID > std::numeric_limits<int>::max())
            return nullptr;
        if (aSourceTyp == TDatenbankAktion::SourceTeam)
            return turnier->GetTeamByID(static_cast<int>(aSourceID), aTeamDisziplin);
        return daten->GetTischByID(static_cast<int>(aSourceID));
    default:
        // Rounds, matches, knock-out rounds and players do not get their source back.
        return nullptr;
    }
}

} // namespace

// The id is copied at this moment, so the line can later be written without touching the object;
// an id the object gets afterwards does not reach the record by itself.
void TDatenbankAktion::SetSource(IDatenbank64* aValue)
{
    FSource = aValue;
    FSourceID = aValue ? aValue->GetID() : -1;
}

// The discipline slot, the load number, the second and third time and the placings are not
// written, so a record read back has their defaults. Action 144 writes its first integer, the
// discipline's slot, in place of the source id.
QString TDatenbankAktion::AsString() const
{
    // Built from the fields every time: a record written again after the database layer set
    // Gespeichert must show it.
    const qint64 sourceID = FAktion == AKTION_DISZIPLIN_AUSBLENDEN && !FInt_Param.isEmpty() ? FInt_Param.first()
                                                                                             : FSourceID;
    QString zeile;
    zeile.reserve(160 + 12 * (FInt_Param.size() + FString_Param.size() + FBool_Param.size()));
    zeile += QString::number(FTurnierID);
    zeile += ZeilenTrenner;
    zeile += QString::number(FSourceTyp);
    zeile += ZeilenTrenner;
    zeile += QString::number(sourceID);
    zeile += ZeilenTrenner;
    zeile += QString::number(FTransaktionsnummer);
    zeile += ZeilenTrenner;
    zeile += ZeitZuZeilentext(FZeitpunkt);
    zeile += ZeilenTrenner;
    zeile += QString::number(FAktion);
    zeile += ZeilenTrenner;
    zeile += ZeilenwertVorTrenner(FBeschreibung);
    zeile += ZeilenTrenner;
    zeile += BoolZuZeilentext(FGespeichert);
    zeile += ZeilenTrenner;
    // An empty list leaves out its field entirely, which is why the reader goes by tag and not by
    // position. With INT values 5 and 7, no strings and one flag, the line has 8 + 2 + 2 = 12
    // fields.
    if (!FInt_Param.isEmpty()) {
        zeile += QLatin1String("INT");
        for (const qint64 wert : FInt_Param) {
            zeile += ListenTrenner;
            zeile += QString::number(wert);
        }
        zeile += ZeilenTrenner;
    }
    if (!FString_Param.isEmpty()) {
        zeile += QLatin1String("CHAR");
        for (const QString& wert : FString_Param) {
            zeile += ListenTrenner;
            zeile += ZeilenwertVorTrenner(wert);
        }
        zeile += ZeilenTrenner;
    }
    if (!FBool_Param.isEmpty()) {
        zeile += QLatin1String("BOOL");
        for (const bool wert : FBool_Param) {
            zeile += ListenTrenner;
            zeile += BoolZuZeilentext(wert);
        }
        zeile += ZeilenTrenner;
    }
    zeile += FloatZuText(FDouble_Param_1);
    zeile += ZeilenTrenner;
    zeile += ZeitZuZeilentext(FTime_Param_1);
    return zeile;
}

// A bad line leaves the data hub's counter as it was, because the parse comes first. A line whose
// object cannot be found still succeeds, with a null source.
tl::expected<TDatenbankAktion, QString> TDatenbankAktion::AusAktionszeile(const QString& aZeile)
{
    tl::expected<TDatenbankAktion, QString> aktion = AusAktionszeileOhneQuelle(aZeile);
    if (!aktion)
        return aktion;
    // The pointer is set directly: SetSource would replace the id read from the line, with -1 when
    // nothing was found.
    aktion->FSource = FindeSource(aktion->FSourceTyp, aktion->FSourceID, aktion->TeamDisziplinID());

    // The restored number counts as handed out: the next one drawn lies above it, so numbers
    // never repeat after a restore.
    if (TDaten* daten = Daten(); daten && aktion->FTransaktionsnummer >= daten->NaechsteTransaktionsnummer())
        daten->SetTransaktionsnummer(aktion->FTransaktionsnummer);
    return aktion;
}

tl::expected<TDatenbankAktion, QString> TDatenbankAktion::AusAktionszeileOhneQuelle(const QString& aZeile)
{
    const QStringList felder = ExplodeText(aZeile, ZeilenTrenner);
    const qsizetype n = felder.size();
    if (n < kMindestFelder)
        return tl::make_unexpected(QStringLiteral("Aktionszeile hat %1 statt mindestens %2 Felder").arg(n).arg(kMindestFelder));

    TDatenbankAktion aktion;
    // An unreadable tournament id becomes -1 instead of failing the whole line, unlike the other
    // numbers.
    aktion.FTurnierID = ZeilentextZuInt(felder[0]).value_or(-1);

    const std::optional<int> sourceTyp = ZeilentextZuInt(felder[1]);
    if (!sourceTyp)
        return tl::make_unexpected(Feldfehler(1, felder[1]));
    aktion.FSourceTyp = *sourceTyp;
    // Database ids are 64 bits wide.
    const std::optional<qint64> sourceID = ZeilentextZuInt64(felder[2]);
    if (!sourceID)
        return tl::make_unexpected(Feldfehler(2, felder[2]));
    aktion.FSourceID = *sourceID;
    const std::optional<int> transaktion = ZeilentextZuInt(felder[3]);
    if (!transaktion)
        return tl::make_unexpected(Feldfehler(3, felder[3]));
    aktion.FTransaktionsnummer = *transaktion;
    const std::optional<QDateTime> zeitpunkt = ZeilentextZuZeit(felder[4]);
    if (!zeitpunkt)
        return tl::make_unexpected(Feldfehler(4, felder[4]));
    aktion.FZeitpunkt = *zeitpunkt;
    const std::optional<int> nummer = ZeilentextZuInt(felder[5]);
    if (!nummer)
        return tl::make_unexpected(Feldfehler(5, felder[5]));
    aktion.FAktion = *nummer;
    aktion.FBeschreibung = felder[6];
    const std::optional<bool> gespeichert = ZeilentextZuBool(felder[7]);
    if (!gespeichert)
        return tl::make_unexpected(Feldfehler(7, felder[7]));
    aktion.FGespeichert = *gespeichert;

    // The last two fields are counted from the end because the number of lists varies: with 12
    // fields the lists are at 8 and 9, the value at 10 and the time at 11. With the minimum of 10
    // the loop does not run.
    for (qsizetype i = 8; i < n - 2; ++i) {
        QStringList teile = ExplodeText(felder[i], ListenTrenner);
        const QString kennung = teile.takeFirst();
        if (kennung == QLatin1String("INT")) {
            aktion.FInt_Param.reserve(teile.size());
            for (const QString& teil : std::as_const(teile)) {
                const std::optional<qint64> wert = ZeilentextZuInt64(teil);
                if (!wert)
                    return tl::make_unexpected(Feldfehler(static_cast<int>(i), teil));
                aktion.FInt_Param.append(*wert);
            }
        } else if (kennung == QLatin1String("CHAR")) {
            // Strings are replaced as a whole while INT and BOOL values are appended; AsString
            // writes each tag at most once, so both come to the same.
            aktion.FString_Param = std::move(teile);
        } else if (kennung == QLatin1String("BOOL")) {
            aktion.FBool_Param.reserve(teile.size());
            for (const QString& teil : std::as_const(teile)) {
                const std::optional<bool> wert = ZeilentextZuBool(teil);
                if (!wert)
                    return tl::make_unexpected(Feldfehler(static_cast<int>(i), teil));
                aktion.FBool_Param.append(*wert);
            }
        }
        // Any other tag is skipped.
    }

    bool ok = false;
    aktion.FDouble_Param_1 = TextZuFloat(felder[n - 2], &ok);
    if (!ok)
        return tl::make_unexpected(Feldfehler(static_cast<int>(n - 2), felder[n - 2]));
    const std::optional<QDateTime> zeit1 = ZeilentextZuZeit(felder[n - 1]);
    if (!zeit1)
        return tl::make_unexpected(Feldfehler(static_cast<int>(n - 1), felder[n - 1]));
    aktion.FTime_Param_1 = *zeit1;
    return aktion;
}

// Slots below 13 are their own code; from 13 on the category decides, with one added for singles
// in categories 0 to 4. Slot 15 in category 3 gives 8, or 9 as singles, while category 4 gives 6
// or 7. An unlisted category gives 0, the same code as category 0 without singles.
int TDatenbankAktion::Disziplincode(int aDisziplinID, int aKategorie, bool aEinzel)
{
    if (aDisziplinID < 13)
        return aDisziplinID;
    const int einzel = aEinzel ? 1 : 0;
    switch (aKategorie) {
    case 0:
        return 0 + einzel;
    case 1:
        return 2 + einzel;
    case 2:
        return 4 + einzel;
    case 3:
        return 8 + einzel;
    case 4:
        return 6 + einzel;
    case 6:
    case 7:
        return 10;
    case 8:
        return 13;
    default:
        return 0;
    }
}

// The licence number wins over the player number; the prefix tells which of the two follows, so
// equal numbers of both kinds stay distinct.
QString TDatenbankAktion::Spielerschluessel(const TSpieler* aSpieler)
{
    if (!aSpieler)
        return {};
    if (!aSpieler->Lizenznummer().isEmpty())
        return QStringLiteral("itsf_") + aSpieler->Lizenznummer();
    return QStringLiteral("quib_") + aSpieler->Spielernummer();
}

QString TDatenbankAktion::Spielername(const TSpieler* aSpieler)
{
    if (!aSpieler)
        return {};
    return aSpieler->GetName(true, false, false, true, false);
}

// Discards whatever the lists held, so it must run before values are assigned by index. The
// strings are cleared first because resize alone would keep old entries.
void TDatenbankAktion::Dimensioniere(qsizetype aInts, qsizetype aStrings, qsizetype aBools)
{
    FInt_Param.fill(0, aInts);
    FString_Param.clear();
    FString_Param.resize(aStrings);
    FBool_Param.fill(false, aBools);
}
