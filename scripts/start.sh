#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/app/quib ]; then
    exec build/app/quib
fi
echo "Built all libraries and tests. The program has no main window yet, so there is nothing to start."
