"""Serves the browser build's folder on loopback, as make serve-web does, with the types a page needs
(application/wasm for streaming compilation, JavaScript modules, the manifest)."""
import functools
import http.server
import threading

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".mjs": "text/javascript",
         ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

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
