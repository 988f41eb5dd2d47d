#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/Resources/Sounds/ (16-bit mono WAV, 44 100 Hz).

Everything is made here from oscillators, noise and envelopes; nothing is recorded. The output is
committed, and the same script gives the same bytes on every run (a fixed generator for noise, no
clock, no platform random numbers), so a change to a sound is a change to this file.

    python3 tools/generate_sounds.py           # writes the files
    python3 tools/generate_sounds.py --check   # exits 1 if a committed file differs from what it makes
    python3 tools/generate_sounds.py --only ButtonPositive --out /tmp/sounds

Loops (the chainsaw and both music pieces) wrap their tails round to their start, so they repeat
without a seam.
"""

import argparse
import io
import math
import os
import struct
import sys
import wave

RATE = 44100
TAU = 2.0 * math.pi


class Noise:
    """xorshift32: the same numbers on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self):
        """A number in [-1, 1)."""
        return self.next() / 2147483648.0 - 1.0

    def fraction(self):
        """A number in [0, 1)."""
        return self.next() / 4294967296.0


def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(out, start, samples, wrap=False):
    """Adds samples into out from sample `start`; a loop wraps what runs past its end to its start."""
    n = len(out)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        out[j] += s


def tone(freq, seconds, partials=((1.0, 1.0),), attack=0.005, decay=0.2, sustain=0.0, release=0.05,
         vibrato=0.0):
    """A note of sine partials (frequency ratio, level) with an attack, an exponential decay towards the
    sustain level and a release at its end. `decay` is the time to fall to 1/e of the way."""
    n = int(seconds * RATE)
    out = [0.0] * n
    steps = [TAU * freq * ratio / RATE for ratio, _ in partials]
    levels = [level for _, level in partials]
    phases = [0.0] * len(partials)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    k = 1.0 / (decay * RATE) if decay > 0 else 0.0
    sin = math.sin
    exp = math.exp
    for i in range(n):
        if i < a:
            env = i / a
        else:
            env = sustain + (1.0 - sustain) * exp(-(i - a) * k)
        if i > n - r:
            env *= (n - i) / r
        v = 0.0
        wob = 1.0 + vibrato * sin(TAU * 5.0 * i / RATE)
        for p in range(len(steps)):
            phases[p] += steps[p] * wob
            v += levels[p] * sin(phases[p])
        out[i] = v * env
    return out


def sweep(f0, f1, seconds, decay):
    """A sine gliding from f0 to f1 (exponentially) under an exponential decay: drum bodies, thumps."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        phase += TAU * f / RATE
        out[i] = math.sin(phase) * math.exp(-i / (decay * RATE))
    return out


def noise_burst(noise, seconds, decay, tone_hz=0.0, q=0.0, highpass=0.0):
    """Decaying white noise, optionally through a resonator at tone_hz (q: its sharpness, 0..1) or a
    one-pole high-pass with coefficient `highpass`."""
    n = int(seconds * RATE)
    out = [0.0] * n
    y1 = y2 = 0.0
    prev_in = prev_out = 0.0
    if tone_hz:
        radius = q
        c1 = 2.0 * radius * math.cos(TAU * tone_hz / RATE)
        c2 = -radius * radius
        gain = 1.0 - radius
    for i in range(n):
        x = noise.uniform() * math.exp(-i / (decay * RATE))
        if tone_hz:
            y = gain * x + c1 * y1 + c2 * y2
            y2, y1 = y1, y
            x = y
        if highpass:
            y = highpass * (prev_out + x - prev_in)
            prev_in, prev_out = x, y
            x = y
        out[i] = x
    return out


def lowpass(samples, coefficient, wrap=False):
    """One-pole low-pass. For a loop it runs twice, so the filter state at the start is the one the end
    leaves and the wrap is seamless."""
    y = 0.0
    passes = 2 if wrap else 1
    out = list(samples)
    for p in range(passes):
        for i, x in enumerate(samples):
            y += coefficient * (x - y)
            out[i] = y
    return out


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade(samples, fade_in=0.002, fade_out=0.01):
    """Short fades at both ends of a one-shot so it never starts or stops with a click."""
    n = len(samples)
    a = int(fade_in * RATE)
    b = int(fade_out * RATE)
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(b, n)):
        samples[n - 1 - i] *= i / b
    return samples


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# --- the sounds -------------------------------------------------------------------------------------


def button_positive():
    out = buffer(0.16)
    bell = ((1.0, 1.0), (2.0, 0.25), (3.0, 0.08))
    add(out, 0, tone(880.0, 0.09, bell, attack=0.002, decay=0.03, release=0.02))
    add(out, int(0.05 * RATE), tone(1318.5, 0.11, bell, attack=0.002, decay=0.04, release=0.03))
    return fade(normalise(out, 0.5))


def button_negative():
    out = buffer(0.18)
    soft = ((1.0, 1.0), (2.0, 0.15))
    add(out, 0, tone(659.3, 0.1, soft, attack=0.003, decay=0.035, release=0.02))
    add(out, int(0.06 * RATE), tone(440.0, 0.12, soft, attack=0.003, decay=0.045, release=0.03))
    return fade(normalise(out, 0.45))


def tap():
    noise = Noise(7)
    out = buffer(0.06)
    add(out, 0, tone(1760.0, 0.05, ((1.0, 1.0), (2.5, 0.2)), attack=0.001, decay=0.012, release=0.01))
    add(out, 0, [0.3 * s for s in noise_burst(noise, 0.01, 0.002, highpass=0.7)])
    return fade(normalise(out, 0.3), 0.0005)


def chainsaw(fundamental, firing, growl, chips, seed, seconds=1.0):
    """A two-stroke engine: a sawtooth at the engine's note pulsed by the firing strokes, exhaust rattle
    (low noise) and, when cutting, a band of bright noise. Every periodic part fits a whole number of
    cycles into the loop, so the loop repeats seamlessly."""
    noise = Noise(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    rattle = lowpass([noise.uniform() for _ in range(n)], 0.08, wrap=True)
    hiss = [noise.uniform() for _ in range(n)]
    # Band-pass the chip noise: a low-pass minus a slower one.
    bright = lowpass(hiss, 0.6, wrap=True)
    dull = lowpass(hiss, 0.15, wrap=True)
    phase = 0.0
    vib_cycles = 4.0
    for i in range(n):
        t = i / RATE
        # A slight wobble of the engine's speed; it integrates to zero over the loop.
        f = fundamental * (1.0 + 0.025 * math.sin(TAU * vib_cycles * t / seconds))
        phase += f / RATE
        saw = 2.0 * (phase - math.floor(phase)) - 1.0
        fire = (firing * t) % 1.0
        pulse = math.exp(-fire * 5.0)
        v = saw * (0.35 + 0.65 * pulse)
        v += growl * rattle[i] * 6.0 * (0.5 + 0.5 * pulse)
        v += chips * (bright[i] - dull[i]) * (0.6 + 0.4 * math.sin(TAU * 11.0 * t / seconds) ** 2)
        out[i] = v
    # Take the edge off the raw sawtooth.
    return lowpass(out, 0.35, wrap=True)


def chainsaw_idle():
    return normalise(chainsaw(fundamental=52.0, firing=26.0, growl=0.5, chips=0.0, seed=11), 0.3)


def chainsaw_cut():
    return normalise(chainsaw(fundamental=118.0, firing=59.0, growl=0.35, chips=1.4, seed=12), 0.38)


def wood_crack():
    noise = Noise(21)
    out = buffer(0.55)
    add(out, 0, [0.9 * s for s in noise_burst(noise, 0.03, 0.004, highpass=0.8)])
    add(out, 0, [0.8 * s for s in sweep(140.0, 60.0, 0.25, 0.06)])
    add(out, 0, [3.0 * s for s in noise_burst(noise, 0.3, 0.05, tone_hz=420.0, q=0.985)])
    add(out, 0, [2.0 * s for s in noise_burst(noise, 0.2, 0.03, tone_hz=1250.0, q=0.97)])
    # Splinters: a few short snaps after the break.
    at = 0.02
    for k in range(5):
        at += 0.015 + 0.05 * noise.fraction()
        level = 0.5 * (0.6 ** k)
        add(out, int(at * RATE), [level * s for s in noise_burst(noise, 0.02, 0.003, highpass=0.6)])
    return fade(normalise(out, 0.7), 0.0005, 0.05)


def bell(freq, seconds, level=1.0, decay=0.6):
    return tone(freq, seconds, ((1.0, 1.0 * level), (2.0, 0.35 * level), (2.76, 0.18 * level),
                                (5.4, 0.05 * level)), attack=0.003, decay=decay, release=0.2)


def reveal_chime():
    out = buffer(1.8)
    for k, note in enumerate((84, 88, 91, 96)):  # C E G C, an octave above middle
        add(out, int(k * 0.09 * RATE), bell(midi(note), 1.5 - 0.09 * k, 1.0 - 0.1 * k, 0.5))
    add(out, int(0.36 * RATE), bell(midi(100), 1.3, 0.35, 0.7))
    return fade(normalise(out, 0.5), 0.001, 0.2)


def coins():
    noise = Noise(31)
    out = buffer(0.5)
    at = 0.0
    for k in range(6):
        f = 2200.0 + 900.0 * noise.fraction()
        add(out, int(at * RATE), tone(f, 0.12, ((1.0, 1.0), (2.41, 0.4), (3.9, 0.15)), attack=0.001,
                                      decay=0.03, release=0.02))
        at += 0.045 + 0.03 * noise.fraction()
    return fade(normalise(out, 0.4))


def upgrade():
    out = buffer(0.34)
    soft_square = ((1.0, 1.0), (3.0, 0.22), (5.0, 0.08))
    for k, note in enumerate((72, 76, 79)):
        add(out, int(k * 0.07 * RATE), tone(midi(note), 0.14, soft_square, attack=0.003, decay=0.06,
                                            release=0.03))
    return fade(normalise(out, 0.42))


def talk():
    noise = Noise(41)
    out = buffer(0.09)
    # A voiced blip: a buzz at a speaking pitch through a vowel-like resonance.
    n = len(out)
    phase = 0.0
    y1 = y2 = 0.0
    radius = 0.97
    c1 = 2.0 * radius * math.cos(TAU * 900.0 / RATE)
    c2 = -radius * radius
    for i in range(n):
        f = 210.0 * (1.0 + 0.12 * i / n)
        phase += f / RATE
        buzz = 1.0 if (phase % 1.0) < 0.1 else 0.0
        x = buzz + 0.05 * noise.uniform()
        y = (1.0 - radius) * x + c1 * y1 + c2 * y2
        y2, y1 = y1, y
        env = min(1.0, i / (0.008 * RATE)) * math.exp(-i / (0.04 * RATE))
        out[i] = y * env
    return fade(normalise(out, 0.35))


def unlock():
    noise = Noise(51)
    out = buffer(0.6)
    add(out, 0, [0.6 * s for s in noise_burst(noise, 0.015, 0.003, tone_hz=3000.0, q=0.9)])
    add(out, int(0.04 * RATE), bell(midi(79), 0.5, 0.8, 0.25))
    add(out, int(0.12 * RATE), bell(midi(86), 0.45, 0.9, 0.3))
    return fade(normalise(out, 0.45), 0.0005, 0.1)


# --- music ------------------------------------------------------------------------------------------


def pluck(freq, seconds, level):
    return [level * s for s in tone(freq, seconds, ((1.0, 1.0), (2.0, 0.3), (3.0, 0.1)), attack=0.004,
                                    decay=0.18, release=0.05)]


def pad(freq, seconds, level):
    return [level * s for s in tone(freq, seconds, ((1.0, 1.0), (2.0, 0.12), (0.5, 0.2)), attack=0.35,
                                    decay=3.0, sustain=0.7, release=0.4, vibrato=0.002)]


def bass(freq, seconds, level):
    return [level * s for s in tone(freq, seconds, ((1.0, 1.0), (2.0, 0.25)), attack=0.01, decay=0.25,
                                    sustain=0.3, release=0.05)]


def kick(level):
    return [level * s for s in sweep(110.0, 45.0, 0.22, 0.07)]


def hat(noise, level):
    return [level * s for s in noise_burst(noise, 0.05, 0.012, highpass=0.55)]


def snare(noise, level):
    body = tone(190.0, 0.12, attack=0.001, decay=0.04, release=0.02)
    rattle = noise_burst(noise, 0.16, 0.045, highpass=0.4)
    return [level * (0.5 * b + r) for b, r in zip(body + [0.0] * len(rattle), rattle)]


# Chords as MIDI notes: root for the bass, then the voicing.
C, AM, F, G, EM, DM = (
    (36, (60, 64, 67, 71)),
    (33, (57, 60, 64, 67)),
    (29, (57, 60, 65, 69)),
    (31, (59, 62, 67, 71)),
    (28, (59, 64, 67, 71)),
    (26, (57, 62, 65, 69)),
)


def music_menu():
    """Calm: 90 beats a minute, four bars of soft pads, a rolling arpeggio and a slow bass."""
    beat = 60.0 / 90.0
    bars = (C, AM, F, G)
    out = buffer(16 * beat)
    for b, (root, voicing) in enumerate(bars):
        start = b * 4 * beat
        for note in voicing[:3]:
            add(out, int(start * RATE), pad(midi(note), 4 * beat + 0.4, 0.10), wrap=True)
        add(out, int(start * RATE), bass(midi(root + 12), 2 * beat, 0.35), wrap=True)
        add(out, int((start + 2 * beat) * RATE), bass(midi(root + 12 + 7), 2 * beat, 0.25), wrap=True)
        pattern = (0, 1, 2, 3, 2, 1, 2, 3)
        for k, idx in enumerate(pattern):
            note = voicing[idx] + 12
            add(out, int((start + k * beat / 2) * RATE), pluck(midi(note), 0.6, 0.16), wrap=True)
    return normalise(lowpass(out, 0.5, wrap=True), 0.42)


def music_main():
    """Upbeat: 120 beats a minute, four bars with a bass line, off-beat chords, a lead and drums."""
    noise = Noise(61)
    beat = 0.5
    bars = (AM, F, C, G)
    lead = (  # (beat, MIDI note, beats) per bar
        ((0, 76, 1), (1, 74, 0.5), (1.5, 72, 0.5), (2, 74, 1), (3, 76, 1)),
        ((0, 77, 1.5), (1.5, 76, 0.5), (2, 74, 1), (3, 72, 1)),
        ((0, 72, 0.5), (0.5, 74, 0.5), (1, 76, 1), (2, 79, 1), (3, 76, 1)),
        ((0, 74, 1), (1, 71, 1), (2, 74, 1), (3, 79, 1)),
    )
    out = buffer(16 * beat)
    for b, (root, voicing) in enumerate(bars):
        start = b * 4 * beat
        for k in range(8):
            note = root + 12 + (12 if k % 4 == 3 else 0)
            add(out, int((start + k * beat / 2) * RATE), bass(midi(note), beat / 2, 0.30), wrap=True)
        for k in range(4):  # off-beat chord stabs
            for note in voicing:
                add(out, int((start + k * beat + beat / 2) * RATE), pluck(midi(note), 0.22, 0.045), wrap=True)
        for at, note, length in lead[b]:
            add(out, int((start + at * beat) * RATE), pluck(midi(note), length * beat + 0.1, 0.17), wrap=True)
        for k in range(4):
            add(out, int((start + k * beat) * RATE), kick(0.5), wrap=True)
            add(out, int((start + k * beat + beat / 2) * RATE), hat(noise, 0.12), wrap=True)
        for k in (1, 3):
            add(out, int((start + k * beat) * RATE), snare(noise, 0.22), wrap=True)
    return normalise(out, 0.45)


SOUNDS = {
    "ButtonPositive": button_positive,
    "ButtonNegative": button_negative,
    "Tap": tap,
    "ChainsawIdle": chainsaw_idle,
    "ChainsawCut": chainsaw_cut,
    "WoodCrack": wood_crack,
    "RevealChime": reveal_chime,
    "Coins": coins,
    "Upgrade": upgrade,
    "Talk": talk,
    "Unlock": unlock,
    "MusicMenu": music_menu,
    "MusicMain": music_main,
}


def encode(samples):
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767.0))
        frames += struct.pack("<h", v)
    data = io.BytesIO()
    with wave.open(data, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return data.getvalue()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(here, "..", "assets", "Resources", "Sounds")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder for the .wav files")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    parser.add_argument("--only", action="append", choices=sorted(SOUNDS), help="make only these sounds")
    args = parser.parse_args()

    names = args.only or list(SOUNDS)
    os.makedirs(args.out, exist_ok=True)
    differ = []
    for name in names:
        data = encode(SOUNDS[name]())
        path = os.path.join(args.out, name + ".wav")
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                differ.append(name)
            continue
        with open(path, "wb") as f:
            f.write(data)
        print("%-16s %6.2f s  %s" % (name, (len(data) - 44) / 2 / RATE, os.path.relpath(path)))
    if differ:
        print("generate_sounds: these files differ from what the generator makes: " + ", ".join(differ) +
              " (run tools/generate_sounds.py and commit both)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
