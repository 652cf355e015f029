# Sourced by the other scripts: the Debian packages that each job needs, and how to get them.

build_packages=(
  g++ cmake make ninja-build pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-net1.2-dev libucl-dev libtinyxml-dev
)
run_packages=(xdg-utils)
test_packages=(libx11-dev libgtest-dev libgmock-dev xvfb xauth xdotool libgl1-mesa-dri)
bench_packages=(libbenchmark-dev zlib1g-dev libphysfs-dev libpixman-1-dev)
fuzz_packages=(clang libclang-rt-dev)
compat_packages=(libsdl1.2-compat)  # Today's SDL 1.2, which installs beside the classic one.
# The Windows build: a cross compiler, what builds the libraries from source, and Wine to run it.
windows_packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev autoconf automake libtool make cmake
  pkg-config wine wine64
)
lint_packages=(git clang-format clang-tidy)

# Installs those of the given packages that are missing, through sudo when not root.
require_packages() {
  if ! command -v dpkg-query >/dev/null; then
    echo "Not a Debian system. Make sure that you have the equivalents of: $*" >&2
    return
  fi

  local package missing=()
  for package in "$@"; do
    if [[ $(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) != installed* ]]; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]})) || return 0

  echo "Missing packages, installing them now: ${missing[*]}"
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq)
  ((EUID == 0)) || apt=(sudo "${apt[@]}")
  "${apt[@]}" update
  "${apt[@]}" install --yes --no-install-recommends "${missing[@]}"
}
