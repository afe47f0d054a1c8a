#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer + UBSan)
# and runs the whole suite, then a short fuzzing run of the file readers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
jobs=$(nproc)
# A second run compiles only what changed since the first (CCACHE_DISABLE=1
# measures a build from nothing).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBJADI_TESTS=ON -DBJADI_SANITIZE=ON -DBJADI_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build build-test -j "$jobs"
# The optimiser finds warnings a debug build cannot: the programs as shipped
# must build without any.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBJADI_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build-release -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-test && ctest -j "$jobs" --output-on-failure --timeout 900)
if [ -f tests/fuzz/CMakeLists.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBJADI_FUZZ=ON "${launcher[@]}" >/dev/null
  cmake --build build-fuzz -j "$jobs" --target ntx_fuzz dbf_header_fuzz
  bash tests/fuzz/run.sh build-fuzz
fi
