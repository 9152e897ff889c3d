#!/usr/bin/env python3
"""Runs scenario files in the browser build and checks each ends as it does natively.

Every scenario runs in the native game (headless, a fresh data folder) and in the browser build in
headless Chromium (a fresh page: its in-memory data folder is new); the exit codes and the output
(the scenario file named by its file name alone) must match.

usage: web/test_web.py SITE_DIR NATIVE_EXE SCENARIO.scn... [--timeout SECONDS]
"""

import argparse
import json
import pathlib
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chromium import Chromium, ProtocolError, Site  # noqa: E402

REPORT = "huntdownReport"


def run_native(exe, scenario, timeout):
    with tempfile.TemporaryDirectory(prefix="huntdown-scenario-") as data:
        started = time.monotonic()
        result = subprocess.run([str(exe.resolve()), "--headless", "--exec", str(scenario.resolve()), "--data-dir", data], cwd=data,
                                capture_output=True, text=True, timeout=timeout)
        return result.returncode, result.stdout + result.stderr, time.monotonic() - started


def run_in_browser(browser, url, timeout):
    page = browser.open_page()
    try:
        page.add_binding(REPORT)
        started = time.monotonic()
        page.navigate(url)
        payload = page.wait_binding(REPORT, timeout)
        elapsed = time.monotonic() - started
    finally:
        page.close()
    if payload is None:
        return {"abort": f"no result in {timeout} s"}, elapsed
    return json.loads(payload), elapsed


def lines(text, path):
    """The output's lines, with the scenario file's path cut down to its name."""
    return text.replace(str(path), path.name).strip().splitlines()


def indent(text):
    return "".join("    " + line + "\n" for line in text.rstrip().splitlines())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("native", type=pathlib.Path)
    parser.add_argument("scenarios", type=pathlib.Path, nargs="+")
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()
    # Each folder of scenario files is served under a prefix of its own.
    folders = sorted({s.resolve().parent for s in args.scenarios})
    prefixes = {folder: f"scenarios{i}" for i, folder in enumerate(folders)}

    failures = []
    with Site(args.site, {prefix: folder for folder, prefix in prefixes.items()}) as site, Chromium() as browser:
        # The page on its own first, in the fresh profile: a first visit that runs the boot scene.
        result, _ = run_in_browser(browser, site.url, args.timeout)
        if result.get("code") != 0:
            failures.append("index.html")
            print(f"FAIL index.html: {result}")
        else:
            ready = result["timings"]["ready"]
            print(f"ok   index.html: a first visit is ready to run after {ready} ms", flush=True)
        for scenario in args.scenarios:
            native_code, native_output, native_seconds = run_native(args.native, scenario, args.timeout)
            try:
                url = f"{site.url}index.html?exec={prefixes[scenario.resolve().parent]}/{scenario.name}"
                result, browser_seconds = run_in_browser(browser, url, args.timeout)
            except ProtocolError as error:
                result, browser_seconds = {"abort": str(error)}, 0.0
            code = result.get("code")
            timing = f"native {native_seconds:.1f} s, browser {browser_seconds:.1f} s"
            browser_output = result.get("output", "")
            same_output = lines(browser_output, pathlib.Path("/scenarios") / scenario.name) == lines(
                native_output, scenario.resolve())
            if code == native_code and same_output:
                print(f"ok   {scenario.name}: exit {code} ({timing})", flush=True)
                continue
            failures.append(scenario.name)
            got = f"exit {code}" if code is not None else f"stopped: {result.get('abort')}"
            differs = "" if same_output else ", the output differs"
            print(f"FAIL {scenario.name}: browser {got}, native exit {native_code}{differs} ({timing})")
            print("  browser output:\n" + indent(browser_output), end="")
            print("  native output:\n" + indent(native_output), end="", flush=True)
    passed = len(args.scenarios) - len([f for f in failures if f != "index.html"])
    print(f"{passed} of {len(args.scenarios)} scenarios end in the browser as natively")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
