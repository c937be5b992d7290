// Screenshots of the display settings: the display configuration on the page of the second
// monitor (with a tournament whose disciplines stand in different phases), the name-display
// dialog and the overscan dialog.

#include "screenshots.h"

#include <QApplication>
#include <QTabWidget>

#include <cstdio>
#include <memory>

#include "engines/tdisziplin.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/dialogs/teinstellungendlg.h"
#include "ui/display/tanzeigekonfigdlg.h"
#include "ui/display/tfrmmonitor.h"
#include "ui/display/toverscandlg.h"
#include "ui_tanzeigekonfigdlg.h"

namespace {

// Builds one discipline for the picture. aSlot serves both as its ID and as its place in the
// tournament, which takes ownership.
void Disziplin(TTurnier& aTurnier, int aSlot, const QString& aName, bool aEinzel, bool aGestartet, bool aVorrundeBeendet)
{
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(aSlot);
    disziplin->SetBezeichnungLang(aName);
    disziplin->SetEinzel(aEinzel);
    disziplin->SetGestartet(aGestartet);
    disziplin->SetVorrundeBeendet(aVorrundeBeendet);
    aTurnier.SetDisziplin(aSlot, std::move(disziplin));
}

} // namespace

// Needs the data hub and at least one overview; without them it takes no picture and returns
// false, which makes the program end with 1. The tournament it sets stays in the hub afterwards.
bool AnzeigeDialogeFotografieren(const QString& aZiel)
{
    TDaten* daten = Daten();
    if (!daten || Uebersichten().empty())
        return false;
    auto turnier = std::make_unique<TTurnier>();
    Disziplin(*turnier, 0, QStringLiteral("Offenes Doppel"), false, false, false);
    // The only discipline already started, with its preliminaries not yet ended; the others show
    // the state before the start.
    Disziplin(*turnier, 1, QStringLiteral("Offenes Einzel"), true, true, false);
    Disziplin(*turnier, 4, QStringLiteral("Damen Doppel"), false, false, false);
    Disziplin(*turnier, 10, QStringLiteral("DYP"), false, false, false);
    // Further disciplines fill the right side beyond the page's height.
    for (int slot = 13; slot < 27; ++slot)
        Disziplin(*turnier, slot, QStringLiteral("Zusatzdisziplin B%1").arg(slot - 12), false, false, false);
    // Handed over with all 18 disciplines in it (four above, B1 to B14 in slots 13 to 26), before
    // the first dialog is created.
    daten->SetTurnier(std::move(turnier));

    bool ok = true;
    {
        TAnzeigeKonfigDlg dialog;
        // Reports two monitors whatever the machine has, so that the picture does not depend on
        // it. Set ahead of Init, so that the dialog is set up with this answer.
        dialog.SetMonitore([] { return std::vector<bool>{true, false}; });
        dialog.Init();
        dialog.show();
        dialog.ui->PageControlMonitore->setCurrentWidget(dialog.TabSheetsMonitor()[1]);
        ok = Speichere(dialog, aZiel + QStringLiteral("/anzeigekonfiguration.png")) && ok;
        // The same dialog again, now on the first monitor's page; Speichere processes events
        // before it grabs, so the change of page is painted.
        dialog.ui->PageControlMonitore->setCurrentWidget(dialog.TabSheetsMonitor()[0]);
        ok = Speichere(dialog, aZiel + QStringLiteral("/anzeigekonfiguration_haupt.png")) && ok;
    }
    {
        TEinstellungenDlg dialog;
        ok = Speichere(dialog, aZiel + QStringLiteral("/namensanzeige.png")) && ok;
    }
    {
        TOverscanDlg dialog;
        dialog.Init(1);
        ok = Speichere(dialog, aZiel + QStringLiteral("/overscan.png")) && ok;
    }
    return ok;
}
