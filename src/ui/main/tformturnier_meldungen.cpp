// The main window's side of the registration dialog's registration lists on the information
// screens: refreshing them, showing the screens for the registrations, the lists' font size
// and width, "only registrations", and taking a player out of the participant list.

#include "ui/main/tformturnier.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "engines/tdisziplin.h"
#include "model/ports/imonitortabellenport.h"
#include "model/tdaten.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tturnier.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tmonitortabellen.h"

namespace {

// Screens shown for the registrations without a further monitor.
constexpr QSize MeldungenFenster{1000, 600};

} // namespace

// Fills the registration dialog's hooks. They capture only the window and look at FBildschirme
// when they run, so screens added after this setup are included.
void TFormTurnier::MeldungenEinrichten()
{
    FAnmeldungAnbindung.SpielerAusTeilnehmerliste = [this](TSpieler* aSpieler) { EntferneSpielerAusTeilnehmerliste(aSpieler); };
    FAnmeldungAnbindung.MeldungenAktualisieren = [this] { MeldungenAktualisieren(); };
    // The first screen answers for all of them, because MeldungenZeigen shows and hides them
    // together. Without screens the answer is no.
    FAnmeldungAnbindung.InfofensterSichtbar = [this] { return !FBildschirme.empty() && FBildschirme.front()->isVisible(); };
    FAnmeldungAnbindung.InfofensterZeigen = [this](bool aZeigen, bool aZweiterMonitor) { MeldungenZeigen(aZeigen, aZweiterMonitor); };
    FAnmeldungAnbindung.SchriftgroesseMeldungen = [this](int aGroesse, bool aAlle) { MeldungenSchriftgroesse(aGroesse, aAlle); };
    // aSlot matters only when switching on. The flag is set before either redraw, so that the
    // screen is already in the new mode when it lays out its content.
    FAnmeldungAnbindung.NurMeldungen = [this](bool aNur, int aSlot) {
        for (TFormUebersicht* bildschirm : FBildschirme) {
            bildschirm->SetNurMeldungen(aNur);
            if (aNur)
                bildschirm->ZeigeMeldungen(aSlot);
            else
                bildschirm->UpdateTabellenUebersicht();
        }
    };
    // Only screens still in registrations-only mode are reset and laid out again; the others keep
    // their tables untouched.
    FAnmeldungAnbindung.Geschlossen = [this] {
        for (TFormUebersicht* bildschirm : FBildschirme) {
            if (!bildschirm->NurMeldungen())
                continue;
            bildschirm->SetNurMeldungen(false);
            bildschirm->UpdateTabellenUebersicht();
        }
    };
}

// Two steps in a fixed order: first each discipline refreshes its registration tables, then each
// screen refreshes its overview of them. Without a tournament the second step still runs, so the
// screens do not keep old entries.
void TFormTurnier::MeldungenAktualisieren()
{
    const TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    if (turnier) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
            if (const TDisziplin* d = turnier->Disziplin(slot))
                for (IMonitorTabellenPort* tabellen : d->Monitore())
                    if (tabellen)
                        tabellen->UpdateMeldungen();
    }
    for (TFormUebersicht* bildschirm : FBildschirme)
        bildschirm->UpdateMeldungenUebersicht();
}

// Acts on the windows directly and leaves FInfofensterSichtbar alone; InfofensterNachAnmeldung
// later reads the state back from the first screen.
void TFormTurnier::MeldungenZeigen(bool aZeigen, bool aZweiterMonitor)
{
    if (!aZeigen) {
        for (TFormUebersicht* bildschirm : FBildschirme)
            bildschirm->hide();
        return;
    }
    // Both conditions are needed to use the monitors: with two monitors and aZweiterMonitor set,
    // each screen goes to its own monitor; with one monitor, or without the wish, it opens as a
    // 1000 by 600 window.
    const bool weitererMonitor = QGuiApplication::screens().size() > 1;
    for (TFormUebersicht* bildschirm : FBildschirme) {
        if (weitererMonitor && aZweiterMonitor) {
            bildschirm->ZeigeAufMonitor();
            continue;
        }
        bildschirm->ZeigeAlsFenster(MeldungenFenster);
    }
}

// Sets the font for disciplines that have not started and gives every screen the same minimum
// width, the largest one found. If two tables need 420 and 510 and the default is smaller, all
// screens get 510.
void TFormTurnier::MeldungenSchriftgroesse(int aGroesse, bool aAlle)
{
    const TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    int breite = TFormUebersicht::StandardMinBreite;
    if (turnier) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* d = turnier->Disziplin(slot);
            if (!d || d->Gestartet())
                continue;
            const auto& monitore = d->Monitore();
            // Table j of a discipline belongs to screen j. The two lists can differ in length, so
            // the loop ends with the shorter one.
            for (std::size_t j = 0; j < monitore.size() && j < FBildschirme.size(); ++j) {
                auto* tabellen = dynamic_cast<TMonitorTabellen*>(monitore[j]);
                if (!tabellen)
                    continue;
                // The size is also stored with the screen, because
                // EdtSchriftgroesseTabellenGeaendert reads it from there when it applies the sizes
                // again.
                FBildschirme[j]->MonitorEinstellungen().SetSchriftgroesseTabelle(aGroesse);
                // The font comes before the width query, since the width a table needs depends on
                // its font.
                tabellen->UpdateSchriftGr(infostapel::TArt::Meldungen, aGroesse);
                breite = std::max(breite, tabellen->MinBreiteTabelle());
            }
        }
    }
    for (TFormUebersicht* bildschirm : FBildschirme) {
        bildschirm->SetMinBreite(breite);
        // For every discipline the registrations fill the screen; for one the screen keeps its
        // matches beside them.
        bildschirm->SetNurMeldungen(aAlle);
        bildschirm->UpdateMeldungenUebersicht();
    }
}
