#!/usr/bin/env bash
# Every header that declares a QObject class has a source file of the same name that includes
# the header's moc output ("moc_<name>.cpp"): so the moc code compiles in that file's unity
# batch, with the headers the batch reads anyway, instead of in one more translation unit per
# library (the target's mocs_compilation.cpp) that reads all of them again.
set -u
src="$1/src"
fail=0
while IFS= read -r kopf; do
    name=$(basename "${kopf%.h}")
    quelle="${kopf%.h}.cpp"
    if ! grep -qE "^#include \"moc_${name}\.cpp\"" "$quelle" 2>/dev/null; then
        echo "${quelle#$1/} does not include \"moc_${name}.cpp\" (its header declares a QObject class)"
        fail=1
    fi
done < <(grep -rlE '^\s*Q_OBJECT\b' "$src" --include='*.h' | sort)
[ $fail -eq 0 ] && echo "1 passed, 0 failed"
exit $fail
