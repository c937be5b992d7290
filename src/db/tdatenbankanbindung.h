#pragma once

// The database layer as the data hub reaches it: the local player register (GDatenbankLokal),
// the connection module (SQLDatenbankModul) and the central database object (GDatenbank) on the
// access data of the data hub, production or test database. The program installs one instance
// with SetDatenbankAnbindung before the data hub is created; its end frees what it created.

#include <atomic>

#include "db/tdatenbankzugang.h"
#include "model/ports/idatenbankanbindung.h"

class TZugangsdaten;

class TDatenbankAnbindung final : public IDatenbankAnbindung
{
public:
    TDatenbankAnbindung() = default;
    // Frees the central database object, the connection module and the local register.
    ~TDatenbankAnbindung() override;
    TDatenbankAnbindung(const TDatenbankAnbindung&) = delete;
    TDatenbankAnbindung& operator=(const TDatenbankAnbindung&) = delete;

    [[nodiscard]] ILokalesSpielerRegister* LokalesRegister(const QString& aDatei) override;
    [[nodiscard]] tl::expected<void, QString> ErstelleVerbindungsmodul() override;
    [[nodiscard]] tl::expected<void, QString> FreigebenVerbindungsmodul() override;
    // Connects on the data hub's access data (its test database while TDaten::TestDatenbank is
    // set). A failed connect still leaves the object, in its error state.
    [[nodiscard]] tl::expected<void, QString> ErstelleZentraleDatenbank() override;
    [[nodiscard]] tl::expected<void, QString> FreigebenZentraleDatenbank() override;
    [[nodiscard]] IZentralesSpielerRegister* ZentraleDatenbank() override;

    // The connection values of the production or the test database of aZugangsdaten.
    [[nodiscard]] static TDatenbankZugang Zugang(const TZugangsdaten& aZugangsdaten, bool aTestDatenbank);

private:
    bool FLokalesRegister = false;
    // Whether this object holds a reference to GDatenbank; the database worker's reset frees and
    // recreates it on its own thread.
    std::atomic<bool> FZentraleDatenbank{false};
};
