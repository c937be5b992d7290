/*
 * Decides, pair by pair, which of two teams, matches, players, journal entries or tournaments goes
 * first in a sorted list. The comparers hand their criteria to one three-way helper in order of
 * weight, and the first criterion that differs settles the result; descending criteria pass the
 * second item's value first. Times are turned into milliseconds beforehand, and names go through a
 * collator kept per thread for the active language. Only the preparation of knock-out placings
 * changes teams, so it has to run before the sort, not during it.
 */
#include "model/vergleicher.h"

#include <QLocale>

#include <limits>
#include <optional>

#include "engines/tspielstart.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// -1, 0 or 1 for a below, equal to or above b.
template <class T>
int Dreiweg(const T& a, const T& b)
{
    // Needs only operator< of the type and, unlike a subtraction, cannot overflow for numbers far
    // apart.
    return (a < b) ? -1 : (b < a ? 1 : 0);
}

// Invalid times (not set) sort as the earliest.
qint64 Millisekunden(const QDateTime& aZeit)
{
    // Two unset times tie. Where a comparer swaps its arguments to sort descending, an unset time
    // therefore ends up last instead of first.
    return aZeit.isValid() ? aZeit.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// A language value without a case of its own falls through to the German order.
QLocale SprachLocaleVergleicher(TSprache aSprache)
{
    switch (aSprache) {
    case TSprache::Englisch: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case TSprache::Franzoesisch: return QLocale(QLocale::French, QLocale::France);
    case TSprache::Niederlaendisch: return QLocale(QLocale::Dutch, QLocale::Netherlands);
    case TSprache::Deutsch:
    default: return QLocale(QLocale::German, QLocale::Germany);
    }
}

} // namespace

QCollator NamenCollator(TSprache aSprache)
{
    QCollator collator(SprachLocaleVergleicher(aSprache));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digit runs compare as numbers, so "Team 9" comes before "Team 10"; compared character by
    // character, "Team 10" would come first.
    collator.setNumericMode(true);
    collator.setIgnorePunctuation(false);
    return collator;
}

// The reference points into this thread's storage, and a later call after a language change
// replaces the collator behind it. Use it at once and do not pass it to another thread.
const QCollator& AktiverNamenCollator()
{
    // A collator is costly to make and not to be shared between threads: one per thread,
    // made again only when the language changes.
    thread_local std::optional<QCollator> collator;
    thread_local TSprache sprache = TSprache::Deutsch;
    const TSprache aktiv = AktiveSprache();
    // The empty optional forces the first build, so the starting value of sprache never decides
    // anything.
    if (!collator || sprache != aktiv) {
        collator = NamenCollator(aktiv);
        sprache = aktiv;
    }
    return *collator;
}

int NamenVergleich(const QString& aText1, const QString& aText2)
{
    // The collator promises only the sign of its result; comparing that with 0 brings it to -1, 0
    // or 1.
    return Dreiweg(AktiverNamenCollator().compare(aText1, aText2), 0);
}

int VergleicheTeamsNachPunkten(const TTeam* aTeam1, const TTeam* aTeam2)
{
    // With 10 points against 7 this calls Dreiweg(7, 10), which gives -1, so the team with 10 goes
    // first.
    if (const int v = Dreiweg(aTeam2->Punkte(), aTeam1->Punkte()))
        return v;
    if (const int v = Dreiweg(aTeam2->Buchholz1(), aTeam1->Buchholz1()))
        return v;
    if (const int v = Dreiweg(aTeam2->Buchholz2(), aTeam1->Buchholz2()))
        return v;
    return Dreiweg(aTeam2->Zufallswert(), aTeam1->Zufallswert());
}

int VergleicheTurnierFortschritte(const TTurnierFortschritt* aItem1, const TTurnierFortschritt* aItem2)
{
    if (const int v = Dreiweg(Millisekunden(aItem2->Zeitpunkt()), Millisekunden(aItem1->Zeitpunkt())))
        return v;
    return Dreiweg(aItem2->Zeilennummer(), aItem1->Zeilennummer());
}

int VergleicheSpielStatistiken(const TSpielStart* aItem1, const TSpielStart* aItem2)
{
    return Dreiweg(Millisekunden(aItem1->Zeitpunkt()), Millisekunden(aItem2->Zeitpunkt()));
}

int SpielStartzeitVergleich(const TSpiel* aSpiel1, const TSpiel* aSpiel2)
{
    return Dreiweg(Millisekunden(aSpiel1->Startzeit()), Millisekunden(aSpiel2->Startzeit()));
}

int VergleicheZahlenstrings(const QString& aText1, const QString& aText2)
{
    // toLongLong gives 0 for text it cannot read in full and for values beyond 64 bits, so "12a"
    // ties with "0", while " 7" and "07" both count as 7.
    return Dreiweg(aText1.trimmed().toLongLong(), aText2.trimmed().toLongLong());
}

int VergleicheKOPlatzierungen(const TTeam* aTeam1, const TTeam* aTeam2)
{
    if (const int v = Dreiweg(aTeam1->Platzierung(), aTeam2->Platzierung()))
        return v;
    // Reached only at equal placing. From here on both teams share the same elimination state,
    // which the next test relies on when it asks the first team alone.
    if (aTeam1->Ausgeschieden() != aTeam2->Ausgeschieden())
        return aTeam1->Ausgeschieden() ? 1 : -1;
    if (!aTeam1->Ausgeschieden())
        return Dreiweg(aTeam1->VorrundenPlatzierung(), aTeam2->VorrundenPlatzierung());
    // Both out with the same placing (BereiteKOPlatzierungenVor has fixed what is fixed).
    return 0;
}

int VergleicheTurnierVerzeichnisse(const TTurnierVerzeichnis* aItem1, const TTurnierVerzeichnis* aItem2)
{
    return Dreiweg(Millisekunden(aItem2->Turnierdatum()), Millisekunden(aItem1->Turnierdatum()));
}

int SchweizerTabellenVergleich(const TTeam* aTeam1, const TTeam* aTeam2)
{
    if (const int v = VergleicheTeamsNachPunkten(aTeam1, aTeam2))
        return v;
    // The id ascends, so the arguments are not swapped here. Only teams with the same id can still
    // tie.
    return Dreiweg(aTeam1->TeamID(), aTeam2->TeamID());
}

int GruppenTabellenVergleich(const TTeam* aTeam1, const TTeam* aTeam2)
{
    if (const int v = Dreiweg(aTeam2->Punkte(), aTeam1->Punkte()))
        return v;
    const int saetze1 = aTeam1->SaetzePlus() - aTeam1->SaetzeMinus();
    const int saetze2 = aTeam2->SaetzePlus() - aTeam2->SaetzeMinus();
    if (const int v = Dreiweg(saetze2, saetze1))
        return v;
    // Equal differences can hide different totals: 6:2 and 5:1 sets are both +4, and the 6 sets
    // won put the first team ahead.
    if (const int v = Dreiweg(aTeam2->SaetzePlus(), aTeam1->SaetzePlus()))
        return v;
    const int tore1 = aTeam1->TorePlus() - aTeam1->ToreMinus();
    const int tore2 = aTeam2->TorePlus() - aTeam2->ToreMinus();
    if (const int v = Dreiweg(tore2, tore1))
        return v;
    // Teams equal in all five values stay tied, as no random value or id follows here.
    return Dreiweg(aTeam2->TorePlus(), aTeam1->TorePlus());
}

int MonsterDYPTabellenVergleich(const TTeam* aTeam1, const TTeam* aTeam2)
{
    // TeamsVor sorts out missing teams before it calls a comparer, so this check matters to direct
    // callers.
    if (!aTeam1 || !aTeam2)
        return 0;
    if (const int v = Dreiweg(aTeam2->FairerDurchschnitt(), aTeam1->FairerDurchschnitt()))
        return v;
    // Not swapped, unlike its neighbours: a factor of 2 goes before 5.
    if (const int v = Dreiweg(aTeam1->Gluecksfaktor(), aTeam2->Gluecksfaktor()))
        return v;
    if (const int v = Dreiweg(aTeam2->Punkte(), aTeam1->Punkte()))
        return v;
    if (const int v = Dreiweg(aTeam2->Zufallswert(), aTeam1->Zufallswert()))
        return v;
    return Dreiweg(aTeam1->TeamID(), aTeam2->TeamID());
}

int EndPlatzierungVergleich(const TTeam* aTeam1, const TTeam* aTeam2)
{
    if (const int v = Dreiweg(aTeam1->EndPlatzierungMin(), aTeam2->EndPlatzierungMin()))
        return v;
    if (aTeam1->Ausgeschieden() != aTeam2->Ausgeschieden())
        return aTeam1->Ausgeschieden() ? 1 : -1;
    // With the same best place, the narrower range goes first: 5 to 6 comes before 5 to 8.
    if (const int v = Dreiweg(aTeam1->EndPlatzierungMax(), aTeam2->EndPlatzierungMax()))
        return v;
    return Dreiweg(aTeam1->VorrundenPlatzierung(), aTeam2->VorrundenPlatzierung());
}

void BereiteKOPlatzierungenVor(const std::vector<TTeam*>& aTeams)
{
    for (TTeam* team : aTeams) {
        // A team with the range 3 to 3 gets placing 3; one with 5 to 8 keeps the placing it had.
        // Doing this before the sort keeps the keys constant while elements are being compared.
        if (team && team->Ausgeschieden() && team->EndPlatzierungMin() == team->EndPlatzierungMax())
            team->SetPlatzierung(team->EndPlatzierungMin());
    }
}

int SpielernummerVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    // The number is compared as text with numeric digit runs, so numbers containing letters sort
    // too and "9" still precedes "10".
    return NamenVergleich(aSpieler1->Spielernummer(), aSpieler2->Spielernummer());
}

int NachnameVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    if (const int v = NamenVergleich(aSpieler1->Nachname(), aSpieler2->Nachname()))
        return v;
    return NamenVergleich(aSpieler1->Vorname(), aSpieler2->Vorname());
}

int VornameVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    if (const int v = NamenVergleich(aSpieler1->Vorname(), aSpieler2->Vorname()))
        return v;
    return NamenVergleich(aSpieler1->Nachname(), aSpieler2->Nachname());
}

int LizenznummerVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    return NamenVergleich(aSpieler1->Lizenznummer(), aSpieler2->Lizenznummer());
}

// false sorts below true, so both flags are negated to bring true to the front.
int GeschlechtVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    // true (male) goes first.
    return Dreiweg(!aSpieler1->Geschlecht(), !aSpieler2->Geschlecht());
}

int GeburtsjahrVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    if (const int v = Dreiweg(aSpieler1->Geburtsjahr(), aSpieler2->Geburtsjahr()))
        return v;
    // First names are not consulted, so players with the same year and surname tie.
    return NamenVergleich(aSpieler1->Nachname(), aSpieler2->Nachname());
}

int KategorieVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    // Players of one category tie, and std::sort may leave them in any order; a fixed order within
    // the category needs a stable sort or a further criterion.
    return Dreiweg(aSpieler1->Kategorie(), aSpieler2->Kategorie());
}

int VereinVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    return NamenVergleich(aSpieler1->Verein(), aSpieler2->Verein());
}

int MitgliedsstatusVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    if (const int v = Dreiweg(aSpieler1->Mitgliedsstatus(), aSpieler2->Mitgliedsstatus()))
        return v;
    return NamenVergleich(aSpieler1->Nachname(), aSpieler2->Nachname());
}

int DisziplinenVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    return NamenVergleich(aSpieler1->GetDisziplinenStr(), aSpieler2->GetDisziplinenStr());
}
