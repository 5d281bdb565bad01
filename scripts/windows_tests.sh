#!/usr/bin/env bash
# Cross-builds the library and its portable tests for Windows with MinGW-w64
# and runs them under Wine, headless, with a Wine prefix of their own.
#
# The program for users is 32-bit (OziExplorer's API library is a 32-bit
# DLL). Where this machine can run 32-bit programs, the 32-bit build runs
# under 32-bit Wine. Where it can't (some virtual machines have no 32-bit
# support in their kernel), the 32-bit build is still made and its calling
# convention checked in the code, and the same tests run as a 64-bit build
# under 64-bit Wine.
#
# Needs the Linux build of ./test.sh for the byte-for-byte comparison.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

# A 93-byte 32-bit Linux program that exits with 0.
can_run_32bit() {
  local probe
  probe=$(mktemp)
  printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$probe"
  chmod +x "$probe"
  local ok=1
  "$probe" 2>/dev/null || ok=0
  rm -f "$probe"
  [ "$ok" -eq 1 ]
}

passed=0
failed=0
# Adds up one ctest run's closing line: "N% tests passed, F tests failed out of T".
count() {
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  local f t
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  if [ -z "$line" ]; then f=1; t=1; fi
  passed=$((passed + t - f))
  failed=$((failed + f))
}

run_ctest() {
  local dir=$1 log
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure "${@:2}") >"$log" 2>&1 || true
  cat "$log"
  count "$log"
  rm -f "$log"
}

export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

vanemark_install googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64

echo "== 32-bit Windows build (i686-w64-mingw32)"
vanemark_build build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DVANEMARK_BUILD_UI=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
if can_run_32bit; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    apt-get update -qq
  fi
  vanemark_install wine32:i386
  export WINEPREFIX=$PWD/build-win32/wineprefix
  wineboot -i >/dev/null 2>&1 || true
  run_ctest build-win32
  windows=build-win32
  wine=wine
else
  echo "This machine cannot run 32-bit programs: the 32-bit build is checked in its code only,"
  echo "and the tests run as a 64-bit Windows build under 64-bit Wine."
  run_ctest build-win32 -R win32_calling_convention

  echo "== 64-bit Windows build (x86_64-w64-mingw32)"
  vanemark_build build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DVANEMARK_BUILD_UI=OFF \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  export WINEPREFIX=$PWD/build-win64/wineprefix
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
  run_ctest build-win64
  windows=build-win64
  wine=/usr/lib/wine/wine64
fi

echo "== The same files from the Linux and the Windows build"
cmake --build build --target write_samples >/dev/null
linux_out=$(mktemp -d)
windows_out=$(mktemp -d)
same=1
build/tests/write_samples "$linux_out" || same=0
$wine "$windows/tests/write_samples.exe" "$(winepath -w "$windows_out" 2>/dev/null || echo "$windows_out")" || same=0
for file in arrow.plt west.plt record.cfg; do
  if cmp "$linux_out/$file" "$windows_out/$file"; then echo "$file: identical"; else same=0; fi
done
# The settings file holds the program's folder, which differs; the rest may not.
if cmp -i 129 "$linux_out/Halocast.Cfg" "$windows_out/Halocast.Cfg" &&
   [ "$(stat -c %s "$windows_out/Halocast.Cfg")" -eq 340 ]; then
  echo "Halocast.Cfg: identical after the program folder"
else
  same=0
fi
rm -rf "$linux_out" "$windows_out"
if [ "$same" -eq 1 ]; then passed=$((passed + 1)); else echo "FAIL: the builds write different bytes"; failed=$((failed + 1)); fi

echo "Windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
