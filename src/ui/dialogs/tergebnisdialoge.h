#pragma once

// The result dialogs as the core asks for them: each question opens its dialog modally over
// the main window and hands the answer back; the dialog is gone when the call returns.

#include <QPointer>
#include <QWidget>

#include "model/ports/iergebnisport.h"

class TErgebnisDialoge : public IErgebnisPort
{
public:
    // aOwner: the window the dialogs open over (may be nullptr).
    explicit TErgebnisDialoge(QWidget* aOwner = nullptr) : FOwner(aOwner) {}

    [[nodiscard]] TErgebnisEingabe ErgebnisEingeben(const TSpiel& aSpiel, bool aAendern) override;
    [[nodiscard]] TGewinnerAuswahl GewinnerAendern(const TSpiel& aSpiel) override;

private:
    QPointer<QWidget> FOwner;
};
