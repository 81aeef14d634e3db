#!/usr/bin/env python3
"""Runs any SDL2 program in a real (Xvfb) window and measures what the player's machine pays.

    bench/window/run.py [options] -- COMMAND [ARGS...]

Prints, as the median over --runs runs: time from launch to the first presented frame, frames
presented per second, the gaps between presents (median, p99, max), CPU % of one core and CPU
milliseconds per presented frame, all between seconds --from and --to after launch; and the peak
RSS and peak live texture bytes. A preloaded shim (present_shim.c, built on first use) timestamps
every SDL_RenderPresent / SDL_GL_SwapWindow.

With --to 0 only start-up is measured: each run stops at its first present (peak RSS then).
`--cold` gives each run of the command an empty cache and data folder (XDG_CACHE_HOME,
XDG_DATA_HOME): a first start after installing, with no pictures kept and no preferences.
`--bare` measures the floor instead of a command: a bare SDL program (bare_sdl.c) that opens the
same window and presents one cleared frame. `--paired` runs the floor before each run of the
command, at the same window size, and prints its figures beside the command's.

`--scenario NAME` runs the game (`--game`, default build/release/glimmerfizz) on one of the
screens bench/README.md quotes, with the input that drives it there (see SCENARIOS).
`--renderer` picks SDL's renderer: software (the default), opengl (needs Mesa's
libgl1-mesa-dri on a machine without a GPU: bench/window/setup.sh installs it), or auto (the
program's own choice, which is what a player without SDL_RENDER_DRIVER gets).
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CLK_TCK = os.sysconf("SC_CLK_TCK")


def fling_lines(start, end):
    """Quick drags up and down the map, 1.2 s apart, each let go to glide."""
    lines, t, up = [], start, True
    while t < end:
        y0, y1 = (600, 300) if up else (300, 600)
        lines.append("%.2f press px 240 %d" % (t, y0))
        for k in range(1, 6):
            lines.append("%.2f move px 240 %d" % (t + 0.02 * k, y0 + (y1 - y0) * k // 5))
        lines.append("%.2f release px 240 %d" % (t + 0.12, y1))
        t, up = t + 1.2, not up
    return lines


def swap_lines(start, end):
    """A swap every second somewhere on the board (most make a line, some are refused)."""
    import random
    rng, lines, t = random.Random(3), [], start
    while t < end:
        x, y = rng.randint(0, 5), rng.randint(0, 7)
        dx, dy = (1, 0) if rng.random() < 0.5 else (0, 1)
        lines += ["%.2f press %d %d" % (t, x, y), "%.2f move %d %d" % (t + 0.1, x + dx, y + dy),
                  "%.2f release %d %d" % (t + 0.2, x + dx, y + dy)]
        t += 1.0
    return lines


# name: (what it measures, game arguments, input lines, window size[, settings lines]). With
# settings, the game reads a copy of the assets folder whose settings.cfg ends with those lines.
SCENARIOS = {
    "clock": ("play screen, only the clock moving", ["--level", "7"], [], "480x800"),
    "busy": ("play screen with a swap every second", ["--level", "7"], swap_lines(3, 16),
             "480x800"),
    "popup": ("level 1's popup waiting for its tap", ["--level", "1"], [], "480x800"),
    "boss-popup": ("level 3's boss popup waiting for its tap", ["--level", "3"], [], "480x800"),
    "pause": ("the pause panel (clock stopped)", ["--level", "7"], ["1 key escape"], "480x800"),
    "home-quit": ("home screen's quit question", [], ["3 key escape"], "480x800"),
    "map": ("the map left alone, its popup closed", ["--scene", "map"], ["2 key escape"],
            "480x800"),
    "map-fling": ("the map flung up and down", ["--scene", "map"],
                  ["2 key escape"] + fling_lines(3, 16), "480x800"),
    # Level 1's popup opens by itself on a first visit; its Play button brings up the house
    # interstitial (no frequency cap), which stands in front until closed.
    "ad": ("a full-screen house ad in front of the map", ["--scene", "map"],
           ["2.0 press px 240 520", "2.1 release px 240 520"], "480x800",
           ["interstitial_min_seconds = 0"]),
    "big-clock": ("1080 x 1920: play screen, only the clock", ["--level", "7"], [], "1080x1920"),
    "big-busy": ("1080 x 1920: play screen with a swap every second", ["--level", "7"],
                 swap_lines(3, 16), "1080x1920"),
}


def build(source, output, extra):
    """Compiles a helper next to the other build products unless it is up to date."""
    if os.path.exists(output) and os.path.getmtime(output) >= os.path.getmtime(source):
        return output
    cmd = ["cc", "-O2", "-o", output, source] + extra
    subprocess.run(cmd, check=True)
    return output


def sdl_flags(kind):
    return subprocess.run(["sdl2-config", kind], check=True, capture_output=True,
                          text=True).stdout.split()


def ensure_xvfb(display):
    """Starts Xvfb on the display unless a server already answers there; returns the process."""
    lock = "/tmp/.X%s-lock" % display.lstrip(":")
    if os.path.exists(lock):
        return None
    proc = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x2048x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(lock):
            time.sleep(0.2)
            return proc
        time.sleep(0.05)
    sys.exit("run.py: Xvfb did not start on " + display)


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; fields[0] here is field 3.
    return int(fields[11]) + int(fields[12])


def peak_rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def read_log(path):
    presents, textures = [], [0]
    if not os.path.exists(path):
        return presents, textures
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] == "P":
                presents.append(int(parts[1]))
            elif parts and parts[0] == "T":
                textures.append(int(parts[2]))
    return presents, textures


def percentile(sorted_values, p):
    if not sorted_values:
        return float("nan")
    k = min(len(sorted_values) - 1, max(0, int(round(p / 100.0 * (len(sorted_values) - 1)))))
    return sorted_values[k]


def run_once(command, env, args, log_path):
    if os.path.exists(log_path):
        os.remove(log_path)
    time.sleep(args.pause)
    start = time.monotonic_ns()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL if not args.verbose else None)
    result = {}
    try:
        if args.to <= 0:
            # Start-up only: wait for the first present, then a moment for the heap to settle.
            deadline = start + 20 * 10**9
            while time.monotonic_ns() < deadline and proc.poll() is None:
                presents, _ = read_log(log_path)
                if presents:
                    break
                time.sleep(0.002)
            time.sleep(args.settle)
            if proc.poll() is None:
                result["rss_kb"] = peak_rss_kb(proc.pid)
        else:
            def wait_until(seconds):
                remaining = start + int(seconds * 1e9) - time.monotonic_ns()
                if remaining > 0:
                    time.sleep(remaining / 1e9)
            wait_until(args.frm)
            if proc.poll() is not None:
                sys.exit("run.py: the program ended before second %g" % args.frm)
            ticks_from = cpu_ticks(proc.pid)
            wait_until(args.to)
            ticks_to = cpu_ticks(proc.pid)
            result["rss_kb"] = peak_rss_kb(proc.pid)
            result["cpu_pct"] = 100.0 * (ticks_to - ticks_from) / CLK_TCK / (args.to - args.frm)
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    presents, textures = read_log(log_path)
    result["first_ms"] = (presents[0] - start) / 1e6 if presents else float("nan")
    result["tex_mb"] = max(textures) / 2**20
    if args.to > 0:
        lo, hi = start + int(args.frm * 1e9), start + int(args.to * 1e9)
        window = [t for t in presents if lo <= t <= hi]
        gaps = sorted((b - a) / 1e6 for a, b in zip(window, window[1:]))
        result["fps"] = len(window) / (args.to - args.frm)
        result["gap_med"] = percentile(gaps, 50)
        result["gap_p99"] = percentile(gaps, 99)
        result["gap_max"] = gaps[-1] if gaps else float("nan")
        cpu_ms = result["cpu_pct"] / 100.0 * (args.to - args.frm) * 1000.0
        result["cpu_ms_per_frame"] = cpu_ms / len(window) if window else float("nan")
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--display", default=":91", help="X display to use (Xvfb started if free)")
    parser.add_argument("--runs", type=int, default=3, help="runs; figures are their medians")
    parser.add_argument("--from", dest="frm", type=float, default=5.0,
                        help="start of the measured window, seconds after launch")
    parser.add_argument("--to", type=float, default=None,
                        help="end of the measured window (default 15, with --paired 0); "
                             "0 = start-up only")
    parser.add_argument("--settle", type=float, default=0.5,
                        help="start-up only: seconds after the first present to read peak RSS")
    parser.add_argument("--gpu", action="store_true", help="the same as --renderer auto")
    parser.add_argument("--renderer", choices=["software", "opengl", "auto"], default="software",
                        help="SDL's renderer: software (default), opengl, or auto (the "
                             "program's own choice)")
    parser.add_argument("--scenario", choices=sorted(SCENARIOS),
                        help="run the game on one of the screens bench/README.md quotes")
    parser.add_argument("--game", default="build/release/glimmerfizz",
                        help="the game for --scenario")
    parser.add_argument("--bare", metavar="WxH", nargs="?", const="480x800",
                        help="measure the bare SDL floor program instead of a command")
    parser.add_argument("--paired", action="store_true",
                        help="run the bare floor (same window size) before each run of the "
                             "command and print both, and the median of the start-up ratios; "
                             "start-up only unless --to is given")
    parser.add_argument("--pause", type=float, default=0.5,
                        help="seconds between runs, so that the X server and the kernel have "
                             "cleared up after the last program before the next one starts")
    parser.add_argument("--cold", action="store_true",
                        help="start the command with nothing kept: an empty XDG_CACHE_HOME and "
                             "XDG_DATA_HOME of its own for each run, as after installing")
    parser.add_argument("--label", default="", help="name printed with the figures")
    parser.add_argument("--verbose", action="store_true", help="show the program's stderr")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = [c for c in args.command if c != "--"] if args.command else []
    if args.gpu:
        args.renderer = "auto"
    if args.to is None:
        args.to = 0.0 if args.paired else 15.0

    out_dir = os.path.join(tempfile.gettempdir(), "glimmerfizz-window-bench")
    os.makedirs(out_dir, exist_ok=True)
    shim = build(os.path.join(HERE, "present_shim.c"), os.path.join(out_dir, "present_shim.so"),
                 ["-shared", "-fPIC", "-ldl"])
    size = args.bare or "480x800"
    if args.scenario:
        what, game_args, lines, size, *settings = SCENARIOS[args.scenario]
        args.label = args.label or "%s: %s" % (args.scenario, what)
        command = [args.game, "--seed", "1", "--size", size,
                   "--prefs", os.path.join(out_dir, "scenario-prefs.sqlite")] + game_args
        if settings:
            assets = os.path.join(out_dir, "assets-%s" % args.scenario)
            shutil.copytree(os.path.join(HERE, "..", "..", "assets"), assets, dirs_exist_ok=True)
            with open(os.path.join(assets, "settings.cfg"), "a") as f:
                f.write("\n" + "\n".join(settings[0]) + "\n")
            command += ["--assets", assets]
        if lines:
            script = os.path.join(out_dir, "scenario-%s.txt" % args.scenario)
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
            command += ["--input", script]
    bare_command = None
    if args.bare or args.paired:
        bare = build(os.path.join(HERE, "bare_sdl.c"), os.path.join(out_dir, "bare_sdl"),
                     sdl_flags("--cflags") + sdl_flags("--libs"))
        bare_command = [bare, size]
    if args.bare:
        command = bare_command
        args.label = args.label or "bare SDL"
    if args.paired and args.bare:
        parser.error("--paired measures a command against the bare floor; drop --bare")
    if not command:
        parser.error("give a command after --, or --bare")
    if shutil.which(command[0]) is None and not os.path.exists(command[0]):
        sys.exit("run.py: cannot find " + command[0])

    xvfb = ensure_xvfb(args.display)
    env = dict(os.environ)
    env["DISPLAY"] = args.display
    env["LD_PRELOAD"] = shim + ((":" + env["LD_PRELOAD"]) if env.get("LD_PRELOAD") else "")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    if args.renderer != "auto":
        env["SDL_RENDER_DRIVER"] = args.renderer
        env["SDL_FRAMEBUFFER_ACCELERATION"] = "0"
    log_path = os.path.join(out_dir, "presents-%d.log" % os.getpid())
    env["PRESENT_LOG"] = log_path
    try:
        results, floors = [], []
        for _ in range(args.runs):
            # A busy machine slows both alike when the runs sit next to each other.
            if args.paired:
                floors.append(run_once(bare_command, env, args, log_path))
            if args.cold:
                with tempfile.TemporaryDirectory(prefix="glimmerfizz-cold-") as home:
                    cold = dict(env, XDG_CACHE_HOME=os.path.join(home, "cache"),
                                XDG_DATA_HOME=os.path.join(home, "data"))
                    results.append(run_once(command, cold, args, log_path))
            else:
                results.append(run_once(command, env, args, log_path))
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
        if os.path.exists(log_path):
            os.remove(log_path)

    def med(key):
        values = [r[key] for r in results if key in r]
        return statistics.median(values) if values else float("nan")

    label = args.label or os.path.basename(command[0])
    print("%s (median of %d)" % (label, len(results)))
    print("  launch -> first present  %8.1f ms" % med("first_ms"))
    print("  peak RSS                 %8.1f MB" % (med("rss_kb") / 1024.0))
    print("  peak live textures       %8.1f MB" % med("tex_mb"))
    if args.to > 0:
        print("  presents per second      %8.1f" % med("fps"))
        print("  gap median / p99 / max   %6.1f / %.1f / %.1f ms" %
              (med("gap_med"), med("gap_p99"), med("gap_max")))
        print("  CPU, seconds %g-%g       %8.2f %% of a core" % (args.frm, args.to, med("cpu_pct")))
        print("  CPU per presented frame  %8.2f ms" % med("cpu_ms_per_frame"))
    if args.paired and args.to > 0:
        def floor_med(key):
            values = [f[key] for f in floors if key in f]
            return statistics.median(values) if values else float("nan")
        print("  bare floor: CPU %.2f %% of a core, peak RSS %.1f MB, presents/s %.1f" %
              (floor_med("cpu_pct"), floor_med("rss_kb") / 1024.0, floor_med("fps")))
    if args.paired:
        ratios = [r["first_ms"] / f["first_ms"] for r, f in zip(results, floors)
                  if f.get("first_ms", 0) > 0 and r.get("first_ms") == r.get("first_ms")]
        print("  bare floor, first present%8.1f ms" %
              statistics.median([f["first_ms"] for f in floors]))
        print("  launch / floor, per pair %8.2f x (median)" %
              (statistics.median(ratios) if ratios else float("nan")))


if __name__ == "__main__":
    main()
