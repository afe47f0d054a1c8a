#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench and runs them.
# BJADI_BENCH_ROWS=20000 bash bench/run.sh   tries it quickly on fewer rows.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBJADI_BENCH=ON >/dev/null
cmake --build build-bench --target bjadi-bench bjadi-card-bench bjadi-snapshot-bench bjadi-regen-bench -j 2
./build-bench/bjadi-bench "$@"
# The stock card, the stock per date and the mutation recapitulation.
./build-bench/bjadi-card-bench
# The stock-count snapshot against the same grouping in SQLite.
./build-bench/bjadi-snapshot-bench "$@"
./build-bench/bjadi-regen-bench "$@"
