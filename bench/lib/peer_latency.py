"""The peers' command latency, timed as Ezgivar's is: from the command to the first loud
sample at the sink, net of the client's round trip to an idle call of the same player.

Per kind: a new item opened from Stop (MPRIS OpenUri, mpv's loadfile), then Stop → Play.
Then Next on a list of the same shape as Ezgivar's long list, from a paused track. A
player that stays paused on Next, as MPRIS allows, is sent Play at once after it, and the
figure is then net of both calls' round trips.
"""

import os
import statistics
import time

from . import peers as peers_mod, remote as remote_mod

PAUSE_BETWEEN = peers_mod.PAUSE_BETWEEN
TIMEOUT = peers_mod.PRESS_TIMEOUT


def _until_sound(monitor, sent, net, timeout=TIMEOUT):
    onset = monitor.wait_sound(sent, timeout=timeout)
    return None if onset is None else 1000 * (onset - sent - net)


def _to_silence(monitor, command):
    sent = command()
    monitor.wait_silence(sent, timeout=TIMEOUT)


def _checked(peer, results, metric, took, kind):
    """Keeps a figure only when the peer plays an item of the kind expected."""
    got = remote_mod.kind_of_url(peer.remote.current_url())
    if took is None or got != kind:
        results.note(f"{peer.name}, {metric} onto {kind}: "
                     f"{'no sound' if took is None else f'played {got}'}")
        return False
    results.add(metric, peer.name, took, "ms", kind)
    return True


def transport(peer, monitor, files, results, presses, opens):
    """`opens` new items, then `presses` × Stop → Play, on each kind."""
    remote = peer.remote
    trips = remote_mod.round_trips(remote)
    for trip in trips:
        results.add("client round trip (idle call)", peer.name, 1000 * trip, "ms")
    net = statistics.median(trips)
    playable = []
    for kind in peers_mod.KINDS:
        for number in range(opens):
            time.sleep(PAUSE_BETWEEN)
            _to_silence(monitor, remote.stop)
            time.sleep(PAUSE_BETWEEN)
            took = _until_sound(monitor, remote.open(files[kind]), net)
            if number == 0 and took is None:
                reason = peer.cannot.get(kind, "no sound within 5 s of opening the file")
                results.note(f"{peer.name} cannot play {kind}: {reason}")
                break
            _checked(peer, results, "first Play of a new item → first sound", took, kind)
        else:
            playable.append(kind)
            for _ in range(presses):
                time.sleep(PAUSE_BETWEEN)
                _to_silence(monitor, remote.stop)
                time.sleep(PAUSE_BETWEEN)
                took = _until_sound(monitor, remote.play_after_stop(files[kind]), net)
                _checked(peer, results, "Play after Stop → first sound", took, kind)
    _to_silence(monitor, remote.stop)
    return playable


def _write_list(path, items):
    with open(path, "w") as out:
        out.write("#EXTM3U\n")
        for item in items:
            out.write(item + "\n")


def next_on_list(peer, monitor, files, folder, results, size, per_kind, playable):
    """Next from a paused track onto `per_kind` items of each playable kind at the end of a
    `size`-item list: mostly the MP3, as Ezgivar's long list is."""
    kinds = [kind for kind in ("wav", "mid", "mp3") if kind in playable]
    order = kinds * per_kind
    # Two MP3s before the tail: one to start from and one to learn how the peer takes Next.
    head = size - len(order)
    playlist = os.path.join(folder, f"{peer.name}-list.m3u")
    _write_list(playlist, [files["mp3"]] * head + [files[kind] for kind in order])
    remote = peer.remote
    started = time.monotonic()
    peer.load_list(playlist, size)
    results.add("list taken in", peer.name, time.monotonic() - started, "s", f"{size} items")
    net = statistics.median(remote_mod.round_trips(remote))
    if _until_sound(monitor, peer.play_item(head - 2), 0, timeout=10) is None:
        results.note(f"{peer.name}: the long list's item {head - 1} gave no sound")
        return
    time.sleep(PAUSE_BETWEEN)
    _to_silence(monitor, remote.pause)
    time.sleep(PAUSE_BETWEEN)
    remote.next()
    then_play = False
    if monitor.wait_sound(time.monotonic(), timeout=1.5) is None and remote.status() == "Paused":
        then_play = True
        results.note(f"{peer.name} stays paused on Next: its Next figures are Next, then Play "
                     "at once, net of both calls' round trips")
        remote.play()
    for kind in order:
        time.sleep(PAUSE_BETWEEN)
        _to_silence(monitor, remote.pause)
        time.sleep(PAUSE_BETWEEN)
        sent = remote.next()
        if then_play:
            remote.play()
        took = _until_sound(monitor, sent, net * (2 if then_play else 1))
        _checked(peer, results, f"Next on a {size}-item list → sound", took, kind)
    _to_silence(monitor, remote.stop)


def run(session, monitor, files, results, presses, opens, size, per_kind):
    for peer_class in peers_mod.PEERS:
        if not peers_mod.installed(peer_class):
            results.note(f"{peer_class.name} is not installed (bench/install-peers.sh)")
            continue
        home = os.path.join(session.dir, f"home-{peer_class.name}-remote")
        peer = peer_class(session, home)
        try:
            print(f"peers: {peer.name}", flush=True)
            peer.start()
            playable = transport(peer, monitor, files, results, presses, opens)
            print(f"peers: {peer.name} on a {size}-item list", flush=True)
            next_on_list(peer, monitor, files, home, results, size, per_kind, playable)
        except (remote_mod.RemoteError, OSError) as error:
            results.note(f"{peer.name}: {error}")
        finally:
            peer.close()
            monitor.wait_silence(time.monotonic(), timeout=5)
