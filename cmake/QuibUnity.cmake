# Unity builds: each library and program compiles its sources in batches, each batch as one
# translation unit, so the Qt, standard and project headers that every file includes are read
# once per batch instead of once per file. Most of a file's compile time is reading those
# headers (tergebnisupload.cpp: 12 of 18 CPU-s), and five net files compile in 14 CPU-s as one
# batch against 40 CPU-s one by one.
#
# The files of one target therefore share one namespace: names in an anonymous namespace or
# declared static must be unique within the target (e.g. kModulTteam, not kModul), because a
# new file may land in any batch. QUIB_UNITY=OFF builds file by file, e.g. to check that every
# file includes what it uses.
option(QUIB_UNITY "Build in batches of source files (unity build)" ON)
if(QUIB_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    # Eight files a batch: most of the saving, and a change to one file still recompiles only
    # a few others. Sixteen were no cheaper (quib_core 151 CPU-s in 12 batches, 152 in 6): what
    # is left of a library's time goes into code generation. A cache entry, so that
    # -DCMAKE_UNITY_BUILD_BATCH_SIZE=<n> is honoured (0: each target in one batch, which shows
    # every clash of local names).
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Source files per unity batch (0: a whole target)")
endif()
