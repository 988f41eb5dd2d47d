"""A small client of the browser's DevTools protocol over --remote-debugging-pipe.

Chromium reads commands from its file descriptor 3 and writes answers and events to 4; each message is
one JSON object followed by a NUL byte.
"""
import base64
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


class DevToolsError(RuntimeError):
    pass


def find_chromium():
    for name in (os.environ.get("STUMPCUT_CHROMIUM", ""), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    """Headless Chromium with one page; every call waits for its answer (at most `timeout` seconds)."""

    def __init__(self, executable, width, height, timeout=30.0):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="stumpcut-chromium-")
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()
        # Out of the way of 3 and 4 before the child puts them there.
        child_in = os.dup2(to_browser_read, 100)
        child_out = os.dup2(from_browser_write, 101)
        for fd in (to_browser_read, from_browser_write):
            os.close(fd)

        def place_pipes():
            os.dup2(child_in, 3)
            os.dup2(child_out, 4)

        args = [
            executable, "--headless=new", "--remote-debugging-pipe",
            # WebGL 2 on the CPU: no GPU on a build machine.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required",
            "--user-data-dir=" + self.profile, f"--window-size={width},{height}", "about:blank",
        ]
        # Chromium refuses to start as root with its sandbox on; other users keep it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=place_pipes,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(child_in)
        os.close(child_out)
        self._out = os.fdopen(to_browser_write, "wb", buffering=0)
        self._in = os.fdopen(from_browser_read, "rb", buffering=0)
        self._next_id = 0
        self._answers = {}
        self._answered = threading.Condition()
        self.events = queue.Queue()
        self.console = []  # every console message of the page, in order
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True,
                                 session=False)["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)

    def _read(self):
        buffer = b""
        while True:
            chunk = self._in.read(65536)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self._answered:
                        self._answers[message["id"]] = message
                        self._answered.notify_all()
                    continue
                if message.get("method") == "Runtime.consoleAPICalled":
                    params = message["params"]
                    text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                    self.console.append(text)
                self.events.put(message)
        with self._answered:
            self._answered.notify_all()

    def call(self, method, session=True, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        self._out.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + self.timeout
        with self._answered:
            while self._next_id not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    raise DevToolsError(f"{method}: no answer from the browser")
                self._answered.wait(min(left, 0.5))
            answer = self._answers.pop(self._next_id)
        if "error" in answer:
            raise DevToolsError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0, "radiusX": 1, "radiusY": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def screenshot(self, path=None):
        """The page as a PNG (also written to `path` when given)."""
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as file:
                file.write(data)
        return data

    def wait_console(self, needle, timeout, start=0):
        """The index of the first console message from `start` on that holds `needle`, else None."""
        deadline = time.monotonic() + timeout
        while True:
            for i in range(start, len(self.console)):
                if needle in self.console[i]:
                    return i
            if self.process.poll() is not None or time.monotonic() >= deadline:
                return None
            time.sleep(0.05)

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except DevToolsError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
