#!/usr/bin/env bash
# Builds the benchmark (Release) in build-bench and runs it.
# BJADI_BENCH_ROWS=20000 bash bench/run.sh   tries it quickly on fewer rows.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBJADI_BENCH=ON >/dev/null
cmake --build build-bench --target bjadi-bench bjadi-card-bench -j 2
./build-bench/bjadi-bench "$@"
# The stock card, the stock per date and the mutation recapitulation.
./build-bench/bjadi-card-bench
