#!/usr/bin/env python3
"""The browser build's figures, measured in headless Chromium drawing with SwiftShader, each beside
the desktop build's under Mesa's llvmpipe, as bench/Figures.h prints them:

  figure | NAME | VALUE | COMPARISON | TARGET | ok/MISSED

usage: bench/web_bench.py SITE_DIR NATIVE_EXE [--runs N]   (on an X display: make bench-web runs it in Xvfb)
"""

import argparse
import gzip
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "web"))
from chromium import Chromium, Site  # noqa: E402

MB = 1024 * 1024
# A mission at 1280 x 720 with fourteen enemies hunting the player (as tests/e2e/enemies_in_view.scn).
MISSION = """adnet fill 0
store set Instr 1
store set SelectLevel 101
set levelEnemies 14
set timeCount 300
load Only_de_dust
press Objective-Panel/Start
wait 2
"""
MISSION_FRAMES = 600


def figure(name, value, comparison, target="", met=True):
    print(f"figure | {name} | {value} | {comparison} | {target} | {'-' if not target else 'ok' if met else 'MISSED'}",
          flush=True)


def gzipped(path):
    return len(gzip.compress(path.read_bytes(), 9))


def downloads(site_dir):
    wasm = site_dir / "huntdown.wasm"
    figure("huntdown.wasm", f"{wasm.stat().st_size / MB:.2f} MB, {gzipped(wasm) / MB:.2f} MB gzipped", "-",
           "<= 4 MB, 1.5 MB gzipped", wasm.stat().st_size <= 4 * MB and gzipped(wasm) <= 1.5 * MB)
    first_visit = ["index.html", "saves.js", "page.js", "manifest.webmanifest", "huntdown.js", "huntdown.wasm",
                   "huntdown.data"]
    total = sum(gzipped(site_dir / name) for name in first_visit)
    figure("a first visit downloads", f"{total / MB:.2f} MB gzipped",
           f"the assets {gzipped(site_dir / 'huntdown.data') / MB:.2f} of it", "<= 3 MB gzipped", total <= 3 * MB)


def native_seconds(exe, scenario_text):
    with tempfile.TemporaryDirectory(prefix="huntdown-bench-") as data:
        scenario = pathlib.Path(data) / "bench.scn"
        scenario.write_text(scenario_text)
        command = [str(exe.resolve()), "--seed", "1", "--exec", str(scenario), "--data-dir", data]
        started = time.monotonic()
        subprocess.run(command, cwd=data, check=True, capture_output=True)
        return time.monotonic() - started


def browser_seconds(browser, site, folder, name, scenario_text):
    (folder / name).write_text(scenario_text)
    page = browser.open_page()
    page.add_binding("huntdownReport")
    started = time.monotonic()
    page.navigate(f"{site.url}index.html?exec=bench/{name}&window&args=--seed%201")
    result = json.loads(page.wait_binding("huntdownReport", 600) or '{"abort": "no result"}')
    elapsed = time.monotonic() - started
    page.close()
    if result.get("code") != 0:
        raise RuntimeError(f"{name} in the browser: {result}")
    return elapsed


def mission_frames(exe, browser, site, folder, runs):
    """Frames per second of the mission, each frame drawn and run as soon as the one before is done:
    the difference between the mission with and without its frames, over their count."""
    frames = MISSION + f"frames {MISSION_FRAMES}\n"
    desktop = statistics.median(
        MISSION_FRAMES / (native_seconds(exe, frames) - native_seconds(exe, MISSION)) for _ in range(runs))
    browser_fps = statistics.median(
        MISSION_FRAMES / (browser_seconds(browser, site, folder, f"frames{i}.scn", frames) -
                          browser_seconds(browser, site, folder, f"setup{i}.scn", MISSION)) for i in range(runs))
    figure("a mission at 1280 x 720, frames as fast as they go", f"{browser_fps:.0f} fps (SwiftShader)",
           f"desktop {desktop:.0f} fps (llvmpipe)", ">= 30 fps", browser_fps >= 30)


def played_mission_fps(browser, site):
    """Frames per second of the mission played in the page, paced by the browser's animation frames."""
    page = browser.open_page()
    page.navigate(site.url)
    page.wait_for("huntdownPage.timings.firstFrame", 60)
    page.evaluate("(() => { const game = huntdownPage.game, before = game.postMainLoop; game.frames = 0;"
                  " game.postMainLoop = () => { before(); game.frames += 1; }; })()")
    def console(line):
        return page.evaluate(f"huntdownPage.game.console({json.dumps(line)})")

    # The in-game console queues the load; the mission starts once it is there.
    for line in MISSION.splitlines():
        if not line.startswith(("press", "wait")):
            console(line)
    deadline = time.monotonic() + 30
    while console("expect active GamePlayPanel") != "ok" and time.monotonic() < deadline:
        console("press Objective-Panel/Start")
        time.sleep(0.2)
    time.sleep(1)
    samples = []
    for _ in range(5):
        first = page.evaluate("huntdownPage.game.frames")
        time.sleep(2)
        samples.append((page.evaluate("huntdownPage.game.frames") - first) / 2)
    fps = statistics.median(samples)
    page.close()
    figure("a mission at 1280 x 720, played", f"{fps:.0f} fps (SwiftShader, animation frames)",
           "the display's rate caps it", ">= 30 fps", fps >= 30)


def start(exe, site, runs):
    visits = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory(prefix="huntdown-profile-") as profile:
            for visit in ("first", "returning"):
                with Chromium(profile=profile) as browser:
                    page = browser.open_page()
                    page.navigate(site.url)
                    timings = page.wait_for("huntdownPage.timings.firstFrame && huntdownPage.timings", 60)
                    if visit == "first":
                        page.evaluate("huntdownPage.game.console('store set TotalCoins 500')")
                        page.wait_for("huntdownPage.saves.writes.length > 0 && !huntdownPage.saves.inFlight", 20)
                    visits.append((visit, timings))
    first = [t for v, t in visits if v == "first"]
    returning = [t for v, t in visits if v == "returning"]
    desktop = statistics.median(native_seconds(exe, "frames 1\n") for _ in range(runs)) * 1000
    for label, group in (("a first visit", first), ("a returning visit", returning)):
        frame = statistics.median(t["firstFrame"] for t in group)
        figure(f"{label}: navigation to the first drawn frame",
               f"{frame:.0f} ms (runtime ready at {statistics.median(t['ready'] for t in group):.0f} ms)",
               f"desktop: start to the end of a one-frame window run {desktop:.0f} ms", "<= 2000 ms", frame <= 2000)
    loaded = statistics.median(t["savesLoaded"] for t in returning)
    waited = max(t["savesWaited"] for t in returning)
    figure("a returning visit: the save loaded from IndexedDB", f"{loaded:.0f} ms",
           f"the game waited {waited} ms for it (loaded while the game downloads)", "<= 50 ms", loaded <= 50)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("native", type=pathlib.Path)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    downloads(args.site)
    with tempfile.TemporaryDirectory(prefix="huntdown-bench-") as folder:
        with Site(args.site, {"bench": folder}) as site:
            start(args.native, site, args.runs)
            with Chromium() as browser:
                played_mission_fps(browser, site)
                mission_frames(args.native, browser, site, pathlib.Path(folder), args.runs)


if __name__ == "__main__":
    main()
