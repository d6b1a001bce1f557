#!/usr/bin/env python3
"""Writes the sample game's sounds: short WAV effects for the "sound_asset" bundle and the
Ogg Vorbis music loop of the packaged resources (encoded by encode_ogg.c, built here with cc and
libvorbis-dev). The files are committed; run this again only to change them:
tools/sounds/make_sample_sounds.py content/"""

import math
import struct
import subprocess
import sys
import tempfile
import wave
from pathlib import Path


def write(path, rate, width, samples):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(width)
        out.setframerate(rate)
        if width == 1:
            out.writeframes(bytes(int(128 + 127 * max(-1.0, min(1.0, s))) for s in samples))
        else:
            out.writeframes(b"".join(struct.pack("<h", int(32767 * max(-1.0, min(1.0, s))))
                                     for s in samples))


def tone(rate, seconds, start_hz, end_hz, decay, level=0.6):
    n = int(rate * seconds)
    phase = 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t) / rate
        yield level * math.sin(phase) * math.exp(-decay * t) * min(1.0, i / 40)


def music(rate, beats, beat_seconds):
    # A soft arpeggio over four chords; it ends where it starts, so it loops without a click.
    chords = [(262, 330, 392), (220, 262, 330), (175, 220, 262), (196, 247, 294)]
    out = []
    per_beat = int(rate * beat_seconds)
    for beat in range(beats):
        chord = chords[(beat // 4) % len(chords)]
        hz = chord[beat % 3] * (2 if beat % 4 == 3 else 1)
        for i in range(per_beat):
            t = i / per_beat
            envelope = math.exp(-3.0 * t) * min(1.0, i / 60)
            bass = 0.25 * math.sin(2 * math.pi * chord[0] / 2 * i / rate)
            out.append(0.45 * envelope * math.sin(2 * math.pi * hz * i / rate) + bass)
    return out


def main(content):
    rate = 22050
    bundle = content / "bundles" / "sound_asset"
    write(bundle / "click.wav", rate, 2, list(tone(rate, 0.08, 1400, 900, 6)))
    write(bundle / "open.wav", rate, 2, list(tone(rate, 0.22, 500, 1000, 3)))
    write(bundle / "close.wav", rate, 2, list(tone(rate, 0.2, 900, 450, 3)))
    # The stage's effects: a shot, a hit, a coin landing, a level won and a run lost.
    write(bundle / "shot.wav", rate, 2, list(tone(rate, 0.05, 1800, 1100, 8, 0.35)))
    write(bundle / "hit.wav", rate, 2, list(tone(rate, 0.09, 300, 140, 7, 0.7)))
    write(bundle / "coin.wav", rate, 2, list(tone(rate, 0.06, 1900, 1900, 4, 0.4)) +
          list(tone(rate, 0.1, 2500, 2500, 5, 0.4)))
    write(bundle / "levelup.wav", rate, 2, [s for hz in (523, 659, 784, 1047)
                                            for s in tone(rate, 0.12, hz, hz, 2)])
    write(bundle / "gameover.wav", rate, 2, [s for hz in (392, 330, 262)
                                             for s in tone(rate, 0.22, hz, hz * 0.97, 2)])
    (content / "resources" / "Sound").mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        encoder = Path(work) / "encode_ogg"
        subprocess.run(["cc", str(Path(__file__).with_name("encode_ogg.c")), "-o", str(encoder),
                        "-lvorbisenc", "-lvorbis", "-logg", "-lm"], check=True)
        wav = Path(work) / "BackMusic.wav"
        write(wav, 22050, 2, music(22050, 16, 0.25))
        subprocess.run([str(encoder), str(wav), str(content / "resources" / "Sound" / "BackMusic.ogg")],
                       check=True)


if __name__ == "__main__":
    main(Path(sys.argv[1] if len(sys.argv) > 1 else "content"))
