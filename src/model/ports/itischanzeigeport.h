#pragma once

// The rows that show one table: its row on the main window's overview, its row on every
// information screen and, on the data owner, the row's menu. The main window builds them and
// hands the table this port; the table pushes its texts when they change. The table's own match
// panels are reached through ISpielPanelAblagePort::TischPanel. User-interface thread only.

#include <QString>

class ITischAnzeigePort
{
public:
    virtual ~ITischAnzeigePort() = default;

    // The text area of the overview row and of every information row.
    virtual void SetFreitext(const QString& aText) = 0;
    // The colour ($BBGGRR) of the number boxes of the overview row and of every information row.
    virtual void SetNummernfarbe(int aFarbe) = 0;
    // Whether the row's menu exists (only on the data owner).
    [[nodiscard]] virtual bool HatMenue() const = 0;
    // The captions of the menu's lock, preferred-table and disciplines items.
    virtual void SetMenueTexte(const QString& aSperren, const QString& aBevorzugt, const QString& aDisziplinen) = 0;
    // The table is being freed: the rows let go of it. (Rows that go first are uninstalled with
    // TTisch::SetAnzeige(nullptr).)
    virtual void TischFreigegeben() {}
};
