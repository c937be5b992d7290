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

protected:
    void resizeEvent(QResizeEvent* aEreignis) override;

private:
    // A per-head amount changed: every total from the current counts.
    void BerechneSummen();
    // The counts beside the fees where both fit, else above them (on a laptop's screen beside
    // the left bar, and in the longer French captions).
    void OrdneKaestenAn();

    std::unique_ptr<Ui::TTurnierinfoSeite> FUi;
};
