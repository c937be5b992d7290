/*
 * Builds the common ground for display tests: SetUp gives the hub a recording main window and a
 * discipline in slot 0, and shows an empty host widget. Tests then create matches by a state
 * number; each match makes its own teams and players, and the fixture owns it until TearDown.
 * Match times are counted back from the fixed moment FJetzt, so they do not depend on the real
 * clock.
 */
#pragma once

// A data hub with a tournament, a discipline "OD" with teams and a shown host window for the
// panels and rows, the main window recorded; matches are built in the states the engines give.

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "engines/tdisziplin.h"
#include "engines/turnierfixture.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "support/recordingports.h"

class AnzeigeTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        FDaten->SetHauptfenster(&FFenster);
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"));
        FHost = std::make_unique<QWidget>();
        FHost->resize(1000, 700);
        FHost->show();
    }
    void TearDown() override
    {
        // Widgets still parented to the host are deleted with it, while the matches they may show
        // still exist; the matches then go before the base fixture tears down.
        FHost.reset();
        FSpiele.clear();
        TurnierDisziplinTest::TearDown();
    }

    TTeam* Team(const QString& aName1, const QString& aName2 = QString())
    {
        TSpieler* s1 = Spieler(aName1);
        TSpieler* s2 = aName2.isEmpty() ? nullptr : Spieler(aName2);
        TTeam* team = NeuesTeam(FDisziplin, s1, s2);
        team->SetEinzel(s2 == nullptr);
        team->SetAngemeldet(true);
        return team;
    }
    // Each call makes a new player, even for a name used before. The ID is raised first, so the
    // first player gets 201 and "de-201"; "Ammer" becomes Aria Ammer.
    TSpieler* Spieler(const QString& aName)
    {
        ++FSpielerID;
        TSpieler* spieler = NeuerSpieler(FSpielerID, QStringLiteral("de-%1").arg(FSpielerID));
        spieler->SetVorname(aName.left(1) + QStringLiteral("ria"));
        spieler->SetNachname(aName);
        return spieler;
    }
    // A preliminary match of OD: 0 waiting, 1 on a table, 2 called (at FJetzt - aSekunden).
    TSpiel* Spiel(int aZustand, qint64 aSekunden = 0, int aTyp = TSpiel::TypVorrunde)
    {
        auto spiel = std::make_unique<TSpiel>();
        spiel->SetTeam1(Team(QStringLiteral("Alpha"), QStringLiteral("Ammer")));
        spiel->SetTeam2(Team(QStringLiteral("Beta"), QStringLiteral("Berg")));
        spiel->SetSpielTyp(aTyp);
        spiel->SetDisziplinID(0);
        spiel->SetSpielnummer(7);
        spiel->SetRundennummer(2);
        spiel->SetDisziplinBez(QStringLiteral("OD Vorr."));
        spiel->SetRundenBez(QStringLiteral("2"));
        spiel->SetTischNummer(aZustand > 0 ? 4 : 0);
        spiel->SetGestartet(aZustand > 0);
        // The start lies one minute before the call: Spiel(2, 30) starts at 13:58:30 and is called
        // at 13:59:30.
        spiel->SetStartzeit(FJetzt.addSecs(-aSekunden - 60));
        if (aZustand > 1) {
            spiel->SetAufgerufen(true);
            spiel->SetAufrufzeit(FJetzt.addSecs(-aSekunden));
        }
        // The vector holds pointers, so a match stays where it is when the vector grows, and the
        // returned pointer is valid until TearDown.
        FSpiele.push_back(std::move(spiel));
        return FSpiele.back().get();
    }
    // The colour of the grabbed widget at aPunkt.
    static QColor Pixel(QWidget* aWidget, const QPoint& aPunkt)
    {
        QApplication::processEvents();
        return aWidget->grab().toImage().pixelColor(aPunkt);
    }

    TAufrufProtokoll FProtokoll;
    RecordingHauptfenster FFenster{QStringLiteral("Haupt"), FProtokoll};
    TDisziplin* FDisziplin = nullptr;
    std::unique_ptr<QWidget> FHost;
    std::vector<std::unique_ptr<TSpiel>> FSpiele;
    QDateTime FJetzt{QDate(2026, 5, 1), QTime(14, 0)};
    int FSpielerID = 200;
};
