#pragma once

// The state of the central database as the database worker sees it on its own thread; it travels
// with every status message of the worker, so the main window reads no database object.

#include <QMetaType>

enum class TDatenbankStatus : int {
    // No database object exists: the window leaves its database label as it is.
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
