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
    # The batches are cut by size (quib_unity_ausgleichen below); the number of files a batch
    # is only the fallback for a target that is not dealt. A cache entry, so that
    # -DCMAKE_UNITY_BUILD_BATCH_SIZE=<n> is honoured: 0 puts each target in one batch, which
    # shows every clash of local names, and any other value cuts batches of <n> files again.
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Source files per unity batch (0: a whole target)")
endif()

# Batches of about equal size. With eight files a batch, the last batch of a target is often one
# or two small files, which pay the whole price of the headers for little code: in the widget
# libraries reading Qt and the project's headers costs 13-15 CPU-s per batch at -O2, so a batch
# of one 1-KB file took 14 CPU-s. And eight large files made one batch of 85 s (the main
# window's tests with the test server) that ended the build on one core while the other idled.
# So each target's files are dealt, largest first, to the lightest of as many batches as its
# source fills at a budget of kilobytes per batch (a change to one file still recompiles only
# its batch):
#  - libraries and programs, compiled with optimisation: QUIB_UNITY_KB. Larger batches than
#    that buy little at -O2, where a batch's time goes into code generation, which grows with
#    the code the compiler may inline across the batch's files.
#  - test programs (and the helpers of tests), unoptimised: QUIB_UNITY_TEST_KB. At -O0 a batch
#    costs about 0.35 CPU-s a KB besides its headers and grows no faster than its source.
set(QUIB_UNITY_KB 128 CACHE STRING "Source kilobytes per unity batch of a library or program")
set(QUIB_UNITY_TEST_KB 256 CACHE STRING "Source kilobytes per unity batch of a test program")

# quib_unity_ausgleichen(<target> <kilobytes>): deals the target's source files to batches of
# about <kilobytes> each (see above). A batch size given on the command line other than the
# default (-DCMAKE_UNITY_BUILD_BATCH_SIZE=0: one batch a target) is left alone, as is a build
# without batches.
function(quib_unity_ausgleichen target kb)
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(stapel ${target} UNITY_BUILD_BATCH_SIZE)
    get_target_property(modus ${target} UNITY_BUILD_MODE)
    if(NOT unity OR NOT stapel EQUAL 8 OR modus STREQUAL "GROUP")
        return()
    endif()
    get_target_property(quellen ${target} SOURCES)
    get_target_property(ordner ${target} SOURCE_DIR)
    set(eintraege "")
    set(summe 0)
    foreach(quelle ${quellen})
        if(NOT quelle MATCHES "\\.(cpp|cxx|cc)$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH quelle BASE_DIRECTORY "${ordner}" OUTPUT_VARIABLE pfad)
        get_source_file_property(auslassen "${pfad}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        if(auslassen OR NOT EXISTS "${pfad}")
            # Compiled on its own in either mode; a generated file has no size yet.
            continue()
        endif()
        file(SIZE "${pfad}" groesse)
        math(EXPR summe "${summe} + ${groesse}")
        # Zero-padded, so that sorting the strings sorts by size.
        string(LENGTH "${groesse}" stellen)
        math(EXPR fehlend "12 - ${stellen}")
        string(REPEAT "0" ${fehlend} nullen)
        list(APPEND eintraege "${nullen}${groesse}|${pfad}")
    endforeach()
    if(NOT eintraege)
        return()
    endif()
    math(EXPR anzahl "(${summe} + ${kb} * 1024 - 1) / (${kb} * 1024)")
    list(SORT eintraege ORDER DESCENDING)
    set(fuellung "")
    foreach(i RANGE 1 ${anzahl})
        list(APPEND fuellung 0)
    endforeach()
    foreach(eintrag ${eintraege})
        string(REPLACE "|" ";" teile "${eintrag}")
        list(GET teile 0 groesse)
        list(GET teile 1 pfad)
        math(EXPR groesse "${groesse}")
        # The lightest batch so far takes the file.
        set(ziel 0)
        list(GET fuellung 0 kleinste)
        set(i 0)
        foreach(f ${fuellung})
            if(f LESS kleinste)
                set(kleinste ${f})
                set(ziel ${i})
            endif()
            math(EXPR i "${i} + 1")
        endforeach()
        math(EXPR neu "${kleinste} + ${groesse}")
        list(REMOVE_AT fuellung ${ziel})
        list(INSERT fuellung ${ziel} ${neu})
        set_source_files_properties("${pfad}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "stapel${ziel}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# quib_unity_alle(<directory>): every library and program below <directory> not yet dealt
# (the test programs are, by quib_add_test) gets batches of QUIB_UNITY_KB.
function(quib_unity_alle ordner)
    get_property(ziele DIRECTORY "${ordner}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(ziel ${ziele})
        get_target_property(art ${ziel} TYPE)
        if(art MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            quib_unity_ausgleichen(${ziel} ${QUIB_UNITY_KB})
        endif()
    endforeach()
    get_property(unterordner DIRECTORY "${ordner}" PROPERTY SUBDIRECTORIES)
    foreach(unter ${unterordner})
        quib_unity_alle("${unter}")
    endforeach()
endfunction()
