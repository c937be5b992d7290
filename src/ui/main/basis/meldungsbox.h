#pragma once

// Message boxes in the program's language: Qt's own boxes take their button captions from Qt's
// translations, which the program does not load, so they would ask "Yes"/"No" in any language.

#include <QMessageBox>
#include <QString>

#include "utility/textkatalog.h"

class QWidget;

// Shows a modal box over aParent with aText under aTitel, the buttons aKnoepfe captioned from the
// catalogue in aSprache; the button pressed (NoButton when the box was closed without one).
[[nodiscard]] QMessageBox::StandardButton ZeigeMeldungsbox(QWidget* aParent, QMessageBox::Icon aSymbol, const QString& aTitel,
                                                           const QString& aText, QMessageBox::StandardButtons aKnoepfe, TSprache aSprache);
