#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test: the test suites, the whole tree again under
# AddressSanitizer and UndefinedBehaviorSanitizer with every suite run as a
# German user (locale de_DE.UTF-8), a short run of the benchmarks, and a
# short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)
fuzz_seconds=${VANTOR_FUZZ_SECONDS:-120}

# A compiler cache, when there is one, makes a second run quick.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

echo "== Build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Installation (at ${SECONDS} s), desktop files and the Debian package"
scripts/check-install.sh build

echo "== (at ${SECONDS} s) The whole tree with AddressSanitizer and UndefinedBehaviorSanitizer, under the German locale"
# Every suite (core, command line, Qt, end-to-end) once more, as a German
# user runs the program. -O1 and line tables only (-g1) keep the build and
# the run short: the 748 tests take about a minute on two cores.
# Leaks end a run, except those of Qt and the system libraries named in
# tests/lsan.supp; the tools the build runs are checked the same way.
generate_locale de_DE.UTF-8
sanitizer_env=(ASAN_OPTIONS=detect_leaks=1
  "LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" \
  -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF -DVANTOR_WERROR=ON -DVANTOR_TEST_LOCALE=de_DE.UTF-8 \
  "${launcher[@]}" >/dev/null
env "${sanitizer_env[@]}" cmake --build build-asan
echo "-- built at ${SECONDS} s"
env "${sanitizer_env[@]}" ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Benchmarks (short run, at ${SECONDS} s)"
for bench in build/bench/*_bench; do
  "$bench" --benchmark_min_time=0.01
done

# The fuzzing time is shared evenly among the targets. Each starts from its
# seeds in fuzz/corpus/<target>/ (the stream reader from images the core
# tests write) and keeps what it finds in build-fuzz/corpus/<target>/.
fuzz_targets=(stream_fuzz csv_fuzz projectjson_fuzz clipboard_fuzz settings_fuzz numbers_fuzz
  project_fuzz)
fuzz_share=$(( fuzz_seconds / ${#fuzz_targets[@]} ))
(( fuzz_share > 0 )) || fuzz_share=1
echo "== Fuzzing ${#fuzz_targets[@]} targets for ${fuzz_share} s each (at ${SECONDS} s)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTOR_FUZZ=ON -DVANTOR_WERROR=ON >/dev/null
cmake --build build-fuzz
rm -rf build-fuzz/seeds
mkdir -p build-fuzz/seeds/stream_fuzz
VANTOR_SEED_DIR="$PWD/build-fuzz/seeds/stream_fuzz" ./build/tests/core_tests >/dev/null
for target in "${fuzz_targets[@]}"; do
  echo "-- ${target}"
  seeds="fuzz/corpus/${target%_fuzz}"
  [[ -d "$seeds" ]] || seeds="build-fuzz/seeds/${target}"
  mkdir -p "build-fuzz/corpus/${target}"
  # Artifacts (a crashing input) land in build-fuzz/ to be kept as findings.
  QT_QPA_PLATFORM=offscreen "./build-fuzz/fuzz/${target}" -max_total_time="$fuzz_share" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/${target}-" \
    "build-fuzz/corpus/${target}" "$seeds"
done
echo "== All tests passed in ${SECONDS} s"
