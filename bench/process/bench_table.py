#!/usr/bin/env python3
"""The performance table: runs the benchmark programs of bench/ (Google Benchmark, JSON) and
the whole-process measures of the real binary, prints one table of the goals (measured
values, the ratio each goal is about, the goal, met or missed) and writes it with the
machine it ran on into the README's performance section, between its markers.

Every goal is a ratio of figures taken in the same run: these machines are shared, and a
figure from another run (or another load) cannot be compared; the start-up's peer (another
desktop 3D program drawing its first picture of an empty scene) runs in the same rounds.
Every figure is the median of at least five runs (repetitions in random turns for in-process
benchmarks, rounds of one run of each measure for whole processes), shown with its spread
(lowest-highest).

    bench_table.py --root REPO --build BUILD_DIR [--no-readme] [--last-figures]
"""
import argparse
import ctypes
import json
import os
import pickle
import re
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

BEGIN = "<!-- performance table: written by scripts/bench -->"
END = "<!-- end of the performance table -->"
KIB = 1024

# The stored builds, (layout, bricks) as bench_stored_builds takes them (bench/layouts);
# "Build N" holds BUILDS[N - 1].
BUILDS = [("layers", 0), ("layers", 50), ("layers", 500), ("layers", 5000), ("layers", 20000),
          ("layers", 100000), ("dense", 5000), ("dense", 20000), ("dense", 100000),
          ("tall", 20000)]
WINDOWED = BUILDS
LOW = [("layers", 0), ("dense", 5000), ("dense", 20000)]
PROCESS_RUNS = 7
# Repetitions of the benchmarks compared in a ratio run in random turns with each other, so a
# burst of load on the machine falls on all of them instead of on one.
REPETITIONS = 5
INTERLEAVED = [f"--benchmark_repetitions={REPETITIONS}",
               "--benchmark_enable_random_interleaving=true"]
# The peer of the start-up: Debian's view3dscene (an X3D viewer) opening an empty scene and
# writing its first picture, as the game does with --screenshot.
PEER = "view3dscene"
SETTLE_FRAMES = 60


def build_name(build):
    return f"Build {BUILDS.index(build) + 1}"


class Figure:
    """Samples of one measure: judged on the median, shown with the spread."""

    def __init__(self, samples):
        self.samples = sorted(samples)

    @property
    def mid(self):
        return statistics.median(self.samples)

    def show(self, unit):
        lo, hi = self.samples[0], self.samples[-1]
        return f"{unit(self.mid)} ({unit(lo)}-{unit(hi)})"


# ---- Google Benchmark ----

def bench_key(run_name):
    """'BM_AddBrick/100/manual_time' -> 'BM_AddBrick/100'; the options drop out."""
    return "/".join(p for p in run_name.split("/") if ":" not in p and p not in
                    ("manual_time", "real_time"))


def run_benchmarks(program, args, env=None):
    """Runs one program; its figures by key: the seconds of each repetition and the counters of
    each (Figures)."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = [program, f"--benchmark_out={out.name}", "--benchmark_out_format=json"] + args
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True)
        if done.returncode != 0:
            sys.exit(f"bench: {os.path.basename(program)} failed:\n{done.stderr}")
        runs = json.load(open(out.name))["benchmarks"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    seconds, counters = {}, {}
    for r in runs:
        if r.get("error_occurred"):
            sys.exit(f"bench: {r['name']}: {r.get('error_message')}")
        if r.get("run_type") == "aggregate":
            continue
        key = bench_key(r["run_name"])
        seconds.setdefault(key, []).append(r["real_time"] * scale[r["time_unit"]])
        for name, value in r.items():
            if isinstance(value, (int, float)) and name not in (
                    "real_time", "cpu_time", "iterations", "repetitions", "repetition_index",
                    "threads", "family_index", "per_family_instance_index"):
                counters.setdefault(key, {}).setdefault(name, []).append(value)
    return {key: {"s": Figure(v), "counters": {n: Figure(c) for n, c in counters.get(key, {}).items()}}
            for key, v in seconds.items()}


# ---- whole processes ----

class PictureWatch:
    """When a picture file was last closed after writing, or moved into place (the game writes
    a picture aside and renames it): inotify's close-write and moved-to on its folder, read by a
    thread of its own so the moment is taken as it happens."""
    EVENTS = 0x8 | 0x80  # IN_CLOSE_WRITE, IN_MOVED_TO

    def __init__(self, path):
        self.folder, self.name = os.path.split(path)
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, self.folder.encode(),
                                                 self.EVENTS) < 0:
            sys.exit("bench: inotify is not available")
        self.closed = None
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            data = os.read(self.fd, 4096)
            now = time.perf_counter()
            at = 0
            while at < len(data):
                _, _, _, size = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + size].rstrip(b"\0").decode()
                if name == self.name:
                    self.closed = now
                at += 16 + size


def resident_kib(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def run_process(cmd, env, stdin_text=None, watch=None, settle=False):
    """Wall seconds from start to exit and the peak resident size (KiB) of one process; with a
    watch, also the seconds from start until the picture was written (else None); with
    `settle` (headless), the resident size after SETTLE_FRAMES frames (else None)."""
    with tempfile.TemporaryFile() as err:
        if watch:
            watch.closed = None
        start = time.perf_counter()
        p = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE if settle else subprocess.DEVNULL, stderr=err)
        settled = None
        if settle:
            p.stdin.write(f"frames {SETTLE_FRAMES}\n".encode())
            p.stdin.flush()
            p.stdout.readline()  # its answer: the frames have run
            settled = resident_kib(p.pid)
        if stdin_text is not None:
            p.stdin.write(stdin_text.encode())
        p.stdin.close()
        _, status, usage = os.wait4(p.pid, 0)
        seconds = time.perf_counter() - start
        if settle:
            p.stdout.close()
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            err.seek(0)
            sys.exit(f"bench: {' '.join(cmd)} exited with {p.returncode}:\n{err.read().decode()}")
    picture = None
    if watch:
        for _ in range(100):  # the event may still be on its way to the reading thread
            if watch.closed is not None:
                break
            time.sleep(0.001)
        if watch.closed is None:
            sys.exit(f"bench: {' '.join(cmd)} wrote no picture")
        picture = watch.closed - start
    return seconds, usage.ru_maxrss, picture, settled


class Xvfb:
    """One virtual display for every windowed run."""

    def __init__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            sys.exit("bench: Xvfb did not start")
        self.display = ":" + number

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def process_measures(game, stored_builds, env, tmp):
    """Every whole-process measure, run in rounds: one run of each per round, so that a burst
    of load on the machine falls on all of them instead of on one."""
    os.makedirs(os.path.join(tmp, "shots"))
    shot = os.path.join(tmp, "shots", "shot.png")
    watch = PictureWatch(shot)
    folders = {}
    for quality in ("high", "low"):
        data = folders[quality] = os.path.join(tmp, quality)
        os.makedirs(data)
        subprocess.run([stored_builds, data] + [f"{l}:{n}" for l, n in BUILDS], check=True)
        # A first start stores the quality it measured; fix it, so every run draws alike.
        run_process([game, "--headless", "--data-dir", data, "--scene", "MainScene"], env,
                    f"setting set GraphicsQuality text {quality}\n")
    empty_scene = os.path.join(tmp, "empty.x3dv")
    with open(empty_scene, "w") as f:
        f.write("#X3D V3.2 utf8\nPROFILE Interchange\n")

    def windowed(quality, extra):
        return [game, "--data-dir", folders[quality], "--screenshot", shot, "--after", "0"] + extra

    def headless(extra):
        return [game, "--headless", "--data-dir", folders["high"]] + extra

    def open_build(b):
        return ["--open-build", build_name(b)]

    measures = {("help",): ([game, "--help"], None, False),
                ("start_window",): (windowed("high", ["--scene", "MainScene"]), None, False),
                ("start_headless",): (headless(["--scene", "MainScene"]), "frames 1\n", False),
                ("peer",): ([PEER, empty_scene, "--geometry", "1280x720", "--screenshot", "0",
                             shot], None, False)}
    for b in BUILDS:
        measures[("window", b)] = (windowed("high", open_build(b)), None, False)
        measures[("headless", b)] = (headless(open_build(b)), "", True)
    for b in LOW:
        measures[("low", b)] = (windowed("low", open_build(b)), None, False)
    # Warm: the page cache, the GL shader cache.
    run_process(windowed("high", open_build(("layers", 20000))), env)
    runs = {key: [] for key in measures}
    for _ in range(PROCESS_RUNS):
        for key, (cmd, stdin_text, settle) in measures.items():
            runs[key].append(run_process(cmd, env, stdin_text, watch if shot in cmd else None,
                                         settle))
    fig = lambda key, i: Figure([r[i] for r in runs[key]])
    figures = {"start_process_s": fig(("help",), 0),
               "start_window_s": fig(("start_window",), 0),
               "start_window_picture_s": fig(("start_window",), 2),
               "peer_picture_s": fig(("peer",), 2),
               "peer_s": fig(("peer",), 0),
               "start_headless_s": fig(("start_headless",), 0)}
    for kind, builds in (("window", WINDOWED), ("headless", BUILDS), ("low", LOW)):
        figures[f"{kind}_s"] = {b: fig((kind, b), 0) for b in builds}
        figures[f"{kind}_kib"] = {b: fig((kind, b), 1) for b in builds}
        if kind != "headless":
            figures[f"{kind}_picture_s"] = {b: fig((kind, b), 2) for b in builds}
    figures["settled_kib"] = {b: fig(("headless", b), 3) for b in BUILDS}
    return figures


def startup_breakdown(render, env, runs=3):
    """The render benchmark's phases of the windowed start, one cold pass per process."""
    phases = {}
    for _ in range(runs):
        f = run_benchmarks(render, ["--benchmark_filter=BM_StartUp"], env)["BM_StartUp"]
        for name, value in f["counters"].items():
            if name.endswith("_ms"):
                phases.setdefault(name[:-3], []).append(value.mid)
    return {name: statistics.median(v) for name, v in phases.items()}


# ---- the machine ----

def machine(env):
    cpu = "unknown"
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    mem = "unknown"
    for line in open("/proc/meminfo"):
        if line.startswith("MemTotal"):
            mem = f"{int(line.split()[1]) / KIB / KIB:.1f} GiB"
    renderer = "unknown"
    try:
        out = subprocess.run(["glxinfo", "-B"], env=env, capture_output=True, text=True).stdout
        m = re.search(r"OpenGL renderer string: (.*)", out)
        if m:
            renderer = m.group(1).strip()
    except OSError:
        pass
    load = os.getloadavg()[0]
    return (f"{len(os.sched_getaffinity(0))} CPUs ({cpu}), {mem} memory, renderer {renderer}; "
            f"load average {load:.1f} when the run began")


# ---- the table ----

def ms(s):
    return f"{s * 1e3:.3g} ms" if s < 1 else f"{s:.3g} s"


def us(s):
    return f"{s * 1e6:.3g} us"


class Table:
    def __init__(self):
        self.rows = []
        self.missed = 0

    def row(self, number, what, measured, value, goal, met):
        if met is not None and not met:
            self.missed += 1
        result = "reported" if met is None else ("met" if met else "**missed**")
        self.rows.append((number, what, measured, value, goal, result))

    def markdown(self):
        head = ("#", "what", "measured", "ratio / figure", "goal", "result")
        lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
        lines += ["| " + " | ".join(r) + " |" for r in self.rows]
        return "\n".join(lines)


def ratio_row(t, number, what, a, b, goal, show=ms):
    """A goal on the ratio of two medians; both shown with their spread."""
    r = a.mid / b.mid
    t.row(number, what, f"{a.show(show)} / {b.show(show)}", f"{r:.2f}", f"<= {goal:g}",
          r <= goal)


def kib(v):
    return f"{v / KIB:.0f} MiB"


def web_rows(t, web):
    """The browser build's rows (bench/web/run): the page's load, and its frames against the
    native window's, drawn through the same Mesa driver (judged) and through SwiftShader."""
    if not web:
        return []
    mb = web["transferBytes"] / 1e6
    t.row("W1", "page transfer size, compressed (gzip)", f"{mb:.2f} MB", f"{mb:.2f} MB",
          "<= 5 MB", mb <= 5)
    first = web["firstPictureSeconds"]
    t.row("W2", "navigation to the first picture, headless Chromium", ms(first), ms(first),
          "<= 3 s", first <= 3)
    for i, (gl, b) in enumerate(web["backends"].items()):
        for n, f in b["frames"].items():
            judged = i == 0 and n == max(b["frames"], key=int)
            r = f["pageMs"] / f["nativeMs"]
            t.row("W3" if int(n) < 1000 else "W4",
                  f"frame, page ({gl}) / native window, {int(n):,} bricks (1280x720, high)",
                  f"{f['pageMs']:.1f} ms / {f['nativeMs']:.1f} ms", f"{r:.2f}",
                  "<= 2" if judged else "reported", r <= 2 if judged else None)
    return [f"Renderers of the web rows: the native window {web['nativeRenderer']}; " +
            "; ".join(f"the page ({gl}) {b['renderer']}" for gl, b in web["backends"].items()) +
            "."]


def make_table(game, saves, render, proc, startup):
    t = Table()
    g = lambda k: game[k]["s"]
    ratio_row(t, "B1", "headless frame, a brick stepped, 5,000 / 50 bricks", g("BM_Frame/5000"),
              g("BM_Frame/50"), 2, us)
    ratio_row(t, "B1", "headless frame, a brick stepped, 20,000 / 50 bricks", g("BM_Frame/20000"),
              g("BM_Frame/50"), 4, us)
    for layout in ("layers", "dense", "tall"):
        for n, goal in ((20000, 2), (100000, 4)):
            ratio_row(t, "B1", f"idle frame of an opened build, settled, {layout}, {n:,} / 50",
                      g(f"BM_Idle/{layout}/{n}"), g(f"BM_Idle/{layout}/50"), goal, us)
    ratio_row(t, "B1", "adding a brick, at 20,000 / at 100", g("BM_AddBrick/20000"),
              g("BM_AddBrick/100"), 2, us)
    # The opening's frames are judged on their CPU time (the machine's other work is not
    # theirs); the wall time is shown beside.
    for layout in ("layers", "dense", "pile"):
        opening = lambda n, c: game[f"BM_Opening/{layout}/{n}"]["counters"][c]
        ratio_row(t, "B1", f"slowest frame after opening (bodies join), CPU, {layout}, "
                  f"100,000 / 20,000", opening(100000, "slowestCpu_s"),
                  opening(20000, "slowestCpu_s"), 5.5)
        big, wall = opening(100000, "slowestCpu_s"), opening(100000, "slowest_s")
        t.row("B1", f"the same, {layout}, 100,000 bricks (wall)",
              f"{big.show(ms)} (wall {wall.show(ms)})", ms(big.mid), "<= 0.5 s", big.mid <= 0.5)

    s = lambda k: saves[k]["s"]
    for n in (500, 5000):
        ratio_row(t, "B2", f"SaveScene / floor, {n:,} bricks", s(f"BM_SaveScene/{n}"),
                  s(f"BM_SaveFloor/{n}"), 2)
    empty = s("BM_OpenBuild/0")
    load = {n: Figure([x - e for x, e in zip(s(f"BM_OpenBuild/{n}").samples, empty.samples)])
            for n in (500, 5000)}
    ratio_row(t, "B3", "LoadBricks 5,000 / 500 (open minus empty open)", load[5000], load[500], 11)
    ratio_row(t, "B3", "scene reload, 20,000 / 2,000 bricks (linear: 10)", g("BM_Reload/20000"),
              g("BM_Reload/2000"), 10)

    for layout_arg, layout in ((0, "layers"), (1, "dense")):
        for q, label in ((0, "low"), (1, "high")):
            small = render[f"BM_WindowedFrame/50/{q}/{layout_arg}"]
            big = render[f"BM_WindowedFrame/5000/{q}/{layout_arg}"]
            draws = (int(small["counters"]["draws"].mid), int(big["counters"]["draws"].mid))
            t.row("B4", f"draw calls, settled, {layout}, 50 and 5,000 bricks ({label})",
                  f"{draws[0]} and {draws[1]}", f"{max(draws)}", "<= 64", max(draws) <= 64)
            ratio_row(t, "B4", f"windowed frame, settled, {layout}, 5,000 / 50 bricks ({label})",
                      big["s"], small["s"], 3)
        for q, label in ((0, "low"), (1, "high")):
            counters = render[f"BM_OpeningFrames/5000/{layout_arg}/{q}"]["counters"]
            for c, which in (("mostDraws", "of the first 0.5 s"),
                             ("mostDrawsAfterFirst", "of the first 0.5 s after the first")):
                most = counters[c]
                t.row("B4", f"draw calls, most in a frame {which}, {layout}, 5,000 ({label})",
                      most.show(lambda v: f"{v:.0f}"), f"{most.samples[-1]:.0f}", "<= 64",
                      most.samples[-1] <= 64)

    for b in (("layers", 20000), ("layers", 100000), ("dense", 20000), ("dense", 100000)):
        base = ("layers", 50)
        settled = proc["settled_kib"]
        per = (settled[b].mid - settled[base].mid) / (b[1] - base[1])
        peak = proc["headless_kib"]
        t.row("B5", f"resident size per brick beyond 50, {b[0]}, {b[1]:,} bricks, headless, "
              f"settled ({SETTLE_FRAMES} frames) / peak",
              f"{settled[b].show(kib)} vs {kib(settled[base].mid)}; peak {peak[b].show(kib)}",
              f"{per:.2f} KiB", "<= 1 KiB", per <= 1)

    first, peer = proc["start_window_picture_s"], proc["peer_picture_s"]
    t.row("B6", "start to the first frame, headless (to exit)", proc["start_headless_s"].show(ms),
          ms(proc["start_headless_s"].mid), "reported", None)
    t.row("B6", f"start to the first picture written, windowed, / {PEER} (empty scene)",
          f"{first.show(ms)} / {peer.show(ms)}", f"{first.mid / peer.mid:.2f}x", "<= 1.0x",
          first.mid <= peer.mid)
    t.row("B6", "start to the first picture written, windowed", first.show(ms), ms(first.mid),
          "<= 0.25 s", first.mid <= 0.25)

    # Judged to the picture written; the exit after it is shown.
    def marginal_rows(kind, label, goals):
        pic, ends = proc[f"{kind}_picture_s"], proc[f"{kind}_s"]
        zero = ("layers", 0)
        for b, goal in goals:
            m = pic[b].mid - pic[zero].mid
            t.row("P1", f"{label}: {b[0]}, {b[1]:,} bricks minus empty",
                  f"{pic[b].show(ms)} - {ms(pic[zero].mid)} (to exit {ms(ends[b].mid)})",
                  f"{m:.3f} s", f"<= {goal:g} s" if goal else "reported",
                  m <= goal if goal else None)

    marginal_rows("window", "open, draw, write PNG",
                  ((("layers", 5000), None), (("layers", 20000), None),
                   (("layers", 100000), None), (("dense", 5000), 0.10),
                   (("dense", 20000), 0.27), (("dense", 100000), 1.0), (("tall", 20000), None)))
    marginal_rows("low", "the same at low quality",
                  ((("dense", 5000), None), (("dense", 20000), None)))
    for b in (("layers", 20000), ("dense", 20000)):
        rss = proc["window_kib"]
        mem = (rss[b].mid - rss[("layers", 0)].mid) / KIB
        t.row("P1", f"peak resident size, windowed, {b[0]}, 20,000 bricks minus empty",
              f"{rss[b].show(kib)} - {kib(rss[('layers', 0)].mid)}", f"{mem:.1f} MiB",
              "<= 40 MiB", mem <= 40)

    web_notes = web_rows(t, proc.get("web"))
    phases = sum(startup.values()) / 1e3
    notes = web_notes + [
        "Start-up phases of the windowed game (render benchmark, one cold pass per process, "
        "median of 3): " + ", ".join(f"{k} {v:.1f} ms" for k, v in startup.items()) +
        f"; together {ms(phases)}, so the process's own start (loading libraries, the store, "
        f"the game's content) takes the other "
        f"{ms(max(first.mid - phases, 0))} of the windowed start to the picture, and the exit "
        f"after it {ms(proc['start_window_s'].mid - first.mid)}. The peer, {PEER}, wrote its "
        f"picture at {ms(peer.mid)} and exited at {ms(proc['peer_s'].mid)}.",
        f"Whole process: `tessellon --help` (start and exit alone) "
        f"{ms(proc['start_process_s'].mid)}; headless open of a stored build and "
        f"{SETTLE_FRAMES} frames: " +
        ", ".join(f"{l} {n:,} bricks {ms(proc['headless_s'][(l, n)].mid)}" for l, n in BUILDS) +
        ".",
        "Layouts (bench/layouts): layers, 200 brick-high bricks a layer in slots four cells by "
        "two; dense, full layers of every kind packed side by side over the whole plate, random "
        "quarter turns and colours; tall, 25 stacks of 2x2 bricks; pile, every brick at one "
        "place.",
    ]
    return t, notes


def write_readme(readme, text):
    body = open(readme).read()
    if BEGIN not in body or END not in body:
        sys.exit(f"bench: {readme} has no performance table markers")
    head, rest = body.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    open(readme, "w").write(head + BEGIN + "\n" + text + "\n" + END + tail)


def web_measures(a, env):
    """The browser build's figures, or None where the page cannot be built or driven here."""
    print("bench: the browser build (bench/web/run)", flush=True)
    run = subprocess.run([os.path.join(a.root, "bench", "web", "run"), "--json"],
                         env=dict(env, BUILD=a.build), capture_output=True, text=True)
    if run.returncode != 0:
        print("bench: no web rows: " + run.stderr.strip()[-400:], flush=True)
        return None
    return json.loads(run.stdout.strip().splitlines()[-1])


def measure(a, exe):
    xvfb = Xvfb()
    try:
        with tempfile.TemporaryDirectory(prefix="tessellon-bench-") as tmp:
            env = dict(os.environ, DISPLAY=xvfb.display, XDG_RUNTIME_DIR=tmp)
            env.pop("WAYLAND_DISPLAY", None)
            where = machine(env)
            print("bench: the build scene (bench_game)", flush=True)
            game = run_benchmarks(exe("bench", "game", "bench_game"), [
                "--benchmark_filter=BM_Frame/|BM_AddBrick/|BM_Reload|"
                "BM_Idle/(layers|dense|tall)/(50|20000|100000)/|"
                "BM_Opening/(layers|dense|pile)/(20000|100000)/"] + INTERLEAVED)
            print("bench: saved builds (bench_saves)", flush=True)
            saves = run_benchmarks(exe("bench", "game", "bench_saves"), [
                "--benchmark_filter=BM_SaveScene|BM_SaveFloor|BM_OpenBuild/(0|500|5000)$",
                ] + INTERLEAVED)
            print("bench: the windowed picture (bench_render)", flush=True)
            render_exe = exe("bench", "platform", "bench_render")
            render = run_benchmarks(render_exe, ["--benchmark_filter=BM_WindowedFrame|"
                                                 "BM_OpeningFrames"] + INTERLEAVED, env)
            startup = startup_breakdown(render_exe, env)
            print("bench: whole processes (tessellon, and the peer)", flush=True)
            proc = process_measures(exe("src", "app", "tessellon"),
                                    exe("bench", "process", "bench_stored_builds"), env, tmp)
            proc["web"] = web_measures(a, env)
    finally:
        xvfb.close()
    return where, game, saves, render, startup, proc


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--no-readme", action="store_true")
    # The figures of the last run are kept in the build folder: the table can be made again
    # from them (after a change to the table alone) without measuring again.
    ap.add_argument("--last-figures", action="store_true")
    a = ap.parse_args()
    exe = lambda *p: os.path.join(a.build, *p)
    began = time.time()
    kept = os.path.join(a.build, "last-figures.pickle")
    if a.last_figures:
        with open(kept, "rb") as f:
            where, game, saves, render, startup, proc = pickle.load(f)
    else:
        where, game, saves, render, startup, proc = measure(a, exe)
        with open(kept, "wb") as f:
            pickle.dump((where, game, saves, render, startup, proc), f)
    table, notes = make_table(game, saves, render, proc, startup)
    commit = subprocess.run(["git", "-C", a.root, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip() or "unknown"
    text = "\n".join([
        f"Measured {time.strftime('%Y-%m-%d', time.gmtime())} at commit {commit} on {where}. "
        f"The run took {(time.time() - began) / 60:.1f} minutes; "
        f"{len(table.rows) - table.missed} of {len(table.rows)} rows met or reported, "
        f"{table.missed} missed.", "", table.markdown(), ""] + [f"- {n}" for n in notes])
    print()
    print(text)
    if not a.no_readme:
        write_readme(os.path.join(a.root, "README.md"), text)
        print("\nbench: the table is in README.md")


if __name__ == "__main__":
    main()
