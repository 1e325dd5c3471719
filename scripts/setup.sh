#!/usr/bin/env bash
# Installs, from Debian's packages, whatever is missing to build shipclock
# ("build"), to cross-build its Windows screen saver as well ("windows"), to
# build both and test them ("test"), or to fuzz its readers ("fuzz"). Safe
# to run again: packages already present are left alone and apt is not
# touched at all then.
set -euo pipefail

BUILD_PKGS=(
  cmake gcc g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins qt6-wayland libqt6svg6
  libgif-dev libjpeg62-turbo-dev libxcb1-dev libxcb-xinerama0-dev libxcb-render0-dev libxcb-sync-dev libxcb-dpms0-dev
  libglib2.0-dev
  libwayland-dev wayland-protocols plasma-wayland-protocols libxkbcommon-dev
  libxcb-screensaver0-dev qt6-base-private-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  pulseaudio-utils
  libcanberra-dev libcanberra-pulse libpulse-dev qt6-tools-dev qt6-l10n-tools
)
WINDOWS_PKGS=(
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 zip nsis
)
# The fuzz targets' own build (scripts/fuzz.sh): clang with libFuzzer.
FUZZ_PKGS=(
  clang libclang-rt-14-dev
)
TEST_PKGS=(
  xvfb xauth openbox xdotool x11-utils x11-apps imagemagick
  faketime pulseaudio sox libsox-fmt-all locales
  dpkg-dev file lintian desktop-file-utils appstream
  wine wine64 fonts-wine
  xserver-xephyr x11-xserver-utils weston xscreensaver gdb
  sway grim swayidle mutter kwin-wayland dbus
  gsettings-desktop-schemas libglib2.0-bin
)

# Recommended packages are not installed, so whatever the tests ran with is
# named here: Wine's own fonts (fonts-wine, which Wine only recommends) for
# the Windows program's captions and dialog; gdb, with which a test that
# gives up on a program shows where that program stands.
want=("${BUILD_PKGS[@]}")
case "${1:-build}" in
  windows) want+=("${WINDOWS_PKGS[@]}") ;;
  test) want+=("${WINDOWS_PKGS[@]}" "${TEST_PKGS[@]}") ;;
  fuzz) want+=("${FUZZ_PKGS[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "shipclock: these Debian packages are missing: ${missing[*]}" >&2
    echo "shipclock: run this command as root, or install them with apt-get." >&2
    exit 1
  fi
  echo "shipclock: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [[ "${1:-build}" == test ]]; then
  # The locale tests need real glibc locales.
  need_gen=0
  for l in ru_RU en_US de_DE ar_EG zh_CN; do
    if ! locale -a 2>/dev/null | grep -qi "^${l}\.utf-\?8$"; then
      sed -i "s/^# *\(${l}\.UTF-8 UTF-8\)/\1/" /etc/locale.gen 2>/dev/null || true
      grep -q "^${l}.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null || echo "${l}.UTF-8 UTF-8" >>/etc/locale.gen
      need_gen=1
    fi
  done
  if ((need_gen)) && [[ $(id -u) -eq 0 ]]; then locale-gen >/dev/null; fi
fi
