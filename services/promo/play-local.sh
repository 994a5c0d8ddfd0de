#!/usr/bin/env bash
# Plays the game against a local promotion server (what `make play` runs):
#   services/promo/play-local.sh BUILD_DIR [boarding options...]
# Makes, once, in the per-user data folder: a self-signed certificate for 127.0.0.1 (openssl), short
# generated videos of the sample apps (ffmpeg, when installed) and a settings file that trusts that
# certificate; starts build/promo-server on loopback port 8443, runs the game with those settings and
# stops the server when the game ends. The game also runs with no server at all.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-build}"
shift || true
data="${XDG_DATA_HOME:-$HOME/.local/share}/Boarding/promo"
mkdir -p "$data/videos"

if [ ! -s "$data/promo.crt" ] || [ ! -s "$data/promo.key" ]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 365 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost \
    -keyout "$data/promo.key" -out "$data/promo.crt" 2>/dev/null
  chmod 600 "$data/promo.key"
fi

if command -v ffmpeg >/dev/null; then
  patterns=(testsrc2 smptehdbars rgbtestsrc mandelbrot)
  i=0
  for package in $(grep -o '"Package": *"[^"]*"' "$here/sample-catalog.json" | sed 's/.*"\([^"]*\)"$/\1/'); do
    video="$data/videos/$package.mp4"
    [ -s "$video" ] || ffmpeg -loglevel error -f lavfi -i "${patterns[$((i % 4))]}=size=480x270:rate=24" -t 4 \
      -pix_fmt yuv420p -c:v mpeg4 -q:v 4 -movflags +faststart "$video"
    i=$((i + 1))
  done
else
  echo "play-local: ffmpeg is not installed; the promotion panel will have no videos" >&2
fi

# The shipped settings, trusting the local certificate.
sed "s|\"caFile\": *\"[^\"]*\"|\"caFile\": \"$data/promo.crt\"|; s|\"server\": *\"[^\"]*\"|\"server\": \"https://127.0.0.1:8443\"|" \
  "$root/resources/settings.json" > "$data/settings.json"

"$build/promo-server" --catalog "$here/sample-catalog.json" --cert "$data/promo.crt" --key "$data/promo.key" \
  --videos "$data/videos" --port 8443 > "$data/server.out" 2> "$data/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q listening "$data/server.out" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { echo "play-local: promo-server did not start:" >&2; cat "$data/server.log" >&2; server=; break; }
  sleep 0.1
done

"$build/boarding" --settings "$data/settings.json" "$@"
