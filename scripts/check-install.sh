#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build folder given as argument into a temporary DESTDIR with
# prefix /usr, checks the layout, validates the desktop entry and the
# AppStream metainfo, runs the installed programs (--help and --version
# without a display, vantor-cli on the installed example, a second start of
# vantor handing its file to the first on a virtual X server), checks the
# manual pages and the copyright file, and builds the Debian package with
# scripts/package.sh (in build-deb, or VANTOR_DEB_BUILD) and checks it with
# lintian --pedantic, failing on an error.
#   VANTOR_XVFB_DISPLAY=:27   the X display number to use (default: a free one)
set -euo pipefail
build=$(realpath "${1:-build}")
cd "$(dirname "$0")/.."
stage=$(mktemp -d)
XPID=
cleanup() {
  local pid
  for pid in $(cat "$stage"/*.pid 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$stage"
}
trap cleanup EXIT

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
  share/man/man1/vantor-cli.1.gz
  share/bash-completion/completions/vantor-cli
  share/doc/vantor/copyright
  share/doc/vantor/changelog.gz
  share/lintian/overrides/vantor
)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/org.vantor.Vantor.png")
done
# The desktop program is there once the build has it.
[ -x "$build/app/vantor" ] && expected+=(bin/vantor share/man/man1/vantor.1.gz)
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

# A prefix other than /usr keeps the machine settings under it.
other=$(mktemp -d -p "$stage")
DESTDIR="$other" cmake --install "$build" --prefix /opt/vantor >/dev/null
[ -s "$other/opt/vantor/etc/xdg/KELMAR/Vantor 1.4.conf" ] ||
  fail "the prefix /opt/vantor does not get its machine settings in /opt/vantor/etc/xdg"
[ ! -e "$other/etc" ] || fail "the prefix /opt/vantor wrote to /etc"
grep -qx "DatabasePath1=/opt/vantor/share/vantor/data/sample-ghg-factors.vpd" \
  "$other/opt/vantor/etc/xdg/KELMAR/Vantor 1.4.conf" ||
  fail "the machine settings of /opt/vantor do not name its databases"

# Manual pages render without a warning, as lintian reads them.
for page in "$root"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  zcat "$page" | grep -q '^\.SH NAME' || fail "$(basename "$page") has no NAME section"
done

# The copyright file: machine-readable, the program's licence and the
# licences of the bundled data.
copyright="$root/share/doc/vantor/copyright"
head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in the machine-readable format"
for licence in GPL-3.0-or-later OGL-UK-3.0 Etalab-2.0 public-domain CC-BY-SA-4.0; do
  grep -q "^License: $licence\$" "$copyright" || fail "the copyright file has no text of $licence"
done
zcat "$root/share/doc/vantor/changelog.gz" | head -n 1 | grep -q "^vantor (" ||
  fail "the changelog does not begin with the package's entry"

# Both programs answer --help and --version without a display.
programs=(vantor-cli)
[ -x "$root/bin/vantor" ] && programs+=(vantor)
for program in "${programs[@]}"; do
  for option in --help --version; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/$program" "$option" 2>&1) ||
      fail "$program $option failed: $out"
    [ -n "$out" ] || fail "$program $option printed nothing"
  done
  version=$(env -u DISPLAY "$root/bin/$program" --version)
  [ "$version" = "$program $(sed -n 's/^project(Vantor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] ||
    fail "$program --version says \"$version\""
done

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

# A second start of vantor hands its file to the window that runs, on a
# virtual X server with a user of its own.
second_start() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
    echo "install test: no Xvfb or xdotool, the second start is not tried"
    return 0
  }
  local home="$stage/home" display
  mkdir -p "$home"
  if [ -n "${VANTOR_XVFB_DISPLAY:-}" ]; then
    display=$VANTOR_XVFB_DISPLAY
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$stage/xvfb.log" 2>&1 &
    XPID=$!
    sleep 1
  else
    : >"$stage/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$stage/display" >"$stage/xvfb.log" 2>&1 &
    XPID=$!
    local i=0
    while [ ! -s "$stage/display" ]; do
      i=$((i + 1)); [ $i -lt 100 ] || fail "Xvfb did not start"
      sleep 0.1
    done
    display=":$(cat "$stage/display")"
  fi
  (
    export DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$home XDG_CONFIG_HOME=$home/config \
      XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run LC_ALL=C.UTF-8
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    find_window() {
      local i=0 id
      while :; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        i=$((i + 1)); [ $i -lt 150 ] || return 1
        sleep 0.2
      done
    }
    # Answers the boxes titled like the program (the start-up notice, what
    # opening reports) with a key.
    answer_boxes() {
      local k=0 box
      while [ $k -lt 10 ]; do
        sleep 0.5
        box=$(xdotool search --onlyvisible --name '^Vantor [0-9.]*$' 2>/dev/null | head -n 1 || true)
        [ -n "$box" ] || return 0
        xdotool mousemove --window "$box" 20 20 2>/dev/null || true
        xdotool windowfocus "$box" 2>/dev/null || true
        xdotool key --clearmodifiers "$1"
        k=$((k + 1))
      done
    }
    cp "$root/share/vantor/examples/water-filter.vpj" "$home/first.vpj"
    cp "$root/share/vantor/examples/water-filter.vpj" "$home/second.vpj"
    "$root/bin/vantor" "$home/first.vpj" >"$stage/first.log" 2>&1 &
    first=$!
    echo "$first" >"$stage/first.pid"
    find_window '^Vantor [0-9.]*$' >/dev/null || fail "the first start shows no start-up notice"
    sleep 1
    answer_boxes Return
    find_window 'first\.vpj' >/dev/null || fail "the first start did not open first.vpj"
    # The second start ends at once, its file in the first window.
    timeout 20 "$root/bin/vantor" "$home/second.vpj" >"$stage/second.log" 2>&1 ||
      fail "the second start did not end by handing over its file: $(cat "$stage/second.log")"
    answer_boxes alt+n
    find_window 'second\.vpj' >/dev/null || fail "the running window did not open the handed file"
    kill -0 "$first" 2>/dev/null || fail "the first program ended"
    # A program killed leaves its socket behind; the next start takes it over.
    kill -9 "$first"
    wait "$first" 2>/dev/null || true
    "$root/bin/vantor" >"$stage/third.log" 2>&1 &
    third=$!
    echo "$third" >"$stage/third.pid"
    find_window '^Vantor [0-9.]*$' >/dev/null || fail "a start after a killed one shows no window"
    kill "$third" 2>/dev/null || true
    wait "$third" 2>/dev/null || true
  ) || exit 1
  kill "$XPID" 2>/dev/null || true
  XPID=
  echo "install test: a second start handed its file to the running window"
}
[ -x "$root/bin/vantor" ] && second_start

# The Debian package: built with Debian's flags in a folder of its own, its
# dependencies found by dpkg-shlibdeps.
deb=$(scripts/package.sh "${VANTOR_DEB_BUILD:-build-deb}" 2>"$stage/package.log") ||
  { cat "$stage/package.log" >&2; fail "the package was not built"; }
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libc6" <<<"$depends" || fail "the package's dependencies miss libc6: $depends"
grep -q "libqt6core6" <<<"$depends" || fail "the package's dependencies miss Qt: $depends"
grep -q "libxlsxwriter" <<<"$depends" || fail "the package's dependencies miss libxlsxwriter: $depends"
grep -q "xdg-utils" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend xdg-utils"
contents=$(dpkg-deb -c "$deb")
grep -q "./etc/xdg/KELMAR/Vantor 1.4.conf" <<<"$contents" || fail "the package lacks the machine settings"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx "/etc/xdg/KELMAR/Vantor 1.4.conf" ||
  fail "the machine settings are not a conffile of the package"
mkdir "$stage/deb"
dpkg-deb -x "$deb" "$stage/deb"
grep -qx "DatabasePath1=/usr/share/vantor/data/sample-ghg-factors.vpd" "$stage/deb/etc/xdg/KELMAR/Vantor 1.4.conf" ||
  fail "the package's machine settings do not name its databases"

# The manual's PDF is the same bytes when made again for the same time.
doctool=$(dirname "$deb")/tools/vantor-doctool
for run in 1 2; do
  SOURCE_DATE_EPOCH=1765627200 "$doctool" pdf docs/manual/manual.html "$stage/manual-$run.pdf"
done
cmp -s "$stage/manual-1.pdf" "$stage/manual-2.pdf" || fail "two makings of the PDF manual differ"
grep -aq "/CreationDate (D:20251213120000Z)" "$stage/manual-1.pdf" ||
  fail "the PDF manual does not take its date from SOURCE_DATE_EPOCH"

# lintian, with every remaining tag explained by an override in the package.
command -v lintian >/dev/null || fail "lintian is missing (scripts/deps.sh installs it)"
lintian --pedantic --fail-on error --display-info "$deb" >"$stage/lintian.log" 2>&1 ||
  { cat "$stage/lintian.log" >&2; fail "lintian found errors in the package"; }
[ -s "$stage/lintian.log" ] && sed 's/^/lintian: /' "$stage/lintian.log"
echo "install test: $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), depends on $depends"
