#!/usr/bin/env bash
# Checks that every C++ file in the repository is laid out as .clang-format
# says, and that every shell script passes shellcheck; prints the places
# that do not. `scripts/check_format.sh --fix` lays the C++ files out
# instead.
#
# The shell scripts are the tracked files whose first line is a #! naming a
# shell, and the *.sh files without one, which other scripts source: those
# are read as bash. A finding that is meant stays, behind a
# `# shellcheck disable=SCxxxx # why` comment on the line before it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vanemark_install clang-format shellcheck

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

shebang='^#!.*[/[:space:]](sh|bash|dash|ksh)([[:space:]]|$)'
scripts=()
sourced=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  first=""
  IFS= read -r -n 200 first <"$file" || true
  if [[ $first =~ $shebang ]]; then
    scripts+=("$file")
  elif [[ $first != '#!'* && $file == *.sh ]]; then
    sourced+=("$file")
  fi
done < <(git ls-files -z)
# -x follows `source`, so that what a script takes from the files it
# sources (functions, variables) is known.
findings=0
shellcheck -x "${scripts[@]}" || findings=1
if [ ${#sourced[@]} -gt 0 ]; then
  shellcheck -x -s bash "${sourced[@]}" || findings=1
fi
if [ "$findings" -ne 0 ]; then
  echo "shellcheck finds the above in the shell scripts: fix them, or keep one that is meant" \
    "behind a '# shellcheck disable=SCxxxx # why' comment" >&2
  exit 1
fi
echo "Shell scripts: $((${#scripts[@]} + ${#sourced[@]})) files pass shellcheck"
