"""Writes the table of bench/README.md from the figures scripts/bench-table collected.

Usage: bench_table.py <figures folder> <site folder> <README.md>
Each row: the figure, what was measured, its goal, and whether the goal is met.
"""
import gzip
import json
import re
import sys
from pathlib import Path

BEGIN, END = "<!-- bench-table begin -->", "<!-- bench-table end -->"
MISSING = "not measured"


def benchmarks(folder, name):
    path = folder / f"{name}.json"
    if not path.exists():
        return {}
    return {b["name"]: b for b in json.loads(path.read_text())["benchmarks"]}


def milliseconds(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def text(folder, name):
    path = folder / name
    return path.read_text() if path.exists() else ""


def row(figure, measured, goal, met):
    verdict = "—" if met is None else ("met" if met else "**missed**")
    return f"| {figure} | {measured} | {goal} | {verdict} |"


def frame_rows(folder):
    rows = []
    frame = next(iter(benchmarks(folder, "frame").values()), None)
    ms = milliseconds(frame) if frame else None
    rows.append(row("game frame, native (`bench_game_frame`)",
                    f"{ms:.3f} ms" if ms is not None else MISSING, "≤ 0.5 ms",
                    None if ms is None else ms <= 0.5))
    wasm = re.search(r"median ([\d.]+) ms/frame", text(folder, "wasm.txt"))
    ms = float(wasm.group(1)) if wasm else None
    rows.append(row("game frame, wasm under node (`bench_game_frame_timer.js`)",
                    f"{ms:.3f} ms" if ms is not None else MISSING, "≤ 1.7 ms",
                    None if ms is None else ms <= 1.7))
    return rows


def detector_rows(folder):
    rows = []
    found = benchmarks(folder, "detectors")
    for name, label in (("BM_FrontDetector", "one detector"),
                        ("BM_FiveDetectorsAtOnce", "five detectors")):
        b = found.get(name)
        if not b:
            rows.append(row(f"motion sample, {label}", MISSING, "no allocation", None))
            continue
        ns = 1e9 / b["items_per_second"]
        allocations = b.get("allocations_per_1M_samples", 0)
        rows.append(row(f"motion sample, {label} (`bench_game_detectors`)",
                        f"{ns:.1f} ns, {allocations:.0f} allocations per 1M samples",
                        "no allocation (no time goal set)", allocations == 0))
    return rows


def per_piece(report):
    """(piece, F) of each line of beat_score's table."""
    pieces = []
    for line in report.splitlines():
        words = line.split()
        if len(words) >= 9 and re.fullmatch(r"[\d.]+", words[2]) and re.fullmatch(r"[\d.]+", words[4]):
            pieces.append((words[0], float(words[4])))
    return pieces


def analysis_rows(folder):
    found = benchmarks(folder, "rhythm")
    ours = [b for n, b in found.items() if n.startswith("BM_OurTracker")]
    rows = []
    against = found.get("BM_SpeedAgainstAubio/iterations:1")
    if against and "x_aubio" in against:
        rows.append(row("analysis speed, CPU time, best of 9 rounds (`bench_engine_rhythm`)",
                        f"{against['x_realtime']:.0f}× real time, {against['x_aubio']:.1f}× aubio's",
                        "≥ 5× aubio's", against["x_aubio"] >= 5))
    else:
        rows.append(row("analysis speed (`bench_engine_rhythm`)", MISSING, "≥ 5× aubio's", None))
    if ours:
        f = sum(b["F"] for b in ours) / len(ours)
        rows.append(row("beat F (±70 ms), generated drum tracks", f"mean {f:.3f}", "mean ≥ 0.99",
                        f >= 0.99))
    else:
        rows.append(row("beat F (±70 ms), generated drum tracks", MISSING, "mean ≥ 0.99", None))
    songs = re.search(r"mean F ([\d.]+) over (\d+)", text(folder, "songs.txt"))
    each = per_piece(text(folder, "songs.txt"))
    measured = f"mean {songs.group(1)} over {songs.group(2)} songs" if songs else MISSING
    if songs and each:
        lowest = min(each, key=lambda piece: piece[1])
        measured += f", lowest {lowest[1]:.3f} ({lowest[0]})"
    rows.append(row("beat F (±70 ms), our songs (`beat_score songs`)", measured,
                    "≥ 0.95 every song", None if not songs else float(songs.group(1)) >= 0.95
                    and all(f >= 0.95 for _, f in each)))
    real = re.search(r"mean F ([\d.]+) over (\d+)", text(folder, "dataset.txt"))
    rows.append(row("beat F (±70 ms), real music (`beat_score dataset`)",
                    f"mean {real.group(1)} over {real.group(2)} pieces" if real else MISSING,
                    "mean ≥ 0.85", None if not real else float(real.group(1)) >= 0.85))
    start = found.get("BM_MusicStart3Minutes/iterations:3")
    ms = milliseconds(start) if start else None
    rows.append(row("music start, 3-minute song (20 % analysed)",
                    f"{ms:.1f} ms" if ms is not None else MISSING, "< 50 ms",
                    None if ms is None else ms < 50))
    return rows


def catalogue_row(folder):
    b = next(iter(benchmarks(folder, "songs_json").values()), None)
    s = milliseconds(b) / 1000 if b else None
    return row("4 MB song file mapped (`bench_game_songs_json`)",
               f"{s:.3f} s" if s is not None else MISSING, "< 0.5 s", None if s is None else s < 0.5)


# What a 1080-class phone (an iPhoneX screen) downloads before its first song.
FIRST_DOWNLOAD = ["index.html", "app.js", "style.css", "sw.js", "manifest.webmanifest",
                  "flickbeat.js", "flickbeat.wasm", "flickbeat.data", "sprites-1080.js",
                  "sprites-1080.data", "screens-iPhoneX.js", "screens-iPhoneX.data"]


def bundle_rows(site):
    files = [site / name for name in FIRST_DOWNLOAD if (site / name).exists()]
    if not files:
        return [row("first download, 1080-class phone", MISSING + " (no site)", "≤ 4 MB gzipped",
                    None)]
    rows = []
    total_raw = total_gz = 0
    for name in ("flickbeat.wasm", "flickbeat.js", "flickbeat.data"):
        path = site / name
        if path.exists():
            raw, gz = path.stat().st_size, len(gzip.compress(path.read_bytes(), 9))
            rows.append(row(f"`{name}`", f"{raw / 1e6:.2f} MB raw, {gz / 1e6:.2f} MB gzipped",
                            "part of the first download", None))
    for path in files:
        total_raw += path.stat().st_size
        total_gz += len(gzip.compress(path.read_bytes(), 9))
    rows.append(row("first download, 1080-class phone (shell, wasm, packages for 1080 and iPhoneX)",
                    f"{total_raw / 1e6:.2f} MB raw, {total_gz / 1e6:.2f} MB gzipped",
                    "≤ 4 MB gzipped", total_gz <= 4e6))
    return rows


def memory_row(folder):
    found = re.search(r"resident memory first ([\d.]+) MB, last ([\d.]+) MB \(([-+\d.]+) %",
                      text(folder, "memory.txt"))
    if not found:
        return row("memory of a game (`autoplay --short --memory`)", MISSING, "growth ≤ 5 %", None)
    first, last, growth = found.groups()
    return row("memory of a game, headless (`autoplay --short --memory`)",
               f"{first} MB resident after the first short song, {last} MB after the third",
               "growth ≤ 5 % (scripts/soak: 6 rounds of every song)", float(growth) <= 5)


def startup_rows(folder):
    report = text(folder, "startup.txt")
    menu = re.search(r"start-up to the menu: median (\d+) ms", report)
    music = re.search(r"music start after the tap \((\w+)\): median (\d+) ms", report)
    return [
        row("start-up to the menu, Chromium, fresh profile (`bench/web/startup.mjs`)",
            f"{menu.group(1)} ms" if menu else MISSING, "no goal set", None),
        row("first tap to music, Chromium, through the loading scene" +
            (f" ({music.group(1)})" if music else ""),
            f"{music.group(2)} ms" if music else MISSING, "no goal set", None),
    ]


def main():
    folder, site, readme = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    rows = ["| figure | measured | goal | |", "|---|---|---|---|"]
    rows += frame_rows(folder) + detector_rows(folder) + analysis_rows(folder)
    rows.append(catalogue_row(folder))
    rows += startup_rows(folder)
    rows += bundle_rows(site)
    rows.append(memory_row(folder))
    table = "\n".join([BEGIN] + rows + [END])
    content = readme.read_text()
    if BEGIN in content and END in content:
        content = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: table, content,
                         flags=re.S)
    else:
        content = content.rstrip("\n") + "\n\n" + table + "\n"
    readme.write_text(content)


if __name__ == "__main__":
    main()
