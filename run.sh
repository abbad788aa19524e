#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and runs its main job on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF >/dev/null
cmake --build build-run

# On a desktop the program opens the example kettle in its window; without a
# display it prints the kettle's life-cycle report.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build-run/app/vantor build-run/examples/kettle.vpj
fi
./build-run/cli/vantor-cli report build-run/examples/kettle.vpj
echo
echo "No display found. On a desktop, start the program with:"
echo "  ./build-run/app/vantor build-run/examples/kettle.vpj"
