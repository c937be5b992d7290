#pragma once

// The translation module: holds the active language of the program (the language dispatcher)
// and the translator of the program's "IDS_" texts. One instance per process, owned by the
// main window and reached through DataModuleTranslation().

#include <QObject>

#include <atomic>

#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

class TDataModuleTranslation : public QObject
{
    Q_OBJECT

public:
    // Becomes the process-wide instance unless one exists already.
    explicit TDataModuleTranslation(QObject* aParent = nullptr);
    ~TDataModuleTranslation() override;

    // The dispatcher's active language; read from any thread.
    TSprache Sprache() const { return FSprache.load(std::memory_order_relaxed); }
    // Makes aSprache active for the module's translator and, when it differs from the
    // current one, reports it through SpracheGeaendert (user-interface thread only).
    void SetSprache(TSprache aSprache);

    TTextUebersetzer& siLang_DataModuleTranslation() { return FsiLang_DataModuleTranslation; }
    const TTextUebersetzer& siLang_DataModuleTranslation() const { return FsiLang_DataModuleTranslation; }

    // Shortcut for siLang_DataModuleTranslation().GetTextOrDefault(aID).
    [[nodiscard]] QString GetTextOrDefault(const QString& aID) const
    {
        return FsiLang_DataModuleTranslation.GetTextOrDefault(aID);
    }

signals:
    // The dispatcher's language-changed event.
    void SpracheGeaendert(TSprache aSprache);

private:
    std::atomic<TSprache> FSprache{TSprache::Deutsch};
    TTextUebersetzer FsiLang_DataModuleTranslation;
};

// The process-wide translation module; nullptr while none exists.
TDataModuleTranslation* DataModuleTranslation();
// The language of the translation module; German while none exists.
TSprache AktiveSprache();
