// The player and participant lists and the information screen in German, English and French,
// for the tournament the registration scenario set up. With several monitors also the whole
// desktop per language (each window where it stands, the monitors outlined), whether every
// information screen stays inside its monitor's work area, and the registration dialog with
// its second-monitor box in French.

#include "screenshots.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/display/tformuebersicht.h"
#include "ui/main/listen/tspielerlisteseite.h"
#include "ui/main/tformturnier.h"
#include "ui/registration/tteamsdlg.h"

namespace {

// Every shown window drawn at its place on the desktop of all monitors, the monitors' work
// areas outlined in red: a window reaching across a monitor's edge shows at a glance.
bool SpeichereDesktop(const QString& aDatei)
{
    QRect gesamt;
    for (const QScreen* monitor : QGuiApplication::screens())
        gesamt |= monitor->geometry();
    QImage bild(gesamt.size(), QImage::Format_RGB32);
    bild.fill(QColor(40, 40, 40));
    {
        QPainter maler(&bild);
        maler.translate(-gesamt.topLeft());
        for (QWidget* fenster : QApplication::topLevelWidgets()) {
            if (fenster->isVisible() && !fenster->isMinimized())
                maler.drawPixmap(fenster->geometry().topLeft(), fenster->grab());
        }
        maler.setPen(QPen(Qt::red, 3));
        for (const QScreen* monitor : QGuiApplication::screens())
            maler.drawRect(monitor->availableGeometry().adjusted(1, 1, -2, -2));
    }
    const bool ok = bild.save(aDatei);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "geschrieben:" : "nicht geschrieben:", qPrintable(aDatei));
    return ok;
}

// One line per information screen: its geometry, its monitor's work area and whether it stays
// inside; false when one does not.
bool BildschirmeAufIhrenMonitoren(const TFormTurnier& aFenster, const char* aSprache)
{
    bool ok = true;
    const QList<QScreen*> monitore = QGuiApplication::screens();
    for (const TFormUebersicht* bildschirm : aFenster.Bildschirme()) {
        if (!bildschirm->isVisible())
            continue;
        const int id = bildschirm->MonitorID();
        const QRect flaeche = id >= 0 && id < monitore.size() ? monitore[id]->availableGeometry() : QRect();
        const QRect g = bildschirm->frameGeometry();
        const bool drin = flaeche.contains(g);
        ok = ok && drin;
        std::printf("%s: Infobildschirm %d auf Monitor %d: %d,%d %dx%d, Arbeitsfläche %d,%d %dx%d: %s\n", aSprache,
                    bildschirm->MonitorNr(), id, g.x(), g.y(), g.width(), g.height(), flaeche.x(), flaeche.y(),
                    flaeche.width(), flaeche.height(), drin ? "innerhalb" : "AUSSERHALB");
    }
    return ok;
}

} // namespace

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
        aFenster.BtnInfofensterClick();
        for (TFormUebersicht* bildschirm : aFenster.Bildschirme()) {
            const QString nr = aFenster.Bildschirme().size() > 1 ? QString::number(bildschirm->MonitorNr() + 1) : QString();
            ok = Speichere(*bildschirm, aZiel + QStringLiteral("/bildschirm") + nr + QLatin1Char('_') + kurz + QStringLiteral(".png"))
                 && ok;
        }
        if (QGuiApplication::screens().size() > 1) {
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            ok = SpeichereDesktop(aZiel + QStringLiteral("/desktop_") + kurz + QStringLiteral(".png")) && ok;
            ok = BildschirmeAufIhrenMonitoren(aFenster, s.Kurz) && ok;
        }
        aFenster.BtnInfofensterClick();
    }
    if (QGuiApplication::screens().size() > 1) {
        // The registration dialog in French, its second-monitor box beside the screen's button.
        waehle("MenuItemFrancais");
        QTimer::singleShot(0, &aFenster, [&] {
            TTeamsDlg* dlg = aFenster.TeamsDlg();
            if (!dlg)
                return;
            ok = Speichere(*dlg, aZiel + QStringLiteral("/anmeldung_fr.png")) && ok;
            if (const auto* box = dlg->findChild<QCheckBox*>(QStringLiteral("CheckBoxZweiterMonitor")))
                std::printf("fr: Kästchen \"%s\" sichtbar %d, Breite %d, Text braucht %d\n", qPrintable(box->text()),
                            box->isVisible(), box->width(), box->sizeHint().width());
            if (auto* weiter = dlg->findChild<QPushButton*>(QStringLiteral("BtnWeiter")))
                weiter->click();
        });
        aFenster.TeamsDialogZeigen(true, -1);
    }
    waehle("MenuItemDeutsch");
    return ok;
}
