// Starts the game in the page. The address chooses the run: ?exec=FILE fetches a scenario file
// (a URL relative to the page) and runs it headless in a fresh in-memory data folder, ?args=...
// adds options (space-separated); without them the game runs its boot scene headless. The output
// goes to the status panel and, when a test driver has installed window.huntdownReport, to it as
// JSON once the game has exited: {code, output, timings} or {abort, output, timings}.
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const output = [];
  const timings = {};
  const mark = (name) => { timings[name] = Math.round(performance.now()); };

  function print(line) {
    output.push(line);
    status.textContent = output.slice(-12).join("\n");
  }

  let reported = false;
  function report(result) {
    if (reported) return;
    reported = true;
    mark("exited");
    Object.assign(result, { output: output.join("\n"), timings });
    if (output.length === 0)
      status.textContent = result.abort ? `Huntdown stopped: ${result.abort}` : `Huntdown exited with code ${result.code}`;
    window.huntdownResult = result;
    if (typeof window.huntdownReport === "function") window.huntdownReport(JSON.stringify(result));
  }

  async function start() {
    const args = ["--headless"];
    const files = {};
    const exec = params.get("exec");
    if (exec) {
      const response = await fetch(exec, { cache: "no-store" });
      if (!response.ok) throw new Error(`cannot fetch the scenario file ${exec}: ${response.status}`);
      const path = "/scenarios/" + exec.split("/").pop();
      files[path] = await response.text();
      args.push("--exec", path, "--data-dir", "/data");
    }
    const extra = params.get("args");
    if (extra) args.push(...extra.split(" ").filter((word) => word.length > 0));

    window.Module = {
      canvas: document.getElementById("canvas"),
      arguments: args,
      print,
      printErr: print,
      preRun: [() => {
        for (const [path, text] of Object.entries(files)) {
          Module.FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
          Module.FS.writeFile(path, text);
        }
      }],
      onRuntimeInitialized: () => mark("ready"),
      onExit: (code) => report({ code }),
      onAbort: (what) => report({ abort: String(what) }),
    };
    const script = document.createElement("script");
    script.src = "huntdown.js";
    script.onerror = () => report({ abort: "huntdown.js could not be loaded" });
    document.body.appendChild(script);
  }

  start().catch((error) => {
    print(String(error));
    report({ abort: String(error) });
  });
})();
