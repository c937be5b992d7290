#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, database, GUI, lint,
# benchmark smoke runs). Extra arguments go to ctest, for example: -L unit
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
