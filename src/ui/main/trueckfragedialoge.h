#pragma once

// The prompt port as modal message boxes over the main window, with the standard captions of
// the program's language; the engines' German texts are shown in that language too.

#include <QMessageBox>

#include "model/ports/irueckfrageport.h"

class QWidget;

class TRueckfrageDialoge : public IRueckfragePort
{
public:
    explicit TRueckfrageDialoge(QWidget* aFenster) : FFenster(aFenster) {}

    [[nodiscard]] TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe) override;

    // The buttons of a box, and the answer a pressed button (or the box closed) gives.
    [[nodiscard]] static QMessageBox::StandardButtons Knoepfe(TRueckfrageKnoepfe aKnoepfe);
    [[nodiscard]] static TRueckfrageAntwort Antwort(QMessageBox::StandardButton aKnopf, TRueckfrageKnoepfe aKnoepfe);

private:
    QWidget* FFenster;
};
