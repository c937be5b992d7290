#pragma once

// The state of the central database as the database worker sees it on its own thread; it travels
// with every status message of the worker, so the main window reads no database object.

#include <QMetaType>

enum class TDatenbankStatus : int {
    // No database object exists: while the program works with the central database its server
    // has not answered since the start, which the window shows as an error (or OFFLINE while
    // the director has switched the database off); otherwise the label stays as it is.
    Keine,
    // The user switched the central database off for now.
    Offline,
    // The database object is in its error state.
    Fehler,
    // The worker's connection is open.
    Verbunden,
    // The worker's connection is closed (idle or not opened yet).
    Getrennt,
};
Q_DECLARE_METATYPE(TDatenbankStatus)
