/*
 * Writes a player as a "spieler" XML element and works out the pass that belongs to it.
 * SpielerElement adds the names and the club as UTF-8 attributes and asks Spielerpass for the
 * pass; the version picks the rule there, and the two prefix rules share PassMitPraefix. Nothing
 * is kept between calls, so the same player and version give the same element again.
 */
#include "engines/spielerpass.h"

#include <algorithm>

#include "model/tspieler.h"
#include "utility/nxlogging.h"

namespace {

const QString ModulSpielerpass = QStringLiteral("TDisziplin");

// A malformed number gives "-" and a warning: it must not stop the whole export.
QString PassMitPraefix(const TSpieler& aSpieler, QLatin1String aPraefix)
{
    const QString& nummer = aSpieler.Spielernummer();
    if (!nummer.startsWith(aPraefix))
        return QStringLiteral("-");
    // The cut to five characters keeps the value at 99999 or below, so toInt cannot overflow:
    // "nl0012345" gives "00123" and in the end "123".
    const QStringView ziffern = QStringView(nummer).mid(aPraefix.size(), 5);
    // all_of is true for an empty range, so the emptiness test is what sends a bare "nl" to the
    // warning.
    const bool zahl = !ziffern.isEmpty() && std::all_of(ziffern.begin(), ziffern.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!zahl) {
        if (TNxLogger* logger = getDefaultLogger())
            logger->warn(ModulSpielerpass,
                         QStringLiteral("Spielernummer \"%1\" von %2, %3 ist keine gültige Verbandsnummer; "
                                        "als Spielerpass wird \"-\" exportiert.")
                             .arg(nummer, aSpieler.Nachname(), aSpieler.Vorname()),
                         NXLCAT_NONE);
        return QStringLiteral("-");
    }
    return QString::number(ziffern.toInt());
}

} // namespace

std::optional<QString> Spielerpass(const TSpieler& aSpieler, int aVersion)
{
    switch (aVersion) {
    case 1:
        return aSpieler.Mitgliedsstatus() == 1 || aSpieler.Mitgliedsstatus() == 2 ? aSpieler.Spielernummer()
                                                                                  : QStringLiteral("-");
    case 2:
    case 4:
        return PassMitPraefix(aSpieler, QLatin1String("nl"));
    case 3:
        return PassMitPraefix(aSpieler, QLatin1String("ch"));
    default:
        return std::nullopt;
    }
}

void SpielerElement(pugi::xml_node aMeldung, const TSpieler& aSpieler, int aVersion)
{
    const auto attribut = [](pugi::xml_node aKnoten, const char* aName, const QString& aWert) {
        aKnoten.append_attribute(aName).set_value(aWert.toUtf8().constData());
    };
    pugi::xml_node spieler = aMeldung.append_child("spieler");
    attribut(spieler, "name", aSpieler.Nachname() + QStringLiteral(", ") + aSpieler.Vorname());
    attribut(spieler, "nachname", aSpieler.Nachname());
    attribut(spieler, "vorname", aSpieler.Vorname());
    attribut(spieler, "verein", aSpieler.Verein());
    // No value means no attribute at all, unlike "-", which is written.
    if (const std::optional<QString> pass = Spielerpass(aSpieler, aVersion))
        attribut(spieler, "spielerpass", *pass);
}
