#!/usr/bin/env bash
# Installs what is missing, builds in Release, runs every benchmark and
# prints each ratio beside its goal.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source bench/verdict.sh

vanemark_install "${VANEMARK_PACKAGES[@]}" libbenchmark-dev geographiclib-tools time
vanemark_build bench >/dev/null

out=$(mktemp -d "$PWD/build-release/bench.XXXXXX")  # the outputs go into the build folder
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

# LABEL: the median of OURS against that of REFERENCE, the goal GOAL.
ratio() {
  verdict_ratio "$1" "$(median "$2")" "$(median "$3")" ns 0 "$4"
}

echo
echo "Ratios (median of 5 runs):"
ratio "VincentyDirect / GeographicLib Direct, 1 m to 100 km" BM_VincentyDirect_ArrowScale BM_GeographicLib_ArrowScale 0.9
ratio "VincentyDirect / GeographicLib Direct, up to 20,000 km" BM_VincentyDirect_Global BM_GeographicLib_Global 0.9
ratio "ArrowOutline / one VincentyDirect leg" BM_ArrowOutline BM_OneLeg 8
ratio "FieldArrowAt / the outline of that arrow" BM_FieldArrowAt BM_FieldArrowOutline 0.25
ratio "WriteArrowTrack / temp file, write, fsync, close, rename" BM_WriteArrowTrack/real_time BM_WriteFloor/real_time 1.2
ratio "Main window / bare QMainWindow, construction to first paint" BM_MainWindowToFirstPaint/real_time \
  BM_BareWindowToFirstPaint/real_time 1.5
ratio "ReplaceAll, 1 MiB / 1024 times 1 KiB" BM_ReplaceAll_OneMebibyte BM_ReplaceAll_KibibyteTimes1024 1.5

# vanemark-track turning a table of 1,000,000 arrows into one GeoJSON file,
# against GeographicLib's GeodSolve solving the same 7,000,000 direct
# problems from its input lines: both whole processes, one run each.
echo
echo "Batch (one run each, whole processes):"
build-release/bench/make_track_table 1000000 "$out/arrows.csv" "$out/legs.txt"
# Runs a command under GNU time: its seconds and its peak memory in kB.
measure() {
  /usr/bin/time -f "%e %M" -o "$out/time" "$@"
  read -r seconds kilobytes <"$out/time"
}
measure build-release/cli/vanemark-track --csv "$out/arrows.csv" -o "$out/arrows.geojson"
ours=$seconds
peak=$kilobytes
rm -f "$out/arrows.geojson"
measure GeodSolve <"$out/legs.txt" >"$out/legs.out"
reference=$seconds
rm -f "$out/legs.txt" "$out/legs.out"
verdict_ratio "1,000,000 arrows CSV to GeoJSON / GeodSolve, 7,000,000 lines" "$ours" "$reference" "s " 2 0.5
verdict_at_most "peak memory of the batch" "$(awk -v m="$peak" 'BEGIN { printf "%.6f", m / 1024 }')" MB 1 64

# vanemark-track's whole runs against their floors (bench/field_floor.cpp):
# the same arrows' outlines computed in one thread, in one process, with
# nothing read or written while timed. The forecast is a 0.25 degree global
# wind made with ecCodes' grib_filter from field_floor's rules, every point
# drawn; the table is make_track_table's, 300,000 rows.
echo
echo "Whole runs against the same outlines in one thread (one run each):"
build-release/bench/field_floor rules "$out/global.rules"
grib_filter -o "$out/global.grb" "$out/global.rules" /usr/share/eccodes/samples/regular_ll_sfc_grib2.tmpl
rm -f "$out/global.rules"
measure build-release/cli/vanemark-track --grib "$out/global.grb" --spacing 0 -o "$out/global.geojson"
ours=$seconds
peak=$kilobytes
rm -f "$out/global.geojson"
floor=$(build-release/bench/field_floor field)
verdict_ratio "0.25° global field (1,038,240 points), every point, to GeoJSON / the same outlines in one thread" \
  "$ours" "$floor" "s " 2 1.5
verdict_at_most "peak memory of the global field to GeoJSON" \
  "$(awk -v m="$peak" 'BEGIN { printf "%.6f", m / 1024 }')" MB 1 400
rm -f "$out/global.grb"
build-release/bench/make_track_table 300000 "$out/arrows.csv" /dev/null
measure build-release/cli/vanemark-track --csv "$out/arrows.csv" -o "$out/arrows.geojson"
ours=$seconds
rm -f "$out/arrows.geojson"
floor=$(build-release/bench/field_floor table "$out/arrows.csv")
verdict_ratio "CSV batch of 300,000 arrows to GeoJSON / the same outlines in one thread" "$ours" "$floor" "s " 2 1.5
rm -f "$out/arrows.csv"

# The Windows program: its size, and its start under Wine against a bare
# Win32 window built the same way (whole processes).
echo
echo "Windows program (bench/win32_start.sh):"
windows=$(bench/win32_start.sh) || true
echo "$windows"
verdicts=$((verdicts + $(grep -cE 'NOT MET|no measurement' <<<"$windows" || true)))

[ "$verdicts" -eq 0 ] || echo "$verdicts goal(s) not met"
