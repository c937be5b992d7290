#include "db/libpqlaufzeit.h"

#include <QThreadStorage>

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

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

using TTlsThreadStopp = void (*)();

// The TLS library's call that frees the calling thread's state, from the library that the
// loaded libpq uses (a lookup through libpq's handle also searches the libraries it needs);
// nullptr while no libpq is loaded or when it was built without TLS.
TTlsThreadStopp TlsThreadStopp()
{
    static std::atomic<TTlsThreadStopp> gefunden{nullptr};
    if (TTlsThreadStopp stopp = gefunden.load())
        return stopp;
    void* bibliothek = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    if (!bibliothek)
        return nullptr;
    const auto stopp = reinterpret_cast<TTlsThreadStopp>(::dlsym(bibliothek, "OPENSSL_thread_stop"));
    // The reference keeps libpq, and with it the TLS library, loaded for the rest of the run.
    if (stopp)
        gefunden.store(stopp);
    return stopp;
}

// Lives in a thread's storage, which Qt clears at the end of the thread's finish: after every
// slot of QThread::finished (where the thread's connections close), before wait() returns.
struct TTlsThreadEnde
{
    TTlsThreadEnde() = default;
    ~TTlsThreadEnde()
    {
        if (TTlsThreadStopp stopp = TlsThreadStopp())
            stopp();
    }
    TTlsThreadEnde(const TTlsThreadEnde&) = delete;
    TTlsThreadEnde& operator=(const TTlsThreadEnde&) = delete;
};

// Never destroyed at exit: a thread may still finish while the process ends.
QThreadStorage<TTlsThreadEnde*>& TlsThreadEnden()
{
    static auto* enden = new QThreadStorage<TTlsThreadEnde*>;
    return *enden;
}

} // namespace

void TlsStatusAmThreadEndeFreigeben()
{
    // The main thread ends with the process, whose end cleans the library up.
    if (::gettid() == ::getpid())
        return;
    QThreadStorage<TTlsThreadEnde*>& enden = TlsThreadEnden();
    if (!enden.hasLocalData())
        enden.setLocalData(new TTlsThreadEnde);
}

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
