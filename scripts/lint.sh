#!/usr/bin/env bash
# Checks every source file against .clang-format and .clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
require_packages "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}" "${lint_packages[@]}"

git ls-files -z --cached --others --exclude-standard '*.h' '*.cpp' |
  xargs -0 clang-format --dry-run --Werror

cmake --preset release >/dev/null
if ! findings=$(run-clang-tidy -quiet -p build/release 2>&1); then
  grep -vE '^[^ ]*clang-tidy|warnings? generated' <<<"$findings"
  exit 1
fi
echo "Format and lint are clean."
