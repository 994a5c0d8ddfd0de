"""A small client for Chromium's DevTools protocol, with nothing but Python's standard library: the
browser started headless with a throwaway profile (or a given one), its first tab and any more opened
on the same profile, commands sent and answered over each tab's websocket, and the events kept for the
caller to look at."""
import atexit
import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium on PATH (set CHROMIUM to its path)")


class WebSocket:
    """Just enough of RFC 6455 for DevTools: text frames, client-masked, no extensions."""

    def __init__(self, url):
        assert url.startswith("ws://")
        host_port, path = url[5:].split("/", 1)
        host, port = host_port.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("websocket handshake closed")
            answer += chunk
        head, self.buffer = answer.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError("websocket handshake refused: " + head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError("websocket closed")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            length = b1 & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise ConnectionError("websocket closed by the browser")
            if opcode in (0, 1, 2):
                message += payload
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Page:
    """One tab, driven over its own DevTools websocket, with a phone's screen and touch emulated."""

    def __init__(self, ws_url, width, height, scale, port=None, target_id=None):
        self.ws = WebSocket(ws_url)
        self.port, self.target_id = port, target_id
        self.next_id = 1
        self.events = []
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Page.enable")
        self.set_screen(width, height, scale)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        # A headless page never has the focus; the game would take that for a phone call and pause.
        self.send("Emulation.setFocusEmulationEnabled", enabled=True)

    def set_screen(self, width, height, scale, mobile=True):
        """The screen the page sees from now on (a phone turned round, a tablet, a desktop window)."""
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile)
        self.width, self.height = width, height

    def send(self, method, **params):
        message_id = self.next_id
        self.next_id += 1
        self.ws.send(json.dumps({"id": message_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == message_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, poll=0.1):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError as error:  # asked while the page navigates: asked again in the new one
                if "navigated" not in str(error) and "context" not in str(error):
                    raise
                value = None
            if value:
                return value
            time.sleep(poll)
        raise TimeoutError(f"not true within {timeout} s: {expression}")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def reload(self):
        self.send("Page.reload", ignoreCache=False)

    def touch(self, kind, x, y, touch_id=0):
        points = [] if kind in ("touchEnd", "touchCancel") else [{"x": x, "y": y, "id": touch_id, "radiusX": 4, "radiusY": 4,
                                                 "force": 1}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y, hold=0.08):
        self.touch("touchStart", x, y)
        time.sleep(hold)
        self.touch("touchEnd", x, y)

    def drag(self, x0, y0, x1, y1, seconds=0.6, steps=20, hold_at_end=0.0, released=True):
        self.touch("touchStart", x0, y0)
        time.sleep(0.1)
        for i in range(1, steps + 1):
            t = i / steps
            self.touch("touchMove", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
            time.sleep(seconds / steps)
        if hold_at_end:
            time.sleep(hold_at_end)
        if released:
            self.touch("touchEnd", x1, y1)

    def pixel(self, x, y):
        """The colour (r, g, b) shown at CSS point (x, y)."""
        data = self.send("Page.captureScreenshot", format="png",
                         clip={"x": x, "y": y, "width": 1, "height": 1, "scale": 1})["data"]
        _, _, rows, _ = decode_png(base64.b64decode(data))
        return tuple(rows[0][:3])

    def pixels(self, points):
        """The colours (r, g, b) shown at CSS points, from one picture of the box around them."""
        x0, y0 = int(min(x for x, _ in points)), int(min(y for _, y in points))
        x1, y1 = int(max(x for x, _ in points)) + 1, int(max(y for _, y in points)) + 1
        data = self.send("Page.captureScreenshot", format="png",
                         clip={"x": x0, "y": y0, "width": x1 - x0, "height": y1 - y0, "scale": 1})["data"]
        width, _, rows, channels = decode_png(base64.b64decode(data))
        k = width / (x1 - x0)  # the picture may come at the device's pixel ratio

        def at(x, y):
            column = int((x - x0) * k) * channels
            return tuple(rows[int((y - y0) * k)][column:column + 3])
        return [at(x, y) for x, y in points]

    def column(self, x, y0, y1):
        """The colours (r, g, b) shown down CSS column x from point y0 to y1, one a point."""
        data = self.send("Page.captureScreenshot", format="png",
                         clip={"x": x, "y": y0, "width": 1, "height": y1 - y0, "scale": 1})["data"]
        _, _, rows, _ = decode_png(base64.b64decode(data))
        return [tuple(row[:3]) for row in rows]

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def problems(self):
        """Console errors, uncaught exceptions and error log entries so far."""
        found = []
        for e in self.events:
            method, params = e["method"], e.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                found.append("console: " + " ".join(str(a.get("value", a.get("description", "")))
                                                   for a in params.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                found.append("exception: " + str(details.get("exception", {}).get("description", details)))
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
                found.append("log: " + params["entry"].get("text", "") + " " + params["entry"].get("url", ""))
        return found

    def console_lines(self):
        return [" ".join(str(a.get("value", "")) for a in e["params"].get("args", []))
                for e in self.events if e["method"] == "Runtime.consoleAPICalled"]

    def pump(self, seconds):
        """Lets the page run, collecting its events."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.evaluate("0")
            time.sleep(0.05)

    def close_tab(self):
        """Closes this tab (not the browser)."""
        try:
            urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{self.target_id}", timeout=10)
        finally:
            self.ws.close()


class Browser(Page):
    """Headless Chromium; the browser is its first tab, and open_tab() gives more on the same profile."""

    def __init__(self, profile=None, width=390, height=844, scale=3):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="boarding-browser-")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        args = [find_chromium(), "--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader",
                "--use-angle=swiftshader", "--disable-quic", "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-features=MediaRouter,OptimizationHints", "--autoplay-policy=user-gesture-required",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                f"--window-size={width},{height}", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium will not start as root with its sandbox
        # Its own process group, so that closing ends its helpers too, even after a failed run.
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        atexit.register(self.close)
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        self.port = int(open(port_file).read().split("\n")[0])
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=10))
        page = next(t for t in targets if t["type"] == "page")
        super().__init__(page["webSocketDebuggerUrl"], width, height, scale, self.port, page["id"])

    def open_tab(self, width, height, scale):
        """A new, empty tab of this browser (same profile, same origin's storage)."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        target = json.load(urllib.request.urlopen(request, timeout=10))
        return Page(target["webSocketDebuggerUrl"], width, height, scale, self.port, target["id"])

    def close(self):
        if getattr(self, "closed", False):
            return
        self.closed = True
        try:
            if hasattr(self, "ws"):
                try:
                    self.send("Browser.close")
                except (RuntimeError, ConnectionError, OSError):
                    pass
                self.ws.close()
        finally:
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            self.process.wait()
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)


def decode_png(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit RGB or RGBA PNG, as Chromium writes them."""
    import zlib
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), "only 8-bit RGB(A)"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, rows, channels
