#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             the normal build, in build/
#   ./test.sh --sanitize  everything built with AddressSanitizer and
#                         UndefinedBehaviorSanitizer, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

preset=default
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  preset=sanitize
  dir=build-sanitize
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
fi

vanemark_install "${VANEMARK_PACKAGES[@]}"
vanemark_locale
# run.sh builds in build/ with the tests off; the preset turns them on again.
vanemark_build "$preset"
ctest --test-dir "$dir" --output-on-failure
