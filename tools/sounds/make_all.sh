#!/usr/bin/env bash
# Makes every sound of the game again: effects, music and voices, written
# under assets/sounds/. Needs python3, sox and espeak-ng (scripts/setup.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
python3 "$here/make_effects.py"
python3 "$here/make_music.py"
python3 "$here/make_voices.py"
python3 "$here/make_readme.py"
du -sh "$here/../../assets/sounds"
