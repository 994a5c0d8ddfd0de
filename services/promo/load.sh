#!/usr/bin/env bash
# Load on loopback, promo-server and nginx side by side (what the README's figures come from):
#   services/promo/load.sh [BUILD_DIR] [SECONDS]
# Serves the sample catalog and a clip from build/promo-server and, written as a static site
# (promo-server --write-site), from Debian's nginx with services/promo/nginx.conf; then runs Debian's
# wrk against the app list for SECONDS (10) at 1, 64 and 512 concurrent TLS connections and prints the
# requests per second and the 99th-percentile latency of each. Everything lives in a temporary folder.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build}"
seconds="${2:-10}"
for tool in wrk /usr/sbin/nginx openssl; do
  command -v "$tool" >/dev/null || { echo "load: $tool is not installed (scripts/setup)" >&2; exit 1; }
done
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
mkdir -p "$work/videos" "$work/nginx"
head -c 1048576 /dev/urandom > "$work/videos/com.example.ferry.mp4"
server_port=18643
nginx_port=18644

"$build/promo-server" --catalog "$here/sample-catalog.json" --cert "$work/cert.pem" --key "$work/key.pem" \
  --videos "$work/videos" --port "$server_port" > "$work/server.out" 2> /dev/null &
pids+=($!)
"$build/promo-server" --catalog "$here/sample-catalog.json" --write-site "$work/site" \
  --origin "https://127.0.0.1:$nginx_port" --package com.example.boarding --videos "$work/videos" > /dev/null
sed -e "s|@PREFIX@|$work/nginx|g; s|@SITE@|$work/site|; s|@LISTEN@|127.0.0.1:$nginx_port|" \
  -e "s|@CERT@|$work/cert.pem|; s|@KEY@|$work/key.pem|" "$here/nginx.conf" > "$work/nginx/nginx.conf"
user=""
[ "$(id -u)" -eq 0 ] && user="user root;"
/usr/sbin/nginx -p "$work/nginx" -e "$work/nginx/error.log" -c "$work/nginx/nginx.conf" -g "daemon off; $user" &
pids+=($!)
sleep 1

path="/crosspromotion/serve_ads_video.php?pkg=com.example.boarding&plt=1"
printf "%-12s %12s %14s %12s\n" server connections requests/s p99
for connections in 1 64 512; do
  threads=$(( connections < 4 ? connections : 4 ))
  for target in "promo-server $server_port" "nginx $nginx_port"; do
    set -- $target
    out="$(wrk -t "$threads" -c "$connections" -d "${seconds}s" --timeout 10s --latency "https://127.0.0.1:$2$path")"
    rate="$(awk '/^Requests\/sec:/ {print $2}' <<< "$out")"
    p99="$(awk '$1 == "99%" {print $2}' <<< "$out")"
    errors="$(grep -E 'Socket errors|Non-2xx' <<< "$out" | tr -s ' ' | tr '\n' ';' || true)"
    printf "%-12s %12s %14s %12s  %s\n" "$1" "$connections" "$rate" "$p99" "$errors"
  done
done
