#!/usr/bin/env bash
# The Windows program's start under 64-bit Wine: from starting the process
# to its window shown, against a bare Win32 window built the same way
# (bench/bare_window.cpp, x86-64, static, Release). Each run is a whole
# process that closes itself once its window is painted (the programs honour
# VANEMARK_EXIT_WHEN_SHOWN); runs take turns, under Xvfb, in a Wine prefix of
# their own.
#   bench/win32_start.sh [--runs N] [PROGRAM.exe [GOAL]]
# Without a program it times the bare window alone; with one it prints the
# median ratio beside GOAL (1.3 unless given) and exits 1 if it is not met.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source tests/win32/wine_gui.sh

runs=9
if [ "${1:-}" = "--runs" ]; then runs=$2; shift 2; fi
program=${1:+$(readlink -f "$1")}
goal=${2:-1.3}

vanemark_install g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool
vanemark_build build-win64-bench -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVANEMARK_BUILD_UI=OFF -DVANEMARK_BUILD_TESTS=OFF -DVANEMARK_BUILD_BENCH=ON >/dev/null
bare=$PWD/build-win64-bench/bench/bare_window.exe

trap wine_gui_stop EXIT
wine_gui_display
wine_gui_prefix "$PWD/build-win64-bench/wineprefix"
results=$(wine_gui_time_whole "$runs" "$bare" ${program:+"$program"})
bare_s=$(awk -v p="$bare" '$2 == p { print $1 }' <<<"$results")
echo "Start to window shown under Wine, median of $runs whole runs:"
printf '  %-24s %6.3f s\n' "bare window" "$bare_s"
[ -n "$program" ] || exit 0
ours=$(awk -v p="$program" '$2 == p { print $1 }' <<<"$results")
printf '  %-24s %6.3f s\n' "$(basename "$program")" "$ours"
awk -v a="$ours" -v b="$bare_s" -v g="$goal" 'BEGIN {
  r = a / b
  printf "%-58s %5.2f  (goal <= %.1f) %s\n", "Windows program / bare window, start to window shown", r, g, (r <= g ? "met" : "NOT MET")
  exit (r <= g ? 0 : 1)
}'
