"""The run's figures as a table and CSV, and each target with the figure it is judged on."""

import csv
import os
import platform
import subprocess
import time

from . import goals

QT_PEERS = ("audacious-qt", "qmmp", "strawberry")
# The bare Qt windows (bench/floor): floors, not peers.
FLOORS = ("qt6-floor", "qt6-floor-text")


def machine():
    model = ""
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.partition(":")[2].strip()
                break
    versions = []
    for package in ("libqt6widgets6", "libgstreamer1.0-0", "pulseaudio", "audacious", "qmmp",
                    "mpv", "strawberry", "mpg123"):
        done = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                              capture_output=True, text=True)
        if done.returncode == 0 and done.stdout:
            versions.append(f"{package} {done.stdout}")
    return {"date": time.strftime("%Y-%m-%d %H:%M %Z"), "cpus": str(os.cpu_count()),
            "cpu": model, "kernel": platform.release(), "versions": ", ".join(versions)}


def _figure(value, unit):
    if value is None:
        return "—"
    if value < 10:
        return f"{value:.2f} {unit}"
    return f"{value:.0f} {unit}" if value >= 100 else f"{value:.1f} {unit}"


def _row_text(row):
    if row["max"] < 10:
        return f"{row['min']:.2f}–{row['max']:.2f}"
    return f"{row['min']:.0f}–{row['max']:.0f}"


def targets(results):
    """Each target: (what, Ezgivar's figure, the limit it must beat, met or not, basis)."""
    out = []

    def med(metric, subject, file=""):
        return results.median(metric, subject, file)

    peers_first = {s: med("exec → first window", s)
                   for s in results.subjects("exec → first window") if s not in FLOORS}
    peers_first = {s: v for s, v in peers_first.items() if v is not None}
    message = med("exec → start-up message", "ezgivar")
    if message is not None and peers_first:
        fastest = min(peers_first, key=peers_first.get)
        limit = 0.6 * peers_first[fastest]
        out.append(("exec → start-up message ≤ 0.6 × fastest peer", message, limit, "ms",
                    message <= limit, f"0.6 × {fastest} {peers_first[fastest]:.0f} ms"))
    text_floor = med("exec → first window", "qt6-floor-text")
    if message is not None and text_floor is not None:
        out.append(("exec → start-up message ≤ 0.9 × the floor with text", message,
                    0.9 * text_floor, "ms", message <= 0.9 * text_floor,
                    f"0.9 × text floor {text_floor:.0f} ms"))
    floor = med("exec → first window", "qt6-floor")
    if message is not None and floor is not None:
        out.append(("exec → start-up message ≤ 1.2 × bare Qt window", message, 1.2 * floor,
                    "ms", message <= 1.2 * floor, f"1.2 × floor {floor:.0f} ms"))

    pss = med("idle PSS", "ezgivar")
    peer_pss = {s: med("idle PSS", s) for s in results.subjects("idle PSS")
                if s != "ezgivar" and s not in FLOORS}
    if pss is not None and peer_pss:
        lowest = min(peer_pss, key=peer_pss.get)
        out.append(("idle PSS below every peer", pss, peer_pss[lowest], "MB",
                    pss < peer_pss[lowest], f"lowest peer {lowest}"))
        qt = {s: v for s, v in peer_pss.items() if s in QT_PEERS}
        if qt:
            lowest_qt = min(qt, key=qt.get)
            out.append(("idle PSS ≤ 0.5 × the Qt peers'", pss, 0.5 * qt[lowest_qt], "MB",
                        pss <= 0.5 * qt[lowest_qt], f"0.5 × {lowest_qt} {qt[lowest_qt]:.1f} MB"))

    # The player's own process: its media engine, started once the main window is up, has a
    # goal of its own.
    rss = med("idle RSS, the player alone", "ezgivar") or med("idle RSS", "ezgivar")
    if rss is not None:
        out.append(("idle RSS, the player alone ≤ 31.5 MB", rss, 31.5, "MB", rss <= 31.5,
                    "fixed"))
    engine = med("engine idle RSS", "ezgivar")
    if engine is not None:
        out.append(("engine idle RSS beside the player ≤ 15 MB", engine, 15.0, "MB",
                    engine <= 15.0, "fixed"))
    fresh = med("first Play in a fresh home → sound", "ezgivar", "mp3")
    if fresh is not None:
        out.append(("first Play in a fresh home ≤ 60 ms", fresh, 60.0, "ms", fresh <= 60.0,
                    "fixed"))
    for what, limit in (("400 cancelled opens", 1.0), ("400 adds", 1.0)):
        for kind in ("RSS", "USS"):
            grown = med(f"memory growth, {what}: {kind}", "ezgivar")
            if grown is not None:
                out.append((f"memory growth over {what} ({kind}) < {limit:.0f} MB", grown, limit,
                            "MB", grown < limit, "fixed"))
    # Over all the adds (and after Clear), when the run went past the first 400.
    for metric in sorted({row["metric"] for row in results.rows()}):
        what = metric.removeprefix("memory growth, ")
        count = what.split(" ", 1)[0]
        if what != metric and " adds" in what and count.isdigit() and int(count) > 400:
            grown = med(metric, "ezgivar")
            out.append((f"memory growth over {what} < 3 MB", grown, 3.0, "MB", grown < 3.0,
                        "fixed"))

    cpu = med("playing CPU", "ezgivar", "mp3")
    bare = med("playing CPU", "gst-launch playbin", "mp3")
    if cpu is not None and bare is not None:
        out.append(("CPU playing MP3 ≤ 1.2 × bare playbin", cpu, 1.2 * bare, "%",
                    cpu <= 1.2 * bare, f"1.2 × playbin {bare:.2f} %"))
    peer_cpu = {s: med("playing CPU", s, "mp3") for s in results.subjects("playing CPU", "mp3")
                if s not in ("ezgivar", "gst-launch playbin", "mpg123 -o pulse")}
    if cpu is not None and peer_cpu:
        lowest = min(peer_cpu, key=peer_cpu.get)
        out.append(("CPU playing MP3 below every peer", cpu, peer_cpu[lowest], "%",
                    cpu < peer_cpu[lowest], f"lowest peer {lowest}"))

    idle_wake = med("idle wake-ups", "ezgivar")
    if idle_wake is not None:
        out.append(("idle wake-ups ≤ 6/s", idle_wake, 6.0, "/s", idle_wake <= 6.0, "fixed"))
    wake = med("playing wake-ups", "ezgivar", "mp3")
    bare_wake = med("playing wake-ups", "gst-launch playbin", "mp3")
    if wake is not None and bare_wake is not None:
        out.append(("wake-ups playing MP3 ≤ playbin + 10", wake, bare_wake + 10, "/s",
                    wake <= bare_wake + 10, f"playbin {bare_wake:.0f}/s + 10"))

    return out


def write(results, folder, info):
    os.makedirs(folder, exist_ok=True)
    rows = sorted(results.rows(), key=lambda r: (r["metric"], r["file"], r["subject"]))
    with open(os.path.join(folder, "results.csv"), "w", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(["metric", "subject", "file", "unit", "n", "median", "min", "max",
                         "samples"])
        for row in rows:
            writer.writerow([row["metric"], row["subject"], row["file"], row["unit"], row["n"],
                             f"{row['median']:.3f}", f"{row['min']:.3f}", f"{row['max']:.3f}",
                             " ".join(f"{v:.3f}" for v in row["values"])])
    lines = [f"Run of {info['date']} on {info['cpus']} × {info['cpu']}, kernel {info['kernel']}.",
             f"Packages: {info['versions']}.", "",
             "| metric | subject | file | median | spread (min–max) | n |",
             "|---|---|---|---|---|---|"]
    for row in rows:
        lines.append(f"| {row['metric']} | {row['subject']} | {row['file']} | "
                     f"{_figure(row['median'], row['unit'])} | {_row_text(row)} | {row['n']} |")
    lines += ["", "| target | Ezgivar | limit | ratio | met | limit from |",
              "|---|---|---|---|---|---|"]
    for what, value, limit, unit, met, basis in targets(results):
        ratio = value / limit if limit else float("nan")
        lines.append(f"| {what} | {_figure(value, unit)} | {_figure(limit, unit)} | "
                     f"{ratio:.2f} | {'yes' if met else '**no**'} | {basis} |")
    # The latency goals beside the best peer's figures (bench/lib/goals.py).
    latency_goals = goals.table(results)
    if len(latency_goals) > 2:
        lines += [""] + latency_goals
    threads = getattr(results, "threads", {})
    if threads or getattr(results, "idle_threads", None):
        lines += ["", "Busiest threads (CPU % of a core, wake-ups/s):", ""]
        if getattr(results, "idle_threads", None):
            lines.append("- ezgivar idle: " + ", ".join(
                f"{label.split(':', 1)[1]} {cpu:.2f} % {wake:.1f}/s"
                for label, cpu, wake in results.idle_threads))
        for subject, busiest in threads.items():
            lines.append(f"- {subject} playing MP3: " + ", ".join(
                f"{label.split(':', 1)[1]} {cpu:.2f} % {wake:.1f}/s"
                for label, cpu, wake in busiest))
    if results.notes:
        lines += ["", "Notes:", ""] + [f"- {note}" for note in results.notes]
    text = "\n".join(lines) + "\n"
    with open(os.path.join(folder, "results.md"), "w") as out:
        out.write(text)
    return text
