#!/usr/bin/env bash
# A private CUPS server for the printing tests.
#   cups_server.sh start DIR [empty]
#       runs cupsd with its configuration, spool and socket under DIR and,
#       unless "empty", adds two raw queues: "bjadi-raw" (the default; jobs
#       pass unchanged and every job's file is kept in DIR/spool as d<job>-001)
#       and "bjadi-closed" (refuses jobs). Prints the socket path (CUPS_SERVER).
#   cups_server.sh stop DIR    stops that cupsd.
# Needs root (cupsd starts as root and drops to lp).
set -euo pipefail
cmd=${1:?start or stop}
dir=$(realpath -m "${2:?directory}")

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$dir/cupsd.pid"
  fi
}

if [ "$cmd" = stop ]; then stop; exit 0; fi

[ -x /usr/sbin/cupsd ] || { echo "cupsd is not installed" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "cupsd needs root here" >&2; exit 2; }

stop
mkdir -p "$dir"/{etc,spool/tmp,cache,log,run}
chmod 0755 "$dir"
chown -R lp:lp "$dir/spool" "$dir/cache" "$dir/log"
chmod 1777 "$dir/spool/tmp"
sock="$dir/run/cups.sock"
cat > "$dir/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
PreserveJobFiles Yes
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat > "$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/run
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
Sandboxing relaxed
FileDevice Yes
CONF
cp /etc/cups/mime.types /etc/cups/mime.convs "$dir/etc/" 2>/dev/null || true
setsid /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
  </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.1; done
[ -S "$sock" ] || { echo "cupsd did not start: $(cat "$dir/log/"* 2>/dev/null | tail -5)" >&2; exit 3; }
export CUPS_SERVER="$sock"
if [ "${3:-}" != empty ]; then
  # Raw queues are deprecated in CUPS 2.x but still served: lpadmin warns.
  if ! { lpadmin -p bjadi-raw -E -v file:///dev/null -m raw &&
         lpadmin -p bjadi-closed -E -v file:///dev/null -m raw &&
         cupsreject bjadi-closed && lpadmin -d bjadi-raw; } 2>"$dir/log/lpadmin.err"; then
    echo "lpadmin failed: $(cat "$dir/log/lpadmin.err")" >&2
    stop
    exit 3
  fi
fi
echo "$sock"
