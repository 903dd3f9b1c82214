#!/usr/bin/env python3
"""Writes the game's sound effects (fx/, attack/, powers/) under assets/sounds/.

Run from anywhere: python3 tools/sounds/make_effects.py. Needs sox (Ogg
encoding). Each effect is a small recipe of synth.py pieces; the output is
deterministic.
"""

import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import *  # noqa: E402,F401,F403

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sounds")

EFFECTS = {}


def effect(name):
    def register(fn):
        EFFECTS[name] = fn
        return fn
    return register


# ---- shared pieces ---------------------------------------------------------

def whoosh(seconds, f0, f1, seed, q=1.2):
    """Air moving past: band-passed noise sweeping from f0 to f1."""
    n = noise(seconds, seed)
    sweep = bandpass(n, lambda t: f0 + (f1 - f0) * (t / seconds), q)
    return env_adsr(sweep, attack=seconds * 0.35, decay=0.01, sustain=1, release=seconds * 0.6)


def thud(freq, seconds, seed, drop=0.5):
    body = tone(lambda t: freq * (1 - drop * min(1, t / seconds)), seconds)
    body = env_exp(body, seconds * 0.3)
    dirt = env_exp(lowpass(noise(seconds, seed), 900), seconds * 0.12)
    return mix(body, scale(dirt, 0.6))


def knock(f1, f2, seconds, seed):
    """A hollow knock: two inharmonic partials and a click."""
    a = env_exp(tone(f1, seconds), seconds * 0.18)
    b = env_exp(tone(f2, seconds), seconds * 0.08)
    click = env_exp(highpass(noise(0.02, seed), 2000), 0.004)
    return mix(a, scale(b, 0.5), scale(click, 0.6))


def crackle(seconds, count, seed, centre=3000):
    rng = random.Random(seed)
    parts, at = [], []
    for _ in range(count):
        d = rng.uniform(0.01, 0.04)
        p = bandpass(noise(d, rng.randint(1, 10 ** 6)), rng.uniform(centre * 0.6, centre * 1.5), 2.5)
        parts.append(env_exp(scale(p, rng.uniform(0.5, 1.0)), d * 0.3))
        at.append(rng.uniform(0, seconds) * (rng.random() ** 1.5))
    return mix(*parts, at=at)


def bell(freq, seconds, bright=0.5):
    parts = [env_exp(tone(freq * r, seconds), seconds * d) for r, d in ((1, 0.35), (2.01, 0.2), (3.02, 0.12), (4.17, 0.06))]
    return mix(parts[0], scale(parts[1], 0.5 * bright + 0.2), scale(parts[2], 0.3 * bright), scale(parts[3], 0.2 * bright))


def explosion(seconds, seed, low=70):
    n = noise(seconds, seed)
    body = lowpass(n, lambda t: 2500 * math.exp(-t * 5) + 150)
    body = env_exp(body, seconds * 0.3, attack=0.004)
    rumble = env_exp(tone(lambda t: low * (1 - 0.4 * t / seconds), seconds), seconds * 0.25)
    return tanh_drive(mix(scale(body, 1.4), scale(rumble, 0.9)), 1.8)


def squawk(f0, seconds, seed, formant=1800, shape="saw", bend=0.3, q=3.0):
    pitch = lambda t: f0 * (1 + bend * math.sin(math.pi * t / seconds))
    v = tone(pitch, seconds, shape, vibrato=(28, 0.04))
    v = mix(bandpass(v, formant, q), scale(bandpass(v, formant * 1.9, q), 0.5))
    v = mix(v, scale(bandpass(noise(seconds, seed), formant, 2), 0.25))
    return env_adsr(v, attack=0.01, decay=0.04, sustain=0.8, release=seconds * 0.4)


# ---- movement and contact ----------------------------------------------------

@effect("fx/jump")
def jump():
    up = env_adsr(tone(lambda t: 220 + 900 * t, 0.18, "triangle"), 0.005, 0.05, 0.5, 0.1)
    return mix(scale(up, 0.45), scale(whoosh(0.22, 600, 2200, 11), 0.9))


for i, (f0, f1, d) in enumerate([(500, 3000, 0.24), (700, 3600, 0.22), (400, 2600, 0.27)], 1):
    EFFECTS[f"fx/kick{i}"] = (lambda f0=f0, f1=f1, d=d, i=i: mix(
        whoosh(d, f0, f1, 20 + i, q=1.6),
        scale(env_adsr(tone(lambda t: 160 + 500 * t / d, d, "saw"), 0.01, 0.05, 0.4, 0.1), 0.12)))


for i, (f1, f2, d, s) in enumerate([(330, 910, 0.16, 31), (290, 830, 0.18, 32)], 1):
    EFFECTS[f"fx/egg_hit_light{i}"] = (lambda f1=f1, f2=f2, d=d, s=s: mix(
        knock(f1, f2, d, s), scale(crackle(0.08, 5, s, 3500), 0.5)))

for i, (f, d, s) in enumerate([(110, 0.35, 41), (95, 0.4, 42)], 1):
    EFFECTS[f"fx/egg_hit_heavy{i}"] = (lambda f=f, d=d, s=s: mix(
        thud(f, d, s, 0.45), scale(knock(260, 720, 0.2, s), 0.7), scale(crackle(0.18, 12, s, 2800), 0.8)))


@effect("fx/head_block")
def head_block():
    # A hollow "bonk": two coconut-like partials with a quick downward bend.
    a = env_exp(tone(lambda t: 560 * (1 - 0.25 * min(1, t / 0.12)), 0.3), 0.07)
    b = env_exp(tone(lambda t: 1480 * (1 - 0.2 * min(1, t / 0.1)), 0.3), 0.03)
    click = env_exp(highpass(noise(0.02, 51), 2500), 0.003)
    ring = env_exp(tone(2350, 0.3), 0.05)
    return mix(a, scale(b, 0.45), scale(click, 0.5), scale(ring, 0.12))


@effect("fx/shell_break")
def shell_break():
    crack = crackle(0.5, 45, 61, 3200)
    snap = env_exp(highpass(noise(0.05, 62), 1500), 0.01)
    low = thud(85, 0.45, 63, 0.5)
    tinkle = mix(*[scale(bell(f, 0.4, 1.0), 0.12) for f in (2600, 3100, 3700)], at=[0.15, 0.24, 0.33])
    return mix(scale(snap, 0.9), scale(crack, 0.9), scale(low, 0.8), tinkle, at=[0, 0.01, 0, 0.05])


for i, (f, d, s) in enumerate([(75, 0.3, 71), (65, 0.35, 72), (85, 0.28, 73)], 1):
    EFFECTS[f"fx/ground_hit{i}"] = (lambda f=f, d=d, s=s: mix(
        thud(f, d, s, 0.4), scale(env_exp(bandpass(noise(d, s + 5), 400, 1), d * 0.2), 0.5)))


for i, (a, b) in enumerate([(83, 88), (84, 91)], 1):  # B5-E6, C6-G6
    EFFECTS[f"fx/coin{i}"] = (lambda a=a, b=b: mix(
        env_adsr(scale(soft_square(midi_hz(a), 0.08), 0.5), 0.002, 0.02, 0.8, 0.01),
        env_exp(scale(soft_square(midi_hz(b), 0.45), 0.5), 0.15), at=[0, 0.07]))


@effect("fx/coin_drop")
def coin_drop():
    return mix(*[scale(bell(f, 0.25, 1.0), g) for f, g in ((3300, 0.6), (3500, 0.35))], at=[0, 0.07])


@effect("fx/purchase")
def purchase():
    """A purchase confirmed: a bright rising arpeggio of coin bells over a
    soft register chime."""
    notes = [midi_hz(n) for n in (76, 81, 85, 88)]  # E5 A5 C#6 E6
    bells = [scale(bell(f, 0.5, 0.8), 0.32) for f in notes]
    coins = [scale(bell(f, 0.25, 1.0), 0.18) for f in (3300, 3600)]
    return mix(*bells, *coins, at=[0, 0.07, 0.14, 0.21, 0.25, 0.31])


@effect("fx/combo_tick")
def combo_tick():
    return mix(env_exp(tone(1760, 0.09, "triangle"), 0.025), scale(env_exp(tone(2640, 0.09), 0.02), 0.4))


@effect("fx/bar_full")
def bar_full():
    notes = [72, 76, 79, 84, 88]
    parts = [scale(bell(midi_hz(n), 0.7, 0.8), 0.5) for n in notes]
    shimmer = scale(env_adsr(bandpass(noise(0.8, 81), 6000, 2), 0.2, 0.1, 0.6, 0.4), 0.2)
    return mix(*parts, shimmer, at=[0.0, 0.06, 0.12, 0.18, 0.24, 0.0])


@effect("fx/super_fire")
def super_fire():
    rise = env_adsr(tone(lambda t: 150 + 1200 * (t / 0.6) ** 2, 0.6, "saw"), 0.05, 0.1, 0.8, 0.1)
    rise = lowpass(rise, lambda t: 600 + 5000 * t)
    boom = explosion(0.7, 91, 60)
    air = whoosh(0.6, 300, 4000, 92)
    return mix(scale(rise, 0.35), scale(air, 0.6), boom, at=[0, 0, 0.55])


@effect("fx/egg_rise")
def egg_rise():
    swell = env_adsr(tone(lambda t: 180 + 260 * t, 1.1, "triangle"), 0.5, 0.1, 0.9, 0.5)
    sparkle = env_adsr(bandpass(noise(1.1, 95), lambda t: 2000 + 4000 * t, 3), 0.6, 0.1, 0.8, 0.4)
    return mix(scale(swell, 0.5), scale(sparkle, 0.4))


@effect("fx/menu_click")
def menu_click():
    return mix(env_exp(tone(1200, 0.05, "triangle"), 0.012), scale(env_exp(highpass(noise(0.01, 99), 3000), 0.002), 0.4))


@effect("fx/page_turn")
def page_turn():
    """A card sliding over paper: a soft rising swish and a light flap."""
    swish = whoosh(0.22, 900, 4200, 131, q=0.9)
    flap = env_exp(bandpass(noise(0.06, 132), 1800, 1.5), 0.015)
    return mix(scale(swish, 0.8), scale(flap, 0.5), at=[0.0, 0.17])


# ---- race attack sounds --------------------------------------------------------

def chicken(v):
    f = [520, 600, 470][v]
    cluck = lambda d, s: squawk(f, d, s, formant=1300, shape="saw", bend=0.5, q=2.5)
    return mix(cluck(0.09, 100 + v), cluck(0.07, 110 + v), scale(cluck(0.16, 120 + v), 1.1), at=[0, 0.12, 0.22])


def duck(v):
    f = [230, 260, 210][v]
    quack = lambda d, s: squawk(f, d, s, formant=1100, shape="square", bend=-0.25, q=4)
    if v == 1:
        return quack(0.22, 220)
    return mix(quack(0.16, 200 + v), scale(quack(0.12, 210 + v), 0.8), at=[0, 0.2])


def chameleon(v):
    d = [0.14, 0.18, 0.12][v]
    zip_ = env_adsr(tone(lambda t: 300 + 3000 * (t / d) ** 1.5, d, "sine"), 0.003, 0.02, 0.7, 0.03)
    pop = env_exp(tone(900 + 200 * v, 0.06), 0.01)
    return mix(scale(zip_, 0.7), pop, scale(whoosh(d, 1000, 5000, 300 + v), 0.5), at=[0, d, 0])


def parrot(v):
    f = [900, 1050, 800][v]
    return mix(squawk(f, 0.22, 400 + v, formant=2200, shape="saw", bend=0.35, q=2),
               scale(squawk(f * 1.2, 0.12, 410 + v, formant=2600, bend=-0.3, q=2), 0.8), at=[0, 0.25])


def penguin(v):
    f = [330, 380, 300][v]
    honk = lambda d, s: squawk(f, d, s, formant=900, shape="saw", bend=0.15, q=3)
    return mix(honk(0.18, 500 + v), scale(honk(0.25, 510 + v), 1.0), at=[0, 0.22])


def owl(v):
    f = [420, 380, 460][v]
    hoot = lambda d: env_adsr(tone(lambda t: f * (1.05 - 0.1 * t / d), d, vibrato=(6, 0.01)), 0.05, 0.05, 0.8, 0.12)
    breath = lambda d, s: scale(env_adsr(bandpass(noise(d, s), f * 2, 3), 0.05, 0.05, 0.7, 0.1), 0.2)
    return mix(hoot(0.22), breath(0.22, 600 + v), scale(hoot(0.4), 0.9), breath(0.4, 610 + v), at=[0, 0, 0.3, 0.3])


def snake(v):
    d = [0.45, 0.55, 0.4][v]
    hiss = highpass(noise(d, 700 + v), 3500)
    rattle = [0.6 + 0.4 * math.sin(TAU * (22 + 4 * v) * i / RATE) for i in range(len(hiss))]
    hiss = [a * b for a, b in zip(hiss, rattle)]
    return env_adsr(hiss, 0.04, 0.05, 0.8, 0.2)


def eagle(v):
    f = [2400, 2700, 2200][v]
    scream = env_adsr(tone(lambda t: f * (1.1 - 0.45 * t / 0.45), 0.45, "saw", vibrato=(35, 0.03)), 0.02, 0.05, 0.8, 0.2)
    scream = mix(bandpass(scream, 2600, 2), scale(bandpass(scream, 4200, 3), 0.5))
    return mix(scream, scale(highpass(env_adsr(noise(0.45, 800 + v), 0.02, 0.05, 0.5, 0.2), 3000), 0.15))


for race, fn in [("chicken", chicken), ("duck", duck), ("chameleon", chameleon), ("parrot", parrot),
                 ("penguin", penguin), ("owl", owl), ("snake", snake), ("eagle", eagle)]:
    for v in range(3):
        EFFECTS[f"attack/{race}{v + 1}"] = (lambda fn=fn, v=v: fn(v))


# ---- super powers -------------------------------------------------------------

@effect("powers/chicken_burst")
def chicken_burst():
    return mix(explosion(0.5, 900, 90), scale(bar_full(), 0.5), at=[0, 0.05])


@effect("powers/chicken_halo")
def chicken_halo():
    # A short "aah" of a choir: detuned saws on a major chord, soft formant.
    parts = []
    for n in (60, 64, 67, 72):
        for det in (-0.004, 0.004):
            s = tone(midi_hz(n) * (1 + det), 1.4, "saw", vibrato=(5, 0.006))
            parts.append(env_adsr(bandpass(s, 900, 1.5), 0.35, 0.2, 0.8, 0.5))
    return echo(mix(*parts), 0.11, 0.3, 3)


@effect("powers/chicken_drill")
def chicken_drill():
    d = 0.9
    buzz = tone(lambda t: 110 + 260 * t / d, d, "saw")
    am = [0.55 + 0.45 * math.sin(TAU * 38 * i / RATE) for i in range(len(buzz))]
    buzz = lowpass([a * b for a, b in zip(buzz, am)], 2500)
    return mix(env_adsr(buzz, 0.03, 0.05, 0.9, 0.15), scale(whoosh(d, 500, 4000, 910), 0.7))


for i, (f0, f1, d) in enumerate([(5000, 800, 0.3), (6000, 700, 0.28), (4500, 900, 0.33)], 1):
    EFFECTS[f"powers/snake_strike{i}"] = (lambda f0=f0, f1=f1, d=d, i=i: mix(
        scale(env_adsr(highpass(noise(d, 930 + i), 3000), 0.01, 0.05, 0.6, 0.1), 0.6),
        whoosh(d, f0, f1, 940 + i, q=2.0), scale(thud(90, 0.2, 950 + i), 0.5), at=[0, 0.05, d]))


@effect("powers/owl_power")
def owl_power():
    return echo(mix(owl(1), scale(chicken_halo(), 0.25)), 0.18, 0.35, 3)


@effect("powers/owl_slash")
def owl_slash():
    return mix(whoosh(0.16, 7000, 1500, 960, q=3), scale(knock(700, 1900, 0.12, 961), 0.4), at=[0, 0.12])


@effect("powers/cannon")
def cannon():
    return mix(explosion(0.8, 970, 55), scale(env_exp(highpass(noise(0.05, 971), 1200), 0.01), 0.8))


@effect("powers/bomb")
def bomb():
    return mix(explosion(1.2, 980, 45), scale(crackle(0.8, 30, 981, 1800), 0.5), at=[0, 0.1])


@effect("powers/parrot_ship")
def parrot_ship():
    horn = mix(*[env_adsr(lowpass(tone(midi_hz(n), 1.2, "saw"), 1200), 0.15, 0.1, 0.8, 0.4) for n in (43, 50, 55)])
    return mix(scale(horn, 0.6), scale(parrot(0), 0.5), at=[0, 0.9])


@effect("powers/penguin_cry")
def penguin_cry():
    return squawk(520, 0.35, 990, formant=1100, shape="saw", bend=0.4, q=3)


@effect("powers/penguin_explode")
def penguin_explode():
    return explosion(0.6, 995, 70)


@effect("powers/duck_flock")
def duck_flock():
    parts, at = [], []
    rng = random.Random(1000)
    for k in range(9):
        parts.append(scale(duck(k % 3), rng.uniform(0.4, 0.8)))
        at.append(rng.uniform(0, 0.9))
    return mix(*parts, at=at)


for i in (1, 2):
    EFFECTS[f"powers/duck_fly{i}"] = (lambda i=i: mix(whoosh(0.45, 800, 3000, 1010 + i), scale(duck(i), 0.7), at=[0, 0.1]))


@effect("powers/duck_explode")
def duck_explode():
    return mix(explosion(0.55, 1020, 80), scale(duck(0), 0.4), at=[0, 0.05])


@effect("powers/chameleon_blend")
def chameleon_blend():
    d = 0.9
    shimmer = mix(*[env_adsr(tone(lambda t, f=f: f * (1 - 0.5 * t / d), d, vibrato=(9, 0.02)), 0.05, 0.1, 0.7, 0.5)
                    for f in (1320, 1760, 2200)])
    return mix(scale(shimmer, 0.4), scale(whoosh(d, 5000, 600, 1030), 0.6))


@effect("powers/chameleon_appear")
def chameleon_appear():
    d = 0.6
    shimmer = mix(*[env_adsr(tone(lambda t, f=f: f * (0.6 + 0.5 * t / d), d, vibrato=(9, 0.02)), 0.05, 0.1, 0.7, 0.2)
                    for f in (1320, 1760, 2200)])
    pop = env_exp(tone(700, 0.1), 0.02)
    return mix(scale(shimmer, 0.4), scale(whoosh(d, 600, 5000, 1040), 0.5), pop, at=[0, 0, d - 0.05])


@effect("powers/eagle_power")
def eagle_power():
    return mix(eagle(0), scale(whoosh(0.8, 400, 3000, 1050), 0.8), scale(eagle(2), 0.7), at=[0, 0.1, 0.5])


def decoded_peak_db(path):
    stats = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True).stderr
    for line in stats.splitlines():
        if line.startswith("Pk lev dB"):
            return float(line.split()[-1])
    return 0.0


def encode(samples, out, tmp, quality="4", ceiling_db=-1.0):
    """Ogg Vorbis at `quality`; lowered and encoded again while the decoded
    peak (the codec overshoots sharp noise a little) is above the ceiling."""
    os.makedirs(os.path.dirname(out), exist_ok=True)
    wav = os.path.join(tmp, "x.wav")
    for _ in range(4):
        write_wav(wav, samples)
        # -R: sox's repeatable mode, a fixed seed for its dither and the Ogg
        # stream's serial number, so making the sounds again changes no byte.
        subprocess.run(["sox", "-R", wav, "-C", quality, out], check=True)
        peak = decoded_peak_db(out)
        if peak <= ceiling_db:
            return
        samples = scale(samples, 10 ** ((ceiling_db - 0.3 - peak) / 20))


def main():
    only = set(sys.argv[1:])
    with tempfile.TemporaryDirectory() as tmp:
        for name, fn in sorted(EFFECTS.items()):
            if only and name not in only:
                continue
            # No DC, a short fade-out, and peaks at -2 dB: Vorbis overshoots
            # sharp peaks a little, and the result must never clip.
            samples = normalise(fade(highpass(fn(), 25), 0.0, 0.01), 0.79)
            out = os.path.join(OUT, name + ".ogg")
            encode(samples, out, tmp)
            print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
