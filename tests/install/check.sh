#!/usr/bin/env bash
# Installs a build, then builds and runs an outside program against the installation in every way
# on offer, and builds the README's game. Usage: check.sh BUILD_DIR LIBDIR, with CXX and CXXFLAGS.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cmake --install "$1" --prefix "$work/prefix"

cmake -S "$here" -B . -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build .
readelf --dynamic outside_shared | grep -F '[Quillmar.dynlib]'

# C++11, to show that the headers ask no more of a game.
export PKG_CONFIG_PATH=$work/prefix/$2/pkgconfig
read -ra flags <<<"$CXXFLAGS -std=c++11 -Wall -Wextra -Werror $(pkg-config --cflags --libs quillmar)"
"$CXX" -o outside_pkgconfig "$here/outside.cpp" "${flags[@]}"
sed -n '/^```cpp$/,/^```$/{/^```/!p}' "$here/../../README.md" >readme.cpp
"$CXX" -o readme readme.cpp "${flags[@]}"

for program in outside_static outside_shared outside_pkgconfig; do
  SDL_VIDEODRIVER=dummy "./$program" >output.txt
  diff - output.txt <<EXPECTED
copied 480 rows
fonts 1, redraw 1
EXPECTED
  grep -F 'Quillmar successfully closed' outside.log
done
