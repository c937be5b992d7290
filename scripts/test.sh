#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, database, GUI, lint,
# benchmark smoke runs). Extra arguments go to ctest, for example: -L unit
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
# Two entries more than there are cores: most entries spend much of their time waiting (for the
# test server, for child processes, on loopback sockets, on timers), so with one entry a core
# the cores stay idle for long stretches (the whole suite used 1.7 cores' worth of CPU with four
# entries at a time).
ctest --output-on-failure --parallel "$(($(nproc) + 2))" --timeout 300 "$@"
