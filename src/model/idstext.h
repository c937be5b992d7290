#pragma once

// The translation module's text of an "IDS_" identifier in the active language; German
// from the catalogue while no translation module exists (start-up, tools, tests).

#include <QString>

#include "utility/tdatamoduletranslation.h"
#include "utility/textkatalog.h"

[[nodiscard]] inline QString IdsText(const QString& aID)
{
    if (const TDataModuleTranslation* modul = DataModuleTranslation())
        return modul->GetTextOrDefault(aID);
    return TTextKatalog::Text(TTextKatalog::KontextDataModuleTranslation(), aID, TSprache::Deutsch);
}

// The language IdsText reads in.
[[nodiscard]] inline TSprache IdsSprache()
{
    const TDataModuleTranslation* modul = DataModuleTranslation();
    return modul ? modul->siLang_DataModuleTranslation().Sprache() : TSprache::Deutsch;
}

// IdsText of one identifier, looked up again only when the language changed: for texts built
// over and over (every match action carries one). One instance per identifier and thread.
class TIdsTextGemerkt
{
public:
    const QString& Text(const QString& aID)
    {
        const TSprache sprache = IdsSprache();
        if (!FGelesen || sprache != FSprache) {
            FText = IdsText(aID);
            FSprache = sprache;
            FGelesen = true;
        }
        return FText;
    }

private:
    QString FText;
    TSprache FSprache = TSprache::Deutsch;
    bool FGelesen = false;
};
