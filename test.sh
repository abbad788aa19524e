#!/usr/bin/env bash
# Builds and runs every test: the test suites, the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short run of the
# benchmarks, and 60 seconds of fuzzing of the stream reader.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)
fuzz_seconds=${VANTOR_FUZZ_SECONDS:-60}

echo "== Build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Installation, desktop files and the Debian package"
scripts/check-install.sh build

echo "== Core tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_CORE_ONLY=ON -DVANTOR_WERROR=ON >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Benchmarks (short run)"
for bench in build/bench/*_bench; do
  "$bench" --benchmark_min_time=0.01
done

echo "== Fuzzing the stream reader for ${fuzz_seconds} s"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTOR_FUZZ=ON -DVANTOR_WERROR=ON >/dev/null
cmake --build build-fuzz
rm -rf build-fuzz/seeds
mkdir -p build-fuzz/seeds build-fuzz/corpus
VANTOR_SEED_DIR="$PWD/build-fuzz/seeds" ./build/tests/core_tests >/dev/null
./build-fuzz/fuzz/stream_fuzz -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 build-fuzz/corpus build-fuzz/seeds
echo "== All tests passed"
