#pragma once

// The switches of the menu "Online" on their menu items: "Liveticker" puts the tournament
// online for good (the item is ticked while it is live and used once per run), "Datenbank
// offline" holds the database worker's actions back while it is ticked.

#include <QObject>
#include <QPointer>

#include <functional>

#include "model/ports/datenbankstatus.h"

class QAction;

class TOnlineMenue : public QObject
{
    Q_OBJECT
public:
    TOnlineMenue(QAction* aLiveticker, QAction* aDatenbankOffline, QObject* aParent = nullptr);

    // Runs the start-up window's connection test (mode 3) when the host was not reachable.
    void SetVerbindungTesten(std::function<void()> aTesten) { FVerbindungTesten = std::move(aTesten); }
    // Whether the central database connection is open now.
    void SetVerbindungOffen(std::function<bool()> aOffen) { FVerbindungOffen = std::move(aOffen); }

    void MenuItemLivetickerClick();
    void MenuItemDatenbankOfflineClick();

signals:
    // The state the database status label shows now.
    void DatenbankStatus(TDatenbankStatus aStatus);

private:
    QPointer<QAction> FLiveticker;
    QPointer<QAction> FDatenbankOffline;
    std::function<void()> FVerbindungTesten;
    std::function<bool()> FVerbindungOffen;
};
