/*
 * Loads and stores the three access values of one ini section through TIniDatei. Both directions
 * use the same section and key names, so a key renamed on one side only would no longer be found
 * by the other.
 */
#include "model/kozoomeinstellungen.h"

#include <QFile>

#include "utility/nxlogging.h"
#include "utility/tinidatei.h"

namespace {

const QString kSektion = QStringLiteral("KOZOOM");

} // namespace

void LadeKozoomEinstellungen(const QString& aDatei, QString& aKey, QString& aToken, QString& aURL)
{
    // Cleared before anything can return early, so that a missing or unreadable file does not
    // leave the caller's former values standing.
    aKey.clear();
    aToken.clear();
    aURL.clear();
    // No file is a normal state and gives no log line, unlike a file that fails to load.
    if (!QFile::exists(aDatei))
        return;
    const tl::expected<TIniDatei, QString> ini = TIniDatei::Laden(aDatei);
    if (!ini) {
        getDefaultLogger()->error(QStringLiteral("TDaten"), ini.error(), NXLCAT_NONE);
        return;
    }
    aKey = ini->LeseString(kSektion, QStringLiteral("Key"), QString());
    aToken = ini->LeseString(kSektion, QStringLiteral("Token"), QString());
    aURL = ini->LeseString(kSektion, QStringLiteral("URL"), QString());
}

tl::expected<void, QString> SpeichereKozoomEinstellungen(const QString& aDatei, const QString& aKey,
                                                         const QString& aToken, const QString& aURL)
{
    const tl::expected<void, QString> ergebnis = TIniDatei::Aendern(aDatei, [&](TIniDatei& ini) {
        ini.SchreibeString(kSektion, QStringLiteral("Key"), aKey);
        ini.SchreibeString(kSektion, QStringLiteral("Token"), aToken);
        ini.SchreibeString(kSektion, QStringLiteral("URL"), aURL);
    }, true);
    if (!ergebnis)
        getDefaultLogger()->error(QStringLiteral("TDaten"), ergebnis.error(), NXLCAT_NONE);
    // The failure is already logged here; the caller gets it as well, to tell the user.
    return ergebnis;
}
