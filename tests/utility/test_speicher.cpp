#include "utility/speicher.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// The address sanitizer brings an allocator of its own, which the set-up under test does not
// tune. GCC says so with __SANITIZE_ADDRESS__, Clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define QUIB_TEST_MIT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIB_TEST_MIT_ASAN 1
#endif
#endif

namespace {

// The "VmFlags" of the mapping that holds aAdresse, from /proc/self/smaps; empty when none does.
std::string VmFlagsVon(const void* aAdresse)
{
    const auto adresse = reinterpret_cast<std::uintptr_t>(aAdresse);
    std::ifstream smaps("/proc/self/smaps");
    std::string zeile;
    bool drin = false;
    while (std::getline(smaps, zeile)) {
        unsigned long von = 0;
        unsigned long bis = 0;
        if (std::sscanf(zeile.c_str(), "%lx-%lx ", &von, &bis) == 2 && zeile.find(' ') > zeile.find('-'))
            drin = adresse >= von && adresse < bis;
        else if (drin && zeile.rfind("VmFlags:", 0) == 0)
            return zeile;
    }
    return {};
}

} // namespace

// A load's fresh memory comes from the heap in huge pages: the room is there before the load,
// a large block is taken from the heap instead of a mapping of its own, and the heap carries the
// advice.
TEST(SpeicherTest, LoadsTakeTheirRoomFromTheHeapInHugePages)
{
#if defined(QUIB_TEST_MIT_ASAN)
    GTEST_SKIP() << "the address sanitizer replaces the allocator this set-up tunes";
#endif
    constexpr std::size_t kBedarf = std::size_t{24} << 20;
    SpeicherEinrichten();
    const void* endeVorher = sbrk(0);

    HaldeVorbereiten(kBedarf);
    EXPECT_GE(mallinfo2().keepcost, kBedarf);
    const void* ende = sbrk(0);
    EXPECT_GT(ende, endeVorher) << "the heap did not grow for the room";

    // 8 MB: without the set-up glibc maps a block this large on its own.
    void* block = std::malloc(std::size_t{8} << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_LT(block, ende) << "the block is not on the heap";
    const std::string flags = VmFlagsVon(static_cast<const char*>(block) + (std::size_t{4} << 20));
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    std::free(block);
    // Freed, the block stays in the heap as room instead of going back to the system (whether it
    // joins the free top depends on the small blocks taken above it meanwhile).
    EXPECT_GE(sbrk(0), ende) << "the heap was trimmed";
    EXPECT_GE(mallinfo2().fordblks, kBedarf) << mallinfo2().fordblks;
}

// The first bytes of fresh room (the text a load reads first) are in memory before anything
// touches them, faulted in by one call instead of a trap per page. Checked in this test program
// started again, whose heap has no room yet.
TEST(SpeicherTest, FreshRoomForTheTextIsInMemoryAtOnce)
{
#if defined(QUIB_TEST_MIT_ASAN)
    GTEST_SKIP() << "the address sanitizer replaces the allocator this set-up tunes";
#endif
    constexpr std::size_t kBedarf = std::size_t{24} << 20;
    constexpr std::size_t kText = std::size_t{3} << 20;
    if (std::getenv("QUIB_SPEICHER_FRISCH") == nullptr) {
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            setenv("QUIB_SPEICHER_FRISCH", "1", 1);
            execl("/proc/self/exe", "test_speicher", "--gtest_filter=SpeicherTest.FreshRoomForTheTextIsInMemoryAtOnce",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        return;
    }
    SpeicherEinrichten();
    ASSERT_LT(mallinfo2().fordblks, kBedarf) << "the heap has room already";
    HaldeVorbereiten(kBedarf, kText);
    char* text = static_cast<char*>(std::malloc(kText));
    ASSERT_NE(text, nullptr);
    const auto seite = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto anfang = (reinterpret_cast<std::uintptr_t>(text) + seite - 1) & ~(seite - 1);
    const std::size_t seiten = (kText - seite) / seite;
    std::vector<unsigned char> resident(seiten);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(anfang), seiten * seite, resident.data()), 0);
    std::size_t fehlend = 0;
    for (const unsigned char r : resident)
        fehlend += (r & 1) == 0 ? 1 : 0;
    EXPECT_EQ(fehlend, 0u) << "of " << seiten << " pages";
    std::free(text);
}
