#!/usr/bin/env bash
# Builds the program and writes a PNG of each window in a fixed scenario (start-up window, main
# window, its expert page) under Xvfb, for a person to look at: build/screenshots/*.png; the
# windows of a laptop's 1024 x 768 screen go to build/screenshots/laptop/.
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
# A laptop's 1024 x 768 screen, in German, English and French: the new-tournament form with a
# further discipline, the left bar with two knock-out levels and two re-calls, a round's tab and
# the overview with names fitted to their columns, a knock-out plan on the main window and on the
# information screen, the information screen right after a match was put back, and the expert
# page's live-ticker and background logs. The
# GUI test cases that check these windows draw them there.
cmake --build build --target test_ui_dialogs test_ui_main
laptop="$(realpath -m "$ziel/laptop")"
mkdir -p "$laptop"
auf_laptop() { xvfb-run -a -s "-screen 0 1024x768x24" env QUIB_SCREENSHOTS="$laptop" "$@" -platform xcb; }
auf_laptop env QUIB_TEST_NEUESTURNIER_MONITOR=1 build/tests/ui/dialogs/test_ui_dialogs --gtest_filter='NeuesTurnierAufMonitor.*'
auf_laptop env QUIB_TEST_KOLEISTE=1 build/tests/ui/main/test_ui_main --gtest_filter='KOLeiste.*'
auf_laptop build/tests/ui/main/test_ui_main \
    --gtest_filter='SpielbetriebTest.RundenreiterKuerztNamenWieDieBildschirme:SpielbetriebTest.UebersichtKuerztNamenWieDieBildschirme:SpielbetriebTest.ZurueckgestelltesSpielVerlaesstDenBildschirmSofort:Sprachen/RundenkoepfeTest.*/Deutsch:ProfiUndAmateurTest.RundennamenDerPlaeneFolgenDerSprache:ProfiUndAmateurTest.PlanDesBildschirmsFolgtDerSprache:AntwortenAufLaptop.*'
