#!/usr/bin/env bash
# Layer rules: nothing below ui/ includes QtWidgets; UI sibling folders meet only through ui/main.
set -u
src="$1/src"
fail=0
hits=$(grep -rnE '#include\s*[<"](QtWidgets|QWidget|QApplication|QMainWindow|QDialog|QMessageBox|QLabel|QPushButton)' \
    "$src" --include='*.h' --include='*.cpp' | grep -v "^$src/ui/" || true)
if [ -n "$hits" ]; then
    echo "Widget includes below ui/:"; echo "$hits"; fail=1
fi
for dir in "$src"/ui/*/; do
    [ -d "$dir" ] || continue
    name=$(basename "$dir")
    [ "$name" = main ] && continue
    bad=$(grep -rnE '#include\s*"ui/' "$dir" | grep -vE "#include\s*\"ui/($name|main)/" || true)
    if [ -n "$bad" ]; then
        echo "ui/$name includes a sibling UI folder:"; echo "$bad"; fail=1
    fi
done
[ $fail -eq 0 ] && echo "1 passed, 0 failed"
exit $fail
