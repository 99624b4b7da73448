"""A private desktop for the benchmark: an X server, a sound server with one null sink
and a D-Bus session bus, all started here and ended by their pids.

Nothing outside this run is touched: each daemon's pid is recorded when it starts, and
teardown signals those pids (and the processes they spawned) only.
"""

import os
import shutil
import subprocess
import tempfile
import time

from . import procs

SINK = "ezgivar_test_sink"
SOURCE = "ezgivar_test_source"
MONITOR = SINK + ".monitor"


class Session:
    def __init__(self, root=None):
        self.dir = tempfile.mkdtemp(prefix="ezgivar-bench-", dir=root)
        self.display = None
        self.pulse_server = None
        self.dbus_address = None
        self._daemons = []  # (name, pid) in order of start

    # --- X server -------------------------------------------------------------------
    def start_x(self, screen="1280x1024x24"):
        for number in range(90, 190):
            if any(os.path.exists(path) for path in (f"/tmp/.X11-unix/X{number}",
                                                      f"/tmp/.X{number}-lock")):
                continue
            log = open(os.path.join(self.dir, "xvfb.log"), "wb")
            server = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
                stdout=log, stderr=log, start_new_session=True)
            deadline = time.monotonic() + 10
            while server.poll() is None and time.monotonic() < deadline:
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    self.display = f":{number}"
                    self._daemons.append(("Xvfb", server.pid))
                    self._xvfb = server
                    return self.display
                time.sleep(0.01)
            if server.poll() is None:
                server.kill()
            server.wait()
        raise RuntimeError("no free X display number")

    # --- sound server -----------------------------------------------------------------
    def start_pulse(self):
        base = os.path.join(self.dir, "pulse")
        runtime, state = os.path.join(base, "runtime"), os.path.join(base, "state")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(state)
        socket = os.path.join(base, "native")
        script = os.path.join(base, "default.pa")
        with open(script, "w") as out:
            out.write(f"load-module module-native-protocol-unix socket={socket} auth-anonymous=1\n"
                      f"load-module module-null-sink sink_name={SINK} norewinds=1\n"
                      f"load-module module-null-source source_name={SOURCE}\n"
                      "load-module module-stream-restore\n"
                      f"set-default-sink {SINK}\n"
                      f"set-default-source {SOURCE}\n")
        env = dict(os.environ, HOME=base, XDG_RUNTIME_DIR=runtime, PULSE_RUNTIME_PATH=runtime,
                   PULSE_STATE_PATH=state)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("PULSE_SERVER", None)
        subprocess.run(["pulseaudio", "-n", "-F", script, "--daemonize=yes", "--exit-idle-time=-1",
                        "--use-pid-file=yes", "--disallow-exit",
                        "--log-target=file:" + os.path.join(base, "server.log")],
                       env=env, cwd=base, check=True, timeout=20)
        pid_file = os.path.join(runtime, "pid")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if os.path.exists(pid_file) and os.path.exists(socket):
                with open(pid_file) as f:
                    pid = int(f.read().strip() or 0)
                if pid:
                    procs.reap_orphans("pulseaudio")
                    self._daemons.append(("pulseaudio", pid))
                    self.pulse_server = "unix:" + socket
                    return self.pulse_server
            time.sleep(0.01)
        raise RuntimeError("pulseaudio did not come up")

    def pactl(self, *arguments):
        done = subprocess.run(["pactl", "-s", self.pulse_server, *arguments],
                              capture_output=True, text=True, timeout=20)
        return done.stdout if done.returncode == 0 else ""

    # --- session bus -------------------------------------------------------------------
    def start_dbus(self):
        done = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                               "--print-pid=1"], capture_output=True, text=True, timeout=20,
                              check=True)
        address, pid = done.stdout.split()[:2]
        self._daemons.append(("dbus-daemon", int(pid)))
        self.dbus_address = address
        return address

    # --- environment for programs on this desktop ----------------------------------------
    def environment(self, home, **extra):
        """The environment a user's program gets on this desktop, with `home` its own."""
        runtime = os.path.join(home, "runtime")
        for folder in (home, os.path.join(home, "config"), os.path.join(home, "cache"),
                       os.path.join(home, "data")):
            os.makedirs(folder, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = {key: value for key, value in os.environ.items()
               if key in ("PATH", "LANG", "LC_ALL", "LANGUAGE", "TERM", "USER", "LOGNAME", "SHELL")}
        # Single-instance sockets (strawberry's, qmmp's) are found in the temporary folder
        # by user name: a shared one would hand our commands to another run's player.
        temporary = os.path.join(home, "tmp")
        os.makedirs(temporary, exist_ok=True)
        env.update(DISPLAY=self.display, PULSE_SERVER=self.pulse_server, TMPDIR=temporary,
                   HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=runtime)
        if self.dbus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.dbus_address
        env.update(extra)
        return env

    # --- teardown ---------------------------------------------------------------------
    def close(self):
        for name, pid in reversed(self._daemons):
            # The bus may have started services of its own; they are ours too.
            procs.end_tree(pid)
        self._daemons.clear()
        if hasattr(self, "_xvfb"):
            try:
                self._xvfb.wait(5)
            except subprocess.TimeoutExpired:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)
