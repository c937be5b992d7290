/*
 * Keeps one process-wide set of addresses behind a mutex; reading and setting copy the whole
 * struct under the lock, so no reader sees a half-changed set.
 */
#include "model/multiuseradressen.h"

#include <mutex>

namespace {

std::mutex& Sperre()
{
    static std::mutex sperre;
    return sperre;
}

TMultiuserAdressen& Gesetzt()
{
    static TMultiuserAdressen adressen;
    return adressen;
}

} // namespace

TMultiuserAdressen MultiuserAdressen()
{
    const std::lock_guard lock(Sperre());
    return Gesetzt();
}

void SetzeMultiuserAdressen(const TMultiuserAdressen& aAdressen)
{
    const std::lock_guard lock(Sperre());
    Gesetzt() = aAdressen;
}
