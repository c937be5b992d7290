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
#include "ui/main/tformturnier.h"
#include "utility/textkatalog.h"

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
    aFenster.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    const struct {
        TSprache Sprache;
        const char* Kurz;
    } sprachen[] = {{TSprache::Deutsch, "de"}, {TSprache::Englisch, "en"}, {TSprache::Franzoesisch, "fr"}};
    for (const auto& s : sprachen) {
        aFenster.SpracheAnwenden(s.Sprache);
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
    aFenster.SpracheAnwenden(TSprache::Deutsch);
    return ok;
}
