"""The advance at the end of a track: from the last loud sample of one item to the first
loud sample of the next, on a list of short files of each kind played through unattended.
Ezgivar's comes from its half-second status tick; the peers' from their own auto-advance.

The items' lengths differ by fractions of the tick (LENGTHS), so that their ends fall at
different moments of Ezgivar's tick, as real tracks' do: items of a whole number of ticks
would each wait nearly a whole tick.

The sink's record of the whole list is split where it stayed silent for GAP_MS or more;
each stretch of sound is as many items as its length holds, so that a step with no gap at
all (a gapless peer) counts as 0 ms rather than being lost.
"""

import os
import time

from . import ezgivar, media, peers as peers_mod, remote as remote_mod

LENGTHS = (2.0, 2.125, 2.25, 2.375)  # seconds; one per round
MEAN_LENGTH = sum(LENGTHS) / len(LENGTHS)
GAP_MS = 3.0  # shorter quiet stretches occur inside the music itself
ORDER = ("wav", "mid", "mp3")
END_QUIET_MS = 1500  # silence that means a peer has reached the end of its list
METRIC = "end of a track → next item's first sound"


def make_media(folder):
    """The short files: {(kind, length): path}."""
    files = {}
    for length in LENGTHS:
        for kind, path in media.make_short(folder, length).items():
            files[(kind, length)] = path
    return files


def _order(rounds, cannot=()):
    """(kind, length) of each item."""
    return [(kind, LENGTHS[number % len(LENGTHS)]) for number in range(rounds)
            for kind in ORDER if kind not in cannot]


def _record(monitor, results, name, order, since, until):
    """Splits the sound between the two moments into the items of `order` and keeps each
    step's gap under the kind of the item it steps onto."""
    spans = monitor.loud_spans(since, until, GAP_MS)
    steps = []  # gap in ms before each item after the first
    for number, (first, last) in enumerate(spans):
        if number:
            steps.append(1000 * (first - spans[number - 1][1]))
        items = max(1, round((last - first) / MEAN_LENGTH))
        steps += [0.0] * (items - 1)
    if len(steps) < len(order) - 1:
        results.note(f"{name}'s advance: {len(steps) + 1} items heard of {len(order)} "
                     f"(sound for {', '.join(f'{b - a:.2f}' for a, b in spans)} s); "
                     "figures dropped")
        return
    for (kind, _), gap in zip(order[1:], steps):
        results.add(METRIC, name, gap, "ms", kind)


def _play_time(order):
    # Each item, plus half a second for Ezgivar's tick and an open, plus a margin.
    return sum(length + 0.6 for _, length in order) + 2.0


def run_ezgivar(session, watcher, desk, monitor, short, home, results, rounds):
    order = _order(rounds)
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        for item in order:
            player.add(short[item])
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
        time.sleep(max(0.0, onset + _play_time(order) - 2.0 - time.monotonic()))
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
            out.write("#EXTM3U\n" + "".join(short[item] + "\n" for item in order))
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
