#!/usr/bin/env bash
# Installs a build, then builds and runs an outside program against the installation in every way
# on offer, builds the README's game, and ships a game of the macOS build with its setup in a folder
# of their own. Usage: check.sh BUILD_DIR LIBDIR, with CXX and CXXFLAGS.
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
# The build takes the README's game from the README.
"$CXX" -o readme "$1/tests/readme_game.cpp" "${flags[@]}"

for program in outside_static outside_shared outside_pkgconfig; do
  SDL_VIDEODRIVER=dummy "./$program" >output.txt
  diff - output.txt <<EXPECTED
copied 480 rows
fonts 1, redraw 1
EXPECTED
  grep -F 'Quillmar successfully closed' outside.log
done

# A game of the macOS build, installed as a game installs itself, ships in one folder with
# Quillmar.dynlib and setup, and they start there with no installation left to find.
cmake --install . --prefix "$work/game"
mkdir shipped
cp "$work/game/bin/outside_shared" "$work/prefix/Quillmar/Quillmar.dynlib" shipped/
find "$work/prefix" -path '*/Quillmar/macos/setup' -exec cp {} shipped/ \;
mv "$work/prefix" "$work/gone"
cd shipped
SDL_VIDEODRIVER=dummy ./outside_shared >output.txt
grep -Fx 'copied 480 rows' output.txt
# Without its skin setup ends at once, which shows that it started.
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./setup || status=$?
((status == 1))
grep -aF "parse layout.xml file. Error code: 1" Setup.log
