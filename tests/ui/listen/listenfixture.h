/*
 * Puts players into the register, clicks a table header and reads a grid column back as text, on
 * top of the tournament and worker bus from engines/busfixture.h. There is no SetUp here, so a
 * derived fixture or a test calls Register() itself; until then the three player pointers are
 * null. Spalte() and Liste() both return string lists, which lets a test compare a whole column
 * with one comma-separated literal.
 */
#pragma once

// A tournament with a recording worker bus and a few players in the register, for driving the
// list pages and the upload page with real clicks and keys.

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "engines/busfixture.h"
#include "model/tspieler.h"
#include "utility/tdatamoduletranslation.h"

class ListenSeitenTest : public TurnierMitBusTest
{
protected:
    TSpieler* Spieler(qint64 aID, const QString& aNummer, const QString& aNachname, const QString& aVorname,
                      int aJahr, int aKategorie, bool aMann, int aStatus, const QString& aVerein = QString())
    {
        TSpieler* s = NeuerSpieler(aID, aNummer);
        s->SetNachname(aNachname);
        s->SetVorname(aVorname);
        s->SetGeburtsjahr(aJahr);
        s->SetKategorie(aKategorie);
        s->SetGeschlecht(aMann);
        s->SetMitgliedsstatus(aStatus);
        s->SetVerein(aVerein);
        s->SetAnzahlDiszip(1);
        return s;
    }

    // The register: three players with different surnames, birth years and statuses.
    void Register()
    {
        FMeier = Spieler(1, QStringLiteral("100"), QStringLiteral("Meier"), QStringLiteral("Eva"), 1985, 2, false, 1,
                         QStringLiteral("TFC Nord"));
        // Years and numbers are chosen so that sorting by text and by value differ: as text 1985
        // comes before 985 and "100" before "7", by value it is the other way round.
        FAbel = Spieler(2, QStringLiteral("12"), QStringLiteral("Abel"), QStringLiteral("Tom"), 985, 4, true, 2,
                        QStringLiteral("Kicker"));
        FZorn = Spieler(3, QStringLiteral("7"), QStringLiteral("Zorn"), QStringLiteral("Max"), 2001, 1, true, 5,
                        QStringLiteral("Süd"));
    }

    static void KlickKopf(QTableView& aGrid, int aSpalte)
    {
        // The click must go to the header's viewport, and the x position is counted in that
        // viewport too, so the column has to be scrolled into view.
        QHeaderView* kopf = aGrid.horizontalHeader();
        const int x = kopf->sectionViewportPosition(aSpalte) + kopf->sectionSize(aSpalte) / 2;
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(x, kopf->height() / 2));
    }

    static QStringList Spalte(const QTableView& aGrid, int aSpalte)
    {
        QStringList texte;
        // Cells carry padding blanks, such as " Abel" or "1  ", which are cut here; a test about
        // the padding has to read the model index directly.
        for (int zeile = 0; zeile < aGrid.model()->rowCount(); ++zeile)
            texte << aGrid.model()->index(zeile, aSpalte).data().toString().trimmed();
        return texte;
    }

    static QStringList Liste(const char* aText)
    {
        // Empty parts are dropped, so "" yields an empty list, equal to a grid without rows, and
        // not a list holding one empty text.
        return QString::fromUtf8(aText).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    TSpieler* FMeier = nullptr;
    TSpieler* FAbel = nullptr;
    TSpieler* FZorn = nullptr;
};
