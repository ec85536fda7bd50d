#!/usr/bin/env bash
# check_package.sh BUILD_DIR OUT_DIR QT_WIDGETS_LIBRARY
# Builds the Debian package into OUT_DIR and checks its files and its Depends, without installing it.
set -euo pipefail
build=$1 out=$2 qt_widgets=$3
# Without it cpack quietly leaves the libraries out of Depends.
command -v dpkg-shlibdeps >/dev/null || { echo "no dpkg-shlibdeps (Debian package dpkg-dev)"; exit 1; }
rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "cpack failed"
  exit 1
fi
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "expected one .deb in $out, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}

fail=0
contents=$(dpkg-deb -c "$deb")
has() {
  # $1: path in the package, $2: regular expression its mode must match
  grep -Eq "^$2 .* \\./$1\$" <<<"$contents" || { echo "package lacks $1 (mode $2)"; fail=1; }
}
has usr/bin/qingshilu-editor '-rwxr-xr-x'
has usr/share/applications/qingshilu-editor.desktop '-rw-r--r--'
has usr/share/icons/hicolor/32x32/apps/qingshilu-editor.png '-rw-r--r--'

depends=$(dpkg-deb -f "$deb" Depends)
# Package names only: split at commas and alternatives, drop version constraints.
names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^[[:space:]]+//; s/[[:space:]]+$//; /^$/d')
# The package that holds the Qt Widgets library the program links.
qt_package=$(dpkg -S "$(readlink -f "$qt_widgets")" | head -n1 | cut -d: -f1) ||
  { echo "no Debian package holds $qt_widgets"; exit 1; }
for want in "$qt_package" libc6 fonts-noto-cjk xfonts-wqy qt6-translations-l10n; do
  grep -qx -- "$want" <<<"$names" || { echo "Depends lacks $want: $depends"; fail=1; }
done
[[ $fail -eq 0 ]] && echo "package ok: $(basename "$deb"); Depends: $depends"
exit $fail
