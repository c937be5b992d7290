#pragma once

// What the screenshot program's source files share: the entry of each file's scenario, and how
// a scenario saves one of its windows.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <cstdio>

class TFormTurnier;

// Shows aFenster in front, lets it lay itself out, saves it as aDatei and says so.
inline bool Speichere(QWidget& aFenster, const QString& aDatei)
{
    aFenster.show();
    aFenster.raise();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const bool ok = aFenster.grab().save(aDatei);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "geschrieben:" : "nicht geschrieben:", qPrintable(aDatei));
    return ok;
}

// The result dialogs (screenshots_ergebnis.cpp).
bool ErgebnisDialogeFotografieren(const QString& aZiel);
// The display settings' dialogs (screenshots_anzeigeeinst.cpp).
bool AnzeigeDialogeFotografieren(const QString& aZiel);
// The overview with calls and a re-call (screenshots_uebersicht.cpp).
bool UebersichtFotos(TFormTurnier& aFenster, const QString& aZiel);
// The registration lists on a screen (screenshots_meldungen.cpp).
bool MeldungenFotos(TFormTurnier& aFenster, const QString& aZiel);
// The menus opened (screenshots_menue.cpp).
bool MenueFotos(TFormTurnier& aFenster, const QString& aZiel);
// The lists and the information screen in each language (screenshots_sprachen.cpp).
bool SprachenFotos(TFormTurnier& aFenster, const QString& aZiel);
