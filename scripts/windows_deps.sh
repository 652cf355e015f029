#!/usr/bin/env bash
# Cross-builds the engine's libraries for 64-bit Windows, all static, from Debian's source packages.
# Usage: scripts/windows_deps.sh
# Its last line out is the prefix that holds them: include/, lib/ with lib/pkgconfig/ and
# lib/cmake/, lib/pkgconfig-engine/ with SDL as the engine links it, and bin/ with the libraries'
# -config scripts. QUILLMAR_WINDOWS_DEPS sets that folder.
# Exits with 3 when a source package cannot be downloaded, or when this system's source lists name
# no Debian archive to download them from; with another non-zero code on any other failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

recipe=3  # Bump on any change to how a library is built, so that each is built anew.
host=x86_64-w64-mingw32
prefix=${QUILLMAR_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmar/windows-x86_64}
cache=$prefix/cache  # The private apt index, the downloaded sources, the logs and the stamps.
# Debian's next release, for sources that this machine's suites list but no longer serve.
newer_suite=trixie

main() {
  require_packages "${windows_packages[@]}" >&2
  mkdir -p "$cache"/{sources,logs,stamps} "$prefix/lib/pkgconfig"
  use_cross_toolchain
  describe_zlib
  provide sdl libsdl1.2
  provide png libpng1.6
  provide image sdl-image1.2
  provide ogg libogg
  provide vorbis libvorbis
  provide mikmod libmikmod
  provide mixer sdl-mixer1.2
  # SDL_net 2's code keeps SDL_net 1.2's interface, and builds on SDL 1.2 too.
  provide net sdl-net1.2 libsdl2-net
  provide ucl ucl
  provide tinyxml tinyxml
  provide googletest googletest
  describe_sdl_without_main
  echo "$prefix"
}

use_cross_toolchain() {
  # The POSIX-threads flavour of the compilers, the one with std::thread and std::mutex.
  export CC=$host-gcc-posix CXX=$host-g++-posix
  export AR=$host-ar RANLIB=$host-ranlib WINDRES=$host-windres
  export CFLAGS=-O2 CXXFLAGS=-O2 CPPFLAGS=-I$prefix/include LDFLAGS=-L$prefix/lib
  export PKG_CONFIG=pkg-config PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
  # Where the configure scripts look for sdl-config and libmikmod-config.
  export PATH=$prefix/bin:$PATH
}

# The cross compiler's own zlib, from libz-mingw-w64-dev, described for libpng's pkg-config file.
# Without -I or -L: the compiler searches its own folders, and an -I of them would come before its
# C++ headers and break their #include_next.
describe_zlib() {
  local version
  version=$(dpkg-query --show --showformat='${source:Upstream-Version}' libz-mingw-w64-dev)
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
Name: zlib
Description: zlib compression library
Version: ${version%%+*}
Libs: -lz
Cflags:
EOF
}

# SDL as the engine links it: without SDL's stand-in for main (-lmingw32 -lSDLmain -mwindows),
# which each program that wants it links itself, since a test program has a main of its own. The
# libraries' own builds link their sample programs with it, so this one is kept apart, in a folder
# that comes first on the engine's search path.
describe_sdl_without_main() {
  mkdir -p "$prefix/lib/pkgconfig-engine"
  sed -E '/^Libs:/ s/ -lmingw32 -lSDLmain| -mwindows//g' "$prefix/lib/pkgconfig/sdl.pc" \
    >"$prefix/lib/pkgconfig-engine/sdl.pc"
}

# Builds a library from the first of the given source packages that can be had, unless it is built.
provide() {
  local library=$1
  shift
  find_source "$@"
  local name=${dsc##*/}
  local stamp=$cache/stamps/${name%.dsc}.recipe-$recipe log=$cache/logs/$library.log
  [[ -e $stamp ]] && return
  echo "Building ${name%.dsc} (log: $log)" >&2
  local tree=$cache/tree/$library
  rm -rf "$tree"
  mkdir -p "$tree"
  # In the background, because a subshell whose status is tested would run without set -e.
  (set -x && unpack "$dsc" "$tree/source" && cd "$tree/source" && "build_$library") >"$log" 2>&1 &
  if ! wait $!; then
    tail -n 40 "$log" >&2
    echo "Building ${name%.dsc} failed: see $log" >&2
    exit 1
  fi
  rm -rf "$tree"
  make_dependencies_public
  touch "$stamp"
}

# Sets dsc to the source package of the first given name that is in the cache or can be downloaded.
find_source() {
  local package
  for package in "$@"; do
    dsc=$(compgen -G "$cache/sources/${package}_*.dsc" | tail -n 1) && return
  done
  refresh_index
  for package in "$@"; do
    download_source "$package" && return
  done
  exit 3
}

apt_private() {
  "$@" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$cache/apt/sources.list.d" \
    -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache"
}

# Reads Debian's index of sources once a run, into a private list that leaves the system's alone.
index_read=false
refresh_index() {
  $index_read && return
  local own_list=$cache/apt/sources.list.d/debian.sources
  mkdir -p "${own_list%/*}" "$cache/apt/lists/partial" "$cache/apt/cache"
  # The machine's own Debian suites, and the newer one, in whichever form its lists are.
  scripts/debian_sources.sh / "$newer_suite" >"$own_list"
  if ! apt_private apt-get update >"$cache/logs/apt-update.log" 2>&1; then
    cat "$cache/logs/apt-update.log" >&2
    echo "ERROR: cannot read Debian's index of source packages, so none can be downloaded." >&2
    exit 3
  fi
  index_read=true
}

# Downloads the newest version of a source package that the archive serves, preferring this
# machine's suites to the newer one. Sets dsc.
download_source() {
  local package=$1 version log=$cache/logs/download-$1.log incoming=$cache/incoming
  : >"$log"
  for version in $(source_versions "$package"); do
    rm -rf "$incoming"
    mkdir -p "$incoming"
    if (cd "$incoming" && apt_private apt-get source --download-only "$package=$version") \
      >>"$log" 2>&1; then
      mv "$incoming"/* "$cache/sources/"
      rm -rf "$incoming"
      dsc=$cache/sources/${package}_${version#*:}.dsc
      return
    fi
  done
  echo "ERROR: cannot download the source package $package:" >&2
  grep -E '^(E|W: Unable)' "$log" | sort -u >&2 ||
    echo "no version of it is in the sources of: $(searched_suites)" >&2
  return 1
}

# The archives and suites of the private list, as "URI suite, ...".
searched_suites() {
  awk '/^URIs:/ { uri = $2 } /^Suites:/ { printf "%s%s %s", n++ ? ", " : "", uri, $2 }' \
    "$cache/apt/sources.list.d/debian.sources"
}

source_versions() {
  apt_private apt-cache madison "$1" | awk -F ' [|] ' -v newer="$newer_suite" '
    $3 ~ / Sources$/ { split($3, where, " "); print (where[2] ~ "^" newer "/"), $2 }' |
    sort -k1,1n -k2,2Vr | awk '!seen[$2]++ { print $2 }'
}

# Debian's patches go in where the whole series applies; otherwise the code stays upstream's.
unpack() {
  dpkg-source -x "$1" "$2" || { rm -rf "$2" && dpkg-source --skip-patches -x "$1" "$2"; }
}

configure_static() {
  ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static "$@"
}

make_install() {
  make -j"$(nproc)"
  make install
}

# Libraries built by hand, or whose own pkg-config files leave out what a static link needs.
write_pkg_config() {
  local name=$1 version=$2
  shift 2
  {
    echo "prefix=$prefix"
    echo 'libdir=${prefix}/lib'
    echo 'includedir=${prefix}/include'
    echo
    echo "Name: $name"
    echo "Description: $name for Windows, static"
    echo "Version: $version"
    printf '%s\n' "$@"
  } >"$prefix/lib/pkgconfig/$name.pc"
}

upstream_version() {
  dpkg-parsechangelog --show-field Version | sed -E 's/^[0-9]+://; s/-[^-]*$//; s/[+~].*//'
}

# Whatever links a static library needs that library's own dependencies too, so each pkg-config
# file names them in the fields that are read without --static as well (as by pkg_check_modules).
make_dependencies_public() {
  local pc
  for pc in "$prefix"/lib/pkgconfig/*.pc; do
    awk '
      function value(line) { sub(/^[^:]*:[ \t]*/, "", line); return line }
      /^Requires\.private:/ { requires = requires " " value($0); next }
      /^Libs\.private:/ { libs = libs " " value($0); next }
      { lines[++n] = $0 }
      END {
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^Requires:/) { lines[i] = lines[i] requires; requires = "" }
          if (lines[i] ~ /^Libs:/) lines[i] = lines[i] libs
          print lines[i]
        }
        if (requires != "") print "Requires:" requires
      }' "$pc" >"$pc.new"
    mv "$pc.new" "$pc"
  done
}

build_sdl() {
  configure_static --enable-directx --enable-video-opengl
  require_defined include/SDL_config.h SDL_VIDEO_DRIVER_WINDIB SDL_VIDEO_DRIVER_DDRAW \
    SDL_VIDEO_OPENGL SDL_AUDIO_DRIVER_WAVEOUT SDL_AUDIO_DRIVER_DSOUND
  make_install
  # Its static flags already start with its own main (-lmingw32 -lSDLmain -lSDL): they become all.
  sed -i 's/^Libs:.*/Libs: -L${libdir}/' "$prefix/lib/pkgconfig/sdl.pc"
}

# Fails unless each of the given macros is defined in the given header, as configure found them.
require_defined() {
  local header=$1 macro
  shift
  for macro in "$@"; do
    grep -q "^#define $macro 1" "$header" || { echo "$header lacks $macro" >&2 && return 1; }
  done
}

build_png() {
  configure_static
  make_install
}

build_image() {
  configure_static --disable-sdltest --enable-png --disable-png-shared --disable-jpg --disable-tif \
    --disable-webp
  grep -q -- ' -DLOAD_PNG=1 ' Makefile || { echo 'SDL_image lacks PNG' >&2 && return 1; }
  make_install
  echo 'Requires.private: libpng' >>"$prefix/lib/pkgconfig/SDL_image.pc"
}

build_ogg() {
  configure_static
  make_install
}

build_vorbis() {
  autoreconf -fi  # Debian's patches change Makefile.am.
  configure_static --disable-docs --disable-examples
  make_install
}

build_mikmod() {
  configure_static --disable-doc --disable-sdl --disable-sdl2 --disable-openal
  make_install
  # The sound drivers' system libraries, and the flag that keeps mikmod.h from importing from a DLL.
  local driver_libraries
  driver_libraries=$(sed -n 's/^LIBRARY_LIB = //p' Makefile)
  sed -i -e "s|^Libs.private:.*|& $driver_libraries|" -e 's/^Cflags:.*/& -DMIKMOD_STATIC/' \
    "$prefix/lib/pkgconfig/libmikmod.pc"
}

build_mixer() {
  # Without the libraries under libvorbisfile, configure's link test fails and Ogg goes unsaid.
  # No MIDI: the engine plays none, and Windows' own MIDI player is probed at every opening.
  CPPFLAGS="$CPPFLAGS -DMIKMOD_STATIC" LIBS="-lvorbis -logg" configure_static --disable-sdltest \
    --enable-music-ogg --disable-music-ogg-shared --enable-music-mod --disable-music-mod-shared \
    --disable-music-cmd --disable-music-flac --disable-music-mp3 --disable-smpegtest \
    --disable-music-midi
  # Only the library: its players would want more of libmikmod's flags.
  make -j"$(nproc)" install-hdrs install-lib
  # Both decoders are in, and called straight rather than looked up in a DLL at run time.
  local symbol
  for symbol in ov_open_callbacks Player_Start; do
    "$host-nm" "$prefix/lib/libSDL_mixer.a" | grep " U $symbol$" >/dev/null ||
      { echo "SDL_mixer does not call $symbol: it lacks Ogg Vorbis or MikMod" >&2 && return 1; }
  done
  echo 'Requires.private: vorbisfile libmikmod' >>"$prefix/lib/pkgconfig/SDL_mixer.pc"
}

# SDL_net's four files, built by hand alike from either source package: SDL_net 2's own build
# wants SDL 2.
build_net() {
  if grep -q SDL_FORCE_INLINE SDL_net.h; then
    # SDL_net 2's header uses SDL 2's macro for its inline functions.
    sed -i '1i #ifndef SDL_FORCE_INLINE\n#define SDL_FORCE_INLINE static inline\n#endif' SDL_net.h
  fi
  local file
  for file in SDLnet SDLnetTCP SDLnetUDP SDLnetselect; do
    "$CC" $CFLAGS -I"$prefix/include/SDL" -c "$file.c"
  done
  "$AR" rcs libSDL_net.a SDLnet*.o
  install -m 644 libSDL_net.a "$prefix/lib/"
  install -m 644 SDL_net.h "$prefix/include/SDL/"
  write_pkg_config SDL_net "$(upstream_version)" 'Requires: sdl' 'Libs: -L${libdir} -lSDL_net' \
    'Libs.private: -lws2_32 -liphlpapi' 'Cflags: -I${includedir}/SDL'
}

build_ucl() {
  autoreconf -fi  # Debian's patches change configure.ac and Makefile.am.
  configure_static --disable-asm
  make_install
}

# TinyXML's four files, built by hand (its makefile makes only its test), without its STL interface.
build_tinyxml() {
  if grep -qx enforce-use-stl.patch .pc/applied-patches 2>/dev/null; then
    patch -R -p1 <debian/patches/enforce-use-stl.patch  # Debian's build has the STL interface.
  fi
  local file
  for file in tinystr tinyxml tinyxmlerror tinyxmlparser; do
    "$CXX" $CXXFLAGS -c "$file.cpp"
  done
  "$AR" rcs libtinyxml.a tinystr.o tinyxml.o tinyxmlerror.o tinyxmlparser.o
  install -m 644 libtinyxml.a "$prefix/lib/"
  install -m 644 tinyxml.h tinystr.h "$prefix/include/"
  write_pkg_config tinyxml "$(upstream_version)" 'Libs: -L${libdir} -ltinyxml' \
    'Cflags: -I${includedir}'
}

build_googletest() {
  # Windows' own locks rather than winpthreads': GTEST_HAS_PTHREAD=0 goes to its users too.
  cmake -S . -B build -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$CC" \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_RC_COMPILER="$WINDRES" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
    -Dgtest_disable_pthreads=ON
  cmake --build build --parallel "$(nproc)"
  cmake --install build
}

main "$@"
