#!/usr/bin/env python3
"""Synthesises the game's own sound effects into assets/sounds/*.wav.

Every sound is made from sine partials, envelopes and seeded noise, so the output is the same on
every run. The files are 16-bit PCM mono at 22050 Hz, small enough to keep in the repository
(each well under 100 KB; the menu music about 900 KB). The loops (engine, rotor, skid, timer tick, menu music) are exactly
periodic over their length, so they repeat without a click.

    python3 tools/gensounds.py [OUTPUT_FOLDER]     (default: assets/sounds beside this folder)
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
PEAK = 0.89  # about -1 dBFS
TWO_PI = 2.0 * math.pi


def seconds(count):
    return int(round(count * RATE))


def silence(duration):
    return [0.0] * seconds(duration)


def partials(freq, duration, amplitudes, phase=0.0, vibrato=(0.0, 0.0)):
    """A tone of harmonics: amplitudes[k] is the level of harmonic k+1. Harmonics at or above
    a third of the sample rate are left out, so nothing folds back."""
    depth, rate = vibrato
    out = []
    accumulated = phase
    for i in range(seconds(duration)):
        t = i / RATE
        f = freq * (1.0 + depth * math.sin(TWO_PI * rate * t))
        accumulated += TWO_PI * f / RATE
        sample = 0.0
        for k, level in enumerate(amplitudes, start=1):
            if level and k * f < RATE / 3:
                sample += level * math.sin(k * accumulated)
        out.append(sample)
    return out


def square_levels(count):
    return [1.0 / k if k % 2 else 0.0 for k in range(1, count + 1)]


def envelope(samples, attack, release, decay=None):
    """Linear attack and release in seconds; an optional exponential decay time constant."""
    n = len(samples)
    a, r = max(1, seconds(attack)), max(1, seconds(release))
    out = []
    for i, s in enumerate(samples):
        g = 1.0
        if i < a:
            g *= i / a
        if i >= n - r:
            g *= max(0.0, (n - i) / r)
        if decay:
            g *= math.exp(-(i / RATE) / decay)
        out.append(s * g)
    return out


def mix(*tracks):
    """Sums (start seconds, samples, gain) tracks."""
    length = max(seconds(start) + len(samples) for start, samples, _ in tracks)
    out = [0.0] * length
    for start, samples, gain in tracks:
        offset = seconds(start)
        for i, s in enumerate(samples):
            out[offset + i] += s * gain
    return out


def normalise(samples, peak=PEAK):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def noise(duration, seed, smoothing=0.0):
    """White noise through a one-pole low-pass (smoothing 0 = none, towards 1 = darker)."""
    generator = random.Random(seed)
    out, state = [], 0.0
    for _ in range(seconds(duration)):
        state = smoothing * state + (1.0 - smoothing) * generator.uniform(-1.0, 1.0)
        out.append(state)
    return out


def click():
    body = envelope(partials(2200.0, 0.04, [1.0, 0.2]), 0.0005, 0.005, decay=0.006)
    knock = envelope(partials(900.0, 0.04, [1.0]), 0.0005, 0.005, decay=0.01)
    snap = envelope(noise(0.004, seed=1), 0.0002, 0.002)
    return normalise(mix((0.0, body, 0.6), (0.0, knock, 0.5), (0.0, snap, 0.3)), 0.7)


def level_complete():
    bright = [1.0, 0.45, 0.25, 0.12, 0.06]
    notes = [523.25, 659.25, 783.99]
    tracks = []
    for n, f in enumerate(notes):
        tone = envelope(partials(f, 0.16, bright), 0.008, 0.04, decay=0.12)
        tracks.append((0.12 * n, tone, 0.8))
    for f in (1046.50, 783.99, 659.25):  # the closing chord, with a little vibrato
        tone = envelope(partials(f, 0.75, bright, vibrato=(0.004, 5.5)), 0.01, 0.25, decay=0.45)
        tracks.append((0.36, tone, 0.55))
    return normalise(mix(*tracks))


def level_fail():
    brass = [1.0, 0.7, 0.5, 0.35, 0.25, 0.15, 0.1, 0.05]
    tracks = []
    for n, f in enumerate((392.00, 369.99, 349.23)):
        tracks.append((0.27 * n, envelope(partials(f, 0.25, brass), 0.02, 0.05), 0.8))
    last = envelope(partials(329.63, 0.75, brass, vibrato=(0.012, 4.5)), 0.02, 0.35, decay=0.6)
    tracks.append((0.81, last, 0.85))
    return normalise(mix(*tracks))


def timer_tick():
    # One tick and the rest of the second quiet: looped, it ticks once a second.
    tick = envelope(partials(1250.0, 0.06, [1.0, 0.0, 0.3]), 0.0008, 0.01, decay=0.012)
    wood = envelope(partials(2500.0, 0.03, [1.0]), 0.0005, 0.005, decay=0.005)
    out = mix((0.0, tick, 0.8), (0.0, wood, 0.35))
    out += [0.0] * (RATE - len(out))
    return normalise(out, 0.75)


def engine_loop():
    # Periodic over exactly one second: every partial has a whole number of cycles in it, so the
    # loop has no seam. Firing pulses at 40 Hz with a slow throb, and a breathy band on top.
    generator = random.Random(7)
    length = RATE
    out = [0.0] * length
    components = []
    for k in range(1, 24):
        level = 1.0 / k ** 1.1 * (1.3 if k in (2, 3) else 1.0)
        components.append((40 * k, level, generator.uniform(0, TWO_PI)))
    for f in range(300, 1800, 7):  # the breath: many weak partials with random phases
        components.append((f, 0.012 * math.exp(-(f - 300) / 900.0), generator.uniform(0, TWO_PI)))
    for i in range(length):
        t = i / RATE
        throb = 0.82 + 0.18 * math.sin(TWO_PI * 8 * t)
        s = 0.0
        for f, level, phase in components:
            s += level * math.sin(TWO_PI * f * t + phase)
        out[i] = s * throb
    return normalise(out, 0.8)


def rotor_loop():
    # Fourteen blade slaps a second, each the same seeded burst over a low thump, and the
    # turbine's whine above them: every part repeats within the second, so the loop has no seam.
    slap_length = RATE // 14
    burst = envelope(noise(slap_length / RATE, seed=11, smoothing=0.85), 0.002, 0.01, decay=0.018)
    thump = envelope(partials(70.0, slap_length / RATE, [1.0, 0.4]), 0.003, 0.01, decay=0.03)
    slap = [b * 0.9 + t * 0.8 for b, t in zip(burst, thump)]
    slap = (slap + [0.0] * slap_length)[:slap_length]
    whine = partials(1400.0, 1.0, [1.0, 0.2])
    out = [slap[i % slap_length] + 0.05 * whine[i] for i in range(RATE)]
    return normalise(out, 0.8)


def skid_loop():
    # A tyre's squeal: a narrow band of partials round 1 kHz with random phases, all whole numbers
    # of cycles in the second, wavering nine times a second.
    generator = random.Random(23)
    components = []
    for f in range(940, 1160, 2):
        level = math.exp(-((f - 1050) / 45.0) ** 2)
        components.append((f, level, generator.uniform(0, TWO_PI)))
    out = []
    for i in range(RATE):
        t = i / RATE
        waver = 0.75 + 0.25 * math.sin(TWO_PI * 9 * t)
        out.append(waver * sum(level * math.sin(TWO_PI * f * t + phase) for f, level, phase in components))
    return normalise(out, 0.7)


def shot():
    # A cannon's report: a sharp crack, a falling low boom and a dark noise tail.
    crack = envelope(noise(0.05, seed=31), 0.0005, 0.01, decay=0.012)
    boom = []
    phase = 0.0
    for i in range(seconds(0.6)):
        t = i / RATE
        phase += TWO_PI * (55.0 + 60.0 * math.exp(-t / 0.05)) / RATE
        boom.append(math.sin(phase) * math.exp(-t / 0.18))
    tail = envelope(noise(0.7, seed=32, smoothing=0.92), 0.002, 0.2, decay=0.22)
    return normalise(mix((0.0, crack, 0.7), (0.0, boom, 1.0), (0.0, tail, 2.5)))


def horn():
    levels = square_levels(15)
    low = partials(415.30, 0.7, levels)
    high = partials(523.25, 0.7, levels, phase=1.0)
    tone = mix((0.0, low, 0.5), (0.0, high, 0.45))
    return normalise(envelope(tone, 0.012, 0.06))


def coin():
    levels = square_levels(9)
    first = envelope(partials(987.77, 0.075, levels), 0.002, 0.01)
    second = envelope(partials(1318.51, 0.32, levels), 0.002, 0.08, decay=0.12)
    return normalise(mix((0.0, first, 0.7), (0.07, second, 0.7)), 0.8)


def menu_music():
    """Eight bars of a calm arpeggio over a bass line, 96 bpm; the notes all end inside the loop,
    so it repeats without a seam."""
    beat = 60.0 / 96.0
    chords = [(220.00, [440.00, 523.25, 659.25]), (174.61, [349.23, 440.00, 523.25]),
              (261.63, [392.00, 523.25, 659.25]), (196.00, [392.00, 493.88, 587.33])]
    soft = [1.0, 0.3, 0.12, 0.05]
    tracks = []
    bar = 0
    for repeat in range(2):
        for bass, notes in chords:
            start = bar * 4 * beat
            tracks.append((start, envelope(partials(bass / 2, 4 * beat * 0.95, [1.0, 0.5, 0.2]), 0.02, 0.4), 0.5))
            for step in range(8):
                note = notes[(step + repeat) % 3] * (2 if step in (3, 7) else 1)
                tone = envelope(partials(note, beat * 0.45, soft), 0.005, 0.08, decay=0.18)
                tracks.append((start + step * beat / 2, tone, 0.35))
            bar += 1
    loop = mix(*tracks)
    length = seconds(bar * 4 * beat)
    loop = (loop + [0.0] * length)[:length]
    return normalise(loop, 0.6)


SOUNDS = {
    "click": click,
    "level_complete": level_complete,
    "level_fail": level_fail,
    "timer_tick": timer_tick,
    "engine_loop": engine_loop,
    "rotor_loop": rotor_loop,
    "skid_loop": skid_loop,
    "shot": shot,
    "horn": horn,
    "coin": coin,
    "menu_music": menu_music,
}


def write(path, samples):
    frames = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main(argv):
    folder = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        path = folder / f"{name}.wav"
        samples = make()
        write(path, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s, {path.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
