#!/usr/bin/env bash
# Fuzzes the coordinate readers and writers, the settings record reader,
# the track file writer, the map click callback, the command line's
# position, heading and length readers, its CSV table reader, and the KML,
# GPX and GeoJSON writers with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer.
#   ./fuzz.sh           ten million inputs for each target
#   ./fuzz.sh --smoke   twenty seconds for each target (CI)
# A crash leaves its input in build-fuzz/artifacts/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

vanemark_install clang-14 libclang-rt-14-dev
vanemark_build fuzz >/dev/null

limit=(-runs=10000000)
[ "${1:-}" = "--smoke" ] && limit=(-max_total_time=20)

seeds=build-fuzz/seeds
rm -rf "$seeds"
build-fuzz/fuzz/make_seeds "$seeds"
mkdir -p build-fuzz/artifacts

status=0
for target in parse settings trackline coordtext click position table documents; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  log=build-fuzz/$target.log
  if build-fuzz/fuzz/fuzz_$target "${limit[@]}" -print_final_stats=1 \
       -artifact_prefix=build-fuzz/artifacts/$target- "$corpus" "$seeds/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: $runs inputs, no finding"
  else
    echo "fuzz_$target: FINDING"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" || tail -n 20 "$log"
    status=1
  fi
done
exit $status
