#!/usr/bin/env python3
"""Builds the browser libraries (SDL2, SDL2_mixer, Bullet, Recast/Detour, SQLite, stb) once.

The sources are Debian source packages fetched with apt-get through a private apt configuration kept
in the cache (deb-src entries mirroring the machine's own apt sources), each tarball checked against
the checksum of the signed index. The libraries are compiled with emcc straight from their sources,
without their own build systems, into DEPS/<key>/ (include/ and lib/), where the key hashes the
tarballs, this script and the compiler's version; DEPS/current points at the set in use. A set whose
key holds is reused as it is.

usage: web/deps.py DEPS_DIR [--jobs N]
"""

import argparse
import concurrent.futures
import glob
import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import time

# (source package, suite): bookworm's recastnavigation 1.5.1 tarball is not served any more, so it
# comes from unstable (1.6.0; the game's navigation builds and behaves the same with it).
PACKAGES = [
    ("libsdl2", "bookworm"),
    ("libsdl2-mixer", "bookworm"),
    ("bullet", "bookworm"),
    ("sqlite3", "bookworm"),
    ("recastnavigation", "unstable"),
]
CODENAME = "bookworm"
CFLAGS = ["-O2", "-sUSE_SDL=0"]
SQLITE_FLAGS = ["-DSQLITE_THREADSAFE=0", "-DSQLITE_OMIT_LOAD_EXTENSION", "-DSQLITE_DEFAULT_MEMSTATUS=0"]
# SDL's own emscripten configuration, without its 2D renderer (the game draws with GL itself).
SDL_FLAGS = ["-DSDL_RENDER_DISABLED=1", "-Wno-warn-absolute-paths"]
MIXER_FLAGS = ["-DMUSIC_WAV", "-DMUSIC_OGG", "-DOGG_USE_STB", "-DBUILD_SDL"]
STB_HEADERS = ["stb_image.h", "stb_image_write.h", "stb_truetype.h"]


def log(line):
    print("web deps: " + line, flush=True)


def run(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        raise SystemExit("web deps: failed: " + " ".join(str(c) for c in cmd))
    return result.stdout


def emscripten_env():
    env = dict(os.environ)
    # Debian's emcc needs Debian's node modules also when another node build is first on PATH.
    env["NODE_PATH"] = "/usr/share/nodejs"
    return env


# --- sources -----------------------------------------------------------------------------------


def apt_source_stanzas():
    """deb-src stanzas mirroring the machine's Debian entries for CODENAME, plus unstable."""
    entries = []  # (uri, suites, signed_by)
    one_line = [pathlib.Path("/etc/apt/sources.list")] + sorted(pathlib.Path("/etc/apt/sources.list.d").glob("*.list"))
    for path in one_line:
        if not path.is_file():
            continue
        for line in path.read_text().splitlines():
            line = line.split("#", 1)[0].strip()
            match = re.match(r"deb\s+(\[(?P<opts>[^\]]*)\]\s+)?(?P<uri>\S+)\s+(?P<suite>\S+)", line)
            if match:
                opts = dict(o.split("=", 1) for o in (match["opts"] or "").split() if "=" in o)
                entries.append((match["uri"], [match["suite"]], opts.get("signed-by", "")))
    for path in sorted(pathlib.Path("/etc/apt/sources.list.d").glob("*.sources")):
        for stanza in re.split(r"\n\s*\n", path.read_text()):
            fields = {}
            for line in stanza.splitlines():
                if line.startswith("#") or ":" not in line:
                    continue
                key, value = line.split(":", 1)
                fields[key.strip().lower()] = value.strip()
            if "deb" in fields.get("types", "").split() and fields.get("enabled", "yes") != "no":
                for uri in fields.get("uris", "").split():
                    entries.append((uri, fields.get("suites", "").split(), fields.get("signed-by", "")))
    stanzas, archive = [], None
    for uri, suites, signed_by in entries:
        ours = [s for s in suites if s == CODENAME or s.startswith(CODENAME + "-")]
        if not ours:
            continue
        if CODENAME in ours and archive is None:
            archive = (uri, signed_by)
        stanzas.append((uri, ours, signed_by))
    if archive is None:
        raise SystemExit(f"web deps: the apt sources have no Debian {CODENAME} entry to fetch sources from")
    stanzas.append((archive[0], ["unstable"], archive[1]))
    text = ""
    for uri, suites, signed_by in stanzas:
        text += f"Types: deb-src\nURIs: {uri}\nSuites: {' '.join(suites)}\nComponents: main\n"
        if signed_by:
            text += f"Signed-By: {signed_by}\n"
        text += "\n"
    return text


class Apt:
    """apt-get with its own source list and state under DIR, so the system's apt is left alone."""

    def __init__(self, root):
        self.root = root
        self.config = root / "apt.conf"
        self.updated = False

    def _prepare(self):
        for sub in ["lists/partial", "cache/archives/partial", "sources.list.d"]:
            (self.root / sub).mkdir(parents=True, exist_ok=True)
        (self.root / "sources.list.d" / "debian-src.sources").write_text(apt_source_stanzas())
        (self.root / "sources.list").write_text("")
        lines = [
            f'Dir::Etc::sourcelist "{self.root}/sources.list";',
            f'Dir::Etc::sourceparts "{self.root}/sources.list.d";',
            f'Dir::State::lists "{self.root}/lists";',
            f'Dir::Cache "{self.root}/cache";',
            'Dir::Cache::pkgcache "";',
            'Dir::Cache::srcpkgcache "";',
        ]
        if os.geteuid() == 0:
            lines.append('APT::Sandbox::User "root";')  # the private folders belong to root
        self.config.write_text("\n".join(lines) + "\n")

    def get(self, args, cwd):
        if not self.updated:
            self._prepare()
            log("reading the Debian source indexes")
            run(["apt-get", "-q", "update"], env=self._env())
            self.updated = True
        return subprocess.run(["apt-get", "-q"] + args, cwd=cwd, capture_output=True, text=True, env=self._env())

    def _env(self):
        return dict(os.environ, APT_CONFIG=str(self.config))


def is_orig(name):
    return re.search(r"\.orig\.tar\.\w+$", name) is not None


def fetch_sources(deps):
    """The upstream tarball of every package, checked; returns {package: path}."""
    apt = Apt(deps / "apt")
    tarballs = {}
    for package, suite in PACKAGES:
        folder = deps / "sources" / package
        found = [p for p in folder.glob("*") if is_orig(p.name)] if folder.is_dir() else []
        if len(found) == 1 and (folder / "SHA256").is_file():
            tarballs[package] = found[0]
            continue
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        listing = apt.get(["source", "--print-uris", f"{package}/{suite}"], cwd=folder)
        wanted = [
            (name, sha)
            for name, sha in re.findall(r"^'\S+' (\S+) \d+ SHA256:([0-9a-f]{64})$", listing.stdout, re.M)
            if is_orig(name)
        ]
        if listing.returncode != 0 or len(wanted) != 1:
            sys.stderr.write(listing.stdout + listing.stderr)
            raise SystemExit(f"web deps: no source tarball of {package} in {suite}")
        name, sha = wanted[0]
        log(f"fetching the Debian source package {package} ({suite})")
        # A missing .dsc (unstable's recastnavigation) fails apt-get; the tarball is what counts.
        fetched = apt.get(["source", "--download-only", f"{package}/{suite}"], cwd=folder)
        path = folder / name
        if not path.is_file():
            sys.stderr.write(fetched.stdout + fetched.stderr)
            raise SystemExit(f"web deps: {name} could not be fetched")
        if hashlib.sha256(path.read_bytes()).hexdigest() != sha:
            path.unlink()
            raise SystemExit(f"web deps: {name} does not match the checksum of the signed index")
        (folder / "SHA256").write_text(f"{sha}  {name}\n")
        tarballs[package] = path
    return tarballs


# --- the build ---------------------------------------------------------------------------------


def cache_key(tarballs):
    digest = hashlib.sha256()
    digest.update(pathlib.Path(__file__).read_bytes())
    for package in sorted(tarballs):
        digest.update((folder_sha(tarballs[package]) + "\n").encode())
    digest.update(run(["emcc", "--version"], env=emscripten_env()).splitlines()[0].encode())
    for header in STB_HEADERS:
        digest.update(pathlib.Path("/usr/include/stb", header).read_bytes())
    return digest.hexdigest()[:16]


def folder_sha(tarball):
    return (tarball.parent / "SHA256").read_text().strip()


def extract(tarball, into):
    with tarfile.open(tarball) as archive:
        top = archive.getnames()[0].split("/")[0]
        if hasattr(tarfile, "data_filter"):
            archive.extractall(into, filter="data")
        else:
            archive.extractall(into)
    return into / top


class Library:
    """One static library: its sources and their compile flags."""

    def __init__(self, name, sources, flags, cxx=False):
        self.name, self.sources, self.flags, self.cxx = name, sources, flags, cxx


def sdl_sources(src):
    globs = [
        "*.c", "atomic/*.c", "audio/*.c", "audio/emscripten/*.c", "audio/dummy/*.c", "audio/disk/*.c",
        "cpuinfo/*.c", "dynapi/*.c", "events/*.c", "file/*.c", "filesystem/emscripten/*.c",
        "haptic/*.c", "haptic/dummy/*.c", "hidapi/*.c", "joystick/*.c", "joystick/emscripten/*.c",
        "libm/*.c", "loadso/dlopen/*.c", "locale/*.c", "locale/emscripten/*.c", "misc/*.c",
        "misc/emscripten/*.c", "power/*.c", "power/emscripten/*.c", "render/*.c", "sensor/*.c",
        "sensor/dummy/*.c", "stdlib/*.c", "thread/*.c", "thread/generic/*.c", "timer/*.c",
        "timer/unix/*.c", "video/*.c", "video/yuv2rgb/*.c", "video/emscripten/*.c",
    ]
    return sorted(p for g in globs for p in glob.glob(str(src / "src" / g)))


def build(deps, tarballs, key, jobs):
    work = deps / "work"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    out = deps / (key + ".partial")
    shutil.rmtree(out, ignore_errors=True)
    (out / "lib").mkdir(parents=True)
    include = out / "include"
    roots = {package: extract(tarball, work / package) for package, tarball in tarballs.items()}
    sdl, mixer, bullet, recast, sqlite = (
        roots[p] for p in ["libsdl2", "libsdl2-mixer", "bullet", "recastnavigation", "sqlite3"]
    )

    # Headers, laid out as the desktop's Debian packages lay them out.
    copy_headers(sdl / "include", include / "SDL2")
    shutil.copy(mixer / "include" / "SDL_mixer.h", include / "SDL2")
    copy_headers(bullet / "src", include / "bullet")
    for part in ["Recast", "Detour"]:
        copy_headers(recast / part / "Include", include / "recastnavigation")
    (include / "stb").mkdir()
    for header in STB_HEADERS:
        shutil.copy(pathlib.Path("/usr/include/stb", header), include / "stb")
    (include / "glm").symlink_to("/usr/include/glm")
    stb_unit = work / "stb.c"
    stb_unit.write_text(
        "".join(f"#define {h[:-2].upper()}_IMPLEMENTATION\n#include <{h}>\n" for h in STB_HEADERS)
    )

    sdl_flags = SDL_FLAGS + ["-I" + str(sdl / "include")]
    libraries = [
        Library("sqlite3", [], SQLITE_FLAGS),  # its source is made below
        Library("Bullet", [bullet / "src" / f"bt{u}All.cpp" for u in ["LinearMath", "BulletCollision", "BulletDynamics"]],
                ["-I" + str(bullet / "src")], cxx=True),
        Library("Recast", sorted((recast / "Recast" / "Source").glob("*.cpp")), ["-I" + str(recast / "Recast" / "Include")], cxx=True),
        Library("Detour", sorted((recast / "Detour" / "Source").glob("*.cpp")), ["-I" + str(recast / "Detour" / "Include")], cxx=True),
        Library("SDL2", [pathlib.Path(p) for p in sdl_sources(sdl)], sdl_flags),
        Library("SDL2_mixer", [mixer / "src" / f for f in [
            "mixer.c", "music.c", "utils.c", "effect_position.c", "effect_stereoreverse.c", "effects_internal.c",
            # mp3utils.c reads the ID3 tags a WAV file may carry.
            "codecs/load_aiff.c", "codecs/load_voc.c", "codecs/music_wav.c", "codecs/mp3utils.c",
            "codecs/music_ogg_stb.c"]],
            MIXER_FLAGS + sdl_flags + ["-I" + str(include / "SDL2"), "-I" + str(mixer / "src"), "-I" + str(mixer / "src" / "codecs")]),
        Library("stb", [stb_unit], ["-I" + str(include / "stb")]),
    ]
    env = emscripten_env()

    def compile_one(library, index, source):
        obj = work / "obj" / library.name / f"{index:03d}_{pathlib.Path(source).stem}.o"
        obj.parent.mkdir(parents=True, exist_ok=True)
        compiler = "em++" if library.cxx else "emcc"
        run([compiler] + CFLAGS + library.flags + ["-c", str(source), "-o", str(obj)], env=env)
        return obj

    def sqlite_unit():
        # Debian's source is SQLite's full tree; its one-file amalgamation is made on the host.
        build_dir = work / "sqlite-build"
        build_dir.mkdir()
        run([str(sqlite / "configure"), "--disable-tcl", "--disable-readline"], cwd=build_dir)
        run(["make", "sqlite3.c"], cwd=build_dir)
        shutil.copy(build_dir / "sqlite3.h", include)
        return compile_one(libraries[0], 0, build_dir / "sqlite3.c")

    objects = {library.name: [] for library in libraries}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(sqlite_unit): "sqlite3"}
        # The longest units go first so the pool ends together.
        for library in libraries:
            for index, source in enumerate(library.sources):
                futures[pool.submit(compile_one, library, index, source)] = library.name
        for future in concurrent.futures.as_completed(futures):
            objects[futures[future]].append(future.result())
    for name, objs in objects.items():
        run(["emar", "rcs", str(out / "lib" / f"lib{name}.a")] + [str(o) for o in sorted(objs)], env=env)

    (out / "SOURCES").write_text("".join(folder_sha(t) + "\n" for _, t in sorted(tarballs.items())))
    shutil.rmtree(work)
    final = deps / key
    shutil.rmtree(final, ignore_errors=True)
    out.rename(final)


def copy_headers(src, dst):
    for header in src.rglob("*.h"):
        target = dst / header.relative_to(src)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(header, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("deps", type=pathlib.Path)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    deps = args.deps.resolve()
    deps.mkdir(parents=True, exist_ok=True)
    tarballs = fetch_sources(deps)
    key = cache_key(tarballs)
    current = deps / "current"
    if not (deps / key / "SOURCES").is_file():
        started = time.monotonic()
        log(f"building the browser libraries ({args.jobs} jobs)")
        build(deps, tarballs, key, args.jobs)
        log(f"built in {time.monotonic() - started:.0f} s")
    if not current.is_symlink() or os.readlink(current) != key:
        current.unlink(missing_ok=True)
        current.symlink_to(key)
    # Sets of an older key are not used again.
    for stale in deps.iterdir():
        if re.fullmatch(r"[0-9a-f]{16}(\.partial)?", stale.name) and stale.name != key:
            shutil.rmtree(stale)


if __name__ == "__main__":
    main()
