#!/usr/bin/env bash
# Installs what is missing, builds bjadi, creates the demo installation once
# (in ./demo) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
mkdir -p demo
if [ ! -d demo/data ]; then
  ./build/bjadi-admin demo demo/data | tee demo/SIGN-IN.txt
else
  echo "Demo installation: demo/data (sign-in details in demo/SIGN-IN.txt)"
fi
if [ -x build/bjadi ] && [ -t 0 ]; then
  cd demo && exec ../build/bjadi
fi
