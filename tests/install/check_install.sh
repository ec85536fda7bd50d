#!/usr/bin/env bash
# check_install.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
check() { if [[ ! -e $1 ]]; then echo "missing: $1"; fail=1; fi; }
check "$prefix/bin/qingshilu-editor"
check "$prefix/share/applications/qingshilu-editor.desktop"
check "$prefix/share/icons/hicolor/32x32/apps/qingshilu-editor.png"
[[ -x $prefix/bin/qingshilu-editor ]] || { echo "not executable"; fail=1; }

desktop=$prefix/share/applications/qingshilu-editor.desktop
grep -qx 'Name=青石录修改器' "$desktop" || { echo "desktop entry: wrong name"; fail=1; }
grep -qx 'Exec=qingshilu-editor' "$desktop" || { echo "desktop entry: wrong Exec"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail=1
fi
[[ $fail -eq 0 ]] && echo "install layout ok"
exit $fail
