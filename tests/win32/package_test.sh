#!/usr/bin/env bash
# Packs a stand-in program with scripts/package_windows.sh and checks what
# a Windows user gets: the zip's files (the program unchanged, the texts
# with Windows line ends, the read-me about oziapi.dll), the installer's
# imports, and a silent install and uninstall under Wine: the files and the
# Start menu entry where expected, the uninstaller removing them and leaving
# the user's settings file.
#   package_test.sh --wine32 STANDIN.exe   the real (x86) installer; inside scripts/win32_route.sh exec
#   package_test.sh STANDIN.exe            the same installer built for amd64, under 64-bit Wine
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
wine32=0
if [ "${1:-}" = "--wine32" ]; then wine32=1; shift; fi
standin=$(readlink -f "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "Stand-in licence for the packaging test." >"$work/LICENSE"
target=x86-unicode
[ "$wine32" -eq 1 ] || target=amd64-unicode
"$repo/scripts/package_windows.sh" --out "$work/out" --version 1.2.3.4 --licence "$work/LICENSE" \
  --target "$target" "$standin" >/dev/null
zip=$work/out/vanemark-1.2.3.4-windows-x86.zip
setup=$work/out/vanemark-1.2.3.4-setup.exe

# The zip: one folder, three files.
listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
expected="vanemark-1.2.3.4/ vanemark-1.2.3.4/LICENSE.txt vanemark-1.2.3.4/README.txt vanemark-1.2.3.4/vanemark.exe "
[ "$listing" = "$expected" ] || fail "the zip holds: $listing"
unzip -q "$zip" -d "$work/unzipped"
folder=$work/unzipped/vanemark-1.2.3.4
cmp -s "$standin" "$folder/vanemark.exe" || fail "vanemark.exe in the zip is not the program given"
for text in README.txt LICENSE.txt; do
  if grep -q $'[^\r]$' "$folder/$text" || grep -qx '' "$folder/$text"; then fail "$text has a line without CRLF"; fi
done
grep -q 'Vanemark 1\.2\.3\.4 for Windows' "$folder/README.txt" || fail "the read-me does not name the version"
grep -q 'put oziapi.dll in the' "$folder/README.txt" || fail "the read-me does not say where oziapi.dll goes"
grep -q '@VERSION@' "$folder/README.txt" && fail "the read-me keeps a placeholder"

# The installer: a Windows program that needs nothing but Windows.
objdump=x86_64-w64-mingw32-objdump
[ "$wine32" -eq 1 ] && objdump=i686-w64-mingw32-objdump
bash "$repo/tests/win32/check_imports.sh" "$objdump" "$setup" >/dev/null || fail "the installer imports more than system DLLs"

# Installed silently for the current user, then uninstalled.
if [ "$wine32" -eq 1 ]; then
  wine=${VANEMARK_WINE32:?run with --wine32 inside scripts/win32_route.sh exec}
else
  wine=/usr/lib/wine/wine64
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset DISPLAY
fi
users=$WINEPREFIX/drive_c/users
$wine wineboot -i >/dev/null 2>&1 || true
rm -rf "$users"/*/AppData/Local/Programs/Vanemark "$users"/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Vanemark
$wine "$setup" /S
/usr/lib/wine/wineserver -w
installed=$(ls -d "$users"/*/AppData/Local/Programs/Vanemark 2>/dev/null | head -n 1)
menu=$(ls -d "$users"/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Vanemark 2>/dev/null | head -n 1)
if [ -z "$installed" ]; then
  fail "nothing installed in %LOCALAPPDATA%\\Programs\\Vanemark"
else
  for file in vanemark.exe README.txt LICENSE.txt uninstall.exe; do
    [ -f "$installed/$file" ] || fail "$file is not installed"
  done
  cmp -s "$standin" "$installed/vanemark.exe" || fail "the installed vanemark.exe is not the program given"
  [ -f "$menu/Vanemark.lnk" ] || fail "no Start menu entry"
  grep -q 'Uninstall\\\\Vanemark\]' "$WINEPREFIX/user.reg" || fail "no uninstall entry for the current user"

  # The user's settings file stays, and so does the folder holding it.
  head -c 340 /dev/zero >"$installed/Halocast.Cfg"
  $wine "$installed/uninstall.exe" /S
  /usr/lib/wine/wineserver -w
  for file in vanemark.exe README.txt LICENSE.txt uninstall.exe; do
    [ ! -e "$installed/$file" ] || fail "$file is left after uninstalling"
  done
  [ -f "$installed/Halocast.Cfg" ] || fail "uninstalling removed the settings file"
  [ ! -e "$menu" ] || fail "the Start menu entry is left after uninstalling"
  grep -q 'Uninstall\\\\Vanemark\]' "$WINEPREFIX/user.reg" && fail "the uninstall entry is left"
  rm -rf "$installed"
fi

if [ "$failures" -eq 0 ]; then
  echo "zip and installer ($target) as expected; installed and uninstalled silently"
fi
[ "$failures" -eq 0 ]
