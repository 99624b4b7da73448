"""The advance at the end of a track: from the last loud sample of one item to the first
loud sample of the next, on a list of short files of each kind played through unattended.
Ezgivar's comes from its half-second status tick; the peers' from their own auto-advance.

The sink's record of the whole list is split where it stayed silent for GAP_MS or more;
each stretch of sound is as many items as its length holds, so that a step with no gap at
all (a gapless peer) counts as 0 ms rather than being lost.
"""

import os
import time

from . import ezgivar, peers as peers_mod, remote as remote_mod

SECONDS = 2  # each short item
GAP_MS = 3.0  # shorter quiet stretches occur inside the music itself
ORDER = ("wav", "mid", "mp3")
END_QUIET_MS = 1500  # silence that means a peer has reached the end of its list
METRIC = "end of a track → next item's first sound"


def _order(rounds, cannot=()):
    return [kind for kind in ORDER if kind not in cannot] * rounds


def _record(monitor, results, name, order, since, until):
    """Splits the sound between the two moments into the items of `order` and keeps each
    step's gap under the kind of the item it steps onto."""
    spans = monitor.loud_spans(since, until, GAP_MS)
    steps = []  # gap in ms before each item after the first
    for number, (first, last) in enumerate(spans):
        if number:
            steps.append(1000 * (first - spans[number - 1][1]))
        items = max(1, round((last - first) / SECONDS))
        steps += [0.0] * (items - 1)
    if len(steps) < len(order) - 1:
        results.note(f"{name}'s advance: {len(steps) + 1} items heard of {len(order)} "
                     f"(sound for {', '.join(f'{b - a:.2f}' for a, b in spans)} s); "
                     "figures dropped")
        return
    for kind, gap in zip(order[1:], steps):
        results.add(METRIC, name, gap, "ms", kind)


def _play_time(order):
    # Each item, plus half a second for Ezgivar's tick and an open, plus a margin.
    return len(order) * (SECONDS + 0.6) + 2.0


def run_ezgivar(session, watcher, desk, monitor, short, home, results, rounds):
    order = _order(rounds)
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        for kind in order:
            player.add(short[kind])
        time.sleep(0.8)  # the status tick enables Play
        x, y, _, _ = ezgivar.LIST
        desk.click(player.main.window, x + 100, y + 6)  # the first item
        time.sleep(0.1)
        pressed = player.click(ezgivar.PLAY)
        onset = monitor.wait_sound(pressed, timeout=5)
        if onset is None:
            results.note("ezgivar's advance: Play on the first short item gave no sound")
            return
        # The list wraps from its last item to its first; the record stops before that.
        time.sleep(max(0.0, onset + len(order) * SECONDS + (len(order) - 1) * 0.7 + 0.3
                       - time.monotonic()))
        until = time.monotonic()
        player.click(ezgivar.STOP)
        _record(monitor, results, "ezgivar", order, onset - 0.01, until)
        player.exit()
    finally:
        player.close()
        monitor.wait_silence(time.monotonic(), timeout=5)


def run_peers(session, monitor, short, folder, results, rounds):
    for peer_class in peers_mod.PEERS:
        if not peers_mod.installed(peer_class):
            continue
        order = _order(rounds, peer_class.cannot)
        playlist = os.path.join(folder, f"{peer_class.name}-short.m3u")
        with open(playlist, "w") as out:
            out.write("#EXTM3U\n" + "".join(short[kind] + "\n" for kind in order))
        peer = peer_class(session, os.path.join(session.dir, f"home-{peer_class.name}-advance"))
        try:
            print(f"advance: {peer.name}", flush=True)
            peer.start()
            peer.load_list(playlist, len(order))
            sent = peer.play_item(0)
            onset = monitor.wait_sound(sent, timeout=10)
            if onset is None:
                results.note(f"{peer.name}'s advance: the first short item gave no sound")
                continue
            # A peer stops at the end of its list: the record ends with a silence longer
            # than any step between two items.
            quiet = monitor.wait_silence(onset, quiet_ms=END_QUIET_MS, timeout=_play_time(order))
            _record(monitor, results, peer.name, order, onset - 0.01,
                    quiet + END_QUIET_MS / 1000 if quiet else time.monotonic())
        except (remote_mod.RemoteError, OSError) as error:
            results.note(f"{peer.name}'s advance: {error}")
        finally:
            peer.close()
            monitor.wait_silence(time.monotonic(), timeout=5)
