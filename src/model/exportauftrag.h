#pragma once

// A result export as the background worker receives it: the files were built on the thread
// that owns the tournament, from one consistent state of the discipline; the worker only writes
// them and reports. Also the value of the upload request that follows an export.

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QList>
#include <QVariantMap>

// One finished file: its full path and its bytes.
struct TExportDatei {
    QString Datei;
    QByteArray Inhalt;
};

struct TExportAuftrag {
    // Slot, short code (B) and long name (L) of the discipline, for replies and log lines.
    int DisziplinID = -1;
    QString Bezeichnung;
    QString BezeichnungLang;
    // The bracket of a knock-out export (0 professional, 1 amateur, 2 newcomer); -1 otherwise.
    int KORundenID = -1;
    // The files to write, in order.
    QList<TExportDatei> Dateien;
    // Set when building a file already failed on the owner's thread: the worker writes the
    // files that were built and reports the export as failed (no upload follows).
    QString Fehler;
    // What the result upload that may follow needs of the discipline (filled on the owner's
    // thread; empty when no upload can follow).
    QVariantMap Upload;
};

Q_DECLARE_METATYPE(TExportDatei)
Q_DECLARE_METATYPE(TExportAuftrag)
