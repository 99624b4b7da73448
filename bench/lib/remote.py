"""The peers' own remote interfaces, driven by small clients of the benchmark's own: MPRIS
on the private session bus through `dbus-send`, and mpv's JSON IPC on its socket.

Every command returns the moment it was sent. A command's latency is taken net of the
client's round trip to an idle method of the same player (a Properties Get, or a
get_property), so that what is left is the player's own work; subtracting the whole round
trip credits the player with the reply's way back too, which favours the peer slightly.
"""

import json
import socket
import subprocess
import time
import urllib.parse

MPRIS_PATH = "/org/mpris/MediaPlayer2"
MPRIS_PLAYER = "org.mpris.MediaPlayer2.Player"


class RemoteError(RuntimeError):
    pass


def file_uri(path):
    return "file://" + urllib.parse.quote(path)


def kind_of_url(url):
    """The kind of file a player reports as current: by its name's ending."""
    for kind in ("mp3", "wav", "mid"):
        if url and url.lower().endswith("." + kind):
            return kind
    return None


class Mpris:
    """One player's MPRIS interface, one `dbus-send` per call."""

    def __init__(self, session, name):
        self.address = session.dbus_address
        self.name = name

    def _call(self, interface_member, *arguments, dest=None, path=MPRIS_PATH):
        argv = ["dbus-send", f"--bus={self.address}", "--print-reply",
                f"--dest={dest or self.name}", path, interface_member, *arguments]
        sent = time.monotonic()
        done = subprocess.run(argv, capture_output=True, text=True, timeout=15)
        if done.returncode != 0:
            raise RemoteError(f"{interface_member}: {done.stderr.strip()}")
        return sent, done.stdout

    def present(self):
        try:
            _, reply = self._call("org.freedesktop.DBus.ListNames", dest="org.freedesktop.DBus",
                                  path="/org/freedesktop/DBus")
        except RemoteError:
            return False
        return f'"{self.name}"' in reply

    def wait_present(self, timeout=60.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.present():
                return True
            time.sleep(0.2)
        return False

    def _get(self, prop):
        return self._call("org.freedesktop.DBus.Properties.Get", f"string:{MPRIS_PLAYER}",
                          f"string:{prop}")

    def status(self):
        _, reply = self._get("PlaybackStatus")
        return reply.rpartition('string "')[2].partition('"')[0]

    def current_url(self):
        _, reply = self._get("Metadata")
        marker = 'string "xesam:url"'
        if marker not in reply:
            return None
        return urllib.parse.unquote(reply.partition(marker)[2].partition('string "')[2]
                                    .partition('"')[0])

    def round_trip(self):
        """Seconds of one idle call: sent, answered, the client gone."""
        sent, _ = self._get("PlaybackStatus")
        return time.monotonic() - sent

    def play(self):
        return self._call(f"{MPRIS_PLAYER}.Play")[0]

    def pause(self):
        return self._call(f"{MPRIS_PLAYER}.Pause")[0]

    def stop(self):
        return self._call(f"{MPRIS_PLAYER}.Stop")[0]

    def next(self):
        return self._call(f"{MPRIS_PLAYER}.Next")[0]

    def open(self, path):
        return self._call(f"{MPRIS_PLAYER}.OpenUri", "string:" + file_uri(path))[0]

    def play_after_stop(self, path):
        return self.play()

    def close(self):
        pass


class AudaciousMpris(Mpris):
    """audacious' MPRIS has no OpenUri: a file is opened through its own interface on the
    same bus, as `audacious FILE` hands it over (the list replaced, the file played)."""

    def open(self, path):
        return self._call("org.atheme.audacious.OpenList", "array:string:" + file_uri(path),
                          dest="org.atheme.audacious", path="/org/atheme/audacious")[0]


class Mpv:
    """mpv's JSON IPC: one connection for the run, a request id per command."""

    def __init__(self, path, timeout=30.0):
        self.path = path
        self._socket = None
        self._buffer = b""
        self._request = 0
        deadline = time.monotonic() + timeout
        while True:
            try:
                self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self._socket.connect(path)
                break
            except OSError:
                self._socket.close()
                if time.monotonic() > deadline:
                    raise RemoteError(f"no IPC socket at {path}")
                time.sleep(0.1)
        self._socket.settimeout(15)

    def _reply(self, request):
        while True:
            line, newline, rest = self._buffer.partition(b"\n")
            if newline:
                self._buffer = rest
                message = json.loads(line)
                if message.get("request_id") == request:
                    if message.get("error") != "success":
                        raise RemoteError(f"mpv: {message.get('error')}")
                    return message.get("data")
                continue  # an event, or another command's answer
            data = self._socket.recv(65536)
            if not data:
                raise RemoteError("mpv closed its IPC socket")
            self._buffer += data

    def command(self, *words):
        """Sends one command; returns (moment sent, its answer's data)."""
        self._request += 1
        text = json.dumps({"command": list(words), "request_id": self._request}) + "\n"
        sent = time.monotonic()
        self._socket.sendall(text.encode())
        return sent, self._reply(self._request)

    def present(self):
        return True

    def wait_present(self, timeout=30.0):
        return True

    def status(self):
        _, idle = self.command("get_property", "idle-active")
        if idle:
            return "Stopped"
        _, paused = self.command("get_property", "pause")
        return "Paused" if paused else "Playing"

    def current_url(self):
        _, path = self.command("get_property", "path")
        return path

    def round_trip(self):
        sent, _ = self.command("get_property", "pause")
        return time.monotonic() - sent

    def play(self):
        return self.command("set_property", "pause", False)[0]

    def pause(self):
        return self.command("set_property", "pause", True)[0]

    def stop(self):
        return self.command("stop")[0]

    def next(self):
        return self.command("playlist-next")[0]

    def open(self, path):
        # A file loaded while paused would stay paused, as a user's would.
        self.command("set_property", "pause", False)
        return self.command("loadfile", path)[0]

    def play_after_stop(self, path):
        # mpv's stop ends the file and empties the list: playing again is loading it again.
        return self.open(path)

    def close(self):
        if self._socket:
            self._socket.close()


def round_trips(remote, count=10):
    """`count` idle calls' round trips, in seconds, after one uncounted."""
    remote.round_trip()
    return [remote.round_trip() for _ in range(count)]
