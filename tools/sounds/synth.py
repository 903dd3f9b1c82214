"""Small synthesiser for the game's sound effects and music (standard library only).

A sound is a list of floats at RATE samples per second, nominally -1..1.
Everything here is deterministic: noise comes from seeded generators, so
running the scripts again writes the same sounds.
"""

import math
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def n_samples(seconds):
    return max(1, int(seconds * RATE))


def tone(freq, seconds, shape="sine", phase=0.0, vibrato=(0.0, 0.0)):
    """A tone; `freq` is a number or a function of t (seconds) -> Hz.
    vibrato = (rate Hz, depth as a fraction of the frequency)."""
    n = n_samples(seconds)
    out = [0.0] * n
    f = freq if callable(freq) else (lambda t, v=freq: v)
    vr, vd = vibrato
    ph = phase
    for i in range(n):
        t = i / RATE
        fr = f(t)
        if vd:
            fr *= 1 + vd * math.sin(TAU * vr * t)
        ph += fr / RATE
        p = ph - math.floor(ph)
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "pulse25":
            v = 1.0 if p < 0.25 else -1.0
        elif shape == "saw":
            v = 2 * p - 1
        elif shape == "triangle":
            v = 4 * p - 1 if p < 0.5 else 3 - 4 * p
        else:
            raise ValueError(shape)
        out[i] = v
    return out


def soft_square(freq, seconds, harmonics=7):
    """A band-limited square (odd harmonics), rounder than a raw square."""
    out = [0.0] * n_samples(seconds)
    for k in range(1, harmonics * 2, 2):
        part = tone(lambda t, k=k: (freq(t) if callable(freq) else freq) * k, seconds)
        for i, v in enumerate(part):
            out[i] += v / k
    return scale(out, 0.8)


def noise(seconds, seed=1):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(n_samples(seconds))]


def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` in Hz (a number or a function of t)."""
    out = [0.0] * len(x)
    y = 0.0
    c = cutoff if callable(cutoff) else (lambda t, v=cutoff: v)
    for i, v in enumerate(x):
        a = 1 - math.exp(-TAU * max(10.0, c(i / RATE)) / RATE)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    lo = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lo)]


def bandpass(x, centre, q=4.0):
    """RBJ band-pass biquad (0 dB peak); `centre` a number or a function of t."""
    out = [0.0] * len(x)
    c = centre if callable(centre) else (lambda t, v=centre: v)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        f = min(max(c(i / RATE), 20.0), RATE * 0.45)
        w = TAU * f / RATE
        alpha = math.sin(w) / (2 * q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
        y = (b0 * v + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


def env_adsr(x, attack=0.005, decay=0.05, sustain=0.7, release=0.1):
    n = len(x)
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    out = list(x)
    for i in range(n):
        if i < a:
            g = i / max(1, a)
        elif i < a + d:
            g = 1 - (1 - sustain) * (i - a) / max(1, d)
        else:
            g = sustain
        if i >= n - r:
            g *= (n - i) / max(1, r)
        out[i] *= g
    return out


def env_exp(x, decay, attack=0.002):
    """Quick attack, exponential decay: `decay` seconds to fall to 1/e."""
    a = max(1, int(attack * RATE))
    out = list(x)
    for i in range(len(x)):
        g = math.exp(-(i / RATE) / decay)
        if i < a:
            g *= i / a
        out[i] *= g
    return out


def fade(x, fade_in=0.0, fade_out=0.01):
    out = list(x)
    n = len(out)
    fi, fo = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(fi, n)):
        out[i] *= i / fi
    for i in range(min(fo, n)):
        out[n - 1 - i] *= i / fo
    return out


def scale(x, g):
    return [v * g for v in x]


def mix(*parts, at=None):
    """Sums sounds; `at` gives each one's start in seconds."""
    at = at or [0.0] * len(parts)
    n = max(int(s * RATE) + len(p) for p, s in zip(parts, at))
    out = [0.0] * n
    for p, s in zip(parts, at):
        o = int(s * RATE)
        for i, v in enumerate(p):
            out[o + i] += v
    return out


def add_into(buf, part, start, gain=1.0, wrap=False):
    """Adds `part` into `buf` from sample `start` (wrapping past the end when
    `wrap`, so a loop's last notes ring on into its start)."""
    n = len(buf)
    for i, v in enumerate(part):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def tanh_drive(x, drive=2.0):
    k = math.tanh(drive)
    return [math.tanh(v * drive) / k for v in x]


def echo(x, delay, feedback=0.35, taps=3):
    out = list(x) + [0.0] * int(delay * RATE * taps)
    d = int(delay * RATE)
    for t in range(1, taps + 1):
        g = feedback ** t
        for i, v in enumerate(x):
            out[i + d * t] += v * g
    return out


def normalise(x, peak=0.89):
    m = max((abs(v) for v in x), default=0.0)
    return scale(x, peak / m) if m > 0 else x


def write_wav(path, x, rate=RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for v in x:
            frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
        w.writeframes(bytes(frames))


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)
