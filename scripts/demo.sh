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
# The production database of the demo: a private MariaDB server with its
# data and socket in demo/mariadb, started when it is not running. Its
# password is made here once and kept only sealed in demo/Penjualan.ini.
sql_password=""
schema=()
[ -d demo/data ] || sql_password=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
[ -d demo/mariadb/data ] || schema=(tools/rp_produksi.sql)
printf '%s' "$sql_password" | bash scripts/private_mariadb.sh start demo/mariadb "${schema[@]}"
if [ ! -d demo/data ]; then
  # The generated password is shown once and stored nowhere in clear text.
  BJADI_SQL_PASSWORD="$sql_password" ./build/bjadi-admin demo demo/data --sql "$PWD/demo/mariadb/mysqld.sock"
  unset sql_password
else
  echo "Demo installation: demo/data (its password was shown when it was made;"
  echo "remove demo/ to make a new one)"
fi
if [ -x build/bjadi ] && [ -t 0 ]; then
  read -r -p "Enter: start bjadi " _
  cd demo && exec ../build/bjadi
fi
