#!/usr/bin/env bash
# A private MariaDB server in a directory of its own (data and socket inside
# it, no network port), for the demo and the tests:
#   private_mariadb.sh start DIR [SCHEMA.sql]  password for user "bjadi" on stdin
#                                              (none: the user is left as it is)
#   private_mariadb.sh sql DIR                 runs the statements on stdin as root
#   private_mariadb.sh stop DIR
# The server's root account has no password: only the owner of DIR (mode
# 0700) can reach its socket. The "bjadi" user may only read rp_produksi.
set -euo pipefail
cmd=${1:?start, sql or stop}
dir=$(realpath -m "${2:?directory}")
sock="$dir/mysqld.sock"
me=$(id -un)

running() { [ -S "$sock" ] && mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; }
root_sql() { mariadb --no-defaults --socket="$sock" -uroot "$@"; }

case "$cmd" in
start)
  password=$(cat)
  mkdir -p "$dir" && chmod 700 "$dir"
  if [ ! -d "$dir/data/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$dir/data" --user="$me" --auth-root-authentication-method=normal \
      --skip-test-db >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; exit 1; }
  fi
  if ! running; then
    rm -f "$sock"
    setsid mariadbd --no-defaults --datadir="$dir/data" --socket="$sock" --pid-file="$dir/mysqld.pid" \
      --skip-networking --user="$me" --log-error="$dir/error.log" --innodb-buffer-pool-size=16M \
      --innodb-log-file-size=8M </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 300); do running && break; sleep 0.1; done
    running || { echo "MariaDB did not start in $dir (see $dir/error.log)" >&2; tail -5 "$dir/error.log" >&2 || true; exit 1; }
  fi
  root_sql <<<"CREATE DATABASE IF NOT EXISTS rp_produksi;"
  if [ -n "$password" ]; then
    root_sql <<SQL
CREATE USER IF NOT EXISTS 'bjadi'@'localhost';
ALTER USER 'bjadi'@'localhost' IDENTIFIED BY '${password//\'/\'\'}';
GRANT SELECT ON rp_produksi.* TO 'bjadi'@'localhost';
SQL
  fi
  if [ -n "${3:-}" ]; then root_sql rp_produksi <"$3"; fi
  ;;
sql)
  root_sql rp_produksi
  ;;
stop)
  if [ -f "$dir/mysqld.pid" ]; then
    pid=$(cat "$dir/mysqld.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  ;;
*)
  echo "usage: $0 start|sql|stop DIR" >&2
  exit 2
  ;;
esac
