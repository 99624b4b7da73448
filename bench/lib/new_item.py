"""The first Play of an item just added to a running player: from Stop, the file added
through the open dialog, selected at the end of the list, Play → its first sound. The
player has played before, so its media engine's process is up, as the peers' are when they
open a new item; the first Play of a player just started is timed by the playing phase.
"""

import time

from . import ezgivar, latency, procs, sound

KINDS = ("mp3", "wav", "mid")
METRIC = "first Play of a new item → first sound"


def run(session, watcher, desk, monitor, files, home, results, per_kind):
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        player.add(files["wav"])
        time.sleep(0.8)  # the status tick enables Play
        x, y, _, _ = ezgivar.LIST
        desk.click(player.main.window, x + 100, y + 6)
        time.sleep(latency.PAUSE_BETWEEN)
        # The first Open starts the media engine's process; that one is not counted here.
        if latency.press_until_sound(player, ezgivar.PLAY, monitor) is None:
            results.note("new items: the first Play gave no sound")
            return
        seen = {s["index"] for s in sound.streams_of(session, procs.tree(player.pid))}
        for _ in range(per_kind):
            for kind in KINDS:
                time.sleep(latency.PAUSE_BETWEEN)
                latency.press_until_silence(player, ezgivar.STOP, monitor)
                player.add(files[kind])
                desk.click(player.main.window, x + 100, y + 6)
                time.sleep(0.1)
                player.key("End")
                # The tick records the new item count and the selection.
                time.sleep(latency.PAUSE_BETWEEN)
                took = latency.press_until_sound(player, ezgivar.PLAY, monitor)
                stream = latency.newest_stream(session, player.pid, seen)
                if stream:
                    seen.add(stream["index"])
                got = latency.kind_of_stream(stream) if stream else None
                if took is None or got != kind:
                    results.note(f"new item {kind}: {'no sound' if took is None else got}")
                    continue
                results.add(METRIC, "ezgivar", took, "ms", kind)
        code = player.exit()
        if code != 0:
            results.note(f"ezgivar's Exit ended with {code}")
    finally:
        player.close()
        monitor.wait_silence(time.monotonic(), timeout=5)
