"""Command latency as the user hears it: from the press of a button (the moment the X
server had it) to the first loud sample at the sink, or to the first 20 ms of silence.

Next is measured on a 1,000-item play list, from a paused track (silence) to the next
item's sound; the stream that appears on the sink tells which kind of file it was (the MP3
runs at 44.1 kHz in 16 bits, the WAV at 48 kHz, the synthesizer in floating point).
"""

import time

from . import ezgivar, procs, sound

PAUSE_BETWEEN = 0.7  # more than one status tick, so each press starts from a recorded state


def press_until_sound(player, button, monitor, timeout=5.0):
    pressed = player.click(button)
    onset = monitor.wait_sound(pressed, timeout=timeout)
    return None if onset is None else 1000 * (onset - pressed)


def press_until_silence(player, button, monitor, timeout=5.0):
    pressed = player.click(button)
    quiet = monitor.wait_silence(pressed, timeout=timeout)
    return None if quiet is None else 1000 * (quiet - pressed)


def transport_cycles(player, monitor, kind, results, cycles):
    """Stop, Play, Pause and Pause again, `cycles` times, on the one item playing."""
    for _ in range(cycles):
        time.sleep(PAUSE_BETWEEN)
        results.add("Stop → silence", "ezgivar",
                    press_until_silence(player, ezgivar.STOP, monitor), "ms", kind)
        time.sleep(PAUSE_BETWEEN)
        results.add("Play after Stop → first sound", "ezgivar",
                    press_until_sound(player, ezgivar.PLAY, monitor), "ms", kind)
        time.sleep(PAUSE_BETWEEN)
        results.add("Pause → silence", "ezgivar",
                    press_until_silence(player, ezgivar.PAUSE, monitor), "ms", kind)
        time.sleep(PAUSE_BETWEEN)
        results.add("Pause again → sound", "ezgivar",
                    press_until_sound(player, ezgivar.PAUSE, monitor), "ms", kind)


def kind_of_stream(stream):
    sample_format = stream.get("sample_format", "")
    if "48000Hz" in sample_format:
        return "wav"
    if sample_format.startswith("s16le"):
        return "mp3"
    return "mid"


def newest_stream(session, pid, seen):
    # The streams come from the player's media engine, a process of its own.
    for stream in sound.streams_of(session, procs.tree(pid)):
        if stream["index"] not in seen:
            return stream
    return None


def next_on_long_list(session, watcher, desk, monitor, files, home, results, size, per_kind):
    """Builds a `size`-item list through the open dialog (the dialog offers its last pick
    again, so most items cost one Return), then presses Next from a paused track onto
    `per_kind` items of each kind at its end."""
    order = ["wav", "mid", "mp3"] * per_kind
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        repeated = size - len(order)
        started = time.monotonic()
        player.add(files["mp3"])
        for _ in range(repeated - 1):
            player.add()
        for kind in order:
            player.add(files[kind])
        results.add("add through the dialog", "ezgivar",
                    1000 * (time.monotonic() - started) / size, "ms per item", f"{size} items")
        # Select the last MP3 before the tail: click into the list, End, then Up.
        x, y, _, _ = ezgivar.LIST
        desk.click(player.main.window, x + 100, y + 6)
        time.sleep(0.1)
        player.key("End")
        for _ in range(len(order)):
            player.key("Up")
        time.sleep(PAUSE_BETWEEN)
        if press_until_sound(player, ezgivar.PLAY, monitor) is None:
            results.note("the long list: Play gave no sound")
            return
        seen = {s["index"] for s in sound.streams_of(session, procs.tree(player.pid))}
        for expected in order:
            time.sleep(PAUSE_BETWEEN)
            press_until_silence(player, ezgivar.PAUSE, monitor)
            time.sleep(PAUSE_BETWEEN)
            took = press_until_sound(player, ezgivar.NEXT, monitor)
            stream = newest_stream(session, player.pid, seen)
            if stream:
                seen.add(stream["index"])
            got = kind_of_stream(stream) if stream else None
            if took is None or got != expected:
                results.note(f"Next onto {expected}: {'no sound' if took is None else got}")
                continue
            results.add(f"Next on a {size}-item list → sound", "ezgivar", took, "ms", expected)
        code = player.exit()
        if code != 0:
            results.note(f"ezgivar's Exit ended with {code}")
    finally:
        player.close()
