"""Paired runs of vgapal beside the programs a user would run instead, for tools/bench_figures.py.

Batch conversions of 1,000, 10,000 and 100,000 backgrounds (random pictures, whose runs are short,
and smooth ones, whose runs are long; at 100,000 random ones only), and 1,000 pictures in a folder
of 100,000 other files beside the same batch alone. Each command runs once per round, the rounds
alternating which goes first; the commands of a batch read the same input files, made once, and
what a command wrote is removed before the next one runs (the file system synced in between); a
ratio is the median of the rounds' ratios. The peers: ImageMagick's mogrify on the whole batch in
one process (not at 100,000 files, which would take it most of an hour a round), a Pillow loop in
one process, which syncs nothing, and bare_convert (built from tests/bench/bare), which reads each
file whole, decodes it and writes the bytes vgapal writes with the same durability (each file
synced, then renamed, then its folder synced), or with one sync of the whole file system instead
(--syncfs). Start-up is paired with `true`. BENCH_BATCH_SIZES (say "1000 10000") runs fewer sizes.
"""

import os
import shutil
import statistics
import subprocess
import time
from pathlib import Path

SIZES = tuple(int(s) for s in os.environ.get("BENCH_BATCH_SIZES", "1000 10000 100000").split())
KINDS = ("random", "smooth")
LARGEST = 100000
ROUNDS = {1000: 5, 10000: 3, LARGEST: 2}
# The sizes the goals judge against the floors and Pillow; the largest judges how the cost grows.
JUDGED_SIZES = (1000, 10000)
FOLDER_OTHERS = 100000  # other files in the folder of the folder batch
FOLDER_BATCH = 1000
FOLDER_ROUNDS = 5
STARTUP_ROUNDS = 40
VARIANTS = 8  # distinct pictures per kind, repeated over the batch
# Debian's Python, which has Debian's Pillow (python3-pil), whatever python3 comes first on PATH.
PYTHON = "/usr/bin/python3" if Path("/usr/bin/python3").exists() else "python3"
WIDTH, HEIGHT = 1200, 47

PILLOW_IMPORT = """
import sys
from PIL import Image
for name in sys.argv[1:]:
    with Image.open(name) as im:
        data = im.tobytes()
    with open(name[:-3] + "raw", "wb") as out:
        out.write(data)
"""

PILLOW_EXPORT = """
import sys
from PIL import Image
for name in sys.argv[1:]:
    with Image.open(name) as im:
        im.load()
        im.save(name[:-4] + "-out.pcx")
"""

MAKE_SOURCES = """
import random, sys
from PIL import Image
kind, folder, variants = sys.argv[1], sys.argv[2], int(sys.argv[3])
for v in range(variants):
    rng = random.Random(v)
    if kind == "random":
        pixels = bytes(rng.randrange(256) for _ in range(%(w)d * %(h)d))
    else:
        pixels = bytes((x // (6 + v) + 3 * y + 17 * v) %% 256 for y in range(%(h)d) for x in range(%(w)d))
    im = Image.frombytes("P", (%(w)d, %(h)d), pixels)
    im.putpalette([rng.randrange(64) * 4 for _ in range(768)])
    im.save(f"{folder}/V{v}.PCX")
    levels = bytes(rng.randrange(64) for _ in range(768))
    with open(f"{folder}/V{v}.PRC", "wb") as out:
        out.write(bytes(32) + levels)
""" % {"w": WIDTH, "h": HEIGHT}


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]} {command[1] if len(command) > 1 else ''} failed "
                           f"({result.returncode}): {result.stderr.decode(errors='replace')[:400]}")


def timed(command, cwd):
    start = time.perf_counter()
    run(command, cwd)
    return time.perf_counter() - start


def make_sources(vgapal, work):
    """Per kind: VARIANTS pictures (PCX), palette files (PRC) and the DZV vgapal makes of each."""
    sources = {}
    for kind in KINDS:
        folder = work / "sources" / kind
        folder.mkdir(parents=True)
        run([PYTHON, "-c", MAKE_SOURCES, kind, str(folder), str(VARIANTS)], folder)
        run([vgapal, "import", *[f"V{v}.PCX" for v in range(VARIANTS)]], folder)
        sources[kind] = folder
    return sources


def populate(source, folder, count, extensions):
    """`count` files of each extension, copies of the source's variants in turn; their stems."""
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    width = len(str(count - 1))
    names = []
    for i in range(count):
        stem = f"B{i:0{width}d}"
        for ext in extensions:
            shutil.copyfile(source / f"V{i % VARIANTS}.{ext}", folder / f"{stem}.{ext}")
        names.append(stem)
    return names


class Command:
    """One command of a batch: its arguments, the folder it runs in and what it writes there
    (a pattern of names; none for a command that writes nothing)."""

    def __init__(self, argv, cwd, writes=None):
        self.argv, self.cwd, self.writes = argv, cwd, writes

    def clean(self):
        if self.writes is None:
            return
        for path in self.cwd.glob(self.writes):
            path.unlink()


def paired(commands, rounds, keep=None):
    """Times per command (lists over the rounds). Before each run the file system is synced, so
    that the last run's files are written out first, and after it what the command wrote is
    removed; `keep` (label -> file name) keeps the bytes one command wrote in the first round."""
    times = {label: [] for label in commands}
    kept = {}
    labels = list(commands)
    for r in range(rounds):
        order = labels if r % 2 == 0 else list(reversed(labels))
        for label in order:
            command = commands[label]
            os.sync()
            times[label].append(timed(command.argv, command.cwd))
            if keep and r == 0 and label in keep:
                kept[label] = (command.cwd / keep[label]).read_bytes()
            command.clean()
    return times, kept


def ratio(times, ours, theirs):
    return statistics.median(a / b for a, b in zip(times[ours], times[theirs]))


def kinds_at(count):
    return ("random",) if count >= LARGEST else KINDS


def batch_commands(vgapal, bare, pictures, palettes, names, task, count):
    """The commands of one batch: the import reads the pictures; the export's vgapal and bare
    read the palettes and backgrounds, mogrify and the Pillow loop the pictures."""
    pcx = [f"{n}.PCX" for n in names]
    prc = [f"{n}.PRC" for n in names]
    if task == "import":
        commands = {
            "vgapal import": Command([vgapal, "import", *pcx], pictures, "*.DZV"),
            "bare decoder": Command([bare, "import", *pcx], pictures, "*.DZV"),
            "bare decoder, syncfs": Command([bare, "import", "--syncfs", *pcx], pictures, "*.DZV"),
            "mogrify": Command(["mogrify", "-format", "gray", *pcx], pictures, "*.gray"),
            "Pillow loop": Command([PYTHON, "-c", PILLOW_IMPORT, *pcx], pictures, "*.raw"),
        }
    else:
        commands = {
            "vgapal export": Command([vgapal, "export", *prc], palettes, "*.PCX"),
            "bare writer": Command([bare, "export", *prc], palettes, "*.PCX"),
            "bare writer, syncfs": Command([bare, "export", "--syncfs", *prc], palettes, "*.PCX"),
            "mogrify": Command(["mogrify", "-format", "pcx", "-type", "Palette", *pcx], pictures,
                               "*.pcx"),
            "Pillow loop": Command([PYTHON, "-c", PILLOW_EXPORT, *pcx], pictures, "*-out.pcx"),
        }
    if count >= LARGEST:
        del commands["mogrify"]
    return commands


def measure_batches(vgapal, bare, work, sources):
    results = {}
    for count in SIZES:
        for kind in kinds_at(count):
            print(f"  batch of {count}, {kind} ...", flush=True)
            pictures = work / "batch" / "pictures"
            palettes = work / "batch" / "palettes"
            names = populate(sources[kind], pictures, count, ("PCX",))
            populate(sources[kind], palettes, count, ("PRC", "DZV"))
            results[(kind, count)] = {}
            for task, ours, floor, name in (("import", "vgapal import", "bare decoder", ".DZV"),
                                            ("export", "vgapal export", "bare writer", ".PCX")):
                commands = batch_commands(vgapal, bare, pictures, palettes, names, task, count)
                times, kept = paired(commands, ROUNDS[count],
                                     {ours: names[1] + name, floor: names[1] + name})
                if kept[ours] != kept[floor]:
                    raise RuntimeError(f"{floor} did not write the bytes of {ours} "
                                       f"({names[1]}{name})")
                results[(kind, count)][task] = times
            shutil.rmtree(work / "batch", ignore_errors=True)
    return results


def measure_folder(vgapal, work, sources):
    """1,000 pictures alone, and the same in a folder of 100,000 other (empty) files."""
    print(f"  batch of {FOLDER_BATCH} in a folder of {FOLDER_OTHERS} files ...", flush=True)
    alone = work / "folder" / "alone"
    crowded = work / "folder" / "crowded"
    names = populate(sources["random"], alone, FOLDER_BATCH, ("PCX",))
    shutil.copytree(alone, crowded)
    for i in range(FOLDER_OTHERS):
        (crowded / f"other{i:06d}.txt").touch()
    pcx = [f"{n}.PCX" for n in names]
    commands = {
        "vgapal import": Command([vgapal, "import", *pcx], alone, "*.DZV"),
        "vgapal import, folder of other files": Command([vgapal, "import", *pcx], crowded,
                                                        "*.DZV"),
    }
    times, _ = paired(commands, FOLDER_ROUNDS)
    shutil.rmtree(work / "folder", ignore_errors=True)
    return times


def measure_startup(vgapal, ws, work):
    keys = work / "esc-peers.keys"
    keys.write_text("Esc\n")
    commands = {
        "headless start": Command([vgapal, "--headless", "--keys", keys, "--root", ws], ws),
        "--version": Command([vgapal, "--version"], ws),
        "a C++ program that prints a line": Command([Path(vgapal).parent / "hello_version"], ws),
        "true": Command(["true"], ws),
    }
    times, _ = paired(commands, STARTUP_ROUNDS)
    return times


def peak_batch_kib(vgapal, sources_dir, work, count=960):
    folder = work / "peak"
    names = populate(sources_dir, folder, count, ("PCX",))
    out = work / "peak-time.out"
    run(["/usr/bin/time", "-f", "%M", "-o", out, vgapal, "import", *[f"{n}.PCX" for n in names]],
        folder)
    kib = int(out.read_text().strip().splitlines()[-1])
    shutil.rmtree(folder, ignore_errors=True)
    return kib


def measure(vgapal, bare, ws, work):
    """Everything this module measures, as one dict for the report."""
    print("batches beside the peers ...", flush=True)
    sources = make_sources(vgapal, work)
    batches = measure_batches(vgapal, bare, work, sources)
    folder = measure_folder(vgapal, work, sources)
    print("start-up beside true ...", flush=True)
    startup = measure_startup(vgapal, ws, work)
    peak = peak_batch_kib(vgapal, sources["random"], work)
    return {"batches": batches, "folder": folder, "startup": startup, "peak_batch_kib": peak,
            "load": os.getloadavg()}


# --- The report -----------------------------------------------------------------------------------

def ms(seconds):
    return f"{seconds * 1000:.1f} ms" if seconds < 10 else f"{seconds:.1f} s"


def floors(task):
    """The per-file-sync floor and the syncfs floor of a task."""
    return ("bare decoder", "bare decoder, syncfs") if task == "import" else \
        ("bare writer", "bare writer, syncfs")


def per_file_growth(peers, task):
    """The time per file of the largest batch over that of 1,000 files (random pictures)."""
    b = peers["batches"]
    if ("random", 1000) not in b or ("random", LARGEST) not in b:
        return None
    ours = f"vgapal {task}"
    small = statistics.median(b[("random", 1000)][task][ours]) / 1000
    large = statistics.median(b[("random", LARGEST)][task][ours]) / LARGEST
    return large / small


def goals(peers):
    """(text, figure, met) for each goal these measurements judge."""
    out = []
    for count in JUDGED_SIZES:
        for kind in kinds_at(count):
            b = peers["batches"].get((kind, count))
            if not b:
                continue
            for task in ("import", "export"):
                ours = f"vgapal {task}"
                floor, syncfs = floors(task)
                r_syncfs = ratio(b[task], ours, syncfs)
                r_pillow = ratio(b[task], ours, "Pillow loop")
                r_floor = ratio(b[task], ours, floor)
                r_mog = ratio(b[task], ours, "mogrify")
                where = f"{count:,} {kind} pictures"
                out.append((f"Batch {task}, {where}: within 1.3x of the {floor} with one syncfs",
                            f"{r_syncfs:.2f}x", r_syncfs <= 1.3))
                out.append((f"Batch {task}, {where}: at most 0.9x a Pillow loop",
                            f"{r_pillow:.2f}x", r_pillow <= 0.9))
                out.append((f"Batch {task}, {where}: at most 1.5x the {floor}",
                            f"{r_floor:.2f}x", r_floor <= 1.5))
                out.append((f"Batch {task}, {where}: at most 0.3x mogrify", f"{r_mog:.2f}x",
                            r_mog <= 0.3))
    for task in ("import", "export"):
        growth = per_file_growth(peers, task)
        if growth is not None:
            out.append((f"Batch {task}: the time per file of {LARGEST:,} random pictures within "
                        f"1.1x of that of 1,000", f"{growth:.2f}x", growth <= 1.1))
    if peers.get("folder"):
        r_folder = ratio(peers["folder"], "vgapal import, folder of other files", "vgapal import")
        out.append((f"Batch import of {FOLDER_BATCH:,} pictures in a folder of {FOLDER_OTHERS:,} "
                    "other files: within 1.3x of the same batch alone", f"{r_folder:.2f}x",
                    r_folder <= 1.3))
    s = peers["startup"]
    r_start = ratio(s, "headless start", "true")
    r_version = ratio(s, "--version", "true")
    out.append(("Headless start to the waiting title: at most 2.5x `true`",
                f"{r_start:.2f}x ({ms(statistics.median(s['headless start']))})", r_start <= 2.5))
    out.append(("`vgapal --version`: at most 2x `true`",
                f"{r_version:.2f}x ({ms(statistics.median(s['--version']))})", r_version <= 2.0))
    peak = peers["peak_batch_kib"] / 1024
    out.append(("Peak memory of a batch of 960 files: under 20 MiB", f"{peak:.1f} MiB",
                peak < 20.0))
    return out


def batch_obstacle(peers, text):
    task = "import" if "import" in text else "export"
    ours = f"vgapal {task}"
    floor, syncfs = floors(task)
    if "folder of" in text:
        f = peers["folder"]
        extra = statistics.median(f["vgapal import, folder of other files"]) - \
            statistics.median(f[ours])
        return (f"the folder's listing: the command reads the names of the {FOLDER_OTHERS:,} "
                f"files once (their names apart from case), {ms(extra)} more than the batch alone.")
    if "time per file" in text:
        return ("the disk: at the largest size the new files outgrow the page cache's share for "
                "data not yet written, and the command waits for the disk as every program does "
                "(the floors' time per file grows too; see the table).")
    count = next(c for c in JUDGED_SIZES if f"{c:,} " in text)
    kind = "random" if "random" in text else "smooth"
    b = peers["batches"][(kind, count)][task]
    if "mogrify" in text and ratio(b, floor, "mogrify") > 0.3:
        return (f"the durability: the bare program, which syncs each new file as vgapal does, "
                f"takes {ratio(b, floor, 'mogrify'):.2f}x mogrify ({ms(statistics.median(b[floor]))}),"
                f" which syncs nothing; vgapal takes {ms(statistics.median(b[ours]))}.")
    return (f"vgapal takes {ms(statistics.median(b[ours]))} for the batch, the {floor} with one "
            f"syncfs {ms(statistics.median(b[syncfs]))} and the Pillow loop "
            f"{ms(statistics.median(b['Pillow loop']))}. The files are synced and placed 256 at "
            "a time, each group while the next is converted; the last group's syncs and renames "
            "overlap nothing, which weighs most in the smallest batch, and a command on one "
            "thread per core suffers most from other work on the machine (see the load average).")


def obstacle(peers, text, micro=None):
    """What stands in the way of a goal these measurements judge, with the figures that show it;
    `micro` holds the micro-benchmarks' medians (ms) by name."""
    del micro  # the batches' own figures tell it
    s = peers["startup"]
    start = statistics.median(s["--version"]) - statistics.median(s["true"])
    if text.startswith("Batch"):
        return batch_obstacle(peers, text)
    if text.startswith("Headless start") or text.startswith("`vgapal --version`"):
        hello = "a C++ program that prints a line"
        return (f"the process start itself: `vgapal --version` needs {ms(start)} more than `true`, "
                f"and a C++ program that only prints a line, linked as vgapal is (the C++ run-time "
                f"as a shared library), already takes {ratio(s, hello, 'true'):.2f}x `true` "
                f"({ms(statistics.median(s[hello]))}): loading and starting the C++ run-time.")
    if text.startswith("Peak memory of a batch"):
        return ("the batch's memory: a headless PC for each conversion thread and the files under "
                "way (see the figure).")
    return ""


BATCH_LABELS = {
    "import": ("vgapal import", "bare decoder", "bare decoder, syncfs", "mogrify", "Pillow loop"),
    "export": ("vgapal export", "bare writer", "bare writer, syncfs", "mogrify", "Pillow loop"),
}
RATIO_PAIRS = (
    ("import", "vgapal import", "bare decoder, syncfs"), ("import", "vgapal import", "Pillow loop"),
    ("import", "vgapal import", "bare decoder"), ("import", "vgapal import", "mogrify"),
    ("import", "bare decoder", "bare decoder, syncfs"), ("import", "bare decoder", "mogrify"),
    ("export", "vgapal export", "bare writer, syncfs"), ("export", "vgapal export", "Pillow loop"),
    ("export", "vgapal export", "bare writer"), ("export", "vgapal export", "mogrify"),
    ("export", "bare writer", "bare writer, syncfs"), ("export", "bare writer", "mogrify"),
)


def tables(peers):
    b = peers["batches"]
    columns = [(kind, count) for kind in KINDS for count in SIZES if (kind, count) in b]
    head = " | ".join(f"{count:,} {kind}" for kind, count in columns)
    lines = [f"| Batch (one process, median of paired rounds) | {head} |",
             "|---|" + "---|" * len(columns)]
    for task, labels in BATCH_LABELS.items():
        for label in labels:
            cells = [ms(statistics.median(b[c][task][label])) if label in b[c][task] else
                     "not run" for c in columns]
            name = label if label.startswith("vgapal") else f"{task}: {label}"
            lines.append(f"| {name} | " + " | ".join(cells) + " |")
    lines += ["", f"| Ratio (median of the rounds' ratios) | {head} |",
              "|---|" + "---|" * len(columns)]
    for task, ours, theirs in RATIO_PAIRS:
        cells = [f"{ratio(b[c][task], ours, theirs):.2f}x" if theirs in b[c][task] else
                 "not run" for c in columns]
        lines.append(f"| {ours} / {theirs} | " + " | ".join(cells) + " |")
    per_file = [(kind, count) for kind, count in columns if kind == "random"]
    if per_file:
        lines += ["", "| Time per file, random pictures | " +
                  " | ".join(f"{count:,}" for _, count in per_file) + " |",
                  "|---|" + "---|" * len(per_file)]
        for task, labels in BATCH_LABELS.items():
            for label in labels:
                cells = [f"{statistics.median(b[c][task][label]) / c[1] * 1e6:.0f} µs"
                         if label in b[c][task] else "not run" for c in per_file]
                name = label if label.startswith("vgapal") else f"{task}: {label}"
                lines.append(f"| {name} | " + " | ".join(cells) + " |")
    if peers.get("folder"):
        f = peers["folder"]
        lines += ["", f"| {FOLDER_BATCH:,} pictures (paired, {FOLDER_ROUNDS} rounds) | Median |",
                  "|---|---|"]
        lines.append(f"| alone in their folder | {ms(statistics.median(f['vgapal import']))} |")
        lines.append(f"| in a folder of {FOLDER_OTHERS:,} other files | "
                     f"{ms(statistics.median(f['vgapal import, folder of other files']))} |")
    s = peers["startup"]
    lines += ["", f"| Start-up, paired with `true` ({STARTUP_ROUNDS} rounds) | Median | Ratio |",
              "|---|---|---|"]
    for label in ("headless start", "--version", "a C++ program that prints a line", "true"):
        lines.append(f"| {label} | {ms(statistics.median(s[label]))} | "
                     f"{ratio(s, label, 'true'):.2f}x |")
    lines += ["", f"| Peak resident memory, `vgapal import` of 960 pictures | "
              f"{peers['peak_batch_kib'] / 1024:.1f} MiB |", "|---|---|"]
    return "\n".join(lines) + "\n"
