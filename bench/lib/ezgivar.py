"""Ezgivar driven as a user drives it: the start-up message dismissed with Return, files
added through the open dialog, the transport buttons clicked. Every step waits for what
the user would see (a window mapped or gone) and retries only input that provably did not
arrive (a click whose dialog never opened, a key whose dialog never closed).
"""

import subprocess
import time

from . import players, procs

TITLE = "Ezgivar"
MAIN_SIZE = (618, 443)
# Client coordinates of the centres of the buttons a user presses.
PLAY, PAUSE, PREVIOUS, NEXT = (23, 119), (55, 119), (87, 119), (119, 119)
STOP, EXIT = (151, 119), (247, 119)
ADD, REMOVE, CLEAR = (335, 383), (367, 383), (399, 383)
LIST = (320, 32, 289, 329)
# After a modal dialog goes away Qt needs a moment before the window under it takes input
# again; a click sent at once is dropped (measured: input within a few ms is lost).
SETTLE = 0.05


class Ezgivar:
    def __init__(self, session, watcher, desk, home):
        self.session, self.watcher, self.desk = session, watcher, desk
        self.env = session.environment(home, **players.EZGIVAR_PLAYER.env)
        self.process = None
        self.main = None
        self.message_ms = self.main_ms = None

    @property
    def pid(self):
        return self.process.pid

    def start(self, dismiss_after=0.5):
        """Starts the program, times exec → start-up message and Return → main window."""
        mark = self.watcher.mark()
        started = time.monotonic()
        self.process = subprocess.Popen([players.EZGIVAR], cwd=players.REPO, env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        message = self.watcher.wait_map(mark, title=TITLE, not_size=MAIN_SIZE, timeout=30)
        if message is None:
            raise RuntimeError("the start-up message never appeared")
        self.message_ms = 1000 * (message.when - started)
        time.sleep(dismiss_after)
        for _ in range(5):
            mark = self.watcher.mark()
            pressed = self.desk.key(message.window, "Return")
            self.main = self.watcher.wait_map(mark, title=TITLE, size=MAIN_SIZE, timeout=3)
            if self.main:
                break
        if self.main is None:
            raise RuntimeError("the main window never appeared")
        self.main_ms = 1000 * (self.main.when - pressed)
        return self

    def click(self, point):
        return self.desk.click(self.main.window, *point)

    def key(self, name):
        """A key pressed over the play list (which has the keyboard once clicked)."""
        x, y, _, _ = LIST
        self.desk.point(self.main.window, x + 150, y + 320)
        return self.desk.key_here(name)

    def add(self, path=None):
        """Adds one item through the open dialog: `path` typed, or the dialog's remembered
        last pick accepted as it stands. Returns the seconds from the click to the dialog
        gone."""
        for _ in range(5):
            mark = self.watcher.mark()
            clicked = self.click(ADD)
            dialog = self.watcher.wait_map(mark, title="Open", timeout=2)
            if dialog:
                break
        else:
            raise RuntimeError("the open dialog never appeared")
        time.sleep(0.1 if path else 0.03)  # the dialog takes the keyboard once shown
        if path:
            self.desk.key(dialog.window, "a", modifiers=("Control_L",))
            self.desk.type(dialog.window, path)
            time.sleep(0.05)
        gone = self.dismiss(dialog.window, "Return")
        if gone is None:
            raise RuntimeError("the open dialog did not take Return")
        return gone.when - clicked

    def cancel_open(self):
        """Opens the open dialog and cancels it with Escape."""
        for _ in range(5):
            mark = self.watcher.mark()
            self.click(ADD)
            dialog = self.watcher.wait_map(mark, title="Open", timeout=2)
            if dialog:
                break
        else:
            raise RuntimeError("the open dialog never appeared")
        time.sleep(0.03)  # the dialog takes the keyboard once shown
        if self.dismiss(dialog.window, "Escape") is None:
            raise RuntimeError("the open dialog did not take Escape")

    def dismiss(self, window, key):
        """Sends `key` to a dialog or box until it is gone (one that has only just been shown
        may not have the keyboard yet, and a key sent then is lost), then lets the window
        under it settle. Returns the record of its going, or None if it stayed."""
        for _ in range(10):
            mark = self.watcher.mark()
            self.desk.key(window, key)
            gone = self.watcher.wait_unmap(window, mark, timeout=0.3)
            if gone:
                time.sleep(SETTLE)
                return gone
        return None

    def exit(self):
        """Clicks Exit; returns the exit code (None if it had to be ended)."""
        self.click(EXIT)
        try:
            return self.process.wait(10)
        except subprocess.TimeoutExpired:
            procs.end_tree(self.pid)
            return None

    def close(self):
        if self.process and self.process.poll() is None:
            procs.end_tree(self.pid)
