// The data owner's page of the multi-user server: the menu item "Server" brings it to the front.

#include <QAction>
#include <QTabWidget>

#include "ui/main/listen/tquibserverseite.h"
#include "ui/main/tformturnier.h"
#include "ui_tformturnier.h"

void TFormTurnier::ServerseiteEinrichten()
{
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    FQuibServerSeite = new TQuibServerSeite;
    seiten->setTabVisible(seiten->addTab(FQuibServerSeite, FQuibServerSeite->objectName()), false);
    connect(FUi->MenuItemServer, &QAction::triggered, this, [this] { SeiteNachVorn(FQuibServerSeite); });
}
