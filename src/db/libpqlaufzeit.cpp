#include "db/libpqlaufzeit.h"

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<bool> gLibpqAus{false};

const TLibpqFunktionen* LadeLibpqFunktionen()
{
    // Only a libpq already loaded (by the driver) counts: the program never loads one itself.
    void* bibliothek = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    if (!bibliothek)
        return nullptr;
    static TLibpqFunktionen funktionen;
    bool vollstaendig = true;
    const auto nimm = [&](auto& aZiel, const char* aName) {
        aZiel = reinterpret_cast<std::remove_reference_t<decltype(aZiel)>>(::dlsym(bibliothek, aName));
        vollstaendig = vollstaendig && aZiel;
    };
    nimm(funktionen.PQbackendPID, "PQbackendPID");
    nimm(funktionen.PQclear, "PQclear");
    nimm(funktionen.PQdescribePrepared, "PQdescribePrepared");
    nimm(funktionen.PQerrorMessage, "PQerrorMessage");
    nimm(funktionen.PQexec, "PQexec");
    nimm(funktionen.PQfname, "PQfname");
    nimm(funktionen.PQftype, "PQftype");
    nimm(funktionen.PQgetResult, "PQgetResult");
    nimm(funktionen.PQgetisnull, "PQgetisnull");
    nimm(funktionen.PQgetvalue, "PQgetvalue");
    nimm(funktionen.PQnfields, "PQnfields");
    nimm(funktionen.PQnparams, "PQnparams");
    nimm(funktionen.PQntuples, "PQntuples");
    nimm(funktionen.PQparameterStatus, "PQparameterStatus");
    nimm(funktionen.PQparamtype, "PQparamtype");
    nimm(funktionen.PQprepare, "PQprepare");
    nimm(funktionen.PQresultErrorField, "PQresultErrorField");
    nimm(funktionen.PQresultStatus, "PQresultStatus");
    nimm(funktionen.PQsendQueryPrepared, "PQsendQueryPrepared");
    nimm(funktionen.PQsocket, "PQsocket");
    nimm(funktionen.PQstatus, "PQstatus");
    // The reference keeps libpq loaded for the rest of the run, as the driver's does.
    return vollstaendig ? &funktionen : nullptr;
}

} // namespace

const TLibpqFunktionen* LibpqFunktionen()
{
    if (gLibpqAus.load(std::memory_order_relaxed))
        return nullptr;
    static const TLibpqFunktionen* const funktionen = LadeLibpqFunktionen();
    return funktionen;
}

void SetzeLibpqFunktionenAus(bool aAus)
{
    gLibpqAus.store(aAus);
}
