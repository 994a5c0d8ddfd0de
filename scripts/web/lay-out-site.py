#!/usr/bin/env python3
"""Lays out the browser build's site next to the game's module in the build folder.

Copies the page (web/*.html, *.js, *.webmanifest), the navigation module of the npm packages into
recast/, draws the icons, and writes the service worker with this build's file list and a version made
from the files' contents (so a new build replaces the old offline copy). Every file that compresses is
written beside itself precompressed, NAME.br (Brotli, by Debian's brotli) and NAME.gz (gzip), for the
server to send as it is (tests/web/siteserver.py).
usage: lay-out-site.py WEB_DIR RECAST_NPM_DIR BUILD_DIR"""
import gzip
import hashlib
import json
import shutil
import subprocess
import struct
import sys
import zlib
from pathlib import Path

web, recast, out = (Path(a) for a in sys.argv[1:4])

for f in sorted(web.iterdir()):
    if f.suffix in (".html", ".js", ".webmanifest") and f.name != "sw.js":
        shutil.copyfile(f, out / f.name)
(out / "recast").mkdir(exist_ok=True)
shutil.copyfile(recast / "core" / "dist" / "index.mjs", out / "recast" / "core.mjs")
for name in ("recast-navigation.wasm.js", "recast-navigation.wasm.wasm"):
    shutil.copyfile(recast / "wasm" / "dist" / name, out / "recast" / name)


def png(size):
    """The icon: the train's floor of 3 x 10 seats, seen from above, on the game's blue."""
    bg, floor, seat = (45, 106, 143), (236, 226, 204), (232, 112, 76)
    rows = []
    fx0, fx1 = int(size * 0.30), int(size * 0.70)
    fy0, fy1 = int(size * 0.08), int(size * 0.92)
    cw, ch = (fx1 - fx0) / 3, (fy1 - fy0) / 10
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            c = bg
            if fx0 <= x < fx1 and fy0 <= y < fy1:
                c = floor
                u, v = (x - fx0) / cw, (y - fy0) / ch
                if 0.18 < u % 1 < 0.82 and 0.2 < v % 1 < 0.8:
                    c = seat
            row += bytes(c)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


for size in (192, 512):
    target = out / f"icon-{size}.png"
    if not target.exists():
        target.write_bytes(png(size))

files = ["./", "index.html", "boot.js", "nav.js", "manifest.webmanifest", "icon-192.png", "icon-512.png",
         "boarding.js", "boarding.wasm", "boarding.data", "recast/core.mjs", "recast/recast-navigation.wasm.js",
         "recast/recast-navigation.wasm.wasm"]
digest = hashlib.sha256()
for name in files[1:]:
    digest.update((out / name).read_bytes())
worker = (web / "sw.js").read_text()
worker = worker.replace("@VERSION@", "boarding-" + digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
(out / "sw.js").write_text(worker)


# Precompressed once here, at the strongest settings, rather than by the server at every request.
# A copy is kept only where it is smaller; a stale one (its file changed, it did not) is removed.
COMPRESSED = (".html", ".js", ".mjs", ".wasm", ".data", ".webmanifest")
for name in files[1:] + ["sw.js"]:
    source = out / name
    if source.suffix not in COMPRESSED:
        continue
    body = source.read_bytes()
    variants = {
        ".gz": lambda: gzip.compress(body, compresslevel=9, mtime=0),
        ".br": lambda: subprocess.run(["brotli", "-c", "-q", "11", str(source)], check=True,
                                      capture_output=True).stdout,
    }
    for suffix, make in variants.items():
        target = source.with_name(source.name + suffix)
        packed = make()
        if len(packed) < len(body):
            target.write_bytes(packed)
        else:
            target.unlink(missing_ok=True)
