#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: scripts/test.sh builds the
# tests and benchmarks) and starts it from its program folder.
#
# The program keeps its settings, tournaments, backups, logs and local player register in the
# folder of its executable. That folder is ~/Quib (another one: QUIB_PROGRAMMORDNER=/path), not
# the build folder, so that a clean rebuild keeps the data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh quib

ordner="${QUIB_PROGRAMMORDNER:-$HOME/Quib}"
mkdir -p "$ordner"
# Copied beside the data under another name first, then renamed: a program still running from
# the folder keeps its executable.
cp build/app/quib "$ordner/.quib.neu"
mv -f "$ordner/.quib.neu" "$ordner/quib"

# The program creates no table of its local player register: an empty register is made from
# the repository's schema when the program folder has none.
register="$ordner/db/spieler.sqlite"
if [ ! -e "$register" ]; then
    mkdir -p "$(dirname "$register")"
    rm -f "$register.neu"
    sqlite3 "$register.neu" <db/schema/spieler_register.sql
    mv "$register.neu" "$register"
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Start the program in a desktop session, or on a virtual display: xvfb-run -a bash scripts/start.sh" >&2
    exit 1
fi
echo "Program folder: $ordner"
# Started in its folder: the file dialogs (a CSV export of the participant list, for one) open
# there, not in the source tree.
cd "$ordner"
exec "$ordner/quib"
