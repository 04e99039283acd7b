#!/usr/bin/env python3
"""Writes the sound of a screenshot, two short bursts of noise, as a WAV file.

    shutter_sound.py OUTPUT.wav
"""
import math
import random
import struct
import sys
import wave

RATE = 22050
SECONDS = 0.2
# The shutter opens and closes: when, how loudly, and how fast the sound dies away.
BURSTS = [(0.0, 0.6, 140), (0.075, 0.45, 70)]


def samples():
    noise = random.Random(1)
    level = 0
    for index in range(int(RATE * SECONDS)):
        time = index / RATE
        level += (noise.uniform(-1, 1) - level) * 0.6
        yield level * sum(peak * math.exp((start - time) * decay) for start, peak, decay in BURSTS if time >= start)


if __name__ == "__main__":
    with wave.open(sys.argv[1], "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(b"".join(struct.pack("<h", round(sample * 32767)) for sample in samples()))
