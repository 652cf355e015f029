#!/usr/bin/env bash
# Takes a fresh machine to passing tests: installs what is missing, builds and tests.
# Usage: scripts/test.sh [PRESET]   (see CMakePresets.json; the default is release)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

preset=${1:-release}
packages=("${build_packages[@]}" "${test_packages[@]}")
case $preset in
  release) packages+=("${bench_packages[@]}") ;;
  fuzz) packages+=("${fuzz_packages[@]}") ;;
esac
require_packages "${packages[@]}"

cmake --preset "$preset"
cmake --build "build/$preset"
ctest --test-dir "build/$preset" --parallel "$(getconf _NPROCESSORS_ONLN)" \
  --output-on-failure --no-tests=error
