#!/usr/bin/env bash
# The Windows program's size and start, for ./bench.sh:
#   - vanemark.exe for i686 (what users get: static, Release, stripped)
#     against its goal of at most 2 MB;
#   - start to the main window shown under Wine, against a bare Win32 window
#     (bench/bare_window.cpp) built the same way: each run a whole process
#     that ends itself once its window is painted (both programs honour
#     VANEMARK_EXIT_WHEN_SHOWN), the two taking turns, median of the runs,
#     under Xvfb, in the Wine prefix of their build tree (build-win32/ or
#     build-win64/, which scripts/windows_tests.sh builds and tests too).
#     vanemark.exe runs from a folder of its own with the stand-in oziapi.dll
#     beside it reporting OziExplorer found, so that no warning comes before
#     its window (and no settings file is left anywhere: a run that ends this
#     way writes none).
#     Timed for the x86-64 build under 64-bit Wine (native) and, where
#     scripts/win32_route.sh runs, for the i686 build under 32-bit Wine
#     (emulated by qemu, so its seconds are the emulator's).
#
#   bench/win32_start.sh [--runs N]
# Prints one line per goal; exits 1 when a goal is not met.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source tests/win32/wine_gui.sh
source bench/verdict.sh

# Inside: times the programs given under the loader of their kind, in the
# prefix of $WINEPREFIX, on a screen of its own; prints "SECONDS PROGRAM".
if [ "${1:-}" = "__time" ]; then
  runs=$2
  shift 2
  trap wine_gui_stop EXIT
  wine_gui_display
  wine_gui_prefix "$WINEPREFIX"
  WINE_GUI_TIMEOUT=300
  FAKE_OZIAPI_FOUND=1 wine_gui_time_whole "$runs" "$@"
  exit
fi

runs=9
if [ "${1:-}" = "--runs" ]; then runs=$2; shift 2; fi

vanemark_install cmake googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool
# The Windows trees of scripts/windows_tests.sh, configured as it does.
for processor in i686 x86_64; do
  preset=win32
  [ "$processor" = i686 ] || preset=win64
  cmake --preset $preset >/dev/null
  cmake --build --preset $preset -j"$(nproc)" --target vanemark fake_oziapi bare_window >/dev/null
done

size=$(stat -c %s build-win32/winui/vanemark.exe)
verdict_at_most "vanemark.exe, i686, static" "$(awk -v s="$size" 'BEGIN { printf "%.10f", s / 1048576 }')" MB 2 2

# Times one build's program against its bare window, both copied into a
# folder of their own; "--route" runs them through the 32-bit route.
time_build() {
  local tree=$PWD/$1 how=$2 label=$3
  local folder
  folder=$(mktemp -d)
  cp "$tree/winui/vanemark.exe" "$tree/withfake/oziapi.dll" "$tree/bench/bare_window.exe" "$folder/"
  local results rc=0
  if [ "$how" = --route ]; then
    results=$(cd "$folder" && bash "$OLDPWD/scripts/win32_route.sh" exec --prefix "$tree/wineprefix" -- \
      bash "$OLDPWD/bench/win32_start.sh" __time "$runs" "$folder/bare_window.exe" "$folder/vanemark.exe") || rc=$?
  else
    results=$(cd "$folder" && WINEPREFIX=$tree/wineprefix bash "$OLDPWD/bench/win32_start.sh" __time "$runs" \
      "$folder/bare_window.exe" "$folder/vanemark.exe") || rc=$?
  fi
  local left
  left=$(find "$folder" -name Halocast.Cfg)
  rm -rf "$folder"
  if [ "$rc" -ne 0 ] || [ -n "$left" ]; then
    echo "$label: no measurement (the runs failed${left:+, or left a settings file})"
    verdicts=$((verdicts + 1))
    return
  fi
  local ours bare
  bare=$(awk '$2 ~ /bare_window.exe$/ { print $1 }' <<<"$results")
  ours=$(awk '$2 ~ /vanemark.exe$/ { print $1 }' <<<"$results")
  verdict_ratio "$label" "$ours" "$bare" s 3 1.3
}

time_build build-win64 --native "Start to window shown / bare window, x86-64, Wine"
if bash scripts/win32_route.sh check --prefix build-win32/wineprefix 2>/dev/null; then
  time_build build-win32 --route "Start to window shown / bare window, i686, Wine on qemu"
else
  echo "Start to window shown, i686: not measured (scripts/win32_route.sh does not run here)"
fi
echo "(median of $runs whole runs each, taking turns)"
[ "$verdicts" -eq 0 ]
