"""A second launch with a file while Ezgivar runs, as a file manager's "Open with" makes
it: exec → the launch has handed the file to the running player over the session bus and
ended (it shows no window of its own). The player's own start-up is not counted here.
"""

import subprocess
import time

from . import ezgivar, players


def run(session, watcher, desk, home, wav, results, count):
    player = ezgivar.Ezgivar(session, watcher, desk, home)
    try:
        player.start()
        for number in range(count + 1):
            started = time.monotonic()
            launch = subprocess.run([players.EZGIVAR, wav], cwd=players.REPO, env=player.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    timeout=30)
            took = 1000 * (time.monotonic() - started)
            if launch.returncode != 0:
                results.note(f"a second launch ended with {launch.returncode}")
            elif number > 0:  # the first warms the page cache
                results.add("second launch → handed over and ended", "ezgivar", took, "ms")
        code = player.exit()
        if code != 0:
            results.note(f"ezgivar's Exit ended with {code}")
    finally:
        player.close()
