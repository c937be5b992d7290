# Precompiled headers: most of the compile time of a translation unit here is the Qt, pugixml and
# GoogleTest headers and the domain headers every file includes. Each layer precompiles its set
# once (<layer>/vorkompiliert.h) and the targets above it with the same compiler flags reuse it.
# QUIB_PCH=OFF builds without them (to check that every file includes what it uses).
option(QUIB_PCH "Build with precompiled headers" OFF)

# quib_pch(<target> <header>): <target> precompiles <header> for its own translation units.
function(quib_pch target header)
    if(QUIB_PCH)
        target_precompile_headers(${target} PRIVATE ${header})
    endif()
endfunction()

# quib_pch_reuse(<target> <from>): <target> uses the precompiled header of <from>; both must be
# compiled with the same flags (the compiler warns and reads the headers again otherwise).
function(quib_pch_reuse target from)
    if(QUIB_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
