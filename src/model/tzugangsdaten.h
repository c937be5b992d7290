#pragma once

// Access data of the central database: connections of the production and the test database
// and the rights of this installation, read once at start from the encrypted "onlinedb.quib"
// of the config folder. The pass phrase and the fallback account come from "onlinedb.key",
// which must be readable by the program's user only. The data hub owns one instance.
//
// "onlinedb.key" is a profile file (mode 0600, owned by the program's user):
//   [ZUGANGSDATEN]  Passphrase=<pass phrase; quote it when it starts or ends with a blank>
//   [ERSATZKONTO]   PostgreSQLProtocol, PostgreSQLServer, PostgreSQLPort, PostgreSQLDatabase,
//                   PostgreSQLUser, PostgreSQLPassword, PostgreSQLAccount (each optional)

#include <QString>

#include <tl/expected.hpp>

class TIniDatei;

class TZugangsdaten
{
public:
    TZugangsdaten() = default;

    // Without "onlinedb.quib", or with a key file that others may read, the program runs without
    // the central database. A file (or a value in it) that does not decrypt gives the fallback
    // account. The decrypted text never leaves memory.
    void LadeZugangsdatenDatenbank(const QString& aConfigVerz);

    // The central database is used in this run; the start-up window may set it again.
    bool MitDatenbank() const { return FMitDatenbank; }
    void SetMitDatenbank(bool aValue) { FMitDatenbank = aValue; }
    // 2 is PostgreSQL, the only kind.
    int DatenbankSystem() const { return FDatenbankSystem; }
    void SetDatenbankSystem(int aValue) { FDatenbankSystem = aValue; }
    bool DatenbankZugangsdaten() const { return FDatenbankZugangsdaten; }
    void SetDatenbankZugangsdaten(bool aValue) { FDatenbankZugangsdaten = aValue; }
    const QString& Verantwortlicher() const { return FVerantwortlicher; }
    void SetVerantwortlicher(const QString& aValue) { FVerantwortlicher = aValue; }

    bool PostgreSQL() const { return FPostgreSQL; }
    void SetPostgreSQL(bool aValue) { FPostgreSQL = aValue; }
    const QString& PostgreSQLProtokoll() const { return FPostgreSQLProtokoll; }
    void SetPostgreSQLProtokoll(const QString& aValue) { FPostgreSQLProtokoll = aValue; }
    const QString& PostgreSQLServer() const { return FPostgreSQLServer; }
    void SetPostgreSQLServer(const QString& aValue) { FPostgreSQLServer = aValue; }
    int PostgreSQLPort() const { return FPostgreSQLPort; }
    void SetPostgreSQLPort(int aValue) { FPostgreSQLPort = aValue; }
    const QString& PostgreSQLDatabase() const { return FPostgreSQLDatabase; }
    void SetPostgreSQLDatabase(const QString& aValue) { FPostgreSQLDatabase = aValue; }
    const QString& PostgreSQLUser() const { return FPostgreSQLUser; }
    void SetPostgreSQLUser(const QString& aValue) { FPostgreSQLUser = aValue; }
    const QString& PostgreSQLPasswort() const { return FPostgreSQLPasswort; }
    void SetPostgreSQLPasswort(const QString& aValue) { FPostgreSQLPasswort = aValue; }
    const QString& PostgreSQLAccount() const { return FPostgreSQLAccount; }
    void SetPostgreSQLAccount(const QString& aValue) { FPostgreSQLAccount = aValue; }

    bool PostgreSQLTestDB() const { return FPostgreSQLTestDB; }
    void SetPostgreSQLTestDB(bool aValue) { FPostgreSQLTestDB = aValue; }
    const QString& PostgreSQLTestDBProtokoll() const { return FPostgreSQLTestDBProtokoll; }
    void SetPostgreSQLTestDBProtokoll(const QString& aValue) { FPostgreSQLTestDBProtokoll = aValue; }
    const QString& PostgreSQLTestDBServer() const { return FPostgreSQLTestDBServer; }
    void SetPostgreSQLTestDBServer(const QString& aValue) { FPostgreSQLTestDBServer = aValue; }
    int PostgreSQLTestDBPort() const { return FPostgreSQLTestDBPort; }
    void SetPostgreSQLTestDBPort(int aValue) { FPostgreSQLTestDBPort = aValue; }
    const QString& PostgreSQLTestDBDatabase() const { return FPostgreSQLTestDBDatabase; }
    void SetPostgreSQLTestDBDatabase(const QString& aValue) { FPostgreSQLTestDBDatabase = aValue; }
    const QString& PostgreSQLTestDBUser() const { return FPostgreSQLTestDBUser; }
    void SetPostgreSQLTestDBUser(const QString& aValue) { FPostgreSQLTestDBUser = aValue; }
    const QString& PostgreSQLTestDBPasswort() const { return FPostgreSQLTestDBPasswort; }
    void SetPostgreSQLTestDBPasswort(const QString& aValue) { FPostgreSQLTestDBPasswort = aValue; }
    const QString& PostgreSQLTestDBAccount() const { return FPostgreSQLTestDBAccount; }
    void SetPostgreSQLTestDBAccount(const QString& aValue) { FPostgreSQLTestDBAccount = aValue; }

    bool UpdateSpielerDBErlauben() const { return FUpdateSpielerDBErlauben; }
    void SetUpdateSpielerDBErlauben(bool aValue) { FUpdateSpielerDBErlauben = aValue; }
    bool TurnierAnlegenErlauben() const { return FTurnierAnlegenErlauben; }
    void SetTurnierAnlegenErlauben(bool aValue) { FTurnierAnlegenErlauben = aValue; }
    bool MultitableAnlegenErlauben() const { return FMultitableAnlegenErlauben; }
    void SetMultitableAnlegenErlauben(bool aValue) { FMultitableAnlegenErlauben = aValue; }

private:
    void Zuruecksetzen();
    void SetzeErsatzkonto(const TIniDatei& aSchluesseldatei);

    bool FMitDatenbank = false;
    int FDatenbankSystem = 2;
    bool FDatenbankZugangsdaten = false;
    QString FVerantwortlicher;
    bool FPostgreSQL = false;
    QString FPostgreSQLProtokoll;
    QString FPostgreSQLServer;
    int FPostgreSQLPort = 0;
    QString FPostgreSQLDatabase;
    QString FPostgreSQLUser;
    QString FPostgreSQLPasswort;
    QString FPostgreSQLAccount;
    bool FPostgreSQLTestDB = false;
    QString FPostgreSQLTestDBProtokoll;
    QString FPostgreSQLTestDBServer;
    int FPostgreSQLTestDBPort = 0;
    QString FPostgreSQLTestDBDatabase;
    QString FPostgreSQLTestDBUser;
    QString FPostgreSQLTestDBPasswort;
    QString FPostgreSQLTestDBAccount;
    bool FUpdateSpielerDBErlauben = false;
    bool FTurnierAnlegenErlauben = false;
    bool FMultitableAnlegenErlauben = false;
};

// The account of the federation web site for the result upload. It is kept in "onlinedb.key"
// (section [ERGEBNISUPLOAD], keys Benutzername and Passwort), never in the settings file and
// never in a log. Without the file, or with a file that others may read, the defaults hold.
struct TUploadZugang {
    QString Benutzername = QStringLiteral("turnierleitung");
    QString Passwort;
};
[[nodiscard]] TUploadZugang LeseUploadZugang(const QString& aConfigVerz);
// Writes both values into the key file of aConfigVerz, which stays (or becomes) readable by its
// owner only; the other sections of the file stay as they are.
[[nodiscard]] tl::expected<void, QString> SpeichereUploadZugang(const QString& aConfigVerz, const TUploadZugang& aZugang);
