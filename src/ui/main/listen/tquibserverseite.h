#pragma once

// The page "Quib-Server" of the data owner in multi-user operation: its one button restarts the
// multi-user server task (the clients register again with their next program start).

#include <QWidget>

#include <memory>

namespace Ui {
class TQuibServerSeite;
}

class TQuibServerSeite : public QWidget
{
    Q_OBJECT
public:
    explicit TQuibServerSeite(QWidget* aParent = nullptr);
    ~TQuibServerSeite() override;

    void WendeTexteAn();
    // "Server neu starten": ends the running server task and starts a new one; the instance
    // stays the data owner. Nothing without a data hub or on a client.
    void BtnQuibServerNeuStartenClick();

private:
    std::unique_ptr<Ui::TQuibServerSeite> FUi;
};
