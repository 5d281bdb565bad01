#!/usr/bin/env bash
# Builds the Windows program (plain Win32, MinGW-w64, static) for x86-64 and
# for i686, runs the x86-64 twin in real windows under 64-bit Wine
# (tests/win32/e2e_winui.sh), and checks the i686 program that users get
# without running it: these machines' kernels run no 32-bit programs.
#
#   scripts/winui_tests.sh [LINUX_BUILD]
# LINUX_BUILD is a configured Linux build folder whose replay_window gives
# the Linux files to compare with (default: build/ when configured, else a
# build of its own in build-winui-linux/).
# E2E_SCREENSHOTS=DIR keeps the screenshots of the window test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

vanemark_install cmake build-essential googletest g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
  wine wine64 xvfb xauth xdotool imagemagick

passed=0
failed=0
pass() {
  passed=$((passed + 1))
  echo "ok: $*"
}
failure() {
  failed=$((failed + 1))
  echo "FAIL: $*"
}
seconds() { echo $(($(date +%s) - $1)); }

configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVANEMARK_BUILD_UI=ON -DVANEMARK_BUILD_TESTS=ON "$@" >/dev/null
}

linux=${1:-}
if [ -z "$linux" ]; then
  if [ -f build/CMakeCache.txt ]; then
    linux=build
  else
    vanemark_install libgtest-dev libgmock-dev libgeographiclib-dev gpsbabel
    linux=build-winui-linux
    cmake -S . -B "$linux" -DVANEMARK_BUILD_UI=OFF -DVANEMARK_BUILD_TESTS=ON >/dev/null
  fi
fi
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2

echo "== Building (x86-64 twin, i686 program, Linux replay)"
start=$(date +%s)
configure build-winui64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
cmake --build build-winui64 -j"$jobs" --target vanemark peek_window fake_oziapi
echo "x86-64 build: $(seconds "$start") s"
start=$(date +%s)
configure build-winui32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
cmake --build build-winui32 -j"$jobs" --target vanemark vanemark_core fake_oziapi
echo "i686 build: $(seconds "$start") s"
cmake --build "$linux" -j"$jobs" --target replay_window >/dev/null

echo "== The i686 program, checked without running it"
exe=build-winui32/winui/vanemark.exe
objdump=i686-w64-mingw32-objdump
if $objdump -f "$exe" | grep -q 'file format pei-i386'; then
  pass "vanemark.exe is a 32-bit Windows program"
else
  failure "vanemark.exe is not a 32-bit Windows program: $($objdump -f "$exe" | grep format)"
fi

# Only DLLs that every Windows has: nothing of the compiler's own.
system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll advapi32.dll msvcrt.dll version.dll shell32.dll ole32.dll "
imports=$($objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
foreign=""
for dll in $imports; do
  [[ "$system_dlls" == *" $dll "* ]] || foreign="$foreign $dll"
done
if [ -n "$imports" ] && [ -z "$foreign" ]; then
  pass "imports only system DLLs: $imports"
else
  failure "imports DLLs that are not the system's:${foreign:- none found}"
fi

# The version resource's fixed part: its signature, then the structure
# version and the file version 1.0.0.1 as two little-endian words.
hex=$(od -An -v -tx1 "$exe" | tr -d ' \n')
fixed=$(grep -o 'bd04effe.\{24\}' <<<"$hex" | head -n 1 || true)
if [ "$fixed" = "bd04effe000001000000010001000000" ]; then
  pass "carries the version resource, file version 1.0.0.1"
else
  failure "version resource: '${fixed:-none}'"
fi
if grep -q 'Microsoft.Windows.Common-Controls' "$exe"; then
  pass "carries the manifest for common controls 6"
else
  failure "no manifest for common controls 6"
fi

size=$(stat -c %s "$exe")
if [ "$size" -le $((2 * 1024 * 1024)) ]; then
  pass "vanemark.exe is $size bytes (at most 2 MB)"
else
  failure "vanemark.exe is $size bytes, more than 2 MB"
fi

if bash tests/win32/check_calling_convention.sh build-winui32/libvanemark_core.a build-winui32/withfake/oziapi.dll; then
  pass "the map callback removes its 48 bytes"
else
  failure "the map callback's calling convention"
fi
echo "The i686 program is not run here: this machine runs no 32-bit programs."

echo "== The x86-64 twin in real windows under Wine"
start=$(date +%s)
e2e_log=$(mktemp)
bash tests/win32/e2e_winui.sh build-winui64/winui/vanemark.exe build-winui64/tests/win32/peek_window.exe \
  build-winui64/withfake/oziapi.dll "$linux/tests/replay_window" 2>&1 | tee "$e2e_log" || true
echo "window test: $(seconds "$start") s"
# Its own closing line counts its checks; without one, it failed.
summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$e2e_log" | tail -n 1 || true)
rm -f "$e2e_log"
if [ -n "$summary" ]; then
  passed=$((passed + ${summary%% *}))
  failed=$((failed + $(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$summary")))
else
  failure "the window test stopped without a result"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
