#pragma once

// The database layer as the data hub reaches it: the local player register, the connection
// module and the central database object, created on the hub's access data. The program's
// wiring installs one instance (SetDatenbankAnbindung) before the data hub is created.

#include <memory>
#include <mutex>

#include "db/tdatenbankzugang.h"
#include "model/ports/idatenbankanbindung.h"

class TDatenbankLokal;
class TZugangsdaten;

class TDatenbankAnbindung final : public IDatenbankAnbindung
{
public:
    TDatenbankAnbindung() = default;
    // Ends the layer as Beenden does, unless that has run.
    ~TDatenbankAnbindung() override;
    TDatenbankAnbindung(const TDatenbankAnbindung&) = delete;
    TDatenbankAnbindung& operator=(const TDatenbankAnbindung&) = delete;

    // The end of the layer: waits for every database job still at work, at most a worker's bound
    // on one statement and a margin, then frees the central database object, the local register
    // and the connection module. False when a job is still at work then: nothing is freed.
    bool Beenden();
    // The end of the instance the program installed: Beenden, and the instance goes with it.
    // While a job is still at work the instance stays with all it holds until the process ends,
    // since the job may still call it; it is never destroyed. User-interface thread only.
    static void Freigeben(std::unique_ptr<TDatenbankAnbindung> aAnbindung);

    [[nodiscard]] ILokalesSpielerRegister* LokalesRegister(const QString& aDatei) override;
    [[nodiscard]] tl::expected<void, QString> ErstelleVerbindungsmodul() override;
    [[nodiscard]] tl::expected<void, QString> FreigebenVerbindungsmodul() override;
    [[nodiscard]] tl::expected<void, QString> ErstelleZentraleDatenbank() override;
    [[nodiscard]] tl::expected<void, QString> FreigebenZentraleDatenbank() override;
    [[nodiscard]] IZentralesSpielerRegister* ZentraleDatenbank() override;
    // The central database object is shared with the user-interface thread while the worker
    // resets: only the calling thread's connection is opened afresh, nothing is freed.
    [[nodiscard]] tl::expected<void, QString> ZentraleVerbindungZuruecksetzen() override;
    qint64 SucheTisch(TTisch& aTisch, qint64 aTurnierID) override;
    [[nodiscard]] std::optional<qint64> SucheTischDBID(int aTischID, qint64 aTurnierID) override;
    // On a thread of its own (TDatenbankAuftrag); an exception of the work is logged and
    // brings no answer.
    void ImHintergrund(const QString& aName, std::function<std::function<void()>()> aArbeit) override;

    // The connection values of the production or the test database of aZugangsdaten.
    [[nodiscard]] static TDatenbankZugang Zugang(const TZugangsdaten& aZugangsdaten, bool aTestDatenbank);
    // The access data of the central database the data hub names (production or test).
    [[nodiscard]] static TDatenbankZugang ZugangDesDatenhubs();

private:
    TDatenbankLokal* FLokal = nullptr;
    // Guards the creation and release of the central database object: threads that connect at
    // once create it once.
    std::mutex FZentralSperre;
    bool FZentralErstellt = false;
    // This instance made the connection module: its end frees it after the central object.
    bool FModulErstellt = false;
    // Beenden has run.
    bool FBeendet = false;
};
