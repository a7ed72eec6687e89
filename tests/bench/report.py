#!/usr/bin/env python3
"""Every benchmark figure of the client in one table, measured in one run.

    tests/bench/report.py [--soak-minutes N] [--skip-windowed] [--only STEP,...] [--build DIR]

The soak runs 3 minutes by default (growth after the first 2); the full form
the goal is judged on is `--soak-minutes 10` (or 30 for a long look).
`--build DIR` measures another build (an older commit's, for a before/after
in the same run); `--only frames,startup,tour,soak,install,socketio` a part.

Frame costs come from build/tests/benchmarks; start-up, peak memory, the soak
at the Dragon Tiger table and the install size are measured here against the
development server; the socket receive rows come from scripts/bench_socketio.
Each row: figure | ours | reference or floor | ratio | goal.
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.join(ROOT, "build")
RELEASE = os.path.join(ROOT, "build-release")
BUDGET_MS = 1000.0 / 60.0
rows = []


def row(figure, ours, ref="", ratio="", goal=""):
    rows.append((figure, ours, ref, ratio, goal))


def median(xs):
    s = sorted(xs)
    return s[len(s) // 2]


# ---- frames ----------------------------------------------------------------------------------------

def frames():
    out = subprocess.run(
        [os.path.join(BUILD, "tests", "benchmarks"), "--benchmark_filter=Frame|Idle|Copy", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    found = {b["name"].split("/")[0]: b for b in json.loads(out)["benchmarks"]}
    floor = found.get("BM_FullScreenCopy", {}).get("p50_ms", 0)
    row("floor: one full-screen copy, software 1280x720", f"{floor:.3f} ms")
    scenes = [
        ("BM_LobbyIdle", "lobby idle", "p99 <= 2 ms (next to no CPU)", 2.0),
        ("BM_DragonTigerIdleTable", "Dragon Tiger table idle", "p99 <= 2 ms", 2.0),
        ("BM_DragonTigerPayoutFrame", "Dragon Tiger payout, 300 chips", "p99 <= 5.0 ms (0.3 x 16.7)", 0.3 * BUDGET_MS),
        ("BM_SlotsSpinningFrame", "Slots: five reels spinning, win banner, line glows", "p99 <= 16.7 ms", BUDGET_MS),
        ("BM_CrashFlightFrame", "Crash 60 s flight: full trail, scrolling axes, particles", "p99 <= 16.7 ms", BUDGET_MS),
        ("BM_RouletteSpinFrame", "Roulette spin, 300 chips", "p99 <= 5.0 ms (0.3 x 16.7)", 0.3 * BUDGET_MS),
        ("BM_BusyFrame", "500 moving tinted sprites + 100 labels", "p50 <= 16.7 ms", BUDGET_MS),
    ]
    for key, label, goal, _ in scenes:
        b = found.get(key)
        if not b:
            row(label, "not run")
            continue
        p50, p99 = b["p50_ms"], b["p99_ms"]
        row(f"{label}: p50 / p99 frame", f"{p50:.2f} / {p99:.2f} ms", f"floor {floor:.3f} ms",
            f"{p99 / floor:.0f}x floor, {p99 / BUDGET_MS:.2f} of budget" if floor else "", goal)
        row(f"{label}: screen redrawn per frame", f"{100 * b.get('redrawn', 1):.0f} %")


# ---- the development server -------------------------------------------------------------------------

class Server:
    def __init__(self, fast=False, admin=False):
        self.data = tempfile.mkdtemp(prefix="tavorin-bench-")
        args = ["node", os.path.join(ROOT, "server", "index.js"), "--port", "0", "--quiet", "--data", self.data]
        if fast:
            args.append("--fast")
        if admin:
            args.append("--admin")
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.url = None
        deadline = time.time() + 60
        while time.time() < deadline:
            line = self.proc.stdout.readline()
            m = re.search(r"listening on (http://127\.0\.0\.1:\d+)", line or "")
            if m:
                self.url = m.group(1) + "/"
                break
            if self.proc.poll() is not None:
                break
        if not self.url:
            raise RuntimeError("the development server did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()
        shutil.rmtree(self.data, ignore_errors=True)


def client_args(work, server=None, headless=True):
    args = [os.path.join(BUILD, "tavorin"), "--prefs", os.path.join(work, "prefs.json"),
            "--cache", os.path.join(work, "cache")]
    if headless:
        args.append("--headless")
    if server:
        args += ["--server", server.url]
    return args


# ---- start-up ---------------------------------------------------------------------------------------

def first_frame_ms(args, env):
    t0 = time.monotonic()
    p = subprocess.Popen(args, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True, env=env)
    ms = None
    deadline = t0 + 30
    while time.monotonic() < deadline:
        line = p.stderr.readline()
        if not line and p.poll() is not None:
            break
        if "render: first frame" in line:
            ms = (time.monotonic() - t0) * 1000
            break
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    return ms


def startup(skip_windowed):
    work = tempfile.mkdtemp(prefix="tavorin-start-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    runs = [first_frame_ms(client_args(work), env) for _ in range(6)]
    runs = [r for r in runs[1:] if r is not None]
    if runs:
        row("process start to first frame, headless", f"{median(runs):.0f} ms", "", "", "<= 100 ms")
    else:
        row("process start to first frame, headless", "no frame")
    if skip_windowed or not shutil.which("Xvfb"):
        row("process start to first frame, window (GL on Mesa under Xvfb)", "not measured (scripts/setup --bench)")
    else:
        display = ":87"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        wenv = dict(env, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
        wenv.pop("SDL_VIDEODRIVER", None)
        runs = [first_frame_ms(client_args(work, headless=False), wenv) for _ in range(6)]
        runs = [r for r in runs[1:] if r is not None]
        xvfb.terminate()
        xvfb.wait()
        row("process start to first frame, window (GL on Mesa under Xvfb)",
            f"{median(runs):.0f} ms" if runs else "no frame", "", "", "<= 250 ms")
    shutil.rmtree(work, ignore_errors=True)


# ---- memory -----------------------------------------------------------------------------------------

def announce_winner(server):
    # What scripts/play does once the tour has its picture of a Dragon Tiger
    # result: someone wins big and the winner pop-up slides in.
    body = json.dumps({"user_name": "Lucky Asha", "cta": "Dragon Tiger", "winning_amount": "25000",
                       "profile_url": "images/avatars/4.png", "vip_level": 6}).encode()
    try:
        urllib.request.urlopen(urllib.request.Request(server.url + "admin/winner_popup", data=body, method="POST"),
                               timeout=10).read()
    except OSError:
        pass


def tour_peak():
    server = Server(admin=True)
    work = tempfile.mkdtemp(prefix="tavorin-tour-")
    try:
        os.makedirs(os.path.join(work, "out", "tour"))
        result = os.path.join(work, "out", "tour", "09-result.png")
        announced = False
        args = client_args(work, server) + ["--script", os.path.join(ROOT, "scripts", "tour.script")]
        p = subprocess.Popen(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        # The tour client's own peak: the children measured before it (a
        # windowed client on Mesa, Xvfb) do not count.
        deadline = time.monotonic() + 1800  # the tour waits out a long Crash flight
        while True:
            pid, status, usage = os.wait4(p.pid, os.WNOHANG)
            if pid:
                break
            if not announced and os.path.exists(result):
                announced = True
                announce_winner(server)
            if time.monotonic() > deadline:
                p.kill()
                pid, status, usage = os.wait4(p.pid, 0)
                break
            time.sleep(0.2)
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            row("peak memory over the headless tour", f"tour failed ({p.returncode})")
        else:
            row("peak memory over the headless tour (RSS)", f"{usage.ru_maxrss / 1024:.1f} MB", "", "", "<= 60 MB")
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def soak(minutes):
    server = Server(fast=True)
    work = tempfile.mkdtemp(prefix="tavorin-soak-")
    script = os.path.join(work, "soak.script")
    tour = open(os.path.join(ROOT, "scripts", "tour.script")).read().splitlines()
    steps = []
    for line in tour:
        if line.startswith("screenshot"):
            continue
        steps.append(line)
        if line.startswith("wait-scene DragonTiger"):
            break
    steps.append(f"wait {int(minutes * 60) + 30}")
    open(script, "w").write("\n".join(steps) + "\n")
    warm = min(2.0, minutes * 2 / 3)
    try:
        p = subprocess.Popen(client_args(work, server) + ["--script", script], cwd=work, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        t0 = time.monotonic()
        samples = []
        while time.monotonic() - t0 < minutes * 60 and p.poll() is None:
            time.sleep(5)
            kb = rss_kb(p.pid)
            if kb:
                samples.append((time.monotonic() - t0, kb))
        p.terminate()
        p.wait()
        after = [kb for t, kb in samples if t >= warm * 60]
        if len(after) >= 2:
            growth = (after[-1] - after[0]) / 1024
            row(f"memory growth at the Dragon Tiger table ({minutes:g} min, --fast, after {warm:g} min)",
                f"{growth:+.1f} MB", f"RSS {after[0] / 1024:.0f} -> {after[-1] / 1024:.0f} MB", "",
                "<= 1 MB (10 min run)")
        else:
            row("memory growth at the Dragon Tiger table", "too short a run")
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)


# ---- install ----------------------------------------------------------------------------------------

def du(path):
    total = 0
    for d, _, files in os.walk(path):
        for f in files:
            fp = os.path.join(d, f)
            if not os.path.islink(fp) and not f.startswith("."):
                total += os.path.getsize(fp)
    return total


def install():
    binary = os.path.join(RELEASE, "tavorin")
    if not os.path.exists(binary):
        row("install size", "no release build (scripts/build --release)")
        return
    stripped = os.path.join(tempfile.mkdtemp(), "tavorin")
    shutil.copy(binary, stripped)
    subprocess.run(["strip", "--strip-all", stripped], check=True)
    b = os.path.getsize(stripped)
    assets = os.path.join(RELEASE, "assets")
    a = du(assets)
    fonts = du(os.path.join(assets, "fonts"))
    row("install: stripped client (MinSizeRel, LTO)", f"{b / 1e6:.2f} MB")
    row("install: run-time assets (fonts)", f"{a / 1e6:.2f} MB ({fonts / 1e6:.2f} MB)")
    row("install: total", f"{(a + b) / 1e6:.2f} MB", "", "", "<= 5 MB")


# ---- socket receive path ----------------------------------------------------------------------------

def socketio():
    tool = os.path.join(ROOT, "scripts", "bench_socketio")
    if not os.access(tool, os.X_OK):
        return
    out = subprocess.run([tool], capture_output=True, text=True, cwd=ROOT).stdout
    for line in out.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 5 and cells[0] and not set(cells[0]) <= set("-: ") and cells[0] != "figure":
            rows.append(tuple(cells))


def main():
    global BUILD
    ap = argparse.ArgumentParser()
    ap.add_argument("--soak-minutes", type=float, default=3)
    ap.add_argument("--skip-windowed", action="store_true")
    ap.add_argument("--only", default="", help="comma-separated: frames,startup,tour,soak,install,socketio")
    ap.add_argument("--build", default=BUILD, help="the build to measure (default build/)")
    opt = ap.parse_args()
    BUILD = os.path.abspath(opt.build)
    steps = {"frames": frames, "startup": lambda: startup(opt.skip_windowed), "tour": tour_peak,
             "soak": lambda: soak(opt.soak_minutes), "install": install, "socketio": socketio}
    chosen = [s for s in opt.only.split(",") if s] or list(steps)
    for name in chosen:
        if name not in steps:
            ap.error(f"no step {name}")
        try:
            steps[name]()
        except Exception as e:  # one failed measurement leaves the others
            row(f"({name} failed)", str(e)[:60])
    head = ("figure", "ours", "reference / floor", "ratio", "goal")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(5)]
    line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))


if __name__ == "__main__":
    sys.exit(main())
