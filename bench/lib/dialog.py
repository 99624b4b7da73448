"""Memory under use of the open dialog: the real program driven as a user drives it, the
dialog cancelled 400 times, then its remembered pick accepted 400 times and on up to the
asked number of adds, then Clear. The tree's RSS and USS after each step, against the same
after one cancelled and one accepted open (which load the dialog's code, icons and the
folder's listing)."""

import os
import time

from . import ezgivar, procs

STAGE = 400


def settled_memory(pid, timeout=20.0):
    """The tree's RSS and USS once they stay within 256 kB over a second: the media engine
    starts beside the window and, in a fresh home, builds GStreamer's plugin registry, which
    holds tens of MB for a while; a baseline taken then makes the growth after it negative."""
    deadline = time.monotonic() + timeout
    last = procs.memory_kib(procs.tree(pid))
    while time.monotonic() < deadline:
        time.sleep(1.0)
        now = procs.memory_kib(procs.tree(pid))
        if abs(now[0] - last[0]) <= 256 and abs(now[1] - last[1]) <= 256:
            return now
        last = now
    return last


def run(session, watcher, desk, files, home, results, adds):
    folder = os.path.join(session.dir, "dialog")
    os.makedirs(folder, exist_ok=True)
    picked = os.path.join(folder, "ezgi.mp3")
    if not os.path.exists(picked):
        os.symlink(files["mp3"], picked)
    player = ezgivar.Ezgivar(session, watcher, desk, home)

    def growth(what, before):
        rss, uss = procs.memory_kib(procs.tree(player.pid))
        results.add(f"memory growth, {what}: RSS", "ezgivar", (rss - before[0]) / 1024, "MB")
        results.add(f"memory growth, {what}: USS", "ezgivar", (uss - before[1]) / 1024, "MB")

    try:
        player.start()
        player.cancel_open()
        player.add(picked)
        start = settled_memory(player.pid)
        for _ in range(STAGE):
            player.cancel_open()
        growth(f"{STAGE} cancelled opens", start)
        before_adds = procs.memory_kib(procs.tree(player.pid))
        for number in range(1, adds + 1):
            player.add()
            if number == STAGE:
                growth(f"{STAGE} adds", before_adds)
            if number % 1000 == 0:
                print(f"  {number} adds", flush=True)
        if adds > STAGE:
            growth(f"{adds} adds", before_adds)
        mark = watcher.mark()
        player.click(ezgivar.CLEAR)
        message = watcher.wait_map(mark, title=ezgivar.TITLE, not_size=ezgivar.MAIN_SIZE,
                                   timeout=30)
        if message:
            # A box left up would meet Exit below as a modal box.
            time.sleep(0.03)  # the box takes the keyboard once shown
            if player.dismiss(message.window, "Return") is None:
                results.note("the message after Clear did not take Return")
            growth(f"{adds} adds, then Clear", before_adds)
        code = player.exit()
        if code != 0:
            results.note(f"ezgivar's Exit after the dialog test ended with {code}")
    finally:
        player.close()
