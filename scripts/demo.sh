#!/usr/bin/env bash
# Installs what is missing, builds bjadi, creates the demo installation once
# (in ./demo) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
echo "Building bjadi in build/ (a few minutes the first time) ..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the compiler says (errors; the build has no warnings) is shown.
cmake --build build -j "$(nproc)" --target bjadi bjadi-admin -- --quiet
mkdir -p demo
if [ ! -d demo/data ]; then
  # The generated password is shown once and stored nowhere in clear text.
  ./build/bjadi-admin demo demo/data
else
  echo "Demo installation: demo/data (its password was shown when it was made;"
  echo "remove demo/ to make a new one)"
fi
if [ -x build/bjadi ] && [ -t 0 ]; then
  read -r -p "Enter: start bjadi " _
  cd demo && exec ../build/bjadi
fi
