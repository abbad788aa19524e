#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in a build folder of its own (build-deb unless
# another is named): the programs only, in Release, with Debian's hardening
# flags (dpkg-buildflags: fortify, stack protector, relro, bindnow) and
# SOURCE_DATE_EPOCH taken from the package's changelog, as dpkg-buildpackage
# does, so that two builds of the same sources give the same files. Prints
# the path of the package.
#   scripts/package.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
source scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}" dpkg-dev file >&2

export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
eval "$(dpkg-buildflags --export=sh)"
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS when it first configures a folder;
# it has no CPPFLAGS (_FORTIFY_SOURCE), so they go with the compiler's flags.
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  stamp=$(sed -n 's/^ -- .*  \([A-Z][a-z][a-z], .*\)$/\1/p' packaging/changelog.in | head -n 1)
  SOURCE_DATE_EPOCH=$(date -d "$stamp" +%s)
fi
export SOURCE_DATE_EPOCH

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$build" >&2
(cd "$build" && rm -f vantor_*.deb && cpack -G DEB >/dev/null)
ls "$PWD/$build"/vantor_*.deb
