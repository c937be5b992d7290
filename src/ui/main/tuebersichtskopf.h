#pragma once

// The column captions above the overview's table rows ("Tisch", "Disziplin", "Runde", "Team 1",
// "Team 2", "Zeiten"). Each caption stands over its column: the columns are read from the row
// of a running match where one is shown, else laid out as such a row would lay them out, and
// follow every resize of the headline or the rows and every change of language.

#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

class TUebersichtsKopf : public QObject
{
    Q_OBJECT

public:
    struct TKoepfe {
        QLabel* Tisch = nullptr;
        QLabel* Disziplin = nullptr;
        QLabel* Runde = nullptr;
        QLabel* Team1 = nullptr;
        QLabel* Team2 = nullptr;
        QLabel* Zeiten = nullptr;
    };

    // Takes the captions out of aKopf's layout; aZeilen holds the rows of the tables in use.
    TUebersichtsKopf(QWidget* aKopf, QWidget* aZeilen, const TKoepfe& aKoepfe, QObject* aParent = nullptr);

    // Places the captions now.
    void Ausrichten();

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override;

private:
    QPointer<QWidget> FKopf;
    QPointer<QWidget> FZeilen;
    TKoepfe FKoepfe;
    bool FAngefordert = false;
};
