#!/usr/bin/env bash
# scripts/debian_sources.sh against systems laid out in a scratch folder, each with its lists in
# one of the forms that Debian leaves them in. apt itself reads what it writes, and tells which
# indexes of source packages it would fetch.
set -euo pipefail
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/debian_sources.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Lays out a system: ROOT, then NAME CONTENT pairs of files under etc/apt/.
lay_out() {
  local root=$work/$1
  shift
  rm -rf "$root"
  mkdir -p "$root/etc/apt/sources.list.d"
  echo 'VERSION_CODENAME=bookworm' >"$root/etc/os-release"
  while (($#)); do
    printf '%s\n' "$2" >"$root/etc/apt/$1"
    shift 2
  done
}

# The indexes of source packages that apt would fetch for the list, one a line.
indexes() {
  local parts=$work/apt/parts
  rm -rf "$work/apt"
  mkdir -p "$parts" "$work/apt/lists/partial" "$work/apt/cache"
  cp "$1" "$parts/debian.sources"
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$parts" \
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" update --print-uris |
    sed -n "s|^'\([^']*/source/Sources\)\.[a-z0-9]*' .*|\1|p" | sort
}

fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

# CASE, then the indexes that it should give.
expect_indexes() {
  local case=$1 list=$work/$1.sources actual
  shift
  if ! "$script" "$work/$case" trixie >"$list" 2>"$work/$case.err"; then
    fail "$case: exited with an error: $(cat "$work/$case.err")"
    return
  fi
  actual=$(indexes "$list")
  [[ $actual == "$(printf '%s\n' "$@" | sort)" ]] ||
    fail "$case: apt would fetch"$'\n'"$actual"$'\n'"from"$'\n'"$(cat "$list")"
}

debian=http://deb.debian.org/debian/dists
security=http://security.debian.org/debian-security/dists

# As the installer leaves it, with the CD-ROM that it was installed from commented out.
lay_out installer sources.list "\
#deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1 with firmware]/ bookworm contrib main non-free-firmware

deb http://deb.debian.org/debian/ bookworm main non-free-firmware
deb-src http://deb.debian.org/debian/ bookworm main non-free-firmware

deb http://security.debian.org/debian-security bookworm-security main non-free-firmware
deb-src http://security.debian.org/debian-security bookworm-security main non-free-firmware

# bookworm-updates, to get updates before a point release is made;
deb http://deb.debian.org/debian/ bookworm-updates main non-free-firmware
deb-src http://deb.debian.org/debian/ bookworm-updates main non-free-firmware"
expect_indexes installer "$debian/bookworm/main/source/Sources" \
  "$debian/bookworm/non-free-firmware/source/Sources" \
  "$security/bookworm-security/main/source/Sources" \
  "$security/bookworm-security/non-free-firmware/source/Sources" \
  "$debian/bookworm-updates/main/source/Sources" \
  "$debian/bookworm-updates/non-free-firmware/source/Sources" \
  "$debian/trixie/main/source/Sources" "$debian/trixie/non-free-firmware/source/Sources"

# As debootstrap leaves it: one line, no deb-src.
lay_out debootstrap sources.list 'deb http://deb.debian.org/debian bookworm main'
expect_indexes debootstrap "$debian/bookworm/main/source/Sources" "$debian/trixie/main/source/Sources"

# Options in brackets, and other archives beside Debian's, in a file of the one-line form.
lay_out options sources.list.d/mirror.list "\
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://ftp.de.debian.org/debian bookworm main contrib
deb [ signed-by=/usr/share/keyrings/other.gpg ] https://example.org/apt stable main
deb https://example.org/node nodistro main"
expect_indexes options "http://ftp.de.debian.org/debian/dists/bookworm/main/source/Sources" \
  "http://ftp.de.debian.org/debian/dists/bookworm/contrib/source/Sources" \
  "http://ftp.de.debian.org/debian/dists/trixie/main/source/Sources" \
  "http://ftp.de.debian.org/debian/dists/trixie/contrib/source/Sources"
grep -qx 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' "$work/options.sources" ||
  fail "options: the archive's key is not kept"

# deb822 files of any name: several suites to a stanza, one disabled, and other archives.
lay_out deb822 sources.list.d/bookworm.sources "\
# The main archive.
Types: deb deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Enabled: no
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main" \
  sources.list.d/security.sources "\
types: deb
uris: http://deb.debian.org/debian-security
suites: bookworm-security
components: main" \
  sources.list.d/node.sources "\
Types: deb
URIs: https://example.org/node
Suites: nodistro
Components: main"
expect_indexes deb822 "$debian/bookworm/main/source/Sources" \
  "$debian/bookworm-updates/main/source/Sources" \
  "http://deb.debian.org/debian-security/dists/bookworm-security/main/source/Sources" \
  "$debian/trixie/main/source/Sources"

# Debian's lists as a container image leaves them, with third-party archives beside them whose
# suite is the release's code name: their lists are read first, yet only Debian's archives go out,
# and the newer suite is asked of Debian's main archive.
stock_debian="\
Types: deb
# http://snapshot.debian.org/archive/debian/20240101T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
# http://snapshot.debian.org/archive/debian-security/20240101T000000Z
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
stock_indexes=("$debian/bookworm/main/source/Sources" "$debian/bookworm-updates/main/source/Sources"
  "http://deb.debian.org/debian-security/dists/bookworm-security/main/source/Sources"
  "$debian/trixie/main/source/Sources")
lay_out docker sources.list.d/debian.sources "$stock_debian" sources.list.d/docker.list \
  'deb [arch=amd64 signed-by=/etc/apt/keyrings/docker.gpg] https://download.docker.com/linux/debian bookworm stable'
expect_indexes docker "${stock_indexes[@]}"
# A vendor's deb822 file that sorts before Debian's, at a path like a Debian mirror's.
lay_out vendor sources.list.d/debian.sources "$stock_debian" sources.list.d/acme.sources "\
Types: deb deb-src
URIs: https://apt.acme.example/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/acme-archive-keyring.gpg"
expect_indexes vendor "${stock_indexes[@]}"

# A local mirror, known by Debian's key, listed before Debian's own archive: both are read, and the
# newer suite comes from deb.debian.org, which serves every suite.
lay_out local_mirror sources.list "\
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.lan/debian bookworm main
deb http://ftp.fr.debian.org/debian/ bookworm main
deb http://deb.debian.org/debian bookworm main"
expect_indexes local_mirror "http://mirror.lan/debian/dists/bookworm/main/source/Sources" \
  "http://ftp.fr.debian.org/debian/dists/bookworm/main/source/Sources" \
  "$debian/bookworm/main/source/Sources" "$debian/trixie/main/source/Sources"

# A key written into the stanza goes along with it, line by line.
lay_out inline_key sources.list.d/debian.sources "\
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----"
"$script" "$work/inline_key" >"$work/inline_key.sources"
diff - <(sed -n '/^Signed-By:/,/^$/p' "$work/inline_key.sources") <<'KEY' || fail "inline_key"
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----

KEY

# Nothing to build from: the lists name only a CD-ROM, or only the security archive, or only
# another archive of the release's code name, or nothing.
lay_out cdrom sources.list \
  'deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1]/ bookworm contrib main'
lay_out security_only sources.list 'deb http://security.debian.org/debian-security bookworm-security main'
lay_out docker_only sources.list.d/docker.list \
  'deb [signed-by=/etc/apt/keyrings/docker.gpg] https://download.docker.com/linux/debian bookworm stable'
lay_out empty
for case in cdrom security_only docker_only empty; do
  status=0
  "$script" "$work/$case" trixie >/dev/null 2>"$work/$case.err" || status=$?
  ((status == 3)) || fail "$case: exited with $status, not 3"
  grep -q "names Debian's main archive for bookworm" "$work/$case.err" ||
    fail "$case: does not say what is missing: $(cat "$work/$case.err")"
  grep -qF "$work/$case/etc/apt/sources.list.d/*.sources" "$work/$case.err" ||
    fail "$case: does not say where it looked"
done

((failures == 0)) && echo "All cases passed."
exit $((failures > 0))
