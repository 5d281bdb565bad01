#!/usr/bin/env bash
# Cross-builds the library, its portable tests and the Windows test programs
# with MinGW-w64, for 32-bit Windows (what users run) and for 64-bit
# Windows, and runs them under Wine, headless, in Wine prefixes of their own:
#   - the 64-bit build under the machine's 64-bit Wine;
#   - the 32-bit build under 32-bit Wine through scripts/win32_route.sh,
#     which also works where the kernel refuses 32-bit programs. Where the
#     route can't run, the 32-bit build's static checks still run and the
#     output says what was not run.
# Then compares the files and the numbers each Windows build computes with
# the Linux build's, and packs, installs and uninstalls the Windows package.
#
# Needs the Linux build of ./test.sh (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/win32_route.sh

passed=0
failed=0
skipped=0
not_run=()

# Adds up one ctest run: its closing line "N% tests passed, F tests failed
# out of T", less the tests it lists as skipped.
count() {
  local line f t s
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    return
  fi
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  s=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$1" || true)
  passed=$((passed + t - f - s))
  failed=$((failed + f))
  skipped=$((skipped + s))
}

# Runs a command that runs ctest, shows its output and counts it.
run_ctest() {
  local log
  log=$(mktemp)
  "$@" >"$log" 2>&1 || true
  cat "$log"
  count "$log"
  rm -f "$log"
}

# Runs one check of this script's own and counts it.
check() {
  local name=$1
  shift
  if "$@"; then
    echo "$name: passed"
    passed=$((passed + 1))
  else
    echo "$name: FAILED"
    failed=$((failed + 1))
  fi
}

section() {
  echo
  echo "== $* (at ${SECONDS} s)"
}

# The Windows name of a Unix path, as Wine maps it on drive Z:.
windows_path() { echo "Z:${1//\//\\}"; }

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

vanemark_install googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 \
  xvfb xdotool nsis zip unzip

section "32-bit Windows build (i686-w64-mingw32)"
vanemark_build build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DVANEMARK_BUILD_UI=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
section "64-bit Windows build (x86_64-w64-mingw32)"
vanemark_build build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DVANEMARK_BUILD_UI=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null

section "64-bit tests under 64-bit Wine"
export WINEPREFIX=$PWD/build-win64/wineprefix
[ -f "$WINEPREFIX/system.reg" ] || { /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true; }
run_ctest ctest --test-dir build-win64 --output-on-failure
/usr/lib/wine/wineserver -w

section "32-bit tests under 32-bit Wine"
route=0
if win32_route_check; then
  route=1
  run_ctest win32_route_exec -- ctest --test-dir build-win32 --output-on-failure
else
  echo "The 32-bit route cannot run on this machine (see above): the 32-bit programs are checked in"
  echo "their code only (calling convention, imports); none of them runs here."
  not_run+=("the 32-bit test programs under 32-bit Wine, the map callback's stack balance among them")
  run_ctest ctest --test-dir build-win32 --output-on-failure -R 'win32_calling_convention|win32_system_imports'
fi

section "The same files and numbers from the Linux and the Windows builds"
cmake --build build --target write_samples >/dev/null
g++ -std=c++20 -O2 -I. tests/win32/outline_bits.cpp build/libvanemark_core.a -o build/outline_bits
linux_out=$(mktemp -d)
build/tests/write_samples "$linux_out"
build/outline_bits >"$linux_out/outline_bits.txt"

# The files one Windows build wrote into FOLDER against the Linux build's.
# The settings file starts with the program's folder as Windows names it:
# the length byte, the folder with a trailing backslash, zeros to 129 bytes;
# the rest is as on Linux.
same_files() {
  local folder=$1 same=0 file
  for file in arrow.plt west.plt record.cfg; do
    if cmp "$linux_out/$file" "$folder/$file"; then echo "  $file: identical"; else same=1; fi
  done
  local text expected
  text="$(windows_path "$folder")\\"
  expected=$(mktemp)
  {
    printf "\\x$(printf %02x "${#text}")%s" "$text"
    head -c $((128 - ${#text})) /dev/zero
    tail -c +130 "$linux_out/Halocast.Cfg"
  } >"$expected"
  if cmp "$expected" "$folder/Halocast.Cfg"; then
    echo "  Halocast.Cfg: identical, with the program folder $text"
  else
    same=1
  fi
  rm -f "$expected"
  return "$same"
}

windows64_out=$(mktemp -d)
/usr/lib/wine/wine64 build-win64/tests/write_samples.exe "$(windows_path "$windows64_out")" || true
check "64-bit Windows files" same_files "$windows64_out"
check "64-bit Windows numbers" /usr/lib/wine/wine64 build-win64/tests/win32/outline_bits.exe \
  "$(windows_path "$linux_out/outline_bits.txt")"
/usr/lib/wine/wineserver -w
unset WINEPREFIX

if [ "$route" -eq 1 ]; then
  windows32_out=$(mktemp -d)
  win32_route_run build-win32/tests/write_samples.exe "$(windows_path "$windows32_out")" || true
  check "32-bit Windows files" same_files "$windows32_out"
  check "32-bit Windows numbers" win32_route_run build-win32/tests/win32/outline_bits.exe \
    "$(windows_path "$linux_out/outline_bits.txt")"
  rm -rf "$windows32_out"
else
  not_run+=("the 32-bit build's files and numbers against the Linux build's")
fi
rm -rf "$linux_out" "$windows64_out"

section "The Windows package"
# A small 32-bit window program stands in for vanemark.exe.
standin=build-win32/tests/win32/probe_window.exe
if [ "$route" -eq 1 ]; then
  check "zip and installer, installed under 32-bit Wine" \
    win32_route_exec -- bash tests/win32/package_test.sh --wine32 "$standin"
else
  not_run+=("the 32-bit installer under Wine (its amd64 build was tried instead)")
  check "zip and installer (amd64 build), installed under 64-bit Wine" bash tests/win32/package_test.sh "$standin"
fi

echo
echo "Windows tests took ${SECONDS} s."
for item in "${not_run[@]}"; do echo "NOT RUN here: $item"; done
echo "Windows: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
