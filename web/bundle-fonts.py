#!/usr/bin/python3
"""Cuts the bundled fonts down to the characters the game can show.

    bundle-fonts.py --texts DIR [--texts DIR...] --out DIR REGULAR BOLD FALLBACK

REGULAR and BOLD keep Latin and general punctuation plus every character found in the text
files under each --texts folder (data and the sources that build labels); FALLBACK keeps the characters of those texts the primary face lacks. They
are written as Regular.ttf, Bold.ttf and Fallback.ttf, the names the game looks for.
"""
import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

LATIN = set(range(0x20, 0x7F)) | set(range(0xA0, 0x250)) | set(range(0x2000, 0x2070)) | {0x20AC, 0x2122, 0xFFFD}


def text_characters(folder):
    found = set()
    for root, _, files in os.walk(folder):
        for name in files:
            if not name.endswith((".json", ".txt", ".cpp", ".h")):
                continue
            with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                found.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return found


def cut(source, target, characters):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["DSIG", "FFTM"]
    font = TTFont(source, fontNumber=0)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(characters))
    subsetter.subset(font)
    font.save(target)
    return font


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--texts", required=True, action="append")
    parser.add_argument("--out", required=True)
    parser.add_argument("regular")
    parser.add_argument("bold")
    parser.add_argument("fallback")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    texts = set().union(*(text_characters(folder) for folder in args.texts))
    wanted = LATIN | texts
    cut(args.regular, os.path.join(args.out, "Regular.ttf"), wanted)
    cut(args.bold, os.path.join(args.out, "Bold.ttf"), wanted)
    primary = set(TTFont(args.regular, fontNumber=0).getBestCmap())
    cut(args.fallback, os.path.join(args.out, "Fallback.ttf"), (texts - primary) | {0x20})
    return 0


if __name__ == "__main__":
    sys.exit(main())
