"""The files every player plays: a 3-minute 192 kbit/s MP3, the same music as WAV, and a
3-minute General MIDI file written here. The music is a tone on one side and noise on the
other, so that the encoder spends its bits and the sink is never quiet while it plays.
"""

import os
import struct
import subprocess

SECONDS = 180


def make_wave(path, rate, seconds=SECONDS):
    subprocess.run(["sox", "-q", "-n", "-r", str(rate), "-c", "2", "-b", "16", path,
                    "synth", str(seconds), "sine", "440", "pinknoise", "gain", "-8"],
                   check=True, timeout=120)


def make_mp3(path, wave):
    subprocess.run(["lame", "--quiet", "--cbr", "-b", "192", wave, path], check=True,
                   timeout=300)


def _variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def make_midi(path, seconds=SECONDS, chord_seconds=2.0):
    """A format-0 file: an organ holding three-note chords, a new chord every
    `chord_seconds`, so sound starts at its first tick and never stops until its end."""
    division = 480  # ticks per quarter note; 120 beats per minute by default
    ticks_per_chord = round(chord_seconds * 2 * division)
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
    events = bytearray()
    events += _variable_length(0) + bytes([0xC0, 19])  # church organ
    for number in range(int(seconds // chord_seconds)):
        chord = chords[number % len(chords)]
        for index, note in enumerate(chord):
            events += _variable_length(0) + bytes([0x90, note, 100])
        for index, note in enumerate(chord):
            delay = ticks_per_chord if index == 0 else 0
            events += _variable_length(delay) + bytes([0x80, note, 0])
    events += _variable_length(0) + bytes([0xFF, 0x2F, 0x00])
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, division)
    track = b"MTrk" + struct.pack(">I", len(events)) + bytes(events)
    with open(path, "wb") as out:
        out.write(header + track)


def make_all(folder):
    """Writes the three files into `folder` (once) and returns their paths by kind."""
    os.makedirs(folder, exist_ok=True)
    files = {"wav": os.path.join(folder, "ezgi.wav"), "mp3": os.path.join(folder, "ezgi.mp3"),
             "mid": os.path.join(folder, "ezgi.mid")}
    # The WAV runs at 48 kHz and the MP3 at 44.1 kHz, so that the sink's streams tell
    # which of the two is playing.
    if not os.path.exists(files["wav"]):
        make_wave(files["wav"], 48000)
    if not os.path.exists(files["mp3"]):
        source = os.path.join(folder, "mp3-source.wav")
        make_wave(source, 44100)
        make_mp3(files["mp3"], source)
        os.remove(source)
    if not os.path.exists(files["mid"]):
        make_midi(files["mid"])
    return files


def make_short(folder, seconds):
    """The same three kinds, `seconds` long each, for timing the step from one item's end
    to the next one's sound."""
    os.makedirs(folder, exist_ok=True)
    files = {kind: os.path.join(folder, f"short-{seconds}s.{kind}")
             for kind in ("wav", "mp3", "mid")}
    if not os.path.exists(files["wav"]):
        make_wave(files["wav"], 48000, seconds)
    if not os.path.exists(files["mp3"]):
        source = os.path.join(folder, "short-mp3-source.wav")
        make_wave(source, 44100, seconds)
        make_mp3(files["mp3"], source)
        os.remove(source)
    if not os.path.exists(files["mid"]):
        make_midi(files["mid"], seconds, chord_seconds=seconds)
    return files
