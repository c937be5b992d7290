#pragma once

// The roll-out "Spieler suchen" of the left bar: finds running matches by a part of a team
// name; a click on a found match asks the main window to scroll the overview to its table.

#include <QGroupBox>

#include <memory>

class QLineEdit;
class QListWidget;
class TSpiel;
namespace Ui {
class TSpielerSuche;
}

class TSpielerSuche : public QGroupBox
{
    Q_OBJECT
public:
    explicit TSpielerSuche(QWidget* aParent = nullptr);
    ~TSpielerSuche() override;

    QLineEdit* EditSuchtext() const;
    QListWidget* ListBoxSpielerSuchen() const;
    // The match of the selected item; nullptr without one.
    [[nodiscard]] TSpiel* GewaehltesSpiel() const;
    void WendeTexteAn();

signals:
    // A found match was chosen (click, or Enter in the edit).
    void SpielGewaehlt(TSpiel* aSpiel);

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;

private:
    void EditSuchtextChange(const QString& aText);
    void ListBoxSpielerSuchenClick();

    std::unique_ptr<Ui::TSpielerSuche> FUi;
    // Set on entering the edit: the next mouse press selects the whole text.
    bool FGanzMarkieren = false;
};
