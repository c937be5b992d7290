#pragma once

// The small up-down of the control panel: two arrow buttons that step a position between a
// minimum and a maximum and write it into the line edit bound to them.

#include <QWidget>

class QLineEdit;
class QToolButton;

// A counter with up and down arrows bound to a line edit (the edit shows the position).
class TUpDown : public QWidget
{
    Q_OBJECT

public:
    explicit TUpDown(QWidget* aParent = nullptr);
    void SetBereich(int aMin, int aMax);
    void SetPosition(int aPosition);
    [[nodiscard]] int Position() const { return FPosition; }
    [[nodiscard]] int Min() const { return FMin; }
    [[nodiscard]] int Max() const { return FMax; }
    void SetEdit(QLineEdit* aEdit) { FEdit = aEdit; }

signals:
    // An arrow was clicked and moved the position.
    void Geklickt();

protected:
    void resizeEvent(QResizeEvent* aEreignis) override;

private:
    void Schritt(int aDelta);

    QToolButton* FHoch;
    QToolButton* FRunter;
    QLineEdit* FEdit = nullptr;
    int FMin = 1;
    int FMax = 100;
    int FPosition = 1;
};
