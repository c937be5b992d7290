// The player and participant lists and the information screen in German, English and French,
// for the tournament the registration scenario set up.

#include "screenshots.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/display/tformuebersicht.h"
#include "ui/main/listen/tspielerlisteseite.h"
#include "ui/main/tformturnier.h"

bool SprachenFotos(TFormTurnier& aFenster, const QString& aZiel)
{
    bool ok = true;
    TDaten* daten = Daten();
    if (daten && daten->Turnier()) {
        for (const auto& [id, spieler] : daten->SpielerListe())
            aFenster.HinzufuegenSpielerZuTeilnehmerliste(spieler.get());
        // The registrations on the screen's right side.
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
            if (TDisziplin* d = daten->Turnier()->Disziplin(slot))
                d->SetZeigeMeldungenInfo(true);
    }
    // The register the scenario ended with.
    if (auto* seite = aFenster.findChild<TSpielerlisteSeite*>())
        seite->Fuelle();
    aFenster.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    const struct {
        const char* Menuepunkt;
        const char* Kurz;
    } sprachen[] = {{"MenuItemDeutsch", "de"}, {"MenuItemEnglish", "en"}, {"MenuItemFrancais", "fr"}};
    // As the director switches: through the language menu.
    const auto waehle = [&aFenster](const char* aMenuepunkt) {
        QAction* punkt = aFenster.findChild<QAction*>(QString::fromLatin1(aMenuepunkt));
        if (punkt && !punkt->isChecked())
            punkt->trigger();
    };
    for (const auto& s : sprachen) {
        waehle(s.Menuepunkt);
        const QString kurz = QString::fromLatin1(s.Kurz);
        aFenster.findChild<QAction*>(QStringLiteral("MenuItemSpielerliste"))->trigger();
        ok = Speichere(aFenster, aZiel + QStringLiteral("/spielerliste_") + kurz + QStringLiteral(".png")) && ok;
        aFenster.findChild<QAction*>(QStringLiteral("MenuItemTeilnehmerliste"))->trigger();
        ok = Speichere(aFenster, aZiel + QStringLiteral("/teilnehmerliste_") + kurz + QStringLiteral(".png")) && ok;
        if (aFenster.Bildschirme().empty())
            continue;
        TFormUebersicht* bildschirm = aFenster.Bildschirme().front();
        aFenster.BtnInfofensterClick();
        ok = Speichere(*bildschirm, aZiel + QStringLiteral("/bildschirm_") + kurz + QStringLiteral(".png")) && ok;
        aFenster.BtnInfofensterClick();
    }
    waehle("MenuItemDeutsch");
    return ok;
}
