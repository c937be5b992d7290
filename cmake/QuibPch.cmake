# Precompiled headers for the test programs: compiled at -O0, most of a test file's time is
# reading the Qt, GoogleTest and domain headers, which tests/support/vorkompiliert.h precompiles
# once for the test programs without widgets (measured: a large engine test file 27 -> 22 CPU-s). The libraries
# do without: at -O2 with debug information their time goes into code generation, and loading
# the large precompiled header cost more than it saved (tfrmdisziplin.cpp 24 -> 27 CPU-s).
# QUIB_PCH=OFF builds without them (to check that every test file includes what it uses).
option(QUIB_PCH "Build with precompiled headers" ON)

# ccache caches compiles with a precompiled header only with this sloppiness.
function(quib_pch_ccache target)
    if(CCACHE_PROGRAM)
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
            "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CCACHE_PROGRAM}")
    endif()
endfunction()

# quib_pch(<target> <header>): <target> precompiles <header> for its own translation units.
function(quib_pch target header)
    if(QUIB_PCH)
        target_precompile_headers(${target} PRIVATE ${header})
        quib_pch_ccache(${target})
    endif()
endfunction()

# quib_pch_reuse(<target> <from>): <target> uses the precompiled header of <from>; both must be
# compiled with the same flags (the compiler warns and reads the headers again otherwise).
function(quib_pch_reuse target from)
    if(QUIB_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
        quib_pch_ccache(${target})
    endif()
endfunction()
