/*
 * Gives the player register its cell texts, column comparisons and cell editing, and keeps a
 * filtered, sorted view of the players. Filtere rebuilds the view from FSpieler using the search
 * text and the visible statuses, then calls Sortiere. The view is stored in ascending order; Zeile
 * and ZeileVon apply the direction when they translate between row and index. The setters change
 * only the inputs, so Filtere must be called after them before the rows are read.
 */
#include "model/spielerregisterliste.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

#include "model/spielerdatei.h"
#include "model/tspieler.h"
#include "model/vergleicher.h"

namespace {

// Compares instead of subtracting, because a difference could overflow: Sekunden returns the
// smallest qint64 for a missing time.
int Drei(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int TextSpielerregisterliste(const QString& a, const QString& b)
{
    return NamenVergleich(a, b);
}

// Seconds since the epoch; no time is the earliest.
qint64 Sekunden(const QDateTime& aZeit)
{
    // Times before 1970 are negative, so 0 would not put a missing time ahead of them; the
    // smallest value does.
    return aZeit.isValid() ? aZeit.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Invalid dates all become 0, so two of them count as equal and one sorts before real birth dates.
// SetzeRegisterZelle relies on the same rule to detect a change.
qint64 Tage(const QDate& aDatum)
{
    return aDatum.isValid() ? aDatum.toJulianDay() : 0;
}

// The first non-zero of the comparisons, in order.
template <class... Vergleiche>
int Erster(Vergleiche... aVergleiche)
{
    // The fold below runs from left to right and calls a comparison only while the result is still
    // 0. For results 0, -1 and 1 it returns -1 and never calls the third, so costly name
    // comparisons run only on a tie.
    int ergebnis = 0;
    ((ergebnis = ergebnis != 0 ? ergebnis : aVergleiche()), ...);
    return ergebnis;
}

} // namespace

QString MitgliedsstatusText(int aStatus)
{
    const QStringList texte = MitgliedsstatusTexte();
    // Statuses count from 1 and the list from 0, so status 3 reads entry 2, "ausgetreten". Others,
    // such as 0, give an empty text.
    return aStatus >= 1 && aStatus <= 5 ? texte[aStatus - 1] : QString();
}

// The position in this list defines the status number, in both directions. A new text in the
// middle would shift the statuses after it, and the limit of 5 is repeated in MitgliedsstatusText,
// SetStatusSichtbar and StatusSichtbar.
QStringList MitgliedsstatusTexte()
{
    return {QStringLiteral("aktiv"), QStringLiteral("passiv"), QStringLiteral("ausgetreten"), QStringLiteral("ITSF-Mitg."),
            QStringLiteral("n.gemeldet")};
}

// The text must match exactly, including case: "passiv" is found at index 1 and gives 2. An
// unknown text gives 0, which is no valid status.
int MitgliedsstatusAusText(const QString& aText)
{
    const qsizetype i = MitgliedsstatusTexte().indexOf(aText);
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}

QString KategorieText(int aKategorie)
{
    switch (aKategorie) {
    case 1:
        return QStringLiteral("Herren");
    case 2:
        return QStringLiteral("Damen");
    case 3:
        return QStringLiteral("Senioren");
    case 4:
        return QStringLiteral("Junioren");
    default:
        return QString();
    }
}

QString GeschlechtText(bool aMaennlich)
{
    return aMaennlich ? QStringLiteral("M") : QStringLiteral("W");
}

QString RegisterZellText(const TSpieler& s, int aSpalte)
{
    switch (aSpalte) {
    case RegSpalteID:
        return QString::number(s.ID());
    case RegSpalteNachname:
        return s.Nachname();
    case RegSpalteVorname:
        return s.Vorname();
    case RegSpalteSpielernummer:
        return s.Spielernummer();
    case RegSpalteLizenznummer:
        return s.Lizenznummer();
    case RegSpalteNTVBNummer:
        return s.NTVBNummer();
    case RegSpalteGeschlecht:
        return GeschlechtText(s.Geschlecht());
    case RegSpalteKategorie:
        return KategorieText(s.Kategorie());
    case RegSpalteVerein:
        return s.Verein();
    case RegSpalteVereinssitz:
        return s.Vereinssitz();
    case RegSpalteOrganisation:
        return s.Organisation();
    case RegSpalteMitgliedsstatus:
        return MitgliedsstatusText(s.Mitgliedsstatus());
    case RegSpalteGeburtsjahr:
        return QString::number(s.Geburtsjahr());
    case RegSpalteGeburtsdatum:
        return s.Geburtsdatum().isValid() ? s.Geburtsdatum().toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-");
    case RegSpalteNationalitaet:
        return s.Nationalitaet();
    case RegSpalteNationKurz:
        return s.NationKurz();
    case RegSpalteErstellDatum:
        return SpielerdateiZeitText(s.ErstellDatum());
    case RegSpalteDBTimestamp:
        return SpielerdateiZeitText(s.DBTimestamp());
    // The two lock columns end up here and have no text, although VergleicheNachRegisterSpalte can
    // sort by them.
    default:
        return QString();
    }
}

// Negative means a comes first, positive b, and 0 a tie. Neither pointer may be null, as many
// branches read the players directly.
int VergleicheNachRegisterSpalte(int aSpalte, const TSpieler* a, const TSpieler* b)
{
    // This and the next lambda are tie-breakers: Erster calls them only when the column's own
    // values are equal.
    const auto nachname = [a, b] { return TextSpielerregisterliste(a->Nachname(), b->Nachname()); };
    const auto vorname = [a, b] { return TextSpielerregisterliste(a->Vorname(), b->Vorname()); };
    // "Set before not set".
    const auto gesetztZuerst = [](bool x, bool y) { return [x, y] { return Drei(y, x); }; };
    switch (aSpalte) {
    case RegSpalteID:
        return Drei(a->ID(), b->ID());
    case RegSpalteNachname:
        return NachnameVergleich(a, b);
    case RegSpalteVorname:
        return VornameVergleich(a, b);
    case RegSpalteSpielernummer:
        return SpielernummerVergleich(a, b);
    case RegSpalteLizenznummer:
        return LizenznummerVergleich(a, b);
    case RegSpalteNTVBNummer:
        return TextSpielerregisterliste(a->NTVBNummer(), b->NTVBNummer());
    case RegSpalteGeschlecht:
        return GeschlechtVergleich(a, b);
    case RegSpalteKategorie:
        return KategorieVergleich(a, b);
    case RegSpalteVerein:
        return VereinVergleich(a, b);
    case RegSpalteVereinssitz:
        return TextSpielerregisterliste(a->Vereinssitz(), b->Vereinssitz());
    case RegSpalteOrganisation:
        return TextSpielerregisterliste(a->Organisation(), b->Organisation());
    case RegSpalteMitgliedsstatus:
        return MitgliedsstatusVergleich(a, b);
    case RegSpalteGeburtsjahr:
        return GeburtsjahrVergleich(a, b);
    case RegSpalteGeburtsdatum:
        return Erster([a, b] { return Drei(Tage(a->Geburtsdatum()), Tage(b->Geburtsdatum())); }, nachname);
    case RegSpalteNationalitaet:
        return Erster([a, b] { return TextSpielerregisterliste(a->Nationalitaet(), b->Nationalitaet()); }, nachname, vorname);
    case RegSpalteNationKurz:
        return Erster([a, b] { return TextSpielerregisterliste(a->NationKurz(), b->NationKurz()); }, nachname, vorname);
    case RegSpalteBearbeitungGesperrt:
        // The swapped arguments in gesetztZuerst put set flags first: if only a is locked, it
        // calls Drei(0, 1), which gives -1.
        return Erster(gesetztZuerst(a->BearbeitungGesperrt(), b->BearbeitungGesperrt()), nachname, vorname);
    case RegSpalteGesperrt:
        return Erster(gesetztZuerst(a->Gesperrt(), b->Gesperrt()), nachname, vorname);
    case RegSpalteErstellDatum:
        return Erster([a, b] { return Drei(Sekunden(a->ErstellDatum()), Sekunden(b->ErstellDatum())); }, nachname,
                      vorname);
    case RegSpalteDBTimestamp:
        return Erster([a, b] { return Drei(Sekunden(a->DBTimestamp()), Sekunden(b->DBTimestamp())); }, nachname,
                      vorname);
    default:
        // An unknown column makes all players equal, so the stable sort leaves their order alone.
        return 0;
    }
}

// Must name the same columns as the cases in SetzeRegisterZelle; a column listed only here would
// accept input that is then dropped.
bool IstBearbeitbareRegisterSpalte(int aSpalte)
{
    switch (aSpalte) {
    case RegSpalteNachname:
    case RegSpalteVorname:
    case RegSpalteSpielernummer:
    case RegSpalteLizenznummer:
    case RegSpalteNTVBNummer:
    case RegSpalteGeschlecht:
    case RegSpalteVerein:
    case RegSpalteVereinssitz:
    case RegSpalteOrganisation:
    case RegSpalteMitgliedsstatus:
    case RegSpalteGeburtsdatum:
        return true;
    default:
        return false;
    }
}

// Returns true only if the player was really changed, so the caller can tell an edit from a
// confirmed old value.
bool SetzeRegisterZelle(TSpieler& s, int aSpalte, const QVariant& aWert)
{
    // Shared path for the text columns: the input is trimmed first, so " Berg " over "Berg" counts
    // as no change and the setter is not called.
    const auto text = [&aWert](const QString& aAlt, auto aSetzen) {
        const QString neu = aWert.toString().trimmed();
        if (neu == aAlt)
            return false;
        aSetzen(neu);
        return true;
    };
    switch (aSpalte) {
    case RegSpalteNachname:
        return text(s.Nachname(), [&s](const QString& t) { s.SetNachname(t); });
    case RegSpalteVorname:
        return text(s.Vorname(), [&s](const QString& t) { s.SetVorname(t); });
    case RegSpalteSpielernummer:
        return text(s.Spielernummer(), [&s](const QString& t) { s.SetSpielernummer(t); });
    case RegSpalteLizenznummer:
        return text(s.Lizenznummer(), [&s](const QString& t) { s.SetLizenznummer(t); });
    case RegSpalteNTVBNummer:
        return text(s.NTVBNummer(), [&s](const QString& t) { s.SetNTVBNummer(t); });
    case RegSpalteVerein:
        return text(s.Verein(), [&s](const QString& t) { s.SetVerein(t); });
    case RegSpalteVereinssitz:
        return text(s.Vereinssitz(), [&s](const QString& t) { s.SetVereinssitz(t); });
    case RegSpalteOrganisation:
        return text(s.Organisation(), [&s](const QString& t) { s.SetOrganisation(t); });
    case RegSpalteGeschlecht: {
        // Only "M" is read as male; other input, including an empty value, means female.
        const bool maennlich = aWert.toString() == QLatin1String("M");
        if (maennlich == s.Geschlecht())
            return false;
        s.SetGeschlecht(maennlich);
        return true;
    }
    case RegSpalteMitgliedsstatus: {
        // An unknown text yields 0 and is stored as such. StatusSichtbar is false for 0, so the
        // player drops out of the view at the next Filtere.
        const int status = MitgliedsstatusAusText(aWert.toString());
        if (status == s.Mitgliedsstatus())
            return false;
        s.SetMitgliedsstatus(status);
        return true;
    }
    case RegSpalteGeburtsdatum: {
        const QDate datum = aWert.toDate();
        // A value that is no date becomes an invalid QDate. It clears a stored date, but counts as
        // no change if there was none.
        if (Tage(datum) == Tage(s.Geburtsdatum()))
            return false;
        s.SetGeburtsdatum(datum);
        return true;
    }
    default:
        return false;
    }
}

TSpielerRegisterListe::TSpielerRegisterListe(std::vector<TSpieler*> aSpieler) : FSpieler(std::move(aSpieler)) {}

void TSpielerRegisterListe::SetSpieler(std::vector<TSpieler*> aSpieler)
{
    // The view still holds the old pointers until Filtere runs, so rows must not be used in
    // between if those players have been deleted.
    FSpieler = std::move(aSpieler);
}

void TSpielerRegisterListe::SetFilterText(const QString& aText)
{
    FFilterText = aText;
}

void TSpielerRegisterListe::SetStatusSichtbar(int aStatus, bool aSichtbar)
{
    if (aStatus >= 1 && aStatus <= 5)
        FStatusSichtbar[static_cast<std::size_t>(aStatus - 1)] = aSichtbar;
}

bool TSpielerRegisterListe::StatusSichtbar(int aStatus) const
{
    // False for a number outside 1..5, which hides players with such a status whatever is switched
    // on.
    return aStatus >= 1 && aStatus <= 5 && FStatusSichtbar[static_cast<std::size_t>(aStatus - 1)];
}

void TSpielerRegisterListe::Filtere()
{
    FSpielerlisteFilter.clear();
    const QString filter = FFilterText.trimmed().toLower();
    for (TSpieler* s : FSpieler) {
        // The status is checked before the text, so a search never brings back a hidden status.
        // The list must not contain null pointers.
        if (!StatusSichtbar(s->Mitgliedsstatus()))
            continue;
        if (!filter.isEmpty()) {
            const bool passt = (s->Vorname() + QLatin1Char(' ') + s->Nachname()).toLower().contains(filter)
                               || s->Spielernummer().contains(filter) || s->Verein().toLower().contains(filter)
                               || s->Lizenznummer().contains(filter);
            if (!passt)
                continue;
        }
        FSpielerlisteFilter.push_back(s);
    }
    // The view was refilled in the order of FSpieler, so the last chosen column and direction are
    // applied again.
    Sortiere(FSortColumn, FAufsteigend);
}

void TSpielerRegisterListe::Sortiere(int aSpalte, bool aAufsteigend)
{
    FSortColumn = aSpalte;
    FAufsteigend = aAufsteigend;
    // Sorts ascending whatever the direction; that is only remembered above. Ties keep their order
    // from the previous sort, so sorting by one column and then another groups by the second.
    std::stable_sort(FSpielerlisteFilter.begin(), FSpielerlisteFilter.end(),
                     [aSpalte](const TSpieler* a, const TSpieler* b) { return VergleicheNachRegisterSpalte(aSpalte, a, b) < 0; });
}

void TSpielerRegisterListe::TitelKlick(int aSpalte)
{
    // A click on the current column flips the direction, a click on another one starts ascending.
    Sortiere(aSpalte, aSpalte == FSortColumn ? !FAufsteigend : true);
}

TSpieler* TSpielerRegisterListe::Zeile(qsizetype aZeile) const
{
    if (aZeile < 0 || aZeile >= Anzahl())
        return nullptr;
    // Descending reads the view from its end: with 5 players, row 0 is index 4. Tied players are
    // thereby reversed as well.
    const qsizetype index = FAufsteigend ? aZeile : Anzahl() - 1 - aZeile;
    return FSpielerlisteFilter[static_cast<std::size_t>(index)];
}

// The inverse of Zeile, with the same mirroring: of 5 players, index 4 is row 0 when descending. A
// player who is filtered out gives -1.
qsizetype TSpielerRegisterListe::ZeileVon(const TSpieler* aSpieler) const
{
    const auto it = std::find(FSpielerlisteFilter.begin(), FSpielerlisteFilter.end(), aSpieler);
    if (it == FSpielerlisteFilter.end())
        return -1;
    const qsizetype index = it - FSpielerlisteFilter.begin();
    return FAufsteigend ? index : Anzahl() - 1 - index;
}

QString TSpielerRegisterListe::AnzahlText() const
{
    return QStringLiteral("%1 Spieler").arg(Anzahl());
}
