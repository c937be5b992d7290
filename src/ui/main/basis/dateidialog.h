#pragma once

// File dialogs in the program's language rather than the system's.

#include <QString>

class QWidget;

// The file to open, or to save under; empty when cancelled. aFilter as for QFileDialog
// ("CSV-Dateien (*.csv)").
[[nodiscard]] QString DateiOeffnen(QWidget* aParent, const QString& aTitel, const QString& aOrdner = {},
                                   const QString& aFilter = {});
[[nodiscard]] QString DateiSpeichern(QWidget* aParent, const QString& aTitel, const QString& aVorschlag = {},
                                     const QString& aFilter = {});
// A text of the file dialogs' own (titles, file types) in the program's language.
[[nodiscard]] QString DateidialogText(const char* aID);
