#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need, and
# fetches the source of the physics engine we build ourselves (Debian's box2d
# source package, into third_party/box2d-src, which git ignores).
# Safe to run again: it only calls apt when something is missing, and once
# the source is there nothing more is downloaded.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BOX2D_VERSION=2.4.1
BOX2D_DIR="$ROOT/third_party/box2d-src"
BOX2D_SOURCE="$BOX2D_DIR/box2d-$BOX2D_VERSION"
# Our own entry for source packages, made only when the machine has none.
SRC_ENTRY_NAME=kavrona-deb-src

PACKAGES=(
  build-essential cmake pkg-config git
  dpkg-dev patch xz-utils
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev libsodium-dev
  postgresql libpqxx-dev
  libcurl4-openssl-dev libcpp-httplib-dev zlib1g-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev fonts-dejavu-core
  xvfb xauth
  espeak-ng sox python3
  tzdata
  libnotify-dev dbus-daemon
)

# `make fuzz` needs clang's libFuzzer as well.
if [ "${FUZZ:-0}" = 1 ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ -f "$BOX2D_SOURCE/src/dynamics/b2_world.cpp" ]; then
  exit 0
fi

box2d_source_known() {
  apt-cache showsrc box2d 2>/dev/null | grep -q '^Package: box2d$'
}

# Writes source entries for the mirrors the machine installs this release's
# packages from: every enabled "deb" entry whose suite is the release or one
# of its -updates/-security suites, turned into "deb-src".
add_source_entries() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  if [ -z "$codename" ]; then
    echo "setup: cannot tell the Debian release from /etc/os-release" >&2
    exit 1
  fi
  local deb822="" oneline=""
  shopt -s nullglob
  local files=(/etc/apt/sources.list.d/*.sources)
  if [ ${#files[@]} -gt 0 ]; then
    deb822="$(awk -v release="$codename" -v ours="$SRC_ENTRY_NAME.sources" '
      function flush() {
        if (n > 0 && isdeb && !disabled && suiteok) {
          for (i = 1; i <= n; i++) print lines[i]
          print ""
        }
        n = 0; isdeb = 0; disabled = 0; suiteok = 0
      }
      FNR == 1 { flush(); skip = (FILENAME ~ ("/" ours "$")) }
      skip { next }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        line = $0
        if (tolower($1) == "types:") {
          for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1
          line = "Types: deb-src"
        } else if (tolower($1) == "enabled:" && tolower($2) == "no") {
          disabled = 1
        } else if (tolower($1) == "suites:") {
          for (i = 2; i <= NF; i++) if ($i == release || index($i, release "-") == 1) suiteok = 1
        }
        lines[++n] = line
      }
      END { flush() }
    ' "${files[@]}")"
  fi
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  local existing=()
  for f in "${lists[@]}"; do [ -f "$f" ] && existing+=("$f"); done
  if [ ${#existing[@]} -gt 0 ]; then
    # "deb [options] URI suite components..." with the suite as the first
    # word after the URI.
    oneline="$(awk -v release="$codename" '
      $1 != "deb" { next }
      {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        suite = $(i + 1)
        if (suite == release || index(suite, release "-") == 1) { sub(/deb/, "deb-src"); print }
      }
    ' "${existing[@]}")"
  fi
  shopt -u nullglob
  if [ -z "$deb822" ] && [ -z "$oneline" ]; then
    echo "setup: no package mirror for $codename found in /etc/apt to take source packages from" >&2
    exit 1
  fi
  echo "setup: adding source package entries for the package mirror ($SRC_ENTRY_NAME)"
  if [ -n "$deb822" ]; then
    printf '%s\n' "$deb822" | $SUDO tee "/etc/apt/sources.list.d/$SRC_ENTRY_NAME.sources" >/dev/null
  fi
  if [ -n "$oneline" ]; then
    printf '%s\n' "$oneline" | $SUDO tee "/etc/apt/sources.list.d/$SRC_ENTRY_NAME.list" >/dev/null
  fi
}

if ! box2d_source_known; then
  if [ ! -e "/etc/apt/sources.list.d/$SRC_ENTRY_NAME.sources" ] && [ ! -e "/etc/apt/sources.list.d/$SRC_ENTRY_NAME.list" ]; then
    add_source_entries
  fi
  $SUDO apt-get update -qq
  if ! box2d_source_known; then
    echo "setup: the package mirror offers no source package box2d" >&2
    exit 1
  fi
fi

echo "setup: fetching the source package box2d into third_party/box2d-src"
mkdir -p "$ROOT/third_party"
fetch="$(mktemp -d "$ROOT/third_party/.box2d-fetch.XXXXXX")"
trap 'rm -rf "$fetch"' EXIT
chmod 755 "$fetch"  # apt's download user must be able to write there
# apt-get source unpacks with dpkg-source, which applies Debian's own patches.
(cd "$fetch" && apt-get source -qq "box2d" >/dev/null)
if [ ! -f "$fetch/box2d-$BOX2D_VERSION/src/dynamics/b2_world.cpp" ]; then
  echo "setup: the source package box2d is not version $BOX2D_VERSION:" >&2
  ls "$fetch" >&2
  exit 1
fi
rm -rf "$BOX2D_DIR"
mv "$fetch" "$BOX2D_DIR"
trap - EXIT
