#!/usr/bin/env bash
# The Windows build on Windows' own terms: cross-compiled with MinGW-w64 into static programs that
# need only Windows' DLLs, then tested under Wine, the click-through of setup included.
# Usage: scripts/test.sh windows
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

# A source package that cannot be downloaded skips the job, loudly, but for what needs no library.
skip() {
  local line
  line=$(printf '=%.0s' {1..78})
  printf '%s\n%s\n%s\n' "$line" "SKIPPED: the Windows build and its tests. $1" "$line" >&2
  echo "Compiling the Win32 host files that need no library." >&2
  local file
  for file in engine/core/platform/windows/files.cpp engine/core/platform/windows/window_driver.cpp \
    tools/setup/host/windows.cpp; do
    x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Werror -Iengine -Itools \
      -Iengine/include -fsyntax-only "$file"
  done
  exit 0
}

# The DLLs that every Windows has.
expect_system_imports() {
  local program dll
  for program in "$@"; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ { print $3 }'); do
      if ! grep -qixE '(kernel32|user32|gdi32|winmm|advapi32|shell32|msvcrt|ws2_32|iphlpapi|ole32|imm32|version)\.dll' <<<"$dll"; then
        echo "$program imports $dll, which Windows does not have." >&2
        exit 1
      fi
    done
  done
}

# The click-through at the end works the Windows programs with the Linux build's end_to_end_tests,
# of the release preset.
require_packages "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}" \
  "${windows_packages[@]}"
status=0
deps=$(scripts/windows_deps.sh | tail -n 1) || status=$?
((status != 3)) || skip "Source packages could not be downloaded; the lines above say why."
((status == 0)) || exit "$status"

# Only for the Windows build: the Linux build below must find its own system's libraries.
windows_libraries=(QUILLMAR_WINDOWS_DEPS="$deps" PKG_CONFIG_PATH=
  PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig-engine:$deps/lib/pkgconfig")
env "${windows_libraries[@]}" cmake --preset windows
env "${windows_libraries[@]}" cmake --build build/windows
demo=build/windows/demo/windows
expect_system_imports "$demo/setup.exe" "$demo/game.exe"

# Without .NET and Gecko, which Wine would offer to download, and without sound devices, whose
# probing writes to the programs' files. SDL's dummy driver stands in for them.
export WINEPREFIX=${WINEPREFIX:-$deps/wine} WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv=" SDL_AUDIODRIVER=dummy

# Each X server gets a Wine of its own: one that outlives its server cannot open windows.
on_display() {
  wineserver -k 2>/dev/null || true
  tests/support/with_display.sh "$@"
}

on_display wine wineboot --init
on_display ctest --test-dir build/windows --output-on-failure --no-tests=error

# The Linux build's click-through, working the Windows programs. Not its tests that make a start
# fail through Linux's own means, or that read the programs as Linux files.
cmake --preset release
cmake --build build/release --target end_to_end_tests
DEMO=$PWD/$demo LAUNCHER=wine on_display build/release/tests/end_to_end_tests \
  --gtest_filter='EndToEnd.WhatThePlayerSaves*:EndToEnd.NoTap*:EndToEnd.TheGameDrawsThroughOpenGl*:EndToEnd.ItRunsWithoutSound*:GameTest.*'
