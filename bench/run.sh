#!/usr/bin/env bash
# Builds every benchmark (Release) in build-bench, runs them one after the
# other and prints all their "ratio" lines (ours / SQLite) together at the end.
# BJADI_BENCH_ROWS=20000 bash bench/run.sh   tries it quickly on fewer rows.
# Arguments go to every benchmark (e.g. --benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBJADI_BENCH=ON >/dev/null
benches=(bjadi-bench bjadi-card-bench bjadi-snapshot-bench bjadi-regen-bench bjadi-save-bench bjadi-arrival-bench)
cmake --build build-bench --target "${benches[@]}" -j 2
ratios=$(mktemp)
trap 'rm -f "$ratios"' EXIT
status=0
for b in "${benches[@]}"; do
  echo "== $b"
  ./build-bench/"$b" "$@" | tee -a "$ratios" || status=1
done
echo "== ratios (ours / SQLite; below 1 is faster)"
grep -E '^(ratio|MISMATCH|warning)' "$ratios" || true
exit $status
