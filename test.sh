#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

vanemark_install "${VANEMARK_PACKAGES[@]}"
vanemark_locale
vanemark_build build
ctest --test-dir build --output-on-failure
