/*
 * Builds a player purely from an integer key, so a key gives the same name and numbers in each
 * run, and hands it to the data hub.
 */
#pragma once

// Players with believable names for the benchmarks that show rows on screens.

#include <QString>

#include <iterator>
#include <memory>

#include "model/tdaten.h"
#include "model/tspieler.h"

inline TSpieler* BenchSpieler(TDaten& aDaten, int aSchluessel)
{
    static const char* const namen[] = {"Bauer",  "Schneider", "Hoffmann", "Zimmermann", "Krüger",
                                        "Wagner", "Becker",    "Schulz",   "Richter",    "Klein",
                                        "Wolf",   "Neumann",   "Schwarzenberger", "Lehmann"};
    static const char* const vornamen[] = {"Anna", "Lukas", "Marie", "Jonas", "Lena", "Felix", "Sophie", "Paul"};
    auto spieler = std::make_unique<TSpieler>();
    spieler->SetID(aSchluessel + 1);
    spieler->SetSpielernummer(QStringLiteral("07-%1").arg(aSchluessel + 1));
    spieler->SetNachname(QString::fromUtf8(namen[aSchluessel % std::size(namen)]));
    // The first name changes every third key. Full names can repeat: keys 2 and 72 both give Anna
    // Hoffmann, with IDs 3 and 73.
    spieler->SetVorname(QString::fromUtf8(vornamen[(aSchluessel / 3) % std::size(vornamen)]));
    // Ownership moves to the hub; the caller must not delete the returned pointer.
    return aDaten.AddSpieler(std::move(spieler));
}
