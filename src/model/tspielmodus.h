#pragma once

// Play modes: how many sets a match has, how many goals win a set, how the deciding set ends.
// Disciplines choose one per round kind from the list the program keeps in "Spielmodi.xml".

#include <QByteArray>
#include <QString>

#include <tl/expected.hpp>

#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}

class TSpielmodus
{
public:
    TSpielmodus() = default;
    TSpielmodus(int aModusID, const QString& aBezeichnung, int aAnzahlSaetze, int aToreSatzgewinn,
                bool aEntscheidungssatzVerl, int aMaxToreEntscheidungssatz, bool aUnentschiedenMoeglich);

    int ModusID() const { return FModusID; }
    void SetModusID(int aValue) { FModusID = aValue; }
    const QString& Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& aValue) { FBezeichnung = aValue; }
    // The most sets a match has.
    int AnzahlSaetze() const { return FAnzahlSaetze; }
    void SetAnzahlSaetze(int aValue) { FAnzahlSaetze = aValue; }
    // Goals that win a set.
    int ToreSatzgewinn() const { return FToreSatzgewinn; }
    void SetToreSatzgewinn(int aValue) { FToreSatzgewinn = aValue; }
    // The deciding set goes on past ToreSatzgewinn, up to MaxToreEntscheidungssatz.
    bool EntscheidungssatzVerl() const { return FEntscheidungssatzVerl; }
    void SetEntscheidungssatzVerl(bool aValue) { FEntscheidungssatzVerl = aValue; }
    int MaxToreEntscheidungssatz() const { return FMaxToreEntscheidungssatz; }
    void SetMaxToreEntscheidungssatz(int aValue) { FMaxToreEntscheidungssatz = aValue; }
    bool UnentschiedenMoeglich() const { return FUnentschiedenMoeglich; }
    void SetUnentschiedenMoeglich(bool aValue) { FUnentschiedenMoeglich = aValue; }

    friend bool operator==(const TSpielmodus&, const TSpielmodus&) = default;

private:
    int FModusID = 0;
    QString FBezeichnung;
    int FAnzahlSaetze = 0;
    int FToreSatzgewinn = 0;
    bool FEntscheidungssatzVerl = false;
    int FMaxToreEntscheidungssatz = 0;
    bool FUnentschiedenMoeglich = false;
};

// The program's play modes in list order, each under its `Bezeichnung`. The list owns the modes
// for the whole run; disciplines keep plain pointers to them.
class TSpielModi
{
public:
    int Count() const { return static_cast<int>(fModi.size()); }
    // nullptr out of range.
    TSpielmodus* Spielmodus(int aIndex) const;
    // The first mode with that name, compared without regard to case; -1 when none.
    int IndexOf(const QString& aBezeichnung) const;
    TSpielmodus* Add(std::unique_ptr<TSpielmodus> aModus);

private:
    std::vector<std::unique_ptr<TSpielmodus>> fModi;
};

// The five modes the program starts with when it has no play-mode file.
[[nodiscard]] TSpielModi ErstelleStandardSpielmodi();

// Appends the "Spielmodus" element of the play-mode file for `aModus` to `aEltern`.
pugi::xml_node GetSpielModusAsXML(pugi::xml_node aEltern, const TSpielmodus& aModus);
// Reads every child of the document element "Spielmodi" as a play mode. A missing child element
// or a value that does not convert is an error, and no list is returned.
[[nodiscard]] tl::expected<TSpielModi, QString> SetSpielmodiFromXML(const pugi::xml_node& aSpielmodi);

// The play-mode file as text (XML 1.0, UTF-8, indented).
[[nodiscard]] QByteArray SpielmodiAlsXML(const TSpielModi& aSpielModi);
// Writes `aConfigVerz` + "Spielmodi.xml" atomically, replacing the file.
[[nodiscard]] tl::expected<void, QString> SaveSpielmodiAsXML(const TSpielModi& aSpielModi, const QString& aConfigVerz);
// Loads `aConfigVerz` + "Spielmodi.xml". Without the file the five built-in modes are created and
// written. A file that cannot be read is put aside as "Spielmodi.xml.defekt-<time>" with a
// warning and the built-in modes take its place, so the program always starts with play modes.
[[nodiscard]] TSpielModi SpielModiLaden(const QString& aConfigVerz);
