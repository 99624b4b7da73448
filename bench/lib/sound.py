"""What reaches the null sink: its monitor captured in small blocks, each stamped with the
moment it arrived, so that the onset of sound and of silence can be timed, and the sink's
streams listed.
"""

import array
import contextlib
import subprocess
import threading
import time

from .session import MONITOR

RATE = 44100
CHANNELS = 2
FRAME_BYTES = 2 * CHANNELS
# A 16-bit sample above this is sound; the test signals peak far above it, and the null
# sink is exactly zero when nothing plays.
LOUD = 300


# Timing an onset needs small blocks. A capture that small sets the sink's latency for every
# stream on it, and so drives each player's sink thread (a bare playbin wakes about 415
# times a second under it, against about 125 without). Cost windows use a capture of
# ordinary size, enough to prove the sound and light enough to leave the players as a
# user's desktop would.
TIMING_LATENCY_MS = 5
COST_LATENCY_MS = 100


class Monitor:
    """Captures the sink's monitor for as long as it lives."""

    def __init__(self, session, latency_ms=TIMING_LATENCY_MS):
        self._session = session
        self._blocks = []  # (arrival, first frame time, samples)
        self._lock = threading.Condition()
        self._start(latency_ms)

    def _start(self, latency_ms):
        self._capture = subprocess.Popen(
            ["parec", "-s", self._session.pulse_server, "-d", MONITOR, "--raw",
             "--format=s16le", f"--rate={RATE}", f"--channels={CHANNELS}",
             f"--latency-msec={latency_ms}", "--client-name=ezgivar-bench-monitor"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self._thread = threading.Thread(target=self._read, args=(self._capture,), daemon=True)
        self._thread.start()

    def close(self):
        self._capture.terminate()
        try:
            self._capture.wait(5)
        except subprocess.TimeoutExpired:
            self._capture.kill()
            self._capture.wait()
        self._thread.join(5)

    @contextlib.contextmanager
    def for_cost(self):
        """Captures in ordinary blocks while the body measures a player's cost; onsets
        cannot be timed meanwhile."""
        self.close()
        self._start(COST_LATENCY_MS)
        try:
            yield self
        finally:
            self.close()
            restarted = time.monotonic()
            self._start(TIMING_LATENCY_MS)
            # Onsets are timed again only once the small blocks flow.
            if self._scan(restarted, lambda start, samples: True, timeout=5) is None:
                raise RuntimeError("the sink's monitor gave no blocks after its restart")

    def _read(self, capture):
        leftover = b""
        while True:
            data = capture.stdout.read(4096)
            if not data:
                return
            arrival = time.monotonic()
            data = leftover + data
            usable = len(data) - len(data) % FRAME_BYTES
            data, leftover = data[:usable], data[usable:]
            samples = array.array("h", data)
            frames = len(samples) // CHANNELS
            with self._lock:
                self._blocks.append((arrival, arrival - frames / RATE, samples))
                # Keep a bounded history: a minute of blocks is plenty for any one question.
                if len(self._blocks) > 20000:
                    del self._blocks[:10000]
                self._lock.notify_all()

    def _scan(self, since, predicate, timeout):
        deadline = time.monotonic() + timeout
        with self._lock:
            checked = 0
            while True:
                blocks = self._blocks
                for index in range(checked, len(blocks)):
                    arrival, start, samples = blocks[index]
                    if arrival < since:
                        continue
                    hit = predicate(start, samples)
                    if hit is not None:
                        return hit
                checked = len(blocks)
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self._lock.wait(remaining)
                # History may have been trimmed while we waited.
                checked = min(checked, len(self._blocks))

    def wait_sound(self, since, timeout=10.0):
        """The moment the first loud sample played after `since`, or None."""
        def first_loud(start, samples):
            if max(samples, default=0) <= LOUD and min(samples, default=0) >= -LOUD:
                return None
            for index, value in enumerate(samples):
                if value > LOUD or value < -LOUD:
                    return start + (index // CHANNELS) / RATE
            return None
        return self._scan(since, first_loud, timeout)

    def wait_silence(self, since, quiet_ms=20, timeout=10.0):
        """The moment after `since` from which the sink stayed silent for `quiet_ms`."""
        needed = RATE * quiet_ms / 1000
        state = {"run_start": None}

        def quiet_run(start, samples):
            frames = len(samples) // CHANNELS
            if max(samples, default=0) > LOUD or min(samples, default=0) < -LOUD:
                last_loud = max(i for i, v in enumerate(samples) if v > LOUD or v < -LOUD)
                state["run_start"] = start + (last_loud // CHANNELS + 1) / RATE
            elif state["run_start"] is None:
                state["run_start"] = start
            end = start + frames / RATE
            if (end - state["run_start"]) * RATE >= needed:
                return state["run_start"]
            return None
        return self._scan(since, quiet_run, timeout)

    def loud_spans(self, since, until, gap_ms):
        """The stretches of sound between the two moments, split where the sink stayed
        silent for at least `gap_ms`: a list of (first loud sample, last loud sample).

        The capture is one unbroken stream, so the moments within it are counted in frames
        from its first block; arrival stamps jitter by milliseconds from block to block."""
        with self._lock:
            blocks = [b for b in self._blocks if since <= b[0] <= until]
        spans, first, last = [], None, None
        origin = blocks[0][1] if blocks else 0.0
        frames = 0
        for _, _, samples in blocks:
            start = origin + frames / RATE
            frames += len(samples) // CHANNELS
            if max(samples, default=0) <= LOUD and min(samples, default=0) >= -LOUD:
                continue
            for index, value in enumerate(samples):
                if value > LOUD or value < -LOUD:
                    moment = start + (index // CHANNELS) / RATE
                    if last is not None and 1000 * (moment - last) >= gap_ms:
                        spans.append((first, last))
                        first = None
                    if first is None:
                        first = moment
                    last = moment
        if first is not None:
            spans.append((first, last))
        return spans

    def loud_fraction(self, since, until):
        """The share of blocks between the two moments that held sound: the proof that
        playback reached the sink."""
        with self._lock:
            blocks = [b for b in self._blocks if since <= b[0] <= until]
        if not blocks:
            return 0.0
        loud = sum(1 for _, _, samples in blocks if max(samples, default=0) > LOUD)
        return loud / len(blocks)


def sink_inputs(session):
    """The streams playing into the sink: a list of dicts of their properties."""
    streams, current = [], None
    for line in session.pactl("list", "sink-inputs").splitlines():
        stripped = line.strip()
        if line.startswith("Sink Input #"):
            current = {"index": line.split("#")[1].strip()}
            streams.append(current)
        elif current is not None and " = " in stripped:
            key, _, value = stripped.partition(" = ")
            current[key] = value.strip('"')
        elif current is not None and stripped.startswith("Sample "):
            # The stream's sample format line, such as "s16le 2ch 44100Hz".
            current["sample_format"] = stripped.partition(":")[2].strip()
        elif current is not None and stripped.startswith("Corked:"):
            current["corked"] = stripped.partition(":")[2].strip()
    return streams


def streams_of(session, pids):
    """The sink inputs that belong to one of `pids`."""
    wanted = {str(p) for p in pids}
    return [s for s in sink_inputs(session) if s.get("application.process.id") in wanted]
