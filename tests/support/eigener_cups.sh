#!/usr/bin/env bash
# A print server of the test's own: cupsd on a private socket with its own configuration,
# spool and logs under DIR, one queue "orvel-pdf" with the cups-pdf driver that writes what it
# prints as PDF into DIR/ausgabe. Nothing listens on the network.
#   eigener_cups.sh start DIR   prints the socket path once the queue takes jobs
#   eigener_cups.sh stop DIR    stops the daemon and removes the queue's driver settings
# cups-pdf reads its settings only from /etc/cups; the queue's own file there
# (cups-pdf-orvel-<n>.conf) lives exactly as long as the daemon.
# Exit 77 with a reason on stderr where CUPS cannot run here.
set -euo pipefail
aktion=$1
dir=$(realpath -m "$2")
backend=/usr/lib/cups/backend/cups-pdf

stop() {
  if [[ -f $dir/cupsd.pid ]]; then
    kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break; sleep 0.1; done
    rm -f "$dir/cupsd.pid"
  fi
  if [[ -f $dir/treiber-einstellungen ]]; then
    rm -f "$(cat "$dir/treiber-einstellungen")" "$dir/treiber-einstellungen"
  fi
}

if [[ $aktion == stop ]]; then
  stop
  exit 0
fi

[[ $(id -u) -eq 0 ]] || { echo "cupsd mit cups-pdf braucht root" >&2; exit 77; }
for p in /usr/sbin/cupsd /usr/sbin/lpadmin "$backend" /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd; do
  [[ -e $p ]] || { echo "$p fehlt (Pakete cups, printer-driver-cups-pdf)" >&2; exit 77; }
done
[[ -d /etc/cups ]] || { echo "/etc/cups fehlt" >&2; exit 77; }

mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state/certs,log,ausgabe,cups-pdf}
chmod 0755 "$dir" "$dir/ausgabe"
chmod 1777 "$dir/ausgabe"
sock=$dir/cups.sock
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing No
WebInterface No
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
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
CONF
name=orvel-$$
einstellungen=/etc/cups/cups-pdf-$name.conf
printf 'Out %s\nAnonDirName %s\nSpool %s\nLog %s\nLabel 0\n' "$dir/ausgabe" "$dir/ausgabe" "$dir/cups-pdf" "$dir/log" >"$einstellungen"
echo "$einstellungen" >"$dir/treiber-einstellungen"
trap 'stop' ERR

/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
for _ in $(seq 1 100); do [[ -S $sock ]] && break; sleep 0.1; done
[[ -S $sock ]] || { echo "cupsd startet nicht: $(cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null)" >&2; stop; exit 77; }
export CUPS_SERVER=$sock
# The page the queue writes has to keep the form's text, so that the test can read it back. The
# form embeds its faces as TrueType (CID) fonts; two of the queue's defaults turn them into
# Type 3 glyph pictures without their letters (the page looks right, its text reads as
# nonsense): Ghostscript as the PDF-to-PostScript renderer, and cups-pdf's PDF 1.2, for which
# Ghostscript redraws them the same way. Poppler's pdftops and PDF 1.4 keep the faces.
/usr/sbin/lpadmin -p orvel-pdf -E -v "cups-pdf:/$name" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
  -o pdftops-renderer-default=pdftops -o PDFVer=1.4
/usr/sbin/lpadmin -d orvel-pdf
echo "$sock"
