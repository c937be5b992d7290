#pragma once

// What happens when the user switches the language: the translation module reports the new
// language, and the program's texts follow it (the setting, the tournament's objects and,
// through them, the views).

#include <QMetaObject>

#include "utility/textkatalog.h"

class TDataModuleTranslation;

// The handler of the module's language-changed signal: logs the switch (not for Dutch), stores
// the language in the settings, gives it to the module's translator and re-reads the texts of
// the current tournament.
void siLangDispatcher1LanguageChanged(TDataModuleTranslation& aModul, TSprache aSprache);

// Connects the handler to aModul's signal; the connection ends with the module.
QMetaObject::Connection VerbindeSprachwechsel(TDataModuleTranslation& aModul);
