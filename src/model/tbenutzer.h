#pragma once

// One user of the central database, as the database layer loads the user list.
// The password is kept only in memory; nothing logs or stores it.

#include <QDateTime>
#include <QString>

class TBenutzer
{
public:
    qint64 ID() const { return FID; }
    void SetID(qint64 aValue) { FID = aValue; }
    const QString& Benutzername() const { return FBenutzername; }
    void SetBenutzername(const QString& aValue) { FBenutzername = aValue; }
    // The password as the database returns it.
    const QString& Passwort() const { return FPasswort; }
    void SetPasswort(const QString& aValue) { FPasswort = aValue; }
    const QString& Anzeigename() const { return FAnzeigename; }
    void SetAnzeigename(const QString& aValue) { FAnzeigename = aValue; }
    bool Admin() const { return FAdmin; }
    void SetAdmin(bool aValue) { FAdmin = aValue; }
    bool TurnierAnlegen() const { return FTurnierAnlegen; }
    void SetTurnierAnlegen(bool aValue) { FTurnierAnlegen = aValue; }
    bool TurnierAusblenden() const { return FTurnierAusblenden; }
    void SetTurnierAusblenden(bool aValue) { FTurnierAusblenden = aValue; }
    bool SpielerImport() const { return FSpielerImport; }
    void SetSpielerImport(bool aValue) { FSpielerImport = aValue; }
    const QDateTime& ErstellDatum() const { return FErstellDatum; }
    void SetErstellDatum(const QDateTime& aValue) { FErstellDatum = aValue; }
    const QDateTime& DBTimestamp() const { return FDBTimestamp; }
    void SetDBTimestamp(const QDateTime& aValue) { FDBTimestamp = aValue; }

private:
    qint64 FID = -1;
    QString FBenutzername;
    QString FPasswort;
    QString FAnzeigename;
    bool FAdmin = false;
    bool FTurnierAnlegen = true;
    bool FTurnierAusblenden = true;
    bool FSpielerImport = false;
    QDateTime FErstellDatum;
    QDateTime FDBTimestamp;
};
