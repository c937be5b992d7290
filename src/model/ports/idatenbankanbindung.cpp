// The process-wide reference to the database layer, set by the program's wiring.

#include "model/ports/idatenbankanbindung.h"

#include <atomic>

#include "model/tspieler.h"

namespace {

// Read on the database worker's thread (ResetDBConnection), set on the user-interface thread.
std::atomic<IDatenbankAnbindung*> GDatenbankAnbindung{nullptr};

} // namespace

IDatenbankAnbindung* DatenbankAnbindung()
{
    return GDatenbankAnbindung.load();
}

void SetDatenbankAnbindung(IDatenbankAnbindung* aAnbindung)
{
    GDatenbankAnbindung.store(aAnbindung);
}

std::vector<std::unique_ptr<TSpieler>> ILokalesSpielerRegister::SucheSpieler(const QString& /*aNachname*/,
                                                                           const QString& /*aVorname*/,
                                                                           const QString& /*aSpielernummer*/)
{
    return {};
}
