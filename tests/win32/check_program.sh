#!/usr/bin/env bash
# Reads the Windows program's file without running it: a Windows program
# of the build's kind (32-bit x86 for i686, x86-64 for the twin), the
# version resource with the project's version (the caption's " vX.Y.Z.W"),
# and the manifest that asks for the common controls 6.
#   check_program.sh OBJDUMP vanemark.exe X.Y.Z.W
set -euo pipefail
objdump=$1
exe=$2
version=$3
status=0

format=$("$objdump" -f "$exe" | sed -n 's/.*file format //p')
case $objdump in
  *i686*) kind=pei-i386 ;;
  *) kind=pei-x86-64 ;;
esac
if [ "$format" = "$kind" ]; then
  echo "$(basename "$exe"): $format"
else
  echo "FAIL: $(basename "$exe") is $format, not $kind"
  status=1
fi

# VS_FIXEDFILEINFO: its signature, the structure version 1.0, then the file
# version as two little-endian double words (X.Y, then Z.W).
IFS=. read -r major minor patch build <<<"$version"
le32() { printf '%02x%02x%02x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
expected="bd04effe00000100$(le32 $(((major << 16) | minor)))$(le32 $(((patch << 16) | build)))"
fixed=$(od -An -v -tx1 "$exe" | tr -d ' \n' | grep -o 'bd04effe.\{24\}' | head -n 1 || true)
if [ "$fixed" = "$expected" ]; then
  echo "version resource: file version $version"
else
  echo "FAIL: version resource '${fixed:-none}', expected $expected (file version $version)"
  status=1
fi

if grep -q 'Microsoft.Windows.Common-Controls' "$exe"; then
  echo "manifest: common controls 6"
else
  echo "FAIL: no manifest for the common controls 6"
  status=1
fi
exit "$status"
