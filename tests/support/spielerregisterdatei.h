#pragma once

// An empty local player register made from the repository's schema file, as the set-up script
// makes it (the program creates no table itself).

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <tl/expected.hpp>

#ifndef QUIB_SCHEMA_DIR
#error "QUIB_SCHEMA_DIR must name the folder of the register's schema"
#endif

// The statements of the schema file, without its comment lines.
inline QStringList SpielerregisterSchema()
{
    QFile datei(QStringLiteral(QUIB_SCHEMA_DIR "/spieler_register.sql"));
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    QString text;
    for (const QString& zeile : QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n')))
        if (!zeile.trimmed().startsWith(QLatin1String("--")))
            text += zeile + QLatin1Char('\n');
    QStringList anweisungen;
    for (const QString& teil : text.split(QLatin1Char(';')))
        if (!teil.trimmed().isEmpty())
            anweisungen << teil.trimmed();
    return anweisungen;
}

// Creates the register aDatei; aWeitere run after the schema in the same transaction.
inline tl::expected<void, QString> ErstelleSpielerregister(const QString& aDatei, const QStringList& aWeitere = {})
{
    const QStringList schema = SpielerregisterSchema();
    if (schema.isEmpty())
        return tl::make_unexpected(QStringLiteral("Schema nicht lesbar"));
    const QString name = QStringLiteral("register_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString fehler;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(aDatei);
        if (!db.open()) {
            fehler = db.lastError().text();
        } else {
            db.transaction();
            QSqlQuery query(db);
            for (const QString& anweisung : schema + aWeitere) {
                if (!query.exec(anweisung)) {
                    fehler = query.lastError().text();
                    break;
                }
            }
            if (fehler.isEmpty())
                db.commit();
            else
                db.rollback();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!fehler.isEmpty())
        return tl::make_unexpected(fehler);
    return {};
}
