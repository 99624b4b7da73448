"""Start-up and idle: exec → first window on screen (for Ezgivar: exec → start-up message,
and Return → main window), then, with nothing playing, the tree's PSS 3 s after the main
window appeared and its CPU and wake-ups over the following seconds. Ezgivar's media engine
starts once the main window is up, so its idle figures are also split into the player's
own process and the engine's.

Subjects take turns in every round, so that drift of the machine spreads over all of them;
the first round warms the page cache and each program's fresh home and is not counted.

The first Play in a fresh home (`first_play_in_fresh_home`) is a phase of its own: each run
gets a home nobody used, so GStreamer's plugin registry is built in it.
"""

import os
import subprocess
import time

from . import ezgivar, latency, players, procs

ENGINE = "ezgivar-engine"
# The first Play is pressed this long after the main window appeared, as a user would.
FIRST_PLAY_AFTER = 2.0

IDLE_AFTER = 3.0


def _idle(results, name, pid, window_at, idle_seconds):
    time.sleep(max(0.0, window_at + IDLE_AFTER - time.monotonic()))
    tree = procs.tree(pid)
    results.add("idle PSS", name, procs.pss_kib(tree) / 1024, "MB")
    rss, uss = procs.memory_kib(tree)
    results.add("idle RSS", name, rss / 1024, "MB")
    results.add("idle USS", name, uss / 1024, "MB")
    rates = procs.measure(pid, idle_seconds)
    results.add("idle CPU", name, rates.cpu_percent, "% of a core")
    results.add("idle wake-ups", name, rates.wakeups_per_s, "/s")
    return rates


def _command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def _engines(pid):
    return [p for p in procs.tree(pid) if p != pid and _command_name(p) == ENGINE]


def _idle_split(results, pid):
    """The player's own RSS and its media engine's, beside each other, taken with the tree's."""
    rss, _ = procs.memory_kib([pid])
    results.add("idle RSS, the player alone", "ezgivar", rss / 1024, "MB")
    engines = _engines(pid)
    if not engines:
        return  # a build that starts its engine on the first open
    if len(engines) > 1:
        results.note(f"idle: {len(engines)} media engines beside the player")
        return
    rss, _ = procs.memory_kib(engines)
    results.add("engine idle RSS", "ezgivar", rss / 1024, "MB")


def _run_ezgivar(session, watcher, desk, home, results, count, idle_seconds):
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        if count:
            results.add("exec → start-up message", "ezgivar", player.message_ms, "ms")
            results.add("dismissal → main window", "ezgivar", player.main_ms, "ms")
            time.sleep(max(0.0, player.main.when + IDLE_AFTER - time.monotonic()))
            _idle_split(results, player.pid)
            rates = _idle(results, "ezgivar", player.pid, player.main.when, idle_seconds)
            results.idle_threads = rates.busiest()
        code = player.exit()
        if code != 0:
            results.note(f"ezgivar's Exit ended with {code}")
    finally:
        player.close()


def _run_windowed(session, watcher, subject, home, results, count, idle_seconds):
    env = session.environment(home, **subject.env)
    mark = watcher.mark()
    started = time.monotonic()
    process = subprocess.Popen(subject.idle_command(), cwd=subject.cwd or home, env=env,
                               stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(home, "stderr.log"), "ab"))
    try:
        first = watcher.wait_map(mark, timeout=30)
        if first is None:
            results.note(f"{subject.name}: no window within 30 s")
            return
        if count:
            results.add("exec → first window", subject.name, 1000 * (first.when - started), "ms")
            _idle(results, subject.name, process.pid, first.when, idle_seconds)
    finally:
        procs.end_tree(process.pid)
        # A single-instance peer must be gone before the next one starts, or that one
        # would hand its work to it and leave.
        time.sleep(0.3)


def run(session, watcher, desk, subjects, results, rounds, idle_seconds):
    homes = {}
    for round_number in range(rounds + 1):
        count = round_number > 0
        for subject in subjects:
            home = homes.setdefault(subject.name, os.path.join(
                session.dir, "home-" + subject.name.replace(" ", "_")))
            print(f"start-up round {round_number}/{rounds}: {subject.name}", flush=True)
            if subject is players.EZGIVAR_PLAYER:
                _run_ezgivar(session, watcher, desk, home, results, count, idle_seconds)
            else:
                _run_windowed(session, watcher, subject, home, results, count, idle_seconds)


def first_play_in_fresh_home(session, watcher, desk, monitor, path, results, runs):
    """`runs` times: a home nobody used, the player started and its message dismissed, an
    MP3 added through the open dialog once the main window has been up 2 s, then Play →
    first sound."""
    for number in range(runs):
        home = os.path.join(session.dir, f"home-ezgivar-fresh-{number}")
        player = ezgivar.Ezgivar(session, watcher, desk, home)
        try:
            player.start()
            time.sleep(max(0.0, player.main.when + FIRST_PLAY_AFTER - time.monotonic()))
            player.add(path)
            time.sleep(latency.PAUSE_BETWEEN)
            took = latency.press_until_sound(player, ezgivar.PLAY, monitor)
            if took is None:
                results.note("first Play in a fresh home: no sound")
            results.add("first Play in a fresh home → sound", "ezgivar", took, "ms", "mp3")
            code = player.exit()
            if code != 0:
                results.note(f"ezgivar's Exit ended with {code}")
        finally:
            player.close()
        monitor.wait_silence(time.monotonic(), timeout=5)
