#!/usr/bin/env bash
# Packs a built 32-bit vanemark.exe and vanemark-track.exe, the command line,
# for Windows users:
#   vanemark-VERSION-windows-x86.zip   a folder with vanemark.exe, vanemark-track.exe,
#                                      README.txt and LICENSE.txt
#   vanemark-VERSION-setup.exe         the installer (NSIS): for the current user, no
#                                      administrator rights, Start menu entry, uninstaller
# The texts get Windows line ends. oziapi.dll is not shipped: the read-me says
# where it comes from and where it goes.
#
#   scripts/package_windows.sh [--out DIR] [--version X.Y.Z.W] [--licence FILE] [--target NSIS-TARGET] \
#     vanemark.exe vanemark-track.exe
#
# --version defaults to the project's version in CMakeLists.txt, --out to
# build-package/, --licence to the repository's LICENSE. --target builds the
# installer for another NSIS target than x86-unicode (amd64-unicode lets the
# installer's logic be tried under a 64-bit-only Wine); what users get is
# x86-unicode, which runs on 32-bit and 64-bit Windows.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=SCRIPTDIR/setup.sh
source "$repo/scripts/setup.sh"

out=$repo/build-package
version=$(vanemark_version)
licence=$repo/LICENSE
target=x86-unicode
while [ $# -gt 2 ]; do
  case $1 in
    --out) out=$(readlink -m "$2"); shift 2 ;;
    --version) version=$2; shift 2 ;;
    --licence) licence=$(readlink -f "$2"); shift 2 ;;
    --target) target=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -eq 2 ] || { sed -n '/^#   scripts/,/^#     /p' "$0" >&2; exit 2; }
exe=$(readlink -f "$1")
track_exe=$(readlink -f "$2")
[ -f "$exe" ] || { echo "no program at $1" >&2; exit 1; }
[ -f "$track_exe" ] || { echo "no program at $2" >&2; exit 1; }
[[ "$version" =~ ^[0-9]+(\.[0-9]+){3}$ ]] || { echo "version '$version' is not of the form X.Y.Z.W" >&2; exit 1; }

vanemark_install zip nsis

# The packed files all carry the time of the last commit, so that the same
# inputs give the same zip.
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$repo" log -1 --format=%ct 2>/dev/null || date +%s)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/vanemark-$version
mkdir -p "$folder"
cp "$exe" "$folder/vanemark.exe"
cp "$track_exe" "$folder/vanemark-track.exe"
crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$@"; }
sed "s/@VERSION@/$version/g" "$repo/packaging/windows/README.txt" | crlf >"$folder/README.txt"
crlf "$licence" >"$folder/LICENSE.txt"
touch -d "@$stamp" "$folder" "$folder"/*

mkdir -p "$out"
zip_file=$out/vanemark-$version-windows-x86.zip
setup_file=$out/vanemark-$version-setup.exe
rm -f "$zip_file" "$setup_file"
(cd "$work" && TZ=UTC zip -q -X -r "$zip_file" "vanemark-$version")

makensis -V2 -INPUTCHARSET UTF8 "-XTarget $target" -DVERSION="$version" -DSOURCE="$folder" \
  -DOUTFILE="$setup_file" "$repo/packaging/windows/vanemark.nsi"

echo "$zip_file"
echo "$setup_file"
