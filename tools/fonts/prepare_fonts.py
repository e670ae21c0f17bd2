#!/usr/bin/env python3
"""Turns the open-licensed web fonts of the npm font packages into the TTF files under assets/fonts.

Usage: prepare_fonts.py PACKAGES_DIR ASSETS_FONTS_DIR
PACKAGES_DIR holds the unpacked packages (`npm pack @fontsource/<name>` then `tar xzf`), one folder
per family (teko/package, ...). Needs woff2_decompress (Debian: woff2) and fontTools
(Debian: python3-fonttools).

The packages' static instances carry the name of the variable master they were cut from
("Teko Light"), so the name table is rewritten to the plain family and the weight's style name;
Qt then finds every weight under one family on every platform.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

# package name -> (family name, weights shipped, file stem)
FAMILIES = {
    "teko": ("Teko", [400, 500, 600, 700], "Teko"),
    "poppins": ("Poppins", [400, 700], "Poppins"),
    "figtree": ("Figtree", [300, 400, 600, 700, 900], "Figtree"),
    "manrope": ("Manrope", [500, 700], "Manrope"),
}

STYLE_NAMES = {300: "Light", 400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold", 800: "ExtraBold",
               900: "Black"}


def rename(font, family, weight):
    style = STYLE_NAMES[weight]
    ribbi = weight in (400, 700)
    legacy_family = family if ribbi else f"{family} {style}"
    legacy_style = style if ribbi else "Regular"
    names = font["name"]
    for name_id in (1, 2, 4, 6, 16, 17):
        names.removeNames(nameID=name_id)
    entries = {1: legacy_family, 2: legacy_style, 4: f"{family} {style}", 6: f"{family}-{style}"}
    if not ribbi:
        entries[16] = family
        entries[17] = style
    for name_id, text in entries.items():
        names.setName(text, name_id, 3, 1, 0x409)
    font["OS/2"].usWeightClass = weight


def main():
    packages, target = sys.argv[1], sys.argv[2]
    for package, (family, weights, stem) in FAMILIES.items():
        source = os.path.join(packages, package, "package")
        folder = os.path.join(target, package)
        os.makedirs(folder, exist_ok=True)
        shutil.copy(os.path.join(source, "LICENSE"), os.path.join(folder, "LICENSE.txt"))
        for weight in weights:
            with tempfile.TemporaryDirectory() as work:
                web = os.path.join(work, "font.woff2")
                shutil.copy(os.path.join(source, "files", f"{package}-latin-{weight}-normal.woff2"), web)
                subprocess.run(["woff2_decompress", web], check=True, stdout=subprocess.DEVNULL)
                font = TTFont(os.path.join(work, "font.ttf"))
                rename(font, family, weight)
                font.save(os.path.join(folder, f"{stem}-{STYLE_NAMES[weight]}.ttf"))


if __name__ == "__main__":
    main()
