"""The programs the benchmark runs: Ezgivar, the bare Qt window that is the floor of
start-up, the peer players a user would pick instead, and the bare decoders that are the
floor of playback. Each says how it is started idle and how it is started playing a file.
"""

import os
import shutil

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Another build of the player may be measured in its place (EZGIVAR_BENCH_BINARY).
EZGIVAR = (os.environ.get("EZGIVAR_BENCH_BINARY")
           or os.path.join(REPO, "build", "release", "ezgivar"))
FLOOR = os.path.join(REPO, "build", "bench-floor", "qt-floor")


class Player:
    def __init__(self, name, idle=None, playing=None, window=True, cwd=None, env=None,
                 package=None):
        self.name = name
        self._idle = idle  # argv without a file, or None when it has no window
        self._playing = playing  # function(path) -> argv, or None when we drive it
        self.window = window
        self.cwd = cwd
        self.env = env or {}
        self.package = package

    def idle_command(self):
        return list(self._idle)

    def playing_command(self, path):
        return self._playing(path)

    @property
    def plays_from_command_line(self):
        return self._playing is not None

    def installed(self):
        command = self._idle or self._playing("x")
        return shutil.which(command[0]) is not None or os.path.isfile(command[0])


QT = {"QT_QPA_PLATFORM": "xcb"}

EZGIVAR_PLAYER = Player("ezgivar", idle=[EZGIVAR], cwd=REPO, env=QT)
FLOOR_PLAYER = Player("qt6-floor", idle=[FLOOR], env=QT)
# The same window with one line of text: the floor with the fonts paid for.
TEXT_FLOOR_PLAYER = Player("qt6-floor-text", idle=[FLOOR, "--text"], env=QT)

PEERS = [
    Player("audacious-gtk", idle=["audacious", "-G"],
           playing=lambda path: ["audacious", "-G", path], package="audacious"),
    Player("audacious-qt", idle=["audacious", "-Q"],
           playing=lambda path: ["audacious", "-Q", path], env=QT, package="audacious"),
    Player("qmmp", idle=["qmmp"], playing=lambda path: ["qmmp", path], env=QT,
           package="qmmp"),
    Player("mpv", idle=["mpv", "--force-window=immediate", "--idle=yes"],
           playing=lambda path: ["mpv", "--force-window=immediate", path], package="mpv"),
    Player("strawberry", idle=["strawberry"],
           playing=lambda path: ["strawberry", "--load", path, "--play"], env=QT,
           package="strawberry"),
]

BARE = [
    Player("gst-launch playbin", window=False,
           playing=lambda path: ["gst-launch-1.0", "-q", "playbin", "uri=file://" + path]),
    Player("mpg123 -o pulse", window=False,
           playing=lambda path: ["mpg123", "-q", "-o", "pulse", path]),
]
