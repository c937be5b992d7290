#pragma once

// The main window's own tooltip: a framed label above every other control, placed next to the
// mouse (kept inside the window) or centred over the main panel for messages of long steps.

#include <QFrame>

#include <optional>

class QLabel;

class TTooltipPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TTooltipPanel(QWidget* aParent);

    // Shows aText at aPunkt (parent coordinates; nullopt: centred over aHaupt).
    void Zeige(const std::optional<QPoint>& aPunkt, const QString& aText, const QRect& aHaupt);

    QLabel* LblTooltip = nullptr;
};
