#pragma once

// A translator: reads the texts of one catalogue context in its own active language. The
// translation module has one for the program's "IDS_" texts; forms may hold their own.

#include <QString>

#include <atomic>

#include "utility/textkatalog.h"

class QTime;

class TTextUebersetzer
{
public:
    explicit TTextUebersetzer(QString aKontext, TSprache aSprache = TSprache::Deutsch);

    TTextUebersetzer(const TTextUebersetzer&) = delete;
    TTextUebersetzer& operator=(const TTextUebersetzer&) = delete;

    const QString& Kontext() const { return FKontext; }

    // Read from any thread; set by the user-interface thread.
    TSprache Sprache() const { return FSprache.load(std::memory_order_relaxed); }
    void SetSprache(TSprache aSprache) { FSprache.store(aSprache, std::memory_order_relaxed); }

    // The text of aID in the active language; German when that one is empty; an identifier
    // the catalogue lacks gives the empty text. Blanks at either end are part of the text.
    [[nodiscard]] QString GetTextOrDefault(const QString& aID) const;

    // Some entries are format patterns rather than texts ("hh:nn", "#0.00", ...): these
    // format a value with the pattern of aID in the active language.
    [[nodiscard]] QString FormatiereZeit(const QString& aID, const QTime& aZeit) const;
    [[nodiscard]] QString FormatiereZahl(const QString& aID, double aWert) const;

private:
    QString FKontext;
    std::atomic<TSprache> FSprache;
};
