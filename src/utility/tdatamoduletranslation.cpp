/*
 * Keeps one process-wide pointer to the translation module: the first object constructed takes it,
 * and AktiveSprache reads the language through it.
 */
#include "utility/tdatamoduletranslation.h"

namespace {

std::atomic<TDataModuleTranslation*> GDataModuleTranslation{nullptr};

} // namespace

TDataModuleTranslation::TDataModuleTranslation(QObject* aParent)
    : QObject(aParent)
    , FsiLang_DataModuleTranslation(TTextKatalog::KontextDataModuleTranslation())
{
    TDataModuleTranslation* erwartet = nullptr;
    GDataModuleTranslation.compare_exchange_strong(erwartet, this);
}

TDataModuleTranslation::~TDataModuleTranslation()
{
    // Clears the pointer only if it names this object; destroying a second module leaves the first
    // registered.
    TDataModuleTranslation* erwartet = this;
    GDataModuleTranslation.compare_exchange_strong(erwartet, nullptr);
}

void TDataModuleTranslation::SetSprache(TSprache aSprache)
{
    // Switched before the signal, so directly connected slots already find the new language.
    FsiLang_DataModuleTranslation.SetSprache(aSprache);
    if (FSprache.exchange(aSprache) != aSprache)
        emit SpracheGeaendert(aSprache);
}

TDataModuleTranslation* DataModuleTranslation()
{
    return GDataModuleTranslation.load();
}

TSprache AktiveSprache()
{
    const TDataModuleTranslation* modul = DataModuleTranslation();
    return modul ? modul->Sprache() : TSprache::Deutsch;
}

#include "moc_tdatamoduletranslation.cpp"
