#pragma once

// The local player register: an SQLite file with every player the program knows, the
// federation country codes and a little metadata. One reference-counted instance
// (GDatenbankLokal); it owns its connections, one per calling thread, so a reset of the
// central database's connections never touches it. Boolean columns hold "Y" and "N".
// The program creates no table: the file comes from db/schema/spieler_register.sql.

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "db/tdatenbankzustand.h"
#include "model/ports/idatenbankanbindung.h"

class ILadeFortschrittPort;
class QSqlDatabase;
class QSqlQuery;
class TSpieler;
class TThreadVerbindungen;

class TDatenbankLokal final : public TDatenbankZustand, public ILokalesSpielerRegister
{
public:
    // Federation versions of LadeSpielerListe.
    static constexpr int VerbandDeutschland = 1;
    static constexpr int VerbandNiederlande = 2;
    static constexpr int VerbandSchweiz = 3;
    static constexpr int VerbandOhneSchweiz = 4;

    // Returns GDatenbankLokal and counts a reference; the first call opens aDatei (a file that
    // does not exist is not created: the instance is then in error state).
    static TDatenbankLokal* NewInstance(const QString& aDatei);
    static void FreeInstance();
    static void AlleFreigeben();
    [[nodiscard]] static int Referenzzaehler();

    ~TDatenbankLokal() override;

    [[nodiscard]] const QString& Datei() const { return FDatei; }

    // A player by its central id or the local id it had before; null when none.
    [[nodiscard]] std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) override;
    [[nodiscard]] std::unique_ptr<TSpieler> GetSpielerBySpielerNr(const QString& aSpielernr);
    // Prefix search on surname, first name and player number.
    [[nodiscard]] std::vector<std::unique_ptr<TSpieler>> SucheSpieler(const QString& aNachname,
                                                                      const QString& aVorname,
                                                                      const QString& aSpielernummer) override;
    // The unblocked players of a federation version into both dictionaries (emptied first).
    void LadeSpielerListe(TSpielerListe& aSpielerListe, TSpielerListeSNr& aSpielerListe_SNr, int aVerband,
                          ILadeFortschrittPort* aFortschritt) override;
    // Starts reading the players of federation version aVerband on a thread of its own, so
    // that the start's next LadeSpielerListe takes them at once; it reads anew when the
    // register changed in between.
    void StarteVorladen(int aVerband) override;
    // Calls aFertig once the read-ahead has ended, on the thread that ends it (at once on the
    // caller's when it has ended already); false, and no call, when none is pending. A read-ahead
    // that this object's own player writes have made stale is started anew first, so that the
    // caller still does not wait for the read.
    bool NachVorladen(std::function<void()> aFertig) override;
    // The players created here and not yet known to the central register.
    [[nodiscard]] std::vector<std::unique_ptr<TSpieler>> LadeTemporaereSpielerListe(ILadeFortschrittPort* aFortschritt);
    [[nodiscard]] std::vector<std::unique_ptr<TSpieler>> LadeTemporaereSpielerListe() override;
    // Inserts the player; true when the row was written.
    bool SpielerAnlegen(const TSpieler& aSpieler, bool aOnline) override;
    // Updates the player's row (found by its id or a temporary id, re-keyed to its id) or
    // inserts it.
    void UpdateSpieler(const TSpieler& aSpieler) override;
    void UpdateSpielernummer(qint64 aSpielerID, const QString& aSpielernr, bool aOnline) override;
    // Stores the time of the newest central change taken over ("LastChange"), inserting the
    // row when the register has none. While the start's read-ahead still reads, the file is
    // written when the read has ended (a write waits for the readers of the file); the metadata
    // and LetzteAktualisierung tell the new time at once.
    void ZeitpunktLetzteAktualisierung(const QDateTime& aLastChange) override;
    // The time "LastChange" holds; 01.01.1970 00:00 when the register has none.
    [[nodiscard]] QDateTime LetzteAktualisierung() override;
    void LadeMetadaten();
    [[nodiscard]] QHash<QString, QString> LokaleMetadaten() const;
    // Adds the licence column and its metadata row when either is missing, in one transaction.
    void CheckLokaleDBSchema() override;
    // A savepoint on this thread's connection; its end commits the outermost one.
    bool StapelBeginnen() override;
    void StapelBeenden() override;
    // The ITSF country codes, in table order.
    [[nodiscard]] QStringList LadeLaendercodes() override;

    // This thread's connection is open.
    bool IsConnected();
    // Closes this thread's connection; true when it is closed.
    bool DisconnectDB();
    // A logged probe of the first players.
    void TesteVerbindung();

    // "LastChange" holds the wall-clock time read as UTC seconds; these two convert.
    [[nodiscard]] static qint64 UnixZeitOhneZonenverschiebung(const QDateTime& aZeit);
    [[nodiscard]] static QDateTime ZeitAusUnixOhneZonenverschiebung(qint64 aSekunden);

private:
    explicit TDatenbankLokal(const QString& aDatei);

    // This thread's connection, opened when it is closed; the reason when it cannot be.
    QSqlDatabase Verbindung(QString* aFehler = nullptr);
    std::unique_ptr<TSpieler> SucheEinenSpieler(const QString& aText, const QString& aName, const QVariant& aWert,
                                                const QVariant& aWert2);
    // Inserts the player with a statement kept prepared on this thread's connection; throws the
    // driver's message when it fails.
    bool FuegeEin(const TSpieler& aSpieler, bool aOnline, bool aMitLizenz);

    // Reads the unblocked players of aVerband on this thread's connection; the reason when it
    // cannot.
    bool LeseSpielerListe(int aVerband, TSpielerListe& aSpielerListe, TSpielerListeSNr& aSpielerListe_SNr,
                          ILadeFortschrittPort* aFortschritt, int& aGesamt, QString& aFehler);
    // The players read ahead, when they were read for aVerband and nothing changed since.
    bool NimmVorgeladene(int aVerband, TSpielerListe& aSpielerListe, TSpielerListeSNr& aSpielerListe_SNr, int& aGesamt);
    void VorladenBeenden();
    [[nodiscard]] qint64 Datenstand();
    // The read-ahead's thread is still reading.
    [[nodiscard]] bool VorladungLiest() const;
    void SchreibeLetzteAktualisierung(qint64 aWert);
    // Writes a "LastChange" held back for the read-ahead; waits for the read when it still runs.
    void AusstehendeAktualisierungSchreiben();

    // The players read ahead, filled by the thread; its own until the thread has ended.
    struct TVorladung {
        std::unique_ptr<QThread> Faden;
        int Verband = 0;
        quint64 Schreibstand = 0;
        qint64 Datenstand = -1;
        TSpielerListe Liste;
        TSpielerListeSNr ListeSNr;
        int Gesamt = 0;
        bool Ok = false;
        // Set by the thread when it has read; who waits for that, told then.
        QMutex Sperre;
        bool Gelesen = false;
        std::vector<std::function<void()>> Warter;
    };

    QString FDatei;
    std::unique_ptr<TThreadVerbindungen> FVerbindungen;
    // Only the thread that started it (the user-interface thread) touches the read-ahead.
    std::unique_ptr<TVorladung> FVorladung;
    // The thread that started the read-ahead; only its calls hold a "LastChange" back.
    QThread* FVorladungsThread = nullptr;
    // A "LastChange" not yet written because the read-ahead still read (that thread's only).
    std::optional<qint64> FAusstehendeAktualisierung;
    // Writes of player rows through this object; a read-ahead from before one is stale.
    std::atomic<quint64> FSpielerSchreibstand{0};
    mutable QMutex FMetadatenSperre;
    QHash<QString, QString> FLokaleMetadaten;
};

// The process-wide instance (null when none exists).
[[nodiscard]] TDatenbankLokal* GDatenbankLokal();
