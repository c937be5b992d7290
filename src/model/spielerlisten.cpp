/*
 * Turns players, teams and the tournament into what two grids, a fee calculation and a CSV export
 * need, without keeping state between calls. Cell text, alignment and width are chosen by column
 * number; the participant grid has the row number in column 0, so its player columns start at 1.
 * The register grid sorts with one comparer per column, the participant grid with collated text
 * keys from Spielerfeld. For an export, TeilnehmerlisteZeilen builds the lines, CSVDateiinhalt
 * encodes them and SchreibeCSVDatei puts them on disk.
 */
#include "model/spielerlisten.h"

#include <QCollator>
#include <QSaveFile>

#include <algorithm>

#include "model/ordnerpfad.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/vergleicher.h"
#include "utility/codepage.h"
#include "utility/unitutility.h"

namespace {

const QString KontextListen = QStringLiteral("Spielerlisten");

QString Geschlecht(const TSpieler& aSpieler)
{
    return aSpieler.Geschlecht() ? QStringLiteral("M") : QStringLiteral("W");
}

QString Geboren(const TSpieler& aSpieler)
{
    // A year of 0 or less counts as not known, so the text replaces the number.
    return aSpieler.Geburtsjahr() <= 0 ? GeburtsjahrUnbekannt() : QString::number(aSpieler.Geburtsjahr());
}

QString KategorieDeutsch(int aKategorie)
{
    switch (aKategorie) {
    case 1: return QStringLiteral("Herren");
    case 2: return QStringLiteral("Damen");
    case 3: return QStringLiteral("Senioren");
    case 4: return QStringLiteral("Junioren");
    default: return {};
    }
}

QString KategorieUebersetzt(int aKategorie, TSprache aSprache)
{
    switch (aKategorie) {
    case 1: return TTextKatalog::Text(KontextListen, QStringLiteral("IDS_21"), aSprache);
    case 2: return TTextKatalog::Text(KontextListen, QStringLiteral("IDS_22"), aSprache);
    // The text numbers cross here: category 3 takes IDS_24 and category 4 takes IDS_23, so the id
    // cannot be computed as 20 plus the category.
    case 3: return TTextKatalog::Text(KontextListen, QStringLiteral("IDS_24"), aSprache);
    case 4: return TTextKatalog::Text(KontextListen, QStringLiteral("IDS_23"), aSprache);
    default: return {};
    }
}

// The wording for statuses 3 and 4 differs from MitgliedsstatusText in the register list, so the
// two functions are not interchangeable. A status outside 1..5 gives an empty cell.
QString Status(int aStatus)
{
    switch (aStatus) {
    case 1: return QStringLiteral("aktiv");
    case 2: return QStringLiteral("passiv");
    case 3: return QStringLiteral("inaktiv");
    case 4: return QStringLiteral("ITSF");
    case 5: return QStringLiteral("n.gemeldet");
    default: return {};
    }
}

QString KategorieKurz(int aKategorie)
{
    switch (aKategorie) {
    case 1: return QStringLiteral("H");
    case 2: return QStringLiteral("D");
    case 3: return QStringLiteral("S");
    case 4: return QStringLiteral("J");
    default: return {};
    }
}

// The fixed widths; the club column (-1) takes the rest less 8 pixels.
std::array<int, AnzahlListenSpalten> Breiten(std::array<int, AnzahlListenSpalten> aFest, int aVerfuegbar)
{
    // Starts with the 8 reserved pixels, then adds the fixed widths. For the player grid these add
    // up to 820, so 1000 available pixels leave 1000 - 828 = 172 for the club column.
    int summe = 8;
    // Index of the column with the negative width. The caller's array must hold exactly one: with
    // none, column 0 would be overwritten, and with two, the first would keep its negative width.
    int rest = 0;
    for (std::size_t i = 0; i < aFest.size(); ++i) {
        if (aFest[i] < 0)
            rest = static_cast<int>(i);
        else
            summe += aFest[i];
    }
    // A grid narrower than the fixed columns would give a negative width, so the club column stops
    // at 0.
    aFest[static_cast<std::size_t>(rest)] = std::max(0, aVerfuegbar - summe);
    return aFest;
}

} // namespace

QString GeburtsjahrUnbekannt()
{
    return QStringLiteral("unbekannt");
}

// The column order here must stay in step with SpielerlisteAusrichtung, SpielerlisteSpaltenbreiten
// and the comparer table in SortiereSpielerliste, which all use the same numbers.
QString SpielerlisteZelle(const TSpieler& aSpieler, int aSpalte)
{
    switch (aSpalte) {
    case 0: return aSpieler.Spielernummer();
    case 1: return aSpieler.Nachname();
    case 2: return aSpieler.Vorname();
    case 3: return aSpieler.Lizenznummer();
    case 4: return Geschlecht(aSpieler);
    case 5: return Geboren(aSpieler);
    case 6: return KategorieDeutsch(aSpieler.Kategorie());
    case 7: return aSpieler.Verein();
    case 8: return Status(aSpieler.Mitgliedsstatus());
    case 9: return aSpieler.GetDisziplinenStr();
    default: return {};
    }
}

TZellenAusrichtung SpielerlisteAusrichtung(int aSpalte)
{
    return (aSpalte == 1 || aSpalte == 2 || aSpalte == 7 || aSpalte == 9) ? TZellenAusrichtung::Links
                                                                          : TZellenAusrichtung::Zentriert;
}

QString TeilnehmerlisteZelle(const TSpieler& aSpieler, int aZeile, int aSpalte, TSprache aSprache)
{
    switch (aSpalte) {
    // Column 0 is right-aligned, so the trailing blanks keep the number off the cell's edge.
    case 0: return QString::number(aZeile) + QStringLiteral("  ");
    case 1: return aSpieler.Spielernummer();
    case 2: return aSpieler.Nachname();
    case 3: return aSpieler.Vorname();
    case 4: return aSpieler.Lizenznummer();
    case 5: return Geschlecht(aSpieler);
    case 6: return Geboren(aSpieler);
    case 7: return KategorieUebersetzt(aSpieler.Kategorie(), aSprache);
    case 8: return aSpieler.Verein();
    case 9: return aSpieler.GetDisziplinenStr();
    default: return {};
    }
}

TZellenAusrichtung TeilnehmerlisteAusrichtung(int aSpalte)
{
    if (aSpalte == 0)
        return TZellenAusrichtung::Rechts;
    return (aSpalte == 2 || aSpalte == 3 || aSpalte == 8 || aSpalte == 9) ? TZellenAusrichtung::Links
                                                                          : TZellenAusrichtung::Zentriert;
}

TZeilenstil SpielerlisteZeilenstil(const TSpieler* aSpieler)
{
    // A row without a player gets the default style, white and upright, the same as an active
    // member.
    if (!aSpieler)
        return {};
    switch (aSpieler->Mitgliedsstatus()) {
    case 1: return {0xFFFFFF, false};
    case 2: return {0xF7F7F7, true};
    // Unknown statuses look like the players who are not (or no longer) registered members.
    default: return {0xE0E0E0, true};
    }
}

std::array<int, AnzahlListenSpalten> SpielerlisteSpaltenbreiten(int aVerfuegbar)
{
    return Breiten({60, 140, 140, 80, 40, 60, 60, -1, 100, 140}, aVerfuegbar);
}

std::array<int, AnzahlListenSpalten> TeilnehmerlisteSpaltenbreiten(int aVerfuegbar)
{
    return Breiten({30, 60, 140, 140, 80, 40, 60, 60, -1, 140}, aVerfuegbar);
}

void SortiereSpielerliste(std::vector<TSpieler*>& aSpieler, int aSpalte, bool aAufsteigend)
{
    using Vergleich = int (*)(const TSpieler*, const TSpieler*);
    // Indexed by the column number of SpielerlisteZelle. Moving a grid column means moving its
    // comparer too, otherwise a click on one title sorts by another column.
    static constexpr std::array<Vergleich, AnzahlListenSpalten> vergleiche = {
        &SpielernummerVergleich, &NachnameVergleich, &VornameVergleich, &LizenznummerVergleich,
        &GeschlechtVergleich, &GeburtsjahrVergleich, &KategorieVergleich, &VereinVergleich,
        &MitgliedsstatusVergleich, &DisziplinenVergleich};
    if (aSpalte < 0 || aSpalte >= AnzahlListenSpalten)
        return;
    const Vergleich vergleich = vergleiche[static_cast<std::size_t>(aSpalte)];
    // Null entries go to the end and never reach a comparer. For two nulls the result is false
    // both ways, which keeps the order valid for std::sort. Players that compare equal may end up
    // in either order, since std::sort is not stable.
    std::sort(aSpieler.begin(), aSpieler.end(),
              [vergleich](const TSpieler* a, const TSpieler* b) { return a && (!b || vergleich(a, b) < 0); });
    // Reversing the finished list also moves null entries from the end to the front.
    if (!aAufsteigend)
        std::reverse(aSpieler.begin(), aSpieler.end());
}

// These keys are for sorting, not for display: they use the raw category number and birth year
// where the grid shows a translated name or the text for an unknown year. The order therefore does
// not depend on the display language of the category. The field numbers equal the participant
// grid's column numbers.
QString Spielerfeld(const TSpieler& aSpieler, int aFeld)
{
    switch (aFeld) {
    case 1: return aSpieler.Spielernummer();
    case 2: return aSpieler.Nachname();
    case 3: return aSpieler.Vorname();
    case 4: return aSpieler.Lizenznummer();
    case 5: return aSpieler.Geschlecht() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case 6: return QString::number(aSpieler.Geburtsjahr());
    case 7: return QString::number(aSpieler.Kategorie());
    case 8: return aSpieler.Verein();
    case 9: return aSpieler.GetDisziplinenStr();
    default: return {};
    }
}

namespace {

// Sorts aObjekte by the text aSchluessel gives each, as names in the program's language
// (NamenVergleich); each text's sort key is made once.
template <class T, class Schluessel>
void SortiereNachText(std::vector<T*>& aObjekte, bool aAufsteigend, Schluessel aSchluessel)
{
    const QCollator& collator = AktiverNamenCollator();
    std::vector<std::pair<QCollatorSortKey, T*>> schluessel;
    schluessel.reserve(aObjekte.size());
    // A null entry gets the key of an empty text, so it sorts together with players whose field is
    // empty. Making the keys beforehand avoids collating the same text again in every comparison.
    for (T* objekt : aObjekte)
        schluessel.emplace_back(collator.sortKey(objekt ? aSchluessel(*objekt) : QString()), objekt);
    // Descending turns the comparison round instead of reversing the result, so entries with equal
    // keys keep their previous order in both directions.
    std::stable_sort(schluessel.begin(), schluessel.end(), [&](const auto& a, const auto& b) {
        const int v = a.first.compare(b.first);
        return aAufsteigend ? v < 0 : v > 0;
    });
    // Only the pairs were sorted, so the pointers are now written back in the new order.
    for (std::size_t i = 0; i < schluessel.size(); ++i)
        aObjekte[i] = schluessel[i].second;
}

} // namespace

void SortiereNachSpielerfeld(std::vector<TSpieler*>& aSpieler, int aFeld, bool aAufsteigend)
{
    SortiereNachText(aSpieler, aAufsteigend, [aFeld](const TSpieler& s) { return Spielerfeld(s, aFeld); });
}

void SortiereGridNachTeamname(std::vector<TTeam*>& aTeams, bool aAufsteigend)
{
    SortiereNachText(aTeams, aAufsteigend, [](const TTeam& t) { return t.Teamname(); });
}

std::vector<TSpieler*> FiltereTeilnehmer(const std::vector<TTeilnehmer>& aTeilnehmer, const QString& aSuchtext)
{
    // The text is not trimmed, so blanks count: "anna " finds Anna Berg, whose first name is
    // followed by the joining blank, but not a player Berg Anna.
    const QString text = aSuchtext.toLower();
    std::vector<TSpieler*> ergebnis;
    for (const TTeilnehmer& teilnehmer : aTeilnehmer) {
        TSpieler* spieler = teilnehmer.Spieler;
        if (!spieler)
            continue;
        if (text.isEmpty() || (spieler->Vorname() + QLatin1Char(' ') + spieler->Nachname()).toLower().contains(text)
            || spieler->Spielernummer().contains(text) || spieler->Verein().toLower().contains(text))
            ergebnis.push_back(spieler);
    }
    return ergebnis;
}

std::vector<TSpiel*> SucheSpiele(const std::vector<TSpiel*>& aSpiele, const QString& aSuchtext)
{
    const QString text = aSuchtext.trimmed().toLower();
    std::vector<TSpiel*> ergebnis;
    // Every string contains the empty text, so without this return a blank search would list each
    // match that has a team.
    if (text.isEmpty())
        return ergebnis;
    // A side without a team does not match, so the other side alone decides.
    const auto passt = [&text](const TTeam* aTeam) { return aTeam && aTeam->TeamnameVoll().toLower().contains(text); };
    for (TSpiel* spiel : aSpiele) {
        if (spiel && (passt(spiel->Team1()) || passt(spiel->Team2())))
            ergebnis.push_back(spiel);
    }
    return ergebnis;
}

TStartgeldSaetze StartgeldSaetze(const TTurnier& aTurnier)
{
    // The values are assigned by position to Standard, Junioren, NichtGemeldet and
    // NichtGemeldetJunioren. All four are doubles, so the compiler would not notice a changed
    // order.
    return {aTurnier.StartgeldMitglieder(), aTurnier.StartgeldJunioren(), aTurnier.AufschlagNichtMitglieder(),
            aTurnier.AufschlagNichtMitgliederJunioren()};
}

TStartgeldRechnung BerechneStartgelder(const TTurnier& aTurnier, const TStartgeldSaetze& aSaetze)
{
    TStartgeldRechnung r;
    // Juniors are taken out of the total because they are charged at their own rate.
    r.AnzahlStandard = aTurnier.TeilnehmerGesamt() - aTurnier.TeilnehmerJunioren();
    r.AnzahlJunioren = aTurnier.TeilnehmerJunioren();
    // Nobody is taken out of the two base counts for this: the amounts for players who are not
    // registered are surcharges and come on top of the base fee.
    r.AnzahlNichtGemeldet =
        aTurnier.TeilnehmerAusgetreten() + aTurnier.TeilnehmerITSFOnly() + aTurnier.TeilnehmerHobbyspieler();
    r.AnzahlNichtGemeldetJunioren = aTurnier.TeilnehmerNichtGemeldetJunioren();
    // With 16 standard players at 10, 4 juniors at 5, 5 unregistered at 3 and 1 unregistered
    // junior at 2, the sums are 160, 20, 15 and 2, together 197.
    r.StandardGesamt = r.AnzahlStandard * aSaetze.Standard;
    r.JuniorenGesamt = r.AnzahlJunioren * aSaetze.Junioren;
    r.NichtGemeldetGesamt = r.AnzahlNichtGemeldet * aSaetze.NichtGemeldet;
    r.NichtGemeldetJuniorenGesamt = r.AnzahlNichtGemeldetJunioren * aSaetze.NichtGemeldetJunioren;
    r.Gesamt = r.StandardGesamt + r.JuniorenGesamt + r.NichtGemeldetGesamt + r.NichtGemeldetJuniorenGesamt;
    return r;
}

QString CSVTextzelle(const QString& aWert)
{
    QString wert = aWert;
    // Quotes are doubled before the cell is wrapped, so the enclosing pair stays single: Club
    // "Nord" becomes ="Club ""Nord""".
    wert.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("=\"") + wert + QLatin1Char('"');
}

QStringList TeilnehmerlisteZeilen(const std::vector<TSpieler*>& aSpieler)
{
    QStringList zeilen = {QStringLiteral("sep="),
                          QStringLiteral("Nachname\tVorname\tSpielernr\tLizenznr\tGeschlecht\tKategorie\tVerein\tDisziplinen")};
    for (const TSpieler* spieler : aSpieler) {
        if (!spieler)
            continue;
        // An unknown category gives an empty text and then a really empty cell below, not ="".
        const QString kategorie = KategorieKurz(spieler->Kategorie());
        // The cells must follow the order of the header line above, as only the position ties a
        // value to its column name.
        zeilen.append(QStringList{CSVTextzelle(spieler->Nachname()), CSVTextzelle(spieler->Vorname()),
                                  CSVTextzelle(spieler->Spielernummer()), CSVTextzelle(spieler->Lizenznummer()),
                                  CSVTextzelle(Geschlecht(*spieler)),
                                  kategorie.isEmpty() ? QString() : CSVTextzelle(kategorie),
                                  CSVTextzelle(spieler->Verein()), CSVTextzelle(spieler->GetDisziplinenStr())}
                          .join(QLatin1Char('\t')));
    }
    return zeilen;
}

QString TeilnehmerlisteDateiname(const TTurnier& aTurnier)
{
    // Name and place are cleaned one by one before they are joined. The start date is written year
    // first, so names that differ only in the date sort by time.
    return NameMitZusatz(u"Teilnehmerliste_",
                         BereinigeDateiname(aTurnier.Name()) + QLatin1Char('_') + BereinigeDateiname(aTurnier.Ort()),
                         QLatin1Char('_') + aTurnier.Turnierstart().date().toString(QStringLiteral("yyyy_MM_dd"))
                             + QStringLiteral(".csv"));
}

QByteArray CSVDateiinhalt(const QStringList& aZeilen)
{
    QByteArray inhalt;
    for (const QString& zeile : aZeilen) {
        inhalt += ZuWindows1252(zeile);
        inhalt += "\r\n";
    }
    return inhalt;
}

tl::expected<void, QString> SchreibeCSVDatei(const QString& aDatei, const QStringList& aZeilen)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
    // before that leaves an existing file as it was.
    QSaveFile datei(aDatei);
    const QByteArray inhalt = CSVDateiinhalt(aZeilen);
    // The steps run in this order and stop at the first failure. Comparing with the full size
    // catches both a short write and the -1 of a failed one. Returning without a commit discards
    // the temporary file.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.flush()
        || !datei.commit())
        return tl::make_unexpected(aDatei + QStringLiteral(": ") + datei.errorString());
    return {};
}
