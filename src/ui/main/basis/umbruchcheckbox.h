#pragma once

// A check box whose text breaks into lines at blanks when its place is narrower than the text,
// as a word-wrapped label does, instead of being cut at the edge. It stays a QCheckBox to its
// users (texts of the catalogue, clicks, tests); layouts ask it for its height at a width.

#include <QCheckBox>

class TUmbruchCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TUmbruchCheckBox(QWidget* aParent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int aBreite) const override;

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    [[nodiscard]] bool hitButton(const QPoint& aPunkt) const override;

private:
    // Room the indicator and its gap take before the text.
    [[nodiscard]] int Einzug() const;
    [[nodiscard]] QRect Textrechteck(int aBreite) const;
};
