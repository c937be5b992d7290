#!/bin/bash
# The program must start without loading libpq and its libraries: it takes libpq's functions
# from the copy Qt's PostgreSQL driver loads when it first connects.
programm="$1"
eintraege=$(readelf -d "$programm") || { echo "readelf failed on $programm"; exit 1; }
if ! grep -q 'NEEDED.*libQt6Core' <<<"$eintraege"; then
    echo "no dynamic section with Qt in $programm"
    exit 1
fi
if grep 'NEEDED.*libpq' <<<"$eintraege"; then
    echo "$programm loads libpq at its start"
    exit 1
fi
exit 0
