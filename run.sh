#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vanemark.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

vanemark_install "${VANEMARK_PACKAGES[@]}"
vanemark_build build >/dev/null

program=build/ui/vanemark
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Vanemark is built, but there is no display to show its window on; start it on a desktop, or with: xvfb-run $program" >&2
  exit 1
fi
exec "$program" "$@"
