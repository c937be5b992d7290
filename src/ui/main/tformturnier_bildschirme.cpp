// The main window's share of the information screens: one screen per monitor other than the
// primary one (at least one), listed in Uebersichten(), and what closing a screen does. The
// toggle that shows and hides them is one of the left bar's controls (tformturnier_menue.cpp).

#include "ui/main/tformturnier.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "model/ports/iuebersichtport.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tinfoablage.h"
#include "ui/main/tuebersichtsbereich.h"
#include "ui/main/programmrolle.h"
#include "ui_tformturnier.h"

void TFormTurnier::BildschirmeEinrichten()
{
    if (!FBildschirme.empty())
        return;
    FInfoAblage = std::make_unique<TInfoAblage>();
    const QList<QScreen*> monitore = QGuiApplication::screens();
    const int primaer = std::max<int>(0, static_cast<int>(monitore.indexOf(QGuiApplication::primaryScreen())));
    const std::vector<int> ids = InfofensterMonitore(static_cast<int>(monitore.size()), primaer);

    std::vector<IUebersichtPort*>& liste = Uebersichten();
    liste.clear();
    for (std::size_t i = 0; i < ids.size(); ++i)
        liste.push_back(BildschirmHinzufuegen());
    // Every screen is listed before the first is bound: binding lays out rows on all of them.
    for (std::size_t i = 0; i < ids.size(); ++i)
        FBildschirme[i]->Init(static_cast<int>(i), ids[i]);

    // The overview hands the screens their table rows and waiting matches.
    FUebersicht->SetInfoAblage(FInfoAblage.get());
    FUebersicht->SetInfoTischflaeche([this](int aMonitor) -> QWidget* {
        if (aMonitor < 0 || aMonitor >= static_cast<int>(FBildschirme.size()))
            return nullptr;
        return FBildschirme[static_cast<std::size_t>(aMonitor)]->Tischflaeche();
    });
    FUebersicht->SetInfoHintergrund(FBildschirme.front()->SpieleHintergrund());
}

void TFormTurnier::InfofensterSchliessen()
{
    if (FAnmeldungenInfofenster && FAnmeldungenInfofenster())
        return;
    BtnInfofensterClick();
}

void TFormTurnier::BildschirmeBeenden()
{
    // The screens go with this window; their timers stop first.
    for (TFormUebersicht* bildschirm : FBildschirme)
        bildschirm->hide();
}
