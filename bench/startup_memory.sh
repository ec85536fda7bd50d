#!/usr/bin/env bash
# Start-up cost of the editor against a bare Qt window of its size and texts, in one run:
# peak memory (max RSS) and the time until the first window has been painted, the median of
# RUNS starts each, taken in turn. Goal: the editor's peak at most the bare Noto window's, its
# time at most 1.1 times that.
#
#   bench/startup_memory.sh [BUILD_DIR] [RUNS]     (defaults: build, 15)
#
# Runs on an Xvfb of its own (1280x1024, 96 dpi) under LANG=zh_CN.UTF-8, in an empty folder.
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-15}
editor=$build/editor/qingshilu-editor
bare=$build/bench/bare_window
probe=$build/bench/libstartup_probe.so
for f in "$editor" "$bare" "$probe"; do
  [[ -e $f ]] || { echo "missing $f (build with the benchmarks: libbenchmark-dev)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export LANG=zh_CN.UTF-8 QT_QPA_PLATFORM=xcb
unset LC_ALL

# One start: prints "ms KiB".
start() {
  (cd "$work" && STARTUP_PROBE_T0=$EPOCHREALTIME LD_PRELOAD=$probe exec "$@" 2>/dev/null)
}

names=(bare_noto bare_bitmap editor)
declare -A cmd=([bare_noto]="$bare noto" [bare_bitmap]="$bare bitmap" [editor]="$editor")
for name in "${names[@]}"; do start ${cmd[$name]} >/dev/null; done  # warm the caches
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    line=$(start ${cmd[$name]})
    [[ -n $line ]] || { echo "$name: no first paint reported" >&2; exit 1; }
    echo "$line" >>"$work/$name"
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A ms kib
printf '%-12s %10s %12s   (median of %d)\n' "" "peak MiB" "start-up ms" "$runs"
for name in "${names[@]}"; do
  ms[$name]=$(cut -d' ' -f1 "$work/$name" | median)
  kib[$name]=$(cut -d' ' -f2 "$work/$name" | median)
  printf '%-12s %10.1f %12.1f\n' "$name" "$(awk "BEGIN { print ${kib[$name]} / 1024 }")" "${ms[$name]}"
done

verdict=0
holds() { awk "BEGIN { exit !($1) }"; }
if holds "${kib[editor]} <= ${kib[bare_noto]}"; then echo "memory: within the bare Noto window's"
else echo "memory: above the bare Noto window's"; verdict=1; fi
if holds "${ms[editor]} <= 1.1 * ${ms[bare_noto]}"; then echo "time: within 1.1x the bare Noto window's"
else echo "time: above 1.1x the bare Noto window's"; verdict=1; fi
exit $verdict
