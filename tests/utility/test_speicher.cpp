#include "utility/speicher.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include <gtest/gtest.h>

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
#if defined(__SANITIZE_ADDRESS__)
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
