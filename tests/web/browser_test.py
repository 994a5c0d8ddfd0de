#!/usr/bin/env python3
"""The browser build played in headless Chromium, driven over the DevTools protocol as a phone would
be: a phone-sized viewport with touch emulation, real touch events.

It opens the page, goes from the main menu into stage 1, starts the tutorial, drags both groups of the
first train onto free seats (press, drag, release), and waits for the people to walk to their seats
and the train to leave and the next one to come. The page is then reloaded and the browser started
again on the same profile: the progress written during the first visit (the tutorial is done) must be
in IndexedDB and the game must act on it. The page's hidden/shown handling and the back gesture are
checked on the way, and so is a cancelled touch (a group held over free seats when the system takes
the touch goes back home, seating nobody). A second tab on the same profile says the game is open
elsewhere until asked to play, then takes over the progress while the first stops writing; the
site's data cleared mid-game is written again; a browser that refuses storage says so once. The page
is then shown on wider screens (a phone turned to landscape, a tablet, a desktop window), where the
game's column must be drawn between the side bars. The site's big files must come compressed. At the
end the server is stopped and the page must still load and play from its service worker's offline
copy. No console error and no uncaught exception may appear at any point. A picture of each screen
goes to the output folder.

Where to touch and look is read from the desktop build (--desktop, default build/boarding), which plays
stage 1 headless at the phone's pixel size and traces its touches and the seats.

usage: browser_test.py BUILD_WEB_DIR [--out DIR] [--desktop BOARDING]   (prints "N passed, N failed" and
exits non-zero on a failure; CHROMIUM names the browser when it is not on PATH)"""
import argparse
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser  # noqa: E402
from siteserver import serve  # noqa: E402

# The phone: 360 x 640 points (the game's 9:16 portrait), at twice the pixel density.
WIDTH, HEIGHT, SCALE = 360, 640, 2

# Where to touch and where to look is not written down here: the desktop build plays the same screen
# size headless (--autoplay --trace-pointer, the same layout code as the page) and reports its presses,
# the buttons it tapped and where the seats show. Two runs on one data folder: the first run is a first
# visit (Play opens stage 1 with its tutorial), the second a returning player's (Play opens the stage
# select, whose stage 1 button it taps).
DESKTOP_DEFAULT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "boarding")


class Layout:
    """Points (CSS pixels) on the phone's screen, read from the desktop build's traced autoplay."""

    def __init__(self, desktop):
        folder = tempfile.mkdtemp(prefix="boarding-layout-")
        try:
            first, again = (self.trace(desktop, folder) for _ in range(2))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        play = self.button(first, "Play")
        self.play_button = self.centre(play)
        # Left of the triangle, on the button's fill, at its middle height.
        self.play_button_fill = (play[0] + (play[2] - play[0]) * 0.1, (play[1] + play[3]) / 2)
        self.stage_1_button = self.centre(self.button(again, "Stage01"))
        trains = self.seats(first)
        if len(trains) < 2:
            raise RuntimeError("the traced run did not reach train 2: " + " | ".join(first[-5:]))
        one, two = trains[0], trains[1]
        spacing = abs(one[2][0] - one[1][0])

        def beside(seat):  # beside its sitter, on the seat's colour
            x, y, _ = seat
            return (x - 0.3 * spacing, y)
        taken_then_free = [n for n in sorted(one) if one[n][2] == "taken" and two[n][2] == "free"]
        free = [n for n in sorted(one) if one[n][2] == "free"]
        if not taken_then_free or not free:
            raise RuntimeError("no seat taken on train 1 and free on train 2 in the trace")
        self.taken_seat = beside(one[taken_then_free[0]])
        self.free_seat = beside(one[free[0]])
        self.free_seats = [beside(one[n]) for n in free]
        # Train 1's drags, each press to its release, as long as none needed the view panned first.
        self.first_train_drags = []
        drags = self.drags(first)
        if len(drags) < 2 or any(d is None for d in drags[:2]):
            raise RuntimeError("train 1's traced drags are missing or needed a pan: " + repr(drags[:2]))
        self.first_train_drags = drags[:2]
        # "Touch anywhere to start": on the platform between the train and the groups, clear of both.
        lowest_seat = max(y for _, y, _ in one.values())
        highest_press = min(d[0][1] for d in self.first_train_drags)
        self.touch_to_start = (WIDTH / 2, (lowest_seat + highest_press) / 2)

    @staticmethod
    def trace(desktop, folder):
        import subprocess
        result = subprocess.run([desktop, "--headless", "--autoplay", "--stages", "1-1", "--trace-pointer",
                                 "--size", f"{WIDTH * SCALE}x{HEIGHT * SCALE}", "--data-dir", folder],
                                capture_output=True, text=True, timeout=300)
        lines = result.stdout.splitlines()
        if result.returncode != 0 or not any(line.startswith("stage 1: cleared") for line in lines):
            raise RuntimeError(f"the desktop autoplay of stage 1 failed ({result.returncode}): "
                               + " | ".join(lines[-5:] + result.stderr.splitlines()[-5:]))
        return lines

    @staticmethod
    def button(lines, name):
        for line in lines:
            words = line.split()
            if words[:1] == ["button"] and words[5:] == [name]:
                return tuple(float(v) / SCALE for v in words[1:5])
        raise RuntimeError(f"the traced run tapped no {name} button")

    @staticmethod
    def centre(rect):
        return ((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2)

    @staticmethod
    def seats(lines):
        """Per train, seat number -> (x, y, "free" | "taken")."""
        trains = []
        for line in lines:
            words = line.split()
            if words[:1] != ["seat"]:
                continue
            if not trains or int(words[1]) in trains[-1]:
                trains.append({})
            trains[-1][int(words[1])] = (float(words[2]) / SCALE, float(words[3]) / SCALE, words[4])
        return trains

    @staticmethod
    def drags(lines):
        """The drags of train 1 as (press, release) in order; None for one that had to pan first."""
        found, press, panned = [], None, False
        for line in lines:
            words = line.split()
            if line.startswith("stage 1 train 1: departed"):
                break
            if words[:1] != ["pointer"] or words[1] not in ("press", "release", "pan") or "Piece" not in line:
                continue
            point = (float(words[2]) / SCALE, float(words[3]) / SCALE)
            if words[1] == "pan":
                panned = True
            elif words[1] == "press":
                press = point
            elif press is not None:
                # A drop sent back is tried again from where the group went back to: keep the last try.
                if found and found[-1] is not None and found[-1][2] == words[4]:
                    found.pop()
                found.append(None if panned else (press, point, words[4]))
                press, panned = None, False
        return [(d[0], d[1]) if d else None for d in found]


# Wider than the game's 9:16: (name, width, height, device pixel ratio). The game draws in a centred
# column as tall as the screen, its layout that of the phone above scaled by the height.
# The landscape phone comes last: it goes on into stage 1.
WIDE_SCREENS = [("tablet", 768, 1024, 2), ("desktop-window", 1280, 720, 1), ("landscape-phone", 844, 390, 3)]


def in_column(point, width, height):
    """Where a point of the portrait phone's screen shows on a wider screen."""
    scale = height / HEIGHT
    left = (width - round(height * 9 / 16)) / 2
    return (left + point[0] * scale, point[1] * scale)


# Down the screen's left edge, clear of the buttons, over the lower half where the tutorial's band lies.
TUTORIAL_COLUMN = (3, HEIGHT // 2, HEIGHT - 1)

PLAY_RED = (225, 105, 75)
SEAT_WHITE = (250, 250, 250)
TAKEN_RED = (235, 40, 40)
PLACED_GREEN = (55, 255, 90)


def near(colour, target, tolerance=45):
    return sum(abs(a - b) for a, b in zip(colour, target)) <= tolerance


class Run:
    def __init__(self, out):
        self.out = out
        self.passed = 0
        self.failures = []

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok: {name}")
        else:
            self.failures.append(name)
            print(f"FAILED: {name} {detail}")
        return ok

    def picture(self, browser, name):
        path = os.path.join(self.out, name + ".png")
        browser.screenshot(path)
        print(f"picture: {path}")


def wait_pixel(browser, point, test, timeout):
    deadline = time.time() + timeout
    colour = None
    while time.time() < deadline:
        colour = browser.pixel(*point)
        if test(colour):
            return colour
        time.sleep(0.15)
    raise TimeoutError(f"pixel {point} stayed {colour}")


def open_game(browser, base, run, label, layout):
    start = time.time()
    browser.navigate(base)
    browser.wait_for("window.boardingPage && boardingPage.frames > 0", timeout=90)
    first_frame = browser.evaluate("boardingPage.firstFrameAt")  # ms since the navigation began
    print(f"{label}: first frame {first_frame:.0f} ms after navigation ({time.time() - start:.1f} s here)")
    wait_pixel(browser, layout.play_button_fill, lambda c: near(c, PLAY_RED, 80), 90)
    return first_frame


def store_text(browser):
    """The store's files as the page reads them back from IndexedDB."""
    return browser.evaluate("""(() => {
        const names = Module.FS.readdir('/data').filter((n) => n.startsWith('progress.db'));
        return names.map((n) => new TextDecoder('latin1').decode(Module.FS.readFile('/data/' + n))).join('');
    })()""")


def seated_seats(browser, layout):
    """Train 1's free seats that show the green of a seat just given to a group."""
    return sum(near(colour, PLACED_GREEN, 90) for colour in browser.pixels(layout.free_seats))


def stored_files(page):
    """The file names in the page's IndexedDB store, read straight from IndexedDB."""
    return page.evaluate("""new Promise((resolve) => {
        const open = indexedDB.open('/data');
        open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve([]); return; }
            const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
            keys.onsuccess = () => { db.close(); resolve(keys.result); };
        };
        open.onerror = () => resolve(null);
    })""", await_promise=True)


def hide_and_show(page):
    for state in ("hidden", "visible"):
        page.evaluate(f"""Object.defineProperty(document, 'visibilityState', {{value: '{state}', configurable: true}});
                          document.dispatchEvent(new Event('visibilitychange'))""")
        time.sleep(0.3)


def frame_figures(browser):
    return browser.evaluate("""(() => {
        const w = boardingPage.frameWork.slice(-60), e = boardingPage.frameEnds.slice(-61);
        const gaps = e.slice(1).map((t, i) => t - e[i]);
        const mean = (a) => a.reduce((s, x) => s + x, 0) / Math.max(1, a.length);
        return {work: mean(w), workMax: Math.max(...w), interval: mean(gaps)};
    })()""")


def check_compressed(page, run):
    """The big files came compressed (what the network carried against what the page got)."""
    sizes = page.evaluate("""Object.fromEntries(performance.getEntriesByType('resource')
        .filter((e) => /boarding\\.(wasm|data|js)$/.test(e.name))
        .map((e) => [e.name.split('/').pop(), [e.encodedBodySize, e.decodedBodySize]]))""")
    run.check("the game's files come compressed",
              len(sizes) == 3 and all(0 < sent < got for sent, got in sizes.values()), repr(sizes))
    return sizes


def two_tabs(first, base, run, layout):
    """A second tab while the first plays; the data cleared mid-game; storage refused."""
    second = first.open_tab(WIDTH, HEIGHT, SCALE)
    try:
        second.navigate(base)
        second.wait_for("document.querySelector('#status button') !== null", timeout=30)
        time.sleep(1.0)
        run.picture(second, "12-second-tab-waits")
        run.check("a second tab says the game is open elsewhere and does not start it",
                  "another tab" in second.evaluate("document.getElementById('status').textContent")
                  and second.evaluate("boardingPage.frames") == 0 and not second.evaluate("boardingPage.writer"))

        syncs = first.evaluate("boardingPage.storeSyncs")
        second.evaluate("document.querySelector('#status button').click()")
        second.wait_for("boardingPage.frames > 0", timeout=60)
        wait_pixel(second, layout.play_button_fill, lambda c: near(c, PLAY_RED, 80), 60)
        run.check("asked to play, the second tab takes the progress over",
                  "Tutorial" in store_text(second) and second.evaluate("boardingPage.writer"))
        first.wait_for("document.querySelector('#status button') !== null", timeout=10)
        run.picture(first, "13-first-tab-handed-over")
        frames = first.evaluate("boardingPage.frames")
        hide_and_show(first)
        time.sleep(0.5)
        run.check("the tab that handed over stops and never saves again",
                  not first.evaluate("boardingPage.writer") and first.evaluate("boardingPage.frames") == frames
                  and first.evaluate("boardingPage.storeSyncs") == syncs)

        # The site's data cleared while the game runs: the game's copy is written back at once.
        origin = base.rstrip("/")
        saved = second.evaluate("boardingPage.storeSyncs")
        second.send("Storage.clearDataForOrigin", origin=origin, storageTypes="indexeddb")
        time.sleep(0.5)
        hide_and_show(second)  # the game would save at its next change; a hidden page saves too
        second.wait_for(f"boardingPage.storeSyncs > {saved} && boardingPage.storeReopens > 0", timeout=10)
        run.check("cleared mid-game, the store is written again",
                  "/data/progress.db" in (stored_files(second) or []), repr(stored_files(second)))
        second.evaluate("window.beforeReload = true")
        second.reload()
        second.wait_for("!window.beforeReload && window.boardingPage && boardingPage.frames > 0", timeout=60)
        run.check("and the progress survives a reload after it", "Tutorial" in store_text(second))
        problems = second.problems() + first.problems()
        run.check("no console error in two tabs", not problems, "; ".join(problems))
    finally:
        second.close_tab()

    # Storage refused (a private window, storage blocked): the game plays and says once that it cannot keep progress.
    refused = first.open_tab(WIDTH, HEIGHT, SCALE)
    try:
        refused.send("Page.addScriptToEvaluateOnNewDocument", source="""IDBFactory.prototype.open = function () {
            throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };""")
        refused.navigate(base)
        refused.wait_for("window.boardingPage && boardingPage.frames > 0", timeout=60)
        time.sleep(1.0)
        run.picture(refused, "14-storage-refused")
        hide_and_show(refused)
        time.sleep(0.5)
        run.check("a browser that refuses storage is told of once, and the game plays",
                  refused.evaluate("boardingPage.noticeShown") == 1
                  and refused.evaluate("boardingPage.storeFailures") >= 1
                  and "lost" in refused.evaluate("document.getElementById('notice').textContent"))
    finally:
        refused.close_tab()


def wide_screens(browser, run, layout):
    """Turned to landscape, on a tablet, in a desktop window: the game's column is drawn, never black."""
    for name, width, height, scale in WIDE_SCREENS:
        browser.set_screen(width, height, scale, mobile=name != "desktop-window")
        try:
            wait_pixel(browser, in_column(layout.play_button_fill, width, height),
                       lambda c: near(c, PLAY_RED, 80), 15)
            drawn = True
        except TimeoutError:
            drawn = False
        run.picture(browser, "wide-" + name)
        run.check(f"the game is drawn on a {name} ({width} x {height} at {scale}x)", drawn)
        if name == "landscape-phone":
            browser.tap(*in_column(layout.play_button, width, height))
            time.sleep(1.5)
            browser.tap(*in_column(layout.stage_1_button, width, height))
            try:
                wait_pixel(browser, in_column(layout.free_seat, width, height), lambda c: near(c, SEAT_WHITE), 30)
                time.sleep(0.5)
                run.picture(browser, "wide-landscape-phone-stage-1")
                run.check("stage 1 plays on the landscape phone", True)
            except TimeoutError as e:
                run.check("stage 1 plays on the landscape phone", False, str(e))
    browser.set_screen(WIDTH, HEIGHT, SCALE)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--out", default=None)
    parser.add_argument("--desktop", default=os.environ.get("BOARDING_DESKTOP", DESKTOP_DEFAULT),
                        help="the desktop build's boarding, which reports where things show")
    options = parser.parse_args()
    out = options.out or os.path.join(options.site, "pictures")
    os.makedirs(out, exist_ok=True)
    run = Run(out)
    server, base = serve(options.site)
    profile = tempfile.mkdtemp(prefix="boarding-profile-")
    figures = {}
    browser = None
    try:
        started = time.time()
        layout = Layout(options.desktop)
        print(f"layout from the desktop autoplay ({time.time() - started:.1f} s): play {layout.play_button}, "
              f"stage 1 {layout.stage_1_button}, seats {layout.taken_seat} {layout.free_seat}, "
              f"drags {layout.first_train_drags}")
        browser = Browser(profile=profile, width=WIDTH, height=HEIGHT, scale=SCALE)
        figures["first_frame_ms"] = open_game(browser, base, run, "first visit", layout)
        run.picture(browser, "1-main-menu")
        figures["transfer"] = check_compressed(browser, run)
        run.check("the canvas fills the viewport at the device's pixel ratio",
                  browser.evaluate("canvas.width") == WIDTH * SCALE and browser.evaluate("canvas.height") == HEIGHT * SCALE,
                  browser.evaluate("canvas.width + 'x' + canvas.height"))

        browser.tap(*layout.play_button)
        wait_pixel(browser, layout.free_seat, lambda c: near(c, SEAT_WHITE), 30)
        time.sleep(0.5)
        tutorial_column = browser.column(*TUTORIAL_COLUMN)
        run.picture(browser, "2-stage-1-tutorial")
        run.check("audio started with the first touch",
                  any(s == "running" for s in browser.evaluate("boardingPage.audioContexts.map((c) => c.state)")))
        run.check("the train of stage 1 stands with a taken seat", near(browser.pixel(*layout.taken_seat), TAKEN_RED, 90),
                  str(browser.pixel(*layout.taken_seat)))

        browser.tap(*layout.touch_to_start)
        time.sleep(0.8)
        (a0, a1), (b0, b1) = layout.first_train_drags
        # The system takes the touch while the group is held over its seats: it goes back home.
        browser.drag(*a0, *a1, seconds=0.8, steps=16, hold_at_end=0.4, released=False)
        browser.touch("touchCancel", *a1)
        time.sleep(1.2)
        run.picture(browser, "3-touch-cancelled")
        after_cancel = seated_seats(browser, layout)
        browser.drag(*a0, *a1, seconds=0.8, steps=16, hold_at_end=0.4)
        time.sleep(0.3)
        # The same drag let go seats the group: its seats turn green, where the cancel left them be.
        deadline = time.time() + 5
        while seated_seats(browser, layout) == 0 and time.time() < deadline:
            time.sleep(0.1)
        after_release = seated_seats(browser, layout)
        run.check("a cancelled touch seats nobody, where letting go seats the group",
                  after_cancel == 0 and after_release > 0,
                  f"{after_cancel} seats green after the cancel, {after_release} after letting go")
        run.picture(browser, "3-first-group-walking")
        # The second group is held over its seats while the first walks: the frame time of that moment.
        browser.drag(*b0, *b1, seconds=0.8, steps=16, hold_at_end=1.0, released=False)
        figures["held_and_walking"] = frame_figures(browser)
        run.picture(browser, "4-second-group-held")
        browser.touch("touchEnd", *b1)
        try:
            wait_pixel(browser, layout.taken_seat, lambda c: not near(c, TAKEN_RED, 90), 40)
            run.picture(browser, "5-train-leaving")
            run.check("the first train leaves once both groups are seated", True)
        except TimeoutError as e:
            run.picture(browser, "5-train-not-leaving")
            run.check("the first train leaves once both groups are seated", False, str(e))
        try:
            wait_pixel(browser, layout.taken_seat, lambda c: near(c, SEAT_WHITE), 40)
            time.sleep(0.5)
            run.picture(browser, "6-second-train")
            run.check("the second train comes in", True)
        except TimeoutError as e:
            run.check("the second train comes in", False, str(e))

        # Hidden and shown again: the game's pause notice, the audio suspended while hidden.
        browser.evaluate("""Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
                            document.dispatchEvent(new Event('visibilitychange'))""")
        time.sleep(0.5)
        suspended = browser.evaluate("boardingPage.audioContexts.every((c) => c.state !== 'running')")
        browser.evaluate("""Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
                            document.dispatchEvent(new Event('visibilitychange'))""")
        time.sleep(1.0)
        run.picture(browser, "7-paused-after-hidden")
        run.check("a hidden page suspends its audio", suspended)
        frames = browser.evaluate("boardingPage.frames")
        time.sleep(1.0)
        run.check("frames run again once the page is shown", browser.evaluate("boardingPage.frames") > frames)

        # The back gesture stays on the page and reaches the game as its back key.
        address = browser.evaluate("location.href")
        browser.evaluate("history.back()")
        time.sleep(1.0)
        run.picture(browser, "8-after-back")
        run.check("the back gesture keeps the page", browser.evaluate("location.href") == address)

        run.check("the store was synced to IndexedDB after its writes", browser.evaluate("boardingPage.storeSyncs") > 0)
        problems = browser.problems()
        run.check("no console error on the first visit", not problems, "; ".join(problems))

        # Reloaded: the progress comes back from IndexedDB and the tutorial is not shown again.
        browser.events.clear()
        browser.reload()
        open_game(browser, base, run, "reload", layout)
        run.check("the tutorial flag survives a reload", "Tutorial" in store_text(browser))
        browser.tap(*layout.play_button)
        time.sleep(1.5)
        run.picture(browser, "9-stage-select-after-reload")
        browser.tap(*layout.stage_1_button)
        wait_pixel(browser, layout.free_seat, lambda c: near(c, SEAT_WHITE), 30)
        time.sleep(0.5)
        run.picture(browser, "10-stage-1-after-reload")
        # The tutorial's darkened band crosses the whole width: down the screen's left edge, the
        # same train without it must differ from the tutorial's picture over the band's height.
        changed = sum(not near(a, b, 30) for a, b in zip(browser.column(*TUTORIAL_COLUMN), tutorial_column))
        run.check("after a reload stage 1 starts without the tutorial", changed >= 10,
                  f"{changed} points of the left edge differ from the tutorial's")
        problems = browser.problems()
        run.check("no console error after the reload", not problems, "; ".join(problems))
        two_tabs(browser, base, run, layout)
        browser.close()

        # A new browser process on the same profile: the same progress, now also from the offline copy.
        browser = Browser(profile=profile, width=WIDTH, height=HEIGHT, scale=SCALE)
        open_game(browser, base, run, "new browser", layout)
        run.check("the progress survives a new browser process", "Tutorial" in store_text(browser))
        run.check("the page is served by its service worker's offline copy",
                  browser.evaluate("navigator.serviceWorker.controller !== null"))
        wide_screens(browser, run, layout)
        # Offline: with the server gone, the page comes from the offline copy and the game still plays.
        server.shutdown()
        server.server_close()
        browser.reload()
        open_game(browser, base, run, "offline", layout)
        frames = browser.evaluate("boardingPage.frames")
        time.sleep(1.0)
        run.check("with the server gone the game loads and runs from the offline copy",
                  browser.evaluate("boardingPage.frames") > frames)
        run.picture(browser, "11-offline")
        problems = browser.problems()
        run.check("no console error in the new browser", not problems, "; ".join(problems))
    except Exception as error:  # a step that never came is one failure, with the picture of where it stopped
        run.check("the run reached its end", False, repr(error))
        if browser:
            try:
                run.picture(browser, "stopped-here")
                print("console:", *browser.console_lines()[-15:], sep="\n  ")
            except Exception:
                pass
    finally:
        if browser:
            browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("figures:", json.dumps(figures))
    print(f"{run.passed} passed, {len(run.failures)} failed")
    return 0 if not run.failures else 1


if __name__ == "__main__":
    sys.exit(main())
