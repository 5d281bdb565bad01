#!/usr/bin/env bash
# Installs what the program needs and is missing, builds the program alone
# (no tests) and starts Vanemark.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

vanemark_install "${VANEMARK_PROGRAM_PACKAGES[@]}"
# test.sh builds in the same folder with the tests on: say so each time,
# or the cache keeps the other script's choice.
vanemark_build default -DVANEMARK_BUILD_TESTS=OFF >/dev/null

program=build/ui/vanemark
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Vanemark is built, but there is no display to show its window on; start it on a desktop, or with: xvfb-run $program" >&2
  exit 1
fi
exec "$program" "$@"
