# Compiler options shared by every target of the project.
add_library(quib_options INTERFACE)
target_compile_features(quib_options INTERFACE cxx_std_20)
target_compile_options(quib_options INTERFACE
    -Wall -Wextra -pedantic -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(quib_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QUIB_VERSION_STRING="${PROJECT_VERSION}"
    QUIB_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    QUIB_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    QUIB_VERSION_PATCH=${PROJECT_VERSION_PATCH}
    QUIB_VERSION_BUILD=${PROJECT_VERSION_TWEAK})
target_include_directories(quib_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# RelWithDebInfo keeps line tables only (-g1, after the configuration's -g): backtraces and
# profiles still name file and line, and the libraries compile about a quarter faster than with
# full debug information (tergebnisupload.cpp 29 -> 20 CPU-s). A Debug build has everything for
# the debugger.
target_compile_options(quib_options INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)
if(QUIB_SANITIZE)
    target_compile_options(quib_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(quib_options INTERFACE -fsanitize=address,undefined)
    # Every sanitizer ends its report with this line. A report from a child process (the
    # multi-user drivers, a program started by a benchmark) does not reach the test's exit
    # code, so the test runs fail on the line in their output.
    set(QUIB_SANITIZER_BERICHT "SUMMARY: [A-Za-z]+Sanitizer")
endif()

# lld links the many test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUIB_HAVE_LLD)
if(QUIB_HAVE_LLD)
    target_link_options(quib_options INTERFACE -fuse-ld=lld)
endif()
