#pragma once

// The database layer as the data hub reaches it: the local player register, the connection
// module and the central database object, created on the hub's access data. The program's
// wiring installs one instance (SetDatenbankAnbindung) before the data hub is created.

#include <mutex>

#include "db/tdatenbankzugang.h"
#include "model/ports/idatenbankanbindung.h"

class TDatenbankLokal;
class TZugangsdaten;

class TDatenbankAnbindung final : public IDatenbankAnbindung
{
public:
    TDatenbankAnbindung() = default;
    ~TDatenbankAnbindung() override;
    TDatenbankAnbindung(const TDatenbankAnbindung&) = delete;
    TDatenbankAnbindung& operator=(const TDatenbankAnbindung&) = delete;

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
};
