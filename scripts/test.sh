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
if [[ $preset == thread ]]; then
  # Only the network layer runs threads of its own.
  cmake --build "build/$preset" --target net_tests
  exec "build/$preset/tests/net_tests"
fi
cmake --build "build/$preset"
ctest --test-dir "build/$preset" --parallel "$(getconf _NPROCESSORS_ONLN)" \
  --output-on-failure --no-tests=error
