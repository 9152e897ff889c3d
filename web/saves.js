// The game's saves in the browser. The game keeps its data folder in its in-memory file system; this
// keeps a copy of the folder in IndexedDB: loaded before the game starts, stored again each time the
// game says its files changed (after every committed frame), at most one write in flight with the
// next queued behind it, and once more when the page is hidden. Each write is one IndexedDB
// transaction of every file that changed (strict durability: on the disk when it completes), so what
// IndexedDB holds is always the folder as some frame left it. A browser lock keeps the save to one tab:
// another tab runs without saving and tells the player so.
"use strict";

class HuntdownSaves {
  static DATABASE = "huntdown";
  static FILES = "files";
  static LOCK = "huntdown-save";

  constructor(folder) {
    this.folder = folder;
    this.refusal = null;   // why this page keeps no saves, for the player
    this.db = null;
    this.stored = new Map(); // file name -> the bytes IndexedDB holds
    this.inFlight = null;    // the write under way, a promise
    this.asked = null;       // when a change not yet being written was made
    this.writes = [];        // {ms, bytes} of each finished write, for the test driver
    this.loadMs = 0;
    this.log = () => {};
  }

  // Takes the save's lock and reads the stored folder (both at once); resolves once the game may start.
  static async open(folder, log) {
    const saves = new HuntdownSaves(folder);
    saves.log = log;
    const started = performance.now();
    const database = HuntdownSaves.openDatabase();
    database.catch(() => {});  // awaited below, or dropped with the lock
    try {
      if (!(await saves.takeLock())) {
        saves.refusal = "the game is open in another tab, which keeps the progress";
        database.then((db) => db.close(), () => {});
      } else {
        saves.db = await database;
        await saves.readStored();
      }
    } catch (error) {
      saves.db = null;
      saves.refusal = "this browser keeps no storage for the page";
      log(`Saves: IndexedDB cannot be used (${error}); this run is not saved`);
    }
    saves.loadMs = performance.now() - started;
    addEventListener("pagehide", () => saves.push());
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") saves.push();
    });
    return saves;
  }

  // Held for as long as the page lives. Without Web Locks (an old browser) a second tab goes unnoticed.
  takeLock() {
    if (!navigator.locks) {
      this.log("Saves: this browser has no Web Locks; a second tab would not be noticed");
      return Promise.resolve(true);
    }
    return new Promise((resolve, reject) => {
      navigator.locks.request(HuntdownSaves.LOCK, { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;
      }).catch(reject);
    });
  }

  static openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(HuntdownSaves.DATABASE, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(HuntdownSaves.FILES);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("the database is blocked by an older page"));
    });
  }

  readStored() {
    return new Promise((resolve, reject) => {
      const transaction = this.db.transaction(HuntdownSaves.FILES, "readonly");
      const files = transaction.objectStore(HuntdownSaves.FILES);
      const keys = files.getAllKeys(), values = files.getAll();
      transaction.oncomplete = () => {
        keys.result.forEach((name, i) => {
          if (typeof name === "string" && values.result[i] instanceof Uint8Array) this.stored.set(name, values.result[i]);
        });
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    });
  }

  // The folder into a new game's file system (a preRun step): as stored, or as the game before it in this
  // page left it.
  install(FS) {
    const files = this.FS ? this.current() : this.stored;
    this.FS = FS;
    FS.mkdirTree(this.folder);
    if (this.refusal) return;
    for (const [name, bytes] of files) FS.writeFile(`${this.folder}/${name}`, bytes);
  }

  // The folder's files as they are now.
  current() {
    const files = new Map();
    for (const name of this.FS.readdir(this.folder)) {
      const path = `${this.folder}/${name}`;
      if (this.FS.isFile(this.FS.stat(path).mode)) files.set(name, this.FS.readFile(path));
    }
    return files;
  }

  // After every change the game makes: writes now, or after the write in flight.
  push() {
    if (!this.db || !this.FS) return;
    this.asked ??= performance.now();  // the oldest change no write has read yet
    if (this.inFlight) return;
    const asked = this.asked;
    this.asked = null;
    this.inFlight = this.write(asked).finally(() => {
      this.inFlight = null;
      if (this.asked !== null) this.push();
    });
  }

  async write(asked) {
    const files = this.current();
    const changed = [...files].filter(([name, bytes]) => !same(this.stored.get(name), bytes));
    const gone = [...this.stored.keys()].filter((name) => !files.has(name));
    if (changed.length === 0 && gone.length === 0) return;
    try {
      await new Promise((resolve, reject) => {
        const transaction = this.db.transaction(HuntdownSaves.FILES, "readwrite", { durability: "strict" });
        const store = transaction.objectStore(HuntdownSaves.FILES);
        for (const [name, bytes] of changed) store.put(bytes, name);
        for (const name of gone) store.delete(name);
        transaction.oncomplete = () => resolve();
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
      });
    } catch (error) {
      // What is stored stays as it was; the next write stores whatever differs from it.
      this.log(`Saves: IndexedDB did not take the save (${error}); trying again at the next change`);
      return;
    }
    for (const [name, bytes] of changed) this.stored.set(name, bytes);
    for (const name of gone) this.stored.delete(name);
    // How long after the change it was on the disk, waiting for the write before it included.
    this.writes.push({ ms: performance.now() - asked, bytes: changed.reduce((n, [, b]) => n + b.length, 0) });
  }

  // Resolves once nothing is in flight or queued.
  async idle() {
    while (this.inFlight) await this.inFlight;
  }
}

function same(a, b) {
  if (!a || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}
