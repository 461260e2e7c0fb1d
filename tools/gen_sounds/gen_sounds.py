#!/usr/bin/env python3
"""Synthesises the game's sound effects and background tune as 16-bit mono 44.1 kHz WAV files.

Only the standard library is used and the noise generator has a fixed seed, so running the script
again writes the same bytes. Usage: gen_sounds.py [output folder] (default: assets/Sound of the
repository this script lives in).
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
TAU = 2.0 * math.pi


def seconds(count):
    return int(round(count * RATE))


def silence(duration):
    return [0.0] * seconds(duration)


def mix_into(target, source, start, gain=1.0):
    """Adds source to target from sample index start, growing target when needed."""
    end = start + len(source)
    if end > len(target):
        target.extend([0.0] * (end - len(target)))
    for i, value in enumerate(source):
        target[start + i] += value * gain


def high_pass(samples, cutoff):
    """One-pole high-pass: keeps the bright edge of a noise burst."""
    rc = 1.0 / (TAU * cutoff)
    alpha = rc / (rc + 1.0 / RATE)
    out = []
    previous_in = 0.0
    previous_out = 0.0
    for value in samples:
        previous_out = alpha * (previous_out + value - previous_in)
        previous_in = value
        out.append(previous_out)
    return out


def low_pass(samples, cutoff):
    """One-pole low-pass: softens noise into a thud."""
    alpha = (TAU * cutoff / RATE) / (TAU * cutoff / RATE + 1.0)
    out = []
    state = 0.0
    for value in samples:
        state += alpha * (value - state)
        out.append(state)
    return out


def noise(rng, duration):
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(duration))]


def decay(samples, time_constant):
    return [value * math.exp(-i / (time_constant * RATE)) for i, value in enumerate(samples)]


def fade_edges(samples, fade_in=0.002, fade_out=0.005):
    """Short linear ramps so no file starts or ends with a click of its own."""
    count = len(samples)
    ramp_in = max(1, seconds(fade_in))
    ramp_out = max(1, seconds(fade_out))
    for i in range(min(ramp_in, count)):
        samples[i] *= i / ramp_in
    for i in range(min(ramp_out, count)):
        samples[count - 1 - i] *= i / ramp_out
    return samples


def normalise(samples, peak):
    loudest = max(abs(value) for value in samples) or 1.0
    return [value * peak / loudest for value in samples]


def tick(rng, duration, cutoff, time_constant):
    return decay(high_pass(noise(rng, duration), cutoff), time_constant)


def ring(frequencies, duration, time_constant):
    """A few inharmonic partials decaying together: the metal of a gun's action."""
    out = []
    for i in range(seconds(duration)):
        t = i / RATE
        value = sum(math.sin(TAU * f * t) / (n + 1) for n, f in enumerate(frequencies))
        out.append(value * math.exp(-t / time_constant))
    return out


# --- Sound effects ------------------------------------------------------------------------------

def dry_fire(rng):
    """A short dry click: a fast-decaying noise burst with a high-passed tick on top."""
    body = decay(low_pass(noise(rng, 0.06), 2500.0), 0.008)
    click = tick(rng, 0.01, 3000.0, 0.0015)
    out = list(body)
    mix_into(out, click, 0, 1.5)
    return normalise(fade_edges(out, fade_in=0.0003, fade_out=0.004), 0.7)


def cock(rng):
    """Two mechanical clicks about 120 ms apart, each with a short metallic ring."""
    out = silence(0.26)
    for start, pitch in ((0.0, 1.0), (0.12, 1.18)):
        click = tick(rng, 0.02, 1800.0, 0.003)
        metal = ring([1830.0 * pitch, 2710.0 * pitch, 4150.0 * pitch], 0.12, 0.025)
        at = seconds(start)
        mix_into(out, click, at, 1.0)
        mix_into(out, metal, at, 0.25)
    return normalise(fade_edges(out, fade_in=0.0003), 0.7)


def punch(rng):
    """A low thump: a sine falling from 140 Hz to 50 Hz with a burst of muffled noise."""
    duration = 0.25
    count = seconds(duration)
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        frequency = 50.0 + 90.0 * math.exp(-t / 0.05)
        phase += TAU * frequency / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.07))
    grit = decay(low_pass(noise(rng, 0.08), 900.0), 0.02)
    mix_into(out, grit, 0, 0.8)
    return normalise(fade_edges(out, fade_out=0.02), 0.8)


# --- Background tune ----------------------------------------------------------------------------

BPM = 120
BEAT = 60.0 / BPM
BAR = 4 * BEAT
# C, A minor, F, G: one chord per bar, four bars make the 8-second loop.
CHORDS = [
    [261.63, 329.63, 392.00],
    [220.00, 261.63, 329.63],
    [174.61, 220.00, 261.63],
    [196.00, 246.94, 293.66],
]


def pad_chord(frequencies, duration):
    """A soft chord: two harmonics per note, a slow swell and a release that ends at silence."""
    count = seconds(duration)
    attack = seconds(0.08)
    release = seconds(0.25)
    out = []
    for i in range(count):
        t = i / RATE
        value = 0.0
        for f in frequencies:
            value += math.sin(TAU * f * t) + 0.3 * math.sin(TAU * 2.0 * f * t)
        envelope = min(1.0, i / attack, (count - i) / release)
        out.append(value * envelope / len(frequencies))
    return out


def bass_note(frequency, duration):
    count = seconds(duration)
    release = seconds(0.05)
    return [math.sin(TAU * frequency * i / RATE) * min(1.0, (count - i) / release) * math.exp(-i / (0.4 * RATE))
            for i in range(count)]


def kick():
    count = seconds(0.16)
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        phase += TAU * (45.0 + 110.0 * math.exp(-t / 0.03)) / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.05))
    return out


def bgm():
    """An 8-second loop: a chord per bar, a bass note per half bar and a kick on each beat. Every
    voice has died out before the loop point, so the end joins the start without a seam."""
    out = silence(len(CHORDS) * BAR)
    drum = kick()
    for bar, chord in enumerate(CHORDS):
        bar_start = seconds(bar * BAR)
        mix_into(out, pad_chord(chord, BAR), bar_start, 0.5)
        for half in range(2):
            mix_into(out, bass_note(chord[0] / 2.0, BAR / 2.0), bar_start + seconds(half * BAR / 2.0), 0.35)
        for beat in range(4):
            mix_into(out, drum, bar_start + seconds(beat * BEAT), 0.6)
    del out[seconds(len(CHORDS) * BAR):]  # the last kick must not spill past the loop
    return normalise(fade_edges(out, fade_in=0.0005, fade_out=0.002), 0.3)


# --- Output -------------------------------------------------------------------------------------

def write_wav(path, samples):
    path.parent.mkdir(parents=True, exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0))))) for v in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    print(f"{path}: {len(samples) / RATE:.3f} s")


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parents[2] / "assets" / "Sound"
    rng = random.Random(20240601)
    write_wav(root / "SE" / "gun_rifle_sniper_dry_fire_01.wav", dry_fire(rng))
    write_wav(root / "SE" / "gun_rifle_sniper_cock_02.wav", cock(rng))
    write_wav(root / "SE" / "punch_grit_wet_impact_04.wav", punch(rng))
    write_wav(root / "BGM" / "bgm_main.wav", bgm())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
