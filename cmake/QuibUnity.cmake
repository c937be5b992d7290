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

# Batches by size. Cut by count, a target's last batch is often one or two small files, which
# pay the whole price of the headers for little code: in the widget libraries reading Qt and the
# project's headers costs 13-15 CPU-s per batch at -O2, so a batch of one 1-KB file took 14
# CPU-s. And eight large files made one batch of 85 s (the main window's tests with the test
# server) that ended the build on one core while the other idled. So the batches of eight files
# in the order of the sources are joined with the next while together they stay within a budget
# of kilobytes of source, a batch of less than 16 KB always joins the one before it, and in a
# test program a batch over the budget is cut, in order, into parts of about equal size:
#  - libraries and programs, compiled with optimisation: QUIB_UNITY_KB. Larger batches buy
#    little at -O2, where a batch's time goes into code generation, which grows with the code
#    the compiler may inline across the batch's files.
#  - test programs (and the helpers of tests), unoptimised: QUIB_UNITY_TEST_KB. At -O0 a batch
#    costs about 0.35 CPU-s a KB besides its headers and grows no faster than its source.
# Joined batches keep their order, so every file still follows the files it followed before:
# a file that leans on an earlier file's includes (which it should not) still compiles. The
# files of a cut test batch must include what they use; QUIB_UNITY=OFF shows whether they do.
set(QUIB_UNITY_KB 160 CACHE STRING "Source kilobytes per unity batch of a library or program")
set(QUIB_UNITY_TEST_KB 256 CACHE STRING "Source kilobytes per unity batch of a test program")

# quib_unity_ausgleichen(<target> <kilobytes> [TEILEN]): cuts the target's batches by size (see
# above); TEILEN also cuts a batch of eight files that exceeds the budget. A batch size given on
# the command line other than the default (-DCMAKE_UNITY_BUILD_BATCH_SIZE=0: one batch a target)
# is left alone, as is a build without batches.
function(quib_unity_ausgleichen target kb)
    cmake_parse_arguments(ARG "TEILEN" "" "" ${ARGN})
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(stapel ${target} UNITY_BUILD_BATCH_SIZE)
    get_target_property(modus ${target} UNITY_BUILD_MODE)
    if(NOT unity OR NOT stapel EQUAL 8 OR modus STREQUAL "GROUP")
        return()
    endif()
    math(EXPR budget "${kb} * 1024")
    set(rest 16384)
    get_target_property(quellen ${target} SOURCES)
    get_target_property(ordner ${target} SOURCE_DIR)
    # The files in the order in which CMake batches them, and their sizes.
    set(pfade "")
    set(groessen "")
    foreach(quelle ${quellen})
        if(NOT quelle MATCHES "\\.(cpp|cxx|cc)$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH quelle BASE_DIRECTORY "${ordner}" OUTPUT_VARIABLE pfad)
        get_source_file_property(auslassen "${pfad}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        # A file listed twice counts where CMake counts it, the first time.
        if(auslassen OR NOT EXISTS "${pfad}" OR pfad IN_LIST pfade)
            # Compiled on its own in either mode; a generated file has no size yet.
            continue()
        endif()
        file(SIZE "${pfad}" groesse)
        list(APPEND pfade "${pfad}")
        list(APPEND groessen ${groesse})
    endforeach()
    list(LENGTH pfade anzahl)
    if(anzahl EQUAL 0)
        return()
    endif()
    set(gruppe 0)
    set(fuellung 0)
    set(erste TRUE)
    math(EXPR letzte "${anzahl} - 1")
    foreach(anfang RANGE 0 ${letzte} 8)
        math(EXPR ende "${anfang} + 7")
        if(ende GREATER letzte)
            set(ende ${letzte})
        endif()
        set(summe 0)
        foreach(i RANGE ${anfang} ${ende})
            list(GET groessen ${i} g)
            math(EXPR summe "${summe} + ${g}")
        endforeach()
        math(EXPR zusammen "${fuellung} + ${summe}")
        if(ARG_TEILEN AND summe GREATER budget)
            # Cut in order into parts of about equal size, each a batch of its own.
            math(EXPR teile "(${summe} + ${budget} - 1) / ${budget}")
            if(NOT erste)
                math(EXPR gruppe "${gruppe} + 1")
            endif()
            set(bisher 0)
            set(teil 1)
            foreach(i RANGE ${anfang} ${ende})
                list(GET groessen ${i} g)
                list(GET pfade ${i} pfad)
                # A file starts the next part once the parts so far are full.
                math(EXPR grenze "${summe} * ${teil} / ${teile}")
                if(bisher GREATER_EQUAL grenze AND teil LESS teile)
                    math(EXPR gruppe "${gruppe} + 1")
                    math(EXPR teil "${teil} + 1")
                endif()
                math(EXPR bisher "${bisher} + ${g}")
                set_source_files_properties("${pfad}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "stapel${gruppe}")
            endforeach()
            set(fuellung ${budget})
            set(erste FALSE)
            continue()
        endif()
        if(NOT erste AND zusammen GREATER budget AND summe GREATER_EQUAL rest)
            math(EXPR gruppe "${gruppe} + 1")
            set(fuellung ${summe})
        else()
            set(fuellung ${zusammen})
        endif()
        set(erste FALSE)
        foreach(i RANGE ${anfang} ${ende})
            list(GET pfade ${i} pfad)
            set_source_files_properties("${pfad}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "stapel${gruppe}")
        endforeach()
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
