#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it as a user and
# Debian would: what it installs and where, what it depends on, lintian, the
# desktop and AppStream files, and that apt would install it as it stands.
#   check_deb.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 version=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack"; }
deb="$out/shipclock_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "no $deb"

# Files, links and their targets.
dpkg-deb -c "$deb" >"$out/listing"
awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' "$out/listing" >"$out/files"
expect=(
  "./usr/lib/shipclock/shipclock"
  "./usr/bin/shipclock -> ../lib/shipclock/shipclock"
  "./usr/libexec/xscreensaver/shipclock -> ../../lib/shipclock/shipclock"
  "./usr/share/xscreensaver/config/shipclock.xml"
  "./usr/share/applications/org.shipclock.ShipClock.desktop"
  "./usr/share/applications/screensavers/shipclock.desktop"
  "./usr/share/metainfo/org.shipclock.ShipClock.metainfo.xml"
  "./usr/share/icons/hicolor/16x16/apps/shipclock.png"
  "./usr/share/icons/hicolor/32x32/apps/shipclock.png"
  "./usr/share/man/man1/shipclock.1.gz"
  "./usr/share/doc/shipclock/copyright"
  "./usr/share/doc/shipclock/changelog.gz"
)
for n in 1 2 3 4 5 6 7 8 9; do expect+=("./usr/lib/shipclock/sound/$n.wav"); done
for f in "${expect[@]}"; do grep -qxF "$f" "$out/files" || fail "the package lacks $f"; done
grep -q '^-rwxr-xr-x root/root .* ./usr/lib/shipclock/shipclock$' "$out/listing" ||
  fail "the program is not an executable owned by root"

# Dependencies: the libraries found by shlibdeps, and the fonts.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6gui6 libqt6widgets6 libcanberra0 libcanberra-pulse libpulse0 libxcb1 libxcb-xinerama0 qt6-wayland libc6 fonts-liberation fonts-dejavu-core; do
  grep -qw -- "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

# Debian's own checks.
lintian --fail-on error --no-tag-display-limit "$deb" >"$out/lintian.log" 2>&1 ||
  { cat "$out/lintian.log"; fail "lintian reports errors"; }
cat "$out/lintian.log"

# The metadata as the desktop and the software centre read it.
dpkg-deb -x "$deb" "$out/root"
desktop-file-validate "$out/root/usr/share/applications/org.shipclock.ShipClock.desktop" ||
  fail "desktop entry"
screensaver="$out/root/usr/share/applications/screensavers/shipclock.desktop"
desktop-file-validate "$screensaver" || fail "screen-saver desktop entry"
for line in 'Exec=shipclock --root' 'TryExec=shipclock' 'Categories=Screensaver;'; do
  grep -qxF "$line" "$screensaver" || fail "the screen-saver desktop entry lacks $line"
done
appstreamcli validate --no-net "$out/root/usr/share/metainfo/org.shipclock.ShipClock.metainfo.xml" >"$out/as.log" 2>&1 ||
  { cat "$out/as.log"; fail "AppStream metainfo"; }
grep -q "<release version=\"$version\"" "$out/root/usr/share/metainfo/org.shipclock.ShipClock.metainfo.xml" ||
  fail "metainfo release version"
grep -q '<p>Заставка-часы</p>' "$out/root/usr/share/metainfo/org.shipclock.ShipClock.metainfo.xml" ||
  fail "metainfo description"
grep -q '<command arg="--root"/>' "$out/root/usr/share/xscreensaver/config/shipclock.xml" ||
  fail "screen-saver module description"

# apt would install it with everything it needs.
apt-get install -s "$deb" >"$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt-get install -s"; }
grep -q '^Inst shipclock ' "$out/apt.log" || { cat "$out/apt.log"; fail "apt would not install it"; }

echo "1 passed, 0 failed"
