#pragma once

// The access data of the PostgreSQL test server for the benchmarks that need it, read from the
// connection file tests/db/pgserver.sh writes (named by QUIB_PGSERVER_ENV).

#include <QFile>
#include <QString>

#include <optional>

#include "db/tdatenbankzugang.h"

#ifndef QUIB_PGSERVER_ENV
#error "QUIB_PGSERVER_ENV must name the test server's connection file"
#endif

// nullopt when the server does not run (no connection file).
inline std::optional<TDatenbankZugang> PgTestZugang()
{
    QFile datei(QString::fromUtf8(QUIB_PGSERVER_ENV));
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    TDatenbankZugang z;
    while (!datei.atEnd()) {
        const QString zeile = QString::fromUtf8(datei.readLine()).trimmed();
        const QString wert = zeile.section(QLatin1Char('='), 1);
        if (zeile.startsWith(QLatin1String("PGHOST=")))
            z.Server = wert;
        else if (zeile.startsWith(QLatin1String("PGPORT=")))
            z.Port = wert.toInt();
        else if (zeile.startsWith(QLatin1String("PGDATABASE=")))
            z.Datenbank = wert;
        else if (zeile.startsWith(QLatin1String("PGUSER=")))
            z.Benutzer = wert;
        else if (zeile.startsWith(QLatin1String("PGPASSWORD=")))
            z.Passwort = wert;
    }
    return z;
}
