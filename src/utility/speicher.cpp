#include "utility/speicher.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// glibc's own upper limits for its sliding thresholds on 64-bit systems.
constexpr std::size_t kGrosserBlockSpeicher = std::size_t{32} << 20;
constexpr std::size_t kFreieSpitzeSpeicher = std::size_t{64} << 20;
// A prepared room stays below the large-block limit, so that it is taken from the heap.
constexpr std::size_t kHoechsterBedarfSpeicher = kGrosserBlockSpeicher - (std::size_t{1} << 20);

std::mutex GMutexSpeicher;
bool GEingerichtetSpeicher = false;
std::thread::id GHauptthreadSpeicher;
// The end of the heap when the process set its memory up: the heap behind it is what the
// program allocated itself.
std::uintptr_t GAnfangSpeicher = 0;

} // namespace

void SpeicherEinrichten()
{
#if defined(__GLIBC__)
    const std::lock_guard<std::mutex> sperre(GMutexSpeicher);
    if (GEingerichtetSpeicher)
        return;
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kGrosserBlockSpeicher)) != 1
        || mallopt(M_TRIM_THRESHOLD, static_cast<int>(kFreieSpitzeSpeicher)) != 1)
        return;
    const auto seite = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    GAnfangSpeicher = (reinterpret_cast<std::uintptr_t>(sbrk(0)) + seite - 1) & ~(seite - 1);
    GHauptthreadSpeicher = std::this_thread::get_id();
    GEingerichtetSpeicher = true;
#endif
}

void HaldeVorbereiten(std::size_t aBedarf, std::size_t aSofort)
{
#if defined(__GLIBC__)
    const std::lock_guard<std::mutex> sperre(GMutexSpeicher);
    // Only the thread that set the memory up allocates from the heap the set-up found; other
    // threads have arenas of their own.
    if (!GEingerichtetSpeicher || std::this_thread::get_id() != GHauptthreadSpeicher)
        return;
    const std::size_t bedarf = std::min(aBedarf, kHoechsterBedarfSpeicher);
    // Free memory the process holds already is used first (a reload reuses what the load
    // before it freed); otherwise a block that does not fit grows the heap, and freed again it
    // stays as the room (the top is kept up to 64 MB).
    std::uintptr_t neu = 0;
    if (mallinfo2().fordblks < bedarf) {
        void* volatile block = std::malloc(bedarf);
        neu = reinterpret_cast<std::uintptr_t>(block);
        std::free(block);
    }
    const auto ende = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // The advice holds for the heap as it reaches now (every call again: a heap that shrank and
    // grew back has lost it); memory already in use keeps its pages.
    if (ende > GAnfangSpeicher)
        (void)madvise(reinterpret_cast<void*>(GAnfangSpeicher), ende - GAnfangSpeicher, MADV_HUGEPAGE);
    // Fresh room is now the heap's free top, where the next large block (the text read first)
    // lands: its first aSofort bytes are faulted in by one call instead of a trap per page (a
    // kernel without the call leaves them to be faulted in as they are touched).
    if (neu != 0 && aSofort > 0 && neu < ende) {
        const auto seite = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t anfang = neu & ~(seite - 1);
        const std::uintptr_t bis = std::min(ende, (neu + std::min(aSofort, bedarf) + seite - 1) & ~(seite - 1));
        if (bis > anfang)
            (void)madvise(reinterpret_cast<void*>(anfang), bis - anfang, MADV_POPULATE_WRITE);
    }
#else
    (void)aBedarf;
    (void)aSofort;
#endif
}
