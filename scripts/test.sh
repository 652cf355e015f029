#!/usr/bin/env bash
# Takes a fresh machine to passing tests: installs what is missing, builds and tests.
# Usage: scripts/test.sh [PRESET]   (see CMakePresets.json; the default is release)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

preset=${1:-release}
[[ $preset != windows ]] || exec scripts/test_windows.sh
packages=("${build_packages[@]}" "${test_packages[@]}")
case $preset in
  release | compat) packages+=("${bench_packages[@]}") ;;
  fuzz) packages+=("${fuzz_packages[@]}") ;;
esac
require_packages "${packages[@]}"

if [[ $preset == compat ]]; then
  # The release build, run on today's SDL 1.2 in place of the classic library.
  require_packages "${compat_packages[@]}"
  compat_library=$(dpkg-query --listfiles libsdl1.2-compat | grep '/libSDL-1\.2\.so\.0$')
  cmake --preset release
  cmake --build build/release
  LD_LIBRARY_PATH=$(dirname "$compat_library") ctest --test-dir build/release \
    --parallel "$(getconf _NPROCESSORS_ONLN)" --output-on-failure --no-tests=error
  exit
fi
cmake --preset "$preset"
if [[ $preset == thread ]]; then
  # Only the network layer runs threads of its own.
  cmake --build "build/$preset" --target net_tests
  exec "build/$preset/tests/net_tests"
fi
cmake --build "build/$preset"
ctest --test-dir "build/$preset" --parallel "$(getconf _NPROCESSORS_ONLN)" \
  --output-on-failure --no-tests=error
