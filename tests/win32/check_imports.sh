#!/usr/bin/env bash
# Reads the import tables of Windows programs: each may import only DLLs
# that come with every Windows system, so that it runs from a plain folder
# with nothing installed beside it (no MinGW runtime DLLs; oziapi.dll only
# ever loaded at run time).
#   check_imports.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump=$1
shift
system=(kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll advapi32.dll shell32.dll msvcrt.dll
  version.dll ole32.dll oleaut32.dll shlwapi.dll winspool.drv uxtheme.dll imm32.dll ws2_32.dll)
status=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
  [ -n "$dlls" ] || { echo "FAIL: $(basename "$program"): no import table read"; status=1; continue; }
  for dll in $dlls; do
    if [[ " ${system[*]} " != *" $dll "* ]]; then
      echo "FAIL: $(basename "$program") imports $dll, which is no system DLL"
      status=1
    fi
  done
  echo "$(basename "$program"): $(tr '\n' ' ' <<<"$dlls")"
done
exit "$status"
