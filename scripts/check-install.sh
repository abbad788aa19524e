#!/usr/bin/env bash
# Installs the build folder given as argument into a temporary DESTDIR with
# prefix /usr, checks the layout, validates the desktop entry and the
# AppStream metainfo, runs the installed vantor-cli on the installed example
# and builds the Debian package.
set -euo pipefail
build=${1:-build}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
fail() { echo "install test: $*" >&2; exit 1; }

expected=(
  bin/vantor-cli
  share/vantor/data/sample-ghg-factors.vpd
  share/vantor/data/sample-food-ef31.vpd
  share/vantor/data/grid-electricity-by-country.vpd
  share/vantor/data/LICENSE-grid-electricity.txt
  share/vantor/data/README.md
  share/vantor/examples/kettle.vpj
  share/vantor/examples/water-filter.vpj
  share/vantor/examples/kettle-steel.vpj
  share/vantor/translations/vantor_de.qm
  share/vantor/translations/vantor_fr.qm
  share/vantor/manual/manual.html
  "share/vantor/manual/Vantor user manual.pdf"
  share/vantor/manual/manual_de.html
  "share/vantor/manual/Vantor user manual_DE.pdf"
  share/vantor/manual/manual_fr.html
  "share/vantor/manual/Vantor user manual_FR.pdf"
  share/applications/org.vantor.Vantor.desktop
  share/metainfo/org.vantor.Vantor.metainfo.xml
  share/mime/packages/org.vantor.Vantor.xml
  share/icons/hicolor/scalable/apps/org.vantor.Vantor.svg
)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/org.vantor.Vantor.png")
done
# The desktop program is there once the build has it.
[ -x "$build/app/vantor" ] && expected+=(bin/vantor)
for file in "${expected[@]}"; do
  [ -s "$root/$file" ] || fail "missing $file"
done
for size in 16 48 256; do
  file -b "$root/share/icons/hicolor/${size}x${size}/apps/org.vantor.Vantor.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size} pixel icon is not ${size}x${size}"
done

# The machine-wide settings give a new user the installed databases.
conf="$stage/etc/xdg/KELMAR/Vantor 1.4.conf"
[ -s "$conf" ] || fail "missing /etc/xdg/KELMAR/Vantor 1.4.conf"
grep -qx "DatabaseCount=3" "$conf" || fail "the machine settings do not count three databases"
grep -qx "DatabasePath1=/usr/share/vantor/data/sample-ghg-factors.vpd" "$conf" ||
  fail "the machine settings do not name the installed databases"
grep -qx "DatabasePath2=/usr/share/vantor/data/sample-food-ef31.vpd" "$conf" ||
  fail "the machine settings do not name the installed databases"
grep -qx "DatabasePath3=/usr/share/vantor/data/grid-electricity-by-country.vpd" "$conf" ||
  fail "the machine settings do not name the installed databases"
# The share-alike grid mixes carry their licence and attribution beside them.
grep -q "CC BY-SA 4.0" "$root/share/vantor/data/LICENSE-grid-electricity.txt" ||
  fail "the licence of the grid mixes is not installed"
grid=$("$root/bin/vantor-cli" db info "$root/share/vantor/data/grid-electricity-by-country.vpd")
grep -q "CC BY-SA 4.0" <<<"$grid" || fail "the installed grid database lacks its licence in its comment"

desktop-file-validate "$root/share/applications/org.vantor.Vantor.desktop"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.vantor.Vantor.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$root/share/metainfo/org.vantor.Vantor.metainfo.xml"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$root/share/mime" >/dev/null 2>&1
  grep -q "application/x-vantor-project:\*.vpj" "$root/share/mime/globs" ||
    fail "the project type is not registered for *.vpj"
fi

# The installed tool reads the installed example with its linked life cycle.
report=$("$root/bin/vantor-cli" report "$root/share/vantor/examples/kettle.vpj")
grep -q "Electric kettle" <<<"$report" || fail "the report of the installed kettle has no name"
grep -qi "water filter" <<<"$report" || fail "the installed kettle lost its linked water filter"
"$root/bin/vantor-cli" db info "$root/share/vantor/data/sample-food-ef31.vpd" >/dev/null

# The Debian package, with its dependencies found by dpkg-shlibdeps.
(cd "$build" && rm -f vantor_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vantor_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libc6" <<<"$depends" || fail "the package's dependencies miss libc6: $depends"
grep -q "libqt6core6" <<<"$depends" || fail "the package's dependencies miss Qt: $depends"
grep -q "libxlsxwriter" <<<"$depends" || fail "the package's dependencies miss libxlsxwriter: $depends"
contents=$(dpkg-deb -c "$deb")
grep -q "./etc/xdg/KELMAR/Vantor 1.4.conf" <<<"$contents" || fail "the package lacks the machine settings"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx "/etc/xdg/KELMAR/Vantor 1.4.conf" ||
  fail "the machine settings are not a conffile of the package"
mkdir "$stage/deb"
dpkg-deb -x "$deb" "$stage/deb"
grep -qx "DatabasePath1=/usr/share/vantor/data/sample-ghg-factors.vpd" "$stage/deb/etc/xdg/KELMAR/Vantor 1.4.conf" ||
  fail "the package's machine settings do not name its databases"
echo "install test: $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), depends on $depends"
