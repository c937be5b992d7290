/*
 * Turns the bytes of a registration list into numbered entries. The text is split into lines, the
 * separator and header line are found, the header yields the column positions, and then the data
 * lines are read in order. The first fault stops the reading and is stored beside the entries
 * gathered so far, so a caller must look at Fehler before taking the list as complete.
 */
#include "model/meldungsdatei.h"

#include <QStringList>

#include "model/spielerdatei.h"
#include "model/spielerdateizeile.h"

namespace {

// The column of one of the names (compared lower-cased, the later column wins), -1 for none.
int Spalte(const QStringList& aKopf, std::initializer_list<const char*> aNamen)
{
    // The names passed in must be lower case, since only the header cell is lowered before
    // comparing.
    int spalte = -1;
    for (qsizetype i = 0; i < aKopf.size(); ++i) {
        const QString zelle = aKopf.at(i).trimmed().toLower();
        for (const char* name : aNamen)
            if (zelle == QLatin1String(name))
                spalte = static_cast<int>(i);
    }
    return spalte;
}

} // namespace

TMeldungsdatei LeseMeldungsdatei(const QByteArray& aInhalt, bool aDoppel)
{
    TMeldungsdatei datei;
    const QStringList zeilen = SpielerdateiZeilen(aInhalt);
    const auto trenner = LeseTrennzeichen(zeilen, QStringLiteral("Meldungsdatei"));
    if (!trenner) {
        datei.Fehler = TMeldungsFehler{1, trenner.error()};
        return datei;
    }
    const QString& sep = trenner->Seperator;
    // Kopfzeile is an index from 0, whereas reported line numbers count from 1; hence the + 1 here
    // and in the loop below.
    const int kopfzeile = static_cast<int>(trenner->Kopfzeile);
    const QStringList kopf = TeileSpielerzeile(zeilen.at(kopfzeile), sep);
    const int spalte1 = aDoppel ? Spalte(kopf, {"spielernr1", "playernr1"}) : Spalte(kopf, {"spielernr", "playernr"});
    const int spalte2 = aDoppel ? Spalte(kopf, {"spielernr2", "playernr2"}) : -1;
    if (spalte1 < 0 || (aDoppel && spalte2 < 0)) {
        datei.Fehler = TMeldungsFehler{kopfzeile + 1, QStringLiteral("Die Kopfzeile nennt keine Spalte mit der Spielernummer.")};
        return datei;
    }
    // Fields a line must have to reach the furthest number column: columns 0 and 3 need 4 fields.
    // In a singles list spalte2 is -1 and drops out of the maximum.
    const int noetig = std::max(spalte1, spalte2) + 1;
    for (qsizetype i = kopfzeile + 1; i < zeilen.size(); ++i) {
        const int nummer = static_cast<int>(i) + 1;
        const QString& zeile = zeilen.at(i);
        // Cells written as "text" or ="text" lose their quotes; bare cells are read the same.
        const QStringList zellen = TeileSpielerzeile(zeile, sep);
        if (zeile.trimmed().isEmpty() || zellen.size() < noetig) {
            datei.Fehler = TMeldungsFehler{nummer, QStringLiteral("Die Zeile hat %1 Felder, die Spielernummer steht in Feld %2.")
                                                       .arg(zeile.trimmed().isEmpty() ? 0 : zellen.size())
                                                       .arg(noetig)};
            return datei;
        }
        TMeldungszeile eintrag;
        eintrag.Zeile = nummer;
        // A number cell that is present but blank is no fault; the entry then carries an empty
        // number.
        eintrag.Nummer1 = zellen.at(spalte1).trimmed();
        if (aDoppel)
            eintrag.Nummer2 = zellen.at(spalte2).trimmed();
        datei.Zeilen.push_back(std::move(eintrag));
    }
    return datei;
}
