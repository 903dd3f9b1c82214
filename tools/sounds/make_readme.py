#!/usr/bin/env python3
"""Writes assets/sounds/README.md: every clip, its length and what plays it."""

import csv
import json
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOUNDS = os.path.join(ROOT, "assets", "sounds")

USES = {
    "fx/jump": "a dive jump (the egg's race sound plays over it); a spare jump sound",
    "fx/kick1": "`JumpAttackSoundFXList` of the egg template: the kick sound, played in turn (`PlayJumpSound`)",
    "fx/kick2": "`JumpAttackSoundFXList`, second",
    "fx/kick3": "`JumpAttackSoundFXList`, third",
    "fx/egg_hit_light1": "`DamageSoundFXList`: a strike (`PlayDamageSound`), light",
    "fx/egg_hit_light2": "`DamageSoundFXList`, light",
    "fx/egg_hit_heavy1": "`DamageSoundFXList`, heavy (or a strike above 5 damage)",
    "fx/egg_hit_heavy2": "`DamageSoundFXList`, heavy",
    "fx/head_block": "`HeadBlockSoundFX`: a head block, a blow on a shield",
    "fx/shell_break": "`CrackDownEggFx`: an egg breaks",
    "fx/ground_hit1": "`GroundHitEffect` list of the arena (`MapMainHandler`, volume 0.2, pitch 0.5-1.2)",
    "fx/ground_hit2": "`GroundHitEffect`",
    "fx/ground_hit3": "`GroundHitEffect`",
    "fx/coin1": "`CoinSoundFXList`: a coin claimed or hitting something",
    "fx/coin2": "`CoinSoundFXList`",
    "fx/coin_drop": "a coin landing (may join `CoinSoundFXList`)",
    "fx/combo_tick": "the combo counter going up",
    "fx/bar_full": "a super bar becoming full",
    "fx/super_fire": "a super power fired (the super button)",
    "fx/egg_rise": "`EggRiseEffect`: the eggs rising into the arena",
    "fx/menu_click": "buttons of the interface (`PlaySoundOnInterface`)",
    "fx/purchase": "an egg or a race bought (`PurchaseSound` of the question dialog)",
    "fx/page_turn": "`PageTurnSound` of the top bar: the objectives tab slides",
    "powers/chicken_burst": "`ChickenPowerEffect` start (the power burst on the firing egg)",
    "powers/chicken_halo": "`ChickenSoundFXHalo`: the chicken power starts (announcer's source)",
    "powers/chicken_drill": "`ChickenSoundFXDrill`: the chicken dives",
    "powers/snake_strike1": "`SnakePowerSounds`, in turn",
    "powers/snake_strike2": "`SnakePowerSounds`",
    "powers/snake_strike3": "`SnakePowerSounds`",
    "powers/owl_power": "the owl power starts",
    "powers/owl_slash": "an owl eye strikes (`SlashPref`)",
    "powers/cannon": "`ShootSoundFX` of the pirate ship",
    "powers/bomb": "`ExplodeSound` of a pirate bomb",
    "powers/parrot_ship": "the pirate ship arrives",
    "powers/penguin_cry": "the kamikaze penguin's cry (pitch 0.5-1.5)",
    "powers/penguin_explode": "a kamikaze penguin explodes",
    "powers/duck_flock": "`DuckSoundFloak`: the duck power starts",
    "powers/duck_fly1": "`FlySound` of a diving duck (pitch 0.7-1)",
    "powers/duck_fly2": "`FlySound`",
    "powers/duck_explode": "`ExplodeSound` of a duck (pitch 0.5-1)",
    "powers/chameleon_blend": "`CharmelionSoundBlend`: the chameleon fades out",
    "powers/chameleon_appear": "`CharmelionSoundAppear`: the chameleon reappears",
    "powers/eagle_power": "the eagle power starts",
    "music/menu": "`IntroMusic` (loop)",
    "music/after_match": "`AfterMatchMenuMusic` (loop)",
    "music/fight_farm": "`SceneFarmMusic`, arena \"GameScene01\" (loop)",
    "music/fight_ice": "`SceneIceMusic`, arena \"GameScene02\" (loop)",
}
for race in ["chicken", "duck", "chameleon", "parrot", "penguin", "owl", "snake", "eagle"]:
    for i in (1, 2, 3):
        USES[f"attack/{race}{i}"] = f"the {race} race's `SoundList` (`PlayRaceSound`, in turn)"

HEADER = """# Sounds

Every sound of the game: effects, race cries, power sounds, music loops and the
announcer's voices in English and Turkish. All are made by the scripts in
`tools/sounds/` (standard-library Python synthesis and sox for the effects and
music, espeak-ng and sox for the voices) and can be made again with
`tools/sounds/make_all.sh`. Ogg Vorbis, mono, 22 050 Hz, peaks at -1 dBFS or
lower (checked after encoding); music loops repeat without a seam.

A clip is found by its name, the path below without `.ogg`
(`Audio::Clip("fx/jump")`, `AudioSource::SetClip("music/menu")`).
`voices.json` holds the announcer's lines: the words each voice clip says and,
under `fields`, the announcer's content fields (`SoundRound1`, `HeadBlock`,
`ComboTextPairList`, ...) with the texts that go with each voice.

"""


def main():
    uses = dict(USES)
    voices = json.load(open(os.path.join(SOUNDS, "voices.json"), encoding="utf-8"))
    field_of = {}
    with open(os.path.join(ROOT, "assets", "Kavrona-Localization - Sheet1.csv"), encoding="utf-8", newline="") as f:
        table = {row[0]: (row[1], row[2]) for row in csv.reader(f) if len(row) >= 3}
    for field, value in voices["fields"].items():
        entries = [value] if isinstance(value, str) else value
        for k, e in enumerate(entries):
            sound = e if isinstance(e, str) else e["sound"]
            label = f"`{field}`" if isinstance(value, str) else f"`{field}`[{k}]"
            if isinstance(e, dict):
                # The text itself is in the localisation table, under the key.
                turkish = field.endswith("TR") or field.endswith("Turkish")
                text = e["text"] if "text" in e else table.get(e["key"], (e["key"], e["key"]))[1 if turkish else 0]
                label += f" \"{text}\""
            field_of.setdefault(sound, []).append(label)
    for name, c in voices["clips"].items():
        uses[name] = f"says \"{c['say']}\"; " + ", ".join(field_of.get(name, ["(spare)"]))
    rows = []
    for root, _, files in sorted(os.walk(SOUNDS)):
        for f in sorted(files):
            if f.endswith(".ogg"):
                path = os.path.join(root, f)
                name = os.path.relpath(path, SOUNDS)[:-4]
                seconds = float(subprocess.run(["soxi", "-D", path], capture_output=True, text=True).stdout)
                rows.append((name, seconds, os.path.getsize(path), uses.get(name)))
    unknown = [r[0] for r in rows if r[3] is None]
    if unknown:
        raise SystemExit(f"clips with no use written down: {unknown}")
    total = sum(r[2] for r in rows)
    with open(os.path.join(SOUNDS, "README.md"), "w", encoding="utf-8") as out:
        out.write(HEADER)
        out.write(f"{len(rows)} clips, {total / 1024 / 1024:.2f} MB in all.\n\n")
        out.write("| clip | seconds | what plays it |\n|---|---|---|\n")
        for name, seconds, _, use in rows:
            out.write(f"| `{name}` | {seconds:.2f} | {use} |\n")
    print(f"README: {len(rows)} clips, {total} bytes")


if __name__ == "__main__":
    main()
