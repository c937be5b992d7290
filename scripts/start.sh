#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The program creates no table of its local player register: an empty register is made from
# the repository's schema when the program folder has none.
register=build/app/db/spieler.sqlite
if [ ! -e "$register" ]; then
    mkdir -p "$(dirname "$register")"
    rm -f "$register.neu"
    sqlite3 "$register.neu" <db/schema/spieler_register.sql
    mv "$register.neu" "$register"
fi
exec build/app/quib
