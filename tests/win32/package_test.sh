#!/usr/bin/env bash
# Checks what a Windows user downloads, as scripts/package_windows.sh made
# it from PROGRAM and TRACK (vanemark-track.exe): the zip's files (the
# programs unchanged, the read-me and the licence with Windows line ends),
# the unpacked vanemark-track.exe on a table of names that Windows takes
# otherwise (track_names_test.sh), the installer's imports, and under Wine a
# silent install for the current user, the installed program started in a
# real window (on an Xvfb screen of its own) and closed, writing its
# settings beside itself, and a silent uninstall that leaves those settings.
#
#   package_test.sh [--wine32] PROGRAM.exe TRACK.exe ZIP SETUP.exe
# --wine32  the 32-bit installer and program, under 32-bit Wine: run inside
#           scripts/win32_route.sh exec, in its Wine prefix ($WINEPREFIX).
# Without it, an installer built for amd64 (package_windows.sh --target
# amd64-unicode) and the x86-64 programs, under 64-bit Wine in a prefix of
# its own.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
wine32=0
if [ "${1:-}" = "--wine32" ]; then wine32=1; shift; fi
[ $# -eq 4 ] || { sed -n '/^#   package_test.sh/p' "$0" >&2; exit 2; }
program=$(readlink -f "$1")
track=$(readlink -f "$2")
zip=$(readlink -f "$3")
setup=$(readlink -f "$4")
version=$(basename "$zip" | sed -nE 's/^vanemark-([0-9.]+)-windows-x86\.zip$/\1/p')
[ -n "$version" ] || { echo "FAIL: $zip is not named vanemark-VERSION-windows-x86.zip"; exit 1; }

# shellcheck source=SCRIPTDIR/wine_gui.sh
source "$repo/tests/win32/wine_gui.sh"
work=$(mktemp -d)
trap 'wine_gui_stop; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The zip: one folder, four files.
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
expected="vanemark-$version/ vanemark-$version/LICENSE.txt vanemark-$version/README.txt"
expected+=" vanemark-$version/vanemark-track.exe vanemark-$version/vanemark.exe "
[ "$listing" = "$expected" ] || fail "the zip holds: $listing"
unzip -q "$zip" -d "$work/unzipped"
folder=$work/unzipped/vanemark-$version
cmp -s "$program" "$folder/vanemark.exe" || fail "vanemark.exe in the zip is not the program given"
cmp -s "$track" "$folder/vanemark-track.exe" || fail "vanemark-track.exe in the zip is not the program given"
for text in README.txt LICENSE.txt; do
  if grep -q $'[^\r]$' "$folder/$text" || grep -qx '' "$folder/$text"; then fail "$text has a line without CRLF"; fi
done
cmp -s <(tr -d '\r' <"$folder/LICENSE.txt") "$repo/LICENSE" || fail "LICENSE.txt is not the repository's LICENSE"
grep -q "Vanemark $version for Windows" "$folder/README.txt" || fail "the read-me does not name the version"
grep -q 'put oziapi.dll in the' "$folder/README.txt" || fail "the read-me does not say where oziapi.dll goes"
grep -q '@VERSION@' "$folder/README.txt" && fail "the read-me keeps a placeholder"

# The installer: a Windows program that needs nothing but Windows.
case $(wine_gui_loader "$setup") in
  */wine) objdump=i686-w64-mingw32-objdump ;;
  *) objdump=x86_64-w64-mingw32-objdump ;;
esac
bash "$repo/tests/win32/check_imports.sh" "$objdump" "$setup" >/dev/null || fail "the installer imports more than system DLLs"

if [ "$wine32" -eq 1 ]; then
  wine=${VANEMARK_WINE32:?run with --wine32 inside scripts/win32_route.sh exec}
  [ -f "${WINEPREFIX:?}/system.reg" ] || { echo "FAIL: no Wine prefix at $WINEPREFIX"; exit 1; }
else
  wine=/usr/lib/wine/wine64
  wine_gui_prefix "$work/prefix"
fi
users=$WINEPREFIX/drive_c/users

# The unpacked command line, on names that Windows takes otherwise.
bash "$repo/tests/win32/track_names_test.sh" "$wine" "$folder/vanemark-track.exe" ||
  fail "the zip's vanemark-track.exe on names Windows takes otherwise"
rm -rf "$users"/*/AppData/Local/Programs/Vanemark "$users"/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Vanemark

# Installed silently for the current user.
$wine "$setup" /S
/usr/lib/wine/wineserver -w
# The first of the paths a glob names, or nothing when it names none.
first_path() { if [ -e "$1" ]; then printf '%s\n' "$1"; fi; }
installed=$(first_path "$users"/*/AppData/Local/Programs/Vanemark)
menu=$(first_path "$users"/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Vanemark)
if [ -z "$installed" ]; then
  fail "nothing installed in %LOCALAPPDATA%\\Programs\\Vanemark"
else
  for file in vanemark.exe vanemark-track.exe README.txt LICENSE.txt uninstall.exe; do
    [ -f "$installed/$file" ] || fail "$file is not installed"
  done
  cmp -s "$program" "$installed/vanemark.exe" || fail "the installed vanemark.exe is not the program given"
  cmp -s "$track" "$installed/vanemark-track.exe" || fail "the installed vanemark-track.exe is not the program given"
  [ -f "$menu/Vanemark.lnk" ] || fail "no Start menu entry"
  grep -q 'Uninstall\\\\Vanemark\]' "$WINEPREFIX/user.reg" || fail "no uninstall entry for the current user"

  # The installed program starts as on a first start without OziExplorer:
  # the not-found warning, then its window. Closed, it keeps its settings
  # beside itself, so the folder it was installed in must be writable.
  wine_gui_display
  WINE_GUI_TIMEOUT=180
  wine_gui_start "$installed/vanemark.exe"
  if wine_gui_answer '^Warning$' && main=$(wine_gui_window "^Vanemark  v${version//./\\.}\$"); then
    wine_gui_key "$main" alt+F4
    wine_gui_wait_exit 120 || fail "the installed program did not end with 0 after Alt+F4"
    [ "$(stat -c %s "$installed/Halocast.Cfg" 2>/dev/null)" = 340 ] ||
      fail "the installed program wrote no settings beside itself: $(ls "$installed")"
  else
    fail "the installed program showed no warning and window"
  fi
  wine_gui_end_program

  # Uninstalled silently: the user's settings file stays, and so does the
  # folder holding it (a stand-in for the file if the program wrote none).
  [ -f "$installed/Halocast.Cfg" ] || head -c 340 /dev/zero >"$installed/Halocast.Cfg"
  $wine "$installed/uninstall.exe" /S
  /usr/lib/wine/wineserver -w
  for file in vanemark.exe vanemark-track.exe README.txt LICENSE.txt uninstall.exe; do
    [ ! -e "$installed/$file" ] || fail "$file is left after uninstalling"
  done
  [ -f "$installed/Halocast.Cfg" ] || fail "uninstalling removed the settings file"
  [ ! -e "$menu" ] || fail "the Start menu entry is left after uninstalling"
  grep -q 'Uninstall\\\\Vanemark\]' "$WINEPREFIX/user.reg" && fail "the uninstall entry is left"
  rm -rf "$installed"
fi

if [ "$failures" -eq 0 ]; then
  echo "$(basename "$zip") and $(basename "$setup") as expected; installed, started and uninstalled silently"
fi
[ "$failures" -eq 0 ]
