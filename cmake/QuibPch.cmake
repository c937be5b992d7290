# Precompiled headers for the test programs without widgets (tests/support/vorkompiliert.h).
# Off by default: with GCC a precompiled header is a memory image of 170-230 MB that each batch
# maps and touches again, and on the virtual machines the project builds on those page faults
# cost about what reading the headers costs. Measured on whole batches, side by side (user +
# system CPU-s): an engine test batch 21.4 + 2.5 without, 17.2 + 6.6 with vorkompiliert.h; the
# same batch 23.6 + 2.9 without, 20.1 + 6.2 with a header of only the standard library, Qt Core
# and GoogleTest; a widget test batch 20.0 + 2.6 without, 16.2 + 6.6 with Qt Widgets, QTest and
# GoogleTest precompiled. A precompiled header
# also defeats the compiler cache in a fresh clone, whose header differs from every other
# clone's. The libraries never used one: at -O2 with debug information their time goes into
# code generation (tfrmdisziplin.cpp 24 -> 27 CPU-s with it). QUIB_PCH=ON builds the test
# programs with it again.
option(QUIB_PCH "Build the test programs with a precompiled header" OFF)

# ccache caches compiles with a precompiled header only with this sloppiness.
function(quib_pch_ccache target)
    if(CCACHE_PROGRAM)
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
            "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CCACHE_PROGRAM}")
    endif()
endfunction()

# The compilation of a target's moc output goes without the precompiled header: in a test program it
# is empty (the tests declare no QObject classes), and loading the large header alone took 5-7 CPU-s
# of every such program (against 0.2 s without). The file lies in the target's autogen folder.
function(quib_pch_ohne_moc target)
    get_target_property(autogen_ordner ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_ordner)
        get_target_property(binaer_ordner ${target} BINARY_DIR)
        set(autogen_ordner "${binaer_ordner}/${target}_autogen")
    endif()
    set_source_files_properties("${autogen_ordner}/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# quib_pch(<target> <header>): <target> precompiles <header> for its own translation units.
function(quib_pch target header)
    if(QUIB_PCH)
        target_precompile_headers(${target} PRIVATE ${header})
        quib_pch_ccache(${target})
        quib_pch_ohne_moc(${target})
    endif()
endfunction()

# quib_pch_reuse(<target> <from>): <target> uses the precompiled header of <from>; both must be
# compiled with the same flags (the compiler warns and reads the headers again otherwise).
function(quib_pch_reuse target from)
    if(QUIB_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
        quib_pch_ccache(${target})
        quib_pch_ohne_moc(${target})
    endif()
endfunction()
