#!/usr/bin/env bash
# Reads the 32-bit build: the map callback ends in "ret $0x30" (it removes
# its 48 bytes of arguments, as the API library expects of a callee), and the
# stand-in oziapi.dll exports the four operations under their bare names.
set -euo pipefail
library=$1
dll=$2
objdump=i686-w64-mingw32-objdump

listing=$($objdump -d --no-show-raw-insn "$library")
callback=$(awk '/<.*MapDblClickCallback.*>:$/{on=1; print; next} on && /^$/{exit} on{print}' <<<"$listing")
[ -n "$callback" ] || { echo "FAIL: MapDblClickCallback not found"; exit 1; }
sed -n 1p <<<"$callback"
# shellcheck disable=SC2016 # the $0x30 is objdump's operand, matched as written
if ! grep -Eq 'ret +\$0x30' <<<"$callback"; then
  echo "FAIL: MapDblClickCallback does not remove 48 bytes of arguments:"
  grep -E 'ret' <<<"$callback" || true
  exit 1
fi

exports=$($objdump -p "$dll")
for name in oziFindOzi oziMapDblClickON oziLoadTRKfile oziCloseApi; do
  grep -Eq "[[:space:]]$name\$" <<<"$exports" || { echo "FAIL: oziapi.dll does not export $name"; exit 1; }
done
echo "MapDblClickCallback removes 48 bytes; oziapi.dll exports bare names"
