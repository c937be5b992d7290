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
