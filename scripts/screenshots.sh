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
# Three monitors side by side (1280x800, 1920x1080, 1280x800: the main window and two information
# screens). Xvfb puts every screen of a multi-screen set-up at the origin and its RandR adds no
# monitors, so this run gives the monitors to Qt's offscreen platform instead.
mkdir -p "$ziel/monitore"
cat > "$ziel/monitore/monitore.json" <<'JSON'
{"screens": [{"name": "M1", "x": 0, "y": 0, "width": 1280, "height": 800},
             {"name": "M2", "x": 1280, "y": 0, "width": 1920, "height": 1080},
             {"name": "M3", "x": 3200, "y": 0, "width": 1280, "height": 800}]}
JSON
env QT_QPA_PLATFORM="offscreen:configfile=$ziel/monitore/monitore.json" build/tests/ui/main/quib_screenshots "$ziel/monitore"
