#!/usr/bin/env bash
# Checks that every C++ file in the repository is laid out as .clang-format
# says; prints the places that are not. `scripts/check_format.sh --fix`
# rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vanemark_install clang-format

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Layout differs from .clang-format: run scripts/check_format.sh --fix" >&2
  exit 1
fi
echo "Layout: ${#files[@]} files as .clang-format says"
