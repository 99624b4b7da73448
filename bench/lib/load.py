"""Play-list operations on a long list, as a user does them and sees them: items added
through the open dialog, a type-ahead search for the last item, removal at the end, the
start and the middle, and Clear. Each is timed from the input to the moment the play list
on screen changed (Clear: to its message on screen).
"""

import os
import time

from . import ezgivar, x11

TICK = 0.6  # more than one status tick, so Remove works from the recorded selection


def _wait_change(desk, window, before, timeout=10.0):
    x, y, width, height = ezgivar.LIST
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if desk.snapshot(window, x, y, width, height) != before:
            return time.monotonic()
        time.sleep(0.001)
    return None


def _list_pixels(desk, window):
    x, y, width, height = ezgivar.LIST
    return desk.snapshot(window, x, y, width, height)


def _shoot(desk, window, shots, name):
    """Keeps a picture of the play list after an operation, to see that it did what it
    should."""
    if shots:
        os.makedirs(shots, exist_ok=True)
        x, y, width, height = ezgivar.LIST
        x11.write_png(os.path.join(shots, name + ".png"),
                      desk.snapshot(window, x, y, width, height), width, height)


def _timed_click(player, desk, point):
    before = _list_pixels(desk, player.main.window)
    pressed = player.click(point)
    changed = _wait_change(desk, player.main.window, before)
    return None if changed is None else 1000 * (changed - pressed)


def run(session, watcher, desk, files, home, results, size, shots=None):
    # Two folders of the same file: every item but the last lies in one, so that a search
    # for the other must pass over the whole list.
    root = os.path.join(session.dir, "list")
    for folder in ("a", "z"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        link = os.path.join(root, folder, "ezgi.mp3")
        if not os.path.exists(link):
            os.symlink(files["mp3"], link)
    common, last = os.path.join(root, "a", "ezgi.mp3"), os.path.join(root, "z", "ezgi.mp3")
    label = f"{size} items"
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        block = max(1, size // 10)
        started = time.monotonic()
        player.add(common)
        for number in range(2, size):
            player.add()
            if number % block == 0:
                now = time.monotonic()
                results.add("add through the dialog, per item", "ezgivar",
                            1000 * (now - started) / block, "ms", f"items to {number}")
                print(f"  {number} items", flush=True)
                started = now
        player.add(last)

        # Type-ahead: everything but the last letter matches the first item; the last
        # letter sends the search to the end of the list.
        x, y, _, _ = ezgivar.LIST
        desk.click(player.main.window, x + 100, y + 6)
        time.sleep(TICK)
        prefix = os.path.join(root, "z")
        desk.type(player.main.window, prefix[:-1])
        time.sleep(0.2)
        before = _list_pixels(desk, player.main.window)
        player.desk.point(player.main.window, x + 150, y + 320)
        pressed = desk.key_here(prefix[-1])
        changed = _wait_change(desk, player.main.window, before)
        results.add("type-ahead to the last item", "ezgivar",
                    changed and 1000 * (changed - pressed), "ms", label)
        _shoot(desk, player.main.window, shots, "1-type-ahead")

        time.sleep(TICK)
        results.add("Remove at the end", "ezgivar", _timed_click(player, desk, ezgivar.REMOVE),
                    "ms", label)
        _shoot(desk, player.main.window, shots, "2-removed-at-the-end")
        player.key("Home")
        time.sleep(TICK)
        results.add("Remove at the start", "ezgivar", _timed_click(player, desk, ezgivar.REMOVE),
                    "ms", label)
        _shoot(desk, player.main.window, shots, "3-removed-at-the-start")
        player.key("Home")
        rows_per_page = ezgivar.LIST[3] // 13
        for _ in range(size // 2 // rows_per_page):
            player.key("Next")  # Page Down
        time.sleep(TICK)
        results.add("Remove in the middle", "ezgivar", _timed_click(player, desk, ezgivar.REMOVE),
                    "ms", label)
        _shoot(desk, player.main.window, shots, "4-removed-in-the-middle")

        time.sleep(TICK)
        mark = watcher.mark()
        pressed = player.click(ezgivar.CLEAR)
        message = watcher.wait_map(mark, title=ezgivar.TITLE, not_size=ezgivar.MAIN_SIZE,
                                   timeout=30)
        results.add("Clear → its message on screen", "ezgivar",
                    message and 1000 * (message.when - pressed), "ms", label)
        if message:
            _shoot(desk, player.main.window, shots, "5-cleared")
            time.sleep(0.3)
            if player.dismiss(message.window, "Return") is None:
                results.note("the message after Clear did not take Return")
        code = player.exit()
        if code != 0:
            results.note(f"ezgivar's Exit after the load test ended with {code}")
    finally:
        player.close()
