#!/usr/bin/env bash
# Installs what is missing, builds in Release, runs every benchmark and
# prints each ratio beside its goal.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

vanemark_install "${VANEMARK_PACKAGES[@]}" libbenchmark-dev
vanemark_build build-release -DCMAKE_BUILD_TYPE=Release -DVANEMARK_BUILD_BENCH=ON -DVANEMARK_BUILD_TESTS=OFF >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
runs=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_out_format=csv)
build-release/bench/bench_core "${runs[@]}" --benchmark_out="$out/core.csv"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.warning=false" \
  build-release/bench/bench_window "${runs[@]}" --benchmark_out="$out/window.csv" 2>/dev/null

# The median real time of one benchmark, in nanoseconds.
median() {
  awk -F, -v name="\"$1_median\"" '
    $1 == name {
      t = $3; u = $5; gsub(/"/, "", u)
      if (u == "us") t *= 1e3; else if (u == "ms") t *= 1e6; else if (u == "s") t *= 1e9
      print t
    }' "$out"/*.csv
}

verdicts=0
ratio() {
  local label=$1 ours=$2 reference=$3 goal=$4
  local a b
  a=$(median "$ours")
  b=$(median "$reference")
  awk -v l="$label" -v a="$a" -v b="$b" -v g="$goal" 'BEGIN {
    r = a / b
    printf "%-58s %7.0f ns / %7.0f ns = %5.2f  (goal <= %.1f) %s\n", l, a, b, r, g, (r <= g ? "met" : "NOT MET")
    exit (r <= g ? 0 : 1)
  }' || verdicts=$((verdicts + 1))
}

echo
echo "Ratios (median of 5 runs):"
ratio "VincentyDirect / GeographicLib Direct, 1 m to 100 km" BM_VincentyDirect_ArrowScale BM_GeographicLib_ArrowScale 0.9
ratio "VincentyDirect / GeographicLib Direct, up to 20,000 km" BM_VincentyDirect_Global BM_GeographicLib_Global 0.9
ratio "ArrowOutline / one VincentyDirect leg" BM_ArrowOutline BM_OneLeg 8
ratio "WriteArrowTrack / temp file, write, fsync, close, rename" BM_WriteArrowTrack/real_time BM_WriteFloor/real_time 1.2
ratio "Main window / bare QMainWindow, construction to first paint" BM_MainWindowToFirstPaint/real_time \
  BM_BareWindowToFirstPaint/real_time 1.5
[ "$verdicts" -eq 0 ] || echo "$verdicts goal(s) not met"
