#!/usr/bin/env python3
"""Runs the browser build in headless Chromium and checks it against the desktop build.

- The page played on a first visit: its first frame drawn.
- Every scenario file natively (headless, a fresh data folder) and in the browser (headless, a fresh
  in-memory data folder): the exit codes and the output (the file named by its name alone) must match.
- tests/web/menu_and_mission.scn in a window on both: each screenshot's pixels where the desktop draws
  the menu's title and buttons and the mission's sky and HUD, and the browser's pictures beside the
  desktop's.
- Saves: the game played on a profile the browser keeps; a save made, the browser closed and started
  again on that profile, the save found; a second tab on the same save runs without saving.
- A tap whose finger goes down and up between two frames opens the store.

usage: web/test_web.py SITE_DIR NATIVE_EXE SCENARIO.scn... [--timeout SECONDS] [--pictures DIR]
(--pictures keeps the look scenario's pictures there, as desktop-NAME.png and browser-NAME.png)
"""

import argparse
import base64
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chromium import Chromium, ProtocolError, Site  # noqa: E402

REPORT = "huntdownReport"
LOOK = pathlib.Path(__file__).resolve().parent.parent / "tests" / "web" / "menu_and_mission.scn"
WIDTH, HEIGHT = 1280, 720
# Where the menu's PLAY button is, in the page's pixels; it opens the weapon store.
PLAY_BUTTON = (640, 330)

# The page's pictures as RGBA bytes, decoded by the browser (a PNG file of its file system, or given);
# bytes as base64.
DECODE_JS = """
async function huntdownPixels(png) {
  const bitmap = await createImageBitmap(new Blob([png], {type: "image/png"}),
                                         {colorSpaceConversion: "none", premultiplyAlpha: "none"});
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext("2d");
  context.drawImage(bitmap, 0, 0);
  const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
  return JSON.stringify({width: bitmap.width, height: bitmap.height, rgba: huntdownBase64(rgba)});
}
function huntdownBase64(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}
"""


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, ok, name, detail=""):
        print(f"{'ok  ' if ok else 'FAIL'} {name}" + (f": {detail}" if detail else ""), flush=True)
        if not ok:
            self.failures.append(name)
        return ok


class Picture:
    def __init__(self, decoded):
        self.width, self.height = decoded["width"], decoded["height"]
        self.rgba = base64.b64decode(decoded["rgba"])

    def count(self, x, y, w, h, accept):
        n = 0
        for row in range(y, y + h):
            start = (row * self.width + x) * 4
            for i in range(start, start + w * 4, 4):
                n += accept(self.rgba[i], self.rgba[i + 1], self.rgba[i + 2])
        return n

    def difference(self, other):
        """The mean difference of the colour channels, and the share of pixels off by more than 48."""
        a, b = self.rgba, other.rgba
        total = far = 0
        for i in range(0, len(a), 4):
            d = (abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
            total += sum(d)
            far += max(d) > 48
        pixels = len(a) // 4
        return total / (3 * pixels), far / pixels


def bright(r, g, b):
    return r > 200 and g > 200 and b > 200


def green(r, g, b):
    return g > 130 and r < 90 and b < 90


def red(r, g, b):
    return r > 160 and g < 70 and b < 70


def orange(r, g, b):
    return r > 130 and 80 < g < 150 and b < 60


def yellow(r, g, b):
    return r > 190 and g > 150 and b < 90


# What each picture shows where the desktop draws it: (what, x, y, width, height, colour, at least
# that many pixels of the colour there).
EXPECTED = {
    "menu": [
        ("not black", 0, 0, WIDTH, HEIGHT, lambda r, g, b: max(r, g, b) > 12, WIDTH * HEIGHT // 2),
        ("the green PLAY button", 450, 280, 380, 100, green, 30000),
        ("the bright title", 360, 100, 560, 80, bright, 3000),
        ("the coin icon", 1038, 30, 36, 36, orange, 800),
        ("the red EXIT button", 1060, 620, 180, 60, red, 8000),
    ],
    "mission": [
        ("the sky", 400, 150, 400, 40, lambda r, g, b: b > r and b > 120, 12000),
        ("the crosshair", 637, 357, 6, 6, bright, 36),
        ("the mission timer", 560, 25, 160, 45, bright, 300),
        ("the health bar", 30, 100, 290, 18, red, 4000),
        ("the kills label", 30, 30, 60, 36, yellow, 60),
        ("the FIRE button", 1072, 512, 160, 160, red, 15000),
    ],
}


def check_picture(checks, picture, name, where):
    for what, x, y, w, h, accept, least in EXPECTED[name]:
        n = picture.count(x, y, w, h, accept)
        checks.check(n >= least, f"{where} {name}: {what}", f"{n} pixels")


def run_native(exe, scenario, timeout, window=False):
    """Exit code, output and seconds of a native run in a fresh data folder (also its working folder)."""
    with tempfile.TemporaryDirectory(prefix="huntdown-scenario-") as data:
        command = [str(exe.resolve()), "--exec", str(scenario.resolve()), "--data-dir", data]
        if window:
            command = ["xvfb-run", "-a", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24", *command, "--seed", "1"]
        else:
            command.insert(1, "--headless")
        started = time.monotonic()
        result = subprocess.run(command, cwd=data, capture_output=True, text=True, timeout=timeout)
        pictures = {png.stem: png.read_bytes() for png in pathlib.Path(data).glob("*.png")}
        return result.returncode, result.stdout + result.stderr, time.monotonic() - started, pictures


def run_in_browser(browser, url, timeout, keep_open=False):
    page = browser.open_page()
    try:
        page.add_binding(REPORT)
        started = time.monotonic()
        page.navigate(url)
        payload = page.wait_binding(REPORT, timeout)
        elapsed = time.monotonic() - started
    finally:
        if not keep_open:
            page.close()
    result = json.loads(payload) if payload else {"abort": f"no result in {timeout} s"}
    return (result, elapsed, page) if keep_open else (result, elapsed)


def lines(text, path):
    """The output's lines, with the scenario file's path cut down to its name."""
    return text.replace(str(path), path.name).strip().splitlines()


def indent(text):
    return "".join("    " + line + "\n" for line in text.rstrip().splitlines())


def first_visit(checks, browser, site):
    page = browser.open_page()
    page.navigate(site.url)
    timings = page.wait_for("huntdownPage.timings.firstFrame && huntdownPage.timings", 60)
    page.close()
    if checks.check(bool(timings), "index.html: a first visit draws its first frame"):
        print(f"     runtime ready {timings['ready']} ms, first frame {timings['firstFrame']} ms after "
              f"navigation; the saves loaded in {timings['savesLoaded']} ms (the game waited "
              f"{timings['savesWaited']} ms for them)", flush=True)


def scenarios(checks, browser, site, native, files, prefixes, timeout):
    passed = 0
    for scenario in files:
        native_code, native_output, native_seconds, _ = run_native(native, scenario, timeout)
        try:
            url = f"{site.url}index.html?exec={prefixes[scenario.resolve().parent]}/{scenario.name}"
            result, browser_seconds = run_in_browser(browser, url, timeout)
        except ProtocolError as error:
            result, browser_seconds = {"abort": str(error)}, 0.0
        code = result.get("code")
        browser_output = result.get("output", "")
        same = lines(browser_output, pathlib.Path("/scenarios") / scenario.name) == lines(
            native_output, scenario.resolve())
        timing = f"native {native_seconds:.1f} s, browser {browser_seconds:.1f} s"
        if code == native_code and same:
            passed += 1
            print(f"ok   {scenario.name}: exit {code} ({timing})", flush=True)
            continue
        checks.failures.append(scenario.name)
        got = f"exit {code}" if code is not None else f"stopped: {result.get('abort')}"
        print(f"FAIL {scenario.name}: browser {got}, native exit {native_code}"
              f"{'' if same else ', the output differs'} ({timing})")
        print("  browser output:\n" + indent(browser_output), end="")
        print("  native output:\n" + indent(native_output), end="", flush=True)
    print(f"{passed} of {len(files)} scenarios end in the browser as natively", flush=True)


def look(checks, browser, site, native, timeout, keep=None):
    native_code, native_output, _, native_pngs = run_native(native, LOOK, timeout, window=True)
    if not checks.check(native_code == 0 and len(native_pngs) == 2, "the look scenario in a desktop window",
                        f"exit {native_code}"):
        print(indent(native_output), end="")
        return
    result, seconds, page = run_in_browser(
        browser, f"{site.url}index.html?exec=web/{LOOK.name}&window&args=--seed%201", timeout, keep_open=True)
    try:
        if not checks.check(result.get("code") == 0, "the look scenario in the browser's window",
                            f"{result.get('code', result.get('abort'))} after {seconds:.1f} s"):
            print(indent(result.get("output", "")), end="")
            return
        page.evaluate(DECODE_JS)
        for name in EXPECTED:
            if keep:
                keep.mkdir(parents=True, exist_ok=True)
                (keep / f"desktop-{name}.png").write_bytes(native_pngs[name])
                png = page.evaluate(f"huntdownBase64(huntdownPage.game.FS.readFile('/{name}.png'))")
                (keep / f"browser-{name}.png").write_bytes(base64.b64decode(png))
            browser_picture = Picture(json.loads(page.evaluate(
                f"huntdownPixels(huntdownPage.game.FS.readFile('/{name}.png'))", timeout=60)))
            encoded = base64.b64encode(native_pngs[name]).decode()
            desktop_picture = Picture(json.loads(page.evaluate(
                f"huntdownPixels(Uint8Array.from(atob('{encoded}'), c => c.charCodeAt(0)))", timeout=60)))
            size = (browser_picture.width, browser_picture.height)
            if not checks.check(size == (WIDTH, HEIGHT), f"the browser's {name} picture is {WIDTH} x {HEIGHT}",
                                f"{size[0]} x {size[1]}"):
                continue
            check_picture(checks, desktop_picture, name, "desktop")
            check_picture(checks, browser_picture, name, "browser")
            mean, far = browser_picture.difference(desktop_picture)
            checks.check(mean < 2.0 and far < 0.005, f"the browser draws the {name} as the desktop does",
                         f"mean difference {mean:.3f} of 255, {far:.4%} of the pixels far off")
    finally:
        page.close()


def play_page(browser, site):
    """A page playing the game (on the browser's profile), once its first frame is drawn."""
    page = browser.open_page()
    page.navigate(site.url)
    if not page.wait_for("huntdownPage.timings.firstFrame", 60):
        raise ProtocolError("the game did not draw its first frame")
    return page


def console(page, line):
    return page.evaluate(f"huntdownPage.game.console({json.dumps(line)})")


def until_console(page, line, timeout=20):
    """Whether the console line holds ("ok") within the timeout, polled between frames."""
    return page.wait_for(f"huntdownPage.game.console({json.dumps(line)}) === 'ok'", timeout) is not None


def saves_and_tap(checks, site):
    writes, loaded = [], None
    with tempfile.TemporaryDirectory(prefix="huntdown-profile-") as profile:
        with Chromium(profile=profile) as browser:
            page = play_page(browser, site)
            console(page, "load Menu")
            checks.check(until_console(page, "expect store TotalCoins 500"), "the menu saves a new player's coins")
            before = page.evaluate("huntdownPage.saves.writes.length")
            checks.check(console(page, "store set TotalCoins 4321") == "ok", "a save made")
            stored = page.wait_for(f"huntdownPage.saves.writes.length > {before} && !huntdownPage.saves.inFlight"
                                   " && JSON.stringify(huntdownPage.saves.writes)", 20)
            checks.check(bool(stored), "the save is pushed to IndexedDB")
            writes = [write["ms"] for write in json.loads(stored or "[]")]

            # The menu's EXIT, then QUIT: back to the page's start screen, whose PLAY starts the game
            # again on the saves the page keeps.
            console(page, "press Exit")
            until_console(page, "press ExitOK", 5)
            checks.check(page.wait_for("!document.getElementById('start').hidden", 10) is not None,
                         "Quit goes back to the page's start screen")
            page.evaluate("document.getElementById('play').click()")
            checks.check(page.wait_for("huntdownPage.drawn === 2", 30) is not None
                         and console(page, "expect store TotalCoins 4321") == "ok",
                         "its PLAY starts the game again with the save")

            other = play_page(browser, site)
            refusal = other.evaluate("huntdownPage.saves.refusal")
            checks.check(bool(refusal), "a second tab on the same save is noticed", refusal)
            line = f"Settings store cannot be placed ({refusal}); settings will not be saved in this run"
            checks.check(line in other.evaluate("huntdownPage.output"), "the second tab runs without saving")
            console(other, "store set TotalCoins 1")
            time.sleep(0.5)
            checks.check(other.evaluate("huntdownPage.saves.writes.length") == 0, "the second tab writes nothing")
            other.close()
            page.close()
        # The tabs and the browser are closed; a new one on the same profile.
        with Chromium(profile=profile) as browser:
            page = play_page(browser, site)
            checks.check(console(page, "expect store TotalCoins 4321") == "ok",
                         "the save is found after the browser was closed and started again")
            loaded = page.evaluate("JSON.stringify(huntdownPage.timings)")
            console(page, "load Menu")
            until_console(page, "expect scene Menu")
            checks.check(console(page, "expect inactive WeaponStore") == "ok", "the menu shows no store")
            # The main loop waits while the finger goes down and up: both reach the same frame.
            page.evaluate("huntdownPage.game.pauseMainLoop()")
            page.tap(*PLAY_BUTTON)
            page.evaluate("huntdownPage.game.resumeMainLoop()")
            checks.check(until_console(page, "expect active WeaponStore", 5),
                         "a tap whose down and up land in one frame opens the store")
    if writes:
        print(f"     IndexedDB held each save {statistics.median(writes):.0f} ms (median; "
              f"{min(writes):.0f}-{max(writes):.0f} ms) after its frame; a returning visit: {loaded}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("native", type=pathlib.Path)
    parser.add_argument("scenarios", type=pathlib.Path, nargs="+")
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--pictures", type=pathlib.Path)
    args = parser.parse_args()
    # Each folder of scenario files is served under a prefix of its own.
    folders = sorted({s.resolve().parent for s in args.scenarios})
    prefixes = {folder: f"scenarios{i}" for i, folder in enumerate(folders)}
    mounts = {prefix: folder for folder, prefix in prefixes.items()}
    mounts["web"] = LOOK.parent

    checks = Checks()
    with Site(args.site, mounts) as site:
        with Chromium() as browser:
            first_visit(checks, browser, site)
            scenarios(checks, browser, site, args.native, args.scenarios, prefixes, args.timeout)
            look(checks, browser, site, args.native, args.timeout, args.pictures)
        saves_and_tap(checks, site)
    if checks.failures:
        print(f"{len(checks.failures)} checks failed: {', '.join(checks.failures)}")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
