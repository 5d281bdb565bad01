#!/usr/bin/env bash
# Everything of the Windows program, built and tested here in one run:
#   - cross-builds the library, the Windows program (vanemark.exe), the
#     console program (vanemark-track.exe) and the tests with MinGW-w64, once
#     for 32-bit Windows (i686: what users run) and once for 64-bit Windows
#     (x86-64: a twin that runs under the machine's own 64-bit Wine), in
#     build-win32/ and build-win64/;
#   - runs each build's tests under Wine, headless: the 64-bit build under
#     64-bit Wine, the 32-bit build under 32-bit Wine through
#     scripts/win32_route.sh (user-mode emulation in a namespace of its own,
#     for kernels that refuse 32-bit programs). Both include the programs'
#     static checks (imports, version resource, manifest, the map
#     callback's "ret $0x30");
#   - compares the files and the numbers each Windows build writes, and
#     vanemark-track.exe's KML, with the Linux build's;
#   - drives vanemark.exe in real windows (tests/win32/e2e_winui.sh): the
#     x86-64 twin under 64-bit Wine and the real i686 program through the
#     32-bit route;
#   - packs the real i686 vanemark.exe and vanemark-track.exe
#     (scripts/package_windows.sh) into
#     build-package/vanemark-VERSION-windows-x86.zip and
#     build-package/vanemark-VERSION-setup.exe, runs the unpacked
#     vanemark-track.exe on names that Windows takes otherwise, and installs,
#     starts and uninstalls that installer under 32-bit Wine.
# Where the 32-bit route can't run, the 32-bit build's static checks still
# run, the rest is done with the 64-bit build, and the output says what was
# not run. Ends with "Windows: N passed, M failed, K skipped".
#
# Uses the Linux build of ./test.sh (build/) to compare with, configuring a
# small one there when it is missing. E2E_SCREENSHOTS=DIR keeps the window
# tests' screenshots (in DIR/x86-64 and DIR/i686).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/win32_route.sh
source tests/win32/wine_gui.sh

version=$(vanemark_version)
passed=0
failed=0
skipped=0
not_run_here=()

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

# Runs a command that runs the window test, shows its output and counts its
# checks from its closing line "N passed, M failed"; without one, it
# failed.
run_window_test() {
  local log summary
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || true
  summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1 || true)
  rm -f "$log"
  if [ -n "$summary" ]; then
    passed=$((passed + ${summary%% *}))
    failed=$((failed + $(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$summary")))
  else
    echo "FAIL: the window test stopped without a result"
    failed=$((failed + 1))
  fi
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

# Something that could not run here: said at the end, counted as skipped.
not_run() {
  not_run_here+=("$1")
  skipped=$((skipped + 1))
}

section() {
  echo
  echo "== $* (at ${SECONDS} s)"
}

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

vanemark_install cmake googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 \
  xvfb xauth xdotool imagemagick nsis zip unzip

section "The Linux build's programs, to compare with"
if [ ! -f build/CMakeCache.txt ]; then
  echo "No Linux build in build/ (./test.sh makes it): configuring one without the windows."
  vanemark_install build-essential pkg-config libgtest-dev libgmock-dev libgeographiclib-dev gpsbabel gdal-bin
  cmake --preset default -DVANEMARK_BUILD_UI=OFF >/dev/null
fi
cmake --build build -j"$(nproc)" --target write_samples replay_window outline_bits vanemark-track >/dev/null

section "GeographicLib for Windows, for vanemark-track.exe"
scripts/build_geographiclib_mingw.sh

# One tree for each kind of Windows: the programs, the tests, and the
# window test's helpers all come from it.
for processor in i686 x86_64; do
  preset=win32
  [ "$processor" = i686 ] || preset=win64
  section "Windows build for $processor in build-$preset"
  start=$SECONDS
  vanemark_build "$preset" >/dev/null
  echo "built in $((SECONDS - start)) s"
done

section "The 64-bit build's tests under 64-bit Wine"
export WINEPREFIX=$PWD/build-win64/wineprefix
[ -f "$WINEPREFIX/system.reg" ] || { /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true; }
/usr/lib/wine/wineserver -w
run_ctest ctest --test-dir build-win64 --output-on-failure
/usr/lib/wine/wineserver -w

section "The 32-bit build's tests under 32-bit Wine"
route=0
route32=(--prefix build-win32/wineprefix)
if win32_route_check "${route32[@]}"; then
  route=1
  run_ctest win32_route_exec "${route32[@]}" -- ctest --test-dir build-win32 --output-on-failure
else
  echo "The 32-bit route cannot run on this machine (see above): the 32-bit programs are checked in"
  echo "their files only (calling convention, imports, version resource); none of them runs here."
  not_run "the 32-bit test programs under 32-bit Wine, the map callback's stack balance among them"
  run_ctest ctest --test-dir build-win32 --output-on-failure \
    -R 'win32_calling_convention|win32_system_imports|winui_program_file'
fi

section "The same files and numbers from the Linux and the Windows builds"
linux_out=$(mktemp -d)
build/tests/write_samples "$linux_out"
build/tests/outline_bits >"$linux_out/outline_bits.txt"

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
  text="$(wine_gui_windows_path "$folder")\\"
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
/usr/lib/wine/wine64 build-win64/tests/write_samples.exe "$(wine_gui_windows_path "$windows64_out")" || true
check "64-bit Windows files" same_files "$windows64_out"
check "64-bit Windows numbers" /usr/lib/wine/wine64 build-win64/tests/outline_bits.exe \
  "$(wine_gui_windows_path "$linux_out/outline_bits.txt")"
/usr/lib/wine/wineserver -w

if [ "$route" -eq 1 ]; then
  windows32_out=$(mktemp -d)
  win32_route_run "${route32[@]}" build-win32/tests/write_samples.exe "$(wine_gui_windows_path "$windows32_out")" || true
  check "32-bit Windows files" same_files "$windows32_out"
  check "32-bit Windows numbers" win32_route_run "${route32[@]}" build-win32/tests/outline_bits.exe \
    "$(wine_gui_windows_path "$linux_out/outline_bits.txt")"
  rm -rf "$windows32_out"
else
  not_run "the 32-bit build's files and numbers against the Linux build's"
fi
rm -rf "$linux_out" "$windows64_out"

section "vanemark-track.exe, the console program"
smoke=$(mktemp -d)
arrow=(--at "33 54.0S 18 24.0E" --heading 45 --length 2nm)
build/cli/vanemark-track "${arrow[@]}" -o "$smoke/linux.kml"
same_kml() { "$@" "${arrow[@]}" -o "$(wine_gui_windows_path "$smoke/windows.kml")" && cmp "$smoke/linux.kml" "$smoke/windows.kml"; }
check "vanemark-track.exe (x86-64): the same KML as on Linux" same_kml /usr/lib/wine/wine64 build-win64/cli/vanemark-track.exe
/usr/lib/wine/wineserver -w
# The table on standard input, as a Windows shell hands it over, is not
# written over, whatever letter case the output's name has: the same file
# by its volume's serial number and its file index. (Through Wine's own
# cmd: a Unix shell's redirection gives Wine no file index to compare.)
not_the_table() {
  local exe table status
  exe=$(wine_gui_windows_path "$PWD/build-win64/cli/vanemark-track.exe")
  table=$(wine_gui_windows_path "$smoke/table.json")
  printf 'position,heading,length\n"-33.9 18.4",45,1000\n' >"$smoke/table.json"
  cp "$smoke/table.json" "$smoke/before.json"
  /usr/lib/wine/wine64 cmd /c "$exe --csv - -o ${table^^} < $table"
  status=$?
  [ "$status" -eq 1 ] && cmp "$smoke/before.json" "$smoke/table.json"
}
check "vanemark-track.exe (x86-64): the table on standard input is not its own output" not_the_table
/usr/lib/wine/wineserver -w
# This build has no forecast reader yet: --grib says so, exit 1, and
# writes nothing.
no_forecasts() {
  local said status=0
  : >"$smoke/wind.grib"
  said=$(/usr/lib/wine/wine64 build-win64/cli/vanemark-track.exe --grib "$(wine_gui_windows_path "$smoke/wind.grib")" \
    -o "$(wine_gui_windows_path "$smoke/wind.kml")" 2>&1) || status=$?
  [ "$status" -eq 1 ] && [[ $said == *"reads no forecast files yet"* ]] && [ ! -e "$smoke/wind.kml" ]
}
check "vanemark-track.exe (x86-64): --grib says this build reads no forecasts" no_forecasts
/usr/lib/wine/wineserver -w
if [ "$route" -eq 1 ]; then
  rm -f "$smoke/windows.kml"
  check "vanemark-track.exe (i686): the same KML as on Linux" same_kml win32_route_run "${route32[@]}" \
    build-win32/cli/vanemark-track.exe
else
  not_run "vanemark-track.exe (i686) under 32-bit Wine"
fi
rm -rf "$smoke"
unset WINEPREFIX

shots=${E2E_SCREENSHOTS:+$(readlink -m "$E2E_SCREENSHOTS")}
window_test=(tests/win32/e2e_winui.sh)
section "The window test: the x86-64 twin under 64-bit Wine"
start=$SECONDS
run_window_test env E2E_WINEPREFIX="$PWD/build-win64/wineprefix" ${shots:+E2E_SCREENSHOTS=$shots/x86-64} bash "${window_test[@]}" build-win64/winui/vanemark.exe \
  build-win64/tests/win32/peek_window.exe build-win64/withfake/oziapi.dll build/tests/replay_window "$version"
echo "window test (x86-64): $((SECONDS - start)) s"

section "The window test: the real i686 vanemark.exe under 32-bit Wine"
if [ "$route" -eq 1 ]; then
  # The program and the stand-in DLL are the 32-bit build's and run
  # emulated; peek_window reads their windows from the 64-bit build, natively.
  start=$SECONDS
  run_window_test win32_route_exec "${route32[@]}" -- env E2E_WINEPREFIX="$PWD/build-win32/wineprefix" \
    ${shots:+E2E_SCREENSHOTS=$shots/i686} bash "${window_test[@]}" build-win32/winui/vanemark.exe \
    build-win64/tests/win32/peek_window.exe build-win32/withfake/oziapi.dll build/tests/replay_window "$version"
  echo "window test (i686, emulated): $((SECONDS - start)) s"
else
  not_run "the real i686 vanemark.exe in real windows (its x86-64 twin was driven instead)"
fi

section "The Windows package from the real i686 vanemark.exe and vanemark-track.exe"
scripts/package_windows.sh --out build-package build-win32/winui/vanemark.exe build-win32/cli/vanemark-track.exe
zip=build-package/vanemark-$version-windows-x86.zip
setup=build-package/vanemark-$version-setup.exe
if [ "$route" -eq 1 ]; then
  check "zip and installer, installed, started and uninstalled under 32-bit Wine" \
    win32_route_exec "${route32[@]}" -- bash tests/win32/package_test.sh --wine32 build-win32/winui/vanemark.exe \
    build-win32/cli/vanemark-track.exe "$zip" "$setup"
else
  # The installer's logic, built for amd64 around the x86-64 twin.
  amd64=$(mktemp -d)
  scripts/package_windows.sh --out "$amd64" --target amd64-unicode build-win64/winui/vanemark.exe \
    build-win64/cli/vanemark-track.exe >/dev/null
  check "zip and installer (amd64 build of the twin), installed, started and uninstalled under 64-bit Wine" \
    bash tests/win32/package_test.sh build-win64/winui/vanemark.exe build-win64/cli/vanemark-track.exe \
    "$amd64/vanemark-$version-windows-x86.zip" "$amd64/vanemark-$version-setup.exe"
  rm -rf "$amd64"
  not_run "the real 32-bit installer under 32-bit Wine (its amd64 build was tried instead)"
fi
echo "For Windows users: $zip and $setup"

echo
echo "Windows tests took ${SECONDS} s."
for item in "${not_run_here[@]}"; do echo "NOT RUN here: $item"; done
echo "Windows: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
