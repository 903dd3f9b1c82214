#!/usr/bin/env python3
"""Speaks the announcer's lines of assets/sounds/voices.json with espeak-ng
and shapes them with sox into assets/sounds/voice/<lang>/*.ogg.

Styles: "big" (round calls, knock-out, super powers: a deep, slow voice in a
hall) and "shout" (praise, taunts, head blocks: quicker and drier).
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_effects import decoded_peak_db  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOUNDS = os.path.join(ROOT, "assets", "sounds")

VOICES = {"en": "en-us+m3", "tr": "tr+m3"}
STYLES = {
    # espeak-ng speed (words per minute), pitch (0-99), then the sox chain.
    "big": (135, 28, ["highpass", "90", "lowpass", "6000", "pitch", "-150", "bass", "+4", "120",
                      "compand", "0.01,0.2", "-60,-60,-40,-24,-20,-12,0,-6", "-2", "-90", "0.02",
                      "reverb", "35", "50", "80", "0", "20"]),
    "shout": (165, 48, ["highpass", "110", "lowpass", "6000", "bass", "+2", "150",
                        "compand", "0.01,0.15", "-60,-60,-40,-24,-20,-12,0,-6", "-2", "-90", "0.02",
                        "reverb", "15", "50", "40", "0", "10"]),
}


def main():
    only = set(sys.argv[1:])
    with open(os.path.join(SOUNDS, "voices.json"), encoding="utf-8") as f:
        clips = json.load(f)["clips"]
    with tempfile.TemporaryDirectory() as tmp:
        for name, c in sorted(clips.items()):
            if only and name not in only:
                continue
            speed, pitch, chain = STYLES[c["style"]]
            raw = os.path.join(tmp, "raw.wav")
            subprocess.run(["espeak-ng", "-v", VOICES[c["lang"]], "-s", str(speed), "-p", str(pitch), "-a", "100",
                            "-w", raw, c["say"]], check=True)
            out = os.path.join(SOUNDS, name + ".ogg")
            os.makedirs(os.path.dirname(out), exist_ok=True)
            # Trim the silence espeak leaves around the words, keep a short tail for the reverb.
            level = -1.5
            for _ in range(4):
                # -R: repeatable (seeded dither and Ogg serial number).
                subprocess.run(["sox", "-R", raw, "-C", "4", out,
                                # trim espeak's silences, with soft edges
                                "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%",
                                "fade", "t", "0.01", "reverse", "fade", "t", "0.01",
                                # room for the reverb's tail, then the voice's colour
                                "gain", "-8", "pad", "0", "0.4", *chain, "norm", str(level),
                                # end where the tail has died away (-60 dB), fading out
                                "reverse", "silence", "1", "0.005", "0.1%", "fade", "t", "0.03", "reverse",
                                "pad", "0.02", "0"], check=True)
                peak = decoded_peak_db(out)
                if peak <= -1.0:
                    break
                level -= peak + 1.2
            length = subprocess.run(["soxi", "-D", out], capture_output=True, text=True).stdout.strip()
            print(f"{name}: {float(length):.2f} s")


if __name__ == "__main__":
    main()
