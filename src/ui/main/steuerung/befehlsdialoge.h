#pragma once

// The dialogs the control panel's commands show over the main window, shared by the start and
// the end-of-preliminaries commands.

#include <functional>

class QDialog;
class QWidget;
class TDisziplin;

// Shows a dialog modally; tests answer it here. Empty: QDialog::exec (see ZeigeModal).
using TDialogZeigen = std::function<void(QDialog& aDialog)>;

// The table assignment dialog.
void TischzuordnungZeigen(QWidget* aFenster, const TDialogZeigen& aZeigen);
// The settings dialog of aDisziplin (of its preliminaries when aVorrunde).
void KonfigurationZeigen(QWidget* aFenster, const TDialogZeigen& aZeigen, TDisziplin* aDisziplin, bool aVorrunde);
