#!/usr/bin/env bash
# The real vanemark-track, run as a user runs it, its files read by GDAL's
# ogrinfo.
#   tests/test_cli_e2e.sh PATH-TO-vanemark-track
set -uo pipefail
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# expect WHAT EXPECTED ACTUAL
expect() {
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
contains() {
  grep -qF -- "$2" <<<"$3" || fail "$1: no [$2] in [${3:0:2000}]"
}

# The README's arrow.
"$tool" --at "33 54.0S 18 24.0E" --heading 45 --length 2nm -o arrow.kml
expect "exit status" 0 $?
listing=$(ogrinfo -ro -al -q --config LIBKML_RESOLVE_STYLE YES arrow.kml)
contains "KML name" "Name (String) = Arrow pointing 45°" "$listing"
contains "KML style" "Style = PEN(c:#FF0000FF,w:1.000000px);BRUSH(fc:#FF0000FF)" "$listing"
contains "KML ring" "POLYGON ((18.4 -33.9," "$listing"
contains "KML ring closed" ",18.4 -33.9))" "$listing"

# A table of a thousand rows becomes one GeoJSON file of a thousand arrows.
{
  echo "name,lat,lon,heading,length"
  for i in $(seq 1 1000); do
    echo "Arrow $i,-$((i % 80)).5,$((i % 359 - 179)).25,$((i % 360)),$((100 + i)) m"
  done
} >rows.csv
"$tool" --csv rows.csv -o rows.geojson
expect "table exit status" 0 $?
count=$(ogrinfo -ro -q -sql "SELECT COUNT(*) AS n FROM rows" rows.geojson | sed -n 's/.*n (Integer) = //p')
expect "arrows in the GeoJSON file" 1000 "$count"
valid=$(ogrinfo -ro -q -dialect sqlite -sql "SELECT SUM(ST_IsValid(geometry)) AS v FROM rows" rows.geojson |
  sed -n 's/.*v (Integer) = //p')
expect "valid polygons" 1000 "$valid"

# The arrows are made on several threads and written in their order: the
# file is the one that one thread writes, with a bad row among the last too.
{
  cat rows.csv
  tail -n +2 rows.csv
  tail -n +2 rows.csv
  tail -n +2 rows.csv
} >rows4.csv
for format in geojson kml; do
  VANEMARK_THREADS=1 "$tool" --csv rows4.csv -o "one.$format"
  VANEMARK_THREADS=3 "$tool" --csv rows4.csv -o "three.$format"
  cmp -s "one.$format" "three.$format" || fail "$format from 1 and from 3 threads differ"
done
"$tool" --csv rows4.csv -o every_core.geojson
cmp -s one.geojson every_core.geojson || fail "GeoJSON from 1 thread and from every core differ"
{
  cat rows4.csv
  echo "Last,-95,0,0,100"
} >late_bad.csv
out=$(VANEMARK_THREADS=3 "$tool" --csv late_bad.csv -o late_bad.geojson 2>&1)
expect "a late bad row's exit status" 1 $?
contains "a late bad row" "late_bad.csv:4002: column lat" "$out"
[ ! -e late_bad.geojson ] || fail "a late bad row left late_bad.geojson"

# The same from standard input, to GPX.
"$tool" --csv - -o rows.gpx <rows.csv
expect "standard input exit status" 0 $?
count=$(ogrinfo -ro -q -sql "SELECT COUNT(*) AS n FROM tracks" rows.gpx | sed -n 's/.*n (Integer) = //p')
expect "tracks in the GPX file" 1000 "$count"

# Track files from a pipe, which can be read only once: the table is kept
# aside, checked whole, then each file written.
mkdir plt
head -n 4 rows.csv | "$tool" --csv - -o 'plt/{n} {name}.plt'
expect "track files from a pipe exit status" 0 $?
# shellcheck disable=SC2012 # ls -A shows hidden leftovers too; these names hold no newline
expect "track files from a pipe" "1 Arrow 1.plt|2 Arrow 2.plt|3 Arrow 3.plt" "$(ls -A plt | paste -sd '|')"
contains "track file" "OziExplorer Track Point File Version 2.1" "$(cat "plt/3 Arrow 3.plt")"

# A row across the 180th meridian gives a valid MultiPolygon.
printf 'position,heading,length\n"10 179.99",270,5 km\n' >across.csv
"$tool" --csv across.csv -o across.geojson
expect "antimeridian exit status" 0 $?
kind=$(ogrinfo -ro -q -dialect sqlite \
  -sql "SELECT ST_IsValid(geometry) AS v, ST_GeometryType(geometry) AS k FROM across" across.geojson)
contains "antimeridian arrow valid" "v (Integer) = 1" "$kind"
contains "antimeridian arrow kind" "k (String) = MULTIPOLYGON" "$kind"

# A bad row: reported with its file, line and column; nothing written.
printf 'position,heading,length\n-33.9 18.4,45,1 km\n-33.9 18.4,45,1 yd\n' >bad.csv
err=$("$tool" --csv bad.csv -o bad.kml 2>&1)
expect "bad row exit status" 1 $?
contains "bad row message" 'bad.csv:3: column length: unit "yd" is not one of m, km, nm, mi, ft' "$err"
[ ! -e bad.kml ] || fail "a table with a bad row wrote bad.kml"
[ -z "$(find . -mindepth 1 -maxdepth 1 -name '*.tmp')" ] || fail "temporary files left: $(ls -A)"

# The table on standard input is not replaced by the arrows made of it.
cp rows.csv same.json
# shellcheck disable=SC2094 # reading and writing the same file is what is tested
"$tool" --csv - -o same.json <same.json 2>/dev/null
expect "output that is the table exit status" 1 $?
cmp -s rows.csv same.json || fail "the table on standard input was replaced by its output"

# A file that cannot be written: status 2.
"$tool" --at "-33.9 18.4" --heading 45 --length 1000 -o no/such/folder/a.gpx 2>/dev/null
expect "unwritable exit status" 2 $?

# --help in the usual form; a wrong option is a usage error.
# (Read whole: grep -q would leave before the end of a long help, and the
# help's write to the closed pipe would fail.)
"$tool" --help >help.txt
expect "--help exit status" 0 $?
grep -q '^Usage: vanemark-track' help.txt || fail "--help shows no usage"
"$tool" --colour red 2>/dev/null
expect "wrong option exit status" 1 $?
# A --help that cannot be written is a failed write.
"$tool" --help >/dev/full 2>/dev/null
expect "--help to a full disk exit status" 2 $?

if [ "$failures" -eq 0 ]; then echo "vanemark-track end to end: all passed"; fi
[ "$failures" -eq 0 ]
