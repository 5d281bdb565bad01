#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vanemark.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

vanemark_install "${VANEMARK_PACKAGES[@]}"
vanemark_build build

program=build/ui/vanemark
if [ ! -x "$program" ]; then
  echo "Built the library; the program's window is not there yet."
  exit 1
fi
exec "$program" "$@"
