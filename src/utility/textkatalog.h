#pragma once

// The program's translated texts, kept as data (texts/textkatalog.json, compiled in as a
// resource) and looked up by translator context and identifier. A language without a text
// of its own shows the German one.

#include <QString>
#include <QStringList>

// The languages in the catalogue's column order; the numbers are the ones the settings store.
enum class TSprache : int {
    Deutsch = 1,  // the default
    Englisch = 2,
    Franzoesisch = 3,
    Niederlaendisch = 4,
};

// Read-only after the first look-up, which loads the catalogue once for all threads.
class TTextKatalog
{
public:
    // Context of the translation module's own texts ("IDS_" and a number).
    static QString KontextDataModuleTranslation() { return QStringLiteral("DataModuleTranslation"); }
    // Context of the captions of the standard message boxes and their buttons.
    static QString KontextDialoge() { return QStringLiteral("Dialogs"); }

    // The text of aID in aSprache; when that text is empty (or the language unknown), the
    // German text; an unknown context or identifier gives the empty text.
    [[nodiscard]] static QString Text(const QString& aKontext, const QString& aID, TSprache aSprache);
    // Number of identifiers in a context (0 for an unknown one).
    [[nodiscard]] static int Anzahl(const QString& aKontext);
    // The identifiers of a context, in no particular order.
    [[nodiscard]] static QStringList Identifikatoren(const QString& aKontext);
    // Loads the catalogue now, on the caller's thread: the program's start has it read beside
    // its window's set-up, and a first look-up meanwhile waits for that read instead of
    // reading it again.
    static void Vorladen();
};

// A message of the core or the database layer, which are written in German, in aSprache. The
// catalogue's context "Meldungen" holds each message form with its variable parts as %1, %2 ...
// (the German form is the key); the parts are translated the same way, so a reason inside a
// message follows the language too. A message of several lines is translated line by line. A
// message the catalogue does not know stays as it is.
[[nodiscard]] QString MeldungUebersetzen(const QString& aMeldung, TSprache aSprache);

// The colon that ends a label put together from a text of aSprache: French sets a no-break space
// before it ("Droits d'inscription :"), so that a wrapped label never starts a line with the colon;
// the other languages none.
[[nodiscard]] QString Doppelpunkt(TSprache aSprache);

// Caption of a standard message box or button ("Abort", "All", "Cancel", "Confirm", "Error",
// "Help", "Ignore", "Information", "No", "No To All", "OK", "Retry", "Warning", "Yes",
// "Yes To All") in aSprache; German where the language has none, empty for an unknown caption.
[[nodiscard]] QString StandardDialogText(const QString& aCaption, TSprache aSprache);
