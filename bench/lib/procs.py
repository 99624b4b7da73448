"""What a process tree costs, read from /proc: memory (PSS), processor time and wake-ups,
and ending a tree by its pids.

A wake-up is a voluntary context switch: a thread that went to sleep (on a timer, a poll,
a lock) and was woken again. They are summed over every thread of every process in the tree.
"""

import ctypes
import os
import signal
import time

PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    """Daemons our programs start (a sound server, a bus) stay our children, so that
    teardown finds them."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def _stat(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            raw = f.read()
    except OSError:
        return None
    head, _, rest = raw.rpartition(")")
    return [head.partition("(")[2]] + rest.split()  # [comm, state, ppid, ...]


def children_map():
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            fields = _stat(name)
            if fields:
                parents.setdefault(int(fields[2]), []).append(int(name))
    return parents


def tree(pid):
    """`pid` and all its live descendants."""
    parents = children_map()
    found, todo = [], [pid]
    while todo:
        current = todo.pop()
        if os.path.exists(f"/proc/{current}"):
            found.append(current)
            todo.extend(parents.get(current, []))
    return found


def alive(pid):
    fields = _stat(pid)
    return bool(fields) and fields[1] != "Z"


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except OSError:
            pass
    return total


def memory_kib(pids):
    """The tree's resident and unique (USS: private clean and dirty) memory, in KiB. Unlike
    PSS, neither moves with what other processes on the machine map."""
    rss = uss = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    name, _, rest = line.partition(":")
                    if name == "Rss":
                        rss += int(rest.split()[0])
                    elif name in ("Private_Clean", "Private_Dirty"):
                        uss += int(rest.split()[0])
        except OSError:
            pass
    return rss, uss


def _threads(pid):
    try:
        return [int(t) for t in os.listdir(f"/proc/{pid}/task")]
    except OSError:
        return []


def _status_fields(path, names):
    values = {}
    try:
        with open(path) as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in names:
                    values[key] = int(value.split()[0])
    except OSError:
        pass
    return values


class Sample:
    """Counters of a process tree at one moment, per thread."""

    def __init__(self, root):
        self.when = time.monotonic()
        self.pids = tree(root)
        self.threads = {}  # (pid, tid) -> (name, cpu ns, voluntary, involuntary)
        for pid in self.pids:
            for tid in _threads(pid):
                base = f"/proc/{pid}/task/{tid}"
                try:
                    with open(base + "/schedstat") as f:
                        cpu_ns = int(f.read().split()[0])
                    with open(base + "/comm") as f:
                        name = f.read().strip()
                except OSError:
                    continue
                switches = _status_fields(base + "/status", ("voluntary_ctxt_switches",
                                                             "nonvoluntary_ctxt_switches"))
                self.threads[(pid, tid)] = (name, cpu_ns,
                                            switches.get("voluntary_ctxt_switches", 0),
                                            switches.get("nonvoluntary_ctxt_switches", 0))


class Rates:
    """What a tree did between two samples: CPU % of one core, wake-ups per second, and
    per thread name, for finding out who wakes."""

    def __init__(self, first, last):
        self.seconds = last.when - first.when
        cpu = wakeups = involuntary = 0
        self.by_thread = {}
        for key, (name, cpu_ns, vol, invol) in last.threads.items():
            before = first.threads.get(key, (name, 0, 0, 0))
            d_cpu, d_vol, d_invol = cpu_ns - before[1], vol - before[2], invol - before[3]
            cpu, wakeups, involuntary = cpu + d_cpu, wakeups + d_vol, involuntary + d_invol
            label = f"{key[0]}:{name}"
            old = self.by_thread.get(label, (0, 0))
            self.by_thread[label] = (old[0] + d_cpu, old[1] + d_vol)
        self.cpu_percent = 100.0 * cpu / 1e9 / self.seconds
        self.wakeups_per_s = wakeups / self.seconds
        self.involuntary_per_s = involuntary / self.seconds
        # Threads that ended between the samples took their counts with them.
        self.threads_lost = len(set(first.threads) - set(last.threads))
        self.threads_new = len(set(last.threads) - set(first.threads))

    def busiest(self, count=6):
        rows = sorted(self.by_thread.items(), key=lambda item: -item[1][1])[:count]
        return [(label, 100.0 * ns / 1e9 / self.seconds, vol / self.seconds)
                for label, (ns, vol) in rows]


def measure(root, seconds):
    first = Sample(root)
    time.sleep(seconds)
    return Rates(first, Sample(root))


def reap_orphans(name):
    """Reaps our children named `name` that have already ended: a daemon's launcher, handed
    to us as the subreaper when it exited after forking the daemon."""
    for pid in children_map().get(os.getpid(), []):
        fields = _stat(pid)
        if fields and fields[0] == name and fields[1] == "Z":
            _reap(pid)


def _reap(pid):
    try:
        os.waitpid(pid, os.WNOHANG)
    except ChildProcessError:
        pass


def end_tree(pid, grace=3.0):
    """Ends `pid` and its descendants: SIGTERM, then SIGKILL for what is left."""
    members = tree(pid)
    for member in members:
        try:
            os.kill(member, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline:
        for member in members:
            _reap(member)
        if not any(alive(member) for member in members):
            return
        time.sleep(0.02)
    for member in members:
        if alive(member):
            try:
                os.kill(member, signal.SIGKILL)
            except ProcessLookupError:
                pass
    time.sleep(0.05)
    for member in members:
        _reap(member)
