#pragma once

// Tells the director that the program is busy for as long as a step runs: the hourglass and the
// main window's notice centred over its main panel, both taken back on every way out of the
// step, also when it fails or throws. User-interface thread only.

#include <QPoint>
#include <QString>

#include "model/ports/ihauptfensterport.h"

class TWarteHinweis
{
public:
    // Without a main window nothing is shown.
    TWarteHinweis(IHauptfensterPort* aFenster, const QString& aText) : FFenster(aFenster)
    {
        if (!FFenster)
            return;
        FFenster->SetSanduhr(true);
        // (-1, -1) centres the notice over the main panel.
        FFenster->ShowToolTip(QPoint(-1, -1), aText);
    }
    ~TWarteHinweis()
    {
        if (!FFenster)
            return;
        FFenster->SetSanduhr(false);
        FFenster->HideToolTip();
    }
    TWarteHinweis(const TWarteHinweis&) = delete;
    TWarteHinweis& operator=(const TWarteHinweis&) = delete;

private:
    IHauptfensterPort* FFenster;
};
