#include "support/fadenuhr.h"

#include <cerrno>

#include <dlfcn.h>
#include <unistd.h>

// The test programs define fsync and fdatasync themselves (exported from the program, so the
// SQLite driver and Qt call these too) and pass each call on to the C library's. Each thread
// keeps how long it waited in them, without its time ready to run: the clocks leave a disk that
// is slow because other processes write to it out of the thread's own time.

namespace {

thread_local qint64 tFadenuhrSyncNs = 0;

using TFadenuhrSync = int (*)(int);

int FadenuhrGemessen(const char* aName, int aFd)
{
    // Looked up at each call: cheap next to a disk sync, and free of a static's guard.
    auto echt = reinterpret_cast<TFadenuhrSync>(dlsym(RTLD_NEXT, aName));
    if (!echt) {
        errno = ENOSYS;
        return -1;
    }
    const TFadenzeiten vorher = FadenzeitenJetzt();
    QElapsedTimer uhr;
    uhr.start();
    const int rc = echt(aFd);
    const int fehler = errno;
    const qint64 dauer = uhr.nsecsElapsed();
    const TFadenzeiten nachher = FadenzeitenJetzt();
    tFadenuhrSyncNs += std::max<qint64>(0, dauer - (nachher.BereitNs - vorher.BereitNs));
    errno = fehler;
    return rc;
}

} // namespace

qint64 FadenSyncNs()
{
    return tFadenuhrSyncNs;
}

extern "C" int fsync(int aFd)
{
    return FadenuhrGemessen("fsync", aFd);
}

extern "C" int fdatasync(int aFd)
{
    return FadenuhrGemessen("fdatasync", aFd);
}
