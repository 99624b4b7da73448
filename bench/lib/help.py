"""The help window: Help pressed → the page painted in it, the first time (the browser
engine starts) and again after the window was closed; the memory of the whole process tree
(the browser engine's processes included) with the help window open and after it is
closed."""

import time

from . import ezgivar, procs

HELP = (183, 119)
TITLE = "Yardım"
# A band across the page, below the window's file list.
PAGE = (40, 60, 880, 300)


def _painted(desk, window, timeout=30.0):
    """The moment the page's band shows more than one colour."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pixels = desk.snapshot(window, *PAGE)
        if pixels and len(set(pixels[i:i + 4] for i in range(0, len(pixels), 4 * 97))) > 1:
            return time.monotonic()
        time.sleep(0.002)
    return None


def _memory(results, what, pid):
    tree = procs.tree(pid)
    rss, uss = procs.memory_kib(tree)
    results.add(f"memory, {what}: RSS", "ezgivar", rss / 1024, "MB")
    results.add(f"memory, {what}: USS", "ezgivar", uss / 1024, "MB")
    results.add(f"memory, {what}: PSS", "ezgivar", procs.pss_kib(tree) / 1024, "MB")


def run(session, watcher, desk, home, results, rounds):
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        time.sleep(1.0)
        _memory(results, "main window, before Help", player.pid)
        for number in range(rounds):
            mark = watcher.mark()
            pressed = player.click(HELP)
            window = watcher.wait_map(mark, title=TITLE, timeout=30)
            painted = window and _painted(desk, window.window)
            which = "first time" if number == 0 else "again"
            if not painted:
                results.note(f"the help page was not painted ({which})")
                break
            results.add(f"Help → page painted, {which}", "ezgivar",
                        1000 * (painted - pressed), "ms")
            time.sleep(1.0)
            _memory(results, "help window open", player.pid)
            mark = watcher.mark()
            desk.close_window(window.window)
            if not watcher.wait_unmap(window.window, mark, timeout=5):
                results.note("the help window did not close")
                break
            time.sleep(1.0)
            _memory(results, "help window closed", player.pid)
        code = player.exit()
        if code != 0:
            results.note(f"ezgivar's Exit after the help test ended with {code}")
    finally:
        player.close()
