"""The window's cost of a key, from the window's own counters (part of tools/bench_figures.py).

The window runs on a virtual X display at its default size (1280 x 980); xdotool walks it into
the palette editor and sends keys there (the cursor's arrows and the red level up and down); when
it closes, the window writes what it counted (VGAPAL_WINDOW_COUNTERS): the inputs it took, the
frames it presented and the processor time from each input to the frame that answers it. A second
run walks in and out without the editor's keys; the difference of the two is what the editor's
keys cost. Once as the window draws by default (into its own frame buffer) and once with OpenGL's
render targets (on the virtual display Mesa's software rasteriser does the graphics card's work,
so that figure is the processor's).
"""

import os
import subprocess
import time
from pathlib import Path

EDITOR_KEYS = ["Right"] * 60 + ["Down"] * 40 + ["R"] * 50 + ["r"] * 50
KEY_DELAY_MS = 40
WAYS = (("its frame buffer", {}), ("OpenGL's render targets", {"SDL_RENDER_DRIVER": "opengl"}))


def read_counters(path):
    counters = {}
    for line in Path(path).read_text().splitlines():
        name, _, value = line.partition(" ")
        counters[name] = int(value) if value.isdigit() else value
    return counters


def one_run(vgapal, ws, display, xdotool, to_editor, keys, extra_env):
    """The window's counters and peak memory (KiB) after walking into the editor, `keys` there,
    and out again."""
    counters = ws.parent / "window-counters.txt"
    rss_file = ws.parent / "window-key-time.out"
    counters.unlink(missing_ok=True)
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11",
               XDG_DATA_HOME=str(ws.parent / "data-home"), VGAPAL_WINDOW_COUNTERS=str(counters),
               **extra_env)
    env.pop("WAYLAND_DISPLAY", None)
    timer = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file, vgapal, "--root", ws],
                             cwd=ws, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        window = xdotool(env, "search", "--sync", "--onlyvisible", "--name", "^vgapal$")[0]
        xdotool(env, "windowfocus", "--sync", window)
        xdotool(env, "key", "--delay", "200", *to_editor)
        time.sleep(0.5)
        if keys:
            xdotool(env, "key", "--delay", str(KEY_DELAY_MS), *keys, timeout=60)
            time.sleep(0.5)
        xdotool(env, "key", "--delay", "200", "Escape")
        xdotool(env, "type", "--delay", "200", "n")
        xdotool(env, "key", "--delay", "300", "Return", "Escape")
        timer.wait(timeout=20)
    finally:
        if timer.poll() is None:
            timer.kill()
            timer.wait()
    if not counters.exists():
        raise RuntimeError("the window wrote no counters")
    return read_counters(counters), int(rss_file.read_text().strip().splitlines()[-1])


def measure(vgapal, ws, start_xvfb, xdotool, to_editor):
    """For each way of drawing: the editor keys' processor time per key (ms), the frames per key,
    the way the window says it drew, and its peak memory (MiB). `to_editor` are the keys from the
    title screen into the editor of the workspace's palette."""
    server, display = start_xvfb()
    results = {}
    try:
        for name, extra_env in WAYS:
            with_keys, rss = one_run(vgapal, ws, display, xdotool, to_editor, EDITOR_KEYS,
                                     extra_env)
            without, _ = one_run(vgapal, ws, display, xdotool, to_editor, [], extra_env)
            keys = with_keys["inputs"] - without["inputs"]
            if keys != len(EDITOR_KEYS):
                raise RuntimeError(f"the window took {keys} of {len(EDITOR_KEYS)} keys ({name})")
            results[name] = {
                "cpu_ms": (with_keys["busy_us"] - without["busy_us"]) / keys / 1000.0,
                "frames": (with_keys["frames"] - without["frames"]) / keys,
                "drawing": f"{with_keys['drawing']} {with_keys.get('renderer', '')}".strip(),
                "rss_mib": rss / 1024,
            }
    finally:
        server.terminate()
        server.wait()
    return results


def goals(window_keys):
    if not window_keys:
        return []
    default = window_keys[WAYS[0][0]]
    return [("A key in the window at its default size (1280 x 980): under 1 ms of processor time, "
             "from the window's own counters", f"{default['cpu_ms'] * 1000:.0f} µs",
             default["cpu_ms"] < 1.0)]


def tables(window_keys):
    if not window_keys:
        return []
    lines = ["", f"| A key in the window, 1280 x 980 ({len(EDITOR_KEYS)} editor keys) "
             "| Processor time per key | Frames per key | Peak memory |", "|---|---|---|---|"]
    for name, figures in window_keys.items():
        lines.append(f"| {name} ({figures['drawing']}) | {figures['cpu_ms'] * 1000:.0f} µs "
                     f"| {figures['frames']:.2f} | {figures['rss_mib']:.1f} MiB |")
    return lines
