#!/usr/bin/env python3
"""The browser build played as a player meets it: in headless Chromium, with a finger.

browser_play.py WEB_DIR PICTURES_DIR

Serves WEB_DIR (build/web) on 127.0.0.1, opens stumpcut.html?report in a fresh browser profile, waits
for the start screen, taps play, then for each ring holds on the stump and drags down to the next one
until the level-complete screen comes. Closing the page must print the report line (slices cut, coins);
the page opened again must start with the coins saved, and stand still while it has lost focus. Pictures of the page mid-cut and of the reveal go
to PICTURES_DIR, and the figures (first frame, frame times) are printed. Exit 77: nothing to test with
(no build, no browser).
"""
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "testing"))
import devtools  # noqa: E402
from png_pixels import png_pixels  # noqa: E402

WIDTH, HEIGHT = 360, 640
PLAY_BUTTON = (0.5, 0.677)  # where the start screen's play button is, as parts of the page
ROUNDS = 20                 # hold-and-drag rounds before the level must be complete (5 rings)
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fail(message):
    print("browser test: FAIL: " + message, flush=True)
    sys.exit(1)


def distinct_colours(data):
    """How many different colours a coarse grid over the picture finds (1 for a blank page)."""
    width, height, channels, rows = png_pixels(data)
    seen = set()
    for y in range(0, height, 8):
        for x in range(0, width, 8):
            seen.add(rows[y][x * channels:x * channels + 3])
    return len(seen)


def report_of(browser, start):
    """The JSON report line the page printed from console message `start` on, or None."""
    index = browser.wait_console('"slicesCut"', 10, start)
    return json.loads(browser.console[index]) if index is not None else None


def tap(browser, x, y, hold=0.1):
    browser.touch("touchStart", x, y)
    time.sleep(hold)
    browser.touch("touchEnd")


class Watch:
    """Waits while looking at the page: a picture every half second, and the moment the level-complete
    screen came (the reveal is shortly before it)."""

    def __init__(self, browser, start):
        self.browser, self.start = browser, start
        self.pictures = []  # (time, PNG), the last few
        self.completed_at = None
        self.finger = None  # where the finger is down, if it is

    def wait(self, seconds, pictures=True):
        end = time.monotonic() + seconds
        while True:
            now = time.monotonic()
            if self.completed_at is None and self.browser.wait_console("LevelCompleteScreen", 0, self.start) is not None:
                self.completed_at = now
            if pictures and self.completed_at is None and (not self.pictures or now - self.pictures[-1][0] >= 0.5):
                self.pictures = self.pictures[-7:] + [(now, self.snap())]
            if now >= end:
                return
            time.sleep(min(0.1, end - now))

    def snap(self):
        """A picture; a finger that was down is put down again (a picture ends the page's touches)."""
        picture = self.browser.screenshot(None)
        if self.finger:
            self.browser.touch("touchEnd")
            self.browser.touch("touchStart", *self.finger)
        return picture

    def down(self, x, y):
        self.finger = (x, y)
        self.browser.touch("touchStart", x, y)

    def move(self, x, y):
        self.finger = (x, y)
        self.browser.touch("touchMove", x, y)

    def up(self):
        self.finger = None
        self.browser.touch("touchEnd")

    def picture_before_completion(self, seconds):
        chosen = [png for at, png in self.pictures if at <= self.completed_at - seconds]
        return chosen[-1] if chosen else self.pictures[0][1]


def play(browser, url, pictures):
    """Plays one level by touch; returns the first frame's time, the frame times and the pictures."""
    browser.navigate(url)
    if browser.wait_console("pushed StartScreen", 90) is None:
        fail("the start screen never came (console: %s)" % browser.console[-5:])
    first_frame = browser.evaluate("Module.stumpcutFirstFrame")
    watch = Watch(browser, len(browser.console))
    watch.wait(1.5, pictures=False)  # the screen's own fade-in, as a player looks before tapping
    tap(browser, WIDTH * PLAY_BUTTON[0], HEIGHT * PLAY_BUTTON[1])
    watch.wait(2.0, pictures=False)  # the saw moves to the stump
    centre = (WIDTH * 0.5, HEIGHT * 0.5)
    mid_cut = None
    for ring in range(ROUNDS):
        watch.down(*centre)
        # Hold: the saw runs along the ring. Pictures are taken from the fourth ring on, when the reveal
        # may come (each one slows the software renderer down).
        watch.wait(2.0, pictures=ring >= 3)
        if mid_cut is None and ring == 1:
            mid_cut = watch.snap()
        watch.wait(3.5, pictures=ring >= 3)
        # Drag down, a few pixels at a time: once the ring is cut the saw follows to the next one.
        y = centre[1]
        for _ in range(40):
            y += 5
            watch.move(centre[0], y)
            watch.wait(0.03, pictures=False)
        watch.up()
        watch.wait(0.5, pictures=ring >= 3)
        if watch.completed_at is not None:
            break
    print(f"browser test: the level took {ring + 1} rounds of hold and drag", flush=True)
    if watch.completed_at is None:
        fail(f"the level was not complete after {ROUNDS} rounds of hold and drag")
    reveal = watch.picture_before_completion(1.0)
    watch.wait(1.0, pictures=False)
    for name, picture in (("mid-cut", mid_cut), ("reveal", reveal)):
        with open(os.path.join(pictures, name + ".png"), "wb") as file:
            file.write(picture)
    return first_frame, browser.evaluate("Module.stumpcutFrameTimes"), mid_cut, reveal


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    web_dir, pictures = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(web_dir, "stumpcut.html")):
        print(f"browser test: skipped: no browser build in {web_dir} (bash scripts/web makes it)")
        return 77
    chromium = devtools.find_chromium()
    if not chromium:
        print("browser test: skipped: no chromium on PATH (scripts/setup installs it)")
        return 77
    os.makedirs(pictures, exist_ok=True)
    server = subprocess.Popen([sys.executable, os.path.join(REPO, "tools", "web", "serve.py"), web_dir,
                               "--port", "0"], stdout=subprocess.PIPE, text=True)
    browser = None
    try:
        address = server.stdout.readline().split(" at ")[-1].split(" ")[0]
        if not address.startswith("http://127.0.0.1:"):
            fail("the server did not start")
        url = address + "?report"
        browser = devtools.Browser(chromium, WIDTH, HEIGHT)
        load_started = time.monotonic()
        first_frame, frame_times, mid_cut, reveal = play(browser, url, pictures)
        played = time.monotonic() - load_started

        for name, picture in (("mid-cut", mid_cut), ("reveal", reveal)):
            colours = distinct_colours(picture)
            if colours < 8:
                fail(f"the {name} picture is blank ({colours} colours)")

        # Reloading the page is quitting the game: it prints its report line as it goes.
        before_reload = len(browser.console)
        browser.call("Page.reload")
        first = report_of(browser, before_reload)
        if first is None:
            fail("closing the page printed no report line")
        if first["slicesCut"] < 1 or first["levelsCompleted"] < 1 or first["coins"] < 100:
            fail("the played level is not in the report: " + json.dumps(first))
        if browser.wait_console("pushed StartScreen", 90, before_reload) is None:
            fail("the reloaded page never showed the start screen")
        # The page losing focus pauses the game: no frame is drawn until it comes back.
        browser.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
        time.sleep(0.3)
        held = browser.evaluate("Module.stumpcutFrames")
        time.sleep(1.0)
        if browser.evaluate("Module.stumpcutFrames") != held:
            fail("the game went on drawing while the page had lost focus")
        browser.evaluate("window.dispatchEvent(new FocusEvent('focus'))")
        time.sleep(0.5)
        if browser.evaluate("Module.stumpcutFrames") <= held:
            fail("the game did not come back when the page had focus again")
        before_leaving = len(browser.console)
        browser.navigate("about:blank")
        second = report_of(browser, before_leaving)
        if second is None:
            fail("leaving the reloaded page printed no report line")
        if second["coins"] != first["coins"] or second["levelsCompleted"] != first["levelsCompleted"]:
            fail(f"the saved progress did not survive the reload: {first} then {second}")

        median = statistics.median(frame_times) if frame_times else float("nan")
        print(f"browser test: first frame {first_frame:.0f} ms after the page started loading; median frame "
              f"{median:.1f} ms over {len(frame_times)} frames; play took {played:.0f} s", flush=True)
        print(f"browser test: report {json.dumps(first)}")
        print(f"browser test: reloaded with {second['coins']} coins and {second['levelsCompleted']} level(s)")
        print(f"browser test: pictures {os.path.join(pictures, 'mid-cut.png')} and "
              f"{os.path.join(pictures, 'reveal.png')}")
        print("browser test: 1 passed, 0 failed")
        return 0
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
