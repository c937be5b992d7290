#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja, ccache when present). Arguments name the
# targets to build (scripts/start.sh builds only the program); without any, everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache keys on paths relative to the checkout, so a fresh clone in another folder reuses the
# objects an earlier build on this machine made.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_EXTRA_ARGS:-} >/dev/null
# One job more than there are cores: a compile that waits for the disk (headers read, objects
# written) or for a core another process holds leaves its core idle otherwise. The build's steps
# themselves keep every core fed (with two jobs two steps are ready from the first compile to
# the last link), so an idle share on a small machine is such waiting; each job needs at most
# about 0.9 GB.
cmake --build build --parallel "$(($(nproc) + 1))" ${1:+--target "$@"}
