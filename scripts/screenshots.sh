#!/usr/bin/env bash
# Builds the program and writes a PNG of each window in a fixed scenario (start-up window, main
# window, its expert page) under Xvfb, for a person to look at: build/screenshots/*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build build --target quib_screenshots
ziel="${1:-build/screenshots}"
mkdir -p "$ziel"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/ui/main/quib_screenshots "$ziel"
