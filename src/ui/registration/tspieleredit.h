#pragma once

// An edit that holds one player: the member boxes of a team-competition entry. Setting the
// player shows his name with first name, player number and licence; typing into the box is
// the search for the next member.

#include <QLineEdit>

class TSpieler;

class TSpielerEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TSpielerEdit(QWidget* aParent = nullptr);

    [[nodiscard]] TSpieler* Spieler() const { return FSpieler; }
    void SetSpieler(TSpieler* aSpieler);

private:
    TSpieler* FSpieler = nullptr;
};
