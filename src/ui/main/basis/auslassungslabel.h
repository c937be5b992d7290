#pragma once

// A one-line label that cuts its text at the end with "…" where its place is narrower than the
// text, instead of cutting it at the edge or pushing its neighbours aside: a long name beside
// buttons stays readable up to where it ends and shows whole in the tooltip. text() stays the
// whole text.

#include <QLabel>

class TAuslassungsLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TAuslassungsLabel(QWidget* aParent = nullptr);

    // As narrow as "…": the layout gives the label what its neighbours leave.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    bool event(QEvent* aEvent) override;

private:
    [[nodiscard]] bool Gekuerzt() const;
};
