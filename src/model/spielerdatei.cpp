/*
 * Turns the bytes of a player file into a list of players. LadeSpielerdatei checks and reads the
 * file, SpielerdateiZeilen decodes it and cuts it into lines, and LeseSpielerliste has the header
 * read once and then passes each data line to the row reader of the layout. Each player goes
 * through Aufnehmen, which settles equal player numbers at once. Errors travel back as text in the
 * expected result; the progress port is checked for null before each use.
 */
#include "model/spielerdatei.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

#include "model/ports/iladefortschrittport.h"
#include "model/spielerdateizeile.h"
#include "model/tspieler.h"
#include "utility/codepage.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulSpielerdatei = QStringLiteral("TSpielerImport");

// The mark is cut off before decoding, so the first line begins with its real text and a test such
// as the one for "sep=" can match.
QString Dekodiere(const QByteArray& aInhalt)
{
    const auto mitMarke = [&aInhalt](const char* aMarke, qsizetype aLaenge) {
        return aInhalt.size() >= aLaenge && aInhalt.startsWith(QByteArrayView(aMarke, aLaenge));
    };
    std::optional<QStringConverter::Encoding> kodierung;
    qsizetype marke = 0;
    if (mitMarke("\xEF\xBB\xBF", 3)) {
        kodierung = QStringConverter::Utf8;
        marke = 3;
    } else if (mitMarke("\xFF\xFE", 2)) {
        kodierung = QStringConverter::Utf16LE;
        marke = 2;
    } else if (mitMarke("\xFE\xFF", 2)) {
        kodierung = QStringConverter::Utf16BE;
        marke = 2;
    }
    if (!kodierung)
        return VonWindows1252(aInhalt);
    QStringDecoder dekoder(*kodierung, QStringConverter::Flag::Stateless);
    return dekoder.decode(QByteArrayView(aInhalt).sliced(marke));
}

const char* LoaderName(TSpielerdateiArt aArt)
{
    switch (aArt) {
    case TSpielerdateiArt::NTVB:
        return "LadeNTVBSpieler";
    case TSpielerdateiArt::STF:
        return "LadeSTFSpieler";
    case TSpielerdateiArt::Velmo:
        break;
    }
    return "LadeVelmoSpieler";
}

using TZeilenleser = tl::expected<std::unique_ptr<TSpieler>, QString> (*)(const QString&, const QString&,
                                                                          const TSpielerSpalten&, const QDateTime&);

// Velmo leaves the switch and takes the return after it, as would a value outside the enum, so the
// result is never null.
TZeilenleser Zeilenleser(TSpielerdateiArt aArt)
{
    switch (aArt) {
    case TSpielerdateiArt::NTVB:
        return &SpielerAusNTVBZeile;
    case TSpielerdateiArt::STF:
        return &SpielerAusSTFZeile;
    case TSpielerdateiArt::Velmo:
        break;
    }
    return &SpielerAusVelmoZeile;
}

// Suche and Aufnehmen must both build their key here, or "NL00123" would not find the entry stored
// for "nl00123".
QString Schluessel(const QString& aSpielernummer)
{
    return aSpielernummer.toCaseFolded();
}

} // namespace

QStringList SpielerdateiZeilen(const QByteArray& aInhalt)
{
    const QString text = Dekodiere(aInhalt);
    QStringList zeilen;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        zeilen.append(text.mid(start, i - start));
        // The LF of a CR LF is skipped, or it would add an empty line. Empty lines inside the text
        // are kept, so an index plus 1 is still the line number in the file.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        zeilen.append(text.mid(start));
    return zeilen;
}

TSpieler* TSpielerdateiListe::Suche(const QString& aSpielernummer) const
{
    const auto it = FIndex.constFind(Schluessel(aSpielernummer));
    return it == FIndex.cend() ? nullptr : Spieler(*it);
}

void TSpielerdateiListe::Aufnehmen(std::unique_ptr<TSpieler> aSpieler)
{
    const QString schluessel = Schluessel(aSpieler->Spielernummer());
    const auto it = FIndex.constFind(schluessel);
    if (it == FIndex.cend()) {
        FIndex.insert(schluessel, Anzahl());
        FSpieler.push_back(std::move(aSpieler));
        return;
    }
    // The winner takes the loser's place, so the stored index stays right. The replaced player is
    // destroyed here, and a pointer to it from an earlier Suche or Spieler dangles. With status 4
    // listed, a 1 replaces it; a second 4 does not, as the comparison is strict.
    std::unique_ptr<TSpieler>& platz = FSpieler[static_cast<std::size_t>(*it)];
    if (aSpieler->Mitgliedsstatus() < platz->Mitgliedsstatus())
        platz = std::move(aSpieler);
}

std::vector<std::unique_ptr<TSpieler>> TSpielerdateiListe::Entnehmen()
{
    FIndex.clear();
    return std::exchange(FSpieler, {});
}

tl::expected<TSpielerdateiListe, QString> LeseSpielerliste(TSpielerdateiArt aArt, const QStringList& aZeilen,
                                                           const QDateTime& aDateidatum, ILadeFortschrittPort* aFortschritt)
{
    TSpielerdateiListe liste;
    if (aFortschritt)
        aFortschritt->SetzeFortschritt(0, 0, 0);
    // Nothing after the separator line: nothing to read.
    const bool nurSeperator = aZeilen.size() == 1 && aZeilen.first().startsWith(QLatin1String("sep="));
    // Both cases are a success with no players. A lone "sep=" line has to stop here, because
    // LeseSpielerdateiKopf would report it as an error.
    if (aZeilen.isEmpty() || nurSeperator)
        return liste;
    const auto kopf = LeseSpielerdateiKopf(aZeilen, aArt == TSpielerdateiArt::Velmo);
    if (!kopf)
        return tl::make_unexpected(kopf.error());

    const TZeilenleser leser = Zeilenleser(aArt);
    // With a separator line and a header, ErsteDatenzeile is 2, so 10 lines give 8 data lines; a
    // header alone gives 0.
    const int anzahl = static_cast<int>(aZeilen.size() - kopf->ErsteDatenzeile);
    if (aFortschritt) {
        aFortschritt->SetzeFortschritt(0, anzahl, 0);
        aFortschritt->Verarbeiten();
    }
    for (qsizetype z = kopf->ErsteDatenzeile; z < aZeilen.size(); ++z) {
        auto spieler = leser(aZeilen[z], kopf->Seperator, kopf->Spalten, aDateidatum);
        if (!spieler) {
            if (aFortschritt)
                aFortschritt->SetzeFortschritt(0, anzahl, anzahl);
            return tl::make_unexpected(QStringLiteral("Zeile %1: %2").arg(z + 1).arg(spieler.error()));
        }
        (*spieler)->SetErstellDatum(aDateidatum);
        (*spieler)->SetDBTimestamp(aDateidatum);
        liste.Aufnehmen(std::move(*spieler));
        if (aFortschritt) {
            aFortschritt->SetzeFortschritt(0, anzahl, static_cast<int>(z - kopf->ErsteDatenzeile + 1));
            aFortschritt->Verarbeiten();
        }
    }
    if (aFortschritt)
        aFortschritt->SetzeFortschritt(0, anzahl, anzahl);
    return liste;
}

tl::expected<TSpielerdateiListe, QString> LadeSpielerdatei(TSpielerdateiArt aArt, const QString& aDateiname,
                                                           ILadeFortschrittPort* aFortschritt)
{
    TNxLogger* log = getDefaultLogger();
    const QString name = QString::fromLatin1(LoaderName(aArt));
    log->trace(kModulSpielerdatei, QStringLiteral("Funktion %1 wird gestartet.").arg(name));
    const auto memo = [aFortschritt](const QString& aZeile) {
        if (aFortschritt)
            aFortschritt->MemoZeile(aZeile);
    };
    // Every return below goes through here, so that the outcome and the closing trace line are
    // logged. An error goes to the log and the caller, but not to the memo.
    const auto ende = [&](tl::expected<TSpielerdateiListe, QString> aErgebnis) {
        if (aErgebnis) {
            const qsizetype n = aErgebnis->Anzahl();
            log->info(kModulSpielerdatei, QStringLiteral("%1 gemeldete Spieler geladen.").arg(n));
            memo(QStringLiteral("%1 gemeldete Spieler aus der Spielerdatei geladen.").arg(n));
        } else {
            log->error(kModulSpielerdatei, aErgebnis.error());
        }
        log->trace(kModulSpielerdatei, QStringLiteral("Funktion %1 wird beendet.").arg(name));
        return aErgebnis;
    };

    const QFileInfo info(aDateiname);
    // A folder of that name counts as not found too. The result is an empty success, so ende also
    // reports 0 players after this message.
    if (!info.exists() || !info.isFile()) {
        const QString text = QStringLiteral("Datei mit gemeldeten Spielern nicht gefunden.");
        log->warn(kModulSpielerdatei, text);
        memo(text);
        return ende(TSpielerdateiListe());
    }
    const QDateTime dateidatum = info.lastModified();
    const QString datumText = QStringLiteral("Spielerdatei vom ") + SpielerdateiZeitText(dateidatum);
    log->info(kModulSpielerdatei, datumText);
    memo(datumText + QStringLiteral(" gefunden"));

    QFile datei(aDateiname);
    if (!datei.open(QIODevice::ReadOnly))
        return ende(tl::make_unexpected(QStringLiteral("Spielerdatei %1 kann nicht gelesen werden: %2")
                                            .arg(aDateiname, datei.errorString())));
    const QByteArray inhalt = datei.readAll();
    // readAll returns the bytes it got even when reading breaks off. Without this test, part of a
    // file would pass for the whole.
    if (datei.error() != QFileDevice::NoError)
        return ende(tl::make_unexpected(QStringLiteral("Spielerdatei %1 kann nicht gelesen werden: %2")
                                            .arg(aDateiname, datei.errorString())));
    return ende(LeseSpielerliste(aArt, SpielerdateiZeilen(inhalt), dateidatum, aFortschritt));
}

QString SpielerdateiZeitText(const QDateTime& aZeit)
{
    return aZeit.isValid() ? aZeit.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QStringLiteral("-");
}
