// The main window's menus opened over a shown tournament, with the left bar's information-screen
// controls: the screen is grabbed, because an open menu is a window of its own.

#include "screenshots.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "ui/main/tformturnier.h"

namespace {

void Warte(int aMs)
{
    QEventLoop schleife;
    QTimer::singleShot(aMs, &schleife, &QEventLoop::quit);
    schleife.exec();
}

} // namespace

bool MenueFotos(TFormTurnier& aFenster, const QString& aZiel)
{
    aFenster.TurnierAnzeigen();
    Warte(300);
    bool ok = true;
    QMenuBar* leiste = aFenster.menuBar();
    for (const char* name : {"MenuItemEinstellungen", "MenuItemTurnier"}) {
        auto* menue = aFenster.findChild<QMenu*>(QString::fromLatin1(name));
        if (!menue)
            return false;
        const QRect stelle = leiste->actionGeometry(menue->menuAction());
        menue->popup(leiste->mapToGlobal(stelle.bottomLeft()));
        if (qstrcmp(name, "MenuItemTurnier") == 0) {
            // The disciplines' submenu beside it, opened as the keyboard opens it.
            Warte(200);
            if (auto* disziplinen = aFenster.findChild<QMenu*>(QStringLiteral("MenuItemDisziplinen"))) {
                menue->setActiveAction(disziplinen->menuAction());
                QKeyEvent rechts(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                QApplication::sendEvent(menue, &rechts);
            }
        }
        Warte(400);
        const QString datei = aZiel + QStringLiteral("/menue_%1.png").arg(QString::fromLatin1(name).mid(8).toLower());
        const bool gespeichert = aFenster.screen()->grabWindow(0).save(datei);
        std::printf("%s %s\n", gespeichert ? "geschrieben:" : "nicht geschrieben:", qPrintable(datei));
        ok = gespeichert && ok;
        for (QMenu* offen : aFenster.findChildren<QMenu*>())
            offen->hide();
        Warte(100);
    }
    return ok;
}
