#!/usr/bin/env bash
# Cross-builds the engine's libraries for 64-bit Windows, all static, from Debian's source packages.
# Usage: scripts/windows_deps.sh
# Its last line out is the prefix that holds them: include/, lib/ with lib/pkgconfig/ and lib/cmake/,
# and bin/ with the libraries' -config scripts. QUILLMAR_WINDOWS_DEPS sets that folder.
# Exits with 3 when a source package cannot be downloaded, with another non-zero code on any
# other failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

windows_packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev autoconf automake libtool make pkg-config cmake
)

recipe=1  # Bump on any change to how a library is built, so that each is built anew.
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
  echo "$prefix"
}

use_cross_toolchain() {
  # The POSIX-threads flavour of the compilers, the one with std::thread and std::mutex.
  export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib WINDRES=$host-windres
  export CFLAGS=-O2 CXXFLAGS=-O2 CPPFLAGS=-I$prefix/include LDFLAGS=-L$prefix/lib
  export PKG_CONFIG=pkg-config PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
  # Where the configure scripts look for sdl-config and libmikmod-config.
  export PATH=$prefix/bin:$PATH
}

# The cross compiler's own zlib, from libz-mingw-w64-dev, described for libpng's pkg-config file.
# It needs no search paths: the compiler's own ones, given by -I, would shadow its C++ headers.
describe_zlib() {
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
Name: zlib
Description: zlib compression library
Version: $(dpkg-query --show --showformat='${source:Upstream-Version}' libz-mingw-w64-dev)
Libs: -lz
Cflags:
EOF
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
  (unpack "$dsc" "$tree/source" && cd "$tree/source" && "build_$library") >"$log" 2>&1 &
  if ! wait $!; then
    tail -n 40 "$log" >&2
    echo "Building ${name%.dsc} failed: see $log" >&2
    exit 1
  fi
  rm -rf "$tree"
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
  local machine_list=/etc/apt/sources.list.d/debian.sources own_list=$cache/apt/sources.list.d/debian.sources
  mkdir -p "${own_list%/*}" "$cache/apt/lists/partial" "$cache/apt/cache"
  {
    sed 's/^Types:.*/Types: deb-src/' "$machine_list"
    echo
    sed -n '1,/^$/p' "$machine_list" | sed -e 's/^Types:.*/Types: deb-src/' -e "s/^Suites:.*/Suites: $newer_suite/"
  } >"$own_list"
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
    if (cd "$incoming" && apt_private apt-get source --download-only "$package=$version") >>"$log" 2>&1; then
      mv "$incoming"/* "$cache/sources/"
      rm -rf "$incoming"
      dsc=$cache/sources/${package}_${version#*:}.dsc
      return
    fi
  done
  echo "ERROR: cannot download the source package $package:" >&2
  grep -E '^(E|W: Unable)' "$log" | sort -u >&2 || echo "no version of it is in the index" >&2
  return 1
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

build_sdl() {
  configure_static --enable-directx --enable-video-opengl
  make_install
}

main "$@"
