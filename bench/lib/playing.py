"""While playing: CPU % of one core, wake-ups/s and PSS of the player's process tree over
20 s after 3 s of warm-up, with proof that the sound reached the null sink (the player's
own stream on the sink, and the sink's monitor loud through the window, captured in ordinary
blocks rather than the small ones that time onsets).

Peers and the bare decoders are given the file on their command line; Ezgivar takes no
arguments, so it is driven as a user would: the open dialog, a typed path, then Play.
"""

import os
import subprocess
import time

from . import ezgivar, latency, procs, sound

WARM_UP = 3.0


def _measure(session, monitor, results, name, kind, pid, seconds):
    with monitor.for_cost():
        time.sleep(WARM_UP)
        start = time.monotonic()
        rates = procs.measure(pid, seconds)
        tree = procs.tree(pid)
        pss = procs.pss_kib(tree) / 1024
        streams = sound.streams_of(session, tree)
        loud = monitor.loud_fraction(start, time.monotonic())
    if not streams or loud < 0.9:
        results.note(f"{name} on {kind}: no proof of sound (streams {len(streams)}, "
                     f"loud {loud:.0%}); figures dropped")
        return None
    results.add("playing CPU", name, rates.cpu_percent, "% of a core", kind)
    results.add("playing wake-ups", name, rates.wakeups_per_s, "/s", kind)
    results.add("playing PSS", name, pss, "MB", kind)
    results.add("sound at the sink", name, 100 * loud, "% of blocks", kind)
    return rates


def play_peer(session, monitor, subject, path, kind, results, seconds):
    home = os.path.join(session.dir, "home-" + subject.name.replace(" ", "_"))
    env = session.environment(home, **subject.env)
    started = time.monotonic()
    process = subprocess.Popen(subject.playing_command(path), cwd=subject.cwd or home, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(home, "stderr.log"), "ab"))
    try:
        onset = monitor.wait_sound(started, timeout=30)
        if onset is None:
            results.note(f"{subject.name} on {kind}: no sound within 30 s")
            return
        results.add("exec → first sound", subject.name, 1000 * (onset - started), "ms", kind)
        rates = _measure(session, monitor, results, subject.name, kind, process.pid, seconds)
        if rates and kind == "mp3":
            results.threads.setdefault(subject.name, rates.busiest())
    finally:
        procs.end_tree(process.pid)
        time.sleep(0.3)
        monitor.wait_silence(time.monotonic(), timeout=5)


def play_ezgivar(session, watcher, desk, monitor, path, kind, results, seconds, cycles):
    home = os.path.join(session.dir, "home-ezgivar")
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        player.add(path)
        time.sleep(0.8)  # the status tick enables Play within half a second of the add
        onset = latency.press_until_sound(player, ezgivar.PLAY, monitor)
        if onset is None:
            results.note(f"ezgivar on {kind}: Play gave no sound")
            return
        results.add("Play in a player just started → first sound", "ezgivar", onset, "ms", kind)
        rates = _measure(session, monitor, results, "ezgivar", kind, player.pid, seconds)
        if rates and kind == "mp3":
            results.threads.setdefault("ezgivar", rates.busiest())
        latency.transport_cycles(player, monitor, kind, results, cycles)
        code = player.exit()
        if code != 0:
            results.note(f"ezgivar's Exit ended with {code}")
    finally:
        player.close()
        monitor.wait_silence(time.monotonic(), timeout=5)
