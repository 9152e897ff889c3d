"""Headless Chromium driven over the DevTools protocol on a pipe, and a local server for the site.

Debian's chromium package, started with a fresh profile and no network services of its own; the
protocol runs over --remote-debugging-pipe (fd 3 in, fd 4 out, one JSON message per NUL), so no
port is opened and no module beyond Python's own is needed.
"""

import fcntl
import functools
import http.server
import json
import os
import pathlib
import queue
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.parse

CHROMIUM = "/usr/bin/chromium"


class ProtocolError(RuntimeError):
    pass


# WebGL2 drawn on the CPU by SwiftShader through ANGLE, as on a machine without a GPU.
SWIFTSHADER = ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"]


class Chromium:
    """One browser; pages are opened as targets and driven through their sessions.

    With `profile` the browser keeps its profile (IndexedDB and all) in that folder, for a later
    browser to start on; without, a new one is made and removed on close."""

    def __init__(self, extra_flags=(), profile=None):
        self.own_profile = profile is None
        self.profile = tempfile.mkdtemp(prefix="huntdown-chromium-") if profile is None else str(profile)
        flags = [
            "--headless", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            *SWIFTSHADER, "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
        ]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        commands_read, commands_write = os.pipe()
        replies_read, replies_write = os.pipe()
        # Above the child's fds 3 and 4, so placing them there clobbers nothing.
        child_in = fcntl.fcntl(commands_read, fcntl.F_DUPFD, 10)
        child_out = fcntl.fcntl(replies_write, fcntl.F_DUPFD, 10)

        def place_pipes():
            os.dup2(child_in, 3)
            os.dup2(child_out, 4)

        self.process = subprocess.Popen(
            [CHROMIUM, *flags, *extra_flags, "about:blank"], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(3, 4), preexec_fn=place_pipes)
        for fd in (commands_read, replies_write, child_in, child_out):
            os.close(fd)
        self.commands = os.fdopen(commands_write, "wb", buffering=0)
        self.replies = os.fdopen(replies_read, "rb", buffering=0)
        self.next_id = 0
        self.lock = threading.Lock()
        self.waiting = {}  # message id -> queue for its reply
        self.events = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while chunk := self.replies.read(65536):
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            for raw in messages:
                message = json.loads(raw)
                if "id" in message:
                    with self.lock:
                        reply = self.waiting.pop(message["id"], None)
                    if reply:
                        reply.put(message)
                else:
                    self.events.put(message)
        self.events.put({"method": "closed"})

    def send(self, method, params=None, session=None, timeout=30):
        with self.lock:
            self.next_id += 1
            message_id = self.next_id
            reply = self.waiting[message_id] = queue.Queue()
        message = {"id": message_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.commands.write(json.dumps(message).encode() + b"\0")
        try:
            answer = reply.get(timeout=timeout)
        except queue.Empty:
            raise ProtocolError(f"{method}: no answer in {timeout} s") from None
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def wait_event(self, accept, timeout):
        """The first event accept(event) takes, dropping the others before it."""
        deadline = time.monotonic() + timeout
        while (left := deadline - time.monotonic()) > 0:
            try:
                event = self.events.get(timeout=left)
            except queue.Empty:
                break
            if event.get("method") == "closed":
                raise ProtocolError("the browser closed")
            if accept(event):
                return event
        return None

    def open_page(self, width=1280, height=720):
        """A new tab whose page is `width` x `height` CSS pixels, one device pixel each."""
        target = self.send("Target.createTarget", {"url": "about:blank"})
        session = self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})
        page = Page(self, target["targetId"], session["sessionId"])
        page.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        return page

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
            self.process.wait(timeout=10)
        except (ProtocolError, OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def add_binding(self, name):
        """window.NAME(text) in the page becomes a Runtime.bindingCalled event."""
        self.send("Runtime.addBinding", {"name": name})

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression in the page, awaited when it is a promise."""
        answer = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            raise ProtocolError(details.get("exception", {}).get("description") or details.get("text"))
        return answer["result"].get("value")

    def wait_for(self, expression, timeout):
        """The first truthy value of the expression, polled (while the page that defines its names
        loads, they are not there yet); None after the timeout."""
        guarded = f"(() => {{ try {{ return ({expression}); }} catch (e) {{ if (e instanceof ReferenceError) " \
                  "return null; throw e; } })()"
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if value := self.evaluate(guarded):
                return value
            time.sleep(0.05)
        return None

    def tap(self, x, y):
        """A finger down and up at (x, y) in CSS pixels, as a touch screen sends them."""
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def wait_binding(self, name, timeout):
        """The text the page passed to window.NAME, or None after the timeout."""
        event = self.browser.wait_event(
            lambda e: e.get("method") == "Runtime.bindingCalled" and e.get("sessionId") == self.session
            and e["params"]["name"] == name, timeout)
        return event["params"]["payload"] if event else None

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})


class Site:
    """Serves ROOT (and more folders under URL prefixes) on 127.0.0.1 at a free port."""

    def __init__(self, root, mounts=None):
        mounts = {prefix.strip("/"): pathlib.Path(folder) for prefix, folder in (mounts or {}).items()}

        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                first, _, rest = path.lstrip("/").partition("/")
                if first not in mounts:
                    return super().translate_path(path)
                folder = mounts[first].resolve()
                file = (folder / urllib.parse.unquote(rest.split("?")[0])).resolve()
                return str(file) if file.is_relative_to(folder) else str(folder / "-")

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=str(root)))
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
