#!/bin/bash
# The long run of the crash tests: many SIGKILL rounds of document saves and
# of packs. Usage: bash bench/kill_saves.sh [ROUNDS] (default 300), after a
# test build in build-test.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-300}
BJADI_KILL_ROUNDS=$rounds ./build-test/stock_save_kill_test
./build-test/dbf_pack_kill_test --gtest_repeat=$((rounds / 30 + 1))
