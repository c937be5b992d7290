#pragma once

// Steps of the start chain's registration dialog that tests take as a director does: players put
// into the register, and singles registered by a double click on a player and a click on the
// button the dialog offers for the discipline.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/tdaten.h"
#include "model/tspieler.h"
#include "ui/registration/anmeldemodelle.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tneuesturnierdlgv2.h"
#include "ui_tteamsdlg.h"

namespace anmeldehilfen {

// Four players more in the register (ids from aErsteID, numbers "<aVorsilbe>-0" ...).
inline void VierSpielerAnlegen(TDaten& aDaten, std::vector<TSpieler*>& aSpieler, qint64 aErsteID = 900,
                               const QString& aVorsilbe = QStringLiteral("07"), const QString& aNachname = QStringLiteral("Spieler"))
{
    for (int i = 0; i < 4; ++i) {
        auto s = std::make_unique<TSpieler>();
        s->SetID(aErsteID + i);
        s->SetSpielernummer(QStringLiteral("%1-%2").arg(aVorsilbe).arg(i));
        s->SetVorname(QStringLiteral("Vorname%1").arg(i));
        s->SetNachname(aNachname + QString::number(i));
        s->SetGeschlecht(true);
        s->SetKategorie(1);
        s->SetLizenz(QStringLiteral("A"));
        s->SetMitgliedsstatus(1);
        aSpieler.push_back(aDaten.AddSpieler(std::move(s)));
    }
}

// aText without byte-order marks, as a text pasted with one shows.
inline QString OhneMarke(QString aText)
{
    return aText.remove(QChar(0xFEFF));
}

// aSpieler chosen in the player list by a click and a double click; the singles buttons the
// dialog then offers.
inline std::vector<QPushButton*> EinzelKnoepfe(TTeamsDlg& aTeams, TSpieler* aSpieler)
{
    QTableView* grid = aTeams.Oberflaeche().GridSpieler;
    const auto& liste = aTeams.SpielerModell()->Spieler();
    const auto it = std::find(liste.begin(), liste.end(), aSpieler);
    EXPECT_NE(it, liste.end());
    if (it == liste.end())
        return {};
    const QModelIndex index = grid->model()->index(static_cast<int>(it - liste.begin()), 1);
    grid->scrollTo(index);
    const QPoint punkt = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, punkt);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, punkt);
    std::vector<QPushButton*> knoepfe;
    for (int i = 1; i <= 6; ++i)
        if (QPushButton* k = aTeams.EinzelKnopf(1, i); k->isVisible())
            knoepfe.push_back(k);
    return knoepfe;
}

// The texts of those buttons, without byte-order marks.
// The visible pair button of the registration dialog whose text ends with aKuerzel (the
// discipline's short name), or null.
inline QPushButton* PaarKnopf(TTeamsDlg& aTeams, const QString& aKuerzel)
{
    for (int i = 1; i <= 6; ++i)
        if (QPushButton* knopf = aTeams.PaarKnopf(i); knopf && knopf->isVisible() && knopf->text().endsWith(aKuerzel))
            return knopf;
    return nullptr;
}

// The tournament dialog: aName in Halle, the open singles alone, "Liveticker" as aLive, "Weiter".
// Check boxes are clicked on their text, as a director does.
inline void TurnierdialogAusfuellen(TNeuesTurnierDlgV2& aDialog, const QString& aName, bool aLive)
{
    const auto klick = [](QAbstractButton* aKnopf) {
        const bool mitText = !aKnopf->inherits("QPushButton");
        QTest::mouseClick(aKnopf, Qt::LeftButton, {}, mitText ? QPoint(6, aKnopf->height() / 2) : aKnopf->rect().center());
    };
    Ui::TNeuesTurnierDlgV2& ui = *aDialog.ui;
    ui.CBxName->setEditText(aName);
    QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
    if (ui.CheckBoxOffenesDoppel->isChecked())
        klick(ui.CheckBoxOffenesDoppel);
    if (!ui.CheckBoxOffenesEinzel->isChecked())
        klick(ui.CheckBoxOffenesEinzel);
    if (ui.CheckBoxOeffentlich->isChecked() != aLive)
        klick(ui.CheckBoxOeffentlich);
    ASSERT_EQ(ui.CheckBoxOeffentlich->isChecked(), aLive);
    klick(ui.BtnWeiter);
}

inline QStringList EinzelKnopftexte(TTeamsDlg& aTeams, TSpieler* aSpieler)
{
    QStringList texte;
    for (const QPushButton* k : EinzelKnoepfe(aTeams, aSpieler))
        texte << OhneMarke(k->text());
    return texte;
}

// aSpieler registered for a singles discipline, each by a double click and the button whose text
// is aKnopf ("Anmelden OE", "Voranmelden OE").
inline void EinzelRegistrieren(TTeamsDlg& aTeams, const std::vector<TSpieler*>& aSpieler, const QString& aKnopf)
{
    aTeams.resize(1264, 782);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&aTeams));
    for (TSpieler* s : aSpieler) {
        QPushButton* knopf = nullptr;
        for (QPushButton* k : EinzelKnoepfe(aTeams, s))
            if (OhneMarke(k->text()) == OhneMarke(aKnopf))
                knopf = k;
        ASSERT_NE(knopf, nullptr) << aKnopf.toStdString();
        QTest::mouseClick(knopf, Qt::LeftButton);
    }
}

} // namespace anmeldehilfen
