#!/usr/bin/env python3
"""Writes the game's music loops under assets/sounds/music/.

Each loop is a few bars of a chord progression played by plucked strings
(Karplus-Strong), a soft pad, a bass and, for the fights, drums and a lead.
Notes that ring past the end of the loop continue at its start, so the loop
repeats without a seam. Standard library and sox only.
"""

import math
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import *  # noqa: E402,F401,F403
from make_effects import bell, encode  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sounds", "music")

CHORDS = {  # root-position triads as MIDI notes around middle C
    "C": (60, 64, 67), "G": (55, 59, 62), "Am": (57, 60, 64), "F": (53, 57, 60),
    "Dm": (50, 53, 57), "Bb": (58, 62, 65), "E": (52, 56, 59), "Em": (52, 55, 59),
}


def pluck(freq, seconds, seed, brightness=0.5, decay=0.996):
    """A plucked string: a burst of noise through a damped delay line."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    # Soften the burst first: a darker pluck for lower brightness.
    for _ in range(int((1 - brightness) * 4)):
        line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    out = [0.0] * n_samples(seconds)
    idx = 0
    for i in range(len(out)):
        nxt = (idx + 1) % period
        v = line[idx]
        line[idx] = decay * 0.5 * (v + line[nxt])
        out[i] = v
        idx = nxt
    return fade(out, 0.002, 0.05)


def pad(notes, seconds):
    parts = []
    for n in notes:
        for det in (-0.003, 0.003):
            parts.append(tone(midi_hz(n) * (1 + det), seconds, "triangle", vibrato=(4.5, 0.002)))
    p = lowpass(mix(*parts), 1400)
    return env_adsr(scale(p, 1.0 / len(parts)), seconds * 0.25, 0.1, 0.85, seconds * 0.3)


def bass(note, seconds, shape="triangle"):
    b = mix(tone(midi_hz(note), seconds, shape), scale(tone(midi_hz(note), seconds, "sine"), 0.8))
    return env_adsr(lowpass(b, 700), 0.005, 0.08, 0.6, min(0.08, seconds * 0.4))


def lead(note, seconds, shape="square"):
    f = midi_hz(note)
    v = tone(f, seconds, shape, vibrato=(5.5, 0.004)) if shape != "soft" else soft_square(f, seconds, 5)
    return env_adsr(lowpass(v, 2600), 0.01, 0.08, 0.6, min(0.1, seconds * 0.4))


def kick():
    body = env_exp(tone(lambda t: 45 + 110 * math.exp(-t * 30), 0.3), 0.12)
    click = env_exp(highpass(noise(0.01, 1), 1500), 0.002)
    return mix(body, scale(click, 0.3))


def snare(seed=2):
    rattle = env_exp(bandpass(noise(0.2, seed), 3000, 0.8), 0.05)
    body = env_exp(tone(lambda t: 210 - 40 * t, 0.12), 0.04)
    return mix(scale(rattle, 0.8), scale(body, 0.6))


def hat(seed=3, length=0.05):
    return env_exp(highpass(noise(length, seed), 7000), length * 0.3)


class Song:
    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.beats = bars * beats_per_bar
        self.buf = [0.0] * int(self.beats * self.beat * RATE)

    def put(self, part, beat, gain=1.0):
        add_into(self.buf, part, int(beat * self.beat * RATE), gain, wrap=True)

    def seconds(self, beats):
        return beats * self.beat


def chords_song(bpm, progression, repeats, arp_pattern, melody, *, drums=False, lead_shape="square",
                pluck_gain=0.28, pad_gain=0.22, bass_gain=0.4, lead_gain=0.22, seed=0, bass_eighths=False,
                bells=False):
    bars = len(progression) * repeats
    song = Song(bpm, bars)
    for bar in range(bars):
        name = progression[bar % len(progression)]
        notes = CHORDS[name]
        b0 = bar * 4
        song.put(pad(notes, song.seconds(4.2)), b0, pad_gain)
        root = notes[0] - 24 if notes[0] - 24 >= 28 else notes[0] - 12
        if bass_eighths:
            for k in range(8):
                song.put(bass(root + (12 if k % 2 else 0), song.seconds(0.45)), b0 + k * 0.5, bass_gain)
        else:
            song.put(bass(root, song.seconds(1.8)), b0, bass_gain)
            song.put(bass(root + 7, song.seconds(0.9)), b0 + 2, bass_gain * 0.8)
            song.put(bass(root, song.seconds(0.9)), b0 + 3, bass_gain * 0.8)
        for k, step in enumerate(arp_pattern):
            if step is None:
                continue
            octave, index = divmod(step, 3)
            n = notes[index] + 12 * octave
            song.put(pluck(midi_hz(n), song.seconds(1.5), seed + bar * 16 + k, 0.6), b0 + k * 0.5, pluck_gain)
        if drums:
            for k in range(4):
                song.put(kick(), b0 + k, 0.7)
            song.put(snare(seed + bar), b0 + 1, 0.45)
            song.put(snare(seed + bar + 50), b0 + 3, 0.45)
            for k in range(8):
                song.put(hat(seed + bar * 8 + k), b0 + k * 0.5, 0.18 if k % 2 else 0.1)
            if bar % 4 == 3:  # a little fill into the next phrase
                song.put(snare(seed + 99), b0 + 3.5, 0.3)
                song.put(snare(seed + 98), b0 + 3.75, 0.35)
    for beat, note, length in melody:
        if bells:
            song.put(bell(midi_hz(note), song.seconds(length + 1.5), 0.6), beat, lead_gain)
        else:
            song.put(lead(note, song.seconds(length), lead_shape), beat, lead_gain)
    return song.buf


def phrase(start, notes, step=1.0):
    """(beat, note, length) for notes one `step` apart; None is a rest."""
    out = []
    for i, n in enumerate(notes):
        if n is not None:
            out.append((start + i * step, n, step * 0.9))
    return out


SONGS = {
    # IntroMusic: the menu. Gentle and bright.
    "music/menu": lambda: chords_song(
        96, ["C", "G", "Am", "F"], 2, [0, 1, 2, 4, 5, 4, 2, 1],
        phrase(16, [76, 79, 81, 79, 76, 74, 72, None, 74, 76, 77, 76, 74, 72, 69, None], 1.0),
        bells=True, lead_gain=0.16, seed=10),
    # AfterMatchMenuMusic: calmer, after a fight.
    "music/after_match": lambda: chords_song(
        84, ["F", "Dm", "Bb", "C"], 2, [0, 2, 4, 2, 5, 2, 4, 2],
        phrase(16, [72, None, 74, 72, 69, None, 70, 69, 65, None, 67, 69, 72, None, None, None], 1.0),
        bells=True, lead_gain=0.14, pad_gain=0.26, seed=20),
    # SceneFarmMusic: the farm arena. Bouncy and driving.
    "music/fight_farm": lambda: chords_song(
        132, ["Am", "F", "C", "G"], 4, [3, None, 4, 3, 5, 3, 4, None],
        phrase(16, [81, 79, 76, 79, 81, 84, 83, 79, 77, 76, 77, 79, 76, None, 74, 76], 0.5)
        + phrase(24, [72, 74, 76, 79, 77, 76, 74, 72, 71, 72, 74, 71, 67, None, 69, 71], 0.5)
        + phrase(48, [81, 79, 76, 79, 81, 84, 83, 79, 77, 76, 77, 79, 76, None, 74, 76], 0.5)
        + phrase(56, [72, 74, 76, 79, 84, 83, 81, 79, 83, None, 81, None, 79, None, None, None], 0.5),
        drums=True, lead_shape="pulse25", bass_eighths=True, pluck_gain=0.2, lead_gain=0.13, seed=30),
    # SceneIceMusic: the ice arena. Crisp bells over a steady beat.
    "music/fight_ice": lambda: chords_song(
        124, ["Dm", "Bb", "F", "C"], 4, [0, 4, 2, 5, 1, 4, 2, 5],
        phrase(16, [74, 77, 81, 79, 77, 76, 74, 72, 74, None, 77, 76, 74, 72, 69, None], 0.5)
        + phrase(24, [70, 72, 74, 77, 76, 74, 72, 76, 79, None, 77, None, 76, 74, 72, None], 0.5)
        + phrase(48, [74, 77, 81, 84, 82, 81, 79, 77, 76, None, 79, 77, 76, 74, 72, None], 0.5)
        + phrase(56, [77, 76, 74, 72, 70, 72, 74, 76, 74, None, None, None, 72, None, 74, None], 0.5),
        drums=True, bells=True, bass_eighths=True, pluck_gain=0.18, lead_gain=0.18, seed=40),
}


def main():
    only = set(sys.argv[1:])
    with tempfile.TemporaryDirectory() as tmp:
        for name, fn in sorted(SONGS.items()):
            if only and name not in only:
                continue
            samples = normalise(highpass(fn(), 25), 0.7)
            out = os.path.join(ROOT, "assets", "sounds", name + ".ogg")
            encode(samples, out, tmp, quality="3", ceiling_db=-2.0)
            print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
