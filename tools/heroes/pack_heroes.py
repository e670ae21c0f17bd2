#!/usr/bin/env python3
"""Packs the heroes' artwork into the heroes' file that the app ships
(assets/rive/heroes/ks_avatars.riv). The format is described in assets/rive/heroes/README.md.

Usage: tools/heroes/pack_heroes.py [OUTPUT]
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent

# name, artwork file, level shown by the hero's view model
ARTBOARDS = [
    ("Villager", "villager.svg", 1),
    ("Placeholder", "placeholder.svg", 0),
    ("Guardian", "guardian.svg", 10),
    ("Ronin", "ronin.svg", 20),
]


def artboard(name, artwork, level):
    svg = (HERE / "artwork" / artwork).read_text(encoding="utf-8").strip()
    return {
        "name": name,
        "width": 400,
        "height": 400,
        "stateMachines": ["State Machine 1"],
        "viewModel": {
            "name": "Hero",
            "defaultInstance": {"name": "Default", "values": {"name": name, "level": level, "highlighted": False}},
        },
        "artwork": {"type": "image/svg+xml", "data": svg},
    }


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "assets/rive/heroes/ks_avatars.riv"
    document = {"format": "kestrova-heroes", "version": 1, "artboards": [artboard(*a) for a in ARTBOARDS]}
    output.write_text(json.dumps(document, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
