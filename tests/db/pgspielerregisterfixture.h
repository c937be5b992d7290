#pragma once

// The fixture of the player-register and user tests: the central database object on the test
// server, a second connection to look at what arrived (call log, tables), tables of a test's
// own (a schema the object's connection searches first) and a recording progress port.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <vector>

#include "db/datenbankglobale.h"
#include "db/iladefortschrittport.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "pgdatenbanktest.h"
#include "support/pgtestserver.h"
#include "aufzeichnungslogger.h"

inline QString NeueTestKennung()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// Records what a loader reports; notes when it is asked to serve events with a query taken.
class FortschrittAufzeichnung : public ILadeFortschrittPort
{
public:
    explicit FortschrittAufzeichnung(TSQLDatenbankModul* aModul) : fModul(aModul) {}

    void SetzeStatus(const QString& aText) override
    {
        Status.push_back(aText);
        ++Aufrufe;
    }
    void MemoZeile(const QString& aZeile) override
    {
        Memo.push_back(aZeile);
        ++Aufrufe;
    }
    void SetzeFortschritt(int aMinimum, int aMaximum, int aPosition) override
    {
        Minimum = aMinimum;
        Maximum = aMaximum;
        Position = aPosition;
        ++Aufrufe;
    }
    void Verarbeiten() override
    {
        ++Verarbeitet;
        if (fModul && fModul->IsBusy())
            ++VerarbeitetMitQuery;
        ++Aufrufe;
    }

    QStringList Status;
    QStringList Memo;
    int Minimum = -99;
    int Maximum = -99;
    int Position = -99;
    int Verarbeitet = 0;
    int VerarbeitetMitQuery = 0;
    int Aufrufe = 0;

private:
    TSQLDatenbankModul* fModul;
};

class PgSpielerRegister : public PgDatenbankVerbundenTest
{
protected:
    void SetUp() override
    {
        PgDatenbankVerbundenTest::SetUp();
        if (HasFatalFailure())
            return;

        fPruefName = QStringLiteral("pruefung_") + NeueTestKennung();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fPruefName);
        AufServerRichten(db);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }

    void TearDown() override
    {
        DatenbankGlobaleFreigeben();
        if (!fSchema.isEmpty())
            Ausfuehren(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(fSchema));
        for (const QString& kennung : fVorgaben)
            Ausfuehren(QStringLiteral("DELETE FROM antwortvorgabe WHERE kennung = :k"), {kennung});
        {
            QSqlDatabase db = QSqlDatabase::database(fPruefName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(fPruefName);
        // No password of the server reaches a log line.
        if (!fServer.Passwort.isEmpty()) {
            EXPECT_FALSE(fLog.IrgendwoEnthalten(fServer.Passwort));
        }
    }

    QSqlDatabase Pruefung() const { return QSqlDatabase::database(fPruefName); }

    // A statement on the checking connection; positional values bound in order (":a", ":b", ...
    // or any names: they are bound by position).
    QSqlQuery Ausfuehren(const QString& aText, const QVariantList& aWerte = {})
    {
        QSqlQuery query(Pruefung());
        if (aWerte.isEmpty()) {
            // Statements without values (DDL among them) are sent as they are.
            EXPECT_TRUE(query.exec(aText)) << aText.toStdString() << ": " << query.lastError().text().toStdString();
            return query;
        }
        EXPECT_TRUE(query.prepare(aText)) << aText.toStdString() << ": " << query.lastError().text().toStdString();
        for (int i = 0; i < aWerte.size(); ++i)
            query.bindValue(i, aWerte[i]);
        EXPECT_TRUE(query.exec()) << aText.toStdString() << ": " << query.lastError().text().toStdString();
        return query;
    }

    // The value of the first column of the first row (invalid when there is none).
    QVariant Wert(const QString& aText, const QVariantList& aWerte = {})
    {
        QSqlQuery query = Ausfuehren(aText, aWerte);
        return query.next() ? query.value(0) : QVariant();
    }

    // The calls of a test-side function for one mark, in call order.
    std::vector<QJsonObject> Protokoll(const QString& aFunktion, const QString& aKennung)
    {
        std::vector<QJsonObject> zeilen;
        QSqlQuery query = Ausfuehren(QStringLiteral("SELECT argumente::text FROM aufrufprotokoll "
                                                    "WHERE funktion = :f AND argumente->>'kennung' = :k ORDER BY nr"),
                                     {aFunktion, aKennung});
        while (query.next())
            zeilen.push_back(QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object());
        return zeilen;
    }

    // Tables of this test's own ("spieler" in the current or the earlier column set and
    // "benutzer"), searched first by the database object's connection.
    void EigeneTabellen(bool aFruehereSpalten)
    {
        fSchema = QStringLiteral("t_") + NeueTestKennung();
        Ausfuehren(QStringLiteral("CREATE SCHEMA %1").arg(fSchema));
        Ausfuehren(QStringLiteral("CREATE TABLE %1.spieler (LIKE %2 INCLUDING ALL)")
                       .arg(fSchema, aFruehereSpalten ? QStringLiteral("frueher.spieler") : QStringLiteral("public.spieler")));
        Ausfuehren(QStringLiteral("CREATE TABLE %1.benutzer (LIKE public.benutzer INCLUDING ALL)").arg(fSchema));
        // The database object's connection of this thread.
        QSqlQuery pfad(fModul->GetConnection());
        ASSERT_TRUE(pfad.exec(QStringLiteral("SET search_path TO %1, public").arg(fSchema)))
            << pfad.lastError().text().toStdString();
        fLog.Leeren();
    }

    // The table of this test's own, qualified.
    QString Tabelle(const QString& aName) const { return fSchema + QLatin1Char('.') + aName; }

    // The answer the test-side function gives for this mark (NULL: aAntwort invalid).
    void Vorgabe(const QString& aFunktion, const QString& aKennung, const QVariant& aAntwort, bool aFehler = false)
    {
        fVorgaben.push_back(aKennung);
        Ausfuehren(QStringLiteral("INSERT INTO antwortvorgabe (funktion, kennung, antwort, fehler) VALUES (:f, :k, :a, :e)"),
                   {aFunktion, aKennung, aAntwort.isValid() ? aAntwort : QVariant(QMetaType::fromType<qlonglong>()), aFehler});
    }

    AufzeichnungsLogger fLog;
    QString fPruefName;
    QString fSchema;
    QStringList fVorgaben;
};
