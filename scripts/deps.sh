# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages named as arguments when some are missing.
# Sourced by run.sh and test.sh; works as root and, through sudo, as a user.
install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; return 1; }
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Generates a locale (such as de_DE.UTF-8) when the system has not got it.
generate_locale() {
  local name=$1
  local normal
  normal=$(echo "$name" | sed 's/UTF-8$/utf8/')
  locale -a 2>/dev/null | grep -qx "$normal" && return 0
  install_packages locales
  echo "Generating the locale $name"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo localedef -i "${name%%.*}" -f UTF-8 "$name"
}

# What building the program needs.
BUILD_PACKAGES=(cmake ninja-build g++ libcli11-dev nlohmann-json3-dev qt6-base-dev fonts-dejavu-core
                qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libxlsxwriter-dev
                pkg-config)
# What the tests, benchmarks and the fuzzer need besides.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev poppler-utils
               desktop-file-utils appstream shared-mime-info dpkg-dev file xvfb xdotool
               locales ccache python3 lintian)
