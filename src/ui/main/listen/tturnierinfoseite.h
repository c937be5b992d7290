#pragma once

// The page "Turnierinfo": the participant counts of the running tournament and the entry fees
// they add up to. The per-head amounts only calculate; nothing is written back.

#include <QWidget>

#include <memory>

namespace Ui {
class TTurnierinfoSeite;
}

class TTurnierinfoSeite : public QWidget
{
    Q_OBJECT
public:
    explicit TTurnierinfoSeite(QWidget* aParent = nullptr);
    ~TTurnierinfoSeite() override;

    // Recounts the participants, shows the counts, takes the tournament's amounts and
    // computes the totals.
    void MenuItemTurnierinfoClick();
    void WendeTexteAn();

private:
    // A per-head amount changed: every total from the current counts.
    void BerechneSummen();

    std::unique_ptr<Ui::TTurnierinfoSeite> FUi;
};
