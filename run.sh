#!/usr/bin/env bash
# Builds the program and runs its main job on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF >/dev/null
cmake --build build-run

# The life-cycle report of the example kettle, built from the bundled sample
# database; the desktop program will open it in a window.
./build-run/cli/vantor-cli report build-run/examples/kettle.vpj
