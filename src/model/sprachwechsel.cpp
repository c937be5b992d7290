/*
 * Carries a language switch through the program in a fixed order: the log line, the data hub's
 * setting, the module's translator and last the tournament's texts, which are re-read once setting
 * and translator both hold the new language. The signal connection below is what runs the handler.
 */
#include "model/sprachwechsel.h"

#include "model/tdaten.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"

void siLangDispatcher1LanguageChanged(TDataModuleTranslation& aModul, TSprache aSprache)
{
    TNxLogger* log = getDefaultLogger();
    const QString modul =
        aModul.objectName().isEmpty() ? QStringLiteral("DataModuleTranslation") : aModul.objectName();
    QString text;
    switch (aSprache) {
    case TSprache::Deutsch:
        text = QStringLiteral("Sprache geändert auf Deutsch");
        break;
    case TSprache::Englisch:
        text = QStringLiteral("Sprache geändert auf Englisch");
        break;
    case TSprache::Franzoesisch:
        text = QStringLiteral("Sprache geändert auf Französisch");
        break;
    case TSprache::Niederlaendisch:
        break; // switched without a line
    }
    if (!text.isEmpty() && log->isInfo())
        log->info(modul, text, NXLCAT_OPTIONS);

    // Without a hub or a tournament the missing steps are skipped, while the translator still gets
    // the language.
    TDaten* daten = Daten();
    if (daten)
        daten->SetLanguage(static_cast<int>(aSprache));
    aModul.siLang_DataModuleTranslation().SetSprache(aSprache);
    if (daten && daten->Turnier())
        daten->Turnier()->Translate();
}

QMetaObject::Connection VerbindeSprachwechsel(TDataModuleTranslation& aModul)
{
    TDataModuleTranslation* modul = &aModul;
    // modul is sender and context object at once, so the captured pointer cannot outlive the
    // module.
    return QObject::connect(modul, &TDataModuleTranslation::SpracheGeaendert, modul,
                            [modul](TSprache aSprache) { siLangDispatcher1LanguageChanged(*modul, aSprache); });
}
