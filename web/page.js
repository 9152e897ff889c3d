// Starts the game in the page. Without options in the address the game is played: in a canvas the
// size of the screen, its saves kept in IndexedDB (saves.js), full screen and landscape from the first
// tap of a touch screen; when the game quits the page shows its own start screen, whose "Play" starts
// the game again. ?exec=FILE fetches a scenario file (a URL relative to the page) and runs it headless
// in a fresh in-memory data folder; with &window it runs in the canvas, every frame drawn. ?args=...
// adds options (space-separated).
//
// For a test driver: window.huntdownPage holds {timings, output, saves, game, runs, drawn};
// game.console(line) runs a console line in the running game and returns the reply. When the driver has installed
// window.huntdownReport, it is called once the game has exited, with JSON: {code, output, timings}
// or {abort, output, timings}.
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const startScreen = document.getElementById("start");
  const output = [];
  const timings = {};
  const mark = (name) => { if (!(name in timings)) timings[name] = Math.round(performance.now()); };
  // runs: games started in this page; drawn: the last of them to draw its first frame.
  const page = { timings, output, saves: null, game: null, runs: 0, drawn: 0 };
  window.huntdownPage = page;

  const exec = params.get("exec");
  const windowed = !exec || params.has("window");
  const keepsSaves = !exec;
  const saveFolder = "/huntdown";

  function print(line) {
    output.push(line);
    status.textContent = output.slice(-12).join("\n");
  }

  function report(result) {
    mark("exited");
    Object.assign(result, { output: output.join("\n"), timings });
    if (typeof window.huntdownReport === "function") window.huntdownReport(JSON.stringify(result));
  }

  // Each run of the game gets a canvas of its own (and its own WebGL context).
  function freshCanvas() {
    const old = document.getElementById("canvas");
    const canvas = document.createElement("canvas");
    canvas.id = "canvas";
    canvas.tabIndex = -1;
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    old.replaceWith(canvas);
    return canvas;
  }

  // A phone goes full screen and turns to landscape at the first tap (browsers allow both only then).
  function fullScreenOnFirstTap() {
    const goFullScreen = (event) => {
      if (event.pointerType !== "touch" || document.fullscreenElement) return;
      const root = document.documentElement;
      if (!root.requestFullscreen) return;
      root.requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : null)
        .catch(() => {});
    };
    addEventListener("pointerdown", goFullScreen, { capture: true });
  }

  // A hidden page gets no frames, so the game cannot pause its sound itself: the page does.
  function quietWhileHidden() {
    document.addEventListener("visibilitychange", () => {
      const audio = page.game && page.game.SDL2 && page.game.SDL2.audioContext;
      if (!audio || audio.state === "closed") return;
      (document.visibilityState === "hidden" ? audio.suspend() : audio.resume()).catch(() => {});
    });
  }

  async function scenarioFiles() {
    if (!exec) return {};
    const response = await fetch(exec, { cache: "no-store" });
    if (!response.ok) throw new Error(`cannot fetch the scenario file ${exec}: ${response.status}`);
    return { ["/scenarios/" + exec.split("/").pop()]: await response.text() };
  }

  function gameArguments(files) {
    const args = windowed ? [] : ["--headless"];
    const scenario = Object.keys(files)[0];
    if (scenario) args.push("--exec", scenario);
    args.push("--data-dir", keepsSaves ? saveFolder : "/data");
    const extra = params.get("args");
    if (extra) args.push(...extra.split(" ").filter((word) => word.length > 0));
    return args;
  }

  async function run(savesReady, files) {
    page.runs += 1;
    startScreen.hidden = true;
    status.hidden = false;
    status.textContent = "Loading Huntdown…";
    let drawn = false;
    const config = {
      canvas: freshCanvas(),
      arguments: gameArguments(files),
      print,
      printErr: print,
      preRun: [() => {
        for (const [path, text] of Object.entries(files)) {
          config.FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
          config.FS.writeFile(path, text);
        }
        if (!savesReady) return;
        // main waits for the saves, which have been loading since the page started.
        config.addRunDependency("saves");
        const waiting = performance.now();
        savesReady.then((saves) => {
          saves.install(config.FS);
          config.saves = saves;
          page.saves = saves;
          timings.savesLoaded = Math.round(saves.loadMs);
          timings.savesWaited = Math.round(performance.now() - waiting);
          config.removeRunDependency("saves");
        });
      }],
      onRuntimeInitialized: () => mark("ready"),
      // The game's own picture from its first frame on; its log stays in huntdownPage.output.
      postMainLoop: () => {
        if (drawn) return;
        drawn = true;
        page.drawn = page.runs;
        mark("firstFrame");
        status.hidden = true;
      },
      onExit: (code) => finished({ code }, config),
      onAbort: (what) => finished({ abort: String(what) }, config),
    };
    config.console = (line) => {
      config.ccall("huntdown_console", null, ["string"], [line]);
      return config.consoleReply;
    };
    page.game = config;
    await createHuntdown(config);
  }

  function finished(result, game) {
    if (game.SDL2 && game.SDL2.audioContext) game.SDL2.audioContext.close().catch(() => {});
    if (result.abort) print(`Huntdown stopped: ${result.abort}`);
    report(result);
    if (exec) {
      status.hidden = false;
      if (output.length === 0) status.textContent = `Huntdown exited with code ${result.code}`;
      return;
    }
    // Quit: back to the page's own start screen (saying why, when the game stopped by itself).
    document.getElementById("stopped").textContent = result.abort ? `Huntdown stopped: ${result.abort}` : "";
    startScreen.hidden = false;
  }

  async function start() {
    const files = await scenarioFiles();
    const savesReady = keepsSaves ? HuntdownSaves.open(saveFolder, print) : null;
    if (windowed) {
      fullScreenOnFirstTap();
      quietWhileHidden();
    }
    document.getElementById("play").addEventListener("click", async () => {
      if (page.saves) await page.saves.idle();
      run(savesReady, files).catch(fail);
    });
    const script = document.createElement("script");
    script.src = "huntdown.js";
    script.onload = () => run(savesReady, files).catch(fail);
    script.onerror = () => fail("huntdown.js could not be loaded");
    document.body.appendChild(script);
  }

  function fail(error) {
    print(String(error));
    report({ abort: String(error) });
  }

  start().catch(fail);
})();
