#pragma once

// The main window of a multi-user client as its link to the data owner sees it: the views the
// rebuild of a downloaded tournament needs, the link's state for the status line, and the end of
// each state download and rebuild. Reached through IHauptfensterPort::MultiuserClient.
// User-interface thread only.

#include <QString>

class TDisziplin;

// The state of the client's link.
struct TMultiuserClientStand {
    // The data owner has given this client an id (-1 while not).
    bool Registriert = false;
    int ClientID = -1;
    // Actions of this PC's users the data owner has not taken yet (kept in the client folder and
    // sent again at every tick, also after a restart).
    int AusstehendeAktionen = 0;
    // A state download runs: pushed lines are held until the rebuild has run.
    bool DownloadLaeuft = false;
    // The last exchange with the data owner worked (a registered client that lost the link tries
    // again every few seconds).
    bool Verbunden = false;
    // The last state download was refused or broke off; it is tried again.
    bool DownloadFehlt = false;

    friend bool operator==(const TMultiuserClientStand&, const TMultiuserClientStand&) = default;
};

class IMultiuserClientPort
{
public:
    virtual ~IMultiuserClientPort() = default;

    // The rebuild has loaded a tournament: one tab with its frame and one control panel per
    // discipline (with the client's controls), the left bar, the overview.
    virtual void TurnierAnzeigen() = 0;
    // A discipline that has no views yet gets them.
    virtual void DisziplinAnzeigen(TDisziplin* aDisziplin) = 0;
    // The link's state changed.
    virtual void ClientStand(const TMultiuserClientStand& aStand) = 0;
    // A state download and rebuild ended: aTurnier when a tournament was built; aMeldung names
    // what went wrong (empty when nothing did).
    virtual void ClientWiederhergestellt(bool aTurnier, const QString& aMeldung) = 0;
    // The data owner refused an action of this PC's users (aBeschreibung says which); the
    // tournament is loaded again from the data owner.
    virtual void AktionAbgewiesen(const QString& aBeschreibung) = 0;
};
