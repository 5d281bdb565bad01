#!/usr/bin/env bash
# vanemark-track.exe under Wine, on a table whose names Windows takes
# otherwise than they read: names of devices (CON, nul.txt), a name ending
# in a dot, a pattern ending in one, and two names that differ only in
# letter case. Checks the files written and what is said on standard error.
#
#   track_names_test.sh WINE vanemark-track.exe
# WINE is the loader to run it with (/usr/lib/wine/wine64, or 32-bit Wine
# inside scripts/win32_route.sh exec), in the Wine prefix $WINEPREFIX.
# Ends "N passed, M failed".
set -uo pipefail
[ $# -eq 2 ] || { sed -n '/^#   track_names_test.sh/p' "$0" >&2; exit 2; }
wine=$1
tool=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

passed=0
failed=0
# expect WHAT EXPECTED ACTUAL
expect() {
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $1: expected [$2], got [$3]"
    failed=$((failed + 1))
  fi
}
# Runs the program in a fresh folder DIR with the rest as its arguments;
# sets status and err (standard error without Windows' CRs).
run() {
  local dir=$1
  shift
  mkdir "$dir"
  cp names.csv "$dir/"
  err=$(cd "$dir" && WINEDEBUG=-all "$wine" "$tool" "$@" 2>&1 >/dev/null | tr -d '\r')
  status=${PIPESTATUS[0]}
  /usr/lib/wine/wineserver -w
}
# The files in DIR but the table, one a line.
files() { find "$1" -mindepth 1 -maxdepth 1 ! -name names.csv -printf '%f\n' | LC_ALL=C sort; }

printf '%s\n' 'name,position,heading,length' 'CON,-33.9 18.4,45,1000' 'nul.txt,-33.9 18.5,90,1000' \
  'Trail.,-33.9 18.6,135,1000' 'Buoy,-33.9 18.7,180,1000' >names.csv

# Devices' names get an underscore after their stem, each change said by
# its row; a name's own trailing dot goes, as on every system.
run named --csv names.csv -o '{name}.plt'
expect "devices: exit status" 0 "$status"
expect "devices: files" "$(printf '%s\n' Buoy.plt CON_.plt Trail.plt nul_.txt.plt)" "$(files named)"
expect "devices: reports" "vanemark-track: names.csv:2: CON.plt is written as CON_.plt, as Windows takes CON.plt for a device
vanemark-track: names.csv:3: nul.txt.plt is written as nul_.txt.plt, as Windows takes nul.txt.plt for a device" "$err"
head=$(head -n 1 named/CON_.plt | tr -d '\r')
expect "devices: a track file" "OziExplorer Track Point File Version 2.1" "$head"

# A file name ending in a dot loses it, said for every row.
run numbered --csv names.csv -o '{n}.plt.'
expect "trailing dot: exit status" 0 "$status"
expect "trailing dot: files" "$(printf '%s\n' 1.plt 2.plt 3.plt 4.plt)" "$(files numbered)"
reports=$(for n in 2 3 4 5; do
  echo "vanemark-track: names.csv:$n: $((n - 1)).plt. is written as $((n - 1)).plt, as Windows drops the dots and blanks at the end of a file name"
done)
expect "trailing dot: reports" "$reports" "$err"

# Two names that differ only in letter case would be one file: refused
# before anything is written.
printf '%s\n' 'B,-33.9 18.6,135,1000' 'b,-33.9 18.7,180,1000' >>names.csv
run cased --csv names.csv -o '{name}.plt'
expect "letter case: exit status" 1 "$status"
expect "letter case: files" "" "$(files cased)"
expect "letter case: reports" "vanemark-track: names.csv:7: column name: the name gives b.plt, which Windows takes for the file of line 6, as the two names differ only in letter case: rename one of the two rows
vanemark-track: names.csv: 1 bad row; nothing is written" "$err"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
