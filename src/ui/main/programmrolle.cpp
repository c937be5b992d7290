/*
 * Works out an instance's role and its screens' monitors from plain values.
 */
#include "ui/main/programmrolle.h"

#include <algorithm>

TRolle Rolle(bool aMultiuser, bool aMultiuserServer)
{
    if (!aMultiuserServer)
        return aMultiuser ? TRolle::Client : TRolle::Allein;
    // The server flag without multi-user operation still means Allein.
    return aMultiuser ? TRolle::MultiuserServer : TRolle::Allein;
}

std::vector<int> InfofensterMonitore(int aAnzahlMonitore, int aPrimaerMonitor)
{
    const int anzahl = std::max(1, aAnzahlMonitore - 1);
    std::vector<int> monitore;
    monitore.reserve(static_cast<std::size_t>(anzahl));
    // Three monitors with primary 1 give 0 and 2.
    for (int i = 0; i < anzahl; ++i)
        monitore.push_back(i + (aPrimaerMonitor <= i ? 1 : 0));
    return monitore;
}
