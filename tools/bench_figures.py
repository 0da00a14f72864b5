#!/usr/bin/env python3
"""The whole-process figures of the benchmark suite, and the results table.

Measures, on the build's own vgapal: start-up to the waiting title screen headless (median of
many runs); peak resident memory headless and in a window; the CPU the window uses while it waits
at the menu, in the file selector and in the editor (on a virtual X display, keys sent with
xdotool); the browser version's transfer size, first frame, key to frame and waiting CPU
(tests/web_browser/bench.mjs in Debian's chromium, when given); the time per file of converting 200 backgrounds with `vgapal import` and `vgapal export`
and of the same conversions by ImageMagick's convert and by netpbm. Reads the micro-benchmarks'
JSON, judges every goal and writes the table (markdown) and the README's Performance section.
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bench_peers  # noqa: E402
import bench_window  # noqa: E402

STARTUP_RUNS = 50
STARTUP_WARMUPS = 5
BATCH_FILES = 200
ONE_CALL_RUNS = 5
IDLE_SETTLE_S = 1.5
IDLE_MEASURE_S = 10.0
DUMP_MODE13 = 64000 + 768
DUMP_TEXT = 4000 + 768

# Keys that walk the program from the title screen into the selector and the editor of the
# workspace's one palette (entries 0 and 1 of the selector are the root and the parent directory),
# then out again and quit.
KEYS_TO_EDITOR = ["Return", "Down", "Down", "Return"]
HEADLESS_WALK = 'dump:menu.bin Enter dump:selector.bin Down Down Enter dump:editor.bin R R R ' \
    'Esc "n" Enter Esc\n'


def ms(seconds):
    return seconds * 1000.0


def run_quiet(command, cwd=None, env=None, check=True):
    result = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=False)
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, command))} failed ({result.returncode}): "
                           f"{result.stderr.decode(errors='replace').strip()}")
    return result


def timed(command, cwd=None, env=None):
    start = time.perf_counter()
    run_quiet(command, cwd=cwd, env=env)
    return time.perf_counter() - start


def machine_text():
    model = "unknown CPU"
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} logical CPUs, Linux {platform.release()}"


def make_workspace(work, demo):
    """A drive with one palette and its descriptions, for the screens of the program."""
    ws = work / "drive"
    ws.mkdir()
    shutil.copy(demo / "hills.prc", ws / "a.prc")
    lines = "".join(f"colour {i}\r\n" for i in range(256))
    (ws / "a.cdt").write_bytes(lines.encode("ascii"))
    return ws


# --- Start-up and memory, headless -------------------------------------------------------------

def measure_startup(vgapal, ws, work):
    keys = work / "esc.keys"
    keys.write_text("Esc\n")
    command = [vgapal, "--headless", "--keys", keys, "--root", ws]
    for _ in range(STARTUP_WARMUPS):
        timed(command, cwd=ws)
    runs = [timed(command, cwd=ws) for _ in range(STARTUP_RUNS)]
    return statistics.median(runs), min(runs), max(runs)


def peak_rss_kib(command, cwd, env=None):
    out = cwd.parent / "time.out"
    run_quiet(["/usr/bin/time", "-f", "%M", "-o", out, *command], cwd=cwd, env=env)
    return int(out.read_text().strip().splitlines()[-1])


def check_headless_walk(vgapal, ws, work):
    """The keys the window gets reach the menu, the selector and the editor: proved headless."""
    keys = work / "walk.keys"
    keys.write_text(HEADLESS_WALK)
    rss = peak_rss_kib([vgapal, "--headless", "--keys", keys, "--root", ws], ws)
    sizes = [(ws / name).stat().st_size for name in ("menu.bin", "selector.bin", "editor.bin")]
    for name in ("menu.bin", "selector.bin", "editor.bin"):
        (ws / name).unlink()
    if sizes != [DUMP_MODE13, DUMP_TEXT, DUMP_MODE13]:
        raise RuntimeError(f"the key walk did not reach menu, selector, editor: dumps {sizes}")
    return rss


# --- The window on a virtual X display ---------------------------------------------------------

def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                server.kill()
                raise RuntimeError("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


CLOCK_TICKS_PER_S = os.sysconf("SC_CLK_TCK")


def cpu_ns(pid):
    """CPU time of the process (all its threads) so far and the step it is counted in, in
    nanoseconds: from the scheduler's statistics where the kernel keeps them, else from user and
    system time in clock ticks."""
    scheduled = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            scheduled += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    if scheduled > 0:
        return scheduled, 1
    # The command name in field 2 may hold blanks; the fields after its ")" are fixed.
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    user_ticks, system_ticks = int(fields[11]), int(fields[12])
    tick_ns = 1_000_000_000 // CLOCK_TICKS_PER_S
    return (user_ticks + system_ticks) * tick_ns, tick_ns


def cpu_share(pid):
    time.sleep(IDLE_SETTLE_S)
    (cpu_start, _), wall_start = cpu_ns(pid), time.perf_counter_ns()
    time.sleep(IDLE_MEASURE_S)
    (cpu_end, step), wall_end = cpu_ns(pid), time.perf_counter_ns()
    wall = wall_end - wall_start
    return 100.0 * (cpu_end - cpu_start) / wall, 100.0 * step / wall


def child_of(pid, timeout_s=10.0):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        children = Path(f"/proc/{pid}/task/{pid}/children").read_text().split()
        if children:
            return int(children[0])
        time.sleep(0.01)
    raise RuntimeError("vgapal did not start under /usr/bin/time")


def xdotool(env, *args, timeout=10):
    result = subprocess.run(["xdotool", *args], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=timeout, check=True)
    return result.stdout.decode().split()


def png_size(path):
    data = path.read_bytes()
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def screen_shots(shots):
    """The screenshots of the emulated screen, not those of the window beside them."""
    if not shots.exists():
        return set()
    return {p for p in shots.glob("*.png") if not p.name.endswith("-window.png")}


def screenshot(env, shots, expected):
    """F12 saves the emulated screen; its size tells which screen the window is on."""
    before = screen_shots(shots)
    xdotool(env, "key", "F12")
    deadline = time.monotonic() + 5.0
    while time.monotonic() < deadline:
        new = screen_shots(shots) - before
        if new:
            time.sleep(0.2)
            size = png_size(new.pop())
            if size != expected:
                raise RuntimeError(f"the window shows a {size} screen, not {expected}")
            return
        time.sleep(0.05)
    raise RuntimeError("the window saved no screenshot")


def measure_window(vgapal, ws):
    """CPU share waiting at the menu, in the selector and in the editor, and the peak memory."""
    server, display = start_xvfb()
    data_home = ws.parent / "data-home"
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", XDG_DATA_HOME=data_home)
    shots = data_home / "vgapal" / "screenshots"
    env.pop("WAYLAND_DISPLAY", None)
    rss_file = ws.parent / "window-time.out"
    timer = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file, vgapal, "--root", ws],
                             cwd=ws, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    shares = {}
    try:
        pid = child_of(timer.pid)
        window = xdotool(env, "search", "--sync", "--onlyvisible", "--name", "^vgapal$")[0]
        xdotool(env, "windowfocus", "--sync", window)
        shares["menu"] = cpu_share(pid)
        screenshot(env, shots, (320, 200))
        xdotool(env, "key", "--delay", "100", KEYS_TO_EDITOR[0])
        shares["selector"] = cpu_share(pid)
        screenshot(env, shots, (640, 400))
        xdotool(env, "key", "--delay", "100", *KEYS_TO_EDITOR[1:])
        shares["editor"] = cpu_share(pid)
        screenshot(env, shots, (320, 200))
        xdotool(env, "key", "--delay", "100", "Escape")
        xdotool(env, "type", "--delay", "100", "n")
        xdotool(env, "key", "--delay", "300", "Return", "Escape")
        timer.wait(timeout=10)
        rss = int(rss_file.read_text().strip().splitlines()[-1])
    finally:
        if timer.poll() is None:
            timer.kill()
            timer.wait()
        server.terminate()
        server.wait()
    return shares, rss


# --- Batch conversions --------------------------------------------------------------------------

def vgapal_has(vgapal, command):
    return run_quiet([vgapal, command, "--help"], check=False).returncode == 0


def per_file(commands, cwd):
    os.sync()  # the fresh copies written out first, as for the calls with all files
    start = time.perf_counter()
    for command in commands:
        run_quiet(command, cwd=cwd)
    return (time.perf_counter() - start) / len(commands)


def one_call_per_file(command, prepare):
    """Time per file of one call that converts all files: the median of ONE_CALL_RUNS calls, each
    on fresh copies made by `prepare` (which returns the directory to run in)."""
    runs = []
    for _ in range(ONE_CALL_RUNS):
        cwd = prepare()
        # The fresh copies written out before the clock starts: the command syncs the file system
        # before it places its files, and the write-back of its inputs is no part of its work.
        os.sync()
        runs.append(timed(command, cwd=cwd) / BATCH_FILES)
    return statistics.median(runs)


def fresh_dir(path):
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir()
    return path


def measure_batch(vgapal, demo, work):
    names = [f"bg{i:03d}" for i in range(BATCH_FILES)]
    convert = "/usr/bin/convert" if Path("/usr/bin/convert").exists() else "convert"
    figures = {}

    source = fresh_dir(work / "source")
    subprocess.run(["pcxtoppm", demo / "hills.pcx"], check=True,
                   stdout=(source / "hills.ppm").open("wb"), stderr=subprocess.DEVNULL)

    def pictures():
        d = fresh_dir(work / "pictures")
        for n in names:
            shutil.copy(demo / "hills.pcx", d / f"{n}.pcx")
        return d

    def palettes():
        d = fresh_dir(work / "palettes")
        for n in names:
            shutil.copy(demo / "hills.prc", d / f"{n}.prc")
            shutil.copy(demo / "hills.dzv", d / f"{n}.dzv")
        return d

    def ppm_pictures():
        d = fresh_dir(work / "rgb")
        for n in names:
            shutil.copy(source / "hills.ppm", d / f"{n}.ppm")
        return d

    # Import: an 8-bit PCX picture decoded and written out as uncompressed pixels.
    if vgapal_has(vgapal, "import"):
        d = pictures()
        figures["vgapal import, one process per file"] = \
            per_file([[vgapal, "import", f"{n}.pcx"] for n in names], d)
        if (d / f"{names[0]}.dzv").stat().st_size != 56874:
            raise RuntimeError("vgapal import wrote a DZV of the wrong size")
        figures["vgapal import, all files in one call"] = one_call_per_file(
            [vgapal, "import", *[f"{n}.pcx" for n in names]], pictures)
    d = pictures()
    figures["convert PCX to PPM"] = per_file([[convert, f"{n}.pcx", f"{n}.ppm"] for n in names], d)
    d = pictures()
    figures["pcxtoppm"] = per_file(
        [["sh", "-c", f"pcxtoppm {n}.pcx > {n}.ppm"] for n in names], d)

    # Export: a picture of 256 colours written as an 8-bit PCX picture (convert from the indexed
    # picture; netpbm has no indexed format and starts from the PPM).
    if vgapal_has(vgapal, "export"):
        d = palettes()
        figures["vgapal export, one process per file"] = \
            per_file([[vgapal, "export", f"{n}.prc"] for n in names], d)
        out = work / "exported"

        def palettes_and_output():
            fresh_dir(out)
            return palettes()
        figures["vgapal export, all files in one call"] = one_call_per_file(
            [vgapal, "export", *[f"{n}.prc" for n in names], "-o", out], palettes_and_output)
        if len(list(out.glob("*.pcx"))) != BATCH_FILES:
            raise RuntimeError("vgapal export did not write a picture for every palette")
    d = pictures()
    figures["convert PCX to 8-bit PCX"] = per_file(
        [[convert, f"{n}.pcx", f"out-{n}.pcx"] for n in names], d)
    d = ppm_pictures()
    figures["ppmtopcx -8bit"] = per_file(
        [["sh", "-c", f"ppmtopcx -8bit {n}.ppm > {n}.pcx"] for n in names], d)
    return figures


# --- The micro-benchmarks -----------------------------------------------------------------------

LINEAR_ROWS = (47, 94, 188)
UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def read_micro(path):
    """Median and fastest real time of every benchmark over its repetitions, in ms."""
    data = json.loads(Path(path).read_text())
    runs = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            raise RuntimeError(f"{b['run_name']}: {b.get('error_message')}")
        if b.get("run_type", "iteration") == "iteration":
            runs.setdefault(b["run_name"], []).append(b["real_time"] * UNIT_TO_MS[b["time_unit"]])
    medians = {name: statistics.median(times) for name, times in runs.items()}
    fastest = {name: min(times) for name, times in runs.items()}
    return medians, fastest


MICRO_TEXT = {
    "BM_DecodeDzv/rows:47": "Decode a DZV (47 rows)",
    "BM_DecodeDzv/rows:94": "Decode a DZV twice the size (94 rows)",
    "BM_DecodeDzv/rows:188": "Decode a DZV of 188 rows",
    "BM_DecodeDzv/rows:376": "Decode a DZV of 376 rows",
    "BM_LoadBackground": "Load a background (DOS file, decode, progress text)",
    "BM_EncodeDzv": "Encode a DZV (47 rows)",
    "BM_WriteDzvFile": "Write a DZV file (DOS file)",
    "BM_ReadPcx/rows:47": "Read a 1200 x 47 PCX (header, palette, every line)",
    "BM_ReadPcx/rows:94": "Read a 1200 x 94 PCX (twice the size)",
    "BM_ReadPcx/rows:188": "Read a 1200 x 188 PCX",
    "BM_ReadPcx/rows:376": "Read a 1200 x 376 PCX",
    "BM_EncodeExportPcx": "Encode the export PCX",
    "BM_WriteExportPcx": "Write the export PCX file (DOS file)",
    "BM_ImportTask": "Import task, whole (PCX to DZV, shown row by row)",
    "BM_ExportTask": "Export task, whole (DZV + palette to PCX, shown)",
    "BM_DrawBackgroundStrip": "Draw the background strip (F10)",
    "BM_FrameMode13": "Mode 13 frame to window pixels (320 x 200)",
    "BM_FrameTextMode": "Text-mode frame to window pixels (640 x 400)",
    "BM_EditorCycle": "Editor command cycle, key R",
    "BM_EditorCycleWithFrame": "Editor command cycle, key R, with the frame conversion",
    "BM_EditorCursorWithFrame": "Editor command cycle, key Right, with the frame conversion",
}


def fmt_ms(value):
    if value < 0.01:
        return f"{value * 1000:.2f} µs"
    if value < 0.9995:  # what rounds to 1000 µs is written as 1.00 ms
        return f"{value * 1000:.0f} µs"
    return f"{value:.2f} ms"


# --- The report ---------------------------------------------------------------------------------

def judge(results):
    """Each goal: (text, figure, met)."""
    micro, goals = results["micro"], []
    for screen in ("menu", "selector", "editor"):
        share = results["idle"].get(screen)
        goals.append((f"Waiting in the window, {screen}: under 0.5% of one core",
                      "not measured" if share is None else f"{share[0]:.2f}%",
                      share is not None and share[0] < 0.5))
    cycle = micro.get("BM_EditorCycleWithFrame")
    goals.append(("A key on the screen: editor command cycle plus frame conversion under 1 ms",
                  fmt_ms(cycle) if cycle else "not measured", cycle is not None and cycle < 1.0))
    startup = results["startup"][0]
    goals.append(("Start-up to the waiting title screen, headless: under 50 ms",
                  f"{ms(startup):.1f} ms (median of {STARTUP_RUNS})", ms(startup) < 50.0))
    batch = results["batch"]
    # Both commands take all 200 files in one call; convert is run once per file.
    for task, ours, theirs in (("import", "vgapal import, all files in one call",
                                "convert PCX to PPM"),
                               ("export", "vgapal export, all files in one call",
                                "convert PCX to 8-bit PCX")):
        if ours in batch:
            ratio = batch[theirs] / batch[ours]
            goals.append((f"Batch {task}: at least 10x faster per file than convert",
                          f"{ratio:.1f}x", ratio >= 10.0))
        else:
            goals.append((f"Batch {task}: at least 10x faster per file than convert",
                          f"`vgapal {task}` not available", False))
    # Compared by the fastest of the repetitions, which other work on the machine cannot slow.
    fastest = results["fastest"]
    for name, bench in (("DZV decoding", "BM_DecodeDzv"), ("PCX reading", "BM_ReadPcx")):
        ratios = [fastest[f"{bench}/rows:{2 * rows}"] / fastest[f"{bench}/rows:{rows}"]
                  for rows in LINEAR_ROWS if f"{bench}/rows:{2 * rows}" in fastest]
        further = ", ".join(f"{r:.2f}x" for r in ratios[1:])
        goals.append((f"Linear cost, {name}: twice the size (94 rows) in at most twice the time",
                      f"{ratios[0]:.2f}x the time of 47 rows (further doublings to 376 rows: "
                      f"{further})", ratios[0] <= 2.0))
    if results.get("rss_window") is not None:
        window = results["rss_window"] / 1024
        goals.append(("Peak memory of the window under Xvfb: under 20 MiB", f"{window:.1f} MiB",
                      window < 20.0))
    goals += bench_window.goals(results.get("window_keys"))
    if results.get("peers"):
        goals += bench_peers.goals(results["peers"])
    goals += web_goals(results.get("web"))
    return goals


def web_goals(web):
    """The browser version's goals, from tests/web_browser/bench.mjs's figures."""
    if not web:
        return []
    size_kb = web["first_visit_bytes"] / 1024
    first, key = web["first_frame_ms"], web["key_to_frame_ms"]
    idle = max(web["idle_menu_percent"], web["idle_editor_percent"])
    return [
        ("Browser version: a first visit through make serve-web under 400 KB to transfer",
         f"{size_kb:.0f} KB", size_kb < 400),
        ("Browser version: load to the first frame under 500 ms",
         f"{first['median']:.0f} ms (median of {first['count']} first visits)",
         first["median"] < 500),
        ("Browser version: key to frame under 5 ms",
         f"{key['median']:.1f} ms (median of {key['count']}, 95% under {key['p95']:.1f})",
         key["median"] < 5),
        ("Browser version: the waiting tab under 1% of one core", f"{idle:.2f}%", idle < 1),
    ]


def web_table(web):
    files = web["sizes"]
    lines = ["", f"| Browser version ({web['chromium']}, headless) | Figure |", "|---|---|"]
    lines.append(f"| A first visit through make serve-web, all it transfers (the service "
                 f"worker's too) | {web['first_visit_bytes'] / 1024:.0f} KB |")
    for name, size in files.items():
        lines.append(f"| {name}: bytes, as sent (brotli) | {size['bytes'] / 1024:.0f} KB, "
                     f"{size['sent'] / 1024:.0f} KB |")
    first, key = web["first_frame_ms"], web["key_to_frame_ms"]
    lines.append(f"| Start of loading to the first frame drawn (first visits) | median "
                 f"{first['median']:.0f} ms (fastest {first['min']:.0f}, slowest "
                 f"{first['max']:.0f}) |")
    lines.append(f"| Key event to the frame drawn after it, editor arrows ({key['count']} keys) | "
                 f"median {key['median']:.1f} ms, 95% under {key['p95']:.1f}, slowest "
                 f"{key['max']:.1f} |")
    lines.append(f"| CPU of the waiting tab, menu and editor (over 10 s each) | "
                 f"{web['idle_menu_percent']:.3f}%, {web['idle_editor_percent']:.3f}% of one core |")
    return lines


# What stands in the way of a goal the figures do not meet, by the start of the goal's text.
OBSTACLES = {
    "Waiting in the window": "the process does work while it waits at that screen (the table "
                             "below gives the share and the step it is counted in).",
    "A key on the screen": "the command cycle or the frame conversion costs more than the budget; "
                           "the micro-benchmarks below tell which.",
    "Start-up": "the process needs longer to reach the title screen; on a loaded machine it also "
                "waits for a core (see the load average below).",
    "Batch": "what is left per file is mostly the file system's work: every new file is staged "
             "beside its target, synced with the others (a sync of the whole file system per 256 "
             "files, which on a busy machine also waits for other processes' data) and renamed "
             "into place, and the program's own procedures run on files of a private drive.",
    "Browser version": "see the browser version's table below for the parts of the figure.",
    "Linear cost, DZV": "the decoder does the same work per row at every size (one pass over "
                        "the file); what is above 2x comes from the processor's caches, which "
                        "the larger buffers outgrow, and from the spread of the figures on a "
                        "shared machine, which the further doublings show.",
    "Linear cost, PCX": "the reader does the same work per byte at every size; a file larger than "
                        "the file layer's 64 KiB window is read once more in part (the palette "
                        "at its end is read before the lines), and the figures spread on a "
                        "shared machine, which the further doublings show.",
}


def obstacle(text, results=None):
    if results and results.get("peers"):
        why = bench_peers.obstacle(results["peers"], text, results.get("micro"))
        if why:
            return why
    if text.startswith("Peak memory of the window"):
        return ("the window's libraries: SDL, X11 and, when a renderer of OpenGL is chosen, "
                "Mesa's software rasteriser and LLVM.")
    if text.startswith("A key in the window"):
        return ("the key's frame is scaled where it changed and sent to the display; the table of "
                "a key in the window gives the frames per key and the way of drawing.")
    return next((why for start, why in OBSTACLES.items() if text.startswith(start)), "")


def load_text(load):
    return ", ".join(f"{value:.1f}" for value in load)


# The rows of the batch table, each group beside the convert figure it is compared with.
BATCH_ROWS = (
    ("convert PCX to PPM", ("vgapal import, one process per file",
                            "vgapal import, all files in one call", "convert PCX to PPM",
                            "pcxtoppm")),
    ("convert PCX to 8-bit PCX", ("vgapal export, one process per file",
                                  "vgapal export, all files in one call",
                                  "convert PCX to 8-bit PCX", "ppmtopcx -8bit")),
)


def step_text(step):
    return "counted in nanoseconds" if step < 1e-6 else f"counted in steps of {step:.2f}%"


def tables(results):
    lines = ["| Goal | Figure | Met |", "|---|---|---|"]
    for text, figure, met in judge(results):
        lines.append(f"| {text} | {figure} | {'met' if met else '**not met**'} |")
    missed = [text for text, _, met in judge(results) if not met]
    if missed:
        lines.append("")
        lines += [f"- Not met, {text}: {obstacle(text, results)}" for text in missed]
    lines += ["", "| Whole process | Figure |", "|---|---|"]
    median, fastest, slowest = results["startup"]
    lines.append(f"| Start-up to the waiting title screen, headless, median of {STARTUP_RUNS} "
                 f"| {ms(median):.1f} ms (fastest {ms(fastest):.1f}, slowest {ms(slowest):.1f}) |")
    lines.append(f"| Peak resident memory, headless (title, selector, editor) "
                 f"| {results['rss_headless'] / 1024:.1f} MiB |")
    if results.get("rss_window") is not None:
        lines.append(f"| Peak resident memory, window (title, selector, editor) "
                     f"| {results['rss_window'] / 1024:.1f} MiB |")
    for screen, (share, step) in results["idle"].items():
        lines.append(f"| CPU waiting in the window, {screen} (over {IDLE_MEASURE_S:.0f} s) "
                     f"| {share:.2f}% of one core ({step_text(step)}) |")
    batch = results["batch"]
    lines.append(f"| Load average of the machine (1, 5, 15 minutes) at the start; at the batch "
                 f"figures | {load_text(results['load_start'])}; "
                 f"{load_text(results['load_batch'])} |")
    lines += bench_window.tables(results.get("window_keys"))
    lines += ["", f"| Batch conversion of {BATCH_FILES} backgrounds | Per file | convert / this |",
              "|---|---|---|"]
    for reference, labels in BATCH_ROWS:
        for label in labels:
            if label in batch:
                ratio = batch[reference] / batch[label]
                lines.append(f"| {label} | {fmt_ms(ms(batch[label]))} | {ratio:.1f}x |")
    if results.get("peers"):
        lines += ["", bench_peers.tables(results["peers"]).rstrip("\n")]
    if results.get("web"):
        lines += web_table(results["web"])
    lines += ["", "| Micro-benchmark (median of 9 runs) | Time |", "|---|---|"]
    for name, text in MICRO_TEXT.items():
        if name in results["micro"]:
            lines.append(f"| {text} | {fmt_ms(results['micro'][name])} |")
    return "\n".join(lines) + "\n"


def load_note(results):
    """A sentence on other work on the machine, when there was enough to slow the figures."""
    busiest = max(results["load_start"][0], results["load_batch"][0])
    if busiest < 1.0:
        return ""
    return (f"Other work kept the machine busy during the run (load average {busiest:.1f} over "
            f"the last minute, on {os.cpu_count()} logical CPUs), which slows the whole-process "
            "figures, convert's as well as vgapal's. ")


def readme_section(results, table):
    return f"""## Performance

Measured with `make bench` (a release build at -O2 in `build-bench/`, Google Benchmark for the
hot paths, then the whole program) on {results['machine']}, {results['date']}. The window figures
come from a virtual X display (Xvfb) with the keys sent by xdotool; a key's cost is the processor
time the window itself counts from taking the key to presenting the frame that answers it. The
batch figures time 200
copies of the demo background: `vgapal import` with all 200 pictures in one call and
`vgapal export` with all 200 palettes in one call (the median of {ONE_CALL_RUNS} such calls; and,
for comparison, one process per file),
beside Debian's ImageMagick `/usr/bin/convert` and netpbm run once per file, doing the nearest
conversion they have (decoding the PCX picture to PPM for an import; rewriting the 256-colour
picture as an 8-bit PCX for an export). The goals compare the calls with all files against
convert. The browser version's figures come from Debian's chromium, headless, driven by
puppeteer-core: the page served from this machine, each first frame on a first visit (empty
storage), each key's time from its event to the picture drawn into the canvas after the program
took it, and the page's main-thread CPU from the browser's own task counter.

Beside them, paired runs (each command once per round, the rounds alternating which goes first,
the commands of a batch reading the same input files and what each wrote removed before the next;
a ratio is the median of the rounds' ratios) of batches of 1,000, 10,000 and 100,000 backgrounds,
random pictures (short runs) and smooth ones (long runs; not at 100,000), and of 1,000 pictures in
a folder of 100,000 other files beside the same batch alone, against the programs a user would
run for a batch: ImageMagick's `mogrify` on the whole batch in one process (`-format gray` for an
import, `-format pcx -type Palette` for an export; not at 100,000 files, which would take it most
of an hour a round), a Pillow loop in one process, which syncs nothing, and `bare_convert` of
`tests/bench/bare`, the floor, which reads each file whole, decodes it and writes the bytes vgapal
writes, one file after another, with the same durability (each new file synced, renamed into
place, its folder synced), or with `--syncfs` one sync of the whole file system instead. vgapal
converts on one thread per core, so on a machine that other work keeps busy its figures suffer
more than the floor's. Start-up is paired with `true`. {load_note(results)}The full table is
written to `build-bench/bench-results.md`.

{table}"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--micro", required=True, type=Path)
    parser.add_argument("--results", required=True, type=Path)
    parser.add_argument("--readme", required=True, type=Path)
    parser.add_argument("--web", type=Path, help="the browser version's figures (bench.mjs)")
    args = parser.parse_args()

    build = args.build.resolve()
    vgapal = build / "vgapal"
    demo = build / "demo"
    results = {"machine": machine_text(), "date": time.strftime("%Y-%m-%d"),
               "idle": {}, "rss_window": None, "load_start": os.getloadavg()}
    results["micro"], results["fastest"] = read_micro(args.micro)
    if args.web and args.web.is_file():
        results["web"] = json.loads(args.web.read_text())
    work = Path(tempfile.mkdtemp(prefix="vgapal-bench-", dir=build))
    try:
        ws = make_workspace(work, demo)
        print("start-up ...", flush=True)
        results["startup"] = measure_startup(vgapal, ws, work)
        results["rss_headless"] = check_headless_walk(vgapal, ws, work)
        if shutil.which("Xvfb") and shutil.which("xdotool"):
            print("window ...", flush=True)
            results["idle"], results["rss_window"] = measure_window(vgapal, ws)
            results["window_keys"] = bench_window.measure(vgapal, ws, start_xvfb, xdotool,
                                                          KEYS_TO_EDITOR)
        else:
            print("Xvfb or xdotool missing: no window figures", file=sys.stderr)
        print("batch conversions ...", flush=True)
        results["load_batch"] = os.getloadavg()
        results["batch"] = measure_batch(vgapal, demo, work)
        results["peers"] = bench_peers.measure(vgapal, build / "bare_convert", ws, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    table = tables(results)
    header = f"# vgapal benchmark results\n\n{results['machine']}, {results['date']}\n\n"
    args.results.write_text(header + table)
    args.readme.write_text(readme_section(results, table))
    print(table)


if __name__ == "__main__":
    main()
