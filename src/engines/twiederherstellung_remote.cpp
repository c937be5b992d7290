// The multi-user replay of one received remote-action line: it finds the match (or tables) the
// line names and applies the change through the match's remote operations.

#include <QDateTime>

#include "engines/remoteaufbau_intern.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/delphidatetime.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"

namespace {

// The match with that id in the discipline's rounds and brackets.
TSpiel* SucheSpiel(const TDisziplin& aDisziplin, int aSpielID)
{
    // The current and the prepared round come first, then the discipline's whole collection of
    // rounds, then the brackets; the first match with the id wins. A null round is skipped at each
    // stage.
    for (const TVorrunde* runde : {aDisziplin.AktRunde(), aDisziplin.NaechsteRunde()}) {
        if (TSpiel* spiel = runde ? runde->GetSpielByID(aSpielID) : nullptr)
            return spiel;
    }
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden()) {
        if (TSpiel* spiel = runde ? runde->GetSpielByID(aSpielID) : nullptr)
            return spiel;
    }
    // The loop counts from Profi to Rookie, so it relies on the bracket constants being
    // consecutive. A bracket that was not created returns null and is passed over.
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        if (const TKORunde* runde = aDisziplin.KORunde(id)) {
            if (TSpiel* spiel = runde->GetSpielByID(aSpielID))
                return spiel;
        }
    }
    return nullptr;
}

// A time field; the zero point and a missing field stand for no time.
QDateTime Zeit(const TStatuszeile& aZeile, qsizetype aIndex)
{
    // Delphi counts its days from 30 December 1899, so a stored 0 would otherwise come through as
    // a valid date in 1899. Both cases become an invalid QDateTime.
    const std::optional<QDateTime> zeit = aZeile.FeldZeit(aIndex);
    if (!zeit || DateTimeZuDelphi(*zeit) == 0)
        return {};
    return *zeit;
}

// The lines that build a discipline's rounds, matches and teams.
bool BautDisziplinAuf(int aTyp)
{
    // RemoteAktionAusfuehren sends these types to DisziplinAufbau and RemoteZielFehlt asks for
    // nothing but their discipline. A type added here changes both, and it no longer reaches the
    // match events further down.
    switch (aTyp) {
    case STATUS_SPIEL_ERSTELLT:
    case STATUS_RUNDE_ERSTELLT:
    case STATUS_RUNDE_BEENDET:
    case STATUS_FREILOSTEAM:
    case STATUS_DISZIPLIN_GESTARTET:
    case STATUS_TEAM_HINZUGEFUEGT:
    case STATUS_TEAM_ENTFERNT:
        return true;
    default:
        return false;
    }
}

tl::unexpected<QString> Unlesbar(const QString& aZeile)
{
    return tl::make_unexpected(QStringLiteral("Remote-Aktion nicht lesbar: ") + aZeile);
}

} // namespace

// Sorts the line by its type: tables first, then lines that build a discipline, then the table
// swap, and last the events of a single match. An error comes back when the line does not read, no
// tournament runs or the target is not found; a type that is no match event for the clients ends
// as a success without a change.
tl::expected<void, QString> RemoteAktionAusfuehren(const QString& aZeile)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), QStringLiteral("TFormTurnier"), QStringLiteral("RemoteAktionAusfuehren"));
    const auto gelesen = TStatuszeile::AusZeileMitZeit(aZeile);
    if (!gelesen)
        return tl::make_unexpected(gelesen.error());
    const TStatuszeile& zeile = gelesen->Zeile;
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return tl::make_unexpected(QStringLiteral("Kein laufendes Turnier"));
    const int typ = zeile.Statustyp();

    if (typ == STATUS_TISCH_NEU || typ == STATUS_TISCH_ZUGEORDNET) {
        // Tables belong to the whole tournament: such a line that names a discipline is no line of ours.
        if (zeile.DisziplinID() != -1)
            return tl::make_unexpected(QStringLiteral("Tischzeile mit Disziplin: ") + aZeile);
        return remoteaufbau::TischAufbau(*daten, zeile);
    }
    if (BautDisziplinAuf(typ)) {
        // The slot is checked against the range before the lookup, so a line with -1 or a number
        // past the last slot ends in the error below and not in an access outside the slots.
        TDisziplin* disziplin = zeile.DisziplinID() >= 0 && zeile.DisziplinID() < TTisch::AnzahlDisziplinen
                                    ? turnier->Disziplin(zeile.DisziplinID())
                                    : nullptr;
        if (!disziplin)
            return tl::make_unexpected(QStringLiteral("Disziplin %1 nicht gefunden").arg(zeile.DisziplinID()));
        return remoteaufbau::DisziplinAufbau(*daten, *turnier, *disziplin, zeile);
    }

    // Fields 0 and 1 are the ids of the two tables. Both must be found before the swap, so a line
    // with one unknown table moves nothing.
    if (typ == STATUS_TISCHE_GETAUSCHT) {
        const std::optional<qint64> id1 = zeile.FeldInt(0);
        const std::optional<qint64> id2 = zeile.FeldInt(1);
        if (!id1 || !id2)
            return Unlesbar(aZeile);
        TTisch* tisch1 = daten->GetTischByID(static_cast<int>(*id1));
        TTisch* tisch2 = daten->GetTischByID(static_cast<int>(*id2));
        if (!tisch1 || !tisch2)
            return tl::make_unexpected(QStringLiteral("Tische %1 und %2 nicht gefunden").arg(*id1).arg(*id2));
        turnier->RemoteTischTauschen(tisch1, tisch2);
        return {};
    }
    // A line the clients never receive (the restart of a match) is ignored like any other type.
    if (!IstSpielereignis(typ) || !WirdRundgerufen(Statusweg(typ)))
        return {};

    // Field 0 is the match id in all the match events handled below; the fields after it depend on
    // the type.
    const std::optional<qint64> spielID = zeile.FeldInt(0);
    if (!spielID)
        return Unlesbar(aZeile);
    const TDisziplin* disziplin = turnier->Disziplin(zeile.DisziplinID());
    TSpiel* spiel = disziplin ? SucheSpiel(*disziplin, static_cast<int>(*spielID)) : nullptr;
    if (!spiel)
        return tl::make_unexpected(
            QStringLiteral("Spiel %1 der Disziplin %2 nicht gefunden").arg(*spielID).arg(zeile.DisziplinID()));
    const auto ganzzahl = [&zeile](qsizetype aIndex) { return zeile.FeldInt(aIndex); };
    // Only the lines with a result use this text. In other types field 2 means something else,
    // such as the start time of a started match, and value() gives an empty string when the field
    // is absent.
    const QString text = zeile.Felder().value(2);

    switch (typ) {
    // Field 1 is the table id and field 2 the start time. An unreadable table id rejects the line
    // before the match is touched.
    case STATUS_SPIEL_GESTARTET: {
        const std::optional<qint64> tischID = ganzzahl(1);
        if (!tischID)
            return Unlesbar(aZeile);
        spiel->RemoteSpielStarten(daten->GetTischByID(static_cast<int>(*tischID)), Zeit(zeile, 2));
        break;
    }
    // Field 1 is the winner, field 2 the result text, field 3 the end time.
    case STATUS_SPIEL_BEENDET: {
        const std::optional<qint64> gewinner = ganzzahl(1);
        if (!gewinner)
            return Unlesbar(aZeile);
        spiel->RemoteSpielBeenden(static_cast<int>(*gewinner), text, Zeit(zeile, 3));
        break;
    }
    case STATUS_SPIEL_AUFGERUFEN:
        spiel->RemoteSpielAufrufen(true, Zeit(zeile, 1));
        break;
    case STATUS_AUFRUF_ZURUECKGESETZT:
        spiel->RemoteSpielAufrufen(false, QDateTime());
        break;
    // Both types share one operation; the type itself tells whether the lock is set or lifted.
    case STATUS_SPIEL_GESPERRT:
    case STATUS_SPERRE_AUFGEHOBEN:
        spiel->RemoteSpielSperren(typ == STATUS_SPIEL_GESPERRT);
        break;
    case STATUS_SPIEL_ZURUECKGESTELLT:
        spiel->RemoteSpielZurueckstellen();
        break;
    // Same winner and text fields as a finished match, but no time is handed over with a corrected
    // result.
    case STATUS_ERGEBNIS_GEAENDERT: {
        const std::optional<qint64> gewinner = ganzzahl(1);
        if (!gewinner)
            return Unlesbar(aZeile);
        spiel->RemoteErgebnisAendern(static_cast<int>(*gewinner), text);
        break;
    }
    case STATUS_FREILOSSPIEL_BEENDET: {
        const std::optional<qint64> gewinner = ganzzahl(1);
        if (!gewinner)
            return Unlesbar(aZeile);
        // The table of a finished bye is optional. Without one the match still ends, with a null
        // table.
        const std::optional<qint64>& tischID = zeile.TischIDRundruf();
        TTisch* tisch = tischID ? daten->GetTischByID(static_cast<int>(*tischID)) : nullptr;
        spiel->RemoteFreilosSpielBeenden(static_cast<int>(*gewinner), text, Zeit(zeile, 3), tisch);
        break;
    }
    // Field 1 is the team number, field 2 the count of repeated calls, field 3 the time. Both
    // numbers must read; the time may be missing.
    case STATUS_WIEDERAUFRUF: {
        const std::optional<qint64> teamnr = ganzzahl(1);
        const std::optional<qint64> anzahl = ganzzahl(2);
        if (!teamnr || !anzahl)
            return Unlesbar(aZeile);
        spiel->RemoteSpielWiederaufruf(static_cast<int>(*teamnr), static_cast<int>(*anzahl), Zeit(zeile, 3));
        break;
    }
    case STATUS_WIEDERAUFRUF_BEENDET:
        spiel->RemoteSpielWiederaufrufBeendet(Zeit(zeile, 1));
        break;
    case STATUS_WIEDERAUFRUF_ZURUECKGESETZT:
        spiel->RemoteSpielWiederaufrufZuruecksetzen();
        break;
    // A match event without a case of its own leaves the match as it is and still counts as
    // carried out.
    default:
        break;
    }
    return {};
}

// Tells whether a readable line names a table, discipline or match that is not there at the
// moment; it changes nothing. An unreadable line answers false because it names no target, and
// without a tournament each readable line answers true. The branches follow the types of
// RemoteAktionAusfuehren and have to be kept in step with them.
bool RemoteZielFehlt(const QString& aZeile)
{
    const auto gelesen = TStatuszeile::AusZeileMitZeit(aZeile);
    if (!gelesen)
        return false;
    const TStatuszeile& zeile = gelesen->Zeile;
    TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return true;
    const int typ = zeile.Statustyp();
    // Outside the slot range the discipline stays null without a lookup. The branches below use
    // imBereich to tell such a number from a valid slot that is empty.
    const bool imBereich = zeile.DisziplinID() >= 0 && zeile.DisziplinID() < TTisch::AnzahlDisziplinen;
    const TDisziplin* disziplin = imBereich ? turnier->Disziplin(zeile.DisziplinID()) : nullptr;
    if (typ == STATUS_TISCHE_GETAUSCHT) {
        const std::optional<qint64> id1 = zeile.FeldInt(0);
        const std::optional<qint64> id2 = zeile.FeldInt(1);
        // One absent table is enough for true; ids that do not read give false.
        return id1 && id2
            && (!daten->GetTischByID(static_cast<int>(*id1)) || !daten->GetTischByID(static_cast<int>(*id2)));
    }
    // An assignment that names a discipline answers false here, in line with its rejection in
    // RemoteAktionAusfuehren: the table is not what it fails on.
    if (typ == STATUS_TISCH_ZUGEORDNET) {
        const std::optional<qint64> id = zeile.FeldInt(0);
        return id && zeile.DisziplinID() == -1 && !daten->GetTischByID(static_cast<int>(*id));
    }
    // For these lines just an empty slot counts as absent. A match or team they name is not looked
    // up.
    if (BautDisziplinAuf(typ))
        return imBereich && !disziplin;
    if (!IstSpielereignis(typ) || !WirdRundgerufen(Statusweg(typ)) || !imBereich)
        return false;
    const std::optional<qint64> spielID = zeile.FeldInt(0);
    // An empty slot and a discipline without this match give the same answer.
    return spielID && (!disziplin || !SucheSpiel(*disziplin, static_cast<int>(*spielID)));
}
