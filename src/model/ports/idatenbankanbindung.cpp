// The process-wide reference to the database layer, set by the program's wiring.

#include "model/ports/idatenbankanbindung.h"

#include <atomic>

#include "model/tspieler.h"
#include "utility/nxlogging.h"

namespace {

// Read on the database worker's thread (ResetDBConnection), set on the user-interface thread.
std::atomic<IDatenbankAnbindung*> GDatenbankAnbindung{nullptr};

} // namespace

IDatenbankAnbindung* DatenbankAnbindung()
{
    return GDatenbankAnbindung.load();
}

// Only the pointer is swapped: the previous object is not deleted, so ownership stays with the
// caller.
void SetDatenbankAnbindung(IDatenbankAnbindung* aAnbindung)
{
    // The default memory order lets a thread that loads this pointer also see everything written
    // to the object before the store.
    GDatenbankAnbindung.store(aAnbindung);
}

std::vector<std::unique_ptr<TSpieler>> ILokalesSpielerRegister::SucheSpieler(const QString& /*aNachname*/,
                                                                           const QString& /*aVorname*/,
                                                                           const QString& /*aSpielernummer*/)
{
    return {};
}

tl::expected<void, QString> IDatenbankAnbindung::ZentraleVerbindungZuruecksetzen()
{
    TNxLogger* log = getDefaultLogger();
    // Logs a failed step as two lines, its name and then the reason, and passes the result through
    // unchanged.
    const auto schritt = [log](const tl::expected<void, QString>& aErgebnis, const QString& aText) {
        if (!aErgebnis) {
            log->error(QStringLiteral("TDaten"), aText, NXLCAT_NONE);
            log->error(QStringLiteral("TDaten"), aErgebnis.error(), NXLCAT_NONE);
        }
        return aErgebnis;
    };
    (void)schritt(FreigebenZentraleDatenbank(), QStringLiteral("Fehler beim freigeben des Datenbankobjekts"));
    (void)schritt(FreigebenVerbindungsmodul(), QStringLiteral("Fehler beim freigeben des DatenbankModuls"));
    (void)schritt(ErstelleVerbindungsmodul(), QStringLiteral("Fehler beim erzeugen des DatenbankModuls"));
    // This step alone decides the outcome: if freeing the module failed but this creation
    // succeeds, the caller gets success and the earlier failure is only in the log.
    return schritt(ErstelleZentraleDatenbank(), QStringLiteral("Fehler beim erzeugen des Datenbankobjekts"));
}

qint64 IDatenbankAnbindung::SucheTisch(TTisch& /*aTisch*/, qint64 /*aTurnierID*/)
{
    return -1;
}

std::optional<qint64> IDatenbankAnbindung::SucheTischDBID(int /*aTischID*/, qint64 /*aTurnierID*/)
{
    // Means "no answer", unlike -1, which would claim that the table has no central row.
    return std::nullopt;
}

void IDatenbankAnbindung::ImHintergrund(const QString& /*aName*/, std::function<std::function<void()>()> aArbeit)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!aArbeit)
        return;
    // An empty reply is skipped; otherwise it has finished before this call returns.
    if (const std::function<void()> antwort = aArbeit())
        antwort();
}
