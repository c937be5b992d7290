#pragma once

// The re-call panel of a re-called match in the main window's re-call area. The main window
// creates it (IHauptfensterPort::ErstelleWiederaufrufPanel); the match keeps a reference while
// the re-call runs; the panel goes away by itself when the re-call ends or is reset.

class IWiederaufrufPanelPort
{
public:
    virtual ~IWiederaufrufPanelPort() = default;

    // The button offers re-call aAufrufnr next; the row of that re-call shows its time.
    virtual void SetNaechstenWiederaufruf(int aAufrufnr) = 0;
    // Ends the re-call of its match through the match flow and closes the panel.
    virtual void WiederaufrufBeenden() = 0;
    // Shows the panel's captions in the language just chosen.
    virtual void Translate() {}
};
