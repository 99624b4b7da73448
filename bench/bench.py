#!/usr/bin/env python3
"""Ezgivar side by side with the players a user would pick instead, in one private desktop
(X server, sound server with a null sink, session bus), with medians, spreads and ratios
against the targets. See bench/README.md."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lib import (advance, dialog, handover, help as help_mod, latency, load, media,
                 new_item, peer_latency, players, playing, procs, report,
                 results as results_mod, session as session_mod, sound, startup, x11)

HERE = os.path.dirname(os.path.abspath(__file__))


def arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--startups", type=int, default=5, help="counted start-ups per program")
    parser.add_argument("--plays", type=int, default=3, help="plays per program and file")
    parser.add_argument("--play-seconds", type=float, default=20.0)
    parser.add_argument("--idle-seconds", type=float, default=5.0)
    parser.add_argument("--cycles", type=int, default=3,
                        help="Stop/Play/Pause cycles after each of Ezgivar's plays")
    parser.add_argument("--list-size", type=int, default=1000, help="items for the Next test")
    parser.add_argument("--next-per-kind", type=int, default=5)
    parser.add_argument("--load-size", type=int, default=10000,
                        help="items for the play-list operations")
    parser.add_argument("--handovers", type=int, default=10,
                        help="counted second launches that hand a file to the running player")
    parser.add_argument("--dialog-adds", type=int, default=10000,
                        help="adds through the open dialog for its memory")
    parser.add_argument("--help-rounds", type=int, default=3,
                        help="Help presses, the window closed after each")
    parser.add_argument("--new-items", type=int, default=5,
                        help="items per kind added to a running Ezgivar and played")
    parser.add_argument("--peer-presses", type=int, default=10,
                        help="the peers' Play after Stop presses per kind, and their Next "
                        "presses per kind on the long list")
    parser.add_argument("--peer-opens", type=int, default=5,
                        help="new items the peers open per kind")
    parser.add_argument("--advance-rounds", type=int, default=4,
                        help="rounds of (WAV, MIDI, MP3) short items for the advance")
    parser.add_argument("--only",
                        default="startup,firstplay,handover,playing,next,newitem,peers,advance,help,"
                        "dialog",
                        help="phases, comma-separated: startup, firstplay (the first Play in a fresh "
                        "home), handover, playing, next, newitem "
                        "(the first Play of an item added to a running Ezgivar), peers "
                        "(the peers' Play after Stop, new item and Next on a --list-size list "
                        "through their remote interfaces, about 12 minutes), advance (the end "
                        "of a track to the next item's sound, Ezgivar and the peers), help "
                        "(the help window's time to its page and memory), dialog (memory over "
                        "400 cancelled opens, 400 adds and on to --dialog-adds: about 25 "
                        "minutes for 10,000), load (the play-list operations on a long list: "
                        "about 20 minutes for 10,000)")
    parser.add_argument("--fresh-plays", type=int, default=3,
                        help="first Plays, each in a home nobody used (phase firstplay)")
    parser.add_argument("--no-peers", action="store_true",
                        help="start-up and idle of Ezgivar and the floors only")
    parser.add_argument("--quick", action="store_true", help="one of everything, short windows")
    parser.add_argument("--out", default=os.path.join(HERE, "results"))
    options = parser.parse_args()
    # The media files' paths go to players started in folders of their own.
    options.out = os.path.abspath(options.out)
    if options.quick:
        options.startups, options.plays, options.play_seconds = 1, 1, 5.0
        options.idle_seconds, options.cycles, options.list_size = 3.0, 1, 30
        options.next_per_kind, options.load_size, options.handovers = 1, 60, 1
        options.dialog_adds = 400
        options.peer_presses, options.peer_opens, options.advance_rounds = 1, 1, 1
        options.new_items, options.fresh_plays = 1, 1
    return options


def main():
    options = arguments()
    # Input, window and sound threads must not wait long for each other's turn: their
    # time stamps are the measurements.
    sys.setswitchinterval(0.0005)
    phases = set(options.only.split(","))
    if not os.path.isfile(players.EZGIVAR):
        sys.exit(f"no player binary at {players.EZGIVAR}: build it first (bench/run.sh does)")
    procs.become_subreaper()
    results = results_mod.Results()
    results.threads = {}
    peers = [p for p in players.PEERS if p.installed()]
    for missing in set(p.name for p in players.PEERS) - set(p.name for p in peers):
        results.note(f"{missing} is not installed (bench/install-peers.sh installs it)")
    bare = [p for p in players.BARE if p.installed()]

    desktop = session_mod.Session()
    watcher = desk = monitor = None
    try:
        desktop.start_x()
        desktop.start_pulse()
        desktop.start_dbus()
        watcher, desk = x11.MapWatcher(desktop.display), x11.Desk(desktop.display)
        monitor = sound.Monitor(desktop)
        files = media.make_all(os.path.join(options.out, "media"))

        if "startup" in phases:
            subjects = [players.EZGIVAR_PLAYER]
            if os.path.isfile(players.FLOOR):
                subjects += [players.FLOOR_PLAYER, players.TEXT_FLOOR_PLAYER]
            else:
                results.note("no Qt floor binary; build bench/floor (bench/run.sh does)")
            startup.run(desktop, watcher, desk, subjects + ([] if options.no_peers else peers),
                        results, options.startups, options.idle_seconds)

        if "firstplay" in phases:
            print(f"{options.fresh_plays} first Plays in a fresh home", flush=True)
            startup.first_play_in_fresh_home(desktop, watcher, desk, monitor, files["mp3"],
                                             results, options.fresh_plays)

        if "handover" in phases:
            print(f"{options.handovers} second launches handing a file over", flush=True)
            handover.run(desktop, watcher, desk, os.path.join(desktop.dir, "home-ezgivar-handover"),
                         files["wav"], results, options.handovers)

        if "playing" in phases:
            for number in range(options.plays):
                for kind in ("mp3", "wav", "mid"):
                    print(f"playing {number + 1}/{options.plays}: ezgivar {kind}", flush=True)
                    playing.play_ezgivar(desktop, watcher, desk, monitor, files[kind], kind,
                                         results, options.play_seconds, options.cycles)
                    for subject in bare:
                        if kind == "mp3" or subject.name.startswith("gst"):
                            print(f"playing {number + 1}/{options.plays}: {subject.name} {kind}",
                                  flush=True)
                            playing.play_peer(desktop, monitor, subject, files[kind], kind,
                                              results, options.play_seconds)
                for subject in peers:
                    print(f"playing {number + 1}/{options.plays}: {subject.name} mp3", flush=True)
                    playing.play_peer(desktop, monitor, subject, files["mp3"], "mp3", results,
                                      options.play_seconds)

        if "next" in phases:
            print(f"Next on a {options.list_size}-item list", flush=True)
            latency.next_on_long_list(desktop, watcher, desk, monitor, files,
                                      os.path.join(desktop.dir, "home-ezgivar-list"), results,
                                      options.list_size, options.next_per_kind)

        if "newitem" in phases:
            print(f"new items: {options.new_items} per kind", flush=True)
            new_item.run(desktop, watcher, desk, monitor, files,
                         os.path.join(desktop.dir, "home-ezgivar-new-item"), results,
                         options.new_items)

        if "peers" in phases:
            print(f"peers: Play after Stop, a new item, Next on {options.list_size} items",
                  flush=True)
            peer_latency.run(desktop, monitor, files, results, options.peer_presses,
                             options.peer_opens, options.list_size, options.peer_presses)

        if "advance" in phases:
            print("the advance at the end of a track", flush=True)
            short = advance.make_media(os.path.join(options.out, "media"))
            advance.run_ezgivar(desktop, watcher, desk, monitor, short,
                                os.path.join(desktop.dir, "home-ezgivar-advance"), results,
                                options.advance_rounds)
            advance.run_peers(desktop, monitor, short, desktop.dir, results,
                              options.advance_rounds)

        if "help" in phases:
            print(f"help window: {options.help_rounds} presses", flush=True)
            help_mod.run(desktop, watcher, desk, os.path.join(desktop.dir, "home-ezgivar-help"),
                         results, options.help_rounds)

        if "dialog" in phases:
            print(f"open dialog: 400 cancelled opens, {options.dialog_adds} adds", flush=True)
            dialog.run(desktop, watcher, desk, files,
                       os.path.join(desktop.dir, "home-ezgivar-dialog"), results,
                       options.dialog_adds)

        if "load" in phases:
            print(f"play-list operations on {options.load_size} items", flush=True)
            load.run(desktop, watcher, desk, files, os.path.join(desktop.dir, "home-ezgivar-load"),
                     results, options.load_size, os.path.join(options.out, "screens"))
    finally:
        for part in (monitor, watcher, desk):
            if part is not None:
                part.close()
        desktop.close()
        # What was measured is kept even when a later phase failed.
        folder = os.path.join(options.out, time.strftime("%Y%m%d-%H%M%S"))
        text = report.write(results, folder, report.machine())
        print(text)
        print(f"written to {folder}/results.md and results.csv")


if __name__ == "__main__":
    main()
