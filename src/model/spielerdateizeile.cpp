/*
 * Turns the separator line, the header and the data lines of a player file into players.
 * LeseSpielerdateiKopf finds the separator and has SpaltenAusKopfzeile build a map from entry to
 * column, which the caller then hands to a row reader with each data line. The three row readers
 * share LeseSpieler, which splits the line with TeileSpielerzeile, checks the columns its layout
 * needs and converts the values. Header and data lines are split by the same function, so their
 * column positions agree. The functions keep no state between lines.
 */
#include "model/spielerdateizeile.h"

#include <QRegularExpression>

#include "model/tspieler.h"

namespace {

enum class TLayout { Velmo, STF, NTVB };

using TErgebnisSpielerdateizeile = tl::expected<std::unique_ptr<TSpieler>, QString>;

// Removes one trailing CR, LF or CR LF.
QStringView OhneZeilenende(QStringView aZeile)
{
    // The LF has to go first: only then does the CR of a CR LF stand at the end for the second
    // test.
    if (aZeile.endsWith(QLatin1Char('\n')))
        aZeile.chop(1);
    if (aZeile.endsWith(QLatin1Char('\r')))
        aZeile.chop(1);
    return aZeile;
}

// The cells of a line as the reader needs them.
class TZellen
{
public:
    explicit TZellen(QStringList aWerte) : FWerte(std::move(aWerte)) {}

    qsizetype Anzahl() const { return FWerte.size(); }
    // False for -1, the mark of a column the header lacks, and for a column beyond the end of a
    // short line. Wert does not check this itself, so its callers must have made sure.
    bool Hat(int aSpalte) const { return aSpalte >= 0 && aSpalte < FWerte.size(); }
    const QString& Wert(int aSpalte) const { return FWerte.at(aSpalte); }

private:
    QStringList FWerte;
};

QString FehlerSpielerdateizeile(const QString& aText)
{
    return QStringLiteral("Spielerzeile: ") + aText;
}

// Keeps the characters aBehalten accepts, at most aMax of them.
template <class P>
QString Filtere(const QString& aText, qsizetype aMax, P aBehalten)
{
    QString ergebnis;
    for (const QChar c : aText) {
        if (ergebnis.size() >= aMax)
            break;
        if (aBehalten(c))
            ergebnis.append(c);
    }
    return ergebnis;
}

// A date "yyyy-mm-dd" (a time may follow). aNullErlaubt: a year, month or day of 0 gives no
// date instead of an error.
tl::expected<QDate, QString> LeseDatum(const QString& aWert, bool aNullErlaubt)
{
    static const QRegularExpression muster(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?\\s*$"));
    const QRegularExpressionMatch treffer = muster.match(aWert);
    if (!treffer.hasMatch())
        return tl::make_unexpected(FehlerSpielerdateizeile(QStringLiteral("Geburtsdatum \"%1\" ist kein Datum").arg(aWert)));
    const int jahr = treffer.captured(1).toInt();
    const int monat = treffer.captured(2).toInt();
    const int tag = treffer.captured(3).toInt();
    // "0000-00-00" gives a null date here. Without aNullErlaubt it goes on to the validity test
    // and fails there, as "2023-02-30" does in either case.
    if (aNullErlaubt && (jahr == 0 || monat == 0 || tag == 0))
        return QDate();
    const QDate datum(jahr, monat, tag);
    if (!datum.isValid())
        return tl::make_unexpected(FehlerSpielerdateizeile(QStringLiteral("Geburtsdatum \"%1\" gibt es nicht").arg(aWert)));
    return datum;
}

// Checks the required columns first, then fills a new player from the cells. The order matters:
// the status rule reads back the player number and licence number set before it. On any error the
// half-filled player is discarded and the text goes to the caller.
TErgebnisSpielerdateizeile LeseSpieler(TLayout aLayout, const QString& aZeile, const QString& aSeperator,
                      const TSpielerSpalten& aSpalten, const QDateTime& aDateidatum)
{
    // Columns every reader needs: 0 to 8, the status for Velmo and STF, the licence class for Velmo.
    std::vector<int> pflicht{SpalteNachname, SpalteVorname,  SpalteSpielernr, SpalteLizenznr,    SpalteGeschlecht,
                             SpalteKategorie, SpalteVerein,  SpalteVereinssitz, SpalteOrganisation};
    if (aLayout != TLayout::NTVB)
        pflicht.push_back(SpalteMitgliedsstatus);
    if (aLayout == TLayout::Velmo)
        pflicht.push_back(SpalteLizenz);

    const TZellen zellen(TeileSpielerzeile(aZeile, aSeperator));
    for (const int eintrag : pflicht) {
        const int spalte = aSpalten[static_cast<std::size_t>(eintrag)];
        // -1 means that the header did not name the column. The number in the message is that of
        // the entry, not a column position.
        if (spalte < 0)
            return tl::make_unexpected(FehlerSpielerdateizeile(QStringLiteral("die Datei hat keine Spalte für Eintrag %1").arg(eintrag)));
        if (!zellen.Hat(spalte))
            return tl::make_unexpected(
                FehlerSpielerdateizeile(QStringLiteral("die Zeile hat %1 Felder, Spalte %2 fehlt").arg(zellen.Anzahl()).arg(spalte)));
    }
    // Reads without a check and is thus only for entries listed in pflicht for the layout; others
    // go through optional. The text is returned untrimmed, whereas optional trims it. The
    // reference points into zellen.
    const auto wert = [&](int eintrag) -> const QString& {
        return zellen.Wert(aSpalten[static_cast<std::size_t>(eintrag)]);
    };
    // An optional column: its value when the map has it and the line reaches it, else empty.
    const auto optional = [&](int eintrag) -> QString {
        const int spalte = aSpalten[static_cast<std::size_t>(eintrag)];
        return zellen.Hat(spalte) ? zellen.Wert(spalte).trimmed() : QString();
    };

    auto spieler = std::make_unique<TSpieler>();

    if (aLayout != TLayout::NTVB) {
        const QString id = optional(SpalteQuibID);
        // An empty or absent ID leaves the player's ID as constructed; text that is not a number
        // fails the line.
        if (!id.isEmpty()) {
            bool ok = false;
            const qint64 wertID = id.toLongLong(&ok);
            if (!ok)
                return tl::make_unexpected(FehlerSpielerdateizeile(QStringLiteral("Spieler-ID \"%1\" ist keine Zahl").arg(id)));
            spieler->SetID(wertID);
        }
    }

    spieler->SetNachname(wert(SpalteNachname));
    spieler->SetVorname(wert(SpalteVorname));

    const QString nummer = wert(SpalteSpielernr);
    switch (aLayout) {
    case TLayout::Velmo:
        // Only a number longer than 7 characters is filtered to digits and hyphens: " 01-0123" has
        // 8 and becomes "01-0123". Shorter ones stay as they are, so "ne-0123" keeps the letters
        // that the status rule below looks for.
        spieler->SetSpielernummer(nummer.size() > 7 ? Filtere(nummer, 7, [](QChar c) {
            return c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        })
                                                    : nummer);
        spieler->SetLizenz(wert(SpalteLizenz));
        break;
    case TLayout::STF:
        // Pads to five digits and never cuts: "123" becomes "ch00123", "123456" becomes
        // "ch123456".
        spieler->SetSpielernummer(QStringLiteral("ch") + nummer.rightJustified(5, QLatin1Char('0')));
        break;
    case TLayout::NTVB:
        spieler->SetSpielernummer(QStringLiteral("nl") + nummer.rightJustified(5, QLatin1Char('0')));
        // The number is kept here without prefix or padding, "123" beside the player number
        // "nl00123".
        spieler->SetNTVBNummer(nummer);
        break;
    }

    const QString lizenz = wert(SpalteLizenznr);
    // Up to 8 characters are taken unchanged; from longer text only the first 8 digits are kept.
    spieler->SetLizenznummer(lizenz.size() > 8 ? Filtere(lizenz, 8, [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    })
                                               : lizenz);

    spieler->SetGeschlecht(wert(SpalteGeschlecht) == QLatin1String("M"));
    // The comparison is exact. Any other text sets no category and is not an error.
    const QString kategorie = wert(SpalteKategorie);
    if (kategorie == QLatin1String("H"))
        spieler->SetKategorie(1);
    else if (kategorie == QLatin1String("D"))
        spieler->SetKategorie(2);
    else if (kategorie == QLatin1String("S"))
        spieler->SetKategorie(3);
    else if (kategorie == QLatin1String("J"))
        spieler->SetKategorie(4);

    spieler->SetVerein(wert(SpalteVerein));
    spieler->SetVereinssitz(wert(SpalteVereinssitz));
    spieler->SetOrganisation(wert(SpalteOrganisation));

    if (aLayout == TLayout::Velmo) {
        const QString status = wert(SpalteMitgliedsstatus);
        const auto ist = [&status](const char* text) {
            return status.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
        };
        // The four known words decide first, in any case of letters. For other text the number
        // does: with "ne-" in front the status is 4 with a licence number and 5 without, otherwise
        // 3. The values also rank players, since TSpielerdateiListe keeps the lower one when a
        // number occurs twice.
        if (ist("Aktiv"))
            spieler->SetMitgliedsstatus(1);
        else if (ist("Passiv"))
            spieler->SetMitgliedsstatus(2);
        else if (ist("Ausgetreten"))
            spieler->SetMitgliedsstatus(3);
        else if (ist("unbekannt"))
            spieler->SetMitgliedsstatus(5);
        else if (spieler->Spielernummer().startsWith(QLatin1String("ne-")))
            spieler->SetMitgliedsstatus(spieler->Lizenznummer().isEmpty() ? 5 : 4);
        else
            spieler->SetMitgliedsstatus(3);
    } else {
        // All players of these two layouts have the same status, so of two lines with one number
        // the list keeps the earlier.
        spieler->SetMitgliedsstatus(4);
    }

    const QString jahr = optional(SpalteGeburtsjahr);
    if (!jahr.isEmpty()) {
        bool ok = false;
        const int wertJahr = jahr.toInt(&ok);
        if (!ok)
            return tl::make_unexpected(FehlerSpielerdateizeile(QStringLiteral("Geburtsjahr \"%1\" ist keine Zahl").arg(jahr)));
        spieler->SetGeburtsjahr(wertJahr);
    }

    const QString datum = optional(SpalteGeburtsdatum);
    if (!datum.isEmpty()) {
        const tl::expected<QDate, QString> gelesen = LeseDatum(datum, aLayout == TLayout::NTVB);
        if (!gelesen)
            return tl::make_unexpected(gelesen.error());
        spieler->SetGeburtsdatum(*gelesen);
    }

    spieler->SetErstellDatum(aDateidatum);
    return spieler;
}

} // namespace

QStringList TeileSpielerzeile(const QString& aZeile, const QString& aSeperator)
{
    const QStringView zeile = OhneZeilenende(aZeile);
    QStringList zellen;
    // An empty separator would be found at pos itself and pos would never move on, so the loop
    // below would not end.
    if (aSeperator.isEmpty()) {
        zellen.append(zeile.toString());
        return zellen;
    }

    const QChar anfuehrung = QLatin1Char('"');
    qsizetype pos = 0;
    while (true) {
        QString zelle;
        qsizetype start = pos;
        if (zeile.mid(pos).startsWith(QLatin1String("=\""))) {
            // A spreadsheet cell ="...": the text runs to the quote that closes the cell (before
            // the separator or at the line's end), so that undoubled inner quotes, as in
            // ="TSV "Nord" Hamburg", stay in the text; doubled ones stand for one.
            start = pos + 2;
            qsizetype ende = start;
            while (true) {
                ende = zeile.indexOf(anfuehrung, ende);
                // A quote closes the cell only at the line's end or right before a separator. In
                // ="TSV "Nord" Hamburg" the quotes around Nord are followed by N and a space, so
                // the search goes on to the last one.
                if (ende < 0 || ende + 1 == zeile.size() || zeile.mid(ende + 1).startsWith(aSeperator))
                    break;
                ++ende;
            }
            const auto text = [&](qsizetype aLaenge) {
                QString wert = zeile.mid(start, aLaenge).toString();
                wert.replace(QLatin1String("\"\""), QLatin1String("\""));
                return wert;
            };
            if (ende < 0) {
                zellen.append(text(-1));
                return zellen;
            }
            zellen.append(text(ende - start));
            if (ende + 1 == zeile.size())
                return zellen;
            // Steps over the closing quote and the separator: in ="ab";c the quote is at 4 and the
            // next cell starts at 6.
            pos = ende + 1 + aSeperator.size();
            continue;
        }
        if (pos < zeile.size() && zeile[pos] == anfuehrung)
            start = pos + 1;

        // start differs from pos only when an opening quote was skipped, so this asks whether the
        // cell is quoted.
        if (start != pos) {
            // Quoted: up to the closing quote; a doubled quote is one quote of the text.
            qsizetype i = start;
            bool geschlossen = false;
            while (i < zeile.size()) {
                if (zeile[i] == anfuehrung) {
                    // The pair must be tested before the single quote, which ends the text. "a
                    // ""b"";c" gives a "b";c, with the separator kept as text.
                    if (i + 1 < zeile.size() && zeile[i + 1] == anfuehrung) {
                        zelle.append(anfuehrung);
                        i += 2;
                        continue;
                    }
                    geschlossen = true;
                    ++i;
                    break;
                }
                zelle.append(zeile[i]);
                ++i;
            }
            pos = i;
            if (!geschlossen) {
                zellen.append(zelle);
                return zellen;
            }
        }

        // Unquoted text, or what follows the closing quote, up to the next separator.
        const qsizetype naechster = zeile.indexOf(aSeperator, pos);
        const qsizetype ende = naechster < 0 ? zeile.size() : naechster;
        zelle.append(zeile.mid(pos, ende - pos));
        zellen.append(zelle);
        // The last cell ends the loop. After a trailing separator pos equals the line's length, so
        // "a;b;" gives a third, empty cell.
        if (naechster < 0)
            return zellen;
        pos = naechster + aSeperator.size();
    }
}

// Fills the map with -1 and then enters the position of each header cell whose trimmed, lower-case
// text is in the table. Unknown cells are ignored, and a missing column is not an error here:
// LeseSpieler reports it at the first data line.
TSpielerSpalten SpaltenAusKopfzeile(const QString& aKopfzeile, const QString& aSeperator, bool aMitLizenz)
{
    struct TName {
        int Eintrag;
        const char* Name;
    };
    // The names must be in lower case, as the header cells are lowered before the comparison.
    static constexpr TName namen[] = {
        {SpalteNachname, "nachname"},          {SpalteNachname, "lastname"},
        {SpalteVorname, "vorname"},            {SpalteVorname, "firstname"},
        {SpalteSpielernr, "spielernr"},        {SpalteSpielernr, "playernr"},
        {SpalteLizenznr, "lizenznr"},          {SpalteLizenznr, "itsflicence"},
        {SpalteGeschlecht, "geschlecht"},      {SpalteGeschlecht, "sex"},
        {SpalteKategorie, "kategorie"},        {SpalteKategorie, "category"},
        {SpalteVerein, "verein"},              {SpalteVerein, "club"},
        {SpalteVereinssitz, "vereinssitz"},    {SpalteVereinssitz, "location"},
        {SpalteOrganisation, "organisation"},  {SpalteMitgliedsstatus, "mitgliedsstatus"},
        {SpalteMitgliedsstatus, "status"},     {SpalteGeburtsjahr, "geburtsjahr"},
        {SpalteGeburtsjahr, "birthyear"},      {SpalteQuibID, "quib_spielerid"},
        {SpalteQuibID, "quib_playerid"},       {SpalteGeburtsdatum, "geburtsdatum"},
        {SpalteGeburtsdatum, "birthday"},      {SpalteLizenz, "lizenz"},
    };

    TSpielerSpalten spalten;
    spalten.fill(-1);
    QString kopf = aKopfzeile;
    if (kopf.startsWith(QChar(0xFEFF)))
        kopf.remove(0, 1);
    const QStringList zellen = TeileSpielerzeile(kopf, aSeperator);
    for (qsizetype i = 0; i < zellen.size(); ++i) {
        const QString zelle = zellen[i].trimmed().toLower();
        for (const TName& name : namen) {
            if (name.Eintrag == SpalteLizenz && !aMitLizenz)
                continue;
            // When two header cells name the same entry, such as "verein" and "club", the later
            // column wins.
            if (zelle == QLatin1String(name.Name))
                spalten[static_cast<std::size_t>(name.Eintrag)] = static_cast<int>(i);
        }
    }
    return spalten;
}

tl::expected<TTrennzeichen, QString> LeseTrennzeichen(const QStringList& aZeilen, const QString& aDatei)
{
    TTrennzeichen ergebnis;
    ergebnis.Seperator = QStringLiteral(";");
    if (!aZeilen.isEmpty()) {
        QString erste = OhneZeilenende(aZeilen.first()).toString();
        if (erste.startsWith(QChar(0xFEFF)))
            erste.remove(0, 1);
        if (erste.startsWith(QLatin1String("sep="))) {
            // Takes all that follows "sep=", so a separator may have several characters, and
            // spaces count as part of it.
            ergebnis.Seperator = erste.mid(4);
            if (ergebnis.Seperator.isEmpty())
                return tl::make_unexpected(aDatei + QStringLiteral(": die Zeile \"sep=\" nennt kein Trennzeichen"));
            ergebnis.Kopfzeile = 1;
        }
    }
    // A lone "sep=;" line puts the header at index 1 of a list of one and ends here, so
    // LeseSpielerdateiKopf can read the header line without a check.
    if (ergebnis.Kopfzeile >= aZeilen.size())
        return tl::make_unexpected(aDatei + QStringLiteral(": keine Kopfzeile"));
    return ergebnis;
}

tl::expected<TSpielerdateiKopf, QString> LeseSpielerdateiKopf(const QStringList& aZeilen, bool aMitLizenz)
{
    const auto trenner = LeseTrennzeichen(aZeilen, QStringLiteral("Spielerdatei"));
    if (!trenner)
        return tl::make_unexpected(trenner.error());
    TSpielerdateiKopf kopf;
    kopf.Seperator = trenner->Seperator;
    kopf.Spalten = SpaltenAusKopfzeile(aZeilen.at(trenner->Kopfzeile), kopf.Seperator, aMitLizenz);
    // May equal the number of lines when nothing follows the header; the loop of the caller then
    // does not run.
    kopf.ErsteDatenzeile = trenner->Kopfzeile + 1;
    return kopf;
}

// The three readers have the same signature so that Zeilenleser can return any of them as a
// pointer. This one also needs the licence class column, so its map must be built with aMitLizenz.
tl::expected<std::unique_ptr<TSpieler>, QString> SpielerAusVelmoZeile(const QString& aZeile, const QString& aSeperator,
                                                                      const TSpielerSpalten& aSpalten,
                                                                      const QDateTime& aDateidatum)
{
    return LeseSpieler(TLayout::Velmo, aZeile, aSeperator, aSpalten, aDateidatum);
}

tl::expected<std::unique_ptr<TSpieler>, QString> SpielerAusSTFZeile(const QString& aZeile, const QString& aSeperator,
                                                                    const TSpielerSpalten& aSpalten,
                                                                    const QDateTime& aDateidatum)
{
    return LeseSpieler(TLayout::STF, aZeile, aSeperator, aSpalten, aDateidatum);
}

// Needs no status column, ignores an ID column and accepts a birth date with a zero part as no
// date.
tl::expected<std::unique_ptr<TSpieler>, QString> SpielerAusNTVBZeile(const QString& aZeile, const QString& aSeperator,
                                                                     const TSpielerSpalten& aSpalten,
                                                                     const QDateTime& aDateidatum)
{
    return LeseSpieler(TLayout::NTVB, aZeile, aSeperator, aSpalten, aDateidatum);
}
