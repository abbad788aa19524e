#!/usr/bin/env bash
# Builds the program and runs its main job on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF >/dev/null
cmake --build build-run

# The process categories of the bundled sample database, read from their file.
./build-run/cli/vantor-cli dump examples/process-categories.img
