#pragma once

// A Swiss discipline started the way a director starts it in the main window: a new tournament
// with one discipline "OD", its teams signed in, tables for it, the information screen shown,
// and the start clicked on the discipline's control panel with the start dialogs answered.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"
#include "support/turnierablauf.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/tformturnier.h"

namespace hauptfenstertest {

// aTeams teams on aTische tables in the shown window aFenster; returns the started discipline.
// aTeamsAusstatten gives the teams their players before the start.
inline TDisziplin* StarteSchweizerOD(TFormTurnier& aFenster, int aTeams, int aTische,
                                     const std::function<void(TDisziplin&)>& aTeamsAusstatten = {})
{
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(0);
    neu->SetBezeichnung(QStringLiteral("OD"));
    neu->SetMaxRunden(5);
    TDisziplin* od = neu.get();
    Daten()->Turnier()->SetDisziplin(0, std::move(neu));
    for (int i = 0; i < aTeams; ++i) {
        TTeam* team = od->AddTeam(std::make_unique<TTeam>(-1, 0));
        team->SetTeamnr(i + 1);
        team->SetAngemeldet(true);
    }
    if (aTeamsAusstatten)
        aTeamsAusstatten(*od);
    NeueTische(*Daten(), aTische, {0});
    GTurnierController()->SetTurnier(Daten()->Turnier());
    aFenster.TurnierInstallieren(Daten()->Turnier());
    aFenster.TurnierAnzeigen();
    if (!aFenster.InfofensterSichtbar())
        aFenster.BtnInfofensterClick();
    aFenster.SetStartDialogAnzeige([](QDialog& aDialog) {
        if (auto* schweizer = aDialog.findChild<QRadioButton*>(QStringLiteral("RBtnSchweizerSystem"))) {
            schweizer->setChecked(true);
            aDialog.findChild<QPushButton*>(QStringLiteral("BtnStarten"))->click();
        } else if (auto* weiter = aDialog.findChild<QPushButton*>(QStringLiteral("BtnWeiter"))) {
            weiter->click();
        }
    });
    auto* knopf = aFenster.RollOutVon(0)->Element<QPushButton>("BtnStarten");
    EXPECT_NE(knopf, nullptr);
    if (knopf)
        QTest::mouseClick(knopf, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(od->Gestartet());
    return od;
}

} // namespace hauptfenstertest
