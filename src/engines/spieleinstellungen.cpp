/*
 * Compares a discipline's settings before and after a change and writes a snapshot when they
 * differ, so the caller takes SpielEinstellungen first, makes the change and then calls
 * SpielEinstellungenSichern.
 */
#include "engines/spieleinstellungen.h"

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/tspielmodus.h"

TSpielEinstellungen SpielEinstellungen(const TDisziplin& aDisziplin)
{
    TSpielEinstellungen e;
    e.ErgebnisEingabe = aDisziplin.ErgebnisEingabe();
    e.WiederAufrufeAnzeigen = aDisziplin.WiederAufrufeAnzeigen();
    e.VorzeitigesLosen = aDisziplin.VorzeitigesLosen();
    e.MaxRunden = aDisziplin.MaxRunden();
    e.ModusVorrunde = aDisziplin.SpielModusVorrunde() ? aDisziplin.SpielModusVorrunde()->ModusID() : -1;
    // The order fixes the index in ModusKO. A round that is missing or has no mode gives -1, so
    // adding or removing a mode also counts as a change.
    const std::array<const TKORunde*, 3> runden{aDisziplin.ProfiKO(), aDisziplin.AmateurKO(), aDisziplin.RookieKO()};
    for (std::size_t i = 0; i < runden.size(); ++i)
        e.ModusKO[i] = runden[i] && runden[i]->SpielModusGR() ? runden[i]->SpielModusGR()->ModusID() : -1;
    return e;
}

bool SpielEinstellungenSichern(TDisziplin& aDisziplin, const TSpielEinstellungen& aVorher, const QString& aAnlass)
{
    // Before the start the tournament file keeps them; after the end nothing is played.
    if (!aDisziplin.Gestartet() || aDisziplin.Beendet() || SpielEinstellungen(aDisziplin) == aVorher)
        return true;
    return aDisziplin.SaveStatusAsXML(aDisziplin.Bezeichnung() + QStringLiteral(": ") + aAnlass).has_value();
}
