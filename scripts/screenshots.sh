#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the four pages of the example kettle with the built program into
# docs/screenshots (no display needed: the program draws offscreen).
#   scripts/screenshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target vantor vantor_examples >/dev/null
"$build/app/vantor" --screenshots docs/screenshots "$build/examples/kettle.vpj"
ls docs/screenshots
