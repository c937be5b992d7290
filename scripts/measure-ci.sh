#!/usr/bin/env bash
# Measures what the CI run (.ci/run) costs from a fresh clone on a small machine: clones the
# committed state of this checkout into a temporary folder and there builds and tests as
# scripts/test.sh does, pinned to two cores (taskset -c 0,1) and without a compiler cache
# (CCACHE_DISABLE=1). Prints the wall time and the CPU time (user + system) of the build and of
# the test run, and the slowest test entries. Extra arguments go to ctest.
#
#   bash scripts/measure-ci.sh                  # cores 0 and 1
#   QUIB_MESS_KERNE=2,3 bash scripts/measure-ci.sh
#   QUIB_MESS_BEHALTEN=1 bash scripts/measure-ci.sh   # keep the clone and its build
set -euo pipefail
cd "$(dirname "$0")/.."
kerne="${QUIB_MESS_KERNE:-0,1}"
arbeit="$(mktemp -d "${TMPDIR:-/tmp}/quib-ci-messung.XXXXXXXX")"
aufraeumen() {
    if [ -z "${QUIB_MESS_BEHALTEN:-}" ]; then
        # The test server of an aborted run must not outlive its folder.
        [ -f "$arbeit/quib/build/pgserver.env.dir" ] &&
            bash "$arbeit/quib/tests/db/pgserver.sh" stop "$arbeit/quib/build/pgserver.env" >/dev/null 2>&1 || true
        rm -rf "$arbeit"
    fi
}
trap aufraeumen EXIT

git clone --quiet --no-hardlinks "$PWD" "$arbeit/quib"
cd "$arbeit/quib"
echo "Clone of $(git log -1 --format='%h %s') in $arbeit/quib, cores $kerne"
bash scripts/install-deps.sh
export CCACHE_DISABLE=1

# messe <name> <command...>: runs the command on the measuring cores and records its times.
messe() {
    local name="$1"
    shift
    local rc=0
    /usr/bin/time -f "%e %U %S" -o "$arbeit/$name.zeit" taskset -c "$kerne" "$@" >"$arbeit/$name.log" 2>&1 || rc=$?
    return $rc
}
zeit() {
    # The last line: before it, time notes a command's non-zero exit status.
    read -r wand nutzer system < <(tail -n 1 "$arbeit/$1.zeit")
    awk -v n="$2" -v w="$wand" -v u="$nutzer" -v s="$system" \
        'BEGIN { printf "%-6s %6.0f s wall (%2d m %02d s)  %7.0f CPU-s (user %.0f + sys %.0f)\n", n, w, w / 60, w % 60, u + s, u, s }'
}

build_rc=0
messe build bash scripts/build.sh || build_rc=$?
test_rc=0
if [ $build_rc -eq 0 ]; then
    messe test bash -c 'cd build && ctest --output-on-failure --parallel "$(($(nproc) + 2))" --timeout 300 "$@"' ctest "$@" || test_rc=$?
fi

echo
zeit build "build"
if [ $build_rc -ne 0 ]; then
    echo "The build failed (exit $build_rc):"
    tail -n 30 "$arbeit/build.log"
    exit $build_rc
fi
zeit test "tests"
awk '/^[0-9]/ { w += $1; u += $2; s += $3 } END { printf "%-6s %6.0f s wall (%2d m %02d s)  %7.0f CPU-s\n", "total", w, w / 60, w % 60, u + s }' \
    "$arbeit/build.zeit" "$arbeit/test.zeit"
grep -E "tests passed|tests failed" "$arbeit/test.log" || true
echo "Slowest test entries:"
grep -E "^ *[0-9]+/[0-9]+ Test +#" "$arbeit/test.log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
    sort -rn | head -n 8 | awk '{ printf "  %7.1f s  %s\n", $1, $2 }'
if [ $test_rc -ne 0 ]; then
    echo "The test run failed (exit $test_rc); its log: $arbeit/test.log"
    QUIB_MESS_BEHALTEN=1
fi
exit $test_rc
