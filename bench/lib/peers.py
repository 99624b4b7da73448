"""The peers' Play and Next as their own remote interfaces give them, timed to the sound at
the sink as Ezgivar's buttons are: Play after Stop, a new item opened, and Next on a list
of the same shape as Ezgivar's long list, on MP3, WAV and MIDI.

Each peer runs in a fresh home of its own, set up once as a user would set it up where its
Debian package allows (audacious' MIDI plugin pointed at the same General MIDI sound font
the player uses). A kind a peer cannot play is reported with the reason, not left out.
"""

import os
import shutil
import subprocess
import time

from . import procs, remote as remote_mod

KINDS = ("mp3", "wav", "mid")
SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
PAUSE_BETWEEN = 0.7  # as between Ezgivar's presses
PRESS_TIMEOUT = 5.0
QT = {"QT_QPA_PLATFORM": "xcb"}


def _quiet_cpu(pid, below_percent=5.0, timeout=120.0):
    """Waits until the tree has had half a second under `below_percent` of a core: a
    list handed over has been taken in and its items read."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if procs.measure(pid, 0.5).cpu_percent < below_percent:
            return True
    return False


class Peer:
    """How one peer is started, reached, given a list and sent to one of its items."""

    name = ""
    env = {}
    cannot = {}  # kind -> why this peer cannot play it, when known beforehand

    def __init__(self, session, home):
        self.session, self.home = session, home
        self.env = session.environment(home, **type(self).env)
        self.process = None
        self.remote = None

    def prepare(self):
        """Settings written into the fresh home before the first start."""

    def argv(self):
        raise NotImplementedError

    def connect(self):
        raise NotImplementedError

    def start(self):
        self.prepare()
        self.process = subprocess.Popen(self.argv(), cwd=self.home, env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(self.home, "stderr.log"), "ab"))
        self.remote = self.connect()
        if not self.remote.wait_present():
            raise remote_mod.RemoteError(f"{self.name}: its remote interface never appeared")
        _quiet_cpu(self.process.pid)
        return self

    def helper(self, *argv):
        """One of the peer's own command-line helpers, run against the running peer."""
        done = subprocess.run(list(argv), env=self.env, cwd=self.home, capture_output=True,
                              text=True, timeout=60)
        if done.returncode != 0:
            raise remote_mod.RemoteError(f"{' '.join(argv[:2])}: {done.stderr.strip()[-300:]}")
        return done.stdout

    def load_list(self, playlist, size):
        """Replaces the peer's list with the M3U `playlist` of `size` items; waits until
        all are in."""
        raise NotImplementedError

    def play_item(self, index):
        """Starts the item at `index` (from 0), as a user's double click would."""
        raise NotImplementedError

    def close(self):
        if self.remote:
            self.remote.close()
        if self.process and self.process.poll() is None:
            procs.end_tree(self.process.pid)


class Audacious(Peer):
    executable = "audacious"
    name = "audacious-gtk"

    def prepare(self):
        folder = os.path.join(self.home, "config", "audacious")
        os.makedirs(folder, exist_ok=True)
        config = os.path.join(folder, "config")
        if not os.path.exists(config):
            with open(config, "w") as out:
                out.write(f"[amidiplug]\nfsyn_soundfont_file={SOUNDFONT}\n")

    def argv(self):
        return ["audacious", "-G"]

    def connect(self):
        return remote_mod.AudaciousMpris(self.session, "org.mpris.MediaPlayer2.audacious")

    def load_list(self, playlist, size):
        self.helper("audtool", "playlist-clear")
        self.helper("audtool", "playlist-addurl", remote_mod.file_uri(playlist))
        deadline = time.monotonic() + 300
        while int(self.helper("audtool", "playlist-length").strip() or 0) < size:
            if time.monotonic() > deadline:
                raise remote_mod.RemoteError("audacious did not take the whole list")
            time.sleep(0.2)
        _quiet_cpu(self.process.pid)

    def play_item(self, index):
        self.helper("audtool", "playlist-jump", str(index + 1))
        return self.remote.play()


class Strawberry(Peer):
    executable = "strawberry"
    name = "strawberry"
    env = QT
    cannot = {"mid": "MIDI is not among the song types it knows, although the GStreamer it "
                     "plays through has the synthesiser Ezgivar uses (fluidsynth)"}

    def argv(self):
        return ["strawberry"]

    def connect(self):
        return remote_mod.Mpris(self.session, "org.mpris.MediaPlayer2.strawberry")

    def load_list(self, playlist, size):
        # A second start hands its arguments to the running one and ends.
        self.helper("strawberry", "--load", playlist)
        time.sleep(1.0)
        _quiet_cpu(self.process.pid)

    def play_item(self, index):
        sent = time.monotonic()
        self.helper("strawberry", "--play-track", str(index))
        return sent


class Qmmp(Peer):
    executable = "qmmp"
    name = "qmmp"
    env = QT
    cannot = {"mid": "its MIDI input (WildMidi) reads GUS patch sets through a timidity "
                     "configuration, not a SoundFont, and Debian configures none for it"}

    def prepare(self):
        # Its MPRIS plugin is off in a fresh home; a user turns it on in the settings.
        folder = os.path.join(self.home, ".qmmp")
        os.makedirs(folder, exist_ok=True)
        config = os.path.join(folder, "qmmprc")
        if not os.path.exists(config):
            with open(config, "w") as out:
                out.write("[%General]\nenabled_plugins=mpris\n")

    def argv(self):
        return ["qmmp"]

    def connect(self):
        return remote_mod.Mpris(self.session, "org.mpris.MediaPlayer2.qmmp")

    def load_list(self, playlist, size):
        self.helper("qmmp", "--pl-clear", "1")
        self.helper("qmmp", "-e", playlist)
        time.sleep(1.0)
        _quiet_cpu(self.process.pid)

    def play_item(self, index):
        sent = time.monotonic()
        self.helper("qmmp", "--pl-play", "1", str(index + 1))
        return sent


class MpvPeer(Peer):
    executable = "mpv"
    name = "mpv"
    cannot = {"mid": "its decoders (FFmpeg) have no MIDI synthesiser"}

    def argv(self):
        return ["mpv", "--force-window=immediate", "--idle=yes", "--keep-open=no",
                "--input-ipc-server=" + self._socket()]

    def _socket(self):
        return os.path.join(self.home, "mpv.socket")

    def connect(self):
        return remote_mod.Mpv(self._socket())

    def load_list(self, playlist, size):
        self.remote.command("set_property", "pause", True)
        self.remote.command("loadlist", playlist, "replace")
        deadline = time.monotonic() + 120
        while self.remote.command("get_property", "playlist-count")[1] < size:
            if time.monotonic() > deadline:
                raise remote_mod.RemoteError("mpv did not take the whole list")
            time.sleep(0.1)

    def play_item(self, index):
        self.remote.command("set_property", "pause", False)
        return self.remote.command("playlist-play-index", index)[0]


PEERS = (Audacious, Strawberry, MpvPeer, Qmmp)


def installed(peer_class):
    return shutil.which(peer_class.executable) is not None
