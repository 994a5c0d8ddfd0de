"""Serves the browser build's folder on loopback, as make serve-web does, with the types a page needs
(application/wasm for streaming compilation, JavaScript modules, the manifest). A file that make web
precompressed (NAME.br, NAME.gz beside it) goes out as that copy, with its Content-Encoding, to a
browser that accepts it: Brotli first, then gzip, else the file itself."""
import email.utils
import functools
import http.server
import os
import threading

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".mjs": "text/javascript",
         ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path.split("?", 1)[0].split("#", 1)[0])
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in ENCODINGS:
            packed = path + suffix
            if encoding in accepted and os.path.isfile(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
                body = open(packed, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
                self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(path), usegmt=True))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return body
        return super().send_head()

    def end_headers(self):
        # A new build must reach the page; the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def serve(folder, host="127.0.0.1", port=0):
    """Starts serving in a thread; returns (server, base address)."""
    server = http.server.ThreadingHTTPServer((host, port), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://{host}:{server.server_address[1]}/"


if __name__ == "__main__":
    import argparse
    parser = argparse.ArgumentParser(description="Serve the browser build")
    parser.add_argument("folder")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    options = parser.parse_args()
    httpd = http.server.ThreadingHTTPServer((options.host, options.port),
                                            functools.partial(Handler, directory=options.folder))
    print(f"serving {options.folder} on http://{options.host}:{options.port}/ (Ctrl-C stops)")
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
