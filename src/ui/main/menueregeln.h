#pragma once

// The rules of the main window's menus and information-screen controls that need no widget:
// the menu tree with captions, shortcuts and who sees each item; where a screen is shown; the
// width that the screens' tables carry over from one screen to the next; which table of a
// discipline follows the table font; the check of the expert scroll values; the lines of the
// statistics page.

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "ui/main/programmrolle.h"

namespace menue {

// Who sees an item. Items inside a submenu that is shown or hidden as a whole say
// MitUntermenue; the discipline items follow the tournament and are not in the tree.
enum class TSichtbar {
    Immer,
    Nie,
    // The instance that owns the data (alone or the multi-user server).
    Datenbesitzer,
    MultiuserServer,
    Client,
    // The data owner that works with the central database.
    DatenbesitzerMitDatenbank,
    MitUntermenue,
};

enum class TArt { Untermenue, Punkt, Trenner };

struct TEintrag {
    // The object name of the menu (QMenu) or item (QAction).
    const char* Name;
    // The menu it stands in; nullptr: the menu bar.
    const char* Eltern;
    TArt Art;
    // The German caption (the catalogue gives the other languages); empty for a separator.
    const char* Text;
    // The shortcut in portable form ("F5", "Ctrl+S"); empty for none.
    const char* Kurzwahl;
    TSichtbar Sichtbar;
};

// The whole tree in display order (within each menu, the items in the order they show).
[[nodiscard]] const std::vector<TEintrag>& Menuebaum();
// The entry of aName, nullptr when the tree has none.
[[nodiscard]] const TEintrag* Eintrag(const QString& aName);
// Whether an item with rule aRegel is shown for role aRolle; aMitDatenbank: the instance works
// with the central database.
[[nodiscard]] bool Sichtbar(TSichtbar aRegel, TRolle aRolle, bool aMitDatenbank);

// Where showing an information screen puts it: borderless over the work area of its monitor
// when there is more than one monitor and the box asks for it (and that monitor exists), else
// a sizeable window of 1024 x 768 centred on the primary monitor's work area.
struct TZeigeGeometrie {
    bool Rahmenlos = false;
    QRect Rahmen;
    bool operator==(const TZeigeGeometrie&) const = default;
};
[[nodiscard]] TZeigeGeometrie Zeigegeometrie(int aAnzahlMonitore, bool aZweiterMonitor, const QRect& aArbeitsflaeche,
                                             const QRect& aPrimaerArbeitsflaeche);

// The right side's width of each screen from the width its tables need, in screen order: it
// starts at aStartbreite and never shrinks from one screen to the next.
constexpr int Startbreite = 200;
[[nodiscard]] std::vector<int> Tabellenbreiten(const std::vector<int>& aBedarf, int aStartbreite = Startbreite);

// Which table of a discipline takes the table font: its registrations before the start, its
// placings once the preliminaries ended, otherwise its standings; none for a common
// preliminary discipline (ids 11, 12) or one of category 5 before its start.
enum class TSchriftTabelle { Meldungen, Platzierungen, Tabelle };
struct TDisziplinStand {
    int ID = 0;
    int Kategorie = 0;
    bool Gestartet = false;
    bool VorrundeBeendet = false;
    bool ZeigeMeldungenInfo = true;
};
[[nodiscard]] std::optional<TSchriftTabelle> SchriftTabelle(const TDisziplinStand& aStand);

// The expert scroll values (interval in ms, step in pixels): both numbers, or none when either
// text is no integer, so that no screen is changed half-way.
struct TScrollwerte {
    int Intervall = 0;
    int Sprungweite = 0;
};
[[nodiscard]] std::optional<TScrollwerte> Scrollwerte(const QString& aIntervall, const QString& aSprungweite);

// The statistics page's lines for one discipline: its heading, then per preliminary round
// (numbered from 1) the round's line, its duration and its average match duration in seconds.
struct TStatistikTexte {
    QString Disziplin;
    QString Vorrunde;
    QString Dauer;
    QString Durchschnitt;
};
struct TRundenDauer {
    int Dauer = 0;
    int Durchschnitt = 0;
};
[[nodiscard]] QStringList Statistikzeilen(const TStatistikTexte& aTexte, const QString& aName,
                                          const std::vector<TRundenDauer>& aRunden);

} // namespace menue
