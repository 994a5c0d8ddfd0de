#!/usr/bin/env python3
"""The browser build played in headless Chromium, driven over the DevTools protocol as a phone would
be: a phone-sized viewport with touch emulation, real touch events.

It opens the page, goes from the main menu into stage 1, starts the tutorial, drags both groups of the
first train onto free seats (press, drag, release), and waits for the people to walk to their seats
and the train to leave and the next one to come. The page is then reloaded and the browser started
again on the same profile: the progress written during the first visit (the tutorial is done) must be
in IndexedDB and the game must act on it. The page's hidden/shown handling and the back gesture are
checked on the way, and at the end the server is stopped and the page must still load and play from
its service worker's offline copy. No console error and no uncaught exception may appear at any point. A picture of
each screen goes to the output folder.

usage: browser_test.py BUILD_WEB_DIR [--out DIR]   (prints "N passed, N failed" and exits non-zero on
a failure; CHROMIUM names the browser when it is not on PATH)"""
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

# Where things are on that screen, in points (the game lays out by proportion, so these hold at any
# pixel density of this aspect).
PLAY_BUTTON = (180, 448)
PLAY_BUTTON_FILL = (110, 430)
STAGE_1_BUTTON = (110, 172)         # on the stage select, which Play opens once the tutorial is done
TOUCH_TO_START = (180, 448)
TUTORIAL_BAND = (180, 115)          # the darkened band of "Touch anywhere to start"
TAKEN_SEAT = (24, 152)              # row 1, seat 1 (beside its sitter): taken on train 1, free on train 2
FREE_SEAT = (35, 180)               # row 2, seat 1: free on trains 1 and 2
# Train 1 of stage 1: the two-person row (orange) and the two-person column (pink), each pressed where
# the camera shows it and dragged until its ghosts cover two free seats.
FIRST_TRAIN_DRAGS = [((164, 517), (83, 407)), ((74, 425), (131, 352))]

PLAY_RED = (225, 105, 75)
SEAT_WHITE = (250, 250, 250)
TAKEN_RED = (235, 40, 40)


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


def open_game(browser, base, run, label):
    start = time.time()
    browser.navigate(base)
    browser.wait_for("window.boardingPage && boardingPage.frames > 0", timeout=90)
    first_frame = browser.evaluate("boardingPage.firstFrameAt")  # ms since the navigation began
    print(f"{label}: first frame {first_frame:.0f} ms after navigation ({time.time() - start:.1f} s here)")
    wait_pixel(browser, PLAY_BUTTON_FILL, lambda c: near(c, PLAY_RED, 80), 90)
    return first_frame


def store_text(browser):
    """The store's files as the page reads them back from IndexedDB."""
    return browser.evaluate("""(() => {
        const names = Module.FS.readdir('/data').filter((n) => n.startsWith('progress.db'));
        return names.map((n) => new TextDecoder('latin1').decode(Module.FS.readFile('/data/' + n))).join('');
    })()""")


def frame_figures(browser):
    return browser.evaluate("""(() => {
        const w = boardingPage.frameWork.slice(-60), e = boardingPage.frameEnds.slice(-61);
        const gaps = e.slice(1).map((t, i) => t - e[i]);
        const mean = (a) => a.reduce((s, x) => s + x, 0) / Math.max(1, a.length);
        return {work: mean(w), workMax: Math.max(...w), interval: mean(gaps)};
    })()""")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--out", default=None)
    options = parser.parse_args()
    out = options.out or os.path.join(options.site, "pictures")
    os.makedirs(out, exist_ok=True)
    run = Run(out)
    server, base = serve(options.site)
    profile = tempfile.mkdtemp(prefix="boarding-profile-")
    figures = {}
    browser = None
    try:
        browser = Browser(profile=profile, width=WIDTH, height=HEIGHT, scale=SCALE)
        figures["first_frame_ms"] = open_game(browser, base, run, "first visit")
        run.picture(browser, "1-main-menu")
        run.check("the canvas fills the viewport at the device's pixel ratio",
                  browser.evaluate("canvas.width") == WIDTH * SCALE and browser.evaluate("canvas.height") == HEIGHT * SCALE,
                  browser.evaluate("canvas.width + 'x' + canvas.height"))

        browser.tap(*PLAY_BUTTON)
        wait_pixel(browser, FREE_SEAT, lambda c: near(c, SEAT_WHITE), 30)
        time.sleep(0.5)
        tutorial_band = browser.pixel(*TUTORIAL_BAND)
        run.picture(browser, "2-stage-1-tutorial")
        run.check("audio started with the first touch",
                  any(s == "running" for s in browser.evaluate("boardingPage.audioContexts.map((c) => c.state)")))
        run.check("the train of stage 1 stands with a taken seat", near(browser.pixel(*TAKEN_SEAT), TAKEN_RED, 90),
                  str(browser.pixel(*TAKEN_SEAT)))

        browser.tap(*TOUCH_TO_START)
        time.sleep(0.8)
        (a0, a1), (b0, b1) = FIRST_TRAIN_DRAGS
        browser.drag(*a0, *a1, seconds=0.8, steps=16, hold_at_end=0.4)
        time.sleep(0.3)
        run.picture(browser, "3-first-group-walking")
        # The second group is held over its seats while the first walks: the frame time of that moment.
        browser.drag(*b0, *b1, seconds=0.8, steps=16, hold_at_end=1.0, released=False)
        figures["held_and_walking"] = frame_figures(browser)
        run.picture(browser, "4-second-group-held")
        browser.touch("touchEnd", *b1)
        try:
            wait_pixel(browser, TAKEN_SEAT, lambda c: not near(c, TAKEN_RED, 90), 40)
            run.picture(browser, "5-train-leaving")
            run.check("the first train leaves once both groups are seated", True)
        except TimeoutError as e:
            run.picture(browser, "5-train-not-leaving")
            run.check("the first train leaves once both groups are seated", False, str(e))
        try:
            wait_pixel(browser, TAKEN_SEAT, lambda c: near(c, SEAT_WHITE), 40)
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
        open_game(browser, base, run, "reload")
        run.check("the tutorial flag survives a reload", "Tutorial" in store_text(browser))
        browser.tap(*PLAY_BUTTON)
        time.sleep(1.5)
        run.picture(browser, "9-stage-select-after-reload")
        browser.tap(*STAGE_1_BUTTON)
        wait_pixel(browser, FREE_SEAT, lambda c: near(c, SEAT_WHITE), 30)
        time.sleep(0.5)
        run.picture(browser, "10-stage-1-after-reload")
        band = browser.pixel(*TUTORIAL_BAND)
        run.check("after a reload stage 1 starts without the tutorial", not near(band, tutorial_band, 30),
                  f"{band} vs tutorial {tutorial_band}")
        problems = browser.problems()
        run.check("no console error after the reload", not problems, "; ".join(problems))
        browser.close()

        # A new browser process on the same profile: the same progress, now also from the offline copy.
        browser = Browser(profile=profile, width=WIDTH, height=HEIGHT, scale=SCALE)
        open_game(browser, base, run, "new browser")
        run.check("the progress survives a new browser process", "Tutorial" in store_text(browser))
        run.check("the page is served by its service worker's offline copy",
                  browser.evaluate("navigator.serviceWorker.controller !== null"))
        # Offline: with the server gone, the page comes from the offline copy and the game still plays.
        server.shutdown()
        server.server_close()
        browser.reload()
        open_game(browser, base, run, "offline")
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
