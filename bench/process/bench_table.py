#!/usr/bin/env python3
"""The performance table: runs the benchmark programs of bench/ (Google Benchmark, JSON) and
the whole-process measures of the real binary, prints one table of the goals (measured
values, the ratio each goal is about, the goal, met or missed) and writes it with the
machine it ran on into the README's performance section, between its markers.

Every goal is a ratio of figures taken in the same run: these machines are shared, and a
figure from another run (or another load) cannot be compared. Of repeated runs the quickest
is used for in-process benchmarks (the least disturbed), the median of 11 rounds for whole
processes.

    bench_table.py --root REPO --build BUILD_DIR [--no-readme]
"""
import argparse
import ctypes
import json
import os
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

# Sizes of the stored builds; "Build N" holds SIZES[N - 1] bricks.
SIZES = [0, 50, 500, 5000, 20000]
PROCESS_RUNS = 11
LOW_SIZES = [0, 5000, 20000]
# Repetitions of the benchmarks compared in a ratio run in random turns with each other, so a
# burst of load on the machine falls on all of them instead of on one.
INTERLEAVED = ["--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"]


def build_name(bricks):
    return f"Build {SIZES.index(bricks) + 1}"


# ---- Google Benchmark ----

def bench_key(run_name):
    """'BM_AddBrick/100/manual_time' -> 'BM_AddBrick/100'; the options drop out."""
    return "/".join(p for p in run_name.split("/") if ":" not in p and p not in
                    ("manual_time", "real_time"))


def run_benchmarks(program, args, env=None):
    """Runs one program; its figures by key: best seconds and the counters."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = [program, f"--benchmark_out={out.name}", "--benchmark_out_format=json"] + args
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True)
        if done.returncode != 0:
            sys.exit(f"bench: {os.path.basename(program)} failed:\n{done.stderr}")
        runs = json.load(open(out.name))["benchmarks"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    figures = {}
    for r in runs:
        if r.get("error_occurred"):
            sys.exit(f"bench: {r['name']}: {r.get('error_message')}")
        aggregate = r.get("run_type") == "aggregate"
        if aggregate and r.get("aggregate_name") != "min":
            continue
        key = bench_key(r["run_name"])
        seconds = r["real_time"] * scale[r["time_unit"]]
        f = figures.setdefault(key, {"s": seconds, "counters": {}})
        f["s"] = min(f["s"], seconds)
        for name, value in r.items():
            if isinstance(value, (int, float)) and name not in (
                    "real_time", "cpu_time", "iterations", "repetitions", "repetition_index",
                    "threads", "family_index", "per_family_instance_index"):
                f["counters"][name] = value
    return figures


# ---- whole processes ----

class PictureWatch:
    """When a picture file was last closed after writing: inotify's close-write on its folder,
    read by a thread of its own so the moment is taken as it happens."""
    IN_CLOSE_WRITE = 0x8

    def __init__(self, path):
        self.folder, self.name = os.path.split(path)
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, self.folder.encode(),
                                                 self.IN_CLOSE_WRITE) < 0:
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


def run_process(cmd, env, stdin_text=None, watch=None):
    """Wall seconds from start to exit and the peak resident size (KiB) of one process; with a
    watch, also the seconds from start until the picture was written (else None)."""
    with tempfile.TemporaryFile() as err:
        if watch:
            watch.closed = None
        start = time.perf_counter()
        p = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=err)
        if stdin_text is not None:
            p.stdin.write(stdin_text.encode())
        p.stdin.close()
        _, status, usage = os.wait4(p.pid, 0)
        seconds = time.perf_counter() - start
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
    return seconds, usage.ru_maxrss, picture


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
        subprocess.run([stored_builds, data] + [str(n) for n in SIZES], check=True)
        # A first start stores the quality it measured; fix it, so every run draws alike.
        run_process([game, "--headless", "--data-dir", data, "--scene", "MainScene"], env,
                    f"setting set GraphicsQuality text {quality}\n")

    def windowed(quality, extra):
        return [game, "--data-dir", folders[quality], "--screenshot", shot, "--after", "0"] + extra

    def headless(extra):
        return [game, "--headless", "--data-dir", folders["high"]] + extra

    def open_build(n):
        return ["--open-build", build_name(n)]

    measures = {("help",): ([game, "--help"], None),
                ("start_window",): (windowed("high", ["--scene", "MainScene"]), None),
                ("start_headless",): (headless(["--scene", "MainScene"]), "frames 1\n")}
    for n in SIZES:
        measures[("window", n)] = (windowed("high", open_build(n)), None)
        measures[("headless", n)] = (headless(open_build(n)), "frames 1\n")
    for n in LOW_SIZES:
        measures[("low", n)] = (windowed("low", open_build(n)), None)
    # Warm: the page cache, the GL shader cache.
    run_process(windowed("high", open_build(20000)), env)
    runs = {key: [] for key in measures}
    for _ in range(PROCESS_RUNS):
        for key, (cmd, stdin_text) in measures.items():
            runs[key].append(run_process(cmd, env, stdin_text, watch if "--screenshot" in cmd
                                         else None))
    median = lambda key, i: statistics.median(r[i] for r in runs[key])
    figures = {"start_process_s": median(("help",), 0),
               "start_window_s": median(("start_window",), 0),
               "start_window_picture_s": median(("start_window",), 2),
               "start_headless_s": median(("start_headless",), 0)}
    for kind, sizes in (("window", SIZES), ("headless", SIZES), ("low", LOW_SIZES)):
        figures[f"{kind}_s"] = {n: median((kind, n), 0) for n in sizes}
        figures[f"{kind}_kib"] = {n: median((kind, n), 1) for n in sizes}
        if kind != "headless":
            figures[f"{kind}_picture_s"] = {n: median((kind, n), 2) for n in sizes}
    return figures


def startup_breakdown(render, env, runs=3):
    """The render benchmark's phases of the windowed start, one cold pass per process."""
    phases = {}
    for _ in range(runs):
        f = run_benchmarks(render, ["--benchmark_filter=BM_StartUp"], env)["BM_StartUp"]
        for name, value in f["counters"].items():
            if name.endswith("_ms"):
                phases.setdefault(name[:-3], []).append(value)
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
    r = a / b
    t.row(number, what, f"{show(a)} / {show(b)}", f"{r:.2f}", f"<= {goal:g}", r <= goal)


def make_table(game, saves, render, proc, startup):
    t = Table()
    f = lambda k: game[k]["s"]
    ratio_row(t, "B1", "headless frame, 5,000 / 50 bricks", f("BM_Frame/5000"), f("BM_Frame/50"),
              2, us)
    ratio_row(t, "B1", "headless frame, 20,000 / 50 bricks", f("BM_Frame/20000"),
              f("BM_Frame/50"), 4, us)
    ratio_row(t, "B1", "adding a brick, at 20,000 / at 100", f("BM_AddBrick/20000"),
              f("BM_AddBrick/100"), 2, us)

    s = lambda k: saves[k]["s"]
    for n in (500, 5000):
        ratio_row(t, "B2", f"SaveScene / floor, {n:,} bricks", s(f"BM_SaveScene/{n}"),
                  s(f"BM_SaveFloor/{n}"), 2)
    empty = s("BM_OpenBuild/0")
    load = {n: s(f"BM_OpenBuild/{n}") - empty for n in (500, 5000)}
    ratio_row(t, "B3", "LoadBricks 5,000 / 500 (open minus empty open)", load[5000], load[500], 11)
    ratio_row(t, "B3", "scene reload, 20,000 / 2,000 bricks (linear: 10)", f("BM_Reload/20000"),
              f("BM_Reload/2000"), 10)

    for q, label in ((0, "low"), (1, "high")):
        small, big = render[f"BM_WindowedFrame/50/{q}"], render[f"BM_WindowedFrame/5000/{q}"]
        draws = (int(small["counters"]["draws"]), int(big["counters"]["draws"]))
        t.row("B4", f"draw calls, 50 and 5,000 bricks ({label})", f"{draws[0]} and {draws[1]}",
              f"{max(draws)}", "the same, <= 64", draws[0] == draws[1] and max(draws) <= 64)
        ratio_row(t, "B4", f"windowed frame, 5,000 / 50 bricks ({label})", big["s"], small["s"], 3)

    for mode, goal in (("headless", 2.0), ("window", None)):
        rss = proc[f"{mode}_kib"]
        for n in (5000, 20000):
            per = (rss[n] - rss[50]) / (n - 50)
            t.row("B5", f"peak resident size per brick beyond 50, {n:,} bricks, "
                  f"{'headless' if mode == 'headless' else 'windowed'}",
                  f"{rss[n] / KIB:.0f} MiB vs {rss[50] / KIB:.0f} MiB", f"{per:.2f} KiB",
                  f"<= {goal:g} KiB" if goal else "reported", per <= goal if goal else None)

    t.row("B6", "start to the first frame, headless (to exit)", ms(proc["start_headless_s"]),
          ms(proc["start_headless_s"]), "reported", None)
    first = proc["start_window_picture_s"]
    t.row("B6", "start to the first picture written, windowed",
          f"{ms(first)} (exit at {ms(proc['start_window_s'])})", f"{first / 0.20:.2f}x 0.20 s",
          "<= 1.5x (0.30 s)", first <= 0.30)

    # Judged to the picture written: the exit after it is shown, but on a machine without a
    # sound server it ends on a 100 ms tick of SDL's ALSA device watch (see the README).
    def marginal_rows(kind, label, goals):
        pic, ends = proc[f"{kind}_picture_s"], proc[f"{kind}_s"]
        for n, goal in goals:
            m = pic[n] - pic[0]
            t.row("P1", f"{label}: {n:,} bricks minus empty",
                  f"{ms(pic[n])} - {ms(pic[0])} (to exit {ms(ends[n])} - {ms(ends[0])})",
                  f"{m:.3f} s", f"<= {goal:g} s" if goal else "reported",
                  m <= goal if goal else None)

    marginal_rows("window", "open, draw, write PNG", ((500, None), (5000, 0.10), (20000, 0.27)))
    marginal_rows("low", "the same at low quality", ((5000, None), (20000, None)))
    mem = (proc["window_kib"][20000] - proc["window_kib"][0]) / KIB
    t.row("P1", "peak resident size, 20,000 bricks minus empty",
          f"{proc['window_kib'][20000] / KIB:.0f} MiB - {proc['window_kib'][0] / KIB:.0f} MiB",
          f"{mem:.1f} MiB", "<= 40 MiB", mem <= 40)
    low_mem = (proc["low_kib"][20000] - proc["low_kib"][0]) / KIB
    t.row("P1", "the same at low quality", f"{proc['low_kib'][20000] / KIB:.0f} MiB - "
          f"{proc['low_kib'][0] / KIB:.0f} MiB", f"{low_mem:.1f} MiB", "reported", None)

    phases = sum(startup.values()) / 1e3
    notes = [
        "Start-up phases of the windowed game (render benchmark, one cold pass per process, "
        "median of 3): " + ", ".join(f"{k} {v:.1f} ms" for k, v in startup.items()) +
        f"; together {ms(phases)}, so the process's own start (loading libraries, the audio "
        f"device, the store, the icon) takes the other "
        f"{ms(max(proc['start_window_picture_s'] - phases, 0))} of the windowed start to the "
        f"picture, and the exit after it {ms(proc['start_window_s'] - proc['start_window_picture_s'])}.",
        f"Whole process: `tessellon --help` (start and exit alone) {ms(proc['start_process_s'])}; "
        "headless open of a stored build and one frame: " +
        ", ".join(f"{n:,} bricks {ms(proc['headless_s'][n])}" for n in SIZES) + ".",
    ]
    return t, notes


def write_readme(readme, text):
    body = open(readme).read()
    if BEGIN not in body or END not in body:
        sys.exit(f"bench: {readme} has no performance table markers")
    head, rest = body.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    open(readme, "w").write(head + BEGIN + "\n" + text + "\n" + END + tail)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--no-readme", action="store_true")
    a = ap.parse_args()
    exe = lambda *p: os.path.join(a.build, *p)
    began = time.time()
    xvfb = Xvfb()
    try:
        with tempfile.TemporaryDirectory(prefix="tessellon-bench-") as tmp:
            env = dict(os.environ, DISPLAY=xvfb.display, XDG_RUNTIME_DIR=tmp)
            env.pop("WAYLAND_DISPLAY", None)
            where = machine(env)
            print("bench: the build scene (bench_game)", flush=True)
            game = run_benchmarks(exe("bench", "game", "bench_game"), [
                "--benchmark_filter=BM_Frame/|BM_AddBrick/|BM_Reload"] + INTERLEAVED)
            print("bench: saved builds (bench_saves)", flush=True)
            saves = run_benchmarks(exe("bench", "game", "bench_saves"), [
                "--benchmark_filter=BM_SaveScene|BM_SaveFloor|BM_OpenBuild/(0|500|5000)$",
                ] + INTERLEAVED)
            print("bench: the windowed picture (bench_render)", flush=True)
            render_exe = exe("bench", "platform", "bench_render")
            render = run_benchmarks(render_exe, ["--benchmark_filter=BM_WindowedFrame",
                                                 INTERLEAVED[1]], env)
            startup = startup_breakdown(render_exe, env)
            print("bench: whole processes (tessellon)", flush=True)
            proc = process_measures(exe("src", "app", "tessellon"),
                                    exe("bench", "process", "bench_stored_builds"), env, tmp)
    finally:
        xvfb.close()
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
