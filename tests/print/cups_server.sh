#!/usr/bin/env bash
# A private CUPS server for the printing tests.
#   cups_server.sh start DIR   runs cupsd with its configuration, spool and
#                              socket under DIR and adds the queue "bjadi-pdf"
#                              (the CUPS-PDF backend, PDFs written to DIR/out);
#                              prints the socket path (CUPS_SERVER) on success.
#   cups_server.sh stop DIR    stops that cupsd.
# Needs root (cupsd and the cups-pdf backend run as root here).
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
  if [ -f "$dir/cups-pdf-conf" ]; then
    rm -f "$(cat "$dir/cups-pdf-conf")" "$dir/cups-pdf-conf"
  fi
}

if [ "$cmd" = stop ]; then stop; exit 0; fi

[ -x /usr/sbin/cupsd ] || { echo "cupsd is not installed" >&2; exit 2; }
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "the cups-pdf backend is not installed" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "cupsd needs root here" >&2; exit 2; }

stop
mkdir -p "$dir"/{etc,spool/tmp,cache,log,run,out,ppd}
chmod 0755 "$dir" "$dir/out"
chown -R lp:lp "$dir/spool" "$dir/cache" "$dir/log"
chmod 1777 "$dir/spool/tmp"
sock="$dir/run/cups.sock"
cat > "$dir/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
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
# cups-pdf reads /etc/cups/cups-pdf-NAME.conf for the device URI cups-pdf:/NAME;
# NAME is private to this server and the file goes again on stop.
name="bjadi-test-$$"
echo "/etc/cups/cups-pdf-$name.conf" > "$dir/cups-pdf-conf"
cat > "/etc/cups/cups-pdf-$name.conf" <<CONF
Out $dir/out
AnonDirName $dir/out
Spool $dir/spool/cups-pdf
Label 1
Grp root
LogType 0
CONF
mkdir -p "$dir/spool/cups-pdf"
chmod 0755 "$dir/spool/cups-pdf"
cp /etc/cups/mime.types /etc/cups/mime.convs "$dir/etc/" 2>/dev/null || true
setsid /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
  </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.1; done
[ -S "$sock" ] || { echo "cupsd did not start: $(cat "$dir/log/"* 2>/dev/null | tail -5)" >&2; exit 3; }
export CUPS_SERVER="$sock"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || ppd=$(ls /usr/share/ppd/cups-pdf/*.ppd | head -1)
if ! lpadmin -p bjadi-pdf -E -v "cups-pdf:/$name" -P "$ppd" 2>"$dir/log/lpadmin.err"; then
  echo "lpadmin failed: $(cat "$dir/log/lpadmin.err")" >&2
  stop
  exit 3
fi
lpadmin -d bjadi-pdf
echo "$sock"
