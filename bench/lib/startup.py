"""Start-up and idle: exec → first window on screen (for Ezgivar: exec → start-up message,
and Return → main window), then, with nothing playing, the tree's PSS 3 s after the main
window appeared and its CPU and wake-ups over the following seconds.

Subjects take turns in every round, so that drift of the machine spreads over all of them;
the first round warms the page cache and each program's fresh home and is not counted.
"""

import os
import subprocess
import time

from . import ezgivar, players, procs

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


def _run_ezgivar(session, watcher, desk, home, results, count, idle_seconds):
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        if count:
            results.add("exec → start-up message", "ezgivar", player.message_ms, "ms")
            results.add("dismissal → main window", "ezgivar", player.main_ms, "ms")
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
