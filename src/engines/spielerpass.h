#pragma once

// A player in the "sport" result exports: one rule for the preliminary lists and the brackets,
// so both show the same element and pass for the same player.

#include <QString>

#include <optional>

#include <pugixml.hpp>

class TSpieler;

// The pass by federation version: 1 the player number of a member (status 1 or 2), else "-";
// 2 and 4 the digits behind "nl", 3 those behind "ch" (up to five, without leading zeros; a
// number without the prefix gives "-", one whose digits are not a number "-" and a logged
// warning); none for a version without passes.
[[nodiscard]] std::optional<QString> Spielerpass(const TSpieler& aSpieler, int aVersion);

// A "spieler" element below aMeldung: name, surname, first name, club and, where aVersion has
// one, the pass.
void SpielerElement(pugi::xml_node aMeldung, const TSpieler& aSpieler, int aVersion);
