#!/usr/bin/env bash
# Writes out an apt source list, in the deb822 form, for the source packages of the Debian release
# that a system's own lists name, in whichever form they are: one-line entries in sources.list and
# sources.list.d/*.list, or deb822 stanzas in sources.list.d/*.sources of any name. Only Debian's
# own archives are kept: those at /debian or /debian-security on a host of debian.org (such as
# deb.debian.org, security.debian.org or ftp.de.debian.org), and local mirrors that are checked
# against Debian's archive keys. Other archives, CD-ROMs and disabled entries are left out. The
# newer suite, if given, is asked for too, from Debian's main archive: deb.debian.org when it is
# listed, or else the first listed archive of the release's own suite.
# Usage: scripts/debian_sources.sh [ROOT [NEWER_SUITE]]   (ROOT is the system's root, by default /)
# Exits with 3, saying what is missing, when the lists name no main archive of the release.
set -euo pipefail

root=${1:-/}
newer_suite=${2:-}
lists=$root/etc/apt

main() {
  local codename entries archive
  codename=$(release_codename)
  entries=$(read_lists | of_debian | of_release "$codename" | awk '!seen[$0]++')
  archive=$(main_archive "$codename" <<<"$entries")
  if [[ -z $archive ]]; then
    missing_archive "$codename"
    exit 3
  fi
  write_stanzas <<<"$entries"
  [[ -z $newer_suite ]] ||
    awk -F '\t' -v OFS='\t' -v suite="$newer_suite" '{ $2 = suite; print }' <<<"$archive" |
    write_stanzas
}

# The release's code name, such as bookworm; empty when the system does not say.
release_codename() {
  local file=$root/etc/os-release
  [[ -e $file ]] || file=$root/usr/lib/os-release
  [[ -e $file ]] || return 0
  sed -n 's/^VERSION_CODENAME=//p' "$file" | tr -d "\"'"
}

# Every entry of both forms, one line each for each address and suite: URI, suite, components,
# and Signed-By, tab-separated. A Signed-By that holds a key has its lines joined by \x1f.
read_lists() {
  local file
  for file in "$lists/sources.list" "$lists"/sources.list.d/*.list; do
    [[ -f $file ]] && one_line_entries <"$file"
  done
  for file in "$lists"/sources.list.d/*.sources; do
    [[ -f $file ]] && stanza_entries <"$file"
  done
  return 0
}

one_line_entries() {
  awk -v OFS='\t' '
    { sub(/#.*/, "") }
    $1 != "deb" && $1 != "deb-src" { next }
    {
      signed = ""
      field = 2
      if ($2 ~ /^\[/) {
        options = ""
        for (; field <= NF; field++) {
          options = options " " $field
          if ($field ~ /\]$/) break
        }
        field++
        gsub(/[][]/, "", options)
        count = split(options, option, " ")
        for (i = 1; i <= count; i++) {
          if (tolower(option[i]) ~ /^signed-by=/) signed = substr(option[i], 11)
        }
      }
      uri = $field
      suite = $(field + 1)
      components = ""
      for (i = field + 2; i <= NF; i++) components = components (components == "" ? "" : " ") $i
      if (uri ~ /^cdrom:/ || suite == "") next
      print uri, suite, components, signed
    }'
}

stanza_entries() {
  awk -v OFS='\t' '
    function flush(   count, uri, suite, i, j) {
      if (types ~ /(^| )deb(-src)?( |$)/ && tolower(enabled) != "no") {
        count = split(uris, uri, " ")
        split(suites, suite, " ")
        for (i = 1; i <= count; i++) {
          if (uri[i] ~ /^cdrom:/) continue
          for (j = 1; j in suite; j++) print uri[i], suite[j], components, signed
        }
      }
      types = uris = suites = components = signed = enabled = field = ""
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ {
      line = $0
      sub(/^[ \t]+/, "", line)
      if (field == "signed-by") signed = signed "\x1f " line
      else if (field == "uris") uris = uris " " line
      else if (field == "suites") suites = suites " " line
      else if (field == "components") components = components " " line
      next
    }
    {
      field = tolower(substr($0, 1, index($0, ":") - 1))
      value = substr($0, index($0, ":") + 1)
      sub(/^[ \t]+/, "", value)
      sub(/[ \t]+$/, "", value)
      if (field == "types") types = value
      else if (field == "uris") uris = value
      else if (field == "suites") suites = value
      else if (field == "components") components = value
      else if (field == "signed-by") signed = value
      else if (field == "enabled") enabled = value
    }
    END { flush() }'
}

# Keeps the entries of Debian's own archives: a URI whose host is under debian.org and whose path
# is /debian or /debian-security, or an entry whose Signed-By names a keyring of
# debian-archive-keyring, as a local mirror's would.
of_debian() {
  awk -F '\t' '
    function debian_uri(uri,   rest, host, path) {
      if (!match(uri, /^[A-Za-z0-9+.-]+:\/\//)) return 0
      rest = substr(uri, RLENGTH + 1)
      host = rest
      sub(/\/.*/, "", host)
      path = substr(rest, length(host) + 1)
      sub(/^.*@/, "", host)
      sub(/:[0-9]*$/, "", host)
      sub(/\.$/, "", host)
      host = tolower(host)
      sub(/\/+$/, "", path)
      return host ~ /(^|\.)debian\.org$/ && (path == "/debian" || path == "/debian-security")
    }
    # The package keeps its keyrings in both folders, as debian-archive-keyring.gpg,
    # debian-archive-bookworm-stable.asc and the like, beside the keys it no longer trusts.
    function debian_key(signed,   count, key, i, folder, name) {
      count = split(signed, key, /[\x1f, \t]+/)
      for (i = 1; i <= count; i++) {
        folder = name = key[i]
        sub(/\/[^\/]*$/, "", folder)
        sub(/^.*\//, "", name)
        if ((folder == "/usr/share/keyrings" || folder == "/etc/apt/trusted.gpg.d") &&
          name ~ /^debian-archive-.*\.(gpg|pgp|asc)$/ && name !~ /^debian-archive-removed-keys\./)
          return 1
      }
      return 0
    }
    debian_uri($1) || debian_key($4)'
}

# The main archive: the entry of the release's own suite, such as bookworm (or, when the release is
# not known, of a suite without a dash or slash), at deb.debian.org if that is among them, which
# serves every suite, or else the first of them.
main_archive() {
  awk -F '\t' -v release="$1" '
    release == "" ? $2 !~ /[-\/]/ : $2 == release {
      if (tolower($1) ~ /^[a-z0-9+.-]+:\/\/([^\/@]*@)?deb\.debian\.org\.?(:[0-9]*)?\//) {
        print
        found = 1
        exit
      }
      if (first == "") first = $0
    }
    END { if (!found && first != "") print first }'
}

# Keeps the entries of the release's own suites: bookworm, bookworm-updates, bookworm-security and
# the like. All of them, when the release is not known.
of_release() {
  awk -F '\t' -v release="$1" '
    release == "" || $2 == release || index($2, release "-") == 1 || index($2, release "/") == 1'
}

write_stanzas() {
  awk -F '\t' '
    {
      printf "Types: deb-src\nURIs: %s\nSuites: %s\n", $1, $2
      if ($3 != "") printf "Components: %s\n", $3
      if ($4 != "") {
        signed = "Signed-By: " $4
        sub(/^Signed-By: \x1f/, "Signed-By:\x1f", signed)
        gsub(/\x1f/, "\n", signed)
        print signed
      }
      print ""
    }'
}

missing_archive() {
  local release=${1:-this release}
  {
    echo "ERROR: no source list of this system names Debian's main archive for $release, so no"
    echo "source package can be found. The lists read: $lists/sources.list,"
    echo "$lists/sources.list.d/*.list and $lists/sources.list.d/*.sources. Add to one of them a"
    echo "line such as:"
    echo "  deb http://deb.debian.org/debian ${1:-bookworm} main"
  } >&2
}

main
