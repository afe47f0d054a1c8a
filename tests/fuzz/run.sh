#!/usr/bin/env bash
# Runs each fuzz target for a short, bounded time (FUZZ_SECONDS, default 30)
# starting from its seed corpus in tests/fuzz/corpus/<name>. Exits non-zero
# when a target crashes, hangs or trips a sanitizer; the failing input is kept
# in BUILD_DIR/fuzz-artifacts. The seed is fixed (FUZZ_SEED, default 1) so a
# run can be repeated.
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seconds=${FUZZ_SECONDS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

status=0
for target in ntx_fuzz dbf_header_fuzz; do
  bin="$build/$target"
  if [ ! -x "$bin" ]; then
    echo "$target: not built" >&2
    status=1
    continue
  fi
  corpus="$work/$target"
  mkdir -p "$corpus"
  cp "$here/corpus/${target%_fuzz}"/* "$corpus"/
  log="$work/$target.log"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$bin" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$artifacts/$target-" "$corpus" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "$target: ok, $runs runs in ${seconds}s"
  else
    echo "$target: FAILED (input kept in $artifacts)" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
done
exit $status
